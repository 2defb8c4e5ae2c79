/*
 * Drives the page wizard by its buttons and checks the page shown, the stack of earlier pages, the
 * button states and the order of saving. Small test pages are registered under class names, and
 * the wizard moves between them when a page's event calls the manager. The later tests run the
 * real new-file dialog over a folder of pattern files, first directly and then through the main
 * window's command. Modal dialogs block, so a ModalDriver has to exist before the call that opens
 * one. gSaved, gNextOfB, the page registry and the window factory outlive a single test, so tests
 * set what they depend on.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/app/Exceptions.h"
#include "shell/ui/MainKalorix.h"
#include "shell/ui/NewFileWizard.h"
#include "shell/ui/WizardForm.h"
#include "workspace/ui/CalcWindow.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

QStringList gSaved;          // pages in the order they stored their result
// Read when Next is pressed on B, not when the page is registered, so a test can redirect B by
// setting this before it navigates.
QString gNextOfB = u"TPageC"_s;

// Test pages: A and B lead on, C finishes, Back has only the way back, Veto refuses it.
class TestPage : public QWidget, public IWizardPage
{
public:
    explicit TestPage(QString name) : Name(std::move(name)) {}
    void SetWizardManager(IWizardManager* manager) override
    {
        Manager = manager;
        // Press skips disabled buttons, so without this the tests could not leave the page by
        // Next.
        manager->SetNextEnabled(true);
    }
    QString Name;
    // Null until SetWizardManager is called; LeadingPage uses it without a check, so the manager
    // must be set before Next is pressed.
    IWizardManager* Manager = nullptr;
};

class LeadingPage : public TestPage, public IWizardNextPage, public IWizardSavePage
{
public:
    LeadingPage(QString name, std::function<QString()> next) : TestPage(std::move(name)), fNext(std::move(next)) {}
    void NextPageEvent() override { Manager->NavigateToPage(fNext(), true); }
    void SavePage() override { gSaved << Name; }

private:
    // Called on each Next, so the target page may change while the page itself lives on.
    std::function<QString()> fNext;
};

class LastPage : public TestPage, public IWizardExitPage, public IWizardSavePage
{
public:
    using TestPage::TestPage;
    // Agreeing to the exit lets the wizard end with Accepted in the finishing test.
    bool ExitWizard() override { return true; }
    void SavePage() override { gSaved << Name; }
};

class BackPage : public TestPage, public IWizardPrevPage
{
public:
    BackPage(QString name, bool veto) : TestPage(std::move(name)), fVeto(veto) {}
    void PrevPageEvent(bool& pop) override
    {
        // Without the veto pop keeps the value the caller gave it, and the wizard goes back.
        if (fVeto)
            pop = false;
    }

private:
    bool fVeto;
};

// Adding the next-page interface to a BackPage changes the buttons: the previous button is shown
// and Next keeps its usual caption, where a plain BackPage has Next take over the way back. The
// veto then gets tried through the previous button.
class VetoPage : public BackPage, public IWizardNextPage
{
public:
    VetoPage() : BackPage(u"Veto"_s, true) {}
    void NextPageEvent() override {}
};

class TestWizard : public TvexWizardClass
{
public:
    QString FirstPageClass() const override { return u"TPageA"_s; }
};

// Has to run before Start, which looks up TPageA by name. Tests call it again and again, so
// registering the same name twice must be harmless.
void RegisterTestPages()
{
    RegisterWizardPage(u"TPageA"_s, [] { return new LeadingPage(u"A"_s, [] { return u"TPageB"_s; }); });
    RegisterWizardPage(u"TPageB"_s, [] { return new LeadingPage(u"B"_s, [] { return gNextOfB; }); });
    RegisterWizardPage(u"TPageC"_s, [] { return new LastPage(u"C"_s); });
    RegisterWizardPage(u"TPageBack"_s, [] { return new BackPage(u"Back"_s, false); });
    RegisterWizardPage(u"TPageVeto"_s, [] { return new VetoPage; });
}

QString Current(const TvexWizardClass& w)
{
    // A form that is no TestPage gives an empty name, so the caller's comparison fails instead of
    // the test crashing.
    auto* p = dynamic_cast<TestPage*>(w.CurForm());
    return p ? p->Name : QString();
}

// N: the next button (whatever it does on the page), P: the previous button, H: home.
void Press(TvexWizardClass& w, const char* keys)
{
    // Keys are handled left to right, and a button that is hidden or disabled is passed over, as a
    // user could not press it either.
    for (const char* k = keys; *k; ++k) {
        QPushButton* b = *k == 'N' ? w.BtnNext() : *k == 'P' ? w.BtnPrev() : w.BtnHome();
        // Home is called directly because its button is hidden on the test pages, and the
        // visibility check would skip the click.
        if (*k == 'H')
            w.Home();
        else if (b->isVisible() && b->isEnabled())
            b->click();
    }
}

struct NavCase
{
    const char* name;
    // Class name of the page that B leads to in this case.
    const char16_t* nextOfB;
    const char* keys;
    const char16_t* page;
    // Class names of the pages to go back to, the oldest first; the current page is not among
    // them.
    QStringList stack;
    bool prevVisible;
    const char16_t* nextCaption;
    bool nextEnabled;
};

class WizardNavigation : public ::testing::TestWithParam<NavCase>
{};

// clang-format off
const NavCase navCases[] = {
    {"first_page",            u"TPageC",    "",      u"A",    {},                     false, u"&Další",     true},
    {"next_pushes",           u"TPageC",    "N",     u"B",    {u"TPageA"_s},          true,  u"&Další",     true},
    {"prev_pops",             u"TPageC",    "NP",    u"A",    {},                     false, u"&Další",     true},
    {"third_page",            u"TPageC",    "NN",    u"C",    {u"TPageA"_s, u"TPageB"_s}, true, u"&Další", true},
    {"back_from_third",       u"TPageC",    "NNP",   u"B",    {u"TPageA"_s},          true,  u"&Další",     true},
    {"home_empties_stack",    u"TPageC",    "NNH",   u"A",    {},                     false, u"&Další",     true},
    {"back_only_page",        u"TPageBack", "NN",    u"Back", {u"TPageA"_s, u"TPageB"_s}, false, u"&Předchozí", true},
    {"back_takes_next_place", u"TPageBack", "NNN",   u"B",    {u"TPageA"_s},          true,  u"&Další",     true},
    {"veto_keeps_page",       u"TPageVeto", "NNP",   u"Veto", {u"TPageA"_s, u"TPageB"_s}, true, u"&Další", true},
};
// clang-format on

TEST_P(WizardNavigation, ButtonsAndStack)
{
    const NavCase& t = GetParam();
    RegisterTestPages();
    // Set before any key is pressed, since the value from an earlier case would otherwise still
    // steer B.
    gNextOfB = QString::fromUtf16(t.nextOfB);
    TestWizard w;
    w.Start();
    // Children of a window that is not shown count as invisible, so Press would skip its clicks
    // and the visibility checks would fail.
    w.show();
    // For "NNN" with TPageBack, two presses reach Back with A and B on the stack; the third, now
    // captioned as the way back, returns to B and leaves only A.
    Press(w, t.keys);
    EXPECT_EQ(Current(w), QString::fromUtf16(t.page));
    EXPECT_EQ(w.PageStack(), t.stack);
    EXPECT_EQ(w.BtnPrev()->isVisible(), t.prevVisible);
    EXPECT_TRUE(w.BtnNext()->isVisible());
    EXPECT_EQ(w.BtnNext()->text(), QString::fromUtf16(t.nextCaption));
    EXPECT_EQ(w.BtnNext()->isEnabled(), t.nextEnabled);
    EXPECT_FALSE(w.BtnHome()->isVisible());
    EXPECT_TRUE(w.isVisible());
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, WizardNavigation, ::testing::ValuesIn(navCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wizard, FinishingSavesEveryVisitedPageInOrderAndAPageIsMadeOnce)
{
    RegisterTestPages();
    gNextOfB = u"TPageC"_s;
    // Pages saved by earlier tests would otherwise stand in front of the expected list.
    gSaved.clear();
    TestWizard w;
    w.Start();
    w.show();
    Press(w, "NPN");  // B is left and visited again: the same form from the cache
    QWidget* b = w.CurForm();
    // The lookup ignores case: "tpageb" finds the page registered as TPageB, and the same pointer
    // shows that no second form was made.
    EXPECT_EQ(w.FormByClassName(u"tpageb"_s), b);
    Press(w, "N");
    // The finishing page still reports wbt_Next; what ends the wizard is the next press, through
    // ExitWizard.
    EXPECT_EQ(w.NextType(), wbt_Next);
    Press(w, "N");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    // B was visited twice but is stored once, and the list follows the path through the pages.
    EXPECT_EQ(gSaved, (QStringList{u"A"_s, u"B"_s, u"C"_s}));
}

TEST(Wizard, ClosingBeforeTheEndAsksAndAMissingPageClassIsNamed)
{
    // gNextOfB is left as it is, because this test never goes past the first page.
    RegisterTestPages();
    TestWizard w;
    w.Start();
    w.show();
    {
        // The block limits the driver to one question, so the second reject meets only the driver
        // that answers Yes.
        test::ModalDriver no([](QDialog* d) {
            EXPECT_EQ(d->windowTitle(), u"Potvrzení"_s);
            d->findChild<QPushButton*>(u"No"_s)->click();
        });
        w.reject();
        EXPECT_TRUE(no.Seen());
    }
    EXPECT_TRUE(w.isVisible());
    {
        test::ModalDriver yes([](QDialog* d) { d->findChild<QPushButton*>(u"Yes"_s)->click(); });
        w.reject();
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    try {
        // The wizard is already closed here; an unknown class must still raise the error and not
        // be ignored.
        w.NavigateToPage(u"TNikde"_s, true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Unable to locate the form class TNikde"_s);
    }
}

// The new-file page over a calculation folder of its own.
class NewFile : public test::SettingsFixture
{
protected:
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        // The trailing slash matters, because Pattern joins the folder and the file name by plain
        // concatenation.
        choice.WorkDir = dir.filePath(u"Výpočty/"_s);
        QDir().mkpath(choice.WorkDir);
    }
    void Pattern(const QString& name)
    {
        // The file stays empty, as these tests look only at the names of the patterns.
        QFile f(choice.WorkDir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Runs the wizard; act sees the page's list and the dialog.
    bool Run(const std::function<void(QComboBox*, QDialog*)>& act)
    {
        // The callback runs while GetNewFileName is blocked in its dialog, so capturing act by
        // reference is enough.
        test::ModalDriver driver([&](QDialog* d) { act(d->findChild<QComboBox*>(u"cbVzor"_s), d); });
        const bool ok = GetNewFileName(choice);
        EXPECT_TRUE(driver.Seen());
        return ok;
    }
    static void Choose(QComboBox* list, const QString& entry)
    {
        const int i = list->findText(entry);
        list->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so the signal is sent by hand.
        emit list->activated(i);
    }
    NewFileChoice choice;
};

TEST_F(NewFile, DefaultContentAloneWithoutPatterns)
{
    // A leftover from an earlier choice; picking the default content has to empty it.
    choice.PatternFileName = u"stary.kxpat"_s;
    EXPECT_TRUE(Run([](QComboBox* list, QDialog* d) {
        EXPECT_EQ(d->windowTitle(), u"Vytvoření nového souboru"_s);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->itemText(0), u"(výchozí nastavení)"_s);
        // Nothing is chosen beforehand, which is why the finish button stays disabled until an
        // entry is activated.
        EXPECT_EQ(list->currentIndex(), -1);
        auto* next = d->findChild<QPushButton*>(u"BtnNext"_s);
        EXPECT_EQ(next->text(), u"Hotovo"_s);
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(d->findChild<QPushButton*>(u"BtnPrev"_s)->isVisible());
        bool explained = false;
        for (QLabel* l : d->findChildren<QLabel*>())
            explained |= l->text().contains(u"\"Soubory s vzorem výpočtu Kalorix (*.kxpat)\""_s);
        EXPECT_TRUE(explained);
        Choose(list, u"(výchozí nastavení)"_s);
        EXPECT_TRUE(next->isEnabled());
        next->click();
    }));
    EXPECT_EQ(choice.PatternFileName, QString());
    EXPECT_EQ(choice.NewFileName, u"Nový soubor"_s);
}

TEST_F(NewFile, APatternGivesItsFileAndNameAndEscapeEndsWithoutAsking)
{
    Pattern(u"Byt.kxpat"_s);
    Pattern(u"administrativa.kxpat"_s);
    Pattern(u"poznamka.txt"_s);
    EXPECT_TRUE(Run([](QComboBox* list, QDialog* d) {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        // The order ignores case, since by character code "Byt" would come before
        // "administrativa". The .txt file is left out and the extension is not shown.
        EXPECT_EQ(entries, (QStringList{u"(výchozí nastavení)"_s, u"administrativa"_s, u"Byt"_s}));
        Choose(list, u"Byt"_s);
        d->findChild<QPushButton*>(u"BtnNext"_s)->click();
    }));
    EXPECT_EQ(choice.PatternFileName, choice.WorkDir + u"Byt.kxpat"_s);
    EXPECT_EQ(choice.NewFileName, u"Byt"_s);

    NewFileChoice before = choice;
    EXPECT_FALSE(Run([](QComboBox* list, QDialog* d) {
        Choose(list, u"Byt"_s);
        QTest::keyClick(d, Qt::Key_Escape);
    }));
    EXPECT_EQ(choice.NewFileName, before.NewFileName);
}

// A window with nothing but a file name: it reports no changes and its Save writes nothing.
class FakeCalcWindow : public CalcWindow
{
public:
    explicit FakeCalcWindow(QString file) : fFile(std::move(file)) {}
    QString FileName() const override { return fFile; }
    bool Modified() const override { return false; }
    void Save(bool) override {}

private:
    QString fFile;
};

TEST_F(NewFile, TheNewCommandNamesTheDocumentAfterThePattern)
{
    QStringList startFrom;
    // The factory is global and its lambda refers to the local startFrom, so it must be removed
    // before this test returns.
    SetCalcWindowFactory([&](const QString& file, const QString& from) {
        startFrom << from;
        return new FakeCalcWindow(file);
    });
    MainOptions options;
    options.OpenDatabase = false;
    auto main = std::make_unique<T_MainKalorix>(options);
    // Pattern now writes into the folder the main window itself uses, where the command looks for
    // patterns.
    choice.WorkDir = main->WorkDir;
    Pattern(u"Byt.kxpat"_s);
    {
        test::ModalDriver driver([](QDialog* d) {
            Choose(d->findChild<QComboBox*>(u"cbVzor"_s), u"Byt"_s);
            d->findChild<QPushButton*>(u"BtnNext"_s)->click();
        });
        main->Action(u"acNovy"_s)->trigger();
    }
    ASSERT_EQ(main->CalcWindows().size(), 1);
    // The new document takes the pattern's name with a number: Byt.kxpat gives "Byt 1.KXC".
    EXPECT_EQ(main->ActiveCalcWindow()->FileName(), main->WorkDir + u"Byt 1.KXC"_s);
    // Comparing with a list of one also proves that the factory was called just once.
    EXPECT_EQ(startFrom, QStringList{main->WorkDir + u"Byt.kxpat"_s});
    {
        test::ModalDriver driver([](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        main->Action(u"acNovy"_s)->trigger();
    }
    EXPECT_EQ(main->CalcWindows().size(), 1);
    // The main window goes first, while the factory is still in place; only then is the factory
    // emptied.
    main.reset();
    SetCalcWindowFactory({});
}

} // namespace
