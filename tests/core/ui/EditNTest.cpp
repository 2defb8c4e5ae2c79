/*
 * Drives TEditN fields with simulated keys, mouse clicks and focus changes, then checks the text,
 * focus, error balloon and signals that result. The fixture shows a window with two fields and a
 * plain edit, created in that order, so Tab from a field that lets go lands on the next one. Most
 * tests set a field up while the focus rests on the plain edit, then go through Focus, Type and
 * Leave; leaving is the step that runs the range check and the final formatting. Messages are
 * compared letter for letter in Czech, and real numbers are expected with a decimal comma.
 */
#include "core/ui/EditN.h"

#include "support/QtPrint.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The no-break space that parts the thousands in the "n" format. It is built from its code because
// in the source it would look like an ordinary space.
const QString nb = QString(QChar(0x00A0));

// A shown window with two numeric fields and a plain edit after them.
class EditNTest : public ::testing::Test
{
protected:
    // A failed assertion in here makes gtest skip the test body, so the tests may take a shown
    // window for granted.
    void SetUp() override
    {
        // The tab order follows the order in which the widgets are created, not the layout, so
        // moving these constructions changes where Tab leads.
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        first = new TEditN(window.get());
        first->setObjectName(u"first"_s);
        second = new TEditN(window.get());
        second->setObjectName(u"second"_s);
        other = new QLineEdit(window.get());
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // the fields are set up without the focus (a focused field keeps its kind)
        other->setFocus();
        QApplication::processEvents();
    }

    // The Tab reason makes this look like keyboard entry. The assertion ends only this helper:
    // after a failed focus change the calling test runs on and may report further failures that
    // follow from it.
    void Focus(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w->hasFocus());
    }

    // Keys go to the line edit inside the field. Neither this helper nor Key moves the focus, so
    // call Focus first.
    void Type(TEditN* field, const QString& text) { QTest::keyClicks(field->Edit(), text); }
    void Key(TEditN* field, Qt::Key key) { QTest::keyClick(field->Edit(), key); }

    // Leaves the field with Tab and lets a focus change back settle.
    void Leave(TEditN* field)
    {
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
        // The second round picks up work that was only queued while the first one ran.
        QApplication::processEvents();
    }

    // Owns the three widgets below as their Qt parent; the plain pointers must not be used once it
    // is gone.
    std::unique_ptr<QWidget> window;
    TEditN* first = nullptr;
    TEditN* second = nullptr;
    QLineEdit* other = nullptr;
};

// With ctMinEq and a minimum of 0, the typed -1 is refused on leaving: the balloon appears, the
// text becomes the limit 0 and the focus stays.
TEST_F(EditNTest, LeavingBelowMinimumShowsBalloonSetsLimitAndKeepsFocus)
{
    first->SetEditType(etFloat);
    first->SetCheckType(ctMinEq);
    first->SetCheckMinimum(0);
    Focus(first);
    Type(first, u"-1"_s);
    Leave(first);
    EXPECT_TRUE(first->hasFocus());
    ASSERT_NE(first->ErrorWindow(), nullptr);
    EXPECT_TRUE(first->ErrorWindow()->isVisible());
    EXPECT_EQ(first->ErrorText(), u"Hodnota nesmí být menší než 0"_s);
    EXPECT_EQ(first->Text(), u"0"_s);
    // placed under the field
    const QPoint under = first->Edit()->mapToGlobal(QPoint(-2, first->Edit()->height() - 2));
    // The balloon overlaps the edit by two pixels at its bottom left corner. The comparison is
    // exact, so any change of the offset shows here.
    EXPECT_EQ(first->ErrorWindow()->pos(), under);

    // the next key hides it; a valid value then lets the field go
    Type(first, u"5"_s);
    EXPECT_EQ(first->ErrorWindow(), nullptr);
    Leave(first);
    EXPECT_TRUE(second->hasFocus());
    // Comparing the number rather than the text makes it irrelevant whether the 5 replaced the 0
    // or was added after it.
    EXPECT_EQ(first->GetFloat(), 5.0);
}

// One refused entry: how the field is set up, what is typed, and what leaving it must report and
// leave behind. The limits are doubles for whole-number fields too.
struct LeaveCase
{
    TEditTypes type;
    TCheckType check;
    double min;
    double max;
    QString typed;
    QString message;
    // The text after the refusal. A value out of range gives way to the limit it broke, while a
    // required field left empty stays empty.
    QString after;
};

