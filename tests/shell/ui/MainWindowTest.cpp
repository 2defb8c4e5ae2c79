#include "core/SettingsFixture.h"
#include "support/Examples.h"
#include "support/ui/ModalDriver.h"

#include "core/app/InNastaveni.h"
#include "core/datafile/DataFile.h"
#include "core/text/Cp1250.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/ui/EditN.h"
#include "core/ui/HintPause.h"
#include "core/ui/JustListBox.h"
#include "database/dmKalorix.h"
#include "report/ui/Editor.h"
#include "shell/SpellChecker.h"
#include "shell/TemplateUnpack.h"
#include "shell/ui/About.h"
#include "shell/ui/MainKalorix.h"
#include "report/ui/PreviewForm.h"
#include "shell/ui/RichTextBars.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/ui/MainVyp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFontComboBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextLayout>
#include <QTreeWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A calculation window whose saves are counted (or fail) and which holds a text box and a
// numeric field for the focus rules.
class FakeCalcWindow : public CalcWindow
{
public:
    // The path is just remembered: nothing is read or created, so a test may pass the name of a
    // file that does not exist. The object names matter, because the status bar shows "edNazev"
    // when that box has the focus. Both inputs are children of the window and die with it.
    FakeCalcWindow(const QString& file) : fFile(file)
    {
        auto* layout = new QVBoxLayout(this);
        Edit = new QLineEdit(this);
        Edit->setObjectName(u"edNazev"_s);
        Edit->setText(u"Úsek 1"_s);
        layout->addWidget(Edit);
        Number = new TEditN(this);
        Number->setObjectName(u"Pn"_s);
        layout->addWidget(Number);
    }
    QString FileName() const override { return fFile; }
    bool Modified() const override { return Dirty; }
    // A failing save throws before either counter moves, so the counts tell completed saves. The
    // automatic kind goes to AutoSaves and skips OnSave; the ordinary kind goes to Saves and then
    // calls the hook. Dirty is left as it was, so Modified() keeps its answer until a test changes
    // the flag.
    void Save(bool autoSave) override
    {
        if (Fail)
            throw Exception(u"Disk je plný"_s);
        (autoSave ? AutoSaves : Saves)++;
        if (!autoSave && OnSave)
            OnSave();
    }
    // Called after a completed ordinary save. A test that expects the window to be deleted can
    // count through this hook into a variable of its own, which stays readable when Saves is gone
    // with the window.
    std::function<void()> OnSave;

    QLineEdit* Edit;
    TEditN* Number;
    bool Dirty = false;
    bool Fail = false;
    int Saves = 0, AutoSaves = 0;

private:
    QString fFile;
};

// Accepts the next message box and keeps its text.
std::function<void(QDialog*)> AcceptKeepingText(QString& text)
{
    // The string is captured by reference, so it has to outlive the driver that holds this
    // function. Label texts are appended without a separator and the string is not cleared first,
    // which is why callers look for a part of it with contains() instead of comparing the whole.
    return [&text](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            text += l->text();
        d->accept();
    };
}

