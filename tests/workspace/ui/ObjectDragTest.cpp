// Dragging objects in the calculation window's lists and in the editor's lists: the drags carry
// the objects' GUIDs, each drop changes the model and the document, and a reordered document
// saves, opens again in its new order and calculates to the same results as a headless run. A
// room deleted from the room list leaves its compartment calculated as a move does.
#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

const QString kObjekt = u"\\Objekt\\"_s;

QStringList Texts(const QListWidget* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

QStringList Guids(const QList<tPolItem>& items)
{
    QStringList out;
    for (const tPolItem& item : items)
        out << (item.object ? item.object->ReadGUID() : item.text);
    return out;
}

// The drag data of the rows as the box makes it when the user drags them.
std::unique_ptr<QMimeData> DragOf(TJustListBox* from, const QList<int>& rows)
{
    QModelIndexList indexes;
    for (int row : rows)
        indexes << from->model()->index(row, 0);
    return std::unique_ptr<QMimeData>(from->model()->mimeData(indexes));
}

// Enters, moves over the item of row (below the items for -1) and drops the data onto the box;
// whether the box took the drop.
bool DropOnto(const QMimeData& data, TJustListBox* onto, int row)
{
    QWidget* viewport = onto->viewport();
    const QPointF at = row >= 0 ? QPointF(onto->visualItemRect(onto->item(row)).center())
                                : QPointF(viewport->width() / 2.0, viewport->height() - 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the source list removes nothing";
    return drop.isAccepted();
}

// The page of the window that holds the widget is made the shown one, laid out.
void ShowPageOf(QWidget* widget)
{
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget()))
            stack->setCurrentWidget(w);
    QApplication::processEvents();
}

void Select(TJustListBox* box, const QList<int>& rows)
{
    box->clearSelection();
    for (int row : rows)
        box->item(row)->setSelected(true);
}

class ObjectDragTest : public test::LiveWindowFixture
{
protected:
    void Open(const QString& path)
    {
        file = path;
        test::OpenDocumentWindow(window, file);
        window->resize(1200, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
        lbMistnosti = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
        ASSERT_TRUE(lbUseky && lbMistnosti);
    }
    // The compartment with the most rooms shown in the 0802 editor; its room list box.
    TJustListBox* ShowCompartmentWithRooms()
    {
        int best = -1;
        qsizetype most = 0;
        for (int i = 0; i < window->Useky()->Count(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(window->Useky()->rPol(i)); u && u->MojeMistnosti().size() > most) {
                most = u->MojeMistnosti().size();
                best = i;
            }
        EXPECT_GE(most, 3);
        lbUseky->setCurrentRow(best);
        return window->Vypocet02()->ListBoxOf(1);
    }
    tUsek* Usek() { return dynamic_cast<tUsek*>(window->Useky()->AktUsek()); }
    // Each compartment's result text, by GUID: of the window, or of a headless run of the file.
    QMap<QString, QString> InWindow()
    {
        window->WaitVypocet();
        window->RunVypocty();
        window->WaitVypocet();
        auto cteni = window->CteniDokumentu();
        QMap<QString, QString> r;
        for (const tPolItem& item : window->Useky()->Items())
            r[item.object->ReadGUID()] = item.object->GetResult();
        return r;
    }
    QMap<QString, QString> Headless()
    {
        auto doc = tDokument::Open(file);
        doc->Prepocitej();
        QMap<QString, QString> r;
        for (const tPolItem& item : doc->Useky().Items())
            r[item.object->ReadGUID()] = item.object->GetResult();
        return r;
    }
    void SaveAndReopen()
    {
        window->WaitVypocet();
        window->Save(false);
        Open(file);
    }

    QString file;
    TJustListBox* lbUseky = nullptr;
    TJustListBox* lbMistnosti = nullptr;
};

// A compartment dragged onto another's item takes its place and stays selected; the new order is
// stored at once, survives a save and calculates as before and as the headless run does.
TEST_F(ObjectDragTest, ACompartmentDraggedOntoAnotherTakesItsPlaceInTheFile)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    ASSERT_GE(window->Useky()->Count(), 2);
    const QMap<QString, QString> before = InWindow();
    const QStringList order = Guids(window->Useky()->Items());
    const QStringList texts = Texts(lbUseky);
    lbUseky->setCurrentRow(0);

    // Onto itself it is refused.
    EXPECT_FALSE(DropOnto(*DragOf(lbUseky, {0}), lbUseky, 0));
    EXPECT_FALSE(window->Modified());

    window->RunVypocet();
    ASSERT_TRUE(DropOnto(*DragOf(lbUseky, {0}), lbUseky, 1));
    const QStringList moved{order[1], order[0]};
    EXPECT_EQ(Guids(window->Useky()->Items()).mid(0, 2), moved);
    EXPECT_EQ(Texts(lbUseky).mid(0, 2), (QStringList{texts[1], texts[0]}));
    EXPECT_EQ(lbUseky->currentRow(), 1);
    EXPECT_EQ(window->Useky()->AktUsek()->ReadGUID(), order[0]);
    EXPECT_TRUE(window->Modified());
    {
        auto cteni = window->CteniDokumentu();
        EXPECT_TRUE(window->Data().ReadString(kObjekt, u"Úseky"_s, {}).startsWith(moved.join(u',')));
    }
    EXPECT_EQ(InWindow(), before);

    SaveAndReopen();
    EXPECT_EQ(Guids(window->Useky()->Items()).mid(0, 2), moved);
    EXPECT_EQ(InWindow(), before);
    EXPECT_EQ(Headless(), before);
}

// Rooms go where the lists say: from the room list onto a compartment item, from the editor's
// room list onto the room list (out of every compartment) and back into the compartment.
TEST_F(ObjectDragTest, RoomsMoveBetweenTheWindowsAndTheEditorsLists)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    TJustListBox* mistnostiU = ShowCompartmentWithRooms();
    ASSERT_TRUE(mistnostiU);
    tUsek* usek = Usek();
    const qsizetype own = usek->MojeMistnosti().size();
    const QStringList two{usek->MojeMistnosti()[0].object->ReadGUID(), usek->MojeMistnosti()[1].object->ReadGUID()};

