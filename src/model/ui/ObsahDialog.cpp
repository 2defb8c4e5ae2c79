/*
 * Two modal entry dialogs edit one room-contents record, or one stored-substance record, passed in
 * and out as a single string. Load parses that string into the edits and keeps beside them what
 * has no visible edit, such as the picked table lines; Value joins both back together, so Load has
 * to run before Value gives a meaningful record. In between, edits, check boxes and table pickers
 * change the widgets, and text changes lead to OkData, which enables the OK and next buttons. In
 * the room dialog the mode set by Load decides whether the Am edit holds Am or kp1, and a quiet
 * flag separates values written by code from values typed by the user.
 */
#include "model/ui/ObsahDialog.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "model/common/Obsah.h"
#include "standards/StandardsTables.h"
#include "standards/ui/TablePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Float edits get two decimals and a minimum of 0; a string edit such as the name skips that block
// and keeps the TEditN defaults for width and checks.
TEditN* Edit(QWidget* parent, const QString& name, const QString& caption, TEditTypes type = etFloat)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetLabelCaption(caption);
    e->SetEditType(type);
    if (type == etFloat) {
        e->SetEditPrecision(2);
        e->SetCheckType(ctMinEq);
        e->SetCheckMinimum(0);
        e->SetEditWidth(90);
        e->SetFullWidth(250);
    }
    e->SetLabelPosition(TEditN::lpAbove);
    return e;
}

// Asks the picker for one item of a table; on OK the picked line comes back in popis.
bool Pick(const TablePickerFn& picker, const TTabFile& table, QString& popis, RResult& R)
{
    // The current description goes in as the preselection, so the picker can reopen on the earlier
    // choice; an empty one is left out rather than passed as an empty entry.
    QStringList vybrano;
    if (!popis.isEmpty())
        vybrano.append(popis);
    // An empty std::function would throw when called, so an unset picker is treated like a cancel.
    // In both cases popis keeps its old text.
    if (!picker || !picker(table, R, vybrano))
        return false;
    // QStringList::value(0) yields an empty string when the picker accepted without returning a
    // line, where indexing would be out of range.
    popis = vybrano.value(0);
    return true;
}

// A value picked from a table into an edit: the edit's hint shows the given part of the
// description and the entry is named after it.
void PickInto(const TablePickerFn& picker, const TTabFile& table, QString& popis, int slot, int part, TEditN* edit,
              TEditN* nazev)
{
    RResult R;
    if (!Pick(picker, table, popis, R))
        return;
    edit->SetFloat(R.A[slot]);
    const QString hint = ZalomitHint(DejPopis(part, popis));
    edit->SetHint(hint);
    nazev->SetText(hint);
}

} // namespace

