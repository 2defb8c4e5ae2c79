/*
 * Checks the clipboard forms that ReportMimeData makes of a report document: the program's own
 * form, plain text, RTF and HTML. Both tests build the same feature document and differ in the
 * cursor they pass, one without a selection and one over a single paragraph. RTF is read back
 * through ReadRtf and the own form is pasted into a second document, so these two are judged by
 * what a reader gets from them.
 */
#include "ReportFixture.h"
#include "RtfCheck.h"
#include "support/QtPrint.h"

#include "report/ClipboardFormats.h"

#include <QMimeData>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

TEST(ClipboardFormatsTest, WholeBodyInEveryForm)
{
    RichDocument doc;
    BuildFeatureDocument(doc);
    const std::unique_ptr<QMimeData> mime(ReportMimeData(doc, QTextCursor(doc.document())));
    EXPECT_TRUE(mime->hasFormat(RichDocument::MimeType));
    EXPECT_TRUE(mime->hasHtml());
    EXPECT_EQ(mime->data(u"text/rtf"_s), mime->data(u"text/richtext"_s));

    // Labels show their text; cells stand apart by tabs, merged ones in their first cell.
    EXPECT_EQ(mime->text(), u"Úvod {1} \\ konec\nPlocha 25,4 m², strana ‹Page›\nA B\t\tC\n1\t2\t3 6\n4\t5\t\n\n"
                            u"vnější\t00 01 10 11\n\nNová strana"_s);

    const QByteArray rtf = mime->data(u"text/rtf"_s);
    const RtfRead back = ReadRtf(rtf, true);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_TRUE(back.text.startsWith(u"Úvod {1} \\ konec\nPlocha 25,4 m², strana 1\n"_s)) << back.text.toStdString();
    // The page label stays a field in RTF with 1 as its stored result, so the text read back has 1
    // where plain text has ‹Page›.
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}"));
    EXPECT_FALSE(rtf.contains("\\header") || rtf.contains("\\footer") || rtf.contains("\\paperw"));
    EXPECT_TRUE(rtf.contains("\\pngblip"));

    const QString html = mime->html();
    EXPECT_TRUE(html.contains(u"25,4"_s));
    EXPECT_TRUE(html.contains(QRegularExpression(u"<img src=\"data:image/png;base64,[A-Za-z0-9+/=]+\""_s)))
        << html.toStdString();
    // Qt keeps the place of an embedded object with this character; it must not leak into the HTML
    // as text.
    EXPECT_FALSE(html.contains(QChar::ObjectReplacementCharacter));

    // Our own form reads back into a document with the labels as labels.
    RichDocument pasted;
    QTextCursor c(pasted.document());
    pasted.insertFromMimeData(c, *mime);
    EXPECT_EQ(pasted.labels().size(), 2);
}

TEST(ClipboardFormatsTest, SelectionOnly)
{
    RichDocument doc;
    BuildFeatureDocument(doc);
    QTextCursor c(doc.document());
    // The selection runs from the start to the end of the second block without its paragraph
    // break, so the expected text has no newline.
    c.movePosition(QTextCursor::NextBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const std::unique_ptr<QMimeData> mime(ReportMimeData(doc, c));
    EXPECT_EQ(mime->text(), u"Plocha 25,4 m², strana ‹Page›"_s);
    const RtfRead back = ReadRtf(mime->data(u"text/rtf"_s));
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.text, u"Plocha 25,4 m², strana 1"_s);
}

} // namespace
} // namespace kx::test