    // Out of the compartment: dropped anywhere on the room list.
    Select(mistnostiU, {0, 1});
    window->RunVypocet();
    ASSERT_TRUE(DropOnto(*DragOf(mistnostiU, {0, 1}), lbMistnosti, -1));
    EXPECT_EQ(usek->MojeMistnosti().size(), own - 2);
    for (const QString& guid : two)
        EXPECT_EQ(dynamic_cast<tMistnost*>(window->rMistnost(guid))->Usek(), nullptr);
    EXPECT_EQ(mistnostiU->count(), own - 2);
    EXPECT_TRUE(window->Modified());

    // Back in from the room list.
    const int row = window->Mistnosti()->IndexOfGUID(two[1]);
    Select(lbMistnosti, {row});
    ASSERT_TRUE(DropOnto(*DragOf(lbMistnosti, {row}), mistnostiU, -1));
    EXPECT_EQ(usek->MojeMistnosti().size(), own - 1);
    EXPECT_EQ(usek->MojeMistnosti().last().object->ReadGUID(), two[1]);
    EXPECT_EQ(dynamic_cast<tMistnost*>(window->rMistnost(two[1]))->Usek(), usek);

    // The room list's own rooms onto a compartment item.
    const int other = 1 - window->Useky()->rIndex();
    auto* target = dynamic_cast<tUsek*>(window->Useky()->rPol(other));
    const int free = window->Mistnosti()->IndexOfGUID(two[0]);
    Select(lbMistnosti, {free});
    ASSERT_TRUE(DropOnto(*DragOf(lbMistnosti, {free}), lbUseky, other));
    EXPECT_EQ(dynamic_cast<tMistnost*>(window->rMistnost(two[0]))->Usek(), target);
    // Below the compartment items a drop of rooms does nothing.
    ShowPageOf(lbUseky);
    EXPECT_FALSE(DropOnto(*DragOf(lbMistnosti, {free}), lbUseky, -1));

    window->WaitVypocet();
    window->Save(false);
    EXPECT_EQ(InWindow(), Headless());
}

