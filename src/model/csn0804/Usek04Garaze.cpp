/*
 * Applies the garage and warehouse rules to the fire compartment, using the members of tUsek04 as
 * shared state. The garage path has two stages: the first picks the base number of stands and
 * bounds K7 and K8, the second raises that number for openness, extinguishing and sections, then
 * reports conflicts. A warehouse gets its storage group either from the run with τe given or from
 * a step of the main calculation. The requirement step turns group, area, Taue and F0 into flags,
 * which the last check compares with the chosen equipment.
 */
#include "model/csn0804/Pravidla04.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/csn0804/Usek04.h"

#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// F0, K7, K8 and the equipment choices must be set beforehand, because K7 and K8 are only
// tightened here. ZvyseniGarazi relies on the type, group and base limit stored here.
void tUsek04::PripravGaraze()
{
    SetNutnoOsvetleni(false);
    PocetStani = ReadInteger(klic04::PocetStani);
    SkupinaGarazi = ReadInteger(klic04::SkupinaGarazi);
    TypGarazi = ReadInteger(klic04::TypGarazi);
    VolneStojici = ReadBool(klic04::VolneStojici);
    OddeleniGarazi = ReadBool(klic04::Oddeleni);
    const bool zakladac = ReadBool(klic04::Zakladac);
    const int typZakladace = ReadInteger(klic04::TypZakladace);
    const int otevrenost = OtevrenostGarazi(F0, TypGarazi == gHromadna, dC3x);

    // VolneStojici selects the table column and the K7 minimum, so the entered value has to be
    // corrected before either is used.
    if (TypGarazi == gRadova && (ReadBool(klic04::Plyn) || zakladac))
        VolneStojici = false;
    if (TypGarazi == gHromadna && zakladac) {
        if (typZakladace == 1) {
            VolneStojici = ReadBool(klic04::ZaklSamocinny);
            if (ZvolenoPHZ && c2t < 2)
                VolneStojici = false;
        } else if (typZakladace == 0 && SkupinaGarazi == 0 && otevrenost != zUzavreny && OddeleniGarazi) {
            VolneStojici = false;
        }
    }

    // Only a collective garage with sections fills this, so the reset keeps a value from an
    // earlier calculation out of the other cases.
    MaxPocetStaniOdd = 0;
    NePHM = TypGarazi == gHromadna;
    switch (TypGarazi) {
    case gSamostatna: MaxPocetStani = 3; break;
    case gRadova: MaxPocetStani = MaxStaniRad(VolneStojici, SkupinaGarazi, MaterialU); break;
    case gHromadna:
        MaxPocetStani = MaxStaniHr(VolneStojici, SkupinaGarazi, MaterialU);
        if (OddeleniGarazi)
            MaxPocetStaniOdd = MaxStaniHrOd(VolneStojici, SkupinaGarazi, MaterialU);
        SetNutnoOsvetleni(otevrenost != zOtevreny);
        break;
    default: MaxPocetStani = 0; break;
    }

    if (MaterialU > 0)
        K8 = std::min(K8, 1.25);
    if (TypGarazi == gHromadna) {
        // The tabulated value acts as a floor: a computed K7 of 1.7 stays for free-standing stands
        // but becomes 2.0 otherwise.
        K7 = std::max(K7, VolneStojici ? 1.5 : 2.0);
        if (zakladac && typZakladace == 1)
            K7 = std::max(K7, 2.5);
    }
}

