#pragma once

#include "core/richtext/ProtocolWindow.h"
#include "core/richtext/RichDocument.h"
#include "core/richtext/Tisk.h"
#include "core/richtext/ToRichView.h"

#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace kx::test {

// A calculation window as far as the protocol writer sees it.
class ProtocolWindowStub : public IProtocolWindow
{
public:
    ProtocolWindowStub() { doc.setStyles(ProtocolStyleTable()); }
    RichDocument& ProtocolEditor() override { return doc; }
    void ShowHint(const QString& hint) override { hints.append(hint); }

    RichDocument doc;
    QStringList hints;
};

// One run of a block: its text (a label as its shown text) and text style.
struct TextRun
{
    QString text;
    int style = -1;
    bool label = false;
};

inline QList<TextRun> runsOf(const QTextBlock& block)
{
    QList<TextRun> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        if (RichDocument::isLabel(cf))
            runs.append({RichDocument::labelFrom(cf).text, cf.intProperty(RichStyleNo), true});
        else
            runs.append({f.text(), cf.intProperty(RichStyleNo), false});
    }
    return runs;
}

// The top-level blocks of a document (outside tables).
inline QList<QTextBlock> topBlocks(const QTextDocument* doc)
{
    QList<QTextBlock> out;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it)
        if (!it.currentFrame())
            out.append(it.currentBlock());
    return out;
}

inline QList<QTextTable*> tablesOf(const QTextDocument* doc)
{
    QList<QTextTable*> out;
    for (auto it = doc->rootFrame()->begin(); !it.atEnd(); ++it)
        if (auto* t = qobject_cast<QTextTable*>(it.currentFrame()))
            out.append(t);
    return out;
}

// The paragraphs of a cell as texts.
inline QStringList cellParagraphs(QTextTable* t, int row, int column)
{
    QStringList out;
    const QTextTableCell cell = t->cellAt(row, column);
    for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (!it.currentFrame())
            out.append(it.currentBlock().text());
    return out;
}

// The cells of a table row, each cell's paragraphs joined by a blank.
inline QStringList rowCells(QTextTable* t, int row)
{
    QStringList cells;
    for (int c = 0; c < t->columns(); ++c)
        cells.append(cellParagraphs(t, row, c).join(u' '));
    return cells;
}

// Plain text of the top-level paragraphs, one per line; labels as their shown text.
inline QString plainText(const QTextDocument* doc)
{
    QStringList lines;
    for (const QTextBlock& b : topBlocks(doc)) {
        QString line;
        for (const TextRun& r : runsOf(b))
            line += r.text;
        lines.append(line);
    }
    return lines.join(u'\n');
}

class ProtocolTest : public ::testing::Test
{
protected:
    ProtocolTest() { LoadPrintSubst(); }
    ~ProtocolTest() override { LoadPrintSubst(); }

    ProtocolWindowStub window;
    tTisk tisk{window};
    QTextDocument* doc() { return window.doc.document(); }
    const RichStyleTable& styles() { return window.doc.styles(); }
};

} // namespace kx::test
