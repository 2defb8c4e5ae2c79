/*
 * Folds the results of the compartments into summary values in each building's section, so that
 * report templates can test them without walking the compartments. ZapisData refreshes and fetches
 * the buildings, calls ZapisBudovu for each in turn and then writes two values for the whole
 * object. ZapisBudovu first clears the old flags and then goes through the compartments, switching
 * flags on and collecting texts and counts. The members fVoda, fVodaMax, fTiskTech and fNevyhovuje
 * carry state from one building to the next, so the buildings must be handled in one pass, the
 * first with NulujData set.
 */
#include "workspace/report/SouhrnBudov.h"

#include "model/common/Cesta.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/base/Klice.h"
#include "model/base/ResultKeys.h"
#include "model/common/Cesta.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kObjekt = u"\\Objekt\\"_s;

// The results that any compartment sets for the building, kept there under the result's own name.
const std::array<const tKlic*, 8> kPriznaky{&klic::NutnoEPS, &klic02::NutnoSHZ, &klic02::NutnoSOZ, &klic::VnitrniVoda,
                                            &klic::Norma02,  &klic::Norma04,    &klic::Norma45,    &klic::Norma34};
// All eight values are copied from the one compartment that governs the fire water, so they belong
// together; they are not eight separate maxima.
const std::array<const tKlic*, 8> kVoda{&klic::vodaHydrant, &klic::vodaStojan, &klic::vodaMisto, &klic::vodaTok,
                                        &klic::vodaPotrubi, &klic::vodaQ08,    &klic::vodaQ15,   &klic::vodaObsah};

bool Vysledek(tPol& usek, const QString& name)
{
    return usek.ReadBool(NameResult(name));
}

// The key of a level (1 to 7) of the family (2 or 4).
const tKlic& KlicSPB(int rodina, int stupen)
{
    // The level is turned into an index by subtracting 1, without a check, so callers must stay
    // within 1 to 7; level 0 must be filtered out before. A family other than 2 takes the second
    // table.
    static const std::array<const tKlic*, 7> spb02{&klic::SPB02_I, &klic::SPB02_II, &klic::SPB02_III, &klic::SPB02_IV,
                                                   &klic::SPB02_V, &klic::SPB02_VI, &klic::SPB02_VII};
    static const std::array<const tKlic*, 7> spb04{&klic::SPB04_I, &klic::SPB04_II, &klic::SPB04_III, &klic::SPB04_IV,
                                                   &klic::SPB04_V, &klic::SPB04_VI, &klic::SPB04_VII};
    return *(rodina == 2 ? spb02 : spb04)[static_cast<std::size_t>(stupen - 1)];
}

} // namespace

