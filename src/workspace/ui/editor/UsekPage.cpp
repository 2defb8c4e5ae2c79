#include "workspace/ui/editor/UsekPage.h"

#include "workspace/ui/Vypocet.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tUsekPage::tUsekPage(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnUsekPage"_s);
    // Layout only: the page's controls belong to the compartment, not to a container of their own.
    setProperty("tag", 0);
    auto* layout = new QVBoxLayout(this);
    fPanel3 = new QWidget(this);
    fPanel3->setObjectName(u"Panel3"_s);
    new QVBoxLayout(fPanel3);
    layout->addWidget(fPanel3);
    layout->addStretch(1);
}

} // namespace kx
