// The protocol preview: its export list and the setting behind it, the saves by entry with what
// follows them (opened, mailed, nothing), the protocol's own properties, loading it back, the
// failed save, page numbering from a start page and docking the editor.
#include "core/SettingsFixture.h"
#include "report/PdfText.h"
#include "report/ReportFixture.h"
#include "report/ReportTestUtil.h"
#include "support/Files.h"
#include "support/ui/ModalDriver.h"

#include "core/richtext/RichDocument.h"
#include "core/text/Encodings.h"
#include "platform/Mail.h"
#include "report/Contents.h"
#include "report/ReportProperties.h"
#include "report/ui/PageView.h"
#include "report/ui/PreviewForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Each test works on its own preview from Make() and reads what the preview asked of its host from
// the lists below. The active file is a name in the temporary folder; the tests never create it,
// they look at the outputs written beside it.
class PreviewFormTest : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        activeFile = dir.filePath(u"kancelare.kxc"_s);
    }

    // A preview over two report pages whose hooks record what it asks for.
    std::unique_ptr<T_PreviewForm> Make()
    {
        T_PreviewForm::tHooks hooks;
        hooks.documentText = [] { return QByteArray("[\\Objekt\\]\r\nNazev=Kanceláře\r\n"); };
        hooks.serial = [] { return 4711; };
        // The hooks write into the fixture's members, so a preview must not outlive the fixture.
        // The tests keep it in a local variable, which goes before TearDown.
        hooks.open = [this](const QString& f) { opened << f; };
        hooks.mail = [this](const MailMessage& m) {
            mails << m.subject + u'|' + m.attachment;
            return true;
        };
        hooks.posunChanged = [this](int posun) { offsets << posun; };
        auto form = std::make_unique<T_PreviewForm>(nullptr, std::move(hooks));
        BuildPages(form->Editor(), 2);
        form->SetActiveFile(activeFile);
        return form;
    }

    QString activeFile;
    QStringList opened, mails;
    QList<int> offsets;
};

// The setting is read when the preview is created, hence a new one for each case, and written as
// soon as an entry is chosen.
TEST_F(PreviewFormTest, TheExportListFollowsTheStoredEntry)
{
    struct Case
    {
        int stored; // -1: no setting
        int selected;
    };
    // With no setting, entry 1 (the RTF) is selected. The stored 3 lies past the last entry, 2,
    // and selects nothing instead of falling back to that default.
    for (const Case c : {Case{-1, 1}, Case{0, 0}, Case{2, 2}, Case{3, -1}}) {
        Free_Ini();
        // Erased in every round, so a value written for one case cannot reach the next.
        _Ini().ini().EraseSection(u"Preview"_s);
        if (c.stored >= 0)
            _Ini().WriteInteger(u"Preview"_s, u"Format"_s, c.stored);
        auto form = Make();
        EXPECT_EQ(form->Format(), c.selected) << c.stored;
    }
    auto form = Make();
    EXPECT_EQ(form->FormatList()->itemText(0), u"Kalorix protokol"_s);
    EXPECT_EQ(form->FormatList()->itemText(1), u"RichText soubor"_s);
    form->SetFormat(0);
    // The default -1 differs from the entry chosen, so a setting that was never written would fail
    // here.
    EXPECT_EQ(_Ini().ReadInteger(u"Preview"_s, u"Format"_s, -1), 0);
}

