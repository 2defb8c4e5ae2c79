#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kx {

// The text forms of the run-time library's string lists, which stored documents rely on.

// Comma text: items separated by commas; an item that is empty or holds a blank, a comma, a
// double quote or a control character is quoted with '"' (inner quotes doubled).
QString ToCommaText(const QStringList& list);
// Reads comma text: items end at a comma or at a blank/control character outside quotes; quoted
// items keep their blanks; "a," gives two items, the second empty.
QStringList FromCommaText(QStringView text);
// The same with another delimiter and quote; strict: only the delimiter separates items.
QString ToDelimitedText(const QStringList& list, QChar delimiter, QChar quote, bool strict);
QStringList FromDelimitedText(QStringView text, QChar delimiter, QChar quote, bool strict);
// Lines joined with CR LF, each line (the last too) followed by CR LF.
QString ToLinesText(const QStringList& list);
// Lines split at CR LF, LF or CR; a final line break adds no empty line.
QStringList FromLinesText(QStringView text);

// The value of the first name=value line of that name (compared without regard to case).
QString ListValue(const QStringList& lines, QStringView name);
// Sets that line's value; an empty value removes the line, so empty values are never stored.
void SetListValue(QStringList& lines, const QString& name, const QString& value);

} // namespace kx
