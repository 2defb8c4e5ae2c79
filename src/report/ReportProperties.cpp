/*
 * Builds and reads the text properties that a report document carries: the save information of a
 * template's structure, and the calculation document with its origin inside a saved protocol. Save
 * information goes from tReportInfo to JSON text and then Base64, and ReadReportInfo takes the
 * same path back. A protocol holds the document's bytes as text and its origin as hex-coded lines;
 * WriteProtocolDocument runs the reverse path from protocol file to document file. Decoding errors
 * leave here as one message that names the damaged property.
 */
#include "report/ReportProperties.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cReportStruct = u"ReportStruct"_s;
const QString cReportInfo = u"ReportInfo"_s;
const QString cKalorixData = u"KalorixData"_s;
const QString cKalorixInfo = u"KalorixInfo"_s;

namespace {

// %1 takes the property name, so the same text serves the save information and the calculation
// data.
const QString kDamaged = u"Vlastnost \"%1\" dokumentu je poškozená."_s;

// The moment of a "lastEdit" text; invalid when it is not one.
QDateTime ParseInfoTime(const QString& text)
{
    // The fraction is optional and has at most three digits; without it the empty capture converts
    // to 0 ms. Text in another form gives an invalid QDateTime instead of an exception, so a bad
    // time doesn't make the whole property unreadable.
    static const QRegularExpression re(u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,3}))?Z$"_s);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The milliseconds are written without padding: ".5Z" is 5 ms.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString ReportInfoTime(const QDateTime& utc)
{
    const QDateTime t = utc.toUTC();
    const QDate d = t.date();
    const QTime h = t.time();
    // Only the milliseconds lack padding: 9 s and 45 ms end in "09.45Z", which ParseInfoTime reads
    // back as 45 ms, where a reader of decimal fractions would take 450 ms.
    return QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%dZ", d.year(), d.month(), d.day(), h.hour(), h.minute(),
                             h.second(), h.msec());
}

QString ReportInfoValue(const tReportInfo& info)
{
    // QJsonObject sorts its members; the stored order is fixed, so the text is put together here
    // with each value written by the JSON writer.
    const auto json = [](const QJsonValue& v) {
        // A value is wrapped in a one-element array to get it escaped, then the brackets are cut
        // off: ["a"] becomes "a" with its quotes kept.
        const QByteArray array = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    };
    // One arg call with all values replaces the markers in a single pass, so a "%1" inside a user
    // name stays as it is.
    const QString text = u"{\"version\":%1,\"lastEdit\":%2,\"lastEditor\":%3,\"lastComputer\":%4}"_s.arg(
        QString::number(info.version), json(ReportInfoTime(info.lastEdit)), json(info.lastEditor),
        json(info.lastComputer));
    return StringToBase64(text);
}

std::optional<tReportInfo> ReadReportInfo(const QString& value)
{
    if (value.trimmed().isEmpty())
        return std::nullopt;
    QString text;
    try {
        text = Base64ToString(value);
    } catch (const Exception&) {
        // The decoder's own exception is replaced by the one that names the property.
        KX_THROW(Exception, kDamaged.arg(cReportInfo));
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        KX_THROW(Exception, kDamaged.arg(cReportInfo));
    const QJsonObject o = doc.object();
    tReportInfo info;
    // Members that are missing or of another type don't raise: the counter becomes 0, the names
    // empty and the time invalid.
    info.version = o.value(u"version"_s).toInt();
    info.lastEdit = ParseInfoTime(o.value(u"lastEdit"_s).toString());
    info.lastEditor = o.value(u"lastEditor"_s).toString();
    info.lastComputer = o.value(u"lastComputer"_s).toString();
    return info;
}

tReportInfo NextReportInfo(int counter, const QDateTime& now, const QString& user, const QString& computer)
{
    return tReportInfo{counter + 1, now.toUTC(), user, computer};
}

QString KalorixDataValue(const QByteArray& documentBytes)
{
    return StreamToString(documentBytes);
}

QByteArray KalorixDataBytes(const QString& value)
{
    try {
        return StringToStream(value);
    } catch (const Exception&) {
        KX_THROW(Exception, kDamaged.arg(cKalorixData));
    }
}

QString KalorixInfoText(const tKalorixInfo& info)
{
    return u"Serial=%1\r\nDatum=%2\r\nFile=%3\r\nEditor=%4\r\nComputer=%5\r\n"_s.arg(
        QString::number(info.serial), DateTimeToStr(info.datum), info.file, info.editor, info.computer);
}

QString KalorixInfoValue(const tKalorixInfo& info)
{
    return StringToHex(KalorixInfoText(info));
}

void SetProtocolProperties(RichDocument& report, const QByteArray& documentBytes, const tKalorixInfo& info)
{
    // Only the document in memory changes, so this has to run before the report is saved.
    report.setTextProperty(cKalorixData, KalorixDataValue(documentBytes));
    report.setTextProperty(cKalorixInfo, KalorixInfoValue(info));
}

QByteArray ProtocolData(const QByteArray& protocolBytes)
{
    RichDocument protocol;
    protocol.load(protocolBytes);
    return KalorixDataBytes(protocol.property(cKalorixData).toString());
}

void WriteProtocolDocument(const QString& protocolFile, const QString& documentFile)
{
    const QByteArray data = ProtocolData(ReadFileBytes(protocolFile));
    // Reading, decoding and parsing all come before SaveToFile, so a failure in them never touches
    // the target.
    tDataFile::CreateFromBytes(data)->SaveToFile(documentFile);
}

} // namespace kx
