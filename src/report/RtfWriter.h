#pragma once

#include "report/PageEngine.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace kx {

// Labels of these names are written as the RTF's fields of the date and of the time at which the
// file is opened.
extern const QString cRtfDatum; // "chdate"
extern const QString cRtfCas;   // "chtime"

class RichDocument;

// Our own RTF writer. Styles become direct formatting, tables RTF tables (nested ones the nested
// form), pictures PNG or JPEG, page fields the fields PAGE and NUMPAGES. The output is 7-bit:
// every character beyond ASCII is \uN followed by its code page 1250 byte for older readers.

// A whole document: paper, margins, header, footer and body; the page offset starts the page
// numbering at offset + 1.
QByteArray RtfDocument(const RichDocument& document, const PageOptions& options = {});
// The body alone, without page setup, header and footer (what the clipboard carries).
QByteArray RtfBody(const RichDocument& document);
// RtfDocument written beside the file and renamed over it; raises EFileError.
void WriteRtf(const QString& fileName, const RichDocument& document, const PageOptions& options = {});

// A text as RTF: \ { } escaped, tabs, line breaks, no-break spaces and soft hyphens as their
// control words, other control characters dropped, non-ASCII as \uN and its code page byte.
QByteArray RtfText(QStringView text);

} // namespace kx
