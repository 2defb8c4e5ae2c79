/*
 * Calculates the smoke outlet area, the air supply area and the number of flaps for a smoke
 * section, by one of two methods that the owning variant selects. tVetrani gathers its stored
 * fields and its areas into one input record, VypocetVetrani checks the shared limits and hands
 * over to VypocetDIN or VypocetNFS, and Prevzit copies the result record back into the object. A
 * broken limit travels as an exception until tVetrani::Vypocet turns it into the object's error
 * text, which GetResult and ShortPrint look at before any number. An area has no calculation of
 * its own and triggers that of its owner.
 */
#include "model/common/Vetrani.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/PrintObj.h"
#include "model/base/TableValue.h"
#include "model/base/WindowInterfaces.h"
#include "standards/AlfaTables.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A limit of the method: the text with the object error suffix.
[[noreturn]] void Chyba(const QString& msg)
{
    throw ECalcError(Format(u"%s !", {msg}));
}

// Rounded up to a whole count; a count beyond the integer range is an overflow.
int NahoruInt(double v)
{
    // The range is tested while the value is still a double, because converting a double outside
    // the int range is undefined. 2.1 becomes 3.
    const double c = std::ceil(Checked(v));
    if (c > std::numeric_limits<int>::max() || c < std::numeric_limits<int>::min())
        throw ECalcError(QString::fromUtf16(cChybaPreteceni));
    return static_cast<int>(c);
}

// A table value; a value the table does not give stops the calculation instead of becoming a
// number.
template <typename F>
double Tabulka(const tTabAlfa* tab, const char16_t* nazev, F lookup)
{
    if (tab == nullptr)
        Chyba(u"Tabulka součinitele alfa není k dispozici"_s);
    double v = 0;
    try {
        v = lookup();
    } catch (const ECalcError&) {
        // Passed on unchanged, because its text is already complete; any other Exception is raised
        // again as an ECalcError with the suffix added, so callers meet one kind of calculation
        // error.
        throw;
    } catch (const Exception& e) {
        Chyba(e.message());
    }
    return zTabulky(v, u"alfa", nazev);
}

void KontrolaPrivodu(double Sodvod, double Sprivod)
{
    // Both methods derive Sprivod as Cprivod times Sodvod, so with a positive outlet area this
    // stops a Cprivod below 1.
    if (Sodvod > Sprivod)
        Chyba(Format(u"Plocha přívodu vzduchu (%n) musí být větší než plocha odvodu vzduchu (%n).", {Sprivod, Sodvod}));
}

