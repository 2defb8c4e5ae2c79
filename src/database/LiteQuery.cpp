/*
 * Reads the result of a select into memory and lets callers move over it, filter it and write
 * edits back. Open turns the engine's rows into packed blocks in fRows, Rebuild lists the ones
 * that pass the filter in fVisible, and fCurrent is a position in that list, not in fRows. Value,
 * SetValue and Record work on the row being calculated if there is one, else on the edit buffer,
 * else on the current row. Moves go through SetCurrent, which first posts a pending edit. Post and
 * Delete run their statement before they touch the rows in memory, so a failed statement leaves
 * those as they were.
 */
#include "database/LiteQuery.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QScopeGuard>

#include <cstring>

#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Equality for Locate and for finding changed fields in Post. The order of the tests decides how
// mixed types compare: text wins over bytes, and both win over numbers, so the integer 5 equals
// the text "5".
bool SameValue(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    // A null equals another null and nothing else; without this test a null would convert to an
    // empty text and match one.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // Values that cannot be ordered against each other count as different.
    return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
}

// The table name without its schema, as the engine's row hook gives it.
QString BareTable(const QString& table)
{
    // For "UserDB.[Config]" the last dot leaves "[Config]", and dropping the brackets gives
    // "Config". A name without a dot keeps its whole text.
    const qsizetype dot = table.lastIndexOf(u'.');
    QString t = dot >= 0 ? table.mid(dot + 1) : table;
    if (t.startsWith(u'[') && t.endsWith(u']'))
        t = t.mid(1, t.size() - 2);
    return t;
}

} // namespace

