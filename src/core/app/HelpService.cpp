/*
 * Keeps one pointer in a function-local static, which SetHelpService writes through a reference
 * and Help reads back.
 */
#include "core/app/HelpService.h"

namespace kx {

namespace {

HelpService*& Registered() noexcept
{
    static HelpService* service = nullptr;
    return service;
}

} // namespace

HelpService* Help() noexcept
{
    return Registered();
}

void SetHelpService(HelpService* service) noexcept
{
    Registered() = service;
}

} // namespace kx
