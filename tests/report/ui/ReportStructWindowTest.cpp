// The report-structure window over a template folder and a construction database file: the
// protection of the main template, chapters made and moved in the window, templates saved from
// them and read back by the chapter-text panel.
#include "core/SettingsFixture.h"
#include "core/richtext/RichDocument.h"
#include "database/LiteAccess.h"
#include "report/CarriedTemplates.h"
#include "report/ReportProperties.h"
#include "report/ui/ReportEdit.h"
#include "report/ui/ReportStructWindow.h"
#include "support/Files.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The database layer's resources live in its static library.
static void InitDatabaseResources()
{
    Q_INIT_RESOURCE(database);
}

namespace kx::test {
namespace {

QByteArray Carried(const QString& name)
{
    for (const CarriedTemplate& t : CarriedTemplates())
        if (t.fileName == name)
            return t.bytes;
    return {};
}

// The database's own definitions of the two report tables.
void CreateReportTables(TLiteConnection& db)
{
    InitDatabaseResources();
    QFile f(u":/database/KalorixDB.sql"_s);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(f.readAll());
    for (const QString& table : {u"ReportDefine"_s, u"ReportStruct"_s}) {
        const QRegularExpression re(u"CREATE TABLE "_s + table + u" \\(.*?\\n\\);"_s,
                                    QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = re.match(script);
        ASSERT_TRUE(m.hasMatch()) << table.toStdString();
        db.ExecText(m.captured(0));
    }
}

// Answers the name dialog: the names in turn, each confirmed; the last one must be taken.
void AnswerName(const QStringList& names, bool* refused = nullptr)
{
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dlg);
    auto* edit = dlg->findChild<QLineEdit*>(u"edNazev"_s);
    auto* ok = dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    for (const QString& n : names) {
        edit->setText(n);
        ok->click();
        if (refused && n != names.last())
            *refused = *refused && dlg->isVisible();
    }
}

void Answer(QDialog* dlg, QMessageBox::StandardButton button)
{
    auto* box = qobject_cast<QMessageBox*>(dlg);
    ASSERT_TRUE(box);
    box->button(button)->click();
}

class ReportStructWindowTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        folder = dir.path() + u"/Šablony/"_s;
        // The templates without the structure the carried one brings: these tests build their own.
        RichDocument bare;
        bare.load(Carried(u"Kalorix Office.kxt"_s));
        bare.removeProperty(cReportStruct);
        bare.removeProperty(cReportInfo);
        WriteBytes(folder + u"Kalorix Office.kxt"_s, bare.save());
        WriteBytes(folder + u"Moje.kxt"_s, bare.save());
        WriteBytes(folder + u"_Main.kxt"_s, Carried(u"_Main.kxt"_s));
        db.Open(dir.path() + u"/Kalorix.db"_s);
        CreateReportTables(db);
        db.ExecSQL(u"insert into ReportDefine (GUID, Nazev, Popis, Ikona) values (?, ?, ?, ?)"_s,
                   {u"{410F9DF1-B3C9-4F25-930D-0896668F4C66}"_s, u"BUDOVA - začátek"_s, u""_s, 2});
    }

    std::unique_ptr<TReportStruct> Window(const QString& selected, std::optional<RichStyleTable> styles = {})
    {
        ReportStructHost host;
        if (styles) {
            host.styleName = u"Moje"_s;
            host.styleSet = [styles](const QString& name) { return name == u"Moje"_s ? styles : std::nullopt; };
        }
        host.templateFolder = folder;
        host.superUser = [this] { return super; };
        host.introPage = [] { return std::optional<QByteArray>(Carried(u"Kalorix Office.kxi"_s)); };
        host.database = &db;
        auto w = std::make_unique<TReportStruct>(std::move(host), [this] { ++applied; }, [this] { ++closed; });
        w->SelectTemplate(selected);
        w->show();
        return w;
    }

    // Adds a chapter under the focused one through "Přidat".
    void AddChapter(TReportStruct& w, const QString& name)
    {
        ModalDriver d([&](QDialog*) { AnswerName({name}); });
        w.Action(u"acNew"_s)->trigger();
        ASSERT_TRUE(d.Seen());
    }

