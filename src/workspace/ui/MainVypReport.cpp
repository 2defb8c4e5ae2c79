// The calculation window's template runs: the all-calculations view, the complete report and a
// saved protocol read back.
#include "workspace/ui/MainVyp.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/ui/MsgBox.h"
#include "database/dmKalorix.h"
#include "report/Generator.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorFile.h"
#include "report/ui/ReportEdit.h"
#include "report/ui/SectionDialog.h"
#include "report/ui/VariableDialog.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/report/Generovani.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/SouhrnBudov.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/VysledkyPage.h"
#include "report/ui/PreviewForm.h"
#include "workspace/ui/VystupyStranky.h"

#include <QFile>
#include <QFileDialog>
#include <optional>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// "Tisk..." in the status line while a template runs, the hint and the time it took afterwards.
tGenerovani::tHooks RunStatus()
{
    // The hooks capture nothing and ask CalcWindowHost() at each call, so the returned structure
    // holds no pointer to a window.
    tGenerovani::tHooks status;
    status.hint = [](const QString& text) { CalcWindowHost().ShowHint(text); };
    status.status = [](const QString& text) { CalcWindowHost().ShowStatus(2, text); };
    status.cas = [](const QString& text) { CalcWindowHost().ShowStatus(1, text); };
    return status;
}

} // namespace

// Builds a throwaway report source with empty data, since the template folder and the current
// template are the options set here. The source itself then turns iFileName into the full name, by
// the same rule a real run uses.
QString T_MainVyp::TemplateName(const QString& iFileName) const
{
    tReportOptions o;
    o.templateDir = CalcWindowHost().TemplateFolder();
    o.currentTemplate = CalcWindowHost().CurrentTemplate();
    return CalcReportSource({}, std::move(o)).TemplateName(iFileName);
}

// Writes the info page and then the template name into the document. Without a document or an
// empty one there is nothing to write to. The guard pairs EditOff with EditOn even when writing
// throws, so editing is not left switched off.
void T_MainVyp::WriteObjekt()
{
    if (!fDoc && !fEmpty)
        return;
    EditOff();
    const auto on = qScopeGuard([this] { EditOn(); });
    fStavba->InfoPage()->Write(Data());
    WriteSections();
}

void T_MainVyp::WriteSections()
{
    // A document reopened reports through the template it was saved with.
    const QString name = CalcWindowHost().CurrentTemplate();
    // An empty template name is not written, so a name stored earlier in the document stays.
    if ((fDoc || fEmpty) && !name.isEmpty())
        Data().WriteString(QString::fromUtf16(cObjektSection), klic::Template.Name(), wsString, name);
}

// Both page changes happen between PCChangeON and PCChangeOFF, and the guard closes that bracket
// on every way out. A negative sub leaves the results sub-page as it was.
void T_MainVyp::ShowPage(int main, int sub)
{
    PCChangeON();
    const auto off = qScopeGuard([this] { PCChangeOFF(); });
    fPcMain->setCurrentIndex(main);
    if (sub >= 0)
        fPcVysledky->setCurrentIndex(sub);
}

// Runs a report whose failure must not interrupt the user: an Exception becomes a hint instead of
// a message box. Exceptions of other types still pass to the caller.
void T_MainVyp::AutoReport(const std::function<void()>& run)
{
    try {
        run();
    } catch (const Exception& e) {
        Hint(e.message());
    }
}

// Fills the options and hooks that the callers move into a CalcReportSource, so every run starts
// from the same settings. The hint and style hooks capture this window, which must therefore
// outlive the source. Hooks that depend on one run, such as the generator and the editor, are
// added by the caller afterwards.
void T_MainVyp::ReportSetup(tReportOptions& options, tReportHooks& hooks)
{
    ICalcWindowHost& host = CalcWindowHost();
    options.typProgramu = host.TypProgramu();
    options.verzeProgramu = host.VerzeProgramu();
    options.verzeNormy = [](int code) { return CalcWindowHost().VerzeNormy(code); };
    options.normyProTisk = fVysledky->NormyProTisk();
    options.templateDir = host.TemplateFolder();
    options.currentTemplate = host.CurrentTemplate();
    options.dbKonstrukci = fStavba->Tables().JePouzitaDB();
    hooks.showError = [](const QString& text, const QString& caption) {
        MsgBox(caption, text, DefMsgButton, mbOK, mbxError);
    };
    hooks.hint = [this](const QString& text) { Hint(text); };
    // Without a database module the dbText hook stays as the caller passed it.
    if (Tdm* dm = Tdm::Instance())
        hooks.dbText = DbTextHook(*dm);
    hooks.updateStyle = [this](RichDocument& rv) { return UpdateStyle(rv); };
}

