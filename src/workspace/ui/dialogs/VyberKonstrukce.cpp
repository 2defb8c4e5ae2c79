/*
 * Copies rows of up to two source tables into private tables, shows each in a filterable grid and
 * lets the user mark rows singly or by compartment. Marks are set by table edits whose post hook
 * enables OK, so clicks, Space and toolbar actions all end in the same path. tVyberModel maps
 * table view rows to tree indexes, flat or grouped, and hands cell access on to MemTableModel. The
 * two grids share parallel arrays indexed 0 for constructions and 1 for closures. Layouts are
 * stored once, when the dialog closes or is destroyed, and Vyber then reads the marked IDs from
 * the copies.
 */
#include "workspace/ui/dialogs/VyberKonstrukce.h"

#include "core/settings/IniMain.h"
#include "core/table/MemTableModel.h"
#include "core/text/NumberFormat.h"
#include "database/dmKalorix.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString cVybrano = u"Vybrano"_s;
const QString cPU = u"PU"_s;
const QString cNazevPU = u"NazevPU"_s;
// Keys under which the header layouts are stored, indexed like the grids: 0 constructions, 1
// closures.
const QString kViews[2] = {u"VyberKonstrukce"_s, u"VyberUzaveru"_s};
const QString cVyskaUzaveru = u"grUzaveryHeight"_s;
// Height of the closure grid passed as the default when the setting is read.
constexpr int cDesignVyska = 160;

// The columns shown at first, in this order.
QStringList ShownColumns()
{
    // Names are matched without regard to case, and one that the table lacks is skipped. The
    // table's other fields start hidden but still exist as columns.
    return {cVybrano, cPU, u"FullNazev"_s, u"TabID"_s, u"FullOdolnost"_s};
}

} // namespace

// --- tVyberModel ---

tVyberModel::tVyberModel(MemTable& table, tNazevUseku nazevUseku, QObject* parent)
    : QAbstractItemModel(parent), fTable(table), fNazevUseku(std::move(nazevUseku)),
      fFlat(new MemTableModel(table, this))
{
    // The places must exist before a view asks for an index, as IndexOfViewRow reads them in
    // grouped mode.
    Rebuild();
    // Group contents and positions depend on the table's rows and their order, so a reset of the
    // flat model becomes a reset here, with the mapping redone before views read again.
    connect(fFlat, &QAbstractItemModel::modelReset, this, [this] {
        beginResetModel();
        Rebuild();
        endResetModel();
    });
    // Neighbouring view rows may lie in different groups, so one flat range can't be passed on as
    // one range here. A signal goes out for each row instead, across its full width.
    connect(fFlat, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        for (int r = from.row(); r <= to.row(); ++r)
            emit dataChanged(IndexOfViewRow(r, 0), IndexOfViewRow(r, columnCount() - 1));
    });
}

// The early return also ends the loop through the Strom action: SetStrom checks the action, whose
// toggled signal calls SetStrom again, and that second call changes nothing.
void tVyberModel::SetGrouped(bool on)
{
    if (on == fGrouped)
        return;
    beginResetModel();
    fGrouped = on;
    Rebuild();
    endResetModel();
}

// Groups come in the order in which their GUIDs first appear in the view. View rows with
// compartments A, B, A give group 0 with rows 0 and 2 and group 1 with row 1, so fPlace[2] is (0,
// 1). Compartments sharing a name stay apart because the GUID is the key. The mapping is built in
// flat mode too, where it isn't read.
void tVyberModel::Rebuild()
{
    fGroups.clear();
    fPlace.assign(static_cast<size_t>(fTable.recordCount()), {0, 0});
    const int pu = fTable.fieldIndex(cPU);
    std::map<QString, int> byGuid;
    for (int r = 0; r < fTable.recordCount(); ++r) {
        const QString guid = pu >= 0 ? fTable.viewValue(r, pu).toString() : QString();
        // The size before the push is the index the new group will get. For a known GUID
        // try_emplace leaves the stored index alone.
        auto [it, added] = byGuid.try_emplace(guid, static_cast<int>(fGroups.size()));
        if (added)
            fGroups.push_back({guid, {}});
        Group& g = fGroups[static_cast<size_t>(it->second)];
        fPlace[static_cast<size_t>(r)] = {it->second, static_cast<int>(g.rows.size())};
        g.rows.push_back(r);
    }
}

