/*
 * Shows the chapters of a template as a tree and edits the text of the focused one, while the
 * texts themselves stay with the host and pass through a read and a write callback. InitEditor()
 * reads the structure from the template file and fills the tree; from then on a change of the
 * current tree item saves the open text and loads the next one. The editor widget and fDoc work on
 * the same QTextDocument, so code that changes it sets fLoading, or the change would count as
 * typing. fChanged, fEditorName and fPerBuilding decide whether and under which key SaveEditor()
 * writes, so the save has to run before they are replaced.
 */
#include "report/ui/ReportEdit.h"

#include "core/app/Exceptions.h"
#include "core/template/EditInterfaces.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "report/ui/EditorFile.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The fallback set holds one text style and one paragraph style, the same minimum that SetStyles()
// demands of the host's set.
RichStyleTable PlainStyles()
{
    RichStyleTable styles;
    RichTextStyle text;
    text.name = u"Normální"_s;
    styles.addText(text);
    RichParaStyle para;
    para.name = u"Normální"_s;
    styles.addPara(para);
    return styles;
}

// More than one paragraph, or one that is not blank: the text is worth keeping.
bool HasContent(const QTextDocument& doc)
{
    // An empty QTextDocument still has one block, so a single blank paragraph counts as nothing,
    // while two blank paragraphs already count as content.
    return doc.blockCount() > 1 || !doc.firstBlock().text().trimmed().isEmpty();
}

} // namespace

TReportEdit::TReportEdit(ReadProc read, WriteProc write, QWidget* parent)
    : QWidget(parent), fRead(std::move(read)), fWrite(std::move(write)), fStyles(PlainStyles())
{
    setObjectName(u"ReportEdit"_s);
    fDoc.setStyles(fStyles);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(u"spReportEdit"_s);
    fTree = new QTreeWidget(splitter);
    fTree->setObjectName(u"tvStruktura"_s);
    fTree->setColumnCount(1);
    fTree->setHeaderHidden(true);
    // The name column fills the tree.
    fTree->header()->setStretchLastSection(true);
    auto* right = new QWidget(splitter);
    fHeading = new QLabel(right);
    fHeading->setObjectName(u"pnNadpis"_s);
    fHeading->setWordWrap(true);
    QFont bold = fHeading->font();
    bold.setBold(true);
    fHeading->setFont(bold);
    fEditor = new QTextEdit(right);
    fEditor->setObjectName(u"RVEditor"_s);
    // The widget shows fDoc's own document, so whatever is loaded into fDoc appears without
    // copying.
    fEditor->setDocument(fDoc.document());
    fDoc.document()->setUndoRedoEnabled(true);
    fEditor->setVisible(false);
    auto* v = new QVBoxLayout(right);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(fHeading);
    v->addWidget(fEditor, 1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    // The chapters take a quarter, the text the rest (scaled with the panel).
    splitter->setSizes({250, 750});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The signal comes for loads and style changes as well as for typing; fLoading is what tells
    // them apart.
    connect(fDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        if (fLoading)
            return;
        fChanged = true;
        emit TextChanged();
    });
    // The save must come first, because LoadEditor() replaces the name and scope under which the
    // old text is written.
    connect(fTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (fLoading)
            return;
        SaveEditor();
        if (current)
            LoadEditor(NodeOf(current));
    });
}

// fDoc is a member and is destroyed before the QWidget base deletes its children, so an editor
// left to the base would outlive the document it shows.
TReportEdit::~TReportEdit()
{
    // The editor goes while the panel is whole; its last focus change sees no editor.
    delete std::exchange(fEditor, nullptr);
}

// With a parent the panel belongs to it and joins its layout, which is made if there is none;
// without a parent the caller owns a free window.
TReportEdit* TReportEdit::CreateAsSubform(QWidget* AParent, const QString& ATemplate, ReadProc AReadData,
                                          WriteProc AWriteData)
{
    auto* panel = new TReportEdit(std::move(AReadData), std::move(AWriteData), AParent);
    if (AParent) {
        if (QLayout* layout = AParent->layout())
            layout->addWidget(panel);
        else
            (new QVBoxLayout(AParent))->addWidget(panel);
        AParent->layout()->setContentsMargins(0, 0, 0, 0);
    }
    // This focuses the first chapter and so already calls the read callback. OnActivate can be set
    // only on the returned panel and is not called for this first load.
    panel->InitEditor(ATemplate);
    panel->show();
    return panel;
}

void TReportEdit::SetStyles(const RichStyleTable& styles)
{
    // A set with, say, three text styles and no paragraph style does not count as the host's, and
    // the plain set takes its place.
    fHostStyles = styles.textCount() > 0 && styles.paraCount() > 0;
    fStyles = fHostStyles ? styles : PlainStyles();
    TakeHostStyles();
}

