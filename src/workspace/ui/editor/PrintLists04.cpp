// The print objects that the ČSN 73 0804 family adds to the editor's lists.
#include "workspace/ui/editor/Vypocet04.h"

#include "core/ui/EditN.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "standards/StandardsTables.h"
#include "workspace/report/TiskovePolozky.h"
#include "workspace/ui/editor/Mistnost04Vstupy.h"
#include "workspace/ui/editor/Riziko04.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace kx {

std::unique_ptr<tPrintObjects> T_Vypocet04::CreatePrintUsek(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintUsek(std::move(list));
    const tProNormy N = MojeNormy;
    const std::uint8_t tab = std::uint8_t(MainTab);
    tRiziko04* r = fRiziko;
    // Without the risk panel the entries bound to its controls are left out, while the calculated
    // ones below are still added.
    if (r) {
        AddPO(*l, r->K4, tbaCenter, N, u"K4"_s);
        AddPO(*l, r->K7, tbaCenter, N, u"K7"_s);
        AddPrintObject(*l, u"SkupinaPV"_s, u" Skupina výrob a provozů"_s, u"SkPV"_s, QString(), tab,
                       PrintControl(r->SkupinaPV), N, tbaCenter);
        // The caption is the group's own title, so a change of the title in BuildKoeficienty
        // reaches the print once the list is built again.
        AddPrintObject(*l, u"PolohaUseku"_s, r->PolohaUseku->title(), u"Poloha|úseku."_s, QString(), tab,
                       PrintControl(r->PolohaUseku), N, tbaCenter);
    }
    AddCustomObject(*l, u"KoeficientC"_s, u"Koeficient c"_s, u"Koef.|c"_s, QString(), tab, TiskKoeficientC04, N,
                    tbaCenter);
    // For i = 1 the entry is KoeficientDC1 and prints the result "*DC1*". TiskHodnotu is given the
    // finished name, so the loop variable is not needed at printing.
    for (int i = 1; i <= 3; ++i) {
        const QString result = u"*DC%1*"_s.arg(i);
        AddCustomObject(*l, u"KoeficientDC%1"_s.arg(i), u"^5D^0c^-%1^#"_s.arg(i), u"Koef.|c"_s, QString(), tab,
                        TiskHodnotu(result), N, tbaCenter);
    }
    // The radio captions are copied into the lambdas, so printing does not reach into the panel.
    // Without the panel the lists are empty, but the entries keep their place.
    const QStringList skupiny = r ? RadioItems(r->SkupinaGarazi) : QStringList();
    const QStringList typy = r ? RadioItems(r->TypGarazi) : QStringList();
    AddCustomObject(*l, u"SkupinaGarazi"_s, u"Skupina garáží"_s, u"Skupina"_s, QString(), tab,
                    [skupiny](tPol& p) { return TiskSkupinaGarazi(p, skupiny); }, N, tbaCenter);
    AddCustomObject(*l, u"TypGarazi"_s, u"Typ garáží"_s, u"Typ"_s, QString(), tab,
                    [typy](tPol& p) { return TiskTypGarazi(p, typy); }, N, tbaCenter);
    AddCustomObject(*l, u"PocetStani"_s, u"Požadovaný počet stání"_s, u"Stání"_s, QString(), tab, TiskPocetStani, N,
                    tbaCenter);
    // The warehouse inputs print for ČSN 73 0845 only.
    const tProNormy N45{45};
    if (r) {
        AddPO(*l, r->Hsc, tbaCenter, N45, u"Hsc"_s);
        AddPO(*l, r->Hsp, tbaCenter, N45, u"Hsp"_s);
        // The short caption is the object name, for example "P1", except for Tuhe, which prints
        // with its accent. Renaming one of these controls therefore changes the printed heading
        // too.
        for (QCheckBox* c : {r->Tuhe, r->P1, r->P2, r->K1, r->K2, r->K3})
            AddPrintObject(*l, c->objectName(), c->text(), c == r->Tuhe ? u"Tuhé"_s : c->objectName(), QString(), tab,
                           PrintControl(c), N45, tbaCenter);
    }
    const QStringList sklady = r ? RadioItems(r->Skupina45) : QStringList();
    AddCustomObject(*l, u"Skupina45"_s, u"Typ skladu"_s, u"Typ skladu"_s, QString(), tab,
                    [sklady](tPol& p) { return TiskSkupina45(p, sklady); }, N45, tbaCenter);
    return l;
}