// The internal id tells the levels apart: 0 is a top-level row, n + 1 a row inside group n. With
// the A, B, A rows, position 1 under id 1 is group 0, rows[1], thus view row 2. Callers rely on -1
// for an invalid index as well as for a group row.
int tVyberModel::ViewRow(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (!fGrouped)
        return index.row();
    if (index.internalId() == 0)
        return -1;
    const Group& g = fGroups.at(static_cast<size_t>(index.internalId() - 1));
    return g.rows.at(static_cast<size_t>(index.row()));
}

// The inverse of ViewRow: in grouped mode view row 2 of A, B, A becomes position 1 with id 1. A
// row out of range gives an invalid index, which clears the current row when passed to a grid.
QModelIndex tVyberModel::IndexOfViewRow(int viewRow, int column) const
{
    if (viewRow < 0 || viewRow >= fTable.recordCount())
        return {};
    if (!fGrouped)
        return createIndex(viewRow, column, quintptr(0));
    const auto [group, position] = fPlace.at(static_cast<size_t>(viewRow));
    return createIndex(position, column, quintptr(group + 1));
}

QModelIndex tVyberModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    if (!parent.isValid())
        return row < rowCount() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Only a group row can have children, so flat rows and rows inside a group are refused as
    // parents.
    if (!fGrouped || parent.internalId() != 0 || parent.row() >= static_cast<int>(fGroups.size()))
        return {};
    if (row >= static_cast<int>(fGroups[static_cast<size_t>(parent.row())].rows.size()))
        return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

// The id alone names the parent: id 2 belongs to group 1. The parent index is put in column 0,
// where Qt's tree views look for children.
QModelIndex tVyberModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || !fGrouped || child.internalId() == 0)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int tVyberModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return fGrouped ? static_cast<int>(fGroups.size()) : fTable.recordCount();
    // Children hang only on column 0 of a group row, so other columns report none.
    if (parent.column() > 0 || !fGrouped || parent.internalId() != 0)
        return 0;
    return static_cast<int>(fGroups.at(static_cast<size_t>(parent.row())).rows.size());
}

int tVyberModel::columnCount(const QModelIndex&) const
{
    return fTable.fieldCount();
}

QVariant tVyberModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = ViewRow(index);
    // The index is valid here, so -1 can only mean a group row. It has text but no other role, and
    // its count covers the view rows, so it shrinks with a filter.
    if (row < 0) {
        const Group& g = fGroups.at(static_cast<size_t>(index.row()));
        if (role != Qt::DisplayRole)
            return {};
        return Format(u"Požární úsek: %s (%d)", {fNazevUseku ? fNazevUseku(g.guid) : g.guid,
                                                 static_cast<int>(g.rows.size())});
    }
    // The compartment shows by its name.
    if (role == Qt::DisplayRole && index.column() == fTable.fieldIndex(cPU) && fNazevUseku)
        return fNazevUseku(fTable.viewValue(row, index.column()).toString());
    // Roles other than display get the compartment's value from the flat model untranslated, as
    // the name replaces the GUID only for display.
    return fFlat->data(fFlat->index(row, index.column()), role);
}

bool tVyberModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = ViewRow(index);
    // Only the choice column of a table row passes the flags test, so other fields can't be
    // written through this model.
    if (row < 0 || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return fFlat->setData(fFlat->index(row, index.column()), value, role);
}

QVariant tVyberModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The choice column is sized to 28 pixels at first, so its header stays blank.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == fTable.fieldIndex(cVybrano))
        return QString();
    return fFlat->headerData(section, orientation, role);
}

Qt::ItemFlags tVyberModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Group rows are selectable too and can become current. Code that takes the current index must
    // therefore expect -1 from ViewRow.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only the choice is edited, and only through the picker's own clicks and keys.
    if (ViewRow(index) >= 0 && index.column() == fTable.fieldIndex(cVybrano))
        f |= Qt::ItemIsEditable;
    return f;
}

