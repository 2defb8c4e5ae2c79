/*
 * Checks that choices made in the coefficient, variant and naming dialogs come back to the fields,
 * the document and the lists they were opened from. In the first fixture ViaButton() opens a
 * dialog from a field's side button, runs one step on it and returns when it has closed, so the
 * checks after it see the final state. The second fixture works on a whole window and follows the
 * names proposed while a compartment is duplicated. Both rely on a ModalSequence prepared before
 * the blocking call, and the steps pass their findings out through captured variables.
 */
#include "workspace/ui/EditorFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/ui/EditN.h"
#include "model/common/Varianta.h"
#include "model/csn0804/Usek04.h"
#include "standards/StandardsTables.h"
#include "standards/Tables0804.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/Varianta.h"
#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/Vypocet02.h"
#include "workspace/ui/editor/Vypocet04.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class EditorDialogyTest : public test::EditorFixture
{
protected:
    // The field's side button clicked; step acts on the dialog that it opens.
    template <typename Dialog>
    void ViaButton(TEditN* field, const std::function<void(Dialog&)>& step)
    {
        // The step is wrapped so that a dialog of the wrong class is reported by its class name.
        // The assertion leaves only the inner lambda, and the failure is still recorded for the
        // test.
        test::ModalSequence seq({[&](QDialog* d) {
            auto* dlg = qobject_cast<Dialog*>(d);
            ASSERT_TRUE(dlg) << d->metaObject()->className();
            step(*dlg);
        }});
        // A field without a side button returns no button, and the test then stops here before the
        // click.
        ASSERT_TRUE(field->SpeedButton());
        field->SpeedButton()->click();
        EXPECT_TRUE(seq.AllDone());
    }
    QString UsekSection() const { return usek->Section(); }
};

