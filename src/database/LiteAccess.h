#pragma once

#include "core/app/Exceptions.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kx {

// An error of the database engine; the message is the engine's text.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};

// What a column holds, from its declared type: BOOLEAN, DATE, DATETIME, INT64 and BLOB by name,
// the rest by SQLite's affinity rules (INT… integer, CHAR/TEXT text, REAL/FLOA/DOUB float).
enum class FieldKind { Integer, Int64, Float, Boolean, Date, DateTime, Text, Blob };
FieldKind FieldKindOfDeclType(const QString& declType);

// Dates are stored as ISO text ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss"), the form of the engine's
// own DATETIME('NOW'). A date-time is read without a time zone (as written) and written as its
// wall-clock text.
QString DateTimeToDb(const QDateTime& value);

// One value as the engine holds it: a text or blob points into the engine's (or a row's) memory.
struct TRawCell
{
    enum Type : unsigned char { Null, Integer, Float, Text, Blob };
    Type type = Null;
    qint64 integer = 0;
    double real = 0;
    const char* bytes = nullptr;
    int size = 0;
};
// The value of a cell for a field of that kind (a value the kind cannot hold keeps its own type).
QVariant CellValue(const TRawCell& cell, FieldKind kind);

// One connection to a database file, opened in the engine's serialized threading mode so that a
// worker thread may run statements on it too.
class TLiteConnection
{
public:
    TLiteConnection() = default;
    ~TLiteConnection();
    TLiteConnection(const TLiteConnection&) = delete;
    TLiteConnection& operator=(const TLiteConnection&) = delete;

    // Opens (creating when missing) the file; raises EDatabaseError.
    void Open(const QString& fileName);
    void Close() noexcept;
    bool Connected() const noexcept { return fDb != nullptr; }
    const QString& Database() const noexcept { return fFileName; }
    sqlite3* Handle() const noexcept { return fDb; }

    // Runs one statement with positional parameters (?); returns the rows changed.
    int ExecSQL(const QString& sql, const QVariantList& params = {});
    // Runs every statement of the text in order, without parameters; stops at the first error.
    void ExecText(const QString& sql);
    // The first column of the first row (null when there is none).
    QVariant SelectValue(const QString& sql, const QVariantList& params = {});
    QString LastError() const;

private:
    QString fFileName;
    sqlite3* fDb = nullptr;
};

// A prepared statement; binds parameters and steps through its rows.
class TLiteStatement
{
public:
    // Prepares the first statement of the text; raises EDatabaseError. The rest of the text is
    // left in Tail().
    TLiteStatement(TLiteConnection& connection, const QString& sql);
    ~TLiteStatement();
    TLiteStatement(const TLiteStatement&) = delete;
    TLiteStatement& operator=(const TLiteStatement&) = delete;

    bool IsEmpty() const noexcept { return fStmt == nullptr; }
    const QString& Tail() const noexcept { return fTail; }

    void Bind(int index, const QVariant& value);  // 1-based
    // Binds by name (":name", without the colon here); false when the statement has no such one.
    bool Bind(const QString& name, const QVariant& value);
    int ParamCount() const;
    QString ParamName(int index) const;  // without the leading ":"

    // True while a row is there; raises EDatabaseError.
    bool Step();
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int i) const;
    QString ColumnDeclType(int i) const;
    QVariant Column(int i, FieldKind kind) const;
    TRawCell Raw(int i) const;  // valid until the next step
    QVariant Column(int i) const;  // by the column's declared type

private:
    TLiteConnection& fConnection;
    sqlite3_stmt* fStmt = nullptr;
    QString fTail;
};

// Notes the last row that the statements of this thread write into one table of the connection
// (the engine's triggers may renumber a new row). Per thread, so that a worker's statements on the
// same connection are not mixed in.
class TRowCapture
{
public:
    // table: "Name" or "Schema.Name".
    TRowCapture(const TLiteConnection& connection, const QString& table);
    ~TRowCapture();
    TRowCapture(const TRowCapture&) = delete;
    TRowCapture& operator=(const TRowCapture&) = delete;

    const std::optional<qint64>& Last() const noexcept { return fLast; }
    void Note(const TLiteConnection* connection, const char* schema, const char* table, qint64 rowid);

private:
    const TLiteConnection& fConnection;
    QByteArray fSchema, fTable;
    std::optional<qint64> fLast;
    TRowCapture* fPrevious;
};

// A transaction that rolls back unless committed.
class TLiteTransaction
{
public:
    explicit TLiteTransaction(TLiteConnection& connection);
    ~TLiteTransaction();
    TLiteTransaction(const TLiteTransaction&) = delete;
    TLiteTransaction& operator=(const TLiteTransaction&) = delete;
    void Commit();

private:
    TLiteConnection& fConnection;
    bool fOpen = true;
};

// Identifier in square brackets (a "]" doubled), for names the program itself supplies.
QString QuoteName(const QString& name);

} // namespace kx
