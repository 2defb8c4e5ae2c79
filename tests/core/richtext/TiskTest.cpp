/*
 * Checks how tisk turns marked-up protocol lines into paragraphs, styled runs, labels and tables,
 * and how CheckSubst rewrites words. The tests feed lines in and read the outcome back from the
 * fixture's document through helpers such as plainText, topBlocks, runsOf and cellParagraphs. Text
 * styles live in a numbered table that codes select from or extend, and a style stays in force
 * across lines until a code changes it. Tables follow a fixed order: OpenHead, head lines,
 * CloseHead, body lines, CloseTable. Substitution has its own table, which can be edited in place,
 * loaded from a file or reset by LoadPrintSubst.
 */
#include "core/ProtocolFixture.h"

#include "core/app/Exceptions.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// ---------------------------------------------------------------------------------------------
// Lines outside tables

struct LineCase
{
    const char16_t* line;
    const char16_t* text; // the body's paragraphs joined by LF
};

// The test framework finds this overload by argument type and uses it to describe a failing case;
// the default would print raw bytes instead of the line.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.line).toStdString();
}

class TiskLine : public ProtocolTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(TiskLine, WritesTheExpectedText)
{
    tisk.AddLine(QString::fromUtf16(GetParam().line));
    EXPECT_EQ(plainText(doc()), QString::fromUtf16(GetParam().text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TiskLine, ::testing::Values(
    LineCase{u"a\\/\\/Sekce,1,2",   u""},
    LineCase{u"/\\/",               u""},
    LineCase{u"x/\\y",              u"xy"},
    LineCase{u"a/\\/b/\\c",         u"abc"},
    LineCase{u"a^^b",               u"a^b"},
    LineCase{u"^^",                 u"^"},
    LineCase{u"ab^Pcd^",            u"abcd"},
    LineCase{u"<Neco>text",         u""},
    LineCase{u"^1^BTučně^B^N",      u"Tučně"},
    LineCase{u"m^+2^#",             u"m2"},
    LineCase{u"^5t^0",              u"τ"}));
// clang-format on

TEST_F(ProtocolTest, EveryLineIsOneParagraphAndStylesCarryOn)
{
    // ^1 is not ended on this line, so the next line starts in style 1 and returns to style 0 only
    // at ^0.
    tisk.AddLine(u"/\\/^1Omezení:"_s);
    tisk.AddLine(u"dále^0 normální"_s);
    const QList<QTextBlock> blocks = topBlocks(doc());
    ASSERT_EQ(blocks.size(), 2);
    const QList<TextRun> first = runsOf(blocks[0]);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].text, u"Omezení:"_s);
    EXPECT_EQ(first[0].style, 1);
    const QList<TextRun> second = runsOf(blocks[1]);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].style, 1);
    EXPECT_EQ(second[1].style, 0);
}

TEST_F(ProtocolTest, SecondFormOfTheCaretSwitchesBold)
{
    // Bold is left on at the end of this line, so the ^B that opens the next line switches it off
    // again.
    tisk.AddLine(QString(QChar(0x88)) + u"Btučně"_s);
    const QList<TextRun> runs = runsOf(topBlocks(doc()).at(0));
    ASSERT_EQ(runs.size(), 1);
    const RichTextStyle& s = styles().text(runs[0].style);
    EXPECT_TRUE(s.bold);
    EXPECT_EQ(s.pointSize, 10);
    EXPECT_FALSE(s.standard);
    // Switching back finds style 0 again instead of adding a style.
    const int count = styles().textCount();
    tisk.AddLine(u"^Bzpět"_s);
    EXPECT_EQ(runsOf(topBlocks(doc()).at(1)).at(0).style, 0);
    EXPECT_EQ(styles().textCount(), count);
}

struct CodeCase
{
    const char16_t* line;
    int style;     // style of the last run, -1: a derived one
    bool bold, italic, underline;
    int offset;    // vertical offset of that style
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.line).toStdString();
}

class TiskCode : public ProtocolTest, public ::testing::WithParamInterface<CodeCase>
{
};

