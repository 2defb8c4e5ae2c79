/*
 * Adds to the distance page the inputs that differ between ČSN 73 0802 and ČSN 73 0804: the fire
 * load for the first, the equivalent duration for the second, plus a storage panel. Each number is
 * paired with a check that decides whether it is taken from the compartment and locked, or typed
 * by the user and kept with the distance. Both classes put their own heat-flux function into the
 * page's single PoZmeneTepTokuRodiny, so the one constructed last is called. UpdatePage refreshes
 * the values from the compartment and then has the distances recalculated.
 */
#include "workspace/ui/editor/OdstupyRodiny.h"

#include "core/ui/EditN.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"
#include "model/csn0804/Usek04.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/OdstupyPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kPvyp {u"Pvyp",  u"", etFloat, 2, 0, ctMin, 0};
// The captions are empty because the check in the same row carries the text.
constexpr tNumberField k_Pvyp{u"_Pvyp", u"", etFloat, 2, 0, ctMin, 0};
constexpr tNumberField kHU1  {u"HU1",   u"Výška hořlavé látky hu1 [m]", etFloat, 0, 1, ctMin, 0};
constexpr tNumberField kL1   {u"L1",    u"Délka strany l [m]",          etFloat, 0, 1, ctMin, 0};
// clang-format on

void NaZacatek(QWidget* page, QWidget* w, int at = 0)
{
    // Inserts above what the page has already built, so the family's inputs come first. The page's
    // layout must be a QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->insertWidget(at, w);
}

// The row of a check with its number.
QWidget* Radek(QWidget* parent, QWidget* check, QWidget* number, QWidget* choice = nullptr)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(check);
    layout->addWidget(number, 1);
    if (choice)
        layout->addWidget(choice);
    check->setParent(row);
    number->setParent(row);
    if (choice)
        choice->setParent(row);
    return row;
}

// The editable number of a pair belongs to the distance; the shown value of the compartment not.
void Pristup(const tZVypoctu& t, bool focus, T_Vypocet& editor)
{
    // Tag 0 makes the number part of the distance and -1 leaves it out, so a value shown from the
    // compartment is not kept as if the user had entered it.
    const bool ro = t.C->isChecked();
    t.E->SetReadOnly(ro);
    SetTag(t.E, ro ? -1 : 0);
    // The focus moves only after a click that unlocks the field during editing; refreshing the
    // page must not pull the cursor away.
    if (!ro && focus && editor.inEdit())
        t.E->Edit()->setFocus();
}

// The heat flux of the fully open area from the fire load or duration shown; an entered flux stays
// as the user typed it.
void TepelnyTokZ(tOdstupyPage& page, const TEditN* zdroj)
{
    // Outside the heat-flux sub-page there is nothing to show, so the flux is not computed there.
    if (page.zadanoIzcela->isChecked() || page.pcOdstupy->currentWidget() != page.tsTepVyk)
        return;
    page.Izcela->SetFloat(page.TepelnyTok(zdroj->GetFloat()));
}

// Without a variant there is no distance to fill, so both UpdatePage methods stop here before
// marking a change.
bool MaVarianty(T_Vypocet& editor)
{
    tSeznam* variants = editor.SeznamNebo(6);
    return variants && variants->Count() > 0;
}

} // namespace

// --- ČSN 73 0802 ---

tOdstupy02::tOdstupy02(T_Vypocet& editor, tOdstupyPage& page) : QObject(&editor), fEditor(editor), fPage(page)
{
    // Builds one row for a sub-page. The check starts checked, so a new number is taken from the
    // compartment until the user decides otherwise.
    auto pair = [](QWidget* subPage, const QString& check, const tNumberField& field) {
        tZVypoctu t;
        t.C = NewCheck(subPage, check, u"Pvyp [kg/m2]  z výpočtu"_s, true);
        t.E = NewNumber(subPage, field);
        NaZacatek(subPage, Radek(subPage, t.C, t.E));
        return t;
    };
    StObjekt = pair(page.tsStObjekt, u"PvypC"_s, kPvyp);
    TepVyk = pair(page.tsTepVyk, u"_PvypC"_s, k_Pvyp);
    // The pair is captured by value; the copy holds the same widgets, so it outlives the loop
    // variable.
    for (const tZVypoctu& t : {StObjekt, TepVyk})
        connect(t.C, &QCheckBox::clicked, this, [this, t] { Pvyp(t, true); });
    connect(StObjekt.E->Edit(), &QLineEdit::textEdited, this, [this] { fEditor.wZmena(true); });
    connect(TepVyk.E->Edit(), &QLineEdit::textEdited, this, [this] {
        TepelnyTok();
        fEditor.wZmena(true);
    });
    page.PoZmeneTepTokuRodiny = [this] { TepelnyTok(); };
    Pvyp(StObjekt, false);
    Pvyp(TepVyk, false);
}

