/*
 * Renders a message box and a list box in a chosen state and saves each as a PNG in the folder
 * named by an environment variable. Both tests skip themselves when it is unset, and otherwise
 * fail if the picture cannot be written; what the picture looks like is left to the viewer.
 */
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"

#include "support/ui/ModalDriver.h"

#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

// Pictures for a look by eye: run with KX_SCREENSHOT_DIR set (under a real X server, e.g.
// xvfb-run); without it the tests do nothing.
namespace {

QString ShotDir()
{
    return qEnvironmentVariable("KX_SCREENSHOT_DIR");
}

} // namespace

TEST(Screenshot, MessageBoxWithBothCheckBoxesAndCountDown)
{
    if (ShotDir().isEmpty())
        GTEST_SKIP() << "KX_SCREENSHOT_DIR not set";
    // Freezes the count-down at its full length of 10 for the picture. There is no fixture here,
    // so the test itself puts the interval back.
    MsgDlgTickInterval() = 3600 * 1000;
    bool saved = false;
    kx::test::ModalDriver driver([&](QDialog* d) {
        // Keeps events running for a moment so that the dialog is laid out and painted before the
        // grab.
        QTest::qWait(200);
        saved = d->grab().save(QDir(ShotDir()).filePath(u"msgbox.png"_s));
        d->findChild<QPushButton*>(u"Cancel"_s)->click();
    });
    MsgBox(u"Aktualizace programu"_s,
           u"Je k dispozici nová verze programu.\nChcete ji nyní stáhnout a nainstalovat?|Platí pro všechny počítače"_s,
           mbYesNoCancel, mbYes, mbxQueryNoAgain, 10, mrYes, u"Aktualizace"_s);
    MsgDlgTickInterval() = 1000;
    EXPECT_TRUE(saved);
}

TEST(Screenshot, ListBoxEditedInPlace)
{
    if (ShotDir().isEmpty())
        GTEST_SKIP() << "KX_SCREENSHOT_DIR not set";
    TJustListBox box;
    box.NewItemName = u"%d místnost"_s;
    box.SetCanInsert(true);
    box.resize(260, 180);
    for (const QString& s : {u"Kuchyně"_s, u"Obývací pokoj"_s, u"Ložnice"_s, u"Koupelna"_s})
        box.AddItem(s);
    box.show();
    box.activateWindow();
    // The key presses below need the box to have focus, and that is only certain once its window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.SetItemIndex(2);
    // Insert opens the in-place editor, and the text is then typed into that editor, not into the
    // list.
    QTest::keyClick(&box, Qt::Key_Insert);
    QTest::keyClicks(box.EditListBox1(), u"Chodba"_s);
    QTest::qWait(200);
    EXPECT_TRUE(box.grab().save(QDir(ShotDir()).filePath(u"listbox.png"_s)));
}
