/*
 * Calculates, stores and prints one fire compartment, which refers to rooms kept in the document's
 * room list and owns three lists of variants: separation distances, escape routes and ventilation.
 * Created makes those lists and binds the stored room entries to room objects, so it has to run
 * before anything that touches them. A calculation begins with Vypocet, which resets the totals;
 * NajdiKandidaty then sums the rooms, VypoctiKandidaty turns the sums into averages and settles
 * the candidate rooms, and VypoctiPlochuUseku reduces the area. These steps share Riziko, CelyUsek
 * and the floor set, so they depend on that order. For a changed building UrciSkupinu34 compares
 * the compartment with its previous state and leaves figures on the route segments, which
 * PrintCestyEx later reads.
 */
#include "model/common/Usek.h"
#include "model/base/CheckedMath.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Cesta.h"
#include "model/common/Useky.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/StringList.h"
#include "model/base/ResultKeys.h"
#include "model/common/Odstup.h"
#include "model/common/Vetrani.h"
#include "standards/Values.h"

#include <QCoreApplication>
#include <QHash>
#include <QThread>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The editor is used already while the base class is being built, so it must not be null. The
// variant lists do not exist yet after this; Created makes them.
tUsek::tUsek(const QString& iName, IVypocet* iEditor, tDataFile* iData)
    : tMain(iName, QString::fromUtf16(idUsek), iData, iEditor->PrintList(u"PrintUsek"_s),
            iEditor->Page(u"pnZadani"_s), {iEditor->Panel(u"pnZadani"_s)}),
      fEditor(iEditor)
{
}

tUsek::~tUsek()
{
    // A room must not keep a compartment that is gone (one made for a damaged list entry and
    // dropped, or one of a list read again).
    if (!mMistnosti)
        return;
    // Holds is asked before the cast because the room may have been destroyed already, and a
    // dynamic_cast on a dangling pointer is undefined. A room that has meanwhile gone to another
    // compartment keeps its pointer.
    for (const tPolItem& item : fMistnosti)
        if (mMistnosti->Holds(item.object))
            if (auto* room = dynamic_cast<tMistnost*>(item.object); room && room->Usek() == this)
                room->SetUsek(nullptr);
}

void tUsek::Created()
{
    // Has to be set before ReadMistnosti below: AssignMistnosti returns early without the room
    // list and would leave every entry unbound.
    mMistnosti = fEditor->Mistnosti();
    // The callback captures this, which holds as long as the list does, since the compartment owns
    // the list. It is how the list makes a variant object from a name.
    fVOdstupu = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVariantyOdstupu"_s), [this](const QString& n) { return CreateVarOdstupu(n); },
        Data, u"Odstup"_s, u"Odstupy"_s);
    fVCesty = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVariantyCesty"_s), [this](const QString& n) { return CreateVarCesty(n); }, Data,
        u"Cesta"_s, u"Cesty"_s);
    fVVetrani = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVarVetrani"_s), [this](const QString& n) { return CreateVarVetrani(n); }, Data,
        u"Odvětrání"_s, u"Větrání"_s);
    fVOdstupu->Owner = fEditor->ListOwner();
    fVCesty->Owner = fEditor->ListOwner();
    fVVetrani->Owner = fEditor->ListOwner();
    fVOdstupu->AssignItems();
    fVCesty->AssignItems();
    fVVetrani->AssignItems();
    KontrolaMistnosti = true;
    // Runs while fMimoReady is still false, so binding the rooms at load leaves the representative
    // flags they were stored with.
    ReadMistnosti();
    // From now on an assignment clears the representative flags of its rooms.
    fMimoReady = true;
}

