/*
 * Starts the program and carries it to its exit code: services first, then the single-instance
 * check, the About window with the update check, the main window and the event loop. A second
 * start passes its command line to the running instance and leaves. Work that ends the program
 * early signals it through ProgramEnding, which is tested after the update check and after the
 * main window is made. Exceptions end in the handlers at the bottom, which remove the About window
 * before any message.
 */
#include "shell/Program.h"

#include "core/app/Exceptions.h"
#include "core/app/ProgramEnd.h"
#include "core/app/QtTranslation.h"
#include "core/settings/SettingsStartup.h"
#include "core/ui/MsgBox.h"
#include "platform/Utils32.h"
#include "shell/CommandLine.h"
#include "shell/HelpSubst.h"
#include "shell/Startup.h"
#include "shell/ui/UpdateUi.h"
#include "shell/ui/About.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/NewFileWizard.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

void ShowStartError(const QString& text)
{
    QMessageBox::critical(nullptr, u"Chyba!"_s, text);
}

// May be called repeatedly: the pointer is cleared after the first call, and restoring a cursor
// that was not overridden does nothing in Qt.
void HideAbout()
{
    if (_About) {
        _About->hide();
        _About->deleteLater();
        _About = nullptr;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace

// Returns 255 when the command line was handed over, 1 after a start error, 0 when the user
// declines or an abort is silent, otherwise the ending code or the result of the event loop.
int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Kalorix 2025"_s);
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    LoadQtCzech();
    const QStringList arguments = QApplication::arguments().mid(1);

    // The application object is made outside the try, so it still exists when the handlers show
    // their message boxes.
    try {
        // The process-wide services, in the order the windows rely on them.
        SettingsStartup();
        // An empty text means success; any other text is the message to show.
        if (const QString chyba = BuildStandardsTables(); !chyba.isEmpty()) {
            ShowStartError(chyba);
            return 1;
        }
        (void)HelpSubst::Carried();
        RegisterNewFileWizardPage();

        // Single instance: the start holding the lock checks and registers, so of two starts at
        // the same instant one runs and the other hands its command line over.
        const QString className(MainClassName);
        InstanceLock lock(className);
        if (!lock.Acquire(15000)) {
            ShowStartError(u"Program se nepodařilo spustit: jiné spuštění programu neodpovídá."_s);
            return 1;
        }
        // A relaunch goes on although another instance is registered.
        if (ApplicationRun(className) && !IsRelaunch(arguments)) {
            const bool taken = ShowApplication(false, HandOverArguments(arguments));
            return taken ? 255 : 1;
        }
        // Both listener callbacks hold this variable by reference, so it is declared before the
        // listener. While it is null, before the window is made and after the loop ends, they do
        // nothing.
        T_MainKalorix* main = nullptr;
        InstanceListener listener([&main] {
            if (main) {
                main->raise();
                main->activateWindow();
            }
        });
        listener.SetOnOpen([&main](const QStringList& handed) {
            if (main)
                main->OpenHandedOver(handed);
        });
        // A relaunch beside a running instance does not take its name.
        if (!IsRelaunch(arguments))
            listener.Listen(className);
        // Released only after Listen, so the next start to get the lock already finds this
        // instance.
        lock.Release();

        QApplication::setOverrideCursor(Qt::WaitCursor);
        _About = new T_About;
        _About->show();
        // The event loop is not running yet, so the About window is painted by force before the
        // longer work.
        _About->repaint();
        QApplication::processEvents();
        RunUpdateCheck(0);
        if (ProgramEnding()) {
            HideAbout();
            return ProgramEndCode();
        }

        const QScreen* screen = QGuiApplication::primaryScreen();
        // A width of 1023 asks and 1024 does not; the height appears in the question but is not
        // tested.
        if (screen && !SkipsScreenCheck(arguments) && screen->size().width() < 1024) {
            const int answer = MsgBox(
                u"Pozor"_s,
                u"Program byl navržen pro minimální rozlišení 1024x768.\rV rozlišení %1x%2 nemusíte vidět vše potřebné.\r\rChcete přesto program spustit?"_s
                    .arg(screen->size().width())
                    .arg(screen->size().height()),
                mbYesNo, mbNo, mbxError);
            if (answer != mrYes) {
                HideAbout();
                return 0;
            }
        }

        QApplication::setApplicationDisplayName(u"Výpočet požární bezpečnosti"_s);
        std::unique_ptr<T_MainKalorix> window;
        try {
            MainOptions options;
            options.CheckTestVersion = true;
            window = std::make_unique<T_MainKalorix>(options);
        } catch (...) {
            // Also covers exception types that the outer handlers do not name.
            HideAbout();
            throw;
        }
        main = window.get();
        HideAbout();
        // The database restarted the program or refused to open: no window runs without it.
        if (ProgramEnding())
            return ProgramEndCode();
        window->show();
        // Runs once the event loop has started, when the window is already shown. With main as
        // context, the call is dropped if the window is gone.
        QTimer::singleShot(0, main, [main, arguments] { main->OpenStartFiles(arguments); });
        const int rc = QApplication::exec();
        // The window is destroyed before the listener on return, so the callbacks must lose their
        // pointer first.
        main = nullptr;
        return rc;
    } catch (const EAbort&) {
        // An abort ends without a message.
        HideAbout();
        return ProgramEnding() ? ProgramEndCode() : 0;
    } catch (const Exception& e) {
        HideAbout();
        ShowStartError(e.message());
        return 1;
    } catch (const std::exception& e) {
        HideAbout();
        ShowStartError(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

} // namespace kx
