#pragma once

#include <QWidget>

#include <functional>

namespace kx {

// What the main window needs of a calculation window (one document in the frame).
class CalcWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QString FileName() const = 0;
    virtual bool Modified() const = 0;
    // Saves the document; in auto mode into its ".~kxc" copy. Raises Exception on failure.
    virtual void Save(bool autoSave) = 0;
};

// Makes the window of a document file; startFrom is the file that a document not yet on disk
// starts from. The calculation workspace registers its own; until then documents open in a
// window that says so.
using CalcWindowFactory = std::function<CalcWindow*(const QString& fileName, const QString& startFrom)>;
void SetCalcWindowFactory(CalcWindowFactory factory);
CalcWindow* MakeCalcWindow(const QString& fileName, const QString& startFrom);

// The text of the window that stands in for the calculation window.
inline const QString NoCalcWindowText = QStringLiteral("Okno výpočtu zatím není k dispozici");

} // namespace kx
