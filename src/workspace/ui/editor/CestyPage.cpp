/*
 * Builds the escape route inputs into containers the editor already has, and shows or hides them
 * to suit the route type, the norm and the gallery type. The constructor creates the controls in
 * four steps and then sets panel visibility from the editor's variant and route lists. Handlers
 * report edits to the editor through Zmena. The hooks PoTypu, Prodlouzeni, PoAzVypoctu and
 * VyberMistnosti let other code extend or replace parts of this behaviour. Head counts can also be
 * summed from rooms picked in a dialog.
 */
#include "workspace/ui/editor/CestyPage.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/base/Seznam.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/FocusColours.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kSamPoh      {u"PocOsobSamPoh", u"Osoby schopné sam. pohybu:",         etInteger, 0, 0,  ctMinEq, 0};
constexpr tNumberField kOmPoh       {u"PocOsobOmPoh",  u"Osoby s omezenou sch. pohybu:",      etInteger, 0, 0,  ctMinEq, 0};
constexpr tNumberField kNepoh       {u"PocOsobNepoh",  u"Osoby neschopné sam. pohybu:",       etInteger, 0, 0,  ctMinEq, 0};
constexpr tNumberField kSousedni    {u"SousedniUsek",  u"délka cesty sousedním PU [m]:",      etFloat,   2, 0,  ctMin,   0};
// The caption opens a bracket that the text of the AzVypoctu box beside it closes.
constexpr tNumberField kA           {u"A",             u"koeficient a (",                     etFloat,   2, 1,  ctMinEqMaxEq, 0.2, 1.5};
constexpr tNumberField kDelka       {u"DelkaCesty",    u"Skutečná délka únikové cesty[m]:",   etFloat,   2, 0,  ctMin,   0};
constexpr tNumberField kSirka       {u"SirkaCesty",    u"Skutečná šířka únikové cesty [m]:",  etFloat,   2, 0,  ctMin,   0};
constexpr tNumberField kSklon       {u"SklonSchodu",   u"Sklon schodiště:",                   etFloat,   0, 35, ctMinEqMaxEq, 0, 90};
// clang-format on

QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption, bool checked = false)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setChecked(checked);
    return c;
}

QLabel* Obrazek(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumSize(160, 90);
    return l;
}

// The tab widget takes ownership of the page. Tabs are numbered in the order of these calls.
QWidget* Tab(QTabWidget* pc, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    pc->addTab(page, caption);
    return page;
}

// A list box the editor doesn't have counts as an empty one.
int Pocet(const T_Vypocet& editor, int number)
{
    const TJustListBox* box = editor.ListBoxOf(number);
    return box ? box->count() : 0;
}

} // namespace

// The position is the route type that TypCestyClick tests: 0 and 1 are unprotected, 2 is partly
// protected, 3 to 5 are protected types A to C. Reordering the texts would change which inputs
// appear.
const QStringList& TypyCestText()
{
    static const QStringList types{u"nechráněná"_s,     u"nechráněná 1--2,3..."_s, u"částečně chráněna"_s,
                                   u"chráněna typ A"_s, u"chráněna typ B"_s,       u"chráněna typ C"_s};
    return types;
}

// Finds the label among the control's direct siblings by its buddy link. Returns null for a
// control without a parent or without such a label.
QLabel* tCestyPage::LabelOf(const QWidget* control)
{
    if (!control || !control->parentWidget())
        return nullptr;
    for (QLabel* l : control->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->buddy() == control)
            return l;
    return nullptr;
}

// Wraps the combo box in a row of its own, with the label if there is one, and appends the row to
// the container. The container must already have a layout.
QComboBox* tCestyPage::NewCombo(QWidget* container, const QString& name, const QString& label, const QStringList& items,
                                int index)
{
    auto* row = new QWidget(container);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* combo = new QComboBox(row);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setCurrentIndex(index);
    // White while the user chooses, the info colour otherwise.
    combo->installEventFilter(new tFocusColours(combo));
    tFocusColours::Set(*combo, false);
    if (!label.isEmpty()) {
        auto* l = new QLabel(label, row);
        // The buddy link is what LabelOf searches for, and so what lets Ukaz hide the whole row.
        l->setBuddy(combo);
        l->setMinimumWidth(180);
        h->addWidget(l);
    }
    h->addWidget(combo);
    // The stretch stays the last item of the row; BuildVarianta inserts in front of it.
    h->addStretch(1);
    container->layout()->addWidget(row);
    return combo;
}

