#include "workspace/ui/StavbaPages.h"

#include "database/dmKalorix.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "workspace/TextStore.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/SkladTextuPanel.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

using namespace Qt::Literals::StringLiterals;

namespace kx {

tStavbaPages::tStavbaPages(T_MainVyp& window)
    : fW(window), fTables(*this), fBudovy([this](const QString& entry) {
          return tPol::Make<tBudova>(entry, &fW.Data(), nullptr, std::initializer_list<IEditorPanel*>{InfoPage()});
      })
{
}

tStavbaPages::~tStavbaPages()
{
    delete fKonstrukce.data();
    delete fInfo.data();
    delete fTexty.data();
}

TInfoStavbaPage* tStavbaPages::InfoPage()
{
    if (!fInfo) {
        fInfo = new TInfoStavbaPage(
            fBudovy,
            [this] {
                if (fW.EditActive() && !fW.Loading())
                    fW.wZmena(true);
            },
            [this] { return fW.Useky(); });
        fInfo->SetPrepocitejUseky([this] { fW.PrepocitejUseky(); });
    }
    if (!fInfo->Calculation)
        fInfo->Calculation = [this] { return &fW.Calculation(); };
    return fInfo;
}

TKonstrukcePage* tStavbaPages::KonstrukcePage()
{
    if (!fKonstrukce) {
        fKonstrukce = new TKonstrukcePage(
            fTables, DatabaseKonstrukcePicker(), [this] { return fBudovy.IsEmpty() ? QString() : fBudovy.aBudova().GUID(); },
            Tdm::Instance());
    }
    return fKonstrukce;
}

QWidget* tStavbaPages::TextyPage()
{
    if (fTexty)
        return fTexty;
    fTexty = new QWidget;
    fTexty->setObjectName(u"tsTEXTY"_s);
    auto* layout = new QHBoxLayout(fTexty);
    auto* splitter = new QSplitter(Qt::Horizontal, fTexty);
    layout->addWidget(splitter);
    auto* texts = new QLabel(u"Zde budou texty kapitol požárně bezpečnostního řešení."_s, splitter);
    texts->setObjectName(u"lbPoznamka"_s);
    texts->setAlignment(Qt::AlignCenter);
    texts->setWordWrap(true);
    auto* tools = new QWidget(splitter);
    tools->setObjectName(u"pnTools"_s);
    auto* v = new QVBoxLayout(tools);
    v->setContentsMargins(0, 0, 0, 0);
    if (Tdm* dm = Tdm::Instance()) {
        fStore = std::make_unique<tSkladTextu>(*dm);
        // No chapter editor is active yet: there is no selection to drop.
        fSklad = new TSkladTextuPanel(
            *fStore, [] { return QByteArray(); }, [](const QString& message) { CalcWindowHost().ShowHint(message); },
            tools);
        v->addWidget(fSklad);
    } else {
        auto* none = new QLabel(u"Zásobník textů není dostupný bez databáze."_s, tools);
        none->setWordWrap(true);
        v->addWidget(none);
    }
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    return fTexty;
}

TSkladTextuPanel* tStavbaPages::SkladTextu() const
{
    return fSklad;
}

QStringList tStavbaPages::Load(tDataFile& data)
{
    InfoPage()->Read(data);
    return fTables.Load(data);
}

void tStavbaPages::Save(tDataFile& data)
{
    InfoPage()->Write(data);
    fTables.Save(data);
}

namespace {

tUsek* UsekOf(const T_MainVyp& w, const QString& guid)
{
    return w.Useky() && !guid.isEmpty() ? dynamic_cast<tUsek*>(w.Useky()->UsekByGUID(guid)) : nullptr;
}

} // namespace

QString tStavbaPages::NazevUseku(const QString& guid) const
{
    auto cteni = fW.CteniDokumentu();
    tUsek* u = UsekOf(fW, guid);
    return u ? u->VisibleName() : QString();
}

QString tStavbaPages::NazevBudovy(const QString& guid) const
{
    auto cteni = fW.CteniDokumentu();
    for (tPol* b : fW.Budovy())
        if (b && SameGUID(b->GUID(), guid))
            return b->VisibleName();
    return QString();
}

int tStavbaPages::IndexUseku(const QString& guid) const
{
    return fW.Useky() ? fW.Useky()->IndexOfGUID(guid) : -1;
}

QString tStavbaPages::BudovaUseku(const QString& guid) const
{
    auto cteni = fW.CteniDokumentu();
    tUsek* u = UsekOf(fW, guid);
    tPol* b = u ? u->Budova() : nullptr;
    return b ? b->GUID() : QString();
}

int tStavbaPages::MaxSPB(const QString& guid1, const QString& guid2) const
{
    auto cteni = fW.CteniDokumentu();
    return fW.Useky() ? fW.Useky()->MaxSPB(guid1, guid2) : 0;
}

bool tStavbaPages::ZmenyAktivni() const
{
    return fW.EditActive() && !fW.Loading();
}

void tStavbaPages::KonstrukceZmeneny()
{
    fW.wZmena(true);
    if (T_Vypocet* editor = fW.AktivniEditor())
        editor->KonstrukceEditor()->RecalcSPB();
}

} // namespace kx
