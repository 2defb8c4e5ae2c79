/*
 * Drives the construction editing dialogs with real widgets against the fixture's database and
 * checks both the pending field values and what reaches the tables. A test usually posts a row
 * with AddConstruction, gets an unshown dialog from Open, calls Edit() and then changes widgets or
 * triggers actions. Modal boxes hold up the test until they are closed, so an Answers object has
 * to exist before the action that opens them; its timer then acts from inside the box's event
 * loop. The dialogs and the tests share the data set qrEditKonstrukce: Field() reads its unsaved
 * values, while SQL on the connection shows what has been posted.
 */
#include "database/DatabaseFixture.h"

#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/text/Encodings.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/LookupTables.h"
#include "database/ui/EditRec.h"
#include "database/ui/LookupDialogs.h"
#include "standards/TabulkyOdolnosti.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <deque>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

// Answers the modal dialogs that open one after another, each with the next step; the texts of
// every answered dialog are kept.
class Answers
{
public:
    using Step = std::function<void(QDialog*)>;
    // Starts polling at once, so the object must be created before the blocking call that opens a
    // dialog. The timer is a member, so its connection, which captures this, ends together with
    // the object.
    explicit Answers(std::initializer_list<Step> steps) : fSteps(steps)
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog is answered once: while fLast is still the active one, later ticks pass it
            // by, even if its step left it open. Once another dialog has been answered in between,
            // the earlier one can be answered again with the next step.
            if (!dlg || !dlg->isVisible() || (fLast && fLast == dlg) || fSteps.empty())
                return;
            fLast = dlg;
            QStringList texts{dlg->windowTitle()};
            for (const QLabel* l : dlg->findChildren<QLabel*>())
                texts.append(l->text());
            // The window title comes first, then the labels, joined by " | ", so a test can check
            // the title with startsWith. The texts are taken before the step runs, since the step
            // may close the dialog.
            seen.append(texts.join(u" | "_s));
            // The step is copied because pop_front destroys the stored one. It leaves the queue
            // before it runs, so Done() is already true while the last step is still working.
            Step step = fSteps.front();
            fSteps.pop_front();
            step(dlg);
        });
        fTimer.start();
    }
    // True once the last step has been taken from the queue. Steps left over mean that fewer
    // dialogs came up than the test expected.
    bool Done() const { return fSteps.empty(); }
    QStringList seen;

    // The button is found by its object name, not its caption. The ASSERT inside the lambda leaves
    // just the step, so the test function itself goes on after a failure.
    static Step Click(const QString& button)
    {
        return [button](QDialog* d) {
            auto* b = d->findChild<QPushButton*>(button);
            ASSERT_TRUE(b) << button.toStdString();
            b->click();
        };
    }
    // Fills the input box's values and presses OK.
    static Step Input(const QStringList& values)
    {
        // Value i goes to the line edit named edValue followed by i, so the list has to follow the
        // order of the box's fields. Values without a matching field are skipped without a
        // failure.
        return [values](QDialog* d) {
            for (int i = 0; i < values.size(); ++i)
                if (auto* ed = d->findChild<QLineEdit*>(u"edValue%1"_s.arg(i)))
                    ed->setText(values[i]);
            d->findChild<QPushButton*>(u"OK"_s)->click();
        };
    }

private:
    std::deque<Step> fSteps;
    // Becomes null when the dialog is destroyed, so a new dialog that happens to get the same
    // address is not taken for the one already answered.
    QPointer<QDialog> fLast;
    QTimer fTimer;
};

