/*
 * Sends text and bytes through the kx encoders and back: plain zlib packing, hex of packed text,
 * hex of packed binary streams, Base64 of packed code page 1250 text, and backslash escapes. One
 * table of eleven texts feeds the hex, escape and Base64 round trips, and separate tables of
 * damaged input expect an exception instead of partial data. Exact digits and messages are
 * compared as well, because a writer and reader that changed together would still pass a round
 * trip while losing stored data. Random input uses fixed seeds, and no test leaves state behind
 * for another.
 */
#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCzech = u"Příliš žluťoučký kůň úpěl ďábelské ódy"_s;

// The loop writes all 256 bytes, so the uninitialised buffer is never read. The counter is an int
// because an unsigned char could never reach 256 and the loop would not end.
QByteArray allBytes()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    return all;
}

// In code page 1250 bytes such as 0x8A stand for letters (Š, U+0160), while U+008A is a control
// character. Having both in one text shows whether the two get mixed up.
QString controlRange()  // U+0080..U+009F and the Czech letters around them
{
    QString s;
    for (char16_t c = 0x80; c <= 0x9F; ++c)
        s += QChar(c);
    return s + kCzech;
}

// A longer text in the shape of a calculation document.
QString documentText(int lines)
{
    // The parameter counts records, not text lines: each pass adds three lines, so 500 gives 1500.
    // One arg() call fills both %1 places with the same number.
    QString s;
    for (int i = 0; i < lines; ++i)
        s += u"[\\Úsek\\{%1}\\]\r\nPn=45,5\r\nNázev=Místnost č. %1 – sklad\r\n"_s.arg(i);
    return s;
}

// The index is the position in the Values list of the TextEncodings suite. A text added there
// needs a name at the same place here, since the array is read without a bounds check.
std::string textCaseName(size_t index)
{
    static const char* const names[] = {"Empty", "OneLetter", "Czech", "Controls", "Marker", "Backslashes",
                                        "C1Range", "AllBytes", "OutsideCodePage", "Nul", "Document"};
    return names[index];
}

} // namespace

// ---------------------------------------------------------------------------------------------
// zlib layer

TEST(Zlib, RoundTripsAndMatchesLibraryFormat)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("a"), allBytes(), documentText(500).toUtf8()}) {
        const QByteArray packed = kx::ZCompress(data);
        // Stops the test before packed[0] is read from a result that is too short.
        ASSERT_GE(packed.size(), 2);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // zlib header, not raw deflate
        EXPECT_EQ(kx::ZDecompress(packed), data);
        // What the library's own one-call function reads back.
        QByteArray plain(std::max<qsizetype>(1, data.size()), Qt::Uninitialized);
        // The length is read and written by uncompress: it goes in as the room available and comes
        // back as the bytes produced. The buffer has at least one byte, so even empty data gets a
        // real output address.
        uLongf len = static_cast<uLongf>(plain.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &len,
                             reinterpret_cast<const Bytef*>(packed.constData()), static_cast<uLong>(packed.size())),
                  Z_OK);
        // Cuts the buffer to what was really written. For empty data the length comes back as 0
        // and the one spare byte is dropped.
        EXPECT_EQ(plain.left(static_cast<qsizetype>(len)), data);
    }
    // Deflate shrinks a run of one byte about a thousandfold at best, so roughly a hundred bytes
    // are expected and the bound leaves ample room.
    EXPECT_LT(kx::ZCompress(QByteArray(100000, 'x'), 9).size(), 1000);
}

struct DamagedZlib
{
    const char* name;
    // Takes the packed bytes by value, so an entry can change its copy in place and return it.
    std::function<QByteArray(QByteArray)> damage;
};

class ZlibDamage : public ::testing::TestWithParam<DamagedZlib>
{
};

