#include "ReportFixture.h"
#include "PdfText.h"
#include "support/QtPrint.h"

#include "core/Exceptions.h"
#include "core/TextFile.h"
#include "report/PageEngine.h"
#include "report/PdfOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

QString WriteTo(const QTemporaryDir& dir, const RichDocument& doc, const PageOptions& options = {})
{
    QString name = qEnvironmentVariable("KX_REPORT_PDF_OUT");
    if (name.isEmpty())
        name = dir.filePath(u"zprava.pdf"_s);
    WritePdf(name, doc, options, u"Zpráva"_s);
    return name;
}

// The generated 100-page report: every page carries its own number and the count.
TEST(PageEngineTest, HundredPagesNumberedInPdf)
{
    RichDocument doc;
    BuildReport(doc, 50);
    QTemporaryDir dir;
    const QString name = WriteTo(dir, doc);
    ASSERT_EQ(PdfPageCount(name), 100);
    const QStringList pages = PdfPageTexts(name);
    ASSERT_EQ(pages.size(), 100);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(u"Strana %1 z 100"_s.arg(i + 1))) << "page " << i + 1;
        EXPECT_TRUE(pages[i].contains(u"Požárně bezpečnostní řešení"_s)) << "page " << i + 1;
    }
    // Each compartment starts a page of its own.
    EXPECT_TRUE(pages[2].contains(u"2. Požární úsek N1.2"_s));
    EXPECT_TRUE(pages[99].contains(u"Úsek vyhovuje."_s));
}

} // namespace
} // namespace kx::test
