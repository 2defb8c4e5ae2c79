#pragma once

#include "database/LiteQuery.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

namespace kx {

// One column of the construction grid: the field of the constructions view, its caption, whether
// it is shown at start and whether the column list offers it.
struct tGridColumn
{
    QString field;
    QString caption;
    bool shown = true;
    bool offered = true;
};

// The columns of the construction database window, in their order.
const QList<tGridColumn>& KonstrukceColumns();

// The rows of a data set as the grid shows them: the visible rows of the data set in its order,
// read again at Reload. Check boxes for the Boolean fields, dates with the decimal comma's order.
class tKonstrukceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    tKonstrukceModel(TLiteQuery& query, QList<tGridColumn> columns, QObject* parent = nullptr);

    void Reload();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QList<tGridColumn>& Columns() const noexcept { return fColumns; }
    int ColumnOf(const QString& field) const;
    QVariant Value(int row, const QString& field) const;
    // The row of a construction ID; -1 when it is not shown.
    int RowOfId(const QVariant& id) const;

private:
    TLiteQuery& fQuery;
    QList<tGridColumn> fColumns;
    std::vector<QVariantList> fRows;
    int fIdColumn = -1;
};

} // namespace kx
