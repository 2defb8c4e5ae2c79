#pragma once

#include "core/template/EditInterfaces.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kx {

class IEditor;
class TemplateGenerator;
class Tdm;
class tDataFile;
class tDokument;
class tKonstrukceTables;
class tMistnosti;
class tPol;
class tUseky;

// What a report reads of one calculation. The calculation window fills it from itself; a
// headless run from its document. Nothing here is owned.
struct tReportData
{
    tDataFile* data = nullptr;
    tUseky* useky = nullptr;
    tMistnosti* mistnosti = nullptr;
    // The building objects in the window's order.
    std::function<QList<tPol*>()> budovy;
    // The document's constructions and closures; null when there are none.
    tKonstrukceTables* tabulky = nullptr;
    // The calculation file, full name.
    QString fileName;
    // Brings the buildings' lists of compartments and rooms up to date; may be empty.
    std::function<void()> updateBudovy;

    static tReportData Of(tDokument& doc, const QString& fileName);
};

// The options a report is generated with.
struct tReportOptions
{
    // The program's year edition and version ("Program": "Kalorix Office %s %s").
    QString typProgramu;
    QString verzeProgramu;
    // The text of a standard's edition; code 0 the general list of further standards.
    std::function<QString(int code)> verzeNormy;
    // The standard codes of the last markup protocol of all compartments ("NORMY").
    QList<int> normyProTisk;
    // The template folder and the current template's name (without ".kxt").
    QString templateDir;
    QString currentTemplate;
    // The calculation uses constructions of the construction database (for conditions).
    bool dbKonstrukci = false;
    // The time of "DATUM" and "CAS"; the current time when empty.
    std::function<QDateTime()> now;
};

// What the data source asks of the window around it. Every member may be empty: a message
// then goes nowhere, a dialog counts as cancelled, a stored text as missing.
struct tReportHooks
{
    // A modal error box.
    std::function<void(const QString& text, const QString& caption)> showError;
    // The application hint, and a chance for the window to repaint during a long report.
    std::function<void(const QString& text)> hint;
    std::function<void()> processMessages;
    // The chapter name the chapter-text panel holds for an editor name.
    std::function<QString(const QString& name)> nameReader;
    // The stored text of that name from the database of texts, in its encoded stream form;
    // the name is a bound value of the look-up, never part of a statement.
    std::function<QString(const QString& name)> dbText;
    // The section and variable dialogs and the template file picker: true when confirmed.
    std::function<bool(QString& define, const QString& owner)> editSection;
    std::function<bool(QString& define, const QString& owner)> editVariable;
    std::function<bool(QString& fileName)> pickTemplate;
    std::function<void()> showPreview;
    // A template the editor has just loaded takes the chosen style set: true when it did.
    std::function<bool(RichDocument& rv)> updateStyle;
    // The template editor; its system variables come from generator.
    IEditor* editor = nullptr;
    TemplateGenerator* generator = nullptr;
};

// The stored texts of the database for "{NAME}" variables (none while it is not connected); a
// text missing from the database raises its message.
std::function<QString(const QString& name)> DbTextHook(Tdm& dm);

class tMydataSection;

// The calculation as the template generator's data source: the data sections over its
// buildings, compartments, rooms, rows and tables, their variables and conditions. Generating
// reads the calculation and never writes into it.
class CalcReportSource final : public IDataSource
{
public:
    CalcReportSource(tReportData data, tReportOptions options, tReportHooks hooks = {});
    ~CalcReportSource() override;
    CalcReportSource(const CalcReportSource&) = delete;
    CalcReportSource& operator=(const CalcReportSource&) = delete;

    tReportData& Data() noexcept { return fData; }
    tReportOptions& Options() noexcept { return fOptions; }
    tReportHooks& Hooks() noexcept { return fHooks; }

    // The root section of a generation (an empty name, no lines); the caller owns it.
    std::unique_ptr<tDataSection> OpenRoot();
    // Data sections alive: a report is being generated while it is above 0.
    int OpenSections() const noexcept { return fOpenSections; }

    // The building, compartment and room being generated; they keep their values after a run.
    tPol* workBudova = nullptr;
    tPol* workUsek = nullptr;
    tPol* workMistnost = nullptr;
    // The only compartment (list index) a compartment section visits; -1 for all.
    int OnlyUsek = -1;

    // The full name of a template file; the current template when empty.
    QString TemplateName(const QString& iFileName = QString()) const;
    // Set when the editor saved the current template.
    bool ChTemplate = false;
    // The sections of the current template as the editor lists them.
    tDefineList SList;

    // The names the root answers and those of the work compartment and of the file.
    QString ObjectReader(const QString& iName);
    QString UsekReader(const QString& iName);
    QString SysReader(const QString& iName) const;

    // --- IDataSource ---
    bool AddVariable(QString& aDefine, QString& aText, const QString& owner) override;
    bool EditVariable(QString& aDefine, QString& aText, const QString& owner) override;
    bool AddIncludeFile(QString& aDefine, QString& aText, const QString& owner) override;
    QString GetIncludeFileName(const QString& aDefine) override;
    bool EditSection(QString& aDefine, QString& aHint, const QString& owner) override;
    bool AddSection(QString& aDefine, QString& aHint, const QString& owner) override;
    tTypeSection GetSectionType(const QString& aDefine) override;
    std::unique_ptr<tDataSection> OpenSection(const QString& aDefine, tDataSection* owner) override;
    void OpenTemplate(const QString& iFileName) override;
    void SaveTemplate(const QString& iFileName) override;
    void CloseTemplate() override {}
    void ShowDefineEditor() override {}
    void HideDefineEditor() override {}
    void Log(const QString&) override {}
    void Log(const QString& iText, const QList<FormatArg>& data) override;
    // The editor takes its file-dialog options from the main window.
    // The options of the program's templates (file filter, extension, style sets).
    void SetOptions(QStringList& options) override;
    void ShowPreview() override;
    QByteArray GetInsertStream(const QString& aDef, RichDocument& rve) override;
    bool FillDataProperty(RichDocument&, const QString&) override { return false; }
    bool OkDataProperty(const RichDocument&) override { return false; }
    bool UpdateStyle(RichDocument& rv) override { return fHooks.updateStyle && fHooks.updateStyle(rv); }

    // The hints of a confirmed variable and of a section of SList.
    static QString VariableHint(const tDefine& def);
    QString SectionHint(const QString& name) const;

private:
    friend class tMydataSection;

    tReportData fData;
    tReportOptions fOptions;
    tReportHooks fHooks;
    int fOpenSections = 0;
};

} // namespace kx
