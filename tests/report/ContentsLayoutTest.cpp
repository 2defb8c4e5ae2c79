#include "PdfText.h"
#include "ReportTestUtil.h"
#include "core/richtext/RichDocument.h"
#include "report/Contents.h"
#include "report/PdfOutput.h"

#include <QAbstractTextDocumentLayout>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::readBody;
using kx::test::PdfWord;
using kx::test::PdfWords;

namespace {

// The contents of three levels, their headings on pages 7, 12 and 123.
void ContentsOfThreeLevels(RichDocument& doc)
{
    readBody(doc, u"p 0: {toc}\np 1: Kapitola\np 2: Oddíl\np 3: Pododdíl\n"_s);
    EditorObsahu::tObsah all(QString(), &doc.styles());
    all.SetLevel(3);
    int page = 0;
    const int pages[] = {7, 12, 123};
    GenerujObsah(doc, 0, all.ToString(), 0, [&](const QTextBlock&) { return pages[page++ % 3]; });
}

// Where the text of each block that holds a tab ends, laid out as the editor and the preview
// lay it out (96 dpi).
QStringList LineEnds(QTextDocument& doc)
{
    doc.setTextWidth(700);
    (void)doc.documentLayout()->documentSize();
    QStringList ends;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(u'\t')) {
            const QTextLine line = b.layout()->lineForTextPosition(b.length() - 1);
            ends << u"%1 %2"_s.arg(b.text().section(u'\t', 0, 0)).arg(qRound(line.cursorToX(b.length() - 1)));
        }
    return ends;
}

// The page numbers of every level end at the one right tab stop of the contents, however far
// each level is indented.
TEST(ContentsLayoutTest, PageNumbersOfAllLevelsEndAtTheTabStopOnScreen)
{
    RichDocument doc;
    ContentsOfThreeLevels(doc);
    EXPECT_EQ(LineEnds(*doc.document()), (QStringList{u"Kapitola 520"_s, u"Oddíl 520"_s, u"Pododdíl 520"_s}));
}

// In a PDF each level is indented by its 20 px (15 pt) and the page numbers still end together.
TEST(ContentsLayoutTest, PageNumbersOfAllLevelsEndAtTheTabStopInPdf)
{
    RichDocument doc;
    ContentsOfThreeLevels(doc);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"obsah.pdf"_s);
    WritePdf(pdf, doc);
    const QList<PdfWord> words = PdfWords(pdf);
    // The topmost word of a text: the contents stand above the headings themselves.
    auto find = [&words](const QString& text) {
        const PdfWord* found = nullptr;
        for (const PdfWord& w : words)
            if (w.text == text && (!found || w.top < found->top))
                found = &w;
        return found ? *found : PdfWord{text, -1000, 0, -1000, 0};
    };
    const PdfWord first = find(u"Kapitola"_s), firstPage = find(u"7"_s);
    const struct
    {
        QString heading, page;
    } rows[] = {{u"Kapitola"_s, u"7"_s}, {u"Oddíl"_s, u"12"_s}, {u"Pododdíl"_s, u"123"_s}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(rows[level].heading.toStdString());
        EXPECT_NEAR(find(rows[level].heading).left - first.left, level * 15.0, 0.5);
        EXPECT_NEAR(find(rows[level].page).right, firstPage.right, 0.5);
    }
}

} // namespace
