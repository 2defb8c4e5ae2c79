/*
 * Shows a compartment's constructions and closures in two sorted grids and keeps their evaluation
 * in step with edits. For each grid, a table from the window passes through a caption model and a
 * sorting proxy to the view, so grid rows must be mapped back before they address a table record.
 * An edited cell raises a flag owned by the page, which RecalcSPB later consumes to evaluate just
 * the current row. The button commands run through Prikaz, change the table and then evaluate
 * again. Odpoj has to run while the tables still exist, and afterwards the evaluations and
 * commands return at once.
 */
#include "workspace/ui/editor/KonstrukceEditor.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTableModel.h"
#include "database/dmKalorix.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "standards/TabulkyOdolnosti.h"
#include "workspace/Vyhodnoceni.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The table's model with the page's captions; an edited cell marks its row for re-evaluation
// before the row is posted (the post re-evaluates it).
class tKonstrukceGridModel : public MemTableModel
{
public:
    // The flag is held by reference and belongs to the page, one per grid, so the model must not
    // be used after the page is gone. The closure switch changes only the caption of FullNazev.
    tKonstrukceGridModel(MemTable& table, bool closure, bool& recalc, QObject* parent)
        : MemTableModel(table, parent), fRecalc(recalc)
    {
        fCaptions = {{u"FullNazev"_s, closure ? u"Název uzávěru"_s : u"Název materiálu"_s},
                     {u"TabID"_s, u"Použití"_s},
                     {u"TabSPB"_s, u"SPB"_s},
                     {u"TabOdolnost"_s, u"Požadovaná odolnost"_s},
                     {u"FullOdolnost"_s, u"Odolnost materiálu"_s},
                     {u"Vyhodnoceni"_s, u"Vyhodnocení"_s},
                     {u"ShortPopis"_s, u"Typ konstrukce"_s},
                     {u"FullVlastnosti"_s, u"Vlastnosti konstrukce"_s},
                     {u"PodkladText"_s, u"Podklad"_s},
                     {u"NazevPU2"_s, u"Druhý požární úsek"_s}};
    }

    // Captions are found by field name, so a change in the order of the table's fields needs no
    // change here. A field without a caption keeps the header of the base model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < table().fieldCount()) {
            const auto it = fCaptions.constFind(table().field(section).name);
            if (it != fCaptions.constEnd())
                return *it;
        }
        return MemTableModel::headerData(section, orientation, role);
    }

    // The second compartment of a closure is chosen by its name; the row keeps its GUID.
    bool JeVolbaPU2(const QModelIndex& index) const
    {
        return index.isValid() && table().field(index.column()).name == u"NazevPU2";
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const Qt::ItemFlags fl = MemTableModel::flags(index);
        return JeVolbaPU2(index) ? fl | Qt::ItemIsEditable : fl;
    }

    // A choice in NazevPU2 arrives as a GUID, not as the name the cell shows. It is passed on to
    // the PU2 cell of the same row by a second call, which then takes the ordinary path below and
    // raises the flag there.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (JeVolbaPU2(index)) {
            if (role != Qt::EditRole)
                return false;
            return setData(this->index(index.row(), table().fieldIndex(u"PU2")), value, role);
        }
        // An unchanged value counts as success but raises no flag, so opening a cell and leaving
        // it as it was causes no evaluation.
        if (index.isValid() && data(index, role) == value)
            return true;
        fRecalc = true;
        return MemTableModel::setData(index, value, role);
    }

private:
    QHash<QString, QString> fCaptions;
    bool& fRecalc;
};

namespace {

// The order of the page: compartment, use, name.
class tKonstrukceSort : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    // The column asked for by the view is ignored: the three fields decide in turn, each compared
    // by its own type. Rows that agree in PU and TabID are ordered by FullNazev, and rows equal in
    // all three by their place in the table, so the order is always definite.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const MemTable& t = static_cast<const MemTableModel*>(sourceModel())->table();
        for (const char16_t* name : {u"PU", u"TabID", u"FullNazev"}) {
            const int f = t.fieldIndex(name);
            const int c = MemTable::compareValues(t.field(f).type, t.viewValue(left.row(), f),
                                                  t.viewValue(right.row(), f));
            if (c != 0)
                return c < 0;
        }
        return left.row() < right.row();
    }
};

