#pragma once

#include "model/Objekty.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace kx {

class tCesta;

// A segment of an escape route: a corridor, a staircase, a part of a protected route. Its section
// is the route's path followed by its own GUID.
class tUsekCesty : public tPol
{
    Q_OBJECT
public:
    tUsekCesty(const QString& iName, tCesta* iCesta, tDataFile* iData, const tPrintObjects* iPrintObjects,
               std::initializer_list<IEditorPanel*> iCtrl);

    tCesta* Cesta() const { return fCesta; }
    void SetVerze(int V) override;
    // The base segment calculation. It keeps the segment's error state and raises the calculation
    // error instead: the route stores segment errors as its own.
    void Vypocet() override;
    QString GetResult() override { return ErrorStr(); }

    int UnikPo = 0;
    double SirkaCesty = 0;
    double SklonSchodu = 0;
    double Tu = 0;
    double Upoz = 0;
    double Usk = 0;

private:
    tCesta* fCesta = nullptr;
};

// An escape route of a route variant, made of segments. The per-standard routes override
// Spocti, InitS1S2S3, PocetCest, MezDelka and CreatePol, calling the base calculation first.
class tCesta : public tPol
{
    Q_OBJECT
public:
    // iVarianta: the route variant (its section holds "TypCesty"); iUsek: the compartment;
    // iCesty: the variant's routes, this one included once it is listed. None of them is owned.
    tCesta(const QString& iName, tPol* iVarianta, tPol* iUsek, const QList<tCesta*>* iCesty, tDataFile* iData,
           const tPrintObjects* iPrintObjects, std::initializer_list<IEditorPanel*> iCtrl);
    ~tCesta() override;

    void SetVerze(int V) override;
    void WorkEx(bool Save) override;
    void Read() override;
    void Write() override;
    void Delete() override;
    void Vypocet() override;
    QString GetResult() override;

    // The section without its ID, from the backslash that follows the ID.
    QString Path();

    tPol* Varianta() const { return fVarianta; }
    tPol* Usek() const { return fUsek; }
    const QList<tCesta*>& Cesty() const;
    int TypCesty();
    bool Nechranena();
    bool CastChranena();
    bool Chranena();
    bool Soucasny();
    int ProvedeniUseku();
    int PocetUseku() const { return static_cast<int>(fUseky.size()); }
    double DelkaCesty();
    int PocetOsob();
    // Every other route of the variant that is executed as divided gets 0.
    void ZrusRozdelenou();
    // A ČSN 73 0834 compartment (codes 342, 344).
    bool Je0834() const;

    tUsekCesty* UsekCesty(int i) const;
    // A new segment appended to the route.
    tUsekCesty& PridejUsek(const QString& name);

    virtual int PocetCest();
    virtual double MezDelka() { return 0; }
    virtual void InitS1S2S3() {}

    double E1 = 0, E2 = 0, E3 = 0;
    double S1 = 0, S2 = 0, S3 = 0;
    double MinPocetPruhu = 0;
    double MinSirkaCesty = 0;
    double MezDelkaCesty = 0;
    double Te = 0;
    double Tu = 0;
    double skPocetPruhu = 0;
    double skSirkaCesty = 0;
    double SkDelkaCesty = 0;

protected:
    // The route calculation; raises ECalcError.
    virtual void Spocti();
    // The factory of one segment.
    virtual std::unique_ptr<tUsekCesty> CreatePol(const QString& name);

private:
    void NactiUseky();

    tPol* fVarianta = nullptr;
    tPol* fUsek = nullptr;
    const QList<tCesta*>* fCesty = nullptr;
    std::vector<std::unique_ptr<tUsekCesty>> fUseky;
    bool fUsekyNacteny = false;
};

} // namespace kx
