/*
 * Checks the XML form of a MemTable in both directions: the exact text SaveToXML produces, and
 * what LoadFromXML and LoadFromStream make of that text, of other spellings and of damaged
 * documents. Most tests fill a table with addRow, save it, load the bytes into a second table and
 * compare either all records with expectSameRecords or single cells. cHead and cTail hold the
 * fixed text around the column list of a saved document. The damaged cases share cSchema instead,
 * a shorter schema whose data part is left open so that each case only adds its row.
 */
#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "core/table/MemTableXml.h"

#include <QDate>
#include <QDateTime>

#include "core/table/MemTableTestUtil.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::addRow;
using kx::test::expectSameRecords;

namespace {

// The first half of the fixed text. Its lines end in CR LF, which counts because the result is
// compared as a whole.
const QString cHead =
    u"<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
    "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>\r\n"
    "  <s:Schema id='RowsetSchema'>\r\n"
    "    <s:ElementType name='row' content='eltOnly' rs:updatable='true'>\r\n"_s;
// The lines that close the schema and open the data end in a bare CR, and so does each row after
// them, while the closing data tag has CR LF again. Evening out these line ends makes the
// comparison fail.
const QString cTail = u"      <s:extends type='rs:rowbase' />\r\n"
                      "    </s:ElementType>\r\n"
                      "  </s:Schema>\r"
                      "  <rs:data>\r"_s;

// The order is part of the contract: the round-trip test fills its records by position and looks
// at columns 0 (String, 100) and 9 (Memo) by index. A new type belongs at the end, with a value
// added to the full records there.
QList<FieldDef> everyType()
{
    QList<FieldDef> f{
        {u"Nazev"_s, FieldType::String, 100},
        {u"JeUzaver"_s, FieldType::Boolean},
        {u"Odolnost"_s, FieldType::Integer},
        {u"TabNorma"_s, FieldType::SmallInt},
        {u"LzePouzitPro"_s, FieldType::LargeInt},
        {u"Tloustka"_s, FieldType::Float},
        {u"PlatnostCertifikatu"_s, FieldType::Date},
        {u"Cas"_s, FieldType::Time},
        {u"DatumUpravy"_s, FieldType::DateTime},
        {u"GUID"_s, FieldType::Memo},
        {u"Popis"_s, FieldType::WideString, 40},
        {u"Poznamka"_s, FieldType::WideMemo},
        {u"Data"_s, FieldType::Blob},
    };
    return f;
}

// Pins the whole document, so a change in attribute order, spacing, line ends or escaping shows up
// here even if the reader would still accept it.
TEST(MemTableXml, WritesTheRecordsetTextByteForByte)
{
    MemTable t({{u"Nazev"_s, FieldType::String, 100}, {u"JeUzaver"_s, FieldType::Boolean},
                {u"Odolnost"_s, FieldType::Integer}, {u"DatumUpravy"_s, FieldType::DateTime},
                {u"Tloustka"_s, FieldType::Float}});
    // The 750 milliseconds are there to be dropped: the expected text has 08:05:09. The
    // apostrophes in the name must be escaped, since the writer encloses attribute values in
    // apostrophes.
    addRow(t, {u"Dveře 'EI' <30>"_s, true, 60, QDateTime(QDate(2024, 3, 7), QTime(8, 5, 9, 750)), 0.1});
    // A null is written by leaving its attribute out, so this row has neither Odolnost nor
    // DatumUpravy. The large number checks the exponent form, 1.5E20, without a plus sign.
    addRow(t, {u"A & \"B\""_s, false, QVariant(), QVariant(), 1.5e20});

    const QString expected =
        cHead
        + u"      <s:AttributeType name='Nazev' rs:number='1' rs:nullable='true' rs:writeunknown='true'>\r\n"
          "        <s:datatype dt:type='string' dt:maxLength='100' rs:dbtype='str' />\r\n"
          "      </s:AttributeType>\r\n"
          "      <s:AttributeType name='JeUzaver' rs:number='2' rs:nullable='true' rs:writeunknown='true'>\r\n"
          "        <s:datatype dt:type='boolean' dt:maxLength='2' />\r\n"
          "      </s:AttributeType>\r\n"
          "      <s:AttributeType name='Odolnost' rs:number='3' rs:nullable='true' rs:writeunknown='true'>\r\n"
          "        <s:datatype dt:type='int' dt:maxLength='4' rs:precision='10' />\r\n"
          "      </s:AttributeType>\r\n"
          "      <s:AttributeType name='DatumUpravy' rs:number='4' rs:nullable='true' rs:writeunknown='true'>\r\n"
          "        <s:datatype dt:type='datetime' rs:dbtype='variantdate' dt:maxLength='8' rs:scale='0' rs:precision='0' />\r\n"
          "      </s:AttributeType>\r\n"
          "      <s:AttributeType name='Tloustka' rs:number='5' rs:nullable='true' rs:writeunknown='true'>\r\n"
          "        <s:datatype dt:type='float' dt:maxLength='8' rs:precision='15' />\r\n"
          "      </s:AttributeType>\r\n"_s
        + cTail
        + u"    <z:row Nazev='Dveře &#x27;EI&#x27; &#x3c;30&#x3e;' JeUzaver='True' Odolnost='60' "
          "DatumUpravy='2024-03-07T08:05:09' Tloustka='0.1' />\r"
          "    <z:row Nazev='A &#x26; &#x22;B&#x22;' JeUzaver='False' Tloustka='1.5E20' />\r"
          "  </rs:data>\r\n"
          "</xml>"_s;
    EXPECT_EQ(QString::fromUtf8(SaveToXML(t)), expected);
}

// A table without records still has to give a document that can be loaded.
TEST(MemTableXml, EmptyTableWritesSchemaAndEmptyData)
{
    MemTable t({{u"Nazev"_s, FieldType::String, 100}});
    const QString text = QString::fromUtf8(SaveToXML(t));
    EXPECT_TRUE(text.endsWith(u"  </s:Schema>\r  <rs:data>\r  </rs:data>\r\n</xml>"_s));
    MemTable back({{u"Nazev"_s, FieldType::String, 100}});
    // The target starts with one record, so the count of 0 after loading shows that a load
    // replaces the records and does not append to them.
    addRow(back, {u"x"_s});
    LoadFromXML(back, SaveToXML(t), false);
    EXPECT_EQ(back.storedCount(), 0);
}

TEST(MemTableXml, RoundTripsEveryTypeWithNullsCzechTextAndLineBreaks)
{
    MemTable t(everyType());
    // Mostly limits and awkward values. The smallest int is written as a subtraction because the
    // literal 2147483648 does not fit an int. 02:30 on 31 March 2024 falls into the hour Central
    // European clocks skip, so a detour through local time would shift it. The clef lies outside
    // the 16-bit range and takes a surrogate pair. The blob needs its explicit length because it
    // begins with a zero byte.
    addRow(t, {u"Příčka \"SDK\"\r\nřádek 2\n<tag> & 'x'"_s, true, -2147483647 - 1, -32768, qint64(0x7FFFFFFFFFFFFFFFLL),
               -1.25e-7, QDate(1899, 12, 30), QTime(23, 59, 59), QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC),
               u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s, u"Žluťoučký kůň\tÚ"_s, u"€ ✓ 𝄞"_s,
               QByteArray("\x00\xFF\x10", 3)});
    addRow(t, {});                                      // every column null
    // Empty texts, zeros and false must stay apart from the nulls of the record before;
    // expectSameRecords compares isValid as well as the value.
    addRow(t, {u""_s, false, 0, 0, 0, 0.0, QVariant(), QVariant(), QVariant(), u""_s, u""_s, u""_s, QVariant()});

