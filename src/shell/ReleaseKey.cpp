// Alone in its file, so that the test build of the program can link its own key in place of this
// one: nothing else may be defined here.
#include "shell/Updater.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

// Outside the namespace: the resource's initialiser is a global function.
static void InitUpdaterResource()
{
    Q_INIT_RESOURCE(updater);
}

namespace kx {

QByteArray ReleasePublicKey()
{
    InitUpdaterResource();
    QFile file(u":/updater/release-public.pem"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace kx
