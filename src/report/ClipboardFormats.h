#pragma once

#include <QString>

class QMimeData;
class QTextCursor;
class QTextDocument;

namespace kx {

class RichDocument;

// MIME types of RTF on the clipboard: the common one, and the one office suites also offer.
inline constexpr char RtfMimeType[] = "text/rtf";
inline constexpr char RichTextMimeType[] = "text/richtext";

// What the clipboard gets of a selection of the document's body (of the whole body when the
// cursor selects nothing): our own rich text, RTF with the page fields as fields, HTML with the
// pictures inside, and plain text. In HTML and plain text a label is the text it shows. A new
// object; the caller owns it (QClipboard::setMimeData takes it over).
QMimeData* ReportMimeData(const RichDocument& document, const QTextCursor& selection);

// Plain text of a document: a line a paragraph, a table row a line with its cells apart by tabs.
QString ReportPlainText(const QTextDocument& document);

} // namespace kx
