/*
 * Edits the chapter structure of templates: a tree of chapters, a form with the record of the
 * focused one, an editor for its text, and pages for predefined sections and a preview. fStruct
 * holds the structure; Post() marks it changed and stores it in the database, while SaveTemplate()
 * composes the template file from it. Typed texts wait behind fTextChanged and fSectionChanged,
 * and a pending renumbering behind fMoved, until PostPending() or a change of focus takes them
 * over. fEditId names the chapter that form and editor show, and must keep its value until
 * SaveChapterText() has run. fLoading is set while code fills the controls, so that their signals
 * are not taken for edits.
 */
#include "report/ui/ReportStructWindow.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"
#include "core/ui/ShowInfo.h"
#include "core/ui/VexApplication.h"
#include "report/Composition.h"
#include "report/ui/EditorFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The template that Protected() reserves for a super user and that FillTemplates() puts first in
// the list. It is compared without regard to case.
const QString cMainTemplate = u"Kalorix Office"_s;
const QString cConfirm = u"Potvrzení"_s;
// Where the window's placement is kept in the settings.
const QString cPlacement = u"ReportStruct"_s;

// The chapter tree: drops move chapters through the structure, a press beside the nodes
// removes the focus.
class StructTree final : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    // Receives the ids of the dragged chapters, the id of the target and whether they go before
    // it.
    std::function<void(const QList<int>&, int, bool)> onDrop;
    std::function<void()> onPressOutside;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base handler is skipped for such a press. The window ignores a change to a null
        // current item, so it learns of the lost focus through onPressOutside.
        if (!itemAt(event->position().toPoint())) {
            clearSelection();
            setCurrentItem(nullptr);
            if (onPressOutside)
                onPressOutside();
            return;
        }
        QTreeWidget::mousePressEvent(event);
    }

    void dropEvent(QDropEvent* event) override
    {
        QTreeWidgetItem* target = itemAt(event->position().toPoint());
        // The view removes the dragged rows itself when a drag ends as a move. The structure does
        // the moving here and the tree is refilled from it, so the action is set to ignore and the
        // base handler is not called.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (!target || !onDrop)
            return;
        QList<int> ids;
        for (QTreeWidgetItem* item : selectedItems())
            ids.append(item->data(0, Qt::UserRole).toInt());
        // Only a drop on the line above the target counts as before it; on the item or below it
        // the flag is false.
        onDrop(ids, target->data(0, Qt::UserRole).toInt(), dropIndicatorPosition() == AboveItem);
    }
};

} // namespace