// Edits the current template in the shared editor with a live report source behind it, so that
// sections and variables can be picked from the real data. Nothing happens without compartments or
// when the template file does not exist.
void T_MainVyp::EditTemplate()
{
    const QString file = TemplateName();
    if (!fUseky || !QFileInfo::exists(file))
        return;
    EditOff();
    const auto on = qScopeGuard([this] { EditOn(); });
    tReportOptions options;
    tReportHooks hooks;
    ReportSetup(options, hooks);
    CalcReportSource source(ReportData(), std::move(options), std::move(hooks));
    TemplateGenerator generator(&source);
    T_Editor& editor = aEditor();
    // The generator is built with a pointer to the source, and the source needs one to the
    // generator. That circle is closed here, once both exist; both live until this method returns.
    source.Hooks().generator = &generator;
    source.Hooks().editor = &editor;
    source.Hooks().editSection = [&editor](QString& define, const QString& owner) {
        return kx::EditSection(define, owner, &editor);
    };
    source.Hooks().editVariable = [&source, &editor](QString& define, const QString& owner) {
        return kx::EditVariable(define, &source, owner, &editor);
    };
    // "Vložit soubor" picks a template; the chapter texts give their names; the preview is the
    // complete report of the template being edited.
    source.Hooks().pickTemplate = [&editor](QString& fileName) {
        const QString picked = QFileDialog::getOpenFileName(
            &editor, u"Vložit soubor"_s, fileName.isEmpty() ? CalcWindowHost().TemplateFolder() : fileName,
            u"Šablony Kalorix (*.kxt *.kxp *.kxi);;Všechny soubory (*)"_s, nullptr, QFileDialog::DontUseNativeDialog);
        // A cancelled file dialog leaves fileName untouched, and false tells the caller that
        // nothing was picked.
        if (picked.isEmpty())
            return false;
        fileName = picked;
        return true;
    };
    if (TReportEdit* chapters = fStavba->ReportEdit())
        source.Hooks().nameReader = [chapters](const QString& name) { return chapters->NameReader(name); };
    // The preview is generated from the file on disk, so the edited text has to be saved first.
    // When SaveFile returns false there is no preview.
    source.Hooks().showPreview = [this, &editor] {
        if (!editor.SaveFile())
            return;
        GenerujReportProObjekt(editor.ActiveFile(), true);
    };
    editor.SetDataSource(&source);
    // The editor outlives the local source. This guard is declared after the source, so it runs
    // before the source is destroyed and the editor is not left with a dangling pointer.
    const auto disconnect = qScopeGuard([&editor] { editor.SetDataSource(nullptr); });
    editor.HistoryPath = CalcWindowHost().HistoryFolder();
    // The flag is cleared before editing and read after it, so the sections are refreshed for a
    // change made during this edit.
    source.ChTemplate = false;
    editor.EditTemplate(file);
    if (source.ChTemplate)
        UpdateSections();
}

