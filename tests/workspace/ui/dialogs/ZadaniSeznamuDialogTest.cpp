/*
 * Tests the list dialogs for persons, contents and stored goods, which read their entries from a
 * section of a data file and write them back with the computed totals. Each Zadani_ function
 * blocks until its dialogs are closed, so the callbacks in a ModalSequence must match the order in
 * which the dialogs open. With an empty list the entry dialog comes up before the list itself. The
 * results reach the caller through reference parameters, and the stored entries are checked in the
 * document afterwards.
 */
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"
#include "model/ui/ObsahDialog.h"
#include "model/ui/OsobaDialog.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/ZadaniSeznamu.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ModalSequence;

// Tests write the entries here and the dialogs read them from the same section, so both sides have
// to use this one constant.
const QString cSection = u"\\Mistnost\\{A}\\"_s;

// Builds one stored entry in which just the name and the count vary, so the totals in the tests
// depend on the count alone.
QString Osoby(const QString& nazev, int pocet)
{
    return OsobaValue(nazev, QString::number(pocet), u"10"_s, u"2"_s, u"0"_s, u"0"_s, 0, QString());
}

class ZadaniSeznamuDialogTest : public ::testing::Test
{
protected:
    // A new, empty document for each test, so no entry or setting of one test is seen by another.
    std::unique_ptr<tDataFile> doc = tDataFile::CreateFromString(QString());
};

TEST_F(ZadaniSeznamuDialogTest, ThirtyPercentBoxIsKeptEvenWhenCancelledButTheListIsNot)
{
    const QString list = ToCommaText({Osoby(u"a"_s, 2), Osoby(u"b"_s, 3)});
    doc->WriteString(cSection, u"Osoby"_s, wsString, list);
    // 99 is not a possible total here, so finding it again after Cancel proves that the variable
    // was not written.
    int osoby = 99;
    QString shown;
    ModalSequence cancel({[&](QDialog* d) {
        auto* z = qobject_cast<T_ZadaniOsob*>(d);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->windowTitle(), u"Zadání počtu osob dle ČSN 730818"_s);
        EXPECT_EQ(z->lbSeznam->count(), 2);
        EXPECT_EQ(z->eCelkem->Text(), u"5"_s);
        QTest::mouseClick(z->cbZvysit, Qt::LeftButton);
        // Read before the removal below, which would change the total. Five persons and 30 percent
        // more make 6.5, shown as 6.
        shown = z->eCelkem->Text();
        z->lbSeznam->setCurrentRow(0);
        // The removal exists to be thrown away: after Cancel the document must still hold both
        // entries, while the ticked box is already stored.
        z->miOdstran->trigger();
        QTest::mouseClick(z->CancelBtn, Qt::LeftButton);
    }});
    EXPECT_FALSE(Zadani_Osob(341, *doc, cSection, osoby, 40));
    EXPECT_EQ(shown, u"6"_s);
    EXPECT_EQ(osoby, 99);
    EXPECT_TRUE(doc->ReadBool(cSection, u"Zvysit"_s, false));
    EXPECT_EQ(doc->ReadCommaString(cSection, u"Osoby"_s, QString()), list);

    ModalSequence ok({[](QDialog* d) {
        auto* z = qobject_cast<T_ZadaniOsob*>(d);
        EXPECT_TRUE(z->cbZvysit->isChecked());
        QTest::mouseClick(z->OKBtn, Qt::LeftButton);
    }});
    EXPECT_TRUE(Zadani_Osob(341, *doc, cSection, osoby, 40));
    // The box was still ticked from the cancelled run, so OK returns the raised 6 rather than 5.
    EXPECT_EQ(osoby, 6);
}

