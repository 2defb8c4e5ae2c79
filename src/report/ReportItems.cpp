/*
 * Turns a document part into a list of items and back, and edits such lists and their tables in
 * between. A paragraph is no item of its own: its style and page break sit on its first item, and
 * reading, writing and replacing all keep to that. Tables hold their cells row by row, each cell
 * with a list of its own, so the functions for content call themselves for nested tables. Style
 * numbers and picture names belong to one document; remapStyles and copyPictures translate them
 * before a list is written into another.
 */
#include "report/ReportItems.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace kx {

// ---------------------------------------------------------------------------------------------
// Items

ReportItem::ReportItem(const ReportItem& o)
    : kind(o.kind), styleNo(o.styleNo), paraStart(o.paraStart), paraNo(o.paraNo), pageBreak(o.pageBreak),
      lineBreak(o.lineBreak), text(o.text), tag(o.tag), name(o.name), hint(o.hint), protect(o.protect),
      size(o.size), origin(o.origin), fTable(o.fTable ? std::make_unique<ItemTable>(*o.fTable) : nullptr)
{
}

// The deep copy is finished before the old table is released, so an item can be assigned from one
// nested inside its own table, and a failing copy leaves the target as it was.
ReportItem& ReportItem::operator=(const ReportItem& o)
{
    if (this != &o) {
        ReportItem copy(o);
        *this = std::move(copy);
    }
    return *this;
}

// A moved-from table item keeps its kind but has lost its table, so table() has to be checked
// before such an item is used again.
ReportItem::ReportItem(ReportItem&&) noexcept = default;
ReportItem& ReportItem::operator=(ReportItem&&) noexcept = default;
ReportItem::~ReportItem() = default;

ReportItem ReportItem::makeText(const QString& text, int styleNo, const QString& tag)
{
    ReportItem item;
    item.kind = Text;
    item.text = text;
    item.styleNo = styleNo;
    item.tag = tag;
    return item;
}

// Copies each field that label() hands back, so a label survives the way through an item
// unchanged. Paragraph flags are not set here; the reader adds them to the first item of a
// paragraph.
ReportItem ReportItem::makeLabel(const RichLabel& l)
{
    ReportItem item;
    item.kind = Label;
    item.name = l.name;
    item.tag = l.tag;
    item.hint = l.hint;
    item.text = l.text;
    item.protect = l.protect;
    item.styleNo = l.styleNo;
    return item;
}

// A table counts as a paragraph start, which keeps replaceItems from handing it the style or line
// break of a removed neighbour.
ReportItem ReportItem::makeTable(ItemTable table)
{
    ReportItem item;
    item.kind = Table;
    item.paraStart = true;
    item.fTable = std::make_unique<ItemTable>(std::move(table));
    return item;
}

RichLabel ReportItem::label() const
{
    return RichLabel{name, tag, hint, text, protect, styleNo};
}

QString itemText(const ReportItem& item)
{
    return item.kind == ReportItem::Text || item.kind == ReportItem::Label ? item.text : QString();
}

// ---------------------------------------------------------------------------------------------
// Tables

ItemTable::ItemTable(int rowCount, int colCount)
    : rows(rowCount), cols(colCount), cells(std::size_t(rowCount) * std::size_t(colCount))
{
}

// Moves the uncovered cells out together with their places. The grid is left with emptied cells,
// so rebuild has to follow before the table is used again.
std::vector<ItemTable::Span> ItemTable::takeSpans()
{
    std::vector<Span> spans;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            ItemCell& cell = this->cell(r, c);
            if (!cell.covered)
                spans.push_back({r, c, cell.rowSpan, cell.colSpan, std::move(cell)});
        }
    return spans;
}

