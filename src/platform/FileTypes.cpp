/*
 * Registers a document type with a freedesktop.org desktop and finds the data folders involved.
 * WriteFileTypeRegistration checks its input, builds the MIME XML and the .desktop text in memory,
 * writes both and then, if asked, runs the cache tools. The type name, reduced by fileBaseName,
 * gives both file names and the MIME type, which ties the two files together.
 */
#include "platform/FileTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A name safe as a file name: letters, digits, '-' and '_' only.
QString fileBaseName(const QString& typeName)
{
    // "Kalorix.file" becomes "kalorix-file". Accented letters turn into '-' as well, so names
    // differing only in replaced characters share one registration.
    QString s = typeName.toLower();
    for (QChar& c : s)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            c = u'-';
    return s;
}

// A value of a .desktop file: backslash, line breaks and tabs escaped.
QString desktopValue(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec line, quoted so that blanks and shell characters stay literal.
QString execArgument(const QString& s)
{
    QString out = u"\""_s;
    for (const QChar c : s) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

bool writeAtomically(const QString& fileName, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(); a return before
    // that leaves an existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size())
        return false;
    return file.commit();
}

bool runTool(const QString& program, const QStringList& args)
{
    // A full path is accepted as well as a bare name, which the last call in
    // WriteFileTypeRegistration relies on.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(path, args);
    // Waits up to a minute; a tool that cannot be started also gives false.
    if (!p.waitForFinished(60000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

QString FileTypeMimeName(const QString& typeName)
{
    return u"application/x-"_s + fileBaseName(typeName);
}

QString UserDataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path is ignored, as the XDG base directory rules demand.
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return env;
    return QDir::homePath() + u"/.local/share"_s;
}

QString InstalledDataFolder(const QString& programFolder)
{
    // "/usr/bin" leads to "/usr/share/kalorix/". The existence of that folder is the whole test
    // for an installed program.
    const QString folder = QDir::cleanPath(programFolder + u"/../share/kalorix"_s);
    return QFileInfo(folder).isDir() ? folder + u'/' : QString();
}

bool WriteFileTypeRegistration(const FileTypeRegistration& type, const QString& dataHome, bool updateCaches)
{
    // ".KXC" and "KXC" are equal here; both end up as the pattern "*.kxc". A slash or a star is
    // refused, since the pattern is meant to match a plain ending.
    QString ext = type.extension;
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);
    if (ext.isEmpty() || type.typeName.isEmpty() || type.exeName.isEmpty() || dataHome.isEmpty()
        || ext.contains(u'/') || ext.contains(u'*'))
        return false;
    const QString base = fileBaseName(type.typeName);
    const QString mime = FileTypeMimeName(type.typeName);

    QByteArray xml;
    {
        QXmlStreamWriter w(&xml);
        w.setAutoFormatting(true);
        w.writeStartDocument();
        w.writeStartElement(u"mime-info"_s);
        w.writeDefaultNamespace(u"http://www.freedesktop.org/standards/shared-mime-info"_s);
        w.writeStartElement(u"mime-type"_s);
        w.writeAttribute(u"type"_s, mime);
        w.writeTextElement(u"comment"_s, type.description);
        if (!type.iconName.isEmpty()) {
            w.writeStartElement(u"icon"_s);
            w.writeAttribute(u"name"_s, type.iconName);
            w.writeEndElement();
        }
        w.writeStartElement(u"glob"_s);
        w.writeAttribute(u"pattern"_s, u"*."_s + ext.toLower());
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndDocument();
    }

    QString desktop = u"[Desktop Entry]\nType=Application\n"_s;
    desktop += u"Name="_s + desktopValue(type.description) + u'\n';
    // Two layers of escaping, argument quoting first and then the file's own: /opt/a$b is quoted
    // as "/opt/a\$b" and stored as "/opt/a\\$b". The %f stays outside the quotes because field
    // codes are not to be used inside a quoted argument.
    desktop += u"Exec="_s + desktopValue(execArgument(type.exeName) + u" %f"_s) + u'\n';
    if (!type.iconName.isEmpty())
        desktop += u"Icon="_s + desktopValue(type.iconName) + u'\n';
    desktop += u"MimeType="_s + mime + u";\nNoDisplay=true\nTerminal=false\n"_s;

    const QString mimeDir = dataHome + u"/mime"_s;
    const QString appDir = dataHome + u"/applications"_s;
    // If the second write fails, the XML file written here remains.
    if (!writeAtomically(mimeDir + u"/packages/"_s + base + u".xml"_s, xml))
        return false;
    if (!writeAtomically(appDir + u'/' + base + u".desktop"_s, desktop.toUtf8()))
        return false;
    if (!updateCaches)
        return true;
    // update-desktop-database is optional on many desktops; the MIME database is what matters.
    if (!runTool(u"update-mime-database"_s, {mimeDir}))
        return false;
    const QString desktopTool = QStandardPaths::findExecutable(u"update-desktop-database"_s);
    // A missing tool counts as success, a failing one does not.
    return desktopTool.isEmpty() || runTool(desktopTool, {appDir});
}

} // namespace kx
