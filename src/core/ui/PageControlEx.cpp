/*
 * Hides the tab bar and strips the pane's border, margin and padding by style sheet.
 */
#include "core/ui/PageControlEx.h"

#include <QTabBar>

using namespace Qt::Literals::StringLiterals;

namespace kx {

TPageControlEx::TPageControlEx(QWidget* parent) : QTabWidget(parent)
{
    tabBar()->hide();
    setDocumentMode(true);
    setStyleSheet(u"QTabWidget::pane { border: 0; margin: 0; padding: 0; }"_s);
}

} // namespace kx
