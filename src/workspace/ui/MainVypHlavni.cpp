// The commands of the main window that the calculation window carries out.

#include "workspace/ui/MainVyp.h"

#include "core/ui/ControlBinding.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "report/ui/ReportEdit.h"
#include "workspace/ui/InfoStavbaPage.h"
#include "workspace/ui/StavbaPages.h"
#include "workspace/ui/VysledkyPage.h"
#include "workspace/ui/dialogs/Pracuji.h"

#include <QApplication>
#include <QComboBox>
#include <QLayout>
#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The box's tag selects the list to recalculate; a null box, or a tag that yields no list, ends
// the command before the cursor or the window is touched.
void T_MainVyp::RecalcObject(TJustListBox* box)
{
    tSeznam* list = box ? Seznam(ControlTag(box)) : nullptr;
    if (!list)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setUpdatesEnabled(false);
    // Declared before the document's write access, so on leaving, even by an exception, that
    // access ends first and only then does the window repaint and the cursor return.
    const auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        QApplication::restoreOverrideCursor();
    });
    auto zapis = ZapisDokumentu();
    list->Recalc();
    UpdateUseky();
}

// Lends the room panel of the rooms page to a window of its own and takes it back when that window
// hands it over.
void T_MainVyp::ShowAllMistnosti()
{
    // A closed window goes a little later; until then it no longer holds the panel.
    if (!JdouZobrazitMistnosti() || (fVsechnyMistnosti && fVsechnyMistnosti->isVisible()))
        return;
    QWidget* page = fPcMain->widget(pgMistnosti);
    QWidget* panel = page ? page->findChild<QWidget*>(u"pnMistnostXXX"_s) : nullptr;
    if (!panel)
        return;
    // The callback runs later, when the page or the panel may already be destroyed; these pointers
    // then read null, where plain ones would dangle.
    QPointer<QWidget> home(page), content(panel);
    fVsechnyMistnosti =
        ShowPanel(u"Všechny místnosti v objektu"_s, panel, fLbMistnosti, 0, 0, [home, content](T_TempForm*) {
            if (!home || !content)
                return;
            // Adding the panel to the page's layout also makes the page its parent again, so the
            // next call finds it there.
            home->layout()->addWidget(content);
            content->show();
        });
}

void T_MainVyp::JenRizikoClick()
{
    fVysledky->PrintUsek(cTiskJenRiziko);
}

void T_MainVyp::JenCestyClick()
{
    fVysledky->PrintUsek(cTiskJenCesty);
}

void T_MainVyp::JenOdstupyClick()
{
    fVysledky->PrintUsek(cTiskJenOdstupy);
}

void T_MainVyp::JenOdvetraniClick()
{
    fVysledky->PrintUsek(cTiskJenOdvetrani);
}

void T_MainVyp::NaplnCvicneTexty()
{
    TReportEdit* texty = fStavba->ReportEdit();
    if (!texty)
        return;
    // Any answer but Yes leaves the texts as they are.
    if (MsgBox(
            u"Informace"_s,
            u"Opravdu chcete naplnit všechny textové položky cvičnými texty?\r\n\nPOZOR Všechny texty budou přepsány!!!"_s,
            mbYesNo, mbNo, mbxQuery)
        != mrYes)
        return;
    {
        // The inner block ends before the closing message, so that message appears with the normal
        // cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        texty->FillDemoTexts(false);
        TInfoStavbaPage* info = fStavba->InfoPage();
        QComboBox* budovy = info->cbBudovy();
        if (info->VicObjektu() && budovy->count() > 0) {
            const int current = budovy->currentIndex();
            // The loop changes the selected building, so the guard puts back the earlier one and
            // reloads the editor. With three buildings and index 1 selected, the loop visits 0, 1
            // and 2, then the guard returns to 1.
            const auto back = qScopeGuard([&] {
                info->SelectBudova(current);
                texty->SetBudova(budovy->currentText());
                texty->LoadEditor();
            });
            for (int i = 0; i < budovy->count(); ++i) {
                info->SelectBudova(i);
                // The name is read from the combo box, so the building must be selected first.
                texty->SetBudova(budovy->currentText());
                texty->FillDemoTexts(true);
            }
        } else {
            // Without several buildings to step through, one filling is enough and no selection
            // needs restoring.
            texty->FillDemoTexts(true);
        }
    }
    MsgBox(u"Informace"_s, u"Hotovo, texty naplněny."_s, DefMsgButton, mbOK, mbxInformation);
}

} // namespace kx
