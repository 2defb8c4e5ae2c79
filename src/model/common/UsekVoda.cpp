/*
 * Works out the class of the outer fire-water supply, checks the entered extinguishers against the
 * need, and writes both into the long result of a compartment. GetVV leaves the result RodDumVoda,
 * from which DodejVodu decides whether a family house gets more than the outer supply points, so
 * GetVV has to run first. VypocetPHP also belongs before DodejVodu, which prints by its FPisPHJ
 * and ZadanHJ; it reads PocetHJ without setting it, so that field must be filled in earlier.
 * PrintPHP takes nothing from these steps: it parses the stored rows again.
 */
#include "model/base/Klice.h"
#include "model/common/Usek.h"

#include "core/expr/CheckedInt.h"
#include "core/richtext/Tisk.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/ModelContext.h"
#include "model/base/ResultKeys.h"
#include "standards/StandardsTables.h"
#include "standards/TabulkaPHP.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The result line with the prefix put before every one of its result names.
QString Prefixed(const QString& line, const QString& prefix)
{
    // With the prefix "X", "PocetHP,PocetHPx|Počet" becomes "XPocetHP,XPocetHPx|Počet", so a
    // second call with another prefix does not overwrite the first one's results. A line without
    // names before the bar comes back unchanged.
    if (prefix.isEmpty())
        return line;
    const qsizetype bar = line.indexOf(u'|');
    if (bar <= 0)
        return line;
    QStringList names = line.left(bar).split(u',');
    for (QString& n : names)
        n.prepend(prefix);
    return names.join(u',') + line.mid(bar);
}

// One entered extinguisher row ("PHP.%d"): count, type, fire units, capability.
struct PHPRow
{
    int count = 0;
    QString typ;
    QString jednotky;
    QString haSchop;
};

PHPRow ParseRow(const QString& text)
{
    // The text "2,P6,6,21A,113B" gives count 2, type P6, units 6 and capability "21A,113B". Fields
    // absent from a short row come out as empty strings, and a count that is no number becomes 0,
    // so a bad row parses without an error.
    const QStringList f = FromCommaText(text);
    PHPRow r;
    r.count = StrToIntDef(f.value(0).trimmed(), 0);
    r.typ = f.value(1);
    r.jednotky = f.value(2);
    // An unquoted capability such as 21A,113B arrives split: it is the rest of the row.
    r.haSchop = f.mid(3).join(u',');
    return r;
}

QStringList RowTexts(tUsek& u)
{
    QStringList rows;
    // Rows are numbered from zero: PHP.Rows = 3 reads PHP.0, PHP.1 and PHP.2.
    const int n = u.ReadInteger(u"PHP.Rows"_s);
    for (int i = 0; i < n; ++i)
        rows.append(u.ReadStr(Format(u"PHP.%d", {i})));
    return rows;
}

// The storage rooms' need: one per started 100 m2 once the storage exceeds 20 m2.
int SkladNeed(tUsek& u)
{
    // Exactly 20 m2 still needs none; 250 m2 gives 2.5, rounded up to 3.
    const double sklad = u.ReadFloat(klic::PlochaSkladuPHP);
    return sklad > 20 ? tUsek::Nahoru(sklad / 100) : 0;
}

// No compartment holds more extinguishers, nor an extinguisher more units; beyond it a count is a
// typing error rather than a number to sum.
constexpr int cMaxPocetPHP = 100000;

const QString cHaSchop55B = u"Musí být zadán minimálně jeden PHP s hasící schpností 55B!"_s;

} // namespace

