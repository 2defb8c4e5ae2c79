/*
 * Builds the numbered lists of the fire-compartment editor, with their buttons and popup menus,
 * and carries out their commands. A list's number ties its row in kSeznamy to its box, its menu
 * and its model list. Lists 4, 5, 7, 9 and 10 hang on the current item of the list one lower, so a
 * selection decides which list the next number means. Commands that change the model hold the
 * object from ZapisDokumentu for their scope, mostly work between EditOff and EditOn, and report
 * with wZmena(true) once something has changed. An EAbort is a quiet cancel and usually ends in
 * the command that caused it.
 */
#include "workspace/ui/editor/EditorLists.h"

#include "core/app/Exceptions.h"
#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/ui/JustListBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ShowForm.h"
#include "model/base/Klice.h"
#include "model/base/ModelContext.h"
#include "model/common/Mistnost.h"
#include "model/common/Usek.h"
#include "model/common/Useky.h"
#include "model/common/Varianta.h"
#include "workspace/standards/Normy.h"
#include "workspace/ui/MainVyp.h"
#include "workspace/ui/SeznamyOkna.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/dialogs/Varianta.h"
#include "workspace/ui/editor/CestyPage.h"
#include "workspace/ui/editor/EditorPieces.h"
#include "workspace/ui/editor/VetraniPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The object names are lookup keys: boxes, buttons and menus are found again by them, so a name
// changed here must change wherever it is looked up. The four captions stand in the order new,
// copy, delete, rename. Number 2 has no row because the compartments have no box in this editor,
// and row 1 has no captions because MistnostiUsekuPanel builds that menu itself.
const tSeznamDef kSeznamy[] = {
    {1, u"MistnostiU", u"%d místnost", u"&Místnosti:", u"sbMiU", u"Nová místnost", u"mnMistnosti", {}},
    {3, u"lbVariantyCesty", u"", u"&Varianty:", u"sbNewVariantaC", u"Nová varianta", u"mnVariantyCesty",
     {u"&Nová varianta cesty...", u"&Kopie varianty cesty...", u"&Odstranit variantu cesty...",
      u"&Přejmenovat variantu cesty..."}},
    {4, u"lbCesty", u"%d. úniková cesta", u"&Cesty:", u"sbNewCesta", u"Nová cesta", u"mnCesty",
     {u"&Nová", u"&Kopie...", u"&Odstranit...", u"&Přejmenovat..."}},
    {5, u"lbUsekyCesty", u"%d. úsek", u"Ú&seky:", u"sbNewUsekCesty", u"Nový úsek cesty", u"mnUsekyCesty",
     {u"&Nový úsek cesty...", u"&Kopie úseku cesty...", u"&Odstranit úsek cesty...", u"&Přejmenovat úsek cesty..."}},
    {6, u"lbVariantyOdstupu", u"", u"&Varianty:", u"sbNewVariantaO", u"Nová varianta odstupu", u"mnVariantyOdstupu",
     {u"&Nová varianta odstupu...", u"&Kopírovat variantu odstupu...", u"&Odstranit variantu odstupu...",
      u"&Přejmenovat variantu odstupu..."}},
    {7, u"lbOdstupy", u"%d. odstup", u"&Odstupy:", u"sbNewOdstup", u"Nový odstup", u"mnOdstupy",
     {u"&Nový", u"&Kopie", u"&Odstranit...", u"&Přejmenovat..."}},
    {8, u"lbVarVetrani", u"", u"&Varianty:", u"sbNewVarVetrani", u"Nová varianta odvětrání", u"mnVarVetrani",
     {u"&Nová varianta odvětrávání...", u"&Kopírovat variantu odvětrávání...", u"&Odstranit variantu odvětrávání...",
      u"&Přejmenovat variantu odvětrávání..."}},
    {9, u"lbVetrani", u"%d. kouřový úsek", u"K.&úseky:", u"sbNewVetrani", u"Nová plocha kouřového úseku", u"mnVetrani",
     {u"&Nová", u"&Kopie", u"&Odstranit...", u"&Přejmenovat..."}},
    {10, u"lbPlochyKU", u"%d. sekce", u"Sekce:", u"sbNewPlochaKU", u"Nová sekce KU", u"mnPlochyKU",
     {u"&Nová sekce KU...", u"&Kopie sekce KU...", u"&Odstranit sekci KU...", u"&Přejmenovat sekci KU..."}},
};

// The variants are named and typed by the variant dialog.
bool JeVarianta(int number)
{
    // These numbers head the three chains 3-4-5, 6-7 and 8-9-10; the lists behind them are created
    // without a dialog.
    return number == 3 || number == 6 || number == 8;
}

// No length is passed, so the text must end in a zero character.
QString S(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// Makes an empty named panel with a vertical layout and no margins, into which inputs are added
// later through layout(). Tag 0 means that no tag property is set at all, which differs from a tag
// holding 0.
QWidget* Kontejner(QWidget* parent, const QString& name, int tag)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    if (tag != 0)
        w->setProperty("tag", tag);
    // A layout constructed with a widget installs itself there, so layout() is not null from here
    // on.
    new QVBoxLayout(w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    return w;
}

QLabel* VysledkovyPanel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Results belong to their object, never to the compartment.
    label->setProperty("tag", -1);
    label->setWordWrap(false);
    // Keeps the strip from collapsing while it has no text.
    label->setMinimumHeight(22);
    label->setAutoFillBackground(true);
    return label;
}

// The object name lets the popup code find the action again with findChild, and the tag carries
// the number of its list.
QAction* Polozka(QMenu* menu, const QString& caption, int number, const char* name)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    a->setProperty("tag", number);
    return a;
}