// Each entry writes its own file under the active name; a protocol is not opened, the others are;
// sending mails whatever was written.
TEST_F(PreviewFormTest, SavesByEntryAndWhatFollowsThem)
{
    auto form = Make();
    struct Case
    {
        int entry;
        QString extension;
        bool opens;
        QByteArray starts;
    };
    for (const Case& c : {Case{0, u"kxp"_s, false, QByteArray()}, Case{1, u"rtf"_s, true, "{\\rtf1"},
                          Case{2, u"pdf"_s, true, "%PDF"}}) {
        opened.clear();
        form->SetFormat(c.entry);
        const QString file = dir.filePath(u"kancelare."_s + c.extension);
        // The file of the round before has another extension and must not count as this entry's
        // output.
        EXPECT_FALSE(form->OutputExists()) << c.entry;
        form->Command(u"acSave"_s)->trigger();
        EXPECT_TRUE(QFileInfo::exists(file)) << c.entry;
        EXPECT_TRUE(form->OutputExists());
        EXPECT_TRUE(ReadBytes(file).startsWith(c.starts));
        // The list is cleared per round, so it must hold exactly this file, or nothing for the
        // protocol.
        EXPECT_EQ(opened, c.opens ? QStringList{file} : QStringList{}) << c.entry;
        EXPECT_FALSE(form->Progress()->isVisible());
    }
    form->Command(u"acSend"_s)->trigger();
    // The loop ended on entry 2, so the PDF is what goes out as the attachment.
    EXPECT_EQ(mails, QStringList{u"Požární zpráva z programu Kalorix Office.|"_s + dir.filePath(u"kancelare.pdf"_s)});

    // The note follows the entry chosen.
    QFile::remove(dir.filePath(u"kancelare.rtf"_s));
    // Just the RTF was removed. Entry 1 therefore has no output any more, while the protocol saved
    // in the first round still counts for entry 0.
    form->SetFormat(1);
    EXPECT_FALSE(form->OutputExists());
    form->SetFormat(0);
    EXPECT_TRUE(form->OutputExists());
}

// A protocol carries the calculation and, under "File", the calculation's name it was asked for;
// "Načíst zprávu" reads it back once it exists.
TEST_F(PreviewFormTest, AProtocolCarriesItsCalculationAndLoadsBack)
{
    auto form = Make();
    form->SetFormat(0);
    QAction* load = form->Command(u"acLoad"_s);
    EXPECT_FALSE(load->isEnabled());
    // Taken before saving, as the text both files must give back.
    const QString report = form->Editor().document()->toPlainText();
    form->Save();
    EXPECT_TRUE(load->isEnabled());

    RichDocument saved;
    saved.load(ReadBytes(dir.filePath(u"kancelare.kxp"_s)));
    // The bytes are those of the documentText hook, unchanged by the way through the saved
    // property, line ends and the non-ASCII letters included.
    EXPECT_EQ(KalorixDataBytes(saved.property(cKalorixData).toString()), QByteArray("[\\Objekt\\]\r\nNazev=Kanceláře\r\n"));
    const QString info = HexToString(saved.property(cKalorixInfo).toString());
    // The serial number comes from the hook. The date's value is not compared, since it depends on
    // when the test runs; the checks pin the text around it.
    EXPECT_TRUE(info.startsWith(u"Serial=4711\r\nDatum="_s)) << info.toStdString();
    EXPECT_TRUE(info.contains(u"\r\nFile=kancelare.kxc\r\nEditor="_s)) << info.toStdString();

    // With the body emptied, the report's text can come from nowhere but the loaded file.
    form->Editor().clearBody();
    ASSERT_TRUE(form->Load());
    EXPECT_EQ(form->Editor().document()->toPlainText(), report);
    form->SetFormat(1);
    EXPECT_FALSE(load->isEnabled()) << "no RTF written";
    form->Save();
    EXPECT_TRUE(load->isEnabled());
    form->Editor().clearBody();
    ASSERT_TRUE(form->Load());
    EXPECT_EQ(form->Editor().document()->toPlainText(), report) << "the report as RTF reads back";
}

// The dialog takes its title, its filter and its proposed name from the preview, and the name
// chosen there goes into the protocol itself.
TEST_F(PreviewFormTest, SaveAsAsksForTheFileAndNamesIt)
{
    auto form = Make();
    form->SetFormat(0);
    QString title, filter, proposed;
    const QString chosen = dir.filePath(u"jina zprava.kxp"_s);
    // The driver must be set up before the action, which returns only after the dialog has been
    // closed. The values read from the dialog are therefore checked afterwards.
    ModalDriver driver([&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        title = fd->windowTitle();
        filter = fd->nameFilters().join(u';');
        if (auto* edit = fd->findChild<QLineEdit*>(u"fileNameEdit"_s))
            proposed = edit->text();
        fd->selectFile(chosen);
        d->accept(); // through QDialog: the file dialog's own accept is protected
    });
    form->Command(u"acSaveAs"_s)->trigger();
    ASSERT_TRUE(driver.Seen());
    EXPECT_EQ(title, u"Uložit zprávu do souboru"_s);
    EXPECT_EQ(filter, u"Kalorix protokol (*.kxp)"_s);
    // The active file is "kancelare.kxc"; its extension is left out of the proposal.
    EXPECT_EQ(proposed, u"kancelare"_s);
    RichDocument saved;
    saved.load(ReadBytes(chosen));
    // Here the protocol names the file chosen in the dialog, where a plain save under the active
    // name records the calculation, "kancelare.kxc".
    EXPECT_TRUE(HexToString(saved.property(cKalorixInfo).toString()).contains(u"\r\nFile=jina zprava.kxp\r\n"_s));
    EXPECT_TRUE(opened.isEmpty());
}