TEST_F(ZadaniSeznamuDialogTest, OutsideTheThirtyPercentStandardTheBoxIsHiddenAndNotStored)
{
    doc->WriteString(cSection, u"Osoby"_s, wsString, ToCommaText({Osoby(u"a"_s, 5)}));
    int osoby = 0;
    ModalSequence ok({[](QDialog* d) {
        auto* z = qobject_cast<T_ZadaniOsob*>(d);
        EXPECT_FALSE(z->cbZvysit->isVisible());
        QTest::mouseClick(z->OKBtn, Qt::LeftButton);
    }});
    // With 2 as the first argument, where the test above passes 341, the box is hidden and the
    // total stays at the plain 5.
    EXPECT_TRUE(Zadani_Osob(2, *doc, cSection, osoby, 40));
    EXPECT_EQ(osoby, 5);
    // The default "-" comes back just when the key is missing, which tells "not stored" from a
    // stored false.
    EXPECT_EQ(doc->ReadString(cSection, u"Zvysit"_s, u"-"_s), u"-"_s);
}

TEST_F(ZadaniSeznamuDialogTest, AnEmptyContentsListAsksForAnEntryAtOnceAndCancelledShowsZero)
{
    // The starting values differ from zero, so the zeros checked later must have been written by
    // OK.
    double pn = 7, an = 7, Vp = 7;
    bool recordFirst = false;
    int deleteCount = -1;
    // The entry dialog is expected first and is cancelled; the list dialog then opens with nothing
    // in it.
    ModalSequence seq({[&](QDialog* d) {
                           recordFirst = qobject_cast<T_Obsah*>(d) != nullptr;
                           d->reject();
                       },
                       [&](QDialog* d) {
                           auto* z = qobject_cast<T_ZadaniObsahu*>(d);
                           ASSERT_NE(z, nullptr);
                           EXPECT_EQ(z->windowTitle(), u"Výpočet pn"_s);
                           EXPECT_FALSE(z->an->isVisible());
                           EXPECT_EQ(z->pn->Text(), u"0,00"_s);
                           // Delete on an empty list has no row to act on and must leave the count
                           // at 0.
                           QTest::keyClick(z->lbSeznam, Qt::Key_Delete);
                           deleteCount = z->lbSeznam->count();
                           QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                       }});
    EXPECT_TRUE(Zadani_Obsahu(4, 4, *doc, pn, an, Vp, 20, 3, cSection));
    EXPECT_TRUE(seq.AllDone());
    EXPECT_TRUE(recordFirst);
    EXPECT_EQ(deleteCount, 0);
    EXPECT_EQ(pn, 0);
    EXPECT_EQ(Vp, 0);
    EXPECT_EQ(doc->ReadString(cSection, u"Q45vyp"_s, u"-"_s), u"-"_s) << "an empty value is no key";
}

TEST_F(ZadaniSeznamuDialogTest, DeleteAndInsertActOnTheContentsList)
{
    // The three entries differ in name alone. With an area of 10 each contributes 100 * 1 / 10 =
    // 10, so the list starts at 30,00 and drops to 20,00 when one is deleted.
    ObsahFields f;
    f.Hmotnost = u"100"_s;
    f.K = u"1"_s;
    f.Am = u"1"_s;
    QStringList values;
    for (const QString& n : {u"a"_s, u"b"_s, u"c"_s}) {
        f.Nazev = n;
        values.append(ObsahValue(f));
    }
    doc->WriteString(cSection, u"PnAn"_s, wsString, ToCommaText(values));
    double pn = 0, an = 0, Vp = 0;
    QString afterDelete;
    bool insertOpened = false;
    ModalSequence seq({[&](QDialog* d) {
                           auto* z = qobject_cast<T_ZadaniObsahu*>(d);
                           EXPECT_EQ(z->windowTitle(), u"Výpočet pn a an"_s);
                           EXPECT_EQ(z->pn->Text(), u"30,00"_s);
                           z->lbSeznam->setCurrentRow(1);
                           QTest::keyClick(z->lbSeznam, Qt::Key_Delete);
                           // After the middle row is deleted the selection moves to the entry that
                           // took its place, "c".
                           afterDelete = z->lbSeznam->currentItem()->text();
                           EXPECT_EQ(z->pn->Text(), u"20,00"_s);
                           QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                       }});
    EXPECT_TRUE(Zadani_Obsahu(2, 2, *doc, pn, an, Vp, 10, 3, cSection));
    EXPECT_EQ(afterDelete, u"c"_s);
    EXPECT_DOUBLE_EQ(pn, 20);
    EXPECT_DOUBLE_EQ(an, 1);
    EXPECT_EQ(FromCommaText(doc->ReadCommaString(cSection, u"PnAn"_s, QString())), (QStringList{values[0], values[2]}));

    // Built directly and shown without a modal loop, so the entry dialog opened by Insert is the
    // one the sequence catches. keyClick returns once that dialog is rejected.
    T_ZadaniObsahu dialog(2, 2, *doc, cSection, 10, 3);
    dialog.show();
    ModalSequence insert({[&](QDialog* d) {
        insertOpened = qobject_cast<T_Obsah*>(d) != nullptr;
        d->reject();
    }});
    QTest::keyClick(dialog.lbSeznam, Qt::Key_Insert);
    EXPECT_TRUE(insertOpened);
}

