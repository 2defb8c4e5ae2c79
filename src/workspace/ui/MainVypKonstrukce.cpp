// The calculation window's commands that reuse rows of its construction tables in a compartment.
#include "workspace/ui/MainVyp.h"

#include "core/app/Exceptions.h"
#include "core/ui/MsgBox.h"
#include "model/base/Objekty.h"
#include "workspace/ui/KonstrukcePage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/VyberKonstrukce.h"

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
    // The compartment's editor shows its constructions.
    if (T_Vypocet* editor = AktVypocet(usek->Norma)) {
        fPcMain->setCurrentIndex(pgUseky);
        editor->pcUseky->setCurrentWidget(editor->tsKonstrukce);
    }
    return pridano;
}

void T_MainVyp::NewMaterial(bool closure, bool fromDatabase)
{
    try {
        auto zapis = ZapisDokumentu();
        fStavba->KonstrukcePage()->AddRows(closure, fromDatabase);
    } catch (const EAbort&) {
    }
}

} // namespace kx
