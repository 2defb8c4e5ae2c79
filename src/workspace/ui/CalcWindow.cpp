/*
 * Connects calculation windows with the main window through a registered host and a registered
 * window factory, each with a fallback when none is set.
 */
#include "workspace/ui/CalcWindow.h"

#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"

namespace kx {

namespace {

// Built on first use, so registering does not depend on initialisation order.
CalcWindowFactory& Factory()
{
    static CalcWindowFactory factory;
    return factory;
}

ICalcWindowHost* gHost = nullptr;

} // namespace

int ICalcWindowHost::HiddenStandards() const
{
    return cSkryteNormy;
}

void SetCalcWindowHost(ICalcWindowHost* host)
{
    // Only the pointer is kept; null brings back the defaults.
    gHost = host;
}

ICalcWindowHost& CalcWindowHost()
{
    static ICalcWindowHost defaults;
    return gHost ? *gHost : defaults;
}

void SetCalcWindowFactory(CalcWindowFactory factory)
{
    Factory() = std::move(factory);
}

CalcWindow* MakeCalcWindow(const QString& fileName, const QString& startFrom)
{
    if (Factory())
        return Factory()(fileName, startFrom);
    return T_MainVyp::CreateFromFile(fileName, startFrom);
}

} // namespace kx
