/*
 * Calculates a room's fire load p, its coefficient a and their product pa, decides whether the
 * room stands out from its compartment, and prints the table of its contents. The decisions read
 * the values left in Riziko, so the room, and for JeKandidat the compartment too, must be
 * calculated first.
 */
#include "model/csn0802/Mistnost02.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/common/Obsah.h"
#include "model/common/Usek.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

void tMistnost02::Spocti()
{
    tMistnost::Spocti();
    auto& r = Riziko.n02;
    r.a_s = ReadFloat(klic::DodatkoveAsM);
    Riziko.p = Riziko.pn + Riziko.ps;
    // The coefficient is the average of an and a_s weighted by their loads. For pn = 40, an = 1.0,
    // ps = 10 and a_s = 0.9 it is 49 / 50 = 0.98, and pa is 49. A room without load gets 0 instead
    // of a division by zero.
    r.a = Riziko.p == 0 ? 0.0L : (Riziko.pn * Riziko.an + Riziko.ps * r.a_s) / Riziko.p;
    r.pa = Riziko.p * r.a;
    OverRozsah(Riziko.an, 0.2, 1.5, u"an"_s);
    OverRozsah(static_cast<double>(r.a_s), 0, 0, u"as"_s);
}

QString tMistnost02::GetResult()
{
    if (!ErrorStr().isEmpty())
        return ErrorStr();
    return Format(u"%s: p=%n a=%n pa=%n", {Name, Riziko.p, Riziko.n02.a, Riziko.n02.pa});
}

bool tMistnost02::JeVyssi()
{
    // Both limits are strict: a room of exactly 25 or a load of exactly 50 does not count.
    return Riziko.S > 25 && Riziko.p > 50;
}

bool tMistnost02::JeKandidat()
{
    const auto* usek = dynamic_cast<const tUsek*>(Usek());
    if (!usek || !JeVyssi())
        return false;
    const long double paUseku = usek->Riziko.n02.pa;
    // Without a positive compartment value the doubled limit below would be 0 and nearly any room
    // would pass.
    if (!(paUseku > 0))
        return false;
    // Either limit suffices. Against a compartment value of 60 a room with 130 passes by exceeding
    // 120; against 100 a room with 160 passes by exceeding 150.
    return Riziko.n02.pa > 150 || Riziko.n02.pa > 2 * paUseku;
}

void tMistnost02::PrintHeadTabObsahu(tTisk& Prn)
{
    Prn.AddLine(u"^1Tabulka obsahu místností:"_s);
    // These eight columns must stay in step with the tabs of the two head lines and of the rows in
    // PrintTabObsahu.
    Prn.OpenHead({tTisk::AsTab(12, tbaLeft, tblNone), tTisk::AsTab(21, tbaLeft, tblNone),
                  tTisk::AsTab(8, tbaCenter, tblNone), tTisk::AsTab(6, tbaCenter, tblNone),
                  tTisk::AsTab(6, tbaCenter, tblNone), tTisk::AsTab(8, tbaCenter, tblNone),
                  tTisk::AsTab(6, tbaCenter, tblNone), tTisk::AsTab(6, tbaCenter, tblNone)},
                 -1);
    Prn.AddHeadLine(u"Název\tPopis\tHmotn.\tKoefic.\tPlocha\tSoučin.m\tSoučin.\tPol.\t"_s);
    Prn.AddHeadLine(u"místnosti\tobsahu\tM[kg]\tK [-]\tS [m2]\t[^4kg/min/m2^2]\tam [-]\ttab.\t"_s);
    Prn.CloseHead();
}

void tMistnost02::PrintTabObsahu(tTisk& Prn)
{
    // In this mode one row of variable names replaces the contents, and no data is read.
    if (ModelContext(Data).TiskJmenPromennych) {
        Prn.AddLine(u"^3‹Name›\t‹Nazev›\t‹Hmotnost.1›\t‹k.1›\t‹plocha.1›\t‹m.1›\t‹Am.1›\t‹popis›"_s);
        return;
    }
    // A name wider than its column continues the row on a new line.
    const auto fitted = [&Prn](const QString& text, int column) {
        return Prn.TextWidth(text) > Prn.TabWidth(column) ? text + u"\r\t"_s : text;
    };
    bool first = true;
    for (const QString& value : FromCommaText(Doc().ReadCommaString(Section(), klic::PnAn.Name(), QString()))) {
        const tObsah o(value);
        const bool poPovrchu = o.zTyp == obPoPovrchu;
        // The room's name stands on its first row only; later rows keep an empty cell so the
        // columns still line up.
        const QString mistnost = first ? fitted(Name, 0) + u'\t' : u"\t"_s;
        first = false;
        Prn.AddLine(Format(u"^3%s%s\t%n\t%n\t%s\t%s\t%n\t%s",
                           {mistnost, fitted(o.zNazev, 1), o.Hmotnost(), o.zK,
                            poPovrchu ? Format(u"%n", {o.zPlocha}) : QString(),
                            poPovrchu ? Format(u"%n", {o.zM}) : QString(), o.zAm, DejPopis(0, o.zTabulkaAm)}));
    }
}

} // namespace kx
