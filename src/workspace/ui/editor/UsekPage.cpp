/*
 * Builds a page of inputs for one compartment (building data, the ČSN 73 0873 object type, the
 * group of change) and keeps it in step with what the building prescribes. User edits go through
 * Zmena to the editor, while loading and programmatic updates are told apart by the editor's
 * inEdit state. The building's prescriptions are looked up in the section from BudovaSection,
 * copied into control and compartment, and marked with tag -1. That tag is also the memory of the
 * previous state, so it has to be set after the control's value is settled. Choosing the earlier
 * state suspends editing while it runs.
 */
#include "workspace/ui/editor/UsekPage.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "model/base/Klice.h"
#include "model/common/Usek.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/ControlFactory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Placeholder shown in PredchoziStav whenever its text becomes empty, so the read-only field never
// looks like a blank waiting for typing.
const QString kNezadano = u"(nezadáno)"_s;

// clang-format off
constexpr tNumberField kUzPodlU  {u"UzPodlU",  u"Počet užitných podlaží v budově :",       etInteger, 0, 1, ctMinEq, 1};
constexpr tNumberField kNadPodlU {u"NadPodlU", u"Počet užit. nadzem. podlaží v budově :",  etInteger, 0, 1, ctMinEq, 0};
constexpr tNumberField kHu       {u"Hu",       u"Výška objektu h [m]",                     etFloat,   2, 0, ctMinEq, 0};
constexpr tNumberField kPocPodl  {u"PocPodl",  u"Počet podlaží úseku z:",                  etInteger, 0, 1, ctMinEq, 1};
constexpr tNumberField kHpu      {u"Hpu",      u"Výšková poloha hp[m]:",                   etFloat,   2, 0, ctMinEq, 0};
constexpr tNumberField kOsobyMimo{u"OsobyMimo", u"Poč.osob:",                              etInteger, 0, 0, ctMinEq, 0};
// clang-format on

// A user's change of a numeric field: typing, not the values the binding puts in.
template <typename F>
void OnEdited(TEditN* edit, QObject* context, F handler)
{
    // Qt emits textEdited for typing but not for setText, so values written by code do not count
    // as an edit; code that fills a field on the user's behalf must call Zmena itself, as
    // ZadatOsobyMimo does.
    QObject::connect(edit->Edit(), &QLineEdit::textEdited, context, handler);
}

