/*
 * Drives the compartment editor's modal dialogs with real clicks and checks what they leave in the
 * panel, in the document and in the saved file. A ModalSequence has to exist before the click or
 * trigger that opens a dialog, because that call returns only when the dialog has closed. Its
 * steps take the dialogs in order meanwhile, and AllDone() then tells whether they were used up.
 * Open() comes first in the tests, since window, editor, room and usek are used right after it.
 * Saved() stores the document and reads it back, so those checks also cover the file format.
 */
#include "workspace/ui/EditorFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "model/common/Osoba.h"
#include "model/ui/ObsahDialog.h"
#include "model/ui/OsobaDialog.h"
#include "model/ui/OtvorDialog.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/dialogs/DatabazeOtvoru.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/dialogs/ZadaniSeznamu.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/UsekPage.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ModalSequence;

// A step that failed half-way still closes its dialog, so the test goes on.
auto Closing(QDialog* d)
{
    // A failed ASSERT_* only returns from the step's lambda, so the guard has to live in that
    // lambda to run on the early exit as well as on the normal one.
    return qScopeGuard([d] {
        // After a successful OK the dialog is already hidden, and rejecting it then would be
        // wrong; only a dialog still on screen is dismissed.
        if (d->isVisible())
            d->reject();
    });
}

// The main window's side: the user's database folder.
class Host : public ICalcWindowHost
{
public:
    QString folder;
    QString DatabaseFolder() const override { return folder; }
};

class EditorDialogsTest : public test::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // The path is handed over with its trailing slash, and the opening test builds its
        // database file name from this same string.
        host.folder = dir.path() + u"/"_s;
        // The window code gets a plain pointer to a member of this fixture, so it must be
        // withdrawn again before the fixture is destroyed.
        SetCalcWindowHost(&host);
    }
    void TearDown() override
    {
        // The base goes down first, while the host is still registered, so code running during
        // that teardown can still ask it for the folder.
        EditorFixture::TearDown();
        SetCalcWindowHost(nullptr);
    }
    // The document as saved on disk.
    std::unique_ptr<tDataFile> Saved()
    {
        // Saving and reading the file again shows what really reached the disk; the window's own
        // data could hold a value that was never written.
        window->Save(false);
        return tDataFile::CreateFromFile(file);
    }
    tMistnostPanel* Panel() const { return editor->MistnostPanel(); }

    Host host;
};

TEST_F(EditorDialogsTest, ContentsAndPersonsOfARoomAreEnteredThroughTheirLists)
{
    Open(u"dilna"_s);
    tDataFile& data = window->Data();
    // Any stored records would change the order of the dialogs and the sums below, so these keys
    // go first and LoadRoom() then brings the panel in line with the document.
    for (const QString& key : {u"PnAn"_s, u"Osoby"_s, u"TabulkaPnAn"_s})
        data.DeleteValue(room->Section(), key, true);
    // A round area keeps the expected result exact: 100 × 1 × 0,9 × 1 / 20 = 4,5.
    data.WriteFloat(room->Section(), u"PlochaM"_s, 20);
    LoadRoom();

    // "Obsahem místnosti...": no contents yet, so the record dialog comes at once.
    ModalSequence obsah({[](QDialog* d) {
                             const auto close = Closing(d);
                             auto* o = qobject_cast<T_Obsah*>(d);
                             ASSERT_NE(o, nullptr);
                             o->Nazev->SetText(u"regály"_s);
                             o->Hmotnost->SetText(u"100"_s);
                             o->K->SetText(u"1"_s);
                             ASSERT_TRUE(o->btOK->isEnabled());
                             QTest::mouseClick(o->btOK, Qt::LeftButton);
                         },
                         [](QDialog* d) {
                             const auto close = Closing(d);
                             auto* z = qobject_cast<T_ZadaniObsahu*>(d);
                             ASSERT_NE(z, nullptr);
                             // The record accepted in the first dialog must already be listed when
                             // the second one appears, so the count is 1 here and not 0.
                             EXPECT_EQ(z->lbSeznam->count(), 1);
                             QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                         }});
    Panel()->miObsahem->trigger();
    ASSERT_TRUE(obsah.AllDone());
    // 100 kg × K 1 × kp1 0,9 × kp2 1 over 20 m².
    EXPECT_DOUBLE_EQ(Panel()->PNM->GetFloat(), 4.5);

    // The persons' side button: a constant-coefficient record of 4 persons gives 6.
    ModalSequence osoby({[](QDialog* d) {
                             const auto close = Closing(d);
                             auto* o = qobject_cast<T_Osoba*>(d);
                             ASSERT_NE(o, nullptr);
                             o->Nazev->SetText(u"dílna"_s);
                             o->Typ->setCurrentIndex(osKonstanta);
                             // In Qt setCurrentIndex() does not emit activated(), which is sent
                             // only for a user's choice, so the test sends it itself to run the
                             // handlers a real pick would run.
                             emit o->Typ->activated(osKonstanta);
                             o->PocetOsob->SetText(u"4"_s);
                             ASSERT_TRUE(o->btOK->isEnabled());
                             QTest::mouseClick(o->btOK, Qt::LeftButton);
                         },
                         [](QDialog* d) {
                             const auto close = Closing(d);
                             auto* z = qobject_cast<T_ZadaniOsob*>(d);
                             ASSERT_NE(z, nullptr);
                             QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                         }});
    ASSERT_TRUE(Panel()->PocetOsob->SpeedButton());
    Panel()->PocetOsob->SpeedButton()->click();
    ASSERT_TRUE(osoby.AllDone());
    EXPECT_EQ(Panel()->PocetOsob->GetInteger(), 6);
    EXPECT_TRUE(window->Modified());

    window->EditOff();
    // The checks below read the room's keys from the file and not from the panel, so Work() has to
    // come before Saved().
    Panel()->Work(data, room->Section(), true);
    window->EditOn();
    const auto saved = Saved();
    const QStringList pnan = FromCommaText(saved->ReadCommaString(room->Section(), u"PnAn"_s, QString()));
    ASSERT_EQ(pnan.size(), 1);
    // The backslash ends the name field of a record, so including it makes the check match the
    // whole name; "regály 2" would fail.
    EXPECT_TRUE(pnan.first().startsWith(u"regály\\"_s)) << pnan.first().toStdString();
    const QStringList persons = FromCommaText(saved->ReadCommaString(room->Section(), u"Osoby"_s, QString()));
    ASSERT_EQ(persons.size(), 1);
    // Parsing the stored record gives the calculated 6 and not the 4 that was typed, and the
    // room's own PocetOsob below must agree with it.
    EXPECT_EQ(tOsoba(persons.first()).vPocetOsob, 6);
    EXPECT_EQ(saved->ReadInteger(room->Section(), u"PocetOsob"_s, 0), 6);
}

