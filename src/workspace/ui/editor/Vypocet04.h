#pragma once

#include "workspace/ui/Vypocet.h"

class QAction;

namespace kx {

class tMistnost04Vstupy;
class tOdstupy04;
class tRiziko04;

// The editor of the ČSN 73 0804 family (with ČSN 73 0842, the ČSN 73 0845 warehouses and
// ČSN 73 0834 applied to a 0804 compartment).
class T_Vypocet04 final : public T_Vypocet
{
    Q_OBJECT

public:
    explicit T_Vypocet04(T_MainVyp* owner);

    void SetNorma(int code) override;
    void PredctenimUseku() override;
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
    // The family's inputs of the separation distances.
    tOdstupy04* Odstupy() const noexcept { return fOdstupy; }

    // The room-list menu's "Místní soustředěné zatížení": the current room's local concentrated
    // load, switched on and off.
    QAction* mnMSZ = nullptr;
    void MistniZatizeni();

protected:
    void CreateFamily() override;

private:
    void Popisky();
    void CreateMSZ();
    // The coefficient dialogs behind the fields' buttons.
    void SetKoeficienty();
    // A dialog bound to the section; on OK its coefficient and its description.
    template <typename Dialog>
    bool KoeficientZDialogu(const QString& section, double& value, QString& popis,
                            bool (Dialog::*koeficient)(double&) const);
    tRiziko04* fRiziko = nullptr;
    tMistnost04Vstupy* fMistnost = nullptr;
    tOdstupy04* fOdstupy = nullptr;
};

} // namespace kx
