#pragma once

#include "core/richtext/Tisk.h"
#include "model/base/PrintObj.h"
#include "model/base/WindowInterfaces.h"
#include "workspace/ui/CalcWindow.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QDialog;
class QDropEvent;
class QLabel;
class QWidget;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace kx {

class T_MainVyp;
class T_ShowForm;
class TJustListBox;
class tDataFile;
class tEditorListBox;
class tEditorPage;
class tEditorPanel;
class tKonstrukceEditor;
class tMistnostPanel;
class tOdstupyPage;
class tPol;
class tSeznam;
class tUsekPage;
class tVetraniPage;
class tCestyPage;
class tHasiciPristrojePage;

// The compartment and room editor of one family of standards inside its calculation window. Its
// input controls are the document's key vocabulary: every named control inside a container stores
// its value in the section of the object current for that container, under its own name. The
// window makes one editor per family on first need and calls Create() once it is made, so that
// the family's own controls exist before the defaults are recorded. The editor itself is never
// shown: the compartment's container docks into the window's compartment host and the room's
// into its room host.
class T_Vypocet : public QWidget, public IVypocet
{
    Q_OBJECT

public:
    T_Vypocet(T_MainVyp* owner, int family);
    ~T_Vypocet() override;

    // Finishes the editor after the family's constructor: records the controls' design values as
    // the document's defaults and runs the creation steps.
    void Create();

    // 2: the ČSN 73 0802 family, 4: the ČSN 73 0804 family (MainNorma).
    int Rodina() const noexcept { return fRodina; }
    int rNorma() const noexcept { return fNorma; }
    // The standard the editor shows; runs SetNorma every time.
    void wNorma(int code);

    // Objects of the family under the editor's current standard; a new object's section is filled
    // at once from the controls.
    std::unique_ptr<tPol> NewUsek(const QString& name);
    std::unique_ptr<tPol> NewMistnost(const QString& name);

    // --- Services of the calculation window, forwarded ---
    T_MainVyp& Owner() const noexcept { return *fOwner; }
    tDataFile& Data() const;
    tPol* Usek() const;
    tPol* Mistnost() const;
    bool inEdit() const;
    bool inPrint() const;
    void EditOn();
    void EditOff();
    void wZmena(bool changed);
    // The window's hosts of the compartment container and of the room container.
    QStackedWidget* ParentU() const;
    QStackedWidget* ParentM() const;
    // The page index last recorded by UpdatePage.
    int ActualPage() const noexcept { return fActualPage; }
    // Forwarded to the window: one room in a dialog, the layout stored, the text store reset.
    int EditMistnost(tPol* room, int mode);
    void ChangeDesktop(QWidget* control, int handle = -1);
    void SkladOff();

    // A named control of the editor, wherever its container is docked now; null when none.
    QWidget* Control(const QString& name) const;
    template <typename T>
    T* ControlAs(const QString& name) const
    {
        return dynamic_cast<T*>(Control(name));
    }
    // Whether the widget belongs to this editor (also inside a docked container).
    bool Owns(const QWidget* widget) const;
    QList<const QWidget*> Roots() const;
    // The tab position (T_MainVyp::TabEditPosition) of the page controls that take it.
    void NastavPC(int position);

    // --- The containers the model objects bind (their names are the binding's) ---
    QTabWidget* MainPc = nullptr;
    QWidget* tsUseky = nullptr;       // "Požární úseky"
    QWidget* pnZadani = nullptr;      // the compartment container
    QTabWidget* pcUseky = nullptr;    // its six pages, in this order:
    QWidget* tsUsek = nullptr;        // 0 "Požární riziko"
    QWidget* tsKonstrukce = nullptr;  // 1 "Konstrukce"
    QWidget* tsCesty = nullptr;       // 2 "Únikové cesty"
    QWidget* tsOdstupy = nullptr;     // 3 "Odstupy"
    QWidget* tsHasicaky = nullptr;    // 4 "Protipožární zásah"
    QWidget* tsOdvetrani = nullptr;   // 5 "Odvětrání", its tab hidden
    QWidget* tsMistnosti = nullptr;   // "Místnosti"
    QWidget* pnMistnost = nullptr;
    QScrollArea* sxMistnost = nullptr; // the room container
    QWidget* sxMistnostBody = nullptr; // what sxMistnost scrolls; the room's controls live in it

