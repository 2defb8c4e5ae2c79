/*
 * Starts from the environment of the test process and redirects its folders below the given home.
 * Creates the runtime folder on disk; the other folders are just named.
 */
#include "support/OwnHome.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {

QProcessEnvironment OwnHomeEnvironment(const QString& home)
{
    const QDir dir(home);
    QDir().mkpath(dir.filePath(u"run"_s));
    // Owner-only access, as the XDG rules demand of a runtime folder.
    QFile::setPermissions(dir.filePath(u"run"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropped so that a value set for the tests does not reach the child.
    env.remove(u"KX_REGISTRY_FILE"_s);
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u".config"_s));
    env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u".local/share"_s));
    env.insert(u"XDG_CACHE_HOME"_s, dir.filePath(u".cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.filePath(u"run"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    return env;
}

} // namespace kx::test
