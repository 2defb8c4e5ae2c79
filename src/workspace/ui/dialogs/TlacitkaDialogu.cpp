/*
 * Builds the row with OK and Storno and wires both buttons to the dialog. The caller must still
 * add the panel to its own layout; extra widgets go in at index 1, between OK and the stretch.
 */
#include "workspace/ui/dialogs/TlacitkaDialogu.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx {

rTlacitka TlacitkaDialogu(QDialog* dialog)
{
    auto* panel = new QWidget(dialog);
    panel->setObjectName(u"pnTlacitek"_s);
    auto* ok = new QPushButton(u"OK"_s, panel);
    ok->setObjectName(u"OKBtn"_s);
    ok->setDefault(true);
    auto* storno = new QPushButton(u"Storno"_s, panel);
    storno->setObjectName(u"CancelBtn"_s);
    auto* layout = new QHBoxLayout(panel);
    layout->addWidget(ok);
    layout->addStretch();
    layout->addWidget(storno);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(storno, &QPushButton::clicked, dialog, &QDialog::reject);
    return {panel, layout, ok, storno};
}

} // namespace kx
