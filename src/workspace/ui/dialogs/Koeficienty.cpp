/*
 * Builds small dialogs in which descriptive choices lead to a coefficient, a τe value or a set of
 * stored options. They share a frame with a content area above the button panel, and the checked
 * buttons and the number field are themselves the state that the getters read. K4, K7 and Kp1 pass
 * that state to lookup functions and leave the caller's variable alone when there is no value; the
 * two dialogs for c compute nothing and only keep their choices consistent. ObsahVodyKp1 and
 * TauSkladLatky wrap a whole run: preset the dialog, show it, and read the result after OK.
 */
#include "workspace/ui/dialogs/Koeficienty.h"

#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "standards/StandardsTables.h"
#include "workspace/dialogs/Koeficienty.h"
#include "workspace/ui/dialogs/TlacitkaDialogu.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Gives the position of the checked button in the group's list, not its id. Without a checked
// button indexOf finds nothing and the result is -1, the same as for a box without a group.
int Index(const QGroupBox* group)
{
    const QButtonGroup* g = ButtonGroup(group);
    return g ? static_cast<int>(g->buttons().indexOf(g->checkedButton())) : -1;
}

// The caption comes back with its & shortcut marks, as in "zásah do &7 min"; with nothing checked
// it is empty.
QString ItemText(const QGroupBox* group)
{
    const QButtonGroup* g = ButtonGroup(group);
    return g && g->checkedButton() ? g->checkedButton()->text() : QString();
}

void Clear(QGroupBox* group)
{
    QButtonGroup* g = ButtonGroup(group);
    if (!g || !g->checkedButton())
        return;
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for this
    // one step and then restored.
    g->setExclusive(false);
    g->checkedButton()->setChecked(false);
    g->setExclusive(true);
}

// Looks the button up by id, while Index reports a list position. CxClick saves with Index and
// restores with Select, so the ids must run from 0 in list order. An item without a button, such
// as -1, leaves the choice as it is.
void Select(QGroupBox* group, int item)
{
    if (QButtonGroup* g = ButtonGroup(group); g && g->button(item))
        g->button(item)->setChecked(true);
}

} // namespace

// --- Common frame ---

tKoeficientDialog::tKoeficientDialog(const QString& caption, QWidget* parent) : T_HelpDialog(parent)
{
    setWindowTitle(caption);
    setFont(_Ini().ReadFont(u"Main"_s, font()));
    fObsah = new QWidget(this);
    // The layout installs itself on fObsah. The derived dialogs cast it back to QVBoxLayout
    // without a check, so its type must not change here alone.
    new QVBoxLayout(fObsah);
    fObsah->layout()->setContentsMargins(0, 0, 0, 0);
    const rTlacitka b = TlacitkaDialogu(this);
    pnTlacitek = b.panel;
    OKBtn = b.ok;
    CancelBtn = b.storno;
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the content, so the button panel keeps its own.
    layout->addWidget(fObsah, 1);
    layout->addWidget(pnTlacitek);
}

// --- Coefficient c of ČSN 73 0802 ---

