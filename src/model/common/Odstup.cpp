/*
 * Calculates separation distances from heat radiation, words their results and prints them as rows
 * of their variant. Vypocet drives one distance: it runs Spocti, which subclasses extend, and
 * turns a thrown ECalcError into stored error text that GetResult shows in place of a distance.
 * Inputs are read from the document by key, while the kind of distance comes from the owning
 * variant and selects the dimensions and the wording. Iprum and KorekcePvyp also write their
 * results back to the document, so calling them has a side effect.
 */
#include "model/common/Odstup.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/PrintObj.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Usek.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Each pass of the distance search and of the side distance is bounded.
constexpr int cMaxKroku = 1000;
// With steps of 0.05 the scan in VypocetExtra reaches 60.0001, which limits the halved side
// distance to about 30 m.
constexpr int cKrokuDs = 1200;

[[noreturn]] void Fail(const QString& text)
{
    throw ECalcError(text);
}

} // namespace

QString OdstupText(double value)
{
    if (value == cNeniHodnota)
        return cNeniHodnotaStr;
    return Format(FormatOdstupu(), {value});
}

tOdstup::tOdstup(const QString& iName, tVarOdstupu* iVarianta, const tPrintObjects* iPrintObjects, tDataFile* iData,
                 IEditorPage* iShow, std::initializer_list<IEditorPanel*> iCtrl)
    : tPolozka(iName, QString::fromUtf16(idOdstup), iVarianta, iPrintObjects, iData, iCtrl),
      fShow(iShow),
      fVarOdstupu(iVarianta)
{
}

// May return null, so callers have to test it as KorigovanePvyp does.
tUsek* tOdstup::Usek() const
{
    return fVarOdstupu ? fVarOdstupu->Usek() : nullptr;
}

void tOdstup::Show()
{
    tPolozka::Show();
    SetPageVisible(fShow, true);
}

int tOdstup::OdstupPro()
{
    return fVarOdstupu ? fVarOdstupu->ReadInteger(klic::OdstupPro) : opStavebniObjekt;
}

double tOdstup::DelkaOSteny()
{
    return ReadFloat(klic::DelkaOSteny);
}

double tOdstup::VyskaOSteny()
{
    return ReadFloat(klic::VyskaOSteny);
}

double tOdstup::DelkaPrStrechy()
{
    return ReadFloat(klic::DelkaPrStrechy);
}

double tOdstup::VyskaPrStrechy()
{
    return ReadFloat(klic::VyskaPrStrechy);
}

double tOdstup::fceH()
{
    switch (OdstupPro()) {
    case opStavebniObjekt: return VyskaOSteny();
    case opStresniPlast: return VyskaPrStrechy();
    default: return 0;
    }
}

double tOdstup::fceL()
{
    switch (OdstupPro()) {
    case opStavebniObjekt: return DelkaOSteny();
    case opStresniPlast: return DelkaPrStrechy();
    default: return 0;
    }
}

void tOdstup::Vypocet()
{
    // Dropping the old mean flux first keeps a failed calculation from leaving the value of an
    // earlier run behind.
    DeleteValue(u"*Iprum*"_s);
    tPol::Vypocet();
    try {
        Spocti();
    } catch (const ECalcError& e) {
        SetErrorStr(e.message());
    }
}

void tOdstup::Spocti()
{
    // The base has work for a roof only; other kinds just get the "no side distance" mark.
    if (OdstupPro() != opStresniPlast) {
        VysledekDs = -1;
        return;
    }
    if (DelkaPrStrechy() <= 0)
        Fail(u"Nulová délka průmětu střechy!"_s);
    const double vyska = VyskaPrStrechy();
    if (vyska <= 0)
        Fail(u"Nulová výška průmětu střechy!"_s);
    if (vyska < 2)
        Fail(u"Výška průmětu střechy nesmí být menší než 2m!"_s);
    // The side distance is the cube root of the stored value: 27 gives 3.
    VysledekDs = Pow(ReadFloat(klic::SAs), 1.0 / 3.0);
}

// Classes 1 to 3 add 5, 10 or 15, so pv 40 with class 2 becomes 50. Another class, or no
// compartment, leaves pv unchanged.
double tOdstup::KorigovanePvyp(double pv)
{
    const int material = Usek() ? Usek()->ReadInteger(klic::MaterialU) : 0;
    return material >= 1 && material <= 3 ? Checked(pv + 5.0 * material) : pv;
}