void Click(QGroupBox* group, int item)
{
    QAbstractButton* b = ButtonGroup(group)->button(item);
    ASSERT_TRUE(b);
    // A radio button or check box reacts only on its indicator and label, which may be narrower
    // than the widget. A point 6 pixels from the left edge hits the indicator, where the centre of
    // a wide button could miss.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

TEST_F(EditorDialogyTest, K4K7AndCOfTheFamily0804ComeBackIntoTheirFields)
{
    Open(u"dilna"_s);
    tRiziko04* r = static_cast<T_Vypocet04*>(editor)->Riziko();
    // Both tab levels are switched so that the fields are on the visible page, as they are when a
    // user clicks their side buttons.
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    editor->pcUseky->setCurrentWidget(editor->tsUsek);
    QString hint;

    ViaButton<T_KoeficientK4>(r->K4, [&](T_KoeficientK4& d) {
        Click(d.rgTypSteny, 1);
        Click(d.rgTypPodlahyAStropu, 2);
        // Kept only for the failure message of the tooltip check below.
        hint = d.GetHint();
        d.OKBtn->click();
    });
    EXPECT_DOUBLE_EQ(r->K4->GetFloat(), 1.17);
    // The hint may sit on the compound field or on the line edit inside it, so either place is
    // accepted.
    EXPECT_TRUE(r->K4->toolTip().contains(u"[děrované cihly]"_s) || r->K4->Edit()->toolTip().contains(u"[děrované cihly]"_s))
        << hint.toStdString();
    // The document keeps the chosen button numbers beside the resulting 1,17; the next opening of
    // the dialog restores its choice from them.
    EXPECT_EQ(window->Data().ReadInteger(UsekSection(), u"rgTypSteny"_s, -1), 1);
    EXPECT_EQ(window->Data().ReadInteger(UsekSection(), u"rgTypPodlahyAStropu"_s, -1), 2);
    // The dialog opens again on the stored choice; Storno leaves the field alone.
    ViaButton<T_KoeficientK4>(r->K4, [](T_KoeficientK4& d) {
        EXPECT_TRUE(ButtonGroup(d.rgTypSteny)->button(1)->isChecked());
        // A different choice is made before cancelling, otherwise an unwanted write of the same
        // value 1 would go unnoticed.
        Click(d.rgTypSteny, 3);
        d.CancelBtn->click();
    });
    EXPECT_DOUBLE_EQ(r->K4->GetFloat(), 1.17);
    EXPECT_EQ(window->Data().ReadInteger(UsekSection(), u"rgTypSteny"_s, -1), 1);

    ViaButton<T_KoeficientK7>(r->K7, [](T_KoeficientK7& d) {
        Click(d.rgSkody, 3);
        Click(d.PouzitZK7, 0);
        d.OKBtn->click();
    });
    EXPECT_DOUBLE_EQ(r->K7->GetFloat(), 2.5);

    ViaButton<T_KoeficientC04>(r->C, [](T_KoeficientC04& d) {
        // click() toggles, and the boxes start in whatever state the document gave them, so each
        // is clicked only when its state differs from the wanted one: dC1x on, dC2x off.
        if (!d.dC1x->isChecked())
            d.dC1x->click();
        if (d.dC2x->isChecked())
            d.dC2x->click();
        Click(d.c2t, 1);
        d.OKBtn->click();
    });
    tDataFile& doc = window->Data();
    EXPECT_TRUE(doc.ReadBool(UsekSection(), u"dC1x"_s, false));
    EXPECT_EQ(doc.ReadInteger(UsekSection(), u"c2t"_s, -1), 1);
    // The expected value is calculated from the inputs: dC1x and c2t as chosen above, the rest as
    // the document holds them. The test thus holds for whatever the example contains, and it also
    // shows that the dialog and VypoctiC() agree.
    rVstupC in;
    in.dC1x = true;
    in.dC3x = doc.ReadBool(UsekSection(), u"dC3x"_s, false);
    in.DC2xx = doc.ReadInteger(UsekSection(), u"DC2xx"_s, 0);
    in.c2t = 1;
    in.SkupinaPV = doc.ReadInteger(UsekSection(), u"SkupinaPV"_s, 0);
    in.NadPodlU = doc.ReadInteger(UsekSection(), u"NadPodlU"_s, 0);
    EXPECT_DOUBLE_EQ(r->C->GetFloat(), tUsek04::VypoctiC(in).c);
    EXPECT_TRUE(r->CzTab->isChecked());
    EXPECT_TRUE(window->Modified());
}

TEST_F(EditorDialogyTest, WaterContentGivesTheRoomsKp1)
{
    Open(u"dilna"_s);
    tMistnost04Vstupy* m = static_cast<T_Vypocet04*>(editor)->MistnostVstupy();
    const tTabulkaKP1& table = *StandardsTables::instance().TabKP1;
    // The edit takes 0 to 100 inclusive.
    const struct
    {
        const char16_t* typed;
        double water, kp1;
    } cases[] = {{u"20", 20, 0.65}, {u"0", 0, table.KP1(0)}};
    // The second round starts from the 20 left by the first, so typing 0 is a real change. Its
    // expected value comes from the table, while 0,65 is a fixed figure that would reveal a
    // changed table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.water);
        ViaButton<T_KoeficientKp1>(m->KP1M, [&c](T_KoeficientKp1& d) {
            d.ProcentoVodyProKp1->Edit()->setFocus();
            // Selecting the old content lets the typed digits replace it; otherwise 0 could be
            // added to the 20 already there.
            d.ProcentoVodyProKp1->Edit()->selectAll();
            QTest::keyClicks(d.ProcentoVodyProKp1->Edit(), QString::fromUtf16(c.typed));
            // Tab moves the focus away, which ends the editing as a user would; the range and the
            // error text are checked after that.
            QTest::keyClick(d.ProcentoVodyProKp1->Edit(), Qt::Key_Tab);
            EXPECT_DOUBLE_EQ(d.ProcentoVodyProKp1->GetFloat(), c.water) << "the typed content stays";
            EXPECT_TRUE(d.ProcentoVodyProKp1->ErrorText().isEmpty()) << d.ProcentoVodyProKp1->ErrorText().toStdString();
            EXPECT_TRUE(d.ProcentoVodyProKp1->CheckRange());
            EXPECT_TRUE(d.OKBtn->isEnabled());
            d.OKBtn->click();
        });
        EXPECT_DOUBLE_EQ(m->KP1M->GetFloat(), c.kp1);
        EXPECT_FALSE(m->Kp1Default->isChecked());
        // A missing key would read as -1, so a stored 0 can be told from nothing stored at all.
        EXPECT_DOUBLE_EQ(window->Data().ReadFloat(room->Section(), u"ProcentoVodyProKp1"_s, -1), c.water);
        EXPECT_DOUBLE_EQ(window->Data().ReadFloat(room->Section(), u"Kp1M"_s, 0), c.kp1);
    }
}

