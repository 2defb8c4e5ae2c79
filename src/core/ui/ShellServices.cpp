/*
 * Requests a phone call, with a message box showing the number as fallback, and enables or
 * disables widget trees.
 */
#include "core/ui/ShellServices.h"

#include "core/ui/MsgBox.h"
#include "platform/CallRequest.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

void CallTelephon(const QString& number, const QString& name)
{
    if (RequestCall(number))
        return;
    MsgBox(u"Telefon"_s, u"Chcete-li poradit, volejte \"%1\" telefon \"%2\""_s.arg(name, number), MsgDlgButton(mbOK),
           mbOK, mbxInformation);
}

void EnabledAll(bool state, QWidget* control)
{
    if (!control)
        return;
    // A window passed in keeps its own state and only its contents change; child windows are
    // skipped with everything in them.
    if (!control->isWindow())
        control->setEnabled(state);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            EnabledAll(state, child);
}

} // namespace kx
