#pragma once

#include <functional>

namespace kx {

// What a change of the calculation window's main page brings up to date. The window hands in
// what each step needs; a step without its part does nothing.
struct tMainPageActions
{
    // Leaving the text store's drop mode.
    std::function<void()> SkladOff;
    // The construction tables showing all rows (false) or the current compartment's (true).
    std::function<void(bool)> FilterKonstrukce;
    // Building data changed since the compartment page was last shown; the flag cleared.
    std::function<bool()> ZmenaObjektu;
    std::function<void()> ClearZmenaObjektu;
    std::function<void()> StopVypocet;
    // The construction data and the buildings into the document, with change tracking suspended.
    std::function<void()> WriteObjekt;
    // The current editor takes the building data over.
    std::function<void()> UpdateDataZBudovy;
    std::function<void()> RunVypocet;
    // Whether the views regenerate by themselves when they are shown.
    std::function<bool()> AutoVystup;
    // The results sub-page shown: 0 "Výpočet", 1 "Všechny výpočty".
    std::function<int()> VysledkyPage;
    // Out-of-date flags of the two result views and of the complete report.
    std::function<bool()> ZmVypoctu, ZmVypoctuAll, ZmVypoctuRpt;
    // Whether the complete report's page has content.
    std::function<bool()> JeZadanyReport;
    std::function<void()> ShowVypocet, ShowAllVypocty, GenerujReport;
};

// The main pages of the calculation window: their switching and the suppression of regenerating
// while the program itself switches pages.
class tMainPages
{
public:
    enum { pgStavba, pgUseky, pgMistnosti, pgVysledky, pgZprava };

    explicit tMainPages(tMainPageActions actions) : fA(std::move(actions)) {}

    // Programmatic page switching, nested.
    void PCChangeON() noexcept { ++fPCChangeCounter; }
    void PCChangeOFF() noexcept { fPCChangeCounter = fPCChangeCounter > 0 ? fPCChangeCounter - 1 : 0; }
    bool inPCChange() const noexcept { return fPCChangeCounter > 0; }

    // The active page became index (also run when a results sub-page is chosen); visible: the
    // window is shown, so its views are worth bringing up to date.
    void Change(int index, bool visible);
    int MainIndex() const noexcept { return fMainIndex; }

    // "Zobrazit výpočet" / "Zobrazit všechny výpočty": with automatic views the sub-page is shown
    // (showSubPage), otherwise the view is regenerated.
    void ZobrazitVypocet(int subPage, const std::function<void(int)>& showSubPage);

private:
    static void Call(const std::function<void()>& f)
    {
        if (f)
            f();
    }
    static bool Ask(const std::function<bool()>& f, bool otherwise = false) { return f ? f() : otherwise; }

    tMainPageActions fA;
    int fMainIndex = 0;
    int fPCChangeCounter = 0;
};

} // namespace kx
