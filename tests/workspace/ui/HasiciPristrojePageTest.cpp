#include "workspace/ui/PageFixture.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/document/Dokument.h"
#include "standards/TabulkaPHP.h"
#include "workspace/dialogs/UserPHP.h"
#include "workspace/ui/editor/HasiciPristrojePage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Every input key of every section, as text: not the window's layout, nor the results, which a
// document does not keep.
QMap<QString, QString> Klice(const tDataFile& data)
{
    QMap<QString, QString> all;
    for (qsizetype s = 0; s < data.Count(); ++s) {
        const QString name = data.SectionName(s);
        if (name.compare(u"\\Desktop\\"_s, Qt::CaseInsensitive) == 0)
            continue;
        const DataSection& lines = data.Section(s);
        for (qsizetype i = 0; i < lines.Count(); ++i)
            if (!lines.Names(i).startsWith(u'<') && !lines.Names(i).startsWith(u'*'))
                all.insert(name + u'|' + lines.Names(i), lines.ValueFromIndex(i));
    }
    return all;
}

class HasiciPristrojePageTest : public test::PageFixture
{
protected:
    void SetUp() override
    {
        test::PageFixture::SetUp();
        InitTabPHP(dir.path());
    }
    void TearDown() override
    {
        test::PageFixture::TearDown();
        FreeTabPHP();
    }
    void OpenPage(const QString& example, int family)
    {
        Open(example, family);
        Page(editor->tsHasicaky);
        page = editor->HasiciPristrojePage();
        ASSERT_TRUE(page);
    }
    // The user's own extinguishers besides the built-in ones, as the settings would hold them.
    static void UserPHP(const QStringList& names)
    {
        QStringList lines;
        for (const QString& name : names)
            lines << name + u"\t2\t0\t13A"_s;
        SetTabPHP(std::make_shared<const tTabulkaPHP>(TabPHP()->WithUserPHP(lines)));
    }
    int Row(const QString& name) const
    {
        for (int r = 0; r < page->PHP->rowCount(); ++r)
            if (page->PHP->item(r, 1)->text() == name)
                return r;
        return -1;
    }
    // A count typed into the grid's cell, as a user edits it.
    void Count(int row, const QString& text)
    {
        page->PHP->setFocus();
        page->PHP->setCurrentCell(row, 0);
        QApplication::processEvents();
        // A new current cell opens its editor at once; the same cell is opened as a click does.
        if (!qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            page->PHP->editItem(page->PHP->item(row, 0));
        QApplication::processEvents();
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
    }
    void Zapnout(int typ)
    {
        Click(page->PocitatPHP);
        ASSERT_TRUE(page->TypPozaruPHP->isEnabled());
        Choose(page->TypPozaruPHP, typ);
    }

    tHasiciPristrojePage* page = nullptr;
};

// Counts entered through the grid are what the compartment stores, what the headless tool
// calculates with and what the page shows again when the document is opened anew.
TEST_F(HasiciPristrojePageTest, CountsEnteredInTheGridAreStoredAndCalculatedAsHeadless)
{
    OpenPage(u"kancelare"_s, 2);
    EXPECT_FALSE(page->TypPozaruPHP->isEnabled());
    EXPECT_FALSE(page->PHP->isEnabled());
    Zapnout(0);
    ASSERT_GE(page->PHP->rowCount(), 2);
    EXPECT_EQ(page->TypPozaruPHP->toolTip(), u"Požár pevných látek organ.původu"_s);
    const QString first = page->PHP->item(0, 1)->text();
    const QString second = page->PHP->item(1, 1)->text();
    const int hj = page->PHP->item(0, 2)->text().toInt() * 3 + page->PHP->item(1, 2)->text().toInt() * 2;
    // Letters are refused as they are typed.
    Count(0, u"x3y"_s);
    Count(1, u"2"_s);
    EXPECT_EQ(page->PHP->item(0, 0)->text(), u"3"_s);
    EXPECT_TRUE(window->Modified());
    const QString section = Usek()->Section();
    EXPECT_EQ(Data().ReadString(section, u"PHP."_s + first, {}), u"3"_s);

    window->Save(false);
    const auto saved = tDataFile::CreateFromFile(file);
    EXPECT_TRUE(saved->ReadBool(section, u"PocitatPHP"_s, false));
    EXPECT_EQ(saved->ReadInteger(section, u"TypPozaruPHP"_s, -9), 0);
    EXPECT_EQ(saved->ReadInteger(section, u"PHP.Rows"_s, -9), page->PHP->rowCount());
    EXPECT_EQ(saved->ReadString(section, u"PHP."_s + second, {}), u"2"_s);
    const QStringList row0 = FromCommaText(saved->ReadString(section, u"PHP.0"_s, {}));
    ASSERT_EQ(row0.size(), 4);
    EXPECT_EQ(row0[0], u"3"_s);
    EXPECT_EQ(row0[1], first);

    auto doc = tDokument::Open(file);
    doc->Prepocitej();
    tPol* headless = nullptr;
    for (const tPolItem& item : doc->Useky().Items())
        if (item.object->ReadGUID() == Usek()->ReadGUID())
            headless = item.object;
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->ReadInteger(u"ZadanHJ"_s), hj);

