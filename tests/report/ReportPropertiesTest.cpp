// The program's own properties of report documents: who saved a report structure, and the
// calculation and origin that a saved protocol carries, down to the bytes of the stored values.
#include "support/Files.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "report/ReportProperties.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Takes the milliseconds as a plain count, which matters below: 5 means 5 ms, and the report info
// writes it as ".5".
QDateTime Utc(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// A calculation document as its file holds it, with Czech text and a line outside the code page.
QByteArray CalculationBytes(bool beyondCodePage)
{
    tDataFile doc;
    doc.WriteString(u"\\Objekt\\"_s, u"Nazev"_s, tWriteStr::wsString, u"Požární úsek č. 1"_s);
    // Neither "²" nor "≥" has a code in Windows-1250, so this variant shows that a calculation
    // survives even when its text does not fit the code page.
    if (beyondCodePage)
        doc.WriteString(u"\\Objekt\\"_s, u"Poznamka"_s, tWriteStr::wsString, u"plocha m²: 12 ≥ 10"_s);
    return doc.SaveToBytes();
}

} // namespace

TEST(ReportProperties, ReportInfoIsCompactJsonInItsOrderAndCountsSaves)
{
    // The caller passes the version it loaded and gets the next one, so 0, meaning nothing stored
    // yet, gives 1.
    const tReportInfo first = NextReportInfo(0, Utc(2026, 3, 4, 5, 6, 7, 5), u"novak"_s, u"PC-1"_s);
    EXPECT_EQ(first.version, 1) << "a structure saved for the first time";
    const QString value = ReportInfoValue(first);
    // The stored value is Base64. Comparing the decoded text pins the order of the keys and the
    // absence of blanks, which a comparison of parsed JSON would miss.
    EXPECT_EQ(Base64ToString(value),
              u"{\"version\":1,\"lastEdit\":\"2026-03-04T05:06:07.5Z\",\"lastEditor\":\"novak\",\"lastComputer\":\"PC-1\"}"_s);

    const std::optional<tReportInfo> read = ReadReportInfo(value);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, 1);
    EXPECT_EQ(read->lastEdit, first.lastEdit);
    EXPECT_EQ(read->lastEditor, u"novak"_s);
    EXPECT_EQ(read->lastComputer, u"PC-1"_s);
    EXPECT_EQ(NextReportInfo(read->version, QDateTime::currentDateTimeUtc(), {}, {}).version, 2)
        << "saved again after loading it";

    // Quotes and Czech letters of the names stay JSON text.
    const tReportInfo odd{7, Utc(2026, 1, 1, 0, 0, 0, 0), u"Jiří \"J\" Černý"_s, u"a\\b"_s};
    // The quotes and the backslash have to be escaped on writing. Names pasted in raw would end
    // the JSON string early or start a false escape.
    EXPECT_EQ(ReadReportInfo(ReportInfoValue(odd))->lastEditor, odd.lastEditor);
    EXPECT_EQ(ReadReportInfo(ReportInfoValue(odd))->lastComputer, odd.lastComputer);

    // An absent value and a damaged one differ: empty text gives no info, while text that cannot
    // be decoded throws. So does valid JSON that is an array instead of an object.
    EXPECT_FALSE(ReadReportInfo(QString())) << "no info: the counter starts from 0";
    EXPECT_THROW(ReadReportInfo(u"nejsou to data"_s), Exception);
    EXPECT_THROW(ReadReportInfo(StringToBase64(u"[1,2]"_s)), Exception);
}

TEST(ReportProperties, TheMomentOfSavingIsUtcWithUnpaddedMilliseconds)
{
    struct Case
    {
        QDateTime moment;
        QString text;
    };
    // The fraction is the count of milliseconds without leading zeros, so 42 ms gives ".42" and
    // not ".042", while the year is padded to four digits.
    const Case cases[] = {
        {Utc(2026, 12, 16, 19, 5, 9, 0), u"2026-12-16T19:05:09.0Z"_s},
        {Utc(2026, 12, 16, 19, 5, 9, 42), u"2026-12-16T19:05:09.42Z"_s},
        {Utc(999, 1, 2, 3, 4, 5, 999), u"0999-01-02T03:04:05.999Z"_s},
        // A local moment is written as its UTC time.
        {QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone(3600 * 2)), u"2026-07-01T10:00:00.0Z"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReportInfoTime(c.moment), c.text);
        const tReportInfo info{1, c.moment, {}, {}};
        // Reading has to undo the same rule: ".42" must come back as 42 ms, where an ordinary
        // reading of the fraction would make it 420 ms.
        EXPECT_EQ(ReadReportInfo(ReportInfoValue(info))->lastEdit, c.moment.toUTC()) << c.text.toStdString();
    }
}

