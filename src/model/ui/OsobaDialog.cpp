/*
 * A modal dialog works out the number of persons for one area, and shared helpers build the OK,
 * cancel and next buttons used by the entry dialogs. Load fills the edits from a stored string
 * while a loading flag blocks recalculation, then releases the flag and runs the change handlers
 * once on the complete data. After that, a change of type, a table pick or typing ends in
 * Prepocet, which writes the computed count and lets EnableOk decide whether the entry can be
 * stored. Value joins the edits and the kept description back into one string.
 */
#include "model/ui/OsobaDialog.h"

#include "core/text/NumberFormat.h"
#include "core/text/TextFunctions.h"
#include "core/ui/EditN.h"
#include "model/common/Osoba.h"
#include "standards/StandardsTables.h"
#include "standards/ui/TablePicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QKeySequence>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

TEditN* NumberEdit(QWidget* parent, const QString& name, const QString& caption, TEditTypes type)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetLabelCaption(caption);
    e->SetEditType(type);
    if (type == etFloat)
        e->SetEditPrecision(2);
    e->SetEditWidth(90);
    e->SetFullWidth(260);
    e->SetCheckType(ctMinEq);
    e->SetCheckMinimum(0);
    return e;
}

// Separates a missing value from a real zero: an empty or non-finite edit gives nullopt, while "0"
// gives 0. The enabling rules and the calculation depend on that difference.
std::optional<double> ValueOf(const TEditN* e)
{
    if (e->Text().trimmed().isEmpty())
        return std::nullopt;
    const double v = e->GetFloat();
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

QString JoinedPopis(const QString& popis)
{
    return DejPopis(0, popis) + u' ' + DejPopis(1, popis);
}

} // namespace

// A hook shared by the dialogs. It is read when the shortcut fires, so it may be set after a
// dialog was built, and while it is empty Ctrl+K does nothing.
std::function<void()> OpenCalculator;

EntryButtons MakeEntryButtons(QDialog* dialog)
{
    auto* calculator = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), dialog);
    QObject::connect(calculator, &QShortcut::activated, dialog, [] {
        if (OpenCalculator)
            OpenCalculator();
    });
    // The dialog is the parent of the three buttons and deletes them; the returned struct merely
    // points to them.
    EntryButtons b{new QPushButton(u"OK"_s, dialog), new QPushButton(u"Storno"_s, dialog),
                   new QPushButton(u"Další"_s, dialog)};
    b.ok->setDefault(true);
    QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.storno, &QPushButton::clicked, dialog, &QDialog::reject);
    // Closes the dialog with a third result besides accept and reject, which lets Execute report
    // success and the caller go on to another entry.
    QObject::connect(b.dalsi, &QPushButton::clicked, dialog, [dialog] { dialog->done(EntryRetry); });
    return b;
}

// The row is created without a parent, so the caller has to add it to a layout, which then takes
// ownership. An extra button stands at the left, pushed away from the others by the stretch.
QHBoxLayout* EntryButtonRow(const EntryButtons& b, QPushButton* extra)
{
    auto* row = new QHBoxLayout;
    if (extra)
        row->addWidget(extra);
    row->addStretch();
    row->addWidget(b.ok);
    row->addWidget(b.storno);
    row->addWidget(b.dalsi);
    return row;
}

