/*
 * Turns lists of stored entry texts into totals, and a single persons entry into its hint. The two
 * contents functions parse each entry, gather sums in one pass and form the quotients afterwards,
 * leaving a zero or an empty text where the divisor is zero.
 */
#include "workspace/dialogs/ZadaniSeznamu.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

int CelkemOsob(const QStringList& values, bool zvysit)
{
    const int sum = SoucetOsob(values);
    if (!zvysit)
        return sum;
    // 5 persons give 6.5 and so 6, while 15 give 19.5 and so 20.
    return static_cast<int>(std::nearbyint(sum * 1.3));  // the default rounding mode: halves to even
}

rVysledekObsahu SpoctiObsahy(const QStringList& values, int norma, double Sm)
{
    double sS = 0, sSm = 0, sSH = 0, sSmK = 0;
    double sM = 0, sMK = 0, sPn = 0, sMH = 0, sMHa = 0;
    for (const QString& v : values) {
        const tObsah o(v);
        const bool povrch = o.zTyp == obPoPovrchu;
        // A surface entry gets its mass from its area, so zPlocha 2 and zM 0.1 give 30; other
        // entries bring their own zHmotnost.
        const double M = povrch ? 150 * o.zPlocha * o.zM : o.zHmotnost;
        if (povrch) {
            sS += o.zPlocha;
            sSm += o.zPlocha * o.zM;
            sSH += o.zPlocha * o.zK * 16.75;
            sSmK += o.zPlocha * o.zM * o.zK;
        }
        const double f = norma == 4 ? o.zKp1 * o.zKp2 : 1.0;
        sM += M;
        sMK += M * o.zK;
        sPn += M * o.zK * f;
        sMH += o.zK * M * 16.75;
        sMHa += o.zK * M * 16.75 * o.zAm;
    }
    rVysledekObsahu r;
    r.pn = Sm > 0 ? sPn / Sm : 0;
    // For norma 4 this is the mean zK weighted by mass; otherwise it is the mean zAm weighted by
    // heat, where the factor 16.75 cancels out.
    if (norma == 4)
        r.an = sM != 0 ? sMK / sM : 0;
    else
        r.an = sMH > 0 ? sMHa / sMH : 0;
    r.Vp = Sm != 0 ? sSmK / Sm : 0;
    if (sS != 0)
        r.Q45vyp = FloatToStr((sSm / sS) * (sSH / sS) / 60);
    return r;
}

rVysledekObsahu45 SpoctiObsahy45(const QStringList& values)
{
    double sS = 0, sSH = 0, sSM = 0;
    for (const QString& v : values) {
        const tObsah45 o(v);
        sS += o.zPlocha;
        sSH += o.zPlocha * o.zH;
        sSM += o.zPlocha * o.zM;
    }
    rVysledekObsahu45 r;
    r.plocha = sS;
    // This is the product of two area-weighted means, not the mean of the products: two equal
    // areas with zH 10 and 20 and zM 2 and 4 give 15 * 3 / 60 = 0.75.
    r.Q = sS > 0 ? (sSH / sS) * (sSM / sS) / 60 : 0;
    return r;
}

QString HintOsoby(const QString& value)
{
    const tOsoba o(value);
    const QString popis = (DejPopis(0, o.zTabulka) + u' ' + DejPopis(1, o.zTabulka)).trimmed();
    if (o.zPlochaNO != 0)
        return Format(u"%d osob, %s", {o.vPocetOsob, popis});
    return Format(u"%d osob, plocha %n m2, %s", {o.vPocetOsob, o.zPlocha, popis});
}

} // namespace kx
