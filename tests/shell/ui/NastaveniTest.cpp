/*
 * Drives the settings dialog through its real widgets and checks what reaches the ini, the
 * database, the keyring and the main window. The fixture points the user's folders at a temporary
 * home before Start creates a main window, and destroys that window before the environment is put
 * back. Tests either trigger the main window's command, with a driver working the modal dialog and
 * pressing a button, or build the dialog themselves and call Fill and later Apply. Both ways need
 * Start first, because the dialog is opened from, or built on, that main window.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/app/InNastaveni.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/text/TextFile.h"
#include "core/ui/EditConfig.h"
#include "core/ui/EditN.h"
#include "core/ui/HintPause.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "shell/MainFolders.h"
#include "shell/ui/MainKalorix.h"
#include "report/ui/Editor.h"
#include "shell/ui/Nastaveni.h"
#include "shell/ui/ServerSettingsPage.h"
#include "database/Server.h"
#include "platform/SecretStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Ini section in which the program's own settings are looked up below.
const QString P = u"Program"_s;

// Holds the main window and remembers the process-wide state a test may change, so that one test
// cannot influence the next.
class Nastaveni : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        // dir is inherited, so the base is set up before the home folder is created inside it.
        test::SettingsFixture::SetUp();
        // qgetenv gives a null array for a variable that is not set and an empty one for a
        // variable set to nothing. TearDown relies on that difference.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.append({v, qgetenv(v)});
        home = dir.filePath(u"home"_s);
        QDir().mkpath(home);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/.local/share"_s));
        // The pause belongs to the process rather than to the window, and the dialog changes it
        // while open.
        hintBefore = HintHidePause();
    }
    void TearDown() override
    {
        // The window goes first, while the redirected folders and the base fixture it was created
        // under are still in place.
        main.reset();
        // An installed picker may capture locals of a finished test by reference, so it must not
        // stay behind.
        SetFolderPicker({});
        SetHintHidePause(hintBefore);
        // A null value means the variable did not exist, so it is removed instead of being set to
        // an empty string.
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        test::SettingsFixture::TearDown();
    }
    // The flag also decides which pages show: false gives Program, Tisk and Texty, while true adds
    // Šablona and Databáze.
    void Start(bool database)
    {
        MainOptions options;
        options.OpenDatabase = database;
        main = std::make_unique<T_MainKalorix>(options);
    }
    // Titles in tab order. Hidden tabs still count in the widget, so each one is asked whether it
    // is visible.
    static QStringList VisiblePages(const T_Nastaveni& d)
    {
        QStringList l;
        for (int i = 0; i < d.pcNastaveni->count(); ++i)
            if (d.pcNastaveni->isTabVisible(i))
                l << d.pcNastaveni->tabText(i);
        return l;
    }
    // Runs the main window's command; act works on the dialog, then presses button.
    void Command(const std::function<void(T_Nastaveni&)>& act, const char* button)
    {
        // Set up before the trigger, because act and the click have to run while the dialog is
        // open.
        test::ModalDriver driver([&](QDialog* d) {
            auto* n = dynamic_cast<T_Nastaveni*>(d);
            ASSERT_TRUE(n);
            act(*n);
            // The button is found by its object name, such as OKBtn, so the text on it does not
            // matter.
            d->findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        main->Action(u"acNastaveni"_s)->trigger();
        // Without this, a command that opened no dialog would pass, since none of the checks in
        // act would have run.
        EXPECT_TRUE(driver.Seen());
    }

    QString home;
    int hintBefore = 0;
    // The names are string literals, which live as long as the program, so keeping bare pointers
    // is enough.
    QList<std::pair<const char*, QByteArray>> saved;
    // Empty until Start is called.
    std::unique_ptr<T_MainKalorix> main;
};

// Changes on every page; OK keeps them, Storno restores what was there.
struct OkCase
{
    const char* name;
    const char* button;
    // True when the changed values are expected in the ini after the button.
    bool stored;
};

class OkOrCancel : public Nastaveni, public ::testing::WithParamInterface<OkCase>
{};

const OkCase okCases[] = {{"ok", "OKBtn", true}, {"cancel", "CancelBtn", false}};

// One body serves both buttons: the edits are the same and the expectations part at t.stored.
TEST_P(OkOrCancel, KeepsOrRestoresTheValues)
{
    const OkCase& t = GetParam();
    Start(false);
    // The value the dialog must show at first and the one Storno must bring back after the live
    // change to 700.
    SetHintHidePause(1500);
    const QString work = main->WorkDir;
    const QString jinam = dir.filePath(u"jinam"_s);
    Command(
        [&](T_Nastaveni& d) {
            EXPECT_EQ(d.windowTitle(), u"Nastavení parametrů"_s);
            EXPECT_TRUE(InNastaveni());
            EXPECT_EQ(VisiblePages(d), (QStringList{u"Program"_s, u"Tisk"_s, u"Texty"_s}));
            EXPECT_EQ(d.edWorkDir->Text(), work);
            EXPECT_EQ(d.Zdrzeni->GetInteger(), 1500);
            EXPECT_EQ(d.edHlavL->text(), u"Požární zpráva"_s);
            EXPECT_EQ(d.edPaticP->text(), u"vypočteno {PROGRAM}, {DATUM} v {ČAS}"_s);
            EXPECT_EQ(d.edHlav->value(), 150);
            EXPECT_EQ(d.edBottom->value(), 20);
            EXPECT_TRUE(d.rgSpusteni[0]->isChecked());
            EXPECT_EQ(d.edAktualizace->currentIndex(), 1);
            EXPECT_FALSE(d.cbVolbaStylu->isEnabled());
            // Given without a closing separator; after OK the main window is expected to hold the
            // path with "/" added.
            d.edWorkDir->SetText(jinam);
            d.edTimer->SetInteger(3);
            // The hint pause changes at once, while the dialog is open.
            d.Zdrzeni->Edit()->setText(u"700"_s);
            EXPECT_EQ(HintHidePause(), 700);
            // The index of the chosen button is what gets stored, so Spuštění reads 2 after OK.
            d.rgSpusteni[2]->setChecked(true);
            d.cbTiskCSN->setChecked(true);
            d.edHlavL->setText(u"Zpráva"_s);
            d.edLeft->setValue(25);
            // Each line of the edit becomes one entry of the ini section, so this text is read
            // back as a list of two.
            d.CSN730834I->setPlainText(u"^BSkupina I\nodstavec c)"_s);
        },
        t.button);

    // The flag was set inside the dialog and has to be cleared whichever button closed it.
    EXPECT_FALSE(InNastaveni());
    T_Ini& ini = _Ini();
    if (t.stored) {
        EXPECT_EQ(main->WorkDir, jinam + u'/');
        EXPECT_EQ(main->AutoSave(), 3);
        EXPECT_EQ(HintHidePause(), 700);
        EXPECT_EQ(ini.ReadInteger(P, u"HideHintPause"_s, 0), 700);
        EXPECT_EQ(ini.ReadInteger(P, u"Spuštění"_s, 0), 2);
        EXPECT_TRUE(ini.ReadBool(P, u"TiskCSN"_s, false));
        EXPECT_EQ(ini.ReadString(P, u"HlavickaL"_s, QString()), u"Zpráva"_s);
        EXPECT_EQ(ini.ReadInteger(P, u"LevyOkraj"_s, 0), 25);
        QStringList text;
        ini.ReadStrings(u"Text pro ČSN 73 0834 skupina I"_s, text);
        EXPECT_EQ(text, (QStringList{u"^BSkupina I"_s, u"odstavec c)"_s}));
    } else {
        EXPECT_EQ(main->WorkDir, work);
        EXPECT_EQ(main->AutoSave(), 15);
        EXPECT_EQ(HintHidePause(), 1500);
        // The keys must be absent, not merely unchanged: a read would return the default and hide
        // a value written needlessly.
        for (const char16_t* key : {u"HideHintPause", u"Spuštění", u"TiskCSN", u"HlavickaL", u"LevyOkraj"})
            EXPECT_FALSE(ini.ini().ValueExists(P, QString::fromUtf16(key))) << QString::fromUtf16(key).toStdString();
        EXPECT_FALSE(ini.ini().SectionExists(u"Text pro ČSN 73 0834 skupina I"_s));
    }
    // The page shown last is the one the next opening starts on.
    EXPECT_TRUE(ini.ini().ValueExists(P, u"Stránka"_s));
}

INSTANTIATE_TEST_SUITE_P(Cases, OkOrCancel, ::testing::ValuesIn(okCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nastaveni, FoldersEndWithTheSeparatorAndOnlyTheFolderButtonUnpacksTemplates)
{
    Start(false);
    const QString typed = dir.filePath(u"psane"_s), picked = dir.filePath(u"vybrane"_s);
    // Answers in place of a folder dialog, which would otherwise wait for a user. The starting
    // folder passed in is ignored.
    SetFolderPicker([&](const QString& caption, const QString&) {
        EXPECT_EQ(caption, u"Vyberte složku s šablonami"_s);
        return picked;
    });
    {
        // The first dialog lives in its own block, so it is gone before the second one is built
        // and filled.
        T_Nastaveni d(*main);
        d.show();
        d.activateWindow();
        // Focus events reach only an active window, and the separator is expected once the focus
        // leaves an edit.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.Fill();
        d.edHistoryDir->Edit()->setFocus();
        d.edHistoryDir->Edit()->clear();
        d.edReportDir->Edit()->setFocus();
        // An emptied folder stays empty; adding the separator here would turn it into "/", the
        // root folder.
        EXPECT_EQ(d.edHistoryDir->Text(), QString());
        d.edReportDir->Edit()->clear();
        QTest::keyClicks(d.edReportDir->Edit(), typed);
        d.edDirTemplate->Edit()->setFocus();
        EXPECT_EQ(d.edReportDir->Text(), typed + u'/');
        // Set from code while the edit has the focus, so this path gets no focus change before
        // Apply, yet must be stored with the separator.
        d.edDirTemplate->SetText(typed);
        d.Apply(true);
        EXPECT_EQ(_Ini().ReadString(P, u"TemplateDir"_s, QString()), typed + u'/');
        EXPECT_FALSE(QFileInfo::exists(typed + u"/_Main.kxt"_s));
    }
    T_Nastaveni d(*main);
    d.Fill();
    // The button takes the picker's answer and raises chSections; after Apply the templates are in
    // the picked folder, unlike the typed one above.
    d.edDirTemplate->SpeedButton()->click();
    EXPECT_EQ(d.edDirTemplate->Text(), picked + u'/');
    EXPECT_TRUE(d.chSections);
    d.Apply(true);
    EXPECT_TRUE(QFileInfo::exists(picked + u"/_Main.kxt"_s));
}

TEST_F(Nastaveni, MacroButtonsWorkOnTheHeaderOrFooterEditThatHasTheFocus)
{
    Start(false);
    T_Nastaveni d(*main);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Fill();
    d.pcNastaveni->setCurrentWidget(d.tsTisky);
    d.edPaticL->setFocus();
    d.edPaticL->setText(u"Str. X"_s);
    // Selects the X: it is at position 5 of "Str. X" and one character long.
    d.edPaticL->setSelection(5, 1);
    // Lets pending focus events run before the state of the two macro buttons is checked.
    QApplication::processEvents();
    EXPECT_TRUE(d.sbMakroP->isEnabled());
    EXPECT_FALSE(d.sbMakroH->isEnabled());
    QStringList macros;
    for (QAction* a : d.MacroMenu->actions())
        macros << a->text();
    EXPECT_EQ(macros, (QStringList{u"{PROGRAM}"_s, u"{DATUM}"_s, u"{ČAS}"_s, u"{STRANA}"_s, u"{SOUBOR}"_s,
                                   u"{FILENAME}"_s}));
    // Entry 3, counted from zero, is {STRANA}. It replaces the selected X, and the cursor lands
    // behind it at 5 + 8 = 13.
    d.MacroMenu->actions().at(3)->trigger();
    EXPECT_EQ(d.edPaticL->text(), u"Str. {STRANA}"_s);
    EXPECT_EQ(d.edPaticL->cursorPosition(), 13);
}

// The server's password typed on the database page goes to the keyring only; a keyring that
// cannot keep it says so when OK is pressed, and a later attempt stores it.
TEST_F(Nastaveni, AServerPasswordTheKeyringCannotKeepIsReported)
{
    Start(true);
    secrets->setAvailable(false);
    // Declared outside the lambda because the message appears when OK is pressed, after act has
    // returned.
    std::unique_ptr<test::Reply> box;
    Command(
        [&](T_Nastaveni& d) {
            auto* page = d.findChild<TServerSettingsPage*>();
            // A failed ASSERT leaves just this lambda; Command still presses the button, so the
            // dialog closes.
            ASSERT_TRUE(page);
            d.pcNastaveni->setCurrentWidget(d.tsDatabase);
            d.PageControl1->setCurrentWidget(page);
            QTest::keyClicks(page->edPassword, u"tajne-heslo"_s);
            box = std::make_unique<test::Reply>(u"OK"_s);
        },
        "OKBtn");
    ASSERT_TRUE(box && box->driver.Seen());
    EXPECT_TRUE(box->text.contains(u"Heslo nelze uložit"_s)) << box->text.toStdString();
    // The message must not repeat the password it failed to store.
    EXPECT_FALSE(box->text.contains(u"tajne-heslo"_s));

    secrets->setAvailable(true);
    box.reset();
    Command(
        [&](T_Nastaveni& d) {
            auto* page = d.findChild<TServerSettingsPage*>();
            ASSERT_TRUE(page);
            QTest::keyClicks(page->edPassword, u"tajne-heslo"_s);
        },
        "OKBtn");
    EXPECT_EQ(secrets->readSecret(tServerSettings::PasswordKey()).value_or(QString()), u"tajne-heslo"_s);
    // The file may not exist, and then there is nothing to search. Otherwise its raw bytes must
    // not contain the password in any section.
    QFile registry(registryFile);
    if (registry.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(registry.readAll().contains("tajne-heslo"));
    }
}

TEST_F(Nastaveni, DatabasePagesAuthorOptionsAndAToggleKeptOnCancel)
{
    Start(true);
    Tdm* dm = Tdm::Instance();
    ASSERT_TRUE(dm && dm->Enabled());
    // Tracking is off while the rows are prepared, so that they do not count as the user's own
    // edits.
    dm->TriggerOff();
    // The author's row may already exist, in which case it is left as it is.
    dm->Connection().ExecSQL(u"insert or ignore into Zdroje (ID, Name, Status) values (?, 'Jan', 1)"_s, {dm->fZdroj});
    // Aktivni 0 makes this the one row expected in the grid of hidden items.
    dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, Aktivni, GUID) values "
                             u"('Skrytá stěna', 30, 0, '{0b7c3c59-5bd5-4d1e-9f1a-000000000001}')"_s);
    // Starting from NULL, any value found in LastEdit later would show that the toggle had been
    // recorded.
    dm->Connection().ExecSQL(u"update Konstrukce set LastEdit = NULL"_s);
    dm->TriggerOn();

    Command(
        [&](T_Nastaveni& d) {
            EXPECT_EQ(VisiblePages(d),
                      (QStringList{u"Program"_s, u"Šablona"_s, u"Tisk"_s, u"Databáze"_s, u"Texty"_s}));
            EXPECT_EQ(d.edIDautora->text(), QString::number(dm->fZdroj));
            EXPECT_FALSE(d.dbChange);
            d.cbRunUpdate->setCurrentIndex(2);
            // The casts give widgets of different classes one common type, which the initializer
            // list needs.
            for (QWidget* w : {static_cast<QWidget*>(d.edInterval), static_cast<QWidget*>(d.cbTypUpdate),
                               static_cast<QWidget*>(d.cbComunity), static_cast<QWidget*>(d.cbUpravy),
                               static_cast<QWidget*>(d.cbNewAuthor)})
                EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
            d.pcNastaveni->setCurrentWidget(d.tsDatabase);
            d.PageControl1->setCurrentIndex(2);
            QAbstractItemModel* m = d.grSkryte->model();
            ASSERT_EQ(m->rowCount(), 1);
            EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"Název"_s);
            // The tick goes to the database at once rather than at OK, which is why it survives
            // Storno.
            EXPECT_TRUE(m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole));
            // Authors: only "Aktivní" can be changed.
            QAbstractItemModel* a = d.grAutori->model();
            ASSERT_GE(a->rowCount(), 1);
            EXPECT_EQ(a->headerData(4, Qt::Horizontal).toString(), u"Úpravy"_s);
            EXPECT_FALSE(a->flags(a->index(0, 1)) & Qt::ItemIsUserCheckable);
            EXPECT_TRUE(a->flags(a->index(0, 2)) & Qt::ItemIsUserCheckable);
        },
        "CancelBtn");
    auto k = dm->LiteQuery(u"select Aktivni, LastEdit from Konstrukce where Nazev = 'Skrytá stěna'"_s);
    EXPECT_TRUE(k->Value(u"Aktivni"_s).toBool());
    // Not recorded for the synchronisation: the change tracking is off while the dialog is open.
    EXPECT_TRUE(k->IsNull(u"LastEdit"_s));
    EXPECT_FALSE(dm->TriggerDisabled()) << "and on again after it";
    // The default -5 coming back means the key was never written, so the choice made before Storno
    // was dropped.
    EXPECT_EQ(Dbini()->ReadInteger(u"UserConfig"_s, u"RunUpdate"_s, -5), -5);
    // Databáze has index 3 in the list of pages above; the last page is remembered even after
    // Storno.
    EXPECT_EQ(_Ini().ReadInteger(P, u"Stránka"_s, -1), 3);

    Command(
        [&](T_Nastaveni& d) {
            EXPECT_EQ(d.pcNastaveni->currentWidget(), d.tsDatabase);
            d.edName->setFocus();
            d.edName->selectAll();
            // Typed key by key, as a user would, and expected to raise dbChange, which was false
            // after loading.
            QTest::keyClicks(d.edName, u"Petr"_s);
            EXPECT_TRUE(d.dbChange);
            d.cbComunity->setCurrentIndex(2);
            EXPECT_FALSE(d.cbUpravy->isEnabled());
        },
        "OKBtn");
    // The new name has to arrive in two places: the author's row and the user configuration.
    EXPECT_EQ(dm->LiteQuery(u"select Name from Zdroje where ID = ?"_s, {dm->fZdroj})->AsString(u"Name"_s), u"Petr"_s);
    EXPECT_EQ(Dbini()->ReadString(u"UserConfig"_s, u"Name"_s, QString()), u"Petr"_s);
    EXPECT_EQ(Dbini()->ReadInteger(u"UserConfig"_s, u"Comunity"_s, 0), 2);
}

TEST_F(Nastaveni, AnIntroPageFileIsStoredThroughAPrivateFolderAndPreviewed)
{
    Start(true);
    Tdm* dm = Tdm::Instance();
    ASSERT_TRUE(dm && dm->Enabled());
    RichDocument page;
    page.document()->setPlainText(u"Úvodní strana zprávy"_s);
    const QString source = dir.filePath(u"uvod.kxi"_s);
    WriteFileAtomic(source, page.save());

    T_Nastaveni d(*main);
    d.Fill();
    // Supplies the file without opening a file dialog.
    d.PickIntroFile = [&] { return source; };
    {
        // The loaded page opens in the template editor with the intro's options; closing it keeps the page.
        QString filter;
        test::ModalDriver editor([&](QDialog* e) {
            if (auto* t = qobject_cast<T_Editor*>(e))
                filter = t->Option(u"MainFilter"_s);
            // Closed whatever its type, so that OpenUvod can return; a wrong type shows up as an
            // empty filter.
            e->close();
        });
        d.OpenUvod();
        EXPECT_TRUE(editor.Seen());
        EXPECT_EQ(filter, u"Úvody Kalorix (*.kxi)|*.kxi"_s);
    }
    EXPECT_TRUE(dm->JeUvod());
    EXPECT_TRUE(d.rvUvod->toPlainText().contains(u"Úvodní strana zprávy"_s));
    EXPECT_TRUE(QFileInfo::exists(source));
    // The working copy lies in a folder of this user alone, never under a fixed shared name.
    const QString copy = dm->LoadUvod(QString());
    EXPECT_NE(QFileInfo(copy).absolutePath(), QDir::tempPath());
    // Masks out the owner's bits: for example, 0700 leaves nothing, while 0755 would leave the
    // read bits of group and others.
    EXPECT_EQ(QFileInfo(QFileInfo(copy).absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup |
                                                                         QFile::WriteOther | QFile::WriteGroup),
              QFile::Permissions());
}

TEST_F(Nastaveni, AnEmptyTextPageStartsWithTheDefaultAndIsNotWrittenUnlessEdited)
{
    Start(false);
    const QString section = u"Text pro ČSN 73 0834 skupina I"_s;
    T_Nastaveni d(*main);
    // Given before Fill, which puts it into the edit when the ini has no such section.
    d.DefaultText0834 = {u"^BZměny staveb skupiny I"_s, u"c) ..."_s};
    d.Fill();
    EXPECT_EQ(d.CSN730834I->toPlainText(), u"^BZměny staveb skupiny I\nc) ..."_s);
    d.Apply(true);
    // Showing the default is not an edit, so OK must not turn it into a stored text.
    EXPECT_FALSE(_Ini().ini().SectionExists(section));

    // Once the section exists, its text wins over the same default.
    _Ini().WriteStrings(section, {u"vlastní text"_s});
    T_Nastaveni again(*main);
    again.DefaultText0834 = d.DefaultText0834;
    again.Fill();
    EXPECT_EQ(again.CSN730834I->toPlainText(), u"vlastní text"_s);
}

} // namespace
