/*
 * Checks how constructions picked on tabs are turned into rows of the caller's table, once for
 * each chosen usage. AssignData collects one construction per tab in a pick table, and
 * WritePickedRows then combines that table with a comma-separated list of usage IDs.
 * AppendUsageRows covers the case without any construction, and TabCaption builds the text of a
 * tab. The usages come from the shared resistance table, so the tests take its first and last item
 * instead of fixed IDs.
 */
#include "DatabaseFixture.h"

#include "database/PickKonstrukce.h"
#include "standards/TabulkyOdolnosti.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The calculation's side of a pick: the fields the construction tables have, the widths included.
QList<FieldDef> CallerFields()
{
    using T = FieldType;
    // Widths matter as much as names: with 5 characters for MezniStavy, "EI-S200C" arrives as
    // "EI-S2", and descriptions are cut at 255.
    return {FieldDef(u"Nazev"_s, T::WideString, 100), FieldDef(u"MezniStavy"_s, T::WideString, 5),
            FieldDef(u"Odolnost"_s, T::Integer), FieldDef(u"ID"_s, T::Integer), FieldDef(u"TabID"_s, T::WideString, 100),
            FieldDef(u"TabNorma"_s, T::SmallInt), FieldDef(u"TabPol"_s, T::SmallInt),
            FieldDef(u"TabPopis"_s, T::WideString, 255), FieldDef(u"TabUmisteni"_s, T::WideString, 255),
            FieldDef(u"TabSPB"_s, T::WideString, 5), FieldDef(u"TabOdolnost"_s, T::WideString, 40)};
}

Tdm::tFieldValue Row(const QVariantMap& values)
{
    // The map is captured by copy because the returned function outlives the argument. A name that
    // is not in it gives an invalid QVariant, which stands for a missing field.
    return [values](const QString& f) { return values.value(f); };
}

class PickKonstrukce : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before a database can be opened on it.
        DatabaseFixture::SetUp();
        OpenNew();
        const auto& items = tTabulkyOdolnosti::Instance().Items();
        // With more than two items the first and the last are different ones. The failure is fatal
        // because both pointers would otherwise stay null.
        ASSERT_GT(items.size(), 2u);
        a = &items.front();
        b = &items.back();
    }
    // Both point into the shared table and are not owned here.
    const tPolozkaOdolnosti* a = nullptr;
    const tPolozkaOdolnosti* b = nullptr;
};

TEST_F(PickKonstrukce, UsageRowsWithoutConstruction)
{
    MemTable target(CallerFields());
    // An ID the usage table does not know still gets its row, standard and group from the ID.
    const QString unknown = u"02.99"_s;
    // The unknown ID stands in the middle, so the checks also show that it neither stops the list
    // nor shifts the rows after it.
    AppendUsageRows(target, a->ID + u',' + unknown + u',' + b->ID);
    ASSERT_EQ(target.recordCount(), 3);
    const int f = target.fieldIndex(u"TabID");
    EXPECT_EQ(target.storedValue(0, f).toString(), a->ID);
    EXPECT_EQ(target.storedValue(1, f).toString(), unknown);
    EXPECT_EQ(target.storedValue(2, f).toString(), b->ID);
    for (int r = 0; r < 3; ++r) {
        // Both values stay open as "?" for known and unknown usages alike.
        EXPECT_EQ(target.storedValue(r, target.fieldIndex(u"TabSPB")).toString(), u"?"_s);
        EXPECT_EQ(target.storedValue(r, target.fieldIndex(u"TabOdolnost")).toString(), u"?"_s);
    }
    EXPECT_EQ(target.storedValue(0, target.fieldIndex(u"TabNorma")).toInt(), a->Norma);
    EXPECT_EQ(target.storedValue(0, target.fieldIndex(u"TabPopis")).toString(), a->Popis.left(255));
    EXPECT_EQ(target.storedValue(1, target.fieldIndex(u"TabNorma")).toInt(), NormaFromID(unknown));
    EXPECT_EQ(target.storedValue(1, target.fieldIndex(u"TabPol")).toInt(), PolFromID(unknown));
    // Unknown texts are left unset, which differs from an empty string.
    EXPECT_FALSE(target.storedValue(1, target.fieldIndex(u"TabPopis")).isValid());
    EXPECT_FALSE(target.storedValue(1, target.fieldIndex(u"TabUmisteni")).isValid());
}