T_Obsah::T_Obsah(QWidget* parent) : T_HelpDialog(parent), Picker(TabulkaExecute)
{
    setObjectName(u"_Obsah"_s);
    setWindowTitle(u"Obsah místnosti"_s);

    Nazev = Edit(this, u"Nazev"_s, u"Popis obsahu místnosti:"_s, etString);
    auto* lbTyp = new QLabel(u"Typ odhořívání:"_s, this);
    Typ = new QComboBox(this);
    Typ->setObjectName(u"Typ"_s);
    Typ->addItems({u"v prostoru"_s, u"po povrchu paliva"_s});
    Hmotnost = Edit(this, u"Hmotnost"_s, u"Hmotnost [kg]:"_s);
    K = Edit(this, u"K"_s, u"Součinitel K:"_s);
    K->SetButton(true);
    M = Edit(this, u"M"_s, u"m [kg/m2/min]:"_s);
    M->SetButton(true);
    Plocha = Edit(this, u"Plocha"_s, u"Plocha [m2]:"_s);
    Am = Edit(this, u"Am"_s, u"Součinitel Am:"_s);
    Am->SetButton(true);
    Kp2 = Edit(this, u"Kp2"_s, u"kp2"_s);
    Kp2->SetButton(true);
    HorLatky = new QGroupBox(u" Typ látky "_s, this);
    HorLatky->setObjectName(u"HorLatky"_s);
    auto* latky = new QHBoxLayout(HorLatky);
    const QString latkyText[3] = {u"&pevná"_s, u"&kapalná"_s, u"p&lynná"_s};
    for (int i = 0; i < 3; ++i) {
        rbLatka[i] = new QRadioButton(latkyText[i], HorLatky);
        latky->addWidget(rbLatka[i]);
        // The clicked signal comes from the user and not from setChecked, so SetHorLatky can
        // restore a state during Load without recomputing kp1 and kp2. The default check boxes
        // below rely on the same distinction.
        connect(rbLatka[i], &QRadioButton::clicked, this, [this] { HorLatkyClick(); });
    }
    rbLatka[0]->setChecked(true);
    Kp1Default = new QCheckBox(u"nezn."_s, this);
    Kp1Default->setObjectName(u"Kp1Default"_s);
    Kp1Default->setChecked(true);
    Kp2Default = new QCheckBox(u"nezn."_s, this);
    Kp2Default->setObjectName(u"Kp2Default"_s);
    Kp2Default->setChecked(true);
    auto* lbTabulka = new QLabel(u"Popis položky z tabulky:"_s, this);
    Tabulka = new QPlainTextEdit(this);
    Tabulka->setObjectName(u"Tabulka"_s);
    Tabulka->setReadOnly(true);
    Tabulka->setFixedHeight(60);
    const EntryButtons buttons = MakeEntryButtons(this);
    btOK = buttons.ok;
    btStorno = buttons.storno;
    btDalsi = buttons.dalsi;
    btPlocha = new QPushButton(u"Vypočítat plochu"_s, this);
    btPlocha->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Nazev);
    auto* typRow = new QHBoxLayout;
    typRow->addWidget(lbTyp);
    typRow->addWidget(Typ, 1);
    layout->addLayout(typRow);
    auto* grid = new QGridLayout;
    grid->addWidget(Hmotnost, 0, 0);
    grid->addWidget(K, 0, 1);
    grid->addWidget(Plocha, 1, 0);
    grid->addWidget(M, 1, 1);
    grid->addWidget(Am, 2, 0);
    grid->addWidget(Kp1Default, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(Kp2, 3, 0);
    grid->addWidget(Kp2Default, 3, 1, Qt::AlignLeft | Qt::AlignBottom);
    layout->addLayout(grid);
    layout->addWidget(HorLatky);
    layout->addWidget(lbTabulka);
    layout->addWidget(Tabulka);
    layout->addLayout(EntryButtonRow(buttons, btPlocha));

    connect(btPlocha, &QPushButton::clicked, this, [this] { PlochaClick(); });
    connect(Typ, &QComboBox::currentIndexChanged, this, [this] { TypChange(); });
    connect(K, &TEditN::buttonClicked, this, [this] { KClick(); });
    connect(M, &TEditN::buttonClicked, this, [this] { MClick(); });
    connect(Am, &TEditN::buttonClicked, this, [this] { AmClick(); });
    connect(Kp2, &TEditN::buttonClicked, this, [this] { Kp2Click(); });
    connect(Kp1Default, &QCheckBox::clicked, this, [this] { Kp1DefaultClick(); });
    connect(Kp2Default, &QCheckBox::clicked, this, [this] { Kp2DefaultClick(); });
    for (TEditN* e : {Nazev, Hmotnost, K, M, Plocha})
        connect(e->Edit(), &QLineEdit::textChanged, this, [this] { OkData(); });
    // A value typed over a default means the value is known.
    connect(Am->Edit(), &QLineEdit::textChanged, this, [this] {
        // Without the quiet test, writing a default value from code would clear the very box that
        // asked for it. Mode 2 is excluded because this edit then holds Am, which has no default
        // box.
        if (!fQuiet && fNorma == 4)
            Kp1Default->setChecked(false);
        OkData();
    });
    connect(Kp2->Edit(), &QLineEdit::textChanged, this, [this] {
        if (!fQuiet && fNorma == 4)
            Kp2Default->setChecked(false);
        OkData();
    });
}

void T_Obsah::SetQuiet(TEditN* e, double v)
{
    // The rollback restores the previous flag rather than false, so a call made inside Load leaves
    // the dialog quiet until Load itself ends.
    const QScopedValueRollback guard(fQuiet, true);
    e->SetFloat(v);
}

int T_Obsah::HorLatkyIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (rbLatka[i]->isChecked())
            return i;
    return hlPevna;
}

void T_Obsah::SetHorLatky(int i)
{
    // Out-of-range input is pulled to the nearest button: -1 selects the first and 5 the third.
    rbLatka[std::clamp(i, 0, 2)]->setChecked(true);
}

