/*
 * Drives the real main window over a copy of an example document and checks the building page as a
 * user meets it, through keys, clicks and page switches. Most tests share a fixture whose window
 * holds a counting calculation, so they can tell how often the page asks for new results without
 * calculating anything. Edits stay on the page until the compartments are shown, so a test first
 * types, then leaves the field, then switches pages, then reads the document. The last fixture
 * opens a database before the window, because the remembered lists are filled from the database's
 * settings.
 */
#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "model/base/Objekty.h"
#include "model/common/Budova.h"
#include "model/common/Usek.h"
#include "support/ui/ModalDriver.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Counts the requests instead of calculating; nothing runs in the background, so waiting returns
// at once. Tests compare Runs with an earlier reading, since opening and showing the window may
// already have asked for a run.
class Calculation : public IBackgroundCalculation
{
public:
    void StopVypocet() override { ++Stops; }
    void RunVypocet() override { ++Runs; }
    void WaitVypocet() override {}
    int Stops = 0, Runs = 0;
};

class InfoStavbaPageTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: the example document is copied into its directory.
        test::SettingsFixture::SetUp();
        test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, u"kancelare"_s));
        auto calc = std::make_unique<Calculation>();
        // The plain pointer is taken before the move, which leaves calc empty. The window owns the
        // object from then on, so calculation must not be used once the window is gone.
        calculation = calc.get();
        window->SetCalculation(std::move(calc));
        window->resize(1100, 800);
        window->show();
        window->activateWindow();
        // Typed keys and focus changes need a window that is really on the screen, and the
        // isVisible checks hold only for a shown one.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
        page = window->Stavba().InfoPage();
    }
    void TearDown() override
    {
        // The window goes first, while what the base fixture set up still stands.
        window.reset();
        test::SettingsFixture::TearDown();
    }
    TEditN* Edit(const QString& name) const { return page->findChild<TEditN*>(name); }
    QCheckBox* Check(const QString& name) const { return page->findChild<QCheckBox*>(name); }
    // Tab 1 holds the category's fields and tab 0 the common ones. A test picks the tab before it
    // types, because a field on a hidden tab does not get the focus.
    void Category() const { page->findChild<QTabWidget*>(u"pcBudova"_s)->setCurrentIndex(1); }
    void Common() const { page->findChild<QTabWidget*>(u"pcBudova"_s)->setCurrentIndex(0); }
    // Types into a field as the user does: in, select all, the text, out with Tab.
    static void Type(TEditN* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The typed text must replace the old value: without the selection, "10" typed after "0"
        // would read "010". The focus stays in the field, so a test can look at the error message
        // before calling Leave.
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
    }
    static void Leave(TEditN* field)
    {
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        // Two passes, so that work queued during the first is also done before the test reads the
        // fields.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Near the left edge, where the tick itself is drawn. The default point is the middle of the
    // widget, which in a wide box can lie beyond the caption and hit nothing.
    static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

    std::unique_ptr<T_MainVyp> window;
    Calculation* calculation = nullptr;
    TInfoStavbaPage* page = nullptr;
};

TEST_F(InfoStavbaPageTest, PersonFieldsFollowTheirTicksAndAnUntickedFieldCountsNobody)
{
    Category();
    // With nobody in the building the ticks for sleeping and assisted persons are closed; ten
    // persons open them and leave room for the five typed below.
    Type(Edit(u"NavrhPocetOsob"_s), u"0"_s);
    Leave(Edit(u"NavrhPocetOsob"_s));
    EXPECT_FALSE(Check(u"keSpanku"_s)->isEnabled()) << "no persons, no sleeping";
    EXPECT_FALSE(Check(u"SAsistenci"_s)->isEnabled());
    Type(Edit(u"NavrhPocetOsob"_s), u"10"_s);
    Leave(Edit(u"NavrhPocetOsob"_s));
    ASSERT_TRUE(Check(u"keSpanku"_s)->isEnabled());
    ASSERT_TRUE(Check(u"SAsistenci"_s)->isEnabled());

    struct Case
    {
        QString check, field;
    };
    for (const Case& c : {Case{u"keSpanku"_s, u"PocetUbOsob"_s}, Case{u"SAsistenci"_s, u"PocetAsOsob"_s}}) {
        // The field starts disabled, so the first click ticks the box and the one after typing
        // unticks it. The count must then fall from 5 to 0, not merely be greyed out with the 5
        // still in it.
        EXPECT_FALSE(Edit(c.field)->isEnabled()) << c.field.toStdString();
        Click(Check(c.check));
        ASSERT_TRUE(Edit(c.field)->isEnabled()) << c.field.toStdString();
        Type(Edit(c.field), u"5"_s);
        Leave(Edit(c.field));
        Click(Check(c.check));
        EXPECT_FALSE(Edit(c.field)->isEnabled());
        EXPECT_EQ(Edit(c.field)->GetInteger(), 0) << c.field.toStdString() << ": unticked, nobody counted";
    }
    EXPECT_TRUE(window->Modified());
}

