// The program updater against a real loopback HTTPS server: what runs and what the user sees.
#include "UpdateFixture.h"

#include "core/net/Soap.h"
#include "core/settings/IniMain.h"
#include "core/text/Encodings.h"
#include "shell/Updater.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString cService = u"/updater/viVidorid.dll/soap/IUpdater"_s;

class UpdaterTest : public test::UpdateFixture
{
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        // Run() sets no endpoint, so the updater learns the server's address, with its port, from
        // this setting. It is written after the base SetUp(), which prepares the settings.
        _Ini().WriteString(u"Program"_s, u"UpdateHost"_s, u"127.0.0.1:"_s + QString::number(server.port()));
    }

    // The service offers the installer at /files/<name> (signed unless told otherwise).
    void Offer(const QString& offeredName, const QByteArray& installer, const QString& path,
               const QStringList& extra = {})
    {
        tBaseClass answer;
        answer.WriteString(u"NovaVerze"_s, u"1"_s);
        answer.WriteString(u"Verze"_s, u"7"_s);
        answer.WriteString(u"NazevVerze"_s, u"2025.4"_s);
        answer.WriteString(u"PopisVerze"_s, u"Opravy"_s);
        answer.WriteString(u"SouborVerze"_s, offeredName);
        answer.WriteString(u"URLverze"_s, server.url(path));
        answer.WriteString(u"FileLen"_s, QString::number(installer.size()));
        // Extra lines are written after the defaults, so "Verze=8" replaces the 7 above. The value
        // is everything after the first "=", so further equal signs in it are kept.
        for (const QString& line : extra)
            answer.WriteString(line.section(u'=', 0, 0), line.section(u'=', 1));
        server.setRoute(cService, test::UpdateServiceAnswer(answer.Text()), "text/xml");
    }
    // As the signature is made over signedBytes, a test can serve other bytes under a signature
    // that was valid for the original.
    void Serve(const QString& path, const QByteArray& installer, const QByteArray& signedBytes)
    {
        server.setRoute(path, installer, "application/octet-stream");
        server.setRoute(path + u".sig"_s, signer.Sign(signedBytes), "application/octet-stream");
    }
    // Mode 0 is the check at program start, which runs only when one is due and keeps quiet when
    // the server does not answer; mode 1 is the user's own check. Each run gets a new updater, so
    // results carry over through the settings, the files and the app object.
    bool Run(int mode)
    {
        tUpdater updater(app);
        updater.ReleaseKey = signer.PublicPem();
        updater.DownloadDir = downloads;
        return updater.RunUpdate(mode);
    }
    QStringList Texts() const
    {
        QStringList t;
        for (const test::Shown& s : app.shown)
            t.append(s.text);
        return t;
    }
    // Reads 0 when no check has been completed yet.
    double LastCheck() const { return _Ini().ini().ReadFloat(u"Program"_s, u"LastAktualizace"_s, 0); }
};

TEST_F(UpdaterTest, GoodOfferRunsTheVerifiedInstallerAndEndsTheProgram)
{
    const QByteArray installer = Installer();
    Offer(u"KalorixSetup.sh"_s, installer, u"/files/KalorixSetup.sh"_s);
    Serve(u"/files/KalorixSetup.sh"_s, installer, installer);

    EXPECT_TRUE(Run(1));
    EXPECT_EQ(app.offers, QStringList{u"2025.4"_s});
    EXPECT_EQ(InstallerRan(), QByteArray("/opt/kalorix|$$$|"));
    EXPECT_EQ(app.exits, 1);
    EXPECT_TRUE(app.shown.empty()) << Texts().join(u" / "_s).toStdString();
    // The path of the started installer is remembered in the settings; the failed downloads below
    // must leave this entry empty.
    EXPECT_EQ(_Ini().ReadString(u"Program"_s, u"LastUpdate"_s, {}), downloads + u"KalorixSetup.sh"_s);
    // The date of the check is stored as a day number, taken from the app's own date and not from
    // the system clock.
    EXPECT_EQ(LastCheck(), DateToDays(app.today));

    // The request went as SOAP over HTTPS with our version inside.
    const QList<QByteArray> bodies = server.requestBodies();
    // A fatal check, because first() on an empty list is not allowed.
    ASSERT_FALSE(bodies.isEmpty());
    EXPECT_TRUE(bodies.first().contains("GetUpdateInfo")) << bodies.first().toStdString();
    EXPECT_TRUE(bodies.first().contains("Verze=7")) << bodies.first().toStdString();
    EXPECT_TRUE(server.requestHeaders().first().contains("SOAPAction: \"urn:UpdaterIntf-IUpdater#GetUpdateInfo\""));
}