TEST_F(PickKonstrukce, ConfirmedPickGivesConstructionsTimesUsages)
{
    MemTable pick(PickFields());
    // The names tell AssignData which values to ask the lookup function for.
    const QStringList fields{u"Nazev"_s, u"MezniStavy"_s, u"Odolnost"_s, u"ID"_s};
    AssignData(u"T1"_s, Row({{u"Nazev"_s, u"Stěna"_s}, {u"MezniStavy"_s, u"REIW"_s}, {u"Odolnost"_s, 60}, {u"ID"_s, 5}}),
               fields, pick);
    AssignData(u"T2"_s, Row({{u"Nazev"_s, u"Strop"_s}, {u"MezniStavy"_s, u"REI"_s}, {u"Odolnost"_s, 30}, {u"ID"_s, 6}}),
               fields, pick);
    // A second assignment to a tab replaces its construction.
    AssignData(u"T1"_s,
               Row({{u"Nazev"_s, u"Dveře"_s}, {u"MezniStavy"_s, u"EI-S200C"_s}, {u"Odolnost"_s, 45}, {u"ID"_s, 7}}),
               fields, pick);
    // Three assignments to two tabs leave two rows: 7 took the place of 5 on T1.
    ASSERT_EQ(pick.recordCount(), 2);
    EXPECT_TRUE(IsPicked(pick, 7));
    EXPECT_FALSE(IsPicked(pick, 5));
    // An ID of 0 counts as not picked.
    EXPECT_FALSE(IsPicked(pick, 0));

    MemTable target(CallerFields());
    // A leftover row that must disappear: the result is 2 constructions times 2 usages = 4 rows,
    // not 5.
    target.append();
    target.setValue(u"Nazev", u"stará"_s);
    target.post();
    WritePickedRows(pick, target, a->ID + u',' + b->ID);
    ASSERT_EQ(target.recordCount(), 4);
    // Constructions form the outer order and usages the inner one. Dveře comes first because the
    // second assignment to T1 kept the place of the first.
    const QList<std::pair<QString, QString>> expected{
        {u"Dveře"_s, a->ID}, {u"Dveře"_s, b->ID}, {u"Strop"_s, a->ID}, {u"Strop"_s, b->ID}};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(target.storedValue(r, target.fieldIndex(u"Nazev")).toString(), expected[r].first) << r;
        EXPECT_EQ(target.storedValue(r, target.fieldIndex(u"TabID")).toString(), expected[r].second) << r;
        EXPECT_EQ(target.storedValue(r, target.fieldIndex(u"TabSPB")).toString(), u"?"_s);
    }
    // The pick table holds the limit states at its width, the caller's at its own.
    EXPECT_EQ(target.storedValue(0, target.fieldIndex(u"MezniStavy")).toString(), u"EI-S2"_s);
    EXPECT_EQ(target.storedValue(0, target.fieldIndex(u"ID")).toInt(), 7);
}

TEST_F(PickKonstrukce, TabCaptionJoinsNameAndResistance)
{
    // JeMinOdolnost puts the ">" before the 60.
    EXPECT_EQ(TabCaption(Row({{u"Nazev"_s, u"Stěna"_s}, {u"Typ"_s, u"SDK"_s}, {u"MezniStavy"_s, u"REI"_s},
                              {u"Odolnost"_s, 60}, {u"JeMinOdolnost"_s, true}, {u"DruhKonstrukce"_s, u"DP1"_s}})),
              u"Stěna SDK, REI > 60 DP1"_s);
    // Missing parts take their separators with them, so no comma or blank is left behind the name.
    EXPECT_EQ(TabCaption(Row({{u"Nazev"_s, u"Deska"_s}})), u"Deska"_s);
}

} // namespace
} // namespace kx::test
