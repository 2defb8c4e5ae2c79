#pragma once

#include "core/datafile/DataFile.h"
#include "core/template/ObjectList.h"
#include "model/base/Objekty.h"
#include "model/base/WindowInterfaces.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kx {

class tDataFile;

// Makes an object from a name or a GUID text.
using tNewPol = std::function<std::unique_ptr<tPol>(const QString&)>;

// The calculation objects of one kind, as the items of a list box. The items own their objects;
// the document keeps the members' GUIDs under N1 and the selected index under N2 of section aSC.
class tSeznam : public IObjectList
{
public:
    tSeznam(const QString& iSection, const QString& iName1, const QString& iName2, tDataFile* iData, tNewPol iNewPol,
            IListBoxView* iJLB);
    ~tSeznam() override;
    tSeznam(const tSeznam&) = delete;
    tSeznam& operator=(const tSeznam&) = delete;

    // --- Items ---
    // The members: every item holds its object (only a new item being named has none yet).
    const QList<tPolItem>& Items() const noexcept { return fItems; }
    // The stored entries that hold no object, kept for the save.
    const tStrayEntries& Stray() const noexcept { return fStray; }
    tPol* rPol(int index) const;
    tPol* AktPol() const { return rPol(fIndex); }
    tPol& WorkPol() const;
    tPol* OldPol() const { return rPol(Old); }
    int rIndex() const noexcept { return fIndex; }
    void wIndex(int index);
    int Verze();
    QStringList Load();
    int LoadIndex();

    // The first item whose object has that GUID or name (case ignored), -1 when none; an index
    // over the items answers, kept up to date as items are added, renamed and removed.
    int IndexOfGUID(QStringView guid) const;
    int IndexOfObjectName(QStringView name) const;
    // Whether an item holds the object.
    bool Holds(const tPol* object) const;
    // Frees the item's object and puts the given one in its place; the item keeps its text.
    void ReplacePol(int index, std::unique_ptr<tPol> object);

    // Puts the items into the order of the objects given (items not named keep their order after
    // them); the selected position stays, so it may now show another object.
    void Reorder(const QList<tPol*>& order);
    // Moves the member at `from` to `to` (the members between close up) and selects it there; the
    // entries without an object keep their places in the stored list, whose keys are written at
    // once. False, and nothing changes, when either index is no member.
    bool MovePol(int from, int to);
    // Renames the object of an item and stores the name in its section; the item shows its
    // visible name.
    void RenameItem(int index, const QString& name);
    void ChangeName(const QString& itemText);
    QString EditName(const QString& proposal);
    void DuplikPol();
    bool ErasePol();

    // --- The overridable operations ---
    virtual int Count() const { return static_cast<int>(fItems.size()); }
    virtual void AssignItems();
    virtual QString Section() const { return aSC; }
    virtual QString NadpisNewPol() const;
    virtual QString PopisNewPol() const;
    virtual void Read();
    virtual void Write();
    virtual void Delete();
    virtual void Clear();
    virtual void Update();
    virtual void Recalc();
    virtual QString GetNameNewPol();
    virtual QString GetNamePastePol(const QString& name) { return name; }
    virtual void CreatePol();
    virtual void ReadPol() { WorkPol().Read(); }
    virtual void WritePol() { WorkPol().Write(); }
    virtual void ChangePol();
    virtual void RenamePol(const QString& name) { WorkPol().Rename(name); }
    virtual void UpdatePol();
    virtual void DeletePol();
    virtual void PastePol(const QStringList& S);
    virtual void CopyTo(QStringList& S);
    virtual void UpdateVisible();
    virtual void PrevedVerzi(int oldVer, int NewVer, const QString& NewSection);

    QString NewName;
    bool inPastePol = false;
    int Old = -1;
    IListBoxView* JLB = nullptr;
    IListOwner* Owner = nullptr;
    tDataFile* Data = nullptr;
    QString aSC;
    QString N1;
    QString N2;
    tPol* WPol = nullptr;
    tPol* WWpol = nullptr;
    tNewPol NewPol;
    // New GUIDs of pasted objects; replaceable so that pastes can be checked exactly.
    std::function<QString()> GUIDSource = NewGUID;

protected:
    // A paste is whole or nothing: unless it is committed, the outermost paste puts back the
    // document's sections as they were when it ends, also what the switches between objects
    // wrote. Declared before the undo of the list objects, it runs after that.
    class tPasteTransaction
    {
    public:
        explicit tPasteTransaction(tDataFile* data);
        ~tPasteTransaction();
        tPasteTransaction(const tPasteTransaction&) = delete;
        tPasteTransaction& operator=(const tPasteTransaction&) = delete;
        void Commit() { fCommitted = true; }

    private:
        tDataFile* fData;
        std::optional<tDataFile::Snapshot> fBefore;
        bool fCommitted = false;
    };

    int AddItem(const QString& text, std::unique_ptr<tPol> object = nullptr);
    void DeleteItem(int index);
    // Removes the item of a naming that failed and selects the previous item again.
    void DropPlaceholder(int at, int previous);
    void SetItemObject(int index, std::unique_ptr<tPol> object);
    void SetItemText(int index, const QString& text);
    void Click();
    void Changed();
    // Stores the members (N1) and the selected index (N2) in the list's section.
    void WriteKeys();

    int fVerze = 0;

private:
    // Texts compared without case, looked up by a view without a folded copy.
    using TextPositions = absl::flat_hash_map<QString, int, FoldedKeyHash, FoldedKeyEqual>;
    // GUID and name (without case) -> position of the first item of that key, and object -> position.
    struct KeyIndex
    {
        enum Kind { GUIDs = 1, Names = 2, Objects = 4 };
        TextPositions byGUID;
        TextPositions byName;
        QHash<const tPol*, int> byObject;
        // The maps in step with the items.
        int valid = 0;
    };
    void EnsureKeys(int kind) const;
    void IndexItem(int position) const;
    void ForgetKeys() const { fKeys.valid = 0; }
    int LookUpKey(const TextPositions& keys, QStringView key, bool guid) const;

    QList<tPolItem> fItems;
    std::vector<std::unique_ptr<tPol>> fOwned;
    tStrayEntries fStray;
    int fIndex = -1;
    mutable KeyIndex fKeys;
};

// The kind of list that the calculation window owns: names come from the name dialog.
class tSeznam1 : public tSeznam
{
public:
    tSeznam1(IListOwner* iOwner, const QString& iSection, const QString& iName1, const QString& iName2,
             tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB);

    QString GetNameNewPol() override;
    QString GetNamePastePol(const QString& name) override { return EditName(name); }

    QString NewItemName;
};

} // namespace kx
