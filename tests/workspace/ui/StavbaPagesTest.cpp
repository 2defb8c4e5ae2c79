#include "core/SettingsFixture.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "model/common/Usek.h"
#include "standards/TabulkyOdolnosti.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"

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
        SetUsageTablesAvailability([] { return true; });
    }
    void TearDown() override
    {
        window.reset();
        SetUsageTablesAvailability({});
        test::SettingsFixture::TearDown();
    }
    QString Copy(const QString& example) { return test::CopyExampleDocument(dir, example); }
    void Open(const QString& file) { test::OpenDocumentWindow(window, file); }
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
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << QStringList{t.asString(u"Nazev"), t.asString(u"PU"), t.asString(u"PU2"), t.asString(u"Objekt"),
                                t.asString(u"TabSPB"), t.asString(u"uqID")}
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
    const QString u1 = useky[0].object->GUID(), u2 = useky[1].object->GUID();
    const QString budova = window->Budovy().first()->GUID();
    tKonstrukceTables& tables = window->Stavba().Tables();
    tables.ShowAll();
    const int before = tables.tbKonstrukce.recordCount();
    EXPECT_FALSE(window->Modified());

    Add(tables.tbKonstrukce, u"Zeď \"plná\", 30 cm"_s, u1);
    Add(tables.tbKonstrukce, u"Strop"_s, u2);
    Add(tables.tbUzavery, u"Dveře EW 30"_s, u1, u2);
    EXPECT_TRUE(window->Modified()) << "a posted row marks the document changed";
    // The window answers the tables: the row's building is its compartment's.
    tables.tbKonstrukce.last();
    EXPECT_EQ(tables.tbKonstrukce.asString(u"Objekt"), budova);
    const QStringList konstrukce = Rows(tables.tbKonstrukce), uzavery = Rows(tables.tbUzavery);
    ASSERT_EQ(konstrukce.size(), before + 2);

    window->Save(false);
    EXPECT_FALSE(window->Modified());
    Open(file);
    tKonstrukceTables& reopened = window->Stavba().Tables();
    reopened.ShowAll();
    EXPECT_EQ(Rows(reopened.tbKonstrukce), konstrukce);
    EXPECT_EQ(Rows(reopened.tbUzavery), uzavery);
    EXPECT_FALSE(window->Modified()) << "reading the tables is no change";
    EXPECT_EQ(window->Stavba().KonstrukcePage()->grMaterial()->model()->rowCount(), reopened.tbKonstrukce.recordCount());
}

} // namespace
