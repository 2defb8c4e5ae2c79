// The test-version channel against a real loopback HTTPS server: what is offered, what runs.
#include "UpdateFixture.h"

#include "shell/TestChannel.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString cName = u"KalorixSetup_v.5.0.9.sh"_s;

class TestChannelTest : public test::UpdateFixture
{
protected:
    tTestChannel Channel()
    {
        tTestChannel channel;
        channel.BaseUrl = server.url(u"/download/"_s);
        channel.ReleaseKey = signer.PublicPem();
        channel.DownloadDir = downloads;
        return channel;
    }
    // The signature is made over signedBytes, not over the bytes served, so passing two different
    // arrays publishes a signature that does not fit. The name is padded with blanks and a CRLF,
    // so a check finds the installer only if it trims the answer.
    void Announce(const QString& name, const QByteArray& installer, const QByteArray& signedBytes)
    {
        server.setRoute(u"/download/RC.Txt"_s, "  " + name.toUtf8() + "\r\n");
        server.setRoute(u"/download/RC/"_s + name, installer, "application/octet-stream");
        server.setRoute(u"/download/RC/"_s + name + u".sig"_s, signer.Sign(signedBytes), "application/octet-stream");
    }
    // A signed installer left in the download folder.
    void Leave(const QString& fileName, const QByteArray& bytes, bool withSignature = true)
    {
        // Without a signature only the installer is written; a .sig file from an earlier call
        // stays in place and then belongs to other bytes.
        Write(fileName, bytes);
        if (withSignature)
            Write(fileName + u".sig"_s, signer.Sign(bytes));
    }
};

TEST_F(TestChannelTest, GoodOfferIsDownloadedVerifiedAndRuns)
{
    const QByteArray installer = Installer();
    Announce(cName, installer, installer);
    tTestChannel channel = Channel();
    const QString ready = channel.Check(u"5.0.8.600"_s);
    // The offered path also becomes the program-wide update file name, which later checks fall
    // back on.
    EXPECT_EQ(ready, downloads + cName);
    EXPECT_EQ(AppUpdateFileName(), ready);

    EXPECT_TRUE(channel.RunRCupdate(app, ready));
    // The script writes each argument followed by a bar, so "/opt/kalorix" and "$$$" give
    // "/opt/kalorix|$$$|".
    EXPECT_EQ(InstallerRan(), QByteArray("/opt/kalorix|$$$|"));
    EXPECT_EQ(app.exits, 1);
}

struct BadCase
{
    const char* name;
    const char16_t* announced;
    bool tampered;
    bool truncated;
};

class TestChannelBadTest : public TestChannelTest, public ::testing::WithParamInterface<BadCase>
{
};

