/*
 * Checks two desktop helpers: the telephone call, which falls back to a message box when no
 * program can take it, and the recursive enabling of controls. The first test changes the
 * environment of the whole process and therefore restores it through a scope guard.
 */
#include "support/ui/ModalDriver.h"

#include "core/ui/ShellServices.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

TEST(ShellServices, WithoutATelephoneProgramTheCallIsAMessage)
{
    // No xdg-mime on the path: the desktop cannot be asked.
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // Runs on every way out of the test, so later tests in the same process find the old PATH
    // again.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(empty.path()));

    QString caption, text;
    test::ModalDriver driver([&](QDialog* d) {
        caption = d->windowTitle();
        text = d->findChild<QLabel*>(u"Message"_s)->text();
        d->accept();
    });
    CallTelephon(u"+420 123 456 789"_s, u"Podpora"_s);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(caption, u"Telefon"_s);
    EXPECT_EQ(text, u"Chcete-li poradit, volejte \"Podpora\" telefon \"+420 123 456 789\""_s);
}

TEST(ShellServices, EnabledAllReachesEveryControlInsideButNotTheWindow)
{
    QWidget form;
    auto* group = new QGroupBox(&form);
    auto* inner = new QLineEdit(group);
    auto* outer = new QLineEdit(&form);
    // Disabled by its own flag, so enabling only the group would not bring it back; the call has
    // to set each child itself.
    inner->setEnabled(false);

    EnabledAll(true, group);
    EXPECT_TRUE(inner->isEnabled());
    EnabledAll(false, group);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_TRUE(outer->isEnabled());

    EnabledAll(false, &form);
    // A window passed in stays enabled while its controls are switched off, whereas the group box
    // above was disabled along with its contents.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(outer->isEnabled());
    EnabledAll(true, &form);
    for (QWidget* w : {static_cast<QWidget*>(group), static_cast<QWidget*>(inner), static_cast<QWidget*>(outer)})
        EXPECT_TRUE(w->isEnabled());
}

} // namespace
