/*
 * Exercises the common base of the model objects through a stub room stored as a section of an
 * in-memory document: section naming, typed reads and writes, formatted output, and the errors and
 * results of a calculation. Most tests act through the room and then look at the raw stored text,
 * or store raw lines and read them through the room. Results sit under keys in angle brackets,
 * intermediates between asterisks, and types in lines ending in ".type"; starting a calculation
 * removes the values of the first two. The moc include at the end is needed because a class with
 * Q_OBJECT is defined in this source file.
 */
#include "model/ModelFixture.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"

#include "core/datafile/DataFile.h"
#include "model/base/Objekty.h"

#include <QUuid>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::PanelStub;
using test::RoomStub;

// GoogleTest builds a new fixture for every test, so each one starts with its own document and
// nothing carries over.
class ObjektyTest : public ::testing::Test
{
protected:
    // The room works on the fixture's document by address, so it must not outlive the fixture.
    // Without a panel the room has no controls to read from or fill.
    std::unique_ptr<RoomStub> Room(const QString& name, PanelStub* panel = nullptr)
    {
        return tPol::Make<RoomStub>(name, &doc, panel);
    }
    // The marker default tells a missing key from one stored with empty text, which a plain empty
    // default could not.
    QString Value(const QString& section, const QString& key)
    {
        return doc.ReadString(section, key, u"<none>"_s);
    }

    tDataFile doc;
};

TEST_F(ObjektyTest, SectionFollowsTheDocumentVersion)
{
    // The blanks around the name are there to show that they are trimmed before it is stored in
    // Name.
    auto room = Room(u"  Kuchyň "_s);
    EXPECT_EQ(room->Name, u"Kuchyň"_s);
    EXPECT_TRUE(isGUID(room->GUID()));
    EXPECT_EQ(room->Section(), u"\\Místnost\\"_s + room->GUID() + u"\\"_s);
    EXPECT_EQ(room->GetVerze(), 5);

    tDataFile old;
    // The version is stored before the room is made. With version 1 the section is named after the
    // object, where the new document above, at version 5, uses the GUID.
    old.WriteInteger(u"\\Desktop\\"_s, u"verze"_s, 1);
    auto oldRoom = tPol::Make<RoomStub>(u"Kuchyň"_s, &old);
    EXPECT_EQ(oldRoom->Section(), u"\\Místnost\\Kuchyň\\"_s);

    // A fresh object gets a fresh GUID.
    EXPECT_NE(Room(u"Kuchyň"_s)->GUID(), room->GUID());
}

TEST_F(ObjektyTest, CreatedFromAGuidReadsItsName)
{
    const QString guid = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s;
    doc.WriteString(u"\\Místnost\\"_s + guid + u"\\"_s, u"Name"_s, wsString, u"Sklad"_s);
    // The text passed as a name is a GUID here, so it becomes the object's identity and the name
    // comes from the stored section.
    auto room = Room(guid);
    EXPECT_EQ(room->GUID(), guid);
    EXPECT_EQ(room->Name, u"Sklad"_s);
}

TEST_F(ObjektyTest, RoundTripThroughItsSection)
{
    PanelStub panel;
    panel.values = {{u"Plocha"_s, u"12,5"_s}, {u"Popis"_s, u"Sklad A"_s}};
    auto room = Room(u"Sklad"_s, &panel);
    room->Write();

    PanelStub other;
    // The second panel has the same controls but empty, so equal values afterwards can only have
    // come from the document.
    other.values = {{u"Plocha"_s, QString()}, {u"Popis"_s, QString()}};
    // Made from the GUID and not the name: a second room named "Sklad" would get a GUID, and so a
    // section, of its own.
    auto again = Room(room->GUID(), &other);
    again->Read();
    EXPECT_EQ(again->Name, u"Sklad"_s);
    EXPECT_EQ(other.values, panel.values);
    EXPECT_EQ(other.madeNew, 0);
    EXPECT_EQ(doc.DataType(room->Section(), u"Plocha"_s), dtString);

    // A missing section is no error: the controls take their defaults.
    PanelStub fresh;
    // The new GUID has no section in the document, so Read calls for the defaults once; the read
    // above found its section and left madeNew at 0.
    fresh.defaults = {{u"Plocha"_s, u"0"_s}};
    Room(NewGUID(), &fresh)->Read();
    EXPECT_EQ(fresh.madeNew, 1);
    EXPECT_EQ(fresh.values, fresh.defaults);
}

