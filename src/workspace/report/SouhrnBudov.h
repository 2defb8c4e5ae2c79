#pragma once

#include "workspace/report/ReportSource.h"

#include <QString>
#include <QStringList>

namespace kx {

class tDokument;
class tPol;
class tUsek;

// Facts about whole buildings that report templates test in their building sections: which
// levels and families of standards occur, which equipment some compartment needs, persons, the
// compartment that governs the fire water, what does not comply ("Nevyhovuje", also the object's). Written into each building's section (and one flag
// into "\Objekt\") before every report run, so they are saved with the calculation.
// The compartments must have been calculated: the levels are those of their last calculation.
class tSouhrnBudov
{
public:
    explicit tSouhrnBudov(tDokument& doc);
    // Over what a report reads: its document, compartments and buildings.
    explicit tSouhrnBudov(tReportData data) : fData(std::move(data)) {}

    // The summary of every building of the document.
    void ZapisData();
    // The summary of one building: of all compartments when JakoJednaBudova, else of its own.
    // Raises kx::Exception for a compartment of an unknown standard or a level outside I..VII.
    void ZapisBudovu(tPol& aBudova, bool JakoJednaBudova, bool NulujData);

    // The family of a standard code: 2 (ČSN 73 0802) or 4 (ČSN 73 0804); 0 for neither.
    static int Rodina(int norma);
    // What of the compartment does not comply: the compartment itself when its calculation fails,
    // each route whose verdict is not "ano".
    static QStringList Nevyhovujici(tUsek& usek);

private:
    tReportData fData;
    // The compartment with the largest fire-water pipe so far, kept across buildings between resets.
    tPol* fVoda = nullptr;
    double fVodaMax = -1;
    bool fTiskTech = false;
    QStringList fNevyhovuje;
};

} // namespace kx