TEST_P(TestChannelBadTest, NothingIsOffered)
{
    const BadCase& c = GetParam();
    const QByteArray installer = Installer();
    QByteArray served = installer;
    // The script starts with "#!/bin/sh", so index 5 turns "/bin" into "/biX". The length stays
    // the same and only the signature can show the change.
    if (c.tampered)
        served[5] = 'X';
    Announce(QString::fromUtf16(c.announced), served, installer);
    // This has to follow Announce(), which sets a complete answer for the same path.
    if (c.truncated)
        server.setCutOffRoute(u"/download/RC/"_s + cName, installer, 10);
    EXPECT_TRUE(Channel().Check(u"5.0.8.600"_s).isEmpty());
    // A refused download must leave neither the installer nor its signature behind.
    EXPECT_TRUE(QDir(downloads).entryList(QDir::Files).isEmpty()) << QDir(downloads).entryList().join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Announcements, TestChannelBadTest,
                         ::testing::Values(BadCase{"tampered", u"KalorixSetup_v.5.0.9.sh", true, false},
                                           BadCase{"truncated", u"KalorixSetup_v.5.0.9.sh", false, true},
                                           BadCase{"older", u"KalorixSetup_v.5.0.7.sh", false, false},
                                           BadCase{"malformed", u"<html><body>404</body></html>", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestChannelTest, ServerNamesStayInsideTheDownloadFolder)
{
    const QByteArray installer = Installer();
    server.setRoute(u"/download/RC.Txt"_s, "../../KalorixSetup_v.5.0.9.sh");
    Announce(cName, installer, installer);
    // Set after Announce(), which writes the plain name to this route. The installer is served
    // under the bare name only, so the check succeeds only if the path part is dropped.
    server.setRoute(u"/download/RC.Txt"_s, "../../" + cName.toUtf8());
    EXPECT_EQ(Channel().Check(u"5.0.8.600"_s), downloads + cName);
    // One level above the download folder; the next line looks two levels up, where "../../" would
    // lead.
    EXPECT_FALSE(QFile::exists(QFileInfo(downloads).dir().absolutePath() + u"/../"_s + cName));
    EXPECT_FALSE(QFile::exists(dir.filePath(cName)));
}

TEST_F(TestChannelTest, EmptyOrSilentAnswerDeletesNothing)
{
    const QString local = downloads + cName;
    Leave(local, "old installer");
    // Offline, silent, empty: no name, so the branch that deletes is never reached; the signed
    // leftover under the channel's file name is still offered.
    SetAppUpdateFileName(local);
    SilentServer(u"/download/RC.Txt"_s);
    // The leftover has the installed version itself, yet it is offered: without an announced name
    // there is nothing to compare it with.
    EXPECT_EQ(Channel().Check(u"5.0.9"_s), local);
    server.setRoute(u"/download/RC.Txt"_s, "   \r\n");
    EXPECT_EQ(Channel().Check(u"5.0.9"_s), local);
    EXPECT_TRUE(QFile::exists(local));
}

TEST_F(TestChannelTest, InstalledVersionRemovesItsLeftover)
{
    const QString local = downloads + cName;
    Leave(local, "installed already");
    server.setRoute(u"/download/RC.Txt"_s, cName.toUtf8());
    // The announced version equals the installed one, so the leftover is of no more use, and it
    // goes together with its signature.
    EXPECT_TRUE(Channel().Check(u"5.0.9"_s).isEmpty());
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_FALSE(QFile::exists(local + u".sig"_s));
}

TEST_F(TestChannelTest, LeftoverIsOfferedOnlyWithItsSignature)
{
    const QString leftover = AppUpdateFileName();
    server.setRoute(u"/download/RC.Txt"_s, "");
    Leave(leftover, "signed leftover");
    EXPECT_EQ(Channel().Check(u"5.0.9"_s), leftover);

    Leave(leftover, "unsigned leftover", false);  // the old signature no longer fits
    EXPECT_TRUE(Channel().Check(u"5.0.9"_s).isEmpty());
    EXPECT_FALSE(QFile::exists(leftover));

    // A file that changed after the offer is not started either.
    Leave(leftover, "signed");
    // Only the installer is rewritten, so the signature on disk still belongs to "signed". The
    // start therefore has to verify again and cannot rely on an earlier check.
    Write(leftover, "changed");
    EXPECT_FALSE(Channel().RunRCupdate(app, leftover));
    EXPECT_EQ(app.exits, 0);
    EXPECT_FALSE(QFile::exists(leftover));
}

TEST_F(TestChannelTest, LocalInstallerIsOfferedWithoutDownload)
{
    const QString local = downloads + cName;
    Leave(local, "downloaded earlier");
    server.setRoute(u"/download/RC.Txt"_s, cName.toUtf8());
    EXPECT_EQ(Channel().Check(u"5.0.8"_s), local);
    // The installer has no route here, so the offer must come from the disk. The request for
    // RC.Txt itself does not contain "/RC/" and passes this test.
    for (const QString& line : server.requestLines())
        EXPECT_FALSE(line.contains(u"/RC/"_s)) << line.toStdString();
}

TEST(TestChannelNames, VersionOfTheInstallerName)
{
    EXPECT_EQ(TestVersionOfName(u"KalorixSetup_v.5.0.8.600.exe"_s), u"5.0.8.600"_s);
    // The last dot is not always the start of an extension: here the 5 after it is the version. A
    // name without a version part gives an empty string.
    EXPECT_EQ(TestVersionOfName(u"Setup_v.5"_s), u"5"_s);
    EXPECT_EQ(TestVersionOfName(u"Setup.exe"_s), u""_s);
}

} // namespace
} // namespace kx
