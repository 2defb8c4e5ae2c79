/*
 * Tests the store of named rich-text fragments, kept per editor in a database, together with the
 * questions it puts to the user. The fixture opens a new database, stores one text for each of two
 * editors and shows the first; the editor shown decides which rows the query returns and where
 * dropped text goes. ScriptedDialogs answers from lists filled before a call and collects the
 * questions and messages. The last tests cover the free functions InsertDroppedText() and
 * FillEditText().
 */
#include "workspace/TextStoreFixture.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "workspace/TextStore.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Answers from a script and records what was asked.
class ScriptedDialogs : public ISkladDialogs
{
public:
    QStringList names;   // answers of the input queries; cancelled when empty
    QList<bool> answers; // Yes/No answers; No when empty
    // Name queries and Yes/No questions share the list asked, in the order they came. None of the
    // lists is emptied between calls of one test.
    QStringList asked, errors, failures;

    bool InputQuery(const QString& caption, const QString&, QString& value) override
    {
        // Logged before the answer replaces it, so the entry shows the value the store proposed.
        asked << caption + u": "_s + value;
        if (names.isEmpty())
            return false;
        value = names.takeFirst();
        return true;
    }
    bool AskYesNo(const QString& caption, const QString& text, TMsgDlgKind) override
    {
        asked << caption + u": "_s + text;
        // The check for an empty list has to come first, since takeFirst() needs an element.
        return !answers.isEmpty() && answers.takeFirst();
    }
    void Error(const QString&, const QString& text) override { errors << text; }
    void StoreFailed(const QString& message) override { failures << message; }
};

using test::Fragment;
using test::Plain;

class TextStore : public test::TextStoreFixture
{
protected:
    void SetUp() override
    {
        TextStoreFixture::SetUp();
        store->Store(u"Uvod"_s, u"Požárně nebezpečný prostor"_s, Fragment(u"První text"_s));
        store->Store(u"Zaver"_s, u"Shrnutí"_s, Fragment(u"Jiný editor"_s));
        // Storing a text does not choose the editor to show, so the tests start from "Uvod" only
        // through this call.
        store->ShowEditor(u"Uvod"_s);
    }
    // Walks the store's own query and so moves its current row. The names are sorted so that the
    // checks do not depend on the order of the rows.
    QStringList shown() const
    {
        QStringList names;
        TLiteQuery& q = store->Query();
        for (q.First(); !q.Eof(); q.Next())
            names << q.AsString(u"Name"_s);
        names.sort();
        return names;
    }

    ScriptedDialogs dialogs;
};

TEST_F(TextStore, ShowsOnlyTheActiveEditorsTexts)
{
    EXPECT_EQ(shown(), QStringList{u"Požárně nebezpečný prostor"_s});
    store->ShowEditor(u"Zaver"_s);
    EXPECT_EQ(shown(), QStringList{u"Shrnutí"_s});
    store->SkladOff();
    EXPECT_EQ(shown(), QStringList());
    // An editor name written like a filter selects nothing but its own texts.
    store->Store(u"x' or ControlName<>'"_s, u"a"_s, Fragment(u"a"_s));
    store->ShowEditor(u"x' or ControlName<>'"_s);
    EXPECT_EQ(shown(), QStringList{u"a"_s});
}

TEST_F(TextStore, DropOnEmptySpaceAsksForAFreeName)
{
    // The name of an existing text (other case): No asks again, the next name is free.
    dialogs.names = {u"  POŽÁRNĚ nebezpečný prostor "_s, u" Nový "_s};
    dialogs.answers = {false};
    ASSERT_TRUE(store->DropText(Fragment(u"Vložený výběr"_s), QString(), dialogs));
    // The three entries are the name query, the overwrite question and, after No, the name query
    // again. The question quotes the name already trimmed.
    ASSERT_EQ(dialogs.asked.size(), 3);
    EXPECT_TRUE(dialogs.asked[1].startsWith(u"Varování: POZOR!!! Text s názvem \r\n\r\n\"POŽÁRNĚ nebezpečný prostor\""));
    EXPECT_EQ(shown(), (QStringList{u"Nový"_s, u"Požárně nebezpečný prostor"_s}));
    // The text was stored as "Nový", so lookup ignores letter case. That is why "nový" below
    // overwrites it and adds no second row.
    EXPECT_EQ(Plain(store->Load(u"Uvod"_s, u"nový"_s)), u"Vložený výběr");
    // Yes overwrites the existing text.
    dialogs.names = {u"nový"_s};
    dialogs.answers = {true};
    ASSERT_TRUE(store->DropText(Fragment(u"Přepsáno"_s), QString(), dialogs));
    EXPECT_EQ(Plain(store->Load(u"Uvod"_s, u"Nový"_s)), u"Přepsáno");
    EXPECT_EQ(shown().size(), 2);
    // Cancelled: nothing changes; dropped on a row: the overwrite question.
    EXPECT_FALSE(store->DropText(Fragment(u"x"_s), QString(), dialogs));
    dialogs.answers = {false};
    EXPECT_FALSE(store->DropText(Fragment(u"x"_s), u"Nový"_s, dialogs));
    EXPECT_EQ(Plain(store->Load(u"Uvod"_s, u"Nový"_s)), u"Přepsáno");
    store->SkladOff();
    EXPECT_FALSE(store->DropText(Fragment(u"x"_s), u"Nový"_s, dialogs));
}

