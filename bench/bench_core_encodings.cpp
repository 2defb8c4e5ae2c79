// The storable encodings on document-sized texts, beside plain zlib + hex of the same bytes
// (what the encodings cost beyond the compression itself).
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <zlib.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// glibc returns freed heap to the system until the first large block has been freed, after which
// it keeps it; a real program is past that point long before it encodes anything. Without this,
// whichever benchmark runs first pays page faults for zlib's state on every call.
[[maybe_unused]] const bool kHeapWarmed = [] {
    QByteArray big(8 << 20, '\0');
    return !big.isEmpty();
}();

// Text in the shape of a calculation document, about `size` characters.
QString documentText(qsizetype size)
{
    QString s;
    s.reserve(size + 200);
    for (int i = 0; s.size() < size; ++i)
        s += u"[\\Úsek\\{6F9619FF-8B86-D011-B42D-00C04FC9%1}\\Místnost\\]\r\n"
             u"Název=Kancelář č. %1 – sklad hořlavin\r\nPn=45,5\r\nan=1,10\r\nS=%2,25\r\n"
             u"Osoby=\"10\\5,5\\Osoby\",2\\1\\\r\n"_s.arg(i % 10000, 4, 10, QChar(u'0')).arg(i % 97);
    s.truncate(size);
    return s;
}

void args(benchmark::internal::Benchmark* b)
{
    b->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);
}

void BM_StringToHex(benchmark::State& state)
{
    const QString text = documentText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::StringToHex(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_StringToHex)->Apply(args);

void BM_HexToString(benchmark::State& state)
{
    const QString hex = kx::StringToHex(documentText(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::HexToString(hex));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_HexToString)->Apply(args);

void BM_StringToBase64(benchmark::State& state)
{
    const QString text = documentText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::StringToBase64(text));
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_StringToBase64)->Apply(args);

void BM_Base64ToString(benchmark::State& state)
{
    const QString b64 = kx::StringToBase64(documentText(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::Base64ToString(b64));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64ToString)->Apply(args);

void BM_StreamToString(benchmark::State& state)
{
    const QByteArray stream = kx::StringToCp1250(documentText(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::StreamToString(stream));
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_StreamToString)->Apply(args);

void BM_StringToStream(benchmark::State& state)
{
    const QString stored = kx::StreamToString(kx::StringToCp1250(documentText(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(kx::StringToStream(stored));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StringToStream)->Apply(args);

// The floor: zlib's one-call compress of the same UTF-16 bytes and Qt's hex of the result.
void BM_PlainZlibHex(benchmark::State& state)
{
    const QString text = documentText(state.range(0));
    const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray out(static_cast<qsizetype>(compressBound(static_cast<uLong>(bytes.size()))), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf len = static_cast<uLongf>(out.size());
        compress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(bytes.constData()),
                 static_cast<uLong>(bytes.size()));
        benchmark::DoNotOptimize(out.left(static_cast<qsizetype>(len)).toHex());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainZlibHex)->Apply(args);

void BM_PlainZlibUnhex(benchmark::State& state)
{
    const QString text = documentText(state.range(0));
    const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    QByteArray packed(static_cast<qsizetype>(compressBound(static_cast<uLong>(bytes.size()))), Qt::Uninitialized);
    uLongf plen = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &plen, reinterpret_cast<const Bytef*>(bytes.constData()),
             static_cast<uLong>(bytes.size()));
    const QByteArray hex = packed.left(static_cast<qsizetype>(plen)).toHex();
    QByteArray out(bytes.size(), Qt::Uninitialized);
    for (auto _ : state) {
        const QByteArray raw = QByteArray::fromHex(hex);
        uLongf len = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(raw.constData()),
                   static_cast<uLong>(raw.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainZlibUnhex)->Apply(args);

} // namespace
