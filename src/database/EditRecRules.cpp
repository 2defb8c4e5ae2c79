/*
 * Decides what the record editor may accept, save, list and copy, working on data sets, settings
 * and plain text without a window. The record checks read the current row of a query, while the
 * mask checks turn a control's name into a pattern and match the whole text against it. Combo
 * lists and usage combinations are held in memory and written back to the settings as joined text,
 * so their separators (line breaks, commas) must not occur inside an entry. The access checks and
 * the record copy both rely on the own author number kept in the database module.
 */
#include "database/EditRecRules.h"

#include "core/app/Exceptions.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "database/Authors.h"
#include "database/LiteQuery.h"
#include "database/dmKalorix.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QString WebAddress(const QString& link)
{
    const QString text = link.trimmed();
    QUrl url(text, QUrl::StrictMode);
    if (!text.isEmpty() && url.scheme().isEmpty())
        url = QUrl(u"http://"_s + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

namespace {

const QString cEditDB = u"EditDB"_s;
const QString cDefinice = u"Definice"_s;
const QString cDefiniceU = u"DefiniceU"_s;

bool Editing(const TLiteQuery& ds)
{
    return ds.State() == TDataSetState::Edit || ds.State() == TDataSetState::Insert;
}

} // namespace

bool RecordCanSave(const TLiteQuery& ds)
{
    // The state is tested first, so a row that is merely browsed counts as not savable whatever
    // its fields hold.
    if (!Editing(ds))
        return false;
    for (const QString& f : {u"Nazev"_s, u"Odolnost"_s, u"LzePouzitPro"_s})
        if (ds.IsNull(f))
            return false;
    return LookupChosen(ds.Value(u"KratkyPopis"_s));
}

bool LookupChosen(const QVariant& id)
{
    // Rows made here get negative numbers until they are published, so "none" is row 1 alone.
    return !id.isNull() && id.toInt() != 1 && id.toInt() != 0;
}

QString FieldMask(const QString& controlName, bool uzaver)
{
    // A group of the letters R, E, I, W, M in this order, optionally "/" and a second group;
    // closures may add a space with S and C.
    static const QString group = u"R?E?I?W?M?"_s;
    if (controlName == u"edMezniStavy")
        return group + u"/?"_s + group + (uzaver ? u" ?S?C?"_s : QString());
    if (controlName == u"edOdolnost")
        return u"\\d+"_s;
    if (controlName == u"edDruhKonstrukce")
        return u"DP[1-3]"_s;
    if (controlName == u"edReakceNaPozar")
        return u"[A-F][1-9]?"_s;
    if (controlName == u"edVyvinKoure")
        return u"s[1-3]"_s;
    if (controlName == u"edHoriciKapky")
        return u"d[0-2]"_s;
    return QString();
}

bool FitsMask(const QString& controlName, const QString& text, bool uzaver)
{
    const QString mask = FieldMask(controlName, uzaver);
    if (mask.isEmpty() || text.isEmpty())
        return true;
    // Without the anchoring a match inside the text would do, and "s10" would pass the mask s[1-3]
    // because of its "s1".
    return QRegularExpression(QRegularExpression::anchoredPattern(mask)).match(text).hasMatch();
}

bool AddToComboList(QStringList& list, const QString& text, bool numeric)
{
    if (text.isEmpty() || list.contains(text))
        return false;
    list.append(text);
    // The whole list is sorted again, so "20" added to 15, 30, 45 lands after 15. Entries that are
    // no numbers count as 0 and come before the positive ones, keeping their order among
    // themselves.
    if (numeric)
        std::stable_sort(list.begin(), list.end(),
                         [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return true;
}

bool RemoveFromComboList(QStringList& list, const QString& text)
{
    return list.removeOne(text);
}

const QStringList& StoredComboNames()
{
    static const QStringList names{u"edNazev"_s,       u"edTyp"_s,          u"edVelikost"_s,
                                   u"edCisloCertifikatu"_s, u"edMezniStavy"_s, u"edOdolnost"_s,
                                   u"edReakceNaPozar"_s, u"edVyvinKoure"_s,  u"edHoriciKapky"_s};
    return names;
}

QStringList DesignComboList(const QString& name)
{
    if (name == u"edNazev")
        return {u"Porotherm"_s, u"Ytong"_s};
    if (name == u"edMezniStavy")
        return {QString(), u"R"_s, u"RE"_s, u"RI"_s};
    if (name == u"edOdolnost")
        return {u"15"_s, u"30"_s, u"45"_s, u"60"_s, u"90"_s, u"120"_s, u"180"_s, u"240"_s, u"360"_s};
    if (name == u"edDruhKonstrukce")
        return {QString(), u"DP1"_s, u"DP2"_s, u"DP3"_s};
    if (name == u"edReakceNaPozar")
        return {QString(), u"A1"_s, u"A2"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s};
    if (name == u"edVyvinKoure")
        return {QString(), u"s1"_s, u"s2"_s, u"s3"_s};
    if (name == u"edHoriciKapky")
        return {QString(), u"d0"_s, u"d1"_s, u"d2"_s};
    if (name == u"edPodlaha")
        return {QString(), u"fl"_s};
    if (name == u"edStresniPlast")
        return {QString(), u"Broof(t1)"_s, u"Broof(t2)"_s};
    // Stored lists without a branch above, such as "edTyp", start out empty.
    return {};
}

QStringList LoadComboList(const IniFile& store, const QString& name)
{
    // A missing key and an empty text differ: the first means the list was never saved and gives
    // the starting list, the second is a list saved without entries and stays empty.
    if (!store.ValueExists(cEditDB, name))
        return DesignComboList(name);
    const QString text = store.ReadString(cEditDB, name, QString());
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u"\r\n"_s);
    // A text ending with a line break has no empty last item.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SaveComboList(IniFile& store, const QString& name, const QStringList& list)
{
    // An empty first entry survives the round trip: the list "", "R" is stored as a line break
    // followed by "R" and splits into the same two entries in LoadComboList.
    store.WriteString(cEditDB, name, list.join(u"\r\n"_s));
}

// ---------------------------------------------------------------------------------------------

void TUsageDefinitions::Load()
{
    fItems.clear();
    QStringList names = fStore.ReadString(cEditDB, cDefinice, QString()).split(u',', Qt::SkipEmptyParts);
    names.sort();
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty() || fStore.ReadString(cDefinice, name, QString()).isEmpty())
            continue;
        // Each item goes to the top, so the menu lists the names in descending order.
        fItems.prepend({name, fStore.ReadInteger(cDefiniceU, name, 1) == 2});
    }
}

QString TUsageDefinitions::Combination(const QString& name) const
{
    return fStore.ReadString(cDefinice, name, QString());
}

void TUsageDefinitions::Add(const QString& name, const QString& combination, bool uzaver)
{
    const auto it = std::find_if(fItems.begin(), fItems.end(), [&](const tUsageDefinition& d) { return d.Name == name; });
    if (it != fItems.end()) {
        // For a known name just the combination is replaced: the uzaver argument has no effect,
        // and both the stored kind and the place in the menu remain.
        fStore.WriteString(cDefinice, name, combination);
    } else {
        fStore.WriteString(cDefinice, name, combination);
        fStore.WriteInteger(cDefiniceU, name, uzaver ? 2 : 1);
        fItems.prepend({name, uzaver});
    }
    // The names are written in the present menu order, but Load sorts them again, so a new name
    // holds the top place only until the next Load.
    WriteNames();
}

bool TUsageDefinitions::Remove(const QString& name)
{
    const auto it = std::find_if(fItems.begin(), fItems.end(),
                                 [&](const tUsageDefinition& d) { return d.Name.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == fItems.end())
        return false;
    // The stored spelling is copied before the erase destroys the item. It is also the one the
    // keys were written under: removing "wall" finds "Wall" and deletes the keys of "Wall".
    const QString stored = it->Name;
    fItems.erase(it);
    fStore.DeleteKey(cDefinice, stored);
    fStore.DeleteKey(cDefiniceU, stored);
    WriteNames();
    return true;
}

void TUsageDefinitions::WriteNames()
{
    QStringList names;
    for (const tUsageDefinition& d : fItems)
        names.append(d.Name);
    // Load splits this text at commas, so a name containing one would come back as two. Names that
    // Load skipped for want of a combination are missing from fItems and drop out of the stored
    // list here.
    fStore.WriteString(cEditDB, cDefinice, names.join(u','));
}

// ---------------------------------------------------------------------------------------------

bool isReadOnly(Tdm& dm, int zdroj)
{
    if (ini().ReadBool(u"Program"_s, u"SuperUser"_s, false))
        return false;
    if (IsFreeAuthor(zdroj) || zdroj == dm.fZdroj)
        return false;
    // The binary search needs fAccessList in ascending order; in an unsorted list it could miss an
    // author who is there.
    return !std::binary_search(dm.fAccessList.cbegin(), dm.fAccessList.cend(), zdroj);
}

bool isEditable(Tdm& dm, const TLiteQuery& ds)
{
    if (!ds.HasField(u"Zdroj"_s))
        return true;
    // A null author converts to 0, one of the free authors, so such a row can be edited.
    return !isReadOnly(dm, ds.Value(u"Zdroj"_s).toInt());
}

void CopyCurrentRecord(Tdm& dm, TLiteQuery& ds)
{
    // The values are collected before Append, because after it the current row is the new one and
    // the source can no longer be read through ds. The data set must therefore stand on the source
    // row when this is called.
    QList<QPair<QString, QVariant>> values;
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (!ds.IsCalcField(i) && ds.FieldName(i).compare(u"ID"_s, Qt::CaseInsensitive) != 0)
            values.append({ds.FieldName(i), ds.Value(i)});
    ds.Append();
    for (const auto& [field, value] : values) {
        try {
            ds.SetValue(field, value);
        } catch (const Exception&) {
            // A field that refuses the value keeps its default.
        }
    }
    // These come after the loop so that they replace the author, date, changer and GUID just
    // copied from the source. They stand outside the try, so a refusal here reaches the caller
    // with the data set still in its insert state.
    ds.SetValue(u"Zdroj"_s, dm.fZdroj);
    ds.SetValue(u"DatumUpravy"_s, QDateTime::currentDateTime());
    ds.SetValue(u"Upravil"_s, dm.Podpis());
    ds.SetValue(u"GUID"_s, Tdm::NewGUID());
}

} // namespace kx
