// The report structure as its editor keeps it (moving, renumbering, the stored value) and the
// template composed from it, on the carried intro page.
#include "core/app/Exceptions.h"
#include "core/datafile/FileHistory.h"
#include "core/richtext/RichDocument.h"
#include "core/table/MemTable.h"
#include "core/text/Encodings.h"
#include "report/CarriedTemplates.h"
#include "report/ChapterTree.h"
#include "report/Composition.h"
#include "report/ReportStruct.h"
#include "support/Files.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Chapters named by their place: Add gives every one Poradi 1000 until renumbered.
ReportStruct Sample()
{
    // After renumbering, A is 1 with the children 1.1 to 1.4 and B is 2, six chapters in all. The
    // tests below count on these numbers.
    ReportStruct s;
    const int a = s.Add(0, u"A"_s);
    s.Add(a, u"A1"_s);
    s.Add(a, u"A2"_s);
    s.Add(a, u"A3"_s);
    s.Add(a, u"A4"_s);
    s.Add(0, u"B"_s);
    s.Renumber(false);
    return s;
}

// Gives the first chapter of that name. The fallback 0 also stands for the top level as a parent,
// so a mistyped name would not fail by itself but act on the top level.
int IdOf(const ReportStruct& s, const QString& name)
{
    for (const StructChapter& c : s.Rows())
        if (c.jmeno == name)
            return c.id;
    return 0;
}

// Find is dereferenced unchecked, so each id must belong to a chapter of the structure.
QStringList Names(const ReportStruct& s, const QList<int>& ids)
{
    QStringList out;
    for (int id : ids)
        out << s.Find(id)->jmeno;
    return out;
}

// An unknown name gives empty bytes, which then fail where the test uses them.
QByteArray CarriedBytes(const QString& name)
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == name)
            return t.bytes;
    return {};
}

// A chapter's own text: one paragraph in the given font.
QByteArray OwnText(const QString& text, const QString& font)
{
    // The text and paragraph style tables hold one style each, so style 0 is the one with the
    // given font. Composition has to map it to a style of the target document.
    RichDocument d;
    RichStyleTable st;
    RichTextStyle ts;
    ts.name = u"Normální"_s;
    ts.fontFamily = font;
    st.addText(ts);
    RichParaStyle ps;
    ps.name = u"Normální"_s;
    st.addPara(ps);
    d.setStyles(st);
    QTextCursor c(d.document());
    d.insertText(c, text, 0);
    return d.save();
}

// An embedded object takes one placeholder character in the block's text. With these removed, a
// paragraph holding nothing but a label reads as an empty string.
QStringList Paragraphs(const RichDocument& d)
{
    QStringList out;
    for (QTextBlock b = d.document()->begin(); b.isValid(); b = b.next())
        out << b.text().remove(QChar::ObjectReplacementCharacter);
    return out;
}

} // namespace

