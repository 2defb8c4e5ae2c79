/*
 * Connects the room panel and the compartment page of an editor to the dialogs they open. Each
 * gets callbacks that fetch current data from the editor or the panel when called, run the dialog
 * and hand back its result. The callbacks hold plain pointers, so editor and panel must outlive
 * them.
 */
#include "workspace/ui/editor/EditorDialogs.h"

#include "core/app/AppIdentity.h"
#include "core/ui/EditN.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "workspace/ui/CalcWindow.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/DatabazeOtvoruDialog.h"
#include "workspace/ui/dialogs/Vybery.h"
#include "workspace/ui/dialogs/ZadaniSeznamu.h"
#include "workspace/ui/editor/MistnostPanel.h"
#include "workspace/ui/editor/Riziko04.h"
#include "workspace/ui/editor/UsekPage.h"
#include "workspace/ui/editor/Vypocet04.h"

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The openings database of the folder the settings name at the time of each call.
class tDatabazeOtvoruHostu : public IDatabazeOtvoru
{
public:
    QString VyberOtvor() override { return Service().VyberOtvor(); }
    void PridejOtvor(const QString& value) override { Service().PridejOtvor(value); }

private:
    static tDatabazeOtvoruService Service()
    {
        return tDatabazeOtvoruService(CalcWindowHost().DatabaseFolder(), AppDataPath());
    }
};

void JoinMistnost(T_Vypocet& editor, tMistnostPanel& panel)
{
    T_Vypocet* e = &editor;
    tMistnostPanel* p = &panel;
    // Each hook of the panel is filled only while empty, so one set earlier is kept and joining
    // twice changes nothing.
    if (!panel.fObsahDialog)
        panel.fObsahDialog = [e, p](const QString& section, double& pn, double& vp, double& an) {
            // Asked at each call, as the current compartment may have changed since joining;
            // without one the height passed is 0.
            tPol* usek = e->Usek();
            const double hsc = usek ? usek->ReadFloat(klic04::Hsc) : 0.0;
            // The callback receives pn, vp, an but the dialog is given pn, an, vp. All three are
            // doubles, so a mix-up would compile.
            return Zadani_Obsahu(e->Rodina(), e->rNorma(), e->Data(), pn, an, vp, p->PlochaM->GetFloat(), hsc,
                                 section);
        };
    if (!panel.fOsobyDialog)
        panel.fOsobyDialog = [e, p](const QString& section, int& persons) {
            return Zadani_Osob(e->rNorma(), e->Data(), section, persons, p->PlochaM->GetFloat());
        };
    if (!panel.fDatabaze)
        panel.fDatabaze = std::make_shared<tDatabazeOtvoruHostu>();
    // Goes through the panel's pointer at call time, so a database replaced later is the one used.
    if (!panel.fDatabazeOtvoru)
        panel.fDatabazeOtvoru = [p] { return p->fDatabaze ? p->fDatabaze->VyberOtvor() : QString(); };
}

void JoinUsek(T_Vypocet& editor, tUsekPage& page)
{
    T_Vypocet* e = &editor;
    // Unlike the panel's hooks, these setters are called without looking at what was set before.
    page.SetVyberUsek([](const QString& subject, const QString& current, const QList<tPolItem>& candidates) {
        std::vector<rKandidat> list;
        // A candidate without an object stays in the list with an empty GUID.
        for (const tPolItem& c : candidates)
            list.push_back({c.text, c.object ? c.object->ReadGUID() : QString()});
        return Vyber_Usek(subject, current, list);
    });
    page.SetZadaniOsob([](int norma, tDataFile& data, const QString& section, double plocha, int& osoby) {
        return Zadani_Osob(norma, data, section, osoby, plocha);
    });
    // The cast gives null for an editor of another family, which then gets no goods dialog.
    auto* rodina04 = dynamic_cast<T_Vypocet04*>(&editor);
    if (tRiziko04* riziko = rodina04 ? rodina04->Riziko() : nullptr; riziko && !riziko->fDialogZbozi)
        riziko->fDialogZbozi = [e](const QString& section, double& q, double& plochaPred, double& plocha) {
            // Here too the order differs: plocha goes before plochaPred.
            return Zadani_Obsahu45(e->Data(), q, plocha, plochaPred, section);
        };
}

} // namespace

// Call it once the panel and page exist: a missing one is skipped and not joined later.
void JoinEditorDialogs(T_Vypocet& editor)
{
    if (tMistnostPanel* panel = editor.MistnostPanel())
        JoinMistnost(editor, *panel);
    if (tUsekPage* page = editor.UsekPage())
        JoinUsek(editor, *page);
}

} // namespace kx