// Lays the spans into a fresh grid of the current column count. A span that starts outside the
// grid is dropped with its content; one that reaches over the edge is cut. In a table of 3 rows, a
// span at row 1 with rowSpan 4 ends up with 2.
void ItemTable::rebuild(int rowCount, std::vector<Span> spans)
{
    rows = rowCount;
    cells.assign(std::size_t(rows) * std::size_t(cols), ItemCell{});
    for (Span& s : spans) {
        if (s.row < 0 || s.row >= rows || s.col < 0 || s.col >= cols)
            continue;
        s.rowSpan = std::clamp(s.rowSpan, 1, rows - s.row);
        s.colSpan = std::clamp(s.colSpan, 1, cols - s.col);
        for (int r = s.row; r < s.row + s.rowSpan; ++r)
            for (int c = s.col; c < s.col + s.colSpan; ++c)
                if (r != s.row || c != s.col) {
                    // The other slots of a span are only placeholders: they hold no content and
                    // point to their owner by nothing but its extent, which is what originOf
                    // searches for.
                    cell(r, c) = ItemCell{};
                    cell(r, c).covered = true;
                }
        ItemCell& target = cell(s.row, s.col);
        target = std::move(s.cell);
        target.covered = false;
        target.rowSpan = s.rowSpan;
        target.colSpan = s.colSpan;
    }
    // The header rows cannot outnumber the rows that are left.
    format.setHeaderRowCount(std::min(format.headerRowCount(), rows));
}

// Inserts before row `at`, where `at` equal to the row count appends. The new rows take background
// and vertical alignment from the rows in formatFrom, in turn: three new rows with {1, 2} look
// like rows 1, 2 and 1. An empty list or a row outside the table gives the default look.
void ItemTable::insertRows(int at, int count, const std::vector<int>& formatFrom)
{
    if (count <= 0)
        return;
    at = std::clamp(at, 0, rows);
    // The look of each new cell, taken before anything moves.
    auto lookOf = [this](int r, int c) -> const ItemCell* {
        if (r < 0 || r >= rows)
            return nullptr;
        // A covered slot has no look of its own, so the search goes up and left to the cell whose
        // span reaches over it.
        for (int rr = r; rr >= 0; --rr)
            for (int cc = c; cc >= 0; --cc) {
                const ItemCell& o = cell(rr, cc);
                if (!o.covered && rr + o.rowSpan > r && cc + o.colSpan > c)
                    return &o;
            }
        return nullptr;
    };
    std::vector<ItemCell> looks(std::size_t(count) * std::size_t(cols));
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < cols; ++c)
            if (const ItemCell* o = formatFrom.empty() ? nullptr : lookOf(formatFrom[std::size_t(k) % formatFrom.size()], c)) {
                looks[std::size_t(k) * std::size_t(cols) + std::size_t(c)].background = o->background;
                looks[std::size_t(k) * std::size_t(cols) + std::size_t(c)].vAlign = o->vAlign;
            }
    // From here on the grid is empty, and the pointers lookOf returned must not be used any more;
    // the looks needed were copied above.
    std::vector<Span> spans = takeSpans();
    std::vector<bool> coveredColumn(std::size_t(cols), false);
    for (Span& s : spans) {
        // Cells at or below the insertion move down whole, while a span that crosses it grows.
        // Inserting 2 rows at 3, a span over rows 1 to 3 has 1 + 3 > 3 and becomes 5 high; one
        // over rows 1 and 2 ends before the gap and stays.
        if (s.row >= at) {
            s.row += count;
        } else if (s.row + s.rowSpan > at) {
            s.rowSpan += count;
            // A grown span already fills these columns of the new rows; a cell added there as well
            // would overlap it.
            for (int c = s.col; c < s.col + s.colSpan; ++c)
                coveredColumn[std::size_t(c)] = true;
        }
    }
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < cols; ++c)
            if (!coveredColumn[std::size_t(c)])
                spans.push_back({at + k, c, 1, 1, std::move(looks[std::size_t(k) * std::size_t(cols) + std::size_t(c)])});
    rebuild(rows + count, std::move(spans));
}

// Finds the cell that owns a slot by searching up and left for a span that reaches it. Spans do
// not overlap, so the first hit is the owner. A slot that no span reaches is returned as its own
// origin; the row and column must lie inside the table.
std::pair<int, int> ItemTable::originOf(int r, int c) const
{
    for (int rr = r; rr >= 0; --rr)
        for (int cc = c; cc >= 0; --cc) {
            const ItemCell& o = cell(rr, cc);
            if (!o.covered && rr + o.rowSpan > r && cc + o.colSpan > c)
                return {rr, cc};
        }
    return {r, c};
}