TEST_F(ObjektyTest, GuidsAreRecognisedAndMatchedWithoutCase)
{
    EXPECT_TRUE(isGUID(u"{6f9619ff-8b86-d011-b42d-00c04fc964ff}"_s));
    EXPECT_FALSE(isGUID(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s));
    EXPECT_FALSE(isGUID(u"{6F9619FF-8B86-D011-B42D-00C04FC964F}"_s));
    EXPECT_FALSE(isGUID(u"{Kuchyň}"_s));
    EXPECT_FALSE(isGUID(QString()));
    EXPECT_TRUE(SameGUID(u"{6f9619ff-8b86-d011-b42d-00c04fc964ff}"_s, u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s));
    // The check reads GUIDs as QUuid does, damaged ones included.
    const QStringList texts = {
        u"{00000000-0000-0000-0000-000000000000}"_s, u"{00000000-0000-0000-0000-000000000001}"_s,
        u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}}"_s, u"{6F9619FF-8B86-D011-B42D-00C04FC964FFx}"_s,
        u"{6F9619FF-8B86-D011-B42D-00C04FC964FF"_s,   u"{6F9619FF_8B86-D011-B42D-00C04FC964FF}"_s,
        u"{6F9619FG-8B86-D011-B42D-00C04FC964FF}"_s,  u"{6F9619FF-8B86-D011-B42D-00C04FC964Fž}"_s,
        u" {6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s, u"{6F9619FF-8B86-D011-B42D-00C04FC964FF} "_s,
        u"{{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s, u"{}"_s,
    };
    // The expected answer is computed with QUuid, which gives a null value for text it cannot
    // parse. The braces are tested separately because QUuid also accepts a GUID without them.
    for (const QString& text : texts)
        EXPECT_EQ(isGUID(text), text.startsWith(u'{') && text.endsWith(u'}') && !QUuid::fromString(text).isNull())
            << text.toStdString();
}

// --- ReadStr -------------------------------------------------------------------------------------

struct ReadStrCase
{
    const char16_t* key;      // stored key
    int type;                 // stored type, 0 for none
    const char16_t* stored;   // stored text
    const char16_t* asked;    // key asked for
    // A printf-like format, or two words split by a bar for a bool, the first for true. Empty asks
    // for the value as stored.
    const char16_t* format;
    const char16_t* expected;
};

class ReadStrTest : public ::testing::TestWithParam<ReadStrCase>
{
};

