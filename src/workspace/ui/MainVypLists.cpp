// The compartment and room lists of the calculation window: titles, selecting a room, deleting,
// renaming, sorting and moving rooms between compartments.
#include "model/base/Klice.h"
#include "workspace/ui/MainVyp.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/EditorPieces.h"

#include <QAction>
#include <QDropEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Shortened to the title panel's width divided by 19 and multiplied by 9, in the label's font.
QString Zkratit(const QString& text, const QLabel& label)
{
    const QWidget* panel = label.parentWidget() ? label.parentWidget() : &label;
    return TextOutput(text, panel->width() / 19 * 9, label.font());
}

QAction* AddItem(QMenu* menu, const QString& text, const QString& name)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}

// The list box does not act on its own: its insertion or deletion request ends silently.
[[noreturn]] void SilentAbort()
{
    throw EAbort();
}

} // namespace

void T_MainVyp::CreateListMenus()
{
    QMenu* del = fPmUseky->addMenu(u"&Odstranit úsek"_s);
    del->setObjectName(u"mnDelUsek"_s);
    connect(AddItem(del, u"&Bez místností..."_s, u"mnDelUsekBez"_s), &QAction::triggered, this, [this] { DeleteUsek(); });
    connect(AddItem(del, u"&Včetně místností..."_s, u"Vetnmstnost1"_s), &QAction::triggered, this,
            [this] { DeleteUsekVcetneMistnosti(); });
    connect(AddItem(fPmUseky, u"Přejmenovat úsek"_s, u"mnRenameUsek"_s), &QAction::triggered, this, [this] {
        if (tPol* usek = fUseky->AktUsek()) {
            // The plain name is edited, not the visible one.
            fLbUseky->currentItem()->setText(usek->Name);
            fLbUseky->EditItem();
        }
    });
    connect(fPmUseky, &QMenu::aboutToShow, this, [this, del] { del->setEnabled(fUseky->Count() > 0); });

    connect(AddItem(fPmMistnosti, u"Přejmenovat místnost"_s, u"mnRenameMistnost"_s), &QAction::triggered, this,
            [this] { fLbMistnosti->EditItem(); });
    QAction* delRoom = AddItem(fPmMistnosti, u"&Odstranit místnost..."_s, u"mnDelMistnost"_s);
    connect(delRoom, &QAction::triggered, this, [this] { DeleteMistnost(); });
    QAction* sortRooms = AddItem(fPmMistnosti, u"Setřídit seznam"_s, u"mnSetriditMistnosti"_s);
    connect(sortRooms, &QAction::triggered, this, [this] { SetriditMistnosti(); });
    connect(fPmMistnosti, &QMenu::aboutToShow, this, [this, delRoom, sortRooms] {
        delRoom->setEnabled(fMistnosti->Count() > 0);
        sortRooms->setEnabled(fMistnosti->AktPol() != nullptr);
    });

    fMnMetoda2 = new QMenu(this);
    fMnMetoda2->setObjectName(u"mnMetoda2"_s);
    QAction* metoda2 = AddItem(fMnMetoda2, u"Metoda2"_s, u"Metoda21"_s);
    metoda2->setCheckable(true);
    QAction* metoda3 = AddItem(fMnMetoda2, u"Metoda3"_s, u"Metoda31"_s);
    metoda3->setCheckable(true);
    metoda3->setVisible(false);
    connect(metoda2, &QAction::triggered, this, [this] { ToggleMetoda2(); });
    connect(fMnMetoda2, &QMenu::aboutToShow, this, [this, metoda2, metoda3] {
        auto* usek = dynamic_cast<tUsek*>(fUseky->AktUsek());
        auto cteni = CteniDokumentu();
        metoda2->setChecked(usek && usek->Metoda2());
        metoda3->setChecked(usek && usek->Metoda3());
    });
    fLbUsek->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fLbUsek, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { fMnMetoda2->popup(fLbUsek->mapToGlobal(at)); });

    // Drags carry the objects' GUIDs; the targets find the objects in the lists by them.
    for (TJustListBox* box : {fLbUseky, fLbMistnosti}) {
        box->DragKeys = GUIDyRadku(*box);
        box->setDragEnabled(true);
        box->setAcceptDrops(true);
        box->viewport()->setAcceptDrops(true);
        box->viewport()->installEventFilter(this);
    }
    fPnNMistnosti->parentWidget()->installEventFilter(this);

    // The keys of the list boxes: Delete asks through the window's command, F2 renames in place.
    fLbUseky->OnBeforeDelete = [this](QObject*) {
        DeleteUsek();
        SilentAbort();
    };
    // The insert key makes a new compartment through the window's command.
    fLbUseky->SetCanInsert(true);
    fLbUseky->OnBeforeInsert = [this](QObject*) {
        mnNewUsekClick();
        SilentAbort();
    };
    fLbUseky->OnAfterChange = [this](QObject*) {
        if (QListWidgetItem* item = fLbUseky->currentItem())
            RenameItem(fLbUseky, item->text());
    };
    fLbMistnosti->OnBeforeDelete = [this](QObject*) {
        DeleteMistnost();
        SilentAbort();
    };
    // Rooms are made in the compartment editor.
    fLbMistnosti->OnBeforeInsert = [](QObject*) { SilentAbort(); };
    fLbMistnosti->OnAfterChange = [this](QObject*) {
        if (QListWidgetItem* item = fLbMistnosti->currentItem())
            RenameItem(fLbMistnosti, item->text());
    };
}

