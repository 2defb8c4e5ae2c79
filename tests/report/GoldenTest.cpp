// Golden folders (tests/data/report/<case>/): template.txt (or carried.txt naming a carried
// template), data.txt, about.txt (what the case shows), optional options.txt (Cislovat, Mazat,
// Spojovat, Posun) and include-*.txt (templates that the case includes); expected.txt is the
// generated document in text form, followed by the condition errors the data source reported.
// KX_UPDATE_GOLDEN=1 rewrites expected.txt.
#include "FixtureDataSource.h"
#include "support/Paths.h"

#include "core/richtext/RichDocument.h"
#include "report/CarriedTemplates.h"
#include "report/Generator.h"
#include "report/TemplateText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

QString goldenRoot()
{
    return (kx::test::DataDir() + QStringLiteral("/report"));
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

std::vector<std::string> goldenCases()
{
    std::vector<std::string> out;
    for (const QString& name : QDir(goldenRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(goldenRoot() + u'/' + name + u"/data.txt"_s))
            out.push_back(name.toStdString());
    return out;
}

// A fixed clock, so dates and times in the expected documents do not move.
QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
}

class GoldenTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(GoldenTest, GeneratesTheExpectedDocument)
{
    const QDir folder(goldenRoot() + u'/' + QString::fromStdString(GetParam()));
    ASSERT_FALSE(readText(folder.filePath(u"about.txt"_s)).trimmed().isEmpty()) << "every case says what it shows";

    // Included templates are built into native files first.
    QTemporaryDir built;
    ASSERT_TRUE(built.isValid());
    for (const QString& name : folder.entryList({u"include-*.txt"_s}, QDir::Files)) {
        RichDocument inc;
        ReadTemplateText(readText(folder.filePath(name)), inc);
        QFile f(QDir(built.path()).filePath(name.left(name.size() - 4) + u".kxt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inc.save());
    }

    GeneratorOptions options;
    options.now = fixedNow;
    int posun = 0;
    for (const QString& line : readText(folder.filePath(u"options.txt"_s)).split(u'\n', Qt::SkipEmptyParts)) {
        const QString key = line.section(u'=', 0, 0).trimmed();
        const QString value = line.section(u'=', 1).trimmed();
        if (key == u"Cislovat") options.Cislovat = value == u"1";
        else if (key == u"Mazat") options.Mazat = value == u"1";
        else if (key == u"Spojovat") options.Spojovat = value == u"1";
        else if (key == u"Posun") posun = value.toInt();
    }

    // A case of a carried template names it in carried.txt instead of holding template.txt.
    RichDocument tmpl;
    const QString carried = readText(folder.filePath(u"carried.txt"_s)).trimmed();
    if (carried.isEmpty()) {
        ReadTemplateText(readText(folder.filePath(u"template.txt"_s)), tmpl);
    } else {
        bool found = false;
        for (const CarriedTemplate& t : CarriedTemplates())
            if (t.fileName == carried) {
                tmpl.load(t.bytes);
                found = true;
            }
        ASSERT_TRUE(found) << carried.toStdString();
    }
    TemplateGenerator generator(nullptr, options);
    FixtureDataSource source(readText(folder.filePath(u"data.txt"_s)), folder, &generator);
    source.includeDir = QDir(built.path());
    generator.SetDataSource(&source);
    RichDocument out;
    {
        std::unique_ptr<tDataSection> root = source.Root();
        generator.DoGenerate(out, tmpl, root.get(), posun);
        EXPECT_FALSE(root->active()) << "the root section is closed again";
    }
    EXPECT_EQ(source.opened, 0) << "every data section is released";

    QString actual = WriteTemplateText(out);
    for (QString e : source.errors)
        actual += u"# "_s + e.replace(u"\r\n"_s, u" | "_s) + u'\n';

    const QString expectedPath = folder.filePath(u"expected.txt"_s);
    if (qEnvironmentVariableIsSet("KX_UPDATE_GOLDEN")) {
        QFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
    }
    EXPECT_EQ(actual.toStdString(), readText(expectedPath).toStdString());

    // The expected text reads back to the same document.
    RichDocument back;
    ReadTemplateText(readText(expectedPath), back);
    EXPECT_EQ(WriteTemplateText(back).toStdString(), WriteTemplateText(out).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Report, GoldenTest, ::testing::ValuesIn(goldenCases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The text form gives the header's and footer's distances only where they differ from 10 mm.
TEST(TemplateTextPage, DistancesOfTheHeaderAndFooter)
{
    RichDocument doc;
    RichStyleTable styles;
    styles.addText(RichTextStyle());
    styles.addPara(RichParaStyle());
    doc.setStyles(styles);
    const auto pageLine = [](const QString& text) {
        const qsizetype at = text.indexOf(u"[page]\n"_s) + 7;
        return text.mid(at, text.indexOf(u'\n', at) - at);
    };
    EXPECT_EQ(pageLine(WriteTemplateText(doc)), u"size=210x297 margins=20,20,20,20"_s);
    doc.pageSetup().headerDistance = 15;
    const QString text = WriteTemplateText(doc);
    EXPECT_EQ(pageLine(text), u"size=210x297 margins=20,20,20,20 header=15"_s);
    RichDocument back;
    ReadTemplateText(text, back);
    EXPECT_EQ(back.pageSetup(), doc.pageSetup());
    ReadTemplateText(u"[page]\nsize=210x297 margins=20,20,20,20 footer=7.5 landscape\n"_s, back);
    EXPECT_EQ(back.pageSetup().headerDistance, 10);
    EXPECT_EQ(back.pageSetup().footerDistance, 7.5);
    EXPECT_TRUE(back.pageSetup().landscape);
}

} // namespace
} // namespace kx::test
