// Pictures of every page of both family editors: an example's first compartment of the family
// with rooms, in its own calculation window, on each page the compartment editor shows, and its
// first room on the room page.
#include "kxscreens_widget.h"
#include "kxscreens_example.h"
#include "core/ui/JustListBox.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"

#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Works on a window that Rodina has already shown and waited for.
bool Grab(QWidget& w, const QDir& out, const QString& name)
{
    return kxscreens::GrabShown(w, out, name);
}

// Returns false without any picture when the example cannot be opened, no suitable compartment or
// editor is found, or the window is not exposed in time. After that point a failed picture only
// clears ok and the remaining pages are still taken.
bool Rodina(const QDir& examples, const QString& example, int family, const QDir& out)
{
    QTemporaryDir dir;
    const std::unique_ptr<kx::T_MainVyp> window = kxscreens::OpenExampleCopy(dir, examples, example);
    if (!window)
        return false;
    const QList<kx::tPolItem>& useky = window->Useky()->Items();
    // Stops at the first compartment that belongs to the family and has rooms. The room test is
    // needed because first() is called on that list further down.
    for (int i = 0; i < useky.size(); ++i)
        if (auto* u = dynamic_cast<kx::tUsek*>(useky[i].object);
            u && kx::RodinaNormy(u->Norma) == family && !u->MojeMistnosti().isEmpty()) {
            window->findChild<kx::TJustListBox*>(u"lbUseky"_s)->setCurrentRow(i);
            break;
        }
    auto* usek = dynamic_cast<kx::tUsek*>(window->Useky()->AktUsek());
    // The loop leaves the selection unchanged when nothing matches, so the family is tested again
    // on the compartment that is really current. A wrong one would put pictures of one family
    // under the other's prefix.
    if (!usek || kx::RodinaNormy(usek->Norma) != family)
        return false;
    kx::T_Vypocet* editor = window->AktVypocet(usek->Norma);
    if (!editor)
        return false;
    window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
    window->resize(1200, 860);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return false;
    bool ok = true;
    const QString prefix = family == 2 ? u"stranky02-"_s : u"stranky04-"_s;
    editor->MainPc->setCurrentWidget(editor->tsUseky);
    // The pages the compartment editor shows, as the pictures name them.
    const std::pair<QWidget*, const char16_t*> pages[] = {
        {editor->tsUsek, u"riziko"},     {editor->tsKonstrukce, u"konstrukce"}, {editor->tsCesty, u"cesty"},
        {editor->tsOdstupy, u"odstupy"}, {editor->tsHasicaky, u"zasah"},
    };
    for (const auto& [page, name] : pages) {
        // indexOf gives -1 for a page that is not in the tab widget. Such a page, or one whose tab
        // is hidden, is skipped and does not count as a failure, so there can be fewer than five
        // page pictures.
        const int index = editor->pcUseky->indexOf(page);
        if (index < 0 || !editor->pcUseky->isTabVisible(index))
            continue;
        editor->pcUseky->setCurrentIndex(index);
        // The prefix and the short name form the file name: family 2 and "riziko" give
        // stranky02-riziko.
        ok &= Grab(*window, out, prefix + QString::fromUtf16(name));
    }
    editor->pcUseky->setCurrentIndex(0);
    kx::tPol* room = usek->MojeMistnosti().first().object;
    const QList<kx::tPolItem>& rooms = window->Mistnosti()->Items();
    // Finds the row by object pointer, because a room's position in its compartment need not be
    // its position in the window's list.
    for (int i = 0; i < rooms.size(); ++i)
        if (rooms[i].object == room)
            window->findChild<kx::TJustListBox*>(u"lbMistnosti"_s)->setCurrentRow(i);
    // The window shows the room panel on its rooms page.
    window->pcMain()->setCurrentIndex(kx::T_MainVyp::pgMistnosti);
    ok &= Grab(*window, out, prefix + u"mistnost"_s);
    window->close();
    return ok;
}

} // namespace

// The two families come from different examples, and their different prefixes keep the second run
// from overwriting the pictures of the first.
bool SaveEditorPageScreens(const QDir& out, const QDir& examples)
{
    bool ok = Rodina(examples, u"kancelare"_s, 2, out);
    ok &= Rodina(examples, u"dilna"_s, 4, out);
    return ok;
}
