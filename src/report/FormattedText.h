#pragma once

#include "report/ReportItems.h"

#include <QString>

namespace kx {

class RichStyleTable;

// Formatted-text values: plain text whose backslash codes switch bold (\b), italic (\i),
// underline (\u), subscript (\d), superscript (\n), colour (\cRRGGBB), background (\kRRGGBB),
// font (\f"name") and size (\sNN); a doubled backslash is a backslash. Web and e-mail addresses
// become links.

// Appends S to items. The first item added starts a paragraph of style aParaNo when that is 0
// or more, or with AppendLine a new line of the current paragraph; otherwise it continues the
// paragraph. StyleNo is the text style in and out, so formatting carries over to the next
// line. Derived styles are found in styles or added to it. An empty S adds one empty run.
void ParseString(ItemList& items, RichStyleTable& styles, const QString& S, bool AppendLine, int aParaNo,
                 int& StyleNo);

// Adds one segment of plain text: doubled backslashes halved, addresses as links.
void AddStringWithURLs(ItemList& items, RichStyleTable& styles, const QString& segment, int styleNo);

// The link target of a word the way the editor recognises addresses, or empty.
QString LinkTarget(const QString& word);

} // namespace kx
