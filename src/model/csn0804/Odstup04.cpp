/*
 * Works out a separation distance by the rule that OdstupPro() selects and raises it to the
 * storage minimum where the compartment is a warehouse. Spocti runs the base step first, calls the
 * helper for the selected kind, then stores and writes the distance with its areas. The helpers
 * return the distance but also leave Sp, Spo, ProcPo and Pv in the object, so those members belong
 * to the last run. GetResult and OkVypocet read that state and are meaningful after Spocti has
 * finished.
 */
#include "model/csn0804/Odstup04.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/TableValue.h"
#include "model/csn0804/Usek04.h"

#include "core/app/Exceptions.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

double tOdstup04::GetPvyp()
{
    if (ReadBool(klic04::TauC_))
        return Usek() ? Usek()->ReadFloat(klic04::TauEproOdstup_) : 0;
    return ReadFloat(klic04::TauE_);
}

int tOdstup04::SkupinaSkladu()
{
    // The group of the compartment's last calculation.
    auto* usek = dynamic_cast<tUsek04*>(Usek());
    // iSPS counts only under ČSN 73 0845. Without a compartment, or under another standard, the
    // group is 0 and Spocti leaves the distance alone.
    return usek && usek->Norma == nCSN730845 ? usek->iSPS : 0;
}

double tOdstup04::StavebniObjekt()
{
    tUsek* usek = Usek();
    const StandardsTables& T = Tabulky();
    // The duration comes from the compartment's stored result or from the typed value; without a
    // compartment it is 0.
    double taue = ReadBool(klic04::TauC) ? (usek ? usek->ReadFloat(u"*Taue*"_s) : 0) : ReadFloat(klic04::TauE);
    taue = KorekcePvyp(taue);
    const double H = fceH();
    const double L = fceL();
    Sp = Checked(H * L);
    if (ReadBool(klic::zProcentaPo)) {
        Spo = Checked(ReadFloat(klic::ProcentaPo) / 100 * Sp);
    } else {
        Spo1 = ReadFloat(klic::ZcelaOPlocha);
        Spo2 = ReadFloat(klic::CastOPlocha);
        Spo3 = ReadFloat(klic::POPStrPlaste);
        const rK10K11 k = T.TabK10K11->K10K11(taue);
        k10 = k.K10;
        k11 = k.K11;
        IkW = k.IkW;
        // Fully open areas count whole, the two other kinds by their coefficients. With k10 = 0.5,
        // k11 = 0.2 and areas Spo1 = 10, Spo2 = 20, Spo3 = 30 the sum is 10 + 10 + 6 = 26.
        Spo = Checked(k10 * Spo2 + Spo1 + k11 * Spo3);
        if (Spo > Sp) {
            // More open area than wall: the fire counts as fully developed.
            Spo = Checked(Div(k10 * Spo2, k11) + Div(Spo1, k11) + Spo3);
            // Both the table look-up and Pv below use this 30 in place of the corrected duration.
            taue = 30;
        }
    }
    ProcPo = Sp == 0 ? 0 : Checked(Spo / Sp * 100);
    // A compartment without risk needs no distance, so the table is not consulted.
    const double d = usek && usek->JeBezRizika(taue)
                         ? 0
                         : zTabulky(T.TabH().Odstup(H, L, ProcPo, taue), u"d", cTabulkaOdstupu0804);
    Spo = Checked(ProcPo * Sp / 100);
    Pv = taue;
    return d;
}

double tOdstup04::VolnySklad()
{
    tUsek* usek = Usek();
    const double tau =
        ReadBool(klic04::TauCS) ? (usek ? usek->ReadFloat(klic04::TauESproOdstup) : 0) : ReadFloat(klic04::TauES);
    const double l = ReadFloat(klic04::L1);
    static const double pridavek[] = {3, 4.5, 6};
    const int z = ReadInteger(klic04::ZvyseniHU);
    // An index outside the table adds nothing. HU1 = 2 with index 1 gives a height of 6.5.
    const double plus = z >= 0 && z <= 2 ? pridavek[z] : 0;
    const double hu1 = ReadFloat(klic04::HU1);
    const double hu = Checked(hu1 + plus);
    WriteResult(u"*HU*"_s, Format(u"%3.2n+%0.1n", {hu1, plus}));
    static const double podil[] = {100, 80, 60};
    const int p = ReadInteger(klic04::PodilPo);
    const double po = p >= 0 && p <= 2 ? podil[p] : 0;
    // There is no wall here, so a unit area stands in for it: 80 % gives Spo = 0.8 and Sp = 1,
    // which keeps the ratio equal to ProcPo.
    Spo = po / 100;
    Sp = 1;
    ProcPo = po;
    OverRozsah(l, 0, 0, u"L"_s);
    OverRozsah(hu, 0, 0, u"Hu"_s);
    OverRozsah(tau, 0, 0, u"Tau"_s);
    OverRozsah(po, 0, 0, u"Po"_s);
    const double d = zTabulky(Tabulky().TabH().Odstup(hu, l, po, tau), u"d", cTabulkaOdstupu0804);
    WriteResult(u"*Vysledek*"_s, d);
    WriteResult(u"*Vysledek2*"_s, d);
    Pv = tau;
    return d;
}

