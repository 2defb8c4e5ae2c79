/*
 * Checks the coefficient helpers behind a dialog: table lookups by chosen index, the kp1 limit,
 * the joined c description and the item for a stored tau. Lookups return an optional-like result,
 * so a missing value stays distinct from a real 0.
 */
#include "standards/StandardsTables.h"
#include "workspace/dialogs/Koeficienty.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(KoeficientyTest, K4AndK7ComeFromTheirTables)
{
    EXPECT_DOUBLE_EQ(*KoeficientK4(0, 4), 0.95);
    EXPECT_DOUBLE_EQ(*KoeficientK4(3, 3), 0.66);
    EXPECT_DOUBLE_EQ(*KoeficientK7(2, 1), 1.8);
    EXPECT_DOUBLE_EQ(*KoeficientK7(0, 4), 3.5);
    // No choice made (or a stored index past the table) gives no value.
    EXPECT_FALSE(KoeficientK4(-1, 4));
    // For k4 the first index ends at 3, so 4 is already past the table.
    EXPECT_FALSE(KoeficientK4(4, 0));
    EXPECT_FALSE(KoeficientK7(2, 5));
}

TEST(KoeficientyTest, Kp1FollowsTheTableUpTo75PerCent)
{
    const tTabulkaKP1& table = *StandardsTables::instance().TabKP1;
    EXPECT_DOUBLE_EQ(*KoeficientKp1(75, table), table.KP1(75));
    // The limit is inclusive: 75 still gives a table value, while 75.01 gives a real 0, not an
    // absent one.
    EXPECT_NE(*KoeficientKp1(75, table), 0);
    for (double over : {75.01, 80.0, 100.0})
        EXPECT_EQ(*KoeficientKp1(over, table), 0) << over;
    EXPECT_DOUBLE_EQ(*KoeficientKp1(12.5, table), table.KP1(12.5));
}

TEST(KoeficientyTest, Kp1SaysWhenTheTableLacksAValue)
{
    // 15 lies between 10, which has a value, and 20, whose value is empty, so nothing can be
    // interpolated.
    const tTabulkaKP1 table({u"rozsah=2"_s, u"10\t0,75"_s, u"20\t"_s});
    EXPECT_FALSE(KoeficientKp1(15, table));
    EXPECT_FALSE(ChybiKp1().isEmpty());
}

TEST(KoeficientyTest, C04DescriptionJoinsTheTickedParts)
{
    const QString c1 = u"zásah požárních jednotek c1 + EPS"_s;
    const QString c2 = u"samočinné hasící zařízení c2"_s;
    const QString c3 = u"samočinné odvětrávací zařízení c3"_s;
    EXPECT_EQ(HintC04(false, c1, u"zásah do &7 min"_s, true, c2, true, c3),
              u"Samočinné hasící zařízení c2.\rSamočinné odvětrávací zařízení c3"_s);
    // The time text is put in brackets after its part, capitalised and without the & that marks a
    // shortcut key.
    EXPECT_EQ(HintC04(true, c1, u"zásah do &7 min"_s, false, c2, true, c3),
              u"Zásah požárních jednotek c1 + EPS(Zásah do 7 min).\rSamočinné odvětrávací zařízení c3"_s);
    EXPECT_EQ(HintC04(true, c1, QString(), false, c2, false, c3), u"Zásah požárních jednotek c1 + EPS"_s);
    EXPECT_TRUE(HintC04(false, c1, u"x"_s, false, c2, false, c3).isEmpty());
}

TEST(KoeficientyTest, TauOfStoredMatterPicksTheEqualItem)
{
    EXPECT_EQ(TauItem(15), 0);
    EXPECT_EQ(TauItem(50), 1);
    EXPECT_EQ(TauItem(120), 2);
    // 40 equals no item and falls back to 0, not to the nearest one, 50 at index 1.
    EXPECT_EQ(TauItem(40), 0);
}

} // namespace
} // namespace kx
