/*
 * Checks an escape route by comparing the time people need to leave with the time allowed, and
 * derives the least width and the limit length from the difference. The route prepares its shared
 * fields, the base calculation runs the segments, and the route then takes the worst segment
 * values and finds tumax and umin. After that it returns to the segments for the results that
 * depend on tumax. Segments read Te, EsU, SkDelkaCesty and tumax straight from the route, so this
 * order has to be kept.
 */
#include "model/csn0804/Cesta04.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Usek.h"

#include "model/common/Cesta.h"
#include "standards/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Start value for the searches for a minimum: it is far above real speeds and widths, so the first
// segment replaces it.
constexpr double cMnoho = 1E100;

// Route kinds of the person coefficients and their rows of the tumax table.
enum : int { drNechranena = 0, drCastecneA = 1, drCastecne = 2, drChranenaA = 3, drChranenaB = 4, drChranenaC = 5 };

// Decides where Tumax looks for the 1.5-fold extension: in klic::Cx for these four norms, in two
// switches of the compartment for the others.
bool Rodina02(int norma)
{
    return norma == nCSN730802 || norma == nCSN730833 || norma == nCSN730835 || norma == nCSN730834_02;
}

} // namespace

// --- tUsekCesty04 ---

tCesta04* tUsekCesty04::Cesta04() const
{
    return dynamic_cast<tCesta04*>(Cesta());
}

QString tUsekCesty04::KlicTu() const
{
    return u"*Tu*"_s;
}

// Calculates the segment's speed, capacity and time. The route must have set Te, EsU and Zrychleni
// beforehand.
void tUsekCesty04::Spocti()
{
    tUsekCesty::Spocti();
    tCesta04* cesta = Cesta04();
    if (!cesta)
        return;
    if (Data)
        ++ModelContext(*Data).VypoctyUsekuCesty04;
    Vysledky.te = cesta->Te;
    if (Usk == 0)
        Error(u"Nulový počet únikových pruhů!"_s);
    const double Es = cesta->EsU;
    lu = ReadFloat(klic::DelkaCesty);
    const double L = cesta->SkDelkaCesty;
    const bool nechranena = cesta->Nechranena();
    const int plocha = cesta->ReadInteger(klic04::PlochaNaOs);
    const rRychlost r = RychlostUniku04(UnikPo, nechranena && plocha == 0);
    vu = r.vu;
    Ku = r.Ku;
    // This increase and the next are tested separately and multiply when both apply: a speed of 30
    // becomes 37.5 and then 46.875.
    if (nechranena && plocha == 2)
        vu *= 1.25;
    if (cesta->TypCesty() == 0 && cesta->Zrychleni)
        vu *= 1.25;
    // Exactly 35° still counts as normal. Only whole half degrees are charged: 36.75° gives 3.5,
    // cut to 3, so Ku drops by 2.25 and vu by 1.5.
    if ((UnikPo == 1 || UnikPo == 2) && SklonSchodu > 35) {
        // Every half degree above 35° slows the stairs.
        const double d = std::trunc((SklonSchodu - 35) * 2);
        Ku -= 0.75 * d;
        vu -= 0.5 * d;
    }
    // Walking time plus a share of the passing time in proportion to lu/L. With lu=20, vu=30,
    // Es=100, Ku=50, Usk=2 and L=40, tu1 is 0.5, tu2 is 1 and Tu is 1 * 20 / 40 + 0.5 = 1.
    tu1 = Div(0.75 * lu, vu);
    tu2 = Div(Es, Checked(Ku * Usk));
    Tu = Checked(Div(tu2 * lu, L) + tu1);
    u = Div(Es, Ku);
    // A segment needs at least one lane, so a quotient such as 0.2 becomes 1; larger ones go
    // through UpravaNahoru.
    u = u < 1 ? 1 : UpravaNahoru(u);
    Upoz = u;
    Vysledky.tu = Tu;
    // Provisional, because the route has reset tumax to 0 at this point; ZapisUseky repeats it
    // with the final value.
    ZapisMaxDelku();
}

