#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QTextEdit;

namespace kx {

// What the main window needs of a calculation window (one document in the frame).
class CalcWindow : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual QString FileName() const = 0;
    // The name Save As offers.
    virtual QString SaveAsName() const { return FileName(); }
    virtual bool Modified() const = 0;
    // Saves the document; in auto mode into its ".~kxc" copy. Raises Exception on failure.
    virtual void Save(bool autoSave) = 0;
    // Saves the document under another name and goes on under it; raises Exception on failure,
    // the window keeping its old name then.
    virtual void SaveAs(const QString&) {}
    // An edit command of the main window acting on the focused list (16 print, 17 copy, 18 paste,
    // 19 cut, 20 recalculate); other numbers do nothing.
    virtual void RunCommand(int) {}
    // Rebuilds the room assignment of all compartments.
    virtual void RepairData() {}
    // Adds to the current compartment constructions (kind 1) or closures (kind 2) that other
    // compartments use; true when some were chosen.
    virtual bool NewUseMaterial(int) { return false; }
    // Adds pattern rows of the construction (closures or constructions): own rows, or rows picked
    // from the construction database.
    virtual void NewMaterial(bool /*closure*/, bool /*fromDatabase*/) {}
    // The main window made this window the active one.
    virtual void FormActivate() {}
    // The results page with the calculation of the current compartments or of all calculations.
    virtual void ShowResultsPage(bool /*all*/) {}
    // The page of the complete report.
    virtual void ShowReportPage() {}
    // The complete report generated from the current template; raises kx::Exception when it fails.
    virtual void GenerateReport() {}
    // A saved protocol shown on the report page; false after the message when it does not read.
    virtual bool ReadProtocol(const QString& /*fileName*/) { return false; }
    // The main window's template choice changed: what the window takes from its template follows.
    virtual void UpdateSections() {}
    // "Upravit šablonu": the window's template in the template editor.
    virtual void EditTemplate() {}
    // The text-store panel beside the chapter texts: shown, and showing or hiding it.
    virtual bool GetCheckBoxSekce() const { return false; }
    virtual void SetCheckBoxSekce(bool) {}
    // The panel of all rooms lies on its page and may be shown in a window of its own; showing it.
    virtual bool JdouZobrazitMistnosti() const { return false; }
    virtual void ShowAllMistnosti() {}
    // The protocol of one part of the current compartment: the fire risk, the escape routes, the
    // separation distances, the smoke ventilation.
    virtual void JenRizikoClick() {}
    virtual void JenCestyClick() {}
    virtual void JenOdstupyClick() {}
    virtual void JenOdvetraniClick() {}
    // Every text of the report filled with practice texts, after asking.
    virtual void NaplnCvicneTexty() {}
    // A new background calculation of the document.
    virtual void RunVypocet() {}
    // After the settings dialog: what the window takes from the settings, read again.
    virtual void UpdateConfig() {}
    // The name of the style set that the window's report texts take; empty for none.
    virtual QString ActiveStyleName() const { return QString(); }
    // The window's report-text editors take the style set of ActiveStyleName again.
    virtual void ApplyChangeStyle() {}
};

// What a calculation window asks of the main window that holds it. The main window registers
// itself at its creation; without one (tests of a bare window) the defaults answer.
class ICalcWindowHost
{
public:
    virtual ~ICalcWindowHost() = default;
    // Folders, each ending with "/".
    virtual QString HistoryFolder() const { return QString(); }
    virtual QString ReportFolder() const { return QString(); }
    // The user's database folder (the openings database lies there).
    virtual QString DatabaseFolder() const { return QString(); }
    // The file that a new document starts from: the chosen pattern, else the default content.
    virtual QString NewFileFromFile() const { return QString(); }
    // The default content file: a manual save of it writes it in place.
    virtual QString DefaultContentFile() const { return QString(); }
    // Asks for the name a document without a file is saved under; empty when cancelled.
    virtual QString PickSaveFileName(const QString&) { return QString(); }
    // The mask of standards that the new-compartment menu hides.
    virtual int HiddenStandards() const;
    // The remembered state of the calculation windows: 0 normal, 1 minimised, 2 maximised.
    virtual int ChildState() const { return 2; }
    virtual void SetChildState(int) {}
    virtual void AddRecentFiles(const QString&) {}
    // The status bar's hint.
    virtual void ShowHint(const QString&) {}
    // A panel of the status bar: 1 the time a report took ("%n s"), 2 the status text ("Tisk...").
    virtual void ShowStatus(int /*panel*/, const QString& /*text*/) {}
    // Selects the document's template in the main window.
    virtual void SetTemplatename(QWidget* /*window*/, const QString& /*name*/) {}
    // The edition text of a standard for protocols (0: the other standards); empty for none.
    virtual QString VerzeNormy(int /*code*/) const { return QString(); }
    // The template folder (ending with "/") and the template chosen in the main window, without
    // its extension.
    virtual QString TemplateFolder() const { return QString(); }
    virtual QString CurrentTemplate() const { return QString(); }
    // The program's year edition and its version text, as reports print them.
    virtual QString TypProgramu() const { return QString(); }
    virtual QString VerzeProgramu() const { return QString(); }
    // Binds the shared rich-text toolbars to an editor (none unbinds); the editor bound before.
    virtual QTextEdit* UpdateEditor(QTextEdit* /*editor*/, bool /*reloadStyles*/) { return nullptr; }
    // The focus or the clipboard changed: the states of Cut, Copy and Paste follow.
    virtual void ACChange(QWidget* /*control*/) {}
    // The calculator on the focused numeric field.
    virtual void Kalkulacka() {}
    // The print options of the main window, which the editors read when they calculate (also
    // on the calculation thread) and print.
    virtual bool Mezivysledky() const { return false; }
    virtual bool TiskEx() const { return true; }
    virtual bool TiskPnAn() const { return true; }
    // The closing lines of a ČSN 73 0834 group I print: the user's text, else the default one.
    virtual QStringList Text0834() const { return {}; }
};

void SetCalcWindowHost(ICalcWindowHost* host);
// The registered host, else one that answers the defaults.
ICalcWindowHost& CalcWindowHost();

// Makes the window of a document file; startFrom is the file that a document not yet on disk
// starts from. Tests register their own; by default the document opens in the calculation window.
using CalcWindowFactory = std::function<CalcWindow*(const QString& fileName, const QString& startFrom)>;
void SetCalcWindowFactory(CalcWindowFactory factory);
CalcWindow* MakeCalcWindow(const QString& fileName, const QString& startFrom);

} // namespace kx
