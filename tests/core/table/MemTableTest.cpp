/*
 * Exercises the in-memory table and the item model on top of it. The fixture fills five records,
 * and the tests look at them through the view, meaning the stored records after filter and sort,
 * or through the cursor that walks this view. Changes go through append() or edit(), then
 * setValue(), then post() or cancel(), with hooks called along the way. MemTableCoerce checks the
 * conversion of values to a column type by itself. The last tests check that the model edits
 * through the same steps and reports changes with the right signals.
 */
#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableModel.h"

#include <QDate>
#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Tests address these columns by number as well, for example 2 for Odolnost and 4 for Tloustka, so
// new fields belong at the end. The column count checked in the model test has to follow.
QList<FieldDef> constructionFields()
{
    return {
        {u"Nazev"_s, FieldType::String, 100, u"Název materiálu"_s},
        {u"PU"_s, FieldType::String, 50},
        {u"Odolnost"_s, FieldType::Integer},
        {u"JeUzaver"_s, FieldType::Boolean},
        {u"Tloustka"_s, FieldType::Float},
        {u"uqID"_s, FieldType::LargeInt},
    };
}

class MemTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data is chosen for the sort and filter tests: two PU groups, two records tied at 30,
        // one null Odolnost, and names that mix case and accents.
        t.setFields(constructionFields());
        add(u"Zeď"_s, u"A"_s, 60);
        add(u"strop"_s, u"B"_s, 30);
        add(u"Dveře"_s, u"A"_s, 15);
        add(u"zárubeň"_s, u"A"_s, QVariant());
        add(u"Okno"_s, u"B"_s, 30);
    }

    // setValue() is refused outside an open edit, so append() has to come first and post() last.
    // Columns not set here stay null.
    void add(const QString& name, const QString& pu, const QVariant& odolnost)
    {
        t.append();
        t.setValue(u"Nazev", name);
        t.setValue(u"PU", pu);
        t.setValue(u"Odolnost", odolnost);
        t.post();
    }

    // Reads by view row and not with the cursor, so the result shows the filter and the sort
    // order.
    QStringList names()
    {
        QStringList out;
        for (int row = 0; row < t.recordCount(); ++row)
            out << t.viewValue(row, 0).toString();
        return out;
    }

    MemTable t;
};

TEST_F(MemTableTest, FieldLookupIgnoresCaseAndNamesAMissingFieldInCzech)
{
    EXPECT_EQ(t.fieldIndex(u"odolnost"), 2);
    EXPECT_EQ(t.fieldIndex(u"UQID"), 5);
    EXPECT_EQ(t.fieldIndex(u"Nic"), -1);
    try {
        (void)t.value(u"Nic");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Pole „Nic“ v tabulce není."_s);
    }
    // Names that differ in case alone clash, because the lookup ignores case.
    EXPECT_THROW(t.setFields({{u"A"_s, FieldType::Integer}, {u"a"_s, FieldType::String}}), Exception);
}

TEST_F(MemTableTest, SortKeysOrderByColumnsAscendingAndDescendingWithNullsFirst)
{
    t.setSortKeys({{u"PU"_s}, {u"Odolnost"_s, true}});
    // Group A runs 60, 15, null: a null counts as the lowest value and so comes last in descending
    // order. In group B both records have 30, and strop stays before Okno as stored.
    EXPECT_EQ(names(), (QStringList{u"Zeď"_s, u"Dveře"_s, u"zárubeň"_s, u"strop"_s, u"Okno"_s}));
    // Texts compare without regard to case; ties keep their storage order.
    t.setSortKeys({{u"Nazev"_s}});
    // The á sorts with a, which puts zárubeň before Zeď; by character code it would come after.
    EXPECT_EQ(names(), (QStringList{u"Dveře"_s, u"Okno"_s, u"strop"_s, u"zárubeň"_s, u"Zeď"_s}));
    EXPECT_THROW(t.setSortKeys({{u"Nic"_s}}), Exception);
}

