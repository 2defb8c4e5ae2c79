/*
 * Shows a text edit as a sheet of paper in a scroll area, with rulers, page ends and page
 * thumbnails. Changes of page setup, zoom and layout go through Apply, which settles the zoom and
 * lays the document out for it, and then through FitEdit, which sizes the edit and the sheet.
 * Zooming changes the resolution of the document's paint device, not the document. The text stays
 * one continuous strip: PageTops works out where pages begin, and the page-end lines, page
 * numbers, scrolling to a page and the thumbnails all rely on it. TPageThumbnails watches one such
 * view and redraws its list after a pause in the changes.
 */
#include "report/ui/EditorPage.h"

#include "report/PageEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr double Dpi = 96;
// About 3.78 pixels per millimetre at 100 %, so a sheet 210 mm wide takes 793.7 pixels. Multiplied
// by fZoom wherever screen sizes are needed.
constexpr double PxPerMm = Dpi / 25.4;
constexpr int Gap = 16; // grey around the sheet
constexpr int RulerSize = 20;
constexpr int NormalStrip = 48; // left of the text in the normal layout

} // namespace

// The paper: white, with a shadow, marks at the corners of the text area and a dashed line
// where a page ends.
class TEditorPage::tSheet final : public QWidget
{
public:
    explicit tSheet(TEditorPage& page) : QWidget(&page), fPage(page) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        if (fPage.fLayout != lyPrint) {
            // No paper: the text on white, in the normal layout with the ends of its pages.
            p.fillRect(event->rect(), Qt::white);
            if (fPage.fLayout == lyNormal)
                DrawPageEnds(p, 0, width(), fPage.fEdit->x());
            return;
        }
        p.fillRect(event->rect(), fPage.viewport()->palette().color(QPalette::Dark));
        // FitEdit makes the sheet widget larger than the paper by Gap on each side, and the same
        // inset finds the paper again here.
        const QRectF paper(Gap, Gap, width() - 2 * Gap, height() - 2 * Gap);
        p.fillRect(paper.translated(3, 3), QColor(0x40, 0x40, 0x40));
        p.fillRect(paper, Qt::white);
        const double px = PxPerMm * fPage.fZoom;
        const RichPageSetup& s = fPage.fPage;
        const QSizeF mm = PaperSizeMm(s);
        const double left = paper.left() + s.marginLeft * px, right = paper.left() + (mm.width() - s.marginRight) * px;
        const double top = paper.top() + s.marginTop * px, bottom = paper.bottom() - s.marginBottom * px;
        // The text area's corners, as the margins of the page.
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
        // The arms run outwards into the margins and take half of the smaller of the left and top
        // ones: with 20 and 15 mm at 100 % they are 28 pixels long.
        const double arm = std::min(s.marginLeft, s.marginTop) * px * 0.5;
        for (auto [x, y, dx, dy] :
             {std::tuple{left, top, -1, -1}, {right, top, 1, -1}, {left, bottom, -1, 1}, {right, bottom, 1, 1}}) {
            p.drawLine(QPointF(x, y), QPointF(x + dx * arm, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + dy * arm));
        }
        DrawPageEnds(p, paper.left(), paper.right(), left);
    }

private:
    // The ends of the pages: a dashed line across and the next page's number below it.
    void DrawPageEnds(QPainter& p, double from, double to, double textLeft)
    {
        const QList<double> tops = fPage.PageTops();
        // Page tops are in document coordinates; this offset turns them into the sheet's, in which
        // the painter works.
        const double origin = fPage.fEdit->y() + fPage.fEdit->viewport()->y();
        QFont f = font();
        f.setPointSizeF(7);
        p.setFont(f);
        // Starts at 1 because the first page has no end above it. The line at tops[1] is labelled
        // "Strana 2".
        for (qsizetype i = 1; i < tops.size(); ++i) {
            const double y = origin + tops[i];
            p.setPen(QPen(QColor(0x70, 0x90, 0xC0), 1, Qt::DashLine));
            p.drawLine(QPointF(from, y), QPointF(to, y));
            p.setPen(QColor(0x70, 0x90, 0xC0));
            p.drawText(QRectF(from + 2, y + 1, std::max(40.0, textLeft - from - 4), 14), Qt::AlignLeft | Qt::AlignTop,
                       u"Strana %1"_s.arg(i + 1));
        }
    }

    TEditorPage& fPage;
};

