/*
 * Works out a building's fire-safety category and class of use from its stored fields and writes
 * the results back as text. Reading, deciding and wording are kept apart: the inputs are first
 * turned into plain numbers and flags, the decision works on these alone without touching storage,
 * and the texts are built from the two numbers it returns. VypocetKategorieStavby runs the three
 * steps in that order and is the only function here that writes to the building. The numbers are
 * internal codes, so category 2 is shown as "I" and class 7 as "T1".
 */
#include "workspace/KategorieStavby.h"

#include "core/app/Exceptions.h"
#include "core/text/EditNValue.h"
#include "core/text/NumberFormat.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"

#include <QStringList>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A field without a value is stored empty or as the "no value" of its kind: it counts as 0.
int Cele(tPol& b, const QString& key)
{
    // The marker has to go before the decision, where it would otherwise enter the floor
    // subtraction and the limit comparisons as a real number.
    const int v = b.ReadInteger(key);
    return v == NoneInteger ? 0 : v;
}

double Realne(tPol& b, const QString& key)
{
    // A NaN makes every comparison false, so even a small building would fail tests such as h <=
    // 9; an infinity would exceed every upper limit.
    const double v = b.ReadFloat(key);
    return std::isfinite(v) ? v : 0.0;
}

// Indexed by kategorie - 1, so the order must follow the codes 1 to 4.
const QString kKategorie[] = {u"0"_s, u"I"_s, u"II"_s, u"III"_s};
// Indexed by trida - 6: the first text belongs to code 6, the last to code 11.
const QString kTridy[] = {u"třída využití se nestanovuje"_s, u"první třída využití"_s,  u"druhá třída využití"_s,
                          u"třetí třída využití"_s,          u"čtvrtá třída využití"_s, u"pátá třída využití"_s};
// Indexed by TypToxicity, whose stored values 0 to 2 are also the ones the limits in
// VypocetKategorie test.
const QString kToxicita[] = {u"kat.1"_s, u"kat.2"_s, u"kat.3"_s};

} // namespace

// The keys are spelled exactly like the members. Numbers go through Cele and Realne, so no field
// reaches the decision as a "no value" marker.
tKategorieVstupy tKategorieVstupy::Read(tPol& b)
{
    tKategorieVstupy v;
    auto flag = [&b](const char16_t* key) { return b.ReadBool(QString::fromUtf16(key)); };
    auto cele = [&b](const char16_t* key) { return Cele(b, QString::fromUtf16(key)); };
    auto realne = [&b](const char16_t* key) { return Realne(b, QString::fromUtf16(key)); };
    v.StavbaKategorie0 = flag(u"StavbaKategorie0");
    v.VyskaStavby = realne(u"VyskaStavby");
    v.UzPodl = cele(u"UzPodl");
    v.NadPodl = cele(u"NadPodl");
    v.SvVyskaPodlazi = realne(u"SvVyskaPodlazi");
    v.ZastPlochaStavby = realne(u"ZastPlochaStavby");
    v.NavrhPocetOsob = cele(u"NavrhPocetOsob");
    v.ProVerejnost = flag(u"ProVerejnost");
    v.keSpanku = flag(u"keSpanku");
    v.PocetUbOsob = cele(u"PocetUbOsob");
    v.SAsistenci = flag(u"SAsistenci");
    v.PocetAsOsob = cele(u"PocetAsOsob");
    v.PobytVPodzemi = flag(u"PobytVPodzemi");
    v.JenBydleni = flag(u"JenBydleni");
    v.KulturniPamatka = flag(u"KulturniPamatka");
    v.HorlaveKapaliny = flag(u"HorlaveKapaliny");
    v.MnozstviKapaliny = realne(u"MnozstviKapaliny");
    v.HorlavePlyny = flag(u"HorlavePlyny");
    v.objemPlynu = realne(u"objemPlynu");
    v.ZasobnikPlynu = flag(u"ZasobnikPlynu");
    v.objemZasobniku = realne(u"objemZasobniku");
    v.Pyrotechnika = flag(u"Pyrotechnika");
    v.Toxicita = flag(u"Toxicita");
    v.TypToxicity = cele(u"TypToxicity");
    v.MnozstviToxicLatek = realne(u"MnozstviToxicLatek");
    v.StalyUkryt = flag(u"StalyUkryt");
    v.SkladovaciNadrze = flag(u"SkladovaciNadrze");
    v.VelikostSkladovaciNadrze = realne(u"VelikostSkladovaciNadrze");
    v.Tunel = flag(u"Tunel");
    v.DelkaTunelu = realne(u"DelkaTunelu");
    v.Metro = flag(u"Metro");
    v.SkladStreliva = flag(u"SkladStreliva");
    v.MnozstviStreliva = cele(u"MnozstviStreliva");
    v.Vybusniny = flag(u"Vybusniny");
    v.SplnujePar7o2a = flag(u"SplnujePar7o2a");
    v.ZdrojVody = flag(u"ZdrojVody");
    v.PristupKomunikace = flag(u"PristupKomunikace");
    return v;
}