// Fills the dialog from a stored record, or prepares a new entry when iValue is empty. The whole
// method runs quiet so that filling the edits does not clear the default boxes. The mode has to be
// set first, because the click handlers and OkData called further down read it.
void T_Obsah::Load(const QString& iValue, int iNorma, int aNorma, const QStringList& iObsahy, double iHsc,
                   double iSm)
{
    const QScopedValueRollback guard(fQuiet, true);
    // Anything but 4 falls back to mode 2, so iNorma 45 also edits Am. The separate aNorma is what
    // reveals the area button, and then just for a list with fewer than two entries.
    fNorma = iNorma == 4 ? 4 : 2;
    fHsc = iHsc;
    fSm = iSm;
    btPlocha->setVisible(aNorma == 45 && iObsahy.size() < 2);
    btPlocha->setToolTip(Format(u"Sm=%3.2n, Hsc=%3.2n", {iSm, iHsc}));

    const bool mode4 = fNorma == 4;
    Kp1Default->setVisible(mode4);
    Kp2Default->setVisible(mode4);
    Am->SetLabelCaption(mode4 ? u"kp1"_s : u"Součinitel Am"_s);
    Kp2->setVisible(mode4);
    HorLatky->setVisible(mode4);

    const bool isNew = iValue.isEmpty();
    btDalsi->setVisible(isNew);
    const tObsah o(iValue);
    Nazev->SetText(o.zNazev);
    Typ->setCurrentIndex(o.zTyp);
    Hmotnost->SetFloat(o.zHmotnost);
    K->SetFloat(o.zK);
    Plocha->SetFloat(o.zPlocha);
    M->SetFloat(o.zM);
    fTabAm = o.zTabulkaAm;
    fTabK = o.zTabulkaK;
    fTabM = o.zTabulkaM;
    fTabKp2 = o.zTabulkaKp2;
    fProcVody = o.zProcVody;
    fKp2T = o.zKp2T;
    fKp2K = o.zKp2K;
    // The state has to be selected before the default handlers run below, since the default kp1 is
    // derived from the checked radio button.
    SetHorLatky(o.zHorLatky);
    Kp1Default->setChecked(o.zDefKp1 != 0);
    Kp2Default->setChecked(o.zDefKp2 != 0);

    if (!mode4) {
        // The factor without an edit in this mode is kept as raw field text and handed back by
        // Value, so editing an entry in one mode does not lose or reformat the other mode's
        // number. Field 11 is kp1 here, and field 7 is Am in the other branch.
        fKp1Text = o.Field(11);
        Kp2->SetFloat(o.zKp2);
        Am->SetFloat(o.zAm);
        Am->SetHint(ZalomitHint(DejPopis(1, fTabAm)));
        Tabulka->setPlainText(DejPopis(1, fTabAm));
    } else {
        fAmText = o.Field(7);
        if (isNew) {
            // Both handlers return at once when their box is unchecked, so the boxes are ticked
            // before the calls that fill in the default factors.
            Kp1Default->setChecked(true);
            Kp2Default->setChecked(true);
            Kp2DefaultClick();
            Kp1DefaultClick();
        } else {
            Am->SetFloat(o.zKp1);
            Kp2->SetFloat(o.zKp2);
        }
        Am->SetHint(u"Koeficient Kp1"_s);
        Kp2->SetHint(ZalomitHint(DejPopis(1, fTabKp2)));
        Tabulka->setPlainText(DejPopis(1, fTabKp2));
    }
    K->SetHint(ZalomitHint(DejPopis(1, fTabK)));
    M->SetHint(ZalomitHint(DejPopis(0, fTabM)));
    // The suggested name counts on from the existing list: with two entries already there the new
    // one becomes "obsah 3". It replaces the name taken from the empty record.
    if (isNew)
        Nazev->SetText(Format(u"obsah %d", {int(iObsahy.size()) + 1}));
    // Called directly because setCurrentIndex emits no change signal when the index stays the
    // same, and the enabled state of the edits would then not match the loaded type.
    TypChange();
    OkData();
    if (!isNew && btOK->isEnabled())
        btOK->setFocus();
    else
        Typ->setFocus();
}

bool T_Obsah::Execute(const QString& iValue, int iNorma, int aNorma, const QStringList& iObsahy, double iHsc,
                      double iSm)
{
    Load(iValue, iNorma, aNorma, iObsahy, iHsc, iSm);
    const int r = exec();
    // Retry is the result of the next-entry button and counts as accepted, since the entry is to
    // be stored in that case too. A caller can tell the two apart through result().
    return r == QDialog::Accepted || r == Retry;
}

