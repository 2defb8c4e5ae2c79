/*
 * Drives small controls through their public calls and reads the result back from getters,
 * rendered pixels or recorded callbacks. The label is stepped by calling Tick by hand, so no test
 * of blinking waits for a timer. The combo box, the tab control and the help dialog are really
 * shown, since popups, visibility and key events depend on it. Help requests travel from the
 * dialog through a service registered with SetHelpService, here a recorder that only collects
 * strings.
 */
#include "core/app/HelpService.h"
#include "core/ui/DRLabel.h"
#include "core/ui/HelpDialog.h"
#include "core/ui/MyComboBox.h"
#include "core/ui/PageControlEx.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

TEST(DRLabel, DeepAcceptsOnlyOneOrTwo)
{
    TDRLabel label;
    label.setText(u"Požární úsek"_s);
    const QSize oneDeep = label.sizeHint();
    label.SetDeep(2);
    EXPECT_EQ(label.Deep(), 2);
    // Depth 2 costs one pixel each way: a hint of 60 x 17 would become 61 x 18.
    EXPECT_EQ(label.sizeHint(), oneDeep + QSize(1, 1));
    label.SetDeep(0);
    EXPECT_EQ(label.Deep(), 2);
    label.SetDeep(3);
    EXPECT_EQ(label.Deep(), 2);
}

TEST(DRLabel, TextInTheBackgroundColourIsNotDrawnAtAll)
{
    TDRLabel label;
    label.setText(u"XXXXXXXX"_s);
    label.resize(120, 30);
    label.SetColor(QColor(200, 220, 240));
    label.SetFontColor(QColor(200, 220, 240));
    // The black shadow and the running blink are there to be caught: drawing either would leave a
    // pixel of another colour.
    label.SetShadowColor(Qt::black);
    label.SetBlink(blBlink);
    const QImage image = label.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(QColor(image.pixel(x, y)), QColor(200, 220, 240)) << x << "," << y;
    label.SetBlink(blNone);
}

TEST(DRLabel, BlinkingAlternatesAndRestoresTheFontColour)
{
    TDRLabel label;
    label.SetColor(Qt::white);
    label.SetFontColor(Qt::red);
    label.SetBlink(blBlink);
    EXPECT_TRUE(label.Blinking());
    label.Tick();
    EXPECT_EQ(label.FontColor(), QColor(Qt::white));
    label.Tick();
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    // An odd tick leaves the text hidden in white, so the change of mode has to bring red back
    // before the new cycle starts.
    label.Tick();
    label.SetBlink(blHiLo);
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
    label.Tick();
    EXPECT_EQ(label.FontColor(), label.HiColor());
    label.Tick();
    EXPECT_EQ(label.FontColor(), label.LoColor());
    // Switched off while LoColor is showing; the colour given to SetFontColor has to return.
    label.SetBlink(blNone);
    EXPECT_FALSE(label.Blinking());
    EXPECT_EQ(label.FontColor(), QColor(Qt::red));
}

TEST(MyComboBox, HighlightedItemAsksForItsHintAndCloseUpHidesIt)
{
    TMyComboBox combo;
    combo.addItems({u"Nehořlavé"_s, u"Hořlavé"_s, u"Jiné"_s});
    QList<int> asked;
    // The handler supplies the hint by setting the tooltip, so ShownHint can be right only if it
    // is taken after this call.
    combo.OnSelChage = [&](QObject* sender, int index) {
        EXPECT_EQ(sender, &combo);
        asked << index;
        combo.setToolTip(u"Položka %1"_s.arg(index));
    };
    int closed = 0;
    combo.OnCloseUp = [&](QObject*) { ++closed; };
    combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    EXPECT_TRUE(combo.inDrop);
    combo.view()->setCurrentIndex(combo.model()->index(1, 0));
    EXPECT_EQ(asked, (QList<int>{0, 1}));  // opening highlights the current item first
    EXPECT_EQ(combo.ShownHint(), u"Položka 1"_s);
    combo.hidePopup();
    EXPECT_FALSE(combo.inDrop);
    EXPECT_TRUE(combo.ShownHint().isEmpty());
    EXPECT_EQ(closed, 1);
}

TEST(PageControlEx, ShowsNoTabs)
{
    TPageControlEx pages;
    pages.addTab(new QWidget, u"1"_s);
    pages.addTab(new QWidget, u"2"_s);
    pages.show();
    EXPECT_FALSE(pages.tabBar()->isVisible());
    pages.setCurrentIndex(1);
    EXPECT_EQ(pages.currentIndex(), 1);
}

namespace {

struct HelpRecorder : HelpService
{
    // Joined with a bar, so that one string comparison checks both arguments.
    void CallHelp(const QString& keyword, const QString& caption) override { calls << keyword + u'|' + caption; }
    void HelpContext(const QString&, int) override {}
    QStringList calls;
};

} // namespace

TEST(HelpDialog, HelpButtonAndF1AskTheMainWindowsHelp)
{
    HelpRecorder help;
    T_HelpDialog dlg;
    dlg.setWindowTitle(u"Nastavení"_s);
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_F1);  // nothing registered yet: no help, no failure
    SetHelpService(&help);
    QTest::keyClick(&dlg, Qt::Key_F1);
    // Qt reports a click on the title bar's help button as this event.
    QEvent whatsThis(QEvent::EnterWhatsThisMode);
    QApplication::sendEvent(&dlg, &whatsThis);
    // The recorder lives on this stack frame, so it is unregistered before it goes out of scope.
    SetHelpService(nullptr);
    // Two entries for three requests, as the F1 pressed before registration left none.
    EXPECT_EQ(help.calls, (QStringList{u"T_HelpDialog|Nastavení"_s, u"T_HelpDialog|Nastavení"_s}));
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}
