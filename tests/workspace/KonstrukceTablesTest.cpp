/*
 * Exercises the two in-memory tables of tKonstrukceTables, tbKonstrukce and tbUzavery, against an
 * Owner that supplies the compartments, the buildings and the change tracking. Rows go in through
 * the fixture's add(), whose post() also derives level, resistance, building and display names;
 * the tests then filter, copy, delete, save and reload them and compare what is left. The filter
 * and the current row are state of the tables, so a filtered table shows fewer rows until
 * ShowAll() or setFiltered(false) lifts it. Lambdas take the place of the picker and selection
 * dialogs and fill or read the tables handed to them.
 */
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "standards/TabulkyOdolnosti.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/KonstrukceFixture.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using test::Owner;

// The two compartments lie in one building but have levels 2 and 5, so a derived level of II or V
// tells which compartment it came from.
class KonstrukceTables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is set through a free function, not through the tables object, so it would outlast
        // the test if TearDown did not reset it.
        SetUsageTablesAvailability([] { return true; });
        owner.useky = {{u"{U1}"_s, {u"Kanceláře"_s, 2, u"{B1}"_s}}, {u"{U2}"_s, {u"Sklad"_s, 5, u"{B1}"_s}}};
        owner.budovy = {{u"{B1}"_s, u"Objekt A"_s}};
    }
    void TearDown() override { SetUsageTablesAvailability({}); }

    // TabNorma is taken from TabID, so the two agree in every row added here. PU2 is not touched
    // when empty, which lets one helper serve rows with one compartment and with two.
    void add(MemTable& t, const QString& nazev, const QString& pu, const QString& tabID = u"02.1.b"_s,
             const QString& pu2 = {})
    {
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"TabID", tabID);
        t.setValue(u"TabNorma", NormaFromID(tabID));
        t.setValue(u"PU", pu);
        if (!pu2.isEmpty())
            t.setValue(u"PU2", pu2);
        t.post();
    }
    // Reads the view, so the result holds the rows that pass the current filter, in their current
    // order. Checks on everything kept use storedCount() instead.
    QStringList names(const MemTable& t) const
    {
        QStringList n;
        for (int r = 0; r < t.recordCount(); ++r)
            n << t.viewValue(r, t.fieldIndex(u"Nazev")).toString();
        return n;
    }

    // Must stay declared before tables, which is constructed from it and destroyed before it.
    // SetUp fills it only after tables exists, so the tables have to look compartments up when
    // they need them.
    Owner owner;
    tKonstrukceTables tables{owner};
};

TEST(KonstrukceTexts, NumeralsAndStandardItems)
{
    // clang-format off
    const std::pair<int, const char16_t*> spb[] = {{0, u"-"}, {1, u"I"}, {4, u"IV"}, {6, u"VI"}, {7, u"VII"}};
    // clang-format on
    for (const auto& [n, text] : spb) {
        // The conversion is checked both ways, and the way back gets small letters: "iv" still
        // gives 4. Zero and "-" stand for each other.
        EXPECT_EQ(GetSPB(n), QString::fromUtf16(text));
        EXPECT_EQ(GetSPB(QString::fromUtf16(text).toLower()), n);
    }
    // Values above VII are treated differently in the two directions: an unknown text gives 0, the
    // same as "-", while the number 8 throws.
    EXPECT_EQ(GetSPB(u"VIII"_s), 0);
    EXPECT_THROW(GetSPB(8), Exception);
    // The first dot splits the item, and a number chosen by the second argument goes between the
    // parts: 2 puts in 12 and 4 puts in 10. Later dots stay, so 2.3.b becomes 2/12/3.b, and a
    // leading zero is kept.
    EXPECT_EQ(TabCSN(u"1.a"_s, 2), u"1/12/a");
    EXPECT_EQ(TabCSN(u"1.a"_s, 4), u"1/10/a");
    EXPECT_EQ(TabCSN(u"2.3.b"_s, 2), u"2/12/3.b");
    EXPECT_EQ(TabCSN(u"02.4."_s, 2), u"02/12/4.");
}