// A ruler along one side of the view: the paper white, its margins shaded, a mark every
// millimetre the zoom leaves room for and the centimetres counted from the text's edge.
class TEditorPage::tRuler final : public QWidget
{
public:
    tRuler(TEditorPage& page, Qt::Orientation o) : QWidget(&page), fPage(page), fO(o)
    {
        setObjectName(o == Qt::Horizontal ? u"RulerH"_s : u"RulerV"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool h = fO == Qt::Horizontal;
        p.fillRect(rect(), palette().color(QPalette::Window));
        const double px = PxPerMm * fPage.fZoom;
        const RichPageSetup& s = fPage.fPage;
        // The ruler sits directly beside the viewport, so both share one coordinate along its
        // length. The sheet's position turns negative as it is scrolled, which moves the bands and
        // marks along with the paper.
        const QSizeF mm = PaperSizeMm(s);
        // The paper's edge in the ruler's coordinates, which are the viewport's.
        const double edge = (h ? fPage.fSheet->x() : fPage.fSheet->y()) + Gap;
        // Vertically the length is that of the whole sheet, which grows with the text beyond one
        // page, so the bottom margin is not shaded below.
        const double length = h ? mm.width() : fPage.fSheet->height() / px - 2 * Gap / px;
        const double before = h ? s.marginLeft : s.marginTop;
        const double after = h ? s.marginRight : s.marginBottom;
        const auto band = [&](double from, double to, const QColor& c) {
            const double a = edge + from * px, b = edge + to * px;
            p.fillRect(h ? QRectF(a, 3, b - a, height() - 6) : QRectF(3, a, width() - 6, b - a), c);
        };
        band(0, length, Qt::white);
        band(0, before, QColor(0xC8, 0xC8, 0xC8));
        if (h)
            band(length - after, length, QColor(0xC8, 0xC8, 0xC8));
        p.setPen(palette().color(QPalette::WindowText));
        QFont f = font();
        f.setPointSizeF(6.5);
        p.setFont(f);
        const int side = h ? height() : width();
        for (const RulerMark& m : fPage.RulerMarks(fO)) {
            if (h)
                p.drawLine(QPointF(m.at, side - 3), QPointF(m.at, side - 3 - m.length));
            else
                p.drawLine(QPointF(side - 3, m.at), QPointF(side - 3 - m.length, m.at));
            if (m.text.isEmpty())
                continue;
            if (h)
                p.drawText(QRectF(m.at - 12, 1, 24, 10), Qt::AlignCenter, m.text);
            else
                p.drawText(QRectF(0, m.at - 5, 13, 10), Qt::AlignCenter, m.text);
        }
    }

private:
    TEditorPage& fPage;
    Qt::Orientation fO;
};

TEditorPage::TEditorPage(QTextEdit* edit, QWidget* parent) : QScrollArea(parent), fEdit(edit)
{
    setObjectName(u"pgEditor"_s);
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // FitEdit alone decides the sheet's size; a resizable widget would be stretched to the view.
    setWidgetResizable(false);
    fSheet = new tSheet(*this);
    setWidget(fSheet);
    fRulerH = new tRuler(*this, Qt::Horizontal);
    fRulerV = new tRuler(*this, Qt::Vertical);
    setViewportMargins(RulerSize, RulerSize, 0, 0);
    // The rulers lie outside the viewport and do not move with its contents, so each scroll step
    // has to repaint them.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fRulerH, qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fRulerV, qOverload<>(&QWidget::update));
    fEdit->setParent(fSheet);
    fEdit->setFrameShape(QFrame::NoFrame);
    fEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    fEdit->viewport()->installEventFilter(this);
    connect(fEdit, &QTextEdit::cursorPositionChanged, this, &TEditorPage::FollowCaret);
    // A one-pixel image that is never painted on: it only lends its resolution to the document
    // layout. It must exist before Apply reads and sets its dots per inch.
    fDevice = QImage(1, 1, QImage::Format_RGB32);
    Apply();
}

TEditorPage::~TEditorPage()
{
    // The documents outlive the page; their layouts must not keep its device.
    if (fLaidOut && fEdit && fEdit->document() == fLaidOut)
        fLaidOut->documentLayout()->setPaintDevice(nullptr);
}

void TEditorPage::SetPage(const RichPageSetup& page)
{
    fPage = page;
    Apply();
}

void TEditorPage::SetZoom(double factor)
{
    // A fixed factor ends the page-width and full-page modes, so that a later resize of the view
    // no longer alters the zoom.
    fMode = zmPercent;
    fZoom = std::clamp(factor, MinZoom, MaxZoom);
    Apply();
}

void TEditorPage::SetZoomMode(tZoomMode mode)
{
    fMode = mode;
    Apply();
}

void TEditorPage::SetUnit(tUnit unit)
{
    fUnit = unit;
    fRulerH->update();
    fRulerV->update();
}

QList<TEditorPage::RulerMark> TEditorPage::RulerMarks(Qt::Orientation o) const
{
    // Per unit: millimetres between numbered marks, the number's step and the finer marks
    // between them (the middle one longer).
    struct Scale
    {
        double major;
        int label;
        int minor;
    };
    // Indexed by the unit, so the rows follow the order of tUnit. The third numbered mark reads 3
    // in the first row and 30 in the second, though both stand 30 mm from the text's edge.
    static constexpr Scale scales[] = {{10, 1, 10}, {10, 10, 10}, {25.4, 1, 8}, {25.4, 72, 6}};
    const Scale& u = scales[fUnit];
    const bool h = o == Qt::Horizontal;
    const double px = PxPerMm * fZoom;
    const QSizeF mm = PaperSizeMm(fPage);
    // The paper's edge in the viewport's coordinates; numbers count from the text's edge.
    const double edge = (h ? fSheet->x() : fSheet->y()) + Gap;
    const double length = h ? mm.width() : fSheet->height() / px - 2 * Gap / px;
    const double before = h ? fPage.marginLeft : fPage.marginTop;
    // Fine marks only where they stay apart.
    int minor = u.minor;
    // At 100 % ten marks per centimetre would be 3.8 pixels apart, so they are halved to five, 7.6
    // pixels apart. An odd count cannot be halved evenly and drops straight to the major marks.
    while (minor > 1 && u.major / minor * px < 4)
        minor = minor % 2 == 0 ? minor / 2 : 1;
    // Centimetre numbers need a zoom of about 37 % or more.
    const bool numbered = u.major * px >= 14;
    QList<RulerMark> marks;
    // The outermost whole mark still on the paper, left of or above the text. A margin of 25 mm
    // with five marks per 10 mm gives -12, which is 24 mm before the text and 1 mm inside the
    // paper's edge.
    const int first = -int(std::floor(before / u.major * minor));
    for (int i = first;; ++i) {
        const double m = double(i) / minor * u.major; // from the text's edge
        if (before + m > length)
            break;
        RulerMark mark;
        mark.at = edge + (before + m) * px;
        const bool major = i % minor == 0;
        // The middle mark exists only for an even number of parts. With minor 1 every mark is
        // major, and the tests before it keep i % (minor / 2) from dividing by zero.
        mark.length = major ? 7 : minor % 2 == 0 && i % (minor / 2) == 0 ? 5 : 3;
        // The text's edge itself carries no number, and the counting rises in both directions from
        // it.
        if (major && i != 0 && numbered)
            mark.text = QString::number(std::abs(i / minor) * u.label);
        marks << mark;
    }
    return marks;
}

void TEditorPage::SetLayout(tLayout layout)
{
    if (fLayout == layout)
        return;
    fLayout = layout;
    // The rulers measure the paper, which only the print layout shows.
    const int ruler = layout == lyPrint ? RulerSize : 0;
    // The margins change the viewport's size, which Apply uses for the fitting zoom modes and for
    // the web width, so they are set first.
    setViewportMargins(ruler, ruler, 0, 0);
    fRulerH->setVisible(layout == lyPrint);
    fRulerV->setVisible(layout == lyPrint);
    Apply();
}

// The area inside the margins at 100 %; callers multiply it by the zoom. The lower bound of 50
// pixels keeps a usable text area when the margins take up nearly the whole paper or more.
QSizeF TEditorPage::TextSizePx() const
{
    const QSizeF paper = PaperSizeMm(fPage);
    return QSizeF(std::max(50.0, (paper.width() - fPage.marginLeft - fPage.marginRight) * PxPerMm),
                  std::max(50.0, (paper.height() - fPage.marginTop - fPage.marginBottom) * PxPerMm));
}

double TEditorPage::ModeZoom() const
{
    const QSizeF paper = PaperSizeMm(fPage) * PxPerMm;
    // Leaves the grey border on both sides and 4 pixels to spare: a view 830 pixels wide has 794
    // left, which shows a sheet 210 mm wide at about 100 %. A very small view can give a negative
    // result, which Apply clamps.
    const QSize room = viewport()->size() - QSize(2 * Gap + 4, 2 * Gap + 4);
    if (paper.width() <= 0 || paper.height() <= 0)
        return fZoom;
    if (fMode == zmPageWidth)
        return room.width() / paper.width();
    if (fMode == zmFullPage)
        return std::min(room.width() / paper.width(), room.height() / paper.height());
    return fZoom;
}

// Brings everything in line with the present page, mode and layout. The zoom comes first, because
// the line width and the sheet's geometry are computed from it.
void TEditorPage::Apply()
{
    // The layout device's resolution is whole dots per inch; the zoom is kept to match it.
    const double dpi = std::round(std::clamp(ModeZoom(), MinZoom, MaxZoom) * Dpi);
    const bool changed = fDevice.logicalDpiY() != int(dpi);
    fZoom = dpi / Dpi;
    QTextDocument* doc = fEdit->document();
    if (changed || doc != fLaidOut) {
        fDevice.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        fDevice.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        // The previous document may live on in other hands and must not keep pointing at this
        // object's device.
        if (fLaidOut && fLaidOut != doc)
            fLaidOut->documentLayout()->setPaintDevice(nullptr);
        doc->documentLayout()->setPaintDevice(&fDevice);
        if (fLaidOut != doc) {
            fLaidOut = doc;
            // Queued: the layout may report its size while the edit paints.
            connect(
                doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this, doc] {
                    // The connection stays when the edit gets another document; size changes of
                    // the former one must not resize the sheet.
                    if (fEdit->document() == doc)
                        FitEdit();
                },
                Qt::QueuedConnection);
            // Clears the pointer when the document goes, since the next Apply and the destructor
            // would use it otherwise.
            connect(doc, &QObject::destroyed, this, [this, doc] {
                if (fLaidOut == doc)
                    fLaidOut = nullptr;
            });
        }
        // Laid out again for the new device; the document itself does not change.
        const bool modified = doc->isModified();
        doc->markContentsDirty(0, doc->characterCount());
        if (doc->isModified() != modified)
            doc->setModified(modified);
    }
    fEdit->setLineWrapColumnOrWidth(EditWidth());
    FitEdit();
    // Sent last, when the geometry already fits the new zoom, and only if the whole number of dots
    // per inch differs.
    if (changed)
        emit ZoomChanged(fZoom);
}

