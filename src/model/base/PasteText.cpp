/*
 * Turns clipboard lines into checked sections and then gives them fresh GUIDs so that they can be
 * added to a list. ParsePaste walks the lines once and builds tPasteText, and RenewPaste rewrites
 * that result in place, names and lines alike. Nothing here touches a document, so a refused text
 * has changed nothing outside tPasteText. FirstName, OldGUID and RenewPaste take the front section
 * without a test, which holds for a parsed text because ParsePaste refuses one with no section.
 */
#include "model/base/PasteText.h"

#include "core/app/Exceptions.h"
#include "model/base/Objekty.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString& ClipHeader()
{
    static const QString header = u"Kalorix: SeznamID="_s;
    return header;
}

[[noreturn]] void Reject(const QString& why)
{
    KX_THROW(Exception, u"Vkládaný text není kopií objektů: "_s + why);
}

QString KeyOf(const QString& line)
{
    // A line without "=" and a line that starts with it both give an empty key, which ParsePaste
    // refuses.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.left(eq);
}

// The elements of a section path "\Kind\a\b\": kind, a, b.
QStringList PathElements(const QString& path)
{
    // The outer backslashes give empty parts, which are dropped so that the last element is the
    // object's own.
    QStringList parts = path.split(u'\\');
    parts.removeAll(QString());
    return parts;
}

bool IsObjectSectionName(const QString& name)
{
    // A bracket in the name would break the "[name]" header that Lines writes, and a doubled
    // backslash would hide an empty element that PathElements drops.
    if (!name.endsWith(u'\\') || name.contains(u'[') || name.contains(u']') || name.contains(u'\r') ||
        name.contains(u'\n') || name.contains(u"\\\\"_s))
        return false;
    // A control character in a header makes the section one that nothing can edit.
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // The size test asks for something behind "Kind\", so a bare kind is no object section.
    for (const QString& id : ObjectKindIds())
        if (name.startsWith(id + u'\\', Qt::CaseInsensitive) && name.size() > id.size() + 1)
            return true;
    return false;
}

void CheckSection(const tPastedSection& s)
{
    if (!IsObjectSectionName(s.name))
        Reject(u"cizí sekce \""_s + s.name + u'"');
    if (s.guid.isEmpty())
        Reject(u"sekce \""_s + s.name + u"\" nemá GUID"_s);
    // The name is checked first because constLast needs a path with elements.
    if (!SameGUID(PathElements(s.name).constLast(), s.guid))
        Reject(u"GUID neodpovídá sekci \""_s + s.name + u'"');
}

} // namespace

QString tPasteText::FirstName() const
{
    for (const QString& line : sections.front().lines)
        if (KeyOf(line).compare(u"Name"_s, Qt::CaseInsensitive) == 0)
            return line.mid(line.indexOf(u'=') + 1);
    return QString();
}

QStringList tPasteText::Lines() const
{
    QStringList out;
    for (const tPastedSection& s : sections) {
        out.append(u'[' + s.name + u']');
        out.append(s.lines);
    }
    return out;
}

