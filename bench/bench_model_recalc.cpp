// A whole document recalculated headless: 200 ČSN 73 0802 compartments of 10 rooms each (2 000
// rooms), each compartment with one escape-route variant of two routes, and 50 production
// compartments of ČSN 73 0804 of 4 rooms each (halls opened by large gates, so that τ stays within
// the carried τe rows, and ČSN 73 0845 warehouses with τe given, each with a route variant of two
// routes too), beside the time to load the same
// document (reading the file and making its objects) and to parse its bytes alone. Opening
// documents of 50 to 3 200 compartments of 10 rooms beside parsing them shows whether opening
// grows with the document as parsing does. Aim: a recalculation faster than parsing the same
// document and within 3x the arithmetic floor (the same inputs' formulas and table look-ups over
// plain values, without key look-ups or result texts), each route segment calculated once a
// recalculation.
#include "core/datafile/DataFile.h"
#include "model/base/ModelContext.h"
#include "model/base/Objekty.h"
#include "model/csn0802/Pravidla02.h"
#include "model/document/Dokument.h"
#include "standards/FireSafetyTables.h"
#include "standards/StandardsTables.h"
#include "standards/Values.h"
#include "support/Dokument02.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace kx;
using namespace kx::bench;

namespace {

constexpr int UsekCount = 200;
constexpr int RoomsPerUsek = 10;
constexpr int Usek04Count = 50;
constexpr int RoomsPerUsek04 = 4;

// A document of `useky` ČSN 73 0802 compartments of RoomsPerUsek rooms (and, when asked, the
// production compartments) saved into the folder.
QString WriteDocument(const QString& file, int useky, int useky04)
{
    tDataFile d;
    QStringList allRooms;
    QStringList list;
    Useky02(d, useky, allRooms, list);
    for (int u = 0; u < useky04; ++u) {
        QStringList rooms;
        for (int r = 0; r < RoomsPerUsek04; ++r) {
            const int i = u * RoomsPerUsek04 + r;
            rooms.append(Guid(7, i));
            Room04(d, rooms.last(), i, u % 2 ? 45 : 4);
        }
        Usek04(d, u, rooms);
        allRooms.append(rooms);
        list.append(Guid(6, u));
    }
    Objekt(d, allRooms, list);
    d.SaveToFile(file);
    return file;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& DocumentFile()
{
    static const QString name =
        WriteDocument(Folder().filePath(u"velky-objekt.kxc"_s), UsekCount, Usek04Count);
    return name;
}

// The documents of the opening series, written once per size.
const QString& SizedDocument(int useky)
{
    static QHash<int, QString> files;
    auto it = files.find(useky);
    if (it == files.end())
        it = files.insert(useky, WriteDocument(Folder().filePath(u"objekt-%1.kxc"_s.arg(useky)), useky, 0));
    return it.value();
}

void BM_LoadDocument(benchmark::State& state)
{
    (void)StandardsTables::instance();
    const QString file = DocumentFile();
    for (auto _ : state) {
        auto doc = tDokument::Open(file);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["compartments"] = UsekCount + Usek04Count;
    state.counters["rooms"] = UsekCount * RoomsPerUsek + Usek04Count * RoomsPerUsek04;
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

void BM_RecalcDocument(benchmark::State& state)
{
    (void)StandardsTables::instance();
    auto doc = tDokument::Open(DocumentFile());
    // Each pass recalculates a calculated document, as after an edit in the window.
    doc->Prepocitej();
    int failed = 0;
    int segments = 0;
    int segments04 = 0;
    for (auto _ : state) {
        ModelContext(doc->Data()).VypoctyUsekuCesty02 = 0;
        ModelContext(doc->Data()).VypoctyUsekuCesty04 = 0;
        failed = doc->Prepocitej();
        segments = ModelContext(doc->Data()).VypoctyUsekuCesty02;
        segments04 = ModelContext(doc->Data()).VypoctyUsekuCesty04;
    }
    state.counters["compartments"] = UsekCount + Usek04Count;
    state.counters["segment_calculations"] = segments;
    state.counters["segment_calculations_0804"] = segments04;
    state.counters["production"] = Usek04Count;
    state.counters["failed"] = failed;
}
BENCHMARK(BM_RecalcDocument)->Unit(benchmark::kMillisecond);

// The floor of a recalculation: the inputs of the same document read once into plain values, and
// per compartment the arithmetic a recalculation does with them: the rooms' fire loads summed,
// the coefficients c and b with their table look-ups, the calculated fire load, permitted floors
// and dimensions, smoke-filling time, fire-safety level, extinguishers and standard temperature,
// and each route segment's lanes, capacity and time of escape. No key is looked up and no result
// text made; every compartment takes the office family's formulas.
struct FloorRoom
{
    double S = 0, Hs = 0, pn = 0, an = 0, ps = 0, as = 0, So = 0, Ho = 0;
    bool otvor = false;
};
struct FloorSegment
{
    double delka = 0, sirka = 0, sklon = 0;
    int unikPo = 0;
};
struct FloorRoute
{
    int osoby = 0;
    std::vector<FloorSegment> useky;
};
struct FloorUsek
{
    std::vector<FloorRoom> rooms;
    std::vector<FloorRoute> routes;
    bool czTab = false;
    int Cx = 0, podzemi = 0, nadPodl = 0, material = 0;
    bool vyrobni = false;
    double Cu = 0, Hpu = 0, pocPodl = 0;
};

std::vector<FloorUsek> FloorInputs(tDataFile& d)
{
    std::vector<FloorUsek> out;
    const QString objekt = QString::fromUtf16(cObjektSection);
    for (const QString& g : d.ReadString(objekt, u"Úseky"_s, QString()).split(u',')) {
        const QString s = u"\\Úsek\\"_s + g + u'\\';
        FloorUsek u;
        u.vyrobni = d.ReadInteger(s, u"Norma"_s, 2) != 2;
        u.czTab = d.ReadBool(s, u"CzTab"_s, false);
        u.Cx = d.ReadInteger(s, u"Cx"_s, 0);
        u.Cu = d.ReadFloat(s, u"Cu"_s, 1);
        u.Hpu = d.ReadFloat(s, u"Hpu"_s, 0);
        u.podzemi = d.ReadInteger(s, u"Podzemi"_s, 0);
        u.pocPodl = d.ReadInteger(s, u"PocPodl"_s, 1);
        u.nadPodl = d.ReadInteger(s, u"NadPodlU"_s, 1);
        u.material = d.ReadInteger(s, u"MaterialU"_s, 0);
        for (const QString& r : d.ReadString(s, u"Místnosti"_s, QString()).split(u',')) {
            const QString rs = u"\\Místnost\\"_s + r + u'\\';
            FloorRoom room;
            room.S = d.ReadFloat(rs, u"PlochaM"_s, 0);
            room.Hs = d.ReadFloat(rs, u"VyskaM"_s, 0);
            room.pn = d.ReadFloat(rs, u"PNM"_s, 0);
            room.an = d.ReadFloat(rs, u"ANM"_s, 0);
            room.ps = d.ReadFloat(rs, u"StalePsM"_s, 0) + d.ReadFloat(rs, u"DodatkovePsM"_s, 0);
            room.as = d.ReadFloat(rs, u"DodatkoveAsM"_s, 0);
            room.So = d.ReadFloat(rs, u"So"_s, 0);
            room.Ho = d.ReadFloat(rs, u"Ho"_s, 0);
            room.otvor = d.ReadBool(rs, u"SOtvory"_s, false);
            u.rooms.push_back(room);
        }
        const QString v = d.ReadString(s, u"Cesty"_s, QString());
        const QString vs = u"\\Varianta cesty\\"_s + g + u'\\' + v + u'\\';
        for (const QString& c : d.ReadString(vs, u"Cesty"_s, QString()).split(u',')) {
            const QString cs = u"\\Cesta\\"_s + g + u'\\' + v + u'\\' + c + u'\\';
            FloorRoute route;
            route.osoby = d.ReadInteger(cs, u"PocOsobSamPoh"_s, 0);
            for (const QString& k : d.ReadString(cs, u"Cesty"_s, QString()).split(u',')) {
                const QString ks = u"\\Úsek cesty\\"_s + g + u'\\' + v + u'\\' + c + u'\\' + k + u'\\';
                route.useky.push_back({d.ReadFloat(ks, u"DelkaCesty"_s, 0), d.ReadFloat(ks, u"SirkaCesty"_s, 0),
                                       d.ReadFloat(ks, u"SklonSchodu"_s, 0), d.ReadInteger(ks, u"UnikPo"_s, 0)});
            }
            u.routes.push_back(std::move(route));
        }
        out.push_back(std::move(u));
    }
    return out;
}

double FloorUsekResults(const StandardsTables& tab, const FloorUsek& u)
{
    double S = 0, SumaSo = 0, SumaSoHo = 0, sumaSoHo2 = 0, SumaSHs = 0, SumaPnS = 0, SumaAnS = 0;
    double SumaPnAn = 0, SumaPnSPsS = 0, SumaPS = 0, Sm = 0, sink = 0;
    for (const FloorRoom& r : u.rooms) {
        const double p = r.pn + r.ps;
        const double a = p == 0 ? 0 : (r.pn * r.an + r.ps * r.as) / p;
        sink += p * a;
        S += r.S;
        if (r.otvor) {
            SumaSo += r.So;
            SumaSoHo += r.So * r.Ho;
            sumaSoHo2 += r.So * std::sqrt(r.Ho);
        }
        SumaSHs += r.S * r.Hs;
        SumaPnS += r.S * r.pn;
        SumaAnS += r.S * r.pn * r.an;
        SumaPnAn += (r.pn * r.an + r.ps * r.as) * r.S;
        SumaPnSPsS += r.pn * r.S + r.ps * r.S;
        SumaPS += (r.pn + r.ps) * r.S;
        Sm = std::max(Sm, r.S);
    }
    const double Ho = SumaSo != 0 ? SumaSoHo / SumaSo : 0;
    const double Hs = S != 0 ? SumaSHs / S : 0;
    const double an = SumaPnS != 0 ? SumaAnS / SumaPnS : 0;
    const double p = S != 0 ? SumaPS / S : 0;
    const double a = csn0802::Limita(1.5, 0.2, SumaPnSPsS != 0 ? SumaPnAn / SumaPnSPsS : 0);
    double c = u.Cu;
    if (u.czTab) {
        const int blok = csn0802::BlokTabulkyC(u.Cx, 0, false);
        const double B = blok < 0 ? 1 : tab.TabC->Cx(blok, S, csn0802::HpProC(u.Hpu, u.podzemi), u.pocPodl);
        csn0802::UpravC(u.Cx, B, true, 0, 0, false, c);
    }
    c = csn0802::Limita(1, 0, c);
    const double b = u.vyrobni ? 1 : csn0802::KoeficientB(*tab.TabE, SumaSo, Ho, Hs, S, Sm, u.Cx).b;
    const double pv = p * a * b * c;
    const int typ = std::min(u.material, 2);
    const double Z = csn0802::PocetPodlaziZ(typ, pv);
    const rMaxRozm rozm = tab.TabMaxRozm->MaxRozmer(a, u.Hpu, u.nadPodl, typ, false);
    const csn0802::tRozmery upr =
        csn0802::UpravRozmery(rozm.Sirka, rozm.Vyska, pv, a, c, false, false, static_cast<int>(u.pocPodl));
    const double te = csn0802::CasZakoureni(Hs, a, u.Cx, false);
    const rSPB spb = tab.TabSPB->SPB(typ, pv, a, csn0802::VyskaProSPB(u.Hpu, u.podzemi, false));
    const double hp = 0.15 * std::sqrt(S * a);
    sink += an + sumaSoHo2 + Z + upr.MaxDelka + upr.MaxSirka + te + spb.index + hp + std::ceil(hp)
            + csn0802::NormovaTeplota(pv);
    for (const FloorRoute& route : u.routes) {
        const tSoucinitele02 k = SouciniteleOsob02(0, false);
        const double Es = route.osoby * k.S1;
        const bool vice = u.routes.size() > 1;
        sink += tab.TabMezCesta->MezDelka(a, vice, u.podzemi > 0 || u.Hpu > 45);
        for (const FloorSegment& seg : route.useky) {
            const tRychlost02 r = RychlostUniku02(seg.unikPo);
            const double K = KapacitaNaSchodech02(tab.TabK->Nechranena(a, vice, seg.unikPo), seg.unikPo, seg.sklon);
            const double Usk = UpravaDolu(seg.sirka / 0.55);
            sink += PotrebnePruhy02(Es, K) + DobaUniku02(seg.delka, r.vu, Es, r.Ku, Usk, false);
        }
    }
    return sink;
}

void BM_RecalcArithmeticFloor(benchmark::State& state)
{
    const StandardsTables& tab = StandardsTables::instance();
    const std::vector<FloorUsek> useky = FloorInputs(*tDataFile::CreateFromFile(DocumentFile()));
    int segments = 0;
    for (const FloorUsek& u : useky)
        for (const FloorRoute& r : u.routes)
            segments += static_cast<int>(r.useky.size());
    for (auto _ : state) {
        double sink = 0;
        for (const FloorUsek& u : useky)
            sink += FloorUsekResults(tab, u);
        benchmark::DoNotOptimize(sink);
    }
    state.counters["compartments"] = static_cast<double>(useky.size());
    state.counters["segments"] = segments;
}
BENCHMARK(BM_RecalcArithmeticFloor)->Unit(benchmark::kMillisecond);

// The baseline of both: the same file only read and parsed into sections.
void BM_ParseDocument(benchmark::State& state)
{
    const QString file = DocumentFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(tDataFile::CreateFromFile(file));
}
BENCHMARK(BM_ParseDocument)->Unit(benchmark::kMillisecond);

void BM_OpenSized(benchmark::State& state)
{
    (void)StandardsTables::instance();
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = tDokument::Open(file);
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["rooms"] = static_cast<double>(state.range(0) * RoomsPerUsek);
}
BENCHMARK(BM_OpenSized)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

void BM_ParseSized(benchmark::State& state)
{
    const QString file = SizedDocument(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(tDataFile::CreateFromFile(file));
    state.counters["rooms"] = static_cast<double>(state.range(0) * RoomsPerUsek);
}
BENCHMARK(BM_ParseSized)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

} // namespace
