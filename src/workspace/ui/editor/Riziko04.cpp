/*
 * Builds the panel with the risk inputs of a fire compartment (coefficients, garages and
 * warehouse) and keeps their visibility and enabled state consistent. The constructor creates the
 * widgets, connects them and then runs the state handlers once, because setting a value from code
 * does not fire the signals used here. A user's action goes through a handler to Zmena, which
 * reports it to the editor. The height handlers also write to the data file, under the section of
 * the editor's current compartment. The dialogs are functions held by the panel; without a
 * compartment or a function, their buttons do nothing.
 */
#include "workspace/ui/editor/Riziko04.h"

#include "core/datafile/DataFile.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/EditorControls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Index of "typ 7" in SkupinaPV: the seven items are numbered from 1 in their text but from 0 in
// the combo.
constexpr int kTyp7 = 6;
// These follow the order of the captions given to TypGarazi in BuildGaraze and are compared with
// its checked id, so the two orders have to change together.
enum { tgJednotliva, tgRadova, tgHromadna };
// Likewise tied to the order of the captions of TypZakladace.
enum { tzLokalni, tzHromadny };

} // namespace

// The editor must be usable already: GarazeOnOff below reports a change to it during construction.
tRiziko04::tRiziko04(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnRiziko04"_s);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    layout->addStretch(0);
    setMaximumWidth(980);

    auto* koef = new QWidget(this);
    BuildKoeficienty(koef);
    left->addWidget(koef);
    left->addStretch(1);
    // Garages and the warehouse never show together: they share the right-hand column.
    auto* garaze = new QWidget(this);
    BuildGaraze(garaze);
    right->addWidget(garaze);
    auto* sklad = new QWidget(this);
    Build45(sklad);
    right->addWidget(sklad);
    right->addStretch(1);
    // Connects members that the three Build methods create, so it cannot come before them.
    Connect();
    VyberSkupinuPV();
    GarazeOnOff();
    TypGaraziClick();
    Tau45Click();
    // Set directly, matching the unchecked zHsu; zHsuClick would do the same but could also write
    // to the data file.
    Hsu->setEnabled(false);
    VznikVybuchu->setEnabled(false);
}

