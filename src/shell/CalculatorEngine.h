#pragma once

#include "core/expr/MathParser.h"

#include <QString>
#include <QStringList>

namespace kx {

class T_IniMain;

// What the calculator window does without its widgets: evaluates the input line with the
// expression parser, keeps the history of inputs, formats the result for the display and keeps
// the unit, digits and output format in the settings.
class CalculatorEngine
{
public:
    static constexpr int MaxCount = 32;  // history length
    static constexpr int Precision = 12;
    // Angle units in the order of the window's list; the last shows degrees, minutes, seconds.
    enum AngleUnit { UnitRad, UnitGrad, UnitDeg, UnitDms, UnitCount };
    // Output formats 0 "G" general, 1 "E" exponent, 2 "F" fixed, 3 "N" number, 4 "C" currency.
    static constexpr int FormatCount = 5;
    enum class Outcome { Empty, Error, Ok };

    CalculatorEngine();

    // Evaluates the input: Empty changes nothing; Error shows "#Error" (ErrorPosition tells where);
    // Ok moves the input to the top of the history and shows the value.
    Outcome Calculate(const QString& input);

    const QString& Display() const noexcept { return fDisplay; }
    void SetDisplay(const QString& text) { fDisplay = text; }
    long double Value() const noexcept { return fParser.ParseValue; }
    // 0-based caret position of the last error.
    int ErrorPosition() const noexcept { return fErrorPosition; }

    const QStringList& History() const noexcept { return fHistory; }
    void SetHistory(const QStringList& history);

    int Unit() const noexcept { return fUnit; }
    void SetUnit(int unit);
    int Digits() const noexcept { return fDigits; }
    void SetDigits(int digits);
    int Frm() const noexcept { return fFrm; }
    void SetFrm(int frm);
    // The caption of the format key for the current format.
    QString FrmCaption() const;

    // The value as the display shows it with the current unit, format and digits.
    QString FormatValue(long double value) const;
    static QString FormatResult(double value, int frm, int digits);

    // Section "Kalkulačka" (history) and "Stupen", "Přesnost", "Typ výpisu" of section Program.
    void LoadSettings(const T_IniMain& ini);
    void SaveSettings(T_IniMain& ini) const;

private:
    bool GetVar(const QString& name, long double& value) const;

    TMathParser fParser;
    QString fDisplay;
    QStringList fHistory;
    int fErrorPosition = 0;
    int fUnit = UnitRad;
    int fDigits = 2;
    int fFrm = 2;
};

} // namespace kx