// Holds the temporary home and the one running main window. A test decides when the window starts,
// so that files and settings can be prepared beforehand, and may destroy and start it again to see
// what was remembered.
class MainWindowTest : public test::SettingsFixture
{
protected:
    // The folders and variables have to be in place before Start(), since the window finds its
    // documents folder, dictionary and desktop entries below the home it sees at that time. With
    // the real home the tests would write among the user's own files.
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // The names are string literals, so the stored pointers stay valid for the whole run.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            saved.append({v, qgetenv(v)});
        home = dir.filePath(u"home"_s);
        QDir().mkpath(home + u"/run"_s);
        // The desktop standard wants the runtime folder to be accessible to its owner alone, and
        // Qt checks the permissions when it asks for that folder.
        QFile::setPermissions(home + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/.local/share"_s));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + u"/run"_s));
        // The clipboard belongs to the whole process. Text left by an earlier test would decide
        // whether Paste is enabled in this one.
        QApplication::clipboard()->clear();
    }
    // The window goes first, while the temporary home and the settings are still there, because
    // its destruction stores values. The factory is cleared next: the one set by UseFakes()
    // captures this fixture and must not outlive it. The base class, set up first, is taken down
    // last.
    void TearDown() override
    {
        main.reset();
        SetCalcWindowFactory({});
        // qgetenv() gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing. Testing isNull() keeps the two apart, so an empty HOME comes
        // back empty and a missing one is removed again.
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        test::SettingsFixture::TearDown();
    }
    // The new window is fully built before the assignment destroys a previous one. A test that
    // restarts the program therefore calls main.reset() first; otherwise two main windows would
    // exist for a moment, and the old one would store its settings after the new one had read
    // them.
    void Start(bool database = false)
    {
        MainOptions options;
        options.OpenDatabase = database;
        main = std::make_unique<T_MainKalorix>(options);
        main->show();
        // Focus, geometry and visibility checks need a window that is really on the screen. A
        // failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void UseFakes()
    {
        SetCalcWindowFactory([this](const QString& file, const QString&) {
            auto* w = new FakeCalcWindow(file);
            fakes << w;
            return w;
        });
    }
    QString Docs() const { return home + u"/Documents/Kalorix/"_s; }
    // The states are recomputed before the answer is read. Without that call the test would see
    // the state from before its latest change of focus, selection, clipboard or document.
    bool Enabled(const char16_t* action)
    {
        main->UpdateActions();
        return main->Action(QString::fromUtf16(action))->isEnabled();
    }
    // Tests change and save documents, so they get a copy in the temporary folder and the example
    // stays as it is. QFile::copy() does not overwrite: a second call for the same example within
    // one test gives back the first copy with whatever was saved into it.
    QString Copy(const QString& example)
    {
        const QString target = dir.filePath(example + u".kxc"_s);
        QFile::copy(test::ExampleDocument(example), target);
        return target;
    }

    QString home;
    QList<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<T_MainKalorix> main;
    QList<QPointer<FakeCalcWindow>> fakes;
};

TEST_F(MainWindowTest, FirstStartMakesTheFoldersAndTheDatabaseThenRemembersTheVersion)
{
    // A script lying in the template folder is the user's: the start does not run it.
    QDir().mkpath(Docs() + u"Šablony"_s);
    // Written before the start, so the window finds the file already lying there. The table it
    // would create is looked for at the end of the test, which shows whether the script was run.
    QFile script(Docs() + u"Šablony/ReportDefine.sql"_s);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("CREATE TABLE Podstrceno(x);");
    script.close();
    Start(true);
    for (const char* f : {"Výpočty", "Výsledky", "Šablony", "Databáze"})
        EXPECT_TRUE(QFileInfo(Docs() + QString::fromUtf8(f)).isDir()) << f;
    EXPECT_TRUE(QFile::exists(Docs() + u"Databáze/Kalorix.db"_s));
    EXPECT_EQ(main->WorkDir, Docs() + u"Výpočty/"_s);
    EXPECT_EQ(main->HistoryDir, Docs() + u"Výpočty/__historie/"_s);
    EXPECT_EQ(main->DefaultFileName, Docs() + u"Výpočty/KALORIX.DEF"_s);
    ASSERT_TRUE(Tdm::Instance());
    EXPECT_TRUE(Tdm::Instance()->Enabled());
    EXPECT_FALSE(_Ini().ReadString(u"Program"_s, u"aVerze"_s, QString()).isEmpty());
    // The settings are empty on a first start, so these two are the built-in defaults.
    EXPECT_EQ(main->AutoSave(), 15);
    EXPECT_EQ(main->HideNormy, 6291456);
    // The carried templates are unpacked and offered, the building blocks are not.
    for (const char* t : {"_Main.kxt", "_BasicTemplate.kxt", "Kalorix Office.kxt", "Kalorix Office.kxi"})
        EXPECT_TRUE(QFile::exists(Docs() + u"Šablony/"_s + QString::fromUtf8(t))) << t;
    EXPECT_EQ(_Ini().ReadInteger(u"Program"_s, u"VerzeTemplate"_s, 0), TemplateGeneration);
    // Four template files were just found in the folder, yet one entry is offered. The two names
    // with a leading underscore and the .kxi file are left out, which leaves "Kalorix Office",
    // shown without its extension.
    EXPECT_EQ(main->TemplateBox()->count(), 1);
    EXPECT_EQ(main->TemplateBox()->currentText(), u"Kalorix Office"_s);
    EXPECT_EQ(main->rTemplateName(), Docs() + u"Šablony/Kalorix Office.kxt"_s);
    EXPECT_FALSE(Tdm::Instance()->TableExists(u"Podstrceno"_s));
}

// A later start runs the carried report definitions only into a database that has none.
TEST_F(MainWindowTest, ALaterStartFillsEmptyReportDefinitionsAndLeavesFilledOnes)
{
    Start(true);
    Tdm* dm = Tdm::Instance();
    ASSERT_TRUE(dm && dm->Enabled());
    // The number of carried rows is taken from the first start instead of being written here, so
    // the test holds when definitions are added. It must be above zero, or the refill below would
    // prove nothing.
    const int carried = dm->SelectAsInteger(u"SELECT count(*) FROM ReportDefine"_s);
    ASSERT_GT(carried, 0);
    // The first case empties the table, so the next start has to bring back the full number. The
    // second works on the refilled table and removes one row: the start must then leave carried -
    // 1, whereas running the definitions again would change the number.
    const struct
    {
        const char* before;
        int rows;
    } cases[] = {
        {"DELETE FROM ReportDefine", carried},
        {"DELETE FROM ReportDefine WHERE rowid IN (SELECT rowid FROM ReportDefine LIMIT 1)", carried - 1},
    };
    for (const auto& c : cases) {
        dm->Connection().ExecSQL(QString::fromUtf8(c.before));
        main.reset();
        Start(true);
        // Asked for again after the restart instead of using the pointer obtained from the earlier
        // run, whose main window has been destroyed.
        dm = Tdm::Instance();
        ASSERT_TRUE(dm && dm->Enabled());
        EXPECT_EQ(dm->SelectAsInteger(u"SELECT count(*) FROM ReportDefine"_s), c.rows) << c.before;
    }
}

TEST_F(MainWindowTest, StoredHintPauseAppliesAtStart)
{
    const int before = HintHidePause();
    // The pause is shared by the whole process and is not part of the settings, so the fixture
    // does not put it back. The guard does, even when the test leaves early.
    const auto restore = qScopeGuard([before] { SetHintHidePause(before); });
    _Ini().WriteInteger(u"Program"_s, u"HideHintPause"_s, 4321);
    Start();
    EXPECT_EQ(HintHidePause(), 4321);
}

// The stored font of the window with the placement's family, on the window and on its bars.
TEST_F(MainWindowTest, StoredMainFontAppliesInThePlacementsFamily)
{
    // The family is the part that gets replaced: Serif, 13 points, bold comes out as Tahoma, 13
    // points, bold. QFont::family() returns the requested name, so the check does not depend on
    // Tahoma being installed.
    QFont stored(u"Serif"_s, 13);
    stored.setBold(true);
    _Ini().WriteFont(u"Main"_s, stored);
    Start();
    const auto* bar = main->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    for (const QFont& f : {main->font(), bar->font()}) {
        EXPECT_EQ(f.family(), u"Tahoma"_s);
        EXPECT_EQ(f.pointSize(), 13);
        EXPECT_TRUE(f.bold());
    }
}

// The document window takes the main window's font throughout, sets none of its own, and so
// follows the main window's font when that changes later.
TEST_F(MainWindowTest, DocumentWindowTakesAndFollowsTheMainFont)
{
    QFont stored(u"Serif"_s, 13);
    stored.setItalic(true);
    _Ini().WriteFont(u"Main"_s, stored);
    Start();
    const QString file = Copy(u"kancelare"_s);
    // Setting this hook answers the open command without a dialog, so the document is open when
    // trigger() returns.
    main->PickOpenFile = [file](const QString&) { return file; };
    main->Action(u"acOtevrit"_s)->trigger();
    auto* window = qobject_cast<T_MainVyp*>(main->ActiveCalcWindow());
    ASSERT_NE(window, nullptr);
    const auto controls = window->findChildren<QWidget*>();
    ASSERT_FALSE(controls.isEmpty());
    // Checks the window together with the controls collected above. The list is taken once and
    // used for both calls, which also makes sure the very same widgets follow the later change
    // instead of being built anew.
    const auto expect = [&](int size, bool italic) {
        for (const QWidget* w : QList<QWidget*>{window} + controls) {
            // Controls that set a font of their own keep it for themselves and what they hold,
            // and menus are windows of their own; every other one has the window's.
            if (w->window() != main.get())
                continue;
            // WA_SetFont is set on a widget whose own setFont() was called, not on the children
            // that inherit from it. The walk therefore goes up from the widget to just below the
            // window: a label inside a panel with its own font is passed over although the label
            // has no such mark. For the window itself the loop does not run, so it is checked.
            bool own = false;
            for (const QWidget* p = w; p != window; p = p->parentWidget())
                own = own || p->testAttribute(Qt::WA_SetFont);
            if (own)
                continue;
            ASSERT_EQ(w->font().family(), u"Tahoma"_s) << w->metaObject()->className();
            ASSERT_EQ(w->font().pointSize(), size) << w->metaObject()->className();
            ASSERT_EQ(w->font().italic(), italic) << w->metaObject()->className();
        }
    };
    EXPECT_FALSE(window->testAttribute(Qt::WA_SetFont));
    expect(13, true);
    // Both the size and the slant change, so a control that kept either of the old values is
    // caught. Qt passes the new font down to widgets without a font of their own, which is why the
    // window must not set one.
    QFont changed = main->font();
    changed.setPointSize(15);
    changed.setItalic(false);
    main->setFont(changed);
    expect(15, false);
}

TEST_F(MainWindowTest, MenusToolbarsAndTheFiveStatusPanels)
{
    Start();
    QStringList menus;
    for (QAction* a : main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{u"&Soubor"_s, u"&Edit"_s, u"Zobrazit"_s, u"&Nástroje"_s, u"&Konstrukce"_s,
                                  u"&Výstup"_s, u"&Okna"_s, u"&Pomoc"_s}));
    QStringList bars;
    // The search returns the bars in the order in which they hang under the window, so the
    // comparison fixes their order as well as their titles.
    for (QToolBar* t : main->findChildren<QToolBar*>())
        bars << t->windowTitle();
    EXPECT_EQ(bars, (QStringList{u"Soubor"_s, u"Edit"_s, u"Nástroje"_s, u"Šablona"_s, u"Přesunou do..."_s,
                                 u"Konstrukce"_s, u"Databáze"_s, u"Písmo"_s, u"Styl"_s, u"Text"_s, u"Odstavec"_s,
                                 u"Seznam"_s}));
    // These belong to Panel1 to Panel4, hence the index shifted by one. The first panel, number 0,
    // has no width checked here.
    const int widths[] = {160, 40, 20, 20};
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(main->statusBar()->findChild<QLabel*>(u"Panel%1"_s.arg(i))->width(), widths[i - 1]);
    EXPECT_EQ(main->Action(u"acNovy"_s)->shortcut(), QKeySequence(u"Ctrl+N"_s));
    EXPECT_EQ(main->Action(u"acGenerovat"_s)->shortcut(), QKeySequence(u"F9"_s));
    // Without a calculation window its commands are off; the rest are on.
    for (auto a : {u"acZavrit", u"acUlozit", u"acUlozitJako", u"acKaskada", u"acGenerovat", u"acKopirovat"})
        EXPECT_FALSE(Enabled(a)) << QString::fromUtf16(a).toStdString();
    for (auto a : {u"acNovy", u"acOtevrit", u"acKonec", u"acKalkulacka", u"acOProgramu"})
        EXPECT_TRUE(Enabled(a)) << QString::fromUtf16(a).toStdString();
    // Panel glyphs go by the first letter.
    main->InfoDB(u"aktualizace"_s);
    EXPECT_FALSE(main->statusBar()->findChild<QLabel*>(u"Panel3"_s)->text().isEmpty());
    main->InfoDB(u"x"_s);
    EXPECT_TRUE(main->statusBar()->findChild<QLabel*>(u"Panel3"_s)->text().isEmpty());
    // The status bar command hides the bar and is remembered.
    main->Action(u"acStavovyRadek"_s)->trigger();
    EXPECT_TRUE(main->statusBar()->isHidden());
    main.reset();
    // The default handed to ReadBool() is true, so false can come just from a value that was
    // stored. It is read after the window is gone, since that is when the storing must have
    // happened at the latest.
    EXPECT_FALSE(_Ini().ReadBool(u"Program"_s, u"Stavový řádek"_s, true));
}

