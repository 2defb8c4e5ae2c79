// Table texts installed in the program's data folder replace the carried ones of the same name;
// a file that does not fit its table is refused with its name and line.
#include "core/SettingsFixture.h"
#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "standards/StandardsTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class InstalledTablesTest : public kx::test::SettingsFixture
{
protected:
    // The carried text of a table with one line replaced (line: 1-based; text null: dropped).
    static QStringList Carried(const char16_t* name) { return StandardsTables::SourceLines(QString::fromUtf16(name)); }

    void Install(const char16_t* name, const QStringList& lines, bool cp1250 = false)
    {
        QFile f(dir.filePath(QString::fromUtf16(name) + u".txt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QString text = lines.join(u"\r\n"_s) + u"\r\n"_s;
        f.write(cp1250 ? StringToCp1250(text) : text.toUtf8());
    }

    QString Refused()
    {
        try {
            (void)StandardsTables::Build(dir.path());
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }

    QTemporaryDir dir;
};

TEST_F(InstalledTablesTest, WithoutFilesTheCarriedTextsAreRead)
{
    const auto t = StandardsTables::Build(dir.path());
    EXPECT_TRUE(t->InstalledFiles.isEmpty());
    EXPECT_EQ(t->Tab12, Carried(u"Tab_12"));
    const auto none = StandardsTables::Build(QString());
    EXPECT_TRUE(none->InstalledFiles.isEmpty());
}

TEST_F(InstalledTablesTest, AnInstalledFileReplacesTheCarriedText)
{
    // a picker table with a row more, in code page 1250 as a firm may keep it
    QStringList tab1 = Carried(u"Tab_1");
    tab1.insert(tab1.indexOf(u"[Poznámky]"_s), u"1.1.2\tKancelář s jednacím koutem\t4"_s);
    Install(u"Tab_1", tab1, true);
    // a numeric table as published, in UTF-8: the same as the carried one
    Install(u"Tab_E1", Carried(u"Tab_E1"));
    // the escape-route table as carried, with its seven keys under a count of eight
    Install(u"Tab_K", Carried(u"Tab_K"));
    QStringList tab12 = Carried(u"Tab_12");
    tab12.append(u"1\tPožární stěny a stropy\t15\t30\t45\t60\t90\t120\t180"_s);
    Install(u"Tab_12", tab12);

    const auto t = StandardsTables::Build(dir.path());
    const QDir d(dir.path());
    EXPECT_EQ(t->InstalledFiles, (QStringList{d.filePath(u"Tab_E1.txt"_s), d.filePath(u"Tab_K.txt"_s),
                                              d.filePath(u"Tab_1.txt"_s), d.filePath(u"Tab_12.txt"_s)}));
    ASSERT_EQ(t->Tab1->Tabulka.size(), 3);
    EXPECT_EQ(t->Tab1->Tabulka.at(2), u"1.1.2\x01Kancelář s jednacím koutem\x02" u"4\x03"_s);
    EXPECT_EQ(t->Tab12, tab12);
    EXPECT_DOUBLE_EQ(t->TabE->K(100, 0, 0.1), 0.180);
}

TEST_F(InstalledTablesTest, AFileThatDoesNotFitNamesItsLine)
{
    auto replaced = [](const char16_t* name, int line, const QString& text) {
        QStringList lines = StandardsTables::SourceLines(QString::fromUtf16(name));
        if (text.isNull())
            lines = lines.mid(0, line - 1);
        else
            lines[line - 1] = text;
        return lines;
    };
    struct Case
    {
        const char16_t* name;
        QStringList lines;
        const char16_t* refusal; // after "Tabulka <file> neodpovídá svému tvaru: "
    };
    // clang-format off
    const Case cases[] = {
        {u"Tab_E1", replaced(u"Tab_E1", 6, u"0,020\t0,024\t0,029\tx\t0,040\t0,044\t0,051\t0,062\t0,071"_s),
         u"řádek 6: 'x' není platná hodnota v pohyblivé řádové čárce"},
        {u"Tab_E1", replaced(u"Tab_E1", 12, QString()),                       u"řádek 12: Index seznamu je mimo hranice (11)"},
        {u"Tab_E1", replaced(u"Tab_E1", 5, u"0,015\t0,018\t0,022\t0,027\t0,031\t0,035\t0,040\t0,049\t0,055\t0,1"_s),
         u"řádek 5: přebytečné buňky"},
        {u"Tab_E1", replaced(u"Tab_E1", 7, u"0,012\t0,029\t0,036\t0,044\t0,049\t0,055\t0,062\t0,076\t0,085"_s),
         u"řádek 7: klíče n nejsou seřazeny"},
        {u"Tab_C",  replaced(u"Tab_C", 3, u"0,7\t0,75\t\t0,8\t0,75\t0,9"_s),   u"řádek 3: chybí hodnota v tabulce, která je úplná"},
        {u"Tab_SPB", replaced(u"Tab_SPB", 6, u"30\t0\t12\t\tb.om.\tb.om.\tb.om.\tb.om."_s),
         u"řádek 6: chybí hodnota v tabulce, která je úplná"},
        {u"Tab_1",  replaced(u"Tab_1", 17, u"[Tabulky]"_s),                      u"řádek 1: chybí oddíl Definice nebo Tabulka"},
        {u"Tab_1",  replaced(u"Tab_1", 19, u"1.1.1\tKanceláře\t5\t1,3\t7"_s),  u"řádek 19: přebytečné buňky"},
        {u"Tab_12", replaced(u"Tab_12", 1, u"Pol.\tStavební konstrukce"_s),     u"řádek 1: chybí záhlaví tabulky"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.refusal).toStdString());
        const QString file = dir.filePath(QString::fromUtf16(c.name) + u".txt"_s);
        Install(c.name, c.lines);
        EXPECT_EQ(Refused().toStdString(),
                  (u"Tabulka "_s + QDir::toNativeSeparators(file) + u" neodpovídá svému tvaru: "_s +
                   QString::fromUtf16(c.refusal)).toStdString());
        QFile::remove(file);
    }
    EXPECT_EQ(Refused(), QString());
}

} // namespace
