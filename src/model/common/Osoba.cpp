/*
 * Parses persons entries, builds their text and works out head counts. VypocetOsob computes a
 * count from the inputs, OsobaValue stores it as the second field, and SoucetOsob adds up those
 * stored counts without recalculating them. A changed input therefore needs a new count before the
 * entry is written.
 */
#include "model/common/Osoba.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/base/ValueString.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tOsoba::tOsoba(const QString& iValue) : zValue(iValue), fFields(SplitValue(iValue, FieldCount))
{
    FieldReader r(fFields, BadFields);
    zNazev = r.Text(1);
    r.Int(2, vPocetOsob);
    r.Float(3, zPlocha);
    r.Float(4, zPlochaNO);
    r.Int(5, zPocetOsob);
    r.Float(6, zKoefNA);
    r.Choice(7, zTyp, osKonstanta);
    zTabulka = FromFile(r.Text(8));
}

QString tOsoba::JoinValue() const
{
    // The qualifier is needed: a plain JoinValue would find this member instead of the shared
    // function.
    return kx::JoinValue(fFields);
}

QString NazevOsoby(const QString& value)
{
    return ValueName(value);
}

QString OsobaValue(const QString& nazev, const QString& vypPocet, const QString& plocha, const QString& plochaNO,
                   const QString& pocetOsob, const QString& koeficient, int typ, const QString& popis)
{
    return Format(u"%s\\%s\\%s\\%s\\%s\\%s\\%d\\%s",
                  {StorableName(nazev), vypPocet, plocha, plochaNO, pocetOsob, koeficient, typ, ToFile(popis)});
}

namespace {

// Nearest integer, halves to the even neighbour; clamped into the int range.
int RoundEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v); // the default rounding mode rounds halves to even
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace

int VypocetOsob(int typ, std::optional<double> plocha, std::optional<double> plochaNO,
                std::optional<double> pocetOsob, std::optional<double> koeficient)
{
    if (typ == osKonstanta) {
        if (!koeficient || !pocetOsob)
            return 0;
        return RoundEven(*pocetOsob * *koeficient);
    }
    if (!plochaNO || !plocha || !koeficient || !pocetOsob)
        return 0;
    const int B = RoundEven(*pocetOsob * *koeficient);
    // Must precede the division below.
    if (*plochaNO == 0)
        return B;
    const int A = RoundEven(*plocha / *plochaNO);
    if (*koeficient == 0)
        return A;
    // Area 100 at 3 per person gives 33, 20 designed persons at 1.5 give 30, so the result is 33.
    return std::max(A, B);
}

int SoucetOsob(const QStringList& values)
{
    // A 64-bit sum cannot wrap before the final clamp; an entry with an unreadable count adds 0.
    qint64 sum = 0;
    for (const QString& v : values)
        sum += tOsoba(v).vPocetOsob;
    return int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace kx
