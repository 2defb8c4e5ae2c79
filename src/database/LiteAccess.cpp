/*
 * Wraps SQLite connections, statements, transactions and the tracking of written rows, turning
 * engine errors into exceptions. A connection opens the file and lends its handle; each statement
 * prepares one piece of SQL on it, binds values, steps and reads cells, and the connection's own
 * Exec and Select calls are built from such statements. Cells travel as raw engine memory first
 * and become Qt values by the kind derived from the column's declared type. Row captures form a
 * chain per thread that the update hook feeds while statements step. Statements, captures and
 * transactions hold a reference to their connection object, which must outlive them.
 */
#include "database/LiteAccess.h"

#include "database/ShownFilter.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString ErrorText(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"Databáze není otevřena"_s;
}

[[noreturn]] void Fail(sqlite3* db, const QString& what = QString())
{
    const QString text = ErrorText(db);
    throw EDatabaseError(what.isEmpty() ? text : what + u": "_s + text, __FILE__, __LINE__);
}

// Innermost capture of this thread and the head of a chain linked through fPrevious; null when
// nothing is being captured.
thread_local TRowCapture* gCapture = nullptr;

// SQLite calls this on the thread that steps the statement, which is why a thread-local chain is
// enough to keep workers apart. The operation code is ignored, so inserts, updates and deletes are
// all noted.
void RowHook(void* self, int, const char* schema, const char* table, sqlite3_int64 rowid)
{
    if (gCapture)
        gCapture->Note(static_cast<const TLiteConnection*>(self), schema, table, rowid);
}

} // namespace

// The order of the tests matters: "BIGINT" and "INT64" also contain "INT" and must be caught
// before it, and "DATE" is compared whole so that "DATETIME" gets past it. A type that no test
// knows, such as "DECIMAL(10,2)", ends as Text.
FieldKind FieldKindOfDeclType(const QString& declType)
{
    const QString t = declType.trimmed().toUpper();
    if (t.startsWith(u"BOOL"))
        return FieldKind::Boolean;
    if (t == u"DATE")
        return FieldKind::Date;
    if (t.startsWith(u"DATETIME") || t.startsWith(u"TIMESTAMP"))
        return FieldKind::DateTime;
    if (t == u"INT64" || t == u"BIGINT")
        return FieldKind::Int64;
    if (t.contains(u"INT"))
        return FieldKind::Integer;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT") || t.contains(u"GUID")
        || t.contains(u"UNIQUEIDENTIFIER"))
        return FieldKind::Text;
    // Expressions such as COUNT(*) have no declared type and land here. CellValue then finds no
    // blob in the cell and returns the number under its own type.
    if (t.isEmpty() || t.contains(u"BLOB"))
        return FieldKind::Blob;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return FieldKind::Float;
    return FieldKind::Text;
}

QString DateTimeToDb(const QDateTime& value)
{
    // Milliseconds are dropped and no time zone is converted.
    return value.toString(u"yyyy-MM-dd hh:mm:ss"_s);
}

QString QuoteName(const QString& name)
{
    // Each part is quoted separately, so "main.Rows" becomes "[main].[Rows]" rather than one name
    // with a dot in it. A name that begins with a dot is not split.
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0)
        return QuoteName(name.left(dot)) + u'.' + QuoteName(name.mid(dot + 1));
    QString n = name;
    n.replace(u"]"_s, u"]]"_s);
    return u'[' + n + u']';
}

// ---------------------------------------------------------------------------------------------

TLiteConnection::~TLiteConnection()
{
    Close();
}

void TLiteConnection::Open(const QString& fileName)
{
    Close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(fileName.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. It holds the message, so the
        // text is read before the close, and the close is still needed to release it.
        const QString text = ErrorText(db);
        sqlite3_close(db);
        throw EDatabaseError(u"Databázi \"%1\" nelze otevřít: %2"_s.arg(fileName, text), __FILE__, __LINE__);
    }
    // The member is set after success alone, so a failed Open leaves the object unconnected.
    fDb = db;
    fFileName = fileName;
    sqlite3_extended_result_codes(fDb, 1);
    // The hook keeps this object's address for as long as the handle is open. Like the function
    // registered next, it belongs to the handle and must be set at every opening.
    sqlite3_update_hook(fDb, &RowHook, this);
    RegisterShownLike(fDb);
}

