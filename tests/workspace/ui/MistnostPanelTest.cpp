/*
 * Drives a room panel of the editor through simulated keys, clicks, popup menus and modal dialogs,
 * and checks the field values, messages, visibility and stored document data that follow. The
 * fixture opens a document, takes the panel from its editor and loads a room, so a test starts
 * with a live panel. Tests prepare state either through the panel's fields or by writing keys into
 * the room's data section and loading the room again. Dialogs are answered by callbacks set up
 * before the action that opens them, since a modal dialog holds up the test code until it closes.
 * A test that opens another document must fetch the panel again.
 */
#include "workspace/ui/EditorFixture.h"

#include "support/ui/ModalDriver.h"

#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Vicepodl.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

class MistnostPanelTest : public test::EditorFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture is set up first, Open supplies the editor, the panel
        // is taken from that editor, and the room is loaded last.
        EditorFixture::SetUp();
        Open(u"dilna"_s);
        panel = editor->MistnostPanel();
        LoadRoom();
    }

    // Types the text over the field's content in edit mode and leaves it with Tab.
    void Enter(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // Without focus the keys below would prove nothing. A failed ASSERT in a helper returns
        // from the helper alone, so the calling test still runs on.
        ASSERT_TRUE(field->Edit()->hasFocus()) << field->objectName().toStdString();
        // Selecting the old content makes the first typed key replace it; otherwise the new text
        // would be added to the old.
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
        // The second round delivers events that were posted while the first was being handled, so
        // the effects of leaving the field are in place on return.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Takes down the field's message and moves the focus to the area field. Callers compare
    // ErrorText before this call and the final value after it.
    void Leave(TEditN* field)
    {
        field->HideError();
        panel->PlochaM->Edit()->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Belongs to the editor of the document opened last; it has to be assigned again after another
    // Open.
    tMistnostPanel* panel = nullptr;
};

struct PsCase
{
    QString plocha;
    bool okna, dvere, podlahy;
    double ps;
};

TEST_F(MistnostPanelTest, PermanentLoadFollowsAreaAndTickedParts)
{
    // The cases sit on both sides of an area step: with windows and doors ticked, 500 gives 5 and
    // 501 gives 2.5. With nothing ticked the load is 0 whatever the area of 300, and an empty area
    // still gives 0.7 for windows.
    for (const PsCase& c : {PsCase{u"500"_s, true, true, false, 5}, PsCase{u"501"_s, true, true, false, 2.5},
                            PsCase{u"1001"_s, true, true, true, 6.2}, PsCase{u"1000"_s, false, false, true, 5},
                            PsCase{u"300"_s, false, false, false, 0}, PsCase{QString(), true, false, false, 0.7}}) {
        SCOPED_TRACE(c.plocha.toStdString());
        panel->PlochaM->SetText(c.plocha);
        // The boxes keep their state from the previous case, so a box is clicked just when it
        // differs from the wanted state. The click lands 5 pixels from the left edge, on the
        // indicator, because the middle of a wide box may lie outside its clickable part.
        for (auto [box, on] : {std::pair{panel->HOkenM, c.okna}, std::pair{panel->HDveriM, c.dvere},
                               std::pair{panel->HPodlahM, c.podlahy}})
            if (box->isChecked() != on)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
        EXPECT_DOUBLE_EQ(panel->StalePsM->GetFloat(), c.ps);
    }
    EXPECT_TRUE(window->Modified());
}

struct CheckCase
{
    // Object name of the field, looked up with findChild.
    const char* field;
    QString storey, area, value;
    QString message; // empty: accepted
    // Value after the field is left; for a refused entry it is the nearest limit, not what was
    // typed.
    double result;
};

// The field's range and the rules between the room's inputs, as the user meets them.
TEST_F(MistnostPanelTest, LimitsAndMessages)
{
    // The compartment's storey count as the fire-risk page shows it (the shown field wins over the section).
    window->Data().WriteInteger(usek->Section(), u"PocPodl"_s, 2);
    // The count goes into both the data and the shown field, if there is one, so the two sources
    // can't disagree about the limit of 2.
    if (auto* shown = editor->ControlAs<TEditN>(u"PocPodl"_s))
        shown->SetInteger(2);
    const QString osoby = u"Celkový počet osob je menší než součet osob s omezenou poyblivostí a nepohyblivých!"_s;
    for (const CheckCase& c : {
             // Typing 3 with two storeys in the compartment gives the message and falls back to 2,
             // while 2 itself is accepted; 0 is raised to 1. The opening cases use storey 2
             // because storey 1 disables that field.
             CheckCase{"PodlUsekM", u"1"_s, u"20"_s, u"3"_s, u"Požární úsek má pouze 2 podlaží"_s, 2},
             CheckCase{"PodlUsekM", u"1"_s, u"20"_s, u"2"_s, QString(), 2},
             CheckCase{"PodlUsekM", u"1"_s, u"20"_s, u"0"_s, u"Hodnota nesmí být menší než 1"_s, 1},
             CheckCase{"OtvorM", u"2"_s, u"20"_s, u"30"_s, u"Plocha otvoru nemůže být větší než plocha místnosti!"_s,
                       20},
             CheckCase{"OtvorM", u"2"_s, u"20"_s, u"12"_s, QString(), 12},
             CheckCase{"ANM", u"1"_s, u"20"_s, u"0,1"_s, u"Hodnota nesmí být menší než 0,2"_s, 0.2},
             CheckCase{"ANM", u"1"_s, u"20"_s, u"1,6"_s, u"Hodnota nesmí být větší než 1,5"_s, 1.5},
             CheckCase{"PNM", u"1"_s, u"20"_s, u"-1"_s, u"Hodnota nesmí být menší než 0"_s, 0},
         }) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toStdString());
        // Storey and area are set before the entry because the opening is checked against them: 30
        // in a room of 20 becomes 20.
        panel->PodlUsekM->SetText(c.storey);
        panel->PlochaM->SetText(c.area);
        auto* field = panel->findChild<TEditN*>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field);
        Enter(field, c.value);
        // Compared before Leave, which hides the message.
        EXPECT_EQ(field->ErrorText(), c.message);
        Leave(field);
        EXPECT_DOUBLE_EQ(field->GetFloat(), c.result);
    }

    // The persons' parts never exceed the whole; the value stays.
    panel->PocetOsob->SetInteger(10);
    // 6 + 5 = 11 is more than 10, so the message comes, yet the typed 5 stays, unlike the range
    // limits above. 6 + 4 = 10 just fits and clears the message.
    panel->PocetOsobO->SetInteger(6);
    Enter(panel->PocetOsobN, u"5"_s);
    EXPECT_EQ(panel->PocetOsobN->ErrorText(), osoby);
    Leave(panel->PocetOsobN);
    EXPECT_EQ(panel->PocetOsobN->GetInteger(), 5);
    Enter(panel->PocetOsobN, u"4"_s);
    EXPECT_EQ(panel->PocetOsobN->ErrorText(), QString());
}

