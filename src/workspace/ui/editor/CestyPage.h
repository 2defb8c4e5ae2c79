#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace kx {

class T_Vypocet;
class TEditN;

// The inputs of the escape-route page: the route variant (pnVarCesty), the route (pnUnikCesta and
// the sub-pages of pcCestyExt) and the route segment (pnCesta), with the rules that show, hide
// and enable them. The lists above them are the editor's; the family editors add their own
// inputs and replace the rules they handle differently.
class tCestyPage : public QObject
{
    Q_OBJECT

public:
    tCestyPage(T_Vypocet* editor, QWidget* page);

    // The route type rules (also run when a variant is read): index of TypCesty, the current
    // standard code.
    void TypCestyClick();
    void TypPavlaceClick();
    // The extension boxes' rule of the base editor.
    void ProdlouzeniClick(QCheckBox* sender);
    void UnikPoClick();
    void AzVypoctuClick();
    // The persons of the route from the rooms picked for it.
    void OsobyZMistnosti();
    // The variant, route and segment inputs are visible while their objects exist.
    void UkazPanely();

    // The picture page the route type shows (tsObrazek1 when its tab is visible, else tsObrazek2).
    void AktivujObrazek();

    // The room picker: true on OK, selection then holding the chosen names.
    using tVyberMistnosti = std::function<bool(QStringList& selection, const QStringList& all)>;
    tVyberMistnosti VyberMistnosti;

    // Family hooks: run after the type rules and the gallery rules; the extension rule of a
    // family replaces the base one when set.
    std::function<void(int typ)> PoTypu;
    std::function<void(QCheckBox* sender)> Prodlouzeni;
    std::function<void()> PoAzVypoctu;

    // --- Variant ---
    QComboBox* TypCesty = nullptr;
    QCheckBox* TiskVC = nullptr;
    // --- Route ---
    TEditN* PocOsobSamPoh = nullptr;
    TEditN* PocOsobOmPoh = nullptr;
    TEditN* PocOsobNepoh = nullptr;
    QComboBox* ZpusobUniku = nullptr;
    QComboBox* ProvedeniUseku = nullptr;
    QComboBox* TypCastecne = nullptr;
    QComboBox* Typ34 = nullptr;
    QComboBox* SPB = nullptr;
    QComboBox* TypPavlace = nullptr;
    QTabWidget* pcCestyExt = nullptr;
    QWidget* tsObrazek1 = nullptr;
    QWidget* tsObrazek2 = nullptr;
    QWidget* tsExtEdit = nullptr;
    QWidget* tsPavlace = nullptr;
    QCheckBox* ProdlouzeniA = nullptr;
    QCheckBox* ProdlouzeniB = nullptr;
    QCheckBox* ProdlouzeniC = nullptr;
    QCheckBox* ProdlouzeniD = nullptr;
    TEditN* SousedniUsek = nullptr;
    QCheckBox* NeSousedniRiziko = nullptr;
    TEditN* A = nullptr;
    QCheckBox* AzVypoctu = nullptr;
    QRadioButton* Unik2 = nullptr;
    QRadioButton* Unik1 = nullptr;
    QCheckBox* VsechnySHZ = nullptr;
    QLabel* obrPavlac1 = nullptr;
    QLabel* obrPavlac2 = nullptr;
    // --- Segment ---
    TEditN* DelkaCesty = nullptr;
    TEditN* SirkaCesty = nullptr;
    QComboBox* UnikPo = nullptr;
    TEditN* SklonSchodu = nullptr;

    // The label beside a combo box of the page (its buddy).
    static QLabel* LabelOf(const QWidget* control);
    // A combo box with its label in the container's layout.
    static QComboBox* NewCombo(QWidget* container, const QString& name, const QString& label, const QStringList& items,
                               int index = -1);

private:
    void BuildVarianta();
    void BuildCesta();
    void BuildExt();
    void BuildUsek();
    void Zmena();
    // The visible control with its label.
    static void Ukaz(QWidget* control, bool visible);
    void TabVisible(QWidget* tab, bool visible);

    T_Vypocet* fEditor;
};

// The full list of route types (the route variant dialog's list).
const QStringList& TypyCestText();

} // namespace kx
