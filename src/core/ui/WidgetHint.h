#pragma once

#include <QString>

class QWidget;

namespace kx {

// The hint of a control as one text "short|long": the short part is the widget's tool tip, the
// long part (shown in the status line) its status tip. A hint without "|" is short only.
QString WidgetHint(const QWidget* widget);
void SetWidgetHint(QWidget* widget, const QString& hint);

} // namespace kx