// Three cases: a blank document takes fStyles whole, a document with text is matched to the host's
// set by TakeStyleSet(), and without a host's set it keeps its own styles.
void TReportEdit::TakeHostStyles()
{
    // The text shown takes the look of the host's set; that alone is no change of the text.
    const RichStyleTable taken = !HasContent(*fDoc.document()) ? fStyles
                                 : fHostStyles                 ? TakeStyleSet(fDoc.styles(), fStyles)
                                                               : fDoc.styles();
    if (taken == fDoc.styles())
        return;
    // The former value is put back instead of false, so a call made inside another load does not
    // end that load's protection early.
    const bool loading = std::exchange(fLoading, true);
    fDoc.setStyles(taken);
    fLoading = loading;
}

// An empty name or a file that cannot be opened leaves the structure text empty and gives no
// message; only errors thrown while reading reach the heading.
void TReportEdit::InitEditor(const QString& iTemplate)
{
    // The open text is keyed to the old structure, so it is handed over before anything is
    // replaced.
    SaveEditor();
    fTemplate = iTemplate;
    QString message;
    QString value;
    QFile file(iTemplate);
    if (!iTemplate.isEmpty() && file.open(QIODevice::ReadOnly)) {
        try {
            RichDocument tmpl;
            tmpl.load(file.readAll());
            value = tmpl.property(u"ReportStruct"_s).toString();
        } catch (const Exception& e) {
            message = e.message();
        }
    }
    try {
        LoadReportStruct(fTable, value);
    } catch (const Exception& e) {
        message = e.message();
        // Rows read before the error must not reach Build().
        fTable.clear();
    }
    fChapters.Build(fTable);
    // These are reset before the tree gets a new current item, because that signal runs
    // SaveEditor(), which would otherwise write under the old chapter's name.
    fEditNode = -1;
    fEditorName.clear();
    fChanged = false;
    FillTree();
    if (fChapters.IsEmpty()) {
        fEditor->setVisible(false);
        fHeading->setText(message.isEmpty() ? QString() : u"Strukturu PBŘ šablony nelze přečíst: "_s + message);
        fHeading->setToolTip(QString());
        EmptyEditor();
        return;
    }
    // The first chapter in focus, the first top-level one opened with everything below it.
    fTree->setCurrentItem(fItems.value(fChapters.Roots().value(0)));
    if (QTreeWidgetItem* first = fTree->topLevelItem(0))
        fTree->expandRecursively(fTree->indexFromItem(first));
}

// Items are appended in node order, so fItems[i] belongs to node i. A parent has to precede its
// children in Nodes(): for one not yet made, value() gives null and the child would land at the
// top level.
void TReportEdit::FillTree()
{
    const bool loading = std::exchange(fLoading, true);
    fTree->clear();
    fItems.clear();
    const QList<Chapter>& nodes = fChapters.Nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        QTreeWidgetItem* parent = nodes[i].parentNode >= 0 ? fItems.value(nodes[i].parentNode) : nullptr;
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(fTree);
        item->setText(0, nodes[i].jmeno);
        item->setData(0, Qt::UserRole, i);
        item->setHidden(!nodes[i].visible);
        fItems.append(item);
    }
    fLoading = loading;
}

QTreeWidgetItem* TReportEdit::Item(int node) const
{
    return fItems.value(node);
}

