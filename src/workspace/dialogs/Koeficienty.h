#pragma once

#include <QString>

#include <optional>

namespace kx {

class tTabulkaKP1;

// k4 by the wall type (0..3) and the roof/floor type (0..4); nothing outside the table.
std::optional<double> KoeficientK4(int typSteny, int typPodlahy);
// k7 by the values used (0 minimum, 1 mean, 2 maximum) and the character of damage (0..4);
// nothing outside the table.
std::optional<double> KoeficientK7(int pouzit, int skody);

// kp1 by the water content in per cent: 0 above 75 %, otherwise the kp1 table's value; nothing
// when the table has none for it.
std::optional<double> KoeficientKp1(double procentoVody, const tTabulkaKP1& table);
// The message shown when the kp1 table has no value.
QString ChybiKp1();

// The descriptions the coefficient fields take as their hints.
QString HintC04(bool dC1x, const QString& dC1caption, const QString& c2tItem, bool dC2x, const QString& dC2caption,
                bool dC3x, const QString& dC3caption);
QString HintK4(const QString& stenyCaption, const QString& steny, const QString& podlahyCaption,
               const QString& podlahy);
QString HintK7(const QString& skodyCaption, const QString& skody, const QString& pouzit);
QString HintKp1(double procentoVody);

// τe of the characters of freely stored matter, by item.
inline constexpr double kTauSkladLatky[] = {15, 50, 120};
// The item whose τe equals the value exactly, else the first.
int TauItem(double tau) noexcept;

} // namespace kx