int TEditorPage::EditWidth() const
{
    if (fLayout == lyWeb)
        return std::max(50, viewport()->width());
    // The document keeps its own margin inside the edit on both sides. Adding it leaves the lines
    // exactly the width of the page's text area: 170 mm at 100 % with a margin of 4 gives 642.5 +
    // 8, so 651 pixels.
    return int(std::lround(TextSizePx().width() * fZoom + 2 * fEdit->document()->documentMargin()));
}

// Sizes the edit to its whole document, so it has nothing to scroll itself, and the sheet around
// it. Runs from Apply and whenever the layout reports a new document size.
void TEditorPage::FitEdit()
{
    QTextDocument* doc = fEdit->document();
    const double px = PxPerMm * fZoom;
    const double margin = doc->documentMargin();
    const QSizeF text = TextSizePx() * fZoom;
    const double docHeight = doc->documentLayout()->documentSize().height();
    const int editWidth = EditWidth();
    if (fLayout != lyPrint) {
        // The text alone, at least as high as the view.
        // The normal layout keeps a strip beside the text for the page ends and their numbers.
        const int strip = fLayout == lyNormal ? NormalStrip : 0;
        const int editHeight = int(std::ceil(std::max<double>(docHeight, viewport()->height())));
        fEdit->setGeometry(strip, 0, editWidth, editHeight);
        fSheet->resize(editWidth + strip + (strip ? Gap : 0), editHeight);
        fSheet->update();
        FollowCaret();
        return;
    }
    const int editHeight = int(std::ceil(std::max(docHeight, text.height() + 2 * margin)));
    // Moved back by the document's margin so that the text, not the frame of the edit, begins at
    // the page margin: 20 mm at 100 % gives 16 + 75.6 - 4, so x is 88.
    fEdit->setGeometry(int(std::lround(Gap + fPage.marginLeft * px - margin)),
                       int(std::lround(Gap + fPage.marginTop * px - margin)), editWidth, editHeight);
    const QSizeF paper = PaperSizeMm(fPage) * px;
    // The sheet is at least one page and grows with the text.
    const double height =
        std::max(paper.height(), (fPage.marginTop + fPage.marginBottom) * px + editHeight - 2 * margin);
    fSheet->resize(int(std::lround(paper.width())) + 2 * Gap, int(std::lround(height)) + 2 * Gap);
    fSheet->update();
    // After the sheet has its final size, because the rulers read its position and height when
    // they paint, and scrolling to the caret is limited by that size.
    PlaceRulers();
    FollowCaret();
}

