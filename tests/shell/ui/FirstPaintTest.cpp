/*
 * Checks that a calculation window opened at program start gets painted without further input.
 * PaintCounter sits as an event filter on the application and counts paints that belong to a
 * CalcWindow, while the fixture points the home variables at a temporary directory. The test shows
 * the main window, opens a document from the event loop and then waits for the counter to leave
 * zero.
 */
#include "core/SettingsFixture.h"
#include "support/Examples.h"

#include "shell/ui/MainKalorix.h"
#include "workspace/ui/CalcWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Counts the paint events of calculation windows and of everything inside them.
class PaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A paint event goes to the widget that is painted, often a deep child, so the parents are
        // climbed until a CalcWindow is met. The break counts an event once even if such windows
        // were nested.
        if (e->type() == QEvent::Paint)
            for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
                if (qobject_cast<CalcWindow*>(w)) {
                    ++Paints;
                    break;
                }
        return false;
    }
};

class FirstPaintTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing; TearDown relies on this difference.
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            saved.append({v, qgetenv(v)});
        const QString home = dir.filePath(u"home"_s);
        QDir().mkpath(home + u"/run"_s);
        // Qt expects the runtime directory to be accessible to its owner alone.
        QFile::setPermissions(home + u"/run"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + u"/.config"_s));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + u"/.local/share"_s));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + u"/run"_s));
        qApp->installEventFilter(&counter);
    }
    void TearDown() override
    {
        // The filter is taken off before the window goes, so its closing is not counted.
        qApp->removeEventFilter(&counter);
        main.reset();
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        test::SettingsFixture::TearDown();
    }

    QList<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<T_MainKalorix> main;
    PaintCounter counter;
};

TEST_F(FirstPaintTest, TheCalculationWindowPaintsOnceTheProgramStartsWithADocument)
{
    // As the program starts: the main window shown, the document opened from the command line.
    const QString document = dir.filePath(u"kancelare.kxc"_s);
    ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"kancelare"_s), document));
    main = std::make_unique<T_MainKalorix>(MainOptions{});
    main->show();
    QTimer::singleShot(0, main.get(), [this, document] { main->OpenStartFiles({document}); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->CalcWindows().isEmpty(); }, 20000));
    CalcWindow* window = main->ActiveCalcWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->updatesEnabled());
    EXPECT_TRUE(main->updatesEnabled());
    // No input or other event comes: what the opening left to paint is all that paints it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return counter.Paints > 0; }, 3000)) << "the window stays unpainted";
}

} // namespace
