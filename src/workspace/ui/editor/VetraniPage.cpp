/*
 * Builds the venting inputs in code and keeps them consistent while they are loaded or edited. The
 * constructor makes the method head, one sub-page per method and the shared fields, and connects
 * the warning checks last, because KontrolaVysky touches controls of two sub-pages. The index of
 * TypVetrani drives the page: it picks the sub-page and decides which fields and warnings apply.
 * User input reaches the document state through wZmena on the editor. The two table pickers work
 * on the section of the current item in list 9 and leave everything untouched without one.
 */
#include "workspace/ui/editor/VetraniPage.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "core/ui/WidgetHint.h"
#include "model/base/Klice.h"
#include "model/base/Seznam.h"
#include "standards/StandardsTables.h"
#include "standards/TablePicking.h"
#include "standards/ui/TablePicker.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/EditorControls.h"
#include "workspace/ui/editor/EditorPieces.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kSklapky  {u"Sklapky",  u"Plocha klapky Ag [m2]",              etFloat, 2, 1,   ctMinEq, 0};
constexpr tNumberField kHschCKU  {u"HschCKU",  u"Výška kouř. zástěny hsch [m]",       etFloat, 2, 1,   ctMinEq, 0};
constexpr tNumberField kCprivod  {u"Cprivod",  u"Koef. přívodu vzduchu [-]",          etFloat, 2, 1.5, ctMinEq, 1};
constexpr tNumberField kDIN_HCKU {u"DIN_HCKU", u"Výška prostoru h [m]",               etFloat, 2, 3,   ctMinEq, 0};
constexpr tNumberField kZ        {u"Z",        u"Výška vrstvy kouře z [m]",           etFloat, 2, 2.5, ctMinEq, 2.5};
constexpr tNumberField kkCv      {u"kCv",      u"Korekce přívodu vzduchu cv [-]",     etFloat, 2, 1,   ctMinMaxEq, 0, 1};
constexpr tNumberField kkCz      {u"kCz",      u"Korekce odvodu vzduchu cz [-]",      etFloat, 2, 1,   ctMinMaxEq, 0, 1};
constexpr tNumberField kMaxVyska {u"MaxVyskaSkl", u"Maximální výška skladování [m]",  etFloat, 2, 0,   ctMinEq, 0};
constexpr tNumberField kHCKU     {u"HCKU",     u"Prům. výška prostoru h [m]",         etFloat, 2, 3,   ctMinEq, 0};
constexpr tNumberField kDcku     {u"Dcku",     u"Výška pásma bez kouře [m]",          etFloat, 2, 2.5, ctMinEq, 2.5};
constexpr tNumberField kCt       {u"Ct",       u"Výtokový součinitel [ct]",           etFloat, 2, 1,   ctMinMaxEq, 0, 1};
// EditN1 to EditN4 repeat the captions and numbers of DIN_HCKU, Z, kCv and kCz under their own
// names, since the third method keeps its own inputs. A changed limit in one set has to be
// repeated here by hand.
constexpr tNumberField kEditN1   {u"EditN1",   u"Výška prostoru h [m]",               etFloat, 2, 3,   ctMinEq, 0};
constexpr tNumberField kEditN2   {u"EditN2",   u"Výška vrstvy kouře z [m]",           etFloat, 2, 2.5, ctMinEq, 2.5};
constexpr tNumberField kEditN3   {u"EditN3",   u"Korekce přívodu vzduchu cv [-]",     etFloat, 2, 1,   ctMinMaxEq, 0, 1};
constexpr tNumberField kEditN4   {u"EditN4",   u"Korekce odvodu vzduchu cz [-]",      etFloat, 2, 1,   ctMinMaxEq, 0, 1};
constexpr tNumberField kLCKU     {u"LCKU",     u"Délka kouřové sekce [m]",            etFloat, 2, 0,   ctMinEq, 0};
constexpr tNumberField kSCKU     {u"SCKU",     u"Plocha kouřové sekce [m2]",          etFloat, 2, 0,   ctNone};
// clang-format on

