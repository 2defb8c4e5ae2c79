/*
 * Turns an RTF stream into a rich document in two passes: parse reads the stream into a tree of
 * paragraphs and tables, and write builds the document from that tree. An opening brace saves the
 * formatting state and the closing one restores it; that state also decides where text goes. Runs
 * gather in the current paragraph of a part (body, header or footer), and finished paragraphs join
 * the part or the open table cell. Colours and styles stay numbers in the tree until write looks
 * them up, and write collects the styles of all parts before it inserts text.
 */
#include "report/RtfReader.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/text/Cp1250.h"
#include "report/Markers.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A twip is 1/1440 of an inch, so 15 of them make one pixel at 96 pixels per inch: 720 twips
// become 48 pixels.
constexpr double TwipsPerPixel = 15;
constexpr double TwipsPerMm = 1440 / 25.4;
// Lengths beyond 22 inches are damage, not layout.
constexpr int MaxTwips = 31680;
// Bounds the levels list of a Part and the recursion of collectStyles and writeBlocks, whatever
// depth \itap claims.
constexpr int MaxTableDepth = 16; // tables in cells of tables

int clampTwips(int v)
{
    return std::clamp(v, -MaxTwips, MaxTwips);
}

// Code page 1252 where it differs from Latin-1.
QChar cp1252(unsigned char b)
{
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // Bytes outside 0x80 to 0x9F equal their Unicode value. Inside it the table decides: 0x93
    // takes entry 19, the left double quote U+201C, and a code without a character gives U+FFFD.
    return b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(char16_t(b));
}

// Character formatting as the control words leave it. Colours are indexes into fColors and fonts
// are keys of fFonts, so either may name an entry that does not exist. The defaults are what
// \plain restores: the default font at 24 half points, that is 12 points.
struct CharState
{
    int font = -1; // -1: the default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int color = 0, background = 0;
    int up = 0, down = 0; // half points
    bool super = false, sub = false;
};

// Paragraph formatting, reset as a whole by \pard. Spacing and indents are in twips, while the tab
// stops are stored in pixels already.
struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int sb = 0, sa = 0, li = 0, ri = 0, fi = 0;
    QList<RichTabStop> tabs;
    RichTabStop::Kind tabKind = RichTabStop::Left;
    QChar tabLeader;
    int style = 0;
    int outline = -1; // RTF counts from 0
    int lineSpacing = 100;
    bool inTable = false;
    int nest = 0;
    bool pageBreak = false;
};

// One cell of a row definition. The field right is an edge and not a width: writeTable gets the
// widths as differences between neighbouring edges.
struct CellDef
{
    int right = 0;
    bool hFirst = false, hMerged = false, vFirst = false, vMerged = false;
    int background = 0;
    QTextCharFormat::VerticalAlignment valign = QTextCharFormat::AlignTop;
    QTextFrameFormat::BorderStyle border = QTextFrameFormat::BorderStyle_None;
    int borderTwips = 0;
    int borderColor = 0;
};

// The border words of RTF and the styles they stand for.
const std::map<QByteArray, QTextFrameFormat::BorderStyle>& BorderWords()
{
    static const std::map<QByteArray, QTextFrameFormat::BorderStyle> words = {
        {"brdrs", QTextFrameFormat::BorderStyle_Solid},           {"brdrth", QTextFrameFormat::BorderStyle_Solid},
        {"brdrsh", QTextFrameFormat::BorderStyle_Solid},          {"brdrhair", QTextFrameFormat::BorderStyle_Solid},
        {"brdrdot", QTextFrameFormat::BorderStyle_Dotted},        {"brdrdash", QTextFrameFormat::BorderStyle_Dashed},
        {"brdrdb", QTextFrameFormat::BorderStyle_Double},         {"brdrdashd", QTextFrameFormat::BorderStyle_DotDash},
        {"brdrdashdd", QTextFrameFormat::BorderStyle_DotDotDash}, {"brdrengrave", QTextFrameFormat::BorderStyle_Groove},
        {"brdremboss", QTextFrameFormat::BorderStyle_Ridge},      {"brdrinset", QTextFrameFormat::BorderStyle_Inset},
        {"brdroutset", QTextFrameFormat::BorderStyle_Outset}};
    return words;
}

// A piece of a paragraph with one look. The kind decides which other fields count: text and link
// for Text, picture and size for Picture, and pageCount for Field, where it tells the number of
// pages from the page number.
struct Run
{
    enum Kind { Text, Picture, Field } kind = Text;
    QString text;
    CharState chr;
    QString link;
    QByteArray picture;
    QSizeF size;
    bool pageCount = false;
};

// The mark is the formatting at the paragraph's end. An empty paragraph has no run to take a font
// from, so its look depends on it.
struct Para
{
    QList<Run> runs;
    ParaState para;
    CharState mark;
};

// Declared ahead because cells hold blocks and blocks hold rows of cells, which is how tables
// nest.
struct Block;

struct Cell
{
    QList<Block> blocks; // paragraphs and tables inside it
};

// The cells and their definitions arrive separately and may differ in number, so an index into
// cells must be checked against defs before it is used there.
struct Row
{
    QList<Cell> cells;
    QList<CellDef> defs;
    bool header = false;
    int gap = 0;
};

// Either a paragraph or a table: when there are rows, para is ignored.
struct Block
{
    Para para;
    QList<Row> rows; // a table when not empty
};

// The cell, row and table being read at one depth of tables, and the row's definition.
struct TableLevel
{
    QList<Block> cell;
    Row row;
    // While true, the last block of the container is this level's table and the next row joins it.
    // closeTables clears it before a paragraph is appended to that container.
    bool tableOpen = false;
    QList<CellDef> defs;
    bool header = false;
    int gap = 0;
};

// A body, header or footer while it is read.
struct Part
{
    QList<Block> blocks;
    Para current;
    bool touched = false;           // something since the last paragraph end
    std::vector<TableLevel> levels; // [0]: tables in the part itself, [1]: tables in their cells...
};

// What the text and words of a group are for. Nested groups inherit the destination, and the
// closing brace brings back the outer one.
enum class Dest { Text, Skip, FontTable, ColorTable, StyleSheet, Pict, FieldInst, FieldResult };

// The emitted flag keeps a page field from being written twice, once for its result group and
// again when the field's own group ends.
struct Field
{
    QString instruction;
    bool emitted = false;
};

// What a brace saves and restores. Anything that must outlive a group, such as paragraphs already
// read or the font and colour tables, is kept in Reader instead.
struct State
{
    Dest dest = Dest::Text;
    CharState chr;
    ParaState para;
    int uc = 1;
    Part* part = nullptr;
    int field = -1;         // the field whose text this group belongs to
    bool ownsField = false; // the group of the \field word
    bool nestProps = false; // a nested table's row definition
};

// The charset picks the code page of 8-bit text in this font. With -1, or a value codePage does
// not know, the document's own page is used.
struct FontEntry
{
    QString name;
    int charset = -1;
};

// Just the name and the outline level of a style are kept, because a paragraph's look is read from
// the words of the paragraph itself.
struct StyleEntry
{
    QString name;
    int outline = -1;
};

