#pragma once

#include <QStringList>

namespace kx {

// The template editor's options for the program's templates, as name=value lines: the file
// filter and extension of templates, the title of their format and the filter and extension of
// style sets.
QStringList TemplateEditorOptions();

} // namespace kx
