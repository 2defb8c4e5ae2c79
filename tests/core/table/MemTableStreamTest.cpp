/*
 * Pins down the binary stream format of MemTable and how its reader treats bad input.
 * SaveToStream() output is compared with handwritten bytes or loaded into a second table and
 * compared record by record. Handwritten streams cover what the writer does not produce here, such
 * as older versions, persistent fields and the XML form. The damaged streams go through
 * expectRefusedAndUnchanged(), which demands an exception and a table left as it was.
 */
#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"

#include <QDate>
#include <QDateTime>

#include "core/table/MemTableTestUtil.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::addRow;
using kx::test::expectSameRecords;

namespace {

// Blanks merely group the digits by stream field, so "0400 0300" becomes the four bytes 04 00 03
// 00.
QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(QByteArray(digits).replace(' ', ""));
}

// The order matters: the rows below are given by position, and a new type needs a value in each of
// them.
QList<FieldDef> everyType()
{
    QList<FieldDef> f{
        {u"Jmeno"_s, FieldType::String, 128},    {u"Idx"_s, FieldType::SmallInt},
        {u"ID"_s, FieldType::Integer},           {u"Tisk"_s, FieldType::Boolean},
        {u"Vaha"_s, FieldType::Float},           {u"Den"_s, FieldType::Date},
        {u"Cas"_s, FieldType::Time},             {u"Kdy"_s, FieldType::DateTime},
        {u"Obsah"_s, FieldType::Blob},           {u"Popis"_s, FieldType::Memo},
        {u"Nazev"_s, FieldType::WideString, 60}, {u"uqID"_s, FieldType::LargeInt},
        {u"Text"_s, FieldType::WideMemo},
    };
    return f;
}

TEST(MemTableStream, WritesTheStreamByteForByte)
{
    MemTable t({{u"ID"_s, FieldType::Integer}, {u"Jmeno"_s, FieldType::String, 128}, {u"Tisk"_s, FieldType::Boolean}});
    addRow(t, {1, QVariant(), true});
    addRow(t, {-2, u"Úvod"_s, QVariant()});
    addRow(t, {3, u""_s, false});
    // Numbers are little-endian. The head holds version 4 and 3 fields; each field has a 16-bit
    // name length, the name, type, size and four bytes of precision. Then come the count of
    // persistent fields, 0, and the 32-bit record count. Each value is a 32-bit length and its
    // bytes: the null name of the first record is a bare length 0, the empty name of the third is
    // length 1 with one zero byte, and a Boolean takes two bytes.
    const QByteArray expected = hex(
        "0400 0300"
        "0200 4944 0300 0000 00000000"
        "0500 4A6D656E6F 0100 8000 00000000"
        "0400 5469736B 0500 0000 00000000"
        "0000 03000000"
        "04000000 01000000  00000000  02000000 0100"
        "04000000 FEFFFFFF  04000000 DA766F64  00000000"
        "04000000 03000000  01000000 00  02000000 0000");
    EXPECT_EQ(SaveToStream(t).toHex(' '), expected.toHex(' '));

    MemTable back;
    LoadFromStream(back, expected);
    expectSameRecords(t, back);
    EXPECT_EQ(back.field(1).size, 128);
    EXPECT_TRUE(back.storedValue(2, 1).isValid()); // the empty text is not null
}

TEST(MemTableStream, TablesWithoutRecordsOrFields)
{
    MemTable t({{u"ID"_s, FieldType::Integer}});
    EXPECT_EQ(SaveToStream(t), hex("0400 0100 0200 4944 0300 0000 00000000 0000 00000000"));
    MemTable none;
    // Without fields there remain the version and three zero counts: fields, persistent fields and
    // records.
    EXPECT_EQ(SaveToStream(none), hex("0400 0000 0000 00000000"));
    addRow(t, {5});
    // Loading replaces the fields too, so a stream without fields empties a table that had a
    // column and a record.
    LoadFromStream(t, SaveToStream(none));
    EXPECT_EQ(t.fieldCount(), 0);
    EXPECT_EQ(t.storedCount(), 0);
}