// Common ground of the dialog tests. Author 7 plays the user: constructions with Zdroj 7 can be
// edited, while those with Zdroj 2 belong to somebody else and open read-only.
class EditRecUi : public DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        OpenNew();
        // The constructions view shows rows of active authors only.
        dm->Connection().ExecSQL(u"insert into Zdroje (ID, Name, Aktivni, Status) values (7, 'Já', 1, 0)"_s);
        // The author was inserted by plain SQL, past the data set, so the view is reloaded before
        // the tests rely on it.
        dm->LiteKonstrukce.Refresh();
        // ShellOpenLink() gives access to a replaceable function. Here it notes the links in
        // opened instead of handing them to the system, so a test can check what would have been
        // opened.
        ShellOpenLink() = [this](const QString& link) { opened.append(link); };
        // The text form of one usage, as the usage edit takes it. String2Pouziti turns it into the
        // number held in LzePouzitPro, and the tests compare the two through that call.
        usageId = tTabulkyOdolnosti::Instance().Items().front().ID;
        // The navigator runs over the view LiteKonstrukce, not over the edit data set. fNav owns
        // it, and nav is the plain pointer handed to the dialogs.
        fNav = std::make_unique<TDataSetNavigator>(dm->LiteKonstrukce);
        nav = fNav.get();
    }
    void TearDown() override
    {
        // The function from SetUp writes into this fixture's list, so it is replaced before the
        // fixture goes away. The replacement does nothing, which keeps links from reaching the
        // system afterwards too.
        ShellOpenLink() = [](const QString&) {};
        DatabaseFixture::TearDown();
    }
    // A posted construction; its ID.
    int AddConstruction(const QString& name, int zdroj, int kind = 3)
    {
        // Resistance 60, usage 1 and, by default, kind 3 are filled in, so the row starts out with
        // the fields that saving asks for. Everything else a test needs is set by an update of its
        // own.
        dm->Connection().ExecSQL(u"insert into Konstrukce (Nazev, Odolnost, LzePouzitPro, KratkyPopis, Zdroj, "
                                 u"Vytvoril) values (?, 60, 1, ?, ?, 'Jan Novák')"_s,
                                 {name, kind, zdroj});
        // The insert went past the data sets, so both are reloaded; Open() has to locate the new
        // ID in each of them.
        dm->LiteKonstrukce.Refresh();
        dm->qrEditKonstrukce.Refresh();
        // The ID is looked up by name, so a test has to give its constructions different names.
        return dm->SelectAsInteger(u"select ID from Konstrukce where Nazev = ?"_s, {name});
    }
    // A dialog over the edit data set at the construction, not yet shown.
    std::unique_ptr<T_EditRec> Open(int id = 0)
    {
        auto dlg = std::make_unique<T_EditRec>(*dm);
        // The view and the edit data set are put on the same record before Init ties the dialog to
        // them. With ID 0 both stay where they are, which suits a test that appends a record
        // itself. Edit() is left to the caller.
        if (id != 0) {
            EXPECT_TRUE(dm->LiteKonstrukce.Locate({u"ID"_s}, {id}, false));
            EXPECT_TRUE(dm->qrEditKonstrukce.Locate({u"ID"_s}, {id}, false));
        }
        dlg->frEditDB1->Init(dm->qrEditKonstrukce, nav);
        return dlg;
    }
    // Picks an entry by the ID in its item data, as a user would. QComboBox does not emit
    // activated when the index is set from code, so the signal is sent by hand; without it the
    // dialog's reaction to a choice would not run.
    static void Choose(QComboBox* combo, int id)
    {
        const int i = combo->findData(id);
        ASSERT_GE(i, 0);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }
    // Reads the current row of the edit data set, including changes not yet posted. To see what is
    // stored, a test has to query the connection.
    QVariant Field(const QString& f) const { return dm->qrEditKonstrukce.Value(f); }

    std::unique_ptr<TDataSetNavigator> fNav;
    TDataSetNavigator* nav = nullptr;
    QStringList opened;
    QString usageId;
};

// Saving stays disabled until name, resistance, kind and usage are all given. The kind is chosen
// after the usage on purpose, because the choice overwrites the usage.
TEST_F(EditRecUi, ANewRecordIsSavedOnceItsRequiredFieldsAreGiven)
{
    auto dlg = Open();
    TfrEditDB* f = dlg->frEditDB1;
    dm->qrEditKonstrukce.Append();
    f->Edit();
    EXPECT_FALSE(f->acSave->isEnabled());
    f->edNazev->setEditText(u"Porotherm 44"_s);
    f->edOdolnost->setEditText(u"90"_s);
    f->edLzePouzitPro->setText(usageId);
    EXPECT_FALSE(f->acSave->isEnabled()) << "the empty kind";
    Choose(f->edKratkyPopis, 3);
    EXPECT_EQ(Field(u"LzePouzitPro"_s).toLongLong(), 0) << "the kind's usage replaces the typed one";
    // Choosing kind 3 has just set the usage to 0, so it is entered a second time; this is the
    // last value missing before the record can be saved.
    f->edLzePouzitPro->setText(usageId);
    EXPECT_EQ(Field(u"LzePouzitPro"_s).toULongLong(), String2Pouziti(usageId));
    ASSERT_TRUE(f->acSave->isEnabled());
    f->acSave->trigger();
    EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Browse);
    // Read from the table, not from the data set, to prove that the row was really written. The
    // resistance typed as the text 90 arrives as a number.
    EXPECT_EQ(dm->SelectAsInteger(u"select Odolnost from Konstrukce where Nazev = 'Porotherm 44'"_s), 90);
    EXPECT_EQ(dm->LiteKonstrukce.AsString(u"Nazev"_s), u"Porotherm 44"_s) << "the view is at the saved row";
    EXPECT_FALSE(f->acSave->isEnabled());
}

