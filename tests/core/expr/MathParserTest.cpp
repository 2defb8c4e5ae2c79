#include "core/app/Exceptions.h"
#include "core/expr/MathParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

constexpr double Pi = std::numbers::pi;

struct ValueCase
{
    const char16_t* expression;
    tStupen unit;
    double expected;
};

class MathParserValueTest : public ::testing::TestWithParam<ValueCase>
{
};

TMathParser makeParser(tStupen unit)
{
    TMathParser p;
    p.SetStupen(unit);
    p.SetOnGetVar([](const QString& name, long double& value) {
        if (name.compare(u"pi", Qt::CaseInsensitive) == 0) {
            value = std::numbers::pi_v<long double>;
            return true;
        }
        return false;
    });
    return p;
}

TEST_P(MathParserValueTest, Evaluates)
{
    const ValueCase& c = GetParam();
    TMathParser p = makeParser(c.unit);
    p.SetParseString(QString::fromUtf16(c.expression));
    p.Parse();
    ASSERT_FALSE(p.ParseError) << qPrintable(QString::fromUtf16(c.expression)) << " error " << p.TokenError;
    EXPECT_NEAR(static_cast<double>(p.ParseValue), c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected)))
        << qPrintable(QString::fromUtf16(c.expression));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MathParserValueTest, ::testing::Values(
    ValueCase{u"2+3*4",              stRadian,  14},
    ValueCase{u"2^3^2",              stRadian,  512},      // power is right-associative
    ValueCase{u"7 MOD 3*2",          stRadian,  2},        // MOD before *
    ValueCase{u"10 MOD 4 MOD 3",     stRadian,  2},
    ValueCase{u"-7 MOD 3",           stRadian,  -1},       // sign of the left operand
    ValueCase{u"5,5 MOD 4",          stRadian,  2},        // operands rounded, halves to even
    ValueCase{u"8~3",                stRadian,  2},
    ValueCase{u"1,5+1,5",            stRadian,  3},
    ValueCase{u".5*2",               stRadian,  1},
    ValueCase{u"1E5",                stRadian,  100000},
    ValueCase{u"2,5e-1",             stRadian,  0.25},
    ValueCase{u"1e-20",              stRadian,  0},        // below 1e-18 reads as 0
    ValueCase{u"1e18",               stRadian,  1e18},
    ValueCase{u"10-2-3",             stRadian,  5},
    ValueCase{u"100/10/5",           stRadian,  2},
    ValueCase{u"2*(3",               stRadian,  6},        // missing ")" appended
    ValueCase{u"-(2+3)*-2",          stRadian,  10},
    ValueCase{u"2 + 3",              stRadian,  5},
    ValueCase{u"2^0,5",              stRadian,  std::sqrt(2.0)},
    ValueCase{u"sin(30",             stNumeric, 0.5},
    ValueCase{u"COS(pi)",            stRadian,  -1},
    ValueCase{u"tan(50)",            stGrad,    1},
    ValueCase{u"asin(1)",            stNumeric, 90},
    ValueCase{u"acos(0)",            stGrad,    100},
    ValueCase{u"atan(1)",            stRadian,  Pi / 4},
    ValueCase{u"30 15'0\"",          stNumeric, 30.25},
    ValueCase{u"30 15'0\" + 1",      stNumeric, 31.25},
    ValueCase{u"2 3",                stNumeric, 2},        // the 3 is ignored
    ValueCase{u"2 3",                stRadian,  2 * Pi / 180},
    // The degree sign and a blank before more of the angle mark degrees in every unit.
    ValueCase{u"sin(30°)",           stRadian,  0.5},
    ValueCase{u"sin(30°)",           stGrad,    0.5},
    ValueCase{u"sin(30°)",           stNumeric, 0.5},
    ValueCase{u"30°",                stRadian,  Pi / 6},
    ValueCase{u"30°+1",              stRadian,  Pi / 6 + 1},
    ValueCase{u"2*30° + 1",          stNumeric, 61},
    ValueCase{u"30°15'20\"",         stNumeric, 30 + 15 / 60.0 + 20 / 3600.0},
    ValueCase{u"30 15' 20\"",        stNumeric, 30 + 15 / 60.0 + 20 / 3600.0},
    ValueCase{u"30 15' 20\"",        stRadian,  (30 + 15 / 60.0 + 20 / 3600.0) * Pi / 180},
    ValueCase{u"30 °15'",            stNumeric, 30.25},
    ValueCase{u"2 3 + 1",            stNumeric, 3},        // the 3 is still ignored
    ValueCase{u"cos(60 0')",         stRadian,  0.5},
    // A blank that no part of an angle follows separates tokens.
    ValueCase{u"12 * 3 ",            stRadian,  36},
    ValueCase{u"(2 + 3 )",           stRadian,  5},
    ValueCase{u"st(180)",            stRadian,  Pi},
    ValueCase{u"gr(200)",            stNumeric, 180},
    ValueCase{u"rd(pi)",             stGrad,    200},
    ValueCase{u"exp(1)",             stRadian,  std::exp(1.0)},
    ValueCase{u"ln(exp(2))",         stRadian,  2},
    ValueCase{u"log(1000)",          stRadian,  3},
    ValueCase{u"sqrt(16)+sqr(3)",    stRadian,  13},
    ValueCase{u"abs(-3)",            stRadian,  3},
    ValueCase{u"round(2,5)+round(3,5)", stRadian, 6},
    ValueCase{u"trunc(-2,7)",        stRadian,  -2},
    ValueCase{u"1\u00A0234,5",       stRadian,  1234.5},   // thousands separator
    ValueCase{u"((((((((((((5))))))))))))", stRadian, 5}   // 12 pairs
));
// clang-format on