// The block of a row: the cell count, the end offsets of the cells, their types, then the cells
// (an integer or a real as 8 bytes, a text as UTF-8, a blob as its bytes, a null as nothing).
namespace {

// The offset of the first cell: 4 bytes of count, then 4 bytes of end offset and 1 byte of type
// for each cell. Three cells give 4 + 12 + 3 = 19. The writer and the reader both depend on this
// sum.
constexpr int HeaderSize(int n)
{
    return 4 + 4 * n + n;
}

// Copies the bytes instead of casting the pointer, because numbers in the block are not aligned:
// with one cell the header has 9 bytes, so an integer starts at offset 9.
template <typename T> T Read(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Builds one block front to back. The header is sized at once for n cells and filled in as cells
// are appended, so Add may be called at most n times and Finish once, at the end.
class RowWriter
{
public:
    explicit RowWriter(int n) : fN(n), fPayload(HeaderSize(n))
    {
        fRaw.resize(HeaderSize(n));
        const qint32 count = n;
        std::memcpy(fRaw.data(), &count, 4);
    }
    // Allocates for the header and the expected cell bytes together, so that appending does not
    // grow the block step by step. It affects speed, not the result.
    void Reserve(qsizetype payload) { fRaw.reserve(HeaderSize(fN) + payload); }
    void Add(const TRawCell& cell)
    {
        switch (cell.type) {
        case TRawCell::Integer:
            fRaw.append(reinterpret_cast<const char*>(&cell.integer), 8);
            break;
        case TRawCell::Float:
            fRaw.append(reinterpret_cast<const char*>(&cell.real), 8);
            break;
        case TRawCell::Text:
        case TRawCell::Blob:
            fRaw.append(cell.bytes, cell.size);
            break;
        case TRawCell::Null:
            break;
        }
        // End offsets count from the first cell, not from the start of the block. An integer
        // followed by the text "ab" gives the ends 8 and 10. A null adds no bytes, so its end
        // repeats the one before it.
        const quint32 end = quint32(fRaw.size() - fPayload);
        std::memcpy(fRaw.data() + 4 + 4 * fI, &end, 4);
        fRaw[4 + 4 * fN + fI] = char(cell.type);
        ++fI;
    }
    QByteArray Finish()
    {
        // Cells that were not added become nulls, which gives each declared cell a valid offset
        // and type. Open relies on this for the calculated fields, which have no column in the
        // statement.
        while (fI < fN)
            Add(TRawCell());
        // Moves the block out, so the writer must not be used afterwards.
        return std::move(fRaw);
    }

private:
    int fN;
    int fPayload;
    // The index of the next cell to write, and so its slot in both header tables.
    int fI = 0;
    QByteArray fRaw;
};

// Text and bytes are not copied into the cell: it points into keep, which must stay alive and
// unchanged until the cell has been written. Numbers are held in the cell itself and leave keep
// alone.
TRawCell RawOf(const QVariant& v, QByteArray& keep)
{
    TRawCell cell;
    // A null of any type is stored as a plain null cell, so the type of a null value is lost in
    // the row.
    if (v.isNull() || !v.isValid())
        return cell;
    switch (v.typeId()) {
    case QMetaType::Bool:
        cell.type = TRawCell::Integer;
        cell.integer = v.toBool() ? 1 : 0;
        return cell;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        cell.type = TRawCell::Integer;
        cell.integer = v.toLongLong();
        return cell;
    case QMetaType::Double:
    case QMetaType::Float:
        cell.type = TRawCell::Float;
        cell.real = v.toDouble();
        return cell;
    case QMetaType::QByteArray:
        keep = v.toByteArray();
        cell.type = TRawCell::Blob;
        break;
    // Dates are stored as year-month-day text, whose alphabetical order is also the order in time
    // for four-digit years.
    case QMetaType::QDate:
        keep = v.toDate().toString(u"yyyy-MM-dd"_s).toUtf8();
        cell.type = TRawCell::Text;
        break;
    case QMetaType::QDateTime:
        keep = DateTimeToDb(v.toDateTime()).toUtf8();
        cell.type = TRawCell::Text;
        break;
    // Types without a case of their own are stored as whatever text QVariant makes of them, which
    // is empty if it has no conversion.
    default:
        keep = v.toString().toUtf8();
        cell.type = TRawCell::Text;
    }
    cell.bytes = keep.constData();
    cell.size = int(keep.size());
    return cell;
}

} // namespace

TLiteRow::TLiteRow(const QVariantList& values)
{
    RowWriter w(int(values.size()));
    for (const QVariant& v : values) {
        // Declared inside the loop yet outliving the Add call, which copies the bytes the cell
        // points to.
        QByteArray keep;
        w.Add(RawOf(v, keep));
    }
    raw = w.Finish();
}

int TLiteRow::Count() const
{
    // A default-constructed row has an empty block and counts as zero cells, so Cell returns a
    // null for it at any index.
    return raw.size() >= 4 ? Read<qint32>(raw.constData()) : 0;
}

// The returned cell points into this row's block for text and bytes, so it must not be used after
// the row is changed or destroyed.
TRawCell TLiteRow::Cell(int i) const
{
    TRawCell cell;
    const int n = Count();
    if (i < 0 || i >= n)
        return cell;
    const char* p = raw.constData();
    // A cell begins where the previous one ends. In a row of an integer and the text "ab" the ends
    // are 8 and 10 and the header is 14 bytes, so cell 1 starts at 14 + 8 = 22 and is 10 - 8 = 2
    // bytes long.
    const quint32 begin = i == 0 ? 0 : Read<quint32>(p + 4 + 4 * (i - 1));
    const quint32 end = Read<quint32>(p + 4 + 4 * i);
    cell.type = TRawCell::Type(p[4 + 4 * n + i]);
    const char* at = p + HeaderSize(n) + begin;
    switch (cell.type) {
    case TRawCell::Integer:
        cell.integer = Read<qint64>(at);
        break;
    case TRawCell::Float:
        cell.real = Read<double>(at);
        break;
    case TRawCell::Text:
    case TRawCell::Blob:
        cell.bytes = at;
        cell.size = int(end - begin);
        break;
    case TRawCell::Null:
        break;
    }
    return cell;
}

QVariant TLiteRecord::Value(int index) const
{
    // A record wraps either a list of values or a packed row, depending on its constructor. Both
    // ways give a null for an index out of range.
    if (fValues)
        return fValues->value(index);
    if (index < 0 || index >= fQuery.FieldCount())
        return QVariant();
    return CellValue(fRow->Cell(index), fQuery.FieldKindOf(index));
}

QVariant TLiteRecord::Value(const QString& field) const
{
    const int i = fQuery.FieldIndex(field);
    if (i < 0)
        throw EDatabaseError(u"Pole \"%1\" nenalezeno"_s.arg(field), __FILE__, __LINE__);
    return Value(i);
}

QVariantList TLiteQuery::Values(const Row& row) const
{
    QVariantList values;
    values.reserve(int(fFields.size()));
    for (int i = 0; i < int(fFields.size()); ++i)
        values.append(CellOf(row, i));
    return values;
}

// The index must be a valid field index, since the field list is not range-checked here. The
// field's kind decides what value the raw cell becomes.
QVariant TLiteQuery::CellOf(const Row& row, int i) const
{
    return CellValue(row.Cell(i), fFields[size_t(i)].kind);
}

TLiteQuery::TLiteQuery(TLiteConnection* connection, QString sql) : SQL(std::move(sql)), fConnection(connection) {}

TLiteQuery::~TLiteQuery() = default;

void TLiteQuery::SetParam(const QString& name, const QVariant& value)
{
    // Names are unique without regard to case: setting "ID" after "id" replaces the value. A new
    // value reaches the engine at the next statement that Bind fills.
    for (auto& p : fParams)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    fParams.append({name, value});
}

void TLiteQuery::AddCalcField(const QString& name, FieldKind kind)
{
    // Goes to a separate list that Open appends after the statement's columns, so an already open
    // set does not gain the field.
    fCalcFields.push_back({name, kind, true});
}

void TLiteQuery::CheckActive() const
{
    if (fState == TDataSetState::Inactive)
        throw EDatabaseError(u"Datová sada není otevřena"_s, __FILE__, __LINE__);
}

// Fills the parameters of the select text. One without a value here is left unbound, and surplus
// positional values are ignored.
void TLiteQuery::Bind(TLiteStatement& st) const
{
    int positional = 0;
    for (int i = 1; i <= st.ParamCount(); ++i) {
        const QString name = st.ParamName(i);
        // Unnamed and numbered parameters take the positional values in the order they are met,
        // whatever the number says.
        if (name.isEmpty() || name.at(0).isDigit()) {
            if (positional < PositionalParams.size())
                st.Bind(i, PositionalParams.at(positional));
            ++positional;
            continue;
        }
        for (const auto& p : fParams)
            if (p.first.compare(name, Qt::CaseInsensitive) == 0)
                st.Bind(i, p.second);
    }
}

void TLiteQuery::Calc(QVariantList& values)
{
    // Without a handler or calculated fields the values stay as they are.
    if (!OnCalcFields || fCalcFields.empty())
        return;
    QVariantList* previous = fCalcTarget;
    // While this is set, Value, SetValue and Record address this list, so the handler can use the
    // query as if this row were current. The earlier target is put back even when the handler
    // throws, which also lets calls nest.
    fCalcTarget = &values;
    auto restore = qScopeGuard([&] { fCalcTarget = previous; });
    try {
        OnCalcFields(*this);
    } catch (const std::exception&) {
        // A field that cannot be computed keeps what it had.
    }
}

// The state changes to Browse after all rows are read, so a statement that fails leaves the set
// inactive. Opening an open set does nothing; use Refresh to read again.
void TLiteQuery::Open()
{
    if (Active())
        return;
    if (!fConnection)
        throw EDatabaseError(u"Datová sada nemá připojení"_s, __FILE__, __LINE__);
    TLiteStatement st(*fConnection, SelectText());
    Bind(st);
    // The condition's values are the last parameters of the text.
    const int base = st.ParamCount() - int(fSqlParams.size());
    // Runs after Bind and so overwrites any positional value that Bind gave to the condition's
    // marks. With 3 parameters and 2 condition values base is 1, and they go to parameters 2 and
    // 3.
    for (int i = 0; i < fSqlParams.size(); ++i)
        st.Bind(base + i + 1, fSqlParams.at(i));
    fFields.clear();
    const int columns = st.ColumnCount();
    for (int i = 0; i < columns; ++i)
        fFields.push_back({st.ColumnName(i), FieldKindOfDeclType(st.ColumnDeclType(i)), false});
    // Calculated fields come last, which keeps the index of a statement column equal to its field
    // index.
    for (const Field& f : fCalcFields)
        fFields.push_back(f);
    fRows.clear();
    const int total = int(fFields.size());
    std::vector<TRawCell> cells;
    cells.resize(size_t(columns));
    while (st.Step()) {
        qsizetype payload = 0;
        for (int i = 0; i < columns; ++i) {
            cells[size_t(i)] = st.Raw(i);
            const TRawCell& c = cells[size_t(i)];
            // Numbers take 8 bytes and other cells their own length, matching what RowWriter
            // appends.
            payload += c.type == TRawCell::Integer || c.type == TRawCell::Float ? 8 : c.size;
        }
        // Sized for all fields though only the columns are added: with 3 columns and 2 calculated
        // fields, Finish writes cells 3 and 4 as nulls.
        RowWriter w(total);
        w.Reserve(payload);  // one block a row
        for (const TRawCell& c : cells)
            w.Add(c);
        fRows.push_back(Row());
        fRows.back().raw = w.Finish();
    }
    fState = TDataSetState::Browse;
    // Calculation comes before Rebuild so that a filter can test calculated fields. Packed rows
    // cannot be changed in place, so each is unpacked, calculated and packed anew.
    if (OnCalcFields && !fCalcFields.empty())
        for (Row& r : fRows) {
            QVariantList values = Values(r);
            Calc(values);
            r = Row(values);
        }
    Rebuild(-1);
    First();
}

// Drops an unposted edit without writing it. Fields, parameters and filters are kept; the field
// list is replaced at the next Open.
void TLiteQuery::Close()
{
    fRows.clear();
    fVisible.clear();
    fBuffer.clear();
    fCurrent = -1;
    fEof = fBof = true;
    fState = TDataSetState::Inactive;
}

void TLiteQuery::Refresh()
{
    CheckActive();
    // Pending edits are posted first, because Close would discard them.
    CheckBrowseMode();
    if (BeforeRefresh)
        BeforeRefresh(*this);
    // The key and the position must both be taken before Close clears the rows.
    const TBookmark mark = GetBookmark();
    const int recNo = fCurrent;
    // Keeps the moves made while reopening from running AfterScroll; a single call follows at the
    // end. The guard enables it again if Open throws.
    DisableControls();
    {
        auto enable = qScopeGuard([&] { EnableControls(); });
        Close();
        Open();
        // If the marked row is gone, the old position is used, limited to the rows there are:
        // position 9 of 8 remaining rows becomes 7.
        if (!mark.isEmpty() && !GotoBookmark(mark))
            MoveTo(recNo);
    }
    if (AfterRefresh)
        AfterRefresh(*this);
    Scrolled();
}

// Must run after any change to fRows or the filter, since the indexes in fVisible would otherwise
// be stale. keepRow is an index into fRows; if that row is not visible, or -1 is passed, the first
// visible row becomes current.
void TLiteQuery::Rebuild(int keepRow)
{
    fVisible.clear();
    fVisible.reserve(fRows.size());
    const bool filtering = fFiltered && fFilter;
    for (int i = 0; i < int(fRows.size()); ++i) {
        if (filtering) {
            bool keep = false;
            try {
                keep = fFilter(TLiteRecord(*this, fRows[size_t(i)]));
            } catch (const std::exception&) {
                // A filter that throws a standard exception hides the row, and the remaining rows
                // are still tested.
                keep = false;
            }
            if (!keep)
                continue;
        }
        fVisible.push_back(i);
    }
    int pos = -1;
    if (keepRow >= 0)
        for (int v = 0; v < int(fVisible.size()); ++v)
            if (fVisible[size_t(v)] == keepRow) {
                pos = v;
                break;
            }
    fCurrent = fVisible.empty() ? -1 : std::max(0, pos);
    fEof = fBof = fVisible.empty();
}

void TLiteQuery::Scrolled()
{
    if (!ControlsDisabled() && AfterScroll)
        AfterScroll(*this);
}

// Limits the position to the visible rows and sets the end flags when a move goes past them. With
// 3 rows, Next from position 2 stays on 2 and sets fEof, which is what ends a loop on Eof.
void TLiteQuery::SetCurrent(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    fEof = fBof = false;
    if (fVisible.empty()) {
        fCurrent = -1;
        fEof = fBof = true;
    } else if (recNo < 0) {
        fCurrent = 0;
        fBof = true;
    } else if (recNo >= int(fVisible.size())) {
        fCurrent = int(fVisible.size()) - 1;
        fEof = true;
    } else {
        fCurrent = recNo;
    }
    Scrolled();
}

void TLiteQuery::First()
{
    // SetCurrent clears both flags for a valid position, so the flag for this end is set after it.
    SetCurrent(0);
    fBof = true;
    fEof = fVisible.empty();
}

void TLiteQuery::Last()
{
    SetCurrent(int(fVisible.size()) - 1);
    fEof = true;
    fBof = fVisible.empty();
}

void TLiteQuery::Next()
{
    SetCurrent(fCurrent + 1);
}

void TLiteQuery::Prior()
{
    SetCurrent(fCurrent - 1);
}

void TLiteQuery::MoveTo(int recNo)
{
    SetCurrent(recNo);
}

bool TLiteQuery::Locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive)
{
    CheckActive();
    // Posting can add, change or hide rows, so it has to happen before the search.
    CheckBrowseMode();
    std::vector<int> idx;
    for (const QString& f : fields) {
        const int i = FieldIndex(f);
        if (i < 0)
            throw EDatabaseError(u"Pole \"%1\" nenalezeno"_s.arg(f), __FILE__, __LINE__);
        idx.push_back(i);
    }
    for (int v = 0; v < int(fVisible.size()); ++v) {
        const Row& row = fRows[size_t(fVisible[size_t(v)])];
        bool match = true;
        // A field without a matching value is compared with null. With no fields at all, the first
        // visible row matches.
        for (size_t k = 0; k < idx.size() && match; ++k)
            match = SameValue(CellOf(row, idx[k]), k < size_t(values.size()) ? values.at(int(k)) : QVariant(),
                              caseInsensitive);
        if (match) {
            SetCurrent(v);
            return true;
        }
    }
    return false;
}

