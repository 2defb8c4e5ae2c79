/*
 * Calculates one fire compartment and writes its results. Vypocet chooses between a simplified
 * path, which takes the fire load as entered, and a full one, which derives it as p · a · b from
 * loads that AplusB sums and VypoctiR averages. Both paths start with the base calculation and end
 * with WriteVypocet. In the full path c, a and b must precede pvyp, and pvyp the dimensions, the
 * safety level and the equipment. Helper methods read members such as CelyUsek and c, so they
 * depend on the steps that set these.
 */
#include "model/csn0802/Usek02.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/TableValue.h"
#include "model/base/WindowInterfaces.h"
#include "model/csn0802/Cesta02.h"
#include "model/csn0802/Odstup02.h"
#include "model/csn0804/Cesta04.h"

#include "core/datafile/DataFile.h"
#include "model/base/ResultKeys.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {


using namespace csn0802;

tUsek02::tUsek02(const QString& iName, IVypocet* iEditor, tDataFile* iData) : tUsek(iName, iEditor, iData) {}

void tUsek02::SetNutnoSOZ(bool on)
{
    FNutnoSOZ = on;
    WriteResult(u"NutnoSOZ"_s, on);
    WriteResult(u"NutnoSOZstr"_s, on ? u"vyžadováno"_s : u"nevyžadováno"_s);
}

void tUsek02::SetNutnoSHZ(bool on)
{
    FNutnoSHZ = on;
    WriteResult(u"NutnoSHZ"_s, on);
    WriteResult(u"NutnoSHZstr"_s, on ? u"vyžadováno"_s : u"nevyžadováno"_s);
}

// --- Variant factories of the family: the family's own variant classes are made here. ---
std::unique_ptr<tPol> tUsek02::CreateVarOdstupu(const QString& name)
{
    return tPol::Make<tVarOdstupu02>(name, this, Editor().PrintList(u"PrintVarOdstupu"_s), Data,
                                     std::initializer_list<IEditorPanel*>{Editor().Panel(u"pnVarOdstupu"_s)});
}

std::unique_ptr<tPol> tUsek02::CreateVarCesty(const QString& name)
{
    const std::initializer_list<IEditorPanel*> panely{Editor().Panel(u"pnVarCesty"_s),
                                                      Editor().Panel(u"pnVarCesty2"_s)};
    // Partly protected routes of a ČSN 73 0834 change are assessed by ČSN 73 0804 and printed
    // with that family's columns.
    if (Norma == nCSN730834_02 && TypCestyVarianty(name) == 2) {
        IVypocet* soused = Editor().Soused();
        return tPol::Make<tVarCesty04>(name, this, soused ? soused->PrintList(u"PrintVarCesty"_s) : nullptr, Data,
                                       panely);
    }
    return tPol::Make<tVarCesty02>(name, this, Editor().PrintList(u"PrintVarCesty"_s), Data, panely);
}
// --- End of the variant factories. ---

int tUsek02::TypCestyVarianty(const QString& name)
{
    // The section the variant has: the compartment's GUID from document version 2 on.
    const QString own =
        QString::fromUtf16(idVarCesty) + u'\\' + (GetVerze() >= 2 ? GUID() : Name) + u'\\' + name + u'\\';
    // Read straight from the document, because the variant is still to be created. The default -1
    // marks a missing entry and leads to the object's section; if that has none either, -1 differs
    // from 2 and CreateVarCesty makes a tVarCesty02.
    const int typ = Doc().ReadInteger(own, klic::TypCesty.Name(), -1);
    return typ != -1 ? typ : Doc().ReadInteger(QString::fromUtf16(cObjektSection), klic::TypCesty.Name(), -1);
}

bool tUsek02::ZjednodusenyVypocet()
{
    return ReadBool(klic02::ZjednodusenyVypocet);
}

bool tUsek02::JeEPS()
{
    return ReadBool(klic::CzTab) && (ReadBool(klic02::cEps) || ReadInteger(klic::Cx) == 0);
}

bool tUsek02::JeSHZ()
{
    const int Cx = ReadInteger(klic::Cx);
    // Row 7 counts only with CSHZ set. JeSOZ accepts row 7 as well, so one setting can satisfy
    // both tests.
    return (Cx >= 2 && Cx <= 6) || (Cx == 7 && ReadInteger(klic02::CSHZ) > 0);
}

