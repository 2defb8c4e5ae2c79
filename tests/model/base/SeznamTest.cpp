/*
 * Drives a list of document objects through reading, selecting, creating, moving, renaming,
 * deleting, pasting and the conversion of an older document. The fixture's list shows its items in
 * a stub list box, asks a stub owner for names and confirmations, and keeps the GUIDs and the
 * selected index in one section of the document. A test sets the owner's answers first, acts on
 * the list and then compares the document itself, often as a whole snapshot, because a refused
 * operation must leave no trace. The last test parses and renews clipboard text without a list.
 */
#include "model/ModelFixture.h"
#include "model/base/ModelContext.h"
#include "support/Paths.h"

#include "core/datafile/DataFile.h"
#include "core/datafile/SectionLines.h"
#include "model/base/PasteText.h"
#include "model/base/Seznam.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::CountedGUID;
using test::ItemStub;
using test::ListBoxStub;
using test::OwnerStub;
using test::PanelStub;
using test::RoomStub;
using test::Snapshot;

const QString kObjekt = u"\\Objekt\\"_s;

class SeznamTest : public ::testing::Test
{
protected:
    SeznamTest()
    {
        // The owner answers for names and confirmations, so it has to be in place before a test
        // creates, erases or pastes.
        list.Owner = &owner;
    }

    // Rooms named as listed, stored in the document and read into the list.
    void AddRooms(const QStringList& names)
    {
        QStringList guids;
        for (const QString& name : names) {
            auto room = tPol::Make<RoomStub>(name, &doc, &panel);
            // The local room is gone at the end of each pass; Read can only find what is written
            // to the document here.
            room->Write();
            guids.append(room->GUID());
        }
        // No names give an empty string, which Read takes as an empty list.
        doc.WriteString(kObjekt, u"Místnosti"_s, wsString, guids.join(u','));
        doc.WriteInteger(kObjekt, u"Místnost"_s, 0);
        // Replaces the items of an earlier call, so tests can call this once per case. Sections of
        // rooms from earlier calls are not removed from the document here.
        list.Read();
    }

    // The pattern with %1, %2, ... replaced by the GUIDs of the list's items.
    QString Named(QString pattern) const
    {
        // Goes from the highest number down, because replacing %1 first would also eat the start
        // of %10. The GUIDs are those at the current positions, so an expected text must be built
        // before the list is changed.
        for (int i = list.Count() - 1; i >= 0; --i)
            pattern.replace(u'%' + QString::number(i + 1), list.rPol(i)->GUID());
        return pattern;
    }

    // Takes the captions kept with the items, not the names of the objects, and so shows what the
    // list box user would read.
    QStringList Texts() const
    {
        QStringList out;
        for (const tPolItem& item : list.Items())
            out.append(item.text);
        return out;
    }

    // The list is declared last and thus destroyed first, while the document, panel, box and owner
    // it points to still exist.
    tDataFile doc;
    PanelStub panel;
    ListBoxStub box;
    OwnerStub owner;
    // The factory captures this, so rooms made by the list share the fixture's document and panel.
    tSeznam1 list{nullptr,
                  kObjekt,
                  u"Místnosti"_s,
                  u"Místnost"_s,
                  &doc,
                  [this](const QString& name) -> std::unique_ptr<tPol> { return tPol::Make<RoomStub>(name, &doc, &panel); },
                  &box};
};

TEST_F(SeznamTest, StoredListShowsEachGuidOnceAndClampsTheIndex)
{
    AddRooms({u"A"_s, u"B"_s});
    const QString a = list.rPol(0)->GUID();
    const QString b = list.rPol(1)->GUID();
    // The third entry is the first GUID again in lower case; it must be recognised as the same
    // room and dropped.
    doc.WriteString(kObjekt, u"Místnosti"_s, wsString, a + u',' + b + u',' + a.toLower());
    // clang-format off
    const struct { int stored, selected; } cases[] = {{7, 1}, {-3, 0}, {1, 1}};
    // clang-format on
    for (const auto& c : cases) {
        // With two items the valid indices are 0 and 1, so 7 is pulled down to 1, -3 up to 0, and
        // 1 stays.
        doc.WriteInteger(kObjekt, u"Místnost"_s, c.stored);
        list.Read();
        EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"B"_s}));
        EXPECT_EQ(list.rIndex(), c.selected) << c.stored;
    }
    EXPECT_EQ(list.rPol(2), nullptr);
    EXPECT_EQ(list.rPol(-1), nullptr);

    // The repeated entry and the index out of range disappear from the document only now, when the
    // cleaned list is written.
    list.Write();
    EXPECT_EQ(doc.ReadString(kObjekt, u"Místnosti"_s, {}), a + u',' + b);
    // The default of -5 is no index the list could store, so a missing key cannot pass for a
    // correct one.
    EXPECT_EQ(doc.ReadInteger(kObjekt, u"Místnost"_s, -5), 1);
}

