/*
 * Shows a table of tab-file lines in a dialog and returns the lines the user chose. TabulkaExecute
 * builds the dialog and calls Execute, which fills the models, preselects the incoming lines and
 * runs the dialog; column widths and splitter sizes are applied at the first show. The upper
 * list's selection feeds fChosen, which fills the lower view and decides through UpdateOk whether
 * OK is enabled. fSettingUp mutes the selection and resize handlers while the dialog itself makes
 * changes. A tab strip and a combo box scroll to groups, and a modeless find dialog searches the
 * lines.
 */
#include "standards/ui/TablePicker.h"

#include "core/settings/IniMain.h"
#include "core/text/NumberFormat.h"
#include "standards/TabFile.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyleOptionTab>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The dialog code of the last TabulkaExecute call, and Rejected until the first one.
int TabulkalastModalResult = QDialog::Rejected;

// The picker's lines, one column per cell; group headings bold.
class LinesModel : public QAbstractTableModel
{
public:
    LinesModel(int columns, QObject* parent) : QAbstractTableModel(parent), fColumns(columns) {}

    // The model reset makes attached views drop their selection and current row, so rows have to
    // be selected after this call. Leaving out the headings means no row is bold.
    void SetLines(const QStringList& lines, QList<int> headings = {})
    {
        beginResetModel();
        fLines = lines;
        fHeadings = std::move(headings);
        endResetModel();
    }
    const QStringList& Lines() const noexcept { return fLines; }
    // Sends no change signal of its own. Execute calls it before SetLines, whose reset makes the
    // header read the new captions.
    void SetCaptions(QStringList captions) { fCaptions = std::move(captions); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fLines.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : fColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= fLines.size())
            return {};
        if (role == Qt::DisplayRole)
            return getText(fLines.at(index.row()), index.column());
        if (role == Qt::FontRole && fHeadings.contains(index.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        // Rows grow with the wrapped text of column 1, so the other cells are aligned to the top
        // to stay level with its first line.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Sections without a caption fall through to the base class, which supplies its default
        // number.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < fCaptions.size())
            return fCaptions.at(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    int fColumns;
    QStringList fCaptions;
    QStringList fLines;
    QList<int> fHeadings;
};

namespace {

// Every line is as high as its column 1 text needs, wrapped into the width of header section 1.
class LineDelegate : public QStyledItemDelegate
{
public:
    LineDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), fHeader(header) {}

    // Each cell of a row reports the same height, taken from column 1, whichever column is asked
    // for. Section 1 at 200 pixels wraps the text at 198, and a text 32 high gives a row of 34.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QModelIndex c1 = index.siblingAtColumn(1);
        // Headings are bold and therefore wider, so measuring with the view's plain font could
        // miss a line break.
        QFont font = option.font;
        if (const QVariant f = index.data(Qt::FontRole); f.isValid())
            font = f.value<QFont>();
        const QFontMetrics fm(font);
        const int width = std::max(1, fHeader->sectionSize(1) - 2);
        // The added space keeps the measured text from being empty when the cell is empty or the
        // table has no column 1.
        const QString text = (c1.isValid() ? c1.data().toString() : QString()) + u' ';
        // The rectangle is far taller than a cell text needs, so just the width limits the layout.
        const int h = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
        return {fHeader->sectionSize(index.column()), h + 2};
    }

    // Drawing has to wrap as sizeHint measured; with elision the text would be cut instead of
    // filling the lines reserved for it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
        option->textElideMode = Qt::ElideNone;
    }

private:
    // Not owned. Both views get the header of the upper list, so their lines wrap at the same
    // width.
    QHeaderView* fHeader;
};

QTableView* NewLinesView(const QString& name, QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setWordWrap(true);
    v->setShowGrid(false);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->verticalHeader()->hide();
    // The user cannot drag row heights; they change through resizeRowsToContents, which
    // SectionResized and the choice handlers call.
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Keeps the style's minimum row height from stretching rows beyond what the delegate measured.
    v->verticalHeader()->setMinimumSectionSize(1);
    // The last column keeps its set width; stretching would change it, and SectionResized would
    // store the stretched value.
    v->horizontalHeader()->setStretchLastSection(false);
    v->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    v->horizontalHeader()->setMinimumSectionSize(4);
    v->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without tracking, the viewport gets mouse moves only while a button is down, and eventFilter
    // could not follow the line under the pointer.
    v->viewport()->setMouseTracking(true);
    return v;
}

} // namespace

