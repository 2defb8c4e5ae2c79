// Pictures of the fire-risk page of the ČSN 73 0802 editor: a compartment of the example document
// under each standard of the family, and the simplified input of a family house.
#include "core/ui/ControlBinding.h"
#include "model/base/Objekty.h"
#include "model/common/Useky.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/editor/Vypocet02.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

#include <functional>

using namespace Qt::Literals::StringLiterals;

bool SaveFireRiskScreens(kx::T_MainVyp& doc, const std::function<bool(const QString&)>& save)
{
    doc.pcMain()->setCurrentIndex(kx::T_MainVyp::pgUseky);
    auto* editor = dynamic_cast<kx::T_Vypocet02*>(doc.AktVypocet(2));
    kx::tPol* usek = doc.Useky() ? doc.Useky()->AktUsek() : nullptr;
    if (!editor || !usek)
        return false;
    editor->pcUseky->setCurrentIndex(0);
    const auto show = [&](int code) {
        editor->wNorma(code);
        doc.EditOff();
        kx::WorkControls(doc.Data(), false, editor->pnZadani, usek->Section());
        doc.EditOn();
        QApplication::processEvents();
    };
    bool ok = true;
    const struct
    {
        int code;
        const char16_t* name;
    } codes[] = {{2, u"0802"}, {33, u"0833"}, {35, u"0835"}, {342, u"0834"}};
    for (const auto& c : codes) {
        show(c.code);
        ok &= save(u"dokument-useky-riziko-%1"_s.arg(QString::fromUtf16(c.name)));
    }
    // A family house: the building's type, then the simplified calculation chosen.
    if (auto* typ = doc.findChild<QComboBox*>(u"TypObjektuStavby"_s)) {
        const int was = typ->currentIndex();
        typ->setCurrentIndex(2);
        show(33);
        // Shown, not changed: closing the window later asks nothing.
        doc.EditOff();
        editor->ZjednodusenyVypocet->click();
        doc.EditOn();
        QApplication::processEvents();
        ok &= save(u"dokument-useky-riziko-rodinny-dum"_s);
        typ->setCurrentIndex(was);
    }
    show(usek->Norma);
    return ok;
}