TEST_F(MainWindowTest, DocumentsFromTheCommandLineTheOpenDialogAndClosing)
{
    Start();
    const QString a = Copy(u"kancelare"_s), b = Copy(u"sklad"_s);
    // Three arguments, one window: the first is a document, the second does not exist and is
    // reported in the status bar, and "/NE" opens nothing.
    main->OpenStartFiles({a, dir.filePath(u"chybi.kxc"_s), u"/NE"_s});
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), a);
    // The missing file is named; the document opens in the calculation window.
    EXPECT_TRUE(main->StatusText(0).contains(u"chybi.kxc"_s)) << main->StatusText(0).toStdString();
    EXPECT_EQ(main->ActiveCalcWindow()->objectName(), u"MainVyp"_s);
    EXPECT_TRUE(Enabled(u"acZavrit"));

    main->PickOpenFile = [&](const QString& folder) {
        EXPECT_EQ(folder, main->WorkDir) << "the first open dialog starts in the work folder";
        return b;
    };
    main->Action(u"acOtevrit"_s)->trigger();
    ASSERT_EQ(main->CalcWindows().size(), 2);
    main->CreateMDIChild(a);  // the window already open comes to the front
    EXPECT_EQ(main->CalcWindows().size(), 2);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), a);
    // Opening the first document gave {a} and the second {b, a}. Asking for the first again merely
    // activated its window, so it did not move to the front of the recent files.
    EXPECT_EQ(main->Recent().Items, (QStringList{b, a}));

    main->Action(u"acZavrit"_s)->trigger();
    // The window is deleted through the event loop, not inside the close command. A test has no
    // running loop that would get to it, so pending events are run first and the deferred
    // deletions are then delivered explicitly. Without this the count could still include the
    // closing window.
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->CalcWindows().first()->FileName(), b);

    // Closing remembers the desktop and the recent files for the next start.
    main->close();
    main.reset();
    QStringList desktop, recent;
    _Ini().ReadStrings(u"DeskTop"_s, desktop);
    _Ini().ReadStrings(u"Recent Files"_s, recent);
    // The two lists differ on purpose: the desktop holds what was open at the end, which is just
    // the second document, while the recent files still know the one closed before.
    EXPECT_EQ(desktop, QStringList{b});
    EXPECT_EQ(recent, (QStringList{b, a}));
    // With 1 a start without file names reopens the stored desktop; the next test uses 2, which
    // asks for a new document. The value is written between the two runs, after the old window has
    // finished storing.
    _Ini().WriteInteger(u"Program"_s, u"Spuštění"_s, 1);
    Start();
    main->OpenStartFiles({});
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->CalcWindows().first()->FileName(), b);
    EXPECT_EQ(main->Recent().Items, (QStringList{b, a}));
}

TEST_F(MainWindowTest, CommandLineOfMissingFilesOpensNothingElse)
{
    _Ini().WriteInteger(u"Program"_s, u"Spuštění"_s, 2);
    Start();
    // The setting asks for a new document, but a name was given on the command line. Even though
    // that file is missing, the setting is not followed and no window appears.
    main->OpenStartFiles({dir.filePath(u"chybi.kxc"_s)});
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    // Without names: a new document by the setting, from the default content of the wizard.
    test::ModalDriver wizard([](QDialog* d) {
        auto* list = d->findChild<QComboBox*>(u"cbVzor"_s);
        list->setCurrentIndex(0);
        emit list->activated(0);
        d->findChild<QPushButton*>(u"BtnNext"_s)->click();
    });
    main->OpenStartFiles({});
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), main->WorkDir + u"Nový soubor 1.KXC"_s);
}

TEST_F(MainWindowTest, RecentFilesListAndAFileThatIsGone)
{
    // With room for three, opening d1 to d4 leaves d4, d3, d2, newest first, and d1 drops out. The
    // array counts from zero, so those are files[3], files[2] and files[1].
    _Ini().WriteInteger(u"Program"_s, u"MaxHistorie"_s, 3);
    UseFakes();
    Start();
    QStringList files;
    for (int i = 1; i <= 4; ++i) {
        files << dir.filePath(u"d%1.kxc"_s.arg(i));
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        main->CreateMDIChild(files.last());
    }
    EXPECT_EQ(main->Recent().Items, (QStringList{files[3], files[2], files[1]}));
    QMenu* menu = main->findChild<QMenu*>(u"mnPosledni"_s);
    ASSERT_EQ(menu->actions().size(), 3);

    QFile::remove(files[1]);
    // The button is found by its object name, so the test does not depend on the language of its
    // caption.
    test::ModalDriver yes([](QDialog* d) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == u"Yes"_s)
                b->click();
    });
    // Entry 2 is the last of the three, d2, which was just removed from the disk. Agreeing to the
    // question takes it out of both the list and the menu. The same menu object is read again
    // below, so it has to be refilled in place and not replaced.
    menu->actions().at(2)->trigger();
    EXPECT_TRUE(yes.Seen());
    EXPECT_EQ(main->Recent().Items, (QStringList{files[3], files[2]}));
    EXPECT_EQ(menu->actions().size(), 2);
}

TEST_F(MainWindowTest, CopyAndPasteFollowTheFocus)
{
    UseFakes();
    Start();
    auto* w = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(dir.filePath(u"a.kxc"_s)));
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(main.get());
    w->Edit->setFocus();
    // Focus arrives through window system events, not within setFocus(), so the test waits up to
    // two seconds for it. The states checked next depend on who has the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Edit->hasFocus(); }, 2000));
    EXPECT_FALSE(Enabled(u"acKopirovat")) << "nothing selected";
    EXPECT_TRUE(Enabled(u"acVlozit"));
    EXPECT_EQ(main->StatusText(1), u"edNazev"_s);
    EXPECT_TRUE(Enabled(u"acVlozitJmeno"));
    // The double click copies the name shown in the panel to the clipboard and leaves the focus in
    // the text box, so the selection checks below still apply to that box.
    QTest::mouseDClick(main->statusBar()->findChild<QLabel*>(u"Panel1"_s), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"edNazev"_s) << "the name of the focused input";

    w->Edit->selectAll();
    EXPECT_TRUE(Enabled(u"acKopirovat"));
    EXPECT_TRUE(Enabled(u"acVyjmout"));
    main->Action(u"acKopirovat"_s)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"Úsek 1"_s);

    // Copied calculation objects never go into a text box.
    QApplication::clipboard()->setText(u"Kalorix: SeznamID=00000001\r\n..."_s);
    EXPECT_FALSE(Enabled(u"acVlozit"));

    // A numeric field is no plain text box.
    w->Number->setFocus();
    // The focus may land on the field itself or on a child inside it, so either counts as having
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Number->isAncestorOf(QApplication::focusWidget()) || w->Number->hasFocus(); }, 2000));
    EXPECT_FALSE(Enabled(u"acKopirovat"));
    EXPECT_FALSE(Enabled(u"acVlozit"));
    EXPECT_TRUE(main->StatusText(1).isEmpty());

    // Without a calculation window nothing is copied or pasted.
    main->Action(u"acZavritVse"_s)->trigger();
    // Closing leaves the deletion of the windows to the event loop. It is forced here so that the
    // list is empty before the command state is asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    EXPECT_FALSE(Enabled(u"acVlozit"));
}

