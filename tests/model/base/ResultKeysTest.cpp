/*
 * Checks that result names become bracketed keys and that exit units convert to metres.
 */
#include "model/base/ResultKeys.h"
#include "model/common/Cesta.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(ResultKeyTest, KeysAreBracketed)
{
    EXPECT_EQ(NameResult(u"OkVypocet"_s), u"<OkVypocet>"_s);
    EXPECT_EQ(NameResultEx(u"Pv"_s, 3), u"<Pv>"_s);
    EXPECT_EQ(NameResult(u"100%"_s), u"<100%>"_s); // the name is an argument, not a pattern
}

TEST(EscapeWidthTest, ExitUnitsGiveMetres)
{
    // An exception to 0.55 per unit, which would give 0.825; 1.4 and 1.6 on either side follow the
    // product.
    EXPECT_EQ(SirkaUnikoveCesty(1.5), 0.8);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1), 0.55);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(2), 1.1);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1.4), 0.77);
    EXPECT_DOUBLE_EQ(SirkaUnikoveCesty(1.6), 0.88);
}

} // namespace
} // namespace kx
