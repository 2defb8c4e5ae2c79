/*
 * Checks that the registry and file implementations of IniFile behave alike, then covers what is
 * particular to each. The IniContract tests run once per StoreKind: the factory builds a store in
 * a fresh temporary directory, the test writes through ini(), and reopen() replaces the object so
 * that later reads come from what was really stored. The closing tests bypass the interface and
 * look at registry keys or file bytes directly.
 */
#include "core/settings/IniFile.h"
#include "core/settings/RegistryIniFile.h"
#include "core/settings/VexIniFile.h"
#include "core/text/Encodings.h"
#include "platform/Registry.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// One implementation of the INI interface with its backing store; reopen() makes a new object
// over the same store, after writing what is pending.
class Store
{
public:
    virtual ~Store() = default;
    // The reference holds only until reopen(), which destroys the object behind it; fetch it again
    // afterwards.
    virtual IniFile& ini() = 0;
    virtual void reopen() = 0;
};

class RegistryStore : public Store
{
public:
    // Members are initialised in declaration order, so the path and the registry exist before
    // fIni, which is built on *fReg.
    explicit RegistryStore(const QString& dir)
        : fPath(dir + u"/registry"_s), fReg(std::make_unique<Registry>(fPath)),
          fIni(std::make_unique<RegistryIniFile>(*fReg, u"Software\\Kestrom Software\\Test"_s))
    {
    }
    IniFile& ini() override { return *fIni; }
    void reopen() override
    {
        // Pending writes go out first, and fIni is dropped before the registry it was built on is
        // replaced.
        fIni->UpdateFile();
        fIni.reset();
        fReg = std::make_unique<Registry>(fPath);
        // The lower-case path must lead to the same key, which checks that key names ignore case.
        fIni = std::make_unique<RegistryIniFile>(*fReg, u"software\\kestrom software\\test"_s);
    }

private:
    QString fPath;
    std::unique_ptr<Registry> fReg;
    std::unique_ptr<RegistryIniFile> fIni;
};

class FileStore : public Store
{
public:
    explicit FileStore(const QString& dir) : fPath(dir + u"/settings.ini"_s), fIni(std::make_unique<tVexIniFile>(fPath)) {}
    IniFile& ini() override { return *fIni; }
    void reopen() override
    {
        fIni.reset();  // writes the file
        fIni = std::make_unique<tVexIniFile>(fPath);
    }

private:
    QString fPath;
    std::unique_ptr<tVexIniFile> fIni;
};

struct StoreKind
{
    const char* name;
    std::function<std::unique_ptr<Store>(const QString&)> make;
};

// Test names and messages show the case by its name.
void PrintTo(const StoreKind& c, std::ostream* os)
{
    *os << c.name;
}

class IniContract : public ::testing::TestWithParam<StoreKind>
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with a null store.
        ASSERT_TRUE(dir.isValid());
        store = GetParam().make(dir.path());
    }
    // Declared before store and therefore destroyed after it: the file store still writes into
    // this directory when it goes away.
    QTemporaryDir dir;
    std::unique_ptr<Store> store;
};

} // namespace

