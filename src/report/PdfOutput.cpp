/*
 * Renders a document into a PDF held in memory, and hands the finished bytes to the file writer in
 * one piece.
 */
#include "report/PdfOutput.h"

#include "core/richtext/RichDocument.h"
#include "core/text/TextFile.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace kx {

QByteArray PdfBytes(const RichDocument& document, const PageOptions& options, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // The layout is set before the engine is built, because the engine takes its page size
        // from the device.
        pdf.setPageLayout(PaperLayout(document.pageSetup()));
        pdf.setTitle(title);
        PageEngine engine(document, pdf, options);
        // Declared last, the painter ends first at the closing brace, which completes the PDF
        // before the bytes are returned.
        QPainter painter(&pdf);
        PaintPages(engine, pdf, painter, PrintOrder(1, engine.pageCount(), 1, true));
    }
    return bytes;
}

void WritePdf(const QString& fileName, const RichDocument& document, const PageOptions& options,
              const QString& title)
{
    WriteFileAtomic(fileName, PdfBytes(document, options, title));
}

} // namespace kx