TEST_F(SeznamTest, EntriesWithoutAnObjectStayInTheirPlacesButOutOfTheMembers)
{
    // clang-format off
    const struct { int deleted; QString stored; } cases[] = {
        {-1, u"x,%1,y,%2,%3,z"_s}, {0, u"x,y,%2,%3,z"_s}, {1, u"x,%1,y,%3,z"_s}, {2, u"x,%1,y,%2,z"_s},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        // Every case needs fresh rooms, since the previous one may have deleted a room together
        // with its section.
        AddRooms({u"A"_s, u"B"_s, u"C"_s});
        // Built before the deletion: afterwards %1 to %3 would stand for other rooms or for none.
        const QString stored = Named(c.stored);
        // x, y and z name no object. They are absent from Items and Count, yet the list has to
        // remember where they stood.
        doc.WriteString(kObjekt, u"Místnosti"_s, wsString, Named(u"x,%1,y,%2,%3,z"_s));
        list.Read();
        ASSERT_EQ(list.Count(), 3);
        for (const tPolItem& item : list.Items())
            EXPECT_NE(item.object, nullptr);
        if (c.deleted >= 0) {
            // DeletePol works on the selected item, so the selection comes first.
            list.wIndex(c.deleted);
            list.DeletePol();
        }
        // Deleting index 0 turns x,%1,y,%2,%3,z into x,y,%2,%3,z: only the room's own entry goes,
        // and y still stands before %2.
        list.Write();
        EXPECT_EQ(doc.ReadString(kObjekt, u"Místnosti"_s, {}), stored);
    }
}

TEST_F(SeznamTest, NewNameProposalCountsTheNewItemAndSkipsTakenNumbers)
{
    // The proposal starts at the number of items; a new item counts itself, so the first member
    // of an empty list is number 1.
    // clang-format off
    const struct { QStringList names; QString direct, created; } cases[] = {
        {{}, u"0 místnost"_s, u"1 místnost"_s},
        {{u"0 místnost"_s, u"1 místnost"_s}, u"2 místnost"_s, u"3 místnost"_s},
        {{u"2 místnost"_s, u"3 místnost"_s}, u"4 místnost"_s, u"4 místnost"_s},
        {{u"A"_s, u"3 MÍSTNOST"_s}, u"2 místnost"_s, u"4 místnost"_s},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(u'|').toStdString());
        AddRooms(c.names);
        // For "2 místnost" and "3 místnost" the direct call starts at 2, finds 2 and 3 taken and
        // gives 4; CreatePol starts at 3 and also ends at 4. In the last case "3 MÍSTNOST" blocks
        // number 3 although the case differs.
        EXPECT_EQ(list.GetNameNewPol(), c.direct);
        // The stub collects captions over all cases, and the check below wants exactly one
        // question per creation.
        owner.captions.clear();
        list.CreatePol();
        EXPECT_EQ(list.AktPol()->Name, c.created);
        EXPECT_EQ(owner.captions, QStringList{u"Nová položka"_s});
        // The new item goes to the end and is selected, so its index equals the former count.
        EXPECT_EQ(list.rIndex(), c.names.size());
    }
}

