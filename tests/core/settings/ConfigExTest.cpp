/*
 * Exercises the settings schema TVexConfig over a registry-backed store. Declaring an item reads
 * its stored value or falls back to the default, so tests seed the store first and then check both
 * what the schema answers and what ends up in the store. The schema keeps a current group: AddItem
 * puts its item into the group added last or picked with setLastGroup, so a group has to be
 * declared before its items. Refusals surface as exceptions, whose messages the tests compare.
 */
#include "core/SettingsFixture.h"

#include "core/app/Exceptions.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/RegistryIniFile.h"

#include <QDate>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class Schema : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        store = std::make_unique<RegistryIniFile>(UserRegistry(), u"Software\\Kestrom Software\\Test"_s);
    }
    void TearDown() override
    {
        // The store is built on the registry returned by UserRegistry(), so it is released before
        // the base fixture tears down.
        store.reset();
        test::SettingsFixture::TearDown();
    }
    // Flattens the schema in index order. A group takes an index of its own and shows with an
    // empty ident, so group A with item x gives "A." and "A.x".
    QStringList lines(const TVexConfig& c) const
    {
        QStringList l;
        for (int i = 0; i < c.Count(); ++i)
            l.append(c.Line(i));
        return l;
    }
    std::unique_ptr<RegistryIniFile> store;
};

// Gives an empty string when f does not throw, so comparing with an expected message also fails if
// the refusal never happened. Exceptions of other types pass through.
QString messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST_F(Schema, ReturningToAnEarlierGroupKeepsItsItemsTogether)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"A"_s, u"Skupina A"_s);
    c.AddItem(u"x"_s, 1, u"X"_s);
    c.AddItem(u"y"_s, 2, u"Y"_s);
    c.AddGroup(u"B"_s, u"Skupina B"_s, true);
    c.AddItem(u"z"_s, 3, u"Z"_s);
    // Before this call B's header sits at index 3. The new item w goes behind A's last item, takes
    // index 3 and pushes B and its items down by one.
    c.setLastGroup(u"A"_s);
    c.AddItem(u"w"_s, 4, u"W"_s);
    EXPECT_EQ(lines(c), (QStringList{u"A."_s, u"A.x"_s, u"A.y"_s, u"A.w"_s, u"B."_s, u"B.z"_s}));
    EXPECT_EQ(c.Section(3), u"A"_s);
    EXPECT_EQ(c.Ident(3), u"w"_s);
    // A group is addressed as an item with an empty ident; the third argument of AddGroup shows up
    // here as Collapsed.
    EXPECT_TRUE(c.Items(u"B"_s, QString())->Collapsed);
    EXPECT_EQ(c.ReadGroupText(u"b"_s), u"Skupina B"_s);

    // Back to the last group: appended.
    c.setLastGroup(u"B"_s);
    c.AddItem(u"v"_s, 5, u"V"_s);
    EXPECT_EQ(c.Line(6), u"B.v"_s);
}

TEST_F(Schema, DuplicatesAreRefusedAndAddNothing)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"A"_s, u"A"_s);
    c.AddItem(u"x"_s, 1, u"X"_s);
    // Idents are compared without regard to case, so X collides with x, and the message shows the
    // spelling of the refused item. Count() stays at 2: the group and x.
    EXPECT_EQ(messageOf([&] { c.AddItem(u"X"_s, 2, u"X"_s); }), u"Položka již existuje (A, X)"_s);
    EXPECT_EQ(messageOf([&] { c.AddGroup(u"A"_s, u"A"_s); }), u"Položka již existuje (A, )"_s);
    EXPECT_EQ(c.Count(), 2);
}

