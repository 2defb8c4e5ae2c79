/*
 * Turns protocol markup lines into paragraphs, styled runs, labels and tables at the end of a
 * document's body. fFillTable steers each line: 0 writes a body paragraph, 1 fills the head row, 2
 * moves on to a further row; the table commands switch between them. convertLine cuts a line at
 * its caret codes, applyCode changes the current style, and writeRun inserts the text between the
 * codes at the cursor that paragraph() supplies. The text style carries over from cell to cell and
 * line to line until a code changes it.
 */
#include "core/richtext/ToRichView.h"

#include "core/app/Exceptions.h"
#include "core/template/EditInterfaces.h"
#include "core/text/NumberFormat.h"

#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

constexpr int TableWidth = 640;
// Far beyond any protocol; keeps a damaged table line from building a huge table.
constexpr int MaxTableRows = 256;
constexpr int MaxTableColumns = 256;

// Enclose a field in the text, as in ‹h.1›; writeRun puts a label in its place.
const QChar PlaceholderOpen = QChar(0x2039);
const QChar PlaceholderClose = QChar(0x203A);

RichTextStyle arial(const QString& name, double size, bool bold = false, bool italic = false,
                    bool underline = false)
{
    RichTextStyle s;
    s.name = name;
    s.pointSize = size;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    return s;
}

} // namespace

// The order is a contract: ^0 to ^9 pick the first ten text styles by number, ^N means 0, ^E means
// 8, and table heads use 2. Paragraph styles 0, 1 and 2 are left, centre and right, matching the
// alignment numbers of table columns. Inserting a style in the middle would shift these meanings.
RichStyleTable ProtocolStyleTable(const ProtocolFontSource* fonts)
{
    QList<RichTextStyle> text = {
        arial(u"Normal text"_s, 10),
        arial(u"Požární úsek"_s, 10, true, false, true),
        arial(u"Nadpis tabulky"_s, 8, true),
        arial(u"Tabulka"_s, 8),
        arial(u"Malé písmo"_s, 7),
        arial(u"Řecké písmo"_s, 12),
        arial(u"Font Style"_s, 10),
        arial(u"Nadpis PU"_s, 12, true, false, true),
        arial(u"ERROR"_s, 14, true, true),
        arial(u"Nadpis"_s, 14, true, false, true),
    };
    text[5].fontFamily = u"Symbol"_s;
    text[5].symbolCharset = true;
    text[8].background = QColor(0xFF, 0, 0);
    if (fonts)
        for (int i = 0; i < text.size(); ++i) {
            RichTextStyle& s = text[i];
            QFont font(s.fontFamily);
            font.setPointSizeF(s.pointSize);
            font.setBold(s.bold);
            font.setItalic(s.italic);
            font.setUnderline(s.underline);
            QColor color = s.color;
            fonts->ReadFont(i, font, color);
            s.fontFamily = font.family();
            // A QFont sized in pixels reports -1 here; the style then keeps its built-in size.
            if (font.pointSizeF() > 0)
                s.pointSize = font.pointSizeF();
            s.bold = font.bold();
            s.italic = font.italic();
            s.underline = font.underline();
            s.color = color;
        }
    // Appended after the font loop, so the font source is not asked about these two; they get the
    // numbers 10 and 11, which no digit code reaches.
    RichTextStyle up = arial(u"Horní index"_s, 7);
    up.verticalOffset = 15;
    RichTextStyle down = arial(u"Dolní index"_s, 7);
    down.verticalOffset = -15;
    text << up << down;

    RichStyleTable table;
    for (const RichTextStyle& s : text)
        table.addText(s);
    RichParaStyle left;
    left.name = u"Left"_s;
    left.alignment = Qt::AlignLeft;
    left.tabs = {{500, RichTabStop::Right, QChar(u'.')}, {505, RichTabStop::Left, QChar()}};
    RichParaStyle center;
    center.name = u"Center"_s;
    center.alignment = Qt::AlignHCenter;
    RichParaStyle right;
    right.name = u"Right"_s;
    right.alignment = Qt::AlignRight;
    table.addPara(left);
    table.addPara(center);
    table.addPara(right);
    return table;
}

// ---------------------------------------------------------------------------------------------

tToRichView::tToRichView(RichDocument& iRTF) : fRVE(&iRTF)
{
    Clear();
}

tToRichView::~tToRichView()
{
    EndDoc();
}

