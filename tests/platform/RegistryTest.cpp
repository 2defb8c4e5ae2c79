/*
 * Exercises the registry, a tree of keys with typed values, first in memory and then through its
 * text file. The in-memory tests build it on an empty path and look at names, subtrees, depth and
 * threads. The fixture tests give it a file in a temporary directory and follow the life of that
 * file: parsing, saving by flush, event loop or destructor, a failed write, damaged content and a
 * newer format. Messages for the user are caught by a notifier that the fixture installs before
 * any registry is built, so a test can count them. Most file tests reopen the path with a second
 * registry, to judge what was stored and not what was remembered.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

#include <sys/resource.h>

#include <csignal>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using kx::Registry;
using kx::RegistryValue;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal assertion leaves just this helper, which must return void for it; the calling test
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class RegistryFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(u"registry"_s);
        // The notifier is process-wide and captures the fixture, so TearDown has to take it away
        // before messages is destroyed.
        kx::SetSettingsNotifier([this](const QString& m) { messages.append(m); });
    }
    void TearDown() override { kx::SetSettingsNotifier({}); }

    QStringList damagedCopies() const
    {
        // entryList gives bare file names; a caller that needs a path joins them with dir.
        return QDir(dir.path()).entryList({u"registry.damaged-*"_s}, QDir::Files);
    }

    QTemporaryDir dir;
    QString path;
    QStringList messages;
};

constexpr auto Root = u"Software\\Kestrom Software\\Kalorix 2025";

} // namespace

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirSpelling)
{
    Registry reg(QString{});
    reg.setValue(u"Software\\Kestrom Software\\Kalorix 2025\\Program", u"Přesnost", 3);
    // Same key and value name in another case, the non-ASCII letter included: this overwrites 3
    // with 4, and the spelling of the first call is the one listed later.
    reg.setValue(u"SOFTWARE\\kestrom software\\KALORIX 2025\\program", u"PŘESNOST", 4);
    // Leading, doubled and trailing backslashes add no empty keys, so the value is found below
    // under the plain two-part path.
    reg.setValue(u"\\Software\\\\Kestrom Software\\", u"x", u"y"_s);

    EXPECT_EQ(reg.value(u"software\\KESTROM SOFTWARE\\kalorix 2025\\PROGRAM", u"přesnost"), RegistryValue(4));
    EXPECT_EQ(reg.subKeys(u"software"), QStringList{u"Kestrom Software"_s});
    EXPECT_EQ(reg.subKeys(u"Software\\Kestrom Software"), QStringList{u"Kalorix 2025"_s});
    EXPECT_EQ(reg.valueNames(u"Software\\Kestrom Software\\Kalorix 2025\\Program"), QStringList{u"Přesnost"_s});
    EXPECT_EQ(reg.value(u"Software\\Kestrom Software", u"X"), RegistryValue(u"y"_s));
    EXPECT_FALSE(reg.value(u"Software\\Kestrom Software", u"missing"));
    EXPECT_FALSE(reg.keyExists(u"Software\\Other"));
}

TEST(Registry, SubtreesAreCopiedAndDeleted)
{
    Registry reg(QString{});
    reg.setValue(u"A\\B", u"v", 1);
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    reg.setValue(u"A\\B\\C", u"w", QByteArray("\x00\x01", 2));
    reg.createKey(u"A\\Empty");

    // Into its own subkey: the copy is taken before anything is written.
    ASSERT_TRUE(reg.copyTree(u"A", u"a\\Copy"));
    EXPECT_EQ(reg.subKeys(u"A"), (QStringList{u"B"_s, u"Copy"_s, u"Empty"_s}));
    EXPECT_EQ(reg.value(u"A\\Copy\\B\\C", u"w"), RegistryValue(QByteArray("\x00\x01", 2)));
    EXPECT_TRUE(reg.keyExists(u"A\\Copy\\Empty"));
    EXPECT_FALSE(reg.keyExists(u"A\\Copy\\Copy"));
    EXPECT_FALSE(reg.copyTree(u"Nowhere", u"X"));

    // Deleting takes the whole subtree, so a second call finds nothing and returns false. The copy
    // made above has its own values and stays usable.
    EXPECT_TRUE(reg.deleteKey(u"a\\b"));
    EXPECT_FALSE(reg.keyExists(u"A\\B\\C"));
    EXPECT_FALSE(reg.deleteKey(u"A\\B"));
    EXPECT_TRUE(reg.deleteValue(u"A\\Copy\\B", u"V"));
    EXPECT_TRUE(reg.valueNames(u"A\\Copy\\B").isEmpty());
}

TEST_F(RegistryFile, ParsesALiteralFile)
{
    // After C++ unescaping the string line holds \n, \" and \\, which read as a line break, a
    // quote and one backslash. Hex digits may be in either case: 00ff7F gives the bytes 0, 255 and
    // 127. In a key name % starts a four-digit code, so 100%0025 is the key 100%.
    writeAll(path, "KestromRegistry 1\n"
                   "[Software\\Kestrom Software\\Kalorix 2025]\n"
                   "\"FirstRun\"=str:\"15.12.2026 8:05:00\"\n"
                   "[Software\\Kestrom Software\\Kalorix 2025\\Program]\n"
                   "\"Stupeň\"=int:-3\n"
                   "\"Řádky\"=str:\"a\\nb\\\"c\\\\\"\n"
                   "\"Data\"=bin:00ff7F\n"
                   "[Software\\Kestrom Software\\Kalorix 2025\\100%0025]\n"
                   "end\n");
    Registry reg(path);
    EXPECT_EQ(reg.loadState(), Registry::LoadState::Loaded);
    const QString program = QString::fromUtf16(Root) + u"\\Program"_s;
    EXPECT_EQ(reg.value(program, u"stupeň"), RegistryValue(-3));
    EXPECT_EQ(reg.value(program, u"Řádky"), RegistryValue(u"a\nb\"c\\"_s));
    EXPECT_EQ(reg.value(program, u"Data"), RegistryValue(QByteArray("\x00\xff\x7f", 3)));
    EXPECT_TRUE(reg.keyExists(QString::fromUtf16(Root) + u"\\100%"_s));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(RegistryFile, EveryNameAndValueRoundTripsToIdenticalBytes)
{
    // Text that could be taken for the file's own syntax, plus two lone surrogates. UTF-8 has no
    // form for those, so they survive only if the writer escapes them; the x between them keeps
    // them from joining into a valid pair.
    const QString oddText = u"\"\\\n\r\t\x01%[]=end \U0001F525 "_s + QChar(0xD800) + u"x"_s + QChar(0xDC00);
    const QStringList oddKeys{u"a]b["_s, u"100%"_s, u" lead and trail "_s, u"tab\tnew\nline"_s, u"\"q\""_s,
                              QString(QChar(0xDFFF))};
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(static_cast<char>(i));
    QByteArray first;
    {
        Registry reg(path);
        for (const QString& k : oddKeys) {
            reg.setValue(u"Top\\"_s + k, oddText, oddText);
            // The value name is a null string here and is read back later as an empty one: both
            // mean the unnamed value.
            reg.setValue(u"Top\\"_s + k + u"\\Sub"_s, QString(), std::int32_t(INT32_MIN));
        }
        reg.setValue(u"Top", u"max", std::int32_t(INT32_MAX));
        reg.setValue(u"Top", u"bytes", allBytes);
        // Neither this value nor the empty string after it has content to show its kind, so the
        // file has to record the type; each is compared below with an empty value of its own type.
        reg.setValue(u"Top", u"none", QByteArray());
        reg.setValue(u"Top", u"empty", QString());
        reg.createKey(u"Top\\Empty key");
        ASSERT_TRUE(reg.flush());
        // Taken after the flush and compared with the file once this registry is gone, so its
        // destructor must not have altered what was written.
        first = reg.saveBytes();
    }
    EXPECT_EQ(readAll(path), first);
    Registry reg(path);
    ASSERT_EQ(reg.loadState(), Registry::LoadState::Loaded);
    for (const QString& k : oddKeys) {
        EXPECT_EQ(reg.value(u"Top\\"_s + k, oddText), RegistryValue(oddText)) << k.toStdString();
        EXPECT_EQ(reg.value(u"Top\\"_s + k + u"\\Sub"_s, u""), RegistryValue(std::int32_t(INT32_MIN)));
    }
    EXPECT_EQ(reg.value(u"Top", u"max"), RegistryValue(std::int32_t(INT32_MAX)));
    EXPECT_EQ(reg.value(u"Top", u"bytes"), RegistryValue(allBytes));
    EXPECT_EQ(reg.value(u"Top", u"none"), RegistryValue(QByteArray()));
    EXPECT_EQ(reg.value(u"Top", u"empty"), RegistryValue(QString()));
    EXPECT_TRUE(reg.keyExists(u"Top\\Empty key"));
    // Saving what was loaded gives the same bytes, so the order and the escaping depend on the
    // content alone and not on how the tree was built.
    EXPECT_EQ(reg.saveBytes(), first);
}

TEST_F(RegistryFile, AChangeIsWrittenByTheEventLoopAndAtTheEnd)
{
    {
        Registry reg(path);
        reg.setValue(u"K", u"a", 1);
        // qWaitFor runs the event loop, which is what lets the postponed write happen; no flush is
        // called in this test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
        // No event loop runs between this change and the end of the scope, so finding b in the
        // file shows that the destructor writes what is pending.
        reg.setValue(u"K", u"b", 2);
    }
    Registry reg(path);
    EXPECT_EQ(reg.value(u"K", u"a"), RegistryValue(1));
    EXPECT_EQ(reg.value(u"K", u"b"), RegistryValue(2));
}

TEST_F(RegistryFile, AFailedWriteLeavesThePreviousFileAndKeepsTheChanges)
{
    Registry reg(path);
    reg.setValue(u"K", u"old", u"kept"_s);
    ASSERT_TRUE(reg.flush());
    const QByteArray before = readAll(path);

    // 262144 bytes of data against a limit of 16384, so the write cannot fit whatever the
    // encoding.
    reg.setValue(u"K", u"big", QByteArray(256 * 1024, 'x'));
    // The file size limit makes the write fail half way, as a full disk would.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process; once ignored, the write returns an error instead, which
    // is the case under test.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit goes down. The hard limit keeps its value, so the process may raise the
    // soft one again without privileges.
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    // The results are kept and checked later: a failing assertion here could leave the test with
    // the limit still in force.
    const bool written = reg.flush();
    const bool writtenAgain = reg.flush();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(writtenAgain);
    // Two failed flushes, one message: repeated failures do not bother the user again.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"Nastavení nelze uložit"_s));
    EXPECT_EQ(readAll(path), before);
    // No half-written temporary file stays beside the registry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"registry"_s});
    {
        Registry other(path);
        EXPECT_EQ(other.loadState(), Registry::LoadState::Loaded);
        EXPECT_EQ(other.value(u"K", u"old"), RegistryValue(u"kept"_s));
    }
    // With the limit lifted the same registry saves at once, so the big value was still held as
    // unsaved after both failures.
    ASSERT_TRUE(reg.flush());
    Registry after(path);
    EXPECT_EQ(after.value(u"K", u"big"), RegistryValue(QByteArray(256 * 1024, 'x')));
}

struct DamagedCase
{
    // Also becomes part of the test name, so it must differ from case to case.
    const char* what;
    QByteArray bytes;
};

// Test names and messages show the case by its name.
void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.what;
}

class DamagedFile : public RegistryFile, public ::testing::WithParamInterface<DamagedCase>
{
};

// Runs once per case below. Each file breaks the format in some way: 2147483648 is one more than a
// 32-bit int holds, abc is one and a half bytes of hex, and a file without its end line counts as
// cut off.
TEST_P(DamagedFile, DefaultsAreReadAndTheFileIsKeptAside)
{
    writeAll(path, GetParam().bytes);
    {
        Registry reg(path);
        EXPECT_EQ(reg.loadState(), Registry::LoadState::Damaged);
        EXPECT_TRUE(reg.subKeys(u"").isEmpty());
        // The constructor has already moved the file away, so the path is free for a new one.
        EXPECT_FALSE(QFileInfo::exists(path));
        ASSERT_EQ(damagedCopies().size(), 1);
        EXPECT_EQ(reg.damagedCopy(), dir.filePath(damagedCopies().first()));
        // The copy keeps the damaged bytes unchanged, so the user's data can still be recovered
        // from it by hand.
        EXPECT_EQ(readAll(reg.damagedCopy()), GetParam().bytes);
        reg.setValue(u"Software\\Kestrom Software\\Kalorix 2025", u"FirstRun", u"x"_s);
        EXPECT_TRUE(reg.flush());
    }
    // The new file holds just the entry set above. The bound matters for the two deep cases, whose
    // damaged files exceed 10000 and 400000 bytes.
    EXPECT_LT(QFileInfo(path).size(), 200);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"poškozený"_s));
    EXPECT_TRUE(messages.first().contains(damagedCopies().first()));

    // The next start finds a good file: neither a second message nor a second copy appears.
    Registry reg(path);
    EXPECT_EQ(reg.loadState(), Registry::LoadState::Loaded);
    EXPECT_TRUE(reg.valueExists(u"Software\\Kestrom Software\\Kalorix 2025", u"FirstRun"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(damagedCopies().size(), 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Registry, DamagedFile, ::testing::Values(
    DamagedCase{"empty",          QByteArray()},
    DamagedCase{"garbage",        QByteArray("\x7f" "ELF\x02\x01\x01\x00\x00\x00", 10)},
    DamagedCase{"no end line",    QByteArray("KestromRegistry 1\n[A]\n\"x\"=int:1\n")},
    DamagedCase{"cut in a line",  QByteArray("KestromRegistry 1\n[A]\n\"x\"=str:\"abc")},
    DamagedCase{"not UTF-8",      QByteArray("KestromRegistry 1\n[A]\n\"\xe8\"=int:1\nend\n")},
    DamagedCase{"value first",    QByteArray("KestromRegistry 1\n\"x\"=int:1\nend\n")},
    DamagedCase{"int too large",  QByteArray("KestromRegistry 1\n[A]\n\"x\"=int:2147483648\nend\n")},
    DamagedCase{"odd hex",        QByteArray("KestromRegistry 1\n[A]\n\"x\"=bin:abc\nend\n")},
    DamagedCase{"after the end",  QByteArray("KestromRegistry 1\nend\n[A]\n")},
    DamagedCase{"keys too deep",  "KestromRegistry 1\n[" + QByteArray("k\\").repeated(5000) + "]\n\"x\"=int:1\nend\n"},
    DamagedCase{"deep and cut",   "KestromRegistry 1\n[" + QByteArray("k\\").repeated(200000)}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "not UTF-8" becomes
        // not_UTF_8.
        QString n = QString::fromLatin1(info.param.what);
        n.replace(u' ', u'_');
        n.replace(u'-', u'_');
        return n.toStdString();
    });
// clang-format on

TEST(Registry, KeyPathsStopAtTheirDepthAndAreWrittenOnce)
{
    // Builds a path of the given depth: 3 gives level0\level1\level2.
    const auto pathOf = [](int depth) {
        QStringList parts;
        for (int i = 0; i < depth; ++i)
            parts.append(u"level"_s + QString::number(i));
        return parts.join(u'\\');
    };
    Registry reg(QString{});
    reg.setValue(pathOf(Registry::MaxKeyDepth), u"v", 1);
    // A path one level too deep is dropped without an error to the caller, both here and in
    // createKey; the value above at exactly MaxKeyDepth is kept.
    reg.setValue(pathOf(Registry::MaxKeyDepth + 1), u"v", 2);
    reg.createKey(pathOf(Registry::MaxKeyDepth + 1) + u"\\more"_s);
    EXPECT_EQ(reg.value(pathOf(Registry::MaxKeyDepth), u"v"), RegistryValue(1));
    EXPECT_FALSE(reg.keyExists(pathOf(Registry::MaxKeyDepth + 1)));
    // A copy that would go past the bound is refused and writes nothing.
    EXPECT_FALSE(reg.copyTree(u"level0", u"level0\\again"));
    // Below level0\again each key would sit one level lower, putting the deepest at MaxKeyDepth +
    // 1.
    EXPECT_FALSE(reg.keyExists(u"level0\\again"));
    EXPECT_TRUE(reg.copyTree(pathOf(4), u"Copy"));
    // section counts from 0, so 4 drops level0 to level3. The copy put the content of level3
    // straight under Copy, which leaves level4 and onwards.
    EXPECT_EQ(reg.value(u"Copy\\"_s + pathOf(Registry::MaxKeyDepth).section(u'\\', 4), u"v"), RegistryValue(1));

    // The deepest key is the one line of its chain, so the file grows with the tree, not its square.
    const QByteArray bytes = reg.saveBytes();
    EXPECT_EQ(bytes.count("[level0"), 1);
    Registry again(QString{});
    ASSERT_TRUE(again.loadBytes(bytes));
    EXPECT_EQ(again.saveBytes(), bytes);
    // Key level4 has no line of its own in the file; loading makes the parents on the way to a
    // deeper key.
    EXPECT_TRUE(again.keyExists(pathOf(5)));
    QString error;
    // A file is held to the same depth as calls are, but here the load fails and gives a reason.
    EXPECT_FALSE(again.loadBytes("KestromRegistry 1\n[" + pathOf(Registry::MaxKeyDepth + 1).toUtf8() + "]\nend\n",
                                 &error));
    EXPECT_TRUE(error.contains(u"deeper"_s)) << error.toStdString();
}

TEST_F(RegistryFile, ANewerFileIsRefusedAndNeverOverwritten)
{
    // Version 2 in the header with a value type that version 1 does not have: the content must not
    // be judged by the old rules and called damaged.
    const QByteArray newer("KestromRegistry 2\n[A]\n\"x\"=float:1.5\nend\n");
    writeAll(path, newer);
    {
        Registry reg(path);
        EXPECT_EQ(reg.loadState(), Registry::LoadState::Newer);
        EXPECT_FALSE(reg.keyExists(u"A"));
        reg.setValue(u"A", u"y", 1);
        // Changes are accepted in memory but are not saved. The file is compared after the scope,
        // so the write at destruction is covered too.
        EXPECT_FALSE(reg.flush());
    }
    EXPECT_EQ(readAll(path), newer);
    EXPECT_TRUE(damagedCopies().isEmpty());
    // Loading, the refused flush and the destructor together tell the user once.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(u"novější verze"_s));
}

TEST(Registry, ThreadsWriteAndReadConcurrently)
{
    Registry reg(QString{});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&reg, t] {
            for (int i = 0; i < 200; ++i) {
                // Each thread stays in its own T subtree and goes round ten keys, so the final
                // values are known although the tree is shared.
                const QString key = u"T%1\\K%2"_s.arg(t).arg(i % 10);
                reg.setValue(key, QString::number(i), i);
                // The results are dropped: the reads are there to run while other threads change
                // the tree.
                reg.value(key, QString::number(i));
                reg.subKeys(u"T%1"_s.arg(t));
                // True for i = 49, 99, 149 and 199, so each thread copies over its earlier copy
                // three times while the others add theirs to the same Copy key.
                if (i % 50 == 49)
                    reg.copyTree(u"T%1"_s.arg(t), u"Copy\\T%1"_s.arg(t));
            }
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(reg.value(u"T%1\\K9"_s.arg(t), u"199"), RegistryValue(199));
    EXPECT_EQ(reg.subKeys(u"Copy").size(), 4);
}
