#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kx {

class MemTable;

// The XML recordset form in which calculation documents keep their construction tables.

// UTF-8 bytes of the XML text: the schema of the stored (not derived) columns, then every record
// of the table, whatever its filter, in the table's sort order.
QByteArray SaveToXML(const MemTable& table);

// Reads the XML form. With loadFields the table takes the document's columns; without it the
// table keeps its own columns and each stored column goes to the column of the same name (a
// stored column that the table lacks is passed over). Records replace the table's records and
// the cursor goes to the first one. Raises kx::Exception with a Czech message for a damaged
// document; the table is unchanged then.
void LoadFromXML(MemTable& table, QByteArrayView xml, bool loadFields);

// Whether the bytes begin as the XML form: after an optional UTF-8 byte-order mark "<", an
// optional "?" and "xml" in any case.
bool IsXmlTable(QByteArrayView data) noexcept;

} // namespace kx
