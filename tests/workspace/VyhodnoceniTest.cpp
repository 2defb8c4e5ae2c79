/*
 * Checks how a required fire resistance is compared with a construction's own, first on pairs of
 * plain texts and then on table rows. The row tests fill a MemTable and let VyhodnotRadky look up
 * the requirement for each row's use and level, then store the level, the requirement and the
 * outcome in that row. The level comes from a callback the test passes in. The fixture shares one
 * switch that makes the usage tables available or not, and it has to be uninstalled after each
 * test.
 */
#include "standards/TabulkyOdolnosti.h"
#include "workspace/KonstrukceFixture.h"
#include "workspace/Vyhodnoceni.h"

#include <map>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// clang-format off
struct Case { const char16_t* required; const char16_t* construction; const char16_t* outcome; };
// Minutes and class must both suffice: 60DP1 refuses REI 30 DP1 for its minutes, 30DP1 refuses REI
// 45 DP2 for its class. A lower DP number satisfies a higher one, so 30DP2 takes EI 30 DP1 but not
// DP3. A construction with minutes but no class is refused when a class is required (15DP3 against
// EW 15), while one without minutes gives "?" (30DP1 against DP1).
const Case kCases[] = {
    // minutes with the closure class
    {u"30DP1",           u"REI 45 DP1", u"vyhovuje"},
    {u"30DP1",           u"REI 45 DP2", u"NELZE POUŽÍT!!!"},
    {u"60DP1",           u"REI 90 DP1", u"vyhovuje"},
    {u"60DP1",           u"REI 30 DP1", u"NELZE POUŽÍT!!!"},
    {u"60DP1",           u"REI 60 DP1", u"vyhovuje"},
    {u"60/DP1",          u"REI 60 DP1", u"vyhovuje"},
    {u"30DP2",           u"EI 30 DP1",  u"vyhovuje"},
    {u"30DP2",           u"EI 30 DP3",  u"NELZE POUŽÍT!!!"},
    {u"15DP3",           u"EW 15 DP2",  u"vyhovuje"},
    {u"15DP3",           u"EW 15",      u"NELZE POUŽÍT!!!"},
    // plain minutes and the notes after them
    {u"15+ viz. pozn.1", u"EI 15",      u"vyhovuje"},
    {u"15 viz.pozn.1",   u"EI 10",      u"NELZE POUŽÍT!!!"},
    {u"30+",             u"R 30",       u"vyhovuje"},
    {u"45",              u"REW 30",     u"NELZE POUŽÍT!!!"},
    // the star asks for no minutes, only the class
    {u"*/DP3",           u"EW 10 DP3",  u"vyhovuje"},
    {u"*/DP1",           u"EW 10 DP2",  u"NELZE POUŽÍT!!!"},
    {u"*",               u"EI 5",       u"vyhovuje"},
    // not allowed at all
    {u"-",               u"REI 180 DP1", u"NELZE POUŽÍT!!!"},
    {u"-",               u"",           u"NELZE POUŽÍT!!!"},
    // no comparison possible: never "vyhovuje"
    {u"?",               u"REI 180 DP1", u"?"},
    {u"",                u"REI 180 DP1", u"?"},
    {u"viz. pozn.",      u"REI 180 DP1", u"?"},
    {u"0,5",             u"REI 180 DP1", u"?"},
    {u"30DP1",           u"DP1",        u"?"},
    {u"*/DP3",           u"",           u"?"},
    {u"30",              u"nehořlavá",  u"?"},
};
// clang-format on

TEST(Vyhodnoceni, OutcomeOfARequirementAgainstAConstruction)
{
    for (const Case& c : kCases)
        EXPECT_EQ(Vyhodnoceni(QString::fromUtf16(c.required), QString::fromUtf16(c.construction)),
                  QString::fromUtf16(c.outcome))
            << QString::fromUtf16(c.required).toStdString() << " / " << QString::fromUtf16(c.construction).toStdString();
}

class VyhodnoceniRadku : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads the member at each call, so a test can flip available after SetUp and
        // the next evaluation sees it.
        SetUsageTablesAvailability([this] { return available; });
        // The number in each entry is the level the rows get: {A} gives 2 (II), {C} gives 4 (IV)
        // and {N} gives 0, which stands for no level.
        owner.useky = {{u"{A}"_s, {u"A"_s, 2, u"{B}"_s}}, {u"{C}"_s, {u"C"_s, 4, u"{B}"_s}},
                       {u"{N}"_s, {u"N"_s, 0, u"{B}"_s}}};
        owner.tracking = false;
    }
    // The installed lambda holds a pointer to this fixture, so it must be replaced before the
    // fixture is destroyed, or a later call would read a dead object.
    void TearDown() override { SetUsageTablesAvailability({}); }

    // Texts are stored exactly as given, so a row can start with an outcome already in it, which
    // is how the tests tell an overwritten text from a kept one.
    void add(MemTable& t, const QString& pu, const QString& pu2, const QString& tabID, const QString& odolnost,
             const QString& vyhodnoceni)
    {
        t.append();
        t.setValue(u"FullNazev", tabID + u' ' + odolnost);
        t.setValue(u"PU", pu);
        t.setValue(u"PU2", pu2);
        t.setValue(u"TabID", tabID);
        t.setValue(u"FullOdolnost", odolnost);
        t.setValue(u"Vyhodnoceni", vyhodnoceni);
        t.post();
    }
    QString at(MemTable& t, int row, const char16_t* field) { return t.viewValue(row, t.fieldIndex(field)).toString(); }
    // Reads the current record, so it gives the right level only if VyhodnotRadky stands on the
    // row it is asking about. For {A} with {C} the higher level wins: 4, not 2.
    int levelOf(const MemTable& t) { return owner.MaxSPB(t.asString(u"PU"), t.asString(u"PU2")); }

    bool available = true;
    test::Owner owner;
    // Built from owner by reference, so it must stay declared after it: members are constructed in
    // this order and destroyed in reverse.
    tKonstrukceTables tables{owner};
};

