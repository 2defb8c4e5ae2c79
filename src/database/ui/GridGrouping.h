#pragma once

#include <QAbstractProxyModel>
#include <QFrame>
#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

#include <vector>

class QHBoxLayout;
class QLabel;
class QMimeData;

namespace kx {

// The order of two values of one grid column: empty first, numbers and dates by value, texts in
// Czech order without regard to case.
int GridCompare(const QVariant& a, const QVariant& b);

// A grid's sorting by a column, in the order of GridCompare.
class tGridSortModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

// The rows of a grid grouped by some of its columns, level by level: before each run of equal
// values a group row ("Caption: value (count)") that collapses and expands its rows. Without
// groups the rows pass as they come. Sorting is the source's, within the groups.
class tGroupModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit tGroupModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // Source columns, the first the outermost level; a column given twice counts once.
    void SetGroups(const QList<int>& columns);
    const QList<int>& Groups() const noexcept { return fGroups; }

    bool IsGroupRow(int row) const;
    int GroupLevel(int row) const;
    bool IsExpanded(int row) const;
    // Collapses or expands the group of a group row.
    void Toggle(int row);
    // Expands the groups around a source row, so that it is shown.
    void Reveal(int sourceRow);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The rows were arranged anew (the view sets the spans of the group rows).
    void Regrouped();

private:
    struct tRow
    {
        int source = -1; // -1: a group row
        int level = 0;
        QString path; // the group's values from the outermost level, for its collapsed state
        QString text;
        int number = 0; // a data row's place among the rows shown, from 1
    };
    void Rebuild();
    void Reset();
    QString GroupText(int column, int sourceRow, int count) const;

    QList<int> fGroups;
    std::vector<tRow> fRows;
    std::vector<int> fViewOfSource;
    QSet<QString> fCollapsed;
    QList<QPersistentModelIndex> fLayoutSource;
    QModelIndexList fLayoutProxy;
};

// The box above a grid that groups it: a column header dropped here groups the rows by that
// column, level after level; a level's button takes it out again.
class tGroupBox : public QFrame
{
    Q_OBJECT
public:
    explicit tGroupBox(QWidget* parent = nullptr);

    // What a column header carries while it is dragged: the column's field.
    static QMimeData* ColumnMime(const QString& field);
    // The levels shown as buttons, with the captions of their columns.
    void SetLevels(const QStringList& fields, const QStringList& captions);

signals:
    void Dropped(const QString& field);
    void Removed(const QString& field);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QLabel* fPrompt = nullptr;
    QHBoxLayout* fLayout = nullptr;
    QList<QWidget*> fButtons;
};

} // namespace kx
