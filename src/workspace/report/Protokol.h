#pragma once

#include <QList>
#include <QString>

#include <set>

namespace kx {

class T_IniMain;
class tDataFile;
class tPol;
class tTisk;
class tUseky;

// The top print-option bit: high-quality output of the protocol writer.
inline constexpr int poHiQuality = int(0x80000000u);
// "Tisky" of a document that has none: every option but the room details.
inline constexpr int cTiskyDefault = -17;

// The options of the commands that print the current compartment.
inline constexpr int cTiskVsechno = -81;
inline constexpr int cTiskJenRiziko = 9;
inline constexpr int cTiskJenCesty = 2;
inline constexpr int cTiskJenOdstupy = 4;
inline constexpr int cTiskJenOdvetrani = 256;
inline constexpr int cTiskJenTabulkuOdolnosti = 32;

// What a protocol run asks of its calculation window. The defaults suit a window without
// editors (headless runs).
class IProtokolOkno
{
public:
    virtual ~IProtokolOkno() = default;
    virtual tUseky& Useky() = 0;
    // The compartment that data sections and variables take as the one being printed.
    virtual void SetWorkUsek(tPol*) {}
    virtual void Hint(const QString&) {}
    // The main window's status text; empty clears it.
    virtual void Status(const QString&) {}
    // Processes pending window messages; false once the application is terminating.
    virtual bool ProcessMessages() { return true; }
    // The editor of the family (2 or 4) made active prints its table of fire-safety levels for
    // the levels (1 = I).
    virtual void PrintTabSPB(int /*family*/, const std::set<int>& /*levels*/, tTisk&) {}
    // The editor of the current standard active again (the tables activate others).
    virtual void AktVypocet() {}
    // The edition text of a standard (0: the general list).
    virtual QString VerzeNormy(int) { return {}; }
};

// The settings of section Program that the protocol reads.
struct tProtokolNastaveni
{
    QString PozorNaNormy;
    bool TiskCSN = false;
    bool FullSPB = false;
    bool PrintHQ = true;
    static tProtokolNastaveni Read(const T_IniMain& ini);
};

// The markup protocol of a calculation: the compartments print themselves into the protocol
// writer under the document's print options ("Tisky" of "\Objekt\").
class tProtokol
{
public:
    tProtokol(tDataFile& data, IProtokolOkno& okno, tTisk& prn) : fData(data), fOkno(okno), fPrn(prn) {}

    tProtokolNastaveni Nastaveni;

    // The stored options (cTiskyDefault when none), poLongTab12 as the full-tables setting says.
    int PrintOption() const;
    // Stores the options and hands them to the writer.
    void SetPrintOption(int value);
    // An option command: the bit set or cleared (the caller marks the document changed and
    // prints again).
    void SetOption(int bit, bool checked);

    // All compartments with the introduction, the level tables and the closing part.
    void PrintObjekt();
    // The current compartment alone with the given options (for this run only).
    void PrintUsek(int iPrintOption);

    // The families and the codes (342 and 344 as 34) of the last protocol of all compartments.
    const std::set<int>& Normy() const noexcept { return fNormy; }
    const std::set<int>& NormyProTisk() const noexcept { return fNormyProTisk; }
    bool InPrint() const noexcept { return fInPrint; }
    // The caption above the results: "Všechny požární úseky" or the current compartment's.
    const QString& Nadpis() const noexcept { return fNadpis; }

private:
    void Blok(const QString& name);
    void Uvod(const QString& name);
    void Useky(const QString& name);
    void TabulkySPB(const QString& name);
    void Zaver(const QString& name);
    void Pozor();
    // The document holds the options a run prints with; afterwards what it held before.
    class tScopedOption;

    tDataFile& fData;
    IProtokolOkno& fOkno;
    tTisk& fPrn;
    std::set<int> fNormy;
    std::set<int> fNormyProTisk;
    bool fInPrint = false;
    QString fNadpis;
};

} // namespace kx
