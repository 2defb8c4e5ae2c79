#pragma once

#include "core/app/MsgBoxAnswers.h"

#include <QString>

#include <functional>

class QWidget;

namespace kx {

// The result of the last MsgBox and the state of its for-all box (false when a remembered answer
// was returned without a window).
extern int LastResult;
extern bool LastChecked;

// The program's message dialog. Text is the message, or the message, "|" and the caption of the
// for-all box. Answers of a dialog with mboNoAgain are remembered in section "Dialogs" of
// `ini` under MsgName (without a name: under the caption with a digest of the message).
// TOTime > 0 counts down that many seconds on the button of result TOResult and then answers it.
int MsgBox(const QString& Caption, const QString& Text, TMsgDlgButtons Buttons = DefMsgButton,
           TMsgDlgBtn DefButton = mbOK, TMsgBoxOptions DlgOptions = DefBoxOptions, int TOTime = 0,
           int TOResult = mrOk, const QString& MsgName = QString(), int HelpCtx = 0,
           const QString& HelpFile = QString(), int Left = 0, int Top = 0);

// Length of one count-down step in milliseconds (1000; tests shorten it).
int& MsgDlgTickInterval() noexcept;

// The dialog component: holds what the window shows and builds the window in Show.
class TLumoVCLMsgDlg
{
public:
    explicit TLumoVCLMsgDlg(QWidget* Owner = nullptr);

    TMsgDlgKind Kind = mkInformation;
    TMsgDlgBtn DefaultButton = mbOK;
    TMsgDlgAlignment Alignment = mdaScreenCentre;
    int Left = 0;
    int Top = 0;
    QString Title;
    QString Text;
    QString HelpFile;
    int HelpContext = 0;
    QString IconResName = QStringLiteral("MAINICON");
    bool Sound = false;
    bool fNoAgain = false;
    bool fForAll = false;
    QString fTextForAll;     // empty: "Platí pro všechny"
    int fTimeOutTimer = 0;   // seconds, 0 = no count-down
    int fTimeOutResult = mrOk;
    // Runs instead of the help service when set.
    std::function<void(const QString& HelpFile, int Context)> OnHelp;

    // The button set; setting it derives the button group.
    TMsgDlgButtons Buttons() const noexcept { return fButtons; }
    void SetButtons(TMsgDlgButtons buttons) noexcept;
    TMsgDlgBtnGroup ButtonGroup() const noexcept { return fButtonGroup; }
    // A change of mdoGroupIgnoresHelp derives the group anew.
    TLumoMsgDlgOptions Options() const noexcept { return fOptions; }
    void SetOptions(TLumoMsgDlgOptions options) noexcept;
    // The platform's message-box flag word of group, kind and help button. Writing it sets the
    // group, the group's buttons (with Help for the flag 4000) and the kind; reading it adds 4000
    // when the shown dialog will have a help button.
    int DlgType() const noexcept;
    void SetDlgType(int flags) noexcept;

    // Plays the kind's sound when Sound is set, then Show.
    int Execute();
    // Builds the window, shows it modally and returns its modal result.
    int Show();

    QWidget* Owner() const noexcept { return fOwner; }

private:
    QWidget* fOwner;
    TMsgDlgButtons fButtons = DefMsgButton;
    TMsgDlgBtnGroup fButtonGroup = bgOK;
    TLumoMsgDlgOptions fOptions = DlgOption(mdoAutoHelpBtn) | DlgOption(mdoShowCustomIcon);
};

} // namespace kx
