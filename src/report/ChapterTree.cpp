/*
 * Reads the chapter structure of a report template and offers it as a filtered tree. The stored
 * text is decoded into a table stream and loaded into a MemTable, from which ChapterTree::Build
 * makes a flat list of nodes linked by index. Filter then only sets the visible flag of these
 * nodes, so it can run again for other attribute values without a new Build. Build starts from
 * scratch and makes all nodes visible, so Filter has to follow it.
 */
#include "report/ChapterTree.h"

#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QList<FieldDef> ReportStructFields()
{
    using F = FieldType;
    return {{u"ID"_s, F::Integer},         {u"Parent"_s, F::Integer},        {u"Poradi"_s, F::Integer},
            {u"Jmeno"_s, F::String, 128},  {u"Nadpis"_s, F::String, 255},    {u"TiskNadpisu"_s, F::Boolean},
            {u"Text"_s, F::Blob},          {u"Definice"_s, F::Memo},         {u"Tisk"_s, F::Boolean},
            {u"TisknoutPrazdne"_s, F::Boolean}, {u"Editor"_s, F::String, 64}, {u"OldEditor"_s, F::String, 64},
            {u"GUID"_s, F::Memo},          {u"Oddil"_s, F::String, 128},     {u"Popis"_s, F::Blob},
            {u"Level"_s, F::Integer},      {u"Idx"_s, F::Integer},           {u"StylNadpisu"_s, F::String, 64},
            {u"TypObsahu"_s, F::Integer},  {u"NewPage"_s, F::Boolean},       {u"Ikona"_s, F::Integer},
            {u"StavebniObjekt"_s, F::Boolean}, {u"TypStavby"_s, F::Integer}, {u"TypObjektu"_s, F::Integer},
            {u"TypVystupu"_s, F::Integer}, {u"StupenDokumentace"_s, F::Integer}};
}

QByteArray ReportStructStream(const QString& value)
{
    if (value.isEmpty())
        return QByteArray();
    return StringToCp1250(Base64ToString(value));
}

QString ReportStructValue(const QByteArray& stream)
{
    return stream.isEmpty() ? QString() : StringToBase64(Cp1250ToString(stream));
}

void LoadReportStruct(MemTable& table, const QString& value)
{
    // Decoding comes before any change to the table, so an exception raised here leaves the old
    // rows in place.
    const QByteArray stream = ReportStructStream(value);
    if (stream.isEmpty()) {
        table.clear();
        return;
    }
    LoadFromStream(table, stream);
}

QString ChapterEditName(const QString& oldEditor, const QString& editor, const QString& guid)
{
    // The cleaning below applies whichever name was chosen. With both editors empty, the GUID
    // "{12AB-34}" gives "RVE_12AB34".
    QString name = !oldEditor.isEmpty() ? oldEditor : !editor.isEmpty() ? editor : u"RVE_"_s + guid;
    name.replace(u' ', u'_');
    name.remove(u'{').remove(u'}').remove(u'-');
    return name;
}

qint64 AttributeBit(int value) noexcept
{
    // No choice uses bit 0 like the value 0, so 0 gives 1 and 3 gives 8. The highest usable value
    // is 62, since bit 63 is the sign of a qint64.
    if (value <= 0)
        return 1;
    // A value past every mask's bits matches no mask (a mask of 0 still applies always).
    return value < 63 ? qint64(1) << value : 0;
}

