#pragma once

#include <QString>

namespace kx {

class IniFile;
class TVexConfig;

// The generic settings of the program: the INI store `ini` on the settings root and the global
// schema `cfg` over it. Init prepares them once per run; a second call does nothing.
// The root is "Software\Kestrom Software\" + the program name when RootKey is empty, RootKey itself
// when it contains "\", else "Software\Kestrom Software\" + RootKey. A root that names a file (a
// drive or a network share, or an absolute path) is kept in an INI file, any other in the registry.
void Init(const QString& RootKey);
// Frees `ini` and `cfg` and forgets the root (the end of the run; tests). `ini` refers to the
// user's registry store: call Done before SetUserRegistryFile replaces it.
void Done();

const QString& RootConfigKey();
// Both prepare the store with Init("") when nothing has yet.
IniFile& ini();
TVexConfig& cfg();

} // namespace kx
