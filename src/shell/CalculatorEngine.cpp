/*
 * Evaluates calculator input and turns the result into display text. Calculate hands the input to
 * the parser, which calls back into GetVar for names, then records the input in the history and
 * formats the value by the current unit, format and digits. The display text is also input: the
 * variable V is read back from it, so V has the precision shown, not that of the parsed value.
 * Changing unit, format or digits leaves the current display text as it is until the next result
 * is formatted.
 */
#include "shell/CalculatorEngine.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString HistorySection = u"Kalkulačka"_s;
const QString ProgramSection = u"Program"_s;

// Exponent form with the given significant digits and at least minExponent exponent digits.
QString ExponentText(double value, int minExponent)
{
    QString text = Format(u"%.*e", {CalculatorEngine::Precision, value});
    // Leading zeros of the exponent are dropped and then padded back to minExponent: "E+005"
    // becomes "E+05" for 2 and "E+5" for 0. Text without an upper-case exponent at its end is
    // returned unchanged.
    static const QRegularExpression exponent(u"E([+-])0*(\\d+)$"_s);
    const QRegularExpressionMatch m = exponent.match(text);
    if (m.hasMatch()) {
        QString digits = m.captured(2);
        while (digits.size() < minExponent)
            digits.prepend(u'0');
        text = text.left(m.capturedStart()) + u'E' + m.captured(1) + digits;
    }
    return text;
}

// The parser rounds a little differently from the display; a value such as 0.49999999999999999
// must show as 30 minutes, not 29'59".
long double RoundToPrecision(long double value)
{
    // Zero has no finite logarithm, so it must not reach the exponent calculation below.
    if (value == 0 || !std::isfinite(value))
        return value;
    // The exponent is the number of whole digits: 123.4 gives 3, so 9 decimals are kept. For
    // 0.49999999999999999 it is 0, the scale is 1e12, and rounding gives 0.5.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
    const long double scale = std::pow(10.0L, CalculatorEngine::Precision - exponent);
    return std::round(value * scale) / scale;
}

} // namespace

CalculatorEngine::CalculatorEngine()
{
    fParser.SetOnGetVar([this](const QString& name, long double& value) { return GetVar(name, value); });
}

CalculatorEngine::Outcome CalculatorEngine::Calculate(const QString& input)
{
    if (input.trimmed().isEmpty())
        return Outcome::Empty;
    fParser.SetParseString(input);
    try {
        // The display still holds the previous result while the parser runs, which is what lets V
        // refer to it. It must not be replaced before this call returns.
        fParser.Parse();
    } catch (const Exception&) {
        fParser.ParseError = true;
        // An exception carries no position here, so the error is placed at the start of the input:
        // 1 becomes caret position 0 below.
        fParser.Position = 1;
    }
    // An infinite or NaN result counts as an error too, so it reaches neither the history nor the
    // display. The clamp keeps the caret inside the input text.
    if (fParser.ParseError || !std::isfinite(fParser.ParseValue)) {
        fErrorPosition = std::clamp(fParser.Position - 1, 0, static_cast<int>(input.size()));
        fDisplay = u"#Error"_s;
        return Outcome::Error;
    }
    // The comparison is exact, so "1+1" and "1 + 1" are separate entries. An input already at the
    // top needs no change; one further down is removed first so that it is not listed twice.
    const int found = fHistory.indexOf(input);
    if (found != 0) {
        if (found > 0)
            fHistory.removeAt(found);
        fHistory.prepend(input);
    }
    while (fHistory.size() > MaxCount)
        fHistory.removeLast();
    fDisplay = FormatValue(fParser.ParseValue);
    return Outcome::Ok;
}

void CalculatorEngine::SetHistory(const QStringList& history)
{
    fHistory = history.mid(0, MaxCount);
}

