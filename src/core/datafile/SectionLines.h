#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kx {

// Whether a line is a section header "[...]".
bool JeSekce(QStringView Line);
// Removes the header line Section (compared without case) and the lines of its section from
// Lines and returns those lines; empty when the header is not there.
QStringList CutSection(const QString& Section, QStringList& Lines);
// The value of the key "Name" in a section's lines.
QString GetNameFromSection(const QStringList& Lines);
// First line of objects copied to the clipboard: "Kalorix: SeznamID=" and eight hex digits.
QString ClipID(int ID);

} // namespace kx
