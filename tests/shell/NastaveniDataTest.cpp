/*
 * Checks the logic behind the settings dialog without opening the dialog. Two tables cover plain
 * functions: which update options are enabled, and where a macro lands in a text. The AuthorStore
 * tests then use a real database and folder. There the author's data is split between a row of
 * Zdroje and the UserConfig options, and the flag given to StoreAuthorSettings decides whether the
 * row is written as well.
 */
#include "database/DatabaseFixture.h"

#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "shell/NastaveniData.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

// RunUpdate 2 switches every option off, and 1 only the interval. Community mode 2 also disables
// Upravy, while -1 behaves like 0.
TEST(NastaveniRules, UpdateOptionsFollowTheUpdateAndCommunityModes)
{
    struct Case
    {
        int runUpdate, comunity;
        bool interval, typ, comunityOn, upravy, newAuthor;
    };
    // clang-format off
    const Case cases[] = {
        {-1, 0, true,  true,  true,  true,  true},
        { 0, 0, true,  true,  true,  true,  true},
        { 1, 0, false, true,  true,  true,  true},
        { 1, 1, false, true,  true,  true,  true},
        { 1, 2, false, true,  true,  false, true},
        { 2, 0, false, false, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const UpdateOptionsEnabled e = UpdateOptionsRule(c.runUpdate, c.comunity);
        const std::string at = std::to_string(c.runUpdate) + "/" + std::to_string(c.comunity);
        EXPECT_EQ(e.Interval, c.interval) << at;
        EXPECT_EQ(e.TypUpdate, c.typ) << at;
        EXPECT_EQ(e.Comunity, c.comunityOn) << at;
        EXPECT_EQ(e.Upravy, c.upravy) << at;
        EXPECT_EQ(e.NewAuthor, c.newAuthor) << at;
    }
}

TEST(NastaveniRules, AMacroReplacesTheSelectionOrGoesToTheCaret)
{
    // The caret ends behind the macro: {STRANA} has 8 characters, so inserted at 5 it leaves the
    // caret at 13. A selection reaching outside the text is cut to it: start -3 with length 9
    // replaces the whole of "ab".
    struct Case
    {
        const char16_t* text;
        int start, length;
        const char16_t* result;
        int caret;
    };
    // clang-format off
    const Case cases[] = {
        {u"Str. ",        5, 0, u"Str. {STRANA}",  13},
        {u"Str. X z Y",   5, 1, u"Str. {STRANA} z Y", 13},
        {u"",             0, 0, u"{STRANA}",        8},
        {u"ab",          -3, 9, u"{STRANA}",        8},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves the caret unset fails.
        int caret = -1;
        EXPECT_EQ(InsertMacro(QString::fromUtf16(c.text), c.start, c.length, u"{STRANA}"_s, caret),
                  QString::fromUtf16(c.result));
        EXPECT_EQ(caret, c.caret);
    }
}

class AuthorStore : public test::DatabaseFixture
{};

TEST_F(AuthorStore, TheAuthorRowChangesOnlyWhenEditedAndTheOptionsAlways)
{
    OpenNew();
    ASSERT_TRUE(dm->Enabled());
    ASSERT_TRUE(Dbini());
    dm->TriggerOff();  // the fixture's own rows are no change of the user's
    // The insert is skipped if the row already exists; the update then brings either row to the
    // same state, with LastEdit empty.
    dm->Connection().ExecSQL(u"insert or ignore into Zdroje (ID, Name, Status) values (?, ?, ?)"_s,
                             {dm->fZdroj, u"Jan"_s, 2});
    dm->Connection().ExecSQL(u"update Zdroje set Name = ?, Status = ?, LastEdit = NULL where ID = ?"_s,
                             {u"Jan"_s, 2, dm->fZdroj});
    dm->TriggerOn();
    // Without these keys no stored option can stand in for the row's name and status.
    Dbini()->DeleteKey(u"UserConfig"_s, u"Name"_s);
    Dbini()->DeleteKey(u"UserConfig"_s, u"EditDB"_s);
    AuthorSettings s = LoadAuthorSettings(*dm);
    EXPECT_EQ(s.ID, dm->fZdroj);
    EXPECT_EQ(s.Name, u"Jan"_s);
    EXPECT_EQ(s.Upravy, 2);
    EXPECT_EQ(s.Interval, 30);

    // The apostrophe and semicolon would break a statement pasted together from strings; the name
    // has to come back unchanged.
    s.Name = u"Jan O'Neill; drop table Zdroje"_s;
    s.Upravy = 0;
    s.RunUpdate = 2;
    // Not marked as edited: the row keeps Jan and an empty LastEdit although s differs, but
    // RunUpdate is stored.
    StoreAuthorSettings(*dm, s, false);
    // Queries anew at each call, so every check sees the row as it is then.
    auto row = [&] { return dm->LiteQuery(u"select Name, Status, LastEdit from Zdroje where ID = ?"_s, {dm->fZdroj}); };
    EXPECT_EQ(row()->AsString(u"Name"_s), u"Jan"_s);
    EXPECT_TRUE(row()->IsNull(u"LastEdit"_s));
    EXPECT_EQ(Dbini()->ReadInteger(u"UserConfig"_s, u"RunUpdate"_s, 0), 2);

    StoreAuthorSettings(*dm, s, true);
    auto r = row();
    EXPECT_EQ(r->AsString(u"Name"_s), s.Name);
    EXPECT_EQ(r->Value(u"Status"_s).toInt(), 0);
    // The change is recorded for the next synchronisation.
    EXPECT_FALSE(r->IsNull(u"LastEdit"_s));
    const AuthorSettings again = LoadAuthorSettings(*dm);
    EXPECT_EQ(again.Name, s.Name);
    EXPECT_EQ(again.RunUpdate, 2);
}

TEST_F(AuthorStore, CarriedTemplatesAreWrittenOnlyWhereMissing)
{
    const QString folder = Path(u"sablony/nove"_s);
    const int first = UnpackTemplates(folder);
    EXPECT_GT(first, 0);
    EXPECT_TRUE(QFileInfo::exists(folder + u"/_Main.kxt"_s));
    QFile f(folder + u"/_Main.kxt"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The user's own content; the second unpacking must write nothing and leave it alone.
    f.write("vlastni");
    f.close();
    EXPECT_EQ(UnpackTemplates(folder), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("vlastni"));
}
