// A whole document recalculated headless: 200 ČSN 73 0802 compartments of 10 rooms each (2 000
// rooms), each compartment with one escape-route variant of two routes, and 50 production
// compartments of ČSN 73 0804 of 4 rooms each (halls opened by large gates, so that τ stays within
// the carried τe rows, and ČSN 73 0845 warehouses with τe given, each with a route variant of two
// routes too), beside the time to load the same
// document (reading the file and making its objects) and to parse its bytes alone. Opening
// documents of 50 to 3 200 compartments of 10 rooms beside parsing them shows whether opening
// grows with the document as parsing does. Aim: a recalculation faster than parsing the same
// document, each route segment calculated once a recalculation.
#include "core/datafile/DataFile.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "support/Dokument02.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using namespace kx::bench;

namespace {

constexpr int UsekCount = 200;
constexpr int RoomsPerUsek = 10;
constexpr int Usek04Count = 50;
constexpr int RoomsPerUsek04 = 4;

// A document of `useky` ČSN 73 0802 compartments of RoomsPerUsek rooms (and, when asked, the
// production compartments) saved into the folder.
QString WriteDocument(const QString& file, int useky, int useky04)
{
    tDataFile d;
    QStringList allRooms;
    QStringList list;
    Useky02(d, useky, allRooms, list);
    for (int u = 0; u < useky04; ++u) {
        QStringList rooms;
        for (int r = 0; r < RoomsPerUsek04; ++r) {
            const int i = u * RoomsPerUsek04 + r;
            rooms.append(Guid(7, i));
            Room04(d, rooms.last(), i, u % 2 ? 45 : 4);
        }
        Usek04(d, u, rooms);
        allRooms.append(rooms);
        list.append(Guid(6, u));
    }
    Objekt(d, allRooms, list);
    d.SaveToFile(file);
    return file;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& DocumentFile()
{
    static const QString name =
        WriteDocument(Folder().filePath(u"velky-objekt.kxc"_s), UsekCount, Usek04Count);
    return name;
}

// The documents of the opening series, written once per size.
const QString& SizedDocument(int useky)
{
    static QHash<int, QString> files;
    auto it = files.find(useky);
    if (it == files.end())
        it = files.insert(useky, WriteDocument(Folder().filePath(u"objekt-%1.kxc"_s.arg(useky)), useky, 0));
    return it.value();
}

void BM_LoadDocument(benchmark::State& state)
{
    (void)StandardsTables::instance();
    const QString file = DocumentFile();
    for (auto _ : state) {
        auto doc = tDokument::Open(file);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["compartments"] = UsekCount + Usek04Count;
    state.counters["rooms"] = UsekCount * RoomsPerUsek + Usek04Count * RoomsPerUsek04;
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_RecalcDocument(benchmark::State& state)
{
    (void)StandardsTables::instance();
    auto doc = tDokument::Open(DocumentFile());
    int failed = 0;
    int segments = 0;
    int segments04 = 0;
    for (auto _ : state) {
        ModelContext(doc->Data()).VypoctyUsekuCesty02 = 0;
        ModelContext(doc->Data()).VypoctyUsekuCesty04 = 0;
        failed = doc->Prepocitej();
        segments = ModelContext(doc->Data()).VypoctyUsekuCesty02;
        segments04 = ModelContext(doc->Data()).VypoctyUsekuCesty04;
    }
    state.counters["compartments"] = UsekCount + Usek04Count;
    state.counters["segment_calculations"] = segments;
    state.counters["segment_calculations_0804"] = segments04;
    state.counters["production"] = Usek04Count;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_RecalcDocument)->Unit(benchmark::kMillisecond);

// The baseline of both: the same file only read and parsed into sections.
void BM_ParseDocument(benchmark::State& state)
{
    const QString file = DocumentFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tDataFile::CreateFromFile(file));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_OpenSized(benchmark::State& state)
{
    (void)StandardsTables::instance();
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = tDokument::Open(file);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0) * RoomsPerUsek);
}
BENCHMARK(BM_OpenSized)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

void BM_ParseSized(benchmark::State& state)
{
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tDataFile::CreateFromFile(file));
    state.counters["rooms"] = static_cast<double>(state.range(0) * RoomsPerUsek);
}
BENCHMARK(BM_ParseSized)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