TEST_F(InfoStavbaPageTest, CountsThatContradictEachOtherAreRefusedWithTheLimitOffered)
{
    // One contradiction: given is set to givenValue and makes the limit, then typed goes into
    // field. The message must show while the field is being edited, and offered is the text left
    // in it after the refused attempt to leave.
    struct Case
    {
        bool category;
        QString given, givenValue, field, typed, message, offered;
    };
    // The cases run in one window and build on each other. The first ends with both floor counts
    // at 3, so the second can lower NadPodl to 2 without a refusal; UzPodl typed as 1 is then
    // below 2, and 2 is offered.
    const Case cases[] = {
        {false, u"UzPodl"_s, u"3"_s, u"NadPodl"_s, u"5"_s,
         u"Počet nadzemních podlaží nemůže být větší než počet užitných podlaží!"_s, u"3"_s},
        {false, u"NadPodl"_s, u"2"_s, u"UzPodl"_s, u"1"_s,
         u"Počet užitných podlaží nemůže být menší než počet nadzemních podlaží!"_s, u"2"_s},
        {true, u"NavrhPocetOsob"_s, u"10"_s, u"PocetUbOsob"_s, u"11"_s,
         u"Počet ubytovaných osob nemůže být větší než celkový počet osob!"_s, u"10"_s},
        {true, u"NavrhPocetOsob"_s, u"10"_s, u"PocetAsOsob"_s, u"20"_s,
         u"Počet osob vyžadujících asistenci nemůže být větší než celkový počet osob!"_s, u"10"_s},
    };
    for (const Case& c : cases) {
        c.category ? Category() : Common();
        // Ticks stay from case to case, so a box is clicked only when it is unticked; a blind
        // click would switch off a field that the case needs.
        if (!c.category) {
            for (const QString& tick : {u"UzPodlU"_s, u"NadPodlU"_s})
                if (!Check(tick)->isChecked())
                    Click(Check(tick));
        } else {
            for (const QString& tick : {u"keSpanku"_s, u"SAsistenci"_s})
                if (!Check(tick)->isChecked()) {
                    // The tick can be clicked only when there are persons, so their number is
                    // filled in first.
                    Type(Edit(u"NavrhPocetOsob"_s), u"10"_s);
                    Leave(Edit(u"NavrhPocetOsob"_s));
                    Click(Check(tick));
                }
        }
        Type(Edit(c.given), c.givenValue);
        Leave(Edit(c.given));
        TEditN* field = Edit(c.field);
        // Typed without leaving: the message has to appear during the edit, and only the Leave
        // after it puts the limit in place of the text.
        Type(field, c.typed);
        EXPECT_EQ(field->ErrorText(), c.message) << c.field.toStdString();
        Leave(field);
        EXPECT_EQ(field->Text(), c.offered) << c.field.toStdString() << ": the limit is offered";
        // An allowed value lets the field go.
        Type(field, c.offered);
        Leave(field);
        EXPECT_FALSE(field->hasFocus()) << c.field.toStdString();
    }
}

