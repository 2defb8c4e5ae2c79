/*
 * Builds the page for a construction's general data, its list of buildings and the inputs of its
 * category, and keeps these controls in step with the document. A user's edit passes through
 * Changed or ChangedTxt to the window's callbacks; edits that bear on the category also run
 * Prepocitej, which stores the controls in the active building's section and shows the new result.
 * All buildings share one set of controls, so a switch must store the old building before it loads
 * the next. The counter fFilling is raised while code fills controls, and the change handlers stay
 * silent until it drops back to 0.
 */
#include "workspace/ui/InfoStavbaPage.h"

#include "core/app/Exceptions.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "model/base/Klice.h"
#include "workspace/Budovy.h"
#include "workspace/KategorieStavby.h"
#include "workspace/calc/DocumentAccess.h"
#include "workspace/ui/FocusColours.h"

#include "model/common/Useky.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Serves as both the title and the prompt of the dialog for a new building.
const QString kNazevObjektu = u"Název stavebního objektu"_s;
// Section of the database settings that holds the lists of reusable names; the key within it is
// the combo's object name.
const QString kComboBoxs = u"ComboBoxs"_s;

QString ObjektSection()
{
    return QString::fromUtf16(cObjektSection);
}

// The object name is more than a label: findChild looks controls up by it, and the lists and the
// building type are stored under it as a key. Renaming a control loses its stored value.
QComboBox* Combo(const QString& name, const QStringList& items, QWidget* parent, bool editable = false)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setEditable(editable);
    return c;
}

// Marks a control with the tag -1. The building type selector gets it because Read and Write
// handle its index themselves, with a range check on reading.
void Unbound(QWidget* w)
{
    w->setProperty("tag", -1);
}

// The controls of the building with their design values.
struct tCheck
{
    const char16_t* name;
    const char16_t* caption;
};
// The first three entries pair by position with the first three of kNumbers, and the fourth stands
// beside the material radio buttons. Reordering one table alone would put a tick next to the wrong
// value.
constexpr tCheck kChecks[] = {
    {u"Hu", u"Výška objektu h [m]"},
    {u"UzPodlU", u"Počet užitných podlaží v objektu :"},
    {u"NadPodlU", u"Počet užit. nadzem. podlaží v objektu :"},
    {u"MaterialU", u"Materiál konstrukce :"},
};
struct tNumber
{
    const char16_t* name;
    TEditTypes type;
    // Whole numbers are held as double too and cast back when the type is etInteger.
    double value;
};
// Used twice: CreateCommon sets these values when it builds the fields, and MakeNew returns to
// them for a new document. PVyp, the last one, has no tick beside it and is placed separately.
constexpr tNumber kNumbers[] = {
    {u"H", etFloat, 2}, {u"UzPodl", etInteger, 1}, {u"NadPodl", etInteger, 2}, {u"PVyp", etFloat, 40}};
// Each pair is the object name followed by the caption.
constexpr const char16_t* kFlags[][2] = {
    {u"ZjednodusenyVypocet", u"Použít zjednodušený výpočet"},
    {u"Historicky", u"Historický stavební objekt"},
    {u"PocitatPHP", u"Počítat hasicí přístroje dle vyhlášky č.23/2008 Sb."},
    {u"SousedniObjekt", u"sousední objekt (netiskne se v PBŘ)"},
};

TEditN* Number(const tNumber& n, QWidget* parent)
{
    auto* e = new TEditN(parent);
    e->setObjectName(QString::fromUtf16(n.name));
    e->SetEditType(n.type);
    if (n.type == etInteger)
        e->SetInteger(static_cast<int>(n.value));
    else
        e->SetFloat(n.value);
    return e;
}

} // namespace

// The callback useky may be empty or may return null, so each use tests both. The controls are
// built from the left column to the right, because later steps look up earlier controls by name.
TInfoStavbaPage::TInfoStavbaPage(tBudovyStavby& budovy, std::function<void()> changed, std::function<tUseky*()> useky,
                                 QWidget* parent)
    : QWidget(parent), fBudovyList(budovy), fChanged(std::move(changed)), fUseky(std::move(useky))
{
    setObjectName(u"tsInfoStavba"_s);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(CreateStavba(), 1);
    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);

    fPn6 = new QWidget(this);
    fPn6->setObjectName(u"pn6"_s);
    Unbound(fPn6);
    auto* row = new QHBoxLayout(fPn6);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(u"Stavební objekt:"_s, fPn6));
    fBudovy = Combo(u"Budovy"_s, {}, fPn6);
    row->addWidget(fBudovy, 1);
    connect(fBudovy, &QComboBox::activated, this, [this](int index) { SelectBudova(index); });
    // Each row holds object name, text and tooltip. The connections below find the buttons by
    // these names, so the loop has to create them first.
    const QString buttons[][3] = {{u"btPlus"_s, u"+"_s, u"Přidat objekt"_s},
                                  {u"btMinus"_s, u"-"_s, u"Odstranit objekt"_s},
                                  {u"btRename"_s, u"*"_s, u"Přejmenovat objekt"_s},
                                  {u"bt1"_s, u"▲"_s, u"Posunout objekt nahoru"_s},
                                  {u"bt2"_s, u"▼"_s, u"Posunout objekt dolů"_s}};
    for (const auto& b : buttons) {
        auto* button = new QToolButton(fPn6);
        button->setObjectName(b[0]);
        button->setText(b[1]);
        button->setToolTip(b[2]);
        row->addWidget(button);
    }
    connect(Button(u"btPlus"_s), &QToolButton::clicked, this, [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, kNazevObjektu, kNazevObjektu, QLineEdit::Normal, QString(), &ok);
        // Cancelling and a name of nothing but spaces both leave the list alone.
        if (ok && !name.trimmed().isEmpty())
            Run([this, name] { AddBudova(name); });
    });
    connect(Button(u"btMinus"_s), &QToolButton::clicked, this, [this] {
        if (MsgBox(u"Potvrzení"_s,
                   Format(u"Opravdu chcete odstranit budovu \"%s\" z objektu?", {fBudovy->currentText()}), mbYesNo,
                   mbNo, mbxWarrning)
            == mrYes)
            Run([this] { RemoveBudova(); });
    });
    connect(Button(u"btRename"_s), &QToolButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, kNazevObjektu, u"Nový název stavebního objektu"_s,
                                                   QLineEdit::Normal, fBudovy->currentText(), &ok);
        if (ok)
            Run([this, name] { RenameBudova(name); });
    });
    connect(Button(u"bt1"_s), &QToolButton::clicked, this, [this] { MoveBudova(-1); });
    connect(Button(u"bt2"_s), &QToolButton::clicked, this, [this] { MoveBudova(+1); });
    right->addWidget(fPn6);
    // Has to come before the loop below: findChildren sees only fields that already exist, and
    // those of both tabs are made here.
    right->addWidget(CreateCommon(), 1);
    // Numeric fields report their changes as they are typed: the page reacts to each one.
    for (TEditN* e : findChildren<TEditN*>())
        e->SetCheckInLine(true);
    // Comes last because it touches the selector, its buttons, the building type and the neighbour
    // tick, which all have to exist by now.
    UpdateBtns();
}

