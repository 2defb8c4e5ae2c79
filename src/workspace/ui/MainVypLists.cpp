// The compartment and room lists of the calculation window: titles, selecting a room, deleting,
// renaming, sorting and moving rooms between compartments.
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

#include <QAction>
#include <QDropEvent>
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
    connect(fPmMistnosti, &QMenu::aboutToShow, this,
            [this, delRoom] { delRoom->setEnabled(fMistnosti->Count() > 0); });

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

    fLbMistnosti->setDragEnabled(true);
    fLbMistnosti->setDragDropMode(QAbstractItemView::DragOnly);
    fLbUseky->setAcceptDrops(true);
    fLbUseky->viewport()->setAcceptDrops(true);
    fLbUseky->viewport()->installEventFilter(this);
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
    // The room's title follows its panel's width; the texts are the ones already read.
    if (fPnNMistnosti && watched == fPnNMistnosti->parentWidget() && e->type() == QEvent::Resize)
        ZkratitNadpisMistnosti();
    if (!fLbUseky || watched != fLbUseky->viewport())
        return CalcWindow::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDropEvent*>(e);
        const bool rooms = d->source() == fLbMistnosti && !fLbMistnosti->selectedItems().isEmpty();
        const bool onItem = fLbUseky->indexAt(d->position().toPoint()).isValid();
        if (rooms && (onItem || e->type() == QEvent::DragEnter))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const int row = fLbUseky->indexAt(d->position().toPoint()).row();
        if (d->source() == fLbMistnosti && row >= 0) {
            QList<tPol*> rooms;
            for (QListWidgetItem* item : fLbMistnosti->selectedItems())
                rooms << static_cast<tPol*>(fLbMistnosti->ItemObject(fLbMistnosti->row(item)));
            d->acceptProposedAction();
            DropMistnosti(rooms, row);
        }
        return true;
    }
    default:
        return CalcWindow::eventFilter(watched, e);
    }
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
        room->WriteStr(u"NazevUseku"_s, usek->Name);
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
    bool erased = false;
    {
        auto zapis = ZapisDokumentu();
        tEditOff off(fZmeny);
        erased = fMistnosti->ErasePol();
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
