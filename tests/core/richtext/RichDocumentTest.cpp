/*
 * Proves that a RichDocument keeps its content when it is saved to bytes, cut into a fragment, put
 * on the clipboard or painted to PDF. The round-trip tests load saved bytes into a second document
 * and compare the two as text lists from dump(), which walks frames, tables, cells and fragments
 * recursively. writeProtocol() fills the fixture's window.doc through tisk as the large sample;
 * smaller tests build their own documents with cursors. Several tests also demand that saving the
 * loaded document gives the same bytes again. The damage tests demand an Exception and an
 * unchanged target.
 */
#include "core/ProtocolFixture.h"
#include "support/Paths.h"

#include "core/app/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Everything the layer holds of one document part, one element a line, so that two documents
// compare element by element.
void dumpElements(QStringList& out, QTextFrame::iterator it, const QString& indent);

QString color(const QColor& c)
{
    return c.isValid() ? c.name(QColor::HexArgb) : u"none"_s;
}

// Writes one line for the paragraph and one for each fragment in it. Qt joins neighbouring
// characters of equal format into one fragment, so two identical labels side by side come out as
// one line with x2. isLabel is asked first, so a label prints as a label whatever its format type.
void dumpBlock(QStringList& out, const QTextBlock& b, const QString& indent)
{
    out.append(indent + u"block para=%1"_s.arg(b.blockFormat().intProperty(RichParaStyleNo)));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        const int style = cf.intProperty(RichStyleNo);
        if (RichDocument::isLabel(cf)) {
            const RichLabel l = RichDocument::labelFrom(cf);
            out.append(indent + u"  label x%1 style=%2 name=%3 tag=%4 hint=%5 text=%6 protect=%7"_s.arg(f.length())
                           .arg(style).arg(l.name, l.tag, l.hint, l.text).arg(l.protect));
        } else if (cf.isImageFormat()) {
            const QTextImageFormat img = cf.toImageFormat();
            out.append(indent + u"  picture %1 %2x%3 style=%4"_s.arg(img.name()).arg(img.width()).arg(img.height()).arg(style));
        } else {
            out.append(indent + u"  text style=%1 font=%2/%3 [%4]"_s.arg(style).arg(cf.fontFamilies().toStringList().value(0))
                           .arg(cf.fontPointSize()).arg(f.text()));
        }
    }
}

void dumpTable(QStringList& out, QTextTable* t, const QString& indent)
{
    const QTextTableFormat f = t->format();
    QStringList widths;
    for (const QTextLength& l : f.columnWidthConstraints())
        widths.append(QString::number(l.rawValue()));
    out.append(indent + u"table %1 %2x%3 widths=%4 border=%5 %6 collapse=%7 padding=%8 spacing=%9"_s
                   .arg(f.property(RichTableName).toString()).arg(t->rows()).arg(t->columns())
                   .arg(widths.join(u','))
                   .arg(f.border()).arg(color(f.borderBrush().color())).arg(f.borderCollapse())
                   .arg(f.cellPadding()).arg(f.cellSpacing()));
    for (int r = 0; r < t->rows(); ++r)
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            // cellAt answers for each grid position under a merged cell with that same cell, so
            // only its top left position may print. A 2x2 cell at 1,1 is returned for 1,2 and 2,1
            // and 2,2 as well, and those three are skipped here.
            if (cell.row() != r || cell.column() != c)
                continue;
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            // A brush of style NoBrush still carries a colour, so the style decides first;
            // otherwise a cell without a background would print as a coloured one.
            out.append(indent + u" cell %1,%2 span %3x%4 bg=%5 valign=%6"_s.arg(r).arg(c).arg(cell.rowSpan())
                           .arg(cell.columnSpan())
                           .arg(cf.background().style() == Qt::NoBrush ? u"none"_s : color(cf.background().color()))
                           .arg(int(cf.verticalAlignment())));
            dumpElements(out, cell.begin(), indent + u"  "_s);
        }
}

// The iterator stands either on a child frame or on a block. Tables go to dumpTable and blocks to
// dumpBlock, while a child frame that is no table leaves no line.
void dumpElements(QStringList& out, QTextFrame::iterator it, const QString& indent)
{
    for (; !it.atEnd(); ++it) {
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            dumpTable(out, t, indent);
        else if (!it.currentFrame())
            dumpBlock(out, it.currentBlock(), indent);
    }
}

