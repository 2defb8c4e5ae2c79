// The chapter-text panel over a template that carries a report structure: the chapters it lists
// and filters, and the texts it reads from and hands to its host.
#include "report/ChapterTreeFixture.h"

#include "core/app/Exceptions.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "report/ui/ReportEdit.h"

#include <QLabel>
#include <QMap>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The host's store: a key per edit name and scope.
struct Texts
{
    // For example, "ED3" is kept under "B:ED3" for a building and under "O:ED3" otherwise, so the
    // two scopes never overwrite each other.
    static QString Key(const QString& name, bool perBuilding) { return (perBuilding ? u"B:"_s : u"O:"_s) + name; }
    QMap<QString, QString> stored;
    // Keeps each write in order, which shows a needless write even where the stored text would
    // stay the same.
    QStringList writes;
};

// Plain text of an exchanged chapter text.
QString PlainOf(const QString& exchanged)
{
    RichDocument doc;
    // Undoes the exchange form step by step: hex digits to text, text to Cp1250 bytes, bytes to a
    // document.
    doc.load(StringToCp1250(HexToString(exchanged)));
    return doc.document()->toPlainText();
}

// The counterpart of PlainOf, used to put a text into the store as if the panel had written it
// earlier.
QString Exchanged(const QString& plain)
{
    RichDocument doc;
    RichStyleTable styles;
    styles.addText(RichTextStyle());
    styles.addPara(RichParaStyle());
    doc.setStyles(styles);
    QTextCursor c(doc.document());
    doc.insertText(c, plain, 0);
    return StreamToString(doc.save());
}

class ReportEditTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes the template first, then builds the panel on it. The two callbacks stand in for the
    // host: reading an unknown key gives an empty text, and writing also notes the key.
    TReportEdit& Panel(std::initializer_list<ChapterRow> rows)
    {
        const QString file = dir.filePath(u"Sablona.kxt"_s);
        WriteStructureTemplate(file, rows);
        panel = std::make_unique<TReportEdit>(
            [this](const QString& name, bool perBuilding) { return texts.stored.value(Texts::Key(name, perBuilding)); },
            [this](const QString& name, bool perBuilding, const QString& text) {
                texts.stored.insert(Texts::Key(name, perBuilding), text);
                texts.writes << Texts::Key(name, perBuilding);
            });
        // Set before the template is opened, so that an activation during opening is counted too.
        panel->OnActivate = [this](QTextEdit*) { ++activated; };
        panel->InitEditor(file);
        return *panel;
    }
    void Type(const QString& text)
    {
        // Changes the document through a cursor, without key events; the panel still has to notice
        // the change.
        QTextCursor c(panel->Document().document());
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    }
    void Focus(int node) { panel->Tree()->setCurrentItem(panel->Item(node)); }
    int NodeOf(const QString& guid) const { return panel->Chapters().FindGuid(guid); }

    QTemporaryDir dir;
    Texts texts;
    // Declared after the store its callbacks use, so it is destroyed before it.
    std::unique_ptr<TReportEdit> panel;
    int activated = 0;
};

// The tests refer to a chapter by what follows from its id and name: id 2 named "Popis" has the
// edit name "ED2", the GUID "{G2}" and the heading "Nadpis Popis". With content type 1 the chapter
// has an editor, with 0 it has none.
ChapterRow Kapitola(int id, int parent, int poradi, const QString& name, int typObsahu = 1, bool perBuilding = false)
{
    ChapterRow r(id, parent, poradi, name);
    r.typObsahu = typObsahu;
    r.stavebniObjekt = perBuilding;
    return r;
}

