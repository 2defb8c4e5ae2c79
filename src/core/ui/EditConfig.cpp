/*
 * Turns configuration objects into a dialog with one tab per object, where a two-column tree shows
 * captions beside editors. Building a page reads each item's value into an editor picked by
 * EditorKindOf; from then on the editors hold the state, and values go back to the configuration
 * only after the dialog is accepted. The index of an item in its configuration is the key that
 * ties row, editor and initial value together. The free functions at the end run the dialog for
 * two configurations and supply folder choosers with the same in-place QVariant editing that a
 * button row uses.
 */
#include "core/ui/EditConfig.h"

#include "core/settings/ConfigEx.h"
#include "core/settings/ConfigRows.h"
#include "core/settings/IniFile.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "core/ui/VexApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Created on first use, so it can be set at any point of start-up. It starts empty, which
// PickFolder takes as the signal to use the standard folder dialog.
FolderPicker& picker()
{
    static FolderPicker p;
    return p;
}

QString captionOf(const QString& text)
{
    return text.section(u'|', 0, 0);
}

// Everything after the first bar is the hint, further bars included: "Size|in mm|max" gives "in
// mm|max", and captionOf gives "Size". A text without a bar has no hint.
QString hintOf(const QString& text)
{
    return text.contains(u'|') ? text.section(u'|', 1) : QString();
}

const QString cRowHeaderWidth = u"RowHeaderWidth"_s;

// A text with a button that runs the item's editing function.
class ButtonEdit : public QWidget
{
public:
    explicit ButtonEdit(QWidget* parent) : QWidget(parent), Edit(new QLineEdit(this)), Button(new QToolButton(this))
    {
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(Edit);
        Button->setText(u"…"_s);
        l->addWidget(Button);
        setFocusProxy(Edit);
    }
    QLineEdit* Edit;
    QToolButton* Button;
    // The value being edited, in its own type; Edit shows just its text form. RowValue returns
    // this and not the text, so the type is not lost through the display.
    QVariant Value;
};

// A list of entries that can each be checked; the button shows the checked ones.
class CheckCombo : public QToolButton
{
public:
    CheckCombo(const QStringList& entries, qint64 mask, QWidget* parent) : QToolButton(parent), fEntries(entries)
    {
        setPopupMode(QToolButton::InstantPopup);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* menu = new QMenu(this);
        const QList<bool> checked = CheckedEntries(entries, mask);
        for (int i = 0; i < entries.size(); ++i) {
            QAction* a = menu->addAction(entries[i]);
            a->setCheckable(true);
            a->setChecked(checked[i]);
            // Connected after setChecked, so filling the menu does not refresh the button text for
            // each entry; the single Update at the end does it once.
            connect(a, &QAction::toggled, this, [this] { Update(); });
            fActions.append(a);
        }
        setMenu(menu);
        Update();
    }
    // Follows the order of the entries, which is the order RowValue hands on to CheckedMask.
    QList<bool> Checked() const
    {
        QList<bool> l;
        for (QAction* a : fActions)
            l.append(a->isChecked());
        return l;
    }
    QList<QAction*> Actions() const { return fActions; }

private:
    void Update() { setText(CheckedText(fEntries, Checked())); }
    QStringList fEntries;
    QList<QAction*> fActions;
};

} // namespace

// State of one tab. The dialog owns the Page, but not the configuration, which must outlive the
// dialog because the destructor still calls it. The tree items and editors belong to the grid.
// Category lines appear in none of the containers.
struct T_Config::Page
{
    TVexConfig* config = nullptr;
    QTreeWidget* grid = nullptr;
    QList<int> lines;                    // item lines that have a row
    QHash<int, QTreeWidgetItem*> rows;   // by item line
    QHash<int, QWidget*> editors;        // by item line
    QHash<int, QVariant> values;         // the value each row was filled with
};

