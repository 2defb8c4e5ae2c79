/*
 * Works out which fire-safety equipment a compartment needs and turns its calculated values into a
 * long stored report, a short one for display and a printout of the inputs. The reports read plain
 * fields such as pvyp, CelyUsek, Z and MaxDelka, so the calculation has to run before them. The
 * equipment step packs those fields and the room data into one record, lets VyhodnotVybaveni judge
 * it and spreads the answer over flags that the reports read later. Both reports end early on an
 * error or a zero pvyp, and take a shorter path for the simplified calculation.
 */
#include "model/base/Klice.h"
#include "model/base/PrintObj.h"
#include "model/base/TableValue.h"
#include "model/base/WindowInterfaces.h"
#include "model/csn0802/Usek02.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/base/ResultKeys.h"
#include "standards/Values.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {


using namespace csn0802;

namespace {

QString Pozadavek(bool on)
{
    return on ? u"vyžadováno"_s : u"nevyžadováno"_s;
}

// An index outside 0 to 10 is pulled to the nearer end before the table is read, so 12 gives the
// entry for 10 and -1 the entry for 0.
QString Rimsky(int i)
{
    return Rimske[static_cast<size_t>(std::clamp(i, 0, 10))];
}

} // namespace

// F0, MaxSirka, MaxDelka and the totals in CelyUsek have to be final before this call. The rules
// see only the record v, so an input that a new rule needs has to be copied into it here.
void tUsek02::VypocetVybaveni()
{
    tVybaveniVstup v;
    v.H = GetHu();
    v.Hp = ReadFloat(klic::Hpu);
    v.S = CelyUsek.S;
    v.pn = CelyUsek.pn;
    v.an = CelyUsek.an;
    v.p = CelyUsek.p;
    v.F0 = F0;
    // MaxDelka is negative when the size is not limited, and the sign carries over: -60 by 40
    // hands the rules -2400.
    v.Smax = MaxSirka * MaxDelka;
    v.Podzemi = ReadInteger(klic::Podzemi);
    v.Podlazi = PodlaziUseku;
    v.OsobyUseku = OsobyPP + OsobyOP + OsobyNP;
    for (const tPolItem& item : MojeMistnosti()) {
        if (!item.object)
            continue;
        tPol& room = *item.object;
        const int osob = room.ReadInteger(klic::PocetOsob);
        // The compartment total takes PocetOsob alone, while the room's own entry adds the two
        // other groups: 10, 2 and 1 persons add 10 to the total and append 13 to the list.
        // OsobyMistnosti and TabulkyPnAn get one entry per room in the same pass, so equal indexes
        // mean the same room.
        v.PocetOsobUseku += osob;
        v.OsobyMistnosti.append(osob + room.ReadInteger(klic::PocetOsobO) + room.ReadInteger(klic::PocetOsobN));
        v.TabulkyPnAn.append(room.ReadStr(klic02::TabulkaPnAn));
    }
    v.JeSHZ = JeSHZ();
    v.JeSOZ = JeSOZ();
    v.EvakuaceMenisNezZakoureni = ReadBool(klic02::EvakuaceMenisNezZakoureni);
    v.ZdravotnickaZarizeni = ReadBool(klic::ZdravotnickaZarizeni);
    v.ShromazdovaciProstor = ReadBool(klic::ShromazdovaciProstor);
    v.c2t = ReadInteger(klic::c2t);
    v.NadPodlU = NadPodl();
    v.Norma342 = Norma == nCSN730834_02;
    v.Skupina34 = Skupina34();

    const tVybaveni r = VyhodnotVybaveni(v);
    // Each flag is overwritten on every run, with false too, so a requirement from an earlier
    // calculation does not linger. The EPS flags have to be set before ErrorEPS is called below,
    // because it picks its messages by them.
    SetNutnoEPSa(r.NutnoEPSa);
    SetNutnoEPSb(r.NutnoEPSb);
    SetNutnoSHZ(r.NutnoSHZ);
    SetNutnoSHZb(r.NutnoSHZb);
    SetNutnoSOZ(r.NutnoSOZ);
    SetNutnoSOZp(false);
    if (!r.Varovani.isEmpty())
        ErrorEx(r.Varovani);
    EPSinfo = r.EPSinfo;
    SetNutnoEPS(r.NutnoEPS);
    WriteResult(u"NutnoEPS"_s, r.NutnoEPS);
    WriteResult(u"NutnoEPSstr"_s, Pozadavek(r.NutnoEPS));
    WriteResult(u"EPSinfo"_s, EPSinfo);
    SetNutnoZDP(r.NutnoZDP);
    // A required EPS is an error only when JeEPS() denies having one.
    if (r.NutnoEPS && !JeEPS())
        ErrorEPS();
}