QWidget* TInfoStavbaPage::CreateStavba()
{
    auto* box = new QGroupBox(u"Údaje o stavbě"_s, this);
    auto* form = new QFormLayout(box);
    const QString texts[][2] = {{u"Nazev"_s, u"Název:"_s},       {u"Stavba"_s, u"Stavba:"_s},
                                {u"Investor"_s, u"Investor:"_s}, {u"Misto"_s, u"Místo:"_s},
                                {u"Zakazka"_s, u"Zakázka:"_s},   {u"Vypracoval"_s, u"Vypracoval:"_s}};
    for (const auto& t : texts) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(t[0]);
        // textEdited fires only for the user's typing, so filling the field from a document
        // reports nothing.
        connect(edit, &QLineEdit::textEdited, this, [this] { ChangedTxt(); });
        form->addRow(t[1], edit);
    }
    for (const auto& t : {std::pair{u"Projektant"_s, u"&Projektant:"_s}, std::pair{u"Stupen"_s, u"&Stupeň:"_s}}) {
        QComboBox* c = Combo(t.first, {}, box, true);
        // Unlike textEdited above, this signal also fires when code sets the text. ChangedTxt
        // therefore relies on fFilling to tell loading from typing.
        connect(c, &QComboBox::editTextChanged, this, [this] { ChangedTxt(); });
        auto* label = new QLabel(t.second, box);
        label->setBuddy(c);
        form->addRow(label, c);
        // The label is passed along because a click on it opens the same list menu as the combo.
        NactiSeznam(c, label);
    }
    auto* zasah = new TEditN(box);
    zasah->setObjectName(u"ZasahDo"_s);
    zasah->SetEditType(etInteger);
    // Set before the connection below, so the default does not run ObjectChange while the page is
    // half built and fLbKategorie does not exist yet.
    zasah->SetInteger(8);
    connect(zasah, &TEditN::valueChanged, this, [this] { ObjectChange(); });
    form->addRow(u"&Požární zásah proveden do [min]:"_s, zasah);
    QComboBox* stupen = Combo(u"StupenDokumentace"_s,
                              {u"územní rozhodnutí"_s, u"stavební povolení"_s, u"skutečné provedení stavby"_s}, box);
    // The middle entry is the default; the other lists here start at their first entry.
    stupen->setCurrentIndex(1);
    form->addRow(u"Stupeň dokumentace:"_s, stupen);
    QComboBox* rozsah = Combo(u"RozsahVystupu"_s, {u"tabulkový"_s, u"textový"_s, u"tabulkový bez přílohy"_s}, box);
    form->addRow(u"Typ výstupu výpočtů:"_s, rozsah);
    fTypVypoctu = Combo(u"TypVypoctu"_s, {u"stavba s jednim objektem"_s, u"stavba s více objekty"_s}, box);
    Unbound(fTypVypoctu);
    form->addRow(u"Typ stavby:"_s, fTypVypoctu);
    for (QComboBox* c : {stupen, rozsah})
        connect(c, &QComboBox::activated, this, [this] { ChangedTxt(); });
    connect(fTypVypoctu, &QComboBox::activated, this, [this] { TypVypoctuClick(); });
    return box;
}

