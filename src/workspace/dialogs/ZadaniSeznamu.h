#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// The persons of a list of persons entries; raised by 30 % (rounded, halves to even) when asked.
int CelkemOsob(const QStringList& values, bool zvysit);

// What the room-contents list gives: the random fire load pn, an (ČSN 73 0802) or K
// (ČSN 73 0804), Vp and the text stored as "Q45vyp" (empty without surface-burning entries).
struct rVysledekObsahu
{
    double pn = 0;
    double an = 0;
    double Vp = 0;
    QString Q45vyp;
};
rVysledekObsahu SpoctiObsahy(const QStringList& values, int norma, double Sm);

// What the stored-goods list gives: the total area and the mean heat output Q.
struct rVysledekObsahu45
{
    double plocha = 0;
    double Q = 0;
};
rVysledekObsahu45 SpoctiObsahy45(const QStringList& values);

// The hint of a persons entry in the list.
QString HintOsoby(const QString& value);

} // namespace kx