TEST_F(EditorDialogyTest, CoefficientCOfTheFamily0802StoresTheChoice)
{
    Open(u"kancelare"_s, 2);
    auto* e = dynamic_cast<T_Vypocet02*>(editor);
    ASSERT_TRUE(e);
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    editor->pcUseky->setCurrentWidget(editor->tsUsek);
    ViaButton<T_KoeficientC02>(e->Cu, [](T_KoeficientC02& d) {
        Click(d.Cx, 2);
        Click(d.c2t, 1);
        d.OKBtn->click();
    });
    // The default -9 is no possible button number, so a key that was never written cannot pass for
    // a choice.
    EXPECT_EQ(window->Data().ReadInteger(UsekSection(), u"Cx"_s, -9), 2);
    EXPECT_EQ(window->Data().ReadInteger(UsekSection(), u"c2t"_s, -9), 1);
    EXPECT_TRUE(e->CzTab->isChecked());
    // The buttons count from 0, so button 2 of the group is the one shown as C3.
    EXPECT_EQ(e->CzTab->toolTip(), u"C3 - sprinklerové SHZ"_s);
}

TEST_F(EditorDialogyTest, NewVariantsOfRoutesDistancesAndVentingGetTheirKindAndFirstItems)
{
    Open(u"dilna"_s);
    auto* u = dynamic_cast<tUsek*>(usek);
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    // clang-format off
    const struct {
        // A row gives the number of a variant list, its page and button, the kind to choose and
        // the key that stores it. The lists below it have the following numbers: variants in 3
        // have their items in 4 and the items of those in 5. Depth tells how many of these levels
        // must be filled.
        int list; QWidget* page; const char16_t* button; tSeznamVar* variants; int kind; const char16_t* key;
        int offered; int depth;
    } cases[] = {
        {3, editor->tsCesty,     u"sbNewVariantaC",  &u->VCesty(),   3, u"TypCesty",   6, 2},
        {6, editor->tsOdstupy,   u"sbNewVariantaO",  &u->VOdstupu(), 2, u"OdstupPro",  7, 1},
        {8, editor->tsOdvetrani, u"sbNewVarVetrani", &u->VVetrani(), 1, u"TypVetrani", 2, 2},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        editor->pcUseky->setCurrentWidget(c.page);
        const int before = c.variants->Count();
        QString proposed;
        test::ModalSequence seq({[&](QDialog* d) {
            auto* dlg = qobject_cast<T_VariantaOdstupu*>(d);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->edTyp->count(), c.offered);
            dlg->edTyp->setCurrentIndex(c.kind);
            // Selecting by code does not emit activated(), so it is sent by hand; the proposed
            // name is read only afterwards, when the handlers of the choice have run.
            emit dlg->edTyp->activated(c.kind);
            proposed = dlg->edNazev->currentText();
            dlg->OKBtn->click();
        }});
        auto* button = c.page->findChild<QToolButton*>(QString::fromUtf16(c.button));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(seq.AllDone());
        ASSERT_EQ(c.variants->Count(), before + 1);
        // The new variant must also have become the current one, as its name and kind are read
        // through AktPol().
        tPol* v = c.variants->AktPol();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->Name, proposed);
        EXPECT_EQ(v->ReadInteger(QString::fromUtf16(c.key)), c.kind);
        EXPECT_TRUE(editor->ListBoxOf(c.list)->currentItem()->text().startsWith(proposed));
        // The new variant got its first item, and that one its own first item.
        tSeznam* items = editor->SeznamNebo(c.list + 1);
        ASSERT_TRUE(items);
        EXPECT_EQ(items->Count(), 1);
        // With depth 1, as for the distances, the items have no list of their own to check.
        if (c.depth == 2) {
            tSeznam* sub = editor->SeznamNebo(c.list + 2);
            ASSERT_TRUE(sub);
            EXPECT_EQ(sub->Count(), 1);
        }
    }
    // For venting the kind is also kept as text, which must be entry 1 of the list of kinds,
    // matching the number 1 chosen above.
    EXPECT_EQ(u->VVetrani().AktPol()->ReadStr(u"Typ"_s), DruhyVetrani()[1]);
    // The kind chosen for the routes is also written to the object's section, apart from the
    // variant's own key.
    EXPECT_EQ(window->Data().ReadInteger(QString::fromUtf16(cObjektSection), u"TypCesty"_s, -1), 3);
    EXPECT_TRUE(window->Modified());
}

} // namespace
} // namespace kx