// --- T_VyberKonstrukce ---

T_VyberKonstrukce::T_VyberKonstrukce(const QString& caption, MemTable* konstrukce, MemTable* uzavery,
                                     tNazevUseku nazevUseku, Tdm* dm, QWidget* parent)
    : T_HelpDialog(parent), fNazevUseku(std::move(nazevUseku)), fDm(dm)
{
    // The object name is also the settings section for the closure grid's height, so it must be
    // set before that height is read below and must stay the same for Uloz to write to the same
    // place.
    setObjectName(u"T_VyberKonstrukce"_s);
    setWindowTitle(caption.isEmpty() ? u"Výběr konstrukce pro použití v PU"_s : caption);
    setSizeGripEnabled(true);
    // The sources are read only while the copies are filled. Afterwards these pointers serve just
    // to tell which grids were offered.
    fSources[0] = konstrukce;
    fSources[1] = uzavery;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    tbNastroje = new QToolBar(this);
    tbNastroje->setObjectName(u"tbNastroje"_s);
    tbNastroje->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto action = [this](const QString& name, const QString& text, const QString& hint) {
        QAction* a = tbNastroje->addAction(text);
        a->setObjectName(name);
        a->setToolTip(hint);
        return a;
    };
    // The actions must exist before the grids: CreateGrid sets a current row, and that already
    // calls UpdateActions.
    acVyberK = action(u"acVyberK"_s, u"Vybere konstruci celého PU"_s, u"Vybere konstruci celého PU"_s);
    acOdeberK = action(u"acOdeberK"_s, u"Odeber konstrukci celého PU"_s, u"Odebere konstrukci celého PU"_s);
    tbNastroje->addSeparator();
    acVyberDverePU = action(u"acVyberDverePU"_s, u"Vybere dveře celého PU"_s, u"Vybere dveře celého PU"_s);
    acOdeberDverePU = action(u"acOdeberDverePU"_s, u"Odebere dveře celého PU"_s, u"Odebere dveře celého PU"_s);
    tbNastroje->addSeparator();
    acStrom = action(u"acStrom"_s, u"Strom"_s, u"Zobrazit stromovou strukturu"_s);
    acStrom->setCheckable(true);
    layout->addWidget(tbNastroje);

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(u"cxSplitter1"_s);
    cxSplitter1->setChildrenCollapsible(false);
    layout->addWidget(cxSplitter1, 1);
    MemTable* tables[2] = {&tbMaterial, &tbUzavery};
    for (int i = 0; i < 2; ++i) {
        // The copy is filled first because CreateGrid takes its columns and starting row from the
        // table's fields and records. A side without a source still gets a grid and model on an
        // empty table, only hidden, so loops over both sides need no null checks.
        if (fSources[i])
            Naplnit(*tables[i], *fSources[i]);
        fPanels[i] = CreateGrid(i, *tables[i]);
        cxSplitter1->addWidget(fPanels[i]);
        fPanels[i]->setVisible(fSources[i] != nullptr);
    }
    grMaterial = fGrids[0];
    grUzavery = fGrids[1];
    cxSplitter1->setStretchFactor(0, 1);
    // The closure grid takes the spare height only when it stands alone.
    cxSplitter1->setStretchFactor(1, fSources[0] ? 0 : 1);
    resize(820, 560);
    if (fSources[0] && fSources[1]) {
        const int h = _Ini().ReadInteger(objectName(), cVyskaUzaveru, cDesignVyska);
        // The default of 160 gives 340 and 160. A stored height of 500 or more would leave nothing
        // for the upper grid, so it gets at least 1.
        cxSplitter1->setSizes({std::max(1, 500 - h), h});
    }

    pnOkStorno = new QWidget(this);
    pnOkStorno->setObjectName(u"pnOkStorno"_s);
    auto* bottom = new QHBoxLayout(pnOkStorno);
    bottom->setContentsMargins(0, 4, 0, 0);
    auto* info = new QLabel(u"<Ctrl><Click> - označí/odznačí konstrukci             <Alt><Click> - označí/odznačí "
                            "všechny kontrukce daného PU"_s,
                            pnOkStorno);
    info->setObjectName(u"lbInfo"_s);
    info->setTextFormat(Qt::PlainText);
    info->setAlignment(Qt::AlignCenter);
    btOK = new QPushButton(u"&OK"_s, pnOkStorno);
    btOK->setObjectName(u"btOK"_s);
    btOK->setDefault(true);
    // Stays disabled until PoUlozeni sees a row posted as chosen.
    btOK->setEnabled(false);
    btStorno = new QPushButton(u"&Storno"_s, pnOkStorno);
    btStorno->setObjectName(u"btStorno"_s);
    bottom->addWidget(info, 1);
    bottom->addWidget(btOK);
    bottom->addWidget(btStorno);
    layout->addWidget(pnOkStorno);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);

    // The visibility test is made relative to the dialog, so it holds before the dialog is shown
    // as well. A grid that was not offered yields -1.
    auto current = [this](int grid) {
        return fGrids[grid]->isVisibleTo(this) ? fModels[grid]->ViewRow(fGrids[grid]->currentIndex()) : -1;
    };
    // The action works on the whole compartment of the current row, and does nothing when a group
    // row or no row is current.
    auto setUsek = [this, current](int grid, bool vybrano) {
        const int row = current(grid);
        if (row < 0)
            return;
        MemTable& t = fModels[grid]->Table();
        NastavUsek(grid, t.viewValue(row, t.fieldIndex(cPU)).toString(), vybrano);
    };
    connect(acVyberK, &QAction::triggered, this, [setUsek] { setUsek(0, true); });
    connect(acOdeberK, &QAction::triggered, this, [setUsek] { setUsek(0, false); });
    connect(acVyberDverePU, &QAction::triggered, this, [setUsek] { setUsek(1, true); });
    connect(acOdeberDverePU, &QAction::triggered, this, [setUsek] { setUsek(1, false); });
    connect(acStrom, &QAction::toggled, this, &T_VyberKonstrukce::SetStrom);

    // Edits count from here on: the copied rows are none.
    for (MemTable* t : tables)
        t->afterPost = [this](MemTable& table) { PoUlozeni(table); };
    UpdateActions();
}

