/*
 * Translates contents entries between their "\"-separated text and typed values, and supplies the
 * formulas and data checks that go with them. Each constructor splits the text once, keeps the
 * pieces in fFields and fills the members from them by position; Value() joins those pieces again,
 * so assigning a member does not change what it returns. New text comes from ObsahValue and
 * Obsah45Value, whose argument order has to match the positions the constructors read.
 */
#include "model/common/Obsah.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "model/base/ValueString.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The shortest plain number text.
QString Plain(double v)
{
    return FloatToStr(v);
}

} // namespace

tObsah::tObsah(const QString& iValue) : zValue(iValue), fFields(SplitValue(iValue, FieldCount))
{
    FieldReader r(fFields, BadFields);
    zNazev = r.Text(1);
    r.Choice(2, zTyp, obPoPovrchu);
    r.Float(3, zHmotnost);
    r.Float(4, zK);
    r.Float(5, zPlocha);
    r.Float(6, zM);
    r.Float(7, zAm);
    zTabulkaAm = FromFile(r.Text(8));
    zTabulkaK = FromFile(r.Text(9));
    zTabulkaM = FromFile(r.Text(10));
    // This has to run before field 11 is read, because a blank field leaves the member at the
    // value it holds by then.
    if (!iValue.isEmpty())
        zKp1 = 1; // an empty entry starts with the kp1 of a solid, an older one reads 1
    r.Float(11, zKp1);
    r.Float(12, zKp2);
    zTabulkaKp2 = FromFile(r.Text(13));
    r.Float(14, zProcVody);
    r.Float(15, zKp2T);
    r.Float(16, zKp2K);
    r.Choice(17, zHorLatky, hlPlynna);
    r.Choice(18, zDefKp1, 1);
    r.Choice(19, zDefKp2, 1);
}

QString tObsah::Value() const
{
    return JoinValue(fFields);
}

// Burning on the surface ignores the stored mass: zM 0.02 with zPlocha 10 gives 0.02 * 10 * 150 =
// 30.
double tObsah::Hmotnost() const
{
    return zTyp == obPoPovrchu ? zM * zPlocha * 150 : zHmotnost;
}

namespace {

// A name added here also needs a branch or table row in ReadValue, otherwise it is listed but
// reads as empty text.
struct Variable
{
    const char16_t* name;
    int type; // 1 float, 3 string
};

// clang-format off
const Variable cVariables[] = {
    {u"Nazev", 3}, {u"TabulkaKp2", 3}, {u"TabulkaAm", 3}, {u"TabulkaK", 3}, {u"TabulkaM", 3},
    {u"K", 1}, {u"Kp1", 1}, {u"Kp2", 1}, {u"Kp2T", 1}, {u"Kp2K", 1}, {u"Plocha", 1}, {u"M", 1},
    {u"ProcVody", 1}, {u"Am", 1}, {u"Hmotnost", 1},
    {u"Popis", 3},
};
// clang-format on

} // namespace

QString tObsah::NamesList()
{
    QString s;
    for (const Variable& v : cVariables)
        s += Format(u"%s%s=%d", {QString::fromUtf16(v.name), u".type"_s, v.type}) + u"\r\n"_s;
    return s;
}

// Text variables are matched first, then numbers, and iFormat is passed on unchanged, so it must
// suit the variable's type. The mass comes from Hmotnost(), so a template sees the computed value
// for a surface entry.
QString tObsah::ReadValue(const QString& iName, const QString& iFormat) const
{
    const auto text = [&](const QString& s) { return iFormat.isEmpty() ? s : Format(iFormat, {s}); };
    const auto number = [&](double v) { return Format(iFormat.isEmpty() ? u"%n"_s : iFormat, {v}); };
    const auto is = [&](const char16_t* name) { return iName.compare(QStringView(name), Qt::CaseInsensitive) == 0; };
    if (is(u"Nazev"))
        return text(zNazev);
    if (is(u"TabulkaKp2"))
        return text(zTabulkaKp2);
    if (is(u"TabulkaAm"))
        return text(zTabulkaAm);
    if (is(u"TabulkaK"))
        return text(zTabulkaK);
    if (is(u"TabulkaM"))
        return text(zTabulkaM);
    if (is(u"Popis"))
        return text(DejPopis(0, zTabulkaAm));
    // clang-format off
    const std::pair<const char16_t*, double> floats[] = {
        {u"K", zK}, {u"Kp1", zKp1}, {u"Kp2", zKp2}, {u"Kp2T", zKp2T}, {u"Kp2K", zKp2K},
        {u"Plocha", zPlocha}, {u"M", zM}, {u"ProcVody", zProcVody}, {u"Am", zAm},
        {u"Hmotnost", Hmotnost()},
    };
    // clang-format on
    for (const auto& [name, v] : floats)
        if (is(name))
            return number(v);
    return QString();
}

