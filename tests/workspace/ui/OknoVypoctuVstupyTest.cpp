// What the calculation window shows of the user's settings and inputs: the editors' tabs, a page
// change that leaves the marks alone, the bulk rename from the compartment's area, the candidate
// rooms, the smoke sections, the results pane and the matter's kp2.
#include "workspace/ui/EditorFixture.h"
#include "workspace/ui/OdstupyFixture.h"
#include "workspace/ui/PageFixture.h"

#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/csn0804/Mistnost04.h"
#include "model/document/Dokument.h"
#include "support/ui/ModalDriver.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/calc/ZmenyVypoctu.h"
#include "workspace/ui/RenamePU.h"
#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/VetraniPage.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class OknoVypoctuVstupyTest : public test::PageFixture
{
protected:
    QLabel* Caption() const { return window->findChild<QLabel*>(u"pnNastaveniVysledku"_s); }
};

// The tab position of the setting "PageTab" (0 top, 1 bottom, 2 left, 3 right; bottom without
// one) on the pages of both family editors, those made later and those of a window opened later.
TEST_F(OknoVypoctuVstupyTest, TheEditorsTabsStandWhereTheSettingPutsThem)
{
    Open(u"kancelare"_s, 2);
    QTabWidget* pc = editor->pcUseky;
    EXPECT_EQ(pc->tabPosition(), QTabWidget::South) << "the setting's default";

    _Ini().WriteInteger(u"Program"_s, u"PageTab"_s, 2);
    // What the main window does once its settings dialog closed.
    window->UpdateConfig();
    QApplication::processEvents();
    EXPECT_EQ(pc->tabPosition(), QTabWidget::West);
    const int pageLeft = pc->currentWidget()->mapTo(pc, QPoint(0, 0)).x();
    EXPECT_LE(pc->tabBar()->geometry().right(), pageLeft) << "the tabs stand left of the page";
    T_Vypocet* other = window->AktVypocet(4);
    ASSERT_TRUE(other && other != editor);
    EXPECT_EQ(other->pcUseky->tabPosition(), QTabWidget::West) << "an editor made later";

    _Ini().WriteInteger(u"Program"_s, u"PageTab"_s, 0);
    window->UpdateConfig();
    for (T_Vypocet* e : {editor, other})
        EXPECT_EQ(e->pcUseky->tabPosition(), QTabWidget::North) << e->objectName().toStdString();

    Reopen(2);
    EXPECT_EQ(editor->pcUseky->tabPosition(), QTabWidget::North) << "a window opened afterwards";
}

// Going through the editor's pages neither marks the document changed nor takes a mark or the
// out-of-date results away.
TEST_F(OknoVypoctuVstupyTest, APageChangeKeepsTheChangeMarkAndThePendingCalculation)
{
    Open(u"kancelare"_s, 2);
    const QList<QWidget*> pages{editor->tsKonstrukce, editor->tsCesty, editor->tsOdstupy, editor->tsHasicaky,
                                editor->tsUsek};
    window->Zmeny().zmVypoctu = false;
    ASSERT_FALSE(window->Modified());
    for (QWidget* p : pages) {
        Page(p);
        EXPECT_FALSE(window->Modified()) << p->objectName().toStdString();
        EXPECT_FALSE(window->Zmeny().zmVypoctu) << p->objectName().toStdString();
    }

    auto* zAu = editor->ControlAs<QCheckBox>(u"zAu"_s);
    ASSERT_TRUE(zAu);
    if (!zAu->isChecked())
        Click(zAu);
    Type(editor->ControlAs<TEditN>(u"Au"_s), u"1,2"_s);
    ASSERT_TRUE(window->Modified());
    ASSERT_TRUE(window->Zmeny().zmVypoctu);
    for (QWidget* p : pages) {
        Page(p);
        EXPECT_TRUE(window->Modified()) << p->objectName().toStdString();
        EXPECT_TRUE(window->isWindowModified());
        EXPECT_TRUE(window->Zmeny().zmVypoctu) << p->objectName().toStdString();
    }
    EXPECT_EQ(Caption()->text(), NeaktualniVypis());
}

