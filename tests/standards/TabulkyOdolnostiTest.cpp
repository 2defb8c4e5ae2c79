/*
 * Checks the fixed set of usage items, their bit masks and the choice built on them. Each item
 * owns one bit of a 64-bit mask, and masks convert to comma-separated ID lists and back.
 * Resistance and item data are read by ID only while an availability callback says yes. Named
 * masks are stored as text in an ini. The choice object shows the items as two trees, and ticks
 * made there come out again as an ID list or a mask.
 */
#include "core/settings/IniFile.h"
#include "standards/TabulkyOdolnosti.h"
#include "standards/VolbaPouziti.h"

#include <QMap>

#include "support/MemoryIni.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The tables with the database there (or not) for one test.
class UsageTables : public ::testing::Test
{
protected:
    // The callback reads the flag at each call, so a test can switch availability off halfway
    // through.
    void SetUp() override
    {
        SetUsageTablesAvailability([this] { return available; });
    }
    // The callback holds a pointer to this fixture and must be removed before the fixture is
    // destroyed.
    void TearDown() override { SetUsageTablesAvailability({}); }
    bool available = true;
};

// The 1 is widened before the shift, since shifting an int by 32 or more is undefined. i must be
// between 0 and 63.
constexpr std::uint64_t Bit(int i)
{
    return std::uint64_t(1) << i;
}

// The bit is the item's position, so a change of order would change the meaning of stored masks.
// Positions 0 to 30 have Norma 2 and 31 to 62 have Norma 4, which leaves bit 63 free.
TEST(UsageStore, ItemsTakeTheirBitsInSourceOrder)
{
    const auto& items = tTabulkyOdolnosti::Instance().Items();
    // Stops the test on a wrong size, because fixed positions up to 62 are read below.
    ASSERT_EQ(items.size(), 63u);
    int closures = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Maska, Bit(static_cast<int>(i))) << items[i].ID.toStdString();
        EXPECT_EQ(items[i].Norma, i < 31 ? 2 : 4);
        // Uzaver is a flag, so the sum counts the items that have it set.
        closures += items[i].Uzaver;
    }
    EXPECT_EQ(closures, 16);
    EXPECT_EQ(items[0].ID, u"02.1.a");
    EXPECT_EQ(items[10].ID, u"02.3.b.");
    EXPECT_EQ(items[28].ID, u"02.12.a");
    EXPECT_EQ(items[30].ID, u"02.12.c");
    EXPECT_EQ(items[31].ID, u"04.1.a");
    EXPECT_EQ(items[62].ID, u"04.13.c");
    // The group text joins the sub-point; the item text keeps its leading blanks.
    const auto* i = tTabulkyOdolnosti::Instance().Find(u"02.3.a.1"_s);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->Popis, u"Obvodové stěny, viz 8.4.1 a 8.4.10, a) zajišťující stabilitu objektu nebo jeho části");
    EXPECT_EQ(i->Umisteni, u"  1) v podzemních podlažích");
    EXPECT_EQ(i->Polozka, 3);
    // Exact, case-sensitive look-up.
    EXPECT_FALSE(tTabulkyOdolnosti::Instance().Find(u"02.1.A"_s));
}

// clang-format off
struct MaskCase { std::uint64_t mask; const char16_t* ids; };
// The IDs come out in bit order, and some of them end in a period that belongs to the ID.
const MaskCase kMasks[] = {
    {0,                        u""},
    {Bit(0) | Bit(31),         u"02.1.a,04.1.a"},
    {Bit(11) | Bit(59),        u"02.4.,04.12."},
    {Bit(0) | Bit(63),         u"02.1.a"},           // bit 63 belongs to no item
    {Bit(30) | Bit(62),        u"02.12.c,04.13.c"},
};
// clang-format on

