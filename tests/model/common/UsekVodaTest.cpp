/*
 * Exercises the fire-water and extinguisher calculations of a compartment on a headless document.
 * Tests store inputs under plain names, run the calculation, and compare the lines returned, the
 * public fields, and the results stored under bracketed names. The class returned by GetVV goes
 * into DodejVodu, and VypocetPHP has run on the same compartment before each DodejVodu call. Most
 * tests are tables whose rows get a new Pu, so one row's stored values cannot reach the next. The
 * last two tests print the extinguisher table and inspect the resulting rich-text document.
 */
#include "core/ProtocolFixture.h"
#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "model/base/ModelContext.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A compartment of a headless document with nothing entered yet.
struct Pu
{
    // The editor and the data handed to usek belong to dok, so dok is built in the initializer
    // list and usek only afterwards in the body.
    Pu() : dok(std::make_unique<tDataFile>()) { usek = tPol::Make<tUsek>(u"PU 1"_s, &dok.Editor(2), &dok.Data()); }

    // Stores the extinguisher table as a row count plus one string per row, numbered from 0: two
    // rows give PHP.Rows = 2, PHP.0 and PHP.1. A row is a comma-separated list of count, type,
    // extinguishing units and capability, so a field that itself holds a comma must be quoted, as
    // in 2,PG6,6,"21A,113B".
    void Rows(const QStringList& rows)
    {
        usek->WriteInteger(u"PHP.Rows"_s, static_cast<int>(rows.size()));
        for (int i = 0; i < rows.size(); ++i)
            usek->WriteStr(Format(u"PHP.%d", {i}), rows[i]);
    }
    // Switches the evaluation on and picks the fire class or building type. Without this call
    // PocitatPHP stays unset and VypocetPHP gives no warning, which the "not evaluated" case
    // relies on. The text is what DodejVodu prints on its TypPozaruPHPtxt line.
    void PHP(int typ, const QString& text = QString())
    {
        usek->WriteBool(u"PocitatPHP"_s, true);
        usek->WriteInteger(u"TypPozaruPHP"_s, typ);
        usek->WriteStr(u"TypPozaruPHP.Text"_s, text);
    }
    // Adds the angle brackets that mark a result. The bracketed name is an entry of its own:
    // <ZadanHJ> and ZadanHJ are stored separately and the tests read both.
    bool Result(const QString& name) { return usek->ReadBool(u'<' + name + u'>'); }
    QString Text(const QString& name) { return usek->ReadStr(u'<' + name + u'>'); }
    // Reads the number straight from the data file with -1 as the default, so a result that was
    // not written differs from a real zero.
    double Float(const QString& name) { return dok.Data().ReadFloat(usek->Section(), u'<' + name + u'>', -1); }

    // Declared before usek so that it is destroyed after it, because usek keeps a pointer to this
    // document's data.
    tDokument dok;
    std::unique_ptr<tUsek> usek;
};

// --- Class of the outer water supply ---

TEST(UsekVodaTest, ClassOfOuterSupply)
{
    // Each kind but Nic stands for one flag of GetVV; Nic leaves all five false.
    enum Kind { Nevyrobni, Vyrobni, Technologie, RodDum, CerpStanice, Nic };
    struct Case
    {
        Kind kind;
        double S, p;
        int trida;
        bool rodDumVoda;
    };
    // Paired rows pin inclusive limits: a non-production building is class 1 at 120 and class 2 at
    // 121, and 1000 and 1001 part classes 2 and 3. For production the steps are at 500 and 1500.
    // Class 5 is reached with 2600 and 130 even when no kind is set, while CerpStanice stays at
    // class 2 with 5000 and 200.
    const Case cases[] = {
        {RodDum, 150, 50, 1, false},
        {RodDum, 200, 50, 1, false},
        {RodDum, 250, 50, 2, true}, // classed as a non-production building
        {Nevyrobni, 120, 50, 1, false},
        {Nevyrobni, 121, 50, 2, false},
        {Nevyrobni, 1000, 50, 2, false},
        {Nevyrobni, 1001, 50, 3, false},
        {Nevyrobni, 2000, 50, 3, false},
        {Nevyrobni, 2500, 120, 4, false},
        {Nevyrobni, 2500, 130, 4, false}, // S must exceed 2500 for class 5
        {Nevyrobni, 2600, 120, 4, false}, // and p must exceed 120
        {Nevyrobni, 2600, 130, 5, false},
        {Vyrobni, 2600, 130, 5, false},
        {Technologie, 2600, 130, 5, false},
        {Nic, 2600, 130, 5, false},
        {Vyrobni, 500, 50, 2, false},
        {Vyrobni, 501, 50, 3, false},
        {Vyrobni, 1500, 50, 3, false},
        {Vyrobni, 1501, 50, 4, false},
        {Technologie, 1500, 50, 3, false},
        {Technologie, 1501, 50, 4, false},
        {CerpStanice, 0, 0, 2, false},
        {CerpStanice, 5000, 200, 2, false},
    };
    for (const Case& c : cases) {
        Pu pu;
        const int trida = pu.usek->GetVV(c.kind == Nevyrobni, c.kind == Vyrobni, c.kind == Technologie,
                                         c.kind == RodDum, c.kind == CerpStanice, c.S, c.p);
        EXPECT_EQ(trida, c.trida) << "kind " << c.kind << " S " << c.S << " p " << c.p;
        // Only the family house that has left class 1 raises this flag: 250 does, 200 does not,
        // and neither does a non-production building of class 2.
        EXPECT_EQ(pu.Result(u"RodDumVoda"_s), c.rodDumVoda) << "kind " << c.kind << " S " << c.S;
    }
}

