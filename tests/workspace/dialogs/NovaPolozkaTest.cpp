/*
 * Pins down how a new item gets its name and its default choices. A mask placeholder is turned
 * into a control name without accents, the control's value is fetched through a lookup function,
 * and the values are joined into one name. The other tests cover what follows: an edited name is
 * carried over to the later names of a paste, a clash gets a variant number, and empty or taken
 * names are refused. Apart from the paste tracker, which has to be started and stopped, the
 * helpers are called as plain functions of their arguments.
 */
#include "workspace/dialogs/NovaPolozka.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The dialog's parts by control name, as the composing sees them.
tHodnotaCasti Casti(QMap<QString, QString> values)
{
    // The map is captured by value because the lookup outlives the argument it was built from.
    return [values](const QString& control) -> std::optional<QString> {
        // QMap finds keys by exact case, so a scan is needed: a mask asks for "edPODLAZI" while
        // the control is called "edPodlazi".
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            if (it.key().compare(control, Qt::CaseInsensitive) == 0)
                return it.value();
        // No value differs from an empty one: the empty "edVar" composes to nothing, while the
        // unknown FOO shows up as "?edFOO?".
        return std::nullopt;
    };
}

// Varies just the mask, the second number and the name; the other parts are fixed in the test
// body.
struct MaskCase
{
    const char16_t* mask;
    const char16_t* cislo2;
    const char16_t* nazev;
    const char16_t* expected;
};

class SlozJmenoTest : public ::testing::TestWithParam<MaskCase>
{};

TEST_P(SlozJmenoTest, ComposesTheNameFromTheMask)
{
    const MaskCase& c = GetParam();
    // With number 3 the width in {ČÍSLO:2} gives "03" and {ČÍSLO:3} gives "003", while the
    // unusable width in {ČÍSLO:x} falls back to a plain "3". A second number of "0" counts as
    // unset.
    const tHodnotaCasti casti = Casti({{u"edTyp"_s, u"S"_s},
                                       {u"edPodlazi"_s, u"1"_s},
                                       {u"edCislo"_s, u"3"_s},
                                       {u"edCislo2"_s, QString::fromUtf16(c.cislo2)},
                                       {u"edVar"_s, QString()},
                                       {u"edNazev"_s, QString::fromUtf16(c.nazev)}});
    EXPECT_EQ(SlozJmeno(QString::fromUtf16(c.mask), casti), QString::fromUtf16(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Masks, SlozJmenoTest, ::testing::Values(
    // the empty variant keeps both of its blanks, only the ends are trimmed
    MaskCase{u"{TYP} {PODLAŽÍ}.{ČÍSLO:2} {VAR} {NÁZEV}",             u"0", u"kuchyň",   u"S 1.03  kuchyň"},
    // an unset second number drops out with the trailing blank
    MaskCase{u"{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}",      u"0", u"kuchyň",   u"S 1.3  kuchyň"},
    MaskCase{u"{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}",      u"7", u"kuchyň",   u"S 1.3  kuchyň 7"},
    MaskCase{u"{ČÍSLO:3} {číslo:3}/{Číslo}",                         u"0", u"x",        u"003 003/3"},
    // a value that is itself a placeholder is inserted as typed
    MaskCase{u"{NÁZEV} {ČÍSLO}",                                     u"0", u"{ČÍSLO}",  u"{ČÍSLO} 3"},
    MaskCase{u"{NÁZEV}-{NÁZEV}",                                     u"0", u"{a",       u"{a-{a"},
    // a "{" with no "}" after it ends the scan, the rest stays as typed
    MaskCase{u"{TYP} } {ČÍSLO",                                      u"0", u"x",        u"S } {ČÍSLO"},
    MaskCase{u"{FOO} {ČÍSLO:x}",                                     u"0", u"x",        u"?edFOO? 3"}));
// clang-format on

TEST(JmenoCastiTest, DropsDiacriticsAndKeepsDigits)
{
    // The letter case is kept, so matching a control depends on a lookup that ignores case.
    EXPECT_EQ(JmenoCasti(u"PODLAŽÍ"), u"edPODLAZI"_s);
    EXPECT_EQ(JmenoCasti(u"NÁZEV"), u"edNAZEV"_s);
    EXPECT_EQ(JmenoCasti(u"ČÍSLO2"), u"edCISLO2"_s);
}

TEST(CopyFlagTest, TheFirstEditOfAPasteIsCarriedToTheNamesThatFollow)
{
    TCopyFlag flag;
    EXPECT_EQ(flag.Navrh(u"P1.01"_s), u"P1.01"_s) << "without a copy the proposal stays";
    flag.Potvrzeno(u"P9.01"_s);
    EXPECT_TRUE(flag.Puvodni.isEmpty());

    // From here the first confirmed name is compared with the proposal before it. P1.01 against
    // "P2.01 nové" differs at index 1, where 1 became 2, and has the extra tail " nové".
    flag.StartCopy();
    EXPECT_EQ(flag.Navrh(u"P1.01"_s), u"P1.01"_s);
    flag.Potvrzeno(u"P2.01 nové"_s);
    EXPECT_EQ(flag.Navic, u" nové"_s);
    // clang-format off
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"P1.02",  u"P2.02 nové"},
        {u"P1.1",   u"P2.1 nové"},   // shorter than the first name
        {u"X3.05",  u"X3.05 nové"},  // the changed position holds another character
        {u"P1.01a", u"P2.01a nové"},
    };
    // clang-format on
    for (const auto& [proposal, expected] : cases)
        EXPECT_EQ(flag.Navrh(QString::fromUtf16(proposal)), QString::fromUtf16(expected)) << QString::fromUtf16(proposal).toStdString();
    // Confirming another name in the same paste must not replace the remembered edit, or the names
    // after it would follow a different pattern.
    flag.Potvrzeno(u"jiné"_s);
    EXPECT_EQ(flag.Zmeneny, u"P2.01 nové"_s) << "only the first confirmed name defines the edit";

    flag.StopCopy();
    flag.StartCopy();
    EXPECT_EQ(flag.Navrh(u"P1.02"_s), u"P1.02"_s) << "a new paste remembers no edit and no tail";
    EXPECT_TRUE(flag.Navic.isEmpty());
}

