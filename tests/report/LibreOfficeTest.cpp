#include "LibreOffice.h"
#include "PdfText.h"
#include "ReportFixture.h"
#include "support/QtPrint.h"

#include "report/RtfWriter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Our RTF as another program reads it: LibreOffice lays the 100-page report out to the same
// pages within one, fills the page fields, and reads the tables, nesting and pictures.
TEST(LibreOfficeTest, ReadsOurRtfToTheSamePages)
{
    ASSERT_FALSE(LibreOfficeProgram().isEmpty()) << "LibreOffice (soffice) is not installed; scripts/deps.sh installs it";
    QTemporaryDir dir, profile;
    ASSERT_TRUE(dir.isValid() && profile.isValid());
    RichDocument report, features;
    BuildReport(report, 50);
    BuildFeatureDocument(features);
    const QString reportRtf = dir.filePath(u"zprava.rtf"_s), featuresRtf = dir.filePath(u"prvky.rtf"_s);
    WriteRtf(reportRtf, report);
    WriteRtf(featuresRtf, features);
    const QString out = dir.filePath(u"lo"_s);
    QString log;
    ASSERT_TRUE(LibreOfficeToPdf(profile.path(), {reportRtf, featuresRtf}, out, &log)) << log.toStdString();

    const int ourPages = 100; // as PageEngineTest reads our PDF of the same report
    const QStringList pages = PdfPageTexts(out + u"/zprava.pdf"_s);
    EXPECT_NEAR(pages.size(), ourPages, 1);
    ASSERT_FALSE(pages.isEmpty());
    const int n = int(pages.size());
    EXPECT_TRUE(pages.first().contains(u"Strana 1 z %1"_s.arg(n))) << pages.first().toStdString();
    EXPECT_TRUE(pages.last().contains(u"Strana %1 z %1"_s.arg(n))) << pages.last().toStdString();
    EXPECT_TRUE(pages.last().contains(u"Úsek vyhovuje."_s));

    const QStringList feature = PdfPageTexts(out + u"/prvky.pdf"_s);
    ASSERT_EQ(feature.size(), 2);
    for (const QString& text : {u"Úvod {1} \\ konec"_s, u"Plocha 25,4 m², strana 1"_s, u"vnější"_s, u"00"_s,
                                u"11"_s, u"Strana 1 z 2"_s})
        EXPECT_TRUE(feature[0].contains(text)) << text.toStdString();
    EXPECT_TRUE(feature[1].contains(u"Nová strana"_s));
}

} // namespace
} // namespace kx::test
