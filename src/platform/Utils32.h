#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

// A running instance of the program is found by the name its main window registers under (the
// window class name, "T_MainKalorix"): a local socket of that name in the user's private runtime
// folder, which only the user can reach.

// The socket of the instance found by the last successful ApplicationRun; empty when none.
extern QString OldHwnd;

// The socket path of a class name.
QString ApplicationSocketPath(const QString& iClassName);

// Looks for a running instance registered under the class name; remembers it in OldHwnd. True
// when found.
bool ApplicationRun(const QString& iClassName);

// Asks the instance in OldHwnd to show its main window in front; with iHalt this process then
// ends with exit code 255. Does nothing without a found instance, even with iHalt.
void ShowApplication(bool iHalt);
// The same, handing over the command line of this start first: the running instance opens the
// files it names. False when the instance did not take the request.
bool ShowApplication(bool iHalt, const QStringList& arguments);

// The request of a second start: "show" alone, or the command line it hands over. False for a line
// that is no request of ours.
struct InstanceRequest
{
    bool HandsOver = false;
    QStringList Arguments;
};
bool DecodeInstanceRequest(const QByteArray& line, InstanceRequest& request);
QByteArray EncodeInstanceRequest(const QStringList& arguments);

// Two starts at the same instant: the start that holds this lock checks for a running instance
// and registers itself, so exactly one of them becomes the running instance. A lock left by a
// process that ended is taken over.
class InstanceLock
{
public:
    explicit InstanceLock(const QString& iClassName);
    bool Acquire(int timeoutMs);
    void Release() { fLock.unlock(); }

private:
    QLockFile fLock;
};

// The colour depth of the primary screen in bits; 0 when there is no screen.
int BitPerPixel();

// The running side: registers the process under a class name and calls onShow (on the
// listener's thread) for every show request of ShowApplication.
class InstanceListener : public QObject
{
public:
    explicit InstanceListener(std::function<void()> onShow, QObject* parent = nullptr);
    // Called before onShow with the command line that a second start handed over.
    void SetOnOpen(std::function<void(const QStringList&)> onOpen) { fOnOpen = std::move(onOpen); }

    // False when another running instance holds the name or the socket cannot be made; a socket
    // left behind by an instance that ended without closing it is replaced.
    bool Listen(const QString& iClassName);
    QString SocketPath() const { return fServer.fullServerName(); }

private:
    void Accept();

    QLocalServer fServer;
    std::function<void()> fOnShow;
    std::function<void(const QStringList&)> fOnOpen;
};

} // namespace kx
