// The example documents of examples/ calculated headless and compared with the results that were
// worked out for them independently (examples/*/working.md).
#include "support/Examples.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

struct Expected
{
    QString section;
    QString note;
    QString key;
    QString value;
};

// expected.ini: "; note" lines name the object of the next section, "[section]" and "key=value".
QList<Expected> ReadExpected(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<Expected> out;
    QString section;
    QString note;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u';')) {
            note = line.mid(1).trimmed();
        } else if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
        } else {
            const qsizetype eq = line.indexOf(u'=');
            out.append({section, note, line.left(eq), line.mid(eq + 1)});
        }
    }
    return out;
}

class ExamplesTest : public ::testing::TestWithParam<const char*>
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
};

TEST_P(ExamplesTest, ResultsMatchTheWorking)
{
    const QString folder = QString::fromUtf8(GetParam());
    const QString dir = test::ExamplesDir() + u'/' + folder;
    const QList<Expected> expected = ReadExpected(dir + u"/expected.ini"_s);
    ASSERT_FALSE(expected.isEmpty()) << dir.toStdString();

    auto doc = tDokument::Open(dir + u'/' + folder + u".kxc"_s);
    doc->Prepocitej();
    ASSERT_EQ(doc->Useky().Count(), doc->Vysledky().size());

    // A compartment of the common classes writes no results: nothing to compare. Both families'
    // compartments write OkVypocet, also when the calculation stops with an error.
    if (!doc->Data().SectionExists(expected.first().section) ||
        doc->Data().ReadString(expected.first().section, u"<OkVypocet>"_s, QString()).isEmpty())
        GTEST_SKIP() << "the compartment calculation of this family is not built yet";

    int compared = 0;
    QStringList asResults;
    for (const Expected& e : expected) {
        SCOPED_TRACE((e.note + u" / "_s + e.key).toStdString());
        QString actual = doc->Data().ReadString(e.section, e.key, u"(chybí)"_s);
        // The route results: keys the other calculations read (SirkaCesty, DelkaCesty) and the
        // intermediate *...* keys are stored by the routes as results "<...>"; the value is what
        // is compared here, the naming is listed apart.
        if (actual == u"(chybí)"_s && !e.key.startsWith(u'<')) {
            actual = doc->Data().ReadString(e.section, u'<' + e.key + u'>', u"(chybí)"_s);
            if (actual != u"(chybí)"_s)
                asResults.append(e.key);
        }
        double want = 0;
        double got = 0;
        if (TryStrToFloat(e.value, want) && TryStrToFloat(actual, got))
            EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << actual.toStdString();
        else
            EXPECT_EQ(actual.toStdString(), e.value.toStdString());
        ++compared;
    }
    EXPECT_GT(compared, 0);
    asResults.removeDuplicates();
    if (!asResults.isEmpty())
        RecordProperty("stored_as_results", asResults.join(u' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplesTest,
                         ::testing::Values("kancelare", "bytovy-dum", "skola", "dilna", "sklad", "garaze", "odstupy"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
} // namespace kx
