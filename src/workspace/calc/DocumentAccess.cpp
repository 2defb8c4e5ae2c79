#include "workspace/calc/DocumentAccess.h"

namespace kx {

tZapisDokumentu::tZapisDokumentu(IBackgroundCalculation& calculation, tRezim rezim) : fCalculation(&calculation)
{
    // Inside another block nothing runs: no stop, no wait.
    if (!calculation.Held()) {
        if (rezim == rzWait)
            calculation.WaitVypocet();
        calculation.StopVypocet();
    }
    calculation.Hold();
}

tZapisDokumentu::~tZapisDokumentu()
{
    if (fCalculation)
        fCalculation->Release();
}

tZapisDokumentu::tZapisDokumentu(tZapisDokumentu&& other) noexcept : fCalculation(other.fCalculation)
{
    other.fCalculation = nullptr;
}

tCteniDokumentu::tCteniDokumentu(IBackgroundCalculation& calculation)
{
    if (calculation.Held())
        return;
    if (std::mutex* m = calculation.DocumentLock())
        fLock = std::unique_lock(*m);
}

} // namespace kx
