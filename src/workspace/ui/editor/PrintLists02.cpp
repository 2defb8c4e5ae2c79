// The print objects that the ČSN 73 0802 family adds to the editor's lists.
#include "workspace/ui/editor/Vypocet02.h"

#include "core/ui/EditN.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "standards/StandardsTables.h"
#include "workspace/report/TiskovePolozky.h"
#include "workspace/ui/editor/MistnostPanel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The base list has to come first, because building it clears the list handed in; entries added
// before that call would be lost.
std::unique_ptr<tPrintObjects> T_Vypocet02::CreatePrintUsek(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintUsek(std::move(list));
    const tProNormy N = MojeNormy;
    AddPO(*l, Control(u"Hu"_s), tbaCenter, N, u"Výška|objektu"_s);
    // AddPO appends, so the entry has to exist before it can be moved from the end to position 1.
    MovePO(*l, u"Hu"_s, 1);
    AddPO(*l, Control(u"PocPodl"_s), tbaCenter, N, u"Počet|podl."_s);
    AddPO(*l, Control(u"Hpu"_s), tbaCenter, N, u"Výšk.|pol."_s);
    // AddPO turns away radio groups, so this one is added directly. It has a short caption alone,
    // and without the control the entry is left out.
    if (Podzemi)
        AddPrintObject(*l, u"Podzemi"_s, QString(), u"Podz.|podl."_s, QString(), std::uint8_t(MainTab),
                       PrintControl(Podzemi), N, tbaCenter);
    AddCustomObject(*l, u"KoeficientC"_s, u"Koeficient c"_s, u"Koef.|c"_s, QString(), std::uint8_t(MainTab),
                    TiskKoeficientC02, N, tbaCenter);
    AddCustomObject(*l, u"SM"_s, u"SM"_s, u"SM"_s, QString(), std::uint8_t(MainTab), TiskSM, N, tbaCenter);
    // The captions are copied when the list is built, so printing does not touch the widget;
    // changed captions show after a rebuild.
    const QStringList podzemi = RadioItems(Podzemi);
    AddCustomObject(*l, u"PolohaUseku"_s, u"PolohaUseku"_s, u"PolohaUseku"_s, QString(), std::uint8_t(MainTab),
                    [podzemi](tPol& p) { return TiskPolohaUseku02(p, podzemi); }, N, tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet02::CreatePrintMistnost(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintMistnost(std::move(list));
    const tProNormy N = MojeNormy;
    // Both entries join a label of the panel with the edit's own caption. DodatkoveAsM is a member
    // of the editor, yet it too is left out without the panel, which holds its label.
    if (tMistnostPanel* panel = MistnostPanel()) {
        AddPO(*l, panel->lbNahodile->text(), panel->ANM, tbaCenter, N, u"Nahod.|an"_s);
        AddPO(*l, panel->lbStale->text(), DodatkoveAsM, tbaCenter, N, u"Stálé.|as"_s);
    }
    // Ascending targets keep the earlier moves in place, since each entry is taken from further
    // back. The result is StalePsM, DodatkovePsM, ANM and DodatkoveAsM in a row, with the first
    // two in the opposite order to the base list.
    MovePO(*l, u"StalePsM"_s, 4);
    MovePO(*l, u"DodatkovePsM"_s, 5);
    MovePO(*l, u"ANM"_s, 6);
    MovePO(*l, u"DodatkoveAsM"_s, 7);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet02::CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintUsekCesty(std::move(list));
    const tProNormy N = MojeNormy;
    // The lambda fixes the result's name, because TiskZJedineCesty takes it beside the item and
    // cannot be passed as it is.
    AddCustomObject(*l, u"*MaxDelka*"_s, u"Maximální délka únikové cesty"_s, u"Max|délka"_s, u"[m]"_s,
                    std::uint8_t(MainTab), [](tPol& p) { return TiskZJedineCesty(p, u"*MaxDelka*"_s); }, N,
                    tbaCenter);
    AddCustomObject(*l, u"*tu*"_s, u"Čas úniku"_s, u"-tu|"_s, u"[min]"_s, 4,
                    TiskCislem(u"*Tu*"_s), N, tbaCenter);
    AddCustomObject(*l, u"*te*"_s, u"Čas zakouření"_s, u"-te"_s, u"[min]"_s, 4,
                    TiskCislem(u"*Te*"_s), N, tbaCenter);
    MovePO(*l, u"*MaxDelka*"_s, 4);
    MovePO(*l, u"*Tu*"_s, 7);
    MovePO(*l, u"*Te*"_s, 8);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet02::CreatePrintOdstup(std::unique_ptr<tPrintObjects> list)
{
    auto l = T_Vypocet::CreatePrintOdstup(std::move(list));
    // The 04 family adds an entry of the same name with its own caption and unit; the 2 tells
    // TiskPozZatizeni which family is printing.
    AddCustomObject(*l, u"PozZatizeni"_s, u"Požární zatížení"_s, u"Zatíž.|pvyp"_s, u"[kg/m2]"_s,
                    std::uint8_t(MainTab), [](tPol& p) { return TiskPozZatizeni(p, 2); }, MojeNormy, tbaCenter);
    MovePO(*l, u"PozZatizeni"_s, 5);
    return l;
}

QString T_Vypocet02::PrintNazevCesty(tPol& cesta)
{
    return TiskNazevCesty02(cesta);
}

void T_Vypocet02::PrintTabSPB(tTisk& Prn, const std::set<int>& levels)
{
    // The table number goes into the progress message and the layout, so it has to belong to the
    // lines passed with it.
    PrintTabXY(Prn, levels, 12, StandardsTables::instance().Tab12);
}

} // namespace kx