TEST_F(MemTableTest, CursorWalksTheFilteredViewAndLocates)
{
    t.setFilter([](const MemRecordView& r) { return r.asString(u"PU") == u"A"; });
    EXPECT_EQ(t.recordCount(), 5); // the filter acts only when switched on
    t.setFiltered(true);
    QStringList seen;
    for (t.first(); !t.eof(); t.next())
        seen << t.asString(u"Nazev");
    EXPECT_EQ(seen, (QStringList{u"Zeď"_s, u"Dveře"_s, u"zárubeň"_s}));
    EXPECT_TRUE(t.eof());
    // Running off the end sets eof() but leaves the cursor on the last of the three records,
    // number 2 counted from zero.
    EXPECT_EQ(t.recNo(), 2);

    EXPECT_TRUE(t.locate(u"nazev", u"dveře"_s, {.caseInsensitive = true}));
    EXPECT_EQ(t.asString(u"Nazev"), u"Dveře"_s);
    EXPECT_FALSE(t.locate(u"Nazev", u"dveře"_s)); // exact and case-sensitive by default
    EXPECT_EQ(t.asString(u"Nazev"), u"Dveře"_s);  // a failed search leaves the cursor
    EXPECT_TRUE(t.locate(u"Nazev", u"zár"_s, {.partialKey = true}));
    // A null in the key matches a null in the record.
    EXPECT_TRUE(t.locate(QStringList{u"PU"_s, u"Odolnost"_s}, QVariantList{u"A"_s, QVariant()}));
    EXPECT_EQ(t.asString(u"Nazev"), u"zárubeň"_s);
    EXPECT_FALSE(t.locate(u"Nazev", u"Okno"_s)); // hidden by the filter
    // A text that does not convert to the column type means not found, not an exception; "60" does
    // convert and matches the number.
    EXPECT_FALSE(t.locate(u"Odolnost", u"šedesát"_s));
    EXPECT_TRUE(t.locate(u"Odolnost", u"60"_s));
}

TEST_F(MemTableTest, SavedStateBringsBackFilterSortAndCurrentRecord)
{
    t.setFilter([](const MemRecordView& r) { return r.asString(u"PU") == u"B"; });
    t.setFiltered(true);
    t.setSortKeys({{u"Nazev"_s}});
    ASSERT_TRUE(t.locate(u"Nazev", u"strop"_s));
    // Holds the filter with its switch, the sort keys and a bookmark of the current record.
    const MemTable::SavedState saved = t.saveState();

    t.setFiltered(false);
    t.setSortKeys({});
    // With filter and sort off this is Zeď, so the edit moves the cursor away from the remembered
    // record.
    t.first();
    t.edit();
    t.setValue(u"Odolnost", 90);
    t.post();
    EXPECT_EQ(t.recordCount(), 5);

    t.restoreState(saved);
    EXPECT_TRUE(t.isFiltered());
    EXPECT_EQ(names(), (QStringList{u"Okno"_s, u"strop"_s}));
    EXPECT_EQ(t.asString(u"Nazev"), u"strop"_s);

    // The remembered record is gone: the state comes back and the cursor stays in range.
    const auto again = t.saveState();
    t.remove();
    t.restoreState(again);
    // Of the two records in group B only Okno is left, so row 0 is the one valid position.
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_FALSE(t.gotoBookmark(again.bookmark));
}

TEST_F(MemTableTest, HooksRunAroundInsertEditPostAndDelete)
{
    QStringList calls;
    qint64 nextId = 1000;
    // Runs when the record is already open for insertion, so it can fill in values such as a new
    // number.
    t.onNewRecord = [&](MemTable& m) { calls << u"new"_s; m.setValue(u"uqID", nextId++); };
    t.beforeInsert = [&](MemTable&) { calls << u"beforeInsert"_s; };
    t.beforeEdit = [&](MemTable&) { calls << u"beforeEdit"_s; };
    // Throwing here vetoes the post. The call is noted before the check, so the refused attempt is
    // in the list too.
    t.beforePost = [&](MemTable& m) {
        calls << u"beforePost"_s;
        if (m.asString(u"PU").isEmpty())
            throw EAbort();
    };
    t.afterPost = [&](MemTable&) { calls << u"afterPost"_s; };
    t.afterDelete = [&](MemTable&) { calls << u"afterDelete"_s; };

    t.append();
    EXPECT_EQ(t.asInteger(u"uqID"), 1000);
    t.setValue(u"Nazev", u"Příčka"_s);
    EXPECT_THROW(t.post(), EAbort);
    EXPECT_EQ(t.state(), MemTable::State::Insert); // a refused post keeps the edit open
    t.setValue(u"PU", u"C"_s);
    t.post();
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(t.asString(u"Nazev"), u"Příčka"_s); // the posted record is current
    EXPECT_EQ(t.storedCount(), 6);

    t.edit();
    t.setValue(u"Odolnost", 45);
    t.cancel();
    // The 45 is dropped and the null from before the edit is back.
    EXPECT_TRUE(t.isNull(u"Odolnost"));
    t.remove();
    // beforePost appears twice, for the refused and the accepted attempt, and afterPost once.
    // cancel() adds nothing to the list.
    EXPECT_EQ(calls, (QStringList{u"beforeInsert"_s, u"new"_s, u"beforePost"_s, u"beforePost"_s,
                                  u"afterPost"_s, u"beforeEdit"_s, u"afterDelete"_s}));
    EXPECT_EQ(t.storedCount(), 5);
}

