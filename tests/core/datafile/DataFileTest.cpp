#include "core/datafile/DataFile.h"
#include "support/Paths.h"

#include "core/app/Exceptions.h"
#include "core/text/Encodings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

QByteArray ReadBytes(const QString& fileName)
{
    QFile f(fileName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return f.readAll();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

tDataFile FromBytes(const QByteArray& bytes)
{
    return tDataFile(tDataFile::DecodeLines(bytes));
}

QString GoldenDir()
{
    return (kx::test::DataDir() + QStringLiteral("/datafile"));
}

// Sections as "[name]" followed by their lines, for comparing whole documents.
QStringList Dump(const tDataFile& doc)
{
    QStringList out;
    for (qsizetype i = 0; i < doc.Count(); ++i) {
        out << u'[' + doc.SectionName(i) + u']';
        out << doc.Section(i).Lines();
    }
    return out;
}

std::string Message(const kx::Exception& e)
{
    return e.message().toStdString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Golden documents: each folder holds input.kxc, expected.kxc (what loading and saving gives)
// and about.txt saying what it shows.

class DataFileGolden : public ::testing::TestWithParam<QString>
{
};

TEST_P(DataFileGolden, LoadsAndSavesToExpectedBytes)
{
    const QString dir = GoldenDir() + u'/' + GetParam();
    ASSERT_TRUE(QFileInfo::exists(dir + u"/about.txt"_s));
    const QByteArray expected = ReadBytes(dir + u"/expected.kxc"_s);
    EXPECT_EQ(tDataFile::CreateFromFile(dir + u"/input.kxc"_s)->SaveToBytes(), expected);
    // What was saved reads back to the same bytes.
    EXPECT_EQ(FromBytes(expected).SaveToBytes(), expected);
}

static std::vector<QString> GoldenCases()
{
    std::vector<QString> cases;
    for (const QString& name : QDir(GoldenDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        cases.push_back(name);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Folders, DataFileGolden, ::testing::ValuesIn(GoldenCases()),
                         [](const auto& info) {
                             QString n = info.param;
                             n.replace(u'-', u'_');
                             return n.toStdString();
                         });

TEST(DataFileGoldenWrites, WorkedExampleIsWrittenByteForByte)
{
    tDataFile doc;
    doc.WriteInteger(u"\\Desktop\\"_s, u"Verze"_s, 5);
    doc.WriteFloat(u"\\Vzor\\"_s, u"Sirka"_s, 12.5);
    doc.WriteString(u"\\Vzor\\"_s, u"Nazev"_s, wsString, u"Sever A"_s);
    doc.WriteBool(u"\\Vzor\\"_s, u"Zapnuto"_s, true);
    doc.WriteString(u"\\Vzor\\"_s, u"Seznam"_s, wsCommaSep, u"Sever,Jih"_s);
    doc.WriteStream(u"\\Vzor\\"_s, u"Data"_s, QByteArray("abc"));
    doc.WriteFloat(u"\\Vzor\\"_s, u"<Sirka>"_s, 12.5);
    EXPECT_EQ(doc.SaveToBytes(), ReadBytes(GoldenDir() + u"/worked-example/input.kxc"_s));

    tDataFile back = FromBytes(doc.SaveToBytes());
    EXPECT_EQ(back.ReadInteger(u"\\Desktop\\"_s, u"Verze"_s, 0), 5);
    EXPECT_EQ(back.ReadFloat(u"\\Vzor\\"_s, u"Sirka"_s, 0), 12.5);
    EXPECT_EQ(back.ReadString(u"\\Vzor\\"_s, u"Nazev"_s, {}), u"Sever A"_s);
    EXPECT_TRUE(back.ReadBool(u"\\Vzor\\"_s, u"Zapnuto"_s, false));
    EXPECT_EQ(back.ReadCommaText(u"\\Vzor\\"_s, u"Seznam"_s, {}), u"Sever\r\nJih"_s);
    EXPECT_EQ(back.ReadStream(u"\\Vzor\\"_s, u"Data"_s), QByteArray("abc"));
    EXPECT_EQ(back.ReadFloat(u"\\Vzor\\"_s, u"<Sirka>"_s, -1), -1);
    EXPECT_EQ(back.DataType(u"\\Vzor\\"_s, u"Data"_s), dtStream);
    EXPECT_EQ(back.DataType(u"\\Vzor\\"_s, u"<Sirka>"_s), dtNone);
}

// ---------------------------------------------------------------------------------------------
// Round trips through the saved bytes

TEST(DataFileRoundTrip, NumbersBooleansAndStreamsReadBackWithTheirTypes)
{
    const double floats[] = {12.5, -0.001, 1e20, 0.0, 0.1, 123.456, -123456789012345.0, 1.5e-300};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    QByteArray allBytes;
    for (int b = 0; b < 256; ++b)
        allBytes.append(char(b));

    tDataFile doc;
    for (size_t i = 0; i < std::size(floats); ++i)
        doc.WriteFloat(u"\\F\\"_s, u"f%1"_s.arg(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i)
        doc.WriteInteger(u"\\I\\"_s, u"i%1"_s.arg(i), ints[i]);
    doc.WriteBool(u"\\B\\"_s, u"yes"_s, true);
    doc.WriteBool(u"\\B\\"_s, u"no"_s, false);
    doc.WriteStream(u"\\S\\"_s, u"all"_s, allBytes);

    tDataFile back = FromBytes(doc.SaveToBytes());
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_DOUBLE_EQ(back.ReadFloat(u"\\F\\"_s, u"f%1"_s.arg(i), -7), floats[i]) << i;
        EXPECT_EQ(back.DataType(u"\\F\\"_s, u"f%1"_s.arg(i)), dtFloat);
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(back.ReadInteger(u"\\I\\"_s, u"i%1"_s.arg(i), 7), ints[i]) << i;
        EXPECT_EQ(back.DataType(u"\\I\\"_s, u"i%1"_s.arg(i)), dtInteger);
    }
    EXPECT_TRUE(back.ReadBool(u"\\B\\"_s, u"yes"_s, false));
    EXPECT_FALSE(back.ReadBool(u"\\B\\"_s, u"no"_s, true));
    EXPECT_EQ(back.DataType(u"\\B\\"_s, u"no"_s), dtBool);
    EXPECT_EQ(back.ReadStream(u"\\S\\"_s, u"all"_s), allBytes);
    EXPECT_TRUE(back.ReadStream(u"\\S\\"_s, u"missing"_s).isEmpty());
}

struct TextCase
{
    const char* name;
    const char16_t* value;
    tWriteStr kind;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataFileTextRoundTrip : public ::testing::TestWithParam<TextCase>
{
};

// A value with a line break once split its line and the rest became a line (or a header) of its
// own; such values are now stored escaped and read back whole.
TEST_P(DataFileTextRoundTrip, ReadsBackUnchangedAndOtherKeysSurvive)
{
    const QString value = QString::fromUtf16(GetParam().value);
    tDataFile doc;
    doc.WriteString(u"\\A\\"_s, u"Text"_s, GetParam().kind, value);
    doc.WriteInteger(u"\\A\\"_s, u"Po"_s, 7);

    tDataFile back = FromBytes(doc.SaveToBytes());
    EXPECT_EQ(back.ReadString(u"\\A\\"_s, u"Text"_s, u"?"_s), value);
    EXPECT_EQ(back.ReadInteger(u"\\A\\"_s, u"Po"_s, 0), 7);
    EXPECT_EQ(back.Count(), 1);
    EXPECT_EQ(back.DataType(u"\\A\\"_s, u"Text"_s), GetParam().kind == wsString ? dtString : dtCommaString);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, DataFileTextRoundTrip, ::testing::Values(
    TextCase{"Plain",          u"Sever A",                              wsString},
    TextCase{"Equals",         u"a=b=c",                                wsString},
    TextCase{"Blanks",         u"  kolem  ",                            wsString},
    TextCase{"Czech",          u"Příliš žluťoučký kůň § ¤ – „x“",       wsString},
    TextCase{"OutsideCp1250",  u"≥ 5 m² — 東",                          wsString},
    TextCase{"LineBreaks",     u"první\r\n[\\Vetrelec\\]\r\nX=1\nkonec\r", wsString},
    TextCase{"TabsQuotes",     u"a\tb \"c\" \\d\\",                     wsString},
    TextCase{"EscapeMarker",   u"\\\\\\Esc\\\\\\:a\\nb",                wsString},
    TextCase{"ResultLike",     u"<x>=1",                                wsString},
    TextCase{"CommaList",      u"\"a b\",c,\"d\"\"e\"",                 wsCommaSep},
    TextCase{"CommaLineBreak", u"\"řádek 1\r\nřádek 2\",x",             wsCommaSep}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DataFileRoundTrip, ValuesWithoutLineBreaksAreStoredUnchanged)
{
    tDataFile doc;
    doc.WriteString(u"\\A\\"_s, u"T"_s, wsString, u"a\tb\\n\"c\""_s);
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s)[0], u"T=a\tb\\n\"c\""_s);
    doc.WriteString(u"\\A\\"_s, u"T"_s, wsString, u"a\nb"_s);
    EXPECT_TRUE(doc.FindSection(u"\\A\\"_s)[0].startsWith(u"T="_s + QString::fromUtf16(EscMarker)));
}

TEST(DataFileRoundTrip, TextOutsideTheCodePageIsSavedAsUtf8WithMark)
{
    tDataFile doc;
    doc.WriteString(u"\\A\\"_s, u"T"_s, wsString, u"Příliš"_s);
    EXPECT_FALSE(doc.SaveToBytes().startsWith("\xEF\xBB\xBF"));
    doc.WriteString(u"\\A\\"_s, u"U"_s, wsString, u"≥"_s);
    const QByteArray bytes = doc.SaveToBytes();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(FromBytes(bytes).ReadString(u"\\A\\"_s, u"U"_s, {}), u"≥"_s);

    // The character comes after much text already written in the code page.
    tDataFile large;
    for (int i = 0; i < 5000; ++i)
        large.WriteString(u"\\A\\"_s, u"K%1"_s.arg(i), wsString, u"Žluťoučký kůň %1"_s.arg(i));
    large.WriteString(u"\\B\\"_s, u"U"_s, wsString, u"≥ 5"_s);
    tDataFile back = FromBytes(large.SaveToBytes());
    EXPECT_EQ(Dump(back), Dump(large));
}

// ---------------------------------------------------------------------------------------------
// Sections

TEST(DataFileSections, LookupIgnoresCaseAndBlanksBesideBackslashesAndCreatesMissingSections)
{
    tDataFile doc(QStringList{u"[\\Úsek\\]"_s, u"CZmensit=1"_s});
    EXPECT_EQ(doc.ReadInteger(u"\\úsek\\"_s, u"Czmensit"_s, 0), 1);
    EXPECT_EQ(doc.ReadInteger(u" \\ ÚSEK \\ "_s, u"czmensit"_s, 0), 1);
    EXPECT_EQ(doc.Count(), 1);

    EXPECT_FALSE(doc.SectionExists(u"\\Nova\\"_s));
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.ReadString(u"\\Nova \\"_s, u"X"_s, u"def"_s), u"def"_s);
    EXPECT_TRUE(doc.SectionExists(u"\\NOVA\\"_s));
    EXPECT_EQ(doc.SectionName(1), u"\\Nova\\"_s);
    // Blanks between words stay, however many; only those beside a backslash go.
    (void)doc.FindSection(u"\\Úsek  cesty \\  X y\\"_s);
    EXPECT_EQ(doc.SectionName(2), u"\\Úsek  cesty\\X y\\"_s);
    doc.DeleteSection(u"\\Úsek  cesty\\X y\\"_s);
    // The empty section made by the read is not saved.
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("[\\\xDAsek\\]\r\nCZmensit=1\r\n"));
}

TEST(DataFileSections, DuplicateSectionsAreAllKeptAndAllDeleted)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"X=1"_s, u"[\\B\\]"_s, u"Y=2"_s, u"[\\a\\]"_s, u"X=3"_s});
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"X"_s, 0), 1);
    EXPECT_EQ(doc.Count(), 3);
    doc.DeleteSection(u"\\A\\"_s);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.SectionName(0), u"\\B\\"_s);
    EXPECT_EQ(doc.ReadInteger(u"\\B\\"_s, u"Y"_s, 0), 2);
}