QStringList dump(const QTextDocument* d)
{
    QStringList out;
    dumpElements(out, d->rootFrame()->begin(), QString());
    return out;
}

QByteArray pngBytes(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A protocol with every element of the markup, written the way the model writes it.
class RichDocumentTest : public ProtocolTest
{
protected:
    // The call order matters: head lines go between OpenHead and CloseHead, body rows between
    // CloseHead and CloseTable. The first test counts on this content: five placeholders, and a
    // table of one head row and two body rows, since the dash line and the empty line leave no row
    // behind.
    void writeProtocol()
    {
        tisk.BeginDoc();
        tisk.Clear();
        tisk.AddLine(u"^9^CPožární bezpečnost staveb"_s);
        tisk.AddLine(u"^L"_s);
        tisk.AddLine(u"^7Požární úsek N1.01^N"_s);
        tisk.AddLine(u"^0Normální, ^Btučně^B, ^Ikurzíva^I, ^Upodtržení^U, ^^stříška"_s);
        tisk.AddLine(u"Plocha S = 25,4 m^+2^#, ^5t^0^-e^# = 45 min, pn^-2^#^#"_s);
        tisk.AddLine(u"^4Malé písmo ^6Font style ^3tabulka ^2nadpis tabulky^N"_s);
        tisk.AddLine(u"^RVpravo ^EChyba výpočtu!^N"_s);
        tisk.AddLine(u"Hodnota\t‹Hmotnost.1› kg, název ‹Nazev›, počet ‹Pocet.2›, text ‹Popis.3›"_s);
        tisk.AddLine(u"\\/\\/Usek,Start,Konec"_s);
        tisk.AddLine(u"/\\/"_s);
        // The second column has width 0 and is left out, so five descriptions make four columns.
        // The rest add up to 30 + 10 + 10 + 10 = 60, which gives the first column 50 percent.
        tisk.OpenHead({tTisk::AsTab(30, tbaLeft, tblNone), tTisk::AsTab(0, tbaLeft, tblNone),
                       tTisk::AsTab(10, tbaCenter, tblNone), tTisk::AsTab(10, tbaCenter, tblNone),
                       tTisk::AsTab(10, tbaRight, tblNone)},
                      -1);
        tisk.AddHeadLine(u"Místnost\tPlocha\tpn\tan"_s);
        tisk.AddHeadLine(u"^B\t[m2]\t[kg/m2]\t[-]"_s);
        tisk.CloseHead();
        tisk.AddLine(u"1.01 Kancelář\t25,4\t‹pn.1›\t1,1"_s);
        tisk.AddLine(u"———————"_s);
        tisk.AddLine(u"1.02 ^BChodba^B\t12,0\t5\t0,9"_s);
        tisk.AddLine(QString());
        tisk.CloseTable();
        tisk.AddLine(u"^1Konec protokolu^P"_s);
        tisk.EndDoc();
    }
};

TEST_F(RichDocumentTest, ProtocolSurvivesTheNativeFormatElementByElement)
{
    writeProtocol();
    RichDocument& doc = window.doc;
    doc.setTextProperty(u"KalorixData"_s, u"[\\Objekt\\]\r\nNazev=Test"_s);
    // The length is given because the data begins with a zero byte, at which the constructor
    // without a length would stop and yield an empty array.
    doc.setBytesProperty(u"Binární"_s, QByteArray("\x00\x01\xFF", 3));
    doc.pageSetup().landscape = true;
    doc.pageSetup().marginLeft = 25.5;
    {
        QTextCursor h(doc.header());
        doc.insertText(h, u"Záhlaví "_s, 4);
        doc.insertLabel(h, {u"Strana"_s, u"Strana\t"_s, u"číslo strany"_s, u"‹Strana›"_s, true, 4});
        QTextCursor f(doc.footer());
        doc.insertText(f, u"Zápatí"_s, 0);
        const QString pic = doc.addPicture(pngBytes(8, 4, QColor(0, 128, 0)));
        doc.insertPicture(f, pic, QSizeF(16, 8));
    }

    const QByteArray bytes = doc.save();
    RichDocument back;
    back.load(bytes);

    EXPECT_EQ(back.styles(), doc.styles());
    EXPECT_GT(back.styles().textCount(), 12); // derived styles travel too
    EXPECT_EQ(back.pageSetup(), doc.pageSetup());
    EXPECT_EQ(back.propertyNames(), doc.propertyNames());
    EXPECT_EQ(back.property(u"KalorixData"_s), doc.property(u"KalorixData"_s));
    EXPECT_EQ(back.property(u"Binární"_s).toByteArray(), QByteArray("\x00\x01\xFF", 3));
    // toByteArray would also convert a string, so the type is checked separately to prove that the
    // property didn't come back as text.
    EXPECT_EQ(back.property(u"Binární"_s).typeId(), QMetaType::QByteArray);

    const QStringList before = dump(doc.document());
    const QStringList after = dump(back.document());
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i].toStdString(), before[i].toStdString()) << "element " << i;
    EXPECT_EQ(dump(back.header()), dump(doc.header()));
    EXPECT_EQ(dump(back.footer()), dump(doc.footer()));
    EXPECT_EQ(back.labels(), doc.labels());
    // Four placeholders stand in a text line and one in a table cell. The label put into the
    // header isn't among them: labels() reports the body only.
    ASSERT_EQ(back.labels().size(), 5);
    EXPECT_EQ(back.labels()[0].hint, u"Jméno: Hmotnost\r\nTyp: číslo"_s);

    // The table came through with its look.
    const QList<QTextTable*> tables = tablesOf(back.document());
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables[0];
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(t->columns(), 4);
    EXPECT_EQ(cellParagraphs(t, 0, 1), (QStringList{u"Plocha"_s, u"[m2]"_s}));
    EXPECT_EQ(t->format().columnWidthConstraints().at(0).rawValue(), 50);
    EXPECT_EQ(t->cellAt(0, 0).format().background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(t->format().property(RichTableName).toString().startsWith(u"Tabulka "_s));

    // Saving what was read gives the same bytes.
    EXPECT_EQ(back.save(), bytes);
}

