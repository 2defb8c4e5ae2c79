/*
 * A list box with in-place editing, insertion, deletion, Czech sorting and dragging by keys.
 * StartEdit lays one shared line editor over the current row; whatever takes the focus from it
 * leads to CommitEdit, which stores the text or deletes the item. The editor's closing keys
 * therefore only move the focus back to the box. Handlers run around these steps and may throw
 * EAbort to stop them. For drags, each box carries a random identity by which DragSource finds it
 * again within a window.
 */
#include "core/ui/JustListBox.h"

#include "core/app/Exceptions.h"
#include "core/text/NumberFormat.h"

#include <QCollator>
#include <QDrag>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Control characters such as tab and line feed count as blank; a no-break space does not.
bool IsBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString Trimmed(const QString& s, tTrimEdit how)
{
    // For "  ab " teLeft gives "ab " and teRight gives "  ab". In a text of blanks the bounds
    // meet, giving an empty string.
    qsizetype begin = 0;
    qsizetype end = s.size();
    if (how == teAll || how == teLeft)
        while (begin < end && IsBlank(s[begin]))
            ++begin;
    if (how == teAll || how == teRight)
        while (end > begin && IsBlank(s[end - 1]))
            --end;
    return s.mid(begin, end - begin);
}

} // namespace

// A child of the viewport, so the row rectangles that StartEdit gets from visualItemRect fit it
// without conversion.
TEditListBox::TEditListBox(TJustListBox* box) : QLineEdit(box->viewport()), fBox(box)
{
    setObjectName(u"EditListBox1"_s);
    setFrame(false);
    hide();
}

void TEditListBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // An EAbort from the handler ends here and leaves the editor open.
    try {
        fBox->Fire(fBox->OnBeforeChange, this);
    } catch (const EAbort&) {
    }
}

void TEditListBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Switching to another window or opening a menu is not leaving the editor.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    // A hidden editor has no edit to commit.
    if (isVisible())
        fBox->CommitEdit();
}

void TEditListBox::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Puts the stored text back before leaving, so the commit finds no change. A freshly inserted
    // item still has its default name at this point, so Escape removes it through the delete
    // branch of CommitEdit.
    case Qt::Key_Escape:
        if (Tag >= 0 && Tag < fBox->count())
            setText(fBox->item(Tag)->text());
        fBox->setFocus(Qt::OtherFocusReason);
        return;
    // Moving the focus to the box triggers focusOutEvent, and that commits.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_Up:
    case Qt::Key_Down:
        fBox->setFocus(Qt::OtherFocusReason);
        return;
    default:
        QLineEdit::keyPressEvent(e);
    }
}

const QString TJustListBox::DragMimeType = u"application/x-kalorix-polozky"_s;

TJustListBox::TJustListBox(QWidget* parent)
    : QListWidget(parent), fEditor(new TEditListBox(this)), fDragId(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TJustListBox::SetEditable(bool on)
{
    // Editing works on one current row, hence the single selection; switching it off leaves the
    // selection mode alone.
    fEditable = on;
    if (on)
        setSelectionMode(QAbstractItemView::SingleSelection);
}

void TJustListBox::SetCanInsert(bool on)
{
    // Insertion needs the editor to name the new item, so it turns editing on; turning insertion
    // off does not take editing away.
    fCanInsert = on;
    if (on)
        SetEditable(true);
}

void TJustListBox::SetCanDelete(bool on)
{
    fCanDelete = on;
    if (on)
        SetEditable(true);
}

void TJustListBox::SetMaxLength(int length)
{
    fMaxLength = length;
    // Zero or less means no limit of its own: 32767 is the default of QLineEdit.
    fEditor->setMaxLength(length > 0 ? length : 32767);
}

void TJustListBox::SetAlignment(Qt::Alignment alignment)
{
    // Kept as well as applied, because items added later take it from here.
    fAlignment = alignment;
    for (int i = 0; i < count(); ++i)
        item(i)->setTextAlignment(alignment | Qt::AlignVCenter);
}

void TJustListBox::SetItemIndex(int index)
{
    // An index out of range means no selection; the current row and the highlight are separate in
    // Qt, so both are cleared.
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index);
    }
}

