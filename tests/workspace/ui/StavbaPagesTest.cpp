/*
 * Opens an example document in a real calculation window and checks the building pages: the order
 * of the tabs, the construction tables, the data of each building and its category. Changes are
 * made through the page or the tables, then read back from the controls and, in two tests, again
 * after Save and Open. The tests also follow the window's Modified flag, which edits must set and
 * mere reading or switching must not. The window belongs to the fixture and has to be gone before
 * the settings are torn down.
 */
#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/ui/EditN.h"
#include "model/common/Usek.h"
#include "standards/TabulkyOdolnosti.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class StavbaPagesTest : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // Answers that the usage tables are available, whatever the machine holds. TearDown puts
        // an empty function back, so the answer does not leak into other tests.
        SetUsageTablesAvailability([] { return true; });
    }
    void TearDown() override
    {
        // The window goes first, while the hook and the settings it was opened with are still in
        // place.
        window.reset();
        SetUsageTablesAvailability({});
        test::SettingsFixture::TearDown();
    }
    QString Copy(const QString& example) { return test::CopyExampleDocument(dir, example); }
    void Open(const QString& file) { test::OpenDocumentWindow(window, file); }
    // Appends and posts one row. The standard is derived from the same table id, so the two fields
    // agree. An empty pu2 is not written at all.
    static void Add(MemTable& t, const QString& nazev, const QString& pu, const QString& pu2 = {})
    {
        t.append();
        t.setValue(u"Nazev", nazev);
        t.setValue(u"TabID", u"02.1.b"_s);
        t.setValue(u"TabNorma", NormaFromID(u"02.1.b"_s));
        t.setValue(u"PU", pu);
        if (!pu2.isEmpty())
            t.setValue(u"PU2", pu2);
        t.post();
    }
    // Per row: name, compartment, second compartment, building, level; every row whatever the filter.
    static QStringList Rows(MemTable& t)
    {
        // Leaves the table at its end, so a caller that needs a current row must position it
        // again. The sixth field is uqID, which means that comparing two results also compares the
        // row ids.
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringList{t.asString(u"Nazev"),  t.asString(u"PU"),     t.asString(u"PU2"),
                                t.asString(u"Objekt"), t.asString(u"TabSPB"), t.asString(u"uqID")}
                        .join(u'|');
        return rows;
    }

    std::unique_ptr<T_MainVyp> window;
};

TEST_F(StavbaPagesTest, TheConstructionAndTextPagesSitOnTheBuildingSubPages)
{
    Open(Copy(u"kancelare"_s));
    auto* pcStavba = window->findChild<QTabWidget*>(u"pcStavba"_s);
    ASSERT_NE(pcStavba, nullptr);
    QStringList tabs;
    for (int i = 0; i < pcStavba->count(); ++i)
        tabs << pcStavba->tabText(i);
    // An assertion and not an expectation, because the lines below reach the pages by index.
    ASSERT_EQ(tabs, (QStringList{u"Informace o stavbě"_s, u"Texty pro PBŘ"_s, u"Konstrukce"_s}));
    EXPECT_EQ(pcStavba->widget(2), window->Stavba().KonstrukcePage());
    EXPECT_EQ(pcStavba->widget(2)->objectName(), u"tsKonstrukceAll"_s);
    EXPECT_NE(pcStavba->widget(1)->findChild<QWidget*>(u"pnTools"_s), nullptr);
}