T_KoeficientC02::T_KoeficientC02(QWidget* parent) : tKoeficientDialog(u"Koeficient c"_s, parent)
{
    setObjectName(u"T_KoeficientC02"_s);
    // The order of the items is fixed: CxClick and UpdateOK test positions, where 1 is c2, 2 to 7
    // are the c3 and c4 items and 7 is smoke and heat removal. A new item in the middle would
    // shift those tests.
    Cx = NewRadioGroup(Obsah(), u"Cx"_s, QString(),
                       {u"c1 - &elektrická požární signalizace"_s, u"c2 - možnost zásahu pož. jednotek"_s,
                        u"c3 - sprinklerové SHZ"_s, u"c3 - sprinklerové rychlé SHZ"_s, u"c3 - sprinklerové PHZ"_s,
                        u"c3 - sprinklerové DHZ"_s, u"c3 - ostatní  SHZ"_s, u"c4 - zařízení pro odvod kouře a tepla"_s},
                       -1);
    c2t = NewRadioGroup(Obsah(), u"c2t"_s, u" Požární jednotky "_s,
                        {u"nepočítat"_s, u"zásah do &7 min"_s, u"zásah do 1&5 min"_s, u"zásah nad &15 min"_s}, -1);
    CSHZ = NewRadioGroup(Obsah(), u"CSHZ"_s, u" Snížení C4 "_s,
                         {u"není SSHZ nebo je PHZ"_s, u"spr. SHZ"_s, u"rychlé spr. SHZ"_s, u"DHZ"_s}, 0);
    ShromazdovaciProstor =
        NewCheck(Obsah(), u"ShromazdovaciProstor"_s, u"shromažďovací prostory dle ČSN 730875 čl. 4.2.3 b) "_s);
    ZdravotnickaZarizeni = NewCheck(Obsah(), u"ZdravotnickaZarizeni"_s,
                                    u"zdravotnická zařízení a zař. soc. péče dle ČSN 730875 čl. 4.2.3 c) "_s);
    cEps = NewCheck(this, u"cEps"_s, u"použíta EPS"_s);
    // The layout takes the check box over into the button panel. The unchecked cast relies on the
    // panel having a horizontal box layout.
    static_cast<QHBoxLayout*>(pnTlacitek->layout())->insertWidget(1, cEps);
    auto* row = new QHBoxLayout;
    row->addWidget(Cx, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(c2t);
    side->addWidget(CSHZ);
    row->addLayout(side);
    auto* layout = static_cast<QVBoxLayout*>(Obsah()->layout());
    layout->addLayout(row);
    layout->addWidget(ShromazdovaciProstor);
    layout->addWidget(ZdravotnickaZarizeni);

    connect(ButtonGroup(Cx), &QButtonGroup::idClicked, this, &T_KoeficientC02::CxClick);
    connect(ButtonGroup(c2t), &QButtonGroup::idClicked, this, &T_KoeficientC02::UpdateOK);
    // Sets the state for no choice: the dependent controls and OK are disabled. It must follow the
    // creation of all the controls it touches.
    CxClick(-1);
}

// Item 1 forces c2t to its button 1, so the user's own choice is saved first and put back when
// another item is clicked. Restoring comes before saving so that a second click on item 1 does not
// save the forced value: with 3 chosen, the first click saves 3 and sets 1, the second restores 3,
// saves 3 and sets 1 again. The tick put in cEps is not taken back.
void T_KoeficientC02::CxClick(int item)
{
    if (fPredchozi == 1)
        Select(c2t, fUlozenoC2t);
    if (item == 1) {
        fUlozenoC2t = Index(c2t);
        Select(c2t, 1);
        cEps->setChecked(true);
    }
    fPredchozi = item;
    // Items 0 and 1 lock c2t and cEps, items 2 to 7 open them; CSHZ is open for item 7 alone.
    c2t->setEnabled(item >= 2 && item <= 7);
    cEps->setEnabled(item >= 2 && item <= 7);
    CSHZ->setEnabled(item == 7);
    UpdateOK();
}

void T_KoeficientC02::UpdateOK()
{
    const bool cx = Index(Cx) >= 0;
    // With item 1 c2t is disabled but its value still counts, so it needs a choice there too. For
    // item 0 the choice in Cx is enough, and without one OK stays disabled.
    if (c2t->isEnabled() || Index(Cx) == 1)
        OKBtn->setEnabled(cx && Index(c2t) >= 0);
    else
        OKBtn->setEnabled(cx);
}

// Values may have been set since the constructor ran, and a button checked by code emits no
// idClicked, so the OK state is worked out again before the dialog appears. Without a choice in Cx
// a leftover c2t choice is dropped.
void T_KoeficientC02::showEvent(QShowEvent* e)
{
    if (Index(Cx) < 0)
        Clear(c2t);
    UpdateOK();
    tKoeficientDialog::showEvent(e);
}

QString T_KoeficientC02::GetHint() const
{
    return UpravHint(ItemText(Cx));
}

// --- Coefficient c of ČSN 73 0804 ---

T_KoeficientC04::T_KoeficientC04(QWidget* parent) : tKoeficientDialog(u"Koeficient c"_s, parent)
{
    setObjectName(u"T_KoeficientC04"_s);
    dC1x = NewCheck(Obsah(), u"dC1x"_s, u"zásah požárních jednotek c1 + EPS"_s);
    c2t = NewRadioGroup(Obsah(), u"c2t"_s, u" Požární jednotky "_s,
                        {u"zásah do &7 min"_s, u"zásah do 1&5 min"_s, u"zásah nad &15 min"_s}, 0);
    dC2x = NewCheck(Obsah(), u"dC2x"_s, u"samočinné hasící zařízení c2"_s);
    DC2xx = NewRadioGroup(Obsah(), u"DC2xx"_s, QString(), {u"SHZ"_s, u"DHZ"_s, u"PHZ"_s, u"VSSHZ"_s, u"ostatní"_s},
                          0, 3);
    dC3x = NewCheck(Obsah(), u"dC3x"_s, u"samočinné odvětrávací zařízení c3"_s);
    ShromazdovaciProstor =
        NewCheck(Obsah(), u"ShromazdovaciProstor"_s, u"shromažďovací prostory dle ČSN 730875 čl. 4.2.3 b) "_s);
    ZdravotnickaZarizeni = NewCheck(Obsah(), u"ZdravotnickaZarizeni"_s,
                                    u"zdravotnická zařízení a zař. soc. péče dle ČSN 730875 čl. 4.2.3 c) "_s);
    auto* layout = static_cast<QVBoxLayout*>(Obsah()->layout());
    // The list type is spelled out because check boxes and group boxes have no common type the
    // compiler would deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{dC1x, c2t, dC2x, DC2xx, dC3x, ShromazdovaciProstor,
                                                       ZdravotnickaZarizeni})
        layout->addWidget(w);
    for (QCheckBox* b : {dC1x, dC2x})
        connect(b, &QCheckBox::clicked, this, &T_KoeficientC04::Povolit);
    // clicked comes only from the user's clicks, so the initial state has to be set by hand.
    Povolit();
}

