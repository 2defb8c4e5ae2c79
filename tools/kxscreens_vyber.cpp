// Pictures of the used-constructions picker: both grids with some rows chosen, grouped by
// compartment, and the closures alone.
#include "workspace/KonstrukceTables.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"
#include "kxscreens_widget.h"

#include <QAction>
#include <QDir>
#include <QTreeView>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Stands in for a real document behind the tables: names and positions of compartments come from
// one small map, the other answers are constants, and change notices are ignored.
class Owner : public kx::IKonstrukceOwner
{
public:
    // The map sorts by key, and that order decides what IndexUseku returns. The compartment ids
    // passed to Add below must match these keys, or NazevUseku gives an empty name.
    std::map<QString, QString> useky{{u"{A}"_s, u"P01.1 Kanceláře"_s}, {u"{B}"_s, u"P01.2 Sklad"_s},
                                     {u"{C}"_s, u"N1.01 Schodiště"_s}};
    QString NazevUseku(const QString& guid) const override
    {
        // find() is used because operator[] is not available in a const method and would insert
        // unknown ids.
        const auto it = useky.find(guid);
        return it == useky.end() ? QString() : it->second;
    }
    QString NazevBudovy(const QString&) const override { return u"Objekt A"_s; }
    int IndexUseku(const QString& guid) const override
    {
        // Counts the entries passed before the match: "{C}" comes after "{A}" and "{B}", so it
        // gives 2; an unknown id runs off the end and gives -1.
        int i = 0;
        for (const auto& u : useky) {
            if (u.first == guid)
                return i;
            ++i;
        }
        return -1;
    }
    QString BudovaUseku(const QString&) const override { return u"{B1}"_s; }
    int MaxSPB(const QString&, const QString&) const override { return 2; }
    bool ZmenyAktivni() const override { return false; }
    void KonstrukceZmeneny() override {}
};

// Adds one complete row; both name fields get the same text, and TabNorma is 2 for constructions
// and closures alike.
void Add(kx::MemTable& t, const QString& nazev, const QString& pu, const QString& tabID, const QString& odolnost)
{
    // The fields are filled between append() and post(), so they belong to the new row.
    t.append();
    t.setValue(u"Nazev", nazev);
    t.setValue(u"FullNazev", nazev);
    t.setValue(u"TabID", tabID);
    t.setValue(u"TabNorma", 2);
    t.setValue(u"FullOdolnost", odolnost);
    t.setValue(u"PU", pu);
    t.post();
}

} // namespace

bool SavePickerScreens(const QDir& out)
{
    using namespace kx;
    // The tables and the name lambda below both refer to this object, so it is declared before
    // them and destroyed after them.
    Owner owner;
    tKonstrukceTables tables(owner);
    // The rows are spread over the compartments so that grouping has something to show: "{A}" and
    // "{B}" get two constructions each and "{C}" one, while the closures go only to "{A}" and
    // "{B}".
    Add(tables.tbKonstrukce, u"Zdivo Porotherm 30 P+D"_s, u"{A}"_s, u"02.1.a"_s, u"REI 180 DP1"_s);
    Add(tables.tbKonstrukce, u"Stropní panel Spiroll 250"_s, u"{A}"_s, u"02.2.a"_s, u"REI 90 DP1"_s);
    Add(tables.tbKonstrukce, u"SDK příčka 100 mm"_s, u"{B}"_s, u"02.1.b"_s, u"EI 45 DP1"_s);
    Add(tables.tbKonstrukce, u"ŽB sloup 300 × 300"_s, u"{B}"_s, u"02.3.a"_s, u"R 120 DP1"_s);
    Add(tables.tbKonstrukce, u"Schodišťová deska"_s, u"{C}"_s, u"02.9.a"_s, u"REI 60 DP1"_s);
    Add(tables.tbUzavery, u"Dveře EW 30 DP3-C"_s, u"{A}"_s, u"02.2.c"_s, u"EW 30 DP3"_s);
    Add(tables.tbUzavery, u"Dveře EI 30 DP3-C"_s, u"{B}"_s, u"02.2.c"_s, u"EI 30 DP3"_s);
    Add(tables.tbUzavery, u"Vrata EI 45 DP1"_s, u"{B}"_s, u"02.2.c"_s, u"EI 45 DP1"_s);
    const tNazevUseku nazev = [&owner](const QString& g) { return owner.NazevUseku(g); };
    bool ok = true;
    {
        // Both tables are passed here; the second dialog gets a null construction table and so
        // shows the closures alone.
        T_VyberKonstrukce d(u"Výběr konstrukce pro použití v PU \"N1.02 Chodba\""_s, &tables.tbKonstrukce,
                            &tables.tbUzavery, nazev, nullptr);
        d.resize(980, 600);
        d.NastavUsek(0, u"{A}"_s, true);
        d.Prepni(1, 1);
        // Makes the first top-level row current, so the grid is not pictured without a current
        // row.
        d.grMaterial->setCurrentIndex(d.grMaterial->model()->index(0, 0));
        // Hiding instead of closing lets the same dialog, with its size and choices, be shown
        // again for the next picture after the action has been triggered.
        ok &= kxscreens::SaveWidget(d, out, u"vyber-konstrukce"_s, false);
        d.acStrom->trigger();
        ok &= kxscreens::SaveWidget(d, out, u"vyber-konstrukce-strom"_s, false);
        d.reject();
    }
    {
        T_VyberKonstrukce d(u"Výběr uzávěrů pro použití v PU \"N1.02 Chodba\""_s, nullptr, &tables.tbUzavery, nazev,
                            nullptr);
        d.resize(980, 420);
        ok &= kxscreens::SaveWidget(d, out, u"vyber-uzaveru"_s, false);
        d.reject();
    }
    // True only if all three pictures were saved.
    return ok;
}
