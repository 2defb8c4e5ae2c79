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

namespace csn0802 {

double Limita(double max, double min, double v)
{
    return std::clamp(v, min, max);
}

double HpProC(double Hpu, int Podzemi)
{
    switch (Podzemi) {
    case 1: return 22.5;
    case 2: return 45;
    case 3: return 46;
    default: return Hpu;
    }
}

int BlokTabulkyC(int Cx, int CSHZ, bool jeVypocetPHP)
{
    if (Cx == 0)
        return 0;
    if (Cx == 1)
        return 1;
    if (Cx >= 2 && Cx <= 6)
        return 2;
    if (Cx == 7)
        return jeVypocetPHP && (CSHZ == 1 || CSHZ == 2) ? 2 : 3;
    return -1;
}

bool UpravC(int Cx, double B, bool cEps, int c2t, int CSHZ, bool jeVypocetPHP, double& c)
{
    switch (Cx) {
    case 2: c = cEps ? (c2t == 1 ? 0.75 * B : 0.85 * B) : B; return true;
    case 3: c = 0.5 * B; return true;
    case 4:
        if (!cEps || c2t == 0)
            c = 1;
        else if (c2t == 1)
            c = B < 0.5 ? 0.7 : B + 0.2;
        else if (c2t == 2)
            c = B < 0.5 ? 0.75 : B + 0.25;
        else if (c2t == 3)
            return false;
        else
            c = B;
        return true;
    case 5:
        if (!cEps) {
            c = 1;
        } else {
            const double v = c2t == 1 ? 0.75 * B : B;
            c = v < 0.5 ? 0.65 : v > 0.8 ? 0.95 : v + 0.15;
        }
        return true;
    case 7: {
        static constexpr double bezPHP[4][4] = {
            {1, 0.7, 0.8, 1}, {1, 0.5, 0.6, 0.7}, {1, 0.25, 0.3, 0.4}, {1, 0.575, 0.66, 0.745}};
        if (CSHZ == 1 && jeVypocetPHP)
            return UpravC(2, B, cEps, c2t, CSHZ, false, c);
        if (CSHZ == 2 && jeVypocetPHP) {
            c = 0.5 * B;
            return true;
        }
        c = CSHZ >= 0 && CSHZ <= 3 && c2t >= 0 && c2t <= 3 ? bezPHP[CSHZ][c2t] * B : B;
        return true;
    }
    default: c = B; return true;
    }
}

tKoeficientB KoeficientB(const tTabulkaE& TabE, double So, double Ho, double Hs, double S, double Sm, int Cx)
{
    tKoeficientB r;
    if (Hs != 0 && S != 0)
        r.n = static_cast<float>(Sqrt(Div(Ho, Hs)) * So / S);
    if (r.n <= 0.003)
        r.n = 0.003f;
    r.k = zTabulky(TabE.K(Sm, Hs, r.n), u"k", Sm <= 500 ? cTabulkaE1 : cTabulkaE2);
    if (r.n <= 0.005)
        r.b = Hs == 0 ? 0 : r.k / (0.005 * Sqrt(Hs));
    else
        r.b = So == 0 || Ho == 0 ? 0 : S * r.k / (So * Sqrt(Ho));
    r.b = Limita(1.7, 0.5, r.b);
    if (Cx == 7)
        r.b = 0.75 * r.b;
    r.b = Limita(1.7, 0.5, r.b);
    return r;
}

double PocetPodlaziZ(int Typ, double pvyp)
{
    if (pvyp == 0)
        return 0;
    const double limit = Typ <= 0 ? 180 : Typ == 1 ? 140 : 100;
    return Div(limit, pvyp);
}

double VyskaProSPB(double h, int Podzemi, bool omezitNa22_5)
{
    if (omezitNa22_5)
        h = std::min(h, 22.5);
    if (Podzemi <= 0)
        return h;
    if (Podzemi == 1)
        return h <= 6 ? 6 : 22.5;
    return h <= 6 ? 12 : 30;
}

int SnizenySPB34(int iSPB, double an)
{
    if (iSPB == 3)
        return 2;
    if (iSPB > 3)
        return Uprav(an) > 1.1 ? iSPB - 1 : iSPB - 2;
    return iSPB;
}

int SPBZjednodusene(int NadPodlU, int MaterialU)
{
    if (NadPodlU > 3)
        return -1;
    if (NadPodlU <= 1)
        return 0;
    if (NadPodlU == 2)
        return 1;
    return MaterialU >= 2 ? 2 : 1;
}

bool BezRizika(double Zatizeni, double a)
{
    const double z = Uprav(Zatizeni);
    const double ua = Uprav(a);
    return (z <= 7.5 && ua <= 1.1) || (z <= 3.5 && ua > 1.1);
}

tRozmery UpravRozmery(double Sirka, double Vyska, double pvyp, double a, double c, bool Czmensit, bool CRozmery,
                      int PocPodl)
{
    tRozmery r{Sirka, Vyska};
    if (pvyp <= 7.5 && a <= 1.1) {
        r.MaxDelka = -r.MaxDelka;
        return r;
    }
    auto krat = [&r](double f) {
        r.MaxDelka *= f;
        r.MaxSirka *= f;
    };
    if (Czmensit)
        krat(0.85);
    if (CRozmery) {
        if (a <= 1.1 && PocPodl == 1) {
            if (pvyp > 7.5 && pvyp <= 15)
                krat(1.5);
            else if (pvyp > 15 && pvyp <= 30)
                krat(1.25);
        }
        if (c < 1)
            krat(Pow(c, -0.5));
    }
    return r;
}

double CasZakoureni(double Hs, double a, int Cx, bool SnizitTeO40)
{
    double te = Div(1.25 * Sqrt(Hs), a);
    if (Cx == 2 || Cx == 3)
        te += 1;
    if (SnizitTeO40)
        te *= 0.6;
    return te;
}

double NormovaTeplota(double pvyp)
{
    return 345 * Log10(8 * pvyp + 1) + 20;
}

} // namespace csn0802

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
    return CelyUsek.pn * CelyUsek.an * static_cast<double>(c);
}

