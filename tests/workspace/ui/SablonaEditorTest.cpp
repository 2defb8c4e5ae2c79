// The template editor as an engineer uses it: a new template written from an empty page with
// keys and the ribbon's commands only, saved, and the report of an example generated from it
// to PDF; markers that one key cannot break; a template opened from a calculation window.
#include "core/SettingsFixture.h"
#include "report/PdfText.h"
#include "support/ui/ModalDriver.h"
#include "workspace/ui/WindowFixture.h"

#include "core/richtext/RichDocument.h"
#include "core/template/EditInterfaces.h"
#include "core/text/TextFile.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/CarriedTemplates.h"
#include "report/Generator.h"
#include "report/Markers.h"
#include "report/PdfOutput.h"
#include "report/ReportItems.h"
#include "report/ui/Editor.h"
#include "standards/StandardsTables.h"
#include "workspace/report/Generovani.h"
#include "workspace/report/ReportSource.h"
#include "workspace/report/SouhrnBudov.h"
#include "workspace/ui/MainVyp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class Host : public ICalcWindowHost
{
public:
    QString TemplateFolder() const override { return Templates; }
    QString CurrentTemplate() const override { return u"Kalorix Office"_s; }
    QString Templates;
};

void trigger(T_Editor& editor, const QString& name)
{
    QAction* a = editor.Action(name);
    ASSERT_TRUE(a) << name.toStdString();
    ASSERT_TRUE(a->isEnabled()) << name.toStdString();
    a->trigger();
    QCoreApplication::processEvents();
}

void pickStyle(T_Editor& editor, const QString& name)
{
    auto* combo = editor.findChild<QComboBox*>(u"cbStyl"_s);
    ASSERT_TRUE(combo);
    const int i = combo->findText(name, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << name.toStdString();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
}

// Typed key by key, letters beyond ASCII as the keyboard sends them.
void type(T_Editor& editor, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, ch == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, ch == u' ' ? Qt::Key_Space : Qt::Key_unknown, Qt::NoModifier,
                          QString(ch));
        QApplication::sendEvent(editor.ActiveEditor(), &press);
        QApplication::sendEvent(editor.ActiveEditor(), &release);
    }
}

void key(T_Editor& editor, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(editor.ActiveEditor(), k, m);
}

// The next file dialog takes the file.
std::unique_ptr<test::ModalDriver> fileDialog(const QString& file)
{
    return std::make_unique<test::ModalDriver>([file](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_TRUE(fd);
        fd->selectFile(file);
        static_cast<QDialog*>(fd)->accept();
    });
}

// The next dialog is confirmed with its OK button.
std::unique_ptr<test::ModalDriver> confirm()
{
    return std::make_unique<test::ModalDriver>([](QDialog* d) {
        if (auto* box = d->findChild<QDialogButtonBox*>())
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
                ok->click();
                return;
            }
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == u"OK"_s) {
                b->click();
                return;
            }
        d->accept();
    });
}

QString sectionDefinition(const QString& name, tTypeSection type, int kind)
{
    tDefine d;
    d.SetName(name);
    d.SetTypeSection(type);
    d.SetValueI(u"TypeKX"_s, kind);
    d.SetValue(u"TextS"_s, u"tabulka"_s);
    d.SetVyskaHlaviky(1);
    return d.AsText();
}

QString variableDefinition(const QString& name)
{
    tDefine d;
    d.SetName(name);
    return d.AsText();
}

class SablonaEditorTest : public test::SettingsFixture
{
protected:
    static void SetUpTestSuite() { (void)StandardsTables::instance(); }
    void TearDown() override
    {
        FreeEditor();
        test::SettingsFixture::TearDown();
    }
};

