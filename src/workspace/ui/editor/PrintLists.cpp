// The print lists of the editor: which values of each object kind the protocol and the result
// tables show, and the tables of fire-safety levels.
#include "workspace/ui/Vypocet.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "model/base/ResultKeys.h"
#include "workspace/report/TabulkySPB.h"
#include "workspace/report/TiskovePolozky.h"
#include "workspace/ui/MainVyp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// A control of the editor as its print objects see it: the control's kind and item captions,
// read when printed.
class tControlPrint final : public IPrintControl
{
public:
    // The kind is worked out once and kept, so it can still be asked for after the control is
    // destroyed. The captions are read from the live control at each call instead.
    explicit tControlPrint(QWidget* control) : fControl(control), fKind(KindOf(control)) {}

    tPrintCtrl PrintKind() const override { return fKind; }
    // For a combo the index is a row, for a radio group it is the button's id in the QButtonGroup.
    // An index that matches nothing gives an empty string. So does a destroyed control: the
    // QPointer is then null and both casts fail.
    QString ItemCaption(int index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(fControl.data()))
            return index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
        if (auto* box = qobject_cast<QGroupBox*>(fControl.data()))
            if (auto* group = box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                if (QAbstractButton* b = group->button(index))
                    return b->text();
        return QString();
    }
    QWidget* Control() const { return fControl; }

    // A group box counts as a radio group when a QButtonGroup is its direct child. A group that
    // belongs to a nested box is not found, so a plain frame around other controls gives pcNone.
    // Null gives pcNone as well, because every cast of a null pointer fails.
    static tPrintCtrl KindOf(QWidget* control)
    {
        if (qobject_cast<TEditN*>(control) || qobject_cast<QLineEdit*>(control))
            return pcEdit;
        if (qobject_cast<QCheckBox*>(control))
            return pcCheckBox;
        if (qobject_cast<QRadioButton*>(control))
            return pcRadioButton;
        if (qobject_cast<QComboBox*>(control))
            return pcComboBox;
        if (auto* box = qobject_cast<QGroupBox*>(control))
            if (box->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly))
                return pcRadioGroup;
        return pcNone;
    }

private:
    // Qt sets this to null when the widget dies. An entry that outlives its control then matches
    // no live control in PrintControl, even when a new widget happens to get the old address.
    QPointer<QWidget> fControl;
    tPrintCtrl fKind;
};

// A named input the editor does not show (yet): printed as its stored value of the kind.
class tStoredPrint final : public IPrintControl
{
public:
    tStoredPrint(QString name, tPrintCtrl kind, QStringList items)
        : fName(std::move(name)), fKind(kind), fItems(std::move(items))
    {
    }
    tPrintCtrl PrintKind() const override { return fKind; }
    const QString& Name() const { return fName; }
    // An index of -1 or one past the end gives an empty string; with an empty item list every
    // index does.
    QString ItemCaption(int index) const override
    {
        return index >= 0 && index < fItems.size() ? fItems.at(index) : QString();
    }

private:
    QString fName;
    tPrintCtrl fKind;
    QStringList fItems;
};

// A null widget and one without the property both give 0. AddPO turns away negative tags, so a
// control is printable unless it is marked otherwise.
int TagOf(const QWidget* w)
{
    return w ? w->property("tag").toInt() : 0;
}

// A combo box or a bare line edit has no caption of its own and gives an empty string. Its text
// has to come from a label that has it as buddy, which is the case AddPO resolves.
QString CaptionOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const TEditN*>(w))
        return e->LabelCaption();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return QString();
}

} // namespace

// --- Services ---

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrint(std::unique_ptr<tPrintObjects> list)
{
    // A list handed in is emptied but stays the same object, so a pointer held to the list remains
    // valid across a rebuild.
    if (!list)
        return std::make_unique<tPrintObjects>();
    list->Clear();
    return list;
}