// Emptying the body destroys its tables, so fTable must be dropped with it. The one empty block
// that remains is marked free, so that the first paragraph takes it instead of leaving a blank
// line on top.
void tToRichView::Clear()
{
    if (!fRVE)
        return;
    fRVE->clearBody();
    fCursor = QTextCursor(fRVE->document());
    fNewParagraph = true;
    fFreeBlock = true;
    fTable = nullptr;
    fFillTable = 0;
    fCellOpen = false;
}

// A repeated call opens no second update, which keeps beginUpdate and endUpdate paired.
void tToRichView::BeginDoc()
{
    if (fRVE && !fUpdating) {
        fRVE->beginUpdate();
        fUpdating = true;
    }
}

void tToRichView::EndDoc()
{
    if (fRVE && fUpdating) {
        // Cleared first, so that after an exception from endUpdate the destructor does not end the
        // same update again.
        fUpdating = false;
        fRVE->endUpdate();
    }
}

void tToRichView::AddStrings(const QStringList& s)
{
    for (const QString& line : s)
        AddLine(line);
}

void tToRichView::AddLine(const QString& iLine)
{
    if (!fRVE)
        return;
    switch (fFillTable) {
    case 0:
        convertLine(iLine);
        break;
    case 1:
        splitIntoCells(iLine);
        break;
    default:
        if (iLine == u"\r\n"_s || iLine.startsWith(u"———"_s))
            return;
        if (iLine.startsWith(u'<')) {
            convertLine(iLine);
            return;
        }
        fCol = 0;
        ++fRow;
        if (fTable) {
            // With two rows made by CreateTable, the first line after the head fills row 1; the
            // next finds fRow equal to the row count, 2, and appends a row. Such rows take their
            // cell formats from row 1, the first below the shaded head.
            if (fTable->rows() == fRow) {
                fTable->appendRows(1);
                if (fRow > 1)
                    for (int c = 0; c < fTable->columns(); ++c)
                        fTable->cellAt(fRow, c).setFormat(fTable->cellAt(1, c).format());
            }
            TableClearRow(fRow);
        }
        splitIntoCells(iLine);
        break;
    }
}

// Each tab moves one column on, also after an empty piece, whose cell stays empty. With two
// columns, the pieces a, b and c write a and b, and c is dropped.
void tToRichView::splitIntoCells(QString line)
{
    fCol = 0;
    if (line.startsWith(u'<')) {
        convertLine(line);
        return;
    }
    const int columns = fTable ? fTable->columns() : 0;
    while (!line.isEmpty() && fCol < columns) {
        const qsizetype tab = line.indexOf(u'\t');
        const QString cell = tab < 0 ? line : line.left(tab);
        line = tab < 0 ? QString() : line.mid(tab + 1);
        convertLine(cell);
        ++fCol;
    }
}

// Opens the paragraph on first need and returns the cursor to write at, or null when the row or
// column lies outside the table; callers then write nothing. In the body a free block, left by
// Clear or behind a table, is used up before a new one is inserted. Body paragraphs start in style
// 0, cells in their column's style, or 0 when the table lacks that number.
QTextCursor* tToRichView::paragraph()
{
    if (fFillTable == 0) {
        if (fNewParagraph) {
            if (fFreeBlock) {
                fCursor.movePosition(QTextCursor::End);
                fRVE->setParaStyle(fCursor, 0);
                fFreeBlock = false;
            } else {
                fCursor.movePosition(QTextCursor::End);
                fCursor.insertBlock(fRVE->blockFormat(0), QTextCharFormat());
            }
            fNewParagraph = false;
        }
        return &fCursor;
    }
    if (!fTable || fRow >= fTable->rows() || fCol >= fTable->columns())
        return nullptr;
    if (!fCellOpen) {
        const QTextTableCell cell = fTable->cellAt(fRow, fCol);
        int para = fCol < fTabParaStyles.size() ? fTabParaStyles.at(fCol) : 0;
        if (!fRVE->styles().hasPara(para))
            para = 0;
        fCellCursor = cell.lastCursorPosition();
        // A second head line finds text in the cell and gets its own paragraph below it.
        if (cell.firstPosition() == cell.lastPosition())
            fRVE->setParaStyle(fCellCursor, para);
        else
            fCellCursor.insertBlock(fRVE->blockFormat(para), QTextCharFormat());
        fCellOpen = true;
    }
    return &fCellCursor;
}

