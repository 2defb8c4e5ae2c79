#pragma once

#include "core/template/EditInterfaces.h"
#include "report/Markers.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kx {

class tCesta;
class tOdstup;
class tUsek;
class tUsekCesty;
class tVarCesty;
class tVarOdstupu;

// The records of route, distance and extinguisher sections of a report. The rows refer to the
// compartment's own variant, route, segment and distance objects: generating a report reads the
// document and never writes into it.

// A segment row of an escape route, or the sum row after the segments of a route of several.
class tTiskCest
{
public:
    tTiskCest(tUsek* iUsek, tVarCesty* iVarCesty, tCesta* iCesta, tUsekCesty* iUsekCesty, bool iBreakMerge);
    // A sum row over the given segment rows (the rows right before it in the record list).
    static std::unique_ptr<tTiskCest> CreateSuma(tUsek* iUsek, QList<const tTiskCest*> rows);

    tUsek* Usek() const { return fUsek; }
    tVarCesty* VarCesty() const { return fVarCesty; }
    tCesta* Cesta() const { return fCesta; }
    tUsekCesty* UsekCesty() const { return fUsekCesty; }
    // The first segment row of its route: merging equal cells stops here.
    bool BreakMerge() const { return fBreakMerge; }
    bool Suma() const { return fSuma; }
    // The route of the row; a sum row's is that of the segments it covers.
    tCesta* Trasa() const { return fSuma ? (fRows.isEmpty() ? nullptr : fRows.front()->fCesta) : fCesta; }
    int Pocet() const { return static_cast<int>(fRows.size()); }

    // The names lists of segment, route and variant; empty for a sum row.
    QString NamesList() const;

    // The value printed in this segment row; a sum row reads them.
    void AddValue(const QString& iName, const QString& iValue);
    QString ReadStr(const QString& iName) const;
    int ReadInt(const QString& iName, int aDefault) const;
    double ReadFloat(const QString& iName, double aDefault) const;

    // A sum row's value of a variable over its segment rows. A minimum or maximum over no value
    // prints the blank that any other empty summary prints.
    QString ReadValue(const QString& iName, const QString& iFormat, const QString& iText, tTypeValue TypHodnoty,
                      tTypSumace TypSumace) const;

private:
    tTiskCest() = default;

    tUsek* fUsek = nullptr;
    tVarCesty* fVarCesty = nullptr;
    tCesta* fCesta = nullptr;
    tUsekCesty* fUsekCesty = nullptr;
    bool fBreakMerge = false;
    bool fSuma = false;
    QList<const tTiskCest*> fRows;
    QHash<QString, QString> fValues; // names folded to lower case
};

// A separation distance with its variant.
class tTiskOdstupu
{
public:
    tTiskOdstupu(tUsek* iUsek, tVarOdstupu* iVarOdstupu, tOdstup* iOdstup)
        : fUsek(iUsek), fVarOdstupu(iVarOdstupu), fOdstup(iOdstup)
    {
    }
    tUsek* Usek() const { return fUsek; }
    tVarOdstupu* VarOdstupu() const { return fVarOdstupu; }
    tOdstup* Odstup() const { return fOdstup; }
    // The names list of the distance followed by that of the variant; empty when one is missing.
    QString NamesList() const;

private:
    tUsek* fUsek;
    tVarOdstupu* fVarOdstupu;
    tOdstup* fOdstup;
};

namespace mainvyp {

// One entered row of portable extinguishers of a compartment (not the extinguisher type of the
// standards' table).
class tPHP
{
public:
    // aDef: the comma text count, type, fire units, capability; an empty text leaves every field
    // empty and no compartment.
    tPHP(tUsek* U, const QString& aDef);

    QString ReadValue(const QString& iName, const QString& iFormat) const;
    static QString NamesList();

    tUsek* Usek = nullptr;
    int Pocet = 0;
    QString Typ;
    int PocetHJ = 0;
    QString HasSchop;
};

} // namespace mainvyp

// The rows of a compartment, in the order of its variants, routes and segments.
std::vector<std::unique_ptr<tTiskCest>> RadkyCest(tUsek& U);
std::vector<std::unique_ptr<tTiskOdstupu>> RadkyOdstupu(tUsek& U);
// Only rows with at least one extinguisher.
std::vector<std::unique_ptr<mainvyp::tPHP>> RadkyPHP(tUsek& U);

} // namespace kx
