// The updater's windows: a test installer that does not verify is deleted and not started, and
// the user is told; refusing the question leaves the file alone.
#include "core/SettingsFixture.h"

#include "shell/ui/UpdateUi.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Writes an installer script into the fixture's dir and prepares the answers to modal boxes, which
// hold up the code under test until they are closed.
class UpdateUiTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        installer = dir.filePath(u"KalorixSetup_v.9.sh"_s);
        QFile f(installer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Running the script would create the file ran, so its absence later shows that the
        // installer was not started.
        f.write("#!/bin/sh\ntouch '" + dir.filePath(u"ran"_s).toUtf8() + "'\n");
    }
    // Answers the question with the button of that text; the next box's labels go to told.
    void Answer(const QString& button, QString& told)
    {
        // The driver is kept in the fixture because Answer returns before OfferTestVersion opens
        // the box. told is captured by reference, so it must outlive that call.
        driver = std::make_unique<test::ModalDriver>([this, button, &told](QDialog* box) {
            // Set up before the click, since the click can let the code under test open its
            // message box right away.
            next = std::make_unique<test::ModalDriver>([&told](QDialog* message) {
                for (const QLabel* label : message->findChildren<QLabel*>())
                    told += label->text();
                message->reject();
            });
            // The & of a shortcut is dropped before comparing, so both "&Ano" and "Ano" match
            // "Ano".
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->text().remove(u'&') == button) {
                    b->click();
                    return;
                }
            // With no matching button the box is still closed, or the test would hang in it.
            box->reject();
        });
    }

    QString installer;
    std::unique_ptr<test::ModalDriver> driver;
    std::unique_ptr<test::ModalDriver> next;
};

TEST_F(UpdateUiTest, UnsignedTestVersionIsDeletedAndNotStarted)
{
    QString told;
    Answer(u"Ano"_s, told);
    OfferTestVersion(installer, true);
    EXPECT_TRUE(driver->Seen());
    EXPECT_FALSE(QFile::exists(installer));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"ran"_s)));
    EXPECT_TRUE(told.contains(u"Testovací verzi nelze spustit."_s)) << told.toStdString();
}

TEST_F(UpdateUiTest, RefusedQuestionKeepsTheFile)
{
    QString told;
    Answer(u"Ne"_s, told);
    OfferTestVersion(installer, false);
    EXPECT_TRUE(driver->Seen());
    EXPECT_TRUE(QFile::exists(installer));
    // A message box after the refusal would have put its labels into told through next.
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(UpdateUiTest, TheUpdateOfferWaitsForTheUsersAnswer)
{
    QString question;
    // This local driver hides the fixture's member of the same name. It finds the button by object
    // name, not by its caption.
    test::ModalDriver driver([&question](QDialog* box) {
        for (const QLabel* label : box->findChildren<QLabel*>())
            question += label->text();
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->objectName() == u"No"_s)
                b->click();
    });
    T_KalorixApp app;
    EXPECT_FALSE(app.StartUpdate(u"2025.4"_s, u"Opravy"_s));
    EXPECT_TRUE(driver.Seen());
    EXPECT_TRUE(question.contains(u"Chcete nyní spustit aktualizaci?"_s)) << question.toStdString();
    EXPECT_TRUE(question.contains(u"Opravy"_s));
}

} // namespace
} // namespace kx