// Expects the uncorrected pv; passing a corrected one would add the increase twice.
double tOdstup::KorekcePvyp(double pv)
{
    pv = KorigovanePvyp(pv);
    WriteFloat(u"*Pvyp*"_s, pv);
    return pv;
}

double tOdstup::TepelnyTok(double pv, double emisivita)
{
    // Temperature of the standard fire curve after pv minutes [°C].
    const double T = 345.0 * Log10(8.0 * pv + 1.0) + 20.0;
    // The fourth-power law needs kelvin, hence the + 273. At pv 0 the temperature is 20 °C, so
    // emissivity 1 still gives about 0.42 kW/m² rather than zero.
    return Checked(emisivita * 5.67E-11 * Pow(T + 273.0, 4));
}

double tOdstup::Ssum()
{
    return Checked(ReadFloat(klic::ZcelaOPlocha_) + ReadFloat(klic::CastOPlocha_) + ReadFloat(klic::POPStrPlaste_));
}

// Weights each flux by its area: 10 m² at 100 and 10 m² at 50 give 75. An entered flux for the
// fully open area is used as it stands, and then no corrected pv is written.
double tOdstup::Iprum()
{
    double Izcela = 0;
    if (ReadBool(klic::ZadanoIZcela))
        Izcela = ReadFloat(klic::Izcela);
    else
        Izcela = Checked(TepelnyTok(KorekcePvyp(GetPvyp()), ReadFloat(klic::emisivita)) * ReadFloat(klic::procentoPOP)
                         / 100.0);
    const double A1 = ReadFloat(klic::ZcelaOPlocha_);
    const double A2 = ReadFloat(klic::CastOPlocha_);
    const double A3 = ReadFloat(klic::POPStrPlaste_);
    const double S = Checked(A1 + A2 + A3);
    // Tested before the division so that the user gets a message about the missing area.
    if (S == 0)
        Fail(u"Není zadána žádná plocha"_s);
    const double I =
        Div(Checked(A1 * Izcela + A2 * ReadFloat(klic::Icastecny) + A3 * ReadFloat(klic::Istrecha)), S);
    WriteFloat(u"*Iprum*"_s, I);
    return I;
}

// Grows towards 0.25 as both arguments grow, so four quarters around a central point approach 1
// close to the surface.
double tOdstup::Phi(double X, double Y)
{
    const double sx = Sqrt(1 + X * X);
    const double sy = Sqrt(1 + Y * Y);
    return Checked((X / sx * std::atan(Y / sx) + Y / sy * std::atan(X / sy)) / (2 * std::numbers::pi));
}

double tOdstup::VypocetExtra(double I, double S)
{
    const double Limit = ReadFloat(klic::PoklesTepHustoty);
    const double W = ReadFloat(klic::DelkaOtvoru_);
    const double H = ReadFloat(klic::VyskaOtvoru_);

    // Coarse to fine: the last distance on each grid at which the flux still reaches the limit.
    double r = 0;
    double krok = 1;
    // For a true distance of 3.476 the passes stop at 4, 3.5 and 3.48 and step back to 3, 3.4 and
    // 3.47, so the result is rounded down to 0.01 m. The factor 4 with half sides stands for a
    // point opposite the centre of the opening.
    for (int pruchod = 0; pruchod < 3; ++pruchod) {
        int kroku = 0;
        do {
            // Ends the search when the flux never drops below the limit, as with a limit of zero.
            if (++kroku > cMaxKroku)
                Fail(u"Výpočet přesáhl 1000 kroků!"_s);
            // Stepping before the test keeps r above zero in the divisions.
            r += krok;
        } while (!(4 * I * Phi(Div(W / 2, r), Div(H / 2, r)) < Limit));
        r -= krok;
        krok /= 10;
    }
    // The grid steps leave binary residue: keep d on the 0.01 m grid.
    const double d = std::round(r * 100) / 100;

    Spo = S;
    Sp = S;

    // The side distance uses this mean flux and not the parameter I.
    const double Ip = Iprum();
    if (Ip == 0) {
        // Nothing radiates: no flux ratio defines a side distance.
        VysledekDs = cNeniHodnota;
        return d;
    }
    const double pomer = Div(Limit, Ip);
    double nejlepsi = 0;
    double odchylka = 0;
    // Looks for the f whose doubled view factor comes nearest to the ratio; the strict comparison
    // keeps the smaller f on a tie. The nearest f is accepted however large the deviation, so a
    // ratio above 0.5, which 2 * Phi cannot exceed, ends at the first step.
    for (int k = 1; k <= cKrokuDs; ++k) {
        const double f = 0.0001 + 0.05 * k;
        const double o = std::fabs(2 * Phi(Div(W, f), Div(H / 2, f)) - pomer);
        if (k == 1 || o < odchylka) {
            odchylka = o;
            nejlepsi = f;
        }
    }
    VysledekDs = nejlepsi / 2;
    return d;
}

