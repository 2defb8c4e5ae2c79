#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QWidget;

namespace kx {

class T_Vypocet;
class TEditN;
class tOdstup;

// The separation-distance page of the editor: the inputs of a distance variant (its type and
// print mark) and the seven sub-pages of distance inputs, one per variant type. Only the sub-page
// of the current variant's type carries tag 0 and so belongs to the distance; the others are -1.
class tOdstupyPage : public QObject
{
    Q_OBJECT

public:
    explicit tOdstupyPage(T_Vypocet& editor);

    // The variant types in the order of their indices ("OdstupPro").
    static const QStringList& Typy();

    // The type rule: the sub-page of the type shown index becomes the distance's inputs.
    void TypOdstupu();
    // A new variant takes its type: the type box shows it, its rule runs and the variant keeps it.
    void NastavTyp(int index);

    // The heat flux of the current distance for the fire load pv and the emissivity shown; 0
    // without a distance or while it uses the gas temperature.
    double TepelnyTok(double pv);

    // The openings of all rooms as picker entries, "room, opening, Nks" (the older format has
    // the opening's name first), with the area of one opening, its height, width and count.
    struct tOtvorMistnosti
    {
        QString text;
        QString nazev;
        double vyska = 0;
        double sirka = 0;
        double plocha = 0;
        int pocet = 0;
    };
    QList<tOtvorMistnosti> OtvoryMistnosti(bool starsiFormat) const;

    // The openings picker of a fully open area: key "Otvory" with ZcelaOPlocha, or "_Otvory"
    // with _ZcelaOPlocha.
    void DejPlochuOtvoru(const QString& key, TEditN* target);
    // The openings picker of the d+ opening.
    void OtvoryDPlus();

    // The pickers, replaceable by tests: the item picker (title, columns, single choice,
    // selection in and out, all items) and the count question (caption, prompt, count; the
    // chosen count, the whole count when cancelled).
    std::function<bool(const QString&, int, bool, QStringList&, const QStringList&)> VyberPolozky;
    std::function<int(const QString&, const QString&, int)> PocetOtvoru;

    QWidget* pnVarOdstupu = nullptr;
    QComboBox* OdstupPro = nullptr;
    QCheckBox* TiskVO = nullptr;
    QTabWidget* pcOdstupy = nullptr;
    // The sub-pages in the order of the types.
    QWidget* tsStObjekt = nullptr;
    QWidget* tsStrecha = nullptr;
    QWidget* tsPad = nullptr;
    QWidget* tsDplus = nullptr;
    QWidget* tsSklad = nullptr;
    QWidget* tsTechZar = nullptr;
    QWidget* tsTepVyk = nullptr;

    TEditN *ZcelaOPlocha = nullptr, *CastOPlocha = nullptr, *POPStrPlaste = nullptr;
    TEditN *DelkaOSteny = nullptr, *VyskaOSteny = nullptr, *ProcentaPo = nullptr;
    QCheckBox* zProcentaPo = nullptr;
    TEditN *SAs = nullptr, *DelkaPrStrechy = nullptr, *VyskaPrStrechy = nullptr;
    TEditN* Pad = nullptr;
    TEditN *VyskaHU = nullptr, *DelkaHU = nullptr;
    TEditN *_ZcelaOPlocha = nullptr, *_CastOPlocha = nullptr, *_POPStrPlaste = nullptr;
    TEditN *_DelkaOtvoru = nullptr, *_VyskaOtvoru = nullptr;
    QCheckBox* _VlozitPlochu = nullptr;
    TEditN* Izcela = nullptr;
    QCheckBox* zadanoIzcela = nullptr;
    TEditN *Icastecny = nullptr, *Istrecha = nullptr;
    QWidget* pnEmisivita = nullptr;
    QCheckBox* PouzitTG = nullptr;
    TEditN* emisivita = nullptr;
    TEditN *PoklesTepHustoty = nullptr, *procentoPOP = nullptr;

    // The family's handlers of its heat-flux inputs run after the page's own.
    std::function<void()> PoZmeneTepTokuRodiny;

private:
    QWidget* SubPage(const QString& name, const QString& caption);
    void StavebniObjekt();
    void Strecha();
    void DPlus();
    void TepVyk();
    void Procenta();
    void ProcentaRule();
    void PlochaOtvoru();
    void ZadanoIzcela();
    tOdstup* AktOdstup() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    T_Vypocet& fEditor;
};

} // namespace kx
