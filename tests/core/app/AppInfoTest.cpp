/*
 * Checks how TAppInfo stacks status messages, delays and hides them, and how its IAppStatus, the
 * percentage arithmetic and the program-wide AppInfo service behave. A recording subclass
 * overrides the display hooks, so each show, hide and text update lands in one list in call order,
 * and most tests compare that list. Delays are measured in a tick that belongs to the class, which
 * the fixture shortens and puts back. Timed tests wait with QTest::qWait or qWaitFor, because
 * these keep Qt's events running meanwhile.
 */
#include "core/app/AppInfo.h"

#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace kx {
namespace {

// A display that writes down what it is asked to do.
class RecordingAppInfo : public TAppInfo
{
public:
    using TAppInfo::UpdateInfo;
    // An override hides inherited overloads of the same name, so the using declaration above keeps
    // them callable on this class.
    void UpdateInfo(const QString& text) override { events.append(u"update "_s + text); }
    QStringList events;

protected:
    void InternalShow() override { events.append(u"show"_s); }
    void InternalHide() override { events.append(u"hide"_s); }
};

class AppInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tick is shared by every TAppInfo, so the old value is saved before it is replaced;
        // otherwise the short one would leak into later tests.
        fTick = TAppInfo::DelayTick();
        TAppInfo::SetDelayTick(5ms);  // a wait of 1 s is 50 ms here
    }
    // Runs even when an ASSERT ends the test early, so the tick is restored then too.
    void TearDown() override { TAppInfo::SetDelayTick(fTick); }

    // gtest builds a new fixture for each test, so each one starts with no status open and no
    // events.
    std::shared_ptr<RecordingAppInfo> fInfo = std::make_shared<RecordingAppInfo>();
    std::chrono::milliseconds fTick{};
};

TEST_F(AppInfoTest, StatusClosedBeforeItsDelayIsNeverShown)
{
    fInfo->ShowInfo(u"Načítání"_s, 2);
    // Visible tells that a status is open, not that it has been drawn: the event list below holds
    // no "show".
    EXPECT_TRUE(fInfo->Visible());
    EXPECT_TRUE(fInfo->DelayPending());
    QTest::qWait(50);  // half the delay
    fInfo->HideInfo();
    EXPECT_FALSE(fInfo->DelayPending());
    QTest::qWait(150);  // well past the delay
    // Hiding reaches InternalHide even for a status that was never drawn, so an implementation has
    // to accept a hide without a show before it.
    EXPECT_EQ(fInfo->events, QStringList{u"hide"_s});
    EXPECT_FALSE(fInfo->Visible());
}

TEST_F(AppInfoTest, DelayedStatusShowsWhenTheDelayRunsOut)
{
    fInfo->ShowInfo(u"Načítání"_s, 1);
    EXPECT_TRUE(fInfo->events.isEmpty());
    // The wait ends as soon as an event arrives; 10 s is only the limit for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fInfo->events.isEmpty(); }, 10000));
    EXPECT_EQ(fInfo->events, (QStringList{u"show"_s, u"update Načítání"_s}));
    EXPECT_FALSE(fInfo->DelayPending());
    fInfo->HideInfo();
    EXPECT_EQ(fInfo->events.last(), u"hide"_s);
}

// A display whose user has cancelled.
class CancelledAppInfo : public RecordingAppInfo
{
public:
    bool ProcessTerminated() override { return true; }
};

TEST_F(AppInfoTest, CancelEndsTheDelayWithoutShowing)
{
    auto cancelled = std::make_shared<CancelledAppInfo>();
    cancelled->ShowInfo(u"Načítání"_s, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cancelled->DelayPending(); }, 10000));
    EXPECT_TRUE(cancelled->events.isEmpty());
    // Cancelling ends the wait, not the status, which stays open.
    EXPECT_TRUE(cancelled->Visible());
}

TEST_F(AppInfoTest, NestedProgressHideShowsTheOuterStatusAgain)
{
    fInfo->ShowProgress(u"Vnější"_s, 10);
    fInfo->ShowProgress(u"Vnitřní"_s, 50);
    EXPECT_EQ(fInfo->MaxProgress(), 50u);
    // One call closes only the inner status. The outer text is written again as an update, with no
    // second "show" and no "hide", and its maximum of 10 comes back.
    fInfo->HideInfo();
    EXPECT_EQ(fInfo->events,
              (QStringList{u"show"_s, u"update Vnější"_s, u"update Vnitřní"_s, u"update Vnější"_s}));
    EXPECT_EQ(fInfo->MaxProgress(), 10u);
    EXPECT_EQ(fInfo->CurrentText(), u"Vnější"_s);
    fInfo->HideInfo();
    EXPECT_EQ(fInfo->events.last(), u"hide"_s);
    EXPECT_EQ(fInfo->MaxProgress(), 0u);
    EXPECT_FALSE(fInfo->Visible());
}

