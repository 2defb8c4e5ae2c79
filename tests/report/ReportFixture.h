#pragma once

// Reports built the way the generator leaves them: styles, paragraphs, tables, labels and the
// page fields in header and footer. Shared by the report tests and the benchmark.
#include "core/richtext/RichDocument.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace kx::test {

enum ReportStyle { Normal, Heading, TableText, Small };
enum ReportPara { ParaLeft, ParaRight, ParaCentre, ParaJustified };

inline RichStyleTable ReportStyles(const QString& family = QStringLiteral("DejaVu Sans"))
{
    RichStyleTable t;
    RichTextStyle normal;
    normal.name = QStringLiteral("Normální");
    normal.fontFamily = family;
    normal.pointSize = 10;
    t.addText(normal);
    RichTextStyle heading = normal;
    heading.name = QStringLiteral("Nadpis");
    heading.pointSize = 14;
    heading.bold = true;
    heading.color = QColor(0, 0, 128);
    t.addText(heading);
    RichTextStyle table = normal;
    table.name = QStringLiteral("Tabulka");
    table.pointSize = 9;
    t.addText(table);
    RichTextStyle small = normal;
    small.name = QStringLiteral("Malé");
    small.pointSize = 8;
    small.italic = true;
    t.addText(small);
    for (Qt::Alignment a : {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignJustify}) {
        RichParaStyle p;
        p.name = QStringLiteral("Odstavec %1").arg(t.paraCount());
        p.alignment = a;
        t.addPara(p);
    }
    return t;
}

inline RichLabel PageFieldLabel(const QString& name, int style = Small)
{
    return RichLabel{name, QString(), QString(), QStringLiteral("‹%1›").arg(name), false, style};
}

// Appends paragraphs and tables at the end of one part of a document.
class ReportWriter
{
public:
    explicit ReportWriter(RichDocument& doc, QTextDocument* part = nullptr)
        : fDoc(doc), fC(part ? part : doc.document())
    {
        fC.movePosition(QTextCursor::End);
        fFresh = fC.document()->isEmpty();
    }

    ReportWriter& para(int paraStyle = ParaLeft, bool pageBreakBefore = false)
    {
        if (fFresh)
            fDoc.setParaStyle(fC, paraStyle);
        else
            fC.insertBlock(fDoc.blockFormat(paraStyle), QTextCharFormat());
        fFresh = false;
        if (pageBreakBefore) {
            QTextBlockFormat f = fC.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            fC.setBlockFormat(f);
        }
        return *this;
    }
    ReportWriter& text(const QString& text, int style = Normal)
    {
        fDoc.insertText(fC, text, style);
        return *this;
    }
    ReportWriter& label(const RichLabel& label)
    {
        fDoc.insertLabel(fC, label);
        return *this;
    }
    // A table of texts, the first `headRows` rows its head; the cursor ends after it.
    QTextTable* table(const QList<QStringList>& rows, int headRows = 1, double border = 1)
    {
        QTextTableFormat f;
        f.setBorder(border);
        f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        f.setCellPadding(2);
        f.setCellSpacing(0);
        f.setBorderCollapse(true);
        f.setHeaderRowCount(headRows);
        f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // One edit block: each cell's text would otherwise lay the whole table out again,
        // which makes a long table's building grow with the square of its rows.
        fC.beginEditBlock();
        QTextTable* t = fC.insertTable(int(rows.size()), int(rows.value(0).size()), f);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                QTextCursor cc = t->cellAt(r, c).firstCursorPosition();
                fDoc.setParaStyle(cc, c == 0 ? ParaLeft : ParaRight);
                fDoc.insertText(cc, rows[r][c], r < headRows ? Heading : TableText);
            }
        fC.endEditBlock();
        fC.setPosition(t->lastPosition() + 1);
        fFresh = true;
        return t;
    }

private:
    RichDocument& fDoc;
    QTextCursor fC;
    bool fFresh;
};

// The header and footer of a report: a title line, and "Strana N z M" with page fields.
inline void AddReportHeaderFooter(RichDocument& doc)
{
    ReportWriter(doc, doc.header()).para(ParaLeft).text(QStringLiteral("Požárně bezpečnostní řešení – Administrativní budova"), Small);
    ReportWriter(doc, doc.footer())
        .para(ParaRight)
        .text(QStringLiteral("Strana "), Small)
        .label(PageFieldLabel(QStringLiteral("Page")))
        .text(QStringLiteral(" z "), Small)
        .label(PageFieldLabel(QStringLiteral("PageCount")));
}

// A report of `chapters` compartments, each on new pages and about a page and a half long:
// a heading, text, a table of rooms that runs over the page end and a closing text.
// One page a chapter: "Kapitola 1" to "Kapitola <count>", with the header and footer.
inline void BuildPages(RichDocument& doc, int count)
{
    doc.setStyles(ReportStyles());
    AddReportHeaderFooter(doc);
    ReportWriter w(doc);
    for (int i = 1; i <= count; ++i)
        w.para(ParaLeft, i > 1).text(QStringLiteral("Kapitola %1").arg(i));
}

