/*
 * Edits a list of text records kept as comma text under one key of a data file section. The base
 * dialog owns the list, its menu and the flow: Execute loads the records, asks for a first one if
 * there are none, runs modally and writes back on OK. Derived dialogs supply the record editor,
 * the row caption and the calculation through Zaznam, Nazev and Spocti, and Spocti must run after
 * every change to fValues. The result fields double as storage, since the entry functions read
 * their numbers back from the displayed text.
 */
#include "workspace/ui/dialogs/ZadaniSeznamu.h"

#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "model/base/Klice.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"
#include "model/ui/ObsahDialog.h"
#include "model/ui/OsobaDialog.h"
#include "workspace/dialogs/ZadaniSeznamu.h"
#include "workspace/ui/dialogs/Koeficienty.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Builds a read-only field for a computed number with two decimals. The caller still has to place
// it with AddResult.
TEditN* ResultField(QWidget* parent, const QString& name, const QString& caption)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetLabelCaption(caption);
    e->SetLabelPosition(TEditN::lpLeft);
    e->SetEditType(etFloat);
    e->SetEditPrecision(2);
    e->SetReadOnly(true);
    e->setProperty("tag", -1);
    return e;
}

QString Dve(double v)
{
    return FormatFloat(u"0.00", v);
}

double Shown(const TEditN* e)
{
    double v = 0;
    return TryStrToFloat(e->Text(), v) ? v : 0.0;
}

} // namespace

// --- tSeznamDialog ---

tSeznamDialog::tSeznamDialog(tDataFile& data, const QString& section, const QString& key, QWidget* parent)
    : T_HelpDialog(parent), fData(data), fSection(section), fKey(key)
{
    lbNadpis = new QLabel(this);
    lbSeznam = new QListWidget(this);
    lbSeznam->setObjectName(u"lbSeznam"_s);
    lbSeznam->setContextMenuPolicy(Qt::CustomContextMenu);
    lbSeznam->installEventFilter(this);
    lbSeznam->viewport()->installEventFilter(this);
    lbNadpis->setBuddy(lbSeznam);

    pmSeznam = new QMenu(this);
    miNovy = pmSeznam->addAction(QString());
    pmSeznam->setDefaultAction(miNovy);
    miZmen = pmSeznam->addAction(QString());
    miOdstran = pmSeznam->addAction(QString());
    sbNovy = new QToolButton(this);
    sbNovy->setObjectName(u"sbNovy"_s);
    sbNovy->setText(u"+"_s);
    // Clicking the button itself adds a record, while its arrow opens the menu. The same menu
    // serves as the list's context menu.
    sbNovy->setPopupMode(QToolButton::MenuButtonPopup);
    sbNovy->setMenu(pmSeznam);

    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(u"Storno"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);

    auto* head = new QHBoxLayout;
    head->addWidget(lbNadpis, 1);
    head->addWidget(sbNovy);
    // Stays empty here. Derived constructors fill it through AddResult, in the order the results
    // should appear.
    fResults = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(lbSeznam, 1);
    layout->addLayout(fResults);
    layout->addLayout(buttons);
    resize(380, 320);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbNovy, &QToolButton::clicked, this, &tSeznamDialog::Novy);
    connect(miNovy, &QAction::triggered, this, &tSeznamDialog::Novy);
    connect(miZmen, &QAction::triggered, this, &tSeznamDialog::Zmen);
    connect(miOdstran, &QAction::triggered, this, &tSeznamDialog::Odstran);
    // The state of the change and remove actions is refreshed both when the menu opens and when
    // the selection moves.
    connect(pmSeznam, &QMenu::aboutToShow, this, &tSeznamDialog::EnableMenu);
    connect(lbSeznam, &QListWidget::itemSelectionChanged, this, &tSeznamDialog::EnableMenu);
    connect(lbSeznam, &QListWidget::itemDoubleClicked, this, [this] { Zmen(); });
    connect(lbSeznam, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmSeznam->popup(lbSeznam->viewport()->mapToGlobal(pos)); });
}

void tSeznamDialog::SetCaptions(const QString& nadpis, const QString& novy, const QString& zmen,
                                const QString& odstran)
{
    lbNadpis->setText(nadpis);
    miNovy->setText(novy);
    miZmen->setText(zmen);
    miOdstran->setText(odstran);
    // The tooltip reuses the menu caption without its mnemonic ampersand, which would otherwise be
    // displayed.
    sbNovy->setToolTip(QString(novy).remove(u'&'));
}

void tSeznamDialog::AddResult(QWidget* w)
{
    fResults->addWidget(w);
}

