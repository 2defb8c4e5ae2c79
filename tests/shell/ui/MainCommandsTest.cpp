// The main window's commands that the calculation window carries out, each run from its menu
// item or its drop target on a real calculation window.

#include "core/SettingsFixture.h"
#include "report/ChapterTreeFixture.h"
#include "support/Examples.h"
#include "support/Files.h"
#include "support/ui/ModalDriver.h"

#include "core/app/AppIdentity.h"
#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/text/Encodings.h"
#include "core/ui/JustListBox.h"
#include "model/base/Objekty.h"
#include "model/common/Usek.h"
#include "model/document/Import.h"
#include "report/ChapterTree.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorFile.h"
#include "report/ui/PreviewForm.h"
#include "report/ui/ReportEdit.h"
#include "report/ui/ReportStructWindow.h"
#include "shell/ui/About.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/RichTextBars.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/VysledkyPage.h"
#include "workspace/ui/dialogs/Pracuji.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Keeps the message box's text and presses the named button.
std::function<void(QDialog*)> Answer(QString& text, const QString& button)
{
    // The text is captured by reference and appended to, so it must outlive the driver, and one
    // string can gather several boxes in turn. Without a button of that name the dialog is left
    // open.
    return [&text, button](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            text += l->text();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == button)
                return b->click();
    };
}

// Gives each test a main window of its own under a temporary home, by default with a copy of the
// "kancelare" example open and calculated. Derived fixtures override the two hooks when something
// has to be written before the document opens or when the database is needed.
class MainCommandsTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // An unset variable is kept as a null array, which TearDown tells from an empty one to
        // unset it again instead of setting it to nothing.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.append({v, qgetenv(v)});
        const QString home = dir.filePath(u"home"_s);
        QDir().mkpath(home);
        // The variables are redirected before the main window is made, so that paths it derives
        // from them while it is constructed already lie in the test's directory.
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/.local/share"_s));
        // The clipboard belongs to the whole test process; text copied by an earlier test must not
        // be there to paste.
        QApplication::clipboard()->clear();
        main = std::make_unique<T_MainKalorix>(MainOptions{WithDatabase(), false});
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        // A failure recorded by the base SetUp does not end this function, so it is asked for here
        // before a document is opened.
        if (!HasFailure() && OpensAtStart())
            Open(u"kancelare"_s);
    }
    // Called from SetUp and not from the constructor, so the override of a derived fixture takes
    // effect.
    virtual bool OpensAtStart() const { return true; }
    // The construction database, which holds the report's chapters.
    virtual bool WithDatabase() const { return false; }
    // An example document opened through the open command.
    void Open(const QString& example)
    {
        const QString file = dir.filePath(example + u".kxc"_s);
        // QFile::copy does not overwrite, so a test that opens the same example twice has to
        // remove the first copy in between.
        ASSERT_TRUE(QFile::copy(test::ExampleDocument(example), file));
        // The copy takes over the permissions of its source; a read-only example would give a
        // document that cannot be saved.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        main->PickOpenFile = [file](const QString&) { return file; };
        Menu(u"acOtevrit");
        // The pointer belongs to the document opened last and is not cleared when that document
        // closes, so it may be used only while its window lives.
        window = qobject_cast<T_MainVyp*>(main->ActiveCalcWindow());
        ASSERT_TRUE(window);
        window->WaitVypocet();
    }
    void TearDown() override
    {
        // The main window goes while the variables still point at the temporary home, so what it
        // writes on closing does not reach the user's own settings.
        main.reset();
        for (const auto& [name, value] : saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
        test::SettingsFixture::TearDown();
    }
    // The command as the user reaches it: its item in the menu bar, enabled.
    void Menu(const char16_t* name)
    {
        // The enabled state is refreshed first because the checks below read it, and because
        // trigger() on a disabled action does nothing and would let a test go on without its
        // command.
        main->UpdateActions();
        QAction* action = main->Action(QString::fromUtf16(name));
        bool inMenu = false;
        // The search covers submenus too, since findChildren descends through the whole menu bar.
        for (QMenu* menu : main->menuBar()->findChildren<QMenu*>())
            inMenu = inMenu || menu->actions().contains(action);
        ASSERT_TRUE(inMenu) << QString::fromUtf16(name).toStdString();
        ASSERT_TRUE(action->isEnabled()) << QString::fromUtf16(name).toStdString();
        action->trigger();
    }
    TJustListBox* FocusList(const char16_t* name, int page)
    {
        // The page is turned and the main window activated before the focus is set: a widget on a
        // hidden page cannot hold the focus, and hasFocus() is true only in the active window. The
        // commands under test take the focused list as their object.
        window->pcMain()->setCurrentIndex(page);
        auto* list = window->findChild<TJustListBox*>(QString::fromUtf16(name));
        main->activateWindow();
        list->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));
        return list;
    }
    // A drop on a target of the toolbar "Přesunou do..." as the toolbar's drop handler makes it.
    void Drop(const char16_t* target, TJustListBox* list)
    {
        // The handler gets the target merely as a name, so the label is looked up first to prove
        // that the toolbar really has such a target.
        ASSERT_TRUE(main->findChild<QLabel*>(QString::fromUtf16(target)));
        main->DropOnTarget(QString::fromUtf16(target), list);
    }

    QList<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<T_MainKalorix> main;
    T_MainVyp* window = nullptr;
};

