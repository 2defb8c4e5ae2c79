/*
 * Builds the seven distance sub-pages of the editor and ties their fields to the current distance.
 * The index of a type in Typy() is also its index in the type box and in the hidden tab widget, so
 * choosing a type switches the sub-page and moves tag 0 to it. Handlers listen to typing and
 * clicks only, so code that sets a field has to mark the change and run follow-up rules itself.
 * Variants are read through list 6 of the editor and distances through list 7. The pickers fill
 * fields from the openings of the rooms and store the selection in the distance.
 */
#include "workspace/ui/editor/OdstupyPage.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "model/base/Klice.h"
#include "model/common/Mistnost.h"
#include "model/common/Odstup.h"
#include "model/common/Useky.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "workspace/ui/editor/EditorPieces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// clang-format off
constexpr tNumberField kZcelaOPlocha  {u"ZcelaOPlocha",  u"Zcela otevřena pož. plocha [m2]",                       etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField kCastOPlocha   {u"CastOPlocha",   u"Částečně otevřená pož. plocha [m2]",                    etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField kPOPStrPlaste  {u"POPStrPlaste",  u"Pož.ot.plocha střeš. pláště [m2]",                      etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField kDelkaOSteny   {u"DelkaOSteny",   u"Délka stěny l [m]",                                     etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField kVyskaOSteny   {u"VyskaOSteny",   u"Výška stěny hu [m]",                                    etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField kProcentaPo    {u"ProcentaPo",    u"Procento otevřených ploch Po [%]",                      etFloat, 2, 0,  ctMinEqMaxEq, 0, 100};
constexpr tNumberField kSAs           {u"SAs",           u"As - plocha půdorysného průmětu střešního pláště [m2]", etFloat, 2, 0,  ctMinEq, 0};
constexpr tNumberField kDelkaPrStrechy{u"DelkaPrStrechy", u"Délka průmětu střechy [m]",                            etFloat, 2, 0,  ctMin,   0};
// The only length here with a lower bound above zero: a projection height of 2 m is the smallest
// one accepted.
constexpr tNumberField kVyskaPrStrechy{u"VyskaPrStrechy", u"Výška průmětu střechy [m]",                            etFloat, 2, 0,  ctMinEq, 2};
constexpr tNumberField kPad           {u"Pad",           u"Pád [m]",                                               etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField kVyskaHU       {u"VyskaHU",       u"Výška otvoru hu [m]",                                   etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField kDelkaHU       {u"DelkaHU",       u"Délka otvoru l [m]",                                    etFloat, 2, 0,  ctMin,   0};
// Fields with a leading underscore belong to the heat-flux sub-page. It exists at the same time as
// the first sub-page, which has inputs of the same meaning, so the names must differ.
constexpr tNumberField k_ZcelaOPlocha {u"_ZcelaOPlocha", u"&Zcela otevřena pož. plocha [m2]",                      etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField k_CastOPlocha  {u"_CastOPlocha",  u"&Částečně otevřená pož. plocha [m2]",                   etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField k_POPStrPlaste {u"_POPStrPlaste", u"Pož.ot.plocha střeš. pláště [m2]",                      etFloat, 4, 0,  ctMinEq, 0};
constexpr tNumberField k_DelkaOtvoru  {u"_DelkaOtvoru",  u"&Délka otvoru [m]",                                     etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField k_VyskaOtvoru  {u"_VyskaOtvoru",  u"&Výška otvoru [m]",                                     etFloat, 2, 0,  ctMin,   0};
constexpr tNumberField kIzcela        {u"Izcela",        u"Tepelný tok [kW/m2]",                                   etFloat, 2, 0,  ctMinEq, 0};
// The starting values 60, 87, 1 and 18.5 of the heat-flux fields are repeated in eventFilter,
// which puts them back on a double click. Change both places together.
constexpr tNumberField kIcastecny     {u"Icastecny",     u"Tepelný tok [kW/m2]",                                   etFloat, 2, 60, ctMinEq, 0};
constexpr tNumberField kIstrecha      {u"Istrecha",      u"Tepelný tok [kW/m2]",                                   etFloat, 2, 87, ctMinEq, 0};
constexpr tNumberField kEmisivita     {u"emisivita",     u"Emisivita (epsilon)",                                   etFloat, 2, 1,  ctMinMaxEq, 0, 1};
constexpr tNumberField kPokles        {u"PoklesTepHustoty", u"Požadovaný pokles tep. hust. [kW]",                  etFloat, 2, 18.5, ctMin, 0};
constexpr tNumberField kProcentoPOP   {u"procentoPOP",   u"Procento POP",                                          etFloat, 2, 100, ctMinMaxEq, 40, 100};
// clang-format on

const QString kPoznamka =
    u"V případě použití požárně otevřené plochy výšky hu ≤ 3 m a šířky l ≤ 4,5 m se požární odstup stanoví pro  "
    u"hu = 3 m a  l = 4,5 m.\r\nLineárně jsou interpolovány pouze mezilehlé hodnoty  nad hu = 3 m a nad  l =4,5 m "
    u"tabulky přílohy normy.\r\n\r\nV případě menších otvorů použijte variantu výpočtu hustotou tepelného toku."_s;

// A user's change of a numeric field (the binding's loading is no user change).
template <typename F>
void OnEdited(TEditN* edit, QObject* context, F handler)
{
    // Qt emits textEdited for typing only, not for a text set by code. A handler may therefore set
    // other fields without starting their handlers in turn.
    QObject::connect(edit->Edit(), &QLineEdit::textEdited, context, handler);
}

// Appends the field to the page's layout, so the order of the calls is the order on the screen.
// The page must already have a layout, which SubPage gives it.
TEditN* Pridej(QWidget* page, const tNumberField& field, const QString& hint = {})
{
    // The field definition brings the caption, the limits and the starting value; an empty hint
    // leaves the hint untouched.
    TEditN* e = NewNumber(page, field);
    if (!hint.isEmpty())
        e->SetHint(hint);
    page->layout()->addWidget(e);
    return e;
}

// A field whose button picks from the openings of the rooms.
void SOtvory(TEditN* e)
{
    e->SetButton(true);
    e->SetBtnHint(u"Otvory v místnostech|Zde si můžete vybrat z otvorů použitých v místnostech."_s);
}

// Both tests are needed to tell a missing size from a real one: a blank field does not count as
// filled in, whatever IsValue says.
bool Vyplneno(const TEditN* e)
{
    return e->IsValue() && !e->Text().trimmed().isEmpty();
}

} // namespace

// The order is a contract. The constructor adds the tabs in this order, TypOdstupu uses the index
// of the box as a tab index, and the ČSN 73 0804 inputs look for indices 4 and 5 to place their
// storage panel. Add a new type at the end, together with its sub-page.
const QStringList& tOdstupyPage::Typy()
{
    static const QStringList typy{u"stavební objekt dle přílohy normy"_s, u"hořlavý střešní plášť"_s, u"pád"_s,
                                  u"vzdálenost d+"_s,                     u"volný sklad"_s,
                                  u"otevřené tech. zařízení"_s,           u"stavební objekt hustotou tep. toku"_s};
    return typy;
}

// The editor is the Qt parent and so deletes this object. The order inside matters: the tab widget
// must be found before SubPage adds to it, and the sub-pages must exist before the methods that
// fill them run.
tOdstupyPage::tOdstupyPage(T_Vypocet& editor) : QObject(&editor), fEditor(editor)
{
    setObjectName(u"OdstupyPage"_s);
    // The default pickers are real dialogs. They are held as functions so that a caller can
    // replace them and run the openings code without a window.
    VyberPolozky = [](const QString& title, int columns, bool one, QStringList& selection, const QStringList& all) {
        return Vyber_Polozky(title, columns, one, selection, all);
    };
    PocetOtvoru = [&editor](const QString& caption, const QString& prompt, int count) {
        bool ok = false;
        // The question starts at the full count and accepts 1 to that count. With 3 openings the
        // user can enter 1, 2 or 3, and cancelling gives 3.
        const int n = QInputDialog::getInt(&editor.Owner(), caption, prompt, count, 1, count, 1, &ok);
        return ok ? n : count;
    };

    pnVarOdstupu = editor.Control(u"pnVarOdstupu"_s);
    const tHlavaVarianty hlava = HlavaVarianty(editor, pnVarOdstupu, u"OdstupPro"_s, Typy(), u"TiskVO"_s, 6);
    OdstupPro = hlava.typ;
    TiskVO = hlava.tisk;
    // The activated signal comes from a user's choice and not from setCurrentIndex, so loading a
    // variant does not run the type rule through this connection.
    connect(OdstupPro, &QComboBox::activated, this, [this] { TypOdstupu(); });

    pcOdstupy = fEditor.ControlAs<QTabWidget>(u"pcOdstupy"_s);
    // The window's restore of page indices passes this one by: its page follows the type.
    pcOdstupy->tabBar()->hide();
    // Each call appends one tab, so these seven lines must stay in the order of Typy().
    tsStObjekt = SubPage(u"tsStObjekt"_s, Typy().at(0));
    tsStrecha = SubPage(u"tsStrecha"_s, Typy().at(1));
    tsPad = SubPage(u"tsPad"_s, Typy().at(2));
    tsDplus = SubPage(u"tsDplus"_s, Typy().at(3));
    tsSklad = SubPage(u"tsSklad"_s, Typy().at(4));
    tsTechZar = SubPage(u"tsTechZar"_s, Typy().at(5));
    tsTepVyk = SubPage(u"tsTepVyk"_s, Typy().at(6));
    StavebniObjekt();
    Strecha();
    DPlus();
    TepVyk();
    // Type 0 is the one shown at the start, so only its page gets tag 0. TypOdstupu keeps exactly
    // one page tagged this way from here on.
    for (int i = 0; i < pcOdstupy->count(); ++i)
        SetTag(pcOdstupy->widget(i), i == 0 ? 0 : -1);
    pcOdstupy->setCurrentIndex(0);
}

// The page is made without a parent and the tab widget takes it over in addTab. The methods that
// fill the pages cast the layout to QVBoxLayout, so its kind must not change here.
QWidget* tOdstupyPage::SubPage(const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    pcOdstupy->addTab(page, caption);
    return page;
}

// Fills the first sub-page. The areas can be typed, picked from the rooms' openings, or derived
// from the wall size and a percentage; the read-only state of the areas tells which way is in
// force.
void tOdstupyPage::StavebniObjekt()
{
    QWidget* p = tsStObjekt;
    ZcelaOPlocha = Pridej(p, kZcelaOPlocha);
    SOtvory(ZcelaOPlocha);
    CastOPlocha = Pridej(p, kCastOPlocha);
    POPStrPlaste = Pridej(p, kPOPStrPlaste);
    DelkaOSteny = Pridej(p, kDelkaOSteny, u"Délka stěny s otvory l [m]"_s);
    VyskaOSteny = Pridej(p, kVyskaOSteny, u"Výška stěny s otvory hu [m]"_s);
    zProcentaPo = NewCheck(p, u"zProcentaPo"_s, u"Zadání procentem Po"_s);
    p->layout()->addWidget(zProcentaPo);
    ProcentaPo = Pridej(p, kProcentaPo);
    // The percentage is locked until zProcentaPo is clicked; Procenta then swaps the lock between
    // it and the three areas.
    ProcentaPo->SetReadOnly(true);
    auto* poznamka = new QLabel(u"Poznámka k výpočtu"_s, p);
    poznamka->setObjectName(u"lbPoznamka"_s);
    poznamka->setToolTip(kPoznamka);
    // The tooltip keeps the note as it is, while the label gets plain line feeds in place of the
    // carriage return pairs.
    auto* text = new QLabel(QString(kPoznamka).replace(u"\r\n"_s, u"\n"_s), p);
    text->setWordWrap(true);
    p->layout()->addWidget(poznamka);
    p->layout()->addWidget(text);
    static_cast<QVBoxLayout*>(p->layout())->addStretch(1);

    // While the area is worked out from the percentage it is read-only, and a picked area would be
    // overwritten at the next edit, so the button does nothing then.
    connect(ZcelaOPlocha, &TEditN::buttonClicked, this, [this] {
        if (!ZcelaOPlocha->ReadOnly())
            DejPlochuOtvoru(u"Otvory"_s, ZcelaOPlocha);
    });
    connect(zProcentaPo, &QCheckBox::clicked, this, [this] { Procenta(); });
    // These three are the factors of the percentage formula, so an edit of one of them recomputes
    // the area. In the direct way of entry ProcentaRule returns without doing anything.
    for (TEditN* e : {DelkaOSteny, VyskaOSteny, ProcentaPo})
        OnEdited(e, this, [this] { ProcentaRule(); });
    for (TEditN* e : {ZcelaOPlocha, CastOPlocha, POPStrPlaste})
        OnEdited(e, this, [this] { fEditor.wZmena(true); });
}

// Fills two sub-pages, the roof covering and the fall. Their inputs do not depend on each other,
// so an edit only marks the change.
void tOdstupyPage::Strecha()
{
    SAs = Pridej(tsStrecha, kSAs);
    DelkaPrStrechy = Pridej(tsStrecha, kDelkaPrStrechy);
    VyskaPrStrechy = Pridej(tsStrecha, kVyskaPrStrechy);
    static_cast<QVBoxLayout*>(tsStrecha->layout())->addStretch(1);
    Pad = Pridej(tsPad, kPad);
    static_cast<QVBoxLayout*>(tsPad->layout())->addStretch(1);
    for (TEditN* e : {SAs, DelkaPrStrechy, VyskaPrStrechy, Pad})
        OnEdited(e, this, [this] { fEditor.wZmena(true); });
}

// Fills the d+ sub-page with the size of one opening, typed or picked by OtvoryDPlus. It also adds
// the stretch to the two storage pages; a family's panel inserted at the top later stays above it.
void tOdstupyPage::DPlus()
{
    VyskaHU = Pridej(tsDplus, kVyskaHU);
    SOtvory(VyskaHU);
    DelkaHU = Pridej(tsDplus, kDelkaHU);
    static_cast<QVBoxLayout*>(tsDplus->layout())->addStretch(1);
    connect(VyskaHU, &TEditN::buttonClicked, this, [this] { OtvoryDPlus(); });
    for (TEditN* e : {VyskaHU, DelkaHU})
        OnEdited(e, this, [this] { fEditor.wZmena(true); });
    // The storage kinds' inputs are the families'.
    for (QWidget* p : {tsSklad, tsTechZar})
        static_cast<QVBoxLayout*>(p->layout())->addStretch(1);
}

// Fills the heat-flux sub-page. The flux of the fully open area is either entered by the user or
// worked out by the family through PoZmeneTepTokuRodiny, which may be empty, so each call tests it
// first.
void tOdstupyPage::TepVyk()
{
    QWidget* p = tsTepVyk;
    _ZcelaOPlocha = Pridej(p, k_ZcelaOPlocha);
    SOtvory(_ZcelaOPlocha);
    _CastOPlocha = Pridej(p, k_CastOPlocha);
    _POPStrPlaste = Pridej(p, k_POPStrPlaste);
    _DelkaOtvoru = Pridej(p, k_DelkaOtvoru, u"Délka otvoru pro zcela otevřenou požární plochu"_s);
    _VyskaOtvoru = Pridej(p, k_VyskaOtvoru, u"Výška otvoru pro zcela otevřenou požární plochu"_s);
    // Starts checked: the product of the opening's length and height then goes to the fully open
    // area. Unchecked, that area stays as typed.
    _VlozitPlochu = NewCheck(p, u"_VlozitPlochu"_s, u"Vkládat plochu"_s, true);
    _VlozitPlochu->setToolTip(u"Vkládat vypočtenou plochu do  vstupu zcela otevřené pl."_s);
    p->layout()->addWidget(_VlozitPlochu);

    auto* izcela = new QWidget(p);
    auto* izcelaLayout = new QHBoxLayout(izcela);
    izcelaLayout->setContentsMargins(0, 0, 0, 0);
    Izcela = NewNumber(izcela, kIzcela);
    Izcela->SetHint(u"Tepelný tok pro zcela otevřenou požární plochu"_s);
    // A computed flux is shown read-only. ZadanoIzcela unlocks the field when the user chooses to
    // enter it.
    Izcela->SetReadOnly(true);
    zadanoIzcela = NewCheck(izcela, u"zadanoIzcela"_s, u"zadat"_s);
    izcelaLayout->addWidget(Izcela, 1);
    izcelaLayout->addWidget(zadanoIzcela);
    p->layout()->addWidget(izcela);
    Icastecny = Pridej(p, kIcastecny, u"Tepelný tok pro částečně otevřenou požární plochu"_s);
    Istrecha = Pridej(p, kIstrecha, u"Tepelný tok pro pož. ot. plochu střeš. pláště"_s);

    // The emissivity inputs share a panel so that ZadanoIzcela can hide them with one call when an
    // entered flux makes them irrelevant.
    pnEmisivita = new QWidget(p);
    pnEmisivita->setObjectName(u"pnEmisivita"_s);
    auto* em = new QVBoxLayout(pnEmisivita);
    em->setContentsMargins(0, 0, 0, 0);
    PouzitTG = NewCheck(pnEmisivita, u"PouzitTG"_s, u"použít teplotu Tg"_s);
    PouzitTG->hide();
    emisivita = NewNumber(pnEmisivita, kEmisivita);
    em->addWidget(PouzitTG);
    em->addWidget(emisivita);
    p->layout()->addWidget(pnEmisivita);
    PoklesTepHustoty = Pridej(p, kPokles);
    procentoPOP = Pridej(p, kProcentoPOP);
    static_cast<QVBoxLayout*>(p->layout())->addStretch(1);

    connect(_ZcelaOPlocha, &TEditN::buttonClicked, this, [this] { DejPlochuOtvoru(u"_Otvory"_s, _ZcelaOPlocha); });
    for (TEditN* e : {_DelkaOtvoru, _VyskaOtvoru})
        OnEdited(e, this, [this] { PlochaOtvoru(); });
    connect(_VlozitPlochu, &QCheckBox::clicked, this, [this] { PlochaOtvoru(); });
    connect(zadanoIzcela, &QCheckBox::clicked, this, [this] { ZadanoIzcela(); });
    for (TEditN* e : {_ZcelaOPlocha, _CastOPlocha, _POPStrPlaste, Izcela, Icastecny, Istrecha, PoklesTepHustoty,
                      procentoPOP})
        OnEdited(e, this, [this] { fEditor.wZmena(true); });
    // The emissivity feeds the computed flux, so besides marking the change the family must
    // recompute it. The function is looked up when the edit happens, as the family sets it only
    // after this page is built.
    auto tok = [this] {
        fEditor.wZmena(true);
        if (PoZmeneTepTokuRodiny)
            PoZmeneTepTokuRodiny();
    };
    OnEdited(emisivita, this, tok);
    connect(PouzitTG, &QCheckBox::clicked, this, tok);
    // A double click puts the usual value back.
    for (TEditN* e : {Icastecny, Istrecha, emisivita, PoklesTepHustoty})
        e->Edit()->installEventFilter(this);
}

// Puts the usual value back on a double click into one of the four watched fields. A user who
// typed 45 into Icastecny gets 60 again. Read-only fields are left alone.
bool tOdstupyPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const std::pair<TEditN*, double> defaults[] = {
            {Icastecny, 60}, {Istrecha, 87}, {emisivita, 1}, {PoklesTepHustoty, 18.5}};
        for (const auto& [edit, value] : defaults)
            if (watched == edit->Edit() && !edit->ReadOnly()) {
                // Setting the number counts as no typing, so the edit handlers stay silent; the
                // change and, for the emissivity, the family's recalculation have to be started
                // here.
                edit->SetFloat(value);
                fEditor.wZmena(true);
                if (edit == emisivita && PoZmeneTepTokuRodiny)
                    PoZmeneTepTokuRodiny();
                // Consuming the event keeps the line edit from also handling the double click as a
                // selection of a word.
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// Runs on a choice in the type box. An index outside the tabs, such as -1 for no choice, marks the
// change but leaves the page and the tags as they are.
void tOdstupyPage::TypOdstupu()
{
    fEditor.wZmena(true);
    const int index = OdstupPro->currentIndex();
    if (index < 0 || index >= pcOdstupy->count())
        return;
    // The old page must lose its tag before the switch, while currentWidget still returns it. If
    // the same type is chosen again, the page gets -1 and then 0, so the result is still right.
    SetTag(pcOdstupy->currentWidget(), -1);
    pcOdstupy->setCurrentIndex(index);
    SetTag(pcOdstupy->currentWidget(), 0);
}

void tOdstupyPage::NastavTyp(int index)
{
    OdstupPro->setCurrentIndex(index);
    // Setting the index does not emit activated, so it is emitted by hand. This runs TypOdstupu
    // and any family handler connected to the box, before the variant is written.
    emit OdstupPro->activated(index);
    // The distances read their kind from the variant's section: it is kept at once.
    if (tSeznam* variants = fEditor.SeznamNebo(6); variants && variants->AktPol())
        variants->AktPol()->Write();
}

// Swaps which side can be edited. Checked locks the three areas and unlocks the percentage;
// unchecked does the reverse and leaves the last computed areas as a start for typing.
void tOdstupyPage::Procenta()
{
    const bool on = zProcentaPo->isChecked();
    for (TEditN* e : {ZcelaOPlocha, CastOPlocha, POPStrPlaste})
        e->SetReadOnly(on);
    ProcentaPo->SetReadOnly(!on);
    // Must follow the locking above, because ProcentaRule takes the read-only state of
    // ZcelaOPlocha as the sign that the percentage is in force.
    ProcentaRule();
    fEditor.wZmena(true);
}

// Derives the areas from length, height and percentage, only during editing, so that loading a
// distance does not overwrite its stored areas.
void tOdstupyPage::ProcentaRule()
{
    if (!fEditor.inEdit() || !ZcelaOPlocha->ReadOnly())
        return;
    // A wall 12 m long and 3 m high with 25 % open gives 12 * 25 * 3 / 100 = 9 m2. The whole open
    // area counts as fully open, so the other two areas are set to zero.
    ZcelaOPlocha->SetFloat(DelkaOSteny->GetFloat() * ProcentaPo->GetFloat() * VyskaOSteny->GetFloat() / 100);
    CastOPlocha->SetFloat(0);
    POPStrPlaste->SetFloat(0);
    fEditor.wZmena(true);
}

void tOdstupyPage::PlochaOtvoru()
{
    if (!fEditor.inEdit())
        return;
    // Both sizes must be filled in, otherwise clearing one field would wipe the area. A length of
    // 2 m and a height of 1.5 m give 3 m2. When the condition fails, the area stays and the edit
    // is still marked.
    if (_VlozitPlochu->isChecked() && Vyplneno(_DelkaOtvoru) && Vyplneno(_VyskaOtvoru))
        _ZcelaOPlocha->SetFloat(_DelkaOtvoru->GetFloat() * _VyskaOtvoru->GetFloat());
    fEditor.wZmena(true);
}

// Switches between an entered and a computed flux. On unchecking, the family's function replaces
// the typed number with a computed one; on checking, the family leaves the number, so it is the
// start for typing.
void tOdstupyPage::ZadanoIzcela()
{
    const bool on = zadanoIzcela->isChecked();
    pnEmisivita->setVisible(!on);
    Izcela->SetReadOnly(!on);
    fEditor.wZmena(true);
    if (PoZmeneTepTokuRodiny)
        PoZmeneTepTokuRodiny();
}

// Returns null when there is no list of distances, no current item, or an item of another class.
// Callers must test the result.
tOdstup* tOdstupyPage::AktOdstup() const
{
    tSeznam* list = fEditor.SeznamNebo(7);
    return list ? dynamic_cast<tOdstup*>(list->AktPol()) : nullptr;
}

double tOdstupyPage::TepelnyTok(double pv)
{
    tOdstup* odstup = AktOdstup();
    if (!odstup || odstup->ReadBool(klic::PouzitTG))
        return 0;
    // The load is corrected by the distance first and only then turned into a flux. The emissivity
    // is taken from the field on the screen, so an edit counts before it is saved.
    return odstup->TepelnyTok(odstup->KorekcePvyp(pv), emisivita->GetFloat());
}

// Walks the rooms and their openings in one fixed order whatever the format, so entry i of one
// format is the same opening as entry i of the other. DejPlochuOtvoru relies on this. Without
// rooms the list is empty.
QList<tOdstupyPage::tOtvorMistnosti> tOdstupyPage::OtvoryMistnosti(bool starsiFormat) const
{
    QList<tOtvorMistnosti> list;
    tMistnosti* rooms = fEditor.Mistnosti();
    if (!rooms)
        return list;
    for (const tPolItem& item : rooms->Items()) {
        auto* room = dynamic_cast<tMistnost*>(item.object);
        if (!room)
            continue;
        for (const tOtvor& o : room->Otvory) {
            // An opening "okno" in the room "Dílna" with a count of 3 gives "okno, Dílna, 3ks" in
            // the older format and "Dílna, okno, 3ks" in the current one.
            const QString text = starsiFormat ? Format(u"%s, %s, %dks", {o.nNazev, room->Name, o.nPocet})
                                              : Format(u"%s, %s, %dks", {room->Name, o.nNazev, o.nPocet});
            // The values follow the order of the members in tOtvorMistnosti. The area comes from
            // the shape and is that of a single opening; the count is kept apart and multiplied
            // later.
            list.append({text, o.nNazev, o.nVyska, o.nSirka, tOtvor::PlochaTvaru(o.nTyp, o.nVyska, o.nSirka, o.nPlocha),
                         o.nPocet});
        }
    }
    return list;
}

// Offers the openings with the stored selection marked, then fills the target area. A building by
// the standard's annex may combine several openings; otherwise one opening is chosen and its size
// is filled in too. Cancelling or choosing nothing changes nothing.
void tOdstupyPage::DejPlochuOtvoru(const QString& key, TEditN* target)
{
    tOdstup* odstup = AktOdstup();
    if (!odstup)
        return;
    const QList<tOtvorMistnosti> otvory = OtvoryMistnosti(false);
    QStringList selection = FromCommaText(odstup->ReadStr(key + u"ex"_s));
    if (selection.isEmpty()) {
        // Older documents stored the entries with the opening's name first.
        const QList<tOtvorMistnosti> starsi = OtvoryMistnosti(true);
        for (const QString& entry : FromCommaText(odstup->ReadStr(key))) {
            for (int i = 0; i < starsi.size(); ++i)
                if (starsi[i].text == entry) {
                    // The index found in the older list is used in the current one, which turns
                    // the stored entry into today's text. Entries whose opening no longer exists
                    // are dropped.
                    selection.append(otvory[i].text);
                    break;
                }
        }
    }
    QStringList all;
    for (const tOtvorMistnosti& o : otvory)
        all.append(o.text);
    // Only the offered texts are sorted; otvory keeps the order of the rooms, and entries are
    // found again by their text.
    all.sort();
    auto find = [&otvory](const QString& text) -> const tOtvorMistnosti* {
        for (const tOtvorMistnosti& o : otvory)
            if (o.text == text)
                return &o;
        return nullptr;
    };

    if (odstup->OdstupPro() != opStavebniObjekt) {
        if (!VyberPolozky(u"Otvor v místnosti"_s, 2, true, selection, all) || selection.isEmpty())
            return;
        const tOtvorMistnosti* o = find(selection.first());
        if (!o)
            return;
        _VyskaOtvoru->SetFloat(o->vyska);
        _DelkaOtvoru->SetFloat(o->sirka);
        // The area of the shape is used, not height times width, since the two can differ. Setting
        // the sizes above does not start PlochaOtvoru, so this value stays. The count is not
        // applied here.
        target->SetFloat(o->plocha);
        tSeznam* variants = fEditor.SeznamNebo(6);
        tSeznam* list = fEditor.SeznamNebo(7);
        // The distance takes the opening's name only if the opening lies in the room the variant
        // is named after. The comma ends the name, so a variant "Dílna" does not match an entry of
        // "Dílna 2".
        if (variants && variants->AktPol() && list && selection.first().startsWith(variants->AktPol()->Name + u','))
            list->RenameItem(list->rIndex(), o->nazev);
    } else {
        if (!VyberPolozky(u"Otvory v místnostech"_s, 2, false, selection, all) || selection.isEmpty())
            return;
        double sum = 0;
        for (const QString& entry : selection) {
            const tOtvorMistnosti* o = find(entry);
            if (!o)
                continue;
            int n = o->pocet;
            // With more than one opening the user says how many to use; a single one needs no
            // question.
            if (n > 1)
                n = PocetOtvoru(u"Upřesnění počtu \""_s + QString(o->nazev).replace(u"\""_s, u"\"\""_s) + u'"',
                                u"Kolik otvorů chcete použít?"_s, o->pocet);
            // Using 2 of 3 windows of 2 m2 and one door of 1.5 m2 gives 2 * 2 + 1.5 = 5.5 m2.
            sum += n * o->plocha;
        }
        target->SetFloat(sum);
    }
    // The selection is kept in the current format under the longer key, which is read first next
    // time, so the older entries are not converted again.
    odstup->WriteStr(key + u"ex"_s, ToCommaText(selection), true);
    fEditor.wZmena(true);
}

// Picks one opening for the d+ distance and takes over its height and width; the area and the
// count play no part. The selection is stored under its own key, apart from those of the area
// pickers.
void tOdstupyPage::OtvoryDPlus()
{
    tOdstup* odstup = AktOdstup();
    if (!odstup)
        return;
    const QList<tOtvorMistnosti> otvory = OtvoryMistnosti(false);
    QStringList all;
    for (const tOtvorMistnosti& o : otvory)
        all.append(o.text);
    QStringList selection = FromCommaText(odstup->ReadStr(klic::OtvoryD_));
    if (!VyberPolozky(u"Otvory v místnostech"_s, 2, true, selection, all) || selection.isEmpty())
        return;
    for (const tOtvorMistnosti& o : otvory)
        if (o.text == selection.first()) {
            VyskaHU->SetFloat(o.vyska);
            DelkaHU->SetFloat(o.sirka);
            break;
        }
    odstup->WriteStr(klic::OtvoryD_, ToCommaText(selection), true);
    fEditor.wZmena(true);
}

} // namespace kx