    // The fire-risk page on tsUsek and the room panel in sxMistnostBody, each built by its own file.
    tUsekPage* UsekPage() const noexcept { return fUsekPage; }
    tMistnostPanel* MistnostPanel() const noexcept { return fMistnostPanel; }
    // The construction page on tsKonstrukce.
    tKonstrukceEditor* KonstrukceEditor() const noexcept { return fKonstrukceEditor; }
    // The separation-distance page and the smoke-venting page, each built by its own file.
    tOdstupyPage* OdstupyPage() const noexcept { return fOdstupyPage; }
    tVetraniPage* VetraniPage() const noexcept { return fVetraniPage; }
    // The escape-route page and the extinguisher page, each built by its own file.
    tCestyPage* CestyPage() const noexcept { return fCestyPage; }
    tHasiciPristrojePage* HasiciPristrojePage() const noexcept { return fHasiciPristrojePage; }

    // --- IVypocet ---
    IEditorPage* Page(const QString& name) override;
    IEditorPanel* Panel(const QString& name) override;
    IListBoxView* ListBox(const QString& name) override;
    const tPrintObjects* PrintList(const QString& name) override;
    IVypocet* Soused() override;
    IListOwner* ListOwner() override;
    tMistnosti* Mistnosti() override;
    tUseky* Useky() override;
    QList<tPol*> Budovy() override;
    bool CopyMistnosti() override;
    void Modified() override;
    void ShowError(const QString& text, const QString& caption) override;
    void ProcessMessages() override;
    // Whether the construction has several buildings (compartment names then name theirs).
    bool VicObjektu() override;
    // The main window's print options and closing text.
    QStringList Text0834() override { return CalcWindowHost().Text0834(); }
    bool Mezivysledky() override { return CalcWindowHost().Mezivysledky(); }
    bool TiskEx() override { return CalcWindowHost().TiskEx(); }
    bool TiskPnAn() override { return CalcWindowHost().TiskPnAn(); }