// The object names given here are more than labels: HsuChange stores the height under one, and the
// print lists use them as entry names. The starting value 1 lies within the range of all three
// coefficients.
void tRiziko04::BuildKoeficienty(QWidget* box)
{
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    C = NewEdit(box, u"C"_s, u" Koeficient c: "_s, etFloat);
    C->setProperty("tag", kHintTag);
    C->SetButton(true);
    C->SetFloat(1);
    SetRange(C, ctMinEqMaxEq, 0, 1);
    CzTab = NewCheck(box, u"CzTab"_s, u"z tabulky"_s);
    CzTab->setProperty("tag", kHintTag);
    g->addWidget(C, 0, 0);
    g->addWidget(CzTab, 0, 1);

    K4 = NewEdit(box, u"K4"_s, u"Koeficient k4:"_s, etFloat);
    K4->setProperty("tag", kHintTag);
    K4->SetButton(true);
    K4->SetFloat(1);
    SetRange(K4, ctMinEqMaxEq, 0.6, 1.41);
    g->addWidget(K4, 1, 0);
    K7 = NewEdit(box, u"K7"_s, u"Koeficient k7:"_s, etFloat);
    K7->setProperty("tag", kHintTag);
    K7->SetButton(true);
    K7->SetFloat(1);
    SetRange(K7, ctMinEqMaxEq, 1, 4.5);
    // Stays hidden until SetNorma is called with the warehouse code.
    K7_snizit_dle_6_3 = NewCheck(box, u"K7_snizit_dle_6_3"_s, u"snížit dle čl. 6.3"_s);
    K7_snizit_dle_6_3->hide();
    g->addWidget(K7, 2, 0);
    g->addWidget(K7_snizit_dle_6_3, 2, 1);

    // Qt makes radio buttons with the same parent exclude each other, so this pair has a widget of
    // its own.
    auto* sk = new QWidget(box);
    auto* skl = new QHBoxLayout(sk);
    skl->setContentsMargins(0, 0, 0, 0);
    skl->addWidget(new QLabel(u"Stanovení Sk:"_s, sk));
    AproxSk = NewRadio(sk, u"AproxSk"_s, u"aproximací (k3)"_s);
    AproxSk->setChecked(true);
    VypocetSK = NewRadio(sk, u"VypocetSK"_s, u"výpočtem z rozm. místn."_s);
    skl->addWidget(AproxSk);
    skl->addWidget(VypocetSK);
    skl->addStretch(1);
    g->addWidget(sk, 3, 0, 1, 2);

    PolohaUseku = NewRadioGroup(box, u"PolohaUseku"_s, u" Poloha úseku - podlaží: "_s,
                                {u"nadzemní"_s, u"1. podzemní"_s, u"2. podzemní"_s, u"3. a nižší podzemní"_s});
    g->addWidget(PolohaUseku, 4, 0, 1, 2);

    VolnySklad = NewCheck(box, u"VolnySklad"_s, u"volný sklad nebo tech. zař."_s,
                          u"Počítáte volný sklad, nebo technologické zařízení."_s);
    g->addWidget(VolnySklad, 5, 0, 1, 2);

    auto* pv = new QWidget(box);
    auto* pvl = new QHBoxLayout(pv);
    pvl->setContentsMargins(0, 0, 0, 0);
    pvl->addWidget(new QLabel(u" Skupina výrob a provozů"_s, pv));
    SkupinaPV = new QComboBox(pv);
    SkupinaPV->setObjectName(u"SkupinaPV"_s);
    for (int i = 1; i <= 7; ++i)
        SkupinaPV->addItem(u"typ %1"_s.arg(i));
    pvl->addWidget(SkupinaPV);
    pvl->addStretch(1);
    g->addWidget(pv, 6, 0, 1, 2);
    VznikVybuchu = NewCheck(box, u"VznikVybuchu"_s, u"možnost vzniku výbuchu"_s,
                            u"Viz. článek 7.2.2 ČSN 730804 změna 2. POZOR! Nutno zajistit jinými technickými "
                            u"prostředky!"_s);
    g->addWidget(VznikVybuchu, 7, 0, 1, 2);

    auto* cely = new QGroupBox(u" Pro celý úsek "_s, box);
    auto* cl = new QHBoxLayout(cely);
    zHsu = NewCheck(cely, u"zHsu"_s, u"výška místnosti hs:"_s);
    Hsu = NewEdit(cely, u"Hsu"_s, QString(), etFloat);
    Hsu->SetFloat(2.5);
    // Zero is within the range, but zHsuClick replaces it with 2.5 when the common height is
    // switched on.
    SetRange(Hsu, ctMinEq, 0);
    cl->addWidget(zHsu);
    cl->addWidget(Hsu);
    g->addWidget(cely, 8, 0, 1, 2);

    SnizitTeO40 = NewCheck(box, u"SnizitTeO40"_s, u"snížit te o 40 % (čl. 10.1.2a)"_s,
                           u"Má více než 10% evakuovaných osob k dispozici jen jednu UC?"_s);
    g->addWidget(SnizitTeO40, 9, 0, 1, 2);
}

