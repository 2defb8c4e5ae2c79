/*
 * Drives modal message boxes from inside the blocking call that shows them. A test first creates a
 * ModalDriver with a callback, then calls MsgBox or Show; the callback looks up widgets by object
 * name, checks them and presses a button, which lets the call return. The outcome is read from the
 * return value, from the globals LastChecked and LastResult, and from the settings section that
 * holds remembered answers. The driver has to exist before the blocking call, because no later
 * line of the test runs while the dialog is open.
 */
#include "core/app/HelpService.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/ui/MsgBox.h"

#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using kx::test::ModalDriver;

namespace {

// Answers go to the settings of a registry file in a temporary folder.
class MsgBoxTest : public kx::test::SettingsFixture
{
protected:
    // The tick interval is global and some tests raise it to an hour, so it goes back to one
    // second here; otherwise a later count-down would seem to stand still.
    void TearDown() override
    {
        MsgDlgTickInterval() = 1000;
        SettingsFixture::TearDown();
    }

    static QString Value(const QString& key) { return ini().ReadString(cSection, key, u"<none>"_s); }
    static bool Has(const QString& key) { return ini().ValueExists(cSection, key); }
    // Counts all keys of the section, so a size of 0 proves that nothing was written under
    // whatever key name.
    static qsizetype Size() { return ini().ReadSection(cSection).size(); }