// The editor's named containers must exist before this runs. The panels are updated last because
// UkazPanely uses pcCestyExt, which BuildExt sets.
tCestyPage::tCestyPage(T_Vypocet* editor, QWidget* page) : QObject(page), fEditor(editor)
{
    setObjectName(u"CestyPage"_s);
    BuildVarianta();
    BuildCesta();
    BuildExt();
    BuildUsek();
    // The room picker is a replaceable function. By default it is the tick list in three columns
    // with several choices allowed.
    VyberMistnosti = [](QStringList& selection, const QStringList& all) {
        return Vyber_Polozky(u"Místností k únikové cestě"_s, 3, false, selection, all);
    };
    UkazPanely();
}

void tCestyPage::BuildVarianta()
{
    QWidget* var = fEditor->Control(u"pnVarCesty"_s);
    TypCesty = NewCombo(var, u"TypCesty"_s, QString(), TypyCestText(), 0);
    // The type is chosen when the variant is made; the box only shows it.
    TypCesty->setEnabled(false);
    TiskVC = Check(var, u"TiskVC"_s, u"tisk"_s, true);
    TiskVC->setToolTip(u"Zaškrtněte, chcete-li variantu zobrazit ve výslené tabulce"_s);
    auto* row = static_cast<QHBoxLayout*>(TypCesty->parentWidget()->layout());
    // The row holds the combo box and a stretch, so count() - 1 is 1 and the print box lands right
    // behind the combo box.
    row->insertWidget(row->count() - 1, TiskVC);
    // pnVarCesty2, where the families put their variant inputs, comes last.
    if (QWidget* var2 = fEditor->Control(u"pnVarCesty2"_s)) {
        var->layout()->removeWidget(var2);
        var->layout()->addWidget(var2);
    }
    // activated comes only from a user's choice. Code that sets the index has to call
    // TypCestyClick itself to update the inputs.
    connect(TypCesty, &QComboBox::activated, this, [this] { TypCestyClick(); });
    connect(TiskVC, &QCheckBox::clicked, this, [this] {
        if (!fEditor->inEdit())
            return;
        // Held to the end of the handler, so both writing the current variant and reporting the
        // change happen under it.
        auto zapis = fEditor->Owner().ZapisDokumentu();
        if (tSeznam* varianty = fEditor->SeznamNebo(3); varianty && varianty->AktPol())
            varianty->AktPol()->Write();
        Zmena();
    });
}

void tCestyPage::BuildCesta()
{
    QWidget* cesta = fEditor->Control(u"pnUnikCesta"_s);
    auto* osoby = new QWidget(cesta);
    auto* g = new QVBoxLayout(osoby);
    g->setContentsMargins(0, 0, 0, 0);
    PocOsobSamPoh = NewNumber(osoby, kSamPoh);
    PocOsobSamPoh->SetIncrement(10);
    PocOsobSamPoh->SetButton(true);
    PocOsobSamPoh->SetBtnHint(u"Zadání místností pro únikovou cestu"_s);
    PocOsobOmPoh = NewNumber(osoby, kOmPoh);
    PocOsobOmPoh->SetIncrement(10);
    PocOsobNepoh = NewNumber(osoby, kNepoh);
    PocOsobNepoh->SetIncrement(10);
    for (TEditN* e : {PocOsobSamPoh, PocOsobOmPoh, PocOsobNepoh}) {
        e->SetEditWidth(70);
        g->addWidget(e);
        // textEdited is sent for typing only, not for text set by code. That lets the fields be
        // filled without marking a change, and is why OsobyZMistnosti calls Zmena itself.
        connect(e->Edit(), &QLineEdit::textEdited, this, [this] { Zmena(); });
    }
    cesta->layout()->addWidget(osoby);
    connect(PocOsobSamPoh, &TEditN::buttonClicked, this, [this] { OsobyZMistnosti(); });

    ZpusobUniku = NewCombo(cesta, u"ZpusobUniku"_s, u"Způsob úniku:"_s, {u"současný"_s, u"postupný"_s}, 0);
    ProvedeniUseku =
        NewCombo(cesta, u"ProvedeniUseku"_s, u"Provedení úseku:"_s, {u"rozdvojený úsek"_s, u"nerozdělěný úsek"_s}, 0);
    TypCastecne = NewCombo(cesta, u"TypCastecne"_s, u"Typ cesty (čl. 10.3 ):"_s,
                           {u"položka a)"_s, u"položka b)"_s, u"položka c)"_s}, 0);
    QStringList b34;
    // Gives the five items b1) to b5); for i = 3 the text is "čl. 5.6.1 položka b3)".
    for (int i = 1; i <= 5; ++i)
        b34.append(u"čl. 5.6.1 položka b%1)"_s.arg(i));
    Typ34 = NewCombo(cesta, u"Typ34"_s, u"Mezni doba dle:"_s, b34, 0);
    // Hidden at first, until TypCestyClick finds a norm and route type that need it.
    Ukaz(Typ34, false);
    SPB = NewCombo(cesta, u"SPB"_s, u"SPB:"_s, {u"I"_s, u"II"_s, u"III"_s, u"IV"_s, u"V"_s, u"VI"_s, u"VII"_s}, 0);
    TypPavlace = NewCombo(cesta, u"TypPavlace"_s, u"Typ pavlače"_s,
                          {u"bez pavlače"_s, u"pavlač dle 9.4.13 a)"_s, u"pavlač dle 9.4.13 b)"_s}, 0);
    // TypPavlace is left out because its own handler updates the gallery tab before reporting the
    // change.
    for (QComboBox* c : {ZpusobUniku, ProvedeniUseku, TypCastecne, Typ34, SPB})
        connect(c, &QComboBox::activated, this, [this] { Zmena(); });
    connect(TypPavlace, &QComboBox::activated, this, [this] { TypPavlaceClick(); });
}

