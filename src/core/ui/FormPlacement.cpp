/*
 * Stores and restores window bounds, state and flags in two separate layouts: WriteForm with
 * ReadForm, and SaveForm with LoadForm, whose section and key names differ, so neither pair reads
 * what the other wrote. Both act on the widget chosen by frameOf, so an MDI child is placed
 * through its frame, and both share the state codes of stateCode. Writers take normalBounds, so a
 * maximised window is stored with the size it returns to. Readers treat stored numbers as
 * arbitrary: sizes go through storedSize, coordinates through fits, and CheckForm finally pulls
 * the result onto the desktop.
 */
#include "core/ui/FormPlacement.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/settings/IniMain.h"
#include "core/settings/MyIni.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The guarded pointer turns null when the form is destroyed, so ApplicationMainForm gives nullptr
// afterwards instead of a dangling address.
QPointer<QWidget>& mainForm()
{
    static QPointer<QWidget> form;
    return form;
}

// Lets numbered instances of a form share one section: "Edit_12" becomes "Edit_", or "Edit" when
// underscores go too. A name made only of digits ends up empty.
QString withoutTrailing(QString name, bool underscores)
{
    while (!name.isEmpty() && (name.back().isDigit() || (underscores && name.back() == u'_')))
        name.chop(1);
    return name;
}

// The widget that has the window's geometry: the form itself, or the MDI frame around it.
QWidget* frameOf(QWidget* form)
{
    if (!form->isWindow())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            return sub;
    return form;
}

