// The calculation window as one program: what the user enters on one page reaches the
// calculation of another, every list copies, and a document reopens as it was saved.
#include "workspace/ui/PageFixture.h"

#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/document/Dokument.h"
#include "report/ui/PreviewForm.h"
#include "report/ui/ReportEdit.h"
#include "standards/TabulkyOdolnosti.h"
#include "support/Paths.h"
#include "support/ui/ModalDriver.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Confirms every modal dialog while it lives (the naming of each pasted object) and counts them.
class ConfirmDialogs
{
public:
    // The timer is started here and keeps firing inside the nested event loop of a modal dialog. A
    // test can therefore make a call that blocks in a dialog and still have it answered. The
    // instance has to exist before that call.
    ConfirmDialogs()
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Between dialogs there is no active modal widget, and a dialog that is being opened
            // or closed may not be visible, so such a tick does nothing and the next one looks
            // again.
            if (!dlg || !dlg->isVisible())
                return;
            ++Dialogs;
            // The button is matched by object name or by caption, because dialogs may name their
            // OK button differently. Only a visible one counts.
            for (QPushButton* b : dlg->findChildren<QPushButton*>())
                if (b->isVisible() && (b->objectName() == u"OK"_s || b->text() == u"OK"_s)) {
                    b->click();
                    return;
                }
            // Without an OK button the dialog is accepted directly. Otherwise its event loop would
            // go on and the test would hang.
            dlg->accept();
        });
        fTimer.start();
    }
    int Dialogs = 0;

private:
    QTimer fTimer;
};

// Counts the calculations the window starts.
class CountingCalculation final : public IBackgroundCalculation
{
public:
    void StopVypocet() override {}
    // Nothing is calculated, only the request is counted. Stopping and waiting can be empty
    // because no work is ever under way.
    void RunVypocet() override { ++Runs; }
    void WaitVypocet() override {}
    int Runs = 0;
};

// Handles events for at least the given time. processEvents returns early when nothing is pending,
// so the loop keeps polling until the clock is reached. Delayed timers get their chance to fire,
// which a plain sleep would not give them.
void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The main window's side: the name the save dialog was offered.
class SaveHost final : public ICalcWindowHost
{
public:
    // The offered name is recorded and an empty one is returned, so the test picks no file.
    QString PickSaveFileName(const QString& offered) override
    {
        Offered << offered;
        return QString();
    }
    void ACChange(QWidget* control) override { Commands << control; }
    // Records the widget that has the focus at the moment of the call, which shows whether the
    // click on the calculator button left the focus in the input field.
    void Kalkulacka() override { CalculatorOn << QApplication::focusWidget(); }
    QList<QWidget*> CalculatorOn;
    QStringList Offered;
    QList<QWidget*> Commands;
};

class OknoVypoctuTest : public test::PageFixture
{
protected:
    // The second window goes before the base fixture is torn down. The clipboard belongs to the
    // whole application, so it is emptied to keep copied objects out of the next test.
    void TearDown() override
    {
        other.reset();
        QGuiApplication::clipboard()->clear();
        test::PageFixture::TearDown();
    }
    // Dereferences without a check: a document window has to be open before this is called.
    TInfoStavbaPage& Info() const { return *window->Stavba().InfoPage(); }
    // The building's common data shown as the user finds them.
    void ShowBuilding()
    {
        // Goes from the outer tabs to the inner ones, then lets the events run so that whatever
        // the page change posted is done before a control is used.
        window->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
        window->findChild<QTabWidget*>(u"pcStavba"_s)->setCurrentIndex(0);
        Info().findChild<QTabWidget*>(u"pcBudova"_s)->setCurrentIndex(0);
        QApplication::processEvents();
    }
    template <typename T>
    T* OnInfo(const QString& name) const
    {
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer does not allow. A missing control is reported by name, but the
        // caller still gets null.
        T* c = Info().findChild<T*>(name);
        EXPECT_TRUE(c) << name.toStdString();
        return c;
    }
    // Focuses a list box of a window as the user does before a command of the main window.
    static void FocusList(T_MainVyp& w, TJustListBox* box)
    {
        // Focus goes only to a widget of the active window, and the tests with two windows switch
        // between them, so the window is activated first. A list without a current row gets its
        // first one, since the commands work on the selected object; an empty list is left as it
        // is.
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        if (box->count() > 0 && box->currentRow() < 0)
            box->setCurrentRow(0);
        box->setFocus();
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == box; }, 1000))
            << box->objectName().toStdString();
    }
    // A document written from its lines (code page 1250 is ASCII here).
    QString Document(const QString& name, const QStringList& lines)
    {
        // The lines are joined with CRLF and the last one is ended too. toLatin1 cannot represent
        // every character, so the lines passed in have to stay ASCII.
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
        return path;
    }

    // The second window of the copy and paste test. It is destroyed in TearDown, also when the
    // test stops early at an ASSERT.
    std::unique_ptr<T_MainVyp> other;
};