// Solves the time formula for the length, with the passing time counted in full. For tumax=2.5,
// Es=100, Ku=50, Usk=2 and vu=30 the result is (2.5 - 1) * 30 / 0.75 = 60.
void tUsekCesty04::ZapisMaxDelku()
{
    if (const tCesta04* cesta = Cesta04())
        Vysledky.MaxDelka = std::fabs(Checked((cesta->tumax - Div(cesta->EsU, Checked(Ku * Usk))) * vu / 0.75));
}

// Shows the values of the whole route; only the limit length is read from the segment's own data.
// An error of the route replaces the text.
QString tUsekCesty04::GetResult()
{
    tCesta04* cesta = Cesta04();
    if (!cesta)
        return ErrorStr();
    if (!cesta->ErrorStr().isEmpty())
        return cesta->ErrorStr();
    const QStringView vzor =
        cesta->Rozsirena34
            ? u"Vyp.čas úniku tu = %n.  Max.čas úniku tumax= %n (koef. 1.5x). Min.šířka UC = %nm. te=%n. Maximální "
              u"délka = %nm. Délka cesty = %nm."
            : u"Vyp.čas úniku tu = %n.  Max.čas úniku tumax= %n. Min.šířka UC = %nm. te=%n. Maximální délka = %nm. "
              u"Délka cesty = %nm.";
    return Format(vzor, {cesta->Tu, cesta->tumax, cesta->MinSirkaCesty, cesta->Te, ReadFloat(u"<*MaxDelka*>"_s),
                         cesta->lu});
}

// --- tCesta04 ---

// The print lists of the 0804 editor: the editor of the other family for a 0834 compartment of
// the 0802 family, whose partly protected routes are of this class.
static const tPrintObjects* PrintList04(const tVarianta& v, const QString& name)
{
    // Without a neighbouring editor the variant's own one is kept, and without any editor the list
    // is null.
    IVypocet* editor = v.Editor();
    if (v.Usek() && v.Usek()->Norma == nCSN730834_02 && editor && editor->Soused())
        editor = editor->Soused();
    return editor ? editor->PrintList(name) : nullptr;
}

std::unique_ptr<tPol> tCesta04::CreatePol(const QString& name)
{
    return tPol::Make<tUsekCesty04>(name, this, PrintList04(*this, u"PrintUsekCesty"_s), Data,
                                    std::initializer_list<IEditorPanel*>{EditorPanel(u"pnCesta"_s)});
}

// The floor applies to small groups: a sum of 8 counts as 10.
double tCesta04::Es()
{
    return std::max(10.0, Checked(E1 * S1 + E2 * S2 + E3 * S3));
}

bool tCesta04::Garaze()
{
    return Usek() && Usek()->ReadBool(klic04::Garaze);
}

// The stored group is an index from zero, so 2 means type 3. A garage overrides it, and without a
// compartment type 1 is used.
int tCesta04::TypProvozu()
{
    if (Garaze())
        return 4;
    return Usek() ? Usek()->ReadInteger(klic04::SkupinaPV) + 1 : 1;
}

// Translates the route type into a row of the coefficient table. Type 2 splits by TypCastecne, and
// an unknown type asks for row -1.
void tCesta04::InitS1S2S3()
{
    int druh = drNechranena;
    switch (TypCesty()) {
    case 0:
    case 1: druh = drNechranena; break;
    case 2: druh = ReadInteger(klic::TypCastecne) == 0 ? drCastecneA : drCastecne; break;
    case 3: druh = drChranenaA; break;
    case 4: druh = drChranenaB; break;
    case 5: druh = drChranenaC; break;
    default: druh = -1; break;
    }
    const rS1S2S3 k = KoeficientyOsob04(druh, Soucasny());
    S1 = k.S1;
    S2 = k.S2;
    S3 = k.S3;
    // The segments are calculated next and need Es of these persons.
    EsU = Es();
}

