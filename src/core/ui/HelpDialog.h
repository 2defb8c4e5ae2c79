#pragma once

#include <QDialog>
#include <QString>

namespace kx {

// Base of the program's dialogs: system menu, minimise, maximise and help buttons in the title
// bar, centred on the main window when first shown. The help button (or F1 where the window
// manager shows no such button) asks the main window's help for the dialog's class and caption.
class T_HelpDialog : public QDialog
{
    Q_OBJECT
public:
    explicit T_HelpDialog(QWidget* parent = nullptr);

    // The dialog's class name without namespace: the help keyword.
    QString HelpKeyword() const;
    // Asks the registered help service; nothing without one.
    void CallHelp();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    // Centre on the main window at the first showing (off for windows that restore their place).
    bool fCentreOnShow = true;
};

} // namespace kx