TEST_F(MainCommandsTest, RecalculateRecomputesTheFocusedListsObjects)
{
    FocusList(u"lbUseky", T_MainVyp::pgUseky);
    QStringList sections;
    {
        // The object returned here lives to the end of the block, so it is gone before the command
        // recalculates and writes the document itself.
        auto zapis = window->ZapisDokumentu();
        for (const tPolItem& item : window->Useky()->Items()) {
            ASSERT_GT(window->Data().ReadFloat(item.object->Section(), u"PVyp"_s, -1), 0)
                << "the compartments were calculated on opening";
            sections << item.object->Section();
            // The value written equals the default used for reading, so a value left alone and a
            // value removed both read as -1 and fail the check for more than zero after the
            // command.
            window->Data().WriteFloat(item.object->Section(), u"PVyp"_s, -1);
        }
    }
    Menu(u"acPrepocist");
    EXPECT_EQ(main->Action(u"acPrepocist"_s)->shortcut(), QKeySequence(u"Ctrl+F5"_s));
    // The values are read without waiting, so the command has to finish the calculation before
    // trigger() returns.
    for (const QString& section : std::as_const(sections))
        EXPECT_GT(window->Data().ReadFloat(section, u"PVyp"_s, -1), 0) << section.toStdString();
    // The command must also put back what it may change while it works: the painting of the window
    // and the cursor.
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(MainCommandsTest, TheTextStoreCommandShowsAndHidesThePanelAndIsCheckedByIt)
{
    QAction* sklad = main->Action(u"acSkladTextu"_s);
    // The starting state is read instead of assumed. If the panel starts hidden, before is false,
    // and after the first command the state is true, isHidden() false and the action checked; the
    // second command turns it all back.
    const bool before = window->GetCheckBoxSekce();
    Menu(u"acSkladTextu");
    EXPECT_EQ(window->GetCheckBoxSekce(), !before);
    // isHidden() tells whether the panel itself was hidden, whatever page is in front; isVisible()
    // would also depend on its parents.
    EXPECT_EQ(window->findChild<QWidget*>(u"pnTools"_s)->isHidden(), before);
    EXPECT_EQ(sklad->isChecked(), !before);
    Menu(u"acSkladTextu");
    EXPECT_EQ(window->GetCheckBoxSekce(), before);
    EXPECT_EQ(sklad->isChecked(), before);
}

TEST_F(MainCommandsTest, AllRoomsOpenInAWindowOfTheirOwnAndGoBackWhenItCloses)
{
    QWidget* page = window->pcMain()->widget(T_MainVyp::pgMistnosti);
    auto* rooms = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
    ASSERT_TRUE(page->isAncestorOf(rooms));
    EXPECT_EQ(main->Action(u"acMistnosti"_s)->shortcut(), QKeySequence(u"Ctrl+M"_s));
    Menu(u"acMistnosti");
    // The list widget stays the same object and only its parents change, so window() gives the
    // main window before the command and the separate window after it.
    QWidget* host = rooms->window();
    ASSERT_NE(host, main.get());
    EXPECT_EQ(host->windowTitle(), u"Všechny místnosti v objektu"_s);
    EXPECT_EQ(host->objectName(), u"TempForm_pnMistnostXXX"_s);
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(page->isAncestorOf(rooms));
    EXPECT_FALSE(window->JdouZobrazitMistnosti());
    main->UpdateActions();
    EXPECT_FALSE(main->Action(u"acMistnosti"_s)->isEnabled()) << "the panel is out already";
    // The list still shows all the rooms after the move, so nothing was lost by giving it another
    // parent.
    EXPECT_EQ(rooms->count(), window->Mistnosti()->Count());

    host->close();
    // Waits through the event loop, because the panel may return only after close() itself has
    // come back.
    QTRY_VERIFY(page->isAncestorOf(rooms));
    EXPECT_TRUE(window->JdouZobrazitMistnosti());
    main->UpdateActions();
    EXPECT_TRUE(main->Action(u"acMistnosti"_s)->isEnabled());

    // Closing the document with the window open brings the panel home first.
    Menu(u"acMistnosti");
    // Held in a QPointer, which turns null when the window is destroyed; a plain pointer could not
    // be tested for that afterwards.
    QPointer<QWidget> again = rooms->window();
    ASSERT_NE(again.data(), main.get());
    // With the changed flag cleared the document closes without a question, which no driver here
    // would answer.
    window->Zmeny().wZmena(false);
    Menu(u"acZavrit");
    QTRY_VERIFY(main->CalcWindows().isEmpty());
    QTRY_VERIFY(!again);
}

TEST_F(MainCommandsTest, PrintItemAndADropOnThePrinterPrintThePartOfTheCompartment)
{
    TJustListBox* useky = FocusList(u"lbUseky", T_MainVyp::pgUseky);
    // Read before the command, which turns to the results page and takes the focus away from the
    // list.
    const QString name = window->Useky()->AktPol()->Name;
    Menu(u"acTisknoutPolozku");
    auto* caption = window->Vysledky()->findChild<QLabel*>(u"pnNastaveniVysledku"_s);
    EXPECT_EQ(caption->text(), u"Jen požární úsek \"%1\""_s.arg(name));
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgVysledky);
    const QString protocol = window->findChild<QTextEdit*>(u"rve"_s)->toPlainText();
    EXPECT_TRUE(protocol.contains(name)) << protocol.left(400).toStdString();

    // The printer takes the list from the drop as the command takes the focused one.
    window->findChild<QTextEdit*>(u"rve"_s)->clear();
    // Both the caption and the protocol are emptied first, otherwise what the menu command left
    // there would satisfy the checks made after the drop.
    caption->clear();
    Drop(u"imTisk", useky);
    EXPECT_EQ(caption->text(), u"Jen požární úsek \"%1\""_s.arg(name));
    EXPECT_FALSE(window->findChild<QTextEdit*>(u"rve"_s)->toPlainText().isEmpty());
}

TEST_F(MainCommandsTest, ACompartmentDroppedOnTheClipboardPastesAsACopy)
{
    TJustListBox* useky = FocusList(u"lbUseky", T_MainVyp::pgUseky);
    // The copy goes without its rooms, so only its own name is asked for.
    window->CopyMistnosti_ = false;
    const int count = window->Useky()->Count();
    Drop(u"imSchranka", useky);
    const QString clip = QApplication::clipboard()->text();
    // The clipboard text opens with an identifier of the kind of object copied, and the rest is
    // the copy itself.
    EXPECT_TRUE(clip.startsWith(ClipID(2))) << clip.left(80).toStdString();
    // The copy's name is asked for: the proposed one is taken.
    test::ModalDriver naming([](QDialog* d) { d->accept(); });
    // The paste goes to the list that has the focus, so it is given to the compartments again
    // before the command.
    FocusList(u"lbUseky", T_MainVyp::pgUseky);
    Menu(u"acVlozit");
    ASSERT_EQ(window->Useky()->Count(), count + 1);
    // The pasted compartment comes last. It needs a GUID of its own, because two objects sharing
    // one could not be told apart.
    EXPECT_NE(window->Useky()->Items().last().object->ReadGUID(), window->Useky()->Items().first().object->ReadGUID());
}