void tRiziko04::BuildGaraze(QWidget* box)
{
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    // Lies outside pnGaraze, because GarazeOnOff disables that panel and the check must remain
    // clickable to enable it again.
    Garaze = NewCheck(box, u"Garaze"_s, u"Výpočet garáží"_s);
    l->addWidget(Garaze);
    pnGaraze = new QWidget(box);
    pnGaraze->setObjectName(u"pnGaraze"_s);
    l->addWidget(pnGaraze);
    auto* g = new QGridLayout(pnGaraze);
    g->setContentsMargins(0, 0, 0, 0);
    SkupinaGarazi = NewRadioGroup(pnGaraze, u"SkupinaGarazi"_s, u" Skupina "_s, {u"sk.1"_s, u"sk.2 "_s, u"sk.3"_s});
    SkupinaGarazi->setToolTip(u"Skupina garáží (viz. I.2.2)"_s);
    TypGarazi = NewRadioGroup(pnGaraze, u"TypGarazi"_s, u" Typ garáže "_s,
                              {u"jednotlivá"_s, u"řadová"_s, u"hromadná"_s});
    TypGarazi->setToolTip(u"Rozdělení garáží (viz. I.2.3)"_s);
    g->addWidget(SkupinaGarazi, 0, 0);
    g->addWidget(TypGarazi, 0, 1);

    PocetStani = NewEdit(pnGaraze, u"PocetStani"_s, u"Počet stání:"_s, etInteger, 0);
    PocetStani->setProperty("tag", kHintTag);
    PocetStani->SetHint(u"Požadovaný počet stání"_s);
    SetRange(PocetStani, ctMin, 0);
    g->addWidget(PocetStani, 1, 0, 1, 2);

    // A parent of its own keeps this pair exclusive without touching other radio buttons; the pair
    // in druh below is separated in the same way.
    auto* umisteni = new QWidget(pnGaraze);
    auto* ul = new QHBoxLayout(umisteni);
    ul->setContentsMargins(0, 0, 0, 0);
    VolneStojici = NewRadio(umisteni, u"VolneStojici"_s, u"volně stoj."_s, u"Volně stojící garáž (viz. I.2.4)"_s);
    VolneStojici->setChecked(true);
    Vestavena = NewRadio(umisteni, u"Vestavena"_s, u"vestavěná"_s, u"Vestavěná garáž (viz. I.2.4)"_s);
    ul->addWidget(VolneStojici);
    ul->addWidget(Vestavena);
    ul->addStretch(1);
    g->addWidget(umisteni, 2, 0, 1, 2);
    Oddeleni = NewCheck(pnGaraze, u"Oddeleni"_s, u"oddělení"_s,
                        u"Jsou hormadné garáže členěna na jednotlivá oddělení (viz. I.3.4)"_s);
    Plyn = NewCheck(pnGaraze, u"Plyn"_s, u"Plyn"_s, u"Garáže pro auta na plynové palivo"_s);
    g->addWidget(Oddeleni, 3, 0);
    g->addWidget(Plyn, 3, 1);

    Zakladac = NewCheck(pnGaraze, u"Zakladac"_s, u"Zakladač"_s);
    g->addWidget(Zakladac, 4, 0, 1, 2);
    // Holds the details of the parking system, so that ZakladacClick can show or hide them as a
    // whole while the check above stays.
    pnZakladac = new QWidget(pnGaraze);
    pnZakladac->setObjectName(u"pnZakladac"_s);
    auto* zl = new QHBoxLayout(pnZakladac);
    zl->setContentsMargins(0, 0, 0, 0);
    TypZakladace = NewRadioGroup(pnZakladac, u"TypZakladace"_s, QString(), {u"lokální"_s, u"hromadný"_s});
    zl->addWidget(TypZakladace);
    auto* druh = new QWidget(pnZakladac);
    auto* dl = new QVBoxLayout(druh);
    dl->setContentsMargins(0, 0, 0, 0);
    ZaklSamocinny = NewRadio(druh, u"ZaklSamocinny"_s, u"samočinný"_s);
    ZaklSamocinny->setChecked(true);
    ZaklMechanicky = NewRadio(druh, u"ZaklMechanicky"_s, u"mechanický"_s);
    dl->addWidget(ZaklSamocinny);
    dl->addWidget(ZaklMechanicky);
    zl->addWidget(druh);
    g->addWidget(pnZakladac, 5, 0, 1, 2);
}

