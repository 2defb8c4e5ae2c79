#pragma once

#include <QString>
#include <QUrl>

namespace kx {

// A message handed to the user's mail client with at most one attachment.
struct MailMessage
{
    QString subject;
    QString body;
    QString attachment; // full path; empty for none
};

// Whom a message goes to; an empty address leaves it to the user.
struct MailRecipient
{
    QString address;
    QString name;
};

// The mailto: address of a message (attachment as the "attach" field, which many clients take).
QUrl MailToUrl(const MailMessage& message, const MailRecipient& to = {});

// Hands the message to the desktop's mail client: xdg-email with an argument list, else the
// mailto: address opened by the desktop. False when neither could be started.
bool SendMail(const MailMessage& message, const MailRecipient& to = {});

} // namespace kx