    // Adds a chapter and makes it one of its own text, as the user picks the content kind.
    int AddOwnTextChapter(TReportStruct& w, const QString& name)
    {
        AddChapter(w, name);
        auto* kind = w.findChild<QComboBox*>(u"cbTypObsahu"_s);
        kind->setCurrentIndex(ccVlastniText);
        emit kind->activated(ccVlastniText);
        return w.FocusedId();
    }

    int StoredRows() { return db.SelectValue(u"select count(*) from ReportStruct"_s).toInt(); }

    QString folder;
    TLiteConnection db;
    bool super = false;
    int applied = 0;
    int closed = 0;
};

TEST_F(ReportStructWindowTest, TheMainTemplateIsProtectedOutsideMaintainerMode)
{
    auto w = Window(u"Kalorix Office"_s);
    EXPECT_EQ(w->TemplateNames(), (QStringList{u"Kalorix Office"_s, u"Moje"_s}));
    for (const QString& a : {u"acNew"_s, u"acDel"_s, u"acUp"_s, u"acDown"_s, u"acLeft"_s, u"acRight"_s,
                             u"acDelTemplate"_s, u"acRenTemplate"_s})
        EXPECT_FALSE(w->Action(a)->isEnabled()) << a.toStdString();
    EXPECT_TRUE(w->Action(u"acAddTemplate"_s)->isEnabled());
    EXPECT_FALSE(w->Pages()->isTabVisible(2));
    EXPECT_FALSE(w->findChild<QLineEdit*>(u"edJmeno"_s)->isEnabled());

    // Another template may be changed; so may the main one in maintainer mode.
    w->SelectTemplate(u"Moje"_s);
    EXPECT_TRUE(w->Action(u"acNew"_s)->isEnabled());
    EXPECT_TRUE(w->Action(u"acDelTemplate"_s)->isEnabled());
    super = true;
    w->SelectTemplate(u"Kalorix Office"_s);
    EXPECT_TRUE(w->Action(u"acNew"_s)->isEnabled());
}

TEST_F(ReportStructWindowTest, ChaptersMadeInTheWindowReachTheChapterTextPanel)
{
    auto w = Window(u"Moje"_s);
    AddChapter(*w, u"Popis stavby"_s);
    QTest::qWait(1300);
    AddChapter(*w, u"Podrobnosti"_s);          // under the new, focused chapter
    const int child = w->FocusedId();
    EXPECT_EQ(w->Structure().Find(child)->poradi, 1000);
    // One second later the new chapter has its place among its siblings.
    QTest::qWait(1300);
    EXPECT_EQ(w->Structure().Find(child)->poradi, 1);
    EXPECT_EQ(w->Structure().Find(child)->oddil, u"1.1"_s);
    EXPECT_EQ(StoredRows(), 2);

    // The record editors post to the row; the name renames the node at once.
    auto* name = w->findChild<QLineEdit*>(u"edJmeno"_s);
    QTest::keyClicks(name, u" a tabulky"_s);
    EXPECT_EQ(w->Item(child)->text(0), u"Podrobnosti a tabulky"_s);
    w->findChild<QLineEdit*>(u"edEditor"_s)->setText(u"x"_s);
    QTest::keyClicks(w->findChild<QLineEdit*>(u"edEditor"_s), u"Y"_s);
    EXPECT_EQ(w->Structure().Find(child)->editor, u"xY"_s);
    w->findChild<QCheckBox*>(u"cbTypStavby1"_s)->setChecked(true);
    EXPECT_EQ(w->Structure().Find(child)->masks[caTypStavby], 2);
    EXPECT_TRUE(w->Action(u"acSaveTemplate"_s)->isEnabled());
    EXPECT_TRUE(w->Action(u"acInsertVariable"_s)->isEnabled());

    w->Action(u"acSaveTemplate"_s)->trigger();
    EXPECT_FALSE(w->StructChanged());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(w->Info().version, 1);
    EXPECT_TRUE(w->windowTitle().contains(u"\"Moje\" verze 1"_s)) << w->windowTitle().toStdString();
    // The time of the save in the program's Czech form, whatever the machine's locale.
    EXPECT_TRUE(QRegularExpression(uR"(naposledy uložil "[^"]*" \d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d\d:\d\d\)$)"_s)
                    .match(w->windowTitle())
                    .hasMatch())
        << w->windowTitle().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + u"__historie/Moje.kxt.~1~"_s));

    // The panel of a calculation reads the structure from the saved template.
    TReportEdit panel({}, {});
    panel.InitEditor(folder + u"Moje.kxt"_s);
    ASSERT_EQ(panel.Chapters().Nodes().size(), 2);
    EXPECT_EQ(panel.Chapters().Node(0).jmeno, u"Popis stavby"_s);
    EXPECT_EQ(panel.Tree()->topLevelItem(0)->child(0)->text(0), u"Podrobnosti a tabulky"_s);
    EXPECT_EQ(panel.Chapters().Node(1).editName, u"xY"_s);
    // Filtered by the attribute: only with more building objects.
    panel.UpdateEditor(0, 0, 0, 0);
    EXPECT_TRUE(panel.Item(1)->isHidden());
    panel.UpdateEditor(0, 0, 1, 0);
    EXPECT_FALSE(panel.Item(1)->isHidden());
}