int TLiteQuery::FieldIndex(const QString& name) const
{
    // If two columns share a name, the first one is found.
    for (int i = 0; i < int(fFields.size()); ++i)
        if (fFields[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TLiteQuery::Value(int index) const
{
    // The order matters: a handler that calculates during Post must see the row being calculated,
    // although the state is still Edit or Insert.
    if (fCalcTarget)
        return index >= 0 && index < fCalcTarget->size() ? fCalcTarget->at(index) : QVariant();
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert)
        return index >= 0 && index < fBuffer.size() ? fBuffer.at(index) : QVariant();
    if (fCurrent < 0 || index < 0)
        return QVariant();
    if (index >= int(fFields.size()))
        return QVariant();
    return CellOf(fRows[size_t(fVisible[size_t(fCurrent)])], index);
}

QVariant TLiteQuery::Value(const QString& field) const
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw EDatabaseError(u"Pole \"%1\" nenalezeno"_s.arg(field), __FILE__, __LINE__);
    return Value(i);
}

void TLiteQuery::SetValue(const QString& field, const QVariant& value)
{
    const int i = FieldIndex(field);
    if (i < 0)
        throw EDatabaseError(u"Pole \"%1\" nenalezeno"_s.arg(field), __FILE__, __LINE__);
    if (fCalcTarget) {
        (*fCalcTarget)[i] = value;
        return;
    }
    if (fState != TDataSetState::Edit && fState != TDataSetState::Insert)
        throw EDatabaseError(u"Datová sada není v režimu úprav"_s, __FILE__, __LINE__);
    fBuffer[i] = value;
}

TLiteRecord TLiteQuery::Record() const
{
    if (fCalcTarget)
        return TLiteRecord(*this, *fCalcTarget);
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert)
        return TLiteRecord(*this, fBuffer);
    // The record keeps a pointer to its values, so the empty list must outlive this call; a local
    // one would not.
    static const QVariantList empty;
    if (fCurrent < 0)
        return TLiteRecord(*this, empty);
    return TLiteRecord(*this, fRows[size_t(fVisible[size_t(fCurrent)])]);
}