void tRiziko04::Build45(QWidget* box)
{
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    pn45Sklad = new QGroupBox(u" ČSN 73 0845 "_s, box);
    pn45Sklad->setObjectName(u"pn45Sklad"_s);
    auto* g = new QGridLayout(pn45Sklad);
    Hsc = NewEdit(pn45Sklad, u"Hsc"_s, u"Celková skladová výška hsc [m]:"_s, etFloat);
    Hsc->SetFloat(1);
    SetRange(Hsc, ctMin, 0);
    Hsp = NewEdit(pn45Sklad, u"Hsp"_s, u"Souvislá skladová výška hsp [m]:"_s, etFloat);
    Hsp->SetFloat(1);
    SetRange(Hsp, ctMin, 0);
    g->addWidget(Hsc, 0, 0, 1, 2);
    g->addWidget(Hsp, 1, 0, 1, 2);
    // The pair shares this parent and so excludes each other. taue45 starts checked, which makes
    // Tau45Click leave Q45 and PlochaPU45 enabled at first.
    auto* tau = new QWidget(pn45Sklad);
    auto* tl = new QHBoxLayout(tau);
    tl->setContentsMargins(0, 0, 0, 0);
    taue45 = NewRadio(tau, u"taue45"_s, u"taue"_s, u"Tau ekvivalentní z tabulky 2 (viz. bod  5.1 a)"_s);
    taue45->setChecked(true);
    Tau45 = NewRadio(tau, u"Tau45"_s, u"tau prav."_s, u"Tau pravděpodobné (viz. bod  5.1 b)"_s);
    tl->addWidget(taue45);
    tl->addWidget(Tau45);
    tl->addStretch(1);
    g->addWidget(tau, 2, 0, 1, 2);
    Q45 = NewEdit(pn45Sklad, u"Q45"_s, u"Průměrný tep. výkon q:"_s, etFloat);
    Q45->setProperty("tag", kHintTag);
    Q45->SetButton(true);
    SetRange(Q45, ctMin, 0);
    PlochaPU45 = NewEdit(pn45Sklad, u"PlochaPU45"_s, u"Plocha pož. úseku:"_s, etFloat);
    PlochaPU45->setProperty("tag", kHintTag);
    SetRange(PlochaPU45, ctMin, 0);
    g->addWidget(Q45, 3, 0, 1, 2);
    g->addWidget(PlochaPU45, 4, 0, 1, 2);
    Skupina45 = NewRadioGroup(pn45Sklad, u"Skupina45"_s, u" Typ skladu (viz. 4.1) "_s,
                              {u"150 m2"_s, u"300 m2"_s, u"600 m2"_s, u"1000 m2"_s}, 2);
    g->addWidget(Skupina45, 5, 0, 1, 2);
    l->addWidget(pn45Sklad);

    pn45Latky = new QGroupBox(u" V úseku se nacházejí: "_s, box);
    pn45Latky->setObjectName(u"pn45Latky"_s);
    auto* ll = new QGridLayout(pn45Latky);
    Tuhe = NewCheck(pn45Latky, u"Tuhe"_s, u"tuhé látky"_s);
    Tuhe->setChecked(true);
    P1 = NewCheck(pn45Latky, u"P1"_s, u"plyny P1"_s, u"Plyny do 30 kg/m2"_s);
    P2 = NewCheck(pn45Latky, u"P2"_s, u"plyny P2"_s, u"Plyny nad 30 kg/m2"_s);
    K3 = NewCheck(pn45Latky, u"K3"_s, u"kapaliny K3"_s, u"Kapaliny I. a II. třídy nebezpečnosti"_s);
    K2 = NewCheck(pn45Latky, u"K2"_s, u"kapaliny K2"_s, u"Kapaliny III. a IV. třídy nebezpečnosti"_s);
    K1 = NewCheck(pn45Latky, u"K1"_s, u"kapaliny K1"_s, u"Kapaliny do 30 kg/m2"_s);
    ll->addWidget(Tuhe, 0, 0);
    ll->addWidget(P1, 1, 0);
    ll->addWidget(P2, 2, 0);
    ll->addWidget(K3, 0, 1);
    ll->addWidget(K2, 1, 1);
    ll->addWidget(K1, 2, 1);
    l->addWidget(pn45Latky);
    // Both boxes start hidden and appear when SetNorma receives 45.
    pn45Sklad->hide();
    pn45Latky->hide();
}

