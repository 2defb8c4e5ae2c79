/*
 * Exercises the dialog with three button places, btn1 to btn3 from left to right, which are filled
 * from the right. ShowEdit is tested through its blocking call with a ModalDriver, while the style
 * tests call Prepare on a T_vexShowInfo that is never shown and read its widgets directly.
 */
#include "core/ui/ShowDialog.h"

#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::ModalDriver;

namespace {

// The name is built from a single digit, so n must lie in 0 to 9; the result is null when there is
// no such button.
QPushButton* Btn(QWidget* d, int n)
{
    return d->findChild<QPushButton*>(u"btn"_s + QChar(u'0' + n));
}

} // namespace

// ShowEdit returns 1 for OK and 2 for Storno although both sit in btn3 here, so the code follows
// the meaning of the button and not its place.
TEST(ShowDialog, EditWithStyleZeroHasOneDefaultOkAndEnterConfirms)
{
    QString value = u"Úsek"_s;
    ModalDriver driver([](QDialog* d) {
        EXPECT_FALSE(Btn(d, 1)->isVisible());
        EXPECT_FALSE(Btn(d, 2)->isVisible());
        EXPECT_EQ(Btn(d, 3)->text(), u"OK"_s);
        EXPECT_TRUE(Btn(d, 3)->isDefault());
        auto* edit = d->findChild<QLineEdit*>(u"Edit"_s);
        EXPECT_EQ(edit->text(), u"Úsek"_s);
        edit->setText(u"Úsek 2"_s);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_EQ(ShowEdit(value, u"Název"_s, u"Zadejte název:"_s, QString(), 0), 1);
    EXPECT_EQ(value, u"Úsek 2"_s);

    ModalDriver cancel([](QDialog* d) {
        d->findChild<QLineEdit*>(u"Edit"_s)->setText(u"jiný"_s);
        EXPECT_EQ(Btn(d, 3)->text(), u"Storno"_s);  // OK, Cancel: Storno at the right
        Btn(d, 3)->click();
    });
    EXPECT_EQ(ShowEdit(value, u"Název"_s, u"Zadejte název:"_s, QString(), 1), 2);
    // The text typed before Storno is dropped; the caller's string changes only on confirmation.
    EXPECT_EQ(value, u"Úsek 2"_s);
}

// The low digit of the style picks the buttons and the 0x100 digit the default, counted from the
// left among the visible ones. 0x105 shows two buttons and takes the second, btn3; 0x002 shows
// three and takes the first, btn1.
struct StyleCase
{
    int style;
    QStringList captions;  // btn1..btn3, empty = hidden
    int defaultButton;     // 1..3
};

class ShowDialogStyleTest : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(ShowDialogStyleTest, ButtonsFromTheRightAndTheDefault)
{
    T_vexShowInfo dlg;
    dlg.Prepare(u"Titulek"_s, u"Zpráva"_s, QString(), GetParam().style);
    for (int n = 1; n <= 3; ++n) {
        const QString expected = GetParam().captions.value(n - 1);
        // isHidden is used because the dialog is never shown, so isVisible would be false for
        // every button.
        EXPECT_EQ(!Btn(&dlg, n)->isHidden(), !expected.isEmpty()) << n;
        if (!expected.isEmpty()) {
            EXPECT_EQ(Btn(&dlg, n)->text(), expected) << n;
        }
        EXPECT_EQ(Btn(&dlg, n)->isDefault(), n == GetParam().defaultButton) << n;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, ShowDialogStyleTest, ::testing::Values(
    StyleCase{0x000, {u""_s,          u""_s,          u"OK"_s},         3},
    StyleCase{0x105, {u""_s,          u"Storno"_s,    u"&Opakovat"_s},  3},
    StyleCase{0x002, {u"Pře&rušit"_s, u"&Opakovat"_s, u"Přeskoč&it"_s}, 1},
    StyleCase{0x203, {u"&Ano"_s,      u"&Ne"_s,       u"Storno"_s},     3},
    StyleCase{0x104, {u""_s,          u"&Ano"_s,      u"&Ne"_s},        3}));
// clang-format on

TEST(ShowDialog, InfoIsALinkOnlyWithAnAddressAndColourFollowsTheStyle)
{
    // One dialog is prepared three times, so each call must also clear what the last one left
    // behind, such as the tool tip and the colour.
    T_vexShowInfo dlg;
    dlg.Prepare(u"Chyba"_s, u"Nelze stáhnout."_s, u"https://example.org/napoveda"_s, 0x10);
    EXPECT_EQ(dlg.windowTitle(), u"Chyba"_s);
    EXPECT_TRUE(dlg.lbInfo->text().contains(u"Další informace..."_s));
    EXPECT_EQ(dlg.lbInfo->toolTip(), u"https://example.org/napoveda"_s);
    EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(255, 230, 230));

    dlg.Prepare(u"Info"_s, u"Hotovo."_s, u"Soubor uložen do složky Výsledky"_s, 0x40);
    EXPECT_EQ(dlg.lbInfo->text(), u"Soubor uložen do složky Výsledky"_s);
    // Text that is no address is shown literally, without being read as markup.
    EXPECT_EQ(dlg.lbInfo->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dlg.lbInfo->toolTip().isEmpty());
    EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(255, 250, 250));

    dlg.Prepare(u"Info"_s, u"Hotovo."_s, QString(), 0);
    EXPECT_TRUE(dlg.lbInfo->isHidden());
}