void tSeznamDialog::Nacti()
{
    fValues = FromCommaText(fData.ReadCommaString(fSection, fKey, QString()));
    // An empty string stands for a new record in Zaznam, so blank entries can't be kept as
    // records.
    fValues.removeAll(QString());
    Naplnit(-1);
    // An empty list is computed once its first record is asked for.
    if (!fValues.isEmpty())
        Spocti();
}

// Cancelling the first record doesn't end the dialog; it opens with an empty list. Cancelling the
// dialog itself leaves the stored list as it was, because edits live in fValues until OK.
bool tSeznamDialog::Execute()
{
    Nacti();
    if (fValues.isEmpty())
        Novy();
    // Nacti skips the calculation for an empty list, and a cancelled Novy doesn't do it either.
    // This call makes sure the results are filled before the dialog shows.
    Spocti();
    if (exec() != QDialog::Accepted)
        return false;
    fData.WriteString(fSection, fKey, wsString, ToCommaText(fValues));
    // Lets a derived dialog store further results beside the list, on OK only.
    Zapis();
    return true;
}

// Rebuilds the rows from fValues in the same order, so a row number is also an index into fValues.
// Selected, Zmen and Odstran depend on that.
void tSeznamDialog::Naplnit(int select)
{
    lbSeznam->clear();
    for (const QString& v : fValues)
        lbSeznam->addItem(Nazev(v));
    // An index outside the list, such as -1, leaves nothing selected.
    if (select >= 0 && select < lbSeznam->count())
        lbSeznam->setCurrentRow(select);
    // Called directly because a rebuild that ends without a selection may not signal any selection
    // change.
    EnableMenu();
}

// Goes by the selected item, not the current row, and returns -1 when there is none.
int tSeznamDialog::Selected() const
{
    const auto items = lbSeznam->selectedItems();
    return items.isEmpty() ? -1 : lbSeznam->row(items.first());
}

void tSeznamDialog::EnableMenu()
{
    miZmen->setEnabled(Selected() >= 0);
    miOdstran->setEnabled(Selected() >= 0);
}

// Keeps asking for records as long as the record dialog ends with its "next" result. Each one is
// added, selected and computed before the next is asked for, so cancelling the third keeps the
// first two.
void tSeznamDialog::Novy()
{
    bool dalsi = false;
    do {
        QString value;
        dalsi = false;
        if (!Zaznam(value, dalsi))
            return;
        fValues.append(value);
        Naplnit(static_cast<int>(fValues.size()) - 1);
        Spocti();
    } while (dalsi);
}

void tSeznamDialog::Zmen()
{
    const int index = Selected();
    if (index < 0)
        return;
    // The record dialog works on a copy, so cancelling leaves the stored record untouched.
    QString value = fValues[index];
    bool dalsi = false;
    if (!Zaznam(value, dalsi))
        return;
    fValues[index] = value;
    Naplnit(index);
    Spocti();
}

void tSeznamDialog::Odstran()
{
    const int index = Selected();
    if (index < 0)
        return;
    fValues.removeAt(index);
    // Selects the record that moved into the gap, or the new last one. Removing index 2 of three
    // gives min(2, 1) = 1; removing the only record gives min(0, -1) = -1, which selects nothing.
    Naplnit(std::min(index, static_cast<int>(fValues.size()) - 1));
    Spocti();
}

void tSeznamDialog::keyPressEvent(QKeyEvent* e)
{
    T_HelpDialog::keyPressEvent(e);
}

bool tSeznamDialog::eventFilter(QObject* watched, QEvent* e)
{
    // Insert and Delete act only while fKeys is on, which a derived dialog can turn off. Returning
    // true keeps the list from handling the key as well.
    if (watched == lbSeznam && e->type() == QEvent::KeyPress && fKeys) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Insert) {
            Novy();
            return true;
        }
        if (key == Qt::Key_Delete) {
            Odstran();
            return true;
        }
    }
    return T_HelpDialog::eventFilter(watched, e);
}

// --- T_ZadaniOsob ---