// Uses signals that report the user's action: clicked, textEdited, activated and idClicked. Values
// set by SetFloat, setChecked or setCurrentIndex do not raise them, so loading a compartment is
// not taken for an edit, and code that changes a value for the user has to call Zmena itself.
void tRiziko04::Connect()
{
    const auto zmena = [this] { Zmena(); };
    connect(C, &TEditN::buttonClicked, this, &tRiziko04::DialogC);
    // While the value is marked as coming from the table it cannot be typed over; clearing the
    // check releases the field.
    connect(CzTab, &QCheckBox::clicked, this, [this] {
        C->SetReadOnly(CzTab->isChecked());
        Zmena();
    });
    // A typed value replaces the description left by the dialog, so the hint no longer names a
    // table item. SetHint in code does not come through here, and DialogC can set its own text.
    connect(C->Edit(), &QLineEdit::textEdited, this, [this] {
        C->SetHint(u"Zadaná hodnota c"_s);
        CzTab->setToolTip(QString());
        Zmena();
    });
    connect(K4, &TEditN::buttonClicked, this, [this] { KoeficientDialog(K4, fDialogK4, true); });
    connect(K7, &TEditN::buttonClicked, this, [this] { KoeficientDialog(K7, fDialogK7, false); });
    for (TEditN* k : {K4, K7})
        connect(k->Edit(), &QLineEdit::textEdited, this, [this, k] {
            k->SetHint(u"Zadaná hodnota"_s);
            Zmena();
        });
    for (TEditN* e : {PocetStani, PlochaPU45, Hsc, Hsp, Q45})
        connect(e->Edit(), &QLineEdit::textEdited, this, zmena);
    // The element type is spelled out because the list mixes check boxes and radio buttons, from
    // which no common type could be deduced.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             K7_snizit_dle_6_3, AproxSk, VypocetSK, SnizitTeO40, VolneStojici, Vestavena, Oddeleni, ZaklSamocinny,
             ZaklMechanicky, Tuhe, P1, P2, K3, K2, K1})
        connect(b, &QAbstractButton::clicked, this, zmena);
    for (QGroupBox* g : {PolohaUseku, SkupinaGarazi, Skupina45})
        connect(GroupOf(g), &QButtonGroup::idClicked, this, zmena);
    // Repeats the enabling rule of VyberSkupinuPV for a choice made by the user, and reports the
    // change, which that method does not do.
    connect(SkupinaPV, &QComboBox::activated, this, [this] {
        VznikVybuchu->setEnabled(SkupinaPV->currentIndex() == kTyp7);
        Zmena();
    });
    connect(VznikVybuchu, &QCheckBox::clicked, this, zmena);
    // With the check on, the tab of escape routes is hidden in the editor; clearing it brings the
    // tab back.
    connect(VolnySklad, &QCheckBox::clicked, this, [this] {
        fEditor->pcUseky->setTabVisible(fEditor->pcUseky->indexOf(fEditor->tsCesty), !VolnySklad->isChecked());
        Zmena();
    });
    connect(Garaze, &QCheckBox::clicked, this, &tRiziko04::GarazeOnOff);
    // GarazeOnOff already ends in Zmena, so this check needs no handler of its own; setting the
    // panel's state again changes nothing.
    connect(Plyn, &QCheckBox::clicked, this, &tRiziko04::GarazeOnOff);
    // TypGaraziClick and ZakladacClick just adjust the display, so that the constructor can use
    // them; the report is added here.
    connect(GroupOf(TypGarazi), &QButtonGroup::idClicked, this, [this] {
        TypGaraziClick();
        Zmena();
    });
    connect(Zakladac, &QCheckBox::clicked, this, [this] {
        ZakladacClick();
        Zmena();
    });
    connect(GroupOf(TypZakladace), &QButtonGroup::idClicked, this, [this] {
        ZakladacClick();
        Zmena();
    });
    for (QRadioButton* r : {taue45, Tau45})
        connect(r, &QRadioButton::clicked, this, [this] {
            Tau45Click();
            Zmena();
        });
    connect(Q45, &TEditN::buttonClicked, this, &tRiziko04::DialogZbozi);
    connect(zHsu, &QCheckBox::clicked, this, &tRiziko04::zHsuClick);
    connect(Hsu->Edit(), &QLineEdit::textEdited, this, &tRiziko04::HsuChange);
}