TEST_F(ReportStructWindowTest, AnOwnTextWithTheChapterVariableGoesIntoTheTemplate)
{
    auto w = Window(u"Moje"_s);
    const int own = AddOwnTextChapter(*w, u"Vlastní"_s);
    EXPECT_FALSE(w->ChapterEditor()->isReadOnly());
    w->findChild<QLineEdit*>(u"edEditor"_s)->setText(u"Ed"_s);
    QTest::keyClicks(w->findChild<QLineEdit*>(u"edEditor"_s), u"1"_s);
    QTest::keyClicks(w->ChapterEditor(), u"Text "_s);
    w->Action(u"acInsertVariable"_s)->trigger();
    EXPECT_EQ(w->ChapterDocument().labels().size(), 3);

    // Leaving the chapter keeps its text in the row; the template carries it.
    w->Tree()->setCurrentItem(nullptr);
    AddChapter(*w, u"Další"_s);
    EXPECT_FALSE(w->Structure().Find(own)->text.isEmpty());
    w->Action(u"acSaveTemplate"_s)->trigger();
    RichDocument saved;
    saved.load(ReadBytes(folder + u"Moje.kxt"_s));
    QStringList names;
    for (const RichLabel& l : saved.labels())
        names << l.name;
    EXPECT_EQ(names.mid(0, 3), (QStringList{u"SECTION_ED1"_s, u"Ed1"_s, u"SECTION_ED1"_s}));
    EXPECT_TRUE(saved.document()->toPlainText().contains(u"Text "_s));
}

