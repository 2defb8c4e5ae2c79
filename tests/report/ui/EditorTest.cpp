// The template editor: file formats and names, opening and saving templates with and without a
// data source, tabs, the host's options, the definition panel and the stored page configuration.
#include "core/SettingsFixture.h"
#include "support/Files.h"
#include "support/ui/ModalDriver.h"

#include "core/app/Exceptions.h"
#include "core/datafile/HistoryCopies.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/IniMain.h"
#include "report/Markers.h"
#include "report/ui/Editor.h"
#include "report/ui/EditorObsahu.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// The label before the bar is the text for the user, the patterns after it are split by
// semicolons. EditorFileFormat takes the names matching a pattern as native, and
// EditorDialogFilter rewrites the string for a Qt dialog.
const QString cKalorixFilter = u"Kalorix Templates (*.kxt)|*.kxt;*.kxp;*.kxi"_s;

// A data source that answers what the editor asks and records what it is told.
class RecordingSource final : public IDataSource
{
public:
    // Read in FillDataProperty, where true makes the source throw EAbort. A test can switch it
    // between two saves of the same document.
    bool refuseSave = false;
    // The calls in the order they came, so a test can check both what was told and what was told
    // last.
    QStringList told;

    // The answers from here to OpenSection are fixed and leave no entry in told, so that list
    // holds just the calls the tests look at.
    bool AddVariable(QString&, QString&, const QString&) override { return false; }
    bool EditVariable(QString&, QString&, const QString&) override { return false; }
    bool AddIncludeFile(QString&, QString&, const QString&) override { return false; }
    QString GetIncludeFileName(const QString&) override { return {}; }
    bool EditSection(QString&, QString&, const QString&) override { return false; }
    bool AddSection(QString&, QString&, const QString&) override { return false; }
    tTypeSection GetSectionType(const QString&) override { return tsRepeat; }
    std::unique_ptr<tDataSection> OpenSection(const QString&, tDataSection*) override { return nullptr; }
    // Only the file name is kept, because the folder is a temporary one and differs from run to
    // run.
    void OpenTemplate(const QString& f) override { told << u"open "_s + QFileInfo(f).fileName(); }
    void SaveTemplate(const QString& f) override { told << u"save "_s + QFileInfo(f).fileName(); }
    void CloseTemplate() override { told << u"close"_s; }
    void ShowDefineEditor() override { told << u"show"_s; }
    void HideDefineEditor() override { told << u"hide"_s; }
    void Log(const QString&) override {}
    void Log(const QString&, const QList<FormatArg>&) override {}
    void SetOptions(QStringList&) override {}
    void ShowPreview() override { told << u"preview"_s; }
    QByteArray GetInsertStream(const QString&, RichDocument&) override { return {}; }
    bool FillDataProperty(RichDocument& rv, const QString&) override
    {
        // Thrown before the property is set, so a refused save leaves no "Filled" in the document.
        if (refuseSave)
            throw EAbort();
        // A trace that can be found again in the written file: its presence shows that the source
        // filled the document before it was saved.
        rv.setTextProperty(u"Filled"_s, u"1"_s);
        return true;
    }
    bool OkDataProperty(const RichDocument&) override { return true; }
    bool UpdateStyle(RichDocument&) override
    {
        told << u"style"_s;
        return false;
    }
};

// A native document with one paragraph of text.
QByteArray NativeText(const QString& text, const QString& contentDef = {})
{
    // The table gets two text styles, 0 plain and 1 bold, and one paragraph style. It must be set
    // before the text goes in, since insertText names its style by the index in that table.
    RichDocument doc;
    RichStyleTable styles;
    RichTextStyle bold;
    bold.bold = true;
    styles.addText(RichTextStyle());
    styles.addText(bold);
    styles.addPara(RichParaStyle());
    doc.setStyles(styles);
    QTextCursor c(doc.document());
    doc.insertText(c, text, 1);
    // An empty definition leaves the property out altogether instead of storing an empty one.
    if (!contentDef.isEmpty())
        doc.setTextProperty(u"ContentDef"_s, contentDef);
    return doc.save();
}