// Groups the codes by family, for example 342 gives 2 and 344 gives 4. The result 0 makes
// ZapisBudovu raise an exception, so a new code has to be added here before compartments can use
// it.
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
    // Both callbacks are optional. The update has to run before the list is fetched, and without a
    // list the loop is empty and just the object's two values are written.
    if (fData.updateBudovy)
        fData.updateBudovy();
    const QList<tPol*> budovy = fData.budovy ? fData.budovy() : QList<tPol*>{};
    // Any value but 1, a missing one included, means that one object stands for the whole
    // construction.
    const bool jednaBudova = fData.data->ReadInteger(kObjekt, klic::TypVypoctu.Name(), 0) != 1;
    fNevyhovuje.clear();
    for (qsizetype i = 0; i < budovy.size(); ++i)
        ZapisBudovu(*budovy[i], jednaBudova, i == 0);
    fData.data->WriteBool(kObjekt, klic::TiskTechZarizeni.Name(), fTiskTech);
    // When the buildings share all compartments, each of them adds the same texts, so the object's
    // list would repeat them once per building.
    fNevyhovuje.removeDuplicates();
    fData.data->WriteString(kObjekt, klic::Nevyhovuje.Name(), wsString, fNevyhovuje.join(u"; "_s));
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
    for (const tKlic* key :
         {&klic::Norma02, &klic::Norma04, &klic::NutnoEPS, &klic02::NutnoSHZ, &klic::NutnoSHZ2, &klic02::NutnoSOZ,
          &klic::VnitrniVoda, &klic::Odstupy02, &klic::Odstupy04, &klic::Cesty02, &klic::Cesty04, &klic::Norma45,
          &klic::Norma34, &klic02::ZjednodusenyVypocet, &klic::TiskHP})
        S.WriteBool(*key, false);
    // The start value -1 lies below a pipe size of 0, so even a compartment with 0 is chosen and
    // its water values are copied.
    if (NulujData || !JakoJednaBudova) {
        fVoda = nullptr;
        fVodaMax = -1;
    }

    int zjednodusene = 0, plne = 0, php = 0, osoby = 0;
    QStringList nevyhovuje;
    bool odstupy02 = false, odstupy04 = false, cesty02 = false, cesty04 = false;
    QString spb02, spb04;

    for (const tPolItem& item : fData.useky->Items()) {
        auto* usek = dynamic_cast<tUsek*>(item.object);
        // With separate buildings a compartment counts just for the building it points to; the
        // comparison is by object, not by name.
        if (!usek || (!JakoJednaBudova && usek->Budova() != &aBudova))
            continue;
        if (usek->ReadBool(klic::PocitatPHP))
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
        nevyhovuje += Nevyhovujici(*usek);
        // Flags are only switched on here, so one compartment is enough and a later one cannot
        // take the flag back. This relies on the reset above.
        for (const tKlic* key : kPriznaky)
            if (Vysledek(*usek, key->Name()))
                S.WriteBool(*key, true);
        const double potrubi = usek->ReadFloat(NameResult(klic::vodaPotrubi.Name()));
        // The strict comparison keeps the first of several compartments with equal pipes. It also
        // keeps the earlier choice when the next building walks the same compartments.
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
            S.WriteBool(klic::Norma04, true);
            // Levels are listed in compartment order with repeats and a trailing comma: levels 3,
            // 0 and 3 give "3,0,3,". A compartment of level 0 is therefore listed although it sets
            // no level flag.
            spb04 += QString::number(stupen) + u',';
            if (Vysledek(*usek, klic::NutnoSHZ2.Name()))
                S.WriteBool(klic::NutnoSHZ2, true);
        } else {
            S.WriteBool(klic::Norma02, true);
            spb02 += QString::number(stupen) + u',';
        }
    }
    S.WriteInteger(klic::PocetOsob, osoby);

    // Without a governing compartment empty texts are written, which overwrites the values of an
    // earlier run.
    for (const tKlic* key : kVoda)
        S.WriteStr(*key,
                   fVoda ? fData.data->ReadString(fVoda->Section(), NameResult(key->Name()), QString()) : QString());
    // One simplified compartment is enough to turn this off, and so is a building without
    // compartments: 3 full and 0 simplified give true, 3 full and 1 simplified give false.
    const bool tech = zjednodusene == 0 && plne > 0;
    S.WriteBool(klic::TiskTechZarizeni, tech);
    if (tech)
        fTiskTech = true;
    if (php > 0)
        S.WriteBool(klic::TiskHP, true);
    S.WriteBool(klic::Odstupy04, odstupy04);
    S.WriteBool(klic::Odstupy02, odstupy02);
    S.WriteBool(klic::Cesty04, cesty04);
    S.WriteBool(klic::Cesty02, cesty02);
    S.WriteStr(klic::SPB02, spb02);
    S.WriteStr(klic::SPB04, spb04);
    S.WriteStr(klic::Nevyhovuje, nevyhovuje.join(u"; "_s));
    fNevyhovuje += nevyhovuje;
}

QStringList tSouhrnBudov::Nevyhovujici(tUsek& usek)
{
    // A report must never claim compliance that the calculation denies: what the results reject
    // is named, the compartment first, then its routes.
    QStringList out;
    if (!usek.ReadBool(NameResult(u"OkVypocet"_s)))
        out.append(u"požární úsek „%1“"_s.arg(usek.Name));
    for (int v = 0; v < usek.VCesty().Count(); ++v) {
        tVarCesty* varianta = usek.VarCesty(v);
        if (!varianta)
            continue;
        for (tCesta* cesta : varianta->Cesty()) {
            const QString vyhovuje = cesta->ReadStr(u"*Vyhovuje*"_s);
            // An empty verdict is not reported as a failure; a text other than "ano" is.
            if (!vyhovuje.isEmpty() && vyhovuje != u"ano"_s)
                out.append(u"úniková cesta „%1“ úseku „%2“"_s.arg(cesta->Name, usek.Name));
        }
    }
    return out;
}

} // namespace kx
