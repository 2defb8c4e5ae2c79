/*
 * Extends the common calculation editor with the controls and rules of one family of standards.
 * CreateFamily adds them to the inherited fire-risk page, and SetNorma later shows the group panel
 * that fits the standard. PravidlaUseku then derives from the panels, the building type and the
 * simplified-calculation box what the page offers. Coefficient c has its own path: the dialog's
 * choice is kept in the compartment under Cx, CzTabClick and VypocetC adjust the controls to it,
 * and SetC brings the calculated value back. User changes end in Zmena, while values set from code
 * avoid it where they can.
 */
#include "workspace/ui/editor/Vypocet02.h"

#include "model/base/Klice.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/CestyRodiny.h"

#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "core/ui/WidgetHint.h"
#include "model/base/Objekty.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/OdstupyRodiny.h"
#include "workspace/ui/editor/UsekPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kSMu {u"SMu", u"", etFloat, 2, 0, ctMinEq, 0};
constexpr tNumberField kAu  {u"Au",  u"", etFloat, 2, 0, ctMinEqMaxEq, 0.2, 1.5};
constexpr tNumberField kBu  {u"Bu",  u"", etFloat, 2, 0, ctMinEqMaxEq, 0.5, 1.7};
constexpr tNumberField kPu  {u"Pu",  u"", etFloat, 2, 0, ctMin, 0};
constexpr tNumberField kHsu {u"Hsu", u"", etFloat, 2, 0, ctMin, 0};
constexpr tNumberField kCu  {u"Cu",  u"", etFloat, 2, 1, ctMinEqMaxEq, 0, 1};
constexpr tNumberField kPrd {u"Prd", u"požární zatížení p:", etFloat, 2, 49.75, ctMinEq, 0};
constexpr tNumberField kSrd {u"Srd", u"zastavěná plocha:",   etFloat, 2, 100, ctMin, 0};
constexpr tNumberField kDodatkoveAsM {u"DodatkoveAsM", u"as:", etFloat, 2, 0.9, ctMinEq, 0};
// clang-format on

// A user's change of a numeric field (typing), not a value the binding or a handler puts in.
template <typename F>
void OnEdited(TEditN* edit, QObject* context, F handler)
{
    QObject::connect(edit->Edit(), &QLineEdit::textEdited, context, handler);
}

// Returns the box it was given, so creating and tagging fit into one expression. Within the group
// panels the tag is the number of the group whose option the box is.
QCheckBox* Tagged(QCheckBox* c, int tag)
{
    SetTag(c, tag);
    return c;
}

} // namespace

T_Vypocet02::T_Vypocet02(T_MainVyp* owner) : T_Vypocet(owner, 2)
{
    // The compartment works c out from the choice the dialog stores.
    fDialogC = [this](QString& popis) {
        // False means that there is no compartment or that the dialog was not confirmed; popis is
        // left untouched then, and the caller must not go on to PoDialoguC.
        tPol* usek = Usek();
        if (!usek)
            return false;
        T_KoeficientC02 dlg(this);
        if (!RunForm(dlg, *usek))
            return false;
        popis = dlg.GetHint();
        return true;
    };
    MojeNormy = tProNormy{2, 33, 34, 35};
}

void T_Vypocet02::Zmena()
{
    wZmena(true);
}