// The intervention time is open when either c1 or c2 is ticked, the kind of extinguishing system
// only with c2. Disabling a group keeps its checked button, so the choice is back when the tick
// returns.
void T_KoeficientC04::Povolit()
{
    c2t->setEnabled(dC1x->isChecked() || dC2x->isChecked());
    DC2xx->setEnabled(dC2x->isChecked());
}

QString T_KoeficientC04::GetHint() const
{
    return HintC04(dC1x->isChecked(), dC1x->text(), ItemText(c2t), dC2x->isChecked(), dC2x->text(),
                   dC3x->isChecked(), dC3x->text());
}

// --- k4 ---

T_KoeficientK4::T_KoeficientK4(QWidget* parent) : tKoeficientDialog(u"Koeficient k4"_s, parent)
{
    setObjectName(u"T_KoeficientK4"_s);
    rgTypSteny = NewRadioGroup(Obsah(), u"rgTypSteny"_s, u" Typ stěnových konstrukcí "_s,
                               {u"[plné pálené cihly], [lehký beton]"_s,
                                u"[děrované cihly], [lehký beton], [sendviče]"_s, u"[sendviče B]"_s,
                                u"[sendviče C]"_s},
                               0);
    rgTypPodlahyAStropu = NewRadioGroup(Obsah(), u"rgTypPodlahyAStropu"_s,
                                        u" Typ střešní (stropní) konstrukce a typ podlahy "_s,
                                        {u"[Fe-beton bez tep. izolace], [betonová podlaha]"_s,
                                         u"[plechy (ocel, Al)], [betonová podlaha]"_s,
                                         u"[senfviče A], [betonová podlaha s tep. izolací]"_s,
                                         u"[senfviče B], [betonová podlaha s tep. izolací]"_s,
                                         u"[senfviče C], [betonová podlaha s tep. izolací]"_s},
                                        4);
    // A sketch of the construction kinds the two groups name.
    auto* obrazek = new QLabel(
        u"stěna | strop\n[ cihly ]  [ Fe-beton ]\n[ sendvič ]  [ plech ]\n[ beton ]  [ podlaha ]"_s, Obsah());
    obrazek->setObjectName(u"Obrazek"_s);
    obrazek->setFrameShape(QFrame::Box);
    obrazek->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    auto* groups = new QVBoxLayout;
    groups->addWidget(rgTypSteny);
    groups->addWidget(rgTypPodlahyAStropu);
    row->addLayout(groups, 1);
    row->addWidget(obrazek);
    static_cast<QVBoxLayout*>(Obsah()->layout())->addLayout(row);
}

// A group without a choice passes -1 to the lookup. When the lookup gives nothing, value is not
// written, so the caller must test the result before using it.
bool T_KoeficientK4::K4(double& value) const
{
    const std::optional<double> k4 = KoeficientK4(Index(rgTypSteny), Index(rgTypPodlahyAStropu));
    if (k4)
        value = *k4;
    return k4.has_value();
}

