/*
 * Adds each family's own inputs to the common route page and installs its rules in the page's
 * hooks. The controls are built in the editor's named panels, and a user's change in a visible one
 * is reported through wZmena. From then on the page drives the rules: it calls PoTypu with the
 * route type, and for the first family also Prodlouzeni and PoAzVypoctu. The lambdas keep plain
 * pointers and references to editor, page and controls, so these must live as long as the hooks
 * can be called.
 */
#include "workspace/ui/editor/CestyRodiny.h"

#include "core/datafile/DataFile.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/base/Seznam.h"
#include "standards/StandardsTables.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/EditorControls.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QStringList kZmenitO25{u"beze změny"_s, u"snížit o 25 % (čl. 9.11.5 a)"_s, u"zvýšit o 25 % (čl. 9.11.5 b)"_s};
const QString kVu3 = u"snížení Vu/3 (čl.5.3.5.1b)"_s;

// Hides the label through its parent, so whatever else sits in that parent goes with it. A control
// without a label is switched alone.
void Ukaz(QWidget* control, bool visible)
{
    if (QLabel* label = tCestyPage::LabelOf(control))
        label->parentWidget()->setVisible(visible);
    control->setVisible(visible);
}

// Double clicks on the assembly-space field open its table as the button does.
class tDvojklik : public QObject
{
public:
    tDvojklik(QObject* parent, std::function<void()> action) : QObject(parent), fAction(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true consumes the double click, so the line edit does not also select a word.
        if (event->type() == QEvent::MouseButtonDblClick) {
            fAction();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fAction;
};

// The assembly space of the route variant from the table of assembly spaces.
void ShromProstClick(T_Vypocet& editor, TEditN* shromProst)
{
    tSeznam* varianty = editor.SeznamNebo(3);
    tPol* var = varianty ? varianty->AktPol() : nullptr;
    // Both the button and the double click end here, so the enabled state is checked once for
    // both. Without a current variant there is no section to store the choice in.
    if (!var || !shromProst->isEnabled())
        return;
    tDataFile& data = editor.Data();
    const QString section = var->Section();
    RResult r;
    QStringList vyber;
    // The picker stores the chosen rows under its key itself; on cancel nothing has been written
    // and the field keeps its text.
    if (!VyberZTabulky(data, section, u"Popis ShromProst"_s, *StandardsTables::instance().TabA1, r, vyber))
        return;
    // The field shows just the first chosen row, while the VP values come from the result for the
    // whole choice and the hint lists all rows. Picking X and Y shows X with the hint "X, Y".
    const QString first = vyber.value(0);
    shromProst->SetText(DejPopis(0, first) + u' ' + DejPopis(1, first));
    data.WriteFloat(section, u"shr.VP1"_s, r.VP1());
    data.WriteFloat(section, u"shr.VP2"_s, r.VP2());
    data.WriteFloat(section, u"shr.VP3"_s, r.VP3());
    shromProst->SetHint(ZalomitHint(vyber.join(u", "_s)));
    editor.wZmena(true);
}

} // namespace

// Both panels must exist before this call, and pnVarCesty2 needs a layout, because they are used
// without a check.
void PridejCesty02(T_Vypocet& editor, tCestyPage& page)
{
    QWidget* cesta = editor.Control(u"pnUnikCesta"_s);
    QComboBox* zmenit = tCestyPage::NewCombo(cesta, u"ZmenitO25"_s, u"Změna kapacity"_s, kZmenitO25, -1);
    QObject::connect(zmenit, &QComboBox::activated, &page, [&editor] { editor.wZmena(true); });

    QWidget* var2 = editor.Control(u"pnVarCesty2"_s);
    auto* csn31 = NewCheck(var2, u"CSN31"_s, u"ČSN 730831"_s);
    var2->layout()->addWidget(csn31);
    TEditN* shromProst = NewEdit(var2, u"ShromProst"_s, u"Shromažďovací prostor:"_s, etString);
    // NewEdit puts a float 0 into any field that is not an integer, so the string field is emptied
    // here.
    shromProst->SetText(QString());
    shromProst->setProperty("tag", 1);
    shromProst->SetReadOnly(true);
    shromProst->SetButton(true);
    shromProst->SetEditWidth(260);
    shromProst->setEnabled(false);
    var2->layout()->addWidget(shromProst);
    auto pick = [&editor, shromProst] { ShromProstClick(editor, shromProst); };
    QObject::connect(shromProst, &TEditN::buttonClicked, &page, pick);
    // The filter goes on the inner line edit, which receives the mouse events, and is owned by
    // shromProst.
    shromProst->Edit()->installEventFilter(new tDvojklik(shromProst, pick));

    // The clicked signal comes from the user's action; setChecked alone does not run this rule.
    QObject::connect(csn31, &QCheckBox::clicked, &page, [&editor, csn31, shromProst, zmenit] {
        shromProst->setEnabled(csn31->isChecked());
        // The index is taken before clear(), which resets it.
        const int before = zmenit->currentIndex();
        QStringList items = kZmenitO25;
        if (csn31->isChecked())
            items.append(kVu3);
        zmenit->clear();
        zmenit->addItems(items);
        // The choice survives if it still exists in the new list. With index 3 chosen, unchecking
        // the box leaves three items, 3 < 3 fails and the choice falls back to 0; index 1 stays 1,
        // and -1 becomes 0.
        zmenit->setCurrentIndex(before >= 0 && before < items.size() ? before : 0);
        editor.wZmena(true);
    });

    page.PoTypu = [zmenit](int typ) { Ukaz(zmenit, typ == 0 || typ == 1); };
    // The extensions exclude one another: d stands alone; c takes the neighbouring compartment.
    page.Prodlouzeni = [&page](QCheckBox* sender) {
        // Only checking a box excludes others; unchecking changes none of them. With a and b
        // checked, checking d clears both, and checking a again clears d.
        if (sender->isChecked()) {
            if (sender == page.ProdlouzeniD)
                for (QCheckBox* c : {page.ProdlouzeniA, page.ProdlouzeniB, page.ProdlouzeniC})
                    c->setChecked(false);
            else
                page.ProdlouzeniD->setChecked(false);
        }
        // Read after the exclusion above, so that checking d also disables the inputs that belong
        // to c.
        const bool c = page.ProdlouzeniC->isChecked();
        page.SousedniUsek->setEnabled(c);
        page.NeSousedniRiziko->setEnabled(c);
    };
    page.PoAzVypoctu = [&editor, &page] {
        // A read route keeps its stored a; the user's click takes the compartment's.
        tPol* usek = editor.Usek();
        if (!usek || !editor.inEdit() || !page.AzVypoctu->isChecked())
            return;
        // The compartment's section is the background calculation's while it runs.
        auto zapis = editor.Owner().ZapisDokumentu();
        // The stored a is taken over only when the compartment's zAu flag is set; otherwise the
        // field keeps its number.
        if (usek->ReadBool(klic02::zAu))
            page.A->SetFloat(usek->ReadFloat(klic::a));
    };
}

// Sets PoTypu alone, so the base extension rule stays in force for this family.
void PridejCesty04(T_Vypocet& editor, tCestyPage& page)
{
    QWidget* cesta = editor.Control(u"pnUnikCesta"_s);
    QComboBox* plocha =
        tCestyPage::NewCombo(cesta, u"PlochaNaOs"_s, u"Plocha na osobu:"_s,
                             {u"do dvou m2 na osobu"_s, u"dva a více m2 na osobu"_s, u"deset a více m2 na osobu"_s}, 1);
    auto* zrychleni = NewCheck(cesta, u"Zrychleni"_s, u"Použít zvýšení rychlosti pohybu osob o 25%"_s,
                               u"Viz. ČSN 730804 tabulka 17."_s);
    cesta->layout()->addWidget(zrychleni);
    // The index is the number in the text less one: index 0 is "typ 1", index 6 is "typ 7".
    QStringList typy;
    for (int i = 1; i <= 7; ++i)
        typy.append(u"typ %1"_s.arg(i));
    // Stored with the route and never shown.
    QComboBox* skupina = tCestyPage::NewCombo(cesta, u"SkupinaProvozu"_s, u"Skupina provozů:"_s, typy, 0);
    Ukaz(skupina, false);
    QObject::connect(plocha, &QComboBox::activated, &page, [&editor] { editor.wZmena(true); });
    QObject::connect(zrychleni, &QCheckBox::clicked, &page, [&editor] { editor.wZmena(true); });

    // Runs after the page's own type rules, so the hiding below has the last word whatever those
    // rules have shown. The gallery choice and the two tabs are hidden for every type.
    page.PoTypu = [&page, plocha, zrychleni, skupina](int typ) {
        const bool nechranena = typ == 0 || typ == 1;
        Ukaz(plocha, nechranena);
        zrychleni->setVisible(nechranena);
        Ukaz(skupina, false);
        Ukaz(page.TypPavlace, false);
        page.pcCestyExt->setTabVisible(page.pcCestyExt->indexOf(page.tsPavlace), false);
        page.pcCestyExt->setTabVisible(page.pcCestyExt->indexOf(page.tsExtEdit), false);
    };
}

} // namespace kx