TEST_F(MistnostPanelTest, FirstStoreyHasNoFloorOpening)
{
    panel->PodlUsekM->SetInteger(2);
    panel->OtvorM->SetFloat(5);
    EXPECT_TRUE(panel->OtvorM->isEnabled());
    // isVisibleTo asks whether the button would show if the panel did, so the result doesn't
    // depend on the panel itself being on screen.
    EXPECT_TRUE(panel->OtvorM->SpeedButton()->isVisibleTo(panel));

    panel->PodlUsekM->SetInteger(1);
    // Going down to storey 1 discards the opening of 5. It isn't restored on the way up, which is
    // why storey 3 below has an enabled field holding 0 and no button.
    EXPECT_EQ(panel->OtvorM->GetFloat(), 0);
    EXPECT_FALSE(panel->OtvorM->isEnabled());
    EXPECT_FALSE(panel->OtvorM->SpeedButton()->isVisibleTo(panel));

    // An opening of 0 on an upper storey has no question to ask either.
    panel->PodlUsekM->SetInteger(3);
    EXPECT_TRUE(panel->OtvorM->isEnabled());
    EXPECT_FALSE(panel->OtvorM->SpeedButton()->isVisibleTo(panel));
}

TEST_F(MistnostPanelTest, MultiStoreyQuestionStoresItsAnswer)
{
    panel->PodlUsekM->SetInteger(2);
    panel->OtvorM->SetFloat(5);
    QString info, check;
    // Set up before the click, which returns only once the dialog has closed. The texts are copied
    // out here because they are compared after that.
    test::ModalDriver driver([&](QDialog* d) {
        info = d->findChild<QLabel*>(u"Info"_s)->text();
        auto* box = d->findChild<QCheckBox*>(u"Schodiste"_s);
        check = box->text();
        box->setChecked(true);
        d->findChild<QPushButton*>(u"OKBtn"_s)->click();
    });
    QTest::mouseClick(panel->OtvorM->SpeedButton(), Qt::LeftButton);
    ASSERT_TRUE(driver.Seen());
    EXPECT_TRUE(info.endsWith(u"(viz. ČSN 730804 článek 5.3.2)"_s)) << info.toStdString();
    EXPECT_EQ(check, u"ano, místnost splňuje podmínky článku 5.3.2"_s);
    // The default of false makes a missing key fail the test as well as a wrong answer.
    EXPECT_TRUE(window->Data().ReadBool(room->Section(), u"Schodiste"_s, false));

    // The standard's number for the codes the question can meet.
    for (auto [code, text] : {std::pair{2, u"730802"_s}, std::pair{4, u"730804"_s}, std::pair{45, u"730845"_s},
                              std::pair{42, u"730842"_s}, std::pair{344, u"730804"_s}, std::pair{342, u"730802"_s}})
        EXPECT_EQ(T_Vicepodl::CisloNormy(code), text) << code;
}

