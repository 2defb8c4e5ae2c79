/*
 * Checks that a window's place, size and state survive a trip through the settings, by two
 * parallel routes: WriteForm and ReadForm on tMyIni, and SaveForm, LoadForm and FirstRun on a
 * generic ini store. Most tests write raw numbers under the stored key names, read them into a
 * fresh widget and compare its geometry with the desktop's. The key names are part of the stored
 * format and have to match what the functions read. The main window is global state, so the
 * fixture clears it after each test.
 */
#include "core/settings/IniMain.h"
#include "core/settings/MyIni.h"
#include "core/settings/RegistryIniFile.h"
#include "core/ui/FormPlacement.h"
#include "platform/Registry.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class Placement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini = std::make_unique<tMyIni>(reg, u"Kalorix 2025"_s);
        // The desktop's size and origin depend on the machine, so expected places are worked out
        // from this rectangle rather than written as fixed numbers.
        desk = DesktopRect();
        ASSERT_FALSE(desk.isEmpty());
    }
    void TearDown() override { SetApplicationMainForm(nullptr); }

    // The default geometry doubles as the mark of an untouched form: tests expecting stored values
    // to be ignored compare with 50, 60, 300, 200.
    std::unique_ptr<QWidget> form(const QString& name, QRect geometry = QRect(50, 60, 300, 200))
    {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }
    // The full registry path, for checks that look into reg directly instead of through ini.
    QString section(const QString& s) const { return u"Software\\Kestrom Software\\Kalorix 2025\\"_s + s; }

    // Declared before ini, which is built on it, so that it is also destroyed after it.
    Registry reg{QString()};
    std::unique_ptr<tMyIni> ini;
    QRect desk;
};

} // namespace

// Saved as fmUsek12 and read back as fmUsek: the trailing digits are dropped, so both names lead
// to one section. The second form starts with a different geometry, so a match proves that it was
// read.
TEST_F(Placement, NumberedInstancesShareTheSectionWithoutTheDigits)
{
    auto first = form(u"fmUsek12"_s, QRect(70, 80, 320, 240));
    WriteForm(*ini, first.get());
    for (const char16_t* key : {u"DPI", u"Stav", u"Styl", u"X", u"Y", u"Sirka", u"Vyska", u"Zapnuty", u"Viditelny"})
        EXPECT_TRUE(reg.valueExists(section(u"fmUsek"_s), key)) << QString::fromUtf16(key).toStdString();

    auto second = form(u"fmUsek"_s, QRect(0, 0, 100, 100));
    ReadForm(*ini, second.get());
    EXPECT_EQ(second->geometry(), QRect(70, 80, 320, 240));
    // family() gives the name that was asked for, so the font need not be installed.
    EXPECT_EQ(second->font().family(), u"Tahoma"_s);
}

// A fixed-size form ignores the stored 500 x 400.
TEST_F(Placement, AFormOfFixedSizeOrCentredKeepsItsSize)
{
    ini->WriteInteger(u"fmFixed"_s, u"Sirka"_s, 500);
    ini->WriteInteger(u"fmFixed"_s, u"Vyska"_s, 400);
    auto fixed = form(u"fmFixed"_s);
    fixed->setFixedSize(300, 200);
    ReadForm(*ini, fixed.get());
    EXPECT_EQ(fixed->size(), QSize(300, 200));

    ini->WriteInteger(u"fmDefault"_s, u"Sirka"_s, 500);
    ini->WriteInteger(u"fmDefault"_s, u"X"_s, 10);
    auto dflt = form(u"fmDefault"_s);
    // With poDefault neither the stored width nor the stored X is used, and the designed geometry
    // stays.
    dflt->setProperty("Position", int(poDefault));
    ReadForm(*ini, dflt.get());
    EXPECT_EQ(dflt->geometry(), QRect(50, 60, 300, 200));
    // This switch makes the stored values win even for poDefault, and the form is then marked
    // poDesigned.
    ini->ReadFormPosition = true;
    ReadForm(*ini, dflt.get());
    EXPECT_EQ(dflt->width(), 500);
    EXPECT_EQ(dflt->property("Position").toInt(), int(poDesigned));
}

struct ClampCase
{
    const char* what;
    // A negative w or h stands for twice the desktop's size, while a negative x or y is used as it
    // is.
    int x, y, w, h;          // stored, relative to the desktop's top left corner
    int ex, ey, ew, eh;      // expected, the same; -1 for the desktop's size, -2 for its size less the form's
};

// Test names and messages show the case by its name.
void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << c.what;
}

class Clamping : public Placement, public ::testing::WithParamInterface<ClampCase>
{
};

