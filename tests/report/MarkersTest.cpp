/*
 * Checks how marker labels in an item list are recognised, paired and looked up, and how their
 * definition strings are read. Templates in text form become item lists through bodyItems; labelAt
 * finds a label's index by name, and the pairing and owner functions work from that index. Where a
 * section's type matters, the caller passes a callback that reads it from the definition. The
 * content of a section is cut out of a whole document as a fragment, and the last test covers the
 * nesting masks.
 */
#include "ReportTestUtil.h"

#include "core/text/Encodings.h"
#include "report/Markers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Index of the n-th label named name (start markers before end markers as they stand).
int labelAt(const ItemList& items, const QString& name, int nth = 0)
{
    // nth counts down only on a label with the right name, since && stops before it otherwise.
    // With nth 1 the first match leaves 0 and the second is returned; -1 means too few matches.
    for (int i = 0; i < int(items.size()); ++i)
        if (items[std::size_t(i)].isLabel() && items[std::size_t(i)].name == name && nth-- == 0)
            return i;
    return -1;
}

TEST(MarkersTest, LabelsAreToldApartByProtectionTagAndName)
{
    const ItemList items = bodyItems(
        u"p 0: {sec A TypeS=1}{var V}{file F File=f.kxt}{toc}{var Page}{var pagecount}{end A}x\n"_s);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_TRUE(isSection(items[0]) && !isEndSection(items[0]) && !isVar(items[0]));
    EXPECT_TRUE(isVar(items[1]) && !isIncludeFile(items[1]) && !isObsah(items[1]) && !isPageField(items[1]));
    // Includes and the contents label count as variables too, so code that tells them apart has to
    // ask the narrower question first.
    EXPECT_TRUE(isVar(items[2]) && isIncludeFile(items[2]));
    EXPECT_TRUE(isVar(items[3]) && isObsah(items[3]));
    EXPECT_TRUE(isPageField(items[4]) && isPageField(items[5]));
    EXPECT_TRUE(isSection(items[6]) && isEndSection(items[6]));
    EXPECT_FALSE(isSection(items[7]) || isVar(items[7]));
    // Marker texts and tags as the editor writes them.
    EXPECT_EQ(items[0].text, u"A»"_s);
    EXPECT_EQ(items[6].text, u"«A"_s);
    EXPECT_EQ(items[6].tag, u"-END-"_s);
    EXPECT_EQ(items[2].tag, u"-FILE-»F\tFile=f.kxt\r\n"_s);
    EXPECT_TRUE(items[2].hint.endsWith(u"\rCtrl+Click - otevře soubor k úpravám"_s));
    EXPECT_TRUE(items[0].hint.startsWith(u"ZAČÁTEK\r\nSekce: A"_s));
    EXPECT_TRUE(items[6].hint.startsWith(u"KONEC\r\n"_s));
}

TEST(MarkersTest, DefinitionsAreCompletedAndNormalised)
{
    EXPECT_EQ(CompleteDefinition(u"TypeS=1\r\n"_s, u"Item"_s), u"Item\tTypeS=1\r\n"_s);
    EXPECT_EQ(CompleteDefinition(u"Own\tTypeS=1\r\n"_s, u"Item"_s), u"Own\tTypeS=1\r\n"_s);
    EXPECT_EQ(NormalizeTag(u"-FILE-»F\tFile=x"_s), u"F\tFile=x"_s);
    // Everything up to and including » goes, even when the mark stands inside a value.
    EXPECT_EQ(NormalizeTag(u"Popis=a»b"_s), u"b"_s);
    EXPECT_EQ(tDefine(u"N\t"_s).TypeSection(), tsFile);
    EXPECT_EQ(tDefine(u"N\t"_s).TypeValue(), tvNone);
}

TEST(MarkersTest, MarkerStylesAreFoundAgain)
{
    RichStyleTable styles;
    styles.addText(RichTextStyle{});
    const MarkerStyles first = MakeMarkerStyles(styles);
    const int count = styles.textCount();
    const MarkerStyles again = MakeMarkerStyles(styles);
    // The second call has to find the styles of the first. Adding them anew would make the table
    // grow with each call and give the same kind of marker different numbers.
    EXPECT_EQ(styles.textCount(), count);
    EXPECT_EQ(again.SStyles, first.SStyles);
    EXPECT_EQ(count, 7); // the base style and six marker styles
    EXPECT_EQ(first.SStyles[tsFile], first.TextStyleFile);
    EXPECT_EQ(styles.text(first.SStyles[tsTable]).color, QColor(0, 128, 0));
    EXPECT_EQ(styles.text(first.TextStyleObsah).color, QColor(0, 128, 128));
    EXPECT_EQ(styles.text(first.SStyles[tsStatic]).name, u"Označení sekce"_s);
}

