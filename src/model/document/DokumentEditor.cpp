/*
 * Puts an object's error into the document's messages as "caption: text", without a window.
 */
#include "model/document/DokumentEditor.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

void tDokument::tEditor::ShowError(const QString& text, const QString& caption)
{
    fDoc.Zpravy.append(caption + u": "_s + text);
}

} // namespace kx
