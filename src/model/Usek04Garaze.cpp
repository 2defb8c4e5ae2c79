#include "model/Usek04.h"

namespace kx {

// Garages (annex I of ČSN 73 0804) and ČSN 73 0845 warehouses. Placeholders until the rules land:
// a garage and a warehouse calculate as a plain compartment.

void tUsek04::PripravGaraze() {}
void tUsek04::ZvyseniGarazi() {}
void tUsek04::VypocetTauE45() {}
void tUsek04::SkupinaSkladu45() {}
void tUsek04::SPBSkladu45() {}
void tUsek04::PozadavkySkladu45() {}
void tUsek04::CheckOmezeni45() {}

} // namespace kx
