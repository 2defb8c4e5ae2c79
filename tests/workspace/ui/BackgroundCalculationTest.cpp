// The calculation window with its real background calculation: the window's writers stop it,
// its results reach the results list, and whatever happens in between, the last result equals a
// headless calculation of the saved document (under ASan a writer racing the worker reports).
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/text/TextFunctions.h"
#include "core/settings/IniMain.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/ResultPanel.h"
#include "workspace/ui/SeznamyOkna.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <random>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class BackgroundCalculationTest : public test::LiveWindowFixture
{
protected:
    void Open(const QString& file)
    {
        test::OpenDocumentWindow(window, file);
        calc = dynamic_cast<tRunVypocet*>(&window->Calculation());
        ASSERT_TRUE(calc) << "the window calculates in the background";
        lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
        ASSERT_TRUE(lbUseky);
    }
    // Each compartment's result text of a headless calculation of the file, by GUID.
    static QMap<QString, QString> Headless(const QString& file)
    {
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        QMap<QString, QString> r;
        for (const tPolItem& item : doc->Useky().Items())
            r[item.object->ReadGUID()] = item.object->GetResult();
        return r;
    }
    QMap<QString, QString> InWindow()
    {
        auto cteni = window->CteniDokumentu();
        QMap<QString, QString> r;
        for (const tPolItem& item : window->Useky()->Items())
            r[item.object->ReadGUID()] = item.object->GetResult();
        return r;
    }
    QStringList ResultLines() const
    {
        QStringList lines;
        for (int i = 0; i < window->VysledkyPR()->count(); ++i)
            lines << window->VysledkyPR()->item(i)->text();
        return lines;
    }

    tRunVypocet* calc = nullptr;
    TJustListBox* lbUseky = nullptr;
};

// Seeded random edits through the window's writers while its worker runs, with stops, waits,
// saves, standard changes and selections between them.
TEST_F(BackgroundCalculationTest, RandomEditsThroughTheWindowEndInTheHeadlessResult)
{
    const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Open(file);
    ASSERT_GE(window->Useky()->Count(), 2);
    ASSERT_GE(window->Mistnosti()->Count(), 2);
    TInfoStavbaPage* info = window->Stavba().InfoPage();
    std::mt19937 rng(20261216);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int saves = 0;
    for (int i = 0; i < 300; ++i) {
        // Most steps come while a worker calculates.
        if (pick(3) != 0)
            window->RunVypocet();
        switch (pick(12)) {
        case 0:
        case 1: { // a room's fire load typed in: stored through the window, then the delay
            tPol* room = window->Mistnosti()->rPol(pick(window->Mistnosti()->Count()));
            {
                auto zapis = window->ZapisDokumentu();
                room->WriteFloat(u"PNM"_s, 10 + pick(90));
            }
            window->wZmena(true);
            break;
        }
        case 2: // the editor's compartment entry
            window->VypocetUseku();
            break;
        case 3:
            lbUseky->setCurrentRow(pick(lbUseky->count()));
            break;
        case 4: // the building's inputs and its category
            if (auto* e = info->findChild<TEditN*>(u"H"_s))
                e->SetFloat(1 + pick(40));
            info->Prepocitej();
            break;
        case 5:
            info->SelectBudova(0);
            break;
        case 6:
            window->StopVypocet();
            break;
        case 7:
            window->WaitVypocet();
            break;
        case 8:
            window->Save(false);
            ++saves;
            break;
        case 9:
            if (pick(8) == 0) // remakes the compartment and its rooms: rarely
                window->GetMenuItem(pick(2) ? 2 : 4)->trigger();
            else
                window->RunVypocet();
            break;
        case 10:
            window->TimerVypoctuTimer();
            break;
        default:
            Pump(pick(15));
            break;
        }
    }
    EXPECT_GT(saves, 0);
    EXPECT_GT(calc->Spusteno(), 10);
    window->WaitVypocet();
    window->RunVypocty();
    window->Save(false);
    const QMap<QString, QString> expected = Headless(file);
    ASSERT_EQ(expected.size(), window->Useky()->Count());
    EXPECT_EQ(InWindow(), expected);

    // The results list shows the last run of the selected compartment.
    window->RunVypocet();
    window->WaitVypocet();
    tPol* usek = window->Useky()->AktUsek();
    ASSERT_TRUE(usek);
    EXPECT_EQ(ResultLines(), VysledkyUseku(*usek).lines);
    EXPECT_EQ(ShowsOk(*window->VysledkyPR()), usek->OkVypocet());
}