TEST_F(ZadaniSeznamuDialogTest, StoredGoodsRememberTheAreaOfTheFirstComputation)
{
    double Q = 0, plocha = 0, pocatecni = 0;
    // Makes a callback that fills in one entry. The inner lambda copies its arguments, because the
    // strings passed in are temporaries that are gone when the dialog opens.
    auto enter = [](const QString& h, const QString& s, const QString& m, bool dalsi) {
        return [=](QDialog* d) {
            auto* o = qobject_cast<T_Obsah45*>(d);
            // An ASSERT would return with the wrong dialog still open and the modal loop waiting,
            // so the failure is recorded and the dialog closed by hand.
            if (!o) {
                ADD_FAILURE() << "not the goods entry dialog";
                d->reject();
                return;
            }
            o->Nazev->SetText(u"zboží"_s);
            o->K->SetText(h);
            o->Plocha->SetText(s);
            o->M->SetText(m);
            EXPECT_TRUE(o->btOK->isEnabled());
            // btDalsi accepts the entry and asks for another one; btOK accepts it and goes on to
            // the list.
            QTest::mouseClick(dalsi ? o->btDalsi : o->btOK, Qt::LeftButton);
        };
    };
    ModalSequence seq({enter(u"20"_s, u"10"_s, u"0,5"_s, true), enter(u"40"_s, u"30"_s, u"1"_s, false),
                       [](QDialog* d) {
                           auto* z = qobject_cast<T_ZadaniObsahu45*>(d);
                           ASSERT_NE(z, nullptr);
                           EXPECT_EQ(z->lbSeznam->count(), 2);
                           EXPECT_EQ(z->Plocha->Text(), u"40,00"_s);
                           QTest::mouseClick(z->OKBtn, Qt::LeftButton);
                       }});
    EXPECT_TRUE(Zadani_Obsahu45(*doc, Q, plocha, pocatecni, cSection));
    EXPECT_TRUE(seq.AllDone());
    // The first entry's area is returned apart from the total: 10 here, against 10 + 30 = 40 for
    // both entries.
    EXPECT_DOUBLE_EQ(pocatecni, 10);
    EXPECT_DOUBLE_EQ(plocha, 40);
    // 1400 is 20 * 10 + 40 * 30, and 35 is 0,5 * 10 + 1 * 30. The caller gets the rounded 0.51,
    // not the longer value.
    EXPECT_DOUBLE_EQ(Q, 0.51);  // (1400 / 40) * (35 / 40) / 60 = 0,5104 shown with two decimals
    EXPECT_EQ(FromCommaText(doc->ReadCommaString(cSection, u"ObsahProQ45"_s, QString())).size(), 2);
}

} // namespace
} // namespace kx
