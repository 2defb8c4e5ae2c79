#pragma once

#include "model/base/Objekty.h"
#include "model/base/Seznam.h"
#include "model/common/Useky.h"
#include "workspace/calc/DocumentAccess.h"
#include "workspace/calc/ZmenyVypoctu.h"
#include "core/ui/ShowForm.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/dialogs/NovaPolozka.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;

namespace kx {

class DocumentFile;
class TJustListBox;
class TVysledkyPage;
class TVystupovaStranka;
class T_PreviewForm;
class CalcReportSource;
struct tReportOptions;
struct tReportHooks;
class RichDocument;
class RichStyleTable;
class T_Vypocet;
class tBudova;
class tDataFile;
class tMainPages;
class tStavbaPages;
struct tReportData;

// The window of one calculation document inside the main window's frame: its five main pages
// with the tabs on the left, the compartment and room lists over the document's objects, the
// editors of the two families of standards made on first need, and the commands the main window
// hands it.
class T_MainVyp final : public CalcWindow, public IListOwner, public IUsekyWindow, public IShowFormOwner
{
    Q_OBJECT

public:
    // The only way a window is made: reads the document of fileName (a file not on disk starts
    // from startFrom, the window keeping the given name).
    static T_MainVyp* CreateFromFile(const QString& fileName, const QString& startFrom, QWidget* parent = nullptr);
    ~T_MainVyp() override;

    // The indexes of the main pages.
    enum { pgStavba, pgUseky, pgMistnosti, pgVysledky, pgZprava };

    // --- The document ---
    QString FileName() const override { return FFileName; }
    void SetFileName(const QString& fileName);
    // The file name without folder and extension: the window's caption.
    QString GetCaption() const;
    // The base name of the report preview's outputs: the report folder and the file's name.
    QString PreviewFile() const;
    bool Modified() const override { return fZmeny.Zmena(); }
    // The document changed (or saved, false): out-of-date marks and, for true, a recalculation
    // after the delay; nothing while change tracking is suspended.
    void wZmena(bool changed) { fZmeny.wZmena(changed); }
    // The text inputs of the construction data: the changed mark only.
    void SetZmenaTxt()
    {
        fZmeny.wZmenaTxt(true);
        setWindowModified(fZmeny.Zmena());
    }
    void SetZmenaFlag() { fZmeny.SetZmenaFlag(); }
    tZmenyVypoctu& Zmeny() noexcept { return fZmeny; }
    void Save(bool autoSave) override;
    // The construction's "Nazev" as a file name in the document's folder.
    QString SaveAsName() const override;
    // The results list as high as its lines.
    void FitVysledky();
    void SaveAs(const QString& fileName) override;
    tDataFile& Data() const;
    // False once the window let its document go on closing: deferred work then has nothing to read.
    bool HasDocument() const noexcept { return fDoc || fEmpty; }
    // Why the document cannot be saved under its name, empty when it can.
    QString ReadOnlyReason() const;
    bool Loading() const noexcept { return fLoading; }

    // --- Lists and their objects ---
    tUseky* Useky() const { return fUseky.get(); }
    tMistnosti* Mistnosti() const { return fMistnosti.get(); }
    QList<tPol*> Budovy() const;
    // What a report of this document reads; the report data source is made over it.
    tReportData ReportData();
    // The object of a GUID; raise "Úsek "%s" nenalezen!" / "Místnost "%s" nenalezena!".
    tPol* rUsek(const QString& guid) const;
    tPol* rMistnost(const QString& guid) const;
    // Stop the calculation, free the list's object of that GUID and put the given one in its place.
    void wUsek(const QString& guid, std::unique_ptr<tPol> object);
    void wMistnost(const QString& guid, std::unique_ptr<tPol> object);
    // The first item whose object's GUID is text exactly, else the first whose text is text
    // (case ignored); -1 when neither.
    static int IndexOfGuid(const tSeznam& list, const QString& text);
    // The GUID of the selected compartment or room, empty without a selection.
    QString rAktUsek() const;
    QString rAktMistnost() const;
    void RunVypocty();
    // All compartments recalculated, each shown in its editor once on the way.
    void PrepocitejUseky();
    void RunCommand(int command) override;
    void RepairData() override;
    bool NewUseMaterial(int kind) override;
    void NewMaterial(bool closure, bool fromDatabase) override;
    // The page "Konstrukce" of the building data shown.
    void GotoKonstrukce();
    // Lets the user pick rows of other compartments of the compartment's standard family to use in
    // it (kind 0 all, 1 constructions, 2 closures); true when the picker ended with OK.
    bool NewUseMaterial(int kind, const QString& guid);
    // With the focus in an editor: the document's template becomes the main window's.
    void FormActivate() override;