TEST_F(OknoVypoctuTest, TheBuildingsFloorsReachTheShownCompartmentAndItsNextResult)
{
    Open(u"dilna"_s, 4);
    auto* nad = editor->ControlAs<TEditN>(u"NadPodlU"_s);
    ASSERT_TRUE(nad);
    ASSERT_EQ(nad->GetInteger(), 1);
    // The GUID is remembered because the saved file is later read into a separate document, where
    // this object's pointer means nothing.
    const QString guid = Usek()->ReadGUID();

    ShowBuilding();
    // The same names stand for different controls. On the building page "NadPodlU" is the check
    // box and "NadPodl" the number, while in the compartment's editor "NadPodlU" is the number
    // itself. The 3 typed into the building's "NadPodl" is thus expected under the compartment's
    // klic::NadPodlU.
    Click(OnInfo<QCheckBox>(u"UzPodlU"_s));
    Type(OnInfo<TEditN>(u"UzPodl"_s), u"3"_s);
    Click(OnInfo<QCheckBox>(u"NadPodlU"_s));
    Type(OnInfo<TEditN>(u"NadPodl"_s), u"3"_s);
    ASSERT_EQ(OnInfo<TEditN>(u"NadPodl"_s)->GetInteger(), 3);

    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    QApplication::processEvents();
    EXPECT_EQ(nad->GetInteger(), 3) << "the compartment shows the prescribed floors";
    EXPECT_TRUE(nad->ReadOnly()) << "a prescribed input is the building's";
    EXPECT_EQ(Usek()->ReadInteger(klic::NadPodlU), 3);
    EXPECT_EQ(Usek()->ReadInteger(klic::UzPodlU), 3);

    // The next calculation runs on them: the document it reads holds them.
    window->RunVypocty();
    window->Save(false);
    // Opened from the disk beside the window's own document, so the check sees what was written
    // and not what the window holds in memory.
    auto saved = tDokument::Open(file);
    tPol* usek = saved->Useky().UsekByGUID(guid);
    ASSERT_TRUE(usek);
    EXPECT_EQ(usek->ReadInteger(klic::NadPodlU), 3);
    EXPECT_EQ(usek->ReadInteger(klic::UzPodlU), 3);
}

