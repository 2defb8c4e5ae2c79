#pragma once

#include "report/ReportItems.h"

#include <QByteArray>

#include <vector>

class QTextCursor;
class QTextDocument;

namespace kx {

class RichDocument;

// The items of the container that holds a position of an edited template (the document part,
// or the table cell around it), counted as the marker language counts them, each with the place
// it takes in the QTextDocument. A text run is one item, every label one, a table one.
struct ContainerItems
{
    ItemList items;
    std::vector<int> pos; // the first character of each item
    std::vector<int> len; // its characters (a table: its whole frame)
    bool inCell = false;

    int Count() const noexcept { return int(items.size()); }
    const ReportItem& At(int i) const { return items[std::size_t(i)]; }
    int End(int i) const { return pos[std::size_t(i)] + len[std::size_t(i)]; }
    // The item that holds the character at position, or -1.
    int IndexOfChar(int position) const;
    // The caret's item: a label beside the caret (the one before it first), else the item the
    // caret stands in or at the end of, else the one it stands before.
    int CaretIndex(int position) const;
    // The text item the caret stands in or at the end of, else the one it stands before; -1
    // when labels stand on both sides.
    int TextIndex(int position) const;
    // The number of items that begin before the position: the index of a marker inserted there.
    int InsertIndex(int position) const;

private:
    int RightOf(int position) const;
};

// The items of the container around the position.
ContainerItems ScanContainer(const QTextDocument* doc, int position);
// The items of the document part itself; index receives the top-level item that holds the
// position (the outermost table for a position in a cell).
ContainerItems ScanPart(const QTextDocument* doc, int position, int& index);

// Removes the characters from..to-1; when they were a whole paragraph (or whole paragraphs), the
// paragraph goes too, as deleting items of a template does, unless it is the container's last.
void RemoveItems(QTextCursor& cursor, int from, int to);

// Inserts the content of a whole native document at the cursor; nothing for empty bytes.
// Raises kx::Exception when the bytes do not read.
void InsertDocumentBytes(RichDocument& target, QTextCursor& cursor, const QByteArray& document);

} // namespace kx
