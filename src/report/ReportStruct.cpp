/*
 * Keeps the chapters of a report as a flat list of rows, linked into a tree by parent ids with 0
 * as the root, and edits, numbers and stores that tree. Children gives the order of one level by
 * poradi, and the walks build on it. The moving methods set a provisional position and then let
 * Renumber derive positions, levels, running index and section numbers; Add, Append and Remove
 * leave that call to the caller. ToTable writes rows by the running index, and FromTable repairs
 * ids and links while reading. StructInfo stores who saved last as Base64 JSON.
 */
#include "report/ReportStruct.h"

#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "core/text/Encodings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cBudovaZacatek = u"{410F9DF1-B3C9-4F25-930D-0896668F4C66}"_s;
const QString cBudovaKonec = u"{88EA86B4-FA5A-462E-B569-69A7248B16BD}"_s;

// The first style is also the default: Add gives it to new chapters, and FromTable puts it in
// place of a stored name that is not in this list.
const QStringList& HeadingStyles()
{
    static const QStringList list{u"Nadpis 1"_s, u"Nadpis 2"_s, u"Nadpis 3"_s, u"Nadpis 4"_s, u"Nadpis 5"_s,
                                  u"Nadpis 6"_s, u"Nadpis 7"_s, u"Nadpis 8"_s, u"Nadpis 9"_s, u"Podnadpis"_s};
    return list;
}

const QStringList& OldEditorNames()
{
    static const QStringList list{
        u"CentralStop"_s, u"ElektrickaZarizeni"_s, u"HasiciPristroje"_s, u"Hromosvody"_s, u"KabeloveTrasy"_s,
        u"Komunikace"_s, u"KoordinacePBZ"_s, u"Literatura"_s, u"NahradniZdroj"_s, u"NastupniPlochy"_s,
        u"NouzoveOsvetleni"_s, u"OdvetravaniKoure"_s, u"PopisCesty"_s, u"PopisEPS"_s, u"PopisKonstrukce"_s,
        u"PopisOdstupy"_s, u"PopisRiziko"_s, u"PopisSHZ"_s, u"PopisStavby"_s, u"PopisStavebnihoObjektu"_s,
        u"PopisVnejsiVoda"_s, u"PopisVnitrniVoda"_s, u"Prilohy"_s, u"Prostupy"_s, u"TechnologickaZarizeni"_s,
        u"Vetrani"_s, u"VjezdyProjezdy"_s, u"VyhodnoceniCesty"_s, u"VyhodnoceniKonstrukce"_s,
        u"VyhodnoceniOdstupy"_s, u"VyhodnoceniRiziko"_s, u"VyhodnoceniStavby"_s,
        u"VyhodnoceniStavebnihoObjektu"_s, u"Vytapeni"_s, u"ZarizeniAutonomniDetekce"_s, u"ZasahoveCesty"_s,
        u"ZnackyATabulky"_s};
    return list;
}

const QStringList& ContentCaptions()
{
    static const QStringList list{u"nic"_s, u"editační pole"_s, u"systémové pole"_s, u"vlastní text"_s};
    return list;
}

const QStringList& AttributeCaptions(ChapterAttribute attribute)
{
    // The attribute's value is the index, so the order of the lists must follow the enumeration;
    // at() raises std::out_of_range for a value past the end.
    static const std::array<QStringList, caCount> lists{
        QStringList{u"územní rozhodnutí"_s, u"stavební povolení"_s, u"skutečné provedení stavby"_s},
        QStringList{u"tabulkový"_s, u"textový"_s, u"tabulkový bez přílohy"_s},
        QStringList{u"s jednim objektem"_s, u"s více objekty"_s},
        QStringList{u"ostatní objekty"_s, u"výrobní objekt"_s, u"rodinný domek"_s}};
    return lists.at(attribute);
}

