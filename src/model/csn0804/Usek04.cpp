/*
 * Calculates the fire risk of a compartment and what follows from it: equivalent duration, safety
 * degree, largest area, water supply and required equipment. Vypocet is the entry: it resets
 * flags, reads the inputs, runs either the main calculation or the branch with a given duration,
 * and finishes in KonecVypoctu, which writes the results. The formulas are separate functions on
 * plain values, while the member functions copy object state into them and back. The steps share
 * that state through members, so their order matters: c precedes Tau, Tau precedes Taue, and Taue
 * precedes the safety degree.
 */
#include "model/csn0804/Usek04.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/TableValue.h"
#include "model/base/WindowInterfaces.h"
#include "model/csn0804/Cesta04.h"
#include "model/csn0804/Odstup04.h"

#include "core/text/TextFunctions.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const StandardsTables& Tabulky() { return StandardsTables::instance(); }

bool mezi(int v, int od, int po) { return v >= od && v <= po; }

// γ with the limits applied inclusive (the compartment) or exclusive (a concentrated load).
double gamaZ(double F0, bool vcetneMezi)
{
    // The two modes differ just at the limits: F0 = 0.005 gives 8.47 when inclusive, while the
    // exclusive mode goes on to the formula and gets about 8.48.
    if (vcetneMezi ? F0 <= 0.005 : F0 < 0.005)
        return 8.47;
    if (vcetneMezi ? F0 >= 0.14 : F0 > 0.14)
        return 4.25;
    // For F0 = 0.04 the quotient is 100, its logarithm 2 and γ is 5.84.
    return 2.92 * Log10(Div(4, F0));
}

} // namespace

tUsek04::tUsek04(const QString& iName, IVypocet* iEditor, tDataFile* iData) : tUsek(iName, iEditor, iData) {}

bool tUsek04::Podle41(int i)
{
    // Under another standard the answer is false whatever the key holds.
    return Norma == nCSN730845 && ReadInteger(klic04::Skupina45) == i;
}

// --- Pure steps ---

rKoefC tUsek04::VypoctiC(const rVstupC& in)
{
    // First the conditions of the chosen extinguishing equipment are tested, then the reductions
    // are collected, and c is what remains of 1. A refusal affects only kinds 1 and 2 of DC2xx;
    // the other kinds ignore it.
    rKoefC r;
    bool povoleno = true;
    const QString textA = u"Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 a)"_s;
    const QString textB = u"Snížení nelze použít! Viz. ČSN 730810 čl. 11.6 b)"_s;
    auto zakaz = [&](const QString& text) {
        r.ErrorC = r.ErrorC.isEmpty() ? text : r.ErrorC + u' ' + text;
        povoleno = false;
    };
    if (in.dC2x) {
        const bool DHZ = in.DC2xx == 1;
        const bool PHZ = in.DC2xx == 2;
        if (in.Sklad45) {
            if (DHZ && (in.iSPS > 4 || in.c2t > 0))
                zakaz(textA);
            else if (PHZ && in.c2t == 0 && in.iSPS > 4)
                zakaz(textA);
            else if (PHZ && in.c2t == 1) {
                // In warehouses the storage height limits this reduction: 6 for storage types 2
                // and above, 3 for the lower ones.
                const double mezHsc = in.Skupina45 >= 2 ? 6 : 3;
                if (in.iSPS >= 4 || in.Hsc > mezHsc)
                    zakaz(textB);
            }
        } else {
            if (DHZ && in.SkupinaPV > 4)
                zakaz(textA);
            else if (PHZ && in.c2t == 0 && in.SkupinaPV > 4)
                zakaz(textA);
            else if (PHZ && in.c2t == 1 && (in.SkupinaPV > 2 || in.NadPodlU > 1))
                zakaz(textB);
        }
    }
    // With c2t = 1 detection earns no reduction of its own but adds 0.05 to dC2, or to dC3 when
    // dC2 is not chosen. With all three chosen and DC2xx = 0 the parts are 0, 0.35 and 0.15, so c
    // = 0.5.
    r.dC1 = in.dC1x && in.c2t == 0 ? 0.2 : 0;
    if (in.dC2x) {
        switch (in.DC2xx) {
        case 0: r.dC2 = 0.3; break;
        case 1: r.dC2 = povoleno ? 0.2 : 0; break;
        case 2: r.dC2 = !povoleno ? 0 : in.c2t == 0 ? 0.18 : in.c2t == 1 ? 0.15 : 0; break;
        case 3: r.dC2 = 0.45; break;
        case 4: r.dC2 = mezi(in.SkupinaPV, 4, 6) ? 0.2 : 0.3; break;
        default: break;
        }
        if (in.dC1x && in.c2t == 1)
            r.dC2 += 0.05;
    }
    if (in.dC3x) {
        r.dC3 = 0.15;
        if (in.dC1x && !in.dC2x && in.c2t == 1)
            r.dC3 += 0.05;
    }
    r.c = 1 - (r.dC1 + r.dC2 + r.dC3);
    return r;
}