// The common path of the all-calculations view and the report page: it brings the document's data
// up to date, then lets the generator fill target from the template. With full false the pages
// start at offset 0, no stored page configuration is passed and UpdateStyle declines the intro
// style. Callers wrap it in fVysledky->Generuj.
void T_MainVyp::RunReport(const QString& templateFile, RichDocument& target, bool full)
{
    tReportOptions options;
    tReportHooks hooks;
    ReportSetup(options, hooks);
    CalcReportSource source(ReportData(), std::move(options), std::move(hooks));
    // Numbering, empty lines and merged cells as the settings have them.
    TemplateGenerator generator(&source, GeneratorOptions::FromSettings(_Ini().ini()));
    source.Hooks().generator = &generator;
    tGenerovani run(generator, source, Data(), RunStatus());

    // UpdateStyle is called back during the run and reads fInLiteReport, so the flag must be set
    // before the report starts. The guard resets both flags even when the run throws; a flag left
    // set would turn off the intro style for later reports.
    fInLiteReport = !full;
    fInReport = true;
    const auto done = qScopeGuard([this] {
        fInReport = false;
        fInLiteReport = false;
        fZmeny.zmVypoctuRpt = false;
    });
    // Nothing calculates while the report data are written and read.
    auto zapis = ZapisDokumentu();
    fUseky->Write();
    // The rows are read in the order of the compartments; the grids keep their filter and row.
    tKonstrukceTables& tables = fStavba->Tables();
    MemTable* both[2] = {&tables.tbKonstrukce, &tables.tbUzavery};
    // The state is saved before the controls are disabled and the indexes rebuilt. Guards and
    // locals unwind in reverse order, so the tables are restored while the document is still held
    // for writing, and the report flags are cleared after that.
    const MemTable::SavedState state[2] = {both[0]->saveState(), both[1]->saveState()};
    for (MemTable* t : both)
        t->disableControls();
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 2; ++i) {
            both[i]->restoreState(state[i]);
            both[i]->enableControls();
        }
    });
    for (MemTable* t : both)
        tables.UpdateIndexyPU(*t);
    // These writes come before run.Report because the template reads what they store: the object's
    // data, the buildings' summary and the prepared texts.
    WriteObjekt();
    tSouhrnBudov(ReportData()).ZapisData();
    fStavba->PripravTexty();
    // The complete report numbers its pages from the preview's start page and takes the stored
    // header, footer and contents when the intro page's style is chosen.
    const int posun = full ? fZprava->Posun() : 0;
    std::optional<PageConfig> config;
    if (full && FirstPageStyle() && Tdm::Instance() && Tdm::Instance()->Enabled())
        config = PageConfig::Load(_Ini().ini(), u"Program"_s);
    // The configuration is passed by pointer into the local optional, which stays alive for the
    // whole call. A null pointer means that no stored configuration applies.
    run.Report(templateFile, target, posun, config ? &*config : nullptr);
    if (full)
        fZprava->View()->setReadOnly(!EditPro);
}

// True when the stored style choice is 0. A missing setting reads as -1, so the intro page's style
// has to be chosen explicitly.
bool T_MainVyp::FirstPageStyle()
{
    return _Ini().ReadInteger(u"Program"_s, u"VolbaStylu"_s, -1) == 0;
}

// Shows the calculation view, either for all compartments or for the current one. Generuj's result
// goes into ran, and the guard reads it on leaving: a refused or throwing run keeps the page the
// user was on and leaves zmVypoctu set.
void T_MainVyp::ShowVypocet()
{
    if (!fUseky)
        return;
    const QString file = TemplateName(u"_Main.kxt"_s);
    tPol* usek = fUseky->AktUsek();
    // An index of -1 stands for all compartments. It is non-negative only when usek is not null,
    // which lets the title below use usek->Name after testing the index alone.
    const int only = ZobrazPoJednomUseku && usek ? fUseky->rIndex() : -1;
    bool ran = false;
    const auto shown = qScopeGuard([&] {
        if (!ran)
            return;
        fZmeny.zmVypoctu = false;
        ShowPage(pgVysledky, 0);
        fVysledky->View()->moveCursor(QTextCursor::Start);
        fVysledky->View()->setFocus();
    });
    ran = fVysledky->Generuj(
        [&] {
            // The current compartment is written before the source is built, so that the report
            // does not work from its older data.
            fUseky->WritePol();
            fVysledky->SetNadpis(only >= 0 ? Format(u"Jen požární úsek \"%s\"", {usek->Name})
                                           : u"Všechny požární úseky"_s);
            tReportOptions options;
            tReportHooks hooks;
            ReportSetup(options, hooks);
            CalcReportSource source(ReportData(), std::move(options), std::move(hooks));
            source.OnlyUsek = only;
            TemplateGenerator generator(&source, GeneratorOptions::FromSettings(_Ini().ini()));
            source.Hooks().generator = &generator;
            tGenerovani run(generator, source, Data(), RunStatus());
            // A missing view leaves the page as it was.
            if (!run.Telo(file, fVysledky->ProtocolEditor()))
                Hint(tGenerovani::ChybiSablona(file));
        },
        false);
}