// Runs one row of the table below. Some rows hold special rules: the integer 2147483647 prints as
// nothing under %d but keeps its digits with an empty format, and a format without a specifier,
// such as "x", gives the text itself.
TEST_P(ReadStrTest, ReadsAsPrinted)
{
    const ReadStrCase& c = GetParam();
    tDataFile doc;
    auto room = tPol::Make<RoomStub>(u"R"_s, &doc);
    const QString sec = room->Section();
    DataSection& s = doc.FindSection(sec);
    // The lines go into the section as raw text, past the object's own write methods, so the
    // stored text and type are exactly those of the row.
    s.Add(QString::fromUtf16(c.key) + u'=' + QString::fromUtf16(c.stored));
    if (c.type)
        s.Add(QString::fromUtf16(c.key) + u".type="_s + QString::number(c.type));
    EXPECT_EQ(room->ReadStr(QString::fromUtf16(c.asked), QString::fromUtf16(c.format)), QString::fromUtf16(c.expected))
        << QString::fromUtf16(c.asked).toStdString() << " " << QString::fromUtf16(c.format).toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadStrTest, ::testing::Values(
    ReadStrCase{u"S",          dtFloat,   u"12,5",         u"S",       u"%n",        u"12,50"},
    ReadStrCase{u"S",          dtFloat,   u"12,5",         u"S",       u"",          u"12,5"},
    ReadStrCase{u"N",          dtInteger, u"2147483647",   u"N",       u"%d",        u""},
    ReadStrCase{u"N",          dtInteger, u"2147483647",   u"N",       u"",          u"2147483647"},
    ReadStrCase{u"N",          dtInteger, u"7",            u"N",       u"%2.2d",     u"07"},
    ReadStrCase{u"T",          dtString,  u"3,25",         u"T",       u"%n",        u"3,25"},
    ReadStrCase{u"T",          dtString,  u"3",            u"T",       u"%2.2d",     u"03"},
    ReadStrCase{u"T",          dtString,  u"abc",          u"T",       u"[%s]",      u"[abc]"},
    ReadStrCase{u"T",          dtString,  u"abc",          u"T",       u"x",         u"abc"},
    ReadStrCase{u"B",          dtBool,    u"1",            u"B",       u"je|není",   u"je"},
    ReadStrCase{u"B",          dtBool,    u"0",            u"B",       u"je|není",   u"není"},
    ReadStrCase{u"B",          dtBool,    u"0",            u"B",       u"SHZ: %s",   u"SHZ: ne"},
    ReadStrCase{u"B",          dtBool,    u"1",            u"B",       u"%n",        u"ano"},
    ReadStrCase{u"L",          dtCommaString, u"a,\"b c\"", u"L",      u"%s",        u"a,\"b c\""},
    // A key the section lacks falls back to its result key.
    ReadStrCase{u"<Pv>",       dtFloat,   u"45,5",         u"Pv",      u"%n",        u"45,50"},
    ReadStrCase{u"<Pv>",       dtFloat,   u"45,5",         u"pv",      u"",          u"45,5"},
    // A minus before the end asks for the value without its unit.
    ReadStrCase{u"<Tau>",      dtString,  u"12,5 [min]",   u"<Tau->",  u"",          u"12,5 "},
    ReadStrCase{u"Tau",        dtString,  u"12,5 [min]",   u"Tau-",    u"",          u"12,5 "},
    ReadStrCase{u"X",          dtString,  u"1",            u"",        u"",          u""},
    ReadStrCase{u"X",          dtString,  u"1",            u"Y",       u"%n",        u""}
));
// clang-format on

TEST_F(ObjektyTest, ReadStrFallsBackToReadValueAndReportsFormatErrors)
{
    class Computed : public RoomStub
    {
    public:
        using RoomStub::RoomStub;
        // Echoes both arguments, so the result shows that the key and the format arrive here
        // unchanged when the section has no such key.
        QString ReadValue(const QString& name, const QString& format) override { return name + u'/' + format; }
    };
    auto room = tPol::Make<Computed>(u"R"_s, &doc);
    EXPECT_EQ(room->ReadStr(u"Osoby"_s, u"%s"_s), u"Osoby/%s"_s);

    // The write stores the type along with the value, and it is this float type that %d cannot
    // print.
    room->WriteFloat(u"S"_s, 2.5);
    try {
        room->ReadStr(u"S"_s, u"%d"_s);
        FAIL() << "a float under %d must raise";
    } catch (const Exception& e) {
        // Only the start is compared; what follows "Chyba: " is the text of the underlying
        // formatting error.
        EXPECT_TRUE(e.message().startsWith(u"Proměnná: S (dtFloat)\rFormat: %d\rHodnota: 2,5\rChyba: "_s))
            << e.message().toStdString();
    }
}