// MaxPocetStani is both input and output, so each run needs a fresh base from PripravGaraze; a
// second run alone would multiply the limit again.
void tUsek04::ZvyseniGarazi()
{
    const bool plyn = ReadBool(klic04::Plyn);
    const bool zakladac = ReadBool(klic04::Zakladac);
    const int typZakladace = ReadInteger(klic04::TypZakladace);
    X = Y = Z = 0;
    // Keeps the table limit before any increase. The stored group counts from zero, so value 1 is
    // group 2 of the message.
    xStani = MaxPocetStani;
    if (xStani < PocetStani && SkupinaGarazi == 1 && !ZvolenoSHZ)
        ErrorEx(u"V garážích skupiny 2 musí být SHZ nebo DHZ!"_s);

    if (TypGarazi == gSamostatna) {
        // Integer division rounds down, so the 3 stands of a single garage become 1.
        if (plyn)
            MaxPocetStani /= 2;
        return;
    }
    if (TypGarazi == gRadova) {
        if (ZvolenoSHZ)
            MaxPocetStani = StaniNahoru(MaxPocetStani * (VolneStojici ? 2.0 : 1.5));
        else if (ZvolenoPHZ)
            MaxPocetStani = StaniNahoru(MaxPocetStani * (VolneStojici ? 1.5 : 1.25));
        if (plyn) {
            // Here the halved limit, rounded up, is only compared with the entered stands;
            // MaxPocetStani itself stays. A limit of 27 allows 14 stands with gas.
            if (PolohaUseku != 0)
                ErrorEx(u"V podzemním podlaží nelze použít řadová garáž s plynovým palivem!"_s);
            else if (StaniNahoru(MaxPocetStani / 2.0) < PocetStani)
                ErrorEx(u"S požadovaným počtem stání nelze použít plynové palivo! Viz. I.2.3.1b"_s);
        }
        return;
    }
    if (TypGarazi != gHromadna)
        return;

    const int otevrenost = OtevrenostGarazi(F0, true, dC3x);
    const bool otevreny = otevrenost == zOtevreny;
    const bool polootevreny = otevrenost == zPolootevreny;
    const bool uzavreny = otevrenost == zUzavreny;
    if (plyn && uzavreny)
        ErrorEx(u"V uzavřeném PU nesmí být umistěny vozidla na plynové palivo. Viz. I.2.3.1"_s);

    X = otevreny ? 1.3 : polootevreny ? 0.9 : 0.25;
    Y = 1.0;
    if (dC2x) {
        switch (DC2xx) {
        case 0: Y = 2.5; break;
        case 1: Y = 2.0; break;
        case 2: Y = c2t == 0 ? 1.5 : c2t == 1 ? 1.3 : 1.0; break;
        case 4: Y = 2.0; break;
        default: break;
        }
    }
    Z = OddeleniGarazi ? 1.5 : 1.0;
    // The later thresholds of a quarter and a fifth use this base, not the raised limit. With a
    // base of 100, X 0.9, Y 2.5 and Z 1.5 the product 337.5 gives 338 stands.
    MaxPocetStani0 = MaxPocetStani;
    MaxPocetStani = StaniNahoru(X * Y * Z * MaxPocetStani0);

    if (zakladac && typZakladace == 0 && PocetStani > 20 && SkupinaGarazi == 0 && !uzavreny && OddeleniGarazi
        && !(dC1x && ZvolenoSHZ)) {
        if (X < 0.9 || PocetStani >= 40 || PolohaUseku >= 2)
            ErrorEx(u"Nelze použít bez EPS a SHZ nebo DHZ!"_s);
    }
    if (zakladac && typZakladace == 1) {
        if (MaterialU > 0)
            ErrorEx(u"Musí být nehořlavý konstrukční systém!"_s);
        if (!otevreny && (!polootevreny || !ZvolenoSHZ))
            ErrorEx(u"Nelze použít hromadný zakladač (viz. I.3.7)!"_s);
        // Y doubles as a mark of the equipment: only SHZ (DC2xx 0) reaches 2.5, so below ground
        // nothing else passes.
        if (PolohaUseku > 0 && (uzavreny || Y < 2.5))
            ErrorEx(u"Nelze použít v podzemí (viz. I.3.7)!"_s);
        if (!otevreny && (!polootevreny || Y < 2))
            ErrorEx(u"Nelze použít uzavřený požární úsek garáží (viz. I.3.7)!"_s);
        if (dC2x && DC2xx == 0)
            PocetHP = 0;
    }
    // The flag is only ever cleared here, never set. With a base of 27 the quarter 6.75 rounds to
    // 7, so up to 6 stands clear it even in a closed garage.
    if (ZvolenoSHZ || PocetStani < StaniNahoru(MaxPocetStani0 / 4.0) || (!uzavreny && PocetStani <= MaxPocetStani0))
        VnitrniVoda = false;
    if (!VnitrniVoda)
        VysvetliProcNeniVoda = u" (viz. I.7.4 ČSN 730804)"_s;
    if (plyn && !ZvolenoEPS)
        ErrorEx(u"V hromadných garážích s plynovými palivy musí být EPS!"_s);
    if (PocetStani > StaniNahoru(MaxPocetStani0 / 5.0) && !ZvolenoEPS)
        ErrorEx(u"V hromadných garážích musí být použito EPS"_s);
    if (Y == 1 && PolohaUseku >= 2 && uzavreny)
        ErrorEx(u"Ve druhém a dalším podzemním podlaží nelze použít bez SHZ!"_s);
}

