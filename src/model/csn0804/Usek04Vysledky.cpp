/*
 * Turns the figures of a compartment that has already been calculated into two texts with CRLF
 * line ends, so the calculation has to run first. GetLongResult builds the labelled report and
 * stores result keys on the way; GetResult builds the short text and writes no key itself. Both
 * stop at a non-empty ErrorStr, and both leave early with a reduced set of lines when TauE45 is
 * set. Napis45 serves both texts, while NapisOmezeni and ShowOmezeni gather the restrictions for
 * the long one, where they are printed near the end.
 */
#include "model/base/Klice.h"
#include "model/base/WindowInterfaces.h"
#include "model/csn0804/Usek04.h"

#include "core/text/StringList.h"
#include "model/base/ResultKeys.h"
#include "standards/Values.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The wordings below serve printed lines, stored results or both, so changing one can also change
// what is kept under a result key.
const QString cVyzadovano = u"vyžadováno"_s;
const QString cNevyzadovano = u"nevyžadováno"_s;
const QString cNeniVyzadovano = u"není vyžadováno"_s;
const QString cProtozeSHZ = u"protože je použito SHZ (viz. ČSN 730873 4.4.b3)"_s;
// GetResult spells out this same phrase in its own literal; a change of wording has to be made
// there too.
const QString cBezOmezeni = u"bez omezení (viz. článek 7.1.7/8)"_s;
const QString cPlyn = u"Nutno použít detektor(y) úniku plynu se zvukovou a světelnou signalizací a účinným větráním "
                      u"dle ČSN 736058 čl. 5.3, 5.4."_s;
const QString cNePHM = u"Podle I.3.13 v PU nesmí být uloženy pohonné hmoty!"_s;
const QString cOsvetleni = u"Hromadná garáž musí mít nouzové osvětlení (viz. I.6.4)"_s;
const QString cZDP = u"Nutno použít zařízení dálkového přenosu EPS!"_s;

} // namespace

// The order of the tests decides: NutnoSHZ wins over the group 6 exception, which differs from the
// plain negative answer only by naming its reason. Group 6 without VznikVybuchu therefore gets the
// plain "nevyžadováno".
QString tUsek04::NutnoSHZstr()
{
    if (NutnoSHZ)
        return cVyzadovano;
    if (SkupinaPV == 6 && ReadBool(klic04::VznikVybuchu))
        return u"nevyžadováno (viz. čl. 7.2.7, adekvátní požární zařízení)"_s;
    return cNevyzadovano;
}

// The sign of FHscMax carries the meaning: 0 is no limit, a negative value forbids the storage,
// and a positive one is the height itself. So 0 gives "bez omezení", -1 gives "Nesmí být použito!"
// and 4.5 is printed as a height in metres. Code that sets FHscMax must not use 0 for "not known".
void tUsek04::Napis45(QStringList& out, bool kratky)
{
    // The short form returns before WriteResult, so only the long form stores HscMax.
    if (kratky) {
        out << Format(u"Skupina provozu skladů=%s", {SPS});
        if (FHscMax == 0)
            out << u"Hsc max=bez omezení"_s;
        else if (FHscMax < 0)
            out << u"Nesmí být použito!"_s;
        else
            out << Format(u"Hsc max=%n", {FHscMax});
        return;
    }
    out << FormatVys(u"SPS|Skupina provozu skladů=%s"_s, {SPS});
    out << FormatVys(u"Q|Průměrný tepelný výkon Q=%n [kW]"_s, {Q});
    // The raw number is stored, so a reader of the key has to apply the same rule for zero and
    // negative values.
    WriteResult(u"HscMax"_s, FHscMax);
    if (FHscMax == 0)
        out << u"Mezní skladovací výška [m]=bez omezení"_s;
    else if (FHscMax < 0)
        out << u"^ENesmí být použito! Pro danou skupinu a typ skladů (viz 4.1 a-d a tabulku 1) nelze použít!"_s;
    else
        out << Format(u"Mezní skladovací výška [m]=%n", {FHscMax});
}

