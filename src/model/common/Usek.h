#pragma once

#include "model/common/Mistnost.h"
#include "model/common/Varianta.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>

namespace kx {

class IVypocet;
class tCesta;
class tMistnosti;
class tUseky;
class tVarCesty;
class tVarOdstupu;
class tVarVetrani;

// Standard codes of a compartment (key "Norma").
enum : int {
    nCSN730802 = 2,
    nCSN730804 = 4,
    nCSN730833 = 33,
    nCSN730835 = 35,
    nCSN730842 = 42,
    nCSN730845 = 45,
    nCSN730834_02 = 342,
    nCSN730834_04 = 344,
};

// The fire compartment: its standard code, its rooms (owned by the document's room list), its
// three variant lists and the working fields of its calculation. The per-standard compartments
// override the calculation and the result texts and call the base steps.
class tUsek : public tMain, public IUsekMistnosti
{
    Q_OBJECT
    // The published state flags, written into the section under their names after each
    // calculation. Skupina34 is published but never written there: "Skupina34" is also the
    // user's choice of group, which the calculation reads and must not overwrite with the group it
    // determined. Metoda2 and Metoda3 are the user's choice kept among the results, not flags.
    Q_PROPERTY(bool NutnoEPS READ NutnoEPS WRITE SetNutnoEPS)
    Q_PROPERTY(bool NutnoZDP READ NutnoZDP WRITE SetNutnoZDP)
    Q_PROPERTY(bool Norma33 READ Norma33 WRITE SetNorma33)
    Q_PROPERTY(bool Norma34 READ Norma34 WRITE SetNorma34)
    Q_PROPERTY(int Skupina34 READ Skupina34 STORED false)
    Q_PROPERTY(bool PisPHJ READ PisPHJ WRITE SetPisPHJ)

public:
    // iEditor: the editor of the compartment's family (and its window); not owned, not null.
    tUsek(const QString& iName, IVypocet* iEditor, tDataFile* iData);
    ~tUsek() override;

    IVypocet& Editor() const { return *fEditor; }

    // --- Rooms ---
    void ReadMistnosti();
    void AssignMistnosti();
    void ApendMistnost(tPol& room);
    // Stores only the room list: a compartment not shown in the editor gains or loses a room.
    void ZapisMistnosti();
    void ReleaseMistnost(tPol& room) override;
    void MoveMistnost(int Odkud, int Kam);
    void UpdateMistnosti() override;
    // The own rooms, each with its object.
    const QList<tPolItem>& MojeMistnosti() const { return fMistnosti; }
    // The entries of the stored room list that hold no own room (a room another compartment
    // holds; all of them in a compartment without the document's room list), kept for the save.
    const tStrayEntries& StrayRooms() const { return fStrayRooms; }
    int PocMistnosti() const { return static_cast<int>(fMistnosti.size()); }
    // Own room by shown name; null when absent.
    tMistnost* Mistnost(const QString& name) const;
    // Own room by index; "Index (%d) Vyssi rozsah!" out of range.
    tMistnost* MistnostI(int index) const;
    tPol* UsekByName(const QString& text) const;
    tPol* Budova();
    void SetBudova(const QString& value);

    // --- Variants ---
    tSeznamVar& VCesty() const { return *fVCesty; }
    tSeznamVar& VOdstupu() const { return *fVOdstupu; }
    tSeznamVar& VVetrani() const { return *fVVetrani; }
    tVarCesty* VarCesty(int i) const;
    tVarOdstupu* VarOdstupu(int i) const;
    tVarVetrani* VarVetrani(int i) const;

    // --- Properties ---
    bool Metoda2();
    void SetMetoda2(bool on);
    bool Metoda3();
    void SetMetoda3(bool on);
    const QStringList& MistnostiMimo() const { return fMimo; }
    bool NutnoEPS() const { return FNutnoEPS; }
    void SetNutnoEPS(bool on);
    bool NutnoZDP() const { return FNutnoZDP; }
    void SetNutnoZDP(bool on);
    bool Norma33() const { return FNorma33; }
    void SetNorma33(bool on);
    bool Norma34() const { return FNorma34; }
    void SetNorma34(bool on);
    int Skupina34() const { return FSkupina34; }
    bool PisPHJ() const { return FPisPHJ; }
    void SetPisPHJ(bool on) { FPisPHJ = on; }

    // --- tPol operations ---
    [[noreturn]] void Error(const QString& Msg) override;
    void VymazVysledky() override;
    void Read() override;
    void PrevedVerzi(int oldVer, int NewVer) override;
    void Write() override;
    void Delete() override;
    void Rename(const QString& iName) override;
    void CopyTo(QStringList& S) override;
    void Recalc() override;
    // The base compartment calculation; the per-standard calculations call it first.
    void Vypocet() override;
    bool OkVypocet() override;
    void Print(tTisk& Prn) override;
    void PrintEx(tTisk& Prn) override;
    void BeginPrint(tTisk& Prn) override;
    void PrintInput(tTisk& Prn) override;
    void PrintOutput(tTisk& Prn) override;
    bool Tisknout() override;
    QString VisibleName() override;

