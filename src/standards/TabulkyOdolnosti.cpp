/*
 * Turns two tab-separated source texts into one list of items, each holding its own bit of a
 * 64-bit mask, and answers look-ups on it. The store is built at the first call of Instance() and
 * stays constant; bits run on from the first table into the second. Masks convert to ID lists and
 * back through the store, and named masks go to and from settings as signed decimals. DejData and
 * DejOdolnost first ask the registered availability probe, while the mask conversions do not.
 */
#include "standards/TabulkyOdolnosti.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniFile.h"
#include "core/text/StringList.h"

#include <QFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The resources live in a static library; this keeps them linked in.
static void initOdolnostiResources()
{
    // The static initialiser runs the registration once, however often the function is called.
    // Q_INIT_RESOURCE does not work inside a namespace, so this helper has to stay outside kx.
    static const bool registered = [] {
        Q_INIT_RESOURCE(odolnosti);
        return true;
    }();
    (void)registered;
}

namespace kx {

namespace {

// The closures among the items; all others are constructions.
const QStringList& Uzavery()
{
    // Compared with the finished item ID, so a change to the numbering in the source texts
    // silently clears the Uzaver flag unless this list follows.
    static const QStringList list{
        u"02.2.a"_s, u"02.2.b"_s, u"02.2.c"_s, u"02.10.a.2.viz.2a"_s, u"02.10.a.2.viz.2b"_s,
        u"02.10.a.2.viz.2c"_s, u"02.10.b.2"_s, u"02.12.b"_s, u"04.2.a"_s, u"04.2.b"_s, u"04.2.c"_s,
        u"04.11.b.1.viz.2a"_s, u"04.11.b.1.viz.2b"_s, u"04.11.b.1.viz.2c"_s, u"04.11.b.2"_s, u"04.13.b"_s};
    return list;
}

// Pairs of a 0802 node and the 0804 node that states the same requirement.
const QStringList& TabShody()
{
    // Each pair is entered once; the constructor makes it work in both directions. Names ending in
    // a full stop are the IDs of items whose text has no ")".
    static const QStringList lines{
        u"02.1=04.1"_s, u"02.1.a=04.1.a"_s, u"02.1.b=04.1.b"_s, u"02.1.c=04.1.c"_s, u"02.1.d=04.1.d"_s,
        u"02.2=04.2"_s, u"02.2.a=04.2.a"_s, u"02.2.b=04.2.b"_s, u"02.2.c=04.2.c"_s, u"02.3.a=04.3.a"_s,
        u"02.3.a.1=04.3.a.1"_s, u"02.3.a.2=04.3.a.2"_s, u"02.3.a.3=04.3.a.3"_s, u"02.3.b=04.3.b"_s,
        u"02.3.b.=04.3.b."_s, u"02.4=04.4"_s, u"02.4.=04.4."_s, u"02.5=04.5"_s, u"02.5.a=04.5.a"_s,
        u"02.5.b=04.5.b"_s, u"02.5.c=04.5.c"_s, u"02.6=04.6"_s, u"02.6.=04.6."_s, u"02.7=04.7"_s,
        u"02.7.=04.7."_s, u"02.8=04.9"_s, u"02.8.=04.9."_s, u"02.9=04.10"_s, u"02.9.=04.10."_s,
        u"02.11=04.12"_s, u"02.11.=04.12."_s, u"02.12=04.13"_s, u"02.12.a=04.13.a"_s, u"02.12.b=04.13.b"_s,
        u"02.12.c=04.13.c"_s, u"02.10.a.1.viz.1a=04.11.a.1.viz.1a"_s, u"02.10.a.1.viz.1b=04.11.a.1.viz.1b"_s,
        u"02.10.a.1.viz.1c=04.11.a.1.viz.1c"_s, u"02.10.a.2.viz.2a=04.11.b.1.viz.2a"_s,
        u"02.10.a.2.viz.2b=04.11.b.1.viz.2b"_s, u"02.10.a.2.viz.2c=04.11.b.1.viz.2c"_s};
    return lines;
}

// The function-local static exists from the first call, so a module may register its probe during
// static initialisation. The reference lets the setter replace it.
std::function<bool()>& AvailabilityProbe()
{
    static std::function<bool()> probe;
    return probe;
}

std::function<IniFile*()>& DefinitionStore()
{
    static std::function<IniFile*()> store;
    return store;
}

const QString kSection = u"TabulkyOdolnosti"_s;
const QString kDefinice = u"Definice"_s;

} // namespace

QString OwnIDOfText(const QString& text)
{
    const qsizetype p = text.indexOf(u')');
    return p < 0 ? QString() : text.left(p).trimmed();
}

// "5 Text<TAB>b) more" gives "5.b". Without ")" after the TAB the result ends in a full stop, as
// "5.", which Read removes.
QString RootIDOfText(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    QString id = (blank < 0 ? text : text.left(blank)).trimmed();
    if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) {
        // The number may be followed by the TAB directly.
        if (const qsizetype t = id.indexOf(u'\t'); t >= 0)
            id = id.left(t).trimmed();
        // Uses the first TAB of the whole text, not of the shortened id, which may have lost it by
        // now.
        id += u'.' + OwnIDOfText(text.mid(tab + 1));
    }
    return id;
}

