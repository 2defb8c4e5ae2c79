/*
 * Checks how a script is cut into pieces at a delimiter and how those pieces run on a connection.
 * The splitter leaves delimiters inside quotes, brackets and comments alone; the runner executes
 * the statements of each piece, reports every failure through a callback and returns their number.
 * The delimiter is chosen per call, so ";;" can keep a trigger body with its inner ";" whole.
 */
#include "database/LiteAccess.h"
#include "database/LiteScript.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct SplitCase
{
    const char16_t* text;
    const char16_t* delimiter;
    QStringList pieces;
};

class Split : public ::testing::TestWithParam<SplitCase>
{
};

// In each case the pieces joined with the delimiter give the text back: empty pieces are kept, so
// "a;" yields "a" and "". An unclosed quote or comment takes the rest of the text, and an empty
// delimiter cuts nothing.
TEST_P(Split, CutsOnlyOutsideQuotesAndComments)
{
    const SplitCase& k = GetParam();
    EXPECT_EQ(SplitScript(QString::fromUtf16(k.text), QString::fromUtf16(k.delimiter)), k.pieces);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Split, ::testing::Values(
    SplitCase{u"a;b", u";", {u"a"_s, u"b"_s}},
    SplitCase{u"a;", u";", {u"a"_s, u""_s}},
    SplitCase{u"a;;b", u";", {u"a"_s, u""_s, u"b"_s}},
    SplitCase{u"a;b;;c;d", u";;", {u"a;b"_s, u"c;d"_s}},
    SplitCase{u"x 'a;b' y;z", u";", {u"x 'a;b' y"_s, u"z"_s}},
    SplitCase{u"x 'it''s;' y;z", u";", {u"x 'it''s;' y"_s, u"z"_s}},
    SplitCase{u"x \"a;b\" [c;d] `e;f`;z", u";", {u"x \"a;b\" [c;d] `e;f`"_s, u"z"_s}},
    SplitCase{u"a -- c;d\nb;z", u";", {u"a -- c;d\nb"_s, u"z"_s}},
    SplitCase{u"a /* c;d */ b;z", u";", {u"a /* c;d */ b"_s, u"z"_s}},
    SplitCase{u"a 'open;", u";", {u"a 'open;"_s}},
    SplitCase{u"a /* open;", u";", {u"a /* open;"_s}},
    SplitCase{u"a;b", u"", {u"a;b"_s}},
    SplitCase{u"", u";", {u""_s}}));
// clang-format on

TEST(LiteScript, EveryStatementOfAPieceRunsAndFailuresAreCounted)
{
    QTemporaryDir dir;
    TLiteConnection c;
    c.Open(dir.filePath(u"s.db"_s));
    TLiteScript script(c);
    QStringList errors;
    QList<bool> last;
    script.OnError = [&](const QString& m, bool l) {
        errors.append(m);
        last.append(l);
    };
    // A trigger with inner ";" runs as one piece with ";;"; a comment with the word trigger too.
    const int failed = script.Execute(u"CREATE TABLE A (X);;\r\n-- a trigger comment\r\n"
                                      u"CREATE TRIGGER [t] AFTER INSERT ON A BEGIN UPDATE A SET X = X + 1; END;\r\n"
                                      u"INSERT INTO A VALUES (1); INSERT INTO Nic VALUES (1); INSERT INTO A VALUES (5);;"
                                      u";;   ;;\r\nbroken statement;;"_s,
                                      u";;"_s);
    // The two failures are the insert into Nic and the broken statement. The insert of 5 follows
    // the first in the same piece and still runs.
    EXPECT_EQ(failed, 2);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(u"Nic"_s));
    // The flag is true for the second error although only an empty piece follows it.
    EXPECT_EQ(last, (QList<bool>{false, true}));
    // Inserting 1 gives 2; inserting 5 then raises both rows, to 3 and 6.
    EXPECT_EQ(c.SelectValue(u"select group_concat(X) from A"_s).toString(), u"3,6"_s);  // the trigger raises every row
    script.StopOnError = true;
    // The failure of "bad" ends the run, so 9 is not inserted and the two rows remain.
    EXPECT_EQ(script.Execute(u"bad; INSERT INTO A VALUES (9)"_s, u";"_s), 1);
    EXPECT_EQ(c.SelectValue(u"select count(*) from A"_s).toInt(), 2);
}

} // namespace
} // namespace kx