// The first matching rule wins, so the order of the tests is part of the result. With several
// kinds of use set at once the lower class is found first: at 800 m2 Nevyrobni together with
// Vyrobni gives 2, while Vyrobni alone gives 3.
int tUsek::GetVV(bool Nevyrobni, bool Vyrobni, bool Technologie, bool RodDum, bool CerpStanice, double S, double p)
{
    // Open below and closed above, so neighbouring ranges neither overlap nor leave a gap: a
    // non-production area of exactly 120 m2 is class 1, anything just over it class 2.
    const auto in = [S](double a, double b) { return a < S && S <= b; };
    // A large family house is supplied as any other non-production building.
    const bool velkyRD = RodDum && !in(0, 200);
    // Written for both outcomes and before the first return, because DodejVodu reads it back
    // whichever class is chosen.
    WriteResult(u"RodDumVoda"_s, velkyRD);
    // A family house of 250 m2 continues as Nevyrobni and ends in class 2 through the range 120 to
    // 1000.
    if (velkyRD) {
        Nevyrobni = true;
        RodDum = false;
    }
    if (CerpStanice)
        return 2;
    // Has to precede the area rules, which would already answer 4 for such an area: p = 130 with S
    // = 3000 must give 5.
    if (p > 120 && S > 2500)
        return 5;
    if ((Nevyrobni && in(0, 120)) || (RodDum && in(0, 200)))
        return 1;
    if ((Nevyrobni && in(120, 1000)) || (Vyrobni && in(0, 500)))
        return 2;
    if ((Nevyrobni && in(1000, 2000)) || (Vyrobni && in(500, 1500)) || (Technologie && in(0, 1500)))
        return 3;
    if (((Vyrobni || Technologie) && S > 1500) || (Nevyrobni && S > 2000))
        return 4;
    Error(u"Překročena maximální plocha PU dle ČSN 73 0873!"_s);
    return 0; // not reached: Error raises
}