QString TextOf(const T_Editor& e)
{
    return e.ActiveDocument()->document()->toPlainText();
}

// Gives each test its own settings, a temporary folder and at most one editor window. The window
// is built by Make and not by SetUp, because the tab mode has to be chosen before the window
// exists.
class EditorTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        // The window goes before the base class takes its settings down, so no editor outlives
        // them.
        editor.reset();
        SettingsFixture::TearDown();
    }

    T_Editor& Make(bool multiEdit = false)
    {
        // Written before the window is constructed, so that the new editor already finds the mode:
        // with true it shows its tabs and NewFile adds one. A second Make in a test destroys the
        // editor of the first, and references to that one are then invalid.
        _Ini().WriteBool(u"Program"_s, u"Multiedit"_s, multiEdit);
        editor = std::make_unique<T_Editor>();
        editor->SetOption({u"MainFilter="_s + cKalorixFilter, u"MainExt=kxt"_s});
        return *editor;
    }
    QString File(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    void Type(const QString& text)
    {
        // Writes through a cursor of its own at the end of the text, not through key events, so it
        // works on a window that was never shown. The insertion marks the document as modified,
        // which the tests of saving and closing rely on.
        QTextCursor c(editor->ActiveDocument()->document());
        c.movePosition(QTextCursor::End);
        c.insertText(text);
    }

    QTemporaryDir files;
    std::unique_ptr<T_Editor> editor;
};

TEST(EditorFile, FormatOfAFileName)
{
    struct Case
    {
        const char16_t* name;
        const QString filter;
        int format;
    };
    // "a.kxt" is native only if the filter lists its pattern and custom with an empty filter,
    // while .rvf and .txt need no filter. Case does not matter, as "UVOD.KXI" and "a.RTF" show. An
    // extension nobody claims, or none at all, gives the custom format.
    const Case cases[] = {
        {u"Šablona.kxt", cKalorixFilter, efNative}, {u"UVOD.KXI", cKalorixFilter, efNative},
        {u"a.rvf", QString(), efNative},            {u"a.kxt", QString(), efCustom},
        {u"a.RTF", cKalorixFilter, efRtf},          {u"a.txt", QString(), efText},
        {u"unit.PAS", QString(), efText},           {u"a.doc", cKalorixFilter, efCustom},
        {u"bez_pripony", cKalorixFilter, efCustom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EditorFileFormat(QString::fromUtf16(c.name), c.filter), c.format) << QString::fromUtf16(c.name).toStdString();
    // Qt wants the patterns in brackets and split by spaces, so the part before the bar in the
    // source string is dropped.
    EXPECT_EQ(EditorDialogFilter(cKalorixFilter), u"Kalorix Templates (*.kxt *.kxp *.kxi)"_s);
}

TEST(EditorFile, ShortenedNamesKeepDriveAndFileName)
{
    const QString sixty = u"C:\\Projekty\\Pozarni zpravy\\Rok 2026\\Bytovy dum\\Sablona01.kxt"_s;
    // Guards the premise of the case: 60 characters are over the limit, and the result below has
    // 42, made of the root, three dots and the end of the path.
    ASSERT_EQ(sixty.size(), 60);
    const QString shortName = MinimizeFileName(sixty);
    EXPECT_EQ(shortName.size(), 42);
    EXPECT_TRUE(shortName.startsWith(u"C:\\..."_s)) << shortName.toStdString();
    EXPECT_TRUE(shortName.endsWith(u"\\Bytovy dum\\Sablona01.kxt"_s)) << shortName.toStdString();
    // The path has exactly 40 characters already, so the padding adds nothing; a name of this
    // length comes back unchanged.
    const QString forty = u"C:\\Projekty\\Pozarni zpravy\\Sablona01.kxt"_s.leftJustified(40, u'x');
    EXPECT_EQ(MinimizeFileName(forty), forty);
    // Folders of this system have no drive: the name begins with the separator.
    const QString unix = u"/home/inzenyr/projekty/pozarni/zpravy/2026/Sablona.kxt"_s;
    // The cut is made by characters, not by folders: of 54 characters the root and the last 38
    // stay, with three dots between them, which gives 42 and leaves "ojekty" of "projekty".
    EXPECT_EQ(MinimizeFileName(unix), u"/...ojekty/pozarni/zpravy/2026/Sablona.kxt"_s);
}

TEST(EditorFile, TabImagesAndRecentList)
{
    EXPECT_EQ(EditorTabImage(efNative, false, false), 0);
    EXPECT_EQ(EditorTabImage(efNative, true, false), 1);
    EXPECT_EQ(EditorTabImage(efRtf, true, true), 6);
    EXPECT_EQ(EditorTabImage(3, true, false), 3);
    EXPECT_EQ(EditorTabImage(efText, true, true), 4);

    // Each line is a number, a tab and a file name. The third line has no tab and is skipped, so
    // three lines give two entries.
    QList<RecentFile> list = ParseRecentFiles(u"0\t/a/Šablona.kxt\r\n1\t/a/b.rtf\r\nchybný řádek\r\n"_s);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1], (RecentFile{1, u"/a/b.rtf"_s}));
    // Names are compared without regard to case, so this is the entry "/a/b.rtf" again: the old
    // one goes, the new spelling comes to the front and the count stays at two.
    AddRecentFile(list, {0, u"/A/B.RTF"_s});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].fileName, u"/A/B.RTF"_s);
    EXPECT_EQ(ParseRecentFiles(RecentFilesText(list)), list);
}

