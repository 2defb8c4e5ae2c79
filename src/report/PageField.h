#pragma once

#include <QString>

namespace kx {

struct RichLabel;

// Page-number fields: labels that the generator leaves in a report and that every output fills
// per page. This is the one place that recognises them.
enum class PageFieldKind { None, Page, PageCount };

// A label whose name is "Page" or "PageCount", whatever the case.
PageFieldKind PageFieldOf(const RichLabel& label);
PageFieldKind PageFieldOf(const QString& labelName);

// What a field shows on page `page` (1-based) of `pageCount` pages: the number plus the page
// offset, or the field's name in the variable format while names are shown.
QString PageFieldText(PageFieldKind kind, const QString& labelName, int page, int pageCount, int offset,
                      bool showNames);

} // namespace kx
