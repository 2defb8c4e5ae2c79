/*
 * Exercises escape routes and their segments through the data file: inputs are written as keyed
 * values, Vypocet turns them into lanes, widths, lengths and error texts, and the tests read these
 * from fields or from the record. The fixture builds the chain of document, compartment and
 * variant, and the variant owns the routes. Segments must be added and filled before Vypocet,
 * because the results belong to the last run. Two small subclasses read a required lane count and
 * a time for the segments, so that the route's summing up can be checked.
 */
#include "model/VariantaFixture.h"

#include "core/datafile/DataFile.h"
#include "model/base/CheckedMath.h"
#include "model/common/Cesta.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A segment whose per-standard part requires a number of lanes and takes a time.
class UsekCestyPruhy : public tUsekCesty
{
public:
    using tUsekCesty::tUsekCesty;
    void Vypocet() override
    {
        // The base calculation goes first, so whatever it leaves in Upoz and Tu is replaced by the
        // stored values before the route sums up its segments.
        tUsekCesty::Vypocet();
        Upoz = ReadFloat(u"Upoz"_s);
        Tu = ReadFloat(u"Tu"_s);
    }
};

class CestaPruhy : public tCesta
{
public:
    using tCesta::tCesta;
    // The route gets its segments through this hook; with plain segments the Upoz and Tu values
    // stored by the tests would not be read.
    std::unique_ptr<tPol> CreatePol(const QString& name) override
    {
        return tPol::Make<UsekCestyPruhy>(name, this, nullptr, Data, std::initializer_list<IEditorPanel*>{});
    }
};

class CestaTest : public ::testing::Test
{
protected:
    // A new route listed in the variant, which owns it.
    template <typename T = tCesta>
    T* Route(const QString& name)
    {
        // The variant's list takes over the only unique_ptr, so the returned pointer is borrowed
        // and must not outlive the route's place in that list.
        auto route = tPol::Make<T>(name, var.get(), nullptr, &doc, std::initializer_list<IEditorPanel*>{});
        return static_cast<T*>(&var->Polozky()->Append(std::move(route)));
    }
    static void Segment(tUsekCesty& u, double delka, double sirka)
    {
        u.WriteFloat(u"DelkaCesty"_s, delka);
        u.WriteFloat(u"SirkaCesty"_s, sirka);
    }

    // Member order matters: the variant refers to the compartment and both refer to the document,
    // and destruction in reverse order lets the document go last.
    tDataFile doc;
    test::UsekFixture u1{doc};
    tUsek* usek = u1.usek.get();
    std::unique_ptr<tVarCesty> var =
        tPol::Make<tVarCesty>(u"V1"_s, usek, nullptr, &doc, std::initializer_list<IEditorPanel*>{});
};

struct LaneCase
{
    double sirka;
    int norma;
    double usk;
};

class LaneTest : public CestaTest, public ::testing::WithParamInterface<LaneCase>
{
};

TEST_P(LaneTest, LanesOfTheWidth)
{
    const LaneCase& c = GetParam();
    usek->Norma = c.norma;
    auto route = Route(u"C1"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 10);
    tUsekCesty& u = route->PridejUsek(u"chodba"_s);
    Segment(u, 10, c.sirka);
    route->Vypocet();
    ASSERT_TRUE(route->OkVypocet()) << route->ErrorStr().toStdString();
    EXPECT_DOUBLE_EQ(u.Usk, c.usk);
    EXPECT_DOUBLE_EQ(route->skPocetPruhu, c.usk);
    EXPECT_DOUBLE_EQ(route->skSirkaCesty, c.sirka);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routes, LaneTest, ::testing::Values(
    LaneCase{1.65, 2, 3},
    LaneCase{1.64, 2, 2.5},
    LaneCase{1.5, 2, 2.5},
    LaneCase{1.1, 2, 2},
    LaneCase{1.375, 2, 2.5},
    LaneCase{3.3, 4, 6},
    LaneCase{5.5, 2, 10},
    LaneCase{0.82, 2, 1.5},
    LaneCase{0.8, 2, 1.5},
    LaneCase{0.825, 2, 1.5},
    LaneCase{0.79, 2, 1},
    LaneCase{0.83, 2, 1.5},
    LaneCase{0.55, 2, 1},
    LaneCase{1.5, 342, 1.5 / 0.55},
    LaneCase{1.65, 344, 3},
    LaneCase{1.2, 342, 2}));