void VypocetDIN(const rVetraniVstup& in, const rTabulkyVetrani& tabs, rVetraniVysledek& r)
{
    const double h = in.Hcku;
    const double z = in.Z;
    const double d = h - z;
    const double hsch = in.HschCKU;
    if (in.Sklapky > 9)
        Chyba(u"Maximální plocha klapky je 9 m2 (viz. čl. 7.2.2)"_s);
    if (hsch >= h)
        Chyba(u"Výška kouřové zástěny nemůže být větší, než světlá výška"_s);
    // m is the least height the smoke curtain must have. It starts at the present height, so the
    // test m > hsch below stays false where nothing more is demanded, as for d under 2.5. With h =
    // 6 and z = 3, d is 3 and the demand is 3.5; a curtain of 1 raises m to 3.5.
    double m = hsch;
    if (d >= 2.5 && d <= 4) {
        if (hsch < z + 0.5)
            m = z + 0.5;
    } else if (d > 4) {
        if (z > hsch)
            m = z;
        if (hsch < 1)
            m = 1;
    }
    r.dkor = d;
    r.Sk = SkupinaDimenzovani(in.DobaRozvoje, in.RychlostPozaru, in.DIN_SHZ);
    // Group 0 means that a choice is missing and has to stop here, before the group is used in the
    // table lookup.
    if (r.Sk == 0)
        Chyba(u"Není zvolena doba rozvoje nebo rychlost šíření požáru"_s);
    const tTabAlfaDin* tab = tabs.TabAlfaDin;
    r.Aw = Tabulka(tab, cTabulkaAlfaDIN, [&] { return tab->Alfa(h, z, d, r.Sk); });
    // Alfa keeps the table value, while Aw may still be raised to 50 below.
    r.Alfa = r.Aw;
    if (m > hsch) {
        // Relief for a curtain that is too low: the demand drops to 1 m in exchange for an outlet
        // area of at least 50. Group 5 is required, which SkupinaDimenzovani does not give with
        // DIN_SHZ set, since it then stops at 3. A curtain of 1.2 now passes, one of 0.8 still
        // fails the test that follows.
        if (Uprav(r.Sku) < 1600 && h > 9 && r.Sk > 4 && in.PocetVetrani > 1 && in.DIN_OPEN) {
            m = 1;
            r.Aw = std::max(r.Aw, 50.0);
        }
        if (m > hsch)
            Chyba(Format(u"Výška kouřové zástěny musí být minimálně %n m", {m}));
    }
    r.Sodvod = r.Aw;
    const double S = Uprav(r.Sku);
    if (S > 2600)
        Chyba(u"Maximimální velikost kouřové sekce je 2600 m2"_s);
    if (S > 1600) {
        // 0.1 for every started 100 m2 above 1600, at most 2.0
        const int started = static_cast<int>(std::floor((S - 1600) / 100)) + 1;
        // For S = 1850, floor(2.5) + 1 gives 3 started steps and the factor 1.3. At the limit of
        // 2600 the count reaches 11, and min holds the factor at 2.0.
        r.Sodvod = Checked(r.Sodvod * (1 + 0.1 * std::min(started, 10)));
    }
    // One flap for every started 200 m2: 850 / 200 = 4.25 gives 5.
    r.MinPocKlapek = NahoruInt(Div(r.Sku, 200));
    // Has to precede the supply area, which is derived from the enlarged outlet. With an outlet of
    // 10 and Cprivod = 1.2 the outlet becomes 15 and the supply 18.
    if (in.Cprivod < 1.5)
        r.Sodvod = Checked(r.Sodvod * 1.5);
    r.Sprivod = Checked(in.Cprivod * r.Sodvod);
    KontrolaPrivodu(r.Sodvod, r.Sprivod);
    // kCz, kCv and Sklapky are divisors below, so a zero in them skips the correction: Korekce
    // stays unset and no flap count is worked out or compared with the minimum.
    if (in.kCz != 0 && in.kCv != 0 && in.Sklapky != 0 && in.Ct != 0) {
        r.Korekce = true;
        r.SprivodKor = in.kCv == 1 ? r.Sprivod : Div(r.Sprivod, in.kCv);
        r.SodvodKor = in.kCz == 1 ? r.Sodvod : Div(r.Sodvod, in.kCz);
        // Example: an outlet of 15 with kCz = 0.5 and flaps of 9 m2 gives 15 / 4.5 = 3.33, so 4
        // flaps. For a section of 850 m2 the minimum is 5 and the calculation stops; smaller flaps
        // raise the count.
        r.PocKlapek = NahoruInt(Div(r.Sodvod, Checked(in.kCz * in.Sklapky)));
        if (r.PocKlapek < r.MinPocKlapek)
            Chyba(Format(u"Změňte plochu klapky! Norma požaduje větší počet klapek (%d<%d)",
                         {r.PocKlapek, r.MinPocKlapek}));
    }
}

void VypocetNFS(const rVetraniVstup& in, const rTabulkyVetrani& tabs, rVetraniVysledek& r)
{
    const double h = in.Hcku;
    double h2 = in.Dcku;
    if (in.TypObjektu != 0) {
        r.Sk = SkupinaRizikaNFS(in.SkupinaRizika, in.MaxVyskaSkl);
        const tTabAlfa2* tab = tabs.TabAlfa2;
        // Sk counts from 1, the table's group index from 0.
        r.Alfa = Tabulka(tab, cTabulkaAlfaNFS2, [&] { return tab->Alfa(h, h - h2, r.Sk - 1); });
    } else {
        if (in.SkupinaUzivani < 0 || in.SkupinaUzivani > 2)
            Chyba(u"Není zvolena skupina užívání"_s);
        // The stored choice counts from 0 and goes to the table as it is; Sk is the same group
        // counted from 1, for the result.
        r.Sk = in.SkupinaUzivani + 1;
        // The height used for the lookup is at least half of the room: h = 8 with Dcku = 3 is
        // looked up with 4. It stays below h, because VypocetVetrani has already refused a Dcku
        // that reaches it.
        h2 = std::max(h2, h / 2);
        const tTabAlfa1* tab = tabs.TabAlfa1;
        r.Alfa = Tabulka(tab, cTabulkaAlfaNFS1, [&] { return tab->Alfa(h, h2, in.SkupinaUzivani); });
    }
    // Alfa is a percentage of the section area: 1000 m2 at 1.5 gives an outlet of 15 m2.
    r.Sodvod = Div(Checked(r.Sku * r.Alfa), 100);
    r.Sprivod = Checked(in.Cprivod * r.Sodvod);
    KontrolaPrivodu(r.Sodvod, r.Sprivod);
    if (in.Ct != 0 && in.Sklapky != 0)
        r.PocKlapek = NahoruInt(Div(Div(r.Sodvod, in.Ct), Checked(in.Ct * in.Sklapky)));
}

} // namespace

