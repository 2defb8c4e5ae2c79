/*
 * Ties an object to the list of items it owns: once the section is known, Created builds and fills
 * the list, and from then on reading, writing, copying, deleting, recalculation and version
 * conversion pass through the owner to its items. Sections nest the same way, because an item
 * builds its own from the owner's Path, so the owner's section has to be set first. The free
 * functions at the end compose table heads and rows for short prints.
 */
#include "model/common/Varianta.h"

#include <utility>
#include "model/base/PrintObj.h"
#include "model/base/WindowInterfaces.h"
#include "model/common/Cesta.h"
#include "model/common/Odstup.h"
#include "model/common/Usek.h"
#include "model/common/Vetrani.h"

#include "core/datafile/DataFile.h"
#include "core/richtext/Tisk.h"
#include "core/text/TextFunctions.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

void SetPageVisible(IEditorPage* page, bool visible)
{
    if (!page)
        return;
    if (visible && !page->IsDocked())
        page->Dock();
    else if (!visible && page->IsDocked())
        page->HidePage();
}

tVarianta::tVarianta(const QString& iName, const QString& iID, tUsek* iUsek, const tPrintObjects* iPrintObjects,
                     tDataFile* iData, std::initializer_list<IEditorPanel*> iCtrl)
    : tPol(iName, iID, iData, iPrintObjects, iCtrl), fUsek(iUsek)
{
}

tVarianta::~tVarianta() = default;

QString tVarianta::Path()
{
    const QString s = Section();
    // The search starts behind the ID, so a backslash inside the ID itself is not taken for the
    // separator. With the ID "AB" and the section "AB\x\y" the result is "\x\y"; a section without
    // a later backslash is returned whole.
    const int at = s.indexOf(u'\\', ID.size());
    return (at < 0 ? s : s.mid(at)).left(255);
}

void tVarianta::SetVerze(int V)
{
    fVerze = V;
    SetSection({fUsek ? (V >= 2 ? fUsek->GUID() : fUsek->Name) : QString(), V >= 2 ? ReadGUID() : Name});
}

void tVarianta::Created()
{
    // CreateSeznam is virtual and needs the finished section, so it cannot run in the constructor,
    // where the override of a derived class is not yet reachable.
    fPolozky = CreateSeznam();
    if (fPolozky)
        fPolozky->AssignItems();
}

int tVarianta::PocetPolozek() const
{
    return fPolozky ? fPolozky->Count() : 0;
}

IVypocet* tVarianta::Editor() const
{
    return fUsek ? &fUsek->Editor() : nullptr;
}

IEditorPage* tVarianta::EditorPage(const QString& name) const
{
    return Editor() ? Editor()->Page(name) : nullptr;
}

IEditorPanel* tVarianta::EditorPanel(const QString& name) const
{
    return Editor() ? Editor()->Panel(name) : nullptr;
}

IListBoxView* tVarianta::EditorListBox(const QString& name) const
{
    return Editor() ? Editor()->ListBox(name) : nullptr;
}

const tPrintObjects* tVarianta::EditorPrintList(const QString& name) const
{
    return Editor() ? Editor()->PrintList(name) : nullptr;
}

std::unique_ptr<tSeznam2> tVarianta::NovySeznam(const QString& listBox, const QString& iName2, const QString& iName1)
{
    // The factory captures this object, so the list must not outlive it; keeping the list in
    // fPolozky ensures that.
    auto list = std::make_unique<tSeznam2>(
        *this, EditorListBox(listBox), [this](const QString& n) { return CreatePol(n); }, Data, iName2, iName1);
    if (Editor())
        list->Owner = Editor()->ListOwner();
    return list;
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
    // Items go before the owner, the reverse of Read and Write, since their sections hang on the
    // owner's path.
    if (fPolozky)
        fPolozky->Delete();
    tPol::Delete();
}

void tVarianta::Recalc()
{
    // Items come first, so that Vypocet of the owner can build on their fresh results.
    if (fPolozky)
        fPolozky->Recalc();
    Vypocet();
}

