/*
 * Runs the formatting toolbars for whichever text editor is current. UpdateEditor binds an editor:
 * it drops the links to the previous one, loads styles, attaches spell checking and passes the
 * editor's name to the text store. From then on ShowFormat copies the format at the caret into the
 * bars, while the actions and pickers write changes back through MergeFormat or directly to the
 * editor. fShowing is set while the bars are being filled, so that showing a format is not taken
 * for a command. Editors whose document belongs to a RichDocument also get numbered styles; others
 * get plain Qt formatting.
 */
#include "shell/ui/RichTextBars.h"

#include "core/richtext/RichDocument.h"
#include "core/template/EditInterfaces.h"
#include "database/dmKalorix.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorFile.h"
#include "shell/SpellChecker.h"
#include "workspace/TextStore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QString ClassNameOf(const QObject* o)
{
    // Cuts the namespace off: in "kx::T_Abc" the last colon is at 3, so the text from 4 on,
    // "T_Abc", remains.
    QString name = QString::fromLatin1(o->metaObject()->className());
    if (const qsizetype colon = name.lastIndexOf(u':'); colon >= 0)
        name = name.mid(colon + 1);
    return name;
}

// The form that owns a widget: the page of its calculation window, else its window.
const QWidget* OwnerForm(const QWidget* w)
{
    // The walk starts at the parent, so the widget itself is not tested. It stops at the content
    // widget directly inside an MDI subwindow, before reaching the main window.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() || (p->parentWidget() && p->parentWidget()->inherits("QMdiSubWindow")))
            return p;
    return w->window();
}

// A highlighter is a direct child of its document, so looking there tells whether checking is
// already attached; null means it is not.
SpellHighlighter* HighlighterOf(QTextDocument* doc)
{
    for (QSyntaxHighlighter* h : doc->findChildren<QSyntaxHighlighter*>(Qt::FindDirectChildrenOnly))
        if (auto* s = dynamic_cast<SpellHighlighter*>(h))
            return s;
    return nullptr;
}

// Style 0 serves as the default. Without a RichDocument or any text style the result is an empty
// format, which sets no properties.
QTextCharFormat DefaultCharFormat(const QTextEdit* editor)
{
    const RichDocument* rich = RichTextBars::RichOf(editor);
    return rich && rich->styles().textCount() > 0 ? rich->charFormat(0) : QTextCharFormat();
}

} // namespace

RichTextBars::RichTextBars(QMainWindow* main, std::function<SpellChecker&()> spell)
    : QObject(main), fSpell(std::move(spell))
{
    // The bars must exist before UpdateEditor, which enables, disables and fills their controls.
    CreateBars(main);
    UpdateEditor(nullptr);
}

// The link runs through QObject parentage: a RichDocument is the parent of the QTextDocument it
// manages. Null marks an editor without numbered styles.
RichDocument* RichTextBars::RichOf(const QTextEdit* editor)
{
    return editor ? qobject_cast<RichDocument*>(editor->document()->parent()) : nullptr;
}

// The result is the key handed to the text store. The editorName property wins; otherwise the
// digits 0, 2 and 4 are removed wherever they stand in the owner's class name, so an editor "Text"
// in "T_Abc204" gives "T_Abc.Text", while "T_Abc12" keeps its 1.
QString RichTextBars::UniqueEditorName(const QTextEdit* editor)
{
    if (!editor)
        return {};
    if (const QString own = editor->property("editorName").toString(); !own.isEmpty())
        return own;
    QString owner = ClassNameOf(OwnerForm(editor));
    owner.remove(u'0').remove(u'2').remove(u'4');
    return owner + u'.' + editor->objectName();
}

QAction* RichTextBars::Add(QToolBar* bar, const QString& name, const QString& caption, const QKeySequence& key,
                           std::function<void()> run, bool checkable)
{
    auto* a = new QAction(caption, bar);
    a->setObjectName(name);
    a->setCheckable(checkable);
    if (!key.isEmpty())
        a->setShortcut(key);
    // Linked to triggered, which setChecked does not emit, so ShowFormat can set the buttons
    // without running their commands.
    connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
    bar->addAction(a);
    fActions << a;
    return a;
}

