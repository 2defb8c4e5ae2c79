#pragma once

#include <QString>

namespace kx {

// The tables that a calculation may find without the value it needs, as the message names them
// ("Hodnota %s není v tabulce %s k dispozici!").
inline constexpr char16_t cTabulkaE1[] = u"E.1 ČSN 73 0802";
inline constexpr char16_t cTabulkaE2[] = u"E.2 ČSN 73 0802";
inline constexpr char16_t cTabulky0804[] = u"ČSN 73 0804"; // k3 and τe
inline constexpr char16_t cTabulkaOdstupu0802[] = u"odstupů ČSN 73 0802";
inline constexpr char16_t cTabulkaOdstupu0804[] = u"odstupů ČSN 73 0804";
inline constexpr char16_t cTabulkaUnikovychCest[] = u"únikových cest ČSN 73 0802";
inline constexpr char16_t cTabulkaAlfaNFS1[] = u"1 metody NFS";
inline constexpr char16_t cTabulkaAlfaNFS2[] = u"2 metody NFS";
inline constexpr char16_t cTabulkaAlfaDIN[] = u"metody DIN 18232-2";

// The one message of a value that a table does not hold.
QString NeniVTabulceText(QStringView hodnota, QStringView tabulka);

// True when a looked-up value is a real number: not the no-value sentinel of an empty cell.
bool JeHodnota(double v) noexcept;

// A value looked up in a table. A missing value never becomes a result: it stops the calculation
// of the object with NeniVTabulceText, the same text for every object kind.
double zTabulky(double v, QStringView hodnota, QStringView tabulka);

} // namespace kx
