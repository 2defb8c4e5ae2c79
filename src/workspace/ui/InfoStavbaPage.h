#pragma once

#include "model/base/Objekty.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;

namespace kx {

class IBackgroundCalculation;
class TEditN;
class tZapisDokumentu;
class tBudovyStavby;
class tDataFile;
class tUseky;

// The page "Informace o stavbě": the construction's data, the calculation type, the buildings
// with their commands and the common data of the current building. The whole page is bound to
// "\Objekt\"; the building's controls (the panel of each building object) to its own section.
class TInfoStavbaPage : public QWidget, public IEditorPanel
{
    Q_OBJECT
public:
    // changed: a user's change of the page marks the document changed; useky: the compartments
    // that follow their building (null before a document is open).
    TInfoStavbaPage(tBudovyStavby& budovy, std::function<void()> changed, std::function<tUseky*()> useky,
                    QWidget* parent = nullptr);

    // The page from the document and back; the current building reads or writes its section.
    void Read(tDataFile& data);
    void Write(tDataFile& data);

    // The building commands with their answers given (the buttons ask for them first). Adding and
    // renaming raise the Czech message of a name in use.
    void AddBudova(const QString& name);
    void RenameBudova(const QString& name);
    void RemoveBudova();
    void MoveBudova(int delta);
    // Another building chosen: the current one keeps its values, the chosen one shows its own.
    void SelectBudova(int index);
    int TypVypoctu() const;
    // Each building's lists of its compartments and rooms rebuilt.
    void UpdateBudovy();
    // The building popup of the current compartment (the combo enabled: several buildings).
    bool VicObjektu() const;
    // The construction type alone, before the lists of the document are made: their items show
    // names with the building when there are several.
    void ReadTypVypoctu(tDataFile& data);
    void SetTypVypoctu(int index);
    // The steps of opening an older document: the first building's type, the page from
    // "\Objekt\", and the building data that "\Objekt\" held before there were building objects,
    // taken over by the current building.
    void SetFirstBuildingType(tDataFile& data, int type);
    void ReadInfoStavba(tDataFile& data);
    void ReadCommonBuilding(tDataFile& data);

    QComboBox* cbBudovy() const noexcept { return fBudovy; }
    QToolButton* Button(const QString& name) const;
    // Recalculates the current building's category from the controls and shows it.
    void Prepocitej();
    QString KategorieLabel() const;
    // The "i" button of the category page: what the categories and the classes of use mean.
    void cxButton1Click();

    // The document's background calculation: every write of the page stops it first.
    std::function<IBackgroundCalculation*()> Calculation;
    // Whether the building data changed since the flag was cleared (the compartments' editor
    // takes the building data over when the compartment page is shown again).
    bool ZmenaObjektu() const noexcept { return fZmenaObjektu; }
    void ClearZmenaObjektu() noexcept { fZmenaObjektu = false; }
    // Recalculates every compartment: "Počítat hasicí přístroje" ticked changes their results.
    void SetPrepocitejUseky(std::function<void()> recalc) { fPrepocitejUseky = std::move(recalc); }
    // The compartments' title and list items show their buildings anew (type, rename, removal).
    std::function<void()> NazvyUseku;
    // "rodinný domek" chosen by the user: the window makes the family-house compartment when the
    // document has none.
    std::function<void()> NovyRodinnyDomek;
    // A text of the construction data changed: the document changed, nothing to recalculate.
    std::function<void()> ZmenaTxt;
    // The compartment shown in the editor takes the current building data over.
    std::function<void()> DataZBudovy;

    // --- IEditorPanel: the building's controls ---
    void Work(tDataFile& data, const QString& section, bool save) override;
    void MakeNew(tDataFile& data) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* CreateStavba();
    QWidget* CreateCommon();
    QWidget* CreateKategorie();
    void KategorieChanged();
    // A change of the building data: the document changed, the category recalculated.
    void ObjectChange();
    void ConnectCommon();
    void ConnectKategorie();
    // The enabled states that follow the values (after a read as after a change).
    void UpdateKategorieEnabled();
    void FloorsChanged(bool fromCategory);
    void KategorieEntered();
    TEditN* Edit(const QString& name) const;
    // The remembered list of a combo box of the construction data, with its popup on the label.
    void NactiSeznam(QComboBox* combo, QLabel* label);
    QMenu* SeznamMenu(QComboBox* combo);
    void UlozSeznam(QComboBox* combo);
    // The first compartment when it is the simplified family house that shares the built-up area.
    tPol* RodinnyDomek() const;
    QCheckBox* Check(const QString& name) const;
    void Changed();
    void ChangedTxt();
    void UpdateBtns();
    void FillBudovy();
    void TypVypoctuClick();
    // A button's command with its Czech message shown instead of raised.
    void Run(const std::function<void()>& command);
    void UpdateDataZBudovy();
    std::optional<tZapisDokumentu> Zapis();

    tBudovyStavby& fBudovyList;
    std::function<void()> fChanged;
    std::function<tUseky*()> fUseky;
    int fFilling = 0;
    bool fZmenaObjektu = false;
    std::function<void()> fPrepocitejUseky;
    QComboBox* fTypVypoctu = nullptr;
    QComboBox* fBudovy = nullptr;
    QWidget* fPn6 = nullptr;
    QWidget* fBudova = nullptr;
    QTabWidget* fPcBudova = nullptr;
    QComboBox* fTypObjektu = nullptr;
    QCheckBox* fSousedni = nullptr;
    QButtonGroup* fMaterial = nullptr;
    TEditN* fPVyp = nullptr;
    QCheckBox* fZjednoduseny = nullptr;
    QWidget* fKategorie = nullptr;
    QLabel* fLbKategorie = nullptr;
    QMenu* fPmProjektant = nullptr;
    QComboBox* fComboBox = nullptr;
};

} // namespace kx