TEST_F(MistnostPanelTest, OpeningListShowsCountsSumsAndAsksBeforeDeleting)
{
    // One opening is a record split by backslashes, starting with name, area, height and count, as
    // the tooltip below shows. Its numbers use decimal commas, so the list has to go through
    // ToCommaText and FromCommaText rather than a plain join or split at commas.
    const QString okno = u"Okno\\1,50\\2,00\\2\\1,00\\0"_s;
    window->Data().WriteString(room->Section(), u"Otvory"_s, wsCommaSep,
                               ToCommaText({okno, u"Vrata\\9,00\\3,00\\1\\3,00\\0"_s}));
    window->Data().WriteBool(room->Section(), u"SOtvory"_s, true);
    // SetUp has already loaded the room, so the keys written above need another load to reach the
    // panel.
    LoadRoom();
    ASSERT_EQ(panel->lbOtvory->count(), 2);
    EXPECT_TRUE(panel->lbOtvory->isVisibleTo(panel));
    EXPECT_EQ(panel->lbOtvory->item(0)->text(), u"Okno"_s);
    EXPECT_EQ(panel->lbOtvory->item(0)->toolTip(), u"Okno, So=1,50, ho=2,00, počet=2"_s);
    panel->SpoctiOtvory();
    EXPECT_DOUBLE_EQ(panel->So->GetFloat(), 12);   // 2 × 1,5 + 9
    // The heights are weighted by total area: 6 + 27 = 33, divided by 12. A plain mean of 2 and 3
    // would give 2.5, so the check tells the two apart.
    EXPECT_DOUBLE_EQ(panel->Ho->GetFloat(), 2.75); // (2 × 1,5 × 2 + 3 × 9) / 12

    // "bez otvorů" hides the list and keeps its openings.
    QTest::mouseClick(panel->BezOtvoru, Qt::LeftButton, {}, QPoint(5, panel->BezOtvoru->height() / 2));
    EXPECT_FALSE(panel->lbOtvory->isVisibleTo(panel));
    EXPECT_EQ(panel->lbOtvory->count(), 2);

    // Delete asks first; No keeps the opening, Yes removes it and sums again.
    panel->lbOtvory->setCurrentRow(1);
    QString question;
    {
        // The block ends this driver's life before the next one is made, so that one dialog
        // doesn't meet two answers. Buttons are found by object name, independent of their
        // captions.
        test::ModalDriver no([&](QDialog* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                question += l->text();
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName() == u"No"_s)
                    b->click();
        });
        panel->OdstranOtvor();
        ASSERT_TRUE(no.Seen());
    }
    EXPECT_TRUE(question.contains(u"Opravdu chcete otvor \"Vrata\" odstranit?"_s)) << question.toStdString();
    EXPECT_EQ(panel->lbOtvory->count(), 2);
    {
        test::ModalDriver yes([&](QDialog* d) {
            for (QPushButton* b : d->findChildren<QPushButton*>())
                if (b->objectName() == u"Yes"_s)
                    b->click();
        });
        panel->OdstranOtvor();
        ASSERT_TRUE(yes.Seen());
    }
    ASSERT_EQ(panel->lbOtvory->count(), 1);
    // The window's 2 × 1.5 is left; deleting has summed again without a call to SpoctiOtvory here.
    EXPECT_DOUBLE_EQ(panel->So->GetFloat(), 3);
    // Change and delete need a selection.
    panel->lbOtvory->setCurrentRow(-1);
    // popup returns at once, unlike exec, so the actions can be checked while the menu is open; it
    // is hidden again afterwards.
    panel->mnOtvory->popup(QPoint(0, 0));
    EXPECT_FALSE(panel->aZmenOtvor->isEnabled());
    EXPECT_FALSE(panel->aOdstranOtvor->isEnabled());
    EXPECT_TRUE(panel->aNovyOtvor->isEnabled());
    panel->mnOtvory->hide();

    // The room's own store writes the list the panel shows, and so does the panel.
    window->Data().DeleteValue(room->Section(), u"Otvory"_s, true);
    room->Write();
    EXPECT_EQ(FromCommaText(window->Data().ReadCommaString(room->Section(), u"Otvory"_s, QString())),
              QStringList{okno});
    window->Data().DeleteValue(room->Section(), u"Otvory"_s, true);
    panel->Work(window->Data(), room->Section(), true);
    EXPECT_EQ(FromCommaText(window->Data().ReadCommaString(room->Section(), u"Otvory"_s, QString())),
              QStringList{okno});
}