rTabulkyVetrani rTabulkyVetrani::Standard()
{
    const StandardsTables& t = StandardsTables::instance();
    // The pointers are borrowed and the tables stay with the StandardsTables instance. A table
    // that is not loaded arrives as null and is reported by Tabulka at its first use.
    return {t.TabAlfa1.get(), t.TabAlfa2.get(), t.TabAlfaDin.get()};
}

int SkupinaDimenzovani(int DobaRozvoje, int RychlostPozaru, bool SHZ)
{
    // clang-format off
    static constexpr int Tab2[5][3] = {
        {1, 2, 3},
        {2, 3, 4},
        {3, 4, 5},
        {4, 5, 5},
        {5, 5, 5},
    };
    // clang-format on
    if (DobaRozvoje < 0 || DobaRozvoje > 4 || RychlostPozaru < 0 || RychlostPozaru > 2)
        return 0;
    // Example: DobaRozvoje 3 and RychlostPozaru 1 give group 5, lowered to 3 with SHZ. Groups up
    // to 3 are not changed by SHZ.
    const int sk = Tab2[DobaRozvoje][RychlostPozaru];
    return SHZ && sk > 3 ? 3 : sk;
}

int SkupinaRizikaNFS(int SkupinaRizika, double MaxVyskaSkl)
{
    struct Limit
    {
        double vyska;
        int skupina;
    };
    // clang-format off
    static const std::vector<Limit> limity[4] = {
        {{4.0, 3}, {7.6, 4}},
        {{3.0, 3}, {5.9, 4}, {7.5, 5}},
        {{2.1, 3}, {4.1, 4}, {5.2, 5}, {6.3, 6}, {7.7, 7}},
        {{1.2, 3}, {2.3, 4}, {3.0, 5}, {3.6, 6}, {4.4, 7}},
    };
    // clang-format on
    if (SkupinaRizika >= 0 && SkupinaRizika <= 3)
        return SkupinaRizika + 1;
    // Choices 0 to 3 have returned above without regard to the height. This test also guards the
    // index SkupinaRizika - 4 into the limits.
    if (SkupinaRizika < 4 || SkupinaRizika > 7)
        Chyba(u"Není zvolena skupina rizika"_s);
    const double v = Uprav(MaxVyskaSkl);
    const std::vector<Limit>& l = limity[SkupinaRizika - 4];
    // Limits rise within a row, so the first one that is not below the height decides. For choice
    // 5 and a height of 4 m, 3.0 is too low and 5.9 fits, which gives group 4.
    for (const Limit& x : l)
        if (x.vyska >= v)
            return x.skupina;
    // raised without the object suffix
    throw ECalcError(Format(u"Maximální skladová výška přesahuje povolený limit (%n>%n)", {v, l.back().vyska}));
}

rVetraniVysledek VypocetVetrani(const rVetraniVstup& in, const rTabulkyVetrani& tabs)
{
    rVetraniVysledek r;
    // Length and, for vtNFS, size are tested on the single area before it joins the sum;
    // VypocetDIN limits the sum instead.
    for (const rPlochaKU& p : in.Plochy) {
        if (Uprav(p.Lcku) > 60)
            Chyba(u"Délka kouřového úseku nesmí překročit 60 m"_s);
        if (in.TypVetrani == vtNFS && Uprav(p.Scku) > 1600)
            Chyba(u"Maximimální velikost kouřové sekce je 1600 m2"_s);
        r.Sku = Checked(r.Sku + p.Scku);
    }
    if (Uprav(in.Hcku) < 2.5)
        Chyba(u"Výška musí být větší než 2.5m"_s);
    if (Uprav(in.Dcku) < 2.5)
        Chyba(u"Výška pásma bez kouře musí být větší než 2.5m"_s);
    if (Uprav(in.Hcku) <= Uprav(in.Dcku))
        Chyba(u"Výška prostoru musí být větší, než výška pásma bez kouře"_s);
    if (Uprav(in.Ct) == 0)
        Chyba(u"Koeficient ct nesmí být nulový"_s);
    // Any stored type other than vtNFS is calculated by VypocetDIN; Vynechane splits the types the
    // same way for printing, and the two must agree.
    if (in.TypVetrani == vtNFS)
        VypocetNFS(in, tabs, r);
    else
        VypocetDIN(in, tabs, r);
    return r;
}

