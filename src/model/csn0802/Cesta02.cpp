/*
 * Calculates escape routes and their segments, and judges them by lanes, time and length. A route
 * first settles the assembly-space state (CSN31, VP, VPx, SHk) and the smoke time Te, and only
 * then runs the base calculation, because the segments read that state back through Cesta02().
 * Each calculated segment derives its lane capacity, required lanes and evacuation time. The limit
 * length is known only after the segments, so the route saves their results a second time at the
 * end. Failed checks are raised as errors, which leave the remaining steps of that calculation
 * undone.
 */
#include "model/csn0802/Cesta02.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/TableValue.h"
#include "model/common/Usek.h"

#include "model/common/Cesta.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const StandardsTables& Tabulky()
{
    return StandardsTables::instance();
}

// A compartment's key (of the schema, or the name of a result); a route outside a compartment
// reads nothing.
template <typename Key>
double UsekFloat(const tPol* usek, const Key& key)
{
    // The const_cast lets callers hold the compartment as const although the read functions are
    // not const.
    return usek ? const_cast<tPol*>(usek)->ReadFloat(key) : 0;
}

template <typename Key>
int UsekInteger(const tPol* usek, const Key& key)
{
    return usek ? const_cast<tPol*>(usek)->ReadInteger(key) : 0;
}

template <typename Key>
bool UsekBool(const tPol* usek, const Key& key)
{
    return usek ? const_cast<tPol*>(usek)->ReadBool(key) : false;
}

// A compartment calculated for a route may calculate routes itself (the ČSN 73 0834
// comparison): it is calculated once, not again from inside.
thread_local bool gPocitaSeUsek = false;

} // namespace

// --- tVarCesty02 ---

bool tVarCesty02::Tisknout()
{
    if (!tVarCesty::Tisknout())
        return false;
    // Type 2 is printed only when the compartment's norm is nCSN730834_02; without a compartment
    // it is not printed.
    const bool je342 = Usek() && Usek()->Norma == nCSN730834_02;
    return !(ReadInteger(klic::TypCesty) == 2 && !je342);
}