bool tUsek02::JeSOZ()
{
    return ReadInteger(klic::Cx) == 7;
}

bool tUsek02::JeOmezeni_34_5_4()
{
    return Norma == nCSN730834_02 && getMaterial() == 1 && ReadInteger(klic::Podzemi) > 0;
}

int tUsek02::getMaterial()
{
    return ReadInteger(klic::MaterialU);
}

int tUsek02::AktNorma()
{
    return ReadInteger(klic::Norma);
}

double tUsek02::Zatizeni34()
{
    // Uses the member c, so the result has meaning only after VypocetPlny has set it.
    return CelyUsek.pn * CelyUsek.an * static_cast<double>(c);
}

bool tUsek02::JeBezRizika(double Zatizeni)
{
    return BezRizika(Zatizeni, static_cast<double>(CelyUsek.n02.a));
}

bool tUsek02::OkVypocet()
{
    // The simplified path determines no dimensions, hence the exception. Unlimited dimensions pass
    // too, because only MaxDelka is negated for them.
    return tUsek::OkVypocet() && iSPB >= 0 && (ZjednodusenyVypocet() || MaxSirka != 0);
}

void tUsek02::AplusB(rRiziko& A, const rRiziko& B)
{
    tUsek::AplusB(A, B);
    A.n02.SumaPnAn_PsAs_S += (B.pn * B.an + B.ps * B.n02.a_s) * B.S;
    A.n02.SumaPnS_PsS += B.pn * B.S + B.ps * B.S;
    A.n02.SumaPn_Ps_S += (B.pn + B.ps) * B.S;
    A.JeSchodiste = A.JeSchodiste || B.JeSchodiste;
}

void tUsek02::VypoctiR(rRiziko& R)
{
    tUsek::VypoctiR(R);
    // p comes first because a tests it. Rooms of 20 m² with pn 40, an 1 and of 30 m² with pn 10,
    // an 0.8, both without ps, give p = 1100 / 50 = 22 and a = 1040 / 1100 = 0.945.
    R.p = R.S != 0 ? static_cast<double>(R.n02.SumaPn_Ps_S / R.S) : 0;
    R.pn = R.S != 0 ? R.SumaPnS / R.S : 0;
    R.n02.a = R.p != 0 && R.n02.SumaPnS_PsS != 0 ? R.n02.SumaPnAn_PsAs_S / R.n02.SumaPnS_PsS : 0;
    R.n02.pa = R.p * R.n02.a;
}

double tUsek02::VypocetC(bool jeVypocetPHP)
{
    double value = 0;
    if (!ReadBool(klic::CzTab)) {
        value = ReadFloat(klic::Cu);
    } else {
        const int Cx = ReadInteger(klic::Cx);
        const int CSHZ = ReadInteger(klic02::CSHZ);
        const int c2t = ReadInteger(klic::c2t);
        const double hp = HpProC(ReadFloat(klic::Hpu), ReadInteger(klic::Podzemi));
        const int blok = BlokTabulkyC(Cx, CSHZ, jeVypocetPHP);
        const double B = blok < 0 ? 1
                                  : StandardsTables::instance().TabC->Cx(blok, CelyUsek.S, hp,
                                                                         ReadFloat(klic::PocPodl));
        if (!UpravC(Cx, B, ReadBool(klic02::cEps), c2t, CSHZ, jeVypocetPHP, value))
            Error(u"Dle článku ČSN 730802 6.6.7 tab 7 nelze použít zásah nad 15 minut!"_s);
    }
    // The extinguisher count asks for a c of its own, which must not replace the compartment's c
    // in the editor.
    if (!jeVypocetPHP)
        Editor().SetC(value, ReadGUID());
    return value;
}

void tUsek02::Vypocet()
{
    // An exception ends the chosen path before its WriteVypocet and becomes the object's error
    // text.
    try {
        if (ZjednodusenyVypocet())
            VypocetZjednodusene();
        else
            VypocetPlny();
    } catch (const ECalcError& e) {
        SetErrorStr(e.message());
    } catch (const Exception& e) {
        SetErrorStr(e.message());
    }
}

