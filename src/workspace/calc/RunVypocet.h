#pragma once

#include "workspace/calc/DocumentAccess.h"

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kx {

class tPol;

// The results list of a compartment: teal with the result lines when its calculation is correct,
// red with the error text wrapped to 30 characters per line otherwise.
struct tVysledkyUseku
{
    bool ok = true;
    QStringList lines;
};
tVysledkyUseku VysledkyUseku(tPol& usek);

// The window's side of the background calculation; every hook runs on the main thread.
struct tVypocetHooks
{
    // Change tracking is on: a calculation starts only then.
    std::function<bool()> InEdit;
    // The compartment to calculate, chosen when the worker is created (none without a selection).
    std::function<tPol*()> AktUsek;
    // Status "Počítám..." and the busy cursor, and their end.
    std::function<void(const QString& text)> Info;
    // The results of a run that was not stopped.
    std::function<void(tPol* usek)> ShowResult;
};

// The background calculation of one document: one worker at a time calculates one compartment.
// The worker holds the document lock while it calculates and reaches the window only through
// queued calls; the main thread stops or waits for it before it writes into the document or
// frees model objects. Start, stop and wait go by an explicit state, so a timer or click handled
// inside a wait never starts a second worker: such a start is done once the wait is over.
class tRunVypocet final : public QObject, public IBackgroundCalculation
{
    Q_OBJECT
public:
    explicit tRunVypocet(tVypocetHooks hooks, QObject* parent = nullptr);
    ~tRunVypocet() override;

    void RunVypocet() override;
    void StopVypocet() override;
    void WaitVypocet() override;
    void Hold() override;
    void Release() override;
    bool Held() const override { return fHold > 0; }
    std::mutex* DocumentLock() override { return &fDocLock; }
    void PostFromWorker(std::function<void()> call) override { Post(std::move(call)); }

    bool Bezi() const noexcept { return fStav != Stav::Nic; }
    // A start asked for that has not begun yet: after a wait or a hold, from the event loop.
    bool Ceka() const noexcept { return fRunPending || fStartQueued; }
    // Runs that showed their result, runs started (for the window's tests and benchmarks).
    int Zobrazeno() const noexcept { return fZobrazeno; }
    int Spusteno() const noexcept { return fSpusteno; }

private:
    // The worker's calls wait in a queue of our own behind a lock; a write to an event descriptor
    // wakes the main thread's loop to take them. The worker makes no Qt call at all.
    void Drain();
    enum class Stav { Nic, Bezi, Konci };
    void Execute(tPol* usek, quint64 run);
    void Post(std::function<void()> call);
    void Cekej();
    void JeKonec(quint64 run);
    void Join();
    // A start that waited for a wait or a hold, run from the event loop once both are over.
    void StartLater();

    tVypocetHooks fHooks;
    Stav fStav = Stav::Nic;
    std::thread fThread;
    std::atomic<bool> fTerminated{false};
    tPol* fUsek = nullptr;
    quint64 fRun = 0;
    int fWaitDepth = 0;
    int fHold = 0;
    bool fInfoShown = false;
    bool fRunPending = false;
    bool fStartQueued = false;
    int fZobrazeno = 0;
    int fSpusteno = 0;
    std::mutex fDocLock;
    std::mutex fQueueLock;
    std::deque<std::function<void()>> fQueue;
    int fWake = -1;
    QSocketNotifier* fNotifier = nullptr;
};

} // namespace kx
