/*
 * Keeps an ordered list of objects together with its list box and the document section that stores
 * their keys and the selected index. Read loads the keys, has NewPol make an object for each
 * usable one and selects an item; Write stores the selected object and then the keys. fItems holds
 * the shown texts and plain pointers, while fOwned owns the objects. Lookups go through maps built
 * on demand, so code that changes positions, names or objects must call ForgetKeys. CreatePol and
 * PastePol show a placeholder while the name is asked and take it out when that fails.
 */
#include "model/base/Seznam.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/PasteText.h"

#include <QScopeGuard>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Stands in the list while the name of a new object is asked.
const QString kPlaceholder = QString(3, QChar(0x02D9));

} // namespace

// Nothing is read here; the list stays empty until Read or AssignItems fills it.
tSeznam::tSeznam(const QString& iSection, const QString& iName1, const QString& iName2, tDataFile* iData,
                 tNewPol iNewPol, IListBoxView* iJLB)
    : JLB(iJLB), Data(iData), aSC(iSection), N1(iName1), N2(iName2), NewPol(std::move(iNewPol))
{
}

tSeznam::~tSeznam() = default;

// --- Items ---

int tSeznam::AddItem(const QString& text, std::unique_ptr<tPol> object)
{
    // The plain pointer is taken before the owner is moved away. A null object is allowed and
    // makes an item of text only, as the placeholder is.
    fItems.append({text, object.get()});
    fOwned.push_back(std::move(object));
    const int at = static_cast<int>(fItems.size()) - 1;
    // An item at the end shifts no position, so the maps in use are extended and need not be
    // rebuilt.
    if (fKeys.valid != 0)
        IndexItem(at);
    return at;
}

void tSeznam::DeleteItem(int index)
{
    fItems.removeAt(index);
    fOwned.erase(fOwned.begin() + index);
    // Stray entries are kept by the number of items before them, so they must learn that one of
    // those has gone.
    fStray.MemberRemoved(index);
    // The positions behind it move, and a later item of the same key may become the first.
    ForgetKeys();
    // This only keeps the index in range. Callers that need a certain item selected set fIndex
    // themselves afterwards.
    if (fIndex >= Count())
        fIndex = Count() - 1;
}

void tSeznam::IndexItem(int position) const
{
    // An item without an object, such as the placeholder, has no key and is not found by any
    // lookup.
    tPol* p = fItems[position].object;
    if (!p)
        return;
    // The first item of a key wins, as a scan in list order would find it.
    if (fKeys.valid & KeyIndex::GUIDs)
        fKeys.byGUID.try_emplace(p->ReadGUID(), position);
    if (fKeys.valid & KeyIndex::Names)
        fKeys.byName.try_emplace(p->Name, position);
    if ((fKeys.valid & KeyIndex::Objects) && !fKeys.byObject.contains(p))
        fKeys.byObject.insert(p, position);
}

void tSeznam::EnsureKeys(int kind) const
{
    // Each map is made when first asked: opening a document looks its rooms up by GUID only.
    if (fKeys.valid & kind)
        return;
    const int before = fKeys.valid;
    // IndexItem fills each map marked as valid. Marking this kind alone for the loop leaves the
    // other maps untouched, and their marks come back at the end.
    fKeys.valid = kind;
    switch (kind) {
    case KeyIndex::GUIDs:
        fKeys.byGUID.clear();
        fKeys.byGUID.reserve(fItems.size());
        break;
    case KeyIndex::Names:
        fKeys.byName.clear();
        fKeys.byName.reserve(fItems.size());
        break;
    default:
        fKeys.byObject.clear();
        fKeys.byObject.reserve(fItems.size());
        break;
    }
    for (int i = 0; i < Count(); ++i)
        IndexItem(i);
    fKeys.valid = before | kind;
}

