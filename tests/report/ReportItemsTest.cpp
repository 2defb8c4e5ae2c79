#include "ReportTestUtil.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The grid of a table: each cell's text, "^" where a span above covers it, "<" where one on
// the left does; rows joined by "/".
QString grid(const ItemTable& t)
{
    QStringList rows;
    for (int r = 0; r < t.rows; ++r) {
        QStringList cells;
        for (int c = 0; c < t.cols; ++c) {
            if (t.exists(r, c)) {
                QString text;
                for (const ReportItem& i : t.cell(r, c).content)
                    text += itemText(i);
                const ItemCell& cell = t.cell(r, c);
                if (cell.rowSpan > 1 || cell.colSpan > 1)
                    text += u"(%1x%2)"_s.arg(cell.rowSpan).arg(cell.colSpan);
                cells.append(text);
            } else {
                // Covered from the left when the covering cell starts in this row.
                bool left = false;
                for (int cc = c - 1; cc >= 0; --cc)
                    if (t.exists(r, cc) && cc + t.cell(r, cc).colSpan > c)
                        left = true;
                cells.append(left ? u"<"_s : u"^"_s);
            }
        }
        rows.append(cells.join(u','));
    }
    return rows.join(u'/');
}

ItemTable tableOf(const QString& body)
{
    const ItemList items = bodyItems(body);
    for (const ReportItem& i : items)
        if (i.table())
            return *i.table();
    return {};
}

const QString threeByTwo = u"table rows=3 cols=2\n"
                           u"  cell 0,0\n    p 0: A\n  cell 0,1 span=2x1\n    p 0: B\n"
                           u"  cell 1,0 bg=#c0c0c0\n    p 0: C\n  cell 2,0 span=1x2\n    p 0: D\n"_s;

TEST(ReportItemsTest, InsertedRowsTakeTheLookOfTheirRowAndWidenCrossingSpans)
{
    ItemTable t = tableOf(threeByTwo);
    ASSERT_EQ(grid(t), u"A,B(2x1)/C,^/D(1x2),<"_s);
    t.insertRows(1, 2, {1});
    EXPECT_EQ(grid(t), u"A,B(4x1)/,^/,^/C,^/D(1x2),<"_s);
    EXPECT_EQ(t.cell(1, 0).background, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(t.cell(2, 0).background, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_FALSE(t.cell(0, 0).background.isValid());
    // Below a span, nothing crosses.
    t.insertRows(4, 1, {0});
    EXPECT_EQ(grid(t), u"A,B(4x1)/,^/,^/C,^/,/D(1x2),<"_s);
}

TEST(ReportItemsTest, RemovedRowsShrinkOrMoveSpans)
{
    ItemTable t = tableOf(threeByTwo);
    t.removeRows(1, 1);
    EXPECT_EQ(grid(t), u"A,B/D(1x2),<"_s);
    ItemTable u = tableOf(threeByTwo);
    u.removeRows(0, 1);
    EXPECT_EQ(grid(u), u"C,B/D(1x2),<"_s); // the span starting in the removed row moves below it
    ItemTable w = tableOf(threeByTwo);
    w.removeRows(0, 3);
    EXPECT_EQ(w.rows, 0);
}

TEST(ReportItemsTest, MergingNeedsEverySpanInsideAndKeepsTheContents)
{
    ItemTable t = tableOf(threeByTwo);
    EXPECT_FALSE(t.canMerge(0, 0, 2, 1) && t.canMerge(1, 1, 2, 1)); // (1,1) lies in B's span
    EXPECT_FALSE(t.canMerge(1, 0, 2, 1)); // D spans two columns
    EXPECT_TRUE(t.canMerge(0, 0, 2, 1));
    t.merge(0, 0, 2, 1);
    EXPECT_EQ(grid(t), u"AC(2x1),B(2x1)/^,^/D(1x2),<"_s);
    EXPECT_TRUE(t.canMerge(0, 0, 3, 2));
}

TEST(ReportItemsTest, ReplacingItemsKeepsTheLayoutOfWhatFollows)
{
    // A marker alone in its paragraph takes the paragraph with it.
    ItemList items = bodyItems(u"p 0: a\np 1/1 !: {var M}\np 0: b\n"_s);
    replaceItems(items, 1, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].text, u"b"_s);
    // A marker that starts a paragraph hands the start, its style and page break on.
    items = bodyItems(u"p 0: a\np 1/1 !: {var M}b{br}c\n"_s);
    replaceItems(items, 1, 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[1].paraStart && items[1].pageBreak);
    EXPECT_EQ(items[1].paraNo, 1);
    EXPECT_TRUE(items[2].lineBreak);
    // A marker after a line break hands the line break on.
    items = bodyItems(u"p 0: a{br}{var M}b\n"_s);
    replaceItems(items, 1, 1);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[1].lineBreak);
    // Inserted items stand where the marker stood.
    items = bodyItems(u"p 0: a\np 1: {var M}b\n"_s);
    replaceItems(items, 1, 1, {ReportItem::makeText(u"x"_s, 0), ReportItem::makeText(u"y"_s, 0)});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[1].paraStart);
    EXPECT_EQ(items[1].paraNo, 1);
    EXPECT_FALSE(items[3].paraStart);
}

TEST(ReportItemsTest, ItemsWriteBackToTheSameDocument)
{
    RichDocument doc;
    readBody(doc, u"p 0: a {1:b}{br}{br}c {var V}\np 2 !: nadpis\n"_s + threeByTwo
                      + u"p 0:\n"_s + u"table rows=1 cols=1\n  cell 0,0\n    p 0: x\n"_s);
    const QString before = WriteTemplateText(doc);
    RichDocument copy;
    copy.setStyles(doc.styles());
    writeItems(copy, copy.document(), readItems(doc.document()));
    EXPECT_EQ(WriteTemplateText(copy), before);
    // The native format keeps all of it too.
    RichDocument back;
    back.load(doc.save());
    EXPECT_EQ(WriteTemplateText(back), before);
}

} // namespace
} // namespace kx::test