TEST(UsageStore, MasksAndIdListsConvertBothWays)
{
    for (const auto& c : kMasks) {
        EXPECT_EQ(Pouziti2String(c.mask), QString::fromUtf16(c.ids)) << c.mask;
        // Bit 63 has no ID to carry it through the text, so it is lost on the way back and is
        // masked out of the expected value.
        EXPECT_EQ(String2Pouziti(QString::fromUtf16(c.ids)), c.mask & ~Bit(63)) << c.mask;
    }
    // IDs that name no item are ignored, the match is exact.
    EXPECT_EQ(String2Pouziti(u"02.4.,nic,02.1.A,05.1"_s), Bit(11));
}

// clang-format off
struct IdCase { const char16_t* id; int norma; int pol; };
// The first number must be 02 or 04, otherwise both results are 0, even for the 1 in "05.1". A
// group that is missing or not a number gives 0 and leaves the norm as found.
const IdCase kIds[] = {
    {u"02.10.a.1.viz.1a", 2, 10},
    {u"02.4.",            2, 4},
    {u"02.12",            2, 12},
    {u"05.1",             0, 0},
    {u"02",               2, 0},
    {u"04.x.a",           4, 0},
    {u"",                 0, 0},
};
// clang-format on

TEST(UsageStore, NormaAndGroupOfAnId)
{
    for (const auto& c : kIds) {
        const QString id = QString::fromUtf16(c.id);
        EXPECT_EQ(NormaFromID(id), c.norma) << id.toStdString();
        EXPECT_EQ(PolFromID(id), c.pol) << id.toStdString();
    }
}

// clang-format off
struct OdolnostCase { const char16_t* id; int spb; bool found; const char16_t* value; };
// Rows that are not found expect the text the value had before the call, which shows that a failed
// look-up does not write to it.
const OdolnostCase kOdolnosti[] = {
    {u"04.11.a.1.viz.1a", 5, true,  u"120/DP1"},
    {u"02.1.a",           1, true,  u"30DP1"},
    {u"02.1.a",           7, true,  u"180DP1"},
    {u"02.3.a.3",         1, true,  u"15+ viz. pozn.1"},
    {u"02.8.",            4, true,  u"*/DP3"},
    {u"02.12.b",          5, true,  u"-"},
    {u"nic",              0, true,  u"?"},            // level 0 looks nothing up
    {u"nic",              3, false, u"puvodni"},
    {u"02.1.A",           3, false, u"puvodni"},
};
// clang-format on

TEST_F(UsageTables, RequiredResistanceByLevel)
{
    for (const auto& c : kOdolnosti) {
        QString value = u"puvodni"_s;
        EXPECT_EQ(DejOdolnost(QString::fromUtf16(c.id), c.spb, value), c.found) << c.spb;
        EXPECT_EQ(value, QString::fromUtf16(c.value));
    }
    // Without the tables even level 0 fails, although it needs no item when they are available.
    available = false;
    QString value = u"puvodni"_s;
    EXPECT_FALSE(DejOdolnost(u"02.1.a"_s, 1, value));
    EXPECT_FALSE(DejOdolnost(u"02.1.a"_s, 0, value));
    EXPECT_EQ(value, u"puvodni");
}

TEST_F(UsageTables, DataOfAnItem)
{
    // value starts filled, so the empty result below proves that a successful call without a
    // column name clears it.
    QString popis, umisteni, value = u"x"_s;
    ASSERT_TRUE(DejData(u"04.13.c"_s, QString(), popis, umisteni, value));
    EXPECT_EQ(umisteni.size(), 100);
    // The escape makes the no-break space visible; an ordinary blank here would not match.
    EXPECT_TRUE(umisteni.contains(u"pásy v\u00a0obvodových"));
    EXPECT_EQ(value, QString());
    ASSERT_TRUE(DejData(u"04.11.a.2"_s, u"k9"_s, popis, umisteni, value));
    EXPECT_EQ(value, QString());
    ASSERT_TRUE(DejData(u"04.1.a"_s, u"K9"_s, popis, umisteni, value));
    EXPECT_EQ(value, u"1,3");
    EXPECT_EQ(popis, u"Požární stěny a stropy (viz 9.2 a 9.3)");
    ASSERT_TRUE(DejData(u"02.4."_s, u"SPB1"_s, popis, umisteni, value));
    EXPECT_EQ(value, u"15 viz. pozn.1");
    EXPECT_EQ(umisteni, u"Nosné konstrukce střech ");

    // A failed call leaves all three outputs alone, both for an unknown ID and for unavailable
    // tables. The three x joined below show it.
    popis = umisteni = value = u"x"_s;
    EXPECT_FALSE(DejData(u"02.99"_s, QString(), popis, umisteni, value));
    available = false;
    EXPECT_FALSE(DejData(u"02.4."_s, QString(), popis, umisteni, value));
    EXPECT_EQ(popis + umisteni + value, u"xxx");
}

