#pragma once

#include "core/ui/HelpDialog.h"

#include <QPointer>

namespace kx {

// What the floating editor window asks of the calculation window it serves.
class IShowFormOwner
{
public:
    virtual ~IShowFormOwner() = default;
    virtual void SetMainIndex(int index) = 0;
    // The index of the calculation window's active main page.
    virtual int ActiveMainPageIndex() const = 0;
    // The panel is about to go back: what was typed into it last is still to be taken.
    virtual void PanelReturning() {}
};

// The floating window that borrows a panel of a calculation window (editing a room beside the
// lists). It stays on top, keeps its placement in the program's settings and gives the panel back
// when it hides.
class T_ShowForm : public T_HelpDialog
{
public:
    explicit T_ShowForm(QWidget* parent = nullptr);
    ~T_ShowForm() override;

    void ShowInForm(QWidget* W, IShowFormOwner* M, QWidget* ActiveControl);

    QPointer<QWidget> OldControl;
    QPointer<QWidget> OldParent;
    IShowFormOwner* MV = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void ReturnControl();

    int fOldIndex = -1;  // the control's place in its parent's layout
    bool fDestroying = false;
};

} // namespace kx