    // --- Own dynamic operations ---
    // The fire load compared for ČSN 73 0834 (per standard).
    virtual double Zatizeni34() { return 0; }
    virtual bool JeBezRizika(double p);
    virtual QString SPBExt();
    // Class 1..5 of the outer fire-water supply.
    virtual int GetVV(bool Nevyrobni, bool Vyrobni, bool Technologie, bool RodDum, bool CerpStanice, double S,
                      double p);
    virtual std::unique_ptr<tPol> CreateVarOdstupu(const QString& name);
    virtual std::unique_ptr<tPol> CreateVarCesty(const QString& name);
    virtual std::unique_ptr<tPol> CreateVarVetrani(const QString& name);
    virtual void AplusB(rRiziko& A, const rRiziko& B);
    virtual void VypoctiR(rRiziko& R);
    virtual bool JeEPS() { return false; }
    // Raises through Error.
    virtual void ErrorEPS();
    virtual bool ZjednodusenyVypocet() { return false; }

    // --- Printing pieces ---
    void PrintCesty(tTisk& Prn);
    void PrintCestyEx(tTisk& Prn);
    // One line of the long result as printed: "name|label=value [unit]" gives the label, a tab,
    // the bold value, a tab and the unit; name and value are given back ("==" prints one "=" and
    // carries no value).
    static QString RadekVysledku(const QString& line, QString& name, QString& value);
    // The ČSN 73 0834 limits K1, K2 of persons for a direction of escape of a segment.
    void Limity34(int unikPo, int& K1, int& K2);

    // --- Common calculation steps ---
    static void Nuluj(rRiziko& R) { R.Clear(); }
    void NajdiKandidaty();
    void VypoctiKandidaty();
    void VypoctiPlochuUseku(int iLimit);
    void UrciSkupinu34();
    tUsek* PuvodniStav34();
    int NadPodl();
    int PocPodl();
    double GetHu();
    int PocetPodlazi();
    int PocetOsobUseku();
    int PocetChranenychCest();
    int StupenPozBezpecnostiProKonstrukce() const { return StupenPozBezpecnosti; }
    static int Nahoru(double x);

    // --- Fire water and extinguishers ---
    void DodejVodu(double p, double S, double aPocetHP, bool aVnitrniVoda, bool aVnitrniVodaKov, int aVnejsiVoda,
                   QStringList& Out, const QString& Prefix = QString());
    void VypocetPHP();
    void PrintPHP(tTisk& Prn);

    // --- Working fields ---
    tMistnosti* mMistnosti = nullptr;
    QString VysvetliProcNeniVoda;
    int OsobyPP = 0, OsobyOP = 0, OsobyNP = 0;
    bool KontrolaMistnosti = true;
    rRiziko Riziko;
    rRiziko CelyUsek;
    long double pvyp = 0, b = 0, c = 0, n = 0, k = 0;
    double F0 = 0, PxS = 0, MaxDelka = 0, MaxSirka = 0, Z = 0;
    int iSPBold = -1, iSPB = 0;
    QString EPSinfo, SPBold, SPB;
    int PocetZastupcu = 0, PocetKandidatu = 0;
    double PocetHP = 0;
    int ZadanHJ = 0, PocetHJ = 0;
    double PocetHJx = 0;
    int StupenPozBezpecnosti = 0;
    bool VnitrniVodaKov = false, VnitrniVoda = false;
    int ZaCelyUsek = -1;
    std::bitset<256> PodlaziUseku;
    double Plocha1Podlazi = 0;
    bool OkPodlazi = true, VicePodlazi = false;
    int VnejsiVoda = 0;

protected:
    void Created() override;

    bool FNutnoEPS = false, FNutnoZDP = false, FNorma34 = false, FNorma33 = false, FPisPHJ = false;
    int FSkupina34 = 0;

private:
    // Own room by index, null out of range.
    tMistnost* MistnostAt(int i) const;
    // The editor's room list of the shown compartment is told that the own rooms changed.
    void UkazMistnosti();
    // The floor rule: the floors of a compartment count as one area.
    bool PravidloPodlazi() const;
    // A whole number of "\Objekt\"; a text that is no number stops the calculation.
    int ObjektCislo(const QString& key);

    // The ČSN 73 0834 comparison of escape routes with the previous state; false when it fails.
    bool PorovnejCesty34(tUsek& puvodni);

    IVypocet* fEditor = nullptr;
    QList<tPolItem> fMistnosti;
    tStrayEntries fStrayRooms;
    QStringList fMimo;
    bool fMimoReady = false;
    std::unique_ptr<tSeznamVar> fVOdstupu;
    std::unique_ptr<tSeznamVar> fVCesty;
    std::unique_ptr<tSeznamVar> fVVetrani;
};

} // namespace kx
