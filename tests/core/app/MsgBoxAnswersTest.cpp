/*
 * Checks the parts of a message box that need no window: turning option bits into a dialog setup,
 * choosing its buttons, packing a button group and kind into one int and reading them back, and
 * preparing a request. The named option sets are compared at compile time. Table tests pass one
 * case at a time through DialogSetup or the flag functions, while the request test works on a
 * settings store in a temporary directory.
 */
#include "core/app/MsgBoxAnswers.h"
#include "core/settings/VexIniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;
using namespace Qt::Literals::StringLiterals;

// The named option sets are the option bits they list.
static_assert(DefBoxOptions == (MsgBoxOption(mboAutoHelpBtn) | MsgBoxOption(mboShowCustomIcon) | MsgBoxOption(mboScreenCentre)));
// A changed bit in one of these sets stops the build instead of failing a test run.
static_assert(mbxUserForAll == (DefBoxOptions | MsgBoxOption(mboUser) | MsgBoxOption(mboForAll)));
static_assert(mbxErrorNoAgain == (DefBoxOptions | MsgBoxOption(mboError) | MsgBoxOption(mboNoAgain)));

struct SetupCase
{
    TMsgBoxOptions options;
    TMsgDlgKind kind;
    TMsgDlgAlignment alignment;
    TLumoMsgDlgOptions dlgOptions;
    bool sound;
};

class DialogSetupTest : public ::testing::TestWithParam<SetupCase>
{
};

TEST_P(DialogSetupTest, HighestKindAndPlacementWin)
{
    const SetupCase& c = GetParam();
    const MsgDlgSetup s = DialogSetup(c.options);
    // Options may hold several kinds at once, and one must win: mbxQuery with mbxError gives
    // mkError. With no kind bit the result is mkInformation.
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.alignment, c.alignment);
    // mbxNoCancel, mbxNoSound, mbxNoAgain and mbxForAll don't bring in the default options, so the
    // case that joins them expects neither bit of kDef.
    EXPECT_EQ(s.options, c.dlgOptions);
    // Sound is on unless it is switched off, and it is reported here rather than as a dialog
    // option.
    EXPECT_EQ(s.sound, c.sound);
}

// The dialog's counterpart of DefBoxOptions; the placement bit is left out because it ends up in
// the alignment.
constexpr TLumoMsgDlgOptions kDef = DlgOption(mdoAutoHelpBtn) | DlgOption(mdoShowCustomIcon);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, DialogSetupTest, ::testing::Values(
    SetupCase{0,                                  mkInformation, mdaScreenCentre, 0,                                   true},
    SetupCase{mbxWarrning,                        mkWarning,     mdaScreenCentre, kDef,                                true},
    SetupCase{mbxQuery | mbxError,                mkError,       mdaScreenCentre, kDef,                                true},
    SetupCase{MsgBoxOption(mboWinLogo) | mbxUser, mkWinLogo,     mdaScreenCentre, kDef,                                true},
    SetupCase{mbxInformation | MsgBoxOption(mboFormOffset) | MsgBoxOption(mboScreenOffset),
                                                  mkInformation, mdaFormOffset,   kDef,                                true},
    SetupCase{mbxNoCancel | mbxNoSound | mbxNoAgain | mbxForAll,
                                                  mkInformation, mdaScreenCentre,
              DlgOption(mdoInhibitCancel) | DlgOption(mdoNoAgain) | DlgOption(mdoForAll),                          false}));
// clang-format on

TEST(MsgBoxButtons, CancelInhibitedHelpFollowsTheContextOkWhenEmpty)
{
    const TLumoMsgDlgOptions autoHelp = DlgOption(mdoAutoHelpBtn);
    // Taking Cancel out of OK and Cancel leaves OK alone.
    EXPECT_EQ(EffectiveButtons(mbOKCancel, DlgOption(mdoInhibitCancel), 0), DefMsgButton);
    // With automatic help the last argument decides: 7 adds the Help button, and 0 in the next
    // check removes one that was asked for.
    EXPECT_EQ(EffectiveButtons(mbYesNo, autoHelp, 7), mbYesNo | MsgDlgButton(mbHelp));
    EXPECT_EQ(EffectiveButtons(mbYesNo | MsgDlgButton(mbHelp), autoHelp, 0), mbYesNo);
    // Help alone doesn't count as a way to answer, so the default button joins it.
    EXPECT_EQ(EffectiveButtons(MsgDlgButton(mbHelp), 0, 0), MsgDlgButton(mbHelp) | DefMsgButton);
    EXPECT_EQ(EffectiveButtons(MsgDlgButton(mbCancel), DlgOption(mdoInhibitCancel), 0), DefMsgButton);
}

struct FlagsCase
{
    int flags;
    TMsgDlgBtnGroup group;
    TMsgDlgKind kind;
    // Can differ from flags, because an unknown group or kind writes zero bits: 0x1F comes back as
    // 0x10, 0x57 as 0x00.
    int readBack;  // the word of that group and kind, help left out
};

class DlgTypeFlagsTest : public ::testing::TestWithParam<FlagsCase>
{
};

