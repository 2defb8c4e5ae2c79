/*
 * Presents a flat table as rows grouped under header rows, and provides the drop strip on which
 * the grouping columns are chosen. The central step is Rebuild, which sorts source row numbers by
 * the group columns and writes two tables: view row to source row, and back. Mapping, data,
 * headers and flags all read those tables, so a change of source rows, groups or collapsed state
 * has to run Rebuild inside a model reset or layout change before views ask again. The strip
 * changes no grouping itself: it emits the field dropped or removed and draws the levels handed to
 * SetLevels. GridCompare decides both which rows share a group and how the sort model orders
 * values.
 */
#include "database/ui/GridGrouping.h"

#include "core/text/TextFunctions.h"

#include <QDate>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Format name shared by ColumnMime and the drag handlers, so that drags of other content are not
// taken for a column.
const QString cColumnMime = u"application/x-kalorix-sloupec"_s;

bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return true;
    default: return false;
    }
}

} // namespace

// The order of two values of one column: empty first, numbers and dates by value, texts as the
// user's language sorts them.
int GridCompare(const QVariant& a, const QVariant& b)
{
    // Two empty values compare equal, so rows without a value fall into one group, placed ahead of
    // the others.
    const bool noA = !a.isValid() || a.isNull(), noB = !b.isValid() || b.isNull();
    if (noA || noB)
        return noA == noB ? 0 : (noA ? -1 : 1);
    // Different numeric types may be compared with each other here. By value 9 precedes 10,
    // whereas as texts "10" would precede "9".
    if (IsNumber(a) && IsNumber(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    // Also the fallback for mixed types, such as a number against a text or a date against a date
    // with time: both sides are compared as texts.
    return CzechCompare(a.toString(), b.toString());
}

namespace {

// One level's part of a group's path, the key of its collapsed state.
QString PathStep(const QVariant& v)
{
    // The type number keeps equal-looking values of different types apart: the integer 5 gives
    // "2:5" and the text "5" gives "10:5", each after the separator character. Paths hold values
    // rather than row numbers, so a collapsed group is still recognised after rows move.
    return u'\x1f' + QString::number(v.typeId()) + u':' + v.toString();
}

} // namespace

tGroupModel::tGroupModel(QObject* parent) : QAbstractProxyModel(parent) {}

void tGroupModel::setSourceModel(QAbstractItemModel* source)
{
    // Without this the previous source would go on triggering resets and rebuilds here.
    if (sourceModel())
        sourceModel()->disconnect(this);
    beginResetModel();
    QAbstractProxyModel::setSourceModel(source);
    Rebuild();
    endResetModel();
    if (!source)
        return;
    // The reset is opened on the source's "about to" signal and closed after Rebuild, so views are
    // told before the row tables stop matching the source. The row insert and remove handlers
    // below are paired the same way.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        Rebuild();
        endResetModel();
        emit Regrouped();
    });
    // Rows that come and go arrange the groups anew.
    for (auto about : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsAboutToBeRemoved})
        connect(source, about, this, [this] { beginResetModel(); });
    for (auto done : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(source, done, this, [this] {
            Rebuild();
            endResetModel();
            emit Regrouped();
        });
    connect(source, &QAbstractItemModel::rowsMoved, this, [this] { Reset(); });
    // A new order keeps the groups, their rows and what the view holds: only the places change.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        emit layoutAboutToBeChanged();
        // The view's persistent indexes are tied to persistent indexes of the source, which the
        // source keeps up to date while it reorders. Plain row numbers would point to other
        // records afterwards.
        fLayoutProxy = persistentIndexList();
        fLayoutSource.clear();
        for (const QModelIndex& p : std::as_const(fLayoutProxy))
            fLayoutSource.append(QPersistentModelIndex(mapToSource(p)));
    });
    connect(source, &QAbstractItemModel::layoutChanged, this, [this] {
        // Rebuild must come before mapFromSource, which reads the new tables. A group row has no
        // source index, so a persistent index on one ends up invalid.
        Rebuild();
        QModelIndexList to;
        for (const QPersistentModelIndex& s : std::as_const(fLayoutSource))
            to.append(mapFromSource(s));
        changePersistentIndexList(fLayoutProxy, to);
        fLayoutProxy.clear();
        fLayoutSource.clear();
        emit layoutChanged();
        emit Regrouped();
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // An edited value can move its row to another group or change a group's caption,
                // so everything is arranged anew. Without groups the view rows match the source
                // rows one to one and the range is simply passed on.
                if (!fGroups.isEmpty()) {
                    Reset();
                    return;
                }
                emit dataChanged(mapFromSource(from), mapFromSource(to), roles);
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void tGroupModel::SetGroups(const QList<int>& columns)
{
    QList<int> groups;
    // Negative columns and repeats are dropped, keeping the first occurrence: 2, -1, 2, 0 becomes
    // 2, 0.
    for (int c : columns)
        if (c >= 0 && !groups.contains(c))
            groups.append(c);
    if (groups == fGroups)
        return;
    fGroups = groups;
    // Collapsed paths are built from the values of the group columns in order, so they mean
    // nothing under another set of columns.
    fCollapsed.clear();
    Reset();
}

void tGroupModel::Reset()
{
    beginResetModel();
    Rebuild();
    endResetModel();
    emit Regrouped();
}

QString tGroupModel::GroupText(int column, int sourceRow, int count) const
{
    const QAbstractItemModel* s = sourceModel();
    const QModelIndex cell = s->index(sourceRow, column);
    QString value = s->data(cell, Qt::DisplayRole).toString();
    // A column shown only as a check box has no display text, so its state is written out instead.
    // Anything but fully checked reads "ne".
    if (value.isEmpty()) {
        const QVariant check = s->data(cell, Qt::CheckStateRole);
        if (check.isValid())
            value = check.toInt() == Qt::Checked ? u"ano"_s : u"ne"_s;
    }
    return u"%1: %2 (%3)"_s.arg(s->headerData(column, Qt::Horizontal).toString(), value).arg(count);
}

void tGroupModel::Rebuild()
{
    fRows.clear();
    fViewOfSource.clear();
    const QAbstractItemModel* s = sourceModel();
    const int n = s ? s->rowCount() : 0;
    // -1 marks a source row with no view row, and it stays for rows inside collapsed groups.
    fViewOfSource.assign(size_t(n), -1);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Grouping compares the values of the user role, while the group captions use the display
    // text.
    const auto value = [s](int row, int column) { return s->data(s->index(row, column), Qt::UserRole); };
    if (!fGroups.isEmpty())
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (int c : std::as_const(fGroups))
                if (const int k = GridCompare(value(a, c), value(b, c)); k != 0)
                    return k < 0;
            return false;
        });
    int shown = 0;
    // Each level parts the run of rows of its group into runs of equal values.
    std::function<void(size_t, size_t, int, const QString&)> level = [&](size_t from, size_t to, int depth,
                                                                         const QString& path) {
        if (depth >= fGroups.size()) {
            for (size_t i = from; i < to; ++i) {
                fViewOfSource[size_t(order[i])] = int(fRows.size());
                // Numbers count only the record rows on view: group rows take none, and rows in a
                // collapsed group are skipped.
                fRows.push_back({order[i], depth, path, {}, ++shown});
            }
            return;
        }
        const int column = fGroups.at(depth);
        for (size_t i = from; i < to;) {
            const QVariant first = value(order[i], column);
            size_t j = i + 1;
            // Comparing neighbours is enough because the sort has already brought equal values
            // together.
            while (j < to && GridCompare(first, value(order[j], column)) == 0)
                ++j;
            const QString inner = path + PathStep(first);
            // Source -1 is what identifies a group row. Its count, j - i, covers the records of
            // all its subgroups, also when it is collapsed.
            fRows.push_back({-1, depth, inner, GroupText(column, order[i], int(j - i)), 0});
            if (!fCollapsed.contains(inner))
                level(i, j, depth + 1, inner);
            i = j;
        }
    };
    level(0, order.size(), 0, QString());
}