// Gives one print object per control: a linear search returns the earlier one, otherwise a new one
// is appended. The editor owns them through fPrintControls, and because the container holds smart
// pointers, its growth does not move the objects whose addresses the print lists keep. A null
// control gives null.
const IPrintControl* T_Vypocet::PrintControl(QWidget* control)
{
    if (!control)
        return nullptr;
    for (const auto& pc : fPrintControls)
        if (auto* c = dynamic_cast<tControlPrint*>(pc.get()); c && c->Control() == control)
            return c;
    fPrintControls.push_back(std::make_unique<tControlPrint>(control));
    return fPrintControls.back().get();
}

const IPrintControl* T_Vypocet::PrintControl(const QString& name, tPrintCtrl kind, const QStringList& items)
{
    if (QWidget* control = Control(name))
        return PrintControl(control);
    // Lists made again (a change of the standard) reuse the stand-in of the name.
    for (const auto& pc : fPrintControls)
        if (auto* c = dynamic_cast<tStoredPrint*>(pc.get()); c && c->Name() == name && c->PrintKind() == kind)
            return c;
    fPrintControls.push_back(std::make_unique<tStoredPrint>(name, kind, items));
    return fPrintControls.back().get();
}

// Takes the name, caption and kind from the control itself. A label stands for its buddy: the
// entry carries the buddy's object name and the label's text. Null, a negative tag, a label
// without a buddy, or a kind other than edit, combo and check adds nothing, so callers can pass
// the result of Control() untested.
void T_Vypocet::AddPO(tPrintObjects& list, QWidget* label, TTabAlignment align, tProNormy normy,
                      const QString& shortCaption)
{
    if (!label || TagOf(label) < 0)
        return;
    QWidget* focus = label;
    QString caption = CaptionOf(label);
    if (auto* l = qobject_cast<QLabel*>(label)) {
        focus = l->buddy();
        if (!focus)
            return;
        // A label beside a labelled edit: both captions.
        if (qobject_cast<TEditN*>(focus)) {
            // The other overload joins the two captions and tests the edit's own tag, which the
            // test of the label's tag above does not cover.
            AddPO(list, caption, focus, align, normy, shortCaption);
            return;
        }
    }
    const tPrintCtrl kind = tControlPrint::KindOf(focus);
    if (kind != pcEdit && kind != pcComboBox && kind != pcCheckBox)
        return;
    // The unit is taken from the caption by DejRozmer, so rewording a label can change the printed
    // unit. The tab is the value of MainTab at this moment, which lets a caller set MainTab around
    // a group of calls.
    AddPrintObject(list, focus->objectName(), caption, shortCaption, DejRozmer(caption), std::uint8_t(MainTab),
                   PrintControl(focus), normy, align);
}

void T_Vypocet::AddPO(tPrintObjects& list, const QString& first, QWidget* edit, TTabAlignment align, tProNormy normy,
                      const QString& shortCaption)
{
    if (!edit || TagOf(edit) < 0)
        return;
    // With first "Výška" and an edit captioned "hs [m]:" the entry reads "Výška hs [m]:". The unit
    // is looked for in the joined text, so either part may carry it.
    const QString caption = Format(u"%s %s", {first, CaptionOf(edit)});
    AddPrintObject(list, edit->objectName(), caption, shortCaption, DejRozmer(caption), std::uint8_t(MainTab),
                   PrintControl(edit), normy, align);
}