int stateCode(const QWidget* w)
{
    const Qt::WindowStates s = w->windowState();
    // Minimised is tested first, so a window that carries both flags counts as 1.
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

// Inverse of stateCode; an unknown stored number gives the normal state.
Qt::WindowStates statesOf(int code)
{
    switch (code) {
    case 1: return Qt::WindowMinimized;
    case 2: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

int styleCode(QWidget* form)
{
    // The order decides: an MDI child is 1 even if it also stays on top, and a main window around
    // an MDI area is 2 before the flag is looked at.
    if (frameOf(form) != form)
        return 1;
    if (auto* mw = qobject_cast<QMainWindow*>(form); mw && qobject_cast<QMdiArea*>(mw->centralWidget()))
        return 2;
    if (form->windowFlags() & Qt::WindowStaysOnTopHint)
        return 3;
    return 0;
}

void applyStyle(QWidget* form, int style)
{
    // Only "stay on top" can change on an existing window; MDI roles are fixed by its parents.
    const int current = styleCode(form);
    if ((style != 0 && style != 3) || (current != 0 && current != 3) || style == current)
        return;
    // Changing a window flag hides the window in Qt, so its visibility is noted first and it is
    // shown again afterwards.
    const bool visible = form->isVisible();
    form->setWindowFlag(Qt::WindowStaysOnTopHint, style == 3);
    if (visible)
        form->show();
}

// The bounds in the normal state, restoring the window first where the platform keeps none.
QRect normalBounds(QWidget* w)
{
    if (stateCode(w) == 0)
        return w->geometry();
    if (w->isWindow() && w->normalGeometry().isValid())
        return w->normalGeometry();
    // This changes the window's state, so a caller that also stores the state must read it before
    // asking for the bounds.
    w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    return w->geometry();
}

TPosition positionOf(const QWidget* form)
{
    const QVariant p = form->property("Position");
    return p.isValid() ? static_cast<TPosition>(p.toInt()) : poDesigned;
}

bool sizeable(const QWidget* w)
{
    // Equal minimum and maximum sizes mean a fixed window, which keeps its own size whatever is
    // stored.
    return w->minimumSize() != w->maximumSize();
}

// A stored size: none (zero or less) keeps the window's own, and none is larger than the limit.
int storedSize(int stored, int own, int limit)
{
    // With a limit of 1920, a stored 3000 gives 1920, and a stored 0 gives the window's own size.
    return stored <= 0 ? own : std::min(stored, limit);
}

// Whether a window of that extent can stand at a stored coordinate without its far edge
// overflowing; a stored number is any 32-bit value, and one that cannot be a place on any
// desktop leaves the window at its default position.
bool fits(qint64 position, qint64 extent)
{
    // The sum is made in 64 bits: position 2147483000 with extent 800 gives 2147483800, above the
    // int maximum of 2147483647, and is refused.
    return position >= std::numeric_limits<int>::min() + qint64(1)
           && position + extent <= std::numeric_limits<int>::max();
}

} // namespace

void SetApplicationMainForm(QWidget* form)
{
    mainForm() = form;
}

QWidget* ApplicationMainForm()
{
    return mainForm();
}

QRect DesktopRect()
{
    // Starts as a null rectangle, which united() ignores; it stays null without screens. A screen
    // left of or above the primary one makes the left or top edge negative.
    QRect desk;
    for (const QScreen* s : QGuiApplication::screens())
        desk = desk.united(s->geometry());
    return desk;
}

void WriteForm(tMyIni& Ini, QWidget* Form)
{
    if (!Form)
        return;
    QWidget* w = frameOf(Form);
    const QString section = withoutTrailing(Form->objectName(), false);
    Ini.WriteInteger(section, u"DPI"_s, Form->logicalDpiX());
    // Written before normalBounds, which may restore the window and so lose the state.
    Ini.WriteInteger(section, u"Stav"_s, stateCode(w));
    const QRect r = normalBounds(w);
    Ini.WriteInteger(section, u"Styl"_s, styleCode(Form));
    Ini.WriteInteger(section, u"X"_s, r.x());
    Ini.WriteInteger(section, u"Y"_s, r.y());
    Ini.WriteInteger(section, u"Sirka"_s, r.width());
    Ini.WriteInteger(section, u"Vyska"_s, r.height());
    Ini.WriteBool(section, u"Zapnuty"_s, Form->isEnabled());
    Ini.WriteBool(section, u"Viditelny"_s, Form->isVisible());
}

void SetFormFace(QWidget* Form)
{
    QFont font = Form->font();
    font.setFamily(u"Tahoma"_s);
    Form->setFont(font);
}

QWidget* ReadForm(tMyIni& Ini, QWidget* Form)
{
    if (!Form)
        return Form;
    SetFormFace(Form);

    QWidget* w = frameOf(Form);
    const QString section = withoutTrailing(Form->objectName(), false);
    const TPosition position = positionOf(Form);
    const QRect desk = DesktopRect();
    QRect r = w->geometry();
    int width = r.width(), height = r.height();
    // For these placements the stored size applies; for the others it does so only when the
    // store's ReadFormPosition is set.
    const bool sizedPosition = position == poDesigned || position == poDefaultPosOnly || position == poScreenCenter;
    if ((sizedPosition || Ini.ReadFormPosition) && sizeable(w)) {
        width = storedSize(Ini.ReadInteger(section, u"Sirka"_s, r.width()), r.width(), desk.width());
        height = storedSize(Ini.ReadInteger(section, u"Vyska"_s, r.height()), r.height(), desk.height());
        // The stored size is kept as stored whatever the resolution it was stored at.
        Ini.ReadInteger(section, u"DPI"_s, Form->logicalDpiX());
    }
    if (position == poDesigned || position == poDefaultSizeOnly) {
        const int x = Ini.ReadInteger(section, u"X"_s, 1), y = Ini.ReadInteger(section, u"Y"_s, 1);
        // The larger of the old and new extent is tested because r still has its old size when it
        // is moved and gets the new one afterwards; neither may push the far edge past the int
        // range.
        if (fits(x, std::max(width, r.width())) && fits(y, std::max(height, r.height())))
            r.moveTo(x, y);
    }
    // Resizing after the move keeps the top left corner where it was put.
    r.setWidth(width);
    r.setHeight(height);
    // The bounds are set before the state, so that a maximised window has them to return to.
    w->setGeometry(r);

    int state = Ini.ReadInteger(section, u"Stav"_s, stateCode(w));
    // A minimised state is also dropped while no main form is registered, since this form may be
    // the one to become it.
    if (state == 1 && (!ApplicationMainForm() || ApplicationMainForm() == Form))
        state = 0;
    // Only the minimised and maximised bits are replaced; others, such as full screen, survive.
    w->setWindowState((w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | statesOf(state));

    const int style = Ini.ReadInteger(section, u"Styl"_s, styleCode(Form));
    Form->setEnabled(Ini.ReadBool(section, u"Zapnuty"_s, Form->isEnabled()));
    // From now on the form counts as poDesigned, so a later read takes both its place and its size
    // from the store.
    if (Ini.ReadFormPosition)
        Form->setProperty("Position", int(poDesigned));
    if (Ini.ReadFormVisible)
        Form->setVisible(Ini.ReadBool(section, u"Viditelny"_s, Form->isVisible()));
    // Comes after the visibility is settled, because applyStyle shows the window again only if it
    // is visible at that moment.
    applyStyle(Form, style);
    CheckForm(Form);
    return Form;
}

void WriteForm(T_IniMain& Ini, QWidget* Form)
{
    WriteForm(Ini.ini(), Form);
}

QWidget* ReadForm(T_IniMain& Ini, QWidget* Form)
{
    return ReadForm(Ini.ini(), Form);
}

QString FormKey(const QWidget* Form)
{
    return u"Forms\\"_s + withoutTrailing(Form->objectName(), true);
}

bool FirstRun(const QWidget* Form, IniFile* Ini)
{
    IniFile& store = Ini ? *Ini : ini();
    // SaveForm writes "State" on each call, so its absence means that nothing was saved under this
    // key.
    return !store.ValueExists(FormKey(Form), u"State"_s);
}

void SaveForm(QWidget* Form, IniFile* Ini)
{
    IniFile& store = Ini ? *Ini : ini();
    QWidget* w = frameOf(Form);
    const QString section = FormKey(Form);
    // As in WriteForm, the state has to be read before normalBounds can change it.
    store.WriteInteger(section, u"State"_s, stateCode(w));
    const QRect r = normalBounds(w);
    store.WriteInteger(section, u"With"_s, r.width());
    store.WriteInteger(section, u"Heigt"_s, r.height());
    store.WriteInteger(section, u"Left"_s, r.x());
    store.WriteInteger(section, u"Top"_s, r.y());
}

void LoadForm(QWidget* Form, IniFile* Ini)
{
    IniFile& store = Ini ? *Ini : ini();
    QWidget* w = frameOf(Form);
    const QString section = FormKey(Form);
    const QRect desk = DesktopRect();
    QRect r = w->geometry();
    // The limit here only keeps later sums within int; cutting to the desktop is left to
    // CheckForm.
    const int width =
        storedSize(store.ReadInteger(section, u"With"_s, r.width()), r.width(), std::numeric_limits<int>::max() / 2);
    const int height =
        storedSize(store.ReadInteger(section, u"Heigt"_s, r.height()), r.height(), std::numeric_limits<int>::max() / 2);
    // Held in 64 bits so that the desktop comparisons and subtractions below cannot wrap.
    qint64 left = store.ReadInteger(section, u"Left"_s, r.x());
    qint64 top = store.ReadInteger(section, u"Top"_s, r.y());
    if (!fits(left, width))
        left = r.x();
    if (!fits(top, height))
        top = r.y();
    // On a desktop from 0 to 1920, a form 800 wide stored at 2000 goes to 1120. One stored at 1900
    // passes here and is moved to 1120 by CheckForm.
    if (left < desk.left())
        left = desk.left();
    else if (left > qint64(desk.left()) + desk.width())
        left = qint64(desk.left()) + desk.width() - width;
    if (top < desk.top())
        top = desk.top();
    else if (top > qint64(desk.top()) + desk.height())
        top = qint64(desk.top()) + desk.height() - height;
    r = QRect(int(left), int(top), width, height);
    w->setGeometry(r);
    CheckForm(Form);
    const int state = store.ReadInteger(section, u"State"_s, stateCode(w));
    if (state == 1 || state == 2) {
        // The state is applied from the event loop, after the caller has finished; the guarded
        // pointer covers a window destroyed in the meantime. State 0 needs no call, so LoadForm
        // does not show such a form.
        QPointer<QWidget> target(w);
        QMetaObject::invokeMethod(
            w,
            [target, state] {
                if (!target)
                    return;
                if (state == 1)
                    target->showMinimized();
                else
                    target->showMaximized();
            },
            Qt::QueuedConnection);
    }
}

void CheckForm(QWidget* Form)
{
    QWidget* w = frameOf(Form);
    const QRect desk = DesktopRect();
    QRect r = w->geometry();
    if (r.left() < desk.left())
        r.moveLeft(desk.left());
    if (r.top() < desk.top())
        r.moveTop(desk.top());
    // Computed from left and width because QRect::right() is one less than the true edge.
    const int deskRight = desk.left() + desk.width();
    const int deskBottom = desk.top() + desk.height();
    // On a desktop 1920 wide starting at 0, a form at 1500 with width 800 reaches 2300, so it
    // keeps its width and moves to 1120. One 2500 wide is cut to 1920 and moves to 0.
    if (r.left() > deskRight || qint64(r.left()) + r.width() > deskRight) {
        r.setWidth(qMin(r.width(), desk.width()));
        r.moveLeft(deskRight - r.width());
    }
    if (r.top() > deskBottom || qint64(r.top()) + r.height() > deskBottom) {
        r.setHeight(qMin(r.height(), desk.height()));
        r.moveTop(deskBottom - r.height());
    }
    if (r != w->geometry())
        w->setGeometry(r);
}

} // namespace kx
