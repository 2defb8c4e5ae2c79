/*
 * Keeps typed records in memory and shows them through a view, a list of record indexes that pass
 * the filter, in sort order, with a cursor on one row. Changes that affect the view bring this
 * list up to date and then notify the observers. Edits go to a separate buffer, which post checks
 * and moves into the records and cancel drops; moving the cursor or changing the view posts a
 * pending edit first. setValue passes values through coerce, which gives each column type one form
 * that sorting and searching rely on. Record indexes and view rows are different numbers, while a
 * bookmark is a record id that survives reordering.
 */
#include "core/table/MemTable.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <QByteArray>
#include <QCollator>
#include <QLocale>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool IsKnownFieldType(int code) noexcept
{
    switch (code) {
    case 1: case 2: case 3: case 5: case 6: case 9: case 10: case 11:
    case 15: case 16: case 24: case 25: case 39:
        return true;
    default:
        return false;
    }
}

// Text columns follow rules of their own: coerce keeps an empty text as a value, and locate
// compares them under its search options instead of by sort order.
bool IsTextField(FieldType type) noexcept
{
    return type == FieldType::String || type == FieldType::Memo || type == FieldType::WideString
        || type == FieldType::WideMemo;
}

bool IsIntegerField(FieldType type) noexcept
{
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt;
}

namespace {

[[noreturn]] void throwNoField(QStringView name)
{
    KX_THROW(Exception, u"Pole „%1“ v tabulce není."_s.arg(name));
}

// Shows the value itself when it is a text and otherwise just its type name, since not every
// variant has a readable text.
[[noreturn]] void throwConvert(const FieldDef& field, const QVariant& value)
{
    const QString shown = value.metaType().id() == QMetaType::QString ? value.toString()
                                                                      : QString::fromUtf8(value.typeName());
    KX_THROW(EConvertError, u"Hodnotu „%1“ nelze uložit do pole „%2“."_s.arg(shown, field.name));
}

// Bool is left out on purpose of the callers: coerce handles it separately, and so refuses a bool
// for a text column.
bool isIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short:
    case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant& v)
{
    return v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float;
}

// Marking every value as UTC keeps the clock reading free of daylight-saving gaps and shifts, and
// lets two values compare by that reading.
QDateTime wallClock(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC);
}

// "2024-03-05" and "5.3.2024" give the same day; a text in neither form gives an invalid date.
QDate parseDate(const QString& s)
{
    QDate d = QDate::fromString(s, u"yyyy-MM-dd"_s);
    if (!d.isValid())
        d = QDate::fromString(s, u"d.M.yyyy"_s);
    return d;
}

QTime parseTime(const QString& s)
{
    // The formats run from the most exact to the shortest, so "7:05" fails the first two and is
    // read by the third with zero seconds.
    for (const auto& f : {u"H:mm:ss.zzz"_s, u"H:mm:ss"_s, u"H:mm"_s}) {
        const QTime t = QTime::fromString(s, f);
        if (t.isValid())
            return t;
    }
    return {};
}