TEST_P(ZlibDamage, RaisesInsteadOfReturningPartialData)
{
    // The stream starts out valid, so the damage alone can cause the error. It must also be long
    // enough for byte 10, which one entry flips, to lie in the payload behind the two-byte header.
    const QByteArray good = kx::ZCompress(documentText(50).toUtf8());
    // Cutting four bytes removes exactly the checksum that ends a zlib stream. Extra bytes or a
    // second stream after the end count as damage too, so input must be one stream and nothing
    // more.
    const QByteArray bad = GetParam().damage(good);
    EXPECT_THROW(kx::ZDecompress(bad), kx::EZlibError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Zlib, ZlibDamage, ::testing::Values(
    DamagedZlib{"Empty",          [](QByteArray) { return QByteArray(); }},
    DamagedZlib{"HeaderOnly",     [](QByteArray d) { return d.left(2); }},
    DamagedZlib{"Truncated",      [](QByteArray d) { return d.left(d.size() / 2); }},
    DamagedZlib{"NoChecksum",     [](QByteArray d) { return d.left(d.size() - 4); }},
    DamagedZlib{"BadChecksum",    [](QByteArray d) { d[d.size() - 1] = char(d[d.size() - 1] ^ 1); return d; }},
    DamagedZlib{"BadHeader",      [](QByteArray d) { d[0] = 0x12; return d; }},
    DamagedZlib{"FlippedPayload", [](QByteArray d) { d[10] = char(d[10] ^ 0x55); return d; }},
    DamagedZlib{"TrailingBytes",  [](QByteArray d) { return d + "xyz"; }},
    DamagedZlib{"TwoStreams",     [](QByteArray d) { return d + d; }},
    DamagedZlib{"NotZlib",        [](QByteArray) { return QByteArray("hello world"); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Zlib, OutputPastTheLimitIsRefusedWithACzechMessage)
{
    // A megabyte of zeros packs into about a kilobyte: a small value that inflates a thousandfold.
    const QByteArray bomb = kx::ZCompress(QByteArray(1 << 20, '\0'));
    // 1048576 zeros at about 1032 to 1 give some 1016 bytes. Without this small size the limit
    // test below would prove nothing.
    ASSERT_LT(bomb.size(), 2048);
    try {
        // 64 * 1024 is the 65536 that the message has to quote.
        kx::ZDecompress(bomb, 64 * 1024);
        FAIL();
    } catch (const kx::EZlibError& e) {
        EXPECT_TRUE(e.message().startsWith(u"Komprimovaná data se rozbalují na víc než 65536 bajtů"_s)) << e.message().toStdString();
    }
    EXPECT_EQ(kx::ZDecompress(bomb).size(), 1 << 20) << "the default limit is what the length can justify";
    // zlib packs at most 1032 bytes into one; nothing longer than a document's multiple at all.
    EXPECT_EQ(kx::ZDecompressLimit(0), 0);
    // 1000 packed bytes may grow to 1032064: the best zlib ratio plus 64 bytes of slack for tiny
    // inputs.
    EXPECT_EQ(kx::ZDecompressLimit(1000), 1000 * 1032 + 64);
    // By ratio alone 1 GiB of input would allow over a terabyte, so the limit stops at 256 MiB.
    EXPECT_EQ(kx::ZDecompressLimit(qsizetype(1) << 30), qsizetype(256) << 20);
}

TEST(Zlib, ErrorCarriesCzechMessage)
{
    try {
        // The length is given explicitly. The data stops right after the two header bytes and the
        // first payload byte, which must be reported as incomplete.
        kx::ZDecompress(QByteArray("\x78\x9C\x4B", 3));
        FAIL();
    } catch (const kx::EZlibError& e) {
        EXPECT_EQ(e.message(), u"Komprimovaná data nejsou úplná"_s);
    }
}

// ---------------------------------------------------------------------------------------------
// Hex

TEST(Hex, WorkedValues)
{
    // Pins the exact digits, and with them the layout and compression settings of stored values. A
    // round trip alone would not notice a change in either.
    EXPECT_EQ(kx::StringToHex(u"abc"_s), u"789C4B64486248660000049A0127"_s);
    EXPECT_EQ(kx::HexToString(u"789C4B64486248660000049A0127"_s), u"abc"_s);
    // The 29th digit has no partner and is ignored, so the 14 complete bytes still decode.
    EXPECT_EQ(kx::HexToString(u"789C4B64486248660000049A01275"_s), u"abc"_s);  // a last single digit
    // Blanks around the digits and lower-case digits are accepted. A blank between digits is an
    // error, as the HexDamage table shows.
    EXPECT_EQ(kx::HexToString(u"  789c4b64486248660000049a0127 \r\n"_s), u"abc"_s);
    EXPECT_TRUE(kx::StringToHex(QString()).isEmpty());
    EXPECT_TRUE(kx::HexToString(QString()).isEmpty());
    // Blank text counts as empty instead of as a damaged stream.
    EXPECT_TRUE(kx::HexToString(u" \t\r\n"_s).isEmpty());
}

class TextEncodings : public ::testing::TestWithParam<QString>
{
};

TEST_P(TextEncodings, HexRoundTrip)
{
    const QString hex = kx::StringToHex(GetParam());
    // Stored hex must be upper case without separators, although the reader is more tolerant.
    for (const QChar c : hex)
        ASSERT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << hex.toStdString();
    EXPECT_EQ(kx::HexToString(hex), GetParam());
}

TEST_P(TextEncodings, EscapeRoundTrip)
{
    // Without the prefix, a text that itself starts with the marker must survive too. Its
    // backslashes are doubled on the way out, so the reader does not take it for a marker.
    for (const bool prefix : {false, true}) {
        const QString esc = kx::StringToEscStr(GetParam(), prefix);
        EXPECT_FALSE(esc.contains(u'\t') || esc.contains(u'\n') || esc.contains(u'\r'));
        EXPECT_EQ(kx::EscStrToString(esc), GetParam());
    }
}

TEST_P(TextEncodings, Base64RoundTrip)
{
    // Base64 goes through code page 1250: other characters come back as '?'.
    const QString expected = kx::Cp1250ToString(kx::StringToCp1250(GetParam()));
    // The expected text has already made the same lossy trip through the code page, so characters
    // it cannot hold do not fail the comparison.
    const QString b64 = kx::StringToBase64(GetParam());
    EXPECT_FALSE(b64.isEmpty());
    EXPECT_EQ(kx::Base64ToString(b64), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Encodings, TextEncodings, ::testing::Values(
    QString(),
    u"a"_s,
    kCzech,
    u"tab\there \"quoted\" back\\slash\r\nline\\"_s,
    u"\\\\\\Esc\\\\\\:starts with the marker"_s,
    u"\\x \\ \\\\n"_s,
    controlRange(),
    kx::Cp1250ToString(allBytes()),
    u"mimo kódovou stránku: \u4E2D\u6587 \U0001F600"_s,
    QString(1, QChar(0)) + u"nul"_s,
    documentText(2000)),
    [](const auto& info) { return textCaseName(info.index); });
// clang-format on

struct BadHex
{
    const char* name;
    QString digits;
    // Tells which stage must fail: turning digits into bytes, or unpacking those bytes. A single
    // digit is valid hex but leaves no complete byte, so it belongs to the second stage.
    bool convertError;  // otherwise the zlib layer's error
};

class HexDamage : public ::testing::TestWithParam<BadHex>
{
};

TEST_P(HexDamage, RaisesDocumentedError)
{
    if (GetParam().convertError)
        EXPECT_THROW(kx::HexToString(GetParam().digits), kx::EConvertError);
    else
        EXPECT_THROW(kx::HexToString(GetParam().digits), kx::EZlibError);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Hex, HexDamage, ::testing::Values(
    BadHex{"NotHex",        u"789C4B6448624866000G049A0127"_s, true},
    BadHex{"InnerBlank",    u"789C 4B64486248660000049A0127"_s, true},
    BadHex{"NonAscii",      u"789CŘ4"_s,                        true},
    BadHex{"Sign",          u"-1"_s,                            true},
    BadHex{"OneDigit",      u"7"_s,                             false},
    BadHex{"Truncated",     u"789C4B64486248660000"_s,          false},
    BadHex{"TrailingBytes", u"789C4B64486248660000049A012700"_s, false},
    BadHex{"NotZlib",       u"0123456789ABCDEF"_s,              false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Hex, ConvertErrorNamesThePair)
{
    try {
        // The first pair is valid, so the message must name the second one and not the whole text.
        kx::HexToString(u"78ZZ"_s);
        FAIL();
    } catch (const kx::EConvertError& e) {
        EXPECT_EQ(e.message(), u"'$ZZ' není platné celé číslo"_s);
    }
}

// ---------------------------------------------------------------------------------------------
// Streams

TEST(Stream, AllBytesRoundTrip)
{
    const QByteArray all = allBytes();
    // Every byte passes through a code page 1250 character, so the mapping must be reversible for
    // all 256 values, including those the code page leaves unassigned.
    const QString stored = kx::StreamToString(all);
    // Two bytes per stream byte inside the compression.
    EXPECT_EQ(kx::HexToString(stored), kx::Cp1250ToString(all));
    EXPECT_EQ(kx::StringToStream(stored), all);
    EXPECT_EQ(kx::StringToStream(u"  "_s + stored + u"\r\n"_s), all);
}

TEST(Stream, EmptyAndBlank)
{
    EXPECT_TRUE(kx::StreamToString(QByteArray()).isEmpty());
    EXPECT_TRUE(kx::StringToStream(QString()).isEmpty());
    EXPECT_TRUE(kx::StringToStream(u" \r\n\t"_s).isEmpty());
}

TEST(Stream, RandomBinaryRoundTrip)
{
    QRandomGenerator rng(1250);
    // The sizes run from a single byte to one byte past 64 KiB, where a 16-bit length or a fixed
    // buffer would show.
    for (const int size : {1, 2, 1000, 65537}) {
        QByteArray data(size, Qt::Uninitialized);
        for (auto& b : data)
            b = static_cast<char>(rng.bounded(256));
        EXPECT_EQ(kx::StringToStream(kx::StreamToString(data)), data) << size;
    }
}

TEST(Stream, DamagedTextRaises)
{
    EXPECT_THROW(kx::StringToStream(u"XY"_s), kx::EConvertError);
    // Valid digits, but just the zlib header, so the error comes from unpacking.
    EXPECT_THROW(kx::StringToStream(u"789C"_s), kx::EZlibError);
}

// ---------------------------------------------------------------------------------------------
// Base64

TEST(Base64, LinesOf76WithoutFinalBreak)
{
    QString text;
    QRandomGenerator rng(7);
    for (int i = 0; i < 3000; ++i)  // barely compressible, so many lines
        text += kx::Cp1250Char(static_cast<unsigned char>(rng.bounded(0x20, 256)));
    const QString b64 = kx::StringToBase64(text);
    const QStringList lines = b64.split(u"\r\n"_s);
    // Several lines are needed, otherwise the check of full lines below would hardly run.
    ASSERT_GT(lines.size(), 3);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76) << i;
    EXPECT_GT(lines.back().size(), 0);
    EXPECT_LE(lines.back().size(), 76);
    EXPECT_FALSE(b64.endsWith(u'\n'));
    EXPECT_FALSE(b64.contains(u"\n\n"_s));
    EXPECT_EQ(kx::Base64ToString(b64), text);
    // Readers ignore where the lines break.
    QString rewrapped = b64;
    rewrapped.remove(u'\r').replace(u'\n', u""_s);
    // The breaks fall inside groups of four characters. Position 5 splits the second group, and
    // position 40 is original position 39, before the last character of the tenth group.
    rewrapped.insert(5, u"\n"_s).insert(40, u"\r\n\r\n"_s);
    EXPECT_EQ(kx::Base64ToString(rewrapped + u"\r\n"_s), text);
}

TEST(Base64, PayloadIsCodePageTextOfTheCompressedBytes)
{
    const QString b64 = kx::StringToBase64(kCzech);
    // Undoes the layers one at a time: Base64, then UTF-8, then code page 1250, which gives the
    // zlib stream. Qt's decoder skips the line breaks by default.
    const QByteArray utf8 = QByteArray::fromBase64(b64.toLatin1());
    const QByteArray compressed = kx::StringToCp1250(QString::fromUtf8(utf8));
    EXPECT_EQ(kx::ZDecompress(compressed), kx::StringToCp1250(kCzech));
}

TEST(Base64, EmptyText)
{
    // The empty text still encodes an (empty) zlib stream; the empty Base64 is the empty text.
    const QString b64 = kx::StringToBase64(QString());
    EXPECT_FALSE(b64.isEmpty());
    EXPECT_EQ(kx::Base64ToString(b64), QString());
    // Empty input is accepted here, while a text of line breaks alone raises, as the Base64Damage
    // table shows.
    EXPECT_EQ(kx::Base64ToString(QString()), QString());
    EXPECT_TRUE(kx::StringToHex(QString()).isEmpty());
}

TEST(Base64, CharactersOutsideCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(kx::Base64ToString(kx::StringToBase64(u"a\u4E2Db"_s)), u"a?b"_s);
}

struct BadBase64
{
    const char* name;
    QString text;
};

class Base64Damage : public ::testing::TestWithParam<BadBase64>
{
};

TEST_P(Base64Damage, Raises)
{
    // Just the common base class is required, because the entries fail in different layers:
    // alphabet, padding, UTF-8 or zlib.
    EXPECT_THROW(kx::Base64ToString(GetParam().text), kx::Exception);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Base64, Base64Damage, ::testing::Values(
    BadBase64{"BadCharacter",  u"eJwDAAAAAAE*"_s},
    BadBase64{"NonAscii",      u"eJwDAAAAAAÉ="_s},
    BadBase64{"BadPadding",    u"eJw=DAAAAAE="_s},
    BadBase64{"OnlyBreaks",    u"\r\n"_s},
    BadBase64{"NotZlib",       u"aGVsbG8gd29ybGQ="_s},
    BadBase64{"Truncated",     u"eJzD"_s},
    BadBase64{"BadUtf8",       u"/w=="_s}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------------------------
// Escapes

TEST(EscStr, WorkedValues)
{
    const QString text = u"a\tb\"c\\d"_s;
    const QString esc = kx::StringToEscStr(text, true);
    EXPECT_EQ(esc, u"\\\\\\Esc\\\\\\:a\\tb\\\"c\\\\d"_s);
    EXPECT_EQ(QStringView(kx::EscMarker).size(), 10);
    EXPECT_EQ(kx::EscStrToString(esc), text);
    EXPECT_EQ(kx::StringToEscStr(u"\r\n"_s), u"\\r\\n"_s);
    // An unknown escape stays as it is, backslash included, and so does a single backslash at the
    // end of the text.
    EXPECT_EQ(kx::EscStrToString(u"\\x"_s), u"\\x"_s);
    EXPECT_EQ(kx::EscStrToString(u"end\\"_s), u"end\\"_s);
    // Pairs are read from left to right: the doubled backslash becomes one, and the n after it is
    // a plain letter, not a line break.
    EXPECT_EQ(kx::EscStrToString(u"\\\\n"_s), u"\\n"_s);
    EXPECT_EQ(kx::EscStrToString(u"plain"_s), u"plain"_s);
    EXPECT_EQ(kx::EscStrToString(QString()), QString());
    EXPECT_EQ(kx::StringToEscStr(QString(), true), QStringView(kx::EscMarker).toString());
    EXPECT_EQ(kx::EscStrToString(QStringView(kx::EscMarker).toString()), QString());
}