TEST_F(RichDocumentTest, NewerVersionIsRefusedWithAClearMessage)
{
    writeProtocol();
    QByteArray bytes = window.doc.save();
    // The two bytes are read as 1 * 256 + 0 = 256, the number that the message has to quote.
    bytes[6] = 0x01; // version, big-endian after the six signature bytes
    bytes[7] = 0x00;
    RichDocument back;
    try {
        back.load(bytes);
        FAIL() << "a newer version was read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(u"novější verzi formátu (256)"_s)) << e.what();
    }
}

// The target holds text of its own before each load, so a load that emptied or partly filled it
// before finding the damage would show in the final dump. The cut lengths grow by one below 64
// bytes and then by larger steps, 11 bytes at length 640, which limits the number of loads.
TEST_F(RichDocumentTest, DamagedDataRaisesAndLeavesTheDocumentAsItWas)
{
    writeProtocol();
    const QByteArray bytes = window.doc.save();
    RichDocument target;
    QTextCursor c(target.document());
    target.insertText(c, u"původní"_s, 0);
    const QStringList original = dump(target.document());

    // Every cut of the data is refused.
    for (qsizetype n = 0; n < bytes.size(); n += 1 + n / 64)
        EXPECT_THROW(target.load(bytes.left(n)), Exception) << "length " << n;
    EXPECT_THROW(target.load(bytes + "x"), Exception);
    EXPECT_THROW(target.load("<html><body>text</body></html>"), Exception);
    EXPECT_EQ(dump(target.document()), original);

    // Flipped bytes either read or raise; never anything worse (the sanitizers watch).
    QRandomGenerator rnd(1250);
    // The fixed seed makes the same 200 damaged copies on each run. Every round starts from the
    // intact bytes, so at most three bytes differ at a time.
    for (int round = 0; round < 200; ++round) {
        QByteArray damaged = bytes;
        for (int k = 0; k < 3; ++k)
            damaged[rnd.bounded(int(damaged.size()))] = char(rnd.bounded(256));
        try {
            RichDocument d;
            d.load(damaged);
        } catch (const Exception&) {
        }
    }
}

