#pragma once

#include <QAbstractTableModel>

namespace kx {

class MemTable;

// Item model over a MemTable for grids: one row per record of the table's view (so rows follow
// its filter and sort keys), one column per field, headers from the captions (else the names).
// Edits go through the table (edit, set, post), so its hooks run. The table must outlive the
// model.
class MemTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit MemTableModel(MemTable& table, QObject* parent = nullptr);
    ~MemTableModel() override;

    MemTable& table() const noexcept { return fTable; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole: the value as text (decimal comma, Czech dates; Booleans show as a check box
    // through CheckStateRole); EditRole: the value itself.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // False when the table refuses the value (the edit is cancelled then); the message of the
    // refusal is in lastError().
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QString& lastError() const noexcept { return fLastError; }

private:
    void tableChanged(int change, int viewRow);

    MemTable& fTable;
    int fObserver = 0;
    QString fLastError;
};

} // namespace kx