// The lines of a saved file that another save of it has not, and the other way round.
std::string ChangedLines(const QByteArray& was, const QByteArray& now)
{
    // Builds the message of a failed comparison in two parts: the surroundings of the first line
    // that differs, and then the lines found in only one of the files. When one file is merely the
    // beginning of the other, the first part stays empty.
    const QList<QByteArray> a = was.split('\n'), b = now.split('\n');
    QByteArray out;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) {
            // Shows up to three lines before the difference and seven after it: for i = 10 in a
            // long file k runs from 7 to 17. The value() call gives an empty line where the newer
            // file has already ended, so k is bounded by the older file alone.
            for (qsizetype k = std::max<qsizetype>(0, i - 3); k < std::min(a.size(), i + 8); ++k)
                out += "was " + a[k].trimmed() + "   now " + b.value(k).trimmed() + '\n';
            break;
        }
    // Lines are compared by content without their position, so a line that only moved is not
    // listed here and shows in the first part alone.
    for (const QByteArray& line : b)
        if (!a.contains(line))
            out += "+ " + line.trimmed() + '\n';
    for (const QByteArray& line : a)
        if (!b.contains(line))
            out += "- " + line.trimmed() + '\n';
    // Cut to 2000 bytes, so that two entirely different files do not flood the test's output.
    return out.left(2000).toStdString();
}

// Hostile copies of a compartment with its rooms, pasted from the Edit menu into the compartment
// list: refused before anything is pasted, or after some rooms were (the user cancels a room's
// name, the compartment's own section is of another kind). Each leaves the file that the next
// save writes byte for byte as it was.
TEST_F(MainCommandsTest, ARefusedPasteLeavesTheSavedFileByteForByte)
{
    const QString file = window->FileName();
    // The compartment with the most rooms, so that a paste can fail between two of them.
    int row = -1;
    // Starting from one with a strict comparison accepts only compartments of two rooms or more,
    // and the first of equals wins: room counts of 1, 3 and 3 choose row 1.
    qsizetype most = 1;
    for (int i = 0; i < window->Useky()->Count(); ++i)
        if (auto* u = dynamic_cast<tUsek*>(window->Useky()->rPol(i)); u && u->MojeMistnosti().size() > most) {
            most = u->MojeMistnosti().size();
            row = i;
        }
    ASSERT_GE(row, 0) << "kancelare has a compartment of two rooms";
    TJustListBox* useky = FocusList(u"lbUseky", T_MainVyp::pgUseky);
    useky->setCurrentRow(row);
    Menu(u"acKopirovat");
    const QStringList copy = QApplication::clipboard()->text().split(u"\r\n"_s);
    const QString roomHead = u'[' + QString::fromUtf16(idMistnost) + u'\\';
    qsizetype room = -1, roomEnd = copy.size();
    for (qsizetype i = 1; i < copy.size(); ++i)
        if (copy[i].startsWith(u'[')) {
            // The end is looked for before the start, so the header that opens the room section
            // does not close it at once. With headers at 1, 20 and 35, of which 20 is the first
            // room, room becomes 20 and roomEnd 35. A room section that comes last keeps the size
            // of the copy as its end.
            if (room >= 0 && roomEnd == copy.size())
                roomEnd = i;
            if (room < 0 && copy[i].startsWith(roomHead, Qt::CaseInsensitive))
                room = i;
        }
    ASSERT_GE(room, 0) << "the copy holds its rooms";
    QStringList missing = copy, control = copy, foreign = copy;
    // Takes out the header and the lines of the first room section, 15 lines in a copy where it
    // spans 20 to 35, and leaves the rest of the copy untouched.
    missing.remove(room, roomEnd - room);
    // The control character goes in behind the bracket and the first character of the name, so the
    // line still looks like a section header and only its name is spoiled.
    control[room].insert(2, QChar(7));
    // The compartment's own section named as a room's: its rooms go in before that is seen.
    const QString usekHead = u'[' + QString::fromUtf16(idUsek) + u'\\';
    ASSERT_TRUE(foreign[1].startsWith(usekHead, Qt::CaseInsensitive)) << foreign[1].toStdString();
    // Only the kind at the front is exchanged; what follows it in the header is kept.
    foreign[1] = roomHead + foreign[1].mid(usekHead.size());

    struct Case
    {
        const char* what;
        QStringList text;
        int namesGiven; // name dialogs answered before one is cancelled; -1 all
        bool told;      // a message says why
    };
    const Case cases[] = {
        {"a listed room missing", missing, -1, true},
        {"a room header with a control character", control, -1, true},
        {"the second room's name cancelled", copy, 2, false},
        {"the compartment's section of a room", foreign, -1, true},
    };
    // The selected room is not the last one, where undoing the pasted rooms leaves the selection.
    window->findChild<TJustListBox*>(u"lbMistnosti"_s)->setCurrentRow(0);
    // A refused paste leaves nothing to save; the file is saved anyway, once the calculation
    // that a change starts after its delay is done, which writes its results again.
    const auto save = [&] {
        // The order matters: the delay lets a pending calculation start, the wait lets it finish,
        // and the events deliver its results. Only then is the document marked as changed and
        // saved, so a late result cannot slip into the next file.
        QTest::qWait(700);
        window->WaitVypocet();
        QApplication::processEvents();
        window->wZmena(true);
        Menu(u"acUlozit");
        return test::ReadBytes(file);
    };
    // The first save brings the file to the form that the program writes, and the second gives the
    // bytes to compare with. A difference found later then comes from the paste and not from a
    // first save.
    save();
    const QByteArray saved = save();
    ASSERT_FALSE(saved.isEmpty());
    const int compartments = window->Useky()->Count(), rooms = window->Mistnosti()->Count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::clipboard()->setText(c.text.join(u"\r\n"_s));
        int names = 0;
        QString messages;
        // A timer is used because the number of dialogs differs from case to case. It fires also
        // in the event loops that the modal dialogs run, and on each tick it answers the one that
        // is on top.
        QTimer answers;
        answers.setInterval(5);
        QObject::connect(&answers, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick may come when no dialog is open or when one is not shown yet; it is then left
            // to a later tick.
            if (!d || !d->isVisible())
                return;
            // The naming dialog is known by its object name. Any other dialog counts as a message,
            // whose text is kept for the check of c.told.
            if (d->objectName() != u"T_NovaPolozka"_s) {
                Answer(messages, u"OK"_s)(d);
                return;
            }
            // With namesGiven = 2 the first two dialogs see names as 0 and 1 and are accepted; the
            // third sees 2, is rejected and leaves names at 3. With -1 the first condition fails,
            // names stays 0 and each name is accepted.
            if (c.namesGiven >= 0 && names++ >= c.namesGiven)
                d->reject();
            else
                d->accept();
        });
        answers.start();
        FocusList(u"lbUseky", T_MainVyp::pgUseky);
        Menu(u"acVlozit");
        // Stopped before the checks, so that no dialog of the following save is answered
        // unnoticed.
        answers.stop();
        EXPECT_EQ(!messages.isEmpty(), c.told) << messages.toStdString();
        if (c.namesGiven >= 0) {
            EXPECT_EQ(names, c.namesGiven + 1) << "the paste came as far as the cancelled name";
        }
        EXPECT_EQ(window->Useky()->Count(), compartments);
        EXPECT_EQ(window->Mistnosti()->Count(), rooms);
        // Has to be asked before save(), which marks the document as changed itself.
        EXPECT_FALSE(window->Modified());
        // Each case is compared with the same first file, so a trace left by an earlier case would
        // show up as well.
        const QByteArray now = save();
        EXPECT_TRUE(now == saved) << "the save after the refused paste differs from the one before:\n"
                                  << ChangedLines(saved, now);
    }
}

