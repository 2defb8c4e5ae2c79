/*
 * Builds the row records that route, distance and extinguisher sections of a report print, and
 * computes the summary cells of routes. RadkyCest, RadkyOdstupu and RadkyPHP walk a compartment
 * and return owned rows that point into it, so the compartment must outlive them. For routes the
 * order matters: the segment rows first receive their printed values through AddValue, and then
 * the sum row after them can combine these in ReadValue.
 */
#include "workspace/report/TiskRadky.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/ResultKeys.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The blank cell is one space, which differs from an empty string; ReadValue returns it when there
// is nothing to summarise.
const QString kPrazdne = u" "_s;

QString TextFormat(const QString& iFormat, const QString& text)
{
    return iFormat.isEmpty() ? text : Format(iFormat, {text});
}

QString CisloFormat(const QString& iFormat, const char16_t* implicit, FormatArg value)
{
    return Format(iFormat.isEmpty() ? QStringView(implicit) : QStringView(iFormat), {value});
}

} // namespace

// --- tTiskCest ---

tTiskCest::tTiskCest(tUsek* iUsek, tVarCesty* iVarCesty, tCesta* iCesta, tUsekCesty* iUsekCesty, bool iBreakMerge)
    : fUsek(iUsek), fVarCesty(iVarCesty), fCesta(iCesta), fUsekCesty(iUsekCesty), fBreakMerge(iBreakMerge)
{
}

// The constructor without arguments is private, hence the plain new. The sum row keeps bare
// pointers to the segment rows, so the list that owns them must live as long as it does.
std::unique_ptr<tTiskCest> tTiskCest::CreateSuma(tUsek* iUsek, QList<const tTiskCest*> rows)
{
    std::unique_ptr<tTiskCest> row(new tTiskCest);
    row->fUsek = iUsek;
    row->fSuma = true;
    row->fRows = std::move(rows);
    return row;
}

QString tTiskCest::NamesList() const
{
    if (fSuma || !fUsekCesty || !fCesta || !fVarCesty)
        return QString();
    return fUsekCesty->NamesList() + fCesta->NamesList() + fVarCesty->NamesList();
}

// Names are folded to lower case here and in ReadStr, so lookups ignore case. A second value under
// the same name replaces the first.
void tTiskCest::AddValue(const QString& iName, const QString& iValue)
{
    fValues.insert(iName.toLower(), iValue);
}

QString tTiskCest::ReadStr(const QString& iName) const
{
    return fValues.value(iName.toLower());
}

int tTiskCest::ReadInt(const QString& iName, int aDefault) const
{
    return StrToIntDef(ReadStr(iName), aDefault);
}

double tTiskCest::ReadFloat(const QString& iName, double aDefault) const
{
    double v = 0;
    return TryStrToFloat(ReadStr(iName), v) ? v : aDefault;
}

