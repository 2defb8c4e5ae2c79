/*
 * Tests the dialog that names new items, the settings it keeps under its title, and the names it
 * proposes during a paste. Ask wraps each call of Nova_Polozka: it queues one step, lets the modal
 * dialog run, verifies that the step was reached and returns whether the name was confirmed. Two
 * calls in one test are linked through the stored settings or, in a series, through the TCopyFlag
 * passed to both.
 */
#include "core/SettingsFixture.h"
#include "core/settings/IniMain.h"
#include "workspace/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/NovaPolozka.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The title is also the settings section under which the dialog keeps its parts, so the checks on
// _Ini() use the same string.
const QString kTitle = u"Nová místnost"_s;

class NovaPolozkaDialogTest : public test::SettingsFixture
{};

// The naming dialog outside a paste; step acts on it while it shows.
bool Ask(QString& name, const std::function<void(T_NovaPolozka&)>& step, TCopyFlag* copy = nullptr,
         bool* series = nullptr)
{
    // Nova_Polozka takes the series flag by reference, so a local one serves callers that don't
    // pass any.
    bool own = false;
    bool& s = series ? *series : own;
    test::ModalSequence seq({[&](QDialog* d) {
        auto* dlg = qobject_cast<T_NovaPolozka*>(d);
        ASSERT_TRUE(dlg);
        step(*dlg);
    }});
    const bool ok = Nova_Polozka(kTitle, u"Název místnosti"_s, name, s, copy);
    // Fails also when a name is returned without the dialog having been shown.
    EXPECT_TRUE(seq.AllDone());
    return ok;
}

// Selecting everything first makes the typed digits replace the old number instead of being
// inserted into it.
void SetSpin(QSpinBox* spin, int value)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
}

