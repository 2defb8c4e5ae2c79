#pragma once

#include <QString>

namespace kx {

class T_IniMain;

// The user's folders of the program. Every path ends with "/".
// The documents folder + "/Kalorix/" + name + "/" ("/Kalorix/" for an empty name).
QString DataDir(const QString& name = QString());
// The seed files that the installation puts beside the program: "Instalace/" + name + "/".
QString AppInstallDir(const QString& name);
// Settings TemplateDir and DatabaseDir with their defaults.
QString TemplateDir(const T_IniMain& ini);
QString DatabaseDir(const T_IniMain& ini);
// A folder path with its trailing "/".
QString WithSlash(const QString& folder);

// Copies every file lying directly in source into target (sub-folders are not copied). With
// overwrite, an existing target that differs gets a history copy and is replaced (made writable
// first); otherwise it is kept. A file that cannot be copied is skipped. Returns the number of
// files copied.
int CopySeedFiles(const QString& source, const QString& target, bool overwrite);

} // namespace kx
