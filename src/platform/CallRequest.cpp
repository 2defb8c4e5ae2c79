/*
 * Dials a telephone number through the desktop's tel: handler, after asking xdg-mime whether one
 * is set.
 */
#include "platform/CallRequest.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool HasCallHandler()
{
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {u"query"_s, u"default"_s, u"x-scheme-handler/tel"_s});
    // Blocks the caller for up to five seconds; a tool that fails to start ends here too.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

bool RequestCall(const QString& number)
{
    // Only what a telephone number holds goes into the link.
    QString dial;
    // Drops separators: "12 34-56" becomes "123456".
    for (const QChar c : number)
        if (c.isDigit() || c == u'+' || c == u'*' || c == u'#')
            dial += c;
    // The cheap test comes first, so no process is started for an empty number.
    if (dial.isEmpty() || !HasCallHandler())
        return false;
    return QDesktopServices::openUrl(QUrl(u"tel:"_s + dial));
}

} // namespace kx
