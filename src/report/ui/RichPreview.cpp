/*
 * Shows a copy of a document page by page before printing and sends it to a printer. Prepare
 * stores the copy and the options and asks the preview widget to redraw; the widget answers with
 * paintRequested, and PaintPages lays the pages out with a fresh PageEngine. Prepare has to come
 * before paging, zooming or printing, because the document, title and options come from it. fPage
 * follows the widget's current page through PageMoved, while fInZoom and the signal blockers keep
 * the page bar and zoom bar from answering changes the form makes itself.
 */
#include "report/ui/RichPreview.h"

#include "core/text/NumberFormat.h"
#include "report/ui/PrintReport.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A caption of the form "text|hint" (the last bar divides them).
QToolButton* Tlacitko(QWidget* parent, const QString& name, const QString& caption, bool checkable = false)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    // Searching from the end lets a caption hold a bar of its own: "|◀|Na začátek" gives the text
    // "|◀" and the hint "Na začátek". Without a bar, as in "Hotovo", the whole caption serves as
    // both.
    const qsizetype bar = caption.lastIndexOf(u'|');
    b->setText(bar < 0 ? caption : caption.left(bar));
    b->setToolTip(bar < 0 ? caption : caption.mid(bar + 1));
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TRichPreviewForm::TRichPreviewForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      fPrinter(new QPrinter(QPrinter::HighResolution))
{
    setObjectName(u"RichPreviewForm"_s);
    setWindowTitle(u"Zobrazení před tiskem"_s);
    // In full-page mode the painter's origin is the corner of the paper, not of the printable
    // area.
    fPrinter->setFullPage(true);

    auto* bar = new QWidget(this);
    bar->setObjectName(u"pnTools"_s);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(4, 2, 4, 2);
    fPrint = Tlacitko(bar, u"btPrint"_s, u"Tisk|Vytisknout"_s);
    fFirst = Tlacitko(bar, u"btFirst"_s, u"|◀|Na začátek"_s);
    fPrior = Tlacitko(bar, u"btPrior"_s, u"◀|Předchozí strana"_s);
    fNext = Tlacitko(bar, u"btNext"_s, u"▶|Další strana"_s);
    fLast = Tlacitko(bar, u"btLast"_s, u"▶||Na konec"_s);
    fZoom100 = Tlacitko(bar, u"btZoom100"_s, u"100 %|Zobrazit 100 % velikost"_s, true);
    fZoomWidth = Tlacitko(bar, u"btZoomWidth"_s, u"Celá šířka|Zobrazit na celou šířku"_s, true);
    fZoomPage = Tlacitko(bar, u"btZoomPage"_s, u"Celá stránka|Zobrazit celou stránku"_s, true);
    fZoomX = Tlacitko(bar, u"btZoomX"_s, u"Zobrazit %|Zobrazit  % velikost"_s, true);
    auto* group = new QButtonGroup(this);
    // Checking one button releases the others, so SetZoom and ZoomBarMoved only check the new one.
    // setChecked does not emit clicked, so this starts no second SetZoom.
    group->setExclusive(true);
    for (QToolButton* b : {fZoom100, fZoomWidth, fZoomPage, fZoomX})
        group->addButton(b);
    fZoomPage->setChecked(true);

    auto* zoomBox = new QWidget(bar);
    fZoomBar = new QSlider(Qt::Horizontal, zoomBox);
    fZoomBar->setObjectName(u"tbZoom"_s);
    fZoomBar->setToolTip(u"Pro manipulaci s velikostí zobrazení"_s);
    fZoomBar->setAccessibleName(u"Velikost"_s);
    fZoomBar->setRange(25, 250);
    fZoomBar->setSingleStep(25);
    fZoomBar->setPageStep(25);
    fZoomBar->setTickInterval(25);
    fZoomBar->setTickPosition(QSlider::TicksBelow);
    fZoomBar->setValue(100);
    fZoomBar->setMinimumWidth(160);
    auto* zoomLayout = new QVBoxLayout(zoomBox);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    zoomLayout->setSpacing(0);
    zoomLayout->addWidget(fZoomBar);
    auto* ticks = new QHBoxLayout;
    // 100 % lies at a third of the bar.
    ticks->addWidget(new QLabel(u"25%"_s, zoomBox));
    // The bar runs from 25 to 250, so 100 sits at (100 - 25) / (250 - 25) = 1/3; the stretches 1
    // and 2 give the label that place.
    ticks->addStretch(1);
    ticks->addWidget(new QLabel(u"100%"_s, zoomBox));
    ticks->addStretch(2);
    ticks->addWidget(new QLabel(u"250%"_s, zoomBox));
    zoomLayout->addLayout(ticks);
    fPageLabel = new QLabel(bar);
    fPageLabel->setObjectName(u"lbPage"_s);
    fPageLabel->setToolTip(u"Aktuální stránka"_s);
    fClose = Tlacitko(bar, u"btClose"_s, u"Hotovo"_s);

    for (QToolButton* b : {fPrint, fFirst, fPrior, fNext, fLast})
        tools->addWidget(b);
    tools->addSpacing(12);
    for (QToolButton* b : {fZoom100, fZoomWidth, fZoomPage, fZoomX})
        tools->addWidget(b);
    tools->addWidget(zoomBox);
    tools->addSpacing(12);
    tools->addWidget(fPageLabel);
    tools->addStretch(1);
    tools->addWidget(fClose);

    fPreview = new QPrintPreviewWidget(fPrinter, this);
    fPreview->setObjectName(u"Preview"_s);
    fPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
    fPages = new QScrollBar(Qt::Vertical, this);
    fPages->setObjectName(u"sbPages"_s);
    fPages->setToolTip(u"Pohyb po stránkách"_s);
    fPages->setPageStep(1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(fPreview, 1);
    body->addWidget(fPages);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addLayout(body, 1);

    for (QToolButton* b : {fFirst, fPrior, fNext, fLast})
        b->setEnabled(false);

    // Connected before the first updatePreview, so that Prepare finds the pages already drawn when
    // it asks for their count.
    connect(fPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { PaintPages(p); });
    connect(fPreview, &QPrintPreviewWidget::previewChanged, this, [this] {
        // Only a page that differs from fPage counts as a move; other changes of the preview leave
        // the paging controls alone.
        if (fPreview->currentPage() != fPage && fPreview->currentPage() > 0)
            PageMoved();
        if (!fInZoom) {
            // The bar follows a zoom that changed by other means.
            const QSignalBlocker block(fZoomBar);
            fZoomBar->setValue(std::clamp(int(std::lround(fPreview->zoomFactor() * 100)), 25, 250));
        }
    });
    connect(fFirst, &QToolButton::clicked, this, [this] { GoTo(1); });
    connect(fPrior, &QToolButton::clicked, this, [this] { GoTo(fPage - 1); });
    connect(fNext, &QToolButton::clicked, this, [this] { GoTo(fPage + 1); });
    connect(fLast, &QToolButton::clicked, this, [this] { GoTo(PageCount()); });
    connect(fPages, &QScrollBar::valueChanged, this, [this](int v) {
        // PageMoved sets the bar with its signals blocked, so a value arriving here is a move of
        // the bar itself.
        if (v > 0 && v != fPage)
            GoTo(v);
    });
    connect(fZoom100, &QToolButton::clicked, this, [this] { SetZoom(zo100Procent); });
    connect(fZoomWidth, &QToolButton::clicked, this, [this] { SetZoom(zoCelaSirka); });
    connect(fZoomPage, &QToolButton::clicked, this, [this] { SetZoom(zoCelaVyska); });
    connect(fZoomX, &QToolButton::clicked, this, [this] { SetZoom(zoXProcent); });
    connect(fZoomBar, &QSlider::valueChanged, this, [this](int v) { ZoomBarMoved(v); });
    connect(fPrint, &QToolButton::clicked, this, [this] { Tisk(); });
    connect(fClose, &QToolButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(1000, 760);
}

TRichPreviewForm::~TRichPreviewForm()
{
    // The printer has no QObject parent and must be freed here, after the preview, which keeps a
    // pointer to it. Deleting the preview by hand also takes it off the dialog's children, so it
    // is not freed twice.
    delete fPreview;
    delete fPrinter;
}

void TRichPreviewForm::Prepare(const QString& iTitle, const RichDocument& document, const PageOptions& options)
{
    fTitle = iTitle;
    fOptions = options;
    // The round trip through save and load gives the form its own document, so later edits of the
    // caller's do not reach the preview or the print.
    fDocument.load(document.save());
    fPrinter->setDocName(iTitle);
    // The paper must be set before updatePreview, since the pages are drawn for the printer's
    // layout.
    fPrinter->setPageLayout(PaperLayout(fDocument.pageSetup()));
    fPreview->updatePreview();
    const int count = PageCount();
    {
        // Moving the range can change the value and would call GoTo while fPage still belongs to
        // the previous document.
        const QSignalBlocker block(fPages);
        fPages->setRange(1, std::max(1, count));
        fPages->setValue(1);
    }
    // No page has the number 0, so page 1 counts as a move even if the previous document was also
    // left on page 1.
    fPage = 0;
    GoTo(1);
    fZoomPage->setChecked(true);
    SetZoom(zoCelaVyska);
}

bool TRichPreviewForm::ShowPreview(const QString& iTitle, const RichDocument& document, const PageOptions& options)
{
    Prepare(iTitle, document, options);
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec() == QDialog::Accepted;
}

int TRichPreviewForm::PageCount() const
{
    return fPreview->pageCount();
}

void TRichPreviewForm::PaintPages(QPrinter* printer)
{
    // The engine is built for the printer handed in by the widget and with the same options that
    // TiskNa passes on.
    PageEngine engine(fDocument, *printer, fOptions);
    QList<int> pages;
    for (int i = 1; i <= engine.pageCount(); ++i)
        pages.append(i);
    QPainter painter(printer);
    // The qualifier is needed: the member of the same name hides the free function.
    kx::PaintPages(engine, *printer, painter, pages);
}

void TRichPreviewForm::GoTo(int page)
{
    const int count = PageCount();
    // The buttons pass fPage - 1 and fPage + 1 unchecked. With 5 pages, 0 becomes 1 and 6 becomes
    // 5; with no pages the upper limit is still 1, which keeps the clamp valid.
    page = std::clamp(page, 1, std::max(1, count));
    fPreview->setCurrentPage(page);
    PageMoved();
}

void TRichPreviewForm::PageMoved()
{
    const int count = PageCount();
    // The page is read back from the widget, not taken from the caller, so the controls show where
    // the preview really stands.
    fPage = std::max(1, fPreview->currentPage());
    if (fPage > 0) {
        const QSignalBlocker block(fPages);
        fPages->setValue(fPage);
    }
    fFirst->setEnabled(fPage > 1);
    fPrior->setEnabled(fPage > 1);
    fNext->setEnabled(fPage < count);
    fLast->setEnabled(fPage < count);
    fPageLabel->setText(Format(u"Stránka %d z %d", {fPage, std::max(1, count)}));
}

void TRichPreviewForm::SetZoom(tZoom zoom)
{
    // Signals raised by the zoom calls below may lead back here or to the handler of
    // previewChanged; the flag stops both until the guard clears it on leaving.
    if (fInZoom)
        return;
    fInZoom = true;
    auto done = qScopeGuard([this] { fInZoom = false; });
    fZoom = zoom;
    switch (zoom) {
    case zo100Procent:
        fZoom100->setChecked(true);
        fPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        fPreview->setZoomFactor(1.0);
        break;
    case zoCelaSirka:
        fZoomWidth->setChecked(true);
        fPreview->fitToWidth();
        break;
    case zoCelaVyska:
        fZoomPage->setChecked(true);
        fPreview->fitInView();
        break;
    case zoXProcent:
        fZoomX->setChecked(true);
        // The fit modes work out the factor themselves, so the mode has to be custom for a factor
        // of the bar to hold: 150 on the bar gives 1.5.
        fPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        fPreview->setZoomFactor(fZoomBar->value() / 100.0);
        break;
    }
    const QSignalBlocker block(fZoomBar);
    // The bar takes over the factor that resulted, so a whole page shown at 0.624 puts it at 62
    // and "Zobrazit %" continues from there. A factor of 0.18 shows as 25, although the preview
    // itself keeps 0.18.
    fZoomBar->setValue(std::clamp(int(std::lround(fPreview->zoomFactor() * 100)), 25, 250));
}

int TRichPreviewForm::ZoomPercent() const
{
    return fZoomBar->value();
}

void TRichPreviewForm::ZoomBarMoved(int value)
{
    // While the form is hidden a new bar value changes no zoom; during SetZoom the preview already
    // has its factor.
    if (!isVisible() || fInZoom)
        return;
    fInZoom = true;
    auto done = qScopeGuard([this] { fInZoom = false; });
    fZoom = zoXProcent;
    fZoomX->setChecked(true);
    fPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    fPreview->setZoomFactor(value / 100.0);
}

void TRichPreviewForm::Tisk()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    // The dialog works on a printer of its own, so the choices made in it leave the preview's
    // printer as it was.
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, fDocument, fTitle);
    const int count = PageCount();
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection
                      | QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, count);
    dialog.setFromTo(1, count);
    // The wait cursor is lifted for the time of the dialog and set again after it. Override
    // cursors form a stack, so each set needs its restore; the second one is undone by the guard.
    QGuiApplication::restoreOverrideCursor();
    const bool ok = dialog.exec() == QDialog::Accepted;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (ok)
        TiskNa(printer);
}

int TRichPreviewForm::TiskNa(QPrinter& printer)
{
    // "Selection" of the dialog is the page shown.
    if (printer.printRange() == QPrinter::Selection)
        printer.setPrintRange(QPrinter::CurrentPage);
    // fPage tells which page to print when the range is the current page.
    return PrintOnPrinter(printer, fDocument, fOptions, fPage);
}

} // namespace kx