TEST_F(MainWindowTest, AutoSaveSavesCopiesAndReportsAFailure)
{
    UseFakes();
    Start();
    auto* a = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(dir.filePath(u"a.kxc"_s)));
    auto* b = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(dir.filePath(u"b.kxc"_s)));
    // Two documents give one automatic save apiece, and neither is written under its own name: the
    // ordinary counter stays at zero.
    EXPECT_TRUE(main->RunAutoSave());
    EXPECT_EQ(main->StatusText(0), u"Uložení hotovo"_s);
    EXPECT_EQ(a->AutoSaves, 1);
    EXPECT_EQ(b->AutoSaves, 1);
    EXPECT_EQ(a->Saves, 0) << "the documents themselves are not touched";
    // The second document now throws. The run reports false, still saves the first one again, and
    // puts the text of the exception into the status bar in place of the success message.
    b->Fail = true;
    EXPECT_FALSE(main->RunAutoSave());
    EXPECT_EQ(a->AutoSaves, 2) << "one failure does not stop the others";
    EXPECT_TRUE(main->StatusText(0).contains(u"nezdařilo"_s));
    EXPECT_TRUE(main->StatusText(0).contains(u"Disk je plný"_s));
    EXPECT_NE(main->StatusText(0), u"Uložení hotovo"_s);

    main->wAutoSave(0);
    EXPECT_EQ(main->AutoSave(), 0);
    // Save is on only for a modified document.
    EXPECT_FALSE(Enabled(u"acUlozit"));
    // This document was opened last and is the active one, and it is the active document whose
    // Modified() decides the Save command.
    b->Dirty = true;
    EXPECT_TRUE(Enabled(u"acUlozit"));
}

TEST_F(MainWindowTest, HandedOverNamesAreBothOpened)
{
    UseFakes();
    Start();
    const QString a = dir.filePath(u"a.kxc"_s), b = dir.filePath(u"b.kxc"_s);
    for (const QString& f : {a, b}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    main->OpenHandedOver({a, b});
    ASSERT_EQ(main->CalcWindows().size(), 2);
    EXPECT_EQ(main->CalcWindows()[0]->FileName(), a);
    EXPECT_EQ(main->CalcWindows()[1]->FileName(), b);
}

// A template on the command line of the start is edited alone and the program ends with the
// editor; one handed over by a second start or dropped on the window is edited in the running
// program, which goes on with its documents.
TEST_F(MainWindowTest, ATemplateEndsTheProgramOnlyWhenTheProgramWasStartedWithIt)
{
    enum class Way { Started, HandedOver, Dropped };
    UseFakes();
    // The template editor is one shared object that does not belong to the main window and would
    // otherwise stay for the following tests. The guard frees it even when an assertion ends the
    // test early.
    const auto freed = qScopeGuard([] { FreeEditor(); });
    for (const Way way : {Way::Started, Way::HandedOver, Way::Dropped}) {
        SCOPED_TRACE(int(way));
        // In the two cases where the program is already running, a document is opened first, so
        // that the end of the round can show it survived. A start with the template alone has no
        // document.
        const bool goesOn = way != Way::Started;
        Start();
        const QString document = dir.filePath(u"a.kxc"_s);
        QFile(document).open(QIODevice::WriteOnly);
        if (goesOn)
            main->OpenStartFiles({document});
        const QString kxt = QFileInfo(main->rTemplateName()).absoluteFilePath();
        ASSERT_TRUE(QFileInfo::exists(kxt));
        QString edited;
        {
            // The driver lives in an inner block, so it is finished before the results are looked
            // at. The name is read while the editor is still open. An ASSERT inside the function
            // leaves just that function, so the test itself goes on.
            test::ModalDriver driver([&](QDialog* d) {
                auto* editor = qobject_cast<T_Editor*>(d);
                ASSERT_TRUE(editor);
                edited = editor->ActiveFile();
                d->close();
            });
            // Both drag events keep a pointer to this data without owning it, so it is declared
            // before them. They are built in every round but sent in the Dropped case alone;
            // sendEvent() delivers at once, which allows them to live on the stack.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(kxt)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            switch (way) {
            case Way::Started: main->OpenStartFiles({kxt}); break;
            case Way::HandedOver: main->OpenHandedOver({kxt}); break;
            case Way::Dropped:
                QApplication::sendEvent(main.get(), &enter);
                QApplication::sendEvent(main.get(), &drop);
                break;
            }
            EXPECT_TRUE(driver.Seen());
        }
        EXPECT_EQ(edited, kxt);
        // The program's end may arrive through the event loop, so the loop gets a moment before
        // the window's visibility is checked. Expected is hidden with 0 documents for Started, and
        // visible with 1 document for the other two.
        QTest::qWait(50);
        EXPECT_EQ(main->isVisible(), goesOn);
        EXPECT_EQ(main->CalcWindows().size(), goesOn ? 1 : 0);
        // The next round builds a fresh window, and this one has to be gone before that.
        main.reset();
    }
}

TEST_F(MainWindowTest, HelpOpensThePageOfTheFocusedPageThroughTheTable)
{
    Start();
    // The first name is found in the help table and gives the page listed there. The second is
    // unknown, so the page comes from the caption instead: Výpočet "A" (B) is cut down to Výpočet,
    // without the quoted name and the bracket. Comparing the decoded query keeps the accents
    // readable.
    main->CallHelp(u"tsUsek"_s, QString());
    EXPECT_EQ(main->LastHelpPage().query(QUrl::FullyDecoded), u"title=Požární_riziko"_s);
    main->CallHelp(u"T_Neznamy"_s, u"Výpočet \"A\" (B)"_s);
    EXPECT_EQ(main->LastHelpPage().query(QUrl::FullyDecoded), u"title=Výpočet"_s);
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersionAndCloses)
{
    Start();
    test::ModalDriver close([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QLabel*>(u"lbVerze"_s)->text().startsWith(u"verze: "_s));
        EXPECT_EQ(d->size(), QSize(660, 360));
        d->close();
    });
    main->Action(u"acOProgramu"_s)->trigger();
    EXPECT_TRUE(close.Seen());

    // The same form is also used as a splash, shown without blocking. Starting the update part
    // reveals the progress bar and makes the form taller than its usual 360, and an empty info
    // text brings back the standing line instead of leaving the label blank.
    T_About splash;
    splash.show();
    splash.ShowInfoText(u"Stahuji aktualizaci"_s);
    EXPECT_EQ(splash.InfoText(), u"Stahuji aktualizaci"_s);
    splash.UpdateInit();
    EXPECT_TRUE(splash.findChild<QProgressBar*>(u"pb1"_s)->isVisible());
    EXPECT_GT(splash.height(), 360);
    splash.ShowInfoText(QString());
    EXPECT_EQ(splash.InfoText(), u"Kestrom Software"_s);
}

TEST_F(MainWindowTest, SpellCheckerKeepsTheUsersWordsInTheDatabaseFolder)
{
    Start();
    ASSERT_TRUE(main->Spell().Ready()) << main->Spell().Error().toStdString();
    EXPECT_TRUE(main->Spell().IsCorrect(u"požární"_s));
    ASSERT_TRUE(main->Spell().AddToDictionary(u"Kalorixem"_s));
    // The word goes to a file beside the database although this start did not open one, so the
    // dictionary does not depend on the connection.
    EXPECT_TRUE(QFile::exists(Docs() + u"Databáze/UserSpell.dic"_s));
}

TEST_F(MainWindowTest, FileTypesAreRegisteredForTheDesktop)
{
    Start();
    // Registration uses a tool of the desktop that may be missing on the machine running the test.
    // Its presence decides which of the two final messages is expected.
    const bool tool = !QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty();
    QString message;
    test::ModalDriver ok(AcceptKeepingText(message));
    main->Action(u"acIkony"_s)->trigger();
    ASSERT_TRUE(ok.Seen());
    const QString data = home + u"/.local/share/"_s;
    for (const char* type : {"kalorix-file", "kalorix-protocol", "kalorix-pattern", "kalorix-template", "kalorix-introduce"}) {
        const QString base = QString::fromLatin1(type);
        // Without the tool the condition holds whatever was written, so the desktop entries are
        // required just where the tool exists.
        EXPECT_TRUE(QFile::exists(data + u"applications/"_s + base + u".desktop"_s) || !tool) << type;
    }
    if (tool)
        EXPECT_TRUE(message.contains(u"Ikony souborů byly obnoveny"_s)) << message.toStdString();
    else
        EXPECT_TRUE(message.contains(u"Ikony souborů nebyly obnoveny."_s)) << message.toStdString();
}

// The words of a text with the spell-check underline in its first block.
QStringList Underlined(QTextEdit* e)
{
    QStringList out;
    const QTextBlock b = e->document()->firstBlock();
    // The underline is found among the extra formats of the block's layout, which are for display
    // and not part of the document's character formats. Reading them here tells what is shown
    // without touching what would be saved. Start and length of a range count from the beginning
    // of the block.
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
            out << b.text().mid(r.start, r.length);
    return out;
}