void T_Vypocet02::CreateFamily()
{
    fOdstupy = new tOdstupy02(*this, *OdstupyPage());
    PridejCesty02(*this, *CestyPage());
    tUsekPage* page = UsekPage();
    QWidget* panel = page->Panel3();
    // The cast requires the panel to have a QVBoxLayout. Blocks are appended in the order of the
    // calls below, which is also their order on the page.
    auto* layout = static_cast<QVBoxLayout*>(panel->layout());

    // The inherited controls read as this standard words them.
    page->Hu->SetLabelCaption(u"Výška budovy h [m]"_s);
    page->CRozmery->setText(u"zvětšit (7.3.4)"_s);
    page->CRozmery->setToolTip(u"Úprava mezních rozměrů dle čl.7.3.4"_s);

    pnZpusob = new QWidget(panel);
    pnZpusob->setObjectName(u"pnZpusob"_s);
    auto* zpusob = new QVBoxLayout(pnZpusob);
    zpusob->setContentsMargins(0, 0, 0, 0);
    zpusob->setSpacing(0);
    SnizitTeO40 = NewCheck(pnZpusob, u"SnizitTeO40"_s, u"snížit te o 40 % (čl. 9.1.2a)"_s);
    SnizitTeO40->setToolTip(u"Má více než 10% evakuovaných osob k dispozici jen jednu UC?"_s);
    PocitatTu = NewCheck(pnZpusob, u"PocitatTu"_s, u"počítat tu (čl. 9.12.1)"_s);
    EvakuaceMenisNezZakoureni =
        NewCheck(pnZpusob, u"EvakuaceMenisNezZakoureni"_s, u"doba evakuace je menší než čas zakouření (čl. 9.1.2)"_s);
    for (QCheckBox* c : {SnizitTeO40, PocitatTu, EvakuaceMenisNezZakoureni}) {
        zpusob->addWidget(c);
        connect(c, &QCheckBox::clicked, this, [this] { Zmena(); });
    }
    layout->addWidget(pnZpusob);

    CreateSkupiny(panel);

    auto* rd = new QHBoxLayout;
    ZjednodusenyVypocet = NewCheck(panel, u"ZjednodusenyVypocet"_s, u"zjednodušený výpočet"_s);
    GarazRD = NewCheck(panel, u"GarazRD"_s, u"obsahuje garáž"_s);
    GarazRD->setToolTip(u"Obsahuje požární úsek rodinného domku garáž?"_s);
    // Hidden until UkazGarazRD sees the family house selected.
    GarazRD->hide();
    rd->addWidget(ZjednodusenyVypocet);
    rd->addWidget(GarazRD);
    rd->addStretch(1);
    layout->addLayout(rd);
    // The page is updated first, so the controls of the full calculation are already hidden or
    // shown when the change is reported.
    connect(ZjednodusenyVypocet, &QCheckBox::clicked, this, [this] {
        UpdatePage(0);
        Zmena();
    });
    connect(GarazRD, &QCheckBox::clicked, this, [this] { Zmena(); });

    CreateKoeficienty(panel);

    gbRD = new QGroupBox(u" Rodinný dům "_s, panel);
    gbRD->setObjectName(u"gbRD"_s);
    auto* rdBox = new QVBoxLayout(gbRD);
    Prd = NewNumber(gbRD, kPrd);
    Srd = NewNumber(gbRD, kSrd);
    rdBox->addWidget(Prd);
    rdBox->addWidget(Srd);
    layout->addWidget(gbRD);
    // PravidlaUseku shows this box only for the simplified calculation, in exchange for the
    // controls in fPlnyVypocet.
    gbRD->hide();
    OnEdited(Prd, this, [this] { Zmena(); });
    // The area is copied to the building's field when the window has one; a missing field is
    // skipped and the compartment's change is still reported. Nothing is copied back from here.
    OnEdited(Srd, this, [this] {
        // The family house's built-up area is also the building's.
        if (auto* plocha = Owner().findChild<TEditN*>(u"ZastPlochaStavby"_s))
            plocha->SetFloat(Srd->GetFloat());
        Zmena();
    });
    layout->addStretch(1);

    // The shared handlers of the inherited controls, extended.
    for (QRadioButton* b : {page->Nevyrobni, page->RodDum, page->CerpStanice, page->Vyrobni, page->Technologie})
        connect(b, &QRadioButton::clicked, this, [this] { UkazGarazRD(); });
    connect(ButtonGroup(page->MaterialU), &QButtonGroup::idClicked, this,
            [this] { UsekPage()->NastavPodleObjektu(u"H"_s, UsekPage()->Hu); });

    // The list can be filled only now, after CreateSkupiny and CreateKoeficienty have created its
    // members; earlier it would hold null pointers. PravidlaUseku sets the visibility of every
    // widget in it, so anything added here must not have a visibility rule of its own.
    fPlnyVypocet = {page->gb0873, Podzemi, gbKoefC, gbCelyUsek, page->PocPodl, page->Hpu, PocitatTu, SnizitTeO40};
    // The compartment's room list with its header: a family house is calculated as a whole.
    if (QWidget* rooms = Control(u"pnMistnostiU"_s))
        fPlnyVypocet.append(rooms);
    // The limited-mobility persons belong to the escape routes, which the simplified
    // calculation leaves out.
    fPlnyVypocet.append(CestyPage()->PocOsobOmPoh->Label());

    // The room's permanent coefficient as.
    if (tMistnostPanel* room = MistnostPanel()) {
        // The room panel may be missing, and DodatkoveAsM is not created then. The row is a child
        // of the panel even when the panel has no layout to take it.
        auto* row = new QWidget(room);
        row->setObjectName(u"pnStaleAs"_s);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto* stale = new QLabel(u"Stálé"_s, row);
        h->addWidget(stale);
        DodatkoveAsM = NewNumber(row, kDodatkoveAsM);
        h->addWidget(DodatkoveAsM, 1);
        stale->setBuddy(DodatkoveAsM);
        if (room->layout())
            room->layout()->addWidget(row);
        OnEdited(DodatkoveAsM, this, [this] { Zmena(); });
        // The multi-storey question of this standard quotes its own article.
        room->aClanek = u"5.2.4"_s;
        // The random load's an comes with it from the table of operations or the contents.
        connect(room, &tMistnostPanel::tabulkouPrijato, this, [room] { room->ANM->SetFloat(room->ValueTab.An()); });
        // Capturing room is sound because the connection belongs to that same sender and ends when
        // it is destroyed.
        connect(room, &tMistnostPanel::obsahPrijat, this, [room](double, double an) { room->ANM->SetFloat(an); });
    }

    // After the base's creation steps, as the family sets them.
    TypyOdstupu = {0, 1, 2, 3, 6};
    TypyCesty = {0, 1, 3, 4, 5};
}