TEST_F(ReportEditTest, ShowsTheFirstChapterWithItsStoredTextAndHandsBackOnlyChangedOnes)
{
    texts.stored.insert(u"O:ED2"_s, Exchanged(u"Popis stavby"_s));
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"Stavba"_s, 0), Kapitola(2, 1, 1, u"Popis"_s),
                            Kapitola(3, 1, 2, u"Objekt"_s, 1, true)});
    // The first chapter has no text of its own: no editor, no editor name.
    EXPECT_EQ(p.Tree()->currentItem(), p.Item(0));
    EXPECT_TRUE(p.RVEditor()->isHidden());
    EXPECT_TRUE(p.ActiveEditor().isEmpty());
    EXPECT_TRUE(p.Tree()->isExpanded(p.Tree()->indexFromItem(p.Item(0))));

    Focus(NodeOf(u"{G2}"_s));
    EXPECT_FALSE(p.RVEditor()->isHidden());
    EXPECT_EQ(p.ActiveEditor(), u"ED2"_s);
    EXPECT_EQ(p.EditorName(), u"T_MainVyp.ED2"_s);
    EXPECT_EQ(p.Document().document()->toPlainText(), u"Popis stavby"_s);
    EXPECT_EQ(p.Heading()->text(), u"Nadpis Popis"_s);
    EXPECT_EQ(p.Heading()->toolTip(), u"Nadpis Popis - ED2"_s);
    // Just the second chapter counts; the first has no editor to activate.
    EXPECT_EQ(activated, 1);

    // Leaving an unchanged chapter writes nothing; a changed one is written for its own scope.
    p.SetBudova(u"SO 01"_s);
    Focus(NodeOf(u"{G3}"_s));
    EXPECT_TRUE(texts.writes.isEmpty());
    // The building's name is put before the heading of a per-building chapter; the project-wide
    // one had none.
    EXPECT_EQ(p.Heading()->text(), u"SO 01: Nadpis Objekt"_s);
    Type(u"Text objektu"_s);
    EXPECT_TRUE(p.RVChange());
    Focus(NodeOf(u"{G2}"_s));
    // Moving the focus is what saves. Chapter 2 was left unchanged and is missing here, and
    // chapter 3 goes to the building's key.
    EXPECT_EQ(texts.writes, QStringList{u"B:ED3"_s});
    EXPECT_EQ(PlainOf(texts.stored.value(u"B:ED3"_s)), u"Text objektu"_s);
    EXPECT_EQ(p.LastEditor(), u"{G2}"_s);
}

TEST_F(ReportEditTest, AChapterClearedCompletelyIsWrittenAsTheEmptyString)
{
    texts.stored.insert(u"O:ED1"_s, Exchanged(u"Starý text"_s));
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"Popis"_s)});
    // Spaces alone count as cleared: the store gets an empty string, not a document holding
    // blanks.
    p.Document().document()->setPlainText(u"   "_s);
    p.SaveEditor();
    EXPECT_EQ(texts.stored.value(u"O:ED1"_s), QString());
    EXPECT_TRUE(texts.stored.contains(u"O:ED1"_s));
}

TEST_F(ReportEditTest, ADamagedStoredTextIsShownAsSuchAndNeverOverwritten)
{
    // Not hex digits, so the text cannot be decoded.
    texts.stored.insert(u"O:ED1"_s, u"ZZZZ"_s);
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"Popis"_s)});
    EXPECT_TRUE(p.RVEditor()->isReadOnly());
    EXPECT_TRUE(p.Heading()->text().contains(u"nelze přečíst"_s));
    // The change mark is forced, so that the save is held back by the damaged text itself and not
    // by a lack of changes.
    p.SetRVChange(true);
    p.SaveEditor();
    EXPECT_EQ(texts.stored.value(u"O:ED1"_s), u"ZZZZ"_s);
    EXPECT_EQ(activated, 0);
}

TEST_F(ReportEditTest, TheAttributesHideChaptersWhoseMasksDoNotAdmitThem)
{
    ChapterRow jenUzemni = Kapitola(2, 0, 2, u"Jen územní rozhodnutí"_s);
    // A mask has one bit per attribute value, value n being bit n. Mask 1 admits value 0, mask 3
    // admits 0 and 1, and mask 2 admits 1 alone.
    jenUzemni.masks[caStupenDokumentace] = 1;
    ChapterRow oba = Kapitola(3, 0, 3, u"Územní i stavební"_s);
    oba.masks[caStupenDokumentace] = 3;
    ChapterRow vice = Kapitola(4, 0, 4, u"Více objektů"_s);
    vice.masks[caTypStavby] = 2;
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"Vždy"_s), jenUzemni, oba, vice});
    const auto hidden = [&] {
        QList<bool> out;
        for (int n = 0; n < 4; ++n)
            out << p.Item(n)->isHidden();
        return out;
    };
    // The first attribute is 1, which is bit 2: mask 1 lacks it and hides the chapter, mask 3 has
    // it. The third attribute is 0, which mask 2 does not admit.
    p.UpdateEditor(1, 0, 0, 0);
    EXPECT_EQ(hidden(), (QList<bool>{false, true, false, true}));
    // No selection counts as the first value.
    p.UpdateEditor(-1, -1, 1, -1);
    // The -1 of the first attribute is taken as 0, which masks 1 and 3 both admit; the third is
    // now 1, which mask 2 admits.
    EXPECT_EQ(hidden(), (QList<bool>{false, false, false, false}));
}