void tUsek04::VypocetTauE45()
{
    // The base calculation goes first and its error text is dropped; clearing it any later would
    // also lose the messages of the checks below.
    tUsek::Vypocet();
    SetErrorStr(QString());
    Q = ReadFloat(klic04::Q45);
    CelyUsek.S = ReadFloat(klic04::PlochaPU45);
    const double S = CelyUsek.S;
    // The negative pn keeps the load out of the grouping, so substances and Q alone decide.
    iSPS = SkupinaLatek45(ReadBool(klic04::Tuhe), ReadBool(klic04::K1), ReadBool(klic04::K2), ReadBool(klic04::K3),
                          ReadBool(klic04::P1), ReadBool(klic04::P2), static_cast<double>(Q), -1);
    SPS = Rimske[static_cast<std::size_t>(std::clamp(iSPS, 0, 10))];
    WriteResult(u"SPS"_s, SPS);
    const QString konec = u"\rNelze počítat podle 5.1a!\rMusíte počítat podle 5.1b"_s;
    if (Hsc > 9)
        Error(u" celk.skl.výška je větší než 9m!"_s + konec);
    // TaueSkladu45 covers groups up to 5 only, hence the test before it is called.
    if (iSPS > 5)
        Error(Format(u"%s. sk.provozů skladů!", {SPS}) + konec);
    if (MaterialU != 0)
        Error(u"nejsou nehořlavé konstukce!"_s + konec);
    if (S > 5 * MinPlocha45(Skupina45))
        Error(u"plocha PU je vyšší než povoluje 5.3b"_s + konec);
    Taue = TaueSkladu45(Hsc, iSPS);
    K5 = std::sqrt(2.0);
    K6 = 1;
    // Gives about 0.589, so a Taue of 60 enters the level lookup as about 35.4.
    K8 = K5 * K6 / 2.4;
    KontrolaK8();
    iSPB = VypoctiSPB(2, Taue * K8);
    // May raise iSPB, so the level number and its text are derived only afterwards.
    SPBSkladu45();
    StupenPozBezpecnosti = iSPB + 1;
    SPB = StandardsTables::instance().TabSPB->SPBi(iSPB);
}

// Q is the area-weighted mean over rooms with a positive value; the others are left out of both
// sums. Rooms of 100 and 300 with values 2 and 4 give 1400 / 400 = 3.5. In contrast, pn is taken
// over the whole compartment area.
void tUsek04::SkupinaSkladu45()
{
    const double S = CelyUsek.S;
    const double pn = Div(CelyUsek.SumaPnS, S);
    double sumaQ = 0, sumaS = 0;
    QStringList bez;
    for (const tPolItem& item : MojeMistnosti()) {
        auto* room = dynamic_cast<tMistnost*>(item.object);
        if (!room)
            continue;
        const double q = room->ReadFloat(klic04::Q45vyp);
        if (q > 0) {
            sumaQ = Checked(sumaQ + q * room->Riziko.S);
            sumaS = Checked(sumaS + room->Riziko.S);
        } else {
            bez.append(room->Name);
        }
    }
    if (sumaS == 0)
        Error(Format(u"Nelze stanovit skupinu provozu skladů!\rV místnostech:\r%s nelze vypočíst Q!\rMusíte zadat "
                     u"odhořívání po povrchu alespoň v jedné místnosti!",
                     {bez.join(u'\r')}));
    Q = Div(sumaQ, sumaS);
    const bool k1 = ReadBool(klic04::K1), k2 = ReadBool(klic04::K2), k3 = ReadBool(klic04::K3);
    const bool p1 = ReadBool(klic04::P1), p2 = ReadBool(klic04::P2);
    iSPS = SkupinaLatek45(ReadBool(klic04::Tuhe), k1, k2, k3, p1, p2, static_cast<double>(Q), pn);
    SPS = Rimske[static_cast<std::size_t>(std::clamp(iSPS, 0, 10))];
    WriteResult(u"SPS"_s, SPS);

    double p1v = 0, p2v = 0;
    // Fails for a group outside 1 to 7, such as 0 when no substance is stored.
    if (!PravdepodobnostSkladu45(iSPS, Hsc, p1v, p2v))
        Error(u"Nejsou zadány žádné skladované látky!"_s);
    P1v = p1v;
    P2v = p2v;
    K7 = K7Skladu45(Hsc, iSPS, k1 || k2 || k3 || p1 || p2, ReadBool(klic04::K7_snizit_dle_6_3));
}