    // --- The compartment and room lists ---
    // The compartment's title: " " and its visible name.
    void UpdateNadpisUseku();
    // The room's title (maroon for a candidate room), its compartment and standard, each
    // shortened to its panel.
    void UpdateNormuM();
    // Selects the room in the room list; false when it is not there.
    bool GoToMistnost(tPol* room);
    // Moves a room between compartments (old may be none): a room of another family is made
    // anew, both compartments are recalculated on the main thread.
    void MoveMistnost(tPol* room, tPol* oldUsek, tPol* newUsek);
    // Rooms dropped onto the compartment item of row.
    void DropMistnosti(const QList<tPol*>& rooms, int row);
    // The compartment dragged onto the item of row: moved there, stored and selected.
    void DropUsek(const QString& guid, int row);
    // Rooms dragged from the editor's room list onto the room list leave their compartments.
    void DropMistnostiMimoUseky(const QStringList& guids);
    // "Setřídit seznam" of the room list: the rooms in alphabetical order, stored.
    void SetriditMistnosti();
    // "&Bez místností...", "&Včetně místností...", "&Odstranit místnost...": each asks first.
    void DeleteUsek();
    void DeleteUsekVcetneMistnosti();
    void DeleteMistnost();
    // The text of a list's item edited in place: the object renamed.
    void RenameItem(TJustListBox* box, const QString& text);
    // "Metoda2" of the current compartment.
    void ToggleMetoda2();
    // "Nový úsek", the standards of a new compartment and the list's insert key: the user names
    // it (or the list's new item name does), it goes under the current building and is offered
    // the construction's pattern rows. False when nothing was made.
    bool mnNewUsekClick();
    // The name a new compartment takes without asking (the family house); empty asks.
    void SetNewUsekName(const QString& name);
    // "Vytvořit nový úsek s označenou místností": a copy of the current compartment without
    // rooms, named by the user, with the current room moved into it.
    void NovyUsekSMistnosti();
    // The room's panel in the dialog "Úprava místnosti" with the buttons of mode (bits of
    // T_TempForm); its result, 2 (cancel) when the room is not in the room list.
    int EditMistnost(tPol* room, int mode);
    // The lists' items, the compartment's title and the room's title refreshed.
    void UpdateUseky();
    // The rooms of the document that belong to no compartment, in the list's order.
    QList<tPol*> VolneMistnosti() const;
    // A document without compartments gets the family-house compartment (ČSN 73 0833).
    void NovyRodinnyDomek();
    // The editor of the current compartment takes the building data over; a later calculation
    // runs on them.
    void UpdateDataZBudovy();
    // An editor's page control changed page (handle -1) or a splitter's handle moved: the size
    // or the page goes into "\Desktop\" under the control's name, and the editors of both
    // families show it alike.
    void ChangeDesktop(QWidget* control, int handle = -1);
    // The text store shows no editor's texts.
    void SkladOff();
    // --- IShowFormOwner: the main page the delay timer calculates for ---
    void SetMainIndex(int index) override;
    int ActiveMainPageIndex() const override;
    void PanelReturning() override { DokonciVypocetMistnosti(); }
    QMenu* pmUseky() const noexcept { return fPmUseky; }
    QMenu* pmMistnosti() const noexcept { return fPmMistnosti; }

