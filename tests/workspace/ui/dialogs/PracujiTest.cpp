/*
 * Drives two kinds of window as a user would. The busy window is a single one behind the global
 * Pracuji: ShowPracuji and ShowTisknu nest, and HidePracuji steps back one level until the last
 * call destroys it. T_TempForm borrows a control from its parent, shows it in a dialog and gives
 * it back on closing. Its modal ShowPanel blocks, so a ModalSequence set up beforehand presses the
 * button, while the free function ShowPanel returns at once and hands the panel back through a
 * callback.
 */
#include "core/SettingsFixture.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/Pracuji.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ModalSequence;

class PracujiTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test early with levels still open, and the global would carry
        // them into the next test. One HidePracuji undoes one show, so the loop runs until the
        // pointer is null.
        while (Pracuji)
            HidePracuji();
        test::SettingsFixture::TearDown();
    }
};

TEST_F(PracujiTest, NestedUsesGiveTheOuterCaptionAndFileBackAndTheLastOneCloses)
{
    HidePracuji();  // no window: nothing happens
    EXPECT_EQ(Pracuji, nullptr);

    ShowPracuji(u"/data/a.kxc"_s);
    ASSERT_NE(Pracuji, nullptr);
    // A QPointer turns null when the window is destroyed, which tells a closed window from a
    // hidden one.
    QPointer<T_Pracuji> window = Pracuji;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Otevírám soubor"_s);
    EXPECT_EQ(window->Soubor->text(), u"Soubor: /data/a.kxc"_s);

    ShowTisknu(u"/data/b.kxc"_s);
    EXPECT_EQ(Pracuji, window.data());
    EXPECT_EQ(window->windowTitle(), u"Generuji protokol"_s);
    EXPECT_EQ(window->Soubor->text(), u"Soubor: /data/b.kxc"_s);

    // The tip goes to a line edit unrelated to the window, so the text in Info shows that the
    // window picks up events across the application.
    QLineEdit field;
    QStatusTipEvent tip(u"Čtu stavby"_s);
    QApplication::sendEvent(&field, &tip);
    EXPECT_EQ(window->Info->text(), u"Čtu stavby"_s);

    HidePracuji();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Otevírám soubor"_s);
    EXPECT_EQ(window->Soubor->text(), u"Soubor: /data/a.kxc"_s);

    HidePracuji();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Pracuji, nullptr);
    QStatusTipEvent later(u"po zavření"_s);
    QApplication::sendEvent(&field, &later);  // nobody listens any more
}

TEST_F(PracujiTest, ALongPathLosesItsLeadingFoldersAndThenItsEnd)
{
    const QFont font;
    const QString longPath = u"/home/uzivatel/Dokumenty/Kalkulace/Projekty/2026/Velmi dlouha slozka/soubor.kxc"_s;
    const QString shortened = ZkratJmenoSouboru(longPath, 230, font);
    EXPECT_TRUE(shortened.startsWith(u".../"_s)) << shortened.toStdString();
    EXPECT_TRUE(shortened.endsWith(u"soubor.kxc"_s));
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(shortened), 230);
    EXPECT_EQ(ZkratJmenoSouboru(u"/a/b.kxc"_s, 230, font), u"/a/b.kxc"_s);

    // A 200-character name has no folders to drop, so the cut falls on its end and leaves an
    // ellipsis.
    ShowPracuji(u"/"_s + QString(200, u'x') + u".kxc"_s);
    EXPECT_TRUE(Pracuji->Soubor->text().endsWith(u"…"_s)) << Pracuji->Soubor->text().toStdString();
}

struct ButtonCase
{
    const char* button;  // object name, "" for the system close
    int result;
};

class TempFormButtons : public test::SettingsFixture, public ::testing::WithParamInterface<ButtonCase>
{};