TEST(UsageDefinitions, StoredAsSortedCommaTextOfSignedMasks)
{
    test::MemoryIni ini;
    // The entry with blanks in its name is quoted as a whole. Its number is bit 63 read as a
    // signed 64-bit value, so the sign must survive reading and writing. "Bad=x" is kept with mask
    // 0, and "bez" has no equals sign and is dropped, which leaves three entries.
    ini.values[u"TabulkyOdolnosti/Definice"_s] = u"zed=3,\"Dveře a okna=-9223372036854775808\",Bad=x,bez"_s;
    const auto list = ReadDefinice(ini);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].Name, u"Bad");
    EXPECT_EQ(list[0].Maska, 0u);
    EXPECT_EQ(list[1].Name, u"Dveře a okna");
    EXPECT_EQ(list[1].Maska, Bit(63));
    EXPECT_EQ(list[2].Maska, 3u);
    WriteDefinice(ini, list);
    // The unreadable mask is written back as 0, and the order is the sorted one, not that of the
    // source.
    EXPECT_EQ(ini.values[u"TabulkyOdolnosti/Definice"_s], u"Bad=0,\"Dveře a okna=-9223372036854775808\",zed=3");
    EXPECT_TRUE(ReadDefinice(test::MemoryIni()).isEmpty());
}

// Gives the index of the first node whose full name matches exactly, or -1. Indexes are looked up
// after each Setup, because the mode decides which nodes exist.
int Node(const tVolbaPouziti& v, int tree, const QString& fullName)
{
    const auto& t = v.tree(tree);
    for (int i = 0; i < static_cast<int>(t.Nodes.size()); ++i)
        if (t.FullName(i) == fullName)
            return i;
    return -1;
}

TEST(UsageChoice, SingleModeKeepsOneItem)
{
    tVolbaPouziti v;
    // The last two arguments select closures instead of constructions and multiple instead of
    // single choice.
    v.Setup(QString(), tzNorma02, false, false);
    EXPECT_FALSE(v.tree(1).Shown);
    EXPECT_FALSE(v.PropojVisible());
    // No closures and no root left for the closures' group 2.
    EXPECT_EQ(Node(v, 0, u"02.2"_s), -1);
    EXPECT_EQ(Node(v, 0, u"02.2.a"_s), -1);
    EXPECT_EQ(Node(v, 0, u"02.10.b.2"_s), -1);
    const int a = Node(v, 0, u"02.1.a"_s), b = Node(v, 0, u"02.1.b"_s);
    ASSERT_GE(a, 0);
    v.Click(0, a);
    // The second click moves the tick, so only b remains. Its root has other items that are not
    // ticked and is therefore partly ticked.
    v.Click(0, b);
    EXPECT_EQ(v.Result(), u"02.1.b");
    EXPECT_EQ(v.tree(0).Nodes[v.tree(0).Nodes[b].Parent].State, tVolbaPouziti::Partly);
    // Clicking the ticked item again clears it and leaves nothing chosen.
    v.Click(0, b);
    EXPECT_EQ(v.Result(), QString());
    // A root of several items only opens or closes.
    EXPECT_TRUE(v.Click(0, Node(v, 0, u"02.1"_s)));
    // A root of one item ticks that item alone.
    EXPECT_FALSE(v.Click(0, Node(v, 0, u"02.4"_s)));
    EXPECT_EQ(v.Result(), u"02.4.");
}