void tUsek02::VypocetZjednodusene()
{
    KontrolaMistnosti = false;
    tUsek::Vypocet();
    // The base start clears every result, so the family's marks are written after it.
    WriteResult(u"Norma02"_s, true);
    WriteResult(u"Norma04"_s, false);
    WriteResult(u"Norma45"_s, false);
    WriteResult(u"ZjednodusenyVypocet"_s, true);

    const int nadPodl = ReadInteger(klic::NadPodlU);
    if (nadPodl > 3)
        Error(u"Zjednodušený výpočet lze použít pouze do 3 podlaží!"_s);
    const double Srd = ReadFloat(klic02::Srd);
    if (Srd > 600)
        Error(u"Zjednodušený výpočet lze použít pouze do 600 m2 zastavěné plochy!"_s);
    pvyp = ReadFloat(klic02::Prd);
    CelyUsek.S = Srd;
    CelyUsek.p = static_cast<double>(pvyp);
    iSPB = SPBZjednodusene(nadPodl, getMaterial());
    SPB = Rimske[static_cast<size_t>(iSPB + 1)];
    // The flags stand in the same order as in VypocetPlny: Nevyrobni and RodDum are on here, the
    // other three off.
    VnejsiVoda = GetVV(true, false, false, true, false, CelyUsek.S, CelyUsek.p);

    WriteResult(u"S"_s, CelyUsek.S);
    WriteResult(u"SPB"_s, SPB);
    WriteFloat(klic02::PVyp, static_cast<double>(pvyp));
    WriteFloat(klic::a, NoneDouble);
    WriteFloat(klic02::b, NoneDouble);
    WriteFloat(klic::c, NoneDouble);
    WriteFloat(u"*TeUsek*"_s, Te);
    WriteFloat(u"*Tn*"_s, Tn);
    WriteResult(u"RodDumVoda"_s, CelyUsek.S > 200);
    StupenPozBezpecnosti = iSPB + 1;
    WriteResult(u"OMEZENI"_s, QString());
    WriteVypocet();
}

