// Lists of paragraph styles: paragraphs of a list style in a row form one list, which the native
// format keeps, a fragment carries, the PDF prints with its numbers and RTF writes as markers.
#include "PdfText.h"

#include "core/richtext/RichDocument.h"
#include "report/PdfOutput.h"
#include "report/RtfWriter.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

struct ListDocument
{
    // A document of numbered, bulleted and plain paragraphs. The members keep the style numbers
    // that addPara returned, for use with the document's own table.
    RichDocument doc;
    int normal = 0, numbered = 0, bullets = 0;

    // Paragraphs given as style and text.
    explicit ListDocument(const QList<std::pair<char, QString>>& paras)
    {
        RichStyleTable t;
        t.addText(RichTextStyle());
        normal = t.addPara(RichParaStyle());
        RichParaStyle n;
        n.name = u"Číslovaný"_s;
        n.list = RichParaStyle::NumberedList;
        n.leftIndent = 24;
        numbered = t.addPara(n);
        // The same style object is changed and added again, so the bullets share the indent of the
        // numbered style.
        n.name = u"Odrážky"_s;
        n.list = RichParaStyle::BulletList;
        bullets = t.addPara(n);
        // The styles go in before the text, because the paragraphs refer to them by number.
        doc.setStyles(t);
        doc.beginUpdate();
        QTextCursor c(doc.document());
        for (qsizetype i = 0; i < paras.size(); ++i) {
            // A new document already has one empty block, which takes the first paragraph. Later
            // blocks start with the format of the one before, list included, so the style is set
            // for each, plain ones too.
            if (i > 0)
                c.insertBlock();
            doc.setParaStyle(c, paras[i].first == 'n' ? numbered : paras[i].first == 'b' ? bullets : normal);
            doc.insertText(c, paras[i].second, 0);
        }
        doc.endUpdate();
    }
};

// Per paragraph: the list's marker text ("•" for bullets) and the paragraph's text.
QStringList Shown(const QTextDocument* d)
{
    QStringList out;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) {
        const QTextList* l = b.textList();
        const QString marker = !l                                                 ? QString()
                               : l->format().style() == QTextListFormat::ListDisc ? u"•"_s
                                                                                  : l->itemText(b);
        // The blank is added even without a marker, which is why plain paragraphs begin with one
        // in the expected texts.
        out << marker + u' ' + b.text();
    }
    return out;
}

// The bullet directly behind the numbered items must start a list of its own, and the last item,
// cut off by a plain paragraph, must count from 1 again.
const QList<std::pair<char, QString>> Paras = {{'-', u"Požadavky"_s}, {'n', u"První"_s}, {'n', u"Druhá"_s},
                                               {'b', u"Odrážka"_s},   {'-', u"Mezi"_s},  {'n', u"Znovu"_s}};
const QStringList Expected = {u" Požadavky"_s, u"1. První"_s, u"2. Druhá"_s, u"• Odrážka"_s, u" Mezi"_s, u"1. Znovu"_s};

TEST(RichListsTest, ListsGoThroughTheNativeFormatAndFragments)
{
    ListDocument d(Paras);
    EXPECT_EQ(Shown(d.doc.document()), Expected);
    const QByteArray bytes = d.doc.save();
    // These two bytes hold the format version, 3 as soon as a list style is present. The length is
    // given because the first byte is zero.
    EXPECT_EQ(bytes.mid(6, 2), QByteArray("\0\3", 2));
    RichDocument back;
    back.load(bytes);
    EXPECT_EQ(Shown(back.document()), Expected);
    EXPECT_EQ(back.save(), bytes);
    // A fragment of two items pasted after a new item at the end joins its list.
    QTextCursor sel(d.doc.document());
    sel.setPosition(d.doc.document()->findBlockByNumber(1).position());
    // The selection runs from the start of "První" to two characters into "Druhá", hence the "Dr"
    // below.
    sel.setPosition(d.doc.document()->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    const QByteArray fragment = d.doc.saveFragment(sel);
    QTextCursor at(back.document());
    at.movePosition(QTextCursor::End);
    at.insertBlock();
    back.insertFragment(at, fragment);
    // The new block inherits the list and stays as the empty item 2. The fragment follows as items
    // 3 and 4 instead of starting again from 1.
    EXPECT_EQ(Shown(back.document()).mid(5), (QStringList{u"1. Znovu"_s, u"2. "_s, u"3. První"_s, u"4. Dr"_s}));
    // Restyling keeps them; a style without its list ends them.
    RichStyleTable t = back.styles();
    RichParaStyle b = t.para(d.bullets);
    b.list = RichParaStyle::NoList;
    t.setPara(d.bullets, b);
    // Setting the table also reformats paragraphs already there: the bullet loses its marker while
    // the numbered items keep theirs.
    back.setStyles(t);
    EXPECT_EQ(Shown(back.document()).mid(0, 4),
              (QStringList{u" Požadavky"_s, u"1. První"_s, u"2. Druhá"_s, u" Odrážka"_s}));
}

TEST(RichListsTest, PdfAndRtfShowTheMarkers)
{
    ListDocument d(Paras);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(u"seznam.pdf"_s);
    WritePdf(pdf, d.doc);
    const QString text = PdfPageTexts(pdf).join(u'\n');
    // The gap between number and text is a matter of layout, so any run of white space is
    // accepted.
    for (const char* item : {"1.\\s+První", "2.\\s+Druhá", "1.\\s+Znovu"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromUtf8(item)))) << item << text.toStdString();
    const QByteArray rtf = RtfBody(d.doc);
    // "1." occurs twice, for "První" and for "Znovu", which starts a new list. The bullet is
    // written as its Unicode number, followed by a code page byte for readers without Unicode.
    EXPECT_EQ(rtf.count("{\\pntext 1.\\tab}"), 2);
    EXPECT_EQ(rtf.count("{\\pntext 2.\\tab}"), 1);
    EXPECT_EQ(rtf.count("{\\pntext \\u8226\\'95\\tab}"), 1);
}

TEST(RichListsTest, WithoutListStylesTheOlderVersionIsWritten)
{
    RichDocument doc;
    RichStyleTable t;
    t.addText(RichTextStyle());
    t.addPara(RichParaStyle());
    doc.setStyles(t);
    QTextCursor c(doc.document());
    doc.insertText(c, u"Jen text"_s, 0);
    // With no list in any paragraph style the version stays 2, so lists are what raises it.
    EXPECT_EQ(doc.save().mid(6, 2), QByteArray("\0\2", 2));
}

} // namespace
} // namespace kx::test
