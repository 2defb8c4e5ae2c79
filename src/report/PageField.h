#pragma once

#include "core/richtext/RichDocument.h"

#include <QString>

#include <functional>
#include <vector>

class QTextDocument;

namespace kx {

// Page-number fields: labels that the generator leaves in a report and that every output fills
// per page. This is the one place that recognises them.
enum class PageFieldKind { None, Page, PageCount };

// A label that is not protected and whose name is "Page" or "PageCount", whatever the case.
PageFieldKind PageFieldOf(const RichLabel& label);
PageFieldKind PageFieldOf(const QString& labelName);

// What a field shows on page `page` (1-based) of `pageCount` pages: the number plus the page
// offset, formatted with the field definition's "FormV" ("%d" when it has none or when the format
// does not fit a number); while names are shown, the field's name in the variable format.
QString PageFieldText(const RichLabel& label, int page, int pageCount, int offset, bool showNames = false);

// A page field after LabelsToText: where its text stands now.
struct PlacedField
{
    int position;
    RichLabel label;
    QString text;
};

// Replaces every label of a document (a copy made for output) by the text it shows, in the
// label's text style, so it lays out like the text around it; a label without text goes. Page
// fields get the text that `fieldText` gives them. Returns the page fields in document order.
using FieldTextFunction = std::function<QString(const PlacedField& field, const QString& shown)>;
std::vector<PlacedField> LabelsToText(QTextDocument& document, const FieldTextFunction& fieldText);

} // namespace kx
