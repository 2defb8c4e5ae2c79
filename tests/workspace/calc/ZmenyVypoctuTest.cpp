#include "workspace/calc/ZmenyVypoctu.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// f EditOff, n EditOn, Z wZmena(true), z wZmena(false), T wZmenaTxt(true), S SetZmenaFlag,
// R a report is being generated.
void Apply(tZmenyVypoctu& z, const char* ops)
{
    for (const char* c = ops; *c; ++c) {
        switch (*c) {
        case 'f': z.EditOff(); break;
        case 'n': z.EditOn(); break;
        case 'Z': z.wZmena(true); break;
        case 'z': z.wZmena(false); break;
        case 'T': z.wZmenaTxt(true); break;
        case 'S': z.SetZmenaFlag(); break;
        case 'R': z.inReport = true; break;
        default: FAIL() << "unknown op " << *c;
        }
    }
}

struct FlagCase
{
    const char* ops;
    bool inEdit;
    bool zmena;
    bool outOfDate; // zmVypoctu, zmVypoctuAll and zmVypoctuRpt alike
    bool timer;
    int menuUpdates;
};

TEST(ZmenyVypoctu, NestingAndFlags)
{
    const FlagCase cases[] = {
        {"", false, false, false, false, 0},          // off right after construction
        {"Z", false, false, false, false, 0},         // no change before the first pair
        {"fnZ", true, true, true, true, 1},
        {"fnffZnZ", false, false, false, false, 0},   // one level still open
        {"fnffZnnZ", true, true, true, true, 1},
        {"fnZz", true, false, true, true, 2},         // a save leaves the protocols out of date
        {"fnz", true, false, true, false, 1},
        {"fnT", true, true, false, false, 0},         // text inputs: changed, no recalculation
        {"T", false, false, false, false, 0},
        {"fnRZ", true, true, false, true, 1},         // during a report the protocols stay
        {"S", false, true, false, false, 0},          // the editors' flag ignores the switch
        {"fnn", true, false, false, false, 0},        // an unpaired EditOn does not go below 0
        {"fnnfZ", false, false, false, false, 0},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.ops);
        tZmenyVypoctu z;
        int menu = 0;
        QStringList captions;
        z.OnUpdateMenu = [&] { ++menu; };
        z.OnCaption = [&](const QString& t) { captions << t; };
        Apply(z, c.ops);
        EXPECT_EQ(z.inEdit(), c.inEdit);
        EXPECT_EQ(z.Zmena(), c.zmena);
        EXPECT_EQ(z.zmVypoctu, c.outOfDate);
        EXPECT_EQ(z.zmVypoctuAll, c.outOfDate);
        EXPECT_EQ(z.zmVypoctuRpt, c.outOfDate);
        EXPECT_EQ(z.TimerVypoctu().isActive(), c.timer);
        EXPECT_EQ(menu, c.menuUpdates);
        EXPECT_EQ(captions.isEmpty(), !c.timer);
        if (!captions.isEmpty()) {
            EXPECT_EQ(captions.last(), u"POZOR! Neaktuální výpis! Vstupy byly změněny!"_s);
        }
    }
}

TEST(ZmenyVypoctu, EditOnRunsAlsoAfterAnException)
{
    tZmenyVypoctu z;
    Apply(z, "fn");
    try {
        tEditOff off(z);
        tEditOff inner(z);
        EXPECT_FALSE(z.inEdit());
        throw std::runtime_error("fill failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(z.inEdit());
    EXPECT_EQ(z.ChangePoc(), 0);
}

// Each keystroke restarts the delay; one calculation follows the last one.
TEST(ZmenyVypoctu, BurstOfKeystrokesGivesOneTimerShot)
{
    tZmenyVypoctu z;
    // Far longer than the keystrokes' spacing, so a loaded machine cannot fire it between two.
    z.SetDelay(400);
    int shots = 0;
    z.OnTimerVypoctu = [&] { ++shots; };
    Apply(z, "fn");
    for (int i = 0; i < 8; ++i) {
        z.wZmena(true);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10)
            QCoreApplication::processEvents();
    }
    EXPECT_EQ(shots, 0);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500)
        QCoreApplication::processEvents();
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(z.TimerVypoctu().isActive());
}

struct PageCase
{
    int mainPage, editorPage;
    bool roomsOnTab;
    int norma, skupina;
    unsigned expected;
};

TEST(ZmenyVypoctu, WhatTheTimerCalculates)
{
    const PageCase cases[] = {
        {1, 0, false, 2, 0, kpMistnost | kpUsek},
        {1, 4, true, 2, 0, kpUsek},
        {1, 1, false, 2, 0, kpNic},
        {1, 2, false, 2, 1, kpCesta},
        {1, 2, false, 342, 1, kpCesta | kpRun},
        {1, 2, false, 344, 0, kpCesta},
        {1, 3, false, 2, 0, kpOdstup},
        {1, 5, false, 2, 0, kpVetrani},
        {2, 3, false, 2, 0, kpMistnost},
        {0, 0, false, 2, 0, kpNic},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mainPage << '/' << c.editorPage << '/' << c.norma);
        EXPECT_EQ(CoPocitat(c.mainPage, c.editorPage, c.roomsOnTab, c.norma, c.skupina), c.expected);
    }
}

TEST(ZmenyVypoctu, OpeningsSum)
{
    const tSoucetOtvoru two = SoucetOtvoru({{2, 1.5, 2}, {1, 3, 1}});
    EXPECT_DOUBLE_EQ(two.So, 6);
    EXPECT_DOUBLE_EQ(two.Ho, 1.5);
    const tSoucetOtvoru zero = SoucetOtvoru({{3, 0, 2}, {0, 4, 1}});
    EXPECT_EQ(zero.So, 0);
    EXPECT_EQ(zero.Ho, 0);
}

} // namespace
