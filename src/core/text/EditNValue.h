#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <functional>
#include <limits>

namespace kx {

// What a numeric edit holds.
enum TEditTypes : std::uint8_t { etString, etInteger, etFloat };

// How the text of an edit is filled with spaces or zeros on leaving it.
enum TEditAlign : std::uint8_t { etAlignRight, etAlignLeft, etAlignCenter, etAlignNone, etAlignValue };

// Range check of a value x with minimum a and maximum b: none; a < x < b; x > a; x < b;
// a <= x <= b; x >= a; x <= b; a <= x < b; a < x <= b.
enum TCheckType : std::uint8_t {
    ctNone,
    ctMinMax,
    ctMin,
    ctMax,
    ctMinEqMaxEq,
    ctMinEq,
    ctMaxEq,
    ctMinEqMax,
    ctMinMaxEq,
};

// The "no value" of a whole-number field and of a real field; both show as an empty field.
inline constexpr int NoneInteger = 2147483647;
inline constexpr double NoneDouble = std::numeric_limits<double>::infinity();
// How long the error balloon of a field stays, in milliseconds.
inline constexpr int ErrorHintTime = 5000;

// The conversion letter appended to the precision of real fields ("g" until the calculation
// windows switch it to "n"). Main thread only.
const QString& GlobalFloatFormat() noexcept;
void SetGlobalFloatFormat(const QString& letter);

// A typed number: blanks trimmed, the program's thousands separators dropped, the last "," or
// "." (not in the first position) taken as the decimal separator and any other one dropped.
// Empty or unreadable: NoneDouble.
double StringToFloat(const QString& text);
// Empty or not a whole number: NoneInteger.
int StringToInt(const QString& text);

// User check of a field: called with the outcome of the range check; setting ShowMSG makes the
// field report Msg and put MinMax into the field.
using RangeCheckHandler = std::function<void(bool Ok, QString& Msg, bool& ShowMSG, double& MinMax)>;

// The logic of the numeric edit without a window: conversions of its text, filters of typed
// keys and texts, filling on leaving, the range check and its hint. The widget holds one and
// keeps its text; everything here is a pure function of the settings and the text passed in.
class EditNValue
{
public:
    TEditTypes EditType = etString;
    TEditAlign EditAlign = etAlignNone;
    int EditLengthAlign = 0;
    int EditPrecision = 0;
    bool FirstCharUpper = false;
    QString NumFormat;
    TCheckType CheckType = ctNone;
    double CheckMinimum = 0;
    double CheckMaximum = 0;
    double Increment = 1.0;

    bool IsNumeric() const noexcept { return EditType != etString; }

    // Text of a value in this field's type: NoneInteger / NoneDouble give an empty text.
    QString ConvertToText(double value) const;
    // The current text converted again (after a change of type or format).
    QString Reconvert(const QString& text) const;
    // Whether the text reads as a number of this field's type.
    bool Readable(const QString& text) const;

    // Verdict on a character typed into the field; remaining is the text without the selection.
    enum class KeyVerdict : std::uint8_t {
        Accept,       // let the edit insert it
        Swallow,      // drop it
        InsertDecimal, // insert the decimal separator instead
        InsertUpper,  // insert it upper-cased
    };
    KeyVerdict FilterKey(QChar key, const QString& remaining) const;
    // Whole numbers get a typing limit of 11 characters once a "-" is involved.
    bool WantsSignLimit(QChar key, const QString& text) const;

    // The characters a numeric field keeps (pasted text included); text fields keep all.
    QString FilterText(const QString& text) const;
    // Filling and upper-casing on leaving (text and whole-number fields).
    QString AlignOnExit(const QString& text) const;
    // Text after one step of the up/down buttons; unchanged for text fields.
    QString StepText(const QString& text, bool up) const;

    // Limits and values as the messages and hints write them.
    QString LimitText(double limit) const;
    // Short hint, "|" and the range description (the short hint alone without a check).
    QString HintText(const QString& shortHint) const;

    struct CheckResult
    {
        bool ok = true;
        bool showMessage = false;
        QString message;
        // Text the field takes when it is left with a failed check; absent: keep the text.
        bool replace = false;
        QString replacement;
    };
    // The range check. typing: while the text changes (a half-typed number passes); keyPressed:
    // a key was pressed since the field was entered; editing: the field is being edited (a
    // field that is not passes at once).
    CheckResult CheckRange(const QString& text, bool typing, bool keyPressed, bool editing,
                           const RangeCheckHandler& onCheck) const;

private:
    CheckResult Fail(const QString& text, QString message, double limit, const RangeCheckHandler& onCheck) const;
    QString ReplacementText(const QString& text, double minMax) const;
};

} // namespace kx