// Appends to the list without clearing it, so the caller passes an empty one and may add its own
// entries afterwards. Extinguishing and venting give at most one line each and EPS is tested on
// its own, which makes three entries at most.
void tUsek04::NapisOmezeni(QStringList& omezeni)
{
    // The flag with the more specific reference is tested first; with NutnoSHZ2 and NutnoSHZ both
    // set, only the line citing 7.2.7 appears. NutnoODV goes before NutnoSOZ in the same way.
    if (NutnoSHZ2)
        omezeni << u"Nutno použít samočinné hasicí zařízení (SHZ)! Viz. ČSN 730804 čl. 7.2.7!"_s;
    else if (NutnoSHZ)
        omezeni << u"Nutno použít samořinné hasicí zařízení (SHZ)!"_s;
    if (NutnoEPS())
        omezeni << u"Nutno použít elektrickou požární signalizaci (EPS)!"_s;
    if (NutnoODV)
        omezeni << u"Nutno použít samočinné odvětrací zařízení! Viz. ČSN 730804 čl. 7.2.8!"_s;
    else if (NutnoSOZ)
        omezeni << u"Nutno použít samočinné odvětrací zařízení!"_s;
}

void tUsek04::ShowOmezeni(QStringList& out, const QStringList& omezeni)
{
    out << QString();
    // Stored for an empty list as well, so that restrictions of an earlier calculation do not stay
    // under the key.
    WriteResult(u"OMEZENI"_s, ToCommaText(omezeni));
    if (!omezeni.isEmpty()) {
        out << u"^1Omezení:"_s;
        out << omezeni;
        out << QString();
    }
}

