/*
 * Runs the template generator and the table of contents over tiny templates in text form and
 * checks the results as text, item lists or Qt blocks. A Generation ties together a temporary
 * folder, a generator with a fixed clock and a fixture data source; its body() reads a template,
 * generates over the root section and returns the output as text. Tests that need one level alone
 * call Generate with a section from OpenSection instead. Failures arrive as Exception, whose
 * message errorOf() returns. The contents tests at the end call GenerujObsah on a finished
 * document, with page numbers supplied by a callback.
 */
#include "FixtureDataSource.h"
#include "ReportTestUtil.h"

#include "core/app/Exceptions.h"
#include "report/Contents.h"
#include "report/Generator.h"
#include "report/Markers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// One generation of a template body over fixture data.
struct Generation
{
    explicit Generation(const QString& data = QString(), GeneratorOptions options = {})
        : generator(nullptr, std::move(options)), source(data, QDir(dir.path()), &generator)
    {
        generator.SetDataSource(&source);
        // Set after the options were taken over, so it replaces any clock passed in. The
        // single-digit day, month and hour show whether a format pads with zeros: 9:05 against
        // 09:05:00 in SystemVariables.
        generator.Options().now = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5)); };
    }

    // The body of the generated document in text form.
    QString body(const QString& templateBody, int posun = 0)
    {
        // Template, output and source are members that the next call uses again, so a test can
        // generate several bodies over the same data. The root section lives only for this call;
        // when DoGenerate throws, unwinding releases it, and tests can check source.opened
        // afterwards.
        readBody(tmpl, templateBody);
        std::unique_ptr<tDataSection> root = source.Root();
        generator.DoGenerate(out, tmpl, root.get(), posun);
        return bodyText(out);
    }

    QString file(const QString& name, const QString& templateBody)
    {
        RichDocument doc;
        readBody(doc, templateBody);
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(doc.save());
        return path;
    }

    // The order matters: members are constructed as declared, and source's initialiser reads dir's
    // path and takes generator's address. Destruction runs backwards, so source goes before both.
    QTemporaryDir dir;
    TemplateGenerator generator;
    FixtureDataSource source;
    RichDocument tmpl, out;
};