QString NewChapterGuid()
{
    // QUuid writes lower-case digits; upper case gives the same form as the two building constants
    // above.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

int ChapterIcon(const StructChapter& c, const SectionIcon& sectionIcon)
{
    // The building start and end marks count only in a system field, and their identifiers match
    // in either letter case. They are tested before sectionIcon, so it can't override them.
    if (c.typObsahu == ccSystemovePole) {
        if (c.definice.compare(cBudovaZacatek, Qt::CaseInsensitive) == 0)
            return 4;
        if (c.definice.compare(cBudovaKonec, Qt::CaseInsensitive) == 0)
            return 5;
    }
    // The callback may be unset or may know no icon for the section; both cases fall through to
    // the content type as the icon number.
    if (!c.definice.isEmpty() && sectionIcon)
        if (const std::optional<int> icon = sectionIcon(c.definice))
            return *icon;
    return c.typObsahu;
}

// ---------------------------------------------------------------------------------------------

int ReportStruct::IndexOf(int id) const
{
    for (int i = 0; i < fRows.size(); ++i)
        if (fRows[i].id == id)
            return i;
    return -1;
}

// The pointer leads into fRows, so adding or removing a row invalidates it. Append and FromTable
// keep ids above 0, so looking up the root 0 gives null.
StructChapter* ReportStruct::Find(int id)
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &fRows[i];
}

const StructChapter* ReportStruct::Find(int id) const
{
    const int i = IndexOf(id);
    return i < 0 ? nullptr : &fRows[i];
}

QList<int> ReportStruct::Children(int parentId) const
{
    QList<const StructChapter*> level;
    for (const StructChapter& c : fRows)
        if (c.parent == parentId && c.id != parentId)
            level.append(&c);
    // Rows with equal poradi keep their order in fRows. New chapters rely on this: several added
    // in a row with position 1000 stay in the order they were added.
    std::stable_sort(level.begin(), level.end(), [](auto a, auto b) { return a->poradi < b->poradi; });
    QList<int> ids;
    for (const StructChapter* c : level)
        ids.append(c->id);
    return ids;
}

// Parents come before their children. Only rows whose chain of parents reaches 0 are visited; a
// row in a circle of parents, or below a missing parent, is not in the result.
QList<int> ReportStruct::DepthFirst() const
{
    QList<int> out;
    QSet<int> seen;
    // Each row once, so parents running in a circle still end.
    std::function<void(int)> walk = [&](int parent) {
        for (int id : Children(parent)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            out.append(id);
            walk(id);
        }
    };
    walk(0);
    return out;
}

int ReportStruct::ParentOf(int id) const
{
    const StructChapter* c = Find(id);
    return c ? c->parent : 0;
}

int ReportStruct::DepthOf(int id) const
{
    int depth = 0;
    // A top chapter has depth 0 and its child depth 1. The bound by the row count ends the loop
    // when parents run in a circle.
    for (int p = ParentOf(id); p != 0 && depth <= fRows.size(); p = ParentOf(p))
        ++depth;
    return depth;
}

int ReportStruct::NextId() const
{
    int id = 0;
    for (const StructChapter& c : fRows)
        id = std::max(id, c.id);
    // One above the highest id in use, so gaps stay unused: ids 1, 2 and 5 give 6, and an empty
    // list gives 1.
    return id + 1;
}

int ReportStruct::Add(int parentId, const QString& name)
{
    StructChapter c;
    c.id = NextId();
    // An unknown parent puts the chapter at the top level, where the tree walks can reach it.
    c.parent = Find(parentId) ? parentId : 0;
    // A provisional position behind siblings numbered from 1. The final position, the level, the
    // running index and the section number come with the next Renumber.
    c.poradi = 1000;
    c.jmeno = name;
    c.nadpis = name;
    c.stylNadpisu = HeadingStyles().first();
    c.guid = NewChapterGuid();
    fRows.append(std::move(c));
    return fRows.last().id;
}

int ReportStruct::Append(StructChapter c)
{
    // A usable id is kept; one that is not positive or already taken is replaced, because Find
    // stops at the first match and would never reach a second row with the same id.
    if (c.id <= 0 || IndexOf(c.id) >= 0)
        c.id = NextId();
    if (c.parent == c.id)
        c.parent = 0;
    if (c.guid.isEmpty())
        c.guid = NewChapterGuid();
    fRows.append(std::move(c));
    return fRows.last().id;
}

// Walks up from the parent, so in a proper tree a chapter is not its own descendant. The step
// limit ends the search when parents run in a circle.
bool ReportStruct::IsDescendant(int id, int ancestorId) const
{
    int steps = 0;
    for (int p = ParentOf(id); p != 0 && steps <= fRows.size(); p = ParentOf(p), ++steps)
        if (p == ancestorId)
            return true;
    return false;
}

