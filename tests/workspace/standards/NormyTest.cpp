/*
 * Checks the table of standards and the functions that work from a standard's code: its family,
 * the hint shown while an editor is created, and the reading of a stored code. The table's order
 * matters, since the expected rows are compared with it index by index. ReadNormu is run against
 * an in-memory data file, with a callback that collects its warnings, so both the returned code
 * and what is written back can be checked.
 */
#include "core/datafile/DataFile.h"
#include "workspace/standards/Normy.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

TEST(NormyTest, CodesFamiliesAndMenuCaptionsInMenuOrder)
{
    struct Case
    {
        int code, family;
        const char16_t* action;
        const char16_t* caption;
    };
    const Case cases[] = {
        {2, 2, u"acSN730802", u"ČSN 73 0802"},       {4, 4, u"acSN730804", u"ČSN 73 0804"},
        {33, 2, u"acSN730833", u"ČSN 73 0833"},      {342, 2, u"acSN730834021", u"ČSN 73 0834 + 02"},
        {344, 4, u"acSN730834041", u"ČSN 73 0834 + 04"}, {35, 2, u"acSN730835", u"ČSN 73 0835"},
        {42, 4, u"acSN7308421", u"ČSN 73 0842"},     {45, 4, u"acSN730845", u"ČSN 73 0845"},
    };
    // The sizes must agree before the loop, because one index runs through both lists.
    ASSERT_EQ(Normy().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const tNormaInfo& n = Normy()[i];
        EXPECT_EQ(n.code, cases[i].code);
        EXPECT_EQ(RodinaNormy(n.code), cases[i].family) << n.code;
        EXPECT_EQ(QString::fromUtf16(n.action), QString::fromUtf16(cases[i].action));
        EXPECT_EQ(QString::fromUtf16(n.menuCaption), QString::fromUtf16(cases[i].caption));
    }
    // Both ČSN 73 0834 codes share 34 divided by ten; other codes are unknown.
    EXPECT_EQ(342 / 10, 344 / 10);
    // 34 is refused although 342 and 344 are known: a code must match whole, not by its leading
    // digits.
    for (int unknown : {0, 3, 7, 34, 802, -2})
        EXPECT_EQ(RodinaNormy(unknown), 0) << unknown;
}

TEST(NormyTest, EditorCreationHintPadsTheCodeToTwoDigits)
{
    // 2 is padded to 02 and follows the 08, giving 0802. Two digits are a minimum, not a limit, so
    // 342 goes in whole and gives 08342, unlike its menu caption.
    EXPECT_EQ(HintVytvarimModul(2), u"Vytvářím modul ČSN 73 0802"_s);
    EXPECT_EQ(HintVytvarimModul(4), u"Vytvářím modul ČSN 73 0804"_s);
    EXPECT_EQ(HintVytvarimModul(33), u"Vytvářím modul ČSN 73 0833"_s);
    EXPECT_EQ(HintVytvarimModul(342), u"Vytvářím modul ČSN 73 08342"_s);
}

TEST(NormyTest, ReadNormuValidatesTheStoredCode)
{
    tDataFile data;
    const QString kind = u"\\Místnost"_s;
    data.WriteInteger(u"\\Místnost\\{A}\\"_s, u"Norma"_s, 344);
    data.WriteInteger(u"\\Místnost\\{B}\\"_s, u"Norma"_s, 7);
    QStringList warnings;
    auto warn = [&](const QString& text) { warnings << text; };

    // The stored 344 wins over the current code 2 passed in.
    EXPECT_EQ(ReadNormu(data, kind, u"{A}"_s, 2, warn), 344);
    // Without a stored code the current one answers.
    EXPECT_EQ(ReadNormu(data, kind, u"{C}"_s, 45, warn), 45);
    EXPECT_TRUE(warnings.isEmpty());

    // An unknown code is reported with the object and the code, and 2 is stored in its place.
    EXPECT_EQ(ReadNormu(data, kind, u"{B}"_s, 4, warn), 2);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], u"V položce \"{B}\" se vyskytla neznámá (7) norma!\r\rPoložce bude přiřazena ČSN 73 0802 !"_s);
    // The default of 0 proves that 2 was really written; the current code 4 plays no part when the
    // stored one is unknown.
    EXPECT_EQ(data.ReadInteger(u"\\Místnost\\{B}\\"_s, u"Norma"_s, 0), 2);
}