    // Opened anew, the grid shows each count under its extinguisher; a cleared count is stored
    // empty.
    Reopen(2);
    Page(editor->tsHasicaky);
    page = editor->HasiciPristrojePage();
    EXPECT_TRUE(page->PocitatPHP->isChecked());
    EXPECT_EQ(page->PHP->item(Row(first), 0)->text(), u"3"_s);
    EXPECT_EQ(page->PHP->item(Row(second), 0)->text(), u"2"_s);
    Count(Row(second), QString());
    EXPECT_EQ(Data().ReadString(section, u"PHP."_s + second, {}), QString());

    // Switched off, the class and the grid are disabled and keep their values.
    Click(page->PocitatPHP);
    EXPECT_FALSE(page->PHP->isEnabled());
    EXPECT_FALSE(page->TypPozaruPHP->isEnabled());
    Usek()->Write();
    EXPECT_EQ(Data().ReadString(section, u"PHP."_s + first, {}), u"3"_s);
    EXPECT_EQ(Data().ReadInteger(section, u"TypPozaruPHP"_s, -9), 0);
}

// The class or kind of building chooses the extra inputs and the extinguishers offered.
TEST_F(HasiciPristrojePageTest, TheKindChoosesItsInputsAndExtinguishers)
{
    struct tPripad
    {
        int typ;
        QStringList kody; // capabilities offered (empty: those of a class)
        bool ex, sklad, bezBytu, osoby, garaze;
    };
    const tPripad cases[] = {
        {0, {}, false, false, false, false, false},
        {3, {u"21A"_s, u"13A"_s}, false, false, false, false, false},
        {4, {u"34A"_s}, false, false, false, false, false},
        {5, {u"21A"_s, u"55B"_s, u"13A"_s}, true, true, true, false, false},
        {6, {u"21A"_s, u"13A"_s, u"34A"_s, u"55B"_s}, true, true, false, true, false},
        {7, {u"183B"_s}, true, false, false, false, true},
    };
    OpenPage(u"dilna"_s, 4);
    Click(page->PocitatPHP);
    for (const tPripad& c : cases) {
        SCOPED_TRACE(c.typ);
        Choose(page->TypPozaruPHP, c.typ);
        EXPECT_EQ(!page->pnPHPex->isHidden(), c.ex);
        EXPECT_EQ(!page->PlochaSkladuPHP->isHidden(), c.sklad);
        EXPECT_EQ(!page->StrojovnaVytahuPHP->isHidden(), c.sklad);
        EXPECT_EQ(!page->RozvodnaPHP->isHidden(), c.sklad);
        EXPECT_EQ(!page->PlochaBezBytuPHP->isHidden(), c.bezBytu);
        EXPECT_EQ(!page->OsobyPHP->isHidden(), c.osoby);
        EXPECT_EQ(!page->TypGarazePHP->isHidden(), c.garaze);
        EXPECT_EQ(!page->PocetStaniPHP->isHidden(), c.garaze);
        EXPECT_EQ(!page->PocPodlPHP->isHidden(), c.garaze);
        // A row of the table's A+B class whose codes ("34A,183B") include one of the kind's.
        const auto offered = [&c](const QString& schopnost) {
            for (const QString& kod : schopnost.toUpper().split(u',', Qt::SkipEmptyParts))
                if (c.kody.contains(kod.trimmed()))
                    return true;
            return false;
        };
        if (!c.kody.isEmpty()) {
            QStringList expected;
            tPHPBrowser browser(TabPHP());
            browser.SetType(tpAB);
            for (; !browser.eof(); browser.Next())
                if (offered(browser.GetRadek().HaSchop))
                    expected << browser.GetRadek().Nazev;
            EXPECT_FALSE(expected.isEmpty()) << "the carried table has extinguishers of the kind";
            QStringList shown;
            for (int r = 0; r < page->PHP->rowCount(); ++r)
                shown << page->PHP->item(r, 1)->text();
            EXPECT_EQ(shown, expected);
        }
        if (c.typ > 2) {
            EXPECT_EQ(page->TypPozaruPHP->toolTip(), u"Typ stavby"_s);
        }
    }
    // The class A rows are the table's rows of that class, every one of them.
    tPHPBrowser browser(TabPHP());
    browser.SetType(tpA);
    Choose(page->TypPozaruPHP, 0);
    EXPECT_EQ(page->PHP->rowCount(), browser.LineCount());
    // Captions only without a choice.
    page->TypPozaruPHP->setCurrentIndex(-1);
    page->TypPozaruClick();
    EXPECT_EQ(page->PHP->rowCount(), 0);
    EXPECT_EQ(page->PHP->horizontalHeaderItem(1)->text(), TabPHP()->GetPopis(1));
}

