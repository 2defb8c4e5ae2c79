#include "workspace/report/TiskovePolozky.h"

#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "model/base/Objekty.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "standards/Values.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString Polozka(const QStringList& items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

tCesta* CestaUseku(tPol& usekCesty)
{
    auto* u = dynamic_cast<tUsekCesty*>(&usekCesty);
    return u ? u->Cesta() : nullptr;
}

int TypCesty(tPol& cesta)
{
    auto* c = dynamic_cast<tCesta*>(&cesta);
    return c && c->Varianta() ? c->Varianta()->ReadInteger(u"TypCesty"_s) : -1;
}

int DruhOdstupu(tPol& odstup)
{
    auto* o = dynamic_cast<tPolozka*>(&odstup);
    return o && o->Varianta() ? o->Varianta()->ReadInteger(u"OdstupPro"_s) : -1;
}

} // namespace

QString TiskCislo(tPol& pol, const QString& name)
{
    return pol.ReadStr(name, u"%n"_s);
}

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
    static const std::pair<const char16_t*, const char16_t*> druhy[] = {
        {u"RodDum", u"rodinný dům"},
        {u"CerpStanice", u"čerpací stanice"},
        {u"Nevyrobni", u"nevýrobní objekt"},
        {u"Vyrobni", u"výr. objekt, sklad"},
        {u"Technologie", u"otevřené technol."},
    };
    for (const auto& [key, caption] : druhy) {
        if (!usek.ReadBool(QString::fromUtf16(key)))
            continue;
        QString text = QString::fromUtf16(caption);
        if (QStringView(key) == u"Technologie" && mainNorma == 2)
            text += u" zařízení"_s;
        return text;
    }
    return QString();
}

QString TiskOtvory(tPol& mistnost)
{
    if (!mistnost.ReadBool(u"SOtvory"_s))
        return u"-/-"_s;
    return Format(u"%n/%n", {mistnost.ReadFloat(u"So"_s), mistnost.ReadFloat(u"Ho"_s)});
}

QString TiskTabulkaPnAn(tPol& mistnost, bool dlouhy)
{
    QStringList texts;
    for (const QString& row : FromCommaText(FromFile(mistnost.ReadStr(u"TabulkaPnAn"_s))))
        texts.append(dlouhy ? DejPopis(0, row) + u' ' + DejPopis(1, row) : DejPopis(0, row));
    return texts.join(u", "_s);
}

QString TiskNazevCesty(tPol& cesta)
{
    QStringList letters;
    for (const QChar c : u"ABCD"_s)
        if (cesta.ReadBool(u"Prodlouzeni"_s + c))
            letters.append(QString(c).toLower());
    if (letters.isEmpty())
        return cesta.Name;
    return Format(u"%s\r\rProdlouženo dle čl. 9.10.3 %s.", {cesta.Name, letters.join(u", "_s)});
}

QString TiskNazevCesty02(tPol& cesta)
{
    const QString name = TiskNazevCesty(cesta);
    const int typ = TypCesty(cesta);
    if ((typ != 0 && typ != 1) || cesta.ReadInteger(u"TypPavlace"_s) <= 0)
        return name;
    if (cesta.ReadBool(u"AzVypoctu"_s))
        return name + u" (pavlač)"_s;
    return Format(u"%s (pavlač, a=%n)", {name, cesta.ReadFloat(u"A"_s)});
}

QString TiskVCesty(tPol& varianta)
{
    const QString shrom = varianta.ReadStr(u"ShromProst"_s);
    if (!varianta.ReadBool(u"CSN31"_s) || shrom.isEmpty())
        return varianta.Name;
    return Format(u"%s\r\rZařazení dle ČSN 730 831: %s.", {varianta.Name, shrom});
}

QString TiskOsoby(tPol& cesta)
{
    return Format(u"%d/%d/%d", {cesta.ReadInteger(u"PocOsobSamPoh"_s), cesta.ReadInteger(u"PocOsobOmPoh"_s),
                                cesta.ReadInteger(u"PocOsobNepoh"_s)});
}

QStringList PolozkyZpusobUniku()
{
    return {u"současný"_s, u"postupný"_s};
}

QStringList PolozkyProvedeniUseku()
{
    return {u"rozdvojený úsek"_s, u"nerozdělěný úsek"_s};
}

QStringList PolozkyUnikPo()
{
    return {u"rovině"_s, u"schodišti dolů"_s, u"schodišti nahoru"_s};
}

QString TiskZpusobUniku(tPol& cesta)
{
    const int typ = TypCesty(cesta);
    if (typ < 2 || typ > 5)
        return QString();
    return Polozka(PolozkyZpusobUniku(), cesta.ReadInteger(u"ZpusobUniku"_s));
}

QString TiskProvedeniUseku(tPol& cesta)
{
    if (TypCesty(cesta) != 1)
        return QString();
    return Polozka(PolozkyProvedeniUseku(), cesta.ReadInteger(u"ProvedeniUseku"_s));
}

QString TiskSklon(tPol& usekCesty)
{
    switch (usekCesty.ReadInteger(u"UnikPo"_s)) {
    case 0: return u"rovina"_s;
    case 1: return Format(u"dolů %s", {usekCesty.ReadStr(u"SklonSchodu"_s)});
    case 2: return Format(u"nah. %s", {usekCesty.ReadStr(u"SklonSchodu"_s)});
    default: return QString();
    }
}