namespace {

// A column that the table lacks gives an invalid value, which the readers below turn into 0, false
// or an empty text. A structure with fewer columns can therefore still be read.
QVariant Value(const MemTable& table, int record, QStringView field)
{
    const int index = table.fieldIndex(field);
    return index < 0 ? QVariant() : table.storedValue(record, index);
}

int IntOf(const MemTable& table, int record, QStringView field)
{
    return Value(table, record, field).toInt();
}

QString TextOf(const MemTable& table, int record, QStringView field)
{
    return Value(table, record, field).toString();
}

Chapter ChapterOf(const MemTable& table, int record)
{
    Chapter c;
    c.id = IntOf(table, record, u"ID");
    c.parent = IntOf(table, record, u"Parent");
    c.poradi = IntOf(table, record, u"Poradi");
    c.jmeno = TextOf(table, record, u"Jmeno");
    c.nadpis = TextOf(table, record, u"Nadpis");
    c.guid = TextOf(table, record, u"GUID");
    c.editName = ChapterEditName(TextOf(table, record, u"OldEditor"), TextOf(table, record, u"Editor"), c.guid);
    c.typObsahu = IntOf(table, record, u"TypObsahu");
    c.stavebniObjekt = Value(table, record, u"StavebniObjekt").toBool();
    const QVariant icon = Value(table, record, u"Ikona");
    // An absent icon becomes -1 so that it stays distinct from a stored 0.
    c.ikona = icon.isValid() ? icon.toInt() : -1;
    // The order must be that of ChapterAttribute, because Admits compares masks and bits by index.
    c.masks = {Value(table, record, u"StupenDokumentace").toLongLong(), Value(table, record, u"TypVystupu").toLongLong(),
               Value(table, record, u"TypStavby").toLongLong(), Value(table, record, u"TypObjektu").toLongLong()};
    return c;
}

bool Listed(const MemTable& table, int record)
{
    return Value(table, record, u"Tisk").toBool() ||
           TextOf(table, record, u"OldEditor").compare(u"Prilohy"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

void ChapterTree::Clear()
{
    fNodes.clear();
    fRoots.clear();
    fNames.clear();
}

void ChapterTree::Build(const MemTable& table)
{
    Clear();
    const std::vector<int> records = table.orderedRecords(false);
    // The names come from all rows, including those that the tree leaves out. When two rows share
    // an edit name, ignoring case, the later one wins.
    for (int record : records) {
        const Chapter c = ChapterOf(table, record);
        fNames.insert(c.editName.toLower(), c.jmeno);
    }
    // Indexed by the record number in the table, not by the node index.
    QList<bool> taken(table.storedCount(), false);
    AddChildren(table, 0, -1, taken);
}

// Adds one level and then goes down into each of its chapters. A row that is not listed is never
// descended into, so its subchapters stay out of the tree too, even if they are to be printed.
void ChapterTree::AddChildren(const MemTable& table, int parentId, int parentNode, QList<bool>& taken)
{
    QList<Chapter> level;
    for (int record : table.orderedRecords(false)) {
        if (taken[record] || IntOf(table, record, u"Parent") != parentId || !Listed(table, record))
            continue;
        // Marked before going deeper, so a row that is its own ancestor is not added again. If two
        // chapters share an ID, the first one visited gets the children.
        taken[record] = true;
        level.append(ChapterOf(table, record));
    }
    // Stable, so chapters with equal Poradi keep the order of the table.
    std::stable_sort(level.begin(), level.end(), [](const Chapter& a, const Chapter& b) { return a.poradi < b.poradi; });
    QList<int> added;
    for (Chapter& c : level) {
        c.parentNode = parentNode;
        // Siblings get neighbouring indexes before any child is added: roots A and B with a child
        // of A become 0, 1 and 2. Index order is therefore not depth-first order.
        added.append(int(fNodes.size()));
        fNodes.append(std::move(c));
    }
    if (parentNode < 0)
        fRoots = added;
    else
        fNodes[parentNode].children = added;
    // Goes by index and passes the id by value, because the nested calls append to fNodes and may
    // move its elements.
    for (int node : added)
        AddChildren(table, fNodes[node].id, node, taken);
}

// The lookup ignores case, as the keys are in lower case; an unknown name comes back exactly as it
// was given.
QString ChapterTree::NameReader(const QString& editName) const
{
    return fNames.value(editName.toLower(), editName);
}

namespace {

void Walk(const QList<Chapter>& nodes, const QList<int>& level, QList<int>& out, bool parentFirst)
{
    for (int node : level) {
        if (parentFirst)
            out.append(node);
        Walk(nodes, nodes[node].children, out, parentFirst);
        if (!parentFirst)
            out.append(node);
    }
}

} // namespace

// Walks the tree because the list is not in depth-first order. The comparison is exact, including
// case and braces; with a repeated GUID the first node of the walk wins.
int ChapterTree::FindGuid(const QString& guid) const
{
    QList<int> order;
    Walk(fNodes, fRoots, order, true);
    for (int node : order)
        if (fNodes[node].guid == guid)
            return node;
    return -1;
}

QList<int> ChapterTree::PostOrder() const
{
    QList<int> order;
    Walk(fNodes, fRoots, order, false);
    return order;
}

bool ChapterTree::Admits(const ChapterMasks& masks, const ChapterMasks& bits) noexcept
{
    // All attributes must agree, and one common bit is enough for each. The mask 12 (4 + 8) admits
    // the values 2 and 3 but not 0, whose bit is 1.
    for (int i = 0; i < caCount; ++i)
        if (masks[i] != 0 && (masks[i] & bits[i]) == 0)
            return false;
    return true;
}

void ChapterTree::Filter(const std::array<int, caCount>& values)
{
    ChapterMasks bits{};
    for (int i = 0; i < caCount; ++i)
        bits[i] = AttributeBit(values[i]);
    // Each chapter is judged by its own masks alone, so a child can stay visible under a hidden
    // parent.
    for (Chapter& c : fNodes)
        c.visible = Admits(c.masks, bits);
}

} // namespace kx
