/*
 * Shows the program's message dialog and remembers answers. MsgBox turns its arguments into a
 * request, returns the remembered answer if there is one, and otherwise fills a TLumoVCLMsgDlg,
 * whose Show builds a MsgDlgWindow on the stack, places it and runs it modally. The window reads
 * its settings from that component and writes the check box states straight back into it, so they
 * can be read after the window is gone. Buttons, Esc, the close button and the count-down all end
 * the dialog through done() with a modal result.
 */
#include "core/ui/MsgBox.h"

#include "core/app/HelpService.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/text/NumberFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// MsgBox overwrites both before it returns, so read them before the next call.
int LastResult = 0;
bool LastChecked = false;

int& MsgDlgTickInterval() noexcept
{
    // The reference lets a caller assign the interval. StartCountDown reads it once, so a change
    // affects only count-downs started later.
    static int interval = 1000;
    return interval;
}

namespace {

QString KindTitle(TMsgDlgKind kind)
{
    switch (kind) {
    case mkWarning: return u"Varování"_s;
    case mkInformation: return u"Informace"_s;
    case mkQuery: return u"Potvrzení"_s;
    case mkError: return u"Chyba"_s;
    // An empty title makes the window fall back to the application's display name.
    default: return QString();
    }
}

// A null icon means no picture: the window then leaves out the label and the text takes the whole
// row.
QIcon KindIcon(const TLumoVCLMsgDlg& c, const QStyle* style)
{
    switch (c.Kind) {
    case mkWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case mkInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case mkQuery: return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case mkError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case mkUser:
        return HasDlgOption(c.Options(), mdoShowCustomIcon) ? QApplication::windowIcon() : QIcon();
    case mkApplication: return QIcon::fromTheme(u"application-x-executable"_s, style->standardIcon(QStyle::SP_FileIcon));
    case mkWinLogo: return QIcon::fromTheme(u"start-here"_s, style->standardIcon(QStyle::SP_ComputerIcon));
    case mkUnknown: return QIcon();
    }
    return QIcon();
}

QPoint KeepInside(QPoint p, QSize size, const QRect& area)
{
    // right() is the last pixel inside, hence the + 1: in an area from 0 to 1919 a window 400 wide
    // gets at most x = 1520. The outer max wins when the window is larger than the area, so its
    // top left corner stays visible.
    p.setX(std::max(area.left(), std::min(p.x(), area.right() + 1 - size.width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.bottom() + 1 - size.height())));
    return p;
}

class MsgDlgWindow : public QDialog
{
public:
    MsgDlgWindow(TLumoVCLMsgDlg& c, QWidget* parent) : QDialog(parent), fC(c)
    {
        setObjectName(u"MsgDlg"_s);
        fInhibitCancel = HasDlgOption(c.Options(), mdoInhibitCancel);
        Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (!fInhibitCancel)
            flags |= Qt::WindowCloseButtonHint;
        setWindowFlags(flags);

        QString title = c.Title;
        if (title.isEmpty())
            title = KindTitle(c.Kind);
        if (title.isEmpty())
            title = QApplication::applicationDisplayName();
        setWindowTitle(title);

        auto* top = new QHBoxLayout;
        const QIcon icon = KindIcon(c, style());
        if (!icon.isNull()) {
            auto* picture = new QLabel(this);
            picture->setObjectName(u"Image"_s);
            picture->setPixmap(icon.pixmap(32, 32));
            picture->setAlignment(Qt::AlignTop);
            top->addWidget(picture);
        }
        auto* message = new QLabel(c.Text, this);
        message->setObjectName(u"Message"_s);
        // Markup in a message is shown literally.
        message->setTextFormat(Qt::PlainText);
        message->setWordWrap(true);
        // Wide enough for the longest line up to half a screen; longer lines wrap.
        int lineWidth = 0;
        for (const QString& line : c.Text.split(u'\n'))
            lineWidth = std::max(lineWidth, message->fontMetrics().horizontalAdvance(line) + 4);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int maxWidth = screen ? std::max(220, screen->availableGeometry().width() / 2) : 480;
        // The upper bound is never below 220, as clamp needs ordered bounds: half of a 400 pixel
        // screen would be 200, so 220 is used.
        message->setMinimumWidth(std::clamp(lineWidth, 220, maxWidth));
        top->addWidget(message, 1);

        auto* row = new QHBoxLayout;
        row->addStretch(1);
        // The shown set can differ from Buttons(), because the options and the help context take
        // part in it.
        const TMsgDlgButtons shown = EffectiveButtons(c.Buttons(), c.Options(), c.HelpContext);
        // The enumeration's order decides the order of the buttons, since the caller gives only a
        // set.
        for (int i = mbYes; i <= mbClose; ++i) {
            const auto button = TMsgDlgBtn(i);
            if (!HasButton(shown, button))
                continue;
            auto* b = new QPushButton(ButtonCaption(button), this);
            b->setObjectName(ButtonName(button));
            // Without auto-default, Enter goes to the button that showEvent makes the default, not
            // to whichever has the focus.
            b->setAutoDefault(false);
            fButtons.append({button, b});
            // Help leaves the dialog open; the other buttons close it with their modal result.
            if (button == mbHelp)
                connect(b, &QPushButton::clicked, this, [this] { RunHelp(); });
            else
                connect(b, &QPushButton::clicked, this, [this, r = ButtonModalResult(button)] { done(r); });
        }
        for (const auto& [btn, b] : fButtons)
            row->addWidget(b);
        row->addStretch(1);

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addSpacing(8);
        layout->addLayout(row);
        if (HasDlgOption(c.Options(), mdoNoAgain))
            layout->addWidget(AddCheck(u"NoAgain"_s, cNoAgainCaption, c.fNoAgain));
        if (HasDlgOption(c.Options(), mdoForAll))
            layout->addWidget(AddCheck(u"ForAll"_s, c.fTextForAll.isEmpty() ? cForAllCaption : c.fTextForAll, c.fForAll));
        // The dialog follows its layout's size and the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);

        if (c.fTimeOutTimer != 0)
            StartCountDown();
    }