const QStringList kDobyRozvoje{u"do 5 min"_s, u"do 10 min"_s, u"do 15 min"_s, u"do 20 min"_s, u"nad 20 min"_s};
// DobaRozvoje tests these two lists by index, so the order of the items is part of the rule: 2 is
// the highest speed here, 3 and 4 are the two longest times above. Inserting or sorting items
// shifts the warning.
const QStringList kRychlosti{u"zvláště nízká"_s, u"střední"_s, u"vysoká"_s};
const QString kHintSkupina = u"Výběr hodnoty z tabulky podle charakteru objektu"_s;

// The page must already have a layout. The field is appended to it, so the order of the calls is
// the order on the screen.
TEditN* Pridej(QWidget* page, const tNumberField& field)
{
    TEditN* e = NewNumber(page, field);
    page->layout()->addWidget(e);
    return e;
}

// A list combo with its label, none selected.
QComboBox* Seznam(QWidget* page, const QString& name, const QString& caption, const QStringList& items, QLabel*& label)
{
    auto* row = new QWidget(page);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(caption, row);
    auto* combo = new QComboBox(row);
    combo->setObjectName(name);
    combo->addItems(items);
    // Adding items to an empty combo selects the first one. Taking that back keeps an unanswered
    // question apart from the first answer.
    combo->setCurrentIndex(-1);
    label->setBuddy(combo);
    layout->addWidget(label);
    layout->addWidget(combo, 1);
    page->layout()->addWidget(row);
    return combo;
}

// The picked row's text up to its first column separator; empty without one.
QString PrvniSloupec(const QStringList& rows)
{
    if (rows.isEmpty())
        return {};
    const QString& row = rows.first();
    // The separator is the character with code 1, not a printable one. A row of "A", that
    // character and "B" gives "A".
    const qsizetype at = row.indexOf(QChar(1));
    return at < 0 ? QString() : row.left(at);
}

} // namespace

const QStringList& tVetraniPage::Metody()
{
    // The index of a text here is used as the combo's index, as the tab's index and in comparisons
    // such as index == 0 for the DIN method, so the order must stay.
    static const QStringList metody{u"DIN 18 232 - 2"_s, u"NFS 61 - 930"_s, u"AKTUAL bulletin speciál č. 20"_s};
    return metody;
}

tVetraniPage::tVetraniPage(T_Vypocet& editor) : QObject(&editor), fEditor(editor)
{
    setObjectName(u"VetraniPage"_s);
    // Both pickers call through this member instead of calling TabulkaExecute directly, so a
    // replacement set after construction takes effect at the next click.
    Tabulka = [](const TTabFile& table, RResult& r, QStringList& rows) { return TabulkaExecute(table, r, rows); };

    const tHlavaVarianty hlava =
        HlavaVarianty(editor, editor.Control(u"pnVarVetrani"_s), u"TypVetrani"_s, Metody(), u"TiskODV"_s, 8);
    TypVetrani = hlava.typ;
    TiskODV = hlava.tisk;
    // The activated signal comes from the user's choice only. Setting the index from code does not
    // run Metoda, which is why NastavMetodu emits the signal itself.
    connect(TypVetrani, &QComboBox::activated, this, [this] { Metoda(); });

    pcVetrani = editor.ControlAs<QTabWidget>(u"pcVetrani"_s);
    // With the bar hidden the user cannot change the sub-page directly; Metoda switches it from
    // the method's index.
    pcVetrani->tabBar()->hide();
    pcVetrani->setVisible(false);
    // The three calls must follow the order of Metody(), because Metoda uses the combo's index as
    // the tab index without any translation.
    tsDIN = SubPage(u"tsDIN"_s, Metody().at(0));
    tsNFS = SubPage(u"tsNFS"_s, Metody().at(1));
    tsB20 = SubPage(u"tsB20"_s, Metody().at(2));
    Spolecne();
    Din();
    Nfs();
    B20();

    QWidget* plocha = editor.Control(u"pnDataPlochyKU"_s);
    LCKU = Pridej(plocha, kLCKU);
    SCKU = Pridej(plocha, kSCKU);

    // Every plain input marks the change.
    for (TEditN* e : {Sklapky, HschCKU, Z, kCz, MaxVyskaSkl, Dcku, Ct, EditN2, EditN4, LCKU, SCKU})
        connect(e->Edit(), &QLineEdit::textEdited, this, [this] { fEditor.wZmena(true); });
    // Like textEdited above, clicked is not emitted when code sets the value, so filling these
    // boxes does not mark a change.
    for (QCheckBox* c : {DIN_SHZ, DIN_OPEN})
        connect(c, &QCheckBox::clicked, this, [this] { fEditor.wZmena(true); });
    // Changes of these run also as values are loaded: the warnings follow the stored values.
    for (TEditN* e : {Cprivod, kCv, EditN3})
        connect(e->Edit(), &QLineEdit::textChanged, this, [this] { KontrolaPrivodu(); });
    // The flag tells the two sources apart: the DIN height is first copied to HCKU, the other
    // fields go straight to the check.
    connect(DIN_HCKU->Edit(), &QLineEdit::textChanged, this, [this] { KontrolaVysky(true); });
    for (TEditN* e : {HCKU, EditN1})
        connect(e->Edit(), &QLineEdit::textChanged, this, [this] { KontrolaVysky(false); });
    for (QComboBox* c : {din_DobaRozvoje, din_RychlostPozaru, ComboBox1, ComboBox2})
        connect(c, &QComboBox::activated, this, [this] { DobaRozvoje(); });
}

