#pragma once

#include "core/app/Exceptions.h"
#include "database/LiteAccess.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>

namespace kx {

// Rows a select answered: the columns' names and each row's values in their order.
struct tServerRows
{
    QStringList columns;
    QList<QVariantList> rows;
};

// The community server as the merge uses it: statements with positional parameters ("?") over
// tables of the local schema's names and columns, and new IDs. Raises EDatabaseError; a refused
// write says "UNIQUE" (another row has the same unique values) or "PRIMARY KEY" (a key clash) in
// its message.
class IMergeServer
{
public:
    virtual ~IMergeServer() = default;
    virtual tServerRows Select(const QString& sql, const QVariantList& params = {}) = 0;
    virtual int Exec(const QString& sql, const QVariantList& params = {}) = 0;
    // A positive ID that no row of the table on the server has yet.
    virtual qint64 UniqueID(const QString& table) = 0;
    // The writes of one table's merge as one unit (nothing by default).
    virtual void Begin() {}
    virtual void Commit() {}
    virtual void Rollback() noexcept {}
};

// A time window of a run: from the last run to the start of this one.
struct rRangeUpdate
{
    QDateTime CasOd, CasDo;
};

enum class tUpdateType { utServerOnly, utClientOnly, utAll };

// The run was asked to stop; ends it without an error.
class EUpdateAborted : public Exception
{
public:
    EUpdateAborted() : Exception(QStringLiteral("Aktualizace stornována!")) {}
};

// What one run hands to the merge of each table.
struct tMergeRun
{
    bool UpdateAll = false;     // compare all rows instead of those changed since the last run
    bool PublicMyData = false;  // also send the user's own rows
    rRangeUpdate CliRange, SerRange;
    const std::atomic<bool>* AbortUpdate = nullptr;
};

// The time before any run ("0" of a missing last-run time).
QDateTime NoUpdateYet();
// A date-time as the local database or the server gives it (text or value), in UTC.
QDateTime MergeTime(const QVariant& value);

// The merge of one synchronised table between the local database (its triggers switched off by
// the run) and the server: deletions both ways, new server IDs for the user's new rows, each
// differing row copied to the side where it is older or missing. The local writes of one table
// are one transaction: an error leaves the local table as it was.
class TTableMerge
{
public:
    TTableMerge(TLiteConnection& local, IMergeServer& server, const tMergeRun& run, QStringList& errors);

    void UpdateData(const QString& localSelect, tUpdateType type, const QString& skipFields, const QString& table,
                    const QString& keyFields);

    // The ID of a server row with the same values in the table's unique columns as the local row
    // with this ID; the ID itself when there is none.
    qint64 UniqueIDFromData(qint64 id, const QString& table);

    int Uploaded() const noexcept { return fUploaded; }
    // Rows the server refused to write, with the local query's columns.
    const tServerRows& ErrorTable() const noexcept { return fErrorTable; }

private:
    struct tSide;
    void DeletedUnderServerIDs();
    void ReserveServerIDs();
    bool MakeNewID(tSide& local, int row);
    // The local row takes a server ID, with every reference to it.
    void TakeID(qint64 from, qint64 to);
    void MoveReferences(qint64 from, qint64 to);
    bool AssignRec(const tSide& source, int sourceRow, tSide& target, int targetRow, bool toServer);
    tServerRows SelectLocal(const QString& sql, const QVariantList& params = {});
    bool Skipped(const QString& field) const;

    TLiteConnection& fLocal;
    IMergeServer& fServer;
    const tMergeRun& fRun;
    QStringList& fErrors;
    QString fTable, fKey;
    QStringList fSkip;
    QSet<qint64> fFresh; // the local IDs whose server IDs this merge reserved
    int fUploaded = 0;
    tServerRows fErrorTable;
};

// The text of a date-time as a quoted SQL literal: "'yyyy-MM-dd hh:mm:ss.zzz'", the time part
// left out at exactly midnight.
QString DateTimeAsSQLite(const QDateTime& value);

} // namespace kx