// Works like ShowVypocet, but goes through RunReport with the basic template and fills the second
// results sub-page. It clears its own change flag, zmVypoctuAll, after a successful run.
void T_MainVyp::SHowAllVypocty()
{
    if (!fUseky)
        return;
    const QString file = TemplateName(u"_BasicTemplate.kxt"_s);
    bool ran = false;
    const auto shown = qScopeGuard([&] {
        if (!ran)
            return;
        fZmeny.zmVypoctuAll = false;
        ShowPage(pgVysledky, 1);
        fVsechny->View()->moveCursor(QTextCursor::Start);
        fVsechny->View()->setFocus();
    });
    ran = fVysledky->Generuj([&] { RunReport(file, fVsechny->Editor(), false); }, false);
}

// An empty aTemplate means the document's current template; the template editor's preview passes
// the file being edited instead. The name is kept in LastTemplate, and the run works with its own
// copy.
void T_MainVyp::GenerujReportProObjekt(const QString& aTemplate, bool FullReport)
{
    if (!fUseky)
        return;
    LastTemplate = aTemplate.isEmpty() ? TemplateName() : aTemplate;
    const QString file = LastTemplate;
    bool ran = false;
    const auto shown = qScopeGuard([&] {
        if (!ran)
            return;
        ShowPage(pgZprava);
        fZprava->View()->moveCursor(QTextCursor::Start);
        fZprava->View()->setFocus();
    });
    fZprava->SetActiveFile(PreviewFile());
    ran = fVysledky->Generuj([&] { RunReport(file, fZprava->Editor(), FullReport); }, false);
}

// Follows a change of template. The name is stored and the chapter texts are set up for it before
// the styles are applied, because the styles go into those texts.
void T_MainVyp::UpdateSections()
{
    WriteSections();
    fStavba->InitTexty(TemplateName());
    // Another template may bring another style set, for the texts and the report shown.
    ApplyChangeStyle();
    // The shown report takes the new set only if it has both text and paragraph styles. Otherwise
    // it keeps its present ones.
    if (RichStyleTable styles; ActiveStyle(styles) && styles.textCount() > 0 && styles.paraCount() > 0) {
        RichDocument& report = fZprava->Editor();
        report.setStyles(TakeStyleSet(report.styles(), styles));
    }
}

void T_MainVyp::GenerateReport()
{
    GenerujReportProObjekt(QString(), true);
}

// Loads a saved protocol into the report page and returns true once it is shown. A refusal by the
// results page returns false with no message from here, while a file that cannot be opened or
// parsed is reported with its reason.
bool T_MainVyp::ReadProtocol(const QString& iFileName)
{
    if (fVysledky->Refuse())
        return false;
    const QString message = Format(u"Protokol \"%s\" nelze načíst.", {iFileName});
    QFile f(iFileName);
    if (!f.open(QIODevice::ReadOnly)) {
        MsgBox(u"Chyba"_s, message + u"\r"_s + f.errorString(), DefMsgButton, mbOK, mbxError);
        return false;
    }
    try {
        // A protocol that does not read leaves the page as it was.
        fZprava->Editor().load(f.readAll());
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, message + u"\r"_s + e.message(), DefMsgButton, mbOK, mbxError);
        return false;
    }
    ShowPage(pgZprava);
    fZprava->View()->moveCursor(QTextCursor::Start);
    return true;
}

// Sub-page 1 is the one SHowAllVypocty fills, sub-page 0 the one ShowVypocet fills.
void T_MainVyp::ShowResultsPage(bool all)
{
    ShowPage(pgVysledky, all ? 1 : 0);
}

void T_MainVyp::ShowReportPage()
{
    ShowPage(pgZprava);
}

} // namespace kx
