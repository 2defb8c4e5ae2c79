// A real compartment calculated by the background worker while the main thread edits, stops and
// waits at random; run under ThreadSanitizer in CI.
#include "workspace/calc/RunVypocet.h"

#include "core/datafile/DataFile.h"
#include "model/common/Useky.h"
#include "model/csn0802/Usek02Dokument.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QCoreApplication>

#include <memory>
#include <random>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

// The compartment with its fire load pu.
std::unique_ptr<tDokument> Dokument(double pu)
{
    auto data = std::make_unique<tDataFile>();
    JedenUsek02(*data);
    data->WriteFloat(kUsek02Section, u"Pu"_s, pu);
    return std::make_unique<tDokument>(std::move(data));
}

tPol* PrvniUsek(tDokument& doc)
{
    return doc.Useky().Items().value(0).object;
}

QString Headless(double pu)
{
    auto doc = Dokument(pu);
    tPol* u = PrvniUsek(*doc);
    u->Vypocet();
    return u->GetResult();
}

TEST(RunVypocetDokument, RandomEditsStopsAndWaitsEndInTheHeadlessResult)
{
    (void)StandardsTables::instance();
    ASSERT_NE(Headless(10), Headless(40)); // the fire load shows in the result
    auto doc = Dokument(20);
    tPol* usek = PrvniUsek(*doc);
    ASSERT_NE(usek, nullptr);
    QStringList shown;
    tVypocetHooks hooks;
    hooks.AktUsek = [&] { return usek; };
    hooks.ShowResult = [&](tPol* u) { shown << u->GetResult(); };
    tRunVypocet calc(hooks);

    std::mt19937 rng(4711);
    double pu = 20;
    for (int i = 0; i < 10000; ++i) {
        switch (rng() % 5) {
        case 0:
        case 1: // a change: the window stops, writes, starts again
            calc.StopVypocet();
            pu = 5 + static_cast<double>(rng() % 60);
            doc->Data().WriteFloat(kUsek02Section, u"Pu"_s, pu);
            calc.RunVypocet();
            break;
        case 2:
            calc.RunVypocet();
            break;
        case 3:
            calc.StopVypocet();
            break;
        default:
            QCoreApplication::processEvents();
            break;
        }
    }
    calc.RunVypocet();
    calc.WaitVypocet();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), Headless(pu));
    EXPECT_EQ(usek->GetResult(), Headless(pu));
}

} // namespace