TEST_F(OknoVypoctuTest, OlderDocumentsOpenWithTheirBuildingDataAndType)
{
    // Before the building objects, "\Objekt\" held the building's data.
    const QString v3 = Document(u"stara.kxc"_s, {
                                                    u"[\\Desktop\\]"_s,
                                                    u"Verze=3"_s,
                                                    u"Verze.type=2"_s,
                                                    u"[\\Objekt\\]"_s,
                                                    u"Nazev=Stara hala"_s,
                                                    u"Nazev.type=3"_s,
                                                    u"Hu=1"_s,
                                                    u"Hu.type=4"_s,
                                                    u"H=12,5"_s,
                                                    u"H.type=1"_s,
                                                    u"UzPodlU=1"_s,
                                                    u"UzPodlU.type=4"_s,
                                                    u"UzPodl=4"_s,
                                                    u"UzPodl.type=2"_s,
                                                    u"NadPodlU=1"_s,
                                                    u"NadPodlU.type=4"_s,
                                                    u"NadPodl=3"_s,
                                                    u"NadPodl.type=2"_s,
                                                });
    // The first pass reads the old layout and ends with a save. The second opens the file that
    // save wrote, so the same expectations cover both the conversion and the stored result.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "converted" : "saved and reopened");
        test::OpenDocumentWindow(window, v3);
        EXPECT_TRUE(OnInfo<QCheckBox>(u"Hu"_s)->isChecked());
        // The file holds "12,5" with a decimal comma, and the field has to give the number 12.5.
        EXPECT_EQ(OnInfo<TEditN>(u"H"_s)->GetFloat(), 12.5);
        EXPECT_TRUE(OnInfo<QCheckBox>(u"UzPodlU"_s)->isChecked());
        EXPECT_EQ(OnInfo<TEditN>(u"UzPodl"_s)->GetInteger(), 4);
        EXPECT_EQ(OnInfo<TEditN>(u"NadPodl"_s)->GetInteger(), 3);
        EXPECT_EQ(OnInfo<QLineEdit>(u"Nazev"_s)->text(), u"Stara hala"_s);
        window->Save(false);
    }
    // Reads the raw sections, past the document classes. The values are expected under "\Budova\",
    // the first building's GUID and a closing backslash. The default 0 differs from both 12.5 and
    // 4, so a missing key fails the check.
    const auto saved = tDataFile::CreateFromFile(v3);
    const QString budova = u"\\Budova\\"_s + window->Budovy().first()->ReadGUID() + u"\\"_s;
    EXPECT_EQ(saved->ReadFloat(budova, u"H"_s, 0), 12.5) << "the building keeps its height";
    EXPECT_EQ(saved->ReadInteger(budova, u"UzPodl"_s, 0), 4);

    // A family house was a kind of object: it is the first building's type now.
    const QString v4 = dir.filePath(u"version4.kxc"_s);
    // The sample is copied because the test saves over the document.
    ASSERT_TRUE(QFile::copy(kx::test::DataDir() + u"/workspace/version4.kxc"_s, v4));
    // QFile::copy takes over the permissions of its source. A copy of a read-only sample could not
    // be saved.
    QFile::setPermissions(v4, QFile::ReadOwner | QFile::WriteOwner);
    test::OpenDocumentWindow(window, v4);
    EXPECT_EQ(OnInfo<QComboBox>(u"TypObjektuStavby"_s)->currentText(), u"rodinný domek"_s);
    EXPECT_EQ(OnInfo<QComboBox>(u"TypVypoctu"_s)->currentIndex(), 0);
    window->Save(false);
    test::OpenDocumentWindow(window, v4);
    EXPECT_EQ(OnInfo<QComboBox>(u"TypObjektuStavby"_s)->currentIndex(), 2);
}

TEST_F(OknoVypoctuTest, RoutesSegmentsAndDistancesCopyAndPasteBetweenWindows)
{
    Open(u"kancelare"_s, 2);
    QTemporaryDir otherDir;
    test::OpenDocumentWindow(other, test::CopyExampleDocument(otherDir, u"kancelare"_s));
    // The second window gets a calculation that does not run in the background, so nothing of that
    // kind interferes with the paste.
    other->SetCalculation(std::make_unique<tNoBackgroundCalculation>());
    other->resize(1200, 900);
    other->show();
    other->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    other->findChild<TJustListBox*>(u"lbUseky"_s)->setCurrentRow(0);
    // The editor belongs to a standard, so the target is asked for by the standard of the
    // compartment selected in the other window.
    T_Vypocet* target = other->AktVypocet(other->Useky()->AktUsek()->Norma);
    ASSERT_TRUE(target);

    // Each case is one list by its number, the page it stands on and the name its list box should
    // have. The name check ties the number to the right box.
    const struct
    {
        int list;
        bool routes; // on "Únikové cesty", else on "Odstupy"
        const char16_t* box;
    } cases[] = {
        {3, true, u"lbVariantyCesty"},    {4, true, u"lbCesty"},    {5, true, u"lbUsekyCesty"},
        {6, false, u"lbVariantyOdstupu"}, {7, false, u"lbOdstupy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Both windows have to show the page of the list before either box can take the focus.
        Page(c.routes ? editor->tsCesty : editor->tsOdstupy);
        target->pcUseky->setCurrentWidget(c.routes ? target->tsCesty : target->tsOdstupy);
        QApplication::processEvents();
        TJustListBox* from = editor->ListBoxOf(c.list);
        TJustListBox* to = target->ListBoxOf(c.list);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->objectName(), QString::fromUtf16(c.box));
        ASSERT_GT(from->count(), 0);
        FocusList(*window, from);
        // Command 17 copies from the focused list. The clipboard text then has to begin with a
        // line that holds the list's own ClipID, which tells what kind of object follows.
        window->RunCommand(17);
        EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(ClipID(c.list) + u"\r\n"_s));

        // Counted anew for every case, just before the paste, because the pastes of earlier cases
        // stay in the document.
        const int before = target->Seznam(c.list).Count();
        FocusList(*other, to);
        {
            // Lives only for the paste, command 18, so a dialog that appears anywhere else is not
            // silently confirmed.
            ConfirmDialogs confirm;
            other->RunCommand(18);
        }
        EXPECT_EQ(target->Seznam(c.list).Count(), before + 1);
        EXPECT_EQ(to->count(), before + 1) << "the list box shows the pasted object";
        EXPECT_TRUE(other->Modified());
    }
}

