/*
 * Turns the text of an edit field into a number and back, filters what is typed or put into it,
 * and checks it against limits. Reading runs through ReadInteger and ReadFloat, which StringToInt
 * and StringToFloat wrap by answering NoneInteger or NoneDouble for unreadable text; ConvertToText
 * writes the number back. CheckRange decides whether a text is acceptable and hands refusals to
 * Fail, which works out the message and the replacement text. Methods of EditNValue here are const
 * and return their outcome, so the caller applies it; the only state changed is the float format
 * letter, shared by all fields.
 */
#include "core/text/EditNValue.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <cmath>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString& FloatFormatLetter()
{
    // Built on first use and handed out by reference, so a reference obtained through
    // GlobalFloatFormat also sees a letter set later.
    static QString letter = u"g"_s;
    return letter;
}

bool IsSeparator(QChar c) noexcept
{
    return c == u',' || c == u'.';
}

// The last "," or "." (not the first character) becomes the program's decimal separator, every
// other one before it is dropped; the thousands separators the "n" format inserts are ignored.
QString NormalizeNumber(const QString& text)
{
    QString s = text.trimmed();
    // Goes before the scan, so that a thousands separator which is itself a comma or point cannot
    // be taken for the decimal one.
    s.remove(GlobalFormatSettings().ThousandSeparator);
    bool seenDecimal = false;
    // Walking backwards means a removal shifts only characters already visited. With a comma as
    // decimal and a space as thousands separator, "1.234.5" first turns its last point into a
    // comma, then loses the other: "1234,5".
    for (qsizetype i = s.size() - 1; i >= 1; --i) {
        if (!IsSeparator(s[i]))
            continue;
        if (seenDecimal) {
            s.remove(i, 1);
        } else {
            s[i] = GlobalFormatSettings().DecimalSeparator;
            seenDecimal = true;
        }
    }
    return s;
}

bool ReadFloat(const QString& text, double& value)
{
    const QString s = NormalizeNumber(text);
    return !s.isEmpty() && TryStrToFloat(s, value);
}

bool ReadInteger(const QString& text, int& value)
{
    const QString s = text.trimmed();
    return !s.isEmpty() && TryStrToInt(s, value);
}

// Whole-number fields work with the truncated value; non-finite values have no whole form.
bool TruncatedInt(double value, std::int64_t& result)
{
    // The bound lies just under 2^63 (about 9.223e18), because converting a double beyond the
    // 64-bit range is undefined. On false, result keeps its old value.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return false;
    result = static_cast<std::int64_t>(std::trunc(value));
    return true;
}

