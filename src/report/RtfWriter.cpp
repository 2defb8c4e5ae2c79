/*
 * Turns a rich document into RTF bytes, as a whole document with page setup or as the body alone.
 * One writer object serves one output: it walks a laid-out copy of each part, frame by frame, and
 * appends paragraphs, tables, runs and pictures to a body buffer. On the way it gathers fonts and
 * colours in lists whose positions are the numbers already written into that body. So the head
 * with the font and colour tables can be built only after the body, although it stands before it.
 * A page break owed by one paragraph or table is carried in a flag to the next paragraph written.
 */
#include "report/RtfWriter.h"

#include "core/richtext/RichDocument.h"
#include "core/text/Cp1250.h"
#include "core/text/TextFile.h"
#include "report/PageField.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The header's extern declaration, seen first, gives these two constants external linkage; a plain
// const at namespace scope would be local to this source.
const QString cRtfDatum = QStringLiteral("chdate");
const QString cRtfCas = QStringLiteral("chtime");

namespace {

// Layout units are pixels of 1/96 inch; RTF counts twips (1/1440 inch).
constexpr double TwipsPerPixel = 15;
// One inch is 25.4 mm, so a paper width of 210 mm becomes 11906 twips.
constexpr double TwipsPerMm = 1440 / 25.4;
// Qt's tab stops stand 80 pixels apart unless a paragraph sets its own.
constexpr int DefaultTabTwips = 80 * 15;
// RTF's widest border.
constexpr int MaxBorderTwips = 75;

// RTF parameters are whole numbers, so a measure is rounded just once, here, after all scaling.
QByteArray Num(double v)
{
    return QByteArray::number(qRound64(v));
}

QByteArray Twips(double pixels)
{
    return Num(pixels * TwipsPerPixel);
}

// The switch has no default, so a compiler can warn when Qt gains a border style.
const char* BorderWord(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_None: return "\\brdrnone";
    case QTextFrameFormat::BorderStyle_Dotted: return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed: return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_Solid: return "\\brdrs";
    case QTextFrameFormat::BorderStyle_Double: return "\\brdrdb";
    case QTextFrameFormat::BorderStyle_DotDash: return "\\brdrdashd";
    case QTextFrameFormat::BorderStyle_DotDotDash: return "\\brdrdashdd";
    case QTextFrameFormat::BorderStyle_Groove: return "\\brdrengrave";
    case QTextFrameFormat::BorderStyle_Ridge: return "\\brdremboss";
    case QTextFrameFormat::BorderStyle_Inset: return "\\brdrinset";
    case QTextFrameFormat::BorderStyle_Outset: return "\\brdroutset";
    }
    // Reached only by a value outside the enumeration, which then draws as a solid line.
    return "\\brdrs";
}

// Font and colour numbers grow over the writer's life and are never reset, so each output needs a
// new writer.
class RtfWriter
{
public:
    explicit RtfWriter(const RichDocument& doc) : fDoc(doc) {}

