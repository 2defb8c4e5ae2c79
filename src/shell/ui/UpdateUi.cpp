/*
 * Shows the updater's messages and questions in windows, ends the program for an installer, and
 * checks for test versions in the background. T_KalorixApp is what the updater calls back: texts
 * and progress go to the splash while _About exists, and texts otherwise to an information box.
 * ExitApp leads to StopProg, which leaves by throwing EAbort, so callers must let that exception
 * pass or catch it, as OfferTestVersion does. StartTestVersionCheck delivers a file name that can
 * be handed to OfferTestVersion, which ignores an empty one.
 */
#include "shell/ui/UpdateUi.h"

#include "core/app/AppIdentity.h"
#include "core/app/Exceptions.h"
#include "core/app/ProgramEnd.h"
#include "core/text/NumberFormat.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShowInfo.h"
#include "shell/TestChannel.h"
#include "shell/ui/About.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

TMsgBoxOptions IconOptions(tUpdateIcon icon)
{
    switch (icon) {
    case tUpdateIcon::Warning: return mbxWarrning;
    case tUpdateIcon::Error: return mbxError;
    case tUpdateIcon::Info: break;
    }
    // Reached for Info, and for a value outside the enumeration as well.
    return mbxInformation;
}

} // namespace

// The splash comes first, then an information box that is already shared, and only then a new one.
// The kx:: prefix is needed because the member ShowInfo hides the free function.
void T_KalorixApp::ShowInfoText(const QString& text)
{
    if (_About)
        _About->ShowInfoText(text);
    else if (SharedInfoBox())
        UpdateInfo(text);
    else
        kx::ShowInfo(text);
}

void T_KalorixApp::HideInfoText()
{
    if (_About)
        _About->ShowInfoText(QString());
    else
        HideInfo();
}

// Progress is dropped when there is no splash. Dividing before the cast matters: 3221225472 bytes
// exceed an int, while the resulting 3145728 kB fit.
void T_KalorixApp::ShowProgress(qint64 position, qint64 maximum)
{
    if (!_About)
        return;
    // The bar counts in kB so that large files fit its range.
    _About->ShowProgress(static_cast<int>(position / 1024), static_cast<int>(maximum / 1024));
}

void T_KalorixApp::ShowInfo(const QString& caption, const QString& text, tUpdateIcon icon, const QString& details)
{
    const QString shown = details.isEmpty() ? text : text + u"\r\r"_s + details;
    MsgBox(caption, shown, DefMsgButton, mbOK, IconOptions(icon));
}

// Returns false unless the user answers Yes; on Yes it first switches the splash or the
// information box to the download, then returns true.
bool T_KalorixApp::StartUpdate(const QString& name, const QString& description)
{
    QString text = Format(u"Je k dispozic nová verze programu (%s %s).\rProgram %s bude před aktualizací ukončen.\r\r"
                          u"Chcete nyní spustit aktualizaci?",
                          {AppName(), name, AppName()});
    if (!description.isEmpty())
        text += u"\r\r"_s + description;
    if (MsgBox(u"Aktualizace programu "_s + AppName(), text, mbYesNo, mbYes, mbxWarrning) != mrYes)
        return false;
    if (_About)
        _About->UpdateInit();
    else
        kx::ShowInfo(u"Stahuji aktualizaci..."_s);
    return true;
}

void T_KalorixApp::CopyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void T_KalorixApp::ExitApp()
{
    StopProg();
}

// Does not return to its caller: it ends with EAbort, or with the process itself when the user
// chooses force.
void StopProg()
{
    int waits = 0;
    for (;;) {
        QWidget* main = ApplicationMainForm();
        // close() gives false when the window refuses, for instance over unsaved work; no main
        // window counts as closed.
        if (!main || main->close())
            break;
        QElapsedTimer timer;
        timer.start();
        // Events are handled for about 100 ms between two attempts, so the user can answer
        // whatever holds the window open.
        while (timer.elapsed() < 100)
            QApplication::processEvents(QEventLoop::AllEvents, 100);
        // The question comes at the 201st refusal, after some 20 s, and again at the 402nd; No
        // simply goes on trying. _Exit ends the process without running destructors or exit
        // handlers.
        if (++waits % 201 == 0
            && MsgBox(u"Pozor"_s,
                      u"Program se nechce ukončit aby mohla proběhnout aktualizace!\r\n\r\nChcete program ukončit násilím?"_s,
                      mbYesNo, mbNo, mbxWarrning)
                   == mrYes)
            std::_Exit(100);
    }
    // The end is requested before the throw, so it stands even if a caller swallows the EAbort.
    RequestProgramEnd(100);
    throw EAbort();
}

bool RunUpdateCheck(int mode)
{
    T_KalorixApp app;
    return CheckUpdate(app, mode);
}

void StartTestVersionCheck(QObject* receiver, std::function<void(const QString& file)> ready)
{
    // Made here: the settings are read on the main thread only.
    auto channel = std::make_shared<tTestChannel>();
    // Read before the thread starts, like the channel's settings; the worker gets its own copy.
    const QString version = AppVersion(u"FileVersion"_s);
    QPointer<QObject> target(receiver);
    // The shared pointer in the lambda keeps the channel alive after this function has returned.
    // The worker only checks; its answer is queued to the application object and so runs on the
    // main thread.
    QThread* thread = QThread::create([channel, version, target, ready = std::move(ready)] {
        const QString file = channel->Check(version);
        // The receiver is looked at on the main thread only: it may be gone by then.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [file, ready, target] {
                    if (target)
                        ready(file);
                },
                Qt::QueuedConnection);
    });
    // The thread object has no parent and deletes itself once it has finished.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void OfferTestVersion(const QString& file, bool fromMenu)
{
    if (file.isEmpty())
        return;
    const QString question =
        fromMenu ? u"Chcete nyní provést aktualizaci na nejnovější testovací verzi?"_s
                 : u"Nová testovací verze programu je připravena k nasazení a zkoušení.\rAktualizaci můžete provést "
                   u"ihned, nebo ji můžete vyvolat z nabídky \"Pomoc\".\r\rChcete nyní provést aktualizaci na "
                   u"nejnovější testovací verzi?"_s;
    // No is the default button, so a stray Enter does not start the update.
    if (MsgBox(u"Potvrzení aktualizace programu"_s, question, mbYesNo, mbNo, mbxQuery) != mrYes)
        return;
    T_KalorixApp app;
    tTestChannel channel;
    // An EAbort, such as StopProg throws, is a silent cancel and ends here without a message; a
    // false result is a failed start and is reported.
    try {
        if (!channel.RunRCupdate(app, file))
            MsgBox(u"Aktualizace"_s, u"Testovací verzi nelze spustit."_s, DefMsgButton,
                   mbOK, mbxError);
    } catch (const EAbort&) {
    }
}

} // namespace kx
