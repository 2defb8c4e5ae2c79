/*
 * Writes settings through the store that _Ini() returns and checks them from two sides: with the
 * store's own readers and by looking at the raw values in UserRegistry(). The raw look pins down
 * key paths and value names, which a round trip alone would not. section() builds the full path
 * for it, since the store itself takes bare section names. The last test drops the store with
 * Free_Ini() to watch its creation hook run.
 */
#include "core/SettingsFixture.h"

#include "core/settings/MyIni.h"

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class MyIniTest : public test::SettingsFixture
{
protected:
    T_Ini& store() { return _Ini(); }
    QString section(const QString& s) const { return u"Software\\Kestrom Software\\Kalorix 2025\\"_s + s; }
};

} // namespace

TEST_F(MyIniTest, TheProgramStoreIsTheYearlyRoot)
{
    EXPECT_EQ(store().AppName, u"Kalorix 2025"_s);
    EXPECT_EQ(store().ini().FileName(), u"Software\\Kestrom Software\\Kalorix 2025"_s);
    // The last argument is the value that gets stored; the 99 before it does not reach the
    // registry.
    store().wInteger(u"Program"_s, u"Stupen"_s, 99, 3);
    store().wBoolean(u"Program"_s, u"SuperUser"_s, true, false);
    store().wString(u"Program"_s, u"Format"_s, u"x"_s, u"%n"_s);
    EXPECT_EQ(UserRegistry().value(section(u"Program"_s), u"Stupen"), RegistryValue(3));
    // Section and value names are matched without regard to case.
    EXPECT_EQ(store().rInteger(u"PROGRAM"_s, u"stupen"_s, 99), 3);
    EXPECT_FALSE(store().rBoolean(u"Program"_s, u"SuperUser"_s, true));
    EXPECT_EQ(store().rString(u"Program"_s, u"Format"_s, QString()), u"%n"_s);
    EXPECT_EQ(store().rString(u"Program"_s, u"Missing"_s, u"def"_s), u"def"_s);
}

TEST_F(MyIniTest, StringListsWithoutItemsKeepTheCallersList)
{
    const QStringList defaults{u"a"_s, u"b"_s};
    QStringList list = defaults;
    EXPECT_EQ(store().ReadStrings(u"Kalkulačka"_s, list), defaults);

    // A count of 0 acts like a missing one: the caller's list comes back, not an empty list.
    store().WriteInteger(u"Kalkulačka"_s, u"Count"_s, 0);
    EXPECT_EQ(store().ReadStrings(u"Kalkulačka"_s, list), defaults);

    store().WriteStrings(u"Kalkulačka"_s, {u"1+1"_s, QString(), u"víceřádkový\ntext"_s});
    EXPECT_EQ(store().ReadStrings(u"kalkulačka"_s, list), (QStringList{u"1+1"_s, QString(), u"víceřádkový\ntext"_s}));

    store().WriteInteger(u"Kalkulačka"_s, u"Count"_s, 4);  // an item that is missing reads empty
    EXPECT_EQ(store().ReadStrings(u"Kalkulačka"_s, list).size(), 4);
    // The list passed in is changed as well as the one returned.
    EXPECT_EQ(list.last(), QString());
}

TEST_F(MyIniTest, WritingAnEmptyListLeavesOnlyTheCount)
{
    store().WriteStrings(u"Připomínky"_s, {u"x"_s, u"y"_s});
    store().WriteString(u"Připomínky\\Sub"_s, u"z"_s, u"w"_s);
    // Rewriting the section clears it first, so the old items and even the subkey go before Count
    // is left at 0.
    store().WriteStrings(u"Připomínky"_s, {});
    EXPECT_EQ(UserRegistry().valueNames(section(u"Připomínky"_s)), QStringList{u"Count"_s});
    EXPECT_EQ(store().ReadInteger(u"Připomínky"_s, u"Count"_s, -1), 0);
    EXPECT_FALSE(UserRegistry().keyExists(section(u"Připomínky\\Sub"_s)));
}

TEST_F(MyIniTest, FontsUseTheEightKeys)
{
    QFont font(u"DejaVu Sans"_s, 11);
    font.setBold(true);
    font.setStrikeOut(true);
    const QColor red(200, 10, 20);
    store().WriteFont(u"Main"_s, font, &red);
    EXPECT_EQ(UserRegistry().valueNames(section(u"Main"_s)),
              (QStringList{u"Font"_s, u"Size"_s, u"Color"_s, u"Charset"_s, u"Bold"_s, u"Italic"_s, u"Underline"_s,
                           u"StrikeOut"_s}));
    // Red sits in the lowest byte: 200 + 10 * 256 + 20 * 65536 = 1313480.
    EXPECT_EQ(UserRegistry().value(section(u"Main"_s), u"Color"), RegistryValue(200 | (10 << 8) | (20 << 16)));

    QColor color;
    const QFont read = store().ReadFont(u"Main"_s, QFont(u"Serif"_s, 8), &color);
    EXPECT_EQ(read.family(), u"DejaVu Sans"_s);
    EXPECT_EQ(read.pointSize(), 11);
    EXPECT_TRUE(read.bold());
    EXPECT_FALSE(read.italic());
    EXPECT_TRUE(read.strikeOut());
    EXPECT_EQ(color, red);

    // Nothing stored: the given font and colour stay.
    QFont base(u"Serif"_s, 9);
    base.setItalic(true);
    QColor keep(Qt::blue);
    const QFont unchanged = store().ReadFont(u"Font 3"_s, base, &keep);
    EXPECT_EQ(unchanged.family(), u"Serif"_s);
    EXPECT_EQ(unchanged.pointSize(), 9);
    EXPECT_TRUE(unchanged.italic());
    EXPECT_EQ(keep, QColor(Qt::blue));
}

TEST_F(MyIniTest, HeaderWidthsDefaultToFortyPerColumn)
{
    // Without stored widths the length of the list sets the number of columns, and the defaults
    // are running positions: 40, 80, 120.
    QList<int> widths{0, 0, 0};
    EXPECT_EQ(store().ReadHeader(u"Tabulka"_s, widths), (QList<int>{40, 80, 120}));
    store().WriteHEader(u"Tabulka"_s, {15, 25});
    EXPECT_EQ(store().ReadHeader(u"Tabulka"_s, widths), (QList<int>{15, 25}));
    // The numbering starts at zero, so Tab1 is the second column.
    EXPECT_EQ(UserRegistry().value(section(u"Tabulka"_s), u"Tab1"), RegistryValue(25));
}

TEST_F(MyIniTest, TheExtinguisherHookRunsWhenTheStoreIsCreated)
{
    int calls = 0;
    T_Ini::SetExtinguisherEntriesLoader([&calls](T_Ini& ini) {
        ++calls;
        EXPECT_EQ(ini.AppName, u"Kalorix 2025"_s);
    });
    // Dropping the store makes the next _Ini() build a new one and run the hook; the call after
    // that finds it in place.
    Free_Ini();
    _Ini();
    _Ini();
    // The hook refers to the local counter, so it has to be removed before the test returns.
    T_Ini::SetExtinguisherEntriesLoader({});
    EXPECT_EQ(calls, 1);
}
