/*
 * Checks which steps tMainPages takes when the page changes, using callbacks that log a word or
 * report a flag. A Recorder holds both the flags and the log; its Actions() go to tMainPages, and
 * the log is then compared with the expected steps in their order. PCChangeON() and PCChangeOFF()
 * bracket page changes made by the program, during which the results and report pages are not
 * refreshed. The automatic-views flag also decides whether ZobrazitVypocet() merely shows a
 * sub-page or produces the view again.
 */
#include "workspace/MainPages.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Records every step the page change takes, with the flags given.
struct Recorder
{
    // The defaults describe a state in which nothing is out of date, so each case sets only what
    // differs from it.
    bool zmObjektu = false, auto_ = true, zmVypoctu = false, zmAll = false, zmRpt = false, report = true;
    int sub = 0;
    QStringList steps;

    // The callbacks keep a pointer to this Recorder, so it must outlive the tMainPages built from
    // them. They read the flags when called, which lets a test change a flag after construction.
    tMainPageActions Actions()
    {
        tMainPageActions a;
        // The name is captured by copy because the reference parameter is gone once step()
        // returns.
        auto step = [this](const QString& name) { return [this, name] { steps << name; }; };
        a.SkladOff = step(u"SkladOff"_s);
        a.FilterKonstrukce = [this](bool on) { steps << (on ? u"filtr"_s : u"vše"_s); };
        a.ZmenaObjektu = [this] { return zmObjektu; };
        a.ClearZmenaObjektu = [this] {
            zmObjektu = false;
            steps << u"clear"_s;
        };
        a.StopVypocet = step(u"stop"_s);
        a.WriteObjekt = step(u"write"_s);
        a.UpdateDataZBudovy = step(u"budova"_s);
        a.RunVypocet = step(u"run"_s);
        a.AutoVystup = [this] { return auto_; };
        a.VysledkyPage = [this] { return sub; };
        a.ZmVypoctu = [this] { return zmVypoctu; };
        a.ZmVypoctuAll = [this] { return zmAll; };
        a.ZmVypoctuRpt = [this] { return zmRpt; };
        a.JeZadanyReport = [this] { return report; };
        a.ShowVypocet = step(u"vypocet"_s);
        a.ShowAllVypocty = step(u"vsechny"_s);
        a.GenerujReport = step(u"report"_s);
        return a;
    }
};

TEST(MainPages, EachPageBringsItsViewsUpToDate)
{
    // The case with changed building data fixes the order: the flag is cleared last, after
    // writing, taking over and a single run. With sub = 1 only the flag for all calculations
    // counts, so "vypocet" is not logged although zmVypoctu is set too.
    struct Case
    {
        const char* what;
        int page;
        std::function<void(Recorder&)> set;
        bool inPCChange;
        QStringList steps;
    };
    // clang-format off
    const Case cases[] = {
        {"construction data: all rows", tMainPages::pgStavba, [](Recorder&) {}, false, {u"vše"_s}},
        {"compartments, building data unchanged", tMainPages::pgUseky, [](Recorder&) {}, false, {u"filtr"_s}},
        {"compartments after a change of the building data: written, taken over, one calculation",
         tMainPages::pgUseky, [](Recorder& r) { r.zmObjektu = true; }, false,
         {u"filtr"_s, u"stop"_s, u"write"_s, u"budova"_s, u"run"_s, u"clear"_s}},
        {"rooms: nothing", tMainPages::pgMistnosti, [](Recorder& r) { r.zmObjektu = true; }, false, {}},
        {"results, calculation out of date", tMainPages::pgVysledky, [](Recorder& r) { r.zmVypoctu = true; },
         false, {u"vypocet"_s}},
        {"results up to date", tMainPages::pgVysledky, [](Recorder&) {}, false, {}},
        {"results without automatic views keep the old view", tMainPages::pgVysledky,
         [](Recorder& r) { r.zmVypoctu = true; r.auto_ = false; }, false, {}},
        {"all calculations out of date", tMainPages::pgVysledky,
         [](Recorder& r) { r.sub = 1; r.zmAll = true; r.zmVypoctu = true; }, false, {u"vsechny"_s}},
        {"results while the program switches pages", tMainPages::pgVysledky,
         [](Recorder& r) { r.zmVypoctu = true; }, true, {}},
        {"report out of date", tMainPages::pgZprava, [](Recorder& r) { r.zmRpt = true; }, false, {u"report"_s}},
        {"an empty report page is generated even when nothing changed", tMainPages::pgZprava,
         [](Recorder& r) { r.report = false; }, false, {u"report"_s}},
        {"report up to date", tMainPages::pgZprava, [](Recorder&) {}, false, {}},
        {"report without automatic views", tMainPages::pgZprava,
         [](Recorder& r) { r.report = false; r.auto_ = false; }, false, {}},
        {"report while the program switches pages", tMainPages::pgZprava,
         [](Recorder& r) { r.zmRpt = true; }, true, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Recorder r;
        c.set(r);
        tMainPages pages(r.Actions());
        if (c.inPCChange)
            pages.PCChangeON();
        pages.Change(c.page, false);
        EXPECT_EQ(r.steps, c.steps) << c.what << ": " << r.steps.join(u' ').toStdString();
        // The index follows the page even when no step was taken, also while the program is
        // switching.
        EXPECT_EQ(pages.MainIndex(), c.page);
    }
}

TEST(MainPages, ProgrammaticSwitchingNestsAndNeverGoesBelowZero)
{
    Recorder r;
    tMainPages pages(r.Actions());
    // An OFF without an ON must be ignored. If it counted down to -1, the two ONs and one OFF
    // below would end at 0 and the nested state would be reported as over too early.
    pages.PCChangeOFF();
    EXPECT_FALSE(pages.inPCChange());
    pages.PCChangeON();
    pages.PCChangeON();
    pages.PCChangeOFF();
    EXPECT_TRUE(pages.inPCChange());
    pages.PCChangeOFF();
    EXPECT_FALSE(pages.inPCChange());
    // A visible window leaves the text store's drop mode first.
    pages.Change(tMainPages::pgMistnosti, true);
    // The rooms page has no steps of its own, so the log shows the effect of the second argument
    // alone.
    EXPECT_EQ(r.steps, QStringList{u"SkladOff"_s});
}

TEST(MainPages, ShowButtonsShowTheSubPageOrRegenerate)
{
    Recorder r;
    tMainPages pages(r.Actions());
    // A value that no sub-page has, so a callback that was not called would be noticed.
    int shown = -1;
    pages.ZobrazitVypocet(1, [&](int page) { shown = page; });
    EXPECT_EQ(shown, 1) << "automatic views: the sub-page is only shown";
    EXPECT_TRUE(r.steps.isEmpty());
    // Without automatic views the button has to do the work itself: sub-page 0 logs "vypocet" and
    // sub-page 1 logs "vsechny".
    r.auto_ = false;
    pages.ZobrazitVypocet(0, [&](int page) { shown = page; });
    pages.ZobrazitVypocet(1, [&](int page) { shown = page; });
    EXPECT_EQ(r.steps, (QStringList{u"vypocet"_s, u"vsechny"_s}));
}

} // namespace