// Numbering starts at 2, since the bare name counts as the first. A gap is filled: with 3 taken
// and 2 free the answer is 2. Names are compared without regard to case, and unrelated names do
// not count.
TEST(NazevVariantyTest, TakesTheFirstFreeNumber)
{
    // clang-format off
    const struct { QStringList existing; const char16_t* expected; } cases[] = {
        {{},                                                  u"pád"},
        {{u"hořlavý střešní plášť"_s},                        u"pád"},
        {{u"PÁD"_s},                                          u"pád (varianta 2)"},
        {{u"pád"_s, u"pád (varianta 2)"_s},                   u"pád (varianta 3)"},
        {{u"pád"_s, u"pád (varianta 3)"_s},                   u"pád (varianta 2)"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(NazevVarianty(u"pád"_s, c.existing), QString::fromUtf16(c.expected)) << c.existing.join(u'|').toStdString();
}

TEST(PredvolenyTypTest, OffersTheKindAfterTheLastVariant)
{
    // The results are indexes into this list, so its order matters.
    const QStringList typy02{u"stavební objekt dle přílohy normy"_s, u"hořlavý střešní plášť"_s, u"pád"_s,
                             u"vzdálenost d+"_s, u"stavební objekt hustotou tep. toku"_s};
    EXPECT_EQ(PredvolenyTyp(typy02, {}), 0);
    EXPECT_EQ(PredvolenyTyp(typy02, {u"a"_s, u"hořlavý střešní plášť"_s}), 2);
    // The search starts from the last variant: index 3 leads to 4, and the final kind has no
    // successor, hence -1 below. A last name that is not a kind, such as "moje", starts again at
    // 0.
    EXPECT_EQ(PredvolenyTyp(typy02, {u"vzdálenost d+"_s}), 4);
    EXPECT_EQ(PredvolenyTyp(typy02, {u"stavební objekt hustotou tep. toku"_s}), -1);
    EXPECT_EQ(PredvolenyTyp(typy02, {u"pád"_s, u"moje"_s}), 0);
}

// A trailing comma asks for appending just as the flag does, and doubled commas shrink to one.
// Without either the room replaces the text. A room already listed leaves the text as it was,
// trailing comma included.
TEST(PridejMistnostTest, CombinesTheTextWithThePickedRoom)
{
    // clang-format off
    const struct { const char16_t* text; bool pridat; const char16_t* expected; } cases[] = {
        {u"Sklad,",          false, u"Sklad, kuchyň"},
        {u"Sklad,,",         false, u"Sklad, kuchyň"},
        {u"Sklad",           true,  u"Sklad, kuchyň"},
        {u"Sklad",           false, u"kuchyň"},
        {u"Sklad, kuchyň,",  false, u"Sklad, kuchyň,"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(PridejMistnost(QString::fromUtf16(c.text), u"kuchyň"_s, c.pridat), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(VolnyNazevTest, RefusesEmptyAndTakenNamesInAnyCase)
{
    // An empty name is refused even when nothing is taken yet.
    EXPECT_FALSE(VolnyNazev(QString(), {}));
    EXPECT_FALSE(VolnyNazev(u"Pád"_s, {u"pád"_s}));
    EXPECT_TRUE(VolnyNazev(u"pád 2"_s, {u"pád"_s}));
}

} // namespace
} // namespace kx
