// Loading and saving a large calculation document against a plain read and write of the same
// bytes, and key look-up in a large section.
#include "core/datafile/DataFile.h"
#include "core/text/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Times parsing and saving one generated document, together and apart, against copying the same
// bytes, then single-key reads and writes in one huge section. The document benchmarks call
// DocumentFile before their timing loops, so generating the file stays out of the measured time
// and later callers reuse it. The section benchmarks time no file access: LargeSection fills a
// document in memory and prepares the keys to ask for.
constexpr int SectionCount = 2000;
constexpr int KeysPerSection = 100;

// About 20 MB: 2000 sections of 100 typed keys (texts in Czech and reals), 400,000 lines.
const QString& DocumentFile()
{
    // Must come before name, whose initialiser needs the folder, and must be static: a plain local
    // QTemporaryDir would delete the file on return.
    static QTemporaryDir dir;
    static const QString name = [] {
        tDataFile doc;
        for (int s = 0; s < SectionCount; ++s) {
            const QString section = u"\\Místnost\\{6F9619FF-8B86-D011-B42D-00C04FC9%1}\\"_s.arg(s, 4, 10, QChar(u'0'));
            for (int k = 0; k < KeysPerSection; ++k) {
                const QString key = u"Polozka%1"_s.arg(k);
                if (k % 2)
                    doc.WriteFloat(section, key, s * 1.25 + k / 7.0);
                else
                    doc.WriteString(section, key, wsString, u"Požárně nebezpečný prostor č. %1, podlaží %2, obvodové konstrukce a vybavení místnosti (stávající stav, 1. etapa výstavby)"_s.arg(k).arg(s));
            }
        }
        const QString file = dir.filePath(u"velky.kxc"_s);
        doc.SaveToFile(file);
        return file;
    }();
    return name;
}

void BM_PlainReadWrite(benchmark::State& state)
{
    const QString source = DocumentFile();
    const QString target = source + u".kopie"_s;
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile in(source);
        in.open(QIODevice::ReadOnly);
        const QByteArray data = in.readAll();
        QSaveFile out(target);
        out.open(QIODevice::WriteOnly);
        out.write(data);
        out.commit();
        bytes += data.size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_PlainReadWrite)->Unit(benchmark::kMillisecond);

void BM_LoadSave(benchmark::State& state)
{
    const QString source = DocumentFile();
    const QString target = source + u".ulozeny"_s;
    for (auto _ : state) {
        auto doc = tDataFile::CreateFromFile(source);
        doc->SaveToFile(target);
    }
    // The size counts once per pass although it is both read and written, as in BM_PlainReadWrite,
    // so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * QFile(source).size());
    state.counters["MB"] = static_cast<double>(QFile(source).size()) / 1e6;
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    const QString source = DocumentFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tDataFile::CreateFromFile(source));
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    const QString source = DocumentFile();
    auto doc = tDataFile::CreateFromFile(source);
    const QString target = source + u".ulozeny"_s;
    for (auto _ : state)
        doc->SaveToFile(target);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// One section of 2 * keys lines, and look-up names spread over it.
struct LargeSection
{
    explicit LargeSection(int keys)
    {
        QStringList lines{u"[\\Tabulka\\]"_s};
        for (int k = 0; k < keys; ++k) {
            lines << u"Klic%1=%2"_s.arg(k).arg(k);
            lines << u"Klic%1.type=2"_s.arg(k);
        }
        doc.AppendFrom(lines);
        // 7919 shares no factor with 1000 or 100000, so the probes jump about the section without
        // early repeats: with 1000 keys, i = 1 gives 919 and i = 2 gives 838. The capitals differ
        // from the stored Klic names, so a hit needs matching that ignores case. keys must not be
        // zero here.
        for (int i = 0; i < 1024; ++i)
            probes << u"KLIC%1"_s.arg((i * 7919) % keys);
        // The key index is built by the first look-up.
        doc.ReadInteger(u"\\Tabulka\\"_s, probes[0], 0);
    }

    tDataFile doc;
    QStringList probes;
};

void BM_LookupLargeSection(benchmark::State& state)
{
    LargeSection large(static_cast<int>(state.range(0)));
    qsizetype i = 0;
    // There are 1024 probes, a power of two, so the mask wraps i = 1024 back to probe 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(large.doc.ReadInteger(u"\\Tabulka\\"_s, large.probes[i++ & 1023], 0));
}
BENCHMARK(BM_LookupLargeSection)->Arg(1000)->Arg(100000);

void BM_WriteLargeSection(benchmark::State& state)
{
    LargeSection large(100000);
    qsizetype i = 0;
    for (auto _ : state) {
        // The 1024 probes are distinct here, so when a key comes round again its new value is 1024
        // higher than the last one written, not a repeat.
        large.doc.WriteInteger(u"\\Tabulka\\"_s, large.probes[i & 1023], static_cast<int>(i));
        ++i;
    }
}
BENCHMARK(BM_WriteLargeSection);

} // namespace
