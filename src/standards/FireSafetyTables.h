#pragma once

#include "standards/Tabulka.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kx {

// Construction types of the level and dimension tables.
enum TypKonstrukce : int { tkNehorlave = 0, tkSmisene = 1, tkHorlave = 2 };

// A fire-safety level: index 0..6 (I..VII), negative when the level is barred (N2).
struct rSPB
{
    int index = 0;
    QString Stupen;
};

// The fire-safety level table: per construction type the heights up to which each level applies,
// by the calculated fire load. A cell is a number ("22,5", "6", "0") or a mark ("0a", "b.om.",
// "N1", "N2", and the text key of the last row).
class tTabulkaSPB : public tTabulka
{
public:
    struct Cell
    {
        bool isNumber = false;
        double value = 0;
        QString text;
    };
    using SubTable = std::vector<std::vector<Cell>>; // [column][row]; column 0 is the pvyp key

    explicit tTabulkaSPB(const QStringList& S);

    rSPB SPB(int TypKonstrukce, double Pvyp, double a, double h) const;
    QString SPBi(int i) const;

    QStringList fSPB;
    SubTable fNehorlave;
    SubTable fSmisene;
    SubTable fHorlave;
    std::vector<std::pair<QString, QString>> fTXT;

private:
    static Cell ParseCell(const QString& text);
    SubTable ReadSubTable(int rows, int levels);
};

// The coefficients C1 to C4 by floor area S, fire height hp and Z.
class tTabulkaC : public tTabulka
{
public:
    explicit tTabulkaC(const QStringList& S);

    double C1(double S, double hp, double Z) const { return Cx(0, S, hp, Z); }
    double C2(double S, double hp, double Z) const { return Cx(1, S, hp, Z); }
    double C3(double S, double hp, double Z) const { return Cx(2, S, hp, Z); }
    double C4(double S, double hp, double Z) const { return Cx(3, S, hp, Z); }
    double Cx(int block, double S, double hp, double Z) const;

    std::vector<std::vector<double>> fC[4]; // [cell][line]
};

struct rMaxRozm
{
    double Sirka = 0;
    double Vyska = 0;
};

// The permitted compartment dimensions by the coefficient a.
class tTabulkaMaxRozm : public tTabulka
{
public:
    explicit tTabulkaMaxRozm(const QStringList& S);

    rMaxRozm MaxRozmer(double A, double Hp, int PocetPodlaziObjektu, int TypKonstrukce,
                       bool JEOmezeni_34_5_4) const;

    std::vector<double> fA;
    std::vector<std::vector<double>> fMaxNehorlave; // [column][row]
    std::vector<std::vector<double>> fmaxSmisene;
    std::vector<std::vector<double>> fMaxHorlave;
};

// The limit length of escape routes by the coefficient a.
class tTabulkaMezCesta : public tTabulka
{
public:
    explicit tTabulkaMezCesta(const QStringList& S);

    double MezDelka(double A, bool ViceCest, bool Podzemi) const;

    std::vector<double> fA;
    std::vector<std::vector<double>> fMezCesta; // [column][row]
};

// The limits of unprotected (by a) and protected (by level) escape routes.
class tTabulkaK : public tTabulka
{
public:
    explicit tTabulkaK(const QStringList& S);

    double Nechranena(double A, bool ViceCest, int ZpusobUniku) const;
    double Chranena(int SPB, int TypCesty, int ZpusobUniku) const;

    std::vector<double> fA;
    std::vector<std::vector<double>> fNechranena; // [line][cell]
    std::vector<double> fSPB;
    std::vector<std::vector<double>> fChranena; // [line][cell]
};

// The fire-water supply by class 1 to 5: eight texts (DN, two offtakes, tank volume, hydrant
// distances, outlet stand, filling point, watercourse).
class tTabulkaVody : public tTabulka
{
public:
    explicit tTabulkaVody(const QStringList& S);

    // Raises the index error for a class outside the table.
    const QStringList& Voda(int stupen) const;

    std::vector<QStringList> fVoda;
};

} // namespace kx