TEST(ReportProperties, KalorixInfoHoldsFiveLinesAsCompressedHex)
{
    tKalorixInfo info;
    info.serial = 1234;
    // Unlike the time in the report info, this one is written as it stands, day first and with no
    // shift to UTC.
    info.datum = QDateTime(QDate(2026, 12, 16), QTime(20, 5, 3));
    info.file = u"kancelare.kxc"_s;
    info.editor = u"novák"_s;
    info.computer = u"PC-1"_s;
    const QString text = u"Serial=1234\r\nDatum=16.12.2026 20:05:03\r\nFile=kancelare.kxc\r\nEditor=novák\r\nComputer=PC-1\r\n"_s;
    EXPECT_EQ(KalorixInfoText(info), text);
    const QString value = KalorixInfoValue(info);
    EXPECT_TRUE(QRegularExpression(u"^([0-9A-F]{2})+$"_s).match(value).hasMatch()) << "upper-case digits, two a byte";
    // Checked through the decoder, so the test fixes the text and the shape of the hex but not the
    // exact compressed bytes.
    EXPECT_EQ(HexToString(value), text);
}

TEST(ReportProperties, AProtocolCarriesItsCalculationByteForByte)
{
    for (bool beyond : {false, true}) {
        const QByteArray calc = CalculationBytes(beyond);
        RichDocument report;
        QTextCursor c(report.document());
        report.insertText(c, u"Zpráva"_s, 0);
        tKalorixInfo info;
        info.file = u"kancelare.kxc"_s;
        SetProtocolProperties(report, calc, info);

        // The value must stay on one line, however long the calculation is.
        const QString data = report.property(cKalorixData).toString();
        EXPECT_FALSE(data.contains(u'\n'));
        EXPECT_EQ(data, StringToHex(Cp1250ToString(calc))) << "the document's bytes as code page text";
        // Read from the saved bytes rather than from the object in memory, so the native format
        // has to carry the property as well.
        EXPECT_EQ(ProtocolData(report.save()), calc);
        EXPECT_TRUE(HexToString(report.property(cKalorixInfo).toString()).contains(u"\r\nFile=kancelare.kxc\r\n"_s));
    }

    RichDocument bare;
    // Without the property the result is empty and nothing is thrown. A property that is not hex,
    // or bytes that are not a report document, do throw.
    EXPECT_TRUE(ProtocolData(bare.save()).isEmpty()) << "a report without data";
    bare.setTextProperty(cKalorixData, u"XYZ"_s);
    EXPECT_THROW(ProtocolData(bare.save()), Exception);
    EXPECT_THROW(ProtocolData("nic"), Exception);
}

TEST(ReportProperties, OpeningAProtocolWritesItsCalculationOrLeavesTheDocument)
{
    QTemporaryDir dir;
    const QString document = dir.filePath(u"Data z protokolu/kancelare.kxc"_s);
    test::WriteBytes(document, "[\\Objekt\\]\r\nNazev=stará\r\n");
    const QByteArray old = test::ReadBytes(document);

    const QString broken = dir.filePath(u"spatny.kxp"_s);
    test::WriteBytes(broken, "nic");
    // One protocol is unreadable and the other does not exist. Both must fail before the target is
    // touched, so the calculation has to be extracted completely before anything is written over
    // the old document.
    for (const QString& protocol : {broken, dir.filePath(u"neni.kxp"_s)}) {
        EXPECT_THROW(WriteProtocolDocument(protocol, document), Exception);
        EXPECT_EQ(test::ReadBytes(document), old);
    }

    const QByteArray calc = CalculationBytes(true);
    RichDocument report;
    SetProtocolProperties(report, calc, {});
    const QString protocol = dir.filePath(u"kancelare.kxp"_s);
    test::WriteBytes(protocol, report.save());
    WriteProtocolDocument(protocol, document);
    EXPECT_EQ(test::ReadBytes(document), calc);
    // Reading the key through the data file shows that the written document also opens, with the
    // characters outside the code page intact.
    EXPECT_EQ(tDataFile::CreateFromFile(document)->ReadString(u"\\Objekt\\"_s, u"Poznamka"_s, {}), u"plocha m²: 12 ≥ 10"_s);
}