TEST_F(OknoVypoctuTest, TheConstructionTextsMarkTheDocumentChangedWithoutACalculation)
{
    // The delay setting is written before the window opens, so the window starts out with it.
    _Ini().WriteInteger(u"Program"_s, u"VypDelay"_s, 10);
    Open(u"kancelare"_s, 2);
    auto counting = std::make_unique<CountingCalculation>();
    // The reference is taken before the move. The window owns the object afterwards, and the
    // reference holds as long as the window keeps this calculation.
    CountingCalculation& calc = *counting;
    window->SetCalculation(std::move(counting));
    ShowBuilding();
    // What opening and showing the page started is over.
    Pump(800);
    // From here the test measures differences only: the out-of-date flag is cleared and the number
    // of runs so far is the baseline.
    window->Zmeny().zmVypoctu = false;
    const int before = calc.Runs;
    ASSERT_FALSE(window->Modified());
    for (const QString& name : {u"Investor"_s, u"Nazev"_s}) {
        QLineEdit* edit = OnInfo<QLineEdit>(name);
        edit->setFocus();
        QTest::keyClicks(edit, u" s.r.o."_s);
    }
    // The combo box is editable, so the keys go to its inner line edit.
    QTest::keyClicks(OnInfo<QComboBox>(u"Projektant"_s)->lineEdit(), u"Ing. Novak"_s);
    // Leaves time for a wrongly started calculation to show up. Comparing the counter at once
    // would pass even if one were still to come.
    Pump(100);
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->isWindowModified()) << "the caption says the document changed";
    EXPECT_EQ(calc.Runs, before) << "a text is no input of a calculation";
    EXPECT_FALSE(window->Zmeny().zmVypoctu) << "the results are not out of date";

    // The building's data are.
    Click(OnInfo<QCheckBox>(u"Hu"_s));
    // The calculation starts after a delay, so the condition is polled for up to a second.
    QTRY_VERIFY_WITH_TIMEOUT(calc.Runs > before, 1000);
}

TEST_F(OknoVypoctuTest, TheRouteVerdictFollowsTheFireRiskPageAtOnce)
{
    Open(u"kancelare"_s, 2);
    auto* usek = dynamic_cast<tUsek*>(Usek());
    ASSERT_TRUE(usek && usek->VCesty().Count() > 0);
    auto* verdict = editor->ControlAs<QLabel>(u"pnVysledkuCesty"_s);
    ASSERT_TRUE(verdict);
    Page(editor->tsCesty);
    const QString before = verdict->text();
    ASSERT_FALSE(before.isEmpty());

    // The compartment's a given by the user on the fire-risk page.
    Page(editor->tsUsek);
    auto* zAu = editor->ControlAs<QCheckBox>(u"zAu"_s);
    ASSERT_TRUE(zAu);
    // A click toggles, so a box that is already checked must be left alone.
    if (!zAu->isChecked())
        Click(zAu);
    Type(editor->ControlAs<TEditN>(u"Au"_s), u"1,5"_s);
    Page(editor->tsCesty);
    // No calculation is waited for between the input and this reading: the verdict has to be new
    // as soon as the page is shown.
    const QString after = verdict->text();
    EXPECT_NE(after, before) << "the route is calculated with the new a";

    // What a fresh window shows of the saved document.
    window->Save(false);
    Reopen(2);
    Page(editor->tsCesty);
    // The label is looked up again, since the earlier pointer belongs to the window before the
    // reopening.
    EXPECT_EQ(editor->ControlAs<QLabel>(u"pnVysledkuCesty"_s)->text(), after);
}

