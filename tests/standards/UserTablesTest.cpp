// Table files in the user's own data folder ($XDG_DATA_HOME/kalorix/standards) come before those
// of the program's prefix, with the same layout checks.
#include "core/app/Exceptions.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Writes name.txt as UTF-8 with CR LF line ends and returns its path. The file is closed when f
// goes out of scope. A failed open is reported with EXPECT, because ASSERT cannot be used in a
// function that returns a value.
QString Write(const QTemporaryDir& dir, const QString& name, const QStringList& lines)
{
    const QString file = dir.filePath(name + u".txt"_s);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
    return file;
}

// The picker table Tab_1 with one row more.
QStringList Tab1With(const QString& row)
{
    QStringList lines = StandardsTables::SourceLines(u"Tab_1"_s);
    // The new row goes just before the notes heading and so becomes the last row of the table. The
    // heading must exist, as indexOf would otherwise give -1.
    lines.insert(lines.indexOf(u"[Poznámky]"_s), row);
    return lines;
}

// Both folders hold a Tab_1 with the same row number but different text, and only the prefix holds
// a Tab_12. The search is made per table: the first folder wins for Tab_1, and Tab_12 still comes
// from the second.
TEST(UserTablesTest, TheUsersFileComesBeforeThePrefixAndTheCarriedText)
{
    QTemporaryDir user, prefix;
    const QString mine = Write(user, u"Tab_1"_s, Tab1With(u"1.1.2\tKancelář uživatele\t4"_s));
    Write(prefix, u"Tab_1"_s, Tab1With(u"1.1.2\tKancelář instalace\t4"_s));
    QStringList tab12 = StandardsTables::SourceLines(u"Tab_12"_s);
    tab12.append(u"1\tPožární stěny a stropy\t15\t30\t45\t60\t90\t120\t180"_s);
    const QString installed = Write(prefix, u"Tab_12"_s, tab12);

    const auto t = StandardsTables::Build(QStringList{user.path(), prefix.path()});
    // Lists only the files really used, so the prefix's Tab_1 is absent.
    EXPECT_EQ(t->InstalledFiles, (QStringList{mine, installed}));
    ASSERT_EQ(t->Tab1->Tabulka.size(), 3);
    EXPECT_EQ(t->Tab1->Tabulka.at(2), u"1.1.2\x01Kancelář uživatele\x02" u"4\x03"_s);
    EXPECT_EQ(t->Tab12, tab12);
}

TEST(UserTablesTest, AMalformedFileOfTheUserNamesItsFileAndLine)
{
    QTemporaryDir user, prefix;
    // A good copy in the prefix shows that a broken user file raises an error and is not passed
    // over for the next folder.
    Write(prefix, u"Tab_C"_s, StandardsTables::SourceLines(u"Tab_C"_s));
    QStringList tabC = StandardsTables::SourceLines(u"Tab_C"_s);
    tabC[2] = u"0,7\t0,75\t\t0,8\t0,75\t0,9"_s;
    const QString file = Write(user, u"Tab_C"_s, tabC);
    try {
        (void)StandardsTables::Build(QStringList{user.path(), prefix.path()});
        // Reached only if Build did not throw.
        ADD_FAILURE() << "the file is read";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Tabulka "_s + QDir::toNativeSeparators(file) +
                                   u" neodpovídá svému tvaru: řádek 3: chybí hodnota v tabulce, která je úplná"_s);
    }
}

TEST(UserTablesTest, TheUsersFolderIsUnderXdgDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this is asked
    // separately for the restore at the end.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(StandardsTables::UserDataFolder(), u"/srv/data/kalorix/standards"_s);
    // The user's folder must be first, since earlier folders take precedence.
    EXPECT_EQ(StandardsTables::DataFolders().front(), u"/srv/data/kalorix/standards"_s);
    // unset or relative: the default of the XDG base directories
    qputenv("XDG_DATA_HOME", "data");
    EXPECT_EQ(StandardsTables::UserDataFolder(), QDir::homePath() + u"/.local/share/kalorix/standards"_s);
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StandardsTables::UserDataFolder(), QDir::homePath() + u"/.local/share/kalorix/standards"_s);
    // If it was not set before, the unset above has already restored that state.
    if (wasSet)
        qputenv("XDG_DATA_HOME", saved);
}

} // namespace
