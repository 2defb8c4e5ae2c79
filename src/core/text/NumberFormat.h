#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace kx {

// The process-wide number and date format. It is Czech whatever the machine's locale: decimal
// comma, no-break space between thousands. Set at start-up, read-only afterwards (the calculation
// thread reads it without a lock).
struct FormatSettings
{
    QChar DecimalSeparator = u',';
    QChar ThousandSeparator = QChar(0x00A0);
    QString ShortDateFormat = QStringLiteral("d.M.yyyy");
    QString LongTimeFormat = QStringLiteral("h:nn:ss");
    QString CurrencyString = QStringLiteral("Kč");
    int CurrencyDecimals = 2;
};

const FormatSettings& GlobalFormatSettings() noexcept;
// Start-up only, before any other thread runs.
void SetGlobalDecimalSeparator(QChar separator) noexcept;

// One argument of Format: an integer, a real number or a text.
class FormatArg
{
public:
    FormatArg(int v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(long v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(long long v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(unsigned long long v) : fValue(static_cast<std::int64_t>(v)) {}
    FormatArg(double v) : fValue(v) {}
    FormatArg(long double v) : fValue(static_cast<double>(v)) {}
    FormatArg(float v) : fValue(static_cast<double>(v)) {}
    FormatArg(const QString& v) : fValue(v) {}
    FormatArg(QStringView v) : fValue(v.toString()) {}
    FormatArg(const char16_t* v) : fValue(QString::fromUtf16(v)) {}
    FormatArg(QChar v) : fValue(QString(v)) {}

    const std::variant<std::int64_t, double, QString>& value() const noexcept { return fValue; }

private:
    std::variant<std::int64_t, double, QString> fValue;
};

// The Delphi-style format dialect of the system: %[index:][-][width][.precision]type with the
// types d u e f g n m p s x (upper or lower case) and "%%". "%n" is a number with thousands
// separators and two decimals by default ("%0.0n" none, "%4.3n" three); "%2.2d" an integer of at
// least two digits; "%8.8x" eight upper-case hexadecimal digits. Raises EConvertError for a
// pattern that is invalid or does not fit its argument.
QString Format(QStringView pattern, std::initializer_list<FormatArg> args);
QString Format(QStringView pattern, const QList<FormatArg>& args);

// Delphi FormatFloat: sections "pos;neg;zero", '0' '#' '.' ',' "E+" and quoted literals.
QString FormatFloat(QStringView pattern, double value);
// Shortest general form with up to 15 significant digits ("1,5", "1E20").
QString FloatToStr(double value);
QString IntToStr(std::int64_t value);

// Parses with the global decimal separator (leading and trailing blanks allowed, optional sign
// and exponent). StrToFloat raises EConvertError "'%s' není platná hodnota v pohyblivé řádové
// čárce" on failure.
bool TryStrToFloat(QStringView text, double& value) noexcept;
double StrToFloat(QStringView text);
bool TryStrToInt(QStringView text, int& value) noexcept;
int StrToInt(QStringView text);
int StrToIntDef(QStringView text, int def) noexcept;

// Delphi FormatDateTime (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz "c" "t" "tt"
// am/pm, quoted literals) with the global settings; DateTimeToStr uses "c".
QString FormatDateTime(QStringView pattern, const QDateTime& value);
QString DateTimeToStr(const QDateTime& value);

} // namespace kx
