#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kx {

class IEditorPage;
class IEditorPanel;
class IListBoxView;
class tMistnosti;
class tPol;
class tPrintObjects;
class tUseky;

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
    virtual class IListOwner* ListOwner() { return nullptr; }
    // Shows a calculated coefficient c in the editor's c field without running its change
    // handler; a calculation on the worker thread hands it to the main thread.
    virtual void SetC(double) {}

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
