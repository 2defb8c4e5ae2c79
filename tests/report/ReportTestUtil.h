#pragma once

#include "core/richtext/RichDocument.h"
#include "report/ReportItems.h"
#include "report/TemplateText.h"

#include <QString>

namespace kx::test {

// Styles that most small templates of the tests share: text 0 normal, 1 bold; paragraph 0 normal,
// 1 to 3 headings of those levels.
inline QString smallStyles()
{
    return QStringLiteral("[styles]\n"
                          "text 0 \"Normální\" font=\"Arial\" size=10\n"
                          "text 1 \"Tučný\" font=\"Arial\" size=10 bold\n"
                          "para 0 \"Normální\"\n"
                          "para 1 \"Nadpis 1\" outline=1\n"
                          "para 2 \"Nadpis 2\" outline=2\n"
                          "para 3 \"Nadpis 3\" outline=3\n");
}

// A document from the body lines of a template text with the small styles.
inline void readBody(RichDocument& doc, const QString& body)
{
    ReadTemplateText(smallStyles() + QStringLiteral("[body]\n") + body, doc);
}

inline ItemList bodyItems(const QString& body)
{
    RichDocument doc;
    readBody(doc, body);
    return readItems(doc.document());
}

// The body of a document in text form, without styles and page.
inline QString bodyText(const RichDocument& doc)
{
    const QString all = WriteTemplateText(doc);
    const qsizetype at = all.indexOf(QStringLiteral("[body]\n"));
    QString body = all.mid(at + 7);
    const qsizetype end = body.indexOf(QStringLiteral("\n["));
    return end < 0 ? body : body.left(end + 1);
}

} // namespace kx::test
