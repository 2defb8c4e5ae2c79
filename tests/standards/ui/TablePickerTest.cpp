/*
 * Opens the modal table picker on a small table built in code and checks what it shows, returns
 * and stores. Opening the dialog blocks until it closes, so a ModalDriver is set up first and its
 * lambda plays the user. The lambda copies what it sees into locals, which are asserted after the
 * dialog has closed. Row numbers in the tests refer to the order of lines in source(), headings
 * included.
 */
#include "core/SettingsFixture.h"
#include "core/settings/IniMain.h"
#include "standards/TabFile.h"
#include "standards/ui/TablePicker.h"

#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// A small table of our own in the layout of the operations table.
QStringList source(bool multiselect)
{
    // The negative width of the second column means the width of the viewport less 210 pixels. The
    // other widths are plain pixels.
    QStringList l{u"[Definice]"_s, u"Name=Tabulka Zkouška"_s, u"Typ tabulky=1"_s, u"Počet sloupců=4"_s,
                  u"Nadpis=Hodnoty nahodilého požárního zatížení"_s,
                  multiselect ? u"Multiselect=1"_s : u"Multiselect=0"_s, u"Hodnoty=3,4"_s, u"1=Pol."_s,
                  u"2=Popis prostoru"_s, u"3=an"_s, u"4=pn"_s, u"W1=40"_s, u"W2=-210"_s, u"W3=110"_s, u"W4=35"_s,
                  u"[Tabulka]"_s};
    // Row 0 is the first heading with rows 1 and 2 under it, and row 3 is the second heading with
    // rows 4 and 5. Row 5 has zero in both value columns, for the check that such a line cannot be
    // confirmed with OK.
    l += {u"\\1\tADMINISTRATIVA"_s,
          u"1.1\tKanceláře a projekce, kde se zpracovávají dokumenty v papírové podobě (1)\t1,0\t40"_s,
          u"1.2\tArchivy\t1,1\t120"_s,
          u"\\2\tSKLADY"_s,
          u"2.1\tSklad hořlavých kapalin\t1,2\t600"_s,
          u"2.2\tSklad nehořlavých látek\t0\t0"_s};
    // Group i takes two rows from here on, so its heading is at row 2 * i, for example row 8 for
    // group 4. The added groups also make the list long enough to scroll a heading to the top.
    for (int i = 3; i <= 12; ++i)
        l += {u"\\%1\tSKUPINA %1"_s.arg(i), u"%1.1\tProstor %1\t1,0\t%1"_s.arg(i)};
    l += {u"[Poznámky]"_s, u"1)\tPlatí i pro studovny."_s};
    return l;
}

class TablePicker : public kx::test::SettingsFixture
{
protected:
    template <typename T>
    static T* child(QDialog* d, const QString& name)
    {
        return d->findChild<T*>(name);
    }
    // Adds rows to the selection and keeps those marked before, so a test can build up a selection
    // over several calls.
    static void mark(QDialog* d, std::initializer_list<int> rows)
    {
        auto* list = child<QTableView>(d, u"List"_s);
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static bool okEnabled(QDialog* d) { return child<QPushButton>(d, u"btOK"_s)->isEnabled(); }
};

TEST_F(TablePicker, SeveralRowsSummedAndHandedBack)
{
    const TTabFile t(source(true));
    RResult r;
    QStringList chosen;
    bool disabledAtFirst = false, disabledForHeading = false;
    kx::test::ModalDriver driver([&](QDialog* d) {
        // OK is disabled both with nothing selected and with only a heading selected, because
        // neither gives any values.
        disabledAtFirst = !okEnabled(d);
        mark(d, {0});
        disabledForHeading = !okEnabled(d);
        mark(d, {1, 2});
        child<QPushButton>(d, u"btOK"_s)->click();
    });
    ASSERT_TRUE(TabulkaExecute(t, r, chosen));
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(TabulkalastModalResult, QDialog::Accepted);
    EXPECT_TRUE(disabledAtFirst);
    EXPECT_TRUE(disabledForHeading);
    // The sums are 1.0 + 1.1 and 40 + 120. The marked heading adds nothing to them but is still
    // handed back as a chosen line.
    EXPECT_FLOAT_EQ(r.An(), 2.1f);
    EXPECT_FLOAT_EQ(r.Pn(), 160.f);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen[0], t.Tabulka[0]);
    // The literal is split because a hex escape takes in all hex digits that follow: "\x01" joined
    // to "Archivy" would swallow the A, and "\x02" the digit 1.
    EXPECT_EQ(chosen[2], u"1.2\x01" u"Archivy\x02" u"1,1\x03" u"120\x04"_s);
}