tPasteText ParsePaste(const QStringList& lines)
{
    tPasteText text;
    qsizetype i = 0;
    // Only the start of the first line is compared; the rest of the header is not read, and
    // oldPath comes from the first section.
    const bool header = !lines.isEmpty() && lines.first().startsWith(ClipHeader());
    if (header)
        ++i;
    QHash<QString, bool> seen;
    // Points into the vector, so it is set again after each push_back, which may move the
    // sections.
    tPastedSection* current = nullptr;
    bool guidLine = false;
    for (; i < lines.size(); ++i) {
        // Text split at LF alone keeps the CR of each line end.
        QString line = lines[i];
        // One CR is cut; a second one left behind is refused below as a broken line.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line break inside a line would become a line of its own, even a section, once saved.
        if (line.contains(u'\r') || line.contains(u'\n') || line.contains(QChar(0)))
            Reject(u"zalomený řádek"_s);
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']') || line.size() < 3)
                Reject(u"neúplná hlavička sekce"_s);
            // The GUID line may stand anywhere in a section, so a section can be judged only once
            // the next header or the end of the text closes it.
            if (current)
                CheckSection(*current);
            text.sections.push_back({line.mid(1, line.size() - 2), {}, {}});
            current = &text.sections.back();
            guidLine = false;
            continue;
        }
        if (!current)
            Reject(u"text před první sekcí"_s);
        const QString key = KeyOf(line);
        if (key.isEmpty())
            Reject(u"neúplný řádek \""_s + line.left(80) + u'"');
        if (key.compare(u"GUID"_s, Qt::CaseInsensitive) == 0) {
            const QString guid = line.mid(key.size() + 1);
            // A second GUID line is refused even when it repeats the same value.
            if (guidLine || !isGUID(guid))
                Reject(u"chybný GUID v sekci \""_s + current->name + u'"');
            // Case is folded as in RenewPaste's map, where two sections with one GUID would share
            // a single new GUID.
            const QString folded = guid.toUpper();
            if (seen.contains(folded))
                Reject(u"GUID "_s + guid + u" je zde dvakrát"_s);
            seen.insert(folded, true);
            current->guid = guid;
            guidLine = true;
        }
        current->lines.append(line);
    }
    if (!current)
        Reject(u"žádná sekce"_s);
    // No header follows the last section, so the loop has not checked it.
    CheckSection(*current);
    if (header)
        text.oldPath = text.sections.front().name;
    return text;
}

void RenewPaste(tPasteText& text, const QString& newPath, const std::function<QString()>& newGuid)
{
    // Folded old GUID -> new GUID.
    QHash<QString, QString> map;
    // newGuid is called once for each section in text order, so its first value goes to the first
    // object. PastePol relies on this.
    for (const tPastedSection& s : text.sections)
        map.insert(s.guid.toUpper(), newGuid());
    // Owners are paired by their place in the path. From "\Kind\{A}\{B}\" to "\Kind\{C}\{D}\", {A}
    // becomes {C}, while {B}, the object's own GUID, is already in the map and keeps its new
    // value. The shorter path ends the pairing.
    if (!text.oldPath.isEmpty() && !newPath.isEmpty()) {
        const QStringList oldParts = PathElements(text.oldPath);
        const QStringList newParts = PathElements(newPath);
        for (qsizetype k = 0; k < oldParts.size() && k < newParts.size(); ++k)
            if (isGUID(oldParts[k]) && isGUID(newParts[k]) && !map.contains(oldParts[k].toUpper()))
                map.insert(oldParts[k].toUpper(), newParts[k]);
    }
    // One pass over the text, so that a new GUID is never replaced again.
    static const QRegularExpression guidRe(u"\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}"_s);
    auto renew = [&](const QString& in) {
        QString out;
        qsizetype last = 0;
        auto it = guidRe.globalMatch(in);
        while (it.hasNext()) {
            const auto m = it.next();
            const auto found = map.constFind(m.captured().toUpper());
            // A GUID that is not in the map stays. As last does not move, its text is copied with
            // the next piece.
            if (found == map.constEnd())
                continue;
            out += QStringView(in).mid(last, m.capturedStart() - last);
            out += *found;
            last = m.capturedEnd();
        }
        // A replaced match ends behind position 0, so zero means that nothing was replaced.
        if (last == 0)
            return in;
        out += QStringView(in).mid(last);
        return out;
    };
    for (tPastedSection& s : text.sections) {
        s.name = renew(s.name);
        s.guid = map.value(s.guid.toUpper());
        for (QString& line : s.lines)
            line = renew(line);
    }
    if (newPath.isEmpty())
        return;
    // Without the header the owners stay as they were; the kind must still be the list's.
    const QString& first = text.sections.front().name;
    // With the header, the whole path must now equal newPath, which needs both the mapped owners
    // and the first new GUID to agree with it. The test comes after the renewal, so a text refused
    // here is left renewed.
    const bool fits = text.oldPath.isEmpty()
                          ? PathElements(first).constFirst().compare(PathElements(newPath).value(0), Qt::CaseInsensitive) == 0
                          : first.compare(newPath, Qt::CaseInsensitive) == 0;
    if (!fits)
        KX_THROW(Exception, u"Vkládaný objekt nepatří do tohoto seznamu."_s);
}

} // namespace kx
