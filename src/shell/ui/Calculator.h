#pragma once

#include "shell/CalculatorEngine.h"

#include "core/ui/HelpDialog.h"

#include <vector>

class QComboBox;
class QSpinBox;
class QToolButton;

namespace kx {

class TLCDLabel;

// The calculator: an input line with its history, a dot-matrix result display, a keypad with a
// second-function layer, angle units, output formats and digits. In insert mode it returns its
// result to the caller.
class T_Kalkulacka : public T_HelpDialog
{
    Q_OBJECT

public:
    explicit T_Kalkulacka(QWidget* parent = nullptr);
    ~T_Kalkulacka() override;

    // Insert mode with V; returns the accepted result, raises EAbort when cancelled.
    double Execute(double V);

    // Calculates the input line.
    void Calculate();

    CalculatorEngine& Engine() noexcept { return fEngine; }
    bool Vlozit() const noexcept { return fVlozit; }
    bool SecondFunction() const noexcept { return fSecond; }
    void SetSecondFunction(bool on);

    static constexpr int MaxCount = CalculatorEngine::MaxCount;
    // One key of the keypad.
    struct Key;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddKey(int row, int column, const Key& key);
    void Press(const Key& key);
    void InsertText(const QString& text);
    void Backspace();
    void ShowInfo();
    void UnitChanged();
    void UpdateKeys();
    void ShowHistory();

    CalculatorEngine fEngine;
    QComboBox* fInput = nullptr;
    TLCDLabel* fDisplay = nullptr;
    QComboBox* fUnit = nullptr;
    QSpinBox* fDigits = nullptr;
    QToolButton* fFormatKey = nullptr;
    QToolButton* fInsertKey = nullptr;
    QWidget* fKeypad = nullptr;
    bool fVlozit = false;
    bool fSecond = false;
    bool fLoading = true;
    std::vector<std::pair<QToolButton*, const Key*>> fKeys;
};

// The calculator in insert mode with V; the accepted result, EAbort when cancelled.
double RunKalk(double V);
// The calculator without insert mode.
void ShowKalk();
// The main window's command: with the focus in a numeric field that may be edited, the calculator
// starts with its value and writes the accepted result back (truncated for a whole-number field);
// otherwise it opens alone. True when a value was written.
bool KalkulackaForFocus(QWidget* focus);

} // namespace kx