TEST_F(SeznamTest, MovedMemberIsStoredInItsNewPlaceAndStraysKeepTheirs)
{
    // The stored list holds three rooms (1, 2, 3) and entries without an object (x, y, z).
    // clang-format off
    const struct { int from, to; QString stored; QStringList texts; } cases[] = {
        {0, 2, u"x,%2,y,%3,%1,z"_s, {u"B"_s, u"C"_s, u"A"_s}},
        {2, 0, u"x,%3,y,%1,%2,z"_s, {u"C"_s, u"A"_s, u"B"_s}},
        {1, 2, u"x,%1,y,%3,%2,z"_s, {u"A"_s, u"C"_s, u"B"_s}},
        {1, 0, u"x,%2,y,%1,%3,z"_s, {u"B"_s, u"A"_s, u"C"_s}},
        {1, 1, u"x,%1,y,%2,%3,z"_s, {u"A"_s, u"B"_s, u"C"_s}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        AddRooms({u"A"_s, u"B"_s, u"C"_s});
        // Has to be resolved before MovePol, while %1, %2 and %3 still mean A, B and C.
        const QString stored = Named(c.stored);
        doc.WriteString(kObjekt, u"Místnosti"_s, wsString, Named(u"x,%1,y,%2,%3,z"_s));
        list.Read();
        // Kept as a pointer to show that the move carries the same object along and does not make
        // a new one.
        tPol* moved = list.rPol(c.from);
        // The target is the final index of the member. For 0 to 2 the places between the strays
        // are refilled in the new order: x,_,y,_,_,z takes B, C, A. Moving an item to its own
        // place also succeeds and selects it.
        ASSERT_TRUE(list.MovePol(c.from, c.to));
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(list.AktPol(), moved);
        EXPECT_EQ(list.IndexOfGUID(moved->GUID()), c.to);
        // Written at once, without the list's own write.
        EXPECT_EQ(doc.ReadString(kObjekt, u"Místnosti"_s, {}), stored);
        EXPECT_EQ(doc.ReadInteger(kObjekt, u"Místnost"_s, -5), c.to);

        // Saved and opened again, the order and the selection come back.
        QTemporaryDir dir;
        const QString file = dir.filePath(u"poradi.kxc"_s);
        doc.SaveToFile(file);
        auto reopened = tDataFile::CreateFromFile(file);
        // A second list on the reopened document, without a list box. It is declared after the
        // document and so destroyed before it.
        tSeznam1 again{nullptr, kObjekt, u"Místnosti"_s, u"Místnost"_s, reopened.get(),
                       [&](const QString& name) -> std::unique_ptr<tPol> {
                           return tPol::Make<RoomStub>(name, reopened.get(), &panel);
                       },
                       nullptr};
        again.Read();
        QStringList texts;
        for (const tPolItem& item : again.Items())
            texts.append(item.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(again.rIndex(), c.to);
        // Writing back a list that was only read must reproduce the stored text, entries without
        // an object included.
        again.Write();
        EXPECT_EQ(reopened->ReadString(kObjekt, u"Místnosti"_s, {}), stored);
    }
}

TEST_F(SeznamTest, MovingOutsideTheMembersChangesNothing)
{
    AddRooms({u"A"_s, u"B"_s});
    // Selected before the snapshot, so that the selection is part of the state to be kept.
    list.wIndex(1);
    const QStringList before = Snapshot(doc);
    // With two members, 2 is refused as a target too: it is one past the last index, not a way to
    // say "at the end".
    for (const auto& [from, to] : {std::pair{-1, 0}, {0, 2}, {2, 0}, {0, -1}})
        EXPECT_FALSE(list.MovePol(from, to)) << from << " -> " << to;
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(list.rIndex(), 1);
    EXPECT_EQ(Snapshot(doc), before);
}

TEST_F(SeznamTest, CancelledNameLeavesTheListAsItWas)
{
    AddRooms({u"A"_s});
    const QStringList before = Snapshot(doc);
    owner.cancel = true;
    // The new item is already counted when the name is asked for, so a cancelled question has to
    // take it out again and restore the selection.
    EXPECT_THROW(list.CreatePol(), EAbort);
    EXPECT_EQ(Texts(), QStringList{u"A"_s});
    EXPECT_EQ(list.rIndex(), 0);
    EXPECT_EQ(Snapshot(doc), before);
}

TEST_F(SeznamTest, DeletingSelectsTheNewLastItem)
{
    AddRooms({u"A"_s, u"B"_s, u"C"_s});
    list.wIndex(2);
    // Copied now, because the object is freed by the deletion and its section is still needed for
    // the check.
    const QString section = list.AktPol()->Section();
    list.DeletePol();
    EXPECT_EQ(Texts(), (QStringList{u"A"_s, u"B"_s}));
    // Index 2 no longer exists, so the selection falls back to the new last item, 1.
    EXPECT_EQ(list.rIndex(), 1);
    EXPECT_FALSE(doc.SectionExists(section));

    AddRooms({u"Jediná"_s});
    list.wIndex(0);
    // Deletion must work for an object that is not active as well.
    list.AktPol()->Active = false;
    list.DeletePol();
    EXPECT_EQ(list.Count(), 0);
    // An empty list has index -1. AktPol then returns null, while WorkPol throws EAbort, so only
    // callers of AktPol have to test the pointer.
    EXPECT_EQ(list.rIndex(), -1);
    EXPECT_EQ(list.AktPol(), nullptr);
    EXPECT_THROW(list.WorkPol(), EAbort);
}

TEST_F(SeznamTest, AReplacedObjectReachesTheListBox)
{
    // The box keeps the items' objects: after a replacement it must show the new one, never the
    // freed one.
    AddRooms({u"A"_s, u"B"_s});
    const QString guid = list.rPol(1)->GUID();
    // Only an increase is required below; how many notices one replacement sends is left open.
    const int told = box.itemsChanged;
    // The new object carries the GUID of the old one, so lookup by GUID must still lead to index
    // 1.
    list.ReplacePol(1, tPol::Make<RoomStub>(guid, &doc, &panel));
    EXPECT_GT(box.itemsChanged, told);
    EXPECT_EQ(list.IndexOfGUID(guid), 1);
}

TEST_F(SeznamTest, IndexFindsTheFirstItemOfAKeyThroughAddsRenamesAndDeletes)
{
    AddRooms({u"Sklad"_s, u"Kuchyň"_s, u"sklad"_s});
    // Copied because the room is deleted further down and its GUID is looked up afterwards.
    const QString first = list.rPol(0)->GUID();
    // Case is ignored; the first of two equal names wins, as a scan in list order finds it.
    EXPECT_EQ(list.IndexOfObjectName(u"SKLAD"), 0);
    EXPECT_EQ(list.IndexOfGUID(first.toLower()), 0);
    EXPECT_EQ(list.IndexOfObjectName(u"Chodba"), -1);
    EXPECT_TRUE(list.Holds(list.rPol(1)));

    // Renamed through the list, and by the object alone (it reads its name from the document).
    list.wIndex(1);
    list.ChangeName(u"Chodba"_s);
    EXPECT_EQ(list.IndexOfObjectName(u"chodba"), 1);
    EXPECT_EQ(list.IndexOfObjectName(u"Kuchyň"), -1);
    // The list is not told of this change, so a lookup must not rely on names it remembered
    // earlier. Room 0 is still "Sklad" and is found; once it is renamed too, nothing is left under
    // that name.
    list.rPol(2)->Name = u"Dílna"_s;
    EXPECT_EQ(list.IndexOfObjectName(u"sklad"), 0);
    list.rPol(0)->Name = u"Sušárna"_s;
    EXPECT_EQ(list.IndexOfObjectName(u"sklad"), -1);

    // Deleting the first moves the others up.
    list.wIndex(0);
    // After DeletePol this pointer dangles. Holds may compare the address but must not read
    // through it.
    const tPol* deleted = list.AktPol();
    list.DeletePol();
    EXPECT_FALSE(list.Holds(deleted));
    EXPECT_EQ(list.IndexOfGUID(first), -1);
    // "Dílna" stood at 2 and has moved up to 1, so positions kept for lookup have to follow a
    // deletion.
    EXPECT_EQ(list.IndexOfObjectName(u"Dílna"), 1);
    list.CreatePol();
    // Two rooms were left, so the created one is at index 2 and must be found as well.
    EXPECT_EQ(list.IndexOfGUID(list.rPol(2)->GUID()), 2);
}

TEST_F(SeznamTest, ErasingAsksFirstAndRenamingTheSameNameAborts)
{
    AddRooms({u"A"_s});
    owner.yes = false;
    // A refusal returns false and does not throw, unlike a cancelled name.
    EXPECT_FALSE(list.ErasePol());
    EXPECT_EQ(owner.questions, QStringList{u"Opravdu chcete vymazat \"A\""_s});
    EXPECT_EQ(list.Count(), 1);
    // The new name is trimmed before it is compared, so " A " counts as unchanged and aborts,
    // while "B " is stored as "B".
    EXPECT_THROW(list.ChangeName(u" A "_s), EAbort);
    list.ChangeName(u"B "_s);
    EXPECT_EQ(Texts(), QStringList{u"B"_s});
    owner.yes = true;
    EXPECT_TRUE(list.ErasePol());
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(SeznamTest, ChangePolStoresThePreviousObject)
{
    AddRooms({u"A"_s, u"B"_s});
    list.wIndex(0);
    list.ChangePol();
    // Stands for input typed while room A is active. The panel is shared by the rooms, so the
    // value has to be stored for A before B takes over.
    panel.values[u"Plocha"_s] = u"9"_s;
    list.wIndex(1);
    // Selecting with wIndex comes first, then ChangePol completes the switch: it writes the
    // panel's 9 into A's section, makes A inactive and B active, and leaves Old at the new index.
    list.ChangePol();
    EXPECT_EQ(doc.ReadString(list.rPol(0)->Section(), u"Plocha"_s, {}), u"9"_s);
    EXPECT_FALSE(list.rPol(0)->Active);
    EXPECT_TRUE(list.rPol(1)->Active);
    EXPECT_EQ(list.Old, 1);
}

// --- Conversion of an older document ---------------------------------------------------------------

TEST_F(SeznamTest, ConvertsAVersionOneDocument)
{
    auto old = tDataFile::CreateFromFile((kx::test::DataDir() + QStringLiteral("/model/version1/input.kxc")));
    PanelStub p;
    p.values = {{u"Plocha"_s, QString()}};
    tSeznam rooms(kObjekt, u"Místnosti"_s, u"Místnost"_s, old.get(),
                  [&](const QString& name) -> std::unique_ptr<tPol> { return tPol::Make<RoomStub>(name, old.get(), &p); },
                  &box);
    // Has to be set before Read. The rooms then stand in sections called by their names, such as
    // "\Místnost\Sklad A\", and not by GUIDs.
    ModelContext(*old).PrevodVerze = true;
    rooms.Read();
    ASSERT_EQ(rooms.Count(), 2);
    EXPECT_EQ(rooms.rPol(1)->Section(), u"\\Místnost\\Sklad A\\"_s);
    // Gives each room a GUID, moves its section under it and stores the GUIDs in the list. The
    // flag stays set until this is done.
    rooms.PrevedVerzi(1, 2, QString());
    ModelContext(*old).PrevodVerze = false;

    QStringList guids;
    const QStringList names = {u"Kuchyň"_s, u"Sklad A"_s};
    const QStringList areas = {u"12,5"_s, u"30"_s};
    for (int i = 0; i < 2; ++i) {
        tPol* room = rooms.rPol(i);
        guids.append(room->GUID());
        EXPECT_EQ(room->Section(), u"\\Místnost\\"_s + room->GUID() + u"\\"_s);
        // The section must be moved, not copied: one left under the old name would be a second
        // record of the room.
        EXPECT_FALSE(old->SectionExists(u"\\Místnost\\"_s + names[i] + u"\\"_s));
        EXPECT_EQ(old->ReadString(room->Section(), u"Name"_s, {}), names[i]);
        EXPECT_EQ(old->ReadString(room->Section(), u"GUID"_s, {}), room->GUID());
        EXPECT_EQ(old->ReadString(room->Section(), u"Plocha"_s, {}), areas[i]);
    }
    // The list entries must change together with the sections, or the next Read would look for
    // rooms under their old names.
    EXPECT_EQ(old->ReadString(kObjekt, u"Místnosti"_s, {}), guids.join(u','));
    EXPECT_EQ(old->ReadInteger(kObjekt, u"Místnost"_s, -5), 1);
}

// --- Paste ----------------------------------------------------------------------------------------

TEST_F(SeznamTest, PastingARoomTwiceGivesTwoSeparateRooms)
{
    AddRooms({u"Kuchyň"_s});
    // The header line comes first; CopyTo appends the room's sections after it.
    QStringList clip{ClipID(1)};
    list.rPol(0)->CopyTo(clip);
    owner.answer = u"Kopie"_s;
    list.PastePol(clip);
    owner.answer = u"Kopie 2"_s;
    // The same lines are pasted again, so each paste has to draw its own GUID and must not reuse
    // the one from the first.
    list.PastePol(clip);

    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyň"_s, u"Kopie"_s, u"Kopie 2"_s}));
    EXPECT_EQ(list.rIndex(), 2);
    QStringList sections;
    for (int i = 0; i < 3; ++i) {
        tPol* room = list.rPol(i);
        // Compared without case, since GUIDs that differ only in case count as the same object
        // here.
        EXPECT_FALSE(sections.contains(room->Section(), Qt::CaseInsensitive));
        sections.append(room->Section());
        // The GUID stands both in the section's path and as a value inside it, and the two must
        // agree.
        EXPECT_EQ(doc.ReadString(room->Section(), u"GUID"_s, {}), room->GUID());
        EXPECT_EQ(doc.ReadString(room->Section(), u"Name"_s, {}), list.Items()[i].text);
    }
    EXPECT_EQ(list.rPol(0)->Name, u"Kuchyň"_s);
}

TEST_F(SeznamTest, DuplicateKeepsTheValuesButNotTheResults)
{
    AddRooms({u"A"_s});
    tPol* room = list.rPol(0);
    room->WriteStr(u"Popis"_s, u"sklad"_s);
    // Stored under the bracketed key "<Pv>", which is how a copy can tell results from values.
    room->WriteResult(u"Pv"_s, 2.0);
    owner.answer = u"B"_s;
    list.DuplikPol();
    tPol* copy = list.AktPol();
    ASSERT_NE(copy, room);
    EXPECT_NE(copy->GUID(), room->GUID());
    EXPECT_EQ(copy->ReadStr(u"Popis"_s), u"sklad"_s);
    EXPECT_EQ(doc.ReadString(copy->Section(), u"<Pv>"_s, u"<none>"_s), u"<none>"_s);
}

class ItemListTest : public ::testing::Test
{
protected:
    // The document is captured by reference and must outlive the list; the owner GUID is captured
    // by value because the list calls the factory after this method has returned. The list gets no
    // owner object, so the tests supply names through NewName.
    std::unique_ptr<tSeznam> ItemsOf(tDataFile& d, const QString& ownerGuid)
    {
        return std::make_unique<tSeznam>(
            ownerGuid, u"Polozky"_s, u"Polozka"_s, &d,
            [&d, ownerGuid](const QString& name) -> std::unique_ptr<tPol> {
                return tPol::Make<ItemStub>(name, ownerGuid, &d);
            },
            &box);
    }

    ListBoxStub box;
    const QString o1 = u"{11111111-1111-1111-1111-111111111111}"_s;
    const QString o2 = u"{22222222-2222-2222-2222-222222222222}"_s;
};

TEST_F(ItemListTest, ACopyFromAnotherDocumentMovesUnderTheReceivingOwner)
{
    tDataFile source;
    auto item = tPol::Make<ItemStub>(u"Cesta 1"_s, o1, &source);
    // An ordinary value that happens to hold the owner's GUID, to show that the mapping is not
    // limited to the section path.
    item->WriteStr(u"Ref"_s, o1);
    item->Write();
    QStringList clip{ClipID(4)};
    item->CopyTo(clip);

    tDataFile target;
    auto items = ItemsOf(target, o2);
    // Takes the place of the question for a name and serves one paste only: it is empty again
    // afterwards.
    items->NewName = u"Cesta A"_s;
    int n = 0;
    // A counting source makes the new GUIDs predictable. The owner is mapped from o1 to o2 without
    // drawing one, so the item gets number 1.
    items->GUIDSource = [&n] { return CountedGUID(++n); };
    items->PastePol(clip);

    ASSERT_EQ(items->Count(), 1);
    const QString section = u"\\Cesta\\"_s + o2 + u"\\"_s + CountedGUID(1) + u"\\"_s;
    EXPECT_EQ(items->rPol(0)->Section(), section);
    EXPECT_EQ(target.ReadString(section, u"GUID"_s, {}), CountedGUID(1));
    EXPECT_EQ(target.ReadString(section, u"Name"_s, {}), u"Cesta A"_s);
    // Owner GUIDs are mapped wherever they stand.
    EXPECT_EQ(target.ReadString(section, u"Ref"_s, {}), o2);
    EXPECT_TRUE(items->NewName.isEmpty());

    // Without the header the owner stays as it was; only the object's own GUID is renewed.
    clip.removeFirst();
    // A new list on the same document. The counter runs on, so this item gets number 2, and its
    // section stays under o1 although the list belongs to o2.
    auto other = ItemsOf(target, o2);
    other->NewName = u"Cesta B"_s;
    other->GUIDSource = [&n] { return CountedGUID(++n); };
    other->PastePol(clip);
    const QString kept = u"\\Cesta\\"_s + o1 + u"\\"_s + CountedGUID(2) + u"\\"_s;
    EXPECT_EQ(target.ReadString(kept, u"GUID"_s, {}), CountedGUID(2));
}

// --- Hostile clipboard texts -----------------------------------------------------------------------

struct HostileCase
{
    const char* what;
    const char16_t* text; // lines separated by "\n"; %G stands for the copied room's GUID
};

class HostilePasteTest : public SeznamTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(HostilePasteTest, ChangesNothing)
{
    AddRooms({u"Kuchyň"_s});
    // Brings the stored list into the form that Write gives it before the snapshot is taken.
    list.Write();
    const QString g = u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"_s;
    QString text = QString::fromUtf16(GetParam().text);
    // %G becomes a GUID that no object in the document has, %E the GUID of the existing room.
    text.replace(u"%G"_s, g).replace(u"%E"_s, list.rPol(0)->GUID());
    const QStringList before = Snapshot(doc);
    const QStringList texts = Texts();
    // An answer is ready, so the exception expected below cannot come from a missing name.
    owner.answer = u"Nový"_s;

    // Splitting at LF alone leaves a CR inside its line, which the case with a line break in a
    // value depends on. The empty text arrives as a list with one empty line.
    EXPECT_THROW(list.PastePol(text.split(u'\n')), Exception) << GetParam().what;
    EXPECT_EQ(Snapshot(doc), before) << GetParam().what;
    EXPECT_EQ(Texts(), texts) << GetParam().what;
    EXPECT_EQ(list.rIndex(), 0);
    EXPECT_TRUE(owner.captions.isEmpty()) << "nothing is asked before the text is checked";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostilePasteTest, ::testing::Values(
    HostileCase{"second object section", u"Kalorix: SeznamID=00000001\n[\\Místnost\\%G\\]\nGUID=%G\nName=X\n[\\Objekt\\]\nMístnosti=\nTisky=0"},
    HostileCase{"desktop section",       u"Kalorix: SeznamID=00000001\n[\\Místnost\\%G\\]\nGUID=%G\n[\\Desktop\\]\nverze=1"},
    HostileCase{"only a foreign section", u"[\\Objekt\\]\nGUID=%G"},
    HostileCase{"unknown kind",          u"[\\Místnost\\%G\\]\nGUID=%G\n[\\Jiné\\%G\\]\nGUID=%G"},
    HostileCase{"section without GUID",  u"[\\Místnost\\%G\\]\nName=X"},
    HostileCase{"GUID of another name",  u"[\\Místnost\\%G\\]\nGUID=%E"},
    HostileCase{"GUID twice",            u"[\\Místnost\\%G\\]\nGUID=%G\n[\\Cesta\\%E\\%G\\]\nGUID=%G"},
    HostileCase{"GUID twice, other case", u"[\\Místnost\\%G\\]\nGUID=%G\nGUID={6f9619ff-8b86-d011-b42d-00c04fc964ff}"},
    HostileCase{"path trick",            u"[\\Místnost\\..\\..\\Objekt\\]\nGUID=%G"},
    HostileCase{"doubled backslash",     u"[\\Místnost\\\\%G\\]\nGUID=%G"},
    HostileCase{"other kind than list",  u"Kalorix: SeznamID=00000002\n[\\Úsek\\%G\\]\nGUID=%G"},
    HostileCase{"truncated header",      u"Kalorix: SeznamID=00000001\n[\\Místnost\\{6F9619FF-8B86"},
    HostileCase{"truncated GUID",        u"[\\Místnost\\%G\\]\nName=X\nGUID={6F9619FF-8B86-D0"},
    HostileCase{"truncated line",        u"[\\Místnost\\%G\\]\nGUID=%G\nPlocha"},
    HostileCase{"header only",           u"Kalorix: SeznamID=00000001"},
    HostileCase{"empty text",            u""},
    HostileCase{"line break in a value",  u"[\\Místnost\\%G\\]\nGUID=%G\nPopis=a\r[\\Objekt\\]\rTisky=0"},
    HostileCase{"text before sections",  u"Plocha=1\n[\\Místnost\\%G\\]\nGUID=%G"}
));
// clang-format on

TEST_F(SeznamTest, APastedGuidOfAnExistingObjectIsRenewedAndLeavesItAlone)
{
    AddRooms({u"Kuchyň"_s});
    tPol* room = list.rPol(0);
    room->WriteStr(u"Plocha"_s, u"5"_s);
    const QString g = room->GUID();
    // A copy of the section's lines, to prove that the existing room is not overwritten by the
    // pasted 99.
    const QStringList own = doc.FindSection(room->Section()).Lines();
    owner.answer = u"Nový"_s;
    // The text names a room already in the document. The paste gets a new GUID, so the values land
    // in a second section.
    list.PastePol({u"[\\Místnost\\"_s + g + u"\\]"_s, u"GUID="_s + g, u"Plocha=99"_s});
    EXPECT_EQ(doc.FindSection(room->Section()).Lines(), own);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list.rPol(1)->GUID(), g);
    EXPECT_EQ(list.rPol(1)->ReadStr(u"Plocha"_s), u"99"_s);
}

TEST_F(SeznamTest, APasteWhoseObjectCannotBeMadeLeavesTheDocumentAsItWas)
{
    AddRooms({u"Kuchyň"_s});
    QStringList clip{ClipID(1)};
    list.rPol(0)->CopyTo(clip);
    const QStringList before = Snapshot(doc);
    int calls = 0;
    // Replaced only after the room was read and copied, so the count covers the calls of the paste
    // alone.
    list.NewPol = [&](const QString& name) -> std::unique_ptr<tPol> {
        if (++calls > 1) // the probe passes, the pasted object fails
            KX_THROW(Exception, u"nelze"_s);
        return tPol::Make<RoomStub>(name, &doc, &panel);
    };
    owner.answer = u"Kopie"_s;
    // The failure comes after the name is answered and the probe has passed, so whatever was
    // written by then has to be taken back.
    EXPECT_THROW(list.PastePol(clip), Exception);
    EXPECT_EQ(Snapshot(doc), before);
    EXPECT_EQ(Texts(), QStringList{u"Kuchyň"_s});
    EXPECT_EQ(list.rIndex(), 0);
}

TEST_F(SeznamTest, InsertWithoutAskingLastsForThePasteOnly)
{
    AddRooms({u"Kuchyň"_s});
    QStringList clip{ClipID(1)};
    list.rPol(0)->CopyTo(clip);
    owner.forAll = true;
    list.PastePol(clip);
    // The answer is remembered with the document, which is why the second paste does not ask.
    EXPECT_TRUE(ModelContext(doc).ForAll);
    list.PastePol(clip); // no second question
    EXPECT_EQ(owner.captions.size(), 1);
    // Unasked pastes keep the copied name, so a list may hold several rooms of one name; their
    // GUIDs tell them apart.
    EXPECT_EQ(Texts(), (QStringList{u"Kuchyň"_s, u"Kuchyň"_s, u"Kuchyň"_s}));
    owner.forAll = false;
    // Creating asks again in spite of the flag and clears it: two questions in all, one for the
    // first paste and one here.
    list.CreatePol();
    EXPECT_FALSE(ModelContext(doc).ForAll);
    EXPECT_EQ(owner.captions.size(), 2);
}

TEST(PasteTextTest, ParsesACopyAndRenewsEveryObjectOnce)
{
    const QString u = u"{AAAAAAAA-0000-0000-0000-000000000001}"_s;
    const QString v = u"{BBBBBBBB-0000-0000-0000-000000000002}"_s;
    // The second section names its parent in lower case and a blank line separates the two;
    // neither may keep the parts from being recognised as one copy.
    const QStringList clip = {ClipID(2),
                              u"[\\Úsek\\"_s + u + u"\\]"_s,
                              u"Name=Úsek 1"_s,
                              u"GUID="_s + u,
                              u"<Pv>=3"_s,
                              QString(),
                              u"[\\Varianta cesty\\"_s + u.toLower() + u"\\"_s + v + u"\\]"_s,
                              u"GUID="_s + v};
    tPasteText text = ParsePaste(clip);
    // The path of the first section is the one to be replaced, and the object's own GUID is its
    // last part.
    EXPECT_EQ(text.oldPath, u"\\Úsek\\"_s + u + u"\\"_s);
    EXPECT_EQ(text.OldGUID(), u);
    EXPECT_EQ(text.FirstName(), u"Úsek 1"_s);
    ASSERT_EQ(text.sections.size(), 2U);

    // Text split at LF alone reads the same.
    QStringList crlf = clip;
    for (QString& line : crlf)
        line += u'\r';
    EXPECT_EQ(ParsePaste(crlf).Lines(), text.Lines());

    int n = 0;
    // The new path already holds number 1, and the first draw from the source gives the same
    // number, so the first object becomes 1 and the second 2. The parent is replaced in the second
    // path despite its other case. "<Pv>=3" stays: renewing does not drop results.
    RenewPaste(text, u"\\Úsek\\"_s + CountedGUID(1) + u"\\"_s, [&n] { return CountedGUID(++n); });
    EXPECT_EQ(text.Lines(), (QStringList{u"[\\Úsek\\"_s + CountedGUID(1) + u"\\]"_s, u"Name=Úsek 1"_s,
                                         u"GUID="_s + CountedGUID(1), u"<Pv>=3"_s,
                                         u"[\\Varianta cesty\\"_s + CountedGUID(1) + u"\\"_s + CountedGUID(2) + u"\\]"_s,
                                         u"GUID="_s + CountedGUID(2)}));
}

} // namespace
} // namespace kx
