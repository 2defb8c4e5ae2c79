#include "../TestPostgres.h"

#include "core/settings/IniMain.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/Server.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/MainDB.h"
#include "platform/SecretStore.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

class SyncWindow : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        OpenNew();
        Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"JN"_s);
        const tServerSettings s = pg->Settings(7);
        _Ini().WriteString(u"Database.pg"_s, u"host"_s, s.host);
        _Ini().WriteInteger(u"Database.pg"_s, u"port"_s, s.port);
        _Ini().WriteString(u"Database.pg"_s, u"dbname"_s, s.database);
        _Ini().WriteString(u"Database.pg"_s, u"user"_s, s.user);
        _Ini().WriteInteger(u"Database.pg"_s, u"ConnectTimeout"_s, 5);
        _Ini().WriteBool(u"Database"_s, u"ReconnectOnError"_s, false);
    }
    void TearDown() override
    {
        Server().WaitForEndUpdate(true);
        Server().UpdateTimer.stop();
        Server().ErrorTimer.stop();
        ServerFixture::TearDown();
    }
    void WaitForRun()
    {
        QElapsedTimer clock;
        clock.start();
        while ((!dm->Editable() || Server().InUpdate()) && clock.elapsed() < 60000) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        QApplication::processEvents();
    }
    static QStringList Names(const T_MainDB& w)
    {
        QStringList names;
        for (int r = 0; r < w.Model()->rowCount(); ++r)
            names.append(w.Model()->Value(r, u"Nazev"_s).toString());
        names.sort();
        return names;
    }
};

// The window stays open over a run: while it goes on the record commands wait, afterwards the
// grid holds what the run brought and the commands are back, whether the run was the window's
// own command, the periodic one or one the server refused.
TEST_F(SyncWindow, GridAndCommandsFollowTheRunsWhileTheWindowIsOpen)
{
    ASSERT_TRUE(pg->Admin(u"INSERT INTO Konstrukce (ID, Nazev, Odolnost, Zdroj, LastEdit) VALUES (70, 'Ze serveru', 30, 8, "
                          "'2026-01-01 10:00:00')"_s))
        << pg->error.toStdString();
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"heslo-sedm"_s));
    dm->RunScript(u"INSERT INTO Zdroje (ID, Name, Status) VALUES (7, 'Autor 7', 0);"
                  "INSERT INTO Konstrukce (Nazev, Odolnost, Zdroj) VALUES ('Moje stěna', 60, 7);"_s);
    dm->RefreshAll();
    T_MainDB w;
    w.SetZadaniKonstrukce(false);
    w.SetEditDatabase(true);
    w.show();
    QAction* update = w.findChild<QAction*>(u"Action18"_s);
    QAction* edit = w.findChild<QAction*>(u"acDelKonstrukce"_s);
    ASSERT_TRUE(update && edit);
    ASSERT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    ASSERT_TRUE(update->isEnabled());

    update->trigger();
    EXPECT_FALSE(edit->isEnabled());
    WaitForRun();
    EXPECT_EQ(Names(w), (QStringList{u"Moje stěna"_s, u"Ze serveru"_s})) << dm->fLog.join(u'\n').toStdString();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(edit->isEnabled());

    // The periodic run, started behind the window, locks its commands as well; the row deleted
    // on the server leaves the grid.
    ASSERT_TRUE(pg->Admin(u"DELETE FROM Konstrukce WHERE ID = 70"_s));
    UpdateTimerTimer(*dm);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(update->isEnabled());
    WaitForRun();
    EXPECT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    EXPECT_TRUE(edit->isEnabled());

    // A refused login: the commands come back, the own row stays, the log says why in Czech and
    // holds no password.
    ASSERT_TRUE(Secrets().writeSecret(tServerSettings::PasswordKey(), u"špatné-heslo"_s));
    dm->fLog.clear();
    update->trigger();
    WaitForRun();
    const QString log = dm->fLog.join(u'\n');
    EXPECT_TRUE(log.contains(u"bylo odmítnuto"_s)) << log.toStdString();
    EXPECT_FALSE(log.contains(u"špatné-heslo"_s)) << log.toStdString();
    EXPECT_EQ(Names(w), QStringList{u"Moje stěna"_s});
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(update->isEnabled());
}

} // namespace
} // namespace kx::test
