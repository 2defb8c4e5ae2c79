#include "workspace/calc/RunVypocet.h"
#include "workspace/calc/ZmenyVypoctu.h"

#include "model/base/Objekty.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <vector>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A compartment whose calculation runs until it is stopped or released, touching its own state
// all the while (a worker left running over a freed object is a use after free).
class tPomaly final : public tPol
{
public:
    void Vypocet() override
    {
        started = true;
        while (!StopVypocet && !release)
            ++kroky;
        wasStopped = StopVypocet && !release;
        result = stopped() ? u"přerušeno"_s : u"Výsledek %1"_s.arg(id);
        done = true;
    }
    QString GetResult() override { return result; }
    bool OkVypocet() override { return !failed; }
    // The run ended on a stop request.
    bool stopped() const { return wasStopped; }

    std::atomic<bool> wasStopped{false};
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<long> kroky{0};
    std::atomic<bool> done{false};
    QString result;
    int id = 0;
    bool failed = false;
};

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents();
}

template <typename F> bool PumpUntil(F done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents();
    return done();
}

struct Window
{
    bool inEdit = true;
    tPol* akt = nullptr;
    QStringList info;
    QList<tPol*> shown;
    QStringList shownText;
    tVypocetHooks Hooks()
    {
        return {[this] { return inEdit; }, [this] { return akt; }, [this](const QString& t) { info << t; },
                [this](tPol* u) {
                    shown << u;
                    shownText << u->GetResult();
                }};
    }
};

TEST(RunVypocet, RunToTheEndShowsItsResult)
{
    Window w;
    tPomaly u;
    u.id = 1;
    u.release = true;
    w.akt = &u;
    tRunVypocet calc(w.Hooks());
    calc.RunVypocet();
    calc.WaitVypocet();
    EXPECT_FALSE(calc.Bezi());
    EXPECT_EQ(w.shownText, QStringList{u"Výsledek 1"_s});
    EXPECT_EQ(w.info, (QStringList{u"Počítám..."_s, QString()}));
}

// What a run sends the window from its thread arrives when the run goes on, and never once the run
// is stopped: a stopped run's value would overwrite what the user entered since.
TEST(RunVypocet, CallsFromTheWorkerDieWithAStoppedRun)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "released");
        Window w;
        tPomaly u;
        w.akt = &u;
        tRunVypocet calc(w.Hooks());
        calc.RunVypocet();
        ASSERT_TRUE(PumpUntil([&] { return u.started.load(); }));
        int arrived = 0;
        std::thread worker([&] { calc.PostFromWorker([&] { ++arrived; }); });
        worker.join();
        if (stop)
            calc.StopVypocet();
        else
            u.release = true;
        calc.WaitVypocet();
        Pump(20);
        EXPECT_EQ(arrived, stop ? 0 : 1);
    }
}