void tUsek04::SPBSkladu45()
{
    // Index 3 is level IV. Level II (index 1) is kept in iSPBold and SPBold and replaced by 3; an
    // empty SPBold means nothing was raised.
    if (iSPB < 3) {
        iSPBold = iSPB;
        SPBold = StandardsTables::instance().TabSPB->SPBi(iSPB);
        iSPB = 3;
    } else {
        SPBold.clear();
    }
}

// Needs iSPS, Taue, F0 and c already final. All area comparisons are strict, so an area exactly at
// a limit does not yet trigger the requirement.
void tUsek04::PozadavkySkladu45()
{
    const double S = CelyUsek.S;
    const double Smin = MinPlocha45(Skupina45);
    const int g = iSPS;
    const bool typ01 = Skupina45 == 0 || Skupina45 == 1;
    const bool typ23 = Skupina45 == 2 || Skupina45 == 3;
    SetNutnoEPS(typ01 || (typ23 && g >= 2 && g <= 7));
    NutnoSHZ = false;
    if (typ01)
        NutnoSHZ = S > 4 * Smin && Taue > 150;
    else if (typ23)
        NutnoSHZ = ((g == 3 || g == 4) && S > 4 * Smin) || ((g == 5 || g == 6) && S > 2 * Smin) || (g == 7 && S > Smin);
    NutnoSOZ = false;
    NutnoSHZSOZ = false;
    if ((g >= 4 && g <= 7 && S > 2000) || (g >= 1 && g <= 3 && S > 3000)) {
        // With SHZ or VSSHZ chosen, venting is required only below the lower F0 bound: 0.02
        // requires it without such a system but not with one.
        if (dC2x && (DC2xx == 0 || DC2xx == 3)) {
            NutnoSOZ = F0 < 0.015;
        } else {
            NutnoSOZ = F0 < 0.035;
            NutnoSHZSOZ = NutnoSHZ;
        }
    }
    if (Hsc >= 8)
        Warning(u"POZOR Hsc>=8! Nucené ZOKT!"_s);
    // The result can also be 0 for no limit or -1 for storage not allowed, so it is not always a
    // height.
    SetHscMax(MezniVyska45(Skupina45, g, static_cast<double>(c)));
}

// Reads the flags set by PozadavkySkladu45, which has to run first.
void tUsek04::CheckOmezeni45()
{
    if (NutnoEPS() && !dC1x)
        ErrorEx(u"Dle normy ČSN 730845 bodu 6.6 musí být použita EPS!"_s);
    if (NutnoSHZ) {
        // SHZ and VSSHZ pass in every group without a message, DHZ and the other kind only in
        // groups 1 to 4, PHZ in none.
        const bool skupina14 = iSPS >= 1 && iSPS <= 4;
        if (!dC2x)
            ErrorEx(u"Dle normy ČSN 730845 bodu 6.7 musí být použita SHZ!"_s);
        else if (DC2xx == 1 && !skupina14)
            ErrorEx(u"Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"DHZ\"!"_s);
        else if (DC2xx == 2)
            ErrorEx(u"Dle normy ČSN 730845 bodu 6.7 nesmí být použita PHZ!"_s);
        else if (DC2xx == 4 && !skupina14)
            ErrorEx(u"Dle normy ČSN 730845 bodu 6.7 nesmí být mimo sklady skupiny 1 až 4 použito \"ostatní\"!"_s);
    }
    if (NutnoSHZSOZ && !(dC2x && (DC2xx == 0 || DC2xx == 3)))
        ErrorEx(u"Dle normy ČSN 730845 bodu 6.8 musí být použita SHZ!"_s);
    if (NutnoSOZ && !dC3x)
        ErrorEx(u"Dle normy ČSN 730845 bodu 6.8 musí být použito ZOKT!"_s);
}

} // namespace kx