TEST_F(MistnostPanelTest, VentilationWithOpeningsAsksForTheFirstOneOnlyWhenTheUserChoosesIt)
{
    // Loading a room with "s otvory" and no openings opens nothing.
    window->Data().WriteBool(room->Section(), u"SOtvory"_s, true);
    window->Data().WriteBool(room->Section(), u"BezOtvoru"_s, false);
    {
        test::ModalDriver none([](QDialog* d) { d->reject(); });
        LoadRoom();
        // Lets a dialog that loading had merely queued appear before the check that none was seen.
        QApplication::processEvents();
        EXPECT_FALSE(none.Seen());
    }
    // Moves the choice away first, so that the click on the other option is a real change by the
    // user.
    QTest::mouseClick(panel->BezOtvoru, Qt::LeftButton, {}, QPoint(5, panel->BezOtvoru->height() / 2));
    test::ModalDriver dialog([](QDialog* d) { d->reject(); });
    QTest::mouseClick(panel->SOtvory, Qt::LeftButton, {}, QPoint(5, panel->SOtvory->height() / 2));
    EXPECT_TRUE(dialog.Seen());
    EXPECT_EQ(panel->lbOtvory->count(), 0) << "a cancelled dialog adds nothing";
}

TEST_F(MistnostPanelTest, TypedPersonsReplaceTheRecordsLoadingKeepsThem)
{
    window->Data().WriteString(room->Section(), u"Osoby"_s, wsCommaSep, u"plocha 1"_s);
    window->Data().WriteInteger(room->Section(), u"PocetOsob"_s, 4);
    LoadRoom();
    EXPECT_EQ(panel->PocetOsob->GetInteger(), 4);
    // Loading also fills the person count, but must not be taken for typing, which clears these
    // records below.
    EXPECT_FALSE(window->Data().ReadCommaString(room->Section(), u"Osoby"_s, QString()).isEmpty());
    Enter(panel->PocetOsob, u"7"_s);
    EXPECT_TRUE(window->Data().ReadCommaString(room->Section(), u"Osoby"_s, QString()).isEmpty());
    EXPECT_TRUE(window->Modified());
}