int tSeznam::LookUpKey(const TextPositions& keys, QStringView key, bool guid) const
{
    const int kind = guid ? KeyIndex::GUIDs : KeyIndex::Names;
    // A hit counts only while the item at that position still has an object with the asked key,
    // compared with folded case.
    auto current = [&](int at) {
        if (at < 0 || at >= Count() || !fItems[at].object)
            return false;
        tPol* p = fItems[at].object;
        return FoldedKeyEqual()(guid ? p->ReadGUID() : p->Name, key);
    };
    auto find = [&] {
        const auto it = keys.find(key);
        return it == keys.end() ? -1 : it->second;
    };
    EnsureKeys(kind);
    const int at = find();
    if (at < 0 || current(at))
        return at;
    // An object's name can change without its list (it reads itself from the document): a
    // stale answer is checked against a fresh index.
    ForgetKeys();
    EnsureKeys(kind);
    // keys refers to the member map itself, so the second search sees the rebuilt content.
    const int again = find();
    return current(again) ? again : -1;
}

int tSeznam::IndexOfGUID(QStringView guid) const
{
    return LookUpKey(fKeys.byGUID, guid, true);
}

int tSeznam::IndexOfObjectName(QStringView name) const
{
    return LookUpKey(fKeys.byName, name, false);
}

bool tSeznam::Holds(const tPol* object) const
{
    if (!object)
        return false;
    // The asked pointer is only compared and not followed, so the question may also be put for an
    // object that no longer exists.
    EnsureKeys(KeyIndex::Objects);
    const int at = fKeys.byObject.value(object, -1);
    return at >= 0 && at < Count() && fItems[at].object == object;
}

void tSeznam::DropPlaceholder(int at, int previous)
{
    // The placeholder was added at the end, so removing it shifts no other item and the previous
    // index still fits.
    DeleteItem(at);
    fIndex = previous;
    Changed();
}

void tSeznam::SetItemObject(int index, std::unique_ptr<tPol> object)
{
    // The item gets the new pointer first, because the next line moves the owner away and frees
    // the old object.
    fItems[index].object = object.get();
    fOwned[static_cast<size_t>(index)] = std::move(object);
    ForgetKeys();
}

void tSeznam::ReplacePol(int index, std::unique_ptr<tPol> object)
{
    tPol* old = fItems[index].object;
    // Both working pointers are turned to the new object before SetItemObject frees the old one;
    // otherwise they would be left dangling.
    if (WPol == old)
        WPol = object.get();
    if (WWpol == old)
        WWpol = object.get();
    SetItemObject(index, std::move(object));
    // The list box holds the items' objects too: it must not keep the freed one.
    Changed();
}

void tSeznam::SetItemText(int index, const QString& text)
{
    fItems[index].text = text;
    // A rename shows in the text; the object's name may have changed with it.
    ForgetKeys();
}

void tSeznam::Click()
{
    if (JLB)
        JLB->Click();
}

void tSeznam::Changed()
{
    if (JLB)
        JLB->ItemsChanged();
}

tPol* tSeznam::rPol(int index) const
{
    return index >= 0 && index < Count() ? fItems[index].object : nullptr;
}

tPol& tSeznam::WorkPol() const
{
    // For operations that need a selected object: without one they end in EAbort before they have
    // changed anything.
    tPol* p = AktPol();
    if (!p)
        throw EAbort();
    return *p;
}

void tSeznam::wIndex(int index)
{
    // An index out of range selects nothing. Only the view is told; no Click follows.
    fIndex = index >= -1 && index < Count() ? index : -1;
    Changed();
}

int tSeznam::Verze()
{
    // Zero means not yet read. PrevedVerzi sets it back so that the next call asks the document
    // again.
    if (fVerze == 0)
        fVerze = VerzeDokumentu(*Data);
    return fVerze;
}

QStringList tSeznam::Load()
{
    QStringList names;
    if (!Section().isEmpty()) {
        const QStringList items = FromCommaText(Data->ReadCommaString(Section(), N1, QString()));
        // The first of equal keys keeps its place, so the stored list a, B, b loads as a, B.
        FoldedSet seen;
        seen.reserve(static_cast<std::size_t>(items.size()));
        for (const QString& item : items) {
            // The list of members ignores case, as GUIDs are matched everywhere.
            if (seen.insert(QStringView(item)).second)
                names.append(item);
        }
    }
    Old = -1;
    return names;
}

int tSeznam::LoadIndex()
{
    return Section().isEmpty() ? -1 : Data->ReadInteger(Section(), N2, -1);
}