void TLiteQuery::Insert()
{
    CheckActive();
    CheckBrowseMode();
    // One null per field, so that SetValue can assign by index. fCurrent does not move: Post
    // places the new row after it.
    fBuffer = QVariantList();
    for (size_t i = 0; i < fFields.size(); ++i)
        fBuffer.append(QVariant());
    // Set before OnNewRecord, because SetValue refuses to write outside an editing state and the
    // handler fills in defaults through it.
    fState = TDataSetState::Insert;
    if (OnNewRecord)
        OnNewRecord(*this);
}

void TLiteQuery::Edit()
{
    CheckActive();
    // A repeated Edit keeps the changes made so far, and during an insert it does nothing.
    if (fState != TDataSetState::Browse)
        return;
    if (fCurrent < 0)
        throw EDatabaseError(u"Datová sada je prázdná"_s, __FILE__, __LINE__);
    fBuffer = Values(fRows[size_t(fVisible[size_t(fCurrent)])]);
    fState = TDataSetState::Edit;
}

void TLiteQuery::Cancel()
{
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert) {
        fBuffer.clear();
        fState = TDataSetState::Browse;
    }
}

void TLiteQuery::CheckBrowseMode()
{
    if (fState == TDataSetState::Edit || fState == TDataSetState::Insert)
        Post();
}

