#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QObject;

namespace kx {

class IObjectList;
class TJustListBox;

// How an edited text is trimmed.
enum tTrimEdit { teNone, teAll, teLeft, teRight };

// An event of the list box; Sender is the box or its in-place editor. A handler may throw: the
// silent abort (kx::EAbort) from a before-event stops the box's own insertion or deletion.
using TListBoxEvent = std::function<void(QObject* Sender)>;

// The borderless editor laid over the item being renamed; Tag is the item's index.
class TEditListBox : public QLineEdit
{
public:
    explicit TEditListBox(TJustListBox* box);
    int Tag = -1;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TJustListBox* fBox;
};

// The list box of the object lists: in-place renaming, Insert/Delete/F2 commands with before and
// after events, a default name for new items and a re-sort that keeps the selected object. Each
// item may carry the model object it shows (ItemObject).
class TJustListBox : public QListWidget
{
public:
    explicit TJustListBox(QWidget* parent = nullptr);

    // Text of a new item; "%d" becomes the count of items with the new one.
    QString NewItemName = QStringLiteral("New item");
    tTrimEdit TrimEdit = teAll;
    IObjectList* fMySeznam = nullptr;

    TListBoxEvent OnBeforeChange, OnAfterChange, OnBeforeDelete, OnAfterDelete, OnBeforeInsert, OnAfterInsert;
    // The window's own click and double-click handlers.
    TListBoxEvent OnClick, OnDblClick;

    bool Editable() const noexcept { return fEditable; }
    void SetEditable(bool on);
    bool CanInsert() const noexcept { return fCanInsert; }
    void SetCanInsert(bool on);
    bool CanDelete() const noexcept { return fCanDelete; }
    void SetCanDelete(bool on);
    int MaxLength() const noexcept { return fMaxLength; }
    void SetMaxLength(int length);
    Qt::Alignment Alignment() const noexcept { return fAlignment; }
    void SetAlignment(Qt::Alignment alignment);

    // The selected item's index, -1 none (the platform's ItemIndex).
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);
    int AddItem(const QString& text, void* object = nullptr);
    void* ItemObject(int index) const;
    void SetItemObject(int index, void* object);

    // The text a new item gets now.
    QString NewItemText() const;

    // As the keys Insert, F2 and Delete; DeleteItem does nothing without a selected item.
    void InsertItem();
    void EditItem();
    void DeleteItem();
    // Sorts the items by text and selects the previously selected object again, then OnClick.
    void SortList();
    // The indexes of the texts in the order SortList puts them (Czech, case ignored, stable).
    static QList<int> SortedOrder(const QStringList& texts);

    TEditListBox* EditListBox1() const noexcept { return fEditor; }
    bool Editing() const;

    // --- Dragging items between the program's lists ---
    // The MIME type of an item drag: the box it started in and the keys of the dragged items.
    static const QString DragMimeType;
    // The keys of the dragged rows (in list order); while set, the box drags them under
    // DragMimeType instead of the item texts.
    std::function<QStringList(const QList<int>& rows)> DragKeys;
    // The unguessable identity of this box in the drags it starts.
    const QString& DragId() const noexcept { return fDragId; }
    // The drag data that the box makes for the rows.
    QMimeData* DragData(const QList<int>& rows) const;
    // The box under the scope that started the drag, with the dragged keys; none when the data is
    // no drag of such a box (another program, another window, damaged data).
    static TJustListBox* DragSource(const QMimeData* data, const QObject& scope, QStringList* keys = nullptr);
    // The row under a drop position of the viewport, -1 outside the items.
    int DropRow(const QPointF& position) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    friend class TEditListBox;
    void StartEdit(const QString& typed = QString());
    // Inserts a new item at the index with the insert events and starts its edit.
    void AddNew(int at);
    void Fire(const TListBoxEvent& event, QObject* sender);
    bool IsDefaultName(const QString& text) const;
    // Ends the edit: renames, or deletes an item left empty or with its default name.
    void CommitEdit();

    TEditListBox* fEditor;
    bool fEditable = false;
    bool fCanInsert = false;
    bool fCanDelete = false;
    int fMaxLength = 0;
    Qt::Alignment fAlignment = Qt::AlignLeft;
    QString fLastNewText;
    QString fDragId;
};

} // namespace kx