T_VyberKonstrukce::~T_VyberKonstrukce()
{
    // Saving reads the grid headers and the panel height, so it must come before the widgets are
    // deleted. After a normal close it has already run and returns at once.
    Uloz();
    // The grids and their models go while the tables they show are still there.
    QWidget* grids = cxSplitter1;
    // Members are destroyed before the base class deletes child widgets, hence the explicit
    // delete. The pointers are cleared first so that GridOf matches no grid for events arriving
    // during the teardown.
    cxSplitter1 = nullptr;
    grMaterial = grUzavery = fGrids[0] = fGrids[1] = nullptr;
    delete grids;
}

QWidget* T_VyberKonstrukce::CreateGrid(int i, MemTable& table)
{
    auto* panel = new QWidget(cxSplitter1);
    panel->setObjectName(i == 0 ? u"pnMaterial"_s : u"pnUzavery"_s);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    edFiltr[i] = new QLineEdit(panel);
    edFiltr[i]->setObjectName(i == 0 ? u"edFiltrMaterial"_s : u"edFiltrUzavery"_s);
    edFiltr[i]->setPlaceholderText(u"Zde múžete položky filtrovat"_s);
    edFiltr[i]->setClearButtonEnabled(true);
    v->addWidget(edFiltr[i]);

    auto* grid = new QTreeView(panel);
    grid->setObjectName(i == 0 ? u"grMaterial"_s : u"grUzavery"_s);
    fGrids[i] = grid;
    // The model is a child of the grid and goes with it, while the table belongs to the dialog and
    // must outlive both.
    fModels[i] = new tVyberModel(table, fNazevUseku, grid);
    grid->setModel(fModels[i]);
    grid->setRootIsDecorated(false);
    grid->setUniformRowHeights(true);
    grid->setAllColumnsShowFocus(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The view opens no editors. Marks change through eventFilter and the toolbar actions.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = grid->header();
    header->setSectionsMovable(true);
    // The choice stays the first column.
    header->setFirstSectionMovable(false);
    header->setStretchLastSection(true);
    const QStringList shown = ShownColumns();
    for (int c = 0; c < table.fieldCount(); ++c)
        grid->setColumnHidden(c, !shown.contains(table.field(c).name, Qt::CaseInsensitive));
    // Moving from left to right keeps the earlier columns in place, since each move only shifts
    // sections at or after its target.
    for (int pos = 0; pos < shown.size(); ++pos)
        if (const int c = table.fieldIndex(shown[pos]); c >= 0)
            header->moveSection(header->visualIndex(c), pos);
    for (const QString& name : {cVybrano, cPU, u"FullNazev"_s, u"TabID"_s})
        if (const int c = table.fieldIndex(name); c >= 0)
            header->resizeSection(c, name == cVybrano ? 28 : name == u"FullNazev" ? 280 : 140);
    QByteArray layout;
    // A stored layout is applied last, over the design order, widths and hidden columns. Without a
    // module or a stored layout the design stays.
    if (fDm && fDm->LoadViewFromConfig(kViews[i], layout) && !layout.isEmpty())
        header->restoreState(layout);
    // Mouse events arrive at the viewport and key events at the grid itself, so both are watched.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    v->addWidget(grid, 1);

    // The navigator: first, prior, next, last and the record counter.
    auto* nav = new QHBoxLayout;
    nav->setSpacing(1);
    const Qt::ArrowType arrows[4] = {Qt::UpArrow, Qt::LeftArrow, Qt::RightArrow, Qt::DownArrow};
    const QString hints[4] = {u"První"_s, u"Předchozí"_s, u"Další"_s, u"Poslední"_s};
    for (int b = 0; b < 4; ++b) {
        auto* button = new QToolButton(panel);
        button->setArrowType(arrows[b]);
        button->setToolTip(hints[b]);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, i, b] {
            MemTable& t = fModels[i]->Table();
            if (t.isEmpty())
                return;
            const int rows = t.recordCount();
            // With no row or a group row current, ViewRow gives -1 and the navigator counts from
            // row 0. The target is clamped: on row 4 of 5, next gives min(4, 5) = 4.
            const int now = std::max(0, fModels[i]->ViewRow(fGrids[i]->currentIndex()));
            const int target = b == 0 ? 0 : b == 1 ? std::max(0, now - 1) : b == 2 ? std::min(rows - 1, now + 1) : rows - 1;
            fGrids[i]->setCurrentIndex(fModels[i]->IndexOfViewRow(target));
        });
        nav->addWidget(button);
    }
    lbPocet[i] = new QLabel(panel);
    lbPocet[i]->setObjectName(i == 0 ? u"lbPocetMaterial"_s : u"lbPocetUzavery"_s);
    nav->addWidget(lbPocet[i]);
    nav->addStretch(1);
    v->addLayout(nav);

    connect(edFiltr[i], &QLineEdit::textChanged, this, [this, i] { Filtr(i); });
    // Must follow setModel, which creates the selection model. The table follows the grid only
    // while browsing with its controls enabled, so a change of the current cell during an edit or
    // a batch doesn't move the table.
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, i](const QModelIndex& now) {
        MemTable& t = fModels[i]->Table();
        const int row = fModels[i]->ViewRow(now);
        if (row >= 0 && t.state() == MemTable::State::Browse && !t.controlsDisabled())
            t.setRecNo(row);
        UpdateActions();
        UpdatePocet(i);
    });
    // Connected after setModel, so the view's own reset has already dropped the expansion, spans
    // and current index when this restores them. It runs after a switch of grouping and after
    // resets passed on from the table.
    connect(fModels[i], &QAbstractItemModel::modelReset, this, [this, i] {
        QTreeView* g = fGrids[i];
        tVyberModel* m = fModels[i];
        g->setRootIsDecorated(m->Grouped());
        if (m->Grouped()) {
            for (int r = 0; r < m->rowCount(); ++r)
                g->setFirstColumnSpanned(r, QModelIndex(), true);
            g->expandAll();
        }
        // The table's current row stays the grid's.
        const MemTable& t = m->Table();
        if (t.recNo() >= 0)
            g->setCurrentIndex(m->IndexOfViewRow(t.recNo()));
        UpdateActions();
        UpdatePocet(i);
    });
    // The grid starts on the table's first row.
    if (table.recNo() >= 0)
        grid->setCurrentIndex(fModels[i]->IndexOfViewRow(table.recNo()));
    // An empty table causes no change of the current row, so the counter needs this first call.
    UpdatePocet(i);
    return panel;
}