// --- tab strip ---

TTabStrip::TTabStrip(QWidget* parent) : QWidget(parent), fBar(new QTabBar(this))
{
    fBar->setExpanding(false);
    fBar->setUsesScrollButtons(true);
    fBar->setDrawBase(false);
    fBar->hide();
    // The inner bar drives the index in single-line mode only; in multi-line mode it is hidden and
    // its signals are ignored.
    connect(fBar, &QTabBar::currentChanged, this, [this](int i) {
        if (!fMultiLine)
            SetCurrentIndex(i);
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Replaces the tabs and selects the first, or -1 for an empty list. The bar is blocked, because
// removing and adding tabs moves its current index and would reach SetCurrentIndex halfway
// through. currentChanged is not emitted, so a caller that needs to react must do so itself.
void TTabStrip::SetTabs(const QStringList& tabs)
{
    fTabs = tabs;
    const QSignalBlocker block(fBar);
    while (fBar->count() > 0)
        fBar->removeTab(0);
    for (const QString& t : tabs)
        fBar->addTab(t);
    fCurrent = tabs.isEmpty() ? -1 : 0;
    fBar->setCurrentIndex(fCurrent);
    fRects = LayoutTabs(width());
    updateGeometry();
    update();
}

// Accepts -1 for no tab and ignores other indices out of range. Setting the index it already has
// emits nothing, which matters to callers that count on the signal.
void TTabStrip::SetCurrentIndex(int i)
{
    if (i < -1 || i >= Count() || i == fCurrent)
        return;
    fCurrent = i;
    {
        // The bar follows silently, so currentChanged goes out once, from the end of this method.
        const QSignalBlocker block(fBar);
        fBar->setCurrentIndex(i);
    }
    update();
    Q_EMIT currentChanged(i);
}

void TTabStrip::SetMultiLine(bool multiLine)
{
    fMultiLine = multiLine;
    fBar->setVisible(!multiLine);
    fBar->setGeometry(rect());
    fRects = LayoutTabs(width());
    updateGeometry();
    update();
}

// Places the tabs from left to right and starts a new row when the next one would pass the width.
// With width 100 and three tabs of 40 by 20, the positions are (0,0), (40,0) and (0,20).
QList<QRect> TTabStrip::LayoutTabs(int width) const
{
    QList<QRect> rects;
    const QFontMetrics fm(font());
    int x = 0, y = 0;
    for (const QString& t : fTabs) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.text = t;
        opt.shape = QTabBar::RoundedNorth;
        // the contents as a tab bar measures them
        const int hspace = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
        const int vspace = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
        const QSize text = fm.size(Qt::TextShowMnemonic, t);
        const QSize size = style()->sizeFromContents(QStyle::CT_TabBarTab, &opt,
                                                     QSize(text.width() + hspace, text.height() + vspace), this);
        const int w = size.width();
        const int h = size.height();
        // The x > 0 test lets a tab wider than the strip keep a row of its own without leaving an
        // empty row before it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += h;
        }
        rects.append(QRect(x, y, w, h));
        x += w;
    }
    return rects;
}

QRect TTabStrip::TabRect(int i) const
{
    // An index out of range gives a null rectangle.
    return fRects.value(i);
}

int TTabStrip::RowCount() const
{
    if (!fMultiLine)
        return fTabs.isEmpty() ? 0 : 1;
    // QRect::bottom is y + height - 1, so a second row 20 high ends at 39, and 39 / 20 + 1 gives 2
    // rows. This relies on the tabs sharing one height.
    return fRects.isEmpty() ? 0 : fRects.back().bottom() / std::max(1, fRects.front().height()) + 1;
}

int TTabStrip::heightForWidth(int width) const
{
    const QList<QRect> rects = LayoutTabs(width);
    // Adding 1 turns the inclusive bottom edge into a height. Without tabs, one text line plus a
    // margin keeps the strip from collapsing.
    return rects.isEmpty() ? QFontMetrics(font()).height() + 8 : rects.back().bottom() + 1;
}

QSize TTabStrip::sizeHint() const
{
    if (!fMultiLine)
        return {200, fBar->sizeHint().height()};
    // The hint depends on the width the strip has now, so it goes out of date when the width
    // changes; resizeEvent then asks for a new layout.
    return {200, heightForWidth(width() > 0 ? width() : 200)};
}

QSize TTabStrip::minimumSizeHint() const
{
    return {50, fMultiLine ? heightForWidth(std::max(width(), 50)) : fBar->minimumSizeHint().height()};
}

void TTabStrip::resizeEvent(QResizeEvent*)
{
    fBar->setGeometry(rect());
    // The row count is taken before the new layout replaces fRects. The parent layout is disturbed
    // just when the count changes, since the height depends on it and not on the exact width.
    const int rows = RowCount();
    fRects = LayoutTabs(width());
    if (fMultiLine && RowCount() != rows)
        updateGeometry();
}

void TTabStrip::paintEvent(QPaintEvent*)
{
    // In single-line mode the child tab bar paints itself.
    if (!fMultiLine)
        return;
    QPainter p(this);
    for (int i = 0; i < fRects.size(); ++i) {
        QStyleOptionTab opt;
        opt.initFrom(this);
        opt.rect = fRects.at(i);
        opt.text = fTabs.at(i);
        opt.shape = QTabBar::RoundedNorth;
        opt.position = QStyleOptionTab::Middle;
        if (i == fCurrent)
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
    }
}

void TTabStrip::mousePressEvent(QMouseEvent* e)
{
    if (!fMultiLine || e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    // A press beside the tabs matches no rectangle and leaves the current tab as it is.
    for (int i = 0; i < fRects.size(); ++i)
        if (fRects.at(i).contains(e->position().toPoint())) {
            SetCurrentIndex(i);
            return;
        }
}

// --- picker ---

T_Tabulka::T_Tabulka(const TTabFile& table, QWidget* parent) : T_HelpDialog(parent), Tab(table)
{
    setObjectName(u"T_Tabulka"_s);
    setWindowTitle(u"Tabulka"_s);
    resize(640, 480);

    tcVyber = new TTabStrip(this);
    tcVyber->setObjectName(u"tcVyber"_s);
    tcVyber->setToolTip(u"Seznam položek"_s);
    tcVyber->setContextMenuPolicy(Qt::CustomContextMenu);
    lbVyber = new QLabel(u"&Jdi na položku:"_s, this);
    lbVyber->setObjectName(u"lbVyber"_s);
    cbVyber = new QComboBox(this);
    cbVyber->setObjectName(u"cbVyber"_s);
    lbVyber->setBuddy(cbVyber);
    lbVyber->hide();
    cbVyber->hide();
    sbFind = new QToolButton(this);
    sbFind->setObjectName(u"sbFind"_s);
    sbFind->setToolTip(u"Najdi v tabulce"_s);
    sbFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    sbFind->setAutoRaise(true);

    const int columns = std::max(0, table.PocSloup());
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(u"Splitter1"_s);
    Splitter1->setChildrenCollapsible(false);
    List = NewLinesView(u"List"_s, Splitter1);
    List->setSelectionMode(table.Multiselect() ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
    // Both models get the same column count, which SectionResized needs to copy the widths one to
    // one.
    fListModel = new LinesModel(columns, this);
    List->setModel(fListModel);
    List->setItemDelegate(new LineDelegate(List->horizontalHeader(), List));

    pnVyber = new QWidget(Splitter1);
    pnVyber->setObjectName(u"pnVyber"_s);
    auto* vyberLayout = new QVBoxLayout(pnVyber);
    vyberLayout->setContentsMargins(0, 4, 0, 0);
    lbVyb = new QLabel(pnVyber);
    lbVyb->setObjectName(u"lbVyb"_s);
    Vyber = NewLinesView(u"Vyber"_s, pnVyber);
    Vyber->setSelectionMode(QAbstractItemView::SingleSelection);
    Vyber->horizontalHeader()->hide();
    fChosenModel = new LinesModel(columns, this);
    Vyber->setModel(fChosenModel);
    // Measures with the upper list's header, not its own hidden one, so a line wraps the same way
    // in both views.
    Vyber->setItemDelegate(new LineDelegate(List->horizontalHeader(), Vyber));
    Vyber->installEventFilter(this);
    lbVyb->setBuddy(Vyber);
    vyberLayout->addWidget(lbVyb);
    vyberLayout->addWidget(Vyber);
    // Fixes the order: the list is pane 0 and the chosen lines pane 1. The stretch factors below
    // and setSizes in ApplyLayout depend on it.
    Splitter1->addWidget(List);
    Splitter1->addWidget(pnVyber);
    // Extra window height goes to the list, while the lower pane keeps the height the user gave
    // it.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);

    btOK = new QPushButton(u"OK"_s, this);
    btOK->setObjectName(u"btOK"_s);
    btOK->setDefault(true);
    btStorno = new QPushButton(u"Storno"_s, this);
    btStorno->setObjectName(u"btStorno"_s);

    auto* top = new QHBoxLayout;
    top->addWidget(tcVyber, 1);
    top->addWidget(lbVyber);
    top->addWidget(cbVyber);
    top->addWidget(sbFind, 0, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(Splitter1, 1);
    main->addLayout(buttons);

    fMenu = new QMenu(this);
    acFind = fMenu->addAction(u"&Najdi v tabulce..."_s, this, &T_Tabulka::OpenFind);
    acMultiLine = fMenu->addAction(u"Více řádků"_s);
    acMultiLine->setCheckable(true);
    // Set before the toggled handler is connected, so building the dialog does not write the
    // setting.
    acMultiLine->setChecked(true);
    connect(acMultiLine, &QAction::toggled, this, [this](bool on) {
        SetMultiLineTabs(on);
        _Ini().WriteBool(u"Tabulky"_s, u"Více řádků"_s, on);
    });
    for (QWidget* w : {static_cast<QWidget*>(List), static_cast<QWidget*>(Vyber), static_cast<QWidget*>(tcVyber)})
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { fMenu->popup(w->mapToGlobal(pos)); });

    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbFind, &QToolButton::clicked, this, &T_Tabulka::OpenFind);
    // This has to come after setModel, which gives the view a new selection model; a connection to
    // an earlier one would stay silent.
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, &T_Tabulka::ListSelectionChanged);
    connect(List, &QTableView::doubleClicked, this, [this] { accept(); });
    connect(Vyber, &QTableView::doubleClicked, this, &T_Tabulka::VyberDoubleClicked);
    connect(tcVyber, &TTabStrip::currentChanged, this, &T_Tabulka::GoToGroup);
    // activated comes from the user alone, so refilling the combo box in Execute does not scroll
    // the list.
    connect(cbVyber, &QComboBox::activated, this, &T_Tabulka::GoToGroup);
    connect(List->horizontalHeader(), &QHeaderView::sectionResized, this, &T_Tabulka::SectionResized);
    // splitterMoved follows the dragged handle and not setSizes, so the height applied in
    // ApplyLayout is not stored back.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { Tab.SetVyskaTabulky(pnVyber->height()); });

    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        if (!FD || !FD->isVisible())
            OpenFind();
    });
    // F3 repeats the search with the current text and options while the find dialog is open, and
    // otherwise opens it. Ctrl+N below does nothing while it is closed.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] {
        if (FD && FD->isVisible())
            FindNext(fFindText->text(), fDown->isChecked(), fMatchCase->isChecked());
        else
            OpenFind();
    });
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(next, &QShortcut::activated, this, [this] {
        if (FD && FD->isVisible())
            FindNext(fFindText->text(), fDown->isChecked(), fMatchCase->isChecked());
    });

    // Mouse moves and tooltip requests go to the viewport of a scroll area, so the filter on the
    // view itself, set for the Delete key, would not see them.
    List->viewport()->installEventFilter(this);
    Vyber->viewport()->installEventFilter(this);
}