int TJustListBox::AddItem(const QString& text, void* object)
{
    auto* it = new QListWidgetItem(text);
    it->setTextAlignment(fAlignment | Qt::AlignVCenter);
    addItem(it);
    SetItemObject(count() - 1, object);
    return count() - 1;
}

void* TJustListBox::ItemObject(int index) const
{
    const QListWidgetItem* it = item(index);
    // The pointer travels as an integer in the item's user data. The box does not own the object,
    // and a row that does not exist gives nullptr.
    return it ? reinterpret_cast<void*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

void TJustListBox::SetItemObject(int index, void* object)
{
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

QString TJustListBox::NewItemText() const
{
    if (!NewItemName.contains(u'%'))
        return NewItemName;
    try {
        // The number is that of the item about to be added: with three items in the box it is 4.
        return Format(NewItemName, {count() + 1});
    } catch (const Exception&) {
        return NewItemName;  // a pattern that is no format: the text itself
    }
}

bool TJustListBox::IsDefaultName(const QString& text) const
{
    // Matches the raw pattern or the name generated for the latest insertion; either means that
    // the user has not named the item.
    return text == NewItemName || (!fLastNewText.isEmpty() && text == fLastNewText);
}

bool TJustListBox::Editing() const
{
    return fEditor->isVisible();
}

void TJustListBox::Fire(const TListBoxEvent& event, QObject* sender)
{
    if (event)
        event(sender);
}

void TJustListBox::StartEdit(const QString& typed)
{
    const int i = currentRow();
    if (i < 0)
        return;
    const QRect r = visualItemRect(item(i));
    fEditor->setText(item(i)->text());
    // The row inside the box's frame: the whole item is covered.
    fEditor->setGeometry(0, r.y(), viewport()->width(), r.height());
    fEditor->setFont(font());
    // Remembers the edited row, since a click elsewhere can change the current row before the
    // commit.
    fEditor->Tag = i;
    fEditor->raise();
    fEditor->show();
    // Taking the focus also fires OnBeforeChange, with the text already in place.
    fEditor->setFocus(Qt::OtherFocusReason);
    // With everything selected, a typed character replaces the old text instead of joining it.
    fEditor->selectAll();
    if (!typed.isEmpty())
        fEditor->insert(typed);
}

// Ends an edit in one of three ways: a real name is stored, an empty or default one deletes the
// item, and a failing handler keeps the editor open.
void TJustListBox::CommitEdit()
{
    try {
        const QString text = Trimmed(fEditor->text(), TrimEdit);
        if (!text.isEmpty() && !IsDefaultName(text)) {
            const int i = fEditor->Tag;
            // An unchanged text fires no OnAfterChange. The range check covers rows that vanished
            // during the edit.
            if (i >= 0 && i < count() && text != item(i)->text()) {
                item(i)->setText(text);
                setCurrentRow(i);
                Fire(OnAfterChange, fEditor);
            }
        } else {
            Fire(OnBeforeDelete, fEditor);
            // Deleting a list item also takes it out of the widget.
            if (QListWidgetItem* it = item(currentRow()))
                delete it;
            // When the last item has gone this is -1, which clears the selection.
            SetItemIndex(count() - 1);
            Fire(OnAfterDelete, fEditor);
        }
        fLastNewText.clear();
        fEditor->hide();
    } catch (const EAbort&) {
        // The delete handler has done what the user chose (deleted or kept): the edit is over and
        // a kept item shows its name again, never the empty text that asked.
        fLastNewText.clear();
        fEditor->hide();
    } catch (const std::exception&) {
        // The edit stays open for another try; the handler has said what went wrong.
        fEditor->show();
        // Delayed because the focus is just moving to another widget. Being bound to the editor,
        // the call is dropped if the editor is destroyed first.
        QTimer::singleShot(0, fEditor, [e = fEditor] { e->setFocus(Qt::OtherFocusReason); });
    }
}

void TJustListBox::InsertItem()
{
    // In an empty box the first item, else before the selected one; with nothing selected the
    // new item goes to the end.
    AddNew(count() == 0 ? 0 : (currentRow() >= 0 ? currentRow() : count()));
}

void TJustListBox::AddNew(int at)
{
    try {
        // An EAbort here means that nothing is inserted.
        Fire(OnBeforeInsert, this);
    } catch (const EAbort&) {
        return;
    }
    // Made before the insertion, since NewItemText adds one to the current count. It is also kept
    // so that CommitEdit can tell an untouched name.
    fLastNewText = NewItemText();
    auto* it = new QListWidgetItem(fLastNewText);
    it->setTextAlignment(fAlignment | Qt::AlignVCenter);
    insertItem(at, it);
    setCurrentRow(at);
    // An EAbort here keeps the new item but does not open the editor.
    try {
        Fire(OnAfterInsert, this);
    } catch (const EAbort&) {
        return;
    }
    // The handler may have emptied the box.
    if (count() > 0)
        StartEdit();
}

void TJustListBox::EditItem()
{
    StartEdit();
}

void TJustListBox::DeleteItem()
{
    if (count() == 0 || currentRow() < 0)
        return;
    try {
        Fire(OnBeforeDelete, this);
    } catch (const EAbort&) {
        return;
    }
    if (QListWidgetItem* it = item(currentRow()))
        delete it;
    Fire(OnAfterDelete, this);
    // The first row is selected after the handler has run, or none in an empty box.
    SetItemIndex(count() > 0 ? 0 : -1);
}

QList<int> TJustListBox::SortedOrder(const QStringList& texts)
{
    // Czech order without regard to case, whatever the machine's locale.
    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Holds source positions, not ranks: for "b", "A", "a" the result is 1, 2, 0. "A" and "a"
    // compare equal, and the stable sort keeps them in their first order.
    QList<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return collator.compare(texts[a], texts[b]) < 0; });
    return order;
}

