/*
 * Turns stored values and results of compartments, rooms, routes and distances into the texts of
 * report cells. Each function reads one object and returns a string, empty where the cell does not
 * apply; nothing is kept between calls. Many choices hang on a type code stored in the variant
 * that owns the object, which the small helpers at the top fetch. The Polozky lists give captions
 * for stored indices, so their order must match the stored values.
 */
#include "workspace/report/TiskovePolozky.h"

#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "standards/Values.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// An index outside the list gives an empty text, so an unset or outdated stored choice leaves the
// cell blank.
QString Polozka(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

tCesta* CestaUseku(tPol& usekCesty)
{
    auto* u = dynamic_cast<tUsekCesty*>(&usekCesty);
    return u ? u->Cesta() : nullptr;
}

// The type belongs to the variant, not to the route. The result -1 for another kind of object or a
// route without a variant matches none of the types tested below.
int TypCesty(tPol& cesta)
{
    auto* c = dynamic_cast<tCesta*>(&cesta);
    return c && c->Varianta() ? c->Varianta()->ReadInteger(klic::TypCesty) : -1;
}

// Works like TypCesty, but for items of a distance variant; -1 leads to an empty cell in
// TiskOdstup and TiskPozZatizeni.
int DruhOdstupu(tPol& odstup)
{
    auto* o = dynamic_cast<tPolozka*>(&odstup);
    return o && o->Varianta() ? o->Varianta()->ReadInteger(klic::OdstupPro) : -1;
}

} // namespace

QString TiskCislo(tPol& pol, const QString& name)
{
    return pol.ReadStr(name, u"%n"_s);
}

// The returned function holds its own copy of the name, so it may be called after the argument is
// gone.
tPrintCust TiskHodnotu(const QString& name)
{
    return [name](tPol& p) { return p.ReadStr(name); };
}

tPrintCust TiskCislem(const QString& name)
{
    return [name](tPol& p) { return TiskCislo(p, name); };
}

QString TiskZarazeni(tPol& usek, int mainNorma)
{
    // The order decides: when several flags are set, the first in this table gives the text.
    static const std::pair<const tKlic*, const char16_t*> druhy[] = {
        {&klic::RodDum, u"rodinný dům"},
        {&klic::CerpStanice, u"čerpací stanice"},
        {&klic::Nevyrobni, u"nevýrobní objekt"},
        {&klic::Vyrobni, u"výr. objekt, sklad"},
        {&klic::Technologie, u"otevřené technol."},
    };
    for (const auto& [key, caption] : druhy) {
        if (!usek.ReadBool(*key))
            continue;
        QString text = QString::fromUtf16(caption);
        // The longer caption is used for family 2 only; otherwise the text ends with "technol.".
        if (key == &klic::Technologie && mainNorma == 2)
            text += u" zařízení"_s;
        return text;
    }
    return QString();
}

QString TiskOtvory(tPol& mistnost)
{
    // Without openings the cell shows dashes, which keeps it apart from openings with zero sizes.
    if (!mistnost.ReadBool(klic::SOtvory))
        return u"-/-"_s;
    return Format(u"%n/%n", {mistnost.ReadFloat(klic::So), mistnost.ReadFloat(klic::Ho)});
}

QString TiskTabulkaPnAn(tPol& mistnost, bool dlouhy)
{
    QStringList texts;
    // The stored text passes through FromFile before it is split into rows. Each row gives its
    // first part, and in the long form also its second after a space.
    for (const QString& row : FromCommaText(FromFile(mistnost.ReadStr(klic02::TabulkaPnAn))))
        texts.append(dlouhy ? DejPopis(0, row) + u' ' + DejPopis(1, row) : DejPopis(0, row));
    return texts.join(u", "_s);
}

// With the first and third extension set, the name is followed by two line breaks and a note
// ending in "a, c."; without any extension the bare name is returned.
QString TiskNazevCesty(tPol& cesta)
{
    QStringList letters;
    const std::pair<const tKlic*, char16_t> prodlouzeni[] = {{&klic::ProdlouzeniA, u'a'},
                                                             {&klic::ProdlouzeniB, u'b'},
                                                             {&klic::ProdlouzeniC, u'c'},
                                                             {&klic::ProdlouzeniD, u'd'}};
    for (const auto& [key, letter] : prodlouzeni)
        if (cesta.ReadBool(*key))
            letters.append(QString(QChar(letter)));
    if (letters.isEmpty())
        return cesta.Name;
    return Format(u"%s\r\rProdlouženo dle čl. 9.10.3 %s.", {cesta.Name, letters.join(u", "_s)});
}