// Leaves the document closed at the start, because the template and the mode of the program have
// to be written before it is opened.
class DemoTextsTest : public MainCommandsTest
{
protected:
    bool OpensAtStart() const override { return false; }
};

TEST_F(DemoTextsTest, DemoTextsAskFirstAndThenFillEveryChapterText)
{
    // The current template with chapters of the project and of each building.
    test::WriteStructureTemplate(main->rTemplateName(), {test::ChapterRow(1, 0, 1, u"Popis stavby"_s),
                                                         test::ChapterRow(2, 0, 2, u"Požárně bezpečnostní řešení"_s)});
    // The demo texts are a command of the SUPER mode.
    _Ini().WriteBool(u"Program"_s, u"SuperUser"_s, true);
    Open(u"kancelare"_s);
    TReportEdit* texty = window->Stavba().ReportEdit();
    ASSERT_TRUE(texty);
    QStringList chapters;
    const ChapterTree& tree = texty->Chapters();
    // Nodes that belong to a building are passed over. For the others the editor name is kept,
    // which is the key under which their text is stored in the section that the lambda below
    // reads.
    for (int node : tree.PostOrder())
        if (tree.Node(node).UserText() && !tree.Node(node).stavebniObjekt)
            chapters << tree.Node(node).editName;
    ASSERT_EQ(chapters.size(), 2) << texty->TemplateName().toStdString();
    // Decodes the stored chapter into a document and gives its plain words. A chapter with nothing
    // stored is not loaded and gives an empty text.
    const auto text = [&](const QString& chapter) {
        RichDocument doc;
        const QString stored = window->Data().ReadString(u"\\Objekt\\"_s, chapter, QString());
        if (!stored.isEmpty())
            doc.load(StringToStream(stored));
        return doc.document()->toPlainText();
    };
    const QString before = text(chapters.first());

    {
        // The block ends the life of this answer before the driver that says "Yes" is made, so the
        // two do not compete for the same question.
        test::Reply no(u"No"_s);
        Menu(u"acDemoTexty");
        ASSERT_TRUE(no.driver.Seen());
        EXPECT_TRUE(no.text.contains(u"POZOR Všechny texty budou přepsány!!!"_s)) << no.text.toStdString();
    }
    EXPECT_EQ(text(chapters.first()), before) << "No changes nothing";

    QString told;
    std::unique_ptr<test::ModalDriver> done;
    // The driver of the closing message is made inside the first one, before "Yes" is pressed,
    // because the message comes up while the command is still running. The string told receives
    // the question and the message one after the other.
    test::ModalDriver yes([&](QDialog* d) {
        done = std::make_unique<test::ModalDriver>(Answer(told, u"OK"_s));
        Answer(told, u"Yes"_s)(d);
    });
    Menu(u"acDemoTexty");
    ASSERT_TRUE(yes.Seen());
    ASSERT_TRUE(done && done->Seen());
    EXPECT_TRUE(told.contains(u"Hotovo, texty naplněny."_s)) << told.toStdString();
    for (const QString& chapter : std::as_const(chapters))
        EXPECT_TRUE(text(chapter).startsWith(u"Editor: "_s + chapter)) << chapter.toStdString();
}

TEST_F(MainCommandsTest, TheStructureWindowOpensOnceAndClosesWithTheMainWindow)
{
    // Looks among the top-level windows for a visible structure window. The result is a QPointer,
    // so the test can watch it turn null once the window is deleted.
    const auto open = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<TReportStruct*>(w); s && s->isVisible())
                return QPointer<TReportStruct>(s);
        return QPointer<TReportStruct>();
    };
    EXPECT_EQ(main->Action(u"acStruktura"_s)->text(), u"Definice šablony"_s);
    Menu(u"acStruktura");
    QPointer<TReportStruct> form = open();
    ASSERT_TRUE(form);
    main->UpdateActions();
    EXPECT_FALSE(main->Action(u"acStruktura"_s)->isEnabled()) << "one structure window at a time";
    form->close();
    // Waits for the deletion and not just for the hiding; the command is expected to be available
    // again after it.
    QTRY_VERIFY(!form);
    main->UpdateActions();
    EXPECT_TRUE(main->Action(u"acStruktura"_s)->isEnabled());

    Menu(u"acStruktura");
    form = open();
    ASSERT_TRUE(form);
    // An unchanged document lets the main window close without asking, so close() can return true
    // and take the structure window along.
    window->Zmeny().wZmena(false);
    EXPECT_TRUE(main->close());
    QTRY_VERIFY(!form);
}

TEST_F(MainCommandsTest, TheRemarksCommandOpensTheNotebook)
{
    QString title;
    test::ModalDriver notebook([&](QDialog* d) {
        // The title is copied while the dialog exists; after the command returns there may be no
        // dialog to ask.
        title = d->windowTitle();
        d->reject();
    });
    Menu(u"acPripominky");
    ASSERT_TRUE(notebook.Seen());
    EXPECT_EQ(title, u"Poznámky k programu"_s);
}

