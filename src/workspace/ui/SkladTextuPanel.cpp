/*
 * Shows the stored texts of one editor in a table and moves texts both ways by drag and drop. The
 * panel sits between the view and tSkladTextu: commands and drops go to the store, which calls
 * back through ISkladDialogs for questions and errors, and Refresh then rebuilds the name list
 * from the store's query. A dragged text carries the name of its editor, which the receiving side
 * compares with its own before taking it. The store is held by reference and must outlive the
 * panel and its model.
 */
#include "workspace/ui/SkladTextuPanel.h"

#include "core/app/Exceptions.h"
#include "database/LiteQuery.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

const QString TSkladTextuPanel::MimeType = u"application/x-kalorix-sklad"_s;

bool TSkladTextuPanel::AcceptsStoredText(const QMimeData& mime, const QString& editorName)
{
    // A missing owner entry reads as an empty name, so an empty editorName has to be refused
    // separately or the two would match.
    return mime.hasFormat(MimeType) && !editorName.isEmpty()
           && QString::fromUtf8(mime.data(MimeType + u".owner"_s)) == editorName;
}

QByteArray TSkladTextuPanel::StoredText(const QMimeData& mime)
{
    return mime.data(MimeType);
}

// The names of the texts the store shows, one row each.
class SkladModel : public QAbstractTableModel
{
public:
    SkladModel(tSkladTextu& store, QObject* parent) : QAbstractTableModel(parent), fStore(store) {}

    void Refresh()
    {
        beginResetModel();
        fNames.clear();
        TLiteQuery& q = fStore.Query();
        if (q.Active())
            for (q.First(); !q.Eof(); q.Next())
                fNames << q.AsString(u"Name"_s);
        // Czech order puts "Chodba" after "Hala", which a plain comparison of characters would
        // reverse. Rows are positions in this sorted list, not in the query, so texts are looked
        // up by name.
        QCollator czech{QLocale(QLocale::Czech)};
        czech.setCaseSensitivity(Qt::CaseInsensitive);
        std::sort(fNames.begin(), fNames.end(), czech);
        endResetModel();
    }
    QString Name(int row) const { return fNames.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fNames.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return fNames.value(index.row());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
            return u"Texty ve skladu"_s;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
    }
    QStringList mimeTypes() const override { return {TSkladTextuPanel::MimeType}; }
    QMimeData* mimeData(const QModelIndexList& indexes) const override
    {
        // With null the view starts no drag. Otherwise the caller takes over the returned object.
        if (indexes.isEmpty())
            return nullptr;
        auto* mime = new QMimeData;
        // The text is read from the store when the drag starts, and the editor shown at that
        // moment is stamped as owner.
        mime->setData(TSkladTextuPanel::MimeType, fStore.Load(fStore.ControlName(), Name(indexes.first().row())));
        mime->setData(TSkladTextuPanel::MimeType + u".owner"_s, fStore.ControlName().toUtf8());
        return mime;
    }
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    tSkladTextu& fStore;
    QStringList fNames;
};