// Covers both directions of the closure switch. Choosing a closure kind sets the flag, takes over
// the kind's usage and clears the limit states; unticking the box clears the usage and the limit
// states again.
TEST_F(EditRecUi, AClosureKindTicksUzaverAndEmptiesTheLimitStates)
{
    // Kind 2 gets a usage first, so that choosing it has a value to hand over to the record. The
    // value is bound as a signed 64-bit number and read back as an unsigned one.
    dm->Connection().ExecSQL(u"update KratkePopisy set LzePouzitPro = ? where ID = 2"_s,
                             {qint64(String2Pouziti(usageId))});
    const int id = AddConstruction(u"Dveře"_s, 7);
    dm->Connection().ExecSQL(u"update Konstrukce set MezniStavy = 'EI' where ID = ?"_s, {id});
    dm->qrEditKonstrukce.Refresh();
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_EQ(f->edMezniStavy->currentText(), u"EI"_s);
    f->edMezniStavy->setEditText(u"EW SC"_s);
    // The text in the box and the field differ here: the box was given EW SC, but the field keeps
    // EI. After the closure kind is chosen below, the same text is accepted.
    EXPECT_EQ(Field(u"MezniStavy"_s).toString(), u"EI"_s) << "the closure form is refused for a construction";

    Choose(f->edKratkyPopis, 2);
    EXPECT_TRUE(f->cbUzaver->isChecked());
    EXPECT_TRUE(Field(u"JeUzaver"_s).toBool());
    // EI was valid for the construction but does not carry over to a closure, so the field becomes
    // null and the box is emptied with it.
    EXPECT_TRUE(Field(u"MezniStavy"_s).isNull());
    EXPECT_EQ(f->edMezniStavy->currentText(), QString());
    EXPECT_EQ(Field(u"LzePouzitPro"_s).toULongLong(), String2Pouziti(usageId));
    EXPECT_EQ(f->edLzePouzitPro->text(), usageId);
    f->edMezniStavy->setEditText(u"EW SC"_s);
    EXPECT_EQ(Field(u"MezniStavy"_s).toString(), u"EW SC"_s);

    // Unticking empties the usage; the record cannot be saved until one is given.
    f->cbUzaver->click();
    EXPECT_TRUE(Field(u"LzePouzitPro"_s).isNull());
    EXPECT_TRUE(Field(u"MezniStavy"_s).isNull());
    EXPECT_FALSE(f->acSave->isEnabled());
}

// Empties a field in three ways: by clearing an editable box, by choosing entry 0 of a list and by
// setting the spin box to 0. All of them must end as NULL in the table, not as an empty text or a
// zero.
TEST_F(EditRecUi, EmptiedClassificationsAndAZeroFlameIndexAreStoredAsNull)
{
    const int id = AddConstruction(u"Stěna"_s, 7);
    dm->Connection().ExecSQL(u"update Konstrukce set ReakceNaPozar = 'A1', Kabely = 'x', IndexSireniPlamene = 5, "
                             u"DruhKonstrukce = 'DP1' where ID = ?"_s,
                             {id});
    // The values were written by SQL after AddConstruction had loaded the data set, so it is
    // reloaded; otherwise the dialog would open with the old, empty fields.
    dm->qrEditKonstrukce.Refresh();
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_EQ(f->edIndexSireniPlamene->value(), 5);
    f->edReakceNaPozar->setEditText(QString());
    f->edKabely->setEditText(QString());
    f->edDruhKonstrukce->setCurrentIndex(0);
    f->edIndexSireniPlamene->setValue(0);
    f->acSave->trigger();
    // SelectValue returns the raw value, so a NULL can be told from an empty text or a 0.
    // Converting it to a number first would hide that difference.
    for (const QString& col : {u"ReakceNaPozar"_s, u"Kabely"_s, u"DruhKonstrukce"_s, u"IndexSireniPlamene"_s})
        EXPECT_TRUE(dm->Connection().SelectValue(u"select "_s + col + u" from Konstrukce where ID = ?"_s, {id}).isNull())
            << col.toStdString();
}