QString T_KoeficientK4::GetHint() const
{
    return HintK4(rgTypSteny->title(), ItemText(rgTypSteny), rgTypPodlahyAStropu->title(),
                  ItemText(rgTypPodlahyAStropu));
}

// --- k7 ---

T_KoeficientK7::T_KoeficientK7(QWidget* parent) : tKoeficientDialog(u"Koeficient k7"_s, parent)
{
    setObjectName(u"T_KoeficientK7"_s);
    rgSkody = NewRadioGroup(Obsah(), u"rgSkody"_s, u" Charakter následných škod "_s,
                            {u"žádné nebo malé"_s, u"nahraditelné v rámci pracoviště"_s,
                             u"nahraditelné v rámci podniku"_s, u"obtížně nahraditelné v rámci oboru"_s,
                             u"celostátního významu"_s},
                            1);
    PouzitZK7 = NewRadioGroup(Obsah(), u"PouzitZK7"_s, u" Které hodnoty z tabulky 6 použít "_s,
                              {u"minimální hodnoty"_s, u"střední hodnoty"_s, u"maximální hodnoty"_s}, 2);
    auto* layout = static_cast<QVBoxLayout*>(Obsah()->layout());
    layout->addWidget(rgSkody);
    layout->addWidget(PouzitZK7);
}

bool T_KoeficientK7::K7(double& value) const
{
    // The table 6 choice goes first and the damage second, the reverse of their order in the
    // dialog and in HintK7. Both are int, so a swap would still compile. Maximum values with the
    // second damage item ask for KoeficientK7(2, 1).
    const std::optional<double> k7 = KoeficientK7(Index(PouzitZK7), Index(rgSkody));
    if (k7)
        value = *k7;
    return k7.has_value();
}

QString T_KoeficientK7::GetHint() const
{
    return HintK7(rgSkody->title(), ItemText(rgSkody), ItemText(PouzitZK7));
}

// --- Water content for kp1 ---

T_KoeficientKp1::T_KoeficientKp1(const tTabulkaKP1& table, QWidget* parent)
    : tKoeficientDialog(u"Obsah vody v hořlavých látkách"_s, parent), fTable(table)
{
    setObjectName(u"T_KoeficientKp1"_s);
    ProcentoVodyProKp1 = NewNumber(Obsah(), {u"ProcentoVodyProKp1", u"% vody", etFloat, 2, 0, ctMinEqMaxEq, 0, 100});
    // Two decimals whatever the program's float format.
    ProcentoVodyProKp1->SetNumFormat(u"%0.2n"_s);
    ProcentoVodyProKp1->SetUpDown(true);
    ProcentoVodyProKp1->SetIncrement(0.1);
    ProcentoVodyProKp1->SetHint(u"|Hodnota musí být v rozsahu 0 až 100"_s);
    ProcentoVodyProKp1->SetText(u"0"_s);
    Procenta = new QSlider(Qt::Horizontal, Obsah());
    Procenta->setObjectName(u"Procenta"_s);
    // The slider moves in whole per cents; fractions live only in the number field, which is the
    // value that Kp1 and GetHint read.
    Procenta->setRange(0, 100);
    Procenta->setPageStep(10);
    Procenta->setTickInterval(10);
    Procenta->setTickPosition(QSlider::TicksBelow);
    auto* scale = new QHBoxLayout;
    scale->addWidget(new QLabel(u"0 %"_s, Obsah()));
    scale->addStretch();
    scale->addWidget(new QLabel(u"50 %"_s, Obsah()));
    scale->addStretch();
    scale->addWidget(new QLabel(u"100 %"_s, Obsah()));
    auto* pro = new QLabel(u"Pro"_s, Obsah());
    Vysledek = new QLabel(u"0.00"_s, Obsah());
    Vysledek->setObjectName(u"Vysledek"_s);
    auto* result = new QHBoxLayout;
    result->addWidget(pro);
    result->addWidget(Vysledek, 1);
    auto* layout = static_cast<QVBoxLayout*>(Obsah()->layout());
    layout->addWidget(ProcentoVodyProKp1);
    layout->addWidget(Procenta);
    layout->addLayout(scale);
    layout->addLayout(result);
    // Field and slider drive each other. Zmena blocks the slider's signals and Posun raises
    // fPosun, so that neither update comes back as a new change.
    connect(ProcentoVodyProKp1->Edit(), &QLineEdit::textChanged, this, &T_KoeficientKp1::Zmena);
    connect(Procenta, &QSlider::valueChanged, this, &T_KoeficientKp1::Posun);
    // The initial text was set before the connections, so the result label and the OK button need
    // this first run.
    Zmena();
}