int GroupNumberOfLine(const QStringList& fields)
{
    if (fields.isEmpty())
        return 0;
    bool ok = false;
    const int n = fields.at(0).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Table 02 must be read before 04: the bit counter runs through both, so swapping the calls would
// change the meaning of stored masks.
tTabulkyOdolnosti::tTabulkyOdolnosti(const QStringList& tabulka02, const QStringList& tabulka04)
{
    Read(tabulka02, u"02"_s, 2);
    Read(tabulka04, u"04"_s, 4);
    for (const QString& line : TabShody()) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString a = line.left(eq), b = line.mid(eq + 1);
        // Only the key is folded; the partner keeps its spelling because Find compares case
        // exactly.
        fShody.insert(a.toCaseFolded(), b);
        fShody.insert(b.toCaseFolded(), a);
    }
}

// Group lines set the number, text and root ID that the following item lines inherit until the
// next group line. An item line holds its text in field 1, the seven levels in fields 2 to 8 and
// k9 in field 9.
void tTabulkyOdolnosti::Read(const QStringList& lines, const QString& prefix, int norma)
{
    int group = 0;
    QString groupText, groupID;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u'\t');
        auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
        if (const int n = GroupNumberOfLine(f); n > 0) {
            group = n;
            groupText = field(1);
            // The blank ends the number and the TAB marks the subheading for RootIDOfText: fields
            // "3", "Text", "a) more" with prefix "02" give the group ID "02.3.a".
            QString source = f.at(0).trimmed() + u' ' + field(1);
            if (!field(2).isEmpty()) {
                groupText += u' ' + field(2);
                source += u'\t' + field(2);
            }
            groupID = prefix + u'.' + RootIDOfText(source);
            if (groupID.endsWith(u'.'))
                groupID.chop(1);
            continue;
        }
        // Lines before the first group, such as headings, use no bit. Items after the 64th are
        // dropped, since shifting a 64-bit value by 64 or more is undefined.
        if (group == 0 || fBit > 63)
            continue;
        tPolozkaOdolnosti item;
        item.Norma = norma;
        item.Polozka = group;
        // For group "02.3.a", the text "1) xyz" gives "02.3.a.1"; a text without ")" leaves the
        // closing full stop, as in "02.4.".
        item.ID = (groupID + u'.' + OwnIDOfText(field(1))).left(20);
        item.Popis = groupText.left(200);
        item.Umisteni = field(1).left(100);
        for (int i = 0; i < 7; ++i)
            item.SPB[i] = field(2 + i).left(20);
        if (f.size() > 9)
            item.k9 = field(9).left(20);
        // The bit is the item's position in reading order, so inserting or removing a source line
        // shifts the masks of all later items.
        item.Maska = std::uint64_t(1) << fBit;
        item.Uzaver = Uzavery().contains(item.ID);
        ++fBit;
        // Must come before push_back, while the size is still the new item's index and the item
        // has not been moved from. A repeated ID makes Find return the later item.
        fIndex.insert(item.ID, static_cast<int>(fItems.size()));
        fItems.push_back(std::move(item));
    }
}

// If a source text cannot be opened, the exception leaves the static unbuilt and the next call
// tries again.
const tTabulkyOdolnosti& tTabulkyOdolnosti::Instance()
{
    static const tTabulkyOdolnosti store(SourceLines(2), SourceLines(4));
    return store;
}

QStringList tTabulkyOdolnosti::SourceLines(int norma)
{
    // Has to precede the open, or the ":/odolnosti" paths may not resolve.
    initOdolnostiResources();
    QFile file(norma == 2 ? u":/odolnosti/Tabulka02.txt"_s : u":/odolnosti/Tabulka04.txt"_s);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(u"Chybí tabulka použití požárních konstrukcí %1."_s.arg(norma == 2 ? u"02"_s : u"04"_s));
    return FromLinesText(QString::fromUtf8(file.readAll()));
}

// The pointer leads into the store's own vector, so it is valid only as long as the store; for
// Instance() that is the rest of the program run.
const tPolozkaOdolnosti* tTabulkyOdolnosti::Find(const QString& id) const
{
    const auto it = fIndex.constFind(id);
    return it == fIndex.constEnd() ? nullptr : &fItems[*it];
}

QString tTabulkyOdolnosti::Partner(const QString& name) const
{
    return fShody.value(name.toCaseFolded());
}

void SetUsageTablesAvailability(std::function<bool()> probe)
{
    AvailabilityProbe() = std::move(probe);
}

// The probe is asked on every call and its answer is not kept, so the tables can become available
// or unavailable while the program runs.
bool UsageTablesAvailable()
{
    const auto& probe = AvailabilityProbe();
    return probe && probe();
}

void SetUsageTablesDefinitionStore(std::function<IniFile*()> store)
{
    DefinitionStore() = std::move(store);
}

IniFile* UsageTablesDefinitionStore()
{
    const auto& store = DefinitionStore();
    return store ? store() : nullptr;
}