TEST_F(EditorTest, OpensTemplateByItsFormatAndKeepsItsStylesAndContents)
{
    T_Editor& e = Make();
    RecordingSource source;
    e.SetDataSource(&source);
    const QString kxt = File(u"Zpráva.kxt"_s, NativeText(u"Úvod zprávy"_s, u"Obsah=1"_s));
    ASSERT_TRUE(e.OpenTemplate(kxt));
    EXPECT_EQ(TextOf(e), u"Úvod zprávy"_s);
    EXPECT_EQ(e.ContentDef(), u"Obsah=1"_s);
    EXPECT_EQ(e.ActiveFile(), QFileInfo(kxt).absoluteFilePath());
    EXPECT_FALSE(e.ActiveDocument()->document()->isModified());
    // The source is asked about the styles during the opening and told of the opened file last,
    // when the document is in place.
    EXPECT_TRUE(source.told.contains(u"style"_s));
    EXPECT_EQ(source.told.last(), u"open Zpráva.kxt"_s);
    // The style set went to the registry under the template's name, marker styles included.
    RichStyleTable stored;
    // The folder differs from the one the template was opened from, yet the set is found: the key
    // is the file name alone, so templates of the same name in different folders share one style
    // set.
    ASSERT_TRUE(T_Editor::LoadStyle(stored, u"/jinde/Zpráva.kxt"_s));
    EXPECT_EQ(stored, e.ActiveDocument()->styles());
    // NativeText puts two text styles into the file, so anything above two was added on opening.
    EXPECT_GT(stored.textCount(), 2);

    // A Word file maps to the custom format, which nothing reads: the document stays.
    const QString doc = File(u"Zpráva.doc"_s, NativeText(u"jiný text"_s));
    // The bytes are a valid native document, so the refusal comes from the extension alone and not
    // from the content.
    EXPECT_FALSE(e.OpenTemplate(doc));
    EXPECT_EQ(TextOf(e), u"Úvod zprávy"_s);
    // Neither does damaged content under a template's extension.
    EXPECT_FALSE(e.OpenTemplate(File(u"Poškozená.kxt"_s, "not a document")));
    // A failed load must not leave an empty or half-read document in the window.
    EXPECT_EQ(TextOf(e), u"Úvod zprávy"_s);
    // The source lives on the stack of the test, while the editor lives until TearDown. The
    // pointer has to be taken back before the source goes out of scope, and the other tests with a
    // source end in the same way.
    e.SetDataSource(nullptr);
}

