/*
 * Holds one static pair of settings stores over the open database, filled by Init and emptied by
 * Done, so a pointer from Dbini or DbCfg must not be kept across either call.
 */
#include "database/DbConfig.h"

#include "core/settings/ConfigEx.h"
#include "database/DBIniFiles.h"
#include "database/LiteQuery.h"

#include <memory>

namespace kx {

namespace {

struct Stores
{
    std::unique_ptr<TDBIniFile> ini;
    std::unique_ptr<TVexConfig> cfg;
};

Stores& TheStores()
{
    static Stores stores;
    return stores;
}

} // namespace

TDBIniFile* Dbini()
{
    return TheStores().ini.get();
}

TVexConfig* DbCfg()
{
    return TheStores().cfg.get();
}

namespace DbConfig {

void Init(TLiteQuery& dataSet, const QString& user)
{
    Done();
    TheStores().ini = std::make_unique<TDBIniFile>(&dataSet, user, false);
    TheStores().cfg = std::make_unique<TVexConfig>(TheStores().ini.get(), TVexConfig::ChangeProc());
}

void Done()
{
    // The schema was built on the ini's raw pointer, so it goes first.
    TheStores().cfg.reset();
    TheStores().ini.reset();
}

} // namespace DbConfig

} // namespace kx