struct BadDownloadCase
{
    const char* name;
    bool tampered;   // the bytes served differ from the signed ones
    bool truncated;  // the transfer stops half way
    bool badHash;    // the answer's digest does not match
};

class UpdaterBadDownloadTest : public UpdaterTest, public ::testing::WithParamInterface<BadDownloadCase>
{
};

TEST_P(UpdaterBadDownloadTest, NothingRunsAndTheUserIsTold)
{
    const BadDownloadCase& c = GetParam();
    const QByteArray installer = Installer();
    QByteArray served = installer;
    // The script ends with a quote and a line feed, so this overwrites the closing quote. The size
    // still equals the announced FileLen, which leaves the signature to catch the change.
    if (c.tampered)
        served[served.size() - 2] = 'X';
    // In the digest case the bytes and the signature are both good, so the wrong hash alone must
    // stop the update.
    Offer(u"KalorixSetup.sh"_s, installer, u"/files/KalorixSetup.sh"_s,
          c.badHash ? QStringList{u"FileHash=00112233445566778899aabbccddeeff"_s} : QStringList{});
    Serve(u"/files/KalorixSetup.sh"_s, served, installer);
    // Replaces the complete answer that Serve() has just set for this path, so it has to come
    // second. The signature route stays valid.
    if (c.truncated)
        server.setCutOffRoute(u"/files/KalorixSetup.sh"_s, installer, installer.size() / 2);

    // Run as the start-up check: a failure after the user has accepted an offer is reported even
    // in this mode, unlike a server that does not answer.
    EXPECT_FALSE(Run(0));
    EXPECT_EQ(app.exits, 0);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(downloads + u"KalorixSetup.sh"_s));
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0].text, u"Došlo k chybě při stahování souboru KalorixSetup.sh!\rAktualizace neproběhla!"_s);
    EXPECT_TRUE(_Ini().ReadString(u"Program"_s, u"LastUpdate"_s, {}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Downloads, UpdaterBadDownloadTest,
                         ::testing::Values(BadDownloadCase{"tampered", true, false, false},
                                           BadDownloadCase{"truncated", false, true, false},
                                           BadDownloadCase{"digest", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, ServerNamesStayInsideTheDownloadFolder)
{
    const QByteArray installer = Installer();
    // The download folder lies two levels below the test directory, so three steps up would end
    // beside that directory. Only "escape.sh" may remain of the name.
    Offer(u"../../../escape.sh"_s, installer, u"/files/escape.sh"_s);
    Serve(u"/files/escape.sh"_s, installer, installer);

    EXPECT_TRUE(Run(1));
    EXPECT_EQ(InstallerRan(), QByteArray("/opt/kalorix|$$$|"));
    EXPECT_TRUE(QFile::exists(downloads + u"escape.sh"_s));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"escape.sh"_s)));
    EXPECT_FALSE(QFile::exists(QFileInfo(dir.path()).absolutePath() + u"/escape.sh"_s));
}