// One leading character is cut off, so "-build" and "/Build" match, while "--build" leaves
// "-build" and does not.
bool HasBuildSwitch(const QStringList& arguments)
{
    for (const QString& a : arguments)
        if ((a.startsWith(u'-') || a.startsWith(u'/')) && a.mid(1).compare(u"build"_s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The order matters: the tables are read first, the documents get their styles before the controls
// are built, the controls exist before the actions that use them, and the lists are filled last.
TReportStruct::TReportStruct(ReportStructHost host, Proc iApplyProc, Proc iCloseProc, QWidget* parent)
    : QMainWindow(parent), fHost(std::move(host)), fApply(std::move(iApplyProc)), fClose(std::move(iCloseProc))
{
    setObjectName(u"ReportStruct"_s);
    setWindowTitle(u"Struktura PBŘ"_s);
    fCaption = windowTitle();
    // Each start() begins the second anew, so a quick series of changes is renumbered once, one
    // second after the last of them.
    fMoveTimer.setSingleShot(true);
    fMoveTimer.setInterval(1000);
    connect(&fMoveTimer, &QTimer::timeout, this, [this] {
        if (fMoved)
            Guarded([this] { Renumber(false); });
    });
    // The tables first: giving up leaves no half-made window behind.
    while (fHost.database) {
        // Answering No reads the tables again, so the loop lasts until a read succeeds or the
        // program is stopped. Without a database it is skipped.
        try {
            fSections = LoadSections(*fHost.database);
            fStruct = LoadStoredStruct(*fHost.database);
            break;
        } catch (const Exception& e) {
            QMessageBox box(QMessageBox::Critical, cConfirm, e.message() + u"\r\rChcete program ukončit?"_s,
                            QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() == QMessageBox::Yes)
                StopApplication(stAbort);
        }
    }
    if (fHost.styleSet && !fHost.styleName.isEmpty())
        fEditorStyles = fHost.styleSet(fHost.styleName);
    // Done before AddActions(), because the style box in the edit bar is filled from the styles
    // that fTextDoc has at that time.
    for (RichDocument* doc : {&fTextDoc, &fPopisDoc, &fDefineDoc})
        TakeEditorStyles(*doc);
    BuildUi();
    AddActions();
    // The GUID is kept as item data, by which ShowRecord() finds the row. The list must be ready
    // before FillTree(), which already shows a record.
    for (const PredefinedSection& s : fSections)
        cbDefinice->addItem(s.nazev, s.guid);
    FillSectionsPage();
    FillTree();
    // With no name to keep, the first template is selected, and its structure replaces the one
    // read from the database if the file yields one.
    FillTemplates(QString());
    UpdateActions();
    // The placement of the last window.
    const T_Ini& ini = _Ini();
    // Zero stands for a size never stored; the size set in BuildUi() then stays.
    const int w = ini.ReadInteger(cPlacement, u"Width"_s, 0), h = ini.ReadInteger(cPlacement, u"Height"_s, 0);
    if (w > 0 && h > 0)
        setGeometry(ini.ReadInteger(cPlacement, u"Left"_s, x()), ini.ReadInteger(cPlacement, u"Top"_s, y()), w, h);
    fTreeWidth = ini.ReadInteger(cPlacement, u"TreeWidth"_s, 0);
    // A page hidden now (maintainer mode off) is not shown for having been the last one.
    if (const int page = ini.ReadInteger(cPlacement, u"Page"_s, 0); page > 0 && page < fPages->count() &&
                                                                     fPages->isTabVisible(page))
        fPages->setCurrentIndex(page);
}

// The documents are members and are destroyed before the base class deletes the child widgets, so
// editors left to it would outlive them. The pointers become null as well, which eventFilter()
// checks for.
TReportStruct::~TReportStruct()
{
    // The controls' last signals must not reach a window half gone; the editors go before
    // the documents they show.
    fLoading = true;
    for (QObject* sender : std::initializer_list<QObject*>{fTree, fTemplates, fPages, fSectionGrid})
        QObject::disconnect(sender, nullptr, this, nullptr);
    delete std::exchange(fText, nullptr);
    delete std::exchange(fPopis, nullptr);
    delete std::exchange(fDefine, nullptr);
    delete std::exchange(fViewEdit, nullptr);
}

TReportStruct* TReportStruct::EditStruct(ReportStructHost host, Proc iApplyProc, Proc iCloseProc,
                                         const QString& ATemplateName)
{
    // Read now, because host is moved from in the next statement.
    const bool build = host.build;
    auto* w = new TReportStruct(std::move(host), std::move(iApplyProc), std::move(iCloseProc));
    // The window deletes itself when closed, so the returned pointer is good only until then.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->SelectTemplate(ATemplateName);
    w->show();
    // Runs within this call, after the template has been selected; with no template selected the
    // action does nothing.
    if (build)
        w->fActions.value(u"acBuild"_s)->trigger();
    return w;
}

// ---------------------------------------------------------------------------------------------

void TReportStruct::BuildUi()
{
    auto* tree = new StructTree;
    fTree = tree;
    fTree->setObjectName(u"tvStruktura"_s);
    fTree->setHeaderHidden(true);
    fTree->header()->setStretchLastSection(true);
    // The record form is wide; the names keep room beside it.
    fTree->setMinimumWidth(240);
    fTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fTree->setDragDropMode(QAbstractItemView::InternalMove);
    // The tree is rebuilt once its drop has ended.
    tree->onDrop = [this](const QList<int>& ids, int target, bool before) {
        // The ids are captured by value, as the list made in dropEvent() is gone when the timer
        // fires.
        QTimer::singleShot(0, this, [this, ids, target, before] { DropChapters(ids, target, before); });
    };
    tree->onPressOutside = [this] {
        Guarded([this] {
            // The text is saved while fEditId still names its chapter. Id 0 then makes
            // ShowRecord() show an empty, disabled form.
            SaveChapterText();
            fEditId = 0;
            const bool loading = std::exchange(fLoading, true);
            fTextDoc.clear();
            fLoading = loading;
            ShowRecord();
            UpdateActions();
        });
    };
    connect(fTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        // FillTree() sets fLoading while it clears and refills the tree, and a press beside the
        // nodes has its own handler, so both are passed over here.
        if (fLoading || !current)
            return;
        Guarded([this, current] { ShowChapter(current->data(0, Qt::UserRole).toInt()); });
        UpdateActions();
    });
    connect(fTree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // The chapter's record.
    fRecord = new QWidget;
    auto* form = new QFormLayout(fRecord);
    edJmeno = new QLineEdit;
    edJmeno->setObjectName(u"edJmeno"_s);
    edNadpis = new QLineEdit;
    edNadpis->setObjectName(u"edNadpis"_s);
    cbTiskNadpisu = new QCheckBox(u"tisknout nadpis"_s);
    cbTiskNadpisu->setObjectName(u"cbTiskNadpisu"_s);
    cbStylNadpisu = new QComboBox;
    cbStylNadpisu->setObjectName(u"cbStylNadpisu"_s);
    cbStylNadpisu->addItems(HeadingStyles());
    cbNewPage = new QCheckBox(u"začít na nové stránce"_s);
    cbNewPage->setObjectName(u"cbNewPage"_s);
    cbTisk = new QCheckBox(u"tisknout oddííl"_s);
    cbTisk->setObjectName(u"cbTisk"_s);
    cbTisknoutPrazdne = new QCheckBox(u"tisknout prázdné"_s);
    cbTisknoutPrazdne->setObjectName(u"cbTisknoutPrazdne"_s);
    cbStavebniObjekt = new QCheckBox(u"stavební objekt"_s);
    cbStavebniObjekt->setObjectName(u"cbStavebniObjekt"_s);
    cbTypObsahu = new QComboBox;
    cbTypObsahu->setObjectName(u"cbTypObsahu"_s);
    // The row number itself is stored as typObsahu, so the captions have to stand in the order of
    // the cc constants.
    cbTypObsahu->addItems(ContentCaptions());
    cbDefinice = new QComboBox;
    cbDefinice->setObjectName(u"cbDefinice"_s);
    edEditor = new QLineEdit;
    edEditor->setObjectName(u"edEditor"_s);
    cbOldEditor = new QComboBox;
    cbOldEditor->setObjectName(u"cbOldEditor"_s);
    // The blank first row means no old editor and is stored as an empty name.
    cbOldEditor->addItem(QString());
    cbOldEditor->addItems(OldEditorNames());

    form->addRow(u"Název oddílu"_s, edJmeno);
    form->addRow(u"Nadpis oddílu"_s, edNadpis);
    auto* heading = new QHBoxLayout;
    heading->addWidget(cbTiskNadpisu);
    heading->addWidget(cbStylNadpisu, 1);
    form->addRow(heading);
    auto* prints = new QHBoxLayout;
    for (QCheckBox* b : {cbTisk, cbNewPage, cbTisknoutPrazdne, cbStavebniObjekt})
        prints->addWidget(b);
    prints->addStretch();
    form->addRow(prints);
    form->addRow(u"Obsah"_s, cbTypObsahu);
    form->addRow(u"Systémové pole"_s, cbDefinice);
    form->addRow(u"Název editoru"_s, edEditor);
    form->addRow(u"Starý editor"_s, cbOldEditor);
    // The four project attributes: no box ticked applies always.
    static const std::array<QString, caCount> titles{u"Stupeň dokumentace"_s, u"Rozsah výstupu"_s,
                                                     u"Typ výpočtu"_s, u"Typ objektu stavby"_s};
    static const std::array<QString, caCount> names{u"StupenDokumentace"_s, u"TypVystupu"_s, u"TypStavby"_s,
                                                    u"TypObjektu"_s};
    auto* masks = new QHBoxLayout;
    for (int a = 0; a < caCount; ++a) {
        auto* box = new QGroupBox(titles[a] + u" (nic: použít vždy)"_s);
        box->setObjectName(u"gb"_s + names[a]);
        auto* v = new QVBoxLayout(box);
        const QStringList& values = AttributeCaptions(ChapterAttribute(a));
        for (int n = 0; n < values.size(); ++n) {
            auto* cb = new QCheckBox(values[n]);
            cb->setObjectName(u"cb"_s + names[a] + QString::number(n));
            v->addWidget(cb);
            fMaskBoxes[a].append(cb);
            connect(cb, &QCheckBox::toggled, this, [this, a, n](bool on) {
                RecordEdited([&](StructChapter& c) {
                    // Bits above the offered values stay as the row has them.
                    qint64 mask = c.masks[a] < 0 ? 0 : c.masks[a];
                    // Bit n stands for value n: a mask of 5 holds the values 0 and 2, ticking
                    // value 1 makes it 7, and then clearing value 0 leaves 6. A negative mask
                    // starts from 0.
                    mask = on ? (mask | (qint64(1) << n)) : (mask & ~(qint64(1) << n));
                    c.masks[a] = mask;
                });
            });
        }
        masks->addWidget(box);
    }
    form->addRow(masks);
    fPopis = new QTextEdit;
    fPopis->setObjectName(u"edPopis"_s);
    fPopis->setDocument(fPopisDoc.document());
    fPopis->setMaximumHeight(80);
    form->addRow(u"Popis"_s, fPopis);

    fText = new QTextEdit;
    fText->setObjectName(u"RVEditor"_s);
    fText->setDocument(fTextDoc.document());
    // Mouse events of a text edit arrive at its viewport, so the filter for the double click sits
    // there.
    fText->viewport()->installEventFilter(this);

    auto* chapter = new QSplitter(Qt::Vertical);
    chapter->addWidget(fRecord);
    chapter->addWidget(fText);
    chapter->setStretchFactor(1, 1);

    // Predefined sections (maintainer mode).
    auto* sections = new QSplitter(Qt::Horizontal);
    fSectionGrid = new QTableWidget(0, 3);
    fSectionGrid->setObjectName(u"grReportDefine"_s);
    fSectionGrid->setHorizontalHeaderLabels({u"Název"_s, u"Popis"_s, u"Ikona"_s});
    fSectionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fSectionGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fSectionGrid->horizontalHeader()->setStretchLastSection(true);
    fDefine = new QTextEdit;
    fDefine->setObjectName(u"RVDefine"_s);
    fDefine->setDocument(fDefineDoc.document());
    QPalette info = fDefine->palette();
    info.setColor(QPalette::Base, QColor(255, 255, 225));
    fDefine->setPalette(info);
    // Focus events arrive at the widget itself, not at its viewport, so here the filter is on the
    // editor.
    fDefine->installEventFilter(this);
    sections->addWidget(fSectionGrid);
    sections->addWidget(fDefine);
    // The save uses fSectionRow, which still names the row being left until
    // ShowSectionDefinition() replaces it.
    connect(fSectionGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        Guarded([this, row] {
            SaveSectionDefinition();
            ShowSectionDefinition(row);
        });
    });
    // A grid row is an index into fSections. The fLoading test keeps FillSectionsPage() from
    // storing each section back while it fills the cells.
    connect(fSectionGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (fLoading || item->row() >= fSections.size())
            return;
        PredefinedSection& s = fSections[item->row()];
        if (item->column() == 0)
            s.nazev = item->text();
        else if (item->column() == 1)
            s.popis = item->text();
        else
            s.ikona = item->text().toInt();
        Guarded([&] {
            if (fHost.database)
                StoreSection(*fHost.database, s);
        });
        fChanged = true;
        UpdateActions();
    });
    // Only the flag is set here; the definition is stored when the row or the page changes, or by
    // PostPending().
    connect(fDefineDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        if (!fLoading)
            fSectionChanged = true;
    });

    fViewEdit = new QTextEdit;
    fViewEdit->setObjectName(u"RVSablona"_s);
    fViewEdit->setDocument(fView.document());
    fViewEdit->setReadOnly(true);

    fPages = new QTabWidget;
    fPages->setObjectName(u"pcStruktura"_s);
    fPages->addTab(chapter, u"Struktura"_s);
    fPages->addTab(new QWidget, u"Editor"_s);
    fPages->addTab(sections, u"Předdefinované oddíly"_s);
    fPages->addTab(fViewEdit, u"Šablona"_s);
    const bool super = fHost.superUser && fHost.superUser();
    // The second page is an empty one that stays hidden, but it holds its place: the indexes 2 and
    // 3 below, and the page number kept in the settings, count it.
    fPages->setTabVisible(1, false);
    fPages->setTabVisible(2, super);
    fPages->setTabVisible(3, super);
    fPages->setCurrentIndex(0);
    connect(fPages, &QTabWidget::currentChanged, this, [this](int page) {
        // The section is stored before the chapter is shown again, because a chapter may display
        // that section's definition and must then show the new one.
        Guarded([this, page] {
            SaveSectionDefinition();
            SaveChapterText();
            if (page == 0 && fEditId != 0)
                ShowChapter(fEditId);
        });
        UpdateActions();
    });

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(u"spStruktura"_s);
    split->addWidget(fTree);
    split->addWidget(fPages);
    split->setStretchFactor(1, 3);
    split->setSizes({260, 740});
    setCentralWidget(split);
    resize(1000, 700);

    fTemplates = new QComboBox;
    fTemplates->setObjectName(u"cbSablona"_s);
    fTemplates->setMinimumContentsLength(20);
    // Code that changes the list quietly sets fLoading. Outside it, setting another index runs the
    // same handler as the user's choice.
    connect(fTemplates, &QComboBox::currentIndexChanged, this, [this] {
        if (!fLoading)
            OnTemplateSelected();
    });

    // The record editors post to the chapter's row.
    connect(edJmeno, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited comes only from typing, not from setText(). The item is renamed in place,
        // which spares a rebuild of the tree on each key.
        RecordEdited([&](StructChapter& c) { c.jmeno = t; });
        if (QTreeWidgetItem* item = Item(fEditId))
            item->setText(0, t);
    });
    connect(edNadpis, &QLineEdit::textEdited, this,
            [this](const QString& t) { RecordEdited([&](StructChapter& c) { c.nadpis = t; }); });
    connect(edEditor, &QLineEdit::textEdited, this, [this](const QString& t) {
        RecordEdited([&](StructChapter& c) { c.editor = t; });
        UpdateActions();
    });
    // activated comes only from the user's choice, so ShowRecord() can set the index without
    // posting.
    connect(cbOldEditor, &QComboBox::activated, this, [this](int i) {
        RecordEdited([&](StructChapter& c) { c.oldEditor = i > 0 ? cbOldEditor->itemText(i) : QString(); });
        UpdateActions();
    });
    connect(cbStylNadpisu, &QComboBox::activated, this, [this](int i) {
        RecordEdited([&](StructChapter& c) { c.stylNadpisu = cbStylNadpisu->itemText(i); });
    });
    // toggled is emitted for setChecked() too, so for the check boxes it is the fLoading test in
    // RecordEdited() that keeps ShowRecord() from posting.
    connect(cbTiskNadpisu, &QCheckBox::toggled, this, [this](bool on) {
        cbStylNadpisu->setEnabled(on && !Protected());
        RecordEdited([&](StructChapter& c) { c.tiskNadpisu = on; });
    });
    connect(cbNewPage, &QCheckBox::toggled, this, [this](bool on) { RecordEdited([&](StructChapter& c) { c.newPage = on; }); });
    connect(cbTisk, &QCheckBox::toggled, this, [this](bool on) { RecordEdited([&](StructChapter& c) { c.tisk = on; }); });
    connect(cbTisknoutPrazdne, &QCheckBox::toggled, this,
            [this](bool on) { RecordEdited([&](StructChapter& c) { c.tisknoutPrazdne = on; }); });
    connect(cbStavebniObjekt, &QCheckBox::toggled, this,
            [this](bool on) { RecordEdited([&](StructChapter& c) { c.stavebniObjekt = on; }); });
    connect(cbTypObsahu, &QComboBox::activated, this, [this](int kind) { ContentKindChanged(kind); });
    connect(cbDefinice, &QComboBox::activated, this, [this](int i) { SectionChanged(i); });
    connect(fTextDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        if (!fLoading)
            MarkTextChanged();
    });
    connect(fPopisDoc.document(), &QTextDocument::contentsChanged, this, [this] {
        if (fLoading)
            return;
        // Unlike the chapter text, the description is posted on each change. A document with
        // nothing in it is stored as no bytes at all.
        const QByteArray popis = fPopisDoc.document()->isEmpty() ? QByteArray() : fPopisDoc.save();
        RecordEdited([&](StructChapter& c) { c.popis = popis; });
    });
}