QStringList TLiteQuery::TableColumns()
{
    // The columns are read once per table name; assigning another UpdatingTable makes the next
    // call read them again.
    if (fTableColumnsOf == UpdatingTable && !fTableColumns.isEmpty())
        return fTableColumns;
    fTableColumns.clear();
    const qsizetype dot = UpdatingTable.indexOf(u'.');
    const QString pragma = dot > 0 ? u"PRAGMA %1.table_info(%2)"_s.arg(QuoteName(UpdatingTable.left(dot)),
                                                                       QuoteName(BareTable(UpdatingTable)))
                                   : u"PRAGMA table_info(%1)"_s.arg(QuoteName(BareTable(UpdatingTable)));
    TLiteStatement st(*fConnection, pragma);
    // Column 1 of table_info holds the column's name. An unknown table gives no rows rather than
    // an error, hence the test below.
    while (st.Step())
        fTableColumns.append(st.Column(1, FieldKind::Text).toString());
    if (fTableColumns.isEmpty())
        throw EDatabaseError(u"Tabulka \"%1\" neexistuje"_s.arg(UpdatingTable), __FILE__, __LINE__);
    fTableColumnsOf = UpdatingTable;
    return fTableColumns;
}

// The result has one entry per key field, in the order of KeyFields; a key field absent from the
// select gives a null to keep the positions aligned.
QVariantList TLiteQuery::KeyValues(const QVariantList& values) const
{
    QVariantList key;
    for (const QString& k : KeyFields) {
        const int i = FieldIndex(k);
        key.append(i >= 0 ? values.value(i) : QVariant());
    }
    return key;
}