// Reads a flag that may be missing or unreadable: a missing key gives the false default, and a
// value on which ReadBool throws an Exception counts as false too, so one bad entry cannot stop
// the page from updating.
bool StoredBool(tDataFile& data, const QString& section, const QString& key)
{
    try {
        return data.ReadBool(section, key, false);
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

tUsekPage::tUsekPage(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnUsekPage"_s);
    // Layout only: the page's controls belong to the compartment, not to a container of their own.
    setProperty("tag", 0);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* left = new QVBoxLayout;
    top->addLayout(left);
    left->addWidget(CreateBudova());
    left->addWidget(Create0873());
    left->addWidget(Create34());
    left->addStretch(1);
    // An empty column at this point; its stretch of 1 gives it the width that the left column does
    // not need.
    fPanel3 = new QWidget(this);
    fPanel3->setObjectName(u"Panel3"_s);
    auto* p3 = new QVBoxLayout(fPanel3);
    p3->setContentsMargins(0, 0, 0, 0);
    top->addWidget(fPanel3, 1);
    layout->addStretch(1);
}

QWidget* tUsekPage::CreateBudova()
{
    gbBudova = new QGroupBox(u" Informace o budově: "_s, this);
    gbBudova->setObjectName(u"gbBudova"_s);
    auto* box = new QVBoxLayout(gbBudova);
    box->setSpacing(2);
    UzPodlU = NewNumber(gbBudova, kUzPodlU);
    NadPodlU = NewNumber(gbBudova, kNadPodlU);
    MaterialU = NewRadioGroup(gbBudova, u"MaterialU"_s, u" Materiál konstrukce: "_s,
                              {u"&Nehořlavý DP1"_s, u"&Smíšený DP1-3"_s, u"&Hořlavý DP2"_s, u"Hoř&lavý DP3  "_s}, 0, 2);
    Hu = NewNumber(gbBudova, kHu);
    CRozmery = NewCheck(gbBudova, u"CRozmery"_s, u"&použít koeficient c při výpočtu mezních rozměrů PU"_s);
    PocPodl = NewNumber(gbBudova, kPocPodl);
    Hpu = NewNumber(gbBudova, kHpu);
    // The order of this list is the order on screen. The casts are needed because a braced list in
    // a range-for must have a single element type.
    for (QWidget* w : {static_cast<QWidget*>(UzPodlU), static_cast<QWidget*>(NadPodlU),
                       static_cast<QWidget*>(MaterialU), static_cast<QWidget*>(Hu), static_cast<QWidget*>(CRozmery),
                       static_cast<QWidget*>(PocPodl), static_cast<QWidget*>(Hpu)})
        box->addWidget(w);

    // The cross-check between the two floor counts runs after the field's own check has passed, so
    // a message about a bad number is not replaced by one about the other field. Both fields share
    // the lambda, because editing either can break the relation.
    const auto check = [this](TEditN* e, bool ok, QString& msg, bool& show, double& minMax) {
        if (ok)
            KontrolaPodlazi(e, msg, show, minMax);
    };
    UzPodlU->SetOnCheck(check);
    NadPodlU->SetOnCheck(check);
    for (TEditN* e : {UzPodlU, NadPodlU, Hu, PocPodl, Hpu})
        OnEdited(e, this, [this] { Zmena(); });
    // Qt's clicked and idClicked are not emitted by setChecked, so a value that NastavPodleObjektu
    // puts in does not report a change through these connections.
    connect(CRozmery, &QCheckBox::clicked, this, [this] { Zmena(); });
    connect(ButtonGroup(MaterialU), &QButtonGroup::idClicked, this, [this] { Zmena(); });
    return gbBudova;
}

QWidget* tUsekPage::Create0873()
{
    gb0873 = new QGroupBox(u" ČSN 73 0873 "_s, this);
    gb0873->setObjectName(u"gb0873"_s);
    auto* grid = new QGridLayout(gb0873);
    grid->setVerticalSpacing(0);
    struct tButton
    {
        // A reference to the member pointer itself, so that the loop below assigns the page's own
        // fields while it creates the buttons.
        QRadioButton*& button;
        const char16_t* name;
        const char16_t* caption;
        const char16_t* hint;
    };
    const tButton buttons[] = {
        {Nevyrobni, u"Nevyrobni", u"nevýrobní objekt", u"Nevýrobní objekt"},
        {RodDum, u"RodDum", u"rodinný dům", u"Rodinný dům - maximálně do 200 metrů čtverečních zastavěné plochy!"},
        {CerpStanice, u"CerpStanice", u"čerpací stanice",
         u"Čerpací stanice kapalných a zkapalněných plynných pohonných hmot."},
        {Vyrobni, u"Vyrobni", u"výr. objekt, sklad", u"Výrobní objekt nebo sklad"},
        {Technologie, u"Technologie", u"otevřené technol.\nzařízení", u"Otevřené technologické zatížení"},
    };
    int i = 0;
    for (const tButton& b : buttons) {
        b.button = NewRadio(gb0873, QString::fromUtf16(b.name), QString::fromUtf16(b.caption), i == 0);
        b.button->setToolTip(QString::fromUtf16(b.hint));
        // Fills the grid by columns of three: items 0 to 2 go to rows 0 to 2 of column 0, item 3
        // to row 0 of column 1 and item 4 to row 1 of column 1.
        grid->addWidget(b.button, i % 3, i / 3);
        ++i;
    }
    // Loading a compartment fires this button's click too: the moment the building's
    // prescriptions reach the compartment.
    connect(Nevyrobni, &QRadioButton::clicked, this, [this] {
        // With editing on, the click is the user's and counts as a change; with editing off it
        // comes from loading and must not mark the compartment as changed.
        if (fEditor->inEdit())
            Zmena();
        else
            fEditor->UpdateDataZBudovy();
    });
    for (QRadioButton* b : {RodDum, CerpStanice, Vyrobni, Technologie})
        connect(b, &QRadioButton::clicked, this, [this] { Zmena(); });
    return gb0873;
}

QWidget* tUsekPage::Create34()
{
    pn34 = new QWidget(this);
    pn34->setObjectName(u"pn34"_s);
    auto* layout = new QVBoxLayout(pn34);
    layout->setContentsMargins(0, 0, 0, 0);
    Skupina34 = NewRadioGroup(pn34, u"Skupina34"_s, u" Skupina změny "_s,
                              {u"původní stav"_s, u"nový stav (I nebo II)"_s, u"skupina II"_s, u"skupina III"_s});
    layout->addWidget(Skupina34);
    // The handler gets the button's id, which Skupina34Click compares with 0 for the original
    // state and 1 for the new state.
    connect(ButtonGroup(Skupina34), &QButtonGroup::idClicked, this, [this](int item) { Skupina34Click(item); });

    pnNevim = new QWidget(pn34);
    pnNevim->setObjectName(u"pnNevim"_s);
    auto* nevim = new QHBoxLayout(pnNevim);
    nevim->setContentsMargins(0, 0, 0, 0);
    PredchoziStav = new TEditN(pnNevim);
    PredchoziStav->setObjectName(u"PredchoziStav"_s);
    PredchoziStav->SetLabelCaption(u"Použitý původní stav:"_s);
    PredchoziStav->SetLabelPosition(TEditN::lpAbove);
    PredchoziStav->SetReadOnly(true);
    PredchoziStav->SetButton(true);
    PredchoziStav->SetBtnHint(u"Výpočet stavu před změnou"_s);
    PredchoziStav->SetText(kNezadano);
    nevim->addWidget(PredchoziStav, 1);
    layout->addWidget(pnNevim);
    connect(PredchoziStav, &TEditN::valueChanged, this, [this] {
        // An emptied text is replaced by the placeholder, which is itself not empty, so a repeated
        // signal would not replace it again.
        if (PredchoziStav->Text().isEmpty())
            PredchoziStav->SetText(kNezadano);
        Zmena();
    });
    connect(PredchoziStav, &TEditN::buttonClicked, this, [this] { VyberPredchoziStav(); });

    pnOsob = new QWidget(pn34);
    pnOsob->setObjectName(u"pnOsob"_s);
    auto* osob = new QHBoxLayout(pnOsob);
    osob->setContentsMargins(0, 0, 0, 0);
    gbNemenene = new QGroupBox(u" Neměněné prostory: "_s, pnOsob);
    gbNemenene->setObjectName(u"gbNemenene"_s);
    auto* nem = new QHBoxLayout(gbNemenene);
    lbOsob = new QLabel(u"Poč.osob:"_s, gbNemenene);
    nem->addWidget(lbOsob);
    OsobyMimo = NewNumber(gbNemenene, kOsobyMimo);
    // The field's own caption is cleared because lbOsob carries the text; the buddy link below
    // ties that label to the field for keyboard focus.
    OsobyMimo->SetLabelCaption(QString());
    OsobyMimo->SetButton(true);
    SetTag(OsobyMimo, 444);
    lbOsob->setBuddy(OsobyMimo);
    nem->addWidget(OsobyMimo, 1);
    osob->addWidget(gbNemenene);
    // Not offered; a stored count still travels with the compartment.
    gbNemenene->hide();
    layout->addWidget(pnOsob);
    OnEdited(OsobyMimo, this, [this] { Zmena(); });
    connect(OsobyMimo, &TEditN::buttonClicked, this, [this] { ZadatOsobyMimo(); });

    // Skupina34Click later toggles pnNevim and pnOsob. While pn34 is hidden, showing a child has
    // no visible effect; it appears once pn34 itself is shown.
    pnNevim->hide();
    pn34->hide();
    return pn34;
}

void tUsekPage::Zmena()
{
    fEditor->wZmena(true);
}

// Keeps usable floors at or above the floors above ground; equal counts pass, and an unfilled
// count (NoneInteger) skips the test. The message and the limit depend on the field being checked:
// with 2 usable and 3 above ground, UzPodlU gets the limit 3 and NadPodlU the limit 2. Outside
// editing nothing is tested, so loading the fields one after another cannot raise a message
// halfway.
void tUsekPage::KontrolaPodlazi(TEditN* edit, QString& msg, bool& show, double& minMax)
{
    if (!fEditor->inEdit())
        return;
    const int uzitne = UzPodlU->GetInteger();
    const int nadzemni = NadPodlU->GetInteger();
    if (uzitne == NoneInteger || nadzemni == NoneInteger || uzitne >= nadzemni)
        return;
    show = true;
    if (edit == UzPodlU) {
        msg = u"Počet užitných podlaží nemůže být menší než počet nadzemních podlaží!"_s;
        minMax = nadzemni;
    } else {
        msg = u"Počet nadzemních podlaží nemůže být větší než počet užitných podlaží!"_s;
        minMax = uzitne;
    }
}

// Finds the section that holds the building's prescriptions. With calculation type 1 it is the
// compartment's own building, otherwise the project's current one. The object's general section
// serves when there is no compartment of type tUsek, no building assigned, or an Exception on the
// way, so callers always get a section to read.
QString tUsekPage::BudovaSection() const
{
    const QString objekt = QString::fromUtf16(cObjektSection);
    auto* usek = dynamic_cast<tUsek*>(fEditor->Usek());
    if (!usek)
        return objekt;
    T_MainVyp& window = fEditor->Owner();
    try {
        if (window.Stavba().InfoPage()->TypVypoctu() == 1) {
            tPol* budova = usek->Budova();
            return budova ? budova->Section() : objekt;
        }
        return window.Stavba().Budovy().aBudova().Section();
    } catch (const Exception&) {
        return objekt;
    }
}

// Applies one prescription to one control. The building's section holds two entries: a flag under
// the control's object name and the value under key, for example the flag UzPodlU and the value
// UzPodl. A set flag locks the control and copies the value into it and into the compartment; a
// cleared flag unlocks it. A null control is ignored, so optional controls can be passed without a
// test.
void tUsekPage::NastavPodleObjektu(const QString& key, QWidget* control)
{
    if (!control)
        return;
    tDataFile& data = fEditor->Data();
    const QString section = BudovaSection();
    const QString name = control->objectName();
    const bool prescribed = StoredBool(data, section, name);
    tPol* usek = fEditor->Usek();
    // A control freed from a prescription was skipped when the compartment was read: it takes
    // the value the compartment stores, not the building's.
    const bool freed = !prescribed && ControlTag(control) < 0 && usek &&
                       data.FindSection(usek->Section()).IndexOfName(name) >= 0;
    if (auto* e = qobject_cast<TEditN*>(control)) {
        e->SetReadOnly(prescribed);
        if (freed)
            e->SetText(data.ReadString(usek->Section(), name, e->Text()));
        if (prescribed) {
            e->SetText(data.ReadString(section, key, u"0"_s));
            // The negative tag keeps the binding from saving this control, so the prescribed value
            // is written to the compartment here, in the type the field edits.
            if (usek) {
                switch (e->EditType()) {
                case etInteger:
                    usek->WriteInteger(name, e->GetInteger());
                    break;
                case etFloat:
                    usek->WriteFloat(name, e->GetFloat());
                    break;
                case etString:
                    usek->WriteStr(name, e->Text());
                    break;
                }
            }
        }
    } else if (QButtonGroup* group = ButtonGroup(control)) {
        // Disabling the container disables all its radio buttons at once.
        control->setEnabled(!prescribed);
        // The lookup gives null for an id that is not in the group; the selection then stays as it
        // was.
        if (freed)
            if (QAbstractButton* b = group->button(usek->ReadInteger(name)))
                b->setChecked(true);
        if (prescribed) {
            const int index = data.ReadInteger(section, key, 0);
            if (QAbstractButton* b = group->button(index))
                b->setChecked(true);
            if (usek)
                usek->WriteInteger(name, index);
        }
    } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
        c->setEnabled(!prescribed);
        if (freed)
            c->setChecked(StoredBool(data, usek->Section(), name));
        if (prescribed) {
            c->setChecked(StoredBool(data, section, key));
            if (usek)
                usek->WriteBool(name, c->isChecked());
        }
    } else {
        // Other kinds of control leave before the tag is touched, so their binding is unaffected.
        return;
    }
    // A prescribed input is the building's: the compartment neither reads nor writes it.
    SetTag(control, prescribed ? -1 : 0);
    control->update();
}

// Copies the building's prescriptions into the page's controls and refreshes the editor
// afterwards, when the new values are already in place.
void tUsekPage::UpdateDataZBudovy()
{
    NastavPodleObjektu(u"UzPodl"_s, UzPodlU);
    NastavPodleObjektu(u"NadPodl"_s, NadPodlU);
    NastavPodleObjektu(u"Material"_s, MaterialU);
    auto* php = fEditor->ControlAs<QCheckBox>(u"PocitatPHP"_s);
    NastavPodleObjektu(u"PocitatPHP"_s, php);
    // A prescribed box is disabled, so the warning shows just where the box is ticked and still
    // open to the user.
    if (auto* warning = fEditor->ControlAs<QLabel>(u"lbWarning"_s))
        warning->setVisible(php && php->isEnabled() && php->isChecked());
    fEditor->UpdatePage(-1);
}

// Applies the compartment's common room height to the room in the editor. With zHsu set, the
// height field is locked, filled from HSu and taken out of the binding by tag -1; without it, the
// field is unlocked and bound again, keeping its current text.
void tUsekPage::NastavVyskuHs()
{
    try {
        tPol* usek = fEditor->Usek();
        auto* vyska = fEditor->ControlAs<TEditN>(u"VyskaM"_s);
        if (!usek || !vyska)
            return;
        const bool prescribed = usek->ReadBool(klic::zHsu);
        vyska->SetReadOnly(prescribed);
        if (prescribed) {
            vyska->SetText(fEditor->Data().ReadString(usek->Section(), klic::HSu.Name(), QString()));
            // The tag stops the binding from saving the field, so the room gets the height here.
            // It is read back from the field as a number, which is why SetText has to come first.
            if (tPol* room = fEditor->Mistnost())
                room->WriteFloat(klic::VyskaM, vyska->GetFloat());
        }
        SetTag(vyska, prescribed ? -1 : 0);
    } catch (...) {
        // The room height is a convenience: whatever fails here leaves the room as it is.
    }
}

// Shows the panel's direct children whose tag is 0 or equals the given one and hides the others:
// with tag 4, children tagged 0 and 4 stay and one tagged 45 disappears. Radio buttons and child
// windows keep their visibility; deeper descendants follow their parent.
void tUsekPage::OnOff(QWidget* panel, int tag)
{
    if (!panel)
        return;
    for (QObject* child : panel->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow() || qobject_cast<QRadioButton*>(w))
            continue;
        const int t = ControlTag(w);
        w->setVisible(t == 0 || t == tag);
    }
}

