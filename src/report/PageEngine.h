#pragma once

#include "report/PageField.h"

#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QTextBlock;
class QTextDocument;

namespace kx {

class RichDocument;
struct RichPageSetup;

struct PageOptions
{
    int pageOffset = 0;         // added to every page number and to the page count
    bool showFieldNames = false; // page fields show their names instead of numbers
};

// Width and height of the paper in millimetres as it lies: a landscape page is the wider way.
QSizeF PaperSizeMm(const RichPageSetup& setup);

// The paper of a page setup with no margins of its own: the engine places body, header and
// footer itself, so the painter's origin is the paper's corner.
QPageLayout PaperLayout(const RichPageSetup& setup);

// Lays a document out on pages: the body flows through the text area of every page, the header
// and footer are their own documents painted on each page; page fields show their page's number.
// The body starts below the header where the header is taller than the top margin (and ends above
// a footer taller than the bottom margin). The document itself is not touched; the engine works on
// copies laid out for the device's resolution.
class PageEngine
{
public:
    // The device's page size is the paper's; raises kx::Exception when the margins, header and
    // footer leave no room for the text.
    PageEngine(const RichDocument& document, QPaintDevice& device, const PageOptions& options = {});
    ~PageEngine();
    PageEngine(const PageEngine&) = delete;
    PageEngine& operator=(const PageEngine&) = delete;

    int pageCount() const noexcept { return fPageCount; }
    // In device pixels.
    QSizeF paperSize() const noexcept { return fPaper; }
    QRectF bodyRect() const noexcept { return fBody; }

    // Paints page `index` (0-based) with the painter's origin at the paper's top left corner.
    void paintPage(QPainter& painter, int index);

    // The page (1-based, without the offset) on which a paragraph of the document's body begins;
    // what the table of contents shows after this layout.
    int pageOfBlock(const QTextBlock& block) const;

    // Where the caret of a position of the document's body stands: its page (0-based) and a
    // rectangle on that page's paper, in device pixels, as wide as the caret.
    QRectF caretRect(int position, int* page) const;
    // The position of the document's body nearest to a point on the paper of a page (0-based);
    // -1 when the point is not on that page's text.
    int positionAt(int page, const QPointF& point) const;

private:
    // A label of the document's body: one character there, its text in the engine's copy.
    struct LabelSpan
    {
        int source;
        int field;  // index among the body's fields, whose text changes with the page; -1 for none
        int length; // the text's length otherwise
    };
    int spanLength(const LabelSpan& span) const;
    // A heading is not left alone at the foot of a page: it begins the page of what follows it.
    void keepHeadingsWithNext();
    int toCopy(int position) const;
    int toSource(int position) const;

    struct Part
    {
        std::unique_ptr<QTextDocument> doc;
        std::vector<PlacedField> fields;
        QSizeF size;
    };

    void prepare(Part& part, const QTextDocument* source);
    void scaleParagraphs(QTextDocument& doc) const;
    // Sets the text of every field of the part; true when any changed.
    bool setFields(Part& part, int page);
    bool setBodyFields();
    int pageOfPosition(int position) const;
    void paintPart(QPainter& painter, Part& part, int page, bool atBottom);

    QPaintDevice& fDevice;
    PageOptions fOptions;
    Part fHeader, fFooter, fBodyPart;
    std::vector<LabelSpan> fLabels;
    QSizeF fPaper;
    QRectF fBody;
    double fHeaderDistance = 10, fFooterDistance = 10; // millimetres from the paper's edge
    int fPageCount = 1;
};

// Pages in the order a device gets them: pages `first` to `last` (1-based), `copies` times,
// collated (whole sets) or not (each page its copies at once).
QList<int> PrintOrder(int first, int last, int copies, bool collate);

// Paints the given pages (1-based, in order) onto a device whose painter is open.
void PaintPages(PageEngine& engine, QPagedPaintDevice& device, QPainter& painter, const QList<int>& pages);

} // namespace kx