// Ctrl+Insert in the resistance box and Ctrl with the keypad plus in the type box both add the
// typed text to the list of choices. The lists belong to the database settings and not to the
// record, so they survive the cancelled edit.
TEST_F(EditRecUi, CtrlInsertAddsTheResistanceInNumericOrderAndTheListIsStored)
{
    const int id = AddConstruction(u"Strop"_s, 7);
    {
        // The dialog lives in a block of its own, so it is closed and destroyed before the stored
        // lists are read below.
        auto dlg = Open(id);
        TfrEditDB* f = dlg->frEditDB1;
        f->Edit();
        dlg->show();
        f->edOdolnost->setEditText(u"75"_s);
        QTest::keyClick(f->edOdolnost->lineEdit(), Qt::Key_Insert, Qt::ControlModifier);
        const int at = f->edOdolnost->findText(u"75"_s);
        ASSERT_GE(at, 0);
        // The neighbours are checked relative to the place found, so the test does not depend on
        // the length of the list: 75 has to stand between 60 and 90.
        EXPECT_EQ(f->edOdolnost->itemText(at - 1), u"60"_s);
        EXPECT_EQ(f->edOdolnost->itemText(at + 1), u"90"_s);
        const int count = f->edOdolnost->count();
        // The same key again with 75 already in the list must add nothing, so the count stays the
        // same.
        QTest::keyClick(f->edOdolnost->lineEdit(), Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(f->edOdolnost->count(), count);
        f->edTyp->setEditText(u"tl. 300"_s);
        QTest::keyClick(f->edTyp->lineEdit(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        // Drops the changes to the record first, so that reject() has no unsaved edits to ask
        // about. No Answers object is waiting here, and a question would stop the test.
        f->Cancel();
        dlg->reject();
    }
    EXPECT_TRUE(LoadComboList(*Dbini(), u"edOdolnost"_s).contains(u"75"_s));
    EXPECT_EQ(LoadComboList(*Dbini(), u"edTyp"_s), QStringList{u"tl. 300"_s});
}

// The record belongs to author 2, so Edit() leaves the data set in browse state and the fields
// disabled. Making a copy stays possible, since the copy would belong to the user.
TEST_F(EditRecUi, RecordsOfOtherAuthorsAreReadOnly)
{
    const int id = AddConstruction(u"Cizí"_s, 2);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_TRUE(f->ReadOnly());
    EXPECT_FALSE(f->edNazev->isEnabled());
    EXPECT_FALSE(f->cbUzaver->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    EXPECT_TRUE(f->acNewCopy->isEnabled());
    // The kind of the record belongs to another author too.
    Answers answers{Answers::Click(u"OK"_s)};
    f->acEditPopis->trigger();
    ASSERT_EQ(answers.seen.size(), 1);
    // The refusal comes as a message instead of the kind's dialog: one step was given, and the
    // text seen is the write protection notice.
    EXPECT_TRUE(answers.seen[0].contains(u"Záznam je chráněn proti zápisu!"_s));
    EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Browse);
}

// Moving away with unsaved edits asks first. Cancel stays on the record with the edits intact,
// while No drops them and moves on.
TEST_F(EditRecUi, MovingIsOfferedWithinTheGridAndStornoKeepsTheEdits)
{
    const int a = AddConstruction(u"A"_s, 7);
    AddConstruction(u"B"_s, 7);
    dm->LiteKonstrukce.First();
    // The test opens whichever row the view has first instead of assuming its order, and remembers
    // the name shown there to tell later whether the dialog has moved.
    auto dlg = Open(dm->LiteKonstrukce.Value(u"ID"_s).toInt());
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_FALSE(f->acPrev->isEnabled());
    EXPECT_TRUE(f->acNext->isEnabled());
    const QString first = f->edNazev->currentText();
    f->edPoznamka->setText(u"změna"_s);
    {
        Answers answers{Answers::Click(u"Cancel"_s)};
        f->acNext->trigger();
        EXPECT_TRUE(answers.Done());
    }
    EXPECT_EQ(f->edNazev->currentText(), first);
    EXPECT_EQ(Field(u"Poznamka"_s).toString(), u"změna"_s);
    // Still in edit state after Cancel, so the changed remark is pending and can be saved or
    // dropped later.
    EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Edit);
    {
        Answers answers{Answers::Click(u"No"_s)};
        f->acNext->trigger();
    }
    EXPECT_NE(f->edNazev->currentText(), first);
    // With two constructions one step reaches the end, so the two actions swap: next is disabled
    // and previous enabled.
    EXPECT_FALSE(f->acNext->isEnabled());
    EXPECT_TRUE(f->acPrev->isEnabled());
    EXPECT_TRUE(dm->Connection().SelectValue(u"select Poznamka from Konstrukce where ID = ?"_s, {a}).isNull());
}

// Here No means not to discard, so the dialog stays open; in the question asked when moving
// between records, No drops the edits.
TEST_F(EditRecUi, ClosingWithUnsavedChangesAsksBeforeDiscarding)
{
    const int id = AddConstruction(u"C"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    // The dialog is shown because the test watches isVisible() to tell a refused close from a real
    // one.
    dlg->show();
    f->edPoznamka->setText(u"rozepsáno"_s);
    {
        Answers answers{Answers::Click(u"No"_s)};
        dlg->reject();
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_TRUE(answers.seen[0].contains(u"Opravdu chcete tyto úpravy zahodit?"_s));
    }
    EXPECT_TRUE(dlg->isVisible());
    {
        Answers answers{Answers::Click(u"Yes"_s)};
        dlg->reject();
    }
    EXPECT_FALSE(dlg->isVisible());
    // Answering Yes also ends the edit of the shared data set, so the next dialog does not start
    // with a record left half changed.
    EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Browse);
}

// Text typed for a record that has no description yet is saved as a new description, under a name
// asked for in a box. That description belongs to author 7, and the record is linked to it.
TEST_F(EditRecUi, TheTextOfARecordWithoutDescriptionGetsANewDescriptionOfTheUser)
{
    const int id = AddConstruction(u"Ytong P2"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_FALSE(f->edLongPopisEx->isReadOnly());
    f->edLongPopisEx->setPlainText(u"Podmínky použití: jen v suchu."_s);
    EXPECT_TRUE(f->LPChanged);
    EXPECT_TRUE(f->acSaveLP->isEnabled());
    // The box is prefilled with the name; a taken name is not accepted.
    Answers answers{[](QDialog* d) {
                        // Both attempts sit in one step, because the box stays open after the
                        // taken name and Answers would not act on the same dialog twice in a row.
                        EXPECT_EQ(d->findChild<QLineEdit*>(u"edValue0"_s)->text(), u"Ytong P2"_s);
                        d->findChild<QLineEdit*>(u"edValue0"_s)->setText(u"- NEZADÁNO -"_s);
                        d->findChild<QPushButton*>(u"OK"_s)->click();
                        EXPECT_TRUE(d->isVisible());
                        d->findChild<QLineEdit*>(u"edValue0"_s)->setText(u"Ytong P2"_s);
                        d->findChild<QPushButton*>(u"OK"_s)->click();
                    }};
    f->acSave->setEnabled(true);
    f->acSaveLP->trigger();
    EXPECT_FALSE(f->LPChanged);
    TLookupTables t(*dm);
    const int lp = Field(u"DlouhyPopis"_s).toInt();
    const auto d = t.FindDescription(lp);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Identifikator, u"Ytong P2"_s);
    EXPECT_EQ(d->Zdroj, 7);
    // Posts the record with its new link to the description. This also ends the edit before a
    // second dialog is opened over the same data set while the first one still exists.
    f->Save();

    // The next opening shows the stored text.
    auto again = Open(id);
    again->frEditDB1->Edit();
    EXPECT_EQ(again->frEditDB1->edLongPopisEx->toPlainText(), u"Podmínky použití: jen v suchu."_s);
}

// The typed porotherm finds Porotherm - zdivo: the match looks at the beginning of the
// description's name and ignores case.
TEST_F(EditRecUi, TypingANameChoosesTheFirstDescriptionBeginningWithIt)
{
    TLookupTables t(*dm);
    const int lp = t.AddDescription(u"Porotherm - zdivo"_s, std::nullopt);
    const int id = AddConstruction(u"Nový"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    f->edNazev->setEditText(u"porotherm"_s);
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand in
    // place of Enter or leaving the field. The description is looked for at this point.
    emit f->edNazev->lineEdit()->editingFinished();
    EXPECT_EQ(Field(u"DlouhyPopis"_s).toInt(), lp);
    EXPECT_EQ(f->edLongPopis->currentText(), u"Porotherm - zdivo"_s);
}

// The record is the user's own, but its description belongs to author 2. Protection goes by the
// author of the description, so its text is read-only and both actions are refused although the
// record can be edited.
TEST_F(EditRecUi, DescriptionsOfOtherAuthorsCannotBeRenamedOrDeleted)
{
    dm->Connection().ExecSQL(u"insert into Popisy (Identifikator, Zdroj) values ('Cizí popis', 2)"_s);
    dm->LitePopisy.Refresh();
    const int lp = dm->SelectAsInteger(u"select ID from Popisy where Identifikator = 'Cizí popis'"_s);
    const int id = AddConstruction(u"D"_s, 7);
    dm->Connection().ExecSQL(u"update Konstrukce set DlouhyPopis = ? where ID = ?"_s, {lp, id});
    dm->qrEditKonstrukce.Refresh();
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    EXPECT_TRUE(f->edLongPopisEx->isReadOnly());
    // A new Answers object is made for each action, so each one has to produce exactly one message
    // of its own.
    for (QAction* a : {f->acEditLP, f->acDelLP}) {
        Answers answers{Answers::Click(u"OK"_s)};
        a->trigger();
        ASSERT_EQ(answers.seen.size(), 1);
        EXPECT_TRUE(answers.seen[0].contains(u"Záznam je chráněn proti zápisu!"_s));
    }
    // A single count covers both actions: a rename or a delete would each bring it down to 0.
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Popisy where Identifikator = 'Cizí popis'"_s), 1);
}

TEST_F(EditRecUi, ManufacturersAreAddedOnceAndAnUnchangedEditWritesNothing)
{
    const int id = AddConstruction(u"E"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    {
        // A name that exists (without regard to case) is refused and the box comes again.
        Answers answers{Answers::Input({u"NEUVEDENÝ VÝROBCE (VZOR)"_s, QString(), QString()}),
                        Answers::Click(u"OK"_s),
                        Answers::Input({u"Heluz"_s, u"info@example.cz"_s, u"https://example.cz"_s})};
        // Three dialogs follow one another: the input with a name already taken in another case,
        // the message about it, and the input again with a new name. The steps above are in that
        // order.
        f->acNewVyrobce->trigger();
        EXPECT_TRUE(answers.Done());
        EXPECT_TRUE(answers.seen[1].contains(u"již existuje!"_s));
    }
    TLookupTables t(*dm);
    const int v = t.ManufacturerIdByName(u"Heluz"_s);
    // The new manufacturer goes straight into the record being edited, and it is owned by author
    // 7, which is why its edit action is enabled.
    EXPECT_EQ(Field(u"Vyrobce"_s).toInt(), v);
    EXPECT_EQ(t.FindManufacturer(v)->Zdroj, 7);
    EXPECT_TRUE(f->acEditVyrobce->isEnabled());
    f->acWebVyrobce->trigger();
    EXPECT_EQ(opened, QStringList{u"https://example.cz"_s});
    // A link that is no web address is not handed to the system.
    f->edUrlCertifikatu->setText(u"file:///etc/passwd"_s);
    {
        Answers answers{Answers::Click(u"OK"_s)};
        f->btUrl->click();
        ASSERT_TRUE(answers.Done());
        EXPECT_TRUE(answers.seen[0].contains(u"není webová adresa"_s)) << answers.seen[0].toStdString();
    }
    // Still the one link from before: the file address was answered with a message and did not
    // reach ShellOpenLink().
    EXPECT_EQ(opened, QStringList{u"https://example.cz"_s});

    // Stamped with the triggers off: any write would stamp it anew.
    dm->RunScript(u"update Vyrobci set LastEdit = '2000-01-01' where ID = "_s + QString::number(v) + u";"_s,
                  u";"_s, true);
    {
        Answers answers{Answers::Click(u"OK"_s)};
        f->acEditVyrobce->trigger();
    }
    // The edit box was confirmed without a change. The date set beforehand is still there, so no
    // update of the row took place.
    EXPECT_EQ(dm->Connection().SelectValue(u"select LastEdit from Vyrobci where ID = ?"_s, {v}).toDate(),
              QDate(2000, 1, 1));
    EXPECT_FALSE(f->RunRefresh());
}

// Adds a kind from within the record's dialog. STROP is refused as already existing, the kind's
// dialog comes back with the text still in it, and the corrected text is then stored.
TEST_F(EditRecUi, AKindIsAddedThroughItsDialogAndTheRecordTakesIt)
{
    const int id = AddConstruction(u"F"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    f->Edit();
    Answers answers{[](QDialog* d) {
                        auto* kp = qobject_cast<T_EditKP*>(d);
                        ASSERT_TRUE(kp);
                        // Without a text the kind cannot be confirmed; OK becomes usable after the
                        // text is entered.
                        EXPECT_FALSE(kp->btOK->isEnabled());
                        kp->edText->setText(u"STROP"_s);
                        kp->btOK->click();
                    },
                    Answers::Click(u"OK"_s),
                    [](QDialog* d) {
                        // The message in between was the last dialog answered, so the kind's
                        // dialog gets the next step whether it is a new object or the same one
                        // shown again.
                        auto* kp = qobject_cast<T_EditKP*>(d);
                        ASSERT_TRUE(kp);
                        EXPECT_EQ(kp->edText->text(), u"STROP"_s) << "the entered values come again";
                        kp->edText->setText(u"Strop trámový"_s);
                        kp->cbUzaver->click();
                        kp->btOK->click();
                    }};
    f->acNewPopis->trigger();
    EXPECT_TRUE(answers.Done());
    EXPECT_TRUE(answers.seen[1].contains(u"Obecný popis \"STROP\" již existuje!"_s));
    TLookupTables t(*dm);
    const int kind = t.KindIdByText(u"Strop trámový"_s);
    // 0 stands for a text that was not found, so any other number proves that the kind was stored.
    ASSERT_NE(kind, 0);
    EXPECT_TRUE(t.FindKind(kind)->JeUzaver);
    EXPECT_EQ(Field(u"KratkyPopis"_s).toInt(), kind);
    // Adding a closure kind differs from choosing one in the list: the record takes the new kind,
    // but its own closure flag is left as it was.
    EXPECT_FALSE(Field(u"JeUzaver"_s).toBool()) << "the record's closure flag stays";
    EXPECT_TRUE(f->acSave->isEnabled()) << "a kind of the user counts as a kind";
    f->acSave->trigger();
    EXPECT_EQ(dm->SelectAsInteger(u"select KratkyPopis from Konstrukce where ID = ?"_s, {id}), kind);
}

// A usage combination is stored under a name in the Definice section of the database settings and
// offered in a menu. Choosing its item fills in the usage, and removing it by name ignores case.
TEST_F(EditRecUi, UsageCombinationsAreOfferedByKindAndRemovedByAnyCase)
{
    const int id = AddConstruction(u"G"_s, 7);
    auto dlg = Open(id);
    TfrEditDB* f = dlg->frEditDB1;
    dlg->frEditDB1->LoadConfig(Dbini(), QString());
    f->Edit();
    f->edLzePouzitPro->setText(usageId);
    {
        Answers answers{Answers::Input({u"Stěny"_s})};
        f->acAddDefinice->trigger();
    }
    QList<QAction*> items = f->DefiniceMenu()->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.front()->text(), u"Stěny"_s);
    // The menu is not really opened, so its aboutToShow is sent by hand before the item's enabled
    // state is checked against the kind of the record.
    emit f->DefiniceMenu()->aboutToShow();
    EXPECT_TRUE(items.front()->isEnabled());
    // Emptied first, so that the usage found afterwards can only have come from the menu item.
    f->edLzePouzitPro->clear();
    items.front()->trigger();
    EXPECT_EQ(f->edLzePouzitPro->text(), usageId);
    {
        Answers answers{Answers::Input({u"STĚNY"_s})};
        f->acDelDefinice->trigger();
    }
    EXPECT_FALSE(Dbini()->ValueExists(u"Definice"_s, u"Stěny"_s));
    {
        // Removing a name that is not defined takes two dialogs: the input box and then the
        // message that nothing was found.
        Answers answers{Answers::Input({u"Okna"_s}), Answers::Click(u"OK"_s)};
        f->acDelDefinice->trigger();
        ASSERT_EQ(answers.seen.size(), 2);
        EXPECT_TRUE(answers.seen[1].contains(u"Definice \"Okna\" nenalezena!"_s));
    }
}

// Three dialogs are made one after another, each destroyed before the next: one to derive a
// default layout, one that has just this default to go by, and one that finds the user's own
// layout.
TEST_F(EditRecUi, TheUsersLayoutComesBackAndTheDefaultOneStandsInForIt)
{
    {
        T_EditRec dlg(*dm);
        QByteArray layout = dlg.frEditDB1->LayoutStream();
        // The dialog is not shown, so isVisible() would be false for any field. isVisibleTo()
        // tells whether the field would appear if the dialog were shown.
        EXPECT_TRUE(dlg.frEditDB1->findChild<QWidget*>(u"liPoznamka"_s)->isVisibleTo(&dlg));
        // The default layout of the database settings hides the remark.
        const QString text = QString::fromUtf8(layout);
        QStringList lines = text.split(u'\n');
        // The layout is text, and its third line, index 2, lists the hidden fields separated by
        // commas. Replacing that line changes what is hidden and leaves the order of the fields
        // alone.
        lines[2] = u"JeMinOdolnost,Poznamka"_s;
        Dbini()->WriteString(u"EditDB"_s, u"DefaultLayout"_s, StreamToString(lines.join(u'\n').toUtf8()));
    }
    // The first dialog wrote a user's layout as it was destroyed, and that would win over the
    // default. It is therefore erased after the block has ended; any earlier and it would be
    // written again.
    ini().EraseSection(u"Layouts\\EditDB"_s);
    {
        T_EditRec dlg(*dm);
        EXPECT_FALSE(dlg.frEditDB1->findChild<QWidget*>(u"liPoznamka"_s)->isVisibleTo(&dlg));
        // The user's own layout (written as the dialog goes) wins over the default.
        QStringList lines = QString::fromUtf8(dlg.frEditDB1->LayoutStream()).split(u'\n');
        lines[2] = u"JeMinOdolnost,Kabely"_s;
        dlg.frEditDB1->SetLayoutStream(lines.join(u'\n').toUtf8());
    }
    T_EditRec dlg(*dm);
    EXPECT_TRUE(dlg.frEditDB1->findChild<QWidget*>(u"liPoznamka"_s)->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.frEditDB1->findChild<QWidget*>(u"liKabely"_s)->isVisibleTo(&dlg));
}

// Hides one field and moves another in the customizing dialog, then checks the order and the
// visibility separately, as the layout keeps them on different lines.
TEST_F(EditRecUi, UpravitVzhledMovesFieldsAsWellAsHidingThem)
{
    T_EditRec dlg(*dm);
    TfrEditDB* f = dlg.frEditDB1;
    // Reads the order from the second line of the layout, index 1, anew at each call. The |
    // entries in it are not fields and are dropped, so the places count fields alone.
    const auto fields = [f] {
        QStringList order = QString::fromUtf8(f->LayoutStream()).split(u'\n').value(1).split(u',');
        order.removeAll(u"|"_s);
        return order;
    };
    const QStringList before = fields();
    const qsizetype at = before.indexOf(u"Poznamka"_s);
    // The field is moved up twice below, so at least two fields have to stand before it.
    ASSERT_GE(at, 2);
    Answers answers{[](QDialog* d) {
        auto* list = d->findChild<QListWidget*>(u"lbItems"_s);
        ASSERT_TRUE(list);
        // The items are matched by the field name in their user data, not by the caption. Poznamka
        // becomes the current row, which the button then moves, while Kabely is unticked in place.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == u"Poznamka"_s)
                list->setCurrentRow(i);
            else if (list->item(i)->data(Qt::UserRole).toString() == u"Kabely"_s)
                list->item(i)->setCheckState(Qt::Unchecked);
        d->findChild<QPushButton*>(u"btNahoru"_s)->click();
        d->findChild<QPushButton*>(u"btNahoru"_s)->click();
        d->accept();
    }};
    f->CustomizeLayout();
    ASSERT_TRUE(answers.Done());
    QStringList expected = before;
    // From place 5, for example, the field goes to 3, and those at 3 and 4 shift to 4 and 5.
    // Kabely keeps its place in the expected order: hiding a field does not take it out.
    expected.move(at, at - 2);
    EXPECT_EQ(fields(), expected);
    EXPECT_FALSE(f->findChild<QWidget*>(u"liKabely"_s)->isVisibleTo(&dlg));
    EXPECT_TRUE(f->findChild<QWidget*>(u"liPoznamka"_s)->isVisibleTo(&dlg));
}

// Copies a record of author 2 through the compact dialog. The source could not be edited, but the
// copy is open for editing from the start and is stored under author 7.
TEST_F(EditRecUi, ACopyOfAnotherAuthorsRecordThroughTheCompactDialogBecomesTheUsersOwn)
{
    const int source = AddConstruction(u"Cizí stěna"_s, 2);
    ASSERT_TRUE(dm->LiteKonstrukce.Locate({u"ID"_s}, {source}, false));
    ASSERT_TRUE(dm->qrEditKonstrukce.Locate({u"ID"_s}, {source}, false));
    bool compact = false;
    Answers answers{[&](QDialog* d) {
        auto* mini = qobject_cast<T_EditRecMini*>(d);
        ASSERT_TRUE(mini);
        // The compact dialog is known by a hidden certificate link and a disabled minimum
        // resistance box. The result is kept outside the lambda and checked after the dialog has
        // closed.
        compact = !mini->frEditDB1->findChild<QWidget*>(u"liUrlCertifikatu"_s)->isVisibleTo(mini)
               && !mini->frEditDB1->cbJeMinOdolnost->isEnabled();
        EXPECT_TRUE(dm->InEdit());
        EXPECT_FALSE(mini->frEditDB1->ReadOnly());
        mini->findChild<QPushButton*>(u"btOK"_s)->click();
    }};
    // The result is false although the copy is stored, so it does not tell whether a row was
    // written; the counts below do.
    EXPECT_FALSE(CopyRecord(*dm, dm->qrEditKonstrukce, nav, TEditRecClass::EditRecMini));
    EXPECT_TRUE(answers.Done());
    EXPECT_TRUE(compact);
    EXPECT_FALSE(dm->InEdit());
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where Nazev = 'Cizí stěna'"_s), 2);
    // Both rows carry the same name, so the author tells the copy from its source.
    const int copy = dm->SelectAsInteger(u"select ID from Konstrukce where Nazev = 'Cizí stěna' and Zdroj = 7"_s);
    EXPECT_NE(copy, 0);
    EXPECT_EQ(dm->Connection().SelectValue(u"select Vytvoril from Konstrukce where ID = ?"_s, {copy}).toString(),
              u"Jan Novák"_s);
}

} // namespace
} // namespace kx::test

namespace kx::test {
namespace {

// The entries repeat the name, resistance 60 and kind 3 of a row already stored, so posting fails.
// The failed save must leave the dialog open and the new record pending, and finishing must end
// the edit without a second row.
TEST_F(EditRecUi, AFailedSaveKeepsTheRecordAndHotovoEndsWithOneMoreSave)
{
    AddConstruction(u"Dvojník"_s, 7);
    QStringList first;
    Answers outer{[&](QDialog* d) {
                      auto* dlg = qobject_cast<T_EditRec*>(d);
                      ASSERT_TRUE(dlg);
                      TfrEditDB* f = dlg->frEditDB1;
                      f->edNazev->setEditText(u"Dvojník"_s);
                      f->edOdolnost->setEditText(u"60"_s);
                      Choose(f->edKratkyPopis, 3);
                      {
                          // The outer step is still running while the error message is up, so a
                          // second Answers object with its own timer closes it. Its block ends
                          // before the next one is made, and the texts are copied out first.
                          Answers inner{Answers::Click(u"OK"_s)};
                          f->acSave->trigger();
                          first = inner.seen;
                      }
                      // Insert state after the failure means that the entered values are still
                      // there and can be corrected and saved again.
                      EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Insert);
                      EXPECT_TRUE(dlg->isVisible());
                      // Stands ready for a message raised while acOK runs. The outer object's
                      // second step is kept for the one that comes after this step has returned.
                      Answers inner{Answers::Click(u"OK"_s)};
                      f->acOK->trigger();
                  },
                  Answers::Click(u"OK"_s)};
    EXPECT_TRUE(NewRecord(*dm, dm->qrEditKonstrukce, nav, TEditRecClass::EditRec));
    EXPECT_TRUE(outer.Done());
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].startsWith(u"Chyba při zápisu dat"_s));
    ASSERT_EQ(outer.seen.size(), 2);
    EXPECT_TRUE(outer.seen[1].startsWith(u"Chyba při zápisu dat"_s));
    // The record that could not be saved is given up at the end: the data set is back in browse
    // state, and the table still has its one row.
    EXPECT_EQ(dm->qrEditKonstrukce.State(), TDataSetState::Browse);
    EXPECT_EQ(dm->SelectAsInteger(u"select count(*) from Konstrukce where Nazev = 'Dvojník'"_s), 1);
    EXPECT_FALSE(dm->InEdit());
}

} // namespace
} // namespace kx::test

