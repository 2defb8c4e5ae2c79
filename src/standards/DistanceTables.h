#pragma once

#include "standards/Tabulka.h"

#include <QStringList>

#include <vector>

namespace kx {

// The separation distance by hu, l, po and pv (ČSN 73 0802; the ČSN 73 0804 calculations reach
// the same table as TabH).
class tTabulkaF : public tTabulka
{
public:
    explicit tTabulkaF(const QStringList& S);

    double Odstup(double hu, double l, double po, double pv) const;

    std::vector<double> RangeHu;
    std::vector<double> RangePo; // descending
    std::vector<double> RangePv;
    std::vector<std::vector<double>> RangeL; // [hu][l]
    // [hu][l][po][pv]; cells never read hold the no-value sentinel
    std::vector<std::vector<std::vector<std::vector<double>>>> Values;
};

// Separation distance by hu (rows) and L (columns).
class tTabulka15 : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double Odstup(double hu, double l) const { return Hodnota(hu, l); }
    // Only the hu range is tested.
    bool Vyhovuje(double hu, double /*l*/) const { return PlatiSloupec(hu); }
};

// Dplus by Hu (rows) and Li (columns); refuses values outside the table.
class tTabulkaDPlus : public tTabulka3
{
public:
    using tTabulka3::tTabulka3;

    double Dplus(double Hu, double Li) const;
};

// The coefficient K by n, Sm and hs: one table up to Sm 500, another above it that depends on hs.
class tTabulkaE
{
public:
    tTabulkaE(const QStringList& first, const QStringList& second);
    static std::unique_ptr<tTabulkaE> CreateFromFile(const QString& first, const QString& second);

    double K(double Sm, double Hs, double n) const;

    const QStringList& Irregularities() const noexcept { return fIrregularities; }
    int MissingCells() const noexcept { return fMissingCells; }
    int FirstMissingLine() const noexcept { return fFirstMissingLine; }

    std::vector<double> Sm1;
    std::vector<double> n1;
    std::vector<std::vector<double>> K1; // [Sm][n]
    std::vector<double> Sm2;
    std::vector<double> hs2;
    int SirkaHs = 0;
    std::vector<double> n2;
    std::vector<std::vector<double>> K2; // [Sm * hs count + hs][n]

private:
    QStringList fIrregularities;
    int fMissingCells = 0;
    int fFirstMissingLine = 0;
};

} // namespace kx
