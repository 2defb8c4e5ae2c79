/*
 * Lets OnSelChage describe the highlighted item and shows the resulting tooltip while the list is
 * open; closing the list or changing the current item hides it.
 */
#include "core/ui/MyComboBox.h"

#include <QAbstractItemView>
#include <QCursor>
#include <QToolTip>

namespace kx {

TMyComboBox::TMyComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::highlighted, this, &TMyComboBox::Highlighted);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { HideHint(); });
}

void TMyComboBox::showPopup()
{
    // Set first, so a highlight raised during opening can show its hint.
    inDrop = true;
    QComboBox::showPopup();
}

void TMyComboBox::hidePopup()
{
    QComboBox::hidePopup();
    inDrop = false;
    HideHint();
    if (OnCloseUp)
        OnCloseUp(this);
}

void TMyComboBox::Highlighted(int index)
{
    if (!OnSelChage || index < 0)
        return;
    // Must run before toolTip() is read, as it sets the text for this item.
    OnSelChage(this, index);
    const QAbstractItemView* list = view();
    const QRect r = list->visualRect(model()->index(index, modelColumn()));
    const QPoint bottom = list->viewport()->mapToGlobal(r.bottomLeft());
    // With rows 20 high and the item's bottom at 300, the hint's y is 340.
    TopHint = QPoint(QCursor::pos().x(), bottom.y() + 2 * r.height());
    if (inDrop && !toolTip().isEmpty()) {
        fShown = toolTip();
        QToolTip::showText(TopHint, fShown, this);
    }
}

void TMyComboBox::HideHint()
{
    fShown.clear();
    QToolTip::hideText();
}

} // namespace kx