TEST_F(InfoStavbaPageTest, FloorCountsOfBothPagesStayInStepAndDecideTheCategory)
{
    Common();
    for (const QString& tick : {u"UzPodlU"_s, u"NadPodlU"_s})
        if (!Check(tick)->isChecked())
            Click(Check(tick));
    // The floors above ground go down to 1 first, so that the 4 typed next cannot be refused as
    // smaller than them.
    Type(Edit(u"NadPodl"_s), u"1"_s);
    Leave(Edit(u"NadPodl"_s));
    Type(Edit(u"UzPodl"_s), u"4"_s);
    Leave(Edit(u"UzPodl"_s));
    // The floors below ground are the difference, 4 - 1 = 3, and the category page shows it
    // without having been opened.
    EXPECT_EQ(Edit(u"PocPodzPodlazi"_s)->GetInteger(), 3);
    EXPECT_EQ(Edit(u"PocNadzPodlazi"_s)->GetInteger(), 1);
    EXPECT_TRUE(page->KategorieLabel().startsWith(u"KIII"_s)) << "three floors below ground";
    EXPECT_TRUE(page->ZmenaObjektu());
    EXPECT_FALSE(Edit(u"SvVyskaPodlazi"_s)->isEnabled()) << "the clear height is for one floor only";

    Category();
    // The other direction: with none below ground and 1 above, the total on the common page
    // becomes 1 + 0 = 1, and a single floor opens the clear height again.
    Type(Edit(u"PocPodzPodlazi"_s), u"0"_s);
    Leave(Edit(u"PocPodzPodlazi"_s));
    EXPECT_EQ(Edit(u"UzPodl"_s)->GetInteger(), 1);
    EXPECT_EQ(Edit(u"NadPodl"_s)->GetInteger(), 1);
    EXPECT_TRUE(Edit(u"SvVyskaPodlazi"_s)->isEnabled());
    // The blank after "KI" matters: "KII" and "KIII" begin with the same letters and would pass
    // without it.
    EXPECT_TRUE(page->KategorieLabel().startsWith(u"KI "_s)) << page->KategorieLabel().toStdString();
}

TEST_F(InfoStavbaPageTest, ChangedBuildingDataReachTheDocumentWhenTheCompartmentsAreShown)
{
    Common();
    if (!Check(u"Hu"_s)->isChecked())
        Click(Check(u"Hu"_s));
    // Typed with a decimal comma, yet read from the building below as the number 12.5.
    Type(Edit(u"H"_s), u"12,5"_s);
    Leave(Edit(u"H"_s));
    ASSERT_TRUE(page->ZmenaObjektu());
    // Read after the edit, so that the difference counts only what the page switch starts.
    const int runs = calculation->Runs;
    // Showing the compartments hands the page's data to the building, starts the calculation and
    // clears the page's mark of a change. That cleared mark is why the second visit below starts
    // no run.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    EXPECT_EQ(calculation->Runs, runs + 1) << "one calculation with the new data";
    EXPECT_FALSE(page->ZmenaObjektu());
    tBudova& budova = window->Stavba().Budovy().aBudova();
    EXPECT_DOUBLE_EQ(budova.ReadFloat(u"H"_s), 12.5);
    // Nothing changed: showing the compartments again calculates nothing.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    EXPECT_EQ(calculation->Runs, runs + 1);
}

// The "i" beside the category explains every category and class of use, and changes nothing.
TEST_F(InfoStavbaPageTest, TheInformationButtonExplainsTheCategoriesAndClasses)
{
    Category();
    auto* info = page->findChild<QToolButton*>(u"cxButton1"_s);
    ASSERT_TRUE(info && info->isVisible());
    EXPECT_EQ(info->toolTip(), u"Zobrazí informace "_s);
    // Kept from before the click, to show that the explanation leaves the category as it was.
    const QString label = page->KategorieLabel();
    QString shown;
    {
        // The answer has to be ready before the click, because the message box keeps mouseClick
        // from returning until it is closed. The text is copied out, as ok ends with this block.
        test::Reply ok(u"OK"_s);
        QTest::mouseClick(info, Qt::LeftButton);
        shown = ok.text;
    }
    for (const QString& line :
         {u"K0 - PBŘ se nevypracovává."_s, u"KI - PBŘ se vypracovává, ale nepodléhá kontrole."_s,
          u"KII - PBŘ se vypracovává a podléhá kontrole HZS kraje."_s,
          u"KIII - PBŘ se vypracovává a podléhá kontrole MV-GŘ HZS ČR."_s, u"T1 - první třída využití"_s,
          u"T2 - druhá třída využití"_s, u"T3 - třetí třída využití"_s, u"T4 - čtvrtá třída využití"_s,
          u"T5 - pátá třída využití"_s})
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << " in " << shown.toStdString();
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(page->KategorieLabel(), label);
}

