#include "core/app/MsgBoxAnswers.h"
#include "core/settings/VexIniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kx;
using namespace Qt::Literals::StringLiterals;

// The named option sets are the option bits they list.
static_assert(DefBoxOptions == (MsgBoxOption(mboAutoHelpBtn) | MsgBoxOption(mboShowCustomIcon) | MsgBoxOption(mboScreenCentre)));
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
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.alignment, c.alignment);
    EXPECT_EQ(s.options, c.dlgOptions);
    EXPECT_EQ(s.sound, c.sound);
}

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
    EXPECT_EQ(EffectiveButtons(mbOKCancel, DlgOption(mdoInhibitCancel), 0), DefMsgButton);
    EXPECT_EQ(EffectiveButtons(mbYesNo, autoHelp, 7), mbYesNo | MsgDlgButton(mbHelp));
    EXPECT_EQ(EffectiveButtons(mbYesNo | MsgDlgButton(mbHelp), autoHelp, 0), mbYesNo);
    EXPECT_EQ(EffectiveButtons(MsgDlgButton(mbHelp), 0, 0), MsgDlgButton(mbHelp) | DefMsgButton);
    EXPECT_EQ(EffectiveButtons(MsgDlgButton(mbCancel), DlgOption(mdoInhibitCancel), 0), DefMsgButton);
}

TEST(MsgBoxRequest, SplitsTheForAllCaptionAndKeysByNameOrMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tVexIniFile store(dir.filePath(u"settings.ini"_s));
    MsgBoxRequest r = PrepareMsgBox(store, u"Potvrzení"_s, u"Vložit?|Všem|dalším"_s, mbxQuery, QString());
    EXPECT_EQ(r.Message, u"Vložit?"_s);
    EXPECT_EQ(r.ForAllCaption, u"Všem|dalším"_s);
    EXPECT_TRUE(HasOption(r.Options, mboForAll));
    EXPECT_EQ(r.Remembered, -1);

    r = PrepareMsgBox(store, u"Potvrzení"_s, u"Vložit?"_s, mbxQuery, u"Jmeno"_s);
    EXPECT_EQ(r.Key, u"Jmeno"_s);
    EXPECT_EQ(r.ForAllCaption, u"Platí pro všechny"_s);
    EXPECT_FALSE(HasOption(r.Options, mboForAll));

    const QString a = MsgBoxKey(u"Pozor"_s, u"Smazat A?"_s, QString());
    EXPECT_TRUE(a.startsWith(u"Pozor#"_s));
    EXPECT_NE(a, MsgBoxKey(u"Pozor"_s, u"Smazat B?"_s, QString()));
    EXPECT_NE(a, MsgBoxKey(u"Jinak"_s, u"Smazat A?"_s, QString()));
}