// Reads the key from the table itself, as the engine may have assigned it during the insert. It is
// empty if the row is not there, and RefreshRow then does nothing.
QVariantList TLiteQuery::FindTableKey(qint64 rowid)
{
    QStringList cols;
    for (const QString& k : KeyFields)
        cols.append(QuoteName(k));
    TLiteStatement st(*fConnection, u"SELECT %1 FROM %2 WHERE rowid = ?"_s.arg(cols.join(u", "_s),
                                                                               QuoteName(UpdatingTable)));
    st.Bind(1, rowid);
    QVariantList key;
    if (st.Step())
        for (int i = 0; i < KeyFields.size(); ++i)
            key.append(st.Column(i));
    return key;
}

// Brings back what the engine stored, such as column defaults and the work of triggers, into
// values that were just posted.
void TLiteQuery::RefreshRow(QVariantList& values, const QVariantList& key)
{
    if (KeyFields.isEmpty() || key.size() != KeyFields.size())
        return;
    QString sql = SQLRefresh;
    if (sql.isEmpty()) {
        QStringList where;
        // IS instead of = because a comparison with = is never true for a null key value.
        for (const QString& k : KeyFields)
            where.append(QuoteName(k) + u" IS ?"_s);
        sql = u"SELECT * FROM (%1) WHERE %2"_s.arg(SQL, where.join(u" AND "_s));
    }
    TLiteStatement st(*fConnection, sql);
    if (SQLRefresh.isEmpty()) {
        Bind(st);
        // The key marks come last in the generated text: with 3 parameters and a key of 1 value,
        // base is 2 and the key goes to parameter 3.
        const int base = st.ParamCount() - int(key.size());
        for (int i = 0; i < key.size(); ++i)
            st.Bind(base + i + 1, key.at(i));
    } else {
        for (int i = 0; i < KeyFields.size(); ++i)
            st.Bind(KeyFields.at(i), key.at(i));
    }
    if (!st.Step())
        return;  // the row no longer belongs to the select: keep what was posted
    for (int c = 0; c < st.ColumnCount(); ++c) {
        // Columns are matched by name, since a custom refresh text may return fewer columns or
        // another order. Fields it does not return keep their posted values.
        const int i = FieldIndex(st.ColumnName(c));
        if (i >= 0 && !fFields[size_t(i)].calculated)
            values[i] = st.Column(c, fFields[size_t(i)].kind);
    }
}

// Unpacks the visible rows one by one until a key matches, so the cost grows with the set. A row
// hidden by the filter is not found.
int TLiteQuery::RowOfKey(const QVariantList& key) const
{
    for (int v = 0; v < int(fVisible.size()); ++v)
        if (KeyValues(Values(fRows[size_t(fVisible[size_t(v)])])) == key)
            return v;
    return -1;
}