int tUsek04::VypoctiSPB(int Podlazi, double Hodnota)
{
    static const double do2[] = {25, 50, 80, 120, 1e50};
    static const double vic[] = {15, 30, 45, 60, 90, 120, 1e50};
    // The bounds depend on the number of storeys, and the huge last one closes the list.
    const std::span<const double> meze = Podlazi <= 2 ? std::span<const double>(do2) : std::span<const double>(vic);
    int i = 0;
    // A value equal to a bound belongs to the next degree: with two storeys 50 passes both 25 and
    // 50 and gives index 2. The size test keeps the index inside the table for still larger
    // values.
    while (i < static_cast<int>(meze.size()) - 1 && meze[i] <= Hodnota)
        ++i;
    return i;
}

double tUsek04::OmezF0(double F0, bool Odvetrani)
{
    // The lower limit also keeps a room without openings away from division by zero in γ. With
    // venting 0.01 becomes 0.02, without it 0.01 stays.
    F0 = std::clamp(F0, 0.005, 0.14);
    if (Odvetrani && F0 < 0.02)
        F0 = 0.02;
    return F0;
}

// The inclusive form suits a value already clamped by OmezF0, which often lies exactly on a limit.
double tUsek04::VypoctiGama(double F0) { return gamaZ(F0, true); }

double tUsek04::KoefK6(int MaterialU)
{
    switch (MaterialU) {
    case 1: return 1.4;
    case 2: return 1.7;
    case 3: return 2.0;
    default: return 1;
    }
}

double tUsek04::KoefK8(double K5, double K6)
{
    const double k = K5 * K6;
    // Two factors of 2 and 1.4 give 2.8 / 2.4, about 1.17. A product of exactly 1, as for one
    // storey and the default material, takes the fixed value instead.
    return k != 1 ? k / 2.4 : 0.416;
}

double tUsek04::MezK8(int MaterialU)
{
    switch (MaterialU) {
    case 1: return 1.65;
    case 2: return 1.584;
    case 3: return 1.667;
    // Zero means that there is no limit, and KontrolaK8 then skips its test.
    default: return 0;
    }
}

bool tUsek04::NemusiSmaxPodle(const rVstupSmax& in)
{
    const int T = in.SkupinaPV;
    const double c = in.c;
    // Both the total and the above-ground count must be 1, so a single storey below ground does
    // not qualify.
    const bool jednoPodlazi = in.Podlazi == 1 && in.NadPodlazi == 1;
    const bool zaklad = in.K7 <= 3 && !in.Garaze;
    switch (in.MaterialU) {
    case 0: {
        const bool A = in.Taue < 7.5 || (T >= 2 && in.EPSneboOdvetrani);
        const bool B = (T == 4 && c <= 0.55) || (mezi(T, 2, 3) && c <= 0.7) || (mezi(T, 0, 1) && c <= 1);
        const bool C = (mezi(T, 1, 2) && c <= 0.7) || (T == 0 && c <= 1);
        // Single-storey compartments need A and B, those with more storeys above ground need A and
        // the stricter C. Group 3 with c = 0.7 and detection or venting is exempt in one storey,
        // but not in several.
        return (jednoPodlazi && zaklad && A && B) || (in.NadPodlazi > 1 && zaklad && A && C);
    }
    case 1:
        // This construction system can be exempt in a single storey only.
        return zaklad && (in.Taue < 7.5 || (mezi(T, 2, 3) && in.EPSneboOdvetrani)) && jednoPodlazi &&
               ((T == 1 && c <= 0.85) || (T == 2 && c <= 0.7) || (T == 3 && c <= 0.55) || (T == 0 && c <= 1));
    default: return false;
    }
}