// Returns the printable report and refreshes the stored results as a side effect. An error in
// ErrorStr ends it after two keys; a calculation that merely fails the requirements still gets its
// full report under a warning heading.
QString tUsek04::GetLongResult()
{
    QStringList out;
    // Written as false before the error test, so the early return cannot leave a true from a
    // former run. The real value replaces it below.
    WriteResult(u"OkVypocet"_s, false);
    WriteResult(u"Error"_s, ErrorStr());
    if (!ErrorStr().isEmpty())
        return ErrorStrToPrint(ErrorStr());

    const bool ok = OkVypocet();
    WriteBool(klic::TiskEx, Editor().TiskEx());
    WriteResult(u"OkVypocet"_s, ok);
    // These keys are stored ahead of the TauE45 branch, so both layouts leave the same set behind,
    // whether or not the compartment complies.
    WriteResult(u"TauE45"_s, TauE45);
    WriteResult(u"NutnoEPS"_s, NutnoEPS());
    WriteResult(u"NutnoEPSstr"_s, NutnoEPS() ? cVyzadovano : cNevyzadovano);
    WriteResult(u"NutnoSOZ"_s, NutnoSOZ);
    WriteResult(u"NutnoSOZstr"_s, NutnoSOZ ? cVyzadovano : cNevyzadovano);
    WriteResult(u"NutnoSHZ"_s, NutnoSHZ);
    WriteResult(u"NutnoSHZstr"_s, NutnoSHZstr());
    WriteResult(u"Garaze"_s, Garaze);
    WriteResult(u"OkPodlazi"_s, OkPodlazi);
    WriteResult(u"NePHM"_s, NePHM);
    WriteResult(u"MistniZatizeni"_s, MistniZatizeni);

    // Warnings enter this report only when the compartment does not comply; GetResult shows them
    // in either case.
    if (!ok) {
        out << u"^E! ! ! ! !  Výpočet nevyhovuje požadavkům ČSN!"_s;
        if (!ErrorStrEx.isEmpty())
            out << ErrorStrToPrint(ErrorStrEx);
        if (!WarningStr.isEmpty())
            out << WarningStr;
    }

    QStringList omezeni;
    // The reduced layout: none of the lines on garages, areas, coefficients or water below belong
    // to it. It must call ShowOmezeni itself, since it returns before the common call.
    if (TauE45) {
        Napis45(out, false);
        NapisOmezeni(omezeni);
        out << FormatVys(u"TauE|Ekvivalentní doba požáru Tau e=%n [min]"_s, {Taue});
        out << FormatVys(u"SPB|Stupeň požární bezpečnosti pož.úseku (SPB)=%s"_s, {SPB});
        ShowOmezeni(out, omezeni);
        return out.join(u"\r\n"_s);
    }

    // The clamp keeps the index inside 0 to 10 whatever Skupina34 returns: -1 takes entry 0 and 12
    // takes entry 10.
    if (Norma == nCSN730834_04)
        out << FormatVys(u"Skupina34|Změna staveb skupiny=%s"_s,
                         {Rimske[static_cast<size_t>(std::clamp(Skupina34(), 0, 10))]});
    if (Norma45)
        Napis45(out, false);
    NapisOmezeni(omezeni);
    // Gas detection and the fuel ban join omezeni after the general entries, and so reach the
    // OMEZENI key. The lighting note goes straight to the text and is not part of that key.
    if (Garaze) {
        out << FormatVys(u"MaxPocetStani|Maximální počet stání=%d"_s, {MaxPocetStani});
        if (OddeleniGarazi)
            out << FormatVys(u"MaxPocetStaniOdd|Maximální počet stání v oddělení=%d"_s, {MaxPocetStaniOdd});
        if (NutnoOsvetleni())
            out << cOsvetleni;
        if (ReadBool(klic04::Plyn))
            omezeni << cPlyn;
        if (NePHM)
            omezeni << cNePHM;
    }
    out << FormatVys(OkPodlazi ? u"Tau|Pravděpodobná doba požáru Tau=%n [min]"_s
                               : u"Tau|Pravděpodobná doba požáru Tau(na 1.podlaží)=%n [min]"_s,
                     {Tau});
    out << FormatVys(u"TauE|Ekvivalentní doba požáru Tau e=%n [min]"_s, {Taue});
    // The cast skips list entries without an object as well as objects that are not rooms.
    for (const tPolItem& item : MojeMistnosti())
        if (auto* room = dynamic_cast<tMistnost*>(item.object); room && room->JeZastupce())
            out << FormatVys(u"Zastupce|Soustředěné požární zatížení pro místnost \"%s\""_s, {room->Name});
    out << FormatVys(u"SPB,SPBExt|Stupeň požární bezpečnosti pož.úseku (SPB)=%s%s"_s, {SPB, SPBExt()});
    if (FTG > 0)
        out << FormatVys(u"TG|Teplota v hořícím prostoru=%n [°C]"_s, {FTG});
    if (MistniZatizeni) {
        out << u"^UMístní soustředěné zatížení:^U"_s;
        out << FormatVys(u"TauM|Pravděpodobná doba požáru Tau m=%n [min]"_s, {Taum});
        out << FormatVys(u"TauEM|Ekvivalentní doba požáru Tau em=%n [min]"_s, {Tauem});
        out << FormatVys(u"SPBM|Stupeň požární bezpečnosti=%s"_s, {SPBm});
        out << FormatVys(u"TGM|Teplota v hořícím prostoru=%n [°C]"_s, {FTGM});
    }
    const double S = CelyUsek.S;
    out << FormatVys(u"S|Plocha požárního úseku S=%n [m2]"_s, {S});
    out << FormatVys(u"So|Plocha otvorů pož.úseku So=%n [m2]"_s, {CelyUsek.So});
    out << FormatVys(u"Ho|Průměrná výška otvorů pož.úseku ho=%n [m]"_s, {CelyUsek.Ho});
    out << FormatVys(u"Hs|Průměrná světlá výška pož.úseku hs=%n [m]"_s, {CelyUsek.Hs});
    out << FormatVys(u"p_|Průměrné požární zatížení p^-s pruhem^#=%n [kg/m2]"_s, {P_});
    out << FormatVys(u"p|Požární zatížení p=%n [kg/m2]"_s, {CelyUsek.pvoda});
    // The key is filled even when TiskPnAn leaves the printed line out.
    WriteResult(u"pn"_s, Format(u"%n [kg/m2]", {CelyUsek.pn}));
    if (Editor().TiskPnAn())
        out << FormatVys(u"pn|Nahodilé požární zatížení pn=%n [kg/m2]"_s, {CelyUsek.pn});
    out << FormatVys(u"Smax|Maximální plocha pož.úseku =%n [m2]"_s, {Smax});
    if (NemusiSmax)
        out << FormatVys(u"NemusiSmaxTxt|Lze použít %s"_s, {cBezOmezeni});
    out << FormatVys(u"Te|Čas zakouření te=%n [min]"_s, {Te});
    if (Editor().TiskEx()) {
        out << FormatVys(u"F0|Parametr odvětrání Fo=%n"_s, {F0});
        out << FormatVys(u"F1|Parametr odvětrání F1=%n"_s, {F1});
        out << FormatVys(u"F2|Parametr odvětrání F2=%n"_s, {F2});
        out << FormatVys(u"K3x|Koeficient k3=%n"_s, {K3});
        out << FormatVys(u"K4x|Koeficient k4=%n"_s, {K4});
        out << FormatVys(u"K5x|Koeficient k5=%n"_s, {K5});
        out << FormatVys(u"K6x|Koeficient k6=%n"_s, {K6});
        out << FormatVys(u"K7x|Koeficient k7=%n"_s, {K7});
        out << FormatVys(u"K8x|Koeficient k8=%n"_s, {K8});
        out << FormatVys(u"K_|Koeficient K_=%n"_s, {K_});
        out << FormatVys(u"Vm|Rychlost odhořívání vm=%n"_s, {Vm});
        out << FormatVys(u"Vv|Rychlost odhořívání vv=%n"_s, {Vv});
        out << FormatVys(u"Gama|Součinitel Gama=%n"_s, {Gama});
    }
    out << FormatVys(u"P1|Pravděpodobnost vzniku a rozšíření požáru P_1 =%n [e.r.]"_s, {P1});
    out << FormatVys(u"P2|Pravděpodobnost rozsahu škod zp. požárem P_2 =%n [e.r.]"_s, {P2});
    // Has to follow the last addition to omezeni, because the list is both stored and printed
    // here.
    ShowOmezeni(out, omezeni);
    WriteResult(u"EPS"_s, ReadBool(klic04::EPSano));
    DodejVodu(CelyUsek.pvoda, S, PocetHP, VnitrniVoda, VnitrniVodaKov, VnejsiVoda, out);
    // Comes after DodejVodu so that these two texts are the ones that remain if it fills the same
    // keys.
    if (VnitrniVoda && VnitrniVodaOK) {
        WriteResult(u"VnitrniVodaStr"_s, cNeniVyzadovano);
        WriteResult(u"ZdolavaniPozaru"_s, cProtozeSHZ);
    }

    // A negative ZaCelyUsek means that no room is chosen, and MistnostI may still find none;
    // either way the block is left out.
    if (MistniZatizeni && ZaCelyUsek >= 0) {
        if (tMistnost* room = MistnostI(ZaCelyUsek)) {
            out << QString();
            out << room->FormatVys(
                u"MistnostZaCelyUsek|Mistnost^IMístní soustředěné zatížení v místnosti \"%s\""_s, {room->Name});
            // The room's own load and area are used here, and the "sz" prefix keeps the two
            // results below apart from the compartment's.
            DodejVodu(room->Riziko.pvoda, room->Riziko.S, PocetHPSZ, VnitrniVodaSZ, VnitrniVodaKov, VnejsiVodaSZ,
                      out, u"sz"_s);
            if (VnitrniVodaSZ && VnitrniVodaOK) {
                room->WriteResult(u"szVnitrniVodaStr"_s, cNeniVyzadovano);
                room->WriteResult(u"szZdolavaniPozaru"_s, cProtozeSHZ);
            }
        }
    }
    return out.join(u"\r\n"_s);
}

