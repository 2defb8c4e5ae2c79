#pragma once

#include "core/text/EditNValue.h"

#include <QColor>
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace kx {

class EditNLine;

// The labelled input field of the input forms: a caption label and a one-line edit holding text,
// a whole number or a real number, with a range check that explains itself in a red balloon
// under the field, an optional side button and optional up/down buttons, Enter and arrow-key
// navigation and colours for focus and read-only state. The object name is the document key of
// its value; the focus goes to the inner edit.
class TEditN : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString LabelCaption READ LabelCaption WRITE SetLabelCaption)
    Q_PROPERTY(int ValueInteger READ GetInteger WRITE SetInteger)
    Q_PROPERTY(double ValueFloat READ GetFloat WRITE SetFloat)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int EditPrecision READ EditPrecision WRITE SetEditPrecision)
    Q_PROPERTY(QString NumFormat READ NumFormat WRITE SetNumFormat)
    Q_PROPERTY(double CheckMinimum READ CheckMinimum WRITE SetCheckMinimum)
    Q_PROPERTY(double CheckMaximum READ CheckMaximum WRITE SetCheckMaximum)
    Q_PROPERTY(double Increment READ Increment WRITE SetIncrement)
    Q_PROPERTY(bool Button READ Button WRITE SetButton)
    Q_PROPERTY(bool UpDown READ UpDown WRITE SetUpDown)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
    using TOnCheck = std::function<void(TEditN* Sender, bool Ok, QString& Msg, bool& ShowMSG, double& MinMax)>;

    explicit TEditN(QWidget* parent = nullptr);
    ~TEditN() override;

    // --- value ---
    // NoneInteger when the text is empty or not a whole number.
    int GetInteger() const;
    void SetInteger(int value);
    // NoneDouble (+inf) when the text is empty or not a number.
    double GetFloat() const;
    // Ignored while the field has the focus and already holds the value, so typing is kept.
    void SetFloat(double value);
    QString Text() const;
    void SetText(const QString& text);
    bool IsValue() const;

    // The range check as on leaving the field; reports in the balloon and never raises.
    bool CheckRange();
    void ShowError(const QString& text);
    void HideError();
    // The balloon while it is shown (nullptr otherwise).
    QWidget* ErrorWindow() const;
    QString ErrorText() const;

    // --- kind and check ---
    TEditTypes EditType() const noexcept { return fValue.EditType; }
    // Ignored while the field has the focus; the text is converted to the new kind.
    void SetEditType(TEditTypes type);
    TCheckType CheckType() const noexcept { return fValue.CheckType; }
    void SetCheckType(TCheckType type);
    double CheckMinimum() const noexcept { return fValue.CheckMinimum; }
    void SetCheckMinimum(double value);
    double CheckMaximum() const noexcept { return fValue.CheckMaximum; }
    void SetCheckMaximum(double value);
    bool CheckInLine() const noexcept { return fCheckInLine; }
    void SetCheckInLine(bool on) noexcept { fCheckInLine = on; }
    void SetOnCheck(TOnCheck handler) { fOnCheck = std::move(handler); }

    int EditPrecision() const noexcept { return fValue.EditPrecision; }
    void SetEditPrecision(int precision) noexcept { fValue.EditPrecision = precision; }
    QString NumFormat() const { return fValue.NumFormat; }
    // The text is converted again through the new format.
    void SetNumFormat(const QString& format);
    TEditAlign EditAlign() const noexcept { return fValue.EditAlign; }
    void SetEditAlign(TEditAlign align) noexcept { fValue.EditAlign = align; }
    int EditLengthAlign() const noexcept { return fValue.EditLengthAlign; }
    void SetEditLengthAlign(int length) noexcept { fValue.EditLengthAlign = length; }
    bool FirstCharUpper() const noexcept { return fValue.FirstCharUpper; }
    void SetFirstCharUpper(bool on) noexcept { fValue.FirstCharUpper = on; }
    double Increment() const noexcept { return fValue.Increment; }
    void SetIncrement(double step) noexcept { fValue.Increment = step; }
    // Typing limit in characters, 0 for none (texts set by the program are never cut).
    int MaxLength() const noexcept { return fMaxLength; }
    void SetMaxLength(int length) noexcept { fMaxLength = length; }

    // --- keys ---
    bool CheckPressEnter() const noexcept { return fCheckPressEnter; }
    void SetCheckPressEnter(bool on) noexcept { fCheckPressEnter = on; }
    // Up and Down move between the controls instead of stepping the value.
    bool ChangeCtrl() const noexcept { return fChangeCtrl; }
    void SetChangeCtrl(bool on) noexcept { fChangeCtrl = on; }
    // A character that moves on like Enter (Tab by default, which Qt handles itself).
    QChar EditKeyByTab() const noexcept { return fKeyByTab; }
    void SetEditKeyByTab(QChar key) noexcept { fKeyByTab = key; }
    bool PressKey() const noexcept { return fPressKey; }

    // --- buttons ---
    bool Button() const noexcept { return fButton; }
    void SetButton(bool on);
    bool UpDown() const noexcept { return fUpDown; }
    void SetUpDown(bool on);
    QString BtnHint() const;
    void SetBtnHint(const QString& hint);
    // A null icon means the default picture.
    void SetGlyph(const QIcon& glyph);

    // --- look ---
    QString LabelCaption() const { return fCaption; }
    void SetLabelCaption(const QString& caption);
    TLabelPosition LabelPosition() const noexcept { return fLabelPosition; }
    void SetLabelPosition(TLabelPosition position);
    int LabelSpacing() const noexcept { return fLabelSpacing; }
    void SetLabelSpacing(int spacing);
    // Width of the edit itself, 0 to let the layout decide.
    int EditWidth() const noexcept { return fEditWidth; }
    void SetEditWidth(int width);
    // Overall width of label, spacing and edit; the caption is shortened to fit. 0: no fitting.
    int FullWidth() const noexcept { return fFullWidth; }
    void SetFullWidth(int width);
    // Width of the edit while it has the focus, 0 to keep it.
    int WidthOnFocus() const noexcept { return fWidthOnFocus; }
    void SetWidthOnFocus(int width) noexcept { fWidthOnFocus = width; }
    bool ReadOnly() const;
    // Also repaints the field in its read-only colour.
    void SetReadOnly(bool on);
    QColor ColorOnFocus() const { return fColorOnFocus; }
    void SetColorOnFocus(const QColor& color);
    QColor ColorOnNotFocus() const { return fColorOnNotFocus; }
    void SetColorOnNotFocus(const QColor& color);
    QColor ColorOnRO() const { return fColorOnRO; }
    void SetColorOnRO(const QColor& color);
    // "short|long" hint; the range description is appended as the long part.
    QString Hint() const;
    void SetHint(const QString& hint);

    QLineEdit* Edit() const;
    QLabel* Label() const noexcept { return fLabel; }
    QToolButton* SpeedButton() const;
    QToolButton* UpButton() const;
    QToolButton* DownButton() const;

