/*
 * Shows a document as sheets of paper in a scroll area and lets clicks, keys and input methods on
 * them act on a separate text editor. A change of the document or the options only sets a dirty
 * flag; Layout() rebuilds the page engine when it is next needed, so code that asks for pages or
 * positions calls it first. Layout() ends in UpdateZoom(), which sizes the inner widget, and
 * Sheet() gives the rectangles that painting, hit-testing and scrolling share. The engine is null
 * before the first layout and after a failed one, so its users test it.
 */
#include "report/ui/PageView.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr double Dpi = 96;
constexpr int Gap = 12; // pixels between pages and around them

} // namespace

// The canvas inside the scroll area. It draws the sheets and the caret and forwards input;
// document, engine and zoom all belong to the view.
class TPageView::tPages final : public QWidget
{
public:
    explicit tPages(TPageView& view) : QWidget(&view), fView(view)
    {
        setObjectName(QStringLiteral("pgPages"));
        setAutoFillBackground(false);
        setFocusPolicy(Qt::StrongFocus);
        // Without this attribute Qt would not send the widget input method events, and composed
        // text could not reach the editor.
        setAttribute(Qt::WA_InputMethodEnabled);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        setFocus(Qt::MouseFocusReason);
        // An edit may only have marked the layout dirty, so it is brought up to date before the
        // click is matched to a sheet.
        fView.Layout();
        if (!fView.Editable() || !fView.fEngine || event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        for (int i = 0; i < fView.fEngine->pageCount(); ++i) {
            const QRectF sheet = fView.Sheet(i);
            if (!sheet.contains(event->position()))
                continue;
            // Removes the sheet's offset and the zoom: at zoom 2, a click 100 pixels right of the
            // sheet's edge is 50 units into the page.
            const int at = fView.fEngine->positionAt(i, (event->position() - sheet.topLeft()) / fView.fZoom);
            if (at >= 0) {
                QTextCursor c = fView.fEditor->textCursor();
                // characterCount() includes the final paragraph separator, so the last valid caret
                // position is one less; in an empty document that is 0.
                c.setPosition(std::min(at, c.document()->characterCount() - 1));
                fView.fEditor->setTextCursor(c);
                update();
            }
            return;
        }
    }
    // The keys edit through the editor, which knows what each does.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!fView.Editable())
            return QWidget::keyPressEvent(event);
        // sendEvent() returns after the editor has handled the key, so the caret read below is
        // already the new one.
        QCoreApplication::sendEvent(fView.fEditor, event);
        if (const QPoint at = fView.PointOfPosition(fView.fEditor->textCursor().position()); !at.isNull())
            fView.ensureVisible(at.x(), at.y());
    }
    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (fView.Editable())
            QCoreApplication::sendEvent(fView.fEditor, event);
    }
    bool focusNextPrevChild(bool next) override
    {
        // Tab is a character of the text while the pages edit.
        return fView.Editable() ? false : QWidget::focusNextPrevChild(next);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QWidget::focusInEvent(event);
        // The caret is drawn only with focus, so gaining or losing it needs a repaint.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QWidget::focusOutEvent(event);
        update();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        fView.Layout();
        if (!fView.fEngine)
            return;
        for (int i = 0; i < fView.fEngine->pageCount(); ++i) {
            const QRectF sheet = fView.Sheet(i);
            if (!sheet.intersects(event->rect()))
                continue;
            painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
            painter.fillRect(sheet, Qt::white);
            // The clip, shift and scale hold for one page only; restoring them puts the next
            // sheet, and the caret below, back in widget pixels.
            painter.save();
            painter.setClipRect(sheet);
            painter.translate(sheet.topLeft());
            painter.scale(fView.fZoom, fView.fZoom);
            fView.fEngine->paintPage(painter, i);
            painter.restore();
        }
        if (hasFocus() && fView.Editable()) {
            int page = 0;
            const QRectF caret = fView.fEngine->caretRect(fView.fEditor->textCursor().position(), &page);
            const QRectF sheet = fView.Sheet(page);
            // The painter is unscaled here, so the zoom is applied by hand. The bar is at least
            // one pixel wide, so it stays visible at zoom 0.5.
            painter.fillRect(QRectF(sheet.topLeft() + caret.topLeft() * fView.fZoom,
                                    QSizeF(std::max(1.0, fView.fZoom), caret.height() * fView.fZoom)),
                             Qt::black);
        }
    }

private:
    TPageView& fView;
};

TPageView::TPageView(const RichDocument& doc, QWidget* parent) : QScrollArea(parent), fDoc(doc)
{
    setObjectName(QStringLiteral("pvReport"));
    fPages = new tPages(*this);
    setWidget(fPages);
    // UpdateZoom() sets the size of the pages, so the scroll area must not fit them to its
    // viewport.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    // A hidden view only notes the change; showEvent() does the layout later.
    connect(fDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        fDirty = true;
        if (isVisible())
            fPages->update();
    });
}

TPageView::~TPageView() = default;

void TPageView::SetEditor(QTextEdit* editor)
{
    fEditor = editor;
    if (editor)
        connect(editor, &QTextEdit::cursorPositionChanged, fPages, qOverload<>(&QWidget::update));
}

