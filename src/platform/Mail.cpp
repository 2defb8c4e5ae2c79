#include "platform/Mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace kx {

QUrl MailToUrl(const MailMessage& message)
{
    QUrl url(u"mailto:"_s);
    QUrlQuery query;
    if (!message.subject.isEmpty())
        query.addQueryItem(u"subject"_s, QString::fromLatin1(QUrl::toPercentEncoding(message.subject)));
    if (!message.body.isEmpty())
        query.addQueryItem(u"body"_s, QString::fromLatin1(QUrl::toPercentEncoding(message.body)));
    if (!message.attachment.isEmpty())
        query.addQueryItem(u"attach"_s,
                           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(message.attachment).absoluteFilePath())));
    url.setQuery(query);
    return url;
}

bool SendMail(const MailMessage& message)
{
    const QString tool = QStandardPaths::findExecutable(u"xdg-email"_s);
    if (!tool.isEmpty()) {
        // Arguments go as a list: no shell sees the file name or the subject.
        QStringList args;
        if (!message.subject.isEmpty())
            args << u"--subject"_s << message.subject;
        if (!message.body.isEmpty())
            args << u"--body"_s << message.body;
        if (!message.attachment.isEmpty())
            args << u"--attach"_s << QFileInfo(message.attachment).absoluteFilePath();
        if (QProcess::startDetached(tool, args))
            return true;
    }
    return QDesktopServices::openUrl(MailToUrl(message));
}

} // namespace kx