// A schema key or a hashed one without a value of its own reads as its result, else as the
// kind's own value, as its text does.
TEST_F(ObjektyTest, KeyWithoutAValueReadsItsResultThenTheKindsValue)
{
    class Computed : public RoomStub
    {
    public:
        using RoomStub::RoomStub;
        // Answers for one key only and with text, so the float reads below also show that this
        // text is converted: "7,5" becomes 7.5.
        QString ReadValue(const QString& name, const QString&) override
        {
            return name == u"PNM"_s ? u"7,5"_s : QString();
        }
    };
    auto room = tPol::Make<Computed>(u"R"_s, &doc);
    // The same key hashed from text at run time, next to the schema's constant; both must find the
    // same value.
    const DataKey hashed(u"PNM"_s);
    // Checks the text and number reads against one another, so that no way of naming the key
    // follows a different order of sources.
    auto expectReads = [&](const QString& text, double value) {
        EXPECT_EQ(room->ReadStr(u"PNM"_s), text);
        EXPECT_EQ(room->ReadStr(klic::PNM), text);
        EXPECT_EQ(room->ReadFloat(klic::PNM), value);
        EXPECT_EQ(room->ReadFloat(hashed), value);
    };
    {
        SCOPED_TRACE("the kind's value");
        expectReads(u"7,5"_s, 7.5);
    }
    // Each step adds a stronger source and leaves the weaker ones in place: 7.5 from the kind,
    // 2.25 from the result, then 4.0 stored under the key itself. The value read therefore proves
    // the precedence.
    room->WriteResult(u"PNM"_s, 2.25);
    {
        SCOPED_TRACE("the result");
        expectReads(u"2,25"_s, 2.25);
    }
    room->WriteFloat(klic::PNM, 4.0);
    {
        SCOPED_TRACE("its own value");
        expectReads(u"4"_s, 4.0);
    }
    // A key asking for a value without its unit is the key without the minus.
    room->WriteResult(u"Tau"_s, 12.5);
    // Only "<Tau>" is stored, so the form with brackets finds it directly and the plain "Tau-"
    // finds it by falling back to the result key.
    EXPECT_EQ(room->ReadFloat(DataKey(u"<Tau->"_s)), 12.5);
    EXPECT_EQ(room->ReadFloat(DataKey(u"Tau-"_s)), 12.5);
}

TEST_F(ObjektyTest, ReadFloatTurnsEveryFailureIntoZero)
{
    auto room = Room(u"R"_s);
    // The no-break space groups the thousands and the comma is the decimal mark, so this text must
    // read as 1234.5.
    room->WriteStr(u"A"_s, u"1\u00A0234,5"_s);
    room->WriteStr(u"B"_s, u"abc"_s);
    EXPECT_EQ(room->ReadFloat(u"A"_s), 1234.5);
    EXPECT_EQ(room->ReadFloat(u"B"_s), 0.0);
    EXPECT_EQ(room->ReadFloat(u"missing"_s), 0.0);
}

// The object holds its section between reads and writes; a section removed or renamed under it
// is looked up again, so nothing is read from or written into a section that is gone or renamed.
TEST_F(ObjektyTest, TheObjectFindsItsSectionAgainAfterTheDocumentChanges)
{
    auto room = Room(u"R"_s);
    const QString sec = room->Section();
    room->WriteFloat(u"A"_s, 1.0);
    doc.DeleteSection(sec);
    EXPECT_EQ(room->ReadFloat(u"A"_s), 0.0);
    // The section was deleted, so this write has to create it again under the same name; writing
    // into the one held before would lose the value.
    room->WriteFloat(u"A"_s, 2.0);
    EXPECT_EQ(Value(sec, u"A"_s), u"2"_s);

    doc.RenameSection(sec, u"\\Jinam\\"_s);
    // The room still goes by its old section name, so the write makes a new section there holding
    // only B, while A stays with the renamed one.
    room->WriteInteger(u"B"_s, 3);
    EXPECT_EQ(Value(sec, u"B"_s), u"3"_s);
    EXPECT_EQ(Value(sec, u"A"_s), u"<none>"_s);
    EXPECT_EQ(Value(u"\\Jinam\\"_s, u"B"_s), u"<none>"_s);
    EXPECT_EQ(Value(u"\\Jinam\\"_s, u"A"_s), u"2"_s);

    // A read-only document gets neither a value nor a section from a write.
    doc.DeleteSection(sec);
    // Set after the section was deleted, since the deletion itself changes the document. The
    // section is then absent, and the check shows that the write did not bring it back.
    doc.ReadOnly = true;
    room->WriteBool(u"C"_s, true);
    EXPECT_FALSE(doc.SectionExists(sec));
}