TEST_F(MistnostPanelTest, RandomLoadMenuShowsTheRoomsSource)
{
    window->Data().WriteString(room->Section(), u"TabulkaPnAn"_s, wsString, u"radek"_s);
    // The room isn't loaded again after either data change, so the ticks have to match the data as
    // it stands when the menu opens.
    panel->mnNahodilePn->popup(QPoint(0, 0));
    EXPECT_TRUE(panel->miTabulkou->isChecked());
    EXPECT_FALSE(panel->miObsahem->isChecked());
    panel->mnNahodilePn->hide();
    EXPECT_EQ(panel->miTabulkou->text(), u"Tabulkou &provozů...    "_s);

    window->Data().DeleteValue(room->Section(), u"TabulkaPnAn"_s, true);
    window->Data().WriteString(room->Section(), u"PnAn"_s, wsCommaSep, u"obsah"_s);
    panel->mnNahodilePn->popup(QPoint(0, 0));
    EXPECT_FALSE(panel->miTabulkou->isChecked());
    EXPECT_TRUE(panel->miObsahem->isChecked());
    panel->mnNahodilePn->hide();
}

// A room of the ČSN 73 0802 family: the multi-storey question quotes the article of that standard,
// and the random load's an comes with pn from the table of operations or from the contents.
TEST_F(MistnostPanelTest, Family02RoomQuotesItsArticleAndTakesAnWithTheLoad)
{
    Open(u"kancelare"_s, 2);
    // The panel from SetUp belongs to the previous document's editor.
    panel = editor->MistnostPanel();
    LoadRoom();
    ASSERT_EQ(editor->Rodina(), 2);

    panel->PodlUsekM->SetInteger(2);
    panel->OtvorM->SetFloat(5);
    QString info;
    {
        test::ModalDriver driver([&](QDialog* d) {
            info = d->findChild<QLabel*>(u"Info"_s)->text();
            // Rejecting is enough here, as just the wording is checked.
            d->reject();
        });
        QTest::mouseClick(panel->OtvorM->SpeedButton(), Qt::LeftButton);
        ASSERT_TRUE(driver.Seen());
    }
    EXPECT_TRUE(info.endsWith(u"(viz. ČSN 730802 článek 5.2.4)"_s)) << info.toStdString();

    // A pick from the table of operations (the carried table has no rows to pick here): an
    // follows the pick's A.
    panel->ValueTab.Clear();
    panel->ValueTab.An() = 1.3f;
    panel->ValueTab.Pn() = 35.f;
    // The signal is sent by hand in place of a pick, after the values it announces have been
    // filled in.
    emit panel->tabulkouPrijato();
    // 1.3f widened to double differs from 1.3 by about 5e-8, too much for EXPECT_DOUBLE_EQ.
    EXPECT_NEAR(panel->ANM->GetFloat(), 1.3, 1e-6);

    // A cancelled contents dialog keeps the table's an; one with OK brings its own.
    bool ok = false;
    // The outputs are filled even when the result is false, so the first call proves that a
    // cancelled dialog's values are ignored. ok is captured by reference, and changing it later
    // turns the same function into an accepted dialog.
    panel->fObsahDialog = [&](const QString&, double& pn, double& vp, double& an) {
        pn = 42.5;
        vp = 0.8;
        an = 1.15;
        return ok;
    };
    const QString anBefore = panel->ANM->Text();
    panel->ObsahemMistnosti();
    EXPECT_EQ(panel->ANM->Text(), anBefore);
    ok = true;
    panel->ObsahemMistnosti();
    EXPECT_DOUBLE_EQ(panel->ANM->GetFloat(), 1.15);
    EXPECT_DOUBLE_EQ(panel->PNM->GetFloat(), 42.5);
}

} // namespace
} // namespace kx