QWidget* TInfoStavbaPage::CreateCommon()
{
    fPcBudova = new QTabWidget(this);
    // Edit and Check search below this widget, so they reach the fields of both tabs, and
    // Prepocitej stores both tabs in one pass.
    fPcBudova->setObjectName(u"pcBudova"_s);
    // The building's controls: what each building object reads from and writes to its section.
    fBudova = new QWidget;
    fBudova->setObjectName(u"sbCommon"_s);
    auto* grid = new QGridLayout(fBudova);
    int r = 0;
    grid->addWidget(new QLabel(u"Typ objektu:"_s, fBudova), r, 0);
    fTypObjektu =
        Combo(u"TypObjektuStavby"_s, {u"ostatní objekty"_s, u"výrobní objekt"_s, u"rodinný domek"_s}, fBudova);
    grid->addWidget(fTypObjektu, r++, 1);
    // currentIndexChanged also fires when code sets the type, so the visibility is right after
    // loading as well. The two widgets are created further down, which is why the handler tests
    // them for null.
    connect(fTypObjektu, &QComboBox::currentIndexChanged, this, [this](int index) {
        for (QWidget* w : {static_cast<QWidget*>(fPVyp), static_cast<QWidget*>(fZjednoduseny)})
            if (w)
                w->setVisible(index == 2);
    });
    // activated fires only for the user's choice, so loading a building does not count as a
    // change.
    connect(fTypObjektu, &QComboBox::activated, this, [this] { Changed(); });
    for (int i = 0; i < 4; ++i) {
        auto* check = new QCheckBox(QString::fromUtf16(kChecks[i].caption), fBudova);
        check->setObjectName(QString::fromUtf16(kChecks[i].name));
        grid->addWidget(check, r, 0);
        QWidget* value = nullptr;
        // Rows 0 to 2 take a number field from kNumbers; row 3 takes the four radio buttons, laid
        // out two by two: button 2 lands in row 2 / 2 = 1, column 2 % 2 = 0.
        if (i < 3) {
            value = Number(kNumbers[i], fBudova);
        } else {
            value = new QWidget(fBudova);
            value->setObjectName(u"Material"_s);
            fMaterial = new QButtonGroup(value);
            auto* g = new QGridLayout(value);
            g->setContentsMargins(0, 0, 0, 0);
            const QString materials[] = {u"&Nehořlavý DP1"_s, u"&Smíšený DP1-3"_s, u"&Hořlavý DP2"_s,
                                         u"Hoř&lavý DP3  "_s};
            for (int m = 0; m < 4; ++m) {
                auto* radio = new QRadioButton(materials[m], value);
                // The button's id is its position in the list, 0 to 3, and button(0) is the
                // default here and in MakeNew.
                fMaterial->addButton(radio, m);
                g->addWidget(radio, m / 2, m % 2);
            }
            fMaterial->button(0)->setChecked(true);
            connect(fMaterial, &QButtonGroup::idClicked, this, [this] { ObjectChange(); });
        }
        value->setEnabled(false);
        grid->addWidget(value, r++, 1);
        // The enabled state hangs on toggled, which setChecked also fires, so loading a tick
        // unlocks its value. The recalculation hangs on clicked, which only the user causes.
        connect(check, &QCheckBox::toggled, value, &QWidget::setEnabled);
        connect(check, &QCheckBox::clicked, this, [this] { ObjectChange(); });
    }
    fPVyp = Number(kNumbers[3], fBudova);
    grid->addWidget(new QLabel(u"Požární zatížení"_s, fBudova), r, 0);
    grid->addWidget(fPVyp, r++, 1);
    connect(fPVyp, &TEditN::valueChanged, this, [this] { ObjectChange(); });
    for (const auto& f : kFlags) {
        auto* check = new QCheckBox(QString::fromUtf16(f[1]), fBudova);
        check->setObjectName(QString::fromUtf16(f[0]));
        grid->addWidget(check, r++, 0, 1, 2);
        // Two of the four flags, PocitatPHP and Historicky, go through ObjectChange and so
        // recalculate; the other two only report a change.
        connect(check, &QCheckBox::clicked, this, [this, check] {
            const QString name = check->objectName();
            if (name != u"PocitatPHP"_s && name != u"Historicky"_s) {
                Changed();
                return;
            }
            // ObjectChange has this test too, but the write to the building below needs its own.
            if (fFilling > 0)
                return;
            ObjectChange();
            if (name == u"PocitatPHP"_s && !fBudovyList.IsEmpty()) {
                // Stored at once: the compartments' extinguisher calculation reads it.
                fBudovyList.aBudova().WriteBool(klic::PocitatPHP, check->isChecked());
                // Only switching the option on recalculates the compartments; switching it off
                // just stores the value.
                if (check->isChecked() && fPrepocitejUseky)
                    fPrepocitejUseky();
            }
        });
    }
    // Can be found only now, after the loop above has created the flags. The type handler skips it
    // while it is still null.
    fZjednoduseny = fBudova->findChild<QCheckBox*>(u"ZjednodusenyVypocet"_s);
    connect(fZjednoduseny, &QCheckBox::toggled, fPVyp, &QWidget::setEnabled);
    connect(fZjednoduseny, &QCheckBox::clicked, this, [this] { UpdateDataZBudovy(); });
    fPVyp->setEnabled(false);
    fSousedni = fBudova->findChild<QCheckBox*>(u"SousedniObjekt"_s);
    // Matches the starting type, index 0: the field and the tick appear only for index 2.
    fPVyp->setVisible(false);
    fZjednoduseny->setVisible(false);
    grid->setRowStretch(r, 1);
    fPcBudova->addTab(fBudova, u"Společné údaje objektu"_s);
    // This tab must stay at index 1, because the handler below recognises it by that number.
    fPcBudova->addTab(CreateKategorie(), u"Kategorie stavby"_s);
    // Both calls look up fields across the two tabs, for example the floor counts on the first and
    // their counterparts on the second, so they have to follow both addTab calls.
    ConnectCommon();
    ConnectKategorie();
    connect(fPcBudova, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            KategorieEntered();
    });
    return fPcBudova;
}

namespace {

// The inputs of the category: a check box, a quantity field (enabled by the check box before it
// when it has none of its own caption row) or the toxicity category.
struct tVstup
{
    const char16_t* name;
    // The fifth kind, 't', is the list of three toxicity categories, which depends on a tick just
    // as 'q' does.
    char kind; // 'b' check box, 'i' whole number, 'f' real number, 'q' quantity of the check box above
    TEditTypes type;
    const char16_t* caption;
};
// The order matters twice: it is the order on the page, and each 'q' or 't' entry belongs to the
// nearest 'b' entry above it. TypToxicity and MnozstviToxicLatek thus both depend on Toxicita. An
// entry inserted between a tick and its quantity must not be a 'b'.
constexpr tVstup kVstupy[] = {
    {u"StavbaKategorie0", 'b', etString, u"Stavba kategorie 0 podle § 39 zákona o požární ochraně"},
    {u"VyskaStavby", 'f', etFloat, u"Výška stavby:"},
    {u"PocNadzPodlazi", 'i', etInteger, u"Počet nadzemních podlaží:"},
    {u"PocPodzPodlazi", 'i', etInteger, u"Počet podzemních podlaží:"},
    {u"SvVyskaPodlazi", 'f', etFloat, u"Světlá výška podlaží:"},
    {u"ZastPlochaStavby", 'f', etFloat, u"Zastavěná plocha stavby:"},
    {u"NavrhPocetOsob", 'i', etInteger, u"Navrhovaný počet osob:"},
    {u"ProVerejnost", 'b', etString, u"Prostory určené pro veřejnost"},
    {u"keSpanku", 'b', etString, u"Prostory určené ke spánku"},
    {u"PocetUbOsob", 'q', etInteger, u"Počet ubytovaných osob:"},
    {u"SAsistenci", 'b', etString, u"Prostory pro osoby vyžadující asistenci při evakuaci"},
    {u"PocetAsOsob", 'q', etInteger, u"Počet osob vyžadujících asistenci:"},
    {u"PobytVPodzemi", 'b', etString, u"Pobytové místnosti v podzemním podlaží"},
    {u"JenBydleni", 'b', etString, u"Stavba určena výhradně k bydlení"},
    {u"KulturniPamatka", 'b', etString, u"Budova, která je kulturní památkou"},
    {u"HorlaveKapaliny", 'b', etString, u"Hořlavé kapaliny ve stavbě"},
    {u"MnozstviKapaliny", 'q', etFloat, u"množství [m3]:"},
    {u"HorlavePlyny", 'b', etString, u"Hořlavé nebo hoření podporující plyny"},
    {u"objemPlynu", 'q', etFloat, u"objem [l]:"},
    {u"ZasobnikPlynu", 'b', etString, u"Zásobník hořlavých, hoření podporujících plynů"},
    {u"objemZasobniku", 'q', etFloat, u"objem [m3]:"},
    {u"Pyrotechnika", 'b', etString, u"Stavba, ve které se skladují pyrotechnické výrobky"},
    {u"Toxicita", 'b', etString, u"Stavba, ve které se vyskytují látky s akutní toxicitou"},
    {u"TypToxicity", 't', etString, u"kategorie:"},
    {u"MnozstviToxicLatek", 'q', etFloat, u"množství [kg]:"},
    {u"StalyUkryt", 'b', etString, u"Stavba, ve které se nachází stálý úkryt"},
    {u"SkladovaciNadrze", 'b', etString, u"Velkoobjemové skladovací nádrže pro HK"},
    {u"VelikostSkladovaciNadrze", 'q', etFloat, u"množství [m3]:"},
    {u"Tunel", 'b', etString, u"Silniční nebo železniční tunel"},
    {u"DelkaTunelu", 'q', etFloat, u"délka [m]:"},
    {u"Metro", 'b', etString, u"Tunel metra nebo stanice metra"},
    {u"SkladStreliva", 'b', etString, u"Sklad střeliva"},
    {u"MnozstviStreliva", 'q', etInteger, u"množství [ks]:"},
    {u"Vybusniny", 'b', etString, u"Stavba určená k nakládání s výbušninami"},
    {u"SplnujePar7o2a", 'b', etString, u"Stavba splňující požadavky § 7 odst. 2 písm. a)"},
    {u"ZdrojVody", 'b', etString, u"Stavba zdroje požární vody, nejedná-li se o budovu"},
    {u"PristupKomunikace", 'b', etString, u"Přístupová komunikace nebo nástupní plocha"},
};

} // namespace

