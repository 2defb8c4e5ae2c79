#pragma once

#include "standards/Tabulka.h"

#include <QStringList>

#include <vector>

namespace kx {

// kp1 by a percentage.
class tTabulkaKP1 : public tTabulka
{
public:
    explicit tTabulkaKP1(const QStringList& S);

    double KP1(double Proc) const;

    std::vector<double> fProc;
    std::vector<double> fKP1;
};

// k3 by floor area S (rows) and room height hs (columns).
class tTabulkaK3 : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double K3(double S, double Hs) const { return Hodnota(S, Hs); }
};

// The equivalent fire duration by τ (rows) and F (columns).
class tTabulkaTauE : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double TauE(double Tau, double F2) const { return Hodnota(Tau, F2); }
};

struct rK10K11
{
    double K10 = 0;
    double K11 = 0;
    double IkW = 0;
};

// K10, K11 and IkW by τe.
class tTabulkaK10K11 : public tTabulka
{
public:
    explicit tTabulkaK10K11(const QStringList& S);

    rK10K11 K10K11(double iTauE) const;

    std::vector<double> fTaue;
    std::vector<double> fK10;
    std::vector<double> fK11;
    std::vector<double> fIkW;
};

// S × k3(S, Hs).
double VypoctiSk(const tTabulkaK3& table, float S, float Hs);

} // namespace kx
