// Pictures of the separation-distance page with each of its sub-pages and of the smoke-venting
// page with each method, in calculation windows over copies of the example documents: a new
// variant of each kind is made in the copy as the new-variant path makes it.
#include "kxscreens_example.h"
#include "core/ui/JustListBox.h"
#include "model/base/Seznam.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/OdstupyPage.h"
#include "workspace/ui/editor/VetraniPage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

bool Grab(QWidget& w, const QDir& out, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(300);
    const QString file = out.filePath(name + u".png"_s);
    const bool ok = w.grab().save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

// A new variant of list number `list` under the name, current in its list.
bool NovaVarianta(kx::T_Vypocet& editor, int list, const QString& name)
{
    editor.NewItem(list);
    kx::tSeznam* variants = editor.SeznamNebo(list);
    if (!variants || !variants->AktPol())
        return false;
    variants->RenameItem(variants->rIndex(), name);
    return true;
}

// The example's first compartment of the family with rooms, shown in its editor's page.
bool Example(const QDir& examples, const QString& name, int family,
             const std::function<bool(kx::T_MainVyp&, kx::T_Vypocet&)>& shots)
{
    QTemporaryDir dir;
    const std::unique_ptr<kx::T_MainVyp> window = kxscreens::OpenExampleCopy(dir, examples, name);
    if (!window)
        return false;
    const QList<kx::tPolItem>& useky = window->Useky()->Items();
    for (int i = 0; i < useky.size(); ++i)
        if (auto* u = dynamic_cast<kx::tUsek*>(useky[i].object);
            u && (family == 2) == (u->Norma == 2 || u->Norma == 33 || u->Norma == 35 || u->Norma == 342) &&
            !u->MojeMistnosti().isEmpty()) {
            window->findChild<kx::TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
            break;
        }
    kx::tPol* usek = window->Useky()->AktUsek();
    kx::T_Vypocet* editor = usek ? window->AktVypocet(usek->Norma) : nullptr;
    if (!editor || editor->Rodina() != family)
        return false;
    window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
    window->resize(1200, 860);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    const bool ok = shots(*window, *editor);
    // The copy goes away with its window: nothing is asked on closing.
    window->wZmena(false);
    window->close();
    return ok;
}

bool Odstupy(kx::T_Vypocet& editor, kx::T_MainVyp& window, const QDir& out, std::initializer_list<int> types)
{
    bool ok = true;
    kx::tOdstupyPage* page = editor.OdstupyPage();
    editor.pcUseky->setCurrentWidget(editor.tsOdstupy);
    for (int type : types) {
        ok &= NovaVarianta(editor, 6, kx::tOdstupyPage::Typy().at(type));
        page->NastavTyp(type);
        editor.NewItem(7);
        editor.VypocetOdstupu();
        ok &= Grab(window, out, u"dokument-useky-odstupy-%1"_s.arg(page->pcOdstupy->currentWidget()->objectName()));
    }
    return ok;
}

} // namespace

bool SaveVariantPageScreens(const QDir& out, const QDir& examples)
{
    bool ok = Example(examples, u"kancelare"_s, 2, [&](kx::T_MainVyp& window, kx::T_Vypocet& editor) {
        bool shot = Odstupy(editor, window, out, {0, 1, 2, 3, 6});
        // No command shows the venting page: its tab is shown for the pictures only.
        kx::tVetraniPage* page = editor.VetraniPage();
        const int tab = editor.pcUseky->indexOf(editor.tsOdvetrani);
        editor.pcUseky->setTabVisible(tab, true);
        editor.pcUseky->setCurrentIndex(tab);
        for (int method = 0; method < kx::tVetraniPage::Metody().size(); ++method) {
            shot &= NovaVarianta(editor, 8, kx::tVetraniPage::Metody().at(method));
            page->NastavMetodu(method);
            editor.NewItem(9);
            editor.VypocetVetrani();
            shot &= Grab(window, out, u"dokument-useky-odvetrani-%1"_s.arg(page->pcVetrani->currentWidget()->objectName()));
        }
        editor.pcUseky->setCurrentIndex(0);
        editor.pcUseky->setTabVisible(tab, false);
        return shot;
    });
    ok &= Example(examples, u"dilna"_s, 4, [&](kx::T_MainVyp& window, kx::T_Vypocet& editor) {
        return Odstupy(editor, window, out, {4, 5});
    });
    return ok;
}