// Unlike the long report, an error is returned as the bare ErrorStr. Otherwise head, with the
// extended error and the warning, stands before the lines on both ways out.
QString tUsek04::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    QString head;
    if (!ErrorStrEx.isEmpty())
        head += ErrorStrEx + u"\r\n"_s;
    if (!WarningStr.isEmpty())
        head += WarningStr + u"\r\n"_s;

    // Adds the intermediate values, most of them indented, to the lines that are shown anyway.
    const bool mezi = Editor().Mezivysledky();
    const double S = CelyUsek.S;
    QStringList out;
    if (TauE45) {
        Napis45(out, true);
        if (mezi) {
            out << Format(u"  Q=%4.3n", {Q});
            out << Format(u"  S=%4.2n", {S});
        }
        // Read from the stored result and not from a member, so the key must be up to date before
        // this text is built.
        if (ReadBool(NameResult(u"NutnoZDP"_s)))
            out << cZDP;
        out << Format(u"Taue=%n", {Taue});
        return head + out.join(u"\r\n"_s);
    }

    // Norma45 without TauE45 only adds the storage lines; the common part still follows.
    if (Norma45) {
        Napis45(out, true);
        if (mezi) {
            out << Format(u"  Q=%4.3n", {Q});
            out << Format(u"  Pn=%4.3n", {CelyUsek.pn});
        }
    }
    if (ReadBool(NameResult(u"NutnoZDP"_s)))
        out << cZDP;
    if (Garaze) {
        out << Format(u"Maximální počet stání=%d", {MaxPocetStani});
        if (OddeleniGarazi)
            out << Format(u"Max. počet stání v oddělení=%d", {MaxPocetStaniOdd});
        if (mezi) {
            out << Format(u"  Max=%n (před korekcí)", {xStani});
            if (TypGarazi == 2) {
                out << Format(u"  X=%n", {X});
                out << Format(u"  Y=%n", {Y});
                out << Format(u"  Z=%n", {Z});
            }
        }
        if (NePHM)
            out << cNePHM;
        if (NutnoOsvetleni())
            out << cOsvetleni;
        if (ReadBool(klic04::Plyn)) {
            out << cPlyn;
            out << QString();
        }
    }
    out << Format(u"p_=%n", {P_});
    out << Format(u"p=%n", {CelyUsek.pvoda});
    out << Format(u"pn=%n", {CelyUsek.pn});
    if (MistniZatizeni)
        out << Format(u"pm=%n", {Pm});
    out << Format(OkPodlazi ? u"Tau=%n" : u"Tau (na 1.podlaží)=%n", {Tau});
    if (MistniZatizeni)
        out << Format(u"Taum=%n", {Taum});
    out << Format(u"Tau e=%n", {Taue});
    if (MistniZatizeni) {
        out << Format(u"Tau em=%n", {Tauem});
        if (mezi) {
            out << Format(u"  vvm=%n", {vvm});
            out << Format(u"  vpm=%n", {vpm});
        }
    }
    out << Format(u"Smax=%n", {Smax});
    if (NemusiSmax)
        out << u"Lze použít bez omezení (viz. článek 7.1.7/8)"_s;
    out << QString();
    if (Norma == nCSN730834_04) {
        // Only groups 0 and 1 add anything here. Group 1 prints its numeral, while group 0 gives
        // at most the average load, and that only with intermediate values.
        const int skupina = ReadInteger(klic::Skupina34);
        if (skupina == 0 || skupina == 1) {
            out << QString();
            if (skupina == 1)
                out << Format(u"Změna staveb skupiny %s", {Rimske[1]});
            if (mezi)
                out << Format(u"  průměrné p=%n", {P_});
        }
    }
    out << QString();
    out << Format(u"te=%n [min]", {Te});
    if (mezi) {
        out << QString();
        out << Format(u"  C=%4.3n", {c});
        out << Format(u"    dC1=%4.3n", {dC1});
        out << Format(u"    dC2=%4.3n", {dC2});
        out << Format(u"    dC3=%4.3n", {dC3});
        if (!ErrorC.isEmpty())
            out << Format(u"    %s", {ErrorC});
        out << Format(u"  F0=%4.3n", {F0});
        out << Format(u"  F1=%4.3n", {F1});
        out << Format(u"  F2=%4.3n", {F2});
        out << Format(u"  Sk=%n", {Sk});
        out << Format(u"  K3=%4.3n", {K3});
        out << Format(u"  K4=%4.3n", {K4});
        out << Format(u"  K5=%4.3n", {K5});
        out << Format(u"  K6=%4.3n", {K6});
        out << Format(u"  K7=%4.3n", {K7});
        out << Format(u"  K8=%4.3n", {K8});
        out << Format(u"  P1=%n", {P1});
        out << Format(u"  P2=%n", {P2});
        out << Format(u"  P1v=%n", {P1v});
        out << Format(u"  P2v=%n", {P2v});
        out << Format(u"  P1x=%n", {P1x});
        out << Format(u"  P2x=%n", {P2x});
        out << Format(u"  K_=%n", {K_});
        out << Format(u"  Vm=%n", {Vm});
        out << Format(u"  Vv=%n", {Vv});
        out << Format(u"  Gama=%n", {Gama});
        out << Format(u"  ho=%n", {CelyUsek.Ho});
        out << Format(u"  So=%6.5n", {CelyUsek.So});
        out << Format(u"  hs=%6.5n", {CelyUsek.Hs});
        out << Format(u"  S=%n", {S});
    }
    out << QString();
    out << Format(u"SPB=%s%s", {SPB, SPBExt()});
    if (MistniZatizeni)
        out << Format(u"SPBm=%s", {SPBm});
    if (!MistnostiMimo().isEmpty()) {
        out << QString();
        out << Format(u"Kandidáti (%d):", {static_cast<int>(MistnostiMimo().size())});
        out << MistnostiMimo();
    }
    out << QString();
    if (PisPHJ()) {
        // The whole number from Nahoru is followed by the unrounded PocetHP in brackets.
        out << Format(u"hasicí přístroje=%d (%n)", {Nahoru(PocetHP), PocetHP});
        out << Format(u"pož. hasicí jednotky=%d", {PocetHJ});
        if (ReadBool(klic::PocitatPHP))
            out << Format(u"zad. hasicí jednotky=%d", {ZadanHJ});
    }
    out << u"Dodávka pož.vody min. 30 min,"_s;
    out << u"viz. čl. 4.2 ČSN 730873!"_s;
    // Without VnitrniVoda nothing is said about an indoor supply. With VnitrniVodaOK as well, the
    // text states that it is not required and gives the reason on a second line, through a line
    // break inside the one list entry.
    if (VnitrniVoda) {
        if (VnitrniVodaOK)
            out << u"vnitřní odběrní místo se nepožaduje\r\n "_s + cProtozeSHZ;
        else {
            out << u"vnitřní odběrní místo ANO"_s;
            // The limit itself does not count: a load of 50 kg/m2 on 2000 m2 gives exactly 100000
            // and no line, while 2001 m2 gives 100050 and prints it.
            if (CelyUsek.pvoda * S > 100000)
                out << u"Nutná analýza zdolávání požáru"_s;
            if (VnitrniVodaKov)
                out << u"nehořlavé potrubí ANO"_s;
        }
    }
    // Depends on MistniZatizeni alone; the long report also needs a room chosen by ZaCelyUsek for
    // its counterpart.
    if (MistniZatizeni) {
        out << QString();
        out << u"Pro místní soustředěné zatížení:"_s;
        out << Format(u"hasicí přístroje=%d (%n)", {Nahoru(PocetHPSZ), PocetHPSZ});
        if (VnitrniVodaSZ)
            out << u"rozvody vnitřní vody ANO"_s;
    }
    out << Format(u"p*S=%n", {PxS});
    return head + out.join(u"\r\n"_s);
}

} // namespace kx