TEST_F(RichDocumentTest, FragmentCarriesLabelsAndStylesIntoAnotherDocument)
{
    tisk.AddLine(u"^1Před ^Btučně ‹Hmotnost.1› za^B konec"_s);
    RichDocument& source = window.doc;
    QTextCursor sel(source.document());
    // A label takes up a single position, however long its shown text is, so 5 to 17 spans twelve
    // characters with the label counted as one.
    sel.setPosition(5); // "tučně ‹…› za"
    sel.setPosition(17, QTextCursor::KeepAnchor);
    const QString copied = sel.selectedText();
    const QByteArray fragment = source.saveFragment(sel);

    RichDocument target;
    RichStyleTable own;
    RichTextStyle plain;
    plain.name = u"Jiný"_s;
    plain.fontFamily = u"Courier"_s;
    own.addText(plain);
    own.addPara(RichParaStyle{});
    target.setStyles(own);
    QTextCursor at(target.document());
    target.insertText(at, u"A"_s, 0);
    target.insertFragment(at, fragment);

    QTextBlock b = target.document()->firstBlock();
    EXPECT_EQ(b.text(), u"A"_s + copied);
    const QList<RichLabel> labels = target.labels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].name, u"Hmotnost"_s);
    EXPECT_EQ(labels[0].tag, u"Hmotnost\tSirka=8\r\nTypeV=1\r\n"_s);
    // The pasted runs keep their look through styles added to the target's table.
    const QList<TextRun> runs = runsOf(b);
    ASSERT_GE(runs.size(), 2);
    EXPECT_EQ(runs[0].style, 0);
    const RichTextStyle& pasted = target.styles().text(runs[1].style);
    // Styles are compared by content because their numbers may differ between the two tables.
    // Index 1 in the source is the run after ^B, as index 0 holds the text in front of it.
    EXPECT_EQ(pasted, source.styles().text(runsOf(source.document()->firstBlock())[1].style));
    EXPECT_EQ(target.styles().text(0), plain);
    // The same fragment read as a whole document is refused.
    EXPECT_THROW(target.load(fragment), Exception);
}

TEST_F(RichDocumentTest, ClipboardAndQtFragmentsKeepLabels)
{
    tisk.AddLine(u"x ‹Nazev› y"_s);
    QTextCursor sel(window.doc.document());
    sel.select(QTextCursor::Document);

    QMimeData mime;
    window.doc.toMimeData(mime, sel);
    EXPECT_TRUE(mime.hasFormat(u"application/x-kalorix-richtext"_s));
    EXPECT_EQ(mime.text(), u"x  y"_s);
    ASSERT_TRUE(RichDocument::canInsertMimeData(mime));
    RichDocument other;
    other.setStyles(window.doc.styles());
    QTextCursor at(other.document());
    other.insertFromMimeData(at, mime);
    EXPECT_EQ(other.labels(), window.doc.labels());

    // Copying inside the editor goes through Qt's own fragments.
    QTextCursor end(window.doc.document());
    end.movePosition(QTextCursor::End);
    end.insertFragment(sel.selection());
    ASSERT_EQ(window.doc.labels().size(), 2);
    EXPECT_EQ(window.doc.labels()[1], window.doc.labels()[0]);
}

// The text goes in through a bare Qt cursor with no style number on its format. Saving has to give
// it a style that describes the same font, and that style isn't a standard one.
TEST_F(RichDocumentTest, ForeignFormatsGetAStyleWhenSaved)
{
    QTextCursor c(window.doc.document());
    QTextCharFormat f;
    f.setFontFamilies({u"Courier"_s});
    f.setFontPointSize(11);
    f.setFontItalic(true);
    c.insertText(u"bez stylu"_s, f);
    RichDocument back;
    back.load(window.doc.save());
    const QList<TextRun> runs = runsOf(back.document()->firstBlock());
    ASSERT_EQ(runs.size(), 1);
    const RichTextStyle& s = back.styles().text(runs[0].style);
    EXPECT_EQ(s.fontFamily, u"Courier"_s);
    EXPECT_EQ(s.pointSize, 11);
    EXPECT_TRUE(s.italic);
    EXPECT_FALSE(s.standard);
}

