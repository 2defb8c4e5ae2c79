// The report preview's browsing: the vertical menu's arrows jump to the previous or next page,
// table, picture, heading, link or found text, chosen in the search tool window.
#include "report/ui/PreviewForm.h"

#include "report/ui/PageView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Whether the item that begins at a fragment or block is one of the kind.
bool IsHeading(const RichDocument& doc, const QTextBlock& block)
{
    // A block without the property reads as style 0, so the level of that style decides when it
    // exists.
    const int para = block.blockFormat().property(RichParaStyleNo).toInt();
    return doc.styles().hasPara(para) && doc.styles().para(para).outlineLevel > 0;
}

bool IsOfKind(const QTextFragment& f, T_PreviewForm::tBrowse kind)
{
    const QTextCharFormat format = f.charFormat();
    // Every kind but pictures is tested as a link, so callers pass only these two. An anchor
    // without a target, such as a bare bookmark, is no link.
    return kind == T_PreviewForm::brPictures ? format.isImageFormat() : format.isAnchor() && !format.anchorHref().isEmpty();
}

// The first position of the next (or previous) item of a kind that begins after (before) `from`;
// -1 when there is none. A table counts once, at its first cell.
int NextItem(const RichDocument& rich, T_PreviewForm::tBrowse kind, int from, bool down)
{
    const QTextDocument& doc = *rich.document();
    QList<int> starts;
    const QTextTable* lastTable = nullptr;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        switch (kind) {
        case T_PreviewForm::brTables:
            // Each cell has a block of its own, so a table turns up many times in a row; comparing
            // with the previous block's table records it at the first. A block outside tables
            // gives null and ends the run.
            if (const QTextTable* t = QTextCursor(b).currentTable(); t != lastTable) {
                lastTable = t;
                if (t)
                    starts << t->firstPosition();
            }
            break;
        case T_PreviewForm::brHeadlines:
            if (IsHeading(rich, b))
                starts << b.position();
            break;
        case T_PreviewForm::brPictures:
        case T_PreviewForm::brHyperlinks: {
            // A link with one bold word arrives as several fragments; only the one that opens the
            // run is recorded. The flag starts afresh in each block, so a link in the next
            // paragraph counts as a new item.
            bool inside = false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const bool is = IsOfKind(it.fragment(), kind);
                if (is && !inside)
                    starts << it.fragment().position();
                inside = is;
            }
            break;
        }
        // Kinds with no search here, such as footnotes and endnotes, yield -1, which BrowseNext()
        // answers with a beep.
        default: return -1;
        }
    }
    // Both comparisons are strict, so the item at the caret is not found again: with starts 10, 40
    // and 90 and the caret at 40, down gives 90 and up gives 10.
    if (down) {
        for (int p : std::as_const(starts))
            if (p > from)
                return p;
    } else {
        for (auto it = starts.crbegin(); it != starts.crend(); ++it)
            if (*it < from)
                return *it;
    }
    return -1;
}

} // namespace

void T_PreviewForm::BuildBrowse(QWidget* parent)
{
    fBrowseBar = new QToolBar(parent);
    fBrowseBar->setObjectName(u"tbBrowse"_s);
    fBrowseBar->setOrientation(Qt::Vertical);
    fBrowseBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this](const QString& name, const QString& text, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
        fBrowseBar->addAction(a);
    };
    add(u"acBrowseUp"_s, u"Up"_s, [this] { BrowseNext(false); });
    add(u"acBrowseSelect"_s, u"Select"_s, [this] { ShowBrowseTool(); });
    add(u"acBrowseDown"_s, u"Down"_s, [this] { BrowseNext(true); });

    // As a popup it closes on a click outside it. It is built once and shown again on each
    // request.
    fBrowseTool = new QWidget(this, Qt::Popup);
    fBrowseTool->setObjectName(u"SearchTool"_s);
    auto* column = new QVBoxLayout(fBrowseTool);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    const std::pair<const char16_t*, tBrowse> buttons[] = {
        {u"Pages", brPages}, {u"Tables", brTables},   {u"Pictures", brPictures}, {u"Headlines", brHeadlines},
        {u"Hyperlinks", brHyperlinks}, {u"Find", brFind}, {u"Footnote", brFootnote}, {u"Endnote", brEndnote}};
    for (const auto& [caption, kind] : buttons) {
        auto* b = new QPushButton(QString::fromUtf16(caption), fBrowseTool);
        // The caption is also part of the object name, as in "sbPages", so changing a caption
        // renames its button.
        b->setObjectName(u"sb"_s + QString::fromUtf16(caption));
        b->setFlat(true);
        // The lambda holds its own copy of the kind, because the array is gone by the time a
        // button is clicked.
        connect(b, &QPushButton::clicked, this, [this, kind = kind] {
            // Hidden first, since choosing Find opens a modal input dialog.
            fBrowseTool->hide();
            ChooseBrowse(kind);
        });
        column->addWidget(b);
    }
}

