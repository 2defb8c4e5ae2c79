/*
 * Synchronises the local SQLite database with a PostgreSQL server. RunUpdateDB gathers settings
 * and password, prepares the single TServer and starts a worker thread, which opens a local
 * connection of its own, merges the tables known to both sides and records how far it came.
 * TPgConnection wraps libpq for it and turns failures into exceptions. Progress and the end of a
 * run come back to the TServer object's thread as queued calls. The in-update and abort flags are
 * shared between the threads, and locks guard the error list and the server connection. Before a
 * start, the former run must be waited for and the flags reset.
 */
#include "database/Server.h"

#include "core/app/AppInfo.h"
#include "core/settings/IniMain.h"
#include "database/DBIniFiles.h"
#include "database/DatabaseHost.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "platform/SecretStore.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <vector>

#include <poll.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace kx {

namespace {

// How long a stop waits for the run to reach its next table before the server's connection is
// cut (milliseconds).
constexpr int cStopGrace = 5000;

// PostgreSQL type numbers of the columns the synchronised tables use.
enum : Oid { oidBool = 16, oidBytea = 17, oidInt8 = 20, oidInt2 = 21, oidInt4 = 23, oidFloat4 = 700,
             oidFloat8 = 701, oidNumeric = 1700, oidDate = 1082, oidTimestamp = 1114, oidTimestampTz = 1184 };

// "?" marks outside quotes become "$1", "$2", …
QByteArray Numbered(const QString& sql)
{
    // "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled quote inside a text closes and
    // at once reopens it, so it needs no case of its own.
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

// Results are asked for in text form, so the column's type number decides how the text is read
// back. Types without a case here stay text.
QVariant FromText(const char* text, int length, Oid type)
{
    const QByteArray raw(text, length);
    switch (type) {
    case oidBool:
        // PostgreSQL writes a boolean as "t" or "f".
        return raw == "t";
    case oidInt2:
    case oidInt4:
    case oidInt8:
        return raw.toLongLong();
    case oidFloat4:
    case oidFloat8:
    case oidNumeric:
        // A numeric passes through a double, so digits beyond its precision are not kept.
        return raw.toDouble();
    case oidBytea: {
        size_t size = 0;
        // libpq allocates the decoded bytes; they are copied into the QByteArray and then given
        // back with PQfreemem.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray b(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return b;
    }
    case oidDate:
        return QDate::fromString(QString::fromLatin1(raw.left(10)), u"yyyy-MM-dd"_s);
    case oidTimestamp:
    case oidTimestampTz:
        return MergeTime(QString::fromLatin1(raw));
    default:
        // UTF-8 holds because Open asks for it as the client encoding.
        return QString::fromUtf8(raw);
    }
}

// Why a connection failed, in the user's words; libpq's own text (it names the host and the
// reason, never the password) where none of the usual reasons fits.
QString ConnectFailure(const tServerSettings& settings, const QString& detail)
{
    // The tests look for English phrases and the first hit wins, so their order counts: a missing
    // role also says "does not exist" but has already been taken as a refused login before the
    // database is considered. A message in another language can fall through and is then shown as
    // it came.
    const auto has = [&detail](const char* text) {
        return detail.contains(QLatin1StringView(text), Qt::CaseInsensitive);
    };
    if (has("password authentication failed") || has("no password supplied") || has("role \"") || has("no pg_hba"))
        return u"přihlášení \"%1\" bylo odmítnuto (chybné jméno nebo heslo, nebo takový autor na serveru není)."_s.arg(
            settings.user);
    if (has("database \"") && has("does not exist"))
        return u"databáze \"%1\" na serveru není."_s.arg(settings.database);
    if (has("certificate") || has("SSL") || has("server does not support"))
        return u"identitu serveru nelze ověřit zabezpečeným spojením (%1)."_s.arg(detail);
    if (has("Connection refused") || has("could not connect") || has("timeout") || has("No such file")
        || has("could not translate host name") || has("Name or service not known"))
        return u"server na adrese %1, port %2 neodpovídá."_s.arg(settings.host).arg(settings.port);
    return detail;
}

} // namespace

// ---- settings ----

tServerSettings tServerSettings::Read(const T_IniMain& ini, int author)
{
    const QString section = u"Database.pg"_s;
    // The struct's own defaults are passed as fallbacks for port, database, SSL mode and time-out,
    // so a missing key leaves them in force.
    tServerSettings s;
    s.host = ini.ReadString(section, u"host"_s, QString()).trimmed();
    s.port = ini.ReadInteger(section, u"port"_s, s.port);
    s.database = ini.ReadString(section, u"dbname"_s, s.database);
    // Without a login of its own the author's number makes one: author 12 logs in as "autor_12".
    s.user = ini.ReadString(section, u"user"_s, QString()).trimmed();
    if (s.user.isEmpty())
        s.user = u"autor_%1"_s.arg(author);
    s.sslMode = ini.ReadString(section, u"sslmode"_s, s.sslMode);
    s.sslRootCert = ini.ReadString(section, u"sslrootcert"_s, QString());
    s.connectTimeout = ini.ReadInteger(section, u"ConnectTimeout"_s, s.connectTimeout);
    return s;
}

// ---- connection ----

struct TPgConnection::tResult
{
    // Owns the libpq result, so it is freed also when Run throws after a failed statement.
    PGresult* r = nullptr;
    ~tResult() { PQclear(r); }
};

TPgConnection::~TPgConnection()
{
    Close();
}

// Returns false with a text in error when the server cannot be reached, refuses the login, has
// another schema version or the stop flag is raised; the object is then closed again.
bool TPgConnection::Open(const tServerSettings& settings, const QString& password, QString* error,
                         const std::atomic<bool>* abort)
{
    // An object that is already open can be opened again; the old connection ends here.
    Close();
    // libpq would take an empty host for the local default server, so it is turned down
    // beforehand.
    if (settings.host.isEmpty()) {
        if (error)
            *error = u"Server synchronizace není nastaven."_s;
        return false;
    }
    // The key and value lists hold bare pointers into these arrays, which therefore have to live
    // until PQconnectStartParams has been called.
    const QByteArray host = settings.host.toUtf8(), port = QByteArray::number(settings.port),
                     db = settings.database.toUtf8(), user = settings.user.toUtf8(), pass = password.toUtf8(),
                     ssl = settings.sslMode.toUtf8(), root = settings.sslRootCert.toUtf8(),
                     timeout = QByteArray::number(settings.connectTimeout);
    std::vector<const char*> keys{"host", "port", "dbname", "user", "sslmode", "connect_timeout", "application_name",
                                  "client_encoding"};
    std::vector<const char*> values{host.constData(), port.constData(), db.constData(), user.constData(),
                                    ssl.constData(), timeout.constData(), "kalorix", "UTF8"};
    // Left out when empty, so that libpq may still turn to its own sources, such as a password
    // file.
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(pass.constData());
    }
    if (!root.isEmpty()) {
        keys.push_back("sslrootcert");
        values.push_back(root.constData());
    }
    // libpq reads both lists up to the null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 0 makes libpq take the database value as a plain name even if it looks like a
    // connection string.
    pg_conn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    {
        // Interrupt and Close read this pointer under the same lock. It is held for the assignment
        // only, so a stop from another thread is not kept waiting while the connection is being
        // made.
        std::lock_guard lock(fConnLock);
        fConn = conn;
    }
    // Connecting step by step, so that a stop asked for meanwhile need not wait for a server that
    // does not answer until the time-out.
    QString failure;
    if (PQstatus(fConn) != CONNECTION_BAD) {
        const QDeadlineTimer deadline = settings.connectTimeout > 0 ? QDeadlineTimer(settings.connectTimeout * 1000)
                                                                    : QDeadlineTimer(QDeadlineTimer::Forever);
        // libpq's rule for a fresh attempt is to wait first until the socket can be written.
        PostgresPollingStatusType step = PGRES_POLLING_WRITING;
        while (step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
            if (abort && *abort) {
                failure = u"připojování bylo přerušeno."_s;
                break;
            }
            if (deadline.hasExpired()) {
                // "timeout expired" is worded to hit the "timeout" test in ConnectFailure, so the
                // user reads that the server does not answer.
                failure = ConnectFailure(settings, u"timeout expired"_s);
                break;
            }
            // The socket is asked for in each round because libpq may change it when it moves on
            // to another address of the host. The wait lasts at most 100 ms, so the stop flag and
            // the deadline are looked at about ten times a second. An error from poll also goes on
            // to PQconnectPoll, which finds the cause.
            pollfd wait{PQsocket(fConn), short(step == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            if (wait.fd < 0 || ::poll(&wait, 1, 100) != 0)
                step = PQconnectPoll(fConn);
        }
    }
    // A reason noted in the loop takes precedence; libpq's message is used only when the loop
    // ended by itself or was not entered.
    if (failure.isEmpty() && PQstatus(fConn) != CONNECTION_OK)
        failure = ConnectFailure(settings, QString::fromUtf8(PQerrorMessage(fConn)).trimmed());
    if (!failure.isEmpty()) {
        if (error)
            *error = u"Nelze se připojit k serveru %1: %2"_s.arg(settings.host, failure);
        Close();
        return false;
    }
    // The server writes timestamps with a zone in the session's zone. UTC matches the local side,
    // where SQLite's DATETIME('NOW') is UTC too.
    Plain("SET TIME ZONE 'UTC'");
    // A schema the program does not know is refused before anything is read or written.
    PGresult* version = PQexec(fConn, "SELECT version FROM kx_schema");
    const bool known = PQresultStatus(version) == PGRES_TUPLES_OK && PQntuples(version) == 1;
    // A failed query, or one that does not give exactly one row, counts as version 0 and so as too
    // old; the message then speaks of version 1.
    const int v = known ? QByteArray(PQgetvalue(version, 0, 0)).toInt() : 0;
    PQclear(version);
    // Only the exact version passes: a newer schema is refused as well as an older one, with a
    // different advice.
    if (v != cServerSchemaVersion) {
        if (error)
            *error =
                v > cServerSchemaVersion
                    ? u"Databáze na serveru %1 má novější schéma (verze %2), než program zná (verze %3). Aktualizujte "
                      u"program."_s.arg(settings.host)
                          .arg(v)
                          .arg(cServerSchemaVersion)
                    : u"Databáze na serveru %1 má staré schéma (verze %2), program potřebuje verzi %3. Správce serveru "
                      u"ji převede skriptem scripts/community-server.sh."_s.arg(settings.host)
                          .arg(known ? v : 1)
                          .arg(cServerSchemaVersion);
        Close();
        return false;
    }
    return true;
}

// PQfinish is also due for a connection that never came up. The lock keeps Interrupt from using
// the connection while it is being freed.
void TPgConnection::Close() noexcept
{
    std::lock_guard lock(fConnLock);
    if (fConn)
        PQfinish(fConn);
    fConn = nullptr;
    fInTransaction = false;
}

// Meant for another thread while a statement is waiting. The socket is shut down but not closed,
// as libpq still owns it: the waiting call returns, and Run reports a broken connection. Run does
// not hold this lock, so a hanging statement cannot block the stop.
void TPgConnection::Interrupt() noexcept
{
    std::lock_guard lock(fConnLock);
    if (const int socket = fConn ? PQsocket(fConn) : -1; socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

// Tells the state libpq last noticed; nothing is sent, so a server that has just gone may still
// count as connected.
bool TPgConnection::Connected() const
{
    return fConn && PQstatus(fConn) == CONNECTION_OK;
}

void TPgConnection::Plain(const char* sql)
{
    Run(QString::fromUtf8(sql), {});
}

// Sends one statement with its values apart from the SQL text and returns the result, or raises
// with the server's message. Select, Exec and Plain all go through here, so value conversion,
// savepoints and error texts are settled in one place.
TPgConnection::tResult TPgConnection::Run(const QString& sql, const QVariantList& params)
{
    if (!fConn)
        throw EDatabaseError(u"Server není připojen."_s, __FILE__, __LINE__);
    // Sized once at the start: values points into these texts, so they must not move while the
    // list is filled.
    std::vector<QByteArray> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        // The pointer stays null, which libpq sends as SQL NULL.
        if (v.isNull() || !v.isValid())
            continue;
        switch (v.typeId()) {
        case QMetaType::QByteArray:
            texts[i] = v.toByteArray();
            // Bytes go in binary form, for which libpq needs the length; the other values are sent
            // as text.
            formats[i] = 1;
            break;
        case QMetaType::Bool:
            texts[i] = v.toBool() ? "true" : "false";
            break;
        case QMetaType::QDateTime:
            texts[i] = MergeTime(v).toString(u"yyyy-MM-dd hh:mm:ss"_s).toLatin1();
            break;
        case QMetaType::QDate:
            texts[i] = v.toDate().toString(u"yyyy-MM-dd"_s).toLatin1();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // 17 significant digits bring a double back unchanged.
            texts[i] = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        default:
            texts[i] = v.toString().toUtf8();
        }
        values[i] = texts[i].constData();
        lengths[i] = int(texts[i].size());
    }
    // After a failed statement PostgreSQL refuses everything else in the transaction. Going back
    // to a savepoint undoes just this statement, so the caller can go on with the next row and
    // still commit the earlier ones.
    const bool guarded = fInTransaction;
    if (guarded)
        PQclear(PQexec(fConn, "SAVEPOINT kx_row"));
    tResult result;
    result.r = PQexecParams(fConn, Numbered(sql).constData(), int(params.size()), nullptr, values.data(),
                            lengths.data(), formats.data(), 0);
    const ExecStatusType status = PQresultStatus(result.r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        QString message;
        // With the connection gone there is nothing to go back to, so the savepoint is left alone;
        // the text then comes from the connection, not from the result.
        if (PQstatus(fConn) != CONNECTION_OK) {
            message = u"Spojení se serverem bylo přerušeno: "_s + QString::fromUtf8(PQerrorMessage(fConn)).trimmed();
        } else {
            message = QString::fromUtf8(PQresultErrorMessage(result.r)).trimmed();
            const char* state = PQresultErrorField(result.r, PG_DIAG_SQLSTATE);
            const char* constraint = PQresultErrorField(result.r, PG_DIAG_CONSTRAINT_NAME);
            // 23505 is PostgreSQL's code for a duplicate key. The constraint's name tells which
            // kind: "zdroje_pkey" gives "PRIMARY KEY: " before the message, another name or none
            // gives "UNIQUE: ".
            if (state && qstrcmp(state, "23505") == 0)
                message = (constraint && QByteArray(constraint).endsWith("_pkey") ? u"PRIMARY KEY: "_s : u"UNIQUE: "_s)
                    + message;
            if (guarded)
                PQclear(PQexec(fConn, "ROLLBACK TO SAVEPOINT kx_row"));
        }
        throw EDatabaseError(message, __FILE__, __LINE__);
    }
    if (guarded)
        PQclear(PQexec(fConn, "RELEASE SAVEPOINT kx_row"));
    return result;
}

// Copies the whole result into Qt values, so the rows stay usable after libpq's result is freed. A
// null becomes an invalid QVariant.
tServerRows TPgConnection::Select(const QString& sql, const QVariantList& params)
{
    const tResult result = Run(sql, params);
    tServerRows rows;
    const int columns = PQnfields(result.r);
    for (int c = 0; c < columns; ++c)
        rows.columns.append(QString::fromUtf8(PQfname(result.r, c)));
    const int count = PQntuples(result.r);
    rows.rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(PQgetisnull(result.r, r, c)
                           ? QVariant()
                           : FromText(PQgetvalue(result.r, r, c), PQgetlength(result.r, r, c), PQftype(result.r, c)));
        rows.rows.append(row);
    }
    return rows;
}

int TPgConnection::Exec(const QString& sql, const QVariantList& params)
{
    const tResult result = Run(sql, params);
    // PQcmdTuples gives an empty text for a command that counts no rows, which reads as 0.
    return QByteArray(PQcmdTuples(result.r)).toInt();
}

qint64 TPgConnection::UniqueID(const QString& table)
{
    const tServerRows rows = Select(u"SELECT UniqueID(?)"_s, {table});
    const qint64 id = rows.rows.isEmpty() ? 0 : rows.rows.first().value(0).toLongLong();
    // No row, a null and a number below 1 all raise, so a caller never gets an unusable ID.
    if (id < 1)
        throw EDatabaseError(u"Server nedal nové ID tabulky %1."_s.arg(table), __FILE__, __LINE__);
    return id;
}

void TPgConnection::Begin()
{
    Plain("BEGIN");
    // Set only after BEGIN has succeeded, as a savepoint outside a transaction is an error.
    fInTransaction = true;
}

void TPgConnection::Commit()
{
    // Cleared before COMMIT runs: otherwise Run would put a savepoint around it, which the commit
    // itself would end.
    fInTransaction = false;
    Plain("COMMIT");
}

// Does not go through Run, which raises, so it can be called while another error is being handled.
// On a dead connection nothing is sent; the server drops the open transaction by itself.
void TPgConnection::Rollback() noexcept
{
    fInTransaction = false;
    if (fConn && PQstatus(fConn) == CONNECTION_OK)
        PQclear(PQexec(fConn, "ROLLBACK"));
}

// The server's own clock, used for the server's time range; the two machines' clocks need not
// agree.
QDateTime TPgConnection::Now()
{
    const tServerRows rows = Select(u"SELECT kx_now()"_s);
    return rows.rows.isEmpty() ? QDateTime() : MergeTime(rows.rows.first().value(0));
}

// Checks in the order in which a setup can fail: the connection, a login that belongs to an
// author, that author being the one set in the program, and the author's row on the server. The
// first failure gives the message. The connection is closed on every return.
tConnectionTest TestServerConnection(const tServerSettings& settings, const QString& password, int author)
{
    TPgConnection c;
    tConnectionTest t;
    if (!c.Open(settings, password, &t.message))
        return t;
    try {
        const tServerRows me = c.Select(u"SELECT kx_author()"_s);
        const QVariant login = me.rows.isEmpty() ? QVariant() : me.rows.first().value(0);
        // Covers both an empty result and a null author.
        if (login.isNull()) {
            t.message =
                u"Přihlašovací jméno \"%1\" nepatří žádnému autorovi (má tvar autor_<ID autora>)."_s.arg(settings.user);
            return t;
        }
        if (login.toInt() != author) {
            t.message =
                u"Přihlášení patří autorovi %1, v programu je nastaven autor %2."_s.arg(login.toInt()).arg(author);
            return t;
        }
        const tServerRows row = c.Select(u"SELECT Name FROM Zdroje WHERE ID = ?"_s, {author});
        if (row.rows.isEmpty()) {
            t.message = u"Autor %1 na serveru není založen; založí jej správce serveru."_s.arg(author);
            return t;
        }
        t.ok = true;
        t.message = u"Spojení je v pořádku: server %1, databáze %2, autor %3 (%4)."_s.arg(
            settings.host, settings.database, QString::number(author), row.rows.first().value(0).toString().trimmed());
    } catch (const Exception& e) {
        t.message = e.message();
    }
    return t;
}

// ---- the client ----

TServer::TServer()
{
    // The module is looked up when the timer fires, not when it is connected, as it may be gone by
    // then.
    connect(&UpdateTimer, &QTimer::timeout, this, [] {
        if (Tdm* dm = Tdm::Instance())
            UpdateTimerTimer(*dm);
    });
    connect(&ErrorTimer, &QTimer::timeout, this, [] {
        if (Tdm* dm = Tdm::Instance())
            ErrorTimerTimer(*dm);
    });
}

// A std::thread destroyed while still joinable ends the program, so the run is stopped and joined
// first.
TServer::~TServer()
{
    WaitForEndUpdate(true);
}

// Called from the worker while the other thread may be reading, hence the lock; Errors hands out a
// copy for the same reason.
void TServer::Error(const QString& message)
{
    std::lock_guard lock(fErrorLock);
    fErrorMessages.append(message);
}

bool TServer::isError() const
{
    std::lock_guard lock(fErrorLock);
    return !fErrorMessages.isEmpty();
}

QStringList TServer::Errors() const
{
    std::lock_guard lock(fErrorLock);
    return fErrorMessages;
}

QString TServer::ErrorMessage() const
{
    return Errors().join(u'\n');
}

// Raised only during a run, so that a stop asked for when nothing runs does not hit the next one.
void TServer::AbortUpdate()
{
    if (fInUpdate)
        fAbortUpdate = true;
}

void TServer::Reset()
{
    fAbortUpdate = false;
    // With a worker not yet joined the flag stays, since it may belong to a run still going.
    if (!fWorker.joinable())
        fInUpdate = false;
}

// Waits until the worker has ended and joins it; with runAbort it is asked to stop first. It must
// not be called from the worker, which cannot join itself.
void TServer::WaitForEndUpdate(bool runAbort)
{
    if (runAbort)
        AbortUpdate();
    if (!fWorker.joinable())
        return;
    if (runAbort) {
        // The run stops at its next table; a server that does not answer meanwhile holds it in
        // a statement, so after a grace its connection is cut and the stop holds.
        QDeadlineTimer grace(cStopGrace);
        while (fInUpdate && !grace.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (fInUpdate) {
            // The worker replaces and drops the connection under this lock, so the object cannot
            // vanish between the test and the call.
            std::lock_guard lock(fPgLock);
            if (fPg)
                fPg->Interrupt();
        }
    }
    fWorker.join();
}

void TServer::DisconnectServer()
{
    WaitForEndUpdate(true);
    // The worker has been joined by now, so no run can own the flag.
    fInUpdate = false;
    std::lock_guard lock(fPgLock);
    fPg.reset();
}

// Called from the worker. The text is captured by value and the call queued, so OnProgress runs in
// this object's thread, possibly a little later.
void TServer::Progress(const QString& text, int position, int count)
{
    QMetaObject::invokeMethod(this, [this, text, position, count] {
        if (OnProgress)
            OnProgress(text, position, count);
    }, Qt::QueuedConnection);
}

bool TServer::StartUpdate(const tServerSettings& settings, const QString& password)
{
    // The flag is taken before the worker starts, so that no second run slips in.
    if (fInUpdate.exchange(true))
        return false;
    // The former worker may have finished while its queued join is still waiting. It has to be
    // joined here, as assigning to a joinable thread ends the program.
    if (fWorker.joinable())
        fWorker.join();
    // Settings and password are copied into the thread, because the caller's may be gone long
    // before the run ends.
    fWorker = std::thread([this, settings, password] {
        RunUpdateNow(settings, password);
        // A thread cannot join itself, so the object's thread does it here. If WaitForEndUpdate
        // was quicker, only the notice is left to give.
        QMetaObject::invokeMethod(this, [this] {
            if (fWorker.joinable())
                fWorker.join();
            if (OnUpdateFinished)
                OnUpdateFinished();
        }, Qt::QueuedConnection);
    });
    return true;
}

// Prepares a run and raises when either database is not to be had; RunUpdateNow turns that into an
// error of the run.
void TServer::BeginUpdate(const tServerSettings& settings, const QString& password)
{
    {
        std::lock_guard lock(fErrorLock);
        fErrorMessages.clear();
    }
    fUploaded = 0;
    fAborted = false;
    fInUpdate = true;
    // The abort flag is cleared by Reset before the worker starts: a stop asked meanwhile holds.
    if (!fLiteConnection || !fLiteConnection->Connected())
        throw EDatabaseError(u"Databáze není otevřena"_s, __FILE__, __LINE__);
    // The run has a connection of its own: its transactions never take in, nor roll back, what
    // the user edits meanwhile.
    fRunDb = std::make_unique<TLiteConnection>();
    fRunDb->Open(fLiteConnection->Database());
    // The run waits for a write of the user's to end rather than fail.
    sqlite3_busy_timeout(fRunDb->Handle(), 30000);
    // Other settings (another server, login or password) need a connection of their own.
    const QStringList key{settings.host,    QString::number(settings.port), settings.database, settings.user,
                          settings.sslMode, settings.sslRootCert,           password};
    // The server connection is kept between runs and reused while it is alive and all seven
    // settings are the same.
    if (!fPg || !fPg->Connected() || key != fPgKey) {
        fPgKey = key;
        {
            // Only the exchange of the pointer is locked. Open runs outside, so that a stop can
            // reach the connection while it is still being made.
            std::lock_guard lock(fPgLock);
            fPg = std::make_unique<TPgConnection>();
        }
        QString error;
        if (!fPg->Open(settings, password, &error, &fAbortUpdate))
            throw EDatabaseError(error, __FILE__, __LINE__);
    }
    UpdateInfo();
}

void TServer::UpdateInfo()
{
    const auto since = [this](const QString& column) {
        const QDateTime t = MergeTime(fRunDb->SelectValue(u"SELECT %1 FROM System Limit 1"_s.arg(column)));
        return t.isValid() ? t : NoUpdateYet();
    };
    // Both upper ends are taken before the first table is merged, each by its own side's clock.
    // EndUpdate stores them as the next start: a run from 10:00 to 10:05 stores 10:00, so a change
    // made at 10:03 falls into the next run.
    FCliRange = {since(u"PosledniUpdate"_s), MergeTime(fRunDb->SelectValue(u"Select DATETIME('NOW')"_s))};
    FSerRange = {since(u"PosledniUpdateServer"_s), fPg->Now()};
}

void TServer::EndUpdate()
{
    // Moved into a local variable, so the run's connection is released on every return.
    std::unique_ptr<TLiteConnection> db = std::move(fRunDb);
    if (!db || !db->Connected()) {
        fInUpdate = false;
        return;
    }
    try {
        // After an error or a stop the two times stay as they were, and the next run covers the
        // same range again.
        if (isError() || fAborted)
            db->ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);
        else
            db->ExecSQL(u"UPDATE System SET TriggerStatus = 1, PosledniUpdate = ?, PosledniUpdateServer = ?;"_s,
                        {FCliRange.CasDo, FSerRange.CasDo});
    } catch (const Exception& e) {
        // An error here is added to the run's errors, so the finish handler does not take it for a
        // success.
        Error(e.message());
    }
    fInUpdate = false;
}

// Runs on the calling thread and returns when the update is over, without calling
// OnUpdateFinished. When a run is already on it returns at once.
void TServer::RunUpdate(const tServerSettings& settings, const QString& password)
{
    if (fInUpdate.exchange(true))
        return;
    fAbortUpdate = false;
    RunUpdateNow(settings, password);
}

// The run itself, shared by the worker and RunUpdate. Errors are caught and stored here because an
// exception leaving a thread's function ends the program, and because EndUpdate has to follow a
// failed run too.
void TServer::RunUpdateNow(const tServerSettings& settings, const QString& password)
{
    try {
        BeginUpdate(settings, password);
        QStringList tables;
        const tServerRows list = fPg->Select(u"select TabName from ChangeLog where TypeEdit=0 order by TabName desc"_s);
        for (const QVariantList& row : list.rows) {
            const QString name = row.value(0).toString().trimmed();
            // A table the local database lacks is skipped. The local spelling is used from here
            // on: "zdroje" on the server finds "Zdroje".
            const QVariant local = fRunDb->SelectValue(
                u"SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"_s, {name});
            if (!local.isNull())
                tables.append(local.toString());
        }
        // Carries the address of the stop flag, so the merges see a stop asked for after the run
        // began.
        tMergeRun run{FUpdateAll, FPublicMyData, FCliRange, FSerRange, &fAbortUpdate};
        QStringList errors;
        for (int i = 0; i < tables.size(); ++i) {
            Progress(u"Aktualizace tabulky %1"_s.arg(tables.at(i)), i, int(tables.size()));
            // Each table gets a merge object of its own; the settings of the run and the error
            // list are shared.
            TTableMerge merge(*fRunDb, *fPg, run, errors);
            merge.UpdateData(u"select * from %1"_s.arg(tables.at(i)), tUpdateType::utAll, QString(), tables.at(i),
                             u"ID"_s);
            fUploaded += merge.Uploaded();
        }
        // Errors collected by the merges do not end the loop, but passed on here they keep
        // EndUpdate from moving the times forward.
        for (const QString& e : errors)
            Error(e);
        Progress(QString(), int(tables.size()), int(tables.size()));
    } catch (const EUpdateAborted&) {
        // A stop is noted apart from the errors, as the finish handler treats the two differently.
        fAborted = true;
    } catch (const Exception& e) {
        // A stop asked for may have cut the connection: what that says is no error of the run.
        if (fAbortUpdate)
            fAborted = true;
        else
            Error(e.message());
    } catch (const std::exception& e) {
        Error(QString::fromLocal8Bit(e.what()));
    }
    if (fPg && !fPg->Connected()) {
        std::lock_guard lock(fPgLock);
        fPg.reset();  // a dead server: the next run connects anew
    }
    EndUpdate();
}

namespace {
// Kept apart from Server() so that ReleaseServerConnection can ask whether there is a server
// without creating one.
std::unique_ptr<TServer>& ServerInstance()
{
    static std::unique_ptr<TServer> server;
    return server;
}
} // namespace

TServer& Server()
{
    auto& server = ServerInstance();
    if (!server)
        server = std::make_unique<TServer>();
    return *server;
}

// To be called before the connection goes away. Nothing happens when the server uses another one;
// otherwise the run is ended first, then the pointer cleared and the timers stopped, so that
// neither starts a run on a connection that is gone.
void ReleaseServerConnection(TLiteConnection& connection)
{
    TServer* server = ServerInstance().get();
    if (!server || server->LiteConnection() != &connection)
        return;
    server->WaitForEndUpdate(true);
    server->SetLiteConnection(nullptr);
    server->UpdateTimer.stop();
    server->ErrorTimer.stop();
}

// ---- the database module's side ----

namespace {

tAuthorsHook& AuthorsHook()
{
    static tAuthorsHook hook;
    return hook;
}

// Without an open configuration every setting reads as its default.
int UserConfig(const QString& name, int def)
{
    TDBIniFile* ini = Dbini();
    return ini ? ini->ReadInteger(u"UserConfig"_s, name, def) : def;
}

// An empty host means that synchronising is not set up. A setting that was never stored reads as 0
// and allows the action; 2 and above forbid it.
bool Possible(Tdm& dm, const QString& setting)
{
    return dm.Enabled() && !dm.TriggerDisabled() && !Server().InUpdate()
        && !tServerSettings::Read(_Ini(), dm.fZdroj).host.isEmpty() && UserConfig(setting, 0) < 2;
}

} // namespace

void SetAuthorsHook(tAuthorsHook hook)
{
    AuthorsHook() = std::move(hook);
}

bool UpdateDataPossible(Tdm& dm)
{
    return Possible(dm, u"RunUpdate"_s);
}

bool PublicDataPossible(Tdm& dm)
{
    // A publication is an update run: it needs the updates too.
    return Possible(dm, u"Comunity"_s) && UserConfig(u"RunUpdate"_s, 0) < 2;
}

bool QuickUpdate()
{
    return UserConfig(u"TypUpdate"_s, 0) == 1;
}

// True means that the run was started, not that it succeeded; the outcome is handled in
// OnUpdateFinished. A refusal gives its text through why.
bool RunUpdateDB(Tdm& dm, bool publicDB, bool quick, QString* why)
{
    const auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!UpdateDataPossible(dm))
        return refuse(u"Aktualizaci databáze nyní nelze spustit."_s);
    const tServerSettings settings = tServerSettings::Read(_Ini(), dm.fZdroj);
    QString error;
    // A secret that cannot be read counts as an empty password; the reason is kept in error for
    // the log.
    const QString password = Secrets().readSecret(tServerSettings::PasswordKey(), &error).value_or(QString());
    TServer& server = Server();
    // The order matters: the old worker is joined, then the flags are cleared, as a stop flag left
    // over would end the new run at once, and only then is the connection handed over.
    server.WaitForEndUpdate(true);
    server.Reset();
    server.SetLiteConnection(&dm.Connection());
    // Own data is published when asked for, or on every run while the Comunity setting is 0.
    server.SetPublicMyData(publicDB || UserConfig(u"Comunity"_s, 0) == 0);
    server.SetUpdateAll(!quick);
    dm.Log(u"Spuštění aktualizace"_s);
    // The server will refuse the login then; the log tells the reason.
    if (!error.isEmpty())
        dm.Log(error);
    if (dm.InfoProc)
        dm.InfoProc(u"Aktualizace..."_s);
    AppInfo().ShowProgress(u"Aktualizace databáze"_s, 1);
    server.OnProgress = [](const QString& text, int position, int count) {
        // With no tables count is 0; the maximum is kept at 1 at least.
        AppInfo().SetMaxProgress(std::uint32_t(std::max(count, 1)));
        if (!text.isEmpty())
            AppInfo().UpdateInfo(text);
        AppInfo().UpdateProgress(std::uint32_t(position));
    };
    Tdm* module = &dm;
    server.OnUpdateFinished = [module, &server] {
        AppInfo().HideInfo();
        // The captured pointer is only compared here, so a module that is gone is not touched.
        if (Tdm::Instance() != module)
            return;  // the module went while the run was on
        // Asked before the errors: a stopped run is not shown as a failure, and neither timer is
        // started for it.
        if (server.Aborted()) {
            module->Log(u"Aktualizace stornována!"_s);
            if (module->InfoProc)
                module->InfoProc(QString());
        } else if (server.isError()) {
            if (module->InfoProc)
                module->InfoProc(u"Chyba aktualizace"_s);
            for (const QString& e : server.Errors())
                module->Log(e);
            // The next attempt then begins with a fresh connection. By the time this handler runs
            // the worker has been joined, so this does not wait.
            server.DisconnectServer();
            // The status and the log say it; the timer tries again. No box: while the server is
            // down each retry would leave one more.
            if (_Ini().ReadBool(u"Database"_s, u"ReconnectOnError"_s, true))
                server.ErrorTimer.start(std::max(1, _Ini().ReadInteger(u"Database"_s, u"WaitOnError"_s, 60)) * 1000);
        } else {
            // Comes before the hook and the closing notice, so both find the merged rows already
            // loaded.
            module->RefreshAll();
            if (AuthorsHook())
                AuthorsHook()(*module, false);
            StartTimer(*module);
            module->Log(u"Konec aktualizace"_s);
            if (module->InfoProc)
                module->InfoProc(QString());
        }
        // Last: whoever follows the run sees the rows it brought.
        module->SetUpdateRunning(false);
    };
    if (AuthorsHook())
        AuthorsHook()(dm, true);
    // Set before the start, because the finish handler clears it; if the start is refused it is
    // taken back below.
    dm.SetUpdateRunning(true);
    if (!server.StartUpdate(settings, password)) {
        dm.SetUpdateRunning(false);
        AppInfo().HideInfo();
        return refuse(u"Aktualizace již běží."_s);
    }
    return true;
}

void StartTimer(Tdm& dm)
{
    QTimer& timer = Server().UpdateTimer;
    // RunUpdate set to 0 updates by the timer, 1 leaves updates possible but not automatic, and 2
    // or more turns them off.
    if (!UpdateDataPossible(dm) || UserConfig(u"RunUpdate"_s, 0) > 0) {
        timer.stop();
        return;
    }
    // The setting is in minutes and at least 1: 60 gives 3,600,000 ms.
    const int interval = std::max(1, UserConfig(u"Interval"_s, 60)) * 60000;
    // A timer already running at this interval is left alone, as starting it again would push the
    // next update back.
    if (timer.interval() != interval || !timer.isActive())
        timer.start(interval);
}

void UpdateTimerTimer(Tdm& dm)
{
    QTimer& timer = Server().UpdateTimer;
    // While rows are being edited or refreshed a run would get in the way, so it is put off. The
    // shorter interval lasts until StartTimer sees that it differs and sets the usual one.
    if (dm.TriggerDisabled() || dm.InEdit() || dm.InRefresh()) {
        timer.start(60000);  // try again in a minute
        return;
    }
    // Stopped for the length of the run, so it cannot fire again meanwhile; after a failed run the
    // error timer takes over when reconnecting is allowed.
    timer.stop();
    // A successful run arms it again.
    RunUpdateDB(dm, false, QuickUpdate());
}

void ErrorTimerTimer(Tdm& dm)
{
    // Fires once per failure; if the retry fails too, the finish handler starts it again. The
    // setting is read anew because automatic updates may have been switched off while it waited.
    Server().ErrorTimer.stop();
    if (UserConfig(u"RunUpdate"_s, 0) == 0)
        RunUpdateDB(dm, false, QuickUpdate());
}

} // namespace kx
