/*
 * Stores template definitions as a name plus key=value lines and keeps them in a list sorted by
 * name. A definition arrives as one string that is split at its first TAB; the part behind it
 * becomes the lines, and AsText joins the two again. Typed reads go through Value, which searches
 * the lines on each call, and writes go through SetValue, so the lines are the only state besides
 * the name. The list finds and inserts by one binary search, so a listed definition must not be
 * renamed through its pointer, or later searches could miss it.
 */
#include "core/template/EditInterfaces.h"

#include "core/app/Exceptions.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const std::array<QString, 5> cStartSection = {u"%s›"_s, u"%s»"_s, u"%s»"_s, u"%s»"_s, u"%s›"_s};
const std::array<QString, 5> cEndSection = {u"‹%s"_s, u"«%s"_s, u"«%s"_s, u"«%s"_s, u"‹%s"_s};
const QString cVariable = u"‹%s›"_s;
// The position is the contract: accessors pass fixed indexes, such as 3 for File and 10 for NewP,
// so reordering would make a property use another one's stored key.
const std::array<QString, 13> cNames = {u"Podminka"_s, u"Popis"_s, u"FormV"_s,  u"File"_s,  u"FormEx"_s,
                                        u"Hlav"_s,     u"Pata"_s,  u"CMerge"_s, u"RMerge"_s, u"PodmR"_s,
                                        u"NewP"_s,     u"Owner"_s, u"Obsah"_s};
const QString cTypeS = u"TypeS"_s;
const QString cTypeV = u"TypeV"_s;
const QString cSirka = u"Sirka"_s;
const QString cTextS = u"TextS"_s;
const QString cTextV = u"TextV"_s;
const QString cFormat = u"FormV"_s;
const QString cFormEx = u"FormEx"_s;
const QString cPopis = u"Popis"_s;
const QString cPodm = u"Podminka"_s;
const QString cHlav = u"Hlav"_s;
const QString cPata = u"Pata"_s;
const QString cFile = u"File"_s;
const QString cCMerge = u"CMerge"_s;
const QString cRMerge = u"RMerge"_s;
const QString cPodmRec = u"PodmR"_s;
const QString cNewPage = u"NewP"_s;
const QString cOwnerDef = u"Owner"_s;
const QString cObsahDef = u"Obsah"_s;
const QString cEnd = u"-END-"_s;
const QString cUvod = u"{UVOD}"_s;

// ---------------------------------------------------------------------------------------------

tDefine::tDefine(const QString& iDefine)
{
    SetDefine(iDefine);
}

