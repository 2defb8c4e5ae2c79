// The RTF reader: golden files (tests/data/rtf/<case>.rtf read into <case>.txt, the document's
// text form; KX_UPDATE_GOLDEN=1 rewrites them), the round trip of our own RTF and its bounds.
#include "ReportFixture.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "report/PageEngine.h"
#include "report/PageField.h"
#include "report/RtfReader.h"
#include "report/RtfWriter.h"
#include "report/TemplateText.h"
#include "support/Paths.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// A file that can't be opened gives an empty array, so the tests meet it as a failed check on the
// content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString rtfData(const QString& name)
{
    return kx::test::DataDir() + QStringLiteral("/rtf/") + name;
}

// The look of a document as it is seen, whatever its style numbers and names: per paragraph its
// layout and its runs with their resolved formatting (labels by the text they show).
QString Look(const RichDocument& doc, const QTextDocument* part);

// The style number is looked up in the document's own table, and a run whose number is not there
// is described from its character format. Two documents that number the same style differently
// thus give the same line.
QString runLook(const RichDocument& doc, const QTextCharFormat& f)
{
    const int no = f.intProperty(RichStyleNo);
    const RichTextStyle s = doc.styles().hasText(no) ? doc.styles().text(no) : RichTextStyle::fromCharFormat(f);
    QString out = u"%1 %2"_s.arg(s.fontFamily).arg(s.pointSize);
    for (auto [on, flag] : {std::pair{s.bold, "b"}, {s.italic, "i"}, {s.underline, "u"}, {s.strikeOut, "s"}})
        if (on)
            out += u' ' + QLatin1StringView(flag);
    // Black and no colour at all both print nothing, so a document that spells out black equals
    // one that leaves the colour unset.
    if (s.color.isValid() && s.color != QColor(0, 0, 0))
        out += u' ' + s.color.name();
    if (s.background.isValid())
        out += u" bg"_s + s.background.name();
    if (s.verticalOffset != 0)
        out += u" v%1"_s.arg(s.verticalOffset);
    if (!f.stringProperty(RichItemTag).isEmpty())
        out += u" link="_s + f.stringProperty(RichItemTag);
    return out;
}

// Gives one line for the paragraph's layout, then an indented line for each stretch of text with
// one look.
QString blockLook(const RichDocument& doc, const QTextBlock& b)
{
    const QTextBlockFormat bf = b.blockFormat();
    const int no = bf.intProperty(RichParaStyleNo);
    const RichParaStyle p = doc.styles().hasPara(no) ? doc.styles().para(no) : RichParaStyle::fromBlockFormat(bf);
    QString out = u"¶ a%1 sb%2 sa%3 li%4 ri%5 fi%6 ol%7 ls%8"_s.arg(int(p.alignment))
                      .arg(p.spaceBefore)
                      .arg(p.spaceAfter)
                      .arg(p.leftIndent)
                      .arg(p.rightIndent)
                      .arg(p.firstIndent)
                      .arg(p.outlineLevel)
                      .arg(p.lineSpacing);
    // A tab without a leader prints an empty field, not a null character in the middle of the
    // string.
    for (const RichTabStop& t : p.tabs)
        out +=
            u" tab%1:%2:%3"_s.arg(t.position).arg(int(t.kind)).arg(t.leader.isNull() ? QString() : QString(t.leader));
    if (RichDocument::pageBreakBefore(bf))
        out += u" break"_s;
    out += u'\n';
    QString last, text;
    // Writes out the stretch gathered so far. Neighbouring fragments of equal look are joined
    // first, so text that one document holds in two fragments and another in one does not count as
    // a difference.
    const auto flush = [&] {
        if (!text.isEmpty())
            out += u"  ["_s + last + u"] "_s + text + u'\n';
        text.clear();
    };
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat f = fr.charFormat();
        QString shown = fr.text();
        if (RichDocument::isLabel(f)) {
            const RichLabel label = RichDocument::labelFrom(f);
            // A page field is shown by its name, since its text depends on the page; other labels
            // are shown by their text.
            shown = PageFieldOf(label) == PageFieldKind::None ? label.text : u"<"_s + label.name + u'>';
        } else if (f.isImageFormat())
            shown = u"<picture %1×%2>"_s.arg(f.toImageFormat().width()).arg(f.toImageFormat().height());
        const QString look = runLook(doc, f);
        if (look != last)
            flush();
        last = look;
        text += shown;
    }
    flush();
    return out;
}