TEST(MemTableStream, RoundTripsEveryTypeWithNullsAndEmptyValues)
{
    MemTable t(everyType());
    // Takes the type limits, a date before 1900, a character outside the 16-bit range and a blob
    // that starts with a zero byte, which is why its length is given.
    addRow(t, {u"Požární úsek – „P1“\r\nřádek"_s, -32768, 2147483647, true, 0.1, QDate(2024, 3, 7), QTime(8, 5, 9, 750),
               QDateTime(QDate(1850, 6, 1), QTime(12, 0), Qt::UTC), QByteArray("\x00\x01\xFF", 3), u"memo €"_s,
               u"Žluťoučký 𝄞"_s, qint64(-9000000000000LL), u"wide\nmemo"_s});
    addRow(t, {});
    // Zeros, false and empty texts must stay distinct from the nulls of the row before.
    addRow(t, {u""_s, 0, 0, false, 0.0, QVariant(), QVariant(), QVariant(), QByteArray(), u""_s, u""_s, 0, u""_s});
    const QByteArray bytes = SaveToStream(t);
    MemTable back;
    LoadFromStream(back, bytes, true, true);
    for (int i = 0; i < t.fieldCount(); ++i)
        EXPECT_EQ(back.field(i).type, t.field(i).type);
    // An empty blob reads back as null; the empty texts stay empty texts.
    t.setRecNo(2);
    // The source is changed to match: the third record's empty blob becomes null before the tables
    // are compared.
    t.edit();
    t.setValue(u"Obsah", QVariant());
    t.post();
    expectSameRecords(t, back);
    for (const char16_t* f : {u"Jmeno", u"Popis", u"Nazev", u"Text"})
        EXPECT_TRUE(back.storedValue(2, back.fieldIndex(f)).isValid()) << QString::fromUtf16(f).toStdString();
    // The bytes were saved before that change, so an empty blob and a null blob are written alike.
    EXPECT_EQ(SaveToStream(back), bytes);
}

TEST(MemTableStream, NulTerminatedTextsAndOneZeroByte)
{
    // Jmeno holds "AB" NUL "C": a string ends at its terminator; a memo of one zero byte is empty,
    // a memo that merely ends in a zero byte keeps it.
    const QByteArray s = hex("0400 0200 0500 4A6D656E6F 0100 0A00 00000000 0500 506F706973 1000 0000 00000000 0000"
                             "02000000 04000000 41420043 01000000 00  00000000 02000000 4100");
    MemTable t;
    LoadFromStream(t, s);
    EXPECT_EQ(t.storedValue(0, 0).toString(), u"AB"_s);
    EXPECT_EQ(t.storedValue(0, 1).toString(), u""_s);
    EXPECT_TRUE(t.storedValue(0, 1).isValid());
    // The literal carries its own length, so the expected text has two characters, the second
    // being the zero.
    EXPECT_EQ(t.storedValue(1, 1).toString(), QString(u"A\0"_s));
    EXPECT_EQ(SaveToStream(t).right(6), hex("02000000 4100"));
}

TEST(MemTableStream, KeepsTheTablesFieldsWhenAskedAndPassesOverMissingColumns)
{
    MemTable source({{u"ID"_s, FieldType::Integer}, {u"Stary"_s, FieldType::String, 10}, {u"Jmeno"_s, FieldType::String, 20}});
    addRow(source, {7, u"pryč"_s, u"Úvod"_s});
    MemTable t({{u"jmeno"_s, FieldType::WideMemo}, {u"id"_s, FieldType::LargeInt}, {u"Novy"_s, FieldType::Boolean}});
    t.setSortKeys({{u"id"_s}});
    // With false the table keeps its own fields, and stream columns find them by name without
    // regard to case. ID lands in a LargeInt and Jmeno in a WideMemo, Stary is read past because
    // the table lacks it, and Novy stays null because the stream does.
    LoadFromStream(t, SaveToStream(source), false, true);
    ASSERT_EQ(t.fieldCount(), 3);
    ASSERT_EQ(t.storedCount(), 1);
    EXPECT_EQ(t.asString(u"Jmeno"), u"Úvod"_s);
    EXPECT_EQ(t.asInteger(u"ID"), 7);
    EXPECT_TRUE(t.isNull(u"Novy"));
}

