/*
 * Keeps the ordered list of a construction's buildings, one of them current, and moves it to and
 * from the data file. Read creates the buildings through the factory given to the constructor;
 * Write stores their GUIDs in list order together with the current index. Add and Rename refuse a
 * name already in use, and Remove hands the tUsek objects of the removed building to the first
 * one. UpdateBudovy is a separate step that refills each building's lists of tUsek and room names.
 */
#include "workspace/Budovy.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Default for the building list, also used when the stored list holds only blanks.
const QString kHlavniBudova = u"Hlavní budova"_s;

QString ObjektSection()
{
    return QString::fromUtf16(cObjektSection);
}

} // namespace

tBudovyStavby::tBudovyStavby(tFactory factory) : fFactory(std::move(factory)) {}

tBudovyStavby::~tBudovyStavby() = default;

// The version comes from the desktop section, so all buildings read from one file get the same
// one.
std::unique_ptr<tBudova> tBudovyStavby::Make(const QString& entry, tDataFile& data)
{
    std::unique_ptr<tBudova> b = fFactory(entry);
    b->SetVerze(data.ReadInteger(QString::fromUtf16(cDesktopSection), klic::Verze.Name(), 5));
    return b;
}

void tBudovyStavby::Read(tDataFile& data)
{
    Clear();
    for (const QString& entry :
         FromCommaText(data.ReadCommaString(ObjektSection(), klic::Budovy.Name(), kHlavniBudova)))
        if (!entry.trimmed().isEmpty())
            fBudovy.push_back(Make(entry.trimmed(), data));
    // A list of blanks is no list: the construction still has its building.
    if (fBudovy.empty())
        fBudovy.push_back(Make(kHlavniBudova, data));
    // Must follow the filling of the list, since SetIndex limits the value by the count: a stored
    // 7 with three buildings becomes 2.
    SetIndex(data.ReadInteger(ObjektSection(), klic::Budova.Name(), 0));
}

void tBudovyStavby::Write(tDataFile& data) const
{
    QStringList guids;
    for (const auto& b : fBudovy) {
        // The list names buildings by GUID: each section keeps the name that goes with it.
        b->WorkEx(true);
        guids << b->GUID();
    }
    // The index refers to the order of the GUID list written next, so both must come from the same
    // state of fBudovy.
    data.WriteInteger(ObjektSection(), klic::Budova.Name(), fIndex);
    data.WriteString(ObjektSection(), klic::Budovy.Name(), wsCommaSep, ToCommaText(guids));
}

void tBudovyStavby::Clear()
{
    fBudovy.clear();
    fIndex = 0;
}

// Gives nullptr for an index out of range; the building stays owned by the list.
tBudova* tBudovyStavby::At(int index) const
{
    return index >= 0 && index < Count() ? fBudovy[static_cast<size_t>(index)].get() : nullptr;
}

// The pointers are borrowed and dangle once Remove, Clear or Read drops the buildings.
QList<tPol*> tBudovyStavby::List() const
{
    QList<tPol*> list;
    for (const auto& b : fBudovy)
        list.append(b.get());
    return list;
}

QStringList tBudovyStavby::Names() const
{
    QStringList names;
    for (const auto& b : fBudovy)
        names << b->VisibleName();
    return names;
}

void tBudovyStavby::SetIndex(int index)
{
    // An empty list is handled apart because std::clamp must not get an upper bound of -1 below
    // its lower bound 0.
    fIndex = fBudovy.empty() ? 0 : std::clamp(index, 0, Count() - 1);
}

tBudova& tBudovyStavby::aBudova() const
{
    if (fBudovy.empty())
        KX_THROW(Exception, u"Budovy nejsou vytvořené!"_s);
    tBudova* b = At(fIndex);
    if (!b)
        KX_THROW(Exception, u"Index budovy mimo rozsah"_s);
    return *b;
}