TEST_F(Schema, DeclaringAnItemReadsItsValueByTheKindOfItsDefault)
{
    store->WriteInteger(u"G"_s, u"int"_s, 7);
    // Stored as text with a decimal comma. The floating-point default 1.0 is what makes AddItem
    // return it as the number 2.5.
    store->WriteString(u"G"_s, u"real"_s, u"2,5"_s);
    store->WriteBool(u"G"_s, u"flag"_s, false);
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"G"_s);
    EXPECT_EQ(c.AddItem(u"int"_s, 1, u"I"_s), QVariant(7));
    EXPECT_EQ(c.AddItem(u"real"_s, 1.0, u"R"_s), QVariant(2.5));
    EXPECT_EQ(c.AddItem(u"flag"_s, true, u"F"_s), QVariant(false));
    // Nothing is stored for text and big, so their defaults come back unchanged.
    EXPECT_EQ(c.AddItem(u"text"_s, u"výchozí"_s, u"T|nápověda"_s), QVariant(u"výchozí"_s));
    EXPECT_EQ(c.AddItem(u"big"_s, qint64(5), u"B"_s), QVariant(qint64(5)));
    EXPECT_EQ(c.ReadItemType(u"G"_s, QString()), 1);
    EXPECT_EQ(c.ReadItemType(u"G"_s, u"int"_s), 3);
    // An int default and a qint64 default get different type codes, 3 and 20, yet IsInteger() also
    // holds for the 64-bit one.
    EXPECT_EQ(c.ReadItemType(u"G"_s, u"big"_s), 20);
    EXPECT_EQ(c.ReadItemType(u"G"_s, u"real"_s), 5);
    EXPECT_EQ(c.ReadItemType(u"G"_s, u"text"_s), 258);
    EXPECT_EQ(c.ReadItemType(u"G"_s, u"flag"_s), 11);
    EXPECT_TRUE(c.Items(u"G"_s, u"big"_s)->IsInteger());
    EXPECT_EQ(c.ReadItemText(u"G"_s, u"text"_s), u"T|nápověda"_s);

    // 0.125 is exact in binary, so the round trip through the text "0,125" can be compared for
    // equality.
    c.WriteItemValue(u"G"_s, u"real"_s, 0.125);
    EXPECT_EQ(store->ReadString(u"G"_s, u"real"_s, QString()), u"0,125"_s);
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"real"_s), QVariant(0.125));
}

TEST_F(Schema, AKindThatCannotBeStoredIsRefused)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"G"_s);
    // A date default is refused on declaration and on writing alike, with the section, ident and
    // type code named only in the first message. The store must stay untouched by both attempts.
    EXPECT_EQ(messageOf([&] { c.AddItem(u"date"_s, QDate(2025, 1, 1), u"D"_s); }), u"Chyba v typu proměnné (G.date=7)!"_s);
    EXPECT_EQ(messageOf([&] { c.WriteItemValue(u"G"_s, u"date"_s, QDate(2025, 2, 2)); }), u"Chyba v typu proměnné!"_s);
    EXPECT_FALSE(store->ValueExists(u"G"_s, u"date"_s));
}

TEST_F(Schema, ConversionListsNeedTwoPairs)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"G"_s);
    // A list of value=text pairs becomes a conversion: the texts are shown, the values are stored.
    // Here index 1 shows Druhá and stands for b.
    c.AddComboBox(u"conv"_s, u"b"_s, u"C"_s, u"a=První,b=Druhá"_s);
    // One pair is not enough for a conversion, so the string stays a plain list entry, equals sign
    // included.
    c.AddComboBox(u"single"_s, u"x"_s, u"S"_s, u"x=Jedna"_s);
    // Pairs may also be separated by line breaks, and the trailing break does no harm.
    c.AddComboBox(u"lines"_s, u"1"_s, u"L"_s, u"1=Ano\r\n0=Ne\r\n"_s);

    const TVexItem* conv = c.Items(u"G"_s, u"conv"_s);
    EXPECT_TRUE(conv->JeKonverze);
    EXPECT_EQ(conv->Editor, u"TcxComboBoxProperties"_s);
    EXPECT_EQ(conv->Items, u"První,Druhá"_s);
    EXPECT_EQ(conv->IndexToValue(1), QVariant(u"b"_s));
    // Texts and values are matched without regard to case, accented letters included; an unknown
    // value gives index -1.
    EXPECT_EQ(conv->TextToValue(u"PRVNÍ"_s), QVariant(u"a"_s));
    EXPECT_EQ(conv->ValueToIndex(u"B"_s), 1);
    EXPECT_EQ(conv->ValueToIndex(u"c"_s), -1);
    EXPECT_EQ(conv->fKonverze[0].second, (QJsonObject{{u"value"_s, u"a"_s}}));

    const TVexItem* single = c.Items(u"G"_s, u"single"_s);
    EXPECT_FALSE(single->JeKonverze);
    EXPECT_EQ(single->Items, u"x=Jedna"_s);
    EXPECT_TRUE(single->fKonverze.isEmpty());

    const TVexItem* lines = c.Items(u"G"_s, u"lines"_s);
    EXPECT_TRUE(lines->JeKonverze);
    EXPECT_EQ(lines->TextToValue(u"ne"_s), QVariant(u"0"_s));
}

