// The report structure a template carries, read as the chapter-text panel reads it: the stored
// value decoded, the tree of listed chapters, the edit names and the filter by the project's
// attributes.
#include "report/ChapterTreeFixture.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/table/MemTableStream.h"
#include "core/text/Cp1250.h"
#include "report/ChapterTree.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::ChapterRow;
using kx::test::ReportStructTable;

namespace {

// Turns node numbers into names in the same order, so a failed comparison shows readable chapters.
QStringList Names(const ChapterTree& tree, const QList<int>& nodes)
{
    QStringList out;
    for (int n : nodes)
        out << tree.Node(n).jmeno;
    return out;
}

} // namespace

TEST(ChapterTree, TheStoredValueRoundTripsAndABrokenOneRaisesLeavingTheTable)
{
    MemTable source;
    ReportStructTable(source, {ChapterRow{1, 0, 1, u"Úvod"_s}});
    const QByteArray stream = SaveToStream(source);
    const QString value = ReportStructValue(stream);
    // The value is text and the stream is bytes, so this holds only if the conversion loses no
    // byte.
    EXPECT_EQ(ReportStructStream(value), stream);

    // A compressed byte with no character in the code page travels as its control character.
    QByteArray odd = stream;
    odd.append(char(0x90));
    EXPECT_EQ(ReportStructStream(ReportStructValue(odd)), odd);

    MemTable table;
    LoadReportStruct(table, value);
    ASSERT_EQ(table.recordCount(), 1);
    // One column for each of the 26 values that the fixture appends per row.
    EXPECT_EQ(table.fieldCount(), 26);
    EXPECT_THROW(LoadReportStruct(table, u"nejsou to data"_s), Exception);
    // The row loaded before is still there: the bad value is rejected before the table is touched.
    EXPECT_EQ(table.recordCount(), 1);
    // An empty value is not an error but means no structure, so it empties the table.
    LoadReportStruct(table, QString());
    EXPECT_EQ(table.recordCount(), 0);
}

TEST(ChapterTree, EditNamesFollowOldEditorThenEditorThenTheGuid)
{
    struct Case
    {
        QString oldEditor, editor, guid, expected;
    };
    // The first name that is not empty wins, in the order old editor, editor, guid. Spaces become
    // underscores, while braces and hyphens are dropped: "{x-y} z" gives xy_z. A name made from
    // the guid also gets the prefix RVE_.
    const Case cases[] = {
        {u"PopisStavby"_s, u"Jiny"_s, u"{A}"_s, u"PopisStavby"_s},
        {QString(), u"Popis objektu"_s, u"{A}"_s, u"Popis_objektu"_s},
        {QString(), QString(), u"{0A1B-2C3D}"_s, u"RVE_0A1B2C3D"_s},
        {QString(), u"{x-y} z"_s, QString(), u"xy_z"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChapterEditName(c.oldEditor, c.editor, c.guid), c.expected) << c.expected.toStdString();
}

TEST(ChapterTree, ListsPrintedChaptersAndTheAttachmentsInTheirOrder)
{
    MemTable table;
    ChapterRow notPrinted{5, 0, 3, u"Nevytištěná"_s};
    notPrinted.tisk = false;
    ChapterRow prilohy{6, 0, 4, u"Přílohy"_s};
    prilohy.tisk = false;
    // This old editor name marks the attachments, which are listed although they are not printed.
    prilohy.oldEditor = u"prilohy"_s;
    // Printed itself, but its parent is not listed, so it has no place in the tree.
    ChapterRow underHidden{7, 5, 1, u"Pod nevytištěnou"_s};
    ReportStructTable(table, {ChapterRow{1, 0, 2, u"Druhá"_s}, ChapterRow{2, 0, 1, u"První"_s},
                              ChapterRow{3, 1, 2, u"2.2"_s}, ChapterRow{4, 1, 1, u"2.1"_s}, notPrinted, prilohy,
                              underHidden});
    ChapterTree tree;
    tree.Build(table);
    // The order comes from the third number of a row and not from its position: the row with id 1
    // has order 2 and follows the row with id 2.
    EXPECT_EQ(Names(tree, tree.Roots()), (QStringList{u"První"_s, u"Druhá"_s, u"Přílohy"_s}));
    EXPECT_EQ(Names(tree, tree.Node(tree.Roots()[1]).children), (QStringList{u"2.1"_s, u"2.2"_s}));
    // Children come before their parent, so 2.1 and 2.2 precede the chapter that holds them.
    EXPECT_EQ(Names(tree, tree.PostOrder()), (QStringList{u"První"_s, u"2.1"_s, u"2.2"_s, u"Druhá"_s, u"Přílohy"_s}));
    // Every row names its chapter, listed or not.
    EXPECT_EQ(tree.NameReader(u"ED5"_s), u"Nevytištěná"_s);
    // An editor that no row has is returned as it was given.
    EXPECT_EQ(tree.NameReader(u"neznámý"_s), u"neznámý"_s);
    EXPECT_EQ(tree.FindGuid(u"{G4}"_s), tree.Node(tree.Roots()[1]).children[0]);
    // Lookup by guid covers listed chapters only, unlike the lookup by editor above, and gives -1
    // for the rest.
    EXPECT_EQ(tree.FindGuid(u"{G5}"_s), -1);
}

TEST(ChapterTree, RowsWhoseParentsRunInACircleAreTakenOnce)
{
    MemTable table;
    // Row 0 is its own parent, and it is a top-level row as well.
    ReportStructTable(table, {ChapterRow{0, 0, 1, u"Sama sobě"_s}, ChapterRow{1, 2, 1, u"A"_s},
                              ChapterRow{2, 1, 1, u"B"_s}});
    ChapterTree tree;
    tree.Build(table);
    // A and B are each other's parent, so no path from the top level reaches them. The first row
    // would come up again as its own child, but appears once.
    EXPECT_EQ(Names(tree, tree.PostOrder()), QStringList{u"Sama sobě"_s});
}

TEST(ChapterTree, TheAttributesShowTheChaptersWhoseMasksAdmitThem)
{
    struct Case
    {
        qint64 mask;
        int value;
        bool shown;
    };
    // Bit n stands for value n; no selection (-1) counts as the first value.
    const Case cases[] = {{0, 1, true}, {1, 1, false}, {3, 1, true}, {2, 1, true}, {1, 0, true},
                          {1, -1, true}, {2, -1, false}, {4, 2, true}, {1, 99, false}, {0, 99, true}};
    for (int attribute = 0; attribute < caCount; ++attribute)
        for (const Case& c : cases) {
            MemTable table;
            ChapterRow row{1, 0, 1, u"Kapitola"_s};
            row.masks[attribute] = c.mask;
            ReportStructTable(table, {row});
            ChapterTree tree;
            tree.Build(table);
            // The other attributes stay at 0 and their masks are 0, which admits everything, so
            // the attribute under test alone decides.
            std::array<int, caCount> values{0, 0, 0, 0};
            values[attribute] = c.value;
            tree.Filter(values);
            // The table has one listed row, so its node is number 0.
            EXPECT_EQ(tree.Node(0).visible, c.shown)
                << "attribute " << attribute << " mask " << c.mask << " value " << c.value;
        }
}
