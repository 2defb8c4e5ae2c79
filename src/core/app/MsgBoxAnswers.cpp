/*
 * Translates between message-box options, button sets and the platform flag word, and keeps
 * remembered answers in the INI store. DialogSetup turns MsgBox options into dialog options, the
 * form that EffectiveButtons and ButtonGroupOf take. PrepareMsgBox runs before the dialog and
 * works out the texts, the key and any stored answer; RememberMsgBox takes the same request
 * afterwards, so both use the same keys.
 */
#include "core/app/MsgBoxAnswers.h"

#include "core/settings/IniFile.h"

#include <QCryptographicHash>

#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// One row of the table that ButtonCaption and ButtonName index directly by TMsgDlgBtn, so the rows
// must keep the order of that enum.
struct ButtonText
{
    const char16_t* name;
    const char16_t* caption;
};

// clang-format off
constexpr ButtonText cButtonTexts[] = {
    {u"Yes",      u"&Ano"},       {u"No",      u"&Ne"},     {u"OK",       u"OK"},
    {u"Cancel",   u"Storno"},     {u"Abort",   u"Pře&rušit"}, {u"Retry",  u"&Opakovat"},
    {u"Ignore",   u"Přeskoč&it"}, {u"All",     u"Všechny"}, {u"NoToAll",  u"Ne nic"},
    {u"YesToAll", u"Ano vše"},    {u"Help",    u"Nápověda"}, {u"Close",   u"Zavřít"},
};
// The buttons of the groups bgOK to bgRetryCancel.
constexpr TMsgDlgButtons cGroupButtons[] = {
    DefMsgButton, mbOKCancel, mbAbortRetryIgnore, mbYesNoCancel, mbYesNo,
    MsgDlgButton(mbRetry) | MsgDlgButton(mbCancel),
};
// clang-format on
constexpr int cGroupsWithButtons = int(std::size(cGroupButtons));

} // namespace

QString ButtonCaption(TMsgDlgBtn b)
{
    return QString::fromUtf16(cButtonTexts[b].caption);
}

QString ButtonName(TMsgDlgBtn b)
{
    return QString::fromUtf16(cButtonTexts[b].name);
}

int ButtonModalResult(TMsgDlgBtn b) noexcept
{
    // There is no default, so the return after the switch catches values outside the enum and
    // gives mrNone.
    switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    case mbClose: return mrClose;
    }
    return mrNone;
}

// Example: mbxQuery is 0x2106, bits 1, 2, 8 and 13. Bits 1 and 2 set the automatic help button and
// the custom icon, bit 8 gives kind 8 - 6 = 2 (mkQuery), and bit 13 gives alignment 0
// (mdaScreenCentre).
MsgDlgSetup DialogSetup(TMsgBoxOptions options) noexcept
{
    MsgDlgSetup s;
    s.sound = !HasOption(options, mboNoSound);
    if (HasOption(options, mboNoCancel))
        s.options |= DlgOption(mdoInhibitCancel);
    if (HasOption(options, mboAutoHelpBtn))
        s.options |= DlgOption(mdoAutoHelpBtn);
    if (HasOption(options, mboShowCustomIcon))
        s.options |= DlgOption(mdoShowCustomIcon);
    if (HasOption(options, mboNoAgain))
        s.options |= DlgOption(mdoNoAgain);
    if (HasOption(options, mboForAll))
        s.options |= DlgOption(mdoForAll);
    // The kind is the bit's distance from mboWarning, so both enums must keep the same order. A
    // later bit overwrites an earlier one; with none set the default of MsgDlgSetup stays.
    for (int bit = mboWarning; bit <= mboWinLogo; ++bit)
        if (HasOption(options, TMsgBoxOption(bit)))
            s.kind = TMsgDlgKind(bit - mboWarning);
    for (int bit = mboScreenCentre; bit <= mboFormOffset; ++bit)
        if (HasOption(options, TMsgBoxOption(bit)))
            s.alignment = TMsgDlgAlignment(bit - mboScreenCentre);
    return s;
}

TMsgDlgButtons EffectiveButtons(TMsgDlgButtons buttons, TLumoMsgDlgOptions options, int helpContext) noexcept
{
    if (HasDlgOption(options, mdoInhibitCancel))
        buttons &= ~MsgDlgButton(mbCancel);
    if (HasDlgOption(options, mdoAutoHelpBtn)) {
        if (helpContext != 0)
            buttons |= MsgDlgButton(mbHelp);
        else
            buttons &= ~MsgDlgButton(mbHelp);
    }
    // This comes last because the steps above can empty the set: Cancel alone with cancel
    // inhibited ends as OK. Help does not count as a way to answer, so Help alone gets OK beside
    // it.
    if ((buttons & ~MsgDlgButton(mbHelp)) == 0)
        buttons |= MsgDlgButton(mbOK);
    return buttons;
}

