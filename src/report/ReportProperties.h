#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace kx {

class RichDocument;

// The document properties the program keeps in its report documents. "ReportStruct" has its
// reader and writer beside the chapter tree (report/ChapterTree.h).
extern const QString cReportStruct; // "ReportStruct"
extern const QString cReportInfo;   // "ReportInfo"
extern const QString cKalorixData;  // "KalorixData"
extern const QString cKalorixInfo;  // "KalorixInfo"

// Who saved a template's report structure last.
struct tReportInfo
{
    int version = 0;      // save counter
    QDateTime lastEdit;   // UTC
    QString lastEditor;
    QString lastComputer;
};

// "lastEdit" of a UTC moment: "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%dZ", milliseconds not padded.
QString ReportInfoTime(const QDateTime& utc);
// The property value: the JSON object without white space, through StringToBase64.
QString ReportInfoValue(const tReportInfo& info);
// The info of a property value; none for an empty value. Raises kx::Exception for a value that
// does not decode to such an object.
std::optional<tReportInfo> ReadReportInfo(const QString& value);
// What the next save of a structure stores: the counter read with it (0 when none) plus 1.
tReportInfo NextReportInfo(int counter, const QDateTime& now, const QString& user, const QString& computer);

// "KalorixData": the calculation document's bytes as its file holds them, and back (a blank
// value gives no bytes; damaged digits raise kx::Exception).
QString KalorixDataValue(const QByteArray& documentBytes);
QByteArray KalorixDataBytes(const QString& value);

// The origin of a saved protocol.
struct tKalorixInfo
{
    int serial = 0;      // the user's author id in the construction database
    QDateTime datum;     // the moment of saving
    QString file;        // the file name the save was asked for, without folder
    QString editor;      // the user name
    QString computer;
};

// "KalorixInfo": five lines name=value, each ended by CR LF, and the property value of them.
QString KalorixInfoText(const tKalorixInfo& info);
QString KalorixInfoValue(const tKalorixInfo& info);

// Sets "KalorixData" and "KalorixInfo" of a report about to be saved as a protocol.
void SetProtocolProperties(RichDocument& report, const QByteArray& documentBytes, const tKalorixInfo& info);

// The calculation document inside a saved protocol (the bytes of its file): the decoded
// "KalorixData", empty when the protocol carries none. Raises kx::Exception for bytes that are not
// a report document or a value that does not decode.
QByteArray ProtocolData(const QByteArray& protocolBytes);
// The calculation of a saved protocol file written as the document file (replaced whole, also by
// an empty document when the protocol carries none). Raises kx::Exception when the protocol does
// not read or the document cannot be written; the document file is unchanged then.
void WriteProtocolDocument(const QString& protocolFile, const QString& documentFile);

} // namespace kx
