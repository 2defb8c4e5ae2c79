/*
 * Operates the coefficient dialogs with clicks and keys and checks which controls are enabled, the
 * hint texts and the resulting values. Most tests show a dialog without a modal loop and query it
 * directly, while the last two reach it through the call that opens it modally and answer with a
 * ModalSequence. WorkControls moves values between a document and the controls, loading with false
 * and storing with true. Radio items are clicked by button id and read back by position, and the
 * tests rely on both numberings agreeing.
 */
#include "core/SettingsFixture.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "model/common/Obsah.h"
#include "model/ui/ObsahDialog.h"
#include "standards/StandardsTables.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/ZadaniSeznamu.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class KoeficientyDialogTest : public test::SettingsFixture
{};

// The item of a radio group clicked as the user does.
void Click(QGroupBox* group, int item)
{
    QAbstractButton* b = ButtonGroup(group)->button(item);
    ASSERT_TRUE(b);
    // The click lands near the left edge, on the indicator, because a radio button reacts only
    // over its indicator and text. The middle of a wide button could lie beyond them.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// Gives -1 when nothing is checked: checkedButton() is then null and is not found in the list.
int Checked(const QGroupBox* group)
{
    const QButtonGroup* g = ButtonGroup(group);
    return static_cast<int>(g->buttons().indexOf(g->checkedButton()));
}

// The typed characters replace the selection. Nothing is deleted separately, so an empty text
// would leave the old content in place.
void Type(TEditN* edit, const QString& text)
{
    edit->Edit()->selectAll();
    QTest::keyClicks(edit->Edit(), text);
}

TEST_F(KoeficientyDialogTest, C02BringsTheFireUnitsBackAfterC2)
{
    T_KoeficientC02 dlg;
    dlg.show();
    // Items count from 0, so item 0 is c1 and item 1 is c2.
    Click(dlg.Cx, 2);
    ASSERT_TRUE(dlg.c2t->isEnabled());
    Click(dlg.c2t, 3);
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    EXPECT_FALSE(dlg.CSHZ->isEnabled());

    // c2 forces the intervention within 7 minutes with EPS; c1 gives the earlier choice back.
    Click(dlg.Cx, 1);
    EXPECT_EQ(Checked(dlg.c2t), 1);
    EXPECT_TRUE(dlg.cEps->isChecked());
    EXPECT_FALSE(dlg.c2t->isEnabled());
    Click(dlg.Cx, 0);
    // The group showed the forced item 1 a step ago, so the 3 has to come from the choice
    // remembered by the dialog. It returns even though the group stays disabled.
    EXPECT_EQ(Checked(dlg.c2t), 3);
    EXPECT_FALSE(dlg.c2t->isEnabled());
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
    EXPECT_EQ(dlg.GetHint(), u"C1 - elektrická požární signalizace"_s);

    Click(dlg.Cx, 7);
    EXPECT_TRUE(dlg.CSHZ->isEnabled());
    EXPECT_TRUE(dlg.cEps->isEnabled());
}

TEST_F(KoeficientyDialogTest, C02OfAHandTypedCStartsWithNoChoice)
{
    tDataFile doc;
    const QString section = u"\\Usek\\"_s;
    // With -1 for Cx no item is checked, and the 2 stored for c2t must not show either. OK stays
    // disabled until a choice is made.
    doc.WriteInteger(section, u"Cx"_s, -1);
    doc.WriteInteger(section, u"c2t"_s, 2);
    T_KoeficientC02 dlg;
    WorkControls(doc, false, &dlg, section);
    dlg.show();
    EXPECT_EQ(Checked(dlg.Cx), -1);
    EXPECT_EQ(Checked(dlg.c2t), -1);
    EXPECT_FALSE(dlg.OKBtn->isEnabled());

    // A choice made is what the compartment stores.
    Click(dlg.Cx, 4);
    Click(dlg.c2t, 2);
    dlg.cEps->click();
    WorkControls(doc, true, &dlg, section);
    // -9 is a value no group stores, so a key that was not written fails the comparison.
    EXPECT_EQ(doc.ReadInteger(section, u"Cx"_s, -9), 4);
    EXPECT_EQ(doc.ReadInteger(section, u"c2t"_s, -9), 2);
    EXPECT_TRUE(doc.ReadBool(section, u"cEps"_s, false));
}

TEST_F(KoeficientyDialogTest, C04EnablesByItsChecksAndDescribesThem)
{
    T_KoeficientC04 dlg;
    dlg.show();
    EXPECT_FALSE(dlg.c2t->isEnabled());
    EXPECT_FALSE(dlg.DC2xx->isEnabled());
    EXPECT_TRUE(dlg.GetHint().isEmpty());
    dlg.dC2x->click();
    dlg.dC3x->click();
    EXPECT_TRUE(dlg.c2t->isEnabled());
    EXPECT_TRUE(dlg.DC2xx->isEnabled());
    // The hint has one phrase for each ticked box, joined by a full stop and a carriage return.
    EXPECT_EQ(dlg.GetHint(), u"Samočinné hasící zařízení c2.\rSamočinné odvětrávací zařízení c3"_s);
    // This second click unticks dC2x, so its phrase disappears and DC2xx is disabled again. dC1x
    // is ticked last but comes first in the hint: the order is that of the coefficients, not of
    // the clicks.
    dlg.dC2x->click();
    dlg.dC1x->click();
    Click(dlg.c2t, 1);
    EXPECT_FALSE(dlg.DC2xx->isEnabled());
    EXPECT_EQ(dlg.GetHint(),
              u"Zásah požárních jednotek c1 + EPS(Zásah do 15 min).\rSamočinné odvětrávací zařízení c3"_s);
    EXPECT_TRUE(dlg.OKBtn->isEnabled());
}

TEST_F(KoeficientyDialogTest, K4AndK7FromTheirGroups)
{
    T_KoeficientK4 k4;
    k4.show();
    double value = 0;
    // The value comes back through the reference and the result tells whether there is one.
    // Stopping on false keeps a value left from an earlier call from being compared.
    ASSERT_TRUE(k4.K4(value));
    EXPECT_DOUBLE_EQ(value, 0.95);
    Click(k4.rgTypSteny, 2);
    Click(k4.rgTypPodlahyAStropu, 3);
    ASSERT_TRUE(k4.K4(value));
    EXPECT_DOUBLE_EQ(value, 1.41);
    EXPECT_EQ(k4.GetHint(), u" Typ stěnových konstrukcí : [sendviče B]. \r Typ střešní (stropní) konstrukce a typ "
                            u"podlahy : [senfviče B], [betonová podlaha s tep. izolací]"_s);

    T_KoeficientK7 k7;
    k7.show();
    ASSERT_TRUE(k7.K7(value));
    EXPECT_DOUBLE_EQ(value, 1.8);
    Click(k7.rgSkody, 4);
    Click(k7.PouzitZK7, 1);
    ASSERT_TRUE(k7.K7(value));
    EXPECT_DOUBLE_EQ(value, 4.0);
    EXPECT_EQ(k7.GetHint(), u" Charakter následných škod : Celostátního významu (Střední hodnoty)"_s);
}

TEST_F(KoeficientyDialogTest, WaterContentGivesKp1AndMovesWithTheBar)
{
    const tTabulkaKP1& table = *StandardsTables::instance().TabKP1;
    T_KoeficientKp1 dlg(table);
    dlg.show();
    // Starting from -1 shows that the cases expecting 0 really have it written by Kp1.
    double kp1 = -1;
    // clang-format off
    const struct { const char16_t* typed; double kp1; int bar; } cases[] = {
        {u"75",    table.KP1(75), 75},
        {u"75,5",  0,             75},
        {u"100",   0,             100},
        {u"20",    0.65,          20},
    };
    // clang-format on
    for (const auto& c : cases) {
        Type(dlg.ProcentoVodyProKp1, QString::fromUtf16(c.typed));
        ASSERT_TRUE(dlg.Kp1(kp1)) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_DOUBLE_EQ(kp1, c.kp1);
        // The bar holds whole percents, so 75,5 leaves it at 75 although the field keeps the
        // fraction.
        EXPECT_EQ(dlg.Procenta->value(), c.bar);
        EXPECT_EQ(dlg.Vysledek->text(), Format(u"kp1 = %n", {c.kp1}));
    }
    EXPECT_EQ(dlg.GetHint(), Format(u"%n %% vody", {20.0}));

    Type(dlg.ProcentoVodyProKp1, u"12,5"_s);
    dlg.Procenta->setValue(30);
    // Moving the bar changes only the whole part: 12,5 with the bar set to 30 becomes 30,5.
    EXPECT_DOUBLE_EQ(dlg.ProcentoVodyProKp1->GetFloat(), 30.5);
}

// The entry's 12.5 % of water must reach the dialog, and the 20 typed there must return in two
// forms: as kp1, 0.65, in the Am field, and as the water content inside the entry's value.
TEST_F(KoeficientyDialogTest, AContentsEntryTakesKp1AndItsWaterFromTheDialog)
{
    auto doc = tDataFile::CreateFromString(QString());
    const QString section = u"\\Mistnost\\{A}\\"_s;
    T_ZadaniObsahu list(4, 4, *doc, section, 10, 3);
    T_Obsah* entry = list.Obsah;
    ObsahFields f;
    f.Nazev = u"dřevo"_s;
    f.Hmotnost = u"100"_s;
    f.K = u"1"_s;
    f.ProcVody = 12.5;
    entry->Load(ObsahValue(f), 4, 4, {}, 3, 10);
    test::ModalSequence seq({[](QDialog* d) {
        auto* dlg = qobject_cast<T_KoeficientKp1*>(d);
        ASSERT_TRUE(dlg);
        EXPECT_DOUBLE_EQ(dlg->ProcentoVodyProKp1->GetFloat(), 12.5) << "the entry's water content";
        Type(dlg->ProcentoVodyProKp1, u"20"_s);
        dlg->OKBtn->click();
    }});
    // The button opens the dialog modally, so click() returns only after the step has confirmed it
    // and the results can be read at once.
    entry->Am->SpeedButton()->click();
    EXPECT_TRUE(seq.AllDone());
    EXPECT_DOUBLE_EQ(entry->Am->GetFloat(), 0.65);
    EXPECT_DOUBLE_EQ(tObsah(entry->Value()).zProcVody, 20);
}

TEST_F(KoeficientyDialogTest, StoredMatterOpensOnItsTauAndStornoKeepsIt)
{
    // tau is both input and result. 40 opens the dialog on item 0 and 50 on item 1, while
    // confirming item 2 gives 120. Cancelling returns false and leaves the value alone.
    double tau = 40;
    {
        test::ModalSequence seq({[](QDialog* d) {
            auto* dlg = qobject_cast<T_SkladLatky*>(d);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(Checked(dlg->Zatizeni), 0);
            dlg->CancelBtn->click();
        }});
        EXPECT_FALSE(TauSkladLatky(tau));
        EXPECT_TRUE(seq.AllDone());
    }
    EXPECT_EQ(tau, 40);
    tau = 50;
    {
        // The first sequence ended with its block, so its timer can't act on this dialog.
        test::ModalSequence seq({[](QDialog* d) {
            auto* dlg = qobject_cast<T_SkladLatky*>(d);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(Checked(dlg->Zatizeni), 1);
            Click(dlg->Zatizeni, 2);
            dlg->OKBtn->click();
        }});
        EXPECT_TRUE(TauSkladLatky(tau));
    }
    EXPECT_EQ(tau, 120);
}

} // namespace
} // namespace kx