TEST_F(KonstrukceTables, PostingSetsLevelResistanceAndBuilding)
{
    add(tables.tbUzavery, u"Dveře"_s, u"{U1}"_s, u"02.2.b"_s);
    MemTable& t = tables.tbUzavery;
    EXPECT_EQ(t.asString(u"TabSPB"), u"II");
    EXPECT_EQ(t.asString(u"TabOdolnost"), u"15DP3");
    EXPECT_EQ(t.asString(u"Objekt"), u"{B1}");
    EXPECT_EQ(t.asString(u"NazevPU"), u"Kanceláře");
    EXPECT_EQ(t.asString(u"NazevObjektu"), u"Objekt A");
    EXPECT_EQ(t.asString(u"TabCSN"), u"02/12/2.b");
    // The second compartment of a higher level decides.
    t.edit();
    t.setValue(u"PU2", u"{U2}"_s);
    t.post();
    EXPECT_EQ(t.asString(u"TabSPB"), u"V");
    EXPECT_EQ(t.asString(u"TabOdolnost"), u"45DP2");
    EXPECT_EQ(t.asString(u"NazevPU2"), u"Sklad");
    // An edit that keeps both compartments leaves the values alone.
    t.edit();
    t.setValue(u"TabOdolnost", u"ručně"_s);
    t.post();
    EXPECT_EQ(t.asString(u"TabOdolnost"), u"ručně");
    // Without change tracking nothing is derived.
    owner.tracking = false;
    t.edit();
    t.setValue(u"PU2", QString());
    t.post();
    // With PU2 cleared only {U1} remains, which would give II; V shows that the old value was
    // kept.
    EXPECT_EQ(t.asString(u"TabSPB"), u"V");
    // Matches the four posts of this test: the added row and three edits, the one without tracking
    // included.
    EXPECT_EQ(owner.changes, 4);
}

// A document with rows of both tables and a chapter text, saved to a file and read back.
TEST_F(KonstrukceTables, DocumentRoundTripKeepsEveryField)
{
    MemTable& k = tables.tbKonstrukce;
    k.append();
    // Quotes, an ampersand and angle brackets have to survive being stored as XML.
    k.setValue(u"Nazev", u"Zeď \"plná\" & <cihla>, 30 cm"_s);
    k.setValue(u"Velikost", u"30 cm"_s);
    k.setValue(u"JeUzaver", false);
    k.setValue(u"Odolnost", 90);
    // The smallest 64-bit value, written as a subtraction because 9223372036854775808 does not fit
    // a signed literal.
    k.setValue(u"LzePouzitPro", qint64(-9223372036854775807LL - 1));
    k.setValue(u"DatumVytvoreni", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC));
    k.setValue(u"PlatnostCertifikatu", QDate(2030, 1, 1));
    k.setValue(u"R", true);
    k.setValue(u"E", false);
    k.setValue(u"GUID", u"{E3A0}\nřádek"_s);
    k.setValue(u"TabID", u"02.1.b"_s);
    k.setValue(u"TabNorma", 2);
    k.setValue(u"TabPol", 1);
    k.setValue(u"PU", u"{U2}"_s);
    k.post();
    add(k, u"Strop"_s, cVzor, u"04.1.a"_s);
    add(tables.tbUzavery, u"Dveře"_s, u"{U1}"_s, u"02.2.a"_s, u"{U2}"_s);
    tables.FilterPU(u"{U1}"_s); // saved whatever the filter

    QTemporaryDir dir;
    const QString file = dir.filePath(u"doc.kxc"_s);
    {
        // The writing document is destroyed at the end of this block, so what is read back can
        // come only from the file.
        tDataFile doc;
        tables.Save(doc);
        doc.WriteString(u"\\Objekt\\"_s, u"Uvod"_s, wsString, u"Kapitola: úvod, \"citace\""_s);
        doc.SaveToFile(file);
    }
    auto doc = tDataFile::CreateFromFile(file);
    // The second tables get a copy with the same compartments and buildings, so fields derived
    // from them can be compared too.
    Owner owner2 = owner;
    tKonstrukceTables reread(owner2);
    EXPECT_EQ(reread.Load(*doc), QStringList());
    EXPECT_EQ(doc->ReadString(u"\\Objekt\\"_s, u"Uvod"_s, {}), u"Kapitola: úvod, \"citace\"");
    for (auto [a, b] : {std::pair{&tables.tbKonstrukce, &reread.tbKonstrukce}, {&tables.tbUzavery, &reread.tbUzavery}}) {
        // FilterPU is still in force on the original tables. No row of tbKonstrukce has {U1} as
        // its compartment, so with the filter on the loop below would compare nothing there.
        a->setFiltered(false);
        ASSERT_EQ(a->storedCount(), b->storedCount());
        for (int r = 0; r < a->recordCount(); ++r)
            for (int f = 0; f < a->fieldCount(); ++f)
                EXPECT_EQ(a->viewValue(r, f), b->viewValue(r, f)) << a->field(f).name.toStdString() << " row " << r;
    }
    EXPECT_TRUE(reread.JeVzor());
    EXPECT_TRUE(reread.JePouzitaDB());
    // A new row after reading still gets a key above every key read.
    add(reread.tbKonstrukce, u"Nová"_s, u"{U1}"_s);
    QSet<qint64> keys;
    for (int r = 0; r < reread.tbKonstrukce.storedCount(); ++r)
        keys.insert(reread.tbKonstrukce.storedValue(r, reread.tbKonstrukce.fieldIndex(u"uqID")).toLongLong());
    // Two rows read and one added. A repeated key would collapse in the set and leave 2.
    EXPECT_EQ(keys.size(), 3);
}