// Gives an empty string when no compartment is selected. The callers test for that before they
// write data or open a dialog.
QString tRiziko04::UsekSection() const
{
    tPol* usek = fEditor->Usek();
    return usek ? usek->Section() : QString();
}

void tRiziko04::Zmena()
{
    fEditor->wZmena(true);
}

// Codes 4 and 344 show the garages, 45 the warehouse, and 42 neither of them. Any other code
// returns early and leaves the panel as it was, so code 2 after 45 would still show the warehouse.
void tRiziko04::SetNorma(int code)
{
    const bool garaze = code == 4 || code == 344;
    const bool sklad = code == 45;
    if (!garaze && !sklad && code != 42)
        return;
    Garaze->setVisible(garaze);
    pnGaraze->setVisible(garaze);
    pn45Sklad->setVisible(sklad);
    pn45Latky->setVisible(sklad);
    K7_snizit_dle_6_3->setVisible(sklad);
    // A warehouse takes k7 from its own rules.
    K7->SetReadOnly(sklad);
    K7->setEnabled(!sklad);
}

// Selects calculation from the room sizes, unlike the constructor, which starts with the
// approximation. The sibling radio button is cleared by Qt, and no change is reported.
void tRiziko04::PredctenimUseku()
{
    VypocetSK->setChecked(true);
}

// Puts the first type in place of an empty selection and enables the explosion check for typ 7
// alone. For use after the combo was set from code, when the activated handler does not run.
void tRiziko04::VyberSkupinuPV()
{
    if (SkupinaPV->currentIndex() < 0)
        SkupinaPV->setCurrentIndex(0);
    VznikVybuchu->setEnabled(SkupinaPV->currentIndex() == kTyp7);
}

// Disabling keeps the values entered in the panel, so switching the garages on again brings them
// back.
void tRiziko04::GarazeOnOff()
{
    pnGaraze->setEnabled(Garaze->isChecked());
    Zmena();
}

// Jednotlivá hides the placement, Oddeleni and Zakladac; řadová shows the placement and Zakladac;
// hromadná shows all of them. With nothing checked the id is -1, so just the placement shows.
// Hidden controls keep their state, which is why the type has to be tested again in ZakladacClick.
void tRiziko04::TypGaraziClick()
{
    const int typ = GroupOf(TypGarazi)->checkedId();
    VolneStojici->setVisible(typ != tgJednotliva);
    Vestavena->setVisible(typ != tgJednotliva);
    Oddeleni->setVisible(typ == tgHromadna);
    Zakladac->setVisible(typ == tgRadova || typ == tgHromadna);
    ZakladacClick();
}

void tRiziko04::ZakladacClick()
{
    // A check left on from hromadná does not count after a switch to řadová: Zakladac is still
    // shown there, but its details are not.
    const bool zakladac = Zakladac->isChecked() && GroupOf(TypGarazi)->checkedId() == tgHromadna;
    pnZakladac->setVisible(zakladac);
    // The choice between automatic and mechanical shows for the hromadný system; for lokální both
    // buttons are hidden.
    const bool druh = zakladac && GroupOf(TypZakladace)->checkedId() == tzHromadny;
    ZaklSamocinny->setVisible(druh);
    ZaklMechanicky->setVisible(druh);
}