// Each entry is saved to a place that cannot be written. The user gets an error naming the full
// file, and neither the mail nor the opening that would follow a good save takes place.
TEST_F(PreviewFormTest, AFailedSaveSaysSoAndChangesNothing)
{
    auto form = Make();
    // The folder "chybi" is never created, so writing fails for all three entries. The name has no
    // extension; the preview adds the entry's own, so entry 2 reports a file ending in
    // "zprava.pdf".
    const QString target = dir.filePath(u"chybi/zprava"_s);
    for (int entry : {0, 1, 2}) {
        form->SetFormat(entry);
        QString caption, text;
        ModalDriver driver([&](QDialog* d) {
            caption = d->windowTitle();
            // The texts of all labels are joined, so the check does not depend on which label of
            // the message box holds the message.
            for (QLabel* l : d->findChildren<QLabel*>())
                text += l->text();
            d->reject();
        });
        // Mailing is asked for, so a preview that went on after the failure would leave an entry
        // in the list of mails checked at the end.
        EXPECT_FALSE(form->SaveAndRum(target, T_PreviewForm::rtEmail));
        ASSERT_TRUE(driver.Seen());
        EXPECT_EQ(caption, u"Chyba"_s);
        const QString file = target + u'.' + T_PreviewForm::ExportFormats().at(entry).extension;
        EXPECT_TRUE(text.contains(u"Chyba při uložení souboru \"%1\""_s.arg(file))) << text.toStdString();
        EXPECT_FALSE(form->OutputExists());
        EXPECT_FALSE(form->Progress()->isVisible());
    }
    EXPECT_TRUE(mails.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// The start page shifts every page number and the page count of the outputs; RTF keeps fields.
// "Rychlý tisk" lays the report out on the paper chosen in "Vzhled stránky...", as the PDF of
// the report has it, not on the printer's default paper.
TEST_F(PreviewFormTest, QuickPrintTakesThePageSetup)
{
    QStringList hints;
    T_PreviewForm::tHooks hooks;
    // This preview is built without Make(), because it needs the hint hook to follow the printing
    // and a longer report of its own.
    hooks.hint = [&hints](const QString& text) { hints << text; };
    T_PreviewForm form(nullptr, std::move(hooks));
    // Lines enough for more landscape pages than portrait ones.
    form.Editor().setStyles(ReportStyles());
    ReportWriter w(form.Editor());
    for (int i = 1; i <= 150; ++i)
        w.para(ParaLeft).text(u"Řádek %1 zprávy"_s.arg(i));
    ModalDriver setup([](QDialog* d) {
        ASSERT_TRUE(qobject_cast<QPageSetupDialog*>(d));
        // The button is found by its object name, which stays the same whatever language the
        // dialog is shown in.
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (b->objectName() == u"landscape"_s)
                b->click();
        d->accept();
    });
    form.Command(u"acPageSetup"_s)->trigger();
    ASSERT_TRUE(setup.Seen());
    ASSERT_TRUE(form.Editor().pageSetup().landscape);
    const QString pdf = dir.filePath(u"zprava.pdf"_s);
    form.SetFormat(2);
    ASSERT_TRUE(form.SaveAndRum(pdf, T_PreviewForm::rtNone));
    // The landscape PDF gives the page count that the print has to match.
    const int pages = PdfPageCount(pdf);
    // A check of the test itself: if both orientations gave the same number of pages, the count at
    // the end could not tell which paper was used. Landscape is put back before printing.
    form.Editor().pageSetup().landscape = false;
    ASSERT_TRUE(form.SaveAndRum(pdf, T_PreviewForm::rtNone));
    ASSERT_LT(PdfPageCount(pdf), pages) << "the portrait page holds more lines";
    form.Editor().pageSetup().landscape = true;

    // Without a printer the print itself cannot start and says so; the pages are laid out first.
    ModalDriver failed([](QDialog* d) { d->reject(); });
    form.Command(u"acQuickPrint"_s)->trigger();
    // One such hint is expected for each page laid out, so their number is the print's page count,
    // known even though no printer takes the pages.
    EXPECT_EQ(hints.filter(u"Připravuji str. "_s).size(), pages) << hints.join(u", "_s).toStdString();
}

// The offset handed on is the start page less one. It is added to both the number and the count:
// with start page 3, the offset is 2, and two pages become 3 of 4 and 4 of 4.
TEST_F(PreviewFormTest, PagesAreNumberedFromTheStartPage)
{
    auto form = Make();
    EXPECT_EQ(form->StartPage()->value(), 1);
    EXPECT_EQ(form->StartPage()->minimum(), 1);
    form->StartPage()->setValue(3);
    EXPECT_EQ(form->Posun(), 2);
    // The host hears of the change once, with the offset and not the start page.
    EXPECT_EQ(offsets, QList<int>{2});

    form->SetFormat(2);
    // The name passed ends in ".kxc"; the output still lands in "kancelare.pdf", so the entry's
    // extension replaces the one given.
    ASSERT_TRUE(form->SaveAndRum(activeFile, T_PreviewForm::rtNone));
    const QStringList pages = PdfPageTexts(dir.filePath(u"kancelare.pdf"_s));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(u"Strana 3 z 4"_s)) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(u"Strana 4 z 4"_s)) << pages[1].toStdString();

    form->SetFormat(1);
    ASSERT_TRUE(form->SaveAndRum(activeFile, T_PreviewForm::rtNone));
    const QByteArray rtf = ReadBytes(dir.filePath(u"kancelare.rtf"_s));
    // A word processor numbers the pages itself, so the RTF must hold fields and not the finished
    // numbers found in the PDF.
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE}"));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}"));
    EXPECT_TRUE(opened.isEmpty());
}

