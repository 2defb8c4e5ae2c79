#pragma once

namespace kx {

// The tables and pure rules of garages (annex I of ČSN 73 0804) and of ČSN 73 0845 warehouses;
// the compartment's members in Usek04Garaze.cpp apply them.

// Garage types (key "TypGarazi") and the openness of a garage compartment.
enum : int { gSamostatna = 0, gRadova = 1, gHromadna = 2 };
enum : int { zOtevreny = 0, zPolootevreny = 1, zUzavreny = 2 };

// Open from F0 0.08, partly open from 0.025 (a collective garage with smoke venting also below),
// else closed.
int OtevrenostGarazi(double F0, bool hromadna, bool odvetrani);
// Maximal stands of a row garage, of a collective garage and of one of its sections, by
// free-standing, the group (SkupinaGarazi 0 to 2) and the construction system (MaterialU).
int MaxStaniRad(bool volne, int skupina, int material);
int MaxStaniHr(bool volne, int skupina, int material);
int MaxStaniHrOd(bool volne, int skupina, int material);
// Stands rounded up; a product that is a whole number within binary noise stays that number.
int StaniNahoru(double x);

// Minimal compartment area of the storage types 0 to 3 (Skupina45); 0 outside.
double MinPlocha45(int typ);
// Storage group 1 to 7 from the stored substances, Q and pn (0: no substance; Q <= 0 and pn < 0
// take no part).
int SkupinaLatek45(bool tuhe, bool k1, bool k2, bool k3, bool p1, bool p2, double Q, double pn);
// k7 of a warehouse by the storage height; kapalinyPlyny: any of P1, P2, K1, K2, K3 is stored.
double K7Skladu45(double Hsc, int skupina, bool kapalinyPlyny, bool snizit);
// τe [min] of a warehouse with τe given, by the storage height and the group 1 to 5 (0 outside).
double TaueSkladu45(double Hsc, int skupina);
// p1 and p2 of the rooms by the group 1 to 7; false outside.
bool PravdepodobnostSkladu45(int skupina, double Hsc, double& p1, double& p2);
// The limit storage height by the storage type, the group and c: 0 no limit, -1 not allowed.
double MezniVyska45(int typ, int skupina, double c);

} // namespace kx