// Every row runs through both routes and must give the same geometry. The rows with 5000 take for
// granted that this point lies beyond the place where a 200 x 100 form still fits.
TEST_P(Clamping, TheFormStaysOnTheDesktop)
{
    const ClampCase& c = GetParam();
    // For off_right, -2 with a desktop 1920 wide and a form of 200 gives 1920 - 200 = 1720,
    // counted from the desktop's left edge. The sizes are resolved first because the places need
    // them.
    const auto resolve = [&](int v, int deskSize, int size) { return v == -1 ? deskSize : v == -2 ? deskSize - size : v; };
    const int ew = resolve(c.ew, desk.width(), 0);
    const int eh = resolve(c.eh, desk.height(), 0);
    const QRect expected(desk.left() + resolve(c.ex, desk.width(), ew), desk.top() + resolve(c.ey, desk.height(), eh), ew, eh);

    const QString name = u"fmClamp"_s;
    ini->WriteInteger(name, u"X"_s, desk.left() + c.x);
    ini->WriteInteger(name, u"Y"_s, desk.top() + c.y);
    ini->WriteInteger(name, u"Sirka"_s, c.w < 0 ? desk.width() * 2 : c.w);
    ini->WriteInteger(name, u"Vyska"_s, c.h < 0 ? desk.height() * 2 : c.h);
    auto w = form(name);
    ReadForm(*ini, w.get());
    EXPECT_EQ(w->geometry(), expected);

    // The same through the generic store.
    RegistryIniFile generic(reg, u"Software\\Kestrom Software\\Generic"_s);
    const QString key = u"Forms\\fmClamp"_s;
    generic.WriteInteger(key, u"Left"_s, desk.left() + c.x);
    generic.WriteInteger(key, u"Top"_s, desk.top() + c.y);
    generic.WriteInteger(key, u"With"_s, c.w < 0 ? desk.width() * 2 : c.w);
    generic.WriteInteger(key, u"Heigt"_s, c.h < 0 ? desk.height() * 2 : c.h);
    // The suffix _3 is dropped from the key, so this form reads what was stored for fmClamp.
    auto g = form(name + u"_3"_s);
    LoadForm(g.get(), &generic);
    EXPECT_EQ(g->geometry(), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, Clamping, ::testing::Values(
    ClampCase{"inside",         10,    20,   200, 100,   10, 20, 200, 100},
    ClampCase{"left_and_above", -50,   -70,  200, 100,    0,  0, 200, 100},
    ClampCase{"too_wide",        30,    40,   -1,  -1,    0,  0,  -1,  -1},
    ClampCase{"off_right",     5000,    10,  200, 100,   -2, 10, 200, 100},
    ClampCase{"off_bottom",      10,  5000,  200, 100,   10, -2, 200, 100},
    ClampCase{"over_the_edge",  -2,    -2,   200, 100,    0,  0, 200, 100}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

TEST_F(Placement, OnlyTheMainWindowOpensNormalWhenStoredMinimised)
{
    // Stored state 1 is minimised and 2 is maximised. Only the minimised state is held back for
    // the main window; a maximised one is applied.
    auto main = form(u"fmMain"_s);
    auto child = form(u"fmPoznamky"_s);
    ini->WriteInteger(u"fmMain"_s, u"Stav"_s, 1);
    ini->WriteInteger(u"fmPoznamky"_s, u"Stav"_s, 1);

    // With no main window set yet, the form being read is treated as if it were the main one and
    // opens normal.
    ReadForm(*ini, main.get());  // before the main window is known
    EXPECT_EQ(main->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
    SetApplicationMainForm(main.get());
    ReadForm(*ini, main.get());
    EXPECT_EQ(main->windowState() & Qt::WindowMinimized, Qt::WindowNoState);
    ReadForm(*ini, child.get());
    EXPECT_TRUE(child->windowState() & Qt::WindowMinimized);

    ini->WriteInteger(u"fmMain"_s, u"Stav"_s, 2);
    ReadForm(*ini, main.get());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
}

TEST_F(Placement, AMaximisedFormStoresItsNormalBounds)
{
    // The normal bounds have to be stored beside state 2; with the maximised ones, restoring the
    // window later would leave it as large as the desktop.
    auto w = form(u"fmVypocet"_s, QRect(40, 50, 250, 150));
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Read back after the window is shown, since the window system may have changed what was asked
    // for.
    const QRect normal = w->geometry();
    w->showMaximized();
    QTest::qWait(10);
    WriteForm(*ini, w.get());
    EXPECT_EQ(ini->ReadInteger(u"fmVypocet"_s, u"Stav"_s, -1), 2);
    EXPECT_EQ(ini->ReadInteger(u"fmVypocet"_s, u"Sirka"_s, 0), normal.width());
    EXPECT_EQ(ini->ReadInteger(u"fmVypocet"_s, u"X"_s, 0), normal.x());
}

TEST_F(Placement, FormKeyDropsTrailingDigitsAndUnderscores)
{
    // Only the end of the name is trimmed: fmEditor_12 loses its suffix, while the 2 inside
    // fm2Okno stays.
    auto w = form(u"fmEditor_12"_s);
    EXPECT_EQ(FormKey(w.get()), u"Forms\\fmEditor"_s);
    auto v = form(u"fm2Okno"_s);
    EXPECT_EQ(FormKey(v.get()), u"Forms\\fm2Okno"_s);
}

TEST_F(Placement, FirstRunUntilTheFormIsSaved)
{
    // fmDialog_1 and fmDialog2 share the key fmDialog, so once the first is saved the second no
    // longer counts as a first run and opens with the first one's bounds.
    RegistryIniFile generic(reg, u"Software\\Kestrom Software\\Generic"_s);
    auto w = form(u"fmDialog_1"_s, QRect(30, 40, 220, 180));
    EXPECT_TRUE(FirstRun(w.get(), &generic));
    SaveForm(w.get(), &generic);
    EXPECT_FALSE(FirstRun(w.get(), &generic));
    for (const char16_t* key : {u"State", u"With", u"Heigt", u"Left", u"Top"})
        EXPECT_TRUE(generic.ValueExists(u"Forms\\fmDialog"_s, QString::fromUtf16(key)));

    auto other = form(u"fmDialog2"_s, QRect(0, 0, 50, 50));
    EXPECT_FALSE(FirstRun(other.get(), &generic));
    LoadForm(other.get(), &generic);
    EXPECT_EQ(other->geometry(), QRect(30, 40, 220, 180));
}

TEST_F(Placement, AStoredMaximisedStateIsAppliedLater)
{
    RegistryIniFile generic(reg, u"Software\\Kestrom Software\\Generic"_s);
    // Only the state is stored, without any bounds. The maximising may come after LoadForm has
    // returned, hence the wait instead of a direct check.
    generic.WriteInteger(u"Forms\\fmBig"_s, u"State"_s, 2);
    auto w = form(u"fmBig"_s);
    LoadForm(w.get(), &generic);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(w->windowState() & Qt::WindowMaximized); }, 5000));
}

// Stored numbers are any 32-bit values (a hand-edited or damaged settings file): one that no
// window can stand at leaves the window at its default place, and a size of none its own size.
TEST_F(Placement, APositionBeyondAnyDesktopFallsBackToTheDefault)
{
    // At these extremes plain int arithmetic overflows: big + 300 for a right edge does not fit
    // into 32 bits. The placing code has to cope with that before it compares anything.
    constexpr int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const struct
    {
        int x, y, w, h;
    } stored[] = {{10, big, 300, 200},
                  {big, 10, 300, 200},
                  {small, small, 300, 200},
                  {50, 60, -7, small},
                  {big - 100, big - 100, big, big}};
    for (const auto& s : stored) {
        // Adds the stored numbers to any failure message, since all rows share the same checks.
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << " " << s.w << "x" << s.h);
        ini->WriteInteger(u"fmDaleko"_s, u"X"_s, s.x);
        ini->WriteInteger(u"fmDaleko"_s, u"Y"_s, s.y);
        ini->WriteInteger(u"fmDaleko"_s, u"Sirka"_s, s.w);
        ini->WriteInteger(u"fmDaleko"_s, u"Vyska"_s, s.h);
        auto w = form(u"fmDaleko"_s);
        ReadForm(*ini, w.get());
        // The whole window must lie on the desktop, not just its corner.
        EXPECT_TRUE(desk.contains(w->geometry())) << w->geometry().x() << "," << w->geometry().y();
        EXPECT_GT(w->width(), 0);

        RegistryIniFile generic(reg, u"Software\\Kestrom Software\\Generic"_s);
        generic.WriteInteger(u"Forms\\fmDaleko"_s, u"Left"_s, s.x);
        generic.WriteInteger(u"Forms\\fmDaleko"_s, u"Top"_s, s.y);
        generic.WriteInteger(u"Forms\\fmDaleko"_s, u"With"_s, s.w);
        generic.WriteInteger(u"Forms\\fmDaleko"_s, u"Heigt"_s, s.h);
        auto g = form(u"fmDaleko"_s);
        LoadForm(g.get(), &generic);
        EXPECT_TRUE(desk.contains(g->geometry())) << g->geometry().x() << "," << g->geometry().y();
    }
    // The first case keeps the default place.
    ini->WriteInteger(u"fmDaleko"_s, u"X"_s, 10);
    // X alone would be usable, but the bad Y discards the pair: the form stands at 50, 60 and not
    // at 10, 60.
    ini->WriteInteger(u"fmDaleko"_s, u"Y"_s, big);
    ini->WriteInteger(u"fmDaleko"_s, u"Sirka"_s, 300);
    ini->WriteInteger(u"fmDaleko"_s, u"Vyska"_s, 200);
    auto w = form(u"fmDaleko"_s);
    ReadForm(*ini, w.get());
    EXPECT_EQ(w->geometry(), QRect(50, 60, 300, 200));
}