// --- Errors and results --------------------------------------------------------------------------

struct RangeCase
{
    // Equal bounds turn the check round: with min and max both 5, the value 5 is the error and 4
    // passes. With different bounds, both ends are allowed.
    double v, min, max;
    const char16_t* error; // empty when it passes
};

class OverRozsahTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(OverRozsahTest, ChecksInclusiveBounds)
{
    const RangeCase& c = GetParam();
    tDataFile doc;
    auto room = tPol::Make<RoomStub>(u"R"_s, &doc);
    // Stays empty when nothing is thrown, which is what the passing rows expect.
    QString message;
    try {
        room->OverRozsah(c.v, c.min, c.max, u"Výška"_s);
    } catch (const ECalcError& e) {
        message = e.message();
    }
    EXPECT_EQ(message, QString::fromUtf16(c.error));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OverRozsahTest, ::testing::Values(
    RangeCase{0,    0, 10, u""},
    RangeCase{10,   0, 10, u""},
    RangeCase{-0.5, 0, 10, u"\"Výška\" je mimo rozsah (0,00 až 10,00) !"},
    RangeCase{10.5, 0, 10, u"\"Výška\" je mimo rozsah (0,00 až 10,00) !"},
    RangeCase{5,    5, 5,  u"\"Výška\" je rovno 5,00 !"},
    RangeCase{4,    5, 5,  u""}
));
// clang-format on

// A kind that calculates: stores a failed range check as its error, never throws it.
class CheckedRoom : public RoomStub
{
public:
    using RoomStub::RoomStub;
    void Vypocet() override
    {
        // Must come first: the base deletes the results of the previous run, so calling it later
        // would delete the ones written below.
        tPol::Vypocet();
        try {
            OverRozsah(ReadFloat(u"Vyska"_s), 1, 10, u"Výška"_s);
            // Reached only when the range check passed. A throw skips both writes, so a failed run
            // leaves neither a new Pv nor a success flag.
            WriteResult(u"Pv"_s, 2 * ReadFloat(u"Vyska"_s));
            WriteResult(u"OkVypocet"_s, true);
        } catch (const ECalcError& e) {
            SetErrorStr(e.message());
        }
    }
    QString GetResult() override { return ErrorStr(); }
};

TEST_F(ObjektyTest, CalculationErrorsAreStoredAsResults)
{
    auto room = tPol::Make<CheckedRoom>(u"R"_s, &doc);
    const QString sec = room->Section();
    // 3 lies within 1 to 10, so the run succeeds and stores twice the height, 6, as Pv.
    room->WriteFloat(u"Vyska"_s, 3);
    room->Vypocet();
    EXPECT_TRUE(room->OkVypocet());
    EXPECT_EQ(Value(sec, u"<Pv>"_s), u"6"_s);
    EXPECT_EQ(Value(sec, u"<OkVypocet>"_s), u"1"_s);

    // 12 is over the upper bound of 10, so the check throws before Pv is written.
    room->WriteFloat(u"Vyska"_s, 12);
    EXPECT_NO_THROW(room->Vypocet());
    EXPECT_FALSE(room->OkVypocet());
    EXPECT_EQ(room->ErrorStr(), u"\"Výška\" je mimo rozsah (1,00 až 10,00) !"_s);
    EXPECT_EQ(Value(sec, u"<Error>"_s), room->ErrorStr());
    // The throw came before the success flag was written, and the start of a calculation leaves
    // none, so this 0 was stored along with the error text.
    EXPECT_EQ(Value(sec, u"<OkVypocet>"_s), u"0"_s);
    EXPECT_EQ(Value(sec, u"<Pv>"_s), u"<none>"_s); // the old result went with the new start

    room->ErrorEx(u"pozor"_s);
    EXPECT_FALSE(room->OkVypocet());
}