    // Returns null when the dialog has no such button; the tests rely on this to prove that a
    // button is absent.
    static QPushButton* Button(QDialog* d, const QString& name) { return d->findChild<QPushButton*>(name); }
    // Null when the box is not part of the dialog, as with Button.
    static QCheckBox* Check(QDialog* d, const QString& name) { return d->findChild<QCheckBox*>(name); }
    // A dialog that must not appear: fail and close it.
    static ModalDriver MustNotShow()
    {
        // Ending the dialog with 99 lets the blocking call return, so the test fails instead of
        // hanging, and 99 differs from the results the tests expect.
        return ModalDriver([](QDialog* d) {
            ADD_FAILURE() << "a dialog was shown";
            d->done(99);
        });
    }
};

// The first call stores the answer under the message name; the second has the same arguments and
// must return the stored answer without opening anything.
TEST_F(MsgBoxTest, NoAgainRemembersTheAnswerAndSkipsTheDialogNextTime)
{
    ModalDriver driver([](QDialog* d) {
        QCheckBox* noAgain = Check(d, u"NoAgain"_s);
        ASSERT_TRUE(noAgain);
        EXPECT_EQ(noAgain->text(), u"Tuto zprávu již příště nezobrazovat"_s);
        EXPECT_FALSE(Check(d, u"ForAll"_s));
        noAgain->click();
        Button(d, u"Yes"_s)->click();
    });
    EXPECT_EQ(MsgBox(u"Potvrzení"_s, u"Uložit změny?"_s, mbYesNo, mbYes, mbxQueryNoAgain, 0, mrOk, u"Ulozit"_s), mrYes);
    // The expectations in the callback run only if a dialog opened, so this check keeps them from
    // being skipped silently.
    EXPECT_TRUE(driver.Seen());
    // The answer is stored as the decimal modal result, 6 for mrYes, and the question itself goes
    // beside it under the name with ".txt" added.
    EXPECT_EQ(Value(u"Ulozit"_s), u"6"_s);
    EXPECT_EQ(Value(u"Ulozit.txt"_s), u"Uložit změny?"_s);

    Done();  // the answer comes back from the settings file, not from memory
    auto guard = MustNotShow();
    // Set to true beforehand so that the check after the call proves the skipped dialog resets it,
    // rather than leaving an old false in place.
    LastChecked = true;
    EXPECT_EQ(MsgBox(u"Potvrzení"_s, u"Uložit změny?"_s, mbYesNo, mbYes, mbxQueryNoAgain, 0, mrOk, u"Ulozit"_s), mrYes);
    EXPECT_FALSE(LastChecked);
    EXPECT_EQ(LastResult, mrYes);
}

// The option only offers the check box. With the box left alone, the answer is returned but
// neither it nor the question text reaches the settings.
TEST_F(MsgBoxTest, NoAgainNotTickedRemembersNothing)
{
    ModalDriver driver([](QDialog* d) { Button(d, u"No"_s)->click(); });
    EXPECT_EQ(MsgBox(u"Pozor"_s, u"Pokračovat?"_s, mbYesNo, mbNo, mbxWarrningNoAgain, 0, mrOk, u"Dal"_s), mrNo);
    EXPECT_EQ(Size(), 0);
}

// Without a message name, answers are kept per caption and message: an unrelated question under
// the same caption is asked again instead of getting the other question's answer.
TEST_F(MsgBoxTest, UnnamedMessagesUnderOneCaptionDoNotShareAnAnswer)
{
    auto answerYes = [](QDialog* d) {
        Check(d, u"NoAgain"_s)->click();
        Button(d, u"Yes"_s)->click();
    };
    {
        ModalDriver driver(answerYes);
        EXPECT_EQ(MsgBox(u"Potvrzení"_s, u"Přepsat soubor A?"_s, mbYesNo, mbNo, mbxQueryNoAgain), mrYes);
    }
    {
        // The second question is answered No while the first got Yes, so a shared answer would
        // show up twice: as a wrong result and as shown staying false.
        bool shown = false;
        ModalDriver driver([&](QDialog* d) {
            shown = true;
            Button(d, u"No"_s)->click();
        });
        EXPECT_EQ(MsgBox(u"Potvrzení"_s, u"Smazat všechny místnosti?"_s, mbYesNo, mbNo, mbxQueryNoAgain), mrNo);
        EXPECT_TRUE(shown);
    }
    auto guard = MustNotShow();
    EXPECT_EQ(MsgBox(u"Potvrzení"_s, u"Přepsat soubor A?"_s, mbYesNo, mbNo, mbxQueryNoAgain), mrYes);
    // The key must depend on nothing but its arguments, or a stored answer could not be found
    // again. The next check then looks for the entry under this same key, which ties MsgBoxKey to
    // what MsgBox writes.
    EXPECT_EQ(MsgBoxKey(u"Potvrzení"_s, u"Přepsat soubor A?"_s, QString()),
              MsgBoxKey(u"Potvrzení"_s, u"Přepsat soubor A?"_s, QString()));
    EXPECT_TRUE(Has(MsgBoxKey(u"Potvrzení"_s, u"Přepsat soubor A?"_s, QString()) + u".txt"_s));
}

TEST_F(MsgBoxTest, BarInTextShowsForAllBoxWithItsCaption)
{
    // The bar splits the text: the part before it becomes the message label, the part after it the
    // caption of the ForAll box, which appears here although the option is plain mbxQuery.
    ModalDriver driver([](QDialog* d) {
        QCheckBox* forAll = Check(d, u"ForAll"_s);
        ASSERT_TRUE(forAll);
        EXPECT_EQ(forAll->text(), u"Vložit všechny bez ptaní"_s);
        EXPECT_EQ(d->findChild<QLabel*>(u"Message"_s)->text(), u"Vložit místnost?"_s);
        forAll->click();
        Button(d, u"Yes"_s)->click();
    });
    EXPECT_EQ(MsgBox(u"Vložit"_s, u"Vložit místnost?|Vložit všechny bez ptaní"_s, mbYesNo, mbYes, mbxQuery), mrYes);
    EXPECT_TRUE(LastChecked);
    EXPECT_EQ(Size(), 0);  // no name: the for-all state is not kept
}

TEST_F(MsgBoxTest, ForAllStateIsKeptOnlyForNamedMessages)
{
    // Expects the box to start unticked, so the second unnamed round also proves that the tick of
    // the first was not carried over. LastChecked still reports the tick to the caller each time.
    auto tickAndOk = [](QDialog* d) {
        QCheckBox* forAll = Check(d, u"ForAll"_s);
        EXPECT_EQ(forAll->text(), u"Platí pro všechny"_s);
        EXPECT_FALSE(forAll->isChecked());
        forAll->click();
        Button(d, u"OK"_s)->click();
    };
    for (int round = 0; round < 2; ++round) {
        ModalDriver driver(tickAndOk);
        MsgBox(u"Info"_s, u"Hotovo."_s, DefMsgButton, mbOK, mbxInformationForAll);
        EXPECT_TRUE(LastChecked);
    }
    EXPECT_EQ(Size(), 0);

    {
        ModalDriver driver(tickAndOk);
        // With a name, the tick is stored under the name plus ".chk". The third dialog below must
        // then open already ticked, and its callback does not touch the box.
        MsgBox(u"Info"_s, u"Hotovo."_s, DefMsgButton, mbOK, mbxInformationForAll, 0, mrOk, u"Hotovo"_s);
    }
    EXPECT_EQ(Value(u"Hotovo.chk"_s), u"1"_s);
    ModalDriver driver([](QDialog* d) {
        EXPECT_TRUE(Check(d, u"ForAll"_s)->isChecked());
        Button(d, u"OK"_s)->click();
    });
    MsgBox(u"Info"_s, u"Hotovo."_s, DefMsgButton, mbOK, mbxInformationForAll, 0, mrOk, u"Hotovo"_s);
    EXPECT_TRUE(driver.Seen());
}

// The default button is Cancel while the count-down result is mrOk, so a return of mrOk shows that
// expiry uses the count-down result and not the default button.
TEST_F(MsgBoxTest, BothCheckBoxesAndCountDownCloseWithTheCountDownResult)
{
    MsgDlgTickInterval() = 3600 * 1000;  // no tick before the test listens
    QStringList captions;
    ModalDriver driver([&](QDialog* d) {
        QPushButton* ok = Button(d, u"OK"_s);
        ASSERT_TRUE(ok);
        captions << ok->text();
        EXPECT_TRUE(Check(d, u"NoAgain"_s));
        EXPECT_TRUE(Check(d, u"ForAll"_s));
        auto* timer = d->findChild<QTimer*>();
        ASSERT_TRUE(timer);
        // Records the caption at each tick. With a length of 5 the list gets six entries: 5 on
        // opening, then 5, 4, 3 and 2 for four ticks, and 2 again for the fifth, which closes the
        // dialog without a new caption.
        QObject::connect(timer, &QTimer::timeout, d, [&captions, ok] { captions << ok->text(); });
        // Changing the interval of a running QTimer applies at once, so the five ticks take
        // milliseconds instead of hours.
        timer->setInterval(1);
    });
    const int r = MsgBox(u"Aktualizace"_s, u"Program se ukončí.|Všechna okna"_s, mbOKCancel, mbCancel,
                         mbxWarrningNoAgain, 5, mrOk, u"Konec"_s);
    EXPECT_EQ(r, mrOk);
    // The full length until the first tick, one less each tick after it, closed at the fifth.
    EXPECT_EQ(captions, (QStringList{u"OK (5)"_s, u"OK (5)"_s, u"OK (4)"_s, u"OK (3)"_s, u"OK (2)"_s, u"OK (2)"_s}));
}

// The count-down result is mrOk, but a Yes/No dialog has no OK button to carry the counter. No
// timer is created, the captions stay plain and the dialog waits for a click.
TEST_F(MsgBoxTest, CountDownOnAMissingButtonIsIgnored)
{
    ModalDriver driver([](QDialog* d) {
        EXPECT_FALSE(d->findChild<QTimer*>());
        EXPECT_EQ(Button(d, u"Yes"_s)->text(), u"&Ano"_s);
        Button(d, u"No"_s)->click();
    });
    EXPECT_EQ(MsgBox(u"Otázka"_s, u"Ano?"_s, mbYesNo, mbYes, mbxQuery, 3, mrOk), mrNo);
}

// mbxNoCancel removes Cancel from the OK/Cancel set. Escape, reject() and close() are tried in
// turn, and the dialog has to survive all three before OK ends it.
TEST_F(MsgBoxTest, NoCancelShowsOkOnlyAndRefusesToClose)
{
    ModalDriver driver([](QDialog* d) {
        EXPECT_FALSE(Button(d, u"Cancel"_s));
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QTest::keyClick(d, Qt::Key_Escape);
        d->reject();
        d->close();
        EXPECT_TRUE(d->isVisible());
        Button(d, u"OK"_s)->click();
    });
    EXPECT_EQ(MsgBox(u"Chyba"_s, u"Nelze pokračovat."_s, mbOKCancel, mbOK, mbxError | mbxNoCancel), mrOk);
}

// The set has no Cancel button, so No takes over its role and Escape returns mrNo, although Yes is
// the default.
TEST_F(MsgBoxTest, EscapeAnswersAsTheCancelButton)
{
    ModalDriver driver([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox(u"Otázka"_s, u"Ano?"_s, mbYesNo, mbYes, mbxQuery), mrNo);
}

TEST_F(MsgBoxTest, ButtonCaptionsTitleAndDefaultButton)
{
    // The twelve low bits are set, one for each of the twelve buttons in the list below.
    const TMsgDlgButtons all = 0xFFF;
    ModalDriver driver([](QDialog* d) {
        // clang-format off
        const QList<std::pair<QString, QString>> expected = {
            {u"Yes"_s, u"&Ano"_s}, {u"No"_s, u"&Ne"_s}, {u"OK"_s, u"OK"_s}, {u"Cancel"_s, u"Storno"_s},
            {u"Abort"_s, u"Pře&rušit"_s}, {u"Retry"_s, u"&Opakovat"_s}, {u"Ignore"_s, u"Přeskoč&it"_s},
            {u"All"_s, u"Všechny"_s}, {u"NoToAll"_s, u"Ne nic"_s}, {u"YesToAll"_s, u"Ano vše"_s},
            {u"Help"_s, u"Nápověda"_s}, {u"Close"_s, u"Zavřít"_s},
        };
        // clang-format on
        for (const auto& [name, caption] : expected) {
            QPushButton* b = Button(d, name);
            ASSERT_TRUE(b) << name.toStdString();
            EXPECT_EQ(b->text(), caption);
        }
        EXPECT_EQ(d->windowTitle(), u"Chyba"_s);  // the kind's title without a caption
        EXPECT_TRUE(Button(d, u"Retry"_s)->isDefault());
        EXPECT_FALSE(Button(d, u"OK"_s)->isDefault());
        // Ignore is not the default button, so mrIgnore can only come from this click.
        Button(d, u"Ignore"_s)->click();
    });
    // The help button is kept without the automatic help option.
    EXPECT_EQ(MsgBox(QString(), u"Vše"_s, all, mbRetry, mbxError & ~MsgBoxOption(mboAutoHelpBtn)), mrIgnore);
}

TEST_F(MsgBoxTest, HelpButtonAsksTheHelpServiceWithTheContext)
{
    // Records each context request in order; CallHelp is overridden only because the interface
    // demands it.
    struct Recorder : HelpService
    {
        void CallHelp(const QString&, const QString&) override {}
        void HelpContext(const QString& file, int ctx) override { calls << std::make_pair(file, ctx); }
        QList<std::pair<QString, int>> calls;
    } help;
    SetHelpService(&help);
    ModalDriver driver([](QDialog* d) {
        QPushButton* h = Button(d, u"Help"_s);
        ASSERT_TRUE(h);
        h->click();  // help leaves the dialog open
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d, Qt::Key_F1);
        Button(d, u"OK"_s)->click();
    });
    EXPECT_EQ(MsgBox(u"Info"_s, u"Text"_s, DefMsgButton, mbOK, mbxInformation, 0, mrOk, QString(), 120, u"k.hlp"_s), mrOk);
    // The recorder is a local object, so the global pointer has to be cleared before the test
    // leaves its scope.
    SetHelpService(nullptr);
    // Two equal entries are expected, one from the Help button and one from F1, both with the file
    // and context given to MsgBox.
    EXPECT_EQ(help.calls, (QList<std::pair<QString, int>>{{u"k.hlp"_s, 120}, {u"k.hlp"_s, 120}}));

    // The options are the same as before, but with context 0 and no help file the Help button is
    // left out.
    ModalDriver noHelp([](QDialog* d) {
        EXPECT_FALSE(Button(d, u"Help"_s));
        Button(d, u"OK"_s)->click();
    });
    MsgBox(u"Info"_s, u"Text"_s, DefMsgButton, mbOK, mbxInformation, 0, mrOk, QString(), 0, QString());
}

// A group is recognised only when the buttons match it exactly, so an added Help button makes it
// bgUnknown unless mdoGroupIgnoresHelp is set.
TEST_F(MsgBoxTest, ButtonGroupFollowsTheSetAndTheIgnoresHelpOption)
{
    TLumoVCLMsgDlg dlg;
    EXPECT_EQ(dlg.ButtonGroup(), bgOK);
    dlg.SetButtons(mbYesNo | MsgDlgButton(mbHelp));
    EXPECT_EQ(dlg.ButtonGroup(), bgUnknown);
    dlg.SetOptions(dlg.Options() | DlgOption(mdoGroupIgnoresHelp));
    EXPECT_EQ(dlg.ButtonGroup(), bgYesNo);
    dlg.SetButtons(mbOKCancel | MsgDlgButton(mbHelp));
    EXPECT_EQ(dlg.ButtonGroup(), bgOKCancel);
    // This replaces the whole option set instead of adding to it, so mdoGroupIgnoresHelp is lost
    // and the same buttons are unknown again.
    dlg.SetOptions(DlgOption(mdoAutoHelpBtn));
    EXPECT_EQ(dlg.ButtonGroup(), bgUnknown);
}

// The flag word sets what the window shows and reads back what it will show.
TEST_F(MsgBoxTest, DlgTypeWordChoosesButtonsKindAndHelp)
{
    TLumoVCLMsgDlg dlg;
    dlg.Text = u"Uložit změny?"_s;
    dlg.HelpContext = 12;
    // The word is a sum of parts: 3 selects Yes, No and Cancel, 0x20 the query kind and 0x4000 the
    // Help button.
    dlg.SetDlgType(0x4023);
    EXPECT_EQ(dlg.ButtonGroup(), bgYesNoCancel);
    EXPECT_EQ(dlg.Kind, mkQuery);
    EXPECT_EQ(dlg.Buttons(), mbYesNoCancel | MsgDlgButton(mbHelp));
    EXPECT_EQ(dlg.DlgType(), 0x4023);
    dlg.DefaultButton = mbNo;
    ModalDriver driver([](QDialog* d) {
        for (const QString& name : {u"Yes"_s, u"No"_s, u"Cancel"_s, u"Help"_s})
            EXPECT_TRUE(Button(d, name)) << name.toStdString();
        EXPECT_FALSE(Button(d, u"OK"_s));
        EXPECT_EQ(d->windowTitle(), u"Potvrzení"_s);
        EXPECT_TRUE(Button(d, u"No"_s)->isDefault());
        Button(d, u"Cancel"_s)->click();
    });
    EXPECT_EQ(dlg.Show(), mrCancel);
    EXPECT_TRUE(driver.Seen());

    // Without a help context the automatic help button goes, and the word says so.
    dlg.HelpContext = 0;
    // The context is considered when the word is read, not when it is set: 0x4023 without 0x4000
    // leaves 0x23.
    EXPECT_EQ(dlg.DlgType(), 0x23);
    dlg.SetDlgType(0x4034);
    EXPECT_EQ(dlg.DlgType(), 0x34);
    EXPECT_EQ(dlg.Kind, mkWarning);
    // With the automatic help option off, Help no longer depends on the context, so the 0x4000
    // given above is reported again. It had been held back, not discarded.
    dlg.SetOptions(0);
    EXPECT_EQ(dlg.DlgType(), 0x4034);

    // A group whose buttons the dialog lacks is kept as written; the window falls back to OK.
    dlg.SetDlgType(0x16);
    EXPECT_EQ(dlg.DlgType(), 0x16);
    EXPECT_EQ(dlg.Kind, mkError);
    ModalDriver fallback([](QDialog* d) {
        EXPECT_TRUE(Button(d, u"OK"_s));
        EXPECT_FALSE(Button(d, u"Cancel"_s));
        Button(d, u"OK"_s)->click();
    });
    EXPECT_EQ(dlg.Show(), mrOk);
}

} // namespace
