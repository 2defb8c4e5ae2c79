/*
 * Hands out a reference to one flag, so callers read and set it alike.
 */
#include "core/app/InNastaveni.h"

namespace kx {

bool& InNastaveni()
{
    static bool open = false;
    return open;
}

} // namespace kx
