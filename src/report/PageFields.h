#pragma once

#include "core/RichDocument.h"

#include <QString>

namespace kx {

// Page fields of a generated document: labels named "Page" (the page number) or "PageCount"
// (the page count), which the page engine fills for every page it paints.
enum class PageFieldKind { None, Page, PageCount };

PageFieldKind pageFieldKind(const RichLabel& label);
// The kind of a template variable name: "Page" and "Str" are the page, "PageCount" and
// "PocStr" the page count (without regard to case).
PageFieldKind pageFieldKindOfName(const QString& name);

// The text a page field shows on a page: the page number or the page count plus the page
// offset, formatted with the definition's "FormV" ("%d" when it has none, or when the format
// does not fit a number).
QString PageFieldText(const RichLabel& label, int page, int pageCount, int offset);

} // namespace kx
