#include "workspace/calc/RunVypocet.h"

#include "core/text/TextFunctions.h"
#include "model/base/Objekty.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tVysledkyUseku VysledkyUseku(tPol& usek)
{
    tVysledkyUseku r;
    r.ok = usek.OkVypocet();
    QString text = usek.GetResult();
    if (!r.ok)
        text = Zalomit(text, 30);
    text.replace(u"\r\n"_s, u"\r"_s).replace(u'\n', u'\r');
    r.lines = text.split(u'\r');
    return r;
}

tRunVypocet::tRunVypocet(tVypocetHooks hooks, QObject* parent) : QObject(parent), fHooks(std::move(hooks))
{
    fWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fWake < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    fNotifier = new QSocketNotifier(fWake, QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, [this] {
        eventfd_t n = 0;
        (void)eventfd_read(fWake, &n);
        Drain();
    });
}

tRunVypocet::~tRunVypocet()
{
    // No event processing here: the worker only posts, so joining cannot deadlock; what it
    // posted dies with this object unseen.
    fTerminated = true;
    if (fUsek)
        fUsek->StopVypocet = true;
    Join();
    if (fHold > 0)
        fDocLock.unlock();
    delete fNotifier;
    ::close(fWake);
}

void tRunVypocet::Join()
{
    if (fThread.joinable())
        fThread.join();
}

void tRunVypocet::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(fQueueLock);
        fQueue.push_back(std::move(call));
    }
    (void)eventfd_write(fWake, 1);
}

void tRunVypocet::Drain()
{
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard lock(fQueueLock);
            if (fQueue.empty())
                return;
            call = std::move(fQueue.front());
            fQueue.pop_front();
        }
        call();
    }
}

void tRunVypocet::RunVypocet()
{
    if (fHooks.InEdit && !fHooks.InEdit())
        return;
    if (fWaitDepth > 0 || fHold > 0) {
        // Reached from a message handled inside a wait or while the main thread holds the
        // document: the caller may be about to write into it, so the start comes after it.
        fRunPending = true;
        return;
    }
    StopVypocet();
    Join();
    fUsek = fHooks.AktUsek ? fHooks.AktUsek() : nullptr;
    // The stop flag is cleared here, never by the calculation itself: a stop that comes before
    // the worker reaches the calculation still ends it.
    if (fUsek)
        fUsek->StopVypocet = false;
    fTerminated = false;
    fStav = Stav::Bezi;
    ++fSpusteno;
    const quint64 run = ++fRun;
    tPol* usek = fUsek;
    fThread = std::thread([this, usek, run] { Execute(usek, run); });
}

void tRunVypocet::Execute(tPol* usek, quint64 run)
{
    Post([this, run] {
        if (run == fRun && fHooks.Info) {
            fInfoShown = true;
            fHooks.Info(u"Počítám..."_s);
        }
    });
    bool show = false;
    if (!fTerminated && usek) {
        std::lock_guard lock(fDocLock);
        usek->Vypocet();
        show = !fTerminated;
    }
    if (show) {
        Post([this, run] {
            // A stop that came after the worker posted still hides the result.
            if (run != fRun || fTerminated)
                return;
            ++fZobrazeno;
            if (fHooks.ShowResult)
                fHooks.ShowResult(fUsek);
        });
    }
    Post([this, run] { JeKonec(run); });
}

void tRunVypocet::JeKonec(quint64 run)
{
    if (run != fRun)
        return;
    Join();
    fStav = Stav::Nic;
    fUsek = nullptr;
    fInfoShown = false;
    if (fHooks.Info)
        fHooks.Info(QString());
}

void tRunVypocet::StopVypocet()
{
    if (fStav == Stav::Nic)
        return;
    // The worker never waits for the main thread, so joining it needs no event processing: a stop
    // runs no window code but the status cleared.
    fStav = Stav::Konci;
    fTerminated = true;
    if (fUsek)
        fUsek->StopVypocet = true;
    Join();
    {
        std::lock_guard lock(fQueueLock);
        fQueue.clear();
    }
    // The object keeps no stop request once its worker is gone: a main-thread calculation of it
    // runs to its end.
    if (fUsek)
        fUsek->StopVypocet = false;
    fStav = Stav::Nic;
    fUsek = nullptr;
    // The end notification was dropped with the queue: the status never stays at "Počítám...".
    if (fInfoShown) {
        fInfoShown = false;
        if (fHooks.Info)
            fHooks.Info(QString());
    }
    StartLater();
}

void tRunVypocet::StartLater()
{
    if (!fRunPending || fWaitDepth > 0 || fHold > 0)
        return;
    fRunPending = false;
    fStartQueued = true;
    // Not through the worker's queue, which a stop empties.
    QMetaObject::invokeMethod(
        this,
        [this] {
            fStartQueued = false;
            RunVypocet();
        },
        Qt::QueuedConnection);
}

void tRunVypocet::Hold()
{
    if (fHold++ == 0)
        fDocLock.lock();
}

void tRunVypocet::Release()
{
    if (fHold <= 0)
        return;
    if (--fHold == 0) {
        fDocLock.unlock();
        StartLater();
    }
}

void tRunVypocet::WaitVypocet()
{
    Cekej();
}

void tRunVypocet::Cekej()
{
    ++fWaitDepth;
    while (fStav != Stav::Nic)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    --fWaitDepth;
    StartLater();
}

} // namespace kx
