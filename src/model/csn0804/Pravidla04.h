#pragma once

namespace kx {

// The pure rules of the ČSN 73 0804 family: limits, table choices and formulas on plain values,
// without the state of an object. The family's objects apply them.

// --- Escape routes ---

// Coefficients of the persons moving by themselves, of limited mobility and immobile.
struct rS1S2S3
{
    double S1 = 0, S2 = 0, S3 = 0;
};
// Route kind: 0 unprotected (also divided), 1 partly protected by clause a), 2 partly protected
// otherwise, 3 to 5 protected A to C. Phased escape unless soucasny.
rS1S2S3 KoeficientyOsob04(int druh, bool soucasny);

// Speed vu [m/min] and capacity Ku [persons/min] of a segment by its direction of escape (0 level,
// 1 down, 2 up); husto: an unprotected route with at most 2 m² per person. {0, 0} outside.
struct rRychlost
{
    double vu = 0, Ku = 0;
};
rRychlost RychlostUniku04(int unikPo, bool husto);

// Row of the tumax table by the route type (TypCesty), the type of operation 1 to 7 (unprotected
// routes) and TypCastecne (partly protected); -1 outside the table.
int RadekTumax04(int typCesty, int typProvozu, int typCastecne);
// tumax [min] of a row for one route or more routes; 0 outside the table.
double Tumax04(int radek, bool viceCest);

// The ČSN 73 0834 table of partly protected routes by clause 5.6.1 items b1 to b5 (Typ34 0 to 4):
// tumax for one route and more routes (0: not allowed), maximal persons above ground and
// underground. False outside the table.
struct rTab0834
{
    double tumax1 = 0, tumaxVice = 0;
    double osobNad = 0, osobPod = 0;
};
bool Tab0834(int typ34, rTab0834& radek);

// Lanes needed: through the shortest decimal text of the value, down to a half, and up by a half
// when the rest exceeds 0.1 (1.62 gives 2, 1.58 gives 1.5).
double ZaokrouhliUmin(double umin);

// --- Separation distances ---

// The warehouse minimum of a separation distance (ČSN 73 0845): 6.5 m for storage groups 1 to 4,
// 10 m for groups 5 to 7; other groups and a missing distance stay as they are.
double MinOdstupSkladu(double odstup, int skupina);

// --- Garages and warehouses ---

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
