/*
 * Tests the text layout of the information box and the life of the one shared box: created by
 * ShowInfo, changed by UpdateInfo and removed by HideInfo, with the hourglass cursor held
 * meanwhile. The time argument selects the behaviour: zero shows the box at once, a positive value
 * delays it, and a negative one shows a separate box for that long. Box, prefix and bounds are
 * global, so the fixture resets them after each test.
 */
#include "core/app/ProgressInfo.h"
#include "core/ui/ShowInfo.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct LayoutCase
{
    const char* name;
    const char16_t* text;
    int width;
    const char16_t* expected;
};

class InfoBoxTextTest : public ::testing::TestWithParam<LayoutCase>
{
};

// Each line gets five spaces on both sides. "abc" in width 10 leaves 7 to share, 3 before and 4
// after, which gives 8 and 9 spaces in all. Width 0 never cuts, a text of exactly the width stays
// whole, and only the first line is ever shortened.
TEST_P(InfoBoxTextTest, LaysOut)
{
    EXPECT_EQ(InfoBoxText(QString::fromUtf16(GetParam().text), GetParam().width),
              QString::fromUtf16(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, InfoBoxTextTest, ::testing::Values(
    LayoutCase{"OneLine",        u"Ukládání",                    0,  u"\n     Ukládání     \n"},
    LayoutCase{"LinesNeverCut",  u"první řádek je dlouhý\r\ndruhý\rtřetí", 0,
                                 u"\n     první řádek je dlouhý     \n     druhý     \n     třetí     "},
    LayoutCase{"Centred",        u"abc",                         10, u"\n        abc         \n"},
    LayoutCase{"CutFirstOnly",   u"0123456789012345678901234\nřádek delší než dvacet znaků", 20,
                                 u"\n     0123456...     \n     řádek delší než dvacet znaků     "},
    LayoutCase{"ExactWidth",     u"0123456789",                  10, u"\n     0123456789     \n"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class ShowInfoTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        HideInfo();
        InfoBound() = nullptr;
        InfoPrefix().clear();
    }

    // The override cursor is null when none is set, so that case counts as no hourglass.
    static bool HourglassShown()
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }
    // Searches all top-level windows, so it also finds boxes other than the shared one.
    static QList<tShowInfo*> VisibleBoxes()
    {
        QList<tShowInfo*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<tShowInfo*>(w); box && box->isVisible())
                boxes.append(box);
        return boxes;
    }
};

TEST_F(ShowInfoTest, SharedBoxIsCentredAndHoldsTheHourglass)
{
    InfoPrefix() = u"Kalorix: "_s;
    const QRect bound(100, 120, 600, 400);
    // The rectangle is captured by value because the global function is only reset in TearDown,
    // after the local has gone.
    InfoBound() = [bound] { return bound; };
    EXPECT_FALSE(HourglassShown());
    ShowInfo(u"Oprava databáze"_s);
    tShowInfo* box = SharedInfoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->Info(), u"Kalorix: Oprava databáze"_s);
    EXPECT_EQ(box->Background(), InfoColor());
    // Up to two pixels of difference are allowed, since halving odd sizes rounds.
    EXPECT_LE((box->geometry().center() - bound.center()).manhattanLength(), 2);
    EXPECT_TRUE(HourglassShown());

    UpdateInfo(u"Hotovo"_s);
    EXPECT_EQ(SharedInfoBox(), box);
    EXPECT_EQ(box->Info(), u"Kalorix: Hotovo"_s);

    HideInfo();
    EXPECT_EQ(SharedInfoBox(), nullptr);
    EXPECT_FALSE(HourglassShown());
}

TEST_F(ShowInfoTest, UpdateWhileWaitingChangesTheTextWithoutShowingEarly)
{
    // With a delay the shared box exists at once but stays hidden, so its text can already be
    // changed.
    ShowInfo(u"první"_s, 150);
    tShowInfo* box = SharedInfoBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Waiting());
    EXPECT_FALSE(box->isVisible());
    UpdateInfo(u"druhý"_s);
    EXPECT_FALSE(box->isVisible());
    // The ten seconds are only an upper limit; the wait ends as soon as the box appears.
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }, 10000));
    EXPECT_EQ(box->Info(), u"druhý"_s);
}

TEST_F(ShowInfoTest, ColourReplacesTheSharedBox)
{
    ShowInfo(u"a"_s);
    ShowInfo(u"b"_s, 0, QColor(Qt::yellow));
    ASSERT_NE(SharedInfoBox(), nullptr);
    EXPECT_EQ(SharedInfoBox()->Background(), QColor(Qt::yellow));
    EXPECT_EQ(SharedInfoBox()->Info(), u"b"_s);
    // A single visible box proves that the first one was removed and not merely covered.
    EXPECT_EQ(VisibleBoxes().size(), 1);
}

TEST_F(ShowInfoTest, FixedTimeBoxComesAndGoesBesideTheSharedBox)
{
    ShowInfo(u"sdílený"_s);
    tShowInfo* shared = SharedInfoBox();
    QList<QColor> seen;
    // Has to be queued before the next ShowInfo, which does not return until its time is up. The
    // timer fires during that wait and catches both boxes on screen.
    QTimer::singleShot(0, [&] {
        for (tShowInfo* box : VisibleBoxes())
            seen.append(box->Background());
    });
    ShowInfo(u"chvilku"_s, -500);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.contains(WaitColor()));
    EXPECT_EQ(SharedInfoBox(), shared);
    EXPECT_EQ(VisibleBoxes(), QList<tShowInfo*>{shared});
    EXPECT_EQ(shared->Info(), u"sdílený"_s);
    // The temporary box must not take the hourglass away with it, because the shared box still
    // needs it until HideInfo.
    EXPECT_TRUE(HourglassShown());
    HideInfo();
    EXPECT_FALSE(HourglassShown());
}

TEST_F(ShowInfoTest, ProgressHookShowsAndHidesTheSharedBox)
{
    ProgressInfo(u"Kopírování"_s);
    ASSERT_NE(SharedInfoBox(), nullptr);
    EXPECT_EQ(SharedInfoBox()->Info(), u"Kopírování"_s);
    // An empty text means that the work is over and removes the box.
    ProgressInfo(QString());
    EXPECT_EQ(SharedInfoBox(), nullptr);
}

} // namespace
} // namespace kx