TSkladTextuPanel::TSkladTextuPanel(tSkladTextu& store, std::function<QByteArray()> activeSelection,
                                   std::function<void(const QString&)> status, QWidget* parent)
    : QWidget(parent), fStore(store), fActiveSelection(std::move(activeSelection)), fStatus(std::move(status))
{
    setObjectName(u"pnTools"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fModel = new SkladModel(fStore, this);
    fGrid = new QTableView(this);
    fGrid->setObjectName(u"grSkladObjektu"_s);
    fGrid->setModel(fModel);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fGrid->verticalHeader()->hide();
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fGrid->setDragEnabled(true);
    fGrid->setDragDropMode(QAbstractItemView::DragOnly);
    // DragOnly makes the view refuse drops, so the viewport is opened to them separately and the
    // event filter below decides what may land.
    fGrid->viewport()->setAcceptDrops(true);
    fGrid->viewport()->installEventFilter(this);
    layout->addWidget(fGrid, 1);

    auto* navigator = new QHBoxLayout;
    fDelete = new QToolButton(this);
    fDelete->setObjectName(u"btSkladDelete"_s);
    fDelete->setText(u"Vymazat"_s);
    fDelete->setToolTip(u"Vymazat text ze skladu"_s);
    fRename = new QToolButton(this);
    fRename->setObjectName(u"btSkladRename"_s);
    fRename->setText(u"Přejmenovat"_s);
    fRename->setToolTip(u"Přejmenovat text"_s);
    navigator->addWidget(fDelete);
    navigator->addWidget(fRename);
    navigator->addStretch(1);
    layout->addLayout(navigator);
    connect(fDelete, &QToolButton::clicked, this, &TSkladTextuPanel::DeleteCurrent);
    connect(fRename, &QToolButton::clicked, this, &TSkladTextuPanel::RenameCurrent);
    connect(fGrid, &QTableView::doubleClicked, this, &TSkladTextuPanel::RenameCurrent);
    // The selection model exists only after setModel() and would be replaced by another call to
    // it, losing this connection.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSkladTextuPanel::UpdateButtons);
    // A reset clears the current row without emitting currentChanged, so the buttons need this
    // signal too.
    connect(fModel, &QAbstractItemModel::modelReset, this, &TSkladTextuPanel::UpdateButtons);
    Refresh();
}

TSkladTextuPanel::~TSkladTextuPanel() = default;

void TSkladTextuPanel::ShowEditor(const QString& controlName)
{
    fStore.ShowEditor(controlName);
    Refresh();
}

void TSkladTextuPanel::Refresh()
{
    // Taken before the reset, which loses the index. The row is found again by name because
    // sorting can move it; if the name is gone after a rename or delete, no row is current and
    // both buttons go grey.
    const QString current = CurrentName();
    fModel->Refresh();
    for (int r = 0; r < fModel->rowCount(); ++r)
        if (fModel->Name(r) == current)
            fGrid->setCurrentIndex(fModel->index(r, 0));
    UpdateButtons();
}

QString TSkladTextuPanel::CurrentName() const
{
    const QModelIndex i = fGrid->currentIndex();
    return i.isValid() ? fModel->Name(i.row()) : QString();
}

void TSkladTextuPanel::UpdateButtons()
{
    const bool row = fGrid->currentIndex().isValid();
    fRename->setEnabled(row);
    fDelete->setEnabled(row);
}

void TSkladTextuPanel::DropSelection(int row)
{
    // A missing callback counts as no selection, and then the store is not touched.
    const QByteArray selection = fActiveSelection ? fActiveSelection() : QByteArray();
    if (selection.isEmpty())
        return;
    try {
        // Row -1 passes an empty name, meaning that no existing text was hit; the panel itself
        // answers the store's questions.
        fStore.DropText(selection, row >= 0 ? fModel->Name(row) : QString(), *this);
    } catch (const Exception&) {
        // Reported through StoreFailed; the store is unchanged.
    }
    Refresh();
}

void TSkladTextuPanel::OnCurrent(const std::function<void(const QString&)>& command)
{
    // The name is copied before the command runs. A failure is shown and the list still refreshed,
    // so it matches the store either way.
    const QString name = CurrentName();
    if (name.isEmpty())
        return;
    try {
        command(name);
    } catch (const Exception& e) {
        Error(u"Chyba"_s, e.message());
    }
    Refresh();
}

void TSkladTextuPanel::RenameCurrent()
{
    OnCurrent([this](const QString& name) { fStore.Rename(name, *this); });
}

void TSkladTextuPanel::DeleteCurrent()
{
    OnCurrent([this](const QString& name) { fStore.Delete(name, *this); });
}

bool TSkladTextuPanel::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, value, &ok);
    // Cancelling leaves the caller's value as it was.
    if (ok)
        value = answer;
    return ok;
}

bool TSkladTextuPanel::AskYesNo(const QString& caption, const QString& text, TMsgDlgKind kind)
{
    QMessageBox box(kind == mkWarning ? QMessageBox::Warning : QMessageBox::Question, caption, text,
                    QMessageBox::Yes | QMessageBox::No, this);
    // Enter, like Escape, answers No, so a Yes must be chosen deliberately.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TSkladTextuPanel::Error(const QString& caption, const QString& text)
{
    QMessageBox::critical(this, caption, text);
}

void TSkladTextuPanel::StoreFailed(const QString& message)
{
    // Unlike Error() this opens no box that has to be closed; without a status callback the beep
    // alone remains.
    if (fStatus)
        fStatus(message);
    QApplication::beep();
}

bool TSkladTextuPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != fGrid->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        // Text from an editor; the store's own rows and the window's other drags are refused.
        const bool text = e->mimeData()->hasText() || e->mimeData()->hasHtml();
        if (text && !e->mimeData()->hasFormat(MimeType) && !fStore.ControlName().isEmpty()) {
            // A copy, because after a move the source editor would delete its selection.
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        // Returning true keeps the event from the view, whose DragOnly mode would refuse it.
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasFormat(MimeType)) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // Events of the viewport carry its coordinates, which is what indexAt() expects. The
        // dropped data is not read: DropSelection() fetches the active editor's selection through
        // its callback.
        const QModelIndex at = fGrid->indexAt(e->position().toPoint());
        DropSelection(at.isValid() ? at.row() : -1);
        return true;
    }
    case QEvent::ToolTip: {
        auto* e = static_cast<QHelpEvent*>(event);
        const QModelIndex at = fGrid->indexAt(e->pos());
        if (!at.isValid())
            return true;
        const QString hint = fStore.Hint(fStore.ControlName(), fModel->Name(at.row()));
        // Shown below the row, for three seconds.
        const QPoint below = e->globalPos() + QPoint(0, 2 * fGrid->fontMetrics().height());
        // With a font 16 pixels high the hint starts 32 pixels below the pointer.
        QToolTip::showText(below, hint, fGrid->viewport(), {}, 3000);
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void FillEdits(const QList<QTextEdit*>& editors)
{
    for (QTextEdit* editor : editors) {
        // textCursor() returns a copy: the insertion changes the document and replaces any
        // selection, and setting the copy back places the caret behind the new text.
        QTextCursor cursor = editor->textCursor();
        cursor.insertText(FillEditText(editor->objectName()));
        editor->setTextCursor(cursor);
    }
}

void FillEditsAsked(const QList<QTextEdit*>& editors, QWidget* parent)
{
    // Closing the question without an answer counts as No.
    if (QMessageBox::question(parent, u"Potvrzení"_s, u"Opravdu chcete naplnit všechna editační okna náhodnými texty?"_s)
        == QMessageBox::Yes)
        FillEdits(editors);
}

} // namespace kx
