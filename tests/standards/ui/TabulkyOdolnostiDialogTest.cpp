/*
 * Tests the window in which usages are ticked in two linked trees, and the VyberPouziti calls that
 * open it for a list of ids or a bit mask. Several tests prepare the window directly and drive its
 * nodes and buttons, while the modal paths need a ModalDriver set up before the blocking call. The
 * availability check and the definition store are global hooks that point into the fixture. They
 * are set before a test and cleared after it.
 */
#include "core/SettingsFixture.h"
#include "core/settings/IniFile.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"

#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "support/MemoryIni.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class UsageWindow : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // 15 is 1 + 2 + 4 + 8, the lowest four bits of the mask, which stand for 02.1.a to 02.1.d.
        definitions.values[u"TabulkyOdolnosti/Definice"_s] = u"Stěny=15"_s;
        // The hook reads the member at the time of the call, so a test can still switch
        // availability off after SetUp.
        SetUsageTablesAvailability([this] { return available; });
        SetUsageTablesDefinitionStore([this]() -> IniFile* { return &definitions; });
    }
    void TearDown() override
    {
        // Both hooks hold a pointer to this fixture. They are cleared before it is destroyed, or a
        // later call would reach a dead object.
        SetUsageTablesAvailability({});
        SetUsageTablesDefinitionStore({});
        SettingsFixture::TearDown();
    }
    // A click on the state picture of a node, as the user makes it.
    static void clickBox(QTreeWidget* tv, QTreeWidgetItem* item)
    {
        QStyleOptionViewItem opt;
        opt.initFrom(tv);
        opt.rect = tv->visualItemRect(item);
        // The style reserves room for the box only when the option says that there is one. Without
        // this flag the rectangle would not be that of the tick box.
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect box = tv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, tv);
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, box.center());
    }

    bool available = true;
    test::MemoryIni definitions;
};

TEST_F(UsageWindow, NoWindowWithoutTheDatabase)
{
    available = false;
    QString ids = u"02.1.a"_s;
    std::uint64_t mask = 5;
    EXPECT_FALSE(VyberPouziti(ids, tzNormaAll, true, false));
    EXPECT_FALSE(VyberPouziti(mask, tzNormaAll, true, false));
    EXPECT_EQ(ids, u"02.1.a");
    EXPECT_EQ(mask, 5u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(UsageWindow, TickingByMouseAndKeyFollowsTheLink)
{
    T_TabulkyOdolnosti w;
    w.Prepare(QString(), tzNormaAll, false, true);
    w.show();
    // Mouse clicks need real item rectangles, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.findChild<QCheckBox*>(u"cbPropoj"_s)->isVisible());
    QTreeWidget* tv = w.Tree(0);
    // One click on the parent ticks its four children and, through the link, the matching four in
    // the other tree.
    clickBox(tv, w.Item(0, u"02.1"_s));
    EXPECT_EQ(w.Item(0, u"02.1.c"_s)->checkState(0), Qt::Checked);
    EXPECT_EQ(w.Item(1, u"04.1.d"_s)->checkState(0), Qt::Checked);
    EXPECT_EQ(w.Result(), u"02.1.a,02.1.b,02.1.c,02.1.d,04.1.a,04.1.b,04.1.c,04.1.d");
    // A click on the text is no tick.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(w.Item(0, u"02.4"_s)).center());
    EXPECT_EQ(w.Item(0, u"02.4"_s)->checkState(0), Qt::Unchecked);
    // Space on the selected node.
    tv->setFocus();
    tv->setCurrentItem(w.Item(0, u"02.4"_s));
    QTest::keyClick(tv, Qt::Key_Space);
    EXPECT_EQ(w.Item(0, u"02.4"_s)->checkState(0), Qt::Checked);
    EXPECT_EQ(w.Item(1, u"04.4"_s)->checkState(0), Qt::Checked);
    w.HeaderButton(4); // invert the 0802 tree
    EXPECT_EQ(w.Item(0, u"02.1"_s)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(w.Item(0, u"02.5.a"_s)->checkState(0), Qt::Checked);
}

TEST_F(UsageWindow, ModesShowTheirTabsAndKinds)
{
    T_TabulkyOdolnosti w;
    w.Prepare(u"04.2.b"_s, tzNorma04, true, false);
    auto* tabs = w.findChild<QTabWidget*>(u"pcTabulky"_s);
    EXPECT_FALSE(tabs->isTabVisible(0));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(w.windowTitle(), u"Zadání použití požárních uzávěrů dle ČSN");
    EXPECT_EQ(w.Item(1, u"04.1.a"_s), nullptr);
    ASSERT_TRUE(w.Item(1, u"04.2.b"_s));
    EXPECT_EQ(w.Item(1, u"04.2.b"_s)->checkState(0), Qt::Checked);
    EXPECT_TRUE(w.Item(1, u"04.2"_s)->isExpanded()); // partly ticked roots are open
    // The window is never shown in this test, so isVisible() would be false for any widget in it.
    // isHidden() tells whether this one was hidden on purpose.
    EXPECT_TRUE(w.findChild<QWidget*>(u"pnDefinice"_s)->isHidden());
}

TEST_F(UsageWindow, DefinitionsAreChosenAndStored)
{
    T_TabulkyOdolnosti w;
    w.Prepare(QString(), tzNormaAll, false, true);
    ASSERT_EQ(w.Definice().size(), 1);
    // The name is matched without regard to case. The result holds just the stored items: the
    // linked 04.1 items are not added when a definition is loaded.
    w.ChooseDefinice(u"stěny"_s);
    EXPECT_EQ(w.Result(), u"02.1.a,02.1.b,02.1.c,02.1.d");
    w.HeaderButton(3);
    w.ClickNode(0, w.Item(0, u"02.4."_s));
    // The driver has to exist before DefiniceButton(1), which opens the name prompt and returns
    // only once it is closed.
    test::ModalDriver driver([](QDialog* d) {
        d->findChild<QLineEdit*>()->setText(u"Střechy"_s);
        d->accept();
    });
    w.DefiniceButton(1);
    ASSERT_TRUE(driver.Seen());
    // The number is 2048 + 4398046511104, bits 11 and 42, so a mask needs 64 bits. The bits of the
    // earlier 02.1 items are gone after HeaderButton(3).
    EXPECT_EQ(definitions.values[u"TabulkyOdolnosti/Definice"_s], u"Stěny=15,Střechy=4398046513152"); // 02.4. and its partner 04.4.
    EXPECT_EQ(w.findChild<QComboBox*>(u"edDefinice"_s)->currentText(), u"Střechy");
}

TEST_F(UsageWindow, OkReturnsTheTickedItems)
{
    std::uint64_t mask = std::uint64_t(1) << 2;
    test::ModalDriver driver([](QDialog* d) {
        auto* w = static_cast<T_TabulkyOdolnosti*>(d);
        w->ClickNode(0, w->Item(0, u"02.1.a"_s));
        d->findChild<QPushButton*>(u"btOK"_s)->click();
    });
    ASSERT_TRUE(VyberPouziti(mask, tzNorma02, false, false));
    // The mask went in as 4, bit 2, and comes back as 1 and not 5, so the earlier tick is not kept
    // in this mode.
    EXPECT_EQ(mask, 1u);
    // The shared window outlives the call, so it is deleted here while the fixture's hooks are
    // still in place.
    delete &T_TabulkyOdolnosti::Instance();
}

} // namespace