// The rows that are specific to this family go to positions 6 to 9, each moved right after it is
// added. Rising targets keep the earlier ones in place.
std::unique_ptr<tPrintObjects> T_Vypocet04::CreatePrintMistnost(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintMistnost(std::move(list));
    const tProNormy N = MojeNormy;
    const int tab = MainTab;
    // AddPO has no tab parameter and reads this member, so it is set to 4 for the new entries and
    // must be put back before returning. The base entries were made above with the old value.
    MainTab = 4;
    if (tMistnost04Vstupy* m = fMistnost) {
        AddPO(*l, m->lbP1->text(), m->P1M, tbaCenter, N, u"p_1"_s);
        MovePO(*l, u"P1M"_s, 6);
        AddPO(*l, m->lbP2->text(), m->P2M, tbaCenter, N, u"p_2"_s);
        MovePO(*l, u"P2M"_s, 7);
    }
    // The entry is called Kp1 in the list, while the value is read under the name "Kp1m"; MovePO
    // needs the former.
    AddCustomObject(*l, u"Kp1"_s, u"Koeficient kp1"_s, u"Koef.|kp1"_s, u"[-]"_s, std::uint8_t(MainTab),
                    [](tPol& p) { return TiskKp(p, u"Kp1m"_s); }, N, tbaCenter);
    MovePO(*l, u"Kp1"_s, 8);
    AddCustomObject(*l, u"Kp2"_s, u"Koeficient kp2"_s, u"Koef.|kp2"_s, u"[-]"_s, std::uint8_t(MainTab),
                    [](tPol& p) { return TiskKp(p, u"Kp2m"_s); }, N, tbaCenter);
    MovePO(*l, u"Kp2"_s, 9);
    MainTab = tab;
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet04::CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintUsekCesty(std::move(list));
    const tProNormy N = MojeNormy;
    AddCustomObject(*l, u"*Tu*"_s, u"Vypočtená délka úniku"_s, u"-tu|vyp."_s, u"[min]"_s, 4,
                    TiskCislem(u"*Tu*"_s), N, tbaCenter);
    AddCustomObject(*l, u"*Tumax*"_s, u"Maximalni délka úniku"_s, u"-tu|max."_s, u"[min]"_s, 4,
                    [](tPol& p) { return TiskZJedineCesty(p, u"*Tumax*"_s); }, N, tbaCenter);
    AddCustomObject(*l, u"*te*"_s, u"Čas zakouření"_s, u"-te"_s, u"[min]"_s, 4,
                    TiskCislem(u"*te*"_s), N, tbaCenter);
    // The targets rise, so no move disturbs an earlier one. *MinSirka* comes from the base list
    // and is drawn in between, which leaves UnikPo and *Vyhovuje* behind all four.
    MovePO(*l, u"*Tumax*"_s, 4);
    MovePO(*l, u"*MinSirka*"_s, 5);
    MovePO(*l, u"*Tu*"_s, 6);
    MovePO(*l, u"*te*"_s, 7);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet04::CreatePrintOdstup(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintOdstup(std::move(list));
    // Keeps the entry name of the 02 family but shows a duration in minutes; the 4 selects this
    // family in TiskPozZatizeni.
    AddCustomObject(*l, u"PozZatizeni"_s, u"Pravděpodobná doba trvání požáru"_s, u"Doba p.|Tau e"_s, u"[min]"_s,
                    std::uint8_t(MainTab), [](tPol& p) { return TiskPozZatizeni(p, 4); }, MojeNormy, tbaCenter);
    MovePO(*l, u"PozZatizeni"_s, 5);
    return l;
}

void T_Vypocet04::PrintTabSPB(tTisk& Prn, const std::set<int>& levels)
{
    PrintTabXY(Prn, levels, 10, StandardsTables::instance().Tab9);
}

} // namespace kx