TEST_F(MainWindowTest, RichTextToolbarsActOnTheBoundEditorWithLiveCzechSpellChecking)
{
    UseFakes();
    Start();
    auto* w = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(dir.filePath(u"a.kxc"_s)));
    ASSERT_TRUE(w);
    RichDocument rich;
    RichTextStyle normal, heading;
    normal.name = u"Normální"_s;
    heading.name = u"Nadpis"_s;
    heading.bold = true;
    heading.pointSize = 14;
    rich.styles().addText(normal);
    rich.styles().addText(heading);
    RichParaStyle para;
    para.name = u"Odstavec"_s;
    rich.styles().addPara(para);
    auto* editor = new QTextEdit(w);
    editor->setObjectName(u"reTexty"_s);
    editor->setDocument(rich.document());
    w->layout()->addWidget(editor);
    RichTextBars& bars = main->TextBars();

    EXPECT_FALSE(bars.FontBox()->isEnabled()) << "no editor bound";
    EXPECT_FALSE(Enabled(u"acPravopis"));
    // The return value is the editor that was bound before, here none; the new one is read back
    // through ActiveEditor().
    EXPECT_EQ(main->UpdateEditor(editor), nullptr);
    EXPECT_EQ(main->ActiveEditor(), editor);
    EXPECT_TRUE(bars.FontBox()->isEnabled());
    EXPECT_TRUE(Enabled(u"acPravopis"));
    EXPECT_EQ(bars.ActiveEditorName(), u"CalcWindow.reTexty"_s);
    EXPECT_EQ(bars.TextStoreFilter(), std::optional<QString>(u"CalcWindow.reTexty"_s));
    // Two text styles and one paragraph style were added, but the picker lists just the text
    // styles, with the index equal to the style number used below.
    ASSERT_EQ(bars.StyleBox()->count(), 2);
    EXPECT_EQ(bars.StyleBox()->itemText(1), u"Nadpis"_s);

    // Bold on a word leaves its numbered style and survives the native format.
    QTextCursor c(rich.document());
    // The positions used below follow from this text: "Požární" takes 0 to 7, "úsek" 8 to 12 and
    // "pozárnýý" 13 to 21. The last word is misspelt for the spell check at the end.
    rich.insertText(c, u"Požární úsek pozárnýý"_s, 0);
    c.setPosition(0);
    c.setPosition(7, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    bars.Action(u"acTucne"_s)->trigger();
    RichDocument back;
    back.load(rich.save());
    // QTextCursor::charFormat() describes the character before the cursor. Position 3 therefore
    // lies inside the bold first word and position 10 inside the second, which was not selected.
    QTextCursor at(back.document());
    at.setPosition(3);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    at.setPosition(10);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);

    // A style from the picker, then the format cleared back to the default style.
    c.setPosition(8);
    c.setPosition(12, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    // Sending the signal stands for a choice by the user. Entry 1 is the heading style, and the
    // selected word takes both its number and its size of 14 points.
    bars.StyleBox()->activated(1);
    QTextCursor probe(rich.document());
    probe.setPosition(10);
    EXPECT_EQ(probe.charFormat().intProperty(RichStyleNo), 1);
    EXPECT_EQ(probe.charFormat().fontPointSize(), 14);
    c.setPosition(0);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    bars.ClearFormat(false);
    probe.setPosition(3);
    EXPECT_EQ(probe.charFormat().intProperty(RichStyleNo), 0);
    EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(rich.document()->toPlainText(), u"Požární úsek pozárnýý"_s) << "formats only, never text";

    // The misspelt word is marked live; added to the user's words it is not any more.
    ASSERT_TRUE(main->Spell().Ready()) << main->Spell().Error().toStdString();
    bars.Recheck();
    EXPECT_EQ(Underlined(editor), QStringList{u"pozárnýý"_s});
    QTextCursor word(rich.document());
    // Position 16 lies within the misspelt word at 13 to 21. Its rectangle gives the point where a
    // right click would have landed, and the menu is made for the word under that point.
    word.setPosition(16);
    QMenu* menu = bars.SpellMenu(editor, editor->cursorRect(word).center());
    QAction* add = menu->findChild<QAction*>(u"acPridatDoSlovniku"_s);
    ASSERT_TRUE(add);
    EXPECT_TRUE(menu->findChild<QAction*>(u"acIgnorovatVse"_s));
    add->trigger();
    // The menu is handed over to the caller, who has to delete it. The underline is already gone
    // by then, with no second Recheck() from the test.
    delete menu;
    EXPECT_TRUE(Underlined(editor).isEmpty());
    QFile dic(Docs() + u"Databáze/UserSpell.dic"_s);
    ASSERT_TRUE(dic.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(dic.readAll()), u"pozárnýý\n"_s);

    // While a template is edited nothing is bound; unbinding with the focus in a text box shows
    // no stored texts.
    main->inEditTemplate = true;
    // A null result here means the request was turned down, not that no editor had been bound:
    // ActiveEditor() still gives the earlier one.
    EXPECT_EQ(main->UpdateEditor(nullptr), nullptr);
    EXPECT_EQ(main->ActiveEditor(), editor);
    main->inEditTemplate = false;
    // The function returns a reference to a flag shared by the process, so it must be set back
    // before the test goes on. Otherwise the unbinding below would be refused as well.
    InNastaveni() = true;
    EXPECT_EQ(main->UpdateEditor(nullptr), nullptr) << "nor while the settings are open";
    EXPECT_EQ(main->ActiveEditor(), editor);
    InNastaveni() = false;
    QApplication::setActiveWindow(main.get());
    w->Edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Edit->hasFocus(); }, 2000));
    EXPECT_EQ(main->UpdateEditor(nullptr), editor);
    // The filter is present but holds an empty name, which differs from having no filter at all.
    // Comparing with an optional around an empty string checks exactly that.
    EXPECT_EQ(bars.TextStoreFilter(), std::optional<QString>(QString()));
    EXPECT_FALSE(bars.FontBox()->isEnabled());
}