void tSeznam::AssignItems()
{
    const QStringList names = Load();
    Clear();
    // GUID-keyed lists: an entry that names no object's section is kept apart as its text and
    // reported; an object made for it would get a fresh GUID and be saved.
    const bool guids = NewPol && Data && Verze() >= 2;
    tModelContext* damage = guids ? &ModelContext(*Data) : nullptr;
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        if (guids && trimmed.isEmpty()) {
            damage->Poskozeno(u"Seznam „%1“ obsahuje prázdnou položku."_s.arg(N1));
            continue;
        }
        if (guids && !isGUID(trimmed)) {
            damage->Poskozeno(u"Položka „%1“ seznamu „%2“ není GUID žádného objektu."_s.arg(trimmed, N1));
            // The untrimmed text is kept with the number of items loaded so far, so that WriteKeys
            // can put the entry back in its place.
            fStray.Add(Count(), name);
            continue;
        }
        // Making an object reads and writes its section, which adds the section when it is missing.
        const qsizetype sections = Data ? Data->Count() : 0;
        // NewPol may add sections, so the count from before it tells the document's own sections
        // from added ones.
        std::unique_ptr<tPol> p = NewPol ? NewPol(trimmed) : nullptr;
        if (guids && p) {
            const QString section = p->Section();
            bool added = false;
            // Only the sections behind the old count are searched. With 10 before and 11 after,
            // just index 10 is compared; a match means that the entry's section was missing until
            // now.
            for (qsizetype i = sections; i < Data->Count() && !added; ++i)
                added = Data->SectionName(i).compare(section, Qt::CaseInsensitive) == 0;
            QString finding;
            if (added || !Data->SectionExists(section) || Data->FindSection(section).IsEmpty())
                finding = u"Položka „%1“ seznamu „%2“: sekce „%3“ v dokumentu chybí."_s.arg(trimmed, N1, section);
            else if (!SameGUID(p->ReadGUID(), trimmed))
                finding = u"Sekce „%1“ (položka seznamu „%2“) nese GUID %3 jiného objektu."_s.arg(section, N1, p->ReadGUID());
            if (!finding.isEmpty()) {
                damage->Poskozeno(finding);
                // What the making added goes with the object: saved, it would make the entry whole.
                p.reset();
                // Added sections stand at the end, so taking the last one until the old count is
                // back leaves the earlier sections alone.
                while (Data->Count() > sections)
                    Data->DeleteSection(Data->SectionName(Data->Count() - 1));
                fStray.Add(Count(), name);
                continue;
            }
        }
        // Without an object the entry is kept as text, so it is not lost at the next write.
        if (!p) {
            fStray.Add(Count(), name);
            continue;
        }
        // The text is read first because the call below moves the object away.
        const QString text = p->VisibleName();
        AddItem(text, std::move(p));
    }
}

QString tSeznam::NadpisNewPol() const
{
    return u"Nová položka"_s;
}

QString tSeznam::PopisNewPol() const
{
    return u"Vložte název nové položky:"_s;
}

void tSeznam::Read()
{
    AssignItems();
    int index = LoadIndex();
    // With three items a stored 7 becomes 2 and a stored -1 becomes 0, so a filled list has a
    // selection. An empty list is kept apart because clamp needs an upper bound not below the
    // lower one.
    if (Count() > 0)
        index = std::clamp(index, 0, Count() - 1);
    else
        index = -1;
    fIndex = index;
    // No object counts as shown before, so the first ChangePol has none to write back.
    Old = -1;
    Changed();
    if (Count() > 0)
        Click();
    UpdateVisible();
}

void tSeznam::Write()
{
    // Only the selected object is written here; ChangePol has written the others when the
    // selection left them.
    if (tPol* p = AktPol())
        p->Write();
    WriteKeys();
}

void tSeznam::WriteKeys()
{
    // The stray entries go back among the keys, but the index stored below counts only the items
    // of fItems.
    Data->WriteString(Section(), N1, wsString, ItemsAsCommaText(fItems, fStray));
    Data->WriteInteger(Section(), N2, fIndex);
}

void tSeznam::Delete()
{
    for (const tPolItem& item : fItems)
        if (item.object)
            item.object->Delete();
    Data->DeleteSection(Section());
}

void tSeznam::Clear()
{
    // The items go before the owners, so no item points to a freed object.
    fItems.clear();
    fOwned.clear();
    fStray.Clear();
    ForgetKeys();
    fIndex = -1;
    Changed();
}

void tSeznam::Update()
{
    Click();
}