T_Config::T_Config(QWidget* parent)
    : T_HelpDialog(parent), cxPageControl1(new QTabWidget(this)), OKBtn(new QPushButton(u"OK"_s, this)),
      CancelBtn(new QPushButton(u"Storno"_s, this))
{
    setObjectName(u"_Config"_s);
    setWindowTitle(u"Konfigurace"_s);
    // The minimum exceeds the size requested next in both directions, so the dialog starts at 420
    // by 362.
    setMinimumSize(420, 362);
    resize(404, 323);
    cxPageControl1->setObjectName(u"cxPageControl1"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cxPageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
}

T_Config::~T_Config()
{
    // Runs while the grids still exist, since child widgets are deleted after this body. A
    // configuration that has meanwhile been given another editor keeps it.
    for (Page* p : std::as_const(fPages)) {
        if (p->config && p->config->ConfigEditor() == p->grid)
            p->config->SetConfigEditor(nullptr);
        delete p;
    }
}

// Null entries are skipped and get no tab. After a cancel, the edited values are dropped with the
// form and nothing is written here.
bool T_Config::RunConfig(const QList<TVexConfig*>& configs)
{
    for (TVexConfig* c : configs)
        if (c)
            AddConfig(*c);
    if (exec() != QDialog::Accepted)
        return false;
    SaveConfigs();
    return true;
}

void T_Config::AddConfig(TVexConfig& config)
{
    auto* page = new Page;
    page->config = &config;
    auto* tab = new QWidget(cxPageControl1);
    page->grid = new QTreeWidget(tab);
    // Named as the page control counts its pages and grids once both exist.
    page->grid->setObjectName(u"cvx%1"_s.arg(2 * (fPages.size() + 1)));
    page->grid->setColumnCount(2);
    page->grid->setHeaderHidden(true);
    page->grid->setProperty("tag", QVariant::fromValue(static_cast<void*>(&config)));
    auto* l = new QVBoxLayout(tab);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(page->grid);
    cxPageControl1->addTab(tab, QString());
    // Stored before CreateConfig, which can raise; the destructor then frees the page and detaches
    // its grid.
    fPages.append(page);
    config.SetConfigEditor(page->grid);
    CreateConfig(*page);
}

void T_Config::CreateConfig(Page& page)
{
    TVexConfig& c = *page.config;
    QTreeWidget* grid = page.grid;
    // 183 pixels applies until SaveConfig has stored a width under the same section and key.
    grid->header()->resizeSection(0, c.Ini()->ReadInteger(grid->objectName(), cRowHeaderWidth, 183));
    grid->clear();
    page.lines.clear();
    page.rows.clear();
    page.editors.clear();
    page.values.clear();
    if (!c.Caption().isEmpty())
        cxPageControl1->setTabText(cxPageControl1->indexOf(grid->parentWidget()), c.Caption());

    QTreeWidgetItem* category = nullptr;
    // Gathered here and folded at the end, because expandAll would open them again.
    QList<QTreeWidgetItem*> collapsed;
    for (int i = 0; i < c.Count(); ++i) {
        const TVexItem* item = c.Item(i);
        if (!item)
            continue;
        // An item without an ident is a category heading. The items after it become its children
        // until the next heading; those before the first heading sit at the top level.
        if (c.Ident(i).isEmpty()) {
            category = new QTreeWidgetItem(grid, {captionOf(item->Text)});
            category->setToolTip(0, hintOf(item->Text));
            category->setFirstColumnSpanned(true);
            QFont f = category->font(0);
            f.setBold(true);
            category->setFont(0, f);
            category->setData(0, Qt::UserRole, i);
            if (item->Collapsed)
                collapsed.append(category);
            continue;
        }
        // Raises for a kind no editor takes, before anything is shown.
        EditorKindOf(*item, c.Section(i), c.Ident(i));
        auto* row = category ? new QTreeWidgetItem(category) : new QTreeWidgetItem(grid);
        row->setText(0, captionOf(item->Text));
        row->setToolTip(0, hintOf(item->Text));
        row->setData(0, Qt::UserRole, i);
        const QVariant value = c.ReadItemValue(c.Section(i), c.Ident(i));
        page.lines.append(i);
        page.rows.insert(i, row);
        page.values.insert(i, value);
        // A row without an editor still shows its caption, but has no entry in editors, and so
        // SaveConfig leaves its stored value alone.
        if (QWidget* editor = CreateEditor(page, i, value)) {
            editor->setToolTip(hintOf(item->Text));
            grid->setItemWidget(row, 1, editor);
            page.editors.insert(i, editor);
        }
    }
    grid->expandAll();
    for (QTreeWidgetItem* item : std::as_const(collapsed))
        item->setExpanded(false);
}

QWidget* T_Config::CreateEditor(Page& page, int line, const QVariant& value)
{
    const TVexConfig& c = *page.config;
    const TVexItem& item = *c.Item(line);
    QWidget* parent = page.grid;
    switch (EditorKindOf(item, c.Section(line), c.Ident(line))) {
    case ConfigEditorKind::None: return nullptr;
    case ConfigEditorKind::Button: {
        auto* e = new ButtonEdit(parent);
        e->Value = value;
        e->Edit->setText(value.toString());
        e->Edit->setReadOnly(true);
        if (item.isPassword)
            e->Edit->setEchoMode(QLineEdit::Password);
        // Capturing the page by reference works because each Page is allocated separately and
        // stays at its address until the dialog is destroyed, even as fPages grows.
        connect(e->Button, &QToolButton::clicked, this, [this, &page, line] { EditConfig(page, line); });
        return e;
    }
    case ConfigEditorKind::ComboBox: {
        auto* e = new QComboBox(parent);
        const ConfigChoice choice = ComboChoice(item, value);
        e->addItems(choice.Texts);
        if (choice.Fixed) {
            if (choice.Index < 0) {
                // A stored value the list does not know is shown as such and kept until chosen.
                e->insertItem(0, UnknownChoiceText(value), u"unknown"_s);
                e->setCurrentIndex(0);
            } else {
                e->setCurrentIndex(choice.Index);
            }
        } else {
            e->setEditable(true);
            e->setCurrentText(choice.Text);
        }
        return e;
    }
    case ConfigEditorKind::CheckComboBox:
        return new CheckCombo(FromCommaText(item.Items), value.toLongLong(), parent);
    case ConfigEditorKind::Memo: {
        auto* e = new QPlainTextEdit(parent);
        e->setPlainText(value.toString());
        e->setFixedHeight(e->fontMetrics().lineSpacing() * 3 + 10);
        return e;
    }
    case ConfigEditorKind::Integer: {
        auto* e = new QSpinBox(parent);
        // The spin box's default range is 0 to 99, which would turn a stored 150 into 99 on
        // opening and write that back on OK.
        e->setRange(INT_MIN, INT_MAX);
        e->setValue(value.toInt());
        return e;
    }
    case ConfigEditorKind::Float: {
        auto* e = new TEditN(parent);
        e->SetEditType(etFloat);
        e->SetFloat(value.toDouble());
        return e;
    }
    case ConfigEditorKind::Text: {
        auto* e = new QLineEdit(parent);
        e->setText(value.toString());
        if (item.isPassword)
            e->setEchoMode(QLineEdit::Password);
        return e;
    }
    case ConfigEditorKind::Boolean: {
        auto* e = new QCheckBox(parent);
        e->setChecked(value.toBool());
        return e;
    }
    }
    return nullptr;
}

void T_Config::EditConfig(Page& page, int line)
{
    const TVexItem& item = *page.config->Item(line);
    auto* e = static_cast<ButtonEdit*>(page.editors.value(line));
    if (!e || !item.EditorFunct)
        return;
    page.grid->setCurrentItem(page.rows.value(line));
    // The function edits a copy, so when it returns false neither the held value nor the shown
    // text changes. A true result goes only into the editor; the configuration sees it in
    // SaveConfig.
    QVariant v = e->Value;
    if (item.EditorFunct(v)) {
        e->Value = v;
        e->Edit->setText(v.toString());
        page.grid->setFocus();
    }
}

// Finds the editor's kind from the widget itself. ButtonEdit and CheckCombo need dynamic_cast
// because they declare no Q_OBJECT, which qobject_cast relies on. TEditN is asked before
// QLineEdit, so a float row gives its number and not its text.
QVariant T_Config::RowValue(const Page& page, int line) const
{
    const TVexItem& item = *page.config->Item(line);
    const QVariant stored = page.values.value(line);
    QWidget* w = page.editors.value(line);
    if (auto* e = dynamic_cast<ButtonEdit*>(w))
        return e->Value;
    if (auto* e = qobject_cast<QComboBox*>(w)) {
        const bool unknown = e->itemData(0).toString() == u"unknown";
        // With the unknown entry on top, choosing the second real entry gives combo index 2 and so
        // index 1. Leaving the unknown entry selected gives -1, and ComboValue also receives the
        // stored value for that case.
        const int index = unknown ? e->currentIndex() - 1 : e->currentIndex();
        return ComboValue(item, index, e->currentText(), stored);
    }
    if (auto* e = dynamic_cast<CheckCombo*>(w)) {
        QVariant v(CheckedMask(e->Checked()));
        // The mask, and likewise the spin box and float results below, takes the type of the
        // item's default, so the type handed to WriteItemValue depends on the item and not on the
        // widget.
        v.convert(item.Default.metaType());
        return v;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<QSpinBox*>(w)) {
        QVariant v(e->value());
        v.convert(item.Default.metaType());
        return v;
    }
    if (auto* e = qobject_cast<TEditN*>(w)) {
        QVariant v(e->GetFloat());
        v.convert(item.Default.metaType());
        return v;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QCheckBox*>(w))
        return e->isChecked();
    return stored;
}

// Writes each row that has an editor, whether or not the user changed it. The column width is
// saved here too, so resizing it and then cancelling is not remembered.
void T_Config::SaveConfig(Page& page)
{
    TVexConfig& c = *page.config;
    c.Ini()->WriteInteger(page.grid->objectName(), cRowHeaderWidth, page.grid->header()->sectionSize(0));
    for (int line : std::as_const(page.lines))
        if (page.editors.contains(line))
            c.WriteItemValue(c.Section(line), c.Ident(line), RowValue(page, line));
}

void T_Config::SaveConfigs()
{
    for (Page* p : std::as_const(fPages))
        SaveConfig(*p);
}

QTreeWidget* T_Config::Grid(int page) const
{
    return page >= 0 && page < fPages.size() ? fPages[page]->grid : nullptr;
}

// Gives null for a configuration without a page and for an item without a row, such as a category,
// since the hash lookup falls back to a null pointer.
QTreeWidgetItem* T_Config::Row(const TVexConfig& config, const QString& Section, const QString& Ident) const
{
    for (const Page* p : fPages)
        if (p->config == &config)
            return p->rows.value(config.IndexOfItem(Section, Ident));
    return nullptr;
}

QWidget* T_Config::RowEditor(const TVexConfig& config, const QString& Section, const QString& Ident) const
{
    for (const Page* p : fPages)
        if (p->config == &config)
            return p->editors.value(config.IndexOfItem(Section, Ident));
    return nullptr;
}

void T_Config::SetToForeground()
{
    // The qualification is needed: the bare name would find this member, which takes no argument.
    kx::SetToForeground(this);
}

// FormProc is called with 0 before any page exists and with 1 after the dialog has closed and an
// accepted result has been saved. The second call happens after a cancel as well, and the form
// with its editors is still alive then. Either configuration may be null.
bool RunConfig(TVexConfig* LocalCfg, TVexConfig* GlobalCfg, const TConfigFormProc& FormProc)
{
    T_Config form;
    if (FormProc)
        FormProc(0, &form);
    const bool ok = form.RunConfig({LocalCfg, GlobalCfg});
    if (FormProc)
        FormProc(1, &form);
    return ok;
}

// An empty result means that nothing was chosen, and ReadPath relies on this; an installed picker
// has to follow the same convention.
QString PickFolder(const QString& caption, const QString& start)
{
    if (picker())
        return picker()(caption, start);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, start);
}

// Passing an empty picker brings the standard dialog back.
void SetFolderPicker(FolderPicker p)
{
    picker() = std::move(p);
}

QString RelativePathBase()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u"/Kalorix"_s;
}

// Changes Value only when a folder was chosen, so a false return leaves the caller's value as it
// was.
bool ReadPath(QVariant& Value)
{
    const QString folder = PickFolder(u"Vyberte složku"_s, Value.toString());
    if (folder.isEmpty())
        return false;
    Value = folder;
    return true;
}

bool ReadRelativePath(QVariant& Value)
{
    const QString base = RelativePathBase();
    // The stored path is expanded first so that the chooser starts from a full path. The work is
    // done on a copy, because a cancel must leave the relative form in Value and not the expanded
    // one.
    QVariant v = ExpandRelativePath(base, Value.toString());
    if (!ReadPath(v))
        return false;
    Value = MakeRelativePath(base, v.toString());
    return true;
}

} // namespace kx