TEST(UsageChoice, LinkedItemsFollowInMultiMode)
{
    tVolbaPouziti v;
    v.Setup(QString(), tzNormaAll, false, true);
    ASSERT_TRUE(v.PropojVisible());
    // Clicking a root in multi mode ticks all its items, here four, and the link ticks the four of
    // 04.1 in the other tree. That tree's root is then fully ticked.
    v.Click(0, Node(v, 0, u"02.1"_s));
    EXPECT_EQ(v.Result(), u"02.1.a,02.1.b,02.1.c,02.1.d,04.1.a,04.1.b,04.1.c,04.1.d");
    EXPECT_EQ(v.tree(1).Nodes[Node(v, 1, u"04.1"_s)].State, tVolbaPouziti::Ticked);
    v.Click(0, Node(v, 0, u"02.8."_s));
    EXPECT_TRUE(v.Result().contains(u"04.9."));
    const QString before = v.Result();
    // This item has no linked partner: the result grows by its own ID only.
    v.Click(0, Node(v, 0, u"02.10.b.1"_s));
    EXPECT_EQ(v.Result(), u"02.1.a,02.1.b,02.1.c,02.1.d,02.8.,02.10.b.1,04.1.a,04.1.b,04.1.c,04.1.d,04.9.");
    EXPECT_NE(before, v.Result());
    // Without the link nothing follows.
    v.Propoj = false;
    // Clears the first tree only, so the result now begins with the IDs of the second.
    v.UntickAll(0);
    EXPECT_TRUE(v.Result().startsWith(u"04.1.a"));
}

TEST(UsageChoice, ModesAndIncomingIds)
{
    tVolbaPouziti v;
    // The filter mode keeps closures and constructions in both trees.
    v.Setup(u"02.2.A,04.13.c"_s, tzSetFilter, false, true);
    EXPECT_GE(Node(v, 0, u"02.2.a"_s), 0);
    EXPECT_GE(Node(v, 0, u"02.1.a"_s), 0);
    // The incoming "02.2.A" is matched regardless of case and returned in its stored spelling,
    // unlike in String2Pouziti.
    EXPECT_EQ(v.Result(), u"02.2.a,04.13.c");
    // 02.1.a to 02.1.d take bits 0 to 3, so 02.2.a is bit 4.
    EXPECT_EQ(v.TickedMask(), Bit(4) | Bit(62));
    EXPECT_EQ(v.UnknownIDs(), QString());
    // Closures only: group 1 of constructions has no root.
    v.Setup(QString(), tzNorma04, true, true);
    EXPECT_FALSE(v.tree(0).Shown);
    EXPECT_EQ(Node(v, 1, u"04.1"_s), -1);
    EXPECT_GE(Node(v, 1, u"04.13.b"_s), 0);
    v.TickAll(1);
    // Expected are the closures of the second tree alone; the hidden first tree adds nothing.
    EXPECT_EQ(v.TickedMask(), String2Pouziti(u"04.2.a,04.2.b,04.2.c,04.11.b.1.viz.2a,04.11.b.1.viz.2b,"
                                             u"04.11.b.1.viz.2c,04.11.b.2,04.13.b"_s));
    v.InvertAll(1);
    EXPECT_EQ(v.Result(), QString());
    // Bits 31 to 34 are the four items of 04.1, so bit 35 is 04.2.a. Bit 0 belongs to an item this
    // mode does not offer and is dropped.
    v.ApplyMask(Bit(35) | Bit(0));
    EXPECT_EQ(v.Result(), u"04.2.a");
    EXPECT_EQ(tVolbaPouziti::Caption(tzPouziti, true), u"Výběr možného rozsahu použití požárních uzávěrů dle ČSN");
}

} // namespace
