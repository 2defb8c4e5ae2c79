#pragma once

#include "model/base/Objekty.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Otvor.h"

#include <QList>
#include <QString>

#include <functional>

namespace kx {

// The object that owns a page of the calculation editor (rooms and compartments).
class tMain : public tPol
{
    Q_OBJECT
public:
    tMain(const QString& iName, const QString& iID, tDataFile* iData, const tPrintObjects* iPrintObjects,
          IEditorPage* iShow, std::initializer_list<IEditorPanel*> iCtrl);
    ~tMain() override;

    void Show() override;
    void Hide() override;
    void WorkEx(bool Save) override;

protected:
    IEditorPage* fShow = nullptr;
};

// The fire-load record of a room, and the accumulator of a compartment's rooms.
struct rRiziko
{
    double pn = 0;
    double ps = 0;
    double p = 0;
    double pvoda = 0;
    double Hs = 0;
    double Sop = 0;
    double So = 0;
    double Ho = 0;
    double S = 0;
    bool JeSchodiste = false;
    bool JeOtvor = false;
    double an = 0;
    double SumaPsS = 0;
    double SumaPnS = 0;
    double SumaAnS = 0;
    double SumaSHs = 0;
    double sumaSoHo2 = 0;
    double SumaSoHo = 0;
    double SumaSo = 0;
    // The two families of standards use the same storage differently.
    union {
        struct
        {
            long double a, a_s, ov, SumaPn_Ps_S, SumaPnAn_PsAs_S, SumaPnS_PsS, pa;
        } n02;
        struct
        {
            double K1S, K1N, sumaPnSk1, sumaPsSk1, sumaK_S, sumaP1S, sumaP2S, Sk;
        } n04;
    };
    rRiziko() : n02{} {}
    void Clear() { *this = rRiziko(); }
};

// The opening list of a room or of its editor.
using tOtvory = QList<tOtvor>;

// A room.
class tMistnost : public tMain
{
    Q_OBJECT
    Q_PROPERTY(bool Zastupce READ JeZastupce WRITE wZastupce)
public:
    // The table item of a person record string (the part before U+0001 of its table description).
    // Persons are built elsewhere; the calculation window installs the reader.
    using tPolozkaOsoby = std::function<QString(const QString& record)>;
    static void SetPolozkaOsoby(tPolozkaOsoby reader);

    // iWOtvory: the item list of the editor's openings list box, not owned (may be null).
    tMistnost(const QString& iName, tDataFile* iData, const tPrintObjects* iPrintObjects, IEditorPage* iShow,
              tOtvory* iWOtvory, std::initializer_list<IEditorPanel*> iCtrl);

    void Read() override;
    void Write() override;
    void WorkEx(bool Save) override;
    void Vypocet() override;
    QString ReadValue(const QString& iName, const QString& iFormat) override;
    void Delete() override;
    void Rename(const QString& iName) override;
    void CopyTo(QStringList& S) override;
    void PrintOutput(tTisk&) override {}

    tPol* Usek() const { return fUsek; }
    void SetUsek(tPol* usek);
    // The compartment is gone together with the document: nothing is written.
    void ForgetUsek() { fUsek = nullptr; }
    bool TopKandidat() const { return fTopKandidat; }
    void SetTopKandidat(bool on) { fTopKandidat = on; }
    bool ZadanoObsahem();

    virtual void NulujZastupce() { wZastupce(false); }
    // How the editor's list draws a candidate room: bold, struck out unless representative.
    struct tStyl
    {
        bool bold = false;
        bool strikeOut = false;
        bool italic = false;
    };
    virtual tStyl StylZastupce() { return {true, !fZastupce}; }
    virtual bool JeZastupce() { return fZastupce; }
    void wZastupce(bool on);
    virtual bool JeKandidat() { return false; }
    virtual bool JeVyssi() { return false; }
    virtual void PrintHeadTabObsahu(tTisk&) {}
    virtual void PrintTabObsahu(tTisk&) {}
    virtual void PrintHeadTabOsob(tTisk& Prn);
    virtual void PrintTabOsob(tTisk& Prn);

    // The person-table items: the table items of the "Osoby" records joined with ", ", "-" without.
    QString PolTabOsob();
    int PocetOsobP();

    double Fo = 0;
    rRiziko Riziko;
    tOtvory Otvory;
    tOtvory* WOtvory = nullptr;
    int Podlazi = 0;

protected:
    // The room calculation; raises ECalcError. Per-standard rooms extend it.
    virtual void Spocti();

private:
    void NactiOtvory();

    bool fZastupce = false;
    bool fTopKandidat = false;
    tPol* fUsek = nullptr;
};

} // namespace kx
