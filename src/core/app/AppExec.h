#pragma once

#include "core/app/Exceptions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

namespace kx {

// The program could not be run: "%s (%s)" with the system's message and the folder or program.
class EAppExec : public Exception
{
public:
    using Exception::Exception;
};
// The working folder cannot be entered.
class EAppExecChDir : public EAppExec
{
public:
    using EAppExec::EAppExec;
};
// The program cannot be started.
class EAppExecWinExec : public EAppExec
{
public:
    using EAppExec::EAppExec;
};

enum class TWaitType { wtProcess, wtExitCode };
// How the program's window should be shown; a Linux program chooses its window itself, so this
// is kept for the callers only.
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Runs a program with a list of parameters and optionally waits for it. The parameters go to the
// program as they are, one argument each: no command line is ever built and split again, so
// blanks and quotes inside a parameter reach the program unchanged.
class TAppExec : public QObject
{
public:
    explicit TAppExec(QObject* parent = nullptr);
    // A process still running is killed.
    ~TAppExec() override;

    QString ExeName;
    QStringList ExeParams;
    TWindowState WindowState = TWindowState::wsNormal;
    // Start the program in ExePath (when it is not empty).
    bool ChangeDir = true;
    bool Wait = false;
    TWaitType WaitType = TWaitType::wtProcess;

    // The working folder, kept without a trailing separator unless it is the root.
    QString ExePath() const { return fExePath; }
    void SetExePath(const QString& path);

    // Starts the program; with Wait, returns when it has ended (wtProcess blocks, wtExitCode keeps
    // the application's events going and also returns when the application is told to quit).
    // Raises EAppExecChDir or EAppExecWinExec.
    void Execute();
    // Kills the running process; a wait under way ends with exit code -1.
    void Terminate();
    // ErrNo -1; name, folder and parameters emptied.
    void Clear();

    // The exit code after a wait that saw the program end; -1 when it was killed or crashed;
    // empty while it has not ended (no wait yet, no Wait, or a wait cut short by quitting).
    std::optional<int> ExitCode() const { return fExitCode; }
    // -1 before a run, 0 after a successful start, the system's error number after a failed one.
    int ErrNo() const noexcept { return fErrNo; }
    // The system's message for ErrNo.
    QString GetErrorString() const;
    // A started process that has not ended yet.
    bool Running() const;

private:
    void Forget();

    QString fExePath;
    QProcess* fProcess = nullptr;
    std::optional<int> fExitCode;
    int fErrNo = -1;
};

// The message of a system error number (Czech for the common ones).
QString SystemErrorMessage(int errNo);

} // namespace kx
