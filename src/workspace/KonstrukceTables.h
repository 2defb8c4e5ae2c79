#pragma once

#include "core/table/MemTable.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace kx {

class tDataFile;

// The compartment of pattern rows, which are offered to every new compartment.
extern const QString cVzor;

// The numeral of a fire-safety level 0 to 7 ("-", "I" ... "VII"); raises for another number.
QString GetSPB(int spb);
// The level of a numeral, compared without regard to case; 0 when none matches.
int GetSPB(const QString& text);
// The usage id with its first "." replaced by "/12/" under the 0802 usage table, "/10/" otherwise.
QString TabCSN(const QString& tabID, int tabNorma);

// What the construction tables ask of the calculation window: its compartments and buildings,
// whether change tracking is active, and the reaction to a posted row.
class IKonstrukceOwner
{
public:
    virtual ~IKonstrukceOwner() = default;
    // Name of the compartment or building of a GUID; empty when there is none.
    virtual QString NazevUseku(const QString& guid) const = 0;
    virtual QString NazevBudovy(const QString& guid) const = 0;
    // Position of a compartment in the compartment list; -1 when there is none.
    virtual int IndexUseku(const QString& guid) const = 0;
    // The GUID of the compartment's building.
    virtual QString BudovaUseku(const QString& guid) const = 0;
    // The higher fire-safety level of two compartments (0 when neither is found).
    virtual int MaxSPB(const QString& guid1, const QString& guid2) const = 0;
    virtual bool ZmenyAktivni() const = 0;
    // A row was posted: the document is changed and the editor re-evaluates its rows.
    virtual void KonstrukceZmeneny() = 0;
};

// The construction picker behind adding and editing rows: it fills the scratch table with the
// chosen constructions; false when cancelled (or when the database is not available).
using tKonstrukcePicker =
    std::function<bool(MemTable& vtData, int mode, bool several, bool closure, bool empty)>;
// The pick of rows of other compartments: the title, the tables offered (null when not offered)
// and the chosen uqID lists of each; false when cancelled.
using tUsePicker = std::function<bool(const QString& title, MemTable* konstrukce, MemTable* uzavery,
                                      QList<qint64>& chosenKonstrukce, QList<qint64>& chosenUzavery)>;

// The document's two construction tables: constructions and closures with the same fields, the
// rules applied when a row is posted, their storage in the document and the commands on rows.
class tKonstrukceTables
{
public:
    explicit tKonstrukceTables(IKonstrukceOwner& owner);
    tKonstrukceTables(const tKonstrukceTables&) = delete;
    tKonstrukceTables& operator=(const tKonstrukceTables&) = delete;

    MemTable tbKonstrukce;
    MemTable tbUzavery;

    // Stored fields and the derived ones; closures also look up their second compartment.
    QList<FieldDef> Fields(bool uzavery);

    // Reads both tables from "\Objekt\"; a broken table opens empty. Returns the Czech messages
    // of the tables that could not be read.
    QStringList Load(tDataFile& data);
    // Writes both tables (an open edit posted first), every row whatever the filter.
    void Save(tDataFile& data);

    // A fresh row identity: the current time as days and milliseconds, or the next free value
    // when that one is not above every key given or loaded before.
    qint64 NewKey();

    // Both tables filtered to one compartment's rows, or showing all rows.
    void FilterPU(const QString& guid);
    void ShowAll();
    static MemTable::Filter PUFilter(const QString& guid);
    // Rows of other compartments of one standard family.
    static MemTable::Filter OtherPUFilter(const QString& guid, int norma);

    // Deletes all rows of a compartment from both tables.
    void DeleteData(const QString& guid);
    // Objekt := the building of every row of a compartment, in both tables.
    void SetObjekt(const QString& guid, const QString& budova);
    // IndexPU of every row := its compartment's position in the list.
    void UpdateIndexyPU(MemTable& table);
    bool JeVzor() const;
    bool JePouzitaDB() const;

    // Copies rows (a comma list of uqIDs, or every row of the source compartment when it is
    // empty) as new rows with fresh keys, with the named fields set to the given texts. Returns
    // the number of rows copied.
    int CopyData(MemTable& table, const QString& sourceGuid, const QString& rows, const QStringList& names,
                 const QStringList& values);
    int CopyMaterial(const QString& sourceGuid, const QString& targetGuid, const QString& rows = {});
    int CopyUzavery(const QString& sourceGuid, const QString& targetGuid, const QString& rows = {});
    // A compartment moved from another document takes its rows along: they are copied here
    // under the new GUID and leave the source's tables. Returns the number of rows moved.
    int MoveDataFrom(tKonstrukceTables& source, const QString& sourceGuid, const QString& targetGuid);

    // Adds or edits rows through the construction picker. currentBudova: the window's building.
    bool NewMaterial(bool edit, int mode, bool empty, int spb, const QString& compartment, bool closure,
                     bool several, const QString& currentBudova, const tKonstrukcePicker& picker);
    // Lets the user pick rows of other compartments of the same standard family (kind 0 all,
    // 1 constructions, 2 closures) to use in a compartment.
    bool NewUseMaterial(int kind, const QString& guid, const QString& nazevUseku, int normaKonstrukce,
                        const tUsePicker& picker);

private:
    // CopyData with the source rows read from another table of the same fields.
    static int CopyRows(MemTable& table, MemTable& from, const QString& sourceGuid, const QString& rows,
                        const QStringList& names, const QStringList& values);
    void Setup(MemTable& table, bool uzavery);
    void BeforePost(MemTable& table);

    IKonstrukceOwner& fOwner;
    QString fPU, fPU2;
    qint64 fLastKey = 0;
};

} // namespace kx
