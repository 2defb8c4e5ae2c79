/*
 * Checks the rules of an edit field that holds text, a whole number or a real number, without any
 * widget. The tests follow the life of a value: reading typed text, turning a number into text,
 * judging single keys and whole texts, aligning on exit, stepping up and down, and checking the
 * range with an optional handler. Empty text stands for no value, which the numeric side expresses
 * as NoneInteger or NoneDouble. The output of real numbers also depends on a global format letter,
 * so tests that change it do so through a guard.
 */
#include "core/text/EditNValue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString nb = QString(QChar(0x00A0)); // thousands separator of the "n" format

// Restores the global format letter a test changes.
class FloatLetterGuard
{
public:
    // The old letter is saved in the initialiser list, before the body sets the new one. The
    // object needs a name and a block of its own, since the letter returns when it is destroyed.
    explicit FloatLetterGuard(const QString& letter) : fOld(GlobalFloatFormat()) { SetGlobalFloatFormat(letter); }
    ~FloatLetterGuard() { SetGlobalFloatFormat(fOld); }

private:
    QString fOld;
};

// Sets only the type and the range check; everything else keeps the defaults of EditNValue. Limits
// that the check type does not use are ignored.
EditNValue Field(TEditTypes type, TCheckType check = ctNone, double min = 0, double max = 0)
{
    EditNValue v;
    v.EditType = type;
    v.CheckType = check;
    v.CheckMinimum = min;
    v.CheckMaximum = max;
    return v;
}

// --- reading typed numbers ------------------------------------------------------------------

struct FloatReadCase
{
    QString text;
    double expected;
};

class StringToFloatTest : public ::testing::TestWithParam<FloatReadCase>
{
};

TEST_P(StringToFloatTest, Reads)
{
    const FloatReadCase& c = GetParam();
    // Exact comparison is fine here: the expected numbers have exact binary forms, and NoneDouble
    // has to be equal to itself, so it cannot be a NaN.
    EXPECT_EQ(StringToFloat(c.text), c.expected) << c.text.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StringToFloatTest, ::testing::Values(
    FloatReadCase{u"1.234,5"_s,          1234.5},
    FloatReadCase{u"1,234.5"_s,          1234.5},
    FloatReadCase{u"1,5"_s,              1.5},
    FloatReadCase{u"1.5"_s,              1.5},
    FloatReadCase{u" -2,25 "_s,          -2.25},
    FloatReadCase{u"1"_s + nb + u"234,50"_s, 1234.5},
    FloatReadCase{u"1.000.000"_s,        1000.0},   // only the last separator is a decimal one
    FloatReadCase{u"2,5E3"_s,            2500.0},
    FloatReadCase{u".5"_s,               NoneDouble}, // the first character is not normalised
    FloatReadCase{u""_s,                 NoneDouble},
    FloatReadCase{u"abc"_s,              NoneDouble},
    FloatReadCase{u"-"_s,                NoneDouble}));
// clang-format on

TEST(StringToInt, EmptyOrNotWholeIsNone)
{
    // Outer spaces are ignored, but any other remainder makes the whole text invalid; 1,5 is not
    // cut to 1.
    EXPECT_EQ(StringToInt(u"42"_s), 42);
    EXPECT_EQ(StringToInt(u" -7 "_s), -7);
    EXPECT_EQ(StringToInt(u""_s), NoneInteger);
    EXPECT_EQ(StringToInt(u"1,5"_s), NoneInteger);
    EXPECT_EQ(StringToInt(u"5-"_s), NoneInteger);
    // Too large for 32 bits: the result is no value, not a wrapped number.
    EXPECT_EQ(StringToInt(u"99999999999"_s), NoneInteger);
}

// --- text of a value ------------------------------------------------------------------------

TEST(EditNValueConvert, WholeNumbers)
{
    EditNValue v = Field(etInteger);
    EXPECT_EQ(v.ConvertToText(NoneInteger), u""_s);
    // The fraction is cut off, not rounded.
    EXPECT_EQ(v.ConvertToText(12.9), u"12"_s);
    EXPECT_EQ(v.ConvertToText(-3), u"-3"_s);
    // For whole numbers the precision is the least number of digits, filled with zeros from the
    // left.
    v.EditPrecision = 3;
    EXPECT_EQ(v.ConvertToText(7), u"007"_s);
    // A format that fits takes precedence over the precision, so the zeros disappear.
    v.NumFormat = u"%d ks"_s;
    EXPECT_EQ(v.ConvertToText(7), u"7 ks"_s);
    v.NumFormat = u"%s %s"_s; // does not fit: the default conversion
    EXPECT_EQ(v.ConvertToText(7), u"007"_s);
}

