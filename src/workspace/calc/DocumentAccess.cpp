/*
 * Lets the main thread bracket its access to the document: constructors take a hold, the write
 * block's first stopping or waiting for the calculation, and destructors give the hold back.
 */
#include "workspace/calc/DocumentAccess.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kx {

void IBackgroundCalculation::PostFromWorker(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

tZapisDokumentu::tZapisDokumentu(IBackgroundCalculation& calculation, tRezim rezim) : fCalculation(&calculation)
{
    // Inside another block nothing runs: no stop, no wait.
    if (!calculation.Held()) {
        if (rezim == rzWait)
            calculation.WaitVypocet();
        calculation.StopVypocet();
    }
    // Taken after the wait, because a worker that still needs the document lock could not finish
    // while this thread kept it.
    calculation.Hold();
}

tZapisDokumentu::~tZapisDokumentu()
{
    if (fCalculation)
        fCalculation->Release();
}

tZapisDokumentu::tZapisDokumentu(tZapisDokumentu&& other) noexcept : fCalculation(other.fCalculation)
{
    // The moved-from block gives up its hold, so Release runs once.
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
