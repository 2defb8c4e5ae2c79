/*
 * Calculates the fire load and the opening parameter of one room and prints the table of its
 * contents. The base calculation runs first and supplies the areas, heights and loads; this class
 * then fills its own part of the shared risk record from them and from the stored coefficients. A
 * mark for locally concentrated load is kept both as a field and in the data, and it changes how
 * the room is shown and whether it stands as a representative.
 */
#include "model/csn0804/Mistnost04.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/TableValue.h"
#include "model/common/Obsah.h"
#include "model/common/Usek.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "standards/StandardsTables.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The mark is only fetched on loading. Saving needs nothing here, because SetMSZ stores each
// change at once.
void tMistnost04::WorkEx(bool Save)
{
    tMistnost::WorkEx(Save);
    if (!Save)
        fMSZ = ReadBool(klic04::MSZ);
}

void tMistnost04::SetMSZ(bool on)
{
    fMSZ = on;
    WriteBool(klic04::MSZ, on);
}

double tMistnost04::Obvod()
{
    return ReadFloat(klic04::Obvod);
}

// Solid takes precedence over liquid, and gas is the answer when neither switch is set.
int tMistnost04::TypLatky()
{
    if (ReadBool(klic04::Pevne))
        return hlPevna;
    if (ReadBool(klic04::Kapalne))
        return hlKapalna;
    return hlPlynna;
}

// Factor for the permanent load ps. With the default switched off, this and Kp1N return the same
// stored value; they differ only for solids, 0.85 here against 0.9 there.
double tMistnost04::Kp1S()
{
    if (!ReadBool(klic04::Kp1Default))
        return ReadFloat(klic04::Kp1M);
    return TypLatky() == hlPevna ? 0.85 : 1.0;
}

double tMistnost04::Kp1N()
{
    if (!ReadBool(klic04::Kp1Default))
        return ReadFloat(klic04::Kp1M);
    return TypLatky() == hlPevna ? 0.9 : 1.0;
}

double tMistnost04::Kp2()
{
    return ReadFloat(klic04::Kp2M);
}

// The order matters: the coefficients come before p, and Sk before Fo.
void tMistnost04::Spocti()
{
    tMistnost::Spocti();
    rRiziko& R = Riziko;
    // The base calculation wrote ov into the storage that this family reads otherwise.
    R.n04 = {};
    const double kp2 = Kp2();
    R.n04.K1S = Checked(Kp1S() * kp2);
    // For a load entered by contents pn goes in with factor 1 and K_ is read from the data;
    // otherwise the factor applies to pn and K_ is 1.
    if (ZadanoObsahem()) {
        R.n04.K1N = 1;
        K_ = ReadFloat(klic04::K_);
    } else {
        R.n04.K1N = Checked(Kp1N() * kp2);
        K_ = 1;
    }
    Vp = ReadFloat(klic04::Vp);
    R.n04.sumaK_S = Checked(K_ * R.S);
    // Under this norm P1 and P2 are neither read nor checked for range.
    if (Usek()->Norma == nCSN730845) {
        R.n04.sumaP1S = 0;
        R.n04.sumaP2S = 0;
    } else {
        const double p1 = ReadFloat(klic04::P1M);
        const double p2 = ReadFloat(klic04::P2M);
        OverRozsah(p1, 0, 0, u"Koeficient P1"_s);
        OverRozsah(p2, 0, 0, u"Koeficient P2"_s);
        R.n04.sumaP1S = Checked(p1 * R.S);
        R.n04.sumaP2S = Checked(p2 * R.S);
    }
    // For a default solid with kp2=0.8 the factors are 0.68 and 0.72, so ps=10 and pn=40 give p =
    // 6.8 + 28.8 = 35.6. The load for water takes no factors and is 50.
    R.p = Checked(R.ps * R.n04.K1S + R.pn * R.n04.K1N);
    R.pvoda = Checked(R.ps + R.pn);
    // Sk comes from a table by area and height, or exactly as walls plus floor and ceiling less
    // the openings: perimeter 20, height 3, area 25 and openings 4 give 60 + 50 - 4 = 106.
    if (Usek()->ReadBool(klic04::AproxSk))
        R.n04.Sk = zTabulky(
            VypoctiSk(*StandardsTables::instance().TabK3, static_cast<float>(R.S), static_cast<float>(R.Hs)), u"k3",
            cTabulky0804);
    else
        R.n04.Sk = Checked(Obvod() * R.Hs + 2 * R.S - R.So);
    Fo = Div(Checked(Sqrt(R.Ho) * R.So), R.n04.Sk);
}

QString tMistnost04::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    QString s = Format(u"%s: p=%n, vp=%n, Fo=%n", {Name, Riziko.p, Vp, Fo});
    if (fMSZ)
        s += u" - místně soustředěné požární zatížení"_s;
    return s;
}