// Null for an unknown name. Callers here use the result unchecked, so their names must match those
// given in CreateBars.
QAction* RichTextBars::Action(const QString& name) const
{
    for (QAction* a : fActions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

void RichTextBars::CreateBars(QMainWindow* main)
{
    auto bar = [&](const QString& title, const QString& name) {
        QToolBar* t = main->addToolBar(title);
        t->setObjectName(name);
        fBars << t;
        return t;
    };
    main->addToolBarBreak();
    // The pickers sit on their bars, so hiding a bar hides its pickers with it.
    QToolBar* font = bar(u"Písmo"_s, u"tbPismo"_s);
    fFont = new QFontComboBox(font);
    fFont->setObjectName(u"cbFont"_s);
    font->addWidget(fFont);
    fSize = new QComboBox(font);
    fSize->setObjectName(u"cbFontSize"_s);
    fSize->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
        fSize->addItem(QString::number(s));
    font->addWidget(fSize);
    // This signal also comes when ShowFormat sets the font; without the fShowing test, moving the
    // caret would reformat the text.
    connect(fFont, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!fShowing)
            MergeFormat([&](QTextCharFormat& c) { c.setFontFamilies({f.family()}); });
    });
    connect(fSize, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        // Accepts a comma or a point: "10,5" becomes 10.5. Text that is no number, zero and
        // negative sizes are ignored.
        const double size = QString(text).replace(u',', u'.').toDouble(&ok);
        if (ok && size > 0 && !fShowing)
            MergeFormat([&](QTextCharFormat& c) { c.setFontPointSize(size); });
    });

    QToolBar* style = bar(u"Styl"_s, u"tbStyl"_s);
    fStyle = new QComboBox(style);
    fStyle->setObjectName(u"cbStyl"_s);
    fStyle->setMinimumContentsLength(16);
    style->addWidget(fStyle);
    connect(fStyle, &QComboBox::activated, this, [this](int index) {
        RichDocument* rich = RichOf(fEditor);
        // The style number is stored with the item, since the list leaves out non-standard styles
        // and a row is therefore not a style number.
        const int no = fStyle->itemData(index).toInt();
        if (!rich || !rich->styles().hasText(no))
            return;
        QTextCursor c = fEditor->textCursor();
        // With a selection the style goes onto that text, without one it applies to what is typed
        // next.
        if (c.hasSelection())
            c.setCharFormat(rich->charFormat(no));
        else
            fEditor->setCurrentCharFormat(rich->charFormat(no));
        fEditor->setFocus();
    });

    QToolBar* text = bar(u"Text"_s, u"tbText"_s);
    Add(text, u"acTucne"_s, u"Tučně"_s, {}, [this] {
        // Qt switches a checkable action before it emits triggered, so this is already the state
        // the user wants.
        const bool on = Action(u"acTucne"_s)->isChecked();
        MergeFormat([on](QTextCharFormat& c) { c.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    }, true);
    Add(text, u"acKurziva"_s, u"Kurzíva"_s, {}, [this] {
        const bool on = Action(u"acKurziva"_s)->isChecked();
        MergeFormat([on](QTextCharFormat& c) { c.setFontItalic(on); });
    }, true);
    Add(text, u"acPodtrzeni"_s, u"Podtržení"_s, {}, [this] {
        const bool on = Action(u"acPodtrzeni"_s)->isChecked();
        MergeFormat([on](QTextCharFormat& c) { c.setFontUnderline(on); });
    }, true);
    QAction* clear = Add(text, u"acClearFormat"_s, u"&Clear Format"_s, {},
                         [this] { ClearFormat(QApplication::keyboardModifiers() & Qt::ControlModifier); });
    clear->setStatusTip(u"Vymazat formátování. Se stiskem Ctrl - vymaže formátování a nresetuje styly. "_s);
    clear->setToolTip(clear->statusTip());

    QToolBar* para = bar(u"Odstavec"_s, u"tbOdstavec"_s);
    // An action group is exclusive by default, so only one of the four alignments is pressed.
    auto* align = new QActionGroup(para);
    for (const auto& [name, caption, flag] : {std::tuple{u"acVlevo"_s, u"Zarovnat vlevo"_s, Qt::AlignLeft},
                                              std::tuple{u"acNaStred"_s, u"Na střed"_s, Qt::AlignHCenter},
                                              std::tuple{u"acVpravo"_s, u"Zarovnat vpravo"_s, Qt::AlignRight},
                                              std::tuple{u"acDoBloku"_s, u"Do bloku"_s, Qt::AlignJustify}}) {
        // The lambda outlives the loop's temporary tuples, so it keeps its own copy of the value.
        const Qt::Alignment a = flag;
        align->addAction(Add(para, name, caption, {}, [this, a] {
            if (fEditor)
                fEditor->setAlignment(a);
        }, true));
    }

    QToolBar* list = bar(u"Seznam"_s, u"tbSeznam"_s);
    for (const auto& [name, caption, kind] : {std::tuple{u"acOdrazky"_s, u"Odrážky"_s, QTextListFormat::ListDisc},
                                              std::tuple{u"acCislovani"_s, u"Číslování"_s, QTextListFormat::ListDecimal}}) {
        const QTextListFormat::Style k = kind;
        Add(list, name, caption, {}, [this, k] {
            if (!fEditor)
                return;
            QTextCursor c = fEditor->textCursor();
            // Only a list of the same kind counts as a second press; pressing the other kind makes
            // a new list from the paragraphs.
            if (QTextList* l = c.currentList(); l && l->format().style() == k) {
                // A second press takes the paragraphs out of the list.
                const QTextBlock last = fEditor->document()->findBlock(c.selectionEnd());
                // Without a selection both ends lie in the caret's paragraph, so just that one is
                // treated.
                for (QTextBlock b = fEditor->document()->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
                    if (QTextList* in = b.textList())
                        in->remove(b);
                    QTextCursor bc(b);
                    QTextBlockFormat f = bc.blockFormat();
                    // QTextList::remove passes the indent of the list on to the paragraph, which
                    // would leave the text shifted to the right.
                    f.setIndent(0);
                    bc.setBlockFormat(f);
                    if (b == last)
                        break;
                }
            } else {
                c.createList(k);
            }
        }, true);
    }
}

// The callback sets properties on an empty format, so merging touches those alone and keeps the
// rest of each run's look.
void RichTextBars::MergeFormat(const std::function<void(QTextCharFormat&)>& change)
{
    if (!fEditor)
        return;
    QTextCharFormat f;
    change(f);
    QTextCursor c = fEditor->textCursor();
    // Without a selection the word at the caret is formatted. When there is no word there, nothing
    // is selected and only the format for further typing changes.
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    // Taken before the text is altered, because altering it can change the current format of the
    // editor.
    QTextCharFormat current = fEditor->currentCharFormat();
    current.merge(f);
    if (!RichOf(fEditor)) {
        c.mergeCharFormat(f);
        fEditor->mergeCurrentCharFormat(f);
        return;
    }
    // Formatted by hand, a run leaves its numbered style: the document derives a style from its
    // look when it is saved. Labels keep theirs.
    const int from = c.selectionStart(), to = c.selectionEnd();
    // All runs changed below form one undo step.
    c.beginEditBlock();
    for (QTextBlock b = fEditor->document()->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Cuts the run to the selection: a run at 10 with length 8 and a selection from 14 to
            // 30 give 14 to 18. If start is not below end, they do not overlap.
            const int start = std::max(from, frag.position());
            const int end = std::min(to, frag.position() + frag.length());
            if (start >= end || RichDocument::isLabel(frag.charFormat()))
                continue;
            QTextCharFormat look = frag.charFormat();
            look.merge(f);
            look.clearProperty(RichStyleNo);
            // A separate cursor does the work, so the user's own selection stays in place.
            QTextCursor part(fEditor->document());
            part.setPosition(start);
            part.setPosition(end, QTextCursor::KeepAnchor);
            part.setCharFormat(look);
        }
    c.endEditBlock();
    // Further typing must not carry the old style number either, or new text would claim a style
    // whose look it no longer has.
    current.clearProperty(RichStyleNo);
    fEditor->setCurrentCharFormat(current);
}

// Returns the editor bound before, so a caller can bind it again. While Suspended answers true
// nothing changes, and the null returned then does not mean that no editor was bound.
QTextEdit* RichTextBars::UpdateEditor(QTextEdit* editor, bool reloadStyles)
{
    if (Suspended && Suspended())
        return nullptr;
    QTextEdit* before = fEditor;
    // Links to the old editor are cut first, otherwise its caret would still refresh bars that now
    // serve another editor.
    for (const QMetaObject::Connection& c : std::as_const(fEditorLinks))
        disconnect(c);
    fEditorLinks.clear();
    fEditor = editor;
    const bool on = editor != nullptr;
    fFont->setEnabled(on);
    fSize->setEnabled(on);
    // Clear Format stays enabled without an editor; ClearFormat answers with a beep then.
    for (QAction* a : std::as_const(fActions))
        a->setEnabled(on || a->objectName() == u"acClearFormat"_s);
    if (editor) {
        // Comes before FillStyles below, because it may replace the style table that the list is
        // filled from.
        SetBaseStyles(editor, reloadStyles);
        // Live checking of the editor's text, with its own menu of suggestions.
        if (!HighlighterOf(editor->document()))
            new SpellHighlighter(editor->document(), fSpell());
        // An editor can be bound many times, but joins fChecked and gets the filter once. The
        // filter sits on the viewport, where a text edit receives its context menu events.
        if (!fChecked.contains(editor)) {
            fChecked << editor;
            editor->viewport()->installEventFilter(this);
        }
        fEditorLinks << connect(editor, &QTextEdit::currentCharFormatChanged, this, &RichTextBars::ShowFormat)
                     << connect(editor, &QTextEdit::cursorPositionChanged, this, &RichTextBars::ShowFormat);
        fActiveEditorName = UniqueEditorName(editor);
        if (!fActiveEditorName.isEmpty())
            SetTextFilter(fActiveEditorName);
    } else {
        // Unbinding while the focus is in a grid (the text store itself) keeps its texts.
        QWidget* focus = QApplication::focusWidget();
        bool inGrid = false;
        for (QWidget* w = focus; w && !inGrid; w = w->parentWidget())
            inGrid = qobject_cast<QAbstractItemView*>(w) != nullptr;
        // With no focus widget at all the filter also stays as it is; it is emptied only when the
        // focus is known to be outside a grid.
        if (focus && !inGrid)
            SetTextFilter(QString());
    }
    FillStyles();
    ShowFormat();
    return before;
}

// The name is remembered even when there is no data module. An empty optional is only remembered,
// while an empty string is passed on to the store.
void RichTextBars::SetTextFilter(const std::optional<QString>& name)
{
    fTextFilter = name;
    Tdm* dm = Tdm::Instance();
    if (!dm || !name)
        return;
    tSkladTextu(*dm).ShowEditor(*name);
}

void RichTextBars::SetBaseStyles(QTextEdit* editor, bool reloadStyles)
{
    RichDocument* rich = RichOf(editor);
    // Styles are taken over only when the editor has a RichDocument, a style name is given and the
    // set loads; otherwise the document keeps its own.
    if (reloadStyles && rich && StyleName) {
        if (const QString name = StyleName(); !name.isEmpty() && T_Editor::LoadStyle(fStyleStore, name)) {
            const RichStyleTable taken = TakeStyleSet(rich->styles(), fStyleStore);
            // An equal table is not set again, which spares the document a needless restyling.
            if (!(taken == rich->styles()))
                rich->setStyles(taken);
        }
    }
    QTextDocument* doc = editor->document();
    // One paragraph without characters counts as empty. A document with text is left alone, so
    // binding an editor does not reformat what is written in it.
    const bool empty = doc->isEmpty() || (doc->blockCount() == 1 && doc->firstBlock().text().isEmpty());
    if (!empty)
        return;
    editor->setCurrentCharFormat(DefaultCharFormat(editor));
    if (rich && rich->styles().paraCount() > 0) {
        QTextCursor c(doc);
        rich->setParaStyle(c, 0);
    }
}

// With styles 0 and 2 standard and 1 not, rows 0 and 1 carry the numbers 0 and 2. Without a
// RichDocument the list ends up empty and disabled.
void RichTextBars::FillStyles()
{
    fShowing = true;
    fStyle->clear();
    if (RichDocument* rich = RichOf(fEditor))
        for (int i = 0; i < rich->styles().textCount(); ++i)
            if (rich->styles().text(i).standard)
                fStyle->addItem(rich->styles().text(i).name, i);
    fStyle->setEnabled(fStyle->count() > 0);
    fShowing = false;
}

void RichTextBars::ShowFormat()
{
    if (!fEditor)
        return;
    fShowing = true;
    const QTextCharFormat f = fEditor->currentCharFormat();
    // Weights heavier than bold also show the button as pressed.
    Action(u"acTucne"_s)->setChecked(f.fontWeight() >= QFont::Bold);
    Action(u"acKurziva"_s)->setChecked(f.fontItalic());
    Action(u"acPodtrzeni"_s)->setChecked(f.fontUnderline());
    // What the run does not set comes from the document's default font.
    const QFont base = fEditor->document()->defaultFont();
    const QStringList families = f.fontFamilies().toStringList();
    fFont->setCurrentFont(QFont(families.isEmpty() ? base.family() : families.constFirst()));
    // A run without its own size reports 0, so the default font fills in. A size of 10.5 is shown
    // as "10,5", a form the size box reads back.
    const double size = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
    fSize->setEditText(QString::number(size).replace(u'.', u','));
    // For a style missing from the list findData gives -1, which leaves the box with no row
    // chosen.
    if (f.hasProperty(RichStyleNo))
        fStyle->setCurrentIndex(fStyle->findData(f.intProperty(RichStyleNo)));
    const Qt::Alignment a = fEditor->alignment();
    Action(u"acNaStred"_s)->setChecked(a & Qt::AlignHCenter);
    Action(u"acVpravo"_s)->setChecked(a & Qt::AlignRight);
    Action(u"acDoBloku"_s)->setChecked(a & Qt::AlignJustify);
    // Left is whatever is none of the other three, so an alignment without a horizontal flag
    // counts as left too.
    Action(u"acVlevo"_s)->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    fShowing = false;
}

// Without Ctrl only the selected characters and further typing return to the default; paragraphs
// and the style table stay. With Ctrl the whole document is rebuilt from its bare text.
void RichTextBars::ClearFormat(bool withCtrl)
{
    if (!fEditor) {
        QApplication::beep();
        return;
    }
    QTextEdit* e = fEditor;
    if (!withCtrl) {
        const QTextCharFormat plain = DefaultCharFormat(e);
        QTextCursor c = e->textCursor();
        c.setCharFormat(plain);
        e->setCurrentCharFormat(plain);
        return;
    }
    // The whole text again as plain text in the default styles, the styles reset to the intro
    // page's style set, in one step.
    const QString text = e->toPlainText();
    QTextCursor c(e->document());
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    RichDocument* rich = RichOf(e);
    // When there is no RichDocument or the set cannot be loaded, the present styles stay and the
    // text is reset to those.
    if (RichStyleTable uvod; rich && T_Editor::LoadStyle(uvod, cUvod))
        rich->setStyles(uvod);
    // Read after setStyles, because style 0 may look different in the new table.
    const QTextCharFormat reset = DefaultCharFormat(e);
    c.setBlockFormat(QTextBlockFormat());
    c.setCharFormat(reset);
    c.insertText(text, reset);
    c.select(QTextCursor::Document);
    c.setCharFormat(reset);
    if (rich && rich->styles().paraCount() > 0)
        c.setBlockFormat(rich->blockFormat(0));
    else
        c.setBlockFormat(QTextBlockFormat());
    c.endEditBlock();
    // After selecting the whole document the cursor stands at its end, so the caret ends up behind
    // the last character.
    c.clearSelection();
    e->setTextCursor(c);
}

// Builds a menu that deletes itself when closed. Suggestions come first, and only for a word the
// checker rejects; the editor's usual commands follow in either case.
QMenu* RichTextBars::SpellMenu(QTextEdit* editor, const QPoint& pos)
{
    auto* menu = new QMenu(editor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The word under the mouse is meant, not the one at the caret, so the user's selection does
    // not move.
    QTextCursor word = editor->cursorForPosition(pos);
    word.select(QTextCursor::WordUnderCursor);
    const QString w = word.selectedText();
    SpellChecker& spell = fSpell();
    if (!w.isEmpty() && !spell.IsCorrect(w)) {
        const QStringList suggestions = spell.Suggest(w);
        for (const QString& s : suggestions.mid(0, 8)) {
            QAction* a = menu->addAction(s);
            a->setObjectName(u"acNavrh"_s);
            // The action keeps its own cursor with the word selected, so inserting the suggestion
            // replaces exactly that word.
            connect(a, &QAction::triggered, editor, [word, s]() mutable { word.insertText(s); });
        }
        if (!suggestions.isEmpty())
            menu->addSeparator();
        QAction* add = menu->addAction(u"Přidat do slovníku"_s);
        add->setObjectName(u"acPridatDoSlovniku"_s);
        connect(add, &QAction::triggered, this, [this, w] {
            // The beep reports a failed addition; the texts are checked again in both cases.
            if (!fSpell().AddToDictionary(w))
                QApplication::beep();
            Recheck();
        });
        QAction* ignore = menu->addAction(u"Ignorovat vše"_s);
        ignore->setObjectName(u"acIgnorovatVse"_s);
        connect(ignore, &QAction::triggered, this, [this, w] {
            fSpell().IgnoreAll(w);
            Recheck();
        });
        menu->addSeparator();
    }
    QMenu* standard = editor->createStandardContextMenu(pos);
    // addActions does not take ownership, so the standard menu becomes a child of this one and its
    // actions live as long as they are shown. Passing its window flags keeps it a popup, since
    // setParent would otherwise clear them.
    standard->setParent(menu, standard->windowFlags());
    menu->addActions(standard->actions());
    return menu;
}

// The checker serves all bound editors, so a word added or ignored in one must lose its marking in
// the others. Editors already destroyed read as null here and are skipped.
void RichTextBars::Recheck()
{
    for (const QPointer<QTextEdit>& e : std::as_const(fChecked))
        if (e)
            if (SpellHighlighter* h = HighlighterOf(e->document()))
                h->rehighlight();
}

bool RichTextBars::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        // The filter is installed on viewports, so the editor is the parent of the watched object.
        auto* editor = qobject_cast<QTextEdit*>(watched->parent());
        // An editor with another context menu policy handles the menu in its own way and is passed
        // over.
        if (editor && editor->contextMenuPolicy() == Qt::DefaultContextMenu) {
            auto* e = static_cast<QContextMenuEvent*>(event);
            // The event position is relative to the viewport, as cursorForPosition expects, while
            // popup needs screen coordinates. Returning true afterwards keeps the editor from
            // opening its standard menu as well.
            SpellMenu(editor, e->pos())->popup(e->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kx
