// 100,000 constructions inserted in one transaction through the layer's prepared statement, then
// read through the browse view into the row set, filtered by a predicate and sorted, beside the
// same query (its filter as WHERE, its values bound) run through the sqlite3 library directly and by
// the sqlite3 shell on the same file. The grid's own filter (patterns of its filter row, applied by
// the engine with bound values) beside the same statement run through the library. Aim: the
// grid's filtered read within 1.5x the library's.
#include "database/LiteQuery.h"
#include "database/ShownFilter.h"
#include "database/dmKalorix.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

constexpr int Rows = 100000;

// QProcess wants an application object.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "bench_database_rowset";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

const QString& Folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

void Insert(TLiteConnection& c)
{
    TLiteTransaction t(c);
    TLiteStatement st(c, u"INSERT INTO Konstrukce (Nazev, Typ, Velikost, KratkyPopis, Vyrobce, Odolnost, MezniStavy, "
                         u"DruhKonstrukce, ReakceNaPozar, Zdroj, GUID) VALUES (?, ?, ?, ?, ?, ?, ?, 'DP1', 'A1', 2, ?)"_s);
    for (int i = 0; i < Rows; ++i) {
        st.Bind(1, u"Stěna ze sádrokartonu č. %1"_s.arg((i * 7919) % Rows));
        st.Bind(2, u"W%1"_s.arg(i % 97));
        st.Bind(3, u"%1 mm"_s.arg(50 + i % 200));
        st.Bind(4, 1 + i % 12);
        st.Bind(5, 1 + i % 3);
        st.Bind(6, 15 * (1 + i % 8));
        st.Bind(7, (i % 3) ? u"REI"_s : u"EI"_s);
        st.Bind(8, u"{%1}"_s.arg(i, 8, 10, QChar(u'0')));
        st.Step();
        st.Reset();
    }
    t.Commit();
}

// A database of the current schema holding the rows.
const QString& Database()
{
    static const QString file = [] {
        const QString name = Folder() + u"/Kalorix.db"_s;
        Tdm dm;
        dm.CreateNewDatabase(name);
        TLiteConnection c;
        c.Open(name);
        Insert(c);
        return name;
    }();
    return file;
}

const QString Select = u"select * from KonstrukceView order by Nazev, ID"_s;
const QString Where = u"select * from KonstrukceView where Odolnost >= 60 and MezniStavy = 'REI' order by Nazev, ID"_s;

void BM_InsertInOneTransaction(benchmark::State& state)
{
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = Folder() + u"/i%1"_s.arg(round++);
        Tdm dm;
        dm.CreateNewDatabase(folder + u"/Kalorix.db"_s);
        TLiteConnection c;
        c.Open(folder + u"/Kalorix.db"_s);
        state.ResumeTiming();
        Insert(c);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_InsertInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RowSetFilterSort(benchmark::State& state)
{
    TLiteConnection c;
    c.Open(Database());
    qint64 seen = 0;
    for (auto _ : state) {
        TLiteQuery q(&c, Select);
        q.Open();
        q.SetFilter([](const TLiteRecord& r) {
            return r.Value(7).toInt() >= 60 && r.Value(9).toString() == u"REI";
        });
        q.SetFiltered(true);
        for (q.First(); !q.Eof(); q.Next())
            ++seen;
    }
    state.counters["rows"] = double(seen) / double(state.iterations());
}
BENCHMARK(BM_RowSetFilterSort)->Unit(benchmark::kMillisecond)->Iterations(5);

// Steps through the rows reading every column as text; finalizes the statement.
qint64 StepAll(sqlite3_stmt* st)
{
    qint64 rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
            benchmark::DoNotOptimize(sqlite3_column_text(st, i));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// The baseline: the same query with its values bound, every column of every row read, through the
// library alone.
void BM_Sqlite3Library(benchmark::State& state)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Database().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the database does not open");
        sqlite3_close(db);
        return;
    }
    const QByteArray sql = "select * from KonstrukceView where Odolnost >= ?1 and MezniStavy = ?2 order by Nazev, ID";
    qint64 seen = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_bind_int(st, 1, 60);
        sqlite3_bind_text(st, 2, "REI", -1, SQLITE_STATIC);
        seen += StepAll(st);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(seen) / double(state.iterations());
}
BENCHMARK(BM_Sqlite3Library)->Unit(benchmark::kMillisecond)->Iterations(5);

// The grid's filter row: patterns over the shown texts, in ASCII ("*0" on Odolnost, "rei" on
// MezniStavy, 33,333 rows) and with a Czech letter ("stěna*1" on Nazev, 10,000 rows).
QList<QPair<QString, QString>> Criteria(int which)
{
    if (which == 0)
        return {{u"Odolnost"_s, u"*0"_s}, {u"MezniStavy"_s, u"rei"_s}};
    return {{u"Nazev"_s, u"stěna*1"_s}};
}

// The grid's filter over the query, opened without rows so that the filter knows its columns.
TSqlFilter GridFilter(TLiteQuery& q, const benchmark::State& state)
{
    q.SetSqlFilter(u"0"_s, {});
    q.Open();
    return ShownFilterSql(q, 0, Criteria(int(state.range(0))));
}

void BM_GridFilterSql(benchmark::State& state)
{
    TLiteConnection c;
    c.Open(Database());
    TLiteQuery q(&c, Select);
    const TSqlFilter f = GridFilter(q, state);
    qint64 seen = 0;
    for (auto _ : state) {
        q.SetSqlFilter(u"0"_s, {});
        q.SetSqlFilter(f.where, f.params);
        for (q.First(); !q.Eof(); q.Next())
            ++seen;
    }
    state.counters["rows"] = double(seen) / double(state.iterations());
}
BENCHMARK(BM_GridFilterSql)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Its baseline: the same statement text and values through the library alone, every column of
// every row read.
void BM_GridFilterSqlite3(benchmark::State& state)
{
    TLiteConnection c;
    c.Open(Database());
    TLiteQuery q(&c, Select);
    const TSqlFilter f = GridFilter(q, state);
    q.SetSqlFilter(f.where, f.params);
    const QByteArray sql = q.SelectText().toUtf8();
    q.Close();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Database().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("the database does not open");
        sqlite3_close(db);
        return;
    }
    RegisterShownLike(db);
    qint64 seen = 0;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        for (int i = 0; i < f.params.size(); ++i) {
            const QVariant& v = f.params[i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
        seen += StepAll(st);
    }
    sqlite3_close(db);
    state.counters["rows"] = double(seen) / double(state.iterations());
}
BENCHMARK(BM_GridFilterSqlite3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The shell's time for the same rows printed (to the null device).
void BM_Sqlite3Shell(benchmark::State& state)
{
    EnsureApplication();
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty()) {
        state.SkipWithError("sqlite3 shell not found");
        return;
    }
    const QString file = Database();
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(shell, {file, Where});
        p.waitForFinished(-1);
    }
}
BENCHMARK(BM_Sqlite3Shell)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
