/*
 * Pins down the backslash-separated strings that hold a persons entry (tOsoba) and a contents
 * entry (tObsah, tObsah45). A dialog writer such as OsobaValue or ObsahValue joins edit texts into
 * a string, a constructor parses it into fields, and Value() hands the string back. A field that
 * fails to convert takes a default, and its position, counted from 1, goes into BadFields.
 * Parameterised tables also cover the person count and the conditions for confirming an entry. The
 * tests share no state.
 */
#include "core/text/TextFunctions.h"
#include "model/base/ValueString.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// --- Persons ---

struct CountCase
{
    int typ;
    // An empty optional is an edit with nothing in it and differs from a typed 0: with osTabulka a
    // missing plochaNO gives 0 persons, while plochaNO = 0 drops A and leaves B = 3 * 1.5, rounded
    // to 4.
    std::optional<double> plocha, plochaNO, pocetOsob, koef;
    int expected;
};

class PersonsCount : public ::testing::TestWithParam<CountCase> {};

// With osTabulka the result is the larger of A = plocha / plochaNO and B = pocetOsob * koef, each
// rounded with halves to even: 300 / 10 = 30 beats 8 * 1.5 = 12. With osKonstanta the areas may be
// empty and B alone decides, so 3 * 1.5 = 4.5 gives 4.
TEST_P(PersonsCount, AsTheEntryComputesIt)
{
    const CountCase& c = GetParam();
    EXPECT_EQ(VypocetOsob(c.typ, c.plocha, c.plochaNO, c.pocetOsob, c.koef), c.expected);
}

constexpr auto none = std::nullopt;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PersonsCount, ::testing::Values(
    CountCase{osTabulka, 100, 10, 8, 1.5, 12},    // A = 10, B = 12
    CountCase{osTabulka, 25, 10, 0, 0, 2},        // A = Round(2.5)
    CountCase{osTabulka, 35, 10, 0, 0, 4},        // halves to even: 3.5 -> 4
    CountCase{osTabulka, 10, 0, 3, 1.5, 4},       // no area per person: B = Round(4.5)
    CountCase{osTabulka, 300, 10, 8, 1.5, 30},    // larger of A and B
    CountCase{osTabulka, none, 10, 8, 1.5, 0},    // an empty edit gives 0
    CountCase{osTabulka, 100, none, 8, 1.5, 0},
    CountCase{osTabulka, 0, 0, 0, 0, 0},
    CountCase{osKonstanta, none, none, 3, 1.5, 4},
    CountCase{osKonstanta, 100, 10, none, 1.5, 0},
    CountCase{osKonstanta, 100, 10, 7, 1.5, 10}));  // 10.5 -> 10
// clang-format on

TEST(Osoba, ReadsEveryField)
{
    // The table text goes through ToFile before it is joined, and the constructor undoes that, so
    // U+0001 and U+0002 come back unchanged in zTabulka.
    const QString v = u"kanceláře\\12\\100,5\\10\\8\\1,5\\0\\"_s + ToFile(u"Kanceláře\u0001 10\u0002 1,5"_s);
    const tOsoba o(v);
    EXPECT_EQ(o.zNazev, u"kanceláře"_s);
    EXPECT_EQ(o.vPocetOsob, 12);
    EXPECT_DOUBLE_EQ(o.zPlocha, 100.5);
    EXPECT_DOUBLE_EQ(o.zPlochaNO, 10);
    EXPECT_EQ(o.zPocetOsob, 8);
    EXPECT_DOUBLE_EQ(o.zKoefNA, 1.5);
    EXPECT_EQ(o.zTyp, osTabulka);
    EXPECT_EQ(o.zTabulka, u"Kanceláře\u0001 10\u0002 1,5"_s);
    EXPECT_TRUE(o.BadFields.isEmpty());
    EXPECT_EQ(o.Value(), v);
    EXPECT_EQ(NazevOsoby(v), u"kanceláře"_s);
}

TEST(Osoba, OlderShorterStringGivesZeros)
{
    // Fields past the end of the string read as zero or empty, and Value() does not pad them:
    // three fields in, three fields out.
    const tOsoba o(u"sál\\40\\200"_s);
    EXPECT_EQ(o.vPocetOsob, 40);
    EXPECT_DOUBLE_EQ(o.zPlocha, 200);
    EXPECT_EQ(o.zPocetOsob, 0);
    EXPECT_EQ(o.zTabulka, QString());
    EXPECT_EQ(o.Value(), u"sál\\40\\200"_s);
    const tOsoba empty{QString()};
    EXPECT_EQ(empty.zNazev, QString());
    EXPECT_EQ(empty.vPocetOsob, 0);
}

