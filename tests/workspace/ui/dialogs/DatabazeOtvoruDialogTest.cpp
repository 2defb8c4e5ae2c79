/*
 * Drives the opening database dialog and its service against files in the fixture's directory,
 * then compares what was written. A ModalSequence has to exist before the call that opens a modal
 * dialog, because that call blocks until the steps, run from a timer, have closed it. Where
 * additions are checked, the dialog object sits in an inner block and the file is read only after
 * the object is gone. The records are lines of fields separated by backslashes, with the name
 * first.
 */
#include "core/SettingsFixture.h"
#include "core/settings/IniMain.h"
#include "core/ui/EditN.h"
#include "model/ui/OtvorDialog.h"
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"
#include "workspace/ui/dialogs/ModalSequence.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ClickButton;
using test::ModalSequence;

// A file that can't be opened reads as an empty string, so a missing file and an empty one look
// alike here. Latin-1 turns each byte into one character, which makes the comparisons byte for
// byte.
QString ReadAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// Opening with WriteOnly truncates earlier content. The file is closed when f goes out of scope,
// so a dialog created after the call reads the complete bytes.
void WriteAll(const QString& name, const QByteArray& bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills the opening dialog with a rectangle and confirms it with the button.
ModalSequence::Step Obdelnik(const QString& name, const QString& sirka, const QString& vyska, bool dalsi = false)
{
    // The strings are captured by copy because the step runs later, from the sequence's timer,
    // when the parameters of Obdelnik no longer exist.
    return [=](QDialog* d) {
        auto* o = qobject_cast<T_Otvor*>(d);
        ASSERT_NE(o, nullptr);
        o->Typ->setCurrentIndex(toObdelnik);
        o->Sirka->SetText(sirka);
        o->Vyska->SetText(vyska);
        o->Pocet->SetText(u"1"_s);
        o->Nazev->SetText(name);
        // RetryBtn confirms the entry and leads to another input dialog, which needs a step of its
        // own; OKBtn ends the input.
        QTest::mouseClick(dalsi ? o->RetryBtn : o->OKBtn, Qt::LeftButton);
    };
}

// The dialog takes the full file name and the service takes the directory. The tests rely on both
// reaching the same file.
class DatabazeOtvoruDialogTest : public test::SettingsFixture
{
protected:
    QString File() const { return DatabazeOtvoruFileName(dir.path()); }
    tDatabazeOtvoruService Service() const { return tDatabazeOtvoruService(dir.path(), QString()); }
};

// Four dialogs follow each other: input, question, the same input again, question. "OKNO" clashes
// with the stored "Okno", so names are compared without regard to case, and Yes replaces the entry
// instead of adding a second one.
TEST_F(DatabazeOtvoruDialogTest, AddingAnExistingNameAsksAndNoOffersTheSameInputAgain)
{
    WriteAll(File(), "Okno\\1,8\\1,50\\1\\1,20\\0\r\n");
    QString seen;
    {
        T_DatabazeOtvoru db(File(), QString());
        ModalSequence seq({Obdelnik(u"OKNO"_s, u"2"_s, u"1"_s),
                           [&](QDialog* d) {
                               seen = d->findChild<QLabel*>(u"Message"_s)->text();
                               ClickButton(d, u"No"_s);
                           },
                           [&](QDialog* d) {
                               auto* o = qobject_cast<T_Otvor*>(d);
                               ASSERT_NE(o, nullptr);
                               EXPECT_EQ(o->Nazev->Text(), u"OKNO"_s);
                               // The width typed as "2" comes back formatted with two decimals,
                               // and this form is what the second confirmation stores.
                               EXPECT_EQ(o->Sirka->Text(), u"2,00"_s);
                               QTest::mouseClick(o->OKBtn, Qt::LeftButton);
                           },
                           [&](QDialog* d) { ClickButton(d, u"Yes"_s); }});
        db.Pridej(true, QString());
        EXPECT_TRUE(seq.AllDone());
        ASSERT_EQ(db.Data().Count(), 1);
        EXPECT_EQ(db.Data().Name(0), u"OKNO"_s);
    }
    EXPECT_TRUE(seen.contains(u"V databázi je již otvor s názvem \"OKNO\" obsažen ?"_s)) << seen.toStdString();
    // The second field is the area: width 2 times height 1 gives 2,0000. Height, count and width
    // follow, with height and width in the two-decimal form of the reopened dialog.
    EXPECT_EQ(ReadAll(File()), QString::fromLatin1("OKNO\\2,0000\\1,00\\1\\2,00\\0\r\n"));
}

// Two passes end with RetryBtn and the third is rejected, which adds nothing and ends the loop.
// "b" is entered first, yet "a" comes first in both the list and the file, so entries are kept
// sorted by name.
TEST_F(DatabazeOtvoruDialogTest, DalsiAddsOneEntryAPassUntilCancelled)
{
    {
        T_DatabazeOtvoru db(File(), QString());
        ModalSequence seq({Obdelnik(u"b"_s, u"1"_s, u"1"_s, true), Obdelnik(u"a"_s, u"1"_s, u"2"_s, true),
                           [](QDialog* d) { d->reject(); }});
        db.Pridej(true, QString());
        EXPECT_TRUE(seq.AllDone());
        EXPECT_EQ(db.lbOtvory->count(), 2);
        EXPECT_EQ(db.lbOtvory->item(0)->text(), u"a"_s);
    }
    // "a" is 1 wide and 2 high, so its fields are area 2,0000, height 2, count 1 and width 1. The
    // sizes stay as typed because the dialog was not reopened on them.
    EXPECT_EQ(ReadAll(File()).toStdString(), "a\\2,0000\\2\\1\\1\\0\r\nb\\1,0000\\1\\1\\1\\0\r\n");
}

// Row 1 is "b", and "A" clashes with "a" whatever the case. After the refusal the edit dialog
// shows again and takes the third step; rejecting it must leave the record and the changed flag
// untouched.
TEST_F(DatabazeOtvoruDialogTest, RenamingToAnotherEntrysNameIsRefused)
{
    WriteAll(File(), "a\\1\\1\\1\\1\\0\r\nb\\1\\1\\1\\1\\0\r\n");
    QString refusal;
    T_DatabazeOtvoru db(File(), QString());
    db.lbOtvory->setCurrentRow(1);
    ModalSequence seq({Obdelnik(u"A"_s, u"1"_s, u"1"_s),
                       [&](QDialog* d) {
                           refusal = d->findChild<QLabel*>(u"Message"_s)->text();
                           ClickButton(d, u"OK"_s);
                       },
                       [](QDialog* d) { d->reject(); }});
    db.Uprav();
    EXPECT_TRUE(seq.AllDone());
    EXPECT_TRUE(refusal.contains(u"\"A\""_s));
    EXPECT_EQ(db.Data().Name(1), u"b"_s);
    EXPECT_FALSE(db.Data().Changed());
}

TEST_F(DatabazeOtvoruDialogTest, PickingWithoutAChoiceKeepsThePickerOpen)
{
    WriteAll(File(), "a\\1\\1\\1\\1\\0\r\nb\\2\\1\\2\\1\\0\r\n");
    bool stayed = false;
    ModalSequence seq({[&](QDialog* d) {
        auto* db = qobject_cast<T_DatabazeOtvoru*>(d);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->pnTlacitek->isVisible());
        EXPECT_EQ(db->lbOtvory->selectedItems().size(), 0);
        QTest::mouseClick(db->OKBtn, Qt::LeftButton);
        // Visibility is noted between the two clicks, since the double click that follows closes
        // the picker.
        stayed = db->isVisible();
        // Item rectangles are in viewport coordinates, so the double click has to go to the
        // viewport and not to the list widget itself.
        const QRect r = db->lbOtvory->visualItemRect(db->lbOtvory->item(1));
        QTest::mouseDClick(db->lbOtvory->viewport(), Qt::LeftButton, {}, r.center());
    }});
    EXPECT_EQ(Service().VyberOtvor(), u"b\\2\\1\\2\\1\\0"_s);
    EXPECT_TRUE(stayed);
}

