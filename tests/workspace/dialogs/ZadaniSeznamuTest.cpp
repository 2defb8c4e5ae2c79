/*
 * Checks the totals computed from lists of stored entries: people, room contents and the contents
 * of the second, separate calculation. Small builders turn plain values into the stored text form,
 * and the functions under test take those texts, parse them and return one number or a result
 * record. Numbers in the entries use a decimal comma, so the tests cover the parsing as well as
 * the sums.
 */
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"
#include "workspace/dialogs/ZadaniSeznamu.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Only the count matters to the total; the other arguments fill the entry.
QString Osoby(int pocet)
{
    return OsobaValue(u"plocha"_s, QString::number(pocet), u"10"_s, u"2"_s, u"0"_s, u"0"_s, 0, QString());
}

// Kp1 and Kp2 default to 1, which leaves a product unchanged, so a case names them only when they
// count.
QString Obsah(int typ, const QString& hmotnost, const QString& K, const QString& plocha, const QString& m,
              const QString& am, const QString& kp1 = u"1"_s, const QString& kp2 = u"1"_s)
{
    ObsahFields f;
    f.Nazev = u"x"_s;
    f.Typ = typ;
    f.Hmotnost = hmotnost;
    f.K = K;
    f.Plocha = plocha;
    f.M = m;
    f.Am = am;
    f.Kp1 = kp1;
    f.Kp2 = kp2;
    f.DefKp1 = false;
    f.DefKp2 = false;
    return ObsahValue(f);
}

struct OsobyCase
{
    std::vector<int> pocty;
    bool zvysit;
    int celkem;
};

class CelkemOsobTest : public ::testing::TestWithParam<OsobyCase>
{};

// The raise applies to the sum, not to the single entries. Halves go to the even neighbour: 5
// people give 6,5 and so 6, while 15 give 19,5 and so 20.
TEST_P(CelkemOsobTest, SumsAndRaisesByThirtyPercentHalvesToEven)
{
    QStringList values;
    for (int p : GetParam().pocty)
        values.append(Osoby(p));
    EXPECT_EQ(CelkemOsob(values, GetParam().zvysit), GetParam().celkem);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CelkemOsobTest, ::testing::Values(
    OsobyCase{{},        true,  0},
    OsobyCase{{2, 3},    false, 5},
    OsobyCase{{2, 3},    true,  6},    // 6,5
    OsobyCase{{7},       true,  9},    // 9,1
    OsobyCase{{15},      true,  20},   // 19,5 -> even
    OsobyCase{{10},      true,  13}));
// clang-format on

TEST(SpoctiObsahyTest, FamilyTwoWeighsAnByHeatAndStoresQ45FromSurfaceEntries)
{
    // 100 kg, K 1, am 0,8 in the space; 2 m2 burning at 0,5 kg/m2/min with K 0,5 and am 1.
    const QStringList values{Obsah(obVProstoru, u"100"_s, u"1"_s, u"0"_s, u"0"_s, u"0,8"_s),
                             Obsah(obPoPovrchu, u"0"_s, u"0,5"_s, u"2"_s, u"0,5"_s, u"1"_s)};
    const rVysledekObsahu r = SpoctiObsahy(values, 2, 10);
    // The surface entry stands for 150 * 2 * 0,5 = 150 kg.
    EXPECT_DOUBLE_EQ(r.pn, (100 * 1 + 150 * 0.5) / 10);
    // The weights are mass times K, 100 and 75, so an = 155 / 175, about 0,886; pn is 175 / 10 =
    // 17,5.
    EXPECT_DOUBLE_EQ(r.an, (100 * 0.8 + 75 * 1.0) / (100 + 75));
    EXPECT_DOUBLE_EQ(r.Vp, 2 * 0.5 * 0.5 / 10);
    EXPECT_TRUE(r.Q45vyp.startsWith(u"0,06979166"_s)) << r.Q45vyp.toStdString();
}

TEST(SpoctiObsahyTest, FamilyFourUsesKp1Kp2AndTheMeanK)
{
    const QStringList values{Obsah(obVProstoru, u"100"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0,9"_s, u"0,5"_s),
                             Obsah(obVProstoru, u"300"_s, u"0,5"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s, u"1"_s)};
    const rVysledekObsahu r = SpoctiObsahy(values, 4, 20);
    // The first entry counts 100 * 1 * 0,9 * 0,5 = 45 and the second 150, so pn = 195 / 20 = 9,75.
    EXPECT_DOUBLE_EQ(r.pn, (100 * 1 * 0.45 + 300 * 0.5 * 1) / 20);
    // Here an is the mass-weighted K, 250 / 400 = 0,625; neither the am of 0 nor Kp1 and Kp2 enter
    // it.
    EXPECT_DOUBLE_EQ(r.an, (100 + 150) / 400.0);
    EXPECT_TRUE(r.Q45vyp.isEmpty()) << "nothing burns on the surface";
    EXPECT_EQ(r.Vp, 0);
}

TEST(SpoctiObsahyTest, NoFloorAreaGivesZeroPnAndVp)
{
    const QStringList values{Obsah(obPoPovrchu, u"0"_s, u"1"_s, u"2"_s, u"1"_s, u"1"_s)};
    // A floor area of 0 must not be divided by. The ratio an does not depend on the floor, so it
    // stays 1.
    const rVysledekObsahu r = SpoctiObsahy(values, 2, 0);
    EXPECT_EQ(r.pn, 0);
    EXPECT_EQ(r.Vp, 0);
    EXPECT_EQ(r.an, 1);
    EXPECT_FALSE(r.Q45vyp.isEmpty());
    // Without entries the weights add up to 0, and an has to come out as 0 instead of a division
    // by zero.
    const rVysledekObsahu empty = SpoctiObsahy({}, 2, 10);
    EXPECT_EQ(empty.pn, 0);
    EXPECT_EQ(empty.an, 0);
}

TEST(SpoctiObsahy45Test, QIsTheAreaWeightedMeans)
{
    const QStringList values{Obsah45Value(u"a"_s, u"20"_s, u"10"_s, u"0,5"_s, QString(), QString()),
                             Obsah45Value(u"b"_s, u"40"_s, u"30"_s, u"1"_s, QString(), QString())};
    const rVysledekObsahu45 r = SpoctiObsahy45(values);
    EXPECT_DOUBLE_EQ(r.plocha, 40);
    // Both means are weighted by the areas 10 and 30: 1400 / 40 = 35 and 35 / 40 = 0,875, so Q =
    // 35 * 0,875 / 60, about 0,51.
    EXPECT_DOUBLE_EQ(r.Q, ((200 + 1200) / 40.0) * ((5 + 30) / 40.0) / 60);
    EXPECT_EQ(SpoctiObsahy45({}).Q, 0);
}

} // namespace
} // namespace kx
