#pragma once

#include "report/PageEngine.h"

#include <QByteArray>
#include <QString>

namespace kx {

class RichDocument;

// The document as PDF, paged by the page engine: its paper and margins, header, footer and page
// fields. Raises kx::Exception when the page setup leaves no room for the text.
QByteArray PdfBytes(const RichDocument& document, const PageOptions& options = {}, const QString& title = {});

// The same written beside the file and renamed over it; raises EFileError.
void WritePdf(const QString& fileName, const RichDocument& document, const PageOptions& options = {},
              const QString& title = {});

} // namespace kx
