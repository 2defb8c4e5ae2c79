/*
 * Lends a control of another window to a floating tool window and puts it back later. ShowInForm
 * remembers the control's parent and layout index and moves it in; a hide that the program causes
 * saves the placement, notifies the owner and returns the control. The QPointers become null if
 * the control or its parent is deleted meanwhile, and ReturnControl then skips the move.
 */
#include "core/ui/ShowForm.h"

#include "core/settings/IniMain.h"
#include "core/ui/FormPlacement.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_ShowForm::T_ShowForm(QWidget* parent) : T_HelpDialog(parent)
{
    setObjectName(u"_ShowForm"_s);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    fCentreOnShow = false;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ReadForm(_Ini(), this);
    // Without a stored width the starting placement is written out, so the section exists from
    // then on.
    if (!_Ini().ini().ValueExists(u"_ShowForm"_s, u"Sirka"_s))
        WriteForm(_Ini(), this);
}

T_ShowForm::~T_ShowForm()
{
    // The borrowed control goes with the window.
    fDestroying = true;
    WriteForm(_Ini(), this);
}

void T_ShowForm::ShowInForm(QWidget* W, IShowFormOwner* M, QWidget* ActiveControl)
{
    setWindowTitle(u"Úprava místnosti"_s);
    if (W && W != OldControl) {
        ReturnControl();
        OldControl = W;
        // Parent and index must be read before addWidget, which reparents the control.
        OldParent = W->parentWidget();
        fOldIndex = OldParent && OldParent->layout() ? OldParent->layout()->indexOf(W) : -1;
        layout()->addWidget(W);
        W->show();
    }
    MV = M;
    ReadForm(_Ini(), this);
    show();
    if (ActiveControl && ActiveControl->isVisibleTo(this))
        ActiveControl->setFocus(Qt::OtherFocusReason);
}

void T_ShowForm::ReturnControl()
{
    if (!OldControl)
        return;
    QWidget* w = OldControl;
    OldControl = nullptr;
    if (!OldParent)
        return;
    auto* box = qobject_cast<QBoxLayout*>(OldParent->layout());
    // Siblings may have gone meanwhile, so the index is capped: 4 with two widgets left inserts at
    // 2, the end.
    if (box && fOldIndex >= 0)
        box->insertWidget(std::min(fOldIndex, box->count()), w);
    else if (OldParent->layout())
        OldParent->layout()->addWidget(w);
    else
        w->setParent(OldParent);
    w->show();
}

void T_ShowForm::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next field, as Tab does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    T_HelpDialog::keyPressEvent(e);
}

void T_ShowForm::hideEvent(QHideEvent* e)
{
    T_HelpDialog::hideEvent(e);
    // A spontaneous hide comes from the window system, for example on minimising; the control then
    // stays here.
    if (e->spontaneous())
        return;
    WriteForm(_Ini(), this);
    if (!fDestroying) {
        // The owner is told while the control still sits in this window.
        if (MV && OldControl)
            MV->PanelReturning();
        ReturnControl();
    }
}

void T_ShowForm::changeEvent(QEvent* e)
{
    T_HelpDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && MV)
        MV->SetMainIndex(isActiveWindow() ? 2 : MV->ActiveMainPageIndex());
}

} // namespace kx
