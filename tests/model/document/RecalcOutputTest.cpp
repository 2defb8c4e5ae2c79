// Each ČSN 73 0802 and 0804 route segment is calculated once per recalculation of its compartment:
// the route calculates its segments, the segment list does not. That the saved bytes stay the same
// is the golden copies' test (GoldenTest.cpp).
#include "../../../bench/support/Dokument02.h"
#include "support/Examples.h"

#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/csn0802/Cesta02.h"
#include "model/csn0804/Cesta04.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The segments of the ČSN 73 0802 routes of every compartment that the route calculates.
int Segments02(const tDokument& doc)
{
    int n = 0;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (int v = 0; tVarCesty* var = usek->VarCesty(v); ++v)
                for (tCesta* c : var->Cesty())
                    if (auto* c02 = dynamic_cast<tCesta02*>(c); c02 && !c02->CastChranena())
                        n += c02->PocetUseku();
    return n;
}

TEST(RecalcOutputTest, EachSegmentIsCalculatedOncePerRecalculation)
{
    (void)StandardsTables::instance();
    const QStringList examples = QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(examples.size(), 7);
    int segments = 0;
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        auto doc = tDokument::Open(test::ExampleDocument(example));
        tModelContext& context = ModelContext(doc->Data());
        // Twice: the second recalculation starts from the first one's results, as in the window.
        for (int pass = 0; pass < 2; ++pass) {
            context.VypoctyUsekuCesty02 = 0;
            doc->Prepocitej();
            EXPECT_EQ(context.VypoctyUsekuCesty02, Segments02(*doc)) << "pass " << pass;
        }
        segments += Segments02(*doc);
    }
    EXPECT_GT(segments, 0) << "the examples hold ČSN 73 0802 route segments";
}

// The segments of the ČSN 73 0804 routes.
int Segments04(const tDokument& doc)
{
    int n = 0;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (int v = 0; tVarCesty* var = usek->VarCesty(v); ++v)
                for (tCesta* c : var->Cesty())
                    if (dynamic_cast<tCesta04*>(c))
                        n += c->PocetUseku();
    return n;
}

// A document of office compartments of ten rooms and production compartments of four, each
// with a route variant of two routes of two segments.
void WriteGenerated(const QString& file, int useky02, int useky04)
{
    tDataFile d;
    QStringList rooms;
    QStringList list;
    bench::Useky02(d, useky02, rooms, list);
    for (int u = 0; u < useky04; ++u) {
        QStringList own;
        for (int r = 0; r < 4; ++r) {
            own.append(bench::Guid(7, u * 4 + r));
            bench::Room04(d, own.last(), u * 4 + r, u % 2 ? 45 : 4);
        }
        bench::Usek04(d, u, own);
        rooms.append(own);
        list.append(bench::Guid(6, u));
    }
    bench::Objekt(d, rooms, list);
    d.SaveToFile(file);
}

// Production compartments with routes, beside two office ones: each 0804 segment is calculated
// once, and the saved bytes are those of the calculation that calculated them twice.
TEST(RecalcOutputTest, Each0804SegmentIsCalculatedOncePerRecalculation)
{
    (void)StandardsTables::instance();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"vyroba.kxc"_s);
    WriteGenerated(file, 2, 4);
    auto doc = tDokument::Open(file);
    tModelContext& context = ModelContext(doc->Data());
    for (int pass = 0; pass < 2; ++pass) {
        context.VypoctyUsekuCesty04 = 0;
        EXPECT_EQ(doc->Prepocitej(), 0) << "pass " << pass;
        EXPECT_EQ(context.VypoctyUsekuCesty04, Segments04(*doc)) << "pass " << pass;
    }
    EXPECT_EQ(Segments04(*doc), 16);
    doc->Data().SaveToFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The SHA-256 of what the calculation that calculated each segment twice saved.
    EXPECT_EQ(QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha256).toHex(),
              "0f61d6046f2a3788afdee08dfb8a1e1a54c48b3bd12dec7d5626852416894951");
}

// A generated document of 400 compartments (360 office ones, 40 production ones, each with a
// route variant), recalculated once and then again as the window does after an edit, saves after
// each pass the bytes it saved before the recalculation's look-ups and writes were cut, and every
// segment is calculated once in each pass.
TEST(RecalcOutputTest, Generated400CompartmentsSaveTheSameBytes)
{
    (void)StandardsTables::instance();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"objekt-400.kxc"_s);
    WriteGenerated(file, 360, 40);
    auto doc = tDokument::Open(file);
    ASSERT_EQ(doc->Useky().Items().size(), 400);
    tModelContext& context = ModelContext(doc->Data());
    // The SHA-256 of what each pass saved before.
    const char* const want[] = {"fc941bf9047ed58628c4b9300ff52bd9e447a337d200f75d74826035167cf171",
                                "0c65bf08f2a2da7096fbef8427099bfc237bedf16bdbea789fd726174e751002"};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        context.VypoctyUsekuCesty02 = 0;
        context.VypoctyUsekuCesty04 = 0;
        EXPECT_EQ(doc->Prepocitej(), 0);
        EXPECT_EQ(context.VypoctyUsekuCesty02, 360 * 4);
        EXPECT_EQ(context.VypoctyUsekuCesty04, 40 * 4);
        doc->Zapis();
        EXPECT_EQ(QCryptographicHash::hash(doc->Data().SaveToBytes(), QCryptographicHash::Sha256).toHex().toStdString(),
                  want[pass]);
    }
    EXPECT_EQ(Segments02(*doc), 360 * 4);
    EXPECT_EQ(Segments04(*doc), 40 * 4);
    // Further recalculations, as after each edit in the window, save what the second one did.
    for (int pass = 2; pass < 4; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(doc->Prepocitej(), 0);
        doc->Zapis();
        EXPECT_EQ(QCryptographicHash::hash(doc->Data().SaveToBytes(), QCryptographicHash::Sha256).toHex().toStdString(),
                  want[1]);
    }
}