// Turns kVstupy into rows of a grid. A tick spans both columns; the other kinds get a caption on
// the left and the field on the right. The scroll area that is returned becomes the tab, while
// fKategorie is the widget inside it.
QWidget* TInfoStavbaPage::CreateKategorie()
{
    fKategorie = new QWidget;
    fKategorie->setObjectName(u"tsKategorie"_s);
    auto* grid = new QGridLayout(fKategorie);
    int r = 0;
    QCheckBox* last = nullptr;
    for (const tVstup& v : kVstupy) {
        const QString name = QString::fromUtf16(v.name);
        QWidget* w = nullptr;
        if (v.kind == 'b') {
            // Remembers the tick so that the dependent fields after it can be tied to it; it stays
            // the same until the next 'b' entry.
            last = new QCheckBox(QString::fromUtf16(v.caption), fKategorie);
            last->setObjectName(name);
            grid->addWidget(last, r++, 0, 1, 2);
            connect(last, &QCheckBox::clicked, this, [this] { KategorieChanged(); });
            continue;
        }
        if (v.kind == 't') {
            auto* c = Combo(name, {u"kat.1"_s, u"kat.2"_s, u"kat.3"_s}, fKategorie);
            connect(c, &QComboBox::activated, this, [this] { KategorieChanged(); });
            w = c;
        } else {
            auto* e = new TEditN(fKategorie);
            e->setObjectName(name);
            e->SetEditType(v.type);
            // Set before the connection, so the starting zero does not trigger a calculation.
            e->SetText(u"0"_s);
            connect(e, &TEditN::valueChanged, this, [this] { KategorieChanged(); });
            w = e;
        }
        grid->addWidget(new QLabel(QString::fromUtf16(v.caption), fKategorie), r, 0);
        grid->addWidget(w, r++, 1);
        if (v.kind == 'q' || v.kind == 't') {
            // A quantity counts only with its tick.
            w->setEnabled(false);
            connect(last, &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
    }
    fLbKategorie = new QLabel(fKategorie);
    fLbKategorie->setObjectName(u"lbKategorie"_s);
    fLbKategorie->setWordWrap(true);
    // No address of the explanatory report is known to the program: the button explains what the
    // categories and the classes of use mean.
    auto* info = new QToolButton(fKategorie);
    info->setObjectName(u"cxButton1"_s);
    info->setText(u"i"_s);
    info->setToolTip(u"Zobrazí informace "_s);
    connect(info, &QToolButton::clicked, this, &TInfoStavbaPage::cxButton1Click);
    auto* result = new QHBoxLayout;
    result->addWidget(fLbKategorie, 1);
    result->addWidget(info, 0, Qt::AlignTop);
    grid->addLayout(result, r++, 0, 1, 2);
    grid->setRowStretch(r, 1);
    // The inputs are many: on a small window the page scrolls rather than cutting off the result.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"sbKategorie"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(fKategorie);
    return scroll;
}

namespace {

// Whether the user is in the field: its own edit line holds the focus.
bool Focused(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

int IntValue(const TEditN* e)
{
    // An empty field counts as 0.
    return e && e->IsValue() ? e->GetInteger() : 0;
}

} // namespace

// Prepares one of the two editable combos: its stored names, the context menu on the combo and the
// click on its label. Without a database the list is empty, but text can still be typed.
void TInfoStavbaPage::NactiSeznam(QComboBox* combo, QLabel* label)
{
    // The names a user types again and again, kept in the database's settings for every document.
    if (TDBIniFile* db = Dbini()) {
        // addItems on an empty combo selects the first name, which would count as typed text and
        // end up in the document. The signals are blocked for the fill, and index -1 then clears
        // the selection.
        const QSignalBlocker block(combo);
        combo->addItems(FromCommaText(db->ReadString(kComboBoxs, combo->objectName(), QString())));
        combo->setCurrentIndex(-1);
    }
    combo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(combo, &QWidget::customContextMenuRequested, this,
            [this, combo](const QPoint& at) { SeznamMenu(combo)->popup(combo->mapToGlobal(at)); });
    label->installEventFilter(this);
    // eventFilter reads this property to find the combo that belongs to the clicked label. It is
    // stored as QObject*, so it has to be read as that type.
    label->setProperty("combo", QVariant::fromValue(static_cast<QObject*>(combo)));
}

// Both combos share one menu, built on first use. Every call sets fComboBox to the combo it opens
// for and works out afresh which action applies; the actions then work on fComboBox.
QMenu* TInfoStavbaPage::SeznamMenu(QComboBox* combo)
{
    if (!fPmProjektant) {
        fPmProjektant = new QMenu(this);
        fPmProjektant->setObjectName(u"pmProjektant"_s);
        fPmProjektant->addAction(u"Přidat do seznamu"_s)->setObjectName(u"mnPridat"_s);
        fPmProjektant->addAction(u"Odebrat ze seznamu"_s)->setObjectName(u"mnOdebrat"_s);
        connect(fPmProjektant->actions()[0], &QAction::triggered, this, [this] {
            if (fComboBox && fComboBox->findText(fComboBox->currentText()) < 0) {
                const QString text = fComboBox->currentText();
                fComboBox->addItem(text);
                fComboBox->setCurrentText(text);
                UlozSeznam(fComboBox);
            }
        });
        connect(fPmProjektant->actions()[1], &QAction::triggered, this, [this] {
            if (!fComboBox)
                return;
            // Copied before the removal, since removing the current item changes the text in the
            // edit line.
            const QString text = fComboBox->currentText();
            if (const int at = fComboBox->findText(text); at >= 0) {
                fComboBox->removeItem(at);
                // The document keeps its text; only the list forgets it.
                fComboBox->setCurrentText(text);
                UlozSeznam(fComboBox);
            }
        });
    }
    // Must be set before the menu opens, because the two actions know their combo only through
    // this field.
    fComboBox = combo;
    const QString text = combo->currentText();
    // At most one of the two actions is enabled: adding for a text not in the list, removing for
    // one that is, and neither for an empty text. findText compares case by default, so a text
    // that differs only in capitals counts as new.
    fPmProjektant->actions()[0]->setEnabled(!text.isEmpty() && combo->findText(text) < 0);
    fPmProjektant->actions()[1]->setEnabled(!text.isEmpty() && combo->findText(text) >= 0);
    return fPmProjektant;
}

// Writes the whole list again after each change, in the comma form that NactiSeznam reads back.
// Without a database the change lasts only as long as the combo.
void TInfoStavbaPage::UlozSeznam(QComboBox* combo)
{
    TDBIniFile* db = Dbini();
    if (!db)
        return;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    db->WriteString(kComboBoxs, combo->objectName(), ToCommaText(items));
}

// Watches the labels of the two name lists. A widget without the combo property yields a null
// pointer and goes on to the base class; for a label the release is consumed and the menu opens at
// the lower edge of its combo.
bool TInfoStavbaPage::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease)
        if (auto* combo = qobject_cast<QComboBox*>(watched->property("combo").value<QObject*>())) {
            SeznamMenu(combo)->popup(combo->mapToGlobal(QPoint(0, combo->height())));
            return true;
        }
    return QWidget::eventFilter(watched, e);
}

// Returns null for an unknown name, and most callers use the result unchecked. The names have to
// agree with kNumbers and kVstupy.
TEditN* TInfoStavbaPage::Edit(const QString& name) const
{
    return fPcBudova->findChild<TEditN*>(name);
}

QCheckBox* TInfoStavbaPage::Check(const QString& name) const
{
    return fPcBudova->findChild<QCheckBox*>(name);
}

// For edits that bear on the building itself: sets fZmenaObjektu, reports the change and
// recalculates the category. The flag is set first so that the callback already finds it.
void TInfoStavbaPage::ObjectChange()
{
    if (fFilling > 0)
        return;
    fZmenaObjektu = true;
    Changed();
    Prepocitej();
}

void TInfoStavbaPage::ConnectCommon()
{
    TEditN* h = Edit(u"H"_s);
    // valueChanged also fires when code sets the number. The focus test lets only the user's own
    // entry through.
    connect(h, &TEditN::valueChanged, this, [this, h] {
        if (Focused(h))
            ObjectChange();
    });
    TEditN* uz = Edit(u"UzPodl"_s);
    TEditN* nad = Edit(u"NadPodl"_s);
    for (TEditN* e : {uz, nad})
        connect(e, &TEditN::valueChanged, this, [this, uz, nad] {
            if (Focused(uz) || Focused(nad))
                FloorsChanged(false);
        });
    // limit is compared as the entered value and then replaced by the nearest allowed one. With 4
    // floors above ground, an entry of 3 gives the message and becomes 4. An empty neighbour sets
    // no bound.
    uz->SetOnCheck([nad](TEditN*, bool ok, QString& msg, bool& show, double& limit) {
        if (ok && nad->IsValue() && limit < nad->GetInteger()) {
            msg = u"Počet užitných podlaží nemůže být menší než počet nadzemních podlaží!"_s;
            show = true;
            limit = nad->GetInteger();
        }
    });
    // The mirror of the check above: with 4 usable floors, an entry of 5 above ground becomes 4.
    nad->SetOnCheck([uz](TEditN*, bool ok, QString& msg, bool& show, double& limit) {
        if (ok && uz->IsValue() && limit > uz->GetInteger()) {
            msg = u"Počet nadzemních podlaží nemůže být větší než počet užitných podlaží!"_s;
            show = true;
            limit = uz->GetInteger();
        }
    });
    auto* colours = new tFocusColours(this);
    for (QWidget* w : std::initializer_list<QWidget*>{fBudovy, fTypObjektu, findChild<QComboBox*>(u"Projektant"_s)})
        if (w)
            w->installEventFilter(colours);
    // The family house is calculated with its usual data.
    connect(fTypObjektu, &QComboBox::activated, this, [this](int index) {
        if (index != 2 || fFilling > 0)
            return;
        // setChecked fires toggled, which unlocks the four values, but not clicked, so the ticks
        // cause no recalculation of their own.
        for (const QString& name : {u"Hu"_s, u"UzPodlU"_s, u"NadPodlU"_s, u"MaterialU"_s})
            Check(name)->setChecked(true);
        if (NovyRodinnyDomek)
            NovyRodinnyDomek();
    });
}

// Keeps two views of the floors in step: the first tab holds usable and above-ground floors, the
// category tab above-ground and underground ones. Usable 4 and above-ground 3 give 1 underground;
// in the other direction 3 and 1 give 4 usable. The argument tells which tab the user typed in.
void TInfoStavbaPage::FloorsChanged(bool fromCategory)
{
    TEditN* uz = Edit(u"UzPodl"_s);
    TEditN* nad = Edit(u"NadPodl"_s);
    TEditN* pocNad = Edit(u"PocNadzPodlazi"_s);
    TEditN* pocPod = Edit(u"PocPodzPodlazi"_s);
    // The fields written here have change handlers that would answer by writing back; with the
    // counter raised, the ones on the category tab stay silent.
    ++fFilling;
    {
        auto done = qScopeGuard([this] { --fFilling; });
        if (fromCategory) {
            nad->SetInteger(IntValue(pocNad));
            uz->SetInteger(IntValue(pocNad) + IntValue(pocPod));
        } else {
            pocPod->SetInteger(IntValue(uz) - IntValue(nad));
            pocNad->SetInteger(IntValue(nad));
        }
    }
    // Must stay outside the block above: while fFilling is raised, ObjectChange returns at once
    // and nothing would be stored or calculated.
    ObjectChange();
}

// Adds the rules between the category inputs on top of the plain change reports from
// CreateKategorie: limits on persons, the link to the floors of the first tab and the area shared
// with a simplified family house.
void TInfoStavbaPage::ConnectKategorie()
{
    TEditN* osoby = Edit(u"NavrhPocetOsob"_s);
    TEditN* ubytovani = Edit(u"PocetUbOsob"_s);
    TEditN* asistence = Edit(u"PocetAsOsob"_s);
    QCheckBox* spanek = Check(u"keSpanku"_s);
    QCheckBox* sAsistenci = Check(u"SAsistenci"_s);
    // A field that its tick disables counts no persons.
    auto zeroWhenOff = [this](QCheckBox* check, TEditN* field) {
        // clicked arrives after the tick has changed, so an unticked box here means that the user
        // has just cleared it.
        if (check->isChecked() || fFilling > 0)
            return;
        ++fFilling;
        auto done = qScopeGuard([this] { --fFilling; });
        field->SetInteger(0);
    };
    connect(sAsistenci, &QCheckBox::clicked, this, [=] { zeroWhenOff(sAsistenci, asistence); });
    connect(spanek, &QCheckBox::clicked, this, [=] { zeroWhenOff(spanek, ubytovani); });
    connect(osoby, &TEditN::valueChanged, this, [this] { UpdateKategorieEnabled(); });
    for (TEditN* e : {ubytovani, asistence})
        e->SetOnCheck([osoby, e, ubytovani](TEditN*, bool ok, QString& msg, bool& show, double& limit) {
            if (!ok || limit <= IntValue(osoby))
                return;
            msg = e == ubytovani ? u"Počet ubytovaných osob nemůže být větší než celkový počet osob!"_s
                                 : u"Počet osob vyžadujících asistenci nemůže být větší než celkový počet osob!"_s;
            show = true;
            limit = IntValue(osoby);
        });
    TEditN* pocNad = Edit(u"PocNadzPodlazi"_s);
    TEditN* pocPod = Edit(u"PocPodzPodlazi"_s);
    for (TEditN* e : {pocNad, pocPod})
        connect(e, &TEditN::valueChanged, this, [this, pocNad, pocPod] {
            // FloorsChanged runs only for typing in one of the two fields. The enabled states
            // below are refreshed for every change, including those made by code.
            if (fFilling == 0 && (Focused(pocNad) || Focused(pocPod)))
                FloorsChanged(true);
            UpdateKategorieEnabled();
        });
    TEditN* vyska = Edit(u"VyskaStavby"_s);
    connect(vyska, &TEditN::valueChanged, this, [this, vyska] {
        if (Focused(vyska))
            ObjectChange();
    });
    TEditN* plocha = Edit(u"ZastPlochaStavby"_s);
    connect(plocha, &TEditN::valueChanged, this, [this, plocha] {
        if (fFilling > 0 || !Focused(plocha))
            return;
        // The simplified family house takes its area from here.
        if (tPol* usek = RodinnyDomek())
            usek->WriteFloat(klic02::Srd, plocha->IsValue() ? plocha->GetFloat() : 0);
    });
    // Sets the starting state, since nothing has fired a change yet: with 0 persons the ticks for
    // sleeping and assistance are locked.
    UpdateKategorieEnabled();
}

// Returns the first compartment if it is a family house calculated in the simplified way,
// otherwise null. All of these must hold: building type index 2, at least one compartment,
// MainNorma() equal to 33 and the ZjednodusenyVypocet flag set.
tPol* TInfoStavbaPage::RodinnyDomek() const
{
    tUseky* useky = fUseky ? fUseky() : nullptr;
    if (fTypObjektu->currentIndex() != 2 || !useky || useky->Count() == 0)
        return nullptr;
    tPol* first = useky->GetUsek(0);
    return first && first->MainNorma() == 33 && first->ReadBool(klic02::ZjednodusenyVypocet) ? first : nullptr;
}

// Persons decide whether the ticks for sleeping and assistance can be used; the clear floor height
// is open only when there is exactly 1 usable floor.
void TInfoStavbaPage::UpdateKategorieEnabled()
{
    const bool osoby = IntValue(Edit(u"NavrhPocetOsob"_s)) > 0;
    Check(u"keSpanku"_s)->setEnabled(osoby);
    Check(u"SAsistenci"_s)->setEnabled(osoby);
    TEditN* sv = Edit(u"SvVyskaPodlazi"_s);
    const bool jednopodlazni = IntValue(Edit(u"UzPodl"_s)) == 1;
    sv->setEnabled(jednopodlazni);
    // With 2 floors, for instance, a height left from before is reset to 0. While a document is
    // being loaded only the enabled state changes, so a value just read is not overwritten.
    if (!jednopodlazni && fFilling == 0 && IntValue(sv) != 0) {
        ++fFilling;
        auto done = qScopeGuard([this] { --fFilling; });
        sv->SetInteger(0);
    }
}

// Runs each time the category tab is opened and brings over what was entered elsewhere: with 5
// usable floors and 3 above ground it shows 2 underground. The area comes from the family house's
// compartment, the opposite way to the area handler in ConnectKategorie. A field that already
// agrees is left untouched.
void TInfoStavbaPage::KategorieEntered()
{
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    const int uz = IntValue(Edit(u"UzPodl"_s)), nad = IntValue(Edit(u"NadPodl"_s));
    if (IntValue(Edit(u"PocPodzPodlazi"_s)) != uz - nad)
        Edit(u"PocPodzPodlazi"_s)->SetInteger(uz - nad);
    if (IntValue(Edit(u"PocNadzPodlazi"_s)) != nad)
        Edit(u"PocNadzPodlazi"_s)->SetInteger(nad);
    if (tPol* usek = RodinnyDomek()) {
        TEditN* plocha = Edit(u"ZastPlochaStavby"_s);
        const double srd = usek->ReadFloat(klic02::Srd);
        if (!plocha->IsValue() || plocha->GetFloat() != srd)
            plocha->SetFloat(srd);
    }
    UpdateKategorieEnabled();
}

void TInfoStavbaPage::KategorieChanged()
{
    if (fFilling > 0)
        return;
    // The category is an input of the report like any other: the change goes the usual way.
    Changed();
    Prepocitej();
}

// Stores the controls of both tabs in the active building and shows the category calculated from
// them. It does not test fFilling itself, and Work relies on that, calling it while the counter is
// still raised. With no building, or one without Data, the label keeps its last text.
void TInfoStavbaPage::Prepocitej()
{
    auto zapis = Zapis();
    if (fBudovyList.IsEmpty() || !fBudovyList.aBudova().Data)
        return;
    tBudova& b = fBudovyList.aBudova();
    // The calculation reads the building's section: the controls go there first.
    ++fFilling;
    {
        auto done = qScopeGuard([this] { --fFilling; });
        WorkControls(*b.Data, true, fPcBudova, b.Section());
    }
    fLbKategorie->setText(VypocetKategorieStavby(b));
}

void TInfoStavbaPage::cxButton1Click()
{
    MsgBox(u"Kategorie stavby"_s, KategorieInformace(), DefMsgButton, mbOK, mbxInformation);
}

QString TInfoStavbaPage::KategorieLabel() const
{
    return fLbKategorie->text();
}

QToolButton* TInfoStavbaPage::Button(const QString& name) const
{
    return fPn6->findChild<QToolButton*>(name);
}

// Makes the object that callers hold for as long as they work with the document; without a
// calculation there is nothing to hold and the result is empty. It must be kept in a named
// variable, as a discarded result would end at once. Calls nest: Work holds one while Prepocitej
// takes another.
std::optional<tZapisDokumentu> TInfoStavbaPage::Zapis()
{
    IBackgroundCalculation* c = Calculation ? Calculation() : nullptr;
    if (!c)
        return std::nullopt;
    return std::optional<tZapisDokumentu>(std::in_place, *c);
}

// For texts that do not enter the category: they have a callback of their own and start no
// recalculation.
void TInfoStavbaPage::ChangedTxt()
{
    if (fFilling == 0 && ZmenaTxt)
        ZmenaTxt();
}

// The common gate for reporting a change. A caller that raised fFilling has to lower it first, or
// the change goes unreported.
void TInfoStavbaPage::Changed()
{
    if (fFilling == 0 && fChanged)
        fChanged();
}

// Turns an Exception from a building command into a message. The rest of the command is skipped,
// so a failed one does not reach its final Changed().
void TInfoStavbaPage::Run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
    }
}

