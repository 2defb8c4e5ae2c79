/*
 * Shows two helper windows. The first tells that a long operation runs: ShowPracuji and ShowTisknu
 * open it or nest into it through CreatePracuji, and one HidePracuji per call undoes that, the
 * last deleting the window. They share the global Pracuji, with ShowCount as the nesting depth and
 * OldC as the stack of outer texts. The second, T_TempForm, borrows a control from another window:
 * it moves the control into Panel1, then either runs modally and puts it back, or stays open and
 * leaves the return to the close procedure.
 */
#include "workspace/ui/dialogs/Pracuji.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/FormPlacement.h"
#include "model/ui/OsobaDialog.h"
#include "workspace/Pictures.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPixmap>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_Pracuji* Pracuji = nullptr;

namespace {

constexpr int cSouborWidth = 230;

} // namespace

// "a/b/c.txt" becomes ".../b/c.txt" and then ".../c.txt". The loop ends when the text fits or only
// the file name is left, so the result can still be wider than asked.
QString ZkratJmenoSouboru(const QString& file, int width, const QFont& font)
{
    const QFontMetrics fm(font);
    QString name = file;
    QStringList parts = file.split(u'/');
    // Drop leading folders one by one, keeping the file's own name.
    int first = 0;
    while (fm.horizontalAdvance(name) > width && first < parts.size() - 1) {
        ++first;
        name = u"..."_s + u'/' + parts.mid(first).join(u'/');
    }
    return name;
}

// --- T_Pracuji ---

T_Pracuji::T_Pracuji(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"T_Pracuji"_s);
    setWindowTitle(u"Otevírám soubor"_s);
    setModal(false);
    // It tells, it takes nothing: the window at work stays the active one.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 180));
    setPalette(p);
    setAutoFillBackground(true);

    Ani = new QProgressBar(this);
    Ani->setObjectName(u"Ani"_s);
    Ani->setRange(0, 0);
    Ani->setTextVisible(false);
    Info = new QLabel(u"Pracuji ..."_s, this);
    Info->setObjectName(u"Info"_s);
    Info->setFixedWidth(300);
    Soubor = new QLabel(u"Soubor:"_s, this);
    Soubor->setObjectName(u"Soubor"_s);
    Image6 = new QLabel(this);
    Image6->setObjectName(u"Image6"_s);
    Image6->setToolTip(u"Tobrik je vždy připraven pomoci."_s);
    Image6->setFixedSize(48, 48);
    Image6->setPixmap(QPixmap(MascotPicture()));

    auto* texts = new QVBoxLayout;
    texts->addWidget(Ani);
    texts->addWidget(Info);
    texts->addWidget(Soubor);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(texts, 1);
    layout->addWidget(Image6);
}

T_Pracuji::~T_Pracuji()
{
    if (fHints)
        qApp->removeEventFilter(this);
}

void T_Pracuji::ShowInfo(const QString& caption, const QString& file, bool multi)
{
    setWindowTitle(caption);
    const QString shortened = ZkratJmenoSouboru(file, cSouborWidth, font());
    Soubor->setText(TextOutput(Format(u"Soubor: %s", {shortened}), Info->width(), Soubor->font()));
    // Only depth 0 places and shows the window; nested calls just change the texts.
    if (ShowCount == 0) {
        Ani->setProperty("multi", multi);
        if (auto* main = ApplicationMainForm())
            move(main->geometry().center() - rect().center());
        ActiveBefore = QApplication::activeWindow();
        show();
        if (!fHints) {
            qApp->installEventFilter(this);
            fHints = true;
        }
    }
    // The operation may run without returning to the event loop, so the window is drawn at once.
    repaint();
}

// Installed on the application, it sees status tips meant for other widgets. An empty tip leaves
// the last hint standing, and the event is passed on to its usual receiver.
bool T_Pracuji::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        if (!tip.isEmpty()) {
            Info->setText(TextOutput(tip, Info->width(), Info->font()));
            Info->repaint();
        }
    }
    return QDialog::eventFilter(watched, e);
}

