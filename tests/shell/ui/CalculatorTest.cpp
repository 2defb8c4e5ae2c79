/*
 * Drives the calculator through its own widgets, with key strokes into the input line and clicks
 * on its buttons, and reads the outcome from the display label. The fixture shows one calculator
 * per case on top of the settings fixture. The cases that call RunKalk or KalkulackaForFocus drop
 * that window and queue their steps with OnModal, because those calls return only after their
 * dialog has closed. The display label is also measured alone.
 */
#include "core/SettingsFixture.h"
#include "support/QtPrint.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/ui/EditN.h"
#include "shell/ui/Calculator.h"
#include "shell/ui/LCDLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class CalculatorTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        // The settings must stand before the calculator is made, because it fills its history from
        // them.
        test::SettingsFixture::SetUp();
        calc = std::make_unique<T_Kalkulacka>();
        calc->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(calc.get()));
    }
    void TearDown() override
    {
        // The calculator goes while the settings still stand, since its history is kept there.
        calc.reset();
        test::SettingsFixture::TearDown();
    }
    QComboBox* input() const { return calc->findChild<QComboBox*>(u"Vstup"_s); }
    QLineEdit* line() const { return input()->lineEdit(); }
    QString display() const { return calc->findChild<TLCDLabel*>(u"Displej"_s)->Caption(); }
    // Finds a button by its object name, which stays the same when its text changes: Key_sin is
    // still the name while the button shows asin.
    QToolButton* key(const QString& caption) const { return calc->findChild<QToolButton*>(u"Key_"_s + caption); }
    // Types at the caret and presses Enter. A successful calculation leaves the whole input
    // selected, so the next call replaces it; after an error nothing is selected and further text
    // would join the old one.
    void type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClicks(line(), text);
        QTest::keyClick(line(), Qt::Key_Return, modifiers);
    }

    std::unique_ptr<T_Kalkulacka> calc;
};

// Runs the action on the calculator once it is shown modally.
void OnModal(std::function<void(T_Kalkulacka&)> action)
{
    // The zero timer fires when an event loop next runs, here the dialog's own, so the action is
    // queued before the call that opens the dialog. The lambda holds a copy of the action, as it
    // runs after this function has returned.
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<T_Kalkulacka*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
        // A dialog that the action left open would hang the test.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the calculator is still open";
            dialog->reject();
        }
    });
}

QLineEdit* LineOf(T_Kalkulacka& dialog)
{
    return dialog.findChild<QComboBox*>(u"Vstup"_s)->lineEdit();
}

} // namespace

TEST_F(CalculatorTest, EnterCalculatesAndSelectsTheInput)
{
    type(u"2+2"_s);
    EXPECT_EQ(display(), u"4,00"_s);
    EXPECT_EQ(line()->text(), u"2+2"_s);
    EXPECT_EQ(line()->selectedText(), u"2+2"_s);
    EXPECT_EQ(input()->count(), 1);
    // The first key replaces the selected 2+2. The closing = starts the calculation and does not
    // stay in the line.
    QTest::keyClicks(line(), u"3*3="_s);
    EXPECT_EQ(display(), u"9,00"_s) << "a typed = calculates";
    EXPECT_EQ(line()->text(), u"3*3"_s);
}

TEST_F(CalculatorTest, AnErrorShowsErrorAndPutsTheCaretThere)
{
    type(u"2+2"_s);
    // Deletes the selected 2+2, so the wrong input starts on an empty line.
    QTest::keyClick(line(), Qt::Key_Backspace);
    type(u"12*(3+"_s);
    EXPECT_EQ(display(), u"#Error"_s);
    EXPECT_EQ(line()->text(), u"12*(3+"_s) << "the input stays as typed";
    EXPECT_FALSE(line()->hasSelectedText());
    EXPECT_EQ(line()->cursorPosition(), calc->Engine().ErrorPosition());
    // Input that fails does not enter the history, which still holds just 2+2.
    EXPECT_EQ(input()->count(), 1);
}