// The choice of the second compartment of a closure: none, or one of the window's compartments.
class tVolbaPU2 : public QStyledItemDelegate
{
public:
    tVolbaPU2(T_Vypocet& editor, QObject* parent) : QStyledItemDelegate(parent), fEditor(editor) {}

    // The first entry has an empty GUID and stands for no second compartment. It is the only one
    // when the window has no list of compartments, and list items without an object are skipped.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(parent);
        combo->addItem(QString(), QString());
        if (tUseky* useky = fEditor.Owner().Useky())
            for (const tPolItem& item : useky->Items())
                if (item.object)
                    combo->addItem(item.object->VisibleName(), item.object->ReadGUID());
        return combo;
    }
    // The cell itself holds only the name, so the GUID is read from the PU2 column of the same
    // row. A GUID that matches no entry leaves the first, empty one selected, as that is where a
    // newly filled combo box starts.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* combo = static_cast<QComboBox*>(editor);
        const QString guid = index.siblingAtColumn(PU2Column(index)).data(Qt::EditRole).toString();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString().compare(guid, Qt::CaseInsensitive) == 0)
                combo->setCurrentIndex(i);
    }
    // Writes the GUID kept with the entry instead of its text. The proxy forwards it to
    // tKonstrukceGridModel::setData, which redirects it to PU2.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }

private:
    // The view's index belongs to the sorting proxy, so the table is reached through its source
    // model. The proxy reorders rows but not columns, which is why the table's field index also
    // serves as a column of the grid.
    static int PU2Column(const QModelIndex& index)
    {
        const auto* proxy = static_cast<const QSortFilterProxyModel*>(index.model());
        return static_cast<const MemTableModel*>(proxy->sourceModel())->table().fieldIndex(u"PU2");
    }

    T_Vypocet& fEditor;
};

QStringList VisibleColumns(bool closure)
{
    QStringList c{u"FullNazev"_s,   u"TabID"_s,      u"TabSPB"_s,         u"TabOdolnost"_s, u"FullOdolnost"_s,
                  u"Vyhodnoceni"_s, u"ShortPopis"_s, u"FullVlastnosti"_s, u"PodkladText"_s};
    if (closure)
        c.prepend(u"NazevPU2"_s);
    return c;
}

// The extra buttons 16 to 19: hints of constructions and of closures.
const QString kHinty[2][4] = {
    {u"Přidat vlastní konstrukci"_s, u"Přidat konstrukci z databáze"_s, u"Přidat použitou konstrukci"_s,
     u"Zaktualizovat vyhodnocení"_s},
    {u"Přidat vlastní uzávěr"_s, u"Přidat uzávěr z databáze"_s, u"Přidat použité uzávěry"_s,
     u"Aktualizovat vyhodnocení"_s}};
// The position in this array, in the rows of kHinty and in the switch of the constructor is the
// same number, so the three must be changed together.
const QString kTlacitka[4] = {u"+"_s, u"DB"_s, u"PU"_s, u"↻"_s};

// Kinds of the used-rows pick of the window.
constexpr int tzmKonstrukce = 1;
constexpr int tzmUzavery = 2;

} // namespace

