#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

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

// Line width of wrapped hints.
inline constexpr std::uint16_t MaxLenHint = 80;

// Roman numerals by index (fire-safety levels are printed through it); index 0 is unknown.
extern const std::array<QString, 11> Rimske;

enum tPorovnani { jeRovno = 0, jeVetsi = 1, jeMensi = 2 };

// --- Result keys ---

// The key of a computed result, "<Name>"; such keys are never read back from a saved document.
QString NameResult(const QString& Name);
// The same key; X takes no part.
template <typename T>
QString NameResultEx(const QString& Name, const T& /*X*/)
{
    return NameResult(Name);
}
// Hook of the print objects; it does nothing.
void AddInputs(const QString& Name, const QString& Text);

// --- Numbers ---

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
// Escape-route width in metres for a number of exit units.
double SirkaUnikoveCesty(double PocetUnikovychPruhu);

// --- Texts ---

QString StripA0(const QString& S);
// V quoted so that it reads back as one item of a comma list (unless empty, already quoted or
// holding a comma).
QString CommaString(const QString& V);
// Storable form of texts with control characters: characters 1..13 become the code page 1250
// characters of bytes 161..173, and back.
QString ToFile(const QString& S);
QString FromFile(const QString& S);
// Field N of a text whose fields are separated by the characters with codes 1, 2, 3...
QString DejPopis(int N, const QString& S);
QString DelLastTab(const QString& S);
// Lines joined into one: each enclosed in iUvozovky, separated by ", " (the last by " a " when
// iAproPosledniPolozku); trailing empty lines dropped.
QString ToLineEx(const QStringList& Lines, const QString& iUvozovky, bool iAproPosledniPolozku);
QString FirstUpCase(const QString& S);
QString UpravCaption(const QString& S);
QString UpravHint(const QString& S);
// Word wrap: blanks become carriage returns so that lines hold at most Sirka characters where
// the words allow it.
QString Zalomit(const QString& S, int Sirka);
QString ZalomitHint(const QString& S);
// The unit part "[...]" of a caption, "[-]" when there is none.
QString DejRozmer(const QString& Caption);
// The text in the parentheses of a name, else the name; trimmed.
QString GetNameSect(const QString& Name);
QString GetLongName(const QString& FileName);

// --- Data-file lines ---

// Whether a line is a section header "[...]".
bool JeSekce(QStringView Line);
// Removes the header line Section (compared without case) and the lines of its section from
// Lines and returns those lines; empty when the header is not there.
QStringList CutSection(const QString& Section, QStringList& Lines);
// The value of the key "Name" in a section's lines.
QString GetNameFromSection(const QStringList& Lines);
// First line of objects copied to the clipboard: "Kalorix: SeznamID=" and eight hex digits.
QString ClipID(int ID);

// --- Version ---

// The KtereCislo-th (from 1) dot-separated number of the program's file version, 0 when
// missing or not a number.
int CtiVerzi(int KtereCislo);
// The same of a given version text.
int VersionPart(QStringView version, int which);

} // namespace kx