// Moves the controls of both tabs to or from one section. After loading, the enabled states are
// refreshed and the category is calculated anew; fFilling is still raised then, so a floor height
// just loaded is not reset.
void TInfoStavbaPage::Work(tDataFile& data, const QString& section, bool save)
{
    auto zapis = Zapis();
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    WorkControls(data, save, fPcBudova, section);
    if (!save) {
        UpdateKategorieEnabled();
        Prepocitej();
    }
}

// Returns both tabs to their design values without reporting a change; the argument is not used.
// Clearing a tick also locks the value beside it through toggled.
void TInfoStavbaPage::MakeNew(tDataFile&)
{
    {
        ++fFilling;
        auto done = qScopeGuard([this] { --fFilling; });
        fTypObjektu->setCurrentIndex(0);
        for (QCheckBox* c : fPcBudova->findChildren<QCheckBox*>())
            c->setChecked(false);
        for (TEditN* e : fKategorie->findChildren<TEditN*>())
            e->SetText(u"0"_s);
        fKategorie->findChild<QComboBox*>(u"TypToxicity"_s)->setCurrentIndex(0);
        for (const tNumber& n : kNumbers)
            if (auto* e = fBudova->findChild<TEditN*>(QString::fromUtf16(n.name)); e && n.type == etInteger)
                e->SetInteger(static_cast<int>(n.value));
            else if (e)
                e->SetFloat(n.value);
        fMaterial->button(0)->setChecked(true);
    }
    // Stores the design values in the active building, if there is one, and refreshes the category
    // label.
    Prepocitej();
}