void tUsek02::VypocetPlny()
{
    // Turned off only when all four switches are on; a single value left to the calculation keeps
    // it on.
    KontrolaMistnosti = !(ReadBool(klic02::zPu) && ReadBool(klic02::zAu) && ReadBool(klic02::zBu) && ReadBool(klic::zHsu));
    tUsek::Vypocet();
    WriteResult(u"Norma02"_s, true);
    WriteResult(u"Norma04"_s, false);
    WriteResult(u"Norma45"_s, false);
    WriteResult(u"ZjednodusenyVypocet"_s, false);

    const StandardsTables& tab = StandardsTables::instance();
    const int Cx = ReadInteger(klic::Cx);
    const int Podzemi = ReadInteger(klic::Podzemi);
    const double Hpu = ReadFloat(klic::Hpu);

    NajdiKandidaty();
    c = Limita(1, 0, VypocetC(false));
    VypoctiPlochuUseku(50);
    VypoctiKandidaty();

    // A single representative supplies p, a and pa for the whole compartment. This precedes the
    // manual entries below, which therefore win for p and a.
    if (PocetZastupcu == 1) {
        if (const tMistnost* zastupce = MistnostI(ZaCelyUsek)) {
            CelyUsek.p = zastupce->Riziko.p;
            CelyUsek.n02.a = zastupce->Riziko.n02.a;
            CelyUsek.n02.pa = zastupce->Riziko.n02.pa;
        }
    }
    if (ReadBool(klic02::zPu))
        CelyUsek.p = ReadFloat(klic02::Pu);
    if (ReadBool(klic02::zAu))
        CelyUsek.n02.a = ReadFloat(klic02::Au);
    // Limits an entered value as well, and stores it back because JeBezRizika reads a from
    // CelyUsek.
    CelyUsek.n02.a = Limita(1.5, 0.2, static_cast<double>(CelyUsek.n02.a));
    const double a = static_cast<double>(CelyUsek.n02.a);

    Sm = 0;
    if (ReadBool(klic02::zSMu)) {
        for (const tPolItem& item : MojeMistnosti())
            if (const auto* room = qobject_cast<const tMistnost*>(item.object))
                Sm = std::max(Sm, room->Riziko.S);
    } else {
        Sm = ReadFloat(klic02::SMu);
    }

    if (Norma34())
        UrciSkupinu34();

    Sk = VypoctiSk(*tab.TabK3, static_cast<float>(CelyUsek.S), static_cast<float>(CelyUsek.Hs));
    // Without a tabulated k3 the opening factor is not determined; only the equipment tests that
    // need it stop (VyhodnotVybaveni), the other results do not rest on it.
    F0 = cNeniHodnota;
    if (JeHodnota(Sk)) {
        OverRozsah(Sk, 0, 0, u"Sk - plocha konstrukcí"_s);
        F0 = Div(CelyUsek.sumaSoHo2, Sk);
    }

    // Reset because an entered b skips KoeficientB, and N and k of an earlier run would otherwise
    // remain.
    N = 0;
    k = 0;
    if (ReadBool(klic02::zBu)) {
        b = Limita(1.7, 0.5, ReadFloat(klic02::Bu));
    } else {
        const tKoeficientB kb = KoeficientB(*tab.TabE, CelyUsek.So, CelyUsek.Ho, CelyUsek.Hs, CelyUsek.S, Sm, Cx);
        N = kb.n;
        k = kb.k;
        b = kb.b;
    }
    n = N;

    const double p = CelyUsek.p;
    // For example, p 40, a 1 and b 0.9 give 36; with CRiziko and c 0.7 this falls to 25.2.
    pvyp = p * a * b;
    if (ReadBool(klic02::CRiziko))
        pvyp *= c;
    const double pv = static_cast<double>(pvyp);

    const int Typ = std::min(getMaterial(), 2);
    Z = PocetPodlaziZ(Typ, pv);
    // Z limits the floors that the compartment itself spans, not the floors of the building.
    const int pocPodl = ReadInteger(klic::PocPodl);
    const bool historicky = [this] {
        tPol* budova = Budova();
        return budova && budova->ReadBool(klic02::Historicky);
    }();
    // A Z of 0 means no limit. In the default rounding mode nearbyint sends halves to the even
    // number, so Z 2.5 allows two floors and 3.5 allows four. A historic building under
    // nCSN730834_02 is exempt.
    if (Z != 0 && pocPodl > 1 && std::nearbyint(Z) < pocPodl && !(Norma == nCSN730834_02 && historicky))
        ErrorEx(u"Není možné použít vícepodlažní požární úsek!"_s);

    const rMaxRozm rozm = tab.TabMaxRozm->MaxRozmer(a, Hpu, NadPodl(), Typ, JeOmezeni_34_5_4());
    const tRozmery upr = UpravRozmery(rozm.Sirka, rozm.Vyska, pv, a, static_cast<double>(c),
                                      ReadBool(klic02::CZmensit), ReadBool(klic::CRozmery), pocPodl);
    MaxDelka = upr.MaxDelka;
    MaxSirka = upr.MaxSirka;

    Te = CasZakoureni(CelyUsek.Hs, a, Cx, ReadBool(klic::SnizitTeO40));

    // A negative MaxDelka marks unlimited dimensions; without that test the negative product would
    // be below the area and raise the error.
    if (MaxDelka >= 0 && MyRound(MaxSirka * MaxDelka) < MyRound(CelyUsek.S))
        ErrorEx(Format(u"Plocha úseku je větší než vypočtená maximální plocha úseku %n>%n!",
                       {CelyUsek.S, MaxSirka * MaxDelka}));

    const double hSPB = VyskaProSPB(GetHu(), Podzemi, Norma34() && Skupina34() == 2 && Typ == 1);
    if (getMaterial() == 0 && pv > 120 && hSPB > 30)
        ErrorEx(u"Nelze stanovit SPB! Viz.tabulka 8."_s);
    const rSPB spb = tab.TabSPB->SPB(Typ, pv, a, hSPB);
    SPB = spb.Stupen;
    iSPB = std::abs(spb.index);

    if (Norma34() && Skupina34() == 2) {
        // Keeps the level from the table before the reduction replaces it: index 4 with an 1
        // becomes 2, that is level III.
        iSPBold = iSPB;
        SPBold = SPB;
        iSPB = SnizenySPB34(iSPB, CelyUsek.an);
        SPB = Rimske[static_cast<size_t>(std::clamp(iSPB + 1, 0, 10))];
    }
    StupenPozBezpecnosti = iSPB + 1;
    if (JeBezRizika(pv)) {
        iSPB = 0;
        StupenPozBezpecnosti = 1;
        SPB = u"I"_s;
    }

    // Extinguishers are counted with the sprinkler's own c.
    const int CSHZ = ReadInteger(klic02::CSHZ);
    const double c3 = Cx == 2 || Cx == 3 || (Cx == 7 && (CSHZ == 1 || CSHZ == 2)) ? VypocetC(true) : 1;
    // S 500, a 1 and c3 1 give 0.15 · 22.4 = 3.35, rounded up to 4 and so 24 units. A family house
    // replaces this by a fixed number: 250 m² with a garage gives 18 + 9 = 27.
    PocetHP = 0.15 * Sqrt(c3 * CelyUsek.S * a);
    PocetHJx = 6 * Nahoru(PocetHP);
    if (ReadBool(klic::RodDum))
        PocetHJx = (CelyUsek.S > 200 ? 18 : 9) + (ReadBool(klic::GarazRD) ? 9 : 0);
    WriteResult(u"PocetHJx"_s, PocetHJx);
    PocetHJ = Nahoru(PocetHJx);

    // The load counts only up to 150 here: p 200 on 70 m² gives 10500, above the 9000 for
    // VnitrniVoda. The VnitrniVodaKov test uses the full p.
    const double Px = std::min(p, 150.0);
    PxS = Px * CelyUsek.S;
    VnitrniVoda = PxS > 9000;
    VnitrniVodaKov = (ReadBool(klic::CzTab) && ReadInteger(klic::c2t) == 3) || GetHu() > 45 || Sqrt(p) * a > 7.5;
    VnejsiVoda = GetVV(ReadBool(klic::Nevyrobni), ReadBool(klic::Vyrobni), ReadBool(klic::Technologie),
                       ReadBool(klic::RodDum), ReadBool(klic::CerpStanice), CelyUsek.S, Px);

    if (ReadBool(klic::CzTab)) {
        const bool eps = ReadBool(klic02::cEps);
        const int c2t = ReadInteger(klic::c2t);
        if (Cx == 4) {
            const int maxStupen = getMaterial() == 0 ? 4 : 3;
            // Without cEps no combination passes. With it, c2t 1 reaches up to Hpu 45, and c2t 2
            // up to 22.5, where depth and safety level bound it as well.
            const bool lze = eps && (c2t == 0 || c2t == 3 || (c2t == 1 && Hpu <= 45)
                                     || (c2t == 2 && Hpu <= 22.5 && Podzemi <= 2
                                         && StupenPozBezpecnosti <= maxStupen));
            if (!lze)
                Error(u"Zadané hodnoty pro PHZ nelze použít! (viz. bod 11.6 b)"_s);
        } else if (Cx == 5 && (!eps || Hpu > 45)) {
            Error(u"Zadané hodnoty pro DHZ nelze použít! (viz. ČSN 730810 čl. 11.6 a)"_s);
        }
    }

    VypocetVybaveni();

    Tn = NormovaTeplota(pv);
    WriteFloat(klic02::PVyp, pv);
    WriteFloat(klic::a, a);
    WriteFloat(klic02::b, static_cast<double>(b));
    WriteFloat(klic::c, static_cast<double>(c));
    WriteFloat(u"*TeUsek*"_s, Te);
    WriteFloat(u"*Tn*"_s, Tn);

    OverRozsah(PocetPodlazi(), 0, 0, u"Počet užitných podlaží"_s);
    OverRozsah(CelyUsek.Hs, 0, 0, u"hs"_s);
    OverRozsah(p, 0, 0, u"p"_s);
    OverRozsah(a, 0, 0, u"a"_s);
    OverRozsah(static_cast<double>(b), 0, 0, u"b"_s);
    OverRozsah(static_cast<double>(c), 0, 0, u"c"_s);

    VypocetPHP();

    // NutnoSOZb is not computed in this method but read back from the results; choosing row 7 of
    // the c dialog satisfies it.
    if (ReadBool(NameResult(u"NutnoSOZb"_s)) && !JeSOZ())
        Error(u"Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a) a čl. 9.1.2. (Čas te<tu nechráněné UC!)"_s);

    WriteVypocet();
}

} // namespace kx