// Index 0 stands for constructions and 1 for closures in all the paired arrays of the class.
// SetupGrid comes last in each pass because it already writes to the record counter created above
// it, and it needs the window's tables to exist.
tKonstrukceEditor::tKonstrukceEditor(T_Vypocet& editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnKonstrukce"_s);
    // Grids and buttons hold no values of the compartment.
    setProperty("tag", -1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"spKonstrukce"_s);
    layout->addWidget(splitter);
    const QString titles[2] = {u"Konstrukce"_s, u"Uzávěry"_s};
    for (int i = 0; i < 2; ++i) {
        auto* box = new QWidget(splitter);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(2, 2, 2, 2);
        fGrids[i] = new QTableView(box);
        fGrids[i]->setObjectName(i == 0 ? u"grMaterial"_s : u"grUzavery"_s);
        auto* title = new QLabel(titles[i], box);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        v->addWidget(title);
        v->addWidget(fGrids[i], 1);
        auto* bar = new QHBoxLayout;
        fPocitadla[i] = new QLabel(box);
        fPocitadla[i]->setObjectName(i == 0 ? u"lbPocetMaterial"_s : u"lbPocetUzavery"_s);
        bar->addWidget(fPocitadla[i]);
        for (int b = 0; b < 4; ++b) {
            auto* button = new QToolButton(box);
            button->setText(kTlacitka[b]);
            button->setToolTip(kHinty[i][b]);
            // The first button of the constructions is named btMaterial16 and the last one of the
            // closures btUzavery19, the same numbers that Button() takes.
            button->setObjectName(u"bt%1%2"_s.arg(i == 0 ? u"Material"_s : u"Uzavery"_s).arg(16 + b));
            const bool closure = i == 1;
            connect(button, &QToolButton::clicked, this, [this, closure, b] {
                switch (b) {
                case 0: NewEmptyMaterial(closure); break;
                case 1: NewMaterial(false, true, closure); break;
                case 2: NewUseMaterial(closure); break;
                // The other three commands wrap themselves in Prikaz. The evaluations do not, so
                // an error raised by them has to be caught here.
                default: Prikaz([this, closure] { closure ? UpdateSPBu(false) : UpdateSPB(false); }); break;
                }
            });
            bar->addWidget(button);
            fButtons[i][b] = button;
        }
        bar->addStretch(1);
        v->addLayout(bar);
        SetupGrid(i);
    }
}

tKonstrukceEditor::~tKonstrukceEditor() = default;

// Takes effect once. The order matters: the view drops the proxy before it is deleted, and the
// proxy goes before the model it reads from, so nothing is left pointing at a deleted object.
void tKonstrukceEditor::Odpoj()
{
    if (fOdpojeno)
        return;
    fOdpojeno = true;
    for (int i = 0; i < 2; ++i) {
        QAbstractItemModel* sort = fGrids[i]->model();
        fGrids[i]->setModel(nullptr);
        delete sort;
        delete fModels[i];
        fModels[i] = nullptr;
    }
}

tKonstrukceTables& tKonstrukceEditor::Tables() const
{
    return fEditor.Owner().Stavba().Tables();
}

// Follows the same numbering as the grids: 0 is the construction table, 1 the closure table.
MemTable& tKonstrukceEditor::Table(int i) const
{
    return i == 0 ? Tables().tbKonstrukce : Tables().tbUzavery;
}

void tKonstrukceEditor::SetupGrid(int i)
{
    QTableView* grid = fGrids[i];
    MemTable& table = Table(i);
    // Each model gets the flag of its own grid, so an edit among the closures does not cause the
    // constructions to be evaluated.
    fModels[i] = new tKonstrukceGridModel(table, i == 1, i == 0 ? fRecalcMaterial : fRecalcDvere, grid);
    auto* sort = new tKonstrukceSort(grid);
    sort->setSourceModel(fModels[i]);
    sort->setDynamicSortFilter(true);
    // Column 0 only switches sorting on, as lessThan picks its fields itself. With dynamic
    // sorting, a row whose PU, TabID or FullNazev changes moves to its new place.
    sort->sort(0);
    grid->setModel(sort);
    // Double click is left out of the triggers because it opens the current row for editing
    // through NewMaterial, below.
    grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    NastavGridKonstrukci(*grid, table, VisibleColumns(i == 1));
    if (i == 1)
        grid->setItemDelegateForColumn(table.fieldIndex(u"NazevPU2"), new tVolbaPU2(fEditor, grid));

    const bool closure = i == 1;
    // Works only while the table is browsing, so a row being edited is not left by the double
    // click. The clicked position is one in the sorted grid and must be mapped to the table's row
    // before that row is made current for NewMaterial.
    connect(grid, &QTableView::doubleClicked, this, [this, closure, sort, &table](const QModelIndex& index) {
        if (table.state() != MemTable::State::Browse)
            return;
        table.setRecNo(sort->mapToSource(index).row());
        NewMaterial(true, false, closure);
    });
    // The selection model is created by setModel, so this connection has to come after it. The
    // table follows the grid's current row only while browsing, whereas the counter is refreshed
    // either way.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, i, sort, &table](const QModelIndex& index) {
                if (index.isValid() && table.state() == MemTable::State::Browse)
                    table.setRecNo(sort->mapToSource(index).row());
                UpdatePocitadlo(i);
            });
    // After a reset (a filter, a walk over all rows) the grid shows the table's current row again.
    connect(sort, &QAbstractItemModel::modelReset, this, [this, i, grid, sort, &table] {
        // This handler was connected after the view had attached itself to the proxy, so it runs
        // after the view's own reset and the selection made here survives. A negative record
        // number means there is no row to select.
        if (table.recNo() >= 0) {
            const QModelIndex at = sort->mapFromSource(fModels[i]->index(table.recNo(), 0));
            grid->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
        }
        UpdatePocitadlo(i);
    });
    connect(sort, &QAbstractItemModel::rowsInserted, this, [this, i] { UpdatePocitadlo(i); });
    connect(sort, &QAbstractItemModel::rowsRemoved, this, [this, i] { UpdatePocitadlo(i); });
    UpdatePocitadlo(i);
}

