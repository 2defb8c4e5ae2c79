#pragma once

#include "standards/Tabulka.h"

#include <QStringList>

#include <vector>

namespace kx {

// The smoke-venting coefficient α: a series of sub-tables, one per building height, each with
// descending row keys and value columns.
class tTabAlfa : public tTabulka
{
public:
    explicit tTabAlfa(const QStringList& S);

    // Skupina is the 0-based value column; PodleSloupce1 selects the rows by the row keys (true)
    // or by the first value column (false).
    double GetAlfa(double H, double Hf, int Skupina, bool PodleSloupce1) const;

    int Tabulek = -1;
    int Sloupcu = -1;
    std::vector<double> Hx;
    std::vector<std::vector<double>> Hfx;              // [sub-table][row]
    std::vector<std::vector<std::vector<double>>> Ax; // [sub-table][column][row]
    std::vector<int> PrvniRadek;                      // 1-based line of each sub-table's first row

private:
    double SubTableValue(int x, double Hf, int Skupina, bool PodleSloupce1) const;
};

// NFS, by the group of use.
class tTabAlfa1 : public tTabAlfa
{
public:
    using tTabAlfa::tTabAlfa;
    double Alfa(double H, double HsCarou, int SkUzivani) const { return GetAlfa(H, HsCarou, SkUzivani, true); }
};

// NFS, by the risk group.
class tTabAlfa2 : public tTabAlfa
{
public:
    using tTabAlfa::tTabAlfa;
    double Alfa(double H, double Hf, int SkRizika) const { return GetAlfa(H, Hf, SkRizika, true); }
};

// DIN, by the dimensioning group (1 to 5; column 0 is the smoke-layer thickness d).
class tTabAlfaDin : public tTabAlfa
{
public:
    explicit tTabAlfaDin(const QStringList& S);
    double Alfa(double h, double z, double d, int SkDimenzovani) const
    {
        return h > 12 ? GetAlfa(h, d, SkDimenzovani, false) : GetAlfa(h, z, SkDimenzovani, true);
    }
};

} // namespace kx
