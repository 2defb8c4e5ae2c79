/*
 * Saves a window layout into a section of the data file and loads it again. One function handles
 * both directions, chosen by a mode argument, so the tests write a filled record, look at the raw
 * section and then read into a fresh record. Some keys are written but not read back, and a key
 * that is absent leaves the record's own value alone.
 */
#include "workspace/document/Desktop.h"

#include "core/text/Encodings.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

const QString kDesktop = u"\\Desktop\\"_s;

TEST(Desktop, WritesTheLayoutInItsOrderAndReadsBackTheKeysThatGoBothWays)
{
    tDataFile data;
    tDesktop saved;
    saved.Program = u"verze 5"_s;
    saved.pcUseky = 3;
    saved.pcMain = 1;
    saved.pnUseky = 210;
    saved.pnMistnosti = 220;
    saved.pnVysledky = 230;
    saved.pnTools = 240;
    saved.pnBlok2 = 110;
    saved.pnObjekt = 120;
    saved.pnBudovy = 130;
    saved.pnPozarniUsek = 140;
    saved.Editors = {{u"reHlavicka"_s, 90}, {u"reUvod"_s, 60}};
    saved.StartPage = 7;
    WorkDesktop(data, dwWrite, saved);

    // Reduces the section to its key names in file order; the ".type" lines that accompany values
    // are skipped.
    QStringList names;
    for (const QString& line : data.FindSection(kDesktop).Lines())
        if (!line.contains(u".type="_s))
            names << line.section(u'=', 0, 0);
    EXPECT_EQ(names, (QStringList{u"Program"_s, u"pcUseky"_s, u"Verze"_s, u"pcMain"_s, u"pnUseky"_s, u"pnMistnosti"_s,
                                  u"pnVysledky"_s, u"pnTools"_s, u"pnBlok2"_s, u"pnObjekt"_s, u"pnBudovy"_s,
                                  u"pnPozarniUsek"_s, u"reHlavicka"_s, u"reUvod"_s, u"StartPage"_s}));
    // Found under "verze" though stored as "Verze": key lookup ignores case.
    EXPECT_EQ(data.ReadInteger(kDesktop, u"verze"_s, 0), 5);
    EXPECT_EQ(data.DataType(kDesktop, u"Program"_s), dtString);

    tDesktop read;
    // The caller names the editors to look up; the heights of 1 show that reading replaces them.
    read.Editors = {{u"reHlavicka"_s, 1}, {u"reUvod"_s, 1}};
    WorkDesktop(data, dwRead, read);
    EXPECT_EQ(read.pcMain, 1);
    // The saved values add up to 210 + 220 + 230 + 240 = 900, and the next four to 500.
    EXPECT_EQ(read.pnUseky + read.pnMistnosti + read.pnVysledky + read.pnTools, 900);
    EXPECT_EQ(read.pnBlok2 + read.pnObjekt + read.pnBudovy + read.pnPozarniUsek, 500);
    EXPECT_EQ(read.pnPozarniUsek, 140);
    EXPECT_EQ(read.Editors, saved.Editors);
    EXPECT_EQ(read.StartPage, 7);
    // The write-only keys are not read back.
    EXPECT_EQ(read.pcUseky, 0);
    EXPECT_TRUE(read.Program.isEmpty());
}

TEST(Desktop, MissingKeysKeepTheDesignedLayout)
{
    // Holds a single layout value, so pnTools alone may change in the record below.
    tDataFile data(QStringList{u"[\\Desktop\\]"_s, u"pnTools=333"_s, u"pnTools.type=2"_s});
    tDesktop d;
    d.pcMain = 2;
    d.pnUseky = 150;
    d.Editors = {{u"reHlavicka"_s, 90}};
    WorkDesktop(data, dwRead, d);
    EXPECT_EQ(d.pcMain, 2);
    EXPECT_EQ(d.pnUseky, 150);
    EXPECT_EQ(d.pnTools, 333);
    EXPECT_EQ(d.Editors.front().second, 90);
    EXPECT_EQ(d.StartPage, 1);
    // A page that was never saved reads as 0.
    EXPECT_EQ(LoadPC(data, u"pcVysledky"_s), 0);
    SavePC(data, {{u"pcVysledky"_s, 1}, {u"pcStavba"_s, 2}});
    EXPECT_EQ(LoadPC(data, u"PCSTAVBA"_s), 2);
}

TEST(Desktop, TheDataStringIsTheSavedDocument)
{
    tDataFile data(QStringList{u"[\\Objekt\\]"_s, u"Nazev=Dům"_s});
    // The string form has to decode to the exact bytes a save would write.
    EXPECT_EQ(StringToStream(ReadDataString(data)), data.SaveToBytes());
}

} // namespace
} // namespace kx