T_ZadaniOsob::T_ZadaniOsob(int norma, tDataFile& data, const QString& section, double plocha, QWidget* parent)
    : tSeznamDialog(data, section, klic::Osoby.Name(), parent), fPlocha(plocha)
{
    setObjectName(u"T_ZadaniOsob"_s);
    setWindowTitle(u"Zadání počtu osob dle ČSN 730818"_s);
    SetCaptions(u"Seznam obsazených ploch:"_s, u"&Nová plocha..."_s, u"&Upravit plochu..."_s,
                u"Odstranit plochu..."_s);
    fKeys = false;
    cbZvysit = new QCheckBox(u"zvýšit o 30% dle ČSN 73 0834 čl. 5.6.9"_s, this);
    cbZvysit->setObjectName(u"cbZvysit"_s);
    // Integer division groups the norm numbers by tens: 340 to 349 give 34 and show the increase
    // option. For other norms the box is hidden and its tick isn't read.
    cbZvysit->setVisible(norma / 10 == 34);
    if (norma / 10 == 34)
        cbZvysit->setChecked(data.ReadBool(section, klic::Zvysit.Name(), false));
    eCelkem = ResultField(this, u"Celkem"_s, u"Celkový počet osob:"_s);
    eCelkem->SetEditType(etInteger);
    AddResult(cbZvysit);
    AddResult(eCelkem);
    Osoba = new T_Osoba(this);
    // Uses clicked, so setting the tick from code doesn't start a calculation.
    connect(cbZvysit, &QCheckBox::clicked, this, [this] { Spocti(); });
    // Without mouse tracking itemEntered would come only while a mouse button is held down.
    lbSeznam->setMouseTracking(true);
    connect(lbSeznam, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
        const QString hint = ZalomitHint(HintOsoby(fValues.value(lbSeznam->row(item))));
        // The hint belongs to the whole list, so it is swapped as the pointer enters another row.
        // Hiding the open tooltip first keeps the previous row's text from lingering.
        if (hint != lbSeznam->toolTip()) {
            QToolTip::hideText();
            lbSeznam->setToolTip(hint);
        }
    });
}

int T_ZadaniOsob::Celkem() const
{
    return CelkemOsob(fValues, cbZvysit->isVisible() && cbZvysit->isChecked());
}

bool T_ZadaniOsob::Zaznam(QString& value, bool& dalsi)
{
    // The record dialog gets a copy of the list, so nothing it does there can change fValues.
    QStringList others = fValues;
    if (!Osoba->Execute(value, others, fPlocha))
        return false;
    // Retry is the result that makes Novy ask for another record.
    dalsi = Osoba->result() == T_Osoba::Retry;
    value = Osoba->Value();
    return true;
}

QString T_ZadaniOsob::Nazev(const QString& value) const
{
    return NazevOsoby(value);
}

void T_ZadaniOsob::Spocti()
{
    // isHidden is true only when the box was hidden explicitly. isVisible would be false for a
    // shown box too until the dialog is on screen, and this runs before exec().
    eCelkem->SetText(IntToStr(CelkemOsob(fValues, !cbZvysit->isHidden() && cbZvysit->isChecked())));
}

bool Zadani_Osob(int norma, tDataFile& data, const QString& section, int& osoby, double plocha)
{
    T_ZadaniOsob dialog(norma, data, section, plocha, QApplication::activeWindow());
    const bool ok = dialog.Execute();
    // The tick is stored however the dialog ended, whereas osoby changes only on OK. isHidden
    // still works after the dialog has closed, when isVisible would be false.
    if (!dialog.cbZvysit->isHidden())
        data.WriteBool(section, klic::Zvysit.Name(), dialog.cbZvysit->isChecked());
    if (ok)
        osoby = StrToIntDef(dialog.eCelkem->Text(), 0);
    return ok;
}

// --- T_ZadaniObsahu ---

T_ZadaniObsahu::T_ZadaniObsahu(int rodina, int norma, tDataFile& data, const QString& section, double Sm, double Hsc,
                               QWidget* parent)
    : tSeznamDialog(data, section, klic::PnAn.Name(), parent), fRodina(rodina), fNorma(norma), fSm(Sm), fHsc(Hsc)
{
    setObjectName(u"T_ZadaniObsahu"_s);
    setWindowTitle(rodina == 2 ? u"Výpočet pn a an"_s : u"Výpočet pn"_s);
    SetCaptions(u"Obsah místnosti:"_s, u"&Nový obsah..."_s, u"&Upravit obsah..."_s, u"Odstranit obsah..."_s);
    pn = ResultField(this, u"pn"_s, u"Pn [kg/m2]"_s);
    an = ResultField(this, u"an"_s, u"an"_s);
    // For other families the field is only hidden. Spocti still fills it and anValue still reads
    // it.
    an->setVisible(rodina == 2);
    AddResult(pn);
    AddResult(an);
    Obsah = new T_Obsah(this);
    // Supplies the record dialog with the water coefficient calculation and passes that dialog
    // along as the last argument.
    Obsah->KoeficientKp1 = [this](double procVody, double& kp1, double& nove, QString& hint) {
        return ObsahVodyKp1(procVody, kp1, nove, hint, Obsah);
    };
}

