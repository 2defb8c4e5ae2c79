#pragma once

#include "core/richtext/RichDocument.h"
#include "report/PageEngine.h"

#include <QDialog>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QScrollBar;
class QSlider;
class QToolButton;

namespace kx {

// "Zobrazení před tiskem": the pages of a document as the page engine lays them out for the
// printer; paging, zoom, and printing all pages, a range or the page shown.
class TRichPreviewForm final : public QDialog
{
    Q_OBJECT

public:
    enum tZoom { zo100Procent, zoCelaSirka, zoCelaVyska, zoXProcent };

    explicit TRichPreviewForm(QWidget* parent = nullptr);
    ~TRichPreviewForm() override;

    // Takes a copy of the document, goes to the first page and the whole-page zoom.
    void Prepare(const QString& iTitle, const RichDocument& document, const PageOptions& options = {});
    // Prepare, then shown modally; true when closed with the OK result ("Hotovo" closes without).
    bool ShowPreview(const QString& iTitle, const RichDocument& document, const PageOptions& options = {});

    int PageCount() const;
    int CurrentPage() const noexcept { return fPage; }
    void SetZoom(tZoom zoom);
    tZoom Zoom() const noexcept { return fZoom; }
    // The zoom in per cent that the zoom bar shows.
    int ZoomPercent() const;
    QString Title() const { return fTitle; }

    // The print dialog; on OK the printer's range is printed (with "selection" the page shown).
    void Tisk();
    // Prints on a printer set up by its dialog; the number of pages sent.
    int TiskNa(QPrinter& printer);

private:
    void PageMoved();
    void GoTo(int page);
    void ZoomBarMoved(int value);
    void PaintPages(QPrinter* printer);

    RichDocument fDocument;
    PageOptions fOptions;
    QString fTitle;
    int fPage = 1;
    tZoom fZoom = zoCelaVyska;
    bool fInZoom = false;

    QPrinter* fPrinter;
    QPrintPreviewWidget* fPreview;
    QToolButton *fPrint, *fFirst, *fPrior, *fNext, *fLast;
    QToolButton *fZoom100, *fZoomWidth, *fZoomPage, *fZoomX, *fClose;
    QSlider* fZoomBar;
    QLabel* fPageLabel;
    QScrollBar* fPages;
};

} // namespace kx
