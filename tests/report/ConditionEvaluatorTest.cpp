/*
 * Runs Pascal-like condition expressions through ConditionEvaluator against one fixed set of
 * names. Two tables drive the parameterized tests: one pairs an expression with its Boolean
 * result, the other with a fragment of the Czech message of the Exception it must raise. The plain
 * tests below them look at what the tables cannot show: the type of a result, the redefinition of
 * a name, and the refusal of very deep or long input. Each of them takes its evaluator from
 * names(), so a definition made in one test cannot reach another.
 */
#include "core/app/Exceptions.h"
#include "report/ConditionEvaluator.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Returns a new evaluator by value, with one name or more of each type the expressions use. The
// tables depend on these exact values: Druh has 9 characters, quotes included, which is what
// Length(Druh) = 9 counts, and Cislo is a text with a decimal comma, so that Cislo > 12 compares
// 12.5 with 12.
ConditionEvaluator names()
{
    ConditionEvaluator e;
    e.Define(u"Pocet"_s, ConditionValue::integer(3));
    e.Define(u"NutnoEPS"_s, ConditionValue::boolean(true));
    e.Define(u"Plocha"_s, ConditionValue::extended(25.5));
    e.Define(u"Druh"_s, ConditionValue::string(u"sklad 'A'"_s));
    e.Define(u"Cislo"_s, ConditionValue::string(u"12,5"_s));
    e.Define(u"Prazdny"_s, ConditionValue::string(QString()));
    return e;
}

struct BoolCase
{
    // Points to a string literal, which lives as long as the program, so the table can hold plain
    // pointers. The text must end with a null character because fromUtf16 is called without a
    // length.
    const char16_t* expression;
    bool expected;
};

// Gives the table a suite name of its own; the cases need no shared set-up.
class ConditionTrue : public ::testing::TestWithParam<BoolCase>
{
};

TEST_P(ConditionTrue, Evaluates)
{
    // EvaluateBool also reduces results that are not Boolean: Pocet is 3 and gives true, Pocet - 3
    // is 0 and gives false. The expression is printed on failure because the test's name holds
    // only the index of the case.
    const BoolCase c = GetParam();
    EXPECT_EQ(names().EvaluateBool(QString::fromUtf16(c.expression)), c.expected) << QString::fromUtf16(c.expression).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConditionTrue, ::testing::Values(
    // names and keywords without regard to case
    BoolCase{u"nutnoeps",                               true},
    BoolCase{u"NOT NutnoEPS",                           false},
    BoolCase{u"nutnoEPS AND (pocet > 2)",               true},
    // precedence: not binds tighter than and, and tighter than or, arithmetic before comparison
    BoolCase{u"not NutnoEPS or (Pocet = 3)",            true},
    BoolCase{u"false and false or true",                true},
    BoolCase{u"false and (false or true)",              false},
    BoolCase{u"1 + 2 * 3 = 7",                          true},
    BoolCase{u"(1 + 2) * 3 = 9",                        true},
    BoolCase{u"-2 * -3 = 6",                            true},
    BoolCase{u"7 div 2 = 3",                            true},
    BoolCase{u"7 mod 3 = 1",                            true},
    BoolCase{u"7 / 2 = 3.5",                            true},
    BoolCase{u"Plocha > 25",                            true},
    BoolCase{u"Plocha >= 25.5",                         true},
    BoolCase{u"Plocha <> 25.5",                         false},
    BoolCase{u"1e2 = 100",                              true},
    BoolCase{u"$FF = 255",                              true},
    // strings: doubled quotes, #characters, concatenation, ordinal comparison
    BoolCase{u"Druh = 'sklad ''A'''",                   true},
    BoolCase{u"'a' + 'b' = 'ab'",                       true},
    BoolCase{u"'A'#66 = 'AB'",                          true},
    BoolCase{u"'a' < 'b'",                              true},
    BoolCase{u"'A' = 'a'",                              false},
    BoolCase{u"Prazdny = ''",                           true},
    // a text that is a number compares as a number in the program's format
    BoolCase{u"Cislo > 12",                             true},
    // sets and ranges after in
    BoolCase{u"Pocet in [1, 3, 5]",                     true},
    BoolCase{u"Pocet in [4..9]",                        false},
    BoolCase{u"'b' in ['a'..'c']",                      true},
    // functions of text and numbers
    BoolCase{u"Pos('sklad', Druh) = 1",                 true},
    BoolCase{u"Length(Druh) = 9",                       true},
    BoolCase{u"UpperCase(Copy(Druh, 1, 5)) = 'SKLAD'",  true},
    BoolCase{u"SameText(Druh, 'SKLAD ''a''')",          true},
    BoolCase{u"Round(2.5) = 2",                         true},
    BoolCase{u"Round(3.5) = 4",                         true},
    BoolCase{u"Trunc(-2.7) = -2",                       true},
    BoolCase{u"Max(Pocet, Plocha) = Plocha",            true},
    BoolCase{u"IntToStr(Pocet) = '3'",                  true},
    BoolCase{u"FloatToStr(Plocha) = '25,5'",            true},
    BoolCase{u"StrToIntDef('x', 7) = 7",                true},
    BoolCase{u"Odd(Pocet)",                             true},
    // a number or a text as the result; comments and a closing semicolon
    BoolCase{u"Pocet",                                  true},
    BoolCase{u"Pocet - 3",                              false},
    BoolCase{u"'True'",                                 true},
    BoolCase{u"{poznámka} Pocet > 1 (* další *) // konec\n;", true},
    // Boolean operators stop when the result is known
    BoolCase{u"true or (1 div 0 = 1)",                  true},
    BoolCase{u"false and (1 div 0 = 1)",                false}
));
// clang-format on

