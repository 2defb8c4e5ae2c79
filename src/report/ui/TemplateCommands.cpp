/*
 * Carries out the editing commands on section, variable and file markers in the template document.
 * A command first takes a snapshot through CaretOf: the target editor, the scanned items of the
 * container around the caret and the item the caret stands on. It then asks the data source for a
 * definition text, writes the marker labels inside an edit block and leaves through Done, which
 * sets the caret and reports the change. Actions and double clicks start commands through Run,
 * which shows a raised Exception as a message and refreshes the enabled states afterwards. Item
 * positions are those from before the edit, so code that writes at two places starts with the
 * later one.
 */
#include "report/ui/TemplateCommands.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/text/NumberFormat.h"
#include "core/ui/MsgBox.h"
#include "report/ClipboardFormats.h"
#include "report/Markers.h"
#include "report/TemplateEditing.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The caret of a page editor and the items of the container it stands in.
struct TemplateCommands::Caret
{
    TemplateTarget target;
    QTextCursor cursor;
    // A snapshot of the scan: its positions hold only until the text before them changes length.
    ContainerItems items;
    int index = -1; // the caret's item

    // When this is false CaretOf leaves the index at -1, so item() is null and both tests below
    // are false. Callers that test onSection() or onVariable() therefore need no separate valid()
    // check.
    bool valid() const { return target.edit && target.doc; }
    const ReportItem* item() const { return index >= 0 ? &items.At(index) : nullptr; }
    bool onSection() const { return item() && isSection(*item()); }
    bool onVariable() const { return item() && isVar(*item()); }
};

TemplateCommands::TemplateCommands(TargetProc target, SourceProc source, QWidget* dialogParent, QObject* parent)
    : QObject(parent), fTarget(std::move(target)), fSource(std::move(source)), fDialogParent(dialogParent)
{
    const QString sekce = u"Sekce"_s;
    const QString promenne = u"Proměnné"_s;
    acInsertSection = MakeAction(u"acInsertSection"_s, u"Vložit sekci"_s, sekce, &TemplateCommands::InsertSection);
    acEditSection = MakeAction(u"acEditSection"_s, u"Upravit sekci"_s, sekce, &TemplateCommands::EditSection);
    acDelSection = MakeAction(u"acDelSection"_s, u"Odstranit sekci"_s, sekce, &TemplateCommands::DeleteSection);
    acCopySection = MakeAction(u"acCopySection"_s, u"Kopírovat sekci do schránky"_s, sekce,
                               &TemplateCommands::CopySection);
    acPasteSection = MakeAction(u"acPasteSection"_s, u"Vložit sekci ze schránky"_s, sekce,
                                &TemplateCommands::PasteSection);
    acCutSection = MakeAction(u"acCutSection"_s, u"Vyjmout sekci do schránky"_s, sekce,
                              &TemplateCommands::CutSection);
    acInsertVar = MakeAction(u"acInsertVar"_s, u"Vložit proměnnou"_s, promenne, &TemplateCommands::InsertVariable);
    acEditVar = MakeAction(u"acEditVar"_s, u"Upravit proměnnou"_s, promenne, &TemplateCommands::EditVariable);
    acInsertFile = MakeAction(u"acInsertFile"_s, u"Připojit soubor"_s, promenne, &TemplateCommands::InsertFile);
    // The lists share the pointers with the members; the actions themselves are owned by this
    // object as their parent.
    fSectionActions = {acInsertSection, acEditSection, acDelSection};
    fClipboardActions = {acCopySection, acPasteSection, acCutSection};
    fVariableActions = {acInsertVar, acEditVar, acInsertFile};
    // Whether pasting is possible depends on the clipboard's content, which can change without a
    // caret move.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TemplateCommands::UpdateActions);
    // This must come after all nine actions are made, because it dereferences each of them.
    UpdateActions();
}

TemplateCommands::~TemplateCommands() = default;

QAction* TemplateCommands::MakeAction(const QString& name, const QString& caption, const QString& category,
                                      void (TemplateCommands::*command)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setProperty("category", category);
    // The command goes through Run so that a kx Exception ends as a message and does not leave a
    // slot that Qt has called.
    connect(a, &QAction::triggered, this, [this, command] { Run(command); });
    return a;
}