TEST_P(TempFormButtons, TheHostedControlIsBackInItsPlaceWhicheverButtonClosed)
{
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* before = new QLabel(u"před"_s);
    auto* panel = new QLineEdit;
    panel->setObjectName(u"pnMistnost"_s);
    auto* after = new QLabel(u"za"_s);
    layout->addWidget(before);
    layout->addWidget(panel);
    layout->addWidget(after);

    T_TempForm form;
    bool hosted = false;
    // Runs inside ShowPanel's modal loop, which ends when the callback closes the dialog. The
    // hosting is recorded here because the panel has left the dialog by the time ShowPanel
    // returns.
    ModalSequence seq({[&](QDialog* d) {
        hosted = panel->window() == d;
        EXPECT_EQ(d->objectName(), u"TempForm_pnMistnost"_s);
        const QString name = QString::fromUtf8(GetParam().button);
        if (name.isEmpty())
            d->reject();
        else
            d->findChild<QPushButton*>(name)->click();
    }});
    const int result = form.ShowPanel(u"Místnost"_s, panel, panel, 200, 40, 7, nullptr);
    EXPECT_TRUE(hosted);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(panel->parentWidget(), &owner);
    // Index 1 is the slot between the two labels; a plain addWidget on return would put the panel
    // at 2.
    EXPECT_EQ(layout->indexOf(panel), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TempFormButtons, ::testing::Values(
    ButtonCase{"OkBtn", 1}, ButtonCase{"CancelBtn", 2}, ButtonCase{"btDalsi", 4}, ButtonCase{"", 2}));
// clang-format on

TEST_F(PracujiTest, CloseButtonReplacesOkAndStorno)
{
    QWidget owner;
    auto* panel = new QLineEdit(&owner);
    panel->setObjectName(u"pnX"_s);
    T_TempForm form;
    ModalSequence seq({[](QDialog* d) {
        auto* f = qobject_cast<T_TempForm*>(d);
        EXPECT_FALSE(f->OkBtn->isVisible());
        EXPECT_FALSE(f->CancelBtn->isVisible());
        EXPECT_FALSE(f->btDalsi->isVisible());
        f->btClose->click();
    }});
    EXPECT_EQ(form.ShowPanel(u"x"_s, panel, nullptr, 0, 0, T_TempForm::tbZavrit, nullptr), 5);
    EXPECT_EQ(panel->parentWidget(), &owner);
}

TEST_F(PracujiTest, AFreeStandingHostGivesThePanelBackAndItsSizeToTheNextOne)
{
    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* panel = new QLabel(u"Všechny místnosti"_s);
    panel->setObjectName(u"pnMistnostiVse"_s);
    layout->addWidget(panel);

    bool handedBack = false;
    // addWidget also reparents, so this one call takes the panel out of the host and back into
    // owner.
    auto giveBack = [&](T_TempForm*) {
        layout->addWidget(panel);
        handedBack = true;
    };
    QPointer<T_TempForm> first = ShowPanel(u"Všechny místnosti"_s, panel, nullptr, 300, 200, giveBack);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.data()));
    EXPECT_FALSE(first->pnTlacitek->isVisible());
    EXPECT_EQ(first->objectName(), u"TempForm_pnMistnostiVse"_s);
    first->resize(520, 380);
    first->move(40, 60);
    first->close();
    EXPECT_TRUE(handedBack);
    EXPECT_EQ(panel->parentWidget(), &owner);
    // The hand-back happens inside close(), but the host is deleted later, so this check has to
    // let the event loop run.
    QTRY_VERIFY(first.isNull());

    // The request for 300 by 200 gives way to the 520 by 380 the first host was left at.
    QPointer<T_TempForm> second = ShowPanel(u"Všechny místnosti"_s, panel, nullptr, 300, 200, giveBack);
    EXPECT_EQ(second->size(), QSize(520, 380));
    // Closing here runs giveBack while the locals it captured by reference still exist.
    second->close();
}

} // namespace
} // namespace kx