// Builds a table whose top row is one cell across three columns and whose lower right 2x2 block is
// one cell with text and a table nested in it.
TEST_F(RichDocumentTest, MergedCellsAndNestedTablesRoundTrip)
{
    RichDocument doc;
    doc.setStyles(ProtocolStyleTable());
    QTextCursor c(doc.document());
    doc.insertText(c, u"před"_s, 0);
    QTextTable* t = c.insertTable(3, 3);
    t->mergeCells(0, 0, 1, 3);
    t->mergeCells(1, 1, 2, 2);
    QTextCursor head = t->cellAt(0, 0).firstCursorPosition();
    doc.insertText(head, u"přes celou šířku"_s, 2);
    QTextCursor inner = t->cellAt(1, 1).firstCursorPosition();
    doc.insertText(inner, u"vnořená"_s, 3);
    QTextTable* nested = inner.insertTable(1, 2);
    QTextCursor deep = nested->cellAt(0, 1).firstCursorPosition();
    doc.insertLabel(deep, {u"V"_s, u"V\t"_s, QString(), u"‹V›"_s, true, 3});
    QTextCursor after(doc.document());
    after.movePosition(QTextCursor::End);
    doc.insertText(after, u"za"_s, 0);

    const QByteArray bytes = doc.save();
    RichDocument back;
    back.load(bytes);
    EXPECT_EQ(dump(back.document()), dump(doc.document()));
    ASSERT_EQ(back.labels().size(), 1);
    // Position 2,2 is covered by the merged cell, so the answer is that cell with its origin in
    // row 1, which proves that the span was restored and not just the text.
    const QTextTableCell merged = tablesOf(back.document()).at(0)->cellAt(2, 2);
    EXPECT_EQ(merged.row(), 1);
    EXPECT_EQ(merged.columnSpan(), 2);
    EXPECT_EQ(back.save(), bytes);
}

TEST_F(RichDocumentTest, BreaksHeadingsTagsAndLinksRoundTrip)
{
    RichDocument doc;
    RichStyleTable styles = ProtocolStyleTable();
    RichTextStyle link = styles.text(0);
    link.link = true;
    link.color = QColor(0, 0, 255);
    link.hoverColor = QColor(255, 255, 255);
    link.hoverBackground = QColor(0, 0, 255);
    const int linkNo = styles.addText(link);
    RichParaStyle heading;
    heading.name = u"Nadpis 2"_s;
    heading.outlineLevel = 2;
    heading.lineSpacing = 150;
    const int headingNo = styles.addPara(heading);
    doc.setStyles(styles);

    QTextCursor c(doc.document());
    doc.setParaStyle(c, headingNo);
    // The fourth argument is stored as the RichItemTag of the run under a plain style; under the
    // link style further down it comes back as the anchorHref of an anchor.
    doc.insertText(c, u"Nadpis"_s, 0, u"-/\\/-Odkaz z obsahu 0"_s);
    c.insertBlock();
    // insertBlock carries the heading format over to the new paragraph, so the style is set back
    // first and the page break is set afterwards.
    doc.setParaStyle(c, 0);
    RichDocument::setPageBreakBefore(c, true);
    doc.insertText(c, u"první\u2028druhý řádek "_s, 0);
    doc.insertText(c, u"www.example.cz"_s, linkNo, u"http://www.example.cz"_s);

    const QByteArray bytes = doc.save();
    RichDocument back;
    back.load(bytes);
    EXPECT_EQ(back.save(), bytes);
    EXPECT_EQ(back.styles(), doc.styles());

    const QTextBlock first = back.document()->firstBlock();
    EXPECT_EQ(first.blockFormat().headingLevel(), 2);
    EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    EXPECT_EQ(first.begin().fragment().charFormat().stringProperty(RichItemTag), u"-/\\/-Odkaz z obsahu 0"_s);
    const QTextBlock second = first.next();
    EXPECT_TRUE(RichDocument::pageBreakBefore(second.blockFormat()));
    EXPECT_FALSE(RichDocument::pageBreakBefore(first.blockFormat()));
    EXPECT_EQ(second.text(), u"první\u2028druhý řádek www.example.cz"_s);
    const QList<TextRun> runs = runsOf(second);
    ASSERT_EQ(runs.size(), 2);
    QTextBlock::iterator it = second.begin();
    ++it;
    EXPECT_TRUE(it.fragment().charFormat().isAnchor());
    EXPECT_EQ(it.fragment().charFormat().anchorHref(), u"http://www.example.cz"_s);

    // A new paragraph style keeps the page break; restyling keeps it too.
    QTextCursor at(second);
    // The page break was set on the paragraph and not through its style, so it would be lost if
    // either call replaced the whole format.
    back.setParaStyle(at, headingNo);
    back.setStyles(back.styles());
    EXPECT_TRUE(RichDocument::pageBreakBefore(back.document()->firstBlock().next().blockFormat()));
}