// Only the last run counts, since it shows what all the codes before it add up to. In ^3a^+2^+3^#b
// one ^# ends both raises and the text is back in style 3.
TEST_P(TiskCode, SelectsTheStyleOfTheLastRun)
{
    const CodeCase& c = GetParam();
    tisk.AddLine(QString::fromUtf16(c.line));
    const QList<TextRun> runs = runsOf(topBlocks(doc()).at(0));
    ASSERT_FALSE(runs.isEmpty());
    const int no = runs.last().style;
    // A derived style has no fixed number, so for -1 only its attributes are compared.
    if (c.style >= 0) {
        EXPECT_EQ(no, c.style);
    }
    const RichTextStyle& s = styles().text(no);
    EXPECT_EQ(s.bold, c.bold);
    EXPECT_EQ(s.italic, c.italic);
    EXPECT_EQ(s.underline, c.underline);
    EXPECT_EQ(s.verticalOffset, c.offset);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TiskCode, ::testing::Values(
    CodeCase{u"^9x^Ny",        0, false, false, false,   0},
    CodeCase{u"^Ex",           8, true,  true,  false,   0},
    CodeCase{u"^ix",          -1, false, true,  false,   0},
    CodeCase{u"^Ux",          -1, false, false, true,    0},
    CodeCase{u"^1x^Uy",       -1, true,  false, false,   0},
    CodeCase{u"^Ix^Iy",        0, false, false, false,   0},
    CodeCase{u"a^+2",         -1, false, false, false,  15},
    CodeCase{u"a^-2",         -1, false, false, false, -15},
    CodeCase{u"a^-2^#b",       0, false, false, false,   0},
    CodeCase{u"^#b",           0, false, false, false,   0},
    CodeCase{u"^3a^+2^+3^#b",  3, false, false, false,   0}));
// clang-format on

TEST_F(ProtocolTest, RaisedTextIsFourPointsSmallerAndASecondRaiseChangesNothing)
{
    // Style 0 has 10 points, so raised text has 10 - 4 = 6. Were the second ^+ to count again, the
    // 3 would get another style and with it a run of its own.
    tisk.AddLine(u"^+2^+3^#x"_s);
    const QList<TextRun> runs = runsOf(topBlocks(doc()).at(0));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].text, u"23"_s); // one run: both digits in the same style
    const RichTextStyle& raised = styles().text(runs[0].style);
    EXPECT_EQ(raised.pointSize, 6);
    EXPECT_EQ(raised.verticalOffset, 15);
    EXPECT_EQ(runs[1].style, 0);
}

TEST_F(ProtocolTest, AlignmentCodesActOnTheirOwnParagraph)
{
    tisk.AddLine(u"^9^CPožární bezpečnost staveb"_s);
    tisk.AddLine(u"^L"_s);
    // ^R stands behind the text, yet the whole paragraph is aligned. The next line falls back to
    // paragraph style 0, unlike text styles, which carry over.
    tisk.AddLine(u"vpravo^R"_s);
    tisk.AddLine(u"dál"_s);
    const QList<QTextBlock> blocks = topBlocks(doc());
    ASSERT_EQ(blocks.size(), 4);
    const auto alignment = [&](int i) { return styles().para(blocks[i].blockFormat().intProperty(RichParaStyleNo)).alignment; };
    EXPECT_EQ(alignment(0), Qt::AlignHCenter);
    EXPECT_EQ(blocks[0].blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(alignment(1), Qt::AlignLeft);
    EXPECT_EQ(blocks[1].text(), QString());
    EXPECT_EQ(alignment(2), Qt::AlignRight);
    EXPECT_EQ(blocks[3].blockFormat().intProperty(RichParaStyleNo), 0);
}

// ---------------------------------------------------------------------------------------------
// Placeholders

struct LabelCase
{
    const char16_t* placeholder;
    const char16_t* text;
    const char16_t* name;
    const char16_t* tag;
    const char16_t* hint;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.placeholder).toStdString();
}

class TiskLabel : public ProtocolTest, public ::testing::WithParamInterface<LabelCase>
{
};

