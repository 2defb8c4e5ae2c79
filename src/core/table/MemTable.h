#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

namespace kx {

class MemTable;

// Column types. The numbers are the type codes of the binary table stream, so they must not
// change.
enum class FieldType : std::uint16_t {
    String = 1,      // 8-bit text of at most `size` characters
    SmallInt = 2,    // 16-bit integer
    Integer = 3,     // 32-bit integer
    Boolean = 5,
    Float = 6,       // double
    Date = 9,
    Time = 10,
    DateTime = 11,
    Blob = 15,       // bytes
    Memo = 16,       // long 8-bit text
    WideString = 24, // text of at most `size` characters
    LargeInt = 25,   // 64-bit integer
    WideMemo = 39,   // long text
};

bool IsKnownFieldType(int code) noexcept;
bool IsTextField(FieldType type) noexcept;
bool IsIntegerField(FieldType type) noexcept;

// One column. A column with `calc` is derived (calculated or looked up): its value is computed on
// every read, it cannot be edited and it is never stored.
struct FieldDef
{
    FieldDef() = default;
    FieldDef(QString name, FieldType type, int size = 0, QString caption = {})
        : name(std::move(name)), type(type), size(size), caption(std::move(caption))
    {}

    QString name;
    FieldType type = FieldType::String;
    int size = 0;       // maximum length of String and WideString
    int precision = 0;  // digits of Float
    QString caption;    // column header; empty: the name
    bool required = false;
    bool readOnly = false;
    std::function<QVariant(const MemTable& table, int record)> calc;

    bool isDerived() const noexcept { return static_cast<bool>(calc); }
    QString displayName() const { return caption.isEmpty() ? name : caption; }
};

// Read-only view of one stored record, handed to filters.
class MemRecordView
{
public:
    MemRecordView(const MemTable& table, int record) noexcept : fTable(&table), fRecord(record) {}
    QVariant value(int field) const;
    QVariant value(QStringView field) const;
    bool isNull(QStringView field) const { return !value(field).isValid(); }
    QString asString(QStringView field) const;
    int record() const noexcept { return fRecord; }

private:
    const MemTable* fTable;
    int fRecord;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

struct SortKey
{
    QString field;
    bool descending = false;
};

// An in-memory table: typed columns, records in storage order and a view of them that follows the
// filter and the sort keys; a cursor on the view, an edit buffer and the hooks of the data layer.
// Values are QVariants: null is an invalid QVariant; texts QString, integers qint64, Float double,
// Boolean bool, Date QDate, Time QTime, DateTime QDateTime (held as UTC: a wall-clock value without
// time zone), Blob QByteArray.
class MemTable
{
public:
    enum class State { Browse, Edit, Insert };
    using Filter = std::function<bool(const MemRecordView&)>;
    using Hook = std::function<void(MemTable&)>;
    using Bookmark = std::uint64_t; // 0: none

    // What SavedState keeps: the filter, whether it is on, the sort keys and the current record.
    struct SavedState
    {
        Filter filter;
        bool filtered = false;
        QList<SortKey> sortKeys;
        Bookmark bookmark = 0;
    };

    enum class Change { Reset, RecordChanged, CurrentChanged };
    // viewRow: the changed row for RecordChanged, the new current row for CurrentChanged.
    using Observer = std::function<void(Change change, int viewRow)>;

    // Hooks. A hook that throws (EAbort for a silent stop) cancels the step it precedes.
    Hook onNewRecord;  // after the buffer of a new record is made: defaults
    Hook beforeInsert;
    Hook beforeEdit;
    Hook beforePost;
    Hook afterPost;
    Hook beforeDelete;
    Hook afterDelete;

    MemTable() = default;
    explicit MemTable(QList<FieldDef> fields);
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    // Structure. Setting the fields removes every record.
    void setFields(QList<FieldDef> fields);
    const QList<FieldDef>& fields() const noexcept { return fFields; }
    int fieldCount() const noexcept { return static_cast<int>(fFields.size()); }
    const FieldDef& field(int index) const { return fFields.at(index); }
    // Field names compare without regard to case; -1 when there is none.
    int fieldIndex(QStringView name) const noexcept;
    // Raises "Pole „…“ v tabulce není." when there is none.
    int fieldIndexChecked(QStringView name) const;