TEST_F(InfoStavbaPageTest, TheResultsOpenOnTheCalculationWithShowButtonsOnlyForManualViews)
{
    auto* pcVysledky = window->findChild<QTabWidget*>(u"pcVysledky"_s);
    // Starts from the other sub-page, so that index 0 below proves a switch and not just the
    // initial state.
    pcVysledky->setCurrentIndex(1);
    _Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, false);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    EXPECT_EQ(pcVysledky->currentIndex(), 0);
    for (const QString& name : {u"SpeedButton8"_s, u"SpeedButton9"_s})
        EXPECT_TRUE(window->findChild<QToolButton*>(name)->isVisible()) << name.toStdString();
    // "Zobrazit všechny výpočty" with automatic views shows its sub-page.
    window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    // Written while another page is shown: the buttons are checked after the next switch to the
    // results, which is when the new setting must take effect.
    _Ini().WriteBool(u"Program"_s, u"AutoTisk"_s, true);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgVysledky);
    EXPECT_FALSE(window->findChild<QToolButton*>(u"SpeedButton8"_s)->isVisible());
    QTest::mouseClick(window->findChild<QToolButton*>(u"SpeedButton10"_s), Qt::LeftButton);
    EXPECT_EQ(pcVysledky->currentIndex(), 1);
}

} // namespace

namespace {

TEST_F(InfoStavbaPageTest, TheTitlePopupMovesTheCompartmentAndItsRowsToAnotherBuilding)
{
    page->SetTypVypoctu(1);
    // The second building gives the popup somewhere to move the compartment; it becomes At(1),
    // after the document's own building.
    page->AddBudova(u"Sklad"_s);
    tBudovyStavby& budovy = window->Stavba().Budovy();
    ASSERT_EQ(budovy.Count(), 2);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    window->findChild<QListWidget*>(u"lbUseky"_s)->setCurrentRow(0);
    auto* usek = dynamic_cast<tUsek*>(window->Useky()->AktUsek());
    ASSERT_TRUE(usek);
    tKonstrukceTables& t = window->Stavba().Tables();
    // A construction row tied to the compartment by its GUID in PU. The move must also rewrite the
    // building's GUID in such rows, or they would stay with the old building.
    t.tbKonstrukce.append();
    t.tbKonstrukce.setValue(u"Nazev", u"Stěna"_s);
    t.tbKonstrukce.setValue(u"PU", usek->ReadGUID());
    t.tbKonstrukce.post();
    // Brings the buildings' lists of compartments up to date, so the check below has a known
    // start: the compartment belongs to the first building.
    budovy.UpdateBudovy(*window->Useky(), true);
    EXPECT_TRUE(budovy.At(0)->fUseky.contains(usek->Name));

    // A press on the title panel pops the buildings up, the compartment's own ticked.
    QWidget* title = window->findChild<QWidget*>(u"pnUsekTitle"_s);
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(5, 5));
    auto* menu = window->findChild<QMenu*>(u"pmBudovy"_s);
    // The menu may open only after the press has returned, hence the wait of up to a second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 1000));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    // Triggering the action directly does not close the menu as a click on it would, so it is
    // hidden by hand. The entries follow the order of the buildings: items[1] stands for At(1).
    items[1]->trigger();
    menu->hide();

    EXPECT_EQ(usek->Budova(), budovy.At(1));
    EXPECT_TRUE(window->Modified());
    const int pu = t.tbKonstrukce.fieldIndex(u"PU"), objekt = t.tbKonstrukce.fieldIndex(u"Objekt");
    // Rows of other compartments are passed over; those with this compartment's GUID must now
    // carry the second building's.
    for (int r : t.tbKonstrukce.orderedRecords(false))
        if (SameGUID(t.tbKonstrukce.storedValue(r, pu).toString(), usek->ReadGUID())) {
            EXPECT_EQ(t.tbKonstrukce.storedValue(r, objekt).toString(), budovy.At(1)->GUID());
        }
    EXPECT_TRUE(budovy.At(1)->fUseky.contains(usek->Name));
    EXPECT_FALSE(budovy.At(0)->fUseky.contains(usek->Name));
    // With several buildings the list puts the building's name before the compartment.
    EXPECT_TRUE(window->findChild<QListWidget*>(u"lbUseky"_s)->item(0)->text().startsWith(u"Sklad: "_s));