// Options follow their group through tags: each radio button carries its group number, its options
// carry the same one, and OnOff switches the panel by that number. A new option needs the tag of
// its group, or it would show with the wrong one.
void T_Vypocet02::CreateSkupiny(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);

    pnOB = new QGroupBox(u" Budovy pro bydlení a ubytování "_s, parent);
    pnOB->setObjectName(u"pnOB"_s);
    auto* ob = new QGridLayout(pnOB);
    ob->setVerticalSpacing(0);
    // Pointers to the member pointers let one loop create the buttons and fill the members. The
    // button at index 2 becomes OB3 with tag 3, matching OBdo20 and pnOBdo20.
    QRadioButton** obs[] = {&OB1, &OB2, &OB3, &OB4};
    for (int i = 0; i < 4; ++i) {
        *obs[i] = NewRadio(pnOB, u"OB%1"_s.arg(i + 1), u"skupina OB%1"_s.arg(i + 1), i == 0);
        SetTag(*obs[i], i + 1);
        ob->addWidget(*obs[i], i, 0);
    }
    UsekProSklad = Tagged(NewCheck(pnOB, u"UsekProSklad"_s, u"PU pro skladování"_s), 2);
    OBdo20 = Tagged(NewCheck(pnOB, u"OBdo20"_s, u"obytné buňky do 20 osob"_s), 3);
    pnOBdo20 = new QWidget(pnOB);
    pnOBdo20->setObjectName(u"pnOBdo20"_s);
    SetTag(pnOBdo20, 3);
    auto* do20 = new QHBoxLayout(pnOBdo20);
    do20->setContentsMargins(16, 0, 0, 0);
    OBdo20sklad = NewRadio(pnOBdo20, u"OBdo20sklad"_s, u"sklad"_s);
    OBdo20bunka = NewRadio(pnOBdo20, u"OBdo20bunka"_s, u"obytná buňka"_s, true);
    do20->addWidget(OBdo20sklad);
    do20->addWidget(OBdo20bunka);
    // The two choices depend on OBdo20 and start disabled with it; its click handler below
    // switches them both.
    for (QWidget* w : pnOBdo20->findChildren<QRadioButton*>())
        w->setEnabled(false);
    PUobBunky = Tagged(NewCheck(pnOB, u"PUobBunky"_s, u"PU obytné buňky"_s), 4);
    ob->addWidget(UsekProSklad, 0, 1);
    ob->addWidget(OBdo20, 1, 1);
    ob->addWidget(pnOBdo20, 2, 1);
    ob->addWidget(PUobBunky, 3, 1);
    row->addWidget(pnOB);
    // SkupinaClick goes first so that the options already match the group. The current page is
    // then refreshed by index -1, which UpdatePage resolves to the visible one.
    for (QRadioButton* b : {OB1, OB2, OB3, OB4})
        connect(b, &QRadioButton::clicked, this, [this, b] {
            SkupinaClick(b, pnOB);
            if (b->isChecked())
                UpdatePage(-1);
        });
    connect(OBdo20, &QCheckBox::clicked, this, [this](bool on) {
        for (QWidget* w : pnOBdo20->findChildren<QRadioButton*>())
            w->setEnabled(on);
        Zmena();
    });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{UsekProSklad, OBdo20sklad, OBdo20bunka, PUobBunky})
        connect(b, &QAbstractButton::clicked, this, [this] { Zmena(); });

    pnAZ = new QGroupBox(u" Zdravotnické zař."_s, parent);
    pnAZ->setObjectName(u"pnAZ"_s);
    auto* az = new QGridLayout(pnAZ);
    az->setVerticalSpacing(0);
    const char16_t* names[] = {u"AZ1", u"AZ2", u"LZ1", u"LZ2", u"Jesle"};
    const char16_t* captions[] = {u"skupina AZ1", u"skupina AZ2", u"skupina LZ1", u"skupina LZ2", u"skupina JESLE"};
    QRadioButton** azs[] = {&AZ1, &AZ2, &LZ1, &LZ2, &Jesle};
    // Tags follow the position in the array, so LZ1 gets 3 and LZ2 gets 4, as their options below
    // expect. Jesle gets 5, a tag that none of the options in this panel carries.
    for (int i = 0; i < 5; ++i) {
        *azs[i] = NewRadio(pnAZ, QString::fromUtf16(names[i]), QString::fromUtf16(captions[i]), i == 0);
        SetTag(*azs[i], i + 1);
        az->addWidget(*azs[i], i, 0);
    }
    SamObjektAZ1 = Tagged(NewCheck(pnAZ, u"SamObjektAZ1"_s, u"samostatný obj. AZ1"_s), 1);
    StalaSluzbaAZ2 = Tagged(NewCheck(pnAZ, u"StalaSluzbaAZ2"_s, u"stálá služba v AZ2"_s), 2);
    VyssiPodlaziAZ2 = Tagged(NewCheck(pnAZ, u"VyssiPodlaziAZ2"_s, u"AZ2 v 5 a vyšším NP"_s), 2);
    VyssiPodlaziLZ1 = Tagged(NewCheck(pnAZ, u"VyssiPodlaziLZ1"_s, u"LZ1 ve 4 a vyšším NP"_s), 3);
    auto* lbLZ2 = new QLabel(u"Určení zařízení LZ2:"_s, pnAZ);
    SetTag(lbLZ2, 4);
    UrceniLZ2 = new QComboBox(pnAZ);
    UrceniLZ2->setObjectName(u"UrceniLZ2"_s);
    UrceniLZ2->addItems({u"(nezařazeno)"_s, u"lůžková jednotka"_s, u"oddělení dětí,"_s, u"vyšetřovací složka"_s,
                         u"léčebná složka"_s, u"jednotky intenzivní péče"_s,
                         u"anesteziologicko resuscitační oddělení, "_s, u"operační oddělení"_s,
                         u"zařízení lékárenské služby"_s, u"oddělení klinické biochemie."_s});
    // No selection is kept apart from the first item "(nezařazeno)", which is a choice of its own.
    UrceniLZ2->setCurrentIndex(-1);
    SetTag(UrceniLZ2, 4);
    lbLZ2->setBuddy(UrceniLZ2);
    az->addWidget(SamObjektAZ1, 0, 1);
    az->addWidget(StalaSluzbaAZ2, 1, 1);
    az->addWidget(VyssiPodlaziAZ2, 2, 1);
    az->addWidget(VyssiPodlaziLZ1, 3, 1);
    az->addWidget(lbLZ2, 4, 1);
    az->addWidget(UrceniLZ2, 5, 0, 1, 2);
    row->addWidget(pnAZ);
    for (QRadioButton* b : {AZ1, AZ2, LZ1, LZ2, Jesle})
        connect(b, &QRadioButton::clicked, this, [this, b] { SkupinaClick(b, pnAZ); });
    for (QCheckBox* c : {SamObjektAZ1, StalaSluzbaAZ2, VyssiPodlaziAZ2, VyssiPodlaziLZ1})
        connect(c, &QCheckBox::clicked, this, [this] { Zmena(); });
    connect(UrceniLZ2, &QComboBox::activated, this, [this] { Zmena(); });
    row->addStretch(1);

    // Until a group is chosen only the first group's options show.
    tUsekPage::OnOff(pnOB, 1);
    tUsekPage::OnOff(pnAZ, 1);
    // Both panels stay hidden until SetNorma shows the one for its standard. PravidlaUseku reads
    // this state, so hiding is more than a matter of looks.
    pnOB->hide();
    pnAZ->hide();
}

