/*
 * Evaluates the conditions of a report section against the values of its current record. The
 * record setters only note where values come from and drop the prepared state; RunScript then
 * calls InitScript, which gathers the names used by the conditions met so far and has their values
 * defined in the evaluator. A name the record cannot supply is looked for by Hledej in the
 * enclosing sections, which are prepared for the same condition. A setter has to be called for
 * each new record before RunScript, and the object or row it notes must live until the next one.
 */
#include "workspace/report/Podminky.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/base/Objekty.h"
#include "model/base/PrintObj.h"
#include "model/base/ResultKeys.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "workspace/report/TiskRadky.h"

#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Tries the piece as written and with its dot turned into the current decimal separator, so with a
// comma set 2.5 still counts as a number and is not taken for a name.
bool JeCislo(const QString& piece)
{
    double v = 0;
    QString tecka = piece;
    tecka.replace(u'.', GlobalFormatSettings().DecimalSeparator);
    return TryStrToFloat(piece, v) || TryStrToFloat(tecka, v);
}

const QSet<QString>& SlovaJazyka()
{
    static const QSet<QString> slova{u"var"_s,   u"const"_s, u"integer"_s, u"boolean"_s, u"string"_s,
                                     u"false"_s, u"true"_s,  u"in"_s,      u"or"_s,      u"and"_s,
                                     u"not"_s,   u"pos"_s,   u"begin"_s,   u"end"_s,     u"for"_s,
                                     u"while"_s, u"with"_s,  u"function"_s};
    return slova;
}

} // namespace

QStringList NazvyPodminek(const QStringList& conditions)
{
    // The blank keeps the last name of one condition apart from the first of the next. "Pocet>=2"
    // and "pocet<5 and DbKonstrukci" give DbKonstrukci and Pocet: the numbers and the word "and"
    // are dropped, and pocet is a repeat of Pocet, which sorts first.
    QString text = conditions.join(u' ');
    for (QChar& c : text)
        if (QStringView(u"\r\n><=*/()[]").contains(c))
            c = u' ';
    QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    std::sort(pieces.begin(), pieces.end());
    QStringList out;
    QSet<QString> seen;
    for (const QString& p : pieces) {
        const QString lower = p.toLower();
        if (JeCislo(p) || p == u"''"_s || SlovaJazyka().contains(lower) || seen.contains(lower))
            continue;
        seen.insert(lower);
        out.append(p);
    }
    return out;
}

// --- The current record ---

void tPodminky::Pozice(Druh druh)
{
    // fNames and fScripts stay: types and conditions learnt on one record serve the next, and only
    // the values are prepared anew.
    fDruh = druh;
    fScriptOK = false;
    fPol = nullptr;
    fOdstup = nullptr;
    fCesta = nullptr;
    fRadek.clear();
}

void tPodminky::ZadnyZaznam()
{
    Pozice(dZadny);
}

void tPodminky::Objekt(tPol& pol)
{
    Pozice(dObjekt);
    fPol = &pol;
}

void tPodminky::JenJmena(const QString& namesList)
{
    Pozice(dJmena);
    if (fNames.isEmpty())
        NastavJmena(namesList, false);
}

void tPodminky::Odstup(const tTiskOdstupu& row)
{
    Pozice(dOdstup);
    fOdstup = &row;
}

void tPodminky::Cesta(const tTiskCest& row)
{
    Pozice(dCesta);
    fCesta = &row;
}

void tPodminky::Radek(QList<std::pair<QString, ConditionValue>> fields)
{
    Pozice(dRadek);
    fRadek = std::move(fields);
}

void tPodminky::NastavJmena(const QString& namesList, bool pridat)
{
    if (!pridat)
        fNames.clear();
    for (const QString& line : namesList.split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        if (!tDataFile::isNameDataType(name))
            continue;
        fNames.insert(tDataFile::NameFromDataTypeName(name).toLower(), StrToIntDef(line.mid(eq + 1), 0));
    }
}

// --- Preparing and evaluating ---

