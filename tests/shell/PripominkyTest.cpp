#include "shell/Pripominky.h"

#include "core/text/Cp1250.h"
#include "core/text/TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QDateTime When(QDate(2025, 3, 5), QTime(9, 7));

QStringList Titles(const tPripominky& p)
{
    QStringList t;
    for (const tPripominka& n : p.Notes)
        t.append(n.Title);
    return t;
}

// Saved, written to a notes file, read back: every title and every text as it was typed.
TEST(Pripominky, NotesReadBackFromTheFileExactlyAsWritten)
{
    // clang-format off
    const std::vector<std::pair<QString, QStringList>> notes = {
        {u"Dva řádky"_s,              {u"prvni"_s, u"druhy"_s}},
        {u""_s,                       {u"bez nadpisu"_s}},
        {u"Čárky, \"uvozovky\""_s,     {u"a, b"_s, u"\"citát\""_s, u""_s, u"  odsazeno "_s, u"tab\there"_s}},
        {u"Dva řádky"_s,              {u"stejný nadpis, jiná poznámka"_s}},
        {u"Prázdná"_s,                {}},
        {u"Jen prázdný řádek"_s,      {u""_s, u""_s}},
        {u"[závorky]"_s,              {u"k=v"_s, u"[x]"_s}},
    };
    // clang-format on
    tPripominky p;
    for (const auto& [title, lines] : notes)
        p.Save(0, {title, lines, false, {}, u"Vstup"_s}, u"2025.1"_s, When);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"a.Pzn"_s);
    WriteNotesFile(file, p.WriteTo());
    tPripominky q;
    q.ReadFrom(ReadNotesFile(file));
    ASSERT_EQ(Titles(q), Titles(p));
    for (qsizetype i = 1; i < q.Notes.size(); ++i) {
        SCOPED_TRACE(q.Notes[i].Title.toStdString());
        EXPECT_EQ(ObsahFromValue(q.Notes[i].Value(u"Obsah")), ObsahFromValue(p.Notes[i].Value(u"Obsah")));
        EXPECT_EQ(q.Notes[i].Lines, p.Notes[i].Lines);
    }
    // Saving inserts at 1, so the last note saved is first; its text is the one typed.
    EXPECT_EQ(ObsahFromValue(q.Notes[1].Value(u"Obsah")), (QStringList{u"k=v"_s, u"[x]"_s}));
    EXPECT_EQ(ObsahFromValue(q.Notes[5].Value(u"Obsah")), notes[2].second);
    EXPECT_EQ(q.Notes[1].Value(u"Datum"), u"k verzi 2025.1, 5.3.2025, 9:07"_s);
    EXPECT_EQ(q.Notes[1].Value(u"activecontrol"), u"Vstup"_s);
    // Czech text in the code page, nothing else.
    EXPECT_FALSE(ReadFileBytes(file).startsWith("\xEF\xBB\xBF"));
}

TEST(Pripominky, ObsahOfAnOlderVersionWithoutQuotesIsOneLine)
{
    EXPECT_EQ(ObsahFromValue(u"prvni,druhy"_s), QStringList{u"prvni,druhy"_s});
    EXPECT_EQ(ObsahFromValue(u"\"a b\",c"_s), (QStringList{u"a b"_s, u"c"_s}));
    EXPECT_EQ(ObsahFromValue(QString()), QStringList{QString()});
}

TEST(Pripominky, MergeAddsNewNotesAfterTheNewEntryAndResolvedOnesAtTheEnd)
{
    tPripominky p;
    p.ReadFrom({u"[A]"_s, u"Obsah=\"moje\""_s, u"[•D]"_s});
    const QStringList file = {u"úvod bez nadpisu"_s, u"[A]"_s, u"Obsah=\"cizí\""_s, u""_s,  u"[B]"_s,
                              u"Obsah=\"b\""_s,         u"[•C]"_s, u"Hotovo=1"_s,        u"[D]"_s, u"Obsah=\"d\""_s};
    p.ReadFromStrings(file, false);
    EXPECT_EQ(Titles(p), (QStringList{tPripominky::NewTitle, u"B"_s, u"A"_s, u"•D"_s, u"•C"_s}));
    EXPECT_EQ(p.Notes[2].Value(u"Obsah"), u"\"moje\""_s);
    EXPECT_EQ(p.Notes[1].Lines, QStringList{u"Obsah=\"b\""_s});
    EXPECT_TRUE(p.Notes[0].Lines.isEmpty());

    // Replacing takes every note, and lines before the first title stay with the new entry.
    p.ReadFrom(file);
    EXPECT_EQ(Titles(p), (QStringList{tPripominky::NewTitle, u"A"_s, u"B"_s, u"•C"_s, u"D"_s}));
    EXPECT_EQ(p.Notes[0].Lines, QStringList{u"úvod bez nadpisu"_s});
    EXPECT_FALSE(p.WriteTo().contains(u"úvod bez nadpisu"_s));
}

TEST(Pripominky, ResolvedNoteGetsTheBulletOnceAndMovesToTheEnd)
{
    tPripominky p;
    p.ReadFrom({u"[A]"_s, u"[B]"_s, u"[C]"_s});
    const QString kdy = tPripominky::KdyHotovoText(u"2025.1"_s, When);
    EXPECT_EQ(kdy, u"vyřešila verze 2025.1, 5.3.2025, 9:07"_s);
    int i = p.Save(1, {u" A "_s, {u"hotovo"_s}, true, kdy, u"Vstup"_s}, u"2025.1"_s, When);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(Titles(p), (QStringList{tPripominky::NewTitle, u"B"_s, u"C"_s, u"•A"_s}));
    // The edit after that goes to the same note; its title keeps one bullet.
    i = p.Save(i, {u"•A"_s, QStringList{u"hotovo"_s, u"znovu"_s}, true, kdy, {}}, u"2025.1"_s, When);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(Titles(p), (QStringList{tPripominky::NewTitle, u"B"_s, u"C"_s, u"•A"_s}));
    const tPripominka& a = p.Notes[3];
    EXPECT_EQ(a.Value(u"Hotovo"), u"1"_s);
    EXPECT_EQ(a.Value(u"KdyHotovo"), kdy);
    EXPECT_TRUE(a.Value(u"Datum").isEmpty());
    EXPECT_TRUE(a.Value(u"ActiveControl").isEmpty());

    // Unresolved again: the label is empty and its line goes.
    p.Save(i, {u"•A"_s, {}, false, {}, {}}, u"2025.1"_s, When);
    EXPECT_EQ(p.Notes[3].Value(u"Hotovo"), u"0"_s);
    EXPECT_FALSE(p.Notes[3].Lines.join(u'\n').contains(u"KdyHotovo"_s));
}

} // namespace
} // namespace kx