void tCestyPage::BuildExt()
{
    pcCestyExt = fEditor->ControlAs<QTabWidget>(u"pcCestyExt"_s);
    tsObrazek1 = Tab(pcCestyExt, u"tsObrazek1"_s, u"Obrázek"_s);
    tsObrazek2 = Tab(pcCestyExt, u"tsObrazek2"_s, u"Obrázek"_s);
    tsExtEdit = Tab(pcCestyExt, u"tsExtEdit"_s, u"Prodloužení"_s);
    tsPavlace = Tab(pcCestyExt, u"tsPavlace"_s, u"Pavlače"_s);
    (new QVBoxLayout(tsObrazek1))->addWidget(Obrazek(tsObrazek1, u"obrCesta1"_s, u"Schéma únikové cesty"_s));
    (new QVBoxLayout(tsObrazek2))
        ->addWidget(Obrazek(tsObrazek2, u"obrCesta2"_s, u"Schéma nechráněné únikové cesty 1--2,3"_s));

    auto* ext = new QVBoxLayout(tsExtEdit);
    ProdlouzeniA = Check(tsExtEdit, u"ProdlouzeniA"_s, u"prodloužení mezní délky dle 9.10.3 a"_s);
    ProdlouzeniB = Check(tsExtEdit, u"ProdlouzeniB"_s, u"prodloužení mezní délky dle 9.10.3 b"_s);
    ProdlouzeniC = Check(tsExtEdit, u"ProdlouzeniC"_s, u"prodloužení mezní délky dle 9.10.3 c"_s);
    ProdlouzeniD = Check(tsExtEdit, u"ProdlouzeniD"_s, u"prodloužení mezní délky dle 9.10.3 d"_s);
    for (QCheckBox* c : {ProdlouzeniA, ProdlouzeniB, ProdlouzeniC, ProdlouzeniD}) {
        ext->addWidget(c);
        // The clicked box is passed on, because the exclusion rules depend on which one the user
        // changed.
        connect(c, &QCheckBox::clicked, this, [this, c] { ProdlouzeniClick(c); });
    }
    SousedniUsek = NewNumber(tsExtEdit, kSousedni);
    SousedniUsek->SetEditWidth(70);
    SousedniUsek->setEnabled(false);
    NeSousedniRiziko = Check(tsExtEdit, u"NeSousedniRiziko"_s, u"sousední PU bez požárního rizika"_s);
    NeSousedniRiziko->setEnabled(false);
    ext->addWidget(SousedniUsek);
    ext->addWidget(NeSousedniRiziko);
    ext->addStretch(1);
    connect(SousedniUsek->Edit(), &QLineEdit::textEdited, this, [this] { Zmena(); });
    connect(NeSousedniRiziko, &QCheckBox::clicked, this, [this] { Zmena(); });

    auto* pav = new QGridLayout(tsPavlace);
    auto* a = new QHBoxLayout;
    A = NewNumber(tsPavlace, kA);
    A->SetEditWidth(60);
    AzVypoctu = Check(tsPavlace, u"AzVypoctu"_s, u"z výpočtu )"_s, true);
    // Matches the tick set above. AzVypoctuClick keeps the two in step afterwards.
    A->SetReadOnly(true);
    a->addWidget(A);
    a->addWidget(AzVypoctu);
    a->addStretch(1);
    pav->addLayout(a, 0, 0, 1, 2);
    // The two radio buttons exclude each other because they share a parent. Moving one to another
    // parent would break that.
    Unik2 = new QRadioButton(u"dva směry úniku"_s, tsPavlace);
    Unik2->setObjectName(u"Unik2"_s);
    Unik2->setChecked(true);
    Unik1 = new QRadioButton(u"jeden směr úniku"_s, tsPavlace);
    Unik1->setObjectName(u"Unik1"_s);
    VsechnySHZ = Check(tsPavlace, u"VsechnySHZ"_s, u"ve všech přilehlých PU je SHZ"_s);
    pav->addWidget(Unik2, 1, 0);
    pav->addWidget(Unik1, 2, 0);
    pav->addWidget(VsechnySHZ, 3, 0);
    obrPavlac1 = Obrazek(tsPavlace, u"obrPavlac1"_s, u"Pavlač - dva směry úniku"_s);
    obrPavlac2 = Obrazek(tsPavlace, u"obrPavlac2"_s, u"Pavlač - jeden směr úniku"_s);
    // Each drawing spans two rows: 1 and 2 for the first, 3 and 4 for the second. Row 5 takes the
    // spare height.
    pav->addWidget(obrPavlac1, 1, 1, 2, 1);
    pav->addWidget(obrPavlac2, 3, 1, 2, 1);
    pav->setRowStretch(5, 1);
    connect(A->Edit(), &QLineEdit::textEdited, this, [this] { Zmena(); });
    connect(AzVypoctu, &QCheckBox::clicked, this, [this] { AzVypoctuClick(); });
    // clicked fires only for the button the user pressed, so switching direction reports one
    // change, not two.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(Unik1), static_cast<QAbstractButton*>(Unik2),
                               static_cast<QAbstractButton*>(VsechnySHZ)})
        connect(b, &QAbstractButton::clicked, this, [this] { Zmena(); });
}