T_Tabulka::~T_Tabulka() = default;

// Fills and runs the dialog. Vybrano and R are written only on acceptance, so a cancelled dialog
// leaves the caller's values as they were.
bool T_Tabulka::Execute(RResult& R, QStringList& Vybrano)
{
    // Until this is cleared, selection changes do not rebuild fChosen and width changes are not
    // stored.
    fSettingUp = true;
    SetMultiLineTabs(_Ini().ReadBool(u"Tabulky"_s, u"Více řádků"_s, true));

    fListHint = u"Seznam položek"_s;
    List->setToolTip(fListHint);
    const QString vyberHint = Tab.Multiselect() ? u"Vybrané položky"_s : u"Vybraná položka"_s;
    Vyber->setToolTip(vyberHint);
    lbVyb->setText(vyberHint + u':');
    setWindowTitle(Tab.Nadpis());

    QList<int> headings;
    QStringList tabs;
    // Headings and tabs are filled in step, so tab i belongs to Tab.Odkazy[i]; GoToGroup and
    // GroupOfRow use the same index.
    for (const auto& [key, row] : Tab.Odkazy) {
        headings.append(row);
        tabs.append(key);
    }
    QStringList captions;
    for (int c = 0; c < Tab.PocSloup(); ++c)
        captions.append(Tab.PopisSloupce(c));
    fListModel->SetCaptions(captions);
    fListModel->SetLines(Tab.Tabulka, headings);
    auto* header = List->horizontalHeader();
    tcVyber->SetTabs(tabs);
    cbVyber->clear();
    cbVyber->addItems(tabs);
    header->setVisible(fListModel->columnCount() > 0);

    // Comes after SetLines, whose reset would drop the selection made here.
    Preselect(Vybrano);
    fSettingUp = false;
    // ListSelectionChanged was muted during the preselection, so the OK button has not been
    // evaluated yet.
    UpdateOk();

    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        Vybrano = fChosen;
        R = Res;
    }
    return ok;
}

