#include "core/text/Cp1250.h"


#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kx {

namespace {

// Characters of the bytes 0x80..0xFF. The five unassigned bytes keep their own value as the
// character, so that every byte survives a round trip.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // 0xF8
};

// Reverse look-up: every character of the code page lies in U+0000..U+02FF or U+2000..U+212F,
// so two small direct tables replace a search. 0 marks "no byte" (byte 0 is U+0000, handled apart).
struct ReverseTables
{
    std::array<std::uint8_t, 0x300> latin{};
    std::array<std::uint8_t, 0x130> punct{};
};

constexpr ReverseTables makeReverse()
{
    ReverseTables t;
    for (int i = 0; i < 0x80; ++i)
        t.latin[i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 128; ++i) {
        const char16_t c = kHigh[i];
        const auto b = static_cast<std::uint8_t>(0x80 + i);
        if (c < 0x300)
            t.latin[c] = b;
        else
            t.punct[c - 0x2000] = b;
    }
    return t;
}

constexpr ReverseTables kReverse = makeReverse();

constexpr std::array<char16_t, 256> makeAll()
{
    std::array<char16_t, 256> t{};
    for (int i = 0; i < 0x80; ++i)
        t[i] = static_cast<char16_t>(i);
    for (int i = 0; i < 128; ++i)
        t[0x80 + i] = kHigh[i];
    return t;
}

// Every byte's character, for a look-up without a branch.
constexpr std::array<char16_t, 256> kAll = makeAll();

inline int byteOf(char16_t c) noexcept
{
    if (c < 0x80)
        return c;
    if (c < 0x300) {
        const int b = kReverse.latin[c];
        return b ? b : -1;
    }
    if (c >= 0x2000 && c < 0x2130) {
        const int b = kReverse.punct[c - 0x2000];
        return b ? b : -1;
    }
    return -1;
}

} // namespace

QChar Cp1250Char(unsigned char byte) noexcept
{
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(kHigh[byte - 0x80]);
}

int Cp1250Byte(QChar ch) noexcept
{
    return byteOf(ch.unicode());
}

#if defined(__SSE2__)
namespace {

// Sixteen bytes widened into out; the few with the high bit (Czech letters among ASCII) are then
// taken from the table one by one.
inline void DecodeBlock(const unsigned char* in, char16_t* out) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
    for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)); high != 0; high &= high - 1) {
        const int k = __builtin_ctz(high);
        out[k] = kAll[in[k]];
    }
}

} // namespace
#endif

void Cp1250Decode(QByteArrayView bytes, char16_t* out) noexcept
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16)
        DecodeBlock(in + i, out + i);
#endif
    // Most of a document is ASCII: eight bytes without a high bit widen as they are.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, in + i, sizeof w);
        if ((w & 0x8080808080808080ull) == 0) {
            for (int k = 0; k < 8; ++k)
                out[i + k] = in[i + k];
        } else {
            for (int k = 0; k < 8; ++k)
                out[i + k] = kAll[in[i + k]];
        }
    }
    for (; i < n; ++i)
        out[i] = kAll[in[i]];
}

QString Cp1250ToString(QByteArrayView bytes)
{
    QString result(bytes.size(), Qt::Uninitialized);
    Cp1250Decode(bytes, reinterpret_cast<char16_t*>(result.data()));
    return result;
}

QByteArray StringToCp1250(QStringView text, bool* lossless)
{
    QByteArray result(text.size(), Qt::Uninitialized);
    const bool ok = StringToCp1250(text, result.data());
    if (lossless)
        *lossless = ok;
    return result;
}

#if defined(__SSE2__)
namespace {

// Eight characters narrowed into out; those beyond ASCII (Czech letters, a few a line) are then
// looked up one by one. False when one has no byte (it becomes '?').
inline bool EncodeBlock(const char16_t* in, char* out) noexcept
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    const __m128i ascii =
        _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
    // Two mask bits a character: the even one marks it.
    bool ok = true;
    for (unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(ascii)) & 0x5555u; other != 0; other &= other - 1) {
        const int k = __builtin_ctz(other) / 2;
        const int b = byteOf(in[k]);
        ok = ok && b >= 0;
        out[k] = b < 0 ? '?' : static_cast<char>(b);
    }
    return ok;
}

} // namespace
#endif

bool StringToCp1250(QStringView text, char* out) noexcept
{
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    bool ok = true;
    qsizetype i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8)
        ok = EncodeBlock(in + i, out + i) && ok;
#else
    // Four ASCII characters narrow as they are.
    for (; i + 4 <= n; i += 4) {
        std::uint64_t w;
        std::memcpy(&w, in + i, sizeof w);
        if ((w & 0xFF80FF80FF80FF80ull) != 0)
            break;
        for (int k = 0; k < 4; ++k)
            out[i + k] = static_cast<char>(in[i + k]);
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        const int b = byteOf(c);
        ok = ok && b >= 0;
        out[i] = b < 0 ? '?' : static_cast<char>(b);
    }
    return ok;
}

QString DecodeAnsiText(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return QString::fromUtf8(bytes.sliced(3));
    if (n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF))) {
        const bool little = p[0] == 0xFF;
        // A dangling odd byte at the end is not a character; it is dropped.
        const qsizetype units = (n - 2) / 2;
        QString result(units, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(result.data());
        for (qsizetype i = 0; i < units; ++i) {
            const unsigned char lo = p[2 + 2 * i + (little ? 0 : 1)];
            const unsigned char hi = p[2 + 2 * i + (little ? 1 : 0)];
            out[i] = char16_t(lo | (hi << 8));
        }
        return result;
    }
    return Cp1250ToString(bytes);
}

} // namespace kx
