/*
 * Exercises rooms: how their stored inputs become a fire load record, how they work with the
 * compartment, editor page and opening list around them, and how they are saved, copied and
 * printed. A room is built over a data file, either under a new name or from the GUID of an
 * existing record, and a second object made from the same GUID shows what really reached the
 * document. The compartment and the page are stubs that count or list the calls a room makes to
 * them. Fire load values exist only after SetUsek, the inputs and Vypocet, in that order.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/ProtocolFixture.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "model/common/Budova.h"
#include "model/common/Mistnost.h"
#include "model/common/Osoba.h"

#include <QTemporaryDir>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A compartment as far as its rooms see it.
class UsekStub : public tPol, public IUsekMistnosti
{
public:
    UsekStub(const QString& name, tDataFile* data) : tPol(name, QString::fromUtf16(idUsek), data, nullptr, {}) {}
    // Keeps the name and not the room itself, so the list can still be checked after the room is
    // gone.
    void ReleaseMistnost(tPol& room) override { released.append(room.Name); }
    void UpdateMistnosti() override { ++updates; }
    QStringList released;
    int updates = 0;
};

class PageStub : public IEditorPage
{
public:
    bool IsDocked() const override { return docked; }
    void Dock() override
    {
        docked = true;
        ++docks;
    }
    void HidePage() override
    {
        docked = false;
        ++hides;
    }
    bool docked = false;
    int docks = 0;
    int hides = 0;
};

class MistnostTest : public ::testing::Test
{
protected:
    std::unique_ptr<tMistnost> Room(const QString& name, tOtvory* editorList = nullptr)
    {
        // The fourth argument is the editor page, left out here, and the fifth is the editor's
        // opening list, which Write takes the openings from when it is given.
        return tPol::Make<tMistnost>(name, &doc, nullptr, nullptr, editorList, std::initializer_list<IEditorPanel*>{});
    }
    QString Calculate(tMistnost& room)
    {
        room.Vypocet();
        return room.ErrorStr();
    }
    void Inputs(tMistnost& room, double plocha, double vyska, double pn)
    {
        room.WriteFloat(u"PlochaM"_s, plocha);
        room.WriteFloat(u"VyskaM"_s, vyska);
        room.WriteFloat(u"PNM"_s, pn);
    }

    tDataFile doc;
    std::unique_ptr<UsekStub> usek = tPol::Make<UsekStub>(u"Ú1"_s, &doc);
};

struct LoadCase
{
    bool zHsu;
    bool sOtvory;
    bool schodiste;
    double otvorM;
    double expHs, expSo, expHo;
    bool expSchodiste;
};

class FireLoadTest : public MistnostTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(FireLoadTest, RoomFireLoadRecord)
{
    const LoadCase& c = GetParam();
    auto room = Room(u"Sklad"_s);
    room->SetUsek(usek.get());
    Inputs(*room, 24.5, 3.2, 35);
    room->WriteFloat(u"ANM"_s, 0.9);
    room->WriteFloat(u"StalePsM"_s, 5);
    room->WriteFloat(u"DodatkovePsM"_s, 2.5);
    room->WriteFloat(u"OtvorM"_s, c.otvorM);
    room->WriteFloat(u"SoucinitelOvM"_s, 1.1);
    room->WriteBool(u"SOtvory"_s, c.sOtvory);
    room->WriteFloat(u"So"_s, 4.2);
    room->WriteFloat(u"Ho"_s, 1.8);
    room->WriteBool(u"Schodiste"_s, c.schodiste);
    room->WriteInteger(u"PodlUsekM"_s, 3);
    usek->WriteBool(u"zHsu"_s, c.zHsu);
    usek->WriteFloat(u"HSu"_s, 4.0);

    ASSERT_EQ(Calculate(*room), QString());
    const rRiziko& r = room->Riziko;
    EXPECT_EQ(room->Podlazi, 3);
    EXPECT_DOUBLE_EQ(r.pn, 35);
    EXPECT_DOUBLE_EQ(r.an, 0.9);
    EXPECT_DOUBLE_EQ(r.ps, 7.5);
    EXPECT_DOUBLE_EQ(r.S, 24.5);
    EXPECT_DOUBLE_EQ(r.Sop, c.otvorM);
    EXPECT_DOUBLE_EQ(static_cast<double>(r.n02.ov), 1.1);
    EXPECT_DOUBLE_EQ(r.Hs, c.expHs);
    EXPECT_EQ(r.JeOtvor, c.sOtvory);
    EXPECT_DOUBLE_EQ(r.So, c.expSo);
    EXPECT_DOUBLE_EQ(r.Ho, c.expHo);
    EXPECT_EQ(r.JeSchodiste, c.expSchodiste);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rooms, FireLoadTest, ::testing::Values(
    LoadCase{false, false, false, 0,   3.2, 0,   0,   false},
    LoadCase{true,  false, false, 0,   4.0, 0,   0,   false},
    LoadCase{false, true,  false, 0,   3.2, 4.2, 1.8, false},
    LoadCase{false, false, true,  0,   3.2, 0,   0,   false},
    LoadCase{false, false, true,  1.5, 3.2, 0,   0,   true},
    LoadCase{false, false, false, 1.5, 3.2, 0,   0,   false}
));
// clang-format on

struct ErrorCase
{
    double plocha, vyska, pn;
    bool inUsek;
    const char16_t* error;
};

class RoomErrorTest : public MistnostTest, public ::testing::WithParamInterface<ErrorCase>
{
};

// The first row has valid inputs and fails only for want of a compartment; the others have one and
// leave the area, the height or pn at zero.
TEST_P(RoomErrorTest, CalculationStopsWithTheError)
{
    const ErrorCase& c = GetParam();
    auto room = Room(u"Kancelář"_s);
    if (c.inUsek)
        room->SetUsek(usek.get());
    Inputs(*room, c.plocha, c.vyska, c.pn);
    EXPECT_EQ(Calculate(*room), QString::fromUtf16(c.error));
    EXPECT_FALSE(room->OkVypocet());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rooms, RoomErrorTest, ::testing::Values(
    ErrorCase{20, 3, 40, false, u"Místnost \"Kancelář\" není v žádném úseku! !"},
    ErrorCase{0,  3, 40, true,  u"\"Plocha místnosti\" je rovno 0,00 !"},
    ErrorCase{20, 0, 40, true,  u"\"Výška místnosti\" je rovno 0,00 !"},
    ErrorCase{20, 3, 0,  true,  u"\"pn\" je rovno 0,00 !"}
));
// clang-format on

TEST_F(MistnostTest, CompartmentLinkAndRepresentativeFlag)
{
    auto room = Room(u"A"_s);
    room->SetUsek(usek.get());
    EXPECT_EQ(room->ReadStr(u"NazevUseku"_s), u"Ú1"_s);
    room->SetUsek(nullptr);
    // Leaving the compartment must remove the key, not blank it: its data type has to equal that
    // of a key looked up in an empty file.
    EXPECT_EQ(room->DataType(u"NazevUseku"_s), tDataFile(QStringList()).DataType(u"x"_s, u"y"_s));
    EXPECT_EQ(doc.ReadString(room->Section(), u"NazevUseku"_s, u"<none>"_s), u"<none>"_s);

    room->wZastupce(true);
    EXPECT_TRUE(room->ReadBool(u"Zástupce"_s));
    // A second object over the same record proves that wZastupce wrote the flag to the document,
    // because it reads the flag while being opened.
    auto again = tPol::Make<tMistnost>(room->GUID(), &doc, nullptr, nullptr, nullptr, std::initializer_list<IEditorPanel*>{});
    EXPECT_TRUE(again->JeZastupce());
    EXPECT_FALSE(again->StylZastupce().strikeOut);
    again->NulujZastupce();
    EXPECT_FALSE(again->ReadBool(u"Zástupce"_s));
    EXPECT_TRUE(again->StylZastupce().bold);
    // The strike-out follows the flag: absent while the room is marked, present once NulujZastupce
    // has cleared it.
    EXPECT_TRUE(again->StylZastupce().strikeOut);

    room->SetUsek(usek.get());
    room->Rename(u"B"_s);
    // The count of 1 also shows that the earlier SetUsek calls did not notify the compartment;
    // only the rename did. In the same way the released list below holds just the deleted room,
    // not the earlier detaching.
    EXPECT_EQ(usek->updates, 1);
    room->Delete();
    EXPECT_EQ(usek->released, QStringList{u"B"_s});
    EXPECT_FALSE(doc.SectionExists(room->Section()));
}

TEST_F(MistnostTest, PageIsDockedOnShowAndHidden)
{
    PageStub page;
    {
        // The inner scope destroys the room while the page still exists, which the second hide
        // relies on: Hide makes the first call and the room's destruction the other, hence 2 at
        // the end.
        auto room = tPol::Make<tMistnost>(u"A"_s, &doc, nullptr, &page, nullptr, std::initializer_list<IEditorPanel*>{});
        room->Show();
        // The second Show finds the page docked already and must not dock it again.
        room->Show();
        EXPECT_EQ(page.docks, 1);
        EXPECT_TRUE(room->Active);
        room->Hide();
        EXPECT_FALSE(page.docked);
        EXPECT_FALSE(room->Active);
    }
    EXPECT_EQ(page.hides, 2);
}

TEST_F(MistnostTest, PersonTable)
{
    auto room = Room(u"Sál"_s);
    room->WriteInteger(u"PocetOsob"_s, 30);
    room->WriteInteger(u"PocetOsobN"_s, 2);
    room->WriteInteger(u"PocetOsobO"_s, 3);
    // PocetOsobP is not stored but worked out as 30 - 2 - 3 = 25. The lookup ignores letter case,
    // and a second argument with a placeholder serves as the output format.
    EXPECT_EQ(room->ReadValue(u"pocetosobp"_s, QString()), u"25"_s);
    EXPECT_EQ(room->ReadValue(u"PocetOsobP"_s, u"%d os."_s), u"25 os."_s);
    EXPECT_EQ(room->ReadValue(u"PolTabOsob"_s, QString()), u"-"_s);
    EXPECT_EQ(room->ReadValue(u"Jiny"_s, QString()), QString());

    // The reader of a record's table item: here the record is the item itself.
    tMistnost::SetPolozkaOsoby([](const QString& record) { return record; });
    room->WriteStr(u"Osoby"_s, ToCommaText({u"položka 3\u0001kancelář"_s, u"bez oddělovače"_s, u"\u0001x"_s}), true);
    EXPECT_EQ(room->PolTabOsob(), u"položka 3, konst., konst."_s);
    EXPECT_EQ(room->ReadValue(u"PolTabOsob"_s, u"[%s]"_s), u"[položka 3, konst., konst.]"_s);
    // The reader is static and so shared by all rooms; with none installed even the first item,
    // which has a table entry, falls back to "konst.".
    tMistnost::SetPolozkaOsoby(nullptr);
    EXPECT_EQ(room->PolTabOsob(), u"konst., konst., konst."_s);
    tMistnost::SetPolozkaOsoby([](const QString& record) { return tOsoba(record).zTabulka; });
    room->WriteStr(u"Osoby"_s, ToCommaText({OsobaValue(u"kanceláře"_s, u"4"_s, u"40,00"_s, u"10,00"_s, u"0"_s,
                                                       u"1,00"_s, 0, u"1.1.1\u0001Kanceláře"_s)}), true);
    EXPECT_EQ(room->PolTabOsob(), u"1.1.1"_s);

    EXPECT_FALSE(room->ZadanoObsahem());
    room->WriteStr(u"PnAn"_s, u"a"_s, true);
    EXPECT_TRUE(room->ZadanoObsahem());
}

TEST_F(MistnostTest, OpeningsFollowTheEditorList)
{
    // The comma inside the first name checks the quoting of the comma list. The second entry has
    // numbers such as 1,6 and 2 without padding, so formatting it anew would change the text.
    const QStringList stored{u"okno, jižní\\3,00\\2,00\\2\\1,50\\0"_s, u"dveře\\1,6\\2\\1\\0,8\\0"_s};
    auto room = Room(u"A"_s);
    room->WriteStr(u"Otvory"_s, ToCommaText(stored), true);

    tOtvory editor;
    auto loaded = tPol::Make<tMistnost>(room->GUID(), &doc, nullptr, nullptr, &editor, std::initializer_list<IEditorPanel*>{});
    ASSERT_EQ(loaded->Otvory.size(), 2);
    EXPECT_EQ(loaded->Otvory[0].nNazev, u"okno, jižní"_s);
    loaded->Read();
    ASSERT_EQ(editor.size(), 2);

    // Unchanged openings are written back as the strings they came from.
    loaded->Write();
    EXPECT_EQ(FromCommaText(doc.ReadCommaString(loaded->Section(), u"Otvory"_s, QString())), stored);

    editor.removeFirst();
    tOtvor o;
    o.nNazev = u"kruh"_s;
    o.nTyp = toKruh;
    o.nVyska = 1;
    o.nPocet = 4;
    // A circle of height 1 has the area 3.14 / 4 = 0.785, which appears as 0,79 in the stored
    // string; the last field, 2, is the type toKruh.
    o.nPlocha = tOtvor::PlochaTvaru(o.nTyp, o.nVyska, 0, 0);
    editor.append(o);
    loaded->Write();
    EXPECT_EQ(FromCommaText(doc.ReadCommaString(loaded->Section(), u"Otvory"_s, QString())),
              (QStringList{stored[1], u"kruh\\0,79\\1,00\\4\\0,00\\2"_s}));
    // Write also brings the room's own Otvory in line with the editor: one opening removed and one
    // added leaves two.
    EXPECT_EQ(loaded->Otvory.size(), 2);
}

TEST_F(MistnostTest, BuildingWithRoomsThroughAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(u"stavba.kx"_s);
    QString budovaGUID, roomGUIDs[2];
    {
        tDataFile d;
        auto budova = tPol::Make<tBudova>(u"Objekt A"_s, &d, nullptr, std::initializer_list<IEditorPanel*>{});
        budova->Write();
        EXPECT_EQ(budova->Section(), u"\\Budova\\"_s + budova->GUID() + u"\\"_s);
        EXPECT_TRUE(budova->fUseky.isEmpty() && budova->fMistnosti.isEmpty());
        budovaGUID = budova->GUID();
        tOtvory editor;
        for (int i = 0; i < 2; ++i) {
            auto room = tPol::Make<tMistnost>(Format(u"Místnost %d", {i + 1}), &d, nullptr, nullptr, &editor,
                                              std::initializer_list<IEditorPanel*>{});
            room->Norma = 2;
            // All rooms share this one list, so it is refilled before each Write; otherwise the
            // second room would store the opening of the first. The rooms get "okno 0" once and
            // "okno 1" twice.
            editor = {tOtvor(Format(u"okno %d\\1,00\\1,00\\%d\\1,00\\0", {i, i + 1}))};
            room->Write();
            room->wZastupce(i == 1);
            roomGUIDs[i] = room->GUID();
        }
        // The room objects are gone by now; the document alone carries what they wrote, and the
        // block's end leaves only the file.
        d.SaveToFile(file);
    }
    auto d = tDataFile::CreateFromFile(file);
    auto budova = tPol::Make<tBudova>(budovaGUID, d.get(), nullptr, std::initializer_list<IEditorPanel*>{});
    EXPECT_EQ(budova->Name, u"Objekt A"_s);
    for (int i = 0; i < 2; ++i) {
        auto room = tPol::Make<tMistnost>(roomGUIDs[i], d.get(), nullptr, nullptr, nullptr,
                                          std::initializer_list<IEditorPanel*>{});
        EXPECT_EQ(room->Name, Format(u"Místnost %d", {i + 1}));
        EXPECT_EQ(room->Norma, 2);
        EXPECT_EQ(room->JeZastupce(), i == 1);
        // The openings are there without a call to Read and without an editor list, because the
        // room loads them when it is opened.
        ASSERT_EQ(room->Otvory.size(), 1);
        EXPECT_EQ(room->Otvory[0].nNazev, Format(u"okno %d", {i}));
        EXPECT_EQ(room->Otvory[0].nPocet, i + 1);
    }
}

TEST_F(MistnostTest, CopiedCompartmentNamesTheNewRoomGUIDs)
{
    auto a = Room(u"A"_s);
    auto b = Room(u"B"_s);
    a->WriteStr(u"X"_s, u"1"_s);
    b->WriteStr(u"X"_s, u"1"_s);
    // The compartment's room list, as it stores it, in another case than the rooms' own GUIDs.
    usek->WriteStr(u"Místnosti"_s, ToCommaText({a->GUID().toLower(), b->GUID()}), true);
    QStringList clip;
    usek->CopyTo(clip);
    a->CopyTo(clip);
    b->CopyTo(clip);
    const QString text = clip.join(u'\n');
    // Copying must replace the rooms' GUIDs in the room sections and in the compartment's list
    // alike, whatever the letter case. If the list kept an old GUID, the pasted compartment would
    // point at a room that has no section there.
    EXPECT_FALSE(text.contains(a->GUID(), Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(b->GUID(), Qt::CaseInsensitive));
    tDataFile pasted(clip);
    const QStringList rooms =
        FromCommaText(pasted.ReadCommaString(usek->Section(), u"Místnosti"_s, QString()));
    ASSERT_EQ(rooms.size(), 2);
    for (const QString& g : rooms) {
        EXPECT_TRUE(isGUID(g));
        EXPECT_TRUE(pasted.SectionExists(QString::fromUtf16(idMistnost) + u'\\' + g + u'\\'));
    }
}

TEST_F(MistnostTest, PersonTablePrint)
{
    auto room = Room(u"Sál"_s);
    room->WriteInteger(u"PocetOsob"_s, 10);
    room->WriteInteger(u"PocetOsobO"_s, 1);
    room->WriteInteger(u"PocetOsobN"_s, 2);
    test::ProtocolWindowStub window;
    tTisk prn{window};
    prn.BeginDoc();
    room->PrintHeadTabOsob(prn);
    room->PrintTabOsob(prn);
    // The switch belongs to the context reached through the room's data file, not to the printer,
    // so it is turned off again after the second row.
    ModelContext(*room->Data).TiskJmenPromennych = true;
    room->PrintTabOsob(prn);
    ModelContext(*room->Data).TiskJmenPromennych = false;
    prn.CloseTable();
    prn.EndDoc();
    EXPECT_TRUE(test::plainText(window.doc.document()).contains(u"Tabulka osob v místnostech:"_s));
    const auto tables = test::tablesOf(window.doc.document());
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables[0];
    ASSERT_EQ(t->columns(), 6);
    // The two head lines share the head row.
    ASSERT_EQ(t->rows(), 3);
    const auto row = [t](int r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c)
            cells.append(test::cellParagraphs(t, r, c).join(u' '));
        return cells;
    };
    EXPECT_EQ(row(0), (QStringList{u"Název místnosti"_s, u"Pohyblivé osoby"_s, u"Omez. poh. osoby"_s, u"Nepohyblivé osoby"_s,
                                   u"Celkem osob"_s, u"Položka z tabulky"_s}));
    // The mobile persons are again the remainder, 10 - 1 - 2 = 7, and the dash stands for an empty
    // person table.
    EXPECT_EQ(row(1), (QStringList{u"Sál"_s, u"7"_s, u"1"_s, u"2"_s, u"10"_s, u"-"_s}));
    // In variable-name mode every cell is a variable label.
    EXPECT_EQ(row(2), QStringList(6, QString(QChar::ObjectReplacementCharacter)));
}

} // namespace
} // namespace kx
