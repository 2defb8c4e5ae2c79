/*
 * Puts the room lists of an example document out of step with the compartment each room names,
 * runs RepairData and checks that the two sides agree again. One room is listed by two
 * compartments and another by none. The repair works through two callbacks: one collects progress
 * texts, the other appends the room it is given to the given compartment and counts the call. The
 * final state is read back by scanning every compartment's list.
 */
#include "workspace/document/RepairData.h"

#include "support/Examples.h"

#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/document/Dokument.h"
#include "standards/StandardsTables.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Compartments holding each room.
QList<tUsek*> Holders(tDokument& doc, tPol* room)
{
    // A compartment is added once per matching entry, so a room listed twice in one compartment
    // also fails the comparisons with a single holder.
    QList<tUsek*> holders;
    for (const tPolItem& item : doc.Useky().Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object))
            for (const tPolItem& own : usek->MojeMistnosti())
                if (own.object == room)
                    holders.append(usek);
    return holders;
}

TEST(RepairData, EachRoomEndsInExactlyTheCompartmentItNames)
{
    (void)StandardsTables::instance();
    auto doc = tDokument::Open(test::ExampleDocument(u"kancelare"_s));
    ASSERT_GE(doc->Useky().Count(), 2);
    auto* first = dynamic_cast<tUsek*>(doc->Useky().rPol(0));
    auto* second = dynamic_cast<tUsek*>(doc->Useky().rPol(1));
    ASSERT_TRUE(first && second);
    ASSERT_GE(second->PocMistnosti(), 2);

    // A room that two compartments list (it names the first), and one that names the second but
    // is missing from its list.
    auto* shared = dynamic_cast<tMistnost*>(second->MojeMistnosti().at(0).object);
    auto* missing = dynamic_cast<tMistnost*>(second->MojeMistnosti().at(1).object);
    ASSERT_TRUE(shared && missing);
    first->ApendMistnost(*shared);
    second->ReleaseMistnost(*missing);
    // Set after the release, so the room names the second compartment whatever the release did to
    // its owner.
    missing->SetUsek(second);
    ASSERT_EQ(Holders(*doc, shared).size(), 2);
    ASSERT_TRUE(Holders(*doc, missing).isEmpty());

    QStringList hints;
    int moves = 0;
    RepairData(doc->Useky(), doc->Mistnosti(), [&](const QString& h) { hints << h; },
               [&](tPol& room, tPol& usek) {
                   ++moves;
                   dynamic_cast<tUsek&>(usek).ApendMistnost(room);
               });

    const int n = static_cast<int>(doc->Mistnosti().Count());
    ASSERT_EQ(hints.size(), n);
    // The second arg fills both %2 places: with 12 rooms the last hint ends in "12 z 12".
    EXPECT_EQ(hints.last(), u"Místnost \"%1\" - %2 z %2"_s.arg(doc->Mistnosti().rPol(n - 1)->VisibleName()).arg(n));
    int placed = 0;
    for (int i = 0; i < n; ++i) {
        auto* room = dynamic_cast<tMistnost*>(doc->Mistnosti().rPol(i));
        ASSERT_TRUE(room);
        const QList<tUsek*> holders = Holders(*doc, room);
        if (room->Usek()) {
            ++placed;
            EXPECT_EQ(holders, QList<tUsek*>{static_cast<tUsek*>(room->Usek())}) << room->Name.toStdString();
        } else {
            EXPECT_TRUE(holders.isEmpty());
        }
    }
    // Rooms already in the right list are moved too; rooms naming no compartment are not.
    EXPECT_EQ(moves, placed);
    EXPECT_EQ(Holders(*doc, shared), QList<tUsek*>{first});
    EXPECT_EQ(Holders(*doc, missing), QList<tUsek*>{second});
}

} // namespace
} // namespace kx
