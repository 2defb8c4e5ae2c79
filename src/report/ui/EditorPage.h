#pragma once

#include "core/richtext/RichDocument.h"

#include <QImage>
#include <QList>
#include <QScrollArea>

class QListWidget;
class QTextEdit;
class QTimer;

namespace kx {

// The page editor of the template editor: the text edit lies on a sheet of the document's paper
// with the page's margins around it, at a zoom. The text runs on from page to page; where a page
// ends, a dashed line crosses the sheet. The zoom lays the document out for a device of the
// zoomed resolution, so fonts, indents, pictures and tables grow together and the edit stays an
// ordinary text edit. Rulers above and beside the page show millimetres from the text's edge,
// the margins shaded. Besides that print layout, the normal layout shows the text at the page's
// width without paper and margins (the page ends still marked) and the web layout wraps the
// text at the view's width without pages.
class TEditorPage final : public QScrollArea
{
    Q_OBJECT

public:
    enum tZoomMode { zmPercent, zmPageWidth, zmFullPage };
    enum tLayout { lyPrint, lyNormal, lyWeb };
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
    void SetLayout(tLayout layout);
    tLayout Layout() const noexcept { return fLayout; }
    // The unit the rulers count in, from the text's edge.
    enum tUnit { unCentimetres, unMillimetres, unInches, unPoints };
    void SetUnit(tUnit unit);
    tUnit Unit() const noexcept { return fUnit; }
    struct RulerMark
    {
        double at;   // in the viewport's coordinates along the ruler
        int length;  // of the stroke
        QString text; // the number, or empty
    };
    QList<RulerMark> RulerMarks(Qt::Orientation o) const;

    // Where the pages start in the edit's document, in its layout's units (the first at 0); a
    // page break starts a new one.
    QList<double> PageTops() const;
    // The page (1-based) of a point of the document and the page in the middle of the view.
    int PageAt(double y) const;
    int ViewedPage() const;
    // Scrolls the view to the top of a page (1-based).
    void ShowPage(int page);
    // A page on its paper with its margins, `width` pixels wide (a thumbnail); null when the
    // document has no such page.
    QImage PageImage(int page, int width) const;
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
    int EditWidth() const;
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
    tLayout fLayout = lyPrint;
    tUnit fUnit = unCentimetres;
    QTextDocument* fLaidOut = nullptr; // the document the device was given to
};

// The thumbnails of the pages of one page view, the viewed page selected; a click shows its page.
class TPageThumbnails final : public QWidget
{
    Q_OBJECT

public:
    explicit TPageThumbnails(QWidget* parent = nullptr);
    void SetView(TEditorPage* view);
    TEditorPage* View() const noexcept { return fView; }
    // Drawn again (also later, after the text changed).
    void Refresh();
    QListWidget* List() const noexcept { return fList; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SelectViewed();

    QListWidget* fList;
    QTimer* fTimer;
    TEditorPage* fView = nullptr;
    QList<QMetaObject::Connection> fLinks;
};

} // namespace kx