int TReportEdit::NodeOf(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Items are hidden, not removed, so node indexes, fItems and the open text stay valid when the
// attributes change.
void TReportEdit::UpdateEditor(int aStupenDokumentace, int aTypVystupu, int aTypStavby, int aTypObjektu)
{
    fChapters.Filter({aStupenDokumentace, aTypVystupu, aTypStavby, aTypObjektu});
    const QList<Chapter>& nodes = fChapters.Nodes();
    for (int node : fChapters.PostOrder())
        fItems[node]->setHidden(!nodes[node].visible);
}

// Also lifts the read-only state that an unreadable text left behind. fChanged is not touched;
// that is up to the caller.
void TReportEdit::EmptyEditor()
{
    const bool loading = std::exchange(fLoading, true);
    fDoc.clear();
    fDoc.setStyles(fStyles);
    fEditor->setReadOnly(false);
    fLoading = loading;
}

// Does not save the text shown before; callers run SaveEditor() first where it matters. An index
// outside the nodes leaves the editor as it was.
void TReportEdit::LoadEditor(int iNode)
{
    const int node = iNode >= 0 ? iNode : NodeOf(fTree->currentItem());
    if (node < 0 || node >= fChapters.Nodes().size())
        return;
    fEditNode = node;
    const Chapter& c = fChapters.Node(node);
    // With the building "A" and the heading "Stěny" this gives "A: Stěny".
    const QString heading = fBudova.isEmpty() ? c.nadpis : Format(u"%s: %s", {fBudova, c.nadpis});
    fHeading->setText(heading);
    fEditor->setVisible(c.UserText());
    if (c.UserText()) {
        // Name and scope are set before EditorName() and the read callback use them, and
        // SaveEditor() later writes under the same pair.
        fEditorName = c.editName;
        fPerBuilding = c.stavebniObjekt;
        fEditor->setProperty("editorName", EditorName());
        const QString text = fRead ? fRead(fEditorName, fPerBuilding) : QString();
        QString hint = Format(u"%s - %s", {heading, fEditorName});
        EmptyEditor();
        if (!text.isEmpty()) {
            const bool loading = std::exchange(fLoading, true);
            try {
                // The host's hexadecimal text is first decoded to characters and these to the
                // bytes that load() takes.
                fDoc.load(StringToCp1250(HexToString(text)));
            } catch (const Exception& e) {
                // The stored text stays as it is: the editor shows why, and cannot overwrite it.
                fDoc.clear();
                fEditor->setReadOnly(true);
                hint = u"Text kapitoly nelze přečíst: "_s + e.message();
                fHeading->setText(heading + u" ("_s + hint + u')');
            }
            fLoading = loading;
            // A chapter without text already has fStyles from EmptyEditor(); a loaded one brings
            // its own set and is matched here.
            if (!fEditor->isReadOnly())
                TakeHostStyles();
            if (!fEditor->isReadOnly() && OnActivate)
                OnActivate(fEditor);
        }
        fHeading->setToolTip(hint);
    } else {
        // With an empty name SaveEditor() has nowhere to write and returns at once.
        fEditorName.clear();
        fEditor->setProperty("editorName", QVariant());
    }
    fChanged = false;
}

void TReportEdit::SaveEditor()
{
    if (!fChanged || fEditorName.isEmpty() || fEditor->isReadOnly())
        return;
    // A blank document is handed over as an empty string, which LoadEditor() treats as a chapter
    // without text.
    const QString text = HasContent(*fDoc.document()) ? StreamToString(fDoc.save()) : QString();
    if (fWrite)
        fWrite(fEditorName, fPerBuilding, text);
    // Cleared after the callback, so the text still counts as changed if the callback throws.
    fChanged = false;
}

// The shown document serves as the scratch pad for all the texts, so the open one is saved first
// and the focused chapter is loaded again at the end.
void TReportEdit::FillDemoTexts(bool aStavebniObjekt)
{
    SaveEditor();
    const int focused = NodeOf(fTree->currentItem());
    const bool loading = std::exchange(fLoading, true);
    fTree->setUpdatesEnabled(false);
    // Practice texts are written in the intro page's set, whichever set the texts are edited in.
    RichStyleTable styles = fStyles;
    if (RichStyleTable uvod; ReadStyleSet(cUvod, uvod) && uvod.textCount() > 0 && uvod.paraCount() > 0)
        styles = uvod;
    for (int node : fChapters.PostOrder()) {
        const Chapter& c = fChapters.Node(node);
        if (!c.UserText() || c.stavebniObjekt != aStavebniObjekt)
            continue;
        fEditorName = c.editName;
        const QString line = c.jmeno + (aStavebniObjekt ? u' ' + fBudova : QString());
        fDoc.clear();
        fDoc.setStyles(styles);
        QTextCursor cursor(fDoc.document());
        fDoc.setParaStyle(cursor, 0);
        fDoc.insertText(cursor, Format(u"Editor: %s", {fEditorName}), 0);
        // With the title line this makes 13 paragraphs per chapter.
        for (int i = 0; i < 12; ++i) {
            cursor.insertBlock(fDoc.blockFormat(0), fDoc.charFormat(0));
            fDoc.insertText(cursor, line, 0);
        }
        if (fWrite)
            fWrite(fEditorName, aStavebniObjekt, StreamToString(fDoc.save()));
    }
    fTree->setUpdatesEnabled(true);
    fLoading = loading;
    fChanged = false;
    // Setting the item that is already current emits no signal, hence the explicit LoadEditor()
    // after it.
    if (focused >= 0)
        fTree->setCurrentItem(Item(focused));
    LoadEditor(focused);
}

// Both scopes are passed on; the flag tells the host which one a name belongs to.
void TReportEdit::SaveEmptyData(const EmptyProc& aWriteProc)
{
    if (!aWriteProc)
        return;
    for (int node : fChapters.PostOrder()) {
        const Chapter& c = fChapters.Node(node);
        if (c.UserText())
            aWriteProc(c.editName, c.stavebniObjekt);
    }
}

QString TReportEdit::LastEditor() const
{
    const int node = NodeOf(fTree->currentItem());
    return node >= 0 ? fChapters.Node(node).guid : QString();
}

// An empty or unknown GUID leaves the focus alone. Otherwise the change of the current item saves
// the open text and loads the new one.
void TReportEdit::SetLastEditor(const QString& guid)
{
    if (guid.isEmpty())
        return;
    const int node = fChapters.FindGuid(guid);
    if (node < 0)
        return;
    fTree->setCurrentItem(Item(node));
    // Climbs from the node to its root, as the item can be seen only when its ancestors are open.
    for (int n = node; n >= 0; n = fChapters.Node(n).parentNode)
        fTree->expandRecursively(fTree->indexFromItem(Item(n)));
}

} // namespace kx