rPravdepodobnost tUsek04::VypoctiP(double P1v, double P2v, double c, double S, double K5, double K6, double K7)
{
    rPravdepodobnost r;
    // The floor of 0.11 keeps P1 - 0.1 positive, so the quotient and the power for P2x below stay
    // defined.
    r.P1 = std::max(P1v * c, 0.11);
    r.P2 = P2v * S * K5 * K6 * K7;
    // P1x and P2x come from one limit curve solved for either variable. P2 = 100 gives 50000 /
    // 1000 + 0.1 = 50.1 as the largest P1.
    r.P1x = Div(50000, Pow(r.P2, 1.5)) + 0.1;
    r.P1prekroceno = r.P1 > r.P1x;
    r.P2x = Pow(Div(50000, r.P1 - 0.1), 2.0 / 3.0);
    r.P2prekroceno = r.P2 > r.P2x;
    // The area at which P2 would just reach its limit, which is why S is missing from the divisor.
    r.Smax = Div(r.P2x, P2v * K5 * K6 * K7);
    return r;
}

double tUsek04::TeplotaProstoru(double F0, double t)
{
    // Splitting at 0.04 keeps n non-negative, as the fractional powers need. The branches meet
    // there: both reduce to 345 * log10(8t + 1) + 20, and time 0 gives 20 degrees.
    if (F0 <= 0.04) {
        const double n = 0.04 - F0;
        const double a = 345 - 7070 * std::pow(n, 1.34) - 1.705e10 * std::pow(n, 5.68) + 2.333e12 * std::pow(n, 7.76);
        return Checked(a * Log10((150 * F0 + 2) * t + 1) + 20);
    }
    const double n = F0 - 0.04;
    const double b =
        8 + 1950 * std::pow(n, 1.25) + 6.43e6 * std::pow(n, 4.05) + 2.124e14 * std::pow(n, 11.659);
    return Checked((387 - 1050 * F0) * Log10(b * t + 1) + 20);
}

// --- Compartment operations ---

void tUsek04::VymazVysledky()
{
    tUsek::VymazVysledky();
    P1 = 0;
    P2 = 0;
}

bool tUsek04::JeEPS()
{
    // Detection counts here when c comes from the table and dC1x or dC3x is chosen.
    return ReadBool(klic::CzTab) && (ReadBool(klic04::dC1x) || ReadBool(klic04::dC3x));
}

std::unique_ptr<tPol> tUsek04::CreateVarOdstupu(const QString& name)
{
    return tPol::Make<tVarOdstupu04>(name, this, Editor().PrintList(u"PrintVarOdstupu"_s), Data,
                                     std::initializer_list<IEditorPanel*>{Editor().Panel(u"pnVarOdstupu"_s)});
}

std::unique_ptr<tPol> tUsek04::CreateVarCesty(const QString& name)
{
    return tPol::Make<tVarCesty04>(
        name, this, Editor().PrintList(u"PrintVarCesty"_s), Data,
        std::initializer_list<IEditorPanel*>{Editor().Panel(u"pnVarCesty"_s), Editor().Panel(u"pnVarCesty2"_s)});
}

void tUsek04::AplusB(rRiziko& A, const rRiziko& B)
{
    tUsek::AplusB(A, B);
    // Products with the area are summed rather than averages, so rooms can be added in any order
    // and divided once at the end.
    A.n04.Sk += B.n04.Sk;
    A.n04.sumaPnSk1 += B.pn * B.S * B.n04.K1N;
    A.n04.sumaPsSk1 += B.ps * B.S * B.n04.K1S;
    A.SumaPsS += B.ps * B.S;
    A.n04.sumaK_S += B.n04.sumaK_S;
    A.n04.sumaP1S += B.n04.sumaP1S;
    A.n04.sumaP2S += B.n04.sumaP2S;
}

void tUsek04::VypoctiR(rRiziko& R)
{
    tUsek::VypoctiR(R);
    // Without an area both loads are set to 0 instead of being divided. p contains the K1
    // coefficients, whereas pvoda for the water supply uses the plain loads.
    if (R.S != 0) {
        R.p = (R.n04.sumaPsSk1 + R.n04.sumaPnSk1) / R.S;
        R.pvoda = (R.SumaPsS + R.SumaPnS) / R.S;
    } else {
        R.p = 0;
        R.pvoda = 0;
    }
}

bool tUsek04::OkVypocet()
{
    // Zero is no height limit and a negative one means storage not allowed, so zero must be
    // excluded before the comparison.
    if (Norma45 && FHscMax != 0 && (FHscMax < 0 || FHscMax < Hsc))
        return false;
    if (Garaze && PocetStani > MaxPocetStani)
        return false;
    return tUsek::OkVypocet();
}