// Example: Yes, No and Help make bgYesNo when mdoGroupIgnoresHelp is set, and bgUnknown otherwise,
// since the comparison is exact.
TMsgDlgBtnGroup ButtonGroupOf(TMsgDlgButtons buttons, TLumoMsgDlgOptions options) noexcept
{
    if (HasDlgOption(options, mdoGroupIgnoresHelp))
        buttons &= ~MsgDlgButton(mbHelp);
    for (int g = 0; g < cGroupsWithButtons; ++g)
        if (cGroupButtons[g] == buttons)
            return TMsgDlgBtnGroup(g);
    return bgUnknown;
}

TMsgDlgButtons GroupButtons(TMsgDlgBtnGroup group) noexcept
{
    const int g = group;
    // The table ends at bgRetryCancel, so the range check keeps the two later groups from reading
    // past it.
    return g >= 0 && g < cGroupsWithButtons ? cGroupButtons[g] : 0;
}

TMsgDlgBtnGroup FlagsGroup(int flags) noexcept
{
    // The low four bits can hold 0 to 15; 7 to 15 name no group and become bgUnknown.
    const int g = flags & 0xF;
    return g <= bgCancelTryContinue ? TMsgDlgBtnGroup(g) : bgUnknown;
}

TMsgDlgKind FlagsKind(int flags) noexcept
{
    switch ((flags & 0xFF) >> 4) {
    case 1: return mkError;
    case 2: return mkQuery;
    case 3: return mkWarning;
    case 4: return mkInformation;
    case 8: return mkUser;
    default: return mkUnknown;
    }
}

// Example: bgYesNo, mkQuery and help give 4 | 0x20 | 0x4000 = 0x4024, from which FlagsGroup and
// FlagsKind read the same group and kind again. bgUnknown is written as 0, which reads back as
// bgOK.
int DlgTypeFlags(TMsgDlgBtnGroup group, TMsgDlgKind kind, bool help) noexcept
{
    int flags = group == bgUnknown ? 0 : int(group);
    switch (kind) {
    case mkError: flags |= 0x10; break;
    case mkQuery: flags |= 0x20; break;
    case mkWarning: flags |= 0x30; break;
    case mkInformation: flags |= 0x40; break;
    case mkUser: flags |= 0x80; break;
    default: break;
    }
    return help ? flags | mbfHelp : flags;
}

QString MsgBoxKey(const QString& Caption, const QString& Message, const QString& MsgName)
{
    // A named message keeps its key even when its wording or caption changes; only unnamed ones
    // depend on the text, through the first 16 hex digits of its SHA-1.
    if (!MsgName.isEmpty())
        return MsgName;
    // A fixed question keeps its key from run to run; a changed word makes it a new question.
    const QByteArray digest = QCryptographicHash::hash(Message.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return Caption + u'#' + QString::fromLatin1(digest).toUpper();
}

MsgBoxRequest PrepareMsgBox(const IniFile& store, const QString& Caption, const QString& Text,
                            TMsgBoxOptions Options, const QString& MsgName)
{
    MsgBoxRequest r;
    r.Text = Text;
    r.Options = Options;
    r.MsgName = MsgName;
    // Only the first bar splits: "Delete?|All|more" gives the message "Delete?" and the caption
    // "All|more".
    const qsizetype bar = Text.indexOf(u'|');
    if (bar >= 0) {
        r.Message = Text.left(bar);
        r.ForAllCaption = Text.mid(bar + 1);
        r.Options |= MsgBoxOption(mboForAll);
    } else {
        r.Message = Text;
    }
    // Covers both a text without a bar and one that ends in it, such as "Delete?|", which still
    // turns the for-all box on.
    if (r.ForAllCaption.isEmpty())
        r.ForAllCaption = cForAllCaption;
    r.Key = MsgBoxKey(Caption, r.Message, MsgName);
    // Tests r.Options, not the parameter, because a bar in the text may just have added mboForAll.
    if (HasOption(r.Options, mboForAll) && !MsgName.isEmpty())
        r.ForAllChecked = store.ReadBool(cSection, MsgName + u".chk"_s, false);
    if (HasOption(r.Options, mboNoAgain))
        r.Remembered = store.ReadInteger(cSection, r.Key, -1);
    return r;
}

void RememberMsgBox(IniFile& store, const MsgBoxRequest& request, int result, bool noAgain, bool forAll)
{
    // An answer is stored only when the box was offered and ticked, so an unticked box leaves an
    // earlier stored answer alone.
    if (HasOption(request.Options, mboNoAgain) && noAgain) {
        store.WriteInteger(cSection, request.Key, result);
        store.WriteString(cSection, request.Key + u".txt"_s, request.Text);
    }
    // The for-all state is written even when false, so unticking the box clears the state
    // PrepareMsgBox would read next time.
    if (HasOption(request.Options, mboForAll) && !request.MsgName.isEmpty())
        store.WriteBool(cSection, request.MsgName + u".chk"_s, forAll);
}

} // namespace kx
