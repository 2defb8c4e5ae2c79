#include "workspace/ui/Vypocet.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

T_Vypocet::T_Vypocet(T_MainVyp* owner, int family)
    : QWidget(owner), fOwner(owner), fRodina(family), fNorma(family), fNote(new QLabel(this))
{
    setObjectName(family == 4 ? u"Vypocet04"_s : u"Vypocet02"_s);
    setWindowTitle(family == 4 ? u"Výpočet 04"_s : u"Výpočet 02"_s);
    fNote->setObjectName(u"lbPoznamka"_s);
    fNote->setAlignment(Qt::AlignCenter);
    fNote->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fNote);
    SetNorma(fNorma);
}

T_Vypocet::~T_Vypocet() = default;

void T_Vypocet::wNorma(int code)
{
    fNorma = code;
    SetNorma(code);
}

void T_Vypocet::SetNorma(int code)
{
    const tNormaInfo* n = NormaInfo(code);
    fNote->setText(u"Zadání požárního úseku a jeho místností podle %1 bude zde."_s.arg(
        n ? QString::fromUtf16(n->menuCaption) : QString::number(code)));
}

std::unique_ptr<tPol> T_Vypocet::NewUsek(const QString& name)
{
    return NovyObjekt(this, fNorma, true, name, &fOwner->Data());
}

std::unique_ptr<tPol> T_Vypocet::NewMistnost(const QString& name)
{
    return NovyObjekt(this, fNorma, false, name, &fOwner->Data());
}

IVypocet* T_Vypocet::Soused()
{
    return fRodina == 4 ? fOwner->Vypocet02() : fOwner->Vypocet04();
}

IListOwner* T_Vypocet::ListOwner()
{
    return fOwner;
}

tMistnosti* T_Vypocet::Mistnosti()
{
    return fOwner->Mistnosti();
}

tUseky* T_Vypocet::Useky()
{
    return fOwner->Useky();
}

QList<tPol*> T_Vypocet::Budovy()
{
    return fOwner->Budovy();
}

void T_Vypocet::Modified()
{
    fOwner->wZmena(true);
}

void T_Vypocet::ShowError(const QString& text, const QString& caption)
{
    MsgBox(caption, text, DefMsgButton, mbOK, mbxError);
}

bool T_Vypocet::CopyMistnosti()
{
    return fOwner->CopyMistnosti();
}

bool T_Vypocet::VicObjektu()
{
    return fOwner->Stavba().InfoPage()->VicObjektu();
}

void T_Vypocet::ProcessMessages()
{
    QApplication::processEvents();
}

T_Vypocet02::T_Vypocet02(T_MainVyp* owner) : T_Vypocet(owner, 2) {}

T_Vypocet04::T_Vypocet04(T_MainVyp* owner) : T_Vypocet(owner, 4) {}

} // namespace kx
