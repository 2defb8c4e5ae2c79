/*
 * Checks how VersionPart takes one number out of a dotted version text, and that CtiVerzi applies
 * the same rule to the program's own version.
 */
#include "core/app/AppIdentity.h"

#include "core/text/NumberFormat.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// --- Version --------------------------------------------------------------------------------

struct VersionCase
{
    QString version;
    // Counts from 1, so 0 is as much out of range as 5 is for a text of four parts.
    int which;
    int expected;
};

class VersionPartTest : public ::testing::TestWithParam<VersionCase>
{
};

// Whatever isn't a plain decimal number gives 0 instead of an error: a sign, "$A", an empty part,
// or 99999999999, which doesn't fit an int.
TEST_P(VersionPartTest, TakesNumber)
{
    EXPECT_EQ(VersionPart(GetParam().version, GetParam().which), GetParam().expected)
        << GetParam().version.toStdString() << " #" << GetParam().which;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VersionPartTest, ::testing::Values(
    VersionCase{u"25.1.3.120"_s,  1, 25},
    VersionCase{u"25.1.3.120"_s,  3, 3},
    VersionCase{u"25.1.3.120"_s,  4, 120},
    VersionCase{u"25.1.3.120"_s,  5, 0},
    VersionCase{u"25.1.3.120"_s,  0, 0},
    VersionCase{u"25.1"_s,        3, 0},
    VersionCase{u"?"_s,           1, 0},
    VersionCase{u""_s,            1, 0},
    VersionCase{u"25.x.3"_s,      2, 0},
    VersionCase{u"25..3"_s,       2, 0},
    VersionCase{u"25.-1.3"_s,     2, 0},
    VersionCase{u"25.$A.3"_s,     2, 0},
    VersionCase{u"1.99999999999"_s, 2, 0}
));
// clang-format on

TEST(VersionTest, CtiVerziReadsTheProgramVersion)
{
    // Whatever the version resource says, the numbers are those of its text.
    EXPECT_GT(CtiVerzi(1), 0);
    // Comparing with the version text keeps the test valid when the version changes.
    EXPECT_EQ(CtiVerzi(2), VersionPart(AppVersion(u"FileVersion"_s), 2));
    EXPECT_EQ(CtiVerzi(99), 0);
}

} // namespace
} // namespace kx