    // One building again: every compartment is listed under the first, and the title pops nothing.
    page->SetTypVypoctu(0);
    // The second building still exists but holds nothing, even though the compartment had just
    // been moved there.
    EXPECT_EQ(budovy.At(0)->fUseky.size(), window->Useky()->Count());
    EXPECT_TRUE(budovy.At(1)->fUseky.isEmpty());
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
}

} // namespace

namespace {

// The remembered lists live in the database's settings: a window opened over an open database.
class RememberedListsTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        // The window reads its lists from the database's settings, so it is destroyed before the
        // database module.
        window.reset();
        dm.reset();
        test::SettingsFixture::TearDown();
    }
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<T_MainVyp> window;
};

TEST_F(RememberedListsTest, TheLabelsPopupAddsAndRemovesNamesOfTheList)
{
    dm = std::make_unique<Tdm>();
    const QString db = dir.filePath(u"Kalorix.db"_s);
    ASSERT_TRUE(dm->CreateNewDatabase(db));
    dm->OpenDatabase(db, 7);
    ASSERT_NE(Dbini(), nullptr);
    // Stored as the system's comma text: names with blanks or commas quoted.
    Dbini()->WriteString(u"ComboBoxs"_s, u"Projektant"_s, ToCommaText({u"Ing. A"_s, u"Ing. B, Ph.D."_s}));
    // Opened only after the list is stored, because the combo box is expected to be filled from it
    // on opening.
    test::OpenDocumentWindow(window, test::CopyExampleDocument(dir, u"kancelare"_s));
    window->show();
    auto* combo = window->findChild<QComboBox*>(u"Projektant"_s);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    // The comma inside "Ing. B, Ph.D." must not split the name: a plain split at commas would give
    // three entries instead of two.
    ASSERT_EQ(combo->count(), 2) << items.join(u'|').toStdString();
    EXPECT_EQ(combo->itemText(1), u"Ing. B, Ph.D."_s);
    const QString stored = window->Data().ReadString(QString::fromUtf16(cObjektSection), u"Projektant"_s, QString());
    EXPECT_EQ(combo->currentText(), stored) << "the document's designer stays";

    QLabel* label = nullptr;
    // The label is found through its buddy, the combo box it belongs to, as it is the label that
    // opens the popup.
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == combo)
            label = l;
    ASSERT_TRUE(label);
    // Clicks the label and waits for the menu to show. The result can be null when no such menu is
    // found, so the first caller checks it before using the actions.
    auto popup = [&] {
        QTest::mouseClick(label, Qt::LeftButton);
        auto* menu = window->findChild<QMenu*>(u"pmProjektant"_s);
        EXPECT_TRUE(menu && QTest::qWaitFor([&] { return menu->isVisible(); }, 1000));
        return menu;
    };
    combo->setCurrentText(u"Ing. C"_s);
    QMenu* menu = popup();
    ASSERT_TRUE(menu);
    // Action 0 adds the current text and action 1 removes it. A name not yet in the list can only
    // be added; one already there can only be removed.
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_FALSE(menu->actions()[1]->isEnabled());
    menu->actions()[0]->trigger();
    menu->hide();
    EXPECT_EQ(FromCommaText(Dbini()->ReadString(u"ComboBoxs"_s, u"Projektant"_s, QString())),
              (QStringList{u"Ing. A"_s, u"Ing. B, Ph.D."_s, u"Ing. C"_s}));

    combo->setCurrentText(u"Ing. A"_s);
    menu = popup();
    EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "already in the list";
    menu->actions()[1]->trigger();
    menu->hide();
    // Removing takes out just the current name and keeps the order of the others: A, B, C becomes
    // B, C.
    EXPECT_EQ(FromCommaText(Dbini()->ReadString(u"ComboBoxs"_s, u"Projektant"_s, QString())),
              (QStringList{u"Ing. B, Ph.D."_s, u"Ing. C"_s}));
    EXPECT_EQ(combo->currentText(), u"Ing. A"_s) << "the text stays in the document";
}

} // namespace