    // With true the columns come from the document, with false the table keeps its own. Both have
    // to end in the same records and the same field types, so the schema must carry enough to tell
    // Memo from the other text types.
    for (bool loadFields : {true, false}) {
        MemTable back(everyType());
        LoadFromStream(back, SaveToXML(t), loadFields, true);
        expectSameRecords(t, back);
        EXPECT_EQ(back.field(0).type, FieldType::String);
        EXPECT_EQ(back.field(0).size, 100);
        EXPECT_EQ(back.field(9).type, FieldType::Memo);
        EXPECT_EQ(back.recNo(), 0);
    }
    // Empty texts stay empty texts, not nulls.
    MemTable back;
    // This table has no columns at all, so they have to come from the document. Record 2 holds the
    // empty text, record 1 the null.
    LoadFromXML(back, SaveToXML(t), true);
    EXPECT_TRUE(back.storedValue(2, 0).isValid());
    EXPECT_FALSE(back.storedValue(1, 0).isValid());
}

// Saving follows the sort keys but ignores the filter: records added as B, A, C are written as A,
// B, C although the filter lets only C through.
TEST(MemTableXml, WritesAllRecordsInSortOrderWhateverTheFilter)
{
    MemTable t({{u"PU"_s, FieldType::String, 50}, {u"Nazev"_s, FieldType::String, 100}});
    addRow(t, {u"B"_s, u"2"_s});
    addRow(t, {u"A"_s, u"1"_s});
    addRow(t, {u"C"_s, u"3"_s});
    t.setSortKeys({{u"PU"_s}});
    t.setFilter([](const MemRecordView& r) { return r.asString(u"PU") == u"C"; });
    t.setFiltered(true);
    const QString text = QString::fromUtf8(SaveToXML(t));
    EXPECT_TRUE(text.contains(u"<z:row PU='A' Nazev='1' />\r    <z:row PU='B' Nazev='2' />\r    <z:row PU='C'"_s));
    EXPECT_EQ(t.recordCount(), 1); // the table's own state is left alone
}

