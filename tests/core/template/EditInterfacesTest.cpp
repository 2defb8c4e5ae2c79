/*
 * Checks tDefine, a named definition kept as lines of key=value, and tDefineList, a sorted
 * collection of them. The text form is the name, a tab and then the lines, each ended by CR LF;
 * the tests parse such text, read and change it through typed properties and compare the text that
 * comes out. VarName cases check how a name is shortened to a given width. The list tests cover
 * order, lookup by name and refusal of duplicates.
 */
#include "core/app/Exceptions.h"
#include "core/template/EditInterfaces.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The tab decides: without one the whole text is the name, and the definition part is empty.
TEST(tDefine, TextWithoutTabIsANameWithoutLines)
{
    const tDefine d(u"Jen jméno"_s);
    EXPECT_EQ(d.Name(), u"Jen jméno"_s);
    EXPECT_TRUE(d.Lines().isEmpty());
    EXPECT_EQ(tDefine::GetDefine(u"Jen jméno"_s), QString());
    EXPECT_EQ(tDefine::GetName(u"Jen jméno"_s), u"Jen jméno"_s);
}

TEST(tDefine, TextFormRoundTrips)
{
    const QString text = u"Sekce\tTypeS=1\r\nPopis=Úseky\r\nHlav=abc\r\n"_s;
    const tDefine d(text);
    EXPECT_EQ(d.Name(), u"Sekce"_s);
    EXPECT_EQ(d.Lines().size(), 3);
    EXPECT_EQ(d.AsText(), text);
    EXPECT_EQ(d.ToString(), text);
    EXPECT_EQ(d.TypeSection(), tsRepeat);
    EXPECT_EQ(d.Popis(), u"Úseky"_s);
    // Hlav=abc holds no number. AsInteger then returns the caller's default, VyskaHlaviky 0 and
    // GetValueI -1, so the three are not interchangeable.
    EXPECT_EQ(d.AsInteger(cHlav, 5), 5);
    EXPECT_EQ(d.VyskaHlaviky(), 0);
    EXPECT_EQ(d.GetValueI(cHlav), -1);
    EXPECT_EQ(d.AsString(u"chybí"_s, u"výchozí"_s), u"výchozí"_s);
    EXPECT_EQ(d.AsString(u"popis"_s, u"výchozí"_s), u"Úseky"_s); // keys without regard to case
}

// A tab in the second argument means that it already carries a name, and that name wins. Two empty
// arguments still give the tab.
TEST(tDefine, GetDefineAddsTheNameOnlyWhenMissing)
{
    EXPECT_EQ(tDefine::GetDefine(u"N"_s, u"A=1"_s), u"N\tA=1"_s);
    EXPECT_EQ(tDefine::GetDefine(u"N"_s, u"M\tA=1"_s), u"M\tA=1"_s);
    EXPECT_EQ(tDefine::GetDefine(QString(), QString()), u"\t"_s);
}

TEST(tDefine, DefaultsOfTheTypedProperties)
{
    tDefine d;
    EXPECT_EQ(d.TypeSection(), tsFile);
    EXPECT_EQ(d.TypeValue(), tvNone);
    EXPECT_EQ(d.Sirka(), 0);
    EXPECT_FALSE(d.FormatEx());
    EXPECT_FALSE(d.NewPageBefore());
    d.SetTypeSection(tsText);
    d.SetTypeValue(tvObsah);
    d.SetSirka(8);
    // Enum values go into the text as numbers, tsText as 4 and tvObsah as 7, so renumbering an
    // enum would change the meaning of existing definitions. Text leaves out the name.
    EXPECT_EQ(d.Text(), u"TypeS=4\r\nTypeV=7\r\nSirka=8\r\n"_s);
}

TEST(tDefine, WritingReplacesTheLineAndEmptyRemovesIt)
{
    tDefine d(u"V\tA=1\r\nB=2\r\n"_s);
    // The key is found without regard to case. The line keeps its place but takes the spelling of
    // the new key, so A=1 becomes a=3.
    d.SetValue(u"a"_s, u"3"_s);
    EXPECT_EQ(d.Lines(), (QStringList{u"a=3"_s, u"B=2"_s}));
    d.SetPodminka(u"x>1"_s);
    d.SetPodminka(QString());
    d.SetValue(u"B"_s, QString());
    EXPECT_EQ(d.Lines(), QStringList{u"a=3"_s});

    // A crafted definition repeats a key: emptying it leaves no older line to read back.
    tDefine twice(u"V\tFile=a.kxt\r\nX=1\r\nfile=b.kxt\r\n"_s);
    twice.SetFullFileName(QString());
    EXPECT_FALSE(twice.HasKey(u"File"_s));
    EXPECT_EQ(twice.Lines(), QStringList{u"X=1"_s});
}

