// The tables of fire-safety levels of the protocol: the reached levels picked out.
#include "core/ProtocolFixture.h"

#include "model/base/Objekty.h"
#include "standards/StandardsTables.h"
#include "workspace/report/TabulkySPB.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct StupenCase
{
    const char16_t* line;
    std::set<int> S;
    const char16_t* marker;
    bool longTab;
    const char16_t* expected;
};

TEST(ZvyrazniStupen, KeepsTheReachedLevelsAndTheConstruction)
{
    const StupenCase cases[] = {
        // The short form keeps the item, the construction and the reached levels, marked.
        {u"\ta) v podzemních podlažích\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1", {3}, u"^B", false,
         u"^3\ta) v podzemních podlažích\t^B60DP1^B"},
        {u"\ta)\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1", {1, 7}, u"^B", false,
         u"^3\ta)\t^B30DP1^B\t^B180DP1^B"},
        // The long form keeps every cell and marks only the reached ones.
        {u"\ta)\t30DP1\t45DP1\t60DP1\t90DP1\t120DP1\t180DP1\t180DP1", {3}, u"^B", true,
         u"^3\ta)\t30DP1\t45DP1\t^B60DP1^B\t90DP1\t120DP1\t180DP1\t180DP1"},
        // A group line has only its construction.
        {u"1\tPožární stěny a požární stropy", {3}, u"^B", false, u"^31\tPožární stěny a požární stropy"},
        // The head without a marker; a line that begins with "\" is kept whole.
        {u"^BPol.\tStavební konstrukce\tI.\tII.\tIII.", {2}, u"", false, u"^3^BPol.\tStavební konstrukce\tII."},
        {u"\\\tpozn.\t15\t30\t45", {2}, u"^B", false, u"^3\tpozn.\t15\t30\t45"},
        // The coefficient column of ČSN 73 0804 is the eighth numbered cell.
        {u"\tb)\t15+\t30+\t45+\t60+\t90+\t120/DP1\t180/DP1\t1,0", {2, 8}, u"^B", false,
         u"^3\tb)\t^B30+^B\t^B1,0^B"},
        // A level beyond the line's cells and an empty level set.
        {u"\tc)\t15\t30", {5}, u"^B", false, u"^3\tc)"},
        {u"\tc)\t15\t30", {}, u"^B", true, u"^3\tc)\t15\t30"},
    };
    for (const StupenCase& c : cases)
        EXPECT_EQ(ZvyrazniStupen(QString::fromUtf16(c.line), c.S, QString::fromUtf16(c.marker), c.longTab),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.line).toStdString();
}

struct TabulkaCase
{
    bool ctyrka;          // the ČSN 73 0804 table (else 0802)
    std::set<int> levels;
    bool longTab;
    int columns;          // tab stops of the head
    const char16_t* head; // the head as laid out
    const char16_t* row;  // the first item row as laid out
};