// Going through SetMSZ clears the mark in the stored data too, so it does not return on the next
// load.
void tMistnost04::NulujZastupce()
{
    tMistnost::NulujZastupce();
    SetMSZ(false);
}

// The manual mark takes precedence over the style chosen by the base.
tMistnost::tStyl tMistnost04::StylZastupce()
{
    if (fMSZ)
        return {true, false, true};
    return tMistnost::StylZastupce();
}

bool tMistnost04::JeZastupce()
{
    return tMistnost::JeZastupce() || fMSZ;
}

bool tMistnost04::JeVyssi()
{
    return Riziko.S > 50 && Riziko.p > 50;
}

// Needs the compartment's p, and answers no while that is zero. The comparison is strict: with 30
// for the compartment a room of 60 is no candidate, one of 61 is, provided its area exceeds 50.
bool tMistnost04::JeKandidat()
{
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (!usek || !JeVyssi())
        return false;
    const double pUseku = usek->Riziko.p;
    return pUseku > 0 && Riziko.p > 2 * pUseku;
}

// Nine columns are defined here; the rows of PrintTabObsahu have to keep the same number and order
// of tabs.
void tMistnost04::PrintHeadTabObsahu(tTisk& Prn)
{
    Prn.AddLine(u"^1Tabulka obsahu místností:"_s);
    Prn.OpenHead({tTisk::AsTab(16, tbaLeft, tblNone), tTisk::AsTab(18, tbaLeft, tblNone),
                  tTisk::AsTab(8, tbaCenter, tblNone), tTisk::AsTab(6, tbaCenter, tblNone),
                  tTisk::AsTab(6, tbaCenter, tblNone), tTisk::AsTab(8, tbaCenter, tblNone),
                  tTisk::AsTab(6, tbaCenter, tblNone), tTisk::AsTab(6, tbaCenter, tblNone),
                  tTisk::AsTab(6, tbaCenter, tblNone)},
                 -1);
    Prn.AddHeadLine(u"Název\tPopis\tHmotn.\tKoefic.\tPlocha\tSoučin.m\tkp1\tkp2\tTyp\t"_s);
    Prn.AddHeadLine(u"místnosti\tobsahu\tM[kg]\tK [-]\tS [m2]\t[^4kg/min/m2^2]\t[-]\t[-]\tlátky\t"_s);
    Prn.CloseHead();
}

void tMistnost04::PrintTabObsahu(tTisk& Prn)
{
    // In this mode one row of variable names stands for the whole table, and the contents are not
    // read.
    if (ModelContext(Data).TiskJmenPromennych) {
        Prn.AddLine(u"^3‹Name›\t‹Nazev›\t‹Hmotnost.1›\t‹k.1›\t‹plocha.1›\t‹m.1›\t‹Kp1.1›\t‹Kp2.1›\t‹Latka›"_s);
        return;
    }
    static const QString latky[] = {u"pevná"_s, u"kapalná"_s, u"plynná"_s};
    // A text wider than its column continues the row on a new line.
    auto siroky = [&Prn](const QString& text, int tab) { return Prn.TextWidth(u"^3"_s + text) > Prn.TabWidth(tab); };
    bool prvni = true;
    // Each value of the stored list is one item of contents and gives one row; the room's name
    // appears only in the first.
    for (const QString& value : FromCommaText(Doc().ReadCommaString(Section(), klic::PnAn.Name(), QString()))) {
        const tObsah o(value);
        QString mistnost = u"\t"_s;
        if (prvni)
            mistnost = Name + (siroky(Name, 0) ? u"\r\t"_s : u"\t"_s);
        prvni = false;
        const QString nazev = siroky(o.zNazev, 1) ? o.zNazev + u"\r\t"_s : o.zNazev;
        // Area and m are filled only for items spread over a surface; for others the cells stay
        // empty but their tabs remain.
        const bool povrch = o.zTyp == obPoPovrchu;
        const QString plocha = povrch ? Format(u"%n", {o.zPlocha}) : QString();
        const QString m = povrch ? Format(u"%n", {o.zM}) : QString();
        // The index is checked against the three names, and a value outside 0 to 2 leaves the cell
        // empty.
        const QString latka = o.zHorLatky >= 0 && o.zHorLatky <= 2 ? latky[o.zHorLatky] : QString();
        Prn.AddLine(Format(u"^3%s%s\t%n\t%n\t%s\t%s\t%n\t%n\t%s",
                           {mistnost, nazev, o.Hmotnost(), o.zK, plocha, m, o.zKp1, o.zKp2, latka}));
    }
    Prn.NewLine();
}

} // namespace kx