void T_PreviewForm::ShowBrowseTool()
{
    // Beside the menu: its left edge and width, a third of its height from a third of it down.
    const QPoint at = fBrowseBar->mapToGlobal(QPoint(0, fBrowseBar->height() / 3));
    // A menu 300 high opens the window 100 down and 100 high, unless its buttons need more; the
    // size hint is the lower limit both ways.
    fBrowseTool->setGeometry(at.x(), at.y(), std::max(fBrowseBar->width(), fBrowseTool->minimumSizeHint().width()),
                             std::max(fBrowseBar->height() / 3, fBrowseTool->minimumSizeHint().height()));
    fBrowseTool->show();
}

void T_PreviewForm::ChooseBrowse(tBrowse kind)
{
    // Kept for the arrows, which go on with this kind until another is chosen.
    fBrowse = kind;
    if (kind == brFind) {
        fView->setFocus();
        OpenFind();
        return;
    }
    BrowseNext(true);
}

void T_PreviewForm::OpenFind()
{
    bool ok = false;
    // Qt separates the paragraphs of a selection with U+2029, so only the first selected paragraph
    // is offered. Without a selection the last searched text is.
    const QString offered = fView->textCursor().selectedText().section(QChar(0x2029), 0, 0);
    const QString text = QInputDialog::getText(this, u"Najít"_s, u"Hledaný text:"_s, QLineEdit::Normal,
                                               offered.isEmpty() ? fFindText : offered, &ok);
    // Cancelling or entering nothing keeps the earlier text for the arrows.
    if (!ok || text.isEmpty())
        return;
    fFindText = text;
    Find(text);
}

bool T_PreviewForm::BrowseNext(bool down)
{
    const QTextCursor caret = fView->textCursor();
    // Starts from the edge of the selection that faces the direction of travel, so the selected
    // text itself is skipped.
    const int from = down ? caret.selectionEnd() : caret.selectionStart();
    int to = -1;
    switch (fBrowse) {
    case brFind:
        // The result of Find() is returned as it is; the beep and PutCaret() below serve the other
        // kinds only.
        return !fFindText.isEmpty() && Find(fFindText, !down);
    // Until a kind is chosen the arrows move by page.
    case brNone:
    case brPages:
        if (const int page = fPageView->PageOfPosition(from); page >= 0) {
            // Up goes to the start of the page the caret is on before the page above.
            const int start = fPageView->StartOfPage(page);
            // With pages starting at 0, 500 and 1200 and the caret at 700, up goes to 500. From
            // 500 the start is no longer before the caret, so up goes to 0. Down from 700 goes to
            // 1200.
            to = !down && start >= 0 && start < from ? start : fPageView->StartOfPage(page + (down ? 1 : -1));
        }
        break;
    default:
        to = NextItem(fDoc, fBrowse, from, down);
        break;
    }
    if (to < 0) {
        QApplication::beep();
        return false;
    }
    PutCaret(to);
    return true;
}

void T_PreviewForm::PutCaret(int position)
{
    // A new cursor has no selection, so a jump also drops the one in the editor.
    QTextCursor c(fDoc.document());
    c.setPosition(std::min(position, fDoc.document()->characterCount() - 1));
    fView->setTextCursor(c);
    // The editor's caret is set in both layouts, since the pages draw theirs from it; only the
    // widget to scroll differs. A null point means there are no pages to scroll to.
    if (Layout() == lyPages) {
        if (const QPoint at = fPageView->PointOfPosition(c.position()); !at.isNull())
            fPageView->ensureVisible(at.x(), at.y());
        fPageView->Pages()->update();
    } else {
        fView->ensureCursorVisible();
    }
}

} // namespace kx
