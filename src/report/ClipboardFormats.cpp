/*
 * Puts a selection of a report on the clipboard as native data, RTF, plain text and HTML.
 * ReportMimeData first writes the native form and reads it back into a separate document. RTF
 * comes from that document, while text and HTML come from a clone in which the labels have become
 * text. The plain text follows the frame structure, with a line for each table row and tabs
 * between cells.
 */
#include "report/ClipboardFormats.h"

#include "core/richtext/RichDocument.h"
#include "report/PageField.h"
#include "report/RtfWriter.h"

#include <QImage>
#include <QMimeData>
#include <QMimeDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A line break inside a paragraph becomes a real newline, and the placeholder characters of
// pictures and other inline objects are dropped.
QString BlockText(const QTextBlock& block)
{
    QString text = block.text();
    text.replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

// Declared ahead because it and CellText call each other for nested tables.
void AppendElements(QStringList& lines, QTextFrame::iterator it);

// A cell's paragraphs and nested tables on one line.
QString CellText(const QTextTableCell& cell)
{
    QStringList parts;
    AppendElements(parts, cell.begin());
    // Empty paragraphs would leave double blanks: "a", "" and "b" give "a b". Newlines and tabs
    // become blanks as well, since either would break the grid of rows and columns.
    parts.removeAll(QString());
    return parts.join(u' ').replace(u'\n', u' ').replace(u'\t', u' ');
}

// A child frame that is not a table adds no line.
void AppendElements(QStringList& lines, QTextFrame::iterator it)
{
    for (; !it.atEnd(); ++it) {
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame())) {
            for (int r = 0; r < t->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < t->columns(); ++c) {
                    // cellAt gives the same merged cell for each position it covers. The other
                    // positions get an empty text to keep the columns aligned: A across two
                    // columns, then B, gives A, two tabs and B.
                    const QTextTableCell cell = t->cellAt(r, c);
                    // A merged cell's text stands in its first row and column.
                    cells.append(cell.row() == r && cell.column() == c ? CellText(cell) : QString());
                }
                lines.append(cells.join(u'\t'));
            }
        } else if (!it.currentFrame()) {
            lines.append(BlockText(it.currentBlock()));
        }
    }
}

// Pictures inside the HTML itself, so that another program shows them.
void EmbedPictures(QTextDocument& doc, const RichDocument& source)
{
    QMimeDatabase types;
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.charFormat().isImageFormat())
                continue;
            QTextImageFormat f = fr.charFormat().toImageFormat();
            const QByteArray bytes = source.picture(f.name());
            // A picture whose bytes the source does not hold keeps its name.
            if (bytes.isEmpty())
                continue;
            // The type is detected from the bytes, so a PNG starts with "data:image/png;base64,".
            f.setName(u"data:"_s + types.mimeTypeForData(bytes).name() + u";base64,"_s
                      + QString::fromLatin1(bytes.toBase64()));
            c.setPosition(fr.position());
            // Selects exactly the picture's fragment, so the new format touches no neighbouring
            // text.
            c.setPosition(fr.position() + fr.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    c.endEditBlock();
}

} // namespace

QString ReportPlainText(const QTextDocument& document)
{
    QStringList lines;
    AppendElements(lines, document.rootFrame()->begin());
    return lines.join(u'\n');
}

QMimeData* ReportMimeData(const RichDocument& document, const QTextCursor& selection)
{
    QTextCursor selected = selection;
    // Without a selection the whole document is copied.
    if (!selected.hasSelection()) {
        selected = QTextCursor(document.document());
        selected.select(QTextCursor::Document);
    }
    // Held by a unique_ptr until the end, so an exception on the way frees it; the caller owns the
    // returned object.
    auto mime = std::make_unique<QMimeData>();
    document.toMimeData(*mime, selected);

    // The selection as a document of its own, so every form is written from the same content.
    RichDocument part;
    part.setStyles(document.styles());
    part.pageSetup() = document.pageSetup();
    QTextCursor c(part.document());
    part.insertFragment(c, mime->data(RichDocument::MimeType));
    const QByteArray rtf = RtfBody(part);
    mime->setData(QString::fromLatin1(RtfMimeType), rtf);
    mime->setData(QString::fromLatin1(RichTextMimeType), rtf);

    // The labels are replaced in a clone, so the part itself keeps its fields and still serves as
    // the source of the picture bytes below.
    const std::unique_ptr<QTextDocument> shown(part.document()->clone());
    LabelsToText(*shown, [](const PlacedField&, const QString& text) { return text; });
    mime->setText(ReportPlainText(*shown));
    // Has to come before toHtml, which writes the picture names as they stand at that moment.
    EmbedPictures(*shown, part);
    mime->setHtml(shown->toHtml());
    return mime.release();
}

} // namespace kx