TEST_F(MemTableTest, MovingPostsAnOpenEditAndRequiredFieldsMustHaveAValue)
{
    t.first();
    t.edit();
    t.setValue(u"Nazev", u"Zeď nosná"_s);
    // Moving the cursor posts the open edit first, so the new name is stored without a call to
    // post().
    t.next();
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(t.viewValue(0, 0).toString(), u"Zeď nosná"_s);

    EXPECT_THROW(t.setValue(u"Nazev", u"x"_s), Exception); // not in edit state

    QList<FieldDef> f = constructionFields();
    f[0].required = true;
    MemTable r(f);
    r.append();
    try {
        r.post();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Pole „Nazev“ musí mít hodnotu."_s);
    }
    // A failed check leaves the insertion open; cancel() then discards the record, and nothing is
    // stored.
    EXPECT_EQ(r.state(), MemTable::State::Insert);
    r.cancel();
    EXPECT_EQ(r.storedCount(), 0);
    // The table is empty, so there is no record to delete.
    EXPECT_THROW(r.remove(), Exception);
}

// After Dveře is deleted the cursor stands on zárubeň, the record that followed. Okno is the last
// one and has no follower, so the cursor falls back to the record before it, again zárubeň.
TEST_F(MemTableTest, DeletingKeepsTheCursorOnTheFollowingRecord)
{
    ASSERT_TRUE(t.locate(u"Nazev", u"Dveře"_s));
    t.remove();
    EXPECT_EQ(t.asString(u"Nazev"), u"zárubeň"_s);
    t.last();
    t.remove();
    EXPECT_EQ(t.asString(u"Nazev"), u"zárubeň"_s);
    EXPECT_EQ(t.recordCount(), 3);
}

TEST_F(MemTableTest, DerivedFieldsAreComputedAndNeverEdited)
{
    QList<FieldDef> f = constructionFields();
    FieldDef calc{u"TabNazev"_s, FieldType::String, 200};
    // The calculation gets the number of a stored record, not the cursor position, and reads the
    // columns by index. It throws while Odolnost is null to play a failing calculation.
    calc.calc = [](const MemTable& m, int rec) -> QVariant {
        if (m.storedValue(rec, 2).isNull())
            KX_THROW(Exception, u"chybí"_s);
        return m.storedValue(rec, 0).toString() + u' ' + m.storedValue(rec, 1).toString();
    };
    f.append(calc);
    MemTable d(f);
    d.append();
    d.setValue(u"Nazev", u"Zeď"_s);
    d.setValue(u"PU", u"A"_s);
    d.post();
    EXPECT_TRUE(d.value(u"TabNazev").isNull()); // a failing calculation reads as empty
    d.edit();
    d.setValue(u"Odolnost", 30);
    // Refused although the record is open for editing; the edit itself survives, and the post
    // below succeeds.
    EXPECT_THROW(d.setValue(u"TabNazev", u"x"_s), Exception);
    d.post();
    EXPECT_EQ(d.asString(u"TabNazev"), u"Zeď A"_s);
}

struct CoerceCase
{
    FieldType type;
    QVariant in;
    QVariant out; // invalid: null; string "ERR": EConvertError
};

class MemTableCoerce : public ::testing::TestWithParam<CoerceCase>
{};

// The cases fix the limits of the conversion: 2.0 fits an integer column but 2.5 does not, 40000
// is beyond SmallInt, and blanks around " 42 " are ignored. Numbers in text use the decimal comma
// both ways. Date-times are taken as UTC, so 2:30 on 31 March 2024 stays as it is, though clocks
// in Central Europe skip that hour.
TEST_P(MemTableCoerce, ConvertsToTheColumnType)
{
    const CoerceCase& c = GetParam();
    const FieldDef f{u"Pole"_s, c.type};
    // The type is checked first, because toString() would turn other kinds of values into text as
    // well.
    if (c.out.metaType().id() == QMetaType::QString && c.out.toString() == u"ERR") {
        EXPECT_THROW(MemTable::coerce(f, c.in), EConvertError);
        return;
    }
    const QVariant got = MemTable::coerce(f, c.in);
    EXPECT_EQ(got.isValid(), c.out.isValid());
    if (c.out.isValid()) {
        // Compares by the rules of the column type, so the result need not have the same variant
        // type as the expected value.
        EXPECT_EQ(MemTable::compareValues(c.type, got, c.out), 0) << got.toString().toStdString();
    }
}

void PrintTo(const CoerceCase& c, std::ostream* os)
{
    *os << int(c.type) << ' ' << c.in.toString().toStdString();
}

