#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"
#include "support/ui/ModalDriver.h"
#include "core/app/Exceptions.h"

#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Confirms every modal dialog while it lives (the naming of each pasted object, a message) and
// keeps the texts the dialogs showed.
class ConfirmAll
{
public:
    ConfirmAll()
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            ++Dialogs;
            for (QLabel* l : dlg->findChildren<QLabel*>())
                Texts += l->text() + u'\n';
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->isVisible() && (b->objectName() == u"OK"_s || b->text() == u"OK"_s)) {
                    b->click();
                    return;
                }
            dlg->reject();
        });
        fTimer.start();
    }
    int Dialogs = 0;
    QString Texts;

private:
    QTimer fTimer;
};

// The whole document as one text, so that a difference reads briefly. It is read as the window
// reads it while its calculation may be writing results.
QString DocumentLines(T_MainVyp& w)
{
    auto cteni = w.CteniDokumentu();
    QStringList lines;
    w.Data().SaveTo(lines);
    return lines.join(u'\n');
}

// The document's lines in order of their text: a background calculation of a source window may
// write its results again (same values) at the end of their section, which moves no value.
QString DocumentContent(T_MainVyp& w)
{
    auto cteni = w.CteniDokumentu();
    QStringList lines;
    w.Data().SaveTo(lines);
    lines.sort();
    return lines.join(u'\n');
}

// Stores the shown compartment as every change of the selection does, with the results of a
// running calculation: the test writes into the document as the window's own writers do.
void WriteShownCompartment(T_MainVyp& w)
{
    auto zapis = w.ZapisDokumentu(tZapisDokumentu::rzWait);
    w.Useky()->WritePol();
}

// The lines of the document that differ from an earlier state, for a failure's message.
std::string LinesChanged(T_MainVyp& w, const QString& before)
{
    const QStringList now = DocumentLines(w).split(u'\n');
    const QStringList was = before.split(u'\n');
    QStringList changed;
    for (const QString& line : now)
        if (!was.contains(line))
            changed << u"+ "_s + line;
    for (const QString& line : was)
        if (!now.contains(line))
            changed << u"- "_s + line;
    return changed.mid(0, 20).join(u'\n').toStdString();
}

// Gives the compartment a construction row and a closure row to another compartment.
void AddRows(T_MainVyp& w, const QString& guid)
{
    tKonstrukceTables& t = w.Stavba().Tables();
    for (MemTable* table : {&t.tbKonstrukce, &t.tbUzavery}) {
        table->append();
        table->setValue(u"Nazev", u"Stěna"_s);
        table->setValue(u"TabID", u"02.1.b"_s);
        table->setValue(u"PU", guid);
        if (table == &t.tbUzavery)
            table->setValue(u"PU2", w.Useky()->rPol(0)->ReadGUID());
        table->post();
    }
}

int RowsOf(MemTable& table, const QString& guid)
{
    int n = 0;
    const int pu = table.fieldIndex(u"PU");
    for (int r : table.orderedRecords(false))
        n += SameGUID(table.storedValue(r, pu).toString(), guid) ? 1 : 0;
    return n;
}

class KopieObjektuTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        a.reset();
        b.reset();
        QGuiApplication::clipboard()->clear();
        test::SettingsFixture::TearDown();
    }
    void Open(std::unique_ptr<T_MainVyp>& w, const QString& example)
    {
        test::OpenDocumentWindow(w, test::CopyExampleDocument(dir, example));
        w->resize(1000, 700);
        w->show();
    }
    // Clicks the item of a list box, as the user does before a command of the main window.
    static void ClickItem(T_MainVyp& w, const QString& list, int row)
    {
        auto* box = w.findChild<TJustListBox*>(list);
        w.pcMain()->setCurrentIndex(list == u"lbUseky"_s ? T_MainVyp::pgUseky : T_MainVyp::pgMistnosti);
        box->scrollToItem(box->item(row));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        box->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 1000)) << "list focused";
        ASSERT_EQ(box->currentRow(), row);
    }
    // The first compartment with rooms; its row.
    static int CompartmentWithRooms(T_MainVyp& w)
    {
        const QList<tPolItem>& items = w.Useky()->Items();
        for (int i = 0; i < items.size(); ++i)
            if (auto* u = dynamic_cast<tUsek*>(items[i].object); u && !u->MojeMistnosti().isEmpty())
                return i;
        return -1;
    }
    static QStringList GUIDs(const tSeznam& list)
    {
        QStringList out;
        for (const tPolItem& item : list.Items())
            out << (item.object ? item.object->ReadGUID() : item.text);
        return out;
    }

    std::unique_ptr<T_MainVyp> a, b;
};

