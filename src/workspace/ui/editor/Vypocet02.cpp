#include "workspace/ui/editor/Vypocet02.h"

namespace kx {

T_Vypocet02::T_Vypocet02(T_MainVyp* owner) : T_Vypocet(owner, 2) {}

void T_Vypocet02::CreateFamily() {}

} // namespace kx