// A list with its header, its new-item button and its popup menu.
QWidget* Sloupec(T_Vypocet& editor, QWidget* parent, int number, const QString& panelName)
{
    // The number must have a row in kSeznamy; any other would give a column whose widgets have no
    // usable names.
    const tSeznamDef& def = SeznamDef(number);
    auto* panel = new QWidget(parent);
    panel->setObjectName(panelName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* head = new QHBoxLayout;
    auto* label = new QLabel(S(def.header), panel);
    auto* button = new QToolButton(panel);
    button->setObjectName(S(def.button));
    button->setProperty("tag", number);
    button->setText(u"+"_s);
    button->setToolTip(S(def.hint));
    head->addWidget(label, 1);
    head->addWidget(button);
    layout->addLayout(head);

    auto* box = new TJustListBox(panel);
    box->setObjectName(S(def.box));
    box->setProperty("tag", number);
    box->NewItemName = S(def.newName);
    box->SetEditable(true);
    if (number == 1)
        box->setItemDelegate(new tMistnostiUsekuDelegate(box));
    // With a buddy set, the letter marked by & in the header moves the focus to the list.
    label->setBuddy(box);
    layout->addWidget(box, 1);

    // The menu belongs to the editor and not to the column, so editor.findChild can reach it even
    // before the column is placed in a page.
    auto* menu = new QMenu(&editor);
    menu->setObjectName(S(def.menu));
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // The requested position is in viewport coordinates, hence the mapping from the viewport and
    // not from the box.
    QObject::connect(box, &QWidget::customContextMenuRequested, menu,
                     [box, menu](const QPoint& at) { menu->popup(box->viewport()->mapToGlobal(at)); });

    // Rooms need commands of their own, because adding or removing one also changes the
    // compartment it belongs to. The branch returns before the general actions, which would read
    // the empty captions of row 1.
    if (number == 1) {
        QObject::connect(button, &QToolButton::clicked, &editor, [&editor] { editor.NovaMistnost(); });
        box->SetCanInsert(true);
        box->SetCanDelete(true);
        // The editor does the whole insertion itself. The EAbort thrown afterwards leaves the hook
        // as a cancel, so the box does not go on to insert an item of its own.
        box->OnBeforeInsert = [&editor](QObject*) {
            editor.NovaMistnost();
            throw EAbort();
        };
        box->OnBeforeDelete = [&editor](QObject*) {
            editor.OdstranMistnost();
            throw EAbort();
        };
        return panel;
    }
    QAction* acNew = Polozka(menu, S(def.captions[0]), number, "acNew");
    QAction* acCopy = Polozka(menu, S(def.captions[1]), number, "acCopy");
    QAction* acDel = Polozka(menu, S(def.captions[2]), number, "acDel");
    QAction* acRen = Polozka(menu, S(def.captions[3]), number, "acRen");
    // The number is captured by value because it is a parameter that is gone when the action
    // fires. The editor is the context object, so the connection ends with it.
    QObject::connect(acCopy, &QAction::triggered, &editor, [&editor, number] { editor.DuplikujPol(number); });
    QObject::connect(acDel, &QAction::triggered, &editor, [&editor, number] { editor.DeletePol(number); });
    QObject::connect(acRen, &QAction::triggered, &editor, [&editor, number] { editor.RenamePol(number); });
    box->SetCanDelete(true);
    // Same pattern as for the rooms: the command does the work and the EAbort stops the box from
    // removing the row as well.
    box->OnBeforeDelete = [&editor, number](QObject*) {
        editor.DeletePol(number);
        throw EAbort();
    };
    // One way in for the menu, the button and the box's insert key hook, so that the three cannot
    // drift apart. Variants must go through the dialog, since they need a name and a kind before
    // they exist.
    const auto nova = [&editor, number] {
        if (JeVarianta(number))
            editor.NovaVarianta(number);
        else
            editor.NewItem(number);
    };
    QObject::connect(acNew, &QAction::triggered, &editor, nova);
    QObject::connect(button, &QToolButton::clicked, &editor, nova);
    box->SetCanInsert(true);
    // Captures a copy of nova, since the local one ends with this function while the hook stays
    // with the box.
    box->OnBeforeInsert = [nova](QObject*) {
        nova();
        throw EAbort();
    };
    return panel;
}

// The page: a splitter of the list row (kept by its height) over the inputs.
QWidget* Stranka(QWidget* page, const QString& listsName, QSplitter*& lists)
{
    // The page must already have a layout. The function returns the panel for the inputs and hands
    // the row for the lists back through the reference, so the caller fills both.
    auto* split = new QSplitter(Qt::Vertical, page);
    page->layout()->addWidget(split);
    // Created without a parent; adding it to the outer splitter gives it one.
    lists = new QSplitter(Qt::Horizontal);
    lists->setObjectName(listsName);
    split->addWidget(lists);
    auto* inputs = new QWidget;
    new QVBoxLayout(inputs);
    inputs->layout()->setContentsMargins(0, 0, 0, 0);
    split->addWidget(inputs);
    split->setStretchFactor(1, 1);
    return inputs;
}

} // namespace

// Returns the row for a number, or an empty definition when there is none, as for number 2. Both
// results have static storage, so the reference stays valid. ListBoxOf recognises the empty one by
// its number 0.
const tSeznamDef& SeznamDef(int number)
{
    static const tSeznamDef none;
    for (const tSeznamDef& d : kSeznamy)
        if (d.number == number)
            return d;
    return none;
}

// Builds the room column and fills its menu by hand, since the room commands go beyond the four
// general ones. PopupMistnosti later finds these actions by the names given here and sets their
// state.
QWidget* MistnostiUsekuPanel(T_Vypocet& editor, QWidget* parent)
{
    QWidget* panel = Sloupec(editor, parent, 1, u"pnMistnostiU"_s);
    panel->setMinimumWidth(160);
    panel->setMaximumWidth(260);
    // Sloupec has just created this menu as a child of the editor, so the column must be built
    // before the search.
    QMenu* menu = editor.findChild<QMenu*>(u"mnMistnosti"_s);
    QMenu* pridat = menu->addMenu(u"&Přidat místnost"_s);
    pridat->setObjectName(u"mnPridatMistnost"_s);
    // Must stay the first action of the submenu: NaplnPridatMistnost keeps index 0 and replaces
    // what follows.
    QAction* nova = Polozka(pridat, u"Nová místnost..."_s, 1, "mnNovaMistnost");
    QObject::connect(nova, &QAction::triggered, &editor, [&editor] { editor.NovaMistnost(); });
    // Refilled at each opening, because the rooms on offer change while the editor is in use.
    QObject::connect(pridat, &QMenu::aboutToShow, &editor, [&editor, pridat] { editor.NaplnPridatMistnost(pridat); });
    QAction* upravit = Polozka(menu, u"&Upravit místnosti..."_s, 1, "mnUpravitMistnosti");
    QObject::connect(upravit, &QAction::triggered, &editor, [&editor] { editor.UpravitMistnosti(); });
    QAction* kopie = Polozka(menu, u"&Kopie místnosti"_s, 1, "mnKopieMistnosti");
    QObject::connect(kopie, &QAction::triggered, &editor, [&editor] { editor.DuplikujPol(1); });
    QAction* odstranit = Polozka(menu, u"&Odstranit místnost..."_s, 1, "mnOdstranitMistnost");
    QObject::connect(odstranit, &QAction::triggered, &editor, [&editor] { editor.OdstranMistnost(); });
    QAction* prejmenovat = Polozka(menu, u"Př&ejmenovat místnost..."_s, 1, "mnRenM");
    QObject::connect(prejmenovat, &QAction::triggered, &editor, [&editor] { editor.RenamePol(1); });
    menu->addSeparator();
    QAction* vyradit = Polozka(menu, u"&Vyřadit z úseku"_s, 1, "mnVyraditZUseku");
    QObject::connect(vyradit, &QAction::triggered, &editor, [&editor] { editor.VyraditZUseku(); });
    QAction* pouzit = Polozka(menu, u"&Použít pro celý úsek"_s, 1, "mnPouzitProUsek");
    // A click flips the mark by itself; PopupMistnosti sets it again from the room when the menu
    // is prepared.
    pouzit->setCheckable(true);
    QObject::connect(pouzit, &QAction::triggered, &editor, [&editor] { editor.PouzitProCelyUsek(); });
    QAction* novyUsek = Polozka(menu, u"Vytvořit &nový úsek s označenou místností"_s, 1, "mnNovyUsekSMistnosti");
    QObject::connect(novyUsek, &QAction::triggered, &editor, [&editor] { editor.Owner().NovyUsekSMistnosti(); });
    menu->addSeparator();
    QAction* setridit = Polozka(menu, u"Setřídit seznam"_s, 1, "mnSetriditMistnosti");
    QObject::connect(setridit, &QAction::triggered, &editor, [&editor] { editor.SetriditMistnosti(); });
    return panel;
}