void TEditorPage::FollowCaret()
{
    const QRect r = fEdit->cursorRect();
    // The caret's rectangle is relative to the edit's viewport, while ensureVisible expects
    // coordinates of the sheet, the widget the area scrolls.
    const QPoint at = fEdit->pos() + fEdit->viewport()->pos() + r.center();
    ensureVisible(at.x(), at.y(), 24, r.height() / 2 + 24);
}

// The y of each page's first line, in document coordinates at the present zoom. There is always at
// least the entry 0, so outside the web layout the size of the list is the number of pages.
QList<double> TEditorPage::PageTops() const
{
    QList<double> tops{0};
    // The web layout has no pages.
    if (fLayout == lyWeb)
        return tops;
    const QTextDocument* doc = fEdit->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double height = TextSizePx().height() * fZoom;
    double pageTop = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
        // Paragraphs move to the next page whole. With 900 pixels per page, one reaching from 850
        // to 920 starts page 2 at 850, and the next page is measured from there. A forced break on
        // the first paragraph adds no empty page in front.
        if ((RichDocument::pageBreakBefore(b.blockFormat()) && b != doc->begin()) || r.bottom() - pageTop > height) {
            pageTop = r.top();
            tops.append(pageTop);
        }
    }
    return tops;
}

int TEditorPage::PageAt(double y) const
{
    const QList<double> tops = PageTops();
    int page = 1;
    // Finds the last page starting at or above y: tops of 0, 850 and 1700 put 900 on page 2. A
    // position above the text counts as page 1.
    for (qsizetype i = 1; i < tops.size() && tops[i] <= y; ++i)
        page = int(i) + 1;
    return page;
}

