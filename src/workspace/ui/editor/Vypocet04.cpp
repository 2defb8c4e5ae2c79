#include "workspace/ui/editor/Vypocet04.h"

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
#include "model/csn0804/Usek04.h"
#include "standards/StandardsTables.h"

#include <QLayout>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_Vypocet04::T_Vypocet04(T_MainVyp* owner) : T_Vypocet(owner, 4)
{
    // Real values keep their decimals in every numeric edit from the first editor on (the
    // starting "g" would cut 108 to 1,1E2).
    SetGlobalFloatFormat(u"n"_s);
    TiskNormy = tProNormy{4, 34, 45};
}

void T_Vypocet04::CreateFamily()
{
    PridejCesty04(*this, *CestyPage());
    QWidget* panel3 = UsekPage()->Panel3();
    fRiziko = new tRiziko04(this, panel3);
    panel3->layout()->addWidget(fRiziko);
    fMistnost = new tMistnost04Vstupy(this, MistnostPanel());
    SetKoeficienty();
    MistnostPanel()->ANM->SetLabelCaption(u"an [-]:"_s);
    // The article of the multi-storey question of this standard.
    MistnostPanel()->aClanek = u"5.3.2"_s;
    fOdstupy = new tOdstupy04(*this, *OdstupyPage());
}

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
    fRiziko->fDialogC = [this](const QString& section, double& value, QString& popis) {
        T_KoeficientC04 dlg(this);
        if (!RunForm(dlg, section))
            return false;
        // c as the compartment evaluates the stored choice.
        tDataFile& d = Data();
        rVstupC in;
        in.dC1x = d.ReadBool(section, u"dC1x"_s, false);
        in.dC2x = d.ReadBool(section, u"dC2x"_s, false);
        in.dC3x = d.ReadBool(section, u"dC3x"_s, false);
        in.DC2xx = d.ReadInteger(section, u"DC2xx"_s, 0);
        in.c2t = d.ReadInteger(section, u"c2t"_s, 0);
        in.SkupinaPV = d.ReadInteger(section, u"SkupinaPV"_s, 0);
        in.NadPodlU = d.ReadInteger(section, u"NadPodlU"_s, 0);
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
    T_Vypocet::SetNorma(code);
    if (fRiziko)
        fRiziko->SetNorma(code);
    if (fMistnost)
        fMistnost->SetNorma(code);
    ObnovPrintUsek();
}

void T_Vypocet04::UpdatePage(int index)
{
    if (fRiziko)
        fRiziko->VyberSkupinuPV();
    const int page = index < 0 ? pcUseky->currentIndex() : index;
    if (page == pcUseky->indexOf(tsOdstupy) && fOdstupy)
        fOdstupy->UpdatePage();
    T_Vypocet::UpdatePage(index);
}

} // namespace kx