TEST_F(DatabazeOtvoruDialogTest, EditingWithoutChangesLeavesTheFileAndRemovingAsksFirst)
{
    // Bare line feeds and "b" ahead of "A" make a rewrite visible: the dialog would save sorted
    // lines ending in CR LF.
    const QByteArray bytes = "b\\1\\1\\1\\1\\0\nA\\1\\1\\1\\1\\0\n";
    WriteAll(File(), bytes);
    {
        ModalSequence seq({[](QDialog* d) { d->reject(); }});
        Service().EditDatabazeOtvoru();
    }
    EXPECT_EQ(ReadAll(File()), QString::fromLatin1(bytes));

    T_DatabazeOtvoru db(File(), QString());
    QTest::keyClick(db.lbOtvory, Qt::Key_Delete);  // nothing selected: nothing happens
    EXPECT_EQ(db.Data().Count(), 2);
    // Row 0 is "A", although the file has it second, because the list is sorted on loading. That
    // is why "b" is the record left at the end.
    db.lbOtvory->setCurrentRow(0);
    {
        ModalSequence seq({[](QDialog* d) { ClickButton(d, u"No"_s); }});
        db.Odstran();
    }
    EXPECT_EQ(db.Data().Count(), 2);
    {
        ModalSequence seq({[](QDialog* d) { ClickButton(d, u"Yes"_s); }});
        db.Odstran();
    }
    ASSERT_EQ(db.Data().Count(), 1);
    // The selection moves to the entry that took the removed row's place.
    EXPECT_EQ(db.lbOtvory->currentRow(), 0);
    db.Zavri();
    EXPECT_EQ(ReadAll(File()), QString::fromLatin1("b\\1\\1\\1\\1\\0\r\n"));
}