// Points a) and b) are tested independently, not as alternatives. The base handler follows in
// either case, even when neither flag is set.
void tUsek02::ErrorEPS()
{
    if (NutnoEPSa())
        Error(Format(u"Dle normy ČSN 730802 bodu 6.6.9 %s) musí být použita EPS!", {u"a"_s}));
    if (NutnoEPSb())
        Error(Format(u"Dle normy ČSN 730802 bodu 6.6.9 %s) musí být použita EPS!", {u"b"_s}));
    tUsek::ErrorEPS();
}

// Builds the report as lines joined by CR LF and stores values under result keys on the way. An
// error or a zero pvyp replaces the whole report by one message.
QString tUsek02::GetLongResult()
{
    QStringList L;
    WriteResult(u"Error"_s, ErrorStr());
    // Stored as false first, so that the early returns below leave a negative verdict and not the
    // one of an earlier run.
    WriteResult(u"OkVypocet"_s, false);
    if (!ErrorStr().isEmpty())
        return ErrorStrToPrint(ErrorStr());
    if (pvyp == 0)
        return u"^EPOZOR nulové Pvyp!"_s;

    WriteBool(klic::TiskEx, Editor().TiskEx());
    const bool ok = OkVypocet();
    WriteResult(u"OkVypocet"_s, ok);
    WriteResult(u"OkPodlazi"_s, OkPodlazi);
    // A failed check does not stop the report: the warning comes first and the values follow.
    if (!ok)
        L << u"^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!"_s;
    if (!ErrorStrEx.isEmpty())
        L << ErrorStrToPrint(ErrorStrEx);

    const double pv = static_cast<double>(pvyp);
    const QString spbLine = u"SPB,SPBext|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"_s;
    const QString sLine = u"S|Plocha požárního úseku S=%n[m2]"_s;
    // The simplified calculation reports only pvyp, SPB, the area and the water supply; the
    // coefficients listed further down are left out.
    if (ZjednodusenyVypocet()) {
        L << FormatVys(u"pvyp|Požární zatížení výpočtové pvyp=%n [kg/m2]"_s, {pv});
        L << FormatVys(spbLine, {SPB, SPBExt()});
        L << FormatVys(sLine, {CelyUsek.S});
        DodejVodu(CelyUsek.p, CelyUsek.S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, L);
        return L.join(u"\r\n"_s);
    }

    if (Norma == nCSN730834_02)
        L << FormatVys(u"Skupina34|Změna staveb skupiny =%s"_s, {Rimsky(Skupina34())});
    L << FormatVys(OkPodlazi ? u"pvyp|Požární zatížení výpočtové pvyp=%n [kg/m2]"_s
                             : u"pvyp|Požární zatížení výpočtové pvyp(na 1.podlaží)=%n [kg/m2]"_s,
                   {pv});
    // The cast gives null for an empty list item as well as for an object of another class, so no
    // separate test is needed.
    for (const tPolItem& item : MojeMistnosti())
        if (auto* room = qobject_cast<tMistnost*>(item.object); room && room->JeZastupce())
            L << FormatVys(u"Zastupce|Soustředěné požární zatížení pro místnost \"%s\""_s, {room->Name});
    L << FormatVys(spbLine, {SPB, SPBExt()});
    L << FormatVys(sLine, {CelyUsek.S});
    L << FormatVys(u"n|Koeficient n=%4.3n"_s, {N});
    L << FormatVys(u"k|Koeficient k=%4.3n"_s, {k});
    L << FormatVys(u"So|Plocha otvorů pož.úseku So=%n [m2]"_s, {CelyUsek.So});
    L << FormatVys(u"Ho|Průměrná výška otvorů pož.úseku ho=%n [m]"_s, {CelyUsek.Ho});
    // F0 can be a marker for "no value"; it is tested first so that the marker is not printed as a
    // number.
    if (JeHodnota(F0))
        L << FormatVys(u"F0|Parametr odvětrání Fo=%n"_s, {F0});
    else
        L << FormatVys(u"F0|Parametr odvětrání Fo=%s"_s, {cNeniHodnotaStr});
    L << FormatVys(u"Hs|Průměrná světlá výška pož.úseku hs=%n [m]"_s, {CelyUsek.Hs});
    L << FormatVys(u"p|Požární zatížení p=%n [kg/m2]"_s, {CelyUsek.p});
    // pn and an are stored whatever the editor's switch says; the switch decides only about their
    // lines in the report.
    WriteResult(u"pn"_s, Format(u"%n [kg/m2]", {CelyUsek.pn}));
    WriteResult(u"an"_s, Format(u"%n", {CelyUsek.an}));
    SetTiskPnAn(Editor().TiskPnAn());
    if (TiskPnAn()) {
        L << FormatVys(u"pn|Nahodilé požární zatížení pn=%n [kg/m2]"_s, {CelyUsek.pn});
        L << FormatVys(u"an|Součinitel a pro nahodilé požární zatížení an=%n"_s, {CelyUsek.an});
    }
    L << FormatVys(u"a|Koeficient a=%n"_s, {CelyUsek.n02.a});
    L << FormatVys(u"b|Koeficient b=%n"_s, {b});
    L << FormatVys(u"c|Koeficient c=%n"_s, {c});
    L << FormatVys(u"Tn|Normová teplota TN=%n [°C]"_s, {Tn});
    L << FormatVys(u"Te|Čas zakouření te =%n [min]"_s, {Te});

    // The sign of MaxDelka tells whether the size is limited. Zero still counts as a limit, only a
    // negative length means none.
    SetOmezeniVelPU(MaxDelka >= 0);
    if (OmezeniVelPU()) {
        L << FormatVys(u"MaxDelka|Maximální délka pož.úseku =%n [m]"_s, {MaxDelka});
        L << FormatVys(u"MaxSirka|Maximální šířka pož.úseku =%n [m]"_s, {MaxSirka});
        // All three conditions must hold, and Podzemi has to be above 1, so a value of 1 brings no
        // reduction. With 50 by 40 m the full area is 2000 m2 and the report gives 1400 m2, with
        // the 2000 in brackets.
        SetOmezeni_34_5_4(Norma == nCSN730834_02 && getMaterial() == 1 && ReadInteger(klic::Podzemi) > 1);
        const double plocha = MaxDelka * MaxSirka;
        if (Omezeni_34_5_4())
            L << FormatVys(
                u"MaxPlocha,MaxPlochaBezOmezeni|Maximální plocha pož.úseku =%n [m2]   ^N(%n m2 před omezením dle čl.5.4)"_s,
                {0.7 * plocha, plocha});
        else
            L << FormatVys(u"MaxPlocha|Maximální plocha pož.úseku =%n [m2]"_s, {plocha});
    } else {
        SetOmezeni_34_5_4(false);
        // The sign is only the marker, so it is dropped for the area: -60 by 40 gives 2400 m2.
        // MaxPlocha gets a text here, and the bare number goes to MaxPlochaInfo.
        const double plocha = std::abs(MaxDelka) * MaxSirka;
        L << u"Maximální rozměry pož.úseku=bez omezení"_s;
        WriteResult(u"MaxSirka"_s, u"bez omezení"_s);
        WriteResult(u"MaxVyska"_s, u"bez omezení"_s);
        WriteResult(u"MaxPlocha"_s, Format(u"bez omezení (vyp. %n m2)", {plocha}));
        WriteResult(u"MaxPlochaInfo"_s, plocha);
    }
    L << FormatVys(u"Zmax|Maximální počet užitných podlaží z=%n"_s, {Z});
    L << u"/\\/"_s;

    QStringList omezeni;
    if (NutnoZDP())
        omezeni << u"Nutno použít zařízení dálkového přenosu EPS!"_s;
    // Written for an empty list too, which clears a restriction stored by an earlier run.
    WriteResult(u"OMEZENI"_s, ToCommaText(omezeni));
    if (!omezeni.isEmpty())
        L << u"/\\/^1Omezení:"_s << omezeni << u"/\\/"_s;

    DodejVodu(CelyUsek.p, CelyUsek.S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, L);
    return L.join(u"\r\n"_s);
}