void ItemTable::removeRows(int from, int count)
{
    // The range is cut to the table, so a count that is too large removes just the rows down to
    // the end.
    from = std::clamp(from, 0, rows);
    count = std::clamp(count, 0, rows - from);
    if (count == 0)
        return;
    const int end = from + count;
    // Spans that reach into the rows from above shrink; the cells of the rows go, except that a
    // span starting in them and reaching below moves to the first row after them.
    for (int c = 0; c < cols; ++c) {
        if (from > 0 && cell(from, c).covered) {
            const auto [r0, c0] = originOf(from, c);
            // Only the span's own first column shrinks it; otherwise a span three columns wide
            // would shrink three times.
            if (r0 < from && c0 == c) {
                ItemCell& o = cell(r0, c0);
                // The span loses just the rows it shares with the removed ones. Removing rows 2
                // and 3, a span at row 1 with rowSpan 4 loses min(5, 4) - 2 = 2 and keeps 2.
                o.rowSpan -= std::min(r0 + o.rowSpan, end) - from;
            }
        }
        for (int r = from; r < end; ++r) {
            ItemCell& o = cell(r, c);
            if (!o.covered && r + o.rowSpan > end && end < rows) {
                ItemCell moved = std::move(o);
                // Only the part below the removed rows remains. With rows 2 and 3 going, a span at
                // row 3 with rowSpan 3 moves to row 4 with 3 + 3 - 4 = 2. Its content moves along,
                // and its other slots there are covered already.
                moved.rowSpan = r + moved.rowSpan - end;
                cell(end, c) = std::move(moved);
                o = ItemCell{};
                o.covered = true;
            }
        }
    }
    // The rows are erased only after the spans are settled, because the steps above still count in
    // the old row numbers.
    cells.erase(cells.begin() + std::ptrdiff_t(from) * cols, cells.begin() + std::ptrdiff_t(end) * cols);
    rows -= count;
    format.setHeaderRowCount(std::min(format.headerRowCount(), rows));
}

bool ItemTable::canMerge(int r, int c, int rowSpan, int colSpan) const
{
    if (r < 0 || c < 0 || rowSpan < 1 || colSpan < 1 || r + rowSpan > rows || c + colSpan > cols)
        return false;
    // Every span the rectangle meets lies inside it.
    for (int rr = r; rr < r + rowSpan; ++rr)
        for (int cc = c; cc < c + colSpan; ++cc) {
            const ItemCell& slot = cell(rr, cc);
            // A covered slot is checked only upwards and to the left: if its owner starts inside
            // the rectangle, the other branch checks how far that owner reaches when the loop
            // comes to it.
            if (slot.covered) {
                const auto [r0, c0] = originOf(rr, cc);
                if (r0 < r || c0 < c)
                    return false;
            } else if (rr + slot.rowSpan > r + rowSpan || cc + slot.colSpan > c + colSpan) {
                return false;
            }
        }
    return true;
}

// Does nothing where canMerge refuses. The top left cell keeps its background and alignment and
// gets the contents of the others appended row by row, so no text is lost.
void ItemTable::merge(int r, int c, int rowSpan, int colSpan)
{
    if (!canMerge(r, c, rowSpan, colSpan))
        return;
    ItemCell& first = cell(r, c);
    for (int rr = r; rr < r + rowSpan; ++rr)
        for (int cc = c; cc < c + colSpan; ++cc) {
            if (rr == r && cc == c)
                continue;
            ItemCell& other = cell(rr, cc);
            if (!other.covered)
                for (ReportItem& item : other.content)
                    first.content.push_back(std::move(item));
            other = ItemCell{};
            other.covered = true;
        }
    first.rowSpan = rowSpan;
    first.colSpan = colSpan;
}

// ---------------------------------------------------------------------------------------------
// Reading a document part