TEST_F(ReportEditTest, PracticeTextsGoToTheChaptersOfTheScopeAsTheirScopesTexts)
{
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"Projekt"_s), Kapitola(2, 0, 2, u"Objekt"_s, 1, true),
                            Kapitola(3, 0, 3, u"Pevný text"_s, 3, true)});
    p.SetBudova(u"SO 02"_s);
    // The chapter shown is a project-wide one.
    ASSERT_EQ(p.ActiveEditor(), u"ED1"_s);
    p.FillDemoTexts(true);
    // The project-wide chapter is out of scope, and the third, though per building, has content
    // type 3 and gets no text.
    EXPECT_EQ(texts.writes, QStringList{u"B:ED2"_s});
    const QStringList lines = PlainOf(texts.stored.value(u"B:ED2"_s)).split(u'\n');
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], u"Editor: ED2"_s);
    EXPECT_EQ(lines[12], u"Objekt SO 02"_s);
    // The chapter in focus shows its own text again.
    EXPECT_EQ(p.ActiveEditor(), u"ED1"_s);
    EXPECT_TRUE(p.Document().document()->toPlainText().isEmpty());

    QStringList empty;
    p.SaveEmptyData([&](const QString& name, bool perBuilding) { empty << Texts::Key(name, perBuilding); });
    // Chapters of both scopes are named here, but again not the one with content type 3.
    EXPECT_EQ(empty, (QStringList{u"O:ED1"_s, u"B:ED2"_s}));
}

TEST_F(ReportEditTest, TheLastChapterIsFocusedByItsGuidWithItsAncestorsOpened)
{
    // Chapter 4 lies under 3, which lies under 2, so focusing it has to open more than its direct
    // parent.
    TReportEdit& p = Panel({Kapitola(1, 0, 1, u"A"_s), Kapitola(2, 0, 2, u"B"_s), Kapitola(3, 2, 1, u"B.1"_s),
                            Kapitola(4, 3, 1, u"B.1.1"_s)});
    p.SetLastEditor(u"{G4}"_s);
    EXPECT_EQ(p.LastEditor(), u"{G4}"_s);
    EXPECT_EQ(p.ActiveEditor(), u"ED4"_s);
    EXPECT_TRUE(p.Tree()->isExpanded(p.Tree()->indexFromItem(p.Item(NodeOf(u"{G2}"_s)))));
    // An unknown or empty GUID leaves the focus.
    p.SetLastEditor(u"{G9}"_s);
    p.SetLastEditor(QString());
    EXPECT_EQ(p.LastEditor(), u"{G4}"_s);
    // The name is looked up by edit name and comes without the "Nadpis" of the heading; the
    // chapter need not be the one in focus.
    EXPECT_EQ(p.NameReader(u"ED3"_s), u"B.1"_s);
}

TEST_F(ReportEditTest, ATemplateWithoutAStructureShowsNoChapters)
{
    TReportEdit& p = Panel({});
    EXPECT_EQ(p.Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(p.RVEditor()->isHidden());
    EXPECT_TRUE(p.Heading()->text().isEmpty());
    EXPECT_TRUE(p.LastEditor().isEmpty());
    // A file that does not exist is handled like a template without a structure: no chapters and
    // no exception.
    p.InitEditor(dir.filePath(u"Neni.kxt"_s));
    EXPECT_EQ(p.Tree()->topLevelItemCount(), 0);
}

} // namespace
} // namespace kx::test