// Lays out the route page: lists 3, 4 and 5 from left to right in the order they depend on each
// other, and below them the containers for the inputs and the result. The containers stay empty
// here and are reached later by their object names.
void VytvorStrankuCest(T_Vypocet& editor, QWidget* page)
{
    QSplitter* lists = nullptr;
    QWidget* inputs = Stranka(page, u"pnCesty"_s, lists);
    lists->addWidget(Sloupec(editor, lists, 3, u"pnVariantyCesty"_s));
    lists->addWidget(Sloupec(editor, lists, 4, u"pnSeznamCest"_s));
    lists->addWidget(Sloupec(editor, lists, 5, u"pnUsekyCesty"_s));
    QWidget* var = Kontejner(inputs, u"pnVarCesty"_s, -1);
    var->layout()->addWidget(Kontejner(var, u"pnVarCesty2"_s, 0));
    inputs->layout()->addWidget(var);
    inputs->layout()->addWidget(Kontejner(inputs, u"pnUnikCesta"_s, -1));
    auto* ext = new QTabWidget(inputs);
    ext->setObjectName(u"pcCestyExt"_s);
    ext->setProperty("tag", -1);
    // Starts hidden, so nothing of it shows until other code turns it on.
    ext->setVisible(false);
    inputs->layout()->addWidget(ext);
    inputs->layout()->addWidget(Kontejner(inputs, u"pnCesta"_s, -1));
    inputs->layout()->addWidget(VysledkovyPanel(inputs, u"pnVysledkuCesty"_s));
    // The stretch takes the spare height and keeps the inputs at the top. The cast holds because
    // Stranka gives this panel a QVBoxLayout.
    static_cast<QVBoxLayout*>(inputs->layout())->addStretch(1);
}

// Same plan as the route page with the two lists 6 and 7. The inputs of the item sit in a tab
// widget inside pnOdstup, so hiding that panel, as AfterDelete does, hides the tabs with it.
void VytvorStrankuOdstupu(T_Vypocet& editor, QWidget* page)
{
    QSplitter* lists = nullptr;
    QWidget* inputs = Stranka(page, u"pnOdstupy"_s, lists);
    lists->addWidget(Sloupec(editor, lists, 6, u"pnVariantyOdstupu"_s));
    lists->addWidget(Sloupec(editor, lists, 7, u"pnSeznamOdstupu"_s));
    inputs->layout()->addWidget(Kontejner(inputs, u"pnVarOdstupu"_s, -1));
    QWidget* odstup = Kontejner(inputs, u"pnOdstup"_s, -1);
    auto* pc = new QTabWidget(odstup);
    pc->setObjectName(u"pcOdstupy"_s);
    odstup->layout()->addWidget(pc);
    inputs->layout()->addWidget(odstup);
    inputs->layout()->addWidget(VysledkovyPanel(inputs, u"pnVysledekOdstupu"_s));
    static_cast<QVBoxLayout*>(inputs->layout())->addStretch(1);
}

// Same plan again for lists 8, 9 and 10. Data of the smoke compartment, the tabs and data of its
// section share the panel pnVetrani, so AfterDelete can hide them together when one of the three
// lists is empty.
void VytvorStrankuVetrani(T_Vypocet& editor, QWidget* page)
{
    QSplitter* lists = nullptr;
    QWidget* inputs = Stranka(page, u"pnOdvetrani"_s, lists);
    lists->addWidget(Sloupec(editor, lists, 8, u"pnVarOdvetrani"_s));
    lists->addWidget(Sloupec(editor, lists, 9, u"pnSeznamVetrani"_s));
    lists->addWidget(Sloupec(editor, lists, 10, u"pnSeznamPlochKU"_s));
    inputs->layout()->addWidget(Kontejner(inputs, u"pnVarVetrani"_s, -1));
    QWidget* vetrani = Kontejner(inputs, u"pnVetrani"_s, -1);
    vetrani->layout()->addWidget(Kontejner(vetrani, u"pnDataCelehoKU"_s, 0));
    auto* pc = new QTabWidget(vetrani);
    pc->setObjectName(u"pcVetrani"_s);
    vetrani->layout()->addWidget(pc);
    vetrani->layout()->addWidget(Kontejner(vetrani, u"pnDataPlochyKU"_s, -1));
    inputs->layout()->addWidget(vetrani);
    inputs->layout()->addWidget(VysledkovyPanel(inputs, u"pnVysledekVetrani"_s));
    static_cast<QVBoxLayout*>(inputs->layout())->addStretch(1);
}

// --- The lists of the editor ---

namespace {

// The list below the current item of a list (the routes of the current route variant, ...).
tSeznam* Polozky(tSeznam* list)
{
    // A null list, a list without a current item and an item of another type all end in null.
    // Routes and smoke compartments must pass this cast too, otherwise lists 5 and 10 could not be
    // reached.
    auto* owner = list ? dynamic_cast<tVarianta*>(list->AktPol()) : nullptr;
    return owner ? owner->Polozky() : nullptr;
}

// A list that does not exist counts as empty, so callers need one test for both cases.
int Pocet(tSeznam* list)
{
    return list ? list->Count() : 0;
}

} // namespace

// Finds the model list for a number, or null. A dependent list is resolved through its
// predecessors: 5 asks for 4, which asks for 3, which comes from the compartment. If one of them
// has no current item, the result is null. The answer follows the selection, so ask again after an
// item changes instead of keeping the pointer.
tSeznam* T_Vypocet::SeznamNebo(int number)
{
    auto* usek = dynamic_cast<tUsek*>(Usek());
    switch (number) {
    case 1:
        return Mistnosti();
    case 2:
        return Useky();
    case 3:
        return usek ? &usek->VCesty() : nullptr;
    case 6:
        return usek ? &usek->VOdstupu() : nullptr;
    case 8:
        return usek ? &usek->VVetrani() : nullptr;
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
        return Polozky(SeznamNebo(number - 1));
    default:
        return nullptr;
    }
}

// The strict form of SeznamNebo. A number outside 1 to 10 is a programming error and is reported;
// a list that merely does not exist at the moment raises EAbort, which callers catch as a quiet
// end.
tSeznam& T_Vypocet::Seznam(int number)
{
    if (number < 1 || number > 10)
        KX_THROW(Exception, Format(u"Neznámý seznam (%d)!", {number}));
    tSeznam* list = SeznamNebo(number);
    if (!list)
        throw EAbort();
    return *list;
}

// Null for a number without a definition, such as 2, and the result of the lookup by name
// otherwise. Callers must test it.
TJustListBox* T_Vypocet::ListBoxOf(int number) const
{
    const tSeznamDef& def = SeznamDef(number);
    return def.number ? ControlAs<TJustListBox>(S(def.box)) : nullptr;
}

// The vector is indexed by list number and may be shorter than the highest number, hence the range
// test.
QMenu* T_Vypocet::MenuOf(int number) const
{
    return number >= 0 && number < int(fMenus.size()) ? fMenus[number] : nullptr;
}

