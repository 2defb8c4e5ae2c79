// The developer tool installed under a prefix reads the table files of <prefix>/share/kalorix/
// standards (the user's own folder first), and a file there that does not fit its table stops it
// before any document is read.
#include "support/Examples.h"
#include "support/Paths.h"

#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class KxcalcTablesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefix.isValid());
        ASSERT_TRUE(QDir(prefix.path()).mkpath(u"bin"_s));
        ASSERT_TRUE(QDir(prefix.path()).mkpath(u"share/kalorix/standards"_s));
        // The program finds its folder from its own path: a hard link keeps the path here, a
        // symbolic link would not.
        const QString tool = kx::test::BuiltProgram(KX_KXCALC);
        const QString here = prefix.filePath(u"bin/kxcalc"_s);
        if (::link(QFile::encodeName(tool).constData(), QFile::encodeName(here).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(tool, here));
        }
        ASSERT_TRUE(QFile::copy(test::ExampleDocument(u"skola"_s), prefix.filePath(u"skola.kxc"_s)));
    }

    QString Install(const QString& name, const QStringList& lines)
    {
        const QString file = prefix.filePath(u"share/kalorix/standards/"_s + name + u".txt"_s);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lines.join(u'\n') + u'\n').toUtf8());
        return file;
    }

    int Run(QString* err = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(prefix.filePath(u"bin/kxcalc"_s), {u"-o"_s, out, prefix.filePath(u"skola.kxc"_s)});
        if (!p.waitForFinished(120000))
            return -1;
        if (err)
            *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

    // Near the tool, so that the hard link stays on one file system.
    QTemporaryDir prefix{QFileInfo(kx::test::BuiltProgram(KX_KXCALC)).absolutePath() + u"/prefix-XXXXXX"_s};
    QString out = prefix.filePath(u"vysledky.kxc"_s);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

TEST_F(KxcalcTablesTest, AnInstalledTableThatDoesNotFitStopsTheStart)
{
    QStringList tabC = StandardsTables::SourceLines(u"Tab_C"_s);
    tabC[2] = u"0,7\t0,75\t\t0,8\t0,75\t0,9"_s;
    const QString file = Install(u"Tab_C"_s, tabC);
    QString err;
    EXPECT_EQ(2, Run(&err));
    EXPECT_TRUE(err.contains(u"Tabulka "_s + QDir::toNativeSeparators(file) + u" neodpovídá svému tvaru: řádek 3: "_s))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));

    // A file that fits is read and the calculation runs.
    Install(u"Tab_C"_s, StandardsTables::SourceLines(u"Tab_C"_s));
    EXPECT_EQ(0, Run(&err)) << err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(KxcalcTablesTest, ATableOfTheUsersDataFolderComesFirst)
{
    // The prefix's file fits; the user's own, which replaces it, does not.
    Install(u"Tab_C"_s, StandardsTables::SourceLines(u"Tab_C"_s));
    const QString dataHome = prefix.filePath(u"home-data"_s);
    ASSERT_TRUE(QDir().mkpath(dataHome + u"/kalorix/standards"_s));
    env.insert(u"XDG_DATA_HOME"_s, dataHome);
    QStringList tabC = StandardsTables::SourceLines(u"Tab_C"_s);
    tabC[2] = u"0,7\t0,75\t\t0,8\t0,75\t0,9"_s;
    const QString file = dataHome + u"/kalorix/standards/Tab_C.txt"_s;
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((tabC.join(u'\n') + u'\n').toUtf8());
    f.close();
    QString err;
    EXPECT_EQ(2, Run(&err));
    EXPECT_TRUE(err.contains(u"Tabulka "_s + QDir::toNativeSeparators(file) + u" neodpovídá svému tvaru: řádek 3: "_s))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
} // namespace kx
