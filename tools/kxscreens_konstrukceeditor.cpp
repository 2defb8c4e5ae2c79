// Pictures of the construction page of the compartment editor: the office example's first
// compartment with constructions and closures of its own, evaluated at its level, in its own
// calculation window over a copy of the document.
#include "kxscreens_example.h"
#include "core/ui/JustListBox.h"
#include "database/dmKalorix.h"
#include "model/common/Usek.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Works on a copy of the example in a temporary folder: rows are added to its tables, its first
// compartment is opened in the editor and the whole window is pictured. Each failed preparation
// step returns false before a picture is written.
bool SaveConstructionPageScreens(const QDir& out, const QDir& examples)
{
    QTemporaryDir dir;
    // The usage tables answer while the construction database is there.
    kx::Tdm dm;
    // The folder holds both this database and the document copy. It is declared before the
    // database module and the window, so it is removed after both are gone.
    const QString db = dir.filePath(u"Kalorix.db"_s);
    if (!dm.CreateNewDatabase(db))
        return false;
    dm.OpenDatabase(db, 7);
    const std::unique_ptr<kx::T_MainVyp> window = kxscreens::OpenExampleCopy(dir, examples, u"kancelare"_s);
    // Two compartments are the minimum, because the keys of items 0 and 1 are read right after
    // this and the door row needs both.
    if (!window || window->Useky()->Count() < 2)
        return false;
    const QString a = window->Useky()->GetUsek(0)->ReadGUID(), b = window->Useky()->GetUsek(1)->ReadGUID();

    kx::tKonstrukceTables& tables = window->Stavba().Tables();
    // Appends one record and posts it with all its fields set. PU2 is written in every case, as an
    // empty string for a row that belongs to one compartment only.
    auto add = [](kx::MemTable& t, const QString& pu, const QString& pu2, const QString& nazev, const QString& tabID,
                  const QString& odolnost, const QString& typ) {
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"FullNazev", nazev);
        t.setValue(u"ShortPopis", typ);
        t.setValue(u"PU", pu);
        t.setValue(u"PU2", pu2);
        t.setValue(u"TabID", tabID);
        t.setValue(u"TabNorma", 2);
        t.setValue(u"FullOdolnost", odolnost);
        t.post();
    };
    // clang-format off
    add(tables.tbKonstrukce, a, {}, u"Zděná stěna 150 mm"_s,       u"02.1.b"_s,  u"REI 60 DP1"_s,  u"stěna"_s);
    add(tables.tbKonstrukce, a, {}, u"Železobetonový strop 200 mm"_s, u"02.1.b"_s, u"REI 120 DP1"_s, u"strop"_s);
    add(tables.tbKonstrukce, a, {}, u"Sádrokartonová příčka"_s,    u"02.12.b"_s, u"EI 45 DP2"_s,   u"příčka"_s);
    // The only row whose resistance is a bare letter without minutes, so the evaluated page also
    // has an incomplete value to show.
    add(tables.tbKonstrukce, a, {}, u"Ocelový nosník s nátěrem"_s, u"02.3.a.2"_s, u"R"_s,          u"nosník"_s);
    // The only row with a second compartment: the door lies between a and b, the other five rows
    // belong to a alone.
    add(tables.tbUzavery,    a, b,  u"Dveře na schodiště EW 30 DP3"_s, u"02.2.b"_s, u"EW 30 DP3"_s, u"dveře"_s);
    add(tables.tbUzavery,    a, {}, u"Revizní dvířka šachty"_s,    u"02.2.b"_s,  u"EW 15 DP3"_s,   u"dvířka"_s);
    // clang-format on

    window->findChild<kx::TJustListBox*>(u"lbUseky"_s)->setCurrentRow(0);
    // The editor is looked up by the standard of the current compartment, so row 0 has to be
    // selected before this line; otherwise the editor could belong to another compartment's
    // standard.
    kx::T_Vypocet* editor = window->AktVypocet(window->Useky()->AktUsek()->Norma);
    window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
    window->resize(1200, 860);
    window->show();
    // The pages are switched and the columns measured only once the window is really on screen; if
    // it does not appear in time, no picture is taken.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    // A tab widget reports a change only when the current page really changes. Going through
    // tsUsek first makes the step to tsKonstrukce a real change even if that page was already
    // current.
    editor->pcUseky->setCurrentWidget(editor->tsUsek);
    editor->pcUseky->setCurrentWidget(editor->tsKonstrukce);
    for (QTableView* grid : {editor->KonstrukceEditor()->grMaterial(), editor->KonstrukceEditor()->grUzavery()})
        grid->resizeColumnsToContents();
    // Keeps the event loop running so that pending layout and painting are finished before the
    // grab.
    QTest::qWait(300);
    const QString file = out.filePath(u"editor-konstrukce-vyhodnoceni.png"_s);
    const bool ok = window->grab().save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    // Shown only: the copy is closed without its question.
    window->wZmena(false);
    window->close();
    return ok;
}
