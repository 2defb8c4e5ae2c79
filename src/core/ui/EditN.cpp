/*
 * Implements a labelled input field around an inner line edit, which passes its keys, focus
 * changes and resizes to the field. A key is judged first in HandleKey; a text change, typed or
 * set by code, then goes through Change, where numeric text is filtered and may be checked at
 * once. Entering the field records the starting text, and leaving it aligns and checks the value.
 * A failed check shows a short-lived balloon and queues a return of the focus. Conversion,
 * filtering, stepping and range rules belong to fValue, while this code handles widgets, signals
 * and the state flags between enter and exit.
 */
#include "core/ui/EditN.h"

#include "core/text/NumberFormat.h"
#include "core/ui/WidgetHint.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Background of the error balloon.
const QColor kErrorColor(255, 0, 0);

// The field that is taking the focus back after a failed check. The field that had just got
// the focus is not really left then, so it must not check itself (the two would trade the focus
// for ever).
QPointer<TEditN>& Reclaiming()
{
    // QPointer turns null when the field it points to is destroyed, so a comparison with it never
    // meets a dangling address.
    static QPointer<TEditN> field;
    return field;
}

// HandleKey leaves early for these keys, so pressing Shift alone neither closes the error balloon
// nor counts as editing.
bool IsModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

// The inner edit: hands keys, focus changes and resizes to its field.
class EditNLine final : public QLineEdit
{
public:
    explicit EditNLine(TEditN* owner) : QLineEdit(owner), fOwner(owner) {}

    // focusNextPrevChild is protected in QWidget; this wrapper lets the field move the focus on
    // Enter, the tab-like key and the arrows.
    void MoveFocus(bool next) { focusNextPrevChild(next); }
    // The field is going: focus changes while it is destroyed reach it no more.
    void Detach() { fOwner = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The field sees the key first, and only a key it did not consume reaches the normal
        // editing of QLineEdit.
        if (!fOwner || !fOwner->HandleKey(event))
            QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (fOwner)
            fOwner->DoEnter(event->reason());
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (fOwner)
            fOwner->DoExit(event->reason());
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        if (fOwner)
            fOwner->LayoutButtons();
    }

private:
    // Null after Detach, so every handler tests it before calling the field.
    TEditN* fOwner;
};