// Exceeding maxosob is tolerated only under 0834, and there only with a second route or a
// protected route in the compartment. Tumax sets maxosob, so it has to run first.
bool tCesta04::OkPocetOsob()
{
    if (PocetOsob() <= maxosob)
        return true;
    if (!Je0834())
        return false;
    if (PocetCest() > 1)
        return true;
    tUsek* usek = Usek();
    return usek && usek->PocetChranenychCest() > 0;
}

bool tCesta04::OkVypocet()
{
    if (!tCesta::OkVypocet())
        return false;
    // The comparisons are written as negated conditions so that a NaN fails the check; tumax < Tu
    // would let it pass.
    if (!(tumax >= Tu) || !(umin >= 0 && umin <= u) || !OkPocetOsob())
        return false;
    if (Nechranena() && !(Te >= Tu || (Usek() && Usek()->ReadBool(klic04::dC3x))))
        return false;
    return true;
}

// Besides returning the allowed time it sets maxosob and Rozsirena34, which the person check and
// the result text read later.
double tCesta04::Tumax()
{
    tPol* usek = Usek();
    const int norma = usek ? usek->Norma : 0;
    double t = 0;
    if (norma == nCSN730834_02) {
        rTab0834 r;
        if (Tab0834(ReadInteger(klic::Typ34), r)) {
            t = PocetCest() > 1 ? r.tumaxVice : r.tumax1;
            // A zero in the table means that the chosen number of routes is not permitted for this
            // type.
            if (t == 0)
                Error(u"Podle 5.6.1 5b musí být zadáno více únikových cest."_s);
            const bool podzemi = usek->ReadInteger(klic::Podzemi) != 0;
            maxosob = static_cast<int>(std::lround(podzemi ? r.osobPod : r.osobNad));
            // Has to follow the assignment of maxosob, which OkPocetOsob compares with.
            if (!OkPocetOsob())
                Error(Format(u"Počet osob přesahuje podmínku z ČSN 73 0834 čl. 5.6.11 tab.2! Maximum je %d",
                             {maxosob}));
        }
    } else {
        t = Tumax04(RadekTumax04(TypCesty(), TypProvozu(), ReadInteger(klic::TypCastecne)), PocetCest() > 1);
    }
    if (Je0834()) {
        const int cx = usek->ReadInteger(klic::Cx);
        Rozsirena34 = (Rodina02(norma) && (cx == 2 || cx == 3))
                      || (!Rodina02(norma) && (usek->ReadBool(klic04::cbSamHasZar) || usek->ReadBool(klic04::cbSamOdv)));
        // The extension applies to the time already chosen, so 2.5 becomes 3.75.
        if (Rozsirena34)
            t *= 1.5;
    }
    return t;
}