// Builds the target's fields from the source's stored ones, adds the choice and the calculated
// compartment name, then copies the rows. Marking and filtering thus never touch the caller's
// table.
void T_VyberKonstrukce::Naplnit(MemTable& target, MemTable& source)
{
    QList<FieldDef> fields;
    for (const FieldDef& f : source.fields()) {
        if (f.isDerived())
            continue;
        FieldDef copy(f.name, f.type, f.size, f.caption);
        copy.precision = f.precision;
        fields.append(copy);
    }
    auto caption = [&](const QString& name, const QString& text) {
        for (FieldDef& f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                f.caption = text;
    };
    caption(cPU, u"Požární úsek"_s);
    caption(u"FullNazev"_s, &target == &tbUzavery ? u"Název uzávěru"_s : u"Název materiálu"_s);
    caption(u"TabID"_s, u"Použití"_s);
    caption(u"FullOdolnost"_s, u"Odolnost materiálu"_s);
    // The choice is the first field: a group row spans from it.
    fields.prepend(FieldDef(cVybrano, FieldType::Boolean));
    // PU holds a GUID, so this calculated name is what lets the rows sort by what the user reads.
    // It gets a record number, not a view row, and so reads storedValue.
    FieldDef nazev(cNazevPU, FieldType::WideString, 100, u"Název PU"_s);
    nazev.calc = [this](const MemTable& t, int record) -> QVariant {
        const int pu = t.fieldIndex(cPU);
        return fNazevUseku && pu >= 0 ? fNazevUseku(t.storedValue(record, pu).toString()) : QString();
    };
    fields.append(nazev);
    target.setFields(fields);

    const MemTable::SavedState state = source.saveState();
    source.disableControls();
    // The guard gives the source back its saved state and enables its controls however the copying
    // ends.
    const auto restore = qScopeGuard([&] {
        source.restoreState(state);
        source.enableControls();
    });
    // Fields are paired by name because the target has the choice in front and lacks derived
    // fields, so positions differ. A calculated target field is left out, as its value comes from
    // calc.
    QList<std::pair<int, int>> same; // source field -> target field
    for (int f = 0; f < source.fieldCount(); ++f)
        if (const int t = target.fieldIndex(source.field(f).name); t >= 0 && !target.field(t).isDerived())
            same.append({f, t});
    const int vybrano = target.fieldIndex(cVybrano);
    for (int r = 0; r < source.recordCount(); ++r) {
        target.append();
        for (const auto& [f, t] : same)
            target.setValue(t, source.viewValue(r, f));
        // An explicit false gives each copied row a definite unchosen state.
        target.setValue(vybrano, false);
        target.post();
    }
    // Sorting by name first also brings the groups of the tree into name order, as Rebuild follows
    // the view order.
    target.setSortKeys({{cNazevPU}, {u"FullNazev"_s}, {u"TabID"_s}});
    target.first();
}

// Runs after each post, with the posted row current. Posting a cleared choice changes nothing
// here, so OK stays enabled once a row has been chosen.
void T_VyberKonstrukce::PoUlozeni(MemTable& table)
{
    if (!table.asBoolean(cVybrano))
        return;
    fEditOK = true;
    btOK->setEnabled(true);
}

QStringList T_VyberKonstrukce::Vybrane(const MemTable& table)
{
    QStringList ids;
    const int vybrano = table.fieldIndex(cVybrano);
    const int uq = table.fieldIndex(u"uqID");
    // A table that was never filled has no fields and gives an empty list.
    if (vybrano < 0 || uq < 0)
        return ids;
    // These are record numbers, which go with storedValue. View rows, used elsewhere in the
    // dialog, must not be mixed with them.
    for (int r : table.orderedRecords(false))
        if (table.storedValue(r, vybrano).toBool())
            ids.append(QString::number(table.storedValue(r, uq).toLongLong()));
    return ids;
}

// A row of -1, as for a group row or an empty area, is ignored, so callers can pass ViewRow's
// result unchecked.
void T_VyberKonstrukce::Prepni(int grid, int viewRow)
{
    MemTable& t = fModels[grid]->Table();
    if (viewRow < 0 || viewRow >= t.recordCount())
        return;
    t.setRecNo(viewRow);
    t.edit();
    t.setValue(cVybrano, !t.asBoolean(cVybrano));
    t.post();
    fGrids[grid]->setCurrentIndex(fModels[grid]->IndexOfViewRow(viewRow));
}

void T_VyberKonstrukce::PrepniUsek(int grid, int viewRow)
{
    MemTable& t = fModels[grid]->Table();
    if (viewRow < 0 || viewRow >= t.recordCount())
        return;
    // The clicked row decides for all: with choices yes, no, yes, a click on the second marks all
    // three, and a click on the first clears all three.
    const bool vybrano = t.viewValue(viewRow, t.fieldIndex(cVybrano)).toBool();
    // Moving first makes this the row that NastavUsek bookmarks and returns to.
    t.setRecNo(viewRow);
    NastavUsek(grid, t.viewValue(viewRow, t.fieldIndex(cPU)).toString(), !vybrano);
}

// Walks the view rows and edits those of the compartment. Neither the sort keys nor the filter
// reads the choice, so posting it doesn't shift the rows still to be visited.
void T_VyberKonstrukce::NastavUsek(int grid, const QString& guid, bool vybrano)
{
    MemTable& t = fModels[grid]->Table();
    const MemTable::Bookmark keep = t.bookmark();
    t.disableControls();
    // The position is restored before the controls are enabled, so the grid resumes on the row
    // where the batch began.
    const auto restore = qScopeGuard([&] {
        t.gotoBookmark(keep);
        t.enableControls();
    });
    const int pu = t.fieldIndex(cPU);
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.viewValue(r, pu).toString() != guid)
            continue;
        t.setRecNo(r);
        t.edit();
        t.setValue(cVybrano, vybrano);
        t.post();
    }
}