TEST_F(SablonaEditorTest, NewTemplateWrittenWithKeysAndRibbonGivesTheReport)
{
    const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
    auto doc = tDokument::Open(file);
    doc->Prepocitej();
    tReportOptions options;
    options.typProgramu = u"2025"_s;
    CalcReportSource source(tReportData::Of(*doc, file), std::move(options));
    TemplateGenerator generator(&source);
    T_Editor& editor = aEditor();
    source.Hooks().generator = &generator;
    source.Hooks().editor = &editor;
    // The section and variable dialogs answer as the engineer fills them in.
    QStringList variables{u"Page"_s, u"SPB"_s, u"Name"_s};
    source.Hooks().editSection = [](QString& define, const QString&) {
        define = sectionDefinition(u"Useky"_s, tsTable, 3);
        return true;
    };
    source.Hooks().editVariable = [&variables](QString& define, const QString&) {
        define = variableDefinition(variables.takeLast());
        return true;
    };
    editor.SetDataSource(&source);
    editor.show();
    trigger(editor, u"acNovy"_s);
    ASSERT_TRUE(editor.ActiveDocument()->document()->isEmpty());

    // Headings of levels 1 and 2, a paragraph in a chosen font.
    pickStyle(editor, u"Nadpis 1"_s);
    type(editor, u"Úvod"_s);
    key(editor, Qt::Key_Return);
    pickStyle(editor, u"Normal"_s);
    auto* font = editor.findChild<QFontComboBox*>(u"cbPismo"_s);
    ASSERT_TRUE(font);
    emit font->textActivated(u"DejaVu Serif"_s);
    type(editor, u"Zpráva o kancelářích."_s);
    key(editor, Qt::Key_Return);
    // The table of contents, then a new page.
    {
        const auto ok = confirm();
        trigger(editor, u"acVlozitObsah"_s);
    }
    trigger(editor, u"acZalomeniStranky"_s);
    pickStyle(editor, u"Nadpis 2"_s);
    type(editor, u"Požární úseky"_s);
    key(editor, Qt::Key_Return);
    pickStyle(editor, u"Normal"_s);
    // The repeat section over the compartments with a two-column table of two variables.
    trigger(editor, u"acInsertSection"_s);
    auto* picker = editor.findChild<QWidget*>(u"TableSizePicker"_s);
    ASSERT_TRUE(picker);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(18 + 9, 18 + 9)); // two rows, two columns
    QTextTable* table = editor.ActiveEditor()->textCursor().currentTable();
    ASSERT_TRUE(table);
    type(editor, u"Úsek"_s);
    key(editor, Qt::Key_Tab);
    type(editor, u"SPB"_s);
    key(editor, Qt::Key_Tab);
    trigger(editor, u"acInsertVar"_s);
    key(editor, Qt::Key_Tab);
    trigger(editor, u"acInsertVar"_s);
    key(editor, Qt::Key_Up);
    trigger(editor, u"acOpakovatZahlavi"_s);
    EXPECT_EQ(table->format().headerRowCount(), 1);
    // After the section: a picture.
    key(editor, Qt::Key_End, Qt::ControlModifier);
    const QString picture = dir.filePath(u"plan.png"_s);
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    ASSERT_TRUE(image.save(picture));
    {
        const auto pick = fileDialog(picture);
        trigger(editor, u"acVlozitObrazek"_s);
    }
    // The header with the page field.
    trigger(editor, u"acUpravitZahlavi"_s);
    ASSERT_EQ(editor.EditedPart(), 1);
    type(editor, u"Zpráva PBŘ – strana "_s);
    trigger(editor, u"acInsertVar"_s);
    trigger(editor, u"acUpravitDokument"_s);
    EXPECT_TRUE(variables.isEmpty());

    // Saved as a template of the program.
    const QString templateFile = dir.filePath(u"moje.kxt"_s);
    {
        const auto save = fileDialog(templateFile);
        trigger(editor, u"acUlozitJako"_s);
    }
    ASSERT_TRUE(QFileInfo::exists(templateFile));
    EXPECT_FALSE(editor.ActiveDocument()->document()->isModified());
    RichDocument saved;
    saved.load(ReadFileBytes(templateFile));
    tDefineList sections;
    ASSERT_TRUE(kx::GetSectionsList(readItems(saved.document()), sections, {}));
    EXPECT_EQ(sections.Count(), 1);
    EXPECT_FALSE(saved.header()->isEmpty());

    // The report of the example from it, as PDF.
    tSouhrnBudov(*doc).ZapisData();
    RichDocument report;
    tGenerovani(generator, source, doc->Data()).Report(templateFile, report, 0);
    const QString pdf = dir.filePath(u"zprava.pdf"_s);
    WritePdf(pdf, report);
    const QStringList pages = test::PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(u'\f');
    // Numbered headings, the contents with the real pages.
    static const QRegularExpression contents1(u"1\\. Úvod[ ·.]*1\\b"_s),
        contents2(u"1\\.1\\. Požární úseky[ ·.]*2\\b"_s);
    EXPECT_TRUE(pages[0].contains(contents1)) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(contents2)) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(u"1.1. Požární úseky"_s)) << pages[1].toStdString();
    // One table row per compartment under the head row.
    int rows = 0;
    for (const tPolItem& item : doc->Useky().Items()) {
        EXPECT_TRUE(all.contains(item.object->Name)) << item.object->Name.toStdString();
        ++rows;
    }
    ASSERT_GT(rows, 1);
    EXPECT_EQ(all.count(u"Úsek"_s), 1) << "the head row once";
    // The header on every page with its number.
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(u"Zpráva PBŘ – strana %1"_s.arg(i + 1))) << i << pages[i].toStdString();
    editor.SetDataSource(nullptr);
}