// Applies the state of the check. Checked shows the load of the compartment, or 0 without one;
// unchecked leaves the last number as a start for typing.
void tOdstupy02::Pvyp(const tZVypoctu& pair, bool focus)
{
    Pristup(pair, focus, fEditor);
    if (pair.C->isChecked())
        pair.E->SetFloat(fEditor.Usek() ? fEditor.Usek()->ReadFloat(klic02::PVyp) : 0);
    // Must come after the number is set, because the flux is computed from the field. Only the
    // pair on the heat-flux sub-page feeds it.
    if (pair.C == TepVyk.C)
        TepelnyTok();
    fEditor.wZmena(true);
}

void tOdstupy02::TepelnyTok()
{
    TepelnyTokZ(fPage, TepVyk.E);
}

void tOdstupy02::UpdatePage()
{
    if (!MaVarianty(fEditor))
        return;
    Pvyp(StObjekt, false);
    Pvyp(TepVyk, false);
    fEditor.VypocetOdstupu();
}

// --- ČSN 73 0804 ---

tZVypoctu tOdstupy04::Trojice(QWidget* parent, const QString& check, const QString& number, const QString& choice,
                              double value)
{
    // Builds the check, the number and the choice between the two durations. The connections copy
    // the struct, so they must come after its widgets are created.
    tZVypoctu t;
    t.C = NewCheck(parent, check, u"Tau (e)         [min] z výpočtu"_s, true);
    const tNumberField field{nullptr, u"", etFloat, 2, value, ctMin, 0};
    t.E = NewNumber(parent, field);
    t.E->setObjectName(number);
    t.X = new QComboBox(parent);
    t.X->setObjectName(choice);
    t.X->addItems({u"Tau (e)"_s, u"Tau (em)"_s});
    // No entry is selected, which tells SetTau that the user has not chosen yet and that it may
    // pick the default.
    t.X->setCurrentIndex(-1);
    t.X->hide();
    connect(t.C, &QCheckBox::clicked, this, [this, t] { SetTau(t, true); });
    connect(t.X, &QComboBox::activated, this, [this, t] { SetTau(t, false); });
    connect(t.E->Edit(), &QLineEdit::textEdited, this, [this, t] {
        // TepVyk is still being built when this is connected, but the comparison runs only on an
        // edit, when it is already set.
        if (t.E == TepVyk.E)
            TepelnyTok();
        fEditor.wZmena(true);
    });
    return t;
}

