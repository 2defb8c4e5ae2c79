// The calculation window's chapter texts on "Texty pro PBŘ" (kept in the document, selected by the
// project's attributes, prepared for a report), the double click on the results' toolbars, the
// main window told of a copy, and the calculator key of the panel host.
#include "core/SettingsFixture.h"
#include "report/ChapterTreeFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/text/Cp1250.h"
#include "core/text/Encodings.h"
#include "model/ui/OsobaDialog.h"
#include "report/ui/ReportEdit.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/dialogs/Pracuji.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Stands in for the main window and records what the calculation window tells it. Null editors go
// into Bound too, since a null means that the toolbars were let go.
class Host : public ICalcWindowHost
{
public:
    QString TemplateFolder() const override { return Templates; }
    QString CurrentTemplate() const override { return u"Sablona"_s; }
    QTextEdit* UpdateEditor(QTextEdit* editor, bool) override
    {
        Bound << editor;
        return nullptr;
    }
    void ACChange(QWidget*) override { ++Changes; }
    QString Templates;
    QList<QTextEdit*> Bound;
    int Changes = 0;
};

// Builds a row of the chapter template. With perBuilding set, the text belongs to a single
// building and not to the whole construction.
test::ChapterRow Kapitola(int id, int poradi, const QString& name, bool perBuilding = false)
{
    test::ChapterRow r(id, 0, poradi, name);
    r.stavebniObjekt = perBuilding;
    return r;
}

class TextyPBRTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // The trailing slash belongs to the folder, and CurrentTemplate gives the base name of the
        // file written below. Host and template both have to be ready before a test opens its
        // window.
        host.Templates = dir.path() + u'/';
        SetCalcWindowHost(&host);
        test::ChapterRow jenUzemni = Kapitola(3, 3, u"Územní rozhodnutí"_s);
        // Limits the third chapter to one documentation level: it shows while the combo box is at
        // index 0 and is hidden at index 1.
        jenUzemni.masks[caStupenDokumentace] = 1;
        test::WriteStructureTemplate(dir.filePath(u"Sablona.kxt"_s),
                                     {Kapitola(1, 1, u"Popis stavby"_s), Kapitola(2, 2, u"Objekt"_s, true), jenUzemni});
    }
    void TearDown() override
    {
        // The window may call its host until it is destroyed, so it goes before the host is
        // withdrawn.
        window.reset();
        SetCalcWindowHost(nullptr);
        test::SettingsFixture::TearDown();
    }
    void Open(const QString& file) { test::OpenDocumentWindow(window, file); }
    TReportEdit& Panel() { return *window->Stavba().ReportEdit(); }
    QTabWidget* PcStavba() { return window->findChild<QTabWidget*>(u"pcStavba"_s); }
    // Undoes the stored form step by step: hexadecimal digits to a string, the string to CP1250
    // bytes, and the bytes into a document whose plain text is returned.
    static QString Plain(const QString& exchanged)
    {
        RichDocument doc;
        doc.load(StringToCp1250(HexToString(exchanged)));
        return doc.document()->toPlainText();
    }

    Host host;
    std::unique_ptr<T_MainVyp> window;
};

TEST_F(TextyPBRTest, AChapterTextIsKeptInTheDocumentAndComesBackWithItsChapter)
{
    const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
    Open(file);
    ASSERT_NE(window->Stavba().ReportEdit(), nullptr);
    EXPECT_EQ(Panel().Tree()->topLevelItemCount(), 3);
    PcStavba()->setCurrentIndex(1);
    Panel().Tree()->setCurrentItem(Panel().Item(1));
    // Item(1) is the chapter with id 2, and the id makes the key: ED2. In the same way Item(2)
    // stands for ED3.
    ASSERT_EQ(Panel().ActiveEditor(), u"ED2"_s);
    Panel().RVEditor()->setFocus();
    QTest::keyClicks(Panel().RVEditor(), u"Popis objektu"_s);
    EXPECT_TRUE(window->Modified());
    // Back on the construction data the open chapter goes into the building's section.
    PcStavba()->setCurrentIndex(0);
    const QString building = window->Budovy().value(0)->Section();
    EXPECT_EQ(Plain(window->Data().ReadString(building, u"ED2"_s, QString())), u"Popis objektu"_s);
    EXPECT_TRUE(window->Data().ReadString(u"\\Objekt\\"_s, u"ED2"_s, QString()).isEmpty());

    window->Save(false);
    Open(file);
    // The reopened panel is already on chapter 2 with its text loaded, without a click in the
    // tree.
    EXPECT_EQ(Panel().LastEditor(), u"{G2}"_s);
    EXPECT_EQ(Panel().Document().document()->toPlainText(), u"Popis objektu"_s);
    // The editor's focus binds the shared toolbars to it and lets them go again.
    PcStavba()->setCurrentIndex(1);
    // Drops what opening the window has recorded, so only the focus changes below count.
    host.Bound.clear();
    window->show();
    window->activateWindow();
    // Focus events need an active window, and activation is asynchronous, so the test waits for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Panel().RVEditor()->setFocus();
    PcStavba()->setFocus();
    EXPECT_TRUE(host.Bound.contains(Panel().RVEditor()));
    // value() also gives null for an index out of range, so the contains check above is what
    // proves that the focus was reported at all.
    EXPECT_EQ(host.Bound.value(host.Bound.size() - 1), nullptr);
}

