#pragma once

#include "model/base/PrintObj.h"

#include <QString>
#include <QStringList>

namespace kx {

class tPol;

// The texts of the computed print objects of the editors: each reads the object (and the objects
// it belongs to) and gives the text its protocol column shows; empty where no rule applies.
// mainNorma is the editor's family (2 or 4). Printing reads the document and never writes it.

// The compartment's classification under ČSN 73 0873.
QString TiskZarazeni(tPol& usek, int mainNorma);
// The room's openings "So/Ho", "-/-" without openings.
QString TiskOtvory(tPol& mistnost);
// The rows chosen from the table of pn and an: their first fields, or with the long form each
// row's first and second fields.
QString TiskTabulkaPnAn(tPol& mistnost, bool dlouhy);
// The route's name with its lengthening by article 9.10.3.
QString TiskNazevCesty(tPol& cesta);
// The route's name with the gallery remark of the ČSN 73 0802 family.
QString TiskNazevCesty02(tPol& cesta);
// The route variant's name with its assembly-space classification.
QString TiskVCesty(tPol& varianta);
// Mobile, limited and immobile persons of the route.
QString TiskOsoby(tPol& cesta);
// The captions of the route page's lists of evacuation ways and section forms.
QStringList PolozkyZpusobUniku();
QStringList PolozkyProvedeniUseku();
QStringList PolozkyUnikPo();
// The evacuation way (route kinds 2 to 5) and the section form (route kind 1), as the route
// page shows them; empty for the other kinds.
QString TiskZpusobUniku(tPol& cesta);
QString TiskProvedeniUseku(tPol& cesta);
// The segment's kind of escape: level, down or up the stairs with the slope.
QString TiskSklon(tPol& usekCesty);
// The verdict: the route's when it has one segment, else the segment's own.
QString TiskVyhovuje(tPol& usekCesty);
// A value of the route: of the segment's route when the route has one segment, of the segment
// itself in a longer route, of the route itself in its sum row.
QString TiskZJedineCesty(tPol& usekCesty, const QString& name);
// A value of the object formatted "%n"; empty when it has none.
QString TiskCislo(tPol& pol, const QString& name);
// Callbacks of print objects that show a value of the object: as stored, or formatted "%n".
tPrintCust TiskHodnotu(const QString& name);
tPrintCust TiskCislem(const QString& name);

// The columns of a separation distance by its variant's kind.
enum class tSloupecOdstupu { Vyska, Delka, OtevrenaPlocha, Procento, TepelnyTok, OdstupD, OdstupDs };
QString TiskOdstup(tPol& odstup, tSloupecOdstupu sloupec, int mainNorma);
// The fire load (ČSN 73 0802) or the probable fire duration (ČSN 73 0804) of a distance.
QString TiskPozZatizeni(tPol& odstup, int mainNorma);

// --- The compartment values of the ČSN 73 0802 family ---
QString TiskKoeficientC02(tPol& usek);
QString TiskSM(tPol& usek);
// The caption of the stored item of Podzemi; "?" for a negative index.
QString TiskPolohaUseku02(tPol& usek, const QStringList& podzemi);

// --- The compartment and room values of the ČSN 73 0804 family ---
QString TiskKoeficientC04(tPol& usek);
QString TiskSkupinaGarazi(tPol& usek, const QStringList& skupiny);
QString TiskTypGarazi(tPol& usek, const QStringList& typy);
QString TiskPocetStani(tPol& usek);
QString TiskSkupina45(tPol& usek, const QStringList& skupiny);
// The room's kp1 or kp2; empty when the room is given by its contents.
QString TiskKp(tPol& mistnost, const QString& key);

} // namespace kx