std::unique_ptr<tPol> tUsek::CreateVarOdstupu(const QString& name)
{
    return tPol::Make<tVarOdstupu>(name, this, fEditor->PrintList(u"PrintVarOdstupu"_s), Data,
                                   std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarOdstupu"_s)});
}

std::unique_ptr<tPol> tUsek::CreateVarCesty(const QString& name)
{
    return tPol::Make<tVarCesty>(
        name, this, fEditor->PrintList(u"PrintVarCesty"_s), Data,
        std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarCesty"_s), fEditor->Panel(u"pnVarCesty2"_s)});
}

std::unique_ptr<tPol> tUsek::CreateVarVetrani(const QString& name)
{
    return tPol::Make<tVarVetrani>(name, this, fEditor->PrintList(u"PrintVarVetrani"_s), Data,
                                   std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarVetrani"_s)});
}

// The result can be null, so the loops over variants in this class test it before use.
tVarCesty* tUsek::VarCesty(int i) const { return fVCesty->PolozkaAs<tVarCesty>(i); }
tVarOdstupu* tUsek::VarOdstupu(int i) const { return fVOdstupu->PolozkaAs<tVarOdstupu>(i); }
tVarVetrani* tUsek::VarVetrani(int i) const { return fVVetrani->PolozkaAs<tVarVetrani>(i); }

namespace {

// Both combinations of the standard share the grouping, the printing and the extra text of SPBExt.
// Limity34 is where the two are told apart.
bool JeNorma34(int norma)
{
    return norma == nCSN730834_02 || norma == nCSN730834_04;
}

QString ObjektStr(tDataFile& d, const QString& key, const QString& def)
{
    return d.ReadString(QString::fromUtf16(cObjektSection), key, def);
}

// A flag that cannot be read counts as not set, so the readers below fall back to the
// compartment's own value instead of failing.
bool ObjektBool(tDataFile& d, const QString& key)
{
    try {
        return d.ReadBool(QString::fromUtf16(cObjektSection), key, false);
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

// --- Rooms ---

tMistnost* tUsek::MistnostAt(int i) const
{
    // Null stands for two cases: an index out of range, and a listed object that is not a
    // tMistnost. Loops up to PocMistnosti therefore have to test each result.
    return i >= 0 && i < PocMistnosti() ? dynamic_cast<tMistnost*>(fMistnosti[i].object) : nullptr;
}

void tUsek::UkazMistnosti()
{
    if (!Active)
        return;
    if (IListBoxView* lb = fEditor->ListBox(u"MistnostiU"_s))
        lb->ItemsChanged();
}

// Reads the stored entries afresh, dropping blanks and repeats: "Sklad, sklad, ,Kotelna" leaves
// Sklad and Kotelna. The first spelling of a repeated entry is the one kept.
void tUsek::ReadMistnosti()
{
    QStringList entries;
    // Entries repeated in another case name the same room: views of the kept ones tell them.
    FoldedSet seen;
    for (const QString& entry : FromCommaText(Doc().ReadCommaString(Section(), klic::Mistnosti.Name(), QString()))) {
        QString trimmed = entry.trimmed();
        // An empty entry names no room.
        if (trimmed.isEmpty() || seen.contains(QStringView(trimmed)))
            continue;
        entries.append(std::move(trimmed));
        // The view is taken from the string in the list, after the move. The characters of a
        // QString live in their own heap block, so the views stay valid when the list grows and
        // relocates its elements.
        seen.insert(QStringView(entries.last()));
    }
    // The count is filled in just when the section lacks it; a stored count is left as it is, even
    // if it differs from the number of entries.
    if (Doc().FindSection(Section()).IndexOfName(u"PocetMistnosti"_s) < 0)
        WriteInteger(klic::PocetMistnosti, static_cast<int>(entries.size()));
    // All entries start as strays, and AssignMistnosti moves those it can bind into fMistnosti.
    // Without a room list they simply stay strays, so ZapisMistnosti can still write them back.
    fMistnosti.clear();
    fStrayRooms.Clear();
    for (const QString& entry : entries)
        fStrayRooms.Add(0, entry);
    AssignMistnosti();
}

// Can be called again whenever the room list changes: it merges bound and stray entries, empties
// both lists and sorts each entry anew. An entry ends as a bound room, as a stray that belongs to
// another compartment, or as a missing one that is reported and dropped.
void tUsek::AssignMistnosti()
{
    // Without the document's room list (a bare compartment) the entries stay apart as they are.
    if (!mMistnosti)
        return;
    // Every entry in its stored order, the bound rooms with their objects.
    const QList<tPolItem> entries = fStrayRooms.Merged(fMistnosti);
    fMistnosti.clear();
    fStrayRooms.Clear();
    bool changed = false;
    QStringList missing;
    // The compartments of the document now: a room's compartment pointer may be left from a list
    // that was read again, and only a live one holds the room (the list's own index answers).
    tUseky* const useky = fEditor->Useky();
    auto live = [useky](const tPol* usek) { return useky && useky->Holds(usek); };
    for (const tPolItem& item : entries) {
        const QString entry = item.text.trimmed();
        // A room bound before is kept only while the room list still holds it: the list may
        // have made its rooms anew. The list's own index finds the others by GUID, then by name.
        tPol* found = mMistnosti->Holds(item.object) ? item.object : nullptr;
        if (!found)
            found = mMistnosti->rPol(mMistnosti->IndexOfGUID(entry));
        if (!found)
            found = mMistnosti->rPol(mMistnosti->IndexOfObjectName(entry));
        if (!found) {
            missing.append(u'"' + entry + u'"');
            changed = true;
            continue;
        }
        // An object of another type skips the ownership check but is still listed below;
        // MistnostAt then gives null for its index.
        if (auto* room = dynamic_cast<tMistnost*>(found)) {
            // A room belongs to one compartment, the first that names it; the entry of another
            // is kept apart as it is written and leaves the room's own record alone.
            if (room->Usek() && room->Usek() != this && live(room->Usek())) {
                if (Data)
                    ModelContext(*Data).Poskozeno(u"Místnost „%1“ patří úseku „%2“ i úseku „%3“; počítá se jen v prvním."_s.arg(
                        room->Name, room->Usek()->Name, Name));
                // The position is the number of rooms bound so far, which lets Merged put the
                // entry back in its place. With A and C bound here and B owned elsewhere, the
                // entries A, B, C store B at position 1.
                fStrayRooms.Add(PocMistnosti(), entry);
                continue;
            }
            room->SetUsek(this);
            if (fMimoReady)
                room->NulujZastupce();
        }
        fMistnosti.append({found->VisibleName(), found});
    }
    // One message for all the rooms not found, however many they are.
    if (!missing.isEmpty())
        fEditor->ShowError(Format(u"Úsek: %s\r\r", {Name}) + (missing.size() == 1 ? u"Místnost "_s : u"Místnosti "_s) +
                               missing.join(u", "_s) + (missing.size() == 1 ? u" nenalezena!"_s : u" nenalezeny!"_s),
                           u"Pozor"_s);
    // The dropped entries make the document damaged: a save would write the loss as complete.
    if (!missing.isEmpty() && Data)
        ModelContext(*Data).Poskozeno(u"Úsek „%1“ uvádí místnosti, které v dokumentu nejsou: %2."_s.arg(
            Name, missing.join(u", "_s)));
    // Set when an entry was dropped, because the list in memory now differs from the stored one.
    if (changed)
        fEditor->Modified();
}

// Adding a room that is already listed does nothing. The method itself does not take the room off
// another compartment's list; that is the job of ReleaseMistnost on the former one. The entry
// starts with the plain name, and UpdateMistnosti later replaces it with the visible one.
void tUsek::ApendMistnost(tPol& room)
{
    for (const tPolItem& item : fMistnosti)
        if (item.object == &room)
            return;
    fMistnosti.append({room.Name, &room});
    if (auto* m = dynamic_cast<tMistnost*>(&room))
        m->SetUsek(this);
    UkazMistnosti();
}

// A room that is not listed here is left untouched, including its compartment pointer, which may
// belong to another compartment.
void tUsek::ReleaseMistnost(tPol& room)
{
    for (int i = 0; i < fMistnosti.size(); ++i) {
        if (fMistnosti[i].object != &room)
            continue;
        fMistnosti.removeAt(i);
        // Strays are placed by the number of bound rooms before them, so they have to learn of the
        // removed index or they would merge back at the wrong place.
        fStrayRooms.MemberRemoved(i);
        if (auto* m = dynamic_cast<tMistnost*>(&room))
            m->SetUsek(nullptr);
        UkazMistnosti();
        return;
    }
}

void tUsek::MoveMistnost(int Odkud, int Kam)
{
    // Indexes outside the list are ignored here because QList::move requires both of them to be
    // valid.
    if (Odkud < 0 || Odkud >= PocMistnosti() || Kam < 0 || Kam >= PocMistnosti() || Odkud == Kam)
        return;
    fMistnosti.move(Odkud, Kam);
    UkazMistnosti();
}

// Refreshes the texts after a room or its building was renamed. The list box is told just once,
// and not at all when no text differs.
void tUsek::UpdateMistnosti()
{
    bool changed = false;
    for (tPolItem& item : fMistnosti) {
        if (!item.object)
            continue;
        const QString shown = item.object->VisibleName();
        if (item.text != shown) {
            item.text = shown;
            changed = true;
        }
    }
    if (changed)
        UkazMistnosti();
}

// Compares with the listed text, exactly and with regard to case. That text is usually the visible
// name, so a plain room name may not match it. The first match wins.
tMistnost* tUsek::Mistnost(const QString& name) const
{
    for (const tPolItem& item : fMistnosti)
        if (item.text == name)
            return dynamic_cast<tMistnost*>(item.object);
    return nullptr;
}

// The strict form of MistnostAt: for callers that cannot go on without a room, a bad index or an
// object of another type raises an exception instead of giving null.
tMistnost* tUsek::MistnostI(int index) const
{
    tMistnost* room = MistnostAt(index);
    if (!room)
        KX_THROW(Exception, Format(u"Index (%d) Vyssi rozsah!", {index}));
    return room;
}

tPol* tUsek::UsekByName(const QString& text) const
{
    tUseky* useky = fEditor->Useky();
    return useky ? useky->UsekByName(text) : nullptr;
}

// Looks for the stored key first among the GUIDs of all the buildings, then among their names
// without regard to case. GUIDs go first so that a building whose name happens to equal the key
// cannot win over the real one. An empty or unknown key falls back to the first building, so a
// result does not prove that the key was found.
tPol* tUsek::Budova()
{
    const QList<tPol*> budovy = fEditor->Budovy();
    const QString key = ReadStr(klic::Budova).trimmed();
    if (!key.isEmpty()) {
        for (tPol* b : budovy)
            if (b && SameGUID(b->ReadGUID(), key))
                return b;
        for (tPol* b : budovy)
            if (b && b->Name.compare(key, Qt::CaseInsensitive) == 0)
                return b;
    }
    return budovy.isEmpty() ? nullptr : budovy.first();
}

void tUsek::SetBudova(const QString& value)
{
    WriteStr(klic::Budova, value);
}

// --- Properties ---

bool tUsek::Metoda2() { return ReadBool(NameResult(u"Metoda2"_s)); }

namespace {

// The state flags are published as results as well.
void SetFlag(tPol& pol, bool& field, const QString& name, bool on)
{
    // The field serves the code and the result serves the stored output; setting both here keeps
    // them from drifting apart.
    field = on;
    pol.WriteResult(name, on);
}

// Metoda2 and Metoda3 exclude each other.
void SetMetoda(tPol& pol, const QString& name, const QString& other, bool on)
{
    // Switching one method on switches the other off, but switching it off leaves the other alone,
    // so neither being chosen is a valid state.
    pol.WriteResult(name, on);
    if (on)
        pol.WriteResult(other, false);
}

} // namespace

void tUsek::SetMetoda2(bool on) { SetMetoda(*this, u"Metoda2"_s, u"Metoda3"_s, on); }
bool tUsek::Metoda3() { return ReadBool(NameResult(u"Metoda3"_s)); }
void tUsek::SetMetoda3(bool on) { SetMetoda(*this, u"Metoda3"_s, u"Metoda2"_s, on); }
void tUsek::SetNutnoEPS(bool on) { SetFlag(*this, FNutnoEPS, u"NutnoEPS"_s, on); }
void tUsek::SetNutnoZDP(bool on) { SetFlag(*this, FNutnoZDP, u"NutnoZDP"_s, on); }
void tUsek::SetNorma33(bool on) { SetFlag(*this, FNorma33, u"Norma33"_s, on); }
void tUsek::SetNorma34(bool on) { SetFlag(*this, FNorma34, u"Norma34"_s, on); }

// --- tPol operations ---

void tUsek::Error(const QString& Msg)
{
    if (!Msg.isEmpty() && Msg[0] == Msg[0].toUpper())
        throw ECalcError(Msg);
    throw ECalcError(u"Pozor "_s + Msg);
}

void tUsek::VymazVysledky()
{
    // The method choice is stored among the results but is the user's input: it survives.
    const bool metoda2 = Metoda2();
    // Both choices must be read before the base class clears the results, as they are stored
    // nowhere else.
    const bool metoda3 = Metoda3();
    tPol::VymazVysledky();
    if (metoda2)
        WriteResult(u"Metoda2"_s, true);
    if (metoda3)
        WriteResult(u"Metoda3"_s, true);
    // These results are written back as explicit empty, false or zero values, so after clearing
    // they are present and neutral rather than absent.
    WriteResult(u"Zastupce"_s, QString());
    WriteResult(u"ZjednodusenyVypocet"_s, false);
    WriteResult(u"NemusiSmax"_s, false);
    WriteResult(u"RodDumVoda"_s, false);
    WriteResult(u"VnitrniVoda"_s, false);
    WriteResult(u"vodaPxS"_s, 0.0);
}

void tUsek::Read()
{
    if (IListBoxView* lb = fEditor->ListBox(u"MistnostiU"_s))
        lb->ItemsChanged();
    tPol::Read();
    // Each list tells its own list box; an empty list leaves its box empty.
    fVCesty->Read();
    fVOdstupu->Read();
    fVVetrani->Read();
}

void tUsek::ZapisMistnosti()
{
    // The strays are written along with the bound rooms, so an entry that belongs to another
    // compartment survives a save.
    WriteStr(klic::Mistnosti, ItemsAsCommaText(fMistnosti, fStrayRooms), true);
    // Counts the bound rooms alone. With three bound rooms and one stray the list has four entries
    // and the count is 3.
    WriteInteger(klic::PocetMistnosti, PocMistnosti());
}

void tUsek::Write()
{
    ZapisMistnosti();
    tPol::Write();
    fVCesty->Write();
    fVOdstupu->Write();
    fVVetrani->Write();
}

void tUsek::Delete()
{
    fVOdstupu->Delete();
    fVCesty->Delete();
    fVVetrani->Delete();
    // The rooms themselves stay in the document; they just lose their pointer to this compartment.
    // This must come before the list is cleared, since the list is the way to reach them.
    for (const tPolItem& item : fMistnosti)
        if (auto* room = dynamic_cast<tMistnost*>(item.object))
            room->SetUsek(nullptr);
    fMistnosti.clear();
    fStrayRooms.Clear();
    tPol::Delete();
}

void tUsek::Rename(const QString& iName)
{
    tPol::Rename(iName.trimmed());
}

void tUsek::CopyTo(QStringList& S)
{
    tPol::CopyTo(S);
    fVCesty->CopyTo(S);
    fVOdstupu->CopyTo(S);
    fVVetrani->CopyTo(S);
    // The variants are always copied, the rooms only when the editor asks for it, because they
    // belong to the document's list and not to the compartment.
    if (fEditor->CopyMistnosti())
        for (const tPolItem& item : fMistnosti)
            if (item.object)
                item.object->CopyTo(S);
}

void tUsek::PrevedVerzi(int oldVer, int NewVer)
{
    tPol::PrevedVerzi(oldVer, NewVer);
    if (tPol* budova = Budova())
        budova->PrevedVerzi(oldVer, NewVer);
    fVCesty->PrevedVerzi(oldVer, NewVer, Section());
    fVOdstupu->PrevedVerzi(oldVer, NewVer, Section());
    fVVetrani->PrevedVerzi(oldVer, NewVer, Section());
}

void tUsek::Recalc()
{
    Vypocet();
    fVCesty->Recalc();
    fVOdstupu->Recalc();
}

// With candidates present the result is valid only if exactly one of them is marked as the
// representative: three candidates with none or two marked fail. Without candidates the base class
// alone decides.
bool tUsek::OkVypocet()
{
    return tPol::OkVypocet() && (PocetKandidatu <= 0 || PocetZastupcu == 1);
}

// Under ČSN 73 0834 a compartment of group 0 is the previous state of another one. It has no print
// of its own; its routes appear in the comparison that PrintCestyEx prints for the newer
// compartment.
bool tUsek::Tisknout()
{
    return !(JeNorma34(Norma) && ReadInteger(klic::Skupina34) == 0);
}

// With several buildings the name gets the building in front, as in "Hala: N1.01", so that equal
// names can be told apart. Three question marks stand in when there is no building at all.
QString tUsek::VisibleName()
{
    if (!fEditor->VicObjektu())
        return Name;
    tPol* budova = Budova();
    return Format(u"%s: %s", {budova ? budova->Name : u"???"_s, Name});
}

// --- Own dynamic operations ---

bool tUsek::JeBezRizika(double p)
{
    return Uprav(p) <= 7.5;
}

QString tUsek::SPBExt()
{
    if (JeNorma34(Norma) && !SPBold.isEmpty())
        return Format(u" (%s)", {SPBold});
    return QString();
}

// Adds the sums of one room to the running totals; the averages are formed later by VypoctiR.
// Heights are weighted by area and the coefficient by area times load, so rooms can be added in
// any order. Opening sums grow only if the room has openings. Checked guards the results of the
// sums.
void tUsek::AplusB(rRiziko& A, const rRiziko& B)
{
    A.S = Checked(A.S + B.S);
    A.Sop = Checked(A.Sop + B.Sop);
    if (B.JeOtvor) {
        A.SumaSo = Checked(A.SumaSo + B.So);
        A.SumaSoHo = Checked(A.SumaSoHo + B.So * B.Ho);
        A.sumaSoHo2 = Checked(A.sumaSoHo2 + B.So * Sqrt(B.Ho));
    }
    A.SumaSHs = Checked(A.SumaSHs + B.S * B.Hs);
    A.SumaPnS = Checked(A.SumaPnS + B.S * B.pn);
    A.SumaAnS = Checked(A.SumaAnS + B.S * B.pn * B.an);
}

void tUsek::VypoctiR(rRiziko& R)
{
    R.Ho = R.SumaSo != 0 ? Div(R.SumaSoHo, R.SumaSo) : 0;
    R.So = R.SumaSo;
    if (R.S != 0) {
        R.Hs = Div(R.SumaSHs, R.S);
        // Loads that cancel out leave no mean coefficient a: the division error says so.
        R.an = Div(R.SumaAnS, R.SumaPnS);
    } else {
        R.Hs = 0;
        R.an = 0;
    }
}

void tUsek::ErrorEPS()
{
    Error(Format(u"Dle normy ČSN 730875 bodu 4.2.2 %s) musí být použita EPS!", {EPSinfo}));
}

// --- Calculation ---

void tUsek::Vypocet()
{
    tPol::Vypocet();
    VysvetliProcNeniVoda.clear();
    SPBold.clear();
    iSPBold = -1;
    Nuluj(Riziko);
    Nuluj(CelyUsek);
    SetNorma34(JeNorma34(Norma));
    SetNorma33(Norma == nCSN730833);
    OsobyPP = OsobyOP = OsobyNP = 0;
    for (int i = 0; i < PocMistnosti(); ++i) {
        tMistnost* room = MistnostAt(i);
        if (!room)
            continue;
        const int o = room->ReadInteger(klic::PocetOsobO);
        const int n = room->ReadInteger(klic::PocetOsobN);
        // The stored total includes the other two groups, so they are taken off: 20 persons with 3
        // in PocetOsobO and 2 in PocetOsobN count as 15, 3 and 2, and the published sum is 20
        // again.
        OsobyPP += room->ReadInteger(klic::PocetOsob) - o - n;
        OsobyOP += o;
        OsobyNP += n;
    }
    WriteResult(u"PocetOsobPU"_s, OsobyPP + OsobyOP + OsobyNP);
    fMimo.clear();
    PocetKandidatu = 0;
    PocetZastupcu = 0;
    OkPodlazi = true;
    VicePodlazi = false;
    ZaCelyUsek = -1;
    PodlaziUseku.reset();
    // Floor 1 is in the set from the start, even before any room is read. VypoctiPlochuUseku
    // compares the set with exactly this content to tell whether there are other floors.
    PodlaziUseku.set(1);
    Plocha1Podlazi = 0;
    if (KontrolaMistnosti)
        OverRozsah(PocMistnosti(), 0, 0, u"Počet místností"_s);
}

// Calculates each room, adds it to the totals of the whole compartment and splits the rooms in
// two: those with JeVyssi are counted as candidates, the rest go into Riziko. The first failing
// room ends the calculation with its own error text. Relies on the totals cleared by Vypocet.
void tUsek::NajdiKandidaty()
{
    for (int i = 0; i < PocMistnosti(); ++i) {
        if (StopVypocet)
            return;
        tMistnost* room = MistnostAt(i);
        if (!room)
            continue;
        room->Vypocet();
        if (!room->OkVypocet())
            throw ECalcError(room->ErrorStr());
        // The set has 256 places, and bitset::set throws for a position beyond them, so other
        // floor numbers are left out. The room still counts in the sums.
        if (room->Podlazi >= 0 && room->Podlazi <= 255)
            PodlaziUseku.set(static_cast<size_t>(room->Podlazi));
        if (room->Podlazi == 1)
            Plocha1Podlazi = Checked(Plocha1Podlazi + room->Riziko.S);
        AplusB(CelyUsek, room->Riziko);
        if (room->JeVyssi()) {
            ++PocetKandidatu;
        } else {
            AplusB(Riziko, room->Riziko);
            room->NulujZastupce();
        }
    }
}

// Repeats the selection because the rooms outside it change the average that candidates are judged
// by. Each pass tests every room, gathers the refused ones in W and, if the number of candidates
// changed, makes W the new Riziko for the next pass. It ends when the count is 0 or the same as
// before.
void tUsek::VypoctiKandidaty()
{
    VypoctiR(CelyUsek);
    // Both averages are needed even when there are no candidates, so they are formed before the
    // early return. CelyUsek must still have its full area here; after VypoctiPlochuUseku its mean
    // height would be divided by a smaller one.
    VypoctiR(Riziko);
    if (StopVypocet || PocetKandidatu <= 0)
        return;
    // A pass normally ends the selection when the count repeats; counts that keep alternating
    // are cut off after this many passes, with the last pass's result.
    const int maxPasses = 2 * PocMistnosti() + 2;
    // Window messages may be handled only on the thread of the application object. A calculation
    // in a worker thread, or without an application, skips them.
    const bool mainThread =
        QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (int pass = 0; pass < maxPasses; ++pass) {
        if (StopVypocet)
            return;
        if (mainThread)
            fEditor->ProcessMessages();
        rRiziko W;
        Nuluj(W);
        fMimo.clear();
        // The first pass compares with the count from NajdiKandidaty, later ones with the pass
        // before. For 5 rooms the limit above allows 12 passes.
        const int previous = PocetKandidatu;
        PocetZastupcu = 0;
        PocetKandidatu = 0;
        tMistnost* best = nullptr;
        double bestP = 0;
        double bestS = 0;
        for (int i = 0; i < PocMistnosti(); ++i) {
            if (StopVypocet)
                return;
            tMistnost* room = MistnostAt(i);
            if (!room)
                continue;
            // With this method a room is compared with the average of all the other rooms, so
            // Riziko is rebuilt for every room. Otherwise Riziko stays fixed for the whole pass,
            // and all rooms are judged by the same average.
            if (Metoda2()) {
                Nuluj(Riziko);
                for (int j = 0; j < PocMistnosti(); ++j)
                    if (tMistnost* other = MistnostAt(j); other && j != i)
                        AplusB(Riziko, other->Riziko);
                VypoctiR(Riziko);
            }
            room->SetTopKandidat(false);
            if (room->JeKandidat()) {
                fMimo.append(u"• "_s + room->Name);
                const double p = room->Riziko.p;
                const double S = room->Riziko.S;
                // The highest p wins and a larger area breaks a tie: of p 60 with S 20 and p 60
                // with S 35 the second is taken. In a full tie the earlier room stays.
                if (p > bestP || (p == bestP && S > bestS)) {
                    best = room;
                    bestP = p;
                    bestS = S;
                }
                ++PocetKandidatu;
                // If several rooms are marked, the index of the last one stays in ZaCelyUsek, but
                // OkVypocet then refuses the result because the count is not 1.
                if (room->JeZastupce()) {
                    ++PocetZastupcu;
                    ZaCelyUsek = i;
                }
            } else {
                AplusB(W, room->Riziko);
                // A room that is no longer a candidate must not stay the representative, or it
                // would be counted once it became a candidate again.
                room->NulujZastupce();
            }
        }
        // A single candidate needs no highlighting; the mark only helps to choose among several.
        if (PocetKandidatu > 1 && best)
            best->SetTopKandidat(true);
        // Returns before Riziko is replaced, so without Metoda2 it keeps the average by which this
        // last selection was made.
        if (PocetKandidatu == 0 || PocetKandidatu == previous)
            return;
        Riziko = W;
        VypoctiR(Riziko);
    }
}

// Tests each floor in the set from 1 to 255. The rule fails if one room on the floor has Sop over
// 35, if the Sop of all higher floors exceeds 20 % of the area of this floor, or if one room has
// more than 10 % of it. For a floor of 200 the limits are 40 for the floors above and 20 for a
// room.
bool tUsek::PravidloPodlazi() const
{
    for (int j = 1; j <= 255; ++j) {
        if (!PodlaziUseku.test(static_cast<size_t>(j)))
            continue;
        double above = 0;
        double floorSop = 0;
        double floorS = 0;
        for (int i = 0; i < PocMistnosti(); ++i) {
            const tMistnost* room = MistnostAt(i);
            if (!room)
                continue;
            if (room->Podlazi > j)
                above = Checked(above + room->Riziko.Sop);
            else if (room->Podlazi == j) {
                if (room->Riziko.Sop > 35)
                    return false;
                floorSop = Checked(floorSop + room->Riziko.Sop);
                floorS = Checked(floorS + room->Riziko.S);
            }
        }
        if (above > 0 && above > 0.2 * floorS)
            return false;
        if (floorSop > 0)
            for (int i = 0; i < PocMistnosti(); ++i)
                if (const tMistnost* room = MistnostAt(i);
                    room && room->Podlazi == j && room->Riziko.Sop > 0.1 * floorS)
                    return false;
    }
    return true;
}

// Expects the totals and the floor set from NajdiKandidaty. It overwrites CelyUsek.S, so a second
// call without a new summation would take Sop off twice.
void tUsek::VypoctiPlochuUseku(int iLimit)
{
    std::bitset<256> jenPrvni;
    jenPrvni.set(1);
    VicePodlazi = PodlaziUseku != jenPrvni;
    if (VicePodlazi) {
        // With a staircase the share of Sop in the whole area decides instead of the floor rule: a
        // limit of 20 and an area of 500 allow Sop up to 100.
        if (CelyUsek.JeSchodiste)
            OkPodlazi = CelyUsek.Sop <= iLimit / 100.0 * CelyUsek.S;
        else
            OkPodlazi = PravidloPodlazi();
    }
    // When the floors meet the rule, the area is the sum without Sop; otherwise only the area of
    // the rooms on floor 1 counts. With a single floor OkPodlazi is still true from Vypocet.
    CelyUsek.S = OkPodlazi ? Checked(CelyUsek.S - CelyUsek.Sop) : Plocha1Podlazi;
}

// Finds the compartment that describes the state before the change, or null. A GUID that is
// present but unknown gives null and does not fall back to the name, so another compartment of the
// same name cannot be taken by mistake.
tUsek* tUsek::PuvodniStav34()
{
    tUseky* useky = fEditor->Useky();
    if (!useky)
        return nullptr;
    QString guid = ReadStr(u"PredchoziStav.GUID"_s).trimmed();
    // The editor's chooser stores the name, a tab and the GUID.
    if (const qsizetype tab = guid.lastIndexOf(u'\t'); tab >= 0)
        guid = guid.mid(tab + 1).trimmed();
    if (!guid.isEmpty())
        return dynamic_cast<tUsek*>(useky->UsekByGUID(guid));
    const QString name = ReadStr(klic::PredchoziStav);
    return name.isEmpty() ? nullptr : dynamic_cast<tUsek*>(useky->UsekByName(name));
}

// Only a compartment entered as group 1 is checked; other groups are taken as entered. It stays in
// group 1 if the load rises by no more than 15 and every route segment passes, otherwise it
// becomes group 2. A missing or unsuitable previous state raises an error.
void tUsek::UrciSkupinu34()
{
    FSkupina34 = ReadInteger(klic::Skupina34);
    if (FSkupina34 != 1)
        return;
    const QString key = ReadStr(klic::PredchoziStav);
    tUsek* puvodni = PuvodniStav34();
    if (!puvodni) {
        // A stored text that begins with a bracket counts as nothing chosen, so it gets the second
        // message and not the one about a state that was not found.
        if (!key.isEmpty() && !key.startsWith(u'('))
            Error(Format(u"Původní stav nenalezen (%s)!", {key}));
        Error(u"Původní stav nezadán!"_s);
    }
    if (puvodni->Norma != Norma)
        Error(Format(u"Jiná norma původního stavu (%s)!", {key}));
    // This also refuses the compartment named as its own previous state.
    if (puvodni->ReadInteger(klic::Skupina34) != 0)
        Error(Format(u"Není nastaven původní stav (%s)!", {key}));
    // The previous state has to be calculated first, because its load is read on the next line. A
    // difference of exactly 15 still passes.
    puvodni->Vypocet();
    if (Uprav(Zatizeni34() - puvodni->Zatizeni34()) > 15) {
        FSkupina34 = 2;
        return;
    }
    FSkupina34 = PorovnejCesty34(*puvodni) ? 1 : 2;
}

// K1 limits the increase in persons and K2 their total, as PrintCestyEx compares them. Direction 0
// is level, 1 is down. From the second underground level on, the first of the two standards halves
// both: 12 and 200 become 6 and 100, and 8 and 120 become 4 and 60.
void tUsek::Limity34(int unikPo, int& K1, int& K2)
{
    switch (unikPo) {
    case 0: K1 = 12; K2 = 200; break;
    case 1: K1 = 10; K2 = 150; break;
    // Any other direction prints as upward: it gets the upward limits.
    default: K1 = 8; K2 = 120; break;
    }
    if (Norma == nCSN730834_02 && ReadInteger(klic::Podzemi) >= 2) {
        K1 /= 2;
        K2 /= 2;
    }
}

// Compares variants, routes and segments pair by pair by their index, so both compartments need
// the same structure; a different count or route name raises an error. Returns false at the first
// segment that fails, and segments after it get no new figures.
bool tUsek::PorovnejCesty34(tUsek& puvodni)
{
    if (VCesty().Count() != puvodni.VCesty().Count())
        Error(u"Pro výpočet ČSN 73 0834 musí být počet varinat únikových cest shodný."_s);
    for (int v = 0; v < VCesty().Count(); ++v) {
        tVarCesty* var = VarCesty(v);
        tVarCesty* puVar = puvodni.VarCesty(v);
        if (!var || !puVar)
            continue;
        if (var->PocetPolozek() != puVar->PocetPolozek())
            var->Error(u"Pro výpočet ČSN 73 0834 musí být shodný počet únikových cest"_s);
        for (int c = 0; c < var->PocetPolozek(); ++c) {
            auto* cesta = dynamic_cast<tCesta*>(var->Polozky()->Polozka(c));
            auto* puCesta = dynamic_cast<tCesta*>(puVar->Polozky()->Polozka(c));
            if (!cesta || !puCesta)
                continue;
            if (cesta->Name != puCesta->Name)
                cesta->Error(Format(u"Pro výpočet ČSN 73 0834 musí být shodná struktura únikových cest (%s<>%s)",
                                    {puCesta->Name, cesta->Name}));
            if (cesta->PocetUseku() != puCesta->PocetUseku())
                cesta->Error(u"Pro výpočet ČSN 73 0834 musí být shodný počet úseků únikových cest"_s);
            // Persons with limited or no mobility are summed apart, because their increase is
            // published on its own. With 30, 4 and 1 now and 25, 2 and 0 before, the totals are 35
            // and 27 and the increase in this group is 3.
            const int osobOm = cesta->ReadInteger(klic::PocOsobOmPoh) + cesta->ReadInteger(klic::PocOsobNepoh);
            const int osob = cesta->ReadInteger(klic::PocOsobSamPoh) + osobOm;
            const int puOsobOm = puCesta->ReadInteger(klic::PocOsobOmPoh) + puCesta->ReadInteger(klic::PocOsobNepoh);
            const int puOsob = puCesta->ReadInteger(klic::PocOsobSamPoh) + puOsobOm;
            for (int s = 0; s < cesta->PocetUseku(); ++s) {
                tUsekCesty* usek = cesta->UsekCesty(s);
                tUsekCesty* puUsek = puCesta->UsekCesty(s);
                if (!usek || !puUsek)
                    continue;
                puUsek->Vypocet();
                usek->Vypocet();
                int K1 = 0;
                int K2 = 0;
                Limity34(usek->UnikPo, K1, K2);
                // Written before OkVypocet is asked, so even a segment that fails carries its
                // figures. PrintCestyEx reads them back under the same keys.
                usek->WriteInteger(u"*34 Osob"_s, osob);
                usek->WriteInteger(u"*34 puOsob"_s, puOsob);
                usek->WriteInteger(u"*34 ZmOmOsob"_s, osobOm - puOsobOm);
                usek->WriteInteger(u"*34 K1"_s, K1);
                usek->WriteInteger(u"*34 K2"_s, K2);
                if (!usek->OkVypocet())
                    return false;
            }
        }
    }
    return true;
}

// --- Readers ---

int tUsek::NadPodl()
{
    if (ObjektBool(Doc(), u"NadPodlU"_s))
        return ObjektCislo(u"NadPodl"_s);
    return ReadInteger(klic::NadPodlU);
}

int tUsek::PocPodl()
{
    if (ObjektBool(Doc(), u"PocPodlU"_s))
        return ObjektCislo(u"PocPodl"_s);
    return ReadInteger(klic::UzPodlU);
}

double tUsek::GetHu()
{
    if (ObjektBool(Doc(), u"Hu"_s)) {
        try {
            return StrToFloat(ObjektStr(Doc(), u"H"_s, u"0"_s).trimmed());
        } catch (const EConvertError& e) {
            // Error throws, so an unreadable common height stops the calculation and does not slip
            // through to the compartment's own value below.
            Error(e.message());
        }
    }
    return ReadFloat(klic::Hu);
}

// A missing key reads as "0" and gives 0; text that is not a whole number ends as a calculation
// error.
int tUsek::ObjektCislo(const QString& key)
{
    int value = 0;
    try {
        value = StrToInt(ObjektStr(Doc(), key, u"0"_s).trimmed());
    } catch (const EConvertError& e) {
        Error(e.message());
    }
    return value;
}

// Unlike PocPodl, this takes the compartment's own entry even when the object has a common value.
int tUsek::PocetPodlazi()
{
    return ReadInteger(klic::UzPodlU);
}

int tUsek::PocetOsobUseku()
{
    int sum = 0;
    for (int i = 0; i < PocMistnosti(); ++i)
        if (tMistnost* room = MistnostAt(i))
            sum += room->ReadInteger(klic::PocetOsob);
    return sum;
}

int tUsek::PocetChranenychCest()
{
    int sum = 0;
    for (int i = 0; i < VCesty().Count(); ++i)
        if (tVarCesty* v = VarCesty(i))
            sum += v->PocetChranenychCest();
    return sum;
}

// Rounds towards positive infinity: 3.2 gives 4 and -3.7 gives -3. The range is tested on the
// double, since converting a value that does not fit into int is undefined.
int tUsek::Nahoru(double x)
{
    const double up = std::ceil(Checked(x));
    if (up > std::numeric_limits<int>::max() || up < std::numeric_limits<int>::min())
        throw ECalcError(QString::fromUtf16(cChybaPreteceni));
    return static_cast<int>(up);
}

// --- Printing ---

QString tUsek::RadekVysledku(const QString& line, QString& name, QString& value)
{
    const qsizetype bar = line.indexOf(u'|');
    name = bar >= 0 ? line.left(bar) : QString();
    QString text = (bar >= 0 ? line.mid(bar + 1) : line).left(255);
    value.clear();
    const qsizetype eq = text.indexOf(u'=');
    if (eq >= 0) {
        text.remove(eq, 1);
        // "==" prints as one "=" and carries no value.
        if (eq >= text.size() || text[eq] != u'=') {
            value = text.mid(eq).left(255);
            const qsizetype cut = value.indexOf(u'[');
            if (cut >= 0)
                value.truncate(cut);
            value = value.trimmed();
            text.insert(eq, u"\t^B"_s);
            // The search starts behind the three inserted characters, a tab and the bold mark.
            // Spaces before the bracket are removed so that the closing mark sits right at the
            // value.
            qsizetype bracket = text.indexOf(u'[', eq + 3);
            if (bracket >= 0) {
                while (bracket > eq + 3 && text[bracket - 1] == u' ') {
                    text.remove(bracket - 1, 1);
                    --bracket;
                }
                text.insert(bracket, u"^B\t"_s);
            }
        }
    }
    return u"^N"_s + text;
}

namespace {

// The first variant's table head, then the row of every variant that wants to be printed.
void ShortPrintVariant(const tSeznamVar& list, tTisk& Prn)
{
    bool head = false;
    for (int i = 0; i < list.Count(); ++i) {
        tPol* v = list.Polozka(i);
        if (!v)
            continue;
        if (!head) {
            v->BeginShortPrint(Prn);
            head = true;
        }
        if (v->Tisknout())
            v->ShortPrint(Prn);
    }
}

} // namespace

// Group 1 changes have a print of their own in PrintEx; everything else goes through the sections
// chosen in the options. FSkupina34 comes from UrciSkupinu34, so the compartment has to be
// calculated before it is printed.
void tUsek::Print(tTisk& Prn)
{
    if (!Tisknout())
        return;
    if (JeNorma34(Norma) && FSkupina34 == 1) {
        PrintEx(Prn);
        return;
    }
    WriteResult(u"ODSTUPY"_s, VOdstupu().Count() > 0);
    WriteResult(u"CESTY"_s, VCesty().Count() > 0);
    WriteResult(u"ODVETRANI"_s, VVetrani().Count() > 0);
    if (Printed(poRiziko)) {
        tPol::Print(Prn);
    } else {
        // Without the risk section the heading is still wanted above the routes or distances;
        // BeginPrint decides that by itself.
        BeginPrint(Prn);
        EndPrint(Prn);
    }
    if (Printed(poCesty))
        PrintCesty(Prn);
    if (Printed(poOdstupy)) {
        if (VOdstupu().Count() > 0) {
            Prn.AddLine(u"^1Odstupy:"_s);
            ShortPrintVariant(VOdstupu(), Prn);
            Prn.CloseTable();
        } else {
            Prn.AddLine(u"^1Nejsou zadány žádné odstupy!\n"_s);
        }
    }
    if (Printed(poVetrani) && VVetrani().Count() > 0) {
        Prn.AddLine(u"^1Odvětrání:"_s);
        Prn.NewLine();
        ShortPrintVariant(VVetrani(), Prn);
        Prn.NewLine();
    }
}

void tUsek::BeginPrint(tTisk& Prn)
{
    if (!Printed(poRiziko) && !Printed(poCesty) && !Printed(poOdstupy)) {
        WriteResult(u"RIZIKO"_s, false);
        return;
    }
    // Written both ways: a heading printed after options changed must not keep a stale false.
    WriteResult(u"RIZIKO"_s, true);
    QString line =
        Norma > 99
            ? FormatVys(u"loNorma,HiNorma,Name|^7Požární úsek dle ČSN 73 08%2.2d+%2.2d : ^B%s^B"_s,
                        {Norma / 10, Norma % 10, Name})
            : FormatVys(u"Norma,Name|^7Požární úsek dle ČSN 73 08%2.2d : ^B%s^B"_s, {Norma, Name});
    if (!ModelContext(Data).TiskJmenPromennych)
        line = line.mid(line.indexOf(u'|') + 1);
    Prn.AddLine(line);
}

void tUsek::PrintInput(tTisk& Prn)
{
    tPol::PrintInput(Prn);
    const bool rooms = PocMistnosti() > 0;
    WriteResult(u"MISTNOSTI"_s, rooms && !ZjednodusenyVypocet());
    WriteResult(u"KONTRMISTN"_s, KontrolaMistnosti);
    if (KontrolaMistnosti && !rooms)
        Prn.AddLine(u"^EPožární úsek neobsahuje žádné místnosti!\n"_s);
    if (!rooms || ZjednodusenyVypocet())
        return;
    // Collects the real rooms once, so the tables below need no null tests and the first one can
    // print the heads.
    QList<tMistnost*> list;
    for (int i = 0; i < PocMistnosti(); ++i)
        if (tMistnost* room = MistnostAt(i))
            list.append(room);
    if (list.isEmpty())
        return;
    tMistnost* first = list.first();
    // In variable-name mode one row stands for every room.
    const QList<tMistnost*> rows = ModelContext(Data).TiskJmenPromennych ? QList<tMistnost*>{first} : list;
    Prn.NewLine();
    Prn.AddLine(u"^1Místnosti požárního úseku:"_s);
    if (Printed(poMistnosti)) {
        for (tMistnost* room : list)
            room->Print(Prn);
    } else {
        first->BeginShortPrint(Prn);
        for (tMistnost* room : rows)
            room->ShortPrint(Prn);
        first->EndShortprint(Prn);
    }
    // The table is printed when at least one room qualifies, and then it has a row for every room.
    // The flag is written in both cases, so no stale value stays from an earlier print.
    int obsah = 0;
    for (tMistnost* room : list)
        if (room->ZadanoObsahem())
            ++obsah;
    WriteResult(u"OBSAHMISTNOSTI"_s, obsah > 0);
    if (obsah > 0) {
        first->PrintHeadTabObsahu(Prn);
        for (tMistnost* room : rows)
            room->PrintTabObsahu(Prn);
        Prn.CloseTable();
    }
    int osob = 0;
    for (tMistnost* room : list)
        osob += room->ReadInteger(klic::PocetOsob);
    WriteResult(u"OSOBYMISTNOSTI"_s, osob > 0);
    if (osob > 0) {
        first->PrintHeadTabOsob(Prn);
        for (tMistnost* room : rows)
            room->PrintTabOsob(Prn);
        Prn.CloseTable();
    }
    Prn.CloseTable();
    if (obsah > 0 || osob > 0)
        Prn.NewLine();
}

void tUsek::PrintOutput(tTisk& Prn)
{
    tPol::PrintOutput(Prn);
    QString text = GetLongResult();
    // Line ends may be CR LF; removing CR first leaves clean lines for the split.
    text.remove(u'\r');
    for (const QString& line : text.split(u'\n')) {
        QString name;
        QString value;
        const QString reworked = RadekVysledku(line, name, value);
        // A line with a name also becomes a result, unless its value still contains the mark ‹.
        if (!name.isEmpty() && !value.contains(u'‹'))
            WriteResult(name, value);
        // The line with this mark is replaced by a whole table. It has no equals sign, so
        // RadekVysledku passes it on with just the leading ^N.
        if (reworked == u"^N<<TabPHP>>"_s)
            PrintPHP(Prn);
        else
            Prn.AddLine(CheckSubst(reworked));
    }
}

void tUsek::PrintCesty(tTisk& Prn)
{
    if (VCesty().Count() == 0) {
        Prn.AddLine(u"^1Nejsou zadány žádné únikové cesty!\n"_s);
        return;
    }
    Prn.AddLine(u"^1Únikové cesty:"_s);
    const bool je34 = JeNorma34(Norma);
    bool head = false;
    QList<tVarCesty*> aside;
    tVarCesty* kept = nullptr;
    for (int i = 0; i < VCesty().Count(); ++i) {
        tVarCesty* v = VarCesty(i);
        if (!v)
            continue;
        // Partly protected routes of ČSN 73 0834 have a table of the other family: printed after.
        if (je34 && v->ReadInteger(klic::TypCesty) == 2) {
            aside.append(v);
            kept = v;
            continue;
        }
        if (!v->Tisknout())
            continue;
        if (!head) {
            v->BeginShortPrint(Prn);
            head = true;
        }
        v->ShortPrint(Prn);
    }
    // The first table has to be closed before the second head is opened. The last variant put
    // aside supplies the head, while the rows keep their original order.
    if (kept) {
        Prn.CloseTable();
        kept->BeginShortPrint(Prn);
        for (tVarCesty* v : aside)
            if (v->Tisknout())
                v->ShortPrint(Prn);
    }
    Prn.CloseTable();
}

void tUsek::PrintEx(tTisk& Prn)
{
    QStringList closing = fEditor->Text0834();
    if (!closing.isEmpty())
        closing[0] = u"^N"_s + closing[0];
    tUsek* puvodni = PuvodniStav34();
    // The load of the previous state relies on the calculation done in UrciSkupinu34. Without a
    // previous state it counts as 0.
    const double Ppuv = puvodni ? puvodni->Zatizeni34() : 0;
    const double Psouc = Zatizeni34();
    WriteResult(u"Skupina34"_s, FSkupina34);
    WriteResult(u"puvodniP"_s, Ppuv);
    WriteResult(u"soucasneP"_s, Psouc);
    WriteResult(u"rozdilP"_s, Psouc - Ppuv);
    WriteResult(u"ODSTUPY"_s, false);
    WriteResult(u"CESTY"_s, VCesty().Count() > 0);
    BeginPrint(Prn);
    Prn.NewLine();
    Prn.AddLine(Format(
        u"^7Změna stavby skupiny I^N - s omezeným uplatněním požadavků ČSN 73 080%d a navazujících norem.",
        {Norma % 10}));
    Prn.NewLine();
    Prn.AddLine(u"V souladu s čl. 3.2 ČSN 73 0834 nedochází ke změně užívání této části objektu,"_s);
    Prn.AddLine(u"jelikož nejsou splněna tato kritéria:"_s);
    Prn.NewLine();
    Prn.AddLine(u"a) RIZIKO: u výrobních objektů zvýšením požárního zatížení o více než 15 kg.m-2"_s);
    Prn.AddLine(Format(u"(původní zatížení %nkg.m-2, nové zatížení %nkg.m-2, rozdíl %nkg.m-2)",
                       {Ppuv, Psouc, Psouc - Ppuv}));
    Prn.NewLine();
    Prn.AddLine(u"b) ÚNIKOVÉ CESTY: Nedochází ke zvýšení počtů unikajících osob z objektu, nebo jeho částí."_s);
    Prn.NewLine();
    // A comparison makes sense only when both states have routes. PrintCestyEx ends with the
    // heading of the new state, and PrintCesty then prints the tables that belong under it, so the
    // two calls must stay in this order.
    if (VCesty().Count() > 0 && puvodni && puvodni->VCesty().Count() > 0) {
        PrintCestyEx(Prn);
        PrintCesty(Prn);
    } else {
        Prn.NewLine();
    }
    Prn.AddStrings(closing);
    EndPrint(Prn);
}

void tUsek::PrintCestyEx(tTisk& Prn)
{
    if (VCesty().Count() == 0) {
        Prn.AddLine(u"^1Nejsou zadány žádné únikové cesty!\n"_s);
        return;
    }
    tUsek* puvodni = PuvodniStav34();
    if (!puvodni)
        return;
    Prn.AddLine(u"^1Porovnání únikových cest:"_s);
    QList<rTabs> tabs = {tTisk::AsTab(16, tbaLeft, tblNone), tTisk::AsTab(12, tbaCenter, tblNone),
                         tTisk::AsTab(8, tbaCenter, tblNone)};
    // Seven narrow columns follow the three wide ones, ten in all. Both head lines and the row
    // format below have to keep ten fields.
    for (int i = 0; i < 7; ++i)
        tabs.append(tTisk::AsTab(6, tbaCenter, tblNone));
    Prn.OpenHead(tabs, -1);
    Prn.AddHeadLine(u"Varianta\tCesta\tÚsek\tTyp\tPůvod.\tNový\tVyh.\tZvýš.o\tCelkem\tVyh."_s);
    Prn.AddHeadLine(u"cesty\t\t\túniku\tpoč.os.\tpoč.os.\t[A/N]\tb.3.2.c)\tosob\t[A/N]"_s);
    Prn.CloseHead();
    for (int v = 0; v < VCesty().Count(); ++v) {
        tVarCesty* var = VarCesty(v);
        if (!var || !var->Tisknout())
            continue;
        bool firstOfVar = true;
        for (int c = 0; c < var->PocetPolozek(); ++c) {
            auto* cesta = dynamic_cast<tCesta*>(var->Polozky()->Polozka(c));
            if (!cesta)
                continue;
            bool firstOfRoute = true;
            for (int s = 0; s < cesta->PocetUseku(); ++s) {
                tUsekCesty* usek = cesta->UsekCesty(s);
                if (!usek)
                    continue;
                const int unikPo = usek->ReadInteger(klic::UnikPo);
                const QString sklon = usek->ReadStr(klic::SklonSchodu);
                const QString smer = unikPo == 0   ? u"rovina"_s
                                     : unikPo == 1 ? Format(u"dolů %s", {sklon})
                                                   : Format(u"nah. %s", {sklon});
                // These figures were left on the segment by PorovnejCesty34; nothing is calculated
                // here.
                const int puOsob = usek->ReadInteger(u"*34 puOsob"_s);
                const int osob = usek->ReadInteger(u"*34 Osob"_s);
                // The first answer tests the increase against K1, the second the total against K2.
                // With 27 persons before, 35 now and limits 12 and 200, the increase of 8 and the
                // total of 35 both give "ano". Variant and route names appear only in their first
                // row.
                Prn.AddLine(Format(u"%s\t%s\t%s\t%s\t%d\t%d\t%s\t%d\t%d\t%s",
                                   {firstOfVar ? var->Name : QString(), firstOfRoute ? cesta->Name : QString(),
                                    usek->Name, smer, puOsob, osob,
                                    usek->ReadInteger(u"*34 K1"_s) >= osob - puOsob ? u"ano"_s : u"ne"_s,
                                    usek->ReadInteger(u"*34 ZmOmOsob"_s), osob,
                                    usek->ReadInteger(u"*34 K2"_s) >= osob ? u"ano"_s : u"ne"_s}));
                firstOfVar = false;
                firstOfRoute = false;
            }
        }
    }
    Prn.CloseTable();
    Prn.NewLine();
    Prn.AddLine(u"^1PŮVODNÍ STAV:"_s);
    // Calls PrintCesty directly and not Print, because Tisknout refuses a compartment of group 0.
    puvodni->PrintCesty(Prn);
    Prn.AddLine(u"^1NOVÝ STAV:"_s);
}
} // namespace kx
