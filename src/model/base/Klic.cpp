/*
 * Looks up schema keys by name, turns their default texts into numbers and reduces the name on a
 * stored line to the key it belongs to.
 */
#include "model/base/Klic.h"

#include "core/text/NumberFormat.h"
#include "model/base/Klice.h"

namespace kx {

double tKlic::ImplicFloat() const
{
    double v = 0;
    return TryStrToFloat(Implic, v) ? v : 0.0;
}

int tKlic::ImplicInteger() const
{
    // Texts that PlainInteger refuses, such as the ten digits of 1000000000, go through toInt
    // below.
    if (ImplicCislo)
        return *ImplicCislo;
    bool ok = false;
    const int v = Implic.toInt(&ok);
    return ok ? v : 0;
}

bool tKlic::TypSouhlasi(int stored) const
{
    // Without the dtNone test a stored dtNone would match every key that has no older type.
    if (stored == Typ || (StaryTyp != dtNone && stored == StaryTyp))
        return true;
    return Typ == dtCommaString && stored == dtString;
}

std::span<const tKlic* const> KliceRodiny(tRodinaKlicu rodina)
{
    switch (rodina) {
    case tRodinaKlicu::Csn0802:
        return cKlice_klic02;
    case tRodinaKlicu::Csn0804:
        return cKlice_klic04;
    case tRodinaKlicu::Spolecne:
        break;
    }
    return cKlice_klic;
}

const tKlic* NajdiKlic(QStringView name, tRodinaKlicu rodina)
{
    auto find = [name](tRodinaKlicu r) -> const tKlic* {
        for (const tKlic* k : KliceRodiny(r))
            if (k->Jmeno.compare(name, Qt::CaseInsensitive) == 0)
                return k;
        return nullptr;
    };
    // The common keys are searched first, so they win over a family key of the same name.
    if (const tKlic* k = find(tRodinaKlicu::Spolecne))
        return k;
    return rodina == tRodinaKlicu::Spolecne ? nullptr : find(rodina);
}

QStringView KlicRadku(QStringView stored)
{
    if (stored.startsWith(u'<') || stored.startsWith(u'*'))
        return {};
    if (stored.startsWith(u"Hint "))
        stored = stored.mid(5);
    // Cutting at the first dot turns "Hint Tau.type" into "Tau".
    const qsizetype dot = stored.indexOf(u'.');
    return dot < 0 ? stored : stored.left(dot);
}

} // namespace kx
