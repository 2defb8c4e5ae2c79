// The start-up update on real starts, served by a loopback HTTPS server. The test build of the
// program (the tests' release key, trust in the loopback certificate, a user who takes the offer)
// runs the installer it was offered and ends; the program itself takes nothing of the same offer.
#include "shell/UpdateFixture.h"

#include "core/settings/SettingsStartup.h"
#include "core/text/TextFile.h"
#include "platform/Registry.h"
#include "shell/Updater.h"
#include "support/LoopbackHttpServer.h"
#include "support/OwnHome.h"
#include "support/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

#if defined(KX_UPDATE_TEST_PROGRAM) && defined(KX_KALORIX)

const QString cService = u"/updater/viVidorid.dll/soap/IUpdater"_s;
const QString cInstaller = u"/files/KalorixSetup.sh"_s;

class StartupUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        // The update host is an ordinary setting; the first start finds its check due.
        kx::Registry registry(home.filePath(u".config/Kestrom Software/registry"_s));
        registry.setValue(kx::CurrentSettingsRoot() + u"\\Program"_s, u"UpdateHost"_s,
                          u"127.0.0.1:"_s + QString::number(server.port()));
        ASSERT_TRUE(registry.flush());
        marker = home.filePath(u"installer-ran"_s);
    }
    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    // The service offers the installer; what is served may differ from what was signed.
    void Offer(const QByteArray& served)
    {
        const QByteArray installer = Installer();
        kx::tBaseClass answer;
        answer.WriteString(u"NovaVerze"_s, u"1"_s);
        answer.WriteString(u"NazevVerze"_s, u"2025.4"_s);
        answer.WriteString(u"SouborVerze"_s, u"KalorixSetup.sh"_s);
        answer.WriteString(u"URLverze"_s, server.url(cInstaller));
        answer.WriteString(u"FileLen"_s, QString::number(installer.size()));
        server.setRoute(cService, kx::test::UpdateServiceAnswer(answer.Text()), "text/xml");
        server.setRoute(cInstaller, served.isEmpty() ? installer : served, "application/octet-stream");
        server.setRoute(cInstaller + u".sig"_s, signer.Sign(installer), "application/octet-stream");
    }
    QByteArray Installer() const { return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + marker.toUtf8() + "'\n"; }

    void Start(const char* builtProgram)
    {
        program.setProcessEnvironment(kx::test::OwnHomeEnvironment(home.path()));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kx::test::BuiltProgram(builtProgram), {u"/NE"_s});
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // What the test build reported so far.
    QString Reported()
    {
        output += QString::fromUtf8(program.readAllStandardOutput());
        return output;
    }
    bool Ended(int ms) { return program.state() == QProcess::NotRunning || program.waitForFinished(ms); }
    // Whether a downloaded installer is left anywhere in the home folder.
    bool InstallerLeft() const
    {
        return QDirIterator(home.path(), {u"KalorixSetup.sh*"_s}, QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories)
            .hasNext();
    }
    QString Setting(const QString& name) const
    {
        const kx::Registry registry(home.filePath(u".config/Kestrom Software/registry"_s));
        const auto value = registry.value(kx::CurrentSettingsRoot() + u"\\Program"_s, name);
        return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QString();
    }

    QTemporaryDir home;
    kx::test::LoopbackHttpServer server{kx::test::LoopbackHttpServer::Transport::Https};
    kx::test::ReleaseSigner signer{kx::ReadFileBytes(kx::test::DataDir() + u"/updater/release-test.key"_s)};
    QString marker;
    QProcess program;
    QString output;
};

TEST_F(StartupUpdateTest, TheTakenOfferRunsTheInstallerAndEndsTheStartWith100)
{
    Offer({});
    Start(KX_UPDATE_TEST_PROGRAM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ended(0) || Reported().contains(u"main window"_s); }, 180000));
    ASSERT_TRUE(Ended(0)) << "the start still runs: " << Reported().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 100);
    const QString told = Reported();
    EXPECT_TRUE(told.contains(u"Je k dispozic nová verze programu (Kalorix 2025.4)."_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"main window"_s)) << "no window but the splash";

    // The installer, started detached, gets the program's folder and its parameters.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000)) << told.toStdString();
    const QString folder = QFileInfo(kx::test::BuiltProgram(KX_UPDATE_TEST_PROGRAM)).canonicalPath();
    EXPECT_EQ(QString::fromUtf8(kx::ReadFileBytes(marker)), folder + u"|/NE|"_s);
    EXPECT_EQ(server.requestLines().filter(cInstaller + u".sig"_s).size(), 1) << "the signature was fetched";
    // Kept for the next start, which deletes it.
    EXPECT_TRUE(Setting(u"LastUpdate"_s).endsWith(u"/KalorixSetup.sh"_s)) << Setting(u"LastUpdate"_s).toStdString();
}

TEST_F(StartupUpdateTest, ATamperedInstallerIsNotRunAndTheProgramGoesOn)
{
    QByteArray tampered = Installer();
    tampered.replace("printf", "echo  ");
    Offer(tampered);
    Start(KX_UPDATE_TEST_PROGRAM);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Reported().contains(u"main window"_s) || Ended(0); }, 180000))
        << Reported().toStdString();
    const QString told = Reported();
    EXPECT_TRUE(told.contains(u"Došlo k chybě při stahování souboru KalorixSetup.sh! Aktualizace neproběhla!"_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(u"main window"_s)) << told.toStdString();
    EXPECT_FALSE(Ended(2000)) << "the program runs on";
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(InstallerLeft()) << "the refused file is deleted";
}

// The program carries neither the tests' key nor trust in their certificate: the offer never
// reaches it, and its start goes on.
TEST_F(StartupUpdateTest, TheProgramItselfRefusesTheLoopbackServer)
{
    Offer({});
    Start(KX_KALORIX);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.handshakes() > 0 || Ended(0); }, 180000));
    EXPECT_FALSE(Ended(5000)) << "the program runs on";
    EXPECT_TRUE(server.requestLines().isEmpty()) << server.requestLines().join(u", "_s).toStdString();
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(InstallerLeft());
}

#endif

} // namespace