// Splits at a "T" or else at the first space. A date alone means midnight, but a date followed by
// an unreadable time makes the whole result invalid rather than midnight.
QDateTime parseDateTime(const QString& s)
{
    const QString norm = s.trimmed();
    qsizetype split = norm.indexOf(u'T');
    if (split < 0)
        split = norm.indexOf(u' ');
    if (split < 0) {
        const QDate d = parseDate(norm);
        return d.isValid() ? wallClock(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(norm.left(split));
    const QTime t = parseTime(norm.mid(split + 1).trimmed());
    return d.isValid() && t.isValid() ? wallClock(d, t) : QDateTime();
}

// Texts sort in Czech order without regard to case, whatever the machine's locale.
const QCollator& czechCollator()
{
    // Each thread builds its own collator once, because one QCollator must not be used by several
    // threads at the same time and building one per comparison would slow down sorting.
    thread_local const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// MemRecordView

QVariant MemRecordView::value(int field) const
{
    // Reads the stored record, not the edit buffer, so a filter does not see changes that are
    // still unposted.
    return fTable->storedValue(fRecord, field);
}

QVariant MemRecordView::value(QStringView field) const
{
    return fTable->storedValue(fRecord, fTable->fieldIndexChecked(field));
}

// Gives the text of string values only; a number or date yields an empty string here, whereas
// MemTable::asString formats it.
QString MemRecordView::asString(QStringView field) const
{
    const QVariant v = value(field);
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

// ---------------------------------------------------------------------------------------------
// Structure

MemTable::MemTable(QList<FieldDef> fields)
{
    setFields(std::move(fields));
}

void MemTable::setFields(QList<FieldDef> fields)
{
    // All names are checked before anything is changed, so a throw leaves the table as it was.
    // They must differ by more than case, because fieldIndex returns the first match without
    // regard to case.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (fields[i].name.isEmpty())
            KX_THROW(Exception, u"Pole tabulky musí mít jméno."_s);
        for (qsizetype j = 0; j < i; ++j)
            if (fields[j].name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
                KX_THROW(Exception, u"Pole „%1“ je v tabulce dvakrát."_s.arg(fields[i].name));
    }
    fState = State::Browse;
    fBuffer.clear();
    fFields = std::move(fields);
    fRecords.clear();
    rebuildView(0);
    notify(Change::Reset, -1);
}

int MemTable::fieldIndex(QStringView name) const noexcept
{
    for (int i = 0; i < fieldCount(); ++i)
        if (QStringView(fFields[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int MemTable::fieldIndexChecked(QStringView name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throwNoField(name);
    return i;
}

QVariant MemTable::storedValue(int record, int field) const
{
    const FieldDef& def = fFields.at(field);
    // A derived column is computed on every read, so sorting by one runs its calc again for each
    // comparison.
    if (def.isDerived()) {
        // A failing derived value shows as empty; it must not stop a grid or a sort.
        try {
            return def.calc(*this, record);
        } catch (const Exception&) {
            return {};
        }
    }
    return fRecords.at(static_cast<size_t>(record)).values.at(field);
}

void MemTable::clear()
{
    fState = State::Browse;
    fBuffer.clear();
    fRecords.clear();
    rebuildView(0);
    notify(Change::Reset, -1);
}

// Bypasses coerce and the editing events, so the caller must pass values already in the form
// coerce would give, in column order.
void MemTable::appendRaw(QList<QVariant> values)
{
    // A short list is filled up with empty values and a long one is cut, so each record has one
    // slot per column.
    values.resize(fieldCount());
    fRecords.push_back({fNextId++, std::move(values)});
    // With no filter, sort or pending edit the new record belongs at the end of the view, which
    // saves a full rebuild per record. Each call still sends a Reset; a bulk load can join them
    // into one with disableControls and enableControls.
    if (!fFiltered && fSortKeys.isEmpty() && fState == State::Browse) {
        fView.push_back(static_cast<int>(fRecords.size()) - 1);
        if (fCurrent < 0)
            setCurrent(0);
    } else {
        rebuildView(bookmark());
    }
    notify(Change::Reset, -1);
}

// Moves the values out and leaves the source empty. Without takeFields they are matched to columns
// by position, not by name. Any pending edit in this table is dropped.
void MemTable::takeRecords(MemTable& source, bool takeFields)
{
    fState = State::Browse;
    fBuffer.clear();
    if (takeFields)
        fFields = source.fFields;
    fRecords.clear();
    fRecords.reserve(source.fRecords.size());
    for (Record& r : source.fRecords) {
        r.values.resize(fieldCount());
        // Records get new ids from this table's counter, so the source's bookmarks do not carry
        // over.
        fRecords.push_back({fNextId++, std::move(r.values)});
    }
    source.fRecords.clear();
    source.rebuildView(0);
    rebuildView(0);
    first();
    notify(Change::Reset, -1);
}

// ---------------------------------------------------------------------------------------------
// View

int MemTable::viewRowOf(int record) const noexcept
{
    const auto it = std::find(fView.begin(), fView.end(), record);
    return it == fView.end() ? -1 : static_cast<int>(it - fView.begin());
}

void MemTable::setFilter(Filter filter)
{
    checkBrowse();
    // Taken after checkBrowse, because posting can move the cursor and the bookmark must name the
    // record where it ended up.
    const Bookmark keep = bookmark();
    fFilter = std::move(filter);
    // While filtering is off the new filter is just stored; setFiltered(true) puts it to use.
    if (fFiltered) {
        rebuildView(keep);
        notify(Change::Reset, -1);
    }
}

void MemTable::setFiltered(bool on)
{
    checkBrowse();
    if (on == fFiltered)
        return;
    const Bookmark keep = bookmark();
    fFiltered = on;
    rebuildView(keep);
    notify(Change::Reset, -1);
}

void MemTable::setSortKeys(QList<SortKey> keys)
{
    checkBrowse();
    // An unknown field throws here, before the current keys are replaced.
    for (const SortKey& k : keys)
        fieldIndexChecked(k.field);
    const Bookmark keep = bookmark();
    fSortKeys = std::move(keys);
    rebuildView(keep);
    notify(Change::Reset, -1);
}

// Returns -1, 0 or 1. Empty values come before all others, so a descending sort puts them last.
int MemTable::compareValues(FieldType type, const QVariant& a, const QVariant& b)
{
    const bool na = !a.isValid(), nb = !b.isValid();
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    auto cmp = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (type) {
    case FieldType::String: case FieldType::Memo: case FieldType::WideString: case FieldType::WideMemo: {
        const QString sa = a.toString(), sb = b.toString();
        const int c = czechCollator().compare(sa, sb);
        // "Abc" and "abc" are equal to the collator; the plain comparison then decides, so the
        // order is fixed and 0 means identical texts.
        return c != 0 ? (c < 0 ? -1 : 1) : cmp(sa, sb);
    }
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return cmp(a.toLongLong(), b.toLongLong());
    case FieldType::Float:
        return cmp(a.toDouble(), b.toDouble());
    case FieldType::Boolean:
        return cmp(a.toBool(), b.toBool());
    case FieldType::Date:
        return cmp(a.toDate(), b.toDate());
    case FieldType::Time:
        return cmp(a.toTime(), b.toTime());
    case FieldType::DateTime:
        return cmp(a.toDateTime(), b.toDateTime());
    case FieldType::Blob:
        return cmp(a.toByteArray(), b.toByteArray());
    }
    return 0;
}

std::vector<int> MemTable::orderedRecords(bool applyFilter) const
{
    std::vector<int> order;
    order.reserve(fRecords.size());
    for (int i = 0; i < storedCount(); ++i)
        if (!applyFilter || !fFiltered || !fFilter || fFilter(MemRecordView(*this, i)))
            order.push_back(i);
    if (!fSortKeys.isEmpty()) {
        // Resolves the names to indexes once, not in each of the many comparisons.
        QList<QPair<int, bool>> keys;
        for (const SortKey& k : fSortKeys)
            keys.append({fieldIndexChecked(k.field), k.descending});
        // The first key that differs decides. Records equal in every key keep their storage order,
        // even under a descending key, because the sort is stable.
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            for (const auto& [f, desc] : keys) {
                const int c = compareValues(fFields[f].type, storedValue(x, f), storedValue(y, f));
                if (c != 0)
                    return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    return order;
}

// Takes the id of the record the cursor should stay on, or 0 for none. It sends no notification;
// that is left to the caller.
void MemTable::rebuildView(Bookmark keep)
{
    const int oldCurrent = fCurrent;
    fView = orderedRecords(true);
    int row = -1;
    if (keep != 0)
        for (size_t i = 0; i < fView.size(); ++i)
            if (fRecords[static_cast<size_t>(fView[i])].id == keep)
                row = static_cast<int>(i);
    // If the kept record is gone or filtered out, the cursor holds its row number as far as it
    // can: from row 4 in a view that now has 3 rows it goes to row 2.
    if (row < 0 && !fView.empty())
        row = std::clamp(oldCurrent, 0, recordCount() - 1);
    fCurrent = row;
    fBof = fEof = fView.empty();
}

// ---------------------------------------------------------------------------------------------
// Cursor

void MemTable::setCurrent(int viewRow)
{
    if (fView.empty()) {
        fCurrent = -1;
        fBof = fEof = true;
        return;
    }
    // A row out of range goes to the nearest end instead of failing.
    fCurrent = std::clamp(viewRow, 0, recordCount() - 1);
    // Both flags are cleared here, so first and last must set theirs after calling this method.
    fBof = fEof = false;
}

void MemTable::setRecNo(int viewRow)
{
    checkBrowse();
    setCurrent(viewRow);
    notify(Change::CurrentChanged, fCurrent);
}

void MemTable::first()
{
    checkBrowse();
    setCurrent(0);
    fBof = true;
    notify(Change::CurrentChanged, fCurrent);
}

void MemTable::last()
{
    checkBrowse();
    setCurrent(recordCount() - 1);
    fEof = true;
    notify(Change::CurrentChanged, fCurrent);
}

void MemTable::next()
{
    checkBrowse();
    if (fCurrent + 1 < recordCount()) {
        setCurrent(fCurrent + 1);
        notify(Change::CurrentChanged, fCurrent);
    } else {
        // The cursor stays on the last row and just the flag changes: with 3 rows, next on row 2
        // leaves it at 2 and sets fEof, so a loop that tests the flag has visited every row.
        fEof = true;
    }
}

void MemTable::prior()
{
    checkBrowse();
    if (fCurrent > 0) {
        setCurrent(fCurrent - 1);
        notify(Change::CurrentChanged, fCurrent);
    } else {
        fBof = true;
    }
}

bool MemTable::matches(int record, const QList<int>& fields, const QVariantList& values,
                       LocateOptions options) const
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef& def = fFields[fields[i]];
        const QVariant have = storedValue(record, fields[i]);
        const QVariant& want = values[i];
        // Two empty values match each other; an empty one never matches a filled one.
        if (!want.isValid() || !have.isValid()) {
            if (want.isValid() != have.isValid())
                return false;
            continue;
        }
        if (IsTextField(def.type)) {
            const QString h = have.toString(), w = want.toString();
            const auto cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // Compares characters, not Czech sort order. With partialKey "Nov" finds "Novotny",
            // and an empty search text matches any non-empty value.
            if (options.partialKey ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                return false;
        } else if (compareValues(def.type, have, want) != 0) {
            return false;
        }
    }
    return true;
}

bool MemTable::locate(QStringView field, const QVariant& value, LocateOptions options)
{
    return locate(QStringList{field.toString()}, QVariantList{value}, options);
}

bool MemTable::locate(const QStringList& fields, const QVariantList& values, LocateOptions options)
{
    // A pending edit is posted even if the search then fails. The search starts at the first view
    // row, not at the cursor, so filtered-out records are not found; a failed search leaves the
    // cursor alone.
    checkBrowse();
    if (fields.size() != values.size())
        KX_THROW(Exception, u"Počet hodnot hledání neodpovídá počtu polí."_s);
    QList<int> idx;
    QVariantList want;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        idx.append(fieldIndexChecked(fields[i]));
        const FieldDef& def = fFields[idx.last()];
        // A search value that the column cannot hold matches nothing.
        try {
            // Coercing brings the search value to the column's form, so the text "5" finds the
            // number 5 in an integer column.
            want.append(IsTextField(def.type) ? values[i] : coerce(def, values[i]));
        } catch (const EConvertError&) {
            return false;
        }
    }
    for (int row = 0; row < recordCount(); ++row)
        if (matches(fView[static_cast<size_t>(row)], idx, want, options)) {
            setCurrent(row);
            notify(Change::CurrentChanged, fCurrent);
            return true;
        }
    return false;
}

// Returns 0 when there is no current row, which the other bookmark methods treat as no record.
MemTable::Bookmark MemTable::bookmark() const noexcept
{
    if (fCurrent < 0 || fCurrent >= recordCount())
        return 0;
    return fRecords[static_cast<size_t>(fView[static_cast<size_t>(fCurrent)])].id;
}

// A record that exists but is hidden by the filter counts as not valid.
bool MemTable::bookmarkValid(Bookmark bookmark) const noexcept
{
    if (bookmark == 0)
        return false;
    for (int r : fView)
        if (fRecords[static_cast<size_t>(r)].id == bookmark)
            return true;
    return false;
}

bool MemTable::gotoBookmark(Bookmark bookmark)
{
    checkBrowse();
    for (size_t i = 0; i < fView.size(); ++i)
        if (bookmark != 0 && fRecords[static_cast<size_t>(fView[i])].id == bookmark) {
            setCurrent(static_cast<int>(i));
            notify(Change::CurrentChanged, fCurrent);
            return true;
        }
    return false;
}

MemTable::SavedState MemTable::saveState() const
{
    return {fFilter, fFiltered, fSortKeys, bookmark()};
}

void MemTable::restoreState(const SavedState& state)
{
    checkBrowse();
    fFilter = state.filter;
    fFiltered = state.filtered;
    fSortKeys.clear();
    // The columns may have changed since the state was saved. Keys for missing ones are dropped,
    // as orderedRecords would throw on them.
    for (const SortKey& k : state.sortKeys)
        if (fieldIndex(k.field) >= 0)
            fSortKeys.append(k);
    rebuildView(state.bookmark);
    notify(Change::Reset, -1);
}

// ---------------------------------------------------------------------------------------------
// Values

QVariant MemTable::value(int field) const
{
    const FieldDef& def = fFields.at(field);
    // While editing, plain columns are read from the buffer. Derived ones are computed from the
    // stored record, and are empty during an insert because the new record is not stored yet.
    if (fState != State::Browse && !def.isDerived())
        return fBuffer.at(field);
    if (fState == State::Insert || fCurrent < 0)
        return {};
    return storedValue(recordAt(fCurrent), field);
}

QVariant MemTable::value(QStringView field) const
{
    return value(fieldIndexChecked(field));
}

QString MemTable::asString(QStringView field) const
{
    const int i = fieldIndexChecked(field);
    const QVariant v = value(i);
    if (!v.isValid())
        return {};
    switch (fFields[i].type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return IntToStr(v.toLongLong());
    case FieldType::Float:
        return FloatToStr(v.toDouble());
    case FieldType::Boolean:
        return v.toBool() ? u"True"_s : u"False"_s;
    case FieldType::Date:
        return FormatDateTime(GlobalFormatSettings().ShortDateFormat, QDateTime(v.toDate(), QTime(0, 0)));
    case FieldType::Time:
        // FormatDateTime needs a full date and time, so the time is joined to a fixed day.
        return FormatDateTime(GlobalFormatSettings().LongTimeFormat, QDateTime(QDate(2000, 1, 1), v.toTime()));
    case FieldType::DateTime:
        return DateTimeToStr(v.toDateTime());
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 MemTable::asInteger(QStringView field) const
{
    const int i = fieldIndexChecked(field);
    const QVariant v = value(i);
    if (!v.isValid())
        return 0;
    if (IsIntegerField(fFields[i].type) || fFields[i].type == FieldType::Boolean)
        return v.toLongLong();
    // A copy of the definition with another type reuses coerce's rules: the text "12" gives 12,
    // while the number 2.5 is not whole and throws EConvertError. asFloat and asBoolean work the
    // same way.
    FieldDef as = fFields[i];
    as.type = FieldType::LargeInt;
    return coerce(as, v).toLongLong();
}

double MemTable::asFloat(QStringView field) const
{
    const int i = fieldIndexChecked(field);
    const QVariant v = value(i);
    if (!v.isValid())
        return 0;
    FieldDef as = fFields[i];
    as.type = FieldType::Float;
    return coerce(as, v).toDouble();
}

bool MemTable::asBoolean(QStringView field) const
{
    const int i = fieldIndexChecked(field);
    const QVariant v = value(i);
    if (!v.isValid())
        return false;
    FieldDef as = fFields[i];
    as.type = FieldType::Boolean;
    // An empty text coerces to an empty value and so reads as false, but a text such as "yes"
    // throws.
    return coerce(as, v).toBool();
}

// Brings a value to the single form its column type stores: qint64 for all three integer types,
// double for floats, UTC-marked date-times. An empty value stays empty, and one that does not fit
// throws EConvertError.
QVariant MemTable::coerce(const FieldDef& field, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    const bool isText = id == QMetaType::QString || id == QMetaType::QChar;
    const QString text = isText ? value.toString() : QString();
    // An empty text clears every column that is not a text.
    if (isText && text.isEmpty() && !IsTextField(field.type))
        return {};

    switch (field.type) {
    case FieldType::String: case FieldType::Memo: case FieldType::WideString: case FieldType::WideMemo:
        if (isText)
            return text;
        if (isIntegral(value))
            return IntToStr(value.toLongLong());
        if (isReal(value))
            return FloatToStr(value.toDouble());
        break;
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt: {
        qint64 n = 0;
        bool ok = false;
        if (isIntegral(value)) {
            n = value.toLongLong(&ok);
            // An unsigned value above the signed maximum would turn negative in the conversion, so
            // it is refused.
            if (id == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                ok = false;
        } else if (id == QMetaType::Bool) {
            n = value.toBool() ? 1 : 0;
            ok = true;
        } else if (isReal(value)) {
            const double d = value.toDouble();
            ok = d == static_cast<double>(static_cast<qint64>(d)) && d >= -9.2e18 && d <= 9.2e18;
            n = ok ? static_cast<qint64>(d) : 0;
        } else if (isText) {
            n = text.trimmed().toLongLong(&ok);
        }
        const qint64 lo = field.type == FieldType::SmallInt ? -32768
                        : field.type == FieldType::Integer ? std::numeric_limits<qint32>::min()
                                                            : std::numeric_limits<qint64>::min();
        const qint64 hi = field.type == FieldType::SmallInt ? 32767
                        : field.type == FieldType::Integer ? std::numeric_limits<qint32>::max()
                                                            : std::numeric_limits<qint64>::max();
        // The limits follow the column type, so 40000 is refused for SmallInt but accepted for
        // Integer; either way the stored variant is a qint64.
        if (ok && n >= lo && n <= hi)
            return QVariant::fromValue<qint64>(n);
        break;
    }
    case FieldType::Float: {
        if (isIntegral(value) || isReal(value))
            return value.toDouble();
        double d = 0;
        if (isText && TryStrToFloat(text, d))
            return d;
        break;
    }
    case FieldType::Boolean:
        if (id == QMetaType::Bool)
            return value.toBool();
        // Any non-zero number is true, so 2 is accepted, but the text "2" is refused because texts
        // are limited to the forms below.
        if (isIntegral(value))
            return value.toLongLong() != 0;
        if (isText) {
            const QString t = text.trimmed();
            if (t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || t == u"1"_s)
                return true;
            if (t.compare(u"false"_s, Qt::CaseInsensitive) == 0 || t == u"0"_s)
                return false;
        }
        break;
    case FieldType::Date:
        if (id == QMetaType::QDate && value.toDate().isValid())
            return value.toDate();
        if (id == QMetaType::QDateTime && value.toDateTime().isValid())
            return value.toDateTime().date();
        if (isText) {
            const QDate d = parseDate(text.trimmed());
            if (d.isValid())
                return d;
        }
        break;
    case FieldType::Time:
        if (id == QMetaType::QTime && value.toTime().isValid())
            return value.toTime();
        if (id == QMetaType::QDateTime && value.toDateTime().isValid())
            return value.toDateTime().time();
        if (isText) {
            const QTime t = parseTime(text.trimmed());
            if (t.isValid())
                return t;
        }
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime && value.toDateTime().isValid()) {
            const QDateTime dt = value.toDateTime();
            // Keeps the clock reading and drops the time zone: 14:30 local time is stored as
            // 14:30.
            return wallClock(dt.date(), dt.time());
        }
        if (id == QMetaType::QDate && value.toDate().isValid())
            return wallClock(value.toDate(), QTime(0, 0));
        if (isText) {
            const QDateTime dt = parseDateTime(text);
            if (dt.isValid())
                return dt;
        }
        break;
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return value.toByteArray();
        break;
    }
    // Each case returns on success and breaks otherwise, so arriving here means the value did not
    // fit.
    throwConvert(field, value);
}

void MemTable::setValue(int field, const QVariant& value)
{
    if (fState == State::Browse)
        KX_THROW(Exception, u"Tabulka není v režimu úprav."_s);
    const FieldDef& def = fFields.at(field);
    if (def.isDerived() || def.readOnly)
        KX_THROW(Exception, u"Pole „%1“ nelze měnit."_s.arg(def.name));
    // coerce runs before the assignment, so a value that is refused leaves the buffer unchanged.
    fBuffer[field] = coerce(def, value);
}

void MemTable::setValue(QStringView field, const QVariant& value)
{
    setValue(fieldIndexChecked(field), value);
}

// ---------------------------------------------------------------------------------------------
// Editing

void MemTable::checkBrowse()
{
    // If post throws, the table stays in its edit state with the buffer intact, and the caller's
    // move or view change does not take place.
    if (fState != State::Browse)
        post();
}

void MemTable::edit()
{
    // Covers a pending insert as well, so calling this twice never overwrites what is already in
    // the buffer.
    if (fState != State::Browse)
        return;
    if (isEmpty()) {
        append();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // Copied after beforeEdit has run, so a throw from the handler leaves the table in Browse. The
    // stored record stays untouched until post.
    fBuffer = fRecords[static_cast<size_t>(recordAt(fCurrent))].values;
    fState = State::Edit;
}

void MemTable::startBuffer(int insertAt)
{
    checkBrowse();
    if (beforeInsert)
        beforeInsert(*this);
    fBuffer = QList<QVariant>(fieldCount());
    fInsertAt = insertAt;
    // The state must change before onNewRecord runs, because setValue refuses to work in Browse.
    fState = State::Insert;
    if (onNewRecord) {
        try {
            onNewRecord(*this);
        } catch (...) {
            // A failed handler must not leave a half-filled insert behind, which the next cursor
            // move would try to post.
            cancel();
            throw;
        }
    }
}

void MemTable::append()
{
    startBuffer(-1);
}

void MemTable::insert()
{
    // Posting first matters because it can change the current record, whose index is read next.
    // That index is a place in storage; with sort keys set, the sort decides where the row
    // appears.
    checkBrowse();
    startBuffer(fCurrent >= 0 ? recordAt(fCurrent) : -1);
}

void MemTable::post()
{
    if (fState == State::Browse)
        return;
    // Runs ahead of the required check, so the handler can still fill in missing values. A throw
    // from either leaves the edit pending.
    if (beforePost)
        beforePost(*this);
    for (int i = 0; i < fieldCount(); ++i)
        if (fFields[i].required && !fFields[i].isDerived() && !fBuffer[i].isValid())
            KX_THROW(Exception, u"Pole „%1“ musí mít hodnotu."_s.arg(fFields[i].name));

    Bookmark id = 0;
    const int oldRow = fCurrent;
    const int oldCount = recordCount();
    if (fState == State::Edit) {
        Record& r = fRecords[static_cast<size_t>(recordAt(fCurrent))];
        r.values = std::move(fBuffer);
        id = r.id;
    } else {
        id = fNextId++;
        Record r{id, std::move(fBuffer)};
        // Append passes -1 and goes to the end, as does an index that no longer lies within the
        // records.
        if (fInsertAt >= 0 && fInsertAt < storedCount())
            fRecords.insert(fRecords.begin() + fInsertAt, std::move(r));
        else
            fRecords.push_back(std::move(r));
    }
    const bool wasEdit = fState == State::Edit;
    // Editing ends before the view is rebuilt and anyone is notified, so observers and afterPost
    // read the stored record and may start a new edit.
    fState = State::Browse;
    fBuffer.clear();
    fInsertAt = -1;
    rebuildView(id);
    // A change in place needs just the one row refreshed. If the new values move the row in the
    // sort order or the filter hides it, other rows shift too and a Reset is sent.
    if (wasEdit && recordCount() == oldCount && fCurrent == oldRow && bookmark() == id)
        notify(Change::RecordChanged, fCurrent);
    else
        notify(Change::Reset, -1);
    if (afterPost)
        afterPost(*this);
}

void MemTable::cancel()
{
    if (fState == State::Browse)
        return;
    // The records were not touched during the edit, so dropping the buffer is all the undoing
    // needed.
    fState = State::Browse;
    fBuffer.clear();
    fInsertAt = -1;
}

void MemTable::remove()
{
    cancel();
    if (isEmpty())
        KX_THROW(Exception, u"Tabulka je prázdná."_s);
    if (beforeDelete)
        beforeDelete(*this);
    // Read after beforeDelete, as the handler may move the cursor. Keeping the row number puts the
    // cursor on the following record, or on the new last one when the last was deleted.
    const int row = fCurrent;
    fRecords.erase(fRecords.begin() + recordAt(row));
    // Erasing shifts the index of every later record by one, so the view's indexes are stale until
    // it is rebuilt.
    rebuildView(0);
    setCurrent(row);
    notify(Change::Reset, -1);
    if (afterDelete)
        afterDelete(*this);
}

// ---------------------------------------------------------------------------------------------
// Observers

int MemTable::addObserver(Observer observer)
{
    // The returned id is what removeObserver needs; ids count upward and are not handed out again
    // after a removal.
    const int id = fNextObserver++;
    fObservers.emplace_back(id, std::move(observer));
    return id;
}

void MemTable::removeObserver(int id)
{
    std::erase_if(fObservers, [id](const auto& o) { return o.first == id; });
}

void MemTable::disableControls()
{
    // Calls nest, so each one needs its own enableControls before notifications resume.
    ++fDisabled;
}

void MemTable::enableControls()
{
    if (fDisabled == 0)
        return;
    // Changes made while disabled are reported together as one Reset when the last call is undone.
    if (--fDisabled == 0 && fPendingReset) {
        fPendingReset = false;
        notify(Change::Reset, -1);
    }
}

void MemTable::notify(Change change, int viewRow)
{
    if (fDisabled > 0) {
        // A cursor move on its own is not remembered, so it is not reported once the controls are
        // enabled.
        if (change != Change::CurrentChanged)
            fPendingReset = true;
        return;
    }
    // An observer removed by another during this round is still called in it, and one added joins
    // from the next.
    const auto observers = fObservers; // an observer may remove itself
    for (const auto& [id, fn] : observers)
        if (fn)
            fn(change, viewRow);
}

} // namespace kx
