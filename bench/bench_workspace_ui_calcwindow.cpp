// From a keystroke to the result shown: a room's fire load written through the calculation
// window, the change mark, the background calculation of its compartment of 50 rooms and the
// results list filled, beside the same compartment calculated headless in the same run. The
// window's delay after the last keystroke (600 ms by default) is set to 1 ms here: what is
// measured is the window's cost beyond it.
#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"
#include "support/Dokument02.h"
#include "support/WidgetsApplication.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/ui/MainVyp.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using namespace kx::bench;

namespace {

constexpr int Rooms = 50;

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// One compartment of 50 office rooms.
const QString& DocumentFile()
{
    static const QString file = [] {
        tDataFile d;
        d.WriteInteger(QString::fromUtf16(cDesktopSection), u"Verze"_s, 5);
        QStringList rooms;
        for (int i = 0; i < Rooms; ++i) {
            rooms.append(Guid(5, i));
            Room(d, rooms.last(), i);
        }
        Usek(d, 0, rooms);
        const QString objekt = QString::fromUtf16(cObjektSection);
        d.WriteString(objekt, u"Budovy"_s, wsCommaSep, u"Administrativní budova"_s);
        d.WriteString(objekt, u"Místnosti"_s, wsCommaSep, rooms.join(u','));
        d.WriteString(objekt, u"Úseky"_s, wsCommaSep, Guid(1, 0));
        const QString name = Folder().filePath(u"padesat-mistnosti.kxc"_s);
        d.SaveToFile(name);
        return name;
    }();
    return file;
}

void BM_KeystrokeToResult(benchmark::State& state)
{
    ensureWidgetsApplication();
    (void)StandardsTables::instance();
    _Ini().WriteInteger(u"Program"_s, u"VypDelay"_s, 1);
    std::unique_ptr<T_MainVyp> window(T_MainVyp::CreateFromFile(DocumentFile(), QString()));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* calc = dynamic_cast<tRunVypocet*>(&window->Calculation());
    tPol* room = window->Mistnosti()->rPol(0);
    if (!calc || !room) {
        state.SkipWithError("the window has no background calculation or no room");
        return;
    }
    // The compartment shown on its page, as the user types into its editor.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    window->findChild<QListWidget*>(u"lbUseky"_s)->setCurrentRow(0);
    window->WaitVypocet();
    int value = 0;
    for (auto _ : state) {
        const int shown = calc->Zobrazeno();
        {
            auto zapis = window->ZapisDokumentu();
            room->WriteFloat(u"PNM"_s, 20 + value++ % 30);
        }
        window->wZmena(true);
        QElapsedTimer waited;
        waited.start();
        while (calc->Zobrazeno() == shown && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (calc->Zobrazeno() == shown) {
            state.SkipWithError("no result within 10 s");
            break;
        }
        benchmark::DoNotOptimize(window->VysledkyPR()->count());
    }
    window->wZmena(false);
}
BENCHMARK(BM_KeystrokeToResult)->Unit(benchmark::kMillisecond);

// The baseline: the same compartment written and calculated headless.
void BM_HeadlessCalculation(benchmark::State& state)
{
    (void)StandardsTables::instance();
    auto doc = tDokument::Open(DocumentFile());
    tPol* usek = doc->Useky().Items().value(0).object;
    tPol* room = doc->Mistnosti().Items().value(0).object;
    int value = 0;
    for (auto _ : state) {
        room->WriteFloat(u"PNM"_s, 20 + value++ % 30);
        usek->Vypocet();
        benchmark::DoNotOptimize(usek->GetResult());
    }
}
BENCHMARK(BM_HeadlessCalculation)->Unit(benchmark::kMillisecond);

} // namespace