signals:
    // OnChange: text fields on every change; numeric fields when cleared by filtering or, with
    // CheckInLine, after the in-line check.
    void valueChanged();
    void entered();
    // Left with a value that passed the check.
    void exited();
    void buttonClicked();
    // Enter with CheckPressEnter.
    void enterPressed();

protected:
    // The range of the status line is shown only while the value breaks it.
    bool event(QEvent* event) override;

private:
    friend class EditNLine;

    bool HandleKey(QKeyEvent* event);
    void DoEnter(Qt::FocusReason reason);
    void DoExit(Qt::FocusReason reason);
    void Change();
    void UpDownClick(bool up);
    void SpeedClick();
    bool OkRange(bool typing);
    void ReplaceText(const QString& text);
    void ApplyColor(bool focused);
    void RebuildHint();
    QToolButton* MakeButton() const;
    void MakeUpDownButtons() const;
    void ShowButtons();
    void LayoutButtons();
    void UpdateCaption();
    void ReclaimFocus();

    EditNValue fValue;
    EditNLine* fEdit = nullptr;
    QLabel* fLabel = nullptr;
    QBoxLayout* fLayout = nullptr;
    mutable QToolButton* fSpeedBtn = nullptr;
    mutable QToolButton* fUpBtn = nullptr;
    mutable QToolButton* fDownBtn = nullptr;
    QPointer<QLabel> fBalloon;
    QPointer<QTimer> fBalloonTimer;

    QString fCaption;
    TLabelPosition fLabelPosition = lpLeft;
    int fLabelSpacing = 3;
    int fEditWidth = 0;
    int fFullWidth = 0;
    int fWidthOnFocus = 0;
    int fWidthBeforeFocus = 0;
    int fMaxLength = 0;
    bool fButton = false;
    bool fUpDown = false;
    bool fCheckPressEnter = false;
    bool fCheckInLine = false;
    bool fChangeCtrl = false;
    QChar fKeyByTab = u'\t';
    QColor fColorOnFocus;
    QColor fColorOnNotFocus;
    QColor fColorOnRO;
    TOnCheck fOnCheck;

    bool fInChange = false;
    bool fInEdit = false;
    bool fPressKey = false;
    bool fEntered = false;
    QString fTextAtEnter;
};

} // namespace kx
