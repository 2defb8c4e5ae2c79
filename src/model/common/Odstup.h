#pragma once

#include "model/base/Objekty.h"
#include "model/common/Mistnost.h"
#include "model/common/Varianta.h"

#include <QString>

#include <initializer_list>

namespace kx {

class tVarOdstupu;

struct StandardsTables;

// Kind of a distance: the "OdstupPro" key of its variant.
enum : int {
    opStavebniObjekt = 0,
    opStresniPlast = 1,
    opPad = 2,
    opDPlus = 3,
    opVolnySklad = 4,
    opTechZarizeni = 5,
    opHustotaToku = 6,
};

// One separation distance of a distance variant: the distance at which one radiating surface of a
// burning compartment endangers its surroundings. Section "\Odstup\<compartment GUID>\<variant
// GUID>\<GUID>\". The per-standard distances override Spocti (calling this one first), GetResult
// and GetPvyp.
class tOdstup : public tPolozka
{
    Q_OBJECT
public:
    // iVarianta: the owning variant (its "OdstupPro" is the kind; not owned); the compartment is
    // the variant's. iPrintObjects: the editor's distance print list ("PrintOdstup"); iShow: the
    // distance page ("pcOdstupy", may be null); iCtrl: its panels.
    tOdstup(const QString& iName, tVarOdstupu* iVarianta, const tPrintObjects* iPrintObjects, tDataFile* iData,
            IEditorPage* iShow, std::initializer_list<IEditorPanel*> iCtrl);

    void Show() override;
    // Base checks; an error is stored as the distance's error.
    void Vypocet() override;
    QString GetResult() override;

    int OdstupPro();
    tUsek* Usek() const;
    tVarOdstupu* VarOdstupu() const { return fVarOdstupu; }

    double DelkaOSteny();
    double VyskaOSteny();
    double DelkaPrStrechy();
    double VyskaPrStrechy();
    double fceH();
    double fceL();

    // The compartment's fire load used for the distance; none in the base.
    virtual double GetPvyp() { return 0; }
    // pv corrected by the construction class of the compartment; written as "*Pvyp*".
    double KorekcePvyp(double pv);
    // The same correction without writing it (for prints, which only read the document).
    double KorigovanePvyp(double pv);
    // Radiant heat flux [kW/m²] of the standard fire after pv minutes.
    double TepelnyTok(double pv, double emisivita);
    // Mean flux of the radiating surface over its open parts; written as "*Iprum*".
    double Iprum();
    double Ssum();
    // The distance by the heat-flux density limit; sets Sp, Spo and VysledekDs.
    double VypocetExtra(double I, double S);

    // View factor of a rectangle from a point opposite its corner (X, Y: half sides over distance).
    static double Phi(double X, double Y);

    double Sp = 0;
    double Spo = 0;
    double Pv = 0;
    // -1 when the kind has no side distance; cNeniHodnota when it has none defined.
    double VysledekDs = -1;
    // cNeniHodnota when the tables hold no value.
    double Vysledek = 0;

protected:
    // The calculation; raises ECalcError.
    virtual void Spocti();
    static const StandardsTables& Tabulky();

    IEditorPage* fShow = nullptr;

private:
    tVarOdstupu* fVarOdstupu = nullptr;
};

// The distance display text of a value; a missing value shows as "-".
QString OdstupText(double value);

// Separation-distance variant: its items are distances.
class tVarOdstupu : public tVarianta
{
    Q_OBJECT
public:
    tVarOdstupu(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                std::initializer_list<IEditorPanel*> iCtrl);

    void Read() override;
    std::unique_ptr<tSeznam2> CreateSeznam() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    bool Tisknout() override { return true; }
    void BeginShortPrint(tTisk& Prn) override;
    void ShortPrint(tTisk& Prn) override;

    tOdstup* Odstup(int i) const;
};

} // namespace kx
