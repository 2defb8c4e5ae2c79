/*
 * Answers table and formula questions from plain arguments, with no state kept between calls. Most
 * functions turn a code into a row of a constant table after checking its range, and report a code
 * outside it by zeros, false or -1 instead of throwing. The results chain: a row from RadekTumax04
 * goes to Tumax04, and the group from SkupinaLatek45 is of the kind the other warehouse functions
 * take. Callers must therefore treat those special values before calculating with them.
 */
#include "model/csn0804/Pravidla04.h"
#include "model/base/CheckedMath.h"
#include "model/base/TableValue.h"
#include "model/common/Usek.h"

#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// --- Escape routes ---

rS1S2S3 KoeficientyOsob04(int druh, bool soucasny)
{
    static const rS1S2S3 soucasne[] = {{1.0, 1.5, 2.0}, {1.0, 1.45, 1.9}, {1.0, 1.5, 2.0},
                                       {1.0, 1.4, 1.8}, {1.0, 1.4, 1.8},  {1.0, 1.4, 1.8}};
    // The zero rows 0 and 2 mean that these route kinds have no coefficients for phased escape.
    static const rS1S2S3 postupne[] = {{0, 0, 0},       {0.9, 1.3, 1.6}, {0, 0, 0},
                                       {0.8, 1.2, 1.4}, {0.7, 1.1, 1.3}, {0.6, 1.0, 1.2}};
    if (druh < 0 || druh > 5)
        return {};
    return soucasny ? soucasne[druh] : postupne[druh];
}

rRychlost RychlostUniku04(int unikPo, bool husto)
{
    static const rRychlost volne[] = {{30, 40}, {25, 30}, {20, 25}};
    // Dense occupation lowers both speed and capacity by 5 in each direction.
    static const rRychlost hustota[] = {{25, 35}, {20, 25}, {15, 20}};
    if (unikPo < 0 || unikPo > 2)
        return {};
    return husto ? hustota[unikPo] : volne[unikPo];
}

int RadekTumax04(int typCesty, int typProvozu, int typCastecne)
{
    switch (typCesty) {
    case 0:
    case 1:
        if (typProvozu < 1 || typProvozu > 7)
            return -1;
        // Operation types share rows in pairs: 1 and 2 give row 0, 3 and 4 row 1, 5 and 6 row 2,
        // while 7 stands alone in row 3.
        return typProvozu == 7 ? 3 : (typProvozu - 1) / 2;
    case 2:
        if (typCastecne == 0 || typCastecne == 1)
            return 4;
        return typCastecne == 2 ? 5 : -1;
    case 3: return 6;
    case 4: return 7;
    case 5: return 8;
    default: return -1;
    }
}

double Tumax04(int radek, bool viceCest)
{
    static const double tab[][2] = {{3.0, 5.0}, {2.5, 4.0}, {1.5, 2.5},   {0.75, 1.5}, {4.0, 6.0},
                                    {3.0, 4.0}, {6.0, 10.0}, {15.0, 20.0}, {30.0, 30.0}};
    // This also catches the -1 of RadekTumax04, so the two calls can be chained without a test
    // between them.
    if (radek < 0 || radek > 8)
        return 0;
    return tab[radek][viceCest ? 1 : 0];
}

bool Tab0834(int typ34, rTab0834& radek)
{
    static const rTab0834 tab[] = {{3.0, 5.0, 120, 30},
                                   {4.5, 6.0, 200, 60},
                                   {4.0, 5.5, 150, 40},
                                   {5.0, 7.0, 200, 60},
                                   {0, 4.5, 100000, 100000}};
    // On failure radek keeps what the caller had in it.
    if (typ34 < 0 || typ34 > 4)
        return false;
    radek = tab[typ34];
    return true;
}