QString TiskVyhovuje(tPol& usekCesty)
{
    tCesta* cesta = CestaUseku(usekCesty);
    if (cesta && cesta->PocetUseku() == 1)
        return cesta->ReadStr(u"*Vyhovuje*"_s);
    return usekCesty.ReadStr(u"*Vyhovuje*"_s);
}

QString TiskZJedineCesty(tPol& usekCesty, const QString& name)
{
    tCesta* cesta = CestaUseku(usekCesty);
    return cesta && cesta->PocetUseku() == 1 ? cesta->ReadStr(name) : QString();
}

namespace {

// The share of open areas in per cent; at least 40 is printed, with the value in parentheses.
QString ProcentoPloch(tPol& odstup)
{
    const double sp = odstup.ReadFloat(u"sp"_s);
    if (sp == 0)
        return QString();
    const double P = odstup.ReadFloat(u"spo"_s) / sp * 100.0;
    const QString text = Format(u"%n", {P});
    return Uprav(P) < 40 ? Format(u"40 (%s)", {text}) : text;
}

} // namespace

QString TiskOdstup(tPol& odstup, tSloupecOdstupu sloupec, int mainNorma)
{
    const int T = DruhOdstupu(odstup);
    const bool r04 = mainNorma == 4;
    auto stored = [&](const char16_t* key) { return odstup.ReadStr(QString::fromUtf16(key)); };
    auto result = [&](const char16_t* key) { return TiskCislo(odstup, QString::fromUtf16(key)); };
    switch (sloupec) {
    case tSloupecOdstupu::Vyska:
        switch (T) {
        case 0: return stored(u"VyskaOSteny");
        case 1: return stored(u"VyskaPrStrechy");
        case 2: return stored(u"Pad");
        case 3: return stored(u"VyskaHU");
        case 4:
        case 5: return r04 ? result(u"*HU*") : QString();
        case 6: return stored(u"_VyskaOtvoru");
        default: return QString();
        }
    case tSloupecOdstupu::Delka:
        switch (T) {
        case 0: return stored(u"DelkaOSteny");
        case 1: return stored(u"DelkaPrStrechy");
        case 3: return stored(u"DelkaHU");
        case 4:
        case 5: return r04 ? result(u"L1") : QString();
        case 6: return stored(u"_DelkaOtvoru");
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
    if (T == 1)
        return Format(u"%n", {30.0});
    if (T != 6 || !o)
        return QString();
    double pv = 0;
    if (mainNorma == 4)
        pv = odstup.ReadBool(u"_TauC"_s) && o->Usek() ? o->Usek()->ReadFloat(u"*TauE*"_s)
                                                      : odstup.ReadFloat(u"_TauE"_s);
    else
        pv = odstup.ReadBool(u"_PvypC"_s) && o->Usek() ? o->Usek()->ReadFloat(u"Pvyp"_s)
                                                       : odstup.ReadFloat(u"_Pvyp"_s);
    return Format(u"%n", {o->KorigovanePvyp(pv)});
}

QString TiskKoeficientC02(tPol& usek)
{
    QString text = usek.ReadStr(u"Cu"_s);
    if (usek.ReadBool(u"CzTab"_s))
        text += u" ("_s + usek.ReadStr(u"Hint cu"_s) + u')';
    if (usek.ReadBool(u"Criziko"_s))
        text += u", použít pro riziko"_s;
    if (usek.ReadBool(u"CRozmery"_s))
        text += u", použít pro mez.rozměry"_s;
    return text;
}

QString TiskSM(tPol& usek)
{
    return usek.ReadBool(u"zSMu"_s) ? u"automaticky"_s : usek.ReadStr(u"SMu"_s);
}

QString TiskPolohaUseku02(tPol& usek, const QStringList& podzemi)
{
    const int index = usek.ReadInteger(u"Podzemi"_s);
    return index < 0 ? u"?"_s : Polozka(podzemi, index);
}

QString TiskKoeficientC04(tPol& usek)
{
    QString text = usek.ReadStr(u"C"_s);
    if (usek.ReadBool(u"CRozmery"_s))
        text += u", použít pro mez.rozměry"_s;
    return text;
}

QString TiskSkupinaGarazi(tPol& usek, const QStringList& skupiny)
{
    if (!usek.ReadBool(u"Garaze"_s))
        return QString();
    return Polozka(skupiny, usek.ReadInteger(u"SkupinaGarazi"_s)).trimmed();
}

QString TiskTypGarazi(tPol& usek, const QStringList& typy)
{
    if (!usek.ReadBool(u"Garaze"_s))
        return QString();
    const int typ = usek.ReadInteger(u"TypGarazi"_s);
    QString text = Polozka(typy, typ).trimmed();
    if (typ == 1 || typ == 2)
        text += usek.ReadBool(u"VolneStojici"_s) ? u", volně stojící"_s : u", vestavěná"_s;
    if (typ == 2 && usek.ReadBool(u"Oddeleni"_s))
        text += u", členěna na oddělení"_s;
    return text;
}

QString TiskPocetStani(tPol& usek)
{
    return usek.ReadBool(u"Garaze"_s) ? usek.ReadStr(u"PocetStani"_s) : QString();
}

QString TiskSkupina45(tPol& usek, const QStringList& skupiny)
{
    const QString caption = Polozka(skupiny, usek.ReadInteger(u"Skupina45"_s));
    return caption.isEmpty() ? QString() : caption.chopped(1) + u"\n2\n"_s;
}

QString TiskKp(tPol& mistnost, const QString& key)
{
    if (!mistnost.ReadStr(u"PnAn"_s).isEmpty())
        return QString();
    return mistnost.ReadStr(key);
}

} // namespace kx