// Short counterpart of GetLongResult: it starts with the same two early exits but makes no
// WriteResult call, and it does not ask OkVypocet for a verdict.
QString tUsek02::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    if (pvyp == 0)
        return u"POZOR nulové Pvyp!"_s;

    const bool mezi = Editor().Mezivysledky();
    const double pv = static_cast<double>(pvyp);
    QStringList L;
    // Shared by the simplified and the full path. It appends to L at the moment of the call, so
    // the place of the call sets the place of the block in the text. With klic::RodDum set, the
    // whole block is dropped unless the stored result RodDumVoda is true. The water lines do not
    // depend on PisPHJ().
    auto hasici = [&] {
        if (ReadBool(klic::RodDum) && !ReadBool(NameResult(u"RodDumVoda"_s)))
            return;
        if (PisPHJ()) {
            L << Format(u"hasicí přístroje=%d (%n)", {Nahoru(PocetHP), PocetHP});
            L << Format(u"pož. hasicí jednotky=%d", {PocetHJ});
            if (ReadBool(klic::PocitatPHP))
                L << Format(u"zad. hasicí jednotky=%d", {ZadanHJ});
        }
        L << u"Dodávka pož.vody min. 30 min,"_s << u"viz. čl. 4.2 ČSN 730873!"_s;
    };

    if (ZjednodusenyVypocet()) {
        L << Format(u"Pvyp=%n", {pv});
        if (mezi)
            L << Format(u"  S=%n", {CelyUsek.S});
        L << Format(u"SPB=%s%s", {SPB, SPBExt()}) << QString();
        hasici();
        return L.join(u"\r\n"_s);
    }

    const double a = static_cast<double>(CelyUsek.n02.a);
    if (NutnoZDP())
        L << u"Nutno použít zařízení dálkového přenosu EPS!"_s;
    if (!ErrorStrEx.isEmpty())
        L << ErrorStrEx << QString();
    L << Format(u"p=%n", {CelyUsek.p}) << Format(u"a=%n", {a}) << Format(u"pa=%n", {CelyUsek.n02.pa})
      << Format(u"b=%n", {b}) << Format(u"pn=%n", {CelyUsek.pn}) << Format(u"an=%n", {CelyUsek.an});
    if (mezi)
        L << Format(u"  ho=%n", {CelyUsek.Ho}) << Format(u"  So=%6.5n", {CelyUsek.So})
          << Format(u"  hs=%6.5n", {CelyUsek.Hs}) << Format(u"  S=%n", {CelyUsek.S}) << Format(u"  n=%6.5n", {N})
          << Format(u"  k=%6.5n", {k})
          << (JeHodnota(F0) ? Format(u"  F0=%4.3n", {F0}) : u"  F0="_s + cNeniHodnotaStr);
    L << Format(u"c=%n", {c});
    L << Format(OkPodlazi ? u"Pvyp=%n" : u"Pvyp(na 1.podlaží)=%n", {pv});
    if (Norma == nCSN730834_02) {
        // Groups 0 and 1 both open this block, but only group 1 gets a caption; the product
        // pn*an*c is added for either when intermediate results are wanted.
        const int skupina = ReadInteger(klic::Skupina34);
        if (skupina == 0 || skupina == 1) {
            L << QString();
            if (skupina == 1)
                L << Format(u"Změna staveb skupiny %s", {Rimsky(1)});
            if (mezi)
                L << Format(u"  pn*an*c=%n", {Zatizeni34()});
        }
    }
    L << QString() << Format(u"te=%n [min]", {Te}) << QString() << Format(u"SPB=%s%s", {SPB, SPBExt()});
    // In the default rounding mode nearbyint sends halves to the even neighbour: 2.5 is shown as 2
    // and 3.5 as 4.
    L << Format(u"z=%n (zaokrouhleno na %d)", {Z, static_cast<int>(std::nearbyint(Z))});
    if (MaxDelka < 0)
        L << u"Max bez omezení"_s;
    else
        L << Format(u"max=%nx%n", {MaxSirka, MaxDelka});
    if (JeOmezeni_34_5_4() && ReadInteger(klic::Podzemi) > 1)
        L << Format(u"MaxS =%n (%n) m2", {0.7 * MaxDelka * MaxSirka, MaxDelka * MaxSirka});
    if (PocetKandidatu > 0)
        L << QString() << Format(u"Kandidáti (%d):", {PocetKandidatu}) << MistnostiMimo();
    L << QString();
    hasici();
    if (VnitrniVoda) {
        L << u"vnitřní odběrní místo ANO"_s;
        // The limit is strict: p=50 with S=2000 gives exactly 100000 and no line, S=2001 gives
        // 100050 and the line. It is tested only when an inner water point is needed.
        if (CelyUsek.p * CelyUsek.S > 100000)
            L << u"Nutná analýza zdolávání požáru"_s;
        if (VnitrniVodaKov)
            L << u"nehořlavé potrubí ANO"_s;
    }
    L << Format(u"p*S=%n", {CelyUsek.p * CelyUsek.S});
    return L.join(u"\r\n"_s);
}

