/*
 * A calculator dialog that edits an expression line, has fEngine evaluate it and shows the outcome
 * on an LCD-style display. The static key table drives the keypad: each button passes its entry to
 * Press, which edits the line or calls Calculate. The engine holds the history, unit, digits and
 * format, loaded from the settings on construction and saved on destruction. Execute turns the
 * dialog into a value picker with an insert key, and leaving it any other way raises EAbort.
 * KalkulackaForFocus builds on that to take a number from the focused field and write the result
 * back.
 */
#include "shell/ui/Calculator.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/EditN.h"
#include "core/ui/WidgetHint.h"
#include "shell/ui/LCDLabel.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// For the kinds Insert, Function, Power and Pi the caption is also the text put into the line, so
// changing a caption changes the input. A key whose second hint differs must set caption2 even
// when the caption stays the same, as V, Left and Right do, because UpdateKeys skips keys without
// it.
struct T_Kalkulacka::Key
{
    enum Kind { Insert, Function, Power, Pi, V, Calculate, Second, Backspace, Left, Right, Clear, Format };
    Kind kind;
    const char16_t* caption;
    const char16_t* hint;
    const char16_t* caption2 = nullptr;  // with the second function; nullptr: the same
    const char16_t* hint2 = nullptr;
};

namespace {

using Key = T_Kalkulacka::Key;

const QString DegreesMinutesSeconds = u"stupně °'\""_s;

struct Placed
{
    int row;
    int column;
    Key key;
};

// clang-format off
const Placed Keys[] = {
    {0, 0, {Key::Second,   u"2f",  u"Druhá funkce - klávesa <Ctrl>"}},
    {0, 1, {Key::Function, u"sqr", u"Druhá mocnina",    u"sqrt", u"Druhá odmocnina"}},
    {0, 2, {Key::Function, u"sin", u"Sinus",            u"asin", u"Arcus sinus"}},
    {0, 3, {Key::Function, u"cos", u"Cosinus",          u"acos", u"Arcus cosinus"}},
    {0, 4, {Key::Function, u"tan", u"Tangents",         u"atan", u"Arcus tangents"}},
    {0, 5, {Key::Function, u"rd",  u"Převod z radiánů", u"gr",   u"Převod z gradů"}},
    {1, 0, {Key::Power,    u"^",   u"Mocnina",          u"~",    u"Odmocnina"}},
    {1, 1, {Key::Pi,       u"pi",  u"Rudolfovo číslo",  u"e",    u"Rudolfovo číslo"}},
    {1, 2, {Key::V,        u"V",   u"Předchozí výsledek", u"V",  u"O programu"}},
    {1, 3, {Key::Insert,   u"(",   u""}},
    {1, 4, {Key::Insert,   u")",   u""}},
    {1, 5, {Key::Format,   u"G",   u"Formát výpisu"}},
    {2, 0, {Key::Insert,   u"7",   u""}},
    {2, 1, {Key::Insert,   u"8",   u""}},
    {2, 2, {Key::Insert,   u"9",   u""}},
    {2, 3, {Key::Insert,   u"/",   u""}},
    {2, 4, {Key::Insert,   u"°",   u"Stupně"}},
    {2, 5, {Key::Backspace, u"\u2190", u"Výmaz"}},
    {3, 0, {Key::Insert,   u"4",   u""}},
    {3, 1, {Key::Insert,   u"5",   u""}},
    {3, 2, {Key::Insert,   u"6",   u""}},
    {3, 3, {Key::Insert,   u"*",   u""}},
    {3, 4, {Key::Insert,   u"'",   u"Minuty"}},
    {3, 5, {Key::Clear,    u"\u2715", u"Vymazání celého výrazu"}},
    {4, 0, {Key::Insert,   u"1",   u""}},
    {4, 1, {Key::Insert,   u"2",   u""}},
    {4, 2, {Key::Insert,   u"3",   u""}},
    {4, 3, {Key::Insert,   u"-",   u""}},
    {4, 4, {Key::Insert,   u"\"",  u"Sekundy"}},
    {4, 5, {Key::Calculate, u"=",  u""}},
    {5, 0, {Key::Insert,   u"0",   u""}},
    {5, 1, {Key::Insert,   u"\u2022", u""}},
    {5, 2, {Key::Insert,   u"+",   u""}},
    {5, 3, {Key::Left,     u"\u25C4", u"Vlevo",  u"\u25C4", u"Na začátek"}},
    {5, 4, {Key::Right,    u"\u25BA", u"Vpravo", u"\u25BA", u"Na konec"}},
};
// clang-format on

QString text(const char16_t* s)
{
    return s ? QString::fromUtf16(s) : QString();
}

} // namespace