TEST_F(KonstrukceTables, BrokenStoredTableOpensEmpty)
{
    tDataFile doc;
    // The XML breaks off inside a row tag, so the stream exists but cannot be parsed.
    doc.WriteStream(u"\\Objekt\\"_s, u"tbKonstrukce"_s, "<?xml version=\"1.0\"?><xml><rs:data><z:row"_ba);
    // A row posted beforehand shows that a failed read empties the table and does not leave the
    // old content standing.
    add(tables.tbKonstrukce, u"Stará"_s, u"{U1}"_s);
    const QStringList errors = tables.Load(doc);
    // The document has no stream for tbUzavery at all, and that is no error: the single message
    // belongs to the cut-off table.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(u"Tabulku konstrukcí nelze přečíst")) << errors[0].toStdString();
    EXPECT_EQ(tables.tbKonstrukce.storedCount(), 0);
    EXPECT_EQ(tables.tbUzavery.storedCount(), 0);
}

TEST_F(KonstrukceTables, HundredRowsCopiedAtOnceGetDistinctKeys)
{
    for (int i = 0; i < 100; ++i)
        add(tables.tbKonstrukce, u"K%1"_s.arg(i, 3, 10, QChar(u'0')), u"{U1}"_s);
    // The source is written {u1} while the rows hold {U1}, so compartments are matched without
    // regard to letter case.
    EXPECT_EQ(tables.CopyMaterial(u"{u1}"_s, u"{U2}"_s), 100);
    MemTable& t = tables.tbKonstrukce;
    QSet<qint64> keys;
    for (int r = 0; r < t.storedCount(); ++r)
        keys.insert(t.storedValue(r, t.fieldIndex(u"uqID")).toLongLong());
    // A hundred originals and a hundred copies; keys handed out twice within the one call would
    // make the set smaller.
    EXPECT_EQ(keys.size(), 200);
    tables.FilterPU(u"{U2}"_s);
    EXPECT_EQ(t.recordCount(), 100);
    EXPECT_EQ(t.asString(u"TabSPB"), u"V"); // the copies take their new compartment's level
    // Closures copied lose their second compartment.
    tables.ShowAll();
    add(tables.tbUzavery, u"Dveře"_s, u"{U1}"_s, u"02.2.a"_s, u"{U2}"_s);
    const QString key = tables.tbUzavery.asString(u"uqID");
    // With no source compartment the rows are chosen by the comma-separated keys. 999 matches no
    // row and is passed over, so the count is 1.
    EXPECT_EQ(tables.CopyUzavery(QString(), u"{U2}"_s, key + u",999"_s), 1);
    // The source row has {U2} only in PU2, so searching PU for it lands on the copy.
    tables.tbUzavery.locate(QStringView(u"PU"), QVariant(u"{U2}"_s));
    EXPECT_EQ(tables.tbUzavery.asString(u"PU2"), QString());
    EXPECT_NE(tables.tbUzavery.asString(u"uqID"), key);
}