void T_Tabulka::showEvent(QShowEvent* e)
{
    T_HelpDialog::showEvent(e);
    // Later shows keep the sizes the user has set since the first one.
    if (!fLayoutApplied) {
        fLayoutApplied = true;
        ApplyLayout();
    }
}

// Widths and height come from the table's settings once the window has its size.
void T_Tabulka::ApplyLayout()
{
    // Execute has already cleared the flag by the time the window is shown, so it is raised again
    // here. Otherwise the widths computed below would be written back as if the user had dragged
    // them.
    const bool was = fSettingUp;
    fSettingUp = true;
    // Forces the pending layout now, so the viewport and splitter sizes read below are the real
    // ones.
    if (auto* lay = layout())
        lay->activate();
    const int client = List->viewport()->width();
    for (int c = 0; c < fListModel->columnCount(); ++c)
        List->setColumnWidth(c, std::max(4, TTabFile::EffectiveWidth(Tab.SirkaSloupce(c), client)));
    const int total = Splitter1->height();
    // Keeps the lower pane at least 20 high and leaves 40 for the list: with a total of 400, a
    // stored 10 becomes 20 and 500 becomes 360. The inner max keeps the upper bound from falling
    // below 20, which std::clamp requires.
    const int low = std::clamp(Tab.VyskaTabulky(), 20, std::max(20, total - 40));
    Splitter1->setSizes({std::max(1, total - low - Splitter1->handleWidth()), low});
    // Called directly because widths that did not change send no signal, and the row heights and
    // lower columns still have to be set.
    SectionResized();
    fSettingUp = was;
    // the rows have their heights only now
    if (fFirstGroup >= 0)
        GoToGroup(fFirstGroup);
}

