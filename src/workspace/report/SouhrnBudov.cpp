#include "workspace/report/SouhrnBudov.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/base/ResultKeys.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/Values.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kObjekt = u"\\Objekt\\"_s;

// The results that any compartment sets for the building.
const std::array<QString, 8> kPriznaky{u"NutnoEPS"_s, u"NutnoSHZ"_s, u"NutnoSOZ"_s, u"VnitrniVoda"_s,
                                       u"Norma02"_s,  u"Norma04"_s,  u"Norma45"_s,  u"Norma34"_s};
const std::array<QString, 8> kVoda{u"vodaHydrant"_s, u"vodaStojan"_s, u"vodaMisto"_s, u"vodaTok"_s,
                                   u"vodaPotrubi"_s, u"vodaQ08"_s,    u"vodaQ15"_s,   u"vodaObsah"_s};

bool Vysledek(tPol& usek, const QString& name)
{
    return usek.ReadBool(NameResult(name));
}

QString KlicSPB(int rodina, int stupen)
{
    return u"SPB%1_%2"_s.arg(rodina, 2, 10, QChar(u'0')).arg(Rimske[static_cast<std::size_t>(stupen)]);
}

} // namespace

int tSouhrnBudov::Rodina(int norma)
{
    switch (norma) {
    case 2:
    case 33:
    case 35:
    case 342:
        return 2;
    case 4:
    case 42:
    case 45:
    case 344:
        return 4;
    default:
        return 0;
    }
}

tSouhrnBudov::tSouhrnBudov(tDokument& doc) : fData(tReportData::Of(doc, QString())) {}

void tSouhrnBudov::ZapisData()
{
    fTiskTech = false;
    if (fData.updateBudovy)
        fData.updateBudovy();
    const QList<tPol*> budovy = fData.budovy ? fData.budovy() : QList<tPol*>{};
    const bool jednaBudova = fData.data->ReadInteger(kObjekt, u"TypVypoctu"_s, 0) != 1;
    for (qsizetype i = 0; i < budovy.size(); ++i)
        ZapisBudovu(*budovy[i], jednaBudova, i == 0);
    fData.data->WriteBool(kObjekt, u"TiskTechZarizeni"_s, fTiskTech);
}

void tSouhrnBudov::ZapisBudovu(tPol& aBudova, bool JakoJednaBudova, bool NulujData)
{
    tPol& S = aBudova;
    for (int stupen = 1; stupen <= 7; ++stupen) {
        S.WriteBool(KlicSPB(2, stupen), false);
        S.WriteBool(KlicSPB(4, stupen), false);
    }
    // Every building starts from a clean summary: a building that is not reset would keep the
    // flags and add the persons of earlier runs. The fire-water maximum alone carries over while
    // one object stands for the whole construction (every building then sees the same compartments).
    for (const QString& key : {u"Norma02"_s, u"Norma04"_s, u"NutnoEPS"_s, u"NutnoSHZ"_s, u"NutnoSHZ2"_s,
                               u"NutnoSOZ"_s, u"VnitrniVoda"_s, u"Odstupy02"_s, u"Odstupy04"_s, u"Cesty02"_s,
                               u"Cesty04"_s, u"Norma45"_s, u"Norma34"_s, u"ZjednodusenyVypocet"_s, u"TiskHP"_s})
        S.WriteBool(key, false);
    if (NulujData || !JakoJednaBudova) {
        fVoda = nullptr;
        fVodaMax = -1;
    }

    int zjednodusene = 0, plne = 0, php = 0, osoby = 0;
    bool odstupy02 = false, odstupy04 = false, cesty02 = false, cesty04 = false;
    QString spb02, spb04;

    for (const tPolItem& item : fData.useky->Items()) {
        auto* usek = dynamic_cast<tUsek*>(item.object);
        if (!usek || (!JakoJednaBudova && usek->Budova() != &aBudova))
            continue;
        if (usek->ReadBool(u"PocitatPHP"_s))
            ++php;
        if (usek->ZjednodusenyVypocet())
            ++zjednodusene;
        else
            ++plne;
        const int kod = usek->MainNorma();
        if (usek->VOdstupu().Count() > 0) {
            if (kod == 2 || kod == 33)
                odstupy02 = true;
            else if (kod == 4 || kod == 45)
                odstupy04 = true;
        }
        if (usek->VCesty().Count() > 0) {
            if (kod == 2 || kod == 33)
                cesty02 = true;
            else if (kod == 4)
                cesty04 = true;
        }
        osoby += usek->ReadInteger(NameResult(u"PocetOsobPU"_s));
        for (const QString& key : kPriznaky)
            if (Vysledek(*usek, key))
                S.WriteBool(key, true);
        const double potrubi = usek->ReadFloat(NameResult(u"vodaPotrubi"_s));
        if (potrubi > fVodaMax) {
            fVodaMax = potrubi;
            fVoda = usek;
        }

        const int rodina = Rodina(usek->Norma);
        if (rodina == 0)
            KX_THROW(Exception, u"Neznámá norma \"%1\""_s.arg(usek->Norma));
        const int stupen = usek->StupenPozBezpecnostiProKonstrukce();
        if (stupen < 0 || stupen > 7)
            KX_THROW(Exception, u"Neznámý stupeň požární bezpečnosti %1 úseku \"%2\""_s.arg(stupen).arg(usek->Name));
        // Level 0 is a compartment not calculated yet: it has no level key.
        if (stupen > 0)
            S.WriteBool(KlicSPB(rodina, stupen), true);
        if (rodina == 4) {
            S.WriteBool(u"Norma04"_s, true);
            spb04 += QString::number(stupen) + u',';
            if (Vysledek(*usek, u"NutnoSHZ2"_s))
                S.WriteBool(u"NutnoSHZ2"_s, true);
        } else {
            S.WriteBool(u"Norma02"_s, true);
            spb02 += QString::number(stupen) + u',';
        }
    }
    S.WriteInteger(u"PocetOsob"_s, osoby);

    for (const QString& key : kVoda)
        S.WriteStr(key, fVoda ? fData.data->ReadString(fVoda->Section(), NameResult(key), QString()) : QString());
    const bool tech = zjednodusene == 0 && plne > 0;
    S.WriteBool(u"TiskTechZarizeni"_s, tech);
    if (tech)
        fTiskTech = true;
    if (php > 0)
        S.WriteBool(u"TiskHP"_s, true);
    S.WriteBool(u"Odstupy04"_s, odstupy04);
    S.WriteBool(u"Odstupy02"_s, odstupy02);
    S.WriteBool(u"Cesty04"_s, cesty04);
    S.WriteBool(u"Cesty02"_s, cesty02);
    S.WriteStr(u"SPB02"_s, spb02);
    S.WriteStr(u"SPB04"_s, spb04);
}

} // namespace kx