void TJustListBox::SortList()
{
    // The selection is noted first because taking the items out changes the current row.
    const int selected = currentRow();
    void* object = selected >= 0 ? ItemObject(selected) : nullptr;
    QListWidgetItem* selectedItem = selected >= 0 ? item(selected) : nullptr;

    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(item(i)->text());
    const QList<int> order = SortedOrder(texts);
    QList<QListWidgetItem*> items;
    // takeItem hands the item over without deleting it, so the same items come back below with
    // their data and alignment.
    while (count() > 0)
        items.append(takeItem(0));
    for (int i : order)
        addItem(items[i]);

    if (selectedItem) {
        int found = -1;
        // An attached object identifies the selected row; without one the item itself does. If
        // several rows share the object, the first is selected.
        for (int i = 0; i < count() && found < 0; ++i)
            if (object ? ItemObject(i) == object : item(i) == selectedItem)
                found = i;
        SetItemIndex(found);
    } else {
        SetItemIndex(-1);
    }
    Fire(OnClick, this);
}

QMimeData* TJustListBox::DragData(const QList<int>& rows) const
{
    // Puts the keys in list order, whatever order the rows were selected in.
    QList<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    QJsonArray keys;
    for (const QString& key : DragKeys ? DragKeys(sorted) : QStringList())
        keys.append(key);
    auto* data = new QMimeData;
    data->setData(DragMimeType, QJsonDocument(QJsonObject{{u"box"_s, fDragId}, {u"keys"_s, keys}}).toJson(QJsonDocument::Compact));
    return data;
}