void tCestyPage::BuildUsek()
{
    QWidget* usek = fEditor->Control(u"pnCesta"_s);
    DelkaCesty = NewNumber(usek, kDelka);
    DelkaCesty->SetIncrement(1);
    SirkaCesty = NewNumber(usek, kSirka);
    SirkaCesty->SetIncrement(0.1);
    for (TEditN* e : {DelkaCesty, SirkaCesty}) {
        e->SetEditWidth(70);
        usek->layout()->addWidget(e);
        connect(e->Edit(), &QLineEdit::textEdited, this, [this] { Zmena(); });
    }
    UnikPo = NewCombo(usek, u"UnikPo"_s, u"Únik po:"_s, {u"rovině"_s, u"schodišti dolů"_s, u"schodišti nahoru"_s}, 0);
    SklonSchodu = NewNumber(usek, kSklon);
    SklonSchodu->SetEditWidth(70);
    usek->layout()->addWidget(SklonSchodu);
    // The slope isn't needed while UnikPo is at 0, the level route it starts with.
    SklonSchodu->setVisible(false);
    connect(SklonSchodu->Edit(), &QLineEdit::textEdited, this, [this] { Zmena(); });
    connect(UnikPo, &QComboBox::activated, this, [this] { UnikPoClick(); });
}

// The single point through which the page tells the editor about a change.
void tCestyPage::Zmena()
{
    fEditor->wZmena(true);
}

// Null controls are ignored, so callers needn't check. For a labelled combo box the whole row
// goes, or its label would stay behind.
void tCestyPage::Ukaz(QWidget* control, bool visible)
{
    if (!control)
        return;
    // A combo box sits on its own row with its label.
    if (qobject_cast<QComboBox*>(control) && LabelOf(control))
        control->parentWidget()->setVisible(visible);
    // The combo box gets its own flag as well as its row, because TypPavlaceClick asks isHidden on
    // the box, and that ignores a hidden parent.
    control->setVisible(visible);
}

