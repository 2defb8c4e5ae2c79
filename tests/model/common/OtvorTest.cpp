/*
 * Covers tOtvor, an opening with shape, area, height, width and count, which can come from Import
 * of old Key=value rows, from a stored string or from plain member assignment. Import derives the
 * area and the name from the shape and stores the resulting string. AsString writes six fields in
 * the order name, area, height, count, width, shape, and the constructor reads them in that order.
 * Import throws on a number it cannot convert, while the constructor reads such a field as 0 and
 * keeps the rest.
 */
#include "core/app/Exceptions.h"
#include "model/common/Otvor.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct ShapeCase
{
    int typ;
    double vyska, sirka, plocha, expected;
};

class PlochaTvaruTest : public ::testing::TestWithParam<ShapeCase>
{
};

// Height alone sizes a square and a circle, for which it is the diameter: height 1 gives pi / 4.
// The 9.0 passed as plocha must not show up in the result; toObecny is the shape that returns
// plocha as given.
TEST_P(PlochaTvaruTest, AreaOfOneOpening)
{
    const ShapeCase& c = GetParam();
    EXPECT_DOUBLE_EQ(tOtvor::PlochaTvaru(c.typ, c.vyska, c.sirka, c.plocha), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, PlochaTvaruTest, ::testing::Values(
    ShapeCase{toObdelnik, 2.0, 1.5, 9.0, 3.0},
    ShapeCase{toCtverec,  2.0, 7.0, 9.0, 4.0},
    ShapeCase{toKruh,     1.0, 7.0, 9.0, std::numbers::pi / 4},
    ShapeCase{toKruh,     2.0, 0.0, 0.0, std::numbers::pi},
    ShapeCase{toObecny,   2.0, 1.5, 0.7, 0.7}
));
// clang-format on

struct ImportCase
{
    const char16_t* typ;
    const char16_t* vyska;
    const char16_t* sirka;
    const char16_t* plocha;
    int expTyp;
    const char16_t* expNazev;
    double expPlocha;
};

class ImportTest : public ::testing::TestWithParam<ImportCase>
{
};

TEST_P(ImportTest, OldRowBecomesAnOpening)
{
    const ImportCase& c = GetParam();
    // Plocha = 5 in the rows is ignored where the shape yields an area, so 2 x 1,5 gives 3. The
    // generated name puts the width first: height 2 and width 1,5 become "otvor 1,50 x 2,00".
    const tOtvor o = tOtvor::Import({u"Typ="_s + QString::fromUtf16(c.typ), u"Vyska="_s + QString::fromUtf16(c.vyska),
                                     u"Sirka="_s + QString::fromUtf16(c.sirka), u"Plocha="_s + QString::fromUtf16(c.plocha),
                                     u"Pocet=2"_s});
    EXPECT_EQ(o.nTyp, c.expTyp);
    EXPECT_EQ(o.nNazev, QString::fromUtf16(c.expNazev));
    EXPECT_DOUBLE_EQ(o.nPlocha, c.expPlocha);
    EXPECT_EQ(o.nPocet, 2);
    // The imported opening is stored as the value string it writes.
    EXPECT_EQ(o.nValue, o.AsString());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, ImportTest, ::testing::Values(
    ImportCase{u"kruh",          u"1",   u"0",   u"5",   toKruh,     u"kruh 1,00",         std::numbers::pi / 4},
    ImportCase{u"čtverec",       u"2",   u"0",   u"5",   toCtverec,  u"otvor 2,00 x 2,00", 4.0},
    ImportCase{u"obdélník",      u"2",   u"1,5", u"5",   toObdelnik, u"otvor 1,50 x 2,00", 3.0},
    // The fifth character decides among the texts beginning with O.
    ImportCase{u"oznaC",         u"2",   u"1,5", u"0,7", toObecny,   u"obecný průřez",     0.7},
    ImportCase{u"obecný průřez", u"2",   u"1,5", u"0,7", toObdelnik, u"otvor 1,50 x 2,00", 3.0},
    ImportCase{u"ovál",          u"2",   u"1,5", u"5",   toObdelnik, u"otvor 1,50 x 2,00", 3.0},
    ImportCase{u"otvorX",        u"2",   u"1,5", u"5",   toObdelnik, u"otvor 1,50 x 2,00", 3.0},
    ImportCase{u"",              u"1",   u"1",   u"5",   toObdelnik, u"otvor 1,00 x 1,00", 1.0}
));
// clang-format on

TEST(OtvorTest, ImportPassesConversionErrorsOn)
{
    EXPECT_THROW(tOtvor::Import({u"Typ=kruh"_s, u"Vyska=abc"_s, u"Sirka=0"_s, u"Plocha=0"_s, u"Pocet=1"_s}),
                 EConvertError);
    // The count must be a whole number, so 1,5 fails here although Sirka accepts the same text.
    EXPECT_THROW(tOtvor::Import({u"Typ=kruh"_s, u"Vyska=1"_s, u"Sirka=0"_s, u"Plocha=0"_s, u"Pocet=1,5"_s}),
                 EConvertError);
}

TEST(OtvorTest, TemplateValues)
{
    // The letter K is enough for a circle. Its area pi / 4 = 0.7854 prints as 0,79 by default and
    // as 0,785 with %.3f; the decimal comma does not depend on the format given.
    const tOtvor o = tOtvor::Import({u"Typ=K"_s, u"Vyska=1"_s, u"Sirka=0"_s, u"Plocha=0"_s, u"Pocet=2"_s});
    EXPECT_EQ(o.ReadValue(u"PLOCHA"_s, QString()), u"0,79"_s);
    EXPECT_EQ(o.ReadValue(u"plocha"_s, u"%.3f"_s), u"0,785"_s);
    EXPECT_EQ(o.ReadValue(u"Vyska"_s, QString()), u"1,00"_s);
    EXPECT_EQ(o.ReadValue(u"Pocet"_s, QString()), u"2"_s);
    EXPECT_EQ(o.ReadValue(u"Pocet"_s, u"%d ks"_s), u"2 ks"_s);
    EXPECT_EQ(o.ReadValue(u"Nazev"_s, QString()), u"kruh 1,00"_s);
    EXPECT_EQ(o.ReadValue(u"Nazev"_s, u"<%s>"_s), u"<kruh 1,00>"_s);
    EXPECT_EQ(o.ReadValue(u"Jiny"_s, u"%s"_s), QString());
    // The type codes are 3 for text, 1 for a number with decimals and 2 for the whole-number
    // count.
    EXPECT_EQ(tOtvor::NamesList(),
              u"Nazev.type=3\r\nVyska.type=1\r\nSirka.type=1\r\nPlocha.type=1\r\nPocet.type=2\r\n"_s);
}

// Strings written by the dialog and by AsString read back to the same string.
TEST(OtvorTest, ValueStringsWrittenBackUnchanged)
{
    for (const QString& s : {u"okno\\3,00\\2,00\\2\\1,50\\0"_s, u"dveře 2\\1,60\\2,00\\1\\0,80\\0"_s,
                             u"kruh\\0,79\\1,00\\4\\0,00\\2"_s, u"a\\b\\c\\0,50\\1,00\\3\\0,00\\3"_s}) {
        // The last string has a name with backslashes of its own. It survives because the five
        // fields after the name are found from the end.
        const tOtvor o(s);
        EXPECT_EQ(o.AsString(), s);
        EXPECT_EQ(tOtvor(o.AsString()).AsString(), s);
    }
    // Thousands are written plainly, so the reader takes them back.
    tOtvor big;
    big.nNazev = u"vrata"_s;
    big.nPlocha = 1234.5;
    big.nPocet = 1;
    // Height, width and shape were not set above, so the zeros written for them are the defaults
    // of a new tOtvor.
    EXPECT_EQ(big.AsString(), u"vrata\\1234,50\\0,00\\1\\0,00\\0"_s);
    EXPECT_DOUBLE_EQ(tOtvor(big.AsString()).nPlocha, 1234.5);
}

struct ParseCase
{
    const char16_t* value;
    const char16_t* nazev;
    double plocha, vyska;
    int pocet;
    double sirka;
    int typ;
};

class ParseTest : public ::testing::TestWithParam<ParseCase>
{
};

// Malformed strings never crash and keep every field that did convert.
TEST_P(ParseTest, FieldsThatConvertAreKept)
{
    const ParseCase& c = GetParam();
    const QString value = QString::fromUtf16(c.value);
    // With more than five separators the surplus belongs to the name: a\b\1\2\3\4\1 has six, so
    // the name is a\b. With fewer, fields fill from the left and the missing ones are 0, as in
    // x\1\2 with area 1 and height 2.
    const tOtvor o(value);
    EXPECT_EQ(o.nValue, value);
    EXPECT_EQ(o.nNazev, QString::fromUtf16(c.nazev));
    EXPECT_DOUBLE_EQ(o.nPlocha, c.plocha);
    EXPECT_DOUBLE_EQ(o.nVyska, c.vyska);
    EXPECT_EQ(o.nPocet, c.pocet);
    EXPECT_DOUBLE_EQ(o.nSirka, c.sirka);
    EXPECT_EQ(o.nTyp, c.typ);
    // NazevOtvoru is a second way to the name and must split the string at the same place as the
    // constructor.
    EXPECT_EQ(tOtvor::NazevOtvoru(value), o.nNazev);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Strings, ParseTest, ::testing::Values(
    ParseCase{u"",                              u"",        0,    0, 0, 0,   0},
    ParseCase{u"jen název",                     u"jen název", 0,  0, 0, 0,   0},
    ParseCase{u"okno\\3,00\\2,00\\2\\1,50\\0",  u"okno",    3,    2, 2, 1.5, 0},
    // A square from the dialog: the width edit is empty, the shape still counts.
    ParseCase{u"čtverec\\4\\2\\1\\\\1",          u"čtverec", 4,    2, 1, 0,   1},
    ParseCase{u"x\\abc\\2\\3\\1\\2",            u"x",       0,    2, 3, 1,   2},
    ParseCase{u"x\\1\\2\\tři\\1\\2",            u"x",       1,    2, 0, 1,   2},
    ParseCase{u"x\\1\\2\\3\\1\\kruh",           u"x",       1,    2, 3, 1,   0},
    ParseCase{u"x\\1\\2",                       u"x",       1,    2, 0, 0,   0},
    ParseCase{u"x\\1 234,5\\2\\3\\1\\0",        u"x",       1234.5, 2, 3, 1, 0},
    ParseCase{u"\\\\\\\\\\",                    u"",        0,    0, 0, 0,   0},
    ParseCase{u"a\\b\\1\\2\\3\\4\\1",           u"a\\b",    1,    2, 3, 4,   1},
    ParseCase{u"\\\\\\\\\\\\\\\\",              u"\\\\\\",  0,    0, 0, 0,   0},
    ParseCase{u"x\\1e999\\2\\99999999999\\1\\3", u"x",      0,    2, 0, 1,   3}
));
// clang-format on

} // namespace
} // namespace kx