TJustListBox* TJustListBox::DragSource(const QMimeData* data, const QObject& scope, QStringList* keys)
{
    if (!data || !data->hasFormat(DragMimeType))
        return nullptr;
    // Malformed data gives an empty object and therefore an empty identity, which the next check
    // turns away.
    const QJsonObject drag = QJsonDocument::fromJson(data->data(DragMimeType)).object();
    const QString id = drag.value(u"box"_s).toString();
    if (id.isEmpty())
        return nullptr;
    // Only a box of this window knows its identity: foreign data names none of them.
    TJustListBox* source = nullptr;
    // The box has no meta-object of its own: the list widgets are told apart by their class.
    for (QListWidget* list : scope.findChildren<QListWidget*>())
        if (auto* box = dynamic_cast<TJustListBox*>(list); box && box->fDragId == id)
            source = box;
    if (!source)
        return nullptr;
    // The caller's list is touched only once a source is found; entries that are not strings are
    // skipped.
    if (keys) {
        keys->clear();
        for (const QJsonValue& key : drag.value(u"keys"_s).toArray())
            if (key.isString())
                keys->append(key.toString());
    }
    return source;
}

int TJustListBox::DropRow(const QPointF& position) const
{
    // The position is in viewport coordinates; -1 means that no row lies under it.
    return indexAt(position.toPoint()).row();
}

QStringList TJustListBox::mimeTypes() const
{
    return DragKeys ? QStringList{DragMimeType} : QListWidget::mimeTypes();
}

QMimeData* TJustListBox::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (!DragKeys)
        return QListWidget::mimeData(items);
    QList<int> rows;
    for (const QListWidgetItem* it : items)
        rows.append(row(it));
    return DragData(rows);
}

void TJustListBox::startDrag(Qt::DropActions supportedActions)
{
    if (!DragKeys) {
        QListWidget::startDrag(supportedActions);
        return;
    }
    QList<int> rows;
    for (const QListWidgetItem* it : selectedItems())
        rows.append(row(it));
    if (rows.isEmpty())
        return;
    // The target changes the lists itself: whatever action it reports, this box removes nothing.
    auto* drag = new QDrag(this);
    // The drag object takes ownership of the data.
    drag->setMimeData(DragData(rows));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void TJustListBox::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const int sel = currentRow();
    if (key == Qt::Key_F2 && sel >= 0) {
        StartEdit();
        return;
    }
    if (key == Qt::Key_Delete && fCanDelete) {
        DeleteItem();
        return;
    }
    if (key == Qt::Key_Insert && fCanInsert) {
        InsertItem();
        return;
    }
    // Going right or down from the last row appends an item, as does Enter in an empty box. The
    // count test matters: in an empty box both the current row and count() - 1 are -1.
    if (fEditable &&
        (((key == Qt::Key_Right || key == Qt::Key_Down) && count() > 0 && sel == count() - 1) ||
         ((key == Qt::Key_Return || key == Qt::Key_Enter) && count() == 0))) {
        AddNew(count());
        return;
    }
    const QString typed = e->text();
    const bool character = !typed.isEmpty() && typed[0].isPrint() && !(e->modifiers() & Qt::ControlModifier);
    if (character) {
        // Swallowed, so the list's own type-ahead search never sees these characters, nor any
        // character while no row is current.
        if (sel < 0 || u"%&'(-."_s.contains(typed[0]))
            return;
        if (fEditable) {
            StartEdit(typed);
            return;
        }
    }
    QListWidget::keyPressEvent(e);
    // The base class has moved the current row by now, so keyboard movement reports like a click.
    if (currentRow() != sel)
        Fire(OnClick, this);
}

void TJustListBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    // A double-click handler takes precedence over opening the editor.
    if (fEditable && !OnDblClick)
        StartEdit();
    else
        Fire(OnDblClick, this);
    QListWidget::mouseDoubleClickEvent(e);
}

void TJustListBox::mouseReleaseEvent(QMouseEvent* e)
{
    // The base class goes first, so its own handling of the release is over when the handler runs.
    // A release over empty space fires nothing.
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
        Fire(OnClick, this);
}

} // namespace kx