TEST_F(UpdaterTest, AddressesOtherThanPlainHttpsAreRefused)
{
    const QByteArray installer = Installer();
    // The first address lacks TLS. The second is the valid HTTPS address with a tab and a proxy
    // added, so a check of the beginning alone would let it through.
    for (const QString& address : {u"http://127.0.0.1:1/files/KalorixSetup.sh"_s,
                                   server.url(u"/files/KalorixSetup.sh"_s) + u"\t127.0.0.1:3128"_s}) {
        Offer(u"KalorixSetup.sh"_s, installer, u"/files/KalorixSetup.sh"_s, {u"URLverze="_s + address});
        Serve(u"/files/KalorixSetup.sh"_s, installer, installer);
        // Messages pile up in the app object, so each pass starts with an empty list to compare
        // exactly one text.
        app.shown.clear();
        EXPECT_FALSE(Run(1)) << address.toStdString();
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_EQ(Texts(), QStringList{u"Došlo k chybě při stahování souboru KalorixSetup.sh!\rAktualizace neproběhla!"_s});
    }
    // The refusal has to come before the download: the valid part of the second address points to
    // this server, yet no request for it may arrive.
    for (const QString& line : server.requestLines())
        EXPECT_FALSE(line.contains(u"/files/"_s)) << line.toStdString();
}

TEST_F(UpdaterTest, ServerThatNeverAnswers)
{
    SilentServer(cService);
    _Ini().WriteString(u"Program"_s, u"PozorNaNormy"_s, u"Změna normy"_s);

    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(app.shown.empty());  // at start nothing is said

    EXPECT_FALSE(Run(1));
    // Both runs failed, but only the second one, asked for by the user, leaves a message.
    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(app.shown[0].text, u"ESOAPHTTPException Server neodpověděl včas"_s);
    EXPECT_EQ(app.shown[0].icon, tUpdateIcon::Error);
    // A check without an answer is not a completed one and keeps the stored warning.
    EXPECT_EQ(LastCheck(), 0);
    EXPECT_EQ(_Ini().ReadString(u"Program"_s, u"PozorNaNormy"_s, {}), u"Změna normy"_s);
}

TEST_F(UpdaterTest, MalformedAnswer)
{
    server.setRoute(cService, "<html><body>Service Unavailable</body></html>", "text/html");
    EXPECT_FALSE(Run(1));
    ASSERT_EQ(app.shown.size(), 1u);
    // Only the beginning is compared, as more detail may follow the fixed text.
    EXPECT_TRUE(app.shown[0].text.startsWith(u"ESOAPDomConvertError Odpověď serveru není platná zpráva SOAP"_s))
        << app.shown[0].text.toStdString();
    EXPECT_EQ(app.exits, 0);
}

TEST_F(UpdaterTest, CurrentVersionAndNotices)
{
    tBaseClass answer;
    answer.WriteString(u"NovaVerze"_s, u"0"_s);
    server.setRoute(cService, test::UpdateServiceAnswer(answer.Text()), "text/xml");
    // True means that the check was completed, not that there was something to install. At start
    // an up-to-date program says nothing; the user's own check below gets a reply.
    EXPECT_TRUE(Run(0));
    EXPECT_TRUE(app.shown.empty());
    EXPECT_TRUE(Run(1));
    EXPECT_EQ(Texts(), QStringList{u"Vaše verze je aktuální. Není nutné stahovat novou verzi."_s});
    EXPECT_EQ(LastCheck(), DateToDays(app.today));

    app.shown.clear();
    answer.WriteString(u"ZmenaNormy"_s, u"1"_s);
    answer.WriteString(u"InfoNormy"_s, u"Platí nová norma"_s);
    answer.WriteString(u"Info"_s, u"Zpráva\rdvouřádková"_s);
    server.setRoute(cService, test::UpdateServiceAnswer(answer.Text()), "text/xml");
    // The checks above stored today's date, so a start-up check would not be due. Zero stands for
    // "never checked" and makes it due again.
    _Ini().ini().WriteFloat(u"Program"_s, u"LastAktualizace"_s, 0);
    EXPECT_TRUE(Run(0));
    // Notices from the server are shown even at start, the one about the norm first, but without
    // the message that the version is current.
    EXPECT_EQ(Texts(), (QStringList{u"Platí nová norma"_s, u"Zpráva\rdvouřádková"_s}));
    EXPECT_EQ(_Ini().ReadString(u"Program"_s, u"PozorNaNormy"_s, {}), u"Platí nová norma"_s);
}

