// What the status line says about the field under the mouse.

#include "MainWindowFixture.h"

#include "core/ui/EditN.h"

#include <QStatusBar>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class StatusLineTest : public test::MainWindowFixture
{};

TEST_F(StatusLineTest, TheRangeOfTheFieldUnderTheMouseShowsWhileTheValueBreaksItAndGoesOnceItKeepsIt)
{
    Start();
    T_MainVyp* window = OpenCopy(u"kancelare"_s);
    ASSERT_TRUE(window);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    Pump();
    auto* field = window->findChild<TEditN*>(u"UzPodlU"_s);
    ASSERT_TRUE(field);
    const QString range = u"Hodnota musí být větší nebo rovna 1"_s;
    const auto shown = [&] { return main->statusBar()->currentMessage(); };
    // Moving onto the status bar first makes the next move a fresh entry into the field. With the
    // pointer already there, a repeated call would stay inside it and could read an old message.
    const auto hover = [&] {
        QTest::mouseMove(main->statusBar());
        Pump();
        QTest::mouseMove(field->Edit());
        Pump();
        return shown();
    };
    EXPECT_EQ(hover(), QString()) << "the stored value keeps the range";

    field->Edit()->setFocus();
    Pump();
    // Selecting the old text lets the typed digit replace it instead of joining it.
    field->Edit()->selectAll();
    QTest::keyClicks(field->Edit(), u"0"_s);
    Pump();
    EXPECT_EQ(hover(), range) << "0 breaks it";

    // Above the building's storeys above ground, as the compartment's own check wants.
    field->Edit()->selectAll();
    QTest::keyClicks(field->Edit(), u"6"_s);
    // Tab leaves the field before the value is read back as 6.
    QTest::keyClick(field->Edit(), Qt::Key_Tab);
    Pump();
    EXPECT_EQ(field->GetInteger(), 6);
    // Read before the mouse moves again, so the message must have gone with the corrected value
    // alone.
    EXPECT_EQ(shown(), QString()) << "6 keeps it";
    EXPECT_EQ(hover(), QString());
}

} // namespace
