/*
 * Checks the writer from two sides: exact control words are looked for in the bytes, and the
 * result is read back, by the small ReadRtf for its text and structure or by LoadRtf for the page
 * setup. Much of it rests on the document from BuildFeatureDocument, so a change there moves the
 * expected texts, row counts and field counts in several tests at once.
 */
#include "ReportFixture.h"
#include "RtfCheck.h"
#include "support/QtPrint.h"

#include "report/RtfReader.h"
#include "report/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

struct EscapeCase
{
    const char16_t* text;
    // A character found in code page 1250 has its byte as the fallback, another one a question
    // mark. Codes above 32767 go out as negative numbers: U+1F525 is the pair 0xD83D and 0xDD25,
    // written as -10179 and -8923.
    const char* rtf;
};

class RtfTextTest : public ::testing::TestWithParam<EscapeCase>
{
};

// Checks both directions: čáp must give these very bytes, and ReadRtf must get čáp back by keeping
// the codes and dropping one fallback after each.
TEST_P(RtfTextTest, EscapesAndReadsBack)
{
    const QString text = QString::fromUtf16(GetParam().text);
    const QByteArray rtf = RtfText(text);
    EXPECT_EQ(rtf, QByteArray(GetParam().rtf));
    // Inside a group the text reads back as it was (control characters are dropped).
    const RtfRead back = ReadRtf("{\\rtf1 " + rtf + "}");
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    QString expected = text;
    // The tab, 0x09, is left out of the set because it is written as \tab and comes back. The line
    // feed is in it, so "c\n" ends as "c".
    expected.remove(QRegularExpression(u"[\\x01-\\x08\\x0A-\\x1F\\x7F]"_s));
    EXPECT_EQ(back.text, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RtfTextTest, ::testing::Values(
    EscapeCase{u"Plocha 25 m2",      "Plocha 25 m2"},
    EscapeCase{u"C:\\PBŘ\\{x}",      "C:\\\\PB\\u344\\'d8\\\\\\{x\\}"},
    EscapeCase{u"čáp",               "\\u269\\'e8\\u225\\'e1p"},
    EscapeCase{u"€ – „x“",           "\\u8364\\'80 \\u8211\\'96 \\u8222\\'84x\\u8220\\'93"},
    EscapeCase{u"τe → ∞",            "\\u964?e \\u8594? \\u8734?"},
    EscapeCase{u"\U0001F525",        "\\u-10179?\\u-8923?"},
    EscapeCase{u"\uF0B7",            "\\u-3913?"},
    EscapeCase{u"a\tb\u2028c",       "a\\tab b\\line c"},
    EscapeCase{u"1\u00A0000\u00ADx", "1\\~000\\-x"},
    EscapeCase{u"a\u0001b\u007Fc\n", "abc"}));
// clang-format on

TEST(RtfWriterTest, DocumentReadsBackWithFieldsAndTables)
{
    RichDocument doc;
    const QByteArray rtf = RtfDocument(BuildFeatureDocument(doc));
    // Headers and footers are skipped by default, so the text compared below is that of the body.
    const RtfRead back = ReadRtf(rtf);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    // A merged cell holds the texts of the cells it took in; a cell under a vertical merge is empty.
    // An empty paragraph stands between the tables; the nested cells follow the outer cell's
    // empty first paragraph; the picture has no text.
    EXPECT_EQ(back.text, u"Úvod {1} \\ konec\nPlocha 25,4 m², strana 1\nA B|C|\n1|2|3\n6|\n4|5||\n\n"
                         u"vnější|\n00|01|10|11||\n\nNová strana"_s);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));

    // The header and footer stand before the body, and their last paragraphs end without a \par,
    // so the three texts run together here.
    const RtfRead withHeaders = ReadRtf(rtf, true);
    EXPECT_TRUE(withHeaders.text.startsWith(u"Požárně bezpečnostní řešení – Administrativní budovaStrana 1 z 1Úvod"_s))
        << withHeaders.text.toStdString();
    EXPECT_TRUE(rtf.contains("{\\footer \\pard\\plain\\qr {\\f0\\fs16\\i\\cf1 Strana }{\\f0\\fs16\\i\\cf1 "
                             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}{\\f0\\fs16\\i\\cf1  z }{\\f0\\fs16\\i\\cf1 "
                             "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}}"));
    // One page field is in the footer, the other in the body's second paragraph.
    EXPECT_EQ(rtf.count("\\fldinst PAGE}"), 2);
    // The text is cut off before the á, which would be written as an escape.
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\pagebb\\ql {\\f0\\fs20\\cf1 Nov"));
}

