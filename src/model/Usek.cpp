/*
 * Binds a compartment to its editor and owns three variant lists, Odstup, Cesty and Vetrani. The
 * constructor only hands the name, data file, print list and page to tMain and keeps the editor;
 * the lists do not exist until Created builds and loads them. Each list makes its entries through
 * a callback into the matching CreateVar method, which gives the new variant this compartment as
 * its owner. Many other operations forward to tPol or return a fixed value.
 */
#include "model/Usek.h"
#include "model/Useky.h"
#include "model/Vypocet.h"

#include "core/DataFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Skeleton: the compartment work fills in the operations.

tUsek::tUsek(const QString& iName, IVypocet* iEditor, tDataFile* iData)
    : tMain(iName, QString::fromUtf16(idUsek), iData, iEditor->PrintList(u"PrintUsek"_s),
            iEditor->Page(u"pnZadani"_s), {iEditor->Panel(u"pnZadani"_s)}),
      fEditor(iEditor)
{
}

tUsek::~tUsek() = default;

// tPol::Init calls this last, after SetVerze and WorkEx(false), so the stored name and GUID are
// already read when the lists start to load.
void tUsek::Created()
{
    mMistnosti = fEditor->Mistnosti();
    // The callback captures this, which works because the list is a member of the same object and
    // goes away with it. It calls the factory by method name for each new entry.
    fVOdstupu = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVariantyOdstupu"_s), [this](const QString& n) { return CreateVarOdstupu(n); },
        Data, u"Odstup"_s, u"Odstupy"_s);
    fVCesty = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVariantyCesty"_s), [this](const QString& n) { return CreateVarCesty(n); }, Data,
        u"Cesta"_s, u"Cesty"_s);
    fVVetrani = std::make_unique<tSeznamVar>(
        *this, fEditor->ListBox(u"lbVarVetrani"_s), [this](const QString& n) { return CreateVarVetrani(n); }, Data,
        u"Odvětrání"_s, u"Větrání"_s);
    // Owner is set on all three lists before the first AssignItems, so no list loads its items
    // while another still lacks its owner.
    fVOdstupu->Owner = fEditor->ListOwner();
    fVCesty->Owner = fEditor->ListOwner();
    fVVetrani->Owner = fEditor->ListOwner();
    // A variant composes its section from this compartment's GUID, or from its Name before
    // document version 2, so both must be settled before the items are assigned.
    fVOdstupu->AssignItems();
    fVCesty->AssignItems();
    fVVetrani->AssignItems();
    KontrolaMistnosti = true;
    ReadMistnosti();
}