    // A null page leaves out header, footer, paper and margins; the text width still comes from
    // the document's page setup, because the tables need it.
    QByteArray write(const PageOptions* page)
    {
        // The content is written first: it collects the fonts and colours listed at the top.
        const RichPageSetup& setup = fDoc.pageSetup();
        const QSizeF paper = PaperSizeMm(setup);
        const double paperW = paper.width(), paperH = paper.height();
        // The width that tables and percentages are measured against: 210 mm paper with two 20 mm
        // margins leaves 170 mm, about 9638 twips.
        const double textTwips = (paperW - setup.marginLeft - setup.marginRight) * TwipsPerMm;

        QByteArray body;
        // Header and footer go through the same lists as the body, so their fonts and colours
        // share its numbering.
        if (page) {
            for (auto [word, part] : {std::pair{"{\\header ", fDoc.header()}, std::pair{"{\\footer ", fDoc.footer()}}) {
                if (part->isEmpty())
                    continue;
                body += word;
                content(body, part, textTwips);
                body += "}\r\n";
            }
        }
        content(body, fDoc.document(), textTwips);

        QByteArray out = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\\deftab" + QByteArray::number(DefaultTabTwips) + "\r\n";
        out += "{\\fonttbl";
        // The position in the list is the number the body already uses, so the list must not be
        // sorted or thinned out here.
        for (int i = 0; i < fFonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 "
                + RtfText(QString(fFonts[i]).replace(u';', u' ')) + ";}"; // ';' ends a font's entry
        // The lone semicolon is entry 0, the automatic colour; that is why colorIndex counts from
        // 1.
        out += "}\r\n{\\colortbl;";
        for (const QColor& c : fColors)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ';';
        out += "}\r\n";
        if (page) {
            // The same four margins are written twice, once for the document and once with the
            // suffix sxn for the section.
            const auto margins = [&](const QByteArray& suffix) {
                return "\\margl" + suffix + Num(setup.marginLeft * TwipsPerMm) + "\\margr" + suffix
                    + Num(setup.marginRight * TwipsPerMm) + "\\margt" + suffix + Num(setup.marginTop * TwipsPerMm)
                    + "\\margb" + suffix + Num(setup.marginBottom * TwipsPerMm);
            };
            out += "\\paperw" + Num(paperW * TwipsPerMm) + "\\paperh" + Num(paperH * TwipsPerMm) + margins({});
            if (paperW > paperH)
                out += "\\landscape";
            // \sectd resets the section's properties, so it has to come before the section's own
            // size, margins and distances.
            out += "\r\n\\sectd\\pgwsxn" + Num(paperW * TwipsPerMm) + "\\pghsxn" + Num(paperH * TwipsPerMm)
                + margins("sxn") + "\\headery" + Num(setup.headerDistance * TwipsPerMm) + "\\footery"
                + Num(setup.footerDistance * TwipsPerMm);
            if (paperW > paperH)
                out += "\\lndscpsxn";
            // An offset of 4 gives \pgnstarts5; with offset 0 the numbering is left to the reader.
            if (page->pageOffset != 0)
                out += "\\pgnstarts" + QByteArray::number(page->pageOffset + 1) + "\\pgnrestart";
            out += "\r\n";
        }
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    // Either a table or a paragraph: when table is set the block is invalid, so callers test table
    // first.
    struct Element
    {
        QTextBlock block;
        QTextTable* table = nullptr;
    };

    // Collects the direct children of a frame or cell, without entering tables. Having the whole
    // list lets the callers know which element is the last, as that one ends differently.
    static QList<Element> elementsOf(QTextFrame::iterator it)
    {
        QList<Element> out;
        for (; !it.atEnd(); ++it) {
            if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
                out.append({QTextBlock(), t});
            else if (!it.currentFrame() && it.currentBlock().isValid())
                out.append({it.currentBlock(), nullptr});
        }
        return out;
    }

    // A document part at the top level: its last paragraph has no \par of its own. The part is
    // laid out at the page's text width first, so tables get the column widths they have here.
    void content(QByteArray& out, const QTextDocument* source, double widthTwips)
    {
        QImage device(1, 1, QImage::Format_RGB32); // outlives the layout that measures on it
        // 96 dots per inch are about 3780 per metre. This makes a layout pixel the 15 twips that
        // TwipsPerPixel assumes, whatever screen is in use.
        device.setDotsPerMeterX(qRound(96 / 0.0254));
        device.setDotsPerMeterY(qRound(96 / 0.0254));
        // The layout is done on a clone because setting margin and width would otherwise alter the
        // caller's document.
        const std::unique_ptr<QTextDocument> part(source->clone());
        // Qt would take its document margin off the text width, and the columns would come out too
        // narrow.
        part->setDocumentMargin(0);
        RichDocument::registerHandlers(part.get());
        part->documentLayout()->setPaintDevice(&device);
        RichDocument::syncLists(part.get());
        part->setTextWidth(widthTwips / TwipsPerPixel);
        // Asking for the size makes Qt finish the layout, so the rectangles read in columnWidths
        // are final.
        part->size();

        // Kept for textStyle, which fills in font family and size where a run names none; it is
        // set anew for each part.
        fDefaultFont = part->defaultFont();
        const QList<Element> elements = elementsOf(part->rootFrame()->begin());
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const bool last = i + 1 == elements.size();
            if (elements[i].table)
                table(out, elements[i].table, 1, widthTwips);
            else
                paragraph(out, elements[i].block, 0, last ? End::None : End::Par);
        }
    }

    // How a paragraph closes. In a cell the cell mark takes the place of the last \par; a \par as
    // well would add an empty line.
    enum class End { None, Par, Cell, NestCell };

    // The content of a table cell at nesting level `level` (1 = a table in the body).
    void cellContent(QByteArray& out, const QTextTableCell& cell, int level, double widthTwips)
    {
        // The cell must end with exactly one cell mark, whether its last element is a paragraph, a
        // nested table or there is none.
        const QList<Element> elements = elementsOf(cell.begin());
        const End cellEnd = level == 1 ? End::Cell : End::NestCell;
        for (qsizetype i = 0; i < elements.size(); ++i) {
            const bool last = i + 1 == elements.size();
            if (elements[i].table) {
                table(out, elements[i].table, level + 1, widthTwips);
                // A nested table's rows do not close the outer cell, so an empty paragraph has to
                // carry its mark.
                if (last)
                    emptyCellParagraph(out, level);
            } else {
                paragraph(out, elements[i].block, level, last ? cellEnd : End::Par);
            }
        }
        if (elements.isEmpty())
            emptyCellParagraph(out, level);
    }

    // \pard\plain clears paragraph and character properties, so nothing leaks in from the
    // paragraph before. Level 0 adds nothing, level 1 gives \intbl and level 2 gives \intbl\itap2.
    static QByteArray tableParagraph(int level)
    {
        QByteArray out = "\\pard\\plain";
        if (level > 0)
            out += "\\intbl";
        if (level > 1)
            out += "\\itap" + QByteArray::number(level);
        return out;
    }

    static void emptyCellParagraph(QByteArray& out, int level)
    {
        out += tableParagraph(level) + (level == 1 ? "\\cell\r\n" : "\\nestcell\r\n");
    }

    // A style number known to the document's table wins over the format's own properties. A format
    // with no properties at all means style 0, if there is one. Only other formats are read
    // property by property.
    RichTextStyle textStyle(const QTextCharFormat& f) const
    {
        const RichStyleTable& styles = fDoc.styles();
        if (f.hasProperty(RichStyleNo) && styles.hasText(f.intProperty(RichStyleNo)))
            return styles.text(f.intProperty(RichStyleNo));
        if (f.properties().isEmpty() && styles.hasText(0))
            return styles.text(0);
        RichTextStyle s = RichTextStyle::fromCharFormat(f);
        // The default font's family is used only when neither of Qt's two family properties is
        // set.
        if (!f.hasProperty(QTextFormat::FontFamilies) && !f.hasProperty(QTextFormat::FontFamily))
            s.fontFamily = fDefaultFont.family();
        if (!(f.fontPointSize() > 0) && fDefaultFont.pointSizeF() > 0)
            s.pointSize = fDefaultFont.pointSizeF();
        return s;
    }

    RichParaStyle paraStyle(const QTextBlockFormat& f) const
    {
        const RichStyleTable& styles = fDoc.styles();
        if (f.hasProperty(RichParaStyleNo) && styles.hasPara(f.intProperty(RichParaStyleNo)))
            return styles.para(f.intProperty(RichParaStyleNo));
        return RichParaStyle::fromBlockFormat(f);
    }

    // Names are compared exactly, and entries are only appended, so a number once written stays
    // valid.
    int fontIndex(const QString& family)
    {
        qsizetype i = fFonts.indexOf(family);
        if (i < 0) {
            fFonts.append(family);
            i = fFonts.size() - 1;
        }
        return int(i);
    }

    // 1-based; 0 is the reader's automatic colour.
    int colorIndex(const QColor& color)
    {
        // The comparison goes by red, green and blue alone, so colours that differ only in opacity
        // share one entry.
        const QColor c = color.toRgb();
        for (qsizetype i = 0; i < fColors.size(); ++i)
            if (fColors[i].rgb() == c.rgb())
                return int(i) + 1;
        fColors.append(c);
        return int(fColors.size());
    }

    // Adds to the font and colour lists as it goes, so it may be called only while the body is
    // being written.
    QByteArray charProps(const RichTextStyle& s)
    {
        // Letters of a symbol-charset style are kept as the Greek letters they show.
        const QString family = s.symbolCharset ? u"Times New Roman"_s : s.fontFamily;
        // \fs counts half points: 10.5 pt is written as \fs21.
        QByteArray out = "\\f" + QByteArray::number(fontIndex(family)) + "\\fs" + Num(s.pointSize * 2);
        if (s.bold)
            out += "\\b";
        if (s.italic)
            out += "\\i";
        if (s.underline)
            out += "\\ul";
        if (s.strikeOut)
            out += "\\strike";
        if (s.color.isValid())
            out += "\\cf" + QByteArray::number(colorIndex(s.color));
        if (s.background.isValid())
            out += "\\chshdng0\\chcbpat" + QByteArray::number(colorIndex(s.background));
        if (s.verticalOffset > 0)
            out += "\\up" + Num(s.pointSize * 2 * s.verticalOffset / 100.0);
        else if (s.verticalOffset < 0)
            out += "\\dn" + Num(-s.pointSize * 2 * s.verticalOffset / 100.0);
        return out;
    }

    // Zero values are left out because the \pard written before them by tableParagraph has already
    // restored the defaults.
    QByteArray paraProps(const QTextBlockFormat& bf)
    {
        const RichParaStyle p = paraStyle(bf);
        QByteArray out;
        if (p.alignment & Qt::AlignRight)
            out += "\\qr";
        else if (p.alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (p.alignment & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        if (p.spaceBefore != 0)
            out += "\\sb" + Twips(p.spaceBefore);
        if (p.spaceAfter != 0)
            out += "\\sa" + Twips(p.spaceAfter);
        if (p.leftIndent != 0)
            out += "\\li" + Twips(p.leftIndent);
        if (p.rightIndent != 0)
            out += "\\ri" + Twips(p.rightIndent);
        if (p.firstIndent != 0)
            out += "\\fi" + Twips(p.firstIndent);
        // Headings keep their level for the reader's outline and contents.
        if (p.outlineLevel > 0 && p.outlineLevel <= 9)
            out += "\\outlinelevel" + QByteArray::number(p.outlineLevel - 1);
        // 240 stands for a single line when \slmult1 is set, so 150 percent gives \sl360.
        if (p.lineSpacing != 100 && p.lineSpacing > 0)
            out += "\\sl" + Num(240 * p.lineSpacing / 100.0) + "\\slmult1";
        // Leader and kind apply to the next \tx, so both must be written before the position.
        for (const RichTabStop& t : p.tabs) {
            switch (t.leader.unicode()) {
            case u'.': out += "\\tldot"; break;
            case u'-': out += "\\tlhyph"; break;
            case u'_': out += "\\tlul"; break;
            case u'=': out += "\\tleq"; break;
            default: break;
            }
            switch (t.kind) {
            case RichTabStop::Left: break;
            case RichTabStop::Right: out += "\\tqr"; break;
            case RichTabStop::Center: out += "\\tqc"; break;
            case RichTabStop::Decimal: out += "\\tqdec"; break;
            }
            out += "\\tx" + Twips(t.position);
        }
        return out;
    }

    // The order matters: reset first, then page break and paragraph properties, the list marker,
    // the runs, and last the paragraph mark.
    void paragraph(QByteArray& out, const QTextBlock& block, int level, End end)
    {
        const QTextBlockFormat bf = block.blockFormat();
        out += tableParagraph(level);
        // The flag is a break owed by an earlier paragraph or by a table; the first paragraph
        // written after it pays it.
        if (fBreakBefore || (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            out += "\\pagebb";
        // Overwriting the flag, rather than adding to it, makes an owed break count only once.
        fBreakBefore = bool(bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
        out += paraProps(bf);
        out += ' ';
        // A list's marker as the text readers without lists show.
        if (const QTextList* list = block.textList()) {
            // itemNumber counts from 0, the printed marker from 1.
            const bool numbered = list->format().style() == QTextListFormat::ListDecimal;
            out += "{\\pntext " + (numbered ? QByteArray::number(list->itemNumber(block) + 1) + '.' : QByteArray("\\u8226\\'95"))
                   + "\\tab}";
        }

        std::optional<RichTextStyle> lastStyle;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const QTextCharFormat f = fr.charFormat();
            const RichTextStyle style = textStyle(f);
            lastStyle = style;
            // Each run gets a group of its own, so its properties end at the closing brace and
            // need not be switched off.
            out += '{' + charProps(style) + ' ';
            if (RichDocument::isLabel(f)) {
                const RichLabel label = RichDocument::labelFrom(f);
                const PageFieldKind kind = PageFieldOf(label);
                // Neighbouring objects with the same format form one fragment, one character for
                // each, so a label is written as often as the fragment is long.
                for (int i = 0; i < fr.length(); ++i) {
                    if (kind == PageFieldKind::Page)
                        out += "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";
                    else if (kind == PageFieldKind::PageCount)
                        out += "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}";
                    else if (label.name == cRtfDatum)
                        out += "\\chdate ";
                    else if (label.name == cRtfCas)
                        out += "\\chtime ";
                    else
                        out += RtfText(label.text);
                }
            } else if (f.isImageFormat()) {
                // Equal pictures side by side are likewise one fragment and must each be written.
                for (int i = 0; i < fr.length(); ++i)
                    picture(out, f.toImageFormat());
            } else {
                out += RtfText(fr.text());
            }
            out += '}';
        }
        // The paragraph mark keeps the look of its text, so an empty line is as high as it is here.
        const QTextCharFormat mark = block.charFormat();
        // The mark's own style number comes first, then the look of the last run; a paragraph
        // without runs falls back to the mark's format.
        out += charProps(mark.hasProperty(RichStyleNo) || !lastStyle ? textStyle(mark) : *lastStyle);
        switch (end) {
        case End::None: out += "\r\n"; break;
        case End::Par: out += "\\par\r\n"; break;
        case End::Cell: out += "\\cell\r\n"; break;
        case End::NestCell: out += "\\nestcell\r\n"; break;
        }
    }

    void picture(QByteArray& out, const QTextImageFormat& f)
    {
        QByteArray data = fDoc.picture(f.name());
        // Decoding gives the pixel size and shows whether the bytes are a picture at all; if not,
        // nothing is written.
        const QImage image = QImage::fromData(data);
        if (image.isNull())
            return;
        const char* blip = "\\pngblip";
        // JPEG and PNG are known by their first bytes and pass through unchanged, with no second
        // compression.
        if (data.startsWith("\xFF\xD8"))
            blip = "\\jpegblip";
        else if (!data.startsWith("\x89PNG")) {
            // Other formats travel as PNG, which every reader knows.
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // A size missing in the format falls back to the picture's own pixels. A 200 pixel wide
        // image shown at 100 gets \picw200 and \picwgoal1500.
        const double w = f.width() > 0 ? f.width() : image.width();
        const double h = f.height() > 0 ? f.height() : image.height();
        out += "{\\pict";
        out += blip;
        out += "\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height())
            + "\\picwgoal" + Twips(w) + "\\pichgoal" + Twips(h) + "\r\n";
        // 128 hex digits, or 64 bytes, go on a line; readers pass over line breaks inside picture
        // data.
        const QByteArray hex = data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\r\n";
        out += '}';
    }

    // -1 means no length of its own; callers test for a negative value, since 0 is a real length.
    static double lengthTwips(const QTextLength& l, double of)
    {
        switch (l.type()) {
        case QTextLength::FixedLength: return l.rawValue() * TwipsPerPixel;
        case QTextLength::PercentageLength: return of * l.rawValue() / 100;
        case QTextLength::VariableLength: break;
        }
        return -1;
    }

    // The widths of the columns as laid out (each column needs a cell of its own to show it),
    // else from the table's constraints.
    static QList<double> columnWidths(const QTextTable* t, double available)
    {
        const int n = t->columns();
        QList<double> left(n, -1);
        const QAbstractTextDocumentLayout* layout = t->document()->documentLayout();
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < n; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                // Only a cell that starts here and is one column wide tells where its column
                // begins. Later rows are tried until each column has such a cell.
                if (left[c] >= 0 || cell.row() != r || cell.column() != c || cell.columnSpan() != 1)
                    continue;
                const QRectF rect = layout->blockBoundingRect(cell.firstCursorPosition().block());
                left[c] = rect.left();
            }
        if (std::none_of(left.cbegin(), left.cend(), [](double x) { return x < 0; })) {
            // Every cell's text stands as far from its left edge; the last column takes the rest.
            const double width = layout->frameBoundingRect(const_cast<QTextTable*>(t)).width();
            QList<double> widths(n);
            // Text starting at 4, 104 and 254 in a table 400 wide gives 1500 and 2250 twips, and
            // the last column gets 400 - 250 = 150 pixels, again 2250.
            for (int c = 0; c + 1 < n; ++c)
                widths[c] = (left[c + 1] - left[c]) * TwipsPerPixel;
            widths[n - 1] = (width - (left[n - 1] - left[0])) * TwipsPerPixel;
            // A width of zero or less would make the \cellx edges stand still or run backwards, so
            // the constraints are used then.
            if (std::all_of(widths.cbegin(), widths.cend(), [](double w) { return w > 0; }))
                return widths;
        }
        return constrainedWidths(t, available);
    }

    // Columns with a fixed or percentage width keep it, and the others share the rest equally.
    static QList<double> constrainedWidths(const QTextTable* t, double available)
    {
        const QTextTableFormat f = t->format();
        const QList<QTextLength> constraints = f.columnWidthConstraints();
        const int n = t->columns();
        double total = f.width().type() == QTextLength::VariableLength ? available : lengthTwips(f.width(), available);
        QList<double> widths(n, -1);
        double fixed = 0;
        int free = 0;
        for (int c = 0; c < n; ++c) {
            widths[c] = c < constraints.size() ? lengthTwips(constraints[c], total) : -1;
            if (widths[c] >= 0)
                fixed += widths[c];
            else
                ++free;
        }
        if (free == 0 && f.width().type() == QTextLength::VariableLength)
            total = fixed;
        // A free column never gets less than an equal part of the table. With 9000 in all, three
        // columns and one fixed at 7000, the other two get 3000 each, not 1000, and the table
        // grows wider.
        const double share = free ? std::max(total - fixed, total / n * free) / free : 0;
        for (double& w : widths)
            if (w < 0)
                w = share;
        return widths;
    }

    // Describes one row: its properties, then for each cell its merge, alignment, borders and
    // colour, closed by \cellx. The number of \cellx must match the cell marks that table writes
    // for the row.
    QByteArray rowDefinition(const QTextTable* t, int row, const QList<double>& widths)
    {
        const QTextTableFormat f = t->format();
        const QByteArray pad = Twips(f.cellPadding());
        QByteArray out = "\\trowd\\trgaph" + pad + "\\trleft0";
        if (f.alignment() & Qt::AlignHCenter)
            out += "\\trqc";
        else if (f.alignment() & Qt::AlignRight)
            out += "\\trqr";
        // The \trpaddf words name the unit of the padding, 3 meaning twips; without them readers
        // ignore the values.
        out += "\\trpaddl" + pad + "\\trpaddr" + pad + "\\trpaddt" + pad + "\\trpaddb" + pad
            + "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3";
        if (row < f.headerRowCount())
            out += "\\trhdr";
        QByteArray border;
        if (f.border() > 0 && f.borderStyle() != QTextFrameFormat::BorderStyle_None) {
            // A hairline still gets 1 twip, and a border 10 pixels wide is cut from 150 to 75.
            const int w = std::clamp(int(qRound(f.border() * TwipsPerPixel)), 1, MaxBorderTwips);
            QByteArray b = QByteArray(BorderWord(f.borderStyle())) + "\\brdrw" + QByteArray::number(w);
            if (f.hasProperty(QTextFormat::FrameBorderBrush))
                b += "\\brdrcf" + QByteArray::number(colorIndex(f.borderBrush().color()));
            for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"})
                border += side + b;
        }
        double x = 0;
        for (int c = 0; c < t->columns();) {
            const QTextTableCell cell = t->cellAt(row, c);
            const int span = std::max(1, cell.columnSpan());
            // cellAt returns the merged cell for every place it covers, so a start row above this
            // one marks a continuation.
            if (cell.row() < row)
                out += "\\clvmrg";
            else if (cell.rowSpan() > 1)
                out += "\\clvmgf";
            const QTextTableCellFormat cf = cell.format().toTableCellFormat();
            switch (cf.verticalAlignment()) {
            case QTextCharFormat::AlignMiddle: out += "\\clvertalc"; break;
            case QTextCharFormat::AlignBottom: out += "\\clvertalb"; break;
            default: out += "\\clvertalt"; break;
            }
            out += border;
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                out += "\\clcbpat" + QByteArray::number(colorIndex(cf.background().color()));
            // Cells merged across columns become one wide cell: widths of 1500 and 2250 give a
            // single \cellx3750 when they start the row.
            for (int k = 0; k < span && c + k < t->columns(); ++k)
                x += widths[c + k];
            out += "\\cellx" + Num(x);
            c += span;
        }
        return out;
    }

    void table(QByteArray& out, QTextTable* t, int level, double available)
    {
        // A table cannot carry the break itself, so it is left to the next paragraph written.
        if (t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            fBreakBefore = true;
        const QList<double> widths = columnWidths(t, available);
        const double pad = t->format().cellPadding() * TwipsPerPixel;
        for (int r = 0; r < t->rows(); ++r) {
            // A row of a body table needs its definition before the cells, a nested row after
            // them, inside \nesttableprops.
            const QByteArray definition = rowDefinition(t, r, widths);
            if (level == 1)
                out += definition + "\r\n";
            for (int c = 0; c < t->columns();) {
                const QTextTableCell cell = t->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                double w = 0;
                for (int k = 0; k < span && c + k < t->columns(); ++k)
                    w += widths[c + k];
                // A place covered from above still needs its own empty cell mark, or the later
                // cells would slide one to the left.
                if (cell.row() < r)
                    emptyCellParagraph(out, level);
                else
                    cellContent(out, cell, level, std::max(w - 2 * pad, 1.0));
                c += span;
            }
            // Readers that do not know nested tables see the \nonesttables group, which puts each
            // row on its own line.
            if (level == 1)
                out += "\\row\r\n";
            else
                out += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\r\n";
        }
        // Set after the rows, because every paragraph in the cells overwrites the flag.
        if (t->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            fBreakBefore = true;
    }

    // Held by reference, so the document must outlive the writer.
    const RichDocument& fDoc;
    QStringList fFonts;
    QList<QColor> fColors;
    QFont fDefaultFont;
    bool fBreakBefore = false; // the next paragraph starts a page
};

} // namespace

QByteArray RtfText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        switch (u) {
        case u'\\': out += "\\\\"; continue;
        case u'{': out += "\\{"; continue;
        case u'}': out += "\\}"; continue;
        // The space ends the control word and is not shown; without it, following letters would be
        // read as part of the word.
        case u'\t': out += "\\tab "; continue;
        case 0x2028: out += "\\line "; continue;
        case 0x00A0: out += "\\~"; continue;
        case 0x00AD: out += "\\-"; continue;
        case 0x2011: out += "\\_"; continue;
        default: break;
        }
        // Line feeds fall under this too; only U+2028 makes a line break.
        if (u < 0x20 || u == 0x7F)
            continue;
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        // RTF reads N as a signed 16-bit number.
        out += "\\u" + QByteArray::number(u > 0x7FFF ? int(u) - 0x10000 : int(u));
        const int b = Cp1250Byte(ch);
        if (b >= 0x80) {
            static const char digits[] = "0123456789abcdef";
            out += "\\'";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += '?';
        }
    }
    return out;
}

// A fresh writer for each call keeps the fonts and colours of one output out of the next.
QByteArray RtfDocument(const RichDocument& document, const PageOptions& options)
{
    return RtfWriter(document).write(&options);
}

QByteArray RtfBody(const RichDocument& document)
{
    return RtfWriter(document).write(nullptr);
}

// The RTF is complete in memory before the file is touched, so a failure while building it leaves
// an existing file as it was.
void WriteRtf(const QString& fileName, const RichDocument& document, const PageOptions& options)
{
    WriteFileAtomic(fileName, RtfDocument(document, options));
}

} // namespace kx