// A burst of keystrokes restarts the delay without stopping or waiting: one run after the last.
TEST_F(BackgroundCalculationTest, ABurstOfChangesGivesOneRunAfterTheDelay)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    lbUseky->setCurrentRow(0);
    window->WaitVypocet();
    Pump(600); // the selection's own run, half a second later
    window->WaitVypocet();
    const int before = calc->Spusteno();
    for (int i = 0; i < 20; ++i) {
        window->wZmena(true);
        Pump(5);
    }
    EXPECT_EQ(calc->Spusteno(), before) << "typing starts nothing while the delay runs";
    QTRY_COMPARE_WITH_TIMEOUT(calc->Spusteno(), before + 1, 2000);
    window->WaitVypocet();
    Pump(100);
    EXPECT_EQ(calc->Spusteno(), before + 1);
    EXPECT_EQ(window->findChild<QLabel*>(u"pnNastaveniVysledku"_s)->text(), NeaktualniVypis());
}

// A result panel: the object stored and calculated; teal with its result, red with its error,
// empty and teal without an object.
TEST_F(BackgroundCalculationTest, AResultPanelShowsTheObjectsResultInItsColour)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    QLabel panel;
    tPol* usek = window->Useky()->rPol(0);
    window->ShowResult(&panel, usek);
    EXPECT_TRUE(ShowsOk(panel) == usek->OkVypocet());
    EXPECT_EQ(panel.text(), u"  "_s + usek->GetResult());
    EXPECT_TRUE(panel.font().bold());
    EXPECT_FALSE(panel.wordWrap());

    // The shown room with an an out of its range, as typed into its field: its error in red.
    tPol* room = window->Mistnosti()->AktMistnost();
    ASSERT_TRUE(room);
    T_Vypocet* editor = window->AktVypocet(room->Norma);
    ASSERT_TRUE(editor);
    auto* anm = editor->ControlAs<TEditN>(u"ANM"_s);
    ASSERT_TRUE(anm);
    anm->SetFloat(5);
    window->ShowResult(&panel, room);
    EXPECT_FALSE(room->OkVypocet()) << qPrintable(room->GetResult());
    EXPECT_FALSE(ShowsOk(panel));
    EXPECT_EQ(panel.text(), u"  "_s + room->GetResult());

    window->ShowResult(&panel, nullptr);
    EXPECT_TRUE(ShowsOk(panel));
    EXPECT_TRUE(panel.text().isEmpty());
}

} // namespace

namespace {

// Clicks the named button of the next message box.
test::ModalDriver Answer(TMsgDlgBtn button)
{
    return test::ModalDriver([button](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == ButtonName(button))
                b->click();
    });
}

int RoomIndexOf(T_MainVyp& w, tPol* room)
{
    return w.Mistnosti()->IndexOfGUID(room->ReadGUID());
}

// Rooms of one compartment dropped onto a compartment of the other family are made anew in that
// family under their GUIDs; both compartments are recalculated (the headless result of the saved
// document agrees), and the list draws each room with its compartment.
TEST_F(BackgroundCalculationTest, DroppedRoomsMoveToTheCompartmentAndChangeTheirFamily)
{
    const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Open(file);
    ASSERT_EQ(window->Useky()->Count(), 2);
    lbUseky->setCurrentRow(1);
    window->GetMenuItem(4)->trigger();
    auto* target = dynamic_cast<tUsek*>(window->Useky()->rPol(1));
    auto* source = dynamic_cast<tUsek*>(window->Useky()->rPol(0));
    ASSERT_TRUE(target && source);
    ASSERT_EQ(RodinaNormy(target->Norma), 4);
    const int before = static_cast<int>(source->MojeMistnosti().size());
    ASSERT_GE(before, 3);
    QList<tPol*> rooms;
    QStringList guids;
    for (int i = 0; i < 3; ++i) {
        rooms << source->MojeMistnosti()[i].object;
        guids << rooms.last()->ReadGUID();
    }
    // Dropped while a calculation runs.
    window->RunVypocet();
    window->DropMistnosti(rooms, 1);

    EXPECT_EQ(source->MojeMistnosti().size(), before - 3);
    for (const QString& guid : guids) {
        auto* room = dynamic_cast<tMistnost*>(window->rMistnost(guid));
        ASSERT_TRUE(room);
        EXPECT_EQ(room->Usek(), target);
        EXPECT_EQ(RodinaNormy(room->Norma), 4) << "made anew in the compartment's family";
    }
    EXPECT_TRUE(window->Modified());
    window->WaitVypocet();
    window->Save(false);
    const QMap<QString, QString> expected = Headless(file);
    EXPECT_EQ(InWindow(), expected);

    auto* lbMistnosti = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
    const int row = RoomIndexOf(*window, window->rMistnost(guids[0]));
    const QModelIndex index = lbMistnosti->model()->index(row, 0);
    EXPECT_EQ(tMistnostiDelegate::Text(index), u"%1  (%2)"_s.arg(lbMistnosti->item(row)->text(), target->Name));
}