int TEditorPage::ViewedPage() const
{
    // The page in the middle of the view counts, not the one at its top edge; subtracting the
    // edit's position turns sheet coordinates into document ones.
    return PageAt(verticalScrollBar()->value() + viewport()->height() / 2 - fEdit->y());
}

void TEditorPage::ShowPage(int page)
{
    const QList<double> tops = PageTops();
    if (page < 1 || page > tops.size())
        return;
    // The first page from the paper's edge, the others from their first line.
    verticalScrollBar()->setValue(page == 1 ? 0 : int(std::lround(fEdit->y() + tops[page - 1])) - Gap);
}

// Draws a page from the live layout, so no copy of the document is laid out. The result is a null
// image in the web layout, for a page number out of range or a width below 8.
QImage TEditorPage::PageImage(int page, int width) const
{
    const QList<double> tops = PageTops();
    if (fLayout == lyWeb || page < 1 || page > tops.size() || width < 8)
        return {};
    const QSizeF paper = PaperSizeMm(fPage);
    const double scale = width / paper.width(); // thumbnail pixels per millimetre
    QImage image(width, std::max(8, int(std::lround(paper.height() * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QTextDocument* doc = fEdit->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double margin = doc->documentMargin();
    // Layout units are pixels of the zoomed device; the first page starts at the document's margin.
    const double unit = PxPerMm * fZoom;
    const double top = page == 1 ? margin : tops[page - 1];
    // The last page has no next top and ends with the document.
    const double bottom = page < tops.size() ? tops[page] : layout->documentSize().height();
    p.translate(fPage.marginLeft * scale, fPage.marginTop * scale);
    // The last transformation applies first: the page's top moves to zero, the text shrinks from
    // screen to thumbnail pixels, then it shifts into the margins. At 105 pixels for 210 mm and
    // 100 % zoom the factor is 0.5 / 3.78, about 0.13.
    p.scale(scale / unit, scale / unit);
    p.translate(-margin, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, top, layout->documentSize().width(), std::max(0.0, bottom - top));
    context.palette.setColor(QPalette::Text, Qt::black);
    // Set after the transformations, so the rectangle is in document coordinates. It cuts off the
    // text of the neighbouring pages, which belongs to the same continuous layout.
    p.setClipRect(context.clip);
    layout->draw(&p, context);
    // The frame is drawn in image pixels and around the margins too, outside the clipped text.
    p.resetTransform();
    p.setClipping(false);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

void TEditorPage::PlaceRulers()
{
    const QRect v = viewport()->geometry();
    fRulerH->setGeometry(v.x(), v.y() - RulerSize, v.width(), RulerSize);
    fRulerV->setGeometry(v.x() - RulerSize, v.y(), RulerSize, v.height());
    fRulerH->update();
    fRulerV->update();
}

void TEditorPage::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    PlaceRulers();
    // A fitted zoom and the web layout's line width depend on the view's size; with a fixed factor
    // the paper keeps its size.
    if (fMode != zmPercent || fLayout == lyWeb)
        Apply();
}

bool TEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    // The edit itself never scrolls: the wheel scrolls the sheet.
    if (watched == fEdit->viewport() && event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        if (w->modifiers() & Qt::ControlModifier) {
            // Only asks for a new zoom; whoever receives the signal decides. The steps up and down
            // are reciprocal, apart from the rounding in Apply.
            if (w->angleDelta().y() != 0)
                emit ZoomRequested(fZoom * (w->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
        } else {
            // The larger movement picks the bar, so a slightly slanted touchpad gesture still
            // scrolls along one axis.
            QCoreApplication::sendEvent(std::abs(w->angleDelta().x()) > std::abs(w->angleDelta().y())
                                            ? static_cast<QWidget*>(horizontalScrollBar())
                                            : static_cast<QWidget*>(verticalScrollBar()),
                                        event);
        }
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

// --- thumbnails ------------------------------------------------------------------------------

TPageThumbnails::TPageThumbnails(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"pnMiniatury"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fList = new QListWidget(this);
    fList->setObjectName(u"lbMiniatury"_s);
    fList->setViewMode(QListView::IconMode);
    fList->setFlow(QListView::TopToBottom);
    fList->setWrapping(false);
    fList->setMovement(QListView::Static);
    fList->setResizeMode(QListView::Adjust);
    fList->setSpacing(6);
    fList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(fList);
    // Drawing every page after each key would slow typing: the pages follow once it pauses.
    fTimer = new QTimer(this);
    fTimer->setSingleShot(true);
    fTimer->setInterval(400);
    connect(fTimer, &QTimer::timeout, this, &TPageThumbnails::Refresh);
    // Reacts to clicks, not to a change of the current row: SelectViewed changes that row while
    // scrolling and must not scroll the view in turn.
    connect(fList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (fView)
            fView->ShowPage(fList->row(item) + 1);
    });
}

// Drops the links to the former view before making new ones, so only one view drives the list. The
// contents are watched on the document the edit holds at this moment; after the edit gets another
// document, this has to be called again. Null empties the list.
void TPageThumbnails::SetView(TEditorPage* view)
{
    for (const QMetaObject::Connection& c : fLinks)
        disconnect(c);
    fLinks.clear();
    fView = view;
    if (view) {
        // Each change restarts the timer, so a run of keystrokes leads to one redraw after the
        // last.
        const auto later = [this] { fTimer->start(); };
        fLinks << connect(view->Edit()->document(), &QTextDocument::contentsChanged, this, later)
               << connect(view, &TEditorPage::ZoomChanged, this, later)
               << connect(view, &QObject::destroyed, this, [this] { SetView(nullptr); })
               << connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &TPageThumbnails::SelectViewed);
    }
    Refresh();
}

void TPageThumbnails::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void TPageThumbnails::Refresh()
{
    fTimer->stop();
    // A hidden panel draws nothing and catches up in showEvent. Its old pictures may stay, but
    // without a view they are removed.
    if (!isVisible() || !fView) {
        if (!fView)
            fList->clear();
        return;
    }
    const int width = std::max(40, fList->viewport()->width() - 2 * fList->spacing() - 14);
    // PageTops still returns one entry in the web layout, so the absence of pages has to be told
    // apart here.
    const int pages = fView->Layout() == TEditorPage::lyWeb ? 0 : int(fView->PageTops().size());
    const QSignalBlocker block(fList);
    // Surplus items go from the end and the others are reused below. takeItem hands over
    // ownership, hence the delete.
    while (fList->count() > pages)
        delete fList->takeItem(fList->count() - 1);
    for (int i = 0; i < pages; ++i) {
        const QImage image = fView->PageImage(i + 1, width);
        // An item created with the list as its parent is appended to it, so its row equals i.
        QListWidgetItem* item = i < fList->count() ? fList->item(i) : new QListWidgetItem(fList);
        item->setText(QString::number(i + 1));
        item->setIcon(QIcon(QPixmap::fromImage(image)));
        item->setTextAlignment(Qt::AlignHCenter);
        fList->setIconSize(image.size());
    }
    SelectViewed();
}

void TPageThumbnails::SelectViewed()
{
    if (!fView || fList->count() == 0)
        return;
    const QSignalBlocker block(fList);
    // The document may have gained or lost pages since the list was last drawn, as redrawing waits
    // for the timer; clamping keeps the row valid. Page 5 with three thumbnails selects row 2.
    const int row = std::clamp(fView->ViewedPage(), 1, fList->count()) - 1;
    fList->setCurrentRow(row);
    fList->scrollToItem(fList->item(row));
}

} // namespace kx
