// The calculation window's commands that make compartments, edit one room in a dialog and keep
// the editors' layout in the document.
#include "model/base/Klice.h"
#include "workspace/ui/MainVyp.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/ui/JustListBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "workspace/Budovy.h"
#include "workspace/KonstrukceTables.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/SkladTextuPanel.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/Pracuji.h"
#include "workspace/ui/editor/Vypocet02.h"

#include <QBoxLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A control of a splitter takes a size along the splitter's axis; its neighbour gives or takes
// the difference.
void SetSplitSize(QWidget* control, int size)
{
    auto* split = qobject_cast<QSplitter*>(control->parentWidget());
    if (!split) {
        control->resize(control->width(), size);
        return;
    }
    QList<int> sizes = split->sizes();
    const int at = split->indexOf(control);
    if (at < 0 || at >= sizes.size())
        return;
    const int delta = size - sizes[at];
    sizes[at] = size;
    if (at + 1 < sizes.size())
        sizes[at + 1] = std::max(0, sizes[at + 1] - delta);
    split->setSizes(sizes);
}

} // namespace

// --- New compartments ---

void T_MainVyp::SetNewUsekName(const QString& name)
{
    if (fUseky)
        fUseky->NewItemName = name;
}

bool T_MainVyp::mnNewUsekClick()
{
    if (!fUseky)
        return false;
    {
        // Creating writes the new compartment's section: no calculation reads meanwhile.
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        const int count = fUseky->Count();
        QString budova;
        if (!fStavba->Budovy().IsEmpty())
            budova = fStavba->Budovy().aBudova().ReadGUID();
        try {
            fUseky->CreatePol();
        } catch (const EAbort&) {
            // The name dialog was cancelled: nothing was made.
        }
        auto* usek = dynamic_cast<tUsek*>(fUseky->AktUsek());
        if (!usek || fUseky->Count() == count)
            return false;
        if (!budova.isEmpty())
            usek->SetBudova(budova);
        const QString guid = usek->ReadGUID();
        // The item shows the name with its building.
        UpdateNazvyUseku(false);
        UpdateUseky();
        // The construction's patterns are offered for the new compartment.
        if (fStavba->Tables().JeVzor())
            NewUseMaterial(0, guid);
    }
    wZmena(true);
    return true;
}

void T_MainVyp::NovyRodinnyDomek()
{
    if (!fUseky || fUseky->Count() > 0 || !EditActive())
        return;
    SetNewUsekName(u"Rodinný domek"_s);
    const auto clear = qScopeGuard([this] { SetNewUsekName(QString()); });
    LastNewNorma = nCSN730833;
    wNorma(nCSN730833);
    if (!mnNewUsekClick())
        return;
    auto* editor = dynamic_cast<T_Vypocet02*>(AktVypocet(nCSN730833));
    if (!editor)
        return;
    {
        auto zapis = ZapisDokumentu();
        editor->VytvorRD();
        // The family house's inputs are the compartment's from the start.
        if (fUseky->AktPol())
            fUseky->WritePol();
    }
    wZmena(true);
}

void T_MainVyp::NovyUsekSMistnosti()
{
    auto* room = dynamic_cast<tMistnost*>(fMistnosti ? fMistnosti->AktMistnost() : nullptr);
    if (!room || !fUseky->AktUsek())
        return;
    // The rooms are moved on the main thread, which calculates both compartments.
    WaitVypocet();
    const QString guid = room->ReadGUID();
    {
        tEditOff off(fZmeny);
        const int count = fUseky->Count();
        DuplikUsek(false);
        tPol* novy = fUseky->AktUsek();
        // A cancelled name leaves the room as it was, its representative mark included.
        if (fUseky->Count() == count || !novy)
            return;
        // The copy may have remade the room: it is looked up by its GUID.
        if (auto* now = dynamic_cast<tMistnost*>(fMistnosti->rPol(fMistnosti->IndexOfGUID(guid)))) {
            {
                auto zapis = ZapisDokumentu();
                now->NulujZastupce();
                now->WriteInteger(klic::PodlUsekM, 1);
            }
            MoveMistnost(now, now->Usek(), novy);
        }
        UpdateUseky();
    }
    wZmena(true);
}

// --- One room in a dialog ---