// --- tVetrani ---

tVetrani::tVetrani(const QString& iName, tVarVetrani* iVarianta, const tPrintObjects* iPrintObjects,
                   tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVetrani), iVarianta ? iVarianta->Usek() : nullptr, iPrintObjects, iData,
                iCtrl),
      Varianta(iVarianta), Tabulky(rTabulkyVetrani::Standard())
{
}

tVetrani::~tVetrani() = default;

void tVetrani::SetVerze(int V)
{
    // Replaces the base rule, which starts from the compartment: the path of the variant comes
    // first here, so the section lies below that variant.
    fVerze = V;
    SetSection({Varianta ? Varianta->Path() : QString(), V >= 2 ? ReadGUID() : Name});
}

void tVetrani::Show()
{
    tVarianta::Show();
    SetPageVisible(EditorPage(u"pcVetrani"_s), true);
}

int tVetrani::TypVetrani()
{
    // Without a variant there is no stored choice, and the object calculates as vtDIN.
    return Varianta != nullptr ? Varianta->TypVetrani() : vtDIN;
}

std::unique_ptr<tSeznam2> tVetrani::CreateSeznam()
{
    return NovySeznam(u"lbPlochyKU"_s, u"PlochaKU"_s, u"PlochyKu"_s);
}

std::unique_ptr<tPol> tVetrani::CreatePol(const QString& name)
{
    return tPol::Make<tPlochaKU>(name, this, EditorPrintList(u"PrintPlochaKu"_s), Data,
                                 std::initializer_list<IEditorPanel*>{EditorPanel(u"pnDataPlochyKU"_s)});
}

tPlochaKU& tVetrani::AddPlocha(const QString& iName)
{
    // The cast relies on CreatePol making tPlochaKU objects and nothing else. The item list must
    // already exist, so this is for use after Created.
    return static_cast<tPlochaKU&>(Polozky()->Append(CreatePol(iName)));
}

QList<tPlochaKU*> tVetrani::Plochy() const
{
    return Polozky()->Members<tPlochaKU>();
}

rVetraniVstup tVetrani::ReadVstup()
{
    rVetraniVstup in;
    in.TypVetrani = TypVetrani();
    in.Hcku = ReadFloat(klic::Hcku);
    in.Dcku = ReadFloat(klic::Dcku);
    in.Z = ReadFloat(klic::Z);
    in.HschCKU = ReadFloat(klic::HschCKU);
    in.Sklapky = ReadFloat(klic::Sklapky);
    in.Cprivod = ReadFloat(klic::Cprivod);
    in.Ct = ReadFloat(klic::Ct);
    in.kCz = ReadFloat(klic::kCz);
    in.kCv = ReadFloat(klic::kCv);
    in.DobaRozvoje = ReadInteger(klic::din_DobaRozvoje);
    in.RychlostPozaru = ReadInteger(klic::din_RychlostPozaru);
    in.DIN_SHZ = ReadBool(klic::DIN_SHZ);
    in.DIN_OPEN = ReadBool(klic::DIN_OPEN);
    in.TypObjektu = ReadInteger(klic::TypObjektu);
    in.SkupinaUzivani = ReadInteger(klic::SkupinaUzivani);
    in.SkupinaRizika = ReadInteger(klic::SkupinaRizika);
    in.MaxVyskaSkl = ReadFloat(klic::MaxVyskaSkl);
    // Counts this object along with its siblings. The relief in VypocetDIN needs more than one, so
    // an object without a variant cannot get it.
    in.PocetVetrani = Varianta != nullptr ? Varianta->PocetPolozek() : 1;
    for (tPlochaKU* p : Plochy())
        in.Plochy.append({p->ReadFloat(klic::Scku), p->ReadFloat(klic::Lcku)});
    return in;
}

void tVetrani::Prevzit(const rVetraniVysledek& r)
{
    // Korekce is not taken over; Vypocet reads it from the result record itself.
    dkor = r.dkor;
    Sodvod = r.Sodvod;
    Sprivod = r.Sprivod;
    SprivodKor = r.SprivodKor;
    SodvodKor = r.SodvodKor;
    Sku = r.Sku;
    Alfa = r.Alfa;
    Aw = r.Aw;
    MinPocKlapek = r.MinPocKlapek;
    PocKlapek = r.PocKlapek;
    Sk = r.Sk;
}

