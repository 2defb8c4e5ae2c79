#pragma once

#include "model/base/Objekty.h"
#include "model/common/Varianta.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kx {

class tVarVetrani;

class tTabAlfa1;
class tTabAlfa2;
class tTabAlfaDin;

// Methods of a ventilation variant (key "TypVetrani").
enum : int { vtDIN = 0, vtNFS = 1 };

// The venting coefficient tables a ventilation consults.
struct rTabulkyVetrani
{
    const tTabAlfa1* TabAlfa1 = nullptr;
    const tTabAlfa2* TabAlfa2 = nullptr;
    const tTabAlfaDin* TabAlfaDin = nullptr;
    // The tables the program carries.
    static rTabulkyVetrani Standard();
};

// One smoke section as the calculation sees it.
struct rPlochaKU
{
    double Scku = 0; // area [m2]
    double Lcku = 0; // length [m]
};

// The inputs of one ventilation calculation.
struct rVetraniVstup
{
    int TypVetrani = vtDIN;
    double Hcku = 0;
    double Dcku = 0;
    double Z = 0;
    double HschCKU = 0;
    double Sklapky = 0;
    double Cprivod = 0;
    double Ct = 0;
    double kCz = 0;
    double kCv = 0;
    int DobaRozvoje = -1;
    int RychlostPozaru = -1;
    bool DIN_SHZ = false;
    bool DIN_OPEN = false;
    int TypObjektu = 0;
    int SkupinaUzivani = -1;
    int SkupinaRizika = -1;
    double MaxVyskaSkl = 0;
    // Number of ventilations in the owning variant.
    int PocetVetrani = 1;
    QList<rPlochaKU> Plochy;
};

struct rVetraniVysledek
{
    double dkor = 0;
    double Sodvod = 0;
    double Sprivod = 0;
    double SprivodKor = 0;
    double SodvodKor = 0;
    double Sku = 0;
    double Alfa = 0;
    double Aw = 0;
    int MinPocKlapek = 0;
    int PocKlapek = 0;
    int Sk = 0;
    // DIN: the discharge-corrected areas were calculated.
    bool Korekce = false;
};

// DIN dimensioning group for the fire development time (0..4) and spread rate (0..2); 0 for a
// choice outside the lists.
int SkupinaDimenzovani(int DobaRozvoje, int RychlostPozaru, bool SHZ);
// NFS group of a risk group (0..7) and storage height; raises the storage-height error as a
// plain calculation error, without the object suffix.
int SkupinaRizikaNFS(int SkupinaRizika, double MaxVyskaSkl);
// The whole calculation; every limit raises ECalcError with the text the ventilation stores.
rVetraniVysledek VypocetVetrani(const rVetraniVstup& in, const rTabulkyVetrani& tabs);

class tPlochaKU;

// The smoke and heat exhaust calculation of one smoke-section group; its items are the areas
// (list keys "PlochyKu"/"PlochaKU" of its section).
class tVetrani : public tVarianta
{
    Q_OBJECT
    Q_PROPERTY(double dkor MEMBER dkor)
    Q_PROPERTY(double Sodvod MEMBER Sodvod)
    Q_PROPERTY(double Sprivod MEMBER Sprivod)
    Q_PROPERTY(double SprivodKor MEMBER SprivodKor)
    Q_PROPERTY(double SodvodKor MEMBER SodvodKor)
    Q_PROPERTY(double Sku MEMBER Sku)
    Q_PROPERTY(double lku MEMBER lku)
    Q_PROPERTY(double Alfa MEMBER Alfa)
    Q_PROPERTY(double Aw MEMBER Aw)
    Q_PROPERTY(int MinPocKlapek MEMBER MinPocKlapek)
    Q_PROPERTY(int PocKlapek MEMBER PocKlapek)
    Q_PROPERTY(int Sk MEMBER Sk)

public:
    // iVarianta: the owning ventilation variant (its "TypVetrani" is the method; not owned, not
    // null); the compartment is the variant's. iPrintObjects: the editor's ventilation print list
    // ("PrintVetrani"); iCtrl: the ventilation panels ("pnDataCelehoKU", "pcVetrani").
    tVetrani(const QString& iName, tVarVetrani* iVarianta, const tPrintObjects* iPrintObjects, tDataFile* iData,
             std::initializer_list<IEditorPanel*> iCtrl = {});
    ~tVetrani() override;

    void SetVerze(int V) override;
    // Makes the ventilation page visible.
    void Show() override;
    int TypVetrani();
    void Vypocet() override;
    QString GetResult() override;
    bool OkVypocet() override;

    std::unique_ptr<tSeznam2> CreateSeznam() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    // A new area appended to the ventilation.
    tPlochaKU& AddPlocha(const QString& iName);
    QList<tPlochaKU*> Plochy() const;

    tVarVetrani* Varianta = nullptr;
    // Replaceable for tests; the carried tables by default.
    rTabulkyVetrani Tabulky;

    double dkor = 0;
    double Sodvod = 0;
    double Sprivod = 0;
    double SprivodKor = 0;
    double SodvodKor = 0;
    double Sku = 0;
    double lku = 0;
    double Alfa = 0;
    double Aw = 0;
    int MinPocKlapek = 0;
    int PocKlapek = 0;
    int Sk = 0;

private:
    rVetraniVstup ReadVstup();
    void Prevzit(const rVetraniVysledek& r);
};

// One smoke section of a ventilation: inputs "Scku" and "Lcku".
class tPlochaKU : public tPolozka
{
    Q_OBJECT
public:
    // iVetrani: the owning ventilation (not owned, not null); iPrintObjects: the editor's area
    // print list ("PrintPlochaKu"); iCtrl: the area panel ("pnDataPlochyKU").
    tPlochaKU(const QString& iName, tVetrani* iVetrani, const tPrintObjects* iPrintObjects, tDataFile* iData,
              std::initializer_list<IEditorPanel*> iCtrl = {});

    // Makes the ventilation page visible.
    void Show() override;
    void Vypocet() override;
    QString GetResult() override;

    tVetrani* Vetrani = nullptr;
};

// Smoke-ventilation variant: its items are ventilations.
class tVarVetrani : public tVarianta
{
    Q_OBJECT
public:
    tVarVetrani(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                std::initializer_list<IEditorPanel*> iCtrl);

    void Read() override;
    std::unique_ptr<tSeznam2> CreateSeznam() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
    void Vypocet() override {}
    QString GetResult() override { return QString(); }
    bool Tisknout() override { return true; }
    void BeginShortPrint(tTisk& Prn) override;
    void ShortPrint(tTisk& Prn) override;

    // Method of the ventilations: vtDIN or vtNFS (key "TypVetrani").
    int TypVetrani();
    tVetrani* Vetrani(int i) const;
};

} // namespace kx
