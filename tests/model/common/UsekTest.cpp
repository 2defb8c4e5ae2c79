/*
 * Exercises a fire compartment (tUsek) and its list against a document assembled in memory. The
 * fixture writes room and compartment sections, then Otevri stores their GUID lists and opens a
 * minimal window that reads rooms first and compartments second. The tests run calculation steps,
 * group rules, printing, copying or conversion and look at members, document keys and error texts.
 * The lists and the test share one document, so an input written after opening can take effect at
 * the next call. The closing test instead sends a whole tDokument through calculation, saving and
 * reading.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/ProtocolFixture.h"
#include "core/datafile/DataFile.h"
#include "core/text/StringList.h"
#include "model/base/CheckedMath.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/common/Vetrani.h"
#include "model/document/Dokument.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QMetaProperty>

#include <algorithm>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::CountedGUID;
using test::OwnerStub;

// A room whose standing among the others is an input: "Kandidat" makes it a candidate.
class TestRoom : public tMistnost
{
public:
    TestRoom(const QString& name, tDataFile* data) : tMistnost(name, data, nullptr, nullptr, nullptr, {}) {}
    // A set lambda overrides the stored key, which lets a test change the answer from one call to
    // the next.
    bool JeKandidat() override { return kandidat ? kandidat() : ReadBool(u"Kandidat"_s); }
    bool JeVyssi() override { return ReadBool(u"Kandidat"_s); }
    std::function<bool()> kandidat;

protected:
    void Spocti() override
    {
        // The base calculation runs first; the p from the document then replaces whatever it left
        // in Riziko.p.
        tMistnost::Spocti();
        Riziko.p = ReadFloat(u"p"_s);
    }
};

// A compartment with a given long result and ČSN 73 0834 load.
class TestUsek : public tUsek
{
public:
    using tUsek::tUsek;
    QString GetLongResult() override { return LongResult; }
    // Read anew on each call, so a test changes the load by writing Z34 and calling UrciSkupinu34
    // again.
    double Zatizeni34() override { return ReadFloat(u"Z34"_s); }
    // As the per-standard summing does: a staircase room marks the whole compartment.
    void AplusB(rRiziko& A, const rRiziko& B) override
    {
        tUsek::AplusB(A, B);
        A.JeSchodiste = A.JeSchodiste || B.JeSchodiste;
    }
    // Result lines in the form name|label=value [unit], separated by CR LF, which printing takes
    // apart.
    QString LongResult;
};

// The calculation window: its room and compartment lists over one document.
class Okno : public IVypocet, public IUsekyWindow
{
public:
    explicit Okno(tDataFile& d) : doc(d) {}

    tMistnosti* Mistnosti() override { return rooms.get(); }
    tUseky* Useky() override { return useky.get(); }
    QList<tPol*> Budovy() override { return budovy; }
    bool VicObjektu() override { return vic; }
    void Modified() override { ++modified; }
    void ShowError(const QString& text, const QString& caption) override { errors.append(caption + u": "_s + text); }
    QStringList Text0834() override { return {u"Závěr."_s}; }

    // The const and the non-const overload both come from the base interfaces and must give the
    // same answer.
    bool CopyMistnosti() const override { return copyRooms; }
    bool CopyMistnosti() override { return copyRooms; }
    void StartCopy() override {}
    void StopCopy() override {}
    void CopyMaterial(const QString&, const QString&) override {}
    void CopyUzavery(const QString&, const QString&) override {}
    void UpdateNazvyUseku(bool) override {}
    bool ApendMistnost(tPol&) override { return false; }

    // Compartments look their rooms up while being read, so the room list must be built and read
    // before the compartment list gets the pointer to it.
    void Otevri()
    {
        const QString objekt = QString::fromUtf16(cObjektSection);
        rooms = std::make_unique<tMistnosti>(
            &owner, this, objekt, u"Místnosti"_s, u"Místnost"_s, &doc,
            [this](const QString& n) { return tPol::Make<TestRoom>(n, &doc); }, nullptr);
        rooms->Read();
        useky = std::make_unique<tUseky>(
            &owner, this, rooms.get(), objekt, u"Úseky"_s, u"Úsek"_s, &doc,
            [this](const QString& n) { return tPol::Make<TestUsek>(n, this, &doc); }, nullptr);
        useky->Read();
    }
    ~Okno() override
    {
        // Compartments hold pointers to rooms and go first. Doing it in the body means the window
        // is still a complete Okno if a list calls back through its interfaces.
        useky.reset();
        rooms.reset();
    }

    tDataFile& doc;
    OwnerStub owner;
    std::unique_ptr<tMistnosti> rooms;
    std::unique_ptr<tUseky> useky;
    // Not owned; the test that fills it keeps the buildings alive while it asks for them.
    QList<tPol*> budovy;
    bool vic = false;
    bool copyRooms = false;
    int modified = 0;
    QStringList errors;
};

// Inputs of one room, with defaults for a plain room on floor 1. Designated initialisers override
// single values and must follow the order of the members.
struct Room
{
    double S = 20;
    int floor = 1;
    double Sop = 0;
    double p = 10;
    bool kandidat = false;
    double pn = 20;
    bool stair = false;
};

class UsekTest : public ::testing::Test
{
protected:
    UsekTest() { LoadPrintSubst(); }
    ~UsekTest() override
    {
        // The window's lists are torn down before the print substitutions are loaded again.
        okno.reset();
        LoadPrintSubst();
    }

    static QString RoomSection(const QString& guid) { return u"\\Místnost\\"_s + guid + u'\\'; }
    static QString UsekSection(const QString& guid) { return u"\\Úsek\\"_s + guid + u'\\'; }

    QString AddRoom(const QString& name, const Room& r)
    {
        // One counter serves rooms and compartments, so identifiers follow from the order of the
        // calls and do not repeat within a test.
        const QString guid = CountedGUID(++counter);
        const QString sec = RoomSection(guid);
        doc.WriteString(sec, u"Name"_s, wsString, name);
        doc.WriteString(sec, u"GUID"_s, wsString, guid);
        doc.WriteFloat(sec, u"PlochaM"_s, r.S);
        doc.WriteFloat(sec, u"VyskaM"_s, 3);
        doc.WriteFloat(sec, u"PNM"_s, r.pn);
        doc.WriteFloat(sec, u"ANM"_s, 1);
        doc.WriteFloat(sec, u"OtvorM"_s, r.Sop);
        doc.WriteFloat(sec, u"p"_s, r.p);
        doc.WriteInteger(sec, u"PodlUsekM"_s, r.floor);
        doc.WriteBool(sec, u"Kandidat"_s, r.kandidat);
        doc.WriteBool(sec, u"Schodiste"_s, r.stair);
        // The room enters the object's list when Otevri writes roomGuids, so rooms have to be
        // added before opening.
        roomGuids.append(guid);
        return guid;
    }

    // A compartment of the given code over the given room entries (GUIDs or names).
    QString AddUsek(const QString& name, int norma, const QStringList& entries)
    {
        // The offset keeps compartment numbers clear of room numbers and below the range from 5000
        // up that route variants, routes and segments use.
        const QString guid = CountedGUID(++counter + 1000);
        const QString sec = UsekSection(guid);
        doc.WriteString(sec, u"Name"_s, wsString, name);
        doc.WriteString(sec, u"GUID"_s, wsString, guid);
        doc.WriteInteger(sec, u"Norma"_s, norma);
        doc.WriteString(sec, u"Místnosti"_s, wsCommaSep, entries.join(u','));
        usekGuids.append(guid);
        return guid;
    }

    void Otevri()
    {
        const QString objekt = QString::fromUtf16(cObjektSection);
        // Both lists must be in the object section before the window is opened, because reading
        // starts from them.
        doc.WriteString(objekt, u"Místnosti"_s, wsString, roomGuids.join(u','));
        doc.WriteString(objekt, u"Úseky"_s, wsString, usekGuids.join(u','));
        okno = std::make_unique<Okno>(doc);
        okno->Otevri();
    }
    void Reset()
    {
        // The lists refer to doc, so they go before its sections. The counter is left running,
        // which keeps the GUIDs of one table row out of the next.
        okno.reset();
        // Deleting the first section shifts the rest down, so index 0 stays valid until none is
        // left.
        while (doc.Count() > 0)
            doc.DeleteSection(doc.SectionName(0));
        roomGuids.clear();
        usekGuids.clear();
    }
    // The cast holds because the window's factory makes TestUsek objects; i follows the order of
    // the AddUsek calls and must be in range.
    TestUsek& Usek(int i) { return *dynamic_cast<TestUsek*>(okno->useky->rPol(i)); }
    // A ČSN 73 0834+04 compartment of group I to be confirmed, of load zNow, against its previous
    // state of load 30.
    TestUsek& ChangeOfGroupOne(double zNow)
    {
        const QString ra = AddRoom(u"A"_s, {});
        const QString rb = AddRoom(u"B"_s, {});
        AddUsek(u"Nový"_s, 344, {ra});
        const QString before = AddUsek(u"Původní"_s, 344, {rb});
        Otevri();
        TestUsek& u = Usek(0);
        doc.WriteInteger(u.Section(), u"Skupina34"_s, 1);
        // These keys can be written after opening because the group rule takes them from the
        // document when it runs.
        doc.WriteString(u.Section(), u"PredchoziStav.GUID"_s, wsString, before);
        doc.WriteFloat(u.Section(), u"Z34"_s, zNow);
        doc.WriteFloat(Usek(1).Section(), u"Z34"_s, 30);
        return u;
    }
    TestRoom& RoomOf(TestUsek& u, int i) { return *dynamic_cast<TestRoom*>(u.MistnostI(i)); }

    // The common steps in the order of the per-standard calculations.
    static void Spocti(tUsek& u, int limit = 50)
    {
        // Order matters: Vypocet starts the counts afresh, NajdiKandidaty calculates the rooms,
        // VypoctiKandidaty settles which of them are candidates, and the floor area comes last.
        u.Vypocet();
        u.NajdiKandidaty();
        u.VypoctiKandidaty();
        // With the default limit of 50, a staircase compartment of 150 + 50 accepts an opening of
        // 100 but not one of 101.
        u.VypoctiPlochuUseku(limit);
    }

    QString PrintText(tUsek& u)
    {
        test::ProtocolWindowStub window;
        // The print goes into the window's document, so the window must outlive tisk and the text
        // is read after EndDoc.
        tTisk tisk{window};
        tisk.BeginDoc();
        u.Print(tisk);
        tisk.EndDoc();
        return test::plainText(window.doc.document());
    }

    tDataFile doc;
    std::unique_ptr<Okno> okno;
    QStringList roomGuids;
    QStringList usekGuids;
    int counter = 0;
};

TEST_F(UsekTest, RoomEntriesAreBoundOnceAndMissingOnesReportedAndDropped)
{
    const QString a = AddRoom(u"Sklad"_s, {});
    const QString b = AddRoom(u"Dílna"_s, {});
    const QString gone = CountedGUID(999);
    // Four entries for two rooms: a GUID, the same GUID in lower case, one that no room has, and a
    // name with blanks around it.
    AddUsek(u"U1"_s, 2, {a, a.toLower(), gone, u" Dílna "_s});
    Otevri();
    TestUsek& u = Usek(0);
    ASSERT_EQ(u.PocMistnosti(), 2);
    EXPECT_EQ(u.MojeMistnosti()[0].text, u"Sklad"_s);
    EXPECT_EQ(u.MistnostI(1)->ReadGUID(), b); // an older document names its rooms
    EXPECT_EQ(u.MistnostI(0)->Usek(), &u);
    EXPECT_EQ(okno->errors, QStringList{u"Pozor: Úsek: U1\r\rMístnost \""_s + gone + u"\" nenalezena!"_s});
    EXPECT_EQ(okno->modified, 1);
    // The count is written as the list was found, repeats dropped.
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"PocetMistnosti"_s, -1), 3);

    // Write puts the GUID in place of the name and leaves the missing entry out, which brings the
    // count from 3 to 2.
    u.Write();
    EXPECT_EQ(FromCommaText(doc.ReadCommaString(u.Section(), u"Místnosti"_s, QString())), (QStringList{a, b}));
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"PocetMistnosti"_s, -1), 2);

    try {
        u.MistnostI(2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Index (2) Vyssi rozsah!"_s);
    }
    EXPECT_EQ(u.Mistnost(u"Dílna"_s), u.MistnostI(1));
    EXPECT_EQ(u.Mistnost(u"Nic"_s), nullptr);

    tMistnost* sklad = u.MistnostI(0);
    u.MoveMistnost(0, 1);
    EXPECT_EQ(u.MistnostI(1), sklad);
    // Releasing cuts both directions, the compartment's entry and the room's pointer back.
    // Appending the same room twice still adds it once.
    u.ReleaseMistnost(*sklad);
    EXPECT_EQ(u.PocMistnosti(), 1);
    EXPECT_EQ(sklad->Usek(), nullptr);
    u.ApendMistnost(*sklad);
    u.ApendMistnost(*sklad);
    EXPECT_EQ(u.PocMistnosti(), 2);
    sklad->Rename(u"Sklad 2"_s);
    // After the release and the append Sklad is last, hence index 1; its text in the list follows
    // the rename.
    EXPECT_EQ(u.MojeMistnosti()[1].text, u"Sklad 2"_s);
}

TEST_F(UsekTest, ErrorTextsGetThePrefixByTheirFirstLetter)
{
    AddUsek(u"U"_s, 2, {});
    Otevri();
    // The prefix goes before a message that starts with a lower-case letter. A capital, a digit or
    // a quote keeps the text as it is, and an empty message leaves the bare prefix with its blank.
    const struct
    {
        QString msg, shown;
    } cases[] = {
        {u"chybí vstup"_s, u"Pozor chybí vstup"_s},
        {u"Chybí vstup"_s, u"Chybí vstup"_s},
        {u"3 místnosti"_s, u"3 místnosti"_s},
        {u"\"Plocha\" je rovno 0"_s, u"\"Plocha\" je rovno 0"_s},
        {QString(), u"Pozor "_s},
    };
    for (const auto& c : cases) {
        try {
            Usek(0).Error(c.msg);
            FAIL() << c.msg.toStdString();
        } catch (const ECalcError& e) {
            EXPECT_EQ(e.message(), c.shown);
        }
    }
}

TEST_F(UsekTest, BaseCalculationCountsPersonsAndNeedsRooms)
{
    const QString a = AddRoom(u"A"_s, {});
    const QString b = AddRoom(u"B"_s, {});
    doc.WriteInteger(RoomSection(a), u"PocetOsob"_s, 10);
    doc.WriteInteger(RoomSection(a), u"PocetOsobO"_s, 2);
    doc.WriteInteger(RoomSection(b), u"PocetOsob"_s, 5);
    doc.WriteInteger(RoomSection(b), u"PocetOsobN"_s, 1);
    AddUsek(u"U"_s, 342, {a, b});
    AddUsek(u"Prázdný"_s, 2, {});
    Otevri();
    TestUsek& u = Usek(0);
    u.SetMetoda2(true);
    u.Vypocet();
    u.Vypocet(); // counts do not pile up
    // PocetOsobO and PocetOsobN are parts of PocetOsob, not additions: (10 - 2) + (5 - 1) = 12,
    // and with the 2 and the 1 the total is 15 again.
    EXPECT_EQ(u.OsobyPP, 12);
    EXPECT_EQ(u.OsobyOP, 2);
    EXPECT_EQ(u.OsobyNP, 1);
    EXPECT_EQ(u.PocetOsobUseku(), 15);
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"<PocetOsobPU>"_s, 0), 15);
    EXPECT_TRUE(u.Norma34());
    EXPECT_FALSE(u.Norma33());
    EXPECT_TRUE(u.Metoda2()); // the method choice survives the deleted results
    // The default passed is true, so reading false means the key was really written.
    EXPECT_EQ(doc.ReadBool(u.Section(), u"<VnitrniVoda>"_s, true), false);

    try {
        Usek(1).Vypocet();
        FAIL();
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), u"\"Počet místností\" je rovno 0,00"_s);
    }
    // The room check can be switched off per compartment, after which an empty one calculates
    // without an error.
    Usek(1).KontrolaMistnosti = false;
    EXPECT_NO_THROW(Usek(1).Vypocet());
}

TEST_F(UsekTest, ARoomErrorEndsTheCompartmentWithItsText)
{
    const QString a = AddRoom(u"A"_s, {.S = 0});
    AddUsek(u"U"_s, 2, {a});
    Otevri();
    // Vypocet lets the zero area through; it surfaces in NajdiKandidaty, where the room's message
    // arrives as an ECalcError.
    Usek(0).Vypocet();
    try {
        Usek(0).NajdiKandidaty();
        FAIL();
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), u"\"Plocha místnosti\" je rovno 0,00 !"_s);
    }
}

TEST_F(UsekTest, SumsOfRoomsAndLoadsThatCancel)
{
    const QString a = AddRoom(u"A"_s, {.S = 10, .Sop = 1});
    const QString b = AddRoom(u"B"_s, {.S = 30});
    doc.WriteFloat(RoomSection(b), u"ANM"_s, 0.5);
    // C and D have equal areas and opposite pn, so pn * S sums to 100 - 100 = 0 and the weighted
    // mean would divide by zero.
    const QString c = AddRoom(u"C"_s, {.S = 10, .pn = 10});
    const QString d = AddRoom(u"D"_s, {.S = 10, .pn = -10});
    AddUsek(u"U"_s, 2, {a, b});
    AddUsek(u"Nula"_s, 2, {c, d});
    Otevri();
    TestUsek& u = Usek(0);
    Spocti(u);
    EXPECT_DOUBLE_EQ(u.CelyUsek.S, 39); // floor 1 only: S - Sop
    EXPECT_DOUBLE_EQ(u.CelyUsek.Hs, 3);
    // The mean of ANM is weighted by pn * S: (200 + 300) / 800 = 0.625.
    EXPECT_DOUBLE_EQ(u.CelyUsek.an, (10 * 20 * 1 + 30 * 20 * 0.5) / (10 * 20 + 30 * 20));
    EXPECT_FALSE(u.VicePodlazi);
    EXPECT_TRUE(u.OkPodlazi);

    // pn·S summing to zero leaves no mean a: a calculation error, not NaN.
    TestUsek& n = Usek(1);
    // The steps are written out instead of calling Spocti, to show that the first two pass and the
    // third one throws.
    n.Vypocet();
    n.NajdiKandidaty();
    try {
        n.VypoctiKandidaty();
        FAIL();
    } catch (const ECalcError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf16(cChybaDeleniNulou));
    }
}

TEST_F(UsekTest, FloorsCountAsOneAreaByTheFloorRule)
{
    const struct
    {
        const char* what;
        QList<Room> rooms;
        // vice is true once rooms lie on two floors, whatever their openings; ok is the verdict on
        // counting those floors together.
        bool vice, ok;
        // When the floors count as one, the area is the sum of S less the openings: 200 - 10 =
        // 190. In the rows where ok is false it equals the rooms of floor 1 with nothing deducted:
        // 400, not 364.
        double area;
    } cases[] = {
        {"floor 1 only", {{.S = 50, .Sop = 5}, {.S = 30}}, false, true, 75},
        {"36 m2 opening", {{.S = 400, .floor = 1, .Sop = 36}, {.S = 100, .floor = 2}}, true, false, 400},
        {"small openings", {{.S = 100, .floor = 1, .Sop = 5}, {.S = 100, .floor = 2, .Sop = 5}}, true, true, 190},
        {"too much above", {{.S = 100, .floor = 1}, {.S = 100, .floor = 2, .Sop = 25}}, true, false, 100},
        {"opening over 10 %", {{.S = 100, .floor = 1, .Sop = 11}, {.S = 100, .floor = 2}}, true, false, 100},
        {"floor 0 below", {{.S = 60, .floor = 0}, {.S = 40, .floor = 1}}, true, true, 100},
        {"staircase at the limit", {{.S = 150, .floor = 1}, {.S = 50, .floor = 2, .Sop = 100, .stair = true}}, true,
         true, 100},
        {"staircase over the limit", {{.S = 150, .floor = 1}, {.S = 50, .floor = 2, .Sop = 101, .stair = true}},
         true, false, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One fixture serves the whole table, so the document is emptied before each row.
        Reset();
        QStringList entries;
        for (const Room& r : c.rooms)
            entries.append(AddRoom(u"M"_s, r));
        AddUsek(u"U"_s, 2, entries);
        Otevri();
        Spocti(Usek(0));
        EXPECT_EQ(Usek(0).VicePodlazi, c.vice);
        EXPECT_EQ(Usek(0).OkPodlazi, c.ok);
        EXPECT_DOUBLE_EQ(Usek(0).CelyUsek.S, c.area);
    }
}

TEST_F(UsekTest, TheLargestOfEqualCandidatesIsProposed)
{
    // The order of the rooms in the list must not decide: both candidates have p = 60, and the
    // larger, 50 against 20, wins either way.
    for (bool largeFirst : {false, true}) {
        SCOPED_TRACE(largeFirst);
        Reset();
        const QString small = AddRoom(u"Malá"_s, {.S = 20, .p = 60, .kandidat = true});
        const QString large = AddRoom(u"Velká"_s, {.S = 50, .p = 60, .kandidat = true});
        const QString other = AddRoom(u"Chodba"_s, {.S = 100, .p = 5});
        AddUsek(u"U"_s, 2, largeFirst ? QStringList{large, small, other} : QStringList{small, large, other});
        Otevri();
        TestUsek& u = Usek(0);
        Spocti(u);
        EXPECT_EQ(u.PocetKandidatu, 2);
        EXPECT_EQ(u.MistnostiMimo().size(), 2);
        EXPECT_TRUE(u.Mistnost(u"Velká"_s)->TopKandidat());
        EXPECT_FALSE(u.Mistnost(u"Malá"_s)->TopKandidat());
        EXPECT_DOUBLE_EQ(u.Riziko.S, 100); // the non-candidates only
        EXPECT_FALSE(u.OkVypocet());       // no representative picked yet
        u.Mistnost(u"Velká"_s)->wZastupce(true);
        // The picked representative shows in PocetZastupcu and OkVypocet after the steps have been
        // run again.
        Spocti(u);
        EXPECT_EQ(u.PocetZastupcu, 1);
        // ZaCelyUsek is the representative's index in the compartment's room list, so it changes
        // with the order of the entries.
        EXPECT_EQ(u.ZaCelyUsek, largeFirst ? 0 : 1);
        EXPECT_TRUE(u.OkVypocet());
    }
}

TEST_F(UsekTest, OneCandidateIsNotProposedButMayRepresent)
{
    const QString a = AddRoom(u"A"_s, {.p = 80, .kandidat = true});
    const QString b = AddRoom(u"B"_s, {});
    AddUsek(u"U"_s, 2, {a, b});
    Otevri();
    TestUsek& u = Usek(0);
    u.Mistnost(u"A"_s)->wZastupce(true);
    u.Mistnost(u"B"_s)->wZastupce(true); // not a candidate: its flag is cleared
    Spocti(u);
    EXPECT_EQ(u.PocetKandidatu, 1);
    // Proposing needs a choice: a lone candidate is not marked TopKandidat, yet with its
    // representative flag set the compartment's result is accepted.
    EXPECT_FALSE(u.Mistnost(u"A"_s)->TopKandidat());
    EXPECT_FALSE(u.Mistnost(u"B"_s)->JeZastupce());
    EXPECT_EQ(u.MistnostiMimo(), QStringList{u"• A"_s});
    EXPECT_TRUE(u.OkVypocet());
}

TEST_F(UsekTest, CandidatePassesEndOnAlternatingCountsAndOnStop)
{
    const QString a = AddRoom(u"A"_s, {.kandidat = true});
    const QString b = AddRoom(u"B"_s, {.kandidat = true});
    AddUsek(u"U"_s, 2, {a, b});
    Otevri();
    TestUsek& u = Usek(0);
    int calls = 0;
    // B is a candidate in every other pass: the count never repeats.
    RoomOf(u, 0).kandidat = [] { return true; };
    // calls is raised before the test, so the first call says no, the second yes, and so on.
    RoomOf(u, 1).kandidat = [&] { return ++calls % 2 == 0; };
    u.Vypocet();
    u.NajdiKandidaty();
    u.VypoctiKandidaty();
    EXPECT_GT(calls, 2);
    // The pass limit grows with the number of rooms: here at most 2 * 2 + 2 = 6 calls, although
    // the count keeps alternating.
    EXPECT_LE(calls, 2 * u.PocMistnosti() + 2);

    calls = 0;
    u.Vypocet();
    u.NajdiKandidaty();
    // Set after the first two steps, so VypoctiKandidaty is the step that has to notice it. Zero
    // calls means that room B was not asked at all.
    u.StopVypocet = true;
    u.VypoctiKandidaty();
    EXPECT_EQ(calls, 0);
}

TEST_F(UsekTest, Group0834FromTheLoadAndThePreviousState)
{
    const QString ra = AddRoom(u"A"_s, {});
    const QString rb = AddRoom(u"B"_s, {});
    const QString now = AddUsek(u"Nový"_s, 344, {ra});
    const QString before = AddUsek(u"Původní"_s, 344, {rb});
    const QString other = AddUsek(u"Jiný"_s, 4, {rb});
    Otevri();
    TestUsek& u = Usek(0);
    TestUsek& pu = Usek(1);
    // Both loads come from the document at each call, so writing the two keys and running the rule
    // again is enough for a new case.
    auto group = [&](double zNow, double zBefore) {
        doc.WriteFloat(u.Section(), u"Z34"_s, zNow);
        doc.WriteFloat(pu.Section(), u"Z34"_s, zBefore);
        u.UrciSkupinu34();
        return u.Skupina34();
    };
    doc.WriteInteger(u.Section(), u"Skupina34"_s, 1);
    // Group 0 marks a compartment as a previous state. The new one has 1, which is why naming it
    // as its own previous state ends in an error below.
    doc.WriteInteger(pu.Section(), u"Skupina34"_s, 0);
    doc.WriteString(u.Section(), u"PredchoziStav"_s, wsString, u"Původní"_s);
    // The group turns to 2 when the load grows by more than 15: 46 - 30 = 16 does, 45 - 30 = 15
    // does not.
    EXPECT_EQ(group(46, 30), 2);
    EXPECT_EQ(group(45, 30), 1); // no routes on either side: the comparison passes
    // Neither number is exact in binary, so the rule must not be upset by rounding in a difference
    // of 15.
    EXPECT_EQ(group(45.1, 30.1), 1);
    doc.WriteString(u.Section(), u"PredchoziStav.GUID"_s, wsString, before);
    EXPECT_EQ(group(30, 30), 1);
    // as the editor's chooser stores it: name, tab, GUID
    doc.WriteString(u.Section(), u"PredchoziStav"_s, wsString, u"Jiné jméno"_s);
    // The name key now matches no compartment, so the hit comes from the GUID key, although that
    // holds more than the GUID.
    doc.WriteString(u.Section(), u"PredchoziStav.GUID"_s, wsString, u"Původní\t"_s + before);
    EXPECT_EQ(group(46, 30), 2);
    doc.WriteInteger(u.Section(), u"Skupina34"_s, 3);
    EXPECT_EQ(group(90, 30), 3); // a group chosen otherwise stays
    doc.WriteInteger(u.Section(), u"Skupina34"_s, 1);

    const struct
    {
        // The rows end at four different steps: nothing named, no compartment of that name, a
        // compartment under another code (4 against 344), and one whose group is not 0.
        QString name, guid, message;
    } errors[] = {
        {QString(), QString(), u"Původní stav nezadán!"_s},
        {u"(žádný)"_s, QString(), u"Původní stav nezadán!"_s},
        {u"Neznámý"_s, QString(), u"Původní stav nenalezen (Neznámý)!"_s},
        {u"Jiný"_s, other, u"Jiná norma původního stavu (Jiný)!"_s},
        {u"Nový"_s, now, u"Není nastaven původní stav (Nový)!"_s},
    };
    for (const auto& e : errors) {
        // Both keys are rewritten for each row, since a GUID left from the row before would still
        // be found.
        doc.WriteString(u.Section(), u"PredchoziStav"_s, wsString, e.name);
        doc.WriteString(u.Section(), u"PredchoziStav.GUID"_s, wsString, e.guid);
        try {
            u.UrciSkupinu34();
            FAIL() << e.message.toStdString();
        } catch (const ECalcError& x) {
            EXPECT_EQ(x.message(), e.message);
        }
    }

}

TEST_F(UsekTest, Group0834NeedsAsManyRouteVariantsAsThePreviousState)
{
    // A room is counted in one compartment only: each state has its own.
    const QString now = AddUsek(u"Nový"_s, 342, {AddRoom(u"A"_s, {})});
    const QString before = AddUsek(u"Původní"_s, 342, {AddRoom(u"B"_s, {})});
    const QString var = CountedGUID(5000);
    doc.WriteString(UsekSection(now), u"Cesty"_s, wsString, var);
    // A variant's section lies under its compartment's GUID, and the compartment's Cesty key lists
    // it; the two have to agree.
    const QString varSec = QString::fromUtf16(idVarCesty) + u'\\' + now + u'\\' + var + u'\\';
    doc.WriteString(varSec, u"Name"_s, wsString, u"Varianta"_s);
    doc.WriteString(varSec, u"GUID"_s, wsString, var);
    doc.WriteInteger(UsekSection(now), u"Skupina34"_s, 1);
    doc.WriteString(UsekSection(now), u"PredchoziStav.GUID"_s, wsString, before);
    Otevri();
    // Makes sure the variant was read; otherwise the counts would be 0 and 0 and could not differ.
    ASSERT_EQ(Usek(0).VCesty().Count(), 1);
    try {
        Usek(0).UrciSkupinu34();
        FAIL();
    } catch (const ECalcError& x) {
        EXPECT_EQ(x.message(), u"Pro výpočet ČSN 73 0834 musí být počet varinat únikových cest shodný."_s);
    }
}

// A route of one segment in a route variant of the compartment; gives the route's section.
QString AddCesta(tDataFile& doc, const QString& usek, const QString& var, int n, const QString& route, int samPoh,
                 int omPoh, int unikPo)
{
    // n has to differ between routes of one document, or two routes would share their GUIDs.
    const QString cesta = CountedGUID(7000 + n);
    const QString seg = CountedGUID(8000 + n);
    const QString varSec = QString::fromUtf16(idVarCesty) + u'\\' + usek + u'\\' + var + u'\\';
    // Each level's section path has one more GUID than the level above: compartment, variant,
    // route, segment.
    const QString cestaSec = QString::fromUtf16(idCesta) + u'\\' + usek + u'\\' + var + u'\\' + cesta + u'\\';
    const QString segSec =
        QString::fromUtf16(idUsekCesty) + u'\\' + usek + u'\\' + var + u'\\' + cesta + u'\\' + seg + u'\\';
    // Sets the variant's list to this one route, so a second call for the same variant would
    // replace the first.
    doc.WriteString(varSec, u"Cesty"_s, wsString, cesta);
    doc.WriteString(cestaSec, u"Name"_s, wsString, route);
    doc.WriteString(cestaSec, u"GUID"_s, wsString, cesta);
    // The key Cesty lists the children at this level too; under a route these are its segments.
    doc.WriteString(cestaSec, u"Cesty"_s, wsString, seg);
    doc.WriteInteger(cestaSec, u"PocOsobSamPoh"_s, samPoh);
    doc.WriteInteger(cestaSec, u"PocOsobOmPoh"_s, omPoh);
    doc.WriteString(segSec, u"Name"_s, wsString, u"Chodba"_s);
    doc.WriteString(segSec, u"GUID"_s, wsString, seg);
    doc.WriteFloat(segSec, u"DelkaCesty"_s, 20);
    doc.WriteFloat(segSec, u"SirkaCesty"_s, 1.5);
    doc.WriteInteger(segSec, u"UnikPo"_s, unikPo);
    return cestaSec;
}

// The compartment's only route variant, with one route of one segment.
void AddRoute(tDataFile& doc, const QString& usek, int n, const QString& route, int samPoh, int omPoh, int unikPo)
{
    const QString var = CountedGUID(6000 + n);
    const QString varSec = QString::fromUtf16(idVarCesty) + u'\\' + usek + u'\\' + var + u'\\';
    doc.WriteString(u"\\Úsek\\"_s + usek + u'\\', u"Cesty"_s, wsString, var);
    doc.WriteString(varSec, u"Name"_s, wsString, u"Varianta"_s);
    doc.WriteString(varSec, u"GUID"_s, wsString, var);
    AddCesta(doc, usek, var, n, route, samPoh, omPoh, unikPo);
}

TEST_F(UsekTest, Group0834ComparesTheRoutesWithThePreviousState)
{
    const QString now = AddUsek(u"Nový"_s, 342, {AddRoom(u"A"_s, {})});
    const QString before = AddUsek(u"Původní"_s, 342, {AddRoom(u"B"_s, {})});
    const QString renamed = AddUsek(u"Přejmenovaný"_s, 342, {AddRoom(u"C"_s, {})});
    // The two states differ in persons and in UnikPo but share the route name, which the
    // comparison needs to match.
    AddRoute(doc, now, 1, u"Hlavní"_s, 50, 5, 0);
    AddRoute(doc, before, 2, u"Hlavní"_s, 40, 2, 1);
    AddRoute(doc, renamed, 3, u"Boční"_s, 40, 2, 0);
    doc.WriteInteger(UsekSection(now), u"Skupina34"_s, 1);
    doc.WriteInteger(UsekSection(now), u"Podzemi"_s, 2);
    doc.WriteString(UsekSection(now), u"PredchoziStav.GUID"_s, wsString, before);
    Otevri();
    TestUsek& u = Usek(0);
    u.UrciSkupinu34();
    EXPECT_EQ(u.Skupina34(), 1);
    tUsekCesty* seg = u.VarCesty(0)->Cesta(0)->UsekCesty(0);
    ASSERT_NE(seg, nullptr);
    // 55 = 50 + 5 now, 42 = 40 + 2 before, and 3 = 5 - 2 is the growth of PocOsobOmPoh. K1 and K2
    // are the limits 6 and 100 for the new state's UnikPo 0 with two underground floors, not those
    // for the previous state's UnikPo 1.
    const struct
    {
        QString key;
        int value;
    } keys[] = {{u"*34 Osob"_s, 55}, {u"*34 puOsob"_s, 42}, {u"*34 ZmOmOsob"_s, 3}, {u"*34 K1"_s, 6}, {u"*34 K2"_s, 100}};
    for (const auto& k : keys)
        EXPECT_EQ(seg->ReadInteger(k.key), k.value) << k.key.toStdString();

    // The group I print compares the segment's persons with the previous state.
    test::ProtocolWindowStub window;
    tTisk tisk{window};
    tisk.BeginDoc();
    u.Print(tisk);
    tisk.EndDoc();
    const QString text = test::plainText(window.doc.document());
    EXPECT_TRUE(text.contains(u"Porovnání únikových cest:"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"PŮVODNÍ STAV:"_s));
    // Takes the first row of a ten-column table whose third cell is the segment name; once row is
    // filled, the search stops.
    QStringList row;
    for (QTextTable* t : test::tablesOf(window.doc.document()))
        for (int r = 0; r < t->rows() && row.isEmpty(); ++r)
            if (t->columns() == 10 && test::cellParagraphs(t, r, 2).value(0) == u"Chodba"_s)
                for (int c = 0; c < 10; ++c)
                    row.append(test::cellParagraphs(t, r, c).join(u' '));
    // Cells five and six are the persons before and now, 42 and 55, and cell eight is the increase
    // of 3.
    EXPECT_EQ(row, (QStringList{u"Varianta"_s, u"Hlavní"_s, u"Chodba"_s, u"rovina"_s, u"42"_s, u"55"_s, u"ne"_s,
                                u"3"_s, u"55"_s, u"ano"_s}));

    // This compartment has one variant with one route as well, so the counts agree and the
    // different route name is what fails.
    doc.WriteString(u.Section(), u"PredchoziStav.GUID"_s, wsString, renamed);
    try {
        u.UrciSkupinu34();
        FAIL();
    } catch (const ECalcError& x) {
        EXPECT_EQ(x.message(), u"Pro výpočet ČSN 73 0834 musí být shodná struktura únikových cest (Boční<>Hlavní) !"_s);
    }
}

TEST_F(UsekTest, Limits0834ByDirectionAndUndergroundFloors)
{
    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 342, {r});
    Otevri();
    TestUsek& u = Usek(0);
    const struct
    {
        // UnikPo 0 gives 12 and 200, 1 gives 10 and 150, and both 2 and -1 give 8 and 120. Under
        // code 342 two or more underground floors halve the pair, 10 and 150 becoming 5 and 75;
        // code 344 leaves it alone.
        int norma, podzemi, unikPo, K1, K2;
    } cases[] = {
        {342, 0, 0, 12, 200}, {342, 0, 1, 10, 150}, {342, 0, 2, 8, 120}, {342, 2, 0, 6, 100},
        {342, 3, 1, 5, 75},   {342, 1, 0, 12, 200}, {344, 2, 0, 12, 200}, {342, 0, -1, 8, 120},
    };
    for (const auto& c : cases) {
        u.Norma = c.norma;
        doc.WriteInteger(u.Section(), u"Podzemi"_s, c.podzemi);
        // Cleared for each row so that a limit left from the row before cannot pass for a result.
        int K1 = 0;
        int K2 = 0;
        u.Limity34(c.unikPo, K1, K2);
        EXPECT_EQ(K1, c.K1) << c.norma << ' ' << c.podzemi << ' ' << c.unikPo;
        EXPECT_EQ(K2, c.K2) << c.norma << ' ' << c.podzemi << ' ' << c.unikPo;
    }
}

TEST_F(UsekTest, BuildingWideReadersAndRoundingUp)
{
    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 2, {r});
    Otevri();
    TestUsek& u = Usek(0);
    const QString objekt = QString::fromUtf16(cObjektSection);
    // The compartment has its own floor counts and height. Switches of the same names in the
    // object section, set below, make the building's values count instead.
    doc.WriteInteger(u.Section(), u"NadPodlU"_s, 3);
    doc.WriteInteger(u.Section(), u"UzPodlU"_s, 2);
    doc.WriteFloat(u.Section(), u"Hu"_s, 7.5);
    EXPECT_EQ(u.NadPodl(), 3);
    EXPECT_EQ(u.PocPodl(), 2);
    EXPECT_EQ(u.PocetPodlazi(), 2);
    EXPECT_DOUBLE_EQ(u.GetHu(), 7.5);
    doc.WriteBool(objekt, u"NadPodlU"_s, true);
    doc.WriteBool(objekt, u"PocPodlU"_s, true);
    doc.WriteBool(objekt, u"Hu"_s, true);
    // The switch is on but the building's number is not there yet, and the result is 0 instead of
    // the compartment's 3.
    EXPECT_EQ(u.NadPodl(), 0);
    doc.WriteString(objekt, u"NadPodl"_s, wsString, u"5"_s);
    doc.WriteString(objekt, u"PocPodl"_s, wsString, u"6"_s);
    doc.WriteString(objekt, u"H"_s, wsString, u"12,5"_s);
    EXPECT_EQ(u.NadPodl(), 5);
    EXPECT_EQ(u.PocPodl(), 6);
    EXPECT_DOUBLE_EQ(u.GetHu(), 12.5);
    doc.WriteString(objekt, u"NadPodl"_s, wsString, u"pět"_s);
    EXPECT_THROW(u.NadPodl(), ECalcError);

    const struct
    {
        // Rounds towards plus infinity, so -0.5 gives 0 and -2 stays; 1e12 does not fit an int and
        // throws.
        double x;
        int up;
    } cases[] = {{2, 2}, {2.01, 3}, {0, 0}, {-0.5, 0}, {-2, -2}, {99.999, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(tUsek::Nahoru(c.x), c.up) << c.x;
    EXPECT_THROW(tUsek::Nahoru(1e12), ECalcError);
}

TEST_F(UsekTest, HeadingShowsTheStandardAndFollowsThePrintOptions)
{
    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 2, {r});
    Otevri();
    TestUsek& u = Usek(0);
    const struct
    {
        int norma;
        QString heading;
    } cases[] = {
        {2, u"Požární úsek dle ČSN 73 0802 : U"_s},
        {45, u"Požární úsek dle ČSN 73 0845 : U"_s},
        {342, u"Požární úsek dle ČSN 73 0834+02 : U"_s},
        {344, u"Požární úsek dle ČSN 73 0834+04 : U"_s},
    };
    // With group 0 the codes 342 and 344 would print nothing, as shown further down.
    doc.WriteInteger(u.Section(), u"Skupina34"_s, 2);
    for (const auto& c : cases) {
        u.Norma = c.norma;
        const QString text = PrintText(u);
        EXPECT_TRUE(text.startsWith(c.heading)) << text.toStdString();
        EXPECT_TRUE(doc.ReadBool(u.Section(), u"<RIZIKO>"_s, false));
    }
    // The loop ended with code 344, which is stored split into 34 and 4.
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"<loNorma>"_s, 0), 34);
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"<HiNorma>"_s, 0), 4);

    // Without options 1, 2 and 4 there is no heading.
    doc.WriteInteger(QString::fromUtf16(cObjektSection), u"Tisky"_s, poVstupy | poMistnosti | poVetrani);
    EXPECT_FALSE(PrintText(u).contains(u"Požární úsek"_s));
    EXPECT_FALSE(doc.ReadBool(u.Section(), u"<RIZIKO>"_s, true));

    // The previous state of a ČSN 73 0834 change is not printed.
    doc.WriteInteger(QString::fromUtf16(cObjektSection), u"Tisky"_s, -1);
    doc.WriteInteger(u.Section(), u"Skupina34"_s, 0);
    EXPECT_FALSE(u.Tisknout());
    EXPECT_TRUE(PrintText(u).trimmed().isEmpty());
    // Group 0 suppresses printing under the 34 codes; under code 4 it does not.
    u.Norma = 4;
    EXPECT_TRUE(u.Tisknout());
}

TEST_F(UsekTest, ResultLinesPrintLabelValueAndUnit)
{
    const struct
    {
        // The part before | names the result key. A single = splits label from value, and a
        // trailing [unit] follows after a tab of its own. A doubled == stands for a literal = and
        // gives no value.
        QString line, printed, name, value;
    } cases[] = {
        {u"vodaS|Plocha=12,5 [m2]"_s, u"^NPlocha\t^B12,5^B\t[m2]"_s, u"vodaS"_s, u"12,5"_s},
        {u"n|Počet= 3"_s, u"^NPočet\t^B 3"_s, u"n"_s, u"3"_s},
        {u"x|a==b"_s, u"^Na=b"_s, u"x"_s, QString()},
        {u"Bez výsledku"_s, u"^NBez výsledku"_s, QString(), QString()},
        {u"t|Text bez hodnoty"_s, u"^NText bez hodnoty"_s, u"t"_s, QString()},
    };
    for (const auto& c : cases) {
        QString name;
        QString value;
        EXPECT_EQ(tUsek::RadekVysledku(c.line, name, value), c.printed);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(value, c.value);
    }

    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 2, {r});
    Otevri();
    TestUsek& u = Usek(0);
    // A result left from before: the line x|a==b has no value, so printing has to remove the key,
    // and the read below falls to its default.
    doc.WriteString(u.Section(), u"<x>"_s, wsString, u"staré"_s);
    u.LongResult = u"vodaS|Plocha=12,5 [m2]\r\nx|a==b"_s;
    const QString text = PrintText(u);
    EXPECT_TRUE(text.contains(u"Plocha\t12,5\t[m2]"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"a=b"_s));
    EXPECT_EQ(doc.ReadString(u.Section(), u"<vodaS>"_s, QString()), u"12,5"_s);
    EXPECT_EQ(doc.ReadString(u.Section(), u"<x>"_s, u"-"_s), u"-"_s);
}

TEST_F(UsekTest, BuildingAndVisibleName)
{
    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 2, {r});
    Otevri();
    TestUsek& u = Usek(0);
    EXPECT_EQ(u.Budova(), nullptr);
    okno->vic = true;
    EXPECT_EQ(u.VisibleName(), u"???: U"_s);
    auto b1 = tPol::Make<test::RoomStub>(u"Hala"_s, &doc);
    auto b2 = tPol::Make<test::RoomStub>(u"Sklad"_s, &doc);
    okno->budovy = {b1.get(), b2.get()};
    EXPECT_EQ(u.Budova(), b1.get());
    // A building is found by name or by GUID, both without regard to case; an unknown one falls
    // back to the first in the list.
    u.SetBudova(u"sklad"_s);
    EXPECT_EQ(u.Budova(), b2.get());
    u.SetBudova(b1->ReadGUID().toLower());
    EXPECT_EQ(u.VisibleName(), u"Hala: U"_s);
    u.SetBudova(u"Nic"_s);
    EXPECT_EQ(u.Budova(), b1.get());
}

TEST_F(UsekTest, AnOlderDocumentIsConvertedToGUIDSections)
{
    doc.WriteInteger(QString::fromUtf16(cDesktopSection), u"verze"_s, 1);
    // In the old layout a section is named by the object's name instead of its GUID, and the
    // variant's path runs through the names of compartment and variant.
    const QString roomSec = u"\\Místnost\\Sklad\\"_s;
    doc.WriteString(roomSec, u"Name"_s, wsString, u"Sklad"_s);
    doc.WriteFloat(roomSec, u"PlochaM"_s, 20);
    const QString usekSec = u"\\Úsek\\U1\\"_s;
    doc.WriteString(usekSec, u"Name"_s, wsString, u"U1"_s);
    doc.WriteString(usekSec, u"Místnosti"_s, wsCommaSep, u"Sklad"_s);
    doc.WriteString(usekSec, u"Cesty"_s, wsString, u"Varianta A"_s);
    doc.WriteString(usekSec, u"Popis"_s, wsString, u"vstup"_s);
    const QString varSec = QString::fromUtf16(idVarCesty) + u"\\U1\\Varianta A\\"_s;
    doc.WriteString(varSec, u"Name"_s, wsString, u"Varianta A"_s);
    doc.WriteString(varSec, u"Popis"_s, wsString, u"cesta"_s);
    // Names go in where GUIDs are expected, so that Otevri writes the lists as the old layout has
    // them.
    roomGuids = {u"Sklad"_s};
    usekGuids = {u"U1"_s};
    // Stays set while the document is opened and converted, and is cleared right after.
    ModelContext(doc).PrevodVerze = true;
    Otevri();
    // Rooms are converted first, because the compartments' lists are to hold the rooms' GUIDs.
    okno->rooms->PrevedVerzi(1, 2, QString());
    okno->useky->PrevedVerzi(1, 2, QString());
    ModelContext(doc).PrevodVerze = false;

    TestUsek& u = Usek(0);
    tMistnost* room = u.MistnostI(0);
    EXPECT_EQ(u.Section(), UsekSection(u.ReadGUID()));
    EXPECT_EQ(doc.ReadString(u.Section(), u"Popis"_s, QString()), u"vstup"_s);
    EXPECT_EQ(FromCommaText(doc.ReadCommaString(u.Section(), u"Místnosti"_s, QString())),
              QStringList{room->ReadGUID()});
    ASSERT_EQ(u.VCesty().Count(), 1);
    tVarCesty* v = u.VarCesty(0);
    // The variant moved under the compartment's GUID, so both parts of its path changed; its other
    // keys came along.
    EXPECT_EQ(v->Section(), QString::fromUtf16(idVarCesty) + u'\\' + u.ReadGUID() + u'\\' + v->ReadGUID() + u'\\');
    EXPECT_EQ(doc.ReadString(v->Section(), u"Popis"_s, QString()), u"cesta"_s);
    EXPECT_EQ(doc.ReadString(u.Section(), u"Cesty"_s, QString()), v->ReadGUID());
    // The old section may be gone or merely empty; either counts as removed.
    EXPECT_FALSE(doc.SectionExists(usekSec) && !doc.FindSection(usekSec).IsEmpty());
    EXPECT_FALSE(doc.SectionExists(varSec) && !doc.FindSection(varSec).IsEmpty());
}

TEST_F(UsekTest, DeleteUnlinksTheRooms)
{
    const QString r = AddRoom(u"A"_s, {});
    AddUsek(u"U"_s, 2, {r});
    Otevri();
    TestUsek& u = Usek(0);
    tMistnost* room = u.MistnostI(0);
    const QString sec = u.Section();
    u.Delete();
    EXPECT_EQ(u.PocMistnosti(), 0);
    EXPECT_EQ(room->Usek(), nullptr);
    EXPECT_FALSE(doc.SectionExists(sec) && !doc.FindSection(sec).IsEmpty());
}

TEST_F(UsekTest, InputPrintListsRoomsAndPersons)
{
    const QString a = AddRoom(u"Kancelář"_s, {});
    doc.WriteInteger(RoomSection(a), u"PocetOsob"_s, 4);
    AddUsek(u"U"_s, 2, {a});
    AddUsek(u"Prázdný"_s, 2, {});
    Otevri();
    const QString text = PrintText(Usek(0));
    EXPECT_TRUE(text.contains(u"Místnosti požárního úseku:"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Tabulka osob v místnostech:"_s));
    EXPECT_TRUE(text.contains(u"Nejsou zadány žádné únikové cesty!"_s));
    EXPECT_TRUE(text.contains(u"Nejsou zadány žádné odstupy!"_s));
    // Print leaves a flag in the section for each of these parts, true if it was printed. The
    // defaults passed are the opposite of the expected values, so a missing key fails.
    EXPECT_TRUE(doc.ReadBool(Usek(0).Section(), u"<MISTNOSTI>"_s, false));
    EXPECT_TRUE(doc.ReadBool(Usek(0).Section(), u"<OSOBYMISTNOSTI>"_s, false));
    EXPECT_FALSE(doc.ReadBool(Usek(0).Section(), u"<OBSAHMISTNOSTI>"_s, true));
    EXPECT_FALSE(doc.ReadBool(Usek(0).Section(), u"<CESTY>"_s, true));

    const QString empty = PrintText(Usek(1));
    EXPECT_TRUE(empty.contains(u"Požární úsek neobsahuje žádné místnosti!"_s)) << empty.toStdString();
    EXPECT_FALSE(empty.contains(u"Místnosti požárního úseku:"_s));
    EXPECT_FALSE(doc.ReadBool(Usek(1).Section(), u"<MISTNOSTI>"_s, true));
}

// The flags go into the section under their names; the chosen group and the method choice do not.
TEST_F(UsekTest, WriteVypocetKeepsTheChosenGroupAndWritesNoMethodFlags)
{
    // The load rises by 16, so the rule moves the group from 1 to 2 in memory.
    TestUsek& u = ChangeOfGroupOne(46);
    u.SetMetoda2(true);
    u.UrciSkupinu34();
    ASSERT_EQ(u.Skupina34(), 2);
    u.SetNutnoEPS(true);
    u.WriteVypocet();

    const QString sec = u.Section();
    EXPECT_EQ(doc.ReadInteger(sec, u"Skupina34"_s, -1), 1) << "the user's choice stays to be confirmed again";
    EXPECT_TRUE(doc.ReadBool(sec, u"NutnoEPS"_s, false));
    EXPECT_NE(doc.ReadString(sec, u"Norma34"_s, u"<none>"_s), u"<none>"_s);
    for (const QString& key : {u"Metoda2"_s, u"Metoda3"_s})
        EXPECT_EQ(doc.ReadString(sec, key, u"<none>"_s), u"<none>"_s) << key.toStdString();
    EXPECT_TRUE(u.Metoda2());
    EXPECT_FALSE(u.Metoda3());

    const QMetaObject* mo = u.metaObject();
    const int skupina = mo->indexOfProperty("Skupina34");
    ASSERT_GE(skupina, 0);
    // The property can be read, and gives 2, but is declared as not stored. The two method choices
    // are no properties at all, so code that walks the properties cannot meet them.
    EXPECT_FALSE(mo->property(skupina).isStored());
    EXPECT_EQ(mo->property(skupina).read(&u).toInt(), 2);
    EXPECT_LT(mo->indexOfProperty("Metoda2"), 0);
    EXPECT_LT(mo->indexOfProperty("Metoda3"), 0);
}

TEST_F(UsekTest, MaxSPBGivesTheHigherLevelOfTheCompartmentsFound)
{
    const QString a = AddUsek(u"A"_s, 2, {});
    const QString b = AddUsek(u"B"_s, 4, {});
    Otevri();
    Usek(0).StupenPozBezpecnosti = 2;
    Usek(1).StupenPozBezpecnosti = 4;
    const QString gone = CountedGUID(999);
    const struct
    {
        // An empty or unknown GUID adds no level, so the other one decides, and two of them give
        // 0. Case makes no difference, and naming the same compartment twice is allowed.
        QString g1, g2;
        int level;
    } cases[] = {
        {a, b, 4},          {b, a, 4},        {a.toLower(), b, 4}, {a, QString(), 2},   {QString(), b, 4},
        {a, gone, 2},       {gone, b, 4},     {a, a.toLower(), 2}, {b, b, 4},           {gone, gone, 0},
        {QString(), QString(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(okno->useky->MaxSPB(c.g1, c.g2), c.level) << c.g1.toStdString() << " / " << c.g2.toStdString();
}

TEST_F(UsekTest, GroupOneChangePrintsTheComparisonOfLoads)
{
    TestUsek& u = ChangeOfGroupOne(45);
    // 45 - 30 = 15 is still within the limit, so group 1 stays and the comparison of loads gets
    // printed.
    u.UrciSkupinu34();
    ASSERT_EQ(u.Skupina34(), 1);
    const QString text = PrintText(u);
    EXPECT_TRUE(text.startsWith(u"Požární úsek dle ČSN 73 0834+04 : Nový"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(
        u"Změna stavby skupiny I - s omezeným uplatněním požadavků ČSN 73 0804 a navazujících norem."_s));
    EXPECT_TRUE(text.contains(u"(původní zatížení 30,00kg.m-2, nové zatížení 45,00kg.m-2, rozdíl 15,00kg.m-2)"_s));
    EXPECT_TRUE(text.contains(u"Závěr."_s));
    EXPECT_DOUBLE_EQ(doc.ReadFloat(u.Section(), u"<rozdilP>"_s, 0), 15);
    EXPECT_EQ(doc.ReadInteger(u.Section(), u"<Skupina34>"_s, 0), 1);
    // The previous state itself stays out of the protocol.
    EXPECT_TRUE(PrintText(Usek(1)).trimmed().isEmpty());
}

TEST_F(UsekTest, CopyTakesTheRoomsWhenTheWindowSaysSo)
{
    const QString a = AddRoom(u"A"_s, {});
    const QString guid = AddUsek(u"U"_s, 2, {a});
    Otevri();
    QStringList plain;
    Usek(0).CopyTo(plain);
    EXPECT_EQ(plain.first(), u"["_s + UsekSection(guid) + u']');
    EXPECT_FALSE(plain.join(u'\n').contains(u"[\\Místnost"_s));
    okno->copyRooms = true;
    QStringList withRooms;
    Usek(0).CopyTo(withRooms);
    EXPECT_TRUE(withRooms.join(u'\n').contains(u"[\\Místnost"_s));
    // The copied room has a new GUID, named by the compartment's room list too.
    EXPECT_FALSE(withRooms.join(u'\n').contains(a));

    // A later assignment clears the representative flags that construction kept.
    Usek(0).MistnostI(0)->wZastupce(true);
    Usek(0).AssignMistnosti();
    EXPECT_FALSE(Usek(0).MistnostI(0)->JeZastupce());
}

// The result keys of every object section: "section|key=value", in document order.
QStringList ResultKeys(const tDataFile& d)
{
    // Result keys are told from inputs by their leading <.
    QStringList out;
    for (qsizetype i = 0; i < d.Count(); ++i)
        for (const QString& line : d.Section(i).Lines())
            if (line.startsWith(u'<'))
                out.append(d.SectionName(i) + u'|' + line);
    return out;
}

TEST(UsekDokument, ACompartmentWithVariantsSurvivesWritingAndReading)
{
    // Held by pointer because tDokument takes the document over below; data is empty from then on.
    auto data = std::make_unique<tDataFile>();
    const QString objekt = QString::fromUtf16(cObjektSection);
    const QString usek = CountedGUID(100);
    const QString usekSec = u"\\Úsek\\"_s + usek + u'\\';
    QStringList rooms;
    for (int i = 1; i <= 2; ++i) {
        const QString g = CountedGUID(i);
        const QString sec = u"\\Místnost\\"_s + g + u'\\';
        data->WriteString(sec, u"Name"_s, wsString, Format(u"Místnost %d", {i}));
        data->WriteString(sec, u"GUID"_s, wsString, g);
        data->WriteInteger(sec, u"Norma"_s, 2);
        data->WriteFloat(sec, u"PlochaM"_s, 10.0 * i);
        data->WriteFloat(sec, u"VyskaM"_s, 3);
        data->WriteFloat(sec, u"PNM"_s, 25);
        // 3 and 6 persons, which makes the 9 expected in <PocetOsobPU>.
        data->WriteInteger(sec, u"PocetOsob"_s, 3 * i);
        data->WriteInteger(sec, u"PocetOsobO"_s, i);
        rooms.append(g);
    }
    data->WriteString(objekt, u"Místnosti"_s, wsString, rooms.join(u','));
    data->WriteString(objekt, u"Úseky"_s, wsString, usek);
    data->WriteString(usekSec, u"Name"_s, wsString, u"Sklady"_s);
    data->WriteString(usekSec, u"GUID"_s, wsString, usek);
    data->WriteInteger(usekSec, u"Norma"_s, 2);
    data->WriteString(usekSec, u"Místnosti"_s, wsCommaSep, rooms.join(u','));
    const QStringList cesty = {CountedGUID(201), CountedGUID(202)};
    const QString odstup = CountedGUID(301);
    data->WriteString(usekSec, u"Cesty"_s, wsString, cesty.join(u','));
    data->WriteString(usekSec, u"Odstupy"_s, wsString, odstup);
    // Serves route and distance variants alike, as their sections differ in the leading id.
    auto variant = [&](const QString& id, const QString& g, const QString& name) {
        const QString sec = id + u'\\' + usek + u'\\' + g + u'\\';
        data->WriteString(sec, u"Name"_s, wsString, name);
        data->WriteString(sec, u"GUID"_s, wsString, g);
    };
    variant(QString::fromUtf16(idVarCesty), cesty[0], u"Varianta A"_s);
    variant(QString::fromUtf16(idVarCesty), cesty[1], u"Varianta B"_s);
    variant(QString::fromUtf16(idVarOdstupu), odstup, u"Odstupy"_s);
    // Variant A has a route of one segment, the distance variant one distance.
    const QString cestaSec = AddCesta(*data, usek, cesty[0], 1, u"Hlavní"_s, 30, 0, 0);
    const QString distance = CountedGUID(501);
    const QString varO = QString::fromUtf16(idVarOdstupu) + u'\\' + usek + u'\\' + odstup + u'\\';
    const QString distSec =
        QString::fromUtf16(idOdstup) + u'\\' + usek + u'\\' + odstup + u'\\' + distance + u'\\';
    data->WriteString(varO, u"Odstupy"_s, wsString, distance);
    data->WriteString(distSec, u"Name"_s, wsString, u"Fasáda"_s);
    data->WriteString(distSec, u"GUID"_s, wsString, distance);

    tDokument first(std::move(data));
    auto* u1 = dynamic_cast<tUsek*>(first.Useky().rPol(0));
    ASSERT_NE(u1, nullptr);
    ASSERT_EQ(u1->PocMistnosti(), 2);
    ASSERT_EQ(u1->VCesty().Count(), 2);
    ASSERT_EQ(u1->VOdstupu().Count(), 1);
    first.Prepocitej();
    first.Zapis();
    const QStringList before = ResultKeys(first.Data());
    EXPECT_TRUE(before.contains(usekSec + u"|<PocetOsobPU>=9"_s)) << before.join(u'\n').toStdString();
    ASSERT_EQ(u1->VarCesty(0)->Cesty().size(), 1);
    ASSERT_EQ(u1->VarOdstupu(0)->PocetPolozek(), 1);
    // The route and the distance were recalculated with the compartment.
    auto inSection = [&](const QString& sec) {
        // A result key in a section shows that its object took part in the calculation.
        return std::any_of(before.begin(), before.end(), [&](const QString& k) { return k.startsWith(sec + u'|'); });
    };
    EXPECT_TRUE(inSection(cestaSec)) << before.join(u'\n').toStdString();
    EXPECT_TRUE(inSection(distSec));

    QByteArray bytes = first.Data().SaveToBytes();
    // QBuffer works on bytes itself and does not copy it, so bytes must stay alive while the
    // buffer is read.
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    tDokument second(tDataFile::CreateFromStream(buffer));
    EXPECT_TRUE(ResultKeys(second.Data()).isEmpty()); // results exist only after a calculation
    auto* u2 = dynamic_cast<tUsek*>(second.Useky().rPol(0));
    ASSERT_NE(u2, nullptr);
    EXPECT_EQ(u2->Name, u"Sklady"_s);
    EXPECT_EQ(u2->PocMistnosti(), 2);
    EXPECT_EQ(u2->VCesty().Count(), 2);
    EXPECT_EQ(u2->VarCesty(1)->Name, u"Varianta B"_s);
    EXPECT_EQ(u2->VOdstupu().Count(), 1);
    ASSERT_EQ(u2->VarCesty(0)->Cesty().size(), 1);
    EXPECT_EQ(u2->VarCesty(0)->Cesta(0)->UsekCesty(0)->Name, u"Chodba"_s);
    EXPECT_EQ(u2->VarOdstupu(0)->PocetPolozek(), 1);
    EXPECT_TRUE(second.Zpravy.isEmpty()) << second.Zpravy.join(u'\n').toStdString();
    second.Prepocitej();
    second.Zapis();
    // The document read back held no results, so equal lists mean that the saved inputs alone lead
    // to the same keys, values and order.
    EXPECT_EQ(ResultKeys(second.Data()), before);
}

} // namespace
} // namespace kx
