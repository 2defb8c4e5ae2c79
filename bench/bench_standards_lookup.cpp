// Look-ups of the standards tables, as a compartment calculation makes them.
#include "standards/StandardsTables.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace kx;

namespace {

// The callers run this once before their loops, so that the loops time the look-ups and not the
// building of the tables.
const StandardsTables& T()
{
    return StandardsTables::instance();
}

void BM_Val2idx(benchmark::State& state)
{
    const std::vector<double> keys{5, 10, 15, 20, 30, 45, 60, 90, 120, 180, 240, 360, 600};
    double v = 0;
    T(); // built before the measurement
    for (auto _ : state) {
        // v climbs from 7.3 to 700.8 and then restarts at 0, so the look-ups also fall below the
        // first key (5) and beyond the last (600).
        v = v > 700 ? 0 : v + 7.3;
        benchmark::DoNotOptimize(Val2idx(v, keys));
    }
}
BENCHMARK(BM_Val2idx);

void BM_SPB(benchmark::State& state)
{
    double h = 0;
    T(); // built before the measurement
    for (auto _ : state) {
        // The argument changes on each pass, so that one repeated look-up is not what is measured:
        // 1.7, 3.4 and so on up to 61.2, then 0.
        h = h > 60 ? 0 : h + 1.7;
        benchmark::DoNotOptimize(T().TabSPB->SPB(tkSmisene, 42, 1.05, h));
    }
}
BENCHMARK(BM_SPB);

void BM_OdstupF(benchmark::State& state)
{
    double pv = 10;
    T(); // built before the measurement
    for (auto _ : state) {
        // Runs from 10 in steps of 3.1 up to 180.5, the first value over the limit, then returns
        // to 10.
        pv = pv > 180 ? 10 : pv + 3.1;
        benchmark::DoNotOptimize(T().TabF->Odstup(3, 4.5, 70, pv));
    }
}
BENCHMARK(BM_OdstupF);

void BM_Tab15(benchmark::State& state)
{
    double l = 3;
    T(); // built before the measurement
    for (auto _ : state) {
        // The limit is tested before the step, so the last value used is 35.2, not 35.
        l = l > 35 ? 3 : l + 0.7;
        benchmark::DoNotOptimize(T().Tab15->Odstup(3.4, l));
    }
}
BENCHMARK(BM_Tab15);

void BM_MaxRozmer(benchmark::State& state)
{
    double a = 0.3;
    T(); // built before the measurement
    for (auto _ : state) {
        a = a > 1.3 ? 0.3 : a + 0.013;
        benchmark::DoNotOptimize(T().TabMaxRozm->MaxRozmer(a, 30, 3, tkNehorlave, false));
    }
}
BENCHMARK(BM_MaxRozmer);

void BM_TabE(benchmark::State& state)
{
    double sm = 5;
    T(); // built before the measurement
    for (auto _ : state) {
        // Grows by a factor, not a step: 5, 6.5, 8.45 and so on, passing 5000 after 27 steps, so
        // small values get as many look-ups as large ones.
        sm = sm > 5000 ? 5 : sm * 1.3;
        benchmark::DoNotOptimize(T().TabE->K(sm, 6, 0.2));
    }
}
BENCHMARK(BM_TabE);

void BM_TauE(benchmark::State& state)
{
    double tau = 5;
    T(); // built before the measurement
    for (auto _ : state) {
        // The values are 16, 27 and so on to 610, then 5 again.
        tau = tau > 600 ? 5 : tau + 11;
        benchmark::DoNotOptimize(T().TabTauE->TauE(tau, 0.03));
    }
}
BENCHMARK(BM_TauE);

void BM_Alfa(benchmark::State& state)
{
    double hf = 1.5;
    T(); // built before the measurement
    for (auto _ : state) {
        hf = hf > 3 ? 1.5 : hf + 0.05;
        // The second argument stays 1 below hf, so it sweeps from 0.5 to about 2 while the others
        // are fixed.
        benchmark::DoNotOptimize(T().TabAlfaDin->Alfa(3.2, hf - 1, 2.5, 2));
    }
}
BENCHMARK(BM_Alfa);

void BM_BuildTabF(benchmark::State& state)
{
    // The source lines are fetched once outside the loop; each pass then times only the
    // construction of a table from them.
    const QStringList lines = StandardsTables::SourceLines(QStringLiteral("Tab_F"));
    for (auto _ : state)
        benchmark::DoNotOptimize(tTabulkaF(lines).RangeHu.size());
}
BENCHMARK(BM_BuildTabF);

} // namespace