// A name with a letter beyond ASCII or with a leading digit is written under an alias, with the
// real name in rs:name. The alias c1 is already the name of a real column, so Název gets c2 and 2D
// gets c3, while rs:number still gives the position. Loading restores the real names.
TEST(MemTableXml, OtherNamesGoThroughAliasesThatNeverCollide)
{
    MemTable t({{u"Název"_s, FieldType::String, 10}, {u"c1"_s, FieldType::Integer}, {u"2D"_s, FieldType::Integer}});
    addRow(t, {u"a"_s, 1, 2});
    const QString text = QString::fromUtf8(SaveToXML(t));
    EXPECT_TRUE(text.contains(u"<s:AttributeType name='c2' rs:name='Název' rs:number='1'"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<s:AttributeType name='c3' rs:name='2D' rs:number='3'"_s));
    EXPECT_TRUE(text.contains(u"<z:row c2='a' c1='1' c3='2' />"_s));
    MemTable back;
    LoadFromXML(back, SaveToXML(t), true);
    EXPECT_EQ(back.field(0).name, u"Název"_s);
    expectSameRecords(t, back);
}

TEST(MemTableXml, ReadsOlderAndForeignSpellings)
{
    // Prolog, double quotes, LF line ends, other case, an explicit end tag, hex broken over
    // lines, Booleans as numbers, a column written by a newer program.
    const QByteArray doc =
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- stored -->\n"
        "<xml xmlns:s=\"uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882\">\n"
        "<s:Schema id=\"RowsetSchema\"><s:ElementType name=\"row\">\n"
        "<s:AttributeType name=\"Nazev\"><s:datatype DT:TYPE=\"string\" dt:maxLength=\"100\" RS:DBTYPE=\"str\"/></s:AttributeType>\n"
        "<s:AttributeType name=\"JeUzaver\"><s:datatype dt:type=\"boolean\" dt:maxLength=\"2\"/></s:AttributeType>\n"
        "<s:AttributeType name=\"Data\"><s:datatype dt:type=\"bin.hex\" dt:maxLength=\"2147483647\" rs:long=\"true\"/></s:AttributeType>\n"
        "<s:AttributeType name=\"Novy\"><s:datatype dt:type=\"int\" dt:maxLength=\"4\"/></s:AttributeType>\n"
        "<s:AttributeType name=\"Datum\"><s:datatype dt:type=\"date\" dt:maxLength=\"4\"/></s:AttributeType>\n"
        "</s:ElementType></s:Schema>\n<rs:data>\n"
        "<z:row nazev=\"Okno&#xD;&#xA;&amp;&lt;&apos;\" JeUzaver=\"-1\" Data=\"0A0b\r\n\tFF\" Novy=\"7\" Datum=\"2024-03-07\"></z:row>\n"
        "<z:row Nazev='Zeď\r\nnová' JeUzaver='0' />\n";
    // NAZEV here, Nazev in the schema and nazev in the row are one column, as names match without
    // regard to case. The document's Novy has no column here and is passed over. The document also
    // stops after its last row without closing the data or the root, which is accepted.
    MemTable t({{u"NAZEV"_s, FieldType::String, 100}, {u"JeUzaver"_s, FieldType::Boolean},
                {u"Data"_s, FieldType::Blob}, {u"Datum"_s, FieldType::DateTime}});
    LoadFromStream(t, doc, false, true);
    ASSERT_EQ(t.storedCount(), 2);
    EXPECT_EQ(t.fieldCount(), 4); // the table keeps its own columns
    EXPECT_EQ(t.storedValue(0, 0).toString(), u"Okno\r\n&<'"_s);
    EXPECT_TRUE(t.storedValue(0, 1).toBool());
    // White space inside the hex text is skipped and both letter cases count: 0A, 0b, FF give
    // three bytes.
    EXPECT_EQ(t.storedValue(0, 2).toByteArray(), QByteArray("\x0A\x0B\xFF"));
    // A date without a time becomes midnight in UTC when the column is a DateTime.
    EXPECT_EQ(t.storedValue(0, 3).toDateTime(), QDateTime(QDate(2024, 3, 7), QTime(0, 0), Qt::UTC));
    // A standard XML parser turns raw line breaks in an attribute value into spaces, so replacing
    // the reader with one would break this.
    EXPECT_EQ(t.storedValue(1, 0).toString(), u"Zeď\r\nnová"_s); // line breaks kept as written
    EXPECT_FALSE(t.storedValue(1, 1).toBool());
}

// Columns are paired by name, not by position: Stary is dropped, Novy stays null, and the second
// record still gets its Nazev.
TEST(MemTableXml, AColumnTheTableNoLongerHasKeepsTheOtherColumns)
{
    MemTable old({{u"Nazev"_s, FieldType::String, 100}, {u"Stary"_s, FieldType::Integer}});
    addRow(old, {u"Zeď"_s, 5});
    addRow(old, {u"Strop"_s, 6});
    MemTable t({{u"Nazev"_s, FieldType::String, 100}, {u"Novy"_s, FieldType::Integer}});
    LoadFromXML(t, SaveToXML(old), false);
    ASSERT_EQ(t.storedCount(), 2);
    EXPECT_EQ(t.storedValue(1, 0).toString(), u"Strop"_s);
    EXPECT_FALSE(t.storedValue(1, 1).isValid());
}

struct DamagedXml
{
    const char* what;
    QByteArray doc;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamagedXml. Without it a failed case would be shown as raw bytes.
void PrintTo(const DamagedXml& c, std::ostream* os)
{
    *os << c.what;
}

class MemTableXmlDamaged : public ::testing::TestWithParam<DamagedXml>
{};

// Since an unclosed data part is no error in itself, a case built on this text fails because of
// what it appends. The five columns give one place each for a bad text, date, integer, Boolean and
// hex value.
const QByteArray cSchema = "<xml><s:Schema><s:ElementType>"
                           "<s:AttributeType name='N'><s:datatype dt:type='string' dt:maxLength='9' rs:dbtype='str'/></s:AttributeType>"
                           "<s:AttributeType name='D'><s:datatype dt:type='datetime' rs:dbtype='variantdate' dt:maxLength='8'/></s:AttributeType>"
                           "<s:AttributeType name='I'><s:datatype dt:type='int' dt:maxLength='4'/></s:AttributeType>"
                           "<s:AttributeType name='B'><s:datatype dt:type='boolean' dt:maxLength='2'/></s:AttributeType>"
                           "<s:AttributeType name='H'><s:datatype dt:type='bin.hex' dt:maxLength='9'/></s:AttributeType>"
                           "</s:ElementType></s:Schema><rs:data>";

// Each case must end in an Exception with a message, not in a partly filled table.
TEST_P(MemTableXmlDamaged, RaisesACzechErrorAndLeavesTheTableAlone)
{
    MemTable t({{u"N"_s, FieldType::String, 9}, {u"D"_s, FieldType::DateTime}, {u"I"_s, FieldType::Integer},
                {u"B"_s, FieldType::Boolean}, {u"H"_s, FieldType::Blob}});
    addRow(t, {u"původní"_s});
    try {
        LoadFromStream(t, GetParam().doc, false, true);
        FAIL() << "loaded";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.message().contains(u"XML"_s) || e.message().contains(u"typ"_s)) << e.message().toStdString();
    }
    // Rows come after the schema, so a bad row is met when much of the document has been read. A
    // loader that cleared the table at the start would lose this record.
    ASSERT_EQ(t.storedCount(), 1);
    EXPECT_EQ(t.storedValue(0, 0).toString(), u"původní"_s);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MemTableXmlDamaged, ::testing::Values(
    DamagedXml{"no root",              "<?xml version='1.0'?><root/>"},
    DamagedXml{"only the root",        "<xml>"},
    DamagedXml{"ends in the schema",   "<xml><s:Schema><s:ElementType><s:AttributeType name='N'>"},
    DamagedXml{"unterminated tag",     cSchema + "<z:row N='a' "},
    DamagedXml{"unterminated value",   cSchema + "<z:row N='a />"},
    DamagedXml{"value without quotes", cSchema + "<z:row N=a />"},
    DamagedXml{"unclosed comment",     cSchema + "<!-- <z:row N='a' />"},
    DamagedXml{"month of one digit",   cSchema + "<z:row D='2024-3-07' />"},
    DamagedXml{"short time",           cSchema + "<z:row D='2024-03-07T8:05:00' />"},
    DamagedXml{"no such day",          cSchema + "<z:row D='2024-02-30' />"},
    DamagedXml{"letter in integer",    cSchema + "<z:row I='6O' />"},
    DamagedXml{"integer too large",    cSchema + "<z:row I='99999999999' />"},
    DamagedXml{"Boolean word",         cSchema + "<z:row B='ano' />"},
    DamagedXml{"odd hex digits",       cSchema + "<z:row H='ABC' />"},
    DamagedXml{"unsupported type",     "<xml><s:Schema><s:AttributeType name='X'><s:datatype dt:type='cursor' dt:maxLength='4'/></s:AttributeType></s:Schema><rs:data></rs:data></xml>"},
    DamagedXml{"datatype without type","<xml><s:Schema><s:AttributeType name='X'><s:datatype dt:maxLength='4'/></s:AttributeType></s:Schema><rs:data></rs:data></xml>"},
    DamagedXml{"column without type",  "<xml><s:Schema><s:AttributeType name='X'></s:AttributeType></s:Schema><rs:data></rs:data></xml>"}));
// clang-format on

} // namespace