// A hidden tab keeps its index, so showing it again puts it back in the same place.
void tCestyPage::TabVisible(QWidget* tab, bool visible)
{
    pcCestyExt->setTabVisible(pcCestyExt->indexOf(tab), visible);
}

// Prefers the first drawing and falls back to the second when the first one's tab is hidden.
void tCestyPage::AktivujObrazek()
{
    const bool prvni = pcCestyExt->isTabVisible(pcCestyExt->indexOf(tsObrazek1));
    pcCestyExt->setCurrentWidget(prvni ? tsObrazek1 : tsObrazek2);
}

// Decides which inputs and tabs the chosen route type needs. For type 2 under a norm from 340 to
// 349 it shows ZpusobUniku and Typ34, hides ProvedeniUseku and SPB, and leaves only the first
// drawing's tab.
void tCestyPage::TypCestyClick()
{
    Zmena();
    const int i = TypCesty->currentIndex();
    tPol* usek = fEditor->Usek();
    // The current compartment's own norm decides; the editor's applies only when there is no
    // compartment.
    const int n = usek ? usek->Norma : fEditor->rNorma();
    Ukaz(ProvedeniUseku, i == 1);
    Ukaz(ZpusobUniku, i > 1);
    Ukaz(TypCastecne, i == 2 && n == nCSN730804);
    Ukaz(Typ34, n / 10 == 34 && i == 2);
    Ukaz(SPB, (i >= 3 && i <= 5) && (n == nCSN730802 || n == nCSN730834_02));
    pcCestyExt->setCurrentIndex(0);
    TabVisible(tsObrazek2, i == 1);
    TabVisible(tsObrazek1, i == 0 || (i >= 2 && i <= 5));
    TabVisible(tsExtEdit, i == 0 || i == 1);
    TabVisible(tsPavlace, i == 0 || i == 1);
    if (i > 1)
        AktivujObrazek();
    Ukaz(TypPavlace, i == 0 || i == 1);
    // Runs last, so the hook can override the visibility set above.
    if (PoTypu)
        PoTypu(i);
}

void tCestyPage::TypPavlaceClick()
{
    // A hidden gallery choice doesn't apply, so nothing is updated and no change is reported.
    if (TypPavlace->isHidden())
        return;
    const int g = TypPavlace->currentIndex();
    // Read before the tab is hidden, because hiding the current tab makes Qt switch to another
    // one.
    const bool active = pcCestyExt->currentWidget() == tsPavlace;
    TabVisible(tsPavlace, g > 0);
    // With no gallery chosen, a user who was on the gallery tab is taken to a drawing. Choosing a
    // gallery opens its tab, but only in edit mode, so merely displaying a record doesn't switch
    // tabs.
    if (g <= 0 && active)
        AktivujObrazek();
    else if (g > 0 && fEditor->inEdit())
        pcCestyExt->setCurrentWidget(tsPavlace);
    // The direction choice, its drawings and the SHZ box belong to the first gallery type only,
    // index 1.
    for (QWidget* w : {static_cast<QWidget*>(obrPavlac1), static_cast<QWidget*>(obrPavlac2),
                       static_cast<QWidget*>(Unik1), static_cast<QWidget*>(Unik2), static_cast<QWidget*>(VsechnySHZ)})
        w->setVisible(g == 1);
    static const QString hints[] = {u"Pavlače nejsou použity"_s,
                                    u"Náhodilé požární zatížení je menší nebo rovno 5 kg.m^+-2^#"_s,
                                    u"Pavlač tvoží druhou či další UC z kteréhokoliv přilehlého PU"_s};
    // The range test covers index -1, when nothing is selected, which would otherwise read before
    // the array.
    TypPavlace->setToolTip(g >= 0 && g < 3 ? hints[g] : QString());
    Zmena();
}

