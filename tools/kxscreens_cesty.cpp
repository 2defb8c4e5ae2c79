// Pictures of the escape-route page of both family editors and of the portable-extinguisher
// page, each in its own calculation window over a copy of an example document.
#include "kxscreens_example.h"
#include "core/datafile/DataFile.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/common/Usek.h"
#include "model/common/Varianta.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/HasiciPristrojePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Waits 300 ms with the event loop running, so that pending layout and paint events are handled
// before the picture is taken. A failed save is printed to stderr and returned, not thrown, so the
// caller can go on to its next picture.
bool Grab(QWidget& w, const QDir& out, const QString& name)
{
    QTest::qWait(300);
    const QString file = out.filePath(name + u".png"_s);
    const bool ok = w.grab().save(file);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "saved" : "cannot save", qPrintable(file));
    return ok;
}

// A window over a copy of the example with its first compartment of the family (2 or 4) current.
struct tOkno
{
    // Declared before the window because members are destroyed in reverse order: the window over
    // the copied document goes first, the directory with the copy after it.
    QTemporaryDir dir;
    std::unique_ptr<kx::T_MainVyp> window;
    kx::T_Vypocet* editor = nullptr;

    // Returns false when the copy cannot be opened, no compartment is current, no editor exists
    // for its Norma, or the window is not exposed before Qt's timeout. The callers use editor only
    // after a true result.
    bool Open(const QDir& examples, const QString& name, int family)
    {
        window = kxscreens::OpenExampleCopy(dir, examples, name);
        if (!window)
            return false;
        window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
        const QList<kx::tPolItem>& useky = window->Useky()->Items();
        // Norma 2 and 33 count as family 2, any other value as the other family. With family 4, a
        // compartment of Norma 33 gives true == false and is passed over, while Norma 4 gives
        // false == false and is taken. Without a match the selection stays as it was.
        for (int i = 0; i < useky.size(); ++i)
            if ((useky[i].object->Norma == 2 || useky[i].object->Norma == 33) == (family == 2)) {
                // The item index doubles as the list row, so both must keep the same order.
                // AktUsek() below is read only after this selection.
                window->findChild<kx::TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
                break;
            }
        kx::tPol* usek = window->Useky()->AktUsek();
        editor = usek ? window->AktVypocet(usek->Norma) : nullptr;
        if (!editor)
            return false;
        window->resize(1200, 860);
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

bool Cesty02(const QDir& examples, const QDir& out)
{
    tOkno o;
    if (!o.Open(examples, u"kancelare"_s, 2))
        return false;
    o.editor->pcUseky->setCurrentWidget(o.editor->tsCesty);
    o.editor->ListBoxOf(4)->setCurrentRow(0);
    o.editor->ListBoxOf(5)->setCurrentRow(1);
    kx::tCestyPage& p = *o.editor->CestyPage();
    p.pcCestyExt->setCurrentWidget(p.tsExtEdit);
    bool ok = Grab(*o.window, out, u"editor02-cesty"_s);
    // The gallery inputs of an unprotected route.
    p.TypPavlace->setCurrentIndex(1);
    // QComboBox emits activated only for a user's choice, so the handler is called directly after
    // the index is set from code.
    p.TypPavlaceClick();
    p.pcCestyExt->setCurrentWidget(p.tsPavlace);
    // The &= does not short-circuit, so this picture is taken even when the first one failed.
    ok &= Grab(*o.window, out, u"editor02-cesty-pavlace"_s);
    o.window->wZmena(false);
    o.window->close();
    return ok;
}

bool Cesty04(const QDir& examples, const QDir& out)
{
    tOkno o;
    if (!o.Open(examples, u"dilna"_s, 4))
        return false;
    // A partly protected route as the new-variant dialog makes it.
    auto* usek = dynamic_cast<kx::tUsek*>(o.window->Useky()->AktUsek());
    kx::tSeznamVar& list = usek->VCesty();
    kx::tPol& v = list.Append(usek->CreateVarCesty(u"Únik z dílny"_s));
    v.MakeNew();
    v.WriteInteger(u"TypCesty"_s, 2);
    // Selects the route just appended: with one route there before, Count() is now 2 and the index
    // 1. The editor is given the list only after this.
    list.wIndex(list.Count() - 1);
    o.editor->ChangeSeznam(list);
    o.editor->pcUseky->setCurrentWidget(o.editor->tsCesty);
    o.editor->NewItem(4);
    kx::tCestyPage& p = *o.editor->CestyPage();
    p.PocOsobSamPoh->SetInteger(20);
    p.DelkaCesty->SetFloat(12);
    p.SirkaCesty->SetFloat(1.5);
    // The three inputs above were set from code, so the calculation is called explicitly before
    // the picture is taken.
    o.editor->VypocetCesty();
    const bool ok = Grab(*o.window, out, u"editor04-cesty"_s);
    o.window->wZmena(false);
    o.window->close();
    return ok;
}

bool Hasicaky(const QDir& examples, const QDir& out)
{
    tOkno o;
    if (!o.Open(examples, u"kancelare"_s, 2))
        return false;
    o.editor->pcUseky->setCurrentWidget(o.editor->tsHasicaky);
    kx::tHasiciPristrojePage& p = *o.editor->HasiciPristrojePage();
    p.PocitatPHP->click();
    p.TypPozaruPHP->setCurrentIndex(5);
    p.TypPozaruClick();
    // An empty table has no item at (0, 0); QTableWidget::item would return null there.
    if (p.PHP->rowCount() > 0)
        p.PHP->item(0, 0)->setText(u"2"_s);
    const bool ok = Grab(*o.window, out, u"editor-hasicaky"_s);
    o.window->wZmena(false);
    o.window->close();
    return ok;
}

} // namespace

// Each page gets its own window and document copy, so the three calls do not depend on one another
// and all run even after a failure.
bool SaveRoutePageScreens(const QDir& out, const QDir& examples)
{
    bool ok = Cesty02(examples, out);
    ok &= Cesty04(examples, out);
    ok &= Hasicaky(examples, out);
    return ok;
}
