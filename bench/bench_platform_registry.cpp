// The settings store's file of many values under one key, read and written back.
#include "platform/Registry.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

using namespace kx;

namespace {

// Names run from Soubor0 upwards without repeats, so the one key ends up holding exactly count
// values.
QByteArray ManyValues(int count)
{
    Registry store(QString{});
    for (int i = 0; i < count; ++i)
        store.setValue(u"Software\\Kestrom Software\\Kalorix\\Recent", QStringLiteral("Soubor%1").arg(i),
                       QStringLiteral("C:\\Výpočty\\dům %1.kxc").arg(i));
    return store.saveBytes();
}

void BM_RegistryLoadAndSaveOneKey(benchmark::State& state)
{
    const QByteArray bytes = ManyValues(int(state.range(0)));
    for (auto _ : state) {
        // A fresh store on each pass makes every load start empty instead of overwriting the
        // values of the pass before.
        Registry store(QString{});
        benchmark::DoNotOptimize(store.loadBytes(bytes));
        benchmark::DoNotOptimize(store.saveBytes().size());
    }
    state.SetComplexityN(state.range(0));
}
// The sizes are 2500, the powers of 4 between the limits (4096, 16384, 65536) and 160000.
BENCHMARK(BM_RegistryLoadAndSaveOneKey)
    ->RangeMultiplier(4)
    ->Range(2500, 160000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