// The room comes from the selected row of the box, which shows the compartment's rooms, and not
// from the current item of Mistnosti(). The two can differ until GoToMistnost brings them
// together.
tPol* T_Vypocet::AktMistnost()
{
    TJustListBox* box = ListBoxOf(1);
    if (!box || box->currentRow() < 0)
        return nullptr;
    return static_cast<tPol*>(box->ItemObject(box->currentRow()));
}

// Makes the list show its current item. The inner block ends before InitButtons, so editing is on
// again by then; the guard also turns it on when ChangePol throws, in which case the buttons are
// left as they were.
void T_Vypocet::ChangeSeznam(tSeznam& list)
{
    EditOff();
    {
        auto on = qScopeGuard([this] { EditOn(); });
        list.ChangePol();
    }
    InitButtons();
}

// A route section can exist only under a route, so without routes its button and its menu command
// are both disabled. The route inputs need at least one route and one section to be visible.
void T_Vypocet::InitButtons()
{
    if (fCestyPage)
        fCestyPage->UkazPanely();
    const bool cesty = Pocet(SeznamNebo(4)) > 0;
    if (QWidget* pnCesta = Control(u"pnCesta"_s))
        pnCesta->setVisible(cesty && Pocet(SeznamNebo(5)) > 0);
    if (QWidget* button = Control(u"sbNewUsekCesty"_s))
        button->setEnabled(cesty);
    if (QMenu* menu = MenuOf(5))
        if (QAction* a = menu->findChild<QAction*>(u"acNew"_s))
            a->setEnabled(cesty);
}

namespace {

// Empties the boxes on screen and leaves the model lists alone. Numbers whose box is not found are
// passed over.
void Vyprazdni(T_Vypocet& editor, std::initializer_list<int> numbers)
{
    for (int n : numbers)
        if (TJustListBox* box = editor.ListBoxOf(n))
            box->clear();
}

} // namespace

void T_Vypocet::ClearCesty()
{
    Vyprazdni(*this, {3, 4, 5});
}

void T_Vypocet::ClearOdstupy()
{
    Vyprazdni(*this, {6, 7});
}

void T_Vypocet::ClearVetrani()
{
    Vyprazdni(*this, {8, 9, 10});
}

// Reacts to a new selection in a list. The user flag is true for a real click and decides,
// together with the page on show, whether the result is calculated now or only marked as stale.
// With the route page in front, a selection made by code in list 7 just sets mark 2, and
// VypocetStranky does the work when that page is opened.
void T_Vypocet::SeznamClick(int number, bool user)
{
    // Changing the item writes the one shown before into the document.
    auto zapis = Owner().ZapisDokumentu();
    try {
        if (number == 1) {
            GoToMistnost(AktMistnost());
            return;
        }
        // Throws EAbort when the list does not exist, which skips the rest and ends in the empty
        // handler below.
        ChangeSeznam(Seznam(number));
        if (number == 8 && fVetraniPage)
            fVetraniPage->KontrolaPrivodu();
        // Shown from two smoke compartments up: a count of 2 shows it, a count of 1 hides it.
        if (number == 9 && fVetraniPage)
            fVetraniPage->DIN_OPEN->setVisible(Pocet(SeznamNebo(9)) > 1);
        // A result is calculated where it shows: at once for a click or on its page, else when
        // its page is shown next (the lists also select as a compartment is read or recalculated).
        const QWidget* page = number <= 5 ? tsCesty : number <= 7 ? tsOdstupy : tsOdvetrani;
        const bool now = user || pcUseky->currentWidget() == page;
        // Variant lists calculate nothing here, so 3, 6 and 8 fall to the default. The cast to
        // void gives both branches of the conditional the same type.
        switch (number) {
        case 4:
        case 5:
            now ? VypocetCesty() : void(fZastaraleVysledky |= 1);
            break;
        case 7:
            now ? VypocetOdstupu() : void(fZastaraleVysledky |= 2);
            break;
        case 9:
        case 10:
            now ? VypocetVetrani() : void(fZastaraleVysledky |= 4);
            break;
        default:
            break;
        }
    } catch (const EAbort&) {
    }
}

// Calculates the stale result of the page being shown. Each result page has its own bit: 1 for
// routes, 2 for lists 6 and 7, 4 for venting. With marks 5 and the route page opened, the mask
// finds 1, leaves 4 and calculates the routes alone.
void T_Vypocet::VypocetStranky(int index)
{
    const QWidget* page = pcUseky->widget(index);
    const int bit = page == tsCesty ? 1 : page == tsOdstupy ? 2 : page == tsOdvetrani ? 4 : 0;
    // A page without a result has bit 0, so it also leaves here.
    if (!(fZastaraleVysledky & bit))
        return;
    // Cleared before the calculation, so a mark set while it runs is not lost.
    fZastaraleVysledky &= ~bit;
    if (bit == 1)
        VypocetCesty();
    else if (bit == 2)
        VypocetOdstupu();
    else
        VypocetVetrani();
}

// Brings the page in line after a deletion. Inputs and result stay visible only while each list of
// the chain has an item, and boxes whose parent item is gone are emptied, since their model list
// can no longer be reached.
void T_Vypocet::AfterDelete(int number)
{
    auto viditelne = [this](const QString& panel, const QString& result, bool on) {
        if (QWidget* w = Control(panel))
            w->setVisible(on);
        if (QWidget* w = Control(result))
            w->setVisible(on);
    };
    auto prazdny = [this](int n) {
        if (TJustListBox* box = ListBoxOf(n))
            box->clear();
    };
    if (number >= 3 && number <= 5) {
        // The counts depend on each other: without a variant the routes count 0, and without a
        // route so do their sections. Deleting the last variant therefore gives 0, 0, 0 and
        // empties boxes 5 and 4.
        const int v = Pocet(SeznamNebo(3)), c = Pocet(SeznamNebo(4)), u = Pocet(SeznamNebo(5));
        if (fCestyPage)
            fCestyPage->UkazPanely();
        viditelne(u"pnCesta"_s, u"pnVysledkuCesty"_s, v && c && u);
        if (!v || !c)
            prazdny(5);
        if (!v)
            prazdny(4);
    } else if (number == 6 || number == 7) {
        const int v = Pocet(SeznamNebo(6)), o = Pocet(SeznamNebo(7));
        viditelne(u"pnOdstup"_s, u"pnVysledekOdstupu"_s, v && o);
        if (!v)
            prazdny(7);
    } else if (number >= 8 && number <= 10) {
        const int v = Pocet(SeznamNebo(8)), k = Pocet(SeznamNebo(9)), p = Pocet(SeznamNebo(10));
        // All three counts are needed, because pnVetrani holds inputs of the smoke compartment and
        // of its section.
        viditelne(u"pnVetrani"_s, u"pnVysledekVetrani"_s, v && k && p);
        if (!k)
            prazdny(10);
        if (!v)
            prazdny(9);
    }
}