// clang-format on

// Every whole number of lanes read back from its width, as the tables state them.
TEST_F(CestaTest, WholeLaneWidthsGiveWholeLanes)
{
    auto route = Route(u"C1"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 1);
    tUsekCesty& u = route->PridejUsek(u"chodba"_s);
    for (int n = 1; n <= 200; ++n) {
        // 0.55 * n is rounded in binary, so dividing it by 0.55 can end a hair below n, and plain
        // rounding down to halves would then lose half a lane.
        Segment(u, 1, 0.55 * n);
        route->Vypocet();
        ASSERT_TRUE(route->OkVypocet());
        EXPECT_EQ(u.Usk, n == 1 ? 1.0 : n) << n;
        Segment(u, 1, 0.55 * n + 0.275);
        route->Vypocet();
        EXPECT_EQ(u.Usk, (n == 1 ? 1.5 : n + 0.5)) << n;
    }
}

struct RequiredCase
{
    double upoz1, upoz2;
    double minPocet, minSirka;
};

class RequiredWidthTest : public CestaTest, public ::testing::WithParamInterface<RequiredCase>
{
};

// The route takes the smaller Upoz of its two segments and turns it into a width at 0.55 per lane,
// so 2.5 lanes give 1.375. The exception is 1.5 lanes, which give 0.8 and not 0.825, in step with
// 0.8 being counted as 1.5 lanes.
TEST_P(RequiredWidthTest, SmallestRequirementAndItsWidth)
{
    const RequiredCase& c = GetParam();
    auto route = Route<CestaPruhy>(u"C1"_s);
    route->WriteInteger(u"PocOsobOmPoh"_s, 4);
    tUsekCesty& a = route->PridejUsek(u"a"_s);
    tUsekCesty& b = route->PridejUsek(u"b"_s);
    Segment(a, 12.5, 1.65);
    Segment(b, 7.5, 1.1);
    a.WriteFloat(u"Upoz"_s, c.upoz1);
    b.WriteFloat(u"Upoz"_s, c.upoz2);
    a.WriteFloat(u"Tu"_s, 0.25);
    b.WriteFloat(u"Tu"_s, 0.5);
    route->Vypocet();
    ASSERT_TRUE(route->OkVypocet());
    EXPECT_DOUBLE_EQ(route->MinPocetPruhu, c.minPocet);
    EXPECT_DOUBLE_EQ(route->MinSirkaCesty, c.minSirka);
    // Lengths and times add up along the route, 12.5 + 7.5 and 0.25 + 0.5, whereas lanes and width
    // come from the narrowest segment: 1.1 with 2 lanes.
    EXPECT_DOUBLE_EQ(route->SkDelkaCesty, 20);
    EXPECT_DOUBLE_EQ(route->DelkaCesty(), 20);
    EXPECT_DOUBLE_EQ(route->Tu, 0.75);
    EXPECT_DOUBLE_EQ(route->skPocetPruhu, 2);
    EXPECT_DOUBLE_EQ(route->skSirkaCesty, 1.1);
    EXPECT_DOUBLE_EQ(route->E2, 4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routes, RequiredWidthTest, ::testing::Values(
    RequiredCase{1.5, 2, 1.5, 0.8},
    RequiredCase{2, 3, 2, 1.1},
    RequiredCase{3, 1, 1, 0.55},
    RequiredCase{2.5, 4, 2.5, 1.375}));
// clang-format on

struct ErrorCase
{
    int osoby;
    double delka, sirka;
    const char16_t* error;
};

class RouteErrorTest : public CestaTest, public ::testing::WithParamInterface<ErrorCase>
{
};

// Each row leaves one input at zero: the persons, the length or the width. The same text must
// reach ErrorStr, the record and the result, and an error about a segment names that segment in
// brackets.
TEST_P(RouteErrorTest, CalculationStopsWithTheError)
{
    const ErrorCase& c = GetParam();
    auto route = Route(u"C1"_s);
    route->WriteInteger(u"PocOsobNepoh"_s, c.osoby);
    Segment(route->PridejUsek(u"schody"_s), c.delka, c.sirka);
    route->Vypocet();
    EXPECT_FALSE(route->OkVypocet());
    EXPECT_EQ(route->ErrorStr(), QString::fromUtf16(c.error));
    EXPECT_EQ(route->ReadStr(u"<Error>"_s), QString::fromUtf16(c.error));
    EXPECT_EQ(route->GetResult(), QString::fromUtf16(c.error));
    EXPECT_EQ(route->ReadStr(u"<*Vyhovuje*>"_s), u"ne!"_s);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routes, RouteErrorTest, ::testing::Values(
    ErrorCase{0, 10, 1.5, u"Není zadán počet osob na únikové cestě !"},
    ErrorCase{5, 0, 1.5, u"Není zadaná délka úseku únikové cesty (schody) !"},
    ErrorCase{5, 10, 0, u"Není zadaná šířka únikové cesty (schody) !"}));
// clang-format on

TEST_F(CestaTest, ErrorIsClearedByTheNextCalculation)
{
    auto route = Route(u"C1"_s);
    Segment(route->PridejUsek(u"a"_s), 10, 1.2);
    route->Vypocet();
    ASSERT_FALSE(route->OkVypocet());
    route->WriteInteger(u"PocOsobSamPoh"_s, 3);
    route->Vypocet();
    EXPECT_TRUE(route->OkVypocet());
    EXPECT_EQ(route->GetResult(), QString());
}

TEST_F(CestaTest, RouteTypes)
{
    auto route = Route(u"C1"_s);
    // clang-format off
    const struct { int typ; bool nechranena, castChranena, chranena; } cases[] = {
        {0, true, false, false}, {1, true, false, false}, {2, false, true, false},
        {3, false, false, true}, {4, false, false, true}, {5, false, false, true}};
    // clang-format on
    for (const auto& c : cases) {
        // The type is stored in the variant and the route asks for it there, so a change shows at
        // once without a calculation. Exactly one of the three predicates holds for each type
        // tested.
        var->WriteInteger(u"TypCesty"_s, c.typ);
        EXPECT_EQ(route->TypCesty(), c.typ);
        EXPECT_EQ(route->Nechranena(), c.nechranena) << c.typ;
        EXPECT_EQ(route->CastChranena(), c.castChranena) << c.typ;
        EXPECT_EQ(route->Chranena(), c.chranena) << c.typ;
    }
    EXPECT_TRUE(route->Soucasny());
    route->WriteInteger(u"ZpusobUniku"_s, 1);
    EXPECT_FALSE(route->Soucasny());
}

TEST_F(CestaTest, DividedRouteDefaultsAndCount)
{
    var->WriteInteger(u"TypCesty"_s, 1);
    auto first = Route(u"C1"_s);
    // With type 1 the first route leaves 1 as the document's default; creating the second replaces
    // it by 0, so one route at most starts out marked.
    EXPECT_TRUE(doc.Implic.contains(u"ProvedeniUseku=1"_s));
    first->WriteInteger(u"ProvedeniUseku"_s, 1);
    auto second = Route(u"C2"_s);
    EXPECT_TRUE(doc.Implic.contains(u"ProvedeniUseku=0"_s));
    EXPECT_FALSE(doc.Implic.contains(u"ProvedeniUseku=1"_s));
    auto third = Route(u"C3"_s);
    // A route whose ProvedeniUseku is 1 counts itself alone; the others get the number of routes
    // in the variant, here 3.
    EXPECT_EQ(first->PocetCest(), 1);
    EXPECT_EQ(second->PocetCest(), 3);
    EXPECT_EQ(third->PocetCest(), 3);
    third->ZrusRozdelenou();
    EXPECT_EQ(first->ProvedeniUseku(), 0);
    EXPECT_EQ(first->PocetCest(), 3);
    // Under type 0 the mark has no effect: the second route stores 1 and still counts 3.
    var->WriteInteger(u"TypCesty"_s, 0);
    second->WriteInteger(u"ProvedeniUseku"_s, 1);
    EXPECT_EQ(second->PocetCest(), 3);
}

TEST_F(CestaTest, PersonsAndSections)
{
    auto route = Route(u"C1"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 7);
    route->WriteInteger(u"PocOsobOmPoh"_s, 2);
    route->WriteInteger(u"PocOsobNepoh"_s, 1);
    EXPECT_EQ(route->PocetOsob(), 10);
    tUsekCesty& u = route->PridejUsek(u"a"_s);
    EXPECT_EQ(u.Cesta(), route);
    const QString expected = u"\\Úsek cesty\\"_s + usek->GUID() + u'\\' + var->GUID() + u'\\' + route->GUID() +
                             u'\\' + u.GUID() + u'\\';
    EXPECT_EQ(u.Section(), expected);
    EXPECT_EQ(route->Section(), u"\\Cesta"_s + route->Path());
    EXPECT_EQ(route->UsekCesty(1), nullptr);
    EXPECT_EQ(route->UsekCesty(-1), nullptr);
}

// A route with its segments saved to a file and loaded by its GUID calculates the same results.
TEST_F(CestaTest, RouteThroughAFileRecalculatesTheSame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"cesty.kx"_s);
    auto route = Route<CestaPruhy>(u"Cesta A"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 120);
    route->WriteInteger(u"PocOsobOmPoh"_s, 3);
    // These widths give 3, 1.5 and 4 lanes, so the middle segment sets the 1.5 expected after
    // loading. The smallest Upoz written below is the first segment's 1.5, which leads to the
    // minimum width 0.8.
    const double widths[] = {1.65, 0.82, 2.2};
    for (int i = 0; i < 3; ++i) {
        tUsekCesty& u = route->PridejUsek(Format(u"úsek %d", {i + 1}));
        Segment(u, 5 + i, widths[i]);
        u.WriteInteger(u"UnikPo"_s, i);
        u.WriteFloat(u"SklonSchodu"_s, 30);
        u.WriteFloat(u"Upoz"_s, 1.5 + i);
        u.WriteFloat(u"Tu"_s, 0.1 * (i + 1));
    }
    // The editor writes each segment it has shown; the route writes its list.
    for (tUsekCesty* u : route->UsekyCesty())
        u->Write();
    route->Write();
    route->Vypocet();
    ASSERT_TRUE(route->OkVypocet());
    doc.SaveToFile(file);

    auto d = tDataFile::CreateFromFile(file);
    test::UsekFixture u2{*d, usek->GUID()};
    const std::initializer_list<IEditorPanel*> none;
    auto var2 = tPol::Make<tVarCesty>(var->GUID(), u2.usek.get(), nullptr, d.get(), none);
    auto again = tPol::Make<CestaPruhy>(route->GUID(), var2.get(), nullptr, d.get(), none);
    EXPECT_EQ(again->Name, u"Cesta A"_s);
    // The segment list is complete before Read is called, so it comes from opening the route by
    // its GUID.
    ASSERT_EQ(again->PocetUseku(), 3);
    again->Read();
    again->Vypocet();
    ASSERT_TRUE(again->OkVypocet()) << again->ErrorStr().toStdString();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(again->UsekCesty(i)->Name, Format(u"úsek %d", {i + 1}));
        EXPECT_EQ(again->UsekCesty(i)->UnikPo, i);
        EXPECT_EQ(again->UsekCesty(i)->SklonSchodu, 30);
        EXPECT_EQ(again->UsekCesty(i)->Usk, route->UsekCesty(i)->Usk);
    }
    EXPECT_EQ(again->skPocetPruhu, 1.5);
    EXPECT_EQ(again->MinPocetPruhu, 1.5);
    EXPECT_EQ(again->MinSirkaCesty, 0.8);
    EXPECT_EQ(again->SkDelkaCesty, route->SkDelkaCesty);
    EXPECT_DOUBLE_EQ(again->Tu, 0.6);
    EXPECT_EQ(again->E1, 120);
    EXPECT_EQ(again->PocetOsob(), 123);
}

// A segment-less route keeps its sentinels finite; a huge width does not make inf lanes.
TEST_F(CestaTest, NoSegmentsAndHugeWidthStayFinite)
{
    auto route = Route(u"C1"_s);
    route->WriteInteger(u"PocOsobSamPoh"_s, 1);
    route->Vypocet();
    ASSERT_TRUE(route->OkVypocet());
    EXPECT_TRUE(std::isfinite(route->MinSirkaCesty));
    EXPECT_EQ(route->SkDelkaCesty, 0);
    Segment(route->PridejUsek(u"a"_s), 1, 1e308);
    route->Vypocet();
    // 1e308 / 0.55 lies above the largest double, so an unguarded division would give inf. Two
    // outcomes are accepted: finite lanes, or a calculation that stops with the overflow error.
    if (route->OkVypocet())
        EXPECT_TRUE(std::isfinite(route->UsekCesty(0)->Usk));
    else
        EXPECT_EQ(route->ErrorStr(), QString::fromUtf16(cChybaPreteceni));
}

} // namespace
} // namespace kx
