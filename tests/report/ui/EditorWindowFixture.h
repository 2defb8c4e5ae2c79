/*
 * Gives each test a fresh, visible template editor. The settings are set up first, then the editor
 * is created, told its file filter and shown, and pending events run before the test body starts.
 * Trigger and Type act on that one editor and let events run afterwards, so a test can check the
 * result at once. Teardown destroys the editor before the settings.
 */
#pragma once

// The template editor shown as its own window, with the ribbon's commands and typed keys.
#include "core/SettingsFixture.h"

#include "report/ui/Editor.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace kx::test {

class EditorWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        editor = std::make_unique<T_Editor>();
        editor->SetOption(
            {QStringLiteral("MainFilter=Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"), QStringLiteral("MainExt=kxt")});
        editor->resize(1000, 720);
        editor->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        editor.reset();
        SettingsFixture::TearDown();
    }
    void Trigger(const QString& name)
    {
        QAction* a = editor->Action(name);
        // A failed assertion leaves this helper only; the calling test runs on.
        ASSERT_TRUE(a) << name.toStdString();
        a->trigger();
        QApplication::processEvents();
    }
    // Key by key, letters beyond ASCII as the keyboard sends them; "\n" is Enter.
    void Type(const QString& text)
    {
        for (const QChar ch : text) {
            const Qt::Key k = ch == u'\n' ? Qt::Key_Return : ch == u' ' ? Qt::Key_Space : Qt::Key_unknown;
            const QString t = ch == u'\n' ? QStringLiteral("\r") : QString(ch);
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
            // The active editor is asked for anew per event, so a key that changes it sends what
            // follows to the new one.
            QApplication::sendEvent(editor->ActiveEditor(), &press);
            QApplication::sendEvent(editor->ActiveEditor(), &release);
        }
        QApplication::processEvents();
    }

    std::unique_ptr<T_Editor> editor;
};

} // namespace kx::test
