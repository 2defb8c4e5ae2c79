/*
 * Gives variants and their items a place in the document and a common life cycle. tVarianta
 * extends tPol with an optional item list, which CreateSeznam supplies in Created, and passes
 * reading, writing, copying, deleting, recalculation and version conversion on to it. Sections
 * nest: a variant's holds its compartment's key and its own, and tPolozka builds on the variant's
 * Path. The list keeps a reference to its owner and asks it for the section.
 */
#include "model/Varianta.h"
#include "model/Usek.h"

#include "core/DataFile.h"

using namespace Qt::Literals::StringLiterals;

namespace kx {

// Skeleton: members are filled in by the variants work.

tVarianta::tVarianta(const QString& iName, const QString& iID, tUsek* iUsek, const tPrintObjects* iPrintObjects,
                     tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), fUsek(iUsek)
{
}

tVarianta::~tVarianta() = default;

QString tVarianta::Path()
{
    // The search starts at the end of the ID, so a backslash inside the ID itself is not taken for
    // the separator. The result keeps its leading backslash and is cut to 255 characters.
    const QString s = Section();
    const int at = s.indexOf(u'\\', ID.size());
    return (at < 0 ? s : s.mid(at)).left(255);
}

void tVarianta::SetVerze(int V)
{
    fVerze = V;
    // From version 2 on both parts are GUIDs, before that names. A missing compartment leaves an
    // empty part, which SetSection folds away. Only the section text changes here; stored data
    // stays under the old one.
    SetSection({fUsek ? (V >= 2 ? fUsek->GUID() : fUsek->Name) : QString(), V >= 2 ? ReadGUID() : Name});
}

void tVarianta::Created()
{
    // May be null for a kind without items, so every later use of fPolozky tests it.
    fPolozky = CreateSeznam();
    if (fPolozky)
        fPolozky->AssignItems();
}

int tVarianta::PocetPolozek() const
{
    return fPolozky ? fPolozky->Count() : 0;
}

void tVarianta::Read()
{
    tPol::Read();
    if (fPolozky)
        fPolozky->Read();
}

void tVarianta::Write()
{
    tPol::Write();
    if (fPolozky)
        fPolozky->Write();
}

void tVarianta::CopyTo(QStringList& S)
{
    tPol::CopyTo(S);
    if (fPolozky)
        fPolozky->CopyTo(S);
}

void tVarianta::Delete()
{
    // Items go first, while the section of the variant that owns them still exists.
    if (fPolozky)
        fPolozky->Delete();
    tPol::Delete();
}

void tVarianta::Recalc()
{
    // Items are calculated before the variant, so Vypocet finds their new results.
    if (fPolozky)
        fPolozky->Recalc();
    Vypocet();
}

void tVarianta::PrevedVerzi(int oldVer, int NewVer)
{
    // The variant converts first, so the Section() passed to the list below is already the new
    // one.
    tPol::PrevedVerzi(oldVer, NewVer);
    if (fPolozky)
        fPolozky->PrevedVerzi(oldVer, NewVer, Section());
}

tPolozka::tPolozka(const QString& iName, const QString& iID, tVarianta* iVarianta, const tPrintObjects* iPrintObjects,
                   tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), fVarianta(iVarianta)
{
}

void tPolozka::SetVerze(int V)
{
    fVerze = V;
    // With ID X, path "\A\B\" and name C the joined text is "X\\A\B\\C\", which SetSection folds
    // to "X\A\B\C\".
    SetSection({fVarianta ? fVarianta->Path() : QString(), V >= 2 ? ReadGUID() : Name});
}

// The two names arrive in the reverse of the order tSeznam takes them. The owner is held by
// reference and must outlive the list.
tSeznam2::tSeznam2(tPol& iOwner, IListBoxView* iJLB, tNewPol iNewPol, tDataFile* iData, const QString& iName2,
                   const QString& iName1)
    : tSeznam(iOwner.Section(), iName1, iName2, iData, std::move(iNewPol), iJLB), fOwnerPol(iOwner)
{
}

tPol* tSeznam2::Polozka(int i) const
{
    // Null for an index out of range and also for an entry that has text but no object.
    return i >= 0 && i < Count() ? Items()[i].object : nullptr;
}

QString tSeznam2::strings(int i) const
{
    return i >= 0 && i < Count() ? Items()[i].text : QString();
}

QString tSeznam2::Section() const
{
    // Asked anew each time, since SetVerze can rebuild the owner's section after the list was
    // made.
    return fOwnerPol.Section();
}

void tSeznam2::CopyTo(QStringList& S)
{
    for (const tPolItem& item : Items())
        if (item.object)
            item.object->CopyTo(S);
}

void tSeznamVar::CreatePol()
{
    tSeznam::CreatePol();
}

tVarCesty::tVarCesty(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                     std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarCesty), iUsek, iPrintObjects, iData, iCtrl)
{
}
void tVarCesty::Read() { tVarianta::Read(); }
// Without a list the tVarianta methods handle the variant alone and PocetPolozek gives 0.
std::unique_ptr<tSeznam2> tVarCesty::CreateSeznam() { return nullptr; }
std::unique_ptr<tPol> tVarCesty::CreatePol(const QString&) { return nullptr; }
void tVarCesty::BeginShortPrint(tTisk&) {}
void tVarCesty::ShortPrint(tTisk&) {}
int tVarCesty::PocetOsob() { return 0; }
int tVarCesty::PocetChranenychCest() { return 0; }

tVarOdstupu::tVarOdstupu(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarOdstupu), iUsek, iPrintObjects, iData, iCtrl)
{
}
void tVarOdstupu::Read() { tVarianta::Read(); }
std::unique_ptr<tSeznam2> tVarOdstupu::CreateSeznam() { return nullptr; }
std::unique_ptr<tPol> tVarOdstupu::CreatePol(const QString&) { return nullptr; }
void tVarOdstupu::BeginShortPrint(tTisk&) {}
void tVarOdstupu::ShortPrint(tTisk&) {}

tVarVetrani::tVarVetrani(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarVetrani), iUsek, iPrintObjects, iData, iCtrl)
{
}
void tVarVetrani::Read() { tVarianta::Read(); }
std::unique_ptr<tSeznam2> tVarVetrani::CreateSeznam() { return nullptr; }
std::unique_ptr<tPol> tVarVetrani::CreatePol(const QString&) { return nullptr; }
void tVarVetrani::BeginShortPrint(tTisk&) {}
void tVarVetrani::ShortPrint(tTisk&) {}

} // namespace kx