// The placeholder is split at the dot: the name goes to name and tag, the number to TypeV, and the
// hint names types 1 to 3. Without a number TypeV is missing; for 7 it is kept, but the hint has
// no type line. The shown text of Hmotnost is cut to four letters and two dots, eight characters
// with its brackets.
TEST_P(TiskLabel, BecomesALabelWithItsDefinition)
{
    const LabelCase& c = GetParam();
    tisk.AddLine(u"^3před "_s + QString::fromUtf16(c.placeholder) + u" po"_s);
    const QList<RichLabel> labels = window.doc.labels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].text, QString::fromUtf16(c.text));
    EXPECT_EQ(labels[0].name, QString::fromUtf16(c.name));
    EXPECT_EQ(labels[0].tag, QString::fromUtf16(c.tag));
    EXPECT_EQ(labels[0].hint, QString::fromUtf16(c.hint));
    EXPECT_EQ(labels[0].styleNo, 3);
    EXPECT_TRUE(labels[0].protect);
    EXPECT_EQ(plainText(doc()), u"před "_s + QString::fromUtf16(c.text) + u" po"_s);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TiskLabel, ::testing::Values(
    LabelCase{u"‹Hmotnost.1›", u"‹Hmot..›",   u"Hmotnost", u"Hmotnost\tSirka=8\r\nTypeV=1\r\n", u"Jméno: Hmotnost\r\nTyp: číslo"},
    LabelCase{u"‹Pocet.2›",    u"‹Pocet›",    u"Pocet",    u"Pocet\tSirka=8\r\nTypeV=2\r\n",    u"Jméno: Pocet\r\nTyp: celé číslo"},
    LabelCase{u"‹Popis.3›",    u"‹Popis›",    u"Popis",    u"Popis\tSirka=8\r\nTypeV=3\r\n",    u"Jméno: Popis\r\nTyp: text"},
    LabelCase{u"‹Nazev›",      u"‹Nazev›",    u"Nazev",    u"Nazev\tSirka=8\r\n",               u"Jméno: Nazev\r\n"},
    LabelCase{u"‹X.7›",        u"‹X›",        u"X",        u"X\tSirka=8\r\nTypeV=7\r\n",        u"Jméno: X\r\n"}));
// clang-format on

TEST_F(ProtocolTest, EveryPlaceholderOfALineOutsideTablesBecomesALabel)
{
    tisk.AddLine(u"‹A› a ‹B› a ‹nedokončený"_s);
    ASSERT_EQ(window.doc.labels().size(), 2);
    EXPECT_EQ(plainText(doc()), u"‹A› a ‹B› a ‹nedokončený"_s);
}

TEST_F(ProtocolTest, PlaceholderWithATypeThatIsNoNumberRaises)
{
    EXPECT_THROW(tisk.AddLine(u"‹Hmotnost.x›"_s), EConvertError);
}

// ---------------------------------------------------------------------------------------------
// Tables

struct WidthCase
{
    // Pairs of numbers with a tab between them; the one before the comma is the column's share of
    // the width. An empty field ends the list, as the case with the single width 640 shows.
    const char16_t* columns;
    QList<int> widths;
};

void PrintTo(const WidthCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.columns).toStdString();
}

class TableWidths : public ProtocolTest, public ::testing::WithParamInterface<WidthCase>
{
};

// Widths are shares of 640, and the expected figures match rounding each column but the first and
// giving the first what is left. Three equal columns give 213, 213 and 640 - 426 = 214. Exact
// halves go to the even number: 253 of 256 is 632.5 and becomes 632, 255 of 256 is 637.5 and
// becomes 638.
TEST_P(TableWidths, AddUpTo640)
{
    tisk.Converter().AddLine(u"<CreateTable>\t-1\t"_s + QString::fromUtf16(GetParam().columns));
    QTextTable* t = tisk.Converter().Table();
    ASSERT_NE(t, nullptr);
    QList<int> widths;
    // The constraints hold percentages, and 100 percent stand for 640, hence the factor 6.4: 50
    // becomes 320.
    for (const QTextLength& l : t->format().columnWidthConstraints())
        widths.append(qRound(l.rawValue() * 6.4));
    EXPECT_EQ(widths, GetParam().widths);
    EXPECT_EQ(t->rows(), 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TableWidths, ::testing::Values(
    WidthCase{u"1,1\t1,1\t1,1\t",                 {214, 213, 213}},
    WidthCase{u"10,1\t20,1\t10,1\t20,1\t",        {107, 213, 107, 213}},
    WidthCase{u"1,0\t2,0\t",                      {213, 427}},
    WidthCase{u"1,0\t1,0\t1,0\t1,0\t1,0\t1,0\t",  {105, 107, 107, 107, 107, 107}},
    WidthCase{u"1,0\t1,0\t1,0\t1,0\t1,0\t1,0\t1,0", {94, 91, 91, 91, 91, 91, 91}},
    WidthCase{u"1,0\t255,0\t",                    {2, 638}},
    WidthCase{u"3,0\t253,0\t",                    {8, 632}},
    WidthCase{u"5,2\t\t7,0\t",                    {640}},
    WidthCase{u"0,0\t0,0\t",                      {320, 320}}));
// clang-format on

TEST_F(ProtocolTest, OpenHeadLeavesOutColumnsOfWidthZero)
{
    // The middle column has no width and disappears; 10 and 30 of the remaining 40 make 25 and 75
    // percent.
    tisk.OpenHead({tTisk::AsTab(10, tbaLeft, tblNone), tTisk::AsTab(0, tbaCenter, tblNone),
                   tTisk::AsTab(30, tbaCenter, tblDotted)},
                  -1);
    QTextTable* t = tisk.Converter().Table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns(), 2);
    EXPECT_EQ(t->format().columnWidthConstraints().at(0).rawValue(), 25);
    EXPECT_EQ(t->format().columnWidthConstraints().at(1).rawValue(), 75);
}

