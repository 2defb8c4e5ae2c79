/*
 * Builds a page with two stacked grids, one for constructions and one for closures, over the
 * tables of a shared tKonstrukceTables. Index 0 means constructions and 1 closures throughout:
 * grids, models, buttons and view names are matched by it. Selecting a row moves the table's
 * current record, and a double click or a button then calls NewMaterial on the tables with the
 * picker handed to the constructor. Header layouts are loaded while a grid is set up and stored
 * again when the page is destroyed.
 */
#include "workspace/ui/KonstrukcePage.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTableModel.h"
#include "database/dmKalorix.h"
#include "database/ui/MainDB.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tKonstrukcePicker DatabaseKonstrukcePicker()
{
    // Captures nothing, so the returned picker can outlive whoever asked for it.
    return [](MemTable& vtData, int mode, bool several, bool closure, bool empty) {
        return EditKonstrukce(vtData, mode, several, closure, empty);
    };
}

namespace {

// The columns shown at first, in this order; the others are hidden until the user shows them.
QStringList VisibleColumns(bool closure)
{
    QStringList c{u"NazevPU"_s,     u"Nazev"_s,        u"TabID"_s,      u"TabSPB"_s,
                  u"TabOdolnost"_s, u"FullOdolnost"_s, u"Vyhodnoceni"_s};
    // Closures show eight columns instead of seven: NazevPU, NazevPU2, Nazev and so on.
    if (closure)
        c.insert(1, u"NazevPU2"_s);
    return c;
}

// Keys of the stored layouts and also part of the button names, such as btMaterialVlastni; a
// changed key no longer finds the layout saved under the old one.
const QString kViews[2] = {u"Material"_s, u"Uzavery"_s};

} // namespace

// The grid needs its model first, because the header has no sections to hide or move without one.
// Model columns are taken to be in the table's field order.
void NastavGridKonstrukci(QTableView& grid, const MemTable& table, const QStringList& visible)
{
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.verticalHeader()->hide();
    QHeaderView* header = grid.horizontalHeader();
    header->setSectionsMovable(true);
    for (int c = 0; c < table.fieldCount(); ++c)
        grid.setColumnHidden(c, !visible.contains(table.field(c).name));
    // Filling positions from the left keeps those already placed: with fields A, B, C and visible
    // A, C, column C moves from 2 to 1 and hidden B ends last. A name the table lacks is skipped.
    for (int pos = 0; pos < visible.size(); ++pos)
        if (const int c = table.fieldIndex(visible[pos]); c >= 0)
            header->moveSection(header->visualIndex(c), pos);
    header->setStretchLastSection(true);
    grid.resizeColumnsToContents();
}

TKonstrukcePage::TKonstrukcePage(tKonstrukceTables& tables, tKonstrukcePicker picker,
                                 std::function<QString()> currentBudova, Tdm* dm, QWidget* parent)
    : QWidget(parent), fTables(tables), fPicker(std::move(picker)), fCurrentBudova(std::move(currentBudova)), fDm(dm)
{
    setObjectName(u"tsKonstrukceAll"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);
    const QString titles[2] = {u"Konstrukce"_s, u"Uzávěry"_s};
    const QString buttons[2][2] = {{u"Přidat vlastní konstrukci"_s, u"Přidat konstrukci z databáze"_s},
                                   {u"Přidat vlastní uzávěr"_s, u"Přidat uzávěr z databáze"_s}};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QWidget(splitter);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(2, 2, 2, 2);
        auto* bar = new QHBoxLayout;
        bar->addWidget(new QLabel(titles[i], box));
        bar->addStretch(1);
        for (int b = 0; b < 2; ++b) {
            auto* button = new QToolButton(box);
            button->setText(buttons[i][b]);
            button->setToolTip(buttons[i][b]);
            button->setObjectName(u"bt%1%2"_s.arg(kViews[i], b ? u"Databaze"_s : u"Vlastni"_s));
            connect(button, &QToolButton::clicked, this, [this, i, b] { AddRows(i == 1, b == 1); });
            bar->addWidget(button);
            fButtons[i][b] = button;
        }
        v->addLayout(bar);
        fGrids[i] = new QTableView(box);
        fGrids[i]->setObjectName(i == 0 ? u"grMaterial"_s : u"grUzavery"_s);
        v->addWidget(fGrids[i], 1);
        SetupGrid(i, i == 0 ? fTables.tbKonstrukce : fTables.tbUzavery);
    }
}

TKonstrukcePage::~TKonstrukcePage()
{
    // Must run here, while the grids still exist; the QWidget base destructor deletes them
    // afterwards.
    SaveViews();
}

void TKonstrukcePage::SetupGrid(int i, MemTable& table)
{
    QTableView* grid = fGrids[i];
    fModels[i] = new MemTableModel(table, grid);
    grid->setModel(fModels[i]);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NastavGridKonstrukci(*grid, table, VisibleColumns(i == 1));
    QHeaderView* header = grid->horizontalHeader();
    // Applied over the default columns, so a missing or empty stored layout leaves those in place.
    if (fDm) {
        QByteArray layout;
        if (fDm->LoadViewFromConfig(kViews[i], layout) && !layout.isEmpty())
            header->restoreState(layout);
    }
    connect(grid, &QTableView::doubleClicked, this, [this, i, &table](const QModelIndex& index) {
        table.setRecNo(index.row());
        EditRow(i == 1);
    });
    // Connected after setModel, which gives the view a new selection model. Outside the Browse
    // state a selection change leaves the record where it is.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [&table](const QModelIndex& index) {
        if (index.isValid() && table.state() == MemTable::State::Browse)
            table.setRecNo(index.row());
    });
}

QToolButton* TKonstrukcePage::Button(bool closure, bool fromDatabase) const
{
    return fButtons[closure ? 1 : 0][fromDatabase ? 1 : 0];
}

void TKonstrukcePage::SaveViews()
{
    // A window closed with the program may outlive the module: its layouts then stay as they were.
    if (!fDm || fDm != Tdm::Instance())
        return;
    for (int i = 0; i < 2; ++i)
        fDm->SaveViewToConfig(fGrids[i]->horizontalHeader()->saveState(), kViews[i]);
}

void TKonstrukcePage::EditRow(bool closure)
{
    try {
        // Works on the table's current record. The building is asked for at the moment of the
        // command, so a later choice of building is respected; without a callback the GUID is
        // empty.
        fTables.NewMaterial(true, 0, false, 0, cVzor, closure, false, fCurrentBudova ? fCurrentBudova() : QString(),
                            fPicker);
    } catch (const Exception& e) {
        QMessageBox::critical(this, u"Chyba"_s, e.message());
    }
}

void TKonstrukcePage::AddRows(bool closure, bool fromDatabase)
{
    try {
        fTables.NewMaterial(false, 0, !fromDatabase, 0, cVzor, closure, true,
                            fCurrentBudova ? fCurrentBudova() : QString(), fPicker);
    } catch (const Exception& e) {
        QMessageBox::critical(this, u"Chyba"_s, e.message());
    }
}

} // namespace kx