// GetVV reports a combination it cannot classify by throwing, not by a special return value. An
// area of 0 fails for the three kinds tried here, and 100 fails when no kind is set, although the
// table above gives class 5 to 2600 with p 130 and no kind.
TEST(UsekVodaTest, NoClassStopsTheCalculation)
{
    struct Case
    {
        bool nevyrobni, vyrobni, rodDum;
        double S;
    };
    const Case cases[] = {{true, false, false, 0}, {false, true, false, 0}, {false, false, true, 0},
                          {false, false, false, 100}};
    for (const Case& c : cases) {
        Pu pu;
        try {
            pu.usek->GetVV(c.nevyrobni, c.vyrobni, false, c.rodDum, false, c.S, 50);
            // Reached only when GetVV returned normally. ADD_FAILURE does not leave the test, so
            // the remaining rows still run.
            ADD_FAILURE() << "no error for S " << c.S;
        } catch (const ECalcError& e) {
            // Only the start of the message is compared, so text that follows it does not matter
            // here.
            EXPECT_TRUE(e.message().startsWith(u"Překročena maximální plocha PU dle ČSN 73 0873!"_s))
                << e.message().toStdString();
        }
    }
}

// --- The water-supply block ---

const QStringList cVnejsiTrida1 = {
    u"^Ua) Vnější odběrná místa^U"_s,
    u"  Vzdálenosti=od objektu/mezi sebou"_s,
    u"vodaHydrant|   • hydrant =200/400(300/500) [m]"_s,
    u"vodaStojan|   • výtokový stojan =600/1200 [m]"_s,
    u"vodaMisto|   • plnící místo =3000/6000 [m]"_s,
    u"vodaTok|   • vodní tok nebo nádrž =600 [m]"_s,
    u"vodaPotrubi|  Potrubí DN =80 [mm]"_s,
    u"vodaQ08|  Odběr Q pro 0,8 m/s =4 [l/s]"_s,
    u"vodaQ15|  Odběr Q pro 1,5 m/s =7,5 [l/s]"_s,
    u"vodaObsah|  Obsah nádrže požární vody =14 [m3]"_s,
    u"Pozn.: hodnota v závorce musí být prokázána analýzou zdolávání požáru (viz. ČSN 73 0873 příloha B)"_s,
};

TEST(UsekVodaTest, SmallFamilyHouseGetsOnlyTheOuterSupply)
{
    // A family house of class 1 gets neither extinguisher lines nor the inner-supply section: the
    // block is a marker line, the heading and the outer table. The product 40 * 150 = 6000 and the
    // "not required" text are stored all the same.
    Pu pu;
    // The kind is given twice, as a stored input here and as the fourth flag of GetVV below.
    // VypocetPHP and DodejVodu take no such flag.
    pu.usek->WriteBool(u"RodDum"_s, true);
    pu.usek->VypocetPHP();
    const int trida = pu.usek->GetVV(false, false, false, true, false, 150, 40);
    QStringList out;
    pu.usek->DodejVodu(40, 150, 1, false, false, trida, out);
    QStringList expected = {u"\\/\\/VODA,-vodaz,-vodak"_s, u"^1Požadavky na zásobování požární vodou a na počet PHP^N"_s};
    expected += cVnejsiTrida1;
    EXPECT_EQ(out, expected);
    EXPECT_EQ(pu.Float(u"vodaPxS"_s), 6000);
    // In a line of the form name|caption=value the name is also that of a stored result, which
    // holds the value without the unit in square brackets.
    EXPECT_EQ(pu.Text(u"vodaHydrant"_s), u"200/400(300/500)"_s);
    EXPECT_EQ(pu.Text(u"VnitrniVodaStr"_s), u"není vyžadováno"_s);
    EXPECT_EQ(pu.Text(u"ZdolavaniPozaru"_s), QString());
}

