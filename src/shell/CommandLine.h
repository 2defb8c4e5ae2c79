#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

// The command line as a running instance needs it: file names made absolute against this start's
// folder, options left as they are.
QStringList HandOverArguments(const QStringList& arguments);

// The kinds of file that the main window tells apart by extension (without regard to case).
bool isScript(const QString& FileName);    // ".SQL", ".KXSQL"
bool isTemplate(const QString& FileName);  // ".kxt", ".kxi"
bool isProtocol(const QString& FileName);  // ".kxp"

// "/NE" skips the screen-size question: only a parameter equal to it (any case) counts, never a
// path that happens to contain those letters.
bool SkipsScreenCheck(const QStringList& arguments);

// A second start whose last parameter is "$$$" (the relaunch after a migration) runs beside the
// first one.
bool IsRelaunch(const QStringList& arguments);

// The command line of a start (without the program), sorted by what the main window does with it.
struct CommandLineFiles
{
    QStringList Scripts;    // run through the database module, in order
    QStringList Templates;  // the first one ends the opening loop and opens the template editor
    QStringList Documents;  // calculation documents and protocols, in order
    // Everything that is no script, in the order given; the opening loop walks it.
    QStringList Opened;
};
// Parameters beginning with "$" are options of the program and skipped; the others are made
// absolute against baseDir (empty: the current folder); empty names are dropped.
CommandLineFiles ClassifyCommandLine(const QStringList& arguments, const QString& baseDir = QString());

// The calculation document behind a saved protocol: the protocol's name with ".kxc" in the
// folder "Data z protokolu" of the work folder.
QString ProtocolDocumentName(const QString& WorkDir, const QString& ProtocolFile);

// The name of a new document: "<WorkDir><NewFileName> <n>.<ext>" with the first n from 1 whose
// file is neither open (isOpen, compared as given) nor on disk.
QString NewDocumentName(const QString& WorkDir, const QString& NewFileName, const QString& ext,
                        const std::function<bool(const QString&)>& isOpen);

// The recent-files list: newest first, at most MaxHistorie entries.
class RecentFiles
{
public:
    QStringList Items;
    int MaxHistorie = 15;

    // Cuts the list to MaxHistorie - reserve entries from the end.
    void OmezHistorii(int reserve);
    // A name already listed (without regard to case) moves to the top; a new one goes to the top
    // after the list is cut to make room.
    void AddRecentFiles(const QString& FileName);
    void Remove(const QString& FileName);
};

} // namespace kx
