/*
 * Checks how the templates built into the program reach the user's template folder. Each case
 * prepares a folder and a stored generation number, runs UnpackCarriedTemplates once, and compares
 * the files, the lists in the result and the number stored afterwards. Unpacking is due when the
 * number is older than TemplateGeneration or a carried file is missing. A file the user changed is
 * then replaced only if a copy could first be put in the history folder.
 */
#include "core/SettingsFixture.h"
#include "support/Files.h"

#include "core/settings/IniMain.h"
#include "report/CarriedTemplates.h"
#include "shell/TemplateUnpack.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

using test::ReadBytes;
using test::WriteBytes;

// An unknown name gives empty bytes.
QByteArray Carried(const QString& name)
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == name)
            return t.bytes;
    return {};
}

class TemplateUnpackTest : public test::SettingsFixture
{
};

TEST_F(TemplateUnpackTest, CarriedTemplatesAreUnpackedOncePerGenerationAndTheUsersVersionIsKept)
{
    const QString user = u"Kalorix Office.kxt"_s;
    // The expected values follow from the fields above them: due is the result of the call, and
    // backedUp and kept say what became of the user's edit.
    struct Case
    {
        const char* what;
        int verzeTemplate;
        bool allPresent;          // every carried file already unpacked (unchanged)
        QByteArray userVersion;   // the user's edit of "Kalorix Office.kxt" (empty: none)
        bool historyBlocked;      // "__historie" cannot be made
        bool due;
        QStringList backedUp, kept;
    };
    const Case cases[] = {
        {"first start", 0, false, {}, false, true, {}, {}},
        {"same generation, nothing missing", TemplateGeneration, true, "moje úprava", false, false, {}, {}},
        {"same generation, _Main.kxt deleted", TemplateGeneration, true, "moje úprava", false, true, {user}, {}},
        {"new generation, nothing changed", TemplateGeneration - 1, true, {}, false, true, {}, {}},
        {"new generation, user's edit", 100, true, "moje úprava", false, true, {user}, {}},
        {"new generation, no history copy possible", 100, true, "moje úprava", true, true, {}, {user}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's text names its folder, so two cases must not share the same text.
        const QString folder = dir.filePath(QString::fromUtf8(c.what));
        T_Ini& ini = _Ini();
        // The settings store is the same for all cases, so the number is set anew each time.
        ini.WriteInteger(u"Program"_s, u"VerzeTemplate"_s, c.verzeTemplate);
        if (c.allPresent)
            for (const CarriedTemplate& t : CarriedTemplates())
                WriteBytes(QDir(folder).filePath(t.fileName), t.bytes);
        // Has to follow the loop above, which would otherwise overwrite the user's edit with the
        // carried bytes.
        if (!c.userVersion.isEmpty())
            WriteBytes(QDir(folder).filePath(user), c.userVersion);
        // Chosen by the case's text: renaming that case would leave the file in place and
        // unpacking would not be due.
        if (std::string(c.what).find("_Main") != std::string::npos)
            QFile::remove(QDir(folder).filePath(u"_Main.kxt"_s));
        // A plain file of that name prevents the folder from being made, so no copy can be kept.
        if (c.historyBlocked)
            WriteBytes(QDir(folder).filePath(u"__historie"_s), "not a folder");
        WriteBytes(QDir(folder).filePath(u"Moje.kxt"_s), "vlastní šablona");

        UnpackResult r;
        ASSERT_EQ(UnpackCarriedTemplates(ini, folder, QString(), &r), c.due);
        // The number moves on even when the user's file had to be kept.
        EXPECT_EQ(ini.ReadInteger(u"Program"_s, u"VerzeTemplate"_s, 0), c.due ? TemplateGeneration : c.verzeTemplate);
        EXPECT_EQ(r.BackedUp, c.backedUp);
        EXPECT_EQ(r.Kept, c.kept);
        EXPECT_TRUE(r.Failed.isEmpty());
        EXPECT_EQ(ReadBytes(QDir(folder).filePath(u"Moje.kxt"_s)), "vlastní šablona") << "not carried, never touched";
        for (const CarriedTemplate& t : CarriedTemplates()) {
            const QByteArray now = ReadBytes(QDir(folder).filePath(t.fileName));
            // The edit survives in place if nothing was due or no copy could be made; otherwise
            // the carried bytes are expected.
            if (t.fileName == user && !c.userVersion.isEmpty() && (!c.due || c.historyBlocked))
                EXPECT_EQ(now, c.userVersion);
            else
                EXPECT_EQ(now, t.bytes) << t.fileName.toStdString();
        }
        // The user's version waits in the history folder.
        const QString copy = QDir(folder).filePath(u"__historie/Kalorix Office.kxt.~1~"_s);
        EXPECT_EQ(QFile::exists(copy), !c.backedUp.isEmpty());
        if (!c.backedUp.isEmpty()) {
            EXPECT_EQ(ReadBytes(copy), c.userVersion);
        }
        // Holds only for the first start, where every carried file is new.
        if (c.due && !c.allPresent) {
            EXPECT_EQ(r.Written.size(), CarriedTemplates().size());
        }
        if (c.due && c.allPresent && c.userVersion.isEmpty()) {
            EXPECT_EQ(r.Unchanged.size(), CarriedTemplates().size()) << "the same bytes are not written again";
        }
    }
}

TEST_F(TemplateUnpackTest, TheCarriedSetIsTheFourTemplatesAndTheReportDefinitions)
{
    QStringList names;
    for (const CarriedTemplate& t : CarriedTemplates()) {
        names << t.fileName;
        EXPECT_FALSE(t.bytes.isEmpty());
    }
    // The order is checked too; _Main.kxt must come first for the comparison below.
    EXPECT_EQ(names, (QStringList{u"_Main.kxt"_s, u"_BasicTemplate.kxt"_s, u"Kalorix Office.kxt"_s, u"ReportDefine.sql"_s,
                                  u"Kalorix Office.kxi"_s}));
    EXPECT_EQ(Carried(u"_Main.kxt"_s), CarriedTemplates().constFirst().bytes) << "built the same every time";
}

} // namespace