    // --- Standards and the editors of their families ---
    // The editor of a code's family, made when first needed, set to the code.
    T_Vypocet* AktVypocet(int code);
    // The editor of the current standard.
    T_Vypocet* Vypocet() { return AktVypocet(rNorma()); }
    T_Vypocet* Vypocet02() const { return fVypocet02; }
    T_Vypocet* Vypocet04() const { return fVypocet04; }
    // The editor of the current standard when it exists, none otherwise.
    T_Vypocet* AktivniEditor() const;
    int ReadNormu(const QString& kind, const QString& name);
    // The factories of the lists.
    std::unique_ptr<tPol> NewUsek(const QString& name);
    std::unique_ptr<tPol> NewMistnost(const QString& name);
    int rNorma() const;
    void wNorma(int code);
    void SetNorma(const QAction* item);
    QAction* GetMenuItem(int code) const;
    // Changes the current compartment's standard to the item's; its rooms follow it.
    void CSN7308XXClick(QAction* item);
    void ZmenaNormyMistnosti(int code, const QList<tPolItem>& rooms);
    // A standard chosen for a new compartment.
    void NovaNorma(QAction* action);
    QMenu* mnNorma() const noexcept { return fMnNorma; }
    QMenu* mnNewUsek() const noexcept { return fMnNewUsek; }
    int LastNewNorma = 2;

    // The tab position of the editors' page controls: 0 top, 1 bottom, 2 left, 3 right. Set,
    // it goes to those of both editors; an editor made later takes it when it is made.
    int TabEditPosition() const noexcept { return fTabEditPosition; }
    void SetTabEditPosition(int position);
    // After the settings dialog: the tab position of the setting "PageTab" and the style set.
    void UpdateConfig() override;

    // --- Change tracking, nested ---
    void EditOff() { fZmeny.EditOff(); }
    void EditOn() { fZmeny.EditOn(); }
    bool EditActive() const noexcept { return fZmeny.inEdit(); }

    // The background calculation; every path that frees model objects stops it first.
    IBackgroundCalculation& Calculation() const { return *fCalculation; }
    void SetCalculation(std::unique_ptr<IBackgroundCalculation> calculation);
    // Every main-thread write of the document or its model objects happens inside one of these:
    // the calculation stopped (rzWait: waited for), none started until it ends, the lock held.
    tZapisDokumentu ZapisDokumentu(tZapisDokumentu::tRezim rezim = tZapisDokumentu::rzStop)
    {
        return tZapisDokumentu(*fCalculation, rezim);
    }
    // A plain read of calculated objects.
    tCteniDokumentu CteniDokumentu() { return tCteniDokumentu(*fCalculation); }
    void RunVypocet() override { fCalculation->RunVypocet(); }
    void StopVypocet() { fCalculation->StopVypocet(); }
    // The compartments' recalculation left from the opening finished first.
    void WaitVypocet()
    {
        DokonciPrepocet();
        fCalculation->WaitVypocet();
    }
    // The recalculation of the compartments that opening left for after the first paint, done
    // now; nothing when none waits.
    void DokonciPrepocet();
    bool PrepocetCeka() const noexcept { return fPrepocetOd >= 0; }

    // --- Calculations started by the editor and their results ---
    // The current room (respectively compartment) stored, then the current compartment calculated
    // in the background; nothing while an older document is converted.
    void VypocetMistnosti();
    void VypocetUseku();
    // Stores, calculates and shows one object in a result panel (none: empty and teal).
    void ShowResult(QLabel* panel, tPol* object);
    // The results of the background calculation of a compartment: the lists repainted, the
    // results list filled.
    void ShowVysledky(tPol* usek);
    QListWidget* VysledkyPR() const noexcept { return fVysledkyPR; }
    // The delay timer's handler: what is calculated follows the main page and the editor's page.
    void TimerVypoctuTimer();
    bool JdouZobrazitMistnosti() const override;
    // The room page's content (pnMistnostXXX) in a free-standing window "Všechny místnosti v
    // objektu"; it goes back onto its page when the window closes.
    void ShowAllMistnosti() override;
    // The objects of the box's list recalculated, the busy cursor shown and the window not
    // painted meanwhile.
    void RecalcObject(TJustListBox* box);
    bool InConvert() const;

