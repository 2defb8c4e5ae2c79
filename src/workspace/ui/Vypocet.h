#pragma once

#include "model/base/Vypocet.h"

#include <QWidget>

#include <memory>

class QScrollArea;
class QTabWidget;

namespace kx {

class T_MainVyp;
class tDataFile;
class tMistnostPanel;
class tPol;
class tUsekPage;

// The compartment and room editor of one family of standards inside its calculation window. Its
// input controls are the document's key vocabulary: every named control inside a container stores
// its value in the section of the object current for that container, under its own name. The
// window makes one editor per family on first need and calls Create() once it is made, so that
// the family's own controls exist before the defaults are recorded.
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
    void EditOn();
    void EditOff();
    void wZmena(bool changed);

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

    // --- IVypocet ---
    IVypocet* Soused() override;
    IListOwner* ListOwner() override;
    tMistnosti* Mistnosti() override;
    tUseky* Useky() override;
    QList<tPol*> Budovy() override;
    void Modified() override;
    void ShowError(const QString& text, const QString& caption) override;
    void ProcessMessages() override;
    // A copied compartment takes its rooms along unless the window copies it without them.
    bool CopyMistnosti() override;
    // Whether the construction has several buildings (compartment names then name theirs).
    bool VicObjektu() override;

    // --- Operations the families override ---
    virtual void SetNorma(int code);
    virtual std::unique_ptr<tPol> CreateUsek(const QString& name);
    virtual std::unique_ptr<tPol> CreateMistnost(const QString& name);
    // Records the page index as the window's current editor page (-1: the current one).
    virtual void UpdatePage(int index);
    // The building-wide inputs taken from the building section.
    virtual void UpdateDataZBudovy() {}

protected:
    // The family adds its controls here, before the defaults are recorded.
    virtual void CreateFamily() {}

private:
    T_MainVyp* fOwner;
    int fRodina;
    int fNorma;
    bool fCreated = false;
    tUsekPage* fUsekPage = nullptr;
    tMistnostPanel* fMistnostPanel = nullptr;
};

} // namespace kx