void T_VyberKonstrukce::SetStrom(bool on)
{
    for (int i = 0; i < 2; ++i)
        fModels[i]->SetGrouped(on);
    acStrom->setChecked(on);
}

// Keeps rows in which a visible column contains the text, regardless of case: "ei" finds "REI 30".
// An empty or blank text turns filtering off.
void T_VyberKonstrukce::Filtr(int grid)
{
    MemTable& t = fModels[grid]->Table();
    const QString text = edFiltr[grid]->text().trimmed();
    if (text.isEmpty()) {
        t.setFiltered(false);
        return;
    }
    QTreeView* view = fGrids[grid];
    t.setFilter([this, &t, view, text](const MemRecordView& record) {
        for (int c = 0; c < t.fieldCount(); ++c) {
            // Hidden columns would match on text the user can't see, and a Boolean has no text to
            // search for.
            if (view->isColumnHidden(c) || t.field(c).type == FieldType::Boolean)
                continue;
            QString shown = record.value(c).toString();
            // The compartment is compared by its displayed name, not by the stored GUID.
            if (t.field(c).name.compare(cPU, Qt::CaseInsensitive) == 0 && fNazevUseku)
                shown = fNazevUseku(shown);
            if (shown.contains(text, Qt::CaseInsensitive))
                return true;
        }
        return false;
    });
    t.setFiltered(true);
}

