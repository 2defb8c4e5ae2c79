/*
 * Builds and runs the entry form of one room opening and turns it into a backslash-separated value
 * string and back. Execute and DBExecute fill the form through Prepare, run it modally and leave
 * the result to Value and Dalsi. A changed dimension is handled in a fixed order: area, proposed
 * name, then the check that enables the buttons, because the check reads both the area and the
 * name. fInUpdate mutes these three steps while code writes into the edits. The database pointer
 * may be null and is not deleted here.
 */
#include "model/ui/OtvorDialog.h"

#include "core/text/NumberFormat.h"
#include "core/ui/EditN.h"
#include "model/common/Otvor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <numbers>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// In pixels. The difference, 270 - 170 = 100, becomes the width of the label beside the type box,
// which is no TEditN and has to be lined up with the edits by hand.
constexpr int cEditWidth = 170;
constexpr int cFullWidth = 270;

TEditN* NumberEdit(QWidget* parent, const QString& objectName, const QString& caption, TEditTypes type, int precision)
{
    auto* e = new TEditN(parent);
    e->setObjectName(objectName);
    e->SetLabelCaption(caption);
    e->SetLabelPosition(TEditN::lpLeft);
    e->SetEditType(type);
    e->SetEditPrecision(precision);
    e->SetCheckInLine(true);
    // Same widths everywhere, so the edits line up in one column.
    e->SetEditWidth(cEditWidth);
    e->SetFullWidth(cFullWidth);
    return e;
}

// Text that does not parse counts as 0, which Kontrola then refuses just like an empty field.
double Number(const TEditN* e)
{
    double v = 0;
    return TryStrToFloat(e->Text().trimmed(), v) ? v : 0.0;
}

} // namespace