void tOdstup04::Spocti()
{
    tOdstup::Spocti();
    // Cleared before the switch because several kinds set no percentage and a thrown error would
    // otherwise leave values of the previous run.
    Vysledek2 = 0;
    ProcPo = 0;
    const StandardsTables& T = Tabulky();
    double d = 0;
    try {
        switch (OdstupPro()) {
        case opStavebniObjekt: d = StavebniObjekt(); break;
        case opStresniPlast: {
            const double H = fceH();
            const double L = fceL();
            // Table 15 is used where it covers the dimensions. Elsewhere the general table is
            // entered with a fully open area and a duration of 30.
            d = T.Tab15->Vyhovuje(H, L) ? T.Tab15->Odstup(H, L)
                                        : zTabulky(T.TabH().Odstup(H, L, 100, 30), u"d", cTabulkaOdstupu0804);
            break;
        }
        case opPad: d = Checked(0.36 * ReadFloat(klic::Pad)); break;
        case opDPlus: d = T.TabDplus->Dplus(ReadFloat(klic::VyskaHu), ReadFloat(klic::DelkaHu)); break;
        case opVolnySklad:
        case opTechZarizeni: d = VolnySklad(); break;
        case opHustotaToku: d = VypocetExtra(Iprum(), Ssum()); break;
        default: d = 0; break;
        }
    } catch (const ECalcError&) {
        // Calculation errors pass unchanged; the next handler turns other exceptions into the same
        // type, so callers see one kind of failure.
        throw;
    } catch (const Exception& e) {
        // Table look-ups refuse values outside their range with their own text.
        throw ECalcError(e.message());
    }
    // Kept before the minimum applies: 4.2 in storage group 3 leaves Vysledek2 at 4.2 while
    // Vysledek becomes 6.5.
    Vysledek2 = d;
    const int skupina = SkupinaSkladu();
    if (skupina > 0) {
        d = MinOdstupSkladu(d, skupina);
        WriteResult(u"*Vysledek*"_s, d);
    }
    Vysledek = d;
    WriteFloat(klic::pv, Pv);
    WriteFloat(klic::spo, Spo);
    WriteFloat(klic::sp, Sp);
    WriteFloat(klic::Vysledek, Vysledek);
    WriteFloat(klic::VysledekDs, VysledekDs);
}

QString tOdstup04::GetResult()
{
    const QString s = tOdstup::GetResult();
    if (!ErrorStr().isEmpty() || !ErrorStrEx.isEmpty())
        return s;
    const int kind = OdstupPro();
    // For stores and equipment the raised distance is followed by the unraised one in brackets,
    // but only when the two differ.
    if ((kind == opVolnySklad || kind == opTechZarizeni) && Vysledek != Vysledek2)
        return Format(u"%s  (%n m)", {s, Vysledek2});
    return s;
}

bool tOdstup04::OkVypocet()
{
    if (!tOdstup::OkVypocet())
        return false;
    // Only buildings have a wall with openings to verify; the other kinds rest on the base check.
    if (OdstupPro() != opStavebniObjekt)
        return true;
    const double po = Uprav(ProcPo);
    return Sp > 0 && po > 0 && po <= 100;
}

std::unique_ptr<tPol> tVarOdstupu04::CreatePol(const QString& name)
{
    return tPol::Make<tOdstup04>(name, this, EditorPrintList(u"PrintOdstup"_s), Data, EditorPage(u"pcOdstupy"_s),
                                 std::initializer_list<IEditorPanel*>{EditorPanel(u"pcOdstupy"_s)});
}

} // namespace kx