void TLiteConnection::Close() noexcept
{
    if (!fDb)
        return;
    // Statements still prepared elsewhere would keep the file open; close_v2 waits for them.
    sqlite3_close_v2(fDb);
    // The file name is kept, so Database() still tells the last file after closing.
    fDb = nullptr;
}

int TLiteConnection::ExecSQL(const QString& sql, const QVariantList& params)
{
    TLiteStatement st(*this, sql);
    // Parameters count from 1 in SQLite, so params[0] goes to parameter 1.
    for (int i = 0; i < params.size(); ++i)
        st.Bind(i + 1, params[i]);
    while (st.Step()) {
    }
    // SQLite keeps this number from the latest INSERT, UPDATE or DELETE. After a BEGIN or a SELECT
    // it is still the count of an earlier statement.
    return sqlite3_changes(fDb);
}

void TLiteConnection::ExecText(const QString& sql)
{
    QString rest = sql;
    while (!rest.trimmed().isEmpty()) {
        // Each statement is prepared after the ones before it have run, so it may use a table they
        // created. A closing comment gives an empty statement, which is skipped. When one fails,
        // the earlier ones stay done unless the caller has a transaction open.
        TLiteStatement st(*this, rest);
        if (!st.IsEmpty())
            while (st.Step()) {
            }
        rest = st.Tail();
    }
}

QVariant TLiteConnection::SelectValue(const QString& sql, const QVariantList& params)
{
    TLiteStatement st(*this, sql);
    for (int i = 0; i < params.size(); ++i)
        st.Bind(i + 1, params[i]);
    // A missing row and a null in the first column give the same null result.
    return st.Step() ? st.Column(0) : QVariant();
}

QString TLiteConnection::LastError() const
{
    return ErrorText(fDb);
}

// ---------------------------------------------------------------------------------------------

TLiteStatement::TLiteStatement(TLiteConnection& connection, const QString& sql) : fConnection(connection)
{
    if (!connection.Connected())
        throw EDatabaseError(u"Databáze není otevřena"_s, __FILE__, __LINE__);
    // The tail pointer set by the prepare call points into this buffer, so it has to live until
    // fTail is copied.
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.Handle(), utf8.constData(), int(utf8.size()), &fStmt, &tail) != SQLITE_OK) {
        // A throwing constructor runs no destructor; nothing leaks, as SQLite leaves no statement
        // behind on failure.
        fStmt = nullptr;
        Fail(connection.Handle());
    }
    // The length is what remains up to the end of the buffer: for the 13 bytes of "BEGIN; COMMIT"
    // the tail starts at offset 6 and 7 bytes are kept.
    if (tail)
        fTail = QString::fromUtf8(tail, utf8.constData() + utf8.size() - tail);
}

TLiteStatement::~TLiteStatement()
{
    sqlite3_finalize(fStmt);
}