QList<int> ReportStruct::Remove(int id)
{
    QList<int> gone;
    if (!Find(id))
        return gone;
    gone.append(id);
    // The whole branch is collected before anything is erased, since IsDescendant needs the rows
    // in between to climb from a grandchild to the removed chapter.
    for (const StructChapter& c : fRows)
        if (c.id != id && IsDescendant(c.id, id))
            gone.append(c.id);
    fRows.removeIf([&](const StructChapter& c) { return gone.contains(c.id); });
    return gone;
}

bool ReportStruct::MoveBy(const QList<int>& ids, int step)
{
    // Contiguous positions first, so that an exchange of two positions always moves.
    Renumber(false);
    QList<int> order;
    for (int id : ids)
        if (Find(id) && !order.contains(id))
            order.append(id);
    // Within one parent the selected chapters end up in display order, whatever order the caller
    // passed and with duplicates already dropped.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const int la = DepthOf(a), lb = DepthOf(b);
        return la != lb ? la < lb : Find(a)->poradi < Find(b)->poradi;
    });
    // The chapter nearest the goal must move first. With A, B, C and a move of A and B down by
    // one, B changes with C (A, C, B), then A with C (C, A, B). Starting with A would find the
    // selected B in its way and leave A behind.
    if (step > 0)
        std::reverse(order.begin(), order.end());
    bool moved = false;
    for (int id : order) {
        // Read again for each chapter, because the exchanges before it may have changed the order
        // of this level.
        const QList<int> siblings = Children(ParentOf(id));
        const int at = int(siblings.indexOf(id));
        const int other = at + step;
        if (other < 0 || other >= siblings.size())
            continue;
        // A selected neighbour that could not move blocks this one: the selection keeps its order.
        if (order.contains(siblings[other]))
            continue;
        StructChapter* a = Find(id);
        StructChapter* b = Find(siblings[other]);
        std::swap(a->poradi, b->poradi);
        moved = true;
    }
    if (moved)
        Renumber(false);
    return moved;
}

bool ReportStruct::MoveUp(const QList<int>& ids)
{
    return MoveBy(ids, -1);
}

bool ReportStruct::MoveDown(const QList<int>& ids)
{
    return MoveBy(ids, 1);
}

bool ReportStruct::Outdent(int id)
{
    StructChapter* n = Find(id);
    if (!n || n->parent == 0 || !Find(n->parent))
        return false;
    const int parentId = n->parent;
    const int grand = ParentOf(parentId);
    // Directly after the former parent: the later siblings make room.
    const QList<int> siblings = Children(grand);
    // Numbers the level from 1 and leaves a gap after the former parent. With siblings P and Q and
    // a child of P moving out, P gets 1, Q gets 3 and the child takes 2.
    int pos = 0;
    for (int sid : siblings) {
        Find(sid)->poradi = ++pos;
        if (sid == parentId)
            ++pos;
    }
    n = Find(id);
    n->parent = grand;
    n->poradi = Find(parentId)->poradi + 1;
    Renumber(false);
    return true;
}

bool ReportStruct::Indent(int id)
{
    if (!Find(id))
        return false;
    const QList<int> siblings = Children(ParentOf(id));
    const int at = int(siblings.indexOf(id));
    if (siblings.size() < 2)
        return false;
    StructChapter* n = Find(id);
    // The chapter becomes the last child of the sibling before it. The first of its level has none
    // before it, so it goes into the next sibling as the first child; 1000 and 0 sort behind and
    // ahead of positions counted from 1. Its own children come along, as they refer to it by id.
    if (at > 0) {
        n->parent = siblings[at - 1];
        n->poradi = 1000;
    } else {
        n->parent = siblings[at + 1];
        n->poradi = 0;
    }
    Renumber(false);
    return true;
}

bool ReportStruct::Drop(const QList<int>& ids, int targetId, bool before)
{
    if (!Find(targetId))
        return false;
    const int parent = before ? 0 : targetId;
    int i = 0;
    bool moved = false;
    for (int id : ids) {
        StructChapter* c = Find(id);
        // Putting a chapter into itself or into its own branch would close a circle of parents and
        // cut that branch off from the root. Such ids are skipped, and the others still move.
        if (!c || id == parent || (parent != 0 && IsDescendant(parent, id)))
            continue;
        c->parent = parent;
        // Rising positions from 1000 place the chapters behind the numbered children in the order
        // of ids: 7 and 4 get 1000 and 1001.
        c->poradi = 1000 + i++;
        moved = true;
    }
    if (moved)
        Renumber(false);
    return moved;
}