void T_Vypocet02::CreateKoeficienty(QWidget* parent)
{
    auto* row = new QHBoxLayout;
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(row);

    Podzemi = NewRadioGroup(parent, u"Podzemi"_s, QString(),
                            {u"nadzemní podl."_s, u"1. podz. podlaží"_s, u"2. podz. podlaží"_s, u"3. a další podz. p."_s});
    row->addWidget(Podzemi);
    connect(ButtonGroup(Podzemi), &QButtonGroup::idClicked, this, [this] { Zmena(); });

    gbKoefC = new QGroupBox(u" Koeficient c: "_s, parent);
    gbKoefC->setObjectName(u"gbKoefC"_s);
    auto* c = new QGridLayout(gbKoefC);
    c->setVerticalSpacing(0);
    Cu = NewNumber(gbKoefC, kCu);
    Cu->SetButton(true);
    SetTag(Cu, 444);
    CzTab = Tagged(NewCheck(gbKoefC, u"CzTab"_s, u"z tabulky"_s), 444);
    // The box starts disabled because it can be switched on only through the dialog: VypocetC
    // enables it, and unchecking disables it again.
    CzTab->setEnabled(false);
    auto* pouzit = new QLabel(u"Použít pro:"_s, gbKoefC);
    Criziko = Tagged(NewCheck(gbKoefC, u"Criziko"_s, u"výpočet"_s), 444);
    Criziko->setToolTip(u"Použít koeficient c pro výpočet požárního rizika?"_s);
    lbCriziko = new QLabel(u"pož. rizika"_s, gbKoefC);
    lbCriziko->setBuddy(Criziko);
    auto* mezni = new QLabel(u"Mezní rozměry:"_s, gbKoefC);
    Czmensit = NewCheck(gbKoefC, u"Czmensit"_s, u"zmenšit (0.85)"_s);
    Czmensit->setToolTip(u"Úprava mezních rozměrů dle čl.7.3.4"_s);
    QCheckBox* rozmery = UsekPage()->CRozmery;
    // The box was created by the fire-risk page and is moved here. Qt hides a widget when its
    // parent changes, hence the explicit show() after it has been placed.
    rozmery->setParent(gbKoefC);
    c->addWidget(Cu, 0, 0);
    c->addWidget(CzTab, 0, 1);
    c->addWidget(pouzit, 1, 0);
    c->addWidget(Criziko, 1, 1);
    c->addWidget(lbCriziko, 1, 2);
    c->addWidget(mezni, 2, 0);
    c->addWidget(Czmensit, 2, 1);
    c->addWidget(rozmery, 2, 2);
    rozmery->show();
    row->addWidget(gbKoefC);
    row->addStretch(1);
    connect(Cu, &TEditN::buttonClicked, this, [this] {
        QString popis;
        if (fDialogC && fDialogC(popis))
            PoDialoguC(popis);
    });
    // The hint becomes that of a hand-entered value only while editing and without the table
    // value. Otherwise the description from the dialog would be lost although c still comes from
    // the table.
    OnEdited(Cu, this, [this] {
        if (inEdit() && !CzTab->isChecked()) {
            Cu->SetHint(u"Zadaná hodnota c"_s);
            CzTab->setToolTip(QString());
        }
        Zmena();
    });
    connect(CzTab, &QCheckBox::clicked, this, [this] { CzTabClick(); });
    for (QCheckBox* b : {Criziko, Czmensit})
        connect(b, &QCheckBox::clicked, this, [this] { Zmena(); });

    gbCelyUsek = new QGroupBox(u" Pro celý úsek "_s, parent);
    gbCelyUsek->setObjectName(u"gbCelyUsek"_s);
    auto* g = new QGridLayout(gbCelyUsek);
    g->setVerticalSpacing(0);
    // The first two members are references to the class's pointers, so assigning through a const
    // tPair still fills zSMu, SMu and the others. The captions and limits stay together with the
    // pair they belong to.
    struct tPair
    {
        QCheckBox*& check;
        TEditN*& number;
        const char16_t* name;
        const char16_t* caption;
        const tNumberField& field;
        bool checked;
    };
    const tPair pairs[] = {
        {zSMu, SMu, u"zSMu", u"SM automaticky", kSMu, true},
        {zAu, Au, u"zAu", u"koeficient a:", kAu, false},
        {zBu, Bu, u"zBu", u"koeficient b:", kBu, false},
        {zPu, Pu, u"zPu", u"požární zatížení p:", kPu, false},
        {zHsu, Hsu, u"zHsu", u"výška místnosti hs:", kHsu, false},
    };
    int r = 0;
    for (const tPair& p : pairs) {
        p.check = NewCheck(gbCelyUsek, QString::fromUtf16(p.name), QString::fromUtf16(p.caption), p.checked);
        p.number = NewNumber(gbCelyUsek, p.field);
        p.number->SetEditWidth(60);
        // SMu is typed only without the automatic value, the others only with their check.
        p.number->setEnabled(p.check == zSMu ? !p.checked : p.checked);
        g->addWidget(p.check, r, 0);
        g->addWidget(p.number, r++, 1);
    }
    zSMu->setToolTip(u"Nechcete-li hodnotu Sm zadat ručně."_s);
    auto* celyUsek = new QHBoxLayout;
    static_cast<QVBoxLayout*>(parent->layout())->addLayout(celyUsek);
    celyUsek->addWidget(gbCelyUsek);
    celyUsek->addStretch(1);
    for (const tPair& p : pairs) {
        // The pointers are copied because the handlers outlive the local table; capturing p would
        // leave them with a dangling reference.
        QCheckBox* check = p.check;
        TEditN* number = p.number;
        // The room height needs more than enabling a field: zHsuClick and HsuChange also store the
        // value and refresh the page, so this pair is connected separately below.
        if (check == zHsu)
            continue;
        connect(check, &QCheckBox::clicked, this, [this, check, number](bool on) {
            // The automatic SM works the other way round: checking zSMu locks its number, while
            // checking any other box opens the number next to it.
            number->setEnabled(check == zSMu ? !on : on);
            Zmena();
        });
        if (number != Hsu)
            OnEdited(number, this, [this] { Zmena(); });
    }
    connect(zHsu, &QCheckBox::clicked, this, [this] { zHsuClick(); });
    OnEdited(Hsu, this, [this] { HsuChange(); });
}

