/*
 * Brings the templates carried in the program into the user's template folder. A stored generation
 * number and the presence of one key file decide whether this is due. Each file is then compared,
 * backed up if it differs, and replaced, with its outcome noted by name. The new generation is
 * recorded last.
 */
#include "shell/TemplateUnpack.h"

#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/settings/IniMain.h"
#include "core/text/TextFile.h"
#include "report/CarriedTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool TemplatesDue(int verzeTemplate, const QString& templateDir)
{
    return verzeTemplate < TemplateGeneration || !QFileInfo::exists(QDir(templateDir).filePath(u"_Main.kxt"_s));
}

UnpackResult RozbalSablony(const QString& folder, const QString& selectedTemplate)
{
    UnpackResult result;
    // Done before anything is written, and also for a selected template that is not among the
    // carried ones.
    if (!selectedTemplate.isEmpty() && QFileInfo(selectedTemplate).isFile())
        BackupFile(selectedTemplate, false);
    QDir().mkpath(folder);
    const QDir dir(folder);
    for (const CarriedTemplate& t : CarriedTemplates()) {
        const QString target = dir.filePath(t.fileName);
        QFile old(target);
        if (old.exists()) {
            // Equal content is left alone, so a repeated run makes no needless history copies.
            if (old.open(QIODevice::ReadOnly) && old.readAll() == t.bytes) {
                result.Unchanged << t.fileName;
                continue;
            }
            old.close();
            // The user's version of a carried template is never lost to a newer one.
            if (!BackupFile(target, true)) {
                result.Kept << t.fileName;
                continue;
            }
            result.BackedUp << t.fileName;
        }
        try {
            WriteFileAtomic(target, t.bytes);
            // A name in BackedUp also appears in Written or Failed, so the lists overlap.
            result.Written << t.fileName;
        } catch (const Exception&) {
            result.Failed << t.fileName;
        }
    }
    return result;
}

QByteArray CarriedReportDefine()
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName.compare(u"ReportDefine.sql"_s, Qt::CaseInsensitive) == 0)
            return t.bytes;
    return {};
}

bool UnpackCarriedTemplates(T_IniMain& ini, const QString& folder, const QString& selectedTemplate, UnpackResult* result)
{
    if (!TemplatesDue(ini.ReadInteger(u"Program"_s, u"VerzeTemplate"_s, 0), folder))
        return false;
    UnpackResult r = RozbalSablony(folder, selectedTemplate);
    // Recorded whatever became of the single files, so a kept or failed one does not start the
    // unpacking again at every start.
    ini.WriteInteger(u"Program"_s, u"VerzeTemplate"_s, TemplateGeneration);
    if (result)
        *result = std::move(r);
    return true;
}

} // namespace kx
