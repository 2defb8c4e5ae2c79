// The variables of the calculation's data sections.
#include "workspace/report/MydataSection.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/table/MemTable.h"
#include "core/text/NumberFormat.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "model/base/PrintObj.h"
#include "model/common/Budova.h"
#include "model/common/Cesta.h"
#include "model/common/Obsah.h"
#include "model/common/Odstup.h"
#include "model/common/Otvor.h"
#include "model/common/Varianta.h"
#include "report/Generator.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/TiskRadky.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool Is(const QString& name, QStringView what)
{
    return name.compare(what, Qt::CaseInsensitive) == 0;
}

// The value of a stored number as a number of the asked type; nothing for a missing value or
// a text that is not a number.
std::optional<double> StoredNumber(tDataFile& data, const QString& section, const QString& key)
{
    QStringView raw;
    if (!data.FindSection(section).Find(key, raw))
        return std::nullopt;
    double v = 0;
    if (!TryStrToFloat(tDataFile::StoredText(raw).trimmed(), v))
        return std::nullopt;
    return v;
}

} // namespace

// Empty text leaves r untouched, and GetVariable takes a TypVal still at tvNone for no answer.
// Form text and streams keep their type; everything else, numbers too, becomes tvString because
// the value is already formatted.
bool tMydataSection::SetText(tVarRecord& r, const QString& value) const
{
    if (value.isEmpty())
        return false;
    const tTypeValue typ = fVarDef ? fVarDef->TypeValue() : tvNone;
    r.TypVal = typ == tvFormText || typ == tvStream ? typ : tvString;
    r.FormatEx = fVarDef && fVarDef->FormatEx();
    r.asString = value;
    r.ToText = true;
    return true;
}

QString tMydataSection::OutFormat() const
{
    if (!fVarDef)
        return QString();
    const QString f = fVarDef->OutFormat();
    if (!f.isEmpty())
        return f;
    switch (fVarDef->TypeValue()) {
    case tvFloat: return u"%n"_s;
    case tvInteger: return u"%d"_s;
    default: return QString();
    }
}

tVarRecord tMydataSection::GetVariable(const QString& aName, const QString& aDefine)
{
    check();
    const tDefineKX def(CompleteDefinition(aDefine, aName));
    const tDefineKX* saved = fVarDef;
    fVarDef = &def;
    // fVarDef points at the local def, so it has to be put back on every way out, exceptions
    // included. Otherwise it would dangle, and a nested call would leave the outer one with the
    // wrong definition.
    struct Restore
    {
        tMydataSection* s;
        const tDefineKX* v;
        ~Restore() { s->fVarDef = v; }
    } restore{this, saved};

    tVarRecord r;
    r.NameVar = fMainVyp.fHooks.nameReader ? fMainVyp.fHooks.nameReader(aName) : aName;
    r.FormatV = def.OutFormat();

    // 1. A stored text of the database of texts.
    if (aName.size() >= 4 && aName.startsWith(u'{') && aName.endsWith(u'}')) {
        // The size test wants at least two characters inside the braces: {ab} is looked up, {a} is
        // treated as an ordinary name. The answer is final even when no dbText hook is set.
        r.TypVal = tvStream;
        r.FormatEx = def.FormatEx();
        if (fMainVyp.fHooks.dbText)
            r.asString = fMainVyp.fHooks.dbText(aName);
        return r;
    }
    // 2.-4. Names every section knows.
    if (Is(aName, u"TabItems")) {
        QStringList lines;
        for (const auto& [code, name] : std::as_const(fTabItems))
            lines.append(code + u" - "_s + name);
        SetText(r, lines.join(u"\r\n"_s));
        return r;
    }
    if (Is(aName, u"RecNo") || Is(aName, u"Record")) {
        SetText(r, IntToStr(fRecNo + 1));
        return r;
    }
    if (Is(aName, u"RecNoFull") || Is(aName, u"RecFull")) {
        QStringList numbers;
        // The root has no owner and adds no number, so the second record inside the first one of
        // the outer section reads 1.2. Asked of the root itself, the list is empty.
        for (const tMydataSection* s = this; s && s->fOwner; s = s->fOwner)
            numbers.prepend(IntToStr(s->fRecNo + 1));
        SetText(r, numbers.join(u'.'));
        return r;
    }
    // 5. The root: the building object's names.
    if (!fOwner) {
        SetText(r, fMainVyp.ObjectReader(aName.toUpper()));
    } else if (aName.startsWith(u".."_s)) {
        // 6. Asked of the enclosing section, whose answer is final.
        return fOwner->GetVariable(aName.mid(2), aDefine);
    } else {
        // 7. The current record.
        AnswerRecord(aName, r);
        // 8. The enclosing sections; a building does not pass its names on to the root.
        const tZaznam* z = Current();
        const bool budova = z && dynamic_cast<tBudova*>(z->pol);
        // A single leading dot keeps an unanswered name in this section. Such a name, like those
        // of a building, goes straight to the editor's variables below; other names reach them
        // through the outermost section asked.
        if (r.TypVal == tvNone && !aName.startsWith(u'.') && !budova)
            return fOwner->GetVariable(aName, aDefine);
    }
    // 9. The editor's system variables.
    if (r.TypVal == tvNone && fMainVyp.fHooks.generator) {
        tVarRecord sys = fMainVyp.fHooks.generator->GetVariable(aName, aDefine);
        if (sys.TypVal != tvNone)
            return sys;
    }
    return r;
}

