#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kx {

class MemTable;

// The binary table stream (version 4): field definitions, then the records. Report templates keep
// their report structure in it.

// storeFields: the table has no persistent field objects of its own, so their count is always 0.
// storeAllData: every record whatever the filter; otherwise the records the filter passes. Either
// way in the table's sort order; the table's state is not touched.
QByteArray SaveToStream(const MemTable& table, bool storeFields = true, bool storeAllData = true);

// Reads a table from the start of the bytes: the XML form (see MemTableXml.h) when they begin as
// one, otherwise the binary stream of versions 0 to 4. With loadFields the table takes the
// stream's columns; without it the table keeps its own and each stored column goes to the column
// of the same name (a column the table lacks is passed over). Records replace the table's and
// the cursor goes to the first one. Raises kx::Exception with a Czech message for damaged or
// truncated input; the table is unchanged then. decodeHtmlEntities is accepted for the callers'
// sake: character references in XML values are always decoded.
void LoadFromStream(MemTable& table, QByteArrayView data, bool loadFields = true,
                    bool decodeHtmlEntities = true);

} // namespace kx
