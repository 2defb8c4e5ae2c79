/*
 * Interprets the arguments of a start, names new documents and keeps the recent-files list. Blank
 * arguments, those beginning with "$" and "/NE" are not file names: HandOverArguments passes them
 * on unchanged and ClassifyCommandLine skips them. The two must agree on that test, since a list
 * handed over may be classified afterwards.
 */
#include "shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

bool HasSuffix(const QString& FileName, std::initializer_list<QStringView> suffixes)
{
    // The suffix is the part after the last dot, so "a.kxt.sql" counts as a script.
    const QString ext = QFileInfo(FileName).suffix();
    for (QStringView s : suffixes)
        if (ext.compare(s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList HandOverArguments(const QStringList& arguments)
{
    QStringList out;
    // Relative names are resolved here because the receiving process may have another current
    // folder. An option treated the same way would turn into a path and no longer be recognised.
    for (const QString& a : arguments)
        out << (a.startsWith(u'$') || a.compare(u"/NE"_s, Qt::CaseInsensitive) == 0 || a.trimmed().isEmpty()
                    ? a
                    : QFileInfo(a).absoluteFilePath());
    return out;
}

bool isScript(const QString& FileName) { return HasSuffix(FileName, {u"SQL", u"KXSQL"}); }
bool isTemplate(const QString& FileName) { return HasSuffix(FileName, {u"kxt", u"kxi"}); }
bool isProtocol(const QString& FileName) { return HasSuffix(FileName, {u"kxp"}); }

bool SkipsScreenCheck(const QStringList& arguments)
{
    for (const QString& a : arguments)
        if (a.compare(u"/NE"_s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsRelaunch(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.last() == u"$$$"_s;
}

CommandLineFiles ClassifyCommandLine(const QStringList& arguments, const QString& baseDir)
{
    CommandLineFiles files;
    const QDir base(baseDir.isEmpty() ? QDir::currentPath() : baseDir);
    for (const QString& a : arguments) {
        if (a.trimmed().isEmpty() || a.startsWith(u'$') || a.compare(u"/NE"_s, Qt::CaseInsensitive) == 0)
            continue;
        const QString name = QDir::cleanPath(base.absoluteFilePath(a));
        // Scripts do not enter Opened, so the opening loop does not meet them.
        if (isScript(name)) {
            files.Scripts << name;
            continue;
        }
        (isTemplate(name) ? files.Templates : files.Documents) << name;
        // Opened keeps the order between templates and documents, which the two separate lists
        // lose.
        files.Opened << name;
    }
    return files;
}

QString ProtocolDocumentName(const QString& WorkDir, const QString& ProtocolFile)
{
    // Just the last extension is replaced: "a.b.kxp" gives "a.b.kxc". The folder is not created
    // here.
    return QDir(WorkDir).filePath(u"Data z protokolu/"_s + QFileInfo(ProtocolFile).completeBaseName() + u".kxc"_s);
}

QString NewDocumentName(const QString& WorkDir, const QString& NewFileName, const QString& ext,
                        const std::function<bool(const QString&)>& isOpen)
{
    const QDir dir(WorkDir);
    // With number 1 on disk and number 2 open but not yet saved, the result is number 3. An empty
    // isOpen leaves just the check on disk.
    for (int n = 1;; ++n) {
        const QString name = dir.filePath(u"%1 %2.%3"_s.arg(NewFileName).arg(n).arg(ext));
        if (!(isOpen && isOpen(name)) && !QFileInfo::exists(name))
            return name;
    }
}

void RecentFiles::OmezHistorii(int reserve)
{
    // With MaxHistorie 15 and reserve 1, 14 entries stay. The test for an empty list ends the loop
    // when reserve exceeds MaxHistorie.
    while (!Items.isEmpty() && Items.size() > MaxHistorie - reserve)
        Items.removeLast();
}

void RecentFiles::AddRecentFiles(const QString& FileName)
{
    for (qsizetype i = 0; i < Items.size(); ++i)
        if (Items[i].compare(FileName, Qt::CaseInsensitive) == 0) {
            // The entry keeps the spelling it was first listed with. The length does not change,
            // so nothing is cut.
            Items.move(i, 0);
            return;
        }
    OmezHistorii(1);
    Items.prepend(FileName);
}

void RecentFiles::Remove(const QString& FileName)
{
    Items.removeIf([&](const QString& s) { return s.compare(FileName, Qt::CaseInsensitive) == 0; });
}

} // namespace kx
