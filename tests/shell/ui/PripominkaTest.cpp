/*
 * Drives the notebook dialog as a user would, with key events, clicks and triggered actions, and
 * checks the titles, the note texts and the settings behind them. Open() creates the dialog,
 * Type() fills in the current note, and Reopen() destroys and recreates the dialog, so what is
 * read afterwards comes from the settings. Index 0 of the title list is the entry for a new note;
 * stored notes follow, the one added last first. Questions are modal, so a ModalDriver has to
 * exist before the call that raises one.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/settings/IniMain.h"
#include "core/ui/MsgBox.h"
#include "shell/ui/Pripominka.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Types the text key by key, Czech letters too (QTest's own typing knows ASCII only).
void TypeText(QWidget* w, const QString& text)
{
    // Each character is sent with Key_unknown, so the widget takes it from the event's text and
    // not from a key code.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class PripominkaTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        // The dialog has to go before the base fixture is torn down, because closing it still
        // writes to the settings.
        notebook.reset();
        test::SettingsFixture::TearDown();
    }
    void Open()
    {
        notebook = std::make_unique<T_Pripominka>();
        notebook->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(notebook.get()));
    }
    // Closing writes the notes back into the settings.
    void Reopen()
    {
        // Without this reset, make_unique in Open() would build the new dialog before the
        // assignment destroyed the old one, and the new one would start before the old notes were
        // written.
        notebook.reset();
        Open();
    }
    QComboBox* popis() const { return notebook->findChild<QComboBox*>(u"Popis"_s); }
    QPlainTextEdit* obsah() const { return notebook->findChild<QPlainTextEdit*>(u"Obsah"_s); }
    void Type(const QString& title, const QStringList& lines)
    {
        // With everything selected, the first typed character replaces the old title. An empty
        // title has no character to type, so Delete removes the selection instead.
        popis()->lineEdit()->selectAll();
        if (title.isEmpty())
            QTest::keyClick(popis()->lineEdit(), Qt::Key_Delete);
        else
            TypeText(popis()->lineEdit(), title);
        obsah()->selectAll();
        // Return is pressed between lines and not after the last one: {"a", "b"} becomes "a\nb".
        // An empty list types nothing and leaves the old text in place.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(obsah(), Qt::Key_Return);
            TypeText(obsah(), lines[i]);
        }
    }
    QStringList Titles() const
    {
        QStringList t;
        for (int i = 0; i < popis()->count(); ++i)
            t.append(popis()->itemText(i));
        return t;
    }

    std::unique_ptr<T_Pripominka> notebook;
};

TEST_F(PripominkaTest, TypedNotesAreReopenedUnchanged)
{
    const QStringList first = {u"první, řádek"_s, u"\"druhý\" řádek"_s, u""_s, u"a,b,c"_s};
    const QStringList noTitle = {u"bez"_s, u"nadpisu"_s};
    Open();
    EXPECT_FALSE(notebook->findChild<QCheckBox*>(u"Hotovo"_s)->isVisibleTo(notebook.get()));
    Type(u"Čárky, \"uvozovky\" a mezery"_s, first);
    auto* ok = notebook->findChild<QPushButton*>(u"btOK"_s);
    EXPECT_TRUE(ok->isEnabled());
    notebook->findChild<QAction*>(u"acUlozitPoznamku"_s)->trigger();
    EXPECT_FALSE(ok->isEnabled());
    notebook->findChild<QAction*>(u"acNovaPoznamka"_s)->trigger();
    EXPECT_EQ(popis()->currentText(), tPripominky::NewTitle);
    Type(QString(), noTitle);
    // The second note has not been saved by the action; accepting the dialog has to store it.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(notebook->result(), QDialog::Accepted);

    Reopen();
    ASSERT_EQ(Titles(), (QStringList{tPripominky::NewTitle, QString(), u"Čárky, \"uvozovky\" a mezery"_s}));
    notebook->GoToPrip(2);
    EXPECT_EQ(obsah()->toPlainText(), first.join(u'\n'));
    EXPECT_FALSE(notebook->findChild<QLabel*>(u"Datum"_s)->text().isEmpty());
    notebook->GoToPrip(1);
    EXPECT_EQ(popis()->currentText(), QString());
    EXPECT_EQ(obsah()->toPlainText(), noTitle.join(u'\n'));
    EXPECT_FALSE(notebook->Zmena());
    // Outside the maintainer mode the last note is not remembered.
    EXPECT_EQ(_Ini().ReadInteger(u"Program"_s, u"LastNote"_s, -7), -7);
}

TEST_F(PripominkaTest, ReplacingFromAFileAsksFirst)
{
    Open();
    Type(u"Moje"_s, {u"text"_s});
    notebook->SavePrip();
    const QString file = dir.filePath(u"cizi.Pzn"_s);
    WriteNotesFile(file, {u"[Cizí]"_s, u"Obsah=\"jiný\""_s});

    QString question;
    // No comes first because it leaves "Moje" in place for the Yes pass to replace. The file's
    // notes take the place of the old ones and are not added to them.
    for (const auto& [answer, titles] :
         {std::pair{mrNo, QStringList{tPripominky::NewTitle, u"Moje"_s}}, {mrYes, {tPripominky::NewTitle, u"Cizí"_s}}}) {
        test::ModalDriver driver([&, answer = answer](QDialog* d) {
            question = d->findChild<QLabel*>(u"Message"_s)->text();
            d->done(answer);
        });
        EXPECT_EQ(notebook->ReadFromFile(file), answer == mrYes);
        EXPECT_TRUE(driver.Seen());
        EXPECT_EQ(Titles(), titles);
    }
    EXPECT_EQ(question, u"Opravdu chcete přepsat své poznámky poznámkami ze souboru \"%1\"?"_s.arg(file));

    notebook->AddFromFile(file);  // nothing new in it
    EXPECT_EQ(Titles(), (QStringList{tPripominky::NewTitle, u"Cizí"_s}));
}

TEST_F(PripominkaTest, LeavingAChangedNoteSavesANewOneAndAsksForAnExistingOne)
{
    Open();
    Type(u"Nová"_s, {u"napsáno"_s});
    {
        // An unexpected question would be answered and then fail the Seen() check, instead of
        // blocking the test.
        test::ModalDriver driver([](QDialog* d) { d->done(mrNo); });
        QTest::keyClick(popis()->lineEdit(), Qt::Key_Down);
        EXPECT_FALSE(driver.Seen());
    }
    EXPECT_EQ(Titles(), (QStringList{tPripominky::NewTitle, u"Nová"_s}));

    notebook->GoToPrip(1);
    Type(QString(), {u"změněno"_s});
    QString question;
    test::ModalDriver driver([&](QDialog* d) {
        question = d->findChild<QLabel*>(u"Message"_s)->text();
        d->done(mrYes);
    });
    // This note is already stored, so leaving it changed raises the question, which quotes the
    // stored title "Nová" although the title field is now empty. Yes overwrites the note in place:
    // index 1 gets an empty title and no second entry appears.
    QTest::keyClick(popis()->lineEdit(), Qt::Key_Up);
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(question, u"Poznámka \"Nová\" je změněna.\rChcete ji uložit ?"_s);
    EXPECT_EQ(Titles(), (QStringList{tPripominky::NewTitle, QString()}));
    EXPECT_EQ(ObsahFromValue(notebook->Notes().Notes[1].Value(u"Obsah")), QStringList{u"změněno"_s});
}

TEST_F(PripominkaTest, MaintainerModeMarksResolvedAndRemembersTheLastNote)
{
    // Written before Open(), so the dialog finds the mode set when it is created.
    _Ini().WriteBool(u"Program"_s, u"WorkNote"_s, true);
    Open();
    auto* hotovo = notebook->findChild<QCheckBox*>(u"Hotovo"_s);
    EXPECT_TRUE(hotovo->isVisibleTo(notebook.get()));
    Type(u"A"_s, {u"a"_s});
    notebook->SavePrip();
    notebook->GoToNew();
    Type(u"B"_s, {u"b"_s});
    notebook->SavePrip();
    notebook->GoToPrip(2);  // A
    hotovo->click();
    EXPECT_TRUE(notebook->findChild<QLabel*>(u"KdyHotovo"_s)->text().startsWith(u"vyřešila verze "_s));
    // Ctrl+S stores the mark, which the list shows as a bullet before the title. The note keeps
    // its place at index 2.
    QTest::keyClick(notebook.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Titles(), (QStringList{tPripominky::NewTitle, u"B"_s, u"•A"_s}));
    EXPECT_EQ(notebook->CurrentIndex(), 2);

    Reopen();
    // Closing at index 2 stored that number, and the new dialog starts from it. The default -7
    // cannot be an index, so a missing key is not mistaken for a stored one.
    EXPECT_EQ(_Ini().ReadInteger(u"Program"_s, u"LastNote"_s, -7), 2);
    EXPECT_EQ(notebook->CurrentIndex(), 2);
    EXPECT_TRUE(notebook->findChild<QCheckBox*>(u"Hotovo"_s)->isChecked());
}

} // namespace
