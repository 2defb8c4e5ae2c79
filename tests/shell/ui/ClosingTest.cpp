#include "shell/ui/MainWindowFixture.h"

#include "core/datafile/DataFile.h"
#include "core/ui/JustListBox.h"
#include "model/base/Objekty.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include <random>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class ClosingTest : public test::MainWindowFixture
{};

TEST_F(ClosingTest, ClosingTheSecondDocumentAfterItsReportAndRoutePagesKeepsTheFirstOne)
{
    Start();
    const QString first = Copy(u"kancelare"_s), second = Copy(u"skola"_s);
    main->OpenStartFiles({first});
    T_MainVyp* a = Active();
    ASSERT_TRUE(a);
    // The first document has work nobody saved yet.
    a->GetMenuItem(344)->trigger();
    ASSERT_TRUE(a->Modified());
    main->OpenHandedOver({second});
    T_MainVyp* b = Active();
    ASSERT_TRUE(b);
    ASSERT_NE(a, b);

    b->pcMain()->setCurrentIndex(T_MainVyp::pgZprava);
    Pump();
    Trigger(u"acUlozit");
    tCestyPage* routes = RoutePage(*b);
    ASSERT_TRUE(routes) << "skola's first compartment has a route segment";
    Type(routes->DelkaCesty, u"17"_s);
    ASSERT_TRUE(b->Modified());
    routes->DelkaCesty->Edit()->setFocus();
    CtrlS();
    EXPECT_FALSE(b->Modified());
    Trigger(u"acZavrit");

    ASSERT_EQ(main->CalcWindows().size(), 1);
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(a->Modified()) << "the other document's work is still there";
    EXPECT_TRUE(Bytes(second).contains("DelkaCesty=17"));
    // And it can still be saved.
    Trigger(u"acUlozit");
    EXPECT_FALSE(a->Modified());
}

// Documents opened, edited on their pages, saved and closed in random order, with the deferred
// events of the windows run between the steps.
TEST_F(ClosingTest, DocumentsOpenedEditedSavedAndClosedInRandomOrderLoseNothing)
{
    Start();
    const QStringList examples{u"kancelare"_s, u"skola"_s, u"sklad"_s, u"garaze"_s};
    QStringList files;
    for (const QString& e : examples)
        files << Copy(e);
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    int closed = 0, saves = 0;
    // Whatever the windows ask on the way (save before closing, a report's message) is confirmed.
    test::AcceptAll answers;
    for (int step = 0; step < 300; ++step) {
        const QList<CalcWindow*> open = main->CalcWindows();
        const int action = open.isEmpty() ? 0 : pick(9);
        T_MainVyp* w = Active();
        SCOPED_TRACE(step);
        switch (action) {
        case 0: // open
            main->OpenHandedOver({files[pick(files.size())]});
            break;
        case 1: // another window
            main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList()[pick(open.size())]);
            break;
        case 2: // another main page
            if (w)
                w->pcMain()->setCurrentIndex(pick(w->pcMain()->count()));
            break;
        case 3: // an editor page, and a length typed on the route page
            if (w && w->pcMain()->currentIndex() == T_MainVyp::pgUseky)
                if (T_Vypocet* editor = w->AktivniEditor()) {
                    editor->pcUseky->setCurrentIndex(pick(editor->pcUseky->count()));
                    Pump();
                    if (tCestyPage* p = editor->CestyPage(); p && p->DelkaCesty && p->DelkaCesty->isVisible())
                        Type(p->DelkaCesty, QString::number(10 + pick(40)));
                }
            break;
        case 4: // another compartment
            if (w)
                if (auto* list = w->findChild<TJustListBox*>(u"lbUseky"_s); list && list->count() > 0)
                    list->setCurrentRow(pick(list->count()));
            break;
        case 5: // the shown compartment's standard changed
            if (w)
                w->GetMenuItem(344)->trigger();
            break;
        case 6: // save
            if (w) {
                CtrlS();
                ++saves;
            }
            break;
        case 7: // close (a changed document is saved)
            Trigger(u"acZavrit");
            ++closed;
            break;
        case 8: // a length typed on the route page
            if (w)
                if (tCestyPage* p = RoutePage(*w))
                    Type(p->DelkaCesty, QString::number(10 + pick(40)));
            break;
        }
        Pump();
    }
    EXPECT_GT(closed, 10);
    EXPECT_GT(saves, 10);
    while (!main->CalcWindows().isEmpty())
        Trigger(u"acZavrit");
    // Every document is whole after all that.
    for (const QString& f : files) {
        auto data = tDataFile::CreateFromFile(f);
        EXPECT_FALSE(data->ReadCommaString(u"\\Objekt\\"_s, u"Úseky"_s, {}).isEmpty()) << f.toStdString();
        EXPECT_FALSE(QFileInfo::exists(f + u".~tmp"_s));
    }
}

} // namespace
