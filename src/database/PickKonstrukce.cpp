/*
 * Carries construction records between tables that share field names but not their layout. Values
 * are read through a getter by field name, and CopyFields puts them into whichever fields the
 * target has. AssignData uses it to fill the pick row of one tab; WritePickedRows uses it to write
 * the calculation's table anew from all pick rows and usages, while AppendUsageRows adds rows that
 * have a usage only. Each row is appended or edited, filled and posted, and cancelled when a step
 * throws, so the table is not left in the middle of an edit.
 */
#include "database/PickKonstrukce.h"

#include "core/app/Exceptions.h"
#include "standards/TabulkyOdolnosti.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString cNoConstruction = u"???"_s;

// The widths given here are the ones CopyFields cuts to: a Vytvoril of 25 characters keeps its
// first 20.
QList<FieldDef> PickFields()
{
    using T = FieldType;
    auto text = [](const char16_t* name, int size) { return FieldDef(QString::fromUtf16(name), T::WideString, size); };
    auto typed = [](const char16_t* name, T type) { return FieldDef(QString::fromUtf16(name), type); };
    return {text(u"Nazev", 100), text(u"Velikost", 50), text(u"ShortPopis", 100), typed(u"LongPopis", T::WideMemo),
            typed(u"JeUzaver", T::Boolean), typed(u"Odolnost", T::Integer), text(u"MezniStavy", 5),
            text(u"DruhKonstrukce", 3), text(u"ReakceNaPozar", 3), text(u"VyvinKoure", 2), text(u"HoriciKapky", 2),
            typed(u"IndexSireniPlamene", T::Integer), typed(u"LzePouzitPro", T::LargeInt), text(u"Vytvoril", 20),
            typed(u"DatumVytvoreni", T::DateTime), text(u"Upravil", 20), typed(u"DatumUpravy", T::DateTime),
            text(u"CisloCertifikatu", 40), typed(u"PlatnostCertifikatu", T::Date),
            typed(u"ZneplatneniCertifikatu", T::Date), text(u"ZdrojNazev", 50), typed(u"LastEdit", T::DateTime),
            text(u"VyrobceNazev", 100), text(u"VyrobceURL", 255), typed(u"Zdroj", T::Integer),
            typed(u"R", T::Boolean), typed(u"E", T::Boolean), typed(u"I", T::Boolean), typed(u"W", T::Boolean),
            typed(u"M", T::Boolean), typed(u"S", T::Boolean), typed(u"C", T::Boolean),
            typed(u"JeMinOdolnost", T::Boolean), typed(u"ID", T::Integer), text(u"VyrobcePodklad", 100),
            typed(u"Podklad", T::Integer), text(u"Typ", 50), text(u"FullNazev", 100), text(u"FullVlastnosti", 20),
            text(u"FullOdolnost", 20), text(u"UrlCertifikatu", 255), text(u"Poznamka", 50), typed(u"GUID", T::WideMemo),
            text(u"TabID", 100), text(u"PodkladText", 80), typed(u"Aktivni", T::Boolean)};
}

// The getter holds the table by reference and reads whatever row is current at the moment of the
// call, so it must not outlive the table, and moving the cursor changes what it gives. An empty
// table gives nulls.
Tdm::tFieldValue ValuesOf(const MemTable& table)
{
    return [&table](const QString& field) {
        const int i = table.fieldIndex(field);
        return i < 0 || table.isEmpty() ? QVariant() : table.value(i);
    };
}

QString TabCaption(const Tdm::tFieldValue& value)
{
    return Tdm::Concat({Tdm::FullName(value), Tdm::Odolnost(value)});
}

void CopyFields(const Tdm::tFieldValue& value, const QStringList& sourceFields, MemTable& target, const QString& skip)
{
    for (const QString& name : sourceFields) {
        const int f = target.fieldIndex(name);
        if (f < 0 || target.field(f).isDerived() || (!skip.isEmpty() && name.compare(skip, Qt::CaseInsensitive) == 0))
            continue;
        QVariant v = value(name);
        const FieldDef& def = target.field(f);
        // Only a text that is too long is replaced: 105 characters for a Nazev of 100 keep the
        // first 100. Anything shorter goes on in its own type, and a null stays null instead of
        // becoming an empty text.
        if (IsTextField(def.type) && def.size > 0 && v.isValid() && !v.isNull()) {
            const QString s = v.toString();
            if (s.size() > def.size)
                v = s.left(def.size);
        }
        try {
            target.setValue(f, v);
        } catch (const EConvertError&) {
            // A value the column cannot hold (a date in a form of its own) stays empty.
            target.setValue(f, QVariant());
        }
    }
}

