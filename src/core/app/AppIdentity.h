#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace kx {

// Program identity. The version texts replace the version resource of the program file.
QString AppName();          // program file name without folder and extension ("Kalorix 2025" in the program)
QString AppBasePath();      // folder of the program file with a trailing separator
QString AppPath();          // same as AppBasePath
QString AppExeName();       // full name of the program file
QString AppVersion(const QString& key);  // e.g. "FileVersion"; "?" when unknown
QString AppIniFileName();   // AppBasePath + AppName + ".ini"
// The folder of what the program carries beside its resources (the seed folders "Instalace/",
// "Historie.html", "PHP.txt", the default content file): <prefix>/share/kalorix/ of an installed
// program file (<prefix>/bin/…), else the program file's own folder. With a trailing separator.
QString AppDataPath();
QString AppDataPathOf(const QString& exeName);
// Where the program writes files of its own ("EditorStyle.ini", its logs): its own folder when it
// runs where it was built, the user's data folder ($XDG_DATA_HOME/kalorix/) when installed, whose
// program folder belongs to root. With a trailing separator.
QString AppWritablePath();
// Where a downloaded installer is kept: at first a file AppName + ".update.zip" in a private
// per-user folder (created with owner-only rights), later the test installer's path once one has
// been downloaded. Safe to call from any thread.
QString AppUpdateFileName();
void SetAppUpdateFileName(const QString& fileName);
// The version texts of the program file: "Language=", "LangID=" and then key=value lines in the
// fixed key order. False (and an empty list) for any other file: there is nothing to read there.
bool GetVersionInfo(const QString& fileName, QStringList& version);

// System state.
bool RunUnderDebugger();   // a tracer is attached to the process
bool IsCtrlPressed();      // the key is held down now (false without a GUI application)
bool IsShiftPressed();
// Associates the extension with the program for the current user (a shared-mime-info type and a
// .desktop entry under the user's data folder); doUpdate refreshes the desktop's caches. The icon
// number has no meaning here. False when anything fails. A program installed with its desktop
// files (InstalledDesktopFiles) has its types already: nothing is written, and the answer is true.
// The installation of the program file exeName carries its file types and desktop entry:
// <prefix>/share/mime/packages/kalorix.xml and <prefix>/share/applications/cz.kestrom.kalorix.desktop
// beside the folder <prefix>/bin that holds it.
bool InstalledDesktopFiles(const QString& exeName);
bool RegisterFileType(const QString& ext, const QString& fileType, const QString& description, bool doUpdate,
                      int icoIndex, const QString& exeName);

// Compares dotted versions part by part as integers: 1 when current is greater, -1 when smaller,
// 0 when equal as far as both go. Empty current gives -1, empty offered 1.
int CompareVerzeExe(const QString& current, const QString& offered);

// The KtereCislo-th (from 1) dot-separated number of the program's file version, 0 when
// missing or not a number.
int CtiVerzi(int KtereCislo);
// The same of a given version text.
int VersionPart(QStringView version, int which);

} // namespace kx
