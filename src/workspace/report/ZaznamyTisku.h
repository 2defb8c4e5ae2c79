#pragma once

#include <QList>
#include <QString>

namespace kx {

class tDokument;
class tPol;

// The buildings a building section of a report runs over: the first building when one object
// stands for the construction; with several objects every building not marked as a neighbouring
// one ("SousedniObjekt"), each once. The section counts this list, never the whole one.
QList<tPol*> BudovyKTisku(const tDokument& doc);
// The same of a list of buildings; several: the construction has several objects.
QList<tPol*> BudovyKTisku(const QList<tPol*>& budovy, bool several);

// Said when a construction of several objects has no building to print.
extern const QString cZadnyObjektKTisku;

// Which rows of a table of constructions or closures a section lists. The fields of a row are
// compared here, in code: a document's GUIDs never become filter text.
struct tVyberRadku
{
    enum tKde { vsechny, useku, objektu };
    tKde kde = vsechny;
    QString guid; // of the work compartment or building

    // The pattern rows ("- vzor -") are never listed.
    bool Vybran(const QString& PU, const QString& Objekt) const;
};

} // namespace kx