// Calls itself for the content of a cell, so nested tables are described to their full depth, in
// document order.
QString frameLook(const RichDocument& doc, QTextFrame::iterator it)
{
    QString out;
    for (; !it.atEnd(); ++it) {
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) {
            out += u"table %1×%2 head%3\n"_s.arg(t->rows()).arg(t->columns()).arg(t->format().headerRowCount());
            for (int r = 0; r < t->rows(); ++r)
                for (int c = 0; c < t->columns(); ++c) {
                    const QTextTableCell cell = t->cellAt(r, c);
                    // Inside a merged cell cellAt returns the same cell for every position it
                    // covers. Its row and column are those of the top left one, so the cell is
                    // printed there and passed over elsewhere.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    out += u"cell %1,%2 span %3×%4\n"_s.arg(r).arg(c).arg(cell.rowSpan()).arg(cell.columnSpan());
                    out += frameLook(doc, cell.begin());
                }
        } else if (it.currentBlock().isValid()) {
            out += blockLook(doc, it.currentBlock());
        }
    }
    return out;
}

QString Look(const RichDocument& doc, const QTextDocument* part)
{
    return frameLook(doc, part->rootFrame()->begin());
}

QString Look(const RichDocument& doc)
{
    return u"--- header\n"_s + Look(doc, doc.header()) + u"--- footer\n"_s + Look(doc, doc.footer()) + u"--- body\n"_s
           + Look(doc, doc.document());
}

// What our writer writes of a template: headings, fonts, colours, indents, tabs, a table with a
// head row, merged cells and a table in a cell, a picture, a page break, the header with page fields.
RichDocument& RoundTripDocument(RichDocument& doc)
{
    // The numbers returned by addPara and addText below refer to this table, so it has to be given
    // to the document before text is inserted with them.
    RichStyleTable t = ReportStyles();
    RichParaStyle h1;
    h1.name = u"Nadpis 1"_s;
    h1.outlineLevel = 1;
    h1.spaceBefore = 12;
    const int heading1 = t.addPara(h1);
    RichParaStyle indented;
    indented.leftIndent = 30;
    // Negative, so the sign has to survive the trip too.
    indented.firstIndent = -10;
    indented.lineSpacing = 150;
    indented.alignment = Qt::AlignJustify;
    indented.tabs = {{400, RichTabStop::Right, u'.'}};
    const int body = t.addPara(indented);
    RichTextStyle red;
    red.fontFamily = u"DejaVu Serif"_s;
    // RTF counts font sizes in half points, so 11.5 becomes 23 and can come back exactly.
    red.pointSize = 11.5;
    red.color = QColor(200, 0, 0);
    red.background = QColor(255, 255, 0);
    red.italic = true;
    const int redNo = t.addText(red);
    doc.setStyles(t);
    AddReportHeaderFooter(doc);
    doc.pageSetup().landscape = true;
    doc.pageSetup().marginLeft = 35;

    QTextCursor c(doc.document());
    doc.setParaStyle(c, heading1);
    doc.insertText(c, u"Úvod – č. 1"_s, Heading);
    c.insertBlock();
    doc.setParaStyle(c, body);
    doc.insertText(c, u"Text "_s, Normal);
    doc.insertText(c, u"červený\tkonec"_s, redNo);
    QTextTableFormat tf;
    tf.setHeaderRowCount(1);
    tf.setBorder(1);
    QTextTable* table = c.insertTable(3, 3, tf);
    const char16_t* cells[3][3] = {{u"A", u"B", u"C"}, {u"1", u"2", u"3"}, {u"4", u"5", u"6"}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            QTextCursor in = table->cellAt(r, k).firstCursorPosition();
            doc.insertText(in, QString::fromUtf16(cells[r][k]), TableText);
        }
    // Merging comes after filling, so the merged cells take in the texts of those they cover. The
    // head row becomes A with B, then C; the 3 and the 6 share the last column of the two rows
    // below. The cell with the 5 stays single and takes the nested table.
    table->mergeCells(0, 0, 1, 2);
    table->mergeCells(1, 2, 2, 1);
    // A table in a cell, after the cell's text.
    QTextCursor in = table->cellAt(2, 1).lastCursorPosition();
    QTextTable* nested = in.insertTable(1, 2, tf);
    for (int k = 0; k < 2; ++k) {
        QTextCursor n = nested->cellAt(0, k).firstCursorPosition();
        doc.insertText(n, u"v%1"_s.arg(k), TableText);
    }
    // The last position is still inside the table's last cell. One block further is the paragraph
    // that Qt keeps after a table; without this step the picture would land in the cell.
    c = table->lastCursorPosition();
    c.movePosition(QTextCursor::NextBlock);
    doc.insertPicture(c, doc.addPicture(ImageBytes("PNG", QSize(40, 30))), QSizeF(80, 60));
    c.insertBlock();
    // The break belongs to a paragraph, so it is set after insertBlock. One line earlier it would
    // mark the picture's paragraph.
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, u"Nová strana"_s, Normal);
    return doc;
}