T_Kalkulacka::T_Kalkulacka(QWidget* parent) : T_HelpDialog(parent)
{
    setWindowTitle(u"Kalkulačka"_s);
    setObjectName(u"_Kalkulacka"_s);
    auto* layout = new QVBoxLayout(this);

    fInput = new QComboBox(this);
    fInput->setObjectName(u"Vstup"_s);
    fInput->setEditable(true);
    // The combo box must not add entries by itself: its list mirrors the engine's history and is
    // refilled by ShowHistory.
    fInput->setInsertPolicy(QComboBox::NoInsert);
    fInput->setMaxVisibleItems(12);
    fInput->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fInput->lineEdit()->setFont(fInput->font());
    SetWidgetHint(fInput, u"Vstupní řádek"_s);
    layout->addWidget(fInput);

    fDisplay = new TLCDLabel(this);
    fDisplay->setObjectName(u"Displej"_s);
    fDisplay->SetDotMatrix(TLCDLabel::Hitachi);
    fDisplay->SetNoOfChars(18);
    fDisplay->SetTextLines(1);
    fDisplay->SetBackGround(QColor(0x00, 0x00, 0x80));
    fDisplay->SetPixelOff(QColor(0x10, 0x10, 0xA0));
    fDisplay->SetPixelOn(Qt::white);
    SetWidgetHint(fDisplay, u"Výsledky výpočtu"_s);
    layout->addWidget(fDisplay, 0, Qt::AlignHCenter);

    auto* options = new QHBoxLayout;
    fUnit = new QComboBox(this);
    fUnit->setObjectName(u"Jednotky"_s);
    // The index of the chosen item is handed to the engine as its unit, so the order here has to
    // match the engine's numbering.
    fUnit->addItems({u"rad"_s, u"grad"_s, u"stupně"_s, DegreesMinutesSeconds});
    SetWidgetHint(fUnit, u"Jednotky úhlů"_s);
    fDigits = new QSpinBox(this);
    fDigits->setObjectName(u"Presnost"_s);
    fDigits->setRange(0, 9);
    // The digits can then be changed only by stepping, not by typing. findChild is used because
    // the spin box's own lineEdit() is protected.
    if (auto* edit = fDigits->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    SetWidgetHint(fDigits, u"Počet desetinných míst"_s);
    options->addWidget(fUnit, 1);
    options->addWidget(fDigits);
    layout->addLayout(options);

    fKeypad = new QWidget(this);
    auto* grid = new QGridLayout(fKeypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    // Iterates by reference on purpose: the buttons keep pointers to these entries, which stay
    // valid because the table is static. A copy in the loop would leave them dangling.
    for (const Placed& placed : Keys)
        AddKey(placed.row, placed.column, placed.key);
    layout->addWidget(fKeypad);

    fInsertKey = new QToolButton(this);
    fInsertKey->setObjectName(u"Vlozit"_s);
    fInsertKey->setText(u"Vložit"_s);
    // Without focus of its own, a click on the key leaves the cursor in the input line.
    fInsertKey->setFocusPolicy(Qt::NoFocus);
    fInsertKey->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SetWidgetHint(fInsertKey, u"Vložit <Ctrl><Enter>|Vloží výsledek do programu - také stiskem <Ctrl><Enter>."_s);
    fInsertKey->setVisible(false);
    connect(fInsertKey, &QToolButton::clicked, this, [this] {
        // Calculates again so that text typed since the last result counts. An error disables the
        // key, and the dialog then stays open.
        Calculate();
        if (fInsertKey->isEnabled())
            accept();
    });
    layout->addWidget(fInsertKey);
    // Ties the dialog's size to its layout, so it grows and shrinks as the insert key is shown or
    // hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fEngine.LoadSettings(_Ini());
    ShowHistory();
    // Filling an empty combo box selects its first entry, which would otherwise leave an old
    // expression in the line.
    fInput->setEditText(QString());
    // The stored values go into the widgets before the signals are connected below, so loading
    // them neither calculates nor writes back to the engine.
    fUnit->setCurrentIndex(fEngine.Unit());
    fDigits->setValue(fEngine.Digits());
    fFormatKey->setText(fEngine.FrmCaption());
    fLoading = false;

    connect(fInput, &QComboBox::activated, this, [this] { Calculate(); });
    connect(fUnit, &QComboBox::currentIndexChanged, this, [this] { UnitChanged(); });
    connect(fDigits, &QSpinBox::valueChanged, this, [this](int digits) {
        fEngine.SetDigits(digits);
        Calculate();
    });
    connect(fDisplay, &TLCDLabel::clicked, this, [this] { ShowInfo(); });
    // The filter sits on the application because Ctrl has to switch the key captions whichever
    // widget of the dialog has the focus. The destructor takes it off again.
    qApp->installEventFilter(this);
    fInput->setFocus();
}

T_Kalkulacka::~T_Kalkulacka()
{
    qApp->removeEventFilter(this);
    // Runs however the dialog was closed, so the engine's settings are kept after a cancel too.
    fEngine.SaveSettings(_Ini());
}

QToolButton* T_Kalkulacka::AddKey(int row, int column, const Key& key)
{
    auto* button = new QToolButton(fKeypad);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(text(key.caption));
    button->setObjectName(u"Key_"_s + text(key.caption));
    button->setMinimumSize(40, 28);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (key.hint[0])
        SetWidgetHint(button, text(key.hint));
    // Captures the table entry itself, not a copy, so the key passed in must outlive the button.
    connect(button, &QToolButton::clicked, this, [this, &key] { Press(key); });
    static_cast<QGridLayout*>(fKeypad->layout())->addWidget(button, row, column);
    fKeys.emplace_back(button, &key);
    // This button's caption shows the engine's current format instead of the table's text, so it
    // is kept for later updates.
    if (key.kind == Key::Format)
        fFormatKey = button;
    return button;
}

void T_Kalkulacka::Press(const Key& key)
{
    // The second caption counts only while the second function is on and the key has one. The sqr
    // key thus inserts "sqr(" or, with the second function, "sqrt(".
    const QString caption = text(fSecond && key.caption2 ? key.caption2 : key.caption);
    QLineEdit* edit = fInput->lineEdit();
    switch (key.kind) {
    // The decimal key shows a bullet but types a point.
    case Key::Insert: InsertText(key.caption[0] == u'\u2022' ? u"."_s : caption); break;
    case Key::Function: InsertText(caption + u'('); break;
    case Key::Power:
    case Key::Pi: InsertText(caption); break;
    case Key::V:
        if (fSecond) {
            SetSecondFunction(false);
            ShowInfo();
        } else {
            InsertText(u"v"_s);
        }
        break;
    case Key::Calculate: Calculate(); break;
    case Key::Second: SetSecondFunction(!fSecond); break;
    case Key::Backspace: Backspace(); break;
    case Key::Left:
        // The argument false moves the cursor without selecting text.
        fSecond ? edit->home(false) : edit->cursorBackward(false);
        SetSecondFunction(false);
        break;
    case Key::Right:
        fSecond ? edit->end(false) : edit->cursorForward(false);
        SetSecondFunction(false);
        break;
    case Key::Clear:
        edit->clear();
        SetSecondFunction(false);
        break;
    case Key::Format:
        // Steps to the next format and wraps from the last one to 0; calculating again shows the
        // result in the new format.
        fEngine.SetFrm((fEngine.Frm() + 1) % CalculatorEngine::FormatCount);
        fFormatKey->setText(fEngine.FrmCaption());
        Calculate();
        break;
    }
    fInput->setFocus();
}

// Replaces selected text. Calculate selects the whole line after a success, so the next key starts
// a new expression. The second function holds for one insertion only.
void T_Kalkulacka::InsertText(const QString& value)
{
    fInput->lineEdit()->insert(value);
    SetSecondFunction(false);
}

void T_Kalkulacka::Backspace()
{
    QLineEdit* edit = fInput->lineEdit();
    if (edit->hasSelectedText())
        edit->del();
    edit->backspace();
    SetSecondFunction(false);
}

void T_Kalkulacka::SetSecondFunction(bool on)
{
    // Holding Ctrl repeats its key press, and each key release lands here too; the test saves
    // relabelling the keypad each time.
    if (fSecond == on)
        return;
    fSecond = on;
    UpdateKeys();
}

void T_Kalkulacka::UpdateKeys()
{
    for (const auto& [button, key] : fKeys) {
        if (!key->caption2)
            continue;
        button->setText(text(fSecond ? key->caption2 : key->caption));
        SetWidgetHint(button, text(fSecond ? key->hint2 : key->hint));
    }
}

// Refilling also overwrites the text in the line, so a caller that wants to keep it has to save it
// first, as Calculate does.
void T_Kalkulacka::ShowHistory()
{
    const QSignalBlocker block(fInput);
    fInput->clear();
    fInput->addItems(fEngine.History());
}

// Empty input leaves display, history and insert key untouched. An error shows the engine's
// message, puts the cursor at the reported position and disables the insert key. A success
// refreshes the history and display and enables the insert key only if Execute opened the dialog.
void T_Kalkulacka::Calculate()
{
    const QString input = fInput->currentText();
    QLineEdit* edit = fInput->lineEdit();
    switch (fEngine.Calculate(input)) {
    case CalculatorEngine::Outcome::Empty: return;
    case CalculatorEngine::Outcome::Error:
        fDisplay->SetCaption(fEngine.Display());
        edit->deselect();
        edit->setCursorPosition(fEngine.ErrorPosition());
        fInsertKey->setEnabled(false);
        return;
    case CalculatorEngine::Outcome::Ok: break;
    }
    ShowHistory();
    {
        const QSignalBlocker block(fInput);
        // Selecting the entry replaces the line's text, so the input is put back after it, exactly
        // as typed.
        fInput->setCurrentIndex(0);
        fInput->setEditText(input);
    }
    fDisplay->SetCaption(fEngine.Display());
    edit->selectAll();
    fInsertKey->setEnabled(fVlozit);
}

void T_Kalkulacka::UnitChanged()
{
    if (fLoading)
        return;
    // The engine has to know the new unit before the expression is evaluated again.
    fEngine.SetUnit(fUnit->currentIndex());
    if (isVisible())
        fInput->setFocus();
    Calculate();
}

void T_Kalkulacka::ShowInfo()
{
    QMessageBox::information(
        this, u"Informace o kalkulačce"_s,
        u"Kalkulačka vyhodnotí zapsaný výraz: čísla s desetinnou čárkou, operátory + - * /, ^ (mocnina), "
        u"~ (odmocnina), MOD, závorky a funkce. Proměnné: pi, e a v (předchozí výsledek). "
        u"Úhel ve stupních, minutách a sekundách se zapisuje 30°15'20\"."_s);
}

// Starts with V in the line, already calculated, and returns the engine's value once the user
// accepts. Closing the dialog any other way raises EAbort, so callers must be ready for it.
double T_Kalkulacka::Execute(double V)
{
    // Has to be set before Calculate, which enables the insert key only when this is true.
    fVlozit = true;
    fInsertKey->setVisible(true);
    // With an empty line Calculate returns without touching the key, so it stays disabled until
    // there is a first valid result.
    fInsertKey->setEnabled(false);
    // A field without a value starts the calculator with an empty line.
    fInput->setEditText(std::isfinite(V) ? FloatToStr(V) : QString());
    Calculate();
    const int result = exec();
    // Reset before the outcome is tested, so it is cleared on the EAbort path as well.
    fVlozit = false;
    fInsertKey->setVisible(false);
    if (result != QDialog::Accepted)
        throw EAbort();
    return static_cast<double>(fEngine.Value());
}

// Sees the events of the whole application and handles only key events of widgets in this dialog.
// Ctrl switches the second function wherever the focus is; Enter, Escape and "=" are handled only
// in the input line, so the other widgets keep their own use of them.
bool T_Kalkulacka::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return T_HelpDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return T_HelpDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        // The release of any key ends the second function, not just that of Ctrl. Returning false
        // lets the event go on to its widget.
        SetSecondFunction(false);
        return false;
    }
    if (key->key() == Qt::Key_Control) {
        SetSecondFunction(true);
        return false;
    }
    if (watched != fInput->lineEdit())
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Calculate();
        // Ctrl+Enter accepts only in a dialog opened by Execute and with the insert key enabled;
        // otherwise it just calculates.
        if ((key->modifiers() & Qt::ControlModifier) && fVlozit && fInsertKey->isEnabled())
            accept();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Taken as a command, so the sign never enters the expression when typed.
    if (key->text() == u"=") {
        Calculate();
        return true;
    }
    return false;
}