void TLiteStatement::Bind(int index, const QVariant& value)
{
    if (!fStmt)
        return;
    int rc = SQLITE_OK;
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(fStmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite3_bind_int(fStmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(fStmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(fStmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The local byte array is gone at the
            // end of the case, long before the statement steps; the same holds for the texts
            // below.
            rc = sqlite3_bind_blob64(fStmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate: {
            const QByteArray t = value.toDate().toString(u"yyyy-MM-dd"_s).toUtf8();
            rc = sqlite3_bind_text64(fStmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = DateTimeToDb(value.toDateTime()).toUtf8();
            rc = sqlite3_bind_text64(fStmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text64(fStmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
    }
    // An index outside the statement's parameters ends up here as well.
    if (rc != SQLITE_OK)
        Fail(fConnection.Handle());
}

bool TLiteStatement::Bind(const QString& name, const QVariant& value)
{
    if (!fStmt)
        return false;
    // The first prefix that matches wins, so with both ":id" and "@id" in one statement just ":id"
    // is bound. A name used several times has one index and needs one call.
    for (const char* prefix : {":", "@", "$"}) {
        const int i = sqlite3_bind_parameter_index(fStmt, (QByteArray(prefix) + name.toUtf8()).constData());
        if (i > 0) {
            Bind(i, value);
            return true;
        }
    }
    return false;
}

int TLiteStatement::ParamCount() const
{
    return fStmt ? sqlite3_bind_parameter_count(fStmt) : 0;
}

QString TLiteStatement::ParamName(int index) const
{
    const char* n = fStmt ? sqlite3_bind_parameter_name(fStmt, index) : nullptr;
    // The first character is the prefix, whichever of the three it is. A plain "?" has no name and
    // gives an empty text.
    return n ? QString::fromUtf8(n + 1) : QString();
}

bool TLiteStatement::Step()
{
    if (!fStmt)
        return false;
    const int rc = sqlite3_step(fStmt);
    if (rc == SQLITE_ROW)
        return true;
    // Callers must stop at the first false: stepping a finished statement again makes SQLite run
    // it from the start.
    if (rc == SQLITE_DONE)
        return false;
    Fail(fConnection.Handle());
}

void TLiteStatement::Reset()
{
    if (fStmt) {
        sqlite3_reset(fStmt);
        // A plain reset would keep the old values. With them cleared, a parameter not bound again
        // is null in the next run.
        sqlite3_clear_bindings(fStmt);
    }
}

int TLiteStatement::ColumnCount() const
{
    return fStmt ? sqlite3_column_count(fStmt) : 0;
}

QString TLiteStatement::ColumnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(fStmt, i));
}

QString TLiteStatement::ColumnDeclType(int i) const
{
    const char* t = sqlite3_column_decltype(fStmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

QVariant TLiteStatement::Column(int i) const
{
    // The kind comes from the declaration, not from what this row holds; CellValue settles any
    // difference between the two.
    return Column(i, FieldKindOfDeclType(ColumnDeclType(i)));
}

TRawCell TLiteStatement::Raw(int i) const
{
    TRawCell cell;
    // The type is asked before the value is fetched, because SQLite leaves it undefined after a
    // conversion.
    switch (sqlite3_column_type(fStmt, i)) {
    case SQLITE_INTEGER:
        cell.type = TRawCell::Integer;
        cell.integer = sqlite3_column_int64(fStmt, i);
        break;
    case SQLITE_FLOAT:
        cell.type = TRawCell::Float;
        cell.real = sqlite3_column_double(fStmt, i);
        break;
    case SQLITE_TEXT:
        cell.type = TRawCell::Text;
        // The text is fetched before its size: this call may convert the encoding, and the byte
        // count must be that of the UTF-8 form.
        cell.bytes = reinterpret_cast<const char*>(sqlite3_column_text(fStmt, i));
        cell.size = sqlite3_column_bytes(fStmt, i);
        break;
    case SQLITE_BLOB:
        cell.type = TRawCell::Blob;
        // SQLite returns a null pointer for a blob of length zero, so the type, not the pointer,
        // tells it from a null.
        cell.bytes = static_cast<const char*>(sqlite3_column_blob(fStmt, i));
        cell.size = sqlite3_column_bytes(fStmt, i);
        break;
    default:
        break;
    }
    return cell;
}

QVariant TLiteStatement::Column(int i, FieldKind kind) const
{
    return CellValue(Raw(i), kind);
}

QVariant CellValue(const TRawCell& cell, FieldKind kind)
{
    if (cell.type == TRawCell::Null)
        return QVariant();
    // Copies the bytes, so the value stays valid after the next step.
    auto text = [&] { return QString::fromUtf8(cell.bytes, cell.size); };
    // The first switch returns when the stored type suits the kind. Otherwise it breaks to the
    // second, which keeps the stored type: 2.5 in an INTEGER column comes back as the double 2.5,
    // and "abc" as text.
    switch (kind) {
    case FieldKind::Boolean:
        if (cell.type == TRawCell::Text) {
            const QString t = text().trimmed();
            // "TRUE" and "1" are true; "0" and any other word, which converts to 0, are false.
            return t.compare(u"true"_s, Qt::CaseInsensitive) == 0 || (t.toLongLong() != 0);
        }
        if (cell.type == TRawCell::Float)
            return cell.real != 0;
        if (cell.type == TRawCell::Integer)
            return cell.integer != 0;
        break;
    case FieldKind::Integer:
    case FieldKind::Int64:
        // Both integer kinds yield a 64-bit value, so callers see one type whatever the declared
        // width.
        if (cell.type == TRawCell::Integer)
            return qlonglong(cell.integer);
        break;
    case FieldKind::Float:
        if (cell.type == TRawCell::Integer)
            return double(cell.integer);
        if (cell.type == TRawCell::Float)
            return cell.real;
        break;
    case FieldKind::Date:
        if (cell.type == TRawCell::Text) {
            const QString t = text();
            // The first ten characters suffice, so "2024-03-05 14:30:00" in a DATE column gives
            // the day. Text that is no date is returned unchanged instead of being lost.
            const QDate d = QDate::fromString(t.left(10), u"yyyy-MM-dd"_s);
            if (d.isValid())
                return d;
            return t;
        }
        break;
    case FieldKind::DateTime:
        if (cell.type == TRawCell::Text) {
            const QString t = text();
            const QDate day = QDate::fromString(t.left(10), u"yyyy-MM-dd"_s);
            // Character 10 is skipped unread, so a space or a "T" may separate the parts.
            // "2024-03-05 14:30" fails the form with seconds and is read by the shorter one; a
            // bare date gets midnight.
            QTime time = QTime::fromString(t.mid(11, 8), u"hh:mm:ss"_s);
            if (!time.isValid())
                time = QTime::fromString(t.mid(11, 5), u"hh:mm"_s);
            // A naive wall-clock value: kept in UTC so that no daylight-saving rule shifts it.
            if (day.isValid())
                return QDateTime(day, time.isValid() ? time : QTime(0, 0), Qt::UTC);
            return t;
        }
        break;
    case FieldKind::Blob:
        if (cell.type == TRawCell::Blob)
            return QByteArray(cell.bytes, cell.size);
        break;
    case FieldKind::Text:
        break;
    }
    switch (cell.type) {
    case TRawCell::Integer:
        return qlonglong(cell.integer);
    case TRawCell::Float:
        return cell.real;
    case TRawCell::Blob:
        // A blob in a text column is read as UTF-8.
        if (kind != FieldKind::Text)
            return QByteArray(cell.bytes, cell.size);
        return text();
    default:
        return text();
    }
}

// ---------------------------------------------------------------------------------------------

TRowCapture::TRowCapture(const TLiteConnection& connection, const QString& table)
    : fConnection(connection), fPrevious(gCapture)
{
    // "main.[Rows]" gives the schema "main" and the table "Rows". Brackets are taken off the table
    // part alone, so the schema must be given bare.
    QString name = table;
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0) {
        fSchema = name.left(dot).toUtf8();
        name = name.mid(dot + 1);
    }
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    fTable = name.toUtf8();
    gCapture = this;
}

TRowCapture::~TRowCapture()
{
    // Captures must end in the reverse order of their creation and on the same thread, or the
    // chain would point to a dead object.
    gCapture = fPrevious;
}

void TRowCapture::Note(const TLiteConnection* connection, const char* schema, const char* table, qint64 rowid)
{
    // Names are compared without regard to ASCII case, and an empty schema accepts the table in
    // any attached database. Later writes replace earlier ones: if a row is inserted as 120 and a
    // trigger renumbers it to -7, the update reports -7 and that is kept.
    if (connection == &fConnection && sqlite3_stricmp(table, fTable.constData()) == 0
        && (fSchema.isEmpty() || sqlite3_stricmp(schema, fSchema.constData()) == 0))
        fLast = rowid;
    // Passed on whether it matched or not, so an outer capture also sees what is written while an
    // inner one is active.
    if (fPrevious)
        fPrevious->Note(connection, schema, table, rowid);
}

// ---------------------------------------------------------------------------------------------

TLiteTransaction::TLiteTransaction(TLiteConnection& connection) : fConnection(connection)
{
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the work. Transactions do not nest: a second BEGIN raises, and since no destructor
    // runs then, the outer transaction stays open.
    fConnection.ExecSQL(u"BEGIN IMMEDIATE"_s);
}

TLiteTransaction::~TLiteTransaction()
{
    // SQLite ends a transaction by itself after some errors, and autocommit is then on again, so
    // there is nothing to roll back. The plain call is used because ExecSQL could throw, which a
    // destructor must not do.
    if (fOpen && fConnection.Connected() && !sqlite3_get_autocommit(fConnection.Handle()))
        sqlite3_exec(fConnection.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void TLiteTransaction::Commit()
{
    fConnection.ExecSQL(u"COMMIT"_s);
    // Reached only when COMMIT succeeded; if it raises, fOpen stays true and the destructor rolls
    // back.
    fOpen = false;
}

} // namespace kx