TEST(UsekVodaTest, LargeFamilyHouseCountsItsExtinguishers)
{
    // At 250 the house is class 2, so the block gains the extinguisher lines and the inner-supply
    // section. The count printed is not the third argument of DodejVodu: 1 is passed, yet 2 are
    // expected, or 3 when GarazRD is set.
    for (const bool garaz : {false, true}) {
        Pu pu;
        pu.usek->WriteBool(u"RodDum"_s, true);
        pu.usek->WriteBool(u"GarazRD"_s, garaz);
        pu.PHP(4, u"Rodinný dům"_s);
        pu.usek->VypocetPHP();
        // For type 4 the two lines about extinguishing units are left out. That puts the type line
        // at index 3, directly behind the count; for class A the unit lines stand between them.
        ASSERT_FALSE(pu.usek->PisPHJ());
        const int trida = pu.usek->GetVV(false, false, false, true, false, 250, 40);
        ASSERT_EQ(trida, 2);
        QStringList out;
        pu.usek->DodejVodu(40, 250, 1, false, false, trida, out);
        const int pocet = garaz ? 3 : 2;
        // Ends the test early if the list is too short, because the checks below index up to
        // out[5].
        ASSERT_GE(out.size(), 6);
        EXPECT_EQ(out[2], Format(u"PocetHP,PocetHPx|Počet PHP=%d (přesně %n)", {pocet, double(pocet)}));
        EXPECT_EQ(out[3], u"TypPozaruPHPtxt|Typ stavby=Rodinný dům"_s);
        EXPECT_EQ(out[4], u"<<TabPHP>>"_s);
        EXPECT_EQ(out[5], u"^Ua) Vnější odběrná místa^U"_s);
        EXPECT_TRUE(out.contains(u"^Ub) Vnitřní odběrná místa^U"_s));
        EXPECT_EQ(pu.usek->ReadInteger(u"<PocetHP>"_s), pocet);
        EXPECT_EQ(pu.Float(u"PocetHPx"_s), pocet);
    }
}