TEST_F(DatabazeOtvoruDialogTest, ADamagedFileIsSaidAndKeptWhateverIsChanged)
{
    // The second record breaks off after two fields, which makes the file count as damaged.
    const QByteArray bytes = "a\\1\\1\\1\\1\\0\r\nb\\1\\";
    WriteAll(File(), bytes);
    QString warning;
    // One step is enough because a single warning is expected. A further dialog would find no step
    // left and keep the call from returning.
    ModalSequence seq({[&](QDialog* d) {
        warning = d->findChild<QLabel*>(u"Message"_s)->text();
        ClickButton(d, u"OK"_s);
    }});
    Service().PridejOtvor(u"c\\1\\1\\1\\1\\0"_s);
    EXPECT_TRUE(seq.AllDone());
    EXPECT_TRUE(warning.contains(u"poškozená"_s)) << warning.toStdString();
    EXPECT_EQ(ReadAll(File()), QString::fromLatin1(bytes));
}

TEST_F(DatabazeOtvoruDialogTest, ColumnCountIsChosenFromTheMenuAndRemembered)
{
    {
        T_DatabazeOtvoru db(File(), QString());
        EXPECT_EQ(db.lbOtvory->Columns(), 2);
        EXPECT_FALSE(db.miUpravit->isEnabled());
        // The menu actions count from 0, so action 3 stands for four columns.
        db.miSloupce->actions().at(3)->trigger();
        EXPECT_EQ(db.lbOtvory->Columns(), 4);
    }
    // The default of 0 differs from both column counts used here, so a 4 can only come from the
    // stored setting.
    EXPECT_EQ(_Ini().ReadInteger(u"Program"_s, u"DBColumn"_s, 0), 4);
    T_DatabazeOtvoru again(File(), QString());
    EXPECT_EQ(again.lbOtvory->Columns(), 4);
    EXPECT_TRUE(again.miSloupce->actions().at(3)->isChecked());
}

} // namespace
} // namespace kx