// Each action made here runs through Guarded() and then refreshes the enabled states, so a command
// may simply throw to report an error.
QAction* TReportStruct::AddAction(const QString& name, const QString& caption, std::function<void()> run)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        Guarded(run);
        UpdateActions();
    });
    fActions.insert(name, a);
    return a;
}

void TReportStruct::AddActions()
{
    // UpdateActions() and the toolbars look the actions up by these names. A name not in the table
    // gives a null pointer, so renaming one means changing it in all these places.
    AddAction(u"acNew"_s, u"Přidat"_s, [this] { NewChapter(); });
    AddAction(u"acDel"_s, u"Odstranit"_s, [this] { DeleteChapter(); });
    AddAction(u"acUp"_s, u"Nahoru"_s, [this] { MoveSelected(true); });
    AddAction(u"acDown"_s, u"Dolů"_s, [this] { MoveSelected(false); });
    AddAction(u"acLeft"_s, u"< Doleva"_s, [this] { MoveLevel(true); });
    AddAction(u"acRight"_s, u"Doprava >"_s, [this] { MoveLevel(false); });
    AddAction(u"acInsertVariable"_s, u"Vložit proměnnou"_s, [this] { InsertVariable(); });
    AddAction(u"Action1"_s, u"Zavřít"_s, [this] { close(); });
    AddAction(u"acSaveTemplate"_s, u"Vytvořit a uložit šablonu"_s, [this] { SaveCommand(); });
    AddAction(u"acAddTemplate"_s, u"Přidat šablonu"_s, [this] { AddTemplate(); });
    AddAction(u"acDelTemplate"_s, u"Odstranit šablonu"_s, [this] { DeleteTemplate(); });
    AddAction(u"acRenTemplate"_s, u"Přejmenovat šablonu"_s, [this] { RenameTemplate(); });
    AddAction(u"acLoadFromTemplate"_s, u"Načíst strukturu..."_s, [this] { LoadFromTemplateFile(); });
    AddAction(u"acBuild"_s, u"Vytvořit šablonu"_s, [this] {
        if (!SelectedTemplate().isEmpty())
            SaveTemplate(SelectedTemplate());
    });
    AddAction(u"acClearText"_s, u"Vymazat text"_s, [this] { ClearText(); });
    AddAction(u"AacRefreshction1"_s, u"Obnovit"_s, [this] { Refresh(); });

    QToolBar* main = addToolBar(u"Main"_s);
    main->setObjectName(u"Main"_s);
    for (const char16_t* n : {u"acLeft", u"acUp", u"acDown", u"acRight"})
        main->addAction(fActions.value(QString::fromUtf16(n)));
    main->addSeparator();
    for (const char16_t* n : {u"acNew", u"acDel", u"acInsertVariable", u"Action1"})
        main->addAction(fActions.value(QString::fromUtf16(n)));
    QToolBar* file = addToolBar(u"File"_s);
    file->setObjectName(u"File"_s);
    file->addWidget(new QLabel(u"Šablona "_s));
    file->addWidget(fTemplates);
    for (const char16_t* n : {u"acSaveTemplate", u"acAddTemplate", u"acDelTemplate", u"acRenTemplate",
                              u"acLoadFromTemplate", u"AacRefreshction1"})
        file->addAction(fActions.value(QString::fromUtf16(n)));
    QToolBar* edit = addToolBar(u"Edit"_s);
    edit->setObjectName(u"Edit"_s);
    edit->addAction(fActions.value(u"acClearText"_s));
    AddEditBar(*edit);
    // This action has no button; EditStruct() triggers it.
    addAction(fActions.value(u"acBuild"_s));
}

// A widget on a tab page not shown is not visible, so at most one of the two editors is. With
// neither visible, as on the preview page, the chapter text is the answer.
QTextEdit* TReportStruct::EditTarget() const
{
    // The editor of the page shown: the chapter text, or the predefined section in its page.
    return fDefine && fDefine->isVisible() && !fText->isVisible() ? fDefine : fText;
}