bool tUsek04::Printed(int I)
{
    // With this key set, a request with either of the two lowest bits is refused before the base
    // class can accept it.
    if ((I & 3) != 0 && ReadBool(klic04::VolnySklad))
        return false;
    return tUsek::Printed(I);
}

QString tUsek04::SPBExt()
{
    if (Norma45 && !SPBold.isEmpty())
        return Format(u" (%s)", {SPBold});
    return tUsek::SPBExt();
}

void tUsek04::VypoctiC()
{
    rVstupC in;
    in.dC1x = dC1x;
    in.dC2x = dC2x;
    in.DC2xx = DC2xx;
    in.dC3x = dC3x;
    in.c2t = c2t;
    in.SkupinaPV = SkupinaPV;
    in.NadPodlU = NadPodlU;
    in.Sklad45 = Norma == nCSN730845;
    in.iSPS = iSPS;
    in.Skupina45 = Skupina45;
    in.Hsc = Hsc;
    const rKoefC r = VypoctiC(in);
    c = r.c;
    dC1 = r.dC1;
    dC2 = r.dC2;
    dC3 = r.dC3;
    ErrorC = r.ErrorC;
}

void tUsek04::KontrolaK8()
{
    const double mez = MezK8(MaterialU);
    if (mez > 0 && K8 > mez)
        Error(Format(u"Koeficient k8 přesahuje dovolenou mez (%n>%n). Viz. čl. 8.4.3", {K8, mez}));
}

void tUsek04::CtiVstupy()
{
    CzTab = ReadBool(klic::CzTab);
    dC1x = ReadBool(klic04::dC1x);
    dC2x = ReadBool(klic04::dC2x);
    dC3x = ReadBool(klic04::dC3x);
    DC2xx = ReadInteger(klic04::DC2xx);
    c2t = ReadInteger(klic::c2t);
    SkupinaPV = ReadInteger(klic04::SkupinaPV);
    MaterialU = ReadInteger(klic::MaterialU);
    PolohaUseku = ReadInteger(klic04::PolohaUseku);
    NadPodlU = ReadInteger(klic::NadPodlU);
    UzPodlU = ReadInteger(klic::UzPodlU);
}

void tUsek04::Vypocet()
{
    try {
        // Only the basic object step runs here; the compartment's base calculation is called
        // later, inside HlavniVypocet.
        tPol::Vypocet();
        // Later steps may set these without clearing them, so a previous run's local load would
        // otherwise survive.
        MistniZatizeni = false;
        NemusiSmax = false;
        NutnoSHZ2 = false;
        NutnoODV = false;
        SPBm.clear();
        SetTiskPnAn(Editor().TiskPnAn());
        // The flags for the chosen equipment below are derived from the members filled here.
        CtiVstupy();
        Garaze = ReadBool(klic04::Garaze) && Norma == nCSN730804;
        Norma45 = Norma == nCSN730845;
        TauE45 = ReadBool(klic04::TauE45) && Norma45;
        Skupina45 = ReadInteger(klic04::Skupina45);
        Hsc = ReadFloat(klic04::Hsc);
        ZvolenoPHZ = dC2x && DC2xx == 2;
        ZvolenoSHZ = dC2x && (DC2xx == 0 || DC2xx == 1);
        ZvolenoEPS = dC1x || dC3x;
        if (TauE45)
            KontrolaMistnosti = false;
        Pm = Taum = Tauem = 0;
        // A value this large never wins the later minimum with P1 unless a representative room
        // replaces it.
        P1z = 1000000;
        if (TauE45)
            VypocetTauE45();
        else
            HlavniVypocet();
        // Reached only when no step threw; after an error the text is stored and the closing
        // results are not written.
        KonecVypoctu();
    } catch (const ECalcError& e) {
        SetErrorStr(e.message());
    } catch (const Exception& e) {
        SetErrorStr(e.message());
    }
}

void tUsek04::KontrolaObvodu()
{
    QStringList bez;
    // A perimeter of 0 counts as not entered. The rooms are gathered first so that one message can
    // name them all.
    for (const tPolItem& item : MojeMistnosti())
        if (auto* room = dynamic_cast<tMistnost*>(item.object); room && room->ReadFloat(klic04::Obvod) == 0)
            bez.append(room->Name);
    if (bez.size() == 1)
        Error(Format(u"Chybí zadání obvodu v místnosti %s!", {u'"' + bez.front() + u'"'}));
    if (bez.size() > 1)
        Error(Format(u"Chybí zadání obvodu v místnostech %s!", {ToLineEx(bez, u"\""_s, true)}));
}

