/*
 * Calculates separation distances for several kinds of source, such as a building object, a roof
 * or a heat flux. Spocti clears the results, dispatches on the kind and writes the values back to
 * the data once the branch succeeds. For a building object a Vysledek of -1 marks a compartment
 * without risk, and both the verdict and the result text depend on that marker.
 */
#include "model/csn0802/Odstup02.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/TableValue.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"

#include "standards/StandardsTables.h"
#include "standards/Values.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool ZnamyDruh(int kind)
{
    // The range test relies on the order of the enumeration: a kind inserted between the two ends
    // would be accepted here and printed.
    return (kind >= opStavebniObjekt && kind <= opDPlus) || kind == opHustotaToku;
}

} // namespace

// --- tVarOdstupu02 ---

bool tVarOdstupu02::Tisknout()
{
    return tVarOdstupu::Tisknout() && ZnamyDruh(ReadInteger(klic::OdstupPro));
}

std::unique_ptr<tPol> tVarOdstupu02::CreatePol(const QString& name)
{
    return tPol::Make<tOdstup02>(name, this, EditorPrintList(u"PrintOdstup"_s), Data, EditorPage(u"pcOdstupy"_s),
                                 std::initializer_list<IEditorPanel*>{EditorPanel(u"pcOdstupy"_s)});
}

// --- tOdstup02 ---

double tOdstup02::GetPvyp()
{
    if (ReadBool(klic02::PvypC_))
        return Usek() ? Usek()->ReadFloat(klic02::PVyp) : 0;
    return ReadFloat(klic02::pvyp_);
}

void tOdstup02::StavebniObjekt()
{
    tPol* usekPol = Usek();
    auto* usek = dynamic_cast<tUsek*>(usekPol);
    // PvypC selects the compartment's load instead of the entered one; the correction that follows
    // applies to both.
    double pv = ReadBool(klic02::PvypC) ? (usekPol ? usekPol->ReadFloat(klic02::PVyp) : 0) : ReadFloat(klic02::PVyp);
    pv = KorekcePvyp(pv);
    Pv = pv;
    if (usek && usek->JeBezRizika(pv)) {
        // Leaves before any area is set, so Sp, Spo and Po keep the zeros from Spocti.
        Vysledek = -1;
        return;
    }
    const double L = DelkaOSteny();
    const double H = VyskaOSteny();
    Sp = Checked(L * H);
    // A zero area is taken as a compartment not calculated yet, so it is calculated on demand. Its
    // error is stored with the compartment and does not end this calculation directly.
    if (usek && usek->CelyUsek.S == 0) {
        try {
            usek->Vypocet();
        } catch (const ECalcError& e) {
            usek->SetErrorStr(e.message());
        }
    }
    // With no compartment, or one whose area stayed 0, the check below raises the error.
    const double plochaPU = usek ? usek->CelyUsek.S : 0;
    if (plochaPU <= Sp)
        Error(Format(u"Plocha Sp (%n) > plocha PU (%n)! Viz. ČSN 730802 čl. 10.4.8", {Sp, plochaPU}));
    Spo = OtevrenaPlocha02(Sp, ReadBool(klic::zProcentaPo), ReadFloat(klic::ProcentaPo), TepelnyTok(pv, 1),
                           ReadFloat(klic::ZcelaOPlocha), ReadFloat(klic::CastOPlocha), ReadFloat(klic::POPStrPlaste));
    Po = ProcentoOtevrenych02(Spo, Sp);
    Vysledek = zTabulky(Tabulky().TabF->Odstup(H, L, Po, pv), u"d", cTabulkaOdstupu0802);
}

void tOdstup02::Spocti()
{
    // Kinds that do not use some of these values write them back as 0 instead of an earlier kind's
    // numbers.
    Sp = 0;
    Spo = 0;
    Pv = 0;
    Po = 0;
    Vysledek = 0;
    tOdstup::Spocti();
    switch (OdstupPro()) {
    case opStavebniObjekt: StavebniObjekt(); break;
    case opStresniPlast: {
        const double h = VyskaPrStrechy();
        const double l = DelkaPrStrechy();
        const auto& t = Tabulky();
        // Dimensions outside Tab15 fall back to the general table as a fully open area, with 100 %
        // and a load of 30.
        Vysledek = t.Tab15->Vyhovuje(h, l) ? t.Tab15->Odstup(h, l)
                                           : zTabulky(t.TabF->Odstup(h, l, 100, 30), u"d", cTabulkaOdstupu0802);
        // The whole roof area counts as open: 2 by 6 gives 12 for both Sp and Spo.
        Sp = Spo = Checked(h * l);
        break;
    }
    // A Pad of 10 gives a distance of 3.6.
    case opPad: Vysledek = Checked(0.36 * ReadFloat(klic::Pad)); break;
    case opDPlus:
        try {
            Vysledek = Tabulky().TabDplus->Dplus(ReadFloat(klic::VyskaHu), ReadFloat(klic::DelkaHu));
        } catch (const Exception& e) {
            // The table's message is complete as it stands.
            throw ECalcError(e.message());
        }
        break;
    case opHustotaToku: Vysledek = VypocetExtra(Iprum(), Ssum()); break;
    default: Vysledek = 0; break;
    }
    WriteFloat(klic::pv, Pv);
    WriteFloat(klic::spo, Spo);
    WriteFloat(klic::sp, Sp);
    WriteFloat(klic::Vysledek, Vysledek);
    WriteFloat(klic::VysledekDs, VysledekDs);
}

bool tOdstup02::OkVypocet()
{
    if (!tOdstup::OkVypocet())
        return false;
    if (OdstupPro() != opStavebniObjekt)
        return true;
    // Must precede the area test, which the zero areas of a compartment without risk would fail.
    if (Vysledek == -1)
        return true;
    const double po = Uprav(Po);
    return Sp > 0 && po > 0 && po <= 100;
}

QString tOdstup02::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    const int kind = OdstupPro();
    if (kind == opStavebniObjekt && Vysledek == -1)
        return u"Požární úsek bez rizika"_s;
    if (!ZnamyDruh(kind))
        return u"Norma ČSN 73 0802 tento výpočet neobsahuje!"_s;
    QString s = tOdstup::GetResult();
    // The note is added for building objects only; an open share of 35 % gets it, exactly 40 %
    // does not.
    if (kind == opStavebniObjekt && Uprav(Po) < 40)
        s += u" (použito 40%) - použijte výpočet hustotou tep. toku."_s;
    return s;
}

} // namespace kx