bool T_MainVyp::eventFilter(QObject* watched, QEvent* e)
{
    // A press on the compartment's title offers the buildings it may move to.
    if (watched == fPnNUseku && fPnNUseku && e->type() == QEvent::MouseButtonPress
        && fStavba->InfoPage()->VicObjektu()) {
        PopupBudovy(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return true;
    }
    // The results keep fitting the area as it grows or shrinks.
    if (watched == fPnUsek && fPnUsek && e->type() == QEvent::Resize && fVysledkyPR)
        FitVysledky();
    // A click on the compartment's area itself, not on what it holds, renames in bulk.
    if (watched == fPnUsek && fPnUsek && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        if (m->button() == Qt::LeftButton && fPnUsek->rect().contains(at) && !fPnUsek->childAt(at)) {
            HromadnePrejmenovatPU();
            return true;
        }
    }
    if (watched == fVysledkyPR && fVysledkyPR && e->type() == QEvent::FocusOut)
        fVysledkyPR->clearSelection();
    // The room's title follows its panel's width; the texts are the ones already read.
    if (fPnNMistnosti && watched == fPnNMistnosti->parentWidget() && e->type() == QEvent::Resize)
        ZkratitNadpisMistnosti();
    if (!fLbUseky || !fLbMistnosti || (watched != fLbUseky->viewport() && watched != fLbMistnosti->viewport()))
        return CalcWindow::eventFilter(watched, e);
    if (e->type() != QEvent::DragEnter && e->type() != QEvent::DragMove && e->type() != QEvent::Drop)
        return CalcWindow::eventFilter(watched, e);
    auto* d = static_cast<QDropEvent*>(e);
    QStringList guids;
    TJustListBox* source = TJustListBox::DragSource(d->mimeData(), *this, &guids);
    const bool rooms = source && source->property("tag").toInt() == 1 && !guids.isEmpty();
    bool accepted = false;
    int row = -1;
    if (watched == fLbUseky->viewport()) {
        // Rooms onto a compartment, or a compartment onto another one's place.
        row = fLbUseky->DropRow(d->position());
        const bool usek = source == fLbUseky && guids.size() == 1 && row >= 0
                          && fUseky->IndexOfGUID(guids.first()) >= 0 && fUseky->IndexOfGUID(guids.first()) != row;
        accepted = rooms && (row >= 0 || e->type() == QEvent::DragEnter);
        accepted = accepted || usek || (source == fLbUseky && e->type() == QEvent::DragEnter);
    } else {
        // Rooms of the editor's list onto the room list.
        accepted = rooms && source != fLbMistnosti;
    }
    if (!accepted) {
        d->ignore();
        return true;
    }
    // The target does the move: the source list box is told a copy, so it removes nothing.
    d->setDropAction(Qt::CopyAction);
    d->accept();
    if (e->type() != QEvent::Drop)
        return true;
    if (watched == fLbMistnosti->viewport()) {
        DropMistnostiMimoUseky(guids);
    } else if (source == fLbUseky) {
        DropUsek(guids.first(), row);
    } else if (row >= 0) {
        QList<tPol*> dropped;
        for (const QString& guid : guids)
            if (tPol* room = fMistnosti->rPol(fMistnosti->IndexOfGUID(guid)))
                dropped << room;
        DropMistnosti(dropped, row);
    }
    return true;
}

void T_MainVyp::UpdateNadpisUseku()
{
    tPol* usek = fUseky ? fUseky->AktUsek() : nullptr;
    if (!usek)
        return;
    auto cteni = CteniDokumentu();
    fLbUsek->setText(u' ' + usek->VisibleName());
}

void T_MainVyp::UpdateNormuM()
{
    auto* room = dynamic_cast<tMistnost*>(fMistnosti ? fMistnosti->AktMistnost() : nullptr);
    if (!room) {
        fNadpisMistnosti.clear();
        fNormaMistnosti.clear();
        ZkratitNadpisMistnosti();
        return;
    }
    auto zapis = ZapisDokumentu();
    QPalette p = fPnNMistnosti->palette();
    p.setColor(QPalette::WindowText, room->JeKandidat() ? QColor(128, 0, 0) : QColor(Qt::black));
    fPnNMistnosti->setPalette(p);
    fNadpisMistnosti = room->Name;
    fPnNMistnosti->setToolTip(ZalomitHint(room->Name));
    QString norma = u"místnost není v úseku  "_s;
    if (tPol* usek = room->Usek()) {
        room->WriteStr(klic::NazevUseku, usek->Name);
        const tNormaInfo* info = NormaInfo(usek->Norma);
        norma = Format(u"%s - %s  ", {usek->Name, info ? QString::fromUtf16(info->menuCaption) : QString()});
    }
    fNormaMistnosti = norma;
    ZkratitNadpisMistnosti();
}

void T_MainVyp::ZkratitNadpisMistnosti()
{
    fPnNMistnosti->setText(fNadpisMistnosti.isEmpty() ? QString() : u' ' + Zkratit(fNadpisMistnosti, *fPnNMistnosti));
    fLbNorma->setText(Zkratit(fNormaMistnosti, *fLbNorma));
}

bool T_MainVyp::GoToMistnost(tPol* room)
{
    const int at = room ? fMistnosti->IndexOfGUID(room->ReadGUID()) : -1;
    if (at < 0)
        return false;
    fLbMistnosti->clearSelection();
    if (fLbMistnosti->currentRow() != at)
        fLbMistnosti->setCurrentRow(at);
    fLbMistnosti->item(at)->setSelected(true);
    UpdateNormuM();
    return true;
}

void T_MainVyp::MoveMistnost(tPol* room, tPol* oldUsek, tPol* newUsek)
{
    if (!room || oldUsek == newUsek)
        return;
    auto zapis = ZapisDokumentu();
    const QString guid = room->ReadGUID();
    auto* to = dynamic_cast<tUsek*>(newUsek);
    bool zmenaTridy = true;
    if (auto* from = dynamic_cast<tUsek*>(oldUsek)) {
        from->ReleaseMistnost(*room);
        // The list is stored at once: a save writes only the shown compartment.
        from->ZapisMistnosti();
        zmenaTridy = to && RodinaNormy(from->Norma) != RodinaNormy(to->Norma);
        RecalcUsek(*from);
    }
    if (!to)
        return;
    // A room of another family is made anew in the new compartment's family, under its GUID.
    if (zmenaTridy && RodinaNormy(to->Norma) != 0)
        ZmenaNormyMistnosti(to->Norma, {tPolItem{room->Name, room}});
    if (tPol* now = fMistnosti->rPol(fMistnosti->IndexOfGUID(guid)))
        to->ApendMistnost(*now);
    to->ZapisMistnosti();
    RecalcUsek(*to);
    UpdateNormuM();
    UpdateStavy();
    wZmena(true);
}

void T_MainVyp::RecalcUsek(tPol& usek)
{
    auto zapis = ZapisDokumentu();
    try {
        usek.Vypocet();
    } catch (const ECalcError& e) {
        usek.SetErrorStr(e.message());
    }
}

void T_MainVyp::DropMistnosti(const QList<tPol*>& rooms, int row)
{
    tPol* target = fUseky->rPol(row);
    if (!target)
        return;
    // The rooms are moved on the main thread, which calculates both compartments.
    WaitVypocet();
    auto zapis = ZapisDokumentu();
    QStringList guids;
    for (tPol* room : rooms)
        if (room)
            guids << room->ReadGUID();
    // Each room by its GUID: a move may remake the rooms moved before.
    for (const QString& guid : guids)
        if (auto* room = dynamic_cast<tMistnost*>(fMistnosti->rPol(fMistnosti->IndexOfGUID(guid))))
            MoveMistnost(room, room->Usek(), target);
    fLbMistnosti->clearSelection();
    wZmena(true);
}

void T_MainVyp::DropUsek(const QString& guid, int row)
{
    const int from = fUseky->IndexOfGUID(guid);
    if (from < 0 || row < 0 || row >= fUseky->Count() || from == row)
        return;
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        fUseky->WritePol();
        fUseky->Old = -1;
        fUseky->MovePol(from, row);
        // Shown afresh from where it went.
        UsekClick();
        UpdateStavy();
    }
    wZmena(true);
}

