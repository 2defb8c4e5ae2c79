#include "workspace/document/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

void Put(const QString& fileName, const QByteArray& bytes)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A save's temporary file left by a killed program goes with the next open or save of its
// document; one that a save under way holds locked stays.
TEST(StaleTempTest, TheLeftoverOfACutSaveGoesOneHeldByAnotherSaveStays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"dům.kxc"_s), temp = file + u".~tmp"_s;
    tDataFile content;
    content.WriteString(u"\\Objekt\\"_s, u"Nazev"_s, wsString, u"Dům"_s);
    Put(file, content.SaveToBytes());

    Put(temp, "[\\Objekt\\]\r\nNaz");
    {
        DocumentFile doc;
        EXPECT_TRUE(doc.Open(file, {}).locked);
        EXPECT_FALSE(QFileInfo::exists(temp)) << "the open removes it";
        Put(temp, "[\\Objekt\\]\r\nNaz");
        doc.Data().WriteString(u"\\Objekt\\"_s, u"Nazev"_s, wsString, u"Vila"_s);
        EXPECT_EQ(doc.SaveToFile(file, false), DocumentFile::SaveOutcome::FileWritten) << "the save replaces it";
        EXPECT_FALSE(QFileInfo::exists(temp));
        doc.Close();
    }

    // Another program writing its save holds the file locked: an open here leaves it alone.
    Put(temp, "[\\Objekt\\]\r\nNaz");
    const int held = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        DocumentFile doc;
        doc.Open(file, {});
        EXPECT_TRUE(QFileInfo::exists(temp));
        doc.Close();
    }
    ::close(held);
    DocumentFile doc;
    doc.Open(file, {});
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(doc.Data().ReadString(u"\\Objekt\\"_s, u"Nazev"_s, {}), u"Vila"_s);
    doc.Close();
}

} // namespace