TEST(MemTableStream, WritesFilteredRecordsOnlyWhenNotAskedForAll)
{
    MemTable t({{u"Idx"_s, FieldType::Integer}});
    for (int i : {3, 1, 2})
        addRow(t, {i});
    t.setSortKeys({{u"Idx"_s}});
    t.setFilter([](const MemRecordView& r) { return r.value(0).toInt() != 2; });
    t.setFiltered(true);
    MemTable all, shown;
    // The records are written in view order, so 3, 1, 2 arrive as 1, 2, 3. The last argument
    // decides about the hidden record 2: true writes it, false leaves two records.
    LoadFromStream(all, SaveToStream(t, true, true));
    LoadFromStream(shown, SaveToStream(t, true, false));
    ASSERT_EQ(all.storedCount(), 3);
    EXPECT_EQ(all.storedValue(0, 0).toInt(), 1);
    EXPECT_EQ(all.storedValue(2, 0).toInt(), 3);
    EXPECT_EQ(shown.storedCount(), 2);
}

TEST(MemTableStream, ReadsOlderVersionsAndPersistentFields)
{
    // Version 0: no persistent fields; version 1: 16-bit value lengths; version 2: no precision.
    MemTable t;
    // After the field come the record count 1, the length 4 and 2A = 42. A reader expecting the
    // later persistent field count would take the first half of the record count for it.
    LoadFromStream(t, hex("0000 0100 0200 4944 0300 0000  01000000 04000000 2A000000"));
    EXPECT_EQ(t.storedValue(0, 0).toInt(), 42);
    LoadFromStream(t, hex("0100 0100 0200 4944 0300 0000 0000 01000000 0400 2B000000"));
    EXPECT_EQ(t.storedValue(0, 0).toInt(), 43);
    LoadFromStream(t, hex("0200 0100 0200 4944 0300 0000 0000 01000000 04000000 2C000000"));
    EXPECT_EQ(t.storedValue(0, 0).toInt(), 44);
    // Version 4 with two persistent field objects, one of them auto-increment.
    LoadFromStream(t, hex("0400 0100 0200 4944 0300 0000 00000000"
                          "0200 0200 4944 0000 2B02 0100 05000000 01000000 01000000 0000"
                          "0100 58 0000 0300 0000"
                          "01000000 04000000 2D000000"));
    // The persistent fields stand before the record count and differ in length, so one misjudged
    // entry would shift the count and the value 2D = 45.
    EXPECT_EQ(t.storedValue(0, 0).toInt(), 45);
}

TEST(MemTableStream, RecognisesTheXmlFormAfterAByteOrderMark)
{
    const QByteArray doc = "\xEF\xBB\xBF<xml><s:Schema><s:AttributeType name='N'>"
                           "<s:datatype dt:type='string' dt:maxLength='9' rs:dbtype='str'/></s:AttributeType>"
                           "</s:Schema><rs:data><z:row N='ok'/></rs:data></xml>";
    MemTable t;
    // The same call takes both forms; the content decides, not the caller.
    LoadFromStream(t, doc, true, true);
    ASSERT_EQ(t.storedCount(), 1);
    EXPECT_EQ(t.storedValue(0, 0).toString(), u"ok"_s);
}

struct DamagedStream
{
    const char* what;
    QByteArray bytes;
    // False keeps the table's own columns, so the stream's fields are matched against ID and
    // Jmeno.
    bool loadFields = true;
};

void PrintTo(const DamagedStream& c, std::ostream* os)
{
    *os << c.what;
}

class MemTableStreamDamaged : public ::testing::TestWithParam<DamagedStream>
{};