// Adds an item to a list and, for lists 4 and 9, a first item to the list below by calling itself.
// NewItem(4) so creates a route and then its first section. Refused requests return before
// ZapisDokumentu is called, so they touch nothing.
void T_Vypocet::NewItem(int number)
{
    if (number == 5 && Pocet(SeznamNebo(4)) == 0)
        return;
    if (number == 10) {
        if (Pocet(SeznamNebo(9)) == 0)
            return;
        // A smoke compartment has one section at most.
        if (Pocet(SeznamNebo(10)) > 0) {
            QApplication::beep();
            return;
        }
    }
    tSeznam* list = SeznamNebo(number);
    if (!list)
        return;
    auto zapis = Owner().ZapisDokumentu();
    EditOff();
    {
        // The nested call for the first item runs inside this EditOff and EditOn pair with a pair
        // of its own, so the two calls must bear nesting.
        auto on = qScopeGuard([this] { EditOn(); });
        try {
            list->CreatePol();
        } catch (const EAbort&) {
            // A cancelled creation skips the button update and wZmena, as nothing was added; the
            // guard still turns editing on.
            return;
        }
        // A new object with items of its own gets its first item at once.
        if (number == 4 || number == 9)
            NewItem(number + 1);
    }
    InitButtons();
    wZmena(true);
}

// Asks for name and kind in the variant dialog, creates the variant and gives it a first item.
// Chained through NewItem, one confirmed dialog for list 3 yields a variant, a route and a route
// section; for list 6 it yields a variant and one item of list 7.
void T_Vypocet::NovaVarianta(int number)
{
    auto* usek = dynamic_cast<tUsek*>(Usek());
    tSeznam* list = SeznamNebo(number);
    if (!usek || !list || !JeVarianta(number))
        return;
    // The three dialogs share this base type, so the code after the branches treats them alike.
    std::unique_ptr<T_VariantaOdstupu> dlg;
    std::set<int> typy;
    QString typKey;
    if (number == 3) {
        dlg = std::make_unique<T_VariantaCesty>(this);
        typy = TypyCesty;
        typKey = u"TypCesty"_s;
    } else if (number == 6) {
        dlg = std::make_unique<T_VariantaOdstupu>(this);
        typy = TypyOdstupu;
        typKey = u"OdstupPro"_s;
    } else {
        // A new venting variant takes the first two methods only.
        dlg = std::make_unique<T_VariantaVetrani>(this);
        typy = {0, 1};
        typKey = u"TypVetrani"_s;
    }
    // The dialog is given the names already in the list and the rooms of the compartment.
    QStringList names;
    for (const tPolItem& item : list->Items())
        names.append(item.text);
    QStringList rooms;
    for (int i = 0; i < usek->PocMistnosti(); ++i)
        rooms.append(usek->MistnostI(i)->Name);
    // Cancelling leaves before the first write, so the document stays as it was.
    if (!dlg->Execute(typy, names, rooms))
        return;
    const QString name = dlg->rNazev().trimmed();
    const int typ = dlg->rTyp();
    // Spaces alone do not make a name, because it was trimmed before; a negative kind means that
    // none was chosen.
    if (name.isEmpty() || typ < 0)
        return;
    auto zapis = Owner().ZapisDokumentu();
    EditOff();
    {
        auto on = qScopeGuard([this] { EditOn(); });
        // The route-variant factory looks here while the new variant has no kind of its own.
        if (number == 3)
            Data().WriteInteger(QString::fromUtf16(cObjektSection), typKey, typ);
        // The list takes the name from here during CreatePol, so it must be set first.
        list->NewName = name;
        try {
            list->CreatePol();
        } catch (const EAbort&) {
            // After a cancelled creation the name is removed, or it would be left waiting for the
            // next new item.
            list->NewName.clear();
            return;
        }
        tPol* varianta = list->AktPol();
        if (!varianta)
            return;
        // Stored under the same key as the kind box of the page, which is looked up by this name
        // just below.
        varianta->WriteInteger(typKey, typ);
        if (number == 8)
            varianta->WriteStr(klic::Typ, dlg->AllVar.value(typ));
        // The page's kind box follows, and with it the page's inputs.
        if (auto* box = qobject_cast<QComboBox*>(Control(typKey))) {
            box->setCurrentIndex(typ);
            // Setting the index from code does not emit activated, which Qt sends for a user's
            // choice, so it is sent by hand.
            emit box->activated(typ);
        }
        list->Write();
        // Must follow the creation: the list below is reached through the current item, which is
        // now the new variant.
        NewItem(number + 1);
    }
    InitButtons();
    wZmena(true);
}

bool T_Vypocet::VetraniNFS() const
{
    // Under NFS 61 - 930 a smoke compartment has its one section: a copy would be a second.
    const auto* typ = ControlAs<QComboBox>(u"TypVetrani"_s);
    // Reads the box on screen and not the document. Without the box, or with another entry chosen,
    // the answer is false.
    return typ && typ->currentIndex() == 1;
}

// Copies the current item of a list. For rooms the row selected in the box is first made current,
// because DuplikPol works on the list's own current item. A missing list ends quietly through
// EAbort.
void T_Vypocet::DuplikujPol(int number)
{
    // The same condition disables the menu command in PopupSeznam; the test here covers calls that
    // do not come through the menu.
    if (number == 10 && VetraniNFS()) {
        QApplication::beep();
        return;
    }
    try {
        tSeznam& list = Seznam(number);
        auto zapis = Owner().ZapisDokumentu();
        ModelContext(Data()).ForAll = false;
        if (number == 1 && AktMistnost())
            GoToMistnost(AktMistnost());
        // What the editor shows goes into the section the copy is made of: a new object has
        // not been written yet.
        if (list.AktPol())
            list.WritePol();
        list.DuplikPol();
        wZmena(true);
    } catch (const EAbort&) {
    }
}

// Deletes the current item of a list. Rooms take their own path, since the compartment and the
// selected row have to follow.
void T_Vypocet::DeletePol(int number)
{
    if (number == 1) {
        OdstranMistnost();
        return;
    }
    try {
        tSeznam& list = Seznam(number);
        if (!list.AktPol())
            return;
        auto zapis = Owner().ZapisDokumentu();
        bool erased = false;
        {
            EditOff();
            auto on = qScopeGuard([this] { EditOn(); });
            // False means that nothing was removed, and then no change is reported. The block
            // closes first, so editing is on again before wZmena runs.
            erased = list.ErasePol();
        }
        if (erased)
            wZmena(true);
    } catch (const EAbort&) {
    }
}

// Only opens the edit field in the box. The new text is taken over in RenameDone when the edit
// ends.
void T_Vypocet::RenamePol(int number)
{
    if (TJustListBox* box = ListBoxOf(number)) {
        LastJLB = number;
        box->setFocus();
        box->EditItem();
    }
}

// Takes the edited text from the box into the model. If the list refuses it with EAbort, the box
// is filled from the list again, so the two do not disagree.
void T_Vypocet::RenameDone(int number)
{
    // Each box reports its own edit, so the list is the box's rather than the last focused one.
    const int n = number;
    LastJLB = number;
    TJustListBox* box = ListBoxOf(n);
    if (!box || box->currentRow() < 0)
        return;
    const QString text = box->item(box->currentRow())->text();
    try {
        auto zapis = Owner().ZapisDokumentu();
        if (n == 1) {
            tPol* room = AktMistnost();
            // ChangeName acts on the list's current item, so the edited room must be current
            // first, or another room would get the name.
            if (!room || !GoToMistnost(room))
                return;
            Mistnosti()->ChangeName(text);
            if (auto* usek = dynamic_cast<tUsek*>(Usek()))
                usek->UpdateMistnosti();
        } else {
            Seznam(n).ChangeName(text);
        }
        wZmena(true);
    } catch (const EAbort&) {
        // Unchanged: the box shows the list's text again.
        if (fLists[n])
            fLists[n]->ItemsChanged();
    }
}