// A click on the compartment's area itself, between what it holds, runs "Hromadně přejmenovat
// PU..."; a click on its title does not.
TEST_F(OknoVypoctuVstupyTest, AClickOnTheCompartmentsAreaRenamesInBulk)
{
    Open(u"kancelare"_s, 2);
    auto* pnUsek = window->findChild<QWidget*>(u"pnUsek"_s);
    ASSERT_TRUE(pnUsek && pnUsek->isVisible());
    QPoint bare(-1, -1);
    for (int y = 0; y < pnUsek->height() && bare.x() < 0; ++y)
        if (!pnUsek->childAt(pnUsek->width() / 2, y))
            bare = QPoint(pnUsek->width() / 2, y);
    ASSERT_GE(bare.x(), 0) << "the area shows between its parts";

    int dialogs = 0;
    auto watch = [&dialogs](QDialog* d) {
        ++dialogs;
        d->reject();
    };
    {
        test::ModalDriver none(watch);
        auto* title = window->findChild<QLabel*>(u"lbUsek"_s);
        QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
        QTest::qWait(50);
    }
    EXPECT_EQ(dialogs, 0) << "the title is not the area";

    const QString before = window->Useky()->GetUsek(0)->Name;
    QString shown;
    test::ModalDriver rename([&](QDialog* d) {
        ++dialogs;
        auto* dlg = qobject_cast<T_RenamePU*>(d);
        ASSERT_TRUE(dlg);
        auto* format = dlg->findChild<QLineEdit*>(u"edPrefix"_s);
        format->clear();
        QTest::keyClicks(format, u"{pu} *"_s);
        auto* list = dlg->findChild<QListWidget*>(u"chklst"_s);
        list->item(0)->setCheckState(Qt::Checked);
        QTest::mouseClick(dlg->findChild<QPushButton*>(u"bt1"_s), Qt::LeftButton);
        shown = list->item(0)->text();
        test::Reply yes(u"Yes"_s);
        QTest::mouseClick(dlg->findChild<QPushButton*>(u"OKBtn"_s), Qt::LeftButton);
    });
    QTest::mouseClick(pnUsek, Qt::LeftButton, {}, bare);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }, 3000));
    ASSERT_NE(shown, before);
    EXPECT_EQ(window->Useky()->GetUsek(0)->Name, shown);
    EXPECT_TRUE(window->Modified());
}

// The "Kopie" of a smoke section: a DIN smoke compartment takes a second section, one under
// NFS 61 - 930 keeps its one section, its menu item disabled.
TEST_F(OknoVypoctuVstupyTest, ASmokeSectionIsNotCopiedUnderNfs)
{
    Open(u"kancelare"_s, 2);
    tVetraniPage* page = editor->VetraniPage();
    ASSERT_TRUE(page);
    QMenu* menu = editor->MenuOf(10);
    ASSERT_TRUE(menu);
    QAction* copy = menu->findChild<QAction*>(u"acCopy"_s);
    ASSERT_TRUE(copy);
    const struct
    {
        int metoda;
        bool copies;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metoda);
        editor->NewItem(8);
        ASSERT_TRUE(editor->Seznam(8).AktPol());
        page->NastavMetodu(c.metoda);
        editor->NewItem(9);
        QApplication::processEvents();
        TJustListBox* sections = editor->ListBoxOf(10);
        ASSERT_EQ(sections->count(), 1);
        emit menu->aboutToShow();
        EXPECT_EQ(copy->isEnabled(), c.copies);
        editor->DuplikujPol(10);
        QApplication::processEvents();
        EXPECT_EQ(editor->Seznam(10).Count(), c.copies ? 2 : 1);
        EXPECT_EQ(sections->count(), c.copies ? 2 : 1);
    }
}

// The window with its background calculation.
class OknoVypoctuVysledkyTest : public test::LiveWindowFixture
{
protected:
    void Open(const QString& path)
    {
        test::OpenDocumentWindow(window, path);
        calc = dynamic_cast<tRunVypocet*>(&window->Calculation());
        ASSERT_TRUE(calc);
        window->resize(1200, 900);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        QApplication::processEvents();
    }
    // Selects the compartment and waits for its result.
    void Select(int row)
    {
        const int shown = calc->Zobrazeno();
        window->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return calc->Zobrazeno() > shown && !calc->Bezi(); }, 10000));
        QApplication::processEvents();
    }
    tRunVypocet* calc = nullptr;
};

