/*
 * Runs the community server script against a real PostgreSQL server and then takes the client
 * through its whole setup. The fixture finds a free port, moves the home folders of this process
 * into the test's folder and puts everything back at the end. The test creates the server and an
 * author, fills in the settings dialog, and runs one database update over that connection. The
 * steps build on each other: the login needs the author, and the update needs the settings that
 * the dialog has stored.
 */
#include "core/SettingsFixture.h"
#include "support/Paths.h"
#include "support/ui/ModalDriver.h"

#include "core/settings/IniMain.h"
#include "database/Server.h"
#include "database/dmKalorix.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/Nastaveni.h"
#include "shell/ui/ServerSettingsPage.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

const QString cScript = kx::test::DataDir() + u"/../../scripts/community-server.sh"_s;

// A community server stood up by the script in a private folder, stopped at the end.
class CommunityServer : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // A skip here leaves out the test body, but TearDown still runs; it then finds no window,
        // no started server and no saved variables.
        if (QStandardPaths::findExecutable(u"pg_config"_s).isEmpty()
            || QStandardPaths::findExecutable(u"openssl"_s).isEmpty())
            GTEST_SKIP() << "no PostgreSQL or openssl";
        // The server may run as another user than the test: it must reach its folder.
        chmod(QFile::encodeName(dir.path()).constData(), 0755);
        folder = dir.filePath(u"srv"_s);
        // Port 0 lets the system choose a free port. The probe is closed again so that the server
        // can listen on the same number.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        home = dir.filePath(u"home"_s);
        QDir().mkpath(home);
        // The old values are kept before they are overwritten. Programs started later inherit the
        // new ones, so the script and the client share one home.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.append({v, qgetenv(v)});
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/.local/share"_s));
    }
    void TearDown() override
    {
        // The client goes before the server it may be connected to, and the script stops the
        // server while the test's environment is still in force.
        main.reset();
        if (started)
            Script({u"stop"_s, folder});
        // qgetenv gives a null array for a variable that was not set, so it is removed again; one
        // that was set but empty gets its empty value back.
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        test::SettingsFixture::TearDown();
    }
    // Runs the script; its output, or a failure with it.
    QString Script(const QStringList& args, const QStringList& env = {})
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // Splits at the first = only, so a value may itself contain one: "A=b=c" sets A to "b=c".
        for (const QString& kv : env)
            e.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(u"bash"_s, QStringList{cScript} + args);
        const bool done = p.waitForFinished(180000);
        const QString out = QString::fromLocal8Bit(p.readAll());
        // A failure is recorded without stopping, because a function that returns a value cannot
        // use ASSERT; the output is returned in either case.
        EXPECT_TRUE(done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            << args.join(u' ').toStdString() << ":\n"
            << out.toStdString();
        return out;
    }

    QString folder, home;
    quint16 port = 0;
    // Set once the server's pid file has been seen; TearDown calls the script's stop only then.
    bool started = false;
    // The names point to string literals, so they stay valid until TearDown.
    QList<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<T_MainKalorix> main;
};

