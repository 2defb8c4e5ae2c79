#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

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

// The colour depth of the primary screen in bits; 0 when there is no screen.
int BitPerPixel();

// The running side: registers the process under a class name and calls onShow (on the
// listener's thread) for every show request of ShowApplication.
class InstanceListener : public QObject
{
public:
    explicit InstanceListener(std::function<void()> onShow, QObject* parent = nullptr);

    // False when another running instance holds the name or the socket cannot be made; a socket
    // left behind by an instance that ended without closing it is replaced.
    bool Listen(const QString& iClassName);
    QString SocketPath() const { return fServer.fullServerName(); }

private:
    void Accept();

    QLocalServer fServer;
    std::function<void()> fOnShow;
};

} // namespace kx
