/*
 * Checks the program-wide PHP table, made of built-in entries, those from PHP.txt and the user's
 * own from the settings section "PHP". InitTabPHP comes first; the user's entries join once _Ini()
 * has opened the settings store, and the add, edit and delete functions then replace the table and
 * update the store. TabPHP() hands out a snapshot, so it has to be fetched again after a change.
 * The last tests cover the line type, the rating reader and the tPHPtab counter without that
 * shared state.
 */
#include "core/SettingsFixture.h"

#include "core/app/Exceptions.h"
#include "core/settings/IniMain.h"
#include "core/text/Cp1250.h"
#include "standards/TabulkaPHP.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The program's table over a folder of its own and a fresh settings store.
class TabulkaPHPTest : public test::SettingsFixture
{
protected:
    // The table is shared by the whole program and would carry over into the next test. It is
    // freed before the base class takes down the settings.
    void TearDown() override
    {
        FreeTabPHP();
        test::SettingsFixture::TearDown();
    }
    void writePhpTxt(const QString& text)
    {
        // The text is stored in code page 1250, the encoding in which the tests expect PHP.txt to
        // be read; the entry Č1 depends on it.
        QFile file(dir.filePath(u"PHP.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(StringToCp1250(text));
    }
    // Walks the browser in list order. The type has to be set before reading, because a browser
    // without one is at its end from the start.
    QStringList names(tTypPozaru typ)
    {
        QStringList result;
        tPHPBrowser browser(TabPHP());
        browser.SetType(typ);
        for (; !browser.eof(); browser.Next()) {
            const rLinePHP line = browser.GetRadek();
            // A nameless line ends the walk even if eof() has not been reached.
            if (line.Nazev.isEmpty())
                break;
            result.append(line.Nazev);
        }
        return result;
    }
    // Stands in for the edit dialog: it replaces the offered entry with one read from the line,
    // and true means OK. The line is captured by value because the handler is used after this
    // function has returned.
    static EditPHPHandler entering(const QString& line)
    {
        return [line](tPHP& entry, const tTabulkaPHP&) {
            entry = tPHP(line);
            return true;
        };
    }
};

} // namespace

TEST_F(TabulkaPHPTest, BuiltInListHasItsEighteenTypesAndCaptions)
{
    InitTabPHP(dir.path());
    const auto table = TabPHP();
    ASSERT_EQ(table->Count(), 18);
    // Index of the first user entry; with no user entries it equals Count().
    EXPECT_EQ(table->StartUserPHP(), 18);
    EXPECT_EQ(table->GetPopis(0), u"Počet PHP"_s);
    EXPECT_EQ(table->GetPopis(3), u"Hasicí schopnost"_s);
    EXPECT_EQ(table->GetPopis(4), QString());
    const tPHP& pe = table->Item(table->IndexOf(u"Pě10"_s));
    EXPECT_EQ(pe.AsString(), u"Pě10\t4\t3\t13A,55B"_s);
    // The name itself contains a comma, so only tabs may separate the cells of a built-in line.
    EXPECT_EQ(table->Item(table->IndexOf(u"S1,5"_s)).AsString(), u"S1,5\t0\t1\t21B"_s);
    EXPECT_FALSE(table->IsUserPHP(u"PG6"_s));
}

TEST_F(TabulkaPHPTest, BrowsingByClassListsOnlySuitableTypes)
{
    InitTabPHP(dir.path());
    EXPECT_EQ(names(tpA), (QStringList{u"Pě10"_s, u"PG2"_s, u"PG6"_s, u"PG10"_s, u"PG12"_s, u"V6"_s, u"V10"_s}));
    EXPECT_EQ(names(tpB).size(), 16);
    // Seven types suit A and 16 suit B, so five of the 18 appear in both lists.
    EXPECT_EQ(names(tpAB).size(), 18);

    tPHPBrowser browser(TabPHP());
    EXPECT_TRUE(browser.eof()) << "no class chosen yet";
    browser.SetType(tpA);
    EXPECT_EQ(browser.LineCount(), 7);
    EXPECT_EQ(browser.GetRadek().Nazev, u"Pě10"_s);
    EXPECT_EQ(browser.GetRadek().Nazev, u"Pě10"_s) << "GetRadek does not advance";

    // For both classes together the larger count is used: P6 is not listed for class A and still
    // gives 6, and Pě10 with 4 and 3 gives 4.
    const auto table = TabPHP();
    EXPECT_EQ(table->Item(table->IndexOf(u"P6"_s)).Get(tpAB).PocetHJ, 6);
    EXPECT_EQ(table->Item(table->IndexOf(u"PG6"_s)).Get(tpAB).PocetHJ, 6);
    EXPECT_EQ(table->Item(table->IndexOf(u"Pě10"_s)).Get(tpAB).PocetHJ, 4);
    EXPECT_EQ(table->Item(table->IndexOf(u"Pě10"_s)).Get(tpB).PocetHJ, 3);
}

TEST_F(TabulkaPHPTest, PhpTxtAddsFixedEntriesAndSkipsDamagedOrCommentLines)
{
    // Of six lines three are taken: the repeated PG6 under a new name, XX despite its unreadable
    // count, and the tab-separated Č1. The two comments and the line without a name are skipped,
    // so 18 becomes 21.
    writePhpTxt(u"PG6;6;6;21A,113B\r\n// komentář\r\n-- jiný\r\nXX;abc;;5B\r\n;3;3;8A\r\nČ1\t1\t2\t8A,21B\r\n"_s);
    InitTabPHP(dir.path());
    const auto table = TabPHP();
    EXPECT_EQ(table->Count(), 21);
    EXPECT_EQ(table->StartUserPHP(), 21) << "PHP.txt entries are not the user's";
    EXPECT_EQ(table->Item(table->IndexOf(u"PG6 2"_s)).AsString(), u"PG6 2\t6\t6\t21A,113B"_s);
    EXPECT_EQ(table->Item(table->IndexOf(u"XX"_s)).AsString(), u"XX\t0\t0\t5B"_s) << "bad counts read as 0";
    EXPECT_EQ(table->Item(table->IndexOf(u"Č1"_s)).PocetHJB, 2);
    EXPECT_FALSE(table->IsUserPHP(u"PG6 2"_s));
}

// A name that begins as a comment behind blanks would be skipped once stored: it is never taken.
TEST_F(TabulkaPHPTest, ANameThatWouldReadAsACommentIsNotTaken)
{
    const tTabulkaPHP table(QStringList{u"Hlava"_s, u"A\t1\t1\t8A"_s});
    const tTabulkaPHP withUser = table.WithUserPHP({u" // X\t1\t1\t8A"_s, u"\t--Y\t1\t1\t8A"_s, u"Z\t1\t1\t8A"_s});
    EXPECT_EQ(withUser.UserLines(), QStringList{u"Z\t1\t1\t8A"_s});
    // Reading back what would be stored gives the same list, so saving and loading does not lose
    // or rename an entry.
    EXPECT_EQ(table.WithUserPHP(withUser.UserLines()).UserLines(), withUser.UserLines());
    tTabulkaPHP changed;
    EXPECT_FALSE(table.AddedUserPHP(tPHP(u"//W\t1\t1\t8A"_s), changed));
    // Makes sure that Z exists, so that the refusal below comes from the new name and not from a
    // missing entry.
    ASSERT_TRUE(withUser.IsUserPHP(u"Z"_s));
    EXPECT_FALSE(withUser.EditedUserPHP(u"Z"_s, tPHP(u"--Z\t1\t1\t8A"_s), changed));
}

TEST_F(TabulkaPHPTest, RepeatedNamesGetHexadecimalSuffixes)
{
    // The first line is a heading and does not become an entry, so these 12 lines give 11 entries.
    QStringList lines{u"Hlava"_s};
    for (int i = 0; i < 11; ++i)
        lines.append(u"H1\t\t1\t21B"_s);
    const tTabulkaPHP table(lines);
    ASSERT_EQ(table.Count(), 11);
    // The first entry keeps its plain name and the one at index i gets i + 1 in hexadecimal: index
    // 8 gives 9, index 9 gives a and index 10 gives b.
    EXPECT_EQ(table.Name(1), u"H1 2"_s);
    EXPECT_EQ(table.Name(8), u"H1 9"_s);
    EXPECT_EQ(table.Name(9), u"H1 a"_s);
    EXPECT_EQ(table.Name(10), u"H1 b"_s);
}

TEST_F(TabulkaPHPTest, TheTableStopsAtTwoHundredFiftyFiveEntries)
{
    QStringList lines{u"Hlava"_s};
    for (int i = 0; i < 300; ++i)
        lines.append(u"X\t1\t1\t8A"_s);
    // Lines beyond the limit are dropped without an error, whereas adding an entry to the full
    // table is refused.
    const tTabulkaPHP table(lines);
    EXPECT_EQ(table.Count(), tTabulkaPHP::MaxEntries);
    tTabulkaPHP changed;
    EXPECT_FALSE(table.AddedUserPHP(tPHP(u"Y\t1\t1\t8A"_s), changed));
}

TEST_F(TabulkaPHPTest, UserEntriesComeFromTheSettingsAndFollowTheFixedOnes)
{
    writePhpTxt(u"Z1;1;1;8A\r\n"_s);
    QStringList stored{u"U1\t3\t0\t13A"_s, u"Z1\t1\t2\t21B"_s};
    _Ini().WriteStrings(u"PHP"_s, stored);
    // Closes the store so that InitTabPHP runs without one. The table then holds the 18 built-in
    // entries and Z1 from PHP.txt.
    Free_Ini();
    InitTabPHP(dir.path());
    EXPECT_EQ(TabPHP()->Count(), 19) << "no user entries before the store exists";
    // Opening the store brings in the two user entries. The table is fetched only after this call,
    // since a snapshot taken earlier would still show 19.
    _Ini();
    const auto table = TabPHP();
    ASSERT_EQ(table->Count(), 21);
    EXPECT_TRUE(table->IsUserPHP(u"U1"_s));
    EXPECT_TRUE(table->IsUserPHP(u"Z1 2"_s)) << "a user entry never hides a fixed one";
    EXPECT_FALSE(table->IsUserPHP(u"Z1"_s));
    // Skips the seven built-in types for class A. What remains shows the order: the entry from
    // PHP.txt, then the user's entries as stored, with the repeated Z1 renamed.
    EXPECT_EQ(names(tpA).mid(7), (QStringList{u"Z1"_s, u"U1"_s, u"Z1 2"_s}));
}

TEST_F(TabulkaPHPTest, AddedUserEntryIsStoredAtOnceAndAfterARestart)
{
    InitTabPHP(dir.path());
    _Ini();
    ASSERT_TRUE(AddUserPHP(entering(u"Moje\t5\t0\t21A"_s)));
    QStringList stored;
    EXPECT_EQ(_Ini().ReadStrings(u"PHP"_s, stored), QStringList{u"Moje\t5\t0\t21A"_s});

    // Acts out a restart: both the table and the store are dropped, so the entry can only come
    // back from what was saved.
    FreeTabPHP();
    Free_Ini();
    InitTabPHP(dir.path());
    _Ini();
    EXPECT_TRUE(TabPHP()->IsUserPHP(u"Moje"_s));

    EXPECT_FALSE(AddUserPHP([](tPHP&, const tTabulkaPHP&) { return false; })) << "Cancel adds nothing";
    EXPECT_EQ(TabPHP()->Count(), 19);
}

TEST_F(TabulkaPHPTest, RenamedUserEntryStaysEditableAndDeletable)
{
    InitTabPHP(dir.path());
    _Ini();
    ASSERT_TRUE(AddUserPHP(entering(u"Moje\t5\t0\t21A"_s)));
    ASSERT_TRUE(EditUserPHP(u"Moje"_s, entering(u"Nove\t6\t0\t27A"_s)));
    EXPECT_FALSE(TabPHP()->IsUserPHP(u"Moje"_s));
    ASSERT_TRUE(TabPHP()->IsUserPHP(u"Nove"_s));
    // Keeping its own name must not count as a clash with itself, otherwise only renaming edits
    // would succeed.
    EXPECT_TRUE(EditUserPHP(u"Nove"_s, entering(u"Nove\t7\t0\t27A"_s)));

    QString asked;
    EXPECT_FALSE(DelUserPHP(u"Nove"_s, [&](const QString& q) {
        asked = q;
        return false;
    }));
    EXPECT_EQ(asked, u"Opravdu chcete vymazat \"Nove\" z tabulky?"_s);
    EXPECT_TRUE(TabPHP()->IsUserPHP(u"Nove"_s)) << "No changes nothing";
    EXPECT_TRUE(DelUserPHP(u"Nove"_s, [](const QString&) { return true; }));
    EXPECT_EQ(TabPHP()->Count(), 18);
    // ReadStrings leaves the list as it was when the section holds nothing, so the surviving
    // sentinel shows that the last deletion also emptied the stored section.
    QStringList stored{u"sentinel"_s};
    EXPECT_EQ(_Ini().ReadStrings(u"PHP"_s, stored), QStringList{u"sentinel"_s}) << "section emptied";
}

TEST_F(TabulkaPHPTest, BuiltInOrMissingNamesCannotBeEditedOrDeleted)
{
    InitTabPHP(dir.path());
    _Ini();
    const auto before = TabPHP();
    bool dialogRan = false;
    // The assignment sets the flag and also returns true, as OK would. A refusal can therefore not
    // come from the handler, and the flag shows whether it was called at all.
    auto editor = [&](tPHP&, const tTabulkaPHP&) { return dialogRan = true; };
    auto yes = [&](const QString&) { return dialogRan = true; };
    EXPECT_FALSE(EditUserPHP(u"PG6"_s, editor));
    EXPECT_FALSE(EditUserPHP(u"Nic"_s, editor));
    EXPECT_FALSE(DelUserPHP(u"PG6"_s, yes));
    EXPECT_FALSE(DelUserPHP(u"Nic"_s, yes));
    EXPECT_FALSE(dialogRan);
    // The same pointer as before means that the refused calls did not even swap in an equal table.
    EXPECT_EQ(TabPHP(), before);

    ASSERT_TRUE(AddUserPHP(entering(u"A1\t1\t0\t8A"_s)));
    ASSERT_TRUE(AddUserPHP(entering(u"A2\t1\t0\t8A"_s)));
    EXPECT_FALSE(EditUserPHP(u"A2"_s, entering(u"PG6\t1\t0\t8A"_s))) << "a rename onto another name";
    // The second argument is the entry being edited, which is left out of the comparison. A1
    // belongs to another entry and clashes, while A2 is the entry's own name.
    EXPECT_FALSE(TabPHP()->IsUnique(u"A1"_s, TabPHP()->Item(TabPHP()->IndexOf(u"A2"_s))));
    EXPECT_TRUE(TabPHP()->IsUnique(u"A2"_s, TabPHP()->Item(TabPHP()->IndexOf(u"A2"_s))));
    EXPECT_TRUE(TabPHP()->IsUnique(u"Jiny"_s, tPHP()));
}

TEST_F(TabulkaPHPTest, ASnapshotHeldByAReaderSurvivesASwap)
{
    InitTabPHP(dir.path());
    _Ini();
    // This copy keeps the old table alive. Adding an entry puts a new table in its place, so the
    // held one stays at 18 entries, and the browser built on it goes on working after FreeTabPHP.
    const auto held = TabPHP();
    tPHPBrowser browser(held);
    browser.SetType(tpA);
    ASSERT_TRUE(AddUserPHP(entering(u"Moje\t5\t0\t21A"_s)));
    FreeTabPHP();
    EXPECT_EQ(TabPHP(), nullptr);
    EXPECT_EQ(held->Count(), 18);
    EXPECT_EQ(browser.LineCount(), 7);
    EXPECT_EQ(browser.GetRadek().Nazev, u"Pě10"_s);
}

TEST_F(TabulkaPHPTest, AMissingResourceRaisesTheResourceError)
{
    EXPECT_THROW(tTabulkaPHP::CreateFromRes(u"ZADNA"_s, dir.path()), EFileError);
    // The same folder with the right resource name succeeds, so the error above is due to the name
    // alone.
    EXPECT_EQ(tTabulkaPHP::CreateFromRes(u"TabulkaPHP"_s, dir.path()).Count(), 18);
}

TEST(PHPLineTest, EmptyAndShortLines)
{
    const tPHP empty{QString()};
    EXPECT_EQ(empty.AsString(), u"\t0\t0\t"_s);
    // Overlong cells are cut and not refused: the name to 10 characters and the rating text to 20.
    // The count for B is 0, so the entry has no data for B, but its A count is enough for both
    // classes together.
    const tPHP longOne(u"Dlouhyjmeno12\t1\t0\t123456789012345678901234"_s);
    EXPECT_EQ(longOne.Get(tpA).Nazev, u"Dlouhyjmen"_s);
    EXPECT_EQ(longOne.HaSchop.size(), 20);
    EXPECT_FALSE(longOne.MaData(tpB));
    EXPECT_TRUE(longOne.MaData(tpAB));
}

namespace {

struct RatingCase
{
    const char16_t* text;
    int a;
    int b;
    bool ok;
};

class OkHaSchopTest : public ::testing::TestWithParam<RatingCase>
{};

} // namespace

// The ratings may come in either order and with blanks around them. One of the two is enough for
// success, the absent one being 0, and of two B ratings the first is kept: "55B,113B" gives 55.
TEST_P(OkHaSchopTest, ReadsBothRatings)
{
    const RatingCase& c = GetParam();
    // Starting from -1 shows that both outputs are written even when the text is refused, because
    // those cases expect 0.
    int a = -1;
    int b = -1;
    EXPECT_EQ(tTabulkaPHP::OkHaSchop(QString::fromUtf16(c.text), a, b), c.ok);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ratings, OkHaSchopTest, ::testing::Values(
    RatingCase{u"13A,55B",   13, 55, true},
    RatingCase{u"55B,13A",   13, 55, true},
    RatingCase{u"8A",         8,  0, true},
    RatingCase{u"55B",        0, 55, true},
    RatingCase{u" 21A , 113B ", 21, 113, true},
    RatingCase{u"xyz",        0,  0, false},
    RatingCase{u"",           0,  0, false},
    RatingCase{u"QA,RB",      0,  0, false},
    RatingCase{u"55B,113B",   0, 55, true}));
// clang-format on

namespace {

// Each row holds a number of pieces, a name, a count and the rating, which may itself contain
// commas with or without quotes. The last three rows have no positive number of pieces and have to
// be left out.
const QStringList CompartmentRows{
    u"1,PG6,6,21A"_s,
    u"2, PG6 , 6, \"21A, 113B\""_s,
    u"3,Pě10,4,\"13A,55B\""_s,
    u"2,PG10,10,34A,183B"_s,
    u"0,PG2,2,8A,34B"_s,
    u"x,PG2,2,8A,34B"_s,
    u"-1,PG2,2,8A,34B"_s,
};

} // namespace

TEST(PHPtabTest, CountsAreKeyedByCapabilityAndSorted)
{
    const tPHPtab tab(CompartmentRows);
    // Blanks are removed and each key gets a comma at both ends. Searching for a rating with its
    // commas then finds whole ratings only, so 1A does not match 21A.
    const std::vector<std::pair<QString, int>> expected{
        {u",13A,55B,"_s, 3}, {u",21A,"_s, 1}, {u",21A,113B,"_s, 2}, {u",34A,183B,"_s, 2}};
    EXPECT_EQ(tab.Items(), expected);
    EXPECT_EQ(tab.PocetPHP(u"13A,34A"_s), 5);
    EXPECT_EQ(tab.PocetPHP(u"21A"_s), 3);
    // 21A is found in 1 + 2 pieces and 113B in 2. The entry with both ratings is counted for each,
    // which gives 5.
    EXPECT_EQ(tab.PocetPHP(u"21A, 113B"_s), 5) << "an entry holding both counts twice";
    EXPECT_EQ(tab.PocetPHP(u"8A"_s), 0);
    EXPECT_EQ(tab.PocetPHP(u"1A"_s), 0) << "whole ratings only";
}

TEST(PHPtabTest, CountsPastTheIntegerRangeAreTheOverflowError)
{
    // Gives the message of the raised exception, or an empty string when nothing was raised.
    const auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    const QString overflow = u"Přetečení při výpočtu!"_s;
    // 2147483646 + 1 is exactly the largest 32-bit integer and still fits.
    EXPECT_EQ(message([] { tPHPtab({u"2147483646,PG6,6,21A"_s, u"1,PG6,6,21A"_s}); }), QString()) << "at the range";
    EXPECT_EQ(message([] { tPHPtab({u"2000000000,PG6,6,21A"_s, u"2000000000,PG6,6,21A"_s}); }), overflow);
    // The two ratings differ, so each count has its own key and construction succeeds. Only the
    // query for 21A adds them up and passes the range.
    const tPHPtab two({u"2000000000,PG6,6,21A"_s, u"2000000000,PG6,6,21A,113B"_s});
    EXPECT_EQ(two.PocetPHP(u"113B"_s), 2000000000);
    EXPECT_EQ(message([&two] { two.PocetPHP(u"21A"_s); }), overflow);
}

TEST(PHPtabTest, TakingPrefersTheExactCapabilityThenListOrder)
{
    tPHPtab tab(CompartmentRows);
    // The exact entry gives its one piece first and the second comes from the entry with 21A and
    // 113B, which keeps 1. The emptied entry stays in the list with 0, so the indexes below still
    // hold.
    EXPECT_TRUE(tab.VemPHP(u"21A"_s, 2));
    EXPECT_EQ(tab.PocetPHP(u"21A"_s), 1);
    EXPECT_EQ(tab.Items()[1].second, 0);
    EXPECT_EQ(tab.Items()[2].second, 1);

    // 13A gives all of its 3 pieces and 34A the missing one, leaving 1 there.
    EXPECT_TRUE(tab.VemPHP(u"13A,34A"_s, 4)) << "alternatives take in turn";
    EXPECT_EQ(tab.PocetPHP(u"13A"_s), 0);
    EXPECT_EQ(tab.PocetPHP(u"34A"_s), 1);

    // Only one piece is left, so the request for 3 fails but still uses it up. A caller that needs
    // all or nothing has to check PocetPHP first.
    EXPECT_FALSE(tab.VemPHP(u"34A"_s, 3));
    EXPECT_EQ(tab.PocetPHP(u"34A"_s), 0) << "what was found stays taken";
    // Asking for no pieces succeeds even for a rating that the list does not contain.
    EXPECT_TRUE(tab.VemPHP(u"8A"_s, 0));
}