// Counts at and past the int range: a sum that fits is exact, an absurd count is refused by its
// range, and a product or sum beyond the range is the overflow error, never a negative number.
TEST(UsekVodaTest, ExtinguisherSumsStayInTheIntegerRange)
{
    struct Case
    {
        const char* what;
        QStringList rows;
        int zadanHJ;  // when no error
        QString error;
    };
    const QString overflow = u"Přetečení při výpočtu!"_s;
    // The int range ends at 2147483647. One row of 100000 * 10000 makes 1000000000 and two make
    // 2000000000, which fit; a third makes 3000000000, and 100000 * 100000 leaves the range in a
    // single product. The last four rows are refused by the range of one field: a count of 100000
    // is accepted and 100001 is not, and 2000000000 units are refused although 1 * 2000000000
    // would still fit.
    const Case cases[] = {
        {"largest row", {u"100000,PG6,10000,21A"_s}, 1000000000, {}},
        {"two largest rows", {u"100000,PG6,10000,21A"_s, u"100000,PG6,10000,21A"_s}, 2000000000, {}},
        {"lowest count", {u"-100000,PG6,6,21A"_s}, -100000, {}},
        {"three rows past the range", QStringList(3, u"100000,PG6,10000,21A"_s), 0, overflow},
        {"product past the range", {u"100000,PG6,100000,21A"_s}, 0, overflow},
        {"count past its range", {u"100001,PG6,1,21A"_s}, 0, u"\"Počet PHP\" je mimo rozsah"_s},
        {"count of the int's end", {u"2147483647,PG6,1,21A"_s, u"1,PG6,1,21A"_s}, 0, u"\"Počet PHP\" je mimo rozsah"_s},
        {"negative count past its range", {u"-2147483648,PG6,1,21A"_s}, 0, u"\"Počet PHP\" je mimo rozsah"_s},
        {"units past their range", {u"1,PG6,2000000000,21A"_s}, 0, u"\"Počet hasicích jednotek\" je mimo rozsah"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pu pu;
        pu.PHP(0, u"A"_s);
        pu.Rows(c.rows);
        // An empty error marks a row that must succeed; its sum is then read back from the stored
        // ZadanHJ.
        if (c.error.isEmpty()) {
            pu.usek->VypocetPHP();
            EXPECT_EQ(pu.usek->ReadInteger(u"ZadanHJ"_s), c.zadanHJ);
            continue;
        }
        // Either exception type may carry the text. If nothing is thrown, message stays empty and
        // the comparison below fails, so a missing error is caught too.
        QString message;
        try {
            pu.usek->VypocetPHP();
        } catch (const ECalcError& e) {
            message = e.message();
        } catch (const Exception& e) {
            message = e.message();
        }
        EXPECT_TRUE(message.startsWith(c.error)) << message.toStdString();
    }
}

TEST(UsekVodaTest, ExtinguisherLinesOfTheCompartment)
{
    // The rows add up to 2 * 6 + 1 * 4 = 16 units against 12 required. The count 2.3 is rounded up
    // to 3 for the line and the stored result, while the exact 2.3 is printed beside it.
    Pu pu;
    pu.PHP(0, u"A"_s);
    // The required units are set as a plain field. VypocetPHP sums the rows into ZadanHJ and
    // leaves this value for DodejVodu to print.
    pu.usek->PocetHJ = 12;
    pu.Rows({u"2,PG6,6,21A"_s, u"1,V10,4,13A"_s});
    pu.usek->VypocetPHP();
    QStringList out;
    pu.usek->DodejVodu(50, 100, 2.3, false, false, 1, out);
    ASSERT_GE(out.size(), 7);
    // Indexes 0 and 1 hold the marker and the heading, so the extinguisher lines start at 2.
    EXPECT_EQ(out.mid(2, 5), (QStringList{Format(u"PocetHP,PocetHPx|Počet PHP=3 (přesně %n)", {2.3}),
                                          u"PocetHJ|Počet hasicích jednotek=12"_s,
                                          u"ZadanHJ|Zadáno hasicích jednotek=16"_s,
                                          u"TypPozaruPHPtxt|Třída požáru=A"_s, u"<<TabPHP>>"_s}));
    EXPECT_EQ(pu.usek->ReadInteger(u"<PocetHP>"_s), 3);
    EXPECT_EQ(pu.usek->ReadInteger(u"<ZadanHJ>"_s), 16);
}

TEST(UsekVodaTest, InnerSupplyByLoadAndArea)
{
    struct Case
    {
        double p, S;
        bool vnitrni, kov;
        QString vysvetli;
        QStringList lines; // the lines after the inner-supply heading
        double pxs;
        QString zdolavani, vnitrniStr;
    };
    const QString analyza = u"Nutná analýza zdolávání požáru!"_s;
    const QString nehorlave = u"Potrubí vnitřního hydrantu musí být z nehořlavého materiálu!"_s;
    // p is capped at 150 before the product is formed: 200 * 100 gives 15000 and 300 * 1000 gives
    // 150000. The product selects the wording: 5000 brings the clause reference, 9000 does not,
    // and 150000 calls for the analysis where 50000 does not. Whether an inner point is required
    // comes from the flag passed in, so 150000 with the flag off still reads "not required".
    const Case cases[] = {
        {50, 100, false, false, {}, {Format(u"vodaPxS|  Od zařízení pro zásobování požární vodou lze upustit, "
                                            u"viz.čl.4.4 b1 ČSN 73 0873 (p*S==%n).",
                                            {5000.0})},
         5000, {}, u"není vyžadováno"_s},
        // 9000 is not below the limit: no clause reference
        {90, 100, false, false, {}, {u"ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit"_s}, 9000,
         {}, u"není vyžadováno"_s},
        {200, 100, false, false, u", garáž"_s,
         {u"ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit, garáž"_s}, 15000, {},
         u"není vyžadováno"_s},
        {100, 500, true, true, {},
         {Format(u"vodaPxS|^B  Nutné vnitřní odběrní místo (p*S==%n)!^B", {50000.0}),
          u"Nutno použít nehořlavé potrubí!"_s},
         50000, nehorlave, u"vyžadováno"_s},
        {150, 1000, true, false, {}, {Format(u"vodaPxS|^B  Nutné vnitřní odběrní místo (p*S==%n)!^B", {150000.0}), analyza},
         150000, analyza, u"vyžadováno"_s},
        {300, 1000, true, true, {},
         {Format(u"vodaPxS|^B  Nutné vnitřní odběrní místo (p*S==%n)!^B", {150000.0}), analyza,
          u"Nutno použít nehořlavé potrubí!"_s},
         150000, analyza + u' ' + nehorlave, u"vyžadováno"_s},
        // the pipe material matters only with an inner hydrant
        {150, 1000, false, true, {}, {u"ProcNeniVoda|  Od zařízení pro zásobování požární vodou lze upustit"_s},
         150000, analyza, u"není vyžadováno"_s},
    };
    for (const Case& c : cases) {
        Pu pu;
        pu.usek->VypocetPHP();
        // Appended to the sentence as it stands, so the text has to bring its own leading comma
        // and space.
        pu.usek->VysvetliProcNeniVoda = c.vysvetli;
        QStringList out;
        pu.usek->DodejVodu(c.p, c.S, 1, c.vnitrni, c.kov, 1, out);
        const qsizetype head = out.indexOf(u"^Ub) Vnitřní odběrná místa^U"_s);
        // A missing heading gives -1, and the next check reads the line before it, so anything
        // below 1 must stop the test.
        ASSERT_GT(head, 0) << c.p << " " << c.S;
        EXPECT_EQ(out[head - 1], QString());
        EXPECT_EQ(out.mid(head + 1), c.lines) << c.p << " " << c.S;
        EXPECT_EQ(pu.usek->PxS, c.pxs);
        EXPECT_EQ(pu.Float(u"vodaPxS"_s), c.pxs);
        EXPECT_EQ(pu.Float(u"vodaP"_s), std::min(c.p, 150.0));
        EXPECT_EQ(pu.Float(u"vodaS"_s), c.S);
        EXPECT_EQ(pu.Result(u"VnitrniVoda"_s), c.vnitrni);
        EXPECT_EQ(pu.Result(u"VnitrniVodaKov"_s), c.kov);
        // When both notes apply they are joined by one space. The analysis note is stored even
        // where the inner-supply lines leave it out, as in the last row, which has no inner
        // hydrant.
        EXPECT_EQ(pu.Text(u"ZdolavaniPozaru"_s), c.zdolavani) << c.p << " " << c.S;
        EXPECT_EQ(pu.Text(u"VnitrniVodaStr"_s), c.vnitrniStr);
    }
}

TEST(UsekVodaTest, PrefixNamesEveryResult)
{
    // The prefix goes in front of both names of a two-name line and in front of the stored
    // results. The dtNone checks at the end show that the unprefixed names are not written as
    // well, so a prefixed block leaves them free.
    Pu pu;
    pu.usek->VypocetPHP();
    QStringList out;
    pu.usek->DodejVodu(60, 100, 1.5, false, false, 5, out, u"sz"_s);
    EXPECT_TRUE(out.contains(Format(u"szPocetHP,szPocetHPx|Počet PHP=2 (přesně %n)", {1.5})));
    EXPECT_TRUE(out.contains(u"szvodaPotrubi|  Potrubí DN =200 [mm]"_s));
    EXPECT_EQ(pu.Float(u"szvodaPxS"_s), 6000);
    EXPECT_EQ(pu.usek->ReadInteger(u"<szPocetHP>"_s), 2);
    // Class 5 values: 40 here and DN 200 above, where class 1 has 7,5 and DN 80.
    EXPECT_EQ(pu.Text(u"szvodaQ15"_s), u"40"_s);
    EXPECT_EQ(pu.Text(u"szVnitrniVodaStr"_s), u"není vyžadováno"_s);
    EXPECT_EQ(pu.usek->DataType(u"<vodaQ15>"_s), dtNone);
    EXPECT_EQ(pu.usek->DataType(u"<VnitrniVodaStr>"_s), dtNone);
}

// --- The check of the entered extinguishers ---

TEST(UsekVodaTest, EnteredExtinguishers)
{
    // A row picks a type, adds its inputs through setup and expects the exact warning, which is
    // empty when the entered extinguishers suffice. For accommodation, 12 persons need one 21A and
    // 13 need two; a switch room takes one more, so two 21A leave 13 persons one short. Storage of
    // 150 asks for two of 13A or 34A, and spare 21A pieces do not count towards them.
    struct Case
    {
        const char* name;
        int typ; // -2: not evaluated
        std::function<void(tUsek&)> setup;
        QStringList rows;
        QString warning;
        bool pisPHJ;
        int zadanHJ = -1; // -1: not checked
    };
    const auto hj = [](int n) { return [n](tUsek& u) { u.PocetHJ = n; }; };
    // The initializer_list only refers to an array that ends with the call, so the pairs are
    // copied into a QList, which the returned lambda then owns by value.
    const auto set = [](std::initializer_list<std::pair<const char16_t*, double>> values) {
        QList<std::pair<QString, double>> list;
        for (const auto& [k, v] : values)
            list.append({QString::fromUtf16(k), v});
        return [list](tUsek& u) {
            for (const auto& [k, v] : list) {
                // Values arrive as double and the name picks the stored type: two flags, three
                // floats, the rest integers. A new flag or float input has to be added here, or it
                // is cut to an integer.
                if (k == u"RozvodnaPHP"_s || k == u"StrojovnaVytahuPHP"_s)
                    u.WriteBool(k, v != 0);
                else if (k == u"PlochaSkladuPHP"_s || k == u"PlochaBezBytuPHP"_s || k == u"OsobyPHP"_s)
                    u.WriteFloat(k, v);
                else
                    u.WriteInteger(k, static_cast<int>(v));
            }
        };
    };
    // A shortage is reported before this limit: a single garage with 4 stands gets this text once
    // it has an extinguisher, but the missing-183B text when it has none. A row garage needs one
    // per stand, so 5 stands with 3 lack 2. For kind 2, 30 stands on two floors need four, 31 on
    // one floor three, and 9 on three floors just one.
    const QString stani = u"Jednotlivé garáže mohou mít maximálně 3 stání"_s;
    // Given instead of the general shortage text: two 13A pieces would be enough in number, but
    // none of them can serve the switch room.
    const QString rozvodna = u"Pro rozvodnu musí být zadán minimálně jeden PHP s hasící schpností 21A!"_s;
    // The 55B may be one of several capabilities in a quoted field, such as "13A,55B".
    const QString strojovna = u"Musí být zadán minimálně jeden PHP s hasící schpností 55B!"_s;
    // Class A compares the summed units with PocetHJ: 2 * 6 + 1 * 4 = 16 is enough for 16 and 4
    // short of 20. In the class B row the quoted "S1,5" must stay one field, giving 1 * 1 + 2 * 6
    // = 13. A count of 0 or x, or units of ?, adds nothing and raises no error. Types 5 to 7 look
    // at capability and number instead of units. A garage kind of -1 or 3, or type 8, demands
    // nothing.
    const Case cases[] = {
        {"not evaluated", -2, hj(20), {u"1,V10,4,13A"_s}, {}, true},
        {"nothing chosen", -1, {}, {}, u"Není vybrána třída požáru nebo stavby pro hasící přístroje"_s, true},
        {"class A", 0, hj(16), {u"2,PG6,6,21A"_s, u"1,V10,4,13A"_s}, {}, true, 16},
        {"class A short", 0, hj(20), {u"2,PG6,6,21A"_s, u"1,V10,4,13A"_s},
         u"Nedostatečný počet hasících jednotek (16 < 20)\r\nChybí 4 jednotek!"_s, true, 16},
        {"class B, quoted type and capability", 1, hj(0), {u"1,\"S1,5\",1,21B"_s, u"2,PG6,6,\"21A,113B\""_s}, {}, true,
         13},
        {"class A+B, rows without a count", 2, hj(1), {u"0,PG6,6,21A"_s, u"x,PG6,6,21A"_s, u"1,PG6,?,21A"_s},
         u"Nedostatečný počet hasících jednotek (0 < 1)\r\nChybí 1 jednotek!"_s, true, 0},
        {"family house", 4, hj(6), {u"1,PG6,6,21A"_s}, {}, false, 6},
        {"sales stand", 3, {}, {u"0,PG6,6,21A"_s}, u"Musí být zadán alespoň jeden hasící přístroj!"_s, false},
        {"sales stand with one", 3, {}, {u"1,PG6,6,21A"_s}, {}, false},
        {"sales stand, negative count", 3, {}, {u"-1,PG6,6,21A"_s}, u"Musí být zadán alespoň jeden hasící přístroj!"_s,
         false},
        // the single 21A goes to the switch room and leaves the floor area uncovered
        {"apartments, switch room, one 21A", 5, set({{u"RozvodnaPHP", 1}, {u"PlochaBezBytuPHP", 150}}),
         {u"1,PG6,6,21A"_s},
         u"Nejsou zadány všechny potřebné PHP!\r\nChybí zadat 1 PHP s hasící schpností 13A nebo 21A!"_s, false},
        {"apartments, switch room, two 21A", 5, set({{u"RozvodnaPHP", 1}, {u"PlochaBezBytuPHP", 150}}),
         {u"2,PG6,6,21A"_s}, {}, false},
        {"apartments, switch room without 21A", 5, set({{u"RozvodnaPHP", 1}, {u"PlochaBezBytuPHP", 150}}),
         {u"2,V10,4,13A"_s}, rozvodna, false},
        {"apartments, lift room without 55B", 5, set({{u"StrojovnaVytahuPHP", 1}, {u"PlochaBezBytuPHP", 150}}),
         {u"2,V10,4,13A"_s}, strojovna, false},
        {"apartments, lift room with 55B", 5, set({{u"StrojovnaVytahuPHP", 1}, {u"PlochaBezBytuPHP", 150}}),
         {u"1,Pě10,4,\"13A,55B\""_s, u"1,V10,4,13A"_s}, {}, false},
        {"apartments, storage of 20 m2 needs none", 5, set({{u"PlochaSkladuPHP", 20}}), {}, {}, false},
        {"apartments, storage and floors", 5, set({{u"PlochaSkladuPHP", 150}, {u"PlochaBezBytuPHP", 200}}),
         {u"2,V10,4,13A"_s},
         u"Nejsou zadány všechny potřebné PHP!\r\nChybí zadat 1 PHP s hasící schpností 13A nebo 21A!"_s, false},
        {"accommodation, 21A short", 6, set({{u"RozvodnaPHP", 1}, {u"OsobyPHP", 13}}), {u"2,PG6,6,21A"_s},
         u"Chybí ještě zadat 1 PHP 21A!"_s, false},
        {"accommodation, storage short", 6, set({{u"OsobyPHP", 12}, {u"PlochaSkladuPHP", 150}}),
         {u"3,PG6,6,21A"_s, u"1,V10,4,13A"_s}, u"Chybí ještě zadat 1 PHP 13A nebo 34A!"_s, false},
        {"accommodation, covered", 6, set({{u"OsobyPHP", 12}, {u"PlochaSkladuPHP", 150}, {u"StrojovnaVytahuPHP", 1}}),
         {u"1,PG6,6,21A"_s, u"1,V10,4,13A"_s, u"1,PG10,10,\"34A,183B\""_s, u"1,H4,3,55B"_s}, {}, false},
        {"garages 30 stands on 2 floors", 7,
         set({{u"TypGarazePHP", 2}, {u"PocetStaniPHP", 30}, {u"PocPodlPHP", 2}}), {u"3,P12,12,183B"_s},
         u"Chybí ještě zadat 1 PHP 183B!"_s, false},
        {"garages 30 stands on 2 floors, covered", 7,
         set({{u"TypGarazePHP", 2}, {u"PocetStaniPHP", 30}, {u"PocPodlPHP", 2}}), {u"4,P12,12,183B"_s}, {}, false},
        {"garages 31 stands", 7, set({{u"TypGarazePHP", 2}, {u"PocetStaniPHP", 31}, {u"PocPodlPHP", 1}}),
         {u"2,P12,12,183B"_s}, u"Chybí ještě zadat 1 PHP 183B!"_s, false},
        {"garages 9 stands", 7, set({{u"TypGarazePHP", 2}, {u"PocetStaniPHP", 9}, {u"PocPodlPHP", 3}}), {},
         u"Chybí ještě zadat 1 PHP 183B!"_s, false},
        {"garages 9 stands, one", 7, set({{u"TypGarazePHP", 2}, {u"PocetStaniPHP", 9}, {u"PocPodlPHP", 3}}),
         {u"1,P12,12,183B"_s}, {}, false},
        {"single garage, 4 stands", 7, set({{u"TypGarazePHP", 0}, {u"PocetStaniPHP", 4}}), {u"1,P12,12,183B"_s},
         stani, false},
        {"single garage without any", 7, set({{u"TypGarazePHP", 0}, {u"PocetStaniPHP", 4}}), {},
         u"Chybí ještě zadat 1 PHP 183B!"_s, false},
        {"row garage", 7, set({{u"TypGarazePHP", 1}, {u"PocetStaniPHP", 5}}), {u"3,P12,12,183B"_s},
         u"Chybí ještě zadat 2 PHP 183B!"_s, false},
        {"garage of no chosen kind", 7, set({{u"TypGarazePHP", -1}, {u"PocetStaniPHP", 40}}), {}, {}, false},
        {"garage of an unknown kind", 7, set({{u"TypGarazePHP", 3}, {u"PocetStaniPHP", 40}}), {}, {}, false},
        {"unknown type", 8, hj(50), {}, {}, false},
    };
    for (const Case& c : cases) {
        Pu pu;
        // -1 still switches the evaluation on, with nothing chosen, and so earns a warning; -2
        // leaves it off.
        if (c.typ > -2)
            pu.PHP(c.typ);
        if (c.setup)
            c.setup(*pu.usek);
        pu.Rows(c.rows);
        // Preset to the opposite of the expected value, so the check passes only if VypocetPHP
        // really sets it.
        pu.usek->SetPisPHJ(!c.pisPHJ);
        pu.usek->VypocetPHP();
        EXPECT_EQ(pu.usek->ErrorStrEx, c.warning) << c.name;
        EXPECT_EQ(pu.usek->PisPHJ(), c.pisPHJ) << c.name;
        if (c.zadanHJ >= 0) {
            // The sum is kept both in the field and in the data file, and the two must agree.
            EXPECT_EQ(pu.usek->ZadanHJ, c.zadanHJ) << c.name;
            EXPECT_EQ(pu.usek->ReadInteger(u"ZadanHJ"_s), c.zadanHJ) << c.name;
        }
    }
}

// --- The extinguisher table of the protocol ---

class UsekVodaPrintTest : public ::testing::Test
{
protected:
    UsekVodaPrintTest() { LoadPrintSubst(); }

    // Declared before tisk, which is constructed from it; members are initialised in declaration
    // order.
    test::ProtocolWindowStub window;
    tTisk tisk{window};
    Pu pu;
};

TEST_F(UsekVodaPrintTest, RowsWithACount)
{
    pu.PHP(0);
    // The row with a count of 0 is not printed, so three entered rows become a heading row and two
    // rows of data. The quotes around 21A,113B only protect the comma and do not reach the cell.
    pu.Rows({u"2,PG6,6,\"21A,113B\""_s, u"0,V10,4,13A"_s, u"1,V10,4,13A"_s});
    pu.usek->PrintPHP(tisk);
    EXPECT_TRUE(test::plainText(window.doc.document()).contains(u"Hasicí přístroje dle vyhlášky č.23/2008 Sb.:"_s));
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0]->rows(), 3);
    ASSERT_EQ(tables[0]->columns(), 4);
    EXPECT_EQ(test::cellParagraphs(tables[0], 0, 2), QStringList{u"Počet hasících jednotek"_s});
    EXPECT_EQ(test::cellParagraphs(tables[0], 1, 0), QStringList{u"2"_s});
    EXPECT_EQ(test::cellParagraphs(tables[0], 1, 1), QStringList{u"PG6"_s});
    EXPECT_EQ(test::cellParagraphs(tables[0], 1, 3), QStringList{u"21A,113B"_s});
    EXPECT_EQ(test::cellParagraphs(tables[0], 2, 0), QStringList{u"1"_s});
    EXPECT_EQ(test::cellParagraphs(tables[0], 2, 2), QStringList{u"4"_s});
}

