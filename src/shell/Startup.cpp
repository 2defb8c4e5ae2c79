#include "shell/Startup.h"

#include "core/app/Exceptions.h"
#include "standards/StandardsTables.h"

namespace kx {

QString BuildStandardsTables()
{
    try {
        (void)StandardsTables::instance();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace kx