QWidget* tVetraniPage::SubPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    // The page is created without a parent; addTab reparents it, and from then on the tab widget
    // owns it.
    pcVetrani->addTab(page, caption);
    return page;
}

void tVetraniPage::Spolecne()
{
    // These fields live in a panel of the editor outside the tab widget, so switching the method
    // does not hide them by itself. Metoda hides HschCKU and rewords Sklapky explicitly.
    QWidget* celek = fEditor.Control(u"pnDataCelehoKU"_s);
    Sklapky = Pridej(celek, kSklapky);
    HschCKU = Pridej(celek, kHschCKU);
    lbSchcku = HschCKU->Label();
    lbSchcku->setObjectName(u"lbSchcku"_s);
    Cprivod = Pridej(celek, kCprivod);
    lbCx = Cprivod->Label();
    lbCx->setObjectName(u"lbCx"_s);
}

void tVetraniPage::Din()
{
    QWidget* p = tsDIN;
    din_DobaRozvoje = Seznam(p, u"din_DobaRozvoje"_s, u"Doba rozvoje požáru"_s, kDobyRozvoje, lbDobaRozvoje);
    lbDobaRozvoje->setObjectName(u"lbDobaRozvoje"_s);
    din_RychlostPozaru = Seznam(p, u"din_RychlostPozaru"_s, u"Rychlost šíření požáru"_s, kRychlosti, lbRychlostPozaru);
    lbRychlostPozaru->setObjectName(u"lbRychlostPozaru"_s);
    DIN_SHZ = NewCheck(p, u"DIN_SHZ"_s, u"SHZ"_s, u"Je použito stabilní hasící zařízení?"_s);
    DIN_OPEN = NewCheck(p, u"DIN_OPEN"_s, u"Otevírání společným spouštěčem (viz. čl. 6.2b)"_s,
                        u"Jsou sousední kouřové úseky otevírány společně pomocí ručního spouštěče?"_s);
    // The box is hidden but still created, named and connected, so the page keeps an input for
    // this value.
    DIN_OPEN->hide();
    p->layout()->addWidget(DIN_SHZ);
    p->layout()->addWidget(DIN_OPEN);
    DIN_HCKU = Pridej(p, kDIN_HCKU);
    lbDIN_HCKU = DIN_HCKU->Label();
    lbDIN_HCKU->setObjectName(u"lbDIN_HCKU"_s);
    Z = Pridej(p, kZ);
    kCv = Pridej(p, kkCv);
    kCz = Pridej(p, kkCz);
    // The cast relies on SubPage having installed a QVBoxLayout. The stretch has to come last to
    // hold the rows at the top of the page.
    static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void tVetraniPage::Nfs()
{
    QWidget* p = tsNFS;
    TypObjektu = NewRadioGroup(p, u"TypObjektu"_s, u" Typ objektu "_s,
                               {u"nevýrobní"_s, u"výrobní "_s, u"skladový"_s}, 0, 3);
    p->layout()->addWidget(TypObjektu);
    connect(ButtonGroup(TypObjektu), &QButtonGroup::idClicked, this, [this] { TypObjektuRule(); });

    // The box, combo and button parameters are references to the class's pointers, so one call
    // both builds a group and fills the members that the connections below need.
    auto skupina = [p](const QString& name, const QString& title, QGroupBox*& box, QComboBox*& combo,
                       const QString& comboName, const QString& label, const QStringList& items, const QString& hint,
                       QToolButton*& button, const QString& buttonName) {
        box = new QGroupBox(title, p);
        box->setObjectName(name);
        new QVBoxLayout(box);
        QLabel* lb = nullptr;
        combo = Seznam(box, comboName, label, items, lb);
        combo->setToolTip(hint);
        SetTag(combo, kHintTag);
        // The combo's parent is the row made by Seznam, so the button ends up in the same line, to
        // the right of the list.
        button = new QToolButton(combo->parentWidget());
        button->setObjectName(buttonName);
        button->setText(u"…"_s);
        button->setToolTip(kHintSkupina);
        SetTag(button, -1);
        combo->parentWidget()->layout()->addWidget(button);
        p->layout()->addWidget(box);
    };
    skupina(u"pnNevyr"_s, u" Parametry nevýrobního objektu "_s, pnNevyr, SkupinaUzivani, u"SkupinaUzivani"_s,
            u"Skupina užívání"_s, {u"1 třída"_s, u"2 třída"_s, u"3 třída"_s}, u"Skupina užívání dle přílohy I"_s,
            sbSkUzivani, u"sbSkUzivani"_s);
    skupina(u"pnVyrSkl"_s, u" Parametry výrobních a skladových objektů "_s, pnVyrSkl, SkupinaRizika,
            u"SkupinaRizika"_s, u"Skupina rizika"_s,
            {u"BR 1"_s, u"BR 2"_s, u"BR 3 a BR 3S"_s, u"VNR A1 , VNR A2 a VNR A3"_s, u"VNR B1"_s, u"VNR B2"_s,
             u"VNR B3"_s, u"VNR B4"_s},
            u"Skupina rizika dle přílohy II"_s, sbTabulkyNFS, u"sbTabulkyNFS"_s);
    // Placed inside pnVyrSkl rather than on the page, so the storage height disappears together
    // with that group.
    MaxVyskaSkl = Pridej(pnVyrSkl, kMaxVyska);
    // The two groups alternate in one place.
    pnVyrSkl->hide();
    connect(sbSkUzivani, &QToolButton::clicked, this, [this] { VyberSkupinyUzivani(); });
    connect(sbTabulkyNFS, &QToolButton::clicked, this, [this] { VyberSkupinyRizika(); });
    // FindtextInCB selects with setCurrentIndex, which does not emit activated. The general hint
    // set here therefore appears only after a choice by hand and does not replace the row text
    // that VyberSkupinyUzivani shows.
    connect(SkupinaUzivani, &QComboBox::activated, this, [this] {
        if (!fEditor.inEdit())
            return;
        SetWidgetHint(SkupinaUzivani, u"Skupina užívání dle přílohy 1"_s);
        fEditor.wZmena(true);
    });
    // The same split as above: a risk group chosen by hand gets the general hint, one taken from
    // the table keeps the hint of its row.
    connect(SkupinaRizika, &QComboBox::activated, this, [this] {
        if (!fEditor.inEdit())
            return;
        SetWidgetHint(SkupinaRizika, u"Skupina rizika dle přílohy 2"_s);
        fEditor.wZmena(true);
    });

    HCKU = Pridej(p, kHCKU);
    Dcku = Pridej(p, kDcku);
    Ct = Pridej(p, kCt);
    static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void tVetraniPage::B20()
{
    QWidget* p = tsB20;
    // The labels of this sub-page are not kept. The second call overwrites the pointer of the
    // first, which is harmless because each label belongs to its row.
    QLabel* label = nullptr;
    ComboBox2 = Seznam(p, u"ComboBox2"_s, u"Doba rozvoje požáru"_s, kDobyRozvoje, label);
    ComboBox1 = Seznam(p, u"ComboBox1"_s, u"Rychlost šíření požáru"_s, kRychlosti, label);
    EditN1 = Pridej(p, kEditN1);
    EditN2 = Pridej(p, kEditN2);
    EditN3 = Pridej(p, kEditN3);
    EditN4 = Pridej(p, kEditN4);
    static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

void tVetraniPage::SetHint(QLabel* label, const QString& text)
{
    // An empty text clears the hint and turns the label black again, so the rules call this on
    // both outcomes. Calling it only for a warning would leave an old one standing.
    label->setToolTip(ZalomitHint(text));
    label->setStyleSheet(text.isEmpty() ? u"color: black"_s : u"color: red"_s);
}

void tVetraniPage::FindtextInCB(QComboBox* combo, const QString& text)
{
    if (text.isEmpty())
        return;
    // The first item that contains the text wins, so "2" picks "2 třída". The change is marked
    // even if that item was selected already.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).contains(text, Qt::CaseSensitive)) {
            combo->setCurrentIndex(i);
            fEditor.wZmena(true);
            return;
        }
}

void tVetraniPage::NastavMetodu(int index)
{
    TypVetrani->setCurrentIndex(index);
    // Changing the index from code emits no activated signal, so it is emitted here to run Metoda
    // exactly as after a user's choice.
    emit TypVetrani->activated(index);
    // Without list 8 or a current item in it the box and the page still change, but nothing is
    // stored. For index 1 the stored text is "NFS 61 - 930".
    if (tSeznam* variants = fEditor.SeznamNebo(8); variants && variants->AktPol()) {
        variants->AktPol()->WriteStr(klic::Typ, TypVetrani->currentText());
        variants->AktPol()->Write();
    }
}

void tVetraniPage::Metoda()
{
    fEditor.wZmena(true);
    const int index = TypVetrani->currentIndex();
    // With no method selected the index is -1; the sub-page then stays as it was, while the panels
    // below are still shown and the DIN field is hidden.
    if (index >= 0 && index < pcVetrani->count())
        pcVetrani->setCurrentIndex(index);
    if (QWidget* pn = fEditor.Control(u"pnVetrani"_s))
        pn->setVisible(true);
    if (QWidget* result = fEditor.Control(u"pnVysledekVetrani"_s))
        result->setVisible(true);
    HschCKU->setVisible(index == 0);
    lbSchcku->setVisible(index == 0);
    Sklapky->SetLabelCaption(index == 1 ? u"Plocha klapky [m2]"_s : u"Plocha klapky Ag [m2]"_s);
}

int tVetraniPage::TypObjektuIndex() const
{
    // The id is -1 while no button is checked.
    return ButtonGroup(TypObjektu)->checkedId();
}

QString tVetraniPage::SekceVetrani() const
{
    tSeznam* list = fEditor.SeznamNebo(9);
    return list && list->AktPol() ? list->AktPol()->Section() : QString();
}

void tVetraniPage::TypObjektuRule()
{
    const int kind = TypObjektuIndex();
    pnNevyr->setVisible(kind == 0);
    pnVyrSkl->setVisible(kind != 0);
    // The stored group is looked up only while editing, so loading does not replace the value
    // being read into the list. Kind 1 uses the text kept for production, kind 2 the one for
    // storage; both are written by VyberSkupinyRizika. A missing entry reads as empty text, and
    // FindtextInCB then leaves the selection alone.
    if (kind != 0 && fEditor.inEdit()) {
        const QString section = SekceVetrani();
        if (!section.isEmpty())
            FindtextInCB(SkupinaRizika, fEditor.Data().ReadString(
                                            section, (kind == 1 ? klic::SkRizikV : klic::SkRizikS).Name(), QString()));
    }
    fEditor.wZmena(true);
}

void tVetraniPage::DobaRozvoje()
{
    fEditor.wZmena(true);
    const int doba = din_DobaRozvoje->currentIndex();
    const int rychlost = din_RychlostPozaru->currentIndex();
    // Index 3 ("do 20 min") warns only with the highest speed, index 4 ("nad 20 min") with the
    // medium speed as well. An unselected combo has index -1 and so raises no warning.
    const bool varovani = (doba == 3 && rychlost == 2) || (doba == 4 && rychlost > 0);
    const QString text = varovani ? u"POZOR! Jsou nutná další požární zařízení!"_s : QString();
    SetHint(lbDobaRozvoje, text);
    SetHint(lbRychlostPozaru, text);
}

void tVetraniPage::KontrolaPrivodu()
{
    fEditor.wZmena(true);
    // The text tests come before GetFloat, so an empty or unreadable field does not count as a low
    // number. With the DIN method 1.2 warns, while exactly 1.5 does not.
    const bool varovani = TypVetrani->currentIndex() == 0 && !Cprivod->Text().trimmed().isEmpty() &&
                          Cprivod->IsValue() && Cprivod->GetFloat() < 1.5;
    SetHint(lbCx, varovani ? u"Tato redukce je přípustná jen tehdy, pokud přiváděný vzduch vstupuje horizontálně "
                             u"v blízkosti podlahy a vzdálenost horní hrany otvoru pro přívod vzduchu od hranice "
                             u"kouřové vrstvy je min. 2 m!"_s
                           : QString());
}

void tVetraniPage::KontrolaVysky(bool zDin)
{
    fEditor.wZmena(true);
    // Copying is one-way, from DIN_HCKU to HCKU, so the two fields cannot trigger each other
    // endlessly. An equal text emits no signal, and the hint stays as the earlier check left it.
    if (zDin) {
        // The DIN height is the NFS mean height too; copying it runs this check for HCKU.
        HCKU->SetText(DIN_HCKU->Text());
        return;
    }
    // The limit itself does not warn: 12 gives no hint. With a height of 13 and Z at 2.5 the hint
    // names 10.5 m.
    const bool vysoko = TypVetrani->currentIndex() == 0 && HCKU->GetFloat() > 12;
    SetHint(lbDIN_HCKU,
            vysoko ? Format(u"Pro výšky vyšší než 12 m se provádí výběr podle výšky vrstvy bez kouře která je nyní %n m!",
                            {HCKU->GetFloat() - Z->GetFloat()})
                   : QString());
}

void tVetraniPage::VyberSkupinyUzivani()
{
    const QString section = SekceVetrani();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor.Data();
    // The rows of the previous pick go into the picker and the new ones are stored under the same
    // key afterwards. FromFile and ToFile must stay paired around the comma text, or the next
    // reading would not match the writing.
    QStringList rows = FromCommaText(FromFile(data.ReadString(section, klic::SkUzivani.Name(), QString())));
    RResult r;
    if (!Tabulka(*StandardsTables::instance().TabSU, r, rows))
        return;
    // The class number is formatted without decimals so that it can match an item: 3 becomes "3"
    // and finds "3 třída".
    FindtextInCB(SkupinaUzivani, Format(u"%0.0n", {double(r.SkUzivani())}));
    data.WriteString(section, klic::SkUzivani.Name(), wsString, ToFile(ToCommaText(rows)));
    SetWidgetHint(SkupinaUzivani, PrvniSloupec(rows));
}

void tVetraniPage::VyberSkupinyRizika()
{
    const QString section = SekceVetrani();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor.Data();
    QStringList rows = FromCommaText(FromFile(data.ReadString(section, klic::SkRizik.Name(), QString())));
    RResult r;
    if (!Tabulka(*StandardsTables::instance().TabSR, r, rows))
        return;
    // Both texts of the picked row are stored whatever the object type is. TypObjektuRule can then
    // switch between production and storage without asking the table again.
    data.WriteString(section, klic::SkRizikV.Name(), wsString, r.Vyroba());
    data.WriteString(section, klic::SkRizikS.Name(), wsString, r.Skladovani());
    FindtextInCB(SkupinaRizika, TypObjektuIndex() == 2 ? r.Skladovani() : r.Vyroba());
    data.WriteString(section, klic::SkRizik.Name(), wsString, ToFile(ToCommaText(rows)));
    SetWidgetHint(SkupinaRizika, PrvniSloupec(rows));
}

} // namespace kx