void tSeznam::Recalc()
{
    if (Count() == 0)
        return;
    const int remembered = fIndex;
    // The guard brings the selection back even when a calculation throws. If the last item was
    // selected at the start, the index already fits and no further click is made.
    const auto restore = qScopeGuard([&] {
        if (fIndex != remembered) {
            fIndex = remembered;
            Changed();
            Update();
        }
    });
    for (int i = 0; i < Count(); ++i) {
        // Each item is selected and clicked before it is calculated, so the click handling sees it
        // as the current one.
        fIndex = i;
        Changed();
        Click();
        if (tPol* p = rPol(i))
            p->Recalc();
    }
}

QString tSeznam::GetNameNewPol()
{
    if (Data)
        ModelContext(*Data).ForAll = false;
    // Asking for a new item's name ends the paste mode, so EditName asks even after a paste that
    // accepted all names.
    inPastePol = false;
    const QString pattern = JLB ? JLB->NewItemName() : QString();
    if (pattern.isEmpty())
        return QString();
    // The item being named counts: the first member of a list is number 1.
    for (int n = Count();; ++n) {
        const QString name = Format(pattern, {n});
        bool taken = false;
        for (const tPolItem& item : fItems)
            taken = taken || item.text.compare(name, Qt::CaseInsensitive) == 0;
        if (!taken)
            return name;
    }
}

QString tSeznam::EditName(const QString& proposal)
{
    // During a paste for which asking was switched off, the owner only adjusts the proposed name
    // and no question is shown.
    if (ModelContext(Data).ForAll && inPastePol)
        return Owner ? Owner->OpravName(proposal) : proposal;
    QString name = proposal;
    bool insertWithoutAsking = inPastePol;
    const bool ok = Owner && Owner->NovaPolozka(NadpisNewPol(), PopisNewPol(), name, inPastePol, insertWithoutAsking);
    // The answer about further asking is kept in inPastePol and then in ForAll, where the next
    // call finds it. For a new item inPastePol is false and stays so.
    if (inPastePol)
        inPastePol = insertWithoutAsking;
    if (Data)
        ModelContext(*Data).ForAll = inPastePol;
    // A missing owner counts as a refusal, as there is nobody to ask. The callers take the
    // placeholder out when EAbort arrives.
    if (!ok)
        throw EAbort();
    return name;
}

void tSeznam::CreatePol()
{
    const int previous = fIndex;
    const int at = AddItem(kPlaceholder);
    // The placeholder is the selected item while the name is asked; previous is kept for the case
    // that the asking fails.
    fIndex = at;
    Changed();
    QString name;
    try {
        name = GetNameNewPol().trimmed();
    } catch (...) {
        DropPlaceholder(at, previous);
        throw;
    }
    SetItemText(at, name);
    tPol* made = nullptr;
    if (NewPol) {
        std::unique_ptr<tPol> p = NewPol(name);
        // The list takes over the object below, and this pointer is what remains for MakeNew,
        // which runs only after the item is selected and clicked.
        made = p.get();
        SetItemObject(at, std::move(p));
    }
    Changed();
    Click();
    if (made)
        made->MakeNew();
    UpdateVisible();
}

void tSeznam::ChangePol()
{
    tPol* now = AktPol();
    if (!now)
        return;
    if (tPol* before = OldPol(); before && before != now) {
        // The object being left is written before the new one reads, so the new one sees its
        // changes in the document. When the same object is chosen again nothing is written and it
        // is just read anew.
        before->Write();
        before->Active = false;
        now->Show();
    } else {
        now->Show();
    }
    now->Read();
    Old = fIndex;
}

void tSeznam::UpdatePol()
{
    tPol& p = WorkPol();
    // Nothing is written first, so the content of the document replaces what the object held.
    p.Read();
    p.Show();
}

void tSeznam::DeletePol()
{
    if (tPol* p = AktPol()) {
        // The object removes its data from the document while it still exists; DeleteItem frees
        // it, and p must not be used after that.
        p->Delete();
        const int at = fIndex;
        DeleteItem(at);
        // The item that moved into the gap becomes selected, or the last one when there is none.
        // Of three items, deleting index 0 selects 0 and deleting index 2 selects 1.
        fIndex = at < Count() ? at : Count() - 1;
        // The old index could now mean another object, which ChangePol would write as the one
        // being left.
        Old = -1;
        Changed();
        if (Count() > 0)
            ChangePol();
    }
    UpdateVisible();
}

