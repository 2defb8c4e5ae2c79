#pragma once

#include "model/common/Odstup.h"
#include "model/common/Varianta.h"

#include <QString>

#include <memory>

namespace kx {

// Area of the fire-open parts of a facade wall Sp [m²]: a percentage of it, or the fully open,
// partly open and cladding areas weighed by the flux I of the fire (taken at their own areas
// when the weighed sum exceeds the wall).
double OtevrenaPlocha02(double Sp, bool zadanoProcenty, double procenta, double I, double zcela, double castecne,
                        double plast);
// Percentage of open areas, 0 for a wall without area.
double ProcentoOtevrenych02(double Spo, double Sp);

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