void tUsek::DodejVodu(double p, double S, double aPocetHP, bool aVnitrniVoda, bool aVnitrniVodaKov,
                      int aVnejsiVoda, QStringList& Out, const QString& Prefix)
{
    // Lines that carry a result name go through here to get the prefix; plain text is appended to
    // Out directly.
    const auto vys = [&](const QString& line, const QList<FormatArg>& args) {
        Out.append(FormatVys(Prefixed(line, Prefix), args));
    };
    const QString cPocetHP = u"PocetHP,PocetHPx|Počet PHP=%d (přesně %n)"_s;

    // The load is capped before the product is formed, so p = 200 with S = 1000 gives 150000. The
    // field PxS and the limits 9000 and 100000 below all work with the capped value.
    p = std::min(p, 150.0);
    PxS = p * S;
    // Stored here already because the part on inner supply points, which writes it again, is left
    // out for a small family house.
    WriteResult(Prefix + u"vodaPxS"_s, PxS);
    Out.append(Format(u"\\/\\/%s,%s,%s", {u"VODA"_s, u"-vodaz"_s, u"-vodak"_s}));
    Out.append(u"^1Požadavky na zásobování požární vodou a na počet PHP^N"_s);

    const bool rodDum = ReadBool(klic::RodDum);
    // A small family house needs the outer supply points only.
    const bool jenVnejsi = rodDum && !ReadBool(NameResult(u"RodDumVoda"_s));
    if (!jenVnejsi) {
        const bool pocitatPHP = ReadBool(klic::PocitatPHP);
        // FPisPHJ decides between two ways of stating the need: by fire units, with aPocetHP as
        // the number of pieces, or for a family house by the fixed rule below.
        if (FPisPHJ) {
            vys(cPocetHP, {tUsek::Nahoru(aPocetHP), aPocetHP});
            vys(u"PocetHJ|Počet hasicích jednotek=%d"_s, {PocetHJ});
            if (pocitatPHP)
                vys(u"ZadanHJ|Zadáno hasicích jednotek=%d"_s, {ZadanHJ});
        } else if (rodDum) {
            // aPocetHP plays no part here. The need is one piece, two above 200 m2, and one more
            // for a garage, so 250 m2 with a garage gives 3.
            double f = S > 200 ? 2 : 1;
            if (ReadBool(klic::GarazRD))
                f += 1;
            vys(cPocetHP, {tUsek::Nahoru(f), f});
        }
        if (pocitatPHP) {
            // Values 0 to 2 of TypPozaruPHP are labelled as fire classes, higher ones as kinds of
            // building. Both labels share one result name, so a reader of the result need not tell
            // them apart.
            vys(ReadInteger(klic::TypPozaruPHP) > 2 ? u"TypPozaruPHPtxt|Typ stavby=%s"_s
                                                    : u"TypPozaruPHPtxt|Třída požáru=%s"_s,
                {ReadStr(u"TypPozaruPHP.Text"_s)});
            Out.append(u"<<TabPHP>>"_s);
        }
    }

    Out.append(u"^Ua) Vnější odběrná místa^U"_s);
    // The row is read by position: 0 to 3 are the pipe, the two flows and the tank volume, 4 to 7
    // the distances, which are printed first. Reordering the table's columns would silently
    // mislabel the values.
    const QStringList& v = StandardsTables::instance().TabVody->Voda(aVnejsiVoda);
    Out.append(u"  Vzdálenosti=od objektu/mezi sebou"_s);
    vys(u"vodaHydrant|   • hydrant =%s [m]"_s, {v.value(4)});
    vys(u"vodaStojan|   • výtokový stojan =%s [m]"_s, {v.value(5)});
    vys(u"vodaMisto|   • plnící místo =%s [m]"_s, {v.value(6)});
    vys(u"vodaTok|   • vodní tok nebo nádrž =%s [m]"_s, {v.value(7)});
    vys(u"vodaPotrubi|  Potrubí DN =%s [mm]"_s, {v.value(0)});
    vys(u"vodaQ08|  Odběr Q pro 0,8 m/s =%s [l/s]"_s, {v.value(1)});
    vys(u"vodaQ15|  Odběr Q pro 1,5 m/s =%s [l/s]"_s, {v.value(2)});
    vys(u"vodaObsah|  Obsah nádrže požární vody =%s [m3]"_s, {v.value(3)});
    Out.append(u"Pozn.: hodnota v závorce musí být prokázána analýzou zdolávání požáru (viz. ČSN 73 0873 příloha B)"_s);

    // Exactly 100000 needs no analysis yet. As p is at most 150, the limit can be passed only
    // above about 667 m2.
    const bool analyza = PxS > 100000;
    if (!jenVnejsi) {
        Out.append(QString());
        Out.append(u"^Ub) Vnitřní odběrná místa^U"_s);
        WriteResult(Prefix + u"VnitrniVoda"_s, aVnitrniVoda);
        WriteResult(Prefix + u"VnitrniVodaKov"_s, aVnitrniVodaKov);
        WriteResult(Prefix + u"vodaP"_s, p);
        WriteResult(Prefix + u"vodaS"_s, S);
        WriteResult(Prefix + u"vodaPxS"_s, PxS);
        if (aVnitrniVoda) {
            // The doubled equals sign prints as one and makes the line carry no value (see
            // RadekVysledku); the number itself was stored by WriteResult above.
            vys(u"vodaPxS|^B  Nutné vnitřní odběrní místo (p*S==%n)!^B"_s, {PxS});
            if (analyza)
                Out.append(u"Nutná analýza zdolávání požáru!"_s);
            if (aVnitrniVodaKov)
                Out.append(u"Nutno použít nehořlavé potrubí!"_s);
        } else if (PxS < 9000) {
            vys(u"vodaPxS|  Od zařízení pro zásobování požární vodou lze upustit, viz.čl.4.4 b1 ČSN 73 0873 (p*S==%n)."_s,
                {PxS});
        } else {
            // From 9000 up the reason is whatever VysvetliProcNeniVoda holds. It is not set here,
            // so it must be filled in before the call.
            vys(u"ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit%s"_s, {VysvetliProcNeniVoda});
        }
    }

    // Built outside the inner-supply block, so these two results are written for a small family
    // house as well.
    QString zdolavani = analyza ? u"Nutná analýza zdolávání požáru!"_s : QString();
    if (aVnitrniVoda && aVnitrniVodaKov)
        zdolavani += u" Potrubí vnitřního hydrantu musí být z nehořlavého materiálu!"_s;
    // The second sentence starts with a space to separate it from the first; trimming removes that
    // space when it stands alone.
    WriteResult(Prefix + u"ZdolavaniPozaru"_s, zdolavani.trimmed());
    WriteResult(Prefix + u"VnitrniVodaStr"_s, aVnitrniVoda ? u"vyžadováno"_s : u"není vyžadováno"_s);
}

