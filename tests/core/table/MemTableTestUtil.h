#pragma once

#include "core/table/MemTable.h"

#include <QVariantList>

#include <gtest/gtest.h>

namespace kx::test {

// Appends and posts one record; values fill the columns from the first.
inline void addRow(MemTable& t, const QVariantList& values)
{
    t.append();
    for (int i = 0; i < values.size(); ++i)
        t.setValue(i, values[i]);
    t.post();
}

// Same columns and, record by record, the same values (nulls included).
inline void expectSameRecords(const MemTable& a, const MemTable& b)
{
    ASSERT_EQ(a.storedCount(), b.storedCount());
    ASSERT_EQ(a.fieldCount(), b.fieldCount());
    for (int r = 0; r < a.storedCount(); ++r)
        for (int f = 0; f < a.fieldCount(); ++f) {
            const QVariant x = a.storedValue(r, f), y = b.storedValue(r, f);
            EXPECT_EQ(x.isValid(), y.isValid()) << r << ' ' << a.field(f).name.toStdString();
            EXPECT_EQ(MemTable::compareValues(a.field(f).type, x, y), 0)
                << r << ' ' << a.field(f).name.toStdString() << ": " << x.toString().toStdString()
                << " / " << y.toString().toStdString();
        }
}

} // namespace kx::test
