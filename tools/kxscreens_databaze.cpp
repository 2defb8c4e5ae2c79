// Pictures of the construction database window: edit mode with the detail panel, the grid grouped
// through its grouping box, and pick mode with two constructions chosen for two usages. The sample rows live in a
// savepoint that is rolled back afterwards, so the user's database stays as it was.
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "database/ui/MainDB.h"
#include "database/ui/ViewDB.h"
#include "kxscreens_widget.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolBar>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

bool SaveDatabaseScreens(const QDir& out)
{
    kx::Tdm* dm = kx::Tdm::Instance();
    if (!dm || !dm->Enabled()) {
        std::fprintf(stderr, "construction database not open: no pictures of its window\n");
        return true;
    }
    auto& c = dm->Connection();
    c.ExecSQL(u"SAVEPOINT kxscreens"_s);
    const auto rollback = qScopeGuard([dm, &c] {
        c.ExecSQL(u"ROLLBACK TO kxscreens"_s);
        c.ExecSQL(u"RELEASE kxscreens"_s);
        dm->RefreshAll();
    });
    // A user without a name would be asked for it before the window shows.
    if (kx::Dbini() && kx::Dbini()->ReadString(u"UserConfig"_s, u"Name"_s, QString()).isEmpty())
        kx::Dbini()->WriteString(u"UserConfig"_s, u"Name"_s, u"Ukázka"_s);
    dm->TriggerOff();
    const struct
    {
        int id;
        const char16_t *nazev, *typ, *velikost;
        int odolnost;
        const char16_t* stavy;
        const char16_t* druh;
    } rows[] = {{-9001, u"Porotherm", u"30 P+D", u"300 mm", 180, u"REI", u"DP1"},
                {-9002, u"Ytong", u"P2-500", u"150 mm", 120, u"EI", u"DP1"},
                {-9003, u"Sádrokartonová příčka", u"W111", u"100 mm", 60, u"EI", u"DP1"},
                {-9004, u"Dveře protipožární", u"jednokřídlé", u"800/1970", 30, u"EW", u"DP3"},
                {-9005, u"Stropní deska ŽB", u"", u"200 mm", 90, u"REI", u"DP1"}};
    for (const auto& r : rows)
        c.ExecSQL(u"insert into Konstrukce (ID, Nazev, Typ, Velikost, Odolnost, MezniStavy, DruhKonstrukce, "
                  u"LzePouzitPro, Zdroj, GUID) values (?, ?, ?, ?, ?, ?, ?, 3, 2, ?)"_s,
                  {r.id, QString::fromUtf16(r.nazev), QString::fromUtf16(r.typ), QString::fromUtf16(r.velikost),
                   r.odolnost, QString::fromUtf16(r.stavy), QString::fromUtf16(r.druh), kx::Tdm::NewGUID()});
    dm->TriggerOn();
    dm->RefreshAll();

    bool ok = true;
    const auto showEdit = [](kx::T_MainDB& w) {
        w.SetZadaniKonstrukce(false);
        w.Bar(u"Hlavní menu"_s)->setVisible(false);
        w.SetEditDatabase(true);
        w.resize(1200, 760);
        w.show();
    };
    {
        kx::T_MainDB w;
        showEdit(w);
        if (!w.View()->Expanded())
            w.SwitchView();
        w.SelectId(-9001);
        ok &= kxscreens::SaveWidget(w, out, u"databaze_uprava"_s);
    }
    {
        kx::T_MainDB w;
        showEdit(w);
        w.Action(u"Action15"_s)->trigger();
        w.GroupBy(u"DruhKonstrukce"_s);
        w.SelectId(-9002);
        ok &= kxscreens::SaveWidget(w, out, u"databaze_seskupeni"_s);
    }
    {
        kx::T_MainDB w;
        w.SetZadaniKonstrukce(true);
        w.SetUsages(u"02.1,02.2"_s);
        w.resize(1200, 760);
        w.show();
        w.SelectId(-9003);
        w.Action(u"Action22"_s)->trigger();
        w.SelectId(-9004);
        w.Action(u"Action22"_s)->trigger();
        ok &= kxscreens::SaveWidget(w, out, u"databaze_vyber"_s);
    }
    return ok;
}
