#pragma once

#include "core/table/MemTable.h"
#include "database/dmKalorix.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

// The rows a calculation takes from the construction database: the pick table of the database
// window (one row per chosen construction, keyed by its tab) and the rows written back into the
// calculation's table, one per construction and usage.

// The fields of the pick table: the construction as the calculation keeps it and the tab's key.
QList<FieldDef> PickFields();

// The current row of a table as a getter by field name (null for a field it lacks).
Tdm::tFieldValue ValuesOf(const MemTable& table);

// The caption of a tab: the construction's full name and resistance, "???" while none is chosen.
extern const QString cNoConstruction;
QString TabCaption(const Tdm::tFieldValue& value);

// Copies every field of the source (the names it has) that the target also has, cutting texts to
// the target's width; the target's derived fields and its key field are left alone.
void CopyFields(const Tdm::tFieldValue& value, const QStringList& sourceFields, MemTable& target,
                const QString& skip = QString());

// The pick-table row of a tab: edited when the table holds one with TabID = key, else appended;
// the source's fields copied, TabID := key, posted.
void AssignData(const QString& key, const Tdm::tFieldValue& value, const QStringList& sourceFields, MemTable& pick);

// Whether a row of the pick table already holds the construction (ID 0 is never a duplicate).
bool IsPicked(const MemTable& pick, int id);

// With no construction: one row per usage ID of the comma list, in order, with the usage's
// standard, group and texts and "?" as level and required resistance.
void AppendUsageRows(MemTable& target, const QString& usages);
// The rows of a confirmed pick: the target emptied, then for each pick row and inside for each
// usage ID one row with the pick row's fields and the usage's values.
void WritePickedRows(const MemTable& pick, MemTable& target, const QString& usages);

} // namespace kx