TEST(EditNValueConvert, RealNumbersWithPrecisionAndLetter)
{
    EditNValue v = Field(etFloat);
    EXPECT_EQ(v.ConvertToText(NoneDouble), u""_s);
    EXPECT_EQ(v.ConvertToText(1.5), u"1,5"_s);
    // The sum is 0.30000000000000004 in binary; the text must not show that tail.
    EXPECT_EQ(v.ConvertToText(0.1 + 0.2), u"0,3"_s);
    v.EditPrecision = 2;
    {
        FloatLetterGuard letter(u"n"_s);
        EXPECT_EQ(v.ConvertToText(1234.5), u"1"_s + nb + u"234,50"_s);
        EXPECT_EQ(v.ConvertToText(2), u"2,00"_s);
        // The text has a no-break space between the thousands, which the reader has to skip.
        EXPECT_EQ(StringToFloat(v.ConvertToText(1234.5)), 1234.5);
    }
    {
        FloatLetterGuard letter(u"f"_s);
        EXPECT_EQ(v.ConvertToText(1234.5), u"1234,50"_s);
    }
    v.NumFormat = u"%.1f m"_s;
    // 2.25 is exact in binary and C's printf would round it to the even 2.2. The field rounds
    // halves up, and the decimal point of the format comes out as a comma.
    EXPECT_EQ(v.ConvertToText(2.25), u"2,3 m"_s);
}

// Text that does not suit the new type is cleared, not adapted: 1,5 becomes empty in a
// whole-number field. In a real-number field it is written anew, with a comma.
TEST(EditNValueConvert, ReconvertOnTypeChange)
{
    EXPECT_EQ(Field(etInteger).Reconvert(u"12"_s), u"12"_s);
    EXPECT_EQ(Field(etInteger).Reconvert(u"1,5"_s), u""_s);
    EXPECT_EQ(Field(etFloat).Reconvert(u"1.5"_s), u"1,5"_s);
    EXPECT_EQ(Field(etString).Reconvert(u"abc"_s), u"abc"_s);
}

// --- typing ---------------------------------------------------------------------------------

using KV = EditNValue::KeyVerdict;

struct KeyCase
{
    TEditTypes type;
    QChar key;
    // The text the key would join; it decides whether a sign or a separator is already there.
    QString remaining;
    KV expected;
};

class FilterKeyTest : public ::testing::TestWithParam<KeyCase>
{
};

// In a real-number field a point and a comma both ask for the decimal separator, but only while
// the text has neither. A whole-number field swallows a second minus.
TEST_P(FilterKeyTest, Decides)
{
    const KeyCase& c = GetParam();
    EditNValue v = Field(c.type);
    // Set for all types; the cases show it changing only a letter typed into an empty text field.
    v.FirstCharUpper = true;
    EXPECT_EQ(v.FilterKey(c.key, c.remaining), c.expected)
        << int(c.type) << " '" << QString(c.key).toStdString() << "' in '" << c.remaining.toStdString() << "'";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FilterKeyTest, ::testing::Values(
    KeyCase{etInteger, u'5', u""_s,    KV::Accept},
    KeyCase{etInteger, u'-', u""_s,    KV::Accept},
    KeyCase{etInteger, u'-', u"-1"_s,  KV::Swallow},
    KeyCase{etInteger, u',', u"1"_s,   KV::Swallow},
    KeyCase{etInteger, u'e', u"1"_s,   KV::Swallow},
    KeyCase{etInteger, u' ', u"1"_s,   KV::Swallow},
    KeyCase{etFloat,   u'.', u"1"_s,   KV::InsertDecimal},
    KeyCase{etFloat,   u',', u"1"_s,   KV::InsertDecimal},
    KeyCase{etFloat,   u'.', u"1,5"_s, KV::Swallow},
    KeyCase{etFloat,   u',', u"1.5"_s, KV::Swallow},
    KeyCase{etFloat,   u'E', u"1"_s,   KV::Accept},
    KeyCase{etFloat,   u'x', u"1"_s,   KV::Swallow},
    KeyCase{etFloat,   u' ', u""_s,    KV::Swallow},
    KeyCase{etString,  u'a', u""_s,    KV::InsertUpper},
    KeyCase{etString,  u'a', u"B"_s,   KV::Accept},
    KeyCase{etString,  u' ', u""_s,    KV::Accept}));
// clang-format on