// Deleting: without rooms the rooms stay (drawn in italic, in no compartment); with rooms they go
// too; the last compartment gone hides the editor area and empties the results list.
TEST_F(BackgroundCalculationTest, DeletingCompartmentsWithAndWithoutTheirRooms)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    window->show();
    auto* lbMistnosti = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
    const int rooms = window->Mistnosti()->Count();
    lbUseky->setCurrentRow(0);
    auto* first = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    const int own = static_cast<int>(first->MojeMistnosti().size());
    ASSERT_GT(own, 0);
    const QString freed = first->MojeMistnosti()[0].object->ReadGUID();
    window->RunVypocet();
    {
        auto yes = Answer(mbYes);
        window->DeleteUsek();
        EXPECT_TRUE(yes.Seen());
    }
    EXPECT_EQ(window->Useky()->Count(), 1);
    EXPECT_EQ(window->Mistnosti()->Count(), rooms);
    auto* room = dynamic_cast<tMistnost*>(window->rMistnost(freed));
    EXPECT_EQ(room->Usek(), nullptr);
    EXPECT_FALSE(lbMistnosti->item(RoomIndexOf(*window, room))->data(rlUsek).isValid()) << "drawn in italic";

    lbUseky->setCurrentRow(0);
    auto* second = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    const int second_own = static_cast<int>(second->MojeMistnosti().size());
    {
        auto no = Answer(mbNo);
        window->DeleteUsekVcetneMistnosti();
    }
    EXPECT_EQ(window->Useky()->Count(), 1) << "No keeps it";
    window->RunVypocet();
    {
        auto yes = Answer(mbYes);
        window->DeleteUsekVcetneMistnosti();
        EXPECT_TRUE(yes.Seen());
    }
    EXPECT_EQ(window->Useky()->Count(), 0);
    EXPECT_EQ(window->Mistnosti()->Count(), rooms - second_own);
    EXPECT_FALSE(window->findChild<QWidget*>(u"pnEditory"_s)->isVisible());
    EXPECT_EQ(window->VysledkyPR()->count(), 0);
    window->WaitVypocet();
}

// A compartment whose calculation failed is drawn bold in maroon, the second method marks it
// with "! "; a long room name is shortened in its title, its hint holds the whole name.
TEST_F(BackgroundCalculationTest, ListItemsShowTheObjectsState)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    lbUseky->setCurrentRow(0);
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    auto* room = dynamic_cast<tMistnost*>(usek->MojeMistnosti()[0].object);
    {
        auto zapis = window->ZapisDokumentu();
        room->WriteFloat(u"ANM"_s, 5);
    }
    window->RunVypocet();
    window->WaitVypocet();
    EXPECT_FALSE(usek->OkVypocet());
    const QModelIndex index = lbUseky->model()->index(0, 0);
    EXPECT_TRUE(index.data(rlChyba).toBool());
    EXPECT_EQ(ResultLines(), VysledkyUseku(*usek).lines);
    EXPECT_FALSE(ShowsOk(*window->VysledkyPR()));
    for (const QString& line : ResultLines())
        EXPECT_LE(line.size(), 30);

    window->ToggleMetoda2();
    EXPECT_TRUE(index.data(rlMetoda).toBool());
    EXPECT_EQ(tUsekyDelegate::Text(index), u" ! "_s + lbUseky->item(0)->text());
    window->ToggleMetoda2();
    EXPECT_EQ(tUsekyDelegate::Text(index), u" "_s + lbUseky->item(0)->text());

    const QString name = u"Místnost s velmi dlouhým jménem, které se do úzkého panelu nevejde"_s;
    {
        auto zapis = window->ZapisDokumentu();
        room->Rename(name);
    }
    auto* title = window->findChild<QLabel*>(u"pnNMistnosti"_s);
    title->parentWidget()->setFixedWidth(240);
    ASSERT_TRUE(window->GoToMistnost(room));
    EXPECT_LT(title->text().size(), name.size() + 1);
    EXPECT_EQ(title->toolTip(), ZalomitHint(name));
    EXPECT_TRUE(window->findChild<QLabel*>(u"lbNorma"_s)->text().startsWith(usek->Name.left(3)));
    EXPECT_EQ(room->ReadStr(u"NazevUseku"_s), usek->Name);
}

} // namespace