TEST_F(UpdaterTest, PostponedOfferIsDueAgainTheNextDayOnly)
{
    const QByteArray installer = Installer();
    Offer(u"KalorixSetup.sh"_s, installer, u"/files/KalorixSetup.sh"_s);
    app.acceptOffer = false;
    // Refusing the offer still counts as a completed check, so the result is true although nothing
    // was installed.
    EXPECT_TRUE(Run(1));  // the user's own check, refused
    EXPECT_EQ(app.exits, 0);
    EXPECT_FALSE(QFile::exists(marker));

    EXPECT_FALSE(app.CheckUpdate()) << "the next start the same day";
    app.today = app.today.addDays(1);
    // One day is enough here, while types 1 and 2 in DueTest wait 7 and 30 days after an ordinary
    // check.
    EXPECT_TRUE(app.CheckUpdate()) << "the day after";
}

struct DueCase
{
    int type;
    double daysAgo;  // < 0: never checked (0 stored)
    bool due;
};

TEST_F(UpdaterTest, DueTest)
{
    // The cases sit on both sides of each limit: type 1 is due from day 7 and type 2 from day 30.
    // Both are due when no check was ever made. Types 0 and 3 are not due here, not even after 100
    // days.
    const DueCase cases[] = {
        {1, -1, true}, {2, -1, true}, {0, -1, false}, {3, 100, false},
        {1, 6, false}, {1, 7, true},  {2, 29, false}, {2, 30, true},
    };
    for (const DueCase& c : cases) {
        _Ini().WriteInteger(u"Program"_s, u"Aktualizace"_s, c.type);
        // The last check is stored as today's day number less daysAgo: with 7 the difference is
        // exactly 7, which is due for type 1. A negative value stores 0 instead.
        _Ini().ini().WriteFloat(u"Program"_s, u"LastAktualizace"_s,
                                c.daysAgo < 0 ? 0 : DateToDays(app.today) - c.daysAgo);
        EXPECT_EQ(app.CheckUpdate(), c.due) << c.type << " " << c.daysAgo;
    }
    // Never due: the start-up check does not even ask the server.
    _Ini().WriteInteger(u"Program"_s, u"Aktualizace"_s, 0);
    EXPECT_FALSE(Run(0));
    EXPECT_TRUE(server.requestLines().isEmpty());
}

TEST(UpdaterNames, ServerFileNamesAndFullInstaller)
{
    // What follows the last slash or backslash is kept. The result is empty when nothing usable
    // remains: a closing slash, "..", a leading dot or a drive colon.
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"KalorixSetup.exe", u"KalorixSetup.exe"}, {u"../../x.sh", u"x.sh"}, {u"a\\..\\b.exe", u"b.exe"},
        {u"/etc/passwd", u"passwd"}, {u"..", u""}, {u"dir/", u""}, {u".hidden", u""}, {u"", u""},
        {u"C:evil.exe", u""},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(ServerFileName(QString::fromUtf16(in)), QString::fromUtf16(out)) << QString::fromUtf16(in).toStdString();
    // "Update" becomes "Setup" whatever its case, and the part after the year is dropped, so
    // "2025.3" turns into "2025". The second name has no numbers and only the word changes.
    EXPECT_EQ(FullInstallerName(u"KalorixUpdate.2025.3.exe"_s), u"KalorixSetup.2025.exe"_s);
    EXPECT_EQ(FullInstallerName(u"kalorixUPDATE.exe"_s), u"kalorixSetup.exe"_s);
}