TEST_F(StavbaPagesTest, ConstructionRowsSurviveSaveAndReopenThroughTheWindow)
{
    const QString file = Copy(u"kancelare"_s);
    Open(file);
    const QList<tPolItem>& useky = window->Useky()->Items();
    ASSERT_GE(useky.size(), 2);
    // The ids are copied as strings, so they can be used without the list they came from.
    const QString u1 = useky[0].object->GUID(), u2 = useky[1].object->GUID();
    const QString budova = window->Budovy().first()->GUID();
    tKonstrukceTables& tables = window->Stavba().Tables();
    // Called before counting, so that the count and the later comparison cover the same set of
    // rows. The check of Modified below shows that this call is no change.
    tables.ShowAll();
    const int before = tables.tbKonstrukce.recordCount();
    EXPECT_FALSE(window->Modified());

    // The quotes, the comma and the accented letter have to come through saving unharmed.
    Add(tables.tbKonstrukce, u"Zeď \"plná\", 30 cm"_s, u1);
    Add(tables.tbKonstrukce, u"Strop"_s, u2);
    Add(tables.tbUzavery, u"Dveře EW 30"_s, u1, u2);
    EXPECT_TRUE(window->Modified()) << "a posted row marks the document changed";
    // The window answers the tables: the row's building is its compartment's.
    tables.tbKonstrukce.last();
    EXPECT_EQ(tables.tbKonstrukce.asString(u"Objekt"), budova);
    const QStringList konstrukce = Rows(tables.tbKonstrukce), uzavery = Rows(tables.tbUzavery);
    // Two of the three added rows went into this table, the third into tbUzavery.
    ASSERT_EQ(konstrukce.size(), before + 2);

    window->Save(false);
    EXPECT_FALSE(window->Modified());
    Open(file);
    // Open is given the owning pointer itself, so the tables are taken from window again and the
    // older reference is not used any more.
    tKonstrukceTables& reopened = window->Stavba().Tables();
    reopened.ShowAll();
    EXPECT_EQ(Rows(reopened.tbKonstrukce), konstrukce);
    EXPECT_EQ(Rows(reopened.tbUzavery), uzavery);
    EXPECT_FALSE(window->Modified()) << "reading the tables is no change";
    EXPECT_EQ(window->Stavba().KonstrukcePage()->grMaterial()->model()->rowCount(),
              reopened.tbKonstrukce.recordCount());
}

// The height field of the building's common data.
TEditN* Vyska(T_MainVyp& w)
{
    // Looked up by object name on each call, so the result belongs to the window that is open now.
    return w.Stavba().InfoPage()->findChild<TEditN*>(u"H"_s);
}

TEST_F(StavbaPagesTest, EachBuildingKeepsItsOwnDataThroughSwitchingSavingAndReopening)
{
    const QString file = Copy(u"kancelare"_s);
    Open(file);
    TInfoStavbaPage* page = window->Stavba().InfoPage();
    tBudovyStavby& budovy = window->Stavba().Budovy();
    ASSERT_EQ(budovy.Count(), 1);
    // Type 1 lets the document hold several buildings; type 0 goes back to one and disables the
    // selector.
    page->SetTypVypoctu(1);
    // Cleared so that a mark left by the type switch cannot satisfy the check after AddBudova.
    window->wZmena(false);
    page->findChild<QLineEdit*>(u"Investor"_s)->setText(u"Obec Horní Dolní"_s);

    page->AddBudova(u"Sklad"_s);
    EXPECT_TRUE(window->Modified()) << "adding a building marks the document changed";
    EXPECT_EQ(page->cbBudovy()->currentText(), u"Sklad"_s);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 2) << "a new building starts from the design values";
    // An added building becomes the current one, so the height goes to it: 12.5 to Sklad at index
    // 1, and below 7 to Dílna at index 2.
    Vyska(*window)->SetFloat(12.5);
    page->AddBudova(u"Dílna"_s);
    Vyska(*window)->SetFloat(7);
    // Names are compared without regard to case, so both SKLAD and sklad clash with Sklad. Neither
    // refused call may leave a building behind, hence the count of three.
    EXPECT_THROW(page->AddBudova(u"SKLAD"_s), Exception);
    EXPECT_THROW(page->RenameBudova(u"sklad"_s), Exception);
    EXPECT_EQ(budovy.Names().size(), 3);
    page->SelectBudova(1);
    // Shows that entering 7 for Dílna did not touch the height of Sklad.
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 12.5);
    // The order goes from first, Sklad, Dílna to first, Dílna, Sklad. The current index has to
    // follow Sklad from 1 to 2.
    page->MoveBudova(+1);
    EXPECT_EQ(page->cbBudovy()->currentText(), u"Sklad"_s);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 12.5) << "a moved building stays current";

    window->Save(false);
    Open(file);
    TInfoStavbaPage* reopened = window->Stavba().InfoPage();
    // The first name is taken from the document itself, so the comparison really tests the count
    // and the order of the other two.
    EXPECT_EQ(window->Stavba().Budovy().Names(),
              (QStringList{window->Stavba().Budovy().At(0)->Name, u"Dílna"_s, u"Sklad"_s}));
    EXPECT_EQ(reopened->TypVypoctu(), 1);
    // The choice of the current building is saved as well, not only the data.
    EXPECT_EQ(reopened->cbBudovy()->currentText(), u"Sklad"_s);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 12.5);
    EXPECT_EQ(reopened->findChild<QLineEdit*>(u"Investor"_s)->text(), u"Obec Horní Dolní"_s);
    // After the move index 1 is Dílna, whose height is 7.
    reopened->SelectBudova(1);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 7);
    EXPECT_FALSE(window->Modified()) << "switching buildings is no change";
}

