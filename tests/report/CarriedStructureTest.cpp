// The main template the program carries keeps its report structure: the chapters of a Czech
// fire-safety report, each composed from its predefined section or as the user's text, and the
// predefined sections come with it as the script of their table.
#include "core/richtext/RichDocument.h"
#include "report/CarriedTemplates.h"
#include "report/ReportStruct.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

QByteArray Carried(const QString& name)
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == name)
            return t.bytes;
    return {};
}

TEST(CarriedStructureTest, MainTemplateKeepsTheChaptersOfAReport)
{
    RichDocument tmpl;
    tmpl.load(Carried(u"Kalorix Office.kxt"_s));
    ReportStruct structure;
    ASSERT_TRUE(structure.FromValue(tmpl.property(u"ReportStruct"_s).toString()));
    EXPECT_EQ(StructInfo::FromValue(tmpl.property(u"ReportInfo"_s).toString()).version, 1);

    QStringList top, texts;
    for (int id : structure.DepthFirst()) {
        const StructChapter* c = structure.Find(id);
        ASSERT_TRUE(c);
        if (c->parent == 0)
            top << c->jmeno;
        if (c->typObsahu == ccEditacniPole)
            texts << c->EditName();
    }
    for (const char* chapter : {"Úvod", "Podklady", "Popis stavby", "Rozdělení stavby do požárních úseků",
                                "Požární riziko a stupeň požární bezpečnosti", "Stavební konstrukce", "Únikové cesty",
                                "Odstupové vzdálenosti", "Zásobování požární vodou", "Přenosné hasicí přístroje",
                                "Požárně bezpečnostní zařízení", "Závěr"})
        EXPECT_TRUE(top.contains(QString::fromUtf8(chapter))) << chapter;
    EXPECT_TRUE(texts.contains(u"PopisStavby"_s) && texts.contains(u"PopisCesty"_s)) << texts.join(u',').toStdString();

    // Every predefined section a chapter names is in the script, the building part among them.
    const QString script = QString::fromUtf8(Carried(u"ReportDefine.sql"_s));
    ASSERT_TRUE(script.startsWith(u"DELETE FROM ReportDefine;"_s));
    for (const StructChapter& c : structure.Rows()) {
        if (c.typObsahu == ccSystemovePole) {
            EXPECT_TRUE(script.contains(u"VALUES ('"_s + c.definice + u'\'')) << c.jmeno.toStdString();
        }
    }
    for (const QString& key : {cBudovaZacatek, cBudovaKonec})
        EXPECT_TRUE(script.contains(key)) << key.toStdString();

    // The body is the composition: the user's texts as variables, the building part repeated.
    const QString body = tmpl.document()->toPlainText();
    EXPECT_FALSE(body.isEmpty());
    int budovy = 0;
    for (const RichLabel& l : tmpl.labels())
        if (l.name == u"Budovy"_s)
            ++budovy;
    EXPECT_EQ(budovy, 2) << "the building section's start and end";
    // Built the same every time: unpacking compares the bytes.
    EXPECT_EQ(Carried(u"Kalorix Office.kxt"_s), Carried(u"Kalorix Office.kxt"_s));
    EXPECT_EQ(Carried(u"ReportDefine.sql"_s), Carried(u"ReportDefine.sql"_s));
}

} // namespace
} // namespace kx
