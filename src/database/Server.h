#pragma once

#include "database/TableMerge.h"

#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct pg_conn;

namespace kx {

class T_IniMain;
class Tdm;

// Where the community server is, from the program's settings (section "Database.pg"); the
// password is kept in the keyring under PasswordKey, never in the settings.
struct tServerSettings
{
    QString host;      // empty: no server configured
    int port = 5432;
    QString database = QStringLiteral("kalorix");
    QString user;      // default "autor_<own author ID>"
    // The server's identity is checked against the trusted certificates ("verify-full").
    QString sslMode = QStringLiteral("verify-full");
    QString sslRootCert;
    int connectTimeout = 60;

    static tServerSettings Read(const T_IniMain& ini, int author);
    static QString PasswordKey() { return QStringLiteral("Database.pg/password"); }
};

// The version of the server's schema (table kx_schema) that this program works with.
constexpr int cServerSchemaVersion = 2;

// One libpq connection to the server; statements with "?" parameters, values always bound.
class TPgConnection : public IMergeServer
{
public:
    TPgConnection() = default;
    ~TPgConnection() override;
    TPgConnection(const TPgConnection&) = delete;
    TPgConnection& operator=(const TPgConnection&) = delete;

    // False with a Czech message in *error when the server cannot be reached or refuses the login;
    // a set *abort gives up connecting.
    bool Open(const tServerSettings& settings, const QString& password, QString* error,
              const std::atomic<bool>* abort = nullptr);
    void Close() noexcept;
    bool Connected() const;

    tServerRows Select(const QString& sql, const QVariantList& params = {}) override;
    int Exec(const QString& sql, const QVariantList& params = {}) override;
    qint64 UniqueID(const QString& table) override;
    void Begin() override;
    void Commit() override;
    void Rollback() noexcept override;
    // The server's time ("kx_now").
    QDateTime Now();
    // From another thread: cuts the connection, so that a statement waiting for a server that
    // does not answer returns with an error.
    void Interrupt() noexcept;

private:
    struct tResult;
    tResult Run(const QString& sql, const QVariantList& params);
    void Plain(const char* sql);

    pg_conn* fConn = nullptr;
    std::mutex fConnLock;  // the handle's coming and going, against Interrupt
    bool fInTransaction = false;
};

// "Vyzkoušet spojení": connects, checks the schema's version and that the login is the author's
// and the server knows the author; the answer says in Czech what is wrong, or that all is well.
struct tConnectionTest
{
    bool ok = false;
    QString message;
};
tConnectionTest TestServerConnection(const tServerSettings& settings, const QString& password, int author);

// The synchronisation client: one update run at a time on a worker thread, which connects,
// merges every table the server lists and moves the run's times in the local System table. The
// completion and the progress reach the main thread through queued calls.
class TServer : public QObject
{
public:
    TServer();
    ~TServer() override;

    void SetLiteConnection(TLiteConnection* connection) { fLiteConnection = connection; }
    TLiteConnection* LiteConnection() const noexcept { return fLiteConnection; }
    void SetPublicMyData(bool on) { FPublicMyData = on; }
    void SetUpdateAll(bool on) { FUpdateAll = on; }

    // One run on this thread: connect (when not yet), BeginUpdate, every table, EndUpdate.
    void RunUpdate(const tServerSettings& settings, const QString& password);
    // Starts RunUpdate on a worker; false when a run is in progress.
    bool StartUpdate(const tServerSettings& settings, const QString& password);
    void AbortUpdate();
    // With runAbort the run is asked to stop; then waits for its end.
    void WaitForEndUpdate(bool runAbort);
    void Reset();
    void DisconnectServer();
    bool InUpdate() const noexcept { return fInUpdate.load(); }
    bool Aborted() const noexcept { return fAborted; }

    bool isError() const;
    QStringList Errors() const;
    QString ErrorMessage() const;
    int Uploaded() const noexcept { return fUploaded; }

    // Main thread: the progress of a run (text, position, count) and its end.
    std::function<void(const QString& text, int position, int count)> OnProgress;
    std::function<void()> OnUpdateFinished;

    // The periodic update and the reconnect after a failed run, of the database module of the run.
    QTimer UpdateTimer, ErrorTimer;

private:
    void Error(const QString& message);
    void BeginUpdate(const tServerSettings& settings, const QString& password);
    void UpdateInfo();
    void EndUpdate();
    void Progress(const QString& text, int position, int count);
    void RunUpdateNow(const tServerSettings& settings, const QString& password);

    TLiteConnection* fLiteConnection = nullptr;  // names the file; the run opens its own connection
    std::unique_ptr<TLiteConnection> fRunDb;
    std::unique_ptr<TPgConnection> fPg;
    std::mutex fPgLock;  // fPg's coming and going, against the cut of a stop
    QStringList fPgKey;  // the settings fPg was opened with
    std::thread fWorker;
    mutable std::mutex fErrorLock;
    QStringList fErrorMessages;
    rRangeUpdate FCliRange, FSerRange;
    std::atomic<bool> fInUpdate{false};
    std::atomic<bool> fAbortUpdate{false};
    bool fAborted = false;
    bool FUpdateAll = false;
    bool FPublicMyData = false;
    int fUploaded = 0;
};

// The program's client, made at the first use (main thread).
TServer& Server();

// What the database module's commands ask: updating (publishing) is possible: a database is open,
// a server is configured, no run is in progress and UserConfig/RunUpdate (for publishing also
// Comunity) is below 2.
bool UpdateDataPossible(Tdm& dm);
bool PublicDataPossible(Tdm& dm);
// Starts an update run of the open database (publishing too with publicDB); the progress goes to
// the program's status services and the module's information text; false when none started
// (*why says why, in Czech).
bool RunUpdateDB(Tdm& dm, bool publicDB, bool quick, QString* why = nullptr);
// UserConfig/TypUpdate 1: the commands run quick updates.
bool QuickUpdate();
// Arms the periodic update by UserConfig/RunUpdate and Interval (minutes), or switches it off.
void StartTimer(Tdm& dm);
// The periodic update: postponed by a minute while a record is edited or a data set refreshed.
void UpdateTimerTimer(Tdm& dm);
// The reconnect after a failed run: a new run when UserConfig/RunUpdate is 0.
void ErrorTimerTimer(Tdm& dm);
// The database module lets its connection go: a run on it is stopped and waited for.
void ReleaseServerConnection(TLiteConnection& connection);

// The author rules of the database module, told when a run starts (saveList true: remember the
// known authors) and after a successful one (false: treat the authors it brought, rebuild the
// access list).
using tAuthorsHook = std::function<void(Tdm& dm, bool saveList)>;
void SetAuthorsHook(tAuthorsHook hook);

} // namespace kx
