#pragma once

#include <QString>

#include <cstdint>

namespace kx {

class IniFile;

// Buttons of a message dialog and the modal results they give.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
                  mbClose };
using TMsgDlgButtons = std::uint32_t;
constexpr TMsgDlgButtons MsgDlgButton(TMsgDlgBtn b) noexcept { return TMsgDlgButtons(1) << b; }
constexpr bool HasButton(TMsgDlgButtons set, TMsgDlgBtn b) noexcept { return (set & MsgDlgButton(b)) != 0; }

constexpr TMsgDlgButtons DefMsgButton = MsgDlgButton(mbOK);
constexpr TMsgDlgButtons mbOKCancel = MsgDlgButton(mbOK) | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbYesNo = MsgDlgButton(mbYes) | MsgDlgButton(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgDlgButton(mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = MsgDlgButton(mbAbort) | MsgDlgButton(mbRetry) | MsgDlgButton(mbIgnore);

enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8,
    mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};
// The result a button closes the dialog with (Help closes nothing: mrNone).
int ButtonModalResult(TMsgDlgBtn b) noexcept;
// The Czech caption of a button ("&Ano", "Storno", …) and the name of its control ("Yes", …).
QString ButtonCaption(TMsgDlgBtn b);
QString ButtonName(TMsgDlgBtn b);

// Options of MsgBox (bit numbers as stored by callers).
enum TMsgBoxOption {
    mboNoCancel = 0, mboAutoHelpBtn = 1, mboShowCustomIcon = 2, mboNoSound = 3, mboNoAgain = 4, mboForAll = 5,
    mboWarning = 6, mboInformation = 7, mboQuery = 8, mboError = 9, mboUser = 10, mboApplication = 11,
    mboWinLogo = 12, mboScreenCentre = 13, mboScreenOffset = 14, mboFormCentre = 15, mboFormOffset = 16
};
using TMsgBoxOptions = std::uint32_t;
constexpr TMsgBoxOptions MsgBoxOption(TMsgBoxOption o) noexcept { return TMsgBoxOptions(1) << o; }
constexpr bool HasOption(TMsgBoxOptions set, TMsgBoxOption o) noexcept { return (set & MsgBoxOption(o)) != 0; }

// clang-format off
constexpr TMsgBoxOptions DefBoxOptions          = 0x2006;
constexpr TMsgBoxOptions mbxWarrning            = 0x2046;
constexpr TMsgBoxOptions mbxInformation         = 0x2086;
constexpr TMsgBoxOptions mbxQuery               = 0x2106;
constexpr TMsgBoxOptions mbxError               = 0x2206;
constexpr TMsgBoxOptions mbxUser                = 0x2406;
constexpr TMsgBoxOptions mbxWarrningNoAgain     = 0x2056;
constexpr TMsgBoxOptions mbxInformationNoAgain  = 0x2096;
constexpr TMsgBoxOptions mbxQueryNoAgain        = 0x2116;
constexpr TMsgBoxOptions mbxErrorNoAgain        = 0x2216;
constexpr TMsgBoxOptions mbxUserNoAgain         = 0x2416;
constexpr TMsgBoxOptions mbxWarrningForAll      = 0x2066;
constexpr TMsgBoxOptions mbxInformationForAll   = 0x20A6;
constexpr TMsgBoxOptions mbxQueryForAll         = 0x2126;
constexpr TMsgBoxOptions mbxErrorForAll         = 0x2226;
constexpr TMsgBoxOptions mbxUserForAll          = 0x2426;
constexpr TMsgBoxOptions mbxNoSound             = 0x8;
constexpr TMsgBoxOptions mbxNoCancel            = 0x1;
constexpr TMsgBoxOptions mbxNoAgain             = 0x10;
constexpr TMsgBoxOptions mbxForAll              = 0x20;
// clang-format on

// Kind, options and placement of the dialog component.
enum TMsgDlgKind { mkWarning, mkInformation, mkQuery, mkError, mkUser, mkApplication, mkWinLogo, mkUnknown };
enum TLumoMsgDlgOption { mdoInhibitCancel, mdoAutoHelpBtn, mdoShowCustomIcon, mdoGroupIgnoresHelp, mdoNoAgain,
                         mdoForAll };
using TLumoMsgDlgOptions = std::uint32_t;
constexpr TLumoMsgDlgOptions DlgOption(TLumoMsgDlgOption o) noexcept { return TLumoMsgDlgOptions(1) << o; }
constexpr bool HasDlgOption(TLumoMsgDlgOptions set, TLumoMsgDlgOption o) noexcept
{
    return (set & DlgOption(o)) != 0;
}
enum TMsgDlgAlignment { mdaScreenCentre, mdaScreenOffset, mdaFormCentre, mdaFormOffset };

// What the MsgBox options ask of the dialog: the highest kind and the highest placement given win.
struct MsgDlgSetup
{
    TMsgDlgKind kind = mkInformation;
    TMsgDlgAlignment alignment = mdaScreenCentre;
    TLumoMsgDlgOptions options = 0;
    bool sound = true;
};
MsgDlgSetup DialogSetup(TMsgBoxOptions options) noexcept;

// Buttons as the dialog shows them: no Cancel when cancel is inhibited, Help only with a help
// context when the help button is automatic, OK when nothing else is left.
TMsgDlgButtons EffectiveButtons(TMsgDlgButtons buttons, TLumoMsgDlgOptions options, int helpContext) noexcept;

// The button groups of the platform's message-box flag word (its low four bits, in this order).
enum TMsgDlgBtnGroup { bgOK, bgOKCancel, bgAbortRetryIgnore, bgYesNoCancel, bgYesNo, bgRetryCancel,
                       bgCancelTryContinue, bgUnknown };
// The group a button set makes: the set matched exactly, or without Help when
// mdoGroupIgnoresHelp is set; bgUnknown when it matches none.
TMsgDlgBtnGroup ButtonGroupOf(TMsgDlgButtons buttons, TLumoMsgDlgOptions options) noexcept;
// The buttons of a group; none for bgCancelTryContinue and bgUnknown, whose buttons the dialog
// does not have (it then shows OK).
TMsgDlgButtons GroupButtons(TMsgDlgBtnGroup group) noexcept;

// The message-box flag word: the group in bits 0-3, the kind by the low byte (10-1F error,
// 20-2F query, 30-3F warning, 40-4F information, 80-8F user, anything else unknown) and 4000
// for a help button.
constexpr int mbfHelp = 0x4000;
TMsgDlgBtnGroup FlagsGroup(int flags) noexcept;
TMsgDlgKind FlagsKind(int flags) noexcept;
// The word of a group and a kind; bgUnknown and the kinds without a flag add nothing.
int DlgTypeFlags(TMsgDlgBtnGroup group, TMsgDlgKind kind, bool help) noexcept;

inline const QString cSection = QStringLiteral("Dialogs");
inline const QString cForAllCaption = QStringLiteral("Platí pro všechny");
inline const QString cNoAgainCaption = QStringLiteral("Tuto zprávu již příště nezobrazovat");

// The key under which an answer is remembered: the message name, or, without one, the caption
// with a digest of the message, so that unrelated questions under one caption never share an
// answer.
QString MsgBoxKey(const QString& Caption, const QString& Message, const QString& MsgName);

// Remembered answers live in section "Dialogs" of the program's INI interface `ini`.
// One MsgBox call before the dialog shows: the message and the for-all caption split from Text,
// the options with mboForAll added for a "|" text, the remembered result (-1 none) and the
// initial state of the for-all box.
struct MsgBoxRequest
{
    QString Text;      // as the caller gave it
    QString Message;
    QString ForAllCaption;
    TMsgBoxOptions Options = 0;
    QString MsgName;
    QString Key;
    int Remembered = -1;
    bool ForAllChecked = false;
};
MsgBoxRequest PrepareMsgBox(const IniFile& store, const QString& Caption, const QString& Text,
                            TMsgBoxOptions Options, const QString& MsgName);
// After the dialog was shown: stores the answer when do-not-show-again was ticked and the for-all
// state when the message has a name.
void RememberMsgBox(IniFile& store, const MsgBoxRequest& request, int result, bool noAgain, bool forAll);

} // namespace kx