void T_VyberKonstrukce::UpdateActions()
{
    // The first grid's starting row triggers this while the second model is still null, so the
    // pointer is tested before use.
    auto focused = [this](int i) {
        return fModels[i] && fSources[i] && fModels[i]->ViewRow(fGrids[i]->currentIndex()) >= 0;
    };
    acVyberK->setEnabled(focused(0));
    acOdeberK->setEnabled(focused(0));
    acVyberDverePU->setEnabled(focused(1));
    acOdeberDverePU->setEnabled(focused(1));
}

void T_VyberKonstrukce::UpdatePocet(int grid)
{
    const MemTable& t = fModels[grid]->Table();
    const int row = fModels[grid]->ViewRow(fGrids[grid]->currentIndex());
    // View rows count from 0, so row 4 of 12 reads "5 z 12". A group row or no current row gives
    // -1 and reads "0 z 12".
    lbPocet[grid]->setText(Format(u"%d z %d", {row + 1, t.recordCount()}));
}

// Also called while the grids are being built or torn down, so empty slots are skipped.
int T_VyberKonstrukce::GridOf(QObject* o) const
{
    for (int i = 0; i < 2; ++i)
        if (fGrids[i] && (o == fGrids[i] || o == fGrids[i]->viewport()))
            return i;
    return -1;
}