// Builds the record from the edit texts plus the values held aside by Load and the pickers. The Am
// edit is written to Kp1 in mode 4 and to Am in mode 2, with the saved text filling the other
// field; swapping these would store a factor under the wrong name.
QString T_Obsah::Value() const
{
    ObsahFields f;
    const bool mode4 = fNorma == 4;
    f.Nazev = Nazev->Text();
    f.Typ = Typ->currentIndex();
    f.Hmotnost = Hmotnost->Text();
    f.K = K->Text();
    f.Plocha = Plocha->Text();
    f.M = M->Text();
    f.Am = mode4 ? fAmText : Am->Text();
    f.TabulkaAm = fTabAm;
    f.TabulkaK = fTabK;
    f.TabulkaM = fTabM;
    f.Kp1 = mode4 ? Am->Text() : fKp1Text;
    f.Kp2 = Kp2->Text();
    f.TabulkaKp2 = fTabKp2;
    f.ProcVody = fProcVody;
    f.Kp2T = fKp2T;
    f.Kp2K = fKp2K;
    f.HorLatky = HorLatkyIndex();
    f.DefKp1 = Kp1Default->isChecked();
    f.DefKp2 = Kp2Default->isChecked();
    return ObsahValue(f);
}

// Burning in the space uses the mass, while burning on the surface uses the area and the rate m.
// The unused edits are disabled but not cleared, so switching back brings the earlier numbers into
// use again.
void T_Obsah::TypChange()
{
    const bool vProstoru = Typ->currentIndex() == obVProstoru;
    Hmotnost->setEnabled(vProstoru);
    Plocha->setEnabled(!vProstoru);
    btPlocha->setEnabled(!vProstoru);
    M->setEnabled(!vProstoru);
    OkData();
}

void T_Obsah::OkData()
{
    // The values of disabled edits are passed as well, so it is up to ObsahOk to judge them by the
    // mode and the type.
    const bool ok = ObsahOk(fNorma, Nazev->Text(), Typ->currentIndex(), Hmotnost->GetFloat(), K->GetFloat(),
                            Plocha->GetFloat(), M->GetFloat(), Am->GetFloat(), Kp2->GetFloat());
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

// A change of state affects both factors. kp2 returns to its default while its box is ticked and
// is otherwise recomputed from the two numbers of the last picked table line; kp1 is refreshed
// just while it is a default, so a typed kp1 survives.
void T_Obsah::HorLatkyClick()
{
    if (fNorma != 4)
        return;
    if (Kp2Default->isChecked())
        Kp2DefaultClick();
    else
        SetQuiet(Kp2, Kp2ProStav(HorLatkyIndex(), fKp2T, fKp2K));
    if (Kp1Default->isChecked())
        Kp1DefaultClick();
}

// Runs on ticking and on unticking; unticking leaves the shown value in place as a starting point
// for the user.
void T_Obsah::Kp1DefaultClick()
{
    if (fNorma != 4 || !Kp1Default->isChecked())
        return;
    SetQuiet(Am, Kp1Vychozi(HorLatkyIndex()));
    Am->SetHint(u"Výchozí hodnota"_s);
}

void T_Obsah::Kp2DefaultClick()
{
    if (fNorma != 4 || !Kp2Default->isChecked())
        return;
    SetQuiet(Kp2, 1.0);
    Kp2->SetHint(u"Výchozí hodnota"_s);
}

void T_Obsah::KClick()
{
    // Takes slot 1 of the table line, whereas the storage dialog reads slot 0 of the same table
    // for its K edit.
    PickInto(Picker, *StandardsTables::instance().TabK2, fTabK, 1, 1, K, Nazev);
}

void T_Obsah::MClick()
{
    PickInto(Picker, *StandardsTables::instance().TabG, fTabM, 1, 0, M, Nazev);
}

void T_Obsah::AmClick()
{
    if (fNorma == 4) {
        // The water share is passed out through a local copy, so a cancelled dialog cannot alter
        // the stored one.
        double kp1 = 0, procVody = fProcVody;
        QString hint;
        if (!KoeficientKp1 || !KoeficientKp1(fProcVody, kp1, procVody, hint))
            return;
        // Written without the quiet flag on purpose of the text handler: a changed kp1 counts as
        // known and unticks its default box.
        Am->SetFloat(kp1);
        fProcVody = procVody;
        Am->SetHint(hint);
        return;
    }
    RResult R;
    if (!Pick(Picker, *StandardsTables::instance().TabAm, fTabAm, R))
        return;
    Am->SetFloat(R.Am());
    Tabulka->setPlainText(DejPopis(1, fTabAm));
    Am->SetHint(ZalomitHint(DejPopis(1, fTabAm)));
}

void T_Obsah::Kp2Click()
{
    RResult R;
    if (!Pick(Picker, *StandardsTables::instance().TabKP2, fTabKp2, R))
        return;
    // Both numbers are stored and the box is unticked before HorLatkyClick, which then computes
    // kp2 from them. With the box still ticked it would put 1.0 back and discard the pick.
    fKp2T = R.KP2T();
    fKp2K = R.KP2K();
    Kp2Default->setChecked(false);
    HorLatkyClick();
    Tabulka->setPlainText(DejPopis(1, fTabKp2));
    Kp2->SetHint(ZalomitHint(UpravCaption(DejPopis(1, fTabKp2))));
}

void T_Obsah::PlochaClick()
{
    // Uses the Sm and Hsc given to Load, the same pair the button's tooltip shows.
    Plocha->SetFloat(VypoctiPlochu(fSm, fHsc));
}

// --- stored substances ---

T_Obsah45::T_Obsah45(QWidget* parent) : T_HelpDialog(parent), Picker(TabulkaExecute)
{
    setObjectName(u"_Obsah45"_s);
    setWindowTitle(u"Obsah skladu"_s);
    Nazev = Edit(this, u"Nazev"_s, u"Popis obsahu skladu:"_s, etString);
    K = Edit(this, u"K"_s, u"Výhřevnost [MJ/kg]:"_s);
    K->SetButton(true);
    M = Edit(this, u"M"_s, u"m [kg/m2/min]:"_s);
    M->SetButton(true);
    Plocha = Edit(this, u"Plocha"_s, u"Plocha [m2]:"_s);
    const EntryButtons buttons = MakeEntryButtons(this);
    btOK = buttons.ok;
    btStorno = buttons.storno;
    btDalsi = buttons.dalsi;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Nazev);
    auto* grid = new QGridLayout;
    grid->addWidget(K, 0, 0);
    grid->addWidget(M, 0, 1);
    grid->addWidget(Plocha, 1, 0);
    layout->addLayout(grid);
    layout->addLayout(EntryButtonRow(buttons));

    connect(K, &TEditN::buttonClicked, this, [this] { KClick(); });
    connect(M, &TEditN::buttonClicked, this, [this] { MClick(); });
    for (TEditN* e : {Nazev, K, M, Plocha})
        connect(e->Edit(), &QLineEdit::textChanged, this, [this] { OkData(); });
}