TEST_F(ProtocolTest, SixteenColumnsMakeASixteenColumnTable)
{
    QList<rTabs> tabs;
    for (int i = 0; i < 16; ++i)
        tabs.append(tTisk::AsTab(1, tbaCenter, tblNone));
    tisk.OpenHead(tabs, -1);
    ASSERT_NE(tisk.Converter().Table(), nullptr);
    EXPECT_EQ(tisk.Converter().Table()->columns(), 16);
}

TEST_F(ProtocolTest, TableCommandsWithBadNumbersRaise)
{
    EXPECT_THROW(tisk.Converter().AddLine(u"<CreateTable>\tx\t1,1\t"_s), EConvertError);
    EXPECT_THROW(tisk.Converter().AddLine(u"<CreateTable>\t2\t1,a\t"_s), EConvertError);
    EXPECT_THROW(tisk.Converter().AddLine(u"<CreateTable>\t2\t1\t"_s), EConvertError);
}

class TableTest : public ProtocolTest
{
protected:
    // Alignments left, centre and right are chosen so that column c uses paragraph style c, which
    // the body row test relies on. The head is still open on return.
    void openThreeColumns()
    {
        tisk.OpenHead({tTisk::AsTab(2, tbaLeft, tblNone), tTisk::AsTab(1, tbaCenter, tblNone),
                       tTisk::AsTab(1, tbaRight, tblNone)},
                      -1);
        table = tisk.Converter().Table();
        ASSERT_NE(table, nullptr);
    }
    // Points into the document, which owns the table. Once CloseTable has removed a table with
    // nothing in it, the pointer must not be used any more.
    QTextTable* table = nullptr;
};

// The second head line adds to the same head row instead of starting another. A column that no
// head line reached keeps its single empty paragraph.
TEST_F(TableTest, HeadLinesStackParagraphsInTheHeadCells)
{
    openThreeColumns();
    tisk.AddHeadLine(u"C\tD"_s);
    tisk.AddHeadLine(u"^BA\tB^B"_s);
    tisk.CloseHead();
    EXPECT_EQ(cellParagraphs(table, 0, 0), (QStringList{u"C"_s, u"A"_s}));
    EXPECT_EQ(cellParagraphs(table, 0, 1), (QStringList{u"D"_s, u"B"_s}));
    EXPECT_EQ(cellParagraphs(table, 0, 2), QStringList{QString()});
    // Head text is in the head style and never bold from the removed toggles.
    const QTextTableCell cell = table->cellAt(0, 1);
    const QList<TextRun> runs = runsOf(cell.lastCursorPosition().block());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].style, 2);
    EXPECT_EQ(cell.format().background().color(), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(cell.format().toTableCellFormat().verticalAlignment(), QTextCharFormat::AlignMiddle);
}

// The head line becomes Plocha [m^+2^#] before it is written, which splits it into three runs:
// head style, raised 2, head style again.
TEST_F(TableTest, HeadLinesGoThroughThePrintSubstitution)
{
    openThreeColumns();
    tisk.AddHeadLine(u"Plocha [m2]"_s);
    tisk.CloseHead();
    const QList<TextRun> runs = runsOf(table->cellAt(0, 0).firstCursorPosition().block());
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, u"Plocha [m"_s);
    EXPECT_EQ(runs[1].text, u"2"_s);
    EXPECT_EQ(styles().text(runs[1].style).verticalOffset, 15);
    EXPECT_EQ(runs[2].text, u"]"_s);
    EXPECT_EQ(runs[2].style, 2);
}

