#pragma once

#include "core/template/EditInterfaces.h"
#include "report/Markers.h"
#include "workspace/report/Podminky.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kx {

class CalcReportSource;
class MemTable;
class tObsah;
class tOtvor;
class tPol;
class tTiskCest;
class tTiskOdstupu;
namespace mainvyp {
class tPHP;
}

// One data section of a calculation: the records of a repeat or table section (buildings,
// compartments, rooms, rows of routes, distances and extinguishers, contents, openings, rows of
// the construction tables), the current one, its variables and its conditions.
class tMydataSection final : public tDataSection
{
public:
    // Raises "Neznámá sekce pro opakování "%s"" for an unknown entity; a construction of several
    // objects without a building to print shows its message and aborts silently.
    tMydataSection(const QString& aDefine, CalcReportSource& aMainVyp, tMydataSection* Owner);
    ~tMydataSection() override;

    void Open() override;
    void First() override;
    void Next() override;
    void Last() override;
    void Prev() override;
    bool eof() const override;
    bool bof() const override;
    bool active() const override { return fRecCount >= 0; }
    bool print() override;
    void Close() override;
    int RecCount() const override;
    int RecNo() const override;
    tDataSection* Owner() const override { return fOwner; }
    QString Name() const override { return fName; }
    const tDefine& Define() const override { return fDef; }
    tTypeSection TypeS() const override { return fType; }
    bool TableLocked() const override { return fLockCount > 0; }
    void LockTable() override { ++fLockCount; }
    void UnlockTable() override { --fLockCount; }
    tVarRecord GetVariable(const QString& aName, const QString& aDefine) override;
    bool PrintSection(const QString& aDefine) override;
    bool BreakMergeRaw() override;
    void FormatCell(tTableCellRef& cell) override;
    void FormatItem(tItemRef&) override {}
    QString GetVariableList() override;

    void SetRecNo(int Value);
    int OnlyRec() const noexcept { return fOnlyRec; }
    tOpakovani Opak() const noexcept { return fOpak; }
    // A model object's value as text (the current record's object when aPol is null).
    QString ReadStr(const QString& iName, tPol* aPol);

    // One record: a caption and what it stands for.
    struct tZaznam
    {
        QString caption;
        tPol* pol = nullptr;
        tTiskCest* cesta = nullptr;
        tTiskOdstupu* odstup = nullptr;
        mainvyp::tPHP* php = nullptr;
        tOtvor* otvor = nullptr;
        tObsah* obsah = nullptr;
        int row = -1; // storage index of a construction table row
    };

private:
    void check() const;
    void BuildRecords();
    void ListUseky(QList<tPol*>& out) const;
    void RoomsOf(tPol* owner, bool byBuilding, QList<tPol*>& out) const;
    void AddRooms(QList<tPol*>& rooms);
    void TableRows(bool uzavery);
    const tZaznam* Current() const;
    void NoteTable(int recNo);
    void PositionConditions();

    // --- Variables ---
    bool SetText(tVarRecord& r, const QString& value) const;
    QString OutFormat() const;
    bool AnswerRecord(const QString& aName, tVarRecord& r);
    bool AnswerRow(const QString& aName, tVarRecord& r);
    QString DisplayValue(tPol& pol, const QString& name, const QString& format);

    CalcReportSource& fMainVyp;
    tMydataSection* fOwner;
    tDefineKX fDef;
    QString fName;
    tTypeSection fType = tsFile;
    tOpakovani fOpak = toObjekt;
    tOpakovani fOpakV = toObjekt;
    tTypOpakovani fTypO = tyoCustom;
    std::optional<tDefineKX> fDefV;
    tPodminky fPodminky;

    std::vector<tZaznam> fZaznamy;
    bool fHasRecords = false;
    MemTable* fDataSet = nullptr;
    // What the section builds and owns.
    std::vector<std::unique_ptr<tTiskCest>> fCesty;
    std::vector<std::unique_ptr<tTiskOdstupu>> fOdstupy;
    std::vector<std::unique_ptr<mainvyp::tPHP>> fPHP;
    std::vector<std::unique_ptr<tOtvor>> fOtvory;
    std::vector<std::unique_ptr<tObsah>> fObsahy;
    QList<std::pair<QString, QString>> fTabItems; // table code, table name
    int fNoted = 0;                                // rows whose tables are noted

    int fOnlyRec = -1;
    int fRecCount = -1;
    int fRecNo = -1;
    int fLockCount = 0;
    const tDefineKX* fVarDef = nullptr;
};

} // namespace kx
