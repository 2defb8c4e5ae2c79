#include "workspace/ui/editor/Vypocet04.h"

#include "workspace/ui/editor/CestyRodiny.h"

#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/UsekPage.h"

#include "core/text/EditNValue.h"
#include "core/ui/EditN.h"

#include <QLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_Vypocet04::T_Vypocet04(T_MainVyp* owner) : T_Vypocet(owner, 4)
{
    // Real values keep their decimals in every numeric edit from the first editor on (the
    // starting "g" would cut 108 to 1,1E2).
    SetGlobalFloatFormat(u"n"_s);
}

void T_Vypocet04::CreateFamily()
{
    PridejCesty04(*this, *CestyPage());
    QWidget* panel3 = UsekPage()->Panel3();
    fRiziko = new tRiziko04(this, panel3);
    panel3->layout()->addWidget(fRiziko);
    fMistnost = new tMistnost04Vstupy(this, MistnostPanel());
    MistnostPanel()->ANM->SetLabelCaption(u"an [-]:"_s);
    // The article of the multi-storey question of this standard.
    MistnostPanel()->aClanek = u"5.3.2"_s;
}

void T_Vypocet04::SetNorma(int code)
{
    T_Vypocet::SetNorma(code);
    if (fRiziko)
        fRiziko->SetNorma(code);
    if (fMistnost)
        fMistnost->SetNorma(code);
}

void T_Vypocet04::UpdatePage(int index)
{
    if (fRiziko)
        fRiziko->VyberSkupinuPV();
    T_Vypocet::UpdatePage(index);
}

} // namespace kx