void tSeznam::Reorder(const QList<tPol*>& order)
{
    QList<tPolItem> sorted;
    QList<tPolItem> rest = fItems;
    for (tPol* object : order)
        for (qsizetype i = 0; i < rest.size(); ++i)
            if (rest[i].object && rest[i].object == object) {
                sorted.append(rest.takeAt(i));
                break;
            }
    sorted.append(rest);
    fItems = sorted;
    ForgetKeys();
    Old = -1;
    Changed();
}

// Moving 0 to 2 turns A, B, C, D into B, C, A, D, and moving 2 to 0 gives C, A, B, D. The
// rotations repeat for the owners what the move does to the items. Old follows its object: in the
// first case 0 becomes 2, 1 becomes 0 and 2 becomes 1. A position out of range changes nothing and
// gives false.
bool tSeznam::MovePol(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count())
        return false;
    if (from != to) {
        fItems.move(from, to);
        // The owners follow their items, in the same positions.
        const auto at = [this](int i) { return fOwned.begin() + i; };
        if (from < to)
            std::rotate(at(from), at(from + 1), at(to + 1));
        else
            std::rotate(at(to), at(from), at(from + 1));
        ForgetKeys();
        // The previously shown object keeps its index where it went.
        if (Old == from)
            Old = to;
        else if (from < to && Old > from && Old <= to)
            --Old;
        else if (to < from && Old >= to && Old < from)
            ++Old;
    }
    // The moved item becomes the selected one, and the new order is stored at once without waiting
    // for Write.
    fIndex = to;
    Changed();
    WriteKeys();
    return true;
}

void tSeznam::RenameItem(int index, const QString& name)
{
    tPol* p = rPol(index);
    if (!p)
        return;
    // The document and the list take their text from the object afterwards, so they get the name
    // as Rename left it.
    p->Rename(name);
    // Only the shown object is written when the document is saved: the others keep the name now.
    p->WriteStr(klic::Name, p->Name);
    SetItemText(index, p->VisibleName());
    Changed();
}

void tSeznam::ChangeName(const QString& itemText)
{
    tPol& p = WorkPol();
    const QString name = itemText.trimmed();
    // The comparison minds case, so a change of case alone is still a rename. An unchanged name
    // ends in EAbort.
    if (p.Name == name)
        throw EAbort();
    RenamePol(name);
    SetItemText(fIndex, p.VisibleName());
    Changed();
}

void tSeznam::DuplikPol()
{
    QStringList lines;
    // The copy takes the same way as pasted text, so it passes the same checks and gets new GUIDs.
    WorkPol().CopyTo(lines);
    PastePol(lines);
}

bool tSeznam::ErasePol()
{
    tPol& p = WorkPol();
    // Without an owner nobody can confirm, so nothing is deleted.
    if (!Owner || !Owner->Confirm(u"Opravdu chcete vymazat \""_s + p.Name + u'"', u"Pozor"_s))
        return false;
    DeletePol();
    return true;
}

tSeznam::tPasteTransaction::tPasteTransaction(tDataFile* data) : fData(data)
{
    if (!fData)
        return;
    // Pastes can be nested, and only the outermost, which finds the counter at 0, takes a
    // snapshot. One started inside it finds 1 and leaves the restoring to the outer one.
    if (ModelContext(*fData).Vkladani++ == 0)
        fBefore = fData->TakeSnapshot();
}

tSeznam::tPasteTransaction::~tPasteTransaction()
{
    if (!fData)
        return;
    // The counter goes down on success and failure alike; otherwise the next paste would take
    // itself for a nested one and have no snapshot.
    --ModelContext(*fData).Vkladani;
    if (fBefore && !fCommitted)
        fData->Restore(*fBefore);
}