// A line starting with < is taken as a command, and an unknown one writes nothing. In x^+2^#y the
// runs are x, 2 and y, with the codes + and # applied between them. A doubled caret writes one
// caret; a single one at the end of the line is dropped.
void tToRichView::convertLine(const QString& line)
{
    fCellOpen = false;
    if (line.startsWith(u'<')) {
        if (line.startsWith(u"<CreateTable>"_s, Qt::CaseInsensitive))
            CreateTable(line);
        else if (line.startsWith(u"<OpenTable>"_s, Qt::CaseInsensitive))
            OpenTable();
        else if (line.startsWith(u"<EndTable>"_s, Qt::CaseInsensitive))
            CloseTable();
        return;
    }
    QString rest = line;
    qsizetype caret;
    while ((caret = rest.indexOf(u'^')) >= 0) {
        if (caret + 1 < rest.size() && rest.at(caret + 1) == u'^') {
            writeRun(rest.left(caret + 1), false);
            rest = rest.mid(caret + 2);
            continue;
        }
        writeRun(rest.left(caret), false);
        if (caret + 1 < rest.size())
            applyCode(rest.at(caret + 1).toUpper());
        rest = rest.mid(caret + 2);
    }
    // In the body even an empty rest ends the paragraph, so an empty line shows as a blank one. In
    // a cell the next call starts afresh by resetting fCellOpen.
    writeRun(rest, fFillTable == 0);
}

void tToRichView::setTextStyle(int styleNo)
{
    fTextStyle = styleNo;
}

void tToRichView::applyCode(QChar code)
{
    try {
        const char16_t c = code.unicode();
        if (c >= u'0' && c <= u'9') {
            const int style = c - u'0';
            // A style the table lacks is refused; the text goes on in the current one.
            if (fRVE->styles().hasText(style)) {
                setTextStyle(style);
                const RichTextStyle& s = fRVE->styles().text(style);
                // The flags follow the chosen style, so that a later toggle starts from its real
                // look: after ^2, bold by default, ^B turns bold off.
                fIsBold = s.bold;
                fIsItalic = s.italic;
                fIsUnderline = s.underline;
            }
            return;
        }
        switch (c) {
        case u'N': applyCode(u'0'); break;
        case u'E': applyCode(u'8'); break;
        case u'B': SwitchBold(); break;
        case u'I': SwitchItalic(); break;
        case u'U': SwitchUnderline(); break;
        case u'+': setTextStyle(StyleConversion(fTextStyle, cvRaise)); break;
        case u'-': setTextStyle(StyleConversion(fTextStyle, cvLower)); break;
        case u'#': setTextStyle(StyleConversion(fTextStyle, cvRestore)); break;
        case u'L':
        case u'C':
        case u'R': {
            fAlignment = c == u'L' ? Qt::AlignLeft : c == u'C' ? Qt::AlignHCenter : Qt::AlignRight;
            // Alignment belongs to the block, so the paragraph has to be opened even before it has
            // text. The change holds for this paragraph only, since paragraph() starts the next
            // one in its default style.
            if (QTextCursor* p = paragraph()) {
                const QTextBlockFormat bf = p->blockFormat();
                const int from = bf.hasProperty(RichParaStyleNo) ? bf.intProperty(RichParaStyleNo) : 0;
                fRVE->setParaStyle(*p, ParaStyleConversion(from, cvAlignment));
            }
            break;
        }
        default: break;
        }
    } catch (const Exception&) {
        // A code that cannot be applied is ignored.
    }
}

void tToRichView::SwitchBold()
{
    // Flipped first, because StyleConversion copies the flag into the style rather than toggling
    // the style itself.
    fIsBold = !fIsBold;
    setTextStyle(StyleConversion(fTextStyle, cvBold));
}

void tToRichView::SwitchItalic()
{
    fIsItalic = !fIsItalic;
    setTextStyle(StyleConversion(fTextStyle, cvItalic));
}

void tToRichView::SwitchUnderline()
{
    fIsUnderline = !fIsUnderline;
    setTextStyle(StyleConversion(fTextStyle, cvUnderline));
}

// Returns the number of a style that differs from styleNo in the one aspect asked for. An equal
// style is reused, so switching bold on and off again leads back to the first number; otherwise
// the document's table grows by one. An unknown number comes back unchanged.
int tToRichView::StyleConversion(int styleNo, int kind)
{
    RichStyleTable& styles = fRVE->styles();
    if (!styles.hasText(styleNo))
        return styleNo;
    RichTextStyle s = styles.text(styleNo);
    switch (kind) {
    case cvBold: s.bold = fIsBold; break;
    case cvItalic: s.italic = fIsItalic; break;
    case cvUnderline: s.underline = fIsUnderline; break;
    case cvRaise:
    case cvLower:
        // From 10 points ^+ gives 6 points raised by 15 per cent, and fOldFont keeps the number ^#
        // returns to. In a style already shifted ^+ and ^- change nothing, so a shifted style
        // never becomes the one to return to.
        if (s.verticalOffset == 0) {
            fOldFont = styleNo;
            s.pointSize = qMax(1.0, s.pointSize - 4);
            s.verticalOffset = kind == cvRaise ? 15 : -15;
        }
        break;
    case cvRestore:
        if (styles.hasText(fOldFont))
            s = styles.text(fOldFont);
        break;
    default: break;
    }
    return styles.findOrAddText(s);
}

