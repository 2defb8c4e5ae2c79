// Opening a document in the calculation window, from the file to the window shown and painted with
// the selected compartment's results, at 50, 400 and 3 200 compartments of ten office rooms each,
// beside the headless open of the same files in the same run (reading the file and making its
// objects). From 20 compartments on, the window recalculates the compartments after it is shown
// (the shown one by the background calculation, the rest in slices from the event loop); `rest_ms`
// is the time until that is done. Aim: the window within 3x the headless open at every size,
// growing linearly with the document.
#include "core/datafile/DataFile.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "support/Dokument02.h"
#include "support/WidgetsApplication.h"
#include "workspace/ui/MainVyp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using namespace kx::bench;

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& SizedDocument(int useky)
{
    static QHash<int, QString> files;
    auto it = files.find(useky);
    if (it == files.end()) {
        tDataFile d;
        QStringList rooms;
        QStringList list;
        Useky02(d, useky, rooms, list);
        Objekt(d, rooms, list);
        const QString file = Folder().filePath(u"objekt-%1.kxc"_s.arg(useky));
        d.SaveToFile(file);
        it = files.insert(useky, file);
    }
    return it.value();
}

void BM_OpenInWindow(benchmark::State& state)
{
    ensureWidgetsApplication();
    (void)StandardsTables::instance();
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    double rest = 0;
    for (auto _ : state) {
        std::unique_ptr<T_MainVyp> window(T_MainVyp::CreateFromFile(file, QString()));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->show();
        // The window paints when the window system exposes it, which comes through the event
        // loop (repaint() before that paints nothing); the loop's timers, the recalculation's
        // slices among them, wait meanwhile.
        for (int i = 0; i < 1000 && !window->windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        state.PauseTiming();
        QElapsedTimer timer;
        timer.start();
        window->WaitVypocet();
        rest = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        window->wZmena(false);
        window.reset();
        state.ResumeTiming();
    }
    state.counters["rest_ms"] = rest;
    state.counters["compartments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenInWindow)->Arg(50)->Arg(400)->Arg(3200)->Unit(benchmark::kMillisecond);

// The baseline: the same file opened headless.
void BM_OpenHeadless(benchmark::State& state)
{
    (void)StandardsTables::instance();
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = tDokument::Open(file);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["compartments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenHeadless)->Arg(50)->Arg(400)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