// GUIDs that would break a filter written as text select exactly their own rows.
TEST_F(KonstrukceTables, CraftedGuidsFilterExactly)
{
    const QStringList guids{u"{A}' or PU<>'"_s, u"x' OR '1'='1"_s, u"*"_s, u"%"_s, u"PU='{B}'"_s,
                            u"\"q\" and (TabNorma=2)"_s, u"{A}"_s};
    for (const QString& g : guids)
        owner.useky.append({g, {g, 3, u"{B1}"_s}});
    for (int i = 0; i < guids.size(); ++i) {
        // Even numbers get an item of norm 2 and odd ones an item of norm 4, which gives the norm
        // filter below something to leave out.
        add(tables.tbKonstrukce, u"K%1"_s.arg(i), guids[i], i % 2 ? u"04.1.a"_s : u"02.1.a"_s);
        add(tables.tbUzavery, u"U%1"_s.arg(i), guids[i], u"02.2.a"_s);
    }
    for (int i = 0; i < guids.size(); ++i) {
        tables.FilterPU(guids[i]);
        EXPECT_EQ(names(tables.tbKonstrukce), QStringList{u"K%1"_s.arg(i)}) << guids[i].toStdString();
        EXPECT_EQ(names(tables.tbUzavery), QStringList{u"U%1"_s.arg(i)});
        // Replaces the filter set by FilterPU on this table. It keeps rows of norm 2 from other
        // compartments: for i = 0 that is K2, K4 and K6, for i = 1 it is K0, K2, K4 and K6.
        tables.tbKonstrukce.setFilter(tKonstrukceTables::OtherPUFilter(guids[i], 2));
        QStringList other;
        for (int j = 0; j < guids.size(); j += 2)
            if (j != i)
                other << u"K%1"_s.arg(j);
        EXPECT_EQ(names(tables.tbKonstrukce), other) << guids[i].toStdString();
    }
    tables.ShowAll();
    tables.DeleteData(guids[0]);
    // Only K0 goes. The last GUID, {A}, is also the beginning of the deleted one, yet its row
    // stays.
    EXPECT_EQ(tables.tbKonstrukce.recordCount(), guids.size() - 1);
    EXPECT_EQ(tables.tbUzavery.recordCount(), guids.size() - 1);
    EXPECT_FALSE(names(tables.tbKonstrukce).contains(u"K0"_s));
    EXPECT_EQ(tables.CopyMaterial(guids[1], u"{U1}"_s), 1);
}

TEST_F(KonstrukceTables, DeletingACompartmentKeepsPatternsAndIndexesFollowTheList)
{
    add(tables.tbKonstrukce, u"Vzor"_s, cVzor);
    add(tables.tbKonstrukce, u"B"_s, u"{U2}"_s);
    add(tables.tbKonstrukce, u"A"_s, u"{U1}"_s);
    // Rows are ordered by their compartment's place in owner.useky, with patterns in front. {U1}
    // comes before {U2}, so A moves ahead of B although it was posted later.
    tables.UpdateIndexyPU(tables.tbKonstrukce);
    EXPECT_EQ(names(tables.tbKonstrukce), (QStringList{u"Vzor"_s, u"A"_s, u"B"_s}));
    // Now {U2} leads the list and B has to come first, which also rules out an ordering by name.
    std::swap(owner.useky[0], owner.useky[1]);
    tables.UpdateIndexyPU(tables.tbKonstrukce);
    EXPECT_EQ(names(tables.tbKonstrukce), (QStringList{u"Vzor"_s, u"B"_s, u"A"_s}));
    tables.DeleteData(u"{U2}"_s);
    EXPECT_EQ(names(tables.tbKonstrukce), (QStringList{u"Vzor"_s, u"A"_s}));
    EXPECT_TRUE(tables.JeVzor());
}