QString tOdstup::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    if (!ErrorStrEx.isEmpty())
        return ErrorStrEx;
    QString s = Format(u"Vypočtený odstup d = %s [m]", {OdstupText(Vysledek)});
    const int kind = OdstupPro();
    if (kind == opHustotaToku)
        s += Format(u". Iprum = %n [kW/m2]. Spo=%n[m2]", {ReadFloat(u"*Iprum*"_s), Spo});
    // A zero Sp is caught before the division; Spo 12 of Sp 48 shows as 25 %.
    if (kind == opStavebniObjekt) {
        if (Sp == 0)
            s = Format(u"%s. Není zadána plocha!", {s});
        else if (Spo != 0)
            s = Format(u"%s,  %s%% požárně otevřených ploch", {s, OdstupText(Spo / Sp * 100)});
        else
            s = Format(u"%s. Není zadána otevřená požární plocha!", {s});
    }
    if (kind == opStresniPlast || kind == opHustotaToku)
        s = Format(u"%s, ds=%s [m]", {s, VysledekDs == cNeniHodnota ? cNeniHodnotaStr : Format(u"%n", {VysledekDs})});
    return s;
}

const StandardsTables& tOdstup::Tabulky()
{
    return StandardsTables::instance();
}

// --- tVarOdstupu ---

tVarOdstupu::tVarOdstupu(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarOdstupu), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarOdstupu::Read()
{
    tVarianta::Read();
    // Has to follow the base Read, since the page is shown according to the number of items.
    SetPageVisible(EditorPage(u"pcOdstupy"_s), PocetPolozek() > 0);
}

std::unique_ptr<tSeznam2> tVarOdstupu::CreateSeznam()
{
    return NovySeznam(u"lbOdstupy"_s, u"Odstup"_s, u"Odstupy"_s);
}

std::unique_ptr<tPol> tVarOdstupu::CreatePol(const QString& name)
{
    return tPol::Make<tOdstup>(name, this, EditorPrintList(u"PrintOdstup"_s), Data, EditorPage(u"pcOdstupy"_s),
                               std::initializer_list<IEditorPanel*>{EditorPanel(u"pcOdstupy"_s)});
}

tOdstup* tVarOdstupu::Odstup(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tOdstup>(i) : nullptr;
}

void tVarOdstupu::BeginShortPrint(tTisk& Prn)
{
    if (Editor())
        SpolecnaHlavicka({EditorPrintList(u"PrintVarOdstupu"_s), EditorPrintList(u"PrintOdstup"_s)}, Prn);
}

void tVarOdstupu::ShortPrint(tTisk& Prn)
{
    int varCount = 0;
    QString varPart = u"^3"_s + CastRadku(*this, Prn, 0, u"^3"_s, u"\r"_s, varCount);
    if (!fPolozky)
        return;
    for (tOdstup* odstup : fPolozky->Members<tOdstup>()) {
        // Recalculated before its row is built, so that the row shows current results.
        odstup->Vypocet();
        int count = 0;
        const QString part = CastRadku(*odstup, Prn, 1, QString(), u"\r\t"_s, count);
        Prn.AddLine(DelLastTab(varPart + part));
        // Later rows carry tabs instead of the variant's cells, which keeps the distance columns
        // aligned under the first row.
        varPart = u"^3"_s + QString(varCount, u'\t');
    }
}

} // namespace kx
