#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kx {

// Input types of a persons entry.
enum : int {
    osTabulka = 0,    // area per person and coefficient from the occupancy table
    osKonstanta = 1,  // constant coefficient
};

// The constant coefficient of type osKonstanta.
inline constexpr double KoefKonstanta = 1.5;

// One persons entry of a room: a parse of one item of the room's "Osoby" list,
// "name\count\area\area per person\designed persons\coefficient\type\description".
// Every field reads on its own: a field that is empty or does not convert keeps 0 (or empty
// text) and is listed in BadFields, the others are still read.
class tOsoba
{
public:
    static constexpr int FieldCount = 8;

    explicit tOsoba(const QString& iValue);

    // The entry written back: the fields as they were read, so an unchanged entry gives
    // exactly its value string.
    QString Value() const { return JoinValue(); }

    QString zValue;
    QString zNazev;
    int vPocetOsob = 0;
    double zPlocha = 0;
    double zPlochaNO = 0;
    int zPocetOsob = 0;
    double zKoefNA = 0;
    int zTyp = 0;
    QString zTabulka;
    // 1-based numbers of the fields that held text which did not convert.
    QList<int> BadFields;

private:
    QString JoinValue() const;
    QStringList fFields;
};

// The name of an entry as the list shows it.
QString NazevOsoby(const QString& value);

// A value string from the texts of the dialog's controls.
QString OsobaValue(const QString& nazev, const QString& vypPocet, const QString& plocha, const QString& plochaNO,
                   const QString& pocetOsob, const QString& koeficient, int typ, const QString& popis);

// The number of persons of an entry; an absent value is an empty edit. With
// A = area / area per person and B = designed persons * coefficient (each rounded to the
// nearest integer, halves to even): type 0 gives B when the area per person is 0, A when the
// coefficient is 0, else the larger; type 1 gives B.
int VypocetOsob(int typ, std::optional<double> plocha, std::optional<double> plochaNO,
                std::optional<double> pocetOsob, std::optional<double> koeficient);

// The persons of a room: the sum of the entries' computed counts.
int SoucetOsob(const QStringList& values);

} // namespace kx
