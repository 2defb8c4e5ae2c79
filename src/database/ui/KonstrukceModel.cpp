/*
 * Holds the column list of the construction grid and a table model that shows a copy of a query's
 * rows. Reload walks the query once and copies each row into fRows; data, Value and RowOfId then
 * answer from that copy, so they give the state of the last Reload and leave the query's cursor
 * alone. A column number means the same place in fColumns and in each row of fRows, which is why
 * ColumnOf can serve both.
 */
#include "database/ui/KonstrukceModel.h"

#include "database/ShownFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The place in this list is the column number, and a saved header state refers to columns by that
// number, so a column put in the middle shifts the meaning of states saved before.
const QList<tGridColumn>& KonstrukceColumns()
{
    static const QList<tGridColumn> columns = [] {
        QList<tGridColumn> c;
        auto add = [&c](const char16_t* field, const char16_t* caption, bool shown, bool offered) {
            const QString f = QString::fromUtf16(field);
            const QString cap = QString::fromUtf16(caption);
            // An empty caption falls back to the field name: the field "Typ" with "" is captioned
            // "Typ".
            c.append({f, cap.isEmpty() ? f : cap, shown, offered});
        };
        for (auto [f, cap] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"Nazev", u"Název"}, {u"Typ", u""}, {u"Velikost", u""}, {u"Odolnost", u""},
                 {u"MezniStavy", u"Mezní stavy"}, {u"DruhKonstrukce", u"Druh konstrukce"},
                 {u"ReakceNaPozar", u"Reakce na požár"}, {u"VyvinKoure", u"Vývin kouře"},
                 {u"HoriciKapky", u"Hořící kapky"}, {u"Podlaha", u""}, {u"StresniPlast", u""}, {u"Kabely", u""},
                 {u"IndexSireniPlamene", u"Index šíření plamene"}, {u"ShortPopis", u"Typ konstrukce"}, {u"R", u""},
                 {u"E", u""}, {u"I", u""}, {u"W", u""}, {u"M", u""}, {u"S", u""}, {u"C", u""},
                 {u"Poznamka", u"Poznámka"}, {u"CisloCertifikatu", u"Číslo certifikátu"},
                 {u"PlatnostCertifikatu", u"Platnost certifikátu"},
                 {u"ZneplatneniCertifikatu", u"Zneplatnění certifikátu"}, {u"VyrobceNazev", u"Výrobce"}})
            add(f, cap, true, true);
        for (auto [f, cap] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"JeUzaver", u"Uzavěr"}, {u"Vytvoril", u"Zadal"}, {u"DatumVytvoreni", u"Datum zadání"},
                 {u"Upravil", u""}, {u"DatumUpravy", u"Datum poslední úpravy"}, {u"UrlCertifikatu", u"Odkaz na certifikát"},
                 {u"VyrobceURL", u"Odkaz na výrobce"}, {u"ZdrojNazev", u"Autor"}, {u"VyrobcePodklad", u"Kontakt na výrobce"},
                 {u"FullNazev", u"Úplný název"}, {u"FullVlastnosti", u"Úplné vlastnosti"},
                 {u"FullOdolnost", u"Úplná odolnost"}, {u"GUID", u"Unikátní identifikátor"}, {u"PodkladText", u"Podklad"}})
            add(f, cap, false, true);
        // Hidden at start and not offered, yet read with each row, so that lookups by such fields
        // as ID work.
        for (auto [f, cap] : std::initializer_list<std::pair<const char16_t*, const char16_t*>>{
                 {u"LzePouzitPro", u"Možné použití"}, {u"LastEdit", u""}, {u"KratkyPopis", u""}, {u"DlouhyPopis", u""},
                 {u"Aktivni", u""}, {u"Vyrobce", u"Výrobce"}, {u"Zdroj", u""}, {u"JeMinOdolnost", u""}, {u"ID", u""},
                 {u"Podklad", u""}})
            add(f, cap, false, false);
        return c;
    }();
    return columns;
}

namespace {

bool IsCheckField(const QString& field)
{
    // The match is exact in case, unlike ColumnOf.
    static const QStringList checks{u"R"_s, u"E"_s, u"I"_s, u"W"_s, u"M"_s, u"S"_s, u"C"_s, u"JeUzaver"_s,
                                    u"JeMinOdolnost"_s, u"Aktivni"_s};
    return checks.contains(field);
}

} // namespace

tKonstrukceModel::tKonstrukceModel(TLiteQuery& query, QList<tGridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), fQuery(query), fColumns(std::move(columns))
{
    // Stays -1 when the columns have no ID; RowOfId then finds nothing.
    fIdColumn = ColumnOf(u"ID"_s);
}

void tKonstrukceModel::Reload()
{
    beginResetModel();
    fRows.clear();
    if (fQuery.Active()) {
        QList<int> fields;
        // Field numbers are looked up once, before the rows. A field the query lacks gives a
        // negative number and an empty value in each row, so that rows keep the width of fColumns.
        for (const tGridColumn& c : fColumns)
            fields.append(fQuery.FieldIndex(c.field));
        // Reading moves the query's cursor over all rows, so its place is kept and put back before
        // the controls are enabled again. A place outside the rows, such as -1, is not restored.
        const int keep = fQuery.RecNo();
        fQuery.DisableControls();
        fRows.reserve(size_t(fQuery.RecordCount()));
        for (int r = 0; r < fQuery.RecordCount(); ++r) {
            fQuery.MoveTo(r);
            QVariantList values;
            values.reserve(fields.size());
            for (int f : fields)
                values.append(f < 0 ? QVariant() : fQuery.Value(f));
            fRows.push_back(std::move(values));
        }
        if (keep >= 0 && keep < fQuery.RecordCount())
            fQuery.MoveTo(keep);
        fQuery.EnableControls();
    }
    endResetModel();
}

int tKonstrukceModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fRows.size());
}

int tKonstrukceModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fColumns.size());
}

QVariant tKonstrukceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(fRows.size()) || index.column() >= fColumns.size())
        return {};
    const QVariant& v = fRows[size_t(index.row())].at(index.column());
    // A check column answers the check state and no text; other columns answer the text and no
    // check state.
    const bool check = IsCheckField(fColumns.at(index.column()).field);
    if (role == Qt::CheckStateRole && check)
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole && !check)
        return ShownText(v);
    // The raw value, which sorting needs to compare numbers and dates by value.
    if (role == Qt::UserRole)
        return v;
    return {};
}

QVariant tKonstrukceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < fColumns.size() ? QVariant(fColumns.at(section).caption) : QVariant();
    return section + 1;
}

int tKonstrukceModel::ColumnOf(const QString& field) const
{
    for (int i = 0; i < fColumns.size(); ++i)
        if (fColumns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant tKonstrukceModel::Value(int row, const QString& field) const
{
    const int c = ColumnOf(field);
    if (row < 0 || row >= int(fRows.size()) || c < 0)
        return {};
    return fRows[size_t(row)].at(c);
}

int tKonstrukceModel::RowOfId(const QVariant& id) const
{
    if (fIdColumn < 0 || !id.isValid())
        return -1;
    // Both sides are compared as 64-bit integers, so an ID given as the text "12" finds the row
    // holding the number 12.
    for (int r = 0; r < int(fRows.size()); ++r)
        if (fRows[size_t(r)].at(fIdColumn).toLongLong() == id.toLongLong())
            return r;
    return -1;
}

} // namespace kx