TEST_F(MainCommandsTest, TheAboutBoxShowsTheMascotTheDateAndCallsTheSupportLine)
{
    // The day has no leading zero, a full stop without a space follows it, and the month stands in
    // its basic form: 7 December 2026 gives "7.prosinec 2026".
    EXPECT_EQ(AboutDate(QDate(2026, 12, 7)), u"7.prosinec 2026"_s);
    EXPECT_EQ(AboutDate(QDate(2025, 1, 31)), u"31.leden 2025"_s);
    EXPECT_EQ(AboutDate(QDate(2025, 7, 1)), u"1.červenec 2025"_s);
    // Written before the box opens, so that the number checked is the one from the settings and
    // not a built-in one.
    _Ini().WriteString(u"Program"_s, u"SupportPhone"_s, u"+420 111 222 333"_s);
    QString last, told;
    bool picture = false;
    std::unique_ptr<test::ModalDriver> call;
    test::ModalDriver about([&](QDialog* d) {
        auto* image = d->findChild<QLabel*>(u"Image1"_s);
        picture = image && !image->pixmap().isNull();
        last = d->findChild<QLabel*>(u"LastAkt"_s)->text();
        auto* phone = d->findChild<QLabel*>(u"lbTelefon"_s);
        ASSERT_TRUE(phone);
        EXPECT_TRUE(phone->text().contains(u"+420 111 222 333"_s));
        // Without a telephone program the box says whom to call.
        call = std::make_unique<test::ModalDriver>(Answer(told, u"OK"_s));
        QTest::mouseClick(phone, Qt::LeftButton);
        d->close();
    });
    Menu(u"acOProgramu");
    ASSERT_TRUE(about.Seen());
    EXPECT_TRUE(picture) << "the mascot";
    // The date shown is that of the last change of the running program's own file, so the expected
    // text is worked out from the same file.
    EXPECT_EQ(last, u"datum poslední aktualizace: "_s
                        + AboutDate(QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date()));
    // Where the system has a program that takes telephone links no message appears, so its text is
    // checked only if there was one.
    if (call->Seen()) {
        EXPECT_TRUE(told.contains(u"+420 111 222 333"_s)) << told.toStdString();
    }
}

TEST_F(MainCommandsTest, ASaveSaysThatItSaved)
{
    // Nothing in the document differs; the flag alone is what makes it count as changed.
    window->wZmena(true);
    ASSERT_TRUE(window->Modified());
    Menu(u"acUlozit");
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(main->StatusText(0), u"Soubor \"%1\" uložen."_s.arg(window->FileName()));
}

TEST_F(MainCommandsTest, ImportIsOfferedOnlyWithTheExportToolBesideTheProgram)
{
    // The tool's presence is looked up when the main window is made, so after the file is created
    // the window has to be made anew to see it.
    EXPECT_FALSE(main->Action(u"acImport"_s)->isEnabled());
    QFile tool(ImportExporterFileName(AppExeName()));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // The file lies beside the test program and not in the temporary directory, so it is removed
    // even when a check fails; left there, it would enable the command in other tests.
    const auto remove = qScopeGuard([&] { tool.remove(); });
    // The document's window goes with the main window, so the pointer is cleared first.
    window = nullptr;
    // Destroyed explicitly, because assigning the new window directly would construct it while the
    // old one was still alive.
    main.reset();
    main = std::make_unique<T_MainKalorix>(MainOptions{false, false});
    EXPECT_TRUE(main->Action(u"acImport"_s)->isEnabled());
}

// The print options as the settings dialog sets them, and the protocol or the results after.
class PrintOptionsTest : public MainCommandsTest
{
protected:
    bool OpensAtStart() const override { return false; }
    // Goes through the settings dialog and not straight to the stored value, so that what the
    // dialog does on being accepted, for documents already open too, is part of the test. The
    // driver has to exist before the command, which returns only when the dialog is closed.
    void SetOption(const QString& box, bool on)
    {
        test::ModalDriver dialog([&](QDialog* d) {
            auto* check = d->findChild<QCheckBox*>(box);
            ASSERT_TRUE(check) << box.toStdString();
            check->setChecked(on);
            d->accept();
        });
        Menu(u"acNastaveni");
        ASSERT_TRUE(dialog.Seen());
    }
    QString Protocol()
    {
        // The protocol is read right after the click, so it must be composed before click()
        // returns.
        window->findChild<QToolButton*>(u"btPrintObjekt"_s)->click();
        return window->findChild<QTextEdit*>(u"rve"_s)->toPlainText();
    }
};