// Copies the column widths to the lower view and recomputes the row heights of both, since a new
// width wraps the text differently. Outside setup it also stores the widths in the table's
// settings.
void T_Tabulka::SectionResized()
{
    auto* header = List->horizontalHeader();
    for (int c = 0; c < fChosenModel->columnCount(); ++c)
        Vyber->setColumnWidth(c, header->sectionSize(c));
    List->resizeRowsToContents();
    Vyber->resizeRowsToContents();
    if (fSettingUp)
        return;
    for (int c = 0; c < header->count(); ++c)
        Tab.SetSirkaSloupce(c, header->sectionSize(c));
}

// Finds each incoming line by its first cell and takes the table's own line into fChosen, so
// outdated text in other cells is replaced. Lines with an empty or unknown key are dropped. In
// single choice a later match replaces an earlier one.
void T_Tabulka::Preselect(const QStringList& vybrano)
{
    const QStringList& lines = fListModel->Lines();
    int first = -1;
    QItemSelection marks;
    for (const QString& v : vybrano) {
        const QString key = getText(v, 0);
        if (key.isEmpty())
            continue;
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return getText(l, 0) == key; });
        if (found == lines.end())
            continue;
        const int row = int(found - lines.begin());
        if (!Tab.Multiselect())
            fChosen.clear();
        if (!fChosen.contains(*found))
            fChosen.append(*found);
        if (first < 0)
            first = row;
        const QModelIndex idx = fListModel->index(row, 0);
        // Rows are gathered first and selected in one step after the loop; setCurrentIndex with
        // ClearAndSelect would leave just the last one marked.
        if (Tab.Multiselect())
            marks.select(idx, idx.siblingAtColumn(std::max(0, fListModel->columnCount() - 1)));
        else
            List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    if (Tab.Multiselect() && !marks.isEmpty())
        List->selectionModel()->select(marks, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    fChosenModel->SetLines(fChosen);
    if (first >= 0) {
        const int group = GroupOfRow(first);
        if (group >= 0) {
            // Remembered for ApplyLayout, which scrolls again, because before the first show the
            // rows do not have their final heights.
            fFirstGroup = group;
            tcVyber->SetCurrentIndex(group);
            // The strip emits nothing if this group is already its current tab, as group 0 is
            // after SetTabs, so the scroll is also requested directly.
            GoToGroup(group);
        }
    }
}