class EditNLeaveTest : public EditNTest, public ::testing::WithParamInterface<LeaveCase>
{
};

// Each row must be refused. Under ctMinMax the limits themselves are excluded: 10 against a
// maximum of 10 gets the "rovna" message and stays 10, while 12 gets "větší" and becomes 10. Under
// ctMaxEq the limit is allowed, so 11 is the first bad value and the message reads "větší než".
// The typed "1e" gets through the key filter but is no number, so it is refused even with ctNone
// and becomes 0.
TEST_P(EditNLeaveTest, ReportsExactMessage)
{
    const LeaveCase& c = GetParam();
    first->SetEditType(c.type);
    first->SetCheckType(c.check);
    first->SetCheckMinimum(c.min);
    first->SetCheckMaximum(c.max);
    Focus(first);
    Type(first, c.typed);
    Leave(first);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->ErrorText(), c.message);
    EXPECT_EQ(first->Text(), c.after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EditNLeaveTest, ::testing::Values(
    LeaveCase{etFloat,   ctMinMax,     0, 10, u"10"_s,  u"Hodnota nesmí být rovna 10"_s,       u"10"_s},
    LeaveCase{etFloat,   ctMinMax,     0, 10, u"12"_s,  u"Hodnota nesmí být větší 10"_s,       u"10"_s},
    LeaveCase{etInteger, ctMaxEq,      0, 10, u"11"_s,  u"Hodnota nesmí být větší než 10"_s,   u"10"_s},
    LeaveCase{etFloat,   ctMin,        0, 0,  u""_s,    u"Hodnota musí být zadaná!"_s,         u""_s},
    LeaveCase{etFloat,   ctNone,       0, 0,  u"1e"_s,  u"Chybně zadané číslo!"_s,             u"0"_s},
    LeaveCase{etInteger, ctMinEqMaxEq, 1, 5,  u"0"_s,   u"Hodnota nesmí být menší než 1"_s,    u"1"_s}));
// clang-format on

TEST_F(EditNTest, EmptyFieldWithoutCheckPasses)
{
    // Being empty is an error only when a check is set, as the ctMin row of the cases above shows.
    // Without one the field lets go and answers NoneDouble, not 0.
    first->SetEditType(etFloat);
    Focus(first);
    Leave(first);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(first->ErrorWindow(), nullptr);
    EXPECT_EQ(first->GetFloat(), NoneDouble);
}

// When the first field takes the focus back, the second one loses it while empty and required. If
// that loss were checked too, the second would claim the focus in turn and the two would go on
// forever.
TEST_F(EditNTest, TwoEmptyRequiredFieldsDoNotTradeTheFocus)
{
    for (TEditN* f : {first, second}) {
        f->SetEditType(etInteger);
        f->SetCheckType(ctMin);
    }
    Focus(first);
    Leave(first);
    // Several rounds give such an exchange time to show itself.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->ErrorText(), u"Hodnota musí být zadaná!"_s);
    EXPECT_EQ(second->ErrorWindow(), nullptr);
}

// No check type is set, so the built-in check has nothing against 150 and the handler decides. Its
// last three arguments are references: it writes the message, asks for it to be shown and hands
// back 100, which replaces the typed value.
TEST_F(EditNTest, OnCheckCanSilenceOrRejectWithItsLimit)
{
    first->SetEditType(etInteger);
    int calls = 0;
    first->SetOnCheck([&](TEditN* sender, bool ok, QString& msg, bool& show, double& minMax) {
        EXPECT_EQ(sender, first);
        ++calls;
        if (ok && minMax > 100) {
            msg = u"Příliš mnoho"_s;
            show = true;
            minMax = 100;
        }
    });
    Focus(first);
    Type(first, u"150"_s);
    Leave(first);
    // A single leaving asks the handler twice, so a handler must bear being called again for the
    // same entry.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->ErrorText(), u"Příliš mnoho"_s);
    EXPECT_EQ(first->GetInteger(), 100);
}