TEST_F(OknoVypoctuTest, ConstructionsFromTheMainWindowGoToTheShownCompartmentEvaluated)
{
    SetUsageTablesAvailability([] { return true; });
    // Takes the override back on every way out of the test, including a failed ASSERT, because the
    // setting is global.
    const auto restore = qScopeGuard([] { SetUsageTablesAvailability({}); });
    Open(u"kancelare"_s, 2);
    const QString a = Usek()->ReadGUID();
    const QString b = window->Useky()->GetUsek(1)->ReadGUID();
    tKonstrukceTables& t = window->Stavba().Tables();
    t.ShowAll();
    t.tbKonstrukce.append();
    t.tbKonstrukce.setValue(u"FullNazev", u"Zkušební stěna"_s);
    t.tbKonstrukce.setValue(u"Nazev", u"Zkušební stěna"_s);
    // The row is given to the second compartment, b, while the first, a, is shown. Only a row
    // copied later can carry both this name and the GUID of a.
    t.tbKonstrukce.setValue(u"PU", b);
    t.tbKonstrukce.setValue(u"TabID", u"02.1.b"_s);
    t.tbKonstrukce.setValue(u"TabNorma", 2);
    t.tbKonstrukce.setValue(u"FullOdolnost", u"REI 60 DP1"_s);
    t.tbKonstrukce.post();
    Page(editor->tsKonstrukce);
    QTableView* grid = editor->KonstrukceEditor()->grMaterial();
    const int shown = grid->model()->rowCount();

    // "Přidat vlastní konstrukci" of the main window: a row of the shown compartment.
    CalcWindow& asMainWindowSees = *window;
    // Called through the base class, as the main window does, so the virtual call is tested and
    // not only the method of T_MainVyp.
    asMainWindowSees.NewMaterial(false, false);
    EXPECT_EQ(window->pcMain()->currentIndex(), T_MainVyp::pgUseky);
    EXPECT_EQ(editor->pcUseky->currentWidget(), editor->tsKonstrukce);
    ASSERT_EQ(grid->model()->rowCount(), shown + 1);
    // With the filter off the loop sees the rows of every compartment. The new row is recognised
    // by its empty "FullNazev". A pattern row or a row of b would put a different "PU" into the
    // list and fail the comparison.
    t.tbKonstrukce.setFiltered(false);
    QStringList own;
    for (t.tbKonstrukce.first(); !t.tbKonstrukce.eof(); t.tbKonstrukce.next())
        if (t.tbKonstrukce.asString(u"FullNazev").isEmpty())
            own << t.tbKonstrukce.asString(u"PU");
    EXPECT_EQ(own, QStringList{a}) << "the new row is the compartment's, not a pattern row";

    // "Přidat použitou konstrukci": the other compartment's row, evaluated at once although the
    // page was shown already.
    test::ModalDriver pick([](QDialog* d) {
        auto* dialog = dynamic_cast<T_VyberKonstrukce*>(d);
        ASSERT_TRUE(dialog);
        MemTable& rows = dialog->tbMaterial;
        for (rows.first(); !rows.eof(); rows.next())
            if (rows.asString(u"FullNazev") == u"Zkušební stěna"_s) {
                rows.edit();
                rows.setValue(u"Vybrano", true);
                rows.post();
                break;
            }
        dialog->findChild<QPushButton*>(u"btOK"_s)->click();
    });
    EXPECT_TRUE(asMainWindowSees.NewUseMaterial(1));
    EXPECT_TRUE(pick.Seen());
    // The columns are found by their captions, so the test does not depend on their order. The
    // conditional keeps an index once found; -1 means there is no such column.
    int vyhodnoceni = -1, nazev = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QString h = grid->model()->headerData(c, Qt::Horizontal).toString();
        vyhodnoceni = h == u"Vyhodnocení"_s ? c : vyhodnoceni;
        nazev = h == u"Název materiálu"_s ? c : nazev;
    }
    ASSERT_GE(vyhodnoceni, 0);
    QStringList copied;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, nazev).data().toString() == u"Zkušební stěna"_s)
            copied << grid->model()->index(r, vyhodnoceni).data().toString();
    // The grid may show every compartment's rows: the copy is the one row more, evaluated.
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_FALSE(copied.last().isEmpty()) << "evaluated at once";
    t.tbKonstrukce.setFiltered(false);
    // Each comparison adds 0 or 1. The source row has the name but belongs to b, so it adds 0, and
    // the single copy in a makes the sum 1.
    int inA = 0;
    for (t.tbKonstrukce.first(); !t.tbKonstrukce.eof(); t.tbKonstrukce.next())
        inA += t.tbKonstrukce.asString(u"FullNazev") == u"Zkušební stěna"_s && t.tbKonstrukce.asString(u"PU") == a;
    EXPECT_EQ(inA, 1) << "one copy in the shown compartment";
}