namespace {

// The flags are tested in this order, and a value with none of them is reported as left.
QString AlignmentName(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return u"vpravo"_s;
    if (a & Qt::AlignHCenter)
        return u"na střed"_s;
    if (a & Qt::AlignJustify)
        return u"do bloku"_s;
    return u"vlevo"_s;
}

// The paragraph and text styles at the caret, by name, and their properties for the tooltip.
std::pair<QString, QString> InspectStyles(const RichDocument& doc, const QTextCursor& c)
{
    const RichStyleTable& st = doc.styles();
    // A format without the property yields 0, so unmarked text is reported under the first style.
    const int paraNo = c.blockFormat().property(RichParaStyleNo).toInt();
    // charFormat() looks at the character before the caret, and at the start of a paragraph there
    // is none in it, so the first fragment is asked. The block length counts the paragraph
    // separator: above 1 means there is text, and so a first fragment.
    const QTextCharFormat cf = c.atBlockStart() && c.block().length() > 1 ? c.block().begin().fragment().charFormat()
                                                                          : c.charFormat();
    const int textNo = cf.property(RichStyleNo).toInt();
    QStringList names, tips;
    if (st.hasPara(paraNo)) {
        const RichParaStyle& p = st.para(paraNo);
        names << p.name;
        // The seven texts fill %1 to %7 in one pass and the number then fills %8; the last % is
        // printed as the percent sign.
        tips << u"Odstavec: %1\nZarovnání %2, odsazení vlevo %3, vpravo %4, první řádek %5\n"
                u"Mezera před %6, za %7, řádkování %8 %"_s.arg(p.name, AlignmentName(p.alignment),
                                                             FloatToStr(p.leftIndent), FloatToStr(p.rightIndent),
                                                             FloatToStr(p.firstIndent), FloatToStr(p.spaceBefore),
                                                             FloatToStr(p.spaceAfter))
                    .arg(p.lineSpacing);
        // Level 0 marks a paragraph style that is no heading.
        if (p.outlineLevel > 0)
            tips.last() += u"\nNadpis úrovně %1"_s.arg(p.outlineLevel);
    }
    if (st.hasText(textNo)) {
        const RichTextStyle& t = st.text(textNo);
        names << t.name;
        QStringList look{u"%1 %2 b."_s.arg(t.fontFamily, FloatToStr(t.pointSize))};
        if (t.bold)
            look << u"tučné"_s;
        if (t.italic)
            look << u"kurzíva"_s;
        if (t.underline)
            look << u"podtržené"_s;
        if (t.strikeOut)
            look << u"přeškrtnuté"_s;
        look << u"barva %1"_s.arg(t.color.name());
        if (t.background.isValid())
            look << u"pozadí %1"_s.arg(t.background.name());
        tips << u"Text: %1\n%2"_s.arg(t.name, look.join(u", "_s));
    }
    return {names.join(u" / "_s), tips.join(u"\n\n"_s)};
}

} // namespace

// One bar serves both editors: its tools ask EditTarget() at the moment they are used and change
// nothing in a read-only editor.
void TReportStruct::AddEditBar(QToolBar& edit)
{
    // The style inspector: the paragraph's and the text's style at the caret of the editor in use.
    auto* inspector = new QLabel(&edit);
    inspector->setObjectName(u"lbStyleInspector"_s);
    inspector->setMinimumWidth(140);
    const auto inspect = [this, inspector](QTextEdit* e) {
        // The other editor's document can change while it is hidden, for example on a load, and
        // must not overwrite what the label says about the visible one.
        if (e != EditTarget())
            return;
        const auto [names, tip] = InspectStyles(e == fDefine ? fDefineDoc : fTextDoc, e->textCursor());
        inspector->setText(u" %1 "_s.arg(names));
        inspector->setToolTip(tip);
    };
    for (QTextEdit* e : {fText, fDefine}) {
        // The label is the context object, so the connections end with it. The caret signal alone
        // would not do: changing the format of text can leave the caret where it is.
        connect(e, &QTextEdit::cursorPositionChanged, inspector, [inspect, e] { inspect(e); });
        connect(e->document(), &QTextDocument::contentsChanged, inspector, [inspect, e] { inspect(e); });
    }
    edit.addWidget(inspector);
    // The text styles of the chapter's document, the clearing of formats, the font and its size.
    auto* styles = new QComboBox(&edit);
    styles->setObjectName(u"cbStyly"_s);
    styles->setToolTip(u"Styl textu"_s);
    styles->setMinimumContentsLength(14);
    const auto fillStyles = [this, styles] {
        const QSignalBlocker block(styles);
        styles->clear();
        const RichStyleTable& st = fTextDoc.styles();
        // The style number goes into the item data, from which the handler below takes it.
        for (int i = 0; i < st.textCount(); ++i)
            styles->addItem(st.text(i).name, i);
    };
    fillStyles();
    connect(styles, &QComboBox::activated, this, [this, styles](int index) {
        QTextEdit* e = EditTarget();
        if (!e || e->isReadOnly() || index < 0)
            return;
        QTextCursor c = e->textCursor();
        const RichDocument& doc = e == fDefine ? fDefineDoc : fTextDoc;
        // With a selection the format is applied to it; without one it becomes the format of the
        // cursor, and giving the cursor back to the editor makes it hold for the text typed next.
        c.setCharFormat(doc.charFormat(styles->itemData(index).toInt()));
        e->setTextCursor(c);
    });
    edit.addWidget(styles);
    // Clear format gives the selected paragraphs and their text the first styles; clear text
    // format the text alone.
    const auto clearing = [this, &edit](const QString& name, const QString& caption, bool paragraphs) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, paragraphs] {
            QTextEdit* e = EditTarget();
            if (!e || e->isReadOnly())
                return;
            const RichDocument& doc = e == fDefine ? fDefineDoc : fTextDoc;
            QTextCursor c = e->textCursor();
            // The edit block joins all the changes into a single undo step.
            c.beginEditBlock();
            if (paragraphs) {
                // A second cursor walks through the paragraphs, so that c keeps the selection for
                // the character format below.
                QTextCursor blocks = c;
                const int end = c.selectionEnd();
                blocks.setPosition(c.selectionStart());
                // With paragraphs starting at 0, 10 and 20 and a selection from 5 to 12, the first
                // two are restyled, and the start at 20 is beyond 12 and ends the loop. A
                // selection that ends exactly at the start of a paragraph takes that one in. The
                // last paragraph of the document ends the loop because there is no next block.
                while (true) {
                    doc.setParaStyle(blocks, 0);
                    if (!blocks.movePosition(QTextCursor::NextBlock) || blocks.position() > end)
                        break;
                }
            }
            c.setCharFormat(doc.charFormat(0));
            c.endEditBlock();
            e->setTextCursor(c);
        });
        edit.addAction(a);
    };
    clearing(u"acClearFormat"_s, u"Vymazat formát"_s, true);
    clearing(u"acClearTextFormat"_s, u"Vymazat formát textu"_s, false);
    auto* font = new QFontComboBox(&edit);
    font->setObjectName(u"cbFont"_s);
    connect(font, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (QTextEdit* e = EditTarget(); e && !e->isReadOnly() && !fLoading)
            e->setFontFamily(f.family());
    });
    edit.addWidget(font);
    auto* size = new QComboBox(&edit);
    size->setObjectName(u"cbSize"_s);
    for (int pt : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24})
        size->addItem(QString::number(pt));
    // Only the text shown in the box is set; no size is applied until the user picks one.
    size->setCurrentText(u"10"_s);
    connect(size, &QComboBox::activated, this, [this, size](int) {
        if (QTextEdit* e = EditTarget(); e && !e->isReadOnly())
            e->setFontPointSize(size->currentText().toDouble());
    });
    edit.addWidget(size);
}

// Without a host's style set the documents keep their own. fLoading is set because restyling emits
// contentsChanged, which would otherwise mark the text as typed in.
void TReportStruct::TakeEditorStyles(RichDocument& doc)
{
    if (!fEditorStyles)
        return;
    const bool loading = std::exchange(fLoading, true);
    doc.setStyles(TakeStyleSet(doc.styles(), *fEditorStyles));
    fLoading = loading;
}

// Qt does not support exceptions that leave a slot, so handlers wrap their work in this. EAbort
// ends the work without a message, other program exceptions are shown. In both cases the caller
// goes on after the call, so it needs a flag of its own to know whether the work was finished.
void TReportStruct::Guarded(const std::function<void()>& run)
{
    try {
        run();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        QMessageBox::critical(this, windowTitle(), e.message());
    }
}

// Asks the host at each call, so a change of the super user state takes effect at once. An empty
// selection is not protected.
bool TReportStruct::Protected() const
{
    return SelectedTemplate().compare(cMainTemplate, Qt::CaseInsensitive) == 0 &&
           !(fHost.superUser && fHost.superUser());
}