bool T_KoeficientKp1::Kp1(double& value) const
{
    const std::optional<double> kp1 = KoeficientKp1(ProcentoVodyProKp1->GetFloat(), fTable);
    if (kp1)
        value = *kp1;
    return kp1.has_value();
}

QString T_KoeficientKp1::GetHint() const
{
    return HintKp1(ProcentoVodyProKp1->GetFloat());
}

// Follows the field on each change of its text: moves the slider, unless the slider caused the
// change, then shows kp1 and allows OK only when the table gives a value.
void T_KoeficientKp1::Zmena()
{
    const double voda = ProcentoVodyProKp1->GetFloat();
    if (!fPosun) {
        const QSignalBlocker quiet(Procenta);
        // For 12.7 the slider goes to 12. Unblocked, it would call Posun, which would rewrite the
        // text while the user types. The clamp comes before the cast, so a number too large for
        // int is not converted.
        Procenta->setValue(static_cast<int>(std::clamp(std::trunc(voda), 0.0, 100.0)));
    }
    double kp1 = 0;
    // The condition runs first and fills kp1, so Format already sees the new value.
    Vysledek->setText(Kp1(kp1) ? Format(u"kp1 = %n", {kp1}) : ChybiKp1());
    OKBtn->setEnabled(Kp1(kp1));
}

void T_KoeficientKp1::Posun(int position)
{
    // The bar sets the whole per cent and keeps the fraction.
    const double voda = ProcentoVodyProKp1->GetFloat();
    // From 12.75 the fraction is 0.75, and moving the bar to 40 gives 40.75. At 100 the sum 100.75
    // is cut to 100, so the fraction is lost there.
    const double zlomek = voda - std::trunc(voda);
    fPosun = true;
    ProcentoVodyProKp1->SetFloat(std::min(100.0, position + zlomek));
    fPosun = false;
}

bool ObsahVodyKp1(double procVody, double& kp1, double& noveProcVody, QString& hint, QWidget* parent)
{
    // The dialog keeps a reference to the kp1 table, so TabKP1 must be loaded before this call and
    // stay in place while the dialog runs.
    T_KoeficientKp1 dlg(*StandardsTables::instance().TabKP1, parent);
    dlg.ProcentoVodyProKp1->SetFloat(procVody);
    // kp1 is looked up only after OK and written only when found. On false all three outputs keep
    // their old values.
    if (dlg.exec() != QDialog::Accepted || !dlg.Kp1(kp1))
        return false;
    noveProcVody = dlg.ProcentoVodyProKp1->GetFloat();
    hint = dlg.GetHint();
    return true;
}

// --- Freely stored matter ---

T_SkladLatky::T_SkladLatky(QWidget* parent) : tKoeficientDialog(u"Charakter volně skladovaných látek"_s, parent)
{
    setObjectName(u"T_SkladLatky"_s);
    Zatizeni = NewRadioGroup(Obsah(), u"Zatizeni"_s, u" Plošná hustuta tepelného toku "_s,
                             {u"nízká hustota (Tau e=15\")"_s, u"střední hustota (Tau e=50\")"_s,
                              u"vyská hustota (Tau e =120\")"_s},
                             0);
    Zatizeni->setToolTip(u"Viz. ČSN 73 0804 článek 10.5.2"_s);
    Obsah()->layout()->addWidget(Zatizeni);
}

bool TauSkladLatky(double& tau, QWidget* parent)
{
    T_SkladLatky dlg(parent);
    // When no button matches the item found for τe, the group keeps its initial choice.
    Select(dlg.Zatizeni, TauItem(tau));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const int item = Index(dlg.Zatizeni);
    // The table must follow the order of the radio items: the second one reads kTauSkladLatky[1].
    // With nothing checked Index gives -1, and the first entry is used instead of reading before
    // the array.
    tau = kTauSkladLatky[item >= 0 ? item : 0];
    return true;
}

} // namespace kx