// A section deleted by its own name (as a list drops what making an object added) takes its
// duplicates too, though the name goes with the first section removed.
TEST(DataFileSections, DeletingBySectionsOwnNameRemovesEveryDuplicate)
{
    tDataFile d(QStringList{u"[\\A\\]"_s, u"x=1"_s, u"[\\a\\]"_s, u"y=2"_s, u"[\\B\\]"_s});
    // The look-up remembers the name as it was passed, sharing the section's own text.
    EXPECT_EQ(d.FindSection(d.SectionName(1)).Lines(), QStringList{u"x=1"_s});
    d.DeleteSection(d.SectionName(1));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.SectionName(0), u"\\B\\");
}

// A change of many steps that fails puts the document back whole: its sections, duplicates and
// values as they were, found again through fresh look-ups, holders told to look up again.
TEST(DataFileSections, RestoreOfASnapshotUndoesEveryLaterEdit)
{
    tDataFile d(QStringList{u"[\\A\\]"_s, u"x=1"_s, u"[\\B\\]"_s, u"y=2"_s, u"[\\a\\]"_s, u"x=3"_s});
    EXPECT_EQ(d.ReadInteger(u"\\B\\"_s, u"y"_s, 0), 2);
    const QByteArray before = d.SaveToBytes();
    const tDataFile::Snapshot snapshot = d.TakeSnapshot();
    const auto layout = d.Layout();
    d.WriteInteger(u"\\B\\"_s, u"y"_s, 7);
    d.WriteInteger(u"\\B\\"_s, u"z"_s, 8);
    d.DeleteSection(u"\\A\\"_s);
    d.WriteString(u"\\C\\"_s, u"w"_s, wsString, u"nový"_s);
    d.Restore(snapshot);
    EXPECT_EQ(d.SaveToBytes(), before);
    EXPECT_NE(d.Layout(), layout);
    EXPECT_EQ(d.ReadInteger(u"\\B\\"_s, u"y"_s, 0), 2);
    EXPECT_EQ(d.ReadInteger(u"\\B\\"_s, u"z"_s, -1), -1);
    EXPECT_EQ(d.ReadInteger(u"\\a\\"_s, u"x"_s, 0), 1);
    EXPECT_FALSE(d.SectionExists(u"\\C\\"_s));
    // The snapshot stays as taken: a second failure puts the same back.
    d.WriteInteger(u"\\B\\"_s, u"y"_s, 9);
    d.Restore(snapshot);
    EXPECT_EQ(d.SaveToBytes(), before);
}

TEST(DataFileSections, RenameMergesIntoAnExistingSectionOrRenamesInPlace)
{
    tDataFile doc(QStringList{u"[\\Old\\]"_s, u"a=1"_s, u"b=2"_s, u"volny radek"_s, u"[\\New\\]"_s, u"A=9"_s,
                              u"c=3"_s, u"[\\Other\\]"_s, u"z=0"_s});
    doc.RenameSection(u"\\Old\\"_s, u"\\New\\"_s);
    EXPECT_EQ(Dump(doc), (QStringList{u"[\\New\\]"_s, u"a=1"_s, u"c=3"_s, u"b=2"_s, u"[\\Other\\]"_s, u"z=0"_s}));

    doc.RenameSection(u"\\Other\\"_s, u"\\Jiny\\"_s);
    EXPECT_EQ(doc.SectionName(1), u"\\Jiny\\"_s);
    EXPECT_EQ(doc.ReadInteger(u"\\jiny\\"_s, u"z"_s, -1), 0);
}

// A document may hold the old name twice; merging only the first and deleting both lost data.
TEST(DataFileSections, RenameMergesEveryDuplicateOfTheOldSection)
{
    tDataFile doc(QStringList{u"[\\Old\\]"_s, u"a=1"_s, u"[\\New\\]"_s, u"c=3"_s, u"[\\old\\]"_s, u"b=2"_s});
    doc.RenameSection(u"\\Old\\"_s, u"\\New\\"_s);
    EXPECT_EQ(Dump(doc), (QStringList{u"[\\New\\]"_s, u"c=3"_s, u"a=1"_s, u"b=2"_s}));
}

// Renaming or copying a section to a name that differs only in case once merged the section into
// itself and then deleted it (rename), or cleared it before copying it onto itself (copy).
TEST(DataFileSections, RenameOrCopyToANameDifferingOnlyInCaseKeepsTheSection)
{
    tDataFile doc(QStringList{u"[\\Mistnost\\]"_s, u"a=1"_s});
    doc.RenameSection(u"\\Mistnost\\"_s, u"\\MISTNOST\\"_s);
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.SectionName(0), u"\\MISTNOST\\"_s);
    EXPECT_EQ(doc.ReadInteger(u"\\Mistnost\\"_s, u"a"_s, 0), 1);

    doc.CopySection(u"\\MISTNOST\\"_s, u"\\mistnost\\"_s);
    EXPECT_EQ(Dump(doc), (QStringList{u"[\\MISTNOST\\]"_s, u"a=1"_s}));
}

