/*
 * Builds the program's one settings store and the schema over it, and holds both with their root
 * in a single static state. Init settles the root, chooses file or registry storage from its form,
 * then lays the schema on the store. The accessors call Init themselves when nothing is prepared,
 * so an explicit Init with a different root must come before the first access.
 */
#include "core/settings/Config.h"

#include "core/app/AppIdentity.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/MyIni.h"
#include "core/settings/RegistryIniFile.h"
#include "core/settings/VexIniFile.h"
#include "platform/Registry.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

struct ConfigState
{
    QString root;
    std::unique_ptr<IniFile> ini;
    std::unique_ptr<TVexConfig> cfg;
};

ConfigState& state()
{
    static ConfigState s;
    return s;
}

// `\\srv\x` counts as a share because the next backslash, at index 5, leaves room for a server
// name; `\\\x` does not.
bool namesFile(const QString& root)
{
    const bool drive = root.size() >= 2 && root.at(0).isLetter() && root.at(0).unicode() < 128 && root.at(1) == u':';
    const bool share = root.startsWith(u"\\\\"_s) && root.indexOf(u'\\', 2) > 2;
    return drive || share || root.startsWith(u'/');
}

} // namespace

void Init(const QString& RootKey)
{
    ConfigState& s = state();
    if (s.ini)
        return;
    if (s.root.isEmpty()) {
        if (RootKey.isEmpty())
            s.root = QString::fromUtf16(MyRootKey) + AppName();
        else if (RootKey.contains(u'\\'))
            s.root = RootKey;
        else
            s.root = QString::fromUtf16(MyRootKey) + RootKey;
    }
    if (namesFile(s.root))
        s.ini = std::make_unique<tVexIniFile>(s.root);
    else
        s.ini = std::make_unique<RegistryIniFile>(UserRegistry(), s.root);
    s.cfg = std::make_unique<TVexConfig>(s.ini.get(), nullptr);
}

void Done()
{
    ConfigState& s = state();
    // The schema holds a plain pointer to the store, so it goes first.
    s.cfg.reset();
    s.ini.reset();
    s.root.clear();
}

const QString& RootConfigKey()
{
    return state().root;
}

IniFile& ini()
{
    if (!state().ini)
        Init(QString());
    return *state().ini;
}

TVexConfig& cfg()
{
    if (!state().cfg)
        Init(QString());
    return *state().cfg;
}

} // namespace kx