    // Records in storage order, whatever the filter.
    int storedCount() const noexcept { return static_cast<int>(fRecords.size()); }
    QVariant storedValue(int record, int field) const;
    // Removes every record (hooks do not run).
    void clear();
    // Appends a record without hooks, checks or cursor move (the readers fill the table so).
    void appendRaw(QList<QVariant> values);
    // Replaces the records (and with takeFields the fields) by those of source, which is left
    // empty; the cursor goes to the first record. The readers load into a scratch table and hand
    // it over only when the whole input was read, so a damaged input leaves this table unchanged.
    void takeRecords(MemTable& source, bool takeFields);

    // View: the records that pass the filter, ordered by the sort keys (storage order for ties).
    int recordCount() const noexcept { return static_cast<int>(fView.size()); }
    bool isEmpty() const noexcept { return fView.empty(); }
    int recordAt(int viewRow) const { return fView.at(viewRow); }
    QVariant viewValue(int viewRow, int field) const { return storedValue(recordAt(viewRow), field); }
    int viewRowOf(int record) const noexcept;
    // Storage indexes in the table's sort order, of the records the filter passes or of all.
    std::vector<int> orderedRecords(bool applyFilter) const;

    void setFilter(Filter filter);
    const Filter& filter() const noexcept { return fFilter; }
    void setFiltered(bool on);
    bool isFiltered() const noexcept { return fFiltered; }
    void setSortKeys(QList<SortKey> keys);
    const QList<SortKey>& sortKeys() const noexcept { return fSortKeys; }

    // Cursor on the view. Moving posts nothing: it raises while an edit is open.
    int recNo() const noexcept { return fCurrent; } // -1 when the view is empty
    void setRecNo(int viewRow);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const noexcept { return fEof; }
    bool bof() const noexcept { return fBof; }
    // Finds the first record in the view whose fields equal the values and makes it current.
    bool locate(QStringView field, const QVariant& value, LocateOptions options = {});
    bool locate(const QStringList& fields, const QVariantList& values, LocateOptions options = {});

    Bookmark bookmark() const noexcept;
    // False when the record is gone or hidden by the filter; the cursor then stays.
    bool gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const noexcept;

    SavedState saveState() const;
    // Restores the filter, the sort keys and the current record (when it still exists).
    void restoreState(const SavedState& state);

    // Values of the current record (of the edit buffer while editing).
    QVariant value(int field) const;
    QVariant value(QStringView field) const;
    bool isNull(QStringView field) const { return !value(field).isValid(); }
    QString asString(QStringView field) const;
    qint64 asInteger(QStringView field) const;
    double asFloat(QStringView field) const;
    bool asBoolean(QStringView field) const;
    // Only in Edit or Insert state; the value is converted to the column's type (EConvertError).
    void setValue(int field, const QVariant& value);
    void setValue(QStringView field, const QVariant& value);

    State state() const noexcept { return fState; }
    void edit();
    void append();
    void insert(); // before the current record in storage order
    // Raises for a required field that is null ("Pole „…“ musí mít hodnotu.").
    void post();
    void cancel();
    // Deletes the current record.
    void remove();

    // Observers are told about changes of the view and the cursor. Table outlives its observers.
    int addObserver(Observer observer);
    void removeObserver(int id);
    // Nested suspension of the observers; the last enable sends one Reset when anything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const noexcept { return fDisabled > 0; }

    // Converts a value to a column type's canonical form; null stays null. Raises EConvertError.
    static QVariant coerce(const FieldDef& field, const QVariant& value);
    // The view's ordering of two values of one column (null first).
    static int compareValues(FieldType type, const QVariant& a, const QVariant& b);

private:
    struct Record
    {
        Bookmark id = 0;
        QList<QVariant> values;
    };

    void rebuildView(Bookmark keep);
    void setCurrent(int viewRow);
    void checkBrowse(); // posts an open edit, as moving the cursor does
    void startBuffer(int insertAt);
    void notify(Change change, int viewRow);
    bool matches(int record, const QList<int>& fields, const QVariantList& values,
                 LocateOptions options) const;

    QList<FieldDef> fFields;
    std::vector<Record> fRecords;
    std::vector<int> fView;
    Filter fFilter;
    bool fFiltered = false;
    QList<SortKey> fSortKeys;
    int fCurrent = -1;
    bool fEof = true;
    bool fBof = true;
    Bookmark fNextId = 1;

    State fState = State::Browse;
    QList<QVariant> fBuffer;
    int fInsertAt = -1; // storage index of the record being inserted

    std::vector<std::pair<int, Observer>> fObservers;
    int fNextObserver = 1;
    int fDisabled = 0;
    bool fPendingReset = false;
};

} // namespace kx
