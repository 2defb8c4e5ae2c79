// Rows as the community server could hand them to the merge of a run (another author's values,
// odd types, clashing keys, references to nothing, deletions of rows that never were): the server
// is a database of the schema filled from the input, the local side a fresh database with the
// user's own rows from the input too. The merge of every synchronised table ends or refuses with
// an error; a refused table is as it was, the triggers are on again and the local file is whole.
#include "support/Check.h"

#include "core/app/Exceptions.h"
#include "database/LiteAccess.h"
#include "database/TableMerge.h"
#include "database/dmKalorix.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <cstdint>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using kx::fuzz::Check;

namespace {

// The synchronised tables, in the order a run merges them.
const QStringList kTables{u"Zdroje"_s, u"Vyrobci"_s, u"Popisy"_s, u"Podklady"_s, u"Konstrukce"_s, u"KratkePopisy"_s};

class TFuzzServer : public kx::IMergeServer
{
public:
    explicit TFuzzServer(kx::TLiteConnection& db) : fDb(db) {}
    kx::tServerRows Select(const QString& sql, const QVariantList& params) override
    {
        kx::TLiteStatement st(fDb, sql);
        for (int i = 0; i < params.size(); ++i)
            st.Bind(i + 1, params.at(i));
        kx::tServerRows rows;
        for (int i = 0; i < st.ColumnCount(); ++i)
            rows.columns.append(st.ColumnName(i));
        while (st.Step()) {
            QVariantList row;
            for (int i = 0; i < st.ColumnCount(); ++i)
                row.append(st.Column(i));
            rows.rows.append(row);
        }
        return rows;
    }
    int Exec(const QString& sql, const QVariantList& params) override { return fDb.ExecSQL(sql, params); }
    qint64 UniqueID(const QString& table) override
    {
        return fDb.SelectValue(u"SELECT MAX(ID) FROM "_s + table).toLongLong() + 1;
    }
    void Begin() override { fDb.ExecSQL(u"SAVEPOINT merge"_s); }
    void Commit() override { fDb.ExecSQL(u"RELEASE merge"_s); }
    void Rollback() noexcept override
    {
        try {
            fDb.ExecSQL(u"ROLLBACK TO merge"_s);
            fDb.ExecSQL(u"RELEASE merge"_s);
        } catch (...) {
        }
    }

private:
    kx::TLiteConnection& fDb;
};

QStringList Columns(kx::TLiteConnection& db, const QString& table)
{
    QStringList out;
    kx::TLiteStatement st(db, u"SELECT name FROM pragma_table_info(?)"_s);
    st.Bind(1, table);
    while (st.Step())
        out.append(st.Column(0).toString());
    return out;
}

// A table's rows as text, in the order of their row IDs.
QString Dump(kx::TLiteConnection& db, const QString& table)
{
    QString out;
    kx::TLiteStatement st(db, u"SELECT * FROM "_s + table + u" ORDER BY rowid"_s);
    while (st.Step()) {
        for (int i = 0; i < st.ColumnCount(); ++i) {
            const QVariant v = st.Column(i);
            out += v.isNull() ? u"\x01"_s : v.toString();
            out += u'\t';
        }
        out += u'\n';
    }
    return out;
}

// "#12" an integer, "~1,5" a real number, an empty field NULL, anything else text.
QVariant Value(const QString& field)
{
    if (field.isEmpty())
        return QVariant();
    if (field.startsWith(u'#'))
        return field.mid(1).toLongLong();
    if (field.startsWith(u'~'))
        return field.mid(1).toDouble();
    return field;
}

// A line "<S|L|D><table digit><tab><values…>": a server row, a local row or a server deletion.
void Insert(kx::TLiteConnection& server, kx::TLiteConnection& local, const QString& line)
{
    if (line.size() < 2)
        return;
    const QString table = kTables.value(line[1].digitValue() % int(kTables.size()));
    QStringList fields = line.mid(2).split(u'\t');
    if (!fields.isEmpty())
        fields.removeFirst();
    QVariantList values;
    for (const QString& f : fields)
        values.append(Value(f));
    try {
        if (line[0] == u'D') {
            server.ExecSQL(u"INSERT INTO Deleted (TableName, ID, Tick) VALUES (?, ?, ?)"_s,
                           {table, values.value(0), values.value(1, u"2026-01-01 00:00:00"_s)});
            return;
        }
        kx::TLiteConnection& db = line[0] == u'L' ? local : server;
        const QStringList columns = Columns(db, table).mid(0, values.size());
        if (columns.isEmpty())
            return;
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << u"?"_s;
        db.ExecSQL(u"INSERT OR IGNORE INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u','), marks.join(u',')),
                   values.mid(0, columns.size()));
    } catch (const kx::Exception&) {
        // What the schema refuses the server would refuse too.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 32 * 1024)
        return 0;
    // The schema is built once; each input starts from copies of it.
    static kx::TLiteConnection* empty = [] {
        auto* db = new kx::TLiteConnection;
        db->Open(u":memory:"_s);
        db->ExecText(QString::fromUtf8(kx::DatabaseResource(u"KalorixDB.sql"_s)));
        db->ExecSQL(u"UPDATE System SET TriggerStatus = 0"_s);
        return db;
    }();
    kx::TLiteConnection local, server;
    for (kx::TLiteConnection* db : {&local, &server}) {
        db->Open(u":memory:"_s);
        sqlite3_backup* copy = sqlite3_backup_init(db->Handle(), "main", empty->Handle(), "main");
        Check(copy && sqlite3_backup_step(copy, -1) == SQLITE_DONE, "the empty database copies");
        sqlite3_backup_finish(copy);
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    for (const QString& line : text.split(u'\n'))
        Insert(server, local, line);
    local.ExecSQL(u"UPDATE System SET TriggerStatus = 1"_s);

    std::atomic<bool> abort{false};
    kx::tMergeRun run;
    run.UpdateAll = data[0] & 1;
    run.PublicMyData = data[0] & 2;
    run.CliRange = {kx::NoUpdateYet(), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC)};
    run.SerRange = run.CliRange;
    run.AbortUpdate = &abort;
    TFuzzServer fuzzServer(server);
    QStringList errors;
    for (const QString& table : kTables) {
        const QString before = Dump(local, table);
        try {
            kx::TTableMerge merge(local, fuzzServer, run, errors);
            merge.UpdateData(u"select * from "_s + table, kx::tUpdateType::utAll, QString(), table, u"ID"_s);
        } catch (const kx::Exception&) {
            Check(Dump(local, table) == before, "a refused merge changed the local table");
        }
        Check(local.SelectValue(u"SELECT TriggerStatus FROM System LIMIT 1"_s).toInt() == 1,
              "the merge left the local triggers off");
    }
    Check(local.SelectValue(u"PRAGMA integrity_check"_s).toString() == u"ok"_s, "the local database is whole");
    return 0;
}
