/*
 * Checks how the inputs of a building turn into a category (K0 to KIII) and a usage class (T1 to
 * T5). The first two tests fill tKategorieVstupy directly and look at the short code or the full
 * label. The last one goes through a building's stored fields, where the same calculation also
 * writes its results back to the building.
 */
#include "workspace/KategorieStavby.h"
#include "core/datafile/DataFile.h"
#include "model/base/ModelContext.h"
#include "model/common/Budova.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

TEST(KategorieStavby, RuleListsDecideCategoryAndClass)
{
    // One row sets a few inputs and names the expected code; whatever it does not set keeps its
    // default.
    struct Case
    {
        const char* what;
        std::function<void(tKategorieVstupy&)> set;
        QString kategorie;
    };
    // Many rows come in pairs around a limit, to fix on which side the limit itself falls: height
    // 45 gives KII and 46 gives KIII, 100 kg gives KI and 101 kg gives KII. A comparison changed
    // from "above" to "at least" fails at the lower row.
    const Case cases[] = {
        {"nothing entered: rule I.1, first class", [](tKategorieVstupy&) {}, u"KI T1"_s},
        {"h 10, area 150: no rule of I holds",
         [](auto& v) {
             v.VyskaStavby = 10;
             v.ZastPlochaStavby = 150;
         },
         u"KII T1"_s},
        {"h 46, first class", [](auto& v) { v.VyskaStavby = 46; }, u"KIII T1"_s},
        {"h 45 is not above 45", [](auto& v) { v.VyskaStavby = 45; }, u"KII T1"_s},
        {"h 23, public sleeping with guests: fourth class over 22.5",
         [](auto& v) {
             // Height 23 lies just over the 22.5 limit for the fourth class.
             v.VyskaStavby = 23;
             v.ProVerejnost = v.keSpanku = true;
             v.PocetUbOsob = 1;
             v.NavrhPocetOsob = 5;
         },
         u"KIII T4"_s},
        {"three floors below ground",
         [](auto& v) {
             // Floors below ground are the difference of the two counts: 4 in all less 1 above
             // ground makes 3.
             v.UzPodl = 4;
             v.NadPodl = 1;
         },
         u"KIII T1"_s},
        {"assistance, h 7, 11 persons",
         [](auto& v) {
             v.SAsistenci = true;
             v.VyskaStavby = 7;
             v.PocetAsOsob = 11;
         },
         u"KIII T5"_s},
        {"toxic kat.1 100 kg",
         [](auto& v) {
             v.Toxicita = true;
             v.MnozstviToxicLatek = 100;
         },
         u"KI T1"_s},
        {"toxic kat.1 101 kg",
         [](auto& v) {
             v.Toxicita = true;
             v.MnozstviToxicLatek = 101;
         },
         u"KII T1"_s},
        {"toxic kat.2 1000 kg",
         [](auto& v) {
             // The type is an index from zero, so 1 means kat.2. Its limit is ten times that of
             // kat.1: 1000 kg still gives KI, 1001 kg gives KII.
             v.Toxicita = true;
             v.TypToxicity = 1;
             v.MnozstviToxicLatek = 1000;
         },
         u"KI T1"_s},
        {"toxic kat.2 1001 kg",
         [](auto& v) {
             v.Toxicita = true;
             v.TypToxicity = 1;
             v.MnozstviToxicLatek = 1001;
         },
         u"KII T1"_s},
        {"tunnel 100 m on a tall building: rule I.9",
         [](auto& v) {
             // The height of 20 does not lift the result here, because the tunnel rule keeps the
             // building in KI.
             v.VyskaStavby = 20;
             v.Tunel = true;
             v.DelkaTunelu = 100;
         },
         u"KI T1"_s},
        {"tunnel 1001 m",
         [](auto& v) {
             v.Tunel = true;
             v.DelkaTunelu = 1001;
         },
         u"KIII T1"_s},
        {"liquids only ticked: quantity 5 is not above 5",
         [](auto& v) {
             // The tick makes the quantity count, and 5 is still within the limit. In the row
             // after next 50 is far above it but has no tick, so the result is KI as well.
             v.HorlaveKapaliny = true;
             v.MnozstviKapaliny = 5;
         },
         u"KI T1"_s},
        {"a quantity without its tick counts for nothing", [](auto& v) { v.MnozstviKapaliny = 50; }, u"KI T1"_s},
        {"monument outweighs rule I", [](auto& v) { v.KulturniPamatka = true; }, u"KII T1"_s},
        {"sleeping, only housing, area 800",
         [](auto& v) {
             v.keSpanku = true;
             v.JenBydleni = true;
             v.ZastPlochaStavby = 800;
             v.VyskaStavby = 9;
         },
         u"KI T3"_s},
        {"public: second class, one floor, area 600",
         [](auto& v) {
             v.ProVerejnost = true;
             v.ZastPlochaStavby = 600;
             v.NadPodl = v.UzPodl = 1;
         },
         u"KI T2"_s},
        {"category 0 whatever else",
         [](auto& v) {
             // The flag for category 0 is decided before the others: the code has no class part,
             // although metro and assistance are set too.
             v.StavbaKategorie0 = true;
             v.Metro = true;
             v.SAsistenci = true;
         },
         u"K0"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh inputs for each row, so nothing set by an earlier row carries over.
        tKategorieVstupy v;
        c.set(v);
        EXPECT_EQ(VypocetKategorie(v).Kategorie(), c.kategorie);
    }
}

TEST(KategorieStavby, LabelsOfTheExtremes)
{
    // Empty braces stand for inputs with their defaults, the same as the first row of the table
    // above.
    EXPECT_EQ(VypocetKategorie({}).Label(),
              u"KI T1 - kategorie stavby I, první třída využití. PBŘ se vypracovává, ale nepodléhá kontrole."_s);
    tKategorieVstupy v;
    v.StavbaKategorie0 = true;
    EXPECT_EQ(VypocetKategorie(v).Label(),
              u"K0 - kategorie stavby 0, třída využití se nestanovuje. PBŘ se nevypracovává."_s);
}

TEST(KategorieStavby, ResultsGoToTheBuildingSectionAndEmptyFieldsCountAsZero)
{
    tDataFile data;
    ModelContext(data);
    auto b = tPol::Make<tBudova>(u"Hlavní budova"_s, &data, nullptr, std::initializer_list<IEditorPanel*>{});
    // Fields left empty by the user: a real number read as "no value" would otherwise be above every limit.
    b->WriteStr(u"VyskaStavby"_s, QString());
    // Together with the empty height this must act as zero; a huge area or height would change the
    // category expected below.
    b->WriteStr(u"ZastPlochaStavby"_s, QString());
    // The largest 32-bit int, which has to pass through the calculation without changing the
    // expected KII T1.
    b->WriteInteger(u"NavrhPocetOsob"_s, 2147483647);
    b->WriteBool(u"Toxicita"_s, true);
    // Index 2 is the third type, stored back as "kat.3" below.
    b->WriteInteger(u"TypToxicity"_s, 2);
    b->WriteFloat(u"MnozstviToxicLatek"_s, 1000.5);
    // The call returns the label and also fills the fields read below, so it has to come before
    // them.
    EXPECT_EQ(VypocetKategorieStavby(*b),
              u"KII T1 - kategorie stavby II, první třída využití. PBŘ se vypracovává a podléhá kontrole HZS kraje."_s);
    EXPECT_EQ(b->ReadStr(u"TypToxicityStr"_s), u"kat.3"_s);
    // The bracketed fields hold pieces of the label: the short code, category with class in words,
    // and the class alone.
    EXPECT_EQ(b->ReadStr(u"<Kategorie>"_s), u"KII T1"_s);
    EXPECT_EQ(b->ReadStr(u"<KategorieStavby>"_s), u"kategorie stavby II, první třída využití"_s);
    EXPECT_EQ(b->ReadStr(u"<TridaStavby>"_s), u"první třída využití"_s);
}

} // namespace