TEST_F(MainWindowTest, TemplateBoxOffersTheTemplatesAndTheGenerateCommandFollowsTheChoice)
{
    UseFakes();
    Start(true);
    const QString folder = Docs() + u"Šablony/"_s;
    QFile::remove(folder + u"Kalorix Office.kxt"_s);
    main->FillTemplateList();
    EXPECT_EQ(main->TemplateBox()->count(), 0) << "the building blocks are not offered";
    for (const char* f : {"A.kxt", "Kalorix Office.kxt", "b.kxi"}) {
        QFile file(folder + QString::fromUtf8(f));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    main->FillTemplateList();
    QStringList names;
    for (int i = 0; i < main->TemplateBox()->count(); ++i)
        names << main->TemplateBox()->itemText(i);
    // "Kalorix Office" comes before "A", so the order is not plain alphabetical. The .kxi file is
    // left out, as are the underscore templates that the start unpacked into the same folder.
    EXPECT_EQ(names, (QStringList{u"Kalorix Office"_s, u"A"_s}));

    auto* w = main->CreateMDIChild(dir.filePath(u"a.kxc"_s));
    QList<std::pair<QWidget*, QString>> selected;
    QObject::connect(main.get(), &T_MainKalorix::TemplateSelected,
                     [&](QWidget* window, const QString& name) { selected.append({window, name}); });
    // Choosing by name moves the box and announces the choice once, together with the window it
    // was made for.
    main->SetTemplatename(w, u"A"_s);
    EXPECT_EQ(main->TemplateBox()->currentText(), u"A"_s);
    EXPECT_EQ(selected, (QList<std::pair<QWidget*, QString>>{{w, u"A"_s}})) << "the window rereads its sections";
    EXPECT_TRUE(Enabled(u"acGenerovat"));
    EXPECT_EQ(main->Action(u"acGenerovat"_s)->statusTip(), u"Generování požární zprávy z šablony \"A\""_s);
    // The file for this name does not exist. The command is switched off and its status tip says
    // so, but the box and rTemplateName() stay with the earlier choice "A", which the refill below
    // keeps too.
    main->SetTemplatename(w, u"Chybí"_s);
    EXPECT_FALSE(Enabled(u"acGenerovat"));
    EXPECT_EQ(main->Action(u"acGenerovat"_s)->statusTip(), u"Šablona \"Chybí\" nenalezena!"_s);
    EXPECT_EQ(main->rTemplateName(), folder + u"A.kxt"_s);
    // A refill keeps the choice.
    main->FillTemplateList();
    EXPECT_EQ(main->TemplateBox()->currentText(), u"A"_s);
}

TEST_F(MainWindowTest, FilesDroppedOnTheWindowOpenAsFromTheCommandLine)
{
    UseFakes();
    Start();
    const QString a = dir.filePath(u"a.kxc"_s);
    QFile(a).open(QIODevice::WriteOnly);
    QMimeData mime;
    // One existing file, one missing file and one web address: the first opens, the second is
    // named in the status bar and the third opens no window.
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir.filePath(u"chybi.kxc"_s)), QUrl(u"https://x.cz/b.kxc"_s)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &drop);
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), a);
    EXPECT_TRUE(main->StatusText(0).contains(u"chybi.kxc"_s));

    QMimeData text;
    text.setText(u"jen text"_s);
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // The event starts out refused, so acceptance could come from the window alone. A drag with
    // plain text and no file must leave it that way.
    refused.ignore();
    QApplication::sendEvent(main.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(MainWindowTest, AnOlderVersionIsRestoredFromTheHistoryAndTheCurrentOneKept)
{
    UseFakes();
    Start();
    const QString file = dir.filePath(u"a.kxc"_s);
    // Copies are told apart by their times (the file system's clock is coarse).
    auto write = [](const QString& f, const QByteArray& bytes, int daysAgo) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        // The bytes have to reach the file before its time is set. If they were still buffered,
        // the write on closing would renew the modification time and the copies would lose their
        // order.
        out.flush();
        out.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
    };
    write(main->HistoryDir + u"a.kxc.~1~"_s, "verze 1", 2);
    write(main->HistoryDir + u"a.kxc.~2~"_s, QByteArray(3000, 'x'), 1);
    write(file, "verze 3", 0);
    auto* w = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(file));
    ASSERT_TRUE(w);
    w->Dirty = true;
    int saves = 0;
    w->OnSave = [&] { ++saves; };
    // Turns null when the window is deleted, which lets the test see that the restore closed it.
    // The count of saves sits in a local variable for the same reason.
    QPointer<FakeCalcWindow> old = w;

    QStringList rows;
    test::ModalDriver pick([&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Obnova souboru z historie"_s);
        auto* list = d->findChild<QTreeWidget*>(u"lvHistorie"_s);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + u' ' + list->topLevelItem(i)->text(2);
        // The rows are sorted newest first, so row 1 is the older copy ~1~. The sizes are whole
        // kilobytes rounded down: 3000 bytes give 2 kB and the 7 bytes of "verze 1" give 0 kB.
        list->setCurrentItem(list->topLevelItem(1));
        d->accept();
    });
    main->Action(u"acHistorie"_s)->trigger();
    ASSERT_TRUE(pick.Seen());
    EXPECT_EQ(rows, (QStringList{u"~2~   2 kB"_s, u"~1~   0 kB"_s})) << "newest first";
    EXPECT_EQ(saves, 1) << "the modified document was saved first";
    EXPECT_TRUE(old.isNull()) << "its window was closed";
    QFile restored(file);
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "verze 1");
    QFile kept(main->HistoryDir + u"a.kxc.~3~"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "verze 3");
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), file);
    EXPECT_NE(main->ActiveCalcWindow(), nullptr);

    // Cancelled: nothing changes.
    main->PickHistoryCopy = [](const QString&, const QString&) { return QString(); };
    main->Action(u"acHistorie"_s)->trigger();
    EXPECT_EQ(main->CalcWindows().size(), 1);

    // A copy that cannot be read: the error is shown, the document stays as it was and open.
    main->PickHistoryCopy = [&](const QString&, const QString&) { return main->HistoryDir + u"a.kxc.~9~"_s; };
    QString error;
    test::ModalDriver box(AcceptKeepingText(error));
    main->Action(u"acHistorie"_s)->trigger();
    EXPECT_TRUE(box.Seen());
    EXPECT_TRUE(error.contains(u"a.kxc.~9~"_s)) << error.toStdString();
    // This object is still open and at its end from the earlier read. It is closed and opened
    // again so that the content is read from the beginning of the file as it is now.
    restored.close();
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "verze 1");
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), file);
}

TEST_F(MainWindowTest, MailGoesToTheDesktopsMailToolWithTheAttachment)
{
    // A mail tool of our own on the path records what it was handed.
    const QString bin = dir.filePath(u"bin"_s), record = dir.filePath(u"mail.txt"_s);
    QDir().mkpath(bin);
    {
        QFile tool(bin + u"/xdg-email"_s);
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The script writes one argument per line into a temporary name and then renames it. The
        // test waits for the final name to appear, so it can never read a half-written list.
        tool.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KX_MAIL_RECORD.tmp\"\n"
                   "mv \"$KX_MAIL_RECORD.tmp\" \"$KX_MAIL_RECORD\"\n");
        // The inner block closes the tool before it is used: the system refuses to run a file that
        // is still open for writing.
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old search path, so this tool is found before an installed
    // one, while the shell and mv stay reachable through the rest.
    qputenv("PATH", QFile::encodeName(bin) + ':' + path);
    qputenv("KX_MAIL_RECORD", QFile::encodeName(record));
    auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        qunsetenv("KX_MAIL_RECORD");
    });
    UseFakes();
    Start();
    // The blanks and the semicolon would split the name if it went through a shell command line.
    // It has to arrive whole, so the record holds exactly four lines, with the full path as the
    // last.
    const QString file = dir.filePath(u"Výpočet; rm -rf.kxc"_s);
    QFile(file).open(QIODevice::WriteOnly);
    main->CreateMDIChild(file);
    // The tool runs as a process of its own, so its record is waited for, up to ten seconds. The
    // record is removed after reading; otherwise the second call would find the answer to the
    // first mail at once.
    auto read = [&] {
        QFile f(record);
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.exists(); }, 10000));
        f.open(QIODevice::ReadOnly);
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        f.remove();
        return lines;
    };
    main->Action(u"acMail"_s)->trigger();
    EXPECT_EQ(read(), (QStringList{u"--subject"_s, u"Výpočet; rm -rf.kxc"_s, u"--attach"_s, file}));
    main->Action(u"acSablonaMail"_s)->trigger();
    EXPECT_EQ(read(), (QStringList{u"--subject"_s, u"Šablona programu Kalorix Office."_s, u"--attach"_s,
                                   Docs() + u"Šablony/Kalorix Office.kxt"_s}));
}

TEST_F(MainWindowTest, SpellCheckOfTheBoundEditorWalksTheWrongWordsFromTheStart)
{
    UseFakes();
    Start();
    ASSERT_TRUE(main->Spell().Ready()) << main->Spell().Error().toStdString();
    auto* w = dynamic_cast<FakeCalcWindow*>(main->CreateMDIChild(dir.filePath(u"a.kxc"_s)));
    auto* editor = new QTextEdit(w);
    editor->setObjectName(u"reTexty"_s);
    // Four words are unknown, but three stops are expected: "pozárnýý" is ignored everywhere at
    // its first place, which also covers the second line, then come "chybaa" and "Kalorixem".
    // "N1.01" is passed over as a code.
    editor->setPlainText(u"pozárnýý úsek N1.01 chybaa\npozárnýý stěna Kalorixem"_s);
    // The cursor is put at the end on purpose: the check has to begin at the start of the text all
    // the same.
    editor->moveCursor(QTextCursor::End);
    main->UpdateEditor(editor);

    QStringList found;
    QString done;
    // Declared outside the dialog's function because the closing message appears while that
    // function is still pressing its last button. The driver for it is made just before that
    // press, so that it answers the message and not the spelling dialog.
    std::unique_ptr<test::ModalDriver> finished;
    test::ModalDriver dialog([&](QDialog* d) {
        // The label is read again at every stop, since the dialog stays open and moves on to the
        // next word after a button is pressed.
        auto word = [&] { return d->findChild<QLabel*>(u"lbSlovo"_s)->text(); };
        auto press = [&](const char16_t* b) { d->findChild<QPushButton*>(QString::fromUtf16(b))->click(); };
        found << word();
        press(u"btVynechatVse");     // "pozárnýý" everywhere, the second one too
        found << word();
        d->findChild<QLineEdit*>(u"edZmenitNa"_s)->setText(u"chyba"_s);
        press(u"btZmenit");
        found << word();
        finished = std::make_unique<test::ModalDriver>(AcceptKeepingText(done));
        press(u"btPridat");          // "Kalorixem" into the user's words; nothing is left
    });
    main->Action(u"acPravopis"_s)->trigger();
    ASSERT_TRUE(dialog.Seen());
    EXPECT_EQ(found, (QStringList{u"pozárnýý"_s, u"chybaa"_s, u"Kalorixem"_s})) << "a code is no word";
    EXPECT_TRUE(done.contains(u"dokončena"_s)) << done.toStdString();
    EXPECT_EQ(editor->toPlainText(), u"pozárnýý úsek N1.01 chyba\npozárnýý stěna Kalorixem"_s);
    EXPECT_TRUE(Underlined(editor).isEmpty()) << "live checking follows the choices";
    EXPECT_TRUE(main->Spell().IsCorrect(u"Kalorixem"_s));
}

