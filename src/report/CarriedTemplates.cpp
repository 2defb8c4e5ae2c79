/*
 * Builds the templates that the program carries from readable texts in its resources. Each text is
 * read into a RichDocument and saved as native bytes. The main template takes a longer way:
 * ReadStructure turns a second text into chapters and predefined sections, ComposeMainTemplate
 * makes the body from them, and ReportDefineScript writes the same sections as SQL. Nothing is
 * cached, so each call of CarriedTemplates builds the whole list again.
 */
#include "report/CarriedTemplates.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "report/Composition.h"
#include "report/ReportStruct.h"
#include "report/TemplateText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initTemplateResources()
{
    static const bool registered = [] {
        // The macro declares a function of the global namespace, so it has to stay outside
        // namespace kx. The static variable makes it run once.
        Q_INIT_RESOURCE(templates);
        return true;
    }();
    (void)registered;
}

namespace kx {

namespace {

// A resource that cannot be opened gives an empty text, the same as an empty one; CarriedTemplates
// skips a template whose text is empty.
QString Resource(const QString& name)
{
    QFile f(u":/templates/"_s + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The words of a statement: bare words, "quoted texts" and KEY=VALUE pairs.
struct Statement
{
    // Holds the quoted texts, and bare words with "=" that do not form a KEY=VALUE pair; plain
    // bare words go to flags.
    QStringList words;
    QHash<QString, QString> keys;
    QStringList flags;
};

// The line: chapter 1 2 "Walls" style="Nadpis 2" newpage gives the flags chapter, 1, 2 and
// newpage, the word Walls and the key style. Flags and words are counted apart, so a quoted name
// may stand anywhere among the flags.
Statement Parse(const QString& line)
{
    static const QRegularExpression word(uR"re((\w+)=("((?:[^"\\]|\\.)*)"|\S+)|"((?:[^"\\]|\\.)*)"|(\S+))re"_s);
    Statement s;
    for (auto it = word.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Group 3 takes part in the match only for a quoted value, even an empty one. Testing its
        // start rather than its text lets heading="" yield an empty value instead of the two quote
        // characters.
        if (!m.captured(1).isEmpty())
            s.keys.insert(m.captured(1), m.capturedStart(3) >= 0 ? m.captured(3) : m.captured(2));
        else if (m.capturedStart(4) >= 0)
            s.words << m.captured(4);
        else if (m.captured(5).contains(u'='))
            s.words << m.captured(5);
        else
            s.flags << m.captured(5);
    }
    return s;
}

struct CarriedDefine
{
    QString guid, nazev, popis;
    int ikona = 2;
    QByteArray definice;
};

struct CarriedStructure
{
    ReportStruct structure;
    QList<CarriedDefine> defines;
};

// "Kalorix Office.struct.txt": the predefined sections, each in the template text form over the
// main template's styles, and the chapters in their order.
CarriedStructure ReadStructure(const QString& text, const QString& styles)
{
    CarriedStructure out;
    // parents[level] is the id of the latest chapter at that level, and its size is one more than
    // the level of the chapter read last.
    QList<int> parents; // the last chapter of every level
    QStringList body;
    // Turns the collected lines into the content of the latest define and empties the buffer, so a
    // second call without new lines does nothing. The main template's styles go in front because
    // the body is read as a document of its own.
    const auto closeDefine = [&] {
        if (out.defines.isEmpty() || body.isEmpty())
            return;
        RichDocument d;
        ReadTemplateText(styles + u"[body]\n"_s + body.join(u'\n') + u'\n', d);
        out.defines.last().definice = d.save();
        body.clear();
    };
    int n = 0;
    for (const QString& line : text.split(u'\n')) {
        ++n;
        // Two leading blanks mark a body line. This test comes before the one for empty lines and
        // comments, so a line of just two blanks becomes an empty body line and an indented "#"
        // stays text.
        if (line.startsWith(u"  "_s) && !out.defines.isEmpty()) {
            body << line.mid(2);
            continue;
        }
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        closeDefine();
        const Statement s = Parse(line);
        // The second flag is the GUID and the first quoted text the name; without icon= the icon
        // is 2.
        if (s.flags.value(0) == u"define"_s && s.flags.size() >= 2 && !s.words.isEmpty()) {
            out.defines.append({s.flags[1], s.words[0], s.keys.value(u"popis"_s), s.keys.value(u"icon"_s, u"2"_s).toInt(), {}});
        } else if (s.flags.value(0) == u"chapter"_s && s.flags.size() >= 3 && !s.words.isEmpty()) {
            const int level = s.flags[1].toInt();
            StructChapter c;
            // A chapter at level 0, or one deeper than the levels known so far, goes to the top
            // with parent 0. For levels 0, 1, 1 the second and third chapters both get the first
            // as parent.
            c.parent = level > 0 && level <= parents.size() ? parents[level - 1] : 0;
            c.poradi = 1000 + n;
            c.jmeno = s.words[0];
            c.nadpis = s.keys.value(u"heading"_s, c.jmeno);
            // Without heading= the chapter's name is the heading. An explicit heading="" turns
            // printing off, and the name is then kept as the heading text.
            c.tiskNadpisu = !c.nadpis.isEmpty();
            if (!c.tiskNadpisu)
                c.nadpis = c.jmeno;
            c.stylNadpisu = s.keys.value(u"style"_s, level > 0 ? u"Nadpis 2"_s : u"Nadpis 1"_s);
            c.typObsahu = s.flags[2].toInt();
            c.definice = s.keys.value(u"define"_s);
            c.oldEditor = s.keys.value(u"editor"_s);
            c.newPage = s.flags.contains(u"newpage"_s);
            c.tisknoutPrazdne = s.flags.contains(u"empty"_s);
            c.stavebniObjekt = s.flags.contains(u"building"_s);
            c.masks[caStupenDokumentace] = s.keys.value(u"stage"_s).toLongLong();
            c.masks[caTypVystupu] = s.keys.value(u"output"_s).toLongLong();
            c.masks[caTypStavby] = s.keys.value(u"kind"_s).toLongLong();
            c.masks[caTypObjektu] = s.keys.value(u"object"_s).toLongLong();
            // Fixed identities: a calculation keeps the texts of its chapters across releases.
            c.guid = u"{6B1C5E02-0A4E-4C0F-9E31-%1}"_s.arg(out.structure.Rows().size() + 1, 12, 10, QChar(u'0'));
            // The GUID above ends in the chapter's place in the file, padded to 12 digits:
            // 000000000001 for the first. A chapter inserted in the middle therefore changes the
            // GUIDs of those after it.
            const int id = out.structure.Append(c);
            // Shrinking drops the deeper levels of the previous branch, so a later chapter cannot
            // attach to them.
            parents.resize(level + 1);
            parents[level] = id;
        } else {
            KX_THROW(Exception, u"Chyba ve struktuře šablony na řádku %1"_s.arg(n));
        }
    }
    // The last define has no statement after it that would close it.
    closeDefine();
    out.structure.Renumber(true);
    return out;
}

// Makes an SQL text literal by doubling the quotes inside: it's becomes 'it''s'.
QString SqlText(const QString& s)
{
    return u'\'' + QString(s).replace(u'\'', u"''"_s) + u'\'';
}

// The script that fills "ReportDefine" with the carried sections.
QByteArray ReportDefineScript(const QList<CarriedDefine>& defines)
{
    // Deleting first lets the script run again without doubling the rows.
    QString sql = u"DELETE FROM ReportDefine;\n"_s;
    for (const CarriedDefine& d : defines)
        sql += u"INSERT INTO ReportDefine (GUID, Nazev, Popis, Definice, Ikona) VALUES (%1, %2, %3, X'%4', %5);\n"_s.arg(
            SqlText(d.guid), SqlText(d.nazev), SqlText(d.popis), QString::fromLatin1(d.definice.toHex()),
            QString::number(d.ikona));
    return sql.toUtf8();
}

// The main template: its styles, page, header and footer from its text, its body composed from
// the carried structure, which it keeps with its first save's info.
void ComposeMainTemplate(RichDocument& doc, const CarriedStructure& carried)
{
    QHash<QString, QByteArray> sections;
    for (const CarriedDefine& d : carried.defines)
        sections.insert(d.guid.toUpper(), d.definice);
    ComposeTemplate(doc, carried.structure, [&](const QString& guid) -> std::optional<QByteArray> {
        // Both sides are put in upper case, so a chapter finds its section however the GUID is
        // written. An unknown GUID gives nullopt, which differs from a section with empty content.
        const auto it = sections.constFind(guid.toUpper());
        return it == sections.constEnd() ? std::nullopt : std::optional<QByteArray>(*it);
    });
    StructInfo info;
    info.version = 1;
    // A constant instead of the clock, so repeated calls store the same info.
    info.lastEdit = QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc());
    info.lastEditor = u"Kalorix"_s;
    info.lastComputer = u"Kalorix"_s;
    doc.setTextProperty(u"ReportStruct"_s, carried.structure.ToValue());
    doc.setTextProperty(u"ReportInfo"_s, info.ToValue());
}

} // namespace

QList<CarriedTemplate> CarriedTemplates()
{
    initTemplateResources();
    QList<CarriedTemplate> out;
    for (const QString& name : {u"_Main.kxt"_s, u"_BasicTemplate.kxt"_s, u"Kalorix Office.kxt"_s, u"Kalorix Office.kxi"_s}) {
        const QString text = Resource(name + u".txt"_s);
        if (text.isEmpty())
            continue;
        RichDocument doc;
        ReadTemplateText(text, doc);
        if (name == u"Kalorix Office.kxt"_s) {
            const QString structure = Resource(u"Kalorix Office.struct.txt"_s);
            // The slice runs from "[styles]" through the newline before "[page]": with the
            // positions 10 and 50 it takes 41 characters. That newline lets ReadStructure put
            // "[body]" on a line of its own. If either mark is absent or they are in the wrong
            // order, the sections get no styles.
            const qsizetype styles = text.indexOf(u"[styles]"_s), page = text.indexOf(u"\n[page]"_s);
            const CarriedStructure carried =
                ReadStructure(structure, styles >= 0 && page > styles ? text.mid(styles, page - styles + 1) : QString());
            ComposeMainTemplate(doc, carried);
            out.append({name, doc.save()});
            out.append({u"ReportDefine.sql"_s, ReportDefineScript(carried.defines)});
            continue;
        }
        out.append({name, doc.save()});
    }
    return out;
}

} // namespace kx