// One Backspace or Delete beside a marker leaves it: the sections stay paired.
TEST_F(SablonaEditorTest, OneKeyNeverBreaksAMarker)
{
    T_Editor& editor = aEditor();
    editor.show();
    RichDocument& doc = *editor.ActiveDocument();
    QTextCursor c(doc.document());
    const MarkerStyles styles = MakeMarkerStyles(doc.styles());
    doc.insertText(c, u"a"_s, 0);
    doc.insertLabel(c, CreateSection(u"S"_s, u"S\r\nTypeS=0"_s, u"Sekce S"_s, true, tsStatic, styles));
    doc.insertText(c, u"b"_s, 0);
    doc.insertLabel(c, CreateSection(u"S"_s, u"S\r\nTypeS=0"_s, u"Sekce S"_s, false, tsStatic, styles));
    doc.insertText(c, u"c"_s, 0);
    QTextEdit* edit = editor.ActiveEditor();
    const auto balanced = [&] {
        tDefineList list;
        return kx::GetSectionsList(readItems(doc.document()), list, {}) && list.Count() == 1;
    };
    struct Case
    {
        int position;
        Qt::Key key;
    };
    // Right after the start marker, right before the end marker, between marker and text.
    for (const Case k :
         {Case{2, Qt::Key_Backspace}, Case{3, Qt::Key_Delete}, Case{4, Qt::Key_Backspace}, Case{1, Qt::Key_Delete}}) {
        QTextCursor at(doc.document());
        at.setPosition(k.position);
        edit->setTextCursor(at);
        QTest::keyClick(edit, k.key);
        EXPECT_TRUE(balanced()) << k.position;
        EXPECT_EQ(doc.labels().size(), 2) << k.position;
    }
    // Typed beside a marker, text takes the text's look, not the marker's.
    QTextCursor after(doc.document());
    after.setPosition(2);
    edit->setTextCursor(after);
    QTest::keyClick(edit, Qt::Key_X, Qt::NoModifier);
    QTextCursor typed(doc.document());
    typed.setPosition(2);
    typed.setPosition(3, QTextCursor::KeepAnchor);
    EXPECT_EQ(typed.selectedText(), u"x"_s);
    EXPECT_FALSE(RichDocument::isLabel(typed.charFormat()));
    EXPECT_EQ(typed.charFormat().intProperty(RichStyleNo), 0);
    // A deliberate selection takes the marker as a whole.
    QTextCursor sel(doc.document());
    sel.setPosition(1);
    sel.setPosition(5, QTextCursor::KeepAnchor);
    edit->setTextCursor(sel);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(doc.labels().size(), 0);
}

// "Upravit šablonu" of a calculation window opens its template, not an empty document.
TEST_F(SablonaEditorTest, CalculationWindowOpensItsTemplate)
{
    Host host;
    host.Templates = dir.filePath(u"sablony"_s) + u'/';
    QDir().mkpath(host.Templates);
    for (const CarriedTemplate& t : CarriedTemplates()) {
        QFile f(host.Templates + t.fileName);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(t.bytes);
    }
    SetCalcWindowHost(&host);
    const auto unset = qScopeGuard([] { SetCalcWindowHost(nullptr); });
    const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
    std::unique_ptr<T_MainVyp> window;
    test::OpenDocumentWindow(window, file);
    window->WaitVypocet();
    QString shown;
    int blocks = 0;
    QStringList filter;
    test::ModalDriver look([&](QDialog* d) {
        auto* editor = qobject_cast<T_Editor*>(d);
        ASSERT_TRUE(editor);
        shown = editor->ActiveFile();
        blocks = editor->ActiveDocument()->document()->blockCount();
        filter << editor->Option(u"MainFilter"_s);
        editor->reject();
    });
    window->EditTemplate();
    EXPECT_TRUE(look.Seen());
    EXPECT_EQ(QFileInfo(shown).fileName(), QFileInfo(window->TemplateName()).fileName());
    EXPECT_GT(blocks, 5);
    EXPECT_TRUE(filter.value(0).contains(u"*.kxt"_s));
    window.reset();
}

} // namespace
