// Opening a large document in the calculation window shows it before its compartments are
// recalculated: the shown one by the background calculation, the rest in slices from the event
// loop, and any input finishes them first. What the window then shows and saves is what a
// recalculation at once gives (generated documents of 50 and 400 compartments).
#include "../../../bench/support/Dokument02.h"
#include "workspace/ui/WindowFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"
#include "model/common/Useky.h"
#include "workspace/calc/RunVypocet.h"
#include "workspace/ui/MainVyp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The saved bytes with the buildings' GUIDs, new at every opening of a document that names its
// building only, numbered.
QByteArray Saved(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QByteArray bytes = f.readAll();
    static const QRegularExpression budovy(u"\\nBudovy=([^\\r\\n]*)"_s);
    const QString text = QString::fromLatin1(bytes);
    const QStringList guids = budovy.match(text).captured(1).split(u',', Qt::SkipEmptyParts);
    for (int i = 0; i < guids.size(); ++i)
        bytes.replace(guids[i].toLatin1(), "{BUDOVA-" + QByteArray::number(i) + '}');
    return bytes;
}

// Every compartment's results as its results list shows them, and the list shown.
QStringList Vysledky(T_MainVyp& window)
{
    QStringList all;
    for (const tPolItem& item : window.Useky()->Items())
        if (item.object) {
            const tVysledkyUseku v = VysledkyUseku(*item.object);
            all << item.object->Name + (v.ok ? u" ok"_s : u" chyba"_s) << v.lines;
        }
    all << u"--"_s;
    for (int i = 0; i < window.VysledkyPR()->count(); ++i)
        all << window.VysledkyPR()->item(i)->text();
    return all;
}

class OtevreniOknaTest : public test::LiveWindowFixture
{
protected:
    void Open(const QString& file)
    {
        test::OpenDocumentWindow(window, file);
        window->show();
    }
    // Lets the event loop run until the opening's recalculation is done, or `slices` passes.
    void RunSlices(int slices)
    {
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; window->PrepocetCeka() && i < slices && waited.elapsed() < 120000; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The window's results and its saved bytes, the background calculation over.
    std::pair<QStringList, QByteArray> Saved(const QString& name)
    {
        window->WaitVypocet();
        const QStringList results = Vysledky(*window);
        const QString file = dir.filePath(name);
        window->SaveAs(file);
        window->WaitVypocet();
        window.reset();
        return {results, ::Saved(file)};
    }
    // The opening's recalculation done at once, as before the window is shown.
    std::pair<QStringList, QByteArray> AtOnce(const QString& file)
    {
        test::OpenDocumentWindow(window, file);
        window->DokonciPrepocet();
        window->show();
        return Saved(u"naraz-"_s + QFileInfo(file).fileName());
    }

    QTemporaryDir dir;
};

TEST_F(OtevreniOknaTest, InputFinishesTheRecalculationOfALargeDocumentFirst)
{
    // A document of a few dozen compartments as well as a large one.
    for (const int useky : {50, 400}) {
        SCOPED_TRACE(useky);
        tDataFile d;
        QStringList rooms;
        QStringList list;
        bench::Useky02(d, useky, rooms, list);
        bench::Objekt(d, rooms, list);
        const QString file = dir.filePath(u"objekt-%1.kxc"_s.arg(useky));
        d.SaveToFile(file);
        const auto reference = AtOnce(file);

        Open(file);
        ASSERT_TRUE(window->PrepocetCeka()) << "the window is shown before its compartments are recalculated";
        if (useky > 100) {
            RunSlices(2);
            ASSERT_TRUE(window->PrepocetCeka());
        }
        // A click into the compartments' list, on the compartment shown.
        auto* lbUseky = window->findChild<QListWidget*>(u"lbUseky"_s);
        ASSERT_NE(lbUseky, nullptr);
        const QRect row = lbUseky->visualItemRect(lbUseky->item(std::max(0, lbUseky->currentRow())));
        QTest::mouseClick(lbUseky->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_FALSE(window->PrepocetCeka());
        const auto opened = Saved(u"otevreny-%1.kxc"_s.arg(useky));
        EXPECT_EQ(opened.first, reference.first);
        EXPECT_TRUE(opened.second == reference.second) << "the saved files differ";
    }
}

} // namespace