// Fields read by the segments are set before the base calculation, the others are gathered after
// it. A calculation error marks the route as failing and is then thrown on to the caller.
void tCesta04::Spocti()
{
    Zrychleni = ReadBool(klic04::Zrychleni);
    Rozsirena34 = false;
    tumax = lumax = umin = 0;
    tPol* usek = Usek();
    // The segments show te of this calculation.
    Te = usek ? usek->ReadFloat(u"*Te*"_s) : 0;
    try {
        tCesta::Spocti();
        maxosob = 65535;
        EsU = Es();
        // The slowest segment governs the whole route. A zero speed is skipped, and u takes the
        // actual lanes Usk of the narrowest segment, not the lanes u that the segment requires.
        Ku = vu = u = cMnoho;
        lu = DelkaCesty();
        for (int i = 0; i < PocetUseku(); ++i) {
            auto* s = dynamic_cast<tUsekCesty04*>(UsekCesty(i));
            if (!s)
                continue;
            Ku = std::min(Ku, s->Ku);
            if (s->vu != 0)
                vu = std::min(vu, s->vu);
            u = std::min(u, s->Usk);
        }
        // A segment without lanes ends the calculation here, before Ku * u becomes a zero divisor.
        if (u == 0) {
            umin = 0;
            return;
        }
        // Under 0834 no more than four lanes are credited, however wide the route is.
        if (Je0834() && u > 4)
            u = 4;
        tumax = Tumax();
        if (Je0834() && Tu > tumax)
            Error(Format(u"Tu (%n) je větší než povoluje ČSN 73 0834 čl. 5.6.1 tab.1! Maximum je %n", {Tu, tumax}));
        lumax = Checked(Div(vu, 0.75) * (tumax - Div(EsU, Checked(Ku * u))));
        // Time left for passing once the walking is done. With tumax=2.5, lu=40 and vu=30 it is
        // 1.5; Es=100 and Ku=50 then need 100 / 75 = 1.33 lanes before rounding.
        const double zbyva = Checked(tumax - Div(0.75 * lu, vu));
        if (zbyva <= 0)
            Error(u"Jste mimo rozsah platnosti vzorce 9.13.1 ČSN 73 0804"_s);
        umin = ZaokrouhliUmin(Div(EsU, Checked(zbyva * Ku)));
        // These minimum widths come after the rounding and can only raise umin.
        if (Nechranena())
            umin = std::max(umin, 1.0);
        if (Garaze() || (usek && usek->Norma == nCSN730845) || (CastChranena() && Je0834()))
            umin = std::max(umin, 1.5);
        MinSirkaCesty = SirkaUnikoveCesty(umin);
        fVysledky.SirkaCesty = skSirkaCesty;
        fVysledky.DelkaCesty = lu;
        fVysledky.Tu = Tu;
        fVysledky.Tumax = tumax;
        fVysledky.MaxDelka.reset();
        fVysledky.MinSirka = MinSirkaCesty;
        if (Nechranena() && Tu > Te && !(usek && usek->ReadBool(klic04::dC3x)))
            Error(Format(u"Nutno řešit odvětrání únikových cest (%n>%n)! Viz. čl. 10.1.2", {Tu, Te}));
        // OkVypocet compares tumax, umin, u and Te, so it is asked only after all of them are
        // final.
        fVysledky.Vyhovuje = OkVypocet() ? u"ano"_s : u"ne!"_s;
        ZapisUseky();
    } catch (const ECalcError& e) {
        fVysledky.Vyhovuje = u"ne!"_s;
        // The message follows every other result, as it always did.
        ZapisVysledky();
        WriteResult(u"*Error*"_s, e.message());
        throw;
    }
}

void tCesta04::ZapisUseky()
{
    // The segments were calculated with the route (tCesta::Spocti) before tumax was known: what
    // depends on it waits for it.
    for (int i = 0; i < PocetUseku(); ++i) {
        tUsekCesty* s = UsekCesty(i);
        if (auto* s04 = dynamic_cast<tUsekCesty04*>(s))
            s04->ZapisMaxDelku();
        else
            s->Vypocet();
        s->Vysledky.MinSirka = MinSirkaCesty;
        // Judged for each segment by its own lanes and time, so one segment can fail while the
        // others pass.
        s->Vysledky.Vyhovuje = s->Usk >= umin && tumax >= s->Tu ? u"ano"_s : u"ne!"_s;
        // Also when the segment wrote its results already: they are written again with these.
        s->Vysledky.zapsat = true;
    }
}

// --- tVarCesty04 ---

std::unique_ptr<tPol> tVarCesty04::CreatePol(const QString& name)
{
    return tPol::Make<tCesta04>(
        name, this, PrintList04(*this, u"PrintCesta"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnUnikCesta"_s), EditorPanel(u"pcCestyExt"_s)});
}

} // namespace kx
