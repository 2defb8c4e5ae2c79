#include "database/DatabaseHost.h"

#include "core/app/AppIdentity.h"

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace kx {

int IDatabaseHost::Ask(const QString&, const QString&, TMsgDlgButtons buttons, TMsgDlgBtn, TMsgDlgKind)
{
    if (HasButton(buttons, mbCancel))
        return mrCancel;
    if (HasButton(buttons, mbNo))
        return mrNo;
    return mrOk;
}

void IDatabaseHost::Tell(const QString&, const QString&, TMsgDlgKind) {}

QString IDatabaseHost::PickDatabaseFile(const QString&, const QString&, const QString&, const QString&)
{
    return QString();
}

void IDatabaseHost::UnexpectedError(const QString&) {}

void IDatabaseHost::EndProgram(bool restart, const QStringList& arguments)
{
    if (restart && !RunUnderDebugger())
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList(arguments) << u"$$$"_s);
    QCoreApplication::exit(0);
}

void IDatabaseHost::ConnectServer(bool) {}

void IDatabaseHost::WaitForEndUpdate(bool) {}

void IDatabaseHost::RunUpdateDB(bool, bool) {}

void IDatabaseHost::DisconnectServer() {}

} // namespace kx
