#include "shell/ui/MainWindowFixture.h"

#include "workspace/document/DocumentFile.h"

#include <QProcess>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class AutoSaveTest : public test::MainWindowFixture
{
protected:
    // The auto-save interval in milliseconds instead of the setting's minutes.
    void Interval(int ms)
    {
        auto* timer = main->findChild<QTimer*>(u"AutoSaveTimer"_s);
        ASSERT_TRUE(timer);
        timer->setInterval(ms);
        timer->start();
    }
    // Opens the document and types a route length on the route page.
    void OpenAndType(const QString& file, const QString& length)
    {
        main->OpenHandedOver({file});
        T_MainVyp* w = Active();
        ASSERT_TRUE(w);
        tCestyPage* routes = RoutePage(*w);
        ASSERT_TRUE(routes);
        Type(routes->DelkaCesty, length);
        ASSERT_TRUE(w->Modified());
    }
};

TEST_F(AutoSaveTest, TheCopyAppearsOnTheIntervalWhileTheUserTypesOnAnotherPage)
{
    Start();
    const QString file = Copy(u"skola"_s);
    const QByteArray before = Bytes(file);
    OpenAndType(file, u"23"_s);
    Interval(150);
    const QString twin = AutoSaveFileName(file);
    // The user goes on typing elsewhere meanwhile: the construction's name on its own page.
    T_MainVyp* w = Active();
    w->pcMain()->setCurrentIndex(T_MainVyp::pgStavba);
    Pump();
    auto* nazev = w->findChild<QLineEdit*>(u"Nazev"_s);
    if (nazev && nazev->isVisible()) {
        nazev->setFocus();
        QTest::keyClicks(nazev, u" B"_s);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(twin); }, 5000));
    EXPECT_TRUE(Bytes(twin).contains("DelkaCesty=23")) << [&] {
        QByteArrayList lines;
        for (const QByteArray& l : Bytes(twin).split('\n'))
            if (l.startsWith("DelkaCesty"))
                lines << l;
        return lines.join(' ').toStdString();
    }();
    EXPECT_EQ(Bytes(file), before) << "the document itself waits for the user's save";
}

// The child's side of the next test: the program that types, auto-saves and is killed.
TEST_F(AutoSaveTest, ChildProcessThatTypesAndWaitsToBeKilled)
{
    const QString file = qEnvironmentVariable("KX_AUTOSAVE_CHILD");
    if (file.isEmpty())
        GTEST_SKIP() << "started by KilledProgramsDocumentIsOfferedForRecoveryAtTheNextStart";
    Start();
    OpenAndType(file, u"29"_s);
    Interval(150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bytes(AutoSaveFileName(file)).contains("DelkaCesty=29"); }, 30000));
    QFile marker(file + u".ready"_s);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QTest::qWait(120000);
    ADD_FAILURE() << "the child was not killed";
}

TEST_F(AutoSaveTest, KilledProgramsDocumentIsOfferedForRecoveryAtTheNextStart)
{
    const QString file = Copy(u"skola"_s);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KX_AUTOSAVE_CHILD"_s, file);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // A process ended by the test leaves its leaks unreported.
    env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    // The child runs the one case it is named, whichever shard of the cases this process runs.
    env.remove(u"GTEST_TOTAL_SHARDS"_s);
    env.remove(u"GTEST_SHARD_INDEX"_s);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--gtest_filter=AutoSaveTest.ChildProcessThatTypesAndWaitsToBeKilled"_s});
    ASSERT_TRUE(child.waitForStarted(10000));
    const bool ready = QTest::qWaitFor(
        [&] { return QFileInfo::exists(file + u".ready"_s) || child.state() == QProcess::NotRunning; }, 120000);
    child.kill();
    child.waitForFinished(10000);
    ASSERT_TRUE(ready && QFileInfo::exists(file + u".ready"_s)) << "the child auto-saved";
    EXPECT_FALSE(Bytes(file).contains("DelkaCesty=29"));

    Start();
    test::Reply yes(u"Yes"_s);
    main->OpenStartFiles({file});
    EXPECT_TRUE(yes.driver.Seen());
    EXPECT_TRUE(yes.text.contains(u"automatickém ukládání"_s)) << yes.text.toStdString();
    ASSERT_TRUE(Active());
    EXPECT_TRUE(Bytes(file).contains("DelkaCesty=29"));
    EXPECT_FALSE(QFileInfo::exists(AutoSaveFileName(file)));
}

} // namespace