void tUsek04::HlavniVypocet()
{
    OverRozsah(UzPodlU, 0, 0, u"Počet podlaží"_s);
    tUsek::Vypocet();
    NajdiKandidaty();
    Vp = 0;
    for (const tPolItem& item : MojeMistnosti()) {
        if (!item.object)
            continue;
        const double vp = item.object->ReadFloat(klic04::Vp);
        // Takes the lowest positive burning rate and skips rooms without one: 0, 1.2 and 0.8 give
        // 0.8. If no room has a rate, Vp stays 0.
        if (vp > 0 && (Vp == 0 || vp < Vp))
            Vp = vp;
    }
    VypoctiPlochuUseku(20);
    VypoctiKandidaty();

    const double S = CelyUsek.S;
    // The area of the structures is either estimated from the floor area and height or is the sum
    // over the rooms, and the sum requires every perimeter to be entered.
    if (ReadBool(klic04::AproxSk))
        CelyUsek.n04.Sk = zTabulky(VypoctiSk(*Tabulky().TabK3, static_cast<float>(S), static_cast<float>(CelyUsek.Hs)),
                                   u"k3", cTabulky0804);
    else
        KontrolaObvodu();
    Sk = CelyUsek.n04.Sk;
    OverRozsah(Sk, 0, 0, u"Sk - plocha konstrukcí"_s);

    // Without SHZ or DHZ the venting does not let F0 fall below 0.02.
    F0 = OmezF0(Div(CelyUsek.sumaSoHo2, Sk), dC3x && !(dC2x && DC2xx < 2));
    // γ must use F0 after its limits have been applied.
    Gama = VypoctiGama(F0);

    K3 = Div(Sk, S);
    K4 = ReadFloat(klic04::K4);
    // The storey count depends on the position of the compartment; four storeys give a factor of
    // 2.
    K5 = Sqrt(PolohaUseku == 0 ? NadPodlU : UzPodlU);
    K6 = KoefK6(MaterialU);
    K7 = ReadFloat(klic04::K7);
    K8 = KoefK8(K5, K6);
    KontrolaK8();
    if (Garaze)
        PripravGaraze();

    K_ = Div(CelyUsek.n04.sumaK_S, S);
    P_ = Div(CelyUsek.n04.sumaPsSk1 + CelyUsek.n04.sumaPnSk1, S);
    CelyUsek.pn = Div(CelyUsek.n04.sumaPnSk1, S);

    tMistnost* zastupce = nullptr;
    // With exactly one representative room its values can replace the averages. If it carries a
    // concentrated load, the averages stay and the room is calculated beside the compartment.
    if (PocetZastupcu == 1 && ZaCelyUsek >= 0) {
        zastupce = MistnostI(ZaCelyUsek);
        if (zastupce && zastupce->ReadBool(klic04::MSZ))
            MistniZatizeniMistnosti(*zastupce);
        else if (zastupce) {
            CelyUsek.p = zastupce->Riziko.p;
            P_ = zastupce->Riziko.p;
            P1z = zastupce->ReadFloat(klic04::P1M);
        }
    }
    if (Norma == nCSN730834_04)
        UrciSkupinu34();

    Vv = Gama * F0 * K3;
    if (Norma45)
        SkupinaSkladu45();
    else {
        P1v = Div(CelyUsek.n04.sumaP1S, S);
        P2v = Div(CelyUsek.n04.sumaP2S, S);
    }
    if (CzTab)
        VypoctiC();
    else {
        c = ReadFloat(klic::c);
        // A typed coefficient of 0 counts as not given, and the second key is used.
        if (c == 0)
            c = ReadFloat(klic::Cu);
    }
    const double cc = static_cast<double>(c);

    F1 = K4 * F0 * K_;
    // The slower of the two rates governs, and a Vp of 0 means that ventilation decides alone.
    Vm = Vp > 0 && Vp < Vv ? Vp : Vv;
    // When ventilation governs, F2 equals F1; a burning rate of half Vv halves it.
    F2 = Div(Vm * F1, Vv);
    // The duration is capped at 600. With c = 0.7, P_ = 60 and Vv = 0.84 it is 50.
    Tau = std::min(Div(cc * P_, Vv), 600.0);
    Taue = zTabulky(Tabulky().TabTauE->TauE(Tau, F2), u"Tau e", cTabulky0804);

    rVstupSmax sm;
    sm.MaterialU = MaterialU;
    sm.SkupinaPV = SkupinaPV;
    sm.EPSneboOdvetrani = ZvolenoEPS;
    sm.Taue = Taue;
    sm.c = cc;
    sm.K7 = K7;
    sm.Garaze = Garaze;
    sm.Podlazi = PocPodl();
    sm.NadPodlazi = NadPodl();
    // Needs the final Taue and c. The exemption suppresses the two messages about P1 and P2 below,
    // but the values are still calculated.
    NemusiSmax = NemusiSmaxPodle(sm);

    const rPravdepodobnost pr = VypoctiP(P1v, P2v, cc, S, K5, K6, K7);
    P1 = pr.P1;
    P2 = pr.P2;
    P1x = pr.P1x;
    P2x = pr.P2x;
    Smax = pr.Smax;
    if (pr.P1prekroceno && !NemusiSmax)
        ErrorEx(Format(u"Hodnota P1 přesahuje povolený rozsah (%n>%n).", {P1, P1x}));
    if (pr.P2prekroceno && !NemusiSmax)
        ErrorEx(Format(u"Hodnota P2 přesahuje povolený rozsah (%n>%n).", {P2, P2x}));

    SetTG(TeplotaProstoru(F0, Tau));

    // K8 scales the duration before the degree is chosen: 60 * 0.416 = 24.96 stays below 25 and
    // gives index 0 for up to two storeys.
    iSPB = VypoctiSPB(UzPodlU, Taue * K8);
    if (Norma45)
        SPBSkladu45();
    StupenPozBezpecnosti = iSPB + 1;
    SPB = Tabulky().TabSPB->SPBi(iSPB);

    if (Norma == nCSN730834_04) {
        if (SPB.contains(u"N2"_s) && MaterialU > 0) {
            iSPB = 4;
            SPB = u"V"_s;
        }
        if (Skupina34() == 2) {
            // The unreduced degree is kept before group 2 lowers it. Index 3 drops to 2; a higher
            // one drops by one when the smaller probability exceeds 1.4, otherwise by two, so
            // index 4 with P1 = 1.0 becomes 2.
            iSPBold = iSPB;
            SPBold = SPB;
            if (iSPB == 3)
                iSPB = 2;
            else if (iSPB > 3)
                iSPB -= Uprav(std::min(P1, P1z)) > 1.4 ? 1 : 2;
            SPB = Rimske[static_cast<size_t>(std::clamp(iSPB + 1, 0, 10))];
            StupenPozBezpecnosti = iSPB + 1;
        }
    }

    if (MistniZatizeni) {
        // The concentrated load gets its own duration and degree from the room's load and rate,
        // while c, F0, K8 and the storey count remain those of the compartment.
        Taum = std::min(Div(cc * Pm, vmm), 600.0);
        Tauem = zTabulky(Tabulky().TabTauE->TauE(Taum, F2m), u"Tau em", cTabulky0804);
        SetTGM(TeplotaProstoru(F0, Taum));
        iSPBm = VypoctiSPB(UzPodlU, Tauem * K8);
        SPBm = Tabulky().TabSPB->SPBi(iSPBm);
    }

    auto voda = [&](double P1voda, double Svoda, double pvoda, double& aPocetHP, bool& aVnitrni, int& aVnejsi) {
        // Used for the whole compartment and again for a room with a concentrated load; the
        // results go out through the references.
        aPocetHP = 0.2 * Sqrt(Svoda * P1voda);
        // The load is capped at 150 before it is multiplied by the area. An area of 100 with load
        // 80 gives 8000, which does not exceed the limit for indoor water.
        const double Px = std::min(pvoda, 150.0);
        PxS = Svoda * Px;
        aVnitrni = PxS > 9000;
        aVnejsi = GetVV(ReadBool(klic::Nevyrobni), ReadBool(klic::Vyrobni), ReadBool(klic::Technologie),
                        ReadBool(klic::RodDum), ReadBool(klic::CerpStanice), Svoda, Px);
    };
    voda(P1, S, CelyUsek.pvoda, PocetHP, VnitrniVoda, VnejsiVoda);
    // The last condition is equivalent to a load above 56.25.
    VnitrniVodaKov = (CzTab && c2t == 2) || ReadFloat(klic::Hu) > 45 || Sqrt(P_) > 7.5;
    if (MistniZatizeni && zastupce)
        voda(zastupce->ReadFloat(klic04::P1M), zastupce->Riziko.S, zastupce->Riziko.pvoda, PocetHPSZ, VnitrniVodaSZ,
             VnejsiVodaSZ);
    if (Garaze)
        ZvyseniGarazi();
}

