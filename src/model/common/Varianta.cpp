#include "model/common/Varianta.h"
#include "model/base/PrintObj.h"
#include "model/base/Vypocet.h"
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
    if (fPolozky)
        fPolozky->Delete();
    tPol::Delete();
}

void tVarianta::Recalc()
{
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
    return fOwnerPol.Section();
}

void tSeznam2::AssignItems()
{
    if (!fLoaded) {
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
    Data->WriteString(Section(), N1, wsString, ItemsAsCommaText(Items()));
    Data->WriteInteger(Section(), N2, rIndex());
}

void tSeznam2::CopyTo(QStringList& S)
{
    for (const tPolItem& item : Items())
        if (item.object)
            item.object->CopyTo(S);
}

tPol& tSeznam2::Append(std::unique_ptr<tPol> member)
{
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

namespace {

// The print columns of several object kinds as one table head, in the given order.
void SpolecnaHlavicka(std::initializer_list<const tPrintObjects*> lists, tTisk& Prn)
{
    tPrintObjects all;
    for (const tPrintObjects* list : lists)
        if (list)
            for (qsizetype i = 0; i < list->Count(); ++i)
                all.Add(std::make_unique<tPrintObj>((*list)[i]));
    tPol::CreatePrintTable(all, Prn);
}

// One object's part of a table row: its values with a short label, each followed by a tab.
// count: the number of values. The first column's value gets `wrap` appended when it does not fit
// the tab `tab` (measured with `prefix` in front of it).
QString CastRadku(tPol& pol, tTisk& Prn, int tab, const QString& prefix, const QString& wrap, int& count,
                  const std::function<QString(const QString&)>& uprav = nullptr)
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
        if (i == 0 && Prn.TextWidth(prefix + value) > Prn.TabWidth(tab))
            value += wrap;
        part += value + u'\t';
        ++count;
    }
    return part;
}

// The style codes of a text ("^" and the character after it), in order.
QString StyloveKody(const QString& text)
{
    QString codes;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == u'^') {
            codes += text.mid(i, 2);
            ++i;
        }
    return codes;
}

} // namespace

// --- tVarCesty ---

tVarCesty::tVarCesty(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                     std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarCesty), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarCesty::Read()
{
    // The routes' list box shows the members of this variant only: nothing to empty here, as
    // every list holds its own members.
    tVarianta::Read();
}

std::unique_ptr<tSeznam2> tVarCesty::CreateSeznam()
{
    return NovySeznam(u"lbCesty"_s, u"Cesta"_s, u"Cesty"_s);
}