tKategorie VypocetKategorie(const tKategorieVstupy& v)
{
    const double h = v.VyskaStavby, A = v.ZastPlochaStavby, SV = v.SvVyskaPodlazi;
    // P is the difference of the two floor counts: UzPodl 5 and NadPodl 3 give 2, which does not
    // yet exceed the limit P > 2 but fails every test for P <= 1.
    const int P = v.UzPodl - v.NadPodl, N = v.NadPodl, NP = v.NavrhPocetOsob, AS = v.PocetAsOsob, UB = v.PocetUbOsob;
    int trida = 7;
    // The first match wins, so the order matters. A public building for sleeping with PocetUbOsob
    // 0 misses class 10 and becomes 9, not 8, because keSpanku is tested before ProVerejnost
    // alone.
    if (v.SAsistenci)
        trida = 11;
    else if (v.ProVerejnost && v.keSpanku && v.PocetUbOsob > 0)
        trida = 10;
    else if (v.keSpanku)
        trida = 9;
    else if (v.ProVerejnost)
        trida = 8;
    const bool t789 = trida >= 7 && trida <= 9;

    // This value stands when none of the branches below applies, so a building gets category 2
    // only by meeting one of its conditions.
    int kategorie = 3;
    // The strictest category is tested first and one condition is enough. The limits are
    // exclusive, and an amount counts only with its flag set. The height limit depends on the
    // class: with nothing else set, a height of 30 gives category 4 in class 10, but not in class
    // 8.
    if ((h > 45 && t789) || (h > 22.5 && trida >= 10) || (h > 6 && trida == 11 && AS > 10) || P > 2 || NP > 1000
        || AS > 100 || UB > 100 || (v.SkladovaciNadrze && v.VelikostSkladovaciNadrze > 5000)
        || (v.Tunel && v.DelkaTunelu > 1000) || v.Metro || (v.SkladStreliva && v.MnozstviStreliva > 200000)
        || v.Vybusniny) {
        kategorie = 4;
    } else if (v.KulturniPamatka || (v.HorlaveKapaliny && v.MnozstviKapaliny > 5)
               || (v.HorlavePlyny && v.objemPlynu > 600) || (v.ZasobnikPlynu && v.objemZasobniku > 5) || v.Pyrotechnika
               || (v.Toxicita
                   && ((v.TypToxicity == 0 && v.MnozstviToxicLatek > 100)
                       || (v.TypToxicity == 1 && v.MnozstviToxicLatek > 1000)
                       || (v.TypToxicity == 2 && v.MnozstviToxicLatek > 1000)))
               || v.StalyUkryt) {
        // The value equals the default, but the branch is needed: it keeps these buildings from
        // reaching the relief below. A small KulturniPamatka stays at 3 even if its area and
        // height would qualify for 2.
        kategorie = 3;
    } else if ((A <= 200 && h <= 9 && NP <= 100 && P <= 1 && t789)
               || (P == 0 && h <= 9 && NP <= 100 && A <= 500 && trida == 7 && N <= 2)
               || (P == 1 && h <= 9 && NP <= 100 && A <= 500 && trida == 7 && N <= 2 && !v.PobytVPodzemi)
               || (h <= 9 && NP <= 100 && A <= 600 && N <= 1 && trida == 8 && SV <= 12 && P == 0)
               || (h <= 9 && A <= 800 && trida == 9 && v.JenBydleni && P <= 1)
               || (h <= 9 && NP <= 100 && A <= 1000 && trida == 7 && N <= 1 && SV <= 12 && P == 0)
               || (h <= 9 && NP <= 100 && A <= 200 && P <= 1 && trida == 10 && N <= 2 && UB <= 20) || v.SplnujePar7o2a
               || (v.Tunel && v.DelkaTunelu <= 100) || v.ZdrojVody || v.PristupKomunikace) {
        // One alternative is enough, and the last flags need no size limit. For class 7 with
        // height 8, 40 persons, UzPodl 2 and NadPodl 2, an area of 450 passes the second
        // alternative and gives 2; an area of 550 passes none and leaves 3.
        kategorie = 2;
    }
    // This flag overrides everything calculated above, even a category 4, and also replaces the
    // class with 6.
    if (v.StavbaKategorie0)
        return {1, 6};
    return {kategorie, trida};
}