T_Osoba::T_Osoba(QWidget* parent) : T_HelpDialog(parent), Picker(TabulkaExecute)
{
    setObjectName(u"_Osoba"_s);
    setWindowTitle(u"Zadání počtu osob dle ČSN 730818"_s);

    Nazev = new TEditN(this);
    Nazev->setObjectName(u"Nazev"_s);
    Nazev->SetLabelCaption(u"Název:"_s);
    Nazev->SetEditWidth(420);
    Typ = new QComboBox(this);
    Typ->setObjectName(u"Typ"_s);
    Typ->addItems({u"z tabulkových hodnot  (čl.4.1 a,b)"_s, u"konstantním koeficientem (čl.4.1 c)"_s});
    sbTabulka = new QToolButton(this);
    sbTabulka->setObjectName(u"sbTabulka"_s);
    sbTabulka->setText(u"..."_s);
    sbTabulka->setToolTip(u"Tabulka obsazení místností"_s);
    Plocha = NumberEdit(this, u"Plocha"_s, u"Plocha [m2]:"_s, etFloat);
    Plocha->SetIncrement(0.1);
    PlochaNO = NumberEdit(this, u"PlochaNO"_s, u"Plocha na os.:"_s, etFloat);
    // The area per person and the coefficient come from the table or from the constant type, so
    // they are shown but not typed.
    PlochaNO->setEnabled(false);
    PocetOsob = NumberEdit(this, u"PocetOsob"_s, u"Počet osob:"_s, etInteger);
    Koeficient = NumberEdit(this, u"Koeficient"_s, u"Koeficient:"_s, etFloat);
    Koeficient->setEnabled(false);
    VypPocetOsob = NumberEdit(this, u"VypPocetOsob"_s, u"Vypočtený počet osob:"_s, etInteger);
    VypPocetOsob->setEnabled(false);
    auto* lbTabulka = new QLabel(u"Vybraná položka z tabulky:"_s, this);
    Tabulka = new QPlainTextEdit(this);
    Tabulka->setObjectName(u"Tabulka"_s);
    Tabulka->setReadOnly(true);
    Tabulka->setFixedHeight(60);
    const EntryButtons buttons = MakeEntryButtons(this);
    btOK = buttons.ok;
    btStorno = buttons.storno;
    btDalsi = buttons.dalsi;
    btDalsi->setToolTip(u"Zapsat a zadat další plochu"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Nazev);
    auto* typRow = new QHBoxLayout;
    typRow->addWidget(new QLabel(u"Typ zadání:"_s, this));
    typRow->addWidget(Typ, 1);
    typRow->addWidget(sbTabulka);
    layout->addLayout(typRow);
    auto* grid = new QGridLayout;
    grid->addWidget(Plocha, 0, 0);
    grid->addWidget(PlochaNO, 0, 1);
    grid->addWidget(PocetOsob, 1, 0);
    grid->addWidget(Koeficient, 1, 1);
    grid->addWidget(VypPocetOsob, 2, 0);
    layout->addLayout(grid);
    layout->addWidget(lbTabulka);
    layout->addWidget(Tabulka);
    layout->addLayout(EntryButtonRow(buttons));

    // activated reports a user's choice and not setCurrentIndex, so Load can restore the type
    // without opening the table. It also fires when the same item is chosen again, which reopens
    // the table.
    connect(Typ, &QComboBox::activated, this, [this] { TypClick(); });
    connect(sbTabulka, &QToolButton::clicked, this, [this] { TabulkaClick(); });
    connect(Nazev->Edit(), &QLineEdit::textChanged, this, [this] { EnableOk(); });
    connect(Plocha->Edit(), &QLineEdit::textChanged, this, [this] { Prepocet(); });
    connect(PocetOsob->Edit(), &QLineEdit::textChanged, this, [this] { Prepocet(); });
    connect(PlochaNO->Edit(), &QLineEdit::textChanged, this, [this] { PlochaNOChange(); });
    connect(Koeficient->Edit(), &QLineEdit::textChanged, this, [this] { KoeficientChange(); });
}

void T_Osoba::Load(const QString& iValue, const QStringList& iOtvory, double iPlocha)
{
    {
        // The inner block ends the guard before the handlers below are called; under the guard
        // they would return early and leave the count and the enabled states stale.
        const QScopedValueRollback guard(fLoading, true);
        const bool isNew = iValue.isEmpty();
        btDalsi->setVisible(isNew);
        const tOsoba o(iValue);
        Nazev->SetText(o.zNazev);
        // A new entry starts with the area offered by the caller, an existing one keeps its own.
        Plocha->SetFloat(isNew ? iPlocha : o.zPlocha);
        PlochaNO->SetFloat(o.zPlochaNO);
        PocetOsob->SetInteger(o.zPocetOsob);
        Koeficient->SetFloat(o.zKoefNA);
        Typ->setCurrentIndex(o.zTyp);
        VypPocetOsob->SetInteger(o.vPocetOsob);
        Popis = o.zTabulka;
        if (isNew)
            Nazev->SetText(Format(u"plocha %d", {int(iOtvory.size()) + 1}));
    }
    TypChange();
    PlochaNOChange();
    KoeficientChange();
    if (iValue.isEmpty())
        Typ->setFocus();
    else
        btOK->setFocus();
}