TEST(ReportStruct, ConditionsOfTheProjectAttributes)
{
    struct Case
    {
        ChapterMasks masks;
        QString condition;
    };
    ChapterMasks m{};
    auto masks = [](qint64 stupen, qint64 vystup, qint64 stavba, qint64 objekt) {
        return ChapterMasks{stupen, vystup, stavba, objekt};
    };
    // Each mask is a set of bits, where bit n allows the value n. So 2 gives TypVypoctu=1, 3 gives
    // 0 or 1, and 4 gives TypObjektuStavby=2. A mask of 0 adds no term, and several attributes are
    // joined by "and".
    const Case cases[] = {
        {m, QString()},
        {masks(0, 0, 2, 0), u"(TypVypoctu=1)"_s},
        {masks(0, 0, 3, 0), u"(((TypVypoctu=0) or (TypVypoctu=1)))"_s},
        {masks(0, 0, 3, 4), u"(((TypVypoctu=0) or (TypVypoctu=1)) and (TypObjektuStavby=2))"_s},
        // Order: building type, object type, documentation stage, output; -1 (the column's default)
        // applies always.
        {masks(1, 2, -1, 0), u"((StupenDokumentace=0) and (RozsahVystupu=1))"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChapterCondition(c.masks), c.condition) << c.condition.toStdString();

    StructChapter c;
    c.editor = u"Popis stavby"_s;
    // The blank in the editor's name becomes an underscore, since the name serves as a variable in
    // the condition.
    EXPECT_EQ(UserTextCondition(c), u"(Popis_stavby<>'')"_s);
    c.masks = masks(0, 0, 2, 0);
    // The test for a filled-in text comes first and the masks follow. The missing blank before
    // "and" is part of the expected text.
    EXPECT_EQ(UserTextCondition(c), u"(Popis_stavby<>'')and (TypVypoctu=1)"_s);
    c.tisknoutPrazdne = true;
    // A chapter printed even when empty drops the test of its text and keeps the condition of its
    // masks.
    EXPECT_EQ(UserTextCondition(c), u"(TypVypoctu=1)"_s);
    EXPECT_EQ(ChapterSectionName(c.EditName()), u"SECTION_POPIS_STAVBY"_s);
}

// A section name is the same on every machine: Czech upper case, also where the locale's rules
// differ (a Turkish "i" would become a dotted capital).
TEST(ReportStruct, SectionNamesAreUpperCaseByCzechRules)
{
    // The default locale belongs to the whole process, so it is kept here and put back at the end.
    // The checks between are EXPECTs, which do not leave the function early and skip that step.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const struct
    {
        QString editName, section;
    } cases[] = {
        {u"Popis_stavby"_s, u"SECTION_POPIS_STAVBY"_s},
        {u"Řešení_požárně_nebezpečného_prostoru"_s, u"SECTION_ŘEŠENÍ_POŽÁRNĚ_NEBEZPEČNÉHO_PROSTORU"_s},
        {u"Únikové_cesty_Ďáblice_ůťň"_s, u"SECTION_ÚNIKOVÉ_CESTY_ĎÁBLICE_ŮŤŇ"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChapterSectionName(c.editName), c.section) << c.editName.toStdString();
    QLocale::setDefault(before);
}

TEST(ReportStruct, NewChaptersWaitAtTheEndUntilRenumbered)
{
    ReportStruct s;
    const int a = s.Add(0, u"A"_s);
    const int b = s.Add(a, u"B"_s);
    // The high number places a new chapter behind its numbered siblings until Renumber gives it a
    // real one.
    EXPECT_EQ(s.Find(b)->poradi, 1000);
    EXPECT_EQ(s.Find(b)->parent, a);
    EXPECT_TRUE(s.Find(b)->tisk && s.Find(b)->tiskNadpisu && s.Find(b)->stavebniObjekt);
    EXPECT_EQ(s.Find(b)->typObsahu, ccEditacniPole);
    EXPECT_EQ(s.Find(b)->stylNadpisu, u"Nadpis 1"_s);
    EXPECT_TRUE(s.Find(b)->guid.startsWith(u'{') && s.Find(b)->guid == s.Find(b)->guid.toUpper());
    // With false, Renumber returns the ids whose numbers changed, so a second call returns none.
    // With true it returns all chapters, changed or not.
    EXPECT_EQ(s.Renumber(false), (QList<int>{a, b}));
    // The numbers count differently: poradi from 1 among the children of one parent, idx from 1
    // through the whole tree depth first, and level from 0 at the top. B is thus the first child,
    // the second chapter and on level 1.
    EXPECT_EQ(s.Find(b)->poradi, 1);
    EXPECT_EQ(s.Find(b)->oddil, u"1.1"_s);
    EXPECT_EQ(s.Find(b)->level, 1);
    EXPECT_EQ(s.Find(b)->idx, 2);
    EXPECT_TRUE(s.Renumber(false).isEmpty());
    EXPECT_EQ(s.Renumber(true).size(), 2);
}

TEST(ReportStruct, MovingKeepsTheOrderOfASelection)
{
    struct Case
    {
        const char* what;
        QStringList selected;
        bool up;
        QStringList order;
    };
    // Moving a block by one place amounts to the unselected neighbour jumping over it: with A2 to
    // A4 going up, A1 ends behind them. In the blocked case A1 and A2 stay, but A4 still passes
    // the unselected A3.
    const Case cases[] = {
        {"three up by one", {u"A2"_s, u"A3"_s, u"A4"_s}, true, {u"A2"_s, u"A3"_s, u"A4"_s, u"A1"_s}},
        {"three down by one", {u"A1"_s, u"A2"_s, u"A3"_s}, false, {u"A4"_s, u"A1"_s, u"A2"_s, u"A3"_s}},
        // The first one cannot move and holds the one behind it.
        {"blocked at the top", {u"A1"_s, u"A2"_s, u"A4"_s}, true, {u"A1"_s, u"A2"_s, u"A4"_s, u"A3"_s}},
        {"blocked at the end", {u"A3"_s, u"A4"_s}, false, {u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh sample, since a move changes the structure for good.
        ReportStruct s = Sample();
        QList<int> ids;
        for (const QString& n : c.selected)
            ids << IdOf(s, n);
        c.up ? s.MoveUp(ids) : s.MoveDown(ids);
        // Children is asked straight after the move, with no Renumber between, so the move itself
        // has to leave the order values right.
        EXPECT_EQ(Names(s, s.Children(IdOf(s, u"A"_s))), c.order) << c.what;
    }
}

TEST(ReportStruct, LevelsInAndOutAndDrops)
{
    ReportStruct s = Sample();
    const int a = IdOf(s, u"A"_s), a1 = IdOf(s, u"A1"_s), a2 = IdOf(s, u"A2"_s), b = IdOf(s, u"B"_s);
    // The first child of a top-level chapter goes out right after its former parent.
    EXPECT_TRUE(s.Outdent(a1));
    EXPECT_EQ(Names(s, s.Children(0)), (QStringList{u"A"_s, u"A1"_s, u"B"_s}));
    // The section numbers follow at once: A1 takes 2, and B, which had it, becomes 3.
    EXPECT_EQ(s.Find(a1)->oddil, u"2"_s);
    EXPECT_EQ(s.Find(b)->oddil, u"3"_s);
    // A top-level chapter has no parent to leave, so the call is refused.
    EXPECT_FALSE(s.Outdent(a));

    // In: the last child of the previous sibling, or the first of the next one.
    EXPECT_TRUE(s.Indent(a1));
    // A1 stands between A and B here. The previous sibling has priority, so it goes to the end of
    // A's children and not under B.
    EXPECT_EQ(Names(s, s.Children(a)), (QStringList{u"A2"_s, u"A3"_s, u"A4"_s, u"A1"_s}));
    // A2 is now the first child of A and has no previous sibling, which leaves the next one, A3.
    EXPECT_TRUE(s.Indent(a2));
    EXPECT_EQ(s.Find(a2)->parent, IdOf(s, u"A3"_s));
    // An only child has no sibling to go under.
    EXPECT_FALSE(s.Indent(a2));

    // Drops: onto a chapter makes children, before it makes top-level ones; never into itself.
    ReportStruct d = Sample();
    const int da = IdOf(d, u"A"_s), da1 = IdOf(d, u"A1"_s), db = IdOf(d, u"B"_s);
    // The last argument picks the kind of drop: false puts the chapters under the target, true
    // puts them beside it, in front.
    EXPECT_TRUE(d.Drop({db}, da1, false));
    EXPECT_EQ(d.Find(db)->parent, da1);
    EXPECT_EQ(d.Find(db)->oddil, u"1.1.1"_s);
    // B now lies under A1 and so under A. Putting A below B would close a circle with no way from
    // the top level, so the drop is refused and A keeps its parent.
    EXPECT_FALSE(d.Drop({da}, db, false));
    EXPECT_EQ(d.Find(da)->parent, 0);
    EXPECT_TRUE(d.Drop({da1}, da, true));
    EXPECT_EQ(d.Find(da1)->parent, 0);
}

TEST(ReportStruct, RemovingTakesTheNestedChapters)
{
    ReportStruct s = Sample();
    const int a = IdOf(s, u"A"_s);
    // Puts A2 one level deeper, so that removing A has to reach a grandchild and not just direct
    // children.
    s.Drop({IdOf(s, u"A2"_s)}, IdOf(s, u"A1"_s), false);
    // The result lists the removed chapters: A itself and its four descendants.
    EXPECT_EQ(s.Remove(a).size(), 5);
    EXPECT_EQ(Names(s, s.DepthFirst()), QStringList{u"B"_s});
}

TEST(ReportStruct, TheStoredValueIsReadByTheChapterTree)
{
    ReportStruct s = Sample();
    // This pointer into the structure is used to the end of the test, which adds and removes no
    // chapter of s after this point.
    StructChapter* a3 = s.Find(IdOf(s, u"A3"_s));
    a3->tisk = false;
    a3->oldEditor = u"Prilohy"_s;
    a3->masks[caStupenDokumentace] = 1;
    // The length is given because the first byte is zero, and an array made from the bare literal
    // would end there. Zero and 0xFF show that the text is kept as raw bytes.
    a3->text = QByteArray("\x00\x01\xff", 3);
    a3->stylNadpisu = u"Nadpis 9"_s;
    s.Find(IdOf(s, u"A4"_s))->tisk = false;
    // The numbers must be current before the value is made, since the reader below gets its order
    // from them.
    s.Renumber(true);
    const QString value = s.ToValue();

    // The chapter-text panel's reader: the unprinted attachments stay listed, A4 does not.
    MemTable table;
    LoadReportStruct(table, value);
    ChapterTree tree;
    tree.Build(table);
    QStringList shown;
    for (const Chapter& c : tree.Nodes())
        shown << c.jmeno;
    // The tree lists its nodes level by level, so B comes before the children of A.
    EXPECT_EQ(shown, (QStringList{u"A"_s, u"B"_s, u"A1"_s, u"A2"_s, u"A3"_s}));
    // A3 is found by its older editor name, the one set above.
    EXPECT_EQ(tree.NameReader(u"Prilohy"_s), u"A3"_s);

    ReportStruct back;
    // Must succeed before going on, because the checks below dereference chapters of the structure
    // read back.
    ASSERT_TRUE(back.FromValue(value));
    ASSERT_EQ(back.Rows().size(), s.Rows().size());
    const StructChapter* r = back.Find(a3->id);
    EXPECT_EQ(r->text, a3->text);
    EXPECT_EQ(r->guid, a3->guid);
    EXPECT_EQ(r->masks, a3->masks);
    EXPECT_EQ(r->oddil, u"1.3"_s);
    EXPECT_EQ(r->stylNadpisu, u"Nadpis 9"_s);
    EXPECT_FALSE(r->tisk);
    EXPECT_EQ(Names(back, back.DepthFirst()), Names(s, s.DepthFirst()));
}

TEST(ReportStruct, AStoredStructureOfOtherColumnsIsIgnoredAndOddStylesBecomeTheFirst)
{
    MemTable table;
    QList<FieldDef> fields = ReportStructFields();
    // Without its last column the table no longer matches the expected fields. The structure
    // refuses it as a whole and keeps its six chapters, instead of reading what is there.
    fields.removeLast();
    table.setFields(fields);
    ReportStruct s = Sample();
    EXPECT_FALSE(s.FromTable(table));
    EXPECT_EQ(s.Rows().size(), 6);

    ReportStruct one;
    one.Add(0, u"X"_s);
    // Ids start from 1 in an empty structure, so Find(1) is the chapter just added.
    one.Find(1)->stylNadpisu = u"Neznámý"_s;
    one.Find(1)->guid.clear();
    // The table still has the shortened columns from above, so ToTable has to set the full ones,
    // or the next FromTable would fail.
    one.ToTable(table);
    ASSERT_TRUE(s.FromTable(table));
    EXPECT_EQ(s.Rows().size(), 1);
    // Repairs are made on reading: a heading style outside the known ones becomes the first, and a
    // missing guid is replaced by a new one.
    EXPECT_EQ(s.Rows()[0].stylNadpisu, u"Nadpis 1"_s);
    EXPECT_FALSE(s.Rows()[0].guid.isEmpty());
}

TEST(ReportStruct, SaveInformationRoundTrips)
{
    StructInfo info;
    info.version = 7;
    info.lastEdit = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 8), Qt::UTC);
    info.lastEditor = u"Jiří \"j\" Nový"_s;
    info.lastComputer = u"PC-1"_s;
    const QString value = info.ToValue();
    EXPECT_EQ(Base64ToString(value),
              u"{\"version\":7,\"lastEdit\":\"2026-03-04T05:06:07.8Z\",\"lastEditor\":\"Jiří \\\"j\\\" Nový\","
              "\"lastComputer\":\"PC-1\"}"_s);
    const StructInfo back = StructInfo::FromValue(value);
    EXPECT_EQ(back.version, 7);
    EXPECT_EQ(back.lastEditor, info.lastEditor);
    // The ".8" in the text means 8 ms, so it must not come back as 800.
    EXPECT_EQ(back.lastEdit.time().msec(), 8);
    // An empty value is no error here and leaves the version at 0, from which the first save makes
    // 1.
    EXPECT_EQ(StructInfo::FromValue(QString()).version, 0);
}

// ---------------------------------------------------------------------------------------------

TEST(Composition, EachContentKindInItsSections)
{
    RichDocument doc;
    doc.load(CarriedBytes(u"Kalorix Office.kxt"_s));
    // Chapter texts brought in from elsewhere are expected to take this font, that of the
    // template's first text style.
    const QString textFont = doc.styles().text(0).fontFamily;

    ReportStruct s;
    const int user = s.Add(0, u"Popis"_s);          // 1: user text, no masks
    s.Find(user)->editor = u"PopisStavby"_s;
    const int head = s.Add(0, u"Jen nadpis"_s);     // 0 without masks: the heading alone
    s.Find(head)->typObsahu = ccNic;
    const int none = s.Add(0, u"Nic"_s);            // 0 without heading: nothing
    s.Find(none)->typObsahu = ccNic;
    s.Find(none)->tiskNadpisu = false;
    const int own = s.Add(0, u"Vlastní"_s);         // 3 with a mask: in a condition section
    s.Find(own)->typObsahu = ccVlastniText;
    s.Find(own)->masks[caTypStavby] = 2;
    // Made in a font of its own, so the loop at the end can tell whether the text took over the
    // template's font.
    s.Find(own)->text = OwnText(u"Vlastní text"_s, u"Times"_s);
    const int sym = s.Add(own, u"Symbol"_s);        // 3 in the symbol font: keeps the font
    s.Find(sym)->typObsahu = ccVlastniText;
    s.Find(sym)->tiskNadpisu = false;
    s.Find(sym)->text = OwnText(u"abg"_s, u"Symbol"_s);
    const int def = s.Add(0, u"Systém"_s);          // 2: the predefined section's text
    s.Find(def)->typObsahu = ccSystemovePole;
    s.Find(def)->definice = u"{D1}"_s;
    // A chapter outside a user-text section gets a real page break before its heading. The child
    // further down has the same flag but passes it to its section as NewP=1.
    s.Find(def)->newPage = true;
    const int off = s.Add(0, u"Netisknout"_s);      // not printed, its child is
    s.Find(off)->tisk = false;
    const int child = s.Add(off, u"Dítě"_s);
    s.Find(child)->tisknoutPrazdne = true;
    s.Find(child)->newPage = true;
    s.Renumber(true);

    // Stands in for the store of predefined sections. A guid it does not know gives no value,
    // which is different from an empty text.
    const SectionText sections = [](const QString& guid) -> std::optional<QByteArray> {
        if (guid == u"{D1}"_s)
            return OwnText(u"Předdefinovaný"_s, u"Arial"_s);
        return std::nullopt;
    };
    ComposeTemplate(doc, s, sections);

    // Empty strings are paragraphs holding one label. Popis gives four: section start, heading,
    // variable and section end, so the heading vanishes along with an empty text. Vlastní is
    // wrapped by its condition in the same way, but its child "abg" follows after the section has
    // closed. Nic and Netisknout leave nothing, and the template's former content is gone.
    EXPECT_EQ(Paragraphs(doc),
              (QStringList{u""_s, u"Popis"_s, u""_s, u""_s, u"Jen nadpis"_s, u""_s, u"Vlastní"_s, u"Vlastní text"_s,
                           u""_s, u"abg"_s, u"Systém"_s, u"Předdefinovaný"_s, u""_s, u"Dítě"_s, u""_s, u""_s}));
    const QList<RichLabel> labels = doc.labels();
    QStringList texts;
    for (const RichLabel& l : labels)
        texts << l.text;
    const QString userName = u"PopisStavby"_s;
    // The child has no editor name of either kind, so its name comes from the guid and has to be
    // computed here instead of written out.
    const QString childName = ChapterEditName({}, {}, s.Find(child)->guid);
    const QString ownSection = ChapterSectionName(s.Find(own)->EditName());
    // A user text gives three labels and a condition section two, so 3 + 2 + 3. The angle mark
    // points into the section: behind the name at the start, before it at the end.
    EXPECT_EQ(texts, (QStringList{u"SECTION_POPISSTAVBY›"_s, u"‹PopisStavby›"_s, u"‹SECTION_POPISSTAVBY"_s,
                                  ownSection + u"›"_s, u"‹"_s + ownSection,
                                  ChapterSectionName(childName) + u"›"_s, u"‹"_s + childName + u"›"_s,
                                  u"‹"_s + ChapterSectionName(childName)}));
    // The tag is the section name, a tab and then one setting per line. The condition section
    // below has no NewP line, and the child's has no Podminka, since it prints when empty and has
    // no masks.
    EXPECT_EQ(labels[0].tag, u"SECTION_POPISSTAVBY\tTypeS=0\r\nNewP=0\r\nPodminka=(PopisStavby<>'')\r\n"_s);
    EXPECT_EQ(labels[0].hint, u"ZAČÁTEK\n\rSekce pro PopisStavby"_s);
    // The section marks are protected from editing, while the variable between them is not.
    EXPECT_TRUE(labels[0].protect);
    EXPECT_EQ(labels[1].tag, u"PopisStavby\tTypeV=5\r\n"_s);
    EXPECT_FALSE(labels[1].protect);
    EXPECT_EQ(labels[2].tag, u"-END-"_s);
    EXPECT_EQ(labels[2].hint, u"KONEC\n\rSekce pro PopisStavby"_s);
    EXPECT_EQ(labels[3].tag, ownSection + u"\tTypeS=0\r\nPodminka=(TypVypoctu=1)\r\n"_s);
    EXPECT_EQ(labels[3].hint, u"ZAČÁTEK\n\rPodmínka pro "_s + s.Find(own)->EditName());
    EXPECT_EQ(labels[5].tag, ChapterSectionName(childName) + u"\tTypeS=0\r\nNewP=1\r\n"_s);

    // Headings take their style ("Nadpis 1" of the template), content the template's font but Symbol.
    QTextBlock b = doc.document()->findBlockByNumber(1);
    EXPECT_EQ(b.blockFormat().property(RichParaStyleNo).toInt(), 1);
    EXPECT_EQ(doc.styles().para(1).name, u"Nadpis 1"_s);
    for (QTextBlock p = doc.document()->begin(); p.isValid(); p = p.next()) {
        // Reads the first fragment of each block. The paragraphs that look empty have one too,
        // because they hold a label.
        const QTextCharFormat f = p.begin().fragment().charFormat();
        const RichTextStyle& st = doc.styles().text(f.property(RichStyleNo).toInt());
        if (p.text() == u"abg"_s) {
            EXPECT_EQ(st.fontFamily, u"Symbol"_s);
        } else if (p.text() == u"Vlastní text"_s) {
            EXPECT_EQ(st.fontFamily, textFont);
        }
        // A page break before the heading of a new-page chapter outside user texts only.
        if (p.text() == u"Systém"_s) {
            EXPECT_TRUE(RichDocument::pageBreakBefore(p.blockFormat()));
        }
        if (p.text() == u"Dítě"_s) {
            EXPECT_FALSE(RichDocument::pageBreakBefore(p.blockFormat()));
        }
    }
}

TEST(Composition, TheChapterVariableAtTheCaret)
{
    RichDocument doc;
    StructChapter c;
    c.editor = u"Ed"_s;
    c.oldEditor = u"PopisEPS"_s;
    QTextCursor cursor(doc.document());
    InsertChapterVariable(doc, cursor, c, 0);
    const QList<RichLabel> labels = doc.labels();
    ASSERT_EQ(labels.size(), 3);
    // The older editor name wins over the newer one. At the caret the condition stands without the
    // parentheses that a composed template puts around it.
    EXPECT_EQ(labels[0].tag, u"SECTION_POPISEPS\tTypeS=0\r\nNewP=0\r\nPodminka=PopisEPS<>''\r\n"_s);
    EXPECT_EQ(labels[1].name, u"PopisEPS"_s);
    c.tisknoutPrazdne = true;
    // A second document keeps the labels apart, so index 0 is again the section start just
    // inserted.
    RichDocument d2;
    QTextCursor c2(d2.document());
    InsertChapterVariable(d2, c2, c, 0);
    // Printing when empty removes the Podminka line but leaves NewP.
    EXPECT_EQ(d2.labels()[0].tag, u"SECTION_POPISEPS\tTypeS=0\r\nNewP=0\r\n"_s);
}

TEST(Composition, SavingATemplateAndLoadingItsStructureBack)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(u"Moje.kxt"_s);
    kx::test::WriteBytes(file, CarriedBytes(u"Kalorix Office.kxt"_s));

    ReportStruct s = Sample();
    StructInfo info;
    TemplateSources sources;
    // Without the intro page nothing is written, but the history copy is made.
    EXPECT_THROW(SaveComposedTemplate(file, s, info, sources), Exception);
    EXPECT_EQ(kx::test::ReadBytes(file), CarriedBytes(u"Kalorix Office.kxt"_s));
    EXPECT_TRUE(QFileInfo::exists(HistoryCopyName(QDir(dir.path()).filePath(u"__historie"_s), u"Moje.kxt"_s, 1)));
    EXPECT_EQ(info.version, 0);

    sources.introPage = CarriedBytes(u"Kalorix Office.kxi"_s);
    SaveComposedTemplate(file, s, info, sources);
    // The second save works on the output of the first, and the version is counted up in the
    // caller's info each time, from 0 to 2.
    SaveComposedTemplate(file, s, info, sources);
    EXPECT_EQ(info.version, 2);

    ReportStruct back;
    StructInfo backInfo;
    ASSERT_TRUE(LoadStructFromTemplate(file, back, backInfo));
    EXPECT_EQ(backInfo.version, 2);
    EXPECT_EQ(Names(back, back.DepthFirst()), Names(s, s.DepthFirst()));
    RichDocument saved;
    saved.load(kx::test::ReadBytes(file));
    EXPECT_EQ(saved.pageSetup().paperWidth, 210);
    // The intro page gave the styles; its content is gone.
    EXPECT_EQ(saved.styles().text(1).name, u"Titul"_s);
    EXPECT_FALSE(Paragraphs(saved).contains(u"POŽÁRNĚ BEZPEČNOSTNÍ ŘEŠENÍ"_s));

    // A template without a structure leaves the one in use; a missing file does nothing.
    const QString plain = QDir(dir.path()).filePath(u"Prostá.kxt"_s);
    kx::test::WriteBytes(plain, CarriedBytes(u"_Main.kxt"_s));
    EXPECT_FALSE(LoadStructFromTemplate(plain, back, backInfo));
    // The info is reset even when no structure is found, although it held version 2 before. The
    // chapters, in contrast, stay as they were.
    EXPECT_EQ(backInfo.version, 0);
    EXPECT_EQ(back.Rows().size(), 6);
    EXPECT_FALSE(LoadStructFromTemplate(QDir(dir.path()).filePath(u"nic.kxt"_s), back, backInfo));
}
