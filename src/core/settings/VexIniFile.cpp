/*
 * Loads a whole INI file into an ordered list of sections on construction, then answers reads and
 * edits from that list alone. Sections and names are found by scanning in order without regard to
 * case, so entries keep their place when the file is rewritten. An edit raises the modified flag
 * when it changes something; UpdateFile, called directly or by the destructor, then turns the list
 * back into text and replaces the file. Comments, blank lines and lines ahead of the first section
 * are not kept in the list, so a save writes the file without them.
 */
#include "core/settings/VexIniFile.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QStringView marker()
{
    return QStringView(EscMarker);
}

} // namespace

// A missing file gives an empty list, but one that exists and cannot be opened throws from here,
// so no object is left that could later write over it.
tVexIniFile::tVexIniFile(QString fileName) : fFileName(std::move(fileName))
{
    load();
}

tVexIniFile::~tVexIniFile()
{
    // An exception leaving a destructor would end the program, so the error is just logged; a
    // caller that must know of a failed save has to call UpdateFile itself.
    try {
        UpdateFile();
    } catch (const Exception& e) {
        qWarning().noquote() << e.message();
    }
}

void tVexIniFile::load()
{
    QFile f(fFileName);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        KX_THROW(EFileError, u"Soubor „%1“ nelze otevřít: %2"_s.arg(fFileName, f.errorString()));
    const QString content = DecodeAnsiText(f.readAll());
    // findOrAdd may move the list's elements when it appends, so this pointer is good only until
    // the next header, which sets it anew.
    Section* current = nullptr;
    for (QStringView line : QStringView(content).split(u'\n')) {
        // Values are not trimmed, so the carriage return of a CRLF line would otherwise become
        // part of the value.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            current = &findOrAdd(trimmed.mid(1, trimmed.size() - 2).trimmed().toString());
            continue;
        }
        if (!current)
            continue;
        // The first equals sign splits the line: "Path = a=b" gives the name "Path" and the value
        // " a=b" with its leading space. A line with no equals sign is a name with an empty value.
        const qsizetype eq = line.indexOf(u'=');
        const QString name = (eq < 0 ? line : line.left(eq)).trimmed().toString();
        const QString value = eq < 0 ? QString() : line.mid(eq + 1).toString();
        bool replaced = false;
        for (auto& [n, v] : current->values)
            if (n.compare(name, Qt::CaseInsensitive) == 0) {
                // When a name repeats within a section, the last value wins but keeps the first
                // one's place and spelling.
                v = value;
                replaced = true;
                break;
            }
        if (!replaced)
            current->values.append({name, value});
    }
}

QString tVexIniFile::FileName() const
{
    return fFileName;
}

const tVexIniFile::Section* tVexIniFile::find(const QString& name) const
{
    for (const Section& s : fSections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Leaves fModified alone, so the caller has to set it; the reference holds until the section list
// changes.
tVexIniFile::Section& tVexIniFile::findOrAdd(const QString& name)
{
    for (Section& s : fSections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    fSections.append(Section{name, {}});
    return fSections.last();
}

// A name that is present with an empty value returns that empty text, not Default.
QString tVexIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    if (const auto* s = find(Section))
        for (const auto& [n, v] : s->values)
            if (n.compare(Ident, Qt::CaseInsensitive) == 0)
                return v.startsWith(marker()) ? EscStrToString(v) : v;
    return Default;
}

void tVexIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // A value beginning with the marker is escaped too, or it would read back changed.
    const bool escape = Value.contains(u'\n') || Value.contains(u'\r') || Value.startsWith(marker());
    const QString stored = escape ? StringToEscStr(Value, true) : Value;
    auto& s = findOrAdd(Section);
    for (auto& [n, v] : s.values)
        if (n.compare(Ident, Qt::CaseInsensitive) == 0) {
            // Both sides are in stored form, so writing back an unchanged value causes no save.
            if (v != stored) {
                v = stored;
                fModified = true;
            }
            return;
        }
    s.values.append({Ident, stored});
    fModified = true;
}

QStringList tVexIniFile::ReadSection(const QString& Section) const
{
    QStringList names;
    if (const auto* s = find(Section))
        for (const auto& [n, v] : s->values)
            names.append(n);
    return names;
}

QStringList tVexIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : fSections)
        names.append(s.name);
    return names;
}

void tVexIniFile::EraseSection(const QString& Section)
{
    for (qsizetype i = 0; i < fSections.size(); ++i)
        if (fSections[i].name.compare(Section, Qt::CaseInsensitive) == 0) {
            fSections.removeAt(i);
            fModified = true;
            return;
        }
}

// The section stays in the list even when its last name is removed.
void tVexIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    for (auto& s : fSections)
        if (s.name.compare(Section, Qt::CaseInsensitive) == 0)
            for (qsizetype i = 0; i < s.values.size(); ++i)
                if (s.values[i].first.compare(Ident, Qt::CaseInsensitive) == 0) {
                    s.values.removeAt(i);
                    fModified = true;
                    return;
                }
}

bool tVexIniFile::SectionExists(const QString& Section) const
{
    return find(Section) != nullptr;
}

QString tVexIniFile::text() const
{
    QString out;
    for (const Section& s : fSections) {
        out += u'[' + s.name + u"]\r\n"_s;
        for (const auto& [n, v] : s.values)
            out += n + u'=' + v + u"\r\n"_s;
        out += u"\r\n"_s;
    }
    return out;
}

void tVexIniFile::UpdateFile()
{
    if (!fModified)
        return;
    const QString content = text();
    bool lossless = false;
    QByteArray bytes = StringToCp1250(content, &lossless);
    if (!lossless)
        bytes = QByteArray("\xEF\xBB\xBF") + content.toUtf8();
    QSaveFile f(fFileName);
    // The chain stops at the first failure, so commit never follows a short write and the old file
    // stays as it was. fModified then remains set, and the next call tries again.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        KX_THROW(EFileError, u"Soubor „%1“ nelze uložit: %2"_s.arg(fFileName, f.errorString()));
    fModified = false;
}

} // namespace kx