void CalculatorEngine::SetUnit(int unit)
{
    fUnit = std::clamp(unit, 0, UnitCount - 1);
    // Indexed by AngleUnit, so the order must follow that enum. UnitDeg and UnitDms calculate
    // alike and differ just in FormatValue.
    static constexpr tStupen units[] = {stRadian, stGrad, stNumeric, stNumeric};
    fParser.SetStupen(units[fUnit]);
}

void CalculatorEngine::SetDigits(int digits)
{
    fDigits = std::clamp(digits, 0, 9);
}

void CalculatorEngine::SetFrm(int frm)
{
    fFrm = std::clamp(frm, 0, FormatCount - 1);
}

QString CalculatorEngine::FrmCaption() const
{
    // The order must match the cases of FormatResult, as fFrm indexes both.
    static const char16_t* const captions[] = {u"G", u"E", u"F", u"N", u"C"};
    return QString::fromUtf16(captions[fFrm]);
}

QString CalculatorEngine::FormatValue(long double value) const
{
    // Degrees, minutes and seconds ignore the chosen format and digits.
    if (fUnit == UnitDms)
        return TMathParser::DecToSMS(RoundToPrecision(value));
    return FormatResult(static_cast<double>(value), fFrm, fDigits);
}

QString CalculatorEngine::FormatResult(double value, int frm, int digits)
{
    if (!std::isfinite(value))
        return Format(u"%g", {value});
    // Fixed forms with more whole digits than the precision switch to the exponent form.
    const bool tooLong = std::fabs(value) >= 1e12;
    // In format 1 digits sets the least number of exponent digits, not decimals: 2 gives "E+05".
    // For the fixed forms 999999999999 still fits, while 1e12 switches to an exponent without
    // padding.
    switch (frm) {
    case 0: return Format(u"%.*g", {Precision, value});
    case 1: return ExponentText(value, digits);
    case 2: return tooLong ? ExponentText(value, 0) : Format(u"%.*f", {digits, value});
    case 3: return tooLong ? ExponentText(value, 0) : Format(u"%.*n", {digits, value});
    default: return tooLong ? ExponentText(value, 0) : Format(u"%.*m", {digits, value});
    }
}

void CalculatorEngine::LoadSettings(const T_IniMain& ini)
{
    QStringList history;
    SetHistory(ini.ReadStrings(HistorySection, history));
    // Going through the setters clamps stored values that are out of range, and SetUnit also
    // passes the unit on to the parser. The defaults equal the initial values of the fields.
    SetUnit(ini.ReadInteger(ProgramSection, u"Stupen"_s, 0));
    SetDigits(ini.ReadInteger(ProgramSection, u"Přesnost"_s, 2));
    SetFrm(ini.ReadInteger(ProgramSection, u"Typ výpisu"_s, 2));
}

void CalculatorEngine::SaveSettings(T_IniMain& ini) const
{
    ini.WriteStrings(HistorySection, fHistory);
    ini.WriteInteger(ProgramSection, u"Stupen"_s, fUnit);
    ini.WriteInteger(ProgramSection, u"Přesnost"_s, fDigits);
    ini.WriteInteger(ProgramSection, u"Typ výpisu"_s, fFrm);
}

bool CalculatorEngine::GetVar(const QString& name, long double& value) const
{
    const QString upper = name.toUpper();
    if (upper == u"PI") {
        value = std::numbers::pi_v<long double>;
        return true;
    }
    if (upper == u"E") {
        value = std::numbers::e_v<long double>;
        return true;
    }
    if (upper != u"V")
        return false;
    QString number;
    // Spaces and letters drop out, so "1 234,5" is read as "1234,5".
    for (QChar c : fDisplay)
        if (c.isDigit() || c == u'+' || c == u',' || c == u'-' || c == u'.')
            number += c;
    // After "#Error" or on an empty display nothing remains, and V is 0.
    if (number.isEmpty()) {
        value = 0;
        return true;
    }
    double read = 0;
    if (!TryStrToFloat(number, read))
        return false;
    value = read;
    return true;
}

} // namespace kx
