#include "standards/Values.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"

#include <array>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString& FormatUpravValue()
{
    static QString pattern = u"%n"_s;
    return pattern;
}

QString& FormatOdstupuValue()
{
    static QString pattern = u"%n"_s;
    return pattern;
}

} // namespace

const std::array<QString, 11> Rimske{u"?????"_s, u"I"_s,   u"II"_s,   u"III"_s,
                                     u"IV"_s,    u"V"_s,   u"VI"_s,   u"VII"_s,
                                     u"VIII"_s,  u"IX"_s,  u"X"_s};

const QString& FormatUprav() noexcept
{
    return FormatUpravValue();
}

const QString& FormatOdstupu() noexcept
{
    return FormatOdstupuValue();
}

void SetFormatUprav(const QString& pattern)
{
    FormatUpravValue() = pattern;
}

void SetFormatOdstupu(const QString& pattern)
{
    FormatOdstupuValue() = pattern;
}

namespace {

double UpravPodle(const QString& pattern, double U)
{
    // An infinite value (an empty real edit field) has no displayed form to round to.
    if (!std::isfinite(U))
        return U;
    QString text = StripA0(Format(pattern, {U}));
    // Whatever separators the pattern produced, the last ',' or '.' is the decimal point.
    const QChar separator = GlobalFormatSettings().DecimalSeparator;
    bool found = false;
    for (qsizetype i = text.size() - 1; i >= 1; --i) {
        if (text[i] != u',' && text[i] != u'.')
            continue;
        if (found) {
            text.remove(i, 1);
        } else {
            text[i] = separator;
            found = true;
        }
    }
    return StrToFloat(text);
}

} // namespace

double Uprav(double U)
{
    return UpravPodle(FormatUprav(), U);
}

bool IsNumberPattern(const QString& pattern)
{
    // Values of the kinds the calculations round: none, small, negative, large, many decimals.
    try {
        for (const double value : {0.0, 1.0, -2.5, 0.125, 12.3456789, 987654.321})
            if (!std::isfinite(UpravPodle(pattern, value)))
                return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

tPorovnani Porovnej(double A, double B)
{
    const double a = Uprav(A);
    const double b = Uprav(B);
    if (a == b)
        return jeRovno;
    return a > b ? jeVetsi : jeMensi;
}

int MyRound(double U)
{
    // Clamped: a value beyond the integer range must not be undefined behaviour.
    if (std::isnan(U))
        return 0;
    const double up = std::ceil(U);
    if (up >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (up <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(up);
}

double UpravaNahoru(double U)
{
    // Upward for negative values too (-2.1 gives -2.0); "+ 0.0" turns -0 into 0.
    return std::ceil(2 * U) / 2 + 0.0;
}

double UpravaDolu(double U)
{
    return std::trunc(2 * U) / 2 + 0.0;
}

double Procenta(double Procent100, double ProcentX)
{
    return Procent100 / 100 * ProcentX;
}

} // namespace kx
