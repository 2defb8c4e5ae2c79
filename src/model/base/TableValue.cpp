#include "model/base/TableValue.h"

#include "core/text/NumberFormat.h"
#include "model/base/Objekty.h"
#include "standards/Values.h"

#include <cmath>

namespace kx {

QString NeniVTabulceText(QStringView hodnota, QStringView tabulka)
{
    return Format(u"Hodnota %s není v tabulce %s k dispozici!", {hodnota, tabulka});
}

bool JeHodnota(double v) noexcept
{
    return v != cNeniHodnota && std::isfinite(v);
}

double zTabulky(double v, QStringView hodnota, QStringView tabulka)
{
    // Raised as it stands: the object kinds' own Error would decorate the text differently.
    if (!JeHodnota(v))
        throw ECalcError(NeniVTabulceText(hodnota, tabulka));
    return v;
}

} // namespace kx