void T_Vypocet02::SkupinaClick(QRadioButton* button, QWidget* panel)
{
    // The button's own tag selects the options, so the number set in CreateSkupiny is all that
    // links the two.
    if (button->isChecked())
        tUsekPage::OnOff(panel, ControlTag(button));
    Zmena();
}

void T_Vypocet02::UkazGarazRD()
{
    GarazRD->setVisible(UsekPage()->RodDum->isChecked());
}

void T_Vypocet02::SetNorma(int code)
{
    T_Vypocet::SetNorma(code);
    // Code 33 shows the housing groups and 35 the medical ones; 2 and 342 hide both. For a code
    // outside this list the panels keep the state they had.
    if (code == 2 || code == 33 || code == 35 || code == 342) {
        pnOB->setVisible(code == 33);
        pnAZ->setVisible(code == 35);
    }
    pnZpusob->show();
    // The standard is set after the compartment was read: the page's rules follow the panels.
    PravidlaUseku();
    // Both branches assign the whole list, so leaving 342 for another code removes type 2 again.
    if (code == 342)
        TypyCesty = {0, 1, 2, 3, 4, 5};
    else
        TypyCesty = {0, 1, 3, 4, 5};
}

int T_Vypocet02::TypObjektu() const
{
    // Asked for every compartment read: the window's tree is searched once.
    if (!fTypObjektu)
        fTypObjektu = Owner().findChild<QComboBox*>(u"TypObjektuStavby"_s);
    // Without the building's combo the index counts as 0, so the family-house rules stay off. The
    // missing combo is not remembered, and the next call searches again.
    return fTypObjektu ? fTypObjektu->currentIndex() : 0;
}

