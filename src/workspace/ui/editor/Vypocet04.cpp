/*
 * Turns the common T_Vypocet editor into the one for the 0804 family. CreateFamily rewords the
 * inherited controls, builds the family's own inputs on the existing pages and hangs coefficient
 * dialogs on them as callbacks, so those inputs need not know the dialogs. Later calls such as
 * SetNorma and UpdatePage go both to the base and to these inputs, in an order that matters. The
 * overrides check the input pointers first, because they are null until CreateFamily has run.
 */
#include "workspace/ui/editor/Vypocet04.h"

#include "model/base/Klice.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/editor/CestyRodiny.h"

#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/OdstupyRodiny.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/UsekPage.h"

#include "core/datafile/DataFile.h"
#include "core/text/EditNValue.h"
#include "core/ui/EditN.h"
#include "model/csn0804/Mistnost04.h"
#include "model/csn0804/Usek04.h"
#include "workspace/ui/MainVyp.h"
#include "standards/StandardsTables.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_Vypocet04::T_Vypocet04(T_MainVyp* owner) : T_Vypocet(owner, 4)
{
    // Real values keep their decimals in every numeric edit from the first editor on (the
    // starting "g" would cut 108 to 1,1E2).
    SetGlobalFloatFormat(u"n"_s);
    // MojeNormy belongs to the base class, so it can't stand in the initializer list and is
    // assigned here, once the base is built.
    MojeNormy = tProNormy{4, 34, 45};
}

void T_Vypocet04::CreateFamily()
{
    Popisky();
    PridejCesty04(*this, *CestyPage());
    QWidget* panel3 = UsekPage()->Panel3();
    fRiziko = new tRiziko04(this, panel3);
    panel3->layout()->addWidget(fRiziko);
    fMistnost = new tMistnost04Vstupy(this, MistnostPanel());
    // Must follow the creation of fRiziko and fMistnost: it stores the dialog callbacks in both
    // and dereferences them unchecked.
    SetKoeficienty();
    MistnostPanel()->ANM->SetLabelCaption(u"an [-]:"_s);
    // The article of the multi-storey question of this standard.
    MistnostPanel()->aClanek = u"5.3.2"_s;
    fOdstupy = new tOdstupy04(*this, *OdstupyPage());
    CreateMSZ();
}

void T_Vypocet04::Popisky()
{
    // The inherited controls of the fire-risk page read as this standard words them.
    tUsekPage* page = UsekPage();
    page->UzPodlU->SetLabelCaption(u"Počet užit. podl. v objektu :"_s);
    page->NadPodlU->SetLabelCaption(u"Poč.užit.nadz.pod.v objektu:"_s);
    page->Hu->SetLabelCaption(u"Výška obj. h [m]:"_s);
    page->Hu->SetHint(u"Výška objektu pro výpočet EPS"_s);
    // The range joins the hint again.
    page->Hu->SetCheckType(page->Hu->CheckType());
    page->PocPodl->SetLabelCaption(u"Poč.pod.úseku z:"_s);
    page->Hpu->SetLabelCaption(u"Výšk.pol. hp[m]:"_s);
    page->Technologie->setText(u"otevřené technol. zařízení"_s);
    page->RodDum->setText(u"rod. dům"_s);
    page->CerpStanice->setText(u"čerp. stan."_s);
    page->CRozmery->setText(u" &použít koeficient c"_s);
    // The check's caption goes on in two labels below it.
    auto* pokracovani = new QWidget(page->gbBudova);
    pokracovani->setObjectName(u"pnCRozmery04"_s);
    auto* v = new QVBoxLayout(pokracovani);
    // The left indent moves the two lines under the check's caption instead of under its box.
    v->setContentsMargins(22, 0, 0, 0);
    v->setSpacing(0);
    for (const QString& text : {u"pro výpočet mez."_s, u"rozměrů PU"_s}) {
        auto* label = new QLabel(text, pokracovani);
        v->addWidget(label);
    }
    // The cast is unchecked, so gbBudova has to keep a QVBoxLayout.
    auto* box = static_cast<QVBoxLayout*>(page->gbBudova->layout());
    // One past the check's own position: with CRozmery at 3 the labels go in at 4.
    box->insertWidget(box->indexOf(page->CRozmery) + 1, pokracovani);
}

void T_Vypocet04::CreateMSZ()
{
    // The menu is looked up by its object name, so renaming it there means renaming it here.
    // Without the menu no action is made and mnMSZ stays null.
    QMenu* menu = findChild<QMenu*>(u"mnMistnosti"_s);
    if (!menu)
        return;
    auto* pouzit = menu->findChild<QAction*>(u"mnPouzitProUsek"_s);
    mnMSZ = new QAction(u"Místní soustředěné zatížení"_s, menu);
    mnMSZ->setObjectName(u"mnMSZ"_s);
    mnMSZ->setProperty("tag", 1);
    mnMSZ->setCheckable(true);
    // Right below the representative room, which it stands beside.
    const QList<QAction*> actions = menu->actions();
    const qsizetype at = actions.indexOf(pouzit);
    // insertAction puts the new item before the given one, hence the action after pouzit is
    // passed: with pouzit at 2 of 5 that is actions[3]. If pouzit is last or not found, nullptr
    // appends the item at the end.
    menu->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, mnMSZ);
    // Bound to triggered, not toggled: setChecked doesn't emit triggered, so refreshing the mark
    // when the menu opens can't switch the load.
    connect(mnMSZ, &QAction::triggered, this, [this] { MistniZatizeni(); });
    // After the common items were set for the current room.
    connect(menu, &QMenu::aboutToShow, this, [this, pouzit] {
        auto* room = dynamic_cast<tMistnost04*>(AktMistnost());
        mnMSZ->setEnabled(pouzit && pouzit->isEnabled());
        mnMSZ->setChecked(room && room->MSZ());
    });
}