TEST_F(OknoVypoctuTest, SaveAsOffersTheConstructionsNameInTheDocumentsFolder)
{
    SaveHost host;
    SetCalcWindowHost(&host);
    // Declared after the host, so it runs before the host is destroyed and no pointer to a dead
    // local stays registered while the window still lives.
    const auto unregister = qScopeGuard([] { SetCalcWindowHost(nullptr); });
    // A new document has no file yet: its first save asks for a name.
    const QString fresh = dir.filePath(u"novy.kxc"_s);
    test::OpenDocumentWindow(window, fresh);
    window->show();
    ShowBuilding();
    QLineEdit* nazev = OnInfo<QLineEdit>(u"Nazev"_s);
    nazev->setFocus();
    // Selecting everything makes the typed text replace whatever name the new document came with.
    nazev->selectAll();
    QTest::keyClicks(nazev, u"Hala 2/B: sklad"_s);
    window->Save(false);
    ASSERT_EQ(host.Offered.size(), 1);
    // The slash and the colon cannot stand in a file name and each becomes an underscore: "Hala
    // 2/B: sklad" gives "Hala 2_B_ sklad.kxc". Left as it was, the slash would point into a
    // subfolder "Hala 2".
    EXPECT_EQ(host.Offered[0], QDir(dir.path()).filePath(u"Hala 2_B_ sklad.kxc"_s))
        << host.Offered[0].toStdString() << "the name, never a path of its own";
    CalcWindow& asMainWindowSees = *window;
    EXPECT_EQ(asMainWindowSees.SaveAsName(), host.Offered[0]);
}

TEST_F(OknoVypoctuTest, ADoubleClickedRoomOpensInAUsableDialogWithOkAndStorno)
{
    Open(u"kancelare"_s, 2);
    TJustListBox* rooms = editor->ListBoxOf(1);
    ASSERT_TRUE(rooms);
    ASSERT_GT(rooms->count(), 0);
    rooms->setCurrentRow(0);
    QApplication::processEvents();
    tPol* room = window->Mistnosti()->AktPol();
    ASSERT_TRUE(room);
    const double plocha = room->ReadFloat(klic::PlochaM);

    // The dialog's state is copied out while it is open, because it may no longer exist when the
    // checks run. These variables come before the driver, whose callback holds references to them.
    QString title;
    QRect shown;
    bool ok = false, storno = false;
    test::ModalDriver driver([&](QDialog* d) {
        title = d->windowTitle();
        shown = d->frameGeometry();
        auto* okBtn = d->findChild<QPushButton*>(u"OkBtn"_s);
        auto* stornoBtn = d->findChild<QPushButton*>(u"CancelBtn"_s);
        ok = okBtn && okBtn->isVisible() && okBtn->isEnabled();
        storno = stornoBtn && stornoBtn->isVisible() && stornoBtn->isEnabled();
        // A changed area gives Storno something to discard. Without it the later comparison would
        // prove nothing.
        if (auto* area = d->findChild<TEditN*>(u"PlochaM"_s))
            Type(area, u"999"_s);
        // A dialog without the button is still closed, so the test fails on its checks and does
        // not hang.
        if (stornoBtn)
            stornoBtn->click();
        else
            d->reject();
    });
    QTest::mouseDClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Seen(); }, 2000));
    EXPECT_EQ(title, u"Úprava místnosti"_s);
    EXPECT_GE(shown.width(), 400);
    EXPECT_GE(shown.height(), 300);
    EXPECT_NE(shown.topLeft(), QPoint(0, 0)) << "not in the corner";
    EXPECT_TRUE(ok);
    EXPECT_TRUE(storno);
    // Both places are checked: the room's stored value and the field of the window that shows it.
    EXPECT_EQ(room->ReadFloat(klic::PlochaM), plocha) << "Storno gives the room back";
    EXPECT_EQ(window->findChild<TEditN*>(u"PlochaM"_s)->GetFloat(), plocha);
}

TEST_F(OknoVypoctuTest, TheEmptyCompartmentPageSaysHowToMakeOneAndTheStandardButtonHasTheTitlesPopup)
{
    test::OpenDocumentWindow(window, dir.filePath(u"prazdny.kxc"_s));
    window->resize(1000, 700);
    window->show();
    window->pcMain()->setCurrentIndex(T_MainVyp::pgUseky);
    QApplication::processEvents();
    ASSERT_EQ(window->Useky()->Count(), 0);
    auto* none = window->findChild<QLabel*>(u"lbZadnyUsek"_s);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isVisible());
    EXPECT_TRUE(none->text().startsWith(u"Vyberte požární úsek."_s));
    EXPECT_TRUE(none->text().contains(u"„Nový úsek“"_s)) << none->text().toStdString();

    Open(u"kancelare"_s, 2);
    auto* sbNorma = window->findChild<QToolButton*>(u"sbNorma"_s);
    auto* metoda2 = window->findChild<QMenu*>(u"mnMetoda2"_s);
    ASSERT_TRUE(sbNorma && metoda2);
    // The event is built by hand with the widget's own and the global position, as a right click
    // would deliver it. sendEvent handles it before returning, so it may live on the stack.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(4, 4), sbNorma->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(sbNorma, &click);
    EXPECT_TRUE(QTest::qWaitFor([&] { return metoda2->isVisible(); }, 1000));
    // The popup is closed so that it does not stay open into the teardown.
    metoda2->hide();
}

