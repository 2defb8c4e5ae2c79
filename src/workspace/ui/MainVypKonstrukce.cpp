// The calculation window's commands that reuse rows of its construction tables in a compartment.
#include "workspace/ui/MainVyp.h"

#include "core/app/Exceptions.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"
#include "workspace/ui/editor/KonstrukceEditor.h"

#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

bool T_MainVyp::NewUseMaterial(int kind, const QString& guid)
{
    tPol* usek = Useky()->UsekByGUID(guid);
    if (!usek)
        return false;
    tStavbaPages* stavba = fStavba.get();
    const tUsePicker picker = [stavba](const QString& title, MemTable* konstrukce, MemTable* uzavery,
                                       QList<qint64>& chosenK, QList<qint64>& chosenU) {
        QStringList idsU, idsK;
        if (!Vyber(title, konstrukce, uzavery, idsU, idsK,
                   [stavba](const QString& g) { return stavba->NazevUseku(g); }))
            return false;
        for (const QString& id : idsK)
            chosenK.append(id.toLongLong());
        for (const QString& id : idsU)
            chosenU.append(id.toLongLong());
        return true;
    };
    try {
        // Copying many rows waits for no calculation: none runs meanwhile.
        auto zapis = ZapisDokumentu();
        return fStavba->Tables().NewUseMaterial(kind, usek->ReadGUID(), usek->Name, usek->NormaKontrukce(), picker);
    } catch (const EAbort&) {
        return false;
    } catch (const Exception& e) {
        MsgBox(u"Chyba"_s, e.message(), DefMsgButton, mbOK, mbxError);
        return false;
    }
}

bool T_MainVyp::NewUseMaterial(int kind)
{
    tPol* usek = Useky()->AktUsek();
    if (!usek)
        return false;
    const bool pridano = NewUseMaterial(kind, usek->ReadGUID());
    // The compartment's editor shows its constructions, the copied ones evaluated: also when
    // the page was shown already, which shows nothing anew by itself.
    if (T_Vypocet* editor = AktVypocet(usek->Norma)) {
        fPcMain->setCurrentIndex(pgUseky);
        editor->KonstrukceEditor()->GotoKonstrukce();
        if (pridano)
            editor->KonstrukceEditor()->UpdateAll();
    }
    return pridano;
}

void T_MainVyp::NewMaterial(bool closure, bool fromDatabase)
{
    // In the compartment's editor the rows are the shown compartment's; elsewhere they are
    // pattern rows of the construction's page.
    T_Vypocet* editor = fPcMain->currentIndex() == pgUseky ? AktivniEditor() : nullptr;
    if (editor && editor->Usek() && editor->pcUseky && editor->pcUseky->isVisible()) {
        editor->KonstrukceEditor()->GotoKonstrukce();
        if (fromDatabase)
            editor->KonstrukceEditor()->NewMaterial(false, true, closure);
        else
            editor->KonstrukceEditor()->NewEmptyMaterial(closure);
        return;
    }
    GotoKonstrukce();
    try {
        auto zapis = ZapisDokumentu();
        fStavba->KonstrukcePage()->AddRows(closure, fromDatabase);
    } catch (const EAbort&) {
    }
}

void T_MainVyp::GotoKonstrukce()
{
    fPcMain->setCurrentIndex(pgStavba);
    fPcStavba->setCurrentWidget(fStavba->KonstrukcePage());
}

} // namespace kx