TEST(DataFileSections, CopyReplacesTheTargetLines)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"a=1"_s, u"[\\B\\]"_s, u"b=2"_s});
    doc.CopySection(u"\\A\\"_s, u"\\B\\"_s);
    doc.CopySection(u"\\A\\"_s, u"\\C\\"_s);
    EXPECT_EQ(Dump(doc), (QStringList{u"[\\A\\]"_s, u"a=1"_s, u"[\\B\\]"_s, u"a=1"_s, u"[\\C\\]"_s, u"a=1"_s}));
    // The copy is independent of its source.
    doc.WriteInteger(u"\\C\\"_s, u"a"_s, 5);
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"a"_s, 0), 1);
}

// ---------------------------------------------------------------------------------------------
// Reads, writes and keys

TEST(DataFileValues, EmptyTextRemovesTheValueButWritesTheTypeLine)
{
    tDataFile doc;
    doc.WriteString(u"\\A\\"_s, u"Popis"_s, wsString, u"něco"_s);
    doc.WriteString(u"\\A\\"_s, u"Popis"_s, wsString, QString());
    doc.WriteString(u"\\A\\"_s, u"Jiny"_s, wsString, QString());
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s).Lines(), (QStringList{u"Popis.type=3"_s, u"Jiny.type=3"_s}));
    EXPECT_EQ(doc.ReadString(u"\\A\\"_s, u"Popis"_s, u"výchozí"_s), u"výchozí"_s);
    EXPECT_EQ(doc.DataType(u"\\A\\"_s, u"Popis"_s), dtString);
}

TEST(DataFileValues, DuplicateKeysUseTheFirstLineAndKeepTheOthers)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"x=1"_s, u"X=2"_s, u"x=3"_s});
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"X"_s, 0), 1);
    doc.WriteInteger(u"\\A\\"_s, u"X"_s, 5);
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s).Lines(), (QStringList{u"X=5"_s, u"X=2"_s, u"x=3"_s, u"X.type=2"_s}));
    // A removed value stays removed: no older duplicate comes back as the value.
    doc.DeleteValue(u"\\A\\"_s, u"x"_s, false);
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"X"_s, 0), 0);
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s).Lines(), QStringList{});
    tDataFile again(QStringList{u"[\\A\\]"_s, u"x=1"_s, u"y"_s, u"X=2"_s, u"x"_s, u"x=3"_s});
    again.WriteString(u"\\A\\"_s, u"x"_s, wsString, QString());
    EXPECT_EQ(again.ReadString(u"\\A\\"_s, u"X"_s, u"d"_s), u"d"_s);
    EXPECT_EQ(again.FindSection(u"\\A\\"_s).Lines(), (QStringList{u"y"_s, u"x"_s, u"x.type=3"_s}))
        << "lines without \"=\" are no values of the key";
}

TEST(DataFileValues, ConversionsAndTheirDefaults)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"nb=1\u00A0234,5"_s, u"tecka=12.5"_s, u"slovo=ano"_s, u"jedna=1"_s,
                              u"nula=0"_s, u"mezery= 42 "_s, u"prazdne="_s});
    const QString a = u"\\A\\"_s;
    EXPECT_EQ(doc.ReadFloat(a, u"nb"_s, 0), 1234.5);
    EXPECT_EQ(doc.ReadFloat(a, u"tecka"_s, -1), -1);
    EXPECT_EQ(doc.ReadFloat(a, u"chybi"_s, -2), -2);
    EXPECT_EQ(doc.ReadInteger(a, u"mezery"_s, 0), 42);
    EXPECT_EQ(doc.ReadInteger(a, u"slovo"_s, -3), -3);
    EXPECT_EQ(doc.ReadString(a, u"prazdne"_s, u"d"_s), QString());
    EXPECT_TRUE(doc.ReadBool(a, u"jedna"_s, false));
    EXPECT_FALSE(doc.ReadBool(a, u"nula"_s, true));
    EXPECT_TRUE(doc.ReadBool(a, u"chybi"_s, true));
    EXPECT_THROW(doc.ReadBool(a, u"slovo"_s, false), EConvertError);
}

TEST(DataFileValues, HexadecimalFormsAreNoStoredInteger)
{
    // The program writes integers in decimal; "$10" or "0x10" was put there by something else.
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"dolar=$10"_s, u"nula_x=0x10"_s, u"velke=0X1F"_s, u"plus=+7"_s,
                              u"minus=-12"_s, u"b=$1"_s});
    const QString a = u"\\A\\"_s;
    EXPECT_EQ(doc.ReadInteger(a, u"dolar"_s, -1), -1);
    EXPECT_EQ(doc.ReadInteger(a, u"nula_x"_s, -1), -1);
    EXPECT_EQ(doc.ReadInteger(a, u"velke"_s, -1), -1);
    EXPECT_EQ(doc.ReadInteger(a, u"plus"_s, 0), 7);
    EXPECT_EQ(doc.ReadInteger(a, u"minus"_s, 0), -12);
    EXPECT_THROW(doc.ReadBool(a, u"b"_s, false), EConvertError);
}

TEST(DataFileSections, OnlyTheDefaultsSectionItselfIsLeftUnsaved)
{
    // An object named with the defaults marker keeps its section; the defaults never reach the file.
    tDataFile doc(QStringList{u"[ReadImplic]"_s, u"x=1"_s, u"[\\Místnost\\ReadImplic sklad\\]"_s, u"Name=ReadImplic sklad"_s});
    doc.FindSection(QString::fromUtf16(cIMplicName)).Add(u"y=2"_s);
    QStringList saved;
    doc.SaveTo(saved);
    EXPECT_EQ(saved, (QStringList{u"[\\Místnost\\ReadImplic sklad\\]"_s, u"Name=ReadImplic sklad"_s}));
}

TEST(DataFileValues, CommaStringKeepsASingleValueAsOneItem)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"jedna=Sever A"_s, u"dve=Sever,Jih A"_s, u"uvoz=\"x y\" z"_s});
    const QString a = u"\\A\\"_s;
    EXPECT_EQ(doc.ReadCommaString(a, u"jedna"_s, {}), u"\"Sever A\""_s);
    EXPECT_EQ(doc.ReadCommaText(a, u"jedna"_s, {}), u"Sever A"_s);
    EXPECT_EQ(doc.ReadCommaText(a, u"dve"_s, {}), u"Sever\r\nJih\r\nA"_s);
    EXPECT_EQ(doc.ReadCommaText(a, u"uvoz"_s, {}), u"x y\r\nz"_s);
    EXPECT_EQ(doc.ReadCommaString(a, u"chybi"_s, {}), QString());
}

TEST(DataFileValues, ReadOnlyIgnoresTypedWritesOnly)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"x=1"_s, u"[\\B\\]"_s, u"y=1"_s});
    doc.ReadOnly = true;
    doc.WriteInteger(u"\\A\\"_s, u"x"_s, 2);
    doc.WriteFloat(u"\\A\\"_s, u"f"_s, 2);
    doc.WriteBool(u"\\A\\"_s, u"b"_s, true);
    doc.WriteString(u"\\A\\"_s, u"s"_s, wsString, u"t"_s);
    doc.WriteStream(u"\\A\\"_s, u"d"_s, QByteArray("x"));
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s).Lines(), QStringList{u"x=1"_s});
    doc.DeleteSection(u"\\B\\"_s);
    EXPECT_FALSE(doc.SectionExists(u"\\B\\"_s));
}

TEST(DataFileValues, DeleteValueOfOneKeyOrOfEveryKeyWithThatBeginning)
{
    const QStringList lines{u"[\\A\\]"_s,     u"Pn=1"_s,     u"Pn.type=1"_s, u"Pn2=2"_s,
                            u"Pn2.type=1"_s, u"pn3=3"_s,    u"Jiny=4"_s};
    tDataFile one(lines);
    one.DeleteValue(u"\\A\\"_s, u"Pn"_s, false);
    EXPECT_EQ(one.FindSection(u"\\A\\"_s).Lines(),
              (QStringList{u"Pn2=2"_s, u"Pn2.type=1"_s, u"pn3=3"_s, u"Jiny=4"_s}));
    tDataFile all(lines);
    all.DeleteValue(u"\\A\\"_s, u"Pn"_s, true);
    EXPECT_EQ(all.FindSection(u"\\A\\"_s).Lines(), (QStringList{u"pn3=3"_s, u"Jiny=4"_s}));
}

TEST(DataFileValues, RenameAllNamesInEverySection)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"stary=1"_s, u"stary.type=2"_s, u"[\\B\\]"_s, u"STARY=x"_s,
                              u"[\\C\\]"_s, u"jiny=2"_s});
    doc.RenameAllNames(u"stary"_s, u"Novy"_s);
    EXPECT_EQ(Dump(doc), (QStringList{u"[\\A\\]"_s, u"Novy=1"_s, u"Novy.type=2"_s, u"[\\B\\]"_s, u"Novy=x"_s,
                                      u"[\\C\\]"_s, u"jiny=2"_s}));
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"novy"_s, 0), 1);
}

