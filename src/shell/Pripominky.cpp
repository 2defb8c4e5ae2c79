/*
 * Keeps notes as bracketed title lines with name=value lines below them, and converts between that
 * text and a list in memory. Entry 0 is a placeholder that is skipped on writing, so real notes
 * start at index 1. Reading fills or merges the list, saving edits one note and may move it, and
 * the lines given back are what the file functions encode and store.
 */
#include "shell/Pripominky.h"

#include "core/text/Cp1250.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Quoted(const QString& s)
{
    // Inner quotes are doubled so that they cannot end the value early: a"b becomes "a""b".
    QString r = s;
    r.replace(u'"', u"\"\""_s);
    return u'"' + r + u'"';
}

} // namespace

QString tPripominka::Value(QStringView name) const
{
    return ListValue(Lines, name);
}

void tPripominka::SetValue(const QString& name, const QString& value)
{
    SetListValue(Lines, name, value);
}

QString ObsahToValue(const QStringList& lines)
{
    QStringList items;
    items.reserve(lines.size());
    for (const QString& line : lines)
        items.append(Quoted(line));
    return items.join(u',');
}

QStringList ObsahFromValue(const QString& value)
{
    return FromCommaText(value.startsWith(u'"') ? value : Quoted(value));
}

tPripominky::tPripominky()
{
    Notes.append({NewTitle, {}});
}

bool tPripominky::HasTitle(const QString& title) const
{
    const QString bulleted = tPripominka::Bullet + title;
    for (const tPripominka& n : Notes)
        if (n.Title == title || n.Title == bulleted)
            return true;
    return false;
}

void tPripominky::ReadFromStrings(const QStringList& List, bool Replace)
{
    // The note that takes the following lines. Null drops them, as under a passed-over title. It
    // is set again after each insertion because a growing list can move its elements.
    tPripominka* current = nullptr;
    if (Replace) {
        Notes.clear();
        Notes.append({NewTitle, {}});
        current = &Notes.front();  // lines before the first title; never written back
    }
    for (const QString& line : List) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!trimmed.startsWith(u'[')) {
            if (current)
                current->Lines.append(line);
            continue;
        }
        tPripominka note{trimmed.mid(1, trimmed.size() - 2), {}};
        if (Replace) {
            Notes.append(note);
            current = &Notes.back();
        } else if (HasTitle(note.Title)) {
            current = nullptr;
        } else if (note.Resolved()) {
            Notes.append(note);
            current = &Notes.back();
        } else {
            // Open notes A and B read in this order end up as B, A, since each goes in at 1.
            Notes.insert(1, note);
            current = &Notes[1];
        }
    }
}

QStringList tPripominky::WriteTo() const
{
    QStringList lines;
    for (qsizetype i = 1; i < Notes.size(); ++i) {
        lines.append(u'[' + Notes[i].Title + u']');
        lines.append(Notes[i].Lines);
    }
    return lines;
}

QString tPripominky::DatumText(const QString& version, const QDateTime& now)
{
    return u"k verzi %1, %2"_s.arg(version, FormatDateTime(u"d.m.yyyy, h:nn", now));
}

QString tPripominky::KdyHotovoText(const QString& version, const QDateTime& now)
{
    return u"vyřešila verze %1, %2"_s.arg(version, FormatDateTime(u"d.m.yyyy, h:nn", now));
}

int tPripominky::Save(int index, const Edit& edit, const QString& version, const QDateTime& now)
{
    // Any index outside 1 to size - 1 makes a new note, so the placeholder is never overwritten.
    if (index <= 0 || index >= Notes.size()) {
        Notes.insert(1, {edit.Title.trimmed(), {}});
        index = 1;
    } else {
        Notes[index].Title = edit.Title.trimmed();
    }
    tPripominka& note = Notes[index];
    note.SetValue(u"Obsah"_s, ObsahToValue(edit.Obsah));
    note.SetValue(u"Hotovo"_s, edit.Hotovo ? u"1"_s : u"0"_s);
    note.SetValue(u"KdyHotovo"_s, edit.KdyHotovo);
    if (edit.Hotovo) {
        // The title was just replaced by the edited one, so the bullet is added again unless the
        // edit still carries it.
        if (!note.Resolved())
            note.Title.prepend(tPripominka::Bullet);
        // With five entries a note at 2 moves to 4 and those behind it shift down by one; callers
        // must go on with the returned index.
        Notes.move(index, Notes.size() - 1);
        return static_cast<int>(Notes.size() - 1);
    }
    if (!edit.ActiveControl.isEmpty())
        note.SetValue(u"ActiveControl"_s, edit.ActiveControl);
    // Only an open note gets a new date; a resolved one left above with the date it had.
    note.SetValue(u"Datum"_s, DatumText(version, now));
    return index;
}

QStringList ReadNotesFile(const QString& fileName)
{
    return FromLinesText(DecodeAnsiText(ReadFileBytes(fileName)));
}

void WriteNotesFile(const QString& fileName, const QStringList& lines)
{
    WriteFileAtomic(fileName, EncodeAnsiLines(lines));
}

} // namespace kx