// Picture data comes as hex digits or as raw bytes, and endPicture prefers the raw ones. Once
// tooLarge is set no more data is gathered and the picture is dropped, while reading goes on
// behind it.
struct PictureState
{
    QByteArray hex;
    QByteArray binary;
    bool png = false, jpeg = false;
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    bool tooLarge = false;
};

// Call parse once and then write. The input is only viewed, so its bytes must stay alive until
// parse has ended.
class Reader
{
public:
    explicit Reader(QByteArrayView in) : fIn(in) {}

    // Splits the stream into braces, control words and stretches of text. Line breaks in the
    // stream are not text; they cut a stretch in two, and addRun joins the pieces again.
    void parse()
    {
        if (!fIn.startsWith("{\\rtf"))
            KX_THROW(EConvertError, u"Soubor není ve formátu RTF."_s);
        fState.part = &fBody;
        while (fPos < fIn.size()) {
            const char c = fIn[fPos];
            if (c == '{') {
                ++fPos;
                push();
            } else if (c == '}') {
                ++fPos;
                pop();
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++fPos;
            } else {
                qsizetype end = fPos;
                while (end < fIn.size() && fIn[end] != '{' && fIn[end] != '}' && fIn[end] != '\\' && fIn[end] != '\r'
                       && fIn[end] != '\n')
                    ++end;
                bytes(fIn.sliced(fPos, end - fPos));
                fPos = end;
            }
        }
        // Makes up for missing closing braces, so that an open picture, field or header ends just
        // as it would in a complete stream.
        while (!fStack.empty())
            pop();
        endPart(fBody);
    }

    void write(RichDocument& doc)
    {
        RichStyleTable styles;
        styles.addText(RichTextStyle());
        styles.addPara(RichParaStyle());
        // The table is local to this method, so textNo, paraNo and whatever calls them work only
        // while write runs.
        fStyles = &styles;
        // Styles first: every run's number must be in the table before it is written.
        for (Part* p : {&fBody, &fHeader, &fFooter})
            collectStyles(p->blocks);
        doc.beginUpdate();
        doc.clear();
        for (const QString& name : doc.propertyNames())
            doc.removeProperty(name);
        doc.setStyles(styles);
        doc.pageSetup() = fPage;
        writePart(doc, doc.document(), fBody);
        writePart(doc, doc.header(), fHeader);
        writePart(doc, doc.footer(), fFooter);
        doc.endUpdate();
        // Loading is not an edit, so the flag is cleared after the last insertion.
        doc.document()->setModified(false);
    }

private:
    // --- lexing ---------------------------------------------------------------------------

    void push()
    {
        // Groups beyond the limit are counted but not saved. pop counts them down first, which
        // keeps the braces paired, and their content is ignored meanwhile.
        if (fOverflow > 0 || int(fStack.size()) >= MaxRtfDepth) {
            ++fOverflow;
            return;
        }
        fStack.push_back(fState);
        // The field index is inherited but its ownership is not; otherwise the brace of a nested
        // group would end the field too early.
        fState.ownsField = false;
        // A group right inside the style sheet is one style's entry.
        if (fState.dest == Dest::StyleSheet && int(fStack.size()) == fSheetDepth + 1)
            fStyleEntry = {};
        fSkipChars = 0;
    }

    void pop()
    {
        if (fOverflow > 0) {
            --fOverflow;
            return;
        }
        if (fStack.empty())
            return;
        // The order below matters. A part must end before the outer state returns, because
        // endParagraph reads the look of the last paragraph from fState. A field ends after it, so
        // that its label takes the formatting around the field.
        const State closing = fState;
        if (closing.dest == Dest::Pict && fStack.back().dest != Dest::Pict)
            endPicture();
        // A header or footer ends with its group; its last paragraph has its own look.
        if (closing.part != fStack.back().part || fStack.size() == 1)
            endPart(*closing.part);
        fState = fStack.back();
        fStack.pop_back();
        if (closing.ownsField)
            endField(closing.field);
        fSkipChars = 0;
    }

    // Covers nested groups as well, since push hands the Skip destination down to them.
    bool skipping() const { return fOverflow > 0 || fState.dest == Dest::Skip; }

