/*
 * Follows one user-entered construction through two modal workflows: it is typed into the record
 * dialog of a new database, then picked from that database into a compartment of an open document.
 * The first half checks the row in the window's model and by SQL, the second the row added to the
 * document's table and its evaluation in the page grid. Triggering an action does not return until
 * its dialogs are answered, so the helper holding the answers has to exist before each trigger.
 * The record's ID and usage number, fixed in the first half, are what the second half selects by.
 */
#include "workspace/ui/EditorFixture.h"

#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/dmKalorix.h"
#include "database/ui/EditRec.h"
#include "database/ui/KonstrukceModel.h"
#include "database/ui/MainDB.h"
#include "database/ui/RecordCommands.h"
#include "standards/TabulkyOdolnosti.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// Answers each modal dialog that opens by the next step.
class Modals
{
public:
    using Step = std::function<void(QDialog*)>;
    // The timer is a member and its lambda captures this, so polling ends when the object goes out
    // of scope.
    explicit Modals(QList<Step> steps) : fSteps(std::move(steps))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog stays active while its step runs and perhaps after it, so comparing with
            // fLast keeps it from using up the next dialog's step. QPointer turns null when the
            // dialog is destroyed, so a later dialog at the same address still counts as new.
            if (!d || !d->isVisible() || d == fLast || fSteps.isEmpty())
                return;
            fLast = d;
            // The step leaves the list before it is called, so Done() means that each step was
            // started, not that its checks passed.
            fSteps.takeFirst()(d);
        });
        fTimer.start();
    }
    bool Done() const { return fSteps.isEmpty(); }

private:
    QList<Step> fSteps;
    QPointer<QDialog> fLast;
    QTimer fTimer;
};

void Choose(QComboBox* combo, int id)
{
    // Looks the item up by its stored data, not by its position in the list.
    const int i = combo->findData(id);
    ASSERT_GE(i, 0);
    combo->setCurrentIndex(i);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
    // handlers of that signal need it sent by hand.
    emit combo->activated(i);
}

class UserConstruction : public test::EditorFixture
{
protected:
    void SetUp() override
    {
        test::EditorFixture::SetUp();
        SetUsageTablesAvailability([] { return true; });
        RegisterRecordDialogs();
    }
    void TearDown() override
    {
        SetRecordCommands({});
        SetUsageTablesAvailability({});
        test::EditorFixture::TearDown();
    }
};

