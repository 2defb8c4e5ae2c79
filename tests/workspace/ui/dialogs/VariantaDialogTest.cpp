/*
 * Runs the dialog that names a new variant and checks what it proposes, what it accepts and what
 * it returns. Execute gets the allowed kinds, the names already taken and the room names; it
 * blocks, so RunDialog first queues a step that acts on the open dialog and must close it. The
 * kind chosen in edTyp drives the name proposed in edNazev, and that name decides whether OK is
 * enabled. OK appends the name to the caller's list, and Cancel leaves the list alone.
 */
#include "core/SettingsFixture.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/Varianta.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Kinds 4 and 5 are left out, so a row of the combo box and its kind can differ: row 4 is kind 6.
const std::set<int> kTypy02{0, 1, 2, 3, 6};

class VariantaDialogTest : public test::SettingsFixture
{};

// An item of a combo box's list picked with the mouse, with the keys held.
void Pick(QComboBox* box, int row, Qt::KeyboardModifiers held = {})
{
    // The item's rectangle is needed for the click, so the list has to be on screen first. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 1000));
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, held, rect.center());
    QTest::qWait(10);
}

QStringList Offered(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Runs the dialog; step acts on it while it shows.
bool RunDialog(T_VariantaOdstupu& dlg, const std::set<int>& allowed, QStringList& existing,
               const std::function<void(T_VariantaOdstupu&)>& step)
{
    // The sequence has to exist before Execute starts its modal loop. AllDone afterwards proves
    // that the dialog did open and the step ran.
    test::ModalSequence seq({[&](QDialog*) { step(dlg); }});
    const bool ok = dlg.Execute(allowed, existing, {u"kuchyň"_s, u"sklad"_s});
    EXPECT_TRUE(seq.AllDone());
    return ok;
}

TEST_F(VariantaDialogTest, ProposesTheNextFreeNumberOfTheKind)
{
    T_VariantaOdstupu dlg;
    QStringList existing{u"pád"_s, u"pád (varianta 2)"_s};
    const bool ok = RunDialog(dlg, kTypy02, existing, [](T_VariantaOdstupu& d) {
        EXPECT_EQ(Offered(d.edTyp), (QStringList{u"stavební objekt dle přílohy normy"_s, u"hořlavý střešní plášť"_s,
                                                 u"pád"_s, u"vzdálenost d+"_s,
                                                 u"stavební objekt hustotou tep. toku"_s}));
        EXPECT_EQ(d.edTyp->currentIndex(), 0) << "the last name is no kind";
        // Row 2 is "pád". The plain name and "(varianta 2)" are both taken, so the proposal moves
        // on to 3.
        Pick(d.edTyp, 2);
        EXPECT_EQ(d.edNazev->currentText(), u"pád (varianta 3)"_s);
        EXPECT_TRUE(d.OKBtn->isEnabled());
        d.OKBtn->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(dlg.rTyp(), 2);
    EXPECT_EQ(existing.last(), u"pád (varianta 3)"_s) << "the new name joins the list";
}

// In the table, offered is a combo row and typ is the kind that comes back. After "vzdálenost d+"
// in row 3 the next row is 4, and rTyp gives 6 because the set skips 4 and 5.
TEST_F(VariantaDialogTest, PreselectsTheKindAfterTheLastVariant)
{
    // clang-format off
    const struct { const char16_t* last; int offered; int typ; const char16_t* name; } cases[] = {
        {u"hořlavý střešní plášť", 2, 2, u"pád"},
        {u"vzdálenost d+",         4, 6, u"stavební objekt hustotou tep. toku"},
    };
    // clang-format on
    for (const auto& c : cases) {
        T_VariantaOdstupu dlg;
        QStringList existing{QString::fromUtf16(c.last)};
        RunDialog(dlg, kTypy02, existing, [&](T_VariantaOdstupu& d) {
            EXPECT_EQ(d.edTyp->currentIndex(), c.offered);
            EXPECT_EQ(d.edNazev->currentText(), QString::fromUtf16(c.name));
            d.OKBtn->click();
        });
        EXPECT_EQ(dlg.rTyp(), c.typ);
    }
}

// A picked room is appended when the typed text ends in a comma or Ctrl or Shift is held;
// otherwise it replaces the text. "Hala" with Ctrl gives "Hala, sklad", and without a key it gives
// "sklad".
TEST_F(VariantaDialogTest, RoomsPickedFromTheListComposeTheName)
{
    // clang-format off
    const struct { const char16_t* typed; Qt::KeyboardModifiers held; const char16_t* name; } cases[] = {
        {u"Hala,", {},                   u"Hala, sklad"},
        {u"Hala",  Qt::ControlModifier,  u"Hala, sklad"},
        {u"Hala",  Qt::ShiftModifier,    u"Hala, sklad"},
        {u"Hala",  {},                   u"sklad"},
    };
    // clang-format on
    for (const auto& c : cases) {
        T_VariantaOdstupu dlg;
        QStringList existing;
        RunDialog(dlg, kTypy02, existing, [&](T_VariantaOdstupu& d) {
            QLineEdit* edit = d.edNazev->lineEdit();
            // Selecting the proposed name first makes the typed text replace it instead of
            // extending it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf16(c.typed));
            Pick(d.edNazev, 1, c.held);
            EXPECT_EQ(d.edNazev->currentText(), QString::fromUtf16(c.name)) << QString::fromUtf16(c.typed).toStdString();
            EXPECT_EQ(d.edNazev->itemText(1), u"sklad"_s) << "the item keeps the room's name";
            d.CancelBtn->click();
        });
    }
}

TEST_F(VariantaDialogTest, ANameTakenInAnotherCaseKeepsOKDisabled)
{
    T_VariantaCesty dlg;
    QStringList existing{u"Hlavni Cesta"_s};
    const bool ok = RunDialog(dlg, {0, 1, 2, 3, 4, 5}, existing, [](T_VariantaOdstupu& d) {
        EXPECT_EQ(d.windowTitle(), u"Nová varianta výpočtu únikové cesty"_s);
        QLineEdit* edit = d.edNazev->lineEdit();
        edit->selectAll();
        // The comparison ignores case, so this equals "Hlavni Cesta" and blocks OK. Typing " 2"
        // after it makes the name free again, and an empty name is refused too.
        QTest::keyClicks(edit, u"hlavni cesta"_s);
        EXPECT_FALSE(d.OKBtn->isEnabled());
        QTest::keyClicks(edit, u" 2"_s);
        EXPECT_TRUE(d.OKBtn->isEnabled());
        edit->clear();
        EXPECT_FALSE(d.OKBtn->isEnabled());
        d.CancelBtn->click();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(existing.size(), 1) << "Storno adds no name";
}

} // namespace
} // namespace kx
