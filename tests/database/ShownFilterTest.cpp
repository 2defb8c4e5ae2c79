#include "database/ShownFilter.h"
#include "database/LiteQuery.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class ShownFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        c.Open(dir.filePath(u"t.db"_s));
    }
    QTemporaryDir dir;
    TLiteConnection c;
};

// The engine's match and the match over a value read into the program agree, on the quick path
// for ASCII texts and whole numbers as on the general one.
TEST_F(ShownFilter, TheEngineMatchesAsTheReadRowWould)
{
    const struct
    {
        QVariant stored;
        FieldKind kind;
        QString pattern;
        bool match;
    } cases[] = {
        {u"Stěna"_s, FieldKind::Text, u"STĚNA"_s, true},
        {u"Stena"_s, FieldKind::Text, u"st?na"_s, true},
        {u"Stena"_s, FieldKind::Text, u"st"_s, false}, // the whole cell
        {u"Stena"_s, FieldKind::Text, u"*"_s, true},
        {u"Kelvin \u212A"_s, FieldKind::Text, u"kelvin k"_s, ShownMatch(u"kelvin k"_s, u"Kelvin \u212A"_s)},
        {u"a*b"_s, FieldKind::Text, u"a*b"_s, true},
        {u"ab"_s, FieldKind::Text, u"a*b"_s, true},
        {u"a\nb"_s, FieldKind::Text, u"a?b"_s, true},
        {u"100%"_s, FieldKind::Text, u"100_"_s, false},
        {u"[x]"_s, FieldKind::Text, u"[x]"_s, true},
        {u"abcabd"_s, FieldKind::Text, u"*abd"_s, true},
        {u"abcab"_s, FieldKind::Text, u"*abd"_s, false},
        {45, FieldKind::Integer, u"4?"_s, true},
        {-12, FieldKind::Int64, u"-1*"_s, true},
        {12, FieldKind::Text, u"12"_s, true},
        {1, FieldKind::Boolean, u"1"_s, true},
        {0, FieldKind::Boolean, u"1"_s, false},
        {1.5, FieldKind::Float, u"1,5"_s, true},
        {u"2027-02-01"_s, FieldKind::Date, u"1.2.2027"_s, true},
        {u"2027-02-01 08:05:00"_s, FieldKind::DateTime, u"1.2.2027 8:05:00"_s, true},
        {u"not a date"_s, FieldKind::Date, u"not*"_s, true},
        {QVariant(), FieldKind::Text, u"*"_s, true},
        {QVariant(), FieldKind::Text, u"?"_s, false},
    };
    for (const auto& k : cases) {
        const QVariant engine = c.SelectValue(u"select ShownLike(?, ?, ?)"_s, {k.stored, k.pattern, int(k.kind)});
        TLiteStatement st(c, u"select ?"_s);
        st.Bind(1, k.stored);
        ASSERT_TRUE(st.Step());
        const bool read = ShownMatch(k.pattern, st.Column(0, k.kind));
        EXPECT_EQ(engine.toInt() != 0, k.match) << k.stored.toString().toStdString() << " " << k.pattern.toStdString();
        EXPECT_EQ(read, k.match) << k.stored.toString().toStdString() << " " << k.pattern.toStdString();
    }
}

// The criteria reach the engine as bound values over the query's own column names; a computed
// field stays with the rows read, and the restriction keeps rows having every usage asked for.
TEST_F(ShownFilter, CriteriaBecomeBoundConditionsOverTheQuerysColumns)
{
    c.ExecText(u"create table T (ID integer primary key, Nazev char(50), LzePouzitPro int64);"
               u"insert into T values (1, 'O''Brien', 3), (2, 'x''); drop table T; --', 1), (3, 'Deska', -1);"_s);
    TLiteQuery q(&c, u"select * from T"_s);
    q.AddCalcField(u"Full"_s, FieldKind::Text);
    q.OnCalcFields = [](TLiteQuery& q) { q.SetValue(u"Full"_s, q.AsString(u"Nazev"_s) + u"!"_s); };
    q.Open();
    QList<QPair<QString, QString>> rest;
    const TSqlFilter f = ShownFilterSql(q, 0b11, {{u"nazev"_s, u"*'*"_s}, {u"Full"_s, u"*!"_s}}, &rest);
    EXPECT_EQ(f.where, u"([LzePouzitPro] & ?) = ? AND ShownLike([Nazev], ?, ?)"_s);
    EXPECT_EQ(f.params, (QVariantList{qint64(3), qint64(3), u"*'*"_s, int(FieldKind::Text)}));
    EXPECT_EQ(rest, (QList<QPair<QString, QString>>{{u"Full"_s, u"*!"_s}}));
    q.SetSqlFilter(f.where, f.params);
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.AsString(u"Nazev"_s), u"O'Brien"_s);
    EXPECT_EQ(q.AsString(u"Full"_s), u"O'Brien!"_s);

    // The highest bit of the usage set, and a value that would be SQL as text.
    const TSqlFilter high = ShownFilterSql(q, 0x8000000000000001ULL, {{u"Nazev"_s, u"x'); drop table T; --"_s}});
    q.SetSqlFilter(high.where, high.params);
    EXPECT_EQ(q.RecordCount(), 0);
    const TSqlFilter all = ShownFilterSql(q, 0x8000000000000001ULL, {});
    q.SetSqlFilter(all.where, all.params);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.AsString(u"Nazev"_s), u"Deska"_s);
    q.SetSqlFilter({}, {});
    EXPECT_EQ(q.RecordCount(), 3);

    // A condition the engine refuses leaves the rows as they were.
    EXPECT_THROW(q.SetSqlFilter(u"NoSuchColumn = ?"_s, {1}), EDatabaseError);
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(q.RecordCount(), 3);
}

} // namespace
} // namespace kx
