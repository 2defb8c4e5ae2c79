/*
 * Checks that string lists survive being turned into text and back in three formats: comma text,
 * text with a chosen delimiter and quote, and text with one item per line. Rows of the first table
 * run in both directions, so they hold the exact spelling that the writer produces. Spellings that
 * the reader accepts but the writer would not produce go into the second table, which is only
 * read.
 */
#include "core/text/StringList.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

struct CommaCase
{
    // Becomes the suffix of the test name, so it must be unique within its table and made of
    // letters and digits.
    const char* name;
    QStringList list;
    QString text;
};

class CommaText : public ::testing::TestWithParam<CommaCase>
{
};

TEST_P(CommaText, WritesAndReadsBack)
{
    // An empty list and a list with one empty item must stay apart: the first gives empty text,
    // the second a pair of quotes. Two empty items need no quotes, because the comma already shows
    // them.
    EXPECT_EQ(kx::ToCommaText(GetParam().list), GetParam().text);
    // Reads the expected text, not the writer's output, so matching mistakes in both functions
    // cannot cancel out.
    EXPECT_EQ(kx::FromCommaText(GetParam().text), GetParam().list);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(StringList, CommaText, ::testing::Values(
    CommaCase{"Empty",          {},                                   u""_s},
    CommaCase{"OneEmpty",       {u""_s},                              u"\"\""_s},
    CommaCase{"TwoEmpty",       {u""_s, u""_s},                       u","_s},
    CommaCase{"Plain",          {u"a"_s, u"b"_s, u"c"_s},             u"a,b,c"_s},
    CommaCase{"EmptyInside",    {u"a"_s, u""_s, u"b"_s},              u"a,,b"_s},
    CommaCase{"EmptyFirst",     {u""_s, u"a"_s},                      u",a"_s},
    CommaCase{"TrailingEmpty",  {u"a"_s, u""_s},                      u"a,"_s},
    CommaCase{"Blank",          {u"a b"_s, u"c"_s},                   u"\"a b\",c"_s},
    CommaCase{"Comma",          {u"1,5"_s, u"2"_s},                   u"\"1,5\",2"_s},
    CommaCase{"Quote",          {u"say \"hi\""_s},                    u"\"say \"\"hi\"\"\""_s},
    CommaCase{"QuoteOnly",      {u"\""_s},                            u"\"\"\"\""_s},
    CommaCase{"Tab",            {u"a\tb"_s},                          u"\"a\tb\""_s},
    CommaCase{"LeadingBlank",   {u" a"_s, u"b "_s},                   u"\" a\",\"b \""_s},
    CommaCase{"Czech",          {u"Kancelář"_s, u"Sklad č. 2"_s},     u"Kancelář,\"Sklad č. 2\""_s},
    CommaCase{"RoomRecord",     {u"10\\5,5\\Osoby"_s, u"2\\1\\"_s},   u"\"10\\5,5\\Osoby\",2\\1\\"_s}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct ReadCase
{
    const char* name;
    QString text;
    QStringList list;
};

class CommaTextRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(CommaTextRead, ReadsLikeTheRunTimeLibrary)
{
    // Outside quotes, blanks and line breaks separate items just as commas do. A blank after the
    // last comma matters: "a, " gives one item, while "a," in the table above gives two.
    EXPECT_EQ(kx::FromCommaText(GetParam().text), GetParam().list);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(StringList, CommaTextRead, ::testing::Values(
    ReadCase{"BlanksSeparate",      u"a b,c"_s,         {u"a"_s, u"b"_s, u"c"_s}},
    ReadCase{"BlanksAroundCommas",  u"  a , b  "_s,     {u"a"_s, u"b"_s}},
    ReadCase{"CommaThenBlankEnd",   u"a, "_s,           {u"a"_s}},
    ReadCase{"OnlyBlanks",          u"   "_s,           {}},
    ReadCase{"UnclosedQuote",       u"\"a,b"_s,         {u"a,b"_s}},
    ReadCase{"TextAfterQuote",      u"\"a\"b,c"_s,      {u"a"_s, u"b"_s, u"c"_s}},
    ReadCase{"LineBreaks",          u"a\r\nb"_s,        {u"a"_s, u"b"_s}},
    ReadCase{"QuotedEmptyInside",   u"a,\"\",b"_s,      {u"a"_s, u""_s, u"b"_s}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(StringList, StrictDelimitedText)
{
    const QStringList list = {u"a b"_s, u""_s, u" c;d"_s, u"e'f"_s};
    // In strict mode a blank alone does not cause quoting, so "a b" stays bare. The delimiter or
    // the quote inside an item does, and an inner quote is doubled: e'f becomes 'e''f'.
    const QString text = kx::ToDelimitedText(list, u';', u'\'', true);
    EXPECT_EQ(text, u"a b;;' c;d';'e''f'"_s);
    EXPECT_EQ(kx::FromDelimitedText(text, u';', u'\'', true), list);
    // The last argument decides whether blanks around items are kept (true) or trimmed (false). In
    // both modes the closing delimiter adds an empty last item.
    EXPECT_EQ(kx::FromDelimitedText(u" a ; b;"_s, u';', u'"', true), (QStringList{u" a "_s, u" b"_s, u""_s}));
    EXPECT_EQ(kx::FromDelimitedText(u" a ; b;"_s, u';', u'"', false), (QStringList{u"a"_s, u"b"_s, u""_s}));
}

TEST(StringList, LinesText)
{
    // Every item gets its own line break, the last one too, which keeps an empty list different
    // from one empty item.
    EXPECT_EQ(kx::ToLinesText({}), QString());
    EXPECT_EQ(kx::ToLinesText({u"a"_s, u""_s, u"b"_s}), u"a\r\n\r\nb\r\n"_s);
    EXPECT_EQ(kx::ToLinesText({u""_s}), u"\r\n"_s);
    // clang-format off
    const std::pair<QString, QStringList> cases[] = {
        {u""_s,               {}},
        {u"\r\n"_s,           {u""_s}},
        {u"a"_s,              {u"a"_s}},
        {u"a\r\n"_s,          {u"a"_s}},
        {u"a\r\n\r\nb\r\n"_s, {u"a"_s, u""_s, u"b"_s}},
        {u"a\nb\rc"_s,        {u"a"_s, u"b"_s, u"c"_s}},
        {u"a\n\rb"_s,         {u"a"_s, u""_s, u"b"_s}},
        {u"a\r\n\n"_s,        {u"a"_s, u""_s}},
    };
    // clang-format on
    for (const auto& [text, list] : cases)
        EXPECT_EQ(kx::FromLinesText(text), list) << text.toStdString();
    // The line format has no quoting, so blanks, quotes and commas must pass through as they are.
    const QStringList lines = {u"Příliš"_s, u"  "_s, u"\"x\",y"_s};
    EXPECT_EQ(kx::FromLinesText(kx::ToLinesText(lines)), lines);
}