double RunKalk(double V)
{
    T_Kalkulacka dialog(QApplication::activeWindow());
    return dialog.Execute(V);
}

// Without Execute the insert key stays hidden and the result is not passed on.
void ShowKalk()
{
    T_Kalkulacka dialog(QApplication::activeWindow());
    dialog.exec();
}

// Returns true only after a result was written to the field. With no focus, or a field that is
// read-only or holds text, it opens the plain calculator and returns false.
bool KalkulackaForFocus(QWidget* focus)
{
    TEditN* field = nullptr;
    // The focus may be on a widget inside the field, so the parents are searched up to the nearest
    // TEditN.
    for (QWidget* w = focus; w && !field; w = w->parentWidget())
        field = qobject_cast<TEditN*>(w);
    if (!field || field->ReadOnly() || field->EditType() == etString) {
        ShowKalk();
        return false;
    }
    const bool whole = field->EditType() == etInteger;
    double value = NoneDouble;
    if (whole) {
        // An empty integer field has its own marker, which must not reach the calculator as a
        // number; value then keeps NoneDouble.
        if (field->GetInteger() != NoneInteger)
            value = field->GetInteger();
    } else {
        value = field->GetFloat();
    }
    double result = 0;
    try {
        result = RunKalk(value);
    } catch (const EAbort&) {
        // A cancelled calculator leaves the field as it was.
        return false;
    }
    const QString before = field->Text();
    if (whole) {
        // Truncated, and kept inside what the field can hold.
        const double limit = std::numeric_limits<int>::max() - 1;
        // Clamped before the cast, since converting a double outside the range of int is
        // undefined. 12.9 gives 12, -12.9 gives -12 and 3e9 gives 2147483646.
        field->SetInteger(static_cast<int>(std::clamp(std::trunc(result), -limit, limit)));
    } else {
        field->SetFloat(result);
    }
    // The forms take a value as the user's input when it is typed: the result is told as typed,
    // or the document would neither be marked changed nor calculated with it.
    if (field->Text() != before)
        emit field->Edit()->textEdited(field->Text());
    return true;
}

} // namespace kx
