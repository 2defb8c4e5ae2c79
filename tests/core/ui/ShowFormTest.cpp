/*
 * Tests a window that borrows a panel from another window, shows it as its own content and returns
 * it to its old layout place when hidden. While the panel is lent out it belongs to the borrower,
 * which also decides its lifetime. Activating either window reports an index to the owner
 * interface, which a small recorder stands in for.
 */
#include "core/settings/IniMain.h"
#include "core/ui/ShowForm.h"

#include "core/SettingsFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Keeps each index it is told, in order, and always names page 1 as the active one.
struct Owner : IShowFormOwner
{
    void SetMainIndex(int index) override { indexes << index; }
    int ActiveMainPageIndex() const override { return 1; }
    QList<int> indexes;
};

class ShowFormTest : public kx::test::SettingsFixture
{
protected:
    // Puts the panel between two edits, so its layout index is 1 and a return to the wrong place
    // would be noticed. The window is shown because the visibility and focus checks depend on it.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        auto* layout = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        panel = new QWidget(&window);
        auto* inner = new QVBoxLayout(panel);
        first = new QLineEdit(panel);
        second = new QLineEdit(panel);
        inner->addWidget(first);
        inner->addWidget(second);
        after = new QLineEdit(&window);
        layout->addWidget(before);
        layout->addWidget(panel);
        layout->addWidget(after);
        window.show();
    }

    QWidget window;
    QLineEdit* before;
    QWidget* panel;
    QLineEdit* first;
    QLineEdit* second;
    QLineEdit* after;
    Owner owner;
};

TEST_F(ShowFormTest, BorrowsThePanelAndGivesItBackInPlaceWhenHidden)
{
    T_ShowForm form;
    EXPECT_TRUE(_Ini().ini().ValueExists(u"_ShowForm"_s, u"Sirka"_s));  // stored at the first creation
    form.ShowInForm(panel, &owner, second);
    EXPECT_EQ(form.windowTitle(), u"Úprava místnosti"_s);
    EXPECT_EQ(panel->parentWidget(), &form);
    // indexOf gives -1 for a widget the layout does not hold.
    EXPECT_EQ(window.layout()->indexOf(panel), -1);
    form.hide();
    EXPECT_EQ(panel->parentWidget(), &window);
    EXPECT_EQ(window.layout()->indexOf(panel), 1);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(ShowFormTest, DestroyingTheWindowTakesTheBorrowedPanelWithIt)
{
    // QPointer turns null when its object is deleted, while the plain panel pointer would dangle.
    // The form is destroyed without being hidden first, so the panel is not handed back.
    QPointer<QWidget> borrowed = panel;
    {
        T_ShowForm form;
        form.ShowInForm(panel, &owner, nullptr);
    }
    EXPECT_TRUE(borrowed.isNull());
}

TEST_F(ShowFormTest, EnterMovesOnAndActivationSwitchesTheMainIndex)
{
    T_ShowForm form;
    form.ShowInForm(panel, &owner, first);
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Activation may be reported more than once, so only the first and last values are fixed: 2
    // when the form becomes active, and 1 once the main window is active again.
    ASSERT_GE(owner.indexes.size(), 2);
    EXPECT_EQ(owner.indexes.first(), 2);
    EXPECT_EQ(owner.indexes.last(), 1);
}

} // namespace