void TReportStruct::UpdateActions()
{
    // Renaming is disabled below while changes are waiting, because RenameTemplate() reads the
    // structure from the file again and would replace them.
    const bool prot = Protected();
    const int id = FocusedId();
    const StructChapter* c = fStruct.Find(id);
    // The place among the siblings decides about moving: with 4, 7 and 9 under one parent, 7 is at
    // 1 and can go both ways, while 4 is at 0 and can only go down. Without a focused chapter the
    // list is empty and the place is -1.
    const QList<int> siblings = c ? fStruct.Children(c->parent) : QList<int>();
    const int at = int(siblings.indexOf(id));
    auto set = [this](const QString& n, bool on) { fActions.value(n)->setEnabled(on); };
    set(u"acNew"_s, !prot);
    set(u"acDel"_s, c && !prot);
    set(u"acUp"_s, c && at > 0 && !prot);
    set(u"acDown"_s, c && at >= 0 && at < siblings.size() - 1 && !prot);
    set(u"acLeft"_s, c && c->parent != 0 && !prot);
    set(u"acRight"_s, c && siblings.size() > 1 && !prot);
    set(u"acInsertVariable"_s, c && !ChapterVariableName(*c).isEmpty() && !prot);
    // A chapter text typed and not yet posted is a change as well.
    const bool changed = fChanged || fTextChanged;
    set(u"acSaveTemplate"_s, changed);
    set(u"acDelTemplate"_s, fTemplates->count() >= 2 && !prot && !SelectedTemplate().isEmpty());
    set(u"acRenTemplate"_s, !changed && !prot && !SelectedTemplate().isEmpty());
    set(u"acClearText"_s, fDefine->hasFocus() && fSectionRow >= 0);
}

// ---------------------------------------------------------------------------------------------
// Templates

QString TReportStruct::TemplateFile(const QString& name) const
{
    // The name "Dům" becomes the file "Dům.kxt" in the template folder; FillTemplates() goes the
    // opposite way.
    return QDir(fHost.templateFolder).filePath(name + u".kxt"_s);
}

QStringList TReportStruct::TemplateNames() const
{
    QStringList names;
    for (int i = 0; i < fTemplates->count(); ++i)
        names.append(fTemplates->itemText(i));
    return names;
}

QString TReportStruct::SelectedTemplate() const
{
    return fTemplates->currentText();
}

// Reads the folder anew and then selects the template named by keep, or the first one when keep is
// empty. Either selection also loads the structure.
void TReportStruct::FillTemplates(const QString& keep)
{
    QStringList names;
    const QFileInfoList files = QDir(fHost.templateFolder).entryInfoList({u"*.kxt"_s}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        // Only the last suffix is cut, so "a.b.kxt" is listed as "a.b", from which TemplateFile()
        // makes the same file name again.
        const QString name = f.completeBaseName();
        // Names beginning with "_" are the program's internal templates.
        if (!name.isEmpty() && name.at(0).isLetterOrNumber())
            names.append(name);
    }
    // Starts at 1, since at 0 the main template is already in place. Moving it to the front leaves
    // the others in name order.
    for (int i = 1; i < names.size(); ++i)
        if (names[i].compare(cMainTemplate, Qt::CaseInsensitive) == 0)
            names.move(i, 0);
    const bool loading = std::exchange(fLoading, true);
    fTemplates->clear();
    fTemplates->addItems(names);
    // Adding items to an empty box selects the first by itself, here unnoticed because of
    // fLoading. Without the step back to -1, choosing index 0 below would be no change and the
    // structure would not be loaded.
    fTemplates->setCurrentIndex(-1);
    fLoading = loading;
    if (!keep.isEmpty())
        SelectTemplate(keep);
    else if (!names.isEmpty())
        fTemplates->setCurrentIndex(0);
}

void TReportStruct::SelectTemplate(const QString& name)
{
    // MatchFixedString ignores case. An unknown name leaves the selection as it is.
    const int i = fTemplates->findText(name, Qt::MatchFixedString);
    if (i < 0)
        return;
    // Setting the current index again emits no signal, so the handler is called directly and the
    // structure is loaded in this case too.
    if (i == fTemplates->currentIndex())
        OnTemplateSelected();
    else
        fTemplates->setCurrentIndex(i);
}

void TReportStruct::OnTemplateSelected()
{
    // The box already shows the new template while fSelected still names the one being left;
    // changes are offered for saving under fSelected.
    const QString name = SelectedTemplate();
    if (name.isEmpty())
        return;
    Guarded([&] {
        // What is typed belongs to the structure being left: it is posted there before asking.
        if (!fSelected.isEmpty())
            PostPending();
        // fSelected is empty for the first selection of the window and after a deletion, and then
        // there is nothing to ask about.
        if (fChanged && !fSelected.isEmpty() &&
            QMessageBox::question(this, cConfirm, u"Struktura šablony byla změněna! Chcete ji uložit?"_s) ==
                QMessageBox::Yes)
            SaveTemplate(fSelected);
    });
    fSelected = name;
    Guarded([&] { LoadStructure(TemplateFile(name)); });
    UpdateActions();
}