TEditN::TEditN(QWidget* parent) : QWidget(parent)
{
    fLabel = new QLabel(this);
    fLabel->setBuddy(this);
    fEdit = new EditNLine(this);
    fEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With the proxy set, hasFocus() of the field answers for the inner edit; the checks and
    // setters below rely on that.
    setFocusProxy(fEdit);
    setFocusPolicy(Qt::StrongFocus);

    fLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(fLabelSpacing);
    fLayout->addWidget(fLabel);
    fLayout->addWidget(fEdit, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // textChanged also fires for setText, so values set by code take the same path through Change
    // as typed ones.
    connect(fEdit, &QLineEdit::textChanged, this, &TEditN::Change);

    // The colours are read once from the palette at construction; afterwards they change only
    // through the colour setters.
    fColorOnFocus = fEdit->palette().color(QPalette::Base);
    fColorOnNotFocus = fEdit->palette().color(QPalette::Button);
    fColorOnRO = fColorOnNotFocus;
    ApplyColor(false);
}

TEditN::~TEditN()
{
    // The inner edit is a child and is destroyed by the QWidget base after this body, when the
    // TEditN part no longer exists. Without Detach a late focus-out would call into it.
    fEdit->Detach();
    if (Reclaiming() == this)
        Reclaiming() = nullptr;
}

// --- value -------------------------------------------------------------------------------------

int TEditN::GetInteger() const
{
    return StringToInt(Text());
}

void TEditN::SetInteger(int value)
{
    ReplaceText(fValue.ConvertToText(value));
}

double TEditN::GetFloat() const
{
    return StringToFloat(Text());
}

void TEditN::SetFloat(double value)
{
    // While the user is in the field, text that already reads as this value stays as typed. With a
    // point as the decimal separator, setting 1.5 over a typed 1.50 would otherwise rewrite the
    // text and move the caret.
    if (hasFocus() && value == GetFloat())
        return;
    ReplaceText(fValue.ConvertToText(value));
}

QString TEditN::Text() const
{
    return fEdit->text();
}

void TEditN::SetText(const QString& text)
{
    ReplaceText(text);
}

bool TEditN::IsValue() const
{
    return !Text().isEmpty();
}

void TEditN::ReplaceText(const QString& text)
{
    // setText moves the cursor to the end and drops the selection and undo history, so an equal
    // text must not be set again.
    if (text != fEdit->text())
        fEdit->setText(text);
}

// --- check -------------------------------------------------------------------------------------

bool TEditN::CheckRange()
{
    return OkRange(false);
}

bool TEditN::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // Only the field's own tip is held back, and only while the value passes. The check gets
        // an empty handler, so merely hovering does not call fOnCheck.
        if (!tip.isEmpty() && tip == statusTip() && fValue.CheckRange(Text(), false, true, true, {}).ok) {
            // The field's own range, kept by the value: the status line says nothing of it.
            QStatusTipEvent none{QString()};
            // The empty tip fails the test above, so the nested call goes on to QWidget::event and
            // up to the window, clearing the status line. Accepting the outer event then stops the
            // original tip.
            QCoreApplication::sendEvent(this, &none);
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool TEditN::OkRange(bool typing)
{
    // The handler stays empty without fOnCheck. With it, the wrapper adds the field and passes
    // message, show flag and limit by reference, so the callback can alter them.
    RangeCheckHandler handler;
    if (fOnCheck) {
        handler = [this](bool ok, QString& msg, bool& show, double& minMax) { fOnCheck(this, ok, msg, show, minMax); };
    }
    const EditNValue::CheckResult r = fValue.CheckRange(Text(), typing, fPressKey, fInEdit, handler);
    // Under the mouse the status line shows the field's range while the value breaks it, and
    // no longer once the value keeps it.
    if (underMouse() && !statusTip().isEmpty()) {
        QStatusTipEvent tip(r.ok ? QString() : statusTip());
        QCoreApplication::sendEvent(this, &tip);
    }
    if (r.ok) {
        HideError();
        return true;
    }
    if (r.showMessage)
        ShowError(r.message);
    // Text is replaced only once the focus is gone, never under the user's caret. The result is
    // still false after a replacement, so DoExit brings the focus back to the corrected text.
    if (!hasFocus() && r.replace) {
        ReplaceText(r.replacement);
        fEdit->end(false);
    }
    return false;
}

void TEditN::ShowError(const QString& text)
{
    if (!fBalloon) {
        // The tool tip window flags and WA_ShowWithoutActivating keep the focus in the edit; a
        // balloon that took it would itself trigger DoExit.
        fBalloon = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        fBalloon->setAttribute(Qt::WA_ShowWithoutActivating);
        fBalloon->setAutoFillBackground(true);
        QPalette pal = fBalloon->palette();
        pal.setColor(QPalette::Window, kErrorColor);
        pal.setColor(QPalette::WindowText, Qt::black);
        fBalloon->setPalette(pal);
        QFont font = fBalloon->font();
        font.setBold(true);
        fBalloon->setFont(font);
        fBalloon->setAlignment(Qt::AlignCenter);
        // The timer is a child of the balloon and goes with it, so a new balloon always gets a new
        // timer.
        fBalloonTimer = new QTimer(fBalloon);
        fBalloonTimer->setSingleShot(true);
        connect(fBalloonTimer, &QTimer::timeout, this, &TEditN::HideError);
    }
    fBalloon->setText(text);
    const QFontMetrics fm(fBalloon->font());
    fBalloon->setFixedSize(fm.horizontalAdvance(text) + 8, fm.height());
    fBalloon->move(fEdit->mapToGlobal(QPoint(-2, fEdit->height() - 2)));
    fBalloon->show();
    fBalloon->raise();
    // Starting a running timer restarts it, so a new message in an open balloon gets the full
    // time.
    fBalloonTimer->start(ErrorHintTime);
}

void TEditN::HideError()
{
    if (!fBalloon)
        return;
    QLabel* balloon = fBalloon;
    // The pointer is cleared first, so ShowError builds a new balloon instead of reusing one about
    // to go. Deletion is deferred because this may run from the timeout of the balloon's own child
    // timer.
    fBalloon = nullptr;
    balloon->hide();
    balloon->deleteLater();
}

QWidget* TEditN::ErrorWindow() const
{
    return fBalloon;
}

QString TEditN::ErrorText() const
{
    return fBalloon ? fBalloon->text() : QString();
}

// --- kind and check settings -------------------------------------------------------------------

void TEditN::SetEditType(TEditTypes type)
{
    // A call while the field has the focus is ignored entirely, so the kind cannot change in the
    // middle of typing.
    if (hasFocus())
        return;
    fValue.EditType = type;
    if (type != etString)
        ReplaceText(fValue.Reconvert(Text()));
    ShowButtons();
}

void TEditN::SetCheckType(TCheckType type)
{
    fValue.CheckType = type;
    RebuildHint();
}

void TEditN::SetCheckMinimum(double value)
{
    fValue.CheckMinimum = value;
    RebuildHint();
}

void TEditN::SetCheckMaximum(double value)
{
    fValue.CheckMaximum = value;
    RebuildHint();
}

void TEditN::RebuildHint()
{
    SetWidgetHint(this, fValue.HintText(toolTip()));
}

void TEditN::SetNumFormat(const QString& format)
{
    fValue.NumFormat = format;
    if (fValue.IsNumeric())
        ReplaceText(fValue.Reconvert(Text()));
}

QString TEditN::Hint() const
{
    return WidgetHint(this);
}

void TEditN::SetHint(const QString& hint)
{
    SetWidgetHint(this, hint);
}

// --- keys and focus ----------------------------------------------------------------------------

bool TEditN::HandleKey(QKeyEvent* event)
{
    // Returns true when the key is consumed and false when QLineEdit should handle it. The order
    // of the tests matters: Enter and the arrows work in a read-only field too, while Escape and
    // the character filter come after the read-only test.
    const int key = event->key();
    if (IsModifierKey(key))
        return false;
    fPressKey = true;
    fInEdit = true;
    HideError();

    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // The character is null for keys without a single-character text and for Ctrl, Alt or Meta
    // combinations. Shortcuts such as Ctrl+V therefore skip the filter here; Change filters pasted
    // text of numeric kinds.
    const QChar ch = text.size() == 1 && plain ? text[0] : QChar();

    if (enter && fCheckPressEnter) {
        emit enterPressed();
        return true;
    }
    // The null test is needed because an unset fKeyByTab may be null as well, and every key
    // without a character would then move the focus.
    if (enter || (!ch.isNull() && ch == fKeyByTab)) {
        fEdit->MoveFocus(true);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const bool up = key == Qt::Key_Up;
        // Moving between fields wins over stepping the value when both are switched on.
        if (fChangeCtrl) {
            fEdit->MoveFocus(!up);
            return true;
        }
        if (fUpDown && fValue.IsNumeric()) {
            UpDownClick(up);
            return true;
        }
        return false;
    }
    const bool printable = !ch.isNull() && ch.isPrint();
    if (fEdit->isReadOnly()) {
        if (printable)
            QApplication::beep();
        return false;
    }
    if (key == Qt::Key_Escape) {
        // Goes back to the text recorded in DoEnter. The key counts as consumed, so it does not
        // travel on to a surrounding dialog.
        ReplaceText(fTextAtEnter);
        return true;
    }
    if (!printable)
        return false;

    // A typed character replaces the selection, so length and filter are judged on what is left.
    // With a limit of 5, 12345 with 34 selected leaves 125 and the key passes; with nothing
    // selected, 5 >= 5 swallows it.
    QString remaining = Text();
    if (fEdit->hasSelectedText())
        remaining.remove(fEdit->selectionStart(), fEdit->selectedText().size());
    // Applies only while no limit is set, so one already in place wins. The new limit counts for
    // this very key.
    if (fMaxLength == 0 && fValue.WantsSignLimit(ch, Text()))
        fMaxLength = 11;
    if (fMaxLength > 0 && remaining.size() >= fMaxLength)
        return true;
    switch (fValue.FilterKey(ch, remaining)) {
    case EditNValue::KeyVerdict::Accept:
        return false;
    case EditNValue::KeyVerdict::Swallow:
        return true;
    case EditNValue::KeyVerdict::InsertDecimal:
        // The typed key is swallowed and the configured separator inserted in its place; insert
        // also replaces any selection.
        fEdit->insert(QString(GlobalFormatSettings().DecimalSeparator));
        return true;
    case EditNValue::KeyVerdict::InsertUpper:
        fEdit->insert(QString(ch.toUpper()));
        return true;
    }
    return false;
}

void TEditN::DoEnter(Qt::FocusReason /*reason*/)
{
    // Coming back from another window or a menu is no new entering.
    if (fEntered)
        return;
    fEntered = true;
    if (fValue.EditType == etFloat && fMaxLength == 0)
        fMaxLength = 16;
    fTextAtEnter = Text();
    fInEdit = true;
    if (fWidthOnFocus > 0) {
        // Remembered so that DoExit can return to this width when no fixed edit width is set.
        fWidthBeforeFocus = fEdit->width();
        fEdit->setFixedWidth(fWidthOnFocus);
    }
    ApplyColor(true);
    emit entered();
}

void TEditN::DoExit(Qt::FocusReason reason)
{
    // Another window or a menu took the focus for a while: the field is not left.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !fEntered)
        return;
    fEntered = false;
    HideError();
    if (fWidthOnFocus > 0) {
        if (fEditWidth > 0) {
            fEdit->setFixedWidth(fEditWidth);
        } else {
            // setFixedWidth pinned both minimum and maximum, so both must be released before the
            // resize can take effect.
            fEdit->setMinimumWidth(0);
            fEdit->setMaximumWidth(QWIDGETSIZE_MAX);
            fEdit->resize(fWidthBeforeFocus, fEdit->height());
        }
    }
    // Another field is just taking its focus back. This one ends its visit without a check and
    // without emitting exited.
    if (Reclaiming() && Reclaiming() != this) {
        fInEdit = false;
        fPressKey = false;
        ApplyColor(false);
        return;
    }

    // Alignment comes before the check, so the check judges the text that will remain. The flags
    // are cleared only at the end because OkRange reads them.
    ReplaceText(fValue.AlignOnExit(Text()));
    if (OkRange(false))
        emit exited();
    else
        ReclaimFocus();
    if (fValue.EditType == etFloat)
        ReplaceText(fValue.Reconvert(Text()));
    // A queued ReclaimFocus has not run yet, so this holds only when a handler called above has
    // already put the focus back.
    if (hasFocus())
        fEdit->selectAll();
    fPressKey = false;
    fInEdit = false;
    ApplyColor(false);
}

void TEditN::ReclaimFocus()
{
    // Qt has already moved the focus; it is taken back once the move is complete.
    QTimer::singleShot(0, this, [this] {
        // By the time the queued call runs, the field may have been hidden or disabled. If it was
        // destroyed, the call does not run at all, since the field is the timer's context.
        if (!isVisible() || !isEnabled())
            return;
        // setFocus delivers the other field's focus-out before it returns, so the mark has to
        // stand around exactly this call.
        Reclaiming() = this;
        fEdit->setFocus(Qt::OtherFocusReason);
        Reclaiming() = nullptr;
    });
}

void TEditN::Change()
{
    // The setText below and a replacement made in OkRange fire textChanged again; the guard ends
    // those nested calls at once.
    if (fInChange)
        return;
    const QScopedValueRollback guard(fInChange, true);
    if (!fValue.IsNumeric()) {
        emit valueChanged();
        return;
    }
    const QString text = Text();
    if (text.isEmpty())
        return;
    const QString filtered = fValue.FilterText(text);
    if (filtered != text) {
        // The caret is placed after the filtered form of what stood before it. If the filter drops
        // letters, 1a2 with the caret at 2 becomes 12 with the caret at 1. It is computed before
        // setText, which moves the cursor to the end.
        const int caret = static_cast<int>(fValue.FilterText(text.left(fEdit->cursorPosition())).size());
        fEdit->setText(filtered);
        fEdit->setCursorPosition(caret);
    }
    if (filtered.isEmpty()) {
        emit valueChanged();
        return;
    }
    // For numeric kinds, text that is still non-empty after filtering is announced only when
    // checking during typing is on.
    if (fCheckInLine) {
        OkRange(true);
        emit valueChanged();
    }
}

// --- buttons -----------------------------------------------------------------------------------

void TEditN::UpDownClick(bool up)
{
    // Taking the focus first lets DoEnter record the text before the step, so Escape can undo it.
    // The buttons themselves never take the focus.
    fEdit->setFocus(Qt::OtherFocusReason);
    if (fEdit->isReadOnly()) {
        QApplication::beep();
        return;
    }
    fInEdit = true;
    ReplaceText(fValue.StepText(Text(), up));
}

void TEditN::SpeedClick()
{
    // There is no read-only test here, so the button also works in a read-only field.
    fEdit->setFocus(Qt::OtherFocusReason);
    fInEdit = true;
    emit buttonClicked();
}

void TEditN::SetButton(bool on)
{
    fButton = on;
    ShowButtons();
}

void TEditN::SetUpDown(bool on)
{
    fUpDown = on;
    ShowButtons();
}

QString TEditN::BtnHint() const
{
    return fSpeedBtn ? fSpeedBtn->toolTip() : QString();
}

void TEditN::SetBtnHint(const QString& hint)
{
    SpeedButton()->setToolTip(hint);
}

void TEditN::SetGlyph(const QIcon& glyph)
{
    SpeedButton()->setIcon(glyph);
    // Without an icon the button falls back to the ellipsis, so it is never blank.
    fSpeedBtn->setText(glyph.isNull() ? u"…"_s : QString());
}

// Most fields never show a button: each is made when first shown or asked for.
QToolButton* TEditN::MakeButton() const
{
    // The inner edit is the parent, so the buttons lie inside its frame and LayoutButtons places
    // them in its coordinates.
    auto* b = new QToolButton(fEdit);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::ArrowCursor);
    b->hide();
    return b;
}

QToolButton* TEditN::SpeedButton() const
{
    if (!fSpeedBtn) {
        fSpeedBtn = MakeButton();
        fSpeedBtn->setText(u"…"_s);
        connect(fSpeedBtn, &QToolButton::clicked, const_cast<TEditN*>(this), &TEditN::SpeedClick);
    }
    return fSpeedBtn;
}

void TEditN::MakeUpDownButtons() const
{
    // Both arrows are made together, so testing one is enough.
    if (fUpBtn)
        return;
    fUpBtn = MakeButton();
    fUpBtn->setArrowType(Qt::UpArrow);
    fUpBtn->setAutoRepeat(true);
    fDownBtn = MakeButton();
    fDownBtn->setArrowType(Qt::DownArrow);
    fDownBtn->setAutoRepeat(true);
    auto* self = const_cast<TEditN*>(this);
    connect(fUpBtn, &QToolButton::clicked, self, [self] { self->UpDownClick(true); });
    connect(fDownBtn, &QToolButton::clicked, self, [self] { self->UpDownClick(false); });
}

QToolButton* TEditN::UpButton() const
{
    MakeUpDownButtons();
    return fUpBtn;
}

QToolButton* TEditN::DownButton() const
{
    MakeUpDownButtons();
    return fDownBtn;
}

void TEditN::ShowButtons()
{
    // A button that is neither wanted nor made yet is not created just to be hidden.
    if (fButton || fSpeedBtn)
        SpeedButton()->setVisible(fButton);
    const bool upDown = fUpDown && fValue.IsNumeric();
    if (upDown || fUpBtn) {
        UpButton()->setVisible(upDown);
        DownButton()->setVisible(upDown);
    }
    LayoutButtons();
}

void TEditN::LayoutButtons()
{
    // Places the buttons from the right edge inwards. An edit of 100 by 24 gives side 20: the
    // speed button sits at x 78, the arrows, 16 wide, at x 62, and the text margin becomes 100 -
    // 62 + 2 = 40.
    const int h = fEdit->height();
    const int side = std::max(h - 4, 1);
    int x = fEdit->width() - 2;
    if (fButton) {
        x -= side;
        SpeedButton()->setGeometry(x, 2, side, side);
    }
    if (fUpDown && fValue.IsNumeric()) {
        const int w = std::min(side, 16);
        x -= w;
        MakeUpDownButtons();
        fUpBtn->setGeometry(x, 2, w, side / 2);
        // The lower arrow takes the remainder of an odd side: 21 splits into 10 and 11.
        fDownBtn->setGeometry(x, 2 + side / 2, w, side - side / 2);
    }
    const int right = x < fEdit->width() - 2 ? fEdit->width() - x + 2 : 0;
    fEdit->setTextMargins(0, 0, right, 0);
    UpdateCaption();
}

// --- look --------------------------------------------------------------------------------------

void TEditN::SetLabelCaption(const QString& caption)
{
    fCaption = caption;
    UpdateCaption();
}

void TEditN::SetLabelPosition(TLabelPosition position)
{
    fLabelPosition = position;
    // Indexed by the enum value, so the order must match TLabelPosition. The label was added to
    // the layout first, so LeftToRight puts it on the left.
    static constexpr QBoxLayout::Direction directions[] = {QBoxLayout::TopToBottom, QBoxLayout::BottomToTop,
                                                           QBoxLayout::LeftToRight, QBoxLayout::RightToLeft};
    fLayout->setDirection(directions[position]);
    UpdateCaption();
}

void TEditN::SetLabelSpacing(int spacing)
{
    fLabelSpacing = spacing;
    UpdateCaption();
}

void TEditN::SetEditWidth(int width)
{
    fEditWidth = width;
    if (width > 0) {
        fEdit->setFixedWidth(width);
    } else {
        fEdit->setMinimumWidth(0);
        fEdit->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    UpdateCaption();
}

void TEditN::SetFullWidth(int width)
{
    fFullWidth = width;
    if (width > 0)
        setFixedWidth(width);
    else
        setMaximumWidth(QWIDGETSIZE_MAX);
    UpdateCaption();
}

void TEditN::UpdateCaption()
{
    const bool beside = fLabelPosition == lpLeft || fLabelPosition == lpRight;
    const int editWidth = fEditWidth > 0 ? fEditWidth : fEdit->sizeHint().width();
    // Shortening and computed spacing apply only to a label beside the edit within a set full
    // width.
    if (!beside || fFullWidth <= 0) {
        fLabel->setText(fCaption);
        fLabel->setToolTip(QString());
        fLayout->setSpacing(fLabelSpacing);
        return;
    }
    const QFontMetrics fm(fLabel->font());
    QString caption = fCaption;
    bool shortened = false;
    // Once a character is cut, the ellipsis is measured too. With full width 120 and edit width
    // 80, the caption is cut until it needs at most 40; at 37 the spacing becomes 3, which keeps
    // the edit flush with the far side.
    while (!caption.isEmpty() && fm.horizontalAdvance(shortened ? caption + u'…' : caption) + editWidth > fFullWidth) {
        caption.chop(1);
        shortened = true;
    }
    if (shortened)
        caption += u'…';
    fLabel->setText(caption);
    // The full caption stays reachable as a tool tip only when it was cut.
    fLabel->setToolTip(shortened ? fCaption : QString());
    fLayout->setSpacing(std::max(0, fFullWidth - fm.horizontalAdvance(caption) - editWidth));
}

bool TEditN::ReadOnly() const
{
    return fEdit->isReadOnly();
}

void TEditN::SetReadOnly(bool on)
{
    fEdit->setReadOnly(on);
    ApplyColor(fEdit->hasFocus());
}

void TEditN::SetColorOnFocus(const QColor& color)
{
    fColorOnFocus = color;
    ApplyColor(fEdit->hasFocus());
}

void TEditN::SetColorOnNotFocus(const QColor& color)
{
    fColorOnNotFocus = color;
    ApplyColor(fEdit->hasFocus());
}

void TEditN::SetColorOnRO(const QColor& color)
{
    fColorOnRO = color;
    ApplyColor(fEdit->hasFocus());
}

void TEditN::ApplyColor(bool focused)
{
    QPalette pal = fEdit->palette();
    // Read-only wins over focus, so such a field keeps its colour when entered.
    pal.setColor(QPalette::Base, fEdit->isReadOnly() ? fColorOnRO : focused ? fColorOnFocus : fColorOnNotFocus);
    fEdit->setPalette(pal);
}

QLineEdit* TEditN::Edit() const
{
    return fEdit;
}

} // namespace kx