// Rebuilds the selector from the list, which alone decides the order and the active index. The
// buttons come last, because they depend on the selector's count and position.
void TInfoStavbaPage::FillBudovy()
{
    const QSignalBlocker block(fBudovy);
    fBudovy->clear();
    fBudovy->addItems(fBudovyList.Names());
    fBudovy->setCurrentIndex(fBudovyList.Index());
    UpdateBtns();
}

// The first building can be neither removed nor moved up. With 3 buildings and index 2, removing
// and moving up are open and moving down is not; with an empty selector the index is -1 and all
// three are locked.
void TInfoStavbaPage::UpdateBtns()
{
    const bool several = fBudovy->isEnabled() && fTypVypoctu->currentIndex() == 1;
    fPn6->setVisible(several);
    const int i = fBudovy->currentIndex();
    Button(u"btMinus"_s)->setEnabled(i > 0);
    Button(u"bt1"_s)->setEnabled(i > 0);
    Button(u"bt2"_s)->setEnabled(i >= 0 && i < fBudovy->count() - 1);
    fSousedni->setVisible(several);
}

// Shows the document on the page. It does not call fBudovyList.Read, so the list has to be filled
// beforehand.
void TInfoStavbaPage::Read(tDataFile& data)
{
    auto zapis = Zapis();
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    // The whole page is read from the common section first. The active building follows further
    // down, so its own values are the ones that remain in the shared controls.
    WorkControls(data, false, this, ObjektSection());
    ReadTypVypoctu(data);
    FillBudovy();
    if (!fBudovyList.IsEmpty())
        fBudovyList.aBudova().Work(false);
    UpdateBudovy();
}