namespace kx {
namespace {

class PasteNamingTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        // A member would be destroyed only after TearDown() has finished, so the window is
        // released by hand while the settings of the base fixture still stand.
        window.reset();
        test::SettingsFixture::TearDown();
    }
    std::unique_ptr<T_MainVyp> window;
};

// Names come in the order of the compartment's rooms, so two results can be compared entry by
// entry.
QStringList RoomNames(const tUsek& u)
{
    QStringList names;
    for (const tPolItem& item : u.MojeMistnosti())
        names << item.object->Name;
    return names;
}

TEST_F(PasteNamingTest, APasteIntoADocumentThatHasTheNamesCarriesTheFirstEditOn)
{
    test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, u"kancelare"_s));
    window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
    window->resize(1000, 700);
    window->show();
    const QList<tPolItem>& items = window->Useky()->Items();
    // Stops at the first compartment with three rooms or more. Three are needed: one room is
    // renamed by hand, one is confirmed with the proposal, and at least one is left to be named
    // without a dialog.
    int row = -1;
    for (int i = 0; i < items.size() && row < 0; ++i)
        if (auto* u = dynamic_cast<tUsek*>(items[i].object); u && u->PocMistnosti() >= 3)
            row = i;
    ASSERT_GE(row, 0) << "a compartment with three rooms";
    window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(row);
    auto* original = dynamic_cast<tUsek*>(window->Useky()->AktPol());
    const QString usekName = original->Name;
    const QStringList rooms = RoomNames(*original);
    const int count = window->Useky()->Count();

    QStringList proposals;
    // Wraps a step so that the proposed name is noted before the step changes it. act is copied
    // into the returned lambda, because the argument is gone by the time the dialog opens.
    auto name = [&](const std::function<void(T_NovaPolozka&)>& act) {
        return [&proposals, act](QDialog* d) {
            auto* dlg = qobject_cast<T_NovaPolozka*>(d);
            ASSERT_TRUE(dlg) << d->metaObject()->className();
            proposals << dlg->Polozka->text();
            act(*dlg);
        };
    };
    test::ModalSequence seq({
        name([](T_NovaPolozka& d) {
            EXPECT_TRUE(d.Automat->isVisible());
            // The whole name is replaced here, and the next proposal must still be the room's
            // plain name: the compartment's new name is not carried over to its rooms.
            d.Polozka->setText(u"Kopie úseku"_s);
            d.OKBtn->click();
        }),
        name([](T_NovaPolozka& d) {
            // Moves the cursor to the end and drops the selection, so that " K" is appended to the
            // proposed name and does not overwrite it.
            d.Polozka->end(false);
            QTest::keyClicks(d.Polozka, u" K"_s);
            d.OKBtn->click();
        }),
        name([](T_NovaPolozka& d) {
            // Accepts the proposal unchanged and lets the remaining rooms go without asking, so
            // this must be the last dialog however many rooms follow.
            d.Automat->click();
            d.OKBtn->click();
        }),
    });
    window->DuplikUsek(true);
    EXPECT_TRUE(seq.AllDone());
    ASSERT_EQ(proposals.size(), 3) << "no dialog after the rest was let go without asking";
    EXPECT_EQ(proposals[0], usekName) << "the copy proposes the name the document already has";
    EXPECT_EQ(proposals[1], rooms[0]);
    // With rooms named A, B and C, the edit of A to "A K" makes the next dialog propose "B K", and
    // C becomes "C K" unasked.
    EXPECT_EQ(proposals[2], rooms[1] + u" K"_s) << "the first edit is proposed for the next name";

    ASSERT_EQ(window->Useky()->Count(), count + 1);
    auto* copy = dynamic_cast<tUsek*>(window->Useky()->AktPol());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name, u"Kopie úseku"_s);
    QStringList expected;
    for (const QString& r : rooms)
        expected << r + u" K"_s;
    EXPECT_EQ(RoomNames(*copy), expected);
    // Renaming must touch the copy only; the source compartment keeps its rooms and their names.
    EXPECT_EQ(RoomNames(*original), rooms);
    EXPECT_FALSE(window->CopyFlag().Active);
    EXPECT_TRUE(window->CopyFlag().Navic.isEmpty()) << "the next paste starts afresh";
}

} // namespace
} // namespace kx
