#include "model/Usek.h"

namespace kx {

// Skeleton: the fire-water work fills in the operations.

int tUsek::GetVV(bool, bool, bool, bool, bool, double, double) { return 0; }
void tUsek::DodejVodu(double, double, double, bool, bool, int, QStringList&, const QString&) {}
void tUsek::VypocetPHP() {}
void tUsek::PrintPHP(tTisk&) {}

} // namespace kx
