// The test-version channel's announcement as a server may send it: whatever it holds, the file
// name taken from it stays inside the download folder, and its version compares without failing.
#include "core/app/AppIdentity.h"
#include "core/text/Cp1250.h"
#include "shell/TestChannel.h"
#include "shell/Updater.h"
#include "support/Check.h"

#include <QDir>
#include <QString>

#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = kx::Cp1250ToString(
                             QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
                             .trimmed();
    const QString name = kx::ServerFileName(text);
    if (!name.isEmpty()) {
        kx::fuzz::Check(!name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.'),
                        "a base name without folders");
        const QString folder = u"/home/u/.cache/update"_s;
        const QString path = QDir::cleanPath(QDir(folder).filePath(name));
        kx::fuzz::Check(path.startsWith(folder + u'/') && path.count(u'/') == folder.count(u'/') + 1,
                        "the file lies directly in the download folder");
    }
    const QString version = kx::TestVersionOfName(name);
    const int cmp = kx::CompareVerzeExe(u"5.0.8.600"_s, version);
    kx::fuzz::Check(cmp >= -1 && cmp <= 1, "a comparison result");
    kx::fuzz::Check(!version.isEmpty() || cmp == 1, "an empty version is never newer nor equal");
    (void)kx::FullInstallerName(name);
    return 0;
}