void tUsek04::MistniZatizeniMistnosti(tMistnost& room)
{
    rRiziko& r = room.Riziko;
    // The flag makes HlavniVypocet run its second pass, which reads Pm, vmm and F2m set here.
    MistniZatizeni = true;
    Pm = r.p;
    if (ReadBool(klic04::AproxSk))
        r.n04.Sk = zTabulky(VypoctiSk(*Tabulky().TabK3, static_cast<float>(r.S), static_cast<float>(r.Hs)), u"k3",
                            cTabulky0804);
    else
        KontrolaObvodu();
    r.sumaSoHo2 = r.So * Sqrt(r.Ho);
    F0m = Div(r.sumaSoHo2, r.n04.Sk);
    // A room without openings would give a zero rate vvm, which is a divisor in F2m below.
    if (F0m == 0)
        F0m = 0.001;
    Gamam = gamaZ(F0m, false);
    vvm = Div(Gamam * F0m * r.n04.Sk, r.S);
    vpm = room.ReadFloat(klic04::Vp);
    vmm = vpm > 0 && vpm < vvm ? vpm : vvm;
    F1m = K4 * F0m * Div(r.n04.sumaK_S, r.S);
    F2m = Div(F1m * vmm, vvm);
}

void tUsek04::KonecVypoctu()
{
    // Written here: the base compartment calculation clears every result written before it.
    WriteResult(u"Norma45"_s, Norma45);
    WriteResult(u"Norma04"_s, !Norma45);
    WriteResult(u"Norma02"_s, false);
    // Read from the keys again, since this step also follows the branch that skips HlavniVypocet.
    VnitrniVodaOK = ReadBool(klic04::dC2x) && ReadInteger(klic04::DC2xx) == 0;
    NutnoSHZSOZ = false;
    if (Norma45)
        PozadavkySkladu45();
    else {
        // Other compartments start without required detection; TestPozadavku below decides it.
        SetNutnoEPS(false);
        NutnoSHZ = dC2x;
        NutnoSOZ = dC3x;
    }
    PocetHJx = 6 * Nahoru(PocetHP);
    WriteResult(u"PocetHJx"_s, PocetHJx);
    PocetHJ = Nahoru(PocetHJx);
    VypocetPHP();

    // Height 4 with P1v = 1 gives 2.5. Extinguishing adds 1 and the reduction multiplies the sum,
    // so both together give 3.5 * 0.6 = 2.1.
    Te = P1v == 0 ? 0 : 1.25 * Sqrt(Div(CelyUsek.Hs, P1v));
    if (dC2x)
        Te += 1;
    if (ReadBool(klic::SnizitTeO40))
        Te *= 0.6;
    WriteFloat(u"*Te*"_s, Te);

    if (Norma45)
        CheckOmezeni45();
    else
        TestPozadavku();

    WriteFloat(u"*DC1*"_s, dC1);
    WriteFloat(u"*DC2*"_s, dC2);
    WriteFloat(u"*DC3*"_s, dC3);
    WriteFloat(u"*P1*"_s, P1);
    WriteFloat(u"*P2*"_s, P2);
    WriteFloat(u"*Tau*"_s, Tau);
    WriteFloat(u"*Taue*"_s, Taue);
    WriteFloat(u"*Taum*"_s, Taum);
    WriteFloat(u"*Tauem*"_s, Tauem);
    WriteBool(u"*MistniZatizeni*"_s, MistniZatizeni);
    WriteResult(u"pn"_s, CelyUsek.pn);
    WriteResult(u"NemusiSmax"_s, NemusiSmax);
    WriteVypocet();
}

