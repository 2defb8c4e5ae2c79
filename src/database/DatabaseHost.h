#pragma once

#include "core/app/MsgBoxAnswers.h"

#include <QString>
#include <QStringList>

namespace kx {

// What the database module asks of the program around it: questions and messages to the user,
// the open dialog, the handler of unexpected errors, the restart after a migration and the
// synchronisation client. The main window registers its own; the defaults here answer without a
// window: every question gets its safe answer (Cancel, else No, else OK), the open dialog is
// cancelled, messages and errors are only logged by the module.
class IDatabaseHost
{
public:
    virtual ~IDatabaseHost() = default;

    // Returns the modal result of the pressed button (mrYes, mrNo, mrCancel, mrOk).
    virtual int Ask(const QString& caption, const QString& text, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                    TMsgDlgKind kind);
    virtual void Tell(const QString& caption, const QString& text, TMsgDlgKind kind);
    // The file the user picked, or empty when cancelled. The file need not exist yet.
    virtual QString PickDatabaseFile(const QString& title, const QString& filter, const QString& defaultExt,
                                     const QString& folder);
    // The application's handler of unexpected errors (the crash dialog).
    virtual void UnexpectedError(const QString& message);
    // Ends this program and starts it again with the arguments, "$$$" last (unless a debugger
    // holds the process); ends only the program when restart is false.
    virtual void EndProgram(bool restart, const QStringList& arguments);
    // Hands the open connection to the synchronisation client and starts connecting.
    virtual void ConnectServer(bool updateAfter);
    virtual void DisconnectServer();
    // Waits for a running update run to end, asking it to stop first when abort is set.
    virtual void WaitForEndUpdate(bool abort);
    // Starts an update run: publicDB sends the user's own rows, quick compares only the rows
    // changed since the last run.
    virtual void RunUpdateDB(bool publicDB, bool quick);
};

} // namespace kx
