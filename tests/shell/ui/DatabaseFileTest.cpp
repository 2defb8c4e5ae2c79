#include "shell/ui/MainWindowFixture.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsStartup.h"
#include "database/dmKalorix.h"

#include <QFileDialog>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class DatabaseFileTest : public test::MainWindowFixture
{
protected:
    void StartWithDatabase()
    {
        MainOptions options;
        options.OpenDatabase = true;
        main = std::make_unique<T_MainKalorix>(options);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
};

// The construction database went missing: the user answers "No" to creating it where it was and
// names a new file in another folder in the open dialog; the program makes it there, opens it
// and remembers the folder.
TEST_F(DatabaseFileTest, TheOpenDialogOfAMissingDatabaseNamesANewFile)
{
    // The settings as the program starts them: the module and the main window on one root.
    Done();
    SettingsStartup();
    StartWithDatabase();
    ASSERT_TRUE(Tdm::Instance() && Tdm::Instance()->Enabled());
    const QString first = Tdm::Instance()->Connection().Database();
    main.reset();
    ASSERT_TRUE(QFile::remove(first));
    const QString other = dir.filePath(u"jinde"_s);
    QDir().mkpath(other);

    QStringList seen;
    QTimer driver;
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        if (auto* open = qobject_cast<QFileDialog*>(dlg)) {
            seen << u"dialog "_s + open->windowTitle();
            open->selectFile(other + u"/Kalorix.db"_s);
            dlg->accept();
        } else if (auto* no = dlg->findChild<QPushButton*>(ButtonName(mbNo))) {
            seen << dlg->windowTitle();
            no->click();
        } else {
            dlg->reject();
        }
    });
    driver.start();
    StartWithDatabase();
    driver.stop();

    EXPECT_EQ(seen, (QStringList{u"Databáze neexistuje"_s, u"dialog Databáze Kalorix"_s}));
    EXPECT_TRUE(QFileInfo::exists(other + u"/Kalorix.db"_s));
    ASSERT_TRUE(Tdm::Instance() && Tdm::Instance()->Enabled());
    EXPECT_EQ(QFileInfo(Tdm::Instance()->Connection().Database()).absolutePath(), QFileInfo(other).absoluteFilePath());
    // The module keeps the folder in the program's settings root.
    EXPECT_EQ(QDir(kx::ini().ReadString(u"Program"_s, u"DatabaseDir"_s, QString())).absolutePath(),
              QFileInfo(other).absoluteFilePath());

    // The next start opens the new file without a question.
    seen.clear();
    main.reset();
    driver.start();
    StartWithDatabase();
    driver.stop();
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u", "_s).toStdString();
    ASSERT_TRUE(Tdm::Instance() && Tdm::Instance()->Enabled());
    EXPECT_EQ(QFileInfo(Tdm::Instance()->Connection().Database()).absolutePath(), QFileInfo(other).absoluteFilePath());
}

} // namespace