// While the table is open it has one row more than it keeps: head, three filled rows and an empty
// one make 5, and CloseTable brings that to 4. In the line of four fields the last has no column
// and doesn't spill into the third cell.
TEST_F(TableTest, BodyRowsGrowTheTableAndEmptyRowsGoAtTheEnd)
{
    openThreeColumns();
    tisk.AddHeadLine(u"A\tB\tC"_s);
    tisk.CloseHead();
    EXPECT_TRUE(tisk.IsInTable());
    tisk.AddLine(u"x"_s);
    tisk.AddLine(u"———————"_s);
    tisk.AddLine(QString());
    tisk.AddLine(u"1\t2\t3\tnavíc"_s);
    tisk.AddLine(u"\t\tjen třetí"_s);
    EXPECT_EQ(table->rows(), 5);
    tisk.CloseTable();
    EXPECT_FALSE(tisk.IsInTable());
    ASSERT_EQ(tablesOf(doc()).size(), 1);
    ASSERT_EQ(table->rows(), 4);
    EXPECT_EQ(cellParagraphs(table, 1, 0), QStringList{u"x"_s});
    EXPECT_EQ(cellParagraphs(table, 1, 1), QStringList{QString()});
    EXPECT_EQ(cellParagraphs(table, 2, 2), QStringList{u"3"_s});
    EXPECT_EQ(cellParagraphs(table, 3, 2), QStringList{u"jen třetí"_s});
    // Body cells take their column's paragraph style.
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(table->cellAt(2, c).firstCursorPosition().blockFormat().intProperty(RichParaStyleNo), c);
    EXPECT_FALSE(table->cellAt(2, 0).format().background().style() != Qt::NoBrush);
}

// A label shows in the cell's text as one object replacement character, so the first cell reads as
// that character followed by ‹B› as plain text. Outside tables each closed placeholder becomes a
// label.
TEST_F(TableTest, OnlyTheFirstPlaceholderOfACellIsALabel)
{
    openThreeColumns();
    tisk.CloseHead();
    tisk.AddLine(u"‹A›‹B›\t‹C›"_s);
    tisk.CloseTable();
    const QList<RichLabel> labels = window.doc.labels();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].name, u"A"_s);
    EXPECT_EQ(labels[1].name, u"C"_s);
    ASSERT_EQ(table->rows(), 1); // the empty head row went
    EXPECT_EQ(cellParagraphs(table, 0, 0), QStringList{QString(QChar::ObjectReplacementCharacter) + u"‹B›"_s});
    EXPECT_EQ(cellParagraphs(table, 0, 1), QStringList{QString(QChar::ObjectReplacementCharacter)});
}

// CloseTable acts only once the head is closed. Until then FillTable stays 1 and IsInTable stays
// false, though a table exists.
TEST_F(TableTest, CloseTableWithoutCloseHeadDoesNothing)
{
    openThreeColumns();
    tisk.CloseTable();
    EXPECT_EQ(tisk.Converter().FillTable(), 1);
    EXPECT_FALSE(tisk.IsInTable());
}

// <opentable> sent to the converter does the work of CloseHead here and <endtable> that of
// CloseTable, both in small letters. <Nic> inside the table produces no row.
TEST_F(TableTest, SmallLetterEndTableClosesAndOtherCommandsProduceNothing)
{
    openThreeColumns();
    tisk.Converter().AddLine(u"<opentable>"_s);
    tisk.AddLine(u"a\tb"_s);
    tisk.AddLine(u"<Nic>"_s);
    tisk.Converter().AddLine(u"<endtable>"_s);
    EXPECT_EQ(tisk.Converter().FillTable(), 0);
    tisk.AddLine(u"za tabulkou"_s);
    ASSERT_EQ(table->rows(), 1); // the empty head row went
    EXPECT_EQ(cellParagraphs(table, 0, 0), QStringList{u"a"_s});
    EXPECT_EQ(plainText(doc()), u"\n\nza tabulkou"_s);
}

// There is no head text and only an empty body line, so no row is worth keeping and CloseTable
// removes the whole table. The table member is stale from then on, which is why the checks go
// through doc().
TEST_F(TableTest, ATableWithNothingInItDisappears)
{
    tisk.AddLine(u"před"_s);
    openThreeColumns();
    tisk.CloseHead();
    tisk.AddLine(QString());
    tisk.CloseTable();
    EXPECT_TRUE(tablesOf(doc()).isEmpty());
    tisk.AddLine(u"po"_s);
    EXPECT_TRUE(plainText(doc()).startsWith(u"před\n"_s));
    EXPECT_TRUE(plainText(doc()).endsWith(u"\npo"_s));
}