TEST(TabulkaSPB, CarriedTablesByLevelsAndForm)
{
    const StandardsTables& t = StandardsTables::instance();
    const TabulkaCase cases[] = {
        {false, {3}, false, 3, u"^3^BPol.\tStavební konstrukce\tIII.", u"^3\ta) v podzemních podlažích\t^B60DP1^B"},
        {false, {3}, true, 9, u"^3^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII.",
         u"^3\ta) v podzemních podlažích\t30DP1\t45DP1\t^B60DP1^B\t90DP1\t120DP1\t180DP1\t180DP1"},
        {false, {2, 4}, false, 4, u"^3^BPol.\tStavební konstrukce\tII.\tIV.",
         u"^3\ta) v podzemních podlažích\t^B45DP1^B\t^B90DP1^B"},
        // The coefficient column stays in the short form of ČSN 73 0804.
        {true, {2}, false, 4, u"^3^BPol.\tStavební konstrukce\tII.\tSouč.k^-9^#",
         u"^3\ta) v podzemních podlažích\t^B45/DP1^B\t^B1,3^B"},
        {true, {2}, true, 10, u"^3^BPol.\tStavební konstrukce\tI.\tII.\tIII.\tIV.\tV.\tVI.\tVII.\tSouč.k^-9^#",
         u"^3\ta) v podzemních podlažích\t30/DP1\t^B45/DP1^B\t60/DP1\t90/DP1\t120/DP1\t180/DP1\t180/DP1\t^B1,3^B"},
    };
    for (const TabulkaCase& c : cases) {
        const QStringList& lines = c.ctyrka ? t.Tab9 : t.Tab12;
        const tRozvrhSPB tab = RozvrhniTabulkuSPB(lines, c.levels, c.ctyrka ? 10 : 12, c.ctyrka ? 4 : 2, c.longTab);
        SCOPED_TRACE(QString::fromUtf16(c.head).toStdString());
        EXPECT_EQ(tab.Nadpis, c.ctyrka ? u"^7Tabulka 10 z ČSN 73 0804^3"_s : u"^7Tabulka 12 z ČSN 73 0802^3"_s);
        EXPECT_EQ(tab.Hlavicka, QString::fromUtf16(c.head));
        ASSERT_EQ(tab.Tabs.size(), c.columns);
        EXPECT_EQ(tab.Tabs[0].tab, 4);
        EXPECT_EQ(tab.Tabs[0].tabA, tbaCenter);
        EXPECT_EQ(tab.Tabs[1].tab, 42);
        EXPECT_EQ(tab.Tabs[1].tabA, tbaLeft);
        EXPECT_EQ(tab.Tabs.back().tab, 6);
        ASSERT_GE(tab.Radky.size(), 2);
        EXPECT_EQ(tab.Radky[1], QString::fromUtf16(c.row));
        // Every line with a tab is counted, the head included; the rows are all of them but the head.
        EXPECT_EQ(tab.PocetRadku, tab.Radky.size() + 1);
        // The carried tables say that their notes are not carried.
        ASSERT_EQ(tab.Poznamky.size(), 1);
        EXPECT_TRUE(tab.Poznamky[0].contains(c.ctyrka ? u"ČSN 73 0804"_s : u"ČSN 73 0802"_s));
    }
}

TEST(TabulkaSPB, NotesWithoutAnEmptyLineAndTheWidestTable)
{
    // Without an empty line the notes follow the line at the position of the row count.
    const QStringList lines{u"^BPol.\tKonstrukce\tI.\tII."_s, u"\ta)\t15\t30"_s, u"Poznámka"_s};
    const tRozvrhSPB t = RozvrhniTabulkuSPB(lines, {1}, 12, 2, false);
    EXPECT_EQ(t.Radky, QStringList{u"^3\ta)\t^B15^B"_s});
    EXPECT_EQ(t.Poznamky, QStringList{u"Poznámka"_s});

    // A table has at most eleven columns.
    QString head = u"Pol.\tKonstrukce"_s;
    for (int i = 1; i <= 12; ++i)
        head += u"\t%1"_s.arg(i);
    EXPECT_EQ(RozvrhniTabulkuSPB({head}, {}, 12, 2, true).Tabs.size(), 11);
    EXPECT_TRUE(RozvrhniTabulkuSPB({}, {1}, 12, 2, false).Hlavicka.isEmpty());
}

class TabulkaSPBProtokol : public test::ProtocolTest
{
};

TEST_F(TabulkaSPBProtokol, TheTablePrintsItsReachedLevelsBold)
{
    tisk.BeginDoc();
    tisk.Clear();
    TiskniTabulkuSPB(tisk, RozvrhniTabulkuSPB(StandardsTables::instance().Tab12, {3}, 12, 2, false));
    tisk.EndDoc();
    const QList<QTextTable*> tables = test::tablesOf(doc());
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables[0];
    EXPECT_EQ(t->columns(), 3);
    EXPECT_EQ(test::rowCells(t, 0), (QStringList{u"Pol."_s, u"Stavební konstrukce"_s, u"III."_s}));
    EXPECT_EQ(test::rowCells(t, 2), (QStringList{QString(), u"a) v podzemních podlažích"_s, u"60DP1"_s}));
    // The level's cell is bold, the construction is not.
    const QTextBlock level = t->cellAt(2, 2).firstCursorPosition().block();
    const QTextBlock construction = t->cellAt(2, 1).firstCursorPosition().block();
    EXPECT_TRUE(styles().text(test::runsOf(level).at(0).style).bold);
    EXPECT_FALSE(styles().text(test::runsOf(construction).at(0).style).bold);
    EXPECT_TRUE(test::plainText(doc()).contains(u"Tabulka 12 z ČSN 73 0802"_s));
    EXPECT_TRUE(test::plainText(doc()).contains(u"Poznámky pod tabulkou program neobsahuje"_s));
}

} // namespace
} // namespace kx