// Changes the alignment only; tabs, indents and spacing of paraNo carry over.
int tToRichView::ParaStyleConversion(int paraNo, int kind)
{
    RichStyleTable& styles = fRVE->styles();
    if (kind != cvAlignment || !styles.hasPara(paraNo))
        return paraNo;
    RichParaStyle p = styles.para(paraNo);
    p.alignment = fAlignment;
    fParaStyle = styles.findOrAddPara(p);
    return fParaStyle;
}

// "H = ‹h.1› m" becomes text, a label and text again. An opening mark without a closing one stays
// as text. In a table just the first placeholder of a run becomes a label; further ones are
// written as they stand.
void tToRichView::writeRun(const QString& text, bool endParagraph)
{
    if (!text.isEmpty()) {
        QTextCursor* at = paragraph();
        if (at) {
            QString rest = text;
            qsizetype open;
            bool labelled = false;
            while ((open = rest.indexOf(PlaceholderOpen)) >= 0 && !(labelled && fFillTable != 0)) {
                const qsizetype close = rest.indexOf(PlaceholderClose, open + 1);
                if (close < 0)
                    break;
                fRVE->insertText(*at, rest.left(open), fTextStyle);
                addLabel(rest.mid(open + 1, close - open - 1), *at);
                rest = rest.mid(close + 1);
                labelled = true;
            }
            fRVE->insertText(*at, rest, fTextStyle);
        }
    }
    if (endParagraph) {
        // Without text no paragraph may be open yet; this call creates the empty one.
        paragraph();
        fNewParagraph = true;
    }
}

// For h.1 the name is h and the type 1, which the hint describes; without a dot no type is set.
// The label's text and tag are read from the definition, so they are taken after its values are
// set.
void tToRichView::addLabel(const QString& placeholder, QTextCursor& at)
{
    tDefine define;
    QString name = placeholder;
    define.SetName(name);
    define.SetValueI(cSirka, 8);
    int type = -1;
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        type = StrToInt(name.mid(dot + 1));
        name = name.left(dot);
        define.SetName(name);
        define.SetValueI(cTypeV, type);
    }
    RichLabel label;
    label.name = name;
    label.text = define.VarName();
    label.tag = define.AsText();
    label.hint = u"Jméno: "_s + name + u"\r\n"_s;
    if (type == 1)
        label.hint += u"Typ: číslo"_s;
    else if (type == 2)
        label.hint += u"Typ: celé číslo"_s;
    else if (type == 3)
        label.hint += u"Typ: text"_s;
    label.protect = true;
    label.styleNo = fTextStyle;
    fRVE->insertLabel(at, label);
}

