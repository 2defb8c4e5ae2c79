/*
 * Takes the data folder from a compile-time macro and resolves built programs against the real
 * location of the running executable.
 */
#include "support/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace kx::test {

QString DataDir()
{
    return QStringLiteral(KX_TEST_DATA_DIR);
}

QString BuiltProgram(const char* relativePath)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(self).absolutePath() + u'/' + QString::fromUtf8(relativePath));
}

} // namespace kx::test