// Gives the last group whose heading is at or above the row, or -1 for rows before the first
// heading. With headings at 0, 5 and 9, row 7 gives 1. The headings have to be in ascending row
// order.
int T_Tabulka::GroupOfRow(int row) const
{
    int group = -1;
    for (int i = 0; i < int(Tab.Odkazy.size()); ++i)
        if (Tab.Odkazy[i].second <= row)
            group = i;
    return group;
}

// Brings fChosen in line with the marks in the list. In multiple choice, lines already chosen keep
// their place and newly marked ones go to the end, so the order follows the marking and not the
// table.
void T_Tabulka::ListSelectionChanged()
{
    if (fSettingUp)
        return;
    const QStringList& lines = fListModel->Lines();
    auto* sel = List->selectionModel();
    if (Tab.Multiselect()) {
        for (int row = 0; row < lines.size(); ++row) {
            const bool marked = sel->isRowSelected(row, {});
            const QString& line = lines.at(row);
            if (marked && !fChosen.contains(line))
                fChosen.append(line);
            else if (!marked)
                fChosen.removeAll(line);
        }
    } else {
        fChosen.clear();
        const QModelIndexList rows = sel->selectedRows();
        if (!rows.isEmpty())
            fChosen.append(lines.at(rows.front().row()));
    }
    // The reset clears the lower view's current row, and its rows need their heights computed
    // again.
    fChosenModel->SetLines(fChosen);
    Vyber->resizeRowsToContents();
    UpdateOk();
}

// Has to run after each change of fChosen. Execute hands Res to the caller as it stands after the
// last call.
void T_Tabulka::UpdateOk()
{
    btOK->setEnabled(OkVyber(Tab, fChosen, Res));
}

// Brings the group's heading to the top of the list without touching the selection. Indices out of
// range, such as -1 from an empty strip, are ignored.
void T_Tabulka::GoToGroup(int tab)
{
    if (tab < 0 || tab >= int(Tab.Odkazy.size()))
        return;
    List->scrollTo(fListModel->index(Tab.Odkazy[tab].second, 0), QAbstractItemView::PositionAtTop);
}