namespace {

void readContent(QTextFrame::iterator it, ItemList& out);

void readBlock(const QTextBlock& block, ItemList& out)
{
    const QTextBlockFormat bf = block.blockFormat();
    // An index, not a reference, because the list grows while the paragraph is read.
    const std::size_t first = out.size();
    bool lineBreak = false;
    // A line break is no item either: it is remembered here and marked on the next item pushed.
    auto push = [&](ReportItem item) {
        item.lineBreak = lineBreak;
        lineBreak = false;
        out.push_back(std::move(item));
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat f = fr.charFormat();
        const int style = f.intProperty(RichStyleNo);
        if (RichDocument::isLabel(f)) {
            // Equal labels next to each other lie in one fragment, one character each; the same
            // holds for pictures below.
            for (int i = 0; i < fr.length(); ++i)
                push(ReportItem::makeLabel(RichDocument::labelFrom(f)));
        } else if (f.isImageFormat()) {
            const QTextImageFormat img = f.toImageFormat();
            for (int i = 0; i < fr.length(); ++i) {
                ReportItem item;
                item.kind = ReportItem::Picture;
                item.name = img.name();
                item.size = QSizeF(img.width(), img.height());
                item.styleNo = style;
                push(std::move(item));
            }
        } else {
            // "a", two line separators and "b" split into "a", "" and "b". They become three
            // items: "a", an empty text with a line break, and "b" with a line break.
            const QStringList lines = fr.text().split(QChar::LineSeparator);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) {
                    if (lineBreak) // two breaks in a row: an empty line between them
                        push(ReportItem::makeText(QString(), style));
                    lineBreak = true;
                }
                if (!lines.at(i).isEmpty())
                    push(ReportItem::makeText(lines.at(i), style, f.stringProperty(RichItemTag)));
            }
        }
    }
    // A break at the paragraph's end needs an item to carry it, and an empty paragraph needs one
    // to hold its style; this also makes sure that out[first] exists.
    if (lineBreak || out.size() == first) {
        const QTextCharFormat cf = block.charFormat();
        push(ReportItem::makeText(QString(), cf.hasProperty(RichStyleNo) ? cf.intProperty(RichStyleNo) : 0));
    }
    ReportItem& head = out[first];
    head.paraStart = true;
    head.lineBreak = false;
    head.paraNo = bf.intProperty(RichParaStyleNo);
    head.pageBreak = RichDocument::pageBreakBefore(bf);
}

ItemTable readTable(QTextTable* t)
{
    ItemTable table(t->rows(), t->columns());
    table.format = t->format();
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.cols; ++c) {
            const QTextTableCell qc = t->cellAt(r, c);
            ItemCell& cell = table.cell(r, c);
            // For a slot inside a span, cellAt returns the merged cell with its own row and
            // column, so a difference marks the slot as covered. The content is read once, at the
            // origin.
            if (qc.row() != r || qc.column() != c) {
                cell.covered = true;
                continue;
            }
            cell.rowSpan = qc.rowSpan();
            cell.colSpan = qc.columnSpan();
            const QTextTableCellFormat cf = qc.format().toTableCellFormat();
            // Without a brush the colour is left unset, which writeTable takes as the sign to
            // clear the background.
            if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush)
                cell.background = cf.background().color();
            cell.vAlign = int(cf.verticalAlignment());
            readContent(qc.begin(), cell.content);
        }
    return table;
}

// The iterator stands either on a child frame or on a block. Tables are read into one item each;
// other child frames are passed over with their content.
void readContent(QTextFrame::iterator it, ItemList& out)
{
    for (; !it.atEnd(); ++it) {
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            out.push_back(ReportItem::makeTable(readTable(t)));
        else if (!it.currentFrame() && it.currentBlock().isValid())
            readBlock(it.currentBlock(), out);
    }
}

// ---------------------------------------------------------------------------------------------
// Writing a document part, element by element as the native reader builds one

void writeContent(const RichDocument& doc, QTextCursor& c, const ItemList& items);

