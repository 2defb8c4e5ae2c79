#include "core/app/AppExec.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

void Kill(QProcess* process)
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(-1);
    }
}

// Why a start failed: QProcess reports the failure but not the system's number.
int StartErrorNumber(const QString& program, const QString& workingDir)
{
    if (program.isEmpty())
        return ENOENT;
    const QString path = program.contains(u'/')
                             ? QDir(workingDir.isEmpty() ? QDir::currentPath() : workingDir).absoluteFilePath(program)
                             : QStandardPaths::findExecutable(program);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return ENOENT;
    if (info.isDir() || !info.isExecutable())
        return EACCES;
    return ENOEXEC;
}

} // namespace

QString SystemErrorMessage(int errNo)
{
    switch (errNo) {
    case ENOENT:
        return u"Soubor nebo složka neexistuje"_s;
    case EACCES:
        return u"Přístup byl odepřen"_s;
    case ENOTDIR:
        return u"Není to složka"_s;
    case ENOEXEC:
        return u"Soubor nelze spustit"_s;
    default:
        return QString::fromLocal8Bit(std::strerror(errNo));
    }
}

TAppExec::TAppExec(QObject* parent)
    : QObject(parent)
{
}

TAppExec::~TAppExec()
{
    for (QProcess* p : findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        Kill(p);
}

void TAppExec::SetExePath(const QString& path)
{
    fExePath = path;
    while (fExePath.size() > 1 && fExePath.endsWith(u'/'))
        fExePath.chop(1);
}

void TAppExec::Execute()
{
    fExitCode.reset();
    QString workingDir;
    if (ChangeDir && !fExePath.isEmpty()) {
        const QFileInfo dir(fExePath);
        const int err = !dir.exists() ? ENOENT : !dir.isDir() ? ENOTDIR : !dir.isExecutable() ? EACCES : 0;
        if (err)
            KX_THROW(EAppExecChDir, u"%1 (%2)"_s.arg(SystemErrorMessage(err), fExePath));
        workingDir = fExePath;
    }

    // A program started earlier and still running stays with us until it ends.
    if (fProcess && fProcess->state() != QProcess::NotRunning)
        connect(fProcess, &QProcess::finished, fProcess, &QObject::deleteLater);
    else
        delete fProcess;
    fProcess = new QProcess(this);
    fProcess->setProgram(ExeName);
    fProcess->setArguments(ExeParams);
    fProcess->setWorkingDirectory(workingDir);
    fProcess->setProcessChannelMode(QProcess::ForwardedChannels);
    fProcess->setStandardInputFile(QProcess::nullDevice());
    fProcess->start();
    if (!fProcess->waitForStarted(-1)) {
        delete fProcess;
        fProcess = nullptr;
        fErrNo = StartErrorNumber(ExeName, workingDir);
        KX_THROW(EAppExecWinExec, u"%1 (%2)"_s.arg(SystemErrorMessage(fErrNo), ExeName));
    }
    fErrNo = 0;
    if (!Wait)
        return;

    if (WaitType == TWaitType::wtProcess || !QCoreApplication::instance()) {
        fProcess->waitForFinished(-1);
    } else {
        // Ends when the program ends, when Terminate kills it, or when the application quits
        // (quitting ends every event loop, this one too).
        QEventLoop loop;
        connect(fProcess, &QProcess::finished, &loop, &QEventLoop::quit);
        if (fProcess->state() != QProcess::NotRunning && !QCoreApplication::closingDown())
            loop.exec();
    }

    if (!fProcess) {
        fExitCode = -1;  // killed by Terminate meanwhile
    } else if (fProcess->state() == QProcess::NotRunning) {
        fExitCode = fProcess->exitStatus() == QProcess::NormalExit ? fProcess->exitCode() : -1;
        Forget();
    }
    // Otherwise the program outlived the wait: no exit code, and it stays known for Terminate.
}

void TAppExec::Terminate()
{
    if (!fProcess)
        return;
    Kill(fProcess);
    fExitCode = -1;
    Forget();
}

void TAppExec::Clear()
{
    fErrNo = -1;
    ExeName.clear();
    fExePath.clear();
    ExeParams.clear();
}

QString TAppExec::GetErrorString() const
{
    return fErrNo > 0 ? SystemErrorMessage(fErrNo) : QString();
}

bool TAppExec::Running() const
{
    return fProcess && fProcess->state() != QProcess::NotRunning;
}

void TAppExec::Forget()
{
    // Terminate may run inside a signal of the process, so it is deleted later.
    fProcess->disconnect();
    fProcess->deleteLater();
    fProcess = nullptr;
}

} // namespace kx