void TInfoStavbaPage::Write(tDataFile& data)
{
    auto zapis = Zapis();
    // The active building's latest edits may exist only in the controls, so they go to the
    // building before the list is written at the end.
    if (!fBudovyList.IsEmpty())
        fBudovyList.aBudova().Work(true);
    WorkControls(data, true, this, ObjektSection());
    data.WriteInteger(ObjektSection(), klic::TypVypoctu.Name(), fTypVypoctu->currentIndex());
    fBudovyList.Write(data);
}

int TInfoStavbaPage::TypVypoctu() const
{
    return fTypVypoctu->currentIndex();
}

// Setting the index from code does not fire activated, so the handler is called directly. The
// effect is that of a user's choice, including the reported change.
void TInfoStavbaPage::SetTypVypoctu(int index)
{
    fTypVypoctu->setCurrentIndex(index);
    TypVypoctuClick();
}

void TInfoStavbaPage::UpdateBudovy()
{
    if (tUseky* useky = fUseky ? fUseky() : nullptr)
        fBudovyList.UpdateBudovy(*useky, TypVypoctu() == 1);
}

bool TInfoStavbaPage::VicObjektu() const
{
    return fTypVypoctu->currentIndex() == 1;
}

void TInfoStavbaPage::ReadTypVypoctu(tDataFile& data)
{
    // An absent entry counts as 0, and a value outside the list is pulled to its nearest end: 5
    // becomes 1 and -2 becomes 0.
    fTypVypoctu->setCurrentIndex(std::clamp(data.ReadInteger(ObjektSection(), klic::TypVypoctu.Name(), 0), 0, 1));
    fBudovy->setEnabled(fTypVypoctu->currentIndex() == 1);
}

