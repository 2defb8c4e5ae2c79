#pragma once

#include "workspace/ui/Vypocet.h"

namespace kx {

// The editor of the ČSN 73 0802 family.
class T_Vypocet02 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet02(T_MainVyp* owner);

protected:
    void CreateFamily() override;
};

} // namespace kx