void T_Vypocet04::MistniZatizeni()
{
    auto* room = dynamic_cast<tMistnost04*>(AktMistnost());
    if (!room)
        return;
    auto zapis = Owner().ZapisDokumentu();
    // The new state is worked out before NulujZastupce and stored after it, so the outcome is the
    // opposite of what the room had, whatever that call resets.
    const bool on = !room->MSZ();
    room->NulujZastupce();
    room->SetMSZ(on);
    // A click has already flipped the mark, but a direct call of this public method has not;
    // setting it explicitly covers both.
    mnMSZ->setChecked(on);
    KresliMistnosti();
    wZmena(true);
}

// The coefficient is asked for only after RunForm succeeded, and popis is written only when both
// steps did. The template is defined in this source file, so it can be used only from here.
template <typename Dialog>
bool T_Vypocet04::KoeficientZDialogu(const QString& section, double& value, QString& popis,
                                     bool (Dialog::*koeficient)(double&) const)
{
    Dialog dlg(this);
    if (!RunForm(dlg, section) || !(dlg.*koeficient)(value))
        return false;
    popis = dlg.GetHint();
    return true;
}

void T_Vypocet04::SetKoeficienty()
{
    // Unlike the K4 and K7 dialogs, this one isn't asked for its number: the choice is read back
    // from the section and evaluated by tUsek04, so the field and the compartment share one
    // formula. Keys that are absent count as false or 0.
    fRiziko->fDialogC = [this](const QString& section, double& value, QString& popis) {
        T_KoeficientC04 dlg(this);
        if (!RunForm(dlg, section))
            return false;
        // c as the compartment evaluates the stored choice.
        tDataFile& d = Data();
        rVstupC in;
        in.dC1x = d.ReadBool(section, klic04::dC1x.Name(), false);
        in.dC2x = d.ReadBool(section, klic04::dC2x.Name(), false);
        in.dC3x = d.ReadBool(section, klic04::dC3x.Name(), false);
        in.DC2xx = d.ReadInteger(section, klic04::DC2xx.Name(), 0);
        in.c2t = d.ReadInteger(section, klic::c2t.Name(), 0);
        in.SkupinaPV = d.ReadInteger(section, klic04::SkupinaPV.Name(), 0);
        in.NadPodlU = d.ReadInteger(section, klic::NadPodlU.Name(), 0);
        // These values come from the compartment object, not from the section. If it isn't a
        // tUsek04, the fields keep the defaults of rVstupC.
        if (auto* usek = dynamic_cast<tUsek04*>(Usek())) {
            in.Sklad45 = usek->Norma == nCSN730845;
            in.iSPS = usek->iSPS;
            in.Skupina45 = usek->Skupina45;
            in.Hsc = usek->Hsc;
        }
        value = tUsek04::VypoctiC(in).c;
        popis = dlg.GetHint();
        return true;
    };
    fRiziko->fDialogK4 = [this](const QString& section, double& value, QString& popis) {
        return KoeficientZDialogu<T_KoeficientK4>(section, value, popis, &T_KoeficientK4::K4);
    };
    fRiziko->fDialogK7 = [this](const QString& section, double& value, QString& popis) {
        return KoeficientZDialogu<T_KoeficientK7>(section, value, popis, &T_KoeficientK7::K7);
    };
    // The dialog's constructor also takes the Kp1 table, which the template's dlg(this) can't
    // pass, so the same steps are written out.
    fMistnost->fDialogKp1 = [this](const QString& section, double& kp1, QString& popis) {
        T_KoeficientKp1 dlg(*StandardsTables::instance().TabKP1, this);
        if (!RunForm(dlg, section) || !dlg.Kp1(kp1))
            return false;
        popis = dlg.GetHint();
        return true;
    };
}

void T_Vypocet04::SetNorma(int code)
{
    // The base takes the new code first, then both inputs; the print objects are renewed last,
    // when the parts above have switched.
    T_Vypocet::SetNorma(code);
    if (fRiziko)
        fRiziko->SetNorma(code);
    if (fMistnost)
        fMistnost->SetNorma(code);
    ObnovPrintUsek();
}

void T_Vypocet04::PredctenimUseku()
{
    if (fRiziko)
        fRiziko->PredctenimUseku();
}

void T_Vypocet04::UpdatePage(int index)
{
    if (fRiziko)
        fRiziko->VyberSkupinuPV();
    // A negative index means the page now shown: -1 with tab 2 open gives 2. The base still
    // receives the index as it came.
    const int page = index < 0 ? pcUseky->currentIndex() : index;
    if (page == pcUseky->indexOf(tsOdstupy) && fOdstupy)
        fOdstupy->UpdatePage();
    T_Vypocet::UpdatePage(index);
}

} // namespace kx