TEST(MarkersTest, SectionsPairByNameAndNest)
{
    const ItemList items = bodyItems(
        u"p 0: {sec A TypeS=0}a{sec B TypeS=0}{sec A TypeS=0}b{end A}c{end A}d{end B}\n"
        u"p 0: {sec C TypeS=0}nekončí\n"_s);
    // Start and end markers share a name, so the four labels A stand in the order outer start,
    // inner start, inner end, outer end, at indices 0, 3, 5 and 7.
    const int outer = labelAt(items, u"A"_s, 0), inner = labelAt(items, u"A"_s, 1);
    const int innerEnd = labelAt(items, u"A"_s, 2), outerEnd = labelAt(items, u"A"_s, 3);
    EXPECT_EQ(GetSectionRange(items, outer), std::pair(outer, outerEnd));
    EXPECT_EQ(GetSectionRange(items, inner), std::pair(inner, innerEnd));
    EXPECT_EQ(GetSectionRange(items, outerEnd), std::pair(outer, outerEnd));
    // B starts inside A and ends after it: pairing takes it, a selection that cuts it does not.
    const int b = labelAt(items, u"B"_s), bEnd = labelAt(items, u"B"_s, 1);
    EXPECT_EQ(GetSectionRange(items, b), std::pair(b, bEnd));
    // The range of the outer A runs from 0 to 7 and holds the start of B at 2, whose end at 9 lies
    // outside.
    EXPECT_TRUE(CheckSelection(items, outer, outerEnd) == false);
    EXPECT_TRUE(CheckSelection(items, inner, innerEnd));
    EXPECT_FALSE(CheckSelection(items, innerEnd, outerEnd)); // an end before its start
    // A start without its end pairs to nothing.
    EXPECT_EQ(GetSectionRange(items, labelAt(items, u"C"_s)), std::pair(-1, -1));
    EXPECT_EQ(GetSectionRange(items, 1), std::pair(-1, -1)); // not a marker
}

TEST(MarkersTest, OwnerIsTheNearestRepeatOrTableSection)
{
    const ItemList items = bodyItems(
        u"p 0: {sec Budovy TypeS=1 TypeKX=1}\n"
        u"p 0: {sec Hotovo TypeS=1 TypeKX=3}x{end Hotovo}\n"
        u"p 0: {sec Volitelny TypeS=0}{sec Text TypeS=4}{var Tady}{end Text}{end Volitelny}\n"
        u"p 0: {end Budovy}{var Venku}\n"_s);
    const SectionTypeOf byDefinition = [](const QString& d) { return tDefine(d).TypeSection(); };
    const int tady = labelAt(items, u"Tady"_s);
    // Static and text sections are transparent, a closed repeat section before is skipped.
    EXPECT_EQ(tDefine::GetName(GetOwnerString(items, tady, byDefinition)), u"Budovy"_s);
    EXPECT_EQ(GetOwnerString(items, labelAt(items, u"Venku"_s), byDefinition), QString());
    // A start marker is not inside its own section, so Budovy has no owner.
    EXPECT_EQ(GetOwnerString(items, 0, byDefinition), QString());
    EXPECT_EQ(GetFullOwnerString(items, tady, byDefinition), StringToEscStr(DefinitionOf(items[0]), false));

    const ItemList nested = bodyItems(u"p 0: {sec B TypeS=1 TypeKX=1}{sec U TypeS=2 TypeKX=3}{var X}{end U}{end B}\n"_s);
    // Definitions contain CR LF themselves, so each is escaped before they are joined; only then
    // does the split give one entry per owner, the innermost first.
    const QStringList chain = GetFullOwnerString(nested, 2, byDefinition).split(u"\r\n"_s);
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(tDefine::GetName(EscStrToString(chain[0])), u"U"_s);
    EXPECT_EQ(tDefine::GetName(EscStrToString(chain[1])), u"B"_s);
}

