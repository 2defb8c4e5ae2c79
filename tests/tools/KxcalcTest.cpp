// The developer tool run as a process: its exit codes, messages and the files it leaves.
#include "support/Examples.h"
#include "support/Paths.h"

#include "core/datafile/DataFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

Outcome Kxcalc(const QStringList& args)
{
    QProcess p;
    p.start(kx::test::BuiltProgram(KX_KXCALC), args);
    Outcome r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class KxcalcTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(KxcalcTest, WrongArgumentsShowTheUsage)
{
    const QStringList cases[] = {{}, {u"-x"_s, u"a.kxc"_s}, {u"a.kxc"_s, u"b.kxc"_s}, {u"a.kxc"_s, u"-o"_s}};
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome r = Kxcalc(args);
        EXPECT_EQ(1, r.code);
        EXPECT_TRUE(r.err.contains(u"Použití: kxcalc [-o výstup.kxc] vstup.kxc"_s)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(KxcalcTest, AFileThatCannotBeReadIsLeftAloneWithAMessage)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;  // null: no file
        const char16_t* message;
    };
    const Case cases[] = {
        {"chybi.kxc", QByteArray(), u"neexistuje"},
        {"prazdny.kxc", QByteArray(""), u"není výpočtový soubor"},
        {"poskozeny.kxc", QByteArray("\x1f\x8b\x08\x00\x9c\x01\xff\xfe\x00\x00", 10), u"není výpočtový soubor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        if (!c.bytes.isNull())
            Write(file, c.bytes);
        const QString out = dir.filePath(u"vystup.kxc"_s);
        const Outcome r = Kxcalc({u"-o"_s, out, file});
        EXPECT_EQ(2, r.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf16(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(file))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        if (!c.bytes.isNull())
            EXPECT_EQ(c.bytes, Bytes(file));
        else
            EXPECT_FALSE(QFile::exists(file));
    }
}

TEST_F(KxcalcTest, ADamagedDocumentIsReportedAndNeverWrittenBack)
{
    // Cut off mid-section, its compartment naming rooms that are not there.
    const QString in = dir.filePath(u"useknuty.kxc"_s);
    ASSERT_TRUE(QFile::copy(kx::test::DataDir() + u"/model/damaged/useknuty.kxc"_s, in));
    const QByteArray before = Bytes(in);
    const Outcome r = Kxcalc({in});
    EXPECT_EQ(2, r.code);
    EXPECT_TRUE(r.err.contains(u"Dokument je poškozený, neukládá se:"_s)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"je useknutý"_s)) << r.err.toStdString();
    EXPECT_EQ(1, r.err.count(u"nenalezeny!"_s)) << "one message for all the missing rooms";
    EXPECT_EQ(before, Bytes(in));
    EXPECT_EQ(QStringList{u"useknuty.kxc"_s}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(KxcalcTest, AnOutputThatCannotBeWrittenKeepsTheOldFile)
{
    const QString in = dir.filePath(u"kancelare.kxc"_s);
    ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"kancelare"_s), in));
    const QByteArray before = Bytes(in);
    const Outcome r = Kxcalc({u"-o"_s, dir.filePath(u"neni/vystup.kxc"_s), in});
    EXPECT_EQ(2, r.code);
    EXPECT_TRUE(r.err.contains(u"nelze uložit"_s)) << r.err.toStdString();
    EXPECT_EQ(before, Bytes(in));
    EXPECT_EQ(QStringList{u"kancelare.kxc"_s}, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(KxcalcTest, CalculatesEveryCompartmentAndSavesTheResults)
{
    const QString in = dir.filePath(u"skola.kxc"_s);
    ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"skola"_s), in));
    const QByteArray before = Bytes(in);
    const QString out = dir.filePath(u"skola-vysledky.kxc"_s);

    const Outcome r = Kxcalc({u"-o"_s, out, in});
    ASSERT_EQ(0, r.code) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(3, lines.size()) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"N2.01 – učebny: "_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(u"N2.02 – kabinet a sklad pomůcek: "_s)) << lines[1].toStdString();
    EXPECT_EQ(u"Spočteno úseků: 2, nevyhovuje nebo s chybou: %1. Uloženo do „%2“."_s
                  .arg(lines[0].contains(u": NEVYHOVUJE: "_s) + lines[1].contains(u": NEVYHOVUJE: "_s))
                  .arg(QDir::toNativeSeparators(out)),
              lines[2]);
    EXPECT_EQ(before, Bytes(in));

    // The written document reads back with the same compartments and rooms.
    auto saved = tDataFile::CreateFromFile(out);
    auto original = tDataFile::CreateFromFile(in);
    EXPECT_EQ(original->ReadString(u"\\Objekt\\"_s, u"Úseky"_s, QString()),
              saved->ReadString(u"\\Objekt\\"_s, u"Úseky"_s, QString()));
    EXPECT_EQ(original->ReadString(u"\\Objekt\\"_s, u"Místnosti"_s, QString()),
              saved->ReadString(u"\\Objekt\\"_s, u"Místnosti"_s, QString()));

    // Without -o the input itself takes the results, through a temporary file renamed over it.
    const Outcome inPlace = Kxcalc({in});
    ASSERT_EQ(0, inPlace.code) << inPlace.err.toStdString();
    EXPECT_EQ(Bytes(out), Bytes(in));
    EXPECT_EQ((QStringList{u"skola-vysledky.kxc"_s, u"skola.kxc"_s}),
              QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
}