// The filter works key by key, so a character is accepted or dropped according to the text already
// there.
TEST_F(EditNTest, TypingRealNumbers)
{
    first->SetEditType(etFloat);
    Focus(first);
    Type(first, u"12.5.3x e"_s); // "." becomes the comma, the second one and the junk are dropped
    EXPECT_EQ(first->Text(), u"12,53e"_s);
    first->Edit()->clear();
    // A minus is taken only at the start; the second one is dropped and the digits close up to
    // -12.
    Type(first, u"-1-2"_s);
    EXPECT_EQ(first->Text(), u"-12"_s);

    // typing over a selection that holds the separator is allowed
    first->Edit()->setText(u"1,5"_s);
    // The old comma is about to be overwritten, so it must not count against the new one.
    first->Edit()->selectAll();
    Type(first, u",25"_s);
    EXPECT_EQ(first->Text(), u",25"_s);
}

// A whole-number field drops the comma as well as letters, so "1a2,3" leaves 123.
TEST_F(EditNTest, TypingWholeNumbersAndTheSignLimit)
{
    first->SetEditType(etInteger);
    Focus(first);
    Type(first, u"1a2,3"_s);
    EXPECT_EQ(first->Text(), u"123"_s);
    first->Edit()->clear();
    Type(first, u"-123456789012345"_s);
    EXPECT_EQ(first->Text(), u"-1234567890"_s); // eleven characters once a sign is typed
    EXPECT_EQ(first->MaxLength(), 11);

    // a long value set by the program is never cut
    first->SetMaxLength(3);
    first->SetInteger(123456);
    EXPECT_EQ(first->Text(), u"123456"_s);
}

// insert() puts text in without any key press, as pasting does, so filtering keys alone would let
// " ks" through.
TEST_F(EditNTest, PastedTextIsFiltered)
{
    first->SetEditType(etInteger);
    Focus(first);
    first->Edit()->insert(u"12 ks"_s);
    EXPECT_EQ(first->Text(), u"12"_s);
}

TEST_F(EditNTest, PrecisionWithLetterNFormatsOnLeaving)
{
    // The format letter is global and must be put back at the end. An ASSERT added between here
    // and the last line would return early and leave "n" set for later tests.
    const QString old = GlobalFloatFormat();
    SetGlobalFloatFormat(u"n"_s);
    first->SetEditType(etFloat);
    first->SetEditPrecision(2);
    Focus(first);
    Type(first, u"1234,5"_s);
    Leave(first);
    // 1234,5 gets its thousands parted and is filled up to two decimals; the number behind it
    // stays 1234.5.
    EXPECT_EQ(first->Text(), u"1"_s + nb + u"234,50"_s);
    EXPECT_EQ(first->GetFloat(), 1234.5);
    first->SetFloat(2);
    EXPECT_EQ(first->Text(), u"2,00"_s);
    SetGlobalFloatFormat(old);
}

// Typed "1,50" already means 1.5, so setting 1.5 leaves the text alone and the trailing zero
// survives. A different value is written afresh, and NoneDouble empties the field.
TEST_F(EditNTest, SetFloatKeepsTheTypedTextOfTheSameValue)
{
    first->SetEditType(etFloat);
    Focus(first);
    Type(first, u"1,50"_s);
    first->SetFloat(1.5);
    EXPECT_EQ(first->Text(), u"1,50"_s);
    first->SetFloat(2.5);
    EXPECT_EQ(first->Text(), u"2,5"_s);
    first->SetFloat(NoneDouble);
    EXPECT_EQ(first->Text(), u""_s);
}

// The text to return to is the one present when the focus came in, so it has to be set before
// Focus.
TEST_F(EditNTest, EscapeRestoresTheTextAtEntering)
{
    first->SetText(u"abc"_s);
    Focus(first);
    Type(first, u"xyz"_s);
    Key(first, Qt::Key_Escape);
    EXPECT_EQ(first->Text(), u"abc"_s);
}

// Return normally acts like Tab. With CheckPressEnter the field signals and keeps the focus
// instead; the numeric pad's Enter, a separate key code in Qt, is used for that half.
TEST_F(EditNTest, EnterMovesOnOrFiresWithCheckPressEnter)
{
    Focus(first);
    Key(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());

    second->SetCheckPressEnter(true);
    QSignalSpy pressed(second, &TEditN::enterPressed);
    Key(second, Qt::Key_Enter);
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(second->hasFocus());

    // another character can stand for Tab
    second->SetCheckPressEnter(false);
    second->SetEditKeyByTab(u';');
    Type(second, u"a;"_s);
    EXPECT_TRUE(other->hasFocus());
    // The character standing for Tab is consumed and does not end up in the text.
    EXPECT_EQ(second->Text(), u"a"_s);
}