TEST_F(EditorDialogsTest, OpeningsComeFromTheUsersDatabaseInTheListAndInTheOpeningDialog)
{
    Open(u"dilna"_s);
    QFile db(DatabazeOtvoruFileName(host.folder));
    ASSERT_TRUE(db.open(QIODevice::WriteOnly));
    // One opening per line, with fields parted by backslashes and decimal commas. The figures make
    // the totals easy to tell apart: 1,5 × 2 = 3 for the first line and 9 × 1 = 9 for the second.
    db.write("Okno DB\\1,5000\\1,50\\2\\1,00\\0\r\nVrata DB\\9,0000\\3,00\\1\\3,00\\0\r\n");
    db.close();
    window->Data().DeleteValue(room->Section(), u"Otvory"_s, true);
    LoadRoom();
    ASSERT_EQ(Panel()->lbOtvory->count(), 0);

    // Builds a step that picks one row of the database dialog by double-click alone. No button is
    // pressed, so a double-click that did not accept the dialog would end in the guard's reject
    // and no opening would be added.
    auto pick = [](int row) {
        return [row](QDialog* d) {
            const auto close = Closing(d);
            auto* db = qobject_cast<T_DatabazeOtvoru*>(d);
            ASSERT_NE(db, nullptr);
            // item(row) is null beyond the end of the list, so the count is checked before the
            // row's rectangle is asked for.
            ASSERT_GT(db->lbOtvory->count(), row);
            const QRect r = db->lbOtvory->visualItemRect(db->lbOtvory->item(row));
            // Item views receive their mouse events on the viewport, and visualItemRect() is given
            // in viewport coordinates.
            QTest::mouseDClick(db->lbOtvory->viewport(), Qt::LeftButton, {}, r.center());
        };
    };
    // "Nový otvor z databáze otvorů..." of the list's menu.
    ModalSequence list({pick(0)});
    Panel()->aNovyOtvorDB->trigger();
    ASSERT_TRUE(list.AllDone());
    ASSERT_EQ(Panel()->lbOtvory->count(), 1);
    EXPECT_EQ(Panel()->lbOtvory->item(0)->text(), u"Okno DB"_s);
    EXPECT_DOUBLE_EQ(Panel()->So->GetFloat(), 3);

    // The opening dialog's own database button takes an entry over.
    QString taken;
    // The picker runs inside the opening dialog, so its own sequence drives it.
    bool picked = false;
    ModalSequence dialog({[&](QDialog* d) {
        const auto close = Closing(d);
        auto* o = qobject_cast<T_Otvor*>(d);
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->sbOtvory->isEnabled());
        {
            // The inner sequence must stay alive while click() runs the nested dialog; its result
            // is kept in picked and checked once both dialogs are closed.
            ModalSequence inner({pick(1)});
            o->sbOtvory->click();
            picked = inner.AllDone();
        }
        // Read before OK is clicked, while the dialog's fields are sure to exist; the outer
        // variable carries the name out of the step.
        taken = o->Nazev->Text();
        QTest::mouseClick(o->OKBtn, Qt::LeftButton);
    }});
    Panel()->aNovyOtvor->trigger();
    ASSERT_TRUE(dialog.AllDone());
    EXPECT_TRUE(picked);
    EXPECT_EQ(taken, u"Vrata DB"_s);
    ASSERT_EQ(Panel()->lbOtvory->count(), 2);
    // The first opening's 3 plus 9 × 1 from the second gives 12, so the new entry is added to the
    // total and does not replace it.
    EXPECT_DOUBLE_EQ(Panel()->So->GetFloat(), 12);

    Panel()->Work(window->Data(), room->Section(), true);
    const auto saved = Saved();
    // The stored entries equal the database lines character for character and keep the order in
    // which they were picked.
    EXPECT_EQ(FromCommaText(saved->ReadCommaString(room->Section(), u"Otvory"_s, QString())),
              (QStringList{u"Okno DB\\1,5000\\1,50\\2\\1,00\\0"_s, u"Vrata DB\\9,0000\\3,00\\1\\3,00\\0"_s}));
}