// The chapter text is edited in the host's style set; the edit bar's clear text format takes the
// text back to the set's first text style, clear format the paragraphs to its first paragraph style too.
TEST_F(ReportStructWindowTest, TheEditBarInspectsAndClearsTextOrParagraphFormatInTheHostsSet)
{
    RichStyleTable set;
    for (const auto& [name, size] : {std::pair{u"Normální"_s, 11.0}, std::pair{u"Nadpis"_s, 18.0}}) {
        RichTextStyle text;
        text.name = name;
        text.pointSize = size;
        set.addText(text);
        RichParaStyle para;
        para.name = name;
        para.spaceBefore = size;
        set.addPara(para);
    }
    auto w = Window(u"Moje"_s, set);
    auto* list = w->findChild<QComboBox*>(u"cbStyly"_s);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->itemText(1), u"Nadpis"_s);
    AddChapter(*w, u"Vlastní"_s);
    auto* kind = w->findChild<QComboBox*>(u"cbTypObsahu"_s);
    kind->setCurrentIndex(ccVlastniText);
    emit kind->activated(ccVlastniText);
    RichDocument& doc = w->ChapterDocument();
    EXPECT_EQ(doc.styles().text(1).pointSize, 18) << "the host's set";

    const auto styled = [&] {
        QTextCursor c(doc.document());
        c.select(QTextCursor::Document);
        c.setCharFormat(doc.charFormat(1));
        doc.setParaStyle(c, 1);
        w->ChapterEditor()->setTextCursor(c);
    };
    const auto styles = [&] {
        const QTextBlock b = doc.document()->firstBlock();
        return std::pair{b.begin().fragment().charFormat().property(RichStyleNo).toInt(),
                         b.blockFormat().property(RichParaStyleNo).toInt()};
    };
    // The style inspector follows the caret and the styles given.
    const auto* inspector = w->findChild<QLabel*>(u"lbStyleInspector"_s);
    ASSERT_TRUE(inspector);
    QTest::keyClicks(w->ChapterEditor(), u"Text kapitoly"_s);
    styled();
    ASSERT_EQ(styles(), (std::pair{1, 1}));
    EXPECT_EQ(inspector->text().trimmed(), u"Nadpis / Nadpis"_s);
    EXPECT_TRUE(inspector->toolTip().contains(u"Mezera před 18"_s)) << inspector->toolTip().toStdString();
    EXPECT_TRUE(inspector->toolTip().contains(u" 18 b."_s)) << inspector->toolTip().toStdString();
    w->findChild<QAction*>(u"acClearTextFormat"_s)->trigger();
    EXPECT_EQ(styles(), (std::pair{0, 1}));
    EXPECT_EQ(inspector->text().trimmed(), u"Nadpis / Normální"_s);
    EXPECT_TRUE(inspector->toolTip().contains(u" 11 b."_s)) << inspector->toolTip().toStdString();
    styled();
    w->findChild<QAction*>(u"acClearFormat"_s)->trigger();
    EXPECT_EQ(styles(), (std::pair{0, 0}));
    EXPECT_EQ(doc.document()->toPlainText(), u"Text kapitoly"_s);
}

TEST_F(ReportStructWindowTest, MovingAndDeletingChapters)
{
    auto w = Window(u"Moje"_s);
    for (const QString& n : {u"A"_s, u"B"_s, u"C"_s}) {
        w->Tree()->setCurrentItem(nullptr);
        AddChapter(*w, n);
        w->Tree()->setCurrentItem(nullptr);
    }
    // Added at the top level while nothing is focused.
    ASSERT_EQ(w->Tree()->topLevelItemCount(), 3);
    const int c = w->Structure().Rows().last().id;
    w->FocusChapter(c);
    w->Action(u"acUp"_s)->trigger();
    EXPECT_EQ(w->Tree()->topLevelItem(1)->text(0), u"C"_s);
    w->Action(u"acRight"_s)->trigger();     // under A, its previous sibling
    EXPECT_EQ(w->Tree()->topLevelItem(0)->child(0)->text(0), u"C"_s);
    EXPECT_TRUE(w->Action(u"acLeft"_s)->isEnabled());
    w->Action(u"acLeft"_s)->trigger();
    EXPECT_EQ(w->Tree()->topLevelItem(1)->text(0), u"C"_s);

    // Deleting asks, No keeps, Yes removes the chapter with what it holds.
    w->Action(u"acRight"_s)->trigger();
    w->FocusChapter(w->Structure().Rows().first().id);
    {
        ModalDriver d([](QDialog* dlg) { Answer(dlg, QMessageBox::No); });
        w->Action(u"acDel"_s)->trigger();
    }
    EXPECT_EQ(StoredRows(), 3);
    {
        ModalDriver d([](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), u"Potvrzení"_s);
            Answer(dlg, QMessageBox::Yes);
        });
        w->Action(u"acDel"_s)->trigger();
    }
    EXPECT_EQ(StoredRows(), 1);
    EXPECT_EQ(w->Tree()->topLevelItemCount(), 1);
}