TEST(RtfWriterTest, MergedCellsAsSpansAndVerticalMerge)
{
    RichDocument doc;
    const QByteArray rtf = RtfBody(BuildFeatureDocument(doc));
    const QList<QByteArray> rows = [&] {
        QList<QByteArray> out;
        // Rows of the top-level tables begin a line with \trowd, so the line start is enough to
        // pick them out. The nested rows don't begin a line that way and stay out of the count.
        for (const QByteArray& line : rtf.split('\n'))
            if (line.startsWith("\\trowd"))
                out.append(line);
        return out;
    }();
    ASSERT_EQ(rows.size(), 4); // three of the merged table, one of the outer table
    // A4 with 20 mm margins leaves 9638 twips, laid out as three like columns; the first cell
    // spans two of them.
    const auto edges = [](const QByteArray& row) {
        // \cellx gives the right edge of a cell, measured from the left of the table, so the last
        // number is the table's width.
        QList<int> out;
        for (const auto& m : QRegularExpression(u"\\\\cellx(\\d+)"_s).globalMatch(QString::fromLatin1(row)))
            out.append(m.captured(1).toInt());
        return out;
    };
    const QList<int> first = edges(rows[0]);
    ASSERT_EQ(first.size(), 2);
    EXPECT_NEAR(first[1], 9638, 15);
    // Two of the three columns end at about 6425 twips; the tolerance leaves room for the layout's
    // own column widths.
    EXPECT_NEAR(first[0], first[1] * 2 / 3, 60);
    EXPECT_EQ(edges(rows[1]).size(), 3);
    // Equal to the twip, so that the rows end on one line although they have different numbers of
    // cells.
    EXPECT_EQ(edges(rows[1]).last(), first[1]);
    EXPECT_TRUE(rows[0].contains("\\trhdr"));
    // \clvmgf opens a vertical merge and \clvmrg continues it, so the row below still has a cell
    // at that place, without text.
    EXPECT_TRUE(rows[1].contains("\\clvmgf"));
    EXPECT_TRUE(rows[2].contains("\\clvmrg"));
    EXPECT_FALSE(rows[1].contains("\\trhdr"));
    // No page setup, header or footer in the body alone.
    EXPECT_FALSE(rtf.contains("\\paperw"));
    EXPECT_FALSE(rtf.contains("{\\footer"));
}

TEST(RtfWriterTest, NestedTableInNestedForm)
{
    RichDocument doc;
    const QByteArray rtf = RtfDocument(BuildFeatureDocument(doc));
    // The nested table is two by two: four cells, and two rows with their properties.
    EXPECT_EQ(rtf.count("\\nestcell"), 4);
    EXPECT_EQ(rtf.count("\\nesttableprops"), 2);
    // \itap2 puts the paragraph at the second table level, inside a cell of the outer table.
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\intbl\\itap2\\ql {\\f0\\fs20\\cf1 00}"));
}

TEST(RtfWriterTest, PicturesAsPngOrJpeg)
{
    struct Case
    {
        const char* format;
        const char* blip;
        bool same; // the bytes travel unchanged
    };
    // PNG and JPEG go into RTF as they are; BMP is turned into PNG, so its bytes differ.
    for (const Case& k : {Case{"PNG", "\\pngblip", true}, Case{"JPG", "\\jpegblip", true}, Case{"BMP", "\\pngblip", false}}) {
        RichDocument doc;
        doc.setStyles(ReportStyles());
        const QByteArray bytes = ImageBytes(k.format);
        const QString name = doc.addPicture(bytes);
        QTextCursor c(doc.document());
        doc.insertPicture(c, name, QSizeF(40, 30));
        const QByteArray rtf = RtfBody(doc);
        // ReadRtf rejects a brace opened at depth 0 after the first byte, so this also shows that
        // the body alone is one complete group.
        ASSERT_TRUE(ReadRtf(rtf).ok) << k.format;
        // The goal size is in twips, 15 to a unit of the size given above: 40 by 30 becomes 600 by
        // 450. \picw and \pich give the image's own 4 by 3 pixels.
        const auto m = QRegularExpression(u"\\{\\\\pict(\\\\\\w+)\\\\picw4\\\\pich3\\\\picwgoal600\\\\pichgoal450\\r\\n([0-9a-f\\r\\n]+)\\}"_s)
                           .match(QString::fromLatin1(rtf));
        ASSERT_TRUE(m.hasMatch()) << k.format << rtf.toStdString();
        EXPECT_EQ(m.captured(1), QString::fromLatin1(k.blip));
        // The hex digits are broken into lines, which are joined before decoding.
        const QByteArray data = QByteArray::fromHex(m.captured(2).remove(u'\r').remove(u'\n').toLatin1());
        if (k.same) {
            EXPECT_EQ(data, bytes);
        }
        EXPECT_FALSE(QImage::fromData(data).isNull());
    }
}

TEST(RtfWriterTest, PageSetupAndOffset)
{
    RichDocument doc;
    doc.setStyles(ReportStyles());
    ReportWriter(doc).para().text(u"x"_s);
    // After the paper size and the landscape flag come the left, top, right and bottom margins,
    // then the header and footer distances, in millimetres. They round to whole twips: 5 mm is
    // 283.46 and becomes 283, 12.5 mm is 708.66 and becomes 709. Landscape swaps the paper's
    // sides.
    doc.pageSetup() = RichPageSetup{210, 297, true, 5, 10, 15, 20, 15, 12.5};
    PageOptions options;
    // Two pages come before this document, so its numbering starts at 3.
    options.pageOffset = 2;
    const QByteArray rtf = RtfDocument(doc, options);
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906\\margl283\\margr850\\margt567\\margb1134\\landscape"));
    EXPECT_TRUE(rtf.contains("\\headery850\\footery709\\lndscpsxn\\pgnstarts3\\pgnrestart"));
    EXPECT_TRUE(ReadRtf(rtf).ok);
    // The header's and footer's distances come back.
    RichDocument back;
    LoadRtf(back, rtf);
    EXPECT_NEAR(back.pageSetup().headerDistance, 15, 0.05);
    EXPECT_NEAR(back.pageSetup().footerDistance, 12.5, 0.05);

    QTemporaryDir dir;
    const QString name = dir.filePath(u"zpráva.rtf"_s);
    // Written without options, so the file is compared with RtfDocument called without them and
    // not with the bytes above.
    WriteRtf(name, doc);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), RtfDocument(doc));
}

} // namespace
} // namespace kx::test