QList<QAction*> TemplateCommands::SectionActions() const { return fSectionActions; }
QList<QAction*> TemplateCommands::ClipboardActions() const { return fClipboardActions; }
QList<QAction*> TemplateCommands::VariableActions() const { return fVariableActions; }

// During EditorEvent the editor that received the event replaces the one the callback reports, so
// the command works where the user clicked. The document still comes from the callback.
TemplateTarget TemplateCommands::Target() const
{
    TemplateTarget t = fTarget ? fTarget() : TemplateTarget{};
    if (fEventEdit)
        t.edit = fEventEdit;
    return t;
}

TemplateCommands::Caret TemplateCommands::CaretOf(const TemplateTarget& target) const
{
    Caret c;
    c.target = target;
    if (!c.valid())
        return c;
    // With a selection, position() is its moving end, so the container scanned is the one at that
    // end.
    c.cursor = target.edit->textCursor();
    c.items = ScanContainer(target.edit->document(), c.cursor.position());
    c.index = c.items.CaretIndex(c.cursor.position());
    return c;
}

IDataSource* TemplateCommands::Source() const
{
    return fSource ? fSource() : nullptr;
}

// The caret must stand on an item, which callers ensure with onSection(): the message reads the
// item's text without a null test. A negative start is the sign that no matching marker was found.
std::pair<int, int> TemplateCommands::ClosedRange(const Caret& caret, QStringView refusal)
{
    const auto range = GetSectionRange(caret.items.items, caret.index);
    if (range.first < 0)
        KX_THROW(Exception, Format(u"Sekce \"%s\" není uzavřena! %s", {caret.item()->text, refusal.toString()}));
    return range;
}

// Call it after the edit block is closed: listeners of Modified then find the finished document
// and the final caret.
void TemplateCommands::Done(const TemplateTarget& target, const QTextCursor& caret)
{
    target.edit->setTextCursor(caret);
    emit Modified();
}

