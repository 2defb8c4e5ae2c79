// Pictures of the ČSN 73 0804 editor: the room panel with a room of a production compartment and
// the fire-risk inputs of a garage and of a warehouse compartment, each in its own calculation
// window over a copy of the example document.
#include "kxscreens_widget.h"
#include "kxscreens_example.h"
#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Expects a window already on screen: Example shows it and waits for its exposure before the first
// call.
bool Grab(QWidget& w, const QDir& out, const QString& name)
{
    return kxscreens::GrabShown(w, out, name);
}

// One example's first ČSN 73 0804 compartment with rooms and its first room, in the editor.
bool Example(const QDir& examples, const QString& name, const QDir& out, bool roomPanel)
{
    // Declared before the window, so on every return path the window is destroyed before the
    // directory holding its document.
    QTemporaryDir dir;
    const std::unique_ptr<kx::T_MainVyp> window = kxscreens::OpenExampleCopy(dir, examples, name);
    if (!window)
        return false;
    const QList<kx::tPolItem>& useky = window->Useky()->Items();
    // Takes the first compartment whose Norma is not 2 and which has rooms; the room test matters
    // because first() below must not be called on an empty list.
    for (int i = 0; i < useky.size(); ++i)
        if (auto* u = dynamic_cast<kx::tUsek*>(useky[i].object); u && u->Norma != 2 && !u->MojeMistnosti().isEmpty()) {
            window->findChild<kx::TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
            break;
        }
    auto* usek = dynamic_cast<kx::tUsek*>(window->Useky()->AktUsek());
    if (!usek)
        return false;
    // The cast gives null both when there is no editor and when the editor is of another class, so
    // an unsuitable compartment ends here, before anything is shown.
    auto* editor = dynamic_cast<kx::T_Vypocet04*>(window->AktVypocet(usek->Norma));
    if (!editor)
        return false;
    window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
    window->resize(1200, 860);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    // The risk inputs and the room panel are worked with between EditOff() and EditOn(). An early
    // return added in this stretch would have to call EditOn() as well.
    window->EditOff();
    kx::WorkControls(window->Data(), false, editor->Riziko(), usek->Section());
    bool ok = true;
    if (roomPanel) {
        kx::tPol* room = usek->MojeMistnosti().first().object;
        const QList<kx::tPolItem>& rooms = window->Mistnosti()->Items();
        // The compartment's rooms and the window's rooms are separate lists, so the row is found
        // by comparing object pointers. A room that is first in its compartment may be fourth in
        // the window, which gives row 3.
        for (int i = 0; i < rooms.size(); ++i)
            if (rooms[i].object == room)
                window->findChild<kx::TJustListBox*>(u"lbMistnosti"_s)->setCurrentRow(i);
        editor->MistnostPanel()->Work(window->Data(), room->Section(), false);
        editor->MainPc->setCurrentWidget(editor->tsMistnosti);
        ok &= Grab(*window, out, u"editor04-mistnost-%1"_s.arg(name));
    }
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    editor->pcUseky->setCurrentWidget(editor->tsUsek);
    // This picture is taken with or without the room panel. The example's name keeps the files
    // apart: "sklad" gives editor04-riziko-sklad.
    ok &= Grab(*window, out, u"editor04-riziko-%1"_s.arg(name));
    window->EditOn();
    window->close();
    return ok;
}

} // namespace

// The workshop and the warehouse give two pictures each, the garage only the risk inputs, five in
// all. A failure in one example does not stop the next.
bool SaveEditor04Screens(const QDir& out, const QDir& examples)
{
    bool ok = Example(examples, u"dilna"_s, out, true);
    ok &= Example(examples, u"garaze"_s, out, false);
    ok &= Example(examples, u"sklad"_s, out, true);
    return ok;
}
