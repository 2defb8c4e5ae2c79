/*
 * Tests ParseString, which splits text with backslash codes into styled items and adds the styles
 * it needs to a style table. The table of cases compares a short written form of the items, made
 * by describe, so text, look and link of each run are checked in one string. The last test makes
 * several calls on the same items, styles and style number, because paragraph starts, line breaks
 * and an open style show only across calls.
 */
#include "core/richtext/RichDocument.h"
#include "report/FormattedText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The items as "text[look]" joined by "|": the look lists what differs from the base style
// (B bold, I italic, U underline, ^ superscript, _ subscript, sN size, cRRGGBB colour, kRRGGBB
// background, f=name font, L link to the tag).
QString describe(const ItemList& items, const RichStyleTable& styles)
{
    // Style 0 is the base that baseStyles adds first; size, colour and font are listed only where
    // they differ from it.
    const RichTextStyle& base = styles.text(0);
    QStringList out;
    for (const ReportItem& item : items) {
        const RichTextStyle& s = styles.text(item.styleNo);
        QString look;
        if (s.bold) look += u'B';
        if (s.italic) look += u'I';
        // The underline and colour of a link are left out, as L= already tells that the run is a
        // link.
        if (s.underline && !s.link) look += u'U';
        if (s.verticalOffset > 0) look += u'^';
        if (s.verticalOffset < 0) look += u'_';
        if (s.pointSize != base.pointSize) look += u's' + QString::number(s.pointSize);
        // The colour's name has the form #rrggbb; the first character is dropped and the rest put
        // in capitals, so red reads cFF0000.
        if (s.color != base.color && !s.link) look += u'c' + s.color.name().mid(1).toUpper();
        if (s.background.isValid()) look += u'k' + s.background.name().mid(1).toUpper();
        if (s.fontFamily != base.fontFamily) look += u"f="_s + s.fontFamily;
        if (s.link) look += u"L="_s + item.tag;
        QString text = item.text;
        // Marks a run that begins a new line, which the text alone would not show.
        if (item.lineBreak) text.prepend(u"⏎"_s);
        out.append(look.isEmpty() ? text : text + u'[' + look + u']');
    }
    return out.join(u'|');
}

// A table with a single text style, so that its number is 0 and any further style in it was made
// by parsing. The 10 points are what the s6 of raised and lowered text in the cases is seen
// against.
RichStyleTable baseStyles()
{
    RichStyleTable styles;
    RichTextStyle plain;
    plain.fontFamily = u"Arial"_s;
    plain.pointSize = 10;
    styles.addText(plain);
    return styles;
}

struct Case
{
    const char16_t* input;
    const char16_t* expected;
};

class ParseStringCase : public ::testing::TestWithParam<Case>
{
};

// In the cases a code works as a switch: in "a\bB\b c" the first \b turns bold on and the second
// turns it off. A code that cannot be read, such as \s without digits or \c with too few, must
// come back as ordinary text.
TEST_P(ParseStringCase, BuildsItems)
{
    RichStyleTable styles = baseStyles();
    ItemList items;
    // Goes in as the style to begin with and comes out as the one in force at the end; every case
    // begins with the base style.
    int style = 0;
    ParseString(items, styles, QString::fromUtf16(GetParam().input), false, -1, style);
    EXPECT_EQ(describe(items, styles), QString::fromUtf16(GetParam().expected)) << QString::fromUtf16(GetParam().input).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ParseStringCase, ::testing::Values(
    Case{u"a\\bB\\b c",                  u"a|B[B]| c"},
    Case{u"\\\\b",                       u"\\b"},
    Case{u"\\\\\\\\",                    u"\\\\"},
    Case{u"\\Bx\\b\\Iy",                 u"x[B]|y[I]"},
    Case{u"\\s12Text",                   u"Text[s12]"},
    Case{u"\\s9 Text",                   u"Text[s9]"},
    Case{u"\\s9xText",                   u"xText[s9]"},
    Case{u"\\sText",                     u"\\sText"},
    Case{u"\\s9x",                       u"x[s9]"},
    Case{u"\\s12",                       u"[s12]"},
    Case{u"\\cFF0000red",                u"red[cFF0000]"},
    Case{u"\\c12 34 56x",                u"x[c123456]"},
    Case{u"\\cFF00",                     u"\\cFF00"},
    Case{u"\\k00FF00pozadí",             u"pozadí[k00FF00]"},
    Case{u"\\f\"Courier New\"x",         u"x[f=Courier New]"},
    Case{u"\\fCourier",                  u"\\fCourier"},
    Case{u"\\f\"Bez konce",              u"\\f\"Bez konce"},
    Case{u"\\q zůstane",                 u"\\q zůstane"},
    Case{u"konec\\",                     u"konec\\"},
    Case{u"m\\n2\\n plochy",             u"m|2[^s6]| plochy"},
    Case{u"H\\d2\\nO",                   u"H|2[_s6]|O[^s6]"},
    Case{u"slovo www.example.cz konec", u"slovo |www.example.cz[L=http://www.example.cz]| konec"},
    Case{u"(jan@example.cz)",            u"(|jan@example.cz[L=mailto:jan@example.cz]|)"},
    Case{u"http://a.cz, https://b.cz",   u"http://a.cz[L=http://a.cz]|, |https://b.cz[L=https://b.cz]"},
    Case{u"",                            u""}
));
// clang-format on

TEST(FormattedTextTest, FirstItemStartsAParagraphOrANewLineAndStyleCarriesOver)
{
    RichStyleTable styles = baseStyles();
    ItemList items;
    int style = 0;
    // Bold is opened here and closed only at the end of the next call, so the second text is bold
    // without a code of its own. The 2 is the paragraph number the first item must take; the later
    // calls pass -1 and start no paragraph.
    ParseString(items, styles, u"\\bprvní"_s, false, 2, style);
    ParseString(items, styles, u"druhý\\b"_s, true, -1, style);
    ParseString(items, styles, u"třetí"_s, false, -1, style);
    EXPECT_EQ(describe(items, styles), u"první[B]|⏎druhý[B]|třetí"_s);
    EXPECT_TRUE(items[0].paraStart);
    EXPECT_EQ(items[0].paraNo, 2);
    EXPECT_FALSE(items[1].paraStart);
    EXPECT_FALSE(items[2].paraStart || items[2].lineBreak);
    // Turning bold off has to lead back to the base style itself, not to a new style that looks
    // the same.
    EXPECT_EQ(style, 0);
    // An empty line still adds one empty run, which carries the new line.
    ParseString(items, styles, QString(), true, -1, style);
    // Stops the test if the empty text added no item, since the next check reads the fourth one.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_TRUE(items[3].lineBreak && items[3].text.isEmpty());
    // Derived styles are shared: bold was made once.
    int bold = 0;
    // Adds 1 for each bold style in the table; a second one would mean that a derived style was
    // made again instead of found.
    for (int i = 0; i < styles.textCount(); ++i)
        bold += styles.text(i).bold;
    EXPECT_EQ(bold, 1);
    // A style made by parsing must not be marked as standard.
    EXPECT_FALSE(styles.text(items[0].styleNo).standard);
}

} // namespace
} // namespace kx::test