#include "database/ui/RecordCommands.h"

namespace kx::test {
namespace {

// Goes through the table of functions that the database window calls instead of calling the
// dialogs directly. EditRecord returns true after a confirmed change and false after the dialog
// was cancelled.
TEST_F(EditRecUi, TheDatabaseWindowsRecordCommandsOpenTheDialogsAndSayWhenARowWasWritten)
{
    const int id = AddConstruction(u"H"_s, 7);
    ASSERT_TRUE(dm->LiteKonstrukce.Locate({u"ID"_s}, {id}, false));
    RegisterRecordDialogs();
    // The table is shared by the whole program, so it is emptied on leaving the test, also when an
    // ASSERT returns early.
    auto cleared = qScopeGuard([] { SetRecordCommands({}); });
    ASSERT_TRUE(RecordCommands().EditRecord);
    {
        Answers answers{[](QDialog* d) {
            auto* mini = qobject_cast<T_EditRecMini*>(d);
            ASSERT_TRUE(mini);
            mini->frEditDB1->edPoznamka->setText(u"upraveno"_s);
            mini->findChild<QPushButton*>(u"btOK"_s)->click();
        }};
        EXPECT_TRUE(RecordCommands().EditRecord(dm->qrEditKonstrukce, dm->LiteKonstrukce, tRecDialog::EditRecMini,
                                                nullptr));
    }
    EXPECT_EQ(dm->Connection().SelectValue(u"select Poznamka from Konstrukce where ID = ?"_s, {id}).toString(),
              u"upraveno"_s);
    // Nothing was changed in this second dialog, so cancelling raises no question and a single
    // step is enough.
    Answers answers{[](QDialog* d) { d->findChild<QPushButton*>(u"btStorno"_s)->click(); }};
    EXPECT_FALSE(
        RecordCommands().EditRecord(dm->qrEditKonstrukce, dm->LiteKonstrukce, tRecDialog::EditRecMini, nullptr));
}

} // namespace
} // namespace kx::test