TEST_F(KonstrukceTables, PickerAddsAndEditsRows)
{
    // Returning true accepts the rows put into vt, which then appear in tbKonstrukce. Returning
    // false, as in the last call of this test, drops the whole operation.
    auto picker = [](MemTable& vt, int, bool, bool, bool) {
        for (const auto* n : {u"Příčka", u"Stěna"}) {
            vt.append();
            vt.setValue(u"Nazev", QString::fromUtf16(n));
            vt.setValue(u"TabID", u"02.1.c"_s);
            vt.post();
        }
        return true;
    };
    ASSERT_TRUE(tables.NewMaterial(false, 0, false, 0, cVzor, false, true, u"{B1}"_s, picker));
    MemTable& t = tables.tbKonstrukce;
    EXPECT_EQ(names(t), (QStringList{u"Příčka"_s, u"Stěna"_s}));
    // A pattern belongs to no building, so Objekt holds cVzor even though {B1} is passed. Without
    // a compartment there is no level either, hence "-" and the "?" for the resistance.
    EXPECT_EQ(t.asString(u"Objekt"), cVzor);
    EXPECT_EQ(t.asString(u"TabOdolnost"), u"?");
    EXPECT_EQ(t.asString(u"TabSPB"), u"-");
    // Editing keeps the row's compartment and its key; the picker sees the row.
    t.first();
    t.edit();
    t.setValue(u"PU", u"{U2}"_s);
    t.post();
    const QString key = t.asString(u"uqID");
    QString seen;
    // cVzor is passed again although the row now belongs to {U2}; the checks below show that the
    // row's own compartment wins.
    ASSERT_TRUE(tables.NewMaterial(true, 0, false, 0, cVzor, false, false, u"{B1}"_s,
                                   [&seen](MemTable& vt, int, bool, bool, bool) {
                                       seen = vt.asString(u"Nazev");
                                       vt.edit();
                                       vt.setValue(u"Nazev", u"Příčka 2"_s);
                                       vt.post();
                                       return true;
                                   }));
    EXPECT_EQ(seen, u"Příčka");
    ASSERT_TRUE(t.locate(u"Nazev", u"Příčka 2"_s));
    EXPECT_EQ(t.asString(u"uqID"), key);
    EXPECT_EQ(t.asString(u"PU"), u"{U2}");
    EXPECT_EQ(t.asString(u"Objekt"), u"{B1}");
    EXPECT_EQ(t.storedCount(), 2);
    // A cancelled picker changes nothing.
    EXPECT_FALSE(tables.NewMaterial(false, 0, true, 0, cVzor, false, true, u"{B1}"_s,
                                    [](MemTable&, int, bool, bool, bool) { return false; }));
    EXPECT_EQ(t.storedCount(), 2);
}

TEST_F(KonstrukceTables, RowsOfOtherCompartmentsAreOfferedAndCopied)
{
    add(tables.tbKonstrukce, u"Zeď 02"_s, cVzor, u"02.1.a"_s);
    add(tables.tbKonstrukce, u"Zeď 04"_s, cVzor, u"04.1.a"_s);
    add(tables.tbKonstrukce, u"Vlastní"_s, u"{U1}"_s, u"02.1.a"_s);
    add(tables.tbUzavery, u"Dveře"_s, cVzor, u"02.2.a"_s, u"{U2}"_s);
    tables.FilterPU(u"{U1}"_s);
    QString title;
    QStringList offered;
    // Of the constructions, "Zeď 04" is not offered because its norm is not 2, and "Vlastní"
    // because it already belongs to {U1}.
    const bool ok = tables.NewUseMaterial(
        0, u"{U1}"_s, u"Kanceláře"_s, 2,
        [&](const QString& t, MemTable* k, MemTable* u, QList<qint64>& ck, QList<qint64>& cu) {
            title = t;
            offered = names(*k) + names(*u);
            // The choice goes back as uqID values in the two lists, one for each table.
            ck << k->viewValue(0, k->fieldIndex(u"uqID")).toLongLong();
            cu << u->viewValue(0, u->fieldIndex(u"uqID")).toLongLong();
            return true;
        });
    ASSERT_TRUE(ok);
    EXPECT_EQ(title, u"Výběr konstrukce pro použití v PU \"Kanceláře\"");
    EXPECT_EQ(offered, (QStringList{u"Zeď 02"_s, u"Dveře"_s}));
    // The state from before: filtered to the compartment, now with the copies.
    EXPECT_EQ(names(tables.tbKonstrukce), (QStringList{u"Vlastní"_s, u"Zeď 02"_s}));
    ASSERT_EQ(tables.tbUzavery.recordCount(), 1);
    // The source closure had {U2} in PU2. The copy drops it, so its level comes from {U1} alone
    // and is II, not V.
    EXPECT_EQ(tables.tbUzavery.asString(u"PU2"), QString());
    EXPECT_EQ(tables.tbUzavery.asString(u"TabSPB"), u"II");
    // In this mode only closures are chosen and the construction table arrives as a null pointer,
    // so a callback has to be ready for that.
    EXPECT_FALSE(tables.NewUseMaterial(2, u"{U1}"_s, u"Kanceláře"_s, 2,
                                       [&](const QString& t, MemTable* k, MemTable*, QList<qint64>&, QList<qint64>&) {
                                           title = t;
                                           EXPECT_EQ(k, nullptr);
                                           return false;
                                       }));
    EXPECT_EQ(title, u"Výběr uzávěrů pro použití v PU \"Kanceláře\"");
}

} // namespace