void tPodminky::InitScript(const QString& iScript)
{
    if (iScript.isEmpty())
        return;
    // fScripts is sorted and has no repeats. A new condition forces a fresh fill, since its names
    // may not be defined yet; a known one returns while the values are ready. If A and B were met
    // on the first record, A prepares both on the second and B returns here.
    const auto it = std::lower_bound(fScripts.begin(), fScripts.end(), iScript);
    if (it == fScripts.end() || *it != iScript)
        fScripts.insert(it, iScript);
    else if (fScriptOK)
        return;
    fScriptOK = true;
    try {
        fNazvy = NazvyPodminek(fScripts);
        fScript.Clear();
        // Defined before the record's values: Vypln skips names that exist, so a stored value
        // called Pocet cannot replace fPocet.
        fScript.Define(u"Pocet"_s, ConditionValue::integer(fPocet));
        fScript.Define(u"DbKonstrukci"_s, ConditionValue::boolean(fDbKonstrukci));
        if (fNazvy.isEmpty())
            return;
        switch (fDruh) {
        case dObjekt:
            NastavJmena(fPol->NamesList(), true);
            Vypln(iScript, fPol->Section(), true, false, fPol);
            break;
        case dJmena:
            break;
        case dOdstup:
            if (fNames.isEmpty())
                NastavJmena(fOdstup->NamesList(), false);
            if (fOdstup->Odstup())
                Vypln(iScript, fOdstup->Odstup()->Section(), false, true, nullptr);
            Vypln(iScript, fOdstup->VarOdstupu() ? fOdstup->VarOdstupu()->Section() : QString(), true, false, nullptr);
            break;
        case dCesta:
            if (fNames.isEmpty())
                NastavJmena(fCesta->NamesList(), false);
            if (fCesta->Suma()) {
                Vypln(iScript, QString(), true, false, nullptr);
                break;
            }
            // The segment comes first, then the route, then the variant, and the first to hold a
            // value wins. Only the last pass gives defaults: a name typed as integer but stored in
            // none of them becomes 0 there and is not sought in the enclosing sections.
            Vypln(iScript, fCesta->UsekCesty()->Section(), false, true, nullptr);
            Vypln(iScript, fCesta->Cesta()->Section(), false, true, nullptr);
            Vypln(iScript, fCesta->VarCesty()->Section(), true, false, nullptr);
            break;
        case dRadek:
            for (const auto& [name, value] : fRadek)
                fScript.Define(name, value);
            break;
        case dZadny: {
            const QString objekt = QString::fromUtf16(cObjektSection);
            if (fNames.isEmpty())
                NastavJmena(fData.FindSection(objekt).Lines().join(u"\r\n"_s), false);
            Vypln(iScript, objekt, true, false, nullptr);
            break;
        }
        }
    } catch (...) {
        // A half-filled evaluator must not count as ready; the next call prepares it again.
        fScriptOK = false;
        throw;
    }
}

void tPodminky::Vypln(const QString& iScript, const QString& section, bool search, bool jenUlozene, tPol* pol)
{
    for (const QString& name : std::as_const(fNazvy)) {
        if (fScript.IsDefined(name))
            continue;
        if (name.startsWith(u"RVE_"_s, Qt::CaseInsensitive)) {
            if (!jenUlozene || fData.DataType(section, name) != dtNone)
                fScript.Define(name, ConditionValue::string(fData.ReadString(section, name, QString())));
            else if (search)
                Hledej(name, iScript);
            continue;
        }
        QString key = name;
        auto type = fNames.constFind(key.toLower());
        if (type == fNames.constEnd()) {
            // The value may be stored under the name that NameResult gives; it is read by that key
            // but defined under the name the condition uses.
            key = NameResult(name);
            type = fNames.constFind(key.toLower());
        }
        // A section read before another one gives only what it holds itself.
        if (type != fNames.constEnd() && (!jenUlozene || fData.DataType(section, key) != dtNone)) {
            Hodnota(section, name, key, *type);
            continue;
        }
        // Reached only for a name without a usable type entry; the print item's text then takes
        // precedence over the enclosing sections.
        if (pol && pol->PrintObjects) {
            if (const tPrintObj* po = pol->PrintObjects->Find(name)) {
                fScript.Define(name, ConditionValue::string(po->Value(*pol)));
                continue;
            }
        }
        if (search)
            Hledej(name, iScript);
    }
}

void tPodminky::Hodnota(const QString& section, const QString& name, const QString& key, int type)
{
    switch (type) {
    case dtFloat:
        fScript.Define(name, ConditionValue::extended(fData.ReadFloat(section, key, 0)));
        break;
    case dtInteger:
        fScript.Define(name, ConditionValue::integer(fData.ReadInteger(section, key, 0)));
        break;
    case dtBool:
        fScript.Define(name, ConditionValue::boolean(fData.ReadBool(section, key, false)));
        break;
    case dtCommaString:
        fScript.Define(name, ConditionValue::string(fData.ReadCommaText(section, key, QString())));
        break;
    default:
        fScript.Define(name, ConditionValue::string(fData.ReadString(section, key, QString())));
        break;
    }
}

bool tPodminky::Hledej(const QString& name, const QString& iScript)
{
    for (tPodminky* o = fOwner; o; o = o->fOwner) {
        // The condition has to join the enclosing section's set first, or its evaluator might not
        // hold the name. That section's own Vypln may climb further, so the value can come from
        // several levels up.
        o->InitScript(iScript);
        if (const auto value = o->fScript.Value(name)) {
            fScript.Define(name, *value);
            return true;
        }
    }
    return false;
}

bool tPodminky::RunScript(const QString& iScript, const QString& aName)
{
    if (iScript.isEmpty())
        return true;
    QString chyba;
    // Preparing is inside the try as well, so a failure in an enclosing section reached through
    // Hledej is reported with this section's aName and counts as False here.
    try {
        InitScript(iScript);
        return fScript.EvaluateBool(iScript);
    } catch (const Exception& e) {
        chyba = e.message();
    } catch (const std::exception& e) {
        chyba = QString::fromUtf8(e.what());
    }
    if (fOnError)
        fOnError(u"Chyba v podmínce"_s, Format(u"Sekce: %s\r\nPodmínka: %s\r\nChyba: %s", {aName, iScript, chyba}));
    return false;
}

} // namespace kx