std::unique_ptr<tPol> tVarCesty02::CreatePol(const QString& name)
{
    return tPol::Make<tCesta02>(
        name, this, EditorPrintList(u"PrintCesta"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnUnikCesta"_s), EditorPanel(u"pcCestyExt"_s)});
}

int tVarCesty02::PocetShrOsob()
{
    int sum = 0;
    for (tCesta* c : Cesty())
        if (auto* c02 = dynamic_cast<tCesta02*>(c))
            sum += c02->PocetShrOsob();
    return sum;
}

// --- tUsekCesty02 ---

tCesta02* tUsekCesty02::Cesta02() const
{
    return dynamic_cast<tCesta02*>(Cesta());
}

bool tUsekCesty02::Pocitany() const
{
    // A route needs a variant with an item list before its segments count; a partly protected
    // route leaves its segments uncalculated.
    tCesta02* c = Cesta02();
    return c && c->Varianta() && c->Varianta()->Polozky() && !c->CastChranena();
}

void tUsekCesty02::Vypocet()
{
    // Spocti uses the route without a null check, so this test has to stay ahead of the base
    // calculation.
    if (!Pocitany())
        return;
    if (Data)
        ++ModelContext(*Data).VypoctyUsekuCesty02;
    tUsekCesty::Vypocet();
}

void tUsekCesty02::Spocti()
{
    tUsekCesty::Spocti();
    tCesta02* c = Cesta02();
    const double Es = c->Es();
    const bool nechranena = c->Nechranena();
    // The adjustment applies to unprotected routes alone; on a protected one the stored choice is
    // ignored and Ku is adjusted with 0.
    const int zmenit = nechranena ? c->ReadInteger(klic02::ZmenitO25) : 0;
    const tRychlost02 r = RychlostUniku02(UnikPo);
    const double Ku = Zmenit25(r.Ku, zmenit);
    // The protected table is indexed from 0, so route type 3 reads column 0 and type 4 reads
    // column 1.
    K = zTabulky(nechranena ? Tabulky().TabK->Nechranena(c->A(), c->PocetCest() > 1, UnikPo)
                            : Tabulky().TabK->Chranena(c->ReadInteger(klic::SPB), c->TypCesty() - 3, UnikPo),
                 u"K", cTabulkaUnikovychCest);
    if (nechranena)
        K = Zmenit25(K, zmenit);
    // The stair correction must come after the table value and its adjustment, because the
    // required lanes are derived from the final K.
    K = KapacitaNaSchodech02(K, UnikPo, SklonSchodu);
    Upoz = PotrebnePruhy02(Es, K);
    // In an assembly space at most 6 lanes are counted. With Usk = 3 a calculated need of 1.5
    // lanes is raised to 2, which also widens the reported minimum width.
    if (c->JeShrPr()) {
        if (Usk > 6)
            Usk = 6;
        else if (Upoz < 2)
            Upoz = 2;
    }
    // Raised before DobaUniku02 so that no time is calculated for zero lanes.
    if (Usk == 0)
        Error(u"Není k dispozici žádný únikový pruh"_s);
    Tu = DobaUniku02(ReadFloat(klic::DelkaCesty), r.vu, Es, Ku, Usk, c->JeShrPr());
    SaveVypocet();
}

void tUsekCesty02::SaveVypocet()
{
    tUsekCesty::SaveVypocet();
    tCesta02* c = Cesta02();
    if (!c)
        return;
    // The yes/no here covers the lanes alone; the length is judged in OkVypocet. Route types
    // without a limit length store cNeniHodnota in its place.
    Vysledky = tVysledky{true, c->KontrolovatMezniDelku() ? c->MezDelkaCesty : cNeniHodnota,
                         SirkaUnikoveCesty(Upoz), Usk >= Upoz ? u"ano"_s : u"ne!"_s, c->Te, Tu};
    if (!c->ZapisujeUseky())
        ZapisVysledky();
}

bool tUsekCesty02::OkVypocet()
{
    tCesta02* c = Cesta02();
    // Written as !(K > 0) so that a NaN capacity fails as well as zero or a negative one.
    if (!tUsekCesty::OkVypocet() || !c || !(K > 0) || Usk < Upoz)
        return false;
    // The length compared is the whole route's, not this segment's. MezDelkaCesty has already been
    // through Uprav, so the route length gets the same treatment.
    return !c->KontrolovatMezniDelku() || c->MezDelkaCesty >= Uprav(c->SkDelkaCesty);
}

QString tUsekCesty02::GetResult()
{
    tCesta02* c = Cesta02();
    if (!c)
        return tUsekCesty::GetResult();
    const double minSirka = SirkaUnikoveCesty(Upoz);
    QString s = c->KontrolovatMezniDelku()
                    ? Format(u"Max.délka = %n m. Min.šířka = %n m.", {c->MezDelkaCesty, minSirka})
                    : Format(u"Min.šířka = %n m.", {minSirka});
    tPol* usek = c->Usek();
    const bool pocitatTu = UsekBool(usek, klic02::PocitatTu);
    if (pocitatTu)
        s += Format(u" Pravd.doba evak. tu = %n min. Čas zakouř. te = %n.", {c->Tu, c->Te});
    s += Format(u" Délka cesty = %nm.", {c->SkDelkaCesty});
    // This is the compartment's own time, not c->Te, which Spocti may have divided by the
    // coefficient c. Zero means no time is available and never asks for the measure: 2.5 against
    // Tu = 3 does, 0 against 3 does not.
    const double teUseku = UsekFloat(usek, u"*TeUsek*"_s);
    const bool nutnoSOZb = pocitatTu && 0 < teUseku && teUseku < c->Tu;
    // Written for false as well, so an earlier true does not survive. Asking for the result text
    // therefore changes the compartment.
    if (usek)
        usek->WriteResult(u"NutnoSOZb"_s, nutnoSOZb);
    // Cx 7 suppresses only the note; the stored result stays true.
    if (nutnoSOZb && UsekInteger(usek, klic::Cx) != 7)
        s += u" Nutné ZOKT!"_s;
    if (c->CSN31) {
        if (c->SHk > 1)
            s += Format(u" %d/%0.0n=%n SP (VP%d)", {c->PocetShrOsobVarianty(), c->VPx, c->SHk, c->VP});
        else
            s += u" Není shromažďovací prostor dle ČSN 730831."_s;
    }
    return s;
}

// --- tCesta02 ---

void tCesta02::InitS1S2S3()
{
    const tSoucinitele02 s = SouciniteleOsob02(TypCesty(), Soucasny());
    S1 = s.S1;
    S2 = s.S2;
    S3 = s.S3;
}

int tCesta02::PocetCest()
{
    const int base = tCesta::PocetCest();
    // Type 1 ignores the base count and lets Unik2 decide between one and two routes. Type 2 keeps
    // the base count but turns 0 into 2.
    switch (ReadInteger(klic::TypPavlace)) {
    case 1: return ReadBool(klic::Unik2) ? 2 : 1;
    case 2: return base == 0 ? 2 : base;
    default: return base;
    }
}

double tCesta02::AUseku()
{
    const tPol* usek = Usek();
    return UsekBool(usek, klic02::zAu) ? UsekFloat(usek, klic02::Au) : UsekFloat(usek, klic::a);
}

double tCesta02::A()
{
    return ReadInteger(klic::TypPavlace) != 0 ? ReadFloat(klic::a) : AUseku();
}

bool tCesta02::KontrolovatMezniDelku()
{
    const int t = TypCesty();
    return t >= 0 && t <= 3;
}

int tCesta02::PocetShrCest()
{
    int n = 0;
    for (tCesta* c : Cesty())
        if (c && c->ProvedeniUseku() == 0)
            ++n;
    return n;
}

int tCesta02::PocetShrOsob()
{
    // For type 1 the persons count only if some route of the variant has ProvedeniUseku 1.
    // Returning at the first match keeps several such routes from adding the same persons
    // repeatedly.
    if (TypCesty() != 1)
        return PocetOsob();
    for (tCesta* c : Cesty())
        if (c && c->ProvedeniUseku() == 1)
            return PocetOsob();
    return 0;
}

int tCesta02::PocetShrOsobVarianty()
{
    auto* var = dynamic_cast<tVarCesty02*>(Varianta());
    return var ? var->PocetShrOsob() : PocetShrOsob();
}

double tCesta02::MezDelka()
{
    // Protected routes have a fixed limit, so none of the extensions below reach them.
    if (!Nechranena())
        return 120;
    const tPol* usek = Usek();
    tMezDelka02 m;
    m.viceCest = PocetCest() > 1;
    m.podzemi = UsekInteger(usek, klic::Podzemi);
    m.Hpu = UsekFloat(usek, klic::Hpu);
    double L = 0;
    // The single balcony direction with VsechnySHZ set starts from 20 instead of the table.
    // Otherwise the stricter-case flag is set by any underground floor or by Hpu above 45; exactly
    // 45 does not set it.
    if (ReadInteger(klic::TypPavlace) == 1 && ReadBool(klic::Unik1) && ReadBool(klic::VsechnySHZ))
        L = 20;
    else
        L = Tabulky().TabMezCesta->MezDelka(A(), m.viceCest, m.podzemi > 0 || m.Hpu > 45);
    m.prodlouzeniA = ReadBool(klic::ProdlouzeniA);
    m.Cu = UsekFloat(usek, klic::Cu);
    m.CzTab = UsekBool(usek, klic::CzTab);
    m.Cx = UsekInteger(usek, klic::Cx);
    // The compartment's a is passed separately, since the table above used A(), which on a balcony
    // is the route's own value.
    m.aUseku = AUseku();
    m.prodlouzeniB = ReadBool(klic::ProdlouzeniB);
    m.prodlouzeniC = ReadBool(klic::ProdlouzeniC);
    m.neSousedniRiziko = ReadBool(klic::NeSousedniRiziko);
    m.sousedniUsek = ReadFloat(klic::SousedniUsek);
    m.prodlouzeniD = ReadBool(klic::ProdlouzeniD);
    m.osobSamPoh = ReadInteger(klic::PocOsobSamPoh);
    return MezDelkaNechranene02(L, m);
}

void tCesta02::Shromazdovani()
{
    const tPol* usek = Usek();
    // VP also forms the key of the variant's limit, so class 2 reads "shr.VP2".
    VP = TridaShrProstoru02(UsekInteger(usek, klic::Podzemi), UsekFloat(usek, klic::Hpu));
    tPol* var = Varianta();
    const QString key = Format(u"shr.VP%d", {VP});
    if (!var || var->ReadStr(key).isEmpty())
        Error(u"Není zadán shromážďovací prostor!"_s);
    VPx = var->ReadFloat(key);
    // An entered zero gets its own message and has to be stopped before it becomes the divisor of
    // SHk.
    if (VPx == 0)
        Error(Format(u"Vybraný shromážďovací prostor VP%d nejde použít!", {VP}));
    // 600 persons with VPx = 200 give SHk = 3, which class 3 still accepts; 601 persons give 3.005
    // and are refused there but pass class 2.
    SHk = Div(PocetShrOsobVarianty(), VPx);
    if (VP == 2 && SHk > 4)
        Error(u"Pro VP2 je maximální hodnota SP=4!"_s);
    if (VP == 3 && SHk > 3)
        Error(u"Pro VP3 je maximální hodnota SP=3!"_s);
    const int potreba = PotrebneCestyZeShr02(SHk);
    if (SHk > 1 && PocetShrCest() < potreba)
        Error(Format(u"Ze shromažďovacího prostoru SP=%n musí být minimálně %d cesty!", {SHk, potreba}));
}

void tCesta02::Spocti()
{
    // Cleared first so that a check failing below cannot leave the previous run's values behind;
    // JeShrPr() then also reads false.
    VP = 0;
    CSN31 = false;
    SHk = 0;
    VPx = 0;
    tPol* usek = Usek();
    if (Nechranena()) {
        if (ReadInteger(klic::TypPavlace) == 1 && ReadBool(klic::Unik1) && !ReadBool(klic::VsechnySHZ))
            Error(u"Pro jeden směr úniku z pavlače musí být ve všech okolních PU SHZ (viz. 9.4.13 a2)"_s);
        // With a single route and a above 1.3, 10 persons are still accepted and 11 are refused.
        if (PocetCest() == 1 && Uprav(A()) > Uprav(1.3) && PocetOsob() > 10)
            Error(u"Nelze použít jedna nechráněna UC (viz. pozn.1 v tabulce 19)"_s);
    }
    tPol* var = Varianta();
    CSN31 = var && var->ReadBool(klic02::CSN31);
    if (CSN31)
        Shromazdovani();
    // Written also without ČSN 73 0831, so that a variant no longer assessed by it prints plain.
    if (var)
        var->WriteBool(u"*CSN31*"_s, JeShrPr());

    Te = UsekFloat(usek, u"*TeUsek*"_s);
    // A zero time triggers one calculation of the compartment, unless one started by a route is
    // already running on this thread.
    if (Te == 0 && usek && !gPocitaSeUsek) {
        gPocitaSeUsek = true;
        {
            // The guard clears the flag on every exit from the block, including exceptions the
            // catch below does not handle; a flag left set would block later calculations on this
            // thread.
            const auto done = qScopeGuard([] { gPocitaSeUsek = false; });
            try {
                usek->Vypocet();
            } catch (const ECalcError& e) {
                // The error stays with the compartment and the route continues, possibly with Te
                // still 0.
                usek->SetErrorStr(e.message());
            }
        }
        Te = UsekFloat(usek, u"*TeUsek*"_s);
    }
    // Relies on SHk from Shromazdovani. A time of 3 with c = 0.75 becomes 4; a zero c leaves Te
    // unchanged.
    if (JeShrPr()) {
        const double c = UsekFloat(usek, klic::c);
        if (c != 0)
            Te = Div(Te, c);
    }

    tCesta::Spocti();

    // Tu is checked after the base calculation; exactly 4 still passes.
    if (TypCesty() == 3 && Tu > 4)
        Error(u"Nevyhovuje čas úniku na CHÚC A!"_s);
    // Has to be set before OkVypocet() and the second SaveVypocet() below, which both read it.
    MezDelkaCesty = Uprav(MezDelka());
    // Without segments the widths keep their cleared 0, not the search's starting value.
    if (PocetUseku() > 0) {
        fVysledky.SirkaCesty = skSirkaCesty;
        fVysledky.MinSirka = MinSirkaCesty;
    }
    fVysledky.DelkaCesty = SkDelkaCesty;
    fVysledky.MaxDelka = KontrolovatMezniDelku() ? MezDelkaCesty : cNeniHodnota;
    fVysledky.Vyhovuje = OkVypocet() ? u"ano"_s : u"ne!"_s;
    // The segments were calculated above; their results take the route's limit length, which
    // needs their lanes first.
    for (int i = 0; i < PocetUseku(); ++i)
        if (auto* u = dynamic_cast<tUsekCesty02*>(UsekCesty(i)); u && u->Pocitany())
            u->SaveVypocet();
}

void tCesta02::Vypocet()
{
    tCesta::Vypocet();
    // An error raised in Spocti skips the lines that fill the verdict, so the negative verdict and
    // the message are written here.
    if (!ErrorStr().isEmpty()) {
        WriteResult(u"*Vyhovuje*"_s, u"ne!"_s);
        WriteResult(u"*Error*"_s, ErrorStr());
    }
}

QString tCesta02::GetResult()
{
    if (CastChranena() && !(Usek() && Usek()->Norma == nCSN730834_02))
        return u"ČSN 73 0802 neobsahuje tento typ cesty"_s;
    return tCesta::GetResult();
}

bool tCesta02::OkVypocet()
{
    if (!tCesta::OkVypocet() || PocetOsob() < 1)
        return false;
    // A route without segments has no lanes or length to judge, so having persons and passing the
    // base check is enough.
    if (PocetUseku() == 0)
        return true;
    if (skPocetPruhu < MinPocetPruhu)
        return false;
    return !KontrolovatMezniDelku() || MezDelkaCesty >= Uprav(SkDelkaCesty);
}

std::unique_ptr<tPol> tCesta02::CreatePol(const QString& name)
{
    return tPol::Make<tUsekCesty02>(name, this, EditorPrintList(u"PrintUsekCesty"_s), Data,
                                    std::initializer_list<IEditorPanel*>{EditorPanel(u"pnCesta"_s)});
}

} // namespace kx
