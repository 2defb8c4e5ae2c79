/*
 * Paints a calculation's verdict into a widget's own palette and reads it back from there: the
 * background colour is the record of the result, and ShowsOk compares it with teal.
 */
#include "workspace/ui/ResultPanel.h"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace kx {

QColor ResultColour(bool ok)
{
    return ok ? QColor(0, 128, 128) : QColor(255, 0, 0);
}

void SetResultColours(QWidget& widget, bool ok)
{
    QPalette p = widget.palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base})
        p.setColor(role, ResultColour(ok));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        p.setColor(role, Qt::white);
    widget.setPalette(p);
    // Without this a plain label would leave its Window colour unpainted.
    widget.setAutoFillBackground(true);
}

void SetResultPanel(QLabel& panel, bool ok, const QString& caption)
{
    SetResultColours(panel, ok);
    QFont f = panel.font();
    f.setBold(true);
    panel.setFont(f);
    panel.setWordWrap(false);
    panel.setText(caption);
}

bool ShowsOk(const QWidget& widget)
{
    return widget.palette().color(QPalette::Base) == ResultColour(true);
}

} // namespace kx