TEST_F(TablePicker, SingleRowPreselectedAndReplacedByTheClickedOne)
{
    const TTabFile t(source(false));
    RResult r;
    // Lines are looked up by the text before \x01, so "1.2\x01" finds its row without the other
    // columns. The first entry matches no row, and the last one, at row 2, becomes current.
    QStringList chosen{u"nic\x01"_s, u"2.1\x01jiný popis\x02"_s, u"1.2\x01"_s};
    QString caption, lower;
    int preselected = -1, preselectedCount = 0;
    bool zeroRow = true;
    kx::test::ModalDriver driver([&](QDialog* d) {
        caption = d->windowTitle();
        lower = child<QLabel>(d, u"lbVyb"_s)->text();
        auto* list = child<QTableView>(d, u"List"_s);
        preselected = list->currentIndex().row();
        // The cast is unchecked and relies on the driven dialog being a T_Tabulka.
        preselectedCount = static_cast<T_Tabulka*>(d)->Chosen().size();
        list->selectionModel()->setCurrentIndex(list->model()->index(5, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        zeroRow = okEnabled(d); // its values are 0
        // Moving back to a row with values enables OK again. A click on a disabled button does
        // nothing, and the dialog would stay open.
        list->selectionModel()->setCurrentIndex(list->model()->index(2, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        child<QPushButton>(d, u"btOK"_s)->click();
    });
    ASSERT_TRUE(TabulkaExecute(t, r, chosen));
    EXPECT_EQ(caption, u"Hodnoty nahodilého požárního zatížení"_s);
    EXPECT_EQ(lower, u"Vybraná položka:"_s);
    EXPECT_EQ(preselected, 2) << "the last found line of a single-select table is current";
    EXPECT_EQ(preselectedCount, 1);
    EXPECT_FALSE(zeroRow);
    EXPECT_EQ(chosen, QStringList{t.Tabulka[2]});
    EXPECT_FLOAT_EQ(r.Pn(), 120.f);
}

TEST_F(TablePicker, DoubleClickOnAHeadingClosesWithZeroSums)
{
    const TTabFile t(source(false));
    RResult r;
    // A start value other than zero shows that the sum of 0 is really written to the result.
    r.Pn() = 5;
    QStringList chosen;
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* list = child<QTableView>(d, u"List"_s);
        const QRect cell = list->visualRect(list->model()->index(3, 1));
        // Row 3 is a heading. The double click accepts it without the OK button, so the rule that
        // disables OK for lines without values does not apply.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    });
    ASSERT_TRUE(TabulkaExecute(t, r, chosen));
    EXPECT_EQ(chosen, QStringList{t.Tabulka[3]});
    EXPECT_FLOAT_EQ(r.Pn(), 0.f);
}

TEST_F(TablePicker, CancelLeavesTheCallersValues)
{
    const TTabFile t(source(true));
    RResult r;
    r.Pn() = 5;
    // The short entry would come back as the full text of its row if the dialog wrote its
    // selection on cancel, so an unchanged list proves that it did not.
    QStringList chosen{u"1.2\x01"_s};
    kx::test::ModalDriver driver([&](QDialog* d) { child<QPushButton>(d, u"btStorno"_s)->click(); });
    EXPECT_FALSE(TabulkaExecute(t, r, chosen));
    EXPECT_EQ(TabulkalastModalResult, QDialog::Rejected);
    EXPECT_EQ(chosen, QStringList{u"1.2\x01"_s});
    EXPECT_FLOAT_EQ(r.Pn(), 5.f);
}

TEST_F(TablePicker, ColumnWidthsAndHeightFromAndToTheTableSettings)
{
    const TTabFile t(source(true));
    // The height has to be set before the dialog is built and run, since the lower panel takes its
    // height from the table settings.
    t.SetVyskaTabulky(120);
    T_Tabulka dlg(t);
    RResult r;
    QStringList chosen;
    int width0 = 0, width1 = 0, client = 0, lowHeight = 0;
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* list = child<QTableView>(d, u"List"_s);
        width0 = list->columnWidth(0);
        width1 = list->columnWidth(1);
        client = list->viewport()->width();
        lowHeight = child<QWidget>(d, u"pnVyber"_s)->height();
        // The width changed here is stored although the dialog is then rejected: closing in either
        // way keeps the layout.
        list->horizontalHeader()->resizeSection(2, 77);
        d->reject();
    });
    dlg.Execute(r, chosen);
    EXPECT_EQ(width0, 40);
    EXPECT_EQ(width1, client - 210);
    EXPECT_EQ(lowHeight, 120);
    // The settings key counts columns from 1 and SirkaSloupce from 0. Section 2 is therefore
    // "Sloupec 3" here, while SirkaSloupce(3) below is the fourth column with its 35 pixels.
    EXPECT_EQ(_Ini().ReadInteger(u"Tabulka Zkouška"_s, u"Sloupec 3"_s, 0), 77);
    EXPECT_EQ(t.SirkaSloupce(1), client - 210) << "every section is stored as its pixels";
    EXPECT_EQ(t.SirkaSloupce(3), 35);
}

TEST_F(TablePicker, MultiLineTabsFollowTheSetting)
{
    // Written before the dialog opens, because the tab strip takes its first state from this
    // setting.
    _Ini().WriteBool(u"Tabulky"_s, u"Více řádků"_s, false);
    const TTabFile t(source(true));
    RResult r;
    QStringList chosen;
    // The start values are the opposite of the expected ones, so the test fails if the lambda
    // never runs.
    bool multiAtStart = true, multiAfter = false;
    int tabs = 0;
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* strip = child<TTabStrip>(d, u"tcVyber"_s);
        multiAtStart = strip->MultiLine();
        tabs = strip->Count();
        // The action is found by its visible text, so a changed caption makes this loop trigger
        // nothing and the check of multiAfter fail.
        for (QAction* a : d->findChildren<QAction*>())
            if (a->text() == u"Více řádků"_s)
                a->trigger();
        multiAfter = strip->MultiLine();
        d->reject();
    });
    TabulkaExecute(t, r, chosen);
    EXPECT_FALSE(multiAtStart);
    EXPECT_TRUE(multiAfter);
    EXPECT_EQ(tabs, 12);
    EXPECT_TRUE(_Ini().ReadBool(u"Tabulky"_s, u"Více řádků"_s, false));
}