void TLiteQuery::Post()
{
    if (fState != TDataSetState::Edit && fState != TDataSetState::Insert)
        return;
    // Runs before the buffer is copied, so changes the handler makes are posted too. If it throws,
    // the edit stays open and can be corrected or cancelled.
    if (BeforePost)
        BeforePost(*this);
    if (UpdatingTable.isEmpty())
        throw EDatabaseError(u"Datovou sadu nelze upravovat"_s, __FILE__, __LINE__);
    const QStringList columns = TableColumns();
    // The select may contain joined or computed columns; a field is written only if the table has
    // a column of that name and UpdatableFields, when given, lists it.
    auto writable = [&](const QString& name) {
        return columns.contains(name, Qt::CaseInsensitive)
            && (UpdatableFields.isEmpty() || UpdatableFields.contains(name, Qt::CaseInsensitive));
    };
    const bool inserting = fState == TDataSetState::Insert;
    QVariantList values = fBuffer;
    QVariantList key;
    if (inserting) {
        QStringList names, marks;
        QVariantList params;
        for (int i = 0; i < int(fFields.size()); ++i) {
            const Field& f = fFields[size_t(i)];
            // Null fields are left out of the statement so that the column's default applies
            // instead of an explicit null.
            if (f.calculated || values.at(i).isNull() || !writable(f.name))
                continue;
            names.append(QuoteName(f.name));
            marks.append(u"?"_s);
            params.append(values.at(i));
        }
        // The engine's triggers may renumber the new row; the last row written to the table
        // during the statement is the new one.
        std::optional<qint64> written;
        {
            TRowCapture capture(*fConnection, UpdatingTable);
            if (!SQLInsert.isEmpty()) {
                TLiteStatement st(*fConnection, SQLInsert);
                for (int i = 0; i < int(fFields.size()); ++i)
                    st.Bind(fFields[size_t(i)].name, values.at(i));
                while (st.Step()) {
                }
            } else if (names.isEmpty()) {
                // With no column to write, a column list would be empty and invalid SQL, so this
                // form is used.
                fConnection->ExecSQL(u"INSERT INTO %1 DEFAULT VALUES"_s.arg(QuoteName(UpdatingTable)));
            } else {
                fConnection->ExecSQL(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(QuoteName(UpdatingTable),
                                                                             names.join(u", "_s), marks.join(u", "_s)),
                                     params);
            }
            written = capture.Last();
        }
        if (written && !KeyFields.isEmpty())
            key = FindTableKey(*written);
    } else {
        const QVariantList old = Values(fRows[size_t(fVisible[size_t(fCurrent)])]);
        // The key before the edit finds the row in the table, even when the edit changes the key
        // itself; the new key serves the refresh afterwards.
        const QVariantList oldKey = KeyValues(old);
        if (!SQLUpdate.isEmpty()) {
            TLiteStatement st(*fConnection, SQLUpdate);
            for (int i = 0; i < int(fFields.size()); ++i) {
                st.Bind(fFields[size_t(i)].name, values.at(i));
                // A custom update gets each field twice: under its name with the new value, and
                // with the prefix OLD_ with the value before the edit.
                st.Bind(u"OLD_"_s + fFields[size_t(i)].name, old.at(i));
            }
            while (st.Step()) {
            }
        } else {
            QStringList sets;
            QVariantList params;
            for (int i = 0; i < int(fFields.size()); ++i) {
                const Field& f = fFields[size_t(i)];
                // Unchanged fields are not written. If nothing changed, no statement runs and no
                // key is required.
                if (f.calculated || !writable(f.name) || SameValue(values.at(i), old.at(i), false))
                    continue;
                sets.append(QuoteName(f.name) + u" = ?"_s);
                params.append(values.at(i));
            }
            if (!sets.isEmpty()) {
                if (KeyFields.isEmpty())
                    throw EDatabaseError(u"Datová sada nemá klíč"_s, __FILE__, __LINE__);
                QStringList where;
                for (int k = 0; k < KeyFields.size(); ++k) {
                    where.append(QuoteName(KeyFields.at(k)) + u" IS ?"_s);
                    // Key values follow the new values because the marks are numbered from left to
                    // right: "SET a = ?, b = ? WHERE id IS ?" takes a, b, then the old id.
                    params.append(oldKey.at(k));
                }
                fConnection->ExecSQL(u"UPDATE %1 SET %2 WHERE %3"_s.arg(QuoteName(UpdatingTable),
                                                                       sets.join(u", "_s), where.join(u" AND "_s)),
                                     params);
            }
        }
        key = KeyValues(values);
    }
    // Refreshed before calculating, so that OnCalcFields works with the stored values.
    RefreshRow(values, key);
    Calc(values);
    int rowIndex;
    if (inserting) {
        // The new row goes right behind the current one in fRows, hidden rows included: with
        // fVisible {0, 3, 5} and position 1 it gets index 4. An empty view appends it.
        rowIndex = fCurrent >= 0 ? fVisible[size_t(fCurrent)] + 1 : int(fRows.size());
        fRows.insert(fRows.begin() + rowIndex, Row(values));
    } else {
        rowIndex = fVisible[size_t(fCurrent)];
        fRows[size_t(rowIndex)] = Row(values);
    }
    fBuffer.clear();
    fState = TDataSetState::Browse;
    const int before = fCurrent;
    Rebuild(rowIndex);
    // True when the filter hides the posted row. The position from before is then kept, limited to
    // the last visible row, instead of jumping to the first.
    if (fCurrent >= 0 && fVisible[size_t(fCurrent)] != rowIndex && before >= 0)
        fCurrent = std::min(before, int(fVisible.size()) - 1);
    if (AfterPost)
        AfterPost(*this);
}

