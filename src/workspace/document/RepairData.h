#pragma once

#include <QString>

#include <functional>

namespace kx {

class tMistnosti;
class tPol;
class tUseky;

// `RepairData`: rebuilds the room lists of all compartments from the rooms themselves. Every
// compartment's own list is emptied, then each room goes into the compartment it names (its
// compartment before the repair). hint gets "Místnost "%s" - %d z %d" for each room; move puts a
// room into its compartment (the window's move, which also recalculates the compartment; without
// it the room is appended).
void RepairData(tUseky& useky, tMistnosti& mistnosti, const std::function<void(const QString&)>& hint = {},
                const std::function<void(tPol& room, tPol& usek)>& move = {});

} // namespace kx
