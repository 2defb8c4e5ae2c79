#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// Burning types of a contents entry.
enum : int {
    obVProstoru = 0,  // in the space: by mass
    obPoPovrchu = 1,  // on the fuel surface: by surface and burning rate
};
// States of the substance.
enum : int { hlPevna = 0, hlKapalna = 1, hlPlynna = 2 };

// One contents entry of a room (an item of the room's "PnAn" list): 19 fields separated by
// "\", the last one the rest of the text. Every field reads on its own: an empty field takes its
// default, a field that does not convert takes it too and is listed in BadFields.
class tObsah
{
public:
    static constexpr int FieldCount = 19;

    explicit tObsah(const QString& iValue);

    // The entry written back: the fields as they were read.
    QString Value() const;
    // The text of field n (1-based) as stored.
    QString Field(int n) const { return fFields.value(n - 1); }

    // Template variables, one "name.type=N" line each with CR LF.
    static QString NamesList();
    // The value of a template variable (name without case); empty for an unknown name.
    QString ReadValue(const QString& iName, const QString& iFormat) const;
    // The mass the entry stands for: m * surface * 150 when it burns on the surface.
    double Hmotnost() const;

    QString zValue;
    int zDefKp1 = 1;
    int zDefKp2 = 1;
    int zTyp = obVProstoru;
    int zHorLatky = hlPevna;
    double zHmotnost = 0;
    double zK = 0;
    double zKp1 = 0.9;
    double zKp2 = 1;
    double zKp2T = 1;
    double zKp2K = 1;
    double zPlocha = 0;
    double zM = 0;
    double zProcVody = 0;
    double zAm = 0;
    QString zTabulkaKp2;
    QString zTabulkaAm;
    QString zTabulkaK;
    QString zTabulkaM;
    QString zNazev;
    QList<int> BadFields;

private:
    QStringList fFields;
};

// The fields of a contents entry as the dialog writes them (texts of its controls).
struct ObsahFields
{
    QString Nazev;
    int Typ = obVProstoru;
    QString Hmotnost, K, Plocha, M, Am;
    QString TabulkaAm, TabulkaK, TabulkaM;
    QString Kp1, Kp2;
    QString TabulkaKp2;
    double ProcVody = 0;
    double Kp2T = 1, Kp2K = 1;
    int HorLatky = hlPevna;
    bool DefKp1 = true, DefKp2 = true;
};
QString ObsahValue(const ObsahFields& f);

// A stored substance of a storage room (an item of "ObsahProQ45"): name, heat value, area, m and
// the descriptions of the picked K and m table items.
class tObsah45
{
public:
    static constexpr int FieldCount = 6;

    explicit tObsah45(const QString& iValue);
    QString Value() const;

    QString zValue;
    double zHmotnost = 0; // not held in the value string
    double zH = 0;
    double zPlocha = 0;
    double zM = 0;
    QString zTabulkaK;
    QString zTabulkaM;
    QString zNazev;
    QList<int> BadFields;

private:
    QStringList fFields;
};

QString Obsah45Value(const QString& nazev, const QString& h, const QString& plocha, const QString& m,
                     const QString& tabulkaK, const QString& tabulkaM);

// How the lists show an entry.
QString NazevObsahu(const QString& value);
QString NazevObsahu45(const QString& value);

// The kp1 that applies when it is not given: 0.9 for a solid, 1 otherwise.
double Kp1Vychozi(int horLatky);
// The kp2 of a state from the picked table row (1 for a gas).
double Kp2ProStav(int horLatky, double kp2T, double kp2K);
// The burning surface estimated from the room's floor area and Hsc: 4 * Sm * Hsc^(1/3).
double VypoctiPlochu(double Sm, double Hsc);

// The data check of a contents entry; values are those of the edits (+inf for an empty one).
// In mode 4 (ČSN 73 0804) coef is kp1, else Am.
bool ObsahOk(int norma, const QString& nazev, int typ, double hmotnost, double K, double plocha, double m,
             double coef, double kp2);
// The data check of a stored substance.
bool Obsah45Ok(const QString& nazev, double h, double plocha, double m);

} // namespace kx