TEST_F(KopieObjektuTest, ACompartmentPastedIntoAnotherWindowKeepsEveryObjectOnce)
{
    Open(a, u"kancelare"_s);
    Open(b, u"sklad"_s);
    const int row = CompartmentWithRooms(*a);
    ASSERT_GE(row, 0);
    ClickItem(*a, u"lbUseky"_s, row);
    auto* source = dynamic_cast<tUsek*>(a->Useky()->AktUsek());
    const qsizetype roomCount = source->MojeMistnosti().size();
    // The copy stores the shown compartment first, as every change of the selection does.
    WriteShownCompartment(*a);
    const QString aBefore = DocumentContent(*a);
    a->RunCommand(17);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(ClipID(2) + u"\r\n"_s))
        << "the head line names the compartment list";
    EXPECT_EQ(ClipID(2), u"Kalorix: SeznamID=00000002"_s);

    const int usekyB = b->Useky()->Count(), roomsB = b->Mistnosti()->Count();
    ClickItem(*b, u"lbUseky"_s, 0);
    {
        ConfirmAll confirm;
        b->RunCommand(18);
        EXPECT_EQ(confirm.Dialogs, roomCount + 1) << "each pasted object is named once" << confirm.Texts.toStdString();
    }
    ASSERT_EQ(b->Useky()->Count(), usekyB + 1);
    ASSERT_EQ(b->Mistnosti()->Count(), roomsB + roomCount);
    auto* pasted = dynamic_cast<tUsek*>(b->Useky()->AktUsek());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->Name, source->Name);
    EXPECT_NE(pasted->ReadGUID(), source->ReadGUID());
    EXPECT_EQ(pasted->MojeMistnosti().size(), roomCount);
    // Every object of the target once: no GUID twice, each pasted room in the room list once
    // and bound to the pasted compartment.
    const QStringList roomsOfB = GUIDs(*b->Mistnosti());
    EXPECT_EQ(QSet<QString>(roomsOfB.begin(), roomsOfB.end()).size(), roomsOfB.size());
    const QStringList aRooms = GUIDs(*a->Mistnosti());
    for (const tPolItem& room : pasted->MojeMistnosti()) {
        ASSERT_TRUE(room.object);
        EXPECT_EQ(roomsOfB.count(room.object->ReadGUID()), 1);
        EXPECT_FALSE(aRooms.contains(room.object->ReadGUID())) << "a pasted room has a GUID of its own";
        EXPECT_EQ(dynamic_cast<tMistnost*>(room.object)->Usek(), pasted);
    }
    EXPECT_TRUE(b->Modified());
    EXPECT_TRUE(DocumentContent(*a) == aBefore) << "copying changes nothing in the source\n" << LinesChanged(*a, aBefore);

    // Saved and opened again, the target still holds every object once.
    const QString file = b->FileName();
    const QString guid = pasted->ReadGUID();
    b->Save(false);
    test::OpenDocumentWindow(b, file);
    EXPECT_EQ(b->Useky()->Count(), usekyB + 1);
    EXPECT_EQ(b->Mistnosti()->Count(), roomsB + roomCount);
    auto* again = dynamic_cast<tUsek*>(b->rUsek(guid));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->MojeMistnosti().size(), roomCount);
}