    QTabWidget* pcMain() const noexcept { return fPcMain; }
    // The page "Výpočet": the markup protocol and its outputs.
    TVysledkyPage* Vysledky() const noexcept { return fVysledky; }

    // --- The generated documents: all calculations and the complete report ---
    // "Výpočet": "_Main.kxt" generated into its results editor, of the current compartment alone
    // while ZobrazPoJednomUseku; that page shown.
    void ShowVypocet();
    bool ZobrazPoJednomUseku = true;
    // "Všechny výpočty": "_BasicTemplate.kxt" generated into its results editor, that page shown.
    void SHowAllVypocty();
    // The complete report of aTemplate (the current template when empty) into the page
    // "Kompletní PBŘ", which is then shown. A missing template raises kx::Exception naming it and
    // the page keeps what it held; so does a report under way (nothing runs then).
    void GenerujReportProObjekt(const QString& aTemplate, bool FullReport);
    // The full name of a template file in the template folder; the current template when empty.
    QString TemplateName(const QString& iFileName = QString()) const;
    // The report of the main window's command: the current template, full.
    void GenerateReport() override;
    bool ReadProtocol(const QString& iFileName) override;
    void ShowResultsPage(bool all) override;
    void ShowReportPage() override;
    // The chapters of the template now chosen.
    void UpdateSections() override;
    // The main window's template choice into the document ("\Objekt\" "Template").
    void WriteSections();
    // The setting Program/VolbaStylu is 0: the report takes the intro page's style.
    static bool FirstPageStyle();
    // The style set name of a template: "{UVOD}" while the intro page's style is chosen and the
    // construction database is there, else the template's own.
    static QString StyleNameFor(const QString& templateFile);
    // "{UVOD}" when the intro page's style is chosen and the construction database is open,
    // else the current template's file name; the style set stored under it.
    QString ActiveStyleName() const override;
    bool ActiveStyle(RichStyleTable& styles) const;
    void ApplyChangeStyle() override;
    // A template just loaded takes the intro page's style set when that is chosen (not while the
    // settings are open nor for the all-calculations view); false when it keeps its own.
    bool UpdateStyle(RichDocument& rv) const;
    // The complete report may be touched up in the preview before it is saved.
    bool EditPro = true;
    // The current template in the shared template editor with this window as its data source;
    // nothing when the template file is missing.
    void EditTemplate() override;
    TVystupovaStranka* VsechnyVypocty() const noexcept { return fVsechny; }
    // The report preview whose page editor is docked on "Kompletní PBŘ".
    T_PreviewForm* Zprava() const noexcept { return fZprava; }
    // The template of the last complete report.
    QString LastTemplate;
    // A report is being generated; it is the all-calculations view.
    bool fInReport = false;
    bool fInLiteReport = false;

    // --- Report-side commands of the main window ---
    // The protocol of all compartments written as RTF and opened in the desktop's editor.
    void PrintAndOpenObjekt();
    // Mails the calculation file (saved first when changed) through the desktop's mail client;
    // false when it was not handed over.
    bool SendMail();
    // The side panel of the text store beside the chapter texts.
    bool GetCheckBoxSekce() const override;
    void SetCheckBoxSekce(bool visible) override;
    void JenRizikoClick() override;
    void JenCestyClick() override;
    void JenOdstupyClick() override;
    void JenOdvetraniClick() override;
    void NaplnCvicneTexty() override;
    // The main window's status text; empty clears it.
    void Info(const QString& Msg) const { Hint(Msg); }
    // Switches the current compartment's third calculation method.
    void Metoda31Click();

