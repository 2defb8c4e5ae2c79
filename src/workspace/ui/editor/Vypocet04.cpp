#include "workspace/ui/editor/Vypocet04.h"

namespace kx {

T_Vypocet04::T_Vypocet04(T_MainVyp* owner) : T_Vypocet(owner, 4) {}

void T_Vypocet04::CreateFamily() {}

} // namespace kx
