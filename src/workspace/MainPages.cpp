/*
 * Brings the page that has just become active up to date by running the callbacks the window
 * supplied; a missing callback is skipped. Entering the compartment page pushes changed building
 * data through a stop, write, update and run sequence. Results and report are regenerated only
 * with automatic views on and outside a programmatic page switch.
 */
#include "workspace/MainPages.h"

namespace kx {

void tMainPages::Change(int index, bool visible)
{
    fMainIndex = index;
    if (visible)
        Call(fA.SkladOff);
    switch (index) {
    case pgStavba:
        if (fA.FilterKonstrukce)
            fA.FilterKonstrukce(false);
        break;
    case pgUseky:
        if (fA.FilterKonstrukce)
            fA.FilterKonstrukce(true);
        if (Ask(fA.ZmenaObjektu)) {
            // The editor goes on with the building data as the page left them.
            Call(fA.StopVypocet);
            Call(fA.WriteObjekt);
            Call(fA.UpdateDataZBudovy);
            Call(fA.RunVypocet);
            // Cleared last, so an exception in one of the steps leaves the flag set and the next
            // visit repeats them.
            Call(fA.ClearZmenaObjektu);
        }
        break;
    case pgVysledky:
        if (inPCChange() || !Ask(fA.AutoVystup, true))
            break;
        if (fA.VysledkyPage && fA.VysledkyPage() == 0) {
            if (Ask(fA.ZmVypoctu))
                Call(fA.ShowVypocet);
        } else if (Ask(fA.ZmVypoctuAll)) {
            Call(fA.ShowAllVypocty);
        }
        break;
    case pgZprava:
        if (!inPCChange() && Ask(fA.AutoVystup, true) && (Ask(fA.ZmVypoctuRpt) || !Ask(fA.JeZadanyReport)))
            Call(fA.GenerujReport);
        break;
    default: break;
    }
}

void tMainPages::ZobrazitVypocet(int subPage, const std::function<void(int)>& showSubPage)
{
    if (Ask(fA.AutoVystup, true)) {
        if (showSubPage)
            showSubPage(subPage);
        return;
    }
    Call(subPage == 0 ? fA.ShowVypocet : fA.ShowAllVypocty);
}

} // namespace kx
