// A 100-page report built and written to PDF by our page engine, beside LibreOffice headless
// converting the same content (our RTF of it) to PDF. Both are measured in real time: the
// conversion runs in another process.
#include "../tests/report/LibreOffice.h"
#include "../tests/report/ReportFixture.h"

#include "report/PdfOutput.h"
#include "report/RtfWriter.h"
#include "support/GuiApplication.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

using kx::bench::ensureApplication;

namespace {

constexpr int Chapters = 50; // two pages each

void BM_ReportToPdf(benchmark::State& state)
{
    ensureApplication();
    for (auto _ : state) {
        kx::RichDocument doc;
        kx::test::BuildReport(doc, Chapters);
        const QByteArray pdf = kx::PdfBytes(doc);
        benchmark::DoNotOptimize(pdf.size());
    }
}
BENCHMARK(BM_ReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReportToRtf(benchmark::State& state)
{
    ensureApplication();
    kx::RichDocument doc;
    kx::test::BuildReport(doc, Chapters);
    for (auto _ : state) {
        const QByteArray rtf = kx::RtfDocument(doc);
        benchmark::DoNotOptimize(rtf.size());
    }
}
BENCHMARK(BM_ReportToRtf)->Unit(benchmark::kMillisecond)->UseRealTime();

// One long table of state.range(0) rows over several pages: the sizes beside each other show
// whether the time grows with the rows alone.
void BM_TableToPdf(benchmark::State& state)
{
    ensureApplication();
    kx::RichDocument doc;
    kx::test::BuildTable(doc, int(state.range(0)));
    for (auto _ : state) {
        const QByteArray pdf = kx::PdfBytes(doc);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TableToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(100)->Arg(200)->Arg(400)->Complexity();

// The baseline: LibreOffice's own start, reading of the RTF and PDF export. Its profile is made
// once before the timing, as a user's installation has it already.
void BM_LibreOfficeRtfToPdf(benchmark::State& state)
{
    ensureApplication();
    if (kx::test::LibreOfficeProgram().isEmpty()) {
        state.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    QTemporaryDir dir, profile;
    kx::RichDocument doc;
    kx::test::BuildReport(doc, Chapters);
    const QString rtf = dir.filePath(u"zprava.rtf"_s);
    kx::WriteRtf(rtf, doc);
    const QString out = dir.filePath(u"lo"_s);
    if (!kx::test::LibreOfficeToPdf(profile.path(), {rtf}, out)) {
        state.SkipWithError("LibreOffice did not convert the report");
        return;
    }
    for (auto _ : state)
        if (!kx::test::LibreOfficeToPdf(profile.path(), {rtf}, out))
            state.SkipWithError("LibreOffice did not convert the report");
}
BENCHMARK(BM_LibreOfficeRtfToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
