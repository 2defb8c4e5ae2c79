/*
 * Turns the lines of a sectioned text into a picker table and answers lookups on it. The
 * constructor splits the text into sections once and takes the definitions, rows and notes from
 * them. Its passes over the rows depend on their order, since the links are read while tabs still
 * separate the cells. Column widths and the table height live in the settings instead, under the
 * table's Name.
 */
#include "standards/TabFile.h"

#include "core/datafile/SectionLines.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "standards/Tabulka.h"


using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {


// The section name of a header line as the data file keeps it, without the trailing separator.
QString sectionName(const QString& line)
{
    // "[Tabulka \]" becomes "Tabulka \", then "Tabulka\", and ends as "Tabulka".
    QString name = line.trimmed();
    name = name.mid(1, name.size() - 2);
    name.replace(u" \\"_s, u"\\"_s);
    name.replace(u"\\ "_s, u"\\"_s);
    name = name.trimmed();
    if (name.endsWith(u'\\'))
        name.chop(1);
    return name;
}

// The sections of a data-file text: empty lines, lines before the first header and result lines
// ("<...") are dropped.
QList<std::pair<QString, QStringList>> readSections(const QStringList& lines)
{
    QList<std::pair<QString, QStringList>> sections;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (JeSekce(line)) {
            sections.append({sectionName(line), {}});
            continue;
        }
        if (sections.isEmpty() || line.startsWith(u'<'))
            continue;
        sections.back().second.append(line);
    }
    return sections;
}

// The first section of that name wins, whatever its case; an absent one gives an empty list, so a
// table may lack notes.
QStringList section(const QList<std::pair<QString, QStringList>>& sections, QStringView name)
{
    for (const auto& [n, lines] : sections)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return lines;
    return {};
}

} // namespace

TTabFile::TTabFile(const QStringList& lines)
{
    const auto sections = readSections(lines);
    fDefinice = section(sections, u"Definice");
    Tabulka = section(sections, u"Tabulka");

    const QString hodnoty = Definice(u"Hodnoty"_s, QString());
    // Digit n sets bit n-1, wherever it stands in the text: "136" sets bits 0, 2 and 5, which is
    // 37.
    for (int i = 1; i <= 6; ++i)
        if (hodnoty.contains(QChar(u'0' + i)))
            Hodnoty |= 1u << (i - 1);

    for (int i = 0; i < Tabulka.size(); ++i) {
        QString& line = Tabulka[i];
        if (!line.startsWith(u'\\'))
            continue;
        // A leading backslash marks a link row. Its key is the text after the first cell, joined
        // without tabs and in lower case: "\A", "B", "C" gives "bc" with the row's index. A row
        // without a tab is its own key.
        line.remove(0, 1);
        const qsizetype tab = line.indexOf(u'\t');
        QString key = tab < 0 ? line : line.mid(tab + 1);
        key.remove(u'\t');
        Odkazy.emplace_back(key.toLower(), i);
    }

    for (QString note : section(sections, u"Poznámky")) {
        QString id;
        const qsizetype tab = note.indexOf(u'\t');
        if (tab >= 0) {
            // The id loses its closing character and keeps at most two: "12)" gives "12". A note
            // without a tab gets an empty id, which is still appended so that both lists share one
            // index.
            id = note.left(tab);
            id.chop(1);
            id.truncate(2);
            note = note.mid(tab + 1);
        }
        if (note.size() > MaxLenHint)
            note = Zalomit(note, MaxLenHint);
        Poznamky.append(note);
        fIdPoznamek.append(id);
    }

    // The appended tab closes the last cell too; then the k-th tab of a row becomes the character
    // with code k. A row of cells A and B ends as A, #1, B, #2.
    for (QString& line : Tabulka) {
        line.append(u'\t');
        ushort marker = 1;
        for (QChar& ch : line)
            if (ch == u'\t')
                ch = QChar(marker++);
    }
}

std::unique_ptr<TTabFile> TTabFile::CreateFromFile(const QString& fileName)
{
    return std::make_unique<TTabFile>(ReadTableLines(fileName));
}

// The first matching key wins. Blanks before the equals sign count as part of the key, and a
// present but empty value is returned instead of the default.
QString TTabFile::Definice(const QString& key, const QString& defaultValue) const
{
    for (const QString& line : fDefinice) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return defaultValue;
}

int TTabFile::DefiniceInt(const QString& key, int defaultValue) const
{
    return StrToIntDef(Definice(key, QString()).trimmed(), defaultValue);
}

bool TTabFile::DefiniceBool(const QString& key, bool defaultValue) const
{
    const QString v = Definice(key, QString()).trimmed();
    if (v.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Other texts are read as numbers, non-zero meaning true; a missing or unreadable value gives
    // the default.
    return StrToIntDef(v, defaultValue ? 1 : 0) != 0;
}

QString TTabFile::Name() const { return Definice(u"Name"_s, QString()); }
int TTabFile::TypTab() const { return DefiniceInt(u"Typ tabulky"_s, 0); }
int TTabFile::PocSloup() const { return DefiniceInt(u"Počet sloupců"_s, 0); }
QString TTabFile::Nadpis() const { return Definice(u"Nadpis"_s, u"..."_s); }
bool TTabFile::Multiselect() const { return DefiniceBool(u"Multiselect"_s, false); }
bool TTabFile::PovinneZadani() const { return DefiniceBool(u"Povinný"_s, false); }

// Columns count from 0 here but from 1 in the definitions.
QString TTabFile::PopisSloupce(int i) const
{
    return Definice(IntToStr(i + 1), u"?"_s);
}

int TTabFile::SirkaSloupce(int i) const
{
    // A width stored in the settings goes before the table's own W key, and that before 10.
    const int def = DefiniceInt(Format(u"W%d", {i + 1}), 10);
    return _Ini().ReadInteger(Name(), Format(u"Sloupec %d", {i + 1}), def);
}

void TTabFile::SetSirkaSloupce(int i, int width) const
{
    _Ini().WriteInteger(Name(), Format(u"Sloupec %d", {i + 1}), width);
}

int TTabFile::VyskaTabulky() const
{
    return _Ini().ReadInteger(Name(), u"Výška"_s, 100);
}

void TTabFile::SetVyskaTabulky(int height) const
{
    _Ini().WriteInteger(Name(), u"Výška"_s, height);
}

int TTabFile::EffectiveWidth(int stored, int clientWidth) noexcept
{
    // A negative width is measured back from the client width: -20 in 300 gives 280.
    return stored < 0 ? clientWidth + stored : stored;
}

QString TTabFile::Poznamka(int i) const
{
    return i >= 0 && i < Poznamky.size() ? Poznamky.at(i) : QString();
}

QString TTabFile::IDPoznamky(int i) const
{
    return i >= 0 && i < fIdPoznamek.size() ? fIdPoznamek.at(i) : QString();
}

int TTabFile::CisloPoznamky(const QString& id) const
{
    // Notes without an id are stored with an empty one, so an empty search would otherwise match
    // them.
    if (id.isEmpty())
        return -1;
    return static_cast<int>(fIdPoznamek.indexOf(id));
}

} // namespace kx