QString TiskNazevCesty02(tPol& cesta)
{
    const QString name = TiskNazevCesty(cesta);
    const int typ = TypCesty(cesta);
    // The addition is limited to route types 0 and 1 with a positive TypPavlace; all others keep
    // the name from TiskNazevCesty.
    if ((typ != 0 && typ != 1) || cesta.ReadInteger(klic::TypPavlace) <= 0)
        return name;
    // With this flag set no coefficient is printed; otherwise the route's own value follows as
    // "a=".
    if (cesta.ReadBool(klic::AzVypoctu))
        return name + u" (pavlač)"_s;
    return Format(u"%s (pavlač, a=%n)", {name, cesta.ReadFloat(klic::a)});
}

QString TiskVCesty(tPol& varianta)
{
    const QString shrom = varianta.ReadStr(klic02::ShromProst);
    // The note needs both the flag and a text, so a text left over from a time when the flag was
    // on is not printed.
    if (!varianta.ReadBool(klic02::CSN31) || shrom.isEmpty())
        return varianta.Name;
    return Format(u"%s\r\rZařazení dle ČSN 730 831: %s.", {varianta.Name, shrom});
}

QString TiskOsoby(tPol& cesta)
{
    return Format(u"%d/%d/%d", {cesta.ReadInteger(klic::PocOsobSamPoh), cesta.ReadInteger(klic::PocOsobOmPoh),
                                cesta.ReadInteger(klic::PocOsobNepoh)});
}

// The position is the stored value of ZpusobUniku: 0 is the first caption, 1 the second.
// Reordering would change the meaning of saved documents.
QStringList PolozkyZpusobUniku()
{
    return {u"současný"_s, u"postupný"_s};
}

QStringList PolozkyProvedeniUseku()
{
    return {u"rozdvojený úsek"_s, u"nerozdělěný úsek"_s};
}

// The order matches the cases 0, 1 and 2 in TiskSklon, which prints shorter wording for the same
// value.
QStringList PolozkyUnikPo()
{
    return {u"rovině"_s, u"schodišti dolů"_s, u"schodišti nahoru"_s};
}

QString TiskZpusobUniku(tPol& cesta)
{
    const int typ = TypCesty(cesta);
    // The way of escape is shown for route types 2 to 5; for others the stored value is ignored,
    // even if one is present.
    if (typ < 2 || typ > 5)
        return QString();
    return Polozka(PolozkyZpusobUniku(), cesta.ReadInteger(klic::ZpusobUniku));
}

QString TiskProvedeniUseku(tPol& cesta)
{
    // Applies to route type 1 alone.
    if (TypCesty(cesta) != 1)
        return QString();
    return Polozka(PolozkyProvedeniUseku(), cesta.ReadInteger(klic::ProvedeniUseku));
}

QString TiskSklon(tPol& usekCesty)
{
    switch (usekCesty.ReadInteger(klic::UnikPo)) {
    case 0: return u"rovina"_s;
    case 1: return Format(u"dolů %s", {usekCesty.ReadStr(klic::SklonSchodu)});
    case 2: return Format(u"nah. %s", {usekCesty.ReadStr(klic::SklonSchodu)});
    default: return QString();
    }
}

QString TiskVyhovuje(tPol& usekCesty)
{
    tCesta* cesta = CestaUseku(usekCesty);
    // A route of one segment has no sum row, so the route's verdict is shown in the segment's row.
    // In a longer route each segment shows its own.
    if (cesta && cesta->PocetUseku() == 1)
        return cesta->ReadStr(u"*Vyhovuje*"_s);
    return usekCesty.ReadStr(u"*Vyhovuje*"_s);
}

