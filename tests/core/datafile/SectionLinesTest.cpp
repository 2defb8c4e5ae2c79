#include "core/datafile/SectionLines.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// --- Data-file lines ------------------------------------------------------------------------

TEST(DataFileLinesTest, JeSekce)
{
    EXPECT_TRUE(JeSekce(u"[\\Objekt\\]"));
    EXPECT_TRUE(JeSekce(u"  [a]  "));
    EXPECT_TRUE(JeSekce(u"[]"));
    EXPECT_FALSE(JeSekce(u"[a]b"));
    EXPECT_FALSE(JeSekce(u"[a]]"));
    EXPECT_FALSE(JeSekce(u"a=[b]"));
    EXPECT_FALSE(JeSekce(u""));
    EXPECT_FALSE(JeSekce(u"["));
}

TEST(DataFileLinesTest, CutSectionMovesOneSection)
{
    QStringList lines{u"[A]"_s, u"x=1"_s, u"[\\Místnost\\]"_s, u"Name=Sklad"_s, u"y=2"_s,
                      u""_s,    u"[C]"_s, u"z=3"_s};
    const QStringList cut = CutSection(u"[\\MÍSTNOST\\]"_s, lines);
    EXPECT_EQ(cut, (QStringList{u"Name=Sklad"_s, u"y=2"_s, u""_s}));
    EXPECT_EQ(lines, (QStringList{u"[A]"_s, u"x=1"_s, u"[C]"_s, u"z=3"_s}));
    EXPECT_EQ(GetNameFromSection(cut), u"Sklad"_s);

    const QStringList last = CutSection(u"[C]"_s, lines);
    EXPECT_EQ(last, QStringList{u"z=3"_s});
    EXPECT_EQ(lines, (QStringList{u"[A]"_s, u"x=1"_s}));

    EXPECT_TRUE(CutSection(u"[X]"_s, lines).isEmpty());
    EXPECT_EQ(lines.size(), 2);
}

TEST(DataFileLinesTest, GetNameFromSection)
{
    EXPECT_EQ(GetNameFromSection({u"Names=x"_s, u"name=A=B"_s, u"Name=C"_s}), u"A=B"_s);
    EXPECT_EQ(GetNameFromSection({u"Name"_s, u"a=b"_s}), u""_s);
    EXPECT_EQ(GetNameFromSection({}), u""_s);
}

TEST(ClipIDTest, EightHexDigits)
{
    EXPECT_EQ(ClipID(255), u"Kalorix: SeznamID=000000FF"_s);
    EXPECT_EQ(ClipID(0x7FFFFFFF), u"Kalorix: SeznamID=7FFFFFFF"_s);
    EXPECT_EQ(ClipID(-1), u"Kalorix: SeznamID=FFFFFFFF"_s);
}

} // namespace
} // namespace kx