TEST_F(EditorDialogsTest, StoredGoodsOfAWarehouseGiveQAndTheArea)
{
    Open(u"sklad"_s);
    // The dialogs expected below are those for norm 45, so the example must open on such a
    // compartment.
    ASSERT_EQ(usek->Norma, 45);
    window->Data().DeleteValue(usek->Section(), u"ObsahProQ45"_s, true);
    auto* rodina04 = dynamic_cast<T_Vypocet04*>(editor);
    ASSERT_NE(rodina04, nullptr);
    tRiziko04* riziko = rodina04->Riziko();
    ASSERT_NE(riziko, nullptr);
    window->EditOff();
    // Zero stands for an empty area here, so the 10 checked at the end can only have come from the
    // dialog.
    riziko->PlochaPU45->SetFloat(0);
    window->EditOn();
    ModalSequence zbozi({[](QDialog* d) {
                             const auto close = Closing(d);
                             auto* o = qobject_cast<T_Obsah45*>(d);
                             ASSERT_NE(o, nullptr);
                             o->Nazev->SetText(u"papír"_s);
                             o->K->SetText(u"20"_s);
                             o->Plocha->SetText(u"10"_s);
                             o->M->SetText(u"0,5"_s);
                             ASSERT_TRUE(o->btOK->isEnabled());
                             QTest::mouseClick(o->btOK, Qt::LeftButton);
                         },
                         [](QDialog* d) {
                             const auto close = Closing(d);
                             auto* z = qobject_cast<T_ZadaniObsahu45*>(d);
                             ASSERT_NE(z, nullptr);
                             QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                         }});
    ASSERT_TRUE(riziko->Q45->SpeedButton());
    riziko->Q45->SpeedButton()->click();
    ASSERT_TRUE(zbozi.AllDone());
    // (200 / 10) × (5 / 10) / 60, shown with two decimals; the empty area takes the dialog's.
    EXPECT_NEAR(riziko->Q45->GetFloat(), 0.17, 0.005);
    EXPECT_DOUBLE_EQ(riziko->PlochaPU45->GetFloat(), 10);
    const auto saved = Saved();
    const QStringList goods = FromCommaText(saved->ReadCommaString(usek->Section(), u"ObsahProQ45"_s, QString()));
    ASSERT_EQ(goods.size(), 1);
    EXPECT_TRUE(goods.first().startsWith(u"papír\\"_s)) << goods.first().toStdString();
}