// The editor's rooms: three selected rooms dragged onto the room above them keep their order
// there, in the list and in the compartment's stored room list alike.
TEST_F(ObjectDragTest, SelectedRoomsDraggedInTheEditorKeepTheirOrder)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    TJustListBox* mistnostiU = ShowCompartmentWithRooms();
    ASSERT_TRUE(mistnostiU);
    ASSERT_GE(mistnostiU->count(), 4);
    const QString usekGuid = Usek()->ReadGUID();
    const QStringList rooms = Guids(Usek()->MojeMistnosti());
    // clang-format off
    const struct { QList<int> selected; int onto; QList<int> order; } cases[] = {
        {{1, 2, 3}, 0, {1, 2, 3, 0}},   // onto the room above: up as one block
        {{0, 1}, 3, {2, 3, 0, 1}},      // down below the target
        {{0, 2}, 1, {1, 0, 2, 3}},      // a gap closes: up and down at once
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onto);
        QStringList shown = Guids(Usek()->MojeMistnosti());
        QStringList expected = shown;
        for (int i = 0; i < c.order.size(); ++i)
            expected[i] = shown[c.order[i]];
        Select(mistnostiU, c.selected);
        // The rooms dragged themselves are no target.
        EXPECT_FALSE(DropOnto(*DragOf(mistnostiU, c.selected), mistnostiU, c.selected.first()));
        ASSERT_TRUE(DropOnto(*DragOf(mistnostiU, c.selected), mistnostiU, c.onto));
        EXPECT_EQ(Guids(Usek()->MojeMistnosti()), expected);
        EXPECT_EQ(mistnostiU->currentRow(), c.onto);
        auto cteni = window->CteniDokumentu();
        EXPECT_EQ(window->Data().ReadString(Usek()->Section(), u"Místnosti"_s, {}).split(u','), expected);
    }
    const QStringList last = Guids(Usek()->MojeMistnosti());
    EXPECT_NE(last, rooms);
    SaveAndReopen();
    auto* usek = dynamic_cast<tUsek*>(window->rUsek(usekGuid));
    ASSERT_TRUE(usek);
    EXPECT_EQ(Guids(usek->MojeMistnosti()), last);
    EXPECT_EQ(InWindow(), Headless());
}

// The editor's other lists reorder their own items only: the dragged route goes to the drop
// place, stays selected and is stored there; drags from elsewhere are refused.
TEST_F(ObjectDragTest, AnEditorListReordersItsOwnItemsOnly)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    ASSERT_TRUE(ShowCompartmentWithRooms());
    T_Vypocet* editor = window->Vypocet02();
    editor->pcUseky->setCurrentWidget(editor->tsCesty);
    TJustListBox* lbCesty = editor->ListBoxOf(4);
    tSeznam* cesty = editor->SeznamNebo(4);
    ASSERT_TRUE(lbCesty && cesty);
    ASSERT_EQ(cesty->Count(), 2);
    const QStringList order = Guids(cesty->Items());
    lbCesty->setCurrentRow(0);

    EXPECT_FALSE(DropOnto(*DragOf(editor->ListBoxOf(5), {0}), lbCesty, 1)) << "another list's item";
    EXPECT_FALSE(DropOnto(*DragOf(lbMistnosti, {0}), lbCesty, 1));
    EXPECT_FALSE(DropOnto(*DragOf(lbCesty, {0}), lbCesty, 0)) << "onto itself";
    QMimeData foreign;
    foreign.setData(TJustListBox::DragMimeType, R"({"box":"x","keys":[")" + order[0].toUtf8() + R"("]})");
    EXPECT_FALSE(DropOnto(foreign, lbCesty, 1)) << "data of no box of this window";
    EXPECT_FALSE(window->Modified());

    ASSERT_TRUE(DropOnto(*DragOf(lbCesty, {0}), lbCesty, 1));
    EXPECT_EQ(Guids(cesty->Items()), (QStringList{order[1], order[0]}));
    EXPECT_EQ(cesty->rIndex(), 1);
    EXPECT_EQ(cesty->Old, 1);
    EXPECT_EQ(lbCesty->currentRow(), 1);
    EXPECT_TRUE(window->Modified());
    const QString variant = editor->SeznamNebo(3)->AktPol()->Section();
    {
        auto cteni = window->CteniDokumentu();
        EXPECT_EQ(window->Data().ReadString(variant, cesty->N1, {}), order[1] + u',' + order[0]);
    }
    SaveAndReopen();
    editor = window->Vypocet02();
    ASSERT_TRUE(ShowCompartmentWithRooms());
    ASSERT_TRUE(editor->SeznamNebo(4));
    EXPECT_EQ(Guids(editor->SeznamNebo(4)->Items()), (QStringList{order[1], order[0]}));
    EXPECT_EQ(InWindow(), Headless());
}