TEST_P(IniContract, TypedValuesSurviveReopening)
{
    IniFile& a = store->ini();
    // Mixes both kinds of line break, a tab, quotes, a lone backslash and a literal backslash
    // followed by n, which must not come back as a line break.
    const QString lines = u"první řádek\r\ndruhý\tsloupec \"uvozovky\" \\ a \\n\n"_s;
    a.WriteString(u"Program"_s, u"Hlavicka"_s, lines);
    // Text that itself begins with the escape marker must be returned whole, not taken for an
    // escaped value.
    a.WriteString(u"Program"_s, u"Marker"_s, QString::fromUtf16(EscMarker) + u"raw"_s);
    a.WriteInteger(u"Program"_s, u"Stupen"_s, -42);
    a.WriteBool(u"Program"_s, u"SuperUser"_s, true);
    a.WriteFloat(u"Program"_s, u"Okraj"_s, 12.5);
    // The explicit length is needed because the data starts with a zero byte, which would
    // otherwise end the string at once.
    a.WriteBinaryStream(u"Program"_s, u"Grid"_s, QByteArray("\x00\x01\xfe", 3));
    a.WriteString(u"Kalkulačka"_s, u"0"_s, u"1+1"_s);
    store->reopen();

    // Fetched anew, since a no longer refers to a living object after reopen().
    const IniFile& b = store->ini();
    EXPECT_EQ(b.ReadString(u"PROGRAM"_s, u"hlavicka"_s, QString()), lines);
    EXPECT_EQ(b.ReadString(u"Program"_s, u"Marker"_s, QString()), QString::fromUtf16(EscMarker) + u"raw"_s);
    EXPECT_EQ(b.ReadInteger(u"Program"_s, u"Stupen"_s, 0), -42);
    // Numbers can be read back as text too, floats with a decimal comma.
    EXPECT_EQ(b.ReadString(u"Program"_s, u"Stupen"_s, QString()), u"-42"_s);
    EXPECT_TRUE(b.ReadBool(u"Program"_s, u"SuperUser"_s, false));
    EXPECT_EQ(b.ReadFloat(u"Program"_s, u"Okraj"_s, 0), 12.5);
    EXPECT_EQ(b.ReadString(u"Program"_s, u"Okraj"_s, QString()), u"12,5"_s);
    QByteArray bytes("old");
    // Returns the number of bytes read and replaces the previous contents of the buffer.
    EXPECT_EQ(b.ReadBinaryStream(u"Program"_s, u"Grid"_s, bytes), 3);
    EXPECT_EQ(bytes, QByteArray("\x00\x01\xfe", 3));
    EXPECT_EQ(b.ReadString(u"kalkulačka"_s, u"0"_s, QString()), u"1+1"_s);
    EXPECT_TRUE(b.SectionExists(u"Kalkulačka"_s));
    EXPECT_TRUE(b.ReadSections().contains(u"Kalkulačka"_s));
    // Keys are listed in the order they were written and in their original spelling, although the
    // reads above used another case.
    EXPECT_EQ(b.ReadSection(u"Program"_s).first(), u"Hlavicka"_s);
}

TEST_P(IniContract, MissingOrUnreadableValuesGiveTheDefault)
{
    IniFile& a = store->ini();
    a.WriteString(u"S"_s, u"text"_s, u"abc"_s);
    // Hexadecimal text is accepted for integers: 0x1F reads as 31, while abc falls back to the
    // default 7.
    a.WriteString(u"S"_s, u"hex"_s, u"0x1F"_s);
    a.WriteString(u"S"_s, u"dot"_s, u"1.5"_s);
    EXPECT_EQ(a.ReadString(u"S"_s, u"none"_s, u"def"_s), u"def"_s);
    EXPECT_EQ(a.ReadString(u"None"_s, u"none"_s, u"def"_s), u"def"_s);
    EXPECT_EQ(a.ReadInteger(u"S"_s, u"text"_s, 7), 7);
    EXPECT_EQ(a.ReadInteger(u"S"_s, u"hex"_s, 7), 31);
    // The decimal separator is a comma, so 1.5 with a dot does not parse and the default 2.5 is
    // returned.
    EXPECT_EQ(a.ReadFloat(u"S"_s, u"dot"_s, 2.5), 2.5);
    EXPECT_TRUE(a.ReadBool(u"S"_s, u"none"_s, true));
    EXPECT_FALSE(a.SectionExists(u"None"_s));
    EXPECT_FALSE(a.ValueExists(u"S"_s, u"none"_s));
    EXPECT_TRUE(a.ValueExists(u"s"_s, u"TEXT"_s));
}

