#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kx {

// Teal for a correct calculation, red otherwise.
QColor ResultColour(bool ok);
// A result panel: white bold text on one line, the colour of the result.
void SetResultPanel(QLabel& panel, bool ok, const QString& caption);
// The background of a results list (white text on the colour of the result).
void SetResultColours(QWidget& list, bool ok);
// Whether a panel or a list shows the colour of a correct result.
bool ShowsOk(const QWidget& widget);

} // namespace kx