// Puts the type in three places that must agree: the common section, the first building and the
// control. Setting the control updates what is visible but does not start the family house setup,
// which answers only to the user's choice.
void TInfoStavbaPage::SetFirstBuildingType(tDataFile& data, int type)
{
    if (fBudovyList.IsEmpty())
        fBudovyList.Read(data);
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    // "\Objekt\" is what the building controls are read from next.
    data.WriteInteger(ObjektSection(), fTypObjektu->objectName(), type);
    if (tBudova* first = fBudovyList.At(0))
        first->WriteInteger(fTypObjektu->objectName(), type);
    fTypObjektu->setCurrentIndex(type);
}

// Refreshes the controls from the common section only; the building list, the selector and the
// building type are left as they are.
void TInfoStavbaPage::ReadInfoStavba(tDataFile& data)
{
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    WorkControls(data, false, this, ObjektSection());
}

void TInfoStavbaPage::ReadCommonBuilding(tDataFile& data)
{
    if (fBudovyList.IsEmpty())
        fBudovyList.Read(data);
    // The list can still be empty after reading, and then there is no building to merge into.
    if (fBudovyList.IsEmpty())
        return;
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    // What the building holds already stays; what "\Objekt\" holds overrides it.
    tBudova& b = fBudovyList.aBudova();
    b.Work(false);
    WorkControls(data, false, fBudova, ObjektSection());
    b.Work(true);
}

// Applies a switch between one building and several. The selector's enabled state is set first,
// because UpdateBtns and the step back to the first building depend on it.
void TInfoStavbaPage::TypVypoctuClick()
{
    auto zapis = Zapis();
    fBudovy->setEnabled(fTypVypoctu->currentIndex() == 1);
    UpdateBudovy();
    if (NazvyUseku)
        NazvyUseku();
    // With a single building the selector is hidden, so the first building has to become the
    // active one.
    if (!fBudovy->isEnabled())
        SelectBudova(0);
    UpdateBtns();
    UpdateDataZBudovy();
    Changed();
}

// Lets the editor take over the building's data. While controls are being filled it does nothing,
// so callers have to lower fFilling before they call it.
void TInfoStavbaPage::UpdateDataZBudovy()
{
    if (fFilling > 0 || !DataZBudovy)
        return;
    // The editor reads the building's section: the controls go there first.
    if (!fBudovyList.IsEmpty() && fBudovyList.aBudova().Data)
        Prepocitej();
    DataZBudovy();
}

void TInfoStavbaPage::SelectBudova(int index)
{
    auto zapis = Zapis();
    if (fBudovyList.IsEmpty())
        return;
    ++fFilling;
    auto done = qScopeGuard([this] { --fFilling; });
    if (index != fBudovyList.Index()) {
        // The order is essential, as aBudova() follows the index: store the controls in the old
        // building, move the index, then load the new one. Moving the index first would write the
        // old building's values into the new one. If the index stays the same, only the selector
        // is refreshed.
        fBudovyList.aBudova().Work(true);
        fBudovyList.SetIndex(index);
        fBudovyList.aBudova().Work(false);
    }
    FillBudovy();
}

void TInfoStavbaPage::AddBudova(const QString& name)
{
    auto zapis = Zapis();
    if (name.trimmed().isEmpty())
        return;
    fBudovyList.Add(name);
    // Goes to the last position, and on the way SelectBudova stores the building shown so far.
    SelectBudova(fBudovyList.Count() - 1);
    // A new building is a change of the document like any other.
    Changed();
}

void TInfoStavbaPage::RenameBudova(const QString& name)
{
    auto zapis = Zapis();
    // A refused rename leaves the selector, the compartment names and the document's change state
    // alone.
    if (fBudovyList.Rename(fBudovyList.Index(), name)) {
        FillBudovy();
        if (NazvyUseku)
            NazvyUseku();
        Changed();
    }
}

void TInfoStavbaPage::RemoveBudova()
{
    auto zapis = Zapis();
    const int index = fBudovyList.Index();
    // The first building always stays; -1 is turned away here too.
    if (index <= 0)
        return;
    ++fFilling;
    {
        auto done = qScopeGuard([this] { --fFilling; });
        // The compartments are passed along, or null if there are none. On refusal the guard still
        // lowers fFilling when the function returns.
        if (!fBudovyList.Remove(index, fUseky ? fUseky() : nullptr))
            return;
        // The removed building's controls are not stored first, as they go with it; the shared
        // controls are filled from the building that is active now.
        fBudovyList.aBudova().Work(false);
        FillBudovy();
        UpdateBudovy();
    }
    if (NazvyUseku)
        NazvyUseku();
    // This and Changed need fFilling back down, hence their place after the block.
    UpdateDataZBudovy();
    Changed();
}

// Shifts the active building by one place, -1 up or +1 down. Only the order changes, so the
// controls need no reloading.
void TInfoStavbaPage::MoveBudova(int delta)
{
    auto zapis = Zapis();
    if (fBudovyList.Move(delta)) {
        FillBudovy();
        Changed();
    }
}

} // namespace kx