rPozadavky tUsek04::VypoctiPozadavky(const rVstupPozadavku& in)
{
    rPozadavky r;
    const int T = in.SkupinaPV;
    const double S = in.S;
    const double Smax = in.Smax;
    // Size and load form the first condition, position and storeys the second. With S = 600, Smax
    // = 1000, P_ = 80 and group 2 the first holds, but above ground in three storeys the second
    // fails and nothing is required.
    const bool shz = (S > 0.5 * Smax && in.P_ >= 75 && mezi(T, 2, 3)) ||
                     (S > 0.3 * Smax && in.P_ >= 50 && mezi(T, 4, 6) && !in.VznikVybuchu);
    r.NutnoSHZ2 = shz && (in.PolohaUseku >= 1 || (in.NadPodlU <= 1 && mezi(T, 4, 6)) ||
                          (in.NadPodlU > 1 && mezi(T, 3, 6)));
    const double a = in.PlochaNaOsobu;
    r.NutnoODV = S > 0.5 * Smax && in.F0 < 0.03 &&
                 ((a < 5 && mezi(T, 2, 3)) || (a < 10 && mezi(T, 4, 5)) || (a < 20 && T == 6));
    // The first matching clause gives the letter, so the order of the tests decides which reason
    // is reported.
    if (S > 0.5 * Smax && mezi(T, 4, 6) && in.pn > 50)
        r.EPSinfo = u"a"_s;
    else if (r.NutnoSHZ2)
        r.EPSinfo = u"b"_s;
    else if (in.Osob > 50 && in.Hpu > 30 && S > 0.3 * Smax && in.pn > 15)
        r.EPSinfo = u"c"_s;
    else if (in.Osob > 50 && S > 0.3 * Smax && in.PolohaUseku == 3 && in.F0 < 0.035)
        r.EPSinfo = u"d"_s;
    else if (S > 0.3 * Smax && in.pn > 100 && T >= 4)
        r.EPSinfo = u"e"_s;
    return r;
}