inline void BuildReport(RichDocument& doc, int chapters, const QString& family = QStringLiteral("DejaVu Sans"))
{
    doc.setStyles(ReportStyles(family));
    doc.beginUpdate();
    AddReportHeaderFooter(doc);
    ReportWriter w(doc);
    const QString text = QStringLiteral(
        "Požární úsek je posouzen podle ČSN 73 0802; výpočtové požární zatížení, stupeň požární "
        "bezpečnosti a mezní rozměry vycházejí z místností úseku. Únikové cesty jsou chráněné, "
        "jejich délky a šířky vyhovují požadavkům normy pro daný počet osob. ");
    for (int ch = 1; ch <= chapters; ++ch) {
        w.para(ParaLeft, ch > 1).text(QStringLiteral("%1. Požární úsek N1.%1 – kanceláře").arg(ch), Heading);
        w.para(ParaJustified).text(text.repeated(4));
        QList<QStringList> rows{{QStringLiteral("Místnost"), QStringLiteral("Plocha [m²]"), QStringLiteral("pn"),
                                 QStringLiteral("an"), QStringLiteral("ps"), QStringLiteral("as")}};
        for (int r = 1; r <= 48; ++r)
            rows.append({QStringLiteral("1.%1 Kancelář č. %2").arg(ch).arg(r), QStringLiteral("25,4"),
                         QStringLiteral("40"), QStringLiteral("1,1"), QStringLiteral("5"), QStringLiteral("0,9")});
        w.para(ParaLeft).text(QStringLiteral("Místnosti úseku:"));
        w.table(rows);
        w.para(ParaJustified).text(text.repeated(3));
        w.para(ParaLeft).text(QStringLiteral("Úsek vyhovuje."), Normal);
    }
    doc.endUpdate();
}

// A heading, and one table of `rows` rooms under a head row, running over pages.
inline void BuildTable(RichDocument& doc, int rows)
{
    doc.setStyles(ReportStyles());
    doc.beginUpdate();
    AddReportHeaderFooter(doc);
    ReportWriter w(doc);
    w.para(ParaLeft).text(QStringLiteral("Místnosti"), Heading);
    QList<QStringList> table{{QStringLiteral("Místnost"), QStringLiteral("Plocha [m²]"), QStringLiteral("pn"),
                              QStringLiteral("an"), QStringLiteral("ps"), QStringLiteral("as")}};
    for (int r = 1; r <= rows; ++r)
        table.append({QStringLiteral("1.%1 Kancelář").arg(r), QStringLiteral("25,4"), QStringLiteral("40"),
                      QStringLiteral("1,1"), QStringLiteral("5"), QStringLiteral("0,9")});
    w.table(table);
    w.para(ParaLeft).text(QStringLiteral("Konec."));
    doc.endUpdate();
}

inline QByteArray ImageBytes(const char* format, QSize size = QSize(4, 3))
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(200, 10, 10));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return bytes;
}

// One of everything the outputs know: header and footer with page fields, escapes, a value
// label and a page field in the text, merged cells, a nested table, a picture, a page break.
inline RichDocument& BuildFeatureDocument(RichDocument& doc)
{
    doc.setStyles(ReportStyles());
    AddReportHeaderFooter(doc);
    ReportWriter w(doc);
    w.para().text(QStringLiteral("Úvod {1} \\ konec"), Heading);
    w.para(ParaJustified)
        .text(QStringLiteral("Plocha "))
        .label(RichLabel{QStringLiteral("Plocha"), QStringLiteral("x"), QString(), QStringLiteral("25,4"), false, Normal})
        .text(QStringLiteral(" m², strana "))
        .label(PageFieldLabel(QStringLiteral("Page"), Normal));
    QTextTable* t = w.table({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                             {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}});
    t->mergeCells(0, 0, 1, 2);
    t->mergeCells(1, 2, 2, 1);
    w.para();
    QTextTable* outer = w.table({{QStringLiteral("vnější"), QString()}}, 0);
    QTextCursor c = outer->cellAt(0, 1).firstCursorPosition();
    QTextTableFormat f;
    f.setBorder(1);
    QTextTable* inner = c.insertTable(2, 2, f);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
            QTextCursor cc = inner->cellAt(r, k).firstCursorPosition();
            doc.insertText(cc, QStringLiteral("%1%2").arg(r).arg(k), Normal);
        }
    w.para();
    QTextCursor end(doc.document());
    end.movePosition(QTextCursor::End);
    doc.insertPicture(end, doc.addPicture(ImageBytes("PNG", QSize(40, 30))), QSizeF(80, 60));
    w.para(ParaLeft, true).text(QStringLiteral("Nová strana"));
    return doc;
}

} // namespace kx::test
