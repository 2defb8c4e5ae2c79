#include "workspace/ui/Vypocet.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/UsekPage.h"

#include <QApplication>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

} // namespace

T_Vypocet::T_Vypocet(T_MainVyp* owner, int family) : QWidget(owner), fOwner(owner), fRodina(family), fNorma(family)
{
    setObjectName(family == 4 ? u"Vypocet04"_s : u"Vypocet02"_s);
    setWindowTitle(family == 4 ? u"Výpočet 04"_s : u"Výpočet 02"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    MainPc = new QTabWidget(this);
    MainPc->setObjectName(u"MainPc"_s);
    MainPc->tabBar()->hide();
    layout->addWidget(MainPc);

    tsUseky = AddPage(MainPc, u"tsUseky"_s, u"Požární úseky"_s);
    pnZadani = new QWidget(tsUseky);
    pnZadani->setObjectName(u"pnZadani"_s);
    tsUseky->layout()->addWidget(pnZadani);
    auto* zadani = new QVBoxLayout(pnZadani);
    zadani->setContentsMargins(0, 0, 0, 0);
    pcUseky = new QTabWidget(pnZadani);
    pcUseky->setObjectName(u"pcUseky"_s);
    zadani->addWidget(pcUseky);
    tsUsek = AddPage(pcUseky, u"tsUsek"_s, u"Požární riziko"_s);
    tsKonstrukce = AddPage(pcUseky, u"tsKonstrukce"_s, u"Konstrukce"_s);
    tsCesty = AddPage(pcUseky, u"tsCesty"_s, u"Únikové cesty"_s);
    tsOdstupy = AddPage(pcUseky, u"tsOdstupy"_s, u"Odstupy"_s);
    tsHasicaky = AddPage(pcUseky, u"tsHasicaky"_s, u"Protipožární zásah"_s);
    tsOdvetrani = AddPage(pcUseky, u"tsOdvetrani"_s, u"Odvětrání"_s);
    // Venting objects of older documents still bind and print; new input has no place.
    pcUseky->setTabVisible(pcUseky->indexOf(tsOdvetrani), false);

    tsMistnosti = AddPage(MainPc, u"tsMistnosti"_s, u"Místnosti"_s);
    pnMistnost = new QWidget(tsMistnosti);
    pnMistnost->setObjectName(u"pnMistnost"_s);
    tsMistnosti->layout()->addWidget(pnMistnost);
    auto* mistnost = new QVBoxLayout(pnMistnost);
    mistnost->setContentsMargins(0, 0, 0, 0);
    sxMistnost = new QScrollArea(pnMistnost);
    sxMistnost->setObjectName(u"sxMistnost"_s);
    // The room's controls belong to the room, never to the compartment around them.
    sxMistnost->setProperty("tag", -1);
    sxMistnost->setWidgetResizable(true);
    mistnost->addWidget(sxMistnost);
    sxMistnostBody = new QWidget;
    sxMistnostBody->setObjectName(u"sxMistnostBody"_s);
    new QVBoxLayout(sxMistnostBody);
    sxMistnost->setWidget(sxMistnostBody);

    fUsekPage = new tUsekPage(this, tsUsek);
    tsUsek->layout()->addWidget(fUsekPage);
    fMistnostPanel = new tMistnostPanel(this, sxMistnostBody);
    sxMistnostBody->layout()->addWidget(fMistnostPanel);
}

T_Vypocet::~T_Vypocet() = default;

void T_Vypocet::Create()
{
    if (fCreated)
        return;
    fCreated = true;
    CreateFamily();
    AssignImplic(Data(), this);
    SetNorma(fNorma);
}

void T_Vypocet::wNorma(int code)
{
    fNorma = code;
    SetNorma(code);
}

void T_Vypocet::SetNorma(int code)
{
    fNorma = code;
}

std::unique_ptr<tPol> T_Vypocet::CreateUsek(const QString& name)
{
    return NovyObjekt(this, fNorma, true, name, &fOwner->Data());
}

std::unique_ptr<tPol> T_Vypocet::CreateMistnost(const QString& name)
{
    return NovyObjekt(this, fNorma, false, name, &fOwner->Data());
}

void T_Vypocet::UpdatePage(int) {}

std::unique_ptr<tPol> T_Vypocet::NewUsek(const QString& name)
{
    return CreateUsek(name);
}

std::unique_ptr<tPol> T_Vypocet::NewMistnost(const QString& name)
{
    return CreateMistnost(name);
}

tDataFile& T_Vypocet::Data() const
{
    return fOwner->Data();
}

tPol* T_Vypocet::Usek() const
{
    return fOwner->Useky() ? fOwner->Useky()->AktUsek() : nullptr;
}

tPol* T_Vypocet::Mistnost() const
{
    return fOwner->Mistnosti() ? fOwner->Mistnosti()->AktPol() : nullptr;
}

bool T_Vypocet::inEdit() const
{
    return fOwner->EditActive();
}

void T_Vypocet::EditOn()
{
    fOwner->EditOn();
}

void T_Vypocet::EditOff()
{
    fOwner->EditOff();
}

void T_Vypocet::wZmena(bool changed)
{
    // Loading fires the click handlers too; only user changes count.
    if (inEdit())
        fOwner->wZmena(changed);
}

IVypocet* T_Vypocet::Soused()
{
    return fRodina == 4 ? fOwner->AktVypocet(2) : fOwner->AktVypocet(4);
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

} // namespace kx
