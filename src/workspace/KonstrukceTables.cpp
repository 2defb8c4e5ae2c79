/*
 * Keeps the fire-resistance tables of constructions and closures in memory, each row tied to a
 * compartment through the GUID in PU. Hooks on both tables give new rows their key, recalculate
 * the dependent fields when a row's compartment changes, and tell the owner after a post. Loading
 * and saving move the tables between memory and the document. Copying, moving and deleting work
 * through a temporary view that is restored afterwards, even when an exception is thrown. New keys
 * for both tables come from one counter, which loading raises to the highest key found.
 */
#include "workspace/KonstrukceTables.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/table/MemTableStream.h"
#include "core/table/MemTableXml.h"
#include "core/text/TextFunctions.h"
#include "standards/TabulkyOdolnosti.h"

#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Stands in PU in place of a compartment GUID and marks a template row; NewMaterial then puts it
// into Objekt as well.
const QString cVzor = u"- vzor -"_s;

namespace {

const QString kObjekt = u"\\Objekt\\"_s;
const QString kKonstrukce = u"tbKonstrukce"_s;
const QString kUzavery = u"tbUzavery"_s;

// The position is the grade itself, with "-" at 0 for no grade, so both GetSPB functions share
// this list.
const QStringList& Numerals()
{
    static const QStringList list{u"-"_s, u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s};
    return list;
}

bool SameGuid(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The stored fields of a table, in order.
QList<FieldDef> StoredFields(const MemTable& table)
{
    // Leaving out the calculated fields gives NewMaterial a scratch table whose every column can
    // be copied back by name.
    QList<FieldDef> fields;
    for (const FieldDef& f : table.fields())
        if (!f.isDerived())
            fields.append(f);
    return fields;
}

// Values of the stored fields of a table's current row, by name.
QList<std::pair<QString, QVariant>> RowValues(const MemTable& table)
{
    // Pairing values with names rather than positions lets rows pass between tables whose field
    // lists differ.
    QList<std::pair<QString, QVariant>> values;
    for (int i = 0; i < table.fieldCount(); ++i)
        if (!table.field(i).isDerived())
            values.append({table.field(i).name, table.value(i)});
    return values;
}

// Writes the values into the fields of the same name that the table has, passing over the key.
void SetRowValues(MemTable& table, const QList<std::pair<QString, QVariant>>& values)
{
    for (const auto& [name, value] : values) {
        const int f = table.fieldIndex(name);
        // The key must not travel with the values: a new row keeps the one from onNewRecord, and
        // an edited row keeps its own.
        if (f >= 0 && !table.field(f).isDerived() && name.compare(u"uqID", Qt::CaseInsensitive) != 0)
            table.setValue(f, value);
    }
}

} // namespace

QString GetSPB(int spb)
{
    if (spb < 0 || spb > 7)
        throw Exception(u"Stupeň požární bezpečnosti %1 nemá označení."_s.arg(spb));
    return Numerals().at(spb);
}

int GetSPB(const QString& text)
{
    // The loop stops before 0, so "-", an empty text and anything unknown all give 0. Case is
    // ignored: "iv" gives 4.
    for (int i = 7; i >= 1; --i)
        if (text.compare(Numerals().at(i), Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

QString TabCSN(const QString& tabID, int tabNorma)
{
    QString s = tabID;
    // Only the first dot is replaced: "3.1.2" becomes "3/12/1.2" for tabNorma 2 and "3/10/1.2" for
    // any other value. A text without a dot stays unchanged.
    const qsizetype p = s.indexOf(u'.');
    if (p >= 0)
        s.replace(p, 1, u"/%1/"_s.arg(tabNorma == 2 ? 12 : 10));
    return s;
}

// The owner must outlive this object, as the calculated fields and the table hooks call it. The
// hooks also capture this, so the object must stay at its address.
tKonstrukceTables::tKonstrukceTables(IKonstrukceOwner& owner) : fOwner(owner)
{
    Setup(tbKonstrukce, false);
    Setup(tbUzavery, true);
}

// Both tables share all stored fields; the flag only adds the calculated NazevPU2. That is why one
// set of copy functions serves both.
QList<FieldDef> tKonstrukceTables::Fields(bool uzavery)
{
    using T = FieldType;
    auto text = [](const char16_t* name, int size, const char16_t* caption = u"") {
        return FieldDef(QString::fromUtf16(name), T::WideString, size, QString::fromUtf16(caption));
    };
    auto typed = [](const char16_t* name, T type, const char16_t* caption = u"") {
        return FieldDef(QString::fromUtf16(name), type, 0, QString::fromUtf16(caption));
    };
    QList<FieldDef> f{
        text(u"Nazev", 100, u"Název materiálu"), text(u"Velikost", 50), text(u"ShortPopis", 100),
        typed(u"JeUzaver", T::Boolean), typed(u"Odolnost", T::Integer), text(u"MezniStavy", 5),
        text(u"DruhKonstrukce", 3), text(u"ReakceNaPozar", 3), text(u"VyvinKoure", 2), text(u"HoriciKapky", 2),
        typed(u"IndexSireniPlamene", T::Integer), typed(u"LzePouzitPro", T::LargeInt), text(u"Vytvoril", 20),
        typed(u"DatumVytvoreni", T::DateTime), text(u"Upravil", 20), typed(u"DatumUpravy", T::DateTime),
        text(u"CisloCertifikatu", 40), typed(u"PlatnostCertifikatu", T::Date),
        typed(u"ZneplatneniCertifikatu", T::Date), text(u"ZdrojNazev", 50), typed(u"LastEdit", T::DateTime),
        text(u"VyrobceNazev", 100), text(u"VyrobceURL", 255), typed(u"Zdroj", T::Integer),
        typed(u"R", T::Boolean), typed(u"E", T::Boolean), typed(u"I", T::Boolean), typed(u"W", T::Boolean),
        typed(u"M", T::Boolean), typed(u"S", T::Boolean), typed(u"C", T::Boolean), typed(u"ID", T::Integer),
        text(u"VyrobcePodklad", 100), typed(u"Podklad", T::Integer), text(u"Typ", 50), text(u"FullNazev", 100),
        text(u"FullVlastnosti", 20), text(u"FullOdolnost", 20, u"Odolnost materiálu"), text(u"UrlCertifikatu", 255),
        text(u"Poznamka", 50), typed(u"GUID", T::WideMemo), typed(u"TabNorma", T::SmallInt),
        typed(u"TabPol", T::SmallInt), text(u"TabID", 100, u"Použití"), text(u"TabPopis", 255),
        text(u"TabUmisteni", 255), text(u"TabSPB", 5, u"SPB"), text(u"TabOdolnost", 40, u"Požadovaná odolnost"),
        text(u"PU", 50), text(u"PU2", 50), text(u"Vyhodnoceni", 255, u"Vyhodnocení"), text(u"PodkladText", 80),
        typed(u"uqID", T::LargeInt), text(u"Objekt", 50), typed(u"IndexPU", T::Integer)};

    IKonstrukceOwner* owner = &fOwner;
    auto derived = [&f](const char16_t* name, int size, const char16_t* caption, auto calc) {
        FieldDef d(QString::fromUtf16(name), T::WideString, size, QString::fromUtf16(caption));
        d.calc = calc;
        f.append(d);
    };
    // Reads by record number instead of the current row, since the calculation is given the record
    // it is asked for.
    auto stored = [](const MemTable& t, int record, QStringView field) {
        return t.storedValue(record, t.fieldIndex(field)).toString();
    };
    derived(u"NazevPU", 100, u"Požární úsek", [owner, stored](const MemTable& t, int r) -> QVariant {
        return owner->NazevUseku(stored(t, r, u"PU"));
    });
    if (uzavery)
        derived(u"NazevPU2", 100, u"Druhý požární úsek", [owner, stored](const MemTable& t, int r) -> QVariant {
            return owner->NazevUseku(stored(t, r, u"PU2"));
        });
    derived(u"NazevObjektu", 100, u"Objekt", [owner, stored](const MemTable& t, int r) -> QVariant {
        return owner->NazevBudovy(stored(t, r, u"Objekt"));
    });
    derived(u"TabCSN", 100, u"Položka ČSN", [](const MemTable& t, int r) -> QVariant {
        return TabCSN(t.storedValue(r, t.fieldIndex(u"TabID")).toString(),
                      t.storedValue(r, t.fieldIndex(u"TabNorma")).toInt());
    });
    // TabPopis and TabUmisteni can hold 255 characters each, so the joined text is cut to the
    // field's size of 200.
    derived(u"TabNazev", 200, u"Popis použití", [stored](const MemTable& t, int r) -> QVariant {
        return (stored(t, r, u"TabPopis") + u' ' + stored(t, r, u"TabUmisteni")).left(200);
    });
    return f;
}

void tKonstrukceTables::Setup(MemTable& table, bool uzavery)
{
    table.setFields(Fields(uzavery));
    // IndexPU comes first so that rows follow the order of the compartments instead of their
    // GUIDs. It is a stored copy, which UpdateIndexyPU has to refresh when that order changes.
    table.setSortKeys({{u"IndexPU"_s}, {u"Nazev"_s}, {u"TabID"_s}, {u"TabSPB"_s}});
    table.onNewRecord = [this](MemTable& t) { t.setValue(u"uqID", NewKey()); };
    // Forgetting the remembered compartments makes a new row with a compartment count as changed
    // in BeforePost, so its dependent fields are filled in.
    table.beforeInsert = [this](MemTable&) {
        if (fOwner.ZmenyAktivni())
            fPU.clear(), fPU2.clear();
    };
    // Remembers the compartments from before the edit, for BeforePost to compare with.
    table.beforeEdit = [this](MemTable& t) {
        fPU = t.asString(u"PU");
        fPU2 = t.asString(u"PU2");
    };
    table.beforePost = [this](MemTable& t) { BeforePost(t); };
    table.afterPost = [this](MemTable&) { fOwner.KonstrukceZmeneny(); };
}

void tKonstrukceTables::BeforePost(MemTable& t)
{
    // While the owner has changes switched off, rows are posted exactly as given, without
    // recalculation.
    if (!fOwner.ZmenyAktivni())
        return;
    const QString pu = t.asString(u"PU"), pu2 = t.asString(u"PU2");
    // With both compartments unchanged, TabSPB and TabOdolnost keep what the row holds, even if
    // other fields were edited.
    if (pu == fPU && pu2 == fPU2)
        return;
    // A PU the owner does not know leaves Objekt as it was set.
    if (fOwner.IndexUseku(pu) >= 0)
        t.setValue(u"Objekt", fOwner.BudovaUseku(pu));
    const int spb = fOwner.MaxSPB(pu, pu2);
    // The grade covers both compartments of the row. GetSPB raises for a value outside 0 to 7, and
    // the exception then leaves this hook before the row is posted.
    t.setValue(u"TabSPB", GetSPB(spb));
    // When DejOdolnost finds nothing, the previous TabOdolnost stays.
    if (QString odolnost; DejOdolnost(t.asString(u"TabID"), spb, odolnost))
        t.setValue(u"TabOdolnost", odolnost);
}

qint64 tKonstrukceTables::NewKey()
{
    // Rows copied together are added within one millisecond; each still needs its own key.
    const qint64 now = DateTimeToInt64(QDateTime::currentDateTime());
    // Taking the larger value keeps the keys rising even if the clock stands still or goes back:
    // after key 1000, a clock still at 1000 gives 1001, then 1002, while a clock at 5000 gives
    // 5000.
    fLastKey = std::max(now, fLastKey + 1);
    return fLastKey;
}

QStringList tKonstrukceTables::Load(tDataFile& data)
{
    // Each table is read on its own and failures are collected as messages, so one unreadable
    // table does not stop the other from loading.
    QStringList errors;
    auto read = [&](MemTable& table, const QString& key, const QString& what) {
        try {
            const QByteArray bytes = data.ReadStream(kObjekt, key);
            if (bytes.isEmpty())
                table.clear();
            else
                LoadFromStream(table, bytes, false);
        } catch (const Exception& e) {
            // Drops whatever was read before the failure, or was left from an earlier load.
            table.clear();
            errors << u"%1 nelze přečíst: %2"_s.arg(what, e.message());
        }
        // Keys in the document may lie ahead of the clock, so the counter is raised to the highest
        // one; otherwise NewKey could hand out a key already in use.
        const int uq = table.fieldIndex(u"uqID");
        for (int r = 0; r < table.storedCount(); ++r)
            fLastKey = std::max(fLastKey, table.storedValue(r, uq).toLongLong());
    };
    read(tbKonstrukce, kKonstrukce, u"Tabulku konstrukcí"_s);
    read(tbUzavery, kUzavery, u"Tabulku uzávěrů"_s);
    return errors;
}

void tKonstrukceTables::Save(tDataFile& data)
{
    // Rows still being edited are posted first, or the streams would miss them. Both tables are
    // posted before either is written, so a failed post writes nothing.
    for (MemTable* t : {&tbKonstrukce, &tbUzavery})
        if (t->state() != MemTable::State::Browse)
            t->post();
    data.WriteStream(kObjekt, kKonstrukce, SaveToXML(tbKonstrukce));
    data.WriteStream(kObjekt, kUzavery, SaveToXML(tbUzavery));
}

MemTable::Filter tKonstrukceTables::PUFilter(const QString& guid)
{
    // The GUID is captured by value, because the filter stays in the table after this call
    // returns.
    return [guid](const MemRecordView& r) { return SameGuid(r.asString(u"PU"), guid); };
}

MemTable::Filter tKonstrukceTables::OtherPUFilter(const QString& guid, int norma)
{
    return [guid, norma](const MemRecordView& r) {
        return !SameGuid(r.asString(u"PU"), guid) && r.value(u"TabNorma").toInt() == norma;
    };
}

void tKonstrukceTables::FilterPU(const QString& guid)
{
    // This filter is meant to stay until ShowAll, unlike the temporary ones below, which are
    // undone by a guard.
    for (MemTable* t : {&tbKonstrukce, &tbUzavery}) {
        t->setFilter(PUFilter(guid));
        t->setFiltered(true);
    }
}

void tKonstrukceTables::ShowAll()
{
    tbKonstrukce.setFiltered(false);
    tbUzavery.setFiltered(false);
}

void tKonstrukceTables::DeleteData(const QString& guid)
{
    for (MemTable* t : {&tbKonstrukce, &tbUzavery}) {
        const MemTable::SavedState state = t->saveState();
        const auto restore = qScopeGuard([&] { t->restoreState(state); });
        // Only PU is compared, so a closure that has this compartment just as its PU2 stays.
        t->setFilter(PUFilter(guid));
        t->setFiltered(true);
        // Each removal shrinks the filtered view, so the loop takes the first row until none is
        // left; a rising row number would skip rows.
        while (!t->isEmpty()) {
            t->first();
            t->remove();
        }
    }
}

void tKonstrukceTables::SetObjekt(const QString& guid, const QString& budova)
{
    for (MemTable* t : {&tbKonstrukce, &tbUzavery}) {
        const MemTable::SavedState state = t->saveState();
        const auto restore = qScopeGuard([&] { t->restoreState(state); });
        t->setFilter(PUFilter(guid));
        t->setFiltered(true);
        // Counting up works here because Objekt is neither in the filter nor among the sort keys,
        // so a post does not move the row. PU is unchanged too, so BeforePost leaves the new
        // Objekt alone.
        for (int row = 0; row < t->recordCount(); ++row) {
            t->setRecNo(row);
            t->edit();
            t->setValue(u"Objekt", budova);
            t->post();
        }
    }
}

void tKonstrukceTables::UpdateIndexyPU(MemTable& table)
{
    const QList<SortKey> keys = table.sortKeys();
    // Every row has to be visited, whatever compartment is shown. Only the sort keys are put back
    // at the end; the filter stays off.
    table.setFiltered(false);
    // IndexPU is the first sort key, so with sorting on, each post could move its row and the loop
    // would miss some rows or meet others twice.
    table.setSortKeys({});
    const auto restore = qScopeGuard([&] { table.setSortKeys(keys); });
    const int f = table.fieldIndex(u"IndexPU");
    for (int row = 0; row < table.recordCount(); ++row) {
        const int index = fOwner.IndexUseku(table.viewValue(row, table.fieldIndex(u"PU")).toString());
        const QVariant stored = table.viewValue(row, f);
        // An empty value converts to 0 and would pass for index 0, so validity is checked first.
        // Rows already right are not posted again.
        if (stored.isValid() && stored.toInt() == index)
            continue;
        table.setRecNo(row);
        table.edit();
        table.setValue(f, index);
        table.post();
    }
}

bool tKonstrukceTables::JeVzor() const
{
    for (const MemTable* t : {&tbKonstrukce, &tbUzavery}) {
        const int f = t->fieldIndex(u"PU");
        // Goes through the stored records, so a template row is found even when the current filter
        // hides it.
        for (int r = 0; r < t->storedCount(); ++r)
            if (t->storedValue(r, f).toString() == cVzor)
                return true;
    }
    return false;
}

bool tKonstrukceTables::JePouzitaDB() const
{
    return tbKonstrukce.storedCount() > 0 || tbUzavery.storedCount() > 0;
}

int tKonstrukceTables::CopyData(MemTable& table, const QString& sourceGuid, const QString& rows,
                                const QStringList& names, const QStringList& values)
{
    return CopyRows(table, table, sourceGuid, rows, names, values);
}

// rows is a comma-separated list of uqID values; a blank one means every row whose PU is
// sourceGuid. The names and values are applied in pairs over each copy, ending with the shorter
// list.
int tKonstrukceTables::CopyRows(MemTable& table, MemTable& from, const QString& sourceGuid, const QString& rows,
                                const QStringList& names, const QStringList& values)
{
    QList<QList<std::pair<QString, QVariant>>> sources;
    {
        // The source is restored at the end of this block, before the target is touched, because
        // both may be the same table.
        const MemTable::SavedState state = from.saveState();
        const auto restore = qScopeGuard([&] { from.restoreState(state); });
        from.setFiltered(false);
        // The rows are read first: the copies may join the same table and reorder it.
        if (!rows.trimmed().isEmpty()) {
            for (const QString& id : rows.split(u',', Qt::SkipEmptyParts)) {
                bool ok = false;
                // Entries that are no number or match no row are skipped, so the result can be
                // lower than the list is long: "12, x, 15" copies two rows if 12 and 15 exist.
                const qint64 uq = id.trimmed().toLongLong(&ok);
                if (ok && from.locate(u"uqID", uq))
                    sources.append(RowValues(from));
            }
        } else {
            for (int r : from.orderedRecords(false))
                if (SameGuid(from.storedValue(r, from.fieldIndex(u"PU")).toString(), sourceGuid)) {
                    // RowValues reads the current row, so the record number has to be turned into
                    // a row of the view first.
                    from.setRecNo(from.viewRowOf(r));
                    sources.append(RowValues(from));
                }
        }
    }
    const MemTable::SavedState state = table.saveState();
    const auto restore = qScopeGuard([&] { table.restoreState(state); });
    table.setFiltered(false);
    table.disableControls();
    const auto enable = qScopeGuard([&] { table.enableControls(); });
    for (const auto& source : sources) {
        // The hook gives the appended row its own uqID, which SetRowValues then leaves alone.
        table.append();
        try {
            SetRowValues(table, source);
            for (qsizetype i = 0; i < names.size() && i < values.size(); ++i)
                table.setValue(names.at(i), values.at(i));
            table.post();
        } catch (...) {
            // Only the unfinished row is dropped; the copies posted before it remain.
            table.cancel();
            throw;
        }
    }
    return static_cast<int>(sources.size());
}

int tKonstrukceTables::CopyMaterial(const QString& sourceGuid, const QString& targetGuid, const QString& rows)
{
    return CopyData(tbKonstrukce, sourceGuid, rows, {u"PU"_s}, {targetGuid});
}

int tKonstrukceTables::CopyUzavery(const QString& sourceGuid, const QString& targetGuid, const QString& rows)
{
    // PU2 is emptied, so the copy does not keep the second compartment of its source.
    return CopyData(tbUzavery, sourceGuid, rows, {u"PU"_s, u"PU2"_s}, {targetGuid, QString()});
}

int tKonstrukceTables::MoveDataFrom(tKonstrukceTables& source, const QString& sourceGuid, const QString& targetGuid)
{
    const int n = CopyRows(tbKonstrukce, source.tbKonstrukce, sourceGuid, QString(), {u"PU"_s}, {targetGuid}) +
                  CopyRows(tbUzavery, source.tbUzavery, sourceGuid, QString(), {u"PU"_s, u"PU2"_s},
                           {targetGuid, QString()});
    // The source rows go only after both tables are copied, so an exception while copying leaves
    // them in place. If source is this same object, the two GUIDs must differ, or the new copies
    // would be deleted too.
    source.DeleteData(sourceGuid);
    return n;
}

bool tKonstrukceTables::NewMaterial(bool edit, int mode, bool empty, int spb, const QString& compartment,
                                    bool closure, bool several, const QString& currentBudova,
                                    const tKonstrukcePicker& picker)
{
    MemTable& table = closure ? tbUzavery : tbKonstrukce;
    // The picker works on this scratch table, so refusing the choice leaves the rows of the real
    // table as they are.
    MemTable vtData(StoredFields(table));
    if (table.state() != MemTable::State::Browse)
        table.post();
    QString pu = compartment;
    QString odolnost = u"?"_s;
    if (edit) {
        if (table.isEmpty())
            return false;
        vtData.append();
        SetRowValues(vtData, RowValues(table));
        // SetRowValues passes over the key, so it is set by hand for the picker to see.
        vtData.setValue(u"uqID", table.value(u"uqID"));
        vtData.post();
        // An edited row keeps its own compartment, grade and required resistance; the arguments
        // for these apply to new rows only.
        pu = table.asString(u"PU");
        spb = GetSPB(table.asString(u"TabSPB"));
        odolnost = table.asString(u"TabOdolnost");
    }
    if (!picker || !picker(vtData, mode, several, closure, empty))
        return false;
    table.disableControls();
    const auto enable = qScopeGuard([&] { table.enableControls(); });
    for (vtData.first(); !vtData.eof(); vtData.next()) {
        if (edit)
            table.edit();
        else
            table.append();
        try {
            SetRowValues(table, RowValues(vtData));
            // These follow the copied values, so they win over what the picker returned. For a new
            // row, BeforePost may still replace Objekt, TabSPB and TabOdolnost while the owner has
            // changes switched on.
            table.setValue(u"PU", pu);
            table.setValue(u"TabSPB", GetSPB(spb));
            table.setValue(u"Objekt", pu == cVzor ? cVzor : currentBudova);
            table.setValue(u"TabOdolnost", odolnost);
            // The empty index makes UpdateIndexyPU treat the row as not yet numbered.
            table.setValue(u"IndexPU", QVariant());
            table.post();
        } catch (...) {
            table.cancel();
            throw;
        }
        // An edit replaces one row, so any further rows from the picker are ignored.
        if (edit)
            break;
    }
    return true;
}

// Kind 1 offers constructions only, kind 2 closures only, and others both. Kind 0 also resets the
// grade and the required resistance of the copies.
bool tKonstrukceTables::NewUseMaterial(int kind, const QString& guid, const QString& nazevUseku,
                                       int normaKonstrukce, const tUsePicker& picker)
{
    const MemTable::SavedState k = tbKonstrukce.saveState(), u = tbUzavery.saveState();
    const auto restore = qScopeGuard([&] {
        tbKonstrukce.restoreState(k);
        tbUzavery.restoreState(u);
    });
    for (MemTable* t : {&tbKonstrukce, &tbUzavery}) {
        // The picker sees the real tables, narrowed to rows of other compartments with the same
        // TabNorma; the guard above puts the user's view back.
        t->setFilter(OtherPUFilter(guid, normaKonstrukce));
        t->setFiltered(true);
    }
    const QString title = kind == 2 ? u"Výběr uzávěrů pro použití v PU \"%1\""_s.arg(nazevUseku)
                                    : u"Výběr konstrukce pro použití v PU \"%1\""_s.arg(nazevUseku);
    QList<qint64> chosenK, chosenU;
    // The picker must accept a null pointer for the table that the kind leaves out, and it answers
    // with uqID values.
    if (!picker || !picker(title, kind == 2 ? nullptr : &tbKonstrukce, kind == 1 ? nullptr : &tbUzavery, chosenK,
                           chosenU))
        return false;
    // Builds the list CopyRows expects: 12 and 15 become "12,15".
    auto list = [](const QList<qint64>& ids) {
        QStringList s;
        for (qint64 id : ids)
            s << QString::number(id);
        return s.join(u',');
    };
    // An empty choice copies nothing (an empty row list would mean every row of the source).
    if (kind != 2 && !chosenK.isEmpty()) {
        // "-" and "?" mark the grade and resistance as not determined. They are set before the
        // post, so BeforePost may still fill in calculated values.
        if (kind == 0)
            CopyData(tbKonstrukce, QString(), list(chosenK), {u"PU"_s, u"TabSPB"_s, u"TabOdolnost"_s},
                     {guid, u"-"_s, u"?"_s});
        else
            CopyData(tbKonstrukce, QString(), list(chosenK), {u"PU"_s}, {guid});
    }
    if (kind != 1 && !chosenU.isEmpty()) {
        if (kind == 0)
            CopyData(tbUzavery, QString(), list(chosenU), {u"PU"_s, u"PU2"_s, u"TabSPB"_s, u"TabOdolnost"_s},
                     {guid, QString(), u"-"_s, u"?"_s});
        else
            CopyData(tbUzavery, QString(), list(chosenU), {u"PU"_s, u"PU2"_s}, {guid, QString()});
    }
    // The result is true once the picker has agreed, even if nothing was chosen and nothing
    // copied.
    return true;
}

} // namespace kx
