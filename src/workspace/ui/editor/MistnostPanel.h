#pragma once

#include "model/base/Objekty.h"
#include "model/common/Otvor.h"
#include "standards/TablePicking.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QRadioButton;
class QToolButton;

namespace kx {

class IDatabazeOtvoru;
class T_Vypocet;
class TEditN;
class tDataFile;

// The room panel of the editor: the inputs of the current room, bound through sxMistnost, with
// the rules between them, the random-load menu, the persons and floor-opening commands and the
// room's opening list. The family editors put their own room inputs into pnRodina.
class tMistnostPanel : public QWidget, public IEditorPanel
{
    Q_OBJECT

public:
    tMistnostPanel(T_Vypocet* editor, QWidget* parent);
    T_Vypocet* Editor() const noexcept { return fEditor; }

    // --- IEditorPanel: the controls of sxMistnost and the opening list ---
    void Work(tDataFile& data, const QString& section, bool save) override;
    void MakeNew(tDataFile& data) override;

    // The permanent load of the ticked combustible parts for a floor area.
    static double Vypocti(bool okna, bool dvere, bool podlahy, double plocha);
    void VypocetStalePS();
    // The room's load comes from the table of operations / from its contents.
    bool ZadanoTabulkou() const;
    bool ZadanoObsahem() const;
    // The storeys of the current compartment (0 without one): the limit of the room's storey.
    int PodlaziUseku() const;
    // Sums the openings of the list into So and Ho; the current room takes the list.
    void SpoctiOtvory();

    // --- Commands ---
    void TabulkouProvozu();
    void ObsahemMistnosti();
    void ZadaniOsob();
    void Vicepodlazni();
    void NovyOtvor();
    void NovyOtvorZDatabaze();
    void ZmenOtvor();
    void OdstranOtvor();

    // The record-list dialogs of the room (contents and persons) and the openings database, given
    // by their owners. Contents: (section, pn out, Vp out, an out) -> OK; persons: (section,
    // persons out) -> OK; database: the chosen opening's value string, empty for none.
    std::function<bool(const QString& section, double& pn, double& vp, double& an)> fObsahDialog;
    std::function<bool(const QString& section, int& persons)> fOsobyDialog;
    std::function<QString()> fDatabazeOtvoru;
    // The database the opening dialog takes openings from and stores them into; none: its
    // database commands do nothing.
    std::shared_ptr<IDatabazeOtvoru> fDatabaze;

    // The multi-storey question's article reference (set by the family editor).
    QString aClanek;
    // The result of the last pick from the table of operations (its Pn and an).
    RResult ValueTab;

    // --- Controls (their names are the room's keys) ---
    TEditN* PlochaM = nullptr;
    TEditN* PNM = nullptr;
    TEditN* ANM = nullptr;
    TEditN* StalePsM = nullptr;
    TEditN* DodatkovePsM = nullptr;
    QCheckBox* HPodlahM = nullptr;
    QCheckBox* HDveriM = nullptr;
    QCheckBox* HOkenM = nullptr;
    TEditN* VyskaM = nullptr;
    TEditN* PodlUsekM = nullptr;
    TEditN* OtvorM = nullptr;
    TEditN* PocetOsob = nullptr;
    TEditN* PocetOsobO = nullptr;
    TEditN* PocetOsobN = nullptr;
    QRadioButton* BezOtvoru = nullptr;
    QRadioButton* SOtvory = nullptr;
    TEditN* So = nullptr;
    TEditN* Ho = nullptr;
    QListWidget* lbOtvory = nullptr;
    QToolButton* sbOtvory = nullptr;
    QLabel* lbZastupce = nullptr;
    QLabel* Image6 = nullptr;
    QLabel* lbNahodile = nullptr;
    QLabel* lbStale = nullptr;
    QLabel* lbDodatkove = nullptr;
    QLabel* lbPodlazi = nullptr;
    QGroupBox* gbOsoby = nullptr;
    QGroupBox* gbOdvetravani = nullptr;
    // The family's own room inputs.
    QWidget* pnRodina = nullptr;

    QMenu* mnNahodilePn = nullptr;
    QAction* miTabulkou = nullptr;
    QAction* miObsahem = nullptr;
    QMenu* mnOtvory = nullptr;
    QAction* aNovyOtvor = nullptr;
    QAction* aNovyOtvorDB = nullptr;
    QAction* aZmenOtvor = nullptr;
    QAction* aOdstranOtvor = nullptr;

signals:
    // The room's random load was taken from the table of operations or from its contents; the
    // family editors follow it (after a table pick with OK, tabulkouPrijato comes first with the
    // pick in ValueTab; after a contents dialog with OK, obsahPrijat).
    void zatizeniZadano();
    void tabulkouPrijato();
    void obsahPrijat(double vp, double an);
    // A room's values were read into the panel.
    void nactena();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void BuildOtvory(QWidget* box);
    QString RoomSection() const;
    void ZmenaPodlazi();
    void ZmenaOtvoru();
    void Odvetravani();
    void ZmenaOsob();
    void UpdateOtvoryMenu();
    void AddOtvor(const QString& value, int row = -1);
    QStringList NazvyOtvoru() const;
    void ReadOtvory(tDataFile& data, const QString& section);
    void WriteOtvory(tDataFile& data, const QString& section) const;
    void PredejOtvory();
    void Zmena();

    T_Vypocet* fEditor = nullptr;
};

} // namespace kx