TEST_F(ObjektyTest, CalculationStartDeletesResultsAndIntermediatesButNotTheirTypes)
{
    auto room = Room(u"R"_s);
    const QString sec = room->Section();
    room->WriteResult(u"Pv"_s, 1.5);
    // An intermediate is written as an ordinary value; only the asterisks around its name mark it
    // for deletion.
    room->WriteFloat(u"*MaxDelka*"_s, 3.0);
    room->WriteFloat(u"**"_s, 1.0); // too short to be an intermediate
    room->WriteFloat(u"Vstup"_s, 2.0);
    // Stores an error and a failed success flag, so both are present for the start of the
    // calculation to delete.
    room->SetErrorStr(u"chyba"_s);
    room->StopVypocet = true;
    room->Vypocet();

    // A stop is a request that a start cannot undo: the one who asked for it clears it.
    EXPECT_TRUE(room->StopVypocet);
    EXPECT_TRUE(room->ErrorStr().isEmpty());
    for (const char16_t* gone : {u"<Pv>", u"*MaxDelka*", u"<OkVypocet>", u"<Error>"})
        EXPECT_EQ(Value(sec, QString::fromUtf16(gone)), u"<none>"_s) << QString::fromUtf16(gone).toStdString();
    // Type lines are looked up here like ordinary keys, so the marker default shows whether they
    // survived. The input "Vstup" must survive too, as it has no brackets or asterisks.
    for (const char16_t* kept : {u"<Pv>.type", u"*MaxDelka*.type", u"**", u"Vstup"})
        EXPECT_NE(Value(sec, QString::fromUtf16(kept)), u"<none>"_s) << QString::fromUtf16(kept).toStdString();
}

TEST_F(ObjektyTest, FormatVysWritesOneResultPerName)
{
    auto room = Room(u"R"_s);
    const QString sec = room->Section();
    // The names before the bar are paired with the values in order. One value for two names stores
    // PocetHJ and leaves Druhy unwritten, and the returned line still carries the names.
    EXPECT_EQ(room->FormatVys(u"PocetHJ,Druhy|Počet hasicích jednotek=%d"_s, {3}),
              u"PocetHJ,Druhy|Počet hasicích jednotek=3"_s);
    EXPECT_EQ(Value(sec, u"<PocetHJ>"_s), u"3"_s);
    EXPECT_EQ(doc.DataType(sec, u"<PocetHJ>"_s), dtInteger);
    EXPECT_EQ(Value(sec, u"<Druhy>"_s), u"<none>"_s);

    // The stored type follows the value and its specifier: %d gave an integer above, %n gives a
    // float here and %s a string below. The %n also prints two decimals.
    EXPECT_EQ(room->FormatVys(u"pvyp|Požární zatížení pvyp=%n [kg/m2]"_s, {45.25}),
              u"pvyp|Požární zatížení pvyp=45,25 [kg/m2]"_s);
    EXPECT_EQ(doc.DataType(sec, u"<pvyp>"_s), dtFloat);
    room->FormatVys(u"Text|Popis=%s"_s, {u"abc"_s});
    EXPECT_EQ(doc.DataType(sec, u"<Text>"_s), dtString);

    try {
        // Two values for the single name A raise, although fewer values than names are accepted
        // above.
        room->FormatVys(u"A|a=%d b=%d"_s, {1, 2});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Chyba v proměnných!"_s);
    }
    // Without names nothing is written.
    EXPECT_EQ(room->FormatVys(u"Plocha=%n"_s, {2.0}), u"Plocha=2,00"_s);
}

TEST_F(ObjektyTest, FormatVysInVariableNameModeGivesMarkers)
{
    auto room = Room(u"R"_s);
    // The switch belongs to the document's context and not to the room, so it applies to whatever
    // shares this document until it is turned off again.
    ModelContext(*room->Data).TiskJmenPromennych = true;
    // In this mode the names before the bar are dropped and a marker replaces each value. The
    // numbers in the markers equal the type codes: 2 for the integer A and 1 for the float B. The
    // doubled percent sign still becomes a single one.
    const QString line = room->FormatVys(u"A,B|Hodnoty=%d a %4.1n 100%% [m]"_s, {1, 2.0});
    ModelContext(*room->Data).TiskJmenPromennych = false;
    EXPECT_EQ(line, u"Hodnoty=‹A.2› a ‹B.1› 100% [m]"_s);
}

