/*
 * Lays out private copies of a document's body, header and footer for one paint device and paints
 * them page by page. The constructor's order matters: header and footer are measured first because
 * their heights limit the body area, then the body is paginated, headings are moved, and page
 * numbers are filled in until they settle. Labels become plain text in the copies, so toCopy and
 * toSource translate positions between the document and the body copy. Painting a page slides one
 * tall body layout under a clip and refreshes the header and footer fields for that page.
 */
#include "report/PageEngine.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/text/NumberFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The smallest text area that still makes a page.
constexpr double MinTextMm = 10;

void DrawDocument(QPainter& painter, QTextDocument& doc, const QRectF& clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The layout draws every line that touches its clip; a line that begins exactly where the
    // page ends (one the pagination moved on) or ends exactly where it begins belongs to the
    // other page and is not drawn here, where it would be cut off but still be text of the page.
    ctx.clip = clip.adjusted(0, 0.5, 0, -0.5);
    // Text without a colour of its own takes this one, so a dark application palette cannot reach
    // the paper.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    painter.save();
    // The painter keeps the full rectangle; only the choice of lines uses the narrower one, so the
    // lines drawn lose nothing at the edges.
    painter.setClipRect(clip, Qt::IntersectClip);
    doc.documentLayout()->draw(&painter, ctx);
    painter.restore();
}

} // namespace

// Swaps only a portrait size marked as landscape: 210 × 297 becomes 297 × 210, while a size
// already wider than high stays as it is.
QSizeF PaperSizeMm(const RichPageSetup& setup)
{
    double w = setup.paperWidth, h = setup.paperHeight;
    if (setup.landscape && w < h)
        std::swap(w, h);
    return QSizeF(w, h);
}

QPageLayout PaperLayout(const RichPageSetup& setup)
{
    const QSizeF paper = PaperSizeMm(setup);
    const double w = paper.width(), h = paper.height();
    // Written as a negated condition so that a NaN size is refused too.
    if (!(w >= MinTextMm && h >= MinTextMm))
        KX_THROW(Exception, u"Rozměr stránky %1 × %2 mm nelze vytisknout."_s.arg(FloatToStr(w), FloatToStr(h)));
    // The page size is given upright and the orientation turns it: 297 × 210 becomes 210 × 297
    // with Landscape. The margins are zero because PageEngine places the text within the sheet
    // itself.
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter, QMarginsF());
}

// Margins are measured from the device's edges, so its width and height have to cover the whole
// sheet. Throws when a margin is negative or less than MinTextMm is left for the text in either
// direction.
PageEngine::PageEngine(const RichDocument& document, QPaintDevice& device, const PageOptions& options)
    : fDevice(device), fOptions(options), fPaper(device.width(), device.height())
{
    const RichPageSetup& setup = document.pageSetup();
    if (std::min({setup.marginLeft, setup.marginTop, setup.marginRight, setup.marginBottom, setup.headerDistance,
                  setup.footerDistance}) < 0)
        KX_THROW(Exception, u"Okraje stránky nesmějí být záporné."_s);
    fHeaderDistance = setup.headerDistance;
    fFooterDistance = setup.footerDistance;
    // Device pixels per millimetre, kept separate for each axis because a device may have
    // different resolutions; at 300 dpi a 20 mm margin is about 236 pixels.
    const double pxX = device.logicalDpiX() / 25.4, pxY = device.logicalDpiY() / 25.4;
    const double left = setup.marginLeft * pxX;
    const double width = fPaper.width() - left - setup.marginRight * pxX;
    if (width < MinTextMm * pxX)
        KX_THROW(Exception, u"Okraje stránky nenechávají místo pro text."_s);

    for (auto [part, source] : {std::pair{&fHeader, document.header()}, std::pair{&fFooter, document.footer()}}) {
        // An empty header or footer keeps a null doc, which the height calculation below and
        // paintPart take as absent.
        if (source->isEmpty())
            continue;
        prepare(*part, source);
        // The width has to be set before the size is read, since wrapping decides the height.
        part->doc->setTextWidth(width);
        part->size = part->doc->size();
    }
    double top = setup.marginTop * pxY;
    if (fHeader.doc)
        top = std::max(top, setup.headerDistance * pxY + fHeader.size.height());
    double bottom = setup.marginBottom * pxY;
    if (fFooter.doc)
        bottom = std::max(bottom, setup.footerDistance * pxY + fFooter.size.height());
    const double height = fPaper.height() - top - bottom;
    if (height < MinTextMm * pxY)
        KX_THROW(Exception, u"Okraje, záhlaví a zápatí nenechávají na stránce místo pro text."_s);
    fBody = QRectF(left, top, width, height);

    prepare(fBodyPart, document.document());
    int field = 0;
    for (QTextBlock b = document.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!RichDocument::isLabel(f.charFormat()))
                continue;
            const RichLabel label = RichDocument::labelFrom(f.charFormat());
            const bool isField = PageFieldOf(label) != PageFieldKind::None;
            // Labels with equal formats can share one fragment, so each character gets its own
            // span. Page fields are numbered in document order, which must match the order of
            // fBodyPart.fields because spanLength looks them up by that number.
            for (int i = 0; i < f.length(); ++i)
                fLabels.push_back({f.position() + i, isField ? field++ : -1, int(label.text.size())});
        }
    QTextDocument& body = *fBodyPart.doc;
    body.setPageSize(fBody.size());
    // Needed before headings are checked, because pageOfPosition limits its result to this count.
    fPageCount = body.pageCount();
    keepHeadingsWithNext();
    // A field's number can change the text's width and so the pages; a few rounds settle it.
    for (int round = 0; round < 5; ++round) {
        fPageCount = body.pageCount();
        // No text changed, so the layout agrees with the numbers printed in it.
        if (!setBodyFields())
            break;
    }
    fPageCount = std::max(1, body.pageCount());
}

