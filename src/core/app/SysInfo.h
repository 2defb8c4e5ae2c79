#pragma once

#include <QString>

namespace kx {

// What the program tells about the computer it runs on, read from the system by Refresh:
// /proc/cpuinfo and /proc/meminfo, uname, os-release and the user database. A value the system
// does not give reads "unknown".
class TSysInfo
{
public:
    // Reads the values of this computer (the constructor does it once).
    TSysInfo();
    void Refresh();

    // The files read, for tests: the /proc folder and the os-release file.
    void Refresh(const QString& procDir, const QString& osReleaseFile);

    const QString& CPUType() const noexcept { return fCPUType; }            // "model name" of the first processor
    const QString& MemTotal() const noexcept { return fMemTotal; }          // "%d KB"
    const QString& WinVersion() const noexcept { return fWinVersion; }      // the system's name and version
    const QString& WinBuild() const noexcept { return fWinBuild; }          // the kernel's release
    const QString& WinPath() const noexcept { return fWinPath; }            // the system's folder
    const QString& RegOrganisation() const noexcept { return fRegOrganisation; }
    const QString& RegOwner() const noexcept { return fRegOwner; }
    const QString& NetComputerName() const noexcept { return fNetComputerName; }
    const QString& NetUserName() const noexcept { return fNetUserName; }

private:
    QString fCPUType, fMemTotal, fWinVersion, fWinBuild, fWinPath, fRegOrganisation, fRegOwner, fNetComputerName,
        fNetUserName;
};

} // namespace kx