void tUsekPage::Skupina34Click(int item)
{
    pnNevim->setVisible(item == 1);
    pnOsob->setVisible(item == 0);
    // The panels are switched during loading too, but the choice of an earlier state is started
    // for a user's click alone; otherwise opening a stored compartment would ask for it again.
    if (item == 1 && fEditor->inEdit())
        VyberPredchoziStav();
    Zmena();
}

// Picks the compartment that serves as the state before the change. Its reference is stored as
// name, tab and GUID, while the field shows the name.
void tUsekPage::VyberPredchoziStav()
{
    fEditor->EditOff();
    // Runs on every way out, early returns and exceptions included, so editing cannot stay
    // switched off. EditOn comes first so that the change is reported with editing already on.
    const auto done = qScopeGuard([this] {
        fEditor->EditOn();
        Zmena();
    });
    tPol* usek = fEditor->Usek();
    tUseky* useky = fEditor->Useky();
    if (!usek || !useky)
        return;
    const QString klic = u"PredchoziStav.GUID"_s;
    QList<tPolItem> kandidati;
    for (const tPolItem& item : useky->Items()) {
        tPol* o = item.object;
        // A candidate follows the same standard, is not the compartment itself and has group 0,
        // the original state; a compartment that is itself changed cannot serve as the starting
        // point.
        if (o && o->Norma == fEditor->rNorma() && !SameGUID(o->GUID(), usek->GUID())
            && o->ReadInteger(klic::Skupina34) == 0)
            kandidati.append(item);
    }
    if (kandidati.isEmpty()) {
        PredchoziStav->SetText(QString());
        // Clears the stored reference as well, or the compartment would keep pointing to one that
        // no longer qualifies.
        usek->WriteStr(klic, QString());
        return;
    }
    // The stored reference takes precedence because it carries the GUID; the displayed text stands
    // in when nothing is stored.
    QString volba = fEditor->Data().ReadString(usek->Section(), klic, QString());
    if (volba.isEmpty())
        volba = PredchoziStav->Text();
    // A single candidate is taken without asking, even over a different stored choice. With more,
    // the chooser decides, and an empty answer keeps the current choice.
    if (kandidati.size() == 1) {
        volba = kandidati.first().text + u'\t' + kandidati.first().object->GUID();
    } else if (fVyberUsek) {
        const QString vybrany = fVyberUsek(usek->VisibleName(), volba, kandidati);
        if (!vybrany.isEmpty())
            volba = vybrany;
    }
    // Takes the part before the first tab; a text without a tab is shown whole.
    PredchoziStav->SetText(volba.section(u'\t', 0, 0));
    usek->WriteStr(klic, volba);
}

void tUsekPage::ZadatOsobyMimo()
{
    tPol* usek = fEditor->Usek();
    if (!usek || !fZadaniOsob)
        return;
    int pocet = 0;
    // A refused dialog leaves the field as it was. After acceptance Zmena is called explicitly,
    // since SetInteger is not typing and OnEdited does not react to it.
    if (fZadaniOsob(fEditor->rNorma(), fEditor->Data(), usek->Section(), 0.0, pocet)) {
        OsobyMimo->SetInteger(pocet);
        Zmena();
    }
}

} // namespace kx
