#pragma once

// LibreOffice headless as the reader of our RTF: converts files to PDF in a private profile, so
// it runs beside a user's own instance and as root without a display.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kx::test {

inline QString LibreOfficeProgram()
{
    QString p = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (p.isEmpty())
        p = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return p;
}

// Each file becomes <outDir>/<base name>.pdf; false (with the tool's output) when it fails.
inline bool LibreOfficeToPdf(const QString& profileDir, const QStringList& files, const QString& outDir,
                             QString* output = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("svp"));
    env.insert(QStringLiteral("HOME"), profileDir);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nolockcheck"),
                     QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outDir};
    args += files;
    p.start(LibreOfficeProgram(), args);
    const bool finished = p.waitForFinished(600000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    for (const QString& f : files)
        if (!QFile::exists(QDir(outDir).filePath(QFileInfo(f).completeBaseName() + QStringLiteral(".pdf"))))
            return false;
    return true;
}

} // namespace kx::test