void T_Tabulka::VyberDoubleClicked()
{
    const QModelIndex cur = Vyber->currentIndex();
    if (!cur.isValid() || cur.row() >= fChosen.size())
        return;
    const QString key = getText(fChosen.at(cur.row()), 0);
    const QStringList& lines = fListModel->Lines();
    for (int row = 0; row < lines.size(); ++row)
        if (getText(lines.at(row), 0) == key) {
            const QModelIndex idx = fListModel->index(row, 0);
            // NoUpdate moves the current row without changing the marks, so looking up a chosen
            // line does not alter the choice.
            List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
            List->scrollTo(idx);
            return;
        }
}

void T_Tabulka::DeleteChosen()
{
    const QModelIndex cur = Vyber->currentIndex();
    // Row i of the lower view is fChosen[i], so the current row serves directly as the list index.
    if (!cur.isValid() || cur.row() >= fChosen.size())
        return;
    fChosen.removeAt(cur.row());
    fChosenModel->SetLines(fChosen);
    Vyber->resizeRowsToContents();
    UpdateOk();
}

void T_Tabulka::SetMultiLineTabs(bool multiLine)
{
    tcVyber->SetMultiLine(multiLine);
    // Without the block, setting the check mark would run the toggled handler, which calls back
    // here and writes the setting.
    const QSignalBlocker block(acMultiLine);
    acMultiLine->setChecked(multiLine);
}

// Builds the find dialog on first use and then reuses it, so the search text and options survive
// closing. It is modeless, so the list can be used while it is open.
void T_Tabulka::OpenFind()
{
    if (!FD) {
        FD = new T_HelpDialog(this);
        FD->setObjectName(u"FD"_s);
        FD->setWindowTitle(u"Najít"_s);
        FD->setModal(false);
        auto* label = new QLabel(u"&Najít:"_s, FD);
        fFindText = new QLineEdit(FD);
        fFindText->setObjectName(u"FindText"_s);
        label->setBuddy(fFindText);
        fMatchCase = new QCheckBox(u"&Rozlišovat malá a velká"_s, FD);
        fMatchCase->setObjectName(u"MatchCase"_s);
        auto* direction = new QGroupBox(u"Směr"_s, FD);
        auto* up = new QRadioButton(u"Nah&oru"_s, direction);
        // The direction is read from this button alone; the other one just clears it as part of
        // the same group.
        fDown = new QRadioButton(u"&Dolů"_s, direction);
        fDown->setObjectName(u"Down"_s);
        fDown->setChecked(true);
        auto* dl = new QHBoxLayout(direction);
        dl->addWidget(up);
        dl->addWidget(fDown);
        auto* next = new QPushButton(u"Najít &další"_s, FD);
        next->setObjectName(u"FindNext"_s);
        next->setDefault(true);
        auto* cancel = new QPushButton(u"Zrušit"_s, FD);
        auto* grid = new QVBoxLayout(FD);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(fFindText, 1);
        grid->addLayout(row);
        auto* opts = new QHBoxLayout;
        opts->addWidget(fMatchCase, 1);
        opts->addWidget(direction);
        grid->addLayout(opts);
        auto* btns = new QHBoxLayout;
        btns->addStretch(1);
        btns->addWidget(next);
        btns->addWidget(cancel);
        grid->addLayout(btns);
        connect(next, &QPushButton::clicked, this,
                [this] { FindNext(fFindText->text(), fDown->isChecked(), fMatchCase->isChecked()); });
        connect(cancel, &QPushButton::clicked, FD, &QDialog::close);
        // The picker's shortcuts work in its own window, so the find dialog needs its own set
        // while it has the focus.
        for (const QKeySequence& key : {QKeySequence(Qt::Key_F3), QKeySequence(Qt::CTRL | Qt::Key_N)})
            connect(new QShortcut(key, FD), &QShortcut::activated, this,
                    [this] { FindNext(fFindText->text(), fDown->isChecked(), fMatchCase->isChecked()); });
        // finished comes however the dialog is closed, so the find button and menu action are
        // enabled again in each case.
        connect(FD, &QDialog::finished, this, [this] {
            sbFind->setEnabled(true);
            acFind->setEnabled(true);
        });
    }
    sbFind->setEnabled(false);
    acFind->setEnabled(false);
    FD->show();
    FD->raise();
    FD->activateWindow();
    fFindText->setFocus();
}

