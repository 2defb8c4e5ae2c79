/*
 * Presents a MemTable to Qt item views without copying its records: each read goes to the table's
 * current view, and an edit is carried out as a cursor move, edit, set and post on the table
 * itself. An observer registered in the constructor turns the table's notifications into model
 * signals, and the destructor takes it off again. The flags of a cell decide whether it can be
 * changed, and setData consults them before it touches the table.
 */
#include "core/table/MemTableModel.h"

#include "core/app/Exceptions.h"
#include "core/table/MemTable.h"
#include "core/text/NumberFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

using namespace Qt::Literals::StringLiterals;

namespace kx {

MemTableModel::MemTableModel(MemTable& table, QObject* parent)
    : QAbstractTableModel(parent)
    , fTable(table)
{
    fObserver = fTable.addObserver([this](MemTable::Change change, int viewRow) {
        tableChanged(static_cast<int>(change), viewRow);
    });
}

MemTableModel::~MemTableModel()
{
    fTable.removeObserver(fObserver);
}

// The change comes as an int because the header only declares MemTable ahead, and a nested enum of
// an incomplete class cannot be named there.
void MemTableModel::tableChanged(int change, int viewRow)
{
    switch (static_cast<MemTable::Change>(change)) {
    case MemTable::Change::Reset:
        // Nothing happens between the two calls, since the model holds no rows of its own; the
        // pair makes the views drop their indexes and read again.
        beginResetModel();
        endResetModel();
        break;
    case MemTable::Change::RecordChanged:
        if (viewRow >= 0 && viewRow < rowCount())
            emit dataChanged(index(viewRow, 0), index(viewRow, columnCount() - 1));
        break;
    case MemTable::Change::CurrentChanged:
        break;
    }
}

int MemTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fTable.recordCount();
}

int MemTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fTable.fieldCount();
}

QVariant MemTableModel::data(const QModelIndex& index, int role) const
{
    // The table may have shrunk since the index was made; recordAt would then throw
    // std::out_of_range for the old row.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const FieldDef& f = fTable.field(index.column());
    const QVariant v = fTable.viewValue(index.row(), index.column());
    if (role == Qt::EditRole)
        return v;
    // A null Boolean gives toBool() false, so it shows as unchecked.
    if (role == Qt::CheckStateRole && f.type == FieldType::Boolean)
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole || !v.isValid())
        return {};
    const FormatSettings& fs = GlobalFormatSettings();
    switch (f.type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
        return IntToStr(v.toLongLong());
    case FieldType::Float:
        return FloatToStr(v.toDouble());
    case FieldType::Boolean:
        return {};
    case FieldType::Date:
        return FormatDateTime(fs.ShortDateFormat, QDateTime(v.toDate(), QTime(0, 0)));
    case FieldType::Time:
        // The day is only a carrier for the time, as FormatDateTime takes a whole QDateTime.
        return FormatDateTime(fs.LongTimeFormat, QDateTime(QDate(2000, 1, 1), v.toTime()));
    case FieldType::DateTime:
        return DateTimeToStr(v.toDateTime());
    case FieldType::Blob:
        return u"(data)"_s;
    default:
        return v.toString();
    }
}

bool MemTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const FieldDef& f = fTable.field(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        if (f.type != FieldType::Boolean)
            return false;
        // Only Checked gives true; PartiallyChecked counts as false.
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    // Cleared first, so that after an EAbort, which sets no message, lastError() is empty and does
    // not repeat an earlier refusal.
    fLastError.clear();
    try {
        // The edit works on the current record, so the cursor has to reach the row first; editing
        // a cell therefore also moves the table's cursor.
        fTable.setRecNo(index.row());
        fTable.edit();
        fTable.setValue(index.column(), v);
        fTable.post();
    } catch (const Exception& e) {
        fTable.cancel();
        fLastError = e.message();
        return false;
    } catch (const EAbort&) {
        fTable.cancel();
        return false;
    }
    return true;
}

QVariant MemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columnCount() ? QVariant(fTable.field(section).displayName()) : QVariant();
    return IntToStr(section + 1);
}

Qt::ItemFlags MemTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const FieldDef& f = fTable.field(index.column());
    // Check boxes need ItemIsEditable too, because setData refuses a cell without it for check
    // states as well.
    if (!f.isDerived() && !f.readOnly)
        fl |= f.type == FieldType::Boolean ? Qt::ItemIsUserCheckable | Qt::ItemIsEditable : Qt::ItemIsEditable;
    return fl;
}

} // namespace kx