// The protocol: what a sequence of starts and stops shows.
TEST(RunVypocet, StopsAndStarts)
{
    struct Case
    {
        const char* name;
        bool inEdit;
        bool withUsek;
        bool stopBeforeEnd;
        int started;
        int shown;
    };
    const Case cases[] = {
        {"stop during a run gives no result", true, true, true, 1, 0},
        {"no compartment: nothing shown, status cleared", true, false, false, 1, 0},
        {"tracking off: nothing starts", false, true, false, 0, 0},
        {"released run shows once", true, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        w.inEdit = c.inEdit;
        tPomaly u;
        w.akt = c.withUsek ? &u : nullptr;
        tRunVypocet calc(w.Hooks());
        calc.RunVypocet();
        if (c.withUsek && c.inEdit) {
            ASSERT_TRUE(PumpUntil([&] { return u.started.load(); }));
        }
        if (c.stopBeforeEnd)
            calc.StopVypocet();
        else
            u.release = true;
        calc.WaitVypocet();
        Pump(20);
        EXPECT_EQ(calc.Spusteno(), c.started);
        EXPECT_EQ(w.shown.size(), c.shown);
        // Also after a stop, the status never stays at "Počítám...".
        if (c.started) {
            EXPECT_TRUE(w.info.isEmpty() || w.info.last().isEmpty()) << w.info.join(u'|').toStdString();
        }
    }
}

// A change while a run goes on ends that run; the next run's result is the one shown.
TEST(RunVypocet, NewRunReplacesTheRunningOne)
{
    Window w;
    tPomaly first, second;
    first.id = 1;
    second.id = 2;
    second.release = true;
    w.akt = &first;
    tRunVypocet calc(w.Hooks());
    calc.RunVypocet();
    ASSERT_TRUE(PumpUntil([&] { return first.started.load(); }));
    w.akt = &second;
    calc.RunVypocet();
    calc.WaitVypocet();
    EXPECT_TRUE(first.stopped());
    EXPECT_EQ(w.shownText, QStringList{u"Výsledek 2"_s});
    EXPECT_EQ(calc.Spusteno(), 2);
}

// A result that the worker already posted is not shown once a stop came.
TEST(RunVypocet, StopAfterThePostHidesTheResult)
{
    Window w;
    tPomaly u;
    u.release = true;
    w.akt = &u;
    tRunVypocet calc(w.Hooks());
    calc.RunVypocet();
    while (!u.done)
        std::this_thread::yield();
    calc.StopVypocet();
    Pump(20);
    EXPECT_TRUE(w.shown.isEmpty());
}

// A timer that fires inside a wait starts no second worker beside the first; its start is
// done after the wait.
TEST(RunVypocet, StartInsideAWaitComesAfterIt)
{
    Window w;
    tPomaly u, next;
    next.release = true;
    w.akt = &u;
    tRunVypocet calc(w.Hooks());
    calc.RunVypocet();
    ASSERT_TRUE(PumpUntil([&] { return u.started.load(); }));
    bool runningInside = false;
    QTimer::singleShot(0, &calc, [&] {
        w.akt = &next;
        calc.RunVypocet();
        runningInside = next.started;
        u.release = true;
    });
    calc.WaitVypocet();
    EXPECT_FALSE(runningInside);
    EXPECT_EQ(calc.Spusteno(), 1);
    ASSERT_TRUE(PumpUntil([&] { return calc.Spusteno() == 2 && !calc.Bezi(); }));
    EXPECT_EQ(w.shown.size(), 2);
    EXPECT_EQ(w.shown.last(), &next);
}

// Freeing the model objects after a stop: the worker no longer touches them (under ASan a worker
// left running reports a use after free here).
TEST(RunVypocet, StopBeforeFree)
{
    Window w;
    auto u = std::make_unique<tPomaly>();
    w.akt = u.get();
    tRunVypocet calc(w.Hooks());
    calc.RunVypocet();
    ASSERT_TRUE(PumpUntil([&] { return u->started.load(); }));
    calc.StopVypocet();
    EXPECT_FALSE(calc.Bezi());
    EXPECT_TRUE(u->stopped());
    // The request ended that run; a calculation of the object afterwards runs to its end.
    EXPECT_FALSE(u->StopVypocet);
    u.reset();
    Pump(30);
    EXPECT_TRUE(w.shown.isEmpty());

    // The calculation itself going away mid-run stops and joins its worker first.
    auto v = std::make_unique<tPomaly>();
    w.akt = v.get();
    auto owned = std::make_unique<tRunVypocet>(w.Hooks());
    owned->RunVypocet();
    ASSERT_TRUE(PumpUntil([&] { return v->started.load(); }));
    owned.reset();
    v.reset();
    Pump(30);
    EXPECT_TRUE(w.shown.isEmpty());
}

// Keystrokes while a calculation runs only restart the delay timer: the running worker is not
// stopped or waited for on the GUI thread until the delay has passed.
TEST(RunVypocet, TypingNeverBlocks)
{
    Window w;
    tPomaly u;
    w.akt = &u;
    tRunVypocet calc(w.Hooks());
    tZmenyVypoctu z;
    z.SetDelay(60);
    z.OnTimerVypoctu = [&] { calc.RunVypocet(); };
    z.EditOff();
    z.EditOn();
    calc.RunVypocet();
    ASSERT_TRUE(PumpUntil([&] { return u.started.load(); }));
    for (int i = 0; i < 20; ++i)
        z.wZmena(true);
    EXPECT_TRUE(calc.Bezi());
    EXPECT_FALSE(u.stopped());
    EXPECT_EQ(calc.Spusteno(), 1);
    // The delay passes: the change ends the running calculation and one new run follows.
    u.release = false;
    tPomaly after;
    after.release = true;
    w.akt = &after;
    ASSERT_TRUE(PumpUntil([&] { return calc.Spusteno() == 2 && !calc.Bezi(); }));
    EXPECT_TRUE(u.stopped());
    EXPECT_EQ(w.shown, QList<tPol*>{&after});
}

TEST(RunVypocet, ResultsList)
{
    tPomaly ok;
    ok.result = u"Výsledek\r\ndruhý řádek"_s;
    const tVysledkyUseku a = VysledkyUseku(ok);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.lines, (QStringList{u"Výsledek"_s, u"druhý řádek"_s}));

    tPomaly bad;
    bad.failed = true;
    bad.result = u"Chyba výpočtu: hodnota mimo rozsah tabulky požárního zatížení"_s;
    const tVysledkyUseku b = VysledkyUseku(bad);
    EXPECT_FALSE(b.ok);
    ASSERT_GT(b.lines.size(), 1);
    for (const QString& line : b.lines)
        EXPECT_LE(line.size(), 30) << line.toStdString();
    EXPECT_EQ(b.lines.join(u' '), bad.result);
}

} // namespace

