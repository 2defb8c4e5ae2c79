/*
 * Moves the report structure and the predefined sections between the construction database and
 * memory. Structure rows pass through a MemTable in both directions, so the table's field list
 * decides which columns are read and written, and columns are matched by name. The section
 * functions name the columns of ReportDefine in their SQL instead.
 */
#include "report/ReportStructStore.h"

#include "core/table/MemTable.h"
#include "database/LiteAccess.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

ReportStruct LoadStoredStruct(TLiteConnection& db)
{
    MemTable table(ReportStructFields());
    TLiteStatement q(db, u"select * from ReportStruct order by Idx"_s);
    // Maps each result column to its field, so the column order in the database does not matter. A
    // column the field list lacks is passed over, and a field without a column keeps an invalid
    // variant.
    QList<int> map;
    for (int i = 0; i < q.ColumnCount(); ++i)
        map.append(table.fieldIndex(q.ColumnName(i)));
    while (q.Step()) {
        QList<QVariant> values(table.fieldCount());
        for (int i = 0; i < map.size(); ++i)
            if (map[i] >= 0)
                values[map[i]] = MemTable::coerce(table.field(map[i]), q.Column(i));
        table.appendRaw(std::move(values));
    }
    ReportStruct s;
    s.FromTable(table);
    return s;
}

void StoreStruct(TLiteConnection& db, const ReportStruct& structure)
{
    MemTable table;
    structure.ToTable(table);
    QStringList names, marks;
    for (const FieldDef& f : table.fields()) {
        names.append(QuoteName(f.name));
        marks.append(u"?"_s);
    }
    const QString insert = u"insert into ReportStruct ("_s + names.join(u", "_s) + u") values ("_s +
                           marks.join(u", "_s) + u')';
    TLiteTransaction tx(db);
    db.ExecSQL(u"delete from ReportStruct"_s);
    for (int r = 0; r < table.storedCount(); ++r) {
        QVariantList params;
        for (int f = 0; f < table.fieldCount(); ++f) {
            const QVariant v = table.storedValue(r, f);
            // Booleans are bound as the numbers 1 and 0, not as a type of their own.
            params.append(v.typeId() == QMetaType::Bool ? QVariant(v.toBool() ? 1 : 0) : v);
        }
        db.ExecSQL(insert, params);
    }
    tx.Commit();
}

QList<PredefinedSection> LoadSections(TLiteConnection& db)
{
    QList<PredefinedSection> out;
    TLiteStatement q(db, u"select GUID, Nazev, Popis, Definice, Ikona from ReportDefine order by Nazev"_s);
    while (q.Step()) {
        PredefinedSection s;
        s.guid = q.Column(0).toString();
        s.nazev = q.Column(1).toString();
        s.popis = q.Column(2).toString();
        s.definice = q.Column(3).toByteArray();
        const QVariant icon = q.Column(4);
        // A section without a stored icon gets 2, the default of PredefinedSection too.
        s.ikona = icon.isValid() ? icon.toInt() : 2;
        out.append(std::move(s));
    }
    return out;
}

void StoreSection(TLiteConnection& db, const PredefinedSection& section)
{
    // An unknown GUID changes no row: sections are updated here, not added.
    db.ExecSQL(u"update ReportDefine set Nazev = ?, Popis = ?, Definice = ?, Ikona = ? where GUID = ?"_s,
               {section.nazev, section.popis, section.definice, section.ikona, section.guid});
}

} // namespace kx
