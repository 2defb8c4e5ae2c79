/*
 * Records an end request in two atomics that outlive the event loop.
 */
#include "core/app/ProgramEnd.h"

#include <QCoreApplication>

#include <atomic>

namespace kx {

namespace {

std::atomic<bool> gEnding = false;
std::atomic<int> gCode = 0;

} // namespace

void RequestProgramEnd(int exitCode)
{
    // The code is stored before the flag, so whoever sees the flag set by a first request also
    // finds its code.
    gCode = exitCode;
    gEnding = true;
    QCoreApplication::exit(exitCode);
}

bool ProgramEnding()
{
    return gEnding;
}

int ProgramEndCode()
{
    return gCode;
}

void ResetProgramEnd()
{
    gEnding = false;
    gCode = 0;
}

} // namespace kx