void tUsek::VypocetPHP()
{
    // Set before the early return: when the extinguishers are not to be counted, the need is still
    // stated in fire units.
    FPisPHJ = true;
    if (!ReadBool(klic::PocitatPHP))
        return;
    const int typ = ReadInteger(klic::TypPozaruPHP);
    if (typ < 0)
        ErrorEx(u"Není vybrána třída požáru nebo stavby pro hasící přístroje"_s);
    FPisPHJ = typ < 3;

    const QStringList rows = RowTexts(*this);
    int pocet = 0;
    int jednotky = 0;
    for (const QString& text : rows) {
        const PHPRow r = ParseRow(text);
        const int hj = StrToIntDef(r.jednotky.trimmed(), 0);
        // Each number is bounded on its own, but 100000 times 100000 is 10^10 and does not fit an
        // int, hence the checked product and sums below.
        OverRozsah(r.count, -cMaxPocetPHP, cMaxPocetPHP, u"Počet PHP"_s);
        OverRozsah(hj, -cMaxPocetPHP, cMaxPocetPHP, u"Počet hasicích jednotek"_s);
        pocet = AddChecked(pocet, r.count);
        // Two pieces of 6 units add 12. A row whose count is not positive adds the bare count,
        // without the units.
        jednotky = AddChecked(jednotky, r.count > 0 ? MulChecked(r.count, hj) : r.count);
    }

    switch (typ) {
    case 0:
    case 1:
    case 2:
    case 4:
        // Stored before the comparison, so the entered sum is kept even when it falls short. With
        // 12 entered and 18 needed the message reports 6 missing.
        ZadanHJ = jednotky;
        WriteInteger(klic::ZadanHJ, ZadanHJ);
        if (ZadanHJ < PocetHJ)
            ErrorEx(Format(u"Nedostatečný počet hasících jednotek (%d < %d)\r\nChybí %d jednotek!",
                           {ZadanHJ, PocetHJ, PocetHJ - ZadanHJ}));
        break;
    case 3:
        // A row with a negative count must not pass for an extinguisher.
        if (pocet <= 0)
            ErrorEx(u"Musí být zadán alespoň jeden hasící přístroj!"_s);
        break;
    case 5: {
        // The stock is local to this case and built from the constant rows, so nothing VemPHP does
        // to it reaches the stored input.
        tPHPtab stock(rows);
        // Storage of 150 m2 needs 2 and a further area of 450 m2 needs 3 (2.25 rounded up),
        // together 5.
        const int need = SkladNeed(*this) + tUsek::Nahoru(ReadFloat(klic::PlochaBezBytuPHP) / 200);
        if (ReadBool(klic::RozvodnaPHP) && !stock.VemPHP(u"21A"_s, 1))
            ErrorEx(u"Pro rozvodnu musí být zadán minimálně jeden PHP s hasící schpností 21A!"_s);
        if (ReadBool(klic::StrojovnaVytahuPHP) && !stock.VemPHP(u"55B"_s, 1))
            ErrorEx(cHaSchop55B);
        const int have = stock.PocetPHP(u"13A,21A"_s);
        if (have < need)
            ErrorEx(Format(u"Nejsou zadány všechny potřebné PHP!\r\nChybí zadat %d PHP s hasící schpností 13A nebo 21A!",
                           {need - have}));
        break;
    }
    case 6: {
        tPHPtab stock(rows);
        const double osoby = ReadFloat(klic::OsobyPHP);
        // One piece per started 12 persons, plus one for a switch room: 30 persons with a switch
        // room need 3 + 1 = 4.
        const int need21 = (ReadBool(klic::RozvodnaPHP) ? 1 : 0) + (osoby > 0 ? tUsek::Nahoru(osoby / 12) : 0);
        const int need13 = SkladNeed(*this);
        const int have21 = stock.PocetPHP(u"21A"_s);
        if (have21 < need21)
            ErrorEx(Format(u"Chybí ještě zadat %d PHP 21A!", {need21 - have21}));
        // Asks for all the 21A pieces just counted, not merely the need21 required, before the
        // lift and storage checks use the same stock.
        stock.VemPHP(u"21A"_s, have21);
        if (ReadBool(klic::StrojovnaVytahuPHP) && !stock.VemPHP(u"55B"_s, 1))
            ErrorEx(cHaSchop55B);
        // For storage this type accepts 13A or 34A, whereas type 5 accepts 13A or 21A.
        const int have13 = stock.PocetPHP(u"13A,34A"_s);
        if (have13 < need13)
            ErrorEx(Format(u"Chybí ještě zadat %d PHP 13A nebo 34A!", {need13 - have13}));
        break;
    }
    case 7: {
        const int stani = ReadInteger(klic::PocetStaniPHP);
        int need = 0;
        switch (ReadInteger(klic::TypGarazePHP)) {
        case 0:
            need = 1;
            if (stani > 3)
                ErrorEx(u"Jednotlivé garáže mohou mít maximálně 3 stání"_s);
            break;
        case 1:
            need = stani;
            break;
        case 2:
            // From 10 places on, each floor needs one piece plus one per started 20 further
            // places: 35 places on 2 floors give (2 + 1) * 2 = 6. Below 10 places one piece is
            // enough whatever the number of floors. The divisor 20.0 keeps the fraction that
            // integer division would drop before rounding up.
            need = stani >= 10 ? (tUsek::Nahoru((stani - 10) / 20.0) + 1) * ReadInteger(klic::PocPodlPHP) : 1;
            break;
        default:
            // No kind of garage chosen: nothing to require of it.
            break;
        }
        if (pocet < need)
            ErrorEx(Format(u"Chybí ještě zadat %d PHP 183B!", {need - pocet}));
        break;
    }
    default:
        break;
    }
}