// Loads into a filled table, so a reader that clears or fills it before the whole stream has been
// checked is caught. FAIL() and the ASSERT macros return from the function, which therefore has to
// be void.
void expectRefusedAndUnchanged(const QByteArray& bytes, bool loadFields)
{
    MemTable t({{u"ID"_s, FieldType::Integer}, {u"Jmeno"_s, FieldType::String, 20}});
    addRow(t, {1, u"původní"_s});
    try {
        LoadFromStream(t, bytes, loadFields, true);
        FAIL() << "loaded " << bytes.toHex().toStdString();
    } catch (const Exception& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    ASSERT_EQ(t.fieldCount(), 2);
    ASSERT_EQ(t.storedCount(), 1);
    EXPECT_EQ(t.storedValue(0, 1).toString(), u"původní"_s);
}

// A record count of FFFFFFFF must be refused on its own when there are no fields, since such
// records take no bytes and the end of the stream would not stop the loop. The duplicate names are
// ID and id, which differ in case alone. "text into integer" is sound as a stream and fails
// because the text AB does not convert to the table's Integer column.
TEST_P(MemTableStreamDamaged, RaisesACzechErrorAndLeavesTheTableAlone)
{
    expectRefusedAndUnchanged(GetParam().bytes, GetParam().loadFields);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MemTableStreamDamaged, ::testing::Values(
    DamagedStream{"empty",                 QByteArray()},
    DamagedStream{"newer version",         hex("0500 0000 0000 00000000")},
    DamagedStream{"JSON form",             "{\"fields\":[]}"},
    DamagedStream{"name beyond the end",   hex("0400 0100 FF00 4944")},
    DamagedStream{"record count too high", hex("0400 0100 0200 4944 0300 0000 00000000 0000 FFFFFFFF 04000000 01000000")},
    DamagedStream{"records without fields",hex("0400 0000 0000 FFFFFFFF")},
    DamagedStream{"value length too high", hex("0400 0100 0200 4944 0300 0000 00000000 0000 01000000 FFFFFFFF")},
    DamagedStream{"integer of 3 bytes",    hex("0400 0100 0200 4944 0300 0000 00000000 0000 01000000 03000000 010000")},
    DamagedStream{"odd wide text",         hex("0400 0100 0100 54 1800 0A00 00000000 0000 01000000 03000000 410042")},
    DamagedStream{"unknown type",          hex("0400 0100 0200 4944 1D00 0000 00000000 0000 00000000")},
    DamagedStream{"unknown type, read",    hex("0400 0100 0200 4944 1D00 0000 00000000 0000 00000000"), false},
    DamagedStream{"variant column",        hex("0400 0100 0100 56 2000 0000 00000000 0000 00000000"), false},
    DamagedStream{"date out of range",     hex("0400 0100 0100 44 0B00 0000 00000000 0000 01000000 08000000 000000000000F07F")},
    DamagedStream{"duplicate names",       hex("0400 0200 0200 4944 0300 0000 00000000 0200 6964 0300 0000 00000000 0000 00000000")},
    DamagedStream{"text into integer",     hex("0400 0100 0200 4944 0100 0A00 00000000 0000 01000000 02000000 4142"), false}));
// clang-format on

TEST(MemTableStream, EveryTruncationIsRefused)
{
    MemTable t(everyType());
    addRow(t, {u"Úvod"_s, 1, 2, true, 2.5, QDate(2024, 1, 1), QTime(1, 2, 3), QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC),
               QByteArray("xy"), u"m"_s, u"w"_s, 3, u"t"_s});
    const QByteArray full = SaveToStream(t);
    // Each proper prefix is tried, from no bytes to all but the last. With a value in every
    // column, the cuts also fall inside each kind of value.
    for (qsizetype n = 0; n < full.size(); ++n)
        expectRefusedAndUnchanged(full.left(n), true);
}

// The first value is skipped by its length, 3 bytes, and the next one gives ID = 9. Among the
// damaged streams an unknown type is refused when the table does have that column, and a variant
// column is refused even though the table has none of its name.
TEST(MemTableStream, AColumnOfUnknownTypeNobodyReadsIsPassedOver)
{
    MemTable t({{u"ID"_s, FieldType::Integer}});
    LoadFromStream(t, hex("0400 0200 0300 424344 2500 0000 00000000 0200 4944 0300 0000 00000000 0000"
                          "01000000 03000000 010203 04000000 09000000"),
                   false, true);
    ASSERT_EQ(t.storedCount(), 1);
    EXPECT_EQ(t.storedValue(0, 0).toInt(), 9);
}

} // namespace