TEST(DataFileValues, RenameExNamesShortensStreamKeysOnly)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"Popis=stary"_s, u"Popis.type=6"_s, u"PopisEX=789C"_s,
                              u"PopisEX.type=6"_s, u"TextEx=t"_s, u"TextEx.type=3"_s, u"EX=1"_s, u"EX.type=6"_s,
                              u"DataeX=78"_s, u"DataeX.type=6"_s});
    doc.RenameExNames();
    EXPECT_EQ(doc.FindSection(u"\\A\\"_s).Lines(),
              (QStringList{u"Popis=789C"_s, u"Popis.type=6"_s, u"TextEx=t"_s, u"TextEx.type=3"_s, u"EX=1"_s,
                           u"EX.type=6"_s, u"Data=78"_s, u"Data.type=6"_s}));
    EXPECT_EQ(doc.ReadString(u"\\A\\"_s, u"popis"_s, {}), u"789C"_s);
}

TEST(DataFileValues, TypeKeyNames)
{
    EXPECT_EQ(tDataFile::NameDataType(u"Sirka"_s), u"Sirka.type"_s);
    EXPECT_EQ(tDataFile::NameFromDataTypeName(u"Sirka.type"_s), u"Sirka"_s);
    EXPECT_TRUE(tDataFile::isNameDataType(u"a.typeX"_s));
    EXPECT_FALSE(tDataFile::isNameDataType(u"a.Type"_s));
}

TEST(DataFileValues, WriteLogRecordsEachOperation)
{
    tDataFile doc;
    doc.SetLogEnabled(true);
    doc.WriteFloat(u"\\A\\"_s, u"f"_s, 1.5);
    doc.WriteInteger(u"\\A\\"_s, u"i"_s, 2);
    doc.WriteString(u"\\A\\"_s, u"s"_s, wsString, u"a\"b"_s);
    doc.WriteBool(u"\\A\\"_s, u"b"_s, true);
    doc.RenameAllNames(u"i"_s, u"j"_s);
    doc.CopySection(u"\\A\\"_s, u"\\B\\"_s);
    doc.RenameSection(u"\\B\\"_s, u"\\C\\"_s);
    doc.RenameExNames();
    doc.DeleteSection(u"\\C\\"_s);
    EXPECT_EQ(doc.Log(), (QStringList{u"WF \\A\\: f=1,5"_s, u"WI \\A\\: i=2"_s, u"WS \\A\\: s=\"a\"\"b\""_s,
                                      u"WB \\A\\: b=1"_s, u"RENALL: i -> j"_s, u"COPY: \\A\\ -> \\B\\"_s,
                                      u"REN: \\B\\ -> \\C\\"_s, u"RenameExNames"_s, u"DS: \\C\\"_s}));
    tDataFile quiet;
    quiet.WriteInteger(u"\\A\\"_s, u"i"_s, 2);
    EXPECT_TRUE(quiet.Log().isEmpty());
}

struct FormatCase
{
    const char16_t* pattern;
    tDataType type;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.pattern).toStdString();
}

class DataFileFormatToType : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(DataFileFormatToType, TypeOfTheLastConversion)
{
    EXPECT_EQ(FormatToType(GetParam().pattern), GetParam().type) << QString::fromUtf16(GetParam().pattern).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, DataFileFormatToType, ::testing::Values(
    FormatCase{u"",               dtNone},
    FormatCase{u"bez konverze",   dtNone},
    FormatCase{u"100%%",          dtNone},
    FormatCase{u"%d",             dtInteger},
    FormatCase{u"%8.8X",          dtInteger},
    FormatCase{u"%0.2n m",        dtFloat},
    FormatCase{u"%5.1F",          dtFloat},
    FormatCase{u"%d ks, %s",      dtString},
    FormatCase{u"%s = %3.2f %%",  dtFloat},
    FormatCase{u"%-10",           dtNone}));
// clang-format on

// ---------------------------------------------------------------------------------------------
// Construction from texts

TEST(DataFileParse, KeyLineBeforeTheFirstHeaderLeavesOnlyAnEmptySection)
{
    tDataFile doc(QStringList{u"Verze=1"_s, u"[\\Objekt\\]"_s});
    EXPECT_EQ(doc.Count(), 1);
    EXPECT_TRUE(doc.Section(0).IsEmpty());
    EXPECT_TRUE(doc.SaveToBytes().isEmpty());
}

// Bytes parsed in one pass give the sections that their decoded lines give.
TEST(DataFileParse, BytesParseAsTheirDecodedLines)
{
    const QByteArray cases[] = {
        "[\\A\\]\r\nx=1\r\ny=2\r\n",
        "[\\A\\]\nx=1\ny=2",                               // LF only, last line not ended
        "[\\A\\]\rx=1\r\r\ny=2\r",                      // CR alone, CR CR LF
        "x=0\r\n\r\n[\\A\\]\r\n\r\n\r\nx=1\r\n",            // a line before the first header, empty lines
        "[\\A\\]\r\n<Pm>=3\r\n  [nic\r\n [\\B\\] \r\n \r\nk=\x8a\x9e\xe8\r\n", // result line, no header, blank
        "[\\A\\]\r\n[\\A\\]\r\nx=\x81\x98\r\n[]\r\nz=1\r\n", // a duplicate header, an empty name
        "\xEF\xBB\xBF[\\A\\]\r\nx=\xC5\xA1\r\n",                 // UTF-8 with its mark
        QByteArray("\xFF\xFE[\0A\0]\0\r\0\n\0x\0=\0" "1\0", 18), // UTF-16 LE
        "",
        "\r\n\n\r",
    };
    for (const QByteArray& bytes : cases) {
        const auto direct = tDataFile::CreateFromBytes(bytes);
        EXPECT_EQ(Dump(*direct), Dump(FromBytes(bytes))) << bytes.toHex().toStdString();
        EXPECT_EQ(direct->SaveToBytes(), FromBytes(bytes).SaveToBytes()) << bytes.toHex().toStdString();
    }
}

TEST(DataFileParse, CreateFromStringSplitsLinesOrCommaText)
{
    auto comma = tDataFile::CreateFromString(u"[\\Objekt\\],Nazev=Dum"_s);
    EXPECT_EQ(Dump(*comma), (QStringList{u"[\\Objekt\\]"_s, u"Nazev=Dum"_s}));
    auto lines = tDataFile::CreateFromString(u"[\\Objekt\\]\r\nNazev=Dum A\r\n"_s);
    EXPECT_EQ(Dump(*lines), (QStringList{u"[\\Objekt\\]"_s, u"Nazev=Dum A"_s}));
}