TEST_F(KopieObjektuTest, CutCopiesAndLeavesTheObject)
{
    Open(a, u"kancelare"_s);
    Open(b, u"sklad"_s);
    const int row = CompartmentWithRooms(*a);
    ASSERT_GE(row, 0);
    ClickItem(*a, u"lbUseky"_s, row);
    const QString guid = a->rAktUsek();
    QStringList cutRooms;
    for (const tPolItem& room : dynamic_cast<tUsek*>(a->Useky()->AktUsek())->MojeMistnosti())
        cutRooms << room.object->ReadGUID();
    AddRows(*a, guid);
    tKonstrukceTables& tablesA = a->Stavba().Tables();
    const int rowsA = RowsOf(tablesA.tbKonstrukce, guid) + RowsOf(tablesA.tbUzavery, guid);
    ASSERT_GT(rowsA, 0) << "the compartment has construction rows to take along";
    const int usekyA = a->Useky()->Count(), roomsA = a->Mistnosti()->Count();
    WriteShownCompartment(*a);
    a->Save(false);
    const QString aBefore = DocumentContent(*a);

    a->RunCommand(19);
    EXPECT_EQ(a->Useky()->Count(), usekyA) << "cut leaves the object where it is";
    EXPECT_EQ(a->rUsek(guid)->ReadGUID(), guid);
    EXPECT_TRUE(DocumentContent(*a) == aBefore) << LinesChanged(*a, aBefore);
    EXPECT_FALSE(a->Modified());

    // A paste that is refused moves nothing.
    ClickItem(*b, u"lbUseky"_s, 0);
    {
        test::ModalDriver cancel([](QDialog* d) { d->reject(); });
        b->RunCommand(18);
        EXPECT_TRUE(cancel.Seen());
    }
    EXPECT_EQ(a->Useky()->Count(), usekyA);
    EXPECT_TRUE(DocumentContent(*a) == aBefore) << LinesChanged(*a, aBefore);

    const int usekyB = b->Useky()->Count();
    ClickItem(*b, u"lbUseky"_s, 0);
    {
        ConfirmAll confirm;
        b->RunCommand(18);
    }
    ASSERT_EQ(b->Useky()->Count(), usekyB + 1);
    EXPECT_NE(b->rAktUsek(), guid);
    // The cut compartment, its rooms and its rows stay where they were.
    EXPECT_EQ(a->Useky()->Count(), usekyA);
    EXPECT_EQ(a->Mistnosti()->Count(), roomsA);
    for (const QString& room : cutRooms)
        EXPECT_GE(a->Mistnosti()->IndexOfGUID(room), 0);
    EXPECT_EQ(RowsOf(tablesA.tbKonstrukce, guid) + RowsOf(tablesA.tbUzavery, guid), rowsA);
    EXPECT_TRUE(DocumentContent(*a) == aBefore) << LinesChanged(*a, aBefore);

    // A second paste makes one more.
    ClickItem(*b, u"lbUseky"_s, 0);
    {
        ConfirmAll confirm;
        b->RunCommand(18);
    }
    EXPECT_EQ(b->Useky()->Count(), usekyB + 2);
    EXPECT_EQ(a->Useky()->Count(), usekyA);
}

TEST_F(KopieObjektuTest, ACompartmentPastedIntoItsOwnDocumentGetsCopiesOfItsRows)
{
    Open(a, u"kancelare"_s);
    const int row = CompartmentWithRooms(*a);
    ASSERT_GE(row, 0);
    ClickItem(*a, u"lbUseky"_s, row);
    const QString guid = a->rAktUsek();
    AddRows(*a, guid);
    tKonstrukceTables& t = a->Stavba().Tables();
    const int konstrukce = RowsOf(t.tbKonstrukce, guid), uzavery = RowsOf(t.tbUzavery, guid);
    ASSERT_GT(konstrukce, 0);
    const int count = a->Useky()->Count();

    a->RunCommand(17);
    {
        ConfirmAll confirm;
        a->RunCommand(18);
    }
    ASSERT_EQ(a->Useky()->Count(), count + 1);
    const QString copy = a->rAktUsek();
    EXPECT_NE(copy, guid);
    EXPECT_EQ(RowsOf(t.tbKonstrukce, copy), konstrukce);
    EXPECT_EQ(RowsOf(t.tbUzavery, copy), uzavery);
    {
        // The copied closures lead to no second compartment.
        const int pu = t.tbUzavery.fieldIndex(u"PU"), pu2 = t.tbUzavery.fieldIndex(u"PU2");
        for (int r : t.tbUzavery.orderedRecords(false))
            if (SameGUID(t.tbUzavery.storedValue(r, pu).toString(), copy)) {
                EXPECT_TRUE(t.tbUzavery.storedValue(r, pu2).toString().isEmpty());
            }
    }
    EXPECT_EQ(RowsOf(t.tbKonstrukce, guid), konstrukce) << "the original keeps its rows";

    // Cut and pasted in the same document: a second copy, the original keeps its place and rows.
    ClickItem(*a, u"lbUseky"_s, row);
    a->RunCommand(19);
    {
        ConfirmAll confirm;
        a->RunCommand(18);
    }
    EXPECT_EQ(a->Useky()->Count(), count + 2);
    EXPECT_GE(a->Useky()->IndexOfGUID(guid), 0);
    EXPECT_EQ(RowsOf(t.tbKonstrukce, a->rAktUsek()), konstrukce);
    EXPECT_EQ(RowsOf(t.tbKonstrukce, guid), konstrukce);
}