    // The switching of the main pages, with the programmatic bracket the main window uses.
    tMainPages& MainPages() const { return *fMainPages; }
    void PCChangeON();
    void PCChangeOFF();
    bool inPCChange() const;
    // The hosts the editors dock their containers into: the compartment's beside the list, the
    // room's on the rooms page. Each host's first page is the placeholder shown without one.
    QStackedWidget* ParentU() const noexcept { return fEditory; }
    QStackedWidget* ParentM() const noexcept { return fParentM; }
    // True while a protocol is printed.
    bool inPrint = false;
    // The construction tables and the text store with their sub-pages.
    tStavbaPages& Stavba() const { return *fStavba; }
    int fMainIndex = 0;
    bool CopyMistnosti_ = true;

    // --- Copying objects between lists and documents ---
    // The list of a list number: 1 the rooms, 2 the compartments, 3 to 10 the editor's lists;
    // raises "Neznámý seznam (%d)!" for another number, null when the list does not exist now.
    tSeznam* Seznam(int number);
    // The current object of the list as text onto the clipboard, headed by its list number.
    void CopyPol(int number);
    // Copies like CopyPol; the object leaves its list when that text is pasted, in this window
    // or another one, and stays where it is until then.
    void CutPol(int number);
    // The clipboard's objects pasted into the list; a text that is no copy of objects for it
    // changes nothing and says why.
    void PastePol(int number);
    // "&Kopie úseku": the current compartment duplicated with ("&Včetně místností") or without
    // its rooms ("&Bez místností").
    void DuplikUsek(bool withRooms);
    // "Hromadně přejmenovat PU...": the bulk rename of the compartments; true when it renamed.
    bool HromadnePrejmenovatPU();
    // The building popup of the compartment's title (several buildings only) and its choice:
    // the current compartment and its construction rows go to the building of that index.
    QMenu* PopupBudovy(const QPoint& at);
    void mnBudovyClick(int index);

    // --- IListOwner ---
    bool NovaPolozka(const QString& caption, const QString& prompt, QString& name, bool inPaste,
                     bool& insertWithoutAsking) override;
    bool Confirm(const QString& text, const QString& caption) override;
    QString OpravName(const QString& name) override;

    // --- IUsekyWindow ---
    bool CopyMistnosti() const override { return CopyMistnosti_; }
    void StartCopy() override { fCopyFlag.StartCopy(); }
    void StopCopy() override { fCopyFlag.StopCopy(); }
    // The edit the user made of the first name of the running paste.
    const TCopyFlag& CopyFlag() const noexcept { return fCopyFlag; }
    void CopyMaterial(const QString& oldGUID, const QString& newGUID) override;
    void CopyUzavery(const QString& oldGUID, const QString& newGUID) override;
    void UpdateNazvyUseku(bool plain) override;
    bool ApendMistnost(tPol& room) override;

protected:
    // Rooms dragged from the room list onto a compartment, the compartment title's building menu,
    // the room title following its panel's width.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TCopyFlag fCopyFlag;
    int fTabEditPosition = -1;
    class tListBoxView;
    class tReader;

    explicit T_MainVyp(QWidget* parent);
    void Open(const QString& fileName, const QString& startFrom);
    void CreatePages();
    QWidget* CreateUsekyPage();
    QWidget* CreateMistnostiPage();
    void CreateNormyMenus();
    void ReadData();
    // The layout that travels in the document: applied after a read, stored before a write.
    void ReadDesktop();
    void WriteDesktop();
    void UsekClick();
    void MistnostClick();
    void ShowEditor(T_Vypocet* editor);
    // The list's shown object stored, then the current compartment calculated in the background.
    void ZapisAPocitej(tSeznam* list);
    // The calculation the delay timer waits to start, started now as the room panel's: once the
    // panel has left the room dialog or the floating window, the timer would not write the room.
    void DokonciVypocetMistnosti();
    void RecalcUsek(tPol& usek);
    void ZkratitNadpisMistnosti();
    void AfterDelete();
    void CreateListMenus();
    // The items' calculation states, read under the document lock, for the lists' painting.
    void UpdateStavy();
    void MainPageChanged(int index);
    // A results sub-page with its toolbar: the two show buttons and the print preview.
    // The show buttons of a results page, above its content.
    void VysledkyBar(QWidget* page, bool first);
    void Hint(const QString& text) const;
    // One template run into target with the report data written first (buildings summary,
    // building page, construction tables renumbered and restored).
    void RunReport(const QString& templateFile, RichDocument& target, bool full);
    // What a data source over this window is made with.
    void ReportSetup(tReportOptions& options, tReportHooks& hooks);
    // A regeneration the page change started: a failure goes to the status line.
    void AutoReport(const std::function<void()>& run);
    // The building page into the document, change tracking suspended.
    void WriteObjekt();
    // Switches pages inside the programmatic bracket: nothing regenerates by itself.
    void ShowPage(int main, int sub = -1);
    // Frees the document and everything over it, the calculation stopped first.
    void FreeDocument();
    void WriteData();
    // A paste command's body with its messages shown; false when it changed nothing.
    bool RunPaste(const std::function<void()>& paste);

