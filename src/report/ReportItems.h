#pragma once

#include "core/richtext/RichDocument.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextTableFormat>

#include <memory>
#include <utility>
#include <vector>

class QTextDocument;

namespace kx {

struct ItemTable;

// One item of a container (a document part or a table cell) as the template language counts
// them: a run of text, a label, a picture or a table. A paragraph is the items from one that
// starts a paragraph up to the next one; a table is a paragraph of its own. The generator works
// on lists of these, so that positions, pairing and deletion mean what they mean for templates.
struct ReportItem
{
    enum Kind : quint8 { Text, Label, Picture, Table };

    Kind kind = Text;
    int styleNo = 0;
    bool paraStart = false;
    int paraNo = 0;         // paragraph style; read only where paraStart is set
    bool pageBreak = false; // a page break before the paragraph this item starts
    bool lineBreak = false; // a new line inside the paragraph before this item
    QString text;           // a run's text (never a line break); a label's shown text
    QString tag;            // a run's or a label's tag
    QString name;           // a label's item name; a picture's name
    QString hint;
    bool protect = false;
    QSizeF size;            // picture
    // Included files and stream values this item came from, to stop one including itself.
    QStringList origin;

    ReportItem() = default;
    ReportItem(const ReportItem& other);
    ReportItem& operator=(const ReportItem& other);
    ReportItem(ReportItem&&) noexcept;
    ReportItem& operator=(ReportItem&&) noexcept;
    ~ReportItem();

    static ReportItem makeText(const QString& text, int styleNo, const QString& tag = QString());
    static ReportItem makeLabel(const RichLabel& label);
    static ReportItem makeTable(ItemTable table);

    bool isLabel() const noexcept { return kind == Label; }
    RichLabel label() const;
    ItemTable* table() const noexcept { return fTable.get(); }

private:
    std::unique_ptr<ItemTable> fTable;
};

using ItemList = std::vector<ReportItem>;

struct ItemCell
{
    bool covered = false; // part of another cell's span; holds nothing
    int rowSpan = 1;
    int colSpan = 1;
    QColor background;    // invalid: none
    int vAlign = 0;       // QTextCharFormat::VerticalAlignment
    ItemList content;
};

// A table: a grid of cells, each either the start of a span or covered by one.
struct ItemTable
{
    QTextTableFormat format;
    int rows = 0;
    int cols = 0;
    std::vector<ItemCell> cells; // row by row

    ItemTable() = default;
    ItemTable(int rowCount, int colCount);

    ItemCell& cell(int r, int c) { return cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; }
    const ItemCell& cell(int r, int c) const { return cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)]; }
    // A cell starts at (r, c).
    bool exists(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols && !cell(r, c).covered; }

    // Inserts count rows before row at; inserted row k takes the background and alignment of
    // the cells of row formatFrom[k % size] (indexes before the insertion). Spans that cross
    // the place grow.
    void insertRows(int at, int count, const std::vector<int>& formatFrom);
    // Spans that reach into the rows shrink; a span that starts in them moves below them.
    void removeRows(int from, int count);
    // The cells of the rectangle can become one: every span it meets lies inside it.
    bool canMerge(int r, int c, int rowSpan, int colSpan) const;
    // The contents of the other cells follow that of the first.
    void merge(int r, int c, int rowSpan, int colSpan);

private:
    // The cell that starts the span covering (r, c).
    std::pair<int, int> originOf(int r, int c) const;

    struct Span
    {
        int row, col, rowSpan, colSpan;
        ItemCell cell;
    };
    std::vector<Span> takeSpans();
    void rebuild(int rowCount, std::vector<Span> spans);
};

// Conversions between a document part and its items. Reading names every run by its text
// style; writing replaces the part's content.
ItemList readItems(const QTextDocument* part);
void writeItems(const RichDocument& owner, QTextDocument* part, const ItemList& items);

// Replaces count items from index from by the inserted ones, keeping the layout: the first
// inserted item takes over the paragraph start (or line break) of the first removed item;
// with nothing inserted, the item after the removed ones takes it over, so a paragraph that
// held only the removed items is gone.
void replaceItems(ItemList& items, int from, int count, ItemList inserted = {});

// Adds the pictures that the items show from source to target, renaming them there.
void copyPictures(ItemList& items, const RichDocument& source, RichDocument& target);

// The text of an item as templates compare it: a run's text, a label's shown text.
QString itemText(const ReportItem& item);

// Renumbers the text and paragraph styles of items (tables included) from one style table
// into another, where equal styles are shared and the others added.
void remapStyles(ItemList& items, const RichStyleTable& from, RichStyleTable& to);

} // namespace kx