TEST_F(CalculatorTest, KeysBuildOnThePreviousResult)
{
    type(u"25/2"_s);
    ASSERT_EQ(display(), u"12,50"_s);
    // End drops the selection, so the ✕ key has the whole 25/2 to clear by itself.
    QTest::keyClick(line(), Qt::Key_End);
    // The V key writes v, which stands for the previous result: 12,5 * 2 gives 25.
    for (const QString& k : {u"✕"_s, u"V"_s, u"*"_s, u"2"_s, u"="_s})
        key(k)->click();
    EXPECT_EQ(line()->text(), u"v*2"_s);
    EXPECT_EQ(display(), u"25,00"_s);
    type(u"1234,5"_s);
    // Each click moves to another format and redraws the same result without a new calculation:
    // first grouped by a no-break space, then with the currency as well.
    key(u"G"_s)->click();
    EXPECT_EQ(key(u"G"_s)->text(), u"N"_s) << "the key shows the format it has now";
    EXPECT_EQ(display(), u"1\u00a0234,50"_s);
    key(u"G"_s)->click();
    EXPECT_EQ(display(), u"1\u00a0234,50 Kč"_s);
}

TEST_F(CalculatorTest, SecondFunctionChangesKeysUntilOneIsPressed)
{
    key(u"2f"_s)->click();
    EXPECT_TRUE(calc->SecondFunction());
    EXPECT_EQ(key(u"sin"_s)->text(), u"asin"_s);
    EXPECT_EQ(key(u"sin"_s)->toolTip(), u"Arcus sinus"_s);
    // Writes "asin(" and ends the second function, so it lasts for one key.
    key(u"sin"_s)->click();
    EXPECT_FALSE(calc->SecondFunction());
    EXPECT_EQ(key(u"sin"_s)->text(), u"sin"_s);
    QTest::keyClicks(line(), u"1)"_s);
    // From "asin(1)" this key deletes the bracket, the next one moves the caret before the 1, and
    // the dot goes in there: "asin(.1".
    key(u"\u2190"_s)->click();
    key(u"\u25C4"_s)->click();
    key(u"•"_s)->click();
    EXPECT_EQ(line()->text(), u"asin(.1"_s);

    QTest::keyPress(line(), Qt::Key_Control);
    EXPECT_TRUE(calc->SecondFunction()) << "holding Ctrl";
    QTest::keyRelease(line(), Qt::Key_Control);
    EXPECT_FALSE(calc->SecondFunction());
}

TEST_F(CalculatorTest, TheFourthUnitShowsDegreesMinutesSeconds)
{
    auto* units = calc->findChild<QComboBox*>(u"Jednotky"_s);
    EXPECT_EQ(units->itemText(3), u"stupně °'\""_s);
    // The sine of 30 degrees is 0,5, which the fourth unit shows as 0 degrees 30 minutes 0
    // seconds.
    type(u"sin(30)"_s);
    units->setCurrentIndex(3);
    EXPECT_EQ(display(), u"0 30'0\""_s) << "a change of unit calculates again";
}

TEST_F(CalculatorTest, HistoryIsRememberedInTheSettings)
{
    type(u"1+1"_s);
    type(u"2+2"_s);
    // A repeated input adds no second line to the history.
    type(u"1+1"_s);
    calc.reset();
    QStringList stored;
    EXPECT_EQ(_Ini().ReadStrings(u"Kalkulačka"_s, stored), (QStringList{u"1+1"_s, u"2+2"_s}));
    calc = std::make_unique<T_Kalkulacka>();
    ASSERT_EQ(input()->count(), 2);
    EXPECT_EQ(input()->itemText(1), u"2+2"_s);
    EXPECT_EQ(line()->text(), QString()) << "the line starts empty";
    input()->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so the test emits it.
    emit input()->activated(1);
    EXPECT_EQ(display(), u"4,00"_s) << "picking a history line calculates";
}