double T_ZadaniObsahu::pnValue() const
{
    return Shown(pn);
}

double T_ZadaniObsahu::anValue() const
{
    return Shown(an);
}

bool T_ZadaniObsahu::Zaznam(QString& value, bool& dalsi)
{
    if (!Obsah->Execute(value, fRodina, fNorma, fValues, fHsc, fSm))
        return false;
    dalsi = Obsah->result() == T_Obsah::Retry;
    value = Obsah->Value();
    return true;
}

QString T_ZadaniObsahu::Nazev(const QString& value) const
{
    return NazevObsahu(value);
}

// pn and an go into the fields with two decimals. Vp and Q45vyp have no field and are kept in
// members for Zadani_Obsahu and Zapis.
void T_ZadaniObsahu::Spocti()
{
    const rVysledekObsahu r = SpoctiObsahy(fValues, fRodina, fSm);
    pn->SetText(Dve(r.pn));
    an->SetText(Dve(r.an));
    fVp = r.Vp;
    fQ45vyp = r.Q45vyp;
}

// Runs from Execute after the list is written, so the stored Q45vyp belongs to the same set of
// records.
void T_ZadaniObsahu::Zapis()
{
    fData.WriteString(fSection, klic04::Q45vyp.Name(), wsString, fQ45vyp);
}

bool Zadani_Obsahu(int rodina, int norma, tDataFile& data, double& pn, double& an, double& Vp, double Sm,
                   double Hsc, const QString& section)
{
    T_ZadaniObsahu dialog(rodina, norma, data, section, Sm, Hsc, QApplication::activeWindow());
    const bool ok = dialog.Execute();
    if (ok) {
        pn = dialog.pnValue();
        an = dialog.anValue();
    }
    // Vp is assigned after a cancel too, from the last calculation in the dialog. pn and an keep
    // the caller's values then.
    Vp = dialog.Vp();
    return ok;
}

// --- T_ZadaniObsahu45 ---

T_ZadaniObsahu45::T_ZadaniObsahu45(tDataFile& data, const QString& section, QWidget* parent)
    : tSeznamDialog(data, section, u"ObsahProQ45"_s, parent)
{
    setObjectName(u"T_ZadaniObsahu45"_s);
    setWindowTitle(u"Výpočet Q pro požární úsek skladu"_s);
    SetCaptions(u"Obsah požárního úseku skladu:"_s, u"&Nový obsah..."_s, u"&Upravit obsah..."_s,
                u"Odstranit obsah..."_s);
    Plocha = ResultField(this, u"Plocha"_s, u"Plocha [m2]"_s);
    Q = ResultField(this, u"Q"_s, u"Q [MJ]"_s);
    AddResult(Plocha);
    AddResult(Q);
    Obsah = new T_Obsah45(this);
}

double T_ZadaniObsahu45::QValue() const
{
    return Shown(Q);
}

double T_ZadaniObsahu45::PlochaValue() const
{
    return Shown(Plocha);
}

bool T_ZadaniObsahu45::Zaznam(QString& value, bool& dalsi)
{
    if (!Obsah->Execute(value, fValues))
        return false;
    dalsi = Obsah->result() == T_Obsah45::Retry;
    value = Obsah->Value();
    return true;
}

QString T_ZadaniObsahu45::Nazev(const QString& value) const
{
    return NazevObsahu45(value);
}

void T_ZadaniObsahu45::Spocti()
{
    const rVysledekObsahu45 r = SpoctiObsahy45(fValues);
    Plocha->SetText(Dve(r.plocha));
    Q->SetText(Dve(r.Q));
    // Remembers the area from the first calculation only. If the stored list gives 100 and edits
    // raise it to 120, Pocatecni stays 100. For a list that starts empty, the first calculation
    // follows the first record, or the cancelled attempt to add one.
    if (fPrvni) {
        fPrvni = false;
        fPocatecni = r.plocha;
    }
}

// Fills the three outputs even after a cancel, with the dialog's last results, so the caller must
// check the return value before using them.
bool Zadani_Obsahu45(tDataFile& data, double& Q, double& plocha, double& pocatecni, const QString& section)
{
    T_ZadaniObsahu45 dialog(data, section, QApplication::activeWindow());
    dialog.Execute();
    Q = dialog.QValue();
    plocha = dialog.PlochaValue();
    pocatecni = dialog.Pocatecni();
    return dialog.result() == QDialog::Accepted;
}

} // namespace kx
