#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kx {

// One object section of pasted clipboard text.
struct tPastedSection
{
    QString name;
    QStringList lines;
    // The object's own GUID: the "GUID" value, equal to the last element of the name.
    QString guid;
};

// Clipboard text of copied objects, checked. It is outside input: only object sections of the
// known kinds pass, each with one GUID that names it, no GUID twice.
struct tPasteText
{
    // The first section's name when the text began with the list header, else empty.
    QString oldPath;
    std::vector<tPastedSection> sections;

    const QString& OldGUID() const { return sections.front().guid; }
    // Value of the first section's "Name" line.
    QString FirstName() const;
    // The sections as document lines.
    QStringList Lines() const;
};

// Raises kx::Exception with the reason when the text is not a copy of objects.
tPasteText ParsePaste(const QStringList& lines);

// Gives every pasted object a new GUID from newGuid (its own GUID is replaced throughout the text).
// With a header path and newPath (the section the first object gets in its new list), owner GUIDs
// of the old path are mapped to the owners of the new one, so pasted items move under them.
// Raises kx::Exception when the first object does not fit the list: not its kind, or (with the
// header) not the section newPath.
void RenewPaste(tPasteText& text, const QString& newPath, const std::function<QString()>& newGuid);

} // namespace kx