TEST_F(TablePicker, FindContinuesFromTheTopAndChoosesInASingleSelectTable)
{
    const TTabFile t(source(false));
    RResult r;
    QStringList chosen{u"2.1\x01"_s};
    QString hint, missing;
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* picker = static_cast<T_Tabulka*>(d);
        // The search starts at row 4, the preselected 2.1, and "Archivy" is at row 2, so it is
        // found only after wrapping to the top. The upper-case text shows that case is ignored
        // with these arguments.
        picker->FindNext(u"ARCHIV"_s, true, false);
        hint = picker->StatusHint();
        // A search without a hit leaves the current row alone, which is why OK still returns row
        // 2.
        picker->FindNext(u"žádný"_s, true, false);
        missing = picker->StatusHint();
        child<QPushButton>(d, u"btOK"_s)->click();
    });
    ASSERT_TRUE(TabulkaExecute(t, r, chosen));
    EXPECT_EQ(hint, u"Hledáno od začátku"_s);
    EXPECT_EQ(missing, u"Nenašel jsem \"žádný\""_s);
    EXPECT_EQ(chosen, QStringList{t.Tabulka[2]});
}

TEST_F(TablePicker, PreselectionAndTabsShowTheGroupAtTheTop)
{
    const TTabFile t(source(true));
    RResult r;
    // The first entry decides the position, although 3.1 comes earlier in the table. 4.1 belongs
    // to the fourth group, which is tab 3 with its heading at row 8.
    QStringList chosen{u"4.1\x01"_s, u"3.1\x01"_s};
    int tab = -1, top = -1, topAfterTab = -1;
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* list = child<QTableView>(d, u"List"_s);
        auto* strip = child<TTabStrip>(d, u"tcVyber"_s);
        tab = strip->CurrentIndex();
        top = list->rowAt(0);
        // Choosing the second tab scrolls the list until that group's heading, row 3, is at the
        // top.
        strip->SetCurrentIndex(1);
        topAfterTab = list->rowAt(0);
        d->reject();
    });
    TabulkaExecute(t, r, chosen);
    EXPECT_EQ(tab, 3) << "the group of the first line found";
    EXPECT_EQ(top, 8);
    EXPECT_EQ(topAfterTab, 3);
}

TEST_F(TablePicker, DeleteRemovesTheCurrentChosenLine)
{
    const TTabFile t(source(true));
    RResult r;
    QStringList chosen{u"1.1\x01"_s, u"1.2\x01"_s};
    kx::test::ModalDriver driver([&](QDialog* d) {
        auto* vyber = child<QTableView>(d, u"Vyber"_s);
        // The Delete key acts on the current line of the lower list, so that line is set first.
        // With 1.1 gone the sum falls from 160 to 120.
        vyber->setCurrentIndex(vyber->model()->index(0, 0));
        QTest::keyClick(vyber, Qt::Key_Delete);
        child<QPushButton>(d, u"btOK"_s)->click();
    });
    ASSERT_TRUE(TabulkaExecute(t, r, chosen));
    EXPECT_EQ(chosen, QStringList{t.Tabulka[2]});
    EXPECT_FLOAT_EQ(r.Pn(), 120.f);
}

// A picture for a look by eye: with KX_SCREENSHOT_DIR set (under a real X server).
TEST_F(TablePicker, Screenshot)
{
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KX_SCREENSHOT_DIR not set";
    // The flag switches both the tab layout and multiselect, so the two pictures differ in both.
    for (const bool multiLine : {true, false}) {
        _Ini().WriteBool(u"Tabulky"_s, u"Více řádků"_s, multiLine);
        const TTabFile t(source(multiLine));
        RResult r;
        QStringList chosen{u"1.1\x01"_s, u"2.1\x01"_s};
        bool saved = false;
        kx::test::ModalDriver driver([&](QDialog* d) {
            // Gives the window time to be laid out and painted before it is grabbed.
            QTest::qWait(300);
            saved = d->grab().save(QDir(dir).filePath(multiLine ? u"picker.png"_s : u"picker-single.png"_s));
            d->reject();
        });
        TabulkaExecute(t, r, chosen);
        EXPECT_TRUE(saved);
    }
}

} // namespace
