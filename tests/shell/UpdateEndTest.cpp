// A started installer ends the program: the updater lets that end through to the start.
#include "UpdateFixture.h"

#include "core/app/Exceptions.h"
#include "core/app/ProgramEnd.h"
#include "core/net/Soap.h"
#include "core/settings/IniMain.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Ends the program as the program's own application object does: the end is asked for and the
// running operation cancelled.
class EndingApp : public test::RecordingApp
{
public:
    void ExitApp() override
    {
        RecordingApp::ExitApp();
        RequestProgramEnd(100);
        throw EAbort();
    }
};

class UpdateEndTest : public test::UpdateFixture
{
protected:
    void TearDown() override
    {
        ResetProgramEnd();
        UpdateFixture::TearDown();
    }
    void OfferSignedInstaller()
    {
        const QByteArray installer = Installer();
        tBaseClass answer;
        answer.WriteString(u"NovaVerze"_s, u"1"_s);
        answer.WriteString(u"Verze"_s, u"7"_s);
        answer.WriteString(u"NazevVerze"_s, u"2025.4"_s);
        answer.WriteString(u"SouborVerze"_s, u"KalorixSetup.sh"_s);
        answer.WriteString(u"URLverze"_s, server.url(u"/files/KalorixSetup.sh"_s));
        answer.WriteString(u"FileLen"_s, QString::number(installer.size()));
        server.setRoute(u"/updater/viVidorid.dll/soap/IUpdater"_s, test::UpdateServiceAnswer(answer.Text()),
                        "text/xml");
        server.setRoute(u"/files/KalorixSetup.sh"_s, installer, "application/octet-stream");
        server.setRoute(u"/files/KalorixSetup.sh.sig"_s, signer.Sign(installer), "application/octet-stream");
    }
    tUpdater Updater(tKalorixApp& a)
    {
        tUpdater updater(a);
        updater.Endpoint = UpdaterEndpoint(u"127.0.0.1:"_s + QString::number(server.port()));
        updater.ReleaseKey = signer.PublicPem();
        updater.DownloadDir = downloads;
        return updater;
    }
};

TEST_F(UpdateEndTest, AStartedInstallerEndsTheProgramWithCode100BeforeOrInItsLoop)
{
    OfferSignedInstaller();
    EndingApp ending;
    tUpdater updater = Updater(ending);
    // Before any loop (the start): the cancel reaches the caller, which goes no further.
    EXPECT_THROW(updater.RunUpdate(1), EAbort);
    EXPECT_EQ(ending.exits, 1);
    EXPECT_FALSE(InstallerRan().isEmpty()) << "the installer ran";
    EXPECT_TRUE(ProgramEnding());
    EXPECT_EQ(ProgramEndCode(), 100);

    // With the loop running, the same end ends the loop with the code.
    ResetProgramEnd();
    QFile::remove(marker);
    int code = -1;
    QTimer::singleShot(0, [&] {
        try {
            Updater(ending).RunUpdate(1);
        } catch (const EAbort&) {
        }
    });
    QTimer::singleShot(60000, [] { QCoreApplication::exit(-2); });
    code = QCoreApplication::exec();
    EXPECT_EQ(code, 100);
    EXPECT_TRUE(ProgramEnding());
}

} // namespace
} // namespace kx