void TLiteQuery::Delete()
{
    CheckActive();
    // A row being inserted is not in the table yet, so deleting it just drops the buffer.
    if (fState == TDataSetState::Insert) {
        Cancel();
        return;
    }
    // Unposted changes to an existing row are dropped, and the row itself is then deleted.
    Cancel();
    if (fCurrent < 0)
        throw EDatabaseError(u"Datová sada je prázdná"_s, __FILE__, __LINE__);
    // An exception from the handler stops the deletion before anything has changed.
    if (BeforeDelete)
        BeforeDelete(*this);
    const int rowIndex = fVisible[size_t(fCurrent)];
    const QVariantList values = Values(fRows[size_t(rowIndex)]);
    if (!SQLDelete.isEmpty()) {
        TLiteStatement st(*fConnection, SQLDelete);
        for (int i = 0; i < int(fFields.size()); ++i)
            st.Bind(fFields[size_t(i)].name, values.at(i));
        while (st.Step()) {
        }
    } else {
        if (UpdatingTable.isEmpty() || KeyFields.isEmpty())
            throw EDatabaseError(u"Datovou sadu nelze upravovat"_s, __FILE__, __LINE__);
        QStringList where;
        const QVariantList key = KeyValues(values);
        for (const QString& k : KeyFields)
            where.append(QuoteName(k) + u" IS ?"_s);
        fConnection->ExecSQL(u"DELETE FROM %1 WHERE %2"_s.arg(QuoteName(UpdatingTable), where.join(u" AND "_s)),
                             key);
    }
    const int pos = fCurrent;
    fRows.erase(fRows.begin() + rowIndex);
    Rebuild(-1);
    // The row that followed takes the deleted one's place; after deleting position 4 of 5 rows,
    // position 3 becomes current.
    if (!fVisible.empty())
        fCurrent = std::min(pos, int(fVisible.size()) - 1);
    if (AfterDelete)
        AfterDelete(*this);
    Scrolled();
}

void TLiteQuery::SetFilter(TRowFilter filter)
{
    // Edits are posted under the old filter. A new one then starts at the first visible row,
    // whereas SetFiltered tries to stay on the current row.
    CheckBrowseMode();
    fFilter = std::move(filter);
    if (Active() && fFiltered) {
        Rebuild(-1);
        Scrolled();
    }
}

void TLiteQuery::SetFiltered(bool on)
{
    CheckBrowseMode();
    if (fFiltered == on)
        return;
    fFiltered = on;
    if (Active()) {
        // Taken as an index into fRows, because positions in fVisible change when it is rebuilt.
        const int row = fCurrent >= 0 ? fVisible[size_t(fCurrent)] : -1;
        Rebuild(row);
        Scrolled();
    }
}

QString TLiteQuery::SelectText() const
{
    if (fSqlWhere.isEmpty())
        return SQL;
    // A semicolon inside the parentheses would be a syntax error. "SELECT * FROM t;" with "a > ?"
    // becomes "SELECT * FROM (SELECT * FROM t) WHERE a > ?".
    QString select = SQL.trimmed();
    while (select.endsWith(u';'))
        select.chop(1);
    return u"SELECT * FROM (%1) WHERE %2"_s.arg(select, fSqlWhere);
}

void TLiteQuery::SetSqlFilter(const QString& where, const QVariantList& params)
{
    // The same condition with the same values does not read the rows again.
    if (where == fSqlWhere && params == fSqlParams)
        return;
    if (Active())
        CheckBrowseMode();
    // Old text and values are kept as a pair, since they must be restored together if the new
    // condition fails.
    const QString oldWhere = std::exchange(fSqlWhere, where);
    const QVariantList oldParams = std::exchange(fSqlParams, params);
    if (!Active())
        return;
    DisableControls();
    {
        auto enable = qScopeGuard([&] { EnableControls(); });
        Close();
        try {
            Open();
        } catch (...) {
            // The rows as they were rather than none.
            fSqlWhere = oldWhere;
            fSqlParams = oldParams;
            Open();
            throw;
        }
    }
    Scrolled();
}

// Holds a kind and then the data: 0 with the row's index in fRows, or 1 with its key values. The
// index, unlike a visible position, stays right when the filter changes; a key also survives
// reading the rows again.
TBookmark TLiteQuery::GetBookmark() const
{
    if (fCurrent < 0)
        return TBookmark();
    TBookmark mark;
    QDataStream out(&mark, QIODevice::WriteOnly);
    const QVariantList values = Values(fRows[size_t(fVisible[size_t(fCurrent)])]);
    if (KeyFields.isEmpty())
        out << qint32(0) << qint32(fVisible[size_t(fCurrent)]);
    else
        out << qint32(1) << KeyValues(values);
    return mark;
}

bool TLiteQuery::GotoBookmark(const TBookmark& bookmark)
{
    if (bookmark.isEmpty() || !Active())
        return false;
    QDataStream in(bookmark);
    qint32 kind = -1;
    in >> kind;
    int target = -1;
    if (kind == 0) {
        qint32 row = -1;
        in >> row;
        for (int v = 0; v < int(fVisible.size()); ++v)
            if (fVisible[size_t(v)] == row)
                target = v;
    } else if (kind == 1) {
        QVariantList key;
        in >> key;
        // The key is compared in the order of KeyFields, so the fields must be the same as when
        // the bookmark was made.
        target = RowOfKey(key);
    }
    // A row that is gone or hidden leaves the current position alone.
    if (target < 0)
        return false;
    SetCurrent(target);
    return true;
}

} // namespace kx
