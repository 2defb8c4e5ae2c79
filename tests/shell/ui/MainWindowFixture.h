#pragma once

#include "core/SettingsFixture.h"
#include "support/Examples.h"
#include "support/ui/ModalDriver.h"

#include "core/ui/EditN.h"
#include "shell/ui/MainKalorix.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/CestyPage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

// The real main window over a home folder of its own, with the example documents copied into
// the test's folder and the user's ways to the file commands.
class MainWindowFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            saved.append({v, qgetenv(v)});
        home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + QStringLiteral("/run")));
    }
    void TearDown() override
    {
        // Whatever the test left open closes without asking.
        if (main)
            for (CalcWindow* w : main->CalcWindows())
                if (auto* vyp = qobject_cast<T_MainVyp*>(w))
                    vyp->wZmena(false);
        main.reset();
        for (const auto& [name, value] : saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        SettingsFixture::TearDown();
    }
    void Start()
    {
        MainOptions options;
        options.OpenDatabase = false;
        main = std::make_unique<T_MainKalorix>(options);
        main->resize(1400, 1000);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        main->activateWindow();
    }
    // A copy of an example under the given name (the example's own by default).
    QString Copy(const QString& example, const QString& name = QString())
    {
        const QString target = dir.filePath((name.isEmpty() ? example : name) + QStringLiteral(".kxc"));
        QFile::remove(target);
        QFile::copy(ExampleDocument(example), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    T_MainVyp* Active() const { return qobject_cast<T_MainVyp*>(main->ActiveCalcWindow()); }
    // A copy of an example opened through the open command, its calculation done.
    T_MainVyp* OpenCopy(const QString& example)
    {
        const QString file = Copy(example);
        main->PickOpenFile = [file](const QString&) { return file; };
        Trigger(u"acOtevrit");
        T_MainVyp* window = Active();
        if (window)
            window->WaitVypocet();
        return window;
    }
    void Trigger(const char16_t* action)
    {
        main->UpdateActions();
        main->Action(QString::fromUtf16(action))->trigger();
        Pump();
    }
    // The deferred events of the windows, as the event loop runs them between the user's steps.
    static void Pump()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The route page of the shown compartment's editor, when it shows a route segment to edit.
    static tCestyPage* RoutePage(T_MainVyp& w)
    {
        w.pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
        Pump();
        T_Vypocet* editor = w.AktivniEditor();
        if (!editor)
            return nullptr;
        editor->pcUseky->setCurrentWidget(editor->tsCesty);
        Pump();
        tCestyPage* page = editor->CestyPage();
        return page && page->DelkaCesty && page->DelkaCesty->isVisible() ? page : nullptr;
    }
    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

public:
    // The texts of a message box.
    static QString Texts(QDialog* d)
    {
        QString text;
        for (QLabel* l : d->findChildren<QLabel*>())
            text += l->text();
        return text;
    }

    // Ctrl+S as the user presses it in the main window.
    void CtrlS()
    {
        main->activateWindow();
        QApplication::processEvents();
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(main.get());
        QTest::keyClick(to, Qt::Key_S, Qt::ControlModifier);
        Pump();
    }

    QString home;
    QList<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<T_MainKalorix> main;
};

// Confirms every message box shown while it lives and keeps their texts.
class AcceptAll
{
public:
    AcceptAll()
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            Texts << MainWindowFixture::Texts(d);
            d->accept();
        });
        fTimer.start();
    }
    QString All() const { return Texts.join(u'\n'); }
    QStringList Texts;

private:
    QTimer fTimer;
};

} // namespace kx::test