// The heat output and the area are inputs of the equivalent duration; with the probable duration
// chosen they are disabled but keep their values.
void tRiziko04::Tau45Click()
{
    Q45->setEnabled(taue45->isChecked());
    PlochaPU45->setEnabled(taue45->isChecked());
}

void tRiziko04::zHsuClick()
{
    Hsu->setEnabled(zHsu->isChecked());
    // Editing is switched off while the handler changes fields itself, so that HsuChange would
    // return at its inEdit test. Each EditOff needs the EditOn below, and nothing in between may
    // return early.
    fEditor->EditOff();
    const QString section = UsekSection();
    if (!section.isEmpty())
        fEditor->Data().WriteBool(section, klic::zHsu.Name(), zHsu->isChecked());
    // A height of zero is replaced by the starting value 2.5; any other height is kept when the
    // check is switched off and on again.
    if (zHsu->isChecked() && Hsu->GetFloat() == 0)
        Hsu->SetFloat(2.5);
    // Comes after the flag is written and the height is filled in, so it can rely on both.
    fEditor->NastavVyskuHs();
    fEditor->EditOn();
    Zmena();
}

void tRiziko04::HsuChange()
{
    // Changes made while the editor is filling its fields are not the user's and must not be
    // written back.
    if (!fEditor->inEdit())
        return;
    fEditor->EditOff();
    const QString section = UsekSection();
    // Text that is not a value leaves the stored height as it was, but the room heights are still
    // refreshed and the change reported. The key is the object name, "Hsu".
    if (!section.isEmpty() && Hsu->IsValue())
        fEditor->Data().WriteFloat(section, Hsu->objectName(), Hsu->GetFloat());
    fEditor->NastavVyskuHs();
    fEditor->EditOn();
    Zmena();
}

// Shared by K4 and K7. The dialog starts from the value shown and returns the new one with its
// description; when it returns false, the field and its hint stay untouched.
void tRiziko04::KoeficientDialog(TEditN* edit, const std::function<bool(const QString&, double&, QString&)>& dialog,
                                 bool markFirst)
{
    const QString section = UsekSection();
    if (section.isEmpty() || !dialog)
        return;
    double value = edit->GetFloat();
    QString popis;
    if (!dialog(section, value, popis))
        return;
    // With markFirst the change is reported while the field still shows the old value, otherwise
    // after the new one is in. K4 uses the first order and K7 the second.
    if (markFirst)
        Zmena();
    edit->SetFloat(value);
    edit->SetHint(popis);
    if (!markFirst)
        Zmena();
}

void tRiziko04::DialogC()
{
    const QString section = UsekSection();
    if (section.isEmpty() || !fDialogC)
        return;
    double value = C->GetFloat();
    QString popis;
    if (!fDialogC(section, value, popis))
        return;
    C->SetFloat(value);
    // Checking from code does not run the clicked handler, so the field is made read-only
    // separately in the next step.
    CzTab->setChecked(true);
    C->SetReadOnly(true);
    C->SetHint(popis);
    // The check carries the same description as the field; typing a value later clears this one
    // and replaces the other.
    CzTab->setToolTip(popis);
    Zmena();
}

// The dialog returns the heat output, the area it summed last time and the area it sums now. The
// output is taken over in every case, the area under the condition below.
void tRiziko04::DialogZbozi()
{
    const QString section = UsekSection();
    if (section.isEmpty() || !fDialogZbozi)
        return;
    double q = 0, plochaPred = 0, plocha = 0;
    if (!fDialogZbozi(section, q, plochaPred, plocha))
        return;
    Q45->SetFloat(q);
    // A typed area stays; an empty one or the dialog's own earlier sum follows the dialog.
    const double shown = PlochaPU45->GetFloat();
    // If the dialog summed 120 before and 150 now, a field showing 120 changes to 150, while a
    // typed 200 stays. A typed value equal to the earlier sum cannot be told apart from it and
    // follows the dialog too.
    if (!PlochaPU45->IsValue() || shown == 0 || shown == plochaPred)
        PlochaPU45->SetFloat(plocha);
    Zmena();
}

} // namespace kx