void AssignData(const QString& key, const Tdm::tFieldValue& value, const QStringList& sourceFields, MemTable& pick)
{
    if (pick.locate(u"TabID", key))
        pick.edit();
    else
        pick.append();
    try {
        CopyFields(value, sourceFields, pick);
        // Set after the copy, because a source with a TabID of its own would otherwise overwrite
        // the key by which the row is found next time.
        pick.setValue(u"TabID", key);
        pick.post();
    } catch (...) {
        pick.cancel();
        throw;
    }
}

// Goes over the stored rows by index, so neither the table's cursor nor an edit in progress is
// disturbed.
bool IsPicked(const MemTable& pick, int id)
{
    if (id == 0)
        return false;
    const int f = pick.fieldIndex(u"ID");
    for (int r = 0; r < pick.storedCount(); ++r)
        if (pick.storedValue(r, f).isValid() && pick.storedValue(r, f).toLongLong() == id)
            return true;
    return false;
}

namespace {

// Blanks around an ID and empty parts are dropped, repeated IDs are kept: "a, ,b,a" gives a, b, a.
QStringList UsageIds(const QString& usages)
{
    QStringList ids;
    for (const QString& u : usages.split(u','))
        if (!u.trimmed().isEmpty())
            ids.append(u.trimmed());
    return ids;
}

void SetUsage(MemTable& target, const QString& u)
{
    target.setValue(u"TabID", u);
    target.setValue(u"TabNorma", NormaFromID(u));
    target.setValue(u"TabPol", PolFromID(u));
    QString popis, umisteni, none;
    // When the usage is not found, the description and placement keep what the row already holds.
    if (DejData(u, QString(), popis, umisteni, none)) {
        target.setValue(u"TabPopis", popis);
        target.setValue(u"TabUmisteni", umisteni);
    }
    target.setValue(u"TabSPB", u"?"_s);
    target.setValue(u"TabOdolnost", u"?"_s);
}

} // namespace

// Rows are posted one by one, so after a failure those already written stay in the target.
void AppendUsageRows(MemTable& target, const QString& usages)
{
    for (const QString& u : UsageIds(usages)) {
        target.append();
        try {
            SetUsage(target, u);
            target.post();
        } catch (...) {
            target.cancel();
            throw;
        }
    }
}

void WritePickedRows(const MemTable& pick, MemTable& target, const QString& usages)
{
    target.disableControls();
    // The destructor switches the controls on again on every way out, a rethrown error included.
    struct Enable { MemTable& t; ~Enable() { t.enableControls(); } } enable{target};
    // A pending edit is dropped first, since the row it belongs to is about to be removed.
    if (target.state() != MemTable::State::Browse)
        target.cancel();
    while (!target.isEmpty()) {
        target.first();
        target.remove();
    }
    QStringList names;
    for (const FieldDef& f : pick.fields())
        names.append(f.name);
    const QStringList ids = UsageIds(usages);
    for (int r = 0; r < pick.storedCount(); ++r) {
        // Reads stored row r, not the current one, so the pick table's cursor stays where the user
        // has it.
        const Tdm::tFieldValue value = [&pick, r](const QString& field) {
            const int i = pick.fieldIndex(field);
            return i < 0 ? QVariant() : pick.storedValue(r, i);
        };
        // Two constructions with three usages give six rows, the three of the first construction
        // coming first. With an empty usage list the target ends up empty.
        for (const QString& u : ids) {
            target.append();
            try {
                CopyFields(value, names, target);
                // Has to follow the copy: the pick row's TabID is the key of its tab, and here the
                // usage ID takes its place.
                SetUsage(target, u);
                target.post();
            } catch (...) {
                target.cancel();
                throw;
            }
        }
    }
}

} // namespace kx
