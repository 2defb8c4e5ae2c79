/*
 * Checks pasting of compartments and rooms from clipboard lines, with stubs in place of the
 * window, the list boxes and the owner. The fixture writes one compartment with two rooms to a
 * data file, ties them together by lists of GUIDs, and only then lets the two list objects read
 * it. Tests build clipboard text with CopyTo, paste it, and compare the counts, the file and what
 * the window stub recorded. A refused paste must leave the file equal to a snapshot taken before
 * it.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"

#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "model/common/Useky.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ListBoxStub;
using test::OwnerStub;
using test::RoomStub;
using test::Snapshot;

class CompartmentStub : public tPol
{
public:
    CompartmentStub(const QString& name, tDataFile* data) : tPol(name, QString::fromUtf16(idUsek), data, nullptr, {}) {}
};

// Records calls instead of acting on them. batches rises on StartCopy and falls on StopCopy, so 0
// after a paste means the calls were paired, also when the paste threw.
class WindowStub : public IUsekyWindow
{
public:
    bool CopyMistnosti() const override { return copyRooms; }
    void StartCopy() override { ++batches; }
    void StopCopy() override { --batches; }
    void CopyMaterial(const QString& from, const QString& to) override { materials.append(from + u'>' + to); }
    void CopyUzavery(const QString&, const QString&) override {}
    void UpdateNazvyUseku(bool) override {}
    bool ApendMistnost(tPol& room) override
    {
        appended.append(room.ReadGUID());
        return true;
    }

    bool copyRooms = true;
    int batches = 0;
    QStringList materials;
    QStringList appended;
};

// Member order matters: the two lists take the addresses of doc, the boxes, owner and window, and
// useky also that of mistnosti, so those are declared first.
class UsekyTest : public ::testing::Test
{
protected:
    UsekyTest()
    {
        owner.forAll = false;
        // A compartment with two rooms.
        auto usek = tPol::Make<CompartmentStub>(u"Úsek 1"_s, &doc);
        QStringList roomGuids;
        // The room objects end with each pass; what remains is the section Write put into doc and
        // the GUID that leads to it.
        for (const QString& name : {u"Kuchyň"_s, u"Sklad"_s}) {
            auto room = tPol::Make<RoomStub>(name, &doc);
            room->Write();
            roomGuids.append(room->GUID());
        }
        usek->WriteStr(u"Místnosti"_s, roomGuids.join(u','));
        usek->Write();
        doc.WriteString(kObjekt, u"Úseky"_s, wsString, usek->GUID());
        doc.WriteString(kObjekt, u"Místnosti"_s, wsString, roomGuids.join(u','));
        // Both lists were constructed while doc was still empty, so they are filled only now that
        // the sections exist.
        mistnosti.Read();
        useky.Read();
    }

    // The clipboard text of the compartment with its rooms, as the window builds it.
    QStringList Clip()
    {
        // The first line tells the kind of content: ClipID(2) for a compartment with its rooms,
        // ClipID(1) for a single room.
        QStringList clip{ClipID(2)};
        useky.rPol(0)->CopyTo(clip);
        for (int i = 0; i < mistnosti.Count(); ++i)
            mistnosti.rPol(i)->CopyTo(clip);
        return clip;
    }

    const QString kObjekt = u"\\Objekt\\"_s;
    tDataFile doc;
    ListBoxStub roomBox, usekBox;
    OwnerStub owner;
    WindowStub window;
    tMistnosti mistnosti{&owner, &window, kObjekt, u"Místnosti"_s, u"Místnost"_s, &doc,
                         [this](const QString& n) -> std::unique_ptr<tPol> { return tPol::Make<RoomStub>(n, &doc); },
                         &roomBox};
    tUseky useky{&owner, &window, &mistnosti, kObjekt, u"Úseky"_s, u"Úsek"_s, &doc,
                 [this](const QString& n) -> std::unique_ptr<tPol> { return tPol::Make<CompartmentStub>(n, &doc); },
                 &usekBox};
};

TEST_F(UsekyTest, PastedCompartmentBringsCopiesOfItsRooms)
{
    owner.answer = u"Úsek 2"_s;
    useky.PastePol(Clip());
    ASSERT_EQ(useky.Count(), 2);
    ASSERT_EQ(mistnosti.Count(), 4);
    EXPECT_EQ(window.batches, 0);
    tPol* copy = useky.rPol(1);
    const QString rooms = copy->ReadStr(u"Místnosti"_s);
    // The copy must name the new rooms at indexes 2 and 3, not the originals whose GUIDs came with
    // the clipboard text.
    EXPECT_EQ(rooms, mistnosti.rPol(2)->GUID() + u',' + mistnosti.rPol(3)->GUID());
    EXPECT_TRUE(window.appended.isEmpty()) << "copied rooms are not added to the selected compartment";
    EXPECT_EQ(window.materials, QStringList{useky.rPol(0)->GUID() + u'>' + copy->GUID()});
    // The lower-case GUID shows that the lookup ignores letter case; an unknown GUID gives -1.
    EXPECT_EQ(useky.UsekByGUID(copy->GUID().toLower()), copy);
    EXPECT_EQ(useky.IndexOfGUID(u"{00000000-0000-0000-0000-000000000000}"_s), -1);
}

TEST_F(UsekyTest, WithoutTheCopyRoomsSettingNoRoomsAndNoRoomList)
{
    window.copyRooms = false;
    owner.answer = u"Úsek 2"_s;
    useky.PastePol(Clip());
    ASSERT_EQ(useky.Count(), 2);
    EXPECT_EQ(mistnosti.Count(), 2);
    // The default comes back only when the key is absent, so a list left empty or still naming the
    // old rooms would fail.
    EXPECT_EQ(doc.ReadString(useky.rPol(1)->Section(), u"Místnosti"_s, u"<none>"_s), u"<none>"_s);
}

TEST_F(UsekyTest, ARoomOutsideTheCompartmentsListUndoesTheWholePaste)
{
    QStringList clip = Clip();
    auto stranger = tPol::Make<RoomStub>(u"Cizí"_s, &doc);
    // Written, copied and deleted again, so the clipboard holds a room that is neither in the
    // document nor in the compartment's list. The object outlives its section and still supplies
    // the GUID for the expected message.
    stranger->Write();
    stranger->CopyTo(clip);
    stranger->Delete();
    mistnosti.wIndex(0);
    mistnosti.ChangePol();
    tPol* selected = mistnosti.AktPol();
    const QStringList before = Snapshot(doc);
    owner.answer = u"Úsek 2"_s;
    try {
        useky.PastePol(clip);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Nenašel jsem \"[\\Místnost\\"_s + stranger->GUID() + u"\\]\""_s);
    }
    EXPECT_EQ(window.batches, 0);
    EXPECT_EQ(mistnosti.Count(), 2);
    EXPECT_EQ(useky.Count(), 1);
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(mistnosti.rIndex(), 0) << "the room selected before the paste is selected again";
    // Compares pointers: the selection must be the same object as before, not one read again from
    // the file.
    EXPECT_EQ(mistnosti.AktPol(), selected);
}

// A compartment whose section lists rooms twice would list the second, unchecked list once the
// first is rewritten with the pasted rooms or dropped without them.
TEST_F(UsekyTest, ASecondRoomListIsRefusedWithOrWithoutTheRooms)
{
    const QString stranger = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s;
    for (const bool copyRooms : {true, false})
        for (const QString& key : {u"Místnosti"_s, u"MÍSTNOSTI"_s}) {
            SCOPED_TRACE(copyRooms);
            SCOPED_TRACE(key.toStdString());
            window.copyRooms = copyRooms;
            QStringList clip = Clip();
            // Finds the compartment's own room list so that the second one can go directly behind
            // it, into the same section. The upper-case spelling must be refused just like the
            // exact one.
            const auto own = std::find_if(clip.begin(), clip.end(), [](const QString& l) { return l.startsWith(u"Místnosti="_s); }) - clip.begin();
            ASSERT_GT(own, 1);
            clip.insert(own + 1, key + u'=' + stranger);
            const QStringList before = Snapshot(doc);
            owner.answer = u"Úsek 2"_s;
            EXPECT_THROW(useky.PastePol(clip), Exception);
            EXPECT_EQ(useky.Count(), 1);
            EXPECT_EQ(mistnosti.Count(), 2);
            EXPECT_EQ(Snapshot(doc), before);
        }
}

TEST_F(UsekyTest, APastedRoomJoinsTheSelectedCompartment)
{
    // Unlike rooms that arrive with a compartment, a room pasted alone is handed to the window
    // through ApendMistnost, so its new GUID is recorded.
    QStringList clip{ClipID(1)};
    mistnosti.rPol(0)->CopyTo(clip);
    owner.answer = u"Kopie"_s;
    mistnosti.PastePol(clip);
    ASSERT_EQ(mistnosti.Count(), 3);
    EXPECT_EQ(window.appended, QStringList{mistnosti.rPol(2)->GUID()});
    EXPECT_EQ(owner.captions.last(), u"Nová místnost"_s);
}

} // namespace
} // namespace kx