bool TPageView::Editable() const
{
    return fEditor && !fEditor->isReadOnly();
}

QWidget* TPageView::Pages() const
{
    return fPages;
}

QRectF TPageView::Sheet(int index) const
{
    const QSizeF paper = PaperPx() * fZoom;
    // Paper of 800 by 1000 at zoom 0.5 in a widget 1000 wide starts at x = (1000 - 400) / 2 = 300,
    // and the sheet of index 1 at y = 12 + 512 = 524. A narrow widget still keeps the gap at the
    // left.
    const double x = std::max<double>(Gap, (fPages->width() - paper.width()) / 2);
    return QRectF(x, Gap + index * (paper.height() + Gap), paper.width(), paper.height());
}

QPoint TPageView::PointOfPosition(int position)
{
    Layout();
    if (!fEngine)
        return {};
    int page = 0;
    const QRectF caret = fEngine->caretRect(position, &page);
    return (Sheet(page).topLeft() + caret.center() * fZoom).toPoint();
}

int TPageView::PageOfPosition(int position)
{
    Layout();
    if (!fEngine)
        return -1;
    int page = -1;
    fEngine->caretRect(position, &page);
    return page;
}

int TPageView::StartOfPage(int index)
{
    Layout();
    if (!fEngine)
        return -1;
    // The half unit puts the point inside the body area and not on its edge.
    return fEngine->positionAt(index, fEngine->bodyRect().topLeft() + QPointF(0.5, 0.5));
}

void TPageView::SetOptions(const PageOptions& options)
{
    fOptions = options;
    fDirty = true;
    fPages->update();
}

QSizeF TPageView::PaperPx() const
{
    // Millimetres to pixels at 96 dpi: 210 mm give about 794.
    return PaperSizeMm(fDoc.pageSetup()) * (Dpi / 25.4);
}

void TPageView::Layout()
{
    if (!fDirty)
        return;
    // Cleared before the build, so a layout that throws is not tried again at every paint but only
    // after the next change.
    fDirty = false;
    // The old engine was built on fDevice, so it goes before that image is replaced.
    fEngine.reset();
    const QSize paper = PaperPx().toSize();
    // At least one pixel each way, as an image of size zero would be null.
    fDevice = QImage(std::max(1, paper.width()), std::max(1, paper.height()), QImage::Format_ARGB32_Premultiplied);
    // Qt takes dots per metre: 96 / 0.0254 rounds to 3780.
    fDevice.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    fDevice.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    try {
        fEngine = std::make_unique<PageEngine>(fDoc, fDevice, fOptions);
    } catch (const Exception&) {
        // Margins that leave no room: no pages to show.
    }
    UpdateZoom();
}

int TPageView::PageCount()
{
    Layout();
    return fEngine ? fEngine->pageCount() : 0;
}

int TPageView::CurrentPage() const
{
    // One step is a sheet and its gap: with sheets 500 high, a scroll value of 600 gives int(600 /
    // 512) + 1 = 2.
    const double step = PaperPx().height() * fZoom + Gap;
    return step > 0 ? int(verticalScrollBar()->value() / step) + 1 : 1;
}

void TPageView::Refresh()
{
    fDirty = true;
    Layout();
    fPages->update();
}

void TPageView::SetZoom(double factor)
{
    // Leaves the fitting modes first; otherwise UpdateZoom() would replace the factor at once.
    fMode = zmPercent;
    fZoom = std::clamp(factor, 0.1, 8.0);
    UpdateZoom();
}

void TPageView::SetZoomMode(tZoom mode)
{
    fMode = mode;
    UpdateZoom();
}

void TPageView::UpdateZoom()
{
    const QSizeF paper = PaperPx();
    // Room for a gap on both sides: a viewport 1024 wide leaves 1000, so paper 800 wide is fitted
    // at 1.25. The lower limit of 0.1 also covers a viewport smaller than the gaps, where the room
    // is negative.
    const QSize room = viewport()->size() - QSize(2 * Gap, 2 * Gap);
    if (fMode == zmPageWidth && paper.width() > 0)
        fZoom = std::max(0.1, room.width() / paper.width());
    else if (fMode == zmFullPage && paper.width() > 0 && paper.height() > 0)
        fZoom = std::max(0.1, std::min(room.width() / paper.width(), room.height() / paper.height()));
    const int pages = fEngine ? fEngine->pageCount() : 0;
    const QSizeF sheet = paper * fZoom;
    // Must agree with Sheet(): three sheets 500 high need 12 + 3 * 512 = 1548. The width is never
    // below the viewport's, which lets Sheet() centre the paper.
    fPages->resize(std::max(viewport()->width(), int(sheet.width()) + 2 * Gap),
                   int(Gap + pages * (sheet.height() + Gap)));
    fPages->update();
}

void TPageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    UpdateZoom();
}

void TPageView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    Layout();
    // Needed besides Layout(), which returns early when nothing is dirty and then leaves the zoom
    // unadjusted.
    UpdateZoom();
}

} // namespace kx