TEST_F(TextStore, FailedStoreLeavesNoRowAndIsReported)
{
    // The first trigger lets an insert without a text pass and stops one that carries it; the
    // second stops every update. Writing the text therefore fails whether it comes with the insert
    // or in a later update.
    dm->Connection().ExecSQL(
        u"CREATE TEMP TRIGGER plno BEFORE INSERT ON UserDB.Texty WHEN NEW.Text IS NOT NULL BEGIN SELECT RAISE(ABORT, 'disk je plný'); END"_s);
    dm->Connection().ExecSQL(
        u"CREATE TEMP TRIGGER plno2 BEFORE UPDATE ON UserDB.Texty BEGIN SELECT RAISE(ABORT, 'disk je plný'); END"_s);
    dialogs.names = {u"Nepovede se"_s};
    // The failure is passed to the dialogs and also thrown, so callers must expect both.
    EXPECT_THROW(store->DropText(Fragment(u"x"_s), QString(), dialogs), Exception);
    ASSERT_EQ(dialogs.failures.size(), 1);
    EXPECT_TRUE(dialogs.failures[0].contains(u"disk je plný")) << dialogs.failures[0].toStdString();
    EXPECT_FALSE(store->Exists(u"Uvod"_s, u"Nepovede se"_s));
    EXPECT_EQ(shown(), QStringList{u"Požárně nebezpečný prostor"_s});
    // Nor in the file.
    EXPECT_EQ(dm->SelectAsInteger(u"SELECT COUNT(*) FROM UserDB.Texty WHERE ControlName = ?"_s, {u"Uvod"_s}), 1);
}

TEST_F(TextStore, RenameRefusesDuplicatesAndKeepsACaseChange)
{
    store->Store(u"Uvod"_s, u"Druhý"_s, Fragment(u"2"_s));
    dialogs.names = {u"požárně NEBEZPEČNÝ prostor"_s};
    // A name that differs from the old one only in letter case ends the rename with no change and
    // no message; the single error counted below comes from "druhý".
    EXPECT_FALSE(store->Rename(u"Požárně nebezpečný prostor"_s, dialogs));
    EXPECT_EQ(shown(), (QStringList{u"Druhý"_s, u"Požárně nebezpečný prostor"_s}));
    // "druhý" clashes with "Druhý", so an error is shown and the name is asked for again; the
    // second answer is trimmed and accepted.
    dialogs.names = {u"druhý"_s, u" Třetí "_s};
    EXPECT_TRUE(store->Rename(u"Požárně nebezpečný prostor"_s, dialogs));
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], u"Text s názvem \r\n\r\n\"druhý\"\r\n\r\njiž existuje! Nelze použít stejné názvy!");
    EXPECT_EQ(Plain(store->Load(u"Uvod"_s, u"Třetí"_s)), u"První text");
    dialogs.answers = {false, true};
    EXPECT_FALSE(store->Delete(u"Třetí"_s, dialogs));
    EXPECT_TRUE(store->Delete(u"Třetí"_s, dialogs));
    EXPECT_EQ(dialogs.asked.back(), u"Potvrzení: Opravdu chcete vymazat text \"Třetí\" ze skladu textů?");
    EXPECT_EQ(shown(), QStringList{u"Druhý"_s});
}

TEST_F(TextStore, HintIsWrappedAndCut)
{
    QString longText;
    while (longText.size() < 3000)
        longText += u"slovo, další; věta. "_s;
    longText.truncate(3000);
    store->Store(u"Uvod"_s, u"Dlouhý"_s, Fragment(longText));
    const QString hint = store->Hint(u"Uvod"_s, u"Dlouhý"_s);
    // The cut is at 1024 characters, inserted line breaks included, and three dots follow.
    EXPECT_EQ(hint.size(), 1027);
    EXPECT_TRUE(hint.endsWith(u"..."));
    for (const QString& line : hint.left(1024).split(u"\r\n"_s))
        EXPECT_LE(line.size(), 100 + 7); // the break waits for the end of a word
    EXPECT_EQ(store->Hint(u"Uvod"_s, u"Požárně nebezpečný prostor"_s), u"První text");
    EXPECT_EQ(tSkladTextu::HintText(QString(100, u'a') + u"b c"_s), QString(100, u'a') + u"b \r\nc"_s);
    EXPECT_EQ(store->Hint(u"Uvod"_s, u"není"_s), QString());
}

// Ctrl adds one paragraph break and Ctrl with Shift adds two; Shift alone changes nothing.
TEST(DroppedText, CtrlAndShiftPutParagraphBreaksBefore)
{
    // clang-format off
    const struct { bool ctrl, shift; const char16_t* result; } cases[] = {
        {false, false, u"ZačátekVložený"},
        {true,  false, u"Začátek\u2029Vložený"},
        {true,  true,  u"Začátek\u2029\u2029Vložený"},
        {false, true,  u"ZačátekVložený"},
    };
    // clang-format on
    for (const auto& c : cases) {
        RichDocument doc;
        QTextCursor cursor(doc.document());
        doc.insertText(cursor, u"Začátek"_s, 0);
        InsertDroppedText(doc, cursor, Fragment(u"Vložený"_s), c.ctrl, c.shift);
        // toRawText() keeps the paragraph separator U+2029, which toPlainText() would turn into a
        // newline.
        EXPECT_EQ(doc.document()->toRawText(), QString::fromUtf16(c.result)) << c.ctrl << c.shift;
    }
}

TEST(FillEdits, NameRepeatedFiftyTimes)
{
    const QString text = FillEditText(u"PopisStavby"_s);
    EXPECT_EQ(text.count(u"PopisStavby"_s), 50);
    EXPECT_TRUE(text.startsWith(u"PopisStavby    PopisStavby"));
    // The blanks stand only between the names: the last one is followed directly by the newline.
    EXPECT_TRUE(text.endsWith(u"PopisStavby\n"));
}

} // namespace