bool T_Osoba::Execute(const QString& iValue, const QStringList& iOtvory, double iPlocha)
{
    Load(iValue, iOtvory, iPlocha);
    const int r = exec();
    return r == QDialog::Accepted || r == Retry;
}

QString T_Osoba::Value() const
{
    return OsobaValue(Nazev->Text(), VypPocetOsob->Text(), Plocha->Text(), PlochaNO->Text(), PocetOsob->Text(),
                      Koeficient->Text(), Typ->currentIndex(), Popis);
}

// Matches the edits to the type. The description is a table line to be split in one case and plain
// text in the other. The constant type also forces its fixed coefficient, replacing whatever a
// table pick had left.
void T_Osoba::TypChange()
{
    const bool zTabulky = Typ->currentIndex() == osTabulka;
    sbTabulka->setEnabled(zTabulky);
    // An area per person of 0 locks the area edit; an empty one counts as 1 through value_or and
    // leaves it open.
    Plocha->setEnabled(zTabulky && ValueOf(PlochaNO).value_or(1) != 0);
    if (zTabulky) {
        Tabulka->setPlainText(JoinedPopis(Popis));
    } else {
        Tabulka->setPlainText(Popis);
        Koeficient->SetFloat(KoefKonstanta);
    }
    Prepocet();
}

void T_Osoba::TypClick()
{
    if (Typ->currentIndex() == osKonstanta) {
        // Set before TypChange, which copies the description into the text box.
        Popis = u"Konstatní koeficient"_s;
        TypChange();
    } else {
        // The edits switch to the table type first, so the dialog is consistent even if the picker
        // opened next is cancelled.
        TypChange();
        TabulkaClick();
    }
}

void T_Osoba::TabulkaClick()
{
    RResult R;
    QStringList vybrano;
    if (!Popis.isEmpty())
        vybrano.append(Popis);
    // A cancel or an unset picker leaves the numbers and the description as they were.
    if (!Picker || !Picker(*StandardsTables::instance().Tab1, R, vybrano))
        return;
    PlochaNO->SetFloat(R.S());
    Koeficient->SetFloat(R.Kn());
    Popis = vybrano.value(0);
    Tabulka->setPlainText(JoinedPopis(Popis));
    // Called explicitly because an edit whose text did not change sends no signal, for instance
    // when the same line is picked again.
    Prepocet();
}

void T_Osoba::Prepocet()
{
    if (fLoading)
        return;
    // Optional values are handed over as they are, so VypocetOsob can tell an empty edit from 0.
    const int n = VypocetOsob(Typ->currentIndex(), ValueOf(Plocha), ValueOf(PlochaNO), ValueOf(PocetOsob),
                              ValueOf(Koeficient));
    VypPocetOsob->SetInteger(n);
    // The computed count has no change handler of its own, so the buttons are updated from here.
    EnableOk();
}

// Requires a name and a usable count: 12 passes, while 0 and the largest int keep both buttons
// disabled.
void T_Osoba::EnableOk()
{
    const bool ok = !Nazev->Text().isEmpty() && VypPocetOsob->GetInteger() > 0 &&
                    VypPocetOsob->GetInteger() != std::numeric_limits<int>::max();
    btOK->setEnabled(ok);
    btDalsi->setEnabled(ok);
}

void T_Osoba::PlochaNOChange()
{
    if (fLoading)
        return;
    Plocha->setEnabled(Typ->currentIndex() == osTabulka && ValueOf(PlochaNO).value_or(1) != 0);
    Prepocet();
}

void T_Osoba::KoeficientChange()
{
    if (fLoading)
        return;
    // A coefficient of 0 leaves the given number of persons without use, so that edit is locked;
    // an empty coefficient counts as 1 and keeps it open.
    PocetOsob->setEnabled(ValueOf(Koeficient).value_or(1) != 0);
    Prepocet();
}

} // namespace kx