void T_MainVyp::DropMistnostiMimoUseky(const QStringList& guids)
{
    if (guids.isEmpty())
        return;
    // The compartments are recalculated on the main thread.
    WaitVypocet();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto finally = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        UpdateStavy();
        wZmena(true);
    });
    auto zapis = ZapisDokumentu();
    for (qsizetype i = guids.size() - 1; i >= 0; --i) {
        auto* room = dynamic_cast<tMistnost*>(fMistnosti->rPol(fMistnosti->IndexOfGUID(guids[i])));
        if (auto* usek = room ? dynamic_cast<tUsek*>(room->Usek()) : nullptr) {
            usek->ReleaseMistnost(*room);
            usek->ZapisMistnosti();
            RecalcUsek(*usek);
        }
    }
    UpdateNormuM();
}

void T_MainVyp::SetriditMistnosti()
{
    tPol* selected = fMistnosti->AktPol();
    if (!selected)
        return;
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        fMistnosti->WritePol();
        QStringList texts;
        for (const tPolItem& item : fMistnosti->Items())
            texts << item.text;
        QList<tPol*> order;
        for (int i : TJustListBox::SortedOrder(texts))
            order << fMistnosti->Items()[i].object;
        fMistnosti->Reorder(order);
        fMistnosti->wIndex(fMistnosti->IndexOfGUID(selected->ReadGUID()));
        fMistnosti->Write();
        MistnostClick();
        UpdateStavy();
    }
    wZmena(true);
}