QString TiskZJedineCesty(tPol& usekCesty, const QString& name)
{
    // The route's own value in its sum row ("Celkem") and in the row of its only segment; a
    // segment of a longer route shows the limit it was checked against, which it keeps itself.
    if (auto* trasa = dynamic_cast<tCesta*>(&usekCesty))
        return trasa->ReadStr(name);
    tCesta* cesta = CestaUseku(usekCesty);
    return cesta && cesta->PocetUseku() == 1 ? cesta->ReadStr(name) : usekCesty.ReadStr(name);
}

namespace {

// The share of open areas in per cent; at least 40 is printed, with the value in parentheses.
QString ProcentoPloch(tPol& odstup)
{
    const double sp = odstup.ReadFloat(klic::sp);
    // Leaves the cell empty when there is no area and keeps the division below from dividing by
    // zero.
    if (sp == 0)
        return QString();
    const double P = odstup.ReadFloat(klic::spo) / sp * 100.0;
    const QString text = Format(u"%n", {P});
    // An open area of 6 out of 20 is 30 per cent and prints 40 with the 30 in parentheses; 12 out
    // of 20 prints 60 alone.
    return Uprav(P) < 40 ? Format(u"40 (%s)", {text}) : text;
}

} // namespace

// Picks the value by column and by kind T of the distance. Entered values are read as they are
// stored, results are formatted as numbers. A kind without a value in the column, -1 included,
// gives an empty cell.
QString TiskOdstup(tPol& odstup, tSloupecOdstupu sloupec, int mainNorma)
{
    const int T = DruhOdstupu(odstup);
    const bool r04 = mainNorma == 4;
    auto stored = [&](const tKlic& key) { return odstup.ReadStr(key); };
    auto result = [&](const char16_t* key) { return TiskCislo(odstup, QString::fromUtf16(key)); };
    switch (sloupec) {
    case tSloupecOdstupu::Vyska:
        switch (T) {
        case 0: return stored(klic::VyskaOSteny);
        case 1: return stored(klic::VyskaPrStrechy);
        case 2: return stored(klic::Pad);
        case 3: return stored(klic::VyskaHu);
        case 4:
        // For kinds 4 and 5 height, length and distance are shown for family 4 only, whereas the
        // percentage is shown for both families.
        case 5: return r04 ? result(u"*HU*") : QString();
        case 6: return stored(klic::VyskaOtvoru_);
        default: return QString();
        }
    case tSloupecOdstupu::Delka:
        switch (T) {
        case 0: return stored(klic::DelkaOSteny);
        case 1: return stored(klic::DelkaPrStrechy);
        case 3: return stored(klic::DelkaHu);
        case 4:
        case 5: return r04 ? result(u"L1") : QString();
        case 6: return stored(klic::DelkaOtvoru_);
        default: return QString();
        }
    case tSloupecOdstupu::OtevrenaPlocha:
        return T == 0 || T == 1 || T == 6 ? result(u"spo") : QString();
    case tSloupecOdstupu::Procento:
        if (T == 0 || T == 1 || T == 4 || T == 5)
            return ProcentoPloch(odstup);
        return T == 6 ? result(u"procentoPOP") : QString();
    case tSloupecOdstupu::TepelnyTok:
        return T == 6 ? result(u"*Iprum*") : QString();
    case tSloupecOdstupu::OdstupD:
        if (T == 4 || T == 5)
            return r04 ? result(u"Vysledek") : QString();
        // Kinds 4 and 5 have been dealt with above, so this range in effect covers 0 to 3 and 6.
        return T >= 0 && T <= 6 ? result(u"Vysledek") : QString();
    case tSloupecOdstupu::OdstupDs:
        return T == 1 || T == 6 ? result(u"VysledekDs") : QString();
    }
    return QString();
}

QString TiskPozZatizeni(tPol& odstup, int mainNorma)
{
    auto* o = dynamic_cast<tOdstup*>(&odstup);
    const int T = DruhOdstupu(odstup);
    if (T == 0 || (mainNorma == 4 && (T == 4 || T == 5)))
        return TiskCislo(odstup, u"pv"_s);
    // Kind 1 prints the fixed value 30 and reads nothing from the object.
    if (T == 1)
        return Format(u"%n", {30.0});
    if (T != 6 || !o)
        return QString();
    // For kind 6 the load comes from the compartment when the flag asks for it and a compartment
    // exists, otherwise from the distance's own entry. Either value then goes through
    // KorigovanePvyp, so the cell can differ from the entry.
    double pv = 0;
    if (mainNorma == 4)
        pv = odstup.ReadBool(klic04::TauC_) && o->Usek() ? o->Usek()->ReadFloat(u"*TauE*"_s)
                                                         : odstup.ReadFloat(klic04::TauE_);
    else
        pv = odstup.ReadBool(klic02::PvypC_) && o->Usek() ? o->Usek()->ReadFloat(klic02::PVyp)
                                                          : odstup.ReadFloat(klic02::pvyp_);
    return Format(u"%n", {o->KorigovanePvyp(pv)});
}

