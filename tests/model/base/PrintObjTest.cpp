/*
 * Checks how print objects turn a room's stored values into printed text, first one value at a
 * time and then through the room's own listing. The fixture ties one document, one list of print
 * objects and one room together; a test registers objects with AddPrintObject or AddCustomObject,
 * writes values into the room and reads the text back through Value. The protocol tests at the end
 * send such objects through Print and through the sequence BeginShortPrint, ShortPrint,
 * EndShortprint into a stub window and examine the finished document.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/ProtocolFixture.h"
#include "core/text/NumberFormat.h"
#include "model/base/PrintObj.h"
#include "standards/Values.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::RoomStub;

// An editor control as far as a print object sees it.
class ControlStub : public IPrintControl
{
public:
    ControlStub(tPrintCtrl kind, QStringList items = {}) : fKind(kind), fItems(std::move(items)) {}
    tPrintCtrl PrintKind() const override { return fKind; }
    // QStringList::value gives an empty string for an index outside the list, so a stored choice
    // of 9 yields an empty caption, not an out-of-range access.
    QString ItemCaption(int index) const override { return fItems.value(index); }

private:
    tPrintCtrl fKind;
    QStringList fItems;
};

class PrintObjTest : public ::testing::Test
{
protected:
    PrintObjTest()
    {
        LoadPrintSubst();
        room = tPol::Make<RoomStub>(u"Sklad"_s, &doc);
        // Matched against the numbers in braces at the end of a registration: with 2 here, the
        // input listing takes an object registered for {2} and leaves out one registered for {4}.
        room->Norma = 2;
        room->PrintObjects = &po;
    }
    // Needs at least one object in the list. Several tests keep the reference while they add more
    // objects, so po has to leave existing objects where they are.
    const tPrintObj& Last() const { return po[po.Count() - 1]; }

    // Members are destroyed in reverse order, so the room goes first, while the document and the
    // list it points to still exist.
    tDataFile doc;
    tPrintObjects po;
    std::unique_ptr<RoomStub> room;
};

TEST_F(PrintObjTest, CaptionsAreCleanedAndKindsFollowTheControl)
{
    ControlStub edit(pcEdit);
    ControlStub check(pcCheckBox);
    // The caption loses both its bracketed unit and the colon: "Plocha [m2]:" becomes "Plocha".
    AddPrintObject(po, u"S"_s, u"Plocha [m2]:"_s, u"Plocha|S"_s, u"[m2]"_s, MainTab, &edit, {2, 4});
    EXPECT_EQ(Last().LongPopis, u"Plocha"_s);
    EXPECT_EQ(Last().Typ, pcEdit);
    // The accelerator mark & goes as well as the colon.
    AddPrintObject(po, u"SHZ"_s, u"&Stabilní hasicí zařízení:"_s, u"SHZ"_s, u"[-]"_s, MainTab, &check, {2});
    EXPECT_EQ(Last().LongPopis, u"Stabilní hasicí zařízení"_s);
    EXPECT_EQ(Last().Rozmer, QString()); // choices have no unit
    EXPECT_EQ(Last().Typ, pcCheckBox);
    // Without a control the name decides the kind: the bracketed "<Pv>" is a result, "Name" the
    // name. The caption also gets a capital first letter.
    AddPrintObject(po, u"<Pv>"_s, u"výsledek"_s, QString(), QString(), MainTab, nullptr, {2});
    EXPECT_EQ(Last().Typ, pcResult);
    EXPECT_EQ(Last().LongPopis, u"Výsledek"_s);
    AddPrintObject(po, u"Name"_s, u"Název"_s, QString(), QString(), MainTab, nullptr, {2});
    EXPECT_EQ(Last().Typ, pcName);
    AddCustomObject(po, u"X"_s, u"X"_s, QString(), QString(), MainTab, [](tPol&) { return u"x"_s; }, {2});
    EXPECT_EQ(Last().Typ, pcCustom);
}

struct CheckCase
{
    bool ticked;
    const char16_t* format;
    const char16_t* expected;
};

class CheckBoxValueTest : public PrintObjTest, public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(CheckBoxValueTest, PrintsTheChosenText)
{
    ControlStub check(pcCheckBox);
    AddPrintObject(po, u"SHZ"_s, u"SHZ"_s, QString(), QString(), MainTab, &check, {2});
    // Written after the registration: Value reads the room when it is called, not when the object
    // is added.
    room->WriteBool(u"SHZ"_s, GetParam().ticked);
    // A bar in the format separates the ticked text from the unticked one, so "je|není" prints
    // "není" for false. With %s the word ano or ne is filled in, and with %n the plain word is
    // still printed.
    EXPECT_EQ(Last().Value(*room, QString::fromUtf16(GetParam().format)), QString::fromUtf16(GetParam().expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CheckBoxValueTest, ::testing::Values(
    CheckCase{true,  u"",             u"ano"},
    CheckCase{false, u"",             u"ne"},
    CheckCase{true,  u"je|není",      u"je"},
    CheckCase{false, u"je|není",      u"není"},
    CheckCase{true,  u"SHZ %s",       u"SHZ ano"},
    CheckCase{false, u"SHZ %s",       u"SHZ ne"},
    CheckCase{true,  u"%n",           u"ano"}
));
// clang-format on

TEST_F(PrintObjTest, ChoicesPrintTheirCaptionsInLowerCaseUnlessAbbreviated)
{
    // Cleaning and lower-casing work together: "&Hořlavé látky:" prints as "hořlavé látky", while
    // EPS and B2 keep their capitals. Only the first letter changes, so "Hořlavý Druh" in the
    // group keeps its second capital.
    ControlStub combo(pcComboBox, {u"EPS"_s, u"&Hořlavé látky:"_s, u"B2"_s});
    ControlStub group(pcRadioGroup, {u"Nehořlavý"_s, u"Hořlavý Druh"_s});
    AddPrintObject(po, u"Druh"_s, u"Druh"_s, QString(), QString(), MainTab, &combo, {2});
    const tPrintObj& c = Last();
    AddPrintObject(po, u"Konstrukce"_s, u"Konstrukce"_s, QString(), QString(), MainTab, &group, {2});
    const tPrintObj& g = Last();
    // clang-format off
    const struct { int index; QString combo, group; } cases[] = {
        {0, u"EPS"_s,          u"nehořlavý"_s},
        {1, u"hořlavé látky"_s, u"hořlavý Druh"_s},
        {2, u"B2"_s,           QString()},
        {9, QString(),         QString()},     // an index outside the items prints nothing
    };
    // clang-format on
    for (const auto& k : cases) {
        // A choice is stored as the index of its item. Index 2 is the last item of the combo but
        // already past the two items of the group, which then prints nothing.
        room->WriteInteger(u"Druh"_s, k.index);
        room->WriteInteger(u"Konstrukce"_s, k.index);
        EXPECT_EQ(c.Value(*room), k.combo) << k.index;
        EXPECT_EQ(g.Value(*room), k.group) << k.index;
    }
    room->WriteInteger(u"Druh"_s, 1);
    EXPECT_EQ(c.Value(*room, u"(%s)"_s), u"(hořlavé látky)"_s);
}

TEST_F(PrintObjTest, CustomValuesFollowTheFormatWhenTheyCan)
{
    // Captured by reference, so each case changes what the registered function returns without
    // registering it again.
    QString value;
    AddCustomObject(po, u"X"_s, u"X"_s, QString(), QString(), MainTab, [&value](tPol&) { return value; }, {2});
    const tPrintObj& x = Last();
    // clang-format off
    const struct { QString value, format, expected; } cases[] = {
        {u"12,5"_s,                    u"%n"_s,     u"12,50"_s},
        {FloatToStr(cNeniHodnota),     u"%n"_s,     u"-"_s},
        {FloatToStr(-cNeniHodnota),    u"%n"_s,     u"-"_s},
        {u"abc"_s,                     u"%n"_s,     u"abc"_s},    // does not convert: unformatted
        {u"7"_s,                       u"%2.2d"_s,  u"07"_s},
        {u"Hořlavé"_s,                 u"[%s]"_s,   u"[hořlavé]"_s},
        {QString(),                    u"%n"_s,     QString()},
    };
    // clang-format on
    for (const auto& k : cases) {
        // The returned text is converted to a number where the format wants one: "12,5" becomes
        // "12,50" and "7" becomes "07". The no-value constant prints a dash with either sign, and
        // an empty text stays empty whatever the format. Under %s the text is lower-cased as a
        // choice is.
        value = k.value;
        EXPECT_EQ(x.Value(*room, k.format), k.expected) << k.value.toStdString();
    }
}

TEST_F(PrintObjTest, VariableNameModePrintsMarkers)
{
    ControlStub edit(pcEdit);
    ControlStub check(pcCheckBox);
    room->WriteFloat(u"S"_s, 1.0);
    AddPrintObject(po, u"S"_s, u"Plocha"_s, QString(), QString(), MainTab, &edit, {2});
    const tPrintObj& s = Last();
    AddPrintObject(po, u"SHZ"_s, u"SHZ"_s, QString(), QString(), MainTab, &check, {2});
    const tPrintObj& b = Last();
    AddPrintObject(po, u"<Pv>"_s, u"Pv"_s, QString(), QString(), MainTab, nullptr, {2});
    const tPrintObj& r = Last();
    // The flag is set through a temporary ModelContext and still holds in the calls below, so it
    // lives with the document.
    ModelContext(*room->Data).TiskJmenPromennych = true;
    // The stored 1.0 does not show. Objects with a control carry a number after the marker, the
    // result has none.
    EXPECT_EQ(s.Value(*room), u"‹S›.1"_s);
    EXPECT_EQ(b.Value(*room), u"‹SHZ›.3"_s);
    EXPECT_EQ(r.Value(*room), u"‹<Pv>›"_s);
    ModelContext(*room->Data).TiskJmenPromennych = false;
}

TEST_F(PrintObjTest, FormatPrintLine)
{
    // The value is trimmed and set between a pair of ^B marks, with the unit after a second tab.
    // An empty value and unit end the line at the first tab, without an empty ^B pair.
    EXPECT_EQ(tPol::FormatPrint(u"Plocha"_s, u" 12,5 "_s, u"[m2]"_s), u"^NPlocha\t^B12,5^B\t[m2]"_s);
    EXPECT_EQ(tPol::FormatPrint(u"Plocha"_s, QString(), QString()), u"^NPlocha\t"_s);
}

class PrintProtocolTest : public PrintObjTest
{
protected:
    // Declared before tisk, which is constructed with a reference to it.
    test::ProtocolWindowStub window;
    tTisk tisk{window};
    QString Text() { return test::plainText(window.doc.document()); }
};

TEST_F(PrintProtocolTest, InputListingKeepsToTheStandardsButTheSummaryDoesNot)
{
    ControlStub edit(pcEdit);
    // Of the three objects only S gets into the listing: H is registered for standard 4 alone, and
    // E has no stored value.
    AddPrintObject(po, u"S"_s, u"Plocha"_s, u"Plocha"_s, u"[m2]"_s, MainTab, &edit, {2});
    AddPrintObject(po, u"H"_s, u"Výška"_s, u"Výška"_s, u"[m]"_s, MainTab, &edit, {4});
    AddPrintObject(po, u"E"_s, u"Prázdná"_s, u"Prázdná"_s, QString(), MainTab, &edit, {2});
    room->WriteStr(u"S"_s, u"12,5"_s);
    room->WriteStr(u"H"_s, u"3"_s);
    room->Print(tisk);
    const QString text = Text();
    EXPECT_TRUE(text.contains(u"Sklad"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Plocha"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"12,5"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Výška"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"Prázdná"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Výsledky výpočtu:"_s)) << text.toStdString();

    // The three calls belong together in this order and write into the window that already holds
    // the listing; the single table found below is theirs.
    room->BeginShortPrint(tisk);
    room->ShortPrint(tisk);
    room->EndShortprint(tisk);
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    // The head holds two lines (captions, units), then the object's row.
    ASSERT_EQ(tables[0]->rows(), 2);
    ASSERT_EQ(tables[0]->columns(), 3);
    // H was left out of the listing but has a column here, with its caption and unit as two
    // paragraphs of one head cell.
    EXPECT_EQ(test::cellParagraphs(tables[0], 0, 1), (QStringList{u"Výška"_s, u"[m]"_s}));
    EXPECT_EQ(test::cellParagraphs(tables[0], 1, 1), QStringList{u"3"_s});

    // Tisky is a set of bits, and one shared bit is enough: poVstupy alone is not printed,
    // poVstupy together with poRiziko is.
    doc.WriteInteger(u"\\Objekt\\"_s, u"Tisky"_s, poRiziko);
    EXPECT_FALSE(room->Printed(poVstupy));
    EXPECT_TRUE(room->Printed(poRiziko | poVstupy));
}

} // namespace
} // namespace kx