bool tMydataSection::AnswerRecord(const QString& aName, tVarRecord& r)
{
    const tZaznam* z = Current();
    if (!z)
        return false;
    const QString format = fVarDef->OutFormat();
    // Null still means this record's object, but unlike passing z->pol it lets ReadStr fall back
    // on the document's "\Objekt\" section.
    if (z->pol)
        return SetText(r, ReadStr(aName, nullptr));
    if (z->obsah || z->otvor || z->php) {
        if (Is(aName, u"Name"))
            return SetText(r, z->caption);
        if (z->obsah)
            return SetText(r, z->obsah->ReadValue(aName, format));
        if (z->otvor)
            return SetText(r, z->otvor->ReadValue(aName, format));
        return SetText(r, z->php->ReadValue(aName, format));
    }
    if (z->cesta) {
        tTiskCest& row = *z->cesta;
        if (Is(aName, u"Name"))
            return SetText(r, z->caption);
        // "Cesta.X": X of the route itself (its length, limit, verdict), which the segment's own
        // values of the same names would hide; in a sum row too.
        if (aName.startsWith(u"Cesta."_s, Qt::CaseInsensitive)) {
            // The six characters of the prefix are cut off, so Cesta.Delka asks the route for
            // Delka. Without a route the name counts as unanswered.
            tCesta* trasa = row.Trasa();
            return SetText(r, trasa ? ReadStr(aName.mid(6), trasa) : QString());
        }
        if (row.Suma())
            return SetText(r, row.ReadValue(aName, format, fVarDef->TextSum(), fVarDef->TypeValue(), fVarDef->TypeSum()));
        // The first non-empty value wins: segment, route, variant. As an object is named in each
        // call, ReadStr leaves the document out, so an empty result can move on to the next.
        QString value = ReadStr(aName, row.UsekCesty());
        if (value.isEmpty())
            value = ReadStr(aName, row.Cesta());
        if (value.isEmpty())
            value = ReadStr(aName, row.VarCesty());
        row.AddValue(aName, value);
        return SetText(r, value);
    }
    if (z->odstup) {
        const tTiskOdstupu& row = *z->odstup;
        if (Is(aName, u"Name"))
            return SetText(r, z->caption);
        // The tests for null matter: ReadStr would take a null object as a request for the current
        // record's, which has none here, and could answer from the document instead.
        QString value = row.Odstup() ? ReadStr(aName, row.Odstup()) : QString();
        if (value.isEmpty() && row.VarOdstupu())
            value = ReadStr(aName, row.VarOdstupu());
        return SetText(r, value);
    }
    if (fDataSet && z->row >= 0)
        return AnswerRow(aName, r);
    return false;
}

// Unlike SetText, this keeps the type the variable asks for. A missing column therefore gives 0 as
// a number, or a string record with no text set, and is still an answer; only a missing column
// asked for without a type is passed on to the enclosing sections. AnswerRecord has checked the
// current record and fDataSet before the call.
bool tMydataSection::AnswerRow(const QString& aName, tVarRecord& r)
{
    const tZaznam* z = Current();
    r.TypVal = fVarDef->TypeValue();
    r.ToText = true;
    const int f = fDataSet->fieldIndex(aName);
    const QVariant v = f >= 0 ? fDataSet->storedValue(z->row, f) : QVariant();
    // A number is also given as text in the output format: the generator prints the text.
    switch (r.TypVal) {
    case tvFloat:
        r.asFloat = v.toDouble();
        r.asString = Format(OutFormat(), {r.asFloat});
        break;
    case tvInteger:
        r.asInteger = v.toInt();
        r.asString = Format(OutFormat(), {r.asInteger});
        break;
    case tvString:
    case tvFormText:
        if (f >= 0)
            r.asString = v.toString();
        break;
    default:
        if (f >= 0) {
            r.asString = v.toString();
            r.TypVal = tvString;
        }
        break;
    }
    return r.TypVal != tvNone;
}

// Needs the fVarDef set by GetVariable. An object without a print item of that name gives an empty
// text.
QString tMydataSection::DisplayValue(tPol& pol, const QString& name, const QString& format)
{
    const tPrintObj* po = pol.PrintObjects ? pol.PrintObjects->Find(name) : nullptr;
    if (!po)
        return QString();
    // A value stored with another type than the variable asks for is converted for the print
    // only: a report never rewrites the document.
    const tTypeValue typ = fVarDef->TypeValue();
    if (po->Typ == pcEdit && !ModelContext(pol.Data).TiskJmenPromennych && (typ == tvFloat || typ == tvInteger)) {
        const int stored = pol.DataType(name);
        if (stored != (typ == tvFloat ? dtFloat : dtInteger) && pol.Data) {
            // A stored 12.6 asked for as an integer is rounded to 13; a text that is not a number
            // goes on to the print item's own Value.
            if (const std::optional<double> v = StoredNumber(*pol.Data, pol.Section(), name)) {
                if (typ == tvFloat)
                    return Format(format, {*v});
                // The cast needs a finite value within the range of int; with 32 bits, sizes of
                // 2147483647 and up are left to Value.
                if (std::isfinite(*v) && std::fabs(*v) < double(std::numeric_limits<int>::max()))
                    return Format(format, {int(std::lround(*v))});
            }
        }
    }
    return po->Value(pol, format);
}

