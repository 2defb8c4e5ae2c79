#pragma once

#include <QString>

#include <array>

namespace kx {

// The "no value" of every numeric quantity and table cell; compared by equality.
inline constexpr double cNeniHodnota = -9.917737485E-37;
// How a missing value is printed.
inline const QString cNeniHodnotaStr = QStringLiteral("-");

// Format patterns of displayed numbers and of separation distances (initially "%n"). Set at
// start-up only: the calculation thread reads them without a lock.
const QString& FormatUprav() noexcept;
const QString& FormatOdstupu() noexcept;
void SetFormatUprav(const QString& pattern);
void SetFormatOdstupu(const QString& pattern);
// Whether a number pattern of the settings ("Format", "FormatOdstupu") gives values texts that
// read back as numbers; one that does not would stop every rounding, and is refused when read.
bool IsNumberPattern(const QString& pattern);

// Roman numerals by index (fire-safety levels are printed through it); index 0 is unknown.
extern const std::array<QString, 11> Rimske;

enum tPorovnani { jeRovno = 0, jeVetsi = 1, jeMensi = 2 };

// U rounded the way FormatUprav displays it. Raises EConvertError when the pattern gives a text
// that is not a number.
double Uprav(double U);
// Compares A and B as displayed (through Uprav).
tPorovnani Porovnej(double A, double B);
// The smallest integer not below U.
int MyRound(double U);
// U rounded up to a multiple of 0.5.
double UpravaNahoru(double U);
// U rounded toward zero to a multiple of 0.5.
double UpravaDolu(double U);
double Procenta(double Procent100, double ProcentX);

} // namespace kx
