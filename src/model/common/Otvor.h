#pragma once

#include <QString>
#include <QStringList>

namespace kx {

// Shapes of an opening, as the value strings store them.
enum tTypOtvoru : int {
    toObdelnik = 0,
    toCtverec = 1,
    toKruh = 2,
    toObecny = 3,
};

// One kind of opening of a room with its count. Stored as a value string of six fields separated
// by '\': name, area, height, count, width, shape.
class tOtvor
{
public:
    tOtvor() = default;
    // Never fails: a field that does not convert stays 0, the other fields are still read.
    explicit tOtvor(const QString& value);
    // One row of the older version's openings table: "column=value" lines. Raises EConvertError
    // for a number that does not convert.
    static tOtvor Import(const QStringList& row);

    QString AsString() const;
    // The template variables, "name.type=N" with CR LF after each.
    static QString NamesList();
    QString ReadValue(const QString& iName, const QString& iFormat) const;
    // The name part of a value string.
    static QString NazevOtvoru(const QString& value);
    // The area of one opening of the shape (the entered area for a general section).
    static double PlochaTvaru(int typ, double vyska, double sirka, double plocha);

    QString nValue;
    int nTyp = toObdelnik;
    int nPocet = 0;
    double nVyska = 0;
    double nSirka = 0;
    double nPlocha = 0;
    QString nNazev;
};

} // namespace kx