bool tUsek02::JeBezRizika(double Zatizeni)
{
    return BezRizika(Zatizeni, static_cast<double>(CelyUsek.n02.a));
}

bool tUsek02::OkVypocet()
{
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
    if (!jeVypocetPHP)
        Editor().SetC(value);
    return value;
}

void tUsek02::Vypocet()
{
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
    if (Z != 0 && pocPodl > 1 && std::nearbyint(Z) < pocPodl && !(Norma == nCSN730834_02 && historicky))
        ErrorEx(u"Není možné použít vícepodlažní požární úsek!"_s);

    const rMaxRozm rozm = tab.TabMaxRozm->MaxRozmer(a, Hpu, NadPodl(), Typ, JeOmezeni_34_5_4());
    const tRozmery upr = UpravRozmery(rozm.Sirka, rozm.Vyska, pv, a, static_cast<double>(c),
                                      ReadBool(klic02::CZmensit), ReadBool(klic::CRozmery), pocPodl);
    MaxDelka = upr.MaxDelka;
    MaxSirka = upr.MaxSirka;

    Te = CasZakoureni(CelyUsek.Hs, a, Cx, ReadBool(klic::SnizitTeO40));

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
    PocetHP = 0.15 * Sqrt(c3 * CelyUsek.S * a);
    PocetHJx = 6 * Nahoru(PocetHP);
    if (ReadBool(klic::RodDum))
        PocetHJx = (CelyUsek.S > 200 ? 18 : 9) + (ReadBool(klic::GarazRD) ? 9 : 0);
    WriteResult(u"PocetHJx"_s, PocetHJx);
    PocetHJ = Nahoru(PocetHJx);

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

    if (ReadBool(NameResult(u"NutnoSOZb"_s)) && !JeSOZ())
        Error(u"Nutno vyhodnotit samočinné odvětrávací zařízeni! Viz. článek 6.6.11 bod a) a čl. 9.1.2. (Čas te<tu nechráněné UC!)"_s);

    WriteVypocet();
}

} // namespace kx
