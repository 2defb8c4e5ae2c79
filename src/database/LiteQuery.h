#pragma once

#include "database/LiteAccess.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kx {

class TLiteQuery;

// One row as a row set keeps it: the cells in the engine's forms, one after another behind their
// offsets, in one block; values are made from them when they are read.
class TLiteRow
{
public:
    TLiteRow() = default;
    explicit TLiteRow(const QVariantList& values);
    int Count() const;
    TRawCell Cell(int i) const;
    QByteArray raw;
};

// One row of a row set as its handlers and filters see it.
class TLiteRecord
{
public:
    TLiteRecord(const TLiteQuery& query, const QVariantList& values) : fQuery(query), fValues(&values) {}
    TLiteRecord(const TLiteQuery& query, const TLiteRow& row) : fQuery(query), fRow(&row) {}
    // Field values by name (without regard to case); a missing field raises EDatabaseError.
    QVariant Value(const QString& field) const;
    QVariant Value(int index) const;
    QString AsString(const QString& field) const { return Value(field).toString(); }
    const TLiteQuery& Query() const noexcept { return fQuery; }

private:
    const TLiteQuery& fQuery;
    const QVariantList* fValues = nullptr;
    const TLiteRow* fRow = nullptr;
};

// Filters are predicates over the row, never SQL text built from values.
using TRowFilter = std::function<bool(const TLiteRecord&)>;

// A bookmark: the key values of a row (its position when the set has no key).
using TBookmark = QByteArray;

enum class TDataSetState { Inactive, Browse, Edit, Insert };

// A query whose rows are read into memory, with a current row, edits posted through generated
// statements with bound parameters (insert, update, delete, refresh of one row by its key),
// predicate filters, bookmarks and calculated fields.
class TLiteQuery
{
public:
    explicit TLiteQuery(TLiteConnection* connection = nullptr, QString sql = QString());
    virtual ~TLiteQuery();
    TLiteQuery(const TLiteQuery&) = delete;
    TLiteQuery& operator=(const TLiteQuery&) = delete;

    TLiteConnection* Connection() const noexcept { return fConnection; }
    void SetConnection(TLiteConnection* connection) { fConnection = connection; }

    // The select text and its parameters (":name" by name, "?" by position).
    QString SQL;
    void SetParam(const QString& name, const QVariant& value);
    QVariantList PositionalParams;

    // Where edits go: the table (with its schema, e.g. "UserDB.Config") and the key fields.
    // Empty texts are generated at each post from the table's own columns.
    QString UpdatingTable;
    QStringList KeyFields;
    QString SQLInsert, SQLUpdate, SQLDelete, SQLRefresh;
    // Only these fields are written back (empty: every field of the table).
    QStringList UpdatableFields;

    // Calculated fields: added before opening, filled by OnCalcFields for each row.
    void AddCalcField(const QString& name, FieldKind kind);
    std::function<void(TLiteQuery&)> OnCalcFields;

    std::function<void(TLiteQuery&)> OnNewRecord, BeforePost, AfterPost, BeforeDelete, AfterDelete,
        BeforeRefresh, AfterRefresh, AfterScroll;

    void Open();
    void Close();
    bool Active() const noexcept { return fState != TDataSetState::Inactive; }
    TDataSetState State() const noexcept { return fState; }
    // Reads the rows again and returns to the row of the same key.
    void Refresh();

    // Navigation over the visible rows.
    int RecordCount() const noexcept { return int(fVisible.size()); }
    int RecNo() const noexcept { return fCurrent; }  // 0-based, -1 when empty
    bool IsEmpty() const noexcept { return fVisible.empty(); }
    bool Eof() const noexcept { return fEof; }
    bool Bof() const noexcept { return fBof; }
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveTo(int recNo);
    // Moves to the first visible row whose fields equal the values; false (and no move) when none.
    bool Locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive);

    // Fields.
    int FieldCount() const noexcept { return int(fFields.size()); }
    QString FieldName(int i) const { return fFields.at(i).name; }
    FieldKind FieldKindOf(int i) const { return fFields.at(i).kind; }
    bool IsCalcField(int i) const { return fFields.at(i).calculated; }
    int FieldIndex(const QString& name) const;  // -1 when none
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    // The current row's value (the edit buffer while editing); null when there is no row.
    QVariant Value(const QString& field) const;
    QVariant Value(int index) const;
    QString AsString(const QString& field) const { return Value(field).toString(); }
    bool IsNull(const QString& field) const { return Value(field).isNull(); }
    // Sets a field of the edit buffer (edit or insert state); calculated fields in OnCalcFields.
    void SetValue(const QString& field, const QVariant& value);
    TLiteRecord Record() const;

    // Editing.
    void Insert();
    void Append() { Insert(); }
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();

    // Filtering: the predicate applies while Filtered is on.
    void SetFilter(TRowFilter filter);
    const TRowFilter& Filter() const noexcept { return fFilter; }
    void SetFiltered(bool on);
    bool Filtered() const noexcept { return fFiltered; }

    // A condition the engine applies while reading: a WHERE text over the select's own column names
    // (never built from values) with "?" for the values, bound in order. A change reads the rows
    // again; an empty text reads them all.
    void SetSqlFilter(const QString& where, const QVariantList& params);
    const QString& SqlFilter() const noexcept { return fSqlWhere; }
    // The select text as it runs, with the condition.
    QString SelectText() const;

    TBookmark GetBookmark() const;
    bool GotoBookmark(const TBookmark& bookmark);

    // While disabled, moves do not run AfterScroll (nested).
    void DisableControls() { ++fDisabled; }
    void EnableControls() { if (fDisabled > 0) --fDisabled; }
    bool ControlsDisabled() const noexcept { return fDisabled > 0; }

private:
    struct Field
    {
        QString name;
        FieldKind kind = FieldKind::Text;
        bool calculated = false;
    };
    using Row = TLiteRow;

    void CheckActive() const;
    void Bind(TLiteStatement& st) const;
    void Calc(QVariantList& values);
    QVariantList Values(const Row& row) const;
    QVariant CellOf(const Row& row, int i) const;
    void Rebuild(int keepRow);
    void Scrolled();
    void SetCurrent(int recNo);
    QStringList TableColumns();
    QVariantList KeyValues(const QVariantList& values) const;
    void RefreshRow(QVariantList& values, const QVariantList& key);
    QVariantList FindTableKey(qint64 rowid);
    int RowOfKey(const QVariantList& key) const;

    TLiteConnection* fConnection;
    QList<QPair<QString, QVariant>> fParams;
    std::vector<Field> fFields;
    std::vector<Field> fCalcFields;
    std::vector<Row> fRows;
    std::vector<int> fVisible;  // indexes into fRows
    int fCurrent = -1;
    bool fEof = true;
    bool fBof = true;
    TDataSetState fState = TDataSetState::Inactive;
    QVariantList fBuffer;           // edit buffer
    QVariantList* fCalcTarget = nullptr;
    TRowFilter fFilter;
    bool fFiltered = false;
    QString fSqlWhere;
    QVariantList fSqlParams;
    int fDisabled = 0;
    QStringList fTableColumns;
    QString fTableColumnsOf;
};

} // namespace kx
