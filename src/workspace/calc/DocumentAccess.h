#pragma once

#include <functional>
#include <mutex>

namespace kx {

// What every path that writes into the document or frees model objects asks of the background
// calculation first: the calculation may be using them.
class IBackgroundCalculation
{
public:
    virtual ~IBackgroundCalculation() = default;
    // Stops a running calculation and waits for its end.
    virtual void StopVypocet() = 0;
    // Starts a calculation of the current compartment.
    virtual void RunVypocet() = 0;
    // Waits until the running calculation has ended.
    virtual void WaitVypocet() = 0;
    // Between Hold and the last Release no calculation starts: a start asked for meanwhile comes
    // after it. Calls nest.
    virtual void Hold() {}
    virtual void Release() {}
    // Whether the main thread holds the document now.
    virtual bool Held() const { return false; }
    // Held by a running calculation; null where nothing calculates in the background.
    virtual std::mutex* DocumentLock() { return nullptr; }
    // A call from the calculating thread to run on the window's: where a worker calculates,
    // dropped with the rest of its run's calls when the run is stopped, so what a stopped run
    // worked out never overwrites what the user entered since.
    virtual void PostFromWorker(std::function<void()> call);
};

// Until the calculation runs in the background, there is nothing to stop or wait for.
class tNoBackgroundCalculation final : public IBackgroundCalculation
{
public:
    void StopVypocet() override {}
    void RunVypocet() override {}
    void WaitVypocet() override {}
};

// The main thread's write access to the document for one block: the calculation stopped (or
// waited for when its results are wanted), no new one started until the block ends, the document
// lock held. Blocks nest; a start asked for inside comes after the outermost one.
class tZapisDokumentu
{
public:
    enum tRezim { rzStop, rzWait };
    explicit tZapisDokumentu(IBackgroundCalculation& calculation, tRezim rezim = rzStop);
    ~tZapisDokumentu();
    tZapisDokumentu(tZapisDokumentu&& other) noexcept;
    tZapisDokumentu(const tZapisDokumentu&) = delete;
    tZapisDokumentu& operator=(const tZapisDokumentu&) = delete;
    tZapisDokumentu& operator=(tZapisDokumentu&&) = delete;

private:
    IBackgroundCalculation* fCalculation;
};

// The main thread's plain read of calculated objects: it holds the document (waiting while a
// calculation writes its results) without stopping anything, so a write block opened inside it
// nests instead of waiting for a lock its own thread holds.
class tCteniDokumentu
{
public:
    explicit tCteniDokumentu(IBackgroundCalculation& calculation);
    ~tCteniDokumentu();
    tCteniDokumentu(const tCteniDokumentu&) = delete;
    tCteniDokumentu& operator=(const tCteniDokumentu&) = delete;

private:
    IBackgroundCalculation& fCalculation;
};

} // namespace kx