// A new item counts itself: the first segment of a new route is "1. úsek", the third route of a
// variant "3. úniková cesta".
TEST_F(ObjectDragTest, NewItemsAreNumberedWithThemselvesCounted)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    ASSERT_TRUE(ShowCompartmentWithRooms());
    T_Vypocet* editor = window->Vypocet02();
    editor->pcUseky->setCurrentWidget(editor->tsCesty);
    ASSERT_EQ(editor->ListBoxOf(4)->count(), 2);
    editor->NewItem(4);
    EXPECT_EQ(Texts(editor->ListBoxOf(4)).last(), u"3. úniková cesta"_s);
    EXPECT_EQ(Texts(editor->ListBoxOf(5)), QStringList{u"1. úsek"_s});
}

// "Setřídit seznam" of the room list: the rooms in alphabetical order, the selected one still
// selected, the order stored.
TEST_F(ObjectDragTest, SortingTheRoomListStoresTheOrder)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    ASSERT_GE(window->Mistnosti()->Count(), 3);
    lbMistnosti->setCurrentRow(window->Mistnosti()->Count() - 1);
    const QString selected = window->Mistnosti()->AktPol()->ReadGUID();
    QMenu* menu = window->findChild<QMenu*>(u"pmMistnosti"_s);
    ASSERT_TRUE(menu);
    QAction* sort = menu->findChild<QAction*>(u"mnSetriditMistnosti"_s);
    ASSERT_TRUE(sort);
    sort->trigger();
    QStringList names;
    for (const tPolItem& item : window->Mistnosti()->Items())
        names << item.text;
    QStringList sorted = names;
    const QList<int> order = TJustListBox::SortedOrder(names);
    for (int i = 0; i < order.size(); ++i)
        sorted[i] = names[order[i]];
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(Texts(lbMistnosti), names);
    EXPECT_EQ(window->Mistnosti()->AktPol()->ReadGUID(), selected);
    EXPECT_TRUE(window->Modified());
    const QStringList stored = Guids(window->Mistnosti()->Items());
    SaveAndReopen();
    EXPECT_EQ(Guids(window->Mistnosti()->Items()), stored);
}

} // namespace

// A room of a compartment other than the shown one, deleted from the room list after its
// question, leaves that compartment calculated without it, as the saved file calculates.
TEST_F(ObjectDragTest, ADeletedRoomsCompartmentIsCalculatedWithoutIt)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    int withRooms = -1;
    for (int i = 0; i < window->Useky()->Count() && withRooms < 0; ++i)
        if (auto* u = dynamic_cast<tUsek*>(window->Useky()->rPol(i)); u && u->MojeMistnosti().size() >= 2)
            withRooms = i;
    ASSERT_GE(withRooms, 0);
    ASSERT_GE(window->Useky()->Count(), 2);
    lbUseky->setCurrentRow(withRooms == 0 ? 1 : 0);
    window->WaitVypocet();
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->rPol(withRooms));
    const QString guid = usek->ReadGUID();
    tPol* room = usek->MojeMistnosti().first().object;
    const QString before = usek->GetResult();

    ShowPageOf(lbMistnosti);
    const int row = window->Mistnosti()->IndexOfGUID(room->ReadGUID());
    ASSERT_GE(row, 0);
    lbMistnosti->scrollToItem(lbMistnosti->item(row));
    QTest::mouseClick(lbMistnosti->viewport(), Qt::LeftButton, {}, lbMistnosti->visualItemRect(lbMistnosti->item(row)).center());
    ASSERT_EQ(window->Mistnosti()->AktPol(), room);
    const QString name = room->Name;
    {
        test::Reply yes(u"Yes"_s);
        window->findChild<QAction*>(u"mnDelMistnost"_s)->trigger();
        EXPECT_EQ(yes.text, u"Opravdu chcete vymazat \""_s + name + u'"');
    }
    EXPECT_TRUE(window->Modified());
    window->WaitVypocet();
    QString after;
    {
        auto cteni = window->CteniDokumentu();
        after = window->Useky()->rPol(window->Useky()->IndexOfGUID(guid))->GetResult();
    }
    EXPECT_NE(after.toStdString(), before.toStdString()) << "the room's fire load is gone";
    window->Save(false);
    EXPECT_EQ(after.toStdString(), Headless().value(guid).toStdString());
}