// Numbers held as text are joined as given; one that does not convert shows up in BadFields once
// the entry is parsed.
QString ObsahValue(const ObsahFields& f)
{
    return JoinValue({StorableName(f.Nazev), IntToStr(f.Typ), f.Hmotnost, f.K, f.Plocha, f.M, f.Am,
                      ToFile(f.TabulkaAm), ToFile(f.TabulkaK), ToFile(f.TabulkaM), f.Kp1, f.Kp2, ToFile(f.TabulkaKp2),
                      Plain(f.ProcVody), Plain(f.Kp2T), Plain(f.Kp2K), IntToStr(f.HorLatky),
                      f.DefKp1 ? u"1"_s : u"0"_s, f.DefKp2 ? u"1"_s : u"0"_s});
}

tObsah45::tObsah45(const QString& iValue) : zValue(iValue), fFields(SplitValue(iValue, FieldCount))
{
    FieldReader r(fFields, BadFields);
    zNazev = r.Text(1);
    r.Float(2, zH);
    r.Float(3, zPlocha);
    r.Float(4, zM);
    zTabulkaK = FromFile(r.Text(5));
    zTabulkaM = FromFile(r.Text(6));
}

QString tObsah45::Value() const
{
    return JoinValue(fFields);
}

QString Obsah45Value(const QString& nazev, const QString& h, const QString& plocha, const QString& m,
                     const QString& tabulkaK, const QString& tabulkaM)
{
    return JoinValue({StorableName(nazev), h, plocha, m, ToFile(tabulkaK), ToFile(tabulkaM)});
}

QString NazevObsahu(const QString& value)
{
    return ValueName(value);
}

QString NazevObsahu45(const QString& value)
{
    return ValueName(value);
}

double Kp1Vychozi(int horLatky)
{
    return horLatky == hlPevna ? 0.9 : 1.0;
}

double Kp2ProStav(int horLatky, double kp2T, double kp2K)
{
    switch (horLatky) {
    case hlPevna:
        return kp2T;
    case hlKapalna:
        return kp2K;
    default:
        return 1.0;
    }
}

// With Sm 50 and Hsc 8 the cube root is 2 and the result 400.
double VypoctiPlochu(double Sm, double Hsc)
{
    return 4 * Sm * std::cbrt(Hsc);
}

namespace {

// The finite test matters because an empty edit arrives as +inf, which would pass v > 0.
bool Positive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

bool ObsahOk(int norma, const QString& nazev, int typ, double hmotnost, double K, double plocha, double m,
             double coef, double kp2)
{
    if (nazev.isEmpty() || !Positive(coef))
        return false;
    // Just the inputs that the burning type uses are tested, so an empty area does not reject an
    // entry calculated by mass. A type other than obVProstoru takes the surface branch.
    const bool data = typ == obVProstoru ? Positive(hmotnost) && Positive(K)
                                         : Positive(plocha) && Positive(m) && Positive(K);
    if (!data)
        return false;
    // Here both coefficients must lie above 0 and at most 1; in other modes kp2 is not looked at
    // and coef 1.2 passes.
    if (norma == 4)
        return Positive(kp2) && kp2 <= 1 && coef <= 1;
    return true;
}

bool Obsah45Ok(const QString& nazev, double h, double plocha, double m)
{
    return !nazev.isEmpty() && Positive(h) && Positive(plocha) && Positive(m);
}

} // namespace kx