// Sets the state of the menu commands before the menu is used. Copy, delete and rename need an
// item, except that the rename action of list 4 is left in the state it has.
void T_Vypocet::PopupSeznam(int number)
{
    QMenu* menu = MenuOf(number);
    if (!menu)
        return;
    if (number == 1) {
        PopupMistnosti();
        return;
    }
    const int count = Pocet(SeznamNebo(number));
    for (QAction* a : menu->actions()) {
        const QString name = a->objectName();
        if (name == u"acCopy"_s || name == u"acDel"_s || (name == u"acRen"_s && number != 4))
            a->setEnabled(count > 0);
    }
    if (number == 10) {
        // Mirrors the rules in NewItem: with one smoke compartment and no section the command is
        // enabled, with one section already there it is not.
        if (QAction* a = menu->findChild<QAction*>(u"acNew"_s))
            a->setEnabled(count == 0 && Pocet(SeznamNebo(9)) > 0);
        // Comes after the loop on purpose, as it narrows what the loop has just allowed.
        if (QAction* a = menu->findChild<QAction*>(u"acCopy"_s))
            a->setEnabled(count > 0 && !VetraniNFS());
    }
    // The new command of list 5 depends on the routes and not on its own count, and InitButtons
    // holds that rule.
    if (number == 5)
        InitButtons();
}

// --- The compartment's rooms ---

void T_Vypocet::KresliMistnosti()
{
    TJustListBox* box = ListBoxOf(1);
    if (!box)
        return;
    try {
        for (int i = 0; i < box->count(); ++i) {
            // Rows whose object is not a tMistnost are skipped and keep their look.
            auto* room = dynamic_cast<tMistnost*>(static_cast<tPol*>(box->ItemObject(i)));
            if (!room)
                continue;
            QListWidgetItem* item = box->item(i);
            // Starts from the plain font and colour of the box, so a style from an earlier pass
            // does not linger on a room that lost its role.
            QFont f = box->font();
            QColor color = box->palette().color(QPalette::Text);
            const bool kandidat = room->JeKandidat();
            item->setData(rlKandidat, kandidat);
            if (kandidat) {
                const tMistnost::tStyl styl = room->StylZastupce();
                f.setBold(styl.bold);
                f.setStrikeOut(styl.strikeOut);
                f.setItalic(styl.italic);
                // Dark red marks a candidate, whatever font style it has.
                color = QColor(0x80, 0, 0);
            } else if (!room->Usek()) {
                f.setItalic(true);
            }
            // Applied last, so it adds italics even where the candidate's own style had none.
            if (room->TopKandidat())
                f.setItalic(true);
            item->setFont(f);
            item->setForeground(color);
        }
    } catch (const std::exception&) {
        // A room that cannot say how it looks is drawn plain.
    }
}

// Prepares the room menu: selects a room, makes it current and enables the commands that fit it.
void T_Vypocet::PopupMistnosti()
{
    TJustListBox* box = ListBoxOf(1);
    QMenu* menu = MenuOf(1);
    if (!box || !menu)
        return;
    // Has to precede AktMistnost, which reads the selected row; without a row the commands would
    // find no room.
    if (box->count() > 0 && box->currentRow() < 0)
        box->setCurrentRow(0);
    auto* room = dynamic_cast<tMistnost*>(AktMistnost());
    if (room)
        GoToMistnost(room);
    auto* usek = dynamic_cast<tUsek*>(Usek());
    int kandidatu = 0;
    if (usek)
        for (const tPolItem& item : usek->MojeMistnosti())
            if (auto* m = dynamic_cast<tMistnost*>(item.object); m && m->JeKandidat())
                ++kandidatu;
    const bool kandidat = room && room->JeKandidat();
    // The names must match those set in MistnostiUsekuPanel, as the results are used without a
    // test.
    auto action = [menu](const char* name) { return menu->findChild<QAction*>(QString::fromLatin1(name)); };
    QAction* pouzit = action("mnPouzitProUsek");
    // Available for the sole candidate of the compartment or for a top candidate. With two
    // candidates, a room that is one of them but not a top candidate gets the command disabled.
    pouzit->setEnabled((kandidat && kandidatu == 1) || (room && room->TopKandidat()));
    // Setting the mark from code does not emit triggered, so PouzitProCelyUsek is not run by it.
    pouzit->setChecked(pouzit->isEnabled() && room && room->JeZastupce());
    action("mnNovyUsekSMistnosti")->setEnabled(kandidat);
    for (const char* name : {"mnKopieMistnosti", "mnOdstranitMistnost", "mnRenM", "mnUpravitMistnosti",
                             "mnVyraditZUseku", "mnSetriditMistnosti"})
        action(name)->setEnabled(room != nullptr);
}

// Switches the selected room on or off as the one that stands for the whole compartment.
void T_Vypocet::PouzitProCelyUsek()
{
    auto* room = dynamic_cast<tMistnost*>(AktMistnost());
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (!room || !usek)
        return;
    auto zapis = Owner().ZapisDokumentu();
    // Must be read before the loop, which clears the flag in the selected room as well. If A has
    // the role and B is chosen, on is true, both are cleared and B gets it; if A itself is chosen,
    // on is false and no room has it afterwards.
    const bool on = !room->JeZastupce();
    for (const tPolItem& item : usek->MojeMistnosti())
        if (auto* m = dynamic_cast<tMistnost*>(item.object))
            m->NulujZastupce();
    room->wZastupce(on);
    KresliMistnosti();
    if (QWidget* label = Control(u"lbZastupce"_s))
        label->setVisible(on);
    wZmena(true);
}

// Takes the room out of its compartment after a confirmation. Unlike OdstranMistnost, it does not
// erase the room from the room list.
void T_Vypocet::VyraditZUseku()
{
    tPol* room = AktMistnost();
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (!room || !usek)
        return;
    const QString text = Format(u"Opravdu chcete vyřadit místnost \"%s\" z PU \"%s\"", {room->Name, usek->Name});
    // No is the default button, and any answer but Yes leaves before something is written.
    if (MsgBox(u"Pozor"_s, text, mbYesNo, mbNo, mbxError) != mrYes)
        return;
    auto zapis = Owner().ZapisDokumentu();
    usek->ReleaseMistnost(*room);
    wZmena(true);
}