TEST_F(UpdaterTest, OlderVersionGetsTheFullInstaller)
{
    const QByteArray installer = Installer();
    Offer(u"KalorixUpdate.2025.3.sh"_s, installer, u"/files/KalorixUpdate.2025.3.sh"_s,
          {u"Verze=8"_s});
    // Only the full installer has a route; the offered update file has none. The run succeeds only
    // if the updater changes both the address and the local file name.
    Serve(u"/files/KalorixSetup.2025.sh"_s, installer, installer);
    EXPECT_TRUE(Run(1));
    EXPECT_EQ(InstallerRan(), QByteArray("/opt/kalorix|$$$|"));
    EXPECT_TRUE(QFile::exists(downloads + u"KalorixSetup.2025.sh"_s));
}

TEST(SoapEnvelope, RequestReadsBackAndAnswersAreChecked)
{
    const SoapCall call{u"urn:UpdaterIntf-IUpdater"_s, u"GetUpdateInfo"_s, {{u"Kod"_s, u"Verze=7\r\nUser=<&>"_s}}};
    const QByteArray envelope = call.Envelope();
    // An XML reader turns a literal CR LF into a single LF, so the CR has to travel as "&#13;" to
    // survive. The LF can stay as it is.
    EXPECT_TRUE(envelope.contains("Verze=7&#13;\nUser=&lt;&amp;&gt;")) << envelope.toStdString();
    EXPECT_EQ(call.Action(), QByteArray("\"urn:UpdaterIntf-IUpdater#GetUpdateInfo\""));

    const SoapAnswer good = ReadSoapAnswer(test::UpdateServiceAnswer(u"NovaVerze=1"_s), u"GetUpdateInfo");
    EXPECT_TRUE(good.Ok);
    EXPECT_EQ(good.Result, u"NovaVerze=1"_s);

    const SoapAnswer fault = ReadSoapAnswer(
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><e:Fault>"
        "<faultcode>Server</faultcode><faultstring>Chyba služby</faultstring></e:Fault></e:Body></e:Envelope>",
        u"GetUpdateInfo");
    EXPECT_FALSE(fault.Ok);
    EXPECT_TRUE(fault.Fault);
    // The fault code and the fault text are joined into one error message.
    EXPECT_EQ(fault.Error, u"Server: Chyba služby"_s);

    // In order: no data, a foreign root element, a document type declaration, a body without the
    // expected response, markup inside the result, and a document cut off in the middle. Each must
    // fail with an error text, and the partial "cut" must not pass as a result.
    const char* refused[] = {
        "",
        "<html/>",
        "<!DOCTYPE x [<!ENTITY a \"b\">]><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"/>",
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><Other/></e:Body></e:Envelope>",
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><GetUpdateInfoResponse>"
        "<return><b>x</b></return></GetUpdateInfoResponse></e:Body></e:Envelope>",
        "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><GetUpdateInfoResponse>"
        "<return>cut",
    };
    for (const char* xml : refused) {
        const SoapAnswer a = ReadSoapAnswer(QByteArrayView(xml), u"GetUpdateInfo");
        EXPECT_FALSE(a.Ok) << xml;
        EXPECT_FALSE(a.Error.isEmpty()) << xml;
    }
}

TEST(UpdateMessage, ValuesAreEscapedAndTyped)
{
    tBaseClass m;
    m.WriteString(u"Info"_s, u"a\r\nb=\"c\""_s);
    m.WriteBool(u"NovaVerze"_s, true);
    m.WriteString(u"FileLen"_s, u"x12"_s);
    tBaseClass read;
    // Reading back from the text form shows that the escaping and its reversal fit together.
    read.SetText(m.Text());
    // The line break, equal sign and quotes come back unchanged, and the key is found although its
    // case differs.
    EXPECT_EQ(read.ReadString(u"info"_s), u"a\r\nb=\"c\""_s);
    EXPECT_TRUE(read.ReadBool(u"NovaVerze"_s));
    // A missing key reads as false, and a number that does not parse, such as "x12", reads as 0.
    EXPECT_FALSE(read.ReadBool(u"ZmenaNormy"_s));
    EXPECT_EQ(read.ReadInteger(u"FileLen"_s), 0);
    // Three values give three lines: the line break inside the first value did not start a new
    // one.
    EXPECT_EQ(read.Lines.size(), 3);
}

} // namespace
} // namespace kx
