/*
 * Checks the conversion between the CP1250 code page and QString, and the decoding of text that
 * may begin with a byte order mark. The character table is compared byte by byte with the system's
 * iconv, so the expected values do not come from the code under test. Further tests convert all
 * bytes there and back, look at characters the code page lacks, and move one special character
 * through every place of a text.
 */
#include "core/text/Cp1250.h"

#include <gtest/gtest.h>

#include <iconv.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The character glibc's converter gives for one byte, or -1 for a byte it leaves unassigned.
int iconvChar(unsigned char byte)
{
    // The byte order is named in the target encoding because plain UTF-16 would make iconv put a
    // byte order mark before the character.
    iconv_t cd = iconv_open("UTF-16LE", "CP1250");
    // A code of its own, so that a missing converter is not taken for an unassigned byte.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* pin = in;
    char* pout = reinterpret_cast<char*>(out);
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    const size_t rc = iconv(cd, &pin, &inLeft, &pout, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it writes; 2 of the 4 bytes left means exactly one UTF-16 unit.
    if (rc == static_cast<size_t>(-1) || outLeft != 2)
        return -1;
    // The low byte comes first: 0x60, 0x01 give 0x0160.
    return out[0] | (out[1] << 8);
}

} // namespace

TEST(Cp1250, TableAgreesWithSystemConverter)
{
    // This has to stop the test. With no converter each result would be negative, and the loop
    // would treat all bytes as unassigned.
    ASSERT_NE(iconvChar(0x41), -2) << "glibc has no CP1250 converter";
    int assigned = 0;
    for (int b = 0; b < 256; ++b) {
        const int expected = iconvChar(static_cast<unsigned char>(b));
        if (expected < 0) {
            // Unassigned: the byte stands for the control character of the same value.
            EXPECT_EQ(kx::Cp1250Char(static_cast<unsigned char>(b)).unicode(), b) << "byte " << b;
            continue;
        }
        ++assigned;
        EXPECT_EQ(kx::Cp1250Char(static_cast<unsigned char>(b)).unicode(), expected) << "byte " << b;
    }
    // 256 less the five unassigned bytes, whose control characters the next test lists.
    EXPECT_EQ(assigned, 251);
}

TEST(Cp1250, EveryByteRoundTrips)
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QString text = kx::Cp1250ToString(all);
    ASSERT_EQ(text.size(), 256);
    // Starts with the wrong value, so the conversion has to set it.
    bool lossless = false;
    EXPECT_EQ(kx::StringToCp1250(text, &lossless), all);
    EXPECT_TRUE(lossless);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(kx::Cp1250Byte(text[b]), b);
    for (const char16_t c : {u'\u0081', u'\u0083', u'\u0088', u'\u0090', u'\u0098'})
        EXPECT_EQ(kx::Cp1250Byte(QChar(c)), c);
}

TEST(Cp1250, CzechTextAndUnmappableCharacters)
{
    const QString czech = u"Příliš žluťoučký kůň úpěl ďábelské ódy – „Ř“ 10 €"_s;
    bool lossless = false;
    const QByteArray bytes = kx::StringToCp1250(czech, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), czech.size());
    EXPECT_EQ(kx::Cp1250ToString(bytes), czech);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF8);  // ř

    // Characters outside the code page: '?', and the caller learns about it.
    EXPECT_EQ(kx::StringToCp1250(u"a\u20AD\u00C0z\u4E2D"_s, &lossless), QByteArray("a??z?"));
    // The flag was true from the call above, so it must be cleared here. Each unknown character
    // gives one '?', with no similar letter in its place: À does not become A.
    EXPECT_FALSE(lossless);
    EXPECT_EQ(kx::Cp1250Byte(QChar(u'\u0100')), -1);
    EXPECT_EQ(kx::Cp1250Byte(QChar(u'\u2131')), -1);
    EXPECT_TRUE(kx::Cp1250ToString(QByteArray()).isEmpty());
    EXPECT_TRUE(kx::StringToCp1250(QString()).isEmpty());
}

// Texts are converted several characters at a time: a character beyond ASCII, mapped or not,
// keeps its place wherever it stands in a run, at its start, its end or in the rest after it.
TEST(Cp1250, CharacterBeyondAsciiAtEveryPlace)
{
    const QString ascii = u"Pozarne nebezpecny prostor c. 12"_s;
    for (qsizetype at = 0; at < ascii.size(); ++at) {
        SCOPED_TRACE(at);
        // A letter and a sign the code page has, and a character it lacks.
        for (const auto& [c, byte] : {std::pair{u'ř', '\xF8'}, std::pair{u'€', '\x80'}, std::pair{u'中', '?'}}) {
            QString text = ascii;
            text[at] = QChar(c);
            QByteArray want = ascii.toLatin1();
            want[at] = byte;
            bool lossless = true;
            EXPECT_EQ(kx::StringToCp1250(text, &lossless), want);
            EXPECT_EQ(lossless, byte != '?');
            // A '?' cannot be turned back into the lost character, so only mapped characters are
            // decoded again.
            if (byte != '?') {
                EXPECT_EQ(kx::Cp1250ToString(want), text);
            }
        }
    }
}

struct AnsiCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Given with an explicit length, because UTF-16 text contains zero bytes that would end a C
    // string.
    QByteArray bytes;
    QString text;
};

class DecodeAnsiText : public ::testing::TestWithParam<AnsiCase>
{
};

// The mark picks the encoding and is not part of the text; without a complete mark the bytes are
// read as CP1250, so EF BB alone gives two characters. A single byte left over at the end of
// UTF-16 is dropped.
TEST_P(DecodeAnsiText, HonoursByteOrderMark)
{
    EXPECT_EQ(kx::DecodeAnsiText(GetParam().bytes), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cp1250, DecodeAnsiText, ::testing::Values(
    AnsiCase{"Empty",       QByteArray(),                                      QString()},
    AnsiCase{"Cp1250",      QByteArray("\x8A\xE1\x9E", 3),                     u"Šáž"_s},
    AnsiCase{"Utf8Bom",     QByteArray("\xEF\xBB\xBF\xC5\xA0\xC3\xA1", 7),     u"Šá"_s},
    AnsiCase{"Utf8BomOnly", QByteArray("\xEF\xBB\xBF", 3),                     QString()},
    AnsiCase{"Utf16Le",     QByteArray("\xFF\xFE\x60\x01\x41\x00", 6),         u"ŠA"_s},
    AnsiCase{"Utf16Be",     QByteArray("\xFE\xFF\x01\x60\x00\x41", 6),         u"ŠA"_s},
    AnsiCase{"Utf16OddEnd", QByteArray("\xFF\xFE\x41\x00\x42", 5),             u"A"_s},
    AnsiCase{"HalfBom",     QByteArray("\xEF\xBB", 2),                         u"ď»"_s}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on