// The parameter is a file name without its extension, used for both the .rtf and the .txt.
class RtfGoldenTest : public ::testing::TestWithParam<const char*>
{};

TEST_P(RtfGoldenTest, ReadsIntoTheExpectedDocument)
{
    const QString name = QString::fromLatin1(GetParam());
    const QByteArray rtf = readBytes(rtfData(name + u".rtf"_s));
    // Stops on a missing input, which would otherwise be read as an empty file.
    ASSERT_FALSE(rtf.isEmpty());
    RichDocument doc;
    LoadRtf(doc, rtf);
    const QString actual = WriteTemplateText(doc);
    const QString expectedPath = rtfData(name + u".txt"_s);
    // An update run goes on to the comparison. The file object goes out of scope at the end of
    // this block and closes the file, so what is read back below is complete.
    if (qEnvironmentVariableIsSet("KX_UPDATE_GOLDEN")) {
        QFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
    }
    // Compared as UTF-8 strings, so that a failure prints readable text.
    EXPECT_EQ(actual.toStdString(), QString::fromUtf8(readBytes(expectedPath)).toStdString());
}

// writer-features.rtf is what our writer writes of the feature document, kept as it is now.
TEST(RtfReaderTest, WriterGoldenIsOurWritersOutput)
{
    // The file checked here is also an input of RtfGoldenTest. When the writer's output changes,
    // the text form next to it may have to change too.
    RichDocument doc;
    const QByteArray rtf = RtfDocument(BuildFeatureDocument(doc));
    if (qEnvironmentVariableIsSet("KX_UPDATE_GOLDEN")) {
        QFile f(rtfData(u"writer-features.rtf"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(rtf);
    }
    EXPECT_EQ(readBytes(rtfData(u"writer-features.rtf"_s)), rtf);
}

INSTANTIATE_TEST_SUITE_P(Files, RtfGoldenTest, ::testing::Values("writer-features", "wordprocessor"));

TEST(RtfReaderTest, WordProcessorFormsReadAsTheyShow)
{
    RichDocument doc;
    LoadRtf(doc, readBytes(rtfData(u"wordprocessor.rtf"_s)));
    const QString body = doc.document()->toPlainText();
    // Headings keep the levels of their style sheet; unknown words and destinations are skipped.
    QTextBlock b = doc.document()->begin();
    EXPECT_EQ(b.text(), u"Úvod"_s);
    // The level is taken from the style table through the paragraph's style number, so this also
    // checks that the reader gave the heading a style the document knows.
    EXPECT_EQ(doc.styles().para(b.blockFormat().intProperty(RichParaStyleNo)).outlineLevel, 1);
    EXPECT_EQ(doc.styles().para(b.next().blockFormat().intProperty(RichParaStyleNo)).outlineLevel, 2);
    EXPECT_TRUE(body.contains(u"Budova má tři podlaží, červený a zvýrazněný text, H2O a m2. Konec."_s))
        << body.toStdString();
    EXPECT_FALSE(body.contains(u"skryto"_s));
    EXPECT_FALSE(body.contains(u"Zkušební"_s)) << "the info group is not text";
    // The table: a head row, a cell merged over two columns and one over two rows.
    QTextTable* table = nullptr;
    // Keeps the first table among the top-level frames; the second search below leaves it out to
    // find the next one.
    for (QTextFrame* f : doc.document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(f);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(1, 0).rowSpan(), 2);
    // The cell holds two paragraphs: its first block is A2 and its last the second line.
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), u"A2"_s);
    EXPECT_EQ(table->cellAt(1, 1).lastCursorPosition().block().text(), u"druhý řádek"_s);
    // A table in a cell stays a table there; the text for readers without nesting is not read.
    QTextTable* outer = nullptr;
    for (QTextFrame* f : doc.document()->rootFrame()->childFrames())
        if (f != table)
            outer = outer ? outer : qobject_cast<QTextTable*>(f);
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 2);
    EXPECT_EQ(outer->cellAt(0, 0).firstCursorPosition().block().text(), u"Vnější"_s);
    const QList<QTextFrame*> inCell = outer->childFrames();
    // The nested table has to be a child frame of the outer one, not a sibling in the body.
    ASSERT_EQ(inCell.size(), 1);
    auto* nested = qobject_cast<QTextTable*>(inCell.first());
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->rows(), 2);
    EXPECT_EQ(nested->columns(), 2);
    EXPECT_EQ(nested->cellAt(1, 0).firstCursorPosition().block().text(), u"N3"_s);
    EXPECT_EQ(outer->cellAt(0, 1).lastCursorPosition().block().text(), u"pod"_s);
    // RTF measures in twips, 1440 to an inch; at 96 pixels to an inch that is 15 twips a pixel, so
    // 2000 twips make 133.33.
    EXPECT_NEAR(nested->format().columnWidthConstraints().value(1).rawValue(), 2000 / 15.0, 0.01);
    EXPECT_FALSE(body.contains(u"N1\tN2"_s));
    // The PNG of the picture group is kept at its scaled size; the metafile beside it is not.
    int pictures = 0;
    // Stepping from block to block also enters the cells of tables, so the count covers the whole
    // body.
    for (QTextBlock x = doc.document()->begin(); x.isValid(); x = x.next())
        for (auto it = x.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                ++pictures;
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_FALSE(doc.picture(f.name()).isEmpty());
                EXPECT_DOUBLE_EQ(f.width(), 20);
            }
    EXPECT_EQ(pictures, 1);
    // Fields: the link keeps its target, another field its shown text; the break starts a page.
    EXPECT_TRUE(body.contains(u"Odkaz www.example.cz a datum 5.3.2024."_s));
    // runLook puts the link last, so the bracket right after the target closes the look and the
    // shown text follows it.
    EXPECT_TRUE(Look(doc).contains(u"link=https://www.example.cz/pbr] www.example.cz"_s));
    const QTextBlock broken = doc.document()->lastBlock();
    EXPECT_TRUE(RichDocument::pageBreakBefore(broken.blockFormat()));
    EXPECT_EQ(broken.text(), u"Po zlomu ·\tpoložka"_s);
    // Header with the page fields as fields, footer, page setup.
    int fields = 0;
    for (QTextBlock x = doc.header()->begin(); x.isValid(); x = x.next())
        for (auto it = x.begin(); !it.atEnd(); ++it)
            if (RichDocument::isLabel(it.fragment().charFormat()))
                fields += PageFieldOf(RichDocument::labelFrom(it.fragment().charFormat())) != PageFieldKind::None;
    // The comparison adds 1 for a page field and 0 for another label, so plain labels in the
    // header would not make up the number.
    EXPECT_EQ(fields, 2);
    EXPECT_EQ(doc.header()->begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.footer()->toPlainText(), u"Patička"_s);
    EXPECT_NEAR(doc.pageSetup().marginLeft, 20, 0.01);
    EXPECT_NEAR(doc.pageSetup().marginTop, 25, 0.01);
    // Lengths in RTF are whole twips of about 0.018 mm, so a size in millimetres comes back
    // slightly off.
    EXPECT_NEAR(doc.pageSetup().paperWidth, 210, 0.05);
}