namespace {

// A write block of the main thread: a stop (no result) or a wait (the result shown), no start
// inside it, and the start asked for inside comes after the outermost block, once.
TEST(RunVypocet, WriteBlocks)
{
    struct Case
    {
        const char* name;
        tZapisDokumentu::tRezim rezim;
        int nested;
        bool startInside;
        int shownAfter;
        int startedAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"stop: no result",                    tZapisDokumentu::rzStop, 0, false, 0, 1},
        {"wait: the running result shown",     tZapisDokumentu::rzWait, 0, false, 1, 1},
        {"start inside comes after the block", tZapisDokumentu::rzStop, 0, true,  1, 2},
        {"nested: one start after the outer",  tZapisDokumentu::rzStop, 2, true,  1, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        tPomaly running, next;
        next.release = true;
        w.akt = &running;
        tRunVypocet calc(w.Hooks());
        calc.RunVypocet();
        ASSERT_TRUE(PumpUntil([&] { return running.started.load(); }));
        if (c.rezim == tZapisDokumentu::rzWait)
            QTimer::singleShot(10, &calc, [&] { running.release = true; });
        {
            tZapisDokumentu outer(calc, c.rezim);
            EXPECT_FALSE(calc.Bezi());
            EXPECT_TRUE(calc.Held());
            // The lock is the main thread's now: no worker holds it.
            std::vector<std::unique_ptr<tZapisDokumentu>> inner;
            for (int i = 0; i < c.nested; ++i)
                inner.push_back(std::make_unique<tZapisDokumentu>(calc));
            if (c.startInside) {
                w.akt = &next;
                calc.RunVypocet();
                EXPECT_FALSE(calc.Bezi()) << "no start inside a block";
            }
            inner.clear();
            EXPECT_FALSE(calc.Bezi());
        }
        EXPECT_FALSE(calc.Held());
        ASSERT_TRUE(PumpUntil([&] { return calc.Spusteno() == c.startedAfter && !calc.Bezi(); }));
        Pump(20);
        EXPECT_EQ(calc.Spusteno(), c.startedAfter);
        EXPECT_EQ(w.shown.size(), c.shownAfter);
        // A plain read holds the document; a write block opened inside it nests (a lock of the
        // read's own would wait for its own thread).
        {
            tCteniDokumentu read(calc);
            EXPECT_TRUE(calc.Held());
            tZapisDokumentu write(calc);
            EXPECT_TRUE(calc.Held());
        }
        EXPECT_FALSE(calc.Held());
    }
}

} // namespace