TEST_F(PrintOptionsTest, PnAnAndTheExtendedOutputsAppearInTheProtocolAsTheirOptionsSay)
{
    // ČSN 73 0802: pn and an, switched off and on again in the open document.
    Open(u"kancelare"_s);
    // The tab that ends each label is part of the search, so a longer label with the same
    // beginning does not count as a match.
    const QStringList pnAn{u"Nahodilé požární zatížení pn\t"_s, u"Součinitel a pro nahodilé požární zatížení an\t"_s};
    const auto has = [](const QString& protocol, const QStringList& lines) {
        bool all = true;
        for (const QString& line : lines)
            all = all && protocol.contains(line);
        return all;
    };
    // Not the negation of has: with one of two lines present both give false, so a partly printed
    // group fails whichever way it is checked.
    const auto none = [](const QString& protocol, const QStringList& lines) {
        for (const QString& line : lines)
            if (protocol.contains(line))
                return false;
        return true;
    };
    EXPECT_TRUE(has(Protocol(), pnAn)) << "on by default";
    // The document stays open across the change, so the new setting has to reach the next protocol
    // without opening it again.
    SetOption(u"cbTiskPnAn"_s, false);
    EXPECT_FALSE(_Ini().ReadBool(u"Program"_s, u"TiskPnAn"_s, true)) << "stored at once";
    EXPECT_TRUE(none(Protocol(), pnAn));
    SetOption(u"cbTiskPnAn"_s, true);
    EXPECT_TRUE(has(Protocol(), pnAn));
    window->Zmeny().wZmena(false);
    Menu(u"acZavrit");
    QTRY_VERIFY(main->CalcWindows().isEmpty());

    // ČSN 73 0804: the extended outputs and pn, each protocol of a document just opened.
    const QStringList extended{u"Parametr odvětrání F1\t"_s, u"Koeficient k3\t"_s, u"Rychlost odhořívání vm\t"_s};
    const QStringList pn{u"Nahodilé požární zatížení pn\t"_s};
    const auto fresh = [&] {
        // The copy from the previous round is removed first, since Open would fail on an existing
        // file. Each round then begins with the unchanged example.
        QFile::remove(dir.filePath(u"garaze.kxc"_s));
        Open(u"garaze"_s);
        const QString protocol = Protocol();
        EXPECT_FALSE(protocol.contains(u"! ! ! ! !"_s)) << protocol.toStdString();
        window->Zmeny().wZmena(false);
        Menu(u"acZavrit");
        // The wait is written out because QTRY_VERIFY returns without a value on failure, which a
        // lambda that returns a string does not allow.
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->CalcWindows().isEmpty(); }));
        return protocol;
    };
    const QString both = fresh();
    EXPECT_TRUE(has(both, extended) && has(both, pn)) << both.toStdString();
    // The options go off one after the other, giving three protocols: with both groups, with pn
    // alone and with neither. The middle one proves that the extended outputs do not take pn with
    // them.
    SetOption(u"cbTiskEx"_s, false);
    const QString noExtended = fresh();
    EXPECT_TRUE(none(noExtended, extended) && has(noExtended, pn)) << noExtended.toStdString();
    SetOption(u"cbTiskPnAn"_s, false);
    const QString neither = fresh();
    EXPECT_TRUE(none(neither, extended) && none(neither, pn)) << neither.toStdString();
}

TEST_F(PrintOptionsTest, IntermediateResultsShowInTheResultsOnceSetAndTheDocumentIsRecalculated)
{
    Open(u"kancelare"_s);
    const auto results = [&] {
        QStringList lines;
        for (int i = 0; i < window->VysledkyPR()->count(); ++i)
            lines << window->VysledkyPR()->item(i)->text();
        return lines.join(u'\n');
    };
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    // The results come from a calculation that ends on its own time. Waiting for some of them
    // first keeps the next check from passing on an empty list.
    QTRY_VERIFY(!results().isEmpty());
    EXPECT_FALSE(results().contains(u"  ho="_s)) << results().toStdString();
    // The dialog starts a new calculation and does not wait for it, so the list is polled for up
    // to ten seconds, here and again after the option is switched off.
    SetOption(u"cbMezivysledky"_s, true);
    EXPECT_TRUE(main->Mezivysledky());
    QTRY_VERIFY_WITH_TIMEOUT(results().contains(u"  ho="_s), 10000);
    SetOption(u"cbMezivysledky"_s, false);
    QTRY_VERIFY_WITH_TIMEOUT(!results().contains(u"  ho="_s), 10000);
}

TEST_F(PrintOptionsTest, TheGroupOneTextIsTheUsersOrTheDefaultOne)
{
    ASSERT_FALSE(main->TextProCSN730834.isEmpty());
    EXPECT_TRUE(main->TextProCSN730834.first().startsWith(u"^B"_s));
    // With nothing stored by the user the default text is the one in force; the dialog below
    // replaces it.
    EXPECT_EQ(main->Text0834(), main->TextProCSN730834);
    // The settings' text page starts with the default and what is written there prints.
    test::ModalDriver dialog([&](QDialog* d) {
        auto* memo = d->findChild<QPlainTextEdit*>(u"CSN730834I"_s);
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->toPlainText(), main->TextProCSN730834.join(u'\n'));
        memo->setPlainText(u"Vlastní závěr\ndruhý řádek"_s);
        d->accept();
    });
    Menu(u"acNastaveni");
    ASSERT_TRUE(dialog.Seen());
    // The text of the memo comes back as one entry for each line, so the line break typed above
    // makes two.
    EXPECT_EQ(main->Text0834(), (QStringList{u"Vlastní závěr"_s, u"druhý řádek"_s}));
    // The editor that prints a group I compartment takes it.
    Open(u"kancelare"_s);
    IVypocet* editor = window->AktVypocet(342);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->Text0834(), main->Text0834());
}

// What the working window showed when it went.
class WorkingWindowRecorder : public QObject
{
public:
    // The filter lasts as long as the recorder, so the recorder has to be made before the file is
    // opened.
    WorkingWindowRecorder() { qApp->installEventFilter(this); }
    ~WorkingWindowRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Taken at the moment of hiding, when the title and the hint hold their last texts. Later
        // the window may be gone, and with it the label.
        if (auto* w = qobject_cast<T_Pracuji*>(watched); w && e->type() == QEvent::Hide)
            seen << w->windowTitle() + u" | "_s + w->Info->text();
        return false;
    }
    QStringList seen;
};

TEST_F(PrintOptionsTest, TheWorkingWindowShowsWhileAFileOpensWithTheProgramsHints)
{
    WorkingWindowRecorder recorder;
    Open(u"kancelare"_s);
    ASSERT_FALSE(recorder.seen.isEmpty());
    EXPECT_TRUE(recorder.seen.first().startsWith(u"Otevírám soubor | "_s)) << recorder.seen.first().toStdString();
    EXPECT_TRUE(recorder.seen.first().contains(u" | Soubor \""_s))
        << "the hint of the opening: " << recorder.seen.first().toStdString();
    // The shared pointer to the working window must be null again, or later code would take the
    // window for one still shown.
    EXPECT_FALSE(Pracuji) << "gone once the file is open";
}