void PracujiHint(const QString& hint)
{
    if (!Pracuji || hint.isEmpty())
        return;
    Pracuji->Info->setText(TextOutput(hint, Pracuji->Info->width(), Pracuji->Info->font()));
    Pracuji->Info->repaint();
}

// The first call creates the window and leaves ShowCount at 0; the second saves the outer texts
// and makes it 1. OldC therefore holds as many entries as ShowCount says.
void CreatePracuji()
{
    if (!Pracuji) {
        Pracuji = new T_Pracuji(ApplicationMainForm());
        return;
    }
    Pracuji->OldC.append(Pracuji->Soubor->text() + u'|' + Pracuji->windowTitle());
    ++Pracuji->ShowCount;
}

void ShowPracuji(const QString& file)
{
    CreatePracuji();
    Pracuji->ShowInfo(u"Otevírám soubor"_s, file, true);
}

void ShowTisknu(const QString& file)
{
    CreatePracuji();
    Pracuji->ShowInfo(u"Generuji protokol"_s, file, false);
}

// After two Show calls the first Hide lowers ShowCount from 1 to 0 and restores the outer texts;
// the second finds 0 and closes the window.
void HidePracuji()
{
    if (!Pracuji)
        return;
    if (Pracuji->ShowCount == 0) {
        // Copied out because the member dies with the window; QPointer turns null if the earlier
        // window is gone by now.
        const QPointer<QWidget> back = Pracuji->ActiveBefore;
        Pracuji->hide();
        delete Pracuji;  // gives the hints back
        Pracuji = nullptr;
        if (back)
            back->activateWindow();
        return;
    }
    --Pracuji->ShowCount;
    const QString last = Pracuji->OldC.takeLast();
    // The label text ends at the first bar; the title is everything after it.
    Pracuji->Soubor->setText(last.section(u'|', 0, 0));
    Pracuji->setWindowTitle(last.section(u'|', 1));
    Pracuji->repaint();
}

// --- T_TempForm ---

T_TempForm::T_TempForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(u"_TempForm"_s);
    setWindowTitle(u"_TempForm"_s);
    qApp->installEventFilter(this);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(u"Panel1"_s);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    pnTlacitek = new QWidget(this);
    pnTlacitek->setObjectName(u"pnTlacitek"_s);
    pnTlacitek->setFixedHeight(29);
    OkBtn = new QPushButton(u"&Ok"_s, pnTlacitek);
    OkBtn->setObjectName(u"OkBtn"_s);
    OkBtn->setDefault(true);
    btDalsi = new QPushButton(u"&Další"_s, pnTlacitek);
    btDalsi->setObjectName(u"btDalsi"_s);
    CancelBtn = new QPushButton(u"&Storno"_s, pnTlacitek);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    btClose = new QPushButton(u"&Zavřít"_s, pnTlacitek);
    btClose->setObjectName(u"btClose"_s);
    auto* buttons = new QHBoxLayout(pnTlacitek);
    buttons->setContentsMargins(4, 0, 4, 0);
    buttons->addWidget(OkBtn);
    buttons->addWidget(btDalsi);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(btClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1, 1);
    layout->addWidget(pnTlacitek);

    connect(OkBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
    connect(btDalsi, &QPushButton::clicked, this, [this] { done(4); });
    connect(btClose, &QPushButton::clicked, this, [this] { done(5); });
}