void T_Tabulka::FindNext(const QString& text, bool down, bool matchCase)
{
    if (text.isEmpty())
        return;
    const bool multi = Tab.Multiselect();
    // Multiple choice searches from the topmost visible row, and single choice from the current
    // row. Without such a row the start is -1.
    const int start = multi ? List->rowAt(0) : List->currentIndex().row();
    const FindResult found = FindLine(fListModel->Lines(), start, text, down, matchCase);
    // A search that went past the end of the lines tells the user so; if it also found nothing,
    // the message below replaces this one.
    if (found.Wrapped) {
        ShowStatusHint(down ? u"Hledáno od začátku"_s : u"Hledáno od konce"_s);
        QApplication::beep();
    }
    if (found.Index < 0) {
        QApplication::beep();
        ShowStatusHint(Format(u"Nenašel jsem \"%s\"", {text}));
        return;
    }
    const QModelIndex idx = fListModel->index(found.Index, 0);
    if (multi) {
        // Marks are left alone in multiple choice. Scrolling the hit to the top makes it the
        // starting row of the next search.
        List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        List->scrollTo(idx, QAbstractItemView::PositionAtTop);
    } else {
        // In single choice the hit becomes the selected line and so replaces the previous choice.
        List->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        List->scrollTo(idx);
    }
    // In multiple choice the selection has not changed and no signal comes, so fChosen is matched
    // to the marks by this direct call.
    ListSelectionChanged();
}

void T_Tabulka::ShowStatusHint(const QString& hint)
{
    fStatusHint = hint;
    // Shown at the lower left corner of the find dialog while that is open, as it may cover the
    // list.
    QWidget* at = FD && FD->isVisible() ? static_cast<QWidget*>(FD) : static_cast<QWidget*>(List);
    QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), hint, at);
}

QString T_Tabulka::LineHint(QTableView* view, const QPoint& pos) const
{
    const int row = view->rowAt(pos.y());
    if (row < 0)
        return {};
    // The cast holds because the constructor gives both views a LinesModel; another model type
    // would break it.
    const auto* model = static_cast<const LinesModel*>(view->model());
    return NoteHint(Tab, model->Lines().value(row));
}

bool T_Tabulka::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Vyber && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        DeleteChosen();
        return true;
    }
    // Tables without notes skip this part and keep the general tooltips set in Execute.
    if (!Tab.Poznamky.isEmpty() && (watched == List->viewport() || watched == Vyber->viewport())) {
        QTableView* view = watched == List->viewport() ? List : Vyber;
        if (e->type() == QEvent::MouseMove) {
            const QString hint = LineHint(view, static_cast<QMouseEvent*>(e)->position().toPoint());
            // The view's tooltip stores the hint of the last line, so a visible tip is hidden only
            // when the pointer reaches a line with a different hint. The move itself is passed on,
            // so selecting by dragging still works.
            if (hint != view->toolTip()) {
                QToolTip::hideText();
                view->setToolTip(hint);
            }
        } else if (e->type() == QEvent::ToolTip) {
            const auto* he = static_cast<QHelpEvent*>(e);
            const QString hint = LineHint(view, he->pos());
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(he->globalPos(), hint, view->viewport(), {}, 10000);
            // Consumes the request, so the view does not show its own tooltip as well.
            return true;
        }
    }
    return T_HelpDialog::eventFilter(watched, e);
}

bool TabulkaExecute(const TTabFile& iTab, RResult& R, QStringList& Vybrano)
{
    T_Tabulka dlg(iTab, QApplication::activeWindow());
    const bool ok = dlg.Execute(R, Vybrano);
    // Read while the dialog still exists; the returned flag tells only whether it was accepted.
    TabulkalastModalResult = dlg.result();
    return ok;
}

} // namespace kx