    QString FFileName;
    std::unique_ptr<DocumentFile> fDoc;
    // The empty document of a window whose file could not be read, and why.
    std::unique_ptr<tDataFile> fEmpty;
    QString fUnreadable;
    std::unique_ptr<tListBoxView> fViewUseky, fViewMistnosti;
    std::unique_ptr<tMistnosti> fMistnosti;
    std::unique_ptr<tUseky> fUseky;
    std::unique_ptr<IBackgroundCalculation> fCalculation;
    std::unique_ptr<tStavbaPages> fStavba;
    std::unique_ptr<tMainPages> fMainPages;
    T_Vypocet* fVypocet02 = nullptr;
    T_Vypocet* fVypocet04 = nullptr;
    bool fLoading = false;
    bool fBusyCursor = false;
    // The opening's recalculation goes on in slices from the event loop, from this compartment
    // (-1: none waits); any input finishes it first, so the compartments are calculated in the
    // order and with the editor states a recalculation at once has.
    void ZacniPrepocet();
    void PrepocitejDalsi(qint64 budgetMs);
    int fPrepocetOd = -1;
    bool fVPrepoctu = false;
    QTimer* fPrepocetTimer = nullptr;
    std::unique_ptr<QObject> fPredVstupem;
    tZmenyVypoctu fZmeny;

    QTabWidget* fPcMain = nullptr;
    QTabWidget* fPcStavba = nullptr;
    QTabWidget* fPcVysledky = nullptr;
    QSplitter* fSpUseky = nullptr;
    QSplitter* fSpMistnosti = nullptr;
    TJustListBox* fLbUseky = nullptr;
    TJustListBox* fLbMistnosti = nullptr;
    QToolButton* fSbNorma = nullptr;
    QLabel* fLbUsek = nullptr;
    QStackedWidget* fEditory = nullptr;
    QListWidget* fVysledkyPR = nullptr;
    QLabel* fPnNastaveniVysledku = nullptr;
    QStackedWidget* fParentM = nullptr;
    QMenu* fMnNorma = nullptr;
    QMenu* fMnNewUsek = nullptr;
    QMenu* fPmUseky = nullptr;
    TVysledkyPage* fVysledky = nullptr;
    TVystupovaStranka* fVsechny = nullptr;
    T_PreviewForm* fZprava = nullptr;
    QMenu* fPmMistnosti = nullptr;
    QMenu* fMnMetoda2 = nullptr;
    QLabel* fPnNMistnosti = nullptr;
    QLabel* fLbNorma = nullptr;
    QString fNadpisMistnosti, fNormaMistnosti;
    QWidget* fPnMistnost = nullptr;
    QWidget* fPnNUseku = nullptr;
    // The compartment's area: title, editor and results.
    QWidget* fPnUsek = nullptr;
    QMenu* fPmBudovy = nullptr;
    QToolButton* fSbNewUsek = nullptr;
    // The main page the delay timer calculates for while a room is edited in a dialog; -1 the
    // page shown.
    int fAktivniStranka = -1;
    // The free-standing window of all rooms while it is open.
    QPointer<QWidget> fVsechnyMistnosti;
};

} // namespace kx
