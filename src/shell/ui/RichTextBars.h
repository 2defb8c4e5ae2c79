#pragma once

#include "core/richtext/RichDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QFontComboBox;
class QMainWindow;
class QMenu;
class QPoint;
class QToolBar;

namespace kx {

class RichDocument;
class SpellChecker;

// The rich-text toolbars that every rich-text editor of the program shares: font, size and style
// pickers, text, paragraph and list commands, clear format, and live Czech spell checking with
// the user's own words. They act on the editor bound last.
class RichTextBars : public QObject
{
    Q_OBJECT

public:
    // The toolbars go onto the main window; the spell checker is asked for when first needed.
    RichTextBars(QMainWindow* main, std::function<SpellChecker&()> spell);

    // Binds the toolbars to an editor (null unbinds) and returns the editor bound before. Does
    // nothing and returns null while suspended (a template is edited, the settings are open).
    QTextEdit* UpdateEditor(QTextEdit* editor, bool reloadStyles = false);
    QTextEdit* ActiveEditor() const { return fEditor; }
    // The unique name of the editor bound last ("" when none).
    QString ActiveEditorName() const { return fActiveEditorName; }
    std::function<bool()> Suspended;
    // The name of the style set that an editor bound with its styles reloaded takes (the active
    // calculation window's); none: the editor keeps its styles.
    std::function<QString()> StyleName;
    // The style set loaded last for the bound editor.
    const RichStyleTable& StyleStore() const noexcept { return fStyleStore; }

    // The name under which the construction database keeps an editor's texts: the name that its
    // chapter-text panel gives it (property "editorName"), else the class name of its window
    // without "0", "2" and "4", ".", and its own name; "" for none.
    static QString UniqueEditorName(const QTextEdit* editor);
    // The rich document behind an editor, when it shows one.
    static RichDocument* RichOf(const QTextEdit* editor);

    // The texts of the text store offered for the bound editor: its name; empty for none;
    // nullopt while no filter was ever set.
    std::optional<QString> TextStoreFilter() const { return fTextFilter; }

    // Without Ctrl: the selection loses its format; with Ctrl: the whole text becomes plain text in
    // the default styles. Beeps without a bound editor.
    void ClearFormat(bool withCtrl);
    // The context menu of a bound editor at a point: for a misspelt word its suggestions, "Přidat
    // do slovníku" and "Ignorovat vše" before the usual commands.
    QMenu* SpellMenu(QTextEdit* editor, const QPoint& pos);
    // Rechecks every text shown in an editor that was bound (after the word lists changed).
    void Recheck();

    QAction* Action(const QString& name) const;
    QFontComboBox* FontBox() const noexcept { return fFont; }
    QComboBox* SizeBox() const noexcept { return fSize; }
    QComboBox* StyleBox() const noexcept { return fStyle; }
    QList<QToolBar*> Bars() const { return fBars; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateBars(QMainWindow* main);
    QAction* Add(QToolBar* bar, const QString& name, const QString& caption, const QKeySequence& key,
                 std::function<void()> run, bool checkable = false);
    void SetBaseStyles(QTextEdit* editor, bool reloadStyles);
    void FillStyles();
    void ShowFormat();
    void MergeFormat(const std::function<void(class QTextCharFormat&)>& change);
    void SetTextFilter(const std::optional<QString>& name);

    std::function<SpellChecker&()> fSpell;
    QPointer<QTextEdit> fEditor;
    QList<QPointer<QTextEdit>> fChecked;
    QString fActiveEditorName;
    RichStyleTable fStyleStore;
    std::optional<QString> fTextFilter;
    QFontComboBox* fFont = nullptr;
    QComboBox* fSize = nullptr;
    QComboBox* fStyle = nullptr;
    QList<QToolBar*> fBars;
    QList<QAction*> fActions;
    QList<QMetaObject::Connection> fEditorLinks;
    bool fShowing = false;
};

} // namespace kx