TEST_F(CalculatorTest, CtrlEnterInInsertModeReturnsTheResult)
{
    // RunKalk shows a calculator of its own, so the fixture's window is not needed.
    calc.reset();
    OnModal([](T_Kalkulacka& dialog) {
        EXPECT_EQ(LineOf(dialog)->text(), u"1,5"_s);
        LineOf(dialog)->clear();
        QTest::keyClicks(LineOf(dialog), u"2+2"_s);
        QTest::keyClick(LineOf(dialog), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(RunKalk(1.5), 4.0);

    // Leaving with Escape gives no number to return, so RunKalk throws EAbort instead.
    OnModal([](T_Kalkulacka& dialog) { QTest::keyClick(LineOf(dialog), Qt::Key_Escape); });
    EXPECT_THROW(RunKalk(2), EAbort);
}

TEST_F(CalculatorTest, TheResultGoesIntoTheFocusedNumericField)
{
    calc.reset();
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* real = new TEditN(&form);
    real->SetEditType(etFloat);
    real->SetFloat(2.5);
    auto* whole = new TEditN(&form);
    whole->SetEditType(etInteger);
    whole->SetInteger(7);
    layout->addWidget(real);
    layout->addWidget(whole);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    OnModal([](T_Kalkulacka& dialog) {
        EXPECT_EQ(LineOf(dialog)->selectedText(), u"2,5"_s);
        // The value arrives selected; without End the typed *3 would replace 2,5 instead of making
        // 2,5*3.
        QTest::keyClick(LineOf(dialog), Qt::Key_End);
        QTest::keyClicks(LineOf(dialog), u"*3"_s);
        dialog.findChild<QToolButton*>(u"Vlozit"_s)->click();
    });
    EXPECT_TRUE(KalkulackaForFocus(real->Edit()));
    EXPECT_EQ(real->GetFloat(), 7.5);

    OnModal([](T_Kalkulacka& dialog) {
        LineOf(dialog)->setText(u"10/3"_s);
        QTest::keyClick(LineOf(dialog), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(KalkulackaForFocus(whole->Edit()));
    EXPECT_EQ(whole->GetInteger(), 3) << "truncated";

    OnModal([](T_Kalkulacka& dialog) { dialog.reject(); });
    EXPECT_FALSE(KalkulackaForFocus(whole->Edit()));
    EXPECT_EQ(whole->GetInteger(), 3) << "cancel writes nothing";

    whole->SetReadOnly(true);
    OnModal([](T_Kalkulacka& dialog) {
        // isVisibleTo asks whether the button is hidden within the dialog, whatever the state of
        // the dialog itself.
        EXPECT_FALSE(dialog.findChild<QToolButton*>(u"Vlozit"_s)->isVisibleTo(&dialog));
        dialog.reject();
    });
    EXPECT_FALSE(KalkulackaForFocus(whole->Edit())) << "a read-only field opens the calculator alone";

    // An empty field hands over an empty line, not a 0.
    real->SetText(QString());
    OnModal([](T_Kalkulacka& dialog) {
        EXPECT_EQ(LineOf(dialog)->text(), QString()) << "a field without a value";
        LineOf(dialog)->setText(u"4"_s);
        QTest::keyClick(LineOf(dialog), Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_TRUE(KalkulackaForFocus(real->Edit()));
    EXPECT_EQ(real->GetFloat(), 4.0);
}

TEST(LCDLabelTest, SizedFromItsGridOfCharacters)
{
    TLCDLabel lcd;
    lcd.SetNoOfChars(18);
    // For 18 characters the width is 34 + 10 + 252 + 2 = 298, where 17 is one less than the number
    // of characters; the height is 32.
    EXPECT_EQ(lcd.sizeHint(), QSize(2 * 17 + 10 + 18 * 14 + 2, 10 + 20 + 2));
    lcd.SetPixelSize(TLCDLabel::pix3x3);
    // The larger dots put 3 * 7 + 6 = 27 in place of the 20, so the height grows from 32 to 39.
    EXPECT_EQ(lcd.sizeHint().height(), 10 + 3 * 7 + 6 + 2);
    lcd.SetCaption(QString(300, u'x'));
    EXPECT_EQ(lcd.Caption().size(), 256);
    // Each entry is one row of the character, counted from the top, with a bit per column: the
    // crossbar of the 4 fills all five columns of row 4.
    const auto four = TLCDLabel::Pattern(u'4', 5, 7, true);
    EXPECT_EQ(four[4], 0b11111);
    EXPECT_EQ(four[0], 0b00010);
}

// Not a check: with KX_CALC_SCREENSHOT set, the window is saved there as a picture.
TEST_F(CalculatorTest, Screenshot)
{
    const QString target = qEnvironmentVariable("KX_CALC_SCREENSHOT");
    if (target.isEmpty())
        GTEST_SKIP();
    type(u"sqrt(2)*100"_s);
    ASSERT_TRUE(calc->grab().save(target));
}