double ZaokrouhliUmin(double umin)
{
    // The digit method below needs a finite, non-negative number of moderate size; other values
    // take the general rounding.
    if (!std::isfinite(umin) || umin < 0 || umin >= 1E15)
        return UpravaDolu(umin);
    // The decimal digits decide: 1.6 has the rest 0.1 exactly and stays 1.5.
    char buf[400];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // Subtracting 1.5 from 1.6 in binary would leave slightly more than 0.1 and add a lane. The
    // buffer also holds the fixed form of the tiniest doubles, which exceeds 300 characters.
    const auto res = std::to_chars(buf, buf + sizeof buf, umin, std::chars_format::fixed);
    const std::string text(buf, res.ptr);
    const std::size_t dot = text.find('.');
    const double cela = std::stod(text.substr(0, dot));
    std::string zlomek = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    // Seventeen digits hold the fraction; anything beyond only breaks a tie with 0.1.
    const bool zbytek = zlomek.size() > 17 && zlomek.find_first_not_of('0', 17) != std::string::npos;
    // Padding to 17 digits turns the fraction into an integer in units of 1e-17, so the
    // comparisons are exact. For 1.62 it is 62e15: the half is taken off, 12e15 remains, which is
    // above 10e15, and the result is 2.
    zlomek.resize(17, '0');
    std::uint64_t f = std::stoull(zlomek);
    constexpr std::uint64_t pul = 50000000000000000ULL;
    constexpr std::uint64_t desetina = 10000000000000000ULL;
    double vysledek = cela;
    if (f >= pul) {
        vysledek += 0.5;
        f -= pul;
    }
    if (f > desetina || (f == desetina && zbytek))
        vysledek += 0.5;
    return vysledek;
}

// --- Separation distances ---

double MinOdstupSkladu(double odstup, int skupina)
{
    // A missing distance must stay missing; taking the maximum could present the minimum as a
    // calculated result.
    if (odstup == cNeniHodnota)
        return odstup;
    if (skupina >= 1 && skupina <= 4)
        return std::max(odstup, 6.5);
    if (skupina >= 5 && skupina <= 7)
        return std::max(odstup, 10.0);
    return odstup;
}

namespace {

// Maximal stands: rows free-standing group 1, free-standing groups 2-3, built-in group 1, built-in
// groups 2-3; columns by the construction system 0, 1, 2 and more.
constexpr int cMaxStaniRad[4][3] = {{36, 24, 12}, {28, 18, 8}, {24, 16, 8}, {18, 12, 6}};
constexpr int cMaxStaniHr[4][3] = {{190, 95, 45}, {50, 25, 15}, {135, 65, 30}, {40, 20, 10}};
constexpr int cMaxStaniHrOd[4][3] = {{75, 40, 20}, {25, 15, 6}, {60, 25, 10}, {15, 10, 5}};

int MaxStani(const int (&tab)[4][3], bool volne, int skupina, int material)
{
    // Free-standing garages use rows 0 and 1, built-in ones 2 and 3, and groups 1 and 2 share the
    // second row of a pair. A built-in garage of group 2 with material 5 reads row 3, column 2,
    // which is 10 in cMaxStaniHr.
    const int radek = (volne ? 0 : 2) + (skupina == 0 ? 0 : 1);
    return tab[radek][std::clamp(material, 0, 2)];
}

} // namespace

// --- Garages ---

int MaxStaniRad(bool volne, int skupina, int material)
{
    return MaxStani(cMaxStaniRad, volne, skupina, material);
}

int MaxStaniHr(bool volne, int skupina, int material)
{
    return MaxStani(cMaxStaniHr, volne, skupina, material);
}

int MaxStaniHrOd(bool volne, int skupina, int material)
{
    return MaxStani(cMaxStaniHrOd, volne, skupina, material);
}

int StaniNahoru(double x)
{
    // Rounding to nine decimals first removes binary noise, so 12.0000000000001 reaches MyRound as
    // 12.
    return MyRound(std::round(x * 1E9) / 1E9);
}

int OtevrenostGarazi(double F0, bool hromadna, bool odvetrani)
{
    if (F0 >= 0.08)
        return zOtevreny;
    if (F0 >= 0.025 || (hromadna && odvetrani))
        return zPolootevreny;
    return zUzavreny;
}

// --- Warehouses ---

double MinPlocha45(int typ)
{
    static const double plochy[] = {150, 300, 600, 1000};
    return typ >= 0 && typ <= 3 ? plochy[typ] : 0;
}

bool PravdepodobnostSkladu45(int skupina, double Hsc, double& p1, double& p2)
{
    static const double cP1[] = {0.15, 0.4, 0.7, 1.0, 1.4, 2.2, 3.2};
    static const double cP2[] = {0.04, 0.05, 0.07, 0.09, 0.11, 0.13, 0.15};
    static const double cF[] = {0.01, 0.01, 0.01, 0.012, 0.012, 0.015, 0.02};
    // On failure p1 and p2 are left untouched, so the caller must test the result.
    if (skupina < 1 || skupina > 7)
        return false;
    const auto i = static_cast<std::size_t>(skupina - 1);
    p1 = cP1[i];
    // The second probability grows with the root of the storage height. Group 4 at height 9 gives
    // 0.09 + 0.012 * 3 = 0.126.
    p2 = cP2[i] + cF[i] * Sqrt(Hsc);
    return true;
}