TEST_F(ReportStructWindowTest, TemplatesAddedRefusingTakenNamesAndProtectedSavesGoElsewhere)
{
    super = true;
    const QByteArray mainBefore = ReadBytes(folder + u"Kalorix Office.kxt"_s);
    auto w = Window(u"Kalorix Office"_s);
    AddChapter(*w, u"Úvod"_s);
    bool refused = true;
    {
        ModalDriver d([&](QDialog*) { AnswerName({QString(), u"moje"_s, u"Nová"_s}, &refused); });
        w->Action(u"acAddTemplate"_s)->trigger();
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(w->SelectedTemplate(), u"Nová"_s);
    EXPECT_TRUE(QFileInfo::exists(folder + u"Nová.kxt"_s));

    // A template without a stored structure keeps the one in use.
    w->SelectTemplate(u"Moje"_s);
    EXPECT_EQ(w->Structure().Rows().size(), 1);

    // Out of maintainer mode the main template's changes go to another template, when asked.
    w->SelectTemplate(u"Kalorix Office"_s);
    AddChapter(*w, u"Druhý"_s);
    super = false;
    {
        ModalDriver d([](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), u"Nelze uložit"_s);
            EXPECT_TRUE(qobject_cast<QMessageBox*>(dlg)->text().contains(u"\"Moje\""_s));
            Answer(dlg, QMessageBox::Yes);
        });
        w->Action(u"acSaveTemplate"_s)->trigger();
        EXPECT_TRUE(d.Seen());
    }
    EXPECT_EQ(w->SelectedTemplate(), u"Moje"_s);
    RichDocument saved;
    saved.load(ReadBytes(folder + u"Moje.kxt"_s));
    EXPECT_FALSE(saved.property(u"ReportStruct"_s).toString().isEmpty());
    // The main template stays as it was.
    EXPECT_EQ(ReadBytes(folder + u"Kalorix Office.kxt"_s), mainBefore);
}

TEST_F(ReportStructWindowTest, RenamingMovesTheFileAndDeletingAsksFirst)
{
    auto w = Window(u"Moje"_s);
    {
        ModalDriver d([&](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), u"Přejmenování šablony \"Moje\""_s);
            AnswerName({u"Jiná"_s});
        });
        w->Action(u"acRenTemplate"_s)->trigger();
    }
    EXPECT_FALSE(QFileInfo::exists(folder + u"Moje.kxt"_s));
    EXPECT_TRUE(QFileInfo::exists(folder + u"Jiná.kxt"_s));
    EXPECT_EQ(w->TemplateNames(), (QStringList{u"Kalorix Office"_s, u"Jiná"_s}));
    EXPECT_EQ(w->SelectedTemplate(), u"Jiná"_s);
    EXPECT_EQ(applied, 1);

    {
        ModalDriver d([](QDialog* dlg) { Answer(dlg, QMessageBox::No); });
        w->Action(u"acDelTemplate"_s)->trigger();
    }
    EXPECT_TRUE(QFileInfo::exists(folder + u"Jiná.kxt"_s));
    {
        ModalDriver d([](QDialog* dlg) { Answer(dlg, QMessageBox::Yes); });
        w->Action(u"acDelTemplate"_s)->trigger();
    }
    EXPECT_FALSE(QFileInfo::exists(folder + u"Jiná.kxt"_s));
    EXPECT_EQ(w->SelectedTemplate(), u"Kalorix Office"_s);
    EXPECT_EQ(applied, 2);
    // The last template stays.
    EXPECT_FALSE(w->Action(u"acDelTemplate"_s)->isEnabled());
}

TEST_F(ReportStructWindowTest, ClosingWithChangesAsksAndCallsTheCloseProcedure)
{
    auto w = Window(u"Moje"_s);
    AddChapter(*w, u"Úvod"_s);
    {
        ModalDriver d([](QDialog* dlg) {
            EXPECT_EQ(dlg->windowTitle(), u"Pozor změny!"_s);
            Answer(dlg, QMessageBox::No);
        });
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(d.Seen());
    }
    EXPECT_EQ(closed, 1);
    // Nothing saved, but the structure in use is kept in the database.
    RichDocument file;
    file.load(ReadBytes(folder + u"Moje.kxt"_s));
    EXPECT_TRUE(file.property(u"ReportStruct"_s).toString().isEmpty());
    EXPECT_EQ(StoredRows(), 1);
}