// Compares visible names without regard to case and trims the name sought, so " hala " finds
// "Hala"; -1 when there is none.
int tBudovyStavby::IndexOfName(const QString& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (fBudovy[static_cast<size_t>(i)]->VisibleName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// except is the one index allowed to hold the name already, so a building can change just the case
// of its own name; -1 allows none.
void tBudovyStavby::CheckUnique(const QString& name, int except) const
{
    const int found = IndexOfName(name);
    if (found >= 0 && found != except)
        KX_THROW(Exception, Format(u"Stavební objekt \"%s\" již existuje!", {name.trimmed()}));
}

tBudova& tBudovyStavby::Add(const QString& name)
{
    CheckUnique(name, -1);
    std::unique_ptr<tBudova> b = fFactory(name.trimmed());
    // A building without a data file keeps the version the factory gave it.
    if (b->Data)
        b->SetVerze(b->Data->ReadInteger(QString::fromUtf16(cDesktopSection), klic::Verze.Name(), 5));
    fBudovy.push_back(std::move(b));
    // The list holds pointers, so this reference survives later additions. The current index is
    // not moved to the new building.
    return *fBudovy.back();
}

bool tBudovyStavby::Rename(int index, const QString& name)
{
    tBudova* b = At(index);
    if (!b || name.trimmed().isEmpty() || name.trimmed() == b->Name)
        return false;
    CheckUnique(name, index);
    b->Rename(name);
    b->WriteStr(klic::Name, b->Name);
    return true;
}

// The first building cannot be removed, so there is always one left to take over.
bool tBudovyStavby::Remove(int index, tUseky* useky)
{
    tBudova* b = At(index);
    if (!b || index == 0)
        return false;
    // Done before Delete and erase, while the old GUID can still be read from the building.
    if (useky)
        PresunDoBudovy(*useky, b->GUID(), fBudovy.front()->GUID());
    b->Delete();
    fBudovy.erase(fBudovy.begin() + index);
    SetIndex(0);
    return true;
}

// Swaps the current building with the one delta places away and keeps it current. From index 0
// with delta 2, buildings 0 and 2 trade places and 1 stays.
bool tBudovyStavby::Move(int delta)
{
    const int to = fIndex + delta;
    if (delta == 0 || to < 0 || to >= Count())
        return false;
    std::swap(fBudovy[static_cast<size_t>(fIndex)], fBudovy[static_cast<size_t>(to)]);
    fIndex = to;
    return true;
}

void tBudovyStavby::UpdateBudovy(const tUseky& useky, bool several)
{
    // Emptied first, so repeated calls do not pile up names.
    for (const auto& b : fBudovy) {
        b->fUseky.clear();
        b->fMistnosti.clear();
    }
    if (fBudovy.empty())
        return;
    for (const tPolItem& item : useky.Items()) {
        auto* usek = dynamic_cast<tUsek*>(item.object);
        if (!usek)
            continue;
        // The first building is the fallback: it gets everything when several is false, and
        // otherwise whatever belongs to no building in the list.
        tBudova* budova = fBudovy.front().get();
        if (several)
            for (const auto& b : fBudovy)
                if (b.get() == usek->Budova())
                    budova = b.get();
        budova->fUseky.append(usek->Name);
        // An item without a room object contributes its text instead.
        for (const tPolItem& room : usek->MojeMistnosti())
            budova->fMistnosti.append(room.object ? room.object->Name : room.text);
    }
}

void tBudovyStavby::PresunDoBudovy(tUseky& useky, const QString& oldGuid, const QString& newGuid)
{
    for (const tPolItem& item : useky.Items())
        if (auto* u = dynamic_cast<tUsek*>(item.object)) {
            tPol* b = u->Budova();
            // Objects with no building are left alone, not moved to newGuid.
            if (b && SameGUID(b->GUID(), oldGuid))
                u->SetBudova(newGuid);
        }
}

} // namespace kx