// The looks are compared and not the RTF or the style tables, since reading may number and name
// the styles in its own way.
TEST(RtfReaderTest, OurOwnRtfReadsBackToTheSameDocument)
{
    RichDocument original;
    RoundTripDocument(original);
    const QByteArray rtf = RtfDocument(original);
    RichDocument back;
    LoadRtf(back, rtf);
    EXPECT_EQ(Look(back).toStdString(), Look(original).toStdString());
    // The upright page is 210 by 297 mm; landscape swaps the sides, so a lost orientation would
    // show here.
    EXPECT_NEAR(PaperSizeMm(back.pageSetup()).width(), 297, 0.05);
    EXPECT_NEAR(PaperSizeMm(back.pageSetup()).height(), 210, 0.05);
    // 35 mm is 1984.25 twips; rounded to 1984 it comes back as 34.996.
    EXPECT_NEAR(back.pageSetup().marginLeft, 35, 0.01);
}

TEST(RtfReaderTest, BoundedAndNeverFatal)
{
    RichDocument doc;
    // Dereferencing the pointer gives an lvalue cursor without a named variable; it lives until
    // the end of the statement.
    doc.insertText(*std::make_unique<QTextCursor>(doc.document()), u"před"_s, 0);
    // Input that is not RTF is the one case here that throws, and it must do so before the
    // document is touched.
    EXPECT_THROW(LoadRtf(doc, "<html>ne</html>"), EConvertError);
    EXPECT_EQ(doc.document()->toPlainText(), u"před"_s) << "the document stays as it was";

    struct Case
    {
        QByteArray rtf;
        const char16_t* text;
    };
    // 100000 nested groups would exhaust the call stack of a reader that calls itself for each
    // one. The x deep inside is dropped, while the b after the groups is still read, which shows
    // that the closing braces were matched.
    const QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "b}";
    const Case cases[] = {
        {"{\\rtf1 a\\foo123 b{\\*\\bar x}c\\u-1}", u"abc"},
        {"{\\rtf1\\uc2 \\u269\\'e8\\'e8x\\uc0\\u345 y}", u"čxřy"},
        {"{\\rtf1\\ansicpg1250 \\'e8\\'9a}", u"čš"},
        {"{\\rtf1 ok\\bin999999999 }", u"ok"},
        {"{\\rtf1 {\\pict\\pngblip 89504e47zz}text", u"text"},
        {"{\\rtf1 \\trowd\\cellx-5\\cellx-5 a\\cell b\\cell\\row c\\row\\cell}", u"\na\nb\nc\n\n"},
        {"{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}} \\fs999999999 z}", u"\uFFFC z"},
        {deep, u"ab"},
    };
    for (const Case& c : cases) {
        // A new document for each case, so nothing carries over from the one before.
        RichDocument d;
        LoadRtf(d, c.rtf);
        QString text = d.document()->toPlainText();
        // The message shows the first 60 bytes, as the deeply nested case is over 200000 bytes
        // long.
        EXPECT_EQ(text.toStdString(), QString::fromUtf16(c.text).toStdString()) << c.rtf.left(60).toStdString();
    }
}

} // namespace
} // namespace kx::test
