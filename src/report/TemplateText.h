#pragma once

#include <QString>

namespace kx {

class RichDocument;

// The readable text form of a template or generated document (docs/template-text.md): the
// carried templates are kept in it, and tests compare generated documents through it. Markers
// may be written by name and definition ({var …}, {sec …}, {end …}, {file …}, {toc …}); the
// reader makes them as the template editor does. The writer writes every item explicitly.

// Replaces the document's content, styles, page setup, properties and pictures. Raises
// kx::Exception naming the line of the first error; the document is then left empty.
void ReadTemplateText(const QString& text, RichDocument& doc);
QString WriteTemplateText(const RichDocument& doc);

} // namespace kx