TEST_F(OknoVypoctuTest, TheStoredPermanentLoadIsAValueThatAnAreaChangeKeeps)
{
    // A room whose ps no check box made.
    file = test::CopyExampleDocument(dir, u"kancelare"_s);
    {
        // The document serves only to find the section of the first room. The values are written
        // into the separately loaded data, and the document is released before that data is saved
        // to the same path.
        auto data = tDataFile::CreateFromFile(file);
        auto doc = tDokument::Open(file);
        const QString room = doc->Mistnosti().rPol(0)->Section();
        data->WriteFloat(room, klic::StalePsM.Name(), 2);
        // With the three check boxes off, none of them accounts for the stored 2.
        for (const tKlic* k : {&klic::HOkenM, &klic::HDveriM, &klic::HPodlahM})
            data->WriteBool(room, k->Name(), false);
        doc.reset();
        data->SaveToFile(file);
    }
    Reopen(2);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgMistnosti);
    window->findChild<TJustListBox*>(u"lbMistnosti"_s)->setCurrentRow(0);
    QApplication::processEvents();
    auto* ps = window->findChild<TEditN*>(u"StalePsM"_s);
    auto* plocha = window->findChild<TEditN*>(u"PlochaM"_s);
    ASSERT_TRUE(ps && plocha);
    ASSERT_EQ(ps->GetFloat(), 2.0);
    EXPECT_TRUE(ps->ReadOnly());
    EXPECT_EQ(ps->Edit()->focusPolicy(), Qt::NoFocus) << "a computed value, not an input";
    EXPECT_FALSE(ps->Edit()->hasFrame()) << "it does not look like one";
    Type(plocha, u"321"_s);
    EXPECT_EQ(ps->GetFloat(), 2.0) << "the area is no reason to drop it";
    // A check box makes it anew, as the rule says.
    Click(window->findChild<QCheckBox*>(u"HPodlahM"_s));
    // The box was stored unchecked, so this click checks it, and the computed 5 replaces the
    // stored 2.
    EXPECT_EQ(ps->GetFloat(), 5.0);
}

TEST_F(OknoVypoctuTest, AnEmptiedNameAnsweredNoIsTheNameAgain)
{
    Open(u"kancelare"_s, 2);
    auto* lbUseky = window->findChild<TJustListBox*>(u"lbUseky"_s);
    const int count = lbUseky->count();
    const QString shown = lbUseky->currentItem()->text();
    lbUseky->setFocus();
    lbUseky->EditItem();
    auto* edit = lbUseky->findChild<QLineEdit*>();
    ASSERT_TRUE(edit && edit->isVisible());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    int asked = 0;
    QTimer no;
    // ConfirmDialogs would answer OK, so this test has its own timer that presses No. It must run
    // before the Return key, because the question blocks inside that key press.
    no.setInterval(5);
    QObject::connect(&no, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        ++asked;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->objectName() == u"No"_s)
                b->click();
    });
    no.start();
    QTest::keyClick(edit, Qt::Key_Return);
    Pump(100);
    // Whatever takes the focus next asks nothing again.
    window->findChild<TJustListBox*>(u"lbUseky"_s)->clearFocus();
    editor->setFocus();
    Pump(100);
    no.stop();
    // The edit could end a second time when it loses the focus. Exactly one question shows that
    // the first answer settled it.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(edit->isVisible()) << "the edit is over";
    EXPECT_EQ(lbUseky->count(), count);
    EXPECT_EQ(lbUseky->currentItem()->text(), shown);
    EXPECT_EQ(window->Useky()->Count(), count);
}