namespace {

bool IsLineOfKey(const QString& line, const QString& key)
{
    // The whole part before the first "=" must match, so "FormVX=1" is no line of FormV, and a
    // line without "=" belongs to no key.
    const qsizetype eq = line.indexOf(u'=');
    return eq >= 0 && QStringView(line).left(eq).compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

int tDefine::indexOfKey(const QString& key) const
{
    for (int i = 0; i < fLines.size(); ++i)
        if (IsLineOfKey(fLines.at(i), key))
            return i;
    return -1;
}

QString tDefine::Value(const QString& key) const
{
    const int i = indexOfKey(key);
    if (i < 0)
        return QString();
    const QString& line = fLines.at(i);
    // Cuts at the first "=" only, so a condition may contain the sign: "Podminka=a=b" gives "a=b".
    return line.mid(line.indexOf(u'=') + 1);
}

void tDefine::SetValue(const QString& key, const QString& value)
{
    const int i = indexOfKey(key);
    if (value.isEmpty()) {
        // Every line of the key goes: a later duplicate must not become the value.
        if (i >= 0)
            fLines.removeIf([&key](const QString& line) { return IsLineOfKey(line, key); });
        return;
    }
    const QString line = key + u'=' + value;
    // Replaces the first matching line, the one Value reads; the order of the other lines stays.
    if (i >= 0)
        fLines[i] = line;
    else
        fLines.append(line);
}

int tDefine::AsInteger(const QString& iName, int aDefault) const
{
    const QString v = Value(iName);
    int result = 0;
    // A missing key, an empty value and text that is no integer all end in the default.
    if (v.isEmpty() || !TryStrToInt(v, result))
        return aDefault;
    return result;
}

QString tDefine::AsString(const QString& iName, const QString& aDefault) const
{
    const QString v = Value(iName);
    return v.isEmpty() ? aDefault : v;
}

void tDefine::SetValueI(const QString& iName, int value)
{
    SetValue(iName, IntToStr(value));
}

tTypeSection tDefine::TypeSection() const
{
    const int v = AsInteger(cTypeS, int(tsFile));
    // A stored number outside the enum, say 7, reads as tsFile. The bounds name the first and last
    // enumerators, so one added behind tsText needs a new upper bound.
    return v >= int(tsStatic) && v <= int(tsText) ? tTypeSection(v) : tsFile;
}

tTypeValue tDefine::TypeValue() const
{
    const int v = AsInteger(cTypeV, int(tvNone));
    return v >= int(tvNone) && v <= int(tvObsah) ? tTypeValue(v) : tvNone;
}

QString tDefine::Text() const
{
    return ToLinesText(fLines);
}

void tDefine::SetText(const QString& lines)
{
    fLines = FromLinesText(lines);
}

QString tDefine::AsText() const
{
    return fName + cNameSeparator + Text();
}

void tDefine::SetDefine(const QString& iDefine)
{
    fName = GetName(iDefine);
    SetText(GetDefine(iDefine));
}

QString tDefine::GetName(const QString& iDefine)
{
    const qsizetype tab = iDefine.indexOf(cNameSeparator);
    return tab < 0 ? iDefine : iDefine.left(tab);
}

QString tDefine::GetDefine(const QString& iDefine)
{
    const qsizetype tab = iDefine.indexOf(cNameSeparator);
    return tab < 0 ? QString() : iDefine.mid(tab + 1);
}

QString tDefine::GetDefine(const QString& iName, const QString& iDefine)
{
    // Text that already has a TAB carries its own name and is returned unchanged; iName is then
    // ignored.
    if (iDefine.contains(cNameSeparator))
        return iDefine;
    return iName + cNameSeparator + iDefine;
}

QString tDefine::VarName() const
{
    QString name = fName;
    const int width = Sirka();
    // The width includes the two marker characters. With width 10, an 11-letter name is cut to 6
    // letters plus "..", which makes 10 with the marks. Width 0 means no shortening.
    if (width > 0 && width < name.size() + 2)
        name = name.left(qMax(0, width - 4)) + u".."_s;
    return QString(cVariable).replace(u"%s"_s, name);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Definitions sort as Czech names do, without regard to case, whatever the machine's locale.
int compareNames(const QString& a, const QString& b)
{
    return CzechCompare(a, b);
}

} // namespace

int tDefineList::lowerBound(const QString& name) const
{
    // Searches the half-open range lo to hi. For D in A, C, E it moves lo to 2, then hi to 2, and
    // returns 2; a name behind all others gives Count().
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (compareNames(fItems[std::size_t(mid)]->Name(), name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int tDefineList::IndexOf(const QString& name) const
{
    const int i = lowerBound(name);
    // The bound is tested first because lowerBound may return Count(), which is no element.
    if (i < Count() && compareNames(fItems[std::size_t(i)]->Name(), name) == 0)
        return i;
    return -1;
}

int tDefineList::Add(const QString& aDefine)
{
    auto define = std::make_unique<tDefine>(aDefine);
    if (IndexOf(define->Name()) >= 0)
        KX_THROW(Exception, u"Seznam nepovoluje duplicitní položky"_s);
    const int i = lowerBound(define->Name());
    // Later indexes shift by one, but pointers from StringList stay valid since only the owning
    // pointers move.
    fItems.insert(fItems.begin() + i, std::move(define));
    return i;
}

void tDefineList::Delete(int i)
{
    // Destroys the definition, so pointers to it dangle; i must be a valid index, as nothing
    // checks it here.
    fItems.erase(fItems.begin() + i);
}

QString tDefineList::DefineByName(const QString& aName) const
{
    const int i = IndexOf(aName);
    return i < 0 ? QString() : Define(i);
}

tDefine* tDefineList::StringListByName(const QString& aName) const
{
    const int i = IndexOf(aName);
    // The list keeps ownership; the caller must handle null for an unknown name.
    return i < 0 ? nullptr : StringList(i);
}

} // namespace kx