// A chapter text typed since the last save is a change like any other: it can be saved, it keeps
// the template from being renamed under it, and choosing another template asks before dropping it.
TEST_F(ReportStructWindowTest, AChapterTextTypedAfterASaveIsAChangeOfTheStructure)
{
    auto w = Window(u"Moje"_s);
    const int own = AddOwnTextChapter(*w, u"Vlastní"_s);
    w->Action(u"acSaveTemplate"_s)->trigger();
    ASSERT_FALSE(w->StructChanged());

    QTest::keyClicks(w->ChapterEditor(), u"Psany text"_s);
    EXPECT_TRUE(w->Action(u"acSaveTemplate"_s)->isEnabled());
    EXPECT_FALSE(w->Action(u"acRenTemplate"_s)->isEnabled());

    auto* templates = w->findChild<QComboBox*>(u"cbSablona"_s);
    {
        ModalDriver d([](QDialog* dlg) {
            EXPECT_TRUE(qobject_cast<QMessageBox*>(dlg)->text().contains(u"Struktura šablony byla změněna!"_s));
            Answer(dlg, QMessageBox::Yes);
        });
        templates->setCurrentIndex(templates->findText(u"Kalorix Office"_s));
        EXPECT_TRUE(d.Seen());
    }
    RichDocument saved;
    saved.load(ReadBytes(folder + u"Moje.kxt"_s));
    EXPECT_TRUE(saved.document()->toPlainText().contains(u"Psany text"_s));

    // Back in the template, the chapter has the text.
    templates->setCurrentIndex(templates->findText(u"Moje"_s));
    ASSERT_TRUE(w->Structure().Find(own));
    ASSERT_FALSE(w->Structure().Find(own)->text.isEmpty());
    RichDocument text;
    text.load(w->Structure().Find(own)->text);
    EXPECT_TRUE(text.document()->toPlainText().contains(u"Psany text"_s));
}

// The window opens where it was closed, with the tree as wide and the page it showed; a page of
// maintainer mode is not shown once the mode is off.
TEST_F(ReportStructWindowTest, TheWindowKeepsItsPlaceTreeWidthAndPage)
{
    super = true;
    QRect placed;
    {
        auto w = Window(u"Moje"_s);
        w->setGeometry(120, 90, 1600, 800);
        QApplication::processEvents();
        auto* split = w->findChild<QSplitter*>(u"spStruktura"_s);
        split->setSizes({330, 1270});
        ASSERT_EQ(split->sizes().value(0), 330);
        w->findChild<QTabWidget*>(u"pcStruktura"_s)->setCurrentIndex(2);
        placed = w->geometry();
        EXPECT_TRUE(w->close());
    }
    {
        auto w = Window(u"Moje"_s);
        QApplication::processEvents();
        EXPECT_EQ(w->geometry(), placed);
        EXPECT_EQ(w->findChild<QSplitter*>(u"spStruktura"_s)->sizes().value(0), 330);
        EXPECT_EQ(w->findChild<QTabWidget*>(u"pcStruktura"_s)->currentIndex(), 2);
        EXPECT_TRUE(w->close());
    }
    super = false;
    auto w = Window(u"Moje"_s);
    EXPECT_EQ(w->findChild<QTabWidget*>(u"pcStruktura"_s)->currentIndex(), 0);
}

TEST_F(ReportStructWindowTest, TablesThatCannotBeOpenedAreTriedAgain)
{
    TLiteConnection empty;
    empty.Open(dir.path() + u"/Prazdna.db"_s);
    ReportStructHost host;
    host.templateFolder = folder;
    host.database = &empty;
    int asked = 0;
    // No tries again: the tables are there by then.
    ModalDriver d([&](QDialog* dlg) {
        ++asked;
        EXPECT_TRUE(qobject_cast<QMessageBox*>(dlg)->text().endsWith(u"\r\rChcete program ukončit?"_s));
        CreateReportTables(empty);
        Answer(dlg, QMessageBox::No);
    });
    TReportStruct w(std::move(host), {}, {});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.TemplateNames().size(), 2);
}

TEST(ReportStructWindow, TheBuildSwitch)
{
    EXPECT_TRUE(HasBuildSwitch({u"kalorix"_s, u"-build"_s}));
    EXPECT_TRUE(HasBuildSwitch({u"/BUILD"_s}));
    EXPECT_FALSE(HasBuildSwitch({u"build"_s, u"-builder"_s}));
}

} // namespace
} // namespace kx::test