    // The window's close button ends here too. With mdoInhibitCancel nothing happens and the
    // dialog stays open until a button or the count-down answers.
    void reject() override
    {
        if (!fInhibitCancel)
            done(mrCancel);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier && Find(mbHelp)) {
            RunHelp();
            return;
        }
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            // Esc answers as the cancel button would: Cancel, else No, else a lone OK.
            if (fInhibitCancel)
                return;
            for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
                if (QPushButton* button = Find(b)) {
                    // OK counts as the answer only when it is the sole button. OK with Help makes
                    // two, so Esc then returns mrCancel.
                    if (b != mbOK || fButtons.size() == 1)
                        button->click();
                    else
                        done(mrCancel);
                    return;
                }
            done(mrCancel);
            return;
        }
        QDialog::keyPressEvent(e);
    }

    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // If DefaultButton is not among the shown buttons, none is made the default here.
        if (QPushButton* def = Find(fC.DefaultButton)) {
            for (const auto& [btn, b] : fButtons)
                b->setDefault(b == def);
            def->setFocus();
        }
    }

private:
    QCheckBox* AddCheck(const QString& name, const QString& caption, bool& state)
    {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setChecked(state);
        // Writes into the component's field at each toggle, so the state is kept however the
        // dialog ends. The field must outlive the window.
        connect(box, &QCheckBox::toggled, this, [&state](bool on) { state = on; });
        return box;
    }

    QPushButton* Find(TMsgDlgBtn button) const
    {
        for (const auto& [btn, b] : fButtons)
            if (btn == button)
                return b;
        return nullptr;
    }

    void RunHelp()
    {
        if (fC.OnHelp)
            fC.OnHelp(fC.HelpFile, fC.HelpContext);
        else if (HelpService* help = Help())
            help->HelpContext(fC.HelpFile, fC.HelpContext);
    }

    // Counts down on the first button, other than Help, whose modal result is fTimeOutResult. If
    // no button gives that result, no timer starts and the dialog waits for the user.
    void StartCountDown()
    {
        for (const auto& [btn, b] : fButtons) {
            if (btn == mbHelp || ButtonModalResult(btn) != fC.fTimeOutResult)
                continue;
            fCountButton = b;
            // Taken from the plain caption once, so the counters do not pile up: a caption X with
            // 10 seconds reads "X (10)".
            fPattern = b->text() + u" (%d)"_s;
            fCount = fC.fTimeOutTimer;
            b->setText(Format(fPattern, {fCount}));
            auto* timer = new QTimer(this);
            timer->setInterval(MsgDlgTickInterval());
            connect(timer, &QTimer::timeout, this, [this, timer] {
                // A count of 3 answers at the third tick: the first two lower it to 1. This also
                // ends a dialog with mdoInhibitCancel, as done() bypasses reject().
                if (fCount <= 1) {
                    timer->stop();
                    done(fC.fTimeOutResult);
                    return;
                }
                fCountButton->setText(Format(fPattern, {fCount}));
                --fCount;
            });
            timer->start();
            return;
        }
    }

    TLumoVCLMsgDlg& fC;
    bool fInhibitCancel = false;
    // The shown buttons from left to right, filled once in the constructor; the window owns the
    // widgets.
    QList<std::pair<TMsgDlgBtn, QPushButton*>> fButtons;
    QPushButton* fCountButton = nullptr;
    QString fPattern;
    int fCount = 0;
};