// A fresh installation has no author ID of the server (0): what the user enters in the database
// window is shown there and offered to a compartment, which evaluates it.
TEST_F(UserConstruction, EnteredInTheDatabaseWindowIsShownPickedAndEvaluated)
{
    Tdm dm;
    const QString db = dir.filePath(u"Kalorix.db"_s);
    ASSERT_TRUE(dm.CreateNewDatabase(db));
    dm.OpenDatabase(db, 0);
    EXPECT_EQ(dm.SelectAsInteger(u"select count(*) from Zdroje where ID = 0 and Aktivni = 1"_s), 1)
        << "the own author row exists from the first start";

    {
        T_MainDB w;
        w.SetZadaniKonstrukce(false);
        w.SetEditDatabase(true);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.findChild<QLabel*>(u"Navigator"_s)->text(), u"0 z 0"_s);
        Modals modals{{[](QDialog* d) {
            auto* dlg = qobject_cast<T_EditRec*>(d);
            ASSERT_TRUE(dlg);
            TfrEditDB* f = dlg->frEditDB1;
            f->edNazev->setEditText(u"Pórobeton 250"_s);
            f->edTyp->setEditText(u"tl. 250 mm"_s);
            Choose(f->edKratkyPopis, 3);
            f->edOdolnost->setEditText(u"120"_s);
            f->edMezniStavy->setEditText(u"REI"_s);
            // An editable box takes free text; a fixed list has to contain DP1 and be told of the
            // choice through activated().
            if (f->edDruhKonstrukce->isEditable()) {
                f->edDruhKonstrukce->setEditText(u"DP1"_s);
            } else {
                const int dp1 = f->edDruhKonstrukce->findText(u"DP1"_s);
                ASSERT_GE(dp1, 0);
                f->edDruhKonstrukce->setCurrentIndex(dp1);
                emit f->edDruhKonstrukce->activated(dp1);
            }
            // The same usage number is clicked in the usage table when the compartment picks the
            // construction.
            f->edLzePouzitPro->setText(u"02.1.b"_s);
            ASSERT_TRUE(f->acOK->isEnabled());
            f->acOK->trigger();
        }}};
        w.Action(u"acNewKonstrukce"_s)->trigger();
        ASSERT_TRUE(modals.Done());
        // The row count is polled for up to five seconds, so the check does not need the row to be
        // there as soon as trigger() returns.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.Model()->rowCount() == 1; }, 5000));
        EXPECT_EQ(w.Model()->Value(0, u"Nazev"_s).toString(), u"Pórobeton 250"_s);
        EXPECT_EQ(w.findChild<QLabel*>(u"Navigator"_s)->text(), u"1 z 1"_s);
    }
    const QVariant id = dm.Connection().SelectValue(u"select ID from Konstrukce where Nazev = 'Pórobeton 250'"_s);
    EXPECT_EQ(dm.SelectAsInteger(u"select Zdroj from Konstrukce"_s), 0);

    Open(u"kancelare"_s, 2);
    ASSERT_EQ(usek->ReadGUID(), window->Useky()->GetUsek(0)->ReadGUID());
    editor->pcUseky->setCurrentWidget(editor->tsKonstrukce);
    tKonstrukceEditor* page = editor->KonstrukceEditor();
    ASSERT_TRUE(page);
    MemTable& t = window->Stavba().Tables().tbKonstrukce;
    // The example document may bring rows of its own, so the pick is measured as one more than
    // before.
    const int before = t.recordCount();
    // The order of the steps is the order of the dialogs: first the usage table, then the database
    // window.
    Modals modals{{[](QDialog* d) {
                       auto* usage = qobject_cast<T_TabulkyOdolnosti*>(d);
                       ASSERT_TRUE(usage);
                       usage->ClickNode(0, usage->Item(0, u"02.1.b"_s));
                       d->findChild<QPushButton*>(u"btOK"_s)->click();
                   },
                   [&id](QDialog* d) {
                       auto* w = qobject_cast<T_MainDB*>(d);
                       ASSERT_TRUE(w);
                       EXPECT_EQ(w->Model()->rowCount(), 1);
                       ASSERT_TRUE(w->SelectId(id));
                       w->Action(u"Action22"_s)->trigger();
                       w->accept();
                   }}};
    page->Button(false, 17)->click();
    EXPECT_TRUE(modals.Done());
    delete &T_TabulkyOdolnosti::Instance();
    ASSERT_EQ(t.recordCount(), before + 1);
    ASSERT_TRUE(t.locate(u"Nazev", u"Pórobeton 250"_s));
    EXPECT_EQ(t.asString(u"TabID"), u"02.1.b"_s);
    // Put together from three separately entered fields: limit states REI, resistance 120 and kind
    // DP1.
    EXPECT_EQ(t.asString(u"FullOdolnost"), u"REI 120 DP1"_s);

    // The page's grid shows the row evaluated at the compartment's level.
    QTableView* grid = page->grMaterial();
    QAbstractItemModel* m = grid->model();
    // Columns are found by their header, so their order may change; a header that is missing
    // leaves -1 and stops the test before the index is used.
    int nazev = -1, vyhodnoceni = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString h = m->headerData(c, Qt::Horizontal).toString();
        if (h == u"Název materiálu"_s)
            nazev = c;
        else if (h == u"Vyhodnocení"_s)
            vyhodnoceni = c;
    }
    ASSERT_GE(nazev, 0);
    ASSERT_GE(vyhodnoceni, 0);
    bool found = false;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, nazev).data().toString().startsWith(u"Pórobeton 250"_s)) {
            found = true;
            EXPECT_EQ(m->index(r, vyhodnoceni).data().toString(), u"vyhovuje"_s);
        }
    // Without this flag a grid lacking the row would pass, because the check inside the loop would
    // not run.
    EXPECT_TRUE(found);
}

} // namespace