// Walks the tree depth first and returns the ids it wrote. With all set, each chapter reached is
// written and returned, otherwise only those with a value that differs. Positions count from 1
// within a parent, levels from 0, and the running index from 1 over the whole tree. Rows that
// can't be reached from the root keep their old values.
QList<int> ReportStruct::Renumber(bool all)
{
    QList<int> changed;
    QSet<int> seen;
    int count = 0;
    std::function<void(int, int, const QString&)> walk = [&](int parent, int level, const QString& prefix) {
        int pos = 0;
        // Children returns a finished list of ids, so writing poradi inside the loop doesn't
        // disturb the order being walked.
        for (int id : Children(parent)) {
            if (seen.contains(id))
                continue;
            seen.insert(id);
            ++pos;
            ++count;
            StructChapter* c = Find(id);
            // The second child of the third top chapter gets "3.2"; top chapters have no prefix
            // and so no leading dot.
            const QString oddil = prefix.isEmpty() ? QString::number(pos) : prefix + u'.' + QString::number(pos);
            if (all || c->poradi != pos || c->level != level || c->idx != count || c->oddil != oddil) {
                c->poradi = pos;
                c->level = level;
                c->idx = count;
                c->oddil = oddil;
                changed.append(id);
            }
            walk(id, level + 1, oddil);
        }
    };
    walk(0, 0, QString());
    return changed;
}

// ---------------------------------------------------------------------------------------------

namespace {

// Empty texts and byte arrays are stored as null; reading turns null back into an empty value.
QVariant Nullable(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant Nullable(const QByteArray& b)
{
    return b.isEmpty() ? QVariant() : QVariant(b);
}

} // namespace

void ReportStruct::ToTable(MemTable& table) const
{
    table.setFields(ReportStructFields());
    QList<const StructChapter*> rows;
    for (const StructChapter& c : fRows)
        rows.append(&c);
    // The running index gives tree order only if Renumber ran after the last change. Rows with an
    // equal index stay in the order of fRows.
    std::stable_sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->idx < b->idx; });
    for (const StructChapter* c : rows) {
        // The values go in by position, so their order must match ReportStructFields(). A top
        // chapter's parent 0 and a negative icon are written as null; FromTable turns them back
        // into 0 and -1.
        table.appendRaw({qint64(c->id), c->parent == 0 ? QVariant() : QVariant(qint64(c->parent)), qint64(c->poradi),
                         c->jmeno, c->nadpis, c->tiskNadpisu, Nullable(c->text), Nullable(c->definice), c->tisk,
                         c->tisknoutPrazdne, Nullable(c->editor), Nullable(c->oldEditor), c->guid, c->oddil,
                         Nullable(c->popis), qint64(c->level), qint64(c->idx), c->stylNadpisu, qint64(c->typObsahu),
                         c->newPage, c->ikona < 0 ? QVariant() : QVariant(qint64(c->ikona)), c->stavebniObjekt,
                         c->masks[caTypStavby], c->masks[caTypObjektu], c->masks[caTypVystupu],
                         c->masks[caStupenDokumentace]});
    }
}

QString ReportStruct::ToValue() const
{
    MemTable table;
    ToTable(table);
    return ReportStructValue(SaveToStream(table));
}

bool ReportStruct::FromValue(const QString& value)
{
    if (value.isEmpty())
        return false;
    // An empty value returned above without touching the present chapters.
    MemTable table;
    LoadReportStruct(table, value);
    return FromTable(table);
}

