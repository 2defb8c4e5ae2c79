#include "model/common/Otvor.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "model/base/ValueString.h"

#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr qsizetype cPoli = 6;

// The fields of a value string. A name that holds '\' would shift every later field, so with more
// than six fields the last five are the numbers and the name is all before them.
QStringList Fields(const QString& value)
{
    QStringList parts = value.split(u'\\');
    if (parts.size() > cPoli) {
        const qsizetype nameParts = parts.size() - (cPoli - 1);
        const QString name = parts.mid(0, nameParts).join(u'\\');
        parts = QStringList{name} + parts.mid(nameParts);
    }
    return parts;
}

} // namespace

double tOtvor::PlochaTvaru(int typ, double vyska, double sirka, double plocha)
{
    switch (typ) {
    case toObdelnik:
        return sirka * vyska;
    case toCtverec:
        return vyska * vyska;
    case toKruh:
        return vyska * vyska * std::numbers::pi / 4;
    default:
        return plocha;
    }
}

tOtvor::tOtvor(const QString& value) : nValue(value)
{
    if (value.isEmpty())
        return;
    const QStringList f = Fields(value);
    // Number fields may carry blanks or group separators; the shared field reader drops them.
    auto num = [&f](qsizetype i, double& out) { ReadFloatField(f.value(i), out); };
    auto whole = [&f](qsizetype i, int& out) { ReadIntField(f.value(i), out); };
    // Each field on its own: an empty width (a square or circle from the dialog) must not lose
    // the shape written after it.
    nNazev = f.value(0);
    num(1, nPlocha);
    num(2, nVyska);
    whole(3, nPocet);
    num(4, nSirka);
    whole(5, nTyp);
}

tOtvor tOtvor::Import(const QStringList& row)
{
    auto column = [&row](const QString& name) {
        for (const QString& line : row) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
        return QString();
    };
    tOtvor o;
    const QString typ = column(u"Typ"_s).toUpper();
    if (typ.startsWith(u'K'))
        o.nTyp = toKruh;
    else if (typ.startsWith(u'Č'))
        o.nTyp = toCtverec;
    else if (typ.startsWith(u'O') && typ.size() >= 5) {
        if (typ[4] == u'C')
            o.nTyp = toObecny;
        else if (typ[4] == u'L')
            o.nTyp = toObdelnik;
    }
    o.nPlocha = StrToFloat(column(u"Plocha"_s));
    o.nVyska = StrToFloat(column(u"Vyska"_s));
    o.nSirka = StrToFloat(column(u"Sirka"_s));
    o.nPocet = StrToInt(column(u"Pocet"_s));
    o.nPlocha = PlochaTvaru(o.nTyp, o.nVyska, o.nSirka, o.nPlocha);
    switch (o.nTyp) {
    case toObdelnik:
        o.nNazev = Format(u"otvor %n x %n", {o.nSirka, o.nVyska});
        break;
    case toCtverec:
        o.nNazev = Format(u"otvor %n x %n", {o.nVyska, o.nVyska});
        break;
    case toKruh:
        o.nNazev = Format(u"kruh %n", {o.nVyska});
        break;
    default:
        o.nNazev = u"obecný průřez"_s;
    }
    o.nValue = o.AsString();
    return o;
}

QString tOtvor::AsString() const
{
    // Plain numbers: the reader takes no thousands separators.
    return Format(u"%s\\%.2f\\%.2f\\%d\\%.2f\\%d", {nNazev, nPlocha, nVyska, nPocet, nSirka, nTyp});
}

QString tOtvor::NamesList()
{
    QString s;
    const auto add = [&s](const char16_t* name, int type) { s += Format(u"%s%s=%d", {name, u".type", type}) + u"\r\n"_s; };
    add(u"Nazev", 3);
    add(u"Vyska", 1);
    add(u"Sirka", 1);
    add(u"Plocha", 1);
    add(u"Pocet", 2);
    return s;
}

QString tOtvor::ReadValue(const QString& iName, const QString& iFormat) const
{
    const auto is = [&iName](const char16_t* n) { return iName.compare(QString::fromUtf16(n), Qt::CaseInsensitive) == 0; };
    const auto real = [&iFormat](double v) { return Format(iFormat.isEmpty() ? u"%n" : QStringView(iFormat), {v}); };
    if (is(u"Nazev"))
        return iFormat.isEmpty() ? nNazev : Format(iFormat, {nNazev});
    if (is(u"Vyska"))
        return real(nVyska);
    if (is(u"Sirka"))
        return real(nSirka);
    if (is(u"Plocha"))
        return real(nPlocha);
    if (is(u"Pocet"))
        return Format(iFormat.isEmpty() ? u"%d" : QStringView(iFormat), {nPocet});
    return QString();
}

QString tOtvor::NazevOtvoru(const QString& value)
{
    return Fields(value).value(0);
}

} // namespace kx