QString tKategorie::KatStavby() const
{
    // Codes outside 1 to 4, such as the 0 of a default tKategorie, give an empty text instead of
    // reading past the array.
    return kategorie >= 1 && kategorie <= 4 ? kKategorie[kategorie - 1] : QString();
}

QString tKategorie::TridaStavby() const
{
    return trida >= 6 && trida <= 11 ? kTridy[trida - 6] : QString();
}

QString tKategorie::Kategorie() const
{
    // Category 2 with class 9 gives "KI T3"; category 1 with class 6 gives just "K0".
    const QString k = u"K"_s + KatStavby();
    return trida >= 7 && trida <= 11 ? u"%1 T%2"_s.arg(k).arg(trida - 6) : k;
}

QString tKategorie::KategorieStavby() const
{
    // Category 3 with class 8 gives "kategorie stavby II, druhá třída využití".
    return Format(u"kategorie stavby %s, %s", {KatStavby(), TridaStavby()});
}

QString tKategorie::Popis() const
{
    switch (kategorie) {
    case 1: return u"PBŘ se nevypracovává."_s;
    case 2: return u"PBŘ se vypracovává, ale nepodléhá kontrole."_s;
    case 3: return u"PBŘ se vypracovává a podléhá kontrole HZS kraje."_s;
    case 4: return u"PBŘ se vypracovává a podléhá kontrole MV-GŘ HZS ČR."_s;
    default: return QString();
    }
}

QString tKategorie::Label() const
{
    return Format(u"%s - kategorie stavby %s, %s. %s", {Kategorie(), KatStavby(), TridaStavby(), Popis()});
}

QString KategorieInformace()
{
    QStringList lines{u"Kategorie stavby:"_s};
    for (int k = 1; k <= 4; ++k) {
        // Class 6 makes Kategorie() leave out the " T" part, so the line names the category alone.
        const tKategorie kat{k, 6};
        lines << kat.Kategorie() + u" - "_s + kat.Popis();
    }
    lines << QString() << u"Třída využití:"_s;
    // The category 2 is only a filler here, as TridaStavby() looks at the class alone.
    for (int t = 7; t <= 11; ++t)
        lines << u"T%1 - %2"_s.arg(t - 6).arg(tKategorie{2, t}.TridaStavby());
    return lines.join(u'\n');
}

QString VypocetKategorieStavby(tPol& budova)
{
    try {
        // Everything is read and decided before the first write, so a failed read leaves the
        // stored results as they were.
        const tKategorieVstupy v = tKategorieVstupy::Read(budova);
        const tKategorie k = VypocetKategorie(v);
        const int typ = v.TypToxicity;
        // The text is written whether or not the Toxicita flag is set; a type outside 0 to 2
        // clears it.
        budova.WriteStr(klic::TypToxicityStr, typ >= 0 && typ <= 2 ? kToxicita[typ] : QString());
        budova.WriteResult(u"KatStavby"_s, k.KatStavby());
        budova.WriteResult(u"TridaStavby"_s, k.TridaStavby());
        budova.WriteResult(u"Kategorie"_s, k.Kategorie());
        budova.WriteResult(u"KategorieStavby"_s, k.KategorieStavby());
        return k.Label();
    } catch (const Exception& e) {
        // The message takes the place of the label text. Exceptions of other types pass on to the
        // caller.
        return e.message();
    }
}

} // namespace kx