// The results list shows every line of the compartment's result, its level of fire safety among
// them, without scrolling.
TEST_F(OknoVypoctuVysledkyTest, TheResultsPaneShowsTheWholeResult)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    for (int row = 0; row < window->Useky()->Count(); ++row) {
        SCOPED_TRACE(row);
        Select(row);
        QListWidget* pane = window->VysledkyPR();
        ASSERT_GT(pane->count(), 1);
        bool spb = false;
        for (int i = 0; i < pane->count(); ++i) {
            const QRect r = pane->visualItemRect(pane->item(i));
            EXPECT_TRUE(pane->viewport()->rect().contains(r)) << pane->item(i)->text().toStdString();
            spb = spb || pane->item(i)->text().contains(u"SPB"_s);
        }
        EXPECT_TRUE(spb) << "the level of fire safety";
        EXPECT_EQ(pane->verticalScrollBar()->maximum(), 0)
            << pane->count() << " lines of " << pane->sizeHintForRow(0) << " in " << pane->height() << " editor "
            << window->ParentU()->height() << " viewport " << pane->viewport()->height();
    }

    // A line clicked is selected while the user is in the list, and no longer once he left it.
    QListWidget* pane = window->VysledkyPR();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->hasFocus(); }, 1000));
    EXPECT_EQ(pane->selectedItems().size(), 1);
    auto* lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
    lbUseky->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lbUseky->hasFocus(); }, 1000));
    EXPECT_TRUE(pane->selectedItems().isEmpty());
}

// The strongest colour of the item's text: the largest red of the pixels that carry neither
// green nor blue (the background and the highlight carry both).
int TextRed(QListWidget* list, int row)
{
    const QImage image = list->viewport()->grab().toImage();
    const QRect r = list->visualItemRect(list->item(row)).intersected(image.rect());
    int red = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() < 40 && c.blue() < 40)
                red = std::max(red, c.red());
        }
    return red;
}

// A room that may stand for its compartment is maroon in the editor's room list, red once
// selected; it becomes one by the result of the calculation that follows its inputs.
TEST_F(OknoVypoctuVysledkyTest, ACandidateRoomIsRedWhenSelected)
{
    const QString path = test::CopyExampleDocument(dir, u"kancelare"_s);
    int row = -1;
    QString guid;
    {
        auto doc = tDokument::Open(path);
        const QList<tPolItem>& items = doc->Useky().Items();
        for (int i = 0; i < items.size() && row < 0; ++i) {
            auto* u = dynamic_cast<tUsek*>(items[i].object);
            if (u && u->Norma == nCSN730802 && u->MojeMistnosti().size() >= 2) {
                row = i;
                tPol* room = u->MojeMistnosti().first().object;
                guid = room->ReadGUID();
                // A large room with a high fire load.
                room->WriteFloat(u"PlochaM"_s, 60);
                room->WriteFloat(u"PNM"_s, 400);
            }
        }
        ASSERT_GE(row, 0) << "a compartment of ČSN 73 0802 with rooms";
        doc->Data().SaveToFile(path);
    }
    Open(path);
    Select(row);
    T_Vypocet* editor = window->AktVypocet(window->Useky()->AktUsek()->Norma);
    TJustListBox* rooms = editor->ListBoxOf(1);
    ASSERT_TRUE(rooms && rooms->count() >= 2);
    int candidate = -1;
    for (int i = 0; i < rooms->count(); ++i)
        if (static_cast<tPol*>(rooms->ItemObject(i))->ReadGUID() == guid)
            candidate = i;
    ASSERT_GE(candidate, 0);
    {
        auto cteni = window->CteniDokumentu();
        ASSERT_TRUE(static_cast<tMistnost*>(rooms->ItemObject(candidate))->JeKandidat());
    }
    const auto drawn = [](TJustListBox* list, int candidate) {
        const int other = candidate == 0 ? 1 : 0;
        list->setCurrentRow(other);
        QApplication::processEvents();
        const int maroon = TextRed(list, candidate);
        EXPECT_GT(maroon, 90);
        EXPECT_LT(maroon, 170) << "maroon while another room is selected";
        EXPECT_EQ(TextRed(list, other), -1) << "a plain room is not coloured";
        list->setCurrentRow(candidate);
        QApplication::processEvents();
        EXPECT_GT(TextRed(list, candidate), 190) << "red once selected";
    };
    drawn(rooms, candidate);

    // The window's list of all rooms draws it alike.
    window->pcMain()->setTabVisible(T_MainVyp::pgMistnosti, true);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgMistnosti);
    auto* all = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
    ASSERT_TRUE(all && all->isVisible() && all->count() >= 2);
    int inAll = -1;
    for (int i = 0; i < all->count(); ++i)
        if (static_cast<tPol*>(all->ItemObject(i))->ReadGUID() == guid)
            inAll = i;
    ASSERT_GE(inAll, 0);
    SCOPED_TRACE("lbMistnosti");
    drawn(all, inAll);
}