void T_MainVyp::DeleteUsek()
{
    if (!fUseky->AktUsek())
        return;
    WaitVypocet();
    bool erased = false;
    QString guid;
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        guid = fUseky->AktUsek()->ReadGUID();
        erased = fUseky->ErasePol();
        if (erased) {
            fStavba->Tables().DeleteData(guid);
            fUseky->Old = -1;
            UsekClick();
            UpdateUseky();
        }
    }
    AfterDelete();
    if (erased)
        wZmena(true);
}

void T_MainVyp::DeleteUsekVcetneMistnosti()
{
    auto* usek = dynamic_cast<tUsek*>(fUseky->AktUsek());
    if (!usek)
        return;
    if (MsgBox(u"Pozor"_s,
               Format(u"Opravdu chcete vymazat \"%s\" včetně všech místností požárního úseku?", {usek->Name}), mbYesNo,
               mbNo, mbxError) != mrYes)
        return;
    WaitVypocet();
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        Hint(u"Odstraňuji..."_s);
        auto finally = qScopeGuard([this] { Hint(QString()); });
        const QList<tPolItem> rooms = usek->MojeMistnosti();
        for (const tPolItem& item : rooms)
            if (GoToMistnost(item.object))
                fMistnosti->DeletePol();
        const QString guid = usek->ReadGUID();
        fUseky->DeletePol();
        fStavba->Tables().DeleteData(guid);
        UsekClick();
        UpdateUseky();
    }
    AfterDelete();
    wZmena(true);
}

void T_MainVyp::DeleteMistnost()
{
    if (!fMistnosti->AktPol())
        return;
    // The room's compartment is recalculated on the main thread.
    WaitVypocet();
    bool erased = false;
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        auto* room = dynamic_cast<tMistnost*>(fMistnosti->AktPol());
        auto* usek = room ? dynamic_cast<tUsek*>(room->Usek()) : nullptr;
        erased = fMistnosti->ErasePol();
        // The compartment it left may be another than the shown one, which alone the change
        // recalculates: its results and its item's state follow now, as after a move.
        if (erased && usek) {
            RecalcUsek(*usek);
            UpdateStavy();
        }
        UpdateUseky();
    }
    AfterDelete();
    if (erased)
        wZmena(true);
}

void T_MainVyp::AfterDelete()
{
    // The editor area and the room panel are there only while their list has items.
    fEditory->setVisible(fUseky->Count() > 0);
    fPnMistnost->setVisible(fMistnosti->Count() > 0);
    if (fUseky->Count() == 0) {
        fVysledkyPR->clear();
        fLbUsek->clear();
    }
    if (fMistnosti->Count() == 0)
        UpdateNormuM();
}

void T_MainVyp::RenameItem(TJustListBox* box, const QString& text)
{
    tSeznam* list = box == fLbUseky ? static_cast<tSeznam*>(fUseky.get()) : fMistnosti.get();
    {
        auto zapis = ZapisDokumentu();
        try {
            list->ChangeName(text);
        } catch (const EAbort&) {
            // Unchanged: nothing to do.
            UpdateUseky();
            return;
        }
        UpdateUseky();
        UpdateNadpisUseku();
        UpdateNormuM();
    }
    wZmena(true);
}

void T_MainVyp::ToggleMetoda2()
{
    auto* usek = dynamic_cast<tUsek*>(fUseky->AktUsek());
    if (!usek)
        return;
    {
        auto zapis = ZapisDokumentu();
        usek->SetMetoda2(!usek->Metoda2());
        UpdateStavy();
    }
    wZmena(true);
}

} // namespace kx
