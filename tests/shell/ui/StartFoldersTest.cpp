// What the main window's start does with the user's folders, the pick lists and the flat look.

#include "MainWindowFixture.h"

#include "core/app/AppIdentity.h"
#include "core/settings/IniMain.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "shell/MainFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class StartFoldersTest : public test::MainWindowFixture
{
protected:
    // The settings of an installation that has run before, its calculation folder gone.
    QString MissingWorkDir()
    {
        T_Ini& ini = _Ini();
        // The stored version and the three folders make this look like an installation that has
        // run before. Without them the start would make the missing folder and ask nothing, as the
        // test of a new installation expects.
        ini.WriteString(u"Program"_s, u"aVerze"_s, AppVersion(u"FileVersion"_s));
        for (const QString& name : {u"Výsledky"_s, u"Šablony"_s, u"Databáze"_s})
            QDir().mkpath(DataDir(name));
        const QString missing = dir.filePath(u"zmizela/vypocty/"_s);
        ini.WriteString(u"Program"_s, u"WorkDir"_s, missing);
        return missing;
    }
};

TEST_F(StartFoldersTest, AMissingFolderIsAskedAboutUntilItIsThereMadeOrGivenUp)
{
    struct Case
    {
        const char16_t* answers; // the buttons pressed, one letter each: Y(es), N(o), C(ancel)
        bool createdMeanwhile;   // the folder comes back while the question is shown
        bool kept;               // the folder set stays the calculation folder
        int asked;
    };
    // Cancel gives up and takes the default folder, No makes the missing one, and Yes looks again.
    // In "YC" the folder is still missing after Yes, so a second question comes and Cancel ends
    // it; in "Y" the folder has come back, so one question is enough.
    const Case cases[] = {
        {u"C", false, false, 1},
        {u"N", false, true, 1},
        {u"YC", false, false, 2},
        {u"Y", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.answers).toStdString());
        main.reset();
        const QString missing = MissingWorkDir();
        // Some cases leave the folder on disk. It is removed before each case, or the next one
        // would have nothing to ask about.
        QDir(dir.filePath(u"zmizela"_s)).removeRecursively();
        const QString answers = QString::fromUtf16(c.answers);
        QStringList texts;
        // The question blocks inside Start(), so a timer running in the dialog's own event loop
        // has to answer it.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The size check keeps the index below in range: with "YC", the first text stored
            // reads answer 0, the second answer 1, and then nothing more is pressed.
            if (!d || !d->isVisible() || texts.size() >= answers.size())
                return;
            texts << Texts(d);
            const QChar key = answers[texts.size() - 1];
            // The folder has to be there before the button is pressed, so that Yes finds it when
            // it looks again.
            if (c.createdMeanwhile)
                QDir().mkpath(missing);
            const QString button = key == u'Y' ? u"Yes"_s : key == u'N' ? u"No"_s : u"Cancel"_s;
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName() == button)
                    return b->click();
        });
        answer.start();
        Start();
        answer.stop();
        // This has to be an assertion, because texts.first() below needs a list that is not empty.
        ASSERT_EQ(texts.size(), c.asked);
        EXPECT_TRUE(texts.first().contains(u"Složku \"%1\" nelze najít!"_s.arg(QDir::toNativeSeparators(missing))))
            << texts.first().toStdString();
        EXPECT_TRUE(texts.first().contains(u"Storno - použije se výchozí složka"_s));
        EXPECT_EQ(main->WorkDir, c.kept ? missing : DataDir(u"Výpočty"_s));
        EXPECT_TRUE(QFileInfo(main->WorkDir).isDir());
    }
}

TEST_F(StartFoldersTest, APresentFolderAndANewInstallationAskNothing)
{
    T_Ini& ini = _Ini();
    const QString folder = dir.filePath(u"nova/vypocty/"_s);
    ini.WriteString(u"Program"_s, u"WorkDir"_s, folder);
    int asked = 0;
    QTimer count;
    count.setInterval(5);
    // The dialog is rejected as well as counted, so an unexpected question fails the check at the
    // end instead of blocking Start().
    QObject::connect(&count, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            ++asked;
            d->reject();
        }
    });
    count.start();
    // A new installation makes the folder; the next start finds it.
    Start();
    EXPECT_EQ(main->WorkDir, folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    main.reset();
    Start();
    EXPECT_EQ(asked, 0);
}

TEST_F(StartFoldersTest, ThePickListsOfTheSettingsMoveIntoTheDatabaseOnce)
{
    T_Ini& ini = _Ini();
    ini.WriteString(u"ComboBoxs"_s, u"Projektant"_s, u"Ing. Novák,Ing. Dvořák"_s);
    ini.WriteString(u"ComboBoxs"_s, u"Investor"_s, u"Obec"_s);
    // Builds the window with OpenDatabase set. The old window is destroyed first, so that the two
    // never exist side by side.
    const auto start = [&] {
        main.reset();
        MainOptions options;
        options.OpenDatabase = true;
        main = std::make_unique<T_MainKalorix>(options);
    };
    start();
    TDBIniFile* db = Dbini();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->ReadString(u"ComboBoxs"_s, u"Projektant"_s, QString()), u"Ing. Novák,Ing. Dvořák"_s);
    EXPECT_EQ(db->ReadString(u"ComboBoxs"_s, u"Investor"_s, QString()), u"Obec"_s);
    // From then on the database keeps the lists: the settings' values are not taken again.
    db->WriteString(u"ComboBoxs"_s, u"Investor"_s, u"Kraj"_s);
    // Three different values tell the sources apart: "Obec" was moved by the first start, "Kraj"
    // is now in the database and "Město" in the settings. Reading "Kraj" after the second start
    // shows that nothing was moved again.
    ini.WriteString(u"ComboBoxs"_s, u"Investor"_s, u"Město"_s);
    start();
    // Dbini() is asked again because the pointer taken earlier belongs to the first start.
    EXPECT_EQ(Dbini()->ReadString(u"ComboBoxs"_s, u"Investor"_s, QString()), u"Kraj"_s);
}

TEST_F(StartFoldersTest, TheWindowsTakeTheFlatLookWhenTheMainWindowShows)
{
    _Ini().WriteBool(u"Program"_s, u"Flat"_s, true);
    _Ini().WriteInteger(u"Program"_s, u"Spuštění"_s, 3);
    Start();
    // The button sits in a separate window, created after Start(). It is still not raised
    // automatically before OpenStartFiles(), so that call is what gives the flat look, and it
    // reaches beyond the main window.
    QWidget other;
    auto* button = new QToolButton(&other);
    button->setObjectName(u"sbTlacitko"_s);
    ASSERT_FALSE(button->autoRaise());
    main->OpenStartFiles({});
    EXPECT_TRUE(button->autoRaise());
}

} // namespace
