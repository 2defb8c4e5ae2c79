// A protocol printed again in the same calculation window says what the first print said.

#include "MainWindowFixture.h"

#include <QTextEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class PrintAgainTest : public test::MainWindowFixture
{};

TEST_F(PrintAgainTest, AGarageProtocolPrintedTwiceIsTheSameProtocol)
{
    Start();
    T_MainVyp* window = OpenCopy(u"garaze"_s);
    ASSERT_TRUE(window);
    // Both prints go through one window, so whatever the first leaves behind in it is still there
    // for the second.
    const auto print = [&] {
        window->findChild<QToolButton*>(u"btPrintObjekt"_s)->click();
        Pump();
        return window->findChild<QTextEdit*>(u"rve"_s)->toPlainText();
    };
    const QString first = print();
    // Two empty texts would compare equal below, so an empty first print has to stop the test
    // here.
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.contains(u"není v tabulce"_s)) << first.toStdString();
    const QString second = print();
    EXPECT_EQ(second.toStdString(), first.toStdString());
}

} // namespace