// Sorts the rows on screen and then moves the compartment's rooms into the same order.
void T_Vypocet::SetriditMistnosti()
{
    TJustListBox* box = ListBoxOf(1);
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (!box || !usek || !AktMistnost())
        return;
    auto zapis = Owner().ZapisDokumentu();
    box->SortList();
    // The compartment's own order follows the sorted items.
    QList<tPol*> order;
    for (int i = 0; i < box->count(); ++i)
        order.append(static_cast<tPol*>(box->ItemObject(i)));
    // Positions below i are final, so the search starts at i. With rooms C, A, B and sorted rows
    // A, B, C, the first pass moves A from 1 to 0 and gives A, C, B; the second moves B from 2 to
    // 1 and gives A, B, C.
    for (int i = 0; i < order.size(); ++i) {
        const QList<tPolItem>& rooms = usek->MojeMistnosti();
        for (int j = i; j < rooms.size(); ++j)
            if (rooms[j].object == order[i]) {
                // The search stops after the move, since the list it walks has just changed.
                usek->MoveMistnost(j, i);
                break;
            }
    }
    usek->Write();
    wZmena(true);
}

// Creates a room in this compartment and opens its dialog. Result 1 accepts the room and ends,
// result 4 accepts it and goes round to create another, and result 2 discards it after a
// confirmation.
void T_Vypocet::NovaMistnost()
{
    if (fShowForm && fShowForm->isVisible())
        fShowForm->hide();
    for (;;) {
        auto* usek = dynamic_cast<tUsek*>(Usek());
        tMistnosti* rooms = Mistnosti();
        if (!usek || !rooms)
            return;
        // Remembers the room by GUID, because indexes shift when rooms are added or deleted.
        const QString before = rooms->AktPol() ? rooms->AktPol()->ReadGUID() : QString();
        tPol* room = nullptr;
        {
            // This block ends before the dialog opens, so the write object is released and editing
            // is on while the user works in it.
            auto zapis = Owner().ZapisDokumentu();
            EditOff();
            auto on = qScopeGuard([this] { EditOn(); });
            const int count = rooms->Count();
            try {
                rooms->CreatePol();
            } catch (const EAbort&) {
                return;
            }
            room = rooms->AktPol();
            // An unchanged count means that the current room is still the old one, which must not
            // be appended a second time.
            if (!room || rooms->Count() == count)
                return;
            usek->ApendMistnost(*room);
            Owner().UpdateUseky();
            if (fLists[1])
                fLists[1]->ItemsChanged();
            if (TJustListBox* box = ListBoxOf(1))
                for (int i = 0; i < box->count(); ++i)
                    if (box->ItemObject(i) == room)
                        box->setCurrentRow(i);
        }
        int result = 0;
        // Any other result, or a No to the question, opens the dialog again for the same room.
        for (;;) {
            result = EditMistnost(room, 7);
            if (result == 1 || result == 4)
                break;
            if (result == 2
                && MsgBox(u"Potvrzení"_s, u"Opravdu chcete zahodit nově vytvořenou místnost?"_s, mbYesNo, mbNo,
                          mbxWarrning) == mrYes)
                break;
        }
        if (result == 2) {
            // Discarded: the room leaves its compartment and the document; the room shown before
            // is current again.
            {
                auto zapis = Owner().ZapisDokumentu();
                EditOff();
                auto on = qScopeGuard([this] { EditOn(); });
                usek->ReleaseMistnost(*room);
                usek->ZapisMistnosti();
                // DeletePol removes the current item, so the room is deleted only if it could be
                // made current; otherwise another one would go.
                if (Owner().GoToMistnost(room))
                    rooms->DeletePol();
                Owner().UpdateUseky();
                if (fLists[1])
                    fLists[1]->ItemsChanged();
                if (tPol* previous = rooms->rPol(rooms->IndexOfGUID(before)))
                    Owner().GoToMistnost(previous);
            }
            wZmena(true);
            return;
        }
        wZmena(true);
        if (result == 1)
            return;
    }
}

// Works as a switch: a visible form is hidden, a hidden one is shown.
void T_Vypocet::UpravitMistnosti()
{
    if (fShowForm && fShowForm->isVisible()) {
        fShowForm->hide();
        return;
    }
    if (!Owner().JdouZobrazitMistnosti())
        return;
    // Created at first use as a child of the editor and used again later.
    if (!fShowForm)
        fShowForm = new T_ShowForm(this);
    fShowForm->ShowInForm(ParentM(), &Owner(), Control(u"PlochaM"_s));
}

// Opens the dialog for the selected room and undoes its effects when it is cancelled.
void T_Vypocet::UpravitMistnost()
{
    tPol* room = AktMistnost();
    if (!room || !Owner().JdouZobrazitMistnosti())
        return;
    if (fShowForm && fShowForm->isVisible())
        fShowForm->hide();
    const QString section = room->Section();
    // The lines of the room's section are kept before the dialog, which may write to them while it
    // is open.
    const QStringList before = Data().FindSection(section).Lines();
    if (EditMistnost(room, 3) != 2)
        return;
    // Storno: the room's inputs as they were, shown again (and calculated again when the
    // document had taken some of them).
    auto zapis = Owner().ZapisDokumentu();
    // Compared before the old lines are put back; afterwards the two would be equal and a needed
    // recalculation would be missed.
    const bool zapsano = Data().FindSection(section).Lines() != before;
    EditOff();
    {
        auto on = qScopeGuard([this] { EditOn(); });
        Data().FindSection(section).Assign(before);
        tMistnosti* rooms = Mistnosti();
        // The current room is read through the list, so the editor shows it again; any other room
        // just reads its own data.
        if (rooms && rooms->AktPol() == room)
            rooms->ChangePol();
        else
            room->Read();
    }
    if (zapsano)
        wZmena(true);
}

// Rebuilds the list of rooms that can be added. The first action, for a new room, stays.
void T_Vypocet::NaplnPridatMistnost(QMenu* menu)
{
    // actions() returns a copy, so deleting actions, which also takes them out of the menu, does
    // not disturb the loop.
    const QList<QAction*> actions = menu->actions();
    for (int i = 1; i < actions.size(); ++i)
        delete actions[i];
    for (tPol* room : Owner().VolneMistnosti()) {
        QAction* a = menu->addAction(room->Name);
        a->setObjectName(u"mnPridat_"_s + room->ReadGUID());
        // The action keeps the GUID and not the pointer. If the room is gone by the time of the
        // click, it is simply not found and nothing happens.
        const QString guid = room->ReadGUID();
        connect(a, &QAction::triggered, this, [this, guid] {
            tMistnosti* rooms = Mistnosti();
            auto* usek = Usek();
            tPol* free = rooms ? rooms->rPol(rooms->IndexOfGUID(guid)) : nullptr;
            if (!free || !usek)
                return;
            // A move calculates both compartments on the main thread.
            Owner().WaitVypocet();
            Owner().MoveMistnost(free, nullptr, usek);
            if (fLists[1])
                fLists[1]->ItemsChanged();
        });
    }
}