// A new start page renumbers the table of contents at once; the caret stays where it was.
TEST_F(PreviewFormTest, TheContentsFollowTheStartPage)
{
    auto form = Make();
    readBody(form->Editor(), u"p 0: {toc}\np 1: A\np 1: B\n"_s);
    // The contents have to be generated once before the start page changes, with offset 0, to give
    // the numbers the test starts from.
    GenerujObsah(form->Editor(), NajdiObsah(form->Editor()), QString(), 0, {});
    // Reads the contents as "heading>page" entries joined by "|". The headings in the body hold no
    // tab, which is what keeps them out.
    const auto contents = [&] {
        QStringList lines;
        for (QTextBlock b = form->Editor().document()->begin(); b.isValid(); b = b.next())
            if (b.text().contains(u'\t'))
                lines << b.text().replace(u'\t', u'>');
        return lines.join(u'|');
    };
    ASSERT_EQ(contents(), u"A>1|B>1"_s);
    // The caret is put behind the contents, where rewriting the entries could move it. The numbers
    // 1 and 3 are equally long, so the text before the caret keeps its length and the plain
    // position can be compared.
    QTextCursor c(form->Editor().document()->lastBlock());
    form->View()->setTextCursor(c);
    const int caret = form->View()->textCursor().position();
    form->StartPage()->setValue(3);
    EXPECT_EQ(contents(), u"A>3|B>3"_s);
    EXPECT_EQ(form->View()->textCursor().position(), caret);
    form->StartPage()->setValue(1);
    EXPECT_EQ(contents(), u"A>1|B>1"_s);
    // Start page 3 gives offset 2, and going back to 1 gives 0; each change is reported once.
    EXPECT_EQ(offsets, (QList<int>{2, 0}));
}