// Reads the row count, then width and alignment of each column up to the first empty part. A
// negative count becomes 2, and the result is held between 1 and MaxTableRows.
void tToRichView::CreateTable(const QString& s)
{
    QStringList parts = s.split(u'\t');
    // parts[0] is the command word.
    int rows = StrToInt(parts.value(1));
    if (rows < 0)
        rows = 2;
    rows = qBound(1, rows, MaxTableRows);
    QList<int> widths;
    fTabParaStyles.clear();
    for (int i = 2; i < parts.size() && widths.size() < MaxTableColumns; ++i) {
        const QString column = parts.at(i);
        if (column.isEmpty())
            break;
        const qsizetype comma = column.indexOf(u',');
        widths.append(StrToInt(comma < 0 ? column : column.left(comma)));
        fTabParaStyles.append(StrToInt(comma < 0 ? QString() : column.mid(comma + 1)));
    }

    // Set before the columns are checked, so that the lines of a table without columns are still
    // swallowed until EndTable instead of landing in the body.
    fFillTable = 1;
    fRow = 0;
    fCol = 0;
    fTable = nullptr;
    if (widths.isEmpty())
        return; // a table without columns holds nothing

    // Relative widths to 640 units; rounding left-overs go to the widest column or come off
    // the narrowest one.
    double sum = 0;
    for (int w : widths)
        sum += qMax(0, w);
    QList<int> px;
    int total = 0;
    for (int w : widths) {
        const double share = sum > 0 ? qMax(0, w) / sum : 1.0 / widths.size();
        px.append(int(std::nearbyint(share * TableWidth)));
        total += px.last();
    }
    // Three equal columns round to 213 each, 639 in all, so the first becomes 214; six round to
    // 107 each, 642 in all, so the first drops to 105. Among equal widths the first is picked.
    if (total != TableWidth) {
        int pick = 0;
        for (int i = 1; i < px.size(); ++i)
            if (total < TableWidth ? px[i] > px[pick] : px[i] < px[pick])
                pick = i;
        px[pick] += TableWidth - total;
    }

    QTextTableFormat tf;
    tf.setWidth(QTextLength(QTextLength::FixedLength, TableWidth));
    tf.setBorder(1);
    tf.setBorderBrush(QColor(0x80, 0x80, 0x80));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(2);
    tf.setMargin(0);
    // The shaded first row is the table's head: repeated on every page the table runs over, and
    // never left alone at the foot of one.
    tf.setHeaderRowCount(1);
    // As shares of the table, so that padding and borders stay inside its width.
    QList<QTextLength> constraints;
    for (int w : px)
        constraints.append(QTextLength(QTextLength::PercentageLength, w * 100.0 / TableWidth));
    tf.setColumnWidthConstraints(constraints);
    QElapsedTimer ticks;
    ticks.start();
    tf.setProperty(RichTableName, Format(u"Tabulka %d", {int(ticks.msecsSinceReference() & 0x7FFFFFFF)}));

    fCursor.movePosition(QTextCursor::End);
    fTable = fCursor.insertTable(rows, int(widths.size()), tf);
    for (int c = 0; c < fTable->columns(); ++c) {
        QTextTableCell cell = fTable->cellAt(0, c);
        QTextTableCellFormat cf = cell.format().toTableCellFormat();
        cf.setBackground(QColor(0xC0, 0xC0, 0xC0));
        cell.setFormat(cf);
    }
    for (int r = 0; r < rows; ++r)
        TableClearRow(r);
    // insertTable leaves the cursor inside the table; this moves it to the block behind, which the
    // next body paragraph takes over.
    fCursor.setPosition(fTable->lastPosition() + 1);
    fFreeBlock = true;
    fNewParagraph = true;
}

void tToRichView::OpenTable()
{
    // fRow is still 0 here, so the first line that follows advances to row 1.
    fFillTable = 2;
}

void tToRichView::TableClearRow(int row)
{
    if (!fTable || row < 0 || row >= fTable->rows())
        return;
    for (int c = 0; c < fTable->columns(); ++c) {
        QTextTableCell cell = fTable->cellAt(row, c);
        QTextCursor cc = cell.firstCursorPosition();
        // The selection stays within one cell, so its text goes while the cell remains.
        cc.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
        cc.removeSelectedText();
        QTextTableCellFormat cf = cell.format().toTableCellFormat();
        cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        cell.setFormat(cf);
    }
}

// Drops the rows nobody filled: of five rows made, with a head and two lines written, rows 3 and 4
// go. A table with no text at all disappears entirely.
void tToRichView::CloseTable()
{
    if (fTable) {
        const auto rowEmpty = [this](int r) {
            for (int c = 0; c < fTable->columns(); ++c) {
                const QTextTableCell cell = fTable->cellAt(r, c);
                if (cell.firstPosition() != cell.lastPosition())
                    return false;
            }
            return true;
        };
        bool allEmpty = true;
        for (int r = 0; r < fTable->rows() && allEmpty; ++r)
            allEmpty = rowEmpty(r);
        if (allEmpty) {
            // Removing every row removes the table.
            fTable->removeRows(0, fTable->rows());
            // A block's length counts its separator, so 1 means an empty block that the next
            // paragraph can use.
            fFreeBlock = fRVE->document()->lastBlock().length() <= 1;
        } else {
            // From the bottom up, so that a removal does not shift the rows still to be checked.
            // At least one row has text, so the table survives the loop.
            for (int r = fTable->rows() - 1; r >= 0; --r)
                if (rowEmpty(r))
                    fTable->removeRows(r, 1);
        }
    }
    // Body mode must be back before the empty line below, which turns the block behind the table
    // into a blank paragraph.
    fTable = nullptr;
    fFillTable = 0;
    fCellOpen = false;
    fCursor.movePosition(QTextCursor::End);
    convertLine(QString());
}

} // namespace kx