void tVetrani::Vypocet()
{
    tPol::Vypocet();
    // results of an earlier calculation never show through a failed or other-method one
    Prevzit(rVetraniVysledek());
    try {
        const rVetraniVstup in = ReadVstup();
        // Nothing is taken over or written until the whole calculation has succeeded, so after a
        // thrown limit the members keep the reset values.
        const rVetraniVysledek r = VypocetVetrani(in, Tabulky);
        Prevzit(r);
        if (in.TypVetrani == vtNFS) {
            WriteResult(u"Alfa"_s, Alfa);
        } else if (r.Korekce) {
            WriteResult(u"SprivodKor"_s, SprivodKor);
            WriteResult(u"SodvodKor"_s, SodvodKor);
            // no percentage under this method: the print shows it as missing
            WriteResult(u"Alfa"_s, NoneDouble);
        }
        WriteResult(u"Sodvod"_s, Sodvod);
        WriteResult(u"Sprivod"_s, Sprivod);
        WriteResult(u"PocKlapek"_s, PocKlapek);
    } catch (const ECalcError& e) {
        // The text of an ECalcError is stored as it is, other exceptions get the suffix here.
        // EAbort passes through, so that an abort does not end up as an error of this object.
        SetErrorStr(e.message());
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        SetErrorStr(Format(u"%s !", {e.message()}));
    }
}

bool tVetrani::OkVypocet()
{
    return (Varianta == nullptr || Varianta->OkVypocet()) && tPol::OkVypocet();
}

QString tVetrani::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    // With kCv = 1 the corrected supply area equals Sprivod and would only repeat the number.
    const QString kor = ReadFloat(klic::kCv) != 1 ? Format(u" (S*cz=%n m2)", {SprivodKor}) : QString();
    QString s = Format(u"S odvodu=%n m2. S přívodu=%n m2%s. Klapek=%d.", {Sodvod, Sprivod, kor, PocKlapek});
    if (TypVetrani() == vtNFS)
        s += Format(u" (S=%n,Sk=%d,dkor=%n,alfa=%n)", {Sku, Sk, dkor, Alfa});
    return s;
}

// --- tPlochaKU ---

tPlochaKU::tPlochaKU(const QString& iName, tVetrani* iVetrani, const tPrintObjects* iPrintObjects, tDataFile* iData,
                     std::initializer_list<IEditorPanel*> iCtrl)
    : tPolozka(iName, QString::fromUtf16(idPlochaKU), iVetrani, iPrintObjects, iData, iCtrl), Vetrani(iVetrani)
{
}

void tPlochaKU::Show()
{
    tPolozka::Show();
    SetPageVisible(Vetrani->EditorPage(u"pnVetrani"_s), true);
}

void tPlochaKU::Vypocet()
{
    tPol::Vypocet();
    // The sum over the areas lives in the owner, so a change in one area means calculating the
    // whole section again. The owner is used without a test and must not be null.
    Vetrani->Vypocet();
}

QString tPlochaKU::GetResult()
{
    return ErrorStr().isEmpty() ? Vetrani->GetResult() : ErrorStr();
}

// --- tVarVetrani ---

tVarVetrani::tVarVetrani(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarVetrani), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarVetrani::Read()
{
    tVarianta::Read();
    // Follows the base Read, so the item count is taken after the items have been read; a variant
    // without items hides the page.
    SetPageVisible(EditorPage(u"pnVetrani"_s), PocetPolozek() > 0);
}

std::unique_ptr<tSeznam2> tVarVetrani::CreateSeznam()
{
    return NovySeznam(u"lbVetrani"_s, u"Odvětrání"_s, u"Větrání"_s);
}