TEST_F(MainWindowTest, ADoubleClickOnTheDatabasePanelShowsItsEventLog)
{
    Start(true);
    ASSERT_TRUE(Tdm::Instance());
    // The entry is written before the panel is clicked, so the box shown by the double click has
    // something recognisable to contain.
    Tdm::Instance()->Log(u"Synchronizace skončila chybou"_s);
    QString text;
    test::ModalDriver box(AcceptKeepingText(text));
    QTest::mouseDClick(main->statusBar()->findChild<QLabel*>(u"Panel3"_s), Qt::LeftButton);
    ASSERT_TRUE(box.Seen());
    EXPECT_TRUE(text.contains(u"Synchronizace skončila chybou"_s)) << text.toStdString();
    // The box took the double click's last release: let go of the button for the tests after this one.
    QTest::mouseClick(main->statusBar(), Qt::LeftButton);
}

TEST_F(MainWindowTest, DragTargetsTakeObjectListsByTheirSelectionAndTag)
{
    Start();
    TJustListBox list;
    list.AddItem(u"Úsek 1"_s);
    // A selection of -1 means none. The bin and the clipboard target refuse a list without a
    // selection and take it with one. The print target decides by the tag: 2 is taken even with
    // nothing selected, 10 is taken with a selection, while 1 and 11 are refused despite one.
    struct Case
    {
        const char16_t* target;
        int selected, tag;
        bool accepts;
    } cases[] = {
        {u"imKos", -1, 1, false}, {u"imKos", 0, 1, true},        {u"imSchranka", -1, 2, false},
        {u"imSchranka", 0, 1, true}, {u"imTisk", -1, 2, true},  {u"imTisk", 0, 10, true},
        {u"imTisk", 0, 1, false},  {u"imTisk", 0, 11, false},
    };
    for (const Case& c : cases) {
        list.SetItemIndex(c.selected);
        list.setProperty("tag", c.tag);
        EXPECT_EQ(T_MainKalorix::DragTargetAccepts(QString::fromUtf16(c.target), &list), c.accepts)
            << QString::fromUtf16(c.target).toStdString() << ' ' << c.selected << ' ' << c.tag;
    }
    EXPECT_FALSE(T_MainKalorix::DragTargetAccepts(u"imKos"_s, nullptr)) << "anything but an object list";

    // The waste bin asks the list to delete its object; without a handler nothing happens.
    int deleted = 0;
    list.SetItemIndex(0);
    // No handler is set for this first drop, which must pass without effect. The second drop calls
    // the handler, and it counts just when the sender is this very list, so the total of 1 checks
    // both the call and its argument.
    main->DropOnTarget(u"imKos"_s, &list);
    list.OnBeforeDelete = [&](QObject* sender) { deleted += sender == &list; };
    main->DropOnTarget(u"imKos"_s, &list);
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(main->findChild<QLabel*>(u"imKos"_s)->acceptDrops());
}

} // namespace

namespace {

// The example document opened through the open command.
T_MainVyp* OpenThroughTheDialog(T_MainKalorix& main, const QString& file)
{
    // The path is captured by value because the hook stays in the window after this function has
    // returned. The result is null when the active window is not the real calculation window,
    // which callers check.
    main.PickOpenFile = [file](const QString&) { return file; };
    main.Action(u"acOtevrit"_s)->trigger();
    return qobject_cast<T_MainVyp*>(main.ActiveCalcWindow());
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(MainWindowTest, AnExampleOpensInTheCalculationWindowWithItsFiveMainPages)
{
    Start();
    const QString file = Copy(u"kancelare"_s);
    T_MainVyp* w = OpenThroughTheDialog(*main, file);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->FileName(), file);
    EXPECT_EQ(w->windowTitle(), u"kancelare"_s);
    EXPECT_EQ(main->MdiArea()->activeSubWindow()->windowTitle(), u"kancelare"_s);
    EXPECT_EQ(main->StatusText(0), u"Soubor \"%1\" otevřen."_s.arg(file));
    EXPECT_FALSE(w->Modified());

    QTabWidget* pc = w->pcMain();
    EXPECT_EQ(pc->tabPosition(), QTabWidget::West);
    // The blanks are part of the captions and belong to the comparison.
    const QStringList captions{u"  Stavba a objekty"_s, u"  Požární úseky  "_s, u"  Místnosti  "_s, u"  Výsledky  "_s,
                               u"Kompletní PBŘ"_s};
    ASSERT_EQ(pc->count(), captions.size());
    for (int i = 0; i < pc->count(); ++i)
        EXPECT_EQ(pc->tabText(i), captions[i]);
    EXPECT_FALSE(pc->isTabVisible(T_MainVyp::pgMistnosti)) << "the rooms page waits for its setting";

    // The two lists show the document's objects.
    auto* useky = w->findChild<TJustListBox*>(u"lbUseky"_s);
    // At least two sections are required, so that the loop below compares the order and not just a
    // single entry. The selected row has to agree with the index held by the data as well.
    ASSERT_GT(w->Useky()->Count(), 1);
    ASSERT_EQ(useky->count(), w->Useky()->Count());
    for (int i = 0; i < useky->count(); ++i)
        EXPECT_EQ(useky->item(i)->text(), w->Useky()->Items()[i].text);
    EXPECT_EQ(useky->currentRow(), w->Useky()->rIndex());
    EXPECT_EQ(w->findChild<TJustListBox*>(u"lbMistnosti"_s)->count(), w->Mistnosti()->Count());
    EXPECT_GT(w->Mistnosti()->Count(), 0);
    // The texts page holds the chapter texts beside the text store.
    auto* texty = w->findChild<QWidget*>(u"tsTEXTY"_s);
    ASSERT_TRUE(texty);
    EXPECT_TRUE(texty->findChild<QWidget*>(u"ReportEdit"_s));
    EXPECT_TRUE(texty->findChild<QWidget*>(u"pnTools"_s));
    // The calculation's results page holds the protocol's editor, the pages of all calculations
    // and of the complete report theirs.
    EXPECT_TRUE(w->findChild<QWidget*>(u"tsVypocet"_s)->findChild<QTextEdit*>(u"rve"_s));
    EXPECT_TRUE(w->findChild<QWidget*>(u"tsVypocetAll"_s)->findChild<QTextEdit*>(u"rveAll"_s));
    EXPECT_TRUE(w->findChild<QWidget*>(u"tsZprava"_s)->findChild<QTextEdit*>(u"rvReport"_s));

    // Written while the first document is open and checked on a window created afterwards, because
    // the page's visibility is set up with the window.
    _Ini().WriteBool(u"Program"_s, u"Místnosti"_s, true);
    T_MainVyp* second = OpenThroughTheDialog(*main, Copy(u"skola"_s));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->pcMain()->isTabVisible(T_MainVyp::pgMistnosti));
    EXPECT_EQ(main->CalcWindows().size(), 2);
}

