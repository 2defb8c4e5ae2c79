#include "ModelFixture.h"

#include "model/Cesta04.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(Cesta04Tables, PersonCoefficients)
{
    struct Case
    {
        int druh;
        bool soucasny;
        rS1S2S3 k;
    };
    const Case cases[] = {
        {0, true, {1.0, 1.5, 2.0}},  {0, false, {0, 0, 0}},      {1, true, {1.0, 1.45, 1.9}},
        {1, false, {0.9, 1.3, 1.6}}, {2, true, {1.0, 1.5, 2.0}}, {2, false, {0, 0, 0}},
        {3, false, {0.8, 1.2, 1.4}}, {4, false, {0.7, 1.1, 1.3}}, {5, true, {1.0, 1.4, 1.8}},
        {5, false, {0.6, 1.0, 1.2}}, {6, true, {0, 0, 0}},      {-1, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.druh << (c.soucasny ? " simultaneous" : " phased"));
        const rS1S2S3 k = KoeficientyOsob04(c.druh, c.soucasny);
        EXPECT_EQ(k.S1, c.k.S1);
        EXPECT_EQ(k.S2, c.k.S2);
        EXPECT_EQ(k.S3, c.k.S3);
    }
}

TEST(Cesta04Tables, SpeedAndCapacity)
{
    struct Case
    {
        int unikPo;
        bool husto;
        double vu, Ku;
    };
    const Case cases[] = {{0, false, 30, 40}, {0, true, 25, 35}, {1, false, 25, 30}, {1, true, 20, 25},
                          {2, false, 20, 25}, {2, true, 15, 20}, {3, false, 0, 0},   {-1, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unikPo << ' ' << c.husto);
        const rRychlost r = RychlostUniku04(c.unikPo, c.husto);
        EXPECT_EQ(r.vu, c.vu);
        EXPECT_EQ(r.Ku, c.Ku);
    }
}

TEST(Cesta04Tables, MaximalTimeOfEscape)
{
    struct Case
    {
        int typCesty, typProvozu, typCastecne;
        double jedna, vice;
    };
    const Case cases[] = {
        {0, 1, 0, 3.0, 5.0},   {1, 2, 0, 3.0, 5.0},  {0, 3, 0, 2.5, 4.0},   {0, 4, 0, 2.5, 4.0},
        {0, 5, 0, 1.5, 2.5},   {0, 6, 0, 1.5, 2.5},  {0, 7, 0, 0.75, 1.5},  {2, 1, 0, 4.0, 6.0},
        {2, 1, 1, 4.0, 6.0},   {2, 7, 2, 3.0, 4.0},  {3, 7, 0, 6.0, 10.0},  {4, 1, 0, 15.0, 20.0},
        {5, 1, 0, 30.0, 30.0},
        // outside the table
        {0, 0, 0, 0, 0},       {0, 8, 0, 0, 0},      {2, 1, 3, 0, 0},       {6, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typCesty << '/' << c.typProvozu << '/' << c.typCastecne);
        const int radek = RadekTumax04(c.typCesty, c.typProvozu, c.typCastecne);
        EXPECT_EQ(Tumax04(radek, false), c.jedna);
        EXPECT_EQ(Tumax04(radek, true), c.vice);
    }
}

TEST(Cesta04Tables, Table0834)
{
    rTab0834 r;
    ASSERT_TRUE(Tab0834(0, r));
    EXPECT_EQ(r.tumax1, 3.0);
    EXPECT_EQ(r.tumaxVice, 5.0);
    EXPECT_EQ(r.osobNad, 120);
    EXPECT_EQ(r.osobPod, 30);
    ASSERT_TRUE(Tab0834(3, r));
    EXPECT_EQ(r.tumax1, 5.0);
    EXPECT_EQ(r.osobPod, 60);
    // b5 allows no single route
    ASSERT_TRUE(Tab0834(4, r));
    EXPECT_EQ(r.tumax1, 0);
    EXPECT_EQ(r.tumaxVice, 4.5);
    EXPECT_FALSE(Tab0834(5, r));
    EXPECT_FALSE(Tab0834(-1, r));
}

TEST(Cesta04Tables, LanesRoundedByTheirDecimalText)
{
    const double cases[][2] = {
        {1.62, 2.0}, {1.58, 1.5}, {1.6, 1.5},  {1.1, 1.0},   {1.10001, 1.5}, {2.5, 2.5},
        {2.6, 2.5},  {2.61, 3.0}, {0.3, 0.5}, {0.05, 0.0},  {3.0, 3.0},     {0.1, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZaokrouhliUmin(c[0]), c[1]) << c[0];
}

} // namespace
} // namespace kx