TEST_P(IniContract, KeysAndSectionsAreErased)
{
    IniFile& a = store->ini();
    a.WriteString(u"A"_s, u"x"_s, u"1"_s);
    a.WriteString(u"A"_s, u"y"_s, u"2"_s);
    a.WriteString(u"B"_s, u"z"_s, u"3"_s);
    // Deleting ignores case as reading does. Only y is left in A, and B must still be gone after
    // reopening.
    a.DeleteKey(u"a"_s, u"X"_s);
    a.EraseSection(u"b"_s);
    store->reopen();
    EXPECT_EQ(store->ini().ReadSection(u"A"_s), QStringList{u"y"_s});
    EXPECT_EQ(store->ini().ReadSectionValues(u"A"_s), QStringList{u"y=2"_s});
    EXPECT_FALSE(store->ini().SectionExists(u"B"_s));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, IniContract, ::testing::Values(
    StoreKind{"registry", [](const QString& d) { return std::unique_ptr<Store>(new RegistryStore(d)); }},
    StoreKind{"file",     [](const QString& d) { return std::unique_ptr<Store>(new FileStore(d)); }}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(RegistryIniFile, NestedSectionsAreSubkeysAndValuesKeepTheirType)
{
    // The braces matter: with QString() this line would declare a function instead of an object.
    Registry reg(QString{});
    RegistryIniFile ini(reg, u"Software\\Kestrom Software\\Test"_s);
    ini.WriteInteger(u"Forms\\fmMain"_s, u"State"_s, 2);
    ini.WriteBool(u"Forms\\fmMain"_s, u"Flag"_s, true);
    // Stored as a string with spaces around it, yet ReadInteger below gets 12 from it.
    ini.WriteString(u"Forms\\fmMain"_s, u"Count"_s, u" 12 "_s);

    // The backslash in the section name makes a nested key, and the bool is kept as the number 1.
    EXPECT_EQ(reg.value(u"Software\\Kestrom Software\\Test\\Forms\\fmMain", u"State"), RegistryValue(2));
    EXPECT_EQ(reg.value(u"Software\\Kestrom Software\\Test\\Forms\\fmMain", u"Flag"), RegistryValue(1));
    EXPECT_EQ(ini.ReadInteger(u"Forms\\fmMain"_s, u"Count"_s, 0), 12);
    // Only the direct subkey is listed, not the nested path.
    EXPECT_EQ(ini.ReadSections(), QStringList{u"Forms"_s});
    EXPECT_TRUE(ini.SectionExists(u"Forms"_s));
    // Erasing the parent section takes the nested fmMain key with it.
    ini.EraseSection(u"Forms"_s);
    EXPECT_FALSE(reg.keyExists(u"Software\\Kestrom Software\\Test\\Forms\\fmMain"));
}

TEST(VexIniFile, LineBreaksAreEscapedBehindTheMarkerInTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    {
        // The block ends the object's life, which writes the file before it is read below.
        tVexIniFile ini(path);
        ini.WriteString(u"Dialogs"_s, u"Text"_s, u"a\nb"_s);
        ini.WriteString(u"Dialogs"_s, u"Plain"_s, u"c:\\cesta"_s);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Only Text contains a line break, so only it gets the marker and an escaped \n. The backslash
    // in Plain stays as it is, without a marker.
    EXPECT_EQ(f.readAll(), QByteArray("[Dialogs]\r\nText=\\\\\\Esc\\\\\\:a\\nb\r\nPlain=c:\\cesta\r\n\r\n"));
}

TEST(VexIniFile, ReadsAFileWrittenByHand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.ini"_s);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Covers a comment line, spaces around the section name and a key, bare line feeds, and
        // the same section repeated in another case.
        f.write("; comment\n  [ Forms\\fmMain ]\nState=2\n Left = 10\nText=\\\\\\Esc\\\\\\:x\\ty\n[forms\\FMMAIN]\nTop=5\n");
    }
    tVexIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(u"Forms\\fmMain"_s, u"State"_s, 0), 2);
    EXPECT_EQ(ini.ReadInteger(u"Forms\\fmMain"_s, u"Left"_s, 0), 10);
    // Top comes from the repeated section, which is merged into the first one; the section list
    // below shows a single name in its first spelling.
    EXPECT_EQ(ini.ReadInteger(u"Forms\\fmMain"_s, u"Top"_s, 0), 5);
    // The marker in front of the value is what turns its \t into a tab.
    EXPECT_EQ(ini.ReadString(u"Forms\\fmMain"_s, u"Text"_s, QString()), u"x\ty"_s);
    EXPECT_EQ(ini.ReadSections(), QStringList{u"Forms\\fmMain"_s});
}