TEST_F(TextyPBRTest, TheProjectsAttributesSelectTheChaptersAndAReportFindsAKeyForEach)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    auto* stupen = window->Stavba().InfoPage()->findChild<QComboBox*>(u"StupenDokumentace"_s);
    ASSERT_NE(stupen, nullptr);
    stupen->setCurrentIndex(1);
    EXPECT_TRUE(Panel().Item(2)->isHidden());
    stupen->setCurrentIndex(0);
    EXPECT_FALSE(Panel().Item(2)->isHidden());

    tDataFile& data = window->Data();
    // One text exists beforehand, to show that PripravTexty adds missing keys and does not
    // overwrite a present one.
    data.WriteString(u"\\Objekt\\"_s, u"ED1"_s, wsString, u"ABC"_s);
    window->Stavba().PripravTexty();
    // One building: every chapter's key in the construction's section, an existing text kept.
    EXPECT_EQ(data.ReadString(u"\\Objekt\\"_s, u"ED1"_s, QString()), u"ABC"_s);
    for (const QString& key : {u"ED2"_s, u"ED3"_s})
        EXPECT_EQ(data.DataType(u"\\Objekt\\"_s, key), dtString) << key.toStdString();
}

TEST_F(TextyPBRTest, ADoubleClickOnAResultsToolbarBringsThePageUpToDate)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    window->show();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    auto* show = window->findChild<QToolButton*>(u"SpeedButton8"_s);
    auto* bar = window->findChild<QWidget*>(u"pnZobrazitVysledek"_s);
    ASSERT_TRUE(show && bar);
    _Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, false);
    // isHidden tells the button's own state, while isVisible would also depend on its parents.
    ASSERT_TRUE(show->isHidden());
    // Two pixels inside the right edge at half height: on a bar 200 by 30 that is the point (198,
    // 15).
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, bar->height() / 2));
    EXPECT_FALSE(show->isHidden());
}

TEST_F(TextyPBRTest, ACopyTellsTheMainWindowThatPasteMayFollow)
{
    Open(test::CopyExampleDocument(dir, u"kancelare"_s));
    ASSERT_GT(window->Useky()->Items().size(), 0);
    // Choosing a room on opening already told the main window once.
    host.Changes = 0;
    window->CopyPol(2);
    // Exactly one notice per copy, neither none nor a repeated one.
    EXPECT_EQ(host.Changes, 1);
}

TEST_F(TextyPBRTest, CtrlKInThePanelHostOpensTheCalculatorEvenFromALineEdit)
{
    int opened = 0;
    OpenCalculator = [&opened] { ++opened; };
    // The global function captures the local counter by reference, so it has to be reset however
    // the test ends, including at a failed assertion.
    const auto reset = qScopeGuard([] { OpenCalculator = nullptr; });
    QWidget owner;
    auto* panel = new QWidget(&owner);
    panel->setObjectName(u"pnKalk"_s);
    auto* edit = new QLineEdit(u"12,5"_s, panel);
    (new QVBoxLayout(panel))->addWidget(edit);
    T_TempForm* form = ShowPanel(u"Panel"_s, panel, edit, 200, 80, [](T_TempForm*) {});
    // Key and focus handling is tried on a panel that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->activateWindow();
    edit->setFocus();
    // On some platforms a line edit uses Ctrl+K itself, to delete up to the end of the line. The
    // unchanged "12,5" shows that the panel host took the key first.
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(edit->text(), u"12,5"_s);
    // K without Ctrl is ordinary typing and must not open the calculator, so the count stays at 1.
    QTest::keyClick(edit, Qt::Key_K);
    EXPECT_EQ(opened, 1);
    form->close();
}

TEST_F(TextyPBRTest, TheWorkingWindowShowsTheMascot)
{
    ShowPracuji(u"soubor.kxc"_s);
    ASSERT_NE(Pracuji, nullptr);
    EXPECT_FALSE(Pracuji->Image6->pixmap().isNull());
    EXPECT_EQ(Pracuji->Image6->toolTip(), u"Tobrik je vždy připraven pomoci."_s);
    // Pracuji is a global window, so it is hidden here and not left open for the tests that
    // follow.
    HidePracuji();
}

} // namespace
