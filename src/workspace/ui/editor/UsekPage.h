#pragma once

#include "model/base/Objekty.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace kx {

class T_Vypocet;
class TEditN;
class tDataFile;

// The fire-risk page of the compartment editor: building data, the classification of the room
// fire risk and the change group; the family editors put their fire-risk inputs into Panel3.
// Every named control here is a key of the compartment's section.
class tUsekPage : public QWidget
{
    Q_OBJECT

public:
    tUsekPage(T_Vypocet* editor, QWidget* parent);

    // The fire-risk input panel of the family.
    QWidget* Panel3() const noexcept { return fPanel3; }
    T_Vypocet* Editor() const noexcept { return fEditor; }

    // --- Building data ---
    QGroupBox* gbBudova = nullptr;
    TEditN* UzPodlU = nullptr;
    TEditN* NadPodlU = nullptr;
    QGroupBox* MaterialU = nullptr;
    TEditN* Hu = nullptr;
    QCheckBox* CRozmery = nullptr;
    TEditN* PocPodl = nullptr;
    TEditN* Hpu = nullptr;
    // --- Classification of the building's fire risk ---
    QGroupBox* gb0873 = nullptr;
    QRadioButton* Nevyrobni = nullptr;
    QRadioButton* RodDum = nullptr;
    QRadioButton* CerpStanice = nullptr;
    QRadioButton* Vyrobni = nullptr;
    QRadioButton* Technologie = nullptr;
    // --- Change group of a changed building ---
    QWidget* pn34 = nullptr;
    QGroupBox* Skupina34 = nullptr;
    QWidget* pnNevim = nullptr;
    TEditN* PredchoziStav = nullptr;
    QWidget* pnOsob = nullptr;
    QGroupBox* gbNemenene = nullptr;
    QLabel* lbOsob = nullptr;
    TEditN* OsobyMimo = nullptr;

    // The section whose prescriptions apply to the current compartment: its own building when
    // the window calculates several building objects, else the window's current building;
    // "\Objekt\" without a current compartment.
    QString BudovaSection() const;
    // One building-wide input: the control is locked to the building's value under key while the
    // building section holds true under the control's name, and then kept out of the binding.
    void NastavPodleObjektu(const QString& key, QWidget* control);
    // The pairs both families share; the families add theirs.
    void UpdateDataZBudovy();
    // The room's height follows the compartment's while the compartment prescribes it (zHSu).
    void NastavVyskuHs();
    // Shows every non-radio child of the panel whose tag is 0 or the given tag.
    static void OnOff(QWidget* panel, int tag);

    void Skupina34Click(int item);
    // The compartment holding the state before the change.
    void VyberPredchoziStav();
    void ZadatOsobyMimo();

    // The compartment picker and the persons dialog come from their own dialogs; without them a
    // choice among several compartments keeps the stored one and the persons button does nothing.
    using tVyberUsek = std::function<QString(const QString& subject, const QString& preselection,
                                             const QList<tPolItem>& candidates)>;
    void SetVyberUsek(tVyberUsek picker) { fVyberUsek = std::move(picker); }
    // (standard, document, section, area, count out) -> OK.
    using tZadaniOsob = std::function<bool(int, tDataFile&, const QString&, double, int&)>;
    void SetZadaniOsob(tZadaniOsob dialog) { fZadaniOsob = std::move(dialog); }

private:
    QWidget* CreateBudova();
    QWidget* Create0873();
    QWidget* Create34();
    void KontrolaPodlazi(TEditN* edit, QString& msg, bool& show, double& minMax);
    void Zmena();

    T_Vypocet* fEditor;
    QWidget* fPanel3 = nullptr;
    tVyberUsek fVyberUsek;
    tZadaniOsob fZadaniOsob;
};

} // namespace kx