// Spoils every route but each fifth of the document, five ways: without persons (it stops once
// it began), its second or first segment without a width or length (the segment stops), with more
// persons than its time allows (a ČSN 73 0804 route stops once its results are known, a 0802 one
// does not). Returns what undoes it.
std::vector<std::function<void()>> KaziCesty(tDokument& doc)
{
    std::vector<std::function<void()>> undo;
    int k = 0;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (int v = 0; tVarCesty* var = usek->VarCesty(v); ++v)
                for (tCesta* c : var->Cesty()) {
                    const auto spoil = [&undo](tPol* p, const tKlic& key, double value) {
                        const double was = p->ReadFloat(key);
                        p->WriteFloat(key, value);
                        undo.push_back([p, &key, was] { p->WriteFloat(key, was); });
                    };
                    const auto persons = [&undo, c](int value) {
                        const int was = c->ReadInteger(klic::PocOsobSamPoh);
                        c->WriteInteger(klic::PocOsobSamPoh, value);
                        undo.push_back([c, was] { c->WriteInteger(klic::PocOsobSamPoh, was); });
                    };
                    switch (k++ % 5) {
                    case 0: persons(0); break;
                    case 1: spoil(c->UsekCesty(1), klic::SirkaCesty, 0); break;
                    case 2: spoil(c->UsekCesty(0), klic::DelkaCesty, 0); break;
                    case 3: persons(20000); break;
                    default: break;
                    }
                }
    return undo;
}

// The routes that stopped, of ČSN 73 0802 and of 0804.
std::pair<int, int> FailedRoutes(const tDokument& doc)
{
    std::pair<int, int> n;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (int v = 0; tVarCesty* var = usek->VarCesty(v); ++v)
                for (tCesta* c : var->Cesty())
                    if (!c->ErrorStr().isEmpty())
                        ++(dynamic_cast<tCesta04*>(c) ? n.second : n.first);
    return n;
}

std::string Sha256(const tDokument& doc)
{
    return QCryptographicHash::hash(doc.Data().SaveToBytes(), QCryptographicHash::Sha256).toHex().toStdString();
}

// Routes that stop part way keep the results they reached and the starting values of the others,
// in the lines those always had: in a document calculated before, in one calculated for the first
// time, and once mended again.
TEST(RecalcOutputTest, FailingRoutesSaveTheSameBytes)
{
    (void)StandardsTables::instance();
    QTemporaryDir dir;
    const QString file = dir.filePath(u"chyby.kxc"_s);
    WriteGenerated(file, 6, 4);
    // The SHA-256 of what each step saved before the routes wrote each result once.
    const char* const want[] = {"459bdf55428180fb8ac4e9414801436e281b9a6022bc654499f38d9ed89e31a8",
                                "21109ca1d02a44e14a71566bc4b0cd1183071fb6ec8e02155c434c88fb2b84fb",
                                "b0f9d5cf73909690fec4bcf4079f3fc54027a40a81eedfa9995d7b04c3d9349e",
                                "ffaef983dc8e6fa6a9c312de91645c3a0d087eb1d734e6751034c461c09dab83"};
    std::vector<std::string> got;

    auto doc = tDokument::Open(file);
    EXPECT_EQ(doc->Prepocitej(), 0);
    const std::pair<int, int> failedBefore = FailedRoutes(*doc);
    const auto undo = KaziCesty(*doc);
    for (int pass = 0; pass < 2; ++pass) {
        doc->Prepocitej();
        // Of 12 and 8 routes.
        EXPECT_EQ(FailedRoutes(*doc), std::make_pair(8, 8));
        doc->Zapis();
        got.push_back(Sha256(*doc));
    }
    for (const auto& u : undo)
        u();
    EXPECT_EQ(doc->Prepocitej(), 0);
    EXPECT_EQ(FailedRoutes(*doc), failedBefore);
    doc->Zapis();
    got.push_back(Sha256(*doc));

    auto fresh = tDokument::Open(file);
    KaziCesty(*fresh);
    fresh->Prepocitej();
    EXPECT_EQ(FailedRoutes(*fresh), std::make_pair(8, 8));
    fresh->Zapis();
    got.push_back(Sha256(*fresh));
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i]) << "step " << i;
}

// With the write log on, a calculation writes its error results before dropping them with the
// others, so that the log shows them; with it off only what those writes leave is written. Both
// save the same bytes, in documents that hold the results' type lines and in one that does not yet.
TEST(RecalcOutputTest, WriteLogOnOrOffSavesTheSameBytes)
{
    (void)StandardsTables::instance();
    QTemporaryDir dir;
    QStringList files;
    for (const QString& example : QDir(test::ExamplesDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        files.append(test::ExampleDocument(example));
    files.append(dir.filePath(u"novy.kxc"_s));
    WriteGenerated(files.last(), 3, 2);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        auto quiet = tDokument::Open(file);
        auto logged = tDokument::Open(file);
        logged->Data().SetLogEnabled(true);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            quiet->Prepocitej();
            logged->Prepocitej();
            quiet->Zapis();
            logged->Zapis();
            ASSERT_EQ(quiet->Data().SaveToBytes(), logged->Data().SaveToBytes());
        }
        EXPECT_TRUE(logged->Data().Log().filter(u": <OkVypocet>=0"_s).size() > 0);
        EXPECT_TRUE(quiet->Data().Log().isEmpty());
    }
}

} // namespace
} // namespace kx
