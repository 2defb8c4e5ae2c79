/*
 * Builds the question dialog in its constructor, with the standard's number and the article put
 * into the text. OK accepts and Storno rejects whatever the check box says, so the answer itself
 * has to be read from Schodiste after the dialog was accepted.
 */
#include "workspace/ui/editor/Vicepodl.h"

#include "core/text/NumberFormat.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The remainder keeps only the last digit of a long code: 342 becomes 2 and gives "730802", the
// same as code 2. Code 33 stays whole and gives "730833".
QString T_Vicepodl::CisloNormy(int code)
{
    if (code >= 100)
        code %= 10;
    return code < 10 ? Format(u"73080%d", {code}) : Format(u"7308%d", {code});
}

T_Vicepodl::T_Vicepodl(int code, const QString& clanek, QWidget* parent) : T_HelpDialog(parent)
{
    setObjectName(u"Vicepodl"_s);
    setWindowTitle(u"Vícepodlažní požární úseky"_s);
    // Centred on the screen rather than on the main window.
    fCentreOnShow = false;
    auto* layout = new QVBoxLayout(this);
    Info = new QLabel(this);
    Info->setObjectName(u"Info"_s);
    Info->setWordWrap(true);
    Info->setText(Format(u"Slouží tato místnost jako nechráněna úniková cesta z posuzovaného či jiného podlaží "
                         u"pro více než 10 osob, nebo může být touto místností veden protipožární zásah? "
                         u"(viz. ČSN %s článek %s)",
                         {CisloNormy(code), clanek}));
    layout->addWidget(Info);
    Schodiste = new QCheckBox(Format(u"ano, místnost splňuje podmínky článku %s", {clanek}), this);
    Schodiste->setObjectName(u"Schodiste"_s);
    layout->addWidget(Schodiste);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(u"OK"_s, this);
    OKBtn->setObjectName(u"OKBtn"_s);
    // The default button makes Enter accept the dialog.
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(u"Storno"_s, this);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

void T_Vicepodl::showEvent(QShowEvent* e)
{
    // The frame, not just the client area, is centred in the part of the screen left free by task
    // bars. This happens before the base handler runs, which fCentreOnShow told not to centre the
    // dialog itself.
    if (const QScreen* s = screen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    T_HelpDialog::showEvent(e);
}

} // namespace kx
