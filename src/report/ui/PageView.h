#pragma once

#include "report/PageEngine.h"

#include <QImage>
#include <QScrollArea>

#include <memory>

namespace kx {

class RichDocument;

// The report as pages: paper, margins, header and footer and the page numbers painted as the
// printer and the PDF get them, at a zoom. It follows the document it shows: every change is
// laid out again when the view is next painted.
class TPageView final : public QScrollArea
{
    Q_OBJECT

public:
    enum tZoom { zmPercent, zmPageWidth, zmFullPage };

    explicit TPageView(const RichDocument& doc, QWidget* parent = nullptr);
    ~TPageView() override;

    void SetOptions(const PageOptions& options);
    // 1.0 is 100 %; the page width and full page zooms follow the view's size.
    void SetZoom(double factor);
    void SetZoomMode(tZoom mode);
    tZoom ZoomMode() const noexcept { return fMode; }
    double Zoom() const noexcept { return fZoom; }
    int PageCount();
    // The page (1-based) whose paper lies at the top of the view.
    int CurrentPage() const;
    // Lays the pages out again now.
    void Refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class tPages;
    void Layout();
    void UpdateZoom();
    QSizeF PaperPx() const;

    const RichDocument& fDoc;
    PageOptions fOptions;
    tPages* fPages;
    QImage fDevice; // the metrics of the paper at 96 dpi
    std::unique_ptr<PageEngine> fEngine;
    bool fDirty = true;
    double fZoom = 1.0;
    tZoom fMode = zmPercent;
};

} // namespace kx