// Erases the selected room from the document, refreshes the compartment and selects a neighbouring
// row.
void T_Vypocet::OdstranMistnost()
{
    TJustListBox* box = ListBoxOf(1);
    tPol* room = AktMistnost();
    // ErasePol works on the current item, so the command stops if the selected room cannot be made
    // current.
    if (!box || !room || !GoToMistnost(room))
        return;
    // Taken before the erasure, as the refreshed box no longer has this row for the room.
    const int at = box->currentRow();
    auto zapis = Owner().ZapisDokumentu();
    Useky()->Write();
    bool erased = false;
    {
        EditOff();
        auto on = qScopeGuard([this] { EditOn(); });
        erased = Mistnosti()->ErasePol();
    }
    if (!erased)
        return;
    if (auto* usek = dynamic_cast<tUsek*>(Usek()))
        usek->AssignMistnosti();
    if (fLists[1])
        fLists[1]->ItemsChanged();
    // The same row is kept if it still exists, otherwise the last one is taken. Removing row 3 of
    // four leaves three rows and gives 2; removing the only row gives -1, which selects nothing.
    const int next = at < box->count() ? at : box->count() - 1;
    box->setCurrentRow(next);
    if (next >= 0)
        GoToMistnost(AktMistnost());
    wZmena(true);
}

// Makes a room the current item of the room list and shows it. Returns false for a null room, a
// missing list or a room that is not in it. If the room is already current, the result is true and
// nothing is read again.
bool T_Vypocet::GoToMistnost(tPol* room)
{
    tMistnosti* rooms = Mistnosti();
    if (!room || !rooms)
        return false;
    // Searched by GUID in the room list, whose indexes are not the rows of the compartment's box.
    const int at = rooms->IndexOfGUID(room->ReadGUID());
    if (at < 0)
        return false;
    if (at != rooms->rIndex()) {
        rooms->wIndex(at);
        EditOff();
        auto on = qScopeGuard([this] { EditOn(); });
        rooms->ChangePol();
    }
    return true;
}

// Answers for enter, move and drop alike whether the drag is acceptable at this spot, and changes
// data only on a drop.
bool T_Vypocet::DragSeznamu(int number, QDropEvent& event)
{
    TJustListBox* box = ListBoxOf(number);
    if (!box)
        return false;
    QStringList guids;
    TJustListBox* source = TJustListBox::DragSource(event.mimeData(), Owner(), &guids);
    if (!source || guids.isEmpty())
        return false;
    const bool drop = event.type() == QEvent::Drop;
    const bool enter = event.type() == QEvent::DragEnter;
    const int row = box->DropRow(event.position());
    auto* usek = dynamic_cast<tUsek*>(Usek());
    if (number == 1 && source == box) {
        // Over a room that is not dragged itself.
        const bool over = row >= 0 && !box->item(row)->isSelected() && !box->selectedItems().isEmpty();
        if (drop && over)
            PresunMistnosti(row);
        // An enter is accepted even over an unsuitable row, because Qt sends no further moves to a
        // widget that refused it.
        return over || enter;
    }
    if (number == 1) {
        // The window's rooms into this compartment.
        if (source->objectName() != u"lbMistnosti"_s || !usek)
            return false;
        if (drop) {
            QList<tPol*> rooms;
            for (const QString& guid : guids)
                if (tPol* room = Mistnosti()->rPol(Mistnosti()->IndexOfGUID(guid)))
                    rooms << room;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            setUpdatesEnabled(false);
            // The guard restores the cursor and the repainting even if the drop throws.
            auto restore = qScopeGuard([this] {
                setUpdatesEnabled(true);
                QApplication::restoreOverrideCursor();
            });
            Owner().DropMistnosti(rooms, Useky()->IndexOfGUID(usek->ReadGUID()));
        }
        return true;
    }
    // The other lists reorder their own items only.
    tSeznam* list = SeznamNebo(number);
    if (source != box || !list || guids.size() != 1)
        return false;
    const int from = list->IndexOfGUID(guids.first());
    // Dropping an item on its own row is no move.
    const bool over = from >= 0 && row >= 0 && row != from;
    if (drop && over) {
        auto zapis = Owner().ZapisDokumentu();
        list->MovePol(from, row);
        list->Old = row;
        wZmena(true);
    }
    return over || (enter && from >= 0);
}

// Moves the selected rooms to the target row within the compartment. With A to E, dragging D and E
// to row 1 puts D at 1 and E at 1 + 1 = 2, giving A, D, E, B, C. Dragging A and B to row 3 sends
// each to 3 in turn, giving C, D, A, B, E.
void T_Vypocet::PresunMistnosti(int row)
{
    TJustListBox* box = ListBoxOf(1);
    auto* usek = dynamic_cast<tUsek*>(Usek());
    tMistnosti* rooms = Mistnosti();
    if (!box || !usek || !rooms || row < 0 || row >= usek->PocMistnosti())
        return;
    // Collected as objects before the first move, because rows no longer identify the rooms once
    // the order changes.
    QSet<const tPol*> selected;
    for (QListWidgetItem* item : box->selectedItems())
        selected.insert(static_cast<const tPol*>(box->ItemObject(box->row(item))));
    auto zapis = Owner().ZapisDokumentu();
    rooms->Write();
    rooms->Old = -1;
    // Each selected room in turn goes to the target, behind the ones moved before when it came
    // from below, so that the dragged rooms keep their order.
    int moved = 0;
    for (int j = 0; j < usek->PocMistnosti();) {
        const tPol* room = usek->MojeMistnosti()[j].object;
        // Removing the room from the set as it is found moves it once, even when the loop meets it
        // again at its new place.
        if (!selected.remove(room)) {
            ++j;
            continue;
        }
        const int to = row < j ? row + moved : row;
        usek->MoveMistnost(j, to);
        ++moved;
        // A room moved down brings the next one to j; one moved up leaves it there.
        if (to < j)
            ++j;
    }
    usek->ZapisMistnosti();
    box->clearSelection();
    box->setCurrentRow(row);
    wZmena(true);
}

// Watches the list boxes for drags, focus and tooltips. Drags over a list are consumed here, so
// the box's own drop handling does not run.
bool T_Vypocet::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        for (int n = 1; n <= 10; ++n) {
            TJustListBox* box = fLists[n] ? fLists[n]->Box() : nullptr;
            if (!box || watched != box->viewport())
                continue;
            // Enter and move events derive from QDropEvent, so one cast serves the three types.
            auto* drag = static_cast<QDropEvent*>(event);
            if (DragSeznamu(n, *drag)) {
                // The list changes itself: the source box is told a copy and removes nothing.
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
    }
    if (type != QEvent::FocusIn && type != QEvent::ToolTip)
        return QWidget::eventFilter(watched, event);
    for (int n = 1; n <= 10; ++n) {
        if (!fLists[n])
            continue;
        // Only noted and not consumed; the event goes on to the normal handling at the end.
        if (type == QEvent::FocusIn && fLists[n]->Is(watched))
            LastJLB = n;
        // Variant lists 3, 6 and 8 show no result as a tooltip.
        const bool hinted = n == 1 || n == 4 || n == 5 || n == 7 || n == 9 || n == 10;
        TJustListBox* box = fLists[n]->Box();
        if (type == QEvent::ToolTip && hinted && box && watched == box->viewport()) {
            auto* help = static_cast<QHelpEvent*>(event);
            // The event was sent to the viewport, so its position is already in the coordinates
            // itemAt expects.
            QListWidgetItem* item = box->itemAt(help->pos());
            auto* object = item ? static_cast<tPol*>(box->ItemObject(box->row(item))) : nullptr;
            if (object)
                QToolTip::showText(help->globalPos(), object->GetResult(), box);
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kx