TEST(Osoba, DialogValueReadsBackAndNameCannotShiftFields)
{
    // The writer turns a backslash in the name into a slash. Left in, it would split the name into
    // two fields and push the count 4 into the place of the area.
    const QString v = OsobaValue(u"sklad\\dílna"_s, u"4"_s, u"40,00"_s, u"10,00"_s, u"0"_s, u"1,50"_s, osTabulka,
                                 u"Dílny\u0001 10"_s);
    const tOsoba o(v);
    EXPECT_EQ(o.zNazev, u"sklad/dílna"_s);
    EXPECT_EQ(o.vPocetOsob, 4);
    EXPECT_DOUBLE_EQ(o.zPlocha, 40);
    EXPECT_DOUBLE_EQ(o.zKoefNA, 1.5);
    EXPECT_EQ(o.zTabulka, u"Dílny\u0001 10"_s);
}

TEST(Osoba, RoomSumsTheEntries)
{
    // Adds the second field of each entry: 12 + 3 + 0 + 0. The unreadable area of b does not cost
    // its count.
    EXPECT_EQ(SoucetOsob({u"a\\12"_s, u"b\\3\\x"_s, u"c"_s, QString()}), 15);
}

// --- Malformed strings: never crash, keep every field that converts ---

struct MalformedCase
{
    QString value;
    // Positions start at 1 with the name, so 2 is the count, 3 the area, 6 the coefficient and 7
    // the type.
    QList<int> bad;
    int vPocet;
    double plocha;
    double koef;
};

class OsobaMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(OsobaMalformed, KeepsTheFieldsThatConvert)
{
    const MalformedCase& c = GetParam();
    const tOsoba o(c.value);
    EXPECT_EQ(o.BadFields, c.bad);
    EXPECT_EQ(o.vPocetOsob, c.vPocet);
    EXPECT_DOUBLE_EQ(o.zPlocha, c.plocha);
    EXPECT_DOUBLE_EQ(o.zKoefNA, c.koef);
    // Value() returns the text it was given, bad fields included, so what could not be read is not
    // lost when the entry is written back.
    EXPECT_EQ(o.Value(), c.value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OsobaMalformed, ::testing::Values(
    MalformedCase{u"a\\x\\20\\10\\2\\1,5\\0\\"_s, {2}, 0, 20, 1.5},      // a bad count does not end the reading
    MalformedCase{u"a\\5\\\\10\\2\\1,5\\0\\"_s, {}, 5, 0, 1.5},           // an empty area reads 0, the rest still reads
    MalformedCase{u"a\\5\\1e999\\10\\2\\nan\\9\\"_s, {3, 6, 7}, 5, 0, 0}, // out of range numbers and type
    MalformedCase{u"a\\99999999999\\2\\\\\\\\\\"_s, {2}, 0, 2, 0},
    MalformedCase{u"\\\\\\\\\\\\\\\\\\\\"_s, {}, 0, 0, 0},
    MalformedCase{u"a\\1 000\\1 000,5"_s, {}, 1000, 1000.5, 0}));       // thousands blanks as edits show them
// clang-format on

// --- Contents ---

TEST(Obsah, EmptyStringGivesTheNewEntryDefaults)
{
    // An empty string means a new entry, so kp1 starts at 0.9, the value Kp1Vychozi gives for a
    // solid, and both zDefKp flags are set.
    const tObsah o{QString()};
    EXPECT_DOUBLE_EQ(o.zKp1, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_EQ(o.zDefKp2, 1);
    EXPECT_EQ(o.zHorLatky, hlPevna);
    EXPECT_DOUBLE_EQ(o.zHmotnost, 0);
    EXPECT_EQ(o.zNazev, QString());
}

TEST(Obsah, SevenFieldStringOfAnOlderVersion)
{
    // The seven fields end with Am. The kp1 they lack reads 1, not the 0.9 of an empty string, so
    // the two cases need separate defaults.
    const QString v = u"papír\\0\\100\\1\\0\\0\\0,9"_s;
    const tObsah o(v);
    EXPECT_DOUBLE_EQ(o.zHmotnost, 100);
    EXPECT_DOUBLE_EQ(o.zAm, 0.9);
    EXPECT_DOUBLE_EQ(o.zKp1, 1);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_EQ(o.zDefKp2, 1);
    EXPECT_EQ(o.zHorLatky, hlPevna);
    EXPECT_TRUE(o.BadFields.isEmpty());
    EXPECT_EQ(o.Value(), v);
}

TEST(Obsah, FullStringRoundTripsThroughTheDialogWriter)
{
    ObsahFields f;
    f.Nazev = u"nafta"_s;
    f.Typ = obPoPovrchu;
    f.Hmotnost = u""_s;
    f.K = u"1,10"_s;
    f.Plocha = u"2,00"_s;
    f.M = u"0,50"_s;
    f.Am = u"1,00"_s;
    f.TabulkaAm = u"Am\u0001popis"_s;
    f.TabulkaK = u"nafta\u0001 42\u0002 1,1"_s;
    f.TabulkaM = u"kapaliny\u0001 0,5"_s;
    f.Kp1 = u"1,00"_s;
    f.Kp2 = u"0,60"_s;
    f.TabulkaKp2 = u"kp2\u0001řádek"_s;
    f.ProcVody = 12.5;
    f.Kp2T = 0.8;
    f.Kp2K = 0.6;
    f.HorLatky = hlKapalna;
    f.DefKp1 = false;
    f.DefKp2 = false;
    const QString v = ObsahValue(f);
    const tObsah o(v);
    EXPECT_EQ(v.count(u'\\'), 18);
    EXPECT_EQ(o.zNazev, f.Nazev);
    EXPECT_EQ(o.zTyp, obPoPovrchu);
    EXPECT_DOUBLE_EQ(o.zK, 1.1);
    EXPECT_DOUBLE_EQ(o.zKp2, 0.6);
    EXPECT_DOUBLE_EQ(o.zProcVody, 12.5);
    EXPECT_DOUBLE_EQ(o.zKp2T, 0.8);
    EXPECT_DOUBLE_EQ(o.zKp2K, 0.6);
    EXPECT_EQ(o.zHorLatky, hlKapalna);
    EXPECT_EQ(o.zDefKp1, 0);
    EXPECT_EQ(o.zDefKp2, 0);
    EXPECT_EQ(o.zTabulkaK, f.TabulkaK);
    EXPECT_EQ(o.zTabulkaKp2, f.TabulkaKp2);
    EXPECT_TRUE(o.BadFields.isEmpty());
    EXPECT_EQ(o.Value(), v);
    // An entry burning on the surface stands for m * surface * 150 kg.
    EXPECT_EQ(o.ReadValue(u"hmotnost"_s, QString()), u"150,00"_s);
    // ReadValue matches names without regard to case, and an empty format gives a number two
    // decimals. Popis takes the part of TabulkaAm before U+0001.
    EXPECT_EQ(o.ReadValue(u"Popis"_s, QString()), u"Am"_s);
    EXPECT_EQ(o.ReadValue(u"Nazev"_s, u"<%s>"_s), u"<nafta>"_s);
    EXPECT_EQ(o.ReadValue(u"Kp2"_s, u"%0.1n"_s), u"0,6"_s);
    EXPECT_EQ(o.ReadValue(u"neznámá"_s, QString()), QString());
}

TEST(Obsah, MalformedFieldsDoNotEndTheReading)
{
    const tObsah o(u"a\\7\\x\\2\\\\\\\\\\\\\\0,5\\y\\\\\\\\\\9\\1\\0"_s);
    // Fields 2, 3, 12 and 17 are the type, the weight, kp2 and the state of matter. Each falls
    // back to its own default, which for kp2 is 1 rather than 0, while fields 4, 11, 18 and 19 are
    // still read.
    EXPECT_EQ(o.BadFields, (QList<int>{2, 3, 12, 17}));
    EXPECT_EQ(o.zTyp, obVProstoru);
    EXPECT_DOUBLE_EQ(o.zK, 2);
    EXPECT_DOUBLE_EQ(o.zKp1, 0.5);
    EXPECT_DOUBLE_EQ(o.zKp2, 1);
    EXPECT_EQ(o.zHorLatky, hlPevna);
    EXPECT_EQ(o.zDefKp1, 1);
    EXPECT_EQ(o.zDefKp2, 0);
}

TEST(Obsah, NamesListOffersEveryVariable)
{
    const QString s = tObsah::NamesList();
    EXPECT_TRUE(s.startsWith(u"Nazev.type=3\r\nTabulkaKp2.type=3\r\n"_s));
    EXPECT_TRUE(s.contains(u"\r\nHmotnost.type=1\r\nPopis.type=3\r\n"_s));
    EXPECT_EQ(s.count(u"\r\n"_s), 16);
}

TEST(Obsah, StateRulesAndSurface)
{
    EXPECT_DOUBLE_EQ(Kp1Vychozi(hlPevna), 0.9);
    EXPECT_DOUBLE_EQ(Kp1Vychozi(hlKapalna), 1);
    // The second and third arguments are candidate kp2 values: a liquid takes the latter, 0.6, and
    // a gas ignores both and gives 1.
    EXPECT_DOUBLE_EQ(Kp2ProStav(hlKapalna, 0.8, 0.6), 0.6);
    EXPECT_DOUBLE_EQ(Kp2ProStav(hlPlynna, 0.8, 0.6), 1);
    EXPECT_DOUBLE_EQ(VypoctiPlochu(100, 8), 800);
}

struct OkCase
{
    int norma, typ;
    double hmotnost, K, plocha, m, coef, kp2;
    bool ok;
};

class ObsahCheck : public ::testing::TestWithParam<OkCase> {};

// An entry in the space needs a weight and may leave plocha and m empty; one burning on the
// surface needs plocha and may leave the weight empty. Code 2 accepts an empty kp2, whereas code 4
// rejects kp2 = 1.2 and coef = 1.1.
TEST_P(ObsahCheck, EnablesOk)
{
    const OkCase& c = GetParam();
    EXPECT_EQ(ObsahOk(c.norma, u"x"_s, c.typ, c.hmotnost, c.K, c.plocha, c.m, c.coef, c.kp2), c.ok);
}

constexpr double E = INFINITY; // an empty edit
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ObsahCheck, ::testing::Values(
    OkCase{2, obVProstoru, 100, 1, E, E, 0.9, E, true},
    OkCase{2, obVProstoru, 0, 1, E, E, 0.9, E, false},
    OkCase{2, obVProstoru, 100, 1, E, E, 0, E, false},
    OkCase{2, obPoPovrchu, E, 1, 2, 0.5, 1, E, true},
    OkCase{2, obPoPovrchu, 100, 1, E, 0.5, 1, E, false},
    OkCase{4, obVProstoru, 100, 1, E, E, 0.9, 1, true},
    OkCase{4, obVProstoru, 100, 1, E, E, 0.9, 1.2, false},
    OkCase{4, obVProstoru, 100, 1, E, E, 1.1, 1, false}));
// clang-format on

TEST(Obsah45, ReadsAndWritesBack)
{
    const QString v = Obsah45Value(u"dřevo\\palety"_s, u"17,00"_s, u"20,00"_s, u"0,80"_s, u"dřevo\u0001 17"_s,
                                   u"dřevo\u0001 0,8"_s);
    const tObsah45 o(v);
    EXPECT_EQ(o.zNazev, u"dřevo/palety"_s);
    EXPECT_DOUBLE_EQ(o.zH, 17);
    EXPECT_DOUBLE_EQ(o.zPlocha, 20);
    EXPECT_DOUBLE_EQ(o.zM, 0.8);
    EXPECT_EQ(o.zTabulkaK, u"dřevo\u0001 17"_s);
    EXPECT_EQ(o.zTabulkaM, u"dřevo\u0001 0,8"_s);
    EXPECT_EQ(o.Value(), v);
    EXPECT_EQ(NazevObsahu45(v), u"dřevo/palety"_s);
    // The damaged second field does not stop the reading: the third, plocha, still gives 3.
    const tObsah45 bad(u"a\\?\\3"_s);
    EXPECT_EQ(bad.BadFields, QList<int>{2});
    EXPECT_DOUBLE_EQ(bad.zPlocha, 3);
    EXPECT_TRUE(Obsah45Ok(u"a"_s, 17, 20, 0.8));
    EXPECT_FALSE(Obsah45Ok(u"a"_s, 17, E, 0.8));
}

} // namespace
} // namespace kx
