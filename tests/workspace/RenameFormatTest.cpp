/*
 * Tests the renaming of ticked items by a format in which {PU} stands for a running number and the
 * asterisk for the kept part of the old name. RenameFormatUsable() says whether a format may be
 * offered, ApplyRenameFormat() fills one in, RenameChecked() cuts and renumbers the items in
 * place, and DuplicateRenameName() looks for clashes afterwards. Each test walks through a list of
 * cases.
 */
#include "workspace/RenameFormat.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// With a number, the asterisk must come after it with a blank between them. Without one, the
// asterisk may stand alone, but no blank may follow it.
TEST(RenameFormat, WhenRenamingIsOffered)
{
    struct Case
    {
        QString format;
        bool usable;
    };
    // clang-format off
    const Case cases[] = {
        {u"N 1.{PU} *"_s,  true},   // number before the asterisk and the last blank
        {u"{pu} *"_s,      true},   // the placeholder in small letters
        {u"{Pu} *"_s,      true},
        {u"* {PU}"_s,      false},  // the number after the asterisk
        {u"{PU}*"_s,       false},  // no blank after the number
        {u"{PU} x"_s,      false},  // no asterisk
        {u"X *"_s,         true},   // without a number: blanks only before the asterisk
        {u"X* y"_s,        false},  // a blank after the asterisk
        {u"*"_s,           true},
        {u""_s,            false},
        {u"100% *"_s,      true},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(RenameFormatUsable(c.format), c.usable) << c.format.toStdString();
}

TEST(RenameFormat, PlaceholdersAreSubstitutedLiterally)
{
    struct Case
    {
        QString format, rest;
        // Ignored when the format has no {PU}: in the last case "-5" comes from rest, not from
        // this number.
        int number;
        QString expected;
    };
    // clang-format off
    const Case cases[] = {
        {u"N 1.{PU} *"_s,   u"kancelář"_s,   1,  u"N 1.1 kancelář"_s},
        {u"{pU} *"_s,       u"sklad"_s,      12, u"12 sklad"_s},
        // what the formatting of text would read as placeholders stays as typed
        {u"%s %d {PU} *"_s, u"a"_s,          3,  u"%s %d 3 a"_s},
        {u"100% *"_s,       u"b"_s,          1,  u"100% b"_s},
        {u"%n *"_s,         u"c"_s,          1,  u"%n c"_s},
        // only the first of each is a placeholder; the rest is never looked into
        {u"{PU} * * {PU}"_s, u"x"_s,         7,  u"7 x * {PU}"_s},
        {u"{PU} *"_s,       u"{PU} * %s"_s,  2,  u"2 {PU} * %s"_s},
        {u"*"_s,            u"-5"_s,         -5, u"-5"_s},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ApplyRenameFormat(c.format, c.rest, c.number), c.expected) << c.format.toStdString();
}

QList<tRenameItem> Ticked(const QStringList& names, const QList<bool>& ticks)
{
    QList<tRenameItem> items;
    // A tick missing from a shorter list counts as set. Name and original start out equal, as
    // before any renaming.
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append({names[i], names[i], ticks.value(i, true), nullptr});
    return items;
}

TEST(RenameFormat, TickedItemsAreRenamedInOrder)
{
    struct Case
    {
        const char* what;
        // The blanks before the asterisk say how many leading words are cut from the old name. "A
        // B C *" has three, so "p q r s" keeps "s", while "x y" has too few blanks and is skipped.
        QString format;
        // The number moves on only when an item is really renamed: starting at 5, "a x" takes 5,
        // "bez" takes none and "b y z" takes 6.
        int from;
        // Keeps the whole old name as the rest, so names without a blank can be renamed as well.
        bool before;
        QStringList names;
        QList<bool> ticks;
        QStringList expected;
        // A tick is cleared only by a successful rename, so the ticks left over mark the items
        // that were skipped.
        QList<bool> stillTicked;
    };
    const Case cases[] = {
        {"example of the description", u"N 1.{PU} *"_s, 1, false, {u"P 1.05 kancelář"_s}, {true},
         {u"N 1.1 kancelář"_s}, {false}},
        {"an item without a blank keeps its name, tick and number", u"{PU} *"_s, 5, false,
         {u"a x"_s, u"bez"_s, u"b y z"_s, u"c w"_s}, {true, true, true, true},
         {u"5 x"_s, u"bez"_s, u"6 y z"_s, u"7 w"_s}, {false, true, false, false}},
        {"unticked items are left alone and take no number", u"{PU} *"_s, 1, false,
         {u"a x"_s, u"b y"_s, u"c z"_s}, {true, false, true}, {u"1 x"_s, u"b y"_s, u"2 z"_s},
         {false, false, false}},
        {"insert-before mode", u"{PU} *"_s, 3, true, {u"bez"_s, u"P 1 x"_s}, {true, true},
         {u"3 bez"_s, u"4 P 1 x"_s}, {false, false}},
        {"too few blanks for the format", u"A B C *"_s, 1, false, {u"x y"_s, u"p q r s"_s}, {true, true},
         {u"x y"_s, u"A B C s"_s}, {true, false}},
        {"no blank before the asterisk: the whole name is the rest", u"{PU}.*"_s, 1, false, {u"a b"_s}, {true},
         {u"1.a b"_s}, {false}},
        {"no blank, no number: prefix", u"X-*"_s, 1, false, {u"a b"_s}, {true}, {u"X-a b"_s}, {false}},
        {"the format is trimmed first", u"  {PU} *  "_s, 9, false, {u"a b"_s}, {true}, {u"9 b"_s}, {false}},
        {"a per-cent sign in the format stays", u"%d% *"_s, 1, false, {u"a b"_s}, {true}, {u"%d% b"_s}, {false}},
    };
    for (const Case& c : cases) {
        QList<tRenameItem> items = Ticked(c.names, c.ticks);
        RenameChecked(items, c.format, c.from, c.before);
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].name, c.expected[i]) << c.what;
            EXPECT_EQ(items[i].checked, c.stillTicked[i]) << c.what;
        }
    }
}

TEST(RenameFormat, NamesThatCollideAfterRenaming)
{
    struct Case
    {
        const char* what;
        QStringList originals, names;
        // Empty when nothing clashes. When the names differ in letter case, the spelling of the
        // later item is returned, here "N X" and not "N x".
        QString twice;
    };
    const Case cases[] = {
        {"distinct names", {u"a x"_s, u"b y"_s}, {u"1 x"_s, u"2 y"_s}, QString()},
        {"two renamed to one name", {u"a x"_s, u"b x"_s}, {u"N x"_s, u"N x"_s}, u"N x"_s},
        {"renamed onto an untouched name, letter case ignored", {u"a x"_s, u"N X"_s}, {u"N x"_s, u"N X"_s},
         u"N X"_s},
        {"a pair the document had already is not the rename's doing", {u"s"_s, u"s"_s, u"a"_s},
         {u"s"_s, u"s"_s, u"b"_s}, QString()},
    };
    for (const Case& c : cases) {
        QList<tRenameItem> items;
        for (qsizetype i = 0; i < c.names.size(); ++i)
            items.append({c.names[i], c.originals[i], false, nullptr});
        EXPECT_EQ(DuplicateRenameName(items), c.twice) << c.what;
    }
}

} // namespace