bool ReportStruct::FromTable(const MemTable& table)
{
    if (table.fieldCount() != int(ReportStructFields().size()))
        return false;
    auto value = [&](int record, QStringView field) {
        const int i = table.fieldIndex(field);
        return i < 0 ? QVariant() : table.storedValue(record, i);
    };
    QList<StructChapter> rows;
    QSet<int> ids;
    int nextId = 1;
    // Starts above every stored id, so a replacement can't collide with a row read later. Stored
    // ids 3, 3 and 0 become 3, 4 and 5; rows that name 3 as their parent belong to the first of
    // them.
    for (int r = 0; r < table.storedCount(); ++r)
        nextId = std::max(nextId, int(value(r, u"ID").toInt()) + 1);
    for (int r : table.orderedRecords(false)) {
        StructChapter c;
        c.id = value(r, u"ID").toInt();
        if (c.id <= 0 || ids.contains(c.id))
            c.id = nextId++;
        ids.insert(c.id);
        c.parent = value(r, u"Parent").toInt();
        // A row that names itself as parent could never be reached from the root, so it becomes a
        // top chapter.
        if (c.parent == c.id)
            c.parent = 0;
        c.poradi = value(r, u"Poradi").toInt();
        c.jmeno = value(r, u"Jmeno").toString();
        c.nadpis = value(r, u"Nadpis").toString();
        c.tiskNadpisu = value(r, u"TiskNadpisu").toBool();
        c.text = value(r, u"Text").toByteArray();
        c.definice = value(r, u"Definice").toString();
        c.tisk = value(r, u"Tisk").toBool();
        c.tisknoutPrazdne = value(r, u"TisknoutPrazdne").toBool();
        c.editor = value(r, u"Editor").toString();
        c.oldEditor = value(r, u"OldEditor").toString();
        c.guid = value(r, u"GUID").toString();
        if (c.guid.isEmpty())
            c.guid = NewChapterGuid();
        c.oddil = value(r, u"Oddil").toString();
        c.popis = value(r, u"Popis").toByteArray();
        c.level = value(r, u"Level").toInt();
        c.idx = value(r, u"Idx").toInt();
        c.stylNadpisu = value(r, u"StylNadpisu").toString();
        if (!HeadingStyles().contains(c.stylNadpisu))
            c.stylNadpisu = HeadingStyles().first();
        c.typObsahu = value(r, u"TypObsahu").toInt();
        c.newPage = value(r, u"NewPage").toBool();
        const QVariant icon = value(r, u"Ikona");
        c.ikona = icon.isValid() ? icon.toInt() : -1;
        c.stavebniObjekt = value(r, u"StavebniObjekt").toBool();
        // Filled by position: this order must agree with the values of the ca constants that
        // ToTable uses as indexes into masks.
        c.masks = {value(r, u"StupenDokumentace").toLongLong(), value(r, u"TypVystupu").toLongLong(),
                   value(r, u"TypStavby").toLongLong(), value(r, u"TypObjektu").toLongLong()};
        rows.append(std::move(c));
    }
    // The chapters are replaced only here, after all records are read, so a table refused for its
    // field count leaves the old ones in place.
    fRows = std::move(rows);
    return true;
}

// ---------------------------------------------------------------------------------------------

namespace {

// QJsonDocument takes only an array or object at the top, so the string is written as the one
// element of an array and the brackets are cut off, which leaves it quoted and escaped.
QString JsonString(const QString& s)
{
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

QString StructInfo::ToValue() const
{
    const QDateTime t = lastEdit.toUTC();
    const QString when = QString::asprintf("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%dZ", t.date().year(), t.date().month(),
                                           t.date().day(), t.time().hour(), t.time().minute(), t.time().second(),
                                           t.time().msec());
    // Put together by hand to keep this order of members, since QJsonObject would sort them by
    // name.
    const QString json = u"{\"version\":"_s + QString::number(version) + u",\"lastEdit\":"_s + JsonString(when) +
                         u",\"lastEditor\":"_s + JsonString(lastEditor) + u",\"lastComputer\":"_s +
                         JsonString(lastComputer) + u'}';
    return StringToBase64(json);
}

StructInfo StructInfo::FromValue(const QString& value)
{
    StructInfo info;
    if (value.isEmpty())
        return info;
    QJsonObject o;
    // Unlike ReadReportInfo, this never reports damage: text that doesn't decode returns the
    // default info, and text that is no JSON object gives an empty one, whose members read as
    // defaults.
    try {
        o = QJsonDocument::fromJson(Base64ToString(value).toUtf8()).object();
    } catch (...) {
        return info;
    }
    info.version = o.value(u"version"_s).toInt();
    info.lastEditor = o.value(u"lastEditor"_s).toString();
    info.lastComputer = o.value(u"lastComputer"_s).toString();
    // Accepts more than ToValue writes: the final Z may be missing, and the time still counts as
    // UTC. The fraction is a plain count of milliseconds, so ".5" is 5 ms, and a larger number
    // such as ".1234" is cut to 999 to keep the QTime valid.
    static const QRegularExpression re(u"^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?Z?$"_s);
    const QRegularExpressionMatch m = re.match(o.value(u"lastEdit"_s).toString());
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                      std::min(999, m.captured(7).toInt()));
        info.lastEdit = QDateTime(d, t, Qt::UTC);
    }
    return info;
}

} // namespace kx