void tUsek::PrintPHP(tTisk& Prn)
{
    if (!ReadBool(klic::PocitatPHP))
        return;
    Prn.NewLine();
    Prn.AddLine(u"^1^BHasicí přístroje dle vyhlášky č.23/2008 Sb.:"_s);
    Prn.OpenHead({tTisk::AsTab(10, tbaCenter, tblNone), tTisk::AsTab(20, tbaCenter, tblNone),
                  tTisk::AsTab(10, tbaCenter, tblNone), tTisk::AsTab(20, tbaCenter, tblNone)},
                 -1);
    Prn.AddHeadLine(u"Počet\tTyp\tPočet hasících jednotek\tHasící schopnost\t"_s);
    Prn.CloseHead();
    // When variable names are printed instead of values, one row of placeholders stands for the
    // whole table.
    if (ModelContext(Data).TiskJmenPromennych) {
        Prn.AddLine(u"^3‹Pocet›\t‹Typ›\t‹PocetHJ›\t‹HasSchop›\t"_s);
    } else {
        for (const QString& text : RowTexts(*this)) {
            const PHPRow r = ParseRow(text);
            // Leaves out rows with a zero, negative or unreadable count, although VypocetPHP still
            // sums the negative ones.
            if (r.count > 0)
                Prn.AddLine(Format(u"^3%d\t%s\t%s\t%s\t", {r.count, r.typ, r.jednotky, r.haSchop}));
        }
    }
    Prn.CloseTable();
}

} // namespace kx