bool tGroupModel::IsGroupRow(int row) const
{
    return row >= 0 && row < int(fRows.size()) && fRows[size_t(row)].source < 0;
}

int tGroupModel::GroupLevel(int row) const
{
    return row >= 0 && row < int(fRows.size()) ? fRows[size_t(row)].level : 0;
}

bool tGroupModel::IsExpanded(int row) const
{
    return IsGroupRow(row) && !fCollapsed.contains(fRows[size_t(row)].path);
}

void tGroupModel::Toggle(int row)
{
    if (!IsGroupRow(row))
        return;
    const QString& path = fRows[size_t(row)].path;
    // remove answers false when the path was not collapsed, which makes this a switch. The path
    // refers into fRows, so it must not be used after Reset, which refills them.
    if (!fCollapsed.remove(path))
        fCollapsed.insert(path);
    Reset();
}

void tGroupModel::Reveal(int sourceRow)
{
    const QAbstractItemModel* s = sourceModel();
    if (fCollapsed.isEmpty() || !s || sourceRow < 0 || sourceRow >= s->rowCount())
        return;
    QString path;
    bool changed = false;
    // Opens the groups around the record from the outermost in, since an open inner group stays
    // hidden while an outer one is collapsed. The path has to be put together exactly as in
    // Rebuild to match the stored keys.
    for (int c : std::as_const(fGroups)) {
        path += PathStep(s->data(s->index(sourceRow, c), Qt::UserRole));
        changed = fCollapsed.remove(path) || changed;
    }
    // Resets only when a group was really opened, which spares views a needless reset.
    if (changed)
        Reset();
}

QModelIndex tGroupModel::index(int row, int column, const QModelIndex& parent) const
{
    // The model is flat: group rows are ordinary top-level rows, and nesting is only suggested by
    // the indent that data adds.
    if (parent.isValid() || row < 0 || row >= int(fRows.size()) || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex tGroupModel::parent(const QModelIndex&) const
{
    return {};
}

int tGroupModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fRows.size());
}

int tGroupModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex tGroupModel::mapToSource(const QModelIndex& proxy) const
{
    if (!proxy.isValid() || !sourceModel() || proxy.row() >= int(fRows.size()))
        return {};
    const int source = fRows[size_t(proxy.row())].source;
    // A group row maps to an invalid index, so callers must check the result before using it as a
    // record.
    return source < 0 ? QModelIndex() : sourceModel()->index(source, proxy.column());
}

QModelIndex tGroupModel::mapFromSource(const QModelIndex& source) const
{
    if (!source.isValid() || source.row() >= int(fViewOfSource.size()))
        return {};
    const int row = fViewOfSource[size_t(source.row())];
    return row < 0 ? QModelIndex() : createIndex(row, source.column());
}

QVariant tGroupModel::data(const QModelIndex& index, int role) const
{
    if (!IsGroupRow(index.row()))
        return QAbstractProxyModel::data(index, role);
    const tRow& r = fRows[size_t(index.row())];
    switch (role) {
    // Four spaces per level, so a second-level group, level 1, is indented by four.
    case Qt::DisplayRole: return QString(r.level * 4, u' ') + (IsExpanded(index.row()) ? u"▾ "_s : u"▸ "_s) + r.text;
    case Qt::FontRole: {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::BackgroundRole: return QGuiApplication::palette().brush(QPalette::AlternateBase);
    default: return {};
    }
}

QVariant tGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    // Row headers show the running number from Rebuild instead of the source's own header; group
    // rows stay blank.
    if (IsGroupRow(section) || section < 0 || section >= int(fRows.size()) || role != Qt::DisplayRole)
        return {};
    return fRows[size_t(section)].number;
}

Qt::ItemFlags tGroupModel::flags(const QModelIndex& index) const
{
    // Enabled but not selectable or editable, so a group row cannot become part of a selection of
    // records.
    if (IsGroupRow(index.row()))
        return Qt::ItemIsEnabled;
    return QAbstractProxyModel::flags(index);
}

void tGroupModel::sort(int column, Qt::SortOrder order)
{
    // Only the source is sorted. Its layout signals then lead to Rebuild, where the groups
    // themselves stay in ascending order whatever order was asked for.
    if (sourceModel())
        sourceModel()->sort(column, order);
}

// ---------------------------------------------------------------------------------------------

tGroupBox::tGroupBox(QWidget* parent) : QFrame(parent)
{
    setObjectName(u"GroupBox"_s);
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    fLayout = new QHBoxLayout(this);
    fLayout->setContentsMargins(6, 4, 6, 4);
    fPrompt = new QLabel(u"Přetáhněte sem záhlaví sloupce, podle kterého chcete řádky seskupit"_s, this);
    fPrompt->setObjectName(u"GroupPrompt"_s);
    fPrompt->setEnabled(false);
    fLayout->addWidget(fPrompt);
    fLayout->addStretch(1);
}

QMimeData* tGroupBox::ColumnMime(const QString& field)
{
    // The object has no parent, so ownership passes to the caller.
    auto* mime = new QMimeData;
    mime->setData(cColumnMime, field.toUtf8());
    return mime;
}

void tGroupBox::SetLevels(const QStringList& fields, const QStringList& captions)
{
    qDeleteAll(fButtons);
    fButtons.clear();
    for (int i = 0; i < fields.size(); ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(u"grp"_s + fields.at(i));
        b->setText(captions.value(i) + u"  ×"_s);
        b->setToolTip(u"Zrušit seskupení podle sloupce \"%1\""_s.arg(captions.value(i)));
        // The handler captures the field name rather than the position, as positions shift when
        // levels change.
        const QString field = fields.at(i);
        connect(b, &QToolButton::clicked, this, [this, field] { emit Removed(field); });
        // Inserting at i keeps the buttons in level order, ahead of the prompt and the stretch.
        fLayout->insertWidget(i, b);
        fButtons.append(b);
    }
    fPrompt->setVisible(fields.isEmpty());
}

void tGroupBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(cColumnMime))
        e->acceptProposedAction();
}

void tGroupBox::dragMoveEvent(QDragMoveEvent* e)
{
    // Qt asks again during the move, so the same format test is needed here as on entry.
    if (e->mimeData()->hasFormat(cColumnMime))
        e->acceptProposedAction();
}

void tGroupBox::dropEvent(QDropEvent* e)
{
    if (!e->mimeData()->hasFormat(cColumnMime))
        return;
    e->acceptProposedAction();
    emit Dropped(QString::fromUtf8(e->mimeData()->data(cColumnMime)));
}

bool tGridSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Uses the comparison of the grouping, so sorted columns and groups agree on numbers, dates,
    // texts and empty values. The values come from the role set as sortRole, while Rebuild reads
    // the user role.
    return GridCompare(left.data(sortRole()), right.data(sortRole())) < 0;
}

} // namespace kx
