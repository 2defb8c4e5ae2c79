/*
 * Joins a widget's tool tip and status tip into one hint text and splits such a text back.
 */
#include "core/ui/WidgetHint.h"

#include <QWidget>

namespace kx {

QString WidgetHint(const QWidget* widget)
{
    const QString longHint = widget->statusTip();
    if (longHint.isEmpty())
        return widget->toolTip();
    return widget->toolTip() + u'|' + longHint;
}

void SetWidgetHint(QWidget* widget, const QString& hint)
{
    // The first bar splits: "a|b|c" gives "a" and "b|c".
    const qsizetype bar = hint.indexOf(u'|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? QString() : hint.mid(bar + 1));
}

} // namespace kx