// Tries the object first, then UsekReader while workUsek is set, then the "\Objekt\" section, each
// later step only if the text is still empty. The last is skipped when the caller names an object,
// so that callers trying several objects in turn can see that one has no value.
QString tMydataSection::ReadStr(const QString& iName, tPol* aPol)
{
    tPol* pol = aPol;
    if (!pol) {
        const tZaznam* z = Current();
        pol = z ? z->pol : nullptr;
    }
    const QString format = OutFormat();
    QString result;
    if (pol) {
        if (Is(iName, u"Name") || Is(iName, u"Jmeno") || Is(iName, u"Nazev")) {
            result = pol->Name;
        } else if (pol->PrintObjects && pol->PrintObjects->Find(iName)) {
            result = DisplayValue(*pol, iName, format);
        } else if (const qsizetype dot = iName.indexOf(u'.'); dot > 0) {
            // "A.B": section B of a sectioned text stored under A.
            const QString a = iName.left(dot);
            const QString b = iName.mid(dot + 1);
            const QString text = pol->ReadStr(a, format);
            // Looking for [B] first avoids parsing a text that has no such section; the whole name
            // A.B is then read from the object. If the mark is there but the section is not found,
            // the result is empty and the later steps are tried.
            if (text.contains(u'[' + b + u']', Qt::CaseInsensitive)) {
                const auto file = tDataFile::CreateFromString(text);
                const QString section = b + u'\\';
                result = file->SectionExists(section) ? file->FindSection(section).Lines().join(u"\r\n"_s) : QString();
            } else {
                result = pol->ReadStr(iName, format);
            }
        } else {
            result = pol->ReadStr(iName, format);
        }
    }
    if (result.isEmpty() && fMainVyp.workUsek)
        result = fMainVyp.UsekReader(iName);
    if (result.isEmpty() && !aPol && fMainVyp.fData.data) {
        tDataFile& data = *fMainVyp.fData.data;
        const QString objekt = QString::fromUtf16(cObjektSection);
        if (data.SectionExists(objekt)) {
            if (data.DataType(objekt, iName) == dtCommaString)
                result = data.ReadCommaText(objekt, iName, QString());
            else
                result = data.ReadString(objekt, iName, QString());
        }
    }
    return result;
}

QString tMydataSection::GetVariableList()
{
    QSet<QString> seen;
    QStringList names;
    auto addList = [&](const QString& list) {
        // Each line is a copy that is cut down to its name: Delka.type=2 and <Delka>=5 both become
        // Delka, listed once in the spelling met first.
        for (QString line : list.split(u"\r\n"_s)) {
            const qsizetype type = line.indexOf(u".type"_s, 0, Qt::CaseInsensitive);
            if (type >= 0)
                line.truncate(type);
            line = line.section(u'=', 0, 0);
            if (line.size() > 2 && line.startsWith(u'<') && line.endsWith(u'>'))
                line = line.mid(1, line.size() - 2);
            if (line.isEmpty() || Is(line, u"GUID"))
                continue;
            if (!seen.contains(line.toLower())) {
                seen.insert(line.toLower());
                names.append(line);
            }
        }
    };
    // Contents, openings and extinguishers have one list for the whole kind, and construction
    // tables give their columns. The default case goes through all records, since their objects
    // need not have the same names.
    switch (fOpak) {
    case toOdvetravani:
        break;
    case toObsah:
        addList(tObsah::NamesList());
        break;
    case toOtvory:
        addList(tOtvor::NamesList());
        break;
    case toPHP:
        addList(mainvyp::tPHP::NamesList());
        break;
    case toKonstrukce:
    case toUzavery:
        if (fDataSet)
            for (int f = 0; f < fDataSet->fieldCount(); ++f)
                addList(fDataSet->field(f).name);
        addList(u"TabItems"_s);
        break;
    default:
        for (const tZaznam& z : fZaznamy) {
            if (z.pol) {
                addList(z.pol->NamesList());
                if (z.pol->PrintObjects)
                    for (qsizetype i = 0; i < z.pol->PrintObjects->Count(); ++i)
                        addList((*z.pol->PrintObjects)[i].Name);
            } else if (z.cesta) {
                addList(z.cesta->NamesList());
            } else if (z.odstup) {
                addList(z.odstup->NamesList());
            }
        }
        break;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Added after sorting, so that the separator and these fixed names stay at the end of the
    // list.
    names << u"-----"_s << u"Datum"_s << u"Cas"_s << u"Strana"_s << u"PocStran"_s;
    return names.join(u"\r\n"_s);
}

} // namespace kx