struct ErrorCase
{
    const char16_t* expression;
    // A part of the expected message, not the whole of it. Positions in it count from 1: in "Pocet
    // ? 1" the question mark follows six characters and is reported at position 7.
    const char16_t* message;
};

class ConditionError : public ::testing::TestWithParam<ErrorCase>
{
};

// Passes only if evaluation throws the program's Exception and its message contains the expected
// fragment. An exception of another type is not caught here and fails the test through the
// framework.
TEST_P(ConditionError, RaisesACzechMessage)
{
    const ErrorCase c = GetParam();
    try {
        names().EvaluateBool(QString::fromUtf16(c.expression));
        // Reached only when nothing was thrown; without it an expression that is wrongly accepted
        // would pass unnoticed.
        FAIL() << "no error for " << QString::fromUtf16(c.expression).toStdString();
    } catch (const Exception& e) {
        // Looks for the fragment anywhere in the message, so the evaluator may add a position or
        // other detail around it.
        EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.message))) << e.message().toStdString();
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConditionError, ::testing::Values(
    ErrorCase{u"",                          u"Očekáván výraz"},
    ErrorCase{u"Neznamy > 1",               u"Neznámý identifikátor 'Neznamy'"},
    // an unknown name fails even where evaluation would not reach it
    ErrorCase{u"true or Neznamy",           u"Neznámý identifikátor 'Neznamy'"},
    ErrorCase{u"'neukončený",               u"Neukončený řetězec na pozici 1"},
    ErrorCase{u"(Pocet > 1",                u"Očekáváno ')'"},
    ErrorCase{u"Pocet > 1 Pocet",           u"Neočekávaný text za koncem výrazu"},
    ErrorCase{u"Pocet ? 1",                 u"Neočekávaný znak '?' na pozici 7"},
    ErrorCase{u"Pocet = 'tři'",             u"Nekompatibilní typy: String a Integer"},
    // or binds tighter than =, as in Pascal
    ErrorCase{u"NutnoEPS or Pocet = 3",     u"Nekompatibilní typy: Boolean a Integer"},
    ErrorCase{u"NutnoEPS + 1",              u"Nekompatibilní typy"},
    ErrorCase{u"Pocet div 0",               u"Dělení nulou"},
    ErrorCase{u"Plocha / 0",                u"Dělení nulou"},
    ErrorCase{u"9223372036854775807 + 1 > 0", u"Přetečení"},
    ErrorCase{u"Exec('rm')",                u"Neznámá funkce 'Exec'"},
    ErrorCase{u"Length('a', 'b') = 1",      u"Chybný počet parametrů funkce 'Length'"},
    ErrorCase{u"[1, 2]",                    u"Množinu lze použít jen za operátorem in"},
    ErrorCase{u"Druh",                      u"nelze převést na logickou hodnotu"},
    ErrorCase{u"{bez konce",                u"Neukončená poznámka"}
));
// clang-format on

TEST(ConditionEvaluatorTest, ValuesKeepTheirTypes)
{
    // Evaluate keeps the type that EvaluateBool would reduce to true or false, so both type and
    // value are compared here.
    const ConditionEvaluator e = names();
    EXPECT_EQ(e.Evaluate(u"Pocet * 2"_s), ConditionValue::integer(6));
    // The slash gives an extended result even for two integers: 3 / 2 is 1.5, while the
    // multiplication above stays an integer.
    EXPECT_EQ(e.Evaluate(u"Pocet / 2"_s), ConditionValue::extended(1.5));
    EXPECT_EQ(e.Evaluate(u"Druh + '!'"_s), ConditionValue::string(u"sklad 'A'!"_s));
    // Between integers the operator works on bits: 110 and 011 give 010, which is 2.
    EXPECT_EQ(e.Evaluate(u"6 and 3"_s), ConditionValue::integer(2));
    EXPECT_EQ(e.Evaluate(u"1 shl 4"_s), ConditionValue::integer(16));
    // A name defined again takes the new value and type.
    ConditionEvaluator f = e;
    // The change is made in the copy, as e is const. The name differs from Pocet only in case, so
    // it must replace the integer 3 and not stand beside it.
    f.Define(u"POCET"_s, ConditionValue::string(u"x"_s));
    EXPECT_EQ(f.Evaluate(u"pocet"_s), ConditionValue::string(u"x"_s));
}

TEST(ConditionEvaluatorTest, DeepOrLongExpressionsAreRefusedNotOverflowingTheStack)
{
    const ConditionEvaluator e = names();
    // The parentheses are balanced and the value would be 1, so only the depth of nesting can be
    // the reason for the refusal.
    EXPECT_THROW(e.Evaluate(QString(10000, u'(') + u'1' + QString(10000, u')')), Exception);
    QString chain = u"1"_s;
    // Makes 5000 additions with no parentheses at all. The limit must therefore also hold for a
    // long flat chain, not just for nesting.
    for (int i = 0; i < 5000; ++i)
        chain += u" + 1"_s;
    EXPECT_THROW(e.Evaluate(chain), Exception);
    // Signs in a row are a third way to grow an expression, without parentheses or binary
    // operators.
    EXPECT_THROW(e.Evaluate(QString(5000, u'-') + u'1'), Exception);
}

} // namespace
} // namespace kx::test
