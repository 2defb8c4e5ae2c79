#pragma once

#include "model/common/Odstup.h"
#include "model/common/Varianta.h"
#include "model/csn0804/Pravidla04.h"

#include <QString>

#include <memory>

namespace kx {

// A separation distance of the ČSN 73 0804 family: buildings by τe, combustible roof claddings,
// falling parts, the distance d+, open-air stores and open technological equipment.
class tOdstup04 : public tOdstup
{
    Q_OBJECT
public:
    using tOdstup::tOdstup;

    QString GetResult() override;
    bool OkVypocet() override;
    double GetPvyp() override;

    // The distance before the warehouse minimum.
    double Vysledek2 = 0;
    double ProcPo = 0;
    double Spo1 = 0, Spo2 = 0, Spo3 = 0;
    double k10 = 0, k11 = 0, IkW = 0;

protected:
    void Spocti() override;

private:
    double StavebniObjekt();
    double VolnySklad();
    // The storage group of the compartment when it is a ČSN 73 0845 warehouse, else 0.
    int SkupinaSkladu();
};

// A separation-distance variant of the ČSN 73 0804 family.
class tVarOdstupu04 : public tVarOdstupu
{
    Q_OBJECT
public:
    using tVarOdstupu::tVarOdstupu;

    std::unique_ptr<tPol> CreatePol(const QString& name) override;
};

} // namespace kx