TEST_F(UsekVodaPrintTest, VariableNamesAndNotEvaluated)
{
    // The evaluation is not switched on yet, so even a filled table prints neither its heading nor
    // a table. The same document is used further down, where exactly one table is expected from
    // the second call.
    pu.Rows({u"2,PG6,6,21A"_s});
    pu.usek->PrintPHP(tisk);
    EXPECT_TRUE(test::tablesOf(window.doc.document()).isEmpty());
    EXPECT_FALSE(test::plainText(window.doc.document()).contains(u"Hasicí"_s));

    pu.PHP(0);
    // Makes PrintPHP mark the cells with variable names; it is switched off again as soon as the
    // call returns.
    ModelContext(*pu.usek->Data).TiskJmenPromennych = true;
    pu.usek->PrintPHP(tisk);
    ModelContext(*pu.usek->Data).TiskJmenPromennych = false;
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0]->rows(), 2);
    // The markers become labels of the protocol.
    const auto label = [&](int column) {
        // The name sits in the character format of a text fragment, not in the visible text, so
        // the fragments of the cell's first paragraph are searched. Without a label the result is
        // an empty string, which fails the comparison.
        const QTextBlock block = tables[0]->cellAt(1, column).firstCursorPosition().block();
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (RichDocument::isLabel(it.fragment().charFormat()))
                return RichDocument::labelFrom(it.fragment().charFormat()).name;
        return QString();
    };
    EXPECT_EQ(label(0), u"Pocet"_s);
    EXPECT_EQ(label(1), u"Typ"_s);
    EXPECT_EQ(label(2), u"PocetHJ"_s);
    EXPECT_EQ(label(3), u"HasSchop"_s);
}

} // namespace
} // namespace kx