// The name may be either kind of key: tPol's constructor keeps a text in GUID form as fGUID and
// leaves Name empty, while other text is trimmed into Name and gets a fresh GUID. The editor is
// asked for its print list and panel on each call, so it must outlive this object.
std::unique_ptr<tPol> tUsek::CreateVarOdstupu(const QString& name)
{
    return tPol::Make<tVarOdstupu>(name, this, fEditor->PrintList(u"PrintVarOdstupu"_s), Data,
                                   std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarOdstupu"_s)});
}

std::unique_ptr<tPol> tUsek::CreateVarCesty(const QString& name)
{
    // Both panels belong to one variant. tPol::Work runs them in this order on the same section,
    // so a key used by both would be one stored value.
    return tPol::Make<tVarCesty>(
        name, this, fEditor->PrintList(u"PrintVarCesty"_s), Data,
        std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarCesty"_s), fEditor->Panel(u"pnVarCesty2"_s)});
}

std::unique_ptr<tPol> tUsek::CreateVarVetrani(const QString& name)
{
    return tPol::Make<tVarVetrani>(name, this, fEditor->PrintList(u"PrintVarVetrani"_s), Data,
                                   std::initializer_list<IEditorPanel*>{fEditor->Panel(u"pnVarVetrani"_s)});
}

// Needs Created to have run, as the list pointer is null until then; the same holds for the two
// accessors below.
tVarCesty* tUsek::VarCesty(int i) const { return fVCesty->PolozkaAs<tVarCesty>(i); }
tVarOdstupu* tUsek::VarOdstupu(int i) const { return fVOdstupu->PolozkaAs<tVarOdstupu>(i); }
tVarVetrani* tUsek::VarVetrani(int i) const { return fVVetrani->PolozkaAs<tVarVetrani>(i); }

void tUsek::ReadMistnosti() {}
void tUsek::AssignMistnosti() {}
void tUsek::ApendMistnost(tPol&) {}
void tUsek::ReleaseMistnost(tPol&) {}
void tUsek::MoveMistnost(int, int) {}
void tUsek::UpdateMistnosti() {}
tMistnost* tUsek::Mistnost(const QString&) const { return nullptr; }
tMistnost* tUsek::MistnostI(int) const { return nullptr; }
tPol* tUsek::UsekByName(const QString&) const { return nullptr; }
tPol* tUsek::Budova() { return nullptr; }
void tUsek::SetBudova(const QString&) {}

bool tUsek::Metoda2() { return false; }
void tUsek::SetMetoda2(bool) {}
bool tUsek::Metoda3() { return false; }
void tUsek::SetMetoda3(bool) {}
// Changes the flag in memory only: the setter neither writes the document nor starts a
// recalculation. The next three work alike.
void tUsek::SetNutnoEPS(bool on) { FNutnoEPS = on; }
void tUsek::SetNutnoZDP(bool on) { FNutnoZDP = on; }
void tUsek::SetNorma33(bool on) { FNorma33 = on; }
void tUsek::SetNorma34(bool on) { FNorma34 = on; }

void tUsek::Error(const QString& Msg) { tPol::Error(Msg); }
void tUsek::VymazVysledky() { tPol::VymazVysledky(); }
// tPol::Read loads the panels and then reads Name and GUID again; with a missing or empty section
// the panels get MakeNew instead.
void tUsek::Read() { tPol::Read(); }
void tUsek::PrevedVerzi(int oldVer, int NewVer) { tPol::PrevedVerzi(oldVer, NewVer); }
void tUsek::Write() { tPol::Write(); }
void tUsek::Delete() { tPol::Delete(); }
void tUsek::Rename(const QString& iName) { tPol::Rename(iName); }
void tUsek::CopyTo(QStringList& S) { tPol::CopyTo(S); }
void tUsek::Recalc() { Vypocet(); }
void tUsek::Vypocet() { tPol::Vypocet(); }
bool tUsek::OkVypocet() { return tPol::OkVypocet(); }
void tUsek::Print(tTisk& Prn) { tPol::Print(Prn); }
void tUsek::PrintEx(tTisk&) {}
void tUsek::BeginPrint(tTisk& Prn) { tPol::BeginPrint(Prn); }
void tUsek::PrintInput(tTisk& Prn) { tPol::PrintInput(Prn); }
void tUsek::PrintOutput(tTisk& Prn) { tPol::PrintOutput(Prn); }
bool tUsek::Tisknout() { return true; }
QString tUsek::VisibleName() { return Name; }
bool tUsek::JeBezRizika(double) { return false; }
QString tUsek::SPBExt() { return QString(); }
void tUsek::AplusB(rRiziko&, const rRiziko&) {}
void tUsek::VypoctiR(rRiziko&) {}
// Does not return, because tPol::Error throws ECalcError, here with the text "EPS !".
void tUsek::ErrorEPS() { Error(u"EPS"_s); }
void tUsek::PrintCesty(tTisk&) {}
void tUsek::PrintCestyEx(tTisk&) {}
void tUsek::NajdiKandidaty() {}
void tUsek::VypoctiKandidaty() {}
void tUsek::VypoctiPlochuUseku(int) {}
void tUsek::UrciSkupinu34() {}
tUsek* tUsek::PuvodniStav34() { return nullptr; }
int tUsek::NadPodl() { return 0; }
int tUsek::PocPodl() { return 0; }
double tUsek::GetHu() { return 0; }
int tUsek::PocetPodlazi() { return 0; }
int tUsek::PocetOsobUseku() { return 0; }
int tUsek::PocetChranenychCest() { return 0; }
int tUsek::Nahoru(double x) { return static_cast<int>(x); }
bool tUsek::PorovnejCesty34(tUsek&) { return true; }

} // namespace kx