// Rounds halves to the even neighbour, as the system's Round does.
int RoundHalfEven(double value)
{
    // Relies on the default rounding mode: 1.5 gives 2 and 2.5 also gives 2.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

const QString& GlobalFloatFormat() noexcept
{
    return FloatFormatLetter();
}

void SetGlobalFloatFormat(const QString& letter)
{
    FloatFormatLetter() = letter;
}

double StringToFloat(const QString& text)
{
    double value = 0;
    return ReadFloat(text, value) ? value : NoneDouble;
}

// The sentinel is the only sign of failure, so a text that spells NoneInteger itself looks the
// same as an unreadable one; use ReadInteger where the two must differ.
int StringToInt(const QString& text)
{
    int value = 0;
    return ReadInteger(text, value) ? value : NoneInteger;
}

// Tries NumFormat first, then EditPrecision, then the plain number. An integer field cuts the
// fraction off, so 7.9 is written as 7, and returns empty text for NoneInteger or a value without
// a whole form.
QString EditNValue::ConvertToText(double value) const
{
    if (EditType == etInteger) {
        std::int64_t v = 0;
        if (!TruncatedInt(value, v) || v == NoneInteger)
            return {};
        if (!NumFormat.isEmpty()) {
            try {
                return Format(NumFormat, {static_cast<long long>(v)});
            } catch (const EConvertError&) {
                // a format that does not fit the value falls back to the plain text
            }
        }
        if (EditPrecision > 0)
            return Format(u"%0."_s + IntToStr(EditPrecision) + u'd', {static_cast<long long>(v)});
        return IntToStr(v);
    }
    if (!std::isfinite(value))
        return {};
    if (EditType == etFloat) {
        if (!NumFormat.isEmpty()) {
            try {
                return Format(NumFormat, {value});
            } catch (const EConvertError&) {
            }
        }
        if (EditPrecision > 0) {
            try {
                // The letter comes from SetGlobalFloatFormat unchecked, so a format it makes
                // unusable must also end in the plain text below.
                return Format(u"%0."_s + IntToStr(EditPrecision) + GlobalFloatFormat(), {value});
            } catch (const EConvertError&) {
            }
        }
    }
    return FloatToStr(value);
}

// Text and number make a round trip, which brings the text into the field's format. An unreadable
// integer comes back empty, since StringToInt yields the sentinel that ConvertToText writes as
// nothing.
QString EditNValue::Reconvert(const QString& text) const
{
    switch (EditType) {
    case etInteger:
        return ConvertToText(StringToInt(text));
    case etFloat:
        return ConvertToText(StringToFloat(text));
    case etString:
        break;
    }
    return text;
}

bool EditNValue::Readable(const QString& text) const
{
    if (EditType == etInteger) {
        int v = 0;
        return ReadInteger(text, v);
    }
    double v = 0;
    return ReadFloat(text, v);
}

// Judges one key against remaining, the text it is to join. Only the presence of a character
// counts, not its position: one minus is allowed in all, that of an exponent included, and one
// separator of either kind.
EditNValue::KeyVerdict EditNValue::FilterKey(QChar key, const QString& remaining) const
{
    if (EditType == etString) {
        if (FirstCharUpper && remaining.isEmpty() && key.isLower())
            return KeyVerdict::InsertUpper;
        return KeyVerdict::Accept;
    }
    if (key == u'-')
        return remaining.contains(u'-') ? KeyVerdict::Swallow : KeyVerdict::Accept;
    if (key.unicode() >= '0' && key.unicode() <= '9')
        return KeyVerdict::Accept;
    if (EditType == etFloat) {
        if (IsSeparator(key)) {
            return remaining.contains(u',') || remaining.contains(u'.') ? KeyVerdict::Swallow
                                                                         : KeyVerdict::InsertDecimal;
        }
        if (key == u'E' || key == u'e')
            return KeyVerdict::Accept;
    }
    return KeyVerdict::Swallow;
}

bool EditNValue::WantsSignLimit(QChar key, const QString& text) const
{
    return EditType == etInteger && (key == u'-' || text.contains(u'-'));
}

// Drops characters but checks neither order nor number, so an integer field turns "12 kg" into
// "12" yet lets "1-2" through; Readable has to judge the result. The thousands separator may stay
// because NormalizeNumber removes it when reading.
QString EditNValue::FilterText(const QString& text) const
{
    if (EditType == etString)
        return text;
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const bool digit = c.unicode() >= '0' && c.unicode() <= '9';
        bool keep = digit || c == u'+' || c == u'-';
        if (EditType == etFloat) {
            keep = keep || IsSeparator(c) || c == u'E' || c == u'e'
                   || c == GlobalFormatSettings().ThousandSeparator;
        }
        if (keep)
            result += c;
    }
    return result;
}

