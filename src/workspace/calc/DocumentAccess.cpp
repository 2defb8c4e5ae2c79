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

tCteniDokumentu::tCteniDokumentu(IBackgroundCalculation& calculation) : fCalculation(calculation)
{
    fCalculation.Hold();
}

tCteniDokumentu::~tCteniDokumentu()
{
    fCalculation.Release();
}

} // namespace kx
