#pragma once

#include "workspace/ui/Vypocet.h"

namespace kx {

class tMistnost04Vstupy;
class tRiziko04;

// The editor of the ČSN 73 0804 family (with ČSN 73 0842, the ČSN 73 0845 warehouses and
// ČSN 73 0834 applied to a 0804 compartment).
class T_Vypocet04 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet04(T_MainVyp* owner);

    void SetNorma(int code) override;
    void UpdatePage(int index) override;
    // The family's print objects (PrintLists04.cpp).
    std::unique_ptr<tPrintObjects> CreatePrintUsek(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintMistnost(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> list) override;
    std::unique_ptr<tPrintObjects> CreatePrintOdstup(std::unique_ptr<tPrintObjects> list) override;
    void PrintTabSPB(tTisk& Prn, const std::set<int>& levels) override;

    // The family's inputs on the fire-risk page and in the room panel.
    tRiziko04* Riziko() const noexcept { return fRiziko; }
    tMistnost04Vstupy* MistnostVstupy() const noexcept { return fMistnost; }

protected:
    void CreateFamily() override;

private:
    tRiziko04* fRiziko = nullptr;
    tMistnost04Vstupy* fMistnost = nullptr;
};

} // namespace kx
