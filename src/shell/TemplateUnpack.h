#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kx {

class T_IniMain;

// The generation of the carried templates: "VerzeTemplate" is set to it once they are unpacked.
inline constexpr int TemplateGeneration = 107;

// The carried templates are unpacked when the recorded generation is older or the calculation
// view "_Main.kxt" is missing from the template folder.
bool TemplatesDue(int verzeTemplate, const QString& templateDir);

// What an unpacking did, by file name.
struct UnpackResult
{
    QStringList Written;   // new or replaced
    QStringList Unchanged; // already held the carried content
    QStringList BackedUp;  // replaced after a history copy of the user's version
    QStringList Kept;      // the user's version stays: its history copy could not be made
    QStringList Failed;    // could not be written
};

// Unpacks the carried templates into the folder (made when missing). The selected template and
// every file that differs from the carried one first get a history copy (in "__historie" of the
// folder); a file whose copy cannot be made is kept, never overwritten. Each file is written
// through a temporary file and renamed over the old one.
UnpackResult RozbalSablony(const QString& folder, const QString& selectedTemplate = QString());

// The report-definition script "ReportDefine.sql" that the program carries (empty when it carries
// none). Only this copy is run at start, never the file of the user's template folder.
QByteArray CarriedReportDefine();

// At start: when due (setting "VerzeTemplate" of section Program), unpacks the carried templates
// and records the generation. False when nothing was due.
bool UnpackCarriedTemplates(T_IniMain& ini, const QString& folder, const QString& selectedTemplate,
                            UnpackResult* result = nullptr);

} // namespace kx
