/*
 * Maps character positions of a QTextDocument to the item numbers of the container around them,
 * and edits the text by such positions. A scan walks a frame or a table cell, turns its paragraphs
 * and tables into items and records where they start and how long they are; the lookup methods
 * then search these lists. The lists are a snapshot, so scan again after the document changes.
 * Removal works on the document alone and joins paragraphs by taking a separator along with the
 * text.
 */
#include "report/TemplateEditing.h"

#include "core/richtext/RichDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace kx {

namespace {

void push(ContainerItems& out, ReportItem item, int pos, int len)
{
    // The three lists grow together, so one index is valid in all of them.
    out.items.push_back(std::move(item));
    out.pos.push_back(pos);
    out.len.push_back(len);
}

void scanBlock(const QTextBlock& block, ContainerItems& out)
{
    const std::size_t first = out.items.size();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        const QTextCharFormat f = fr.charFormat();
        if (RichDocument::isLabel(f)) {
            // Neighbouring labels with equal formats can share one fragment, so each character
            // becomes an item: a fragment at 10 of length 3 gives labels at 10, 11 and 12.
            for (int i = 0; i < fr.length(); ++i)
                push(out, ReportItem::makeLabel(RichDocument::labelFrom(f)), fr.position() + i, 1);
        } else {
            ReportItem item = ReportItem::makeText(fr.text(), f.intProperty(RichStyleNo));
            if (f.isImageFormat())
                item.kind = ReportItem::Picture;
            push(out, std::move(item), fr.position(), fr.length());
        }
    }
    // An empty paragraph has no fragments; a zero-length item stands for it, so that it still
    // counts and RightOf can find it.
    if (out.items.size() == first)
        push(out, ReportItem::makeText(QString(), 0), block.position(), 0);
    out.items[first].paraStart = true;
}

void scan(QTextFrame::iterator it, ContainerItems& out)
{
    for (; !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            // The table is one item here; what its cells hold is theirs.
            ReportItem item = ReportItem::makeTable(ItemTable());
            item.paraStart = true;
            // Both border characters of the frame belong to the item: with firstPosition 6 and
            // lastPosition 20 it starts at 5, is 16 long and ends before 21.
            push(out, std::move(item), frame->firstPosition() - 1, frame->lastPosition() - frame->firstPosition() + 2);
        } else if (it.currentBlock().isValid()) {
            scanBlock(it.currentBlock(), out);
        }
    }
}

// Two paragraphs of one container: the same frame and, in a table, the same cell.
bool sameContainer(const QTextBlock& a, const QTextBlock& b)
{
    QTextFrame* frame = QTextCursor(a).currentFrame();
    if (frame != QTextCursor(b).currentFrame())
        return false;
    auto* table = qobject_cast<QTextTable*>(frame);
    return !table || table->cellAt(a.position()) == table->cellAt(b.position());
}

} // namespace

int ContainerItems::IndexOfChar(int position) const
{
    // The ranges are half open, so zero-length items and the separators between paragraphs give
    // -1.
    for (int i = 0; i < Count(); ++i)
        if (position >= pos[std::size_t(i)] && position < End(i))
            return i;
    return -1;
}

int ContainerItems::RightOf(int position) const
{
    const int right = IndexOfChar(position);
    if (right >= 0)
        return right;
    for (int i = 0; i < Count(); ++i) // an empty paragraph
        if (pos[std::size_t(i)] == position && len[std::size_t(i)] == 0)
            return i;
    return -1;
}

int ContainerItems::CaretIndex(int position) const
{
    const int left = position > 0 ? IndexOfChar(position - 1) : -1;
    const int right = RightOf(position);
    if (left >= 0 && At(left).isLabel())
        return left;
    if (right >= 0 && At(right).isLabel())
        return right;
    return left >= 0 ? left : right;
}

int ContainerItems::TextIndex(int position) const
{
    const int left = position > 0 ? IndexOfChar(position - 1) : -1;
    if (left >= 0 && !At(left).isLabel())
        return left;
    const int right = RightOf(position);
    return right >= 0 && !At(right).isLabel() ? right : -1;
}

int ContainerItems::InsertIndex(int position) const
{
    int n = 0;
    while (n < Count() && pos[std::size_t(n)] < position)
        ++n;
    return n;
}

ContainerItems ScanContainer(const QTextDocument* doc, int position)
{
    ContainerItems out;
    QTextCursor c(const_cast<QTextDocument*>(doc));
    // setPosition refuses a position past the end, so it is clamped first; an empty document still
    // has one character.
    c.setPosition(std::clamp(position, 0, doc->characterCount() - 1));
    if (QTextTable* table = c.currentTable()) {
        const QTextTableCell cell = table->cellAt(c);
        if (cell.isValid()) {
            out.inCell = true;
            scan(cell.begin(), out);
            return out;
        }
    }
    scan(doc->rootFrame()->begin(), out);
    return out;
}

ContainerItems ScanPart(const QTextDocument* doc, int position, int& index)
{
    ContainerItems out;
    scan(doc->rootFrame()->begin(), out);
    // A position in a cell lies inside the table's item. The caret rule helps at a paragraph's
    // end, where no item holds the character.
    index = out.IndexOfChar(position);
    if (index < 0)
        index = out.CaretIndex(position);
    return out;
}

void RemoveItems(QTextCursor& cursor, int from, int to)
{
    QTextDocument* doc = cursor.document();
    const QTextBlock a = doc->findBlock(from);
    const QTextBlock b = doc->findBlock(to);
    int f = from;
    int t = to;
    QTextBlock keep; // the paragraph whose look the joined paragraph keeps
    // True when the range covers whole paragraphs without the last separator. With "abc" at 0 and
    // "de" at 4, removing 0 to 3 also takes the separator at 3; removing 4 to 6 finds no next
    // paragraph and takes the one at 3 instead.
    if (from == a.position() && to == b.position() + b.length() - 1) {
        const QTextBlock next = b.next();
        const QTextBlock prev = a.previous();
        if (next.isValid() && next.position() == to + 1 && sameContainer(next, b)) {
            t = to + 1;
            keep = next;
        } else if (prev.isValid() && prev.position() + prev.length() == from && sameContainer(prev, a)) {
            f = from - 1;
            keep = prev;
        }
    }
    // Copied before the removal, because the join may leave the paragraph with the format of the
    // removed one.
    const QTextBlockFormat blockFormat = keep.isValid() ? keep.blockFormat() : QTextBlockFormat();
    const QTextCharFormat blockChar = keep.isValid() ? keep.charFormat() : QTextCharFormat();
    cursor.setPosition(f);
    cursor.setPosition(t, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (keep.isValid()) {
        cursor.setBlockFormat(blockFormat);
        cursor.setBlockCharFormat(blockChar);
    }
}

void InsertDocumentBytes(RichDocument& target, QTextCursor& cursor, const QByteArray& document)
{
    if (document.isEmpty())
        return;
    RichDocument source;
    // Loading comes before the target is touched, so bytes that do not read leave it unchanged.
    source.load(document);
    QTextCursor all(source.document());
    all.select(QTextCursor::Document);
    target.insertFragment(cursor, source.saveFragment(all));
}

} // namespace kx