// Inserts the table at the cursor and leaves the cursor in the block behind it, where writeContent
// goes on.
void writeTable(const RichDocument& doc, QTextCursor& c, const ItemTable& table)
{
    QTextTableFormat f = table.format;
    f.setHeaderRowCount(std::clamp(f.headerRowCount(), 0, table.rows));
    QTextTable* t = c.insertTable(table.rows, table.cols, f);
    // Spans and cell formats first, then the contents from the last cell back: text written
    // into a cell moves only what follows it, so the cells before keep their places and the
    // table's grid is not worked out anew for every cell.
    struct Place
    {
        // The start of the cell while all cells are still empty; it stays right only because the
        // cells are filled from the last to the first.
        int position;
        const ItemCell* cell;
    };
    std::vector<Place> places;
    for (int r = 0; r < table.rows; ++r)
        for (int col = 0; col < table.cols; ++col) {
            const ItemCell& cell = table.cell(r, col);
            if (!cell.covered && (cell.rowSpan > 1 || cell.colSpan > 1))
                t->mergeCells(r, col, cell.rowSpan, cell.colSpan);
        }
    for (int r = 0; r < table.rows; ++r)
        for (int col = 0; col < table.cols; ++col) {
            const ItemCell& cell = table.cell(r, col);
            if (cell.covered)
                continue;
            QTextTableCell qc = t->cellAt(r, col);
            QTextTableCellFormat cf = qc.format().toTableCellFormat();
            if (cell.background.isValid())
                cf.setBackground(cell.background);
            else
                cf.clearBackground();
            cf.setVerticalAlignment(QTextCharFormat::VerticalAlignment(cell.vAlign));
            qc.setFormat(cf);
            places.push_back({qc.firstCursorPosition().position(), &cell});
        }
    QTextDocument* document = c.document();
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        QTextCursor cc(document);
        cc.setPosition(it->position);
        writeContent(doc, cc, it->cell->content);
    }
    // One past the table's last position is the start of the block that follows the table.
    c.setPosition(t->lastPosition() + 1);
}

void writeContent(const RichDocument& doc, QTextCursor& c, const ItemList& items)
{
    // What the last item left at the cursor. After None or Table an unused block already stands
    // there and only gets its format; after Block a new paragraph has to be inserted. Treating the
    // first case like the last would put an empty line at the top of each part and cell.
    enum { None, Block, Table } previous = None;
    // The style of the paragraph last begun, which also serves a block after a table whose item
    // starts no paragraph.
    int para = 0;
    for (const ReportItem& item : items) {
        if (item.kind == ReportItem::Table) {
            if (previous != Block) {
                if (previous == None)
                    doc.setParaStyle(c, para);
                else
                    c.setBlockFormat(doc.blockFormat(para));
            }
            writeTable(doc, c, *item.table());
            previous = Table;
            continue;
        }
        // Content after a table opens a paragraph even when its item is not marked as a start,
        // since text cannot go on in the block before the table.
        if (item.paraStart || previous != Block) {
            if (item.paraStart)
                para = item.paraNo;
            QTextBlockFormat bf = doc.blockFormat(para);
            if (item.paraStart && item.pageBreak)
                bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            // The first block of a cell carries the cell's format in its character format:
            // only blocks made here get the run's look for an empty line.
            if (previous == Block)
                c.insertBlock(bf, doc.charFormat(item.styleNo));
            else
                c.setBlockFormat(bf);
            previous = Block;
        } else if (item.lineBreak) {
            // The separator goes in ahead of the item that carries the mark, which mirrors how
            // readBlock sets it.
            c.insertText(QString(QChar::LineSeparator), doc.charFormat(item.styleNo));
        }
        switch (item.kind) {
        case ReportItem::Text:
            doc.insertText(c, item.text, item.styleNo, item.tag);
            break;
        case ReportItem::Label:
            doc.insertLabel(c, item.label());
            break;
        case ReportItem::Picture:
            doc.insertPicture(c, item.name, item.size, item.styleNo);
            break;
        case ReportItem::Table:
            break;
        }
    }
}

} // namespace

ItemList readItems(const QTextDocument* part)
{
    ItemList out;
    readContent(part->rootFrame()->begin(), out);
    return out;
}

// Replaces the whole content of the part. The owner supplies the formats for the style numbers, so
// the items must already be numbered for it.
void writeItems(const RichDocument& owner, QTextDocument* part, const ItemList& items)
{
    // Clearing keeps the pictures: they are resources of the owner's documents.
    QTextCursor all(part);
    all.select(QTextCursor::Document);
    all.removeSelectedText();
    QTextCursor c(part);
    // Removing the text leaves one block with its old format; this resets it, so that nothing of
    // the old paragraph remains when the list is empty.
    c.setBlockFormat(QTextBlockFormat());
    c.beginEditBlock();
    writeContent(owner, c, items);
    // Called after the content is in place but inside the edit block, so text and lists change as
    // one step.
    RichDocument::syncLists(part);
    c.endEditBlock();
}

