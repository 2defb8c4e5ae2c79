#pragma once

#include "report/ConditionEvaluator.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kx {

class tDataFile;
class tPol;
class tTiskCest;
class tTiskOdstupu;

// The names that a set of conditions asks for: pieces of their joined text between blanks and
// the characters CR LF > = < * / ( ) [ ], sorted, without numbers, "''", the words of the
// expression language (in any case) and repeats.
QStringList NazvyPodminek(const QStringList& conditions);

// The conditions of one data section ("Podminka" of nested sections, "PodmR" of its records):
// the evaluator with the values of the current record, filled once per record and set of
// conditions, and found in the enclosing sections when the record does not have them.
class tPodminky
{
public:
    using tChyba = std::function<void(const QString& caption, const QString& text)>;

    // owner: the conditions of the enclosing section, or null for the root.
    tPodminky(tDataFile& data, tPodminky* owner) : fData(data), fOwner(owner) {}

    // --- The current record (each clears the prepared values) ---
    // No record: the document's "\Objekt\".
    void ZadnyZaznam();
    // A building, compartment, room or venting variant.
    void Objekt(tPol& pol);
    // An extinguisher row, an opening or a contents entry: their names only, no values.
    void JenJmena(const QString& namesList);
    void Odstup(const tTiskOdstupu& row);
    void Cesta(const tTiskCest& row);
    // A row of a table of constructions or closures: its fields with their values.
    void Radek(QList<std::pair<QString, ConditionValue>> fields);

    void SetPocet(int pocet) { fPocet = pocet; }
    void SetDbKonstrukci(bool on) { fDbKonstrukci = on; }
    // Told about a failing condition; the condition then counts as False.
    void SetOnError(tChyba onError) { fOnError = std::move(onError); }

    // True for an empty condition; False after a message when preparing or evaluating fails.
    bool RunScript(const QString& iScript, const QString& aName);
    void InitScript(const QString& iScript);
    const ConditionEvaluator& Evaluator() const { return fScript; }

private:
    enum Druh { dZadny, dObjekt, dJmena, dOdstup, dCesta, dRadek };
    void Pozice(Druh druh);
    void NastavJmena(const QString& namesList, bool pridat);
    // Values of the names from a section of the document; with search, the enclosing sections
    // supply what the section does not have.
    // jenUlozene: only the values the section holds (another section is read after it).
    void Vypln(const QString& iScript, const QString& section, bool search, bool jenUlozene, tPol* pol);
    bool Hledej(const QString& name, const QString& iScript);
    void Hodnota(const QString& section, const QString& name, const QString& key, int type);

    tDataFile& fData;
    tPodminky* fOwner;
    ConditionEvaluator fScript;
    QStringList fScripts;
    QHash<QString, int> fNames; // value name folded to lower case -> stored type
    QStringList fNazvy;         // the names of the current set of conditions
    bool fScriptOK = false;
    int fPocet = 0;
    bool fDbKonstrukci = false;
    tChyba fOnError;

    Druh fDruh = dZadny;
    tPol* fPol = nullptr;
    const tTiskOdstupu* fOdstup = nullptr;
    const tTiskCest* fCesta = nullptr;
    QList<std::pair<QString, ConditionValue>> fRadek;
};

} // namespace kx
