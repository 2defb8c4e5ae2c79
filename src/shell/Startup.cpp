#include "shell/Startup.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "standards/StandardsTables.h"
#include "standards/TabulkaPHP.h"

namespace kx {

QString BuildStandardsTables()
{
    try {
        (void)StandardsTables::instance();
        // The extinguisher table with the program folder's additions and the user's own, which
        // the settings store (already made at this point) holds.
        InitTabPHP();
        if (const auto table = TabPHP())
            SetTabPHP(std::make_shared<const tTabulkaPHP>(table->WithUserPHP(tTabulkaPHP::ReadUserPHP(_Ini()))));
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace kx