void T_Vypocet02::UpdatePage(int index)
{
    // A negative index stands for the page now shown. It is resolved only for the checks here; the
    // base gets the index as it was passed.
    const int page = index < 0 ? pcUseky->currentIndex() : index;
    if (page == 0)
        PravidlaUseku();
    // The distance page exists only after CreateFamily, so the pointer is tested before it is
    // used.
    if (page == pcUseky->indexOf(tsOdstupy) && fOdstupy)
        fOdstupy->UpdatePage();
    T_Vypocet::UpdatePage(index);
}

void T_Vypocet02::PravidlaUseku()
{
    // isHidden reports the panel's own flag, not whether it is on screen. With isVisible the rule
    // would fail while the window is not yet shown or another tab is in front.
    const bool ob = !pnOB->isHidden();
    const bool rd = TypObjektu() == 2;
    for (QRadioButton* b : {OB2, OB3, OB4})
        b->setEnabled(ob && !rd);
    ZjednodusenyVypocet->setVisible(ob && rd);
    // A box that has become invisible must not keep its tick, or the simplified calculation would
    // return unasked when the building is a family house again.
    if (!rd)
        ZjednodusenyVypocet->setChecked(false);
    // The full calculation is left out only if all three hold: the housing panel is in use, the
    // building has type 2 and the box is checked. The escape-route tab and the widgets in
    // fPlnyVypocet then go, and gbRD takes their place.
    const bool cesty = !(ob && rd && ZjednodusenyVypocet->isChecked());
    pcUseky->setTabVisible(pcUseky->indexOf(tsCesty), cesty);
    for (QWidget* w : std::as_const(fPlnyVypocet))
        w->setVisible(cesty);
    // The simplified calculation of a family house asks only for its fire load and area.
    gbRD->setVisible(!cesty);
}