// An empty result means that generation went through. Only Exception is caught; another type
// reaches gtest and fails the test.
QString errorOf(Generation& run, const QString& body)
{
    try {
        run.body(body);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

TEST(GeneratorTest, AnUnclosedSectionStopsGenerationByName)
{
    Generation run(u"section U\n  record\n    var N = a\n"_s);
    EXPECT_EQ(errorOf(run, u"p 0: {sec U TypeS=1 TypeKX=3}{var N}\n"_s),
              u"Sekce \"U\" není uzavřena! Šablonu nelze zpracovat."_s);
    EXPECT_EQ(errorOf(run, u"p 0: {sec V TypeS=0}text\n"_s), u"Sekce \"V\" není uzavřena! Šablonu nelze zpracovat."_s);
    EXPECT_EQ(run.source.opened, 0);
}

TEST(GeneratorTest, AStaticSectionRemovesOnlyItsOwnMarkers)
{
    Generation run(u"var A:bool = 1\nvar B:bool = 0\n"_s);
    // All three sections are called S, so each start has to pair with the next end and not with
    // the last one. A is 1 and B is 0: the first gives a, the second nothing, the third c, and the
    // bars between them stay, hence a||c.
    EXPECT_EQ(run.body(u"p 0: {sec S TypeS=0 Podminka=A}a{end S}|{sec S TypeS=0 Podminka=B}b{end S}|{sec S TypeS=0 Podminka=A}c{end S}\n"_s),
              u"p 0: a||c\n"_s);
    // "NewP" of a static section breaks the page before its content.
    EXPECT_EQ(run.body(u"p 0: před\np 0: {sec S TypeS=0 NewP=1}\np 0: obsah\np 0: {end S}\n"_s),
              u"p 0: před\np 0 !: obsah\n"_s);
}

TEST(GeneratorTest, TextSectionsGoAndUntypedSectionsStay)
{
    Generation run;
    // A text section (TypeS=4) goes even when its condition is true. F has no TypeS, which reads
    // as tsFile, and its markers come through as labels.
    const QString out = run.body(u"p 0: {sec T TypeS=4 Podminka=\"true\"}x{end T}y{sec F}z{end F}\n"_s);
    EXPECT_TRUE(out.startsWith(u"p 0: y{label name=\"F\""_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"text=\"«F\""_s));
}

TEST(GeneratorTest, IncludedFilesAndStreamsThatIncludeThemselvesAreRefused)
{
    Generation run;
    const QString self = run.file(u"sam.kxt"_s, u"p 0: znovu {file Sam File=sam.kxt}\n"_s);
    run.source.includeDir = QDir(run.dir.path());
    EXPECT_EQ(errorOf(run, u"p 0: {file Sam File=sam.kxt}\n"_s), u"Vložený soubor \"%1\" vkládá sám sebe."_s.arg(self));
    // Two files that include each other.
    run.file(u"a.kxt"_s, u"p 0: a {file B File=b.kxt}\n"_s);
    // The loop closes only at the second level: a takes in b, which asks for a again while a is
    // still being included.
    run.file(u"b.kxt"_s, u"p 0: b {file A File=a.kxt}\n"_s);
    EXPECT_TRUE(errorOf(run, u"p 0: {file A File=a.kxt}\n"_s).contains(u"vkládá sám sebe"_s));
    // The same file twice, one after the other, is fine.
    run.file(u"c.kxt"_s, u"p 0: c\n"_s);
    // The guard concerns files still being included around the current one; c is finished before
    // its second use, so the repeat must pass.
    EXPECT_EQ(run.body(u"p 0: {file C File=c.kxt}\np 0: {file C File=c.kxt}\n"_s), u"p 0: c\np 0: c\n"_s);
    // A file that is not a document of ours stops generation with its name.
    QFile bad(QDir(run.dir.path()).filePath(u"spatny.kxt"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\\rtf1 not ours}");
    bad.close();
    EXPECT_EQ(errorOf(run, u"p 0: {file X File=spatny.kxt}\n"_s),
              u"Chyba při načtení souboru \"%1\""_s.arg(bad.fileName()));
    EXPECT_EQ(run.source.opened, 0);

    // A stored text whose content holds the same variable again.
    QFile stream(QDir(run.dir.path()).filePath(u"smycka.txt"_s));
    ASSERT_TRUE(stream.open(QIODevice::WriteOnly));
    stream.write((smallStyles() + u"[body]\np 0: a {var Uvod TypeV=5}\n"_s).toUtf8());
    stream.close();
    Generation loop(u"var Uvod:stream = smycka.txt\n"_s);
    // The file lies in run's temporary folder, while loop has its own, so the source is pointed to
    // where it was written.
    loop.source.folder = QDir(run.dir.path());
    EXPECT_EQ(errorOf(loop, u"p 0: {var Uvod TypeV=5}\n"_s), u"Proměnná \"Uvod\" vkládá sama sebe."_s);
}

TEST(GeneratorTest, ABlankTemplateLeavesTheOutputAsItWas)
{
    Generation run;
    ItemList out = bodyItems(u"p 0: dřívější obsah\n"_s);
    const std::size_t before = out.size();
    std::unique_ptr<tDataSection> root = run.source.Root();
    run.generator.Generate(bodyItems(u"p 0:\n"_s), out, run.out, false, 0, root.get());
    ASSERT_EQ(out.size(), before);
    EXPECT_EQ(out[0].text, u"dřívější obsah"_s);
}

TEST(GeneratorTest, ARepeatSectionWithoutRecordsStillMakesOnePassThatPrintDecides)
{
    Generation run(u"section Prazdna\n"_s);
    std::unique_ptr<tDataSection> root = run.source.Root();
    root->Open();
    ItemList out;
    std::unique_ptr<tDataSection> empty = run.source.OpenSection(u"Prazdna\tTypeS=1\r\n"_s, root.get());
    run.generator.Generate(bodyItems(u"p 0: kopie {var Nic}\n"_s), out, run.out, false, 1, empty.get());
    // The variable without a value prints as nothing.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, u"kopie "_s);
    EXPECT_FALSE(empty->active()) << "the data section of the level is closed";
    // PodmR is evaluated for the pass without a record as well, and false drops it, so not even an
    // empty item remains.
    std::unique_ptr<tDataSection> none =
        run.source.OpenSection(u"Prazdna\tTypeS=1\r\nPodmR=false\r\n"_s, root.get());
    ItemList nothing;
    run.generator.Generate(bodyItems(u"p 0: kopie\n"_s), nothing, run.out, false, 1, none.get());
    EXPECT_TRUE(nothing.empty());
}

// Hlav=1 keeps the first row and Pata=1 the last row out of the repetition, so the block for a
// record is the two rows between. PodmR names the record's variable Tisk, which decides whether
// its block is printed.
const QString twoRowTable = u"p 0: {sec T TypeS=2 TypeKX=4 Hlav=1 Pata=1 PodmR=\"Tisk\"}\n"
                            u"table rows=4 cols=1\n"
                            u"  cell 0,0\n    p 0: hlava\n"
                            u"  cell 1,0\n    p 0: {var N}\n"
                            u"  cell 2,0\n    p 0: pod {var N}\n"
                            u"  cell 3,0\n    p 0: pata\n"
                            u"p 0: {end T}\n"_s;

QString records(bool printMiddle)
{
    return u"section T\n  record\n    var N = a\n    var Tisk:bool = 1\n"
           u"  record\n    var N = b\n    var Tisk:bool = %1\n"
           u"  record\n    var N = c\n    var Tisk:bool = 1\n"_s.arg(printMiddle ? 1 : 0);
}

// The texts of the cells of the first table, a row a line.
QString tableRows(const RichDocument& doc)
{
    // Only the first table counts, and a document without one gives an empty string. Positions for
    // which exists() is false are skipped, and the cells of a row run together without a
    // separator.
    for (const ReportItem& item : readItems(doc.document()))
        if (const ItemTable* t = item.table()) {
            QStringList rows;
            for (int r = 0; r < t->rows; ++r) {
                QString text;
                for (int c = 0; c < t->cols; ++c)
                    if (t->exists(r, c))
                        for (const ReportItem& i : t->cell(r, c).content)
                            text += itemText(i);
                rows.append(text);
            }
            return rows.join(u'|');
        }
    return QString();
}

TEST(GeneratorTest, TableSectionBlocksRepeatAndUnprintedRecordsLoseTheirBlock)
{
    Generation all(records(true));
    all.body(twoRowTable);
    // One header row, three blocks of two rows and one footer row make eight rows.
    EXPECT_EQ(tableRows(all.out), u"hlava|a|pod a|b|pod b|c|pod c|pata"_s);
    GeneratorOptions noMerge;
    noMerge.Spojovat = false;
    Generation some(records(false), noMerge);
    some.body(twoRowTable);
    EXPECT_EQ(tableRows(some.out), u"hlava|a|pod a|c|pod c|pata"_s);
    // Without records the template rows stay once, filled in the empty state.
    Generation none(u"section T\n"_s);
    std::unique_ptr<tDataSection> root = none.source.Root();
    root->Open();
    std::unique_ptr<tDataSection> empty = none.source.OpenSection(u"T\tTypeS=2\r\nHlav=1\r\nPata=1\r\n"_s, root.get());
    const ItemList items = bodyItems(twoRowTable);
    // OpenSection already supplies the section, so only what lies between the first and the last
    // item, the two markers of T, is passed on.
    const int start = 0, end = int(items.size()) - 1;
    ItemList out;
    none.generator.Generate(ItemList(items.begin() + start + 1, items.begin() + end), out, none.out, false, 1, empty.get());
    writeItems(none.out, none.out.document(), out);
    EXPECT_EQ(tableRows(none.out), u"hlava||pod |pata"_s);
}

TEST(GeneratorTest, ARepeatedNumberedParagraphGivesOneListOfItsRecords)
{
    Generation run(records(true));
    ReadTemplateText(smallStyles()
                         + u"para 4 \"Číslování\" list=numbers left=24\n[body]\n"
                           u"p 0: Seznam\np 0: {sec T TypeS=1}\np 4: bod {var N}\np 0: {end T}\np 0: konec\n"_s,
                     run.tmpl);
    std::unique_ptr<tDataSection> root = run.source.Root();
    run.generator.DoGenerate(run.out, run.tmpl, root.get(), 0);
    QStringList shown;
    for (QTextBlock b = run.out.document()->begin(); b.isValid(); b = b.next())
        shown << (b.textList() ? b.textList()->itemText(b) + u' ' : QString()) + b.text();
    // If each copy opened a list of its own, each number would be 1. The paragraphs that held only
    // the markers leave no blank line, so exactly five blocks remain.
    EXPECT_EQ(shown, (QStringList{u"Seznam"_s, u"1. bod a"_s, u"2. bod b"_s, u"3. bod c"_s, u"konec"_s}));
}

TEST(GeneratorTest, ANestedTableIsFilledPerRecordButNotRepeatedAgain)
{
    Generation run(u"section T\n  record\n    var N = a\n  record\n    var N = b\n"_s);
    run.body(u"p 0: {sec T TypeS=2 TypeKX=4}\n"
             u"table rows=1 cols=1\n"
             u"  cell 0,0\n"
             u"    p 0: vnější {var N}\n"
             u"    table rows=1 cols=1\n"
             u"      cell 0,0\n"
             u"        p 0: vnitřní {var N}\n"
             u"    p 0:\n"
             u"p 0: {end T}\n"_s);
    const ItemList items = readItems(run.out.document());
    const ItemTable* outer = nullptr;
    for (const ReportItem& i : items)
        if (i.table())
            outer = i.table();
    ASSERT_TRUE(outer);
    ASSERT_EQ(outer->rows, 2);
    for (int r = 0; r < 2; ++r) {
        const ItemList& cell = outer->cell(r, 0).content;
        const ItemTable* inner = nullptr;
        for (const ReportItem& i : cell)
            if (i.table())
                inner = i.table();
        ASSERT_TRUE(inner);
        // The inner table must not be taken for a block of T again; that would give it a row for
        // each record.
        EXPECT_EQ(inner->rows, 1);
        QString text;
        for (const ReportItem& i : inner->cell(0, 0).content)
            text += itemText(i);
        EXPECT_EQ(text, r == 0 ? u"vnitřní a"_s : u"vnitřní b"_s);
    }
}

TEST(GeneratorTest, WithoutNumberingHeadingsKeepTheirTextsButLoseTheHyphen)
{
    GeneratorOptions options;
    options.Cislovat = false;
    Generation run(QString(), options);
    // A leading hyphen asks for a heading without a number, so headings lose it even when
    // numbering is off altogether. In paragraph style 0 it is ordinary text.
    EXPECT_EQ(run.body(u"p 1: Kapitola\np 2: -Bez čísla\np 0: -text zůstane\n"_s),
              u"p 1: Kapitola\np 2: Bez čísla\np 0: -text zůstane\n"_s);
}

TEST(GeneratorTest, RemovingEmptyParagraphsKeepsTablesAndPictures)
{
    GeneratorOptions options;
    options.Mazat = true;
    Generation run(QString(), options);
    // Two paragraphs have to go: the blank one and the one holding only a variable without a
    // value. The table's cell is blank too, but the table must survive.
    const QString out = run.body(u"p 1: Nadpis\np 0:\np 1: Druhý\np 0: {var Prazdna}\np 0: !\n"
                                 u"table rows=1 cols=1\n  cell 0,0\n    p 0:\np 0:\n"_s);
    // A paragraph of a variable without a value is empty too.
    EXPECT_TRUE(out.startsWith(u"p 1: 1. Nadpis\np 1: 2. Druhý\n"_s)) << out.toStdString();
    EXPECT_FALSE(out.contains(u"Prazdna"_s)) << out.toStdString();
    EXPECT_TRUE(out.contains(u"table rows=1 cols=1"_s));
}

TEST(GeneratorTest, StoredHeaderAndFooterReplaceTheTemplatesOwn)
{
    Generation run;
    RichDocument stored;
    ReadTemplateText(smallStyles() + u"[body]\np 0: uložená hlavička {var Str}\n"_s, stored);
    PageConfig config;
    // Only the header is stored. The footer part of config stays unset, so the template's own
    // footer is kept.
    config.HeaderConfig = stored.save();
    ReadTemplateText(smallStyles() + u"[body]\np 0: tělo\n[header]\np 0: vlastní\n[footer]\np 0: pata\n"_s, run.tmpl);
    std::unique_ptr<tDataSection> root = run.source.Root();
    run.generator.SetContentDef(u"zůstane?"_s);
    run.generator.DoGenerate(run.out, run.tmpl, root.get(), 0, &config);
    // U+FFFC is the character Qt puts in the text for an embedded object: Str stays a field and is
    // not turned into a page number.
    EXPECT_EQ(run.out.header()->toPlainText(), u"uložená hlavička \uFFFC"_s);
    EXPECT_EQ(run.out.footer()->toPlainText(), u"pata"_s);
    EXPECT_EQ(run.generator.ContentDef(), QString()) << "the stored contents definition (none) is the current one";
}

TEST(GeneratorTest, AFailureKeepsWhatWasGeneratedAndStillReportsTheTime)
{
    Generation run;
    QStringList hints;
    run.generator.Options().hint = [&](const QString& h) { hints.append(h); };
    EXPECT_FALSE(errorOf(run, u"p 0: hotovo\np 0: {sec X TypeS=0}\n"_s).isEmpty());
    EXPECT_EQ(hints, QStringList{u"Zpracováno za 0 s"_s});
    // The unclosed section is in the second paragraph; the first had been generated by then and is
    // not taken back.
    EXPECT_TRUE(run.out.document()->toPlainText().startsWith(u"hotovo"_s));
}

TEST(GeneratorTest, SystemVariables)
{
    Generation run;
    TemplateGenerator& g = run.generator;
    g.SetPosun(4);
    EXPECT_EQ(g.GetVariable(u"DATUM"_s, QString()).asString, u"5.3.2024"_s);
    EXPECT_TRUE(g.GetVariable(u"Date"_s, QString()).ToText);
    EXPECT_EQ(g.GetVariable(u"Čas"_s, QString()).asString, u"9:05"_s);
    EXPECT_EQ(g.GetVariable(u"Time"_s, u"FormV=hh:nn:ss\r\n"_s).asString, u"09:05:00"_s);
    const tVarRecord page = g.GetVariable(u"str"_s, u"FormV=- %d -\r\n"_s);
    EXPECT_FALSE(page.ToText) << "the page stays a page field";
    // The offset is added to the page number: 4 plus page 1 gives 5, which %d puts into the
    // format.
    EXPECT_EQ(page.asString, u"- 5 -"_s);
    const tVarRecord unknown = g.GetVariable(u"Neznama"_s, QString());
    EXPECT_EQ(unknown.TypVal, tvNone);
    EXPECT_EQ(unknown.NameVar, u"Neznama"_s);
}

TEST(GeneratorTest, GenerateFromFileLeavesTheOutputWhenTheFileDoesNotRead)
{
    Generation run;
    readBody(run.out, u"p 0: původní\n"_s);
    std::unique_ptr<tDataSection> root = run.source.Root();
    // A missing file is reported by the return value, not by an exception, and the output must not
    // be cleared before the file has been read.
    EXPECT_FALSE(run.generator.GenerateFromFile(QDir(run.dir.path()).filePath(u"neni.kxt"_s), run.out, root.get()));
    EXPECT_EQ(run.out.document()->toPlainText(), u"původní"_s);
    const QString path = run.file(u"hlavni.kxt"_s, u"p 1: Výpočet {var Nazev}\n"_s);
    Generation data(u"var Nazev = B1\n"_s);
    std::unique_ptr<tDataSection> dataRoot = data.source.Root();
    ASSERT_TRUE(data.generator.GenerateFromFile(path, data.out, dataRoot.get()));
    EXPECT_EQ(data.out.document()->toPlainText(), u"1. Výpočet B1"_s);
}

// ---------------------------------------------------------------------------------------------
// Table of contents

QString contentsOf(const RichDocument& doc)
{
    // A contents line is recognised by the tag on its first fragment, so headings do not count. A
    // block without fragments has none to ask and is ruled out first. The tab before the page
    // number becomes >, as in A>1.
    QStringList lines;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
        if (b.begin() != b.end() && b.begin().fragment().charFormat().stringProperty(RichItemTag).startsWith(u"-/\\/-ObsahText="_s))
            lines.append(b.text().replace(u'\t', u'>'));
    return lines.join(u'|');
}

TEST(ContentsTest, LevelsOfTheDefinitionDecideWhatIsListed)
{
    Generation run;
    readBody(run.out, u"p 0: {toc}\np 1: A\np 2: B\np 3: C\n"_s);
    // An empty definition means level 2, so the heading in style 3 is left out. Without a page
    // callback each entry gets page 1.
    GenerujObsah(run.out, NajdiObsah(run.out), QString(), 0, {});
    EXPECT_EQ(contentsOf(run.out), u"A>1|B>1"_s);

    RichDocument nine;
    readBody(nine, u"p 0: {toc}\np 1: A\np 2: B\np 3: C\n"_s);
    EditorObsahu::tObsah all(QString(), &nine.styles());
    all.SetLevel(9);
    // The label is the first item, hence index 0. The callback's 7 plus the offset 2 gives page 9,
    // and level 9 lets C in.
    GenerujObsah(nine, 0, all.ToString(), 2, [](const QTextBlock&) { return 7; });
    EXPECT_EQ(contentsOf(nine), u"A>9|B>9|C>9"_s);
}

TEST(ContentsTest, ASecondRunOnlyRefreshesThePageNumbers)
{
    RichDocument doc;
    readBody(doc, u"p 0: {toc}\np 1: A\np 1: B\n"_s);
    GenerujObsah(doc, 0, QString(), 0, [](const QTextBlock&) { return 1; });
    const int blocks = doc.document()->blockCount();
    int page = 0;
    // The callback counts its calls, so 11 and 12 (offset 10 plus 1 and 2) also show that it is
    // asked once for each entry, in order. The equal block count shows that no lines were added.
    GenerujObsah(doc, 0, QString(), 10, [&page](const QTextBlock&) { return ++page; });
    EXPECT_EQ(doc.document()->blockCount(), blocks);
    EXPECT_EQ(contentsOf(doc), u"A>11|B>12"_s);
    // A heading that is gone shows a question mark.
    QTextCursor c(doc.document()->lastBlock());
    c.select(QTextCursor::BlockUnderCursor);
    c.removeSelectedText();
    RefreshContents(doc, [](const QTextBlock&) { return 1; }, 0);
    EXPECT_EQ(contentsOf(doc), u"A>1|B>?"_s);
}

TEST(ContentsTest, TheDefinitionRoundTripsAndTakesTheDocumentsFont)
{
    RichStyleTable docStyles;
    RichTextStyle base;
    base.fontFamily = u"Verdana"_s;
    docStyles.addText(base);
    EditorObsahu::tObsah def(QString(), &docStyles);
    EXPECT_EQ(def.Level(), 2);
    EXPECT_EQ(def.Styles().text(8).fontFamily, u"Verdana"_s);
    EXPECT_EQ(def.Styles().para(2).leftIndent, 40);
    ASSERT_EQ(def.Styles().para(0).tabs.size(), 1);
    EXPECT_EQ(def.Styles().para(0).tabs[0].position, 520);
    EXPECT_EQ(def.Styles().para(0).tabs[0].leader, QChar(u'·'));

    RichParaStyle p = def.Styles().para(1);
    p.lineSpacing = 150;
    // p and t are copies, so the changes reach the definition only through setPara and setText.
    def.Styles().setPara(1, p);
    RichTextStyle t = def.Styles().text(0);
    t.bold = true;
    t.pointSize = 12;
    def.Styles().setText(0, t);
    def.SetLevel(3);
    RichStyleTable other;
    RichTextStyle times;
    times.fontFamily = u"Times New Roman"_s;
    other.addText(times);
    // Level, spacing, weight and size come back from the string, but the font is taken from the
    // style table passed in, so Verdana gives way to Times New Roman.
    const EditorObsahu::tObsah back(def.ToString(), &other);
    EXPECT_EQ(back.Level(), 3);
    EXPECT_EQ(back.Units(), 4);
    EXPECT_EQ(back.Styles().para(1).lineSpacing, 150);
    EXPECT_TRUE(back.Styles().text(0).bold);
    EXPECT_EQ(back.Styles().text(0).pointSize, 12);
    EXPECT_EQ(back.Styles().text(0).fontFamily, u"Times New Roman"_s);
    EXPECT_THROW(EditorObsahu::tObsah(u"nehexa"_s), Exception);
}

} // namespace
} // namespace kx::test