// Padding only lengthens: text already at EditLengthAlign or longer is never cut. Integer fields
// pad with zeros under etAlignValue, so "42" at length 5 becomes "00042"; text fields pad with
// spaces.
QString EditNValue::AlignOnExit(const QString& text) const
{
    QString s = text;
    const int n = EditLengthAlign;
    if (EditType == etString && !s.isEmpty()) {
        if (FirstCharUpper)
            s[0] = s[0].toUpper();
        if (EditAlign != etAlignNone && n > 0) {
            if (EditAlign == etAlignLeft) {
                qsizetype lead = 0;
                while (lead < s.size() && s[lead] == u' ')
                    ++lead;
                s.remove(0, lead);
            }
            if (s.size() < n) {
                switch (EditAlign) {
                case etAlignLeft:
                    s = s.leftJustified(n, u' ');
                    break;
                case etAlignRight:
                    s = s.rightJustified(n, u' ');
                    break;
                case etAlignCenter:
                    // An odd gap is split by rounding to even: 7 characters in 10 leave 1.5, so 2
                    // spaces go in front and 1 behind; 5 in 6 leave 0.5, so none goes in front and
                    // 1 behind.
                    s.prepend(QString(RoundHalfEven((n - s.size()) / 2.0), u' '));
                    s = s.leftJustified(n, u' ');
                    break;
                case etAlignNone:
                case etAlignValue:
                    break;
                }
            }
        }
    }
    // An empty field keeps meaning "no value" rather than becoming zeros.
    if (EditType == etInteger && EditAlign == etAlignValue && n > 0 && !s.isEmpty() && s.size() < n)
        s = s.rightJustified(n, u'0');
    return s;
}

// A field without a readable integer steps from 0. The limits are not applied here; that is left
// to CheckRange.
QString EditNValue::StepText(const QString& text, bool up) const
{
    const double sign = up ? 1.0 : -1.0;
    if (EditType == etInteger) {
        const int v = StringToInt(text);
        const double base = v == NoneInteger ? 0.0 : static_cast<double>(v);
        // The sum is made in double, so a step past the largest int does not overflow. Only the
        // whole part of Increment counts: 2.5 steps by 2, and 0.5 not at all.
        return ConvertToText(base + sign * std::trunc(Increment));
    }
    if (EditType == etFloat) {
        const double v = StringToFloat(text);
        const double base = std::isinf(v) ? 0.0 : v;
        return ConvertToText(base + sign * Increment);
    }
    return text;
}

QString EditNValue::LimitText(double limit) const
{
    std::int64_t v = 0;
    if (EditType == etInteger && TruncatedInt(limit, v))
        return IntToStr(v);
    return FloatToStr(limit);
}

// The short hint and the long one are joined by a bar. The three range types that include at least
// one end share one wording, which does not tell which end is included.
QString EditNValue::HintText(const QString& shortHint) const
{
    const QString a = LimitText(CheckMinimum);
    const QString b = LimitText(CheckMaximum);
    switch (CheckType) {
    case ctNone:
        break;
    case ctMinMax:
        return Format(u"%s|Hodnota musí být větší než %s a menší než %s", {shortHint, a, b});
    case ctMin:
        return Format(u"%s|Hodnota musí být větší než %s", {shortHint, a});
    case ctMax:
        return Format(u"%s|Hodnota musí být menší než %s", {shortHint, b});
    case ctMinEq:
        return Format(u"%s|Hodnota musí být větší nebo rovna %s", {shortHint, a});
    case ctMaxEq:
        return Format(u"%s|Hodnota musí být menší nebo rovna %s", {shortHint, b});
    case ctMinEqMaxEq:
    case ctMinEqMax:
    case ctMinMaxEq:
        return Format(u"%s|Hodnota musí být v rozsahu %s až %s", {shortHint, a, b});
    }
    return shortHint;
}

// Returns the text untouched when it already stands for minMax, so "007" with 7 keeps its zeros.
// Otherwise the new number is written plainly, without NumFormat or EditPrecision.
QString EditNValue::ReplacementText(const QString& text, double minMax) const
{
    if (EditType == etInteger) {
        std::int64_t v = 0;
        if (!TruncatedInt(minMax, v) || StringToInt(text) == v)
            return text;
        return v == NoneInteger ? QString() : IntToStr(v);
    }
    if (EditType == etFloat) {
        if (StringToFloat(text) == minMax || std::isnan(minMax))
            return text;
        return std::isfinite(minMax) ? FloatToStr(minMax) : QString();
    }
    // A text field is only changed when its handler set a value.
    return minMax == 0 || !std::isfinite(minMax) ? text : FloatToStr(minMax);
}

