#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kx {

// The bottom panel of the small dialogs: OK (default) on the left, "Storno" on the right, each as
// far from its edge as the other; OK accepts, Storno rejects.
struct rTlacitka
{
    QWidget* panel;
    QHBoxLayout* layout;
    QPushButton* ok;
    QPushButton* storno;
};
rTlacitka TlacitkaDialogu(QDialog* dialog);

} // namespace kx