// Bits that belong to no item are left out, so converting back with String2Pouziti can give a
// smaller mask.
QString Pouziti2String(std::uint64_t def)
{
    QStringList ids;
    const auto& items = tTabulkyOdolnosti::Instance().Items();
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t m = std::uint64_t(1) << bit;
        if (!(def & m))
            continue;
        const auto it = std::find_if(items.begin(), items.end(), [m](const auto& i) { return i.Maska == m; });
        if (it != items.end())
            ids << it->ID;
    }
    return ToCommaText(ids);
}

// Repeated IDs do no harm, because the bits are combined with OR.
std::uint64_t String2Pouziti(const QString& def)
{
    std::uint64_t mask = 0;
    const auto& store = tTabulkyOdolnosti::Instance();
    for (const QString& id : FromCommaText(def))
        if (const auto* item = store.Find(id))
            mask |= item->Maska;
    return mask;
}

// An unknown field name still returns true, with popis and umisteni filled and fldValue empty.
// Field names match without regard to case: "SPB3" reads SPB[2].
bool DejData(const QString& id, const QString& fldID, QString& popis, QString& umisteni, QString& fldValue)
{
    if (!UsageTablesAvailable())
        return false;
    const auto* item = tTabulkyOdolnosti::Instance().Find(id);
    if (!item)
        return false;
    popis = item->Popis;
    umisteni = item->Umisteni;
    const QString f = fldID.toLower();
    if (f == u"norma")
        fldValue = QString::number(item->Norma);
    else if (f == u"polozka")
        fldValue = QString::number(item->Polozka);
    else if (f == u"id")
        fldValue = item->ID;
    else if (f == u"popis")
        fldValue = item->Popis;
    else if (f == u"umisteni")
        fldValue = item->Umisteni;
    else if (f.size() == 4 && f.startsWith(u"spb") && f.at(3) >= u'1' && f.at(3) <= u'7')
        fldValue = item->SPB[f.at(3).unicode() - u'1'];
    else if (f == u"k9")
        fldValue = item->k9;
    else if (f == u"maska")
        fldValue = QString::number(static_cast<qint64>(item->Maska));
    else if (f == u"uzaver")
        fldValue = item->Uzaver ? u"True"_s : u"False"_s;
    else
        fldValue.clear();
    return true;
}

bool DejOdolnost(const QString& id, int spb, QString& fldValue)
{
    if (!UsageTablesAvailable())
        return false;
    // Answered before the look-up, so level 0 gives "?" even for an unknown ID.
    if (spb == 0) {
        fldValue = u"?"_s;
        return true;
    }
    const auto* item = tTabulkyOdolnosti::Instance().Find(id);
    if (!item || spb < 1 || spb > 7)
        return false;
    fldValue = item->SPB[spb - 1];
    return true;
}

int NormaFromID(const QString& id)
{
    if (id.startsWith(u"02"))
        return 2;
    if (id.startsWith(u"04"))
        return 4;
    return 0;
}

int PolFromID(const QString& id)
{
    if (NormaFromID(id) == 0)
        return 0;
    // The added full stop closes the last part: "02.7" becomes "02.7." and gives 7, "02.10.a"
    // gives 10, while "02" alone has no second full stop and gives 0.
    const QString s = id + u'.';
    const qsizetype a = s.indexOf(u'.');
    const qsizetype b = s.indexOf(u'.', a + 1);
    if (b < 0)
        return 0;
    bool ok = false;
    const int n = s.mid(a + 1, b - a - 1).toInt(&ok);
    return ok ? n : 0;
}

// Entries without "=" or with an empty name are skipped. One with an unreadable number is kept
// with mask 0.
QList<tDefiniceOdolnosti> ParseDefinice(const QString& commaText)
{
    QList<tDefiniceOdolnosti> list;
    for (const QString& entry : FromCommaText(commaText)) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq <= 0)
            continue;
        bool ok = false;
        // Read as signed to match FormatDefinice: a mask with bit 63 set is stored as a negative
        // number, all 64 bits as -1, and the cast restores the same bits.
        const qint64 mask = entry.mid(eq + 1).trimmed().toLongLong(&ok);
        list.append({entry.left(eq), ok ? static_cast<std::uint64_t>(mask) : 0});
    }
    SortDefinice(list);
    return list;
}

// Writes the list in the order given; sorting happens in ParseDefinice.
QString FormatDefinice(const QList<tDefiniceOdolnosti>& list)
{
    QStringList entries;
    for (const auto& d : list)
        entries << d.Name + u'=' + QString::number(static_cast<qint64>(d.Maska));
    return ToCommaText(entries);
}

// Stable, so names that differ only in case keep their relative order.
void SortDefinice(QList<tDefiniceOdolnosti>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
}

QList<tDefiniceOdolnosti> ReadDefinice(const IniFile& ini)
{
    return ParseDefinice(ini.ReadString(kSection, kDefinice, QString()));
}

void WriteDefinice(IniFile& ini, const QList<tDefiniceOdolnosti>& list)
{
    ini.WriteString(kSection, kDefinice, FormatDefinice(list));
}

} // namespace kx