bool T_VyberKonstrukce::eventFilter(QObject* watched, QEvent* e)
{
    const int grid = GridOf(watched);
    if (grid < 0)
        return T_HelpDialog::eventFilter(watched, e);
    // Space inverts the current row. It is consumed on a group row too, where Prepni ignores the
    // -1.
    if (e->type() == QEvent::KeyPress && watched == fGrids[grid] &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Space) {
        Prepni(grid, fModels[grid]->ViewRow(fGrids[grid]->currentIndex()));
        return true;
    }
    if (watched != fGrids[grid]->viewport() ||
        (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick))
        return T_HelpDialog::eventFilter(watched, e);
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton)
        return T_HelpDialog::eventFilter(watched, e);
    const int row = fModels[grid]->ViewRow(fGrids[grid]->indexAt(me->position().toPoint()));
    const bool alt = me->modifiers() & Qt::AltModifier;
    const bool ctrl = me->modifiers() & Qt::ControlModifier;
    if (e->type() == QEvent::MouseButtonPress) {
        // Each left press forgets the previous one, so only the press just before a double click
        // can count as having acted.
        fPressGrid = -1;
        if (row < 0 || (!alt && !ctrl))
            return T_HelpDialog::eventFilter(watched, e);
        // Alt wins when both keys are held. The event is then consumed, so the view's own handling
        // of a modified click doesn't alter the selection.
        if (alt)
            PrepniUsek(grid, row);
        else
            Prepni(grid, row);
        fPressGrid = grid;
        fPressRow = row;
        return true;
    }
    // A double click: its first press may have acted already.
    const bool acted = fPressGrid == grid && fPressRow == row && (alt || ctrl);
    fPressGrid = -1;
    // Consumed on group rows and empty space as well, so a double click doesn't collapse a group.
    if (row < 0 || acted)
        return true;
    if (alt)
        PrepniUsek(grid, row);
    else
        Prepni(grid, row);
    return true;
}

// Accepting and rejecting both end here, so the layout is kept after Storno too.
void T_VyberKonstrukce::done(int r)
{
    Uloz();
    T_HelpDialog::done(r);
}

void T_VyberKonstrukce::Uloz()
{
    if (fSaved)
        return;
    // Set before the work so that the destructor's call after done doesn't write a second time.
    fSaved = true;
    // A module gone before the dialog keeps the layouts as they were.
    if (fDm && fDm == Tdm::Instance())
        for (int i = 0; i < 2; ++i)
            fDm->SaveViewToConfig(fGrids[i]->header()->saveState(), kViews[i]);
    // The closure grid's height is kept only while it shares the window.
    if (fSources[0] && fSources[1])
        _Ini().WriteInteger(objectName(), cVyskaUzaveru, fPanels[1]->height());
}

bool Vyber(const QString& caption, MemTable* konstrukce, MemTable* uzavery, QStringList& uzaveryIDs,
           QStringList& konstrukceIDs, const tNazevUseku& nazevUseku)
{
    // The dialog lives on the stack and owns the copies, so the chosen IDs must be read before
    // this function returns. On Storno both lists stay as they were.
    T_VyberKonstrukce dialog(caption, konstrukce, uzavery, nazevUseku, Tdm::Instance(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (konstrukce)
        konstrukceIDs = T_VyberKonstrukce::Vybrane(dialog.tbMaterial);
    if (uzavery)
        uzaveryIDs = T_VyberKonstrukce::Vybrane(dialog.tbUzavery);
    return true;
}

} // namespace kx