TEST(EditNValueTyping, SignLimitAndTextFilter)
{
    const EditNValue i = Field(etInteger);
    // Either the typed key or the text already there may bring the minus. Real-number fields do
    // not ask for this limit.
    EXPECT_TRUE(i.WantsSignLimit(u'-', u""_s));
    EXPECT_TRUE(i.WantsSignLimit(u'5', u"-1"_s));
    EXPECT_FALSE(i.WantsSignLimit(u'5', u"1"_s));
    EXPECT_FALSE(Field(etFloat).WantsSignLimit(u'-', u""_s));

    // The filter judges characters one at a time and does not look at the number as a whole, so
    // +12-34 comes through. Whether the text is a number is left to later checks.
    EXPECT_EQ(i.FilterText(u"+1a2 -3,4"_s), u"+12-34"_s);
    EXPECT_EQ(Field(etFloat).FilterText(u"1"_s + nb + u"234,5e-1 x."_s), u"1"_s + nb + u"234,5e-1."_s);
    EXPECT_EQ(Field(etString).FilterText(u"a b"_s), u"a b"_s);
}

// --- leaving --------------------------------------------------------------------------------

TEST(EditNValueExit, AlignsAndUpperCases)
{
    EditNValue v = Field(etString);
    v.EditLengthAlign = 10;
    v.EditAlign = etAlignCenter;
    // Seven spaces are to be shared out: four go to the left and three to the right.
    EXPECT_EQ(v.AlignOnExit(u"abc"_s), u"    abc   "_s); // 3.5 rounds to the even 4
    EXPECT_EQ(v.AlignOnExit(u"abcd"_s), u"   abcd   "_s);
    v.EditAlign = etAlignRight;
    EXPECT_EQ(v.AlignOnExit(u"abc"_s), u"       abc"_s);
    v.EditAlign = etAlignLeft;
    // Leading spaces are removed before filling up to ten characters; otherwise the old indent
    // would remain.
    EXPECT_EQ(v.AlignOnExit(u"  abc"_s), u"abc       "_s);
    v.EditAlign = etAlignNone;
    v.FirstCharUpper = true;
    // Without an alignment no spaces are added, although the length is still 10.
    EXPECT_EQ(v.AlignOnExit(u"abc"_s), u"Abc"_s);
    EXPECT_EQ(v.AlignOnExit(u""_s), u""_s);

    EditNValue n = Field(etInteger);
    // Aligning by value fills with zeros, which only makes sense for a number.
    n.EditAlign = etAlignValue;
    n.EditLengthAlign = 4;
    EXPECT_EQ(n.AlignOnExit(u"7"_s), u"0007"_s);
    EXPECT_EQ(n.AlignOnExit(u""_s), u""_s); // no value stays no value
}

TEST(EditNValueStep, UpDownFromEmptyAndValue)
{
    EditNValue i = Field(etInteger);
    i.Increment = 0.5;
    // Empty text counts as 0. Half a step is less than one whole number, so the result stays 0.
    EXPECT_EQ(i.StepText(u""_s, true), u"0"_s);
    i.Increment = 2.7;
    EXPECT_EQ(i.StepText(u"5"_s, true), u"7"_s);
    // The fraction is cut towards zero: -2.7 gives -2, where rounding down would give -3.
    EXPECT_EQ(i.StepText(u""_s, false), u"-2"_s);

    EditNValue f = Field(etFloat);
    f.Increment = 0.1;
    EXPECT_EQ(f.StepText(u""_s, true), u"0,1"_s);
    // Another sum with a binary tail that must not reach the text.
    EXPECT_EQ(f.StepText(u"0,2"_s, true), u"0,3"_s);
    EXPECT_EQ(Field(etString).StepText(u"x"_s, true), u"x"_s);
}

// The hint is the title, a bar and the sentence about the limits. The bar is there even if the
// title is empty, but not when nothing is checked.
TEST(EditNValueHint, ByCheckType)
{
    EditNValue v = Field(etFloat, ctMinMax, 0, 10.5);
    EXPECT_EQ(v.HintText(u"Plocha"_s), u"Plocha|Hodnota musí být větší než 0 a menší než 10,5"_s);
    v.CheckType = ctMinEq;
    v.CheckMinimum = 1;
    EXPECT_EQ(v.HintText(u""_s), u"|Hodnota musí být větší nebo rovna 1"_s);
    v.CheckType = ctMinEqMax;
    EXPECT_EQ(v.HintText(u"X"_s), u"X|Hodnota musí být v rozsahu 1 až 10,5"_s);
    v.CheckType = ctNone;
    EXPECT_EQ(v.HintText(u"X"_s), u"X"_s);
    // A whole-number field shows its limit without the fraction, 10 for 10.9.
    EditNValue i = Field(etInteger, ctMax, 0, 10.9);
    EXPECT_EQ(i.HintText(u"N"_s), u"N|Hodnota musí být menší než 10"_s);
}