TEST_F(EditorDialogsTest, TheUsedConstructionCommandCopiesChosenRowsIntoTheCurrentCompartment)
{
    Open(u"kancelare"_s, 2);
    QString jiny;
    // Looks for another compartment of the same norm to own the source rows. There is no break, so
    // the last match wins; any match would do.
    for (const tPolItem& item : window->Useky()->Items())
        if (item.object && item.object != usek && item.object->Norma == usek->Norma)
            jiny = item.object->ReadGUID();
    ASSERT_FALSE(jiny.isEmpty());
    MemTable& t = window->Stavba().Tables().tbKonstrukce;
    t.setFiltered(false);
    for (const QString& nazev : {u"Stěna 1"_s, u"Stěna 2"_s}) {
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"FullNazev", nazev);
        t.setValue(u"TabID", u"02.1.a"_s);
        t.setValue(u"TabNorma", 2);
        // A construction row belongs to the compartment whose GUID it carries here, so both walls
        // start out in the other compartment.
        t.setValue(u"PU", jiny);
        t.post();
    }
    QString title;
    ModalSequence seq({[&](QDialog* d) {
        const auto close = Closing(d);
        auto* v = qobject_cast<T_VyberKonstrukce*>(d);
        ASSERT_NE(v, nullptr);
        title = v->windowTitle();
        EXPECT_FALSE(v->grUzavery->isVisibleTo(v));
        // Exactly the two rows appended above are offered, so view row 1 is the second of them,
        // "Stěna 2".
        ASSERT_EQ(v->tbMaterial.recordCount(), 2);
        auto* model = static_cast<tVyberModel*>(v->grMaterial->model());
        const QRect r = v->grMaterial->visualRect(model->IndexOfViewRow(1, v->tbMaterial.fieldIndex(u"FullNazev")));
        // A click with Ctrl toggles the row by itself, as when a user gathers several rows. The
        // count of copies below shows that the first wall was not taken along.
        QTest::mouseClick(v->grMaterial->viewport(), Qt::LeftButton, Qt::ControlModifier, r.center());
        QTest::mouseClick(v->btOK, Qt::LeftButton);
    }});
    CalcWindow* calc = window.get();
    EXPECT_TRUE(calc->NewUseMaterial(1));
    ASSERT_TRUE(seq.AllDone());
    EXPECT_EQ(title, Format(u"Výběr konstrukce pro použití v PU \"%s\"", {usek->Name}));
    // The copy belongs to the current compartment; the editor shows its constructions.
    int copies = 0;
    // Goes through the stored rows and counts those with the current compartment's GUID. The
    // source rows carry the other GUID, so only a real copy is counted.
    for (int r = 0; r < t.storedCount(); ++r)
        if (t.storedValue(r, t.fieldIndex(u"PU")).toString() == usek->ReadGUID()) {
            ++copies;
            EXPECT_EQ(t.storedValue(r, t.fieldIndex(u"FullNazev")).toString(), u"Stěna 2"_s);
        }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(editor->pcUseky->currentWidget(), editor->tsKonstrukce);
    EXPECT_TRUE(window->Modified());
}

TEST_F(EditorDialogsTest, ThePreChangeStateIsPickedAmongSeveralCompartments)
{
    Open(u"bytovy-dum"_s, 2);
    QList<tPol*> others;
    for (const tPolItem& item : window->Useky()->Items())
        if (item.object && item.object != usek)
            others << item.object;
    ASSERT_GE(others.size(), 2);
    // Two others and the current compartment get the same norm, and the dialog must then offer
    // exactly those two; the current one is not a candidate for its own earlier state.
    for (tPol* o : others.mid(0, 2))
        o->Norma = 342;
    usek->Norma = 342;
    // Setting Norma on the object changes only the model, so the editor is told of the new norm
    // separately before its page is used.
    editor->wNorma(342);
    tUsekPage* page = editor->UsekPage();
    QString shown, chosen;
    ModalSequence seq({[&](QDialog* d) {
        const auto close = Closing(d);
        auto* v = qobject_cast<T_VyberUsek*>(d);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Useky->count(), 2);
        shown = v->windowTitle();
        // The second entry is chosen on purpose: a dialog that merely returned its first or
        // default row would fail the checks below.
        chosen = v->Useky->item(1)->text();
        QTest::mouseClick(v->Useky->viewport(), Qt::LeftButton, {},
                          v->Useky->visualItemRect(v->Useky->item(1)).center());
        QTest::mouseClick(v->OKBtn, Qt::LeftButton);
    }});
    page->PredchoziStav->SpeedButton()->click();
    ASSERT_TRUE(seq.AllDone());
    EXPECT_EQ(shown, Format(u"Použít původní stav pro \"%s\"", {usek->VisibleName()}));
    EXPECT_EQ(page->PredchoziStav->Text(), chosen);
    const QString stored = window->Data().ReadString(usek->Section(), u"PredchoziStav.GUID"_s, QString());
    // The stored value is the shown text, a tab and the GUID. section() from index 1 returns what
    // follows the first tab, which must identify the second of the two compartments.
    EXPECT_TRUE(stored.startsWith(chosen + u'\t')) << stored.toStdString();
    EXPECT_EQ(stored.section(u'\t', 1), others.at(1)->ReadGUID());
}

} // namespace
} // namespace kx