TEST_F(PreviewFormTest, EmptyLinesGoAndPageBreaksComeAndGo)
{
    auto form = Make();
    // Adds an empty paragraph and then a closing one to the built pages, so there is surely an
    // empty line to remove and a known last line that has to survive.
    ReportWriter w(form->Editor());
    w.para(ParaLeft).text(QString());
    w.para(ParaLeft).text(u"Konec"_s);
    const auto empty = [&] {
        int n = 0;
        for (QTextBlock b = form->Editor().document()->begin(); b.isValid(); b = b.next())
            n += b.text().isEmpty() ? 1 : 0;
        return n;
    };
    // Without this, the removal could pass with nothing to do.
    ASSERT_GT(empty(), 0);
    form->Command(u"acPrazdne"_s)->trigger();
    EXPECT_EQ(empty(), 0);
    EXPECT_EQ(form->Editor().document()->firstBlock().text(), u"Kapitola 1"_s);
    EXPECT_EQ(form->Editor().document()->lastBlock().text(), u"Konec"_s);

    // The caret is set anew after the removal. Both commands act on the paragraph it stands in,
    // and a page break is a property of that paragraph's block format, not text of its own.
    QTextCursor c(form->Editor().document()->lastBlock());
    form->View()->setTextCursor(c);
    form->Command(u"acPageBreak"_s)->trigger();
    EXPECT_TRUE(RichDocument::pageBreakBefore(form->Editor().document()->lastBlock().blockFormat()));
    form->Command(u"acRemovePageBreak"_s)->trigger();
    EXPECT_FALSE(RichDocument::pageBreakBefore(form->Editor().document()->lastBlock().blockFormat()));
}