TEST_F(AppInfoTest, HideAllClosesEveryStatus)
{
    fInfo->ShowInfo(u"a"_s);
    fInfo->ShowInfo(u"b"_s);
    fInfo->ShowInfo(u"c"_s);
    // With true all three statuses go in one step and give a single "hide"; a plain call would
    // close only "c".
    fInfo->HideInfo(true);
    EXPECT_FALSE(fInfo->Visible());
    EXPECT_EQ(fInfo->events.last(), u"hide"_s);
    fInfo->HideInfo();  // nothing open: nothing happens
    EXPECT_EQ(fInfo->events.count(u"hide"_s), 1);
}

TEST_F(AppInfoTest, PercentageIsShownOnlyWhenItChanges)
{
    fInfo->ShowInfo(u"Výpočet"_s);  // maximum 0 counts as 100
    fInfo->events.clear();
    fInfo->UpdateProgress(37);
    fInfo->UpdateProgress(37);
    // The number is padded to three places: 37 has two blanks before it, 100 has one.
    EXPECT_EQ(fInfo->events, QStringList{u"update Výpočet (hotovo  37 %)"_s});

    fInfo->ShowProgress(u"Soubory"_s, 400);
    fInfo->events.clear();
    // 200 * 100 / 400 is 50, and 201 gives 50.25, cut to 50, so the second call adds no event.
    fInfo->UpdateProgress(200);
    fInfo->UpdateProgress(201);  // still 50 %
    fInfo->UpdateProgress(400);
    EXPECT_EQ(fInfo->events,
              (QStringList{u"update Soubory (hotovo  50 %)"_s, u"update Soubory (hotovo 100 %)"_s}));
}

TEST_F(AppInfoTest, NegativeWaitShowsAMessageOnlyForTheFirstStatus)
{
    fInfo->ShowInfo(u"Hotovo"_s, -1);
    // With nothing open, a negative wait shows and hides within the one call, so no HideInfo is
    // needed afterwards.
    EXPECT_EQ(fInfo->events, (QStringList{u"show"_s, u"update Hotovo"_s, u"hide"_s}));
    EXPECT_FALSE(fInfo->Visible());

    fInfo->events.clear();
    fInfo->ShowInfo(u"Vnější"_s);
    fInfo->ShowInfo(u"Vnitřní"_s, -1);  // an outer status is open: shown and kept
    EXPECT_EQ(fInfo->CurrentText(), u"Vnitřní"_s);
}

TEST_F(AppInfoTest, AppStatusForwardsToItsOwner)
{
    const std::shared_ptr<IAppStatus> status = fInfo->GetAppStatus();
    status->ShowProgress(u"Synchronizace"_s, 4, 3);
    EXPECT_TRUE(fInfo->Visible());
    EXPECT_EQ(fInfo->MaxProgress(), 4u);
    // 1 of the maximum 4 set through the same object gives 25 %.
    status->UpdateProgress(1, 3);
    EXPECT_EQ(fInfo->events.last(), u"update Synchronizace (hotovo  25 %)"_s);
    status->HideInfo(3);
    EXPECT_FALSE(fInfo->Visible());
}

// TAppStatus keeps its text without the percentage.
class RecordingAppStatus : public TAppStatus
{
public:
    void UpdateInfo(const QString& text, int section) override
    {
        // The section number goes first, so the test also sees which section a text was sent to.
        shown.append(QString::number(section) + u" "_s + text);
    }
    QStringList shown;
};

TEST(AppStatusTest, PercentageIsAddedToTheBareText)
{
    RecordingAppStatus status;
    status.ShowInfo(u"Import"_s, 2);
    status.UpdateProgress(50, 2);
    // The percentage is put behind "Import", not behind the text last shown, which already ends in
    // "(hotovo  50 %)".
    status.UpdateProgress(60, 2);
    // An error is given no section here and arrives with -1.
    status.ShowError(u"Chyba"_s);
    EXPECT_EQ(status.shown, (QStringList{u"2 Import"_s, u"2 Import (hotovo  50 %)"_s,
                                         u"2 Import (hotovo  60 %)"_s, u"-1 Chyba"_s}));
}

struct PercentCase
{
    std::uint32_t position;
    std::uint32_t max;
    std::uint32_t percent;
};

class ProgressPercentTest : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(ProgressPercentTest, Computes)
{
    // A maximum of 0 makes the position itself the percentage. Otherwise the fraction is dropped,
    // so 1 of 3 gives 33.
    EXPECT_EQ(ProgressPercent(GetParam().position, GetParam().max), GetParam().percent);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ProgressPercentTest, ::testing::Values(
    PercentCase{37,          0,           37},
    PercentCase{1,           3,           33},
    PercentCase{50'000'000,  100'000'000, 50},    // position * 100 beyond 32 bits
    PercentCase{4'000'000'000u, 4'000'000'000u, 100}));
// clang-format on

TEST(AppInfoGlobalTest, TheProgramsServiceShowsNothingAndNeverCancels)
{
    IAppInfo& info = AppInfo();
    EXPECT_FALSE(info.ProcessTerminated());
    EXPECT_EQ(info.GetInfoWindows(), nullptr);
    info.ShowInfo(u"x"_s);
    EXPECT_TRUE(info.Visible());
    // Opened through AppInfo() and closed through AppStatus(): both work on the same statuses. The
    // object outlives the test, so the status must not stay open.
    AppStatus().HideInfo(0);
    EXPECT_FALSE(info.Visible());
}

} // namespace
} // namespace kx