void tVarianta::PrevedVerzi(int oldVer, int NewVer)
{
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
    SetSection({fVarianta ? fVarianta->Path() : QString(), V >= 2 ? ReadGUID() : Name});
}

tSeznam2::tSeznam2(tPol& iOwner, IListBoxView* iJLB, tNewPol iNewPol, tDataFile* iData, const QString& iName2,
                   const QString& iName1)
    : tSeznam(iOwner.Section(), iName1, iName2, iData, std::move(iNewPol), iJLB), fOwnerPol(iOwner)
{
}

tPol* tSeznam2::Polozka(int i) const
{
    return i >= 0 && i < Count() ? Items()[i].object : nullptr;
}

QString tSeznam2::strings(int i) const
{
    return i >= 0 && i < Count() ? Items()[i].text : QString();
}

QString tSeznam2::Section() const
{
    // Asked from the owner at each call, so the list follows a later SetVerze of its owner.
    return fOwnerPol.Section();
}

void tSeznam2::AssignItems()
{
    if (!fLoaded) {
        // Set before loading, so a call that arrives during the load just refreshes the list box.
        fLoaded = true;
        tSeznam::AssignItems();
        return;
    }
    Changed();
}

void tSeznam2::DeletePol()
{
    if (!AktPol())
        return;
    Write();
    tSeznam::DeletePol();
    // The stored list no longer names the deleted member, even when the owner is not written
    // again before the document is saved.
    WriteKeys();
}

void tSeznam2::CopyTo(QStringList& S)
{
    for (const tPolItem& item : Items())
        if (item.object)
            item.object->CopyTo(S);
}

tPol& tSeznam2::Append(std::unique_ptr<tPol> member)
{
    // The reference and the text are taken before the move empties the pointer; the object itself
    // stays where it is. The member must not be null.
    tPol& p = *member;
    const QString text = p.VisibleName();
    AddItem(text, std::move(member));
    Changed();
    return p;
}

void tSeznamVar::CreatePol()
{
    tSeznam::CreatePol();
}

QString tSeznamVar::GetNameNewPol()
{
    if (NewName.isEmpty())
        return tSeznam::GetNameNewPol();
    // Hands the name out and empties NewName in one step, so the next new item falls back to the
    // base naming.
    return std::exchange(NewName, QString());
}

void SpolecnaHlavicka(std::initializer_list<const tPrintObjects*> lists, tTisk& Prn)
{
    tPrintObjects all;
    for (const tPrintObjects* list : lists)
        if (list)
            for (qsizetype i = 0; i < list->Count(); ++i)
                all.Add(std::make_unique<tPrintObj>((*list)[i]));
    tPol::CreatePrintTable(all, Prn);
}

QString CastRadku(tPol& pol, tTisk& Prn, int tab, const QString& prefix, const QString& wrap, int& count,
                  const std::function<QString(const QString&)>& uprav)
{
    QString part;
    count = 0;
    if (!pol.PrintObjects)
        return part;
    const tPrintObjects& PO = *pol.PrintObjects;
    for (qsizetype i = 0; i < PO.Count(); ++i) {
        if (PO[i].ShortPopis.isEmpty())
            continue;
        QString value = PO[i].Value(pol);
        if (uprav)
            value = uprav(value);
        // Measured after uprav, on the text that will be printed. A first column without a short
        // label was skipped above, and then no value of the row is wrapped.
        if (i == 0 && Prn.TextWidth(prefix + value) > Prn.TabWidth(tab))
            value += wrap;
        part += value + u'\t';
        // Empty values count too and keep their tab, which holds the later columns in place.
        ++count;
    }
    return part;
}

QString StyloveKody(const QString& text)
{
    QString codes;
    // Stopping one short of the end ignores a lone "^" there. "^Bab^N" gives "^B^N".
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'^') {
            codes += text.mid(i, 2);
            ++i;
        }
    return codes;
}

} // namespace kx
