#include "report/ui/PageView.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

constexpr double Dpi = 96;
constexpr int Gap = 12; // pixels between pages and around them

} // namespace

class TPageView::tPages final : public QWidget
{
public:
    explicit tPages(TPageView& view) : QWidget(&view), fView(view) { setAutoFillBackground(false); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
        fView.Layout();
        if (!fView.fEngine)
            return;
        const QSizeF paper = fView.PaperPx() * fView.fZoom;
        const double x = std::max<double>(Gap, (width() - paper.width()) / 2);
        for (int i = 0; i < fView.fEngine->pageCount(); ++i) {
            const QRectF sheet(x, Gap + i * (paper.height() + Gap), paper.width(), paper.height());
            if (!sheet.intersects(event->rect()))
                continue;
            painter.fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
            painter.fillRect(sheet, Qt::white);
            painter.save();
            painter.setClipRect(sheet);
            painter.translate(sheet.topLeft());
            painter.scale(fView.fZoom, fView.fZoom);
            fView.fEngine->paintPage(painter, i);
            painter.restore();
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
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Dark);
    connect(fDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        fDirty = true;
        if (isVisible())
            fPages->update();
    });
}

TPageView::~TPageView() = default;

void TPageView::SetOptions(const PageOptions& options)
{
    fOptions = options;
    fDirty = true;
    fPages->update();
}

QSizeF TPageView::PaperPx() const
{
    return PaperSizeMm(fDoc.pageSetup()) * (Dpi / 25.4);
}

void TPageView::Layout()
{
    if (!fDirty)
        return;
    fDirty = false;
    fEngine.reset();
    const QSize paper = PaperPx().toSize();
    fDevice = QImage(std::max(1, paper.width()), std::max(1, paper.height()), QImage::Format_ARGB32_Premultiplied);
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
    const QSize room = viewport()->size() - QSize(2 * Gap, 2 * Gap);
    if (fMode == zmPageWidth && paper.width() > 0)
        fZoom = std::max(0.1, room.width() / paper.width());
    else if (fMode == zmFullPage && paper.width() > 0 && paper.height() > 0)
        fZoom = std::max(0.1, std::min(room.width() / paper.width(), room.height() / paper.height()));
    const int pages = fEngine ? fEngine->pageCount() : 0;
    const QSizeF sheet = paper * fZoom;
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
    UpdateZoom();
}

} // namespace kx