// The handler runs before the result is filled in, because it may alter the message, whether it is
// shown, and the limit from which the replacement is made. It cannot turn the failure into a pass:
// ok stays false even when it suppresses the message.
EditNValue::CheckResult EditNValue::Fail(const QString& text, QString message, double limit,
                                         const RangeCheckHandler& onCheck) const
{
    bool show = true;
    if (onCheck)
        onCheck(false, message, show, limit);
    CheckResult r;
    r.ok = false;
    r.showMessage = show;
    r.message = message;
    r.replacement = ReplacementText(text, limit);
    r.replace = r.replacement != text;
    return r;
}

EditNValue::CheckResult EditNValue::CheckRange(const QString& text, bool typing, bool keyPressed,
                                               bool editing, const RangeCheckHandler& onCheck) const
{
    if (!editing)
        return {};
    double x = 0;
    if (IsNumeric()) {
        // A lone minus is refused both while typing and on leaving, without asking the handler.
        if (text == u"-") {
            CheckResult r;
            r.ok = false;
            return r;
        }
        if (text.isEmpty()) {
            if (CheckType == ctNone)
                return {};
            // The limit passed on is the "no value" sentinel, so for an integer field
            // ReplacementText finds the empty text equal to it and leaves it empty, unless the
            // handler supplies another number.
            return Fail(text, u"Hodnota musí být zadaná!"_s,
                        EditType == etInteger ? static_cast<double>(NoneInteger) : NoneDouble, onCheck);
        }
        if (!Readable(text)) {
            // A number may be half typed; leaving the field with it is an error.
            if (typing)
                return {};
            return Fail(text, u"Chybně zadané číslo!"_s, 0, onCheck);
        }
        x = EditType == etInteger ? static_cast<double>(StringToInt(text)) : StringToFloat(text);
        // A zero just typed may be the start of "0,5", so neither the limits nor the handler are
        // consulted yet.
        if (typing && keyPressed && x == 0)
            return {};

        const double a = CheckMinimum;
        const double b = CheckMaximum;
        const TCheckType t = CheckType;
        // Ends without "Eq" in the type are exclusive and tested here and in the next check; the
        // later two take the inclusive ends. With a maximum of 10, the value 10 fails under
        // ctMinEqMax but passes under ctMinMaxEq.
        if (x >= b && (t == ctMinMax || t == ctMax || t == ctMinEqMax)) {
            return Fail(text, u"Hodnota nesmí být "_s + (x == b ? u"rovna"_s : u"větší"_s) + u' ' + LimitText(b),
                        b, onCheck);
        }
        if (x <= a && (t == ctMinMax || t == ctMin || t == ctMinMaxEq)) {
            return Fail(text, u"Hodnota nesmí být "_s + (x == a ? u"rovna"_s : u"menší"_s) + u' ' + LimitText(a),
                        a, onCheck);
        }
        if (x > b && (t == ctMinEqMaxEq || t == ctMaxEq || t == ctMinMaxEq))
            return Fail(text, Format(u"Hodnota nesmí být větší než %s", {LimitText(b)}), b, onCheck);
        if (x < a && (t == ctMinEqMaxEq || t == ctMinEq || t == ctMinEqMax))
            return Fail(text, Format(u"Hodnota nesmí být menší než %s", {LimitText(a)}), a, onCheck);
    }

    QString message;
    bool show = false;
    // Starts as the field's own value, so a handler that refuses without changing it leaves the
    // text as it is. Text fields start from 0, which ReplacementText reads as "no change".
    double minMax = x;
    if (onCheck)
        onCheck(true, message, show, minMax);
    // Setting show is how the handler refuses a value that passed the limits; without it, its
    // message and number are ignored. Fail then calls the handler a second time, now with false as
    // first argument.
    if (show)
        return Fail(text, message, minMax, onCheck);
    return {};
}

} // namespace kx
