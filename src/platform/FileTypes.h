#pragma once

#include <QString>

namespace kx {

// One document type of the program for the desktop: a shared-mime-info type matching the
// extension and a .desktop entry that opens such files with the program.
struct FileTypeRegistration
{
    QString extension;    // ".KXC"; matched without regard to case
    QString typeName;     // "Kalorix.file"
    QString description;  // shown by file managers
    QString exeName;      // full name of the program file
    QString iconName;     // icon theme name; empty for none
};

// The MIME type written for a type name: "application/x-" + the name in lower case, dots as '-'.
QString FileTypeMimeName(const QString& typeName);

// Writes mime/packages/<type>.xml and applications/<type>.desktop under dataHome (normally
// $XDG_DATA_HOME), each atomically. With updateCaches, runs update-mime-database and
// update-desktop-database on those folders. False when anything fails.
bool WriteFileTypeRegistration(const FileTypeRegistration& type, const QString& dataHome, bool updateCaches);

// The user's data folder ($XDG_DATA_HOME, else ~/.local/share).
QString UserDataHome();

// <prefix>/share/kalorix/ (with a trailing separator) when the program file programFolder/<name>
// is installed in <prefix>/bin beside it; empty for a program run where it was built.
QString InstalledDataFolder(const QString& programFolder);

} // namespace kx