void TemplateCommands::Run(void (TemplateCommands::*command)())
{
    try {
        (this->*command)();
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
    // This runs after a failure as well as a success, since both may leave the caret on another
    // item.
    UpdateActions();
}

// Each action except pasting needs a data source. The edit, delete, copy and cut actions for
// sections also need a section marker at the caret, and editing a variable needs a variable there.
void TemplateCommands::UpdateActions()
{
    const bool source = Source() != nullptr;
    const Caret c = CaretOf(Target());
    for (QAction* a : {acInsertSection, acInsertVar, acInsertFile})
        a->setEnabled(source && c.valid());
    for (QAction* a : {acEditSection, acDelSection, acCopySection, acCutSection})
        a->setEnabled(source && c.onSection());
    acEditVar->setEnabled(source && c.onVariable());
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    // Pasting reads a fragment that is already complete, so it is enabled without a data source.
    acPasteSection->setEnabled(c.valid() && mime && mime->hasFormat(RichDocument::MimeType));
}

void TemplateCommands::AddToContextMenu(QMenu* menu)
{
    try {
        // The states are refreshed first, because the inserted entries are the shared actions and
        // appear in the menu as they are enabled now.
        UpdateActions();
        const Caret c = CaretOf(Target());
        // A null entry stands for a separator.
        QList<QAction*> entries;
        if (c.onSection())
            entries = {acInsertVar, nullptr, acInsertSection, acEditSection, acDelSection, nullptr,
                       acPasteSection, acCopySection, acCutSection, nullptr};
        else if (c.onVariable())
            entries = {acInsertVar, acEditVar, nullptr, acInsertSection, nullptr};
        else
            entries = {acInsertVar, acInsertSection, nullptr};
        // Inserting each entry before the same old first action keeps the order of the list. In an
        // empty menu value(0) gives null, and Qt then appends.
        QAction* before = menu->actions().value(0);
        for (QAction* a : entries) {
            if (a)
                menu->insertAction(before, a);
            else
                menu->insertSeparator(before);
        }
    } catch (const Exception&) {
        // The menu opens without our entries.
    }
}

bool TemplateCommands::EditorEvent(QTextEdit* edit, QEvent* event)
{
    if (!edit || (event->type() != QEvent::MouseButtonDblClick && event->type() != QEvent::MouseButtonPress))
        return false;
    // The cast is valid because the test above lets through just the two mouse event types.
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The guard puts the former value back on every way out, so later commands follow the active
    // editor again.
    const QScopedValueRollback<QTextEdit*> on(fEventEdit, edit);
    const TemplateTarget target = Target();
    if (!target.doc)
        return false;
    // The text cursor is found from the mouse point, as the editor's own caret may still be
    // elsewhere when the event arrives.
    QTextCursor at = edit->cursorForPosition(mouse->position().toPoint());
    const ContainerItems items = ScanContainer(edit->document(), at.position());
    const int index = items.CaretIndex(at.position());
    if (index < 0 || !items.At(index).isLabel())
        return false;
    const ReportItem& label = items.At(index);

    // A press is taken just for Ctrl with the left button on an included file that exists on disk.
    // Other presses return false, so the editor still places its caret and starts selections as
    // usual.
    if (event->type() == QEvent::MouseButtonPress) {
        IDataSource* source = Source();
        if (!(mouse->modifiers() & Qt::ControlModifier) || !source || !isIncludeFile(label))
            return false;
        const QString file = source->GetIncludeFileName(CompleteDefinition(NormalizeTag(label.tag), label.name));
        if (!QFileInfo(file).isFile())
            return false;
        emit OpenIncludedFile(file);
        return true;
    }
    // The command scans again from the editor's caret, so the caret has to be moved to the clicked
    // label first.
    edit->setTextCursor(at);
    // A label that is no section goes to EditVariable, which also handles included files and the
    // table of contents. The event counts as taken even when the user cancels the dialog.
    Run(isSection(label) ? &TemplateCommands::EditSection : &TemplateCommands::EditVariable);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sections

namespace {

// The returned function keeps the bare pointer, so source must be non-null and must outlive it.
// The callers test source before they come here.
SectionTypeOf TypeOf(IDataSource* source)
{
    return [source](const QString& def) { return source->GetSectionType(def); };
}

} // namespace

// Puts a start and an end marker around the selection, or around the piece of text before the
// caret when nothing is selected. Selections that would cut through another section are refused
// before the data source is asked.
void TemplateCommands::InsertSection()
{
    IDataSource* source = Source();
    const Caret c = CaretOf(Target());
    if (!source || !c.valid())
        return;
    const int s = c.cursor.selectionStart();
    const int e = c.cursor.selectionEnd();
    const bool empty = s == e;
    const ContainerItems& items = c.items;
    bool balanced = true;
    int startAt = s;
    if (empty) {
        // Without a selection the start marker moves back to the beginning of the text item at the
        // caret. With the item starting at 5 and the caret at 8, the end marker goes to 8 and the
        // start marker to 5, which encloses the three characters before the caret.
        const int holder = items.TextIndex(s);
        if (holder >= 0)
            startAt = items.pos[std::size_t(holder)];
    } else {
        const ContainerItems atEnd = ScanContainer(c.target.edit->document(), e);
        // A selection that leaves its cell cuts the table's sections.
        int first = items.IndexOfChar(s);
        if (first < 0)
            first = items.InsertIndex(s);
        // Both scans count as the same container when their first items begin at the same
        // position; an empty container fails the test. CheckSelection takes an inclusive range,
        // hence the 1 subtracted from the insertion index of the end.
        balanced = atEnd.Count() > 0 && items.Count() > 0 && atEnd.pos.front() == items.pos.front()
            && CheckSelection(items.items, first, items.InsertIndex(e) - 1);
    }
    if (!balanced)
        KX_THROW(Exception, u"Výběr obsahuje neuzavřené sekce! Nová sekce nelze vytvořit!"_s);

    QString def, hint;
    // The owner is determined at startAt and not at the caret, since that is where the new section
    // begins. A false result leaves the document untouched.
    if (!source->AddSection(def, hint, GetOwnerString(items.items, items.InsertIndex(startAt), TypeOf(source))))
        return;
    RichDocument& doc = *c.target.doc;
    const MarkerStyles styles = MakeMarkerStyles(doc.styles());
    const QString name = tDefine::GetName(def);
    const tTypeSection type = source->GetSectionType(def);
    QTextCursor w(c.target.edit->document());
    // Both insertions form one undo step, so undoing cannot leave a single marker behind.
    w.beginEditBlock();
    // The end first, so that the start's position stays.
    w.setPosition(e);
    doc.insertLabel(w, CreateSection(name, def, hint, false, type, styles));
    w.setPosition(startAt);
    doc.insertLabel(w, CreateSection(name, def, hint, true, type, styles));
    w.endEditBlock();
    Done(c.target, w);
}

// Rewrites both markers of the section from one definition, whichever of the two the caret is on,
// so that start and end keep the same name and type.
void TemplateCommands::EditSection()
{
    IDataSource* source = Source();
    const Caret c = CaretOf(Target());
    if (!source || !c.onSection())
        return;
    const auto [first, last] = ClosedRange(c, u"Nelze upravovat");
    // The definition and the hint are read from the start marker, even when the caret stands on
    // the end marker.
    const ReportItem& start = c.items.At(first);
    QString def = DefinitionOf(start);
    QString hint = start.hint;
    if (!source->EditSection(def, hint, GetOwnerString(c.items.items, first, TypeOf(source))))
        return;
    RichDocument& doc = *c.target.doc;
    const MarkerStyles styles = MakeMarkerStyles(doc.styles());
    const QString name = tDefine::GetName(def);
    const tTypeSection type = source->GetSectionType(def);
    QTextCursor w(c.target.edit->document());
    // Edit blocks count for the whole document, so this one also joins the changes that
    // ReplaceLabel makes through its own cursors into one undo step.
    w.beginEditBlock();
    ReplaceLabel(c.target, c.items.pos[std::size_t(last)], CreateSection(name, def, hint, false, type, styles));
    ReplaceLabel(c.target, c.items.pos[std::size_t(first)], CreateSection(name, def, hint, true, type, styles));
    w.endEditBlock();
    // Each marker was exchanged one character for one, so the position from the snapshot still
    // fits.
    w.setPosition(c.items.pos[std::size_t(c.index)]);
    Done(c.target, w);
}

// A label takes exactly one character of the document, so position must be that of the label
// itself. The selected character is exchanged for the new label and later positions do not move.
void TemplateCommands::ReplaceLabel(const TemplateTarget& target, int position, const RichLabel& label)
{
    QTextCursor w(target.edit->document());
    w.setPosition(position);
    w.setPosition(position + 1, QTextCursor::KeepAnchor);
    target.doc->insertLabel(w, label);
}

void TemplateCommands::DeleteSection()
{
    const Caret c = CaretOf(Target());
    if (!Source() || !c.onSection())
        return;
    const auto [first, last] = ClosedRange(c, u"Nelze vymazat");
    const QString hint = c.item()->hint;
    // The hint's first line is left out of the question and the text after the first line break is
    // shown. For "Abc\r\nText" the break is at 3 and mid(5) gives "Text"; a hint of one line gives
    // an empty description.
    const qsizetype br = hint.indexOf(u"\r\n"_s);
    const QString popis = br < 0 ? QString() : hint.mid(br + 2);
    QTextCursor content(c.target.edit->document());
    // The selection runs from behind the start marker to the end marker, so the user sees the
    // content in question while the message is open.
    content.setPosition(c.items.End(first));
    content.setPosition(c.items.pos[std::size_t(last)], QTextCursor::KeepAnchor);
    c.target.edit->setTextCursor(content);
    const int answer = MsgBox(u"Potvrzení"_s,
                              Format(u"Opravdu chcete odstranit CELOU vybranou část?\r\n\r\n%s\r\rANO - odstraní "
                                     u"celou sekci\rNE - odstraní jen definici sekce.",
                                     {popis}),
                              mbYesNoCancel, mbCancel, mbxWarrning);
    // Yes removes the markers with their content and No just the two markers. With any other
    // answer the document stays as it is, with the content still selected.
    if (answer == mrYes || answer == mrNo)
        DeleteSectionAt(c, answer == mrYes);
}

// Works from the snapshot passed in and not from the editor's caret, which DeleteSection has
// already replaced by a selection. It asks nothing, so confirmation is up to the caller.
void TemplateCommands::DeleteSectionAt(const Caret& c, bool whole)
{
    const auto [first, last] = ClosedRange(c, u"Nelze vymazat");
    QTextCursor w(c.target.edit->document());
    w.beginEditBlock();
    if (whole) {
        RemoveItems(w, c.items.pos[std::size_t(first)], c.items.End(last));
    } else {
        // The end marker goes first. With one-character markers at 10 and 20, removing the start
        // first would shift the end to 19 and make its stored position wrong.
        RemoveItems(w, c.items.pos[std::size_t(last)], c.items.End(last));
        RemoveItems(w, c.items.pos[std::size_t(first)], c.items.End(first));
    }
    w.endEditBlock();
    // After the removal the old start can lie beyond the text. characterCount() includes the final
    // paragraph separator, so the last valid position is one less: 0 in an empty document.
    w.setPosition(std::min(c.items.pos[std::size_t(first)], c.target.edit->document()->characterCount() - 1));
    Done(c.target, w);
}

void TemplateCommands::CopySection()
{
    const Caret c = CaretOf(Target());
    if (!Source() || !c.onSection())
        return;
    const auto [first, last] = ClosedRange(c, u"Nelze kopírovat");
    // The copied range ends where the item after the end marker begins, so such an item has to
    // exist. With five items and the end marker at index 4 the copy is refused.
    if (last == c.items.Count() - 1)
        KX_THROW(Exception, u"Přidejte na konec řádek, nejde kopírovat"_s);
    QTextCursor selection(c.target.edit->document());
    selection.setPosition(c.items.pos[std::size_t(first)]);
    selection.setPosition(c.items.pos[std::size_t(last) + 1], QTextCursor::KeepAnchor);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(ReportMimeData(*c.target.doc, selection));
}

void TemplateCommands::CutSection()
{
    const Caret c = CaretOf(Target());
    if (!Source() || !c.onSection())
        return;
    // Nothing goes to the clipboard of a section that cannot be deleted.
    const auto [first, last] = ClosedRange(c, u"Nelze vymazat");
    QTextCursor selection(c.target.edit->document());
    selection.setPosition(c.items.pos[std::size_t(first)]);
    // Unlike copying, cutting accepts a section at the very end of the container and then stops
    // behind its end marker.
    selection.setPosition(last + 1 < c.items.Count() ? c.items.pos[std::size_t(last) + 1] : c.items.End(last),
                          QTextCursor::KeepAnchor);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(ReportMimeData(*c.target.doc, selection));
    // Cutting deletes without a question, as the content has just been put on the clipboard.
    DeleteSectionAt(c, true);
}

void TemplateCommands::PasteSection()
{
    const TemplateTarget t = Target();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    // The conditions of the action are tested again, since the method can also be called directly.
    if (!t.edit || !t.doc || !mime || !mime->hasFormat(RichDocument::MimeType))
        return;
    QTextCursor w = t.edit->textCursor();
    w.beginEditBlock();
    t.doc->insertFragment(w, mime->data(RichDocument::MimeType));
    w.endEditBlock();
    Done(t, w);
}

// ---------------------------------------------------------------------------------------------
// Variables and included files

namespace {

// The owner chain of a caret: in a table cell that of the table's place in the document part.
QString ChainAt(const QTextDocument* doc, const ContainerItems& items, int position, const SectionTypeOf& typeOf)
{
    // Outside a table the scanned container holds the whole chain. A cell's items do not show the
    // sections around the table, so ScanPart scans the document part and returns the table's index
    // in it.
    if (!items.inCell)
        return GetFullOwnerString(items.items, items.InsertIndex(position), typeOf);
    int index = -1;
    const ContainerItems part = ScanPart(doc, position, index);
    return GetFullOwnerString(part.items, index, typeOf);
}

// The style number for a new marker is that of the text at the caret. Next to a label it is 0, so
// that a marker's own style is not passed on; intProperty also gives 0 where no style is set.
int CaretStyle(const QTextCursor& cursor)
{
    const QTextCharFormat f = cursor.charFormat();
    return RichDocument::isLabel(f) ? 0 : f.intProperty(RichStyleNo);
}

} // namespace

// Depending on the value type in the returned definition, this inserts the content of a file,
// bytes from the data source or a variable marker.
void TemplateCommands::InsertVariable()
{
    IDataSource* source = Source();
    const Caret c = CaretOf(Target());
    if (!source || !c.valid())
        return;
    const int at = c.cursor.position();
    QString def, hint;
    if (!source->AddVariable(def, hint, ChainAt(c.target.edit->document(), c.items, at, TypeOf(source))))
        return;
    RichDocument& doc = *c.target.doc;
    const tDefine d(def);
    QByteArray content;
    // The content is fetched before the edit block begins, so a file that cannot be read raises
    // its error with the document unchanged.
    if (d.TypeValue() == tvFile) {
        const QString file = d.Value(cTextV);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            KX_THROW(EFileError, Format(u"Chyba při načtení souboru \"%s\"", {file}));
        content = f.readAll();
    } else if (d.TypeValue() == tvStream) {
        content = source->GetInsertStream(def, doc);
    }
    QTextCursor w(c.target.edit->document());
    w.setPosition(at);
    {
        w.beginEditBlock();
        // The guard closes the edit block even if the insertion raises an exception; a block left
        // open would hold back the undo step and the document's change signals.
        const auto done = qScopeGuard([&w] { w.endEditBlock(); });
        if (d.TypeValue() == tvFile || d.TypeValue() == tvStream)
            InsertDocumentBytes(doc, w, content);
        else
            doc.insertLabel(w, CreateVar(d.Name(), def, hint, tvNone, MakeMarkerStyles(doc.styles()), CaretStyle(w)));
    }
    Done(c.target, w);
}

// Inserts a marker that refers to the file, while InsertVariable with a file value copies the
// file's content into the template.
void TemplateCommands::InsertFile()
{
    IDataSource* source = Source();
    const Caret c = CaretOf(Target());
    if (!source || !c.valid())
        return;
    const int at = c.cursor.position();
    QString def, hint;
    if (!source->AddIncludeFile(def, hint, GetOwnerString(c.items.items, c.items.InsertIndex(at), TypeOf(source))))
        return;
    RichDocument& doc = *c.target.doc;
    QTextCursor w(c.target.edit->document());
    w.setPosition(at);
    doc.insertLabel(w, CreateVar(tDefine::GetName(def), def, hint, tvFile, MakeMarkerStyles(doc.styles()), 0));
    Done(c.target, w);
}

// Handles three kinds of marker: the table of contents through the fContents callback, included
// files and plain variables through the data source. They share the replacement of the label at
// the end, and a cancelled dialog returns before any change.
void TemplateCommands::EditVariable()
{
    IDataSource* source = Source();
    const Caret c = CaretOf(Target());
    if (!source || !c.onVariable())
        return;
    const RichLabel old = c.item()->label();
    QString def = CompleteDefinition(NormalizeTag(old.tag), old.name);
    QString hint = old.hint;
    tTypeValue kind = tvNone;
    RichDocument& doc = *c.target.doc;
    if (isObsah(old)) {
        if (!fContents)
            return;
        tDefine d(def);
        QString content = d.ObsahDef();
        if (!fContents(content))
            return;
        d.SetObsahDef(content);
        def = d.AsText();
        kind = tvObsah;
        // The contents definition is kept in a document property as well as in the marker. This
        // part lies outside the edit block below.
        if (doc.property(u"ContentDef"_s).toString() != content) {
            doc.setTextProperty(u"ContentDef"_s, content);
            emit Modified();
        }
        // This is sent on every confirmation, even when the definition is the same as before.
        emit ContentDefChanged(content);
    } else if (isIncludeFile(old)) {
        if (!source->AddIncludeFile(def, hint, GetOwnerString(c.items.items, c.index, TypeOf(source))))
            return;
        kind = tvFile;
    } else {
        const int at = c.items.pos[std::size_t(c.index)];
        if (!source->EditVariable(def, hint, ChainAt(c.target.edit->document(), c.items, at, TypeOf(source))))
            return;
    }
    const QString name = tDefine::GetName(def);
    const RichLabel made = CreateVar(name, def, hint, kind, MakeMarkerStyles(doc.styles()), old.styleNo);
    // Starting from a copy keeps the label's remaining fields as they were; just the text, tag,
    // hint and name are taken over.
    RichLabel label = old;
    label.text = made.text;
    label.tag = made.tag;
    label.hint = made.hint;
    // The generator asks for a variable by its item name: a renamed variable takes its new name.
    label.name = name;
    // The position was scanned before the dialog opened, so the document must not change while the
    // dialog is shown.
    const int at = c.items.pos[std::size_t(c.index)];
    QTextCursor w(c.target.edit->document());
    w.beginEditBlock();
    ReplaceLabel(c.target, at, label);
    w.endEditBlock();
    w.setPosition(at);
    Done(c.target, w);
}

} // namespace kx