void tUsek04::TestPozadavku()
{
    rVstupPozadavku in;
    in.S = CelyUsek.S;
    in.Smax = Smax;
    in.P_ = P_;
    in.pn = CelyUsek.pn;
    in.F0 = F0;
    in.SkupinaPV = SkupinaPV;
    in.VznikVybuchu = ReadBool(klic04::VznikVybuchu);
    in.PolohaUseku = PolohaUseku;
    in.NadPodlU = NadPodlU;
    in.Hpu = ReadFloat(klic::Hpu);
    for (const tPolItem& item : MojeMistnosti()) {
        if (!item.object)
            continue;
        const int n = item.object->ReadInteger(klic::PocetOsob);
        in.Osob += n;
        // Rooms without persons are skipped to avoid dividing by zero, and the largest area per
        // person counts: 20 for 4 persons and 60 for 6 give 10.
        if (n > 0)
            in.PlochaNaOsobu = std::max(in.PlochaNaOsobu, item.object->ReadFloat(klic::PlochaM) / n);
    }
    const rPozadavky r = VypoctiPozadavky(in);

    NutnoSHZ2 = r.NutnoSHZ2;
    // The message appears only when c is built from the table and the required equipment was not
    // chosen there.
    if (NutnoSHZ2 && !dC2x && CzTab)
        ErrorEx(u"PU musí být vybaven SHZ dle čl. 7.2.7 ČSN 730804! Zadejte SHZ v koeficinetu c!"_s);
    NutnoODV = r.NutnoODV;
    if (NutnoODV && !dC3x && CzTab)
        ErrorEx(u"PU musí být vybaven odvětráváním dle čl. 7.2.8 ČSN 730804! Zadejte odvětrávání v koeficinetu c!"_s);
    WriteResult(u"NutnoSHZ2"_s, NutnoSHZ2);
    WriteResult(u"NutnoODV"_s, NutnoODV);

    QString pismeno = r.EPSinfo;
    bool eps = !pismeno.isEmpty();
    // This group drops the calculated requirement and its letter, but detection chosen in c
    // switches it on again below.
    if (Norma == nCSN730834_04 && Skupina34() == 1) {
        eps = false;
        pismeno.clear();
    }
    eps = eps || dC1x;
    EPSinfo = pismeno;
    SetNutnoEPS(eps);
    WriteResult(u"NutnoEPSstr"_s, eps ? u"vyžadováno"_s : u"nevyžadováno"_s);
    WriteResult(u"EPSinfo"_s, EPSinfo);

    // Groups above 2 reach the storey condition at nine storeys, the others at five.
    const int mezPodlazi = Norma == nCSN730834_04 && Skupina34() > 2 ? 9 : 5;
    const bool zdp = eps && c2t == 2 &&
                     (in.Hpu > 45 || (ReadBool(klic::ZdravotnickaZarizeni) && NadPodlU >= mezPodlazi) ||
                      ReadBool(klic::ShromazdovaciProstor) || Smax > 10000);
    if (eps && !JeEPS())
        ErrorEPS();
    SetNutnoZDP(zdp);
}

} // namespace kx
