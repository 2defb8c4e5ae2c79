#pragma once

#include "model/common/Mistnost.h"

namespace kx {

// A room of the ČSN 73 0802 family: its fire load p with the coefficient a.
class tMistnost02 : public tMistnost
{
    Q_OBJECT
public:
    using tMistnost::tMistnost;

    QString GetResult() override;
    bool JeKandidat() override;
    bool JeVyssi() override;
    void PrintHeadTabObsahu(tTisk& Prn) override;
    void PrintTabObsahu(tTisk& Prn) override;

protected:
    void Spocti() override;
};

} // namespace kx