// Each list starts from null, so a repeated call destroys the earlier lists and puts new objects
// in their place; pointers to the old ones must be fetched again.
void T_Vypocet::CreatePrintLists()
{
    fPrintLists[u"PrintUsek"_s] = CreatePrintUsek(nullptr);
    fPrintLists[u"PrintMistnost"_s] = CreatePrintMistnost(nullptr);
    fPrintLists[u"PrintUsekCesty"_s] = CreatePrintUsekCesty(nullptr);
    fPrintLists[u"PrintCesta"_s] = CreatePrintCesta(nullptr);
    fPrintLists[u"PrintVarCesty"_s] = CreatePrintVarCesty(nullptr);
    fPrintLists[u"PrintVarOdstupu"_s] = CreatePrintVarOdstupu(nullptr);
    fPrintLists[u"PrintOdstup"_s] = CreatePrintOdstup(nullptr);
    fPrintLists[u"PrintVarVetrani"_s] = CreatePrintVarVetrani(nullptr);
    fPrintLists[u"PrintVetrani"_s] = CreatePrintVetrani(nullptr);
    fPrintLists[u"PrintPlochaKu"_s] = CreatePrintPlochaKU(nullptr);
}

// Moves the stored list out, has it cleared and refilled, and puts it back, so the map keeps the
// same object while its entries are bound to the controls that exist now. Before CreatePrintLists
// has run there is no entry and nothing happens.
void T_Vypocet::ObnovPrintUsek()
{
    auto it = fPrintLists.find(u"PrintUsek"_s);
    if (it != fPrintLists.end())
        it->second = CreatePrintUsek(std::move(it->second));
}

