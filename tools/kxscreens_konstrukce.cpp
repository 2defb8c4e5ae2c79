// Pictures of the construction tables of a document, the text store beside a chapter editor and
// the usage-table window, each shown standalone with sample content.
#include "core/richtext/RichDocument.h"
#include "database/dmKalorix.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/TextStore.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/SkladTextuPanel.h"
#include "kxscreens_widget.h"

#include <QDir>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>


using namespace Qt::Literals::StringLiterals;

namespace {

using kxscreens::SaveWidget;

// Two compartments of one building, as the window would answer.
class SampleOwner : public kx::IKonstrukceOwner
{
public:
    // An unknown key comes back as its own name rather than as empty text, so only {U1} and {U2}
    // have captions here.
    QString NazevUseku(const QString& g) const override
    {
        return g == u"{U1}" ? u"N1.01 Kanceláře"_s : g == u"{U2}" ? u"N1.02 Sklad"_s : g;
    }
    QString NazevBudovy(const QString& g) const override { return g == u"{B1}" ? u"Objekt A"_s : g; }
    // The positions follow the order of the captions: {U1} is 0, {U2} is 1, and -1 stands for a
    // key that is neither.
    int IndexUseku(const QString& g) const override { return g == u"{U1}" ? 0 : g == u"{U2}" ? 1 : -1; }
    QString BudovaUseku(const QString&) const override { return u"{B1}"_s; }
    // {U1} counts as level 2, {U2} as 4 and anything else as 0, so a construction with no second
    // compartment needs no special case: {U1} with an empty key gives max(2, 0) = 2, while {U1}
    // with {U2} gives max(2, 4) = 4.
    int MaxSPB(const QString& a, const QString& b) const override
    {
        return std::max(a == u"{U1}" ? 2 : a == u"{U2}" ? 4 : 0, b == u"{U1}" ? 2 : b == u"{U2}" ? 4 : 0);
    }
    bool ZmenyAktivni() const override { return true; }
    void KonstrukceZmeneny() override {}
};

// Builds the text in a temporary document and returns it serialised, the form in which the store
// entries below are handed over. The whole document has to be selected first, because inserting
// text leaves the cursor without a selection and saveFragment works from the cursor.
QByteArray Fragment(const QString& text)
{
    kx::RichDocument doc;
    QTextCursor c(doc.document());
    doc.insertText(c, text, 0);
    c.select(QTextCursor::Document);
    return doc.saveFragment(c);
}

} // namespace

// Gives up at once when the sample database cannot be created. After that, a picture that fails
// only turns the result false and the remaining ones are still taken.
bool SaveConstructionScreens(const QDir& out)
{
    bool ok = true;
    // Declared before the database module, so it is destroyed after it and the folder is removed
    // only once the module is gone.
    QTemporaryDir dir;
    kx::Tdm dm;
    const QString db = dir.filePath(u"Kalorix.db"_s);
    if (!dm.CreateNewDatabase(db))
        return false;
    dm.OpenDatabase(db, 7);

    SampleOwner owner;
    // The tables are built on the owner, which is declared first and therefore outlives them.
    kx::tKonstrukceTables tables(owner);
    auto add = [](kx::MemTable& t, const QString& nazev, const QString& pu, const QString& tabID, const QString& odolnost,
                  const QString& pu2 = {}) {
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"TabID", tabID);
        t.setValue(u"TabNorma", 2);
        t.setValue(u"FullOdolnost", odolnost);
        t.setValue(u"PU", pu);
        // The second compartment is written only when given, which here is just the door between
        // {U1} and {U2}; the other rows leave PU2 as append made it.
        if (!pu2.isEmpty())
            t.setValue(u"PU2", pu2);
        t.post();
    };
    add(tables.tbKonstrukce, u"Zdivo z plných cihel tl. 300 mm"_s, u"{U1}"_s, u"02.1.b"_s, u"REI 180 DP1"_s);
    add(tables.tbKonstrukce, u"Železobetonový strop tl. 200 mm"_s, u"{U1}"_s, u"02.1.c"_s, u"REI 120 DP1"_s);
    add(tables.tbKonstrukce, u"Sádrokartonová příčka"_s, u"{U2}"_s, u"02.8."_s, u"EI 45 DP1"_s);
    // The one row whose PU is the constant cVzor instead of a compartment key.
    add(tables.tbKonstrukce, u"Ocelový sloup s nátěrem"_s, kx::cVzor, u"02.5.b"_s, u"R 30 DP1"_s);
    add(tables.tbUzavery, u"Požární dveře EW 30 DP3"_s, u"{U1}"_s, u"02.2.b"_s, u"EW 30 DP3"_s, u"{U2}"_s);
    add(tables.tbUzavery, u"Požární uzávěr šachty"_s, u"{U2}"_s, u"02.10.b.2"_s, u"EI 15 DP1"_s);
    // Run once for each table after its last row is posted, so that every sample row is there when
    // the indexes are worked out.
    tables.UpdateIndexyPU(tables.tbKonstrukce);
    tables.UpdateIndexyPU(tables.tbUzavery);
    {
        // The callback names {B1}, the same building that SampleOwner gives for every compartment.
        kx::TKonstrukcePage page(tables, {}, [] { return u"{B1}"_s; });
        page.resize(1100, 560);
        ok &= SaveWidget(page, out, u"konstrukce"_s);
    }

    kx::tSkladTextu store(dm);
    // The key PopisStavby is also the object name of the editor and the argument of ShowEditor
    // below. Keep the three equal, since it is what ties these entries to that editor.
    store.Store(u"PopisStavby"_s, u"Úvod k popisu stavby"_s, Fragment(u"Stavba je navržena jako ..."_s));
    store.Store(u"PopisStavby"_s, u"Nosné konstrukce"_s, Fragment(u"Nosný systém tvoří ..."_s));
    store.Store(u"PopisStavby"_s, u"Zařízení pro hašení"_s, Fragment(u"Objekt bude vybaven ..."_s));
    {
        QSplitter window;
        auto* editor = new QTextEdit(&window);
        editor->setObjectName(u"PopisStavby"_s);
        editor->setPlainText(u"Popis stavby: objekt administrativy se dvěma nadzemními podlažími."_s);
        // The splitter is the parent of both editor and panel and deletes them at the end of the
        // block, while the store lives on outside it. The first callback always answers with empty
        // bytes.
        auto* panel = new kx::TSkladTextuPanel(store, [] { return QByteArray(); }, {}, &window);
        panel->ShowEditor(u"PopisStavby"_s);
        // 600 and 260 add up to the window width of 860 set next, so the editor gets roughly 70
        // percent of it.
        window.setSizes({600, 260});
        window.resize(860, 420);
        ok &= SaveWidget(window, out, u"sklad-textu"_s);
    }

    {
        kx::T_TabulkyOdolnosti usage;
        usage.Prepare(u"02.1.a,02.1.b,02.2.b"_s, kx::tzNormaAll, false, true);
        usage.Tree(0)->expandAll();
        ok &= SaveWidget(usage, out, u"tabulky-odolnosti"_s);
    }
    return ok;
}