PageEngine::~PageEngine() = default;

// Works on a clone, so the source document is never altered. The document margin is zero so that
// layout coordinates start at the text and fBody alone decides where it lies on the page.
void PageEngine::prepare(Part& part, const QTextDocument* source)
{
    part.doc.reset(source->clone());
    QTextDocument& doc = *part.doc;
    doc.setUndoRedoEnabled(false);
    doc.setDocumentMargin(0);
    // The editor may show spaces and paragraph ends; paper never does.
    QTextOption option = doc.defaultTextOption();
    option.setFlags(option.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators |
                                       QTextOption::ShowDocumentTerminator));
    doc.setDefaultTextOption(option);
    RichDocument::syncLists(&doc);
    scaleParagraphs(doc);

    // Page 1 of 1 stands in until the layout is known; setFields later compares against these
    // texts and replaces those that differ.
    part.fields = LabelsToText(doc, [this](const PlacedField& f, const QString&) {
        return PageFieldText(f.label, 1, 1, fOptions.pageOffset, fOptions.showFieldNames);
    });
    doc.documentLayout()->setPaintDevice(&fDevice);
}

void PageEngine::scaleParagraphs(QTextDocument& doc) const
{
    // Qt scales fonts, tab stops, tables and the space above and below a paragraph to the
    // device, but takes a paragraph's indents as the device's pixels; the document has them at
    // 96 dpi like the rest. The scale is the one Qt gives the tab stops, so that they stay where
    // the indents put the text.
    const double scale = fDevice.logicalDpiY() / 96.0;
    // At 96 dpi the indents already fit. At 600 dpi the scale is 6.25, and an indent of 48 becomes
    // 300 pixels.
    if (scale == 1)
        return;
    QTextCursor c(&doc);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0)
            continue;
        f.setLeftMargin(f.leftMargin() * scale);
        f.setRightMargin(f.rightMargin() * scale);
        f.setTextIndent(f.textIndent() * scale);
        c.setPosition(b.position());
        c.setBlockFormat(f);
    }
}

bool PageEngine::setFields(Part& part, int page)
{
    std::vector<QString> texts(part.fields.size());
    bool changed = false;
    for (size_t i = 0; i < part.fields.size(); ++i) {
        const PlacedField& f = part.fields[i];
        // A body field shows the page it stands on, so the page argument serves only the header
        // and footer. All texts are worked out before the first edit, because an edit may move the
        // fields that follow.
        const int fieldPage = &part == &fBodyPart ? pageOfPosition(f.position) + 1 : page;
        texts[i] = PageFieldText(f.label, fieldPage, fPageCount, fOptions.pageOffset, fOptions.showFieldNames);
        changed = changed || texts[i] != f.text;
    }
    if (!changed)
        return false;

    QTextCursor c(part.doc.get());
    c.beginEditBlock();
    // Replacing from the last field to the first keeps the stored positions of the earlier ones
    // valid.
    for (size_t i = part.fields.size(); i-- > 0;) {
        const PlacedField& f = part.fields[i];
        if (texts[i] == f.text)
            continue;
        c.setPosition(f.position);
        c.setPosition(f.position + int(f.text.size()), QTextCursor::KeepAnchor);
        // Read while the old text still exists, so the new number keeps its look.
        const QTextCharFormat format = c.charFormat();
        c.insertText(texts[i], format);
    }
    c.endEditBlock();
    // Positions are corrected afterwards from front to back. If fields at 10 and 20 both change
    // from "9" to "10", the first stays at 10 and the second moves to 21.
    int shift = 0;
    for (size_t i = 0; i < part.fields.size(); ++i) {
        PlacedField& f = part.fields[i];
        f.position += shift;
        shift += int(texts[i].size() - f.text.size());
        f.text = texts[i];
    }
    return true;
}

