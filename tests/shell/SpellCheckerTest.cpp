/*
 * Checks spelling against the installed Czech dictionary together with a word list of the user's.
 * Each test gets its own temporary folder, so words added in one never reach another. A second
 * SpellChecker on the same list stands for the next run of the program. The last test attaches the
 * highlighter to a document and reads the resulting formats from the text layout.
 */
#include "shell/SpellChecker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class SpellCheckerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only the path is set. The folder does not exist yet, so AddToDictionary has to make it
        // before it can write.
        userDic = dir.filePath(u"Databáze/UserSpell.dic"_s);
    }
    QTemporaryDir dir;
    QString userDic;
};

TEST_F(SpellCheckerTest, CzechWordsSuggestionsAndTheUsersOwnWords)
{
    SpellChecker s(SpellChecker::DefaultFolders(), userDic);
    ASSERT_TRUE(s.Ready()) << s.Error().toStdString();
    for (const char* w : {"požární", "úsek", "Místnost", "konstrukce"})
        EXPECT_TRUE(s.IsCorrect(QString::fromUtf8(w))) << w;
    EXPECT_FALSE(s.IsCorrect(u"pozárnýý"_s));
    EXPECT_FALSE(s.Suggest(u"požárný"_s).isEmpty());

    // Refused first, which shows that the later acceptance comes from the added word.
    EXPECT_FALSE(s.IsCorrect(u"Kalorixem"_s));
    ASSERT_TRUE(s.AddToDictionary(u"Kalorixem"_s));
    EXPECT_TRUE(s.IsCorrect(u"Kalorixem"_s));
    s.IgnoreAll(u"PBŘčko"_s);
    EXPECT_TRUE(s.IsCorrect(u"PBŘčko"_s));

    // The word list outlives the run, the ignore list does not.
    SpellChecker next(SpellChecker::DefaultFolders(), userDic);
    EXPECT_TRUE(next.IsCorrect(u"Kalorixem"_s));
    EXPECT_FALSE(next.IsCorrect(u"PBŘčko"_s));
    QFile f(userDic);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One word to a line, each line ended; the ignored word is not among them.
    EXPECT_EQ(f.readAll(), "Kalorixem\n");
}

TEST_F(SpellCheckerTest, EveryWordOfTheUsersListIsAcceptedWhateverElseItHolds)
{
    // Given a word with an inner capital, Hunspell came to refuse the plain word given beside it.
    QDir().mkpath(QFileInfo(userDic).absolutePath());
    QFile f(userDic);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("KalorIx\nKalorix\nPBŘ\n");
    // Puts the bytes on disk before the checker reads the list.
    f.close();
    SpellChecker s(SpellChecker::DefaultFolders(), userDic);
    ASSERT_TRUE(s.Ready()) << s.Error().toStdString();
    for (const QString& w : {u"KalorIx"_s, u"Kalorix"_s, u"PBŘ"_s})
        EXPECT_TRUE(s.IsCorrect(w)) << w.toStdString();
}

TEST_F(SpellCheckerTest, WithoutADictionaryNothingIsMarkedAndTheReasonIsGiven)
{
    // With no dictionary every word counts as correct, otherwise the whole text would be
    // underlined. The error names the dictionary that was sought.
    SpellChecker s({dir.filePath(u"none"_s)}, userDic);
    EXPECT_FALSE(s.Ready());
    EXPECT_TRUE(s.Error().contains(u"cs_CZ"_s));
    EXPECT_TRUE(s.IsCorrect(u"xqzw"_s));
}

TEST_F(SpellCheckerTest, LiveCheckingUnderlinesOnlyTheWrongWord)
{
    SpellChecker s(SpellChecker::DefaultFolders(), userDic);
    ASSERT_TRUE(s.Ready());
    QTextDocument doc;
    doc.setPlainText(u"Požární úsek xqzwv má dvě místnosti."_s);
    SpellHighlighter h(&doc, s);
    // Formats the document at once, as no event loop runs here to do it later.
    h.rehighlight();
    const auto formats = doc.firstBlock().layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    // "Požární " takes 8 characters and "úsek " 5, so xqzwv starts at 13.
    EXPECT_EQ(formats[0].start, 13);
    EXPECT_EQ(formats[0].length, 5);
    EXPECT_EQ(formats[0].format.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
}

} // namespace
