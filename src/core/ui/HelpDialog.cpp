/*
 * Gives derived dialogs their title bar buttons, help and first placement. The title bar's help
 * button and plain F1 both end in CallHelp, which hands the class name and caption to the
 * registered help service. showEvent centres the dialog once, unless a derived class has cleared
 * fCentreOnShow.
 */
#include "core/ui/HelpDialog.h"

#include "core/app/HelpService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWhatsThis>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_HelpDialog::T_HelpDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
}

QString T_HelpDialog::HelpKeyword() const
{
    // The meta-object is virtual, so a derived class with Q_OBJECT yields its own name:
    // "kx::T_Some" becomes "T_Some".
    QString name = QString::fromLatin1(metaObject()->className());
    const qsizetype colons = name.lastIndexOf(u"::"_s);
    return colons >= 0 ? name.mid(colons + 2) : name;
}

void T_HelpDialog::CallHelp()
{
    if (HelpService* help = Help())
        help->CallHelp(HelpKeyword(), windowTitle());
}

bool T_HelpDialog::event(QEvent* e)
{
    // The title bar's help button asks for what's-this mode; the help page replaces it.
    if (e->type() == QEvent::EnterWhatsThisMode) {
        // The mode is already on when this event arrives, so it is ended before help opens.
        QWhatsThis::leaveWhatsThisMode();
        CallHelp();
        return true;
    }
    return QDialog::event(e);
}

void T_HelpDialog::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        CallHelp();
        return;
    }
    QDialog::keyPressEvent(e);
}

void T_HelpDialog::showEvent(QShowEvent* e)
{
    if (fCentreOnShow) {
        // Cleared at once, so a dialog the user has moved stays there when shown again.
        fCentreOnShow = false;
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        if (!main)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != this && w->isVisible() && w->inherits("QMainWindow")) {
                    main = w;
                    break;
                }
        // Without a main window the free area of the screen serves instead.
        const QRect area = main ? main->frameGeometry()
                                : (screen() ? screen()->availableGeometry() : QRect());
        if (area.isValid())
            move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(e);
}

} // namespace kx
