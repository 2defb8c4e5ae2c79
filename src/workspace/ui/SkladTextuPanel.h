#pragma once

#include "workspace/TextStore.h"

#include <QWidget>

#include <functional>

class QMimeData;
class QTableView;
class QTextEdit;
class QToolButton;

namespace kx {

class SkladModel;

// The text store beside the chapter texts (pnTools): the texts of the active editor, a drop
// target for the active editor's selection, rename and delete, hints with the plain text, and a
// drag source of stored texts for the editors.
class TSkladTextuPanel : public QWidget, public ISkladDialogs
{
    Q_OBJECT
public:
    // MIME type of a stored text dragged out of the store.
    static const QString MimeType;
    // An editor accepts a stored text dragged out of the store only when the text belongs to it
    // (its unique name is the store's editor name); the text itself, empty when not accepted.
    static bool AcceptsStoredText(const QMimeData& mime, const QString& editorName);
    static QByteArray StoredText(const QMimeData& mime);

    // activeSelection: the selection of the active editor in the rich-text format (empty when
    // there is none); status: the status-line text of a failed store.
    TSkladTextuPanel(tSkladTextu& store, std::function<QByteArray()> activeSelection,
                     std::function<void(const QString&)> status, QWidget* parent = nullptr);
    ~TSkladTextuPanel() override;

    QTableView* grSkladObjektu() const noexcept { return fGrid; }
    QToolButton* RenameButton() const noexcept { return fRename; }
    QToolButton* DeleteButton() const noexcept { return fDelete; }

    // The store shows the texts of an editor (its unique name), or nothing (SkladOff).
    void ShowEditor(const QString& controlName);
    void SkladOff() { ShowEditor(QString()); }
    void Refresh();
    QString CurrentName() const;
    // The drop of the active editor's selection on a row (or, with -1, on the empty space).
    void DropSelection(int row);
    void RenameCurrent();
    void DeleteCurrent();

    // ISkladDialogs, answered with the program's dialogs.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool AskYesNo(const QString& caption, const QString& text, TMsgDlgKind kind) override;
    void Error(const QString& caption, const QString& text) override;
    void StoreFailed(const QString& message) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();
    // Runs a command on the current text and shows the store again.
    void OnCurrent(const std::function<void(const QString&)>& command);

    tSkladTextu& fStore;
    std::function<QByteArray()> fActiveSelection;
    std::function<void(const QString&)> fStatus;
    SkladModel* fModel = nullptr;
    QTableView* fGrid = nullptr;
    QToolButton* fRename = nullptr;
    QToolButton* fDelete = nullptr;
};

// Fills every editor with its sample text, inserted at its caret (the clipboard is not used).
void FillEdits(const QList<QTextEdit*>& editors);
// The command "Naplnit editační okna náhodnými daty": asks first.
void FillEditsAsked(const QList<QTextEdit*>& editors, QWidget* parent);

} // namespace kx