std::unique_ptr<tPol> tVarCesty::CreatePol(const QString& name)
{
    return tPol::Make<tCesta>(
        name, this, EditorPrintList(u"PrintCesta"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnUnikCesta"_s), EditorPanel(u"pcCestyExt"_s)});
}

QList<tCesta*> tVarCesty::Cesty() const
{
    return fPolozky ? fPolozky->Members<tCesta>() : QList<tCesta*>();
}

tCesta* tVarCesty::Cesta(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tCesta>(i) : nullptr;
}

int tVarCesty::PocetOsob()
{
    int sum = 0;
    for (tCesta* c : Cesty())
        sum += c->PocetOsob();
    return sum;
}

int tVarCesty::PocetChranenychCest()
{
    int n = 0;
    for (tCesta* c : Cesty())
        n += c->Chranena() ? 1 : 0;
    return n;
}

void tVarCesty::BeginShortPrint(tTisk& Prn)
{
    IVypocet* editor = Editor();
    if (!editor)
        return;
    // The partly protected routes of a ČSN 73 0834 compartment are those of the other family.
    if (fUsek && fUsek->Norma == nCSN730834_02 && ReadInteger(u"TypCesty"_s) == 2 && editor->Soused())
        editor = editor->Soused();
    SpolecnaHlavicka({editor->PrintList(u"PrintVarCesty"_s), editor->PrintList(u"PrintCesta"_s),
                      editor->PrintList(u"PrintUsekCesty"_s)},
                     Prn);
}

void tVarCesty::ShortPrint(tTisk& Prn)
{
    const bool csn31 = ReadBool(u"*CSN31*"_s);
    int varCount = 0;
    QString varPart = u"^3"_s + CastRadku(*this, Prn, 0, u"^3"_s, u"\r"_s, varCount, [csn31](const QString& v) {
                          return csn31 ? v.trimmed() + u" s ČSN 730831"_s : v;
                      });
    for (tCesta* cesta : Cesty()) {
        cesta->Vypocet();
        int routeCount = 0;
        QString routePart = CastRadku(*cesta, Prn, 1, QString(), u"\r\t"_s, routeCount);
        for (tUsekCesty* usek : cesta->UsekyCesty()) {
            int segCount = 0;
            const QString styles = StyloveKody(varPart + routePart);
            const QString segPart = CastRadku(*usek, Prn, 3, styles, u"\r\t\t\t"_s, segCount);
            Prn.AddLine(DelLastTab(varPart + routePart + segPart));
            varPart = u"^3"_s + QString(varCount, u'\t');
            routePart = QString(routeCount, u'\t');
        }
        if (cesta->PocetUseku() > 1) {
            QString row = varPart + routePart + u"Celkem:\t"_s;
            if (const tPrintObjects* PO = cesta->UsekCesty(0)->PrintObjects)
                for (qsizetype i = 1; i < PO->Count(); ++i)
                    if (!(*PO)[i].ShortPopis.isEmpty())
                        row += (*PO)[i].Value(*cesta) + u'\t';
            Prn.AddLine(DelLastTab(row));
        }
    }
}

// --- tVarOdstupu ---

tVarOdstupu::tVarOdstupu(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarOdstupu), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarOdstupu::Read()
{
    tVarianta::Read();
    SetPageVisible(EditorPage(u"pcOdstupy"_s), PocetPolozek() > 0);
}

std::unique_ptr<tSeznam2> tVarOdstupu::CreateSeznam()
{
    return NovySeznam(u"lbOdstupy"_s, u"Odstup"_s, u"Odstupy"_s);
}

std::unique_ptr<tPol> tVarOdstupu::CreatePol(const QString& name)
{
    return tPol::Make<tOdstup>(name, this, EditorPrintList(u"PrintOdstup"_s), Data, EditorPage(u"pcOdstupy"_s),
                               std::initializer_list<IEditorPanel*>{EditorPanel(u"pcOdstupy"_s)});
}

tOdstup* tVarOdstupu::Odstup(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tOdstup>(i) : nullptr;
}

void tVarOdstupu::BeginShortPrint(tTisk& Prn)
{
    if (Editor())
        SpolecnaHlavicka({EditorPrintList(u"PrintVarOdstupu"_s), EditorPrintList(u"PrintOdstup"_s)}, Prn);
}

void tVarOdstupu::ShortPrint(tTisk& Prn)
{
    int varCount = 0;
    QString varPart = u"^3"_s + CastRadku(*this, Prn, 0, u"^3"_s, u"\r"_s, varCount);
    if (!fPolozky)
        return;
    for (tOdstup* odstup : fPolozky->Members<tOdstup>()) {
        odstup->Vypocet();
        int count = 0;
        const QString part = CastRadku(*odstup, Prn, 1, QString(), u"\r\t"_s, count);
        Prn.AddLine(DelLastTab(varPart + part));
        varPart = u"^3"_s + QString(varCount, u'\t');
    }
}

// --- tVarVetrani ---

tVarVetrani::tVarVetrani(const QString& iName, tUsek* iUsek, const tPrintObjects* iPrintObjects, tDataFile* iData,
                         std::initializer_list<IEditorPanel*> iCtrl)
    : tVarianta(iName, QString::fromUtf16(idVarVetrani), iUsek, iPrintObjects, iData, iCtrl)
{
}

void tVarVetrani::Read()
{
    tVarianta::Read();
    SetPageVisible(EditorPage(u"pnVetrani"_s), PocetPolozek() > 0);
}

std::unique_ptr<tSeznam2> tVarVetrani::CreateSeznam()
{
    return NovySeznam(u"lbVetrani"_s, u"Odvětrání"_s, u"Větrání"_s);
}

std::unique_ptr<tPol> tVarVetrani::CreatePol(const QString& name)
{
    return tPol::Make<tVetrani>(
        name, this, EditorPrintList(u"PrintVetrani"_s), Data,
        std::initializer_list<IEditorPanel*>{EditorPanel(u"pnDataCelehoKU"_s), EditorPanel(u"pcVetrani"_s)});
}

int tVarVetrani::TypVetrani()
{
    return ReadInteger(u"TypVetrani"_s);
}

tVetrani* tVarVetrani::Vetrani(int i) const
{
    return fPolozky ? fPolozky->PolozkaAs<tVetrani>(i) : nullptr;
}

void tVarVetrani::BeginShortPrint(tTisk& Prn)
{
    SetPrintTabs(Prn);
}

namespace {

// Quantities a method does not use; names of print columns, compared without case.
const QStringList& Vynechane(int typ)
{
    static const QStringList din{u"<Alfa>"_s,      u"Dcku"_s,        u"LCKU"_s,          u"TypVypoctu"_s,
                                 u"SkupinaRizika"_s, u"MaxVyskaSkl"_s, u"SkupinaUzivani"_s};
    static const QStringList nfs{u"SprivodKor"_s, u"Z"_s, u"kCv"_s, u"kCz"_s, u"HschCKU"_s,
                                 u"din_DobaRozvoje"_s, u"din_RychlostPozaru"_s, u"UhelStrechy"_s};
    return typ == vtNFS ? nfs : din;
}

} // namespace

void tVarVetrani::ShortPrint(tTisk& Prn)
{
    const int typ = TypVetrani();
    QStringList vynechat = Vynechane(typ);
    if (PrintObjects && PrintObjects->Count() > 0) {
        const tPrintObj& first = (*PrintObjects)[0];
        const QString value = first.Value(*this);
        if (!value.isEmpty())
            Prn.AddLine(Format(u"^1%s\t%s^N^L", {first.LongPopis, value}));
    }
    if (!ErrorStr().isEmpty()) {
        Prn.AddLine(u"^E"_s + ErrorStr());
        return;
    }
    auto printed = [&](const tPrintObj& po, tPol& pol, const QStringList& skip, QString& value) {
        if (po.LongPopis.isEmpty() || skip.contains(po.Name, Qt::CaseInsensitive))
            return false;
        value = po.Value(pol);
        return !value.isEmpty();
    };
    if (!fPolozky)
        return;
    for (tVetrani* vetrani : fPolozky->Members<tVetrani>()) {
        vetrani->Vypocet();
        if (!vetrani->ErrorStr().isEmpty()) {
            Prn.AddLine(u"^E"_s + vetrani->ErrorStr());
            continue;
        }
        QStringList skip = vynechat;
        if (typ == vtNFS) {
            if (vetrani->ReadInteger(u"TypVypoctu"_s) != 0)
                skip << u"SkupinaUzivani"_s;
            else
                skip << u"MaxVyskaSkl"_s << u"SkupinaRizika"_s;
        }
        const tPrintObjects* PO = vetrani->PrintObjects;
        qsizetype i = 0;
        if (PO) {
            for (; i < PO->Count() && (*PO)[i].Name != u"-"_s; ++i) {
                QString value;
                if (!printed((*PO)[i], *vetrani, skip, value))
                    continue;
                if (i == 0)
                    Prn.AddLine(u"^NNázev kouřového úseku\t^B"_s + value);
                else
                    Prn.AddLine(FormatPrint((*PO)[i].LongPopis, value, (*PO)[i].Rozmer));
            }
        }
        for (tPlochaKU* plocha : vetrani->Plochy()) {
            const tPrintObjects* PP = plocha->PrintObjects;
            if (!PP || PP->Count() == 0)
                continue;
            const QString name = (*PP)[0].Value(*plocha);
            for (qsizetype k = 1; k <= 2 && k < PP->Count(); ++k) {
                QString value;
                if (printed((*PP)[k], *plocha, skip, value))
                    Prn.AddLine(FormatPrint((*PP)[k].ShortPopis + u' ' + name, value, (*PP)[k].Rozmer));
            }
        }
        Prn.AddLine(u"^1Výsledky výpočtu"_s);
        if (PO)
            for (++i; i < PO->Count(); ++i) {
                QString value;
                if (printed((*PO)[i], *vetrani, skip, value))
                    Prn.AddLine(FormatPrint((*PO)[i].LongPopis, value, (*PO)[i].Rozmer));
            }
        Prn.NewLine();
    }
}

} // namespace kx