void T_Vypocet02::UpdateDataZBudovy()
{
    T_Vypocet::UpdateDataZBudovy();
    UsekPage()->NastavPodleObjektu(u"H"_s, UsekPage()->Hu);
}

void T_Vypocet02::SetC(double value, const QString& guid)
{
    // The compartment works c out on the calculation's worker too: a field is set on its own
    // thread only.
    if (QThread::currentThread() != thread()) {
        // The arguments are captured by value because the worker goes on before the posted call
        // runs. The guarded pointer covers an editor closed in the meantime. The repeated SetC
        // then finds itself on the right thread and passes to the comparison below.
        Owner().Calculation().PostFromWorker([self = QPointer<T_Vypocet02>(this), value, guid] {
            // The field's change marks the document: one that went meanwhile takes nothing.
            if (self && self->Owner().HasDocument())
                self->SetC(value, guid);
        });
        return;
    }
    // Every compartment is calculated, one field shows the current one's c: another's would be
    // stored with it on the next write.
    if (tPol* usek = Usek(); usek && usek->ReadGUID() == guid)
        Cu->SetFloat(value);
}

void T_Vypocet02::VytvorRD()
{
    // Checking buttons from code emits no clicked signal, so none of the click handlers runs here.
    // Visibility follows when PravidlaUseku is next called, by UpdatePage or SetNorma.
    OB1->setChecked(true);
    UsekPage()->RodDum->setChecked(true);
    ZjednodusenyVypocet->setChecked(true);
    Prd->SetFloat(45);
}