TEST_F(Schema, ACheckComboBoxStoresABitMask)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"G"_s);
    // The texts map to bits by their position in the list: Úsek is bit 0 and Odstup bit 2, so the
    // mask is 1 + 4 = 5. A default given as text makes the call answer in text, while
    // ReadItemValue gives the mask.
    EXPECT_EQ(c.AddCheckComboBox(u"tisk"_s, u"Úsek,Odstup"_s, u"Tisk"_s, u"Úsek,Cesta,Odstup"_s), QVariant(u"Úsek,Odstup"_s));
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"tisk"_s), QVariant(qint64(5)));
    c.WriteItemValue(u"G"_s, u"tisk"_s, c.ReadItemValue(u"G"_s, u"tisk"_s));
    EXPECT_EQ(store->ReadInteger(u"G"_s, u"tisk"_s, 0), 5);

    store->WriteInteger(u"G"_s, u"tisk"_s, 2);
    // Reset() drops the declarations, so the same group and item can be declared again without
    // being refused as duplicates. The stored 2 has only bit 1 set and reads as Cesta.
    c.Reset();
    c.AddGroup(u"G"_s, u"G"_s);
    EXPECT_EQ(c.AddCheckComboBox(u"tisk"_s, u"Úsek,Odstup"_s, u"Tisk"_s, u"Úsek,Cesta,Odstup"_s), QVariant(u"Cesta"_s));
    // With a numeric default the answer stays a number.
    EXPECT_EQ(c.AddCheckComboBox(u"cislo"_s, 6, u"Tisk"_s, u"a,b,c"_s), QVariant(6));
    EXPECT_EQ(c.Items(u"G"_s, u"cislo"_s)->Editor, u"TcxCheckComboBoxProperties"_s);
}

TEST_F(Schema, TheChangeCallbackRunsOnlyForAChange)
{
    QStringList calls;
    TVexConfig c(store.get(), [&calls](const QString& s, const QString& i, const QVariant& v) {
        calls.append(s + u'.' + i + u'=' + v.toString());
    });
    c.AddGroup(u"G"_s, u"G"_s);
    c.AddItem(u"n"_s, 10, u"N"_s);
    // Equal to the current value, which is still the default, so the callback stays silent. The
    // second write of 11 below is likewise compared with the value just written.
    c.WriteItemValue(u"G"_s, u"n"_s, 10);
    EXPECT_TRUE(calls.isEmpty());
    c.WriteItemValue(u"G"_s, u"n"_s, 11);
    EXPECT_EQ(calls, QStringList{u"G.n=11"_s});
    c.WriteItemValue(u"G"_s, u"n"_s, 11);
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(store->ReadInteger(u"G"_s, u"n"_s, 0), 11);
}

TEST_F(Schema, APasswordIsKeptInTheSecretStoreOnly)
{
    const QString password = u"Tajné heslo 42"_s;
    {
        // The first schema ends with this block, so the later one cannot get the password from its
        // memory.
        TVexConfig c(store.get(), nullptr);
        c.AddGroup(u"Database"_s, u"Připojení"_s);
        // The last argument marks the item as a password.
        EXPECT_EQ(c.AddItem(u"Heslo"_s, QString(), u"Heslo"_s, {}, {}, {}, true), QVariant(QString()));
        c.WriteItemValue(u"Database"_s, u"Heslo"_s, password);
        EXPECT_EQ(c.ReadItemValue(u"Database"_s, u"Heslo"_s), QVariant(password));
    }
    EXPECT_EQ(secrets->count(), 1);
    const QString stored = store->ReadString(u"Database"_s, u"Heslo"_s, QString());
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(password));
    // Flushing first makes the file on disk reflect the write, so the search for the password's
    // bytes below means something.
    ASSERT_TRUE(UserRegistry().flush());
    QFile f(registryFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(password.toUtf8()));

    // A new schema finds it again.
    TVexConfig again(store.get(), nullptr);
    again.AddGroup(u"Database"_s, u"Připojení"_s);
    EXPECT_EQ(again.AddItem(u"Heslo"_s, QString(), u"Heslo"_s, {}, {}, {}, true), QVariant(password));
}

TEST_F(Schema, WithoutTheSecretStoreAPasswordIsNotWritten)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"Database"_s, u"Připojení"_s);
    c.AddItem(u"Heslo"_s, u"výchozí"_s, u"Heslo"_s, {}, {}, {}, true);
    // Switched off only after the declaration, so it is the write that fails. It must leave no
    // value in the registry, and the item keeps its default.
    secrets->setAvailable(false);
    const QString message = messageOf([&] { c.WriteItemValue(u"Database"_s, u"Heslo"_s, u"tajné"_s); });
    EXPECT_TRUE(message.startsWith(u"Heslo nelze uložit"_s)) << message.toStdString();
    EXPECT_FALSE(store->ValueExists(u"Database"_s, u"Heslo"_s));
    EXPECT_EQ(c.ReadItemValue(u"Database"_s, u"Heslo"_s), QVariant(u"výchozí"_s));
}