// Moves the dialog before it is shown, on the screen of the active window, else of the owner, else
// the primary one. Without a screen the position is left to the platform.
void Place(QDialog& dlg, const TLumoVCLMsgDlg& c)
{
    dlg.adjustSize();
    const QSize size = dlg.frameGeometry().size().expandedTo(dlg.size());
    QWidget* owner = c.Owner() ? c.Owner()->window() : nullptr;
    QWidget* active = QApplication::activeWindow();
    QScreen* screen = active ? active->screen() : (owner ? owner->screen() : QGuiApplication::primaryScreen());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    TMsgDlgAlignment a = c.Alignment;
    // The form alignments read the owner's frame, so without an owner they must become their
    // screen counterparts.
    if (!owner && a == mdaFormCentre)
        a = mdaScreenCentre;
    if (!owner && a == mdaFormOffset)
        a = mdaScreenOffset;
    QPoint p;
    switch (a) {
    case mdaScreenCentre: p = area.center() - QPoint(size.width() / 2, size.height() / 2); break;
    // Negative offsets count as 0 here, while an offset from the form may be negative.
    case mdaScreenOffset: p = area.topLeft() + QPoint(std::max(0, c.Left), std::max(0, c.Top)); break;
    case mdaFormCentre:
        p = owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
        break;
    case mdaFormOffset: p = owner->frameGeometry().topLeft() + QPoint(c.Left, c.Top); break;
    }
    dlg.move(KeepInside(p, size, area));
}

} // namespace

TLumoVCLMsgDlg::TLumoVCLMsgDlg(QWidget* Owner) : fOwner(Owner) {}

void TLumoVCLMsgDlg::SetButtons(TMsgDlgButtons buttons) noexcept
{
    fButtons = buttons;
    fButtonGroup = ButtonGroupOf(fButtons, fOptions);
}

void TLumoVCLMsgDlg::SetOptions(TLumoMsgDlgOptions options) noexcept
{
    // Regroups only when this option flips, so a group written by SetDlgType survives other option
    // changes.
    const bool regroup = HasDlgOption(options, mdoGroupIgnoresHelp) != HasDlgOption(fOptions, mdoGroupIgnoresHelp);
    fOptions = options;
    if (regroup)
        fButtonGroup = ButtonGroupOf(fButtons, fOptions);
}

int TLumoVCLMsgDlg::DlgType() const noexcept
{
    const bool help = HasButton(EffectiveButtons(fButtons, fOptions, HelpContext), mbHelp);
    return DlgTypeFlags(fButtonGroup, Kind, help);
}

void TLumoVCLMsgDlg::SetDlgType(int flags) noexcept
{
    // The group is the one written, also where its buttons with Help would make another.
    fButtonGroup = FlagsGroup(flags);
    // Set directly, because SetButtons would derive the group again.
    fButtons = GroupButtons(fButtonGroup);
    if (flags & mbfHelp)
        fButtons |= MsgDlgButton(mbHelp);
    Kind = FlagsKind(flags);
}

int TLumoVCLMsgDlg::Execute()
{
    if (Sound)
        QApplication::beep();
    return Show();
}

// Blocks in a modal event loop. This object must stay alive meanwhile, since the window holds a
// reference to it.
int TLumoVCLMsgDlg::Show()
{
    MsgDlgWindow dlg(*this, fOwner);
    Place(dlg, *this);
    return dlg.exec();
}

int MsgBox(const QString& Caption, const QString& Text, TMsgDlgButtons Buttons, TMsgDlgBtn DefButton,
           TMsgBoxOptions DlgOptions, int TOTime, int TOResult, const QString& MsgName, int HelpCtx,
           const QString& HelpFile, int Left, int Top)
{
    IniFile& store = ini();
    const MsgBoxRequest request = PrepareMsgBox(store, Caption, Text, DlgOptions, MsgName);
    const MsgDlgSetup setup = DialogSetup(request.Options);

    // Without an active window the dialog has no owner, and Place falls back to the screen.
    TLumoVCLMsgDlg dlg(QApplication::activeWindow());
    dlg.fTimeOutTimer = TOTime;
    dlg.fTimeOutResult = TOResult;
    dlg.Title = Caption;
    dlg.Text = request.Message;
    dlg.fTextForAll = request.ForAllCaption;
    dlg.Sound = setup.sound;
    dlg.SetOptions(setup.options);
    dlg.Kind = setup.kind;
    dlg.Alignment = setup.alignment;
    dlg.fForAll = request.ForAllChecked;
    LastChecked = request.ForAllChecked;
    dlg.HelpContext = HelpCtx;
    dlg.HelpFile = HelpFile;
    dlg.Left = Left;
    dlg.Top = Top;
    dlg.DefaultButton = DefButton;
    dlg.SetButtons(Buttons);

    // -1 means no remembered answer, so the user is asked. Any other value is returned at once,
    // without sound or window, and is not stored again.
    int result = request.Remembered;
    if (result == -1) {
        result = dlg.Execute();
        LastChecked = dlg.fForAll;
        RememberMsgBox(store, request, result, dlg.fNoAgain, dlg.fForAll);
    } else {
        LastChecked = false;
    }
    LastResult = result;
    return result;
}

} // namespace kx