// ---------------------------------------------------------------------------------------------
// Protocol frame

TEST_F(ProtocolTest, EndDocReportsTheElapsedTime)
{
    tisk.BeginDoc();
    tisk.Clear();
    tisk.AddLine(u"^9^CPožární bezpečnost staveb"_s);
    tisk.EndDoc();
    ASSERT_EQ(window.hints.size(), 1);
    // Hours may have any number of digits, while minutes and seconds need two; the anchors rule
    // out extra text around the time.
    EXPECT_TRUE(QRegularExpression(u"^Výstup vytvořen za \\d+:\\d\\d:\\d\\d$"_s).match(window.hints[0]).hasMatch())
        << window.hints[0].toStdString();
}

TEST_F(ProtocolTest, ClearEmptiesTheDocumentAndKeepsTheStyles)
{
    tisk.AddLine(u"^Btext"_s);
    const int count = styles().textCount();
    tisk.Clear();
    EXPECT_TRUE(doc()->isEmpty());
    EXPECT_EQ(styles().textCount(), count);
}

TEST_F(ProtocolTest, WriterAsksFontsOfTheFontSource)
{
    struct Fonts : ProtocolFontSource
    {
        void ReadFont(int index, QFont& font, QColor& color) const override
        {
            if (index == 3) {
                font.setFamily(u"Courier"_s);
                font.setPointSizeF(9);
                color = QColor(0, 0, 255);
            }
        }
    } fonts;
    const RichStyleTable t = ProtocolStyleTable(&fonts);
    ASSERT_EQ(t.textCount(), 12);
    ASSERT_EQ(t.paraCount(), 3);
    EXPECT_EQ(t.text(3).fontFamily, u"Courier"_s);
    EXPECT_EQ(t.text(3).pointSize, 9);
    EXPECT_EQ(t.text(3).color, QColor(0, 0, 255));
    EXPECT_EQ(t.text(8).background, QColor(255, 0, 0));
    EXPECT_EQ(t, ProtocolStyleTable(&fonts));
    const RichStyleTable d = ProtocolStyleTable();
    EXPECT_EQ(d.text(3).fontFamily, u"Arial"_s);
    EXPECT_EQ(d.text(9).pointSize, 14);
    EXPECT_EQ(d.text(10).verticalOffset, 15);
    EXPECT_EQ(d.text(11).verticalOffset, -15);
    EXPECT_EQ(d.para(0).tabs.size(), 2);
    EXPECT_EQ(d.para(1).alignment, Qt::AlignHCenter);
}

// ---------------------------------------------------------------------------------------------
// Print substitution

struct SubstCase
{
    const char16_t* line;
    const char16_t* result;
};

void PrintTo(const SubstCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.line).toStdString();
}

class PrintSubstitution : public ProtocolTest, public ::testing::WithParamInterface<SubstCase>
{
};

// A word counts only when its neighbours allow it: [m2] and (m2) are replaced and so is 2m2, but
// m2x, m2: and m2*m2 are left alone. kg/m2 turns into kg.m^+-2^#, slash included.
TEST_P(PrintSubstitution, ReplacesWholeWords)
{
    EXPECT_EQ(CheckSubst(QString::fromUtf16(GetParam().line)), QString::fromUtf16(GetParam().result));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PrintSubstitution, ::testing::Values(
    SubstCase{u"Plocha m2",          u"Plocha m^+2^#"},
    SubstCase{u"Plocha m2x",         u"Plocha m2x"},
    SubstCase{u"S [m2]",             u"S [m^+2^#]"},
    SubstCase{u"Tau em",             u"^5t^0^-em^#"},
    SubstCase{u"Tau",                u"^5t^0"},
    SubstCase{u"Taux",               u"Taux"},
    SubstCase{u"2m2",                u"2m^+2^#"},
    SubstCase{u"m2:",                u"m2:"},
    SubstCase{u"m2*m2",              u"m2*m2"},
    SubstCase{u"(m2)",               u"(m^+2^#)"},
    SubstCase{u"pn [kg/m2]",         u"p^-n^# [kg.m^+-2^#]"},
    SubstCase{u"kg/min/m2",          u"kg.min^+-1^#.m^+-2^#"},
    SubstCase{u"v [m/s]",            u"v [m.s^+-1^#]"},
    SubstCase{u"Gama",               u"^5g^0"},
    SubstCase{u"P_1 a P_2",          u"p^-1^# a p^-2^#"},
    SubstCase{u"K_",                 u"K^-_^#"},
    SubstCase{u"pvyp=1",             u"p^-vyp^#=1"},
    SubstCase{u"m2 m2 m2",           u"m^+2^# m^+2^# m^+2^#"},
    SubstCase{u"",                   u""}));