void tSeznam::PastePol(const QStringList& S)
{
    // Everything is checked and renewed on a copy of the text before the document changes.
    tPasteText text = ParsePaste(S);
    // It starts before the probe below, because making an object can already write to the
    // document.
    tPasteTransaction transaction(Data);
    QString newPath;
    if (NewPol) {
        // A throw-away object tells the section the pasted object will have in this list.
        const QString probeGuid = GUIDSource();
        std::unique_ptr<tPol> probe = NewPol(probeGuid);
        newPath = probe->Section();
        // The probe's section must go again, or the check below would find the pasted object's own
        // section already in use.
        Data->DeleteSection(newPath);
        probe.reset();
        // The pasted object itself takes the GUID the probe had.
        bool first = true;
        // RenewPaste asks once for each section in order, so the first section gets the probe's
        // GUID and its path can equal newPath. The later sections get fresh ones.
        auto source = [&]() {
            if (first) {
                first = false;
                return probeGuid;
            }
            return GUIDSource();
        };
        RenewPaste(text, newPath, source);
    } else {
        RenewPaste(text, QString(), GUIDSource);
    }
    // All the names are tested before any section is appended. The exception also lets the
    // outermost transaction restore the document.
    for (const tPastedSection& s : text.sections)
        if (Data->SectionExists(s.name))
            KX_THROW(Exception, u"Sekce \""_s + s.name + u"\" už v dokumentu je."_s);

    const int previous = fIndex;
    inPastePol = true;
    const int at = AddItem(kPlaceholder);
    fIndex = at;
    Changed();
    QString name;
    try {
        // A name set beforehand is used without asking. It is cleared only after a successful
        // paste.
        name = NewName.isEmpty() ? GetNamePastePol(text.FirstName()) : NewName;
    } catch (...) {
        DropPlaceholder(at, previous);
        throw;
    }
    SetItemText(at, name);
    // The sections must be in the document before NewPol runs, as the object reads itself from
    // there.
    Data->AppendFrom(text.Lines());
    // The document's own write stores the name in its safe form.
    Data->WriteString(text.sections.front().name, klic::Name.Name(), wsString, name);
    if (NewPol) {
        try {
            // After RenewPaste, OldGUID gives the renewed GUID of the first section, which is the
            // key of the object just appended.
            std::unique_ptr<tPol> p = NewPol(text.OldGUID());
            SetItemText(at, p->VisibleName());
            SetItemObject(at, std::move(p));
        } catch (...) {
            // The sections are removed here too, because a nested paste has no snapshot of its own
            // to go back to.
            for (const tPastedSection& s : text.sections)
                Data->DeleteSection(s.name);
            DropPlaceholder(at, previous);
            throw;
        }
    }
    WPol = rPol(at);
    Changed();
    Click();
    UpdateVisible();
    NewName.clear();
    // This comes last, so an exception from any step above, the click included, leaves the
    // transaction uncommitted.
    transaction.Commit();
}

void tSeznam::CopyTo(QStringList& S)
{
    for (const tPolItem& item : fItems)
        if (item.object)
            item.object->CopyTo(S);
}

void tSeznam::UpdateVisible()
{
    if (JLB)
        JLB->AfterDelete();
}

void tSeznam::PrevedVerzi(int oldVer, int NewVer, const QString& NewSection)
{
    if (!NewSection.isEmpty()) {
        Data->RenameSection(aSC, NewSection);
        aSC = NewSection;
    }
    for (int i = 0; i < Count(); ++i) {
        if (tPol* p = rPol(i)) {
            // Each object is selected and clicked before it is converted, as in Recalc, but the
            // selection is not put back: Write stores the index of the last converted item.
            fIndex = i;
            Changed();
            Click();
            p->PrevedVerzi(oldVer, NewVer);
        }
    }
    // The stored version is no longer valid after the conversion.
    fVerze = 0;
    Write();
}

// --- tSeznam1 ---

tSeznam1::tSeznam1(IListOwner* iOwner, const QString& iSection, const QString& iName1, const QString& iName2,
                   tDataFile* iData, tNewPol iNewPol, IListBoxView* iJLB)
    : tSeznam(iSection, iName1, iName2, iData, std::move(iNewPol), iJLB)
{
    Owner = iOwner;
}

QString tSeznam1::GetNameNewPol()
{
    // A name set beforehand is taken without a question, and the paste flags stay as they are.
    if (!NewItemName.isEmpty())
        return NewItemName;
    // The base method proposes a free numbered name and EditName has it confirmed. A refusal goes
    // as EAbort to CreatePol, which drops the placeholder.
    return EditName(tSeznam::GetNameNewPol());
}

} // namespace kx