// The script stands the server up in a folder and makes an author; the user sets the client up
// in the settings dialog, tries the connection and publishes a construction with one update.
TEST_F(CommunityServer, ScriptedServerSetUpInTheSettingsDialogTakesAnUpdate)
{
    const QString made = Script({u"local"_s, folder, QString::number(port)});
    // Stored before the checks below, so that TearDown stops a running server even when one of
    // them fails.
    started = QFile::exists(folder + u"/data/postmaster.pid"_s);
    ASSERT_TRUE(started) << made.toStdString();
    EXPECT_TRUE(made.contains(u"Port:                %1"_s.arg(port))) << made.toStdString();
    EXPECT_TRUE(made.contains(u"verify-full"_s));
    // The server's own certificate serves the client as the root it verifies against.
    const QString ca = folder + u"/server.crt"_s;
    const QString author = Script({u"author"_s, u"471"_s, u"Jan Novák"_s},
                                  {u"KX_SERVER_DIR="_s + folder, u"KX_AUTHOR_PASSWORD=heslo-471"_s});
    EXPECT_TRUE(author.contains(u"autor_471"_s)) << author.toStdString();
    EXPECT_FALSE(author.contains(u"heslo-471"_s)) << "a given password is not printed";
    // Only a maintainer creates authors: the author's own login may not.
    {
        QProcess p;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        // A host that is an absolute path makes libpq connect through the Unix socket in that
        // folder.
        e.insert(u"PGHOST"_s, folder);
        e.insert(u"PGPORT"_s, QString::number(port));
        e.insert(u"PGUSER"_s, u"autor_471"_s);
        e.insert(u"PGPASSWORD"_s, u"heslo-471"_s);
        e.insert(u"PGDATABASE"_s, u"kalorix"_s);
        e.insert(u"KX_AUTHOR_PASSWORD"_s, u"x"_s);
        p.setProcessEnvironment(e);
        p.start(u"bash"_s, {cScript, u"author"_s, u"472"_s, u"Cizí"_s});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0);
    }

    MainOptions options;
    options.OpenDatabase = true;
    main = std::make_unique<T_MainKalorix>(options);
    Tdm* dm = Tdm::Instance();
    ASSERT_TRUE(dm && dm->Enabled());
    EXPECT_EQ(dm->fZdroj, 0);
    // The construction is made before an author is set, so its Zdroj is 0; saving the settings has
    // to turn that into the author's number.
    dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, Zdroj) values ('Stěna ze serveru', 60, 0)"_s);

    QString tested;
    // Set up before the action is triggered, since it has to fill in the dialog while the action
    // is still running.
    test::ModalDriver driver([&](QDialog* d) {
        auto* n = dynamic_cast<T_Nastaveni*>(d);
        ASSERT_TRUE(n);
        auto* page = n->findChild<TServerSettingsPage*>();
        ASSERT_TRUE(page);
        n->pcNastaveni->setCurrentWidget(n->tsDatabase);
        n->PageControl1->setCurrentWidget(page);
        EXPECT_EQ(page->cbSslMode->currentData().toString(), u"verify-full"_s) << "the safe default";
        // The login field stays empty throughout; its placeholder shows the name derived from the
        // author's number, and the connection below succeeds with it.
        page->edAutorID->setValue(471);
        EXPECT_EQ(page->edLogin->placeholderText(), u"autor_471"_s);
        // verify-full also compares the host name with the certificate, so the host typed here has
        // to be one the certificate names.
        page->edHost->setText(u"localhost"_s);
        page->edPort->setValue(port);
        page->edDbName->setText(u"kalorix"_s);
        page->edSslRootCert->setText(ca);
        // A wrong password first: the answer says so, in Czech.
        QTest::keyClicks(page->edPassword, u"spatne-heslo"_s);
        page->btTest->click();
        EXPECT_TRUE(page->lbTest->text().contains(u"odmítnuto"_s)) << page->lbTest->text().toStdString();
        // Without this the right password would be typed after the wrong one.
        page->edPassword->clear();
        QTest::keyClicks(page->edPassword, u"heslo-471"_s);
        page->btTest->click();
        // Taken over now, because it is checked after the dialog has closed.
        tested = page->lbTest->text();
        d->findChild<QPushButton*>(u"OKBtn"_s)->click();
    });
    main->Action(u"acNastaveni"_s)->trigger();
    ASSERT_TRUE(driver.Seen());
    EXPECT_TRUE(tested.startsWith(u"Spojení je v pořádku"_s)) << tested.toStdString();
    EXPECT_EQ(dm->fZdroj, 471);
    EXPECT_EQ(_Ini().ReadInteger(u"Program"_s, u"AutorID"_s, 0), 471);
    // The password is read from the secret store; the check at the end looks for it in the
    // settings file, where it must not appear.
    EXPECT_EQ(secrets->readSecret(tServerSettings::PasswordKey()).value_or(QString()), u"heslo-471"_s);
    EXPECT_EQ(dm->SelectAsInteger(u"select Zdroj from Konstrukce where Nazev = 'Stěna ze serveru'"_s), 471);

    ASSERT_TRUE(RunUpdateDB(*dm, true, false));
    // RunUpdateDB returns while the update is still going on, so the test waits up to a minute for
    // its end.
    QElapsedTimer clock;
    clock.start();
    // The run's end reaches the module through the event loop after the worker has let go.
    while ((Server().InUpdate() || !dm->Editable()) && clock.elapsed() < 60000) {
        // A plain sleep would not deliver the end of the run, which is handled by this thread's
        // event loop.
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(dm->fLog.join(u'\n').contains(u"Konec aktualizace"_s)) << dm->fLog.join(u'\n').toStdString();
    EXPECT_GT(dm->SelectAsInteger(u"select ID from Konstrukce where Nazev = 'Stěna ze serveru'"_s), 0);
    QFile registry(registryFile);
    if (registry.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(registry.readAll().contains("heslo-471"));
    }
}

} // namespace
