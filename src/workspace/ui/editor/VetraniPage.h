#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kx {

class T_Vypocet;
class TEditN;
class TTabFile;
struct RResult;

// The smoke-venting page of the editor. Its tab is never shown: it exists so that the venting
// variants of older documents bind their inputs, are stored back unchanged and print. A venting
// variant has a method; a smoke compartment keeps the inputs of all three methods (every sub-page
// carries tag 0), its section the length and area of the smoke section.
class tVetraniPage : public QObject
{
    Q_OBJECT

public:
    explicit tVetraniPage(T_Vypocet& editor);

    // The methods in the order of their indices ("TypVetrani").
    static const QStringList& Metody();

    // The label's hint is the text; a label with a warning is red.
    static void SetHint(QLabel* label, const QString& text);
    // Selects the first item containing the text (case-sensitive) and marks the change; nothing
    // changes for an empty text or one no item contains.
    void FindtextInCB(QComboBox* combo, const QString& text);

    // A new variant takes its method: the box shows it, its rule runs, and the variant keeps it
    // with the method's text under "Typ".
    void NastavMetodu(int index);

    // The rules between the inputs.
    void Metoda();
    void TypObjektuRule();
    void DobaRozvoje();
    void KontrolaPrivodu();
    void KontrolaVysky(bool zDin);
    // The table pickers of the usage class and of the risk group.
    void VyberSkupinyUzivani();
    void VyberSkupinyRizika();

    // The table picker, replaceable by tests.
    std::function<bool(const TTabFile&, RResult&, QStringList&)> Tabulka;

    QComboBox* TypVetrani = nullptr;
    QCheckBox* TiskODV = nullptr;
    TEditN *Sklapky = nullptr, *HschCKU = nullptr, *Cprivod = nullptr;
    QLabel *lbSchcku = nullptr, *lbCx = nullptr;
    QTabWidget* pcVetrani = nullptr;
    QWidget *tsDIN = nullptr, *tsNFS = nullptr, *tsB20 = nullptr;
    QComboBox *din_DobaRozvoje = nullptr, *din_RychlostPozaru = nullptr;
    QLabel *lbDobaRozvoje = nullptr, *lbRychlostPozaru = nullptr;
    QCheckBox *DIN_SHZ = nullptr, *DIN_OPEN = nullptr;
    TEditN *DIN_HCKU = nullptr, *Z = nullptr, *kCv = nullptr, *kCz = nullptr;
    QLabel* lbDIN_HCKU = nullptr;
    QGroupBox* TypObjektu = nullptr;
    QGroupBox *pnNevyr = nullptr, *pnVyrSkl = nullptr;
    QComboBox *SkupinaUzivani = nullptr, *SkupinaRizika = nullptr;
    QToolButton *sbSkUzivani = nullptr, *sbTabulkyNFS = nullptr;
    TEditN *MaxVyskaSkl = nullptr, *HCKU = nullptr, *Dcku = nullptr, *Ct = nullptr;
    QComboBox *ComboBox2 = nullptr, *ComboBox1 = nullptr;
    TEditN *EditN1 = nullptr, *EditN2 = nullptr, *EditN3 = nullptr, *EditN4 = nullptr;
    TEditN *LCKU = nullptr, *SCKU = nullptr;

private:
    QWidget* SubPage(const QString& name, const QString& caption);
    void Spolecne();
    void Din();
    void Nfs();
    void B20();
    // The current smoke compartment's section; empty without one.
    QString SekceVetrani() const;
    int TypObjektuIndex() const;

    T_Vypocet& fEditor;
};

} // namespace kx
