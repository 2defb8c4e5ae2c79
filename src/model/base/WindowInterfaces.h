#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace kx {

class tDataFile;
class tMistnosti;
class tPol;
class tPrintObjects;
class tUseky;

// What the model asks of the windows, in one place: the calculation window and its editors
// implement these; a headless document (the developer tool, tests) answers with nulls and
// defaults. The model never sees a widget.

// The kind of editor control a print object describes.
enum tPrintCtrl : std::uint8_t {
    pcNone = 0,
    pcEdit = 1,
    pcCheckBox = 2,
    pcRadioButton = 3,
    pcRadioGroup = 4,
    pcComboBox = 5,
    pcCustom = 6,
    pcName = 7,
    pcResult = 8,
};

// What a print object asks of the editor control it describes; the editor implements it.
class IPrintControl
{
public:
    virtual ~IPrintControl() = default;
    // pcEdit for text and numeric edits, pcCheckBox, pcRadioButton, pcRadioGroup, pcComboBox;
    // pcNone for any other control.
    virtual tPrintCtrl PrintKind() const = 0;
    // Caption of an item of a radio group or combo box; empty outside the items.
    virtual QString ItemCaption(int index) const = 0;
};

// One panel of an object's editor: the editor window implements it over the control binding.
// The model never sees the controls themselves.
class IEditorPanel
{
public:
    virtual ~IEditorPanel() = default;
    // Writes the panel's controls into the section (save) or reads them from it.
    virtual void Work(tDataFile& data, const QString& section, bool save) = 0;
    // Sets the panel's controls to the defaults recorded from the form.
    virtual void MakeNew(tDataFile& data) = 0;
};

// An editor page of an object, docked into the calculation window's container. The editor
// implements it; the model never sees the widgets.
class IEditorPage
{
public:
    virtual ~IEditorPage() = default;
    // True while the page sits in its container and is visible.
    virtual bool IsDocked() const = 0;
    // Hides the page, moves it into its container and shows it.
    virtual void Dock() = 0;
    virtual void HidePage() = 0;
};

// What an object list asks of its list box; the editable list box implements it and shows the
// list's items and selection.
class IListBoxView
{
public:
    virtual ~IListBoxView() = default;
    // Name pattern of new items, e.g. "%d místnost".
    virtual QString NewItemName() const = 0;
    // The items, their texts or the selection changed.
    virtual void ItemsChanged() = 0;
    // The click handler: the window binds the selected object.
    virtual void Click() = 0;
    // The after-delete handler: the window shows what depends on the list being empty.
    virtual void AfterDelete() = 0;
};

// What a list asks of the window that owns it: the name dialog, questions and the copy batch.
class IListOwner
{
public:
    virtual ~IListOwner() = default;
    // The name dialog; false when cancelled. insertWithoutAsking is offered during a paste and
    // written back.
    virtual bool NovaPolozka(const QString& caption, const QString& prompt, QString& name, bool inPaste,
                             bool& insertWithoutAsking) = 0;
    // A Yes/No question with No preselected.
    virtual bool Confirm(const QString& text, const QString& caption) = 0;
    // The copy-name rule of an active copy batch; the name unchanged without one.
    virtual QString OpravName(const QString& name) = 0;
};

// What a room asks of the compartment it belongs to.
class IUsekMistnosti
{
public:
    virtual ~IUsekMistnosti() = default;
    virtual void ReleaseMistnost(tPol& room) = 0;
    virtual void UpdateMistnosti() = 0;
};

// What the calculation window's two lists ask of the window; the window implements it.
class IUsekyWindow
{
public:
    virtual ~IUsekyWindow() = default;
    // Whether copied compartments take their rooms along.
    virtual bool CopyMistnosti() const = 0;
    // The copy batch of one paste (copy names are corrected while it runs).
    virtual void StartCopy() = 0;
    virtual void StopCopy() = 0;
    // The constructions and closures of a compartment copied to its pasted copy.
    virtual void CopyMaterial(const QString& oldGUID, const QString& newGUID) = 0;
    virtual void CopyUzavery(const QString& oldGUID, const QString& newGUID) = 0;
    // Compartment items show their plain names (true) or their visible names again.
    virtual void UpdateNazvyUseku(bool plain) = 0;
    // Adds a room to the compartment selected in the compartment list; false when none is.
    virtual bool ApendMistnost(tPol& room) = 0;
};

// What the model asks of the compartment and room editor of one family of standards and, through
// it, of its calculation window. The window implements it; a headless document (the developer
// tool, tests) answers with nulls and defaults. Editor pieces are asked for by the names the
// editor gives them ("pnZadani", "pnVarCesty", "lbCesty", "PrintUsek", ...).
class IVypocet
{
public:
    virtual ~IVypocet() = default;

    virtual IEditorPage* Page(const QString&) { return nullptr; }
    virtual IEditorPanel* Panel(const QString&) { return nullptr; }
    virtual IListBoxView* ListBox(const QString&) { return nullptr; }
    virtual const tPrintObjects* PrintList(const QString&) { return nullptr; }
    // The editor of the other family in the same document (ČSN 73 0802 and 0804), may be null.
    virtual IVypocet* Soused() { return nullptr; }
    // The window that owns the lists, for the name dialog and questions; may be null.
    virtual IListOwner* ListOwner() { return nullptr; }
    // Shows a calculated coefficient c of the compartment with that GUID in the editor's c field,
    // without running its change handler, while the editor shows that compartment; a calculation
    // on the worker thread hands it to the main thread.
    virtual void SetC(double, const QString&) {}

    // --- The calculation window ---
    virtual tMistnosti* Mistnosti() = 0;
    virtual tUseky* Useky() = 0;
    // The building objects in the window's order.
    virtual QList<tPol*> Budovy() = 0;
    // The window is set to several building objects (compartment names show their building).
    virtual bool VicObjektu() { return false; }
    // Copied compartments take their rooms along.
    virtual bool CopyMistnosti() { return false; }
    // The document was changed by the model (a repaired list that must be saved).
    virtual void Modified() {}
    // A modal message box with an error icon.
    virtual void ShowError(const QString& text, const QString& caption) = 0;
    // The default closing lines of a ČSN 73 0834 group I print (the settings may replace them).
    virtual QStringList Text0834() { return {}; }
    // Pending window messages are processed (only when calculating on the main thread).
    virtual void ProcessMessages() {}

    // --- Print options of the main window ---
    // Intermediate results in the short result text.
    virtual bool Mezivysledky() { return false; }
    // Extended outputs in the protocol.
    virtual bool TiskEx() { return true; }
    // pn (and an) in the protocol.
    virtual bool TiskPnAn() { return true; }
};

} // namespace kx
