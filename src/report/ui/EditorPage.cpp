#include "report/ui/EditorPage.h"

#include "report/PageEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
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
constexpr double PxPerMm = Dpi / 25.4;
constexpr int Gap = 16; // grey around the sheet
constexpr int RulerSize = 20;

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
        p.fillRect(event->rect(), fPage.viewport()->palette().color(QPalette::Dark));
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
        const double arm = std::min(s.marginLeft, s.marginTop) * px * 0.5;
        for (auto [x, y, dx, dy] :
             {std::tuple{left, top, -1, -1}, {right, top, 1, -1}, {left, bottom, -1, 1}, {right, bottom, 1, 1}}) {
            p.drawLine(QPointF(x, y), QPointF(x + dx * arm, y));
            p.drawLine(QPointF(x, y), QPointF(x, y + dy * arm));
        }
        // The ends of the pages.
        const QList<double> tops = fPage.PageTops();
        const double origin = fPage.fEdit->y() + fPage.fEdit->viewport()->y();
        QFont f = font();
        f.setPointSizeF(7);
        p.setFont(f);
        for (qsizetype i = 1; i < tops.size(); ++i) {
            const double y = origin + tops[i];
            p.setPen(QPen(QColor(0x70, 0x90, 0xC0), 1, Qt::DashLine));
            p.drawLine(QPointF(paper.left(), y), QPointF(paper.right(), y));
            p.setPen(QColor(0x70, 0x90, 0xC0));
            p.drawText(QRectF(paper.left() + 2, y + 1, left - paper.left() - 4, 14), Qt::AlignLeft | Qt::AlignTop,
                       u"Strana %1"_s.arg(i + 1));
        }
    }

private:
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
        const QSizeF mm = PaperSizeMm(s);
        // The paper's edge in the ruler's coordinates, which are the viewport's.
        const double edge = (h ? fPage.fSheet->x() : fPage.fSheet->y()) + Gap;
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
        const int step = px >= 2.5 ? 1 : px >= 0.8 ? 5 : 10;
        for (int m = -int(before) / step * step; m <= length - before; m += step) {
            const double at = edge + (before + m) * px;
            const int len = m % 10 == 0 ? 7 : m % 5 == 0 ? 5 : 3;
            const int side = h ? height() : width();
            if (h)
                p.drawLine(QPointF(at, side - 3), QPointF(at, side - 3 - len));
            else
                p.drawLine(QPointF(side - 3, at), QPointF(side - 3 - len, at));
            if (m % 10 == 0 && m != 0 && 10 * px >= 14) {
                const QString n = QString::number(std::abs(m) / 10);
                if (h)
                    p.drawText(QRectF(at - 10, 1, 20, 10), Qt::AlignCenter, n);
                else
                    p.drawText(QRectF(1, at - 5, 10, 10), Qt::AlignCenter, n);
            }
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
    setWidgetResizable(false);
    fSheet = new tSheet(*this);
    setWidget(fSheet);
    fRulerH = new tRuler(*this, Qt::Horizontal);
    fRulerV = new tRuler(*this, Qt::Vertical);
    setViewportMargins(RulerSize, RulerSize, 0, 0);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, fRulerH, qOverload<>(&QWidget::update));
    connect(verticalScrollBar(), &QScrollBar::valueChanged, fRulerV, qOverload<>(&QWidget::update));
    fEdit->setParent(fSheet);
    fEdit->setFrameShape(QFrame::NoFrame);
    fEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fEdit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    fEdit->viewport()->installEventFilter(this);
    connect(fEdit, &QTextEdit::cursorPositionChanged, this, &TEditorPage::FollowCaret);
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
    fMode = zmPercent;
    fZoom = std::clamp(factor, MinZoom, MaxZoom);
    Apply();
}

void TEditorPage::SetZoomMode(tZoomMode mode)
{
    fMode = mode;
    Apply();
}

QSizeF TEditorPage::TextSizePx() const
{
    const QSizeF paper = PaperSizeMm(fPage);
    return QSizeF(std::max(50.0, (paper.width() - fPage.marginLeft - fPage.marginRight) * PxPerMm),
                  std::max(50.0, (paper.height() - fPage.marginTop - fPage.marginBottom) * PxPerMm));
}