TEST(tDefine, BooleanPropertiesAreOneForTrue)
{
    tDefine d(u"V\tFormEx=1\r\nNewP=0\r\n"_s);
    EXPECT_TRUE(d.FormatEx());
    EXPECT_FALSE(d.NewPageBefore());
    d.SetNewPageBefore(true);
    EXPECT_EQ(d.Value(cNewPage), u"1"_s);
    // False is written as 0; the line is not removed, unlike with an empty text.
    d.SetFormatEx(false);
    EXPECT_EQ(d.Value(cFormEx), u"0"_s);
    EXPECT_EQ(d.GetString(3), QString());
    d.SetRunCMerge(cRunMergeAll);
    EXPECT_EQ(d.Value(u"CMerge"_s), u"2"_s);
}

struct VarNameCase
{
    // Width to set; 0 leaves the property unset.
    int sirka;
    const char16_t* name;
    const char16_t* marker;
};

void PrintTo(const VarNameCase& c, std::ostream* os)
{
    *os << c.sirka << " " << QString::fromUtf16(c.name).toStdString();
}

class VarName : public ::testing::TestWithParam<VarNameCase>
{
};

// The two brackets count towards the width. At width 8, Abcdef takes 6 + 2 and fits, while Abcdefg
// would need 9 and is cut to 4 letters, two dots and the brackets. Width 2 leaves no room for
// letters, yet the dots and brackets remain. Without a width the name stays whole.
TEST_P(VarName, ShortensLongNames)
{
    tDefine d;
    d.SetName(QString::fromUtf16(GetParam().name));
    if (GetParam().sirka)
        d.SetSirka(GetParam().sirka);
    EXPECT_EQ(d.VarName(), QString::fromUtf16(GetParam().marker));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VarName, ::testing::Values(
    VarNameCase{8,  u"Pocet",         u"‹Pocet›"},
    VarNameCase{8,  u"Hmotnost",      u"‹Hmot..›"},
    VarNameCase{8,  u"Abcdef",        u"‹Abcdef›"},
    VarNameCase{8,  u"Abcdefg",       u"‹Abcd..›"},
    VarNameCase{0,  u"Hmotnost",      u"‹Hmotnost›"},
    VarNameCase{10, u"Hmotnost",      u"‹Hmotnost›"},
    VarNameCase{10, u"DelkaCesty",    u"‹DelkaC..›"},
    VarNameCase{2,  u"Abc",           u"‹..›"}));
// clang-format on

TEST(tDefineList, KeepsDefinitionsSortedAndRefusesDuplicates)
{
    tDefineList list;
    EXPECT_EQ(list.Add(u"Mistnost\tTypeS=1\r\n"_s), 0);
    // Add returns the place where the definition was inserted. cesta sorts before Mistnost, so it
    // also gets 0 and moves Mistnost to 1; an index kept from before an Add may point to another
    // entry.
    EXPECT_EQ(list.Add(u"cesta\tTypeS=2\r\n"_s), 0);
    EXPECT_EQ(list.Add(u"Usek\t"_s), 2);
    EXPECT_THROW(list.Add(u"CESTA\tTypeS=0\r\n"_s), Exception);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.DefName(0), u"cesta"_s);
    EXPECT_EQ(list.DefName(1), u"Mistnost"_s);
    EXPECT_EQ(list.DefineByName(u"Cesta"_s), u"TypeS=2\r\n"_s);
    EXPECT_EQ(list.DefineByName(u"Nic"_s), QString());
    EXPECT_EQ(list.StringListByName(u"Nic"_s), nullptr);
    ASSERT_NE(list.StringListByName(u"usek"_s), nullptr);
    EXPECT_EQ(list.StringListByName(u"usek"_s)->TypeSection(), tsFile);
    // The new text has no name in it and the entry keeps its own: after Delete(0) it is found at
    // 0, still as Mistnost.
    list.SetDefine(1, u"TypeS=4\r\n"_s);
    EXPECT_EQ(list.StringList(1)->TypeSection(), tsText);
    list.Delete(0);
    EXPECT_EQ(list.DefName(0), u"Mistnost"_s);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(tDefineList, SortsAsCzechNames)
{
    tDefineList list;
    // The added tab makes each text a name with no lines.
    for (const QString& name : {u"Hmotnost"_s, u"Chodba"_s, u"Cesta"_s, u"Čas"_s, u"Zóna"_s, u"Dveře"_s})
        list.Add(name + u'	');
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names.append(list.DefName(i));
    // In Czech, ch is a letter of its own after h, and č follows c. Comparing character codes
    // would put Chodba before Hmotnost and Čas behind Zóna.
    EXPECT_EQ(names, (QStringList{u"Cesta"_s, u"Čas"_s, u"Dveře"_s, u"Hmotnost"_s, u"Chodba"_s, u"Zóna"_s}));
}

} // namespace
} // namespace kx