TEST_F(VyhodnoceniRadku, AllRowsTakeTheRequirementOfTheirLevelAndKeepTypedTexts)
{
    MemTable& t = tables.tbUzavery;
    add(t, u"{A}"_s, u"{C}"_s, u"02.2.b"_s, u"EW 30 DP3"_s, u""_s);                  // II and IV: IV
    add(t, u"{A}"_s, QString(), u"02.2.b"_s, u"EW 15 DP3"_s, u"?"_s);              // II
    add(t, u"{A}"_s, QString(), u"02.1.a"_s, u"REI 30 DP1"_s, u"podle výpočtu"_s); // typed: stays
    add(t, u"{N}"_s, QString(), u"02.1.a"_s, u"REI 30 DP1"_s, u"vyhovuje"_s);      // level 0: "?"
    add(t, u"{A}"_s, QString(), u"02.99.z"_s, u"REI 30 DP1"_s, u"vyhovuje"_s);     // unknown use
    // Moves off the row posted last, so that the check of uqID below notices an evaluation that
    // leaves the cursor elsewhere.
    t.setRecNo(2);
    const qint64 current = t.asInteger(u"uqID");

    VyhodnotRadky(t, false, [this](const MemTable& row) { return levelOf(row); });

    ASSERT_EQ(t.recordCount(), 5);
    EXPECT_EQ(t.asInteger(u"uqID"), current) << "the position stays";
    // Rows are recognised by their content, not by the order of adding. Only the two EW texts are
    // unique; the three REI 30 DP1 rows are told apart in the branches below.
    struct Expected { const char16_t* spb; const char16_t* tab; const char16_t* outcome; };
    // clang-format off
    const std::map<QString, Expected> expected{
        {u"EW 30 DP3"_s, {u"IV", u"30DP3", u"vyhovuje"}},
        {u"EW 15 DP3"_s, {u"II", u"15DP3", u"vyhovuje"}},
    };
    // clang-format on
    for (int r = 0; r < t.recordCount(); ++r) {
        const QString name = at(t, r, u"FullNazev");
        if (const auto it = expected.find(at(t, r, u"FullOdolnost")); it != expected.end()) {
            EXPECT_EQ(at(t, r, u"TabSPB"), QString::fromUtf16(it->second.spb)) << name.toStdString();
            EXPECT_EQ(at(t, r, u"TabOdolnost"), QString::fromUtf16(it->second.tab)) << name.toStdString();
            EXPECT_EQ(at(t, r, u"Vyhodnoceni"), QString::fromUtf16(it->second.outcome)) << name.toStdString();
        } else if (at(t, r, u"Vyhodnoceni") == u"podle výpočtu") {
            // 30 minutes against 45DP1 would be refused, so the surviving text shows that a typed
            // one is not replaced even though the requirement beside it is refreshed.
            EXPECT_EQ(at(t, r, u"TabOdolnost"), u"45DP1") << "re-evaluated, the typed text kept";
        } else if (at(t, r, u"PU") == u"{N}") {
            EXPECT_EQ(at(t, r, u"TabOdolnost"), u"?");
            EXPECT_EQ(at(t, r, u"TabSPB"), u"-");
            // The row was added with "vyhovuje", so a skipped row would fail here: an outcome
            // text, unlike a typed one, is overwritten.
            EXPECT_EQ(at(t, r, u"Vyhodnoceni"), u"?") << "level 0 is never \"vyhovuje\"";
        } else {
            EXPECT_EQ(at(t, r, u"TabID"), u"02.99.z");
            EXPECT_EQ(at(t, r, u"TabOdolnost"), u"");
            EXPECT_EQ(at(t, r, u"Vyhodnoceni"), u"vyhovuje") << "an unknown use leaves the row";
        }
    }
}

TEST_F(VyhodnoceniRadku, WithoutTheDatabaseOrOnTheCurrentRowOnly)
{
    MemTable& t = tables.tbKonstrukce;
    add(t, u"{A}"_s, QString(), u"02.1.a"_s, u"REI 30 DP1"_s, QString());
    add(t, u"{A}"_s, QString(), u"02.1.b"_s, u"REI 10"_s, QString());
    available = false;
    // With the tables unavailable the callback's level 2 must have no effect on either row.
    VyhodnotRadky(t, false, [](const MemTable&) { return 2; });
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(at(t, r, u"Vyhodnoceni"), u"") << "rows keep their texts without the tables";

    available = true;
    t.locate(u"TabID", u"02.1.b"_s);
    // True limits the evaluation to the current record, hence the locate just before it.
    VyhodnotRadky(t, true, [](const MemTable&) { return 2; });
    t.locate(u"TabID", u"02.1.b"_s);
    EXPECT_EQ(t.asString(u"TabOdolnost"), u"30+");
    // The requirement 30+ means 30 minutes and REI 10 offers 10, so the row is refused.
    EXPECT_EQ(t.asString(u"Vyhodnoceni"), u"NELZE POUŽÍT!!!");
    t.locate(u"TabID", u"02.1.a"_s);
    EXPECT_EQ(t.asString(u"Vyhodnoceni"), u"") << "only the current row";
}

} // namespace
