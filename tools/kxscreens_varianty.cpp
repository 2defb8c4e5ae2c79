// Pictures of the editor's small dialogs: the naming of a new item (full and in a paste), the new
// variant of distances, routes and venting, and the coefficient dialogs.
#include "core/ui/EditN.h"
#include "standards/StandardsTables.h"
#include "workspace/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/Koeficienty.h"
#include "workspace/ui/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/Varianta.h"
#include "workspace/ui/editor/ControlFactory.h"
#include "kxscreens_widget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// A modal Execute shown for its picture, then cancelled.
template <typename Dialog>
bool SaveModal(Dialog& dlg, const QDir& out, const QString& name, const std::function<void()>& execute)
{
    // The result stays false unless the timer callback runs while the dialog is open, so an
    // Execute that returns early counts as a failed picture.
    bool ok = false;
    // The timer has to be set before execute(), because a modal call does not return until the
    // dialog ends; the callback then runs from the dialog's own event loop. With dlg as context
    // object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(50, &dlg, [&] {
        // Passing false hides the dialog instead of closing it, and reject() then gives it the
        // cancelled result.
        ok = kxscreens::SaveWidget(dlg, out, name, false);
        dlg.reject();
    });
    execute();
    return ok;
}

} // namespace

// Each dialog lives in its own block and is destroyed before the next is built. The results are
// joined with &=, which does not short-circuit, so one failed picture turns the result false but
// the later ones are still taken.
bool SaveVariantScreens(const QDir& out)
{
    using namespace kx;
    bool ok = true;
    {
        T_NovaPolozka dlg(u"Nová místnost"_s, u"Název místnosti"_s, false, nullptr);
        QString name = u"S 1.3  kuchyň"_s;
        bool series = false;
        ok &= SaveModal(dlg, out, u"nova-polozka"_s, [&] { dlg.Execute(name, series); });
    }
    {
        TCopyFlag copy;
        // The flag is set before the dialog receives its address, and it is declared first so that
        // it outlives the dialog.
        copy.StartCopy();
        T_NovaPolozka dlg(u"Nová místnost"_s, u"Název místnosti"_s, true, &copy);
        QString name = u"P1.02 kancelář"_s;
        bool series = true;
        ok &= SaveModal(dlg, out, u"nova-polozka-vkladani"_s, [&] { dlg.Execute(name, series); });
    }
    const QStringList rooms{u"kancelář"_s, u"sklad"_s, u"chodba"_s};
    {
        T_VariantaOdstupu dlg;
        // One name is already taken here, while the route and venting dialogs start from empty
        // lists.
        QStringList existing{u"pád"_s};
        ok &= SaveModal(dlg, out, u"varianta-odstupu"_s, [&] { dlg.Execute({0, 1, 2, 3, 6}, existing, rooms); });
    }
    {
        T_VariantaCesty dlg;
        QStringList existing;
        ok &= SaveModal(dlg, out, u"varianta-cesty"_s, [&] { dlg.Execute({0, 1, 3, 4, 5}, existing, rooms); });
    }
    {
        T_VariantaVetrani dlg;
        QStringList existing;
        ok &= SaveModal(dlg, out, u"varianta-vetrani"_s, [&] { dlg.Execute({0, 1}, existing, rooms); });
    }
    {
        // The coefficient dialogs need no Execute: SaveWidget shows them directly and, by default,
        // closes them afterwards.
        T_KoeficientC02 dlg;
        // click() acts like a user's click and emits the signals, so whatever is connected to the
        // choice reacts before the picture.
        ButtonGroup(dlg.Cx)->button(2)->click();
        ButtonGroup(dlg.c2t)->button(1)->click();
        ok &= kxscreens::SaveWidget(dlg, out, u"koeficient-c02"_s);
    }
    {
        T_KoeficientC04 dlg;
        dlg.dC1x->click();
        dlg.dC2x->click();
        ok &= kxscreens::SaveWidget(dlg, out, u"koeficient-c04"_s);
    }
    {
        T_KoeficientK4 dlg;
        ok &= kxscreens::SaveWidget(dlg, out, u"koeficient-k4"_s);
    }
    {
        T_KoeficientK7 dlg;
        ok &= kxscreens::SaveWidget(dlg, out, u"koeficient-k7"_s);
    }
    {
        T_KoeficientKp1 dlg(*StandardsTables::instance().TabKP1);
        dlg.ProcentoVodyProKp1->SetFloat(20);
        ok &= kxscreens::SaveWidget(dlg, out, u"koeficient-kp1"_s);
    }
    {
        T_SkladLatky dlg;
        ok &= kxscreens::SaveWidget(dlg, out, u"sklad-latky"_s);
    }
    return ok;
}