// ---------------------------------------------------------------------------------------------
// Editing

void replaceItems(ItemList& items, int from, int count, ItemList inserted)
{
    // With nothing to remove, or with `from` at the end, this is a plain insertion and the flags
    // of the new items stay as given. A position outside the list changes nothing.
    if (from < 0 || from >= int(items.size()) || count <= 0) {
        if (from >= 0 && from <= int(items.size()))
            items.insert(items.begin() + from, std::make_move_iterator(inserted.begin()),
                         std::make_move_iterator(inserted.end()));
        return;
    }
    count = std::min(count, int(items.size()) - from);
    const ReportItem& first = items[std::size_t(from)];
    // Copied before the erase, which would leave `first` dangling.
    const bool paraStart = first.paraStart;
    const int paraNo = first.paraNo;
    const bool pageBreak = first.pageBreak;
    const bool lineBreak = first.lineBreak;
    items.erase(items.begin() + from, items.begin() + from + count);

    // Passes the start of a paragraph, or a line break, on to the item now standing in its place.
    // If "A" and "B" form a paragraph and "A" is removed, "B" becomes its start with the same
    // style and page break; an item that starts a paragraph itself keeps its own values.
    auto takeOver = [&](ReportItem& next) {
        if (next.paraStart)
            return;
        if (paraStart) {
            next.paraStart = true;
            next.paraNo = paraNo;
            next.pageBreak = pageBreak;
            next.lineBreak = false;
        } else if (lineBreak) {
            next.lineBreak = true;
        }
    };
    if (!inserted.empty()) {
        takeOver(inserted.front());
        items.insert(items.begin() + from, std::make_move_iterator(inserted.begin()),
                     std::make_move_iterator(inserted.end()));
    } else if (from < int(items.size())) {
        // Nothing took the place of the removed items, so the one behind them inherits; at the end
        // of the list there is none.
        takeOver(items[std::size_t(from)]);
    }
}

void copyPictures(ItemList& items, const RichDocument& source, RichDocument& target)
{
    for (ReportItem& item : items) {
        if (item.kind == ReportItem::Picture) {
            const QByteArray bytes = source.picture(item.name);
            // A picture that yields no bytes keeps its old name; the others get the name under
            // which the target holds them.
            if (!bytes.isEmpty())
                item.name = target.addPicture(bytes);
        }
        if (ItemTable* t = item.table())
            for (ItemCell& cell : t->cells)
                copyPictures(cell.content, source, target);
    }
}

namespace {

// Uses the old number as the index into the list of new ones; a number outside the list becomes 0.
// Paragraph numbers are translated only on items that start a paragraph and on tables, and the
// cells of a table follow in the same way.
void remapList(ItemList& items, const QList<int>& text, const QList<int>& para)
{
    for (ReportItem& item : items) {
        item.styleNo = item.styleNo >= 0 && item.styleNo < text.size() ? text.at(item.styleNo) : 0;
        if (item.paraStart || item.kind == ReportItem::Table)
            item.paraNo = item.paraNo >= 0 && item.paraNo < para.size() ? para.at(item.paraNo) : 0;
        if (ItemTable* t = item.table())
            for (ItemCell& cell : t->cells)
                remapList(cell.content, text, para);
    }
}

} // namespace

// Builds one list of new numbers per kind of style and applies both to the items. If style 1 of
// `from` is number 4 in `to`, an item with 1 gets 4. Run it once per list: a second run would take
// the new numbers for old ones.
void remapStyles(ItemList& items, const RichStyleTable& from, RichStyleTable& to)
{
    QList<int> text, para;
    for (int i = 0; i < from.textCount(); ++i)
        text.append(to.findOrAddText(from.text(i)));
    for (int i = 0; i < from.paraCount(); ++i)
        para.append(to.findOrAddPara(from.para(i)));
    if (text.isEmpty())
        text.append(0);
    if (para.isEmpty())
        para.append(0);
    remapList(items, text, para);
}

} // namespace kx