// No mode and no default boxes exist here, so the edits can be filled without a quiet flag. K
// shows the record's zH, and its table line is kept apart in fTabK for Value and for the next
// preselection.
void T_Obsah45::Load(const QString& iValue, const QStringList& iObsahy)
{
    const bool isNew = iValue.isEmpty();
    btDalsi->setVisible(isNew);
    const tObsah45 o(iValue);
    Nazev->SetText(isNew ? Format(u"obsah %d", {int(iObsahy.size()) + 1}) : o.zNazev);
    K->SetFloat(o.zH);
    Plocha->SetFloat(o.zPlocha);
    M->SetFloat(o.zM);
    fTabK = o.zTabulkaK;
    fTabM = o.zTabulkaM;
    K->SetHint(ZalomitHint(DejPopis(1, fTabK)));
    M->SetHint(ZalomitHint(DejPopis(0, fTabM)));
    OkData();
    // An existing valid entry can be confirmed at once with Enter; a new or incomplete one starts
    // in the area, which no table supplies.
    if (!isNew && btOK->isEnabled())
        btOK->setFocus();
    else
        Plocha->setFocus();
}

bool T_Obsah45::Execute(const QString& iValue, const QStringList& iObsahy)
{
    Load(iValue, iObsahy);
    const int r = exec();
    return r == QDialog::Accepted || r == Retry;
}

QString T_Obsah45::Value() const
{
    return Obsah45Value(Nazev->Text(), K->Text(), Plocha->Text(), M->Text(), fTabK, fTabM);
}

void T_Obsah45::OkData()
{
    const bool ok = Obsah45Ok(Nazev->Text(), K->GetFloat(), Plocha->GetFloat(), M->GetFloat());
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

void T_Obsah45::KClick()
{
    // Slot 0 gives the number for this edit, while the description part used for hint and name is
    // the same as in the room dialog.
    PickInto(Picker, *StandardsTables::instance().TabK2, fTabK, 0, 1, K, Nazev);
}

void T_Obsah45::MClick()
{
    PickInto(Picker, *StandardsTables::instance().TabG, fTabM, 1, 0, M, Nazev);
}

} // namespace kx