int T_MainVyp::EditMistnost(tPol* room, int mode)
{
    if (!GoToMistnost(room))
        return 2;
    fAktivniStranka = pgMistnosti;
    const auto back = qScopeGuard([this] { fAktivniStranka = -1; });
    // The floating room window stores its size once: the dialog takes that size.
    if (_Ini().ReadInteger(u"_ShowForm"_s, u"Sirka"_s, 0) - 8 <= 0)
        T_ShowForm().close();
    // A stored size smaller than the panel needs (the floating window's first, empty size) is
    // none: the panel takes its natural size then.
    const QSize natural = fPnMistnost->sizeHint().expandedTo(fPnMistnost->minimumSizeHint());
    const int sirka = std::max(_Ini().ReadInteger(u"_ShowForm"_s, u"Sirka"_s, 0) - 8, natural.width());
    const int vyska = std::max(_Ini().ReadInteger(u"_ShowForm"_s, u"Vyska"_s, 0) - 16, natural.height());
    // The area field of the room editor docked now.
    QWidget* shown = fParentM->currentWidget();
    QWidget* plocha = shown ? shown->findChild<QWidget*>(u"PlochaM"_s) : nullptr;
    T_TempForm form(this);
    const int result = form.ShowPanel(u"Úprava místnosti"_s, fPnMistnost, plocha, std::max(0, sirka),
                                      std::max(0, vyska), mode, nullptr);
    DokonciVypocetMistnosti();
    // The room host goes back with the stretch it had beside its title.
    if (auto* box = qobject_cast<QBoxLayout*>(fPnMistnost->parentWidget() ? fPnMistnost->parentWidget()->layout()
                                                                            : nullptr))
        box->setStretchFactor(fPnMistnost, 1);
    return result;
}

void T_MainVyp::DokonciVypocetMistnosti()
{
    const int shown = std::exchange(fAktivniStranka, static_cast<int>(pgMistnosti));
    const auto back = qScopeGuard([this, shown] { fAktivniStranka = shown; });
    fZmeny.DokonciVypocet();
}

void T_MainVyp::SetMainIndex(int index)
{
    fAktivniStranka = index == fPcMain->currentIndex() ? -1 : index;
}

int T_MainVyp::ActiveMainPageIndex() const
{
    return fPcMain->currentIndex();
}

QList<tPol*> T_MainVyp::VolneMistnosti() const
{
    QList<tPol*> free;
    if (!fMistnosti)
        return free;
    for (const tPolItem& item : fMistnosti->Items())
        if (auto* room = dynamic_cast<tMistnost*>(item.object); room && !room->Usek())
            free.append(room);
    return free;
}

// --- The editors' layout ---

void T_MainVyp::SkladOff()
{
    if (TSkladTextuPanel* sklad = fStavba->SkladTextu())
        sklad->SkladOff();
}

void T_MainVyp::ChangeDesktop(QWidget* control, int handle)
{
    if (!control || !fMistnosti)
        return;
    // A write waits for the calculation: a page change must not lose its result.
    auto zapis = ZapisDokumentu(tZapisDokumentu::rzWait);
    const std::initializer_list<T_Vypocet*> editors{fVypocet02, fVypocet04};
    if (auto* pc = qobject_cast<QTabWidget*>(control); pc && handle < 0) {
        const QString name = pc->objectName();
        if (name.isEmpty())
            return;
        Data().WriteInteger(QString::fromUtf16(cDesktopSection), name, pc->currentIndex());
        for (T_Vypocet* editor : editors)
            if (auto* other = editor ? editor->ControlAs<QTabWidget>(name) : nullptr; other && other != pc) {
                const QSignalBlocker block(other);
                other->setCurrentIndex(std::min(pc->currentIndex(), other->count() - 1));
                if (other == editor->pcUseky)
                    editor->UpdatePage(other->currentIndex());
            }
        return;
    }
    auto* split = qobject_cast<QSplitter*>(control);
    if (!split || handle <= 0 || handle > split->count() - 1)
        return;
    // The handle resizes the control before it.
    QWidget* resized = split->widget(handle - 1);
    const QString name = resized ? resized->objectName() : QString();
    if (name.isEmpty())
        return;
    const int size = split->orientation() == Qt::Vertical ? resized->height() : resized->width();
    Data().WriteInteger(QString::fromUtf16(cDesktopSection), name, size);
    for (T_Vypocet* editor : editors)
        if (QWidget* other = editor ? editor->Control(name) : nullptr; other && other != resized)
            SetSplitSize(other, size);
}

} // namespace kx
