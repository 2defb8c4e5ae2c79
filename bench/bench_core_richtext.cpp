// Writing a protocol with tables through the markup converter, and the native format.
#include "core/richtext/ProtocolWindow.h"
#include "core/richtext/RichDocument.h"
#include "core/richtext/Tisk.h"
#include "core/richtext/ToRichView.h"
#include "support/GuiApplication.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

using kx::bench::ensureApplication;

namespace {

// Times writing a protocol of headings and tables through tTisk, then a save and load of the
// finished document. Window gives tTisk the RichDocument to write into and ignores hints, so no
// real window is needed. writeProtocol keeps the call order: BeginDoc first, each table's head
// closed before its rows, EndDoc last.
class Window : public kx::IProtocolWindow
{
public:
    Window() { doc.setStyles(kx::ProtocolStyleTable()); }
    kx::RichDocument& ProtocolEditor() override { return doc; }
    void ShowHint(const QString&) override {}
    kx::RichDocument doc;
};

// A compartment protocol: headings, result lines and a room table of the given rows.
void writeProtocol(kx::tTisk& tisk, int tables, int rows)
{
    tisk.BeginDoc();
    // BM_ProtocolWithTables runs this repeatedly on one tTisk, so each pass starts by clearing
    // instead of adding to the previous protocol.
    tisk.Clear();
    tisk.AddLine(u"^9^CPožární bezpečnost staveb"_s);
    for (int t = 0; t < tables; ++t) {
        tisk.AddLine(u"^7Požární úsek N1.%1^N"_s.arg(t));
        tisk.AddLine(u"Plocha S = 25,4 m^+2^#, ^5t^0^-e^# = 45 min"_s);
        QList<kx::rTabs> tabs;
        // Eight columns to match the eight tab-separated cells of the head and row lines; the
        // widths add up to 30 + 7 * 10 = 100.
        for (int c = 0; c < 8; ++c)
            tabs.append(kx::tTisk::AsTab(c == 0 ? 30 : 10, c == 0 ? kx::tbaLeft : kx::tbaCenter, kx::tblNone));
        tisk.OpenHead(tabs, -1);
        tisk.AddHeadLine(u"Místnost\tPlocha\tpn\tan\tps\tas\tkg/m2\tm2"_s);
        tisk.CloseHead();
        for (int r = 0; r < rows; ++r)
            tisk.AddLine(u"1.%1 Kancelář\t25,4\t40\t1,1\t5\t0,9\t‹pn.1›\t12,5"_s.arg(r));
        tisk.CloseTable();
    }
    tisk.EndDoc();
}

void BM_ProtocolWithTables(benchmark::State& state)
{
    ensureApplication();
    Window window;
    kx::tTisk tisk(window);
    for (auto _ : state)
        writeProtocol(tisk, 10, int(state.range(0)));
}
BENCHMARK(BM_ProtocolWithTables)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_SaveAndLoad(benchmark::State& state)
{
    ensureApplication();
    Window window;
    kx::tTisk tisk(window);
    writeProtocol(tisk, 10, 50);
    for (auto _ : state) {
        const QByteArray bytes = window.doc.save();
        // A new document each pass, so every load starts from an empty one; making and destroying
        // it is part of the measured time.
        kx::RichDocument back;
        back.load(bytes);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_SaveAndLoad)->Unit(benchmark::kMillisecond);

} // namespace