// Take 0x134: the low digit 4 gives bgYesNo, the next digit 3 gives mkWarning, and the bit above
// the low byte is dropped, so writing gives 0x34.
TEST_P(DlgTypeFlagsTest, GroupByTheLowBitsKindByTheLowByte)
{
    const FlagsCase& c = GetParam();
    EXPECT_EQ(FlagsGroup(c.flags), c.group);
    EXPECT_EQ(FlagsKind(c.flags), c.kind);
    EXPECT_EQ(DlgTypeFlags(c.group, c.kind, false), c.readBack);
    EXPECT_EQ(DlgTypeFlags(c.group, c.kind, true), c.readBack | mbfHelp);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Words, DlgTypeFlagsTest, ::testing::Values(
    FlagsCase{0x00,   bgOK,                mkUnknown,     0x00},
    FlagsCase{0x11,   bgOKCancel,          mkError,       0x11},
    FlagsCase{0x1F,   bgUnknown,           mkError,       0x10},
    FlagsCase{0x22,   bgAbortRetryIgnore,  mkQuery,       0x22},
    FlagsCase{0x33,   bgYesNoCancel,       mkWarning,     0x33},
    FlagsCase{0x44,   bgYesNo,             mkInformation, 0x44},
    FlagsCase{0x4045, bgRetryCancel,       mkInformation, 0x45},
    FlagsCase{0x86,   bgCancelTryContinue, mkUser,        0x86},
    FlagsCase{0x57,   bgUnknown,           mkUnknown,     0x00},
    FlagsCase{0x90,   bgOK,                mkUnknown,     0x00},
    FlagsCase{0x134,  bgYesNo,             mkWarning,     0x34}));
// clang-format on

TEST(MsgBoxButtonGroups, ExactMatchOrIgnoringHelp)
{
    const TMsgDlgButtons help = MsgDlgButton(mbHelp);
    const TLumoMsgDlgOptions ignores = DlgOption(mdoGroupIgnoresHelp);
    // The loop relies on the groups from bgOK to bgRetryCancel having consecutive values.
    for (int g = bgOK; g <= bgRetryCancel; ++g) {
        const auto group = TMsgDlgBtnGroup(g);
        EXPECT_EQ(ButtonGroupOf(GroupButtons(group), 0), group);
        // One extra button breaks an exact match, unless the option says that Help is ignored.
        EXPECT_EQ(ButtonGroupOf(GroupButtons(group) | help, 0), bgUnknown);
        EXPECT_EQ(ButtonGroupOf(GroupButtons(group) | help, ignores), group);
    }
    EXPECT_EQ(GroupButtons(bgYesNoCancel), mbYesNoCancel);
    EXPECT_EQ(ButtonGroupOf(MsgDlgButton(mbYes) | MsgDlgButton(mbAll), ignores), bgUnknown);
    EXPECT_EQ(ButtonGroupOf(0, 0), bgUnknown);
    // This group has no button set, so 0 stands for it and for bgUnknown alike; ButtonGroupOf
    // turns 0 into bgUnknown, and the round trip above can't include this group.
    EXPECT_EQ(GroupButtons(bgCancelTryContinue), 0u);
    EXPECT_EQ(GroupButtons(bgUnknown), 0u);
}

TEST(MsgBoxRequest, SplitsTheForAllCaptionAndKeysByNameOrMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after dir, so the store is destroyed before its directory is removed.
    tVexIniFile store(dir.filePath(u"settings.ini"_s));
    // Only the first "|" splits the text; later ones stay in the caption. Finding one also
    // switches on mboForAll, which mbxQuery doesn't contain.
    MsgBoxRequest r = PrepareMsgBox(store, u"Potvrzení"_s, u"Vložit?|Všem|dalším"_s, mbxQuery, QString());
    EXPECT_EQ(r.Message, u"Vložit?"_s);
    EXPECT_EQ(r.ForAllCaption, u"Všem|dalším"_s);
    EXPECT_TRUE(HasOption(r.Options, mboForAll));
    // -1 means no remembered answer, as expected of a new store.
    EXPECT_EQ(r.Remembered, -1);

    r = PrepareMsgBox(store, u"Potvrzení"_s, u"Vložit?"_s, mbxQuery, u"Jmeno"_s);
    EXPECT_EQ(r.Key, u"Jmeno"_s);
    // The caption has a default even when the option is off.
    EXPECT_EQ(r.ForAllCaption, u"Platí pro všechny"_s);
    EXPECT_FALSE(HasOption(r.Options, mboForAll));

    // Without a name the key is made from both title and message, so changing either gives a
    // different key.
    const QString a = MsgBoxKey(u"Pozor"_s, u"Smazat A?"_s, QString());
    EXPECT_TRUE(a.startsWith(u"Pozor#"_s));
    EXPECT_NE(a, MsgBoxKey(u"Pozor"_s, u"Smazat B?"_s, QString()));
    EXPECT_NE(a, MsgBoxKey(u"Jinak"_s, u"Smazat A?"_s, QString()));
}
