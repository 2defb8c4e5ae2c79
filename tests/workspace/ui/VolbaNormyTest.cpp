// The standard chosen from the compartment's title button right after a document opens, with the
// window's real background calculation.
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "model/common/Usek.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/ui/MainVyp.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class VolbaNormyTest : public test::LiveWindowFixture
{
protected:
    // Picks the standard from the menu that the button pops up, as the user does.
    void Choose(const QString& caption)
    {
        auto* button = window->findChild<QToolButton*>(u"sbNorma"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = window->mnNorma();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << "the menu pops up";
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                item = a;
        ASSERT_TRUE(item) << caption.toStdString();
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }
};

// Whether the first calculation has not started yet, runs or has shown its result, the chosen
// standard is the compartment's, the button's and the saved file's.
TEST_F(VolbaNormyTest, TheStandardChosenRightAfterOpeningReachesTheCompartmentAndTheFile)
{
    enum Moment { AtOnce, WhileCalculating, AfterTheResult };
    for (const Moment moment : {AtOnce, WhileCalculating, AfterTheResult}) {
        SCOPED_TRACE(int(moment));
        const QString file = test::CopyExampleDocument(dir, u"kancelare"_s);
        test::OpenDocumentWindow(window, file);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto* calc = dynamic_cast<tRunVypocet*>(&window->Calculation());
        ASSERT_TRUE(calc);
        if (moment == WhileCalculating) {
            ASSERT_TRUE(QTest::qWaitFor([calc] { return calc->Bezi(); }, 5000));
        } else if (moment == AfterTheResult) {
            ASSERT_TRUE(QTest::qWaitFor([calc] { return calc->Zobrazeno() > 0; }, 5000));
        }
        const QString guid = window->rAktUsek();
        ASSERT_FALSE(guid.isEmpty()) << "the opened document shows a compartment";

        Choose(u"ČSN 73 0834 + 04"_s);
        QTest::qWait(100);
        window->WaitVypocet();

        EXPECT_EQ(window->findChild<QToolButton*>(u"sbNorma"_s)->text(), u"ČSN 73 0834 + 04"_s);
        EXPECT_EQ(window->rAktUsek(), guid);
        EXPECT_EQ(window->rUsek(guid)->Norma, 344);
        window->Save(false);
        window.reset();
        EXPECT_EQ(tDataFile::CreateFromFile(file)->ReadInteger(u"\\Úsek\\"_s + guid + u'\\', u"Norma"_s, 0), 344);
    }
}

} // namespace