// The style sets of the report texts: the template's or the intro page's, as the settings choose.
class StyleSetsTest : public MainCommandsTest
{
protected:
    bool OpensAtStart() const override { return false; }
    bool WithDatabase() const override { return true; }
    // Makes a set of one text style and one paragraph style, both with the same name. The size
    // serves as the space after a paragraph too, so one number tells the sets apart in both
    // tables: 13 for the template and 21 for the intro page.
    static RichStyleTable Set(const QString& family, double size)
    {
        RichStyleTable set;
        RichTextStyle text;
        text.name = u"Normální"_s;
        text.fontFamily = family;
        text.pointSize = size;
        set.addText(text);
        RichParaStyle para;
        para.name = u"Normální"_s;
        para.spaceAfter = size;
        set.addPara(para);
        return set;
    }
    // Index 0 stands for the intro page's set and 1 for the template's. The box must be enabled,
    // because a choice made in a disabled one is not something that a user could do.
    void ChooseStyle(int index)
    {
        test::ModalDriver dialog([&](QDialog* d) {
            auto* box = d->findChild<QComboBox*>(u"cbVolbaStylu"_s);
            ASSERT_TRUE(box && box->isEnabled());
            box->setCurrentIndex(index);
            d->accept();
        });
        Menu(u"acNastaveni");
        ASSERT_TRUE(dialog.Seen());
    }
    // The chapter editor of "Texty pro PBŘ" with the focus, holding a text of its chapter.
    QTextEdit* ChapterEditor()
    {
        // The pages are turned from the outside in before the focus is set, as an editor on a
        // hidden page could not take it. The typing and the commands on the active editor depend
        // on that focus.
        window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
        auto* stavba = window->findChild<QTabWidget*>(u"pcStavba"_s);
        if (stavba)
            stavba->setCurrentIndex(1);
        QTextEdit* editor = window->Stavba().ReportEdit()->RVEditor();
        main->activateWindow();
        editor->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }));
        return editor;
    }
    void SetUp() override
    {
        // The base comes first: it makes the main window, whose template name is needed for the
        // files written next, and it opens no document yet. A document opened by a test then finds
        // the template and both style sets in place.
        MainCommandsTest::SetUp();
        test::WriteStructureTemplate(main->rTemplateName(), {test::ChapterRow(1, 0, 1, u"Popis stavby"_s)});
        T_Editor::SaveStyle(main->rTemplateName(), Set(u"Courier"_s, 13));
        T_Editor::SaveStyle(u"{UVOD}"_s, Set(u"Times"_s, 21));
        // The template's style chosen once already (the intro page was stored).
        _Ini().WriteInteger(u"Program"_s, u"VolbaStylu"_s, 1);
    }
};

TEST_F(StyleSetsTest, TheChapterTextsTakeTheTemplatesStyleSetOrTheIntroPagesAsTheSettingsChoose)
{
    Open(u"kancelare"_s);
    TReportEdit* texty = window->Stavba().ReportEdit();
    ASSERT_TRUE(texty);
    EXPECT_EQ(window->ActiveStyleName(), window->TemplateName());
    // The set has a single text style, so index 0 is enough to tell which set the document has
    // taken.
    EXPECT_EQ(texty->Document().styles().text(0).pointSize, 13) << "the template's set on opening";
    QTextEdit* editor = ChapterEditor();
    QTest::keyClicks(editor, u"Text kapitoly"_s);
    EXPECT_EQ(main->ActiveEditor(), editor);

    // Chosen while the chapter is open and holds typed words, so the change has to restyle a
    // living document and not just the next one opened.
    ChooseStyle(0);
    EXPECT_EQ(window->ActiveStyleName(), u"{UVOD}"_s);
    const RichStyleTable& styles = texty->Document().styles();
    EXPECT_EQ(styles.text(0).fontFamily, u"Times"_s);
    EXPECT_EQ(styles.text(0).pointSize, 21);
    EXPECT_EQ(styles.para(0).spaceAfter, 21);
    EXPECT_EQ(texty->RVEditor()->toPlainText(), u"Text kapitoly"_s) << "the text keeps its words";
    // The text shown takes the set's look.
    const QTextCharFormat shown = texty->RVEditor()->document()->firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(shown.fontPointSize(), 21);

    // Going back proves that the intro page's set did not overwrite the one stored for the
    // template.
    ChooseStyle(1);
    EXPECT_EQ(window->ActiveStyleName(), window->TemplateName());
    EXPECT_EQ(texty->Document().styles().text(0).pointSize, 13);
}

TEST_F(StyleSetsTest, CtrlClearFormatMakesTheTextPlainInTheIntroPagesStyleSet)
{
    Open(u"kancelare"_s);
    QTextEdit* editor = ChapterEditor();
    QTest::keyClicks(editor, u"Tucne"_s);
    // Formats the words directly with bold and 30 points, over the style. Clearing has to remove
    // both, so the weight and the size are checked separately afterwards.
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(30);
    all.mergeCharFormat(bold);
    QAction* clear = main->TextBars().Action(u"acClearFormat"_s);
    QToolButton* button = nullptr;
    // The action may sit on one of several toolbars, and widgetForAction() gives null on the
    // others. The button itself is needed because only a mouse click can carry the Ctrl key;
    // trigger() takes no modifier.
    for (QToolBar* bar : main->findChildren<QToolBar*>())
        if (!button)
            button = qobject_cast<QToolButton*>(bar->widgetForAction(clear));
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), u"Tucne"_s);
    const RichDocument* rich = RichTextBars::RichOf(editor);
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->styles().textCount(), 1) << "the styles reset to the set's";
    // The template's set is the one chosen in SetUp, yet the result is Times: with Ctrl the
    // command goes to the intro page's set regardless of the choice.
    EXPECT_EQ(rich->styles().text(0).fontFamily, u"Times"_s);
    const QTextCharFormat shown = editor->document()->firstBlock().begin().fragment().charFormat();
    EXPECT_NE(shown.fontWeight(), QFont::Bold);
    EXPECT_EQ(shown.fontPointSize(), 21);
}

TEST_F(StyleSetsTest, AnEditedTemplateTakesTheIntroPagesStyleSetOnlyWhenItIsChosen)
{
    _Ini().WriteBool(u"Program"_s, u"SuperUser"_s, true);
    Open(u"kancelare"_s);
    const auto edited = [&] {
        double size = 0;
        test::ModalDriver driver([&](QDialog* d) {
            // The size is read while the editor is open, since its document goes away with the
            // dialog. The dialog is then closed in any case, so the command can return.
            if (auto* editor = qobject_cast<T_Editor*>(d); editor && editor->ActiveDocument())
                size = editor->ActiveDocument()->styles().text(0).pointSize;
            d->close();
        });
        Menu(u"acUpravitSablonu");
        EXPECT_TRUE(driver.Seen());
        return size;
    };
    EXPECT_NE(edited(), 21) << "the template's own styles";
    ChooseStyle(0);
    EXPECT_EQ(edited(), 21);
}