// Docked, the editor and its toolbar live in the page; the main window learns of its focus.
TEST_F(PreviewFormTest, TheEditorDocksIntoAPageAndBack)
{
    QList<QTextEdit*> focus;
    T_PreviewForm::tHooks hooks;
    hooks.editorFocus = [&](QTextEdit* e) { focus << e; };
    // The page is declared outside the inner block so that it outlives the preview; the check
    // after the block looks at what is left in it.
    QWidget page;
    auto* other = new QLineEdit(&page);
    (new QVBoxLayout(&page))->addWidget(other);
    {
        T_PreviewForm form(&page, std::move(hooks));
        EXPECT_FALSE(form.Docked());
        form.DockTo(&page);
        EXPECT_TRUE(form.Docked());
        EXPECT_TRUE(page.isAncestorOf(form.View()));
        EXPECT_TRUE(page.isAncestorOf(form.FormatList()));
        page.show();
        page.activateWindow();
        // Qt gives keyboard focus to a widget only in an active window, so the focus changes below
        // have to wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        form.View()->setFocus();
        other->setFocus();
        // Getting the focus is reported with the editor, losing it with null.
        EXPECT_EQ(focus, (QList<QTextEdit*>{form.View(), nullptr}));
        // Editing on the pages is editing the editor.
        form.SetLayout(T_PreviewForm::lyPages);
        // The widget that takes the focus here is the page view's own, yet the host is told of the
        // same editor as before.
        form.PageView()->Pages()->setFocus();
        other->setFocus();
        EXPECT_EQ(focus, (QList<QTextEdit*>{form.View(), nullptr, form.View(), nullptr}));
        form.SetLayout(T_PreviewForm::lyNormal);

        form.DockTo(nullptr);
        EXPECT_FALSE(form.Docked());
        EXPECT_TRUE(form.isAncestorOf(form.View()));
        // Docked again, so that the preview is destroyed while its editor sits in a foreign
        // parent, the case in which the editor could be left behind.
        form.DockTo(&page);
    }
    // The preview took its editor along, docked or not.
    EXPECT_FALSE(page.findChild<QTextEdit*>());
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The vertical menu browses the report: "Select" opens the search tool window, whose buttons choose
// what "Up" and "Down" jump to (pages while none is chosen); a jump with nothing more stays.
TEST_F(PreviewFormTest, BrowsingJumpsToTheItemsOfTheChosenKind)
{
    auto form = Make();
    RichDocument& doc = form->Editor();
    RichStyleTable styles = ReportStyles();
    RichParaStyle nadpis = styles.para(ParaLeft);
    nadpis.name = u"Nadpis 1"_s;
    nadpis.outlineLevel = 1;
    // The number of styles before adding is the index the new one gets.
    const int heading = styles.paraCount();
    styles.addPara(nadpis);
    // The pages from Make() are dropped, so every position below belongs to this report.
    doc.clearBody();
    doc.setStyles(styles);
    ReportWriter w(doc);
    w.para(heading).text(u"1. Úvod"_s, Heading);
    w.para(ParaLeft).text(u"Text úvodu."_s);
    w.table({{u"Místnost"_s, u"Plocha"_s}, {u"101"_s, u"20"_s}});
    w.para(ParaLeft).text(u"Text mezi tabulkami a Text za nimi."_s);
    // The second heading starts a new page, which makes it the target both when browsing by pages
    // and when browsing by headings.
    w.para(heading, true).text(u"2. Únikové cesty"_s, Heading);
    w.table({{u"Cesta"_s, u"Délka"_s}, {u"A"_s, u"39"_s}});
    form->SetLayout(T_PreviewForm::lyPages);
    form->resize(900, 700);
    form->show();

    QTextDocument* d = doc.document();
    // These lambdas find positions by text, so the expectations do not depend on character counts.
    // The search gives the first match from the start of the document.
    const auto at = [&](const QString& text) { return d->find(text).selectionStart(); };
    const auto table = [&](const QString& text) { return QTextCursor(d->find(text)).currentTable()->firstPosition(); };
    const int second = at(u"2. Únikové cesty"_s);
    const auto caret = [&] { return form->View()->textCursor().position(); };
    const auto press = [&](const char16_t* name) { form->Command(QString::fromUtf16(name))->trigger(); };

    // Pages first: the second page begins with the second heading.
    form->View()->moveCursor(QTextCursor::Start);
    press(u"acBrowseDown");
    EXPECT_EQ(caret(), second);
    // A jump with no target returns false and leaves the caret alone, which the next line checks.
    EXPECT_FALSE(form->BrowseNext(true)) << "no third page";
    EXPECT_EQ(caret(), second);
    press(u"acBrowseUp");
    EXPECT_EQ(caret(), 0);

    const auto choose = [&](const QString& button) {
        // Goes the user's way: open the tool window, press the button for the kind, and see the
        // window close by itself.
        press(u"acBrowseSelect");
        ASSERT_TRUE(form->BrowseTool()->isVisible());
        auto* b = form->BrowseTool()->findChild<QPushButton*>(u"sb"_s + button);
        ASSERT_TRUE(b) << button.toStdString();
        b->click();
        EXPECT_FALSE(form->BrowseTool()->isVisible());
    };
    choose(u"Tables"_s);
    EXPECT_EQ(form->BrowseKind(), T_PreviewForm::brTables);
    // The caret stood at 0, so the first jump down reaches the first table.
    EXPECT_EQ(caret(), table(u"Místnost"_s)) << "the button jumps at once";
    press(u"acBrowseDown");
    EXPECT_EQ(caret(), table(u"Cesta"_s));
    EXPECT_FALSE(form->BrowseNext(true));
    press(u"acBrowseUp");
    EXPECT_EQ(caret(), table(u"Místnost"_s));

    choose(u"Headlines"_s);
    // The caret was in the first table, behind the first heading, so the jump down finds the
    // second one; going up then returns to position 0.
    EXPECT_EQ(caret(), second);
    press(u"acBrowseUp");
    EXPECT_EQ(caret(), 0);

    // Find takes the selection as the text to find; the arrows find it again either way.
    QTextCursor selected = d->find(u"Text"_s);
    form->View()->setTextCursor(selected);
    QString offered;
    // Has to be ready before the Find button is pressed, since that click opens the input dialog
    // and waits for it.
    ModalDriver dialog([&](QDialog* dlg) {
        auto* input = qobject_cast<QInputDialog*>(dlg);
        ASSERT_TRUE(input);
        offered = input->textValue();
        dlg->accept();
    });
    choose(u"Find"_s);
    ASSERT_TRUE(dialog.Seen());
    EXPECT_EQ(offered, u"Text"_s);
    const int first = at(u"Text"_s);
    // "Text" occurs three times, once in the first paragraph and twice in the one between the
    // tables. The first is already selected, so the search goes on from there and lands on the
    // second; starting at first + 1 finds that same one here.
    const int middle = d->find(u"Text"_s, first + 1).selectionStart();
    EXPECT_EQ(form->View()->textCursor().selectionStart(), middle);
    press(u"acBrowseDown");
    EXPECT_EQ(form->View()->textCursor().selectionStart(), d->find(u"Text"_s, middle + 1).selectionStart());
    press(u"acBrowseUp");
    EXPECT_EQ(form->View()->textCursor().selectionStart(), middle);

    // The report holds no notes.
    choose(u"Footnote"_s);
    // The kind can be chosen even so; there is just nothing to jump to.
    EXPECT_FALSE(form->BrowseNext(true));
}

} // namespace
} // namespace kx::test