// Stands for an expected EConvertError, so a case cannot use this text as a real result.
const QVariant ERR = u"ERR"_s;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, MemTableCoerce, ::testing::Values(
    CoerceCase{FieldType::Integer,  u" 42 "_s,                       qint64(42)},
    CoerceCase{FieldType::Integer,  u""_s,                           QVariant()},
    CoerceCase{FieldType::Integer,  u"4,2"_s,                        ERR},
    CoerceCase{FieldType::Integer,  qint64(3000000000LL),            ERR},
    CoerceCase{FieldType::SmallInt, 40000,                           ERR},
    CoerceCase{FieldType::SmallInt, 2.0,                             qint64(2)},
    CoerceCase{FieldType::LargeInt, 2.5,                             ERR},
    CoerceCase{FieldType::Float,    u"2,5"_s,                        2.5},
    CoerceCase{FieldType::Float,    7,                               7.0},
    CoerceCase{FieldType::Boolean,  u"True"_s,                       true},
    CoerceCase{FieldType::Boolean,  0,                               false},
    CoerceCase{FieldType::Boolean,  u"ano"_s,                        ERR},
    CoerceCase{FieldType::String,   qint64(5),                       u"5"_s},
    CoerceCase{FieldType::String,   1.5,                             u"1,5"_s},
    CoerceCase{FieldType::Date,     u"7.3.2024"_s,                   QDate(2024, 3, 7)},
    CoerceCase{FieldType::Date,     u"31.2.2024"_s,                  ERR},
    CoerceCase{FieldType::DateTime, u"2024-03-31T02:30:00"_s,        QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC)},
    CoerceCase{FieldType::DateTime, QDate(2024, 3, 7),               QDateTime(QDate(2024, 3, 7), QTime(0, 0), Qt::UTC)},
    CoerceCase{FieldType::Time,     u"8:05"_s,                       QTime(8, 5)},
    CoerceCase{FieldType::Blob,     QByteArray("\x00\x01", 2),       QByteArray("\x00\x01", 2)},
    CoerceCase{FieldType::Blob,     u"text"_s,                       ERR}));
// clang-format on

// --------------------------------------------------------------------------------------------
// The item model adapter

TEST_F(MemTableTest, ModelShowsTheViewAndEditsThroughTheTable)
{
    // The model works on the fixture's table itself, so edits made through it show up in t.
    MemTableModel m(t);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), u"Název materiálu"_s);
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), u"PU"_s);
    EXPECT_EQ(m.data(m.index(0, 2)).toString(), u"60"_s);
    // Row 3 is zárubeň, whose Odolnost is null; the model shows nothing there instead of 0.
    EXPECT_FALSE(m.data(m.index(3, 2)).isValid());

    int posts = 0;
    // Shows that a single setData() call posts the record itself, exactly once.
    t.afterPost = [&](MemTable&) { ++posts; };
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(m.setData(m.index(1, 4), u"12,5"_s));
    EXPECT_EQ(m.data(m.index(1, 4)).toString(), u"12,5"_s);
    // The display text has a decimal comma, while the edit role hands out the number.
    EXPECT_EQ(m.data(m.index(1, 4), Qt::EditRole).toDouble(), 12.5);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(posts, 1);

    // A Boolean column is offered as a check box and written through the check state role.
    EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(m.setData(m.index(0, 3), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(m.data(m.index(0, 3), Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // A refused value cancels the edit and leaves the record as it was.
    EXPECT_FALSE(m.setData(m.index(1, 2), u"hodně"_s));
    EXPECT_FALSE(m.lastError().isEmpty());
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(m.data(m.index(1, 2)).toString(), u"30"_s);
}

TEST_F(MemTableTest, ModelResetsWhenSortOrFilterChanges)
{
    MemTableModel m(t);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    t.setSortKeys({{u"Nazev"_s, true}});
    // The model must reset because the rows changed places; names now run downwards from Zeď.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), u"Zeď"_s);

    t.setFilter([](const MemRecordView& r) { return r.asString(u"PU") == u"B"; });
    t.setFiltered(true);
    // Setting the filter and switching it on cost one reset together.
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(m.rowCount(), 2);

    // An edit that moves the record in the sort order resets as well.
    EXPECT_TRUE(m.setData(m.index(1, 0), u"Zzz"_s));
    EXPECT_EQ(reset.count(), 3);
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), u"Zzz"_s);

    // Suspended controls gather the changes into one reset.
    t.disableControls();
    t.setFiltered(false);
    t.setSortKeys({});
    // Still 3: the two changes are held back until the controls are enabled again.
    EXPECT_EQ(reset.count(), 3);
    t.enableControls();
    EXPECT_EQ(reset.count(), 4);
    EXPECT_EQ(m.rowCount(), 5);
}

} // namespace