TEST_F(MainWindowTest, EditTemplateOpensTheCurrentTemplateAloneOrWithTheCalculationAsItsSource)
{
    Start();
    const auto freed = qScopeGuard([] { FreeEditor(); });
    const QString current = main->rTemplateName();
    ASSERT_TRUE(QFileInfo::exists(current));
    // Without a calculation window the editor edits the current template with the main window's options.
    struct Seen
    {
        QString file, filter;
        bool source = false;
        bool editing = false;
    } seen;
    // The values are copied while the editor is open, since both the connection to the calculation
    // and the inEditTemplate flag are gone once it closes. Closing it here also lets the command
    // return.
    auto look = [&](QDialog* d) {
        auto* editor = qobject_cast<T_Editor*>(d);
        ASSERT_TRUE(editor);
        seen = {editor->ActiveFile(), editor->Option(u"MainFilter"_s), editor->DataSource() != nullptr,
                main->inEditTemplate};
        d->close();
    };
    EXPECT_EQ(main->Action(u"acUpravitSablonu"_s)->toolTip(),
              u"Tímto tlačítkem můžete otevřít použitou šablonu v editoru, pro její úpravu."_s);
    {
        test::ModalDriver driver(look);
        main->Action(u"acUpravitSablonu"_s)->trigger();
        EXPECT_TRUE(driver.Seen());
    }
    EXPECT_EQ(seen.file, QFileInfo(current).absoluteFilePath());
    EXPECT_EQ(seen.filter, u"Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s);
    EXPECT_FALSE(seen.source);
    EXPECT_TRUE(seen.editing) << "the shared text bars keep off the editor";
    EXPECT_FALSE(main->inEditTemplate);

    // The active calculation window connects itself for as long as its template is edited.
    T_MainVyp* w = OpenThroughTheDialog(*main, Copy(u"kancelare"_s));
    ASSERT_TRUE(w);
    // Cleared so that the checks below cannot pass on values left from the first round.
    seen = {};
    {
        test::ModalDriver driver(look);
        main->Action(u"acUpravitSablonu"_s)->trigger();
        EXPECT_TRUE(driver.Seen());
    }
    EXPECT_TRUE(seen.source);
    // The file names are compared without their folders. Once the editor has closed, its data
    // source must be null again, or the shared editor would keep pointing at a window that may be
    // closed later.
    EXPECT_EQ(QFileInfo(seen.file).fileName(), QFileInfo(w->TemplateName()).fileName());
    EXPECT_EQ(aEditor().DataSource(), nullptr);
    EXPECT_FALSE(w->Modified());
}

TEST_F(MainWindowTest, ClosingAChangedDocumentAsksCancelKeepsItNoLeavesTheFileYesSavesIt)
{
    Start();
    const QString file = Copy(u"kancelare"_s);
    const QByteArray original = Bytes(file);
    // Opens the document afresh and triggers a menu command that changes it. The check of
    // Modified() matters, because an unchanged document would be closed without the question that
    // the test is about.
    auto change = [&] {
        T_MainVyp* w = OpenThroughTheDialog(*main, file);
        EXPECT_TRUE(w);
        w->GetMenuItem(344)->trigger();
        EXPECT_TRUE(w->Modified());
    };
    // Closes the active document and answers with the button of the given object name. The
    // deferred deletion is delivered before returning, so callers can count the open windows
    // straight away. The question has to name the full path of the file.
    auto close = [&](const QString& button) {
        QString text;
        test::ModalDriver driver([&](QDialog* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                text += l->text();
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName() == button)
                    b->click();
        });
        main->Action(u"acZavrit"_s)->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(driver.Seen());
        EXPECT_TRUE(text.contains(u"Soubor \"%1\" není uložen, chcete jej uložit ?"_s.arg(file))) << text.toStdString();
    };

    change();
    close(u"Cancel"_s);
    // After Cancel the document is still open and still changed, so the next close asks again
    // without another change.
    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_TRUE(main->ActiveCalcWindow()->Modified());
    close(u"No"_s);
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    EXPECT_EQ(Bytes(file), original);

    change();
    close(u"Yes"_s);
    EXPECT_TRUE(main->CalcWindows().isEmpty());
    EXPECT_NE(Bytes(file), original);
    // Differing bytes alone would also fit a damaged file, so the saved document is read back and
    // its list of sections must not be empty.
    EXPECT_TRUE(tDataFile::CreateFromFile(file)->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}).size() > 0);
    EXPECT_EQ(main->Recent().Items.value(0), file);
}

TEST_F(MainWindowTest, ANewDocumentIsSavedUnderTheNameThatTheSaveDialogGives)
{
    Start();
    // There is no file of this name, so the window starts as a new document that merely carries
    // the path.
    CalcWindow* w = main->CreateMDIChild(dir.filePath(u"Nový soubor.kxc"_s));
    ASSERT_TRUE(w);
    const QString named = dir.filePath(u"dům.kxc"_s);
    QString offered;
    // The hook receives the path that the dialog would suggest and returns the chosen one.
    main->PickSaveFile = [&](const QString& current) {
        offered = current;
        return named;
    };
    main->Action(u"acUlozitJako"_s)->trigger();
    // The dialog offers the construction's name in the document's folder.
    const auto* nazev = w->findChild<QLineEdit*>(u"Nazev"_s);
    ASSERT_TRUE(nazev);
    // With a blank construction name the document's own path is offered. Otherwise the trimmed
    // name gets the extension and stays in the same folder, so "X" would give X.kxc there.
    EXPECT_EQ(offered, nazev->text().trimmed().isEmpty() ? dir.filePath(u"Nový soubor.kxc"_s)
                                                         : dir.filePath(nazev->text().trimmed() + u".kxc"_s));
    EXPECT_EQ(w->FileName(), named);
    EXPECT_EQ(w->windowTitle(), u"dům"_s);
    EXPECT_EQ(main->MdiArea()->activeSubWindow()->windowTitle(), u"dům"_s) << "the window list shows the new name";
    EXPECT_TRUE(QFileInfo(named).isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Nový soubor.kxc"_s)));
}

// A report saved as a protocol carries its calculation: opening the protocol writes that
// calculation into "Data z protokolu" of the work folder and shows the report on its page.
TEST_F(MainWindowTest, AProtocolOpensAsTheCalculationItWasSavedFrom)
{
    Start();
    const QString file = Copy(u"kancelare"_s);
    auto* w = dynamic_cast<T_MainVyp*>(main->CreateMDIChild(file));
    ASSERT_TRUE(w);
    T_PreviewForm* preview = w->Zprava();
    EXPECT_EQ(preview->ActiveFile(), main->ReportDir + u"kancelare.kxc"_s);
    // Nothing here asks; a message would be a failure, answered so that the test goes on.
    QString message;
    // Stays alive to the end of the test and must not have seen a dialog by then. The collected
    // label text is printed if one did appear.
    test::ModalDriver driver([&](QDialog* d) {
        for (QLabel* l : d->findChildren<QLabel*>())
            message += l->text();
        d->reject();
    });
    ASSERT_NO_THROW(w->GenerujReportProObjekt(QString(), true));
    const QString report = preview->Editor().document()->toPlainText();
    ASSERT_FALSE(report.isEmpty());
    // The format is set before saving because it decides what is written: the preview began with
    // the name kancelare.kxc and here produces kancelare.kxp beside it.
    preview->SetFormat(0);
    preview->Save();
    const QString protocol = main->ReportDir + u"kancelare.kxp"_s;
    ASSERT_TRUE(QFileInfo::exists(protocol));
    // Taken from the first window before the protocol is opened, so it is the state to compare the
    // unpacked calculation with. The bytes are in code page 1250 and are converted before they are
    // parsed below.
    const QByteArray calculation = w->Data().SaveToBytes();

    auto* opened = dynamic_cast<T_MainVyp*>(main->CreateMDIChild(protocol));
    ASSERT_TRUE(opened);
    const QString document = main->WorkDir + u"Data z protokolu/kancelare.kxc"_s;
    // The work folder ends with a slash and the window may spell the path differently, so both
    // sides are normalised first.
    EXPECT_EQ(QDir::cleanPath(opened->FileName()), QDir::cleanPath(document));
    // The opened window may write its own layout keys back; the calculation is the saved one.
    const QString useky = tDataFile::CreateFromString(Cp1250ToString(calculation))->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {});
    EXPECT_FALSE(useky.isEmpty());
    EXPECT_EQ(tDataFile::CreateFromFile(document)->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}), useky);
    EXPECT_EQ(opened->pcMain()->currentIndex(), T_MainVyp::pgZprava);
    // The report text has to match the one generated before the protocol was saved, without
    // generating it again in the new window.
    EXPECT_EQ(opened->Zprava()->Editor().document()->toPlainText(), report);
    EXPECT_FALSE(driver.Seen()) << message.toStdString();
}