// A user extinguisher's name becomes a key of the compartment and an item of its comma lists: a
// name the document cannot hold is never offered, the others come back whole, and no other key
// of the document changes.
TEST_F(HasiciPristrojePageTest, HostileExtinguisherNamesNeverCorruptTheDocument)
{
    struct tPripad
    {
        QString name;
        bool offered;
    };
    const tPripad cases[] = {
        {u"a=b"_s, false},    {u"x]y"_s, false},  {u"[s"_s, false},    {u"l\nb"_s, false}, {u"q\"r"_s, false},
        {u"--k"_s, false},    {u"Rows"_s, false}, {u"items"_s, false}, {u"7"_s, false},    {u"c,d"_s, true},
        {u"e;f 'g'"_s, true}, {u"h\\i"_s, true},  {u"1,5"_s, true},
    };
    for (const tPripad& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(ChybaNazvuPHP(c.name).isEmpty(), c.offered);
        FreeTabPHP();
        InitTabPHP(dir.path());
        OpenPage(u"dilna"_s, 4);
        // After the settings store was made: it puts in the user's entries it holds.
        UserPHP({c.name, u"Můj"_s});
        Zapnout(0);
        ASSERT_GE(Row(u"Můj"_s), 0);
        EXPECT_EQ(Row(c.name) >= 0, c.offered);
        // A name that reads as a comment never enters the table at all.
        const bool held = TabPHP()->IndexOf(c.name) >= 0;
        EXPECT_EQ(!page->lbChybaPHP->isHidden(), !c.offered && held);
        if (!c.offered && held) {
            EXPECT_TRUE(page->lbChybaPHP->text().contains(c.name.simplified()));
        }
        Count(Row(u"Můj"_s), u"4"_s);
        if (c.offered) {
            Count(Row(c.name), u"3"_s);
            // The user's own can be changed and removed.
            page->PHP->setCurrentCell(Row(c.name), 0);
            EXPECT_TRUE(page->btEditPHP->isEnabled());
            EXPECT_TRUE(page->btDelPHP->isEnabled());
        }
        window->Save(false);
        // The document read back from its file is the document the window saved.
        const QMap<QString, QString> before = Klice(Data());
        const auto saved = tDataFile::CreateFromFile(file);
        const QMap<QString, QString> after = Klice(*saved);
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key(), u"<none>"_s), it.value()) << it.key().toStdString();
        for (auto it = after.begin(); it != after.end(); ++it)
            EXPECT_TRUE(before.contains(it.key())) << "new key " << it.key().toStdString();
        const QString section = Usek()->Section();
        EXPECT_EQ(saved->ReadString(section, u"PHP.Můj"_s, {}), u"4"_s);
        EXPECT_EQ(saved->ReadInteger(section, u"PHP.Rows"_s, -9), page->PHP->rowCount());
        const QStringList items = FromCommaText(saved->ReadString(section, u"PHP.Items"_s, {}));
        EXPECT_EQ(items.size(), page->PHP->rowCount() + 1);
        EXPECT_EQ(items.contains(c.name), c.offered);
        if (c.offered) {
            EXPECT_EQ(saved->ReadString(section, u"PHP."_s + c.name, {}), u"3"_s);
        }
    }
}

// The warning says the building does not calculate extinguishers; a click on it turns the
// building's calculation on.
TEST_F(HasiciPristrojePageTest, TheWarningTurnsOnTheBuildingsCalculation)
{
    OpenPage(u"dilna"_s, 4);
    EXPECT_TRUE(page->lbWarning->isHidden());
    Click(page->PocitatPHP);
    ASSERT_FALSE(page->lbWarning->isHidden());
    QCheckBox* budova = nullptr;
    for (QCheckBox* c : window->findChildren<QCheckBox*>(u"PocitatPHP"_s))
        if (!editor->Owns(c))
            budova = c;
    ASSERT_TRUE(budova);
    EXPECT_FALSE(budova->isChecked());
    QTest::mouseClick(page->lbWarning, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(budova->isChecked());
}

} // namespace
