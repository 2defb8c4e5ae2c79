#pragma once

#include "report/PageEngine.h"

#include <QImage>
#include <QScrollArea>

#include <QPointer>

#include <memory>

class QTextEdit;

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
    // The editor of the document: the pages edit through it while it is not read-only (a click
    // puts its caret, the keys go to it); none shows the pages only.
    void SetEditor(QTextEdit* editor);
    // Where a position of the document's body is shown, in the pages' widget; null when not.
    QPoint PointOfPosition(int position);
    // The page (0-based) on which a position of the body is shown; -1 without pages.
    int PageOfPosition(int position);
    // The first position of the body on a page (0-based); -1 when the page has none.
    int StartOfPage(int index);
    // The widget the pages are painted on (it takes the clicks and the keys).
    QWidget* Pages() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class tPages;
    void Layout();
    void UpdateZoom();
    QSizeF PaperPx() const;
    // The paper of page index (0-based) in the pages' widget.
    QRectF Sheet(int index) const;
    bool Editable() const;

    const RichDocument& fDoc;
    PageOptions fOptions;
    tPages* fPages;
    QImage fDevice; // the metrics of the paper at 96 dpi
    std::unique_ptr<PageEngine> fEngine;
    QPointer<QTextEdit> fEditor;
    bool fDirty = true;
    double fZoom = 1.0;
    tZoom fMode = zmPercent;
};

} // namespace kx