// Writes the structure to the named template, which need not be the selected one: SaveCommand()
// and AddTemplate() pass another name. Errors are thrown on to the caller.
void TReportStruct::SaveTemplate(const QString& name)
{
    ShowInfo(u"Generuji a ukládám šabonu..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Run on success and on failure alike. Override cursors are stacked, so each one set needs
    // exactly one restore, and the info window must not stay open either.
    const auto finish = [this] {
        if (fApply)
            fApply();
        fChanged = false;
        HideInfo();
        ApplyReadOnly();
        QApplication::restoreOverrideCursor();
        UpdateActions();
    };
    try {
        // Typed text and a pending renumbering must be in fStruct before the template is composed
        // from it.
        PostPending();
        TemplateSources sources;
        if (fHost.introPage)
            sources.introPage = fHost.introPage();
        if (fHost.styleSet)
            sources.introStyles = fHost.styleSet(cUvod);
        // An empty result tells the composer that no section has this GUID, which differs from a
        // section whose definition is empty.
        sources.sections = [this](const QString& guid) -> std::optional<QByteArray> {
            if (const PredefinedSection* s = Section(guid))
                return s->definice;
            return std::nullopt;
        };
        // The composed document also goes to fView, which the preview page displays.
        SaveComposedTemplate(TemplateFile(name), fStruct, fInfo, sources, &fView);
        if (fHost.database)
            StoreStruct(*fHost.database, fStruct);
        ShowInfoCaption();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// Replaces the structure by the one in a template file and stores it in the database as well. A
// file that does not exist leaves everything as it was.
void TReportStruct::LoadStructure(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto finish = [this] {
        ApplyReadOnly();
        // Cleared after the load, since SaveChapterText() may have set it through Post(). A caller
        // that needs the old value, like RenameTemplate(), has to keep it.
        fChanged = false;
        QApplication::restoreOverrideCursor();
        UpdateActions();
    };
    try {
        // The typed text belongs to a chapter of the present fStruct, so it is stored there before
        // the structure is replaced.
        SaveChapterText();
        // The database and the tree are touched only when the file gave a structure.
        if (LoadStructFromTemplate(fileName, fStruct, fInfo)) {
            if (fHost.database)
                StoreStruct(*fHost.database, fStruct);
            FillTree();
        }
        ShowInfoCaption();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TReportStruct::ShowInfoCaption()
{
    // Version 0 together with no editor name means that the template carries no record of its
    // saves, so the plain title is used.
    if (fInfo.version == 0 && fInfo.lastEditor.isEmpty()) {
        setWindowTitle(fCaption);
        return;
    }
    // The program's own date and time text, Czech whatever the machine's locale.
    const QString when = DateTimeToStr(fInfo.lastEdit.toLocalTime());
    setWindowTitle(Format(u"%s - \"%s\" verze %d (naposledy uložil \"%s\" %s)",
                          {fCaption, SelectedTemplate(), fInfo.version, fInfo.lastEditor, when}));
}

// Apart from protection, the text can be edited only for the kind ccVlastniText. Other kinds may
// show a predefined section's definition, which is edited on its own page.
void TReportStruct::ApplyReadOnly()
{
    const bool prot = Protected();
    fRecord->setEnabled(!prot);
    fTree->setDragDropMode(prot ? QAbstractItemView::NoDragDrop : QAbstractItemView::InternalMove);
    if (const StructChapter* c = fStruct.Find(fEditId))
        fText->setReadOnly(prot || c->typObsahu != ccVlastniText);
    else
        fText->setReadOnly(prot);
}

// Returns nothing when the user cancels. A name that is refused only beeps and leaves the dialog
// open, so it can be corrected.
std::optional<QString> TReportStruct::AskName(const QString& title, const QString& prompt, const QString& preset,
                                              bool templateName)
{
    QDialog dlg(this);
    dlg.setObjectName(u"dlgNazev"_s);
    dlg.setWindowTitle(title);
    auto* edit = new QLineEdit(preset);
    edit->setObjectName(u"edNazev"_s);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* v = new QVBoxLayout(&dlg);
    v->addWidget(new QLabel(prompt));
    v->addWidget(edit);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        const QString name = edit->text().trimmed();
        bool bad = name.isEmpty();
        // Two tests look for a taken name: the list catches one that differs only in case, and the
        // file test catches templates that FillTemplates() leaves out, such as those beginning
        // with "_".
        if (templateName) {
            // A template name is a file name in the template folder: no folders, nothing taken.
            bad = bad || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.') ||
                  fTemplates->findText(name, Qt::MatchFixedString) >= 0 || QFileInfo::exists(TemplateFile(name));
        }
        if (bad) {
            QApplication::beep();
            return;
        }
        dlg.accept();
    });
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Trimmed in the same way as when it was checked, so the name returned is the name tested.
    return edit->text().trimmed();
}

// No is the default button, so pressing Enter by habit deletes nothing.
bool TReportStruct::Confirm(const QString& text)
{
    return QMessageBox::question(this, cConfirm, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

// Saves the selected template directly unless it is protected. In that case the present state goes
// to another template: a new one if the list has no other, or else the first that is not the main
// one.
void TReportStruct::SaveCommand()
{
    if (!Protected()) {
        SaveTemplate(SelectedTemplate());
        return;
    }
    const QStringList names = TemplateNames();
    if (names.size() <= 1) {
        AddTemplate();
        return;
    }
    // With the list "Kalorix Office", "A", "B" the target is "A".
    const QString target = names[0].compare(cMainTemplate, Qt::CaseInsensitive) == 0 ? names[1] : names[0];
    QMessageBox box(QMessageBox::Critical, u"Nelze uložit"_s,
                    Format(u"Tuto šablonu nemůžete upravovat! \r\nChcete současný stav uložit do šablony \"%s\"?",
                           {target}),
                    QMessageBox::Yes | QMessageBox::No, this);
    if (box.exec() != QMessageBox::Yes)
        return;
    // Saving comes before selecting: it clears fChanged, so OnTemplateSelected() does not ask
    // about changes, and it then loads the structure just written.
    SaveTemplate(target);
    SelectTemplate(target);
}

void TReportStruct::AddTemplate()
{
    const std::optional<QString> name = AskName(u"Nová šablona"_s, u"Název nové šablony"_s, QString(), true);
    if (!name)
        return;
    // The file has to exist before the list is filled, as FillTemplates() reads the folder and
    // selects the name it finds there.
    SaveTemplate(*name);
    FillTemplates(*name);
}

void TReportStruct::DeleteTemplate()
{
    const QString name = SelectedTemplate();
    if (!Confirm(Format(u"Opravdu chcete šablonu \"%s\" vymazat?", {name})))
        return;
    // A file that is already gone also makes remove() fail, but then the aim is reached; only a
    // file still present is an error.
    if (!QFile::remove(TemplateFile(name)) && QFileInfo::exists(TemplateFile(name)))
        throw Exception(Format(u"Šablonu \"%s\" nelze vymazat.", {name}), __FILE__, __LINE__);
    // The row is removed without loading its neighbour, and the index is left at -1 so that
    // choosing 0 below is a real change that loads the first template.
    const bool loading = std::exchange(fLoading, true);
    fTemplates->removeItem(fTemplates->findText(name, Qt::MatchFixedString));
    fTemplates->setCurrentIndex(-1);
    fLoading = loading;
    // With both reset, selecting the next template neither posts nor offers to save anything,
    // which would write the deleted file again.
    fChanged = false;
    fSelected.clear();
    if (fTemplates->count() > 0)
        fTemplates->setCurrentIndex(0);
    if (fApply)
        fApply();
}

void TReportStruct::RenameTemplate()
{
    const QString old = SelectedTemplate();
    // The old name is only a starting point: left unchanged it is refused as taken.
    const std::optional<QString> name =
        AskName(Format(u"Přejmenování šablony \"%s\"", {old}), u"Nový název šablony"_s, old, true);
    if (!name)
        return;
    // QFile::rename() does not overwrite an existing file but fails.
    if (!QFile::rename(TemplateFile(old), TemplateFile(*name)))
        throw Exception(Format(u"Šablonu \"%s\" nelze přejmenovat.", {old}), __FILE__, __LINE__);
    if (fApply)
        fApply();
    // LoadStructure() clears fChanged, so the value is kept here and put back at the end.
    const bool changed = fChanged;
    const bool loading = std::exchange(fLoading, true);
    // The item is renamed where it stands, so the list is not sorted again until it is next
    // filled.
    const int i = fTemplates->findText(old, Qt::MatchFixedString);
    fTemplates->setItemText(i, *name);
    fLoading = loading;
    // Must follow the rename, because OnTemplateSelected() saves the structure being left under
    // fSelected, and the old name would bring back the old file.
    fSelected = *name;
    LoadStructure(TemplateFile(*name));
    fChanged = changed;
}

void TReportStruct::LoadFromTemplateFile()
{
    QFileDialog dlg(this, QString(), fHost.templateFolder, u"Šablony Kalorix (*.kxt)"_s);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(u"kxt"_s);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    // Only the structure comes from the chosen file. The selected template stays selected, so a
    // later save writes the structure to that one.
    LoadStructure(dlg.selectedFiles().first());
}

// ---------------------------------------------------------------------------------------------
// Tree and chapters

QIcon TReportStruct::IconFor(int index) const
{
    static const std::array<QColor, 6> colours{QColor(160, 160, 160), QColor(40, 120, 220), QColor(220, 140, 30),
                                               QColor(60, 160, 60),   QColor(150, 60, 170), QColor(150, 60, 170)};
    static const std::array<QString, 6> marks{u"–"_s, u"E"_s, u"S"_s, u"T"_s, u"«"_s, u"»"_s};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Keeps both lookups inside the arrays: -1 gives the first mark and 9 the last. The two arrays
    // must stay equally long and in the same order.
    const int i = std::clamp(index, 0, 5);
    p.setBrush(colours[std::size_t(i)]);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1, 1, 14, 14, 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, marks[std::size_t(i)]);
    return QIcon(pm);
}

// GUIDs are compared without regard to case, and null means that no section has this one. The
// pointer leads into fSections, so it must not be kept while that list changes.
const PredefinedSection* TReportStruct::Section(const QString& guid) const
{
    for (const PredefinedSection& s : fSections)
        if (s.guid.compare(guid, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

int TReportStruct::IconOf(const StructChapter& c) const
{
    return ChapterIcon(c, [this](const QString& guid) -> std::optional<int> {
        if (const PredefinedSection* s = Section(guid))
            return s->ikona;
        return std::nullopt;
    });
}

QTreeWidgetItem* TReportStruct::Item(int id) const
{
    // Walks through the whole tree, including items under collapsed parents. Items are found by
    // the chapter id in their user data, since a refill replaces the item objects.
    for (QTreeWidgetItemIterator it(fTree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    return nullptr;
}

// 0 stands for no focused chapter.
int TReportStruct::FocusedId() const
{
    QTreeWidgetItem* item = fTree->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TReportStruct::FocusChapter(int id)
{
    if (QTreeWidgetItem* item = Item(id))
        fTree->setCurrentItem(item);
}

// Rebuilds the tree from fStruct and carries over what was expanded and focused, by chapter id.
// Callers set fEditId to the chapter that should get the focus. They also run SaveChapterText()
// before, because fEditId is reset here and a text still waiting would then find no chapter.
void TReportStruct::FillTree()
{
    const int focused = fEditId;
    QSet<int> expanded;
    for (QTreeWidgetItemIterator it(fTree); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert((*it)->data(0, Qt::UserRole).toInt());
    // A tree that was empty opens completely; a refilled one opens only what was open before, so a
    // chapter just added starts closed.
    const bool keep = fTree->topLevelItemCount() > 0;
    const bool loading = std::exchange(fLoading, true);
    fTree->clear();
    QHash<int, QTreeWidgetItem*> items;
    // DepthFirst() has to give parents before their children, since a parent not yet in the table
    // would leave the child at the top level.
    for (int id : fStruct.DepthFirst()) {
        StructChapter* c = fStruct.Find(id);
        QTreeWidgetItem* parent = items.value(c->parent);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(fTree);
        item->setText(0, c->jmeno);
        item->setData(0, Qt::UserRole, id);
        const int icon = IconOf(*c);
        // A chapter without a stored icon number gets the derived one in the structure, but
        // nothing is posted for it; it is stored with the next Post().
        if (c->ikona < 0)
            c->ikona = icon;
        item->setIcon(0, IconFor(icon));
        items.insert(id, item);
    }
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        it.value()->setExpanded(!keep || expanded.contains(it.key()));
    // Ended before the focus is set, because the signal of the new current item is meant to get
    // through and show the chapter.
    fLoading = loading;
    QTreeWidgetItem* focus = items.value(focused);
    if (!focus && fTree->topLevelItemCount() > 0)
        focus = fTree->topLevelItem(0);
    // The tree already holds new items, and ShowChapter() sets the id again for the focused one.
    // With an empty tree it stays 0 and the form is shown blank.
    fEditId = 0;
    if (focus)
        fTree->setCurrentItem(focus);
    else
        ShowRecord();
}

void TReportStruct::ShowChapter(int id)
{
    // The order counts: the renumbering is posted and the text saved under the old fEditId before
    // it changes to the new chapter.
    if (fMoved)
        Renumber(false);
    SaveChapterText();
    fEditId = id;
    ShowRecord();
    if (const StructChapter* c = fStruct.Find(id))
        LoadChapterText(*c);
    ApplyReadOnly();
}

void TReportStruct::ShowRecord()
{
    // Filling the check boxes and the description emits the same signals as the user's edits;
    // without the flag, showing a record would post it.
    const bool loading = std::exchange(fLoading, true);
    const StructChapter* c = fStruct.Find(fEditId);
    // With no chapter in focus a default record fills the form, which clears the values of the
    // chapter shown before.
    const StructChapter empty;
    const StructChapter& r = c ? *c : empty;
    edJmeno->setText(r.jmeno);
    edNadpis->setText(r.nadpis);
    cbTiskNadpisu->setChecked(r.tiskNadpisu);
    // A heading style not in the list gives -1 and is shown as the first one. The record itself
    // keeps its value until the user picks another.
    cbStylNadpisu->setCurrentIndex(std::max(0, int(HeadingStyles().indexOf(r.stylNadpisu))));
    cbStylNadpisu->setEnabled(r.tiskNadpisu && !Protected());
    cbNewPage->setChecked(r.newPage);
    cbTisk->setChecked(r.tisk);
    cbTisknoutPrazdne->setChecked(r.tisknoutPrazdne);
    cbStavebniObjekt->setChecked(r.stavebniObjekt);
    cbTypObsahu->setCurrentIndex(std::clamp(r.typObsahu, 0, 3));
    cbDefinice->setEnabled(r.typObsahu == ccSystemovePole);
    cbDefinice->setCurrentIndex(cbDefinice->findData(r.definice, Qt::UserRole, Qt::MatchFixedString));
    edEditor->setText(r.editor);
    cbOldEditor->setCurrentIndex(std::max(0, cbOldEditor->findText(r.oldEditor)));
    for (int a = 0; a < caCount; ++a)
        for (int n = 0; n < fMaskBoxes[a].size(); ++n)
            fMaskBoxes[a][n]->setChecked(r.masks[a] > 0 && (r.masks[a] & (qint64(1) << n)));
    fPopisDoc.clear();
    if (!r.popis.isEmpty()) {
        // A description that cannot be read is shown blank. As nothing is posted while loading,
        // the stored bytes remain until the user edits the field.
        try {
            fPopisDoc.load(r.popis);
            TakeEditorStyles(fPopisDoc);
        } catch (const Exception&) {
            fPopisDoc.clear();
        }
    }
    fRecord->setEnabled(c && !Protected());
    fLoading = loading;
}

void TReportStruct::LoadChapterText(const StructChapter& c)
{
    const bool loading = std::exchange(fLoading, true);
    fTextDoc.clear();
    QByteArray bytes;
    // An assigned section takes precedence over the chapter's own text. If its GUID is unknown the
    // editor stays empty, and the kind ccNic shows no text either.
    if (!c.definice.isEmpty()) {
        if (const PredefinedSection* s = Section(c.definice))
            bytes = s->definice;
    } else if (c.typObsahu != ccNic) {
        bytes = c.text;
    }
    if (!bytes.isEmpty()) {
        fTextDoc.load(bytes);
        TakeEditorStyles(fTextDoc);
    }
    fLoading = loading;
    // What was just loaded is the stored state, so SaveChapterText() has nothing to write until
    // the user types.
    fTextChanged = false;
    const bool editable = c.typObsahu == ccVlastniText && !Protected();
    fText->setReadOnly(!editable);
    QPalette pal = fText->palette();
    // The colours are taken from the window's palette and not from the editor's, which may still
    // carry the grey of the chapter before.
    pal.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    fText->setPalette(pal);
}

void TReportStruct::MarkTextChanged()
{
    // Runs on each key pressed, so the actions are refreshed only by the first change after a load
    // or a save.
    if (std::exchange(fTextChanged, true))
        return;
    UpdateActions();
}

void TReportStruct::SaveChapterText()
{
    if (!fTextChanged)
        return;
    // Cleared before Post(), whose UpdateActions() reads this flag. If fEditId no longer names a
    // chapter, the text is dropped.
    fTextChanged = false;
    StructChapter* c = fStruct.Find(fEditId);
    if (!c)
        return;
    // An empty document is stored as no bytes, which LoadChapterText() takes as nothing to load.
    c->text = fTextDoc.document()->isEmpty() ? QByteArray() : fTextDoc.save();
    Post();
}

void TReportStruct::PostPending()
{
    // Each of the three steps does nothing when nothing is waiting, so this may be called at any
    // time, also twice.
    SaveChapterText();
    SaveSectionDefinition();
    if (fMoved)
        Renumber(false);
}

void TReportStruct::Post()
{
    // Set before the store, so the structure still counts as changed if the database throws. The
    // database always gets the whole structure, not the one chapter.
    fChanged = true;
    if (fHost.database)
        StoreStruct(*fHost.database, fStruct);
    UpdateActions();
}

void TReportStruct::RecordEdited(const std::function<void(StructChapter&)>& change)
{
    // Without this test the signals caused by ShowRecord() would write the record back while it is
    // only half filled.
    if (fLoading || Protected())
        return;
    StructChapter* c = fStruct.Find(fEditId);
    if (!c)
        return;
    // The change runs within this call, which is why the callers' lambdas may capture their
    // arguments by reference.
    change(*c);
    Guarded([this] { Post(); });
}

void TReportStruct::ContentKindChanged(int kind)
{
    if (fLoading || Protected())
        return;
    StructChapter* c = fStruct.Find(fEditId);
    if (!c)
        return;
    c->typObsahu = kind;
    // These two kinds drop the chapter's own text for good. The kind ccSystemovePole keeps it, so
    // it is there again when the user goes back to a text of his own.
    if (kind == ccNic || kind == ccEditacniPole)
        c->text.clear();
    // The icon depends on the content, so it is derived anew and set on the one item without a
    // refill of the tree.
    c->ikona = IconOf(*c);
    cbDefinice->setEnabled(kind == ccSystemovePole);
    if (QTreeWidgetItem* item = Item(fEditId))
        item->setIcon(0, IconFor(c->ikona));
    LoadChapterText(*c);
    Guarded([this] { Post(); });
}

void TReportStruct::SectionChanged(int index)
{
    if (fLoading || Protected())
        return;
    StructChapter* c = fStruct.Find(fEditId);
    if (!c)
        return;
    // The item data is the GUID put there by the constructor. The icon and the text shown both
    // follow from it, so both are renewed below.
    c->definice = cbDefinice->itemData(index).toString();
    c->ikona = IconOf(*c);
    if (QTreeWidgetItem* item = Item(fEditId))
        item->setIcon(0, IconFor(c->ikona));
    LoadChapterText(*c);
    Guarded([this] { Post(); });
}

// Puts the renumbering off and restarts the wait. It runs earlier if another chapter is shown or
// PostPending() is called before the second is over.
void TReportStruct::MarkMoved()
{
    fMoved = true;
    fChanged = true;
    fMoveTimer.start();
}

void TReportStruct::Renumber(bool all)
{
    // The flag and the timer are reset first, so the timer does not renumber a second time what is
    // done here.
    fMoved = false;
    fMoveTimer.stop();
    fStruct.Renumber(all);
    Post();
}

void TReportStruct::NewChapter()
{
    const std::optional<QString> name = AskName(u"Nový oddíl"_s, u"Název nového oddílu"_s, QString(), false);
    if (!name)
        return;
    SaveChapterText();
    // Without a focused chapter the id passed is 0.
    const int id = fStruct.Add(FocusedId(), *name);
    // Set after the old text was saved and before the refill, which gives the focus to this id.
    fEditId = id;
    Post();
    FillTree();
    // Comes after FillTree(), since that shows the new chapter, and ShowChapter() would renumber
    // at once if fMoved were already set.
    MarkMoved();
}

void TReportStruct::DeleteChapter()
{
    const int id = FocusedId();
    if (!id || !Confirm(u"Opravdu chcete vybraný oddíl včetně vnořených odstranit?"_s))
        return;
    // Saved while the chapter still exists; afterwards fEditId is 0, so the refill puts the focus
    // on the first top-level chapter.
    SaveChapterText();
    fStruct.Remove(id);
    fEditId = 0;
    Post();
    FillTree();
}

void TReportStruct::MoveSelected(bool up)
{
    // The ids are collected before the refill deletes the items. Without a selection the focused
    // chapter is moved.
    QList<int> ids;
    for (QTreeWidgetItem* item : fTree->selectedItems())
        ids.append(item->data(0, Qt::UserRole).toInt());
    if (ids.isEmpty() && FocusedId())
        ids.append(FocusedId());
    SaveChapterText();
    fEditId = FocusedId();
    const bool moved = up ? fStruct.MoveUp(ids) : fStruct.MoveDown(ids);
    if (!moved)
        return;
    Post();
    FillTree();
    // The refill leaves only the focused item selected. Selecting the moved chapters again lets
    // the next press of the button move the same group.
    const bool loading = std::exchange(fLoading, true);
    for (int id : ids)
        if (QTreeWidgetItem* item = Item(id))
            item->setSelected(true);
    fLoading = loading;
}

void TReportStruct::MoveLevel(bool out)
{
    const int id = FocusedId();
    SaveChapterText();
    fEditId = id;
    // At the edge of the tree nothing is moved, and the structure is then neither posted nor
    // marked as changed.
    if (!(out ? fStruct.Outdent(id) : fStruct.Indent(id)))
        return;
    Post();
    FillTree();
    // The chapter may now lie under a parent that was closed, so the way up to the root is opened
    // to keep it in view.
    if (QTreeWidgetItem* item = Item(id))
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
}

void TReportStruct::DropChapters(const QList<int>& ids, int targetId, bool before)
{
    if (Protected())
        return;
    // This runs from a timer and not from an action, so it needs its own Guarded() and its own
    // refresh of the actions.
    Guarded([&] {
        SaveChapterText();
        fEditId = FocusedId();
        if (!fStruct.Drop(ids, targetId, before))
            return;
        Post();
        FillTree();
    });
    UpdateActions();
}

void TReportStruct::InsertVariable()
{
    const StructChapter* c = fStruct.Find(FocusedId());
    if (!c)
        return;
    QTextCursor cursor = fText->textCursor();
    // The variable is inserted in the text style at the caret, or in style 0 where the format
    // names none.
    const int style = cursor.charFormat().property(RichStyleNo).toInt();
    InsertChapterVariable(fTextDoc, cursor, *c, style);
    fText->setTextCursor(cursor);
    MarkTextChanged();
}

void TReportStruct::Refresh()
{
    ShowInfo(u"Aktualizuji strukturu"_s);
    // The destructor hides the info window on each way out, including an exception from the
    // database.
    struct Hide
    {
        ~Hide() { HideInfo(); }
    } hide;
    // Waiting edits must be in the database before the structure is read back from it, or the read
    // would replace them.
    PostPending();
    if (fHost.database)
        fStruct = LoadStoredStruct(*fHost.database);
    Renumber(true);
    FillTree();
}

void TReportStruct::ClearText()
{
    if (!Confirm(u"Opravdu chcete vymazat tento text?"_s))
        return;
    fDefineDoc.clear();
    // The cleared text is not stored at once but by the next SaveSectionDefinition().
    fSectionChanged = true;
}

// ---------------------------------------------------------------------------------------------
// Predefined sections

void TReportStruct::FillSectionsPage()
{
    // Setting the cells emits itemChanged, whose handler would store each section and mark the
    // structure as changed.
    const bool loading = std::exchange(fLoading, true);
    fSectionGrid->setRowCount(int(fSections.size()));
    for (int r = 0; r < fSections.size(); ++r) {
        const PredefinedSection& s = fSections[r];
        fSectionGrid->setItem(r, 0, new QTableWidgetItem(s.nazev));
        fSectionGrid->setItem(r, 1, new QTableWidgetItem(s.popis));
        auto* icon = new QTableWidgetItem(IconFor(s.ikona), QString::number(s.ikona));
        fSectionGrid->setItem(r, 2, icon);
    }
    fLoading = loading;
}

void TReportStruct::ShowSectionDefinition(int row)
{
    // Row -1, given when no cell is current, leaves the editor blank and makes
    // SaveSectionDefinition() return without storing.
    fSectionRow = row;
    const bool loading = std::exchange(fLoading, true);
    fDefineDoc.clear();
    if (row >= 0 && row < fSections.size() && !fSections[row].definice.isEmpty()) {
        fDefineDoc.load(fSections[row].definice);
        TakeEditorStyles(fDefineDoc);
    }
    fLoading = loading;
    fSectionChanged = false;
}

void TReportStruct::SaveSectionDefinition()
{
    // fSectionRow is the row whose text is in the editor. The current row of the grid may already
    // be another one when this runs.
    if (!fSectionChanged || fSectionRow < 0 || fSectionRow >= fSections.size())
        return;
    fSectionChanged = false;
    PredefinedSection& s = fSections[fSectionRow];
    s.definice = fDefineDoc.document()->isEmpty() ? QByteArray() : fDefineDoc.save();
    if (fHost.database)
        StoreSection(*fHost.database, s);
    fChanged = true;
}

// ---------------------------------------------------------------------------------------------

bool TReportStruct::eventFilter(QObject* watched, QEvent* event)
{
    // A double click in the chapter text offers to clear it. The event is consumed whatever the
    // answer, so no word gets selected.
    if (fText && watched == fText->viewport() && event->type() == QEvent::MouseButtonDblClick && !Protected()) {
        if (Confirm(u"Opravdu chcete vymazat tento text?"_s)) {
            fTextDoc.clear();
            MarkTextChanged();
        }
        return true;
    }
    // UpdateActions() enables the clearing of text by whether fDefine has the focus. The refresh
    // waits for the event loop, so that it runs after the focus change has been dealt with.
    if (fDefine && watched == fDefine && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        QTimer::singleShot(0, this, [this] { UpdateActions(); });
    return QMainWindow::eventFilter(watched, event);
}

void TReportStruct::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The splitter has its width only once the window is shown.
    auto* split = findChild<QSplitter*>(u"spStruktura"_s);
    // The stored width is taken out once, so showing the window again later keeps what the user
    // has set since.
    if (const int tree = std::exchange(fTreeWidth, 0); split && tree > 0) {
        const QList<int> sizes = split->sizes();
        // With sizes of 260 and 740 the total is 1000, and a stored width of 300 gives 300 and
        // 700. A stored width of 1000 or more would leave nothing for the pages and is ignored.
        const int total = sizes.value(0) + sizes.value(1);
        if (tree < total)
            split->setSizes({tree, total - tree});
    }
}

void TReportStruct::closeEvent(QCloseEvent* event)
{
    // Comes before the test of fChanged, so a text typed just before closing counts as a change
    // too.
    Guarded([this] { PostPending(); });
    if (fChanged) {
        QMessageBox box(QMessageBox::Warning, u"Pozor změny!"_s,
                        Format(u"Pozor změny struktury nejsou uloženy do šablony \"%s\"!\r\n\r\nChcete změny uložit?",
                               {SelectedTemplate()}),
                        QMessageBox::Yes | QMessageBox::No, this);
        if (box.exec() == QMessageBox::Yes) {
            // Guarded() turns an error into a message and returns as usual, so only this flag
            // shows that the save reached its end.
            bool saved = false;
            Guarded([&] {
                SaveTemplate(SelectedTemplate());
                saved = true;
            });
            // A save that failed keeps the window and its changes.
            if (!saved) {
                event->ignore();
                return;
            }
        }
    }
    event->accept();
    T_Ini& ini = _Ini();
    // geometry() leaves out the window frame, which matches setGeometry() in the constructor.
    // Storing the frame's position would shift the window each time it is opened.
    ini.WriteInteger(cPlacement, u"Left"_s, geometry().x());
    ini.WriteInteger(cPlacement, u"Top"_s, geometry().y());
    ini.WriteInteger(cPlacement, u"Width"_s, geometry().width());
    ini.WriteInteger(cPlacement, u"Height"_s, geometry().height());
    if (const auto* split = findChild<QSplitter*>(u"spStruktura"_s))
        ini.WriteInteger(cPlacement, u"TreeWidth"_s, split->sizes().value(0));
    ini.WriteInteger(cPlacement, u"Page"_s, fPages->currentIndex());
    // The host is told last and only when the window really closes, after the template and the
    // placement have been written.
    if (fClose)
        fClose();
}

} // namespace kx