TEST_F(NovaPolozkaDialogTest, PartsComposeTheNameAndAreRememberedPerTitle)
{
    QString name = u"1 místnost"_s;
    const bool ok = Ask(name, [](T_NovaPolozka& d) {
        EXPECT_EQ(d.Polozka->text(), u"1 místnost"_s) << "the proposal shows first";
        EXPECT_FALSE(d.Automat->isVisible());
        EXPECT_TRUE(d.AutomatickyZvysovat->isVisible());
        d.edTyp->lineEdit()->selectAll();
        QTest::keyClicks(d.edTyp->lineEdit(), u"N"_s);
        SetSpin(d.edPodlazi, 2);
        SetSpin(d.edCislo, 7);
        // The parts replace the proposal as soon as they change: type N, floor 2 and number 7 give
        // "N 2.7", followed by the name still set in its list.
        EXPECT_EQ(d.Polozka->text(), u"N 2.7  kuchyň"_s);
        // A typed name becomes an item of its list.
        d.edNazev->lineEdit()->selectAll();
        QTest::keyClicks(d.edNazev->lineEdit(), u"sklad"_s);
        // Return has to add the item without closing the dialog, since the step goes on using it.
        QTest::keyClick(d.edNazev->lineEdit(), Qt::Key_Return);
        EXPECT_GE(d.edNazev->findText(u"sklad"_s), 0);
        d.AutomatickyZvysovat->click();
        d.OKBtn->click();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(name, u"N 2.7  sklad"_s);

    // The next time: the parts are back and the number goes up by one.
    name = u"2 místnost"_s;
    ASSERT_TRUE(Ask(name, [](T_NovaPolozka& d) {
        EXPECT_EQ(d.edTyp->currentText(), u"N"_s);
        // The 7 was confirmed with AutomatickyZvysovat ticked, so 8 is offered.
        EXPECT_EQ(d.edCislo->value(), 8);
        EXPECT_GE(d.edNazev->findText(u"sklad"_s), 0);
        EXPECT_EQ(d.Polozka->text(), u"N 2.8  sklad"_s);
        // Storno keeps the parts but not the raising of the number.
        d.AutomatickyZvysovat->click();
        SetSpin(d.edCislo2, 3);
        d.CancelBtn->click();
    }) == false);
    // The box was unticked just before Storno, yet the true stored by the earlier OK stands. The 3
    // typed in the same pass is saved all the same.
    EXPECT_TRUE(_Ini().ReadBool(kTitle, u"AutomatickyZvysovat"_s, false));
    EXPECT_EQ(_Ini().ReadString(kTitle, u"edCislo2"_s, QString()), u"3"_s);
    EXPECT_EQ(_Ini().ReadString(u"Nový požární úsek"_s, u"edCislo2"_s, u"-"_s), u"-"_s) << "per title";
}

TEST_F(NovaPolozkaDialogTest, ABasementFloorIsNumberedBelowZero)
{
    QString name = u"1 místnost"_s;
    ASSERT_TRUE(Ask(name, [](T_NovaPolozka& d) {
        d.edTyp->lineEdit()->selectAll();
        QTest::keyClicks(d.edTyp->lineEdit(), u"P"_s);
        d.edPodlazi->setFocus();
        d.edPodlazi->selectAll();
        // The minus sign is typed as a key, so the field must accept negative input as well as
        // hold a negative value.
        QTest::keyClicks(d.edPodlazi, u"-1"_s);
        SetSpin(d.edCislo, 4);
        EXPECT_EQ(d.Polozka->text(), u"P -1.4  kuchyň"_s);
        d.OKBtn->click();
    }));
    EXPECT_EQ(name, u"P -1.4  kuchyň"_s);
}

TEST_F(NovaPolozkaDialogTest, LabelsGoIntoTheMaskAndCtrlDeleteForgetsAnItem)
{
    QString name = u"x"_s;
    Ask(name, [](T_NovaPolozka& d) {
        d.edMaska->setEditText(u"{ČÍSLO}"_s);
        auto* label = d.pnHelper->findChild<QLabel*>(u"lbCislo2"_s);
        ASSERT_TRUE(label);
        // A double click appends the label's placeholder to the mask, with a blank between it and
        // the existing text. An empty mask, as tried next, gets no leading blank.
        QTest::mouseDClick(label, Qt::LeftButton);
        EXPECT_EQ(d.edMaska->currentText(), u"{ČÍSLO} {ČÍSLO2}"_s);
        d.edMaska->setEditText(QString());
        QTest::mouseDClick(d.pnHelper->findChild<QLabel*>(u"lbVar"_s), Qt::LeftButton);
        EXPECT_EQ(d.edMaska->currentText(), u"{VAR}"_s);

        d.edTyp->setCurrentIndex(d.edTyp->findText(u"P"_s));
        // Ctrl+Delete removes the current item from the drop-down list and empties the edit field.
        QTest::keyClick(d.edTyp->lineEdit(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_LT(d.edTyp->findText(u"P"_s), 0);
        EXPECT_TRUE(d.edTyp->currentText().isEmpty());

        d.Polozka->clear();
        EXPECT_FALSE(d.OKBtn->isEnabled());
        d.CancelBtn->click();
    });
    // The shortened list is stored even though the dialog was cancelled.
    EXPECT_EQ(_Ini().ReadString(kTitle, u"edTyp_list"_s, QString()), u"N,S"_s);
}

TEST_F(NovaPolozkaDialogTest, InASeriesTheCopyEditIsProposedAndTheRestGoesWithoutAsking)
{
    // The same flag object goes to both calls because it carries the edit over: P1.01 was changed
    // to P2.01, so P1.02 is proposed as P2.02.
    TCopyFlag copy;
    copy.StartCopy();
    bool series = true;
    QString name = u"P1.01"_s;
    ASSERT_TRUE(Ask(
        name,
        [](T_NovaPolozka& d) {
            EXPECT_FALSE(d.pnHelper->isVisible());
            EXPECT_TRUE(d.Automat->isVisible());
            EXPECT_FALSE(d.AutomatickyZvysovat->isVisible());
            d.Polozka->setText(u"P2.01"_s);
            d.OKBtn->click();
        },
        &copy, &series));
    // The first name was confirmed without ticking Automat, so the flag comes back false and has
    // to be set again before the next call.
    EXPECT_FALSE(series);
    name = u"P1.02"_s;
    series = true;
    ASSERT_TRUE(Ask(
        name,
        [](T_NovaPolozka& d) {
            EXPECT_EQ(d.Polozka->text(), u"P2.02"_s);
            d.Automat->click();
            d.OKBtn->click();
        },
        &copy, &series));
    EXPECT_EQ(name, u"P2.02"_s);
    EXPECT_TRUE(series) << "the rest of the paste is named without asking";
}

} // namespace
} // namespace kx
