/*
 * Default host behaviour for running without a user interface: questions get the most cautious
 * answer on offer, and notices and server calls do nothing. EndProgram does real work: it requests
 * the end and, for a restart, polls until the end is under way before starting a new process.
 */
#include "database/DatabaseHost.h"

#include "core/app/AppIdentity.h"
#include "core/app/ProgramEnd.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Cancel wins over No, and No over OK: with Yes and No offered the answer is No.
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
    RequestProgramEnd(0);
    if (!restart)
        return;
    const auto relaunch = [&] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList(arguments) << u"$$$"_s);
    };
    // The new start waits until this one is ending, so that one program runs on the database.
    for (int i = 0; i < 201; ++i) {
        if (ProgramEnding()) {
            if (!RunUnderDebugger())
                relaunch();
            return;
        }
        QThread::msleep(100);
        QCoreApplication::processEvents();
    }
    relaunch();
    // Ends at once without destructors, so relaunch must come first.
    std::_Exit(100);
}

void IDatabaseHost::ConnectServer(bool) {}

void IDatabaseHost::WaitForEndUpdate(bool) {}

void IDatabaseHost::RunUpdateDB(bool, bool) {}

void IDatabaseHost::DisconnectServer() {}

} // namespace kx
