// The carried separation-distance table: its printed lines, the published points and the way
// every line and column runs, read from the carried text itself.
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Parsed on the first call and shared by the tests below. A text that does not parse therefore
// raises inside a test and not while the program is starting.
const tTabulkaF& Carried()
{
    static const tTabulkaF table(StandardsTables::SourceLines(u"Tab_F"_s));
    return table;
}

// Position of a key that must be in the list, since callers use the result directly as an index.
// Exact comparison is enough: the keys asked for, such as 4.5 and 100, have exact double values.
size_t Index(const std::vector<double>& keys, double key)
{
    const auto it = std::find(keys.begin(), keys.end(), key);
    EXPECT_NE(it, keys.end()) << key;
    return static_cast<size_t>(it - keys.begin());
}

// The ten distances of the line (hu, l, po).
std::vector<double> Line(double hu, double l, double po)
{
    const tTabulkaF& t = Carried();
    // hu has to be resolved first because each height has its own list of l. The length 9 is at
    // index 1 for hu 3 but at index 0 for hu 12.
    const size_t h = Index(t.RangeHu, hu);
    return t.Values[h][Index(t.RangeL[h], l)][Index(t.RangePo, po)];
}

TEST(TabFCarried, IsCompleteWithItsKeys)
{
    const tTabulkaF& t = Carried();
    EXPECT_TRUE(t.Irregularities().isEmpty()) << qPrintable(t.Irregularities().join(u"; "_s));
    EXPECT_EQ(t.MissingCells(), 0);
    EXPECT_EQ(t.RangeHu, (std::vector<double>{3, 6, 12, 18}));
    EXPECT_EQ(t.RangePo, (std::vector<double>{100, 80, 60, 40, 20}));
    EXPECT_EQ(t.RangePv, (std::vector<double>{10, 20, 30, 40, 50, 60, 80, 100, 120, 180}));
    // The two lower heights share one list of lengths and the two upper heights the other, so an l
    // index means nothing without its hu.
    const std::vector<double> low{4.5, 9, 15, 24, 36}, high{9, 15, 24, 36, 45};
    EXPECT_EQ(t.RangeL, (std::vector<std::vector<double>>{low, low, high, high}));
}

TEST(TabFCarried, HoldsThePrintedLines)
{
    struct Printed
    {
        double hu, l, po;
        // One distance for each key of RangePv, in that order: in the line for 3, 4.5 and 40 the
        // value 0.2 belongs to pv 10 and 3.9 to pv 180.
        std::vector<double> d;
    };
    // clang-format off
    const Printed printed[] = {
        {3,  4.5, 100, {2.5, 3.5, 4.0, 4.4, 4.7, 5.0, 5.4,  5.7,  6.0,  6.7}},
        {3,  4.5, 80,  {2.1, 2.9, 3.5, 3.8, 4.1, 4.4, 4.7,  5.0,  5.3,  5.9}},
        {3,  4.5, 60,  {1.5, 2.3, 2.8, 3.1, 3.4, 3.6, 4.0,  4.2,  4.5,  5.0}},
        {3,  4.5, 40,  {0.2, 1.5, 1.9, 2.3, 2.5, 2.7, 3.0,  3.2,  3.4,  3.9}},
        {3,  4.5, 20,  {0.0, 0.0, 0.0, 0.7, 1.0, 1.2, 1.5,  1.8,  1.9,  2.3}},
        {18, 45,  20,  {0.0, 0.0, 0.0, 4.2, 6.4, 7.9, 10.1, 11.7, 13.0, 15.9}},
    };
    // clang-format on
    for (const Printed& p : printed)
        EXPECT_EQ(Line(p.hu, p.l, p.po), p.d) << p.hu << " " << p.l << " " << p.po;
}

// Each point lies on a key of all four axes, so Odstup has to give back the table cell itself; the
// tolerance leaves room for rounding only.
TEST(TabFCarried, GivesThePublishedPoints)
{
    struct Point
    {
        double hu, l, po, pv, d;
    };
    const Point points[] = {{3, 9, 40, 40, 2.8}, {3, 9, 100, 40, 5.9}, {6, 9, 40, 40, 4.5}, {6, 9, 100, 40, 8.8}};
    for (const Point& p : points)
        EXPECT_NEAR(Carried().Odstup(p.hu, p.l, p.po, p.pv), p.d, 1e-12) << p.hu << " " << p.l << " " << p.po;
}

// Each line rises with pv and falls with po; each column rises with l and, at the same l, with hu.
TEST(TabFCarried, RisesWithPvLAndHuAndFallsWithPo)
{
    // Comparing each cell with its direct neighbour on an axis is enough, because the order
    // carries on along the whole line. Equal neighbours are allowed: lines for po 20 begin with
    // several zeros.
    const tTabulkaF& t = Carried();
    for (size_t h = 0; h < t.RangeHu.size(); ++h)
        for (size_t l = 0; l < t.RangeL[h].size(); ++l)
            for (size_t p = 0; p < t.RangePo.size(); ++p)
                for (size_t q = 0; q < t.RangePv.size(); ++q) {
                    SCOPED_TRACE(testing::Message() << "hu " << t.RangeHu[h] << ", l " << t.RangeL[h][l] << ", po "
                                                    << t.RangePo[p] << ", pv " << t.RangePv[q]);
                    const double d = t.Values[h][l][p][q];
                    if (q > 0) {
                        EXPECT_GE(d, t.Values[h][l][p][q - 1]);
                    }
                    // RangePo runs downwards from 100 to 20, so a higher index is a smaller po and
                    // the distance may not grow: 2.5 at po 100 becomes 2.1 at po 80 for hu 3, l
                    // 4.5, pv 10.
                    if (p > 0) {
                        EXPECT_LE(d, t.Values[h][l][p - 1][q]);
                    }
                    if (l > 0) {
                        EXPECT_GE(d, t.Values[h][l - 1][p][q]);
                    }
                    if (h > 0) {
                        // The same length can have another index at the height below, so it is
                        // looked up by value. At hu 12 the length 9 is compared with index 1 of hu
                        // 6, while 45 has no partner there and is skipped.
                        const auto& lower = t.RangeL[h - 1];
                        const auto same = std::find(lower.begin(), lower.end(), t.RangeL[h][l]);
                        if (same != lower.end()) {
                            EXPECT_GE(d, t.Values[h - 1][static_cast<size_t>(same - lower.begin())][p][q]);
                        }
                    }
                }
}

} // namespace
