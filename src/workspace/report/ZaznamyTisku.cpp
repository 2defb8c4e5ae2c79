/*
 * Decides what a report section prints: buildings are gathered into a list beforehand, while table
 * rows are tested one by one against the selector's kind and GUID.
 */
#include "workspace/report/ZaznamyTisku.h"

#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/document/Dokument.h"
#include "workspace/KonstrukceTables.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cZadnyObjektKTisku =
    u"Nenalezen žádný objekt k tisku! \r\n\r\nPrověřte nastavení hodnoty \"Sousední objekt\" ve všech zadaných "
    u"objektech. Musí existovat alespoň jeden který ji nemá zaškrtnutou!"_s;

QList<tPol*> BudovyKTisku(const tDokument& doc)
{
    return BudovyKTisku(doc.Budovy(), doc.VicObjektu());
}

QList<tPol*> BudovyKTisku(const QList<tPol*>& budovy, bool several)
{
    // Here the neighbour mark is not consulted, so a marked first building is still printed.
    if (!several)
        return budovy.isEmpty() ? QList<tPol*>{} : QList<tPol*>{budovy.front()};
    QList<tPol*> out;
    // The records are exactly this list: it is what the section counts and walks.
    QSet<QString> guids;
    for (tPol* b : budovy) {
        if (!b || b->ReadBool(klic::SousedniObjekt))
            continue;
        // Lower case makes GUIDs that differ only in letter case count as one building; the first
        // in the list wins.
        const QString guid = b->ReadGUID().toLower();
        if (out.contains(b) || guids.contains(guid))
            continue;
        guids.insert(guid);
        out.append(b);
    }
    return out;
}

bool tVyberRadku::Vybran(const QString& PU, const QString& Objekt) const
{
    // Tested before the kind, so pattern rows drop out even when everything is listed.
    if (PU == cVzor)
        return false;
    switch (kde) {
    case useku:
        return SameGUID(PU, guid);
    case objektu:
        return SameGUID(Objekt, guid);
    case vsechny:
        break;
    }
    return true;
}

} // namespace kx