TEST_F(KopieObjektuTest, DuplicatingTakesTheRoomsOnlyWhenAsked)
{
    Open(a, u"kancelare"_s);
    const int row = CompartmentWithRooms(*a);
    ASSERT_GE(row, 0);
    ClickItem(*a, u"lbUseky"_s, row);
    const qsizetype rooms = dynamic_cast<tUsek*>(a->Useky()->AktUsek())->MojeMistnosti().size();
    const int count = a->Mistnosti()->Count();
    {
        ConfirmAll confirm;
        a->DuplikUsek(false);
    }
    EXPECT_TRUE(dynamic_cast<tUsek*>(a->Useky()->AktUsek())->MojeMistnosti().isEmpty());
    EXPECT_EQ(a->Mistnosti()->Count(), count);
    ClickItem(*a, u"lbUseky"_s, row);
    {
        ConfirmAll confirm;
        a->DuplikUsek(true);
    }
    EXPECT_EQ(dynamic_cast<tUsek*>(a->Useky()->AktUsek())->MojeMistnosti().size(), rooms);
    EXPECT_EQ(a->Mistnosti()->Count(), count + rooms);
}

// Clipboard texts that are no copy of a compartment leave the document as it was and say why.
TEST_F(KopieObjektuTest, HostileClipboardTextsChangeNothing)
{
    Open(a, u"kancelare"_s);
    Open(b, u"sklad"_s);
    // A real compartment's copy to build the hostile texts from.
    const int row = CompartmentWithRooms(*a);
    ClickItem(*a, u"lbUseky"_s, row);
    a->RunCommand(17);
    const QString real = QGuiApplication::clipboard()->text();
    QStringList roomCopy;
    ClickItem(*a, u"lbMistnosti"_s, 0);
    a->RunCommand(17);
    const QString room = QGuiApplication::clipboard()->text();

    struct Case
    {
        const char* what;
        QString text;
    };
    const QString head = ClipID(2) + u"\r\n"_s;
    const Case cases[] = {
        {"empty", QString()},
        {"a foreign section", head + u"[\\Objekt\\]\r\nTypVypoctu=1\r\n"_s},
        {"the desktop section", head + u"[\\Desktop\\]\r\nverze=1\r\n"_s},
        {"the compartment followed by \\Objekt\\", real + u"\r\n[\\Objekt\\]\r\nNazev=x\r\n"_s},
        {"a broken head line", u"Kalorix: SeznamID=zz\r\n[\\Úsek\\{x}\\]\r\n"_s},
        {"a head line alone", head},
        {"a huge list number", u"Kalorix: SeznamID=ffffffff\r\n"_s + real.section(u"\r\n"_s, 1)},
        {"a room into the compartment list", room},
        {"text of another program", u"Hello\r\nworld"_s},
    };
    ClickItem(*b, u"lbUseky"_s, 0);
    // The selection's calculation runs first, so that it cannot land inside a refusal's message box.
    QTest::qWait(700);
    b->WaitVypocet();
    const QString before = DocumentContent(*b);
    const int useky = b->Useky()->Count(), mistnosti = b->Mistnosti()->Count();
    for (const Case& c : cases) {
        QGuiApplication::clipboard()->setText(c.text);
        ConfirmAll confirm;
        b->PastePol(2);
        EXPECT_EQ(b->Useky()->Count(), useky) << c.what;
        EXPECT_EQ(b->Mistnosti()->Count(), mistnosti) << c.what;
        EXPECT_TRUE(DocumentContent(*b) == before) << c.what << "\n" << LinesChanged(*b, before);
        EXPECT_FALSE(b->Modified()) << c.what;
        EXPECT_FALSE(confirm.Texts.isEmpty()) << c.what << ": a Czech message says why";
        EXPECT_EQ(confirm.Dialogs, 1) << c.what << confirm.Texts.toStdString();
    }
}