// Works on the texts stored by AddValue, not on the model. Numbers are parsed back from what was
// printed, so a sum matches the visible cells: 1.3 and 2.4 give 3.7 even if the exact values had
// more digits.
QString tTiskCest::ReadValue(const QString& iName, const QString& iFormat, const QString& iText,
                             tTypeValue TypHodnoty, tTypSumace TypSumace) const
{
    const bool cislo = TypHodnoty == tvFloat || TypHodnoty == tvInteger;
    switch (TypSumace) {
    case tsuNeni:
        // A stream value gets a truly empty text instead of the space.
        return TypHodnoty == tvStream ? QString() : kPrazdne;
    case tsuText:
        return iText;
    case tsuOpak:
        // Repeats the text of the first segment and ignores the others.
        return fRows.isEmpty() ? kPrazdne : fRows.front()->ReadStr(iName);
    case tsuSuma:
    case tsuAvg:
        if (TypHodnoty == tvFloat) {
            // A text that is not a number counts as 0 but still counts in the divisor of the
            // average: 4, a blank and 2 average to 2, not 3.
            double suma = 0;
            for (const tTiskCest* r : fRows)
                suma += r->ReadFloat(iName, 0);
            if (TypSumace == tsuAvg)
                suma = fRows.isEmpty() ? 0 : suma / static_cast<double>(fRows.size());
            return CisloFormat(iFormat, u"%n", suma);
        }
        if (TypHodnoty == tvInteger) {
            // The sum is kept in 64 bits, so adding many int values does not overflow.
            std::int64_t suma = 0;
            for (const tTiskCest* r : fRows)
                suma += r->ReadInt(iName, 0);
            if (TypSumace == tsuAvg) {
                // Halves go to the even neighbour (the default rounding mode).
                const double prumer = fRows.isEmpty() ? 0 : double(suma) / double(fRows.size());
                // Segments of 2 and 3 average 2.5 and print 2, while 3 and 4 average 3.5 and print
                // 4.
                suma = static_cast<std::int64_t>(std::nearbyint(prumer));
            }
            return CisloFormat(iFormat, u"%d", suma);
        }
        if (TypHodnoty == tvString && TypSumace == tsuSuma) {
            // Empty texts are joined too, so "a", an empty text and "b" give "a, , b".
            QStringList texty;
            for (const tTiskCest* r : fRows)
                texty.append(r->ReadStr(iName));
            return TextFormat(iFormat, texty.join(u", "_s));
        }
        return kPrazdne;
    case tsuMin:
    case tsuMax: {
        const bool min = TypSumace == tsuMin;
        if (TypHodnoty == tvString) {
            // The optional tells "no value yet" apart from a real one. Texts are compared by
            // character codes, so "10" sorts before "9".
            std::optional<QString> nej;
            for (const tTiskCest* r : fRows) {
                const QString s = r->ReadStr(iName);
                if (!s.isEmpty() && (!nej || (min ? s < *nej : s > *nej)))
                    nej = s;
            }
            return nej ? TextFormat(iFormat, *nej) : kPrazdne;
        }
        if (!cislo)
            return kPrazdne;
        // Unlike in the sum, texts that are not numbers are skipped here; as 0 they would win a
        // minimum. Two variables keep the type, so that whole numbers print with "%d" and the
        // others with "%n".
        std::optional<double> nejF;
        std::optional<int> nejI;
        for (const tTiskCest* r : fRows) {
            const QString s = r->ReadStr(iName);
            if (TypHodnoty == tvFloat) {
                double v = 0;
                if (TryStrToFloat(s, v) && (!nejF || (min ? v < *nejF : v > *nejF)))
                    nejF = v;
            } else {
                int v = 0;
                if (TryStrToInt(s, v) && (!nejI || (min ? v < *nejI : v > *nejI)))
                    nejI = v;
            }
        }
        if (nejF)
            return CisloFormat(iFormat, u"%n", *nejF);
        if (nejI)
            return CisloFormat(iFormat, u"%d", *nejI);
        return kPrazdne;
    }
    }
    return kPrazdne;
}

// --- tTiskOdstupu ---

QString tTiskOdstupu::NamesList() const
{
    if (!fOdstup || !fVarOdstupu)
        return QString();
    return fOdstup->NamesList() + fVarOdstupu->NamesList();
}

// --- tPHP ---