// A document written by the first version of the format reads with the defaults of the second.
TEST_F(RichDocumentTest, VersionOneDocumentIsUpgradedOnReading)
{
    QFile f((kx::test::DataDir() + QStringLiteral("/richtext/protocol-v1.kxr")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray v1 = f.readAll();
    // Checks that the sample really carries version 1, since a file saved again in the newer
    // format would let the rest pass without testing an upgrade.
    ASSERT_EQ(v1.mid(6, 2), QByteArray("\x00\x01", 2));
    RichDocument doc;
    doc.load(v1);
    EXPECT_FALSE(doc.labels().isEmpty());
    EXPECT_FALSE(tablesOf(doc.document()).isEmpty());
    for (int i = 0; i < doc.styles().paraCount(); ++i) {
        EXPECT_EQ(doc.styles().para(i).outlineLevel, 0);
        EXPECT_EQ(doc.styles().para(i).lineSpacing, 100);
    }
    const QByteArray v2 = doc.save();
    EXPECT_EQ(v2.mid(6, 2), QByteArray("\x00\x02", 2));
    RichDocument back;
    back.load(v2);
    EXPECT_EQ(dump(back.document()), dump(doc.document()));
    EXPECT_EQ(back.save(), v2);
}

// clear() removes the content but not the pictures, so a name obtained before it can still be
// inserted.
TEST_F(RichDocumentTest, PicturesOutliveClearing)
{
    RichDocument doc;
    const QString name = doc.addPicture(pngBytes(3, 2, QColor(255, 0, 0)));
    doc.clear();
    QTextCursor c(doc.document());
    doc.insertPicture(c, name, QSizeF(6, 4));
    const QImage img = doc.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    EXPECT_EQ(img.size(), QSize(3, 2));
    RichDocument back;
    back.load(doc.save());
    EXPECT_EQ(back.picture(name), doc.picture(name));
    // The header is a separate QTextDocument with its own resources, so the picture must be
    // available there too, even though only the body shows it.
    EXPECT_EQ(back.header()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>().size(), QSize(3, 2));
}

// Paints the protocol into a PDF (KX_RICH_PDF_OUT names the file to keep, for looking at it).
TEST_F(RichDocumentTest, ProtocolPrintsToPdf)
{
    writeProtocol();
    RichDocument back;
    back.load(window.doc.save());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString name = qEnvironmentVariable("KX_RICH_PDF_OUT");
    if (name.isEmpty())
        name = dir.filePath(u"protokol.pdf"_s);
    {
        // pdf and p live in this block so that the painter ends first and the writer then finishes
        // the file, before it is opened for reading below.
        QPdfWriter pdf(name);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        QPainter p(&pdf);
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        // The layout works in units of 1/96 inch and the writer in its own dots; at 1200 dots per
        // inch the factor is 12.5. The page size is divided by it and the painter scaled up by it,
        // so text and paper agree.
        const double scale = pdf.resolution() / 96.0;
        QTextDocument* d = back.document();
        d->setPageSize(QSizeF(page.width() / scale, page.height() / scale));
        p.scale(scale, scale);
        const double h = d->pageSize().height();
        for (int i = 0; i < d->pageCount(); ++i) {
            if (i > 0)
                pdf.newPage();
            p.save();
            // The pages lie below one another in the document. For page i the origin moves up by i
            // heights and only that strip is drawn: with h = 900, i = 2 shows 1800 to 2700. save
            // and restore keep the shifts from adding up.
            p.translate(0, -i * h);
            d->drawContents(&p, QRectF(0, i * h, d->pageSize().width(), h));
            p.restore();
        }
    }
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_GT(f.size(), 1000);
}

} // namespace
} // namespace kx::test