TEST_F(EditorTest, TheViewOfSystemVariablesFollowsThePageFieldsOfAnOpenedTemplate)
{
    // A template whose footer's page field shows its name, and one showing a number.
    const auto withField = [](const QString& shown) {
        RichDocument doc;
        RichStyleTable styles;
        styles.addText(RichTextStyle());
        styles.addPara(RichParaStyle());
        doc.setStyles(styles);
        QTextCursor c(doc.footer());
        doc.insertText(c, u"Strana "_s, 0);
        // The label's text is what decides the view on opening: the name in its brackets means
        // names, a plain number means numbers.
        doc.insertLabel(c, RichLabel{u"Page"_s, QString(), QString(), shown, false, 0});
        return doc.save();
    };
    const auto footerText = [](const T_Editor& e) {
        const RichDocument* doc = e.ActiveDocument();
        // A label is kept in the character format of a text fragment, so the search walks the
        // fragments of each block and returns the text of the first label, or an empty string if
        // there is none.
        for (QTextBlock b = doc->footer()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (RichDocument::isLabel(it.fragment().charFormat()))
                    return RichDocument::labelFrom(it.fragment().charFormat()).text;
        return QString();
    };
    T_Editor& e = Make();
    QAction* names = e.Action(u"acPromenne"_s);
    ASSERT_TRUE(e.OpenTemplate(File(u"Jména.kxt"_s, withField(u"‹Page›"_s))));
    // Opening sets the command's check mark from the field in the file; the second template,
    // showing "1", takes it off again.
    EXPECT_TRUE(names->isChecked());
    EXPECT_EQ(footerText(e), u"‹Page›"_s);
    ASSERT_TRUE(e.OpenTemplate(File(u"Čísla.kxt"_s, withField(u"1"_s))));
    EXPECT_FALSE(names->isChecked());
    // The command switches the footer's field too, and the template stays unmodified.
    RecordingSource source;
    // The command is enabled only while a source is set, so one is needed before it can be
    // triggered.
    e.SetDataSource(&source);
    names->trigger();
    EXPECT_EQ(footerText(e), u"‹Page›"_s);
    // Switching between names and numbers rewrites the labels, but it is a matter of view and must
    // not lead to a question about saving.
    EXPECT_FALSE(e.ActiveDocument()->document()->isModified());
    e.SetDataSource(nullptr);
}

TEST_F(EditorTest, SavingWithASourceMakesAHistoryCopyUnlessTheSourceRefuses)
{
    T_Editor& e = Make();
    RecordingSource source;
    e.SetDataSource(&source);
    const QByteArray original = NativeText(u"původní"_s);
    const QString kxt = File(u"Šablona.kxt"_s, original);
    ASSERT_TRUE(e.OpenTemplate(kxt));
    Type(u" změněný"_s);

    // The source is asked before anything is written. When it aborts, SaveFile returns false, the
    // file keeps its bytes, no history copy appears, the source is not told of a save, and the
    // document stays modified so that the edits can still be saved.
    source.refuseSave = true;
    EXPECT_FALSE(e.SaveFile());
    EXPECT_EQ(ReadBytes(kxt), original);
    EXPECT_TRUE(HistoryCopies(kxt).isEmpty());
    EXPECT_TRUE(e.ActiveDocument()->document()->isModified());
    EXPECT_FALSE(source.told.contains(u"save Šablona.kxt"_s));

    source.refuseSave = false;
    ASSERT_TRUE(e.SaveFile());
    ASSERT_EQ(HistoryCopies(kxt).size(), 1);
    // The copy holds the file as it was before this save, not the new content.
    EXPECT_EQ(ReadBytes(HistoryCopies(kxt)[0].path), original);
    RichDocument back;
    back.load(ReadBytes(kxt));
    EXPECT_EQ(back.document()->toPlainText(), u"původní změněný"_s);
    EXPECT_EQ(back.property(u"Filled"_s).toString(), u"1"_s);
    EXPECT_EQ(source.told.last(), u"save Šablona.kxt"_s);
    EXPECT_FALSE(e.ActiveDocument()->document()->isModified());
    EXPECT_EQ(e.RecentFiles().value(0).fileName, QFileInfo(kxt).absoluteFilePath());
    e.SetDataSource(nullptr);

    // Without a source the document is written as it is, without a copy.
    Type(u"!"_s);
    ASSERT_TRUE(e.SaveFile());
    // Still the one copy from the save with the source: this save added none.
    EXPECT_EQ(HistoryCopies(kxt).size(), 1);
}

TEST_F(EditorTest, HideSectionsHidesTheSectionGroupsOnly)
{
    T_Editor& e = Make();
    e.show();
    for (const QString& g : {u"grSekce"_s, u"grSchranka"_s, u"grPromenne"_s})
        ASSERT_NE(e.Group(g), nullptr) << g.toStdString();
    // The groups belong to a ribbon page, so that page is made current first. The checks use
    // isHidden, which reads the group's own state and not that of the widgets around it.
    e.Ribbon()->setCurrentWidget(e.Ribbon()->findChild<QWidget*>(u"tsSablona"_s));
    e.SetOption({u"HideSections=1"_s});
    EXPECT_TRUE(e.Group(u"grSekce"_s)->isHidden());
    EXPECT_TRUE(e.Group(u"grSchranka"_s)->isHidden());
    EXPECT_FALSE(e.Group(u"grPromenne"_s)->isHidden());
    e.SetOption({u"HideSections=0"_s});
    EXPECT_FALSE(e.Group(u"grSekce"_s)->isHidden());
    EXPECT_FALSE(e.Group(u"grSchranka"_s)->isHidden());
    // An empty option list also clears the filter that Make had set.
    e.SetOption({});
    EXPECT_TRUE(e.Option(u"MainFilter"_s).isEmpty());
}

TEST_F(EditorTest, CommandsOfTheSourceAreEnabledOnlyWithOne)
{
    T_Editor& e = Make();
    for (const QString& name : {u"acDefinice"_s, u"acPromenne"_s, u"acNahled"_s})
        EXPECT_FALSE(e.Action(name)->isEnabled()) << name.toStdString();
    RecordingSource source;
    e.SetDataSource(&source);
    for (const QString& name : {u"acDefinice"_s, u"acPromenne"_s, u"acNahled"_s})
        EXPECT_TRUE(e.Action(name)->isEnabled()) << name.toStdString();
    e.Action(u"acNahled"_s)->trigger();
    EXPECT_EQ(source.told.last(), u"preview"_s);
    // Without a docked panel the definition command asks the source.
    e.Action(u"acDefinice"_s)->trigger();
    // The command is a toggle: the first trigger asks the source to show its definition editor,
    // the second to hide it.
    e.Action(u"acDefinice"_s)->trigger();
    EXPECT_EQ(source.told.mid(source.told.size() - 2), (QStringList{u"show"_s, u"hide"_s}));
    e.SetDataSource(nullptr);
}

TEST_F(EditorTest, DocksTheDefinitionPanelAndGivesBackItsParent)
{
    T_Editor& e = Make();
    e.show();
    QWidget home;
    auto* panel = new QWidget(&home);
    // Docking moves the panel into the editor's own area and returns the parent it had, so the
    // caller can put it back later. It does not open the area; that is left to SetViewDefinice.
    EXPECT_EQ(e.DockDefineEditor(panel), &home);
    EXPECT_EQ(panel->parentWidget(), e.External());
    EXPECT_FALSE(e.External()->isVisible());
    e.SetViewDefinice(true);
    EXPECT_TRUE(e.External()->isVisible());
    EXPECT_TRUE(e.Action(u"acDefinice"_s)->isChecked());
    // The way for the panel's side to report that it was hidden: the editor then closes the area
    // and clears its own view state.
    e.DefineEditorHided();
    EXPECT_FALSE(e.ViewDefinice());
    EXPECT_FALSE(e.External()->isVisible());
    EXPECT_EQ(e.DockDefineEditor(nullptr), nullptr);
    // The caller returns the panel to its former parent itself. With nothing docked, the request
    // to show the definition below leaves the area closed.
    panel->setParent(&home);
    e.SetViewDefinice(true);
    EXPECT_FALSE(e.External()->isVisible());
}

TEST_F(EditorTest, CancelledOpenKeepsTheDocumentOrDropsItsNewTab)
{
    {
        T_Editor& e = Make(false);
        Type(u"rozepsaný text"_s);
        // The question and the file dialog come one after the other within a single OpenFile call.
        // The driver for the second is made inside the callback of the first, before "No" is
        // clicked, because that click lets OpenFile go on to the file dialog.
        std::optional<ModalDriver> dialog;
        ModalDriver question([&](QDialog* d) {
            dialog.emplace([](QDialog* f) { f->reject(); });
            for (auto* b : d->findChildren<QAbstractButton*>())
                if (b->objectName() == u"No"_s)
                    b->click();
        });
        EXPECT_FALSE(e.OpenFile());
        EXPECT_TRUE(question.Seen());
        ASSERT_TRUE(dialog && dialog->Seen());
        EXPECT_EQ(e.EditorCount(), 1);
        // "No" to saving does not yet throw the text away; it would be replaced only once a file
        // is chosen.
        EXPECT_EQ(TextOf(e), u"rozepsaný text"_s);
    }
    {
        T_Editor& e = Make(true);
        // The window is not shown in this test, so isVisible would be false; isVisibleTo asks
        // whether the tabs would show along with it.
        EXPECT_TRUE(e.Tabs()->isVisibleTo(&e));
        e.NewFile();
        ASSERT_EQ(e.EditorCount(), 2);
        ModalDriver dialog([](QDialog* f) { f->reject(); });
        EXPECT_FALSE(e.OpenFile());
        // The tab meant for the file is gone after the cancel, and the second tab is still the
        // active one.
        EXPECT_EQ(e.EditorCount(), 2);
        EXPECT_EQ(e.ActiveIndex(), 1);
    }
}

TEST_F(EditorTest, OpensFromTheDialogIntoANewTabAndClosesTabs)
{
    T_Editor& e = Make(true);
    const QString a = File(u"A.kxt"_s, NativeText(u"první"_s));
    const QString b = File(u"B.kxt"_s, NativeText(u"druhý"_s));
    ASSERT_TRUE(e.OpenTemplate(a));
    {
        ModalDriver dialog([&](QDialog* d) {
            auto* f = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(f, nullptr);
            f->selectFile(b);
            // QFileDialog declares accept as protected, so it is called through the base class,
            // where it is public. The call is virtual and still runs the file dialog's own
            // version.
            static_cast<QDialog*>(f)->accept();
        });
        ASSERT_TRUE(e.OpenFile());
    }
    ASSERT_EQ(e.EditorCount(), 2);
    EXPECT_EQ(TextOf(e), u"druhý"_s);
    EXPECT_EQ(e.Tabs()->tabText(1), u"B.kxt"_s);
    // Closing is offered while there is more than one tab; with the last one left, it is disabled
    // again below.
    EXPECT_TRUE(e.Action(u"acZavrit"_s)->isEnabled());
    // The recent list shows shortened names and opens by caption.
    EXPECT_EQ(e.RecentFiles().value(0).fileName, QFileInfo(b).absoluteFilePath());
    const QList<QAction*> entries = e.Action(u"acPosledni"_s)->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    // The entry shows the shortened name, so the full path has to be in its status tip; menus also
    // hide tool tips unless told to show them.
    EXPECT_EQ(entries[0]->text(), MinimizeFileName(QFileInfo(b).absoluteFilePath()));
    EXPECT_EQ(entries[0]->statusTip(), QFileInfo(b).absoluteFilePath());
    EXPECT_TRUE(e.Action(u"acPosledni"_s)->menu()->toolTipsVisible());

    // Close on a modified tab asks; Cancel keeps it, No drops it.
    Type(u" upraveno"_s);
    {
        ModalDriver q([](QDialog* d) { d->reject(); });
        EXPECT_FALSE(e.CloseActive());
    }
    EXPECT_EQ(e.EditorCount(), 2);
    {
        ModalDriver q([](QDialog* d) {
            for (auto* btn : d->findChildren<QAbstractButton*>())
                if (btn->objectName() == u"No"_s)
                    btn->click();
        });
        EXPECT_TRUE(e.CloseActive());
    }
    ASSERT_EQ(e.EditorCount(), 1);
    EXPECT_EQ(TextOf(e), u"první"_s);
    EXPECT_FALSE(e.Action(u"acZavrit"_s)->isEnabled());
    // Dropping the tab left the file alone. The comparison works because NativeText gives the same
    // bytes for the same text.
    EXPECT_EQ(ReadBytes(b), NativeText(u"druhý"_s));

    // The caption is matched without regard to case and leads back to the full path in the recent
    // list.
    ASSERT_TRUE(e.OpenRecent(MinimizeFileName(QFileInfo(b).absoluteFilePath()).toUpper()));
    EXPECT_EQ(TextOf(e), u"druhý"_s);
}

TEST_F(EditorTest, EditTemplateIsFalseWhenTheUserClosesTheWindow)
{
    T_Editor& e = Make();
    RecordingSource source;
    e.SetDataSource(&source);
    const QString kxt = File(u"Šablona.kxt"_s, NativeText(u"text"_s));
    // EditTemplate returns only when the window is closed, so the driver has to be ready before
    // the call. The template is unchanged, and closing it brings no question.
    ModalDriver close([](QDialog* d) { d->close(); });
    EXPECT_FALSE(e.EditTemplate(kxt));
    EXPECT_TRUE(close.Seen());
    EXPECT_EQ(source.told.last(), u"close"_s);
    // The recent list was stored on closing.
    EXPECT_TRUE(_Ini().ReadString(u"Program"_s, u"Recent"_s, {}).contains(u"Šablona.kxt"_s));
    e.SetDataSource(nullptr);
}

TEST_F(EditorTest, ClosingAsksForEveryTabAndStopsOnCancel)
{
    T_Editor& e = Make(true);
    Type(u"první"_s);
    e.NewFile();
    Type(u"druhý"_s);
    int asked = 0;
    e.show();
    {
        // The first question is answered No, the second Cancel: the window stays with one tab.
        std::optional<ModalDriver> second;
        ModalDriver first([&](QDialog* d) {
            ++asked;
            // Made before the click on "No", since that click brings up the next question at once.
            second.emplace([&](QDialog* d2) {
                ++asked;
                d2->reject();
            });
            for (auto* b : d->findChildren<QAbstractButton*>())
                if (b->objectName() == u"No"_s)
                    b->click();
        });
        e.close();
        EXPECT_TRUE(second && second->Seen());
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(e.isVisible());
    // The answers take effect one by one: the tab with the second text was dropped by "No" before
    // the cancel, and the cancel does not bring it back.
    EXPECT_EQ(e.EditorCount(), 1);
    EXPECT_EQ(TextOf(e), u"první"_s);
}

TEST_F(EditorTest, PageConfigurationGoesToTheSettingsAndBack)
{
    T_Editor& e = Make();
    RichDocument& doc = *e.ActiveDocument();
    doc.pageSetup().marginLeft = 35;
    QTextCursor h(doc.header());
    doc.insertText(h, u"Požární zpráva"_s, 0);
    doc.setTextProperty(u"ContentDef"_s, u"Urovne=3"_s);
    e.SavePageConfig(u"Uvod"_s);

    RichDocument target;
    // The page and header go into the document passed in, while the contents definition goes to
    // the editor, where ContentDef reads it.
    e.LoadPageConfig(u"Uvod"_s, &target, true);
    EXPECT_EQ(target.pageSetup().marginLeft, 35.0);
    EXPECT_EQ(target.header()->toPlainText(), u"Požární zpráva"_s);
    EXPECT_TRUE(target.footer()->isEmpty());
    EXPECT_EQ(e.ContentDef(), u"Urovne=3"_s);
    // Without the header flag the parts stay; the contents definition always follows the section.
    RichDocument plain;
    // Nothing was ever saved under this section, so the definition falls from "Urovne=3" to empty
    // even with the header flag off.
    e.LoadPageConfig(u"Prazdna"_s, &plain, false);
    EXPECT_TRUE(plain.header()->isEmpty());
    EXPECT_TRUE(e.ContentDef().isEmpty());
}

TEST_F(EditorTest, ListsAndHandsOutTheSectionsOfTheActiveTemplate)
{
    T_Editor& e = Make();
    RecordingSource source;
    e.SetDataSource(&source);
    RichDocument& doc = *e.ActiveDocument();
    RichStyleTable styles = doc.styles();
    // Adds the marker styles to the copy of the table and returns their indexes. The table must be
    // back in the document before the labels are inserted, as they refer to these indexes.
    const MarkerStyles ms = MakeMarkerStyles(styles);
    doc.setStyles(styles);
    QTextCursor c(doc.document());
    c.movePosition(QTextCursor::End);
    const QString def = u"Useky\tTypeS=1"_s;
    // A section is a pair of labels with the same name and definition, true for the opening one
    // and false for the closing one. The pair counts as one entry in the list below.
    doc.insertLabel(c, CreateSection(u"Useky"_s, def, u"Úseky"_s, true, tsRepeat, ms));
    doc.insertText(c, u"obsah úseku"_s, 0);
    doc.insertLabel(c, CreateSection(u"Useky"_s, def, u"Úseky"_s, false, tsRepeat, ms));
    c.insertBlock();
    doc.insertText(c, u"konec"_s, 0);

    tDefineList list;
    ASSERT_TRUE(e.GetSectionsList(list));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.DefName(0), u"Useky"_s);
    const QByteArray section = e.GetSection(*list.StringList(0));
    ASSERT_FALSE(section.isEmpty());
    RichDocument back;
    QTextCursor bc(back.document());
    // GetSection returns a fragment and not a whole document, so it is put in at a cursor instead
    // of being loaded.
    back.insertFragment(bc, section);
    EXPECT_TRUE(back.document()->toPlainText().contains(u"obsah úseku"_s));
    QStringList props;
    EXPECT_TRUE(e.GetTemplateProperty(props));
    e.SetDataSource(nullptr);
}

// "Obsah..." keeps a confirmed contents definition in the template; Storno changes nothing.
TEST_F(EditorTest, ContentsDefinitionCommand)
{
    T_Editor& e = Make();
    RichDocument* doc = e.ActiveDocument();
    ASSERT_TRUE(doc);
    // Cleared first, so that the flag checked later tells only what the command did.
    doc->document()->setModified(false);
    {
        ModalDriver cancel([](QDialog* d) { d->reject(); });
        e.EditContentDef();
        EXPECT_TRUE(cancel.Seen());
    }
    EXPECT_TRUE(e.ContentDef().isEmpty());
    // The property must be missing, not merely empty, after a cancel.
    EXPECT_FALSE(doc->property(u"ContentDef"_s).isValid());
    EXPECT_FALSE(doc->document()->isModified());
    {
        ModalDriver ok([](QDialog* d) {
            auto* dlg = qobject_cast<T_EditorObsahu*>(d);
            ASSERT_TRUE(dlg);
            dlg->seLevel->setValue(3);
            dlg->accept();
        });
        e.EditContentDef();
        EXPECT_TRUE(ok.Seen());
    }
    // A default definition has two levels, so three can only come from the dialog.
    EXPECT_EQ(EditorObsahu::tObsah(e.ContentDef()).Level(), 3);
    EXPECT_EQ(doc->property(u"ContentDef"_s).toString(), e.ContentDef());
    EXPECT_TRUE(doc->document()->isModified());
}

} // namespace
} // namespace kx::test