void T_Vypocet02::VypocetC()
{
    if (!CzTab->isChecked())
        return;
    CzTab->setEnabled(true);
    tPol* usek = Usek();
    // The rapid sprinkler row of the c table requires tu.
    const bool sprinkler = usek && usek->ReadInteger(klic::Cx) == 3;
    // With row 3 tu is ticked and locked, so the user cannot take it off. With another row the box
    // is released but keeps its tick.
    if (sprinkler)
        PocitatTu->setChecked(true);
    PocitatTu->setEnabled(!sprinkler);
    SetTag(PocitatTu, sprinkler ? -1 : 0);
}

void T_Vypocet02::PoDialoguC(const QString& popis)
{
    // The tick comes first because CzTabClick decides by it. Setting it from code emits no clicked
    // signal, which is why CzTabClick is called explicitly below.
    CzTab->setChecked(true);
    tPol* usek = Usek();
    // Row 0 does not allow c in the risk calculation: the tick is removed here, and CzTabClick
    // disables the box because it asks for a row above 0.
    if (usek && usek->ReadInteger(klic::Cx) == 0)
        Criziko->setChecked(false);
    CzTabClick();
    Cu->SetHint(popis);
    CzTab->setToolTip(popis);
}

void T_Vypocet02::CzTabClick()
{
    tPol* usek = Usek();
    const bool on = CzTab->isChecked();
    // A value by hand can be used for the risk at any time, a table value only from row 1 up.
    // Without a compartment a checked table value leaves the option disabled.
    const bool riziko = !on || (usek && usek->ReadInteger(klic::Cx) > 0);
    Criziko->setEnabled(riziko);
    lbCriziko->setEnabled(riziko);
    // A table value is shown but cannot be typed over; unchecking opens the field again.
    Cu->SetReadOnly(on);
    if (on) {
        VypocetC();
    } else {
        // A stale row of the dialog would still count (sprinklers, alarm). Only the
        // compartment whose own c is by hand is written: the defaults of a new compartment
        // must not reach the current one.
        if (usek && (inEdit() || !usek->ReadBool(klic::CzTab)))
            usek->WriteInteger(klic::Cx, -1);
        // Undoes the lock that VypocetC sets for the sprinkler row, since that row no longer
        // applies.
        PocitatTu->setEnabled(true);
        SetTag(PocitatTu, 0);
        if (inEdit())
            Cu->SetFloat(1);
        // Only the dialog switches the table value on again.
        CzTab->setEnabled(false);
    }
    Zmena();
}

void T_Vypocet02::zHsuClick()
{
    Hsu->setEnabled(zHsu->isChecked());
    // Read from the compartment the value is its own already; only a user's click is new.
    const bool user = inEdit();
    {
        // The state was read before this line because it is switched off here: asking afterwards
        // would make a user's click look like loading. While it is off, fields filled by
        // NastavVyskuHs do not count as edits. The guard restores it at the end of the block,
        // before Zmena reports the click.
        EditOff();
        const auto on = qScopeGuard([this] { EditOn(); });
        if (tPol* usek = Usek(); usek && user)
            usek->WriteBool(klic::zHsu, zHsu->isChecked());
        UsekPage()->NastavVyskuHs();
    }
    Zmena();
}

void T_Vypocet02::HsuChange()
{
    // A value arriving outside editing is not written back to the compartment.
    if (!inEdit())
        return;
    {
        EditOff();
        const auto on = qScopeGuard([this] { EditOn(); });
        // The key is the field's object name, so renaming the control would also change where the
        // height is stored.
        if (tPol* usek = Usek())
            usek->WriteFloat(Hsu->objectName(), Hsu->GetFloat());
        // Runs with editing off, so a field it fills, Hsu included, cannot lead back into this
        // handler's writing part.
        UsekPage()->NastavVyskuHs();
    }
    Zmena();
}

} // namespace kx
