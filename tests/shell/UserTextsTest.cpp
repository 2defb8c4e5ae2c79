#include "support/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// No command answers the user that it is missing: every text the program shows is of a
// command that acts.
TEST(UserTextsTest, NoTextOfTheProgramSaysThatSomethingIsNotThereYet)
{
    const QString src = QDir(kx::test::DataDir()).absoluteFilePath(u"../../src"_s);
    ASSERT_TRUE(QFileInfo(src).isDir()) << src.toStdString();
    const QByteArray phrase = u"zatím není k dispozici"_s.toUtf8();
    QStringList found;
    int files = 0;
    for (QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        ++files;
        if (f.readAll().toLower().contains(phrase))
            found << QDir(src).relativeFilePath(f.fileName());
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u", "_s).toStdString();
}

} // namespace