    // --- Operations the families override ---
    virtual void SetNorma(int code);
    // Before a compartment's inputs are read: the inputs a document may lack show what the
    // calculation reads then, not what the compartment shown before held.
    virtual void PredctenimUseku() {}
    virtual std::unique_ptr<tPol> CreateUsek(const QString& name);
    virtual std::unique_ptr<tPol> CreateMistnost(const QString& name);
    // Records the page index as the window's current editor page (-1: the current one).
    virtual void UpdatePage(int index);
    // The calculations of the pages: the room and the compartment go to the background
    // calculation, a route, a distance and a smoke compartment are calculated at once.
    virtual void VypocetMistnosti();
    virtual void VypocetUseku();
    virtual void VypocetOtvoru() {}
    virtual void VypocetCesty();
    virtual void VypocetOdstupu();
    virtual void VypocetVetrani();
    virtual void TiskUseku() {}
    // The print objects of each object kind; a family adds its own to the list it is given (a
    // new list when none is).
    virtual std::unique_ptr<tPrintObjects> CreatePrintUsek(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintMistnost(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintCesta(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintVarCesty(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintVarOdstupu(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintOdstup(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintVarVetrani(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintVetrani(std::unique_ptr<tPrintObjects> list);
    virtual std::unique_ptr<tPrintObjects> CreatePrintPlochaKU(std::unique_ptr<tPrintObjects> list);
    // The texts of the route and route-variant name columns.
    virtual QString PrintNazevCesty(tPol& cesta);
    virtual QString PrintVCesty(tPol& varianta);
    // The family's table of fire-safety levels with the reached levels (1 = I) picked out.
    virtual void PrintTabSPB(tTisk& Prn, const std::set<int>& levels);
    // A table of the standard: its lines (head, rows, an empty line, notes) for the levels.
    void PrintTabXY(tTisk& Prn, const std::set<int>& levels, int tableNumber, const QStringList& lines);

    // --- Print-object services ---
    // A new empty list when none is given, otherwise the given list emptied.
    static std::unique_ptr<tPrintObjects> CreatePrint(std::unique_ptr<tPrintObjects> list);
    // Registers the input that the label describes: an edit, combo box or check box that it
    // names, with its caption; a label naming a numeric edit with both captions. A numeric edit
    // is its own label. Nothing for a label with a negative tag or naming no input.
    void AddPO(tPrintObjects& list, QWidget* label, TTabAlignment align, tProNormy normy, const QString& shortCaption);
    // The input with the two captions joined by a blank (a label beside a labelled edit).
    void AddPO(tPrintObjects& list, const QString& first, QWidget* edit, TTabAlignment align, tProNormy normy,
               const QString& shortCaption);
    static void MovePO(tPrintObjects& list, const QString& name, int position) { list.Move(name, position); }
    // How a control of the editor prints its stored value; a named control missing from the
    // editor prints as the given kind with the given items. Owned by the editor.
    const IPrintControl* PrintControl(QWidget* control);
    const IPrintControl* PrintControl(const QString& name, tPrintCtrl kind, const QStringList& items = {});
    // Refills the compartment's print list in place (the compartments keep pointing at it).
    void ObnovPrintUsek();
    // The default column width of the print objects.
    int MainTab = 6;
    // The standards the family's print objects are listed for.
    tProNormy MojeNormy;
    // The rooms' heights follow the compartment's height inputs (fire-risk page).
    virtual void NastavVyskuHs();
    // The building-wide inputs taken from the building section.
    virtual void UpdateDataZBudovy();

    // Writes and calculates the object and shows its result on the panel: teal when correct, red
    // otherwise; without an object an empty teal panel.
    void ShowResult(QLabel* panel, tPol* object);

    // Loads the object's values into the dialog's controls, shows it modally and, on OK, stores
    // the controls into the object's section. Whether OK was chosen.
    bool RunForm(QDialog& form, tPol& object);
    bool RunForm(QDialog& form, const QString& section);
    // Divides the heights of the top-aligned rich-text editors by the ratio (neither 0 nor 1).
    void ResizeEditors(double ratio);
    // The sizes of the list panels and editors in "\Desktop\", keyed by the family editor's class.
    void LoadWriteDesktop(bool load);
    // The key of a stored size: the family editor's class name, ".", the control's name.
    QString DesktopKey(const QString& control) const;
    // The focus came into the editor, or left it: page indices and sizes are restored or stored.
    void FormActivate();
    void FormDeactivate();
    void FormClose();
    // The window lets its document go: the editor's watches stop reading it.
    void DocumentGone() noexcept
    {
        fBezDokumentu = true;
        fDeactivatePending = false;
    }

    // --- The object lists (numbers 1 to 10) ---
    // The model list of a number; "Neznámý seznam (%d)!" for another number, a silent abort when
    // the list does not exist now.
    tSeznam& Seznam(int number);
    // The same, null when the list does not exist now (and for unknown numbers).
    tSeznam* SeznamNebo(int number);
    // The room of the selected item of the compartment's room list.
    tPol* AktMistnost();
    void ChangeSeznam(tSeznam& list);
    void InitButtons();
    void ClearCesty();
    void ClearOdstupy();
    void ClearVetrani();
    TJustListBox* ListBoxOf(int number) const;
    QMenu* MenuOf(int number) const;
    // The handlers the lists share, by list number.
    // A selection of the list; user: clicked in its box (else the model selected).
    void SeznamClick(int number, bool user);
    // The result of the page shown, calculated when a selection left it out of date.
    void VypocetStranky(int index);
    void AfterDelete(int number);
    void NewItem(int number);
    // A new variant of list 3, 6 or 8 named and typed in the variant dialog, with its first items.
    void NovaVarianta(int number);
    // Kinds of separation-distance and escape-route variants the new-variant dialogs offer (the
    // family editors narrow them).
    std::set<int> TypyOdstupu{0, 1, 2, 3, 4, 5, 6};
    std::set<int> TypyCesty{0, 1, 2, 3, 4, 5};
    void DuplikujPol(int number);
    void DeletePol(int number);
    void RenamePol(int number);
    void RenameDone(int number);
    void PopupSeznam(int number);
    // The compartment's rooms: candidates for the representative room drawn as the Part says.
    void KresliMistnosti();
    void PopupMistnosti();
    void PouzitProCelyUsek();
    void VyraditZUseku();
    void SetriditMistnosti();
    // "Nová místnost...": a new room of the document, appended to the compartment and edited in
    // the room dialog until it is kept ("&Ok"), followed by another ("&Další") or discarded.
    void NovaMistnost();
    // "&Upravit místnosti..." and a double click: the window's room panel in the floating
    // window beside the compartment, or that window hidden when it shows.
    void UpravitMistnosti();
    // A double click on a room: the room in the dialog "Úprava místnosti" with OK and Storno, as
    // a new room is entered; Storno gives the room back as it was.
    void UpravitMistnost();
    // The variant's venting type is NFS 61 - 930, whose smoke compartment has one section.
    bool VetraniNFS() const;
    T_ShowForm* ShowForm() const noexcept { return fShowForm; }
    // "&Přidat místnost": its entries after "Nová místnost..." are the rooms of no compartment.
    void NaplnPridatMistnost(QMenu* menu);
    // "&Odstranit místnost...": the selected room erased from the document (the model asks).
    void OdstranMistnost();
    // Selects the room in the window's room list.
    bool GoToMistnost(tPol* room);
    // A drag over list number n (enter, move or drop): whether the list takes it; a drop reorders
    // the list or, for the rooms, takes the window's dragged rooms into the compartment.
    bool DragSeznamu(int number, QDropEvent& event);
    // The selected rooms of the compartment's list moved onto the room of row, in their order.
    void PresunMistnosti(int row);
    // The list box that last had the focus.
    int LastJLB = 0;

    // Heights of the change group for its three states and of the fire-risk panel, at creation.
    int OsobyOn = 0, PuvodOn = 0, AllOff = 0, RizikoHeight = 0;
    // The rows chosen in the last table pick.
    QStringList VyberTab;

protected:
    // The family adds its controls here, before the defaults are recorded.
    virtual void CreateFamily() {}

private:
    void CreatePages();
    void CreatePrintLists();
    void CreateLists();
    void FormCreate();
    void UseWindowFace();
    void PageChanged(int index);
    // Runs a write and calculation of the page on the main thread, the background calculation
    // stopped meanwhile.
    void MimoVypocet(const std::function<void()>& work);
    // Every named page control of the editor (the docked containers included).
    QList<QTabWidget*> PageControls() const;
    QList<QPair<QString, int>> StoredPages() const;
    void LoadPages();
    // The stored sizes as "\Desktop\" keys with their current values.
    QList<QPair<QString, int>> DesktopSizes() const;
    bool StoredDiffers() const;
    void StoreDesktop();
    bool eventFilter(QObject* watched, QEvent* event) override;

    T_MainVyp* fOwner;
    // The window as a widget, for the focus watch (which runs also while the window is freed).
    const QWidget* fOkno;
    int fRodina;
    int fNorma;
    int fActualPage = 0;
    bool fCreated = false;
    bool fActive = false;
    // A deferred FormDeactivate waits; FormClose cancels it.
    bool fDeactivatePending = false;
    // The window let its document go (DocumentGone): nothing is read or stored any more.
    bool fBezDokumentu = false;
    // Pages whose result waits for them to be shown: 1 routes, 2 distances, 4 venting.
    int fZastaraleVysledky = 0;
    tUsekPage* fUsekPage = nullptr;
    tMistnostPanel* fMistnostPanel = nullptr;
    tKonstrukceEditor* fKonstrukceEditor = nullptr;
    tOdstupyPage* fOdstupyPage = nullptr;
    tVetraniPage* fVetraniPage = nullptr;
    tCestyPage* fCestyPage = nullptr;
    tHasiciPristrojePage* fHasiciPristrojePage = nullptr;
    std::map<QString, std::unique_ptr<tEditorPanel>> fPanels;
    std::map<QString, std::unique_ptr<tEditorPage>> fPages;
    std::array<std::unique_ptr<tEditorListBox>, 11> fLists;
    std::array<QMenu*, 11> fMenus{};
    std::map<QString, std::unique_ptr<tPrintObjects>> fPrintLists;
    // The controls found by name (Control).
    mutable QHash<QString, QPointer<QWidget>> fControls;
    std::vector<std::unique_ptr<IPrintControl>> fPrintControls;
    // The watches on the docked containers' end.
    std::array<QMetaObject::Connection, 2> fHlidani;
    // The floating room window, made on first use.
    T_ShowForm* fShowForm = nullptr;
};

} // namespace kx