namespace mainvyp {

// Fields are taken by position: "2,X,6,Y" gives count 2, type X, 6 units and capability Y. Missing
// or unreadable numbers become 0 and missing texts stay empty.
tPHP::tPHP(tUsek* U, const QString& aDef)
{
    if (aDef.isEmpty())
        return;
    const QStringList items = FromCommaText(aDef);
    Pocet = StrToIntDef(items.value(0), 0);
    Typ = items.value(1);
    PocetHJ = StrToIntDef(items.value(2), 0);
    HasSchop = items.value(3);
    Usek = U;
}

// The row's own four names are tried first, without regard to case, and hide equal names of the
// compartment. Other names go to the compartment.
QString tPHP::ReadValue(const QString& iName, const QString& iFormat) const
{
    if (iName.compare(u"Pocet"_s, Qt::CaseInsensitive) == 0)
        return CisloFormat(iFormat, u"%d", Pocet);
    if (iName.compare(u"PocetHJ"_s, Qt::CaseInsensitive) == 0)
        return CisloFormat(iFormat, u"%d", PocetHJ);
    if (iName.compare(u"Typ"_s, Qt::CaseInsensitive) == 0)
        return TextFormat(iFormat, Typ);
    if (iName.compare(u"HasSchop"_s, Qt::CaseInsensitive) == 0)
        return TextFormat(iFormat, HasSchop);
    if (!Usek)
        return QString();
    QString key = iName;
    int typ = Usek->DataType(key);
    // A name unknown to the compartment itself is tried again as the name of a result.
    if (typ == dtNone) {
        key = NameResult(iName);
        typ = Usek->DataType(key);
    }
    if (typ == dtFloat)
        return CisloFormat(iFormat, u"%n", Usek->ReadFloat(key));
    if (typ == dtInteger)
        return CisloFormat(iFormat, u"%d", Usek->ReadInteger(key));
    return Usek->ReadStr(iName);
}

// Gives one line per field in the form "Pocet.type=" and the type code, each ended by CR LF. A new
// field needs an entry here and a branch in ReadValue.
QString tPHP::NamesList()
{
    QString out;
    const struct
    {
        const char16_t* name;
        int type;
    } names[]{{u"Pocet", dtInteger}, {u"Typ", dtString}, {u"PocetHJ", dtInteger}, {u"HasSchop", dtString}};
    for (const auto& n : names)
        out += Format(u"%s%s=%d", {QString::fromUtf16(n.name), u".type"_s, n.type}) + u"\r\n"_s;
    return out;
}

} // namespace mainvyp

// --- Rows of a compartment ---

std::vector<std::unique_ptr<tTiskCest>> RadkyCest(tUsek& U)
{
    std::vector<std::unique_ptr<tTiskCest>> rows;
    for (int v = 0; v < U.VCesty().Count(); ++v) {
        tVarCesty* varianta = U.VarCesty(v);
        if (!varianta)
            continue;
        for (tCesta* cesta : varianta->Cesty()) {
            const QList<tUsekCesty*> useky = cesta->UsekyCesty();
            QList<const tTiskCest*> segmenty;
            for (qsizetype s = 0; s < useky.size(); ++s) {
                // The rows are held by pointer, so the addresses collected for the sum row stay
                // valid while the vector grows.
                rows.push_back(std::make_unique<tTiskCest>(&U, varianta, cesta, useky[s], s == 0));
                segmenty.append(rows.back().get());
            }
            // A route with one segment gets no sum row, as it would repeat that segment; three
            // segments give four rows.
            if (segmenty.size() > 1)
                rows.push_back(tTiskCest::CreateSuma(&U, segmenty));
        }
    }
    return rows;
}

std::vector<std::unique_ptr<tTiskOdstupu>> RadkyOdstupu(tUsek& U)
{
    std::vector<std::unique_ptr<tTiskOdstupu>> rows;
    for (int v = 0; v < U.VOdstupu().Count(); ++v) {
        tVarOdstupu* varianta = U.VarOdstupu(v);
        if (!varianta)
            continue;
        for (int i = 0; i < varianta->PocetPolozek(); ++i)
            if (tOdstup* odstup = varianta->Odstup(i))
                rows.push_back(std::make_unique<tTiskOdstupu>(&U, varianta, odstup));
    }
    return rows;
}

std::vector<std::unique_ptr<mainvyp::tPHP>> RadkyPHP(tUsek& U)
{
    std::vector<std::unique_ptr<mainvyp::tPHP>> rows;
    const int n = U.ReadInteger(u"PHP.Rows"_s);
    for (int i = 0; i < n; ++i) {
        auto row = std::make_unique<mainvyp::tPHP>(&U, U.ReadStr(Format(u"PHP.%d", {i})));
        // This also drops rows with an empty text, whose count stays 0.
        if (row->Pocet > 0)
            rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace kx
