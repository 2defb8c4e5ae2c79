#pragma once

#include <QComboBox>
#include <QPoint>

#include <functional>

namespace kx {

// A combo box that explains the highlighted item of its open list in a tooltip: OnSelChage sets
// the hint (toolTip) for the item, and the hint shows below the item.
class TMyComboBox : public QComboBox
{
public:
    explicit TMyComboBox(QWidget* parent = nullptr);

    std::function<void(QObject* Sender, int Index)> OnSelChage;
    std::function<void(QObject* Sender)> OnCloseUp;

    bool inDrop = false;
    QPoint TopHint;
    // The text of the tooltip shown last (empty when hidden).
    QString ShownHint() const { return fShown; }

    void showPopup() override;
    void hidePopup() override;

private:
    void Highlighted(int index);
    void HideHint();

    QString fShown;
};

} // namespace kx
