// Every example and model fixture opened, calculated and saved headless: the saved bytes must stay
// those of the golden copies in tests/data/model/golden/, so that changes to how the document is
// kept in memory never change a file. KX_UPDATE_GOLDEN=1 writes the copies anew (review the diff).
#include "support/Examples.h"
#include "support/Paths.h"

#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct Case
{
    const char* name;
    const char* document; // relative to the test data folder
    // The document gets GUIDs at every opening (rooms of version 1 named by their names).
    bool newGuids = false;
};

const Case kCases[] = {
    {"kancelare", "../../examples/kancelare/kancelare.kxc"},
    {"bytovydum", "../../examples/bytovy-dum/bytovy-dum.kxc"},
    {"skola", "../../examples/skola/skola.kxc"},
    {"dilna", "../../examples/dilna/dilna.kxc"},
    {"sklad", "../../examples/sklad/sklad.kxc"},
    {"garaze", "../../examples/garaze/garaze.kxc"},
    {"odstupy", "../../examples/odstupy/odstupy.kxc"},
    {"gaps", "model/gaps/gaps.kxc"},
    {"version1", "model/version1/input.kxc", true},
};

QByteArray ReadAll(const QString& fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GUIDs numbered in order of first appearance: fresh GUIDs compare by where they stand.
QByteArray NumberGuids(const QByteArray& bytes)
{
    static const QRegularExpression guid(u"\\{[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}\\}"_s);
    const QString text = QString::fromLatin1(bytes);
    QHash<QString, int> numbers;
    QString out;
    qsizetype from = 0;
    for (auto it = guid.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).sliced(from, m.capturedStart() - from);
        const QString g = m.captured().toUpper();
        if (!numbers.contains(g))
            numbers.insert(g, static_cast<int>(numbers.size()));
        out += u"{GUID-%1}"_s.arg(numbers.value(g));
        from = m.capturedEnd();
    }
    out += QStringView(text).sliced(from);
    return out.toLatin1();
}

class GoldenTest : public ::testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
};

TEST_P(GoldenTest, SavedBytesStayTheGoldenCopy)
{
    const QDir data(kx::test::DataDir());
    const QString source = data.absoluteFilePath(QString::fromUtf8(GetParam().document));
    const QString golden = data.absoluteFilePath(u"model/golden/"_s + QString::fromUtf8(GetParam().name) + u".kxc"_s);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(u"saved.kxc"_s);

    auto doc = tDokument::Open(source);
    doc->Prepocitej();
    doc->SaveToFile(saved);
    QByteArray bytes = ReadAll(saved);
    ASSERT_FALSE(bytes.isEmpty());

    if (qEnvironmentVariableIntValue("KX_UPDATE_GOLDEN") == 1) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        GTEST_SKIP() << "golden copy written";
    }
    QByteArray want = ReadAll(golden);
    ASSERT_FALSE(want.isEmpty()) << "no golden copy " << golden.toStdString();
    if (GetParam().newGuids) {
        bytes = NumberGuids(bytes);
        want = NumberGuids(want);
    }
    if (bytes == want)
        return;
    // The first differing line says more than two sizes.
    const QList<QByteArray> a = bytes.split('\n');
    const QList<QByteArray> b = want.split('\n');
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    ASSERT_EQ(a.size(), b.size());
}

INSTANTIATE_TEST_SUITE_P(Documents, GoldenTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kx