// The position is counted in the sorted grid, from one: with the third of five rows current the
// text is "3 z 5", and without a current row "0 z 5".
void tKonstrukceEditor::UpdatePocitadlo(int i)
{
    const QModelIndex current = fGrids[i]->currentIndex();
    const int count = fGrids[i]->model()->rowCount();
    fPocitadla[i]->setText(u"%1 z %2"_s.arg(current.isValid() ? current.row() + 1 : 0).arg(count));
}

// Numbers 16 to 19 map to positions 0 to 3, so Button(true, 18) returns fButtons[1][2]. Numbers
// outside that range give null.
QToolButton* tKonstrukceEditor::Button(bool closure, int number) const
{
    return number >= 16 && number <= 19 ? fButtons[closure ? 1 : 0][number - 16] : nullptr;
}

QString tKonstrukceEditor::UsekGUID() const
{
    tPol* usek = fEditor.Usek();
    return usek ? usek->ReadGUID() : QString();
}

QString tKonstrukceEditor::BudovaUseku() const
{
    return fEditor.Owner().Stavba().BudovaUseku(UsekGUID());
}

// The cast gives null both without a compartment and for an object that is not a tUsek. Either way
// the result is 0, which UpdateSPB takes as a sign not to evaluate.
int tKonstrukceEditor::SPBUseku() const
{
    const auto* usek = dynamic_cast<const tUsek*>(fEditor.Usek());
    return usek ? usek->StupenPozBezpecnostiProKonstrukce() : 0;
}

// One level applies to each construction row, so it is read once before the walk. The flag falls
// before the level is checked: without a level the pending evaluation is dropped, not kept for
// later.
void tKonstrukceEditor::UpdateSPB(bool currentOnly)
{
    if (fOdpojeno)
        return;
    fRecalcMaterial = false;
    const int spb = SPBUseku();
    if (spb <= 0)
        return;
    VyhodnotRadky(Tables().tbKonstrukce, currentOnly, [spb](const MemTable&) { return spb; });
}

void tKonstrukceEditor::UpdateSPBu(bool currentOnly)
{
    if (fOdpojeno)
        return;
    fRecalcDvere = false;
    IKonstrukceOwner& owner = fEditor.Owner().Stavba();
    // Unlike constructions, closures have no common level. It is asked for each row from the two
    // compartments named in it.
    VyhodnotRadky(Tables().tbUzavery, currentOnly, [&owner](const MemTable& t) {
        return owner.MaxSPB(t.asString(u"PU"), t.asString(u"PU2"));
    });
}

// A call that arrives while another is still running returns at once, so an evaluation that leads
// back here cannot recurse. The scope guard lowers fRecalcFlag even when an evaluation throws;
// otherwise later edits would no longer be evaluated.
void tKonstrukceEditor::RecalcSPB()
{
    if (fOdpojeno)
        return;
    if (fRecalcFlag)
        return;
    fRecalcFlag = true;
    const auto clear = qScopeGuard([this] { fRecalcFlag = false; });
    if (fRecalcMaterial)
        UpdateSPB(true);
    if (fRecalcDvere)
        UpdateSPBu(true);
}

// Without a level the constructions are skipped and the closures still evaluated. An exception
// from the first call, however, ends the whole command.
void tKonstrukceEditor::UpdateAll()
{
    Prikaz([this] {
        UpdateSPB(false);
        UpdateSPBu(false);
    });
}