std::unique_ptr<tPol> tVarVetrani::CreatePol(const QString& name)
{
    return tPol::Make<tVetrani>(
        name, this, EditorPrintList(u"PrintVetrani"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnDataCelehoKU"_s), EditorPanel(u"pcVetrani"_s)});
}

int tVarVetrani::TypVetrani()
{
    return ReadInteger(klic::TypVetrani);
}

tVetrani* tVarVetrani::Vetrani(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tVetrani>(i) : nullptr;
}

void tVarVetrani::BeginShortPrint(tTisk& Prn)
{
    SetPrintTabs(Prn);
}

namespace {

// Quantities a method does not use; names of print columns, compared without case.
const QStringList& Vynechane(int typ)
{
    static const QStringList din{u"<Alfa>"_s,      u"Dcku"_s,        u"LCKU"_s,          u"TypVypoctu"_s,
                                 u"SkupinaRizika"_s, u"MaxVyskaSkl"_s, u"SkupinaUzivani"_s};
    static const QStringList nfs{u"SprivodKor"_s, u"Z"_s, u"kCv"_s, u"kCz"_s, u"HschCKU"_s,
                                 u"din_DobaRozvoje"_s, u"din_RychlostPozaru"_s, u"UhelStrechy"_s};
    return typ == vtNFS ? nfs : din;
}

} // namespace

void tVarVetrani::ShortPrint(tTisk& Prn)
{
    const int typ = TypVetrani();
    QStringList vynechat = Vynechane(typ);
    if (PrintObjects && PrintObjects->Count() > 0) {
        const tPrintObj& first = (*PrintObjects)[0];
        const QString value = first.Value(*this);
        if (!value.isEmpty())
            Prn.AddLine(Format(u"^1%s\t%s^N^L", {first.LongPopis, value}));
    }
    if (!ErrorStr().isEmpty()) {
        Prn.AddLine(u"^E"_s + ErrorStr());
        return;
    }
    auto printed = [&](const tPrintObj& po, tPol& pol, const QStringList& skip, QString& value) {
        // Skipped columns are sorted out before their value is asked for. An empty value also
        // counts as not printed, so callers may use value only after true.
        if (po.LongPopis.isEmpty() || skip.contains(po.Name, Qt::CaseInsensitive))
            return false;
        value = po.Value(pol);
        return !value.isEmpty();
    };
    if (!fPolozky)
        return;
    for (tVetrani* vetrani : fPolozky->Members<tVetrani>()) {
        // Calculated anew, so the print does not depend on an earlier calculation. A failing
        // section prints its error and the loop goes on with the next one.
        vetrani->Vypocet();
        if (!vetrani->ErrorStr().isEmpty()) {
            Prn.AddLine(u"^E"_s + vetrani->ErrorStr());
            continue;
        }
        // A fresh copy for each section, because the names added below depend on that section's
        // own fields and must not carry over.
        QStringList skip = vynechat;
        if (typ == vtNFS) {
            if (vetrani->ReadInteger(klic::TypVypoctu) != 0)
                skip << u"SkupinaUzivani"_s;
            else
                skip << u"MaxVyskaSkl"_s << u"SkupinaRizika"_s;
        }
        const tPrintObjects* PO = vetrani->PrintObjects;
        qsizetype i = 0;
        if (PO) {
            // The column named "-" separates inputs from results. This loop stops on it and leaves
            // i there, and the loop for the results steps over it with ++i; without such a column
            // no results are printed.
            for (; i < PO->Count() && (*PO)[i].Name != u"-"_s; ++i) {
                QString value;
                if (!printed((*PO)[i], *vetrani, skip, value))
                    continue;
                if (i == 0)
                    Prn.AddLine(u"^NNázev kouřového úseku\t^B"_s + value);
                else
                    Prn.AddLine(FormatPrint((*PO)[i].LongPopis, value, (*PO)[i].Rozmer));
            }
        }
        for (tPlochaKU* plocha : vetrani->Plochy()) {
            const tPrintObjects* PP = plocha->PrintObjects;
            if (!PP || PP->Count() == 0)
                continue;
            // The area's name from column 0 is joined to the labels of the next two columns, which
            // tells the lines of several areas apart.
            const QString name = (*PP)[0].Value(*plocha);
            for (qsizetype k = 1; k <= 2 && k < PP->Count(); ++k) {
                QString value;
                if (printed((*PP)[k], *plocha, skip, value))
                    Prn.AddLine(FormatPrint((*PP)[k].ShortPopis + u' ' + name, value, (*PP)[k].Rozmer));
            }
        }
        Prn.AddLine(u"^1Výsledky výpočtu"_s);
        if (PO)
            for (++i; i < PO->Count(); ++i) {
                QString value;
                if (printed((*PO)[i], *vetrani, skip, value))
                    Prn.AddLine(FormatPrint((*PO)[i].LongPopis, value, (*PO)[i].Rozmer));
            }
        Prn.NewLine();
    }
}

} // namespace kx
