/*
 * Joins the editor's widgets to the model through small adapters. A panel moves a container's
 * controls to or from a data section, a page docks, shows and hides a part, and a list box view
 * mirrors a numbered list. List data flows both ways: the model calls ItemsChanged, which refills
 * the box, while a row chosen by the user goes through RowChanged to the model list and then to
 * the editor. The fFilling flag keeps the first path from setting off the second. Widgets are held
 * through guarded pointers, so calls after a widget is destroyed do nothing.
 */
#include "workspace/ui/editor/EditorPieces.h"

#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "model/common/Usek.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/CestyPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tHlavaVarianty HlavaVarianty(T_Vypocet& editor, QWidget* container, const QString& typName, const QStringList& typy,
                             const QString& tiskName, int list)
{
    auto* row = new QWidget(container);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 2, 4, 2);
    tHlavaVarianty h;
    h.typ = new QComboBox(row);
    h.typ->setObjectName(typName);
    h.typ->addItems(typy);
    h.typ->setCurrentIndex(0);
    h.typ->setEnabled(false);
    h.tisk = new QCheckBox(u"tisk"_s, row);
    h.tisk->setObjectName(tiskName);
    h.tisk->setChecked(true);
    h.tisk->setToolTip(u"Zaškrtněte, chcete-li variantu zobrazit ve výslené tabulce"_s);
    layout->addWidget(h.typ, 1);
    layout->addWidget(h.tisk);
    // The container must already have a layout here; the row is added to it without a check.
    container->layout()->addWidget(row);
    // clicked comes from the user's action and not from setChecked, so loading a variant into the
    // box neither writes it back nor marks a change.
    QObject::connect(h.tisk, &QCheckBox::clicked, &editor, [&editor, list] {
        if (editor.inEdit())
            if (tSeznam* variants = editor.SeznamNebo(list); variants && variants->AktPol())
                variants->AktPol()->Write();
        editor.wZmena(true);
    });
    return h;
}

void ShowItems(TJustListBox& box, const QList<tPolItem>& items, int index)
{
    // Texts and object pointers are compared row by row, so three old rows against four new items
    // rebuild at once, and a renamed item rebuilds too. An unchanged list keeps its rows and only
    // the selection is set.
    bool same = box.count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = box.item(i)->text() == items[i].text && box.ItemObject(i) == items[i].object;
    if (!same) {
        box.clear();
        for (const tPolItem& item : items)
            box.AddItem(item.text, item.object);
    }
    box.setCurrentRow(index);
}

std::function<QStringList(const QList<int>&)> GUIDyRadku(TJustListBox& box)
{
    // The function keeps a reference to the box and must not be called after the box is gone. Rows
    // without an object are skipped, so the result can be shorter than the rows given.
    return [&box](const QList<int>& rows) {
        QStringList guids;
        for (int row : rows)
            if (auto* p = static_cast<tPol*>(box.ItemObject(row)))
                guids << p->ReadGUID();
        return guids;
    };
}

// --- tEditorPanel ---

void tEditorPanel::Work(tDataFile& data, const QString& section, bool save)
{
    if (!fContainer)
        return;
    // Runs on loading only; saving must leave what the hook would reset.
    if (!save && BeforeRead)
        BeforeRead();
    WorkControls(data, save, fContainer, section);
}

void tEditorPanel::MakeNew(tDataFile& data)
{
    if (fContainer)
        WorkControlsEx(data, dwImplic, fContainer, QString::fromUtf16(cIMplicName));
}

// --- tEditorPage ---

bool tEditorPage::IsDocked() const
{
    if (!fPart)
        return false;
    // With a host, a part that lies in the stack behind another page does not count as docked.
    if (QStackedWidget* host = Host())
        return host->indexOf(fPart) >= 0 && host->currentWidget() == fPart;
    return !fPart->isHidden();
}

void tEditorPage::Dock()
{
    if (!fPart)
        return;
    if (QStackedWidget* host = Host()) {
        // The part is added to the stack once; later calls only bring it to the front.
        if (host->indexOf(fPart) < 0)
            host->addWidget(fPart);
        host->setCurrentWidget(fPart);
    }
    fPart->show();
}

void tEditorPage::HidePage()
{
    if (!fPart)
        return;
    if (QStackedWidget* host = Host()) {
        // The host's first page is its placeholder: the part stays docked but is not shown.
        if (host->currentWidget() == fPart)
            host->setCurrentIndex(0);
        return;
    }
    fPart->hide();
}

// --- tEditorListBox ---

tEditorListBox::tEditorListBox(T_Vypocet& editor, TJustListBox* box, int number)
    : fEditor(editor), fBox(box), fRaw(box), fGuard(box), fNumber(number)
{
    QObject::connect(box, &QListWidget::currentRowChanged, box, [this](int row) { RowChanged(row); });
}

QString tEditorListBox::NewItemName() const
{
    return Box() ? fBox->NewItemName : QString();
}

QList<tPolItem> tEditorListBox::ShownItems() const
{
    if (fNumber == 1) {
        auto* usek = dynamic_cast<tUsek*>(fEditor.Usek());
        return usek ? usek->MojeMistnosti() : QList<tPolItem>();
    }
    tSeznam* list = fEditor.SeznamNebo(fNumber);
    return list ? list->Items() : QList<tPolItem>();
}

int tEditorListBox::ShownIndex() const
{
    if (fNumber == 1) {
        // The room selected before stays selected while the compartment still holds it.
        const QList<tPolItem> items = ShownItems();
        tPol* keep = Box() && fBox->currentRow() >= 0 ? static_cast<tPol*>(fBox->ItemObject(fBox->currentRow()))
                                                      : fEditor.Mistnost();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].object && items[i].object == keep)
                return i;
        return -1;
    }
    tSeznam* list = fEditor.SeznamNebo(fNumber);
    return list ? list->rIndex() : -1;
}

void tEditorListBox::ItemsChanged()
{
    if (!Box())
        return;
    fFilling = true;
    auto done = qScopeGuard([this] { fFilling = false; });
    // The index is taken before ShowItems, because clearing the box would lose the current row
    // that ShownIndex reads for the rooms.
    const int index = ShownIndex();
    ShowItems(*fBox, ShownItems(), index);
    if (fNumber == 1)
        fEditor.KresliMistnosti();
    // The route variant's and the route's inputs show while their lists hold objects.
    if ((fNumber == 3 || fNumber == 4) && fEditor.CestyPage())
        fEditor.CestyPage()->UkazPanely();
}

void tEditorListBox::Click()
{
    fEditor.SeznamClick(fNumber, false);
}

void tEditorListBox::AfterDelete()
{
    fEditor.AfterDelete(fNumber);
}

void tEditorListBox::RowChanged(int row)
{
    if (fFilling || row < 0)
        return;
    // Rooms have no model index to compare or set, so their row change goes straight to the
    // editor. For other lists, a row equal to the model's index is already current and is not
    // reported again.
    if (fNumber != 1) {
        tSeznam* list = fEditor.SeznamNebo(fNumber);
        if (!list || row == list->rIndex())
            return;
        list->wIndex(row);
    }
    fEditor.SeznamClick(fNumber, true);
}

} // namespace kx