TEST_F(OknoVypoctuTest, TheRoutePagesListsShowWhichOneTheUserIsIn)
{
    Open(u"kancelare"_s, 2);
    Page(editor->tsCesty);
    const QColor white(Qt::white), yellow(0xff, 0xff, 0xe1);
    TJustListBox* cesty = editor->ListBoxOf(4);
    TJustListBox* useky = editor->ListBoxOf(5);
    ASSERT_TRUE(cesty && useky);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    cesty->setFocus();
    // The colours depend on the focus, which may arrive later, so it is awaited before they are
    // read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cesty->hasFocus(); }, 1000));
    EXPECT_EQ(cesty->palette().color(QPalette::Base), white);
    EXPECT_EQ(useky->palette().color(QPalette::Base), yellow);
    useky->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return useky->hasFocus(); }, 1000));
    EXPECT_EQ(cesty->palette().color(QPalette::Base), yellow);
    EXPECT_EQ(useky->palette().color(QPalette::Base), white);
}

TEST_F(OknoVypoctuTest, ARoomClickRefreshesTheMainWindowsCommands)
{
    SaveHost host;
    SetCalcWindowHost(&host);
    const auto unregister = qScopeGuard([] { SetCalcWindowHost(nullptr); });
    Open(u"kancelare"_s, 2);
    window->pcMain()->setCurrentIndex(T_MainVyp::pgMistnosti);
    auto* rooms = window->findChild<TJustListBox*>(u"lbMistnosti"_s);
    ASSERT_GT(rooms->count(), 1);
    // Drops what opening the window and changing the page reported, so only the click counts. Row
    // 1 is used because row 0 may already be the current one.
    host.Commands.clear();
    QTest::mouseClick(rooms->viewport(), Qt::LeftButton, {}, rooms->visualItemRect(rooms->item(1)).center());
    EXPECT_TRUE(host.Commands.contains(rooms));

    // The calculator button of the room's title works on the field the user is in.
    auto* plocha = window->findChild<TEditN*>(u"PlochaM"_s);
    plocha->Edit()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plocha->Edit()->hasFocus(); }, 1000));
    auto* kalkulacka = window->findChild<QToolButton*>(u"sbKalkulacka"_s);
    ASSERT_TRUE(kalkulacka && kalkulacka->isVisible());
    // The button must not take the focus itself, or the host would record the button in place of
    // the area field.
    QTest::mouseClick(kalkulacka, Qt::LeftButton);
    EXPECT_EQ(host.CalculatorOn, (QList<QWidget*>{plocha->Edit()}));
}

TEST_F(OknoVypoctuTest, TheDemoTextsFillTheChapterEditorFromTheConstructionPagesPopup)
{
    Open(u"kancelare"_s, 2);
    auto* fill = Info().findChild<QAction*>(u"acFillEdits"_s);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->text(), u"Naplnit editační okna náhodnými daty"_s);
    EXPECT_TRUE(Info().actions().contains(fill)) << "in the page's popup";
    TReportEdit* chapters = window->Stavba().ReportEdit();
    ASSERT_TRUE(chapters && chapters->RVEditor());
    QTextEdit* editor = chapters->RVEditor();
    const QString before = editor->toPlainText();
    {
        // The answer is prepared before the trigger, which blocks in the question. Each reply has
        // its own scope, so the No is gone before the Yes is set up.
        test::Reply no(u"No"_s);
        fill->trigger();
        EXPECT_TRUE(no.driver.Seen());
    }
    EXPECT_EQ(editor->toPlainText(), before) << "No fills nothing";
    {
        test::Reply yes(u"Yes"_s);
        fill->trigger();
        EXPECT_TRUE(yes.text.contains(u"Opravdu chcete naplnit všechna editační okna náhodnými texty?"_s));
    }
    const QString name = editor->objectName().isEmpty() ? chapters->EditorName() : editor->objectName();
    // The filling repeats the editor's name 50 times. Occurrences already in the text are added:
    // with 2 before, 52 are expected.
    EXPECT_EQ(editor->toPlainText().count(name), before.count(name) + 50);
}

TEST_F(OknoVypoctuTest, ASaveKeepsTheEditorsPageAndThePreviewsStartPage)
{
    Open(u"kancelare"_s, 2);
    Page(editor->tsOdstupy);
    ASSERT_EQ(editor->pcUseky->currentIndex(), 3);
    window->Zprava()->StartPage()->setValue(5);
    window->wZmena(true);
    window->Save(false);
    // The default -1 is no valid page, so a key that was not written cannot pass for page 3.
    EXPECT_EQ(tDataFile::CreateFromFile(file)->ReadInteger(u"\\Desktop\\"_s, u"pcUseky"_s, -1), 3);
    Reopen(2);
    EXPECT_EQ(editor->pcUseky->currentIndex(), 3) << "the document opens on the page it was saved on";
    EXPECT_EQ(window->Zprava()->StartPage()->value(), 5);
}

} // namespace