// Builds the text from left to right: the coefficient, the note in parentheses, then each use that
// is switched on. A hint "x|y" adds " (x)", and an empty short part adds no parentheses.
QString TiskKoeficientC02(tPol& usek)
{
    QString text = usek.ReadStr(klic::Cu);
    // The stored hint is the edit's "short|long" hint: the note is its short part, the long part
    // is the edit's range message.
    if (usek.ReadBool(klic::CzTab))
        if (const QString note = usek.ReadStr(u"Hint cu"_s).section(u'|', 0, 0).trimmed(); !note.isEmpty())
            text += u" ("_s + note + u')';
    if (usek.ReadBool(klic02::CRiziko))
        text += u", použít pro riziko"_s;
    if (usek.ReadBool(klic::CRozmery))
        text += u", použít pro mez.rozměry"_s;
    return text;
}

QString TiskSM(tPol& usek)
{
    return usek.ReadBool(klic02::zSMu) ? u"automaticky"_s : usek.ReadStr(klic02::SMu);
}

QString TiskPolohaUseku02(tPol& usek, const QStringList& podzemi)
{
    const int index = usek.ReadInteger(klic::Podzemi);
    // A negative index prints a question mark, while an index beyond the list gives an empty text.
    return index < 0 ? u"?"_s : Polozka(podzemi, index);
}

QString TiskKoeficientC04(tPol& usek)
{
    QString text = usek.ReadStr(klic::c);
    if (usek.ReadBool(klic::CRozmery))
        text += u", použít pro mez.rozměry"_s;
    return text;
}

QString TiskSkupinaGarazi(tPol& usek, const QStringList& skupiny)
{
    // The stored group counts only while the compartment is marked as a garage, so a leftover
    // value is not printed.
    if (!usek.ReadBool(klic04::Garaze))
        return QString();
    return Polozka(skupiny, usek.ReadInteger(klic04::SkupinaGarazi)).trimmed();
}

QString TiskTypGarazi(tPol& usek, const QStringList& typy)
{
    if (!usek.ReadBool(klic04::Garaze))
        return QString();
    const int typ = usek.ReadInteger(klic04::TypGarazi);
    QString text = Polozka(typy, typ).trimmed();
    // The position of the garage is added for types 1 and 2, the division into sections for type 2
    // alone. A type 2 garage can therefore carry both additions, in this order.
    if (typ == 1 || typ == 2)
        text += usek.ReadBool(klic04::VolneStojici) ? u", volně stojící"_s : u", vestavěná"_s;
    if (typ == 2 && usek.ReadBool(klic04::Oddeleni))
        text += u", členěna na oddělení"_s;
    return text;
}

QString TiskPocetStani(tPol& usek)
{
    return usek.ReadBool(klic04::Garaze) ? usek.ReadStr(klic04::PocetStani) : QString();
}

QString TiskSkupina45(tPol& usek, const QStringList& skupiny)
{
    const QString caption = Polozka(skupiny, usek.ReadInteger(klic04::Skupina45));
    // The last character of the caption is replaced by a 2 between line feeds, so "kg/m2" becomes
    // "kg/m" followed by that sequence. The test for an empty caption avoids printing the sequence
    // alone.
    return caption.isEmpty() ? QString() : caption.chopped(1) + u"\n2\n"_s;
}

QString TiskKp(tPol& mistnost, const QString& key)
{
    // A room with a text under PnAn leaves this cell empty; just rooms without one show the value
    // under the given key.
    if (!mistnost.ReadStr(klic::PnAn).isEmpty())
        return QString();
    return mistnost.ReadStr(key);
}

} // namespace kx