// "Definice šablony": the texts edited there take the active style set, and the template composed
// there always starts from the intro page's set.
TEST_F(StyleSetsTest, TheStructureWindowEditsInTheActiveSetAndComposesInTheIntroPagesSet)
{
    // Before any calculation is open, too: the set a calculation would take.
    for (const int choice : {-1, 1, 0}) {
        SCOPED_TRACE(choice);
        // The pass with -1 opens no document and touches no setting, so the stored choice 1 from
        // SetUp applies. The document is opened in the second pass and stays open for the third.
        if (choice >= 0) {
            if (!window)
                Open(u"kancelare"_s);
            ChooseStyle(choice);
        }
        Menu(u"acStruktura");
        QPointer<TReportStruct> form;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<TReportStruct*>(w); s && s->isVisible())
                form = s;
        ASSERT_TRUE(form);
        const RichStyleTable& edited = form->ChapterDocument().styles();
        ASSERT_GT(edited.textCount(), 0);
        // Choices -1 and 1 both mean the template's set, Courier at 13 points; only 0 gives Times
        // at 21.
        EXPECT_EQ(edited.text(0).fontFamily, choice != 0 ? u"Courier"_s : u"Times"_s);
        EXPECT_EQ(edited.text(0).pointSize, choice != 0 ? 13 : 21);
        const auto* list = form->findChild<QComboBox*>(u"cbStyly"_s);
        ASSERT_TRUE(list && list->count() > 0);
        EXPECT_EQ(list->itemText(0), u"Normální"_s) << "the style list offers the set's styles";

        form->Action(u"acBuild"_s)->trigger();
        // Composing writes the template to its file, which is read back here, so the check covers
        // what was stored and not what the window shows. Its set is Times at 21 points in all
        // three passes.
        QFile f(form->TemplateFile(form->SelectedTemplate()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        RichDocument composed;
        composed.load(f.readAll());
        ASSERT_GT(composed.styles().textCount(), 0);
        ASSERT_GT(composed.styles().paraCount(), 0);
        EXPECT_EQ(composed.styles().text(0).fontFamily, u"Times"_s);
        EXPECT_EQ(composed.styles().text(0).pointSize, 21);
        EXPECT_EQ(composed.styles().para(0).spaceAfter, 21);
        form->close();
        // The next pass looks for a visible structure window, so this one has to be gone before it
        // starts.
        QTRY_VERIFY(!form);
    }
}

// Practice texts are written in the intro page's set also while the template's set is chosen.
TEST_F(StyleSetsTest, PracticeTextsAreWrittenInTheIntroPagesSet)
{
    _Ini().WriteBool(u"Program"_s, u"SuperUser"_s, true);
    Open(u"kancelare"_s);
    QString told;
    std::unique_ptr<test::ModalDriver> done;
    test::ModalDriver yes([&](QDialog* d) {
        done = std::make_unique<test::ModalDriver>(Answer(told, u"OK"_s));
        Answer(told, u"Yes"_s)(d);
    });
    Menu(u"acDemoTexty");
    ASSERT_TRUE(yes.Seen());
    // The key under which the chapter's text is stored comes from a row with the same numbers as
    // the one in the template; the title is left empty because it is not needed for the key.
    const QString stored =
        window->Data().ReadString(u"\\Objekt\\"_s, test::ChapterRow(1, 0, 1, QString()).Editor(), QString());
    ASSERT_FALSE(stored.isEmpty());
    RichDocument doc;
    doc.load(StringToStream(stored));
    ASSERT_GT(doc.styles().textCount(), 0);
    // SetUp leaves the template's set chosen, so a text written in the active set would show
    // Courier and 13 here.
    EXPECT_EQ(doc.styles().text(0).fontFamily, u"Times"_s);
    EXPECT_EQ(doc.styles().text(0).pointSize, 21);
}

// Another template picked in the box restyles the report shown in its style set; the words stay.
TEST_F(StyleSetsTest, TheReportShownTakesTheStyleSetOfTheTemplatePicked)
{
    Open(u"kancelare"_s);
    Menu(u"acGenerovat");
    // A reference to the report's own document, so the checks after the choice see the same report
    // restyled.
    const RichDocument& report = window->Zprava()->Editor();
    // The structure alone generates no words; the engineer writes some.
    QTest::keyClicks(window->Zprava()->View(), u"Doplneny text"_s);
    const QString text = report.document()->toPlainText();
    ASSERT_TRUE(text.contains(u"Doplneny text"_s));
    const QString other = QFileInfo(main->rTemplateName()).path() + u"/Druhá.kxt"_s;
    test::WriteStructureTemplate(other, {test::ChapterRow(1, 0, 1, u"Popis stavby"_s)});
    T_Editor::SaveStyle(other, Set(u"Courier"_s, 17));
    // The list is filled again after the new file and its style set are written, otherwise the box
    // would not offer the template.
    main->FillTemplateList();
    QComboBox* box = main->TemplateBox();
    const int index = box->findText(u"Druhá"_s);
    ASSERT_GE(index, 0);
    // Picked with the mouse: the box takes the focus from the report.
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
    box->setCurrentIndex(index);
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex() alone
    // would not tell the program that another template was picked.
    emit box->activated(index);
    ASSERT_GT(report.styles().textCount(), 0);
    EXPECT_EQ(report.styles().text(0).fontFamily, u"Courier"_s);
    EXPECT_EQ(report.styles().text(0).pointSize, 17);
    EXPECT_EQ(report.document()->toPlainText(), text);
}

TEST_F(StyleSetsTest, TheCompleteReportTakesTheIntroPagesStyleSetWhenItIsChosen)
{
    Open(u"kancelare"_s);
    // Generates the report anew under the current choice and gives the size of its first text
    // style, or -1 for a report without styles, which cannot be mistaken for a size.
    const auto generated = [&] {
        Menu(u"acGenerovat");
        const RichStyleTable& styles = window->Zprava()->Editor().styles();
        return styles.textCount() > 0 ? styles.text(0).pointSize : -1.0;
    };
    EXPECT_NE(generated(), 21) << "the template's own styles";
    ChooseStyle(0);
    EXPECT_EQ(generated(), 21);
}

} // namespace
