/*
 * Three passes share one list of room and compartment pairs: the first notes the pairs, the second
 * unlinks the rooms, the third links them again in the order of mistnosti.
 */
#include "workspace/document/RepairData.h"

#include "core/text/NumberFormat.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"

#include <QList>
#include <QPair>

namespace kx {

void RepairData(tUseky& useky, tMistnosti& mistnosti, const std::function<void(const QString&)>& hint,
                const std::function<void(tPol& room, tPol& usek)>& move)
{
    // What each room names is read before the lists are emptied, which unlinks the rooms.
    QList<QPair<tMistnost*, tUsek*>> rooms;
    // A compartment that useky does not hold is noted as null, so a stale reference is not
    // followed later.
    for (const tPolItem& item : mistnosti.Items())
        if (auto* room = dynamic_cast<tMistnost*>(item.object))
            rooms.append({room, useky.Holds(room->Usek()) ? dynamic_cast<tUsek*>(room->Usek()) : nullptr});
    for (const tPolItem& item : useky.Items())
        if (auto* usek = dynamic_cast<tUsek*>(item.object)) {
            // Releasing a room changes the compartment's own list, so the loop walks a copy.
            const QList<tPolItem> own = usek->MojeMistnosti();
            for (const tPolItem& room : own)
                if (room.object)
                    usek->ReleaseMistnost(*room.object);
        }

    const int n = static_cast<int>(rooms.size());
    for (int k = 0; k < n; ++k) {
        auto [room, usek] = rooms.at(k);
        if (hint)
            hint(Format(u"Místnost \"%s\" - %d z %d", {room->VisibleName(), k + 1, n}));
        // Such a room was counted in the hint but stays without a compartment.
        if (!usek)
            continue;
        if (move)
            move(*room, *usek);
        else
            usek->ApendMistnost(*room);
    }
}

} // namespace kx