int T_TempForm::ShowPanel(const QString& title, QWidget* control, QWidget* focus, int width, int height,
                          int buttons, CloseProc close)
{
    fProc = std::move(close);
    setWindowTitle(title);
    // tbZavrit takes precedence: with it Ok and Storno are hidden even if their bits are set. The
    // value 3 enables both and leaves btDalsi and btClose hidden.
    const bool zavrit = (buttons & tbZavrit) != 0;
    OkBtn->setEnabled((buttons & tbOk) != 0);
    CancelBtn->setEnabled((buttons & tbStorno) != 0);
    OkBtn->setVisible(!zavrit);
    CancelBtn->setVisible(!zavrit);
    btClose->setVisible(zavrit);
    btDalsi->setVisible((buttons & tbDalsi) != 0);
    pnTlacitek->setVisible(!fProc);

    // The place is recorded before addWidget below reparents the control and takes it out of its
    // old layout. Only a box layout gives an index to return to.
    OldControl = control;
    OldParent = control->parentWidget();
    int oldIndex = -1;
    auto* oldLayout = OldParent ? qobject_cast<QBoxLayout*>(OldParent->layout()) : nullptr;
    if (oldLayout)
        oldIndex = oldLayout->indexOf(control);

    // For 400 by 300 the modal window is 410 by 339, with 29 for the button row; a free-standing
    // one is 410 by 310. Zero or less takes the control's own size.
    const int w = (width > 0 ? width : control->width()) + 10;
    const int h = (height > 0 ? height : control->height()) + (fProc ? 0 : pnTlacitek->height()) + 10;
    Panel1->layout()->addWidget(control);
    control->show();
    resize(w, h);
    if (auto* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (focus)
        focus->setFocus();

    // One placement for each hosted panel.
    QString name = u"TempForm_"_s + control->objectName();
    // A sibling with the same name forces a suffix, _1, then _2, until the name is free. Without a
    // parent there is no such check.
    if (parent()) {
        const QString base = name;
        for (int i = 1; parent()->findChild<QObject*>(name, Qt::FindDirectChildrenOnly); ++i)
            name = Format(u"%s_%d", {base, i});
    }
    setObjectName(name);
    LoadForm(this);

    if (fProc) {
        // The form now deletes itself when closed, so the close procedure must take the control
        // out if it is to survive.
        setAttribute(Qt::WA_DeleteOnClose);
        setSizeGripEnabled(true);
        show();
        return 0;
    }
    setWindowFlag(Qt::Tool);
    setSizeGripEnabled(true);
    const int result = exec();
    // insertWidget reparents the control as well. One that had no parent stays in Panel1 and is
    // owned by the form.
    if (OldParent) {
        if (oldLayout && oldIndex >= 0)
            oldLayout->insertWidget(oldIndex, control);
        else
            control->setParent(OldParent);
        control->show();
    }
    return result;
}

// A rejected dialog, as after Escape, arrives as 0 and becomes 2 like Storno; ShowPanel's 0 stays
// reserved for the free-standing mode.
void T_TempForm::done(int r)
{
    SaveForm(this);
    QDialog::done(r == QDialog::Rejected ? 2 : r);
}

void T_TempForm::closeEvent(QCloseEvent* e)
{
    if (fProc) {
        SaveForm(this);
        // The procedure is moved out and cleared before the call, so a second close event cannot
        // run it again. It runs before the base class, while the form still holds the control.
        auto proc = std::move(fProc);
        fProc = nullptr;
        proc(this);
    }
    QDialog::closeEvent(e);
}

bool T_TempForm::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* target = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(e);
    // The filter sees keys of other windows too, hence the window test. The keypad flag is
    // ignored, and Ctrl+K is swallowed even when OpenCalculator is empty.
    if (!target || target->window() != this || key->key() != Qt::Key_K ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return QDialog::eventFilter(watched, e);
    // The line edits take Ctrl+K for themselves: the window claims it first.
    e->accept();
    if (e->type() == QEvent::KeyPress && OpenCalculator)
        OpenCalculator();
    return true;
}

// Enter moves to the next control instead of clicking the default OkBtn; on a focused button it
// keeps its usual effect.
void T_TempForm::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// The form has no owner and deletes itself on close, so the returned pointer is valid only until
// then. close must not be empty, since it is what selects that mode.
T_TempForm* ShowPanel(const QString& title, QWidget* control, QWidget* focus, int width, int height,
                      T_TempForm::CloseProc close)
{
    auto* form = new T_TempForm(nullptr);
    form->ShowPanel(title, control, focus, width, height, 0, std::move(close));
    return form;
}

} // namespace kx