TEST_F(KopieObjektuTest, UnknownListNumbersAreRefused)
{
    Open(a, u"kancelare"_s);
    EXPECT_THROW(a->CopyPol(11), Exception);
    EXPECT_THROW(a->PastePol(0), Exception);
    try {
        a->PastePol(11);
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Neznámý seznam (11)!"_s);
    }
    // The route variants are a list like the others: objects of another list are refused there.
    ClickItem(*a, u"lbUseky"_s, 0);
    ASSERT_TRUE(a->Seznam(3)) << "the shown compartment's route variants";
    QGuiApplication::clipboard()->setText(ClipID(2) + u"\r\n[\\Úsek\\{X}\\]\r\nName=A"_s);
    const int before = a->Seznam(3)->Count();
    {
        test::Reply ok(u"OK"_s);
        EXPECT_NO_THROW(a->PastePol(3));
        EXPECT_TRUE(ok.text.contains(u"jiného seznamu"_s)) << ok.text.toStdString();
    }
    EXPECT_EQ(a->Seznam(3)->Count(), before);
}

} // namespace

// Hostile copies of a compartment with its rooms, pasted into the compartment list or the room
// list of a populated window: each is refused with a message, and the window's document, as its
// save writes it, is what it was before, nothing added to any list.
TEST_F(KopieObjektuTest, ARefusedPasteLeavesTheDocumentAsItWas)
{
    Open(a, u"kancelare"_s);
    const int row = CompartmentWithRooms(*a);
    ASSERT_GE(row, 0);
    ClickItem(*a, u"lbUseky"_s, row);
    WriteShownCompartment(*a);
    a->RunCommand(17);
    const QStringList copy = QGuiApplication::clipboard()->text().split(u"\r\n"_s);
    // Where each room's section starts and ends.
    qsizetype room = -1, roomEnd = copy.size();
    for (qsizetype i = 0; i < copy.size(); ++i)
        if (copy[i].startsWith(u'[')) {
            if (room >= 0 && roomEnd == copy.size() && i > room)
                roomEnd = i;
            if (room < 0 && copy[i].startsWith(u'[' + QString::fromUtf16(idMistnost) + u'\\'))
                room = i;
        }
    ASSERT_GE(room, 0) << "the copy holds a room";
    QStringList missing = copy, control = copy, twice = copy;
    missing.remove(room, roomEnd - room);
    control[room].insert(2, QChar(7));
    twice << copy.mid(room, roomEnd - room);
    struct Case
    {
        const char* name;
        QStringList text;
        const char16_t* list;
    };
    const Case cases[] = {
        {"a listed room missing", missing, u"lbUseky"},
        {"a room header with a control character", control, u"lbUseky"},
        {"a room header with a control character", control, u"lbMistnosti"},
        {"a room twice", twice, u"lbUseky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(QString::fromUtf16(c.list).toStdString());
        b.reset();
        Open(b, u"skola"_s);
        QGuiApplication::clipboard()->setText(c.text.join(u"\r\n"_s));
        ClickItem(*b, QString::fromUtf16(c.list), 0);
        // The shown objects as a save writes them, with the results of their calculation.
        const auto written = [this] {
            b->WaitVypocet();
            QApplication::processEvents();
            auto zapis = b->ZapisDokumentu(tZapisDokumentu::rzWait);
            b->Useky()->WritePol();
            b->Mistnosti()->WritePol();
        };
        written();
        const QString before = DocumentContent(*b);
        const int useky = b->Useky()->Count(), rooms = b->Mistnosti()->Count();
        {
            ConfirmAll confirm;
            b->RunCommand(18);
            EXPECT_GE(confirm.Dialogs, 1) << "the refusal is said";
        }
        EXPECT_EQ(b->Useky()->Count(), useky);
        EXPECT_EQ(b->Mistnosti()->Count(), rooms);
        written();
        EXPECT_TRUE(DocumentContent(*b) == before) << LinesChanged(*b, before);
    }
}