bool PageEngine::setBodyFields()
{
    return !fBodyPart.fields.empty() && setFields(fBodyPart, 0);
}

// Returns a zero-based page and relies on fPageCount being current, as the result is clamped to
// it.
int PageEngine::pageOfPosition(int position) const
{
    QTextDocument& doc = *fBodyPart.doc;
    const QTextBlock block = doc.findBlock(position);
    // The block's rectangle begins where its layout stands; a line pushed over a page end lies
    // below that by its own offset (the first line too, so the block may begin a page above it).
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    double y = rect.top();
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
    if (line.isValid())
        y += line.y() + line.height() / 2;
    return std::clamp(int(std::floor(y / fBody.height())), 0, std::max(0, fPageCount - 1));
}

int PageEngine::pageOfBlock(const QTextBlock& block) const
{
    // Labels became text in the engine's copy, but the paragraphs are the same.
    const QTextBlock own = fBodyPart.doc->findBlockByNumber(block.blockNumber());
    // Returns a 1-based page, and 1 for a block the copy does not have.
    return own.isValid() ? pageOfPosition(own.position()) + 1 : 1;
}

void PageEngine::keepHeadingsWithNext()
{
    QTextDocument& body = *fBodyPart.doc;
    const double h = fBody.height();
    const auto top = [&](const QTextBlock& b) { return body.documentLayout()->blockBoundingRect(b).top(); };
    const auto heading = [](const QTextBlock& b) { return b.isValid() && b.blockFormat().headingLevel() > 0; };
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        // Only a heading whose following paragraph begins on a later page needs moving. Positions
        // are read from the live layout, so a break set here already counts for the headings after
        // it.
        if (!heading(b) || !next.isValid() || pageOfPosition(next.position()) <= pageOfPosition(b.position()))
            continue;
        // The headings standing together above it go over with it.
        QTextBlock first = b;
        while (heading(first.previous()) && pageOfPosition(first.previous().position()) == pageOfPosition(b.position()))
            first = first.previous();
        const int page = pageOfPosition(first.position());
        // One that begins its page already would only move the break.
        if (top(first) - page * h < 1)
            continue;
        QTextBlockFormat f = first.blockFormat();
        // The flag is added to the policy so that a break after the paragraph survives.
        f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(first).setBlockFormat(f);
        // The new break can add a page, and pageOfPosition would otherwise clamp to the old count.
        fPageCount = body.pageCount();
    }
}

int PageEngine::spanLength(const LabelSpan& span) const
{
    // A page field's text may have changed length since the constructor collected the spans, so
    // its current length is taken.
    return span.field >= 0 ? int(fBodyPart.fields[std::size_t(span.field)].text.size()) : span.length;
}

// A label is one character in the document and its whole text in the copy. With a four-character
// label at 5, position 5 stays 5 and position 6 becomes 9. The early break relies on fLabels being
// in ascending order.
int PageEngine::toCopy(int position) const
{
    int shift = 0;
    for (const LabelSpan& l : fLabels) {
        if (l.source >= position)
            break;
        shift += spanLength(l) - 1;
    }
    return position + shift;
}

// The inverse of toCopy. With the same label at 5, copy positions 5 and 6 give 5, positions 7 and
// 8 give 6, and 9 gives 6 as well.
int PageEngine::toSource(int position) const
{
    int shift = 0;
    for (const LabelSpan& l : fLabels) {
        const int start = l.source + shift, length = spanLength(l);
        if (position < start)
            break;
        // Inside a label's text: before the label or after it, whichever is nearer.
        if (position < start + length)
            return l.source + (2 * (position - start) >= length ? 1 : 0);
        shift += length - 1;
    }
    return position - shift;
}