// --- The lists of the object kinds ---

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintUsek(std::unique_ptr<tPrintObjects> l)
{
    // From here on l is not null and is empty, which is what allows the unchecked *l below.
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    AddPrintObject(*l, u"UzPodlU"_s, u"Počet užitných podlaží v budově :"_s, u"Poč.už.|podl."_s, u"[-]"_s, 6,
                   PrintControl(u"UzPodlU"_s, pcEdit), N, tbaCenter);
    AddPrintObject(*l, u"NadPodlU"_s, u"Počet užit. nadzem. podlaží v budově :"_s, u"Poč.už.|nad.p."_s, u"[-]"_s, 6,
                   PrintControl(u"NadPodlU"_s, pcEdit), N, tbaCenter);
    AddPrintObject(*l, u"MaterialU"_s, u" Materiál konstrukce: "_s, u"Mater.u"_s, QString(), 6,
                   PrintControl(u"MaterialU"_s, pcRadioGroup), N, tbaCenter);
    // The family is copied into the lambda when the list is built. A change of family reaches this
    // value once the list is built again.
    const int family = Rodina();
    AddCustomObject(*l, u"CSN730873"_s, u"Zařazení dle ČSN 73 0873"_s, u"ČSN 73 0873"_s, QString(), 6,
                    [family](tPol& p) { return TiskZarazeni(p, family); }, N, tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintMistnost(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    // Takes the unit before the short caption, while AddPrintObject wants them the other way
    // round. Both are strings, so a swap would compile and print the unit as the column heading.
    auto edit = [&](const QString& name, const QString& popis, int tab, const QString& rozmer, const QString& kratky) {
        AddPrintObject(*l, name, popis, kratky, rozmer, std::uint8_t(tab), PrintControl(name, pcEdit), N, tbaCenter);
    };
    // The null control means that this entry is not tied to an input of the editor.
    AddPrintObject(*l, u"Name"_s, u"^IMístnost"_s, u"Název|místnosti"_s, QString(), 12, nullptr, N, tbaLeft);
    edit(u"PlochaM"_s, u"Plocha [m2]:"_s, 5, u"[m2]"_s, u"Plocha|S"_s);
    edit(u"VyskaM"_s, u"Výška hs[m]:"_s, 4, u"[m]"_s, u"Výš.|hs"_s);
    edit(u"PNM"_s, u"Náhodilé pn [kg/m2]:"_s, 6, u"[kg/m2]"_s, u"Nahod.|pn"_s);
    edit(u"DodatkovePsM"_s, u"Dodatkové ps [kg/m2]:"_s, 6, u"[kg/m2]"_s, u"Dodat.|ps"_s);
    edit(u"StalePsM"_s, u"Stálé ps [kg/m2]:"_s, 6, u"[kg/m2]"_s, u"Stálé|ps"_s);
    // A printed value loses one leading dash in its cleaning: "-/-" keeps both.
    AddCustomObject(*l, u"Otvory"_s, u"Otvory So/Ho"_s, u"Otvory|So/ho"_s, u"[m2/m]"_s, 8,
                    [](tPol& p) {
                        const QString text = TiskOtvory(p);
                        // "-/-" becomes "--/-" here and is "-/-" again after one dash is removed;
                        // a text such as "2/1.5" passes unchanged.
                        return text.startsWith(u'-') ? u'-' + text : text;
                    },
                    N, tbaCenter);
    edit(u"PodlUsekM"_s, u"Číslo podlaží v úseku:"_s, 4, u"[-]"_s, u"Čís.|pod."_s);
    edit(u"OtvorM"_s, u"Otvor v podlaze [m2]:"_s, 5, u"[m2]"_s, u"Otvor|v pod."_s);
    AddCustomObject(*l, u"TabulkaPnAn"_s, u"Položka z tabulky pnan"_s, u"Pol.|tab."_s, u"[-]"_s, 6,
                    [](tPol& p) { return TiskTabulkaPnAn(p, false); }, N, tbaCenter);
    // Same title as the entry before it, but TiskTabulkaPnAn gets true and there is no short
    // caption. The separate name keeps the two apart in the list.
    AddCustomObject(*l, u"TabulkaPnAnEx"_s, u"Položka z tabulky pnan"_s, QString(), u"[-]"_s, 6,
                    [](tPol& p) { return TiskTabulkaPnAn(p, true); }, N, tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintVarCesty(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    // The lambda holds this, so the list may be printed only while the editor exists. The text is
    // made from the item passed in at printing, not when the list is built.
    AddCustomObject(*l, u"NameVC"_s, u"^N^UVarianta únikové cesty"_s, u"Varianta"_s, QString(), 12,
                    [this](tPol& p) { return PrintVCesty(p); }, MojeNormy, tbaLeft);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintCesta(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    AddCustomObject(*l, u"NameC"_s, u"^N^UÚniková cesta"_s, u"Cesta"_s, QString(), 10,
                    [this](tPol& p) { return PrintNazevCesty(p); }, N, tbaCenter);
    // TiskOsoby and the two functions below it are passed as they are, because they need nothing
    // from the editor; NameC above has to hold this.
    AddCustomObject(*l, u"PocetOsob"_s, u"Počet osob (pohyblivost plná/omez./nepoh.)"_s, u"Počet|osob"_s, QString(), 8,
                    TiskOsoby, N, tbaCenter);
    AddCustomObject(*l, u"ZpusobUniku"_s, u"Způsob úniku"_s, QString(), QString(), 8, TiskZpusobUniku, N, tbaCenter);
    AddCustomObject(*l, u"ProvedeniUseku"_s, u"Provedení úseku"_s, QString(), QString(), 7, TiskProvedeniUseku, N,
                    tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintUsekCesty(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    AddPrintObject(*l, u"NameUC"_s, u"^N^UÚsek cesty"_s, u"Úsek"_s, QString(), 10, nullptr, N, tbaCenter);
    AddCustomObject(*l, u"SklonSchodu"_s, u"Únik po"_s, u"Typ|úniku"_s, QString(), 6, TiskSklon, N, tbaCenter);
    AddPrintObject(*l, u"DelkaCesty"_s, u"Skutečná délka únikové cesty[m]:"_s, u"Skut.|délka"_s, u"[m]"_s, 5,
                   PrintControl(u"DelkaCesty"_s, pcEdit), N, tbaCenter);
    AddPrintObject(*l, u"SirkaCesty"_s, u"Skutečná šířka únikové cesty [m]:"_s, u"Skut.|šířka"_s, u"[m]"_s, 5,
                   PrintControl(u"SirkaCesty"_s, pcEdit), N, tbaCenter);
    AddPrintObject(*l, u"UnikPo"_s, u"Únik po:"_s, QString(), u"[-]"_s, 5,
                   PrintControl(u"UnikPo"_s, pcComboBox, PolozkyUnikPo()), N, tbaCenter);
    // TiskHodnotu runs now and returns the function that will print the named result later.
    AddCustomObject(*l, u"*MinSirka*"_s, u"Minimální šířka únikové cesty"_s, u"Min|šířka"_s, u"[m]"_s, 5,
                    TiskHodnotu(u"*MinSirka*"_s), N, tbaCenter);
    AddCustomObject(*l, u"*Vyhovuje*"_s, u"Vyhovuje"_s, u"Vyh."_s, u"[A/N]"_s, 4, TiskVyhovuje, N, tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintVarOdstupu(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    AddPrintObject(*l, u"NameVO"_s, u"^N^UVarianta odstupu"_s, u"Varianta"_s, QString(), 16, nullptr, MojeNormy,
                   tbaLeft);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintOdstup(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    const int family = Rodina();
    AddPrintObject(*l, u"NameO"_s, u"^N^UOdstup"_s, u"Odstup"_s, QString(), 18, nullptr, N, tbaCenter);
    // One row for each calculated column, with the enum value telling TiskOdstup which quantity to
    // give. The rows are added in this order, and the families then move their own column in
    // between.
    const struct
    {
        const char16_t* name;
        const char16_t* popis;
        int tab;
        const char16_t* rozmer;
        const char16_t* kratky;
        tSloupecOdstupu sloupec;
    } sloupce[] = {
        {u"Výška", u"Výška", 6, u"[m]", u"Výška", tSloupecOdstupu::Vyska},
        {u"Délka", u"Délka", 6, u"[m]", u"Délka", tSloupecOdstupu::Delka},
        {u"ZcelaOPlocha", u"Zcela otevřená požární plocha", 6, u"[m2]", u"Otevř.|plocha",
         tSloupecOdstupu::OtevrenaPlocha},
        {u"ProcPloch", u"Procento požárně otevřených ploch", 6, u"[%]", u"% otev.|ploch", tSloupecOdstupu::Procento},
        {u"IntTT", u"Intenzita tep. toku", 6, u"[kW/m2]", u"Pr.in.|t.toku", tSloupecOdstupu::TepelnyTok},
        {u"Odstup d", u"Odstup d", 4, u"[m]", u"Odst.| d", tSloupecOdstupu::OdstupD},
        {u"Odstup ds", u"Odstup ds", 4, u"[m]", u"Odst.| ds", tSloupecOdstupu::OdstupDs},
    };
    for (const auto& s : sloupce) {
        // The lambda must hold the value itself, since s and the whole array are gone by the time
        // the list is printed.
        const tSloupecOdstupu sloupec = s.sloupec;
        AddCustomObject(*l, QString::fromUtf16(s.name), QString::fromUtf16(s.popis), QString::fromUtf16(s.kratky),
                        QString::fromUtf16(s.rozmer), std::uint8_t(s.tab),
                        [sloupec, family](tPol& p) { return TiskOdstup(p, sloupec, family); }, N, tbaCenter);
    }
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintVarVetrani(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    AddPrintObject(*l, u"NameVV"_s, u"Varianta odvětrání^N"_s, u"Varianta"_s, QString(), 16, nullptr, MojeNormy,
                   tbaLeft);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintVetrani(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    AddPrintObject(*l, u"NameKU"_s, u"Kouřový úsek"_s, u"Úsek"_s, QString(), std::uint8_t(MainTab), nullptr, N,
                   tbaCenter);
    // The venting inputs print by their labels once the venting page shows them.
    for (const auto& [name, kratky] : {std::pair{u"HCKU", u"H"}, {u"Dcku", u"D"}, {u"Z", u"Z"}, {u"HschCKU", u"Hsch"},
                                       {u"Sklapky", u"Skl"}, {u"Cprivod", u"Cx"}, {u"kCz", u"Cz"}, {u"kCv", u"Cv"}})
        AddPO(*l, Control(QString::fromUtf16(name)), tbaCenter, N, QString::fromUtf16(kratky));
    if (QWidget* typ = Control(u"TypObjektu"_s))
        AddPrintObject(*l, u"TypObjektu"_s, u" Typ objektu "_s, QString(), QString(), std::uint8_t(MainTab),
                       PrintControl(typ), N, tbaCenter);
    // These carry no short caption. A name for which the editor has no control is dropped by
    // AddPO.
    for (const char16_t* name :
         {u"SkupinaRizika", u"MaxVyskaSkl", u"SkupinaUzivani", u"din_DobaRozvoje", u"din_RychlostPozaru"})
        AddPO(*l, Control(QString::fromUtf16(name)), tbaCenter, N, QString());
    // An entry without a control, placed between the inputs above and the calculated values below.
    AddPrintObject(*l, u"-"_s, u"-"_s, QString(), QString(), std::uint8_t(MainTab), nullptr, N, tbaCenter);
    // Results have no control from which a caption or unit could be read, so both are given here,
    // and NameResult turns the bare name into the result's name.
    for (const auto& [name, popis, rozmer] :
         {std::tuple{u"Alfa", u"Koeficient alfa", u"[%]"},
          {u"Sodvod", u"Plocha odvodu spalin", u"[m2]"},
          {u"Sprivod", u"Plocha přívodu vzduchu", u"[m2]"},
          {u"SodvodKor", u"Plocha odvodu spalin po korekci", u"[m2]"},
          {u"SprivodKor", u"Plocha přívodu vzduchu po korekci", u"[m2]"},
          {u"PocKlapek", u"Počet klapek", u"[ks]"}})
        AddPrintObject(*l, NameResult(QString::fromUtf16(name)), QString::fromUtf16(popis), QString(),
                       QString::fromUtf16(rozmer), std::uint8_t(MainTab), nullptr, N, tbaCenter);
    return l;
}

std::unique_ptr<tPrintObjects> T_Vypocet::CreatePrintPlochaKU(std::unique_ptr<tPrintObjects> l)
{
    l = CreatePrint(std::move(l));
    const tProNormy N = MojeNormy;
    AddPrintObject(*l, u"NameSKU"_s, u"Sekce kouřového úseku"_s, u"Sekce"_s, QString(), std::uint8_t(MainTab), nullptr,
                   N, tbaCenter);
    // Both entries need their controls at this moment. A list built earlier holds just the section
    // name until it is built again.
    AddPO(*l, Control(u"LCKU"_s), tbaCenter, N, u"Délka"_s);
    AddPO(*l, Control(u"SCKU"_s), tbaCenter, N, u"Plocha"_s);
    return l;
}

QString T_Vypocet::PrintNazevCesty(tPol& cesta)
{
    return TiskNazevCesty(cesta);
}

QString T_Vypocet::PrintVCesty(tPol& varianta)
{
    return TiskVCesty(varianta);
}

// --- Tables of fire-safety levels ---

void T_Vypocet::PrintTabSPB(tTisk&, const std::set<int>&)
{
}

// Shared by the families: each passes its own table lines and number, and the base PrintTabSPB
// above draws nothing.
void T_Vypocet::PrintTabXY(tTisk& Prn, const std::set<int>& levels, int tableNumber, const QStringList& lines)
{
    // The standard's number is padded to two digits: a value of 4 gives "04", and the message ends
    // in "ČSN 73 0804".
    Owner().Info(Format(u"Generuji tabulku %d pro ČSN 73 08%2.2d", {tableNumber, rNorma()}));
    // The layout for the chosen levels is made first and then drawn. The poLongTab12 option is
    // passed on whatever the table number is.
    TiskniTabulkuSPB(Prn, RozvrhniTabulkuSPB(lines, levels, tableNumber, Rodina(), (Prn.Options & poLongTab12) != 0));
}

} // namespace kx