int SkupinaLatek45(bool tuhe, bool k1, bool k2, bool k3, bool p1, bool p2, double Q, double pn)
{
    // The two absences differ: Q = 0 takes no part, but pn = 0 is a real load and still yields a
    // group.
    const bool q = Q > 0;
    const bool p = pn >= 0;
    int skupina = 0;
    if (tuhe) {
        int g = 0;
        if (q)
            g = Q <= 0.05 ? 1 : Q <= 0.1 ? 2 : Q <= 0.2 ? 3 : Q <= 0.4 ? 4 : Q <= 0.7 ? 5 : 6;
        if (p)
            g = std::max(g, pn <= 90 ? 1 : pn <= 180 ? 2 : pn <= 270 ? 3 : 4);
        // The worst substance decides, so each one may only raise the group. Solids with Q = 0.15
        // and pn = 100 give 3 and 2, hence 3; adding K1 gives 5 and 6, hence 6.
        skupina = std::max(skupina, g);
    }
    if (k1) {
        int g = 0;
        if (q)
            g = Q <= 0.45 ? 5 : 6;
        if (p)
            g = std::max(g, pn <= 30 ? 5 : 6);
        skupina = std::max(skupina, g);
    }
    if (k2)
        skupina = std::max(skupina, 6);
    if (k3)
        skupina = std::max(skupina, 7);
    if (p1) {
        int g = q ? 6 : 0;
        if (p)
            g = std::max(g, pn <= 30 ? 6 : 7);
        skupina = std::max(skupina, g);
    }
    if (p2)
        skupina = std::max(skupina, 7);
    return skupina;
}

double K7Skladu45(double Hsc, int skupina, bool kapalinyPlyny, bool snizit)
{
    double k7 = 0;
    // Between the two heights k7 rises linearly: height 6 gives 1.4 + 3 * 1.2 / 9 = 1.8.
    if (Hsc < 3)
        k7 = 1.4;
    else if (Hsc > 12)
        k7 = 3.0;
    else
        k7 = 1.4 + (Hsc - 3) * (2.6 - 1.4) / (12 - 3);
    // For liquids and gases these groups replace the value from the height. The reduction follows,
    // so group 6 with snizit ends at 2.7 * 0.75 = 2.025.
    if (skupina == 6 && kapalinyPlyny)
        k7 = 2.7;
    if (skupina == 7 && kapalinyPlyny)
        k7 = 3.2;
    if (snizit)
        k7 *= 0.75;
    return k7;
}

double TaueSkladu45(double Hsc, int skupina)
{
    if (skupina < 1 || skupina > 5)
        return 0;
    // The step depends on the height and is multiplied by the group: height 5 in group 3 gives 40
    // * 3 = 120.
    const double krok = Hsc <= 3 ? 25 : Hsc <= 6 ? 40 : 60;
    return krok * skupina;
}

double MezniVyska45(int typ, int skupina, double c)
{
    // Columns: c > 0.8, 0.5 < c <= 0.8, c <= 0.5; 0 is no limit, -1 not allowed.
    struct Radek
    {
        int typ, od, po;
        double h[3];
    };
    static const Radek tab[] = {
        {0, 1, 4, {3.0, 4.5, 6.0}}, {0, 5, 5, {3.0, 4.5, 4.5}},  {1, 1, 4, {3.0, 6.0, 9.0}},
        {1, 5, 5, {3.0, 4.5, 6.0}}, {2, 1, 5, {6.0, 9.0, 12.0}}, {2, 6, 6, {-1, 4.5, 6.0}},
        {3, 1, 5, {9.0, 12.0, 0}},  {3, 6, 6, {6.0, 9.0, 12.0}}, {3, 7, 7, {4.5, 6.0, 9.0}},
    };
    const double cu = Uprav(c);
    // The limit and c both pass through Uprav, so they are compared in the same form. A value of
    // 0.7 selects the middle column.
    const int sloupec = cu <= Uprav(0.5) ? 2 : cu <= Uprav(0.8) ? 1 : 0;
    // Type 1, group 5 and c = 0.7 find the limit 4.5. A combination without a row gives -1, the
    // same answer as one that is not allowed.
    for (const Radek& r : tab)
        if (r.typ == typ && skupina >= r.od && skupina <= r.po)
            return r.h[sloupec];
    return -1;
}

} // namespace kx