// The result is in device pixels on the sheet, and page receives a zero-based index. Where no line
// is found, the block's whole rectangle supplies the position and height.
QRectF PageEngine::caretRect(int position, int* page) const
{
    QTextDocument& doc = *fBodyPart.doc;
    const int at = std::clamp(toCopy(position), 0, std::max(0, doc.characterCount() - 1));
    const QTextBlock block = doc.findBlock(at);
    const QTextLayout* layout = block.layout();
    const QRectF rect = doc.documentLayout()->blockBoundingRect(block);
    double x = rect.left(), y = rect.top(), height = rect.height();
    const QTextLine line = layout ? layout->lineForTextPosition(at - block.position()) : QTextLine();
    if (line.isValid()) {
        x += line.cursorToX(at - block.position());
        y += line.y();
        height = line.height();
    }
    const int index = std::clamp(int(std::floor((y + height / 2) / fBody.height())), 0, std::max(0, fPageCount - 1));
    if (page)
        *page = index;
    // Takes off the pages above: with pages 1000 high and the body at 100, a line at 2300 is on
    // page index 2 and drawn at 400.
    return QRectF(fBody.left() + x, fBody.top() + y - index * fBody.height(), 1, height);
}

int PageEngine::positionAt(int page, const QPointF& point) const
{
    // The lower edge is excluded because that height already belongs to the next page. Points left
    // or right of the text are accepted, and the fuzzy hit below finds the nearest position.
    if (page < 0 || page >= fPageCount || point.y() < fBody.top() || point.y() >= fBody.bottom())
        return -1;
    const QPointF at(point.x() - fBody.left(), point.y() - fBody.top() + page * fBody.height());
    const int hit = fBodyPart.doc->documentLayout()->hitTest(at, Qt::FuzzyHit);
    return hit < 0 ? -1 : toSource(hit);
}

void PageEngine::paintPart(QPainter& painter, Part& part, int page, bool atBottom)
{
    if (!part.doc)
        return;
    // The numbers go in before the size is read, since a longer one may wrap and change the height
    // that places the footer.
    setFields(part, page);
    part.size = part.doc->size();
    const double pxY = fDevice.logicalDpiY() / 25.4;
    // The footer hangs from its lower edge and so grows upward: on a sheet 3000 high, with a
    // distance of 100 and a height of 150, it starts at 2750.
    const double y = atBottom ? fPaper.height() - fFooterDistance * pxY - part.size.height()
                              : fHeaderDistance * pxY;
    painter.save();
    painter.translate(fBody.left(), y);
    DrawDocument(painter, *part.doc, QRectF(QPointF(0, 0), part.size));
    painter.restore();
}

void PageEngine::paintPage(QPainter& painter, int index)
{
    paintPart(painter, fHeader, index + 1, false);
    paintPart(painter, fFooter, index + 1, true);
    painter.save();
    const double h = fBody.height();
    // Moves the wanted slice of the body onto the page: for index 2, height 1000 and top 100 the
    // shift is -1900, so 2000 to 3000 lands on 100 to 1100.
    painter.translate(fBody.left(), fBody.top() - index * h);
    DrawDocument(painter, *fBodyPart.doc, QRectF(0, index * h, fBody.width(), h));
    painter.restore();
}

// Pages 1 to 2 in two copies give 1, 2, 1, 2 when collated and 1, 1, 2, 2 otherwise. A first page
// or copy count below 1 is raised to 1, and a reversed range gives an empty list.
QList<int> PrintOrder(int first, int last, int copies, bool collate)
{
    QList<int> pages;
    first = std::max(first, 1);
    copies = std::max(copies, 1);
    if (last < first)
        return pages;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = first; p <= last; ++p)
                pages.append(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < copies; ++c)
                pages.append(p);
    }
    return pages;
}

void PaintPages(PageEngine& engine, QPagedPaintDevice& device, QPainter& painter, const QList<int>& pages)
{
    bool first = true;
    for (int page : pages) {
        if (page < 1 || page > engine.pageCount())
            continue;
        // The painter already stands on the device's first page, so a new one is asked for only
        // between painted pages. Numbers out of range are skipped before this and leave no blank
        // sheet.
        if (!first)
            device.newPage();
        first = false;
        engine.paintPage(painter, page - 1);
    }
}

} // namespace kx