tOdstupy04::tOdstupy04(T_Vypocet& editor, tOdstupyPage& page) : QObject(&editor), fEditor(editor), fPage(page)
{
    StObjekt = Trojice(page.tsStObjekt, u"TauC"_s, u"TauE"_s, u"tauEx"_s, 0);
    NaZacatek(page.tsStObjekt, Radek(page.tsStObjekt, StObjekt.C, StObjekt.E, StObjekt.X));
    TepVyk = Trojice(page.tsTepVyk, u"_TauC"_s, u"_TauE"_s, u"_TauEx"_s, 0);
    NaZacatek(page.tsTepVyk, Radek(page.tsTepVyk, TepVyk.C, TepVyk.E, TepVyk.X));

    // One storage panel, on the page of the kind chosen last.
    pnSklad = new QWidget(page.tsSklad);
    pnSklad->setObjectName(u"pnSklad"_s);
    auto* sklad = new QVBoxLayout(pnSklad);
    sklad->setContentsMargins(0, 0, 0, 0);
    Sklad = Trojice(pnSklad, u"TauCS"_s, u"TauES"_s, u"TauESx"_s, 15);
    sklad->addWidget(Radek(pnSklad, Sklad.C, Sklad.E, Sklad.X));
    // The side button offers τe by the character of the freely stored matter.
    Sklad.E->SetButton(true);
    // The dialog gets the present number and may change it; if it is refused, nothing changes.
    connect(Sklad.E, &TEditN::buttonClicked, this, [this] {
        double tau = Sklad.E->GetFloat();
        if (!TauSkladLatky(tau, &fEditor))
            return;
        // A picked duration counts as entered. The check must be off, or the next refresh would
        // replace the number by that of the compartment. Unchecking by code emits no clicked, so
        // SetTau is called directly.
        Sklad.C->setChecked(false);
        SetTau(Sklad, false);
        Sklad.E->SetFloat(tau);
    });
    HU1 = NewNumber(pnSklad, kHU1);
    L1 = NewNumber(pnSklad, kL1);
    sklad->addWidget(HU1);
    sklad->addWidget(L1);
    ZvyseniHu = NewRadioGroup(pnSklad, u"ZvyseniHu"_s, u" Výška plamenů hu2 "_s, {u"3m"_s, u"4,5m"_s, u"6m"_s}, 0, 3);
    ZvyseniHu->setToolTip(u"Viz. ČSN 73 0804 článek 10.5.2"_s);
    PodilPo = NewRadioGroup(pnSklad, u"PodilPo"_s, u" Procento pož. otevřených ploch "_s,
                            {u"100%"_s, u"80%"_s, u"60%"_s}, 0, 3);
    sklad->addWidget(ZvyseniHu);
    sklad->addWidget(PodilPo);
    NaZacatek(page.tsSklad, pnSklad);
    for (TEditN* e : {HU1, L1})
        connect(e->Edit(), &QLineEdit::textEdited, this, [this] { fEditor.wZmena(true); });
    for (QGroupBox* g : {ZvyseniHu, PodilPo})
        connect(ButtonGroup(g), &QButtonGroup::idClicked, this, [this] { fEditor.wZmena(true); });

    // Kinds 4 and 5 are the open store and the open technological equipment in Typy(). Other kinds
    // leave the panel where it is, so its inputs keep their values for the next switch.
    connect(page.OdstupPro, &QComboBox::activated, this, [this](int kind) {
        QWidget* target = kind == 4 ? fPage.tsSklad : kind == 5 ? fPage.tsTechZar : nullptr;
        if (target && pnSklad->parentWidget() != target) {
            pnSklad->setParent(target);
            NaZacatek(target, pnSklad);
            // Qt hides a widget when it gets a new parent, so it has to be shown again.
            pnSklad->show();
        }
    });
    page.PoZmeneTepTokuRodiny = [this] { TepelnyTok(); };
    // Only the locks and tags are set here; the durations come with the first UpdatePage.
    for (const tZVypoctu& t : {StObjekt, Sklad, TepVyk})
        Pristup(t, false, fEditor);
}

// Applies the state of one check. The choice of duration is shown only when the number comes from
// a compartment with a local load.
void tOdstupy04::SetTau(const tZVypoctu& t, bool focus)
{
    Pristup(t, focus, fEditor);
    if (t.C->isChecked()) {
        auto* usek = dynamic_cast<tUsek04*>(fEditor.Usek());
        const bool mistni = usek && usek->MistniZatizeni;
        t.X->setVisible(mistni);
        // The first default follows the duration the compartment treats as valid: Tau (em) if it
        // differs from Taue, else Tau (e). A later choice by the user is kept.
        if (mistni && t.X->currentIndex() < 0)
            t.X->setCurrentIndex(usek->PlatneTaue() != usek->Taue ? 1 : 0);
        // Without a compartment the duration is 0. Tauem needs both a local load and entry 1; a
        // choice left over from earlier has no effect once the local load is gone.
        const double tau = !usek ? 0 : mistni && t.X->currentIndex() == 1 ? usek->Tauem : usek->Taue;
        t.E->SetFloat(tau);
        // The key comes from the field's object name, for example TauEproOdstup, so each of the
        // three sub-page fields keeps its own value in the compartment.
        if (usek)
            usek->WriteFloat(t.E->objectName() + u"proOdstup"_s, tau);
    } else {
        TepelnyTok();
        t.X->hide();
    }
    fEditor.wZmena(true);
}

void tOdstupy04::TepelnyTok()
{
    TepelnyTokZ(fPage, TepVyk.E);
}

// All three durations are refreshed, not just the visible one, so that switching the type shows
// current values. The calculation comes last because it needs them.
void tOdstupy04::UpdatePage()
{
    if (!MaVarianty(fEditor))
        return;
    SetTau(StObjekt, false);
    SetTau(Sklad, false);
    SetTau(TepVyk, false);
    fEditor.VypocetOdstupu();
}

} // namespace kx
