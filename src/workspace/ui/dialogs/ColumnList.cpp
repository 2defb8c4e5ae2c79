/*
 * Lays list items out in a grid whose cell width follows from the viewport width and the number of
 * columns, recomputed at every resize and column change.
 */
#include "workspace/ui/dialogs/ColumnList.h"

#include <algorithm>

namespace kx {

tColumnList::tColumnList(QWidget* parent) : QListWidget(parent)
{
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void tColumnList::SetColumns(int columns)
{
    // At least 1, because Relayout divides by it.
    fColumns = std::max(1, columns);
    Relayout();
}

void tColumnList::resizeEvent(QResizeEvent* e)
{
    QListWidget::resizeEvent(e);
    Relayout();
}

void tColumnList::Relayout()
{
    // A viewport of 302 pixels with 3 columns gives cells of 100; narrow ones stop at 20.
    const int width = std::max(20, (viewport()->width() - 2) / fColumns);
    setGridSize(QSize(width, fontMetrics().height() + 4));
}

} // namespace kx