    void control()
    {
        ++fPos; // the backslash
        if (fPos >= fIn.size())
            return;
        const char c = fIn[fPos];
        // A backslash before anything but a letter is a one-character symbol without a parameter;
        // \' alone reads on, for two hex digits.
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++fPos;
            symbol(c);
            return;
        }
        const qsizetype start = fPos;
        while (fPos < fIn.size() && fPos - start < 32 && std::isalpha(static_cast<unsigned char>(fIn[fPos])))
            ++fPos;
        const QByteArray word = fIn.sliced(start, fPos - start).toByteArray();
        bool hasParam = false;
        bool negative = false;
        qint64 value = 0;
        // A minus belongs to the word only when a digit follows it: in \tab-x the hyphen is text.
        if (fPos < fIn.size() && fIn[fPos] == '-' && fPos + 1 < fIn.size()
            && std::isdigit(static_cast<unsigned char>(fIn[fPos + 1]))) {
            negative = true;
            ++fPos;
        }
        const qsizetype digits = fPos;
        while (fPos < fIn.size() && std::isdigit(static_cast<unsigned char>(fIn[fPos]))) {
            // Ten digits fit easily in 64 bits, and further ones are consumed without counting.
            // The clamp below then brings 9999999999 down to 2147483647.
            if (fPos - digits < 10)
                value = value * 10 + (fIn[fPos] - '0');
            ++fPos;
            hasParam = true;
        }
        // One space ends the word and is not text; a second one would be.
        if (fPos < fIn.size() && fIn[fPos] == ' ')
            ++fPos;
        value = std::clamp<qint64>(negative ? -value : value, -2147483647, 2147483647);
        // Comes before the overflow test and applies in skipped groups too: the raw bytes may
        // contain braces and backslashes, which would upset the nesting if they were read as RTF.
        if (word == "bin") {
            // Raw bytes follow; they are taken as a picture's data or skipped.
            const qsizetype n = std::clamp<qint64>(value, 0, fIn.size() - fPos);
            if (!skipping() && fState.dest == Dest::Pict && !fPicture.tooLarge) {
                if (fPicture.binary.size() + n > MaxRtfPicture)
                    fPicture.tooLarge = true;
                else
                    fPicture.binary += fIn.sliced(fPos, n).toByteArray();
            }
            fPos += n;
            return;
        }
        if (fOverflow > 0)
            return;
        word_(word, int(value), hasParam);
    }

    // A backslash at a line end means the same as \par. The star only sets a flag, which the next
    // control word uses up.
    void symbol(char c)
    {
        if (fOverflow > 0)
            return;
        switch (c) {
        case '\\':
        case '{':
        case '}': text(QString(QChar(char16_t(c)))); return;
        case '~': text(QString(QChar(0x00A0))); return;
        case '-': text(QString(QChar(0x00AD))); return;
        case '_': text(QString(QChar(0x2011))); return;
        case '\r':
        case '\n': paragraphEnd(); return;
        case '*': fStarred = true; return;
        case '\'': {
            if (fPos + 2 > fIn.size())
                return;
            bool ok = false;
            const int b = fIn.sliced(fPos, 2).toByteArray().toInt(&ok, 16);
            fPos += 2;
            if (!ok)
                return;
            if (fSkipChars > 0) {
                --fSkipChars;
                return;
            }
            ansi(QByteArray(1, char(b)));
            return;
        }
        default: return;
        }
    }

    // The charset of the current font wins over \ansicpg, so one document can mix code pages. ansi
    // decodes any page other than 1250 as 1252.
    int codePage() const
    {
        const auto it = fFonts.find(fState.chr.font < 0 ? fDefaultFont : fState.chr.font);
        if (it != fFonts.end()) {
            if (it->second.charset == 238)
                return 1250;
            if (it->second.charset == 0)
                return 1252;
        }
        return fCodePage;
    }

    void ansi(QByteArrayView b)
    {
        QString s;
        if (codePage() == 1250)
            s = Cp1250ToString(b);
        else
            for (const char ch : b)
                s += cp1252(static_cast<unsigned char>(ch));
        text(s);
    }

    void bytes(QByteArrayView chunk)
    {
        if (fSkipChars > 0) {
            const qsizetype n = std::min<qsizetype>(fSkipChars, chunk.size());
            fSkipChars -= int(n);
            chunk = chunk.sliced(n);
        }
        if (chunk.isEmpty())
            return;
        if (fState.dest == Dest::Pict) {
            if (skipping() || fPicture.tooLarge)
                return;
            // Two hex digits make one byte, hence twice the limit.
            if (fPicture.hex.size() + chunk.size() > 2 * MaxRtfPicture)
                fPicture.tooLarge = true;
            else
                fPicture.hex += chunk.toByteArray();
            return;
        }
        ansi(chunk);
    }

    // --- destinations and words ------------------------------------------------------------

    void word_(const QByteArray& w, int v, bool has)
    {
        // The star holds for one word, so it is cleared even when that word is then skipped.
        const bool starred = std::exchange(fStarred, false);
        // Any other word ends the fallback characters early, so a short fallback does not swallow
        // text behind the word.
        if (w != "u")
            fSkipChars = 0;
        if (skipping())
            return;
        // An optional destination that is not known is dropped with its whole group, as RTF
        // intends. \shppict leaves the destination alone, so the \pict nested in it is still read.
        if (starred) {
            // Only these destinations of the optional kind carry what we read.
            if (w == "fldinst" && fState.field >= 0)
                fState.dest = Dest::FieldInst;
            else if (w == "nesttableprops")
                fState.nestProps = true;
            else if (w != "shppict")
                fState.dest = Dest::Skip;
            return;
        }
        // Destinations.
        static const std::set<QByteArray> skipped = {"info",
                                                     "headerl",
                                                     "headerf",
                                                     "footerl",
                                                     "footerf",
                                                     "footnote",
                                                     "pn",
                                                     "nonshppict",
                                                     "nonesttables",
                                                     "object",
                                                     "xe",
                                                     "tc",
                                                     "txe",
                                                     "rxe",
                                                     "bkmkstart",
                                                     "bkmkend",
                                                     "filetbl",
                                                     "revtbl",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "generator",
                                                     "annotation",
                                                     "atnid",
                                                     "atnauthor",
                                                     "shp",
                                                     "mmathPr",
                                                     "themedata",
                                                     "colorschememapping",
                                                     "datastore",
                                                     "latentstyles",
                                                     "pgdsctbl",
                                                     "template"};
        // Skipping ends with the closing brace of this group, which restores the outer
        // destination.
        if (skipped.count(w)) {
            fState.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            fState.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            fState.dest = Dest::ColorTable;
            // An invalid colour means that no component was given; such an entry is the automatic
            // colour.
            fColorPending = QColor();
            return;
        }
        if (w == "stylesheet") {
            fState.dest = Dest::StyleSheet;
            // With this depth push can tell the groups directly inside the sheet from those nested
            // deeper, and starts a new entry only for the former.
            fSheetDepth = int(fStack.size());
            fStyleEntry = {};
            return;
        }
        if (w == "pict") {
            fState.dest = Dest::Pict;
            fPicture = {};
            return;
        }
        // \headerr shares a part with \header, and \footerr with \footer. Text goes there until
        // the group closes; then the restored state points back at the outer part, whose
        // unfinished paragraph was kept apart in its own Part.
        if (w == "header" || w == "headerr" || w == "footer" || w == "footerr") {
            Part& p = w.startsWith("header") ? fHeader : fFooter;
            // The first header of a kind wins; later ones (other sections) are skipped.
            if (p.touched || !p.blocks.isEmpty()) {
                fState.dest = Dest::Skip;
                return;
            }
            p = Part();
            fState.part = &p;
            fState.dest = Dest::Text;
            // A header starts from default formatting; the values push copied from the surrounding
            // text must not leak into it.
            fState.para = ParaState();
            fState.chr = CharState();
            return;
        }
        // The field is known by its index in the list, which nested groups inherit. The
        // instruction and the result are separate groups and find each other through it.
        if (w == "field") {
            fFields.push_back({});
            fState.field = int(fFields.size()) - 1;
            fState.ownsField = true;
            return;
        }
        if (w == "fldrslt") {
            fState.dest = Dest::FieldResult;
            // The instruction precedes the result, so the kind is known by now. Digits stored for
            // a page field would go stale, so a label takes their place and the rest of the result
            // is skipped.
            const QString kind = fieldKind(fState.field);
            if (kind == u"PAGE"_s || kind == u"NUMPAGES"_s) {
                emitField(fState.field);
                fState.dest = Dest::Skip;
            }
            return;
        }

        // In these destinations a word can mean something else than in text: \s numbers a style
        // and \f a font entry. The branches return, so table entries leave the text formatting
        // alone.
        switch (fState.dest) {
        case Dest::FontTable:
            if (w == "f") {
                fFontNo = v;
                fFonts[v].name.clear();
                fFontDone = false;
            } else if (w == "fcharset")
                fFonts[fFontNo].charset = v;
            return;
        case Dest::ColorTable:
            if (w == "red" || w == "green" || w == "blue") {
                if (!fColorPending.isValid())
                    fColorPending = QColor(0, 0, 0);
                const int c = std::clamp(v, 0, 255);
                if (w == "red")
                    fColorPending.setRed(c);
                else if (w == "green")
                    fColorPending.setGreen(c);
                else
                    fColorPending.setBlue(c);
            }
            return;
        case Dest::StyleSheet:
            // Character, section and table styles get -1, which endStyleEntry discards. Otherwise
            // one could replace the paragraph style of the same number.
            if (w == "s")
                fStyleEntry.number = v;
            else if (w == "cs" || w == "ds" || w == "ts")
                fStyleEntry.number = -1;
            else if (w == "outlinelevel")
                fStyleEntry.entry.outline = v;
            return;
        case Dest::Pict: picture(w, v); return;
        default: break;
        }
        // The groups are tried in turn and the first that knows the word takes it. A word unknown
        // to all of them ends in tableWord and has no effect.
        if (document(w, v))
            return;
        if (charWord(w, v, has))
            return;
        if (paraWord(w, v))
            return;
        tableWord(w, v);
    }

    // Lengths of the page go from twips to millimetres: \paperw11906 gives 210. Document and
    // section words write to the same setup, so the last value read counts. Clamping keeps damaged
    // numbers out of the page layout.
    bool document(const QByteArray& w, int v)
    {
        if (w == "ansicpg")
            fCodePage = v;
        else if (w == "deff")
            fDefaultFont = v;
        else if (w == "paperw" || w == "pgwsxn")
            fPage.paperWidth = std::clamp(v / TwipsPerMm, 10.0, 2000.0);
        else if (w == "paperh" || w == "pghsxn")
            fPage.paperHeight = std::clamp(v / TwipsPerMm, 10.0, 2000.0);
        else if (w == "margl" || w == "marglsxn")
            fPage.marginLeft = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "margr" || w == "margrsxn")
            fPage.marginRight = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "margt" || w == "margtsxn")
            fPage.marginTop = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "margb" || w == "margbsxn")
            fPage.marginBottom = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "headery")
            fPage.headerDistance = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "footery")
            fPage.footerDistance = std::clamp(v / TwipsPerMm, 0.0, 500.0);
        else if (w == "landscape" || w == "lndscpsxn")
            fPage.landscape = true;
        else if (w == "u") {
            const char16_t u = char16_t(v < 0 ? v + 65536 : v);
            // Control characters other than the tab and the two noncharacters are dropped, but
            // their fallback characters are skipped all the same.
            if (u >= 0x20 || u == u'\t')
                if (u != 0xFFFE && u != 0xFFFF)
                    text(QString(QChar(u)));
            fSkipChars = fState.uc;
        } else if (w == "uc")
            fState.uc = std::clamp(v, 0, 10);
        else
            return false;
        return true;
    }

    bool charWord(const QByteArray& w, int v, bool has)
    {
        CharState& c = fState.chr;
        // A switch without a number, or with one other than 0, turns on: \b and \b1 start bold and
        // \b0 ends it.
        const bool on = !has || v != 0;
        if (w == "plain")
            c = CharState();
        else if (w == "b")
            c.bold = on;
        else if (w == "i")
            c.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" || w == "ulwave")
            c.underline = on;
        else if (w == "ulnone")
            c.underline = false;
        else if (w == "strike" || w == "striked")
            c.strike = on;
        else if (w == "f")
            c.font = v;
        else if (w == "fs")
            c.halfPoints = std::clamp(v, 2, 3276);
        else if (w == "cf")
            c.color = v;
        else if (w == "highlight" || w == "cb" || w == "chcbpat")
            c.background = v;
        else if (w == "up")
            c.up = std::clamp(has ? v : 6, 0, 3276);
        else if (w == "dn")
            c.down = std::clamp(has ? v : 6, 0, 3276);
        else if (w == "super")
            c.super = true, c.sub = false;
        else if (w == "sub")
            c.sub = true, c.super = false;
        else if (w == "nosupersub")
            c.super = c.sub = false;
        else if (w == "tab")
            text(u"\t"_s);
        else if (w == "line")
            text(QString(QChar::LineSeparator));
        else if (w == "emdash")
            text(QString(QChar(0x2014)));
        else if (w == "endash")
            text(QString(QChar(0x2013)));
        else if (w == "bullet")
            text(QString(QChar(0x2022)));
        else if (w == "lquote")
            text(QString(QChar(0x2018)));
        else if (w == "rquote")
            text(QString(QChar(0x2019)));
        else if (w == "ldblquote")
            text(QString(QChar(0x201C)));
        else if (w == "rdblquote")
            text(QString(QChar(0x201D)));
        else
            return false;
        return true;
    }

    // These words describe the whole paragraph, not just the text after them: endParagraph copies
    // the state as it stands at the end of the paragraph.
    bool paraWord(const QByteArray& w, int v)
    {
        ParaState& p = fState.para;
        if (w == "pard") {
            p = ParaState();
            // A paragraph begun by \pard counts even without text, so endPart keeps an empty last
            // paragraph.
            touch();
        } else if (w == "par" || w == "sect")
            paragraphEnd();
        else if (w == "page") {
            // Text before the break ends its own paragraph. The break is carried on, because it is
            // a property of the paragraph that follows it.
            paragraphEnd();
            fBreakNext = true;
        } else if (w == "pagebb")
            p.pageBreak = true;
        else if (w == "ql")
            p.alignment = Qt::AlignLeft;
        else if (w == "qr")
            p.alignment = Qt::AlignRight;
        else if (w == "qc")
            p.alignment = Qt::AlignHCenter;
        else if (w == "qj" || w == "qd")
            p.alignment = Qt::AlignJustify;
        else if (w == "sb")
            p.sb = clampTwips(v);
        else if (w == "sa")
            p.sa = clampTwips(v);
        else if (w == "li" || w == "lin")
            p.li = clampTwips(v);
        else if (w == "ri" || w == "rin")
            p.ri = clampTwips(v);
        else if (w == "fi")
            p.fi = clampTwips(v);
        else if (w == "tqr")
            p.tabKind = RichTabStop::Right;
        else if (w == "tqc")
            p.tabKind = RichTabStop::Center;
        else if (w == "tqdec")
            p.tabKind = RichTabStop::Decimal;
        else if (w == "tldot" || w == "tlmdot")
            p.tabLeader = u'.';
        else if (w == "tlhyph")
            p.tabLeader = u'-';
        else if (w == "tlul" || w == "tlth")
            p.tabLeader = u'_';
        else if (w == "tleq")
            p.tabLeader = u'=';
        else if (w == "tx" || w == "tb") {
            if (p.tabs.size() < 64)
                p.tabs.append({std::clamp(v, 0, MaxTwips) / TwipsPerPixel, p.tabKind, p.tabLeader});
            // The words for kind and leader come before their \tx and hold for that stop alone:
            // \tqr\tldot\tx1440 gives a right stop with dots at 96 pixels, and the next \tx a
            // plain left one.
            p.tabKind = RichTabStop::Left;
            p.tabLeader = QChar();
        } else if (w == "s")
            p.style = v;
        else if (w == "outlinelevel")
            p.outline = v;
        else if (w == "sl") {
            // Has no effect until \slmult says that it is a multiple of single spacing:
            // \sl360\slmult1 gives 360 / 240, that is 150 percent.
            fLineTwips = v;
        } else if (w == "slmult") {
            // A multiple of single spacing (240 twips); exact spacing is not kept.
            if (v == 1 && fLineTwips > 0)
                p.lineSpacing = std::clamp(qRound(fLineTwips * 100.0 / 240), 50, 500);
        } else if (w == "intbl")
            p.inTable = true;
        else if (w == "itap")
            p.nest = v;
        else
            return false;
        return true;
    }

    // The depth of the cell a paragraph of the state is in (1: a table of the part itself).
    int cellDepth() const { return std::clamp(fState.para.nest, 1, MaxTableDepth); }

    // Depths count from 1. Growing the list can move its elements, so a reference to a level must
    // not be used after a later call with a greater depth.
    static TableLevel& level(Part& part, int depth)
    {
        if (part.levels.size() < std::size_t(depth))
            part.levels.resize(std::size_t(depth));
        return part.levels[std::size_t(depth - 1)];
    }

    // Where the tables of a depth go: the part, or the cell open one depth higher.
    static QList<Block>& container(Part& part, int depth)
    {
        return depth == 1 ? part.blocks : level(part, depth - 1).cell;
    }

    // The row of a depth joins its table, which starts when none is open there.
    static void pushRow(Part& part, int depth)
    {
        // The level must exist before the reference is taken. container asks for a shallower
        // level, so it cannot grow the list under that reference.
        level(part, depth);
        TableLevel& l = part.levels[std::size_t(depth - 1)];
        Row row = std::move(l.row);
        l.row = Row();
        // A row without cells neither opens a table nor joins one, so writeTable gets at least one
        // cell in each row.
        if (row.cells.isEmpty())
            return;
        QList<Block>& into = container(part, depth);
        if (!l.tableOpen) {
            into.append(Block());
            l.tableOpen = true;
        }
        into.last().rows.append(row);
    }

    // The cell of a depth ends with the paragraph being read.
    void cellEnd(Part& part, int depth)
    {
        // Nested tables still open go into this cell first, then the paragraph that ends it, which
        // keeps their order. The level is fetched last because endParagraph may grow the list.
        closeTables(part, depth + 1);
        endParagraph(part, depth);
        TableLevel& l = level(part, depth);
        // Cells beyond the limit are dropped together with their content.
        if (l.row.cells.size() < MaxRtfColumns)
            l.row.cells.append({l.cell});
        l.cell.clear();
    }

    void rowEnd(Part& part, int depth)
    {
        closeTables(part, depth + 1);
        TableLevel& l = level(part, depth);
        // Copied and not moved: the definition stays in force, so a following row without its own
        // \trowd uses it again.
        l.row.defs = l.defs;
        l.row.header = l.header;
        l.row.gap = l.gap;
        // Paragraphs left after the last \cell become one more cell instead of running into the
        // next row.
        if (!l.cell.isEmpty()) {
            l.row.cells.append({l.cell});
            l.cell.clear();
        }
        pushRow(part, depth);
        // A \pard between the last \cell and \row has marked the part as touched. Without the
        // reset a part ending here would get an extra empty paragraph.
        part.touched = false;
    }

    // Words of outer tables work on level 1. Those of nested tables use the depth given by \itap
    // but at least 2, so \nestcell without \itap still ends a nested cell.
    void tableWord(const QByteArray& w, int v)
    {
        Part& part = *fState.part;
        // A nested table's row is defined at its end, inside its own group.
        const int defDepth = fState.nestProps ? std::max(2, cellDepth()) : 1;
        if (w == "trowd") {
            TableLevel& l = level(part, defDepth);
            l.defs.clear();
            l.header = false;
            // Border words of paragraphs land in fCellDef too; clearing it here keeps them out of
            // the first cell of the row.
            fCellDef = CellDef();
        } else if (w == "trgaph")
            level(part, defDepth).gap = std::clamp(v, 0, 2000);
        else if (w == "trhdr")
            level(part, defDepth).header = true;
        else if (w == "cellx") {
            // \cellx comes last in a cell's definition: it stores what the words before it set,
            // and the next cell starts from defaults. Beyond the limit nothing is stored, but the
            // clearing still takes place.
            TableLevel& l = level(part, defDepth);
            if (l.defs.size() < MaxRtfColumns) {
                fCellDef.right = clampTwips(v);
                l.defs.append(fCellDef);
            }
            fCellDef = CellDef();
        } else if (w == "clmgf")
            fCellDef.hFirst = true;
        else if (w == "clmrg")
            fCellDef.hMerged = true;
        else if (w == "clvmgf")
            fCellDef.vFirst = true;
        else if (w == "clvmrg")
            fCellDef.vMerged = true;
        else if (w == "clcbpat")
            fCellDef.background = v;
        else if (w == "clvertalc")
            fCellDef.valign = QTextCharFormat::AlignMiddle;
        else if (w == "clvertalb")
            fCellDef.valign = QTextCharFormat::AlignBottom;
        else if (const auto b = BorderWords().find(w); b != BorderWords().end())
            fCellDef.border = b->second;
        else if (w == "brdrw")
            fCellDef.borderTwips = std::clamp(v, 0, 255);
        else if (w == "brdrcf")
            fCellDef.borderColor = v;
        else if (w == "cell")
            cellEnd(part, 1);
        else if (w == "nestcell")
            cellEnd(part, std::max(2, cellDepth()));
        else if (w == "row")
            rowEnd(part, 1);
        else if (w == "nestrow")
            rowEnd(part, std::max(2, cellDepth()));
    }

    void picture(const QByteArray& w, int v)
    {
        if (w == "pngblip")
            fPicture.png = true;
        else if (w == "jpegblip")
            fPicture.jpeg = true;
        else if (w == "picw")
            fPicture.picw = v;
        else if (w == "pich")
            fPicture.pich = v;
        else if (w == "picwgoal")
            fPicture.goalw = clampTwips(v);
        else if (w == "pichgoal")
            fPicture.goalh = clampTwips(v);
        else if (w == "picscalex")
            fPicture.scalex = std::clamp(v, 1, 1000);
        else if (w == "picscaley")
            fPicture.scaley = std::clamp(v, 1, 1000);
    }

    void endPicture()
    {
        if (fPicture.tooLarge || !(fPicture.png || fPicture.jpeg))
            return; // metafiles and bitmaps of older writers are not kept
        // Raw bytes from \bin are used as they are. Hex digits are filtered first, since other
        // characters may stand between them.
        QByteArray data = fPicture.binary;
        if (data.isEmpty()) {
            QByteArray hex;
            hex.reserve(fPicture.hex.size());
            for (const char c : fPicture.hex)
                if (std::isxdigit(static_cast<unsigned char>(c)))
                    hex += c;
            data = QByteArray::fromHex(hex);
        }
        // The first bytes decide the format and not the control word: JPEG data announced by
        // \pngblip is still kept.
        const bool png = data.startsWith("\x89PNG"), jpeg = data.startsWith("\xFF\xD8");
        if (!png && !jpeg)
            return;
        // Only a picture that reads is kept; its size is read from its header, not decoded.
        QBuffer buffer(&data);
        QImageReader image(&buffer);
        if (!image.canRead() || !image.size().isValid())
            return;
        Run r;
        r.kind = Run::Picture;
        r.chr = fState.chr;
        r.picture = data;
        // The goal size in twips is preferred; without it \picw and \pich are taken as pixels. A
        // goal of 1440 scaled to 50 percent gives 1440 / 15 * 50 / 100 = 48 pixels.
        const double w =
            (fPicture.goalw > 0 ? fPicture.goalw / TwipsPerPixel : fPicture.picw) * fPicture.scalex / 100.0;
        const double h =
            (fPicture.goalh > 0 ? fPicture.goalh / TwipsPerPixel : fPicture.pich) * fPicture.scaley / 100.0;
        r.size = QSizeF(std::max(0.0, w), std::max(0.0, h));
        addRun(r);
    }

    void endStyleEntry()
    {
        // A number met again replaces the earlier style. Once 4096 styles are stored, further
        // entries are ignored.
        if (fStyleEntry.number >= 0 && fStyleEntries.size() < 4096)
            fStyleEntries[fStyleEntry.number] = fStyleEntry.entry;
        fStyleEntry = {};
    }

    // The first word of the instruction in capitals: page \* MERGEFORMAT gives PAGE. An index
    // outside the list gives an empty string, so text outside fields can be asked about as well.
    QString fieldKind(int field) const
    {
        if (field < 0 || field >= int(fFields.size()))
            return {};
        const QString inst = fFields[std::size_t(field)].instruction.trimmed();
        return inst.section(u' ', 0, 0, QString::SectionSkipEmpty).toUpper();
    }

    // The target is the first quoted text, up to the end if the closing quote is missing, or else
    // the second word: HYPERLINK "page.htm" gives page.htm. Fields of another kind give an empty
    // link, and their result stays plain text.
    QString fieldLink(int field) const
    {
        if (fieldKind(field) != u"HYPERLINK"_s)
            return {};
        const QString inst = fFields[std::size_t(field)].instruction.trimmed();
        const qsizetype q = inst.indexOf(u'"');
        if (q >= 0) {
            const qsizetype e = inst.indexOf(u'"', q + 1);
            return inst.mid(q + 1, e < 0 ? -1 : e - q - 1);
        }
        return inst.section(u' ', 1, 1, QString::SectionSkipEmpty);
    }

    // The label takes the formatting in force at the call: that of the result group when called
    // for \fldrslt, that of the surrounding text when called from endField.
    void emitField(int field)
    {
        if (field < 0 || field >= int(fFields.size()) || fFields[std::size_t(field)].emitted)
            return;
        fFields[std::size_t(field)].emitted = true;
        Run r;
        r.kind = Run::Field;
        r.chr = fState.chr;
        r.pageCount = fieldKind(field) == u"NUMPAGES"_s;
        addRun(r);
    }

    // Covers page fields without a result group; for the others emitField finds the field already
    // written and does nothing.
    void endField(int field)
    {
        const QString kind = fieldKind(field);
        if (kind == u"PAGE"_s || kind == u"NUMPAGES"_s)
            emitField(field);
    }

    // --- content ---------------------------------------------------------------------------

    void touch()
    {
        if (fState.dest == Dest::Text || fState.dest == Dest::FieldResult)
            fState.part->touched = true;
    }

    void text(const QString& s)
    {
        if (skipping() || s.isEmpty())
            return;
        // Characters from plain text, escapes and control words meet here, so the destination
        // alone decides whether they name a font or style, extend an instruction or become a run.
        switch (fState.dest) {
        case Dest::FontTable: {
            // A font's entry ends with ';'; the next \f starts another.
            QString& name = fFonts[fFontNo].name;
            for (const QChar ch : s) {
                if (ch == u';')
                    fFontDone = true;
                else if (!fFontDone && name.size() < 64)
                    name += ch;
            }
            return;
        }
        case Dest::ColorTable:
            // A semicolon ends an entry even when it is empty: ;\red255; makes entry 0 automatic
            // and entry 1 red, so that \cf1 is red.
            for (const QChar ch : s)
                if (ch == u';' && fColors.size() < 4096) {
                    fColors.append(fColorPending);
                    fColorPending = QColor();
                }
            return;
        case Dest::StyleSheet:
            for (const QChar ch : s)
                if (ch == u';')
                    endStyleEntry();
                else if (fStyleEntry.entry.name.size() < 64)
                    fStyleEntry.entry.name += ch;
            return;
        case Dest::FieldInst:
            // The length is tested before the text is added, so the last piece may exceed the
            // limit; after that the instruction stops growing.
            if (fState.field >= 0 && fFields[std::size_t(fState.field)].instruction.size() < 1024)
                fFields[std::size_t(fState.field)].instruction += s;
            return;
        case Dest::Text:
        case Dest::FieldResult: break;
        default: return;
        }
        Run r;
        r.text = s;
        r.chr = fState.chr;
        // Looked up for each piece of text, as the result may be split into several groups with
        // their own formatting.
        if (fState.dest == Dest::FieldResult)
            r.link = fieldLink(fState.field);
        addRun(r);
    }

    // Words and braces cut the text into pieces, so a piece with the same look and link joins the
    // run before it. Pictures and fields stay runs of their own and separate the text around them.
    void addRun(const Run& r)
    {
        Part& part = *fState.part;
        part.touched = true;
        Para& p = part.current;
        if (r.kind == Run::Text && !p.runs.isEmpty()) {
            Run& last = p.runs.last();
            if (last.kind == Run::Text && last.link == r.link && sameChar(last.chr, r.chr)) {
                last.text += r.text;
                return;
            }
        }
        p.runs.append(r);
    }

    // Must cover every field of CharState: one left out would let addRun merge runs that differ in
    // it, and the second would lose its look.
    static bool sameChar(const CharState& a, const CharState& b)
    {
        return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic
               && a.underline == b.underline && a.strike == b.strike && a.color == b.color
               && a.background == b.background && a.up == b.up && a.down == b.down && a.super == b.super
               && a.sub == b.sub;
    }

    // Depth 0 is the part itself. Tables deeper than the paragraph are closed before it is added,
    // so they come before it in the list of blocks and later rows start a new table.
    void paragraphEnd()
    {
        if (skipping() || (fState.dest != Dest::Text && fState.dest != Dest::FieldResult))
            return;
        Part& part = *fState.part;
        const int depth = fState.para.inTable ? cellDepth() : 0;
        closeTables(part, depth + 1);
        endParagraph(part, depth);
    }

    // The tables from a depth down end; a row that never got its \row is kept with the
    // definitions seen. The deepest go first, into the cells that hold them.
    static void closeTables(Part& part, int from)
    {
        // With levels 1 to 3 in use and from at 2, the row of level 3 goes into the open cell of
        // level 2, then that cell's row into the cell of level 1, which stays open.
        for (int depth = int(part.levels.size()); depth >= std::max(1, from); --depth) {
            TableLevel& l = part.levels[std::size_t(depth - 1)];
            if (!l.row.cells.isEmpty() || !l.cell.isEmpty()) {
                if (!l.cell.isEmpty())
                    l.row.cells.append({l.cell});
                l.cell.clear();
                l.row.defs = l.defs;
                pushRow(part, depth);
            }
            // Cleared even when no row was pending, since the table may have ended with a proper
            // \row.
            part.levels[std::size_t(depth - 1)].tableOpen = false;
        }
    }

    // A paragraph of the part (depth 0) or of the cell open at a depth.
    void endParagraph(Part& part, int depth)
    {
        Para p = std::move(part.current);
        part.current = Para();
        p.para = fState.para;
        p.mark = fState.chr;
        // A paragraph inside a cell does not use up the break; it waits for the next one outside
        // tables.
        if (fBreakNext && depth == 0) {
            p.para.pageBreak = true;
            fBreakNext = false;
        }
        if (depth > 0)
            level(part, depth).cell.append({p, {}});
        else
            part.blocks.append({p, {}});
        part.touched = false;
    }

    // The part's last paragraph, which needs no \par, takes the look of the state now.
    void endPart(Part& part)
    {
        // After a final \par nothing is touched and no run is waiting, so no empty paragraph is
        // added.
        if (part.touched || !part.current.runs.isEmpty()) {
            const int depth = fState.para.inTable ? cellDepth() : 0;
            closeTables(part, depth + 1);
            endParagraph(part, depth);
        }
        closeTables(part, 1);
    }

    // --- writing ---------------------------------------------------------------------------

    QColor color(int index) const
    {
        // Entry 0 is the reader's automatic colour.
        return index > 0 && index < fColors.size() ? fColors[index] : QColor();
    }

    RichTextStyle textStyle(const CharState& c, bool link) const
    {
        RichTextStyle s;
        const auto it = fFonts.find(c.font < 0 ? fDefaultFont : c.font);
        // A font that is not in the table or has no name leaves the family that RichTextStyle
        // starts with.
        if (it != fFonts.end() && !it->second.name.trimmed().isEmpty())
            s.fontFamily = it->second.name.trimmed();
        s.pointSize = c.halfPoints / 2.0;
        s.bold = c.bold;
        s.italic = c.italic;
        s.underline = c.underline;
        s.strikeOut = c.strike;
        const QColor fore = color(c.color);
        // Automatic text colour becomes black, while an automatic background stays an invalid
        // colour.
        s.color = fore.isValid() ? fore : QColor(0, 0, 0);
        s.background = color(c.background);
        if (c.up > 0)
            s.verticalOffset = qRound(c.up * 100.0 / c.halfPoints);
        else if (c.down > 0)
            s.verticalOffset = -qRound(c.down * 100.0 / c.halfPoints);
        else if (c.super)
            s.verticalOffset = 33;
        else if (c.sub)
            s.verticalOffset = -33;
        s.link = link;
        s.standard = false;
        return s;
    }

    RichParaStyle paraStyle(const ParaState& p) const
    {
        RichParaStyle s;
        const auto it = fStyleEntries.find(p.style);
        if (it != fStyleEntries.end() && p.style != 0)
            s.name = it->second.name.trimmed();
        // The paragraph's own level wins and the style's is used without one. RTF levels 0 to 8
        // become 1 to 9; anything else becomes 0.
        int outline = p.outline;
        if (outline < 0 && it != fStyleEntries.end())
            outline = it->second.outline;
        s.outlineLevel = outline >= 0 && outline < 9 ? outline + 1 : 0;
        s.alignment = p.alignment;
        s.spaceBefore = p.sb / TwipsPerPixel;
        s.spaceAfter = p.sa / TwipsPerPixel;
        s.leftIndent = p.li / TwipsPerPixel;
        s.rightIndent = p.ri / TwipsPerPixel;
        s.firstIndent = p.fi / TwipsPerPixel;
        s.tabs = p.tabs;
        s.lineSpacing = p.lineSpacing;
        s.standard = false;
        return s;
    }

    // Equal looks share one number. After collectStyles these calls find the style already in the
    // table.
    int textNo(const CharState& c, bool link) { return fStyles->findOrAddText(textStyle(c, link)); }
    int paraNo(const ParaState& p) { return fStyles->findOrAddPara(paraStyle(p)); }

    // Must ask for the same styles as writePara: a look first met while writing would enter the
    // table only after setStyles was called.
    void collectPara(const Para& p)
    {
        paraNo(p.para);
        textNo(p.mark, false);
        for (const Run& r : p.runs)
            textNo(r.chr, !r.link.isEmpty());
    }

    void collectStyles(const QList<Block>& blocks)
    {
        for (const Block& b : blocks) {
            if (b.rows.isEmpty())
                collectPara(b.para);
            for (const Row& row : b.rows)
                for (const Cell& cell : row.cells)
                    collectStyles(cell.blocks);
        }
    }

    void writePara(RichDocument& doc, QTextCursor& cursor, const Para& p)
    {
        doc.setParaStyle(cursor, paraNo(p.para));
        // Set for false too, because insertBlock gives the new block the format of the one before,
        // page break included.
        RichDocument::setPageBreakBefore(cursor, p.para.pageBreak);
        cursor.setBlockCharFormat(doc.charFormat(textNo(p.mark, false)));
        for (const Run& r : p.runs) {
            const int no = textNo(r.chr, !r.link.isEmpty());
            switch (r.kind) {
            case Run::Text: doc.insertText(cursor, r.text, no, r.link); break;
            case Run::Picture: doc.insertPicture(cursor, doc.addPicture(r.picture), r.size, no); break;
            case Run::Field: {
                // The label's name tells the page number from the page count; its text starts as
                // 1.
                RichLabel label;
                label.name = r.pageCount ? cPageCountName : cPageName;
                label.text = u"1"_s;
                label.protect = false;
                label.styleNo = no;
                doc.insertLabel(cursor, label);
                break;
            }
            }
        }
    }

    // Paragraphs and tables from the cursor's block on, which is still unwritten.
    void writeBlocks(RichDocument& doc, QTextCursor& cursor, const QList<Block>& blocks)
    {
        // A cleared document, a table cell and the place behind a table each offer an empty block.
        // The first paragraph fills it, since inserting another would leave an empty line above.
        bool fresh = true; // the cursor's block is still unwritten
        for (const Block& b : blocks) {
            if (!b.rows.isEmpty()) {
                writeTable(doc, cursor, b.rows);
                fresh = true;
                continue;
            }
            if (!fresh)
                cursor.insertBlock();
            writePara(doc, cursor, b.para);
            fresh = false;
        }
    }

    void writeTable(RichDocument& doc, QTextCursor& cursor, const QList<Row>& rows)
    {
        // The columns are the cells' right edges of every row together.
        // Each row's right edges rise: a cell without its definition or narrower than a pixel
        // takes an inch or a pixel.
        std::vector<std::vector<int>> rights(std::size_t(rows.size()));
        std::set<int> edges;
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            int at = 0;
            for (qsizetype c = 0; c < row.cells.size(); ++c) {
                // With the last edge at 3000, a defined edge of 2990 becomes 3015 and a cell
                // without definition ends at 4440. The edges have to rise, or a cell would have no
                // column of its own.
                const int right = c < row.defs.size() ? std::max(row.defs[c].right, at + 15) : at + 1440;
                rights[std::size_t(r)].push_back(right);
                edges.insert(right);
                at = right;
            }
        }
        // The set has sorted the edges and removed duplicates: rows with the edges 2000, 6000 and
        // 4000, 6000 give the three columns 2000, 4000, 6000.
        std::vector<int> cols(edges.begin(), edges.end());
        // Cells that would start behind the last column kept are not placed below, so their text
        // is left out.
        if (cols.size() > std::size_t(MaxRtfColumns))
            cols.resize(std::size_t(MaxRtfColumns));
        if (cols.empty())
            return;
        const int n = int(cols.size());
        QTextTableFormat tf;
        // The table has a single padding, so the gap of the first row serves for all rows.
        tf.setCellPadding(rows.first().gap / TwipsPerPixel);
        tf.setCellSpacing(0);
        tf.setBorderCollapse(true);
        // The table's border is the first one a cell has.
        CellDef border;
        for (const Row& row : rows)
            for (const CellDef& d : row.defs)
                if (border.border == QTextFrameFormat::BorderStyle_None)
                    border = d;
        int header = 0;
        // Counts the unbroken run of header rows at the top; a \trhdr further down has no effect.
        while (header < rows.size() && rows[header].header)
            ++header;
        tf.setHeaderRowCount(header);
        if (border.border == QTextFrameFormat::BorderStyle_None) {
            tf.setBorder(0);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        } else {
            tf.setBorder(std::max(1, border.borderTwips) / TwipsPerPixel);
            tf.setBorderStyle(border.border);
            if (const QColor c = color(border.borderColor); c.isValid())
                tf.setBorderBrush(c);
        }
        QList<QTextLength> widths;
        int left = 0;
        for (int c : cols) {
            // Edges become widths: the columns 2000, 4000, 6000 are 2000 twips, about 133 pixels,
            // each.
            widths.append(QTextLength(QTextLength::FixedLength, std::max(1, c - left) / TwipsPerPixel));
            left = c;
        }
        tf.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(int(rows.size()), n, tf);

        // The column where each cell starts and how many it takes.
        struct Placed
        {
            int col, span;
        };
        std::vector<std::vector<Placed>> placed(std::size_t(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            int col = 0;
            for (qsizetype c = 0; c < row.cells.size() && col < n; ++c) {
                const int right = rights[std::size_t(r)][std::size_t(c)];
                int end = col;
                // Takes columns up to the cell's right edge. Among the columns 2000, 4000, 6000 a
                // cell starting in column 1 with the edge 6000 takes columns 1 and 2, a span of 2.
                // The test against n stops a cell whose edge was cut off.
                while (end + 1 < n && cols[std::size_t(end)] < right)
                    ++end;
                placed[std::size_t(r)].push_back({col, end - col + 1});
                col = end + 1;
            }
        }
        for (int r = 0; r < rows.size(); ++r) {
            const Row& row = rows[r];
            const auto& pl = placed[std::size_t(r)];
            for (std::size_t c = 0; c < pl.size(); ++c) {
                const CellDef def = c < std::size_t(row.defs.size()) ? row.defs[qsizetype(c)] : CellDef();
                QTextTableCell cell = table->cellAt(r, pl[c].col);
                QTextCursor in = cell.firstCursorPosition();
                // A table inside the cell is written by the same call, down to the deepest level.
                writeBlocks(doc, in, row.cells[qsizetype(c)].blocks);
                // The cell's format is that of its first paragraph mark, which the text just set.
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                cf.setVerticalAlignment(def.valign);
                if (const QColor bg = color(def.background); bg.isValid())
                    cf.setBackground(bg);
                cell.setFormat(cf);
            }
        }
        // Merges after the text: a merged cell keeps the text of its first cell.
        for (int r = rows.size() - 1; r >= 0; --r) {
            const Row& row = rows[r];
            const auto& pl = placed[std::size_t(r)];
            for (std::size_t c = 0; c < pl.size(); ++c) {
                const CellDef def = c < std::size_t(row.defs.size()) ? row.defs[qsizetype(c)] : CellDef();
                int span = pl[c].span;
                // Horizontal merges of older writers: the following \clmrg cells join this one.
                if (def.hFirst)
                    for (std::size_t k = c + 1;
                         k < pl.size() && k < std::size_t(row.defs.size()) && row.defs[qsizetype(k)].hMerged; ++k)
                        span += pl[k].span;
                int rowSpan = 1;
                // The merge goes down while the next row has a cell that starts in the same column
                // and carries \clvmrg. Cells are matched by column and not by their index, because
                // rows may be divided differently.
                if (def.vFirst)
                    for (int below = r + 1; below < rows.size(); ++below) {
                        const auto& bp = placed[std::size_t(below)];
                        const auto at =
                            std::find_if(bp.begin(), bp.end(), [&](const Placed& p) { return p.col == pl[c].col; });
                        const qsizetype k = at - bp.begin();
                        if (at == bp.end() || k >= rows[below].defs.size() || !rows[below].defs[k].vMerged)
                            break;
                        ++rowSpan;
                    }
                // The span is limited to the columns left in the row, so the merge cannot reach
                // outside the table.
                if (span > 1 || rowSpan > 1)
                    table->mergeCells(r, pl[c].col, rowSpan, std::min(span, n - pl[c].col));
            }
        }
        // Moves from the last cell to the block behind the table, which Qt keeps there;
        // writeBlocks puts the next paragraph or table into it.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }

    void writePart(RichDocument& doc, QTextDocument* target, const Part& part)
    {
        QTextCursor cursor(target);
        // Groups all insertions of the part into one change of the text document.
        cursor.beginEditBlock();
        writeBlocks(doc, cursor, part.blocks);
        cursor.endEditBlock();
    }

    QByteArrayView fIn;
    qsizetype fPos = 0;
    State fState;
    std::vector<State> fStack;
    // Open groups beyond MaxRtfDepth. While above 0, text and words are ignored and closing braces
    // are counted off here first.
    int fOverflow = 0;
    bool fStarred = false;
    int fSkipChars = 0;
    int fCodePage = 1252;
    int fDefaultFont = 0;
    std::map<int, FontEntry> fFonts;
    int fFontNo = 0;
    bool fFontDone = false;
    int fSheetDepth = 0;
    QList<QColor> fColors;
    QColor fColorPending;
    struct
    {
        // An entry without \s keeps 0, the number of RTF's default paragraph style.
        int number = 0;
        StyleEntry entry;
    } fStyleEntry;
    std::map<int, StyleEntry> fStyleEntries;
    PictureState fPicture;
    std::vector<Field> fFields;
    RichPageSetup fPage;
    // Outside the saved state because \sl alone says nothing yet; it waits here for \slmult.
    int fLineTwips = 0;
    bool fBreakNext = false;
    CellDef fCellDef;
    // State.part points at these members, so the reader must stay in place while it reads.
    Part fBody, fHeader, fFooter;
    RichStyleTable* fStyles = nullptr;
};

} // namespace

// The stream is read to its end before the document is touched. Input that does not begin as RTF
// throws from parse and leaves the document as it was.
void LoadRtf(RichDocument& document, QByteArrayView rtf)
{
    Reader reader(rtf);
    reader.parse();
    reader.write(document);
}

} // namespace kx
