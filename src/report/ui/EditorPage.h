#pragma once

#include "core/richtext/RichDocument.h"

#include <QImage>
#include <QList>
#include <QScrollArea>

class QTextEdit;

namespace kx {

// The page editor of the template editor: the text edit lies on a sheet of the document's paper
// with the page's margins around it, at a zoom. The text runs on from page to page; where a page
// ends, a dashed line crosses the sheet. The zoom lays the document out for a device of the
// zoomed resolution, so fonts, indents, pictures and tables grow together and the edit stays an
// ordinary text edit. Rulers above and beside the page show millimetres from the text's edge,
// the margins shaded.
class TEditorPage final : public QScrollArea
{
    Q_OBJECT

public:
    enum tZoomMode { zmPercent, zmPageWidth, zmFullPage };
    static constexpr double MinZoom = 0.1, MaxZoom = 5.0;

    explicit TEditorPage(QTextEdit* edit, QWidget* parent = nullptr);
    ~TEditorPage() override;

    QTextEdit* Edit() const noexcept { return fEdit; }
    // The paper and margins; applied to the document the edit shows now (also after it changed).
    void SetPage(const RichPageSetup& page);
    // 1.0 is 100 %; the page width and whole page zooms follow the view's size.
    void SetZoom(double factor);
    void SetZoomMode(tZoomMode mode);
    tZoomMode ZoomMode() const noexcept { return fMode; }
    double Zoom() const noexcept { return fZoom; }

    // Where the pages start in the edit's document, in its layout's units (the first at 0); a
    // page break starts a new one.
    QList<double> PageTops() const;
    // The page (1-based) of a point of the document and the page in the middle of the view.
    int PageAt(double y) const;
    int ViewedPage() const;
    // The text area of a page in pixels at 100 %.
    QSizeF TextSizePx() const;

signals:
    void ZoomChanged(double factor);
    // Ctrl with the wheel asks for this zoom.
    void ZoomRequested(double factor);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class tSheet;
    class tRuler;
    void PlaceRulers();
    void Apply();
    void FitEdit();
    void FollowCaret();
    double ModeZoom() const;

    QTextEdit* fEdit;
    tSheet* fSheet;
    tRuler* fRulerH;
    tRuler* fRulerV;
    RichPageSetup fPage;
    QImage fDevice; // the zoomed resolution the documents are laid out for
    double fZoom = 1.0;
    tZoomMode fMode = zmPercent;
    QTextDocument* fLaidOut = nullptr; // the document the device was given to
};

} // namespace kx