// clang-format on

TEST_F(ProtocolTest, BuiltInTableHasFortyEntriesInOrder)
{
    LoadPrintSubst();
    ASSERT_EQ(SubstRozm().size(), 40);
    // The longer name has to come before Tau: entries work in table order, and once Tau had been
    // replaced, Tau em would no longer be found.
    EXPECT_EQ(SubstRozm().first().name, u"Tau em"_s);
    EXPECT_EQ(SubstRozm().first().value, u"^5t^0^-em^#"_s);
    EXPECT_EQ(SubstRozm().last().name, u"P_2"_s);
}

TEST_F(ProtocolTest, SubstitutionFileReplacesTheTable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(u"Program.Print.subst.txt"_s);
    EXPECT_FALSE(InitPrintSubst(name)); // no file: the table stays
    EXPECT_EQ(SubstRozm().size(), 40);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // UTF-8 with a byte-order mark; a later entry of the same name takes the first one's value.
    f.write("\xEF\xBB\xBFobjem=V\xC3\xA1lec\r\nm3=m^+3^#\r\nOBJEM=nic\r\n");
    f.close();
    EXPECT_TRUE(InitPrintSubst(name));
    ASSERT_EQ(SubstRozm().size(), 3);
    // m2 stays as it is, because a loaded file replaces the built-in entries and doesn't add to
    // them.
    EXPECT_EQ(CheckSubst(u"objem m3 m2"_s), u"Válec m^+3^# m2"_s);
    // OBJEM gives Válec and not nic, since the repeated name takes the value of the first entry
    // although the two differ in case.
    EXPECT_EQ(CheckSubst(u"OBJEM"_s), u"Válec"_s);
}

TEST_F(ProtocolTest, AnEntryChangedInPlaceReplacesWithItsNewValue)
{
    LoadPrintSubst();
    EXPECT_EQ(CheckSubst(u"Tau em"_s), u"^5t^0^-em^#"_s);
    // Writes straight into the table without telling CheckSubst, so a result prepared from the
    // earlier value must not be used again.
    SubstRozm().first().value = u"tau-em"_s;
    EXPECT_EQ(CheckSubst(u"Tau em"_s), u"tau-em"_s);
    LoadPrintSubst();
    EXPECT_EQ(CheckSubst(u"Tau em"_s), u"^5t^0^-em^#"_s);
}

TEST_F(ProtocolTest, ATableThatFeedsItselfStopsAtTheLineBound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(u"Program.Print.subst.txt"_s);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Every entry doubles the words the one before it inserted: 2^60 words without the bound.
    QByteArray table;
    for (int i = 0; i < 60; ++i)
        table += "w=w w\r\n";
    f.write(table);
    f.close();
    ASSERT_TRUE(InitPrintSubst(name));
    const QString line = CheckSubst(u"w"_s);
    // The replacement that crosses the bound is still carried out, so the line ends slightly above
    // MaxSubstLine. One replacement turns w into w w and adds two characters, which keeps the
    // excess within 3.
    EXPECT_GT(line.size(), MaxSubstLine);
    EXPECT_LE(line.size(), MaxSubstLine + 3);
    EXPECT_TRUE(line.startsWith(u"w w w w"_s));
    LoadPrintSubst();
}

TEST_F(ProtocolTest, SubstitutionLooksOnlyIntoTheNext4096Characters)
{
    // 5000 characters put the following m2 beyond the 4096 that are searched. In the second line
    // the first m2 is replaced and the search goes on from there, which still doesn't reach the
    // last one.
    const QString filler(5000, u'x');
    EXPECT_EQ(CheckSubst(filler + u" m2"_s), filler + u" m2"_s);
    EXPECT_EQ(CheckSubst(u"m2 "_s + filler + u" m2"_s), u"m^+2^# "_s + filler + u" m2"_s);
}

} // namespace
} // namespace kx::test
