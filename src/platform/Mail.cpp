#include "platform/Mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The address, empty when it could pass for an option of the mail tool or holds what would end
// an address.
QString Address(const MailRecipient& recipient)
{
    const QString to = recipient.address.trimmed();
    if (to.startsWith(u'-') || to.contains(u'<') || to.contains(u'>') || to.contains(u',') || to.contains(u'?')
        || to.contains(u'\n') || to.contains(u' '))
        return QString();
    return to;
}

// The address with the name in front, as the mail tool takes it.
QString Recipient(const MailRecipient& recipient)
{
    const QString to = Address(recipient);
    QString name = recipient.name.trimmed();
    name.remove(u'"').remove(u'<').remove(u'>').remove(u',').remove(u'\n');
    return to.isEmpty() || name.isEmpty() ? to : u"\"%1\" <%2>"_s.arg(name, to);
}

} // namespace

QUrl MailToUrl(const MailMessage& message, const MailRecipient& to)
{
    QUrl url(u"mailto:"_s + Address(to));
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

bool SendMail(const MailMessage& message, const MailRecipient& to)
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
        if (const QString recipient = Recipient(to); !recipient.isEmpty())
            args << recipient;
        if (QProcess::startDetached(tool, args))
            return true;
    }
    return QDesktopServices::openUrl(MailToUrl(message, to));
}

} // namespace kx