double TEditorPage::ModeZoom() const
{
    const QSizeF paper = PaperSizeMm(fPage) * PxPerMm;
    const QSize room = viewport()->size() - QSize(2 * Gap + 4, 2 * Gap + 4);
    if (paper.width() <= 0 || paper.height() <= 0)
        return fZoom;
    if (fMode == zmPageWidth)
        return room.width() / paper.width();
    if (fMode == zmFullPage)
        return std::min(room.width() / paper.width(), room.height() / paper.height());
    return fZoom;
}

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
        if (fLaidOut && fLaidOut != doc)
            fLaidOut->documentLayout()->setPaintDevice(nullptr);
        doc->documentLayout()->setPaintDevice(&fDevice);
        if (fLaidOut != doc) {
            fLaidOut = doc;
            // Queued: the layout may report its size while the edit paints.
            connect(
                doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this, doc] {
                    if (fEdit->document() == doc)
                        FitEdit();
                },
                Qt::QueuedConnection);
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
    const double margin = doc->documentMargin();
    fEdit->setLineWrapColumnOrWidth(int(std::lround(TextSizePx().width() * fZoom + 2 * margin)));
    FitEdit();
    if (changed)
        emit ZoomChanged(fZoom);
}

void TEditorPage::FitEdit()
{
    QTextDocument* doc = fEdit->document();
    const double px = PxPerMm * fZoom;
    const double margin = doc->documentMargin();
    const QSizeF text = TextSizePx() * fZoom;
    const double docHeight = doc->documentLayout()->documentSize().height();
    const int editWidth = int(std::lround(text.width() + 2 * margin));
    const int editHeight = int(std::ceil(std::max(docHeight, text.height() + 2 * margin)));
    fEdit->setGeometry(int(std::lround(Gap + fPage.marginLeft * px - margin)),
                       int(std::lround(Gap + fPage.marginTop * px - margin)), editWidth, editHeight);
    const QSizeF paper = PaperSizeMm(fPage) * px;
    // The sheet is at least one page and grows with the text.
    const double height =
        std::max(paper.height(), (fPage.marginTop + fPage.marginBottom) * px + editHeight - 2 * margin);
    fSheet->resize(int(std::lround(paper.width())) + 2 * Gap, int(std::lround(height)) + 2 * Gap);
    fSheet->update();
    PlaceRulers();
    FollowCaret();
}

void TEditorPage::FollowCaret()
{
    const QRect r = fEdit->cursorRect();
    const QPoint at = fEdit->pos() + fEdit->viewport()->pos() + r.center();
    ensureVisible(at.x(), at.y(), 24, r.height() / 2 + 24);
}

QList<double> TEditorPage::PageTops() const
{
    QList<double> tops{0};
    const QTextDocument* doc = fEdit->document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const double height = TextSizePx().height() * fZoom;
    double pageTop = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QRectF r = layout->blockBoundingRect(b);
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
    for (qsizetype i = 1; i < tops.size() && tops[i] <= y; ++i)
        page = int(i) + 1;
    return page;
}

int TEditorPage::ViewedPage() const
{
    return PageAt(verticalScrollBar()->value() + viewport()->height() / 2 - fEdit->y());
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
    if (fMode != zmPercent)
        Apply();
}

bool TEditorPage::eventFilter(QObject* watched, QEvent* event)
{
    // The edit itself never scrolls: the wheel scrolls the sheet.
    if (watched == fEdit->viewport() && event->type() == QEvent::Wheel) {
        auto* w = static_cast<QWheelEvent*>(event);
        if (w->modifiers() & Qt::ControlModifier) {
            if (w->angleDelta().y() != 0)
                emit ZoomRequested(fZoom * (w->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
        } else {
            QCoreApplication::sendEvent(std::abs(w->angleDelta().x()) > std::abs(w->angleDelta().y())
                                            ? static_cast<QWidget*>(horizontalScrollBar())
                                            : static_cast<QWidget*>(verticalScrollBar()),
                                        event);
        }
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace kx
