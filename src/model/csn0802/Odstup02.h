#pragma once

#include "model/common/Odstup.h"
#include "model/common/Varianta.h"
#include "model/csn0802/Pravidla02.h"

#include <QString>

#include <memory>

namespace kx {

// A separation-distance variant of ČSN 73 0802.
class tVarOdstupu02 : public tVarOdstupu
{
    Q_OBJECT
public:
    using tVarOdstupu::tVarOdstupu;

    bool Tisknout() override;
    std::unique_ptr<tPol> CreatePol(const QString& name) override;
};

// A separation distance of ČSN 73 0802.
class tOdstup02 : public tOdstup
{
    Q_OBJECT
public:
    using tOdstup::tOdstup;

    QString GetResult() override;
    bool OkVypocet() override;
    double GetPvyp() override;

    // Percentage of fire-open areas of a building's wall.
    double Po = 0;

protected:
    void Spocti() override;

private:
    void StavebniObjekt();
};

} // namespace kx