// --- range check ----------------------------------------------------------------------------

struct RangeCase
{
    TEditTypes type;
    TCheckType check;
    double min;
    double max;
    QString text;
    bool ok;
    // Empty for a value that passes, and also for one refused without a message.
    QString message;
    QString replacement; // text after leaving the field
};

class RangeCheckTest : public ::testing::TestWithParam<RangeCase>
{
};

// A value out of range is replaced by the limit it broke: 12 with limits 0 and 10 gives 10. For
// strict types the limit itself is refused too. In a whole-number field a maximum of 9.9 counts as
// 9. Empty text fails only where a numeric field has a check, and an unreadable number becomes 0.
TEST_P(RangeCheckTest, OnLeaving)
{
    const RangeCase& c = GetParam();
    const EditNValue v = Field(c.type, c.check, c.min, c.max);
    // The flags say that the user is not typing now, that a key was pressed before and that the
    // field is being edited; the last argument is an empty handler.
    const EditNValue::CheckResult r = v.CheckRange(c.text, false, true, true, {});
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.ok ? QString() : r.message, c.message);
    EXPECT_EQ(r.replace ? r.replacement : c.text, c.replacement);
    // A lone minus is refused silently, with neither a message nor a replacement.
    EXPECT_EQ(r.showMessage, !c.ok && !c.message.isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RangeCheckTest, ::testing::Values(
    RangeCase{etFloat,   ctMinEq,      0, 0,  u"-1"_s,  false, u"Hodnota nesmí být menší než 0"_s,  u"0"_s},
    RangeCase{etFloat,   ctMinMax,     0, 10, u"10"_s,  false, u"Hodnota nesmí být rovna 10"_s,     u"10"_s},
    RangeCase{etFloat,   ctMinMax,     0, 10, u"12"_s,  false, u"Hodnota nesmí být větší 10"_s,     u"10"_s},
    RangeCase{etFloat,   ctMinMax,     0, 10, u"0"_s,   false, u"Hodnota nesmí být rovna 0"_s,      u"0"_s},
    RangeCase{etFloat,   ctMinMax,     0, 10, u"-3"_s,  false, u"Hodnota nesmí být menší 0"_s,      u"0"_s},
    RangeCase{etFloat,   ctMinMax,     0, 10, u"5"_s,   true,  u""_s,                               u"5"_s},
    RangeCase{etFloat,   ctMinEqMaxEq, 1, 2.5,u"2,6"_s, false, u"Hodnota nesmí být větší než 2,5"_s, u"2,5"_s},
    RangeCase{etFloat,   ctMinEqMaxEq, 1, 2.5,u"2,5"_s, true,  u""_s,                               u"2,5"_s},
    RangeCase{etFloat,   ctMinEqMaxEq, 1, 2.5,u"0,5"_s, false, u"Hodnota nesmí být menší než 1"_s,  u"1"_s},
    RangeCase{etFloat,   ctMinMaxEq,   1, 2,  u"1"_s,   false, u"Hodnota nesmí být rovna 1"_s,      u"1"_s},
    RangeCase{etFloat,   ctMinEqMax,   1, 2,  u"2"_s,   false, u"Hodnota nesmí být rovna 2"_s,      u"2"_s},
    RangeCase{etFloat,   ctMax,        0, 2,  u"-50"_s, true,  u""_s,                               u"-50"_s},
    RangeCase{etFloat,   ctMaxEq,      0, 2,  u"3"_s,   false, u"Hodnota nesmí být větší než 2"_s,  u"2"_s},
    RangeCase{etFloat,   ctMin,        0, 0,  u""_s,    false, u"Hodnota musí být zadaná!"_s,       u""_s},
    RangeCase{etFloat,   ctNone,       0, 0,  u""_s,    true,  u""_s,                               u""_s},
    RangeCase{etFloat,   ctNone,       0, 0,  u"1E"_s,  false, u"Chybně zadané číslo!"_s,           u"0"_s},
    RangeCase{etFloat,   ctMin,        0, 0,  u"-"_s,   false, u""_s,                               u"-"_s},
    RangeCase{etInteger, ctMinEq,      0, 0,  u"-1"_s,  false, u"Hodnota nesmí být menší než 0"_s,  u"0"_s},
    RangeCase{etInteger, ctMax,        0, 9.9,u"12"_s,  false, u"Hodnota nesmí být větší 9"_s,      u"9"_s},
    RangeCase{etInteger, ctMin,        0, 0,  u""_s,    false, u"Hodnota musí být zadaná!"_s,       u""_s},
    RangeCase{etInteger, ctNone,       0, 0,  u"5-"_s,  false, u"Chybně zadané číslo!"_s,           u"0"_s},
    RangeCase{etString,  ctMin,        0, 0,  u""_s,    true,  u""_s,                               u""_s}));