// Extensions a and b may be combined, while c and d each stand alone. The rules only enable or
// disable boxes and leave existing ticks as they are. A Prodlouzeni hook replaces these rules
// completely, but the change is still reported.
void tCestyPage::ProdlouzeniClick(QCheckBox* sender)
{
    if (Prodlouzeni) {
        Prodlouzeni(sender);
        Zmena();
        return;
    }
    QCheckBox *a = ProdlouzeniA, *b = ProdlouzeniB, *c = ProdlouzeniC, *d = ProdlouzeniD;
    if (sender == a || sender == b) {
        // Ticking a disables c and d; they come back once both a and b are unticked. Ticks of a
        // and b count only while both boxes are enabled.
        c->setEnabled(!((a->isChecked() || b->isChecked()) && a->isEnabled() && b->isEnabled()));
        d->setEnabled(c->isEnabled());
    } else if (sender == c) {
        // Ticking c disables the other three, and unticking it enables them again.
        a->setEnabled(!c->isChecked());
        b->setEnabled(a->isEnabled());
        d->setEnabled(a->isEnabled());
    } else if (sender == d) {
        a->setEnabled(!(d->isChecked() && d->isEnabled()));
        b->setEnabled(a->isEnabled());
        c->setEnabled(a->isEnabled());
    }
    Zmena();
}

void tCestyPage::UnikPoClick()
{
    SklonSchodu->setVisible(UnikPo->currentIndex() != 0);
    Zmena();
}

// A value taken from the calculation can't be typed over. The hook runs before the change is
// reported, so it can put a new value into A first.
void tCestyPage::AzVypoctuClick()
{
    A->SetReadOnly(AzVypoctu->isChecked());
    if (PoAzVypoctu)
        PoAzVypoctu();
    Zmena();
}

// Lets the user pick rooms for the current route and fills the three head counts with their sums.
// Without a current route or a room list it does nothing.
void tCestyPage::OsobyZMistnosti()
{
    tSeznam* cesty = fEditor->SeznamNebo(4);
    tPol* cesta = cesty ? cesty->AktPol() : nullptr;
    tMistnosti* rooms = fEditor->Mistnosti();
    if (!cesta || !rooms)
        return;
    // The rooms stored with the route become the ticks the picker starts with.
    QStringList vyber = FromCommaText(cesta->ReadStr(klic::Mistnosti));
    QStringList all;
    for (const tPolItem& item : rooms->Items())
        all.append(item.text);
    if (!VyberMistnosti || !VyberMistnosti(vyber, all))
        return;
    // The rooms' sections are the background calculation's while it runs.
    auto zapis = fEditor->Owner().ZapisDokumentu();
    int celkem = 0, omezene = 0, neschopne = 0;
    for (const QString& name : std::as_const(vyber)) {
        // By GUID or, failing that, by name, as the window finds rooms.
        tPol* room = rooms->rPol(T_MainVyp::IndexOfGuid(*rooms, name));
        // One room that can't be found stops the whole sum. Fields and the stored selection are
        // written only after the loop, so they keep their old values.
        if (!room) {
            fEditor->ShowError(Format(u"Místnost \"%s\" nenalezena!", {name}), u"Chyba"_s);
            return;
        }
        celkem += room->ReadInteger(klic::PocetOsob);
        omezene += room->ReadInteger(klic::PocetOsobO);
        neschopne += room->ReadInteger(klic::PocetOsobN);
    }
    // PocetOsob is taken as the room's total, including the two restricted groups. Rooms with 50
    // people in total, 8 of them with limited movement and 2 unable to move, give 50 - 8 - 2 = 40
    // here.
    PocOsobSamPoh->SetInteger(celkem - omezene - neschopne);
    PocOsobOmPoh->SetInteger(omezene);
    PocOsobNepoh->SetInteger(neschopne);
    // The selection is stored together with the counts, so the next picking starts from the rooms
    // these numbers came from.
    cesta->WriteStr(klic::Mistnosti, ToCommaText(vyber));
    Zmena();
}

// The variant panel needs at least one variant. The route panel and the extra tabs need a variant
// and a route, so entries left in the route list alone don't show them.
void tCestyPage::UkazPanely()
{
    const bool varianty = Pocet(*fEditor, 3) > 0;
    const bool cesty = varianty && Pocet(*fEditor, 4) > 0;
    if (QWidget* var = fEditor->Control(u"pnVarCesty"_s))
        var->setVisible(varianty);
    if (QWidget* cesta = fEditor->Control(u"pnUnikCesta"_s))
        cesta->setVisible(cesty);
    pcCestyExt->setVisible(cesty);
}

} // namespace kx
