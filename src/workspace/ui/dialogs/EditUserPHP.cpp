/*
 * Lets the user edit one extinguisher record in a modal dialog and writes it back only on
 * confirmation. EditPHP builds the dialog on the caller's record, and the constructor copies the
 * record into the fields. A later change of a field runs Zmena, which marks the dialog as changed
 * and has Kontrola set the error label and the OK button. The record stays as it was until Apply,
 * called after OK, copies the fields back. The dialog keeps references to the record and the
 * table, so both must outlive it.
 */
#include "workspace/ui/dialogs/EditUserPHP.h"

#include "core/ui/EditN.h"
#include "standards/TabulkaPHP.h"
#include "workspace/dialogs/UserPHP.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

TEditN* Field(QWidget* parent, const QString& name, const QString& caption, TEditTypes type, const QString& hint)
{
    auto* e = new TEditN(parent);
    e->setObjectName(name);
    e->SetLabelCaption(caption);
    e->SetLabelPosition(TEditN::lpLeft);
    e->SetEditType(type);
    e->SetFullWidth(300);
    e->SetEditWidth(120);
    e->SetHint(hint);
    e->SetColorOnNotFocus(QApplication::palette().color(QPalette::ToolTipBase));
    if (type == etInteger) {
        e->SetUpDown(true);
        e->SetIncrement(1);
        e->SetCheckType(ctMin);
        e->SetCheckMinimum(0);
    }
    return e;
}

// NoneInteger, the field's value for no number, counts as 0, so Kontrola judges the same number
// that Apply stores.
int Units(const TEditN* e)
{
    const int v = e->GetInteger();
    return v == NoneInteger ? 0 : v;
}

} // namespace

T_EditUserPHP::T_EditUserPHP(tPHP& php, const tTabulkaPHP& table, QWidget* parent)
    : QDialog(parent), PHP(php), fTable(table)
{
    setObjectName(u"T_EditUserPHP"_s);
    setWindowTitle(u"Parametry hasícího přístroje"_s);

    nazev = Field(this, u"nazev"_s, u"Typ PHP:"_s, etString, u"|Hodnota musí být větší než "_s);
    nazev->SetMaxLength(MaxNazevPHP);
    HJA = Field(this, u"HJA"_s, u"Počet HJ pro typ požáru A:"_s, etInteger, u"|Hodnota musí být větší než 0"_s);
    HJB = Field(this, u"HJB"_s, u"Počet HJ pro typ požáru B:"_s, etInteger, u"|Hodnota musí být větší než 0"_s);
    HaSchop = Field(this, u"HaSchop"_s, u"Hasicí chopnost:"_s, etString, u"|Hodnota musí být větší než "_s);
    lbChyba = new QLabel(this);
    lbChyba->setObjectName(u"lbChyba"_s);
    lbChyba->setStyleSheet(u"color: #c00000"_s);
    lbChyba->setWordWrap(true);
    lbChyba->hide();

    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(u"Cancel"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(nazev), static_cast<QWidget*>(HJA), static_cast<QWidget*>(HJB),
                       static_cast<QWidget*>(HaSchop), static_cast<QWidget*>(lbChyba)})
        layout->addWidget(w);
    layout->addLayout(buttons);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    for (TEditN* e : {nazev, HJA, HJB, HaSchop})
        connect(e, &TEditN::valueChanged, this, &T_EditUserPHP::Zmena);
    connect(HaSchop->Edit(), &QLineEdit::textEdited, this, &T_EditUserPHP::VelkaPismena);

    // These setters can fire valueChanged and so set JeZmena through Zmena. Kontrola is also run
    // by hand in case no signal came, and JeZmena is cleared last; cleared any earlier, an
    // untouched dialog could count as changed.
    nazev->SetText(php.Nazev);
    HJA->SetInteger(php.PocetHJA);
    HJB->SetInteger(php.PocetHJB);
    HaSchop->SetText(php.HaSchop);
    Kontrola();
    JeZmena = false;
}

// Values are not compared: a letter typed and deleted again still counts as a change.
void T_EditUserPHP::Zmena()
{
    JeZmena = true;
    Kontrola();
}

void T_EditUserPHP::Kontrola()
{
    // The message covers the name alone, while OK is decided from all four fields.
    const QString chyba = ChybaNazvuPHP(nazev->Text());
    lbChyba->setText(chyba);
    lbChyba->setVisible(!chyba.isEmpty());
    OKBtn->setEnabled(UserPHPOk(nazev->Text(), Units(HJA), Units(HJB), HaSchop->Text(), PHP, fTable));
}

// Runs on textEdited, which setText does not emit, so the rewrite cannot call itself. Only a to z
// change: 'b' gives 0x62 - 0x61 + 0x41 = 'B', while 'č' stays as typed.
void T_EditUserPHP::VelkaPismena()
{
    QLineEdit* edit = HaSchop->Edit();
    QString text = edit->text();
    bool changed = false;
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
            changed = true;
        }
    if (!changed)
        return;
    // setText moves the cursor to the end. The replacement is one character for one, so the old
    // position still fits.
    const int cursor = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

bool T_EditUserPHP::Apply()
{
    if (!JeZmena)
        return false;
    PHP.Nazev = nazev->Text().trimmed();
    PHP.PocetHJA = Units(HJA);
    PHP.PocetHJB = Units(HJB);
    PHP.HaSchop = UlozenaHaSchop(HaSchop->Text());
    return true;
}

bool EditPHP(tPHP& php, const tTabulkaPHP& table)
{
    T_EditUserPHP dialog(php, table, QApplication::activeWindow());
    // Apply runs only after OK, so Cancel leaves the record untouched; OK without a change gives
    // false.
    return dialog.exec() == QDialog::Accepted && dialog.Apply();
}

} // namespace kx