// Stepping from an empty field counts from 0: two steps up by 2 give 4, one down gives 2.
// ChangeCtrl then takes the arrows over, although UpDown is still on.
TEST_F(EditNTest, ArrowKeysStepOrMoveBetweenControls)
{
    first->SetEditType(etInteger);
    first->SetUpDown(true);
    first->SetIncrement(2);
    Focus(first);
    Key(first, Qt::Key_Up);
    Key(first, Qt::Key_Up);
    EXPECT_EQ(first->Text(), u"4"_s);
    Key(first, Qt::Key_Down);
    EXPECT_EQ(first->Text(), u"2"_s);

    first->SetChangeCtrl(true);
    Key(first, Qt::Key_Down);
    EXPECT_TRUE(second->hasFocus());
    second->SetChangeCtrl(true);
    Key(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
}

// Empty counts as 0, and 0 + 0.5 must be written as 0, not 1. Rounding halves upwards would break
// this.
TEST_F(EditNTest, UpButtonOnEmptyWholeFieldWithHalfStepWritesZero)
{
    first->SetEditType(etInteger);
    first->SetUpDown(true);
    first->SetIncrement(0.5);
    // The focus starts elsewhere so that the last check proves the click brought it over.
    Focus(second);
    ASSERT_TRUE(first->UpButton()->isVisible());
    QTest::mouseClick(first->UpButton(), Qt::LeftButton);
    EXPECT_EQ(first->Text(), u"0"_s);
    EXPECT_TRUE(first->hasFocus());
    // the buttons are not shown for text fields
    second->SetUpDown(true);
    EXPECT_FALSE(second->UpButton()->isVisible());
}

TEST_F(EditNTest, SideButtonTakesFocusAndSignals)
{
    first->SetButton(true);
    first->SetBtnHint(u"Vybrat"_s);
    QSignalSpy clicked(first, &TEditN::buttonClicked);
    Focus(other);
    QTest::mouseClick(first->SpeedButton(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->SpeedButton()->toolTip(), u"Vybrat"_s);
    // the text stops before the button
    EXPECT_GT(first->Edit()->textMargins().right(), first->SpeedButton()->width());
}

// Read-only blocks typing and stepping alike, and its colour holds even while the field has the
// focus.
TEST_F(EditNTest, ReadOnlyFieldKeepsItsTextAndColour)
{
    first->SetText(u"12"_s);
    first->SetEditType(etInteger);
    first->SetUpDown(true);
    first->SetReadOnly(true);
    Focus(first);
    Type(first, u"3"_s);
    Key(first, Qt::Key_Up);
    EXPECT_EQ(first->Text(), u"12"_s);
    EXPECT_EQ(first->Edit()->palette().color(QPalette::Base), first->ColorOnRO());
}

// Each colour is applied at once when set, not only at the next focus change. Read-only overrides
// both.
TEST_F(EditNTest, ColoursFollowTheFocus)
{
    first->SetColorOnFocus(Qt::white);
    first->SetColorOnNotFocus(Qt::lightGray);
    EXPECT_EQ(first->Edit()->palette().color(QPalette::Base), QColor(Qt::lightGray));
    Focus(first);
    EXPECT_EQ(first->Edit()->palette().color(QPalette::Base), QColor(Qt::white));
    Leave(first);
    EXPECT_EQ(first->Edit()->palette().color(QPalette::Base), QColor(Qt::lightGray));
    first->SetReadOnly(true);
    EXPECT_EQ(first->Edit()->palette().color(QPalette::Base), first->ColorOnRO());
}

// A text field signals each typed character. A numeric field stays silent unless the in-line check
// is on, and then it signals for "1" and again for "12".
TEST_F(EditNTest, ChangeSignalOfTextAndNumericFields)
{
    QSignalSpy textChanges(second, &TEditN::valueChanged);
    Focus(second);
    Type(second, u"ab"_s);
    EXPECT_EQ(textChanges.count(), 2);

    first->SetEditType(etFloat);
    // Created after the type change, so nothing sent by the conversion can be counted.
    QSignalSpy changes(first, &TEditN::valueChanged);
    Focus(first);
    Type(first, u"12"_s);
    first->Edit()->clear();
    EXPECT_EQ(changes.count(), 0); // digits without the in-line check and clearing: no signal

    first->SetCheckInLine(true);
    first->SetCheckType(ctMax);
    first->SetCheckMaximum(10);
    Type(first, u"12"_s);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(first->ErrorText(), u"Hodnota nesmí být větší 10"_s); // checked while typing
    EXPECT_EQ(first->Text(), u"12"_s);                              // but not replaced
}

// The focus passes through a field and its inner edit, yet entering and leaving must each be
// reported once.
TEST_F(EditNTest, EnterAndExitSignals)
{
    QSignalSpy entered(first, &TEditN::entered);
    QSignalSpy exited(first, &TEditN::exited);
    Focus(first);
    Leave(first);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(exited.count(), 1);
}

TEST_F(EditNTest, TextFieldFillingOnLeaving)
{
    first->SetEditAlign(etAlignCenter);
    first->SetEditLengthAlign(10);
    first->SetFirstCharUpper(true);
    Focus(first);
    Type(first, u"abc"_s);
    EXPECT_EQ(first->Text(), u"Abc"_s);
    Leave(first);
    // Three letters in a width of 10 leave seven blanks; the odd one goes to the left, so four
    // stand before and three after. The capital is made while typing, the filling only on leaving.
    EXPECT_EQ(first->Text(), u"    Abc   "_s);
}

// The hint has two parts split by a bar: the part before it becomes the tool tip, and the range
// text after it the status tip. The range text follows later changes of the check.
TEST_F(EditNTest, HintDescribesTheRange)
{
    first->SetHint(u"Výška"_s);
    first->SetEditType(etFloat);
    first->SetCheckType(ctMinEq);
    first->SetCheckMinimum(1);
    EXPECT_EQ(first->Hint(), u"Výška|Hodnota musí být větší nebo rovna 1"_s);
    EXPECT_EQ(first->toolTip(), u"Výška"_s);
    first->SetCheckType(ctMinEqMaxEq);
    first->SetCheckMaximum(2.5);
    EXPECT_EQ(first->statusTip(), u"Hodnota musí být v rozsahu 1 až 2,5"_s);
}

// Of the full width of 140 the edit takes 60, so the shortened caption, ellipsis included, has to
// fit into 80. The whole caption stays available as the tool tip.
TEST_F(EditNTest, CaptionIsShortenedToTheFullWidth)
{
    first->SetLabelCaption(u"Požárně nebezpečný prostor s dlouhým názvem"_s);
    first->SetEditWidth(60);
    first->SetFullWidth(140);
    const QString shown = first->Label()->text();
    EXPECT_TRUE(shown.endsWith(u'…'));
    EXPECT_LT(shown.size(), first->LabelCaption().size());
    EXPECT_EQ(first->Label()->toolTip(), first->LabelCaption());
    EXPECT_LE(first->Label()->fontMetrics().horizontalAdvance(shown) + 60, 140);

    // A full width of 0 means no limit, so the caption returns unshortened.
    first->SetFullWidth(0);
    EXPECT_EQ(first->Label()->text(), first->LabelCaption());
}

TEST_F(EditNTest, BalloonGoesAwayWithTheFocusAndAfterItsTime)
{
    first->ShowError(u"Chyba"_s);
    ASSERT_NE(first->ErrorWindow(), nullptr);
    EXPECT_FALSE(first->ErrorWindow()->hasFocus());
    // qWaitFor keeps the event loop running, so the balloon's time can pass. The extra two seconds
    // allow for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->ErrorWindow() == nullptr; }, ErrorHintTime + 2000));
}

// The point becomes a comma on the way to a real number. On the way to a whole number 1,5 is not
// cut to 1: the field is emptied and answers NoneInteger.
TEST_F(EditNTest, EditTypeChangeConvertsTheText)
{
    first->SetText(u"1.5"_s);
    first->SetEditType(etFloat);
    EXPECT_EQ(first->Text(), u"1,5"_s);
    first->SetEditType(etInteger);
    EXPECT_EQ(first->Text(), u""_s);
    EXPECT_EQ(first->GetInteger(), NoneInteger);
}

// Child widgets are destroyed by the base class, after the field's own part is gone. A focus-out
// handled then would run on a half-destroyed object, so exited must not be sent.
TEST_F(EditNTest, AFieldDestroyedWithTheFocusIsNotCalledHalfGone)
{
    Focus(first->Edit());
    int exits = 0;
    QObject::connect(first, &TEditN::exited, [&] { ++exits; });
    delete first;  // the focus leaves its edit while the field is destroyed
    // The deleted field has removed itself from the window, which therefore does not delete it
    // again.
    first = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(exits, 0);
}

} // namespace
} // namespace kx