struct ErrorCase
{
    const char16_t* expression;
    int tokenError;  // 0: a math error only
    int position;    // -1: not checked
};

class MathParserErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(MathParserErrorTest, Fails)
{
    const ErrorCase& c = GetParam();
    TMathParser p = makeParser(stRadian);
    int reported = 0;
    p.SetOnParseError([&reported](int code) { reported = code; });
    p.SetParseString(QString::fromUtf16(c.expression));
    p.Parse();
    const QString e = QString::fromUtf16(c.expression);
    EXPECT_TRUE(p.ParseError) << qPrintable(e);
    EXPECT_EQ(p.ParseValue, 0) << qPrintable(e);
    EXPECT_EQ(p.TokenError, c.tokenError) << qPrintable(e);
    EXPECT_EQ(reported, c.tokenError) << qPrintable(e);
    if (c.tokenError == 0) {
        EXPECT_TRUE(p.MathError) << qPrintable(e);
    }
    if (c.position >= 0) {
        EXPECT_EQ(p.Position, c.position) << qPrintable(e);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MathParserErrorTest, ::testing::Values(
    ErrorCase{u"-2^2",          0, -1},  // the power of -2
    ErrorCase{u"0^2",           0, -1},
    ErrorCase{u"1/0",           0, -1},
    ErrorCase{u"5 MOD 0,4",     0, -1},  // rounds to 0
    ErrorCase{u"1e400",         0, -1},  // above 1e18
    ErrorCase{u"1e19",          0, -1},
    ErrorCase{u"2^50000",       0, -1},  // beyond the exponent limit
    ErrorCase{u"sqrt(-1)",      0, -1},
    ErrorCase{u"ln(0)",         0, -1},
    ErrorCase{u"log(-1)",       0, -1},
    ErrorCase{u"asin(2)",       0, -1},
    ErrorCase{u"exp(20000)",    0, -1},
    ErrorCase{u"round(2e9)",    0, -1},
    ErrorCase{u"!",             0, -1},
    ErrorCase{u"1+!",           0, -1},
    ErrorCase{u"x",             ErrExpression,   2},  // just after the unknown name
    ErrorCase{u"2*x+1",         ErrExpression,   4},
    ErrorCase{u"+2",            ErrExpression,   1},  // no unary plus
    ErrorCase{u"--2",           ErrExpression,   2},
    ErrorCase{u"2+",            ErrExpression,   3},
    ErrorCase{u".",             ErrExpression,   1},
    ErrorCase{u"2#",            ErrOperator,     2},
    ErrorCase{u"2)",            ErrOperator,     2},
    ErrorCase{u"2(3)",          ErrOperator,     2},
    ErrorCase{u"pi°",           ErrOperator,     3},  // degrees follow digits only
    ErrorCase{u"30,5°",         ErrOperator,    -1},  // the parts of an angle are whole numbers
    ErrorCase{u"2!",            ErrOperator,     2},
    ErrorCase{u"sin 3",         ErrOpenParen,    5},
    ErrorCase{u"(1+2;3)",       ErrOpCloseParen, 5},
    ErrorCase{u"(1+2 x)",       ErrOpCloseParen, 7},
    ErrorCase{u"1e",            ErrInvalidNum,   2},
    ErrorCase{u"2*1E+",         ErrInvalidNum,   4},
    ErrorCase{u"(((((((((((((5)))))))))))))", ErrParserStack, -1}  // 13 pairs
));
// clang-format on

TEST(MathParser, CommasBecomePoints)
{
    TMathParser p;
    p.SetParseString(u"1,5+2,25"_s);
    EXPECT_EQ(p.ParseString(), u"1.5+2.25"_s);
}

TEST(MathParser, EachParseStartsAfresh)
{
    TMathParser p;
    p.SetParseString(u"1/0"_s);
    p.Parse();
    EXPECT_TRUE(p.ParseError);
    p.SetParseString(u"1/4"_s);
    p.Parse();
    EXPECT_FALSE(p.ParseError);
    EXPECT_DOUBLE_EQ(static_cast<double>(p.ParseValue), 0.25);
    EXPECT_EQ(p.TokenError, 0);
}

TEST(MathParser, EmptyMarkedPartRaises)
{
    TMathParser p;
    p.SetParseString(u"30 '"_s);
    EXPECT_THROW(p.Parse(), EConvertError);
}

TEST(MathParser, DegreesMinutesSeconds)
{
    EXPECT_NEAR(static_cast<double>(TMathParser::SMStoDec(u"30 15'30\""_s)), 30 + 15 / 60.0 + 30 / 3600.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(TMathParser::SMStoDec(u"15'"_s)), 0.25, 1e-12);
    EXPECT_NEAR(static_cast<double>(TMathParser::SMStoDec(u"30 15"_s)), 30, 1e-12); // nothing marks the 15
    EXPECT_THROW(TMathParser::SMStoDec(u"30 x'"_s), EConvertError);
    EXPECT_EQ(TMathParser::DecToSMS(30.25L), u"30 15'0\""_s);
    EXPECT_EQ(TMathParser::DecToSMS(10.75L), u"10 45'0\""_s);
    EXPECT_EQ(TMathParser::DecToSMS(1e300L), u"1E300"_s);
}

} // namespace