// Without a list of its own the compartment prints by the base method directly. Otherwise the base
// prints from an adjusted copy that PrintObjects points to for the length of the call.
void tUsek02::PrintInput(tTisk& Prn)
{
    if (!PrintObjects) {
        tUsek::PrintInput(Prn);
        return;
    }
    // The simplified calculation lists fewer inputs for ČSN 73 0833. The editor's list is shared
    // by every compartment of the family, so the adjusted sets go to a copy of it.
    static const QStringList jenPlny{u"KoeficientC"_s, u"SM"_s, u"PolohaUseku"_s};
    const bool zjednodusene = ZjednodusenyVypocet();
    tPrintObjects upravene;
    for (qsizetype i = 0; i < PrintObjects->Count(); ++i) {
        auto po = std::make_unique<tPrintObj>((*PrintObjects)[i]);
        // The full calculation adds nCSN730833 to every item. The simplified one takes it away
        // from the three items named above and leaves the sets of the others as they are.
        if (!zjednodusene) {
            po->ProNormy.Include(nCSN730833);
        } else if (jenPlny.contains(po->Name, Qt::CaseInsensitive)) {
            // The set is rebuilt by copying the codes from 0 to 47 that it contains, except
            // nCSN730833.
            tProNormy bez33;
            for (int code = 0; code <= 47; ++code)
                if (code != nCSN730833 && po->ProNormy.Contains(code))
                    bez33.Include(code);
            po->ProNormy = bez33;
        }
        upravene.Add(std::move(po));
    }
    const tPrintObjects* vlastni = PrintObjects;
    PrintObjects = &upravene;
    // Declared after the copy, so it runs before the copy is destroyed, also when printing throws.
    // Without it PrintObjects would be left pointing to a dead local.
    const auto restore = qScopeGuard([&] { PrintObjects = vlastni; });
    tUsek::PrintInput(Prn);
}

} // namespace kx