T_Otvor::T_Otvor(QWidget* parent, IDatabazeOtvoru* database) : T_HelpDialog(parent), fDatabase(database)
{
    setObjectName(u"T_Otvor"_s);
    setWindowTitle(u"Zadání otvoru"_s);

    Nazev = NumberEdit(this, u"Nazev"_s, u"Název:"_s, etString, 0);
    Typ = new QComboBox(this);
    Typ->setObjectName(u"Typ"_s);
    // The position in this list is the type code: it is compared with the to... constants, written
    // by Value and used as the label index in TypChange, so the order has to stay in step with all
    // three.
    Typ->addItems({u"obdélník"_s, u"čtverec"_s, u"kruh"_s, u"obecný průřez"_s});
    auto* typLabel = new QLabel(u"Typ:"_s, this);
    typLabel->setBuddy(Typ);
    typLabel->setFixedWidth(cFullWidth - cEditWidth);
    Typ->setFixedWidth(cEditWidth);
    Vyska = NumberEdit(this, u"Vyska"_s, u"Výška [m]"_s, etFloat, 2);
    Sirka = NumberEdit(this, u"Sirka"_s, u"Šířka [m]"_s, etFloat, 2);
    Pocet = NumberEdit(this, u"Pocet"_s, u"Počet [ks]:"_s, etInteger, 0);
    Plocha = NumberEdit(this, u"Plocha"_s, u"Plocha [m2]:"_s, etFloat, 4);
    Plocha->setToolTip(u"Plocha jednoho otvoru"_s);

    OKBtn = new QPushButton(u"OK"_s, this);
    CancelBtn = new QPushButton(u"Storno"_s, this);
    RetryBtn = new QPushButton(u"Další"_s, this);
    OKBtn->setDefault(true);
    sbOtvory = new QToolButton(this);
    sbOtvory->setObjectName(u"sbOtvory"_s);
    sbOtvory->setText(u"&Otvory"_s);
    sbOtvory->setToolTip(u"Převzít z databáze otvorů"_s);
    sbOtvory->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(sbOtvory);
    aPrevzit = menu->addAction(u"Převzít z databáze otvorů..."_s);
    aVlozit = menu->addAction(u"Vložit do databáze otvorů"_s);
    // Marks the default entry of the menu only; a click on the button itself needs its own
    // connection below.
    menu->setDefaultAction(aPrevzit);
    sbOtvory->setMenu(menu);

    auto* typRow = new QHBoxLayout;
    typRow->addWidget(typLabel);
    typRow->setSpacing(0);
    typRow->addWidget(Typ);
    typRow->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addWidget(Nazev);
    fields->addLayout(typRow);
    fields->addWidget(Vyska);
    fields->addWidget(Sirka);
    fields->addWidget(Pocet);
    fields->addWidget(Plocha);
    fields->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(RetryBtn);
    buttons->addStretch();
    buttons->addWidget(sbOtvory);
    auto* main = new QHBoxLayout(this);
    main->addLayout(fields, 1);
    main->addLayout(buttons);

    connect(Typ, &QComboBox::currentIndexChanged, this, [this] { TypChange(); });
    for (TEditN* e : {Vyska, Sirka}) {
        connect(e, &TEditN::valueChanged, this, [this] { SpoctiPlochu(); NavrhniNazev(); Kontrola(); });
        connect(e, &TEditN::exited, this, [this] { SpoctiPlochu(); NavrhniNazev(); Kontrola(); });
    }
    // Neither the count nor a typed area changes the computed area, so SpoctiPlochu is left out
    // here.
    for (TEditN* e : {Pocet, Plocha}) {
        connect(e, &TEditN::valueChanged, this, [this] { NavrhniNazev(); Kontrola(); });
        connect(e, &TEditN::exited, this, [this] { NavrhniNazev(); Kontrola(); });
    }
    connect(Nazev, &TEditN::valueChanged, this, [this] { Kontrola(); });
    connect(Nazev, &TEditN::entered, this, [this] { NavrhniNazev(); });
    // fDalsi is set before accept() so that Dalsi() is already right when exec() returns.
    connect(OKBtn, &QPushButton::clicked, this, [this] { fDalsi = false; accept(); });
    connect(RetryBtn, &QPushButton::clicked, this, [this] { fDalsi = true; accept(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbOtvory, &QToolButton::clicked, this, [this] { Prevzit(); });
    connect(aPrevzit, &QAction::triggered, this, [this] { Prevzit(); });
    connect(aVlozit, &QAction::triggered, this, [this] {
        if (fDatabase)
            fDatabase->PridejOtvor(Value());
    });

    // Has to come last, since it reaches the widgets and actions created above.
    Prepare(QString(), {});
}

void T_Otvor::Prepare(const QString& value, const QStringList& otvory)
{
    fOtvory = otvory;
    fDalsi = false;
    if (value.isEmpty()) {
        // The box sends no signal when index 0 is already current, so TypChange is called
        // directly. The texts of the other edits are not cleared.
        Typ->setCurrentIndex(0);
        TypChange();
    } else {
        AssignOtvor(value);
    }
    // "Další" is offered for new openings only.
    RetryBtn->setVisible(value.isEmpty());
    sbOtvory->setEnabled(fDatabase != nullptr);
    Kontrola();
}

bool T_Otvor::Execute(const QString& value, const QStringList& otvory)
{
    Prepare(value, otvory);
    return exec() == QDialog::Accepted;
}

bool T_Otvor::DBExecute(const QString& value, const QStringList& otvory)
{
    Prepare(value, otvory);
    // Must follow Prepare, which enables the button whenever there is a database.
    sbOtvory->setEnabled(false);
    return exec() == QDialog::Accepted;
}

// The field order differs from the one on screen and has to match what tOtvor reads. A rectangle
// 1.20 wide and 1.50 high, two pieces, might give: otvor 1.20 x 1.50\1.8000\1.50\2\1.20\0. The
// width is written even while its edit is hidden.
QString T_Otvor::Value() const
{
    return Format(u"%s\\%s\\%s\\%s\\%s\\%d",
                  {Nazev->Text(), Plocha->Text(), Vyska->Text(), Pocet->Text(), Sirka->Text(), Typ->currentIndex()});
}

// Writes all fields under fInUpdate, so that no area or name is worked out from a half-filled
// form. A type code outside the list falls back to the first entry.
void T_Otvor::AssignOtvor(const QString& value)
{
    const tOtvor o(value);
    fInUpdate = true;
    Typ->setCurrentIndex(o.nTyp >= 0 && o.nTyp < Typ->count() ? o.nTyp : 0);
    Nazev->SetText(o.nNazev);
    Vyska->SetText(Format(u"%.2f", {o.nVyska}));
    Sirka->SetText(Format(u"%.2f", {o.nSirka}));
    Plocha->SetText(Format(u"%.4f", {o.nPlocha}));
    Pocet->SetText(Format(u"%d", {o.nPocet}));
    fInUpdate = false;
    // Catches up on what was muted above: the area is computed anew for all shapes but the general
    // one, whose stored area stays.
    TypChange();
}

void T_Otvor::TypChange()
{
    static const QString labels[] = {u"Výška [m]"_s, u"Strana [m]"_s, u"Průměr [m]"_s, u"Výška [m]"_s};
    const int t = Typ->currentIndex();
    Vyska->SetLabelCaption(labels[t >= 0 && t < 4 ? t : 0]);
    // Hiding keeps the text, so the width is back when the rectangle is chosen again.
    Sirka->setVisible(t == toObdelnik);
    Plocha->setEnabled(t == toObecny);
    // Entered only for the general cross-section: white while typed in, pale yellow otherwise,
    // the button face while it is the computed one.
    const QColor face = palette().color(QPalette::Button);
    Plocha->SetColorOnFocus(t == toObecny ? palette().color(QPalette::Base) : face);
    Plocha->SetColorOnNotFocus(t == toObecny ? QColor(0xff, 0xff, 0xe1) : face);
    SpoctiPlochu();
    NavrhniNazev();
    Kontrola();
}

// Leaves the area as it is for the general shape, and while a needed dimension is still empty. The
// flag around SetText keeps the change from running the name and check steps early; the callers
// run them next.
void T_Otvor::SpoctiPlochu()
{
    if (fInUpdate)
        return;
    const int t = Typ->currentIndex();
    // The width counts for the rectangle only: a hidden width must not block the area.
    if (t == toObecny || Vyska->Text().trimmed().isEmpty() ||
        (t == toObdelnik && Sirka->Text().trimmed().isEmpty()))
        return;
    const double plocha = tOtvor::PlochaTvaru(t, Number(Vyska), Number(Sirka), Number(Plocha));
    fInUpdate = true;
    Plocha->SetText(Format(u"%.4f", {plocha}));
    fInUpdate = false;
}

// Replaces the name only if it is empty or starts as one of the proposals below does, so a
// proposed name follows the shape and dimensions while one such as "Okno" stays. Width 1.20 and
// height 1.50 give "otvor 1.20 x 1.50".
void T_Otvor::NavrhniNazev()
{
    if (fInUpdate)
        return;
    const QString name = Nazev->Text();
    if (!(name.isEmpty() || name.startsWith(u"otvor"_s) || name.startsWith(u"kruh"_s) || name.startsWith(u"obec"_s)))
        return;
    const QString v = Vyska->Text().trimmed();
    QString proposal;
    switch (Typ->currentIndex()) {
    case toObdelnik:
        proposal = Format(u"otvor %s x %s", {Sirka->Text().trimmed(), v});
        break;
    case toCtverec:
        proposal = Format(u"otvor %s x %s", {v, v});
        break;
    case toKruh:
        proposal = Format(u"kruh %s", {v});
        break;
    default:
        proposal = u"obecný průřez"_s;
    }
    fInUpdate = true;
    Nazev->SetText(proposal);
    fInUpdate = false;
}

// The height must be positive for every shape, including the general one with its typed area.
// Until the dialog is visible the result is false, which is why showEvent runs the check again.
void T_Otvor::Kontrola()
{
    if (fInUpdate)
        return;
    int pocet = 0;
    const bool ok = isVisible() && !Nazev->Text().trimmed().isEmpty() && TryStrToInt(Pocet->Text().trimmed(), pocet) &&
                    pocet > 0 && Number(Plocha) > 0 && Number(Vyska) > 0;
    OKBtn->setEnabled(ok);
    RetryBtn->setEnabled(ok);
    aVlozit->setEnabled(ok && fDatabase);
}

void T_Otvor::showEvent(QShowEvent* e)
{
    T_HelpDialog::showEvent(e);
    Kontrola();
}

// An empty answer means nothing was chosen and keeps the current entry; otherwise all fields are
// overwritten.
void T_Otvor::Prevzit()
{
    if (!fDatabase)
        return;
    const QString value = fDatabase->VyberOtvor();
    if (!value.isEmpty())
        AssignOtvor(value);
}

} // namespace kx