TEST(DataFileParse, StreamsReadAndWriteAtTheirPosition)
{
    QBuffer in;
    in.setData(QByteArray("[\\A\\]\r\nx=1\r\n"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    auto doc = tDataFile::CreateFromStream(in);
    EXPECT_EQ(doc->ReadInteger(u"\\A\\"_s, u"x"_s, 0), 1);

    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("head");
    doc->SaveToStream(out);
    EXPECT_EQ(out.data(), QByteArray("head[\\A\\]\r\nx=1\r\n"));
}

// ---------------------------------------------------------------------------------------------
// Damaged inputs: each reads to the documented value or default, never a crash.

struct DamagedCase
{
    const char* name;
    QByteArray bytes;
    const char16_t* key;         // in section \A\ (created by the read when missing)
    QString expected;            // ReadString with default "?"
    tDataType type;              // DataType of the key
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DataFileDamaged : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(DataFileDamaged, ReadsTheDocumentedValueAndSavesStably)
{
    const DamagedCase& c = GetParam();
    tDataFile doc = FromBytes(c.bytes);
    EXPECT_EQ(doc.ReadString(u"\\A\\"_s, QString::fromUtf16(c.key), u"?"_s), c.expected);
    EXPECT_EQ(doc.DataType(u"\\A\\"_s, QString::fromUtf16(c.key)), c.type);
    const QByteArray saved = doc.SaveToBytes();
    EXPECT_EQ(FromBytes(saved).SaveToBytes(), saved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, DataFileDamaged, ::testing::Values(
    DamagedCase{"Empty",            QByteArray(),                                  u"x",   u"?"_s,         dtNone},
    DamagedCase{"TruncatedHeader",  QByteArray("[\\A\\]\r\nx=1\r\n[\\B"),          u"x",   u"1"_s,         dtNone},
    DamagedCase{"TruncatedValue",   QByteArray("[\\A\\]\r\nx=1\r\nx.type=2\r\ny=ab"), u"y", u"ab"_s,       dtNone},
    DamagedCase{"TruncatedUtf8",    QByteArray("\xEF\xBB\xBF[\\A\\]\r\nx=\xC5"),   u"x",   u"\uFFFD"_s,    dtNone},
    DamagedCase{"TypeNotANumber",   QByteArray("[\\A\\]\r\nx=1\r\nx.type=abc"),    u"x",   u"1"_s,         dtNone},
    DamagedCase{"TypeOutOfRange",   QByteArray("[\\A\\]\r\nx=1\r\nx.type=99"),     u"x",   u"1"_s,         dtNone},
    DamagedCase{"TypeNegative",     QByteArray("[\\A\\]\r\nx=1\r\nx.type=-1"),     u"x",   u"1"_s,         dtNone},
    DamagedCase{"NoEquals",         QByteArray("[\\A\\]\r\nx\r\nx.type=3"),        u"x",   u"?"_s,         dtString},
    DamagedCase{"EmptyName",        QByteArray("[\\A\\]\r\n=5\r\n"),               u"",    u"5"_s,         dtNone},
    DamagedCase{"UnassignedBytes",  QByteArray("[\\A\\]\r\nx=\x81\x83\x88\x90\x98"), u"x", u"\u0081\u0083\u0088\u0090\u0098"_s, dtNone},
    DamagedCase{"NulBytes",         QByteArray("[\\A\\]\r\nx=a\0b\r\n\0\r\n", 17), u"x",  u"a\u0000b"_s,   dtNone},
    DamagedCase{"HeaderWithBlanks", QByteArray(" \t[ \\ A ]\t \r\nx=2"),              u"x",   u"2"_s,         dtNone},
    DamagedCase{"BracketInside",    QByteArray("[\\A\\]\r\n[x]y]=1"),              u"[x]y]", u"1"_s,       dtNone},
    DamagedCase{"LoneCR",           QByteArray("[\\A\\]\rx=1\ry=2"),               u"y",   u"2"_s,         dtNone},
    DamagedCase{"Utf16Bom",         QByteArray("\xFF\xFE[\0\\\0A\0\\\0]\0\n\0x\0=\0\x0D\x01", 20), u"x", u"č"_s, dtNone}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(DataFileDamagedValues, BadStreamsAndBooleansRaiseConversionErrors)
{
    tDataFile doc(QStringList{u"[\\A\\]"_s, u"hex=XYZ1"_s, u"zlib=0102"_s, u"b=ano"_s});
    try {
        doc.ReadStream(u"\\A\\"_s, u"hex"_s);
        ADD_FAILURE() << "no error for invalid digits";
    } catch (const EConvertError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_THROW(doc.ReadStream(u"\\A\\"_s, u"zlib"_s), EZlibError);
    EXPECT_THROW(doc.ReadBool(u"\\A\\"_s, u"b"_s, false), EConvertError);
}

TEST(DataFileDamagedValues, HugeLineReadsWhole)
{
    QByteArray bytes("[\\A\\]\r\nx=");
    bytes.append(QByteArray(8 * 1024 * 1024, 'a'));
    bytes.append("\r\ny=1\r\n");
    tDataFile doc = FromBytes(bytes);
    EXPECT_EQ(doc.ReadString(u"\\A\\"_s, u"x"_s, {}).size(), 8 * 1024 * 1024);
    EXPECT_EQ(doc.ReadInteger(u"\\A\\"_s, u"y"_s, 0), 1);
    EXPECT_EQ(doc.SaveToBytes(), bytes);
}

// ---------------------------------------------------------------------------------------------
// Files

class DataFileFiles : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(DataFileFiles, MissingFileGivesAnEmptyDocument)
{
    auto doc = tDataFile::CreateFromFile(Path(u"neni.kxc"_s));
    EXPECT_EQ(doc->Count(), 0);
    EXPECT_FALSE(QFileInfo::exists(Path(u"neni.kxc"_s)));
}

TEST_F(DataFileFiles, UnreadableFileRaisesACzechError)
{
    QDir(dir.path()).mkdir(u"slozka.kxc"_s);
    try {
        tDataFile::CreateFromFile(Path(u"slozka.kxc"_s));
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_TRUE(e.message().contains(u"nelze"_s)) << Message(e);
        EXPECT_TRUE(e.message().contains(u"slozka.kxc"_s)) << Message(e);
    }
    EXPECT_TRUE(QFileInfo(Path(u"slozka.kxc"_s)).isDir());
}

// A file is written as it is encoded, a piece at a time: the file holds the very bytes of
// SaveToBytes for a document larger than a piece, with a line larger than one, and with a character
// outside the code page after much text, which makes the whole file UTF-8; no piece is left over.
TEST_F(DataFileFiles, SavedFileHoldsTheBytesOfTheWholeDocument)
{
    for (const QString& last : {u"konec"_s, u"≥ 5"_s}) {
        SCOPED_TRACE(last.toStdString());
        tDataFile doc;
        for (int i = 0; i < 20000; ++i)
            doc.WriteString(u"\\Místnost\\%1\\"_s.arg(i / 100), u"K%1"_s.arg(i), wsString,
                            u"Žluťoučký kůň %1"_s.arg(i));
        doc.WriteString(u"\\Dlouhy\\"_s, u"Text"_s, wsString, QString(300000, u'ř'));
        doc.WriteString(u"\\Konec\\"_s, u"U"_s, wsString, last);
        const QString name = Path(u"Velky.kxc"_s);
        doc.SaveToFile(name);
        const QByteArray bytes = ReadBytes(name);
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), last != u"konec"_s);
        EXPECT_GT(bytes.size(), 1000000);
        EXPECT_TRUE(bytes == doc.SaveToBytes());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Velky.kxc"_s});
    }
}

TEST_F(DataFileFiles, SaveReplacesTheFileAndAFailedSaveLeavesItAlone)
{
    const QString name = Path(u"Budova.kxc"_s);
    WriteBytes(name, QByteArray("stary obsah"));
    tDataFile doc;
    doc.WriteInteger(u"\\Desktop\\"_s, u"Verze"_s, 5);
    doc.SaveToFile(name);
    EXPECT_EQ(ReadBytes(name), QByteArray("[\\Desktop\\]\r\nVerze=5\r\nVerze.type=2\r\n"));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Budova.kxc"_s});

    WriteBytes(Path(u"soubor"_s), QByteArray("x"));
    EXPECT_THROW(doc.SaveToFile(Path(u"soubor/pod.kxc"_s)), EFileError);
    QDir(dir.path()).mkdir(u"slozka.kxc"_s);
    EXPECT_THROW(doc.SaveToFile(Path(u"slozka.kxc"_s)), EFileError);
    EXPECT_TRUE(QFileInfo(Path(u"slozka.kxc"_s)).isDir());
    EXPECT_EQ(ReadBytes(Path(u"soubor"_s)), QByteArray("x"));
}

TEST_F(DataFileFiles, ResultKeysAreSavedButNotReadBack)
{
    const QString name = Path(u"v.kxc"_s);
    tDataFile doc;
    doc.WriteFloat(u"\\A\\"_s, u"Pv"_s, 1.5);
    doc.WriteFloat(u"\\A\\"_s, u"<Pv>"_s, 2.5);
    doc.SaveToFile(name);
    EXPECT_TRUE(ReadBytes(name).contains("<Pv>=2,5\r\n<Pv>.type=1\r\n"));
    auto back = tDataFile::CreateFromFile(name);
    EXPECT_EQ(back->FindSection(u"\\A\\"_s).Lines(), (QStringList{u"Pv=1,5"_s, u"Pv.type=1"_s}));
}

TEST_F(DataFileFiles, LogIsWrittenBesideWithAHistoryCopyOfTheOldOne)
{
    const QString name = Path(u"Budova.kxc"_s);
    const QString log = Path(u"Budova.Log"_s);
    WriteBytes(log, QByteArray("stary log\r\n"));
    tDataFile doc;
    doc.SetLogEnabled(true);
    doc.WriteInteger(u"\\A\\"_s, u"i"_s, 2);
    doc.SaveToFile(name);
    EXPECT_EQ(ReadBytes(log), QByteArray("WI \\A\\: i=2\r\n"));
    EXPECT_EQ(ReadBytes(Path(u"__historie/Budova.Log.~1~"_s)), QByteArray("stary log\r\n"));

    tDataFile quiet;
    quiet.SaveToFile(Path(u"Jiny.kxc"_s));
    EXPECT_FALSE(QFileInfo::exists(Path(u"Jiny.Log"_s)));
    EXPECT_EQ(ReadBytes(Path(u"Jiny.kxc"_s)), QByteArray());
}

TEST(DataFileLog, NewDocumentsTakeTheLogSetting)
{
    tDataFile::SetLogWriteData(true);
    tDataFile on;
    tDataFile::SetLogWriteData(false);
    tDataFile off;
    EXPECT_TRUE(on.LogEnabled());
    EXPECT_FALSE(off.LogEnabled());
}

// ---------------------------------------------------------------------------------------------
// The key index stays in step with every kind of edit.

TEST(DataSectionIndex, StaysInStepWithEdits)
{
    DataSection s(QStringList{u"a=1"_s, u"b=2"_s, u"A=3"_s, u"bez"_s, u"c=4"_s});
    EXPECT_EQ(s.IndexOfName(u"A"), 0);
    s.Delete(0);
    EXPECT_EQ(s.IndexOfName(u"a"), 1);
    EXPECT_EQ(s.IndexOfName(u"c"), 3);
    s.Delete(1);
    EXPECT_EQ(s.IndexOfName(u"a"), -1);
    EXPECT_EQ(s.IndexOfName(u"c"), 2);
    s.Add(u"D=5"_s);
    s.Add(u"d=6"_s);
    EXPECT_EQ(s.IndexOfName(u"d"), 3);
    s.SetLine(3, u"e=5"_s);
    EXPECT_EQ(s.IndexOfName(u"d"), 4);
    EXPECT_EQ(s.IndexOfName(u"E"), 3);
    s.SetLine(4, u"D=7"_s);
    EXPECT_EQ(s.IndexOfName(u"d"), 4);
    s.Delete(4);
    EXPECT_EQ(s.IndexOfName(u"d"), -1);
    EXPECT_EQ(s.IndexOfName(u"bez"), -1);
    s.Clear();
    EXPECT_EQ(s.IndexOfName(u"c"), -1);
    s.Add(u"c=1"_s);
    EXPECT_EQ(s.IndexOfName(u"C"), 0);
}

// Keys equal without case hash alike, however their letters fall into the hash's four-unit
// steps: ASCII runs, letters beside the step boundaries, non-ASCII and surrogate pairs among them.
TEST(DataSectionIndex, KeysEqualWithoutCaseHashAlike)
{
    const std::pair<QString, QString> pairs[] = {
        {u"a"_s, u"A"_s},
        {u"AZaz"_s, u"azAZ"_s},
        {u"VyskaPodlazi1"_s, u"vYSKApODLAZI1"_s},
        {u"@[`{Zz"_s, u"@[`{zZ"_s},
        {u"Šířka místnosti"_s, u"ŠÍŘKA MÍSTNOSTI"_s},
        {u"abc\u212Axyz"_s, u"ABCkXYZ"_s},
        {u"AbC\U00010400dEfGh"_s, u"aBc\U00010428DeFgH"_s},
        {u"abc\U00010400"_s, u"ABC\U00010428"_s},
        {u"abcdefg\U00010400Xyz\U00010401"_s, u"ABCDEFG\U00010428xYZ\U00010429"_s},
        {u"\U00010400\U00010401\U00010402ab"_s, u"\U00010428\U00010429\U0001042AAB"_s},
    };
    for (const auto& [a, b] : pairs) {
        ASSERT_TRUE(FoldedKeyEqual()(a, b)) << a.toStdString();
        EXPECT_EQ(FoldedKeyHash()(a), FoldedKeyHash()(b)) << a.toStdString();
        DataSection s(QStringList{u"x=0"_s, a + u"=1"_s, a + u".type=2"_s});
        EXPECT_EQ(s.IndexOfName(b), 1) << b.toStdString();
        // A key hashed once finds the same line, and its type line beside it.
        const DataKey key(b);
        EXPECT_EQ(key.Hash(), FoldedKeyHash()(a)) << b.toStdString();
        QStringView stored;
        ASSERT_TRUE(s.Find(key, stored)) << b.toStdString();
        EXPECT_EQ(stored, u"1");
        ASSERT_TRUE(s.FindType(key, stored)) << b.toStdString();
        EXPECT_EQ(stored, u"2");
    }
}

// The hash of a key in two pieces, worked out by the compiler or at run time, is that of the
// joined key; the compile-time folding of the Latin letters is the run-time one.
TEST(DataSectionIndex, PiecewiseHashIsTheJoinedKeysHash)
{
    static_assert(FoldedHash(u"Plocha", u".type") == FoldedHash(u"PLOCHA.TYPE"));
    static_assert(FoldedHash(u"Šířka") == FoldedHash(u"šÍŘKA"));
    constexpr std::size_t atCompileTime = FoldedHash(u"Výška místnosti", u".type");
    EXPECT_EQ(atCompileTime, FoldedKeyHash()(u"VÝŠKA MÍSTNOSTI.type"));
    for (char16_t c = 0; c < 0x180; ++c)
        ASSERT_EQ(fold_detail::FoldLatin(c), QChar::toCaseFolded(c)) << int(c);
    const std::pair<QString, QString> pieces[] = {
        {QString(), QString()},
        {u"a"_s, QString()},
        {u"abc"_s, u"d"_s},
        {u"Klic"_s, u".type"_s},
        {u"Úsek"_s, u"Místnost"_s},
        {u"AbC\U00010400"_s, u"dEf"_s},
        {u"x\xD801"_s, u"\xDC00yz"_s},
        {u"\xD801"_s, u"\xD801\xDC00"_s},
        {u"abc\u212A"_s, QString()},
    };
    for (const auto& [a, b] : pieces)
        EXPECT_EQ(FoldedHash(a, b), FoldedKeyHash()(a + b)) << (a + b).toStdString();
}

// Writes through a key hashed once leave the lines that writes through its text leave: values
// replaced in place, an empty text removing the value but writing its type, the log alike.
TEST(DataSectionIndex, HashedKeysWriteAsTheirTexts)
{
    const QString sec = u"\\U\\"_s;
    tDataFile byText;
    tDataFile byKey;
    byText.SetLogEnabled(true);
    byKey.SetLogEnabled(true);
    for (tDataFile* d : {&byText, &byKey})
        d->AppendFrom(QStringList{u"[\\U\\]"_s, u"a=stare"_s, u"b=1"_s, u"B.type=2"_s});
    const DataKey a(u"A");
    const DataKey b(u"b");
    const DataKey c(u"<C>");
    DataSection& t = byText.FindSection(sec);
    DataSection& k = byKey.FindSection(sec);
    byText.WriteString(t, sec, u"A"_s, wsString, u"nové\r\nřádky"_s);
    byKey.WriteString(k, sec, a, wsString, u"nové\r\nřádky"_s);
    byText.WriteInteger(t, sec, u"b"_s, 7);
    byKey.WriteInteger(k, sec, b, 7);
    byText.WriteFloat(t, sec, u"<C>"_s, 2.5);
    byKey.WriteFloat(k, sec, c, 2.5);
    byText.WriteBool(t, sec, u"b"_s, true);
    byKey.WriteBool(k, sec, b, true);
    byText.WriteString(t, sec, u"A"_s, wsString, QString());
    byKey.WriteString(k, sec, a, wsString, QString());
    EXPECT_EQ(k.Lines(), t.Lines());
    EXPECT_EQ(k.Lines(), (QStringList{u"b=1"_s, u"b.type=4"_s, u"A.type=3"_s, u"<C>=2,5"_s, u"<C>.type=1"_s}));
    EXPECT_EQ(byKey.Log(), byText.Log());
    // A read-only document takes neither.
    byKey.ReadOnly = true;
    byKey.WriteInteger(k, sec, b, 9);
    EXPECT_EQ(k.Lines(), t.Lines());
}

// Every look-up and write finds the first line of its name, as a search from the top would: in
// small sections, which are searched line by line, and in large ones, which have an index, and
// while a section grows from the one into the other.
TEST(DataSectionIndex, MatchesALinearSearchUnderRandomEdits)
{
    for (const qsizetype cap : {qsizetype(40), qsizetype(100000)}) {
        SCOPED_TRACE(cap);
        DataSection s;
        QStringList model;
        auto linear = [&](QStringView name) -> qsizetype {
            for (qsizetype i = 0; i < model.size(); ++i) {
                const qsizetype eq = model[i].indexOf(u'=');
                if (eq >= 0 && QStringView(model[i]).left(eq).compare(name, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        auto set = [&](const QString& name, const QString& value) {
            const qsizetype i = linear(name);
            if (i >= 0)
                model[i] = name + u'=' + value;
            else
                model.append(name + u'=' + value);
        };
        unsigned seed = 12345;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        // Czech letters and a pair outside the basic plane (U+10400/U+10428) fold like ASCII ones;
        // type lines stand before, after and away from their values; names of one length differ
        // in letter case only, in a letter, or where "[" and "{" differ as letters differ in case.
        const QString names[] = {u"a"_s,      u"A"_s,      u"b"_s,      u"c"_s,          u"C"_s,
                                 u"d"_s,      u"Šířka"_s,  u"ŠÍŘKA"_s,  u"\U00010400"_s, u"\U00010428"_s,
                                 u"a.type"_s, u"A.TYPE"_s, u"c.type"_s, u"šířka.type"_s, u"Kp1M"_s,
                                 u"KP1m"_s,   u"Kp2M"_s,   u"Xp1M"_s,   u"[p1M"_s,       u"{p1M"_s};
        const QString values[] = {u"x"_s, u"A"_s, u"b"_s, u"c"_s, u"Šířka"_s, u"\U00010400"_s};
        constexpr unsigned count = std::size(names);
        // The same names hashed before, as the model's constant keys reach the section.
        std::vector<DataKey> keys;
        for (const QString& name : names)
            keys.emplace_back(name);
        for (int step = 0; step < 3000; ++step) {
            const unsigned n = next() % count;
            const QString& name = names[n];
            const QString line = name + (next() % 5 ? u"=x"_s : u""_s);
            const bool full = model.size() >= cap;
            switch (next() % 7) {
            case 0:
            case 1:
                if (!full) {
                    s.Add(line);
                    model.append(line);
                    break;
                }
                [[fallthrough]];
            case 2:
                if (!model.isEmpty()) {
                    const qsizetype i = next() % model.size();
                    s.Delete(i);
                    model.removeAt(i);
                }
                break;
            case 3:
                if (!model.isEmpty()) {
                    const qsizetype i = next() % model.size();
                    s.SetLine(i, line);
                    model[i] = line;
                }
                break;
            case 4: {
                const QString& value = values[next() % std::size(values)];
                const QString type = QString::number(next() % 7);
                if (next() % 2)
                    s.SetValueAndType(QStringView(name), value, type);
                else
                    s.SetValueAndType(KeyRef(keys[n]), value, type);
                set(name, value);
                set(name + u".type"_s, type);
                break;
            }
            case 5:
                if (next() % 4 == 0) {
                    s.DeleteName(name);
                    model.removeIf([&](const QString& l) {
                        const qsizetype eq = l.indexOf(u'=');
                        return eq >= 0 && QStringView(l).left(eq).compare(name, Qt::CaseInsensitive) == 0;
                    });
                }
                break;
            case 6: {
                QStringView stored;
                QStringView type;
                const qsizetype i = linear(name);
                const qsizetype t = linear(name + u".type"_s);
                ASSERT_EQ(s.FindWithType(name, stored, type), i >= 0) << "step " << step;
                if (i >= 0) {
                    EXPECT_EQ(stored, QStringView(model[i]).sliced(name.size() + 1)) << "step " << step;
                }
                EXPECT_EQ(type.isNull(), t < 0) << "step " << step;
                if (t >= 0) {
                    EXPECT_EQ(type, QStringView(model[t]).sliced(name.size() + 6)) << "step " << step;
                }
                ASSERT_EQ(s.Find(KeyRef(keys[n]), stored), i >= 0) << "step " << step;
                ASSERT_EQ(s.FindType(KeyRef(keys[n]), type), t >= 0) << "step " << step;
                break;
            }
            }
            const unsigned p = next() % count;
            const QString& probe = names[p];
            ASSERT_EQ(s.IndexOfName(probe), linear(probe)) << "step " << step;
            ASSERT_EQ(s.IndexOfName(KeyRef(keys[p])), linear(probe)) << "step " << step;
        }
        EXPECT_EQ(s.Lines(), model);
    }
}

// ---------------------------------------------------------------------------------------------
// Results written again in their places leave exactly the lines that removing them and writing
// them afresh leaves, whatever the writes do between: the same or other values, another order,
// fewer or more results, new inputs, removals, reads of results not written yet.

namespace {

bool IsResultName(QStringView key)
{
    return key.size() >= 3
        && ((key.startsWith(u'<') && key.endsWith(u'>')) || (key.startsWith(u'*') && key.endsWith(u'*')));
}

} // namespace

// Line texts live in blocks of the section; texts no line holds are reclaimed by copying the live
// ones. Every line stays whole through that, a value may be written from the section's own text,
// and copies and moves hold texts of their own.
TEST(DataSectionStorage, LinesStayWholeWhileOldTextsAreReclaimed)
{
    DataSection s(QStringList{u"a=start"_s, u"b=1"_s, u"bez"_s, u"<r>=0"_s});
    QStringList model = s.Lines();
    auto set = [&model](const QString& name, const QString& value) {
        for (QString& line : model)
            if (line.startsWith(name + u'=')) {
                line = name + u'=' + value;
                return;
            }
        model.append(name + u'=' + value);
    };
    for (int step = 0; step < 4000; ++step) {
        const QString a = QString::number(step).repeated(step % 7 + 1);
        s.SetValue(u"a"_s, a);
        set(u"a"_s, a);
        // The view lies in the newest block, which the next write may replace.
        QStringView own;
        ASSERT_TRUE(s.Find(u"a"_s, own));
        s.SetValue(u"b"_s, own);
        set(u"b"_s, a);
        if (step % 3 == 0) {
            // The result goes and comes again behind the others.
            s.RewriteNames([](QStringView key) { return key.startsWith(u'<'); });
            s.SetValue(u"<r>"_s, QString::number(step % 5));
            model.removeIf([](const QString& line) { return line.startsWith(u'<'); });
            model.append(u"<r>="_s + QString::number(step % 5));
        }
        if (step % 500 == 0) {
            s.Add(u"c"_s + QString::number(step) + u"=x"_s);
            model.append(u"c"_s + QString::number(step) + u"=x"_s);
        }
        ASSERT_EQ(s.Lines(), model) << "step " << step;
        // The index follows the texts it views into their new block.
        ASSERT_EQ(s.IndexOfName(u"B"_s), 1) << "step " << step;
    }
    DataSection copy(s);
    DataSection moved(std::move(s));
    moved.SetValue(u"a"_s, u"jiná"_s);
    EXPECT_EQ(copy.Lines(), model);
    s = copy;
    copy.Clear();
    EXPECT_EQ(s.Lines(), model);
    EXPECT_EQ(s.IndexOfName(u"BEZ"_s), -1);
    EXPECT_EQ(s.IndexOfName(u"B"_s), 1);
    EXPECT_EQ(moved.ValueFromIndex(0), u"jiná"_s);
}

TEST(DataSectionRewrite, LeavesTheLinesOfARemovalAndFreshWrites)
{
    const QString keys[] = {u"<a>"_s, u"<A>"_s, u"<b>"_s, u"*m*"_s, u"<c>"_s, u"<a>.type"_s, u"x"_s, u"X"_s, u"y"_s};
    const QString values[] = {u"1"_s, u"2"_s, u"3"_s, QString()};
    constexpr unsigned keyCount = std::size(keys);
    unsigned seed = 777;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    // Each round repeats the writes of the one before, now and then changed in one place.
    QList<std::pair<QString, QString>> plan;
    DataSection rewritten(QStringList{u"x=0"_s, u"bez"_s});
    DataSection reference(rewritten.Lines());
    auto put = [](DataSection& s, const QString& key, const QString& value) {
        if (value.isEmpty())
            s.DeleteName(key);
        else
            s.SetValue(key, value);
    };
    // The rewritten section is written and read through hashed keys, as the model's are.
    auto putHashed = [](DataSection& s, const QString& key, const QString& value) {
        if (value.isEmpty())
            s.DeleteName(key);
        else
            s.SetValue(KeyRef(DataKey(key)), value);
    };
    for (int round = 0; round < 400; ++round) {
        if (round % 7 == 3 && !reference.IsEmpty()) {
            // An input appended after the results: they no longer close the section.
            rewritten.Add(u"z=9"_s);
            reference.Add(u"z=9"_s);
        }
        rewritten.RewriteNames(IsResultName);
        reference.RemoveNames(IsResultName);
        if (round % 13 == 8 && !reference.IsEmpty()) {
            // A result's name put before the results that wait: the first line of it is that one.
            rewritten.SetLine(0, u"<a>=5"_s);
            reference.SetLine(0, u"<a>=5"_s);
        }
        if (plan.isEmpty() || next() % 4 == 0) {
            const std::pair<QString, QString> write{keys[next() % keyCount], values[next() % std::size(values)]};
            switch (next() % 3) {
            case 0: plan.insert(plan.isEmpty() ? 0 : next() % plan.size(), write); break;
            case 1:
                if (!plan.isEmpty())
                    plan.removeAt(next() % plan.size());
                break;
            default:
                if (!plan.isEmpty())
                    plan[next() % plan.size()] = write;
                break;
            }
        }
        for (qsizetype w = 0; w < plan.size(); ++w) {
            const QString& probe = keys[next() % keyCount];
            const DataKey hashed(probe);
            ASSERT_EQ(rewritten.IndexOfName(probe), reference.IndexOfName(probe)) << "round " << round;
            ASSERT_EQ(rewritten.IndexOfName(KeyRef(hashed)), reference.IndexOfName(probe)) << "round " << round;
            QStringView a, b;
            ASSERT_EQ(rewritten.Find(KeyRef(hashed), a), reference.Find(probe, b));
            ASSERT_EQ(a, b);
            ASSERT_EQ(rewritten.Count(), reference.Count());
            putHashed(rewritten, plan[w].first, plan[w].second);
            put(reference, plan[w].first, plan[w].second);
        }
        if (round % 11 == 5) {
            // A removal in the middle of the section while results may still wait.
            rewritten.DeleteName(u"X");
            reference.DeleteName(u"X");
        }
        ASSERT_EQ(rewritten.Lines(), reference.Lines()) << "round " << round;
    }
}

// A value written with its type line leaves the lines of the two writes one after the other, and
// read with its type finds what two reads find: type lines beside their values, apart from them,
// missing, stale after a rewrite, shadowed by duplicates, names differing in case.
TEST(DataSectionRewrite, ValueWithTypeActsAsTwoWrites)
{
    const QString keys[] = {u"<a>"_s, u"<A>"_s, u"<b>"_s, u"*m*"_s, u"x"_s, u"X"_s, u"Šíř"_s};
    const QString values[] = {u"1"_s, u"2"_s, u"3,5"_s};
    const QString types[] = {u"1"_s, u"2"_s};
    unsigned seed = 4242;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    DataSection paired(QStringList{u"x=0"_s, u"bez"_s, u"<b>.type=3"_s});
    DataSection reference(paired.Lines());
    for (int round = 0; round < 300; ++round) {
        if (round % 5 == 2) {
            paired.RewriteNames(IsResultName);
            reference.RewriteNames(IsResultName);
        }
        if (round % 13 == 7) {
            // A duplicate line: the first of its name is the one read and written.
            const QString line = keys[next() % std::size(keys)] + u".type=9"_s;
            paired.Add(line);
            reference.Add(line);
        }
        if (round % 17 == 9) {
            const QString& gone = keys[next() % std::size(keys)];
            paired.DeleteName(gone);
            reference.DeleteName(gone);
        }
        for (int w = 0; w < 6; ++w) {
            const QString& key = keys[next() % std::size(keys)];
            const QString& value = values[next() % std::size(values)];
            const QString& type = types[next() % std::size(types)];
            QStringView a, at, b, bt;
            const bool found = paired.FindWithType(key, a, at);
            ASSERT_EQ(found, reference.Find(key, b)) << "round " << round;
            if (found) {
                ASSERT_EQ(a, b);
            }
            if (!reference.Find(key + u".type"_s, bt))
                bt = QStringView();
            ASSERT_EQ(at.isNull(), bt.isNull()) << "round " << round;
            ASSERT_EQ(at, bt);
            if (next() % 2)
                paired.SetValueAndType(key, value, type);
            else
                paired.SetValueAndType(KeyRef(DataKey(key)), value, type);
            reference.SetValue(key, value);
            reference.SetValue(key + u".type"_s, type);
            ASSERT_EQ(paired.Count(), reference.Count()) << "round " << round;
        }
        ASSERT_EQ(paired.Lines(), reference.Lines()) << "round " << round;
    }
}

// Results written with their type lines round after round, as a recalculation after each edit
// writes them, in a small section and in one large enough for an index: the lines are those of
// removing the results and writing each value and type line afresh, with results added, dropped
// and reordered, empty values, duplicates and inputs among them.
TEST(DataSectionRewrite, ResultsWithTypeLinesRewrittenRoundAfterRound)
{
    const QString keys[] = {u"<a>"_s, u"<B>"_s, u"<b>"_s, u"*m*"_s, u"<c>"_s, u"<d>"_s, u"x"_s, u"<Šíř>"_s};
    const QString values[] = {u"1"_s, u"2"_s, u"3,5"_s, QString()};
    for (const int more : {0, 80}) {
        SCOPED_TRACE(more);
        unsigned seed = 9001;
        auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
        QStringList inputs{u"x=0"_s, u"x.type=2"_s, u"y=1"_s, u"y.type=2"_s, u"bez"_s};
        for (int i = 0; i < more; ++i)
            inputs.append(u"v%1=%1"_s.arg(i));
        DataSection rewritten(inputs);
        DataSection reference(inputs);
        QList<std::pair<QString, QString>> plan;
        for (int round = 0; round < 300; ++round) {
            rewritten.RewriteNames(IsResultName);
            reference.RemoveNames(IsResultName);
            if (round % 23 == 17) {
                rewritten.DeleteName(u"y.type");
                reference.DeleteName(u"y.type");
            }
            if (plan.isEmpty() || next() % 3 == 0) {
                const std::pair<QString, QString> write{keys[next() % std::size(keys)],
                                                        values[next() % std::size(values)]};
                if (next() % 2 || plan.isEmpty())
                    plan.insert(plan.isEmpty() ? 0 : next() % plan.size(), write);
                else
                    plan.removeAt(next() % plan.size());
            }
            for (const auto& [key, value] : plan) {
                const QString type = QString::number(value.size());
                if (value.isEmpty()) {
                    rewritten.DeleteName(key);
                    reference.DeleteName(key);
                } else if (next() % 2) {
                    rewritten.SetValueAndType(key, value, type);
                } else {
                    rewritten.SetValueAndType(KeyRef(DataKey(key)), value, type);
                }
                if (!value.isEmpty())
                    reference.SetValue(key, value);
                reference.SetValue(key + u".type"_s, type);
                if (value.isEmpty())
                    rewritten.SetValue(key + u".type"_s, type);
                if (round >= 200 && next() % 8 == 0) {
                    // A duplicate type line after its value (late: a large section without duplicates
                    // finds its lines another way): the first line of the name is the one written.
                    rewritten.Add(key + u".type=9"_s);
                    reference.Add(key + u".type=9"_s);
                }
                QStringView a, b;
                const QString& probe = keys[next() % std::size(keys)];
                ASSERT_EQ(rewritten.Find(probe, a), reference.Find(probe, b)) << "round " << round;
                ASSERT_EQ(a, b);
            }
            ASSERT_EQ(rewritten.Lines(), reference.Lines()) << "round " << round;
        }
    }
}

TEST(DataSectionRewrite, AResultNotWrittenAgainReadsAsAbsentAndIsNotSaved)
{
    const QString sec = u"\\U\\"_s;
    tDataFile d;
    d.WriteInteger(sec, u"vstup"_s, 1);
    d.WriteFloat(sec, u"<Tau>"_s, 5);
    d.WriteFloat(sec, u"<Q>"_s, 2);
    DataSection& s = d.FindSection(sec);
    // The type lines are no results and stand between them: the results go at once, and every
    // line left is found at its new place.
    EXPECT_TRUE(s.RewriteNames(IsResultName));
    EXPECT_EQ(s.Count(), 4);
    for (qsizetype i = 0; i < s.Count(); ++i)
        EXPECT_EQ(s.IndexOfName(s.Names(i)), i) << s.Names(i).toStdString();
    EXPECT_EQ(s.IndexOfName(u"<Tau>"), -1);
    d.WriteFloat(sec, u"<Tau>"_s, 5);
    d.WriteFloat(sec, u"<Q>"_s, 2);
    // Now they close the section and wait to be written again.
    EXPECT_TRUE(s.RewriteNames(IsResultName));
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(d.ReadString(sec, u"<Tau>"_s, u"nic"_s), u"nic"_s);
    d.WriteFloat(sec, u"<Tau>"_s, 5);
    EXPECT_EQ(d.ReadString(sec, u"<Tau>"_s, {}), u"5"_s);
    EXPECT_EQ(d.ReadString(sec, u"<Q>"_s, u"nic"_s), u"nic"_s);
    QStringList saved;
    d.SaveTo(saved);
    EXPECT_EQ(saved, (QStringList{u"[\\U\\]"_s, u"vstup=1"_s, u"vstup.type=2"_s, u"<Tau>.type=1"_s, u"<Q>.type=1"_s,
                                  u"<Tau>=5"_s}));
}

// Once results are dropped for writing again they are looked for only where they are written;
// an edit before them moves that place or, putting a result's name there, ends it.
TEST(DataSectionRewrite, EditsBeforeTheRewrittenResultsKeepThemFound)
{
    const std::function<void(DataSection&)> edits[] = {
        [](DataSection& s) { s.DeleteName(u"x"); },
        [](DataSection& s) { s.Delete(0); },
        [](DataSection& s) { s.SetLine(0, u"<a>=0"_s); },
    };
    for (const auto& edit : edits) {
        DataSection rewritten(QStringList{u"x=0"_s, u"y=1"_s, u"<a>=1"_s, u"<b>=2"_s});
        DataSection reference(rewritten.Lines());
        rewritten.RewriteNames(IsResultName);
        reference.RemoveNames(IsResultName);
        for (DataSection* s : {&rewritten, &reference}) {
            s->SetValue(u"<b>", u"3");
            edit(*s);
            s->SetValue(u"<b>", u"4");
            s->SetValue(u"<a>", u"5");
        }
        EXPECT_EQ(rewritten.Lines(), reference.Lines());
    }
}