TEST(MarkersTest, ListsHoldEachNameOnceTableCellsIncluded)
{
    const ItemList items = bodyItems(
        u"p 0: {sec U TypeS=1 TypeKX=3}{var Nazev}{end U}{sec U TypeS=1 TypeKX=3}{end U}\n"
        u"table rows=1 cols=1\n"
        u"  cell 0,0\n"
        u"    p 0: {sec R TypeS=2 TypeKX=4}{var Delka}{var Nazev}{end R}\n"_s);
    tDefineList sections, variables;
    const SectionTypeOf byDefinition = [](const QString& d) { return tDefine(d).TypeSection(); };
    ASSERT_TRUE(GetSectionsList(items, sections, byDefinition));
    ASSERT_TRUE(GetVariablesList(items, variables));
    ASSERT_EQ(sections.Count(), 2);
    // R comes before U although U stands earlier in the template: entries are in name order, not
    // in order of appearance.
    EXPECT_EQ(sections.DefName(0), u"R"_s);
    EXPECT_EQ(sections.DefName(1), u"U"_s);
    ASSERT_EQ(variables.Count(), 2);
    EXPECT_EQ(variables.DefName(0), u"Delka"_s);

    // A nested section's entry names its owner.
    const ItemList nested = bodyItems(u"p 0: {sec B TypeS=1 TypeKX=1}{sec M TypeS=1 TypeKX=2}{end M}{end B}\n"_s);
    ASSERT_TRUE(GetSectionsList(nested, sections, byDefinition));
    EXPECT_EQ(tDefine::GetName(sections.StringListByName(u"M"_s)->OwnerDef()), u"B"_s);
    EXPECT_TRUE(sections.StringListByName(u"B"_s)->OwnerDef().isEmpty());
}

TEST(MarkersTest, SectionContentIsAFragmentOfWhatLiesBetweenTheMarkers)
{
    RichDocument doc;
    readBody(doc, u"p 0: před\np 0: {sec Vlozit TypeS=4}uvnitř {1:tučně}{end Vlozit}\np 0: za\n"_s);
    tDefine wanted;
    // The section is called Vlozit, and the lookup must find it in spite of the lower case.
    wanted.SetName(u"vlozit"_s);
    const QByteArray fragment = GetSection(doc, wanted);
    ASSERT_FALSE(fragment.isEmpty());
    RichDocument target;
    // With doc's style table in place first, style numbers mean the same in both documents.
    target.setStyles(doc.styles());
    QTextCursor at(target.document());
    target.insertFragment(at, fragment);
    EXPECT_EQ(target.document()->toPlainText(), u"uvnitř tučně"_s);
    tDefine other;
    other.SetName(u"Jina"_s);
    EXPECT_TRUE(GetSection(doc, other).isEmpty());

    // Here false comes back with the clipboard filled, both as plain text and in the native
    // format.
    EXPECT_FALSE(CopySection(doc, wanted));
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), u"uvnitř tučně"_s);
    EXPECT_TRUE(mime->hasFormat(RichDocument::MimeType));
}

TEST(MarkersTest, NestingOfBuildingEntities)
{
    // Each entry is a mask with one bit for each kind that may lie directly inside. toBudova
    // allows toUsek, and toUsek allows toOdvetravani, yet toBudova lacks that bit, so nesting
    // through a level between is not included.
    EXPECT_EQ(defOpakovani[toObjekt], 0);
    EXPECT_TRUE(defOpakovani[toBudova] & opakovaniBit(toUsek));
    EXPECT_FALSE(defOpakovani[toBudova] & opakovaniBit(toOdvetravani));
    EXPECT_TRUE(defOpakovani[toUsek] & opakovaniBit(toOdvetravani));
    EXPECT_EQ(defOpakovani[toMistnost], opakovaniBit(toObsah) | opakovaniBit(toOtvory));
    EXPECT_EQ(defOpakovani[toCesty], 0);
    const tDefineKX def(u"U\tTypeKX=515\r\nTypeSum=4\r\n"_s);
    // One number carries two settings: TypeKX=515 gives both the entity toUsek and the kind
    // tyoVystup.
    EXPECT_EQ(def.Opakovani(), toUsek);
    EXPECT_EQ(def.TypOpakovani(), tyoVystup);
    EXPECT_EQ(def.TypeSum(), tsuAvg);
}

} // namespace
} // namespace kx::test