TEST_F(StavbaPagesTest, RemovingABuildingMovesItsCompartmentsToTheFirstAndShowsTheFirst)
{
    Open(Copy(u"kancelare"_s));
    TInfoStavbaPage* page = window->Stavba().InfoPage();
    tBudovyStavby& budovy = window->Stavba().Budovy();
    page->SetTypVypoctu(1);
    Vyska(*window)->SetFloat(3.5);
    page->AddBudova(u"Sklad"_s);
    page->AddBudova(u"Dílna"_s);
    Vyska(*window)->SetFloat(9);
    // Ids are taken before the removal, because it shifts the indexes: Dílna goes from 2 to 1.
    const QString prvni = budovy.At(0)->GUID(), sklad = budovy.At(1)->GUID(), dilna = budovy.At(2)->GUID();
    const QList<tPolItem>& useky = window->Useky()->Items();
    ASSERT_GE(useky.size(), 2);
    auto* u0 = dynamic_cast<tUsek*>(useky[0].object);
    auto* u1 = dynamic_cast<tUsek*>(useky[1].object);
    // One compartment sits in the building to be removed and one in a building that stays, so the
    // test can tell moving the orphans from moving everything.
    u0->SetBudova(sklad);
    u1->SetBudova(dilna);

    page->SelectBudova(1);
    page->RemoveBudova();
    EXPECT_EQ(budovy.Names().mid(1), QStringList{u"Dílna"_s});
    EXPECT_EQ(u0->Budova()->GUID(), prvni);
    EXPECT_EQ(u1->Budova()->GUID(), dilna);
    EXPECT_EQ(page->cbBudovy()->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 3.5) << "the controls show the first building";
    // Index 1 is now Dílna, and it has to bring its own 9, not the value of the removed building.
    page->SelectBudova(1);
    EXPECT_DOUBLE_EQ(Vyska(*window)->GetFloat(), 9);

    // One building for the whole construction: the first is current and the row is hidden.
    page->SetTypVypoctu(0);
    EXPECT_EQ(budovy.Index(), 0);
    EXPECT_FALSE(page->cbBudovy()->isEnabled());
}

TEST_F(StavbaPagesTest, TheCategoryOfTheCurrentBuildingFollowsItsInputsAndIsAChange)
{
    Open(Copy(u"kancelare"_s));
    TInfoStavbaPage* page = window->Stavba().InfoPage();
    EXPECT_TRUE(page->KategorieLabel().startsWith(u"KI T1 - "_s)) << page->KategorieLabel().toStdString();
    EXPECT_FALSE(window->Modified());

    // click() acts as the user would: it toggles the box and emits clicked as well as toggled.
    page->findChild<QCheckBox*>(u"KulturniPamatka"_s)->click();
    EXPECT_EQ(page->KategorieLabel(),
              u"KII T1 - kategorie stavby II, první třída využití. PBŘ se vypracovává a podléhá kontrole HZS kraje."_s);
    EXPECT_TRUE(window->Modified()) << "a new category is a change of the report's inputs";
    tBudova& first = window->Stavba().Budovy().aBudova();
    // The building stores the short code only; the sentence after it belongs to the label.
    EXPECT_EQ(first.ReadStr(u"<Kategorie>"_s), u"KII T1"_s);

    // Another building shows its own category, and the first keeps its own.
    page->SetTypVypoctu(1);
    page->AddBudova(u"Sklad"_s);
    // The new building starts from its own inputs: the ticked box of the first one is not carried
    // over.
    EXPECT_TRUE(page->KategorieLabel().startsWith(u"KI T1 - "_s));
    page->SelectBudova(0);
    EXPECT_TRUE(page->KategorieLabel().startsWith(u"KII T1 - "_s));
}

} // namespace