// EAbort ends the command silently and its handler must stay ahead of the general one. An
// Exception is shown to the user, and any other type passes on to the caller.
void tKonstrukceEditor::Prikaz(const std::function<void()>& command)
{
    if (fOdpojeno)
        return;
    try {
        command();
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        QMessageBox::critical(this, u"Chyba"_s, e.message());
    }
}

void tKonstrukceEditor::NewEmptyMaterial(bool closure)
{
    Prikaz([this, closure] {
        // The database's record editor fills an own row; without it the row comes empty, for
        // the grid's cells.
        const tKonstrukcePicker picker = [](MemTable& vt, int, bool, bool, bool empty) {
            // This picker can supply only an empty row, so for any other request it reports that
            // nothing was picked.
            if (!empty)
                return false;
            vt.append();
            vt.post();
            return true;
        };
        const int typ = fEditor.Rodina() == 4 ? tzNorma04 : tzNorma02;
        // Evaluation follows only when rows were really added, and it covers the whole table of
        // that kind, not just the new row.
        if (Tables().NewMaterial(false, typ, true, SPBUseku(), UsekGUID(), closure, true, BudovaUseku(), picker))
            closure ? UpdateSPBu(false) : UpdateSPB(false);
    });
}

// The DB button calls this to add several rows, the double click to edit the current one. The
// family of the editor selects the kind of standard: family 4 gives tzNorma04, any other
// tzNorma02.
void tKonstrukceEditor::NewMaterial(bool edit, bool several, bool closure)
{
    Prikaz([this, edit, several, closure] {
        const int typ = fEditor.Rodina() == 4 ? tzNorma04 : tzNorma02;
        if (Tables().NewMaterial(edit, typ, false, SPBUseku(), UsekGUID(), closure, several, BudovaUseku(),
                                 DatabaseKonstrukcePicker()))
            closure ? UpdateSPBu(false) : UpdateSPB(false);
    });
}

void tKonstrukceEditor::NewUseMaterial(bool closure)
{
    Prikaz([this, closure] {
        tPol* usek = fEditor.Usek();
        // The copied rows need a compartment to belong to, so without one nothing is offered.
        if (!usek)
            return;
        // The window offers the rows used in other compartments in its picker.
        if (fEditor.Owner().NewUseMaterial(closure ? tzmUzavery : tzmKonstrukce, usek->ReadGUID()))
            UpdateAll();
    });
}

void tKonstrukceEditor::GotoKonstrukce()
{
    if (fEditor.pcUseky && fEditor.tsKonstrukce)
        fEditor.pcUseky->setCurrentWidget(fEditor.tsKonstrukce);
}

QString tKonstrukceEditor::ViewName(int i) const
{
    // The editor form's name: its class name without the leading T.
    QString cls = QString::fromLatin1(fEditor.metaObject()->className());
    // The class name comes with its namespace: kx::T_Vypocet is cut to T_Vypocet, loses its T and
    // gives "Material__Vypocet" for the first grid. Changing this rule would orphan the layouts
    // already saved.
    cls = cls.mid(cls.lastIndexOf(u':') + 1);
    if (cls.startsWith(u'T'))
        cls.remove(0, 1);
    return (i == 0 ? u"Material_"_s : u"Uzavery_"_s) + cls;
}

// A layout that is missing or empty leaves the columns as SetupGrid arranged them. Without the
// settings module nothing is loaded.
void tKonstrukceEditor::LoadGridView()
{
    Tdm* dm = Tdm::Instance();
    if (!dm)
        return;
    for (int i = 0; i < 2; ++i) {
        QByteArray layout;
        if (dm->LoadViewFromConfig(ViewName(i), layout) && !layout.isEmpty())
            fGrids[i]->horizontalHeader()->restoreState(layout);
    }
}

// Saves under the same ViewName that LoadGridView reads, so both must keep using that method.
void tKonstrukceEditor::SaveGridView()
{
    Tdm* dm = Tdm::Instance();
    if (!dm)
        return;
    for (int i = 0; i < 2; ++i)
        dm->SaveViewToConfig(fGrids[i]->horizontalHeader()->saveState(), ViewName(i));
}

} // namespace kx