// clang-format on

TEST(RangeCheck, TypingLetsHalfTypedNumbersPass)
{
    // The value must be greater than 1; the maximum of 0 plays no part.
    const EditNValue v = Field(etFloat, ctMin, 1, 0);
    EXPECT_TRUE(v.CheckRange(u"0"_s, true, true, true, {}).ok);    // zero after a key press
    EXPECT_FALSE(v.CheckRange(u"0"_s, true, false, true, {}).ok);  // zero set without typing
    // 1E may yet become 1E3, so it is let through while typing. On leaving the same text is an
    // error.
    EXPECT_TRUE(v.CheckRange(u"1E"_s, true, true, true, {}).ok);
    // Half-typed does not cover this: 0,5 is a complete number below the minimum and fails at
    // once.
    EXPECT_FALSE(v.CheckRange(u"0,5"_s, true, true, true, {}).ok);
    EXPECT_TRUE(v.CheckRange(u"-5"_s, false, true, false, {}).ok); // not being edited
}

TEST(RangeCheck, OnCheckSeesTheOutcomeAndCanOverrule)
{
    const EditNValue v = Field(etFloat, ctMax, 0, 10);
    // Keeps what the handler was given. The values are copied on entry, because the handler then
    // changes them through its references.
    struct Call
    {
        bool ok;
        QString msg;
        bool show;
        double minMax;
    };
    std::vector<Call> calls;

    // a failure reaches the handler, which may silence the balloon
    auto silence = [&](bool ok, QString& msg, bool& show, double& minMax) {
        calls.push_back({ok, msg, show, minMax});
        show = false;
    };
    EditNValue::CheckResult r = v.CheckRange(u"11"_s, false, true, true, silence);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].ok);
    EXPECT_EQ(calls[0].msg, u"Hodnota nesmí být větší 10"_s);
    EXPECT_TRUE(calls[0].show);
    // On a failure the last argument carries the broken limit; for a passing value it carries the
    // value itself.
    EXPECT_EQ(calls[0].minMax, 10.0);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.showMessage);
    // Silencing affects only the message: the value is still refused and still replaced.
    EXPECT_EQ(r.replacement, u"10"_s);

    // a passing value: the handler may reject it with its own message and limit
    calls.clear();
    // Changes its arguments only when the value passed. It is called again for the failure it
    // causes, and that call must see its message and limit as they were set.
    auto reject = [&](bool ok, QString& msg, bool& show, double& minMax) {
        calls.push_back({ok, msg, show, minMax});
        if (ok) {
            msg = u"Sudé číslo!"_s;
            show = true;
            minMax = 4;
        }
    };
    r = v.CheckRange(u"3"_s, false, true, true, reject);
    // First the pass with the value 3, then the failure with the handler's own text and its limit
    // 4, which also becomes the replacement.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].ok);
    EXPECT_EQ(calls[0].minMax, 3.0);
    EXPECT_FALSE(calls[0].show);
    EXPECT_FALSE(calls[1].ok);
    EXPECT_EQ(calls[1].msg, u"Sudé číslo!"_s);
    EXPECT_EQ(calls[1].minMax, 4.0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.showMessage);
    EXPECT_EQ(r.message, u"Sudé číslo!"_s);
    EXPECT_EQ(r.replacement, u"4"_s);

    // a handler that rejects without a limit leaves the value as it is, in text fields too
    auto rejectKeep = [](bool ok, QString& msg, bool& show, double&) {
        if (ok) {
            msg = u"Ne"_s;
            show = true;
        }
    };
    // The limit argument stays untouched, so there is nothing to put in the field and the user's
    // text remains.
    r = v.CheckRange(u"3"_s, false, true, true, rejectKeep);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.replace);
    // Text fields have no range, yet the handler is asked about them too and can refuse.
    r = Field(etString).CheckRange(u"abc"_s, false, true, true, rejectKeep);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, u"Ne"_s);
    EXPECT_FALSE(r.replace);
}

} // namespace
} // namespace kx