class KapalneTest : public test::EditorFixture
{};

// Choosing the matter of a room brings the kp2 that the table pick stored for it, also while kp2
// is "neznámý"; the room is calculated with it, and opened again it shows it.
TEST_F(KapalneTest, TheMattersStoredKp2IsTheRooms)
{
    Open(u"dilna"_s);
    tMistnost04Vstupy* m = static_cast<T_Vypocet04*>(editor)->MistnostVstupy();
    tDataFile& data = window->Data();
    const QString section = room->Section();
    const QString guid = room->ReadGUID();
    // What the kp2 table pick stored: kp2 of solid, liquid and gaseous matter.
    data.WriteFloat(section, u"KP2T"_s, 0);
    data.WriteFloat(section, u"KP2K"_s, 0.7);
    data.WriteFloat(section, u"KP2P"_s, 0.5);
    data.WriteBool(section, u"Kp2Default"_s, true);
    data.WriteBool(section, u"Pevne"_s, true);
    window->EditOff();
    editor->MistnostPanel()->Work(data, section, false);
    window->EditOn();
    ASSERT_TRUE(m->Kp2Default->isChecked());
    ASSERT_DOUBLE_EQ(m->KP2M->GetFloat(), 1);

    const struct
    {
        QRadioButton* matter;
        double kp2;
    } cases[] = {{m->Kapalne, 0.7}, {m->Plynne, 0.5}, {m->Pevne, 1}, {m->Kapalne, 0.7}};
    for (const auto& c : cases) {
        QTest::mouseClick(c.matter, Qt::LeftButton, {}, QPoint(4, c.matter->height() / 2));
        EXPECT_DOUBLE_EQ(m->KP2M->GetFloat(), c.kp2) << c.matter->objectName().toStdString();
    }
    EXPECT_FALSE(m->Kp2Default->isChecked()) << "a stored kp2 is a known one";
    EXPECT_TRUE(window->Modified());
    window->Save(false);

    auto doc = tDokument::Open(file);
    auto* saved = dynamic_cast<tMistnost04*>(doc->Mistnosti().rPol(doc->Mistnosti().IndexOfGUID(guid)));
    ASSERT_TRUE(saved);
    saved->Vypocet();
    EXPECT_DOUBLE_EQ(saved->Riziko.n04.K1S, saved->Kp1S() * 0.7);
    test::OpenDocumentWindow(window, file);
    window->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
    const QList<tPolItem>& rooms = window->Mistnosti()->Items();
    for (int i = 0; i < rooms.size(); ++i)
        if (rooms[i].object->ReadGUID() == guid)
            window->findChild<TJustListBox*>(u"lbMistnosti"_s)->setCurrentRow(i);
    m = static_cast<T_Vypocet04*>(window->AktVypocet(4))->MistnostVstupy();
    QApplication::processEvents();
    EXPECT_TRUE(m->Kapalne->isChecked());
    EXPECT_DOUBLE_EQ(m->KP2M->GetFloat(), 0.7);
}

} // namespace
