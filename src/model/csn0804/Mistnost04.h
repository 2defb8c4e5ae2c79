#pragma once

#include "model/common/Mistnost.h"

#include <QString>

namespace kx {

// A room of the ČSN 73 0804 family: its fire load weighted by the coefficients of the burning
// substances and its ventilation parameter Fo.
class tMistnost04 : public tMistnost
{
    Q_OBJECT
    Q_PROPERTY(bool MSZ READ MSZ WRITE SetMSZ)
public:
    using tMistnost::tMistnost;

    void WorkEx(bool Save) override;
    QString GetResult() override;

    void NulujZastupce() override;
    tStyl StylZastupce() override;
    bool JeZastupce() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk& Prn) override;
    void PrintTabObsahu(tTisk& Prn) override;

    // The room carries a locally concentrated load; the setter writes the key.
    bool MSZ() const { return fMSZ; }
    void SetMSZ(bool on);

    double Obvod();
    // State of the substances: 0 solid, 1 liquid, 2 gas.
    int TypLatky();
    // kp1 of the permanent load and of the variable load, kp2.
    double Kp1S();
    double Kp1N();
    double Kp2();

    // Burning rate of the room's substances, rate from ventilation (set by the compartment),
    // coefficient K.
    double Vp = 0;
    double Vv = 0;
    double K_ = 1;

protected:
    void Spocti() override;

private:
    bool fMSZ = false;
};

} // namespace kx
