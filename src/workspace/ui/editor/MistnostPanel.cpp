#include "workspace/ui/editor/MistnostPanel.h"

#include "workspace/ui/Vypocet.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tMistnostPanel::tMistnostPanel(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnMistnostPanel"_s);
    new QVBoxLayout(this);
}

} // namespace kx