TEST_F(ObjektyTest, ErrorTextPrintsEveryLineAsAnErrorLine)
{
    // The carriage return separates lines, so the error prefix has to be repeated after it and not
    // only put at the start.
    EXPECT_EQ(tPol::ErrorStrToPrint(u"a\rb"_s), u"^E! ! ! ! !  a\r^E! ! ! ! !  b"_s);
}

TEST_F(ObjektyTest, StandardCodes)
{
    // clang-format off
    const struct { int norma, main, konstrukce; } cases[] = {
        {2, 2, 2}, {4, 4, 4}, {33, 33, 2}, {35, 35, 2}, {42, 42, 2}, {45, 45, 4}, {342, 2, 2}, {344, 4, 4},
    };
    // clang-format on
    auto room = Room(u"R"_s);
    // MainNorma folds only 342 to 2 and 344 to 4 and leaves the other codes as they are.
    // NormaKontrukce goes on to either 2 or 4 for each row, so 33 gives 2 and 45 gives 4.
    for (const auto& c : cases) {
        room->Norma = c.norma;
        EXPECT_EQ(room->MainNorma(), c.main) << c.norma;
        EXPECT_EQ(room->NormaKontrukce(), c.konstrukce) << c.norma;
    }
}

TEST_F(ObjektyTest, NamesListHasEveryTypedValueOnce)
{
    PanelStub panel;
    panel.values = {{u"Plocha"_s, u"1"_s}};
    auto room = Room(u"R"_s, &panel);
    // Stored before the room is written, yet it comes last in the expected list, after the name,
    // the GUID and the control's value.
    room->WriteResult(u"Pv"_s, 2.0);
    room->Write();
    const QString list = room->NamesList();
    EXPECT_EQ(list, u"Name.type=3\r\nGUID.type=3\r\nPlocha.type=3\r\n<Pv>.type=1\r\n"_s);
    // Building the list must leave no section with the temporary prefix behind in the document.
    for (qsizetype i = 0; i < doc.Count(); ++i)
        EXPECT_FALSE(doc.SectionName(i).startsWith(u"***TEMP***"_s));
}

// A compartment-like kind with published state flags.
class FlaggedRoom : public RoomStub
{
    Q_OBJECT
    Q_PROPERTY(bool NutnoEPS MEMBER NutnoEPS)
    Q_PROPERTY(int Skupina34 MEMBER Skupina34)
    Q_PROPERTY(double HscMax MEMBER HscMax)

public:
    using RoomStub::RoomStub;
    QString GetLongResult() override
    {
        // Counted so that the test can show that writing the calculation asks for the long result
        // exactly once.
        ++longResults;
        return QString();
    }
    // The flags start with values other than false and zero, so a default written in their place
    // would show.
    bool NutnoEPS = true;
    int Skupina34 = 3;
    double HscMax = 2.5;
    int longResults = 0;
};

TEST_F(ObjektyTest, WriteVypocetWritesThePublishedFlags)
{
    auto room = tPol::Make<FlaggedRoom>(u"R"_s, &doc);
    // The flags are found through their Q_PROPERTY declarations, so each key is the property's
    // name, without the brackets of a result, and the stored type follows the property's type.
    room->WriteVypocet();
    const QString sec = room->Section();
    EXPECT_EQ(room->longResults, 1);
    EXPECT_EQ(Value(sec, u"NutnoEPS"_s), u"1"_s);
    EXPECT_EQ(doc.DataType(sec, u"NutnoEPS"_s), dtBool);
    EXPECT_EQ(Value(sec, u"Skupina34"_s), u"3"_s);
    EXPECT_EQ(doc.DataType(sec, u"Skupina34"_s), dtInteger);
    EXPECT_EQ(Value(sec, u"HscMax"_s), u"2,5"_s);
    // QObject itself declares this property, so every kind inherits it; it is not part of the
    // calculation and must stay out of the section.
    EXPECT_EQ(Value(sec, u"objectName"_s), u"<none>"_s);
}

} // namespace
} // namespace kx

#include "ObjektyTest.moc"