QDateTime Modified(const QString& file)
{
    return QFileInfo(file).fileTime(QFileDevice::FileModificationTime);
}

// A replaced document first gets its numbered history copy beside it, as the program's save does;
// the newest copy with the file's own time makes another unnecessary.
TEST_F(KxcalcTest, TheReplacedDocumentGetsItsHistoryCopy)
{
    const QString in = dir.filePath(u"skola.kxc"_s);
    ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"skola"_s), in));
    const QString historie = dir.filePath(u"__historie"_s);
    const QString copy1 = historie + u"/skola.kxc.~1~"_s;
    const QString copy2 = historie + u"/skola.kxc.~2~"_s;
    const QByteArray original = Bytes(in);
    const QDateTime originalTime = Modified(in);

    // A new output beside it replaces nothing and needs no copy.
    ASSERT_EQ(0, Kxcalc({u"-o"_s, dir.filePath(u"novy.kxc"_s), in}).code);
    EXPECT_FALSE(QFileInfo::exists(historie));

    Outcome r = Kxcalc({in});
    ASSERT_EQ(0, r.code) << r.err.toStdString();
    EXPECT_EQ(original, Bytes(copy1));
    EXPECT_EQ(originalTime, Modified(copy1));
    EXPECT_NE(original, Bytes(in));

    // The calculated document differs in its time from copy 1, so it is copied in turn.
    const QByteArray calculated = Bytes(in);
    const QDateTime calculatedTime = Modified(in);
    r = Kxcalc({in});
    ASSERT_EQ(0, r.code) << r.err.toStdString();
    EXPECT_EQ(calculated, Bytes(copy2));
    EXPECT_EQ(calculatedTime, Modified(copy2));

    // Copy 2 kept the time of the document as it was; given that time back, the document needs
    // no third copy (a copy of the same time already stands in the history).
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(calculatedTime, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(0, Kxcalc({in}).code);
    EXPECT_EQ((QStringList{u"skola.kxc.~1~"_s, u"skola.kxc.~2~"_s}),
              QDir(historie).entryList(QDir::Files | QDir::Hidden, QDir::Name));

    // An existing output named by -o is replaced only after its own copy.
    const QString out = dir.filePath(u"novy.kxc"_s);
    const QByteArray outBefore = Bytes(out);
    ASSERT_EQ(0, Kxcalc({u"-o"_s, out, in}).code);
    EXPECT_EQ(outBefore, Bytes(historie + u"/novy.kxc.~1~"_s));
}

TEST_F(KxcalcTest, WithoutAHistoryCopyTheDocumentIsNotReplaced)
{
    const QString in = dir.filePath(u"skola.kxc"_s);
    ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"skola"_s), in));
    const QByteArray before = Bytes(in);
    // A file in the way of the history folder.
    Write(dir.filePath(u"__historie"_s), "x");

    const Outcome r = Kxcalc({in});
    EXPECT_EQ(2, r.code);
    EXPECT_TRUE(r.err.contains(u"Historickou kopii souboru „%1“ nelze vytvořit, soubor se nepřepisuje."_s.arg(
                    QDir::toNativeSeparators(in))))
        << r.err.toStdString();
    EXPECT_EQ(before, Bytes(in));
    EXPECT_EQ((QStringList{u"__historie"_s, u"skola.kxc"_s}),
              QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
}

} // namespace
} // namespace kx
