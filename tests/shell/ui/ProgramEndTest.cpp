// The program ends itself where it must: a run of the real program on a home folder of its own.
#include "core/text/TextFile.h"
#include "database/LiteAccess.h"
#include "database/dmKalorix.h"
#include "support/OwnHome.h"
#include "support/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

#include <sys/types.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

#ifdef KX_KALORIX

// The processes of the program that run with this home folder, other than the ones given.
QList<qint64> ProgramsOfHome(const QString& home, const QList<qint64>& known)
{
    QList<qint64> found;
    const QByteArray marker = "HOME=" + QFile::encodeName(home) + '\0';
    for (QDirIterator it(u"/proc"_s, QDir::Dirs | QDir::NoDotAndDotDot); it.hasNext();) {
        bool number = false;
        const qint64 pid = it.next().section(u'/', -1).toLongLong(&number);
        if (!number || known.contains(pid))
            continue;
        QFile environ(it.filePath() + u"/environ"_s);
        if (!environ.open(QIODevice::ReadOnly) || !(environ.readAll() + '\0').contains(marker))
            continue;
        if (QFileInfo(it.filePath() + u"/exe"_s).symLinkTarget()
            == QFileInfo(kx::test::BuiltProgram(KX_KALORIX)).canonicalFilePath())
            found << pid;
    }
    return found;
}

TEST(ProgramEndTest, AMigratedDatabaseEndsTheFirstStartWhichStartsTheProgramAgain)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // A construction database of the previous version where the program looks for it.
    const QString database = home.filePath(u"Documents/Kalorix/Databáze/Kalorix.db"_s);
    QDir().mkpath(QFileInfo(database).path());
    {
        kx::Tdm dm;
        ASSERT_TRUE(dm.CreateNewDatabase(database));
    }
    {
        kx::TLiteConnection c;
        c.Open(database);
        c.ExecText(QString::fromUtf8(kx::ReadFileBytes(kx::test::DataDir() + u"/database/v12.sql"_s)));
    }

    QProcess first;
    first.setProcessEnvironment(kx::test::OwnHomeEnvironment(home.path()));
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(kx::test::BuiltProgram(KX_KALORIX), {u"/NE"_s});
    ASSERT_TRUE(first.waitForStarted(10000));
    const qint64 firstPid = first.processId();

    // The first start migrates, starts the program again and ends without its window.
    const bool ended = first.waitForFinished(180000);
    QList<qint64> again;
    (void)QTest::qWaitFor([&] { return !(again = ProgramsOfHome(home.path(), {firstPid})).isEmpty(); }, 20000);
    QByteArray cmdline;
    if (!again.isEmpty()) {
        QFile f(u"/proc/%1/cmdline"_s.arg(again.first()));
        if (f.open(QIODevice::ReadOnly))
            cmdline = f.readAll();
    }
    for (qint64 pid : std::as_const(again))
        ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(ended) << "the first start still runs";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    ASSERT_EQ(again.size(), 1) << "the program was started again";
    // The new start runs beside an ending one by its marker, the last parameter.
    EXPECT_TRUE(cmdline.endsWith(QByteArray("$$$") + '\0')) << cmdline.toStdString();

    kx::TLiteConnection c;
    c.Open(database);
    EXPECT_EQ(c.SelectValue(u"select VerzeDB from System"_s).toInt(), 14) << "migrated before the end";
}

#endif

} // namespace
