#pragma once

#include "workspace/ui/Vypocet.h"

namespace kx {

// The editor of the ČSN 73 0804 family.
class T_Vypocet04 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet04(T_MainVyp* owner);

protected:
    void CreateFamily() override;
};

} // namespace kx
