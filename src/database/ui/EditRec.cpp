/*
 * Edits one construction record in a form whose fields can be rearranged, and wraps that form in a
 * full and a compact modal dialog. A change in a control goes through SetField, which puts the
 * data set into edit state on the first real difference; Edit goes the other way and reloads the
 * controls from the record. The flag fLoading separates the two directions, so that filling a
 * control does not write back. The long description lives in its own table and has its own changed
 * flag, LPChanged. Init must come before Edit, and RegisterRecordDialogs hands the entry functions
 * to the rest of the program.
 */
#include "database/ui/EditRec.h"

#include "core/app/Exceptions.h"
#include "core/richtext/RichDocument.h"
#include "core/settings/Config.h"
#include "core/settings/IniFile.h"
#include "core/text/Encodings.h"
#include "core/text/NumberFormat.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/MsgBox.h"
#include "database/DBIniFiles.h"
#include "database/DbConfig.h"
#include "database/EditRecRules.h"
#include "database/LiteQuery.h"
#include "database/LookupTables.h"
#include "database/dmKalorix.h"
#include "database/ui/LookupDialogs.h"
#include "database/ui/RecordCommands.h"
#include "standards/TabulkyOdolnosti.h"
#include "standards/ui/TabulkyOdolnostiDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Stands for "no date" in the date editors: it is their minimum, is shown as a blank, and is
// stored as null. The real date 1.1.1900 therefore cannot be entered.
const QDate cNoDate(1900, 1, 1);
// Key of the text editor in fItems and fOrder. It differs from DlouhyPopis, which is the item of
// the combo that chooses the description.
const QString cRichItem = u"DlouhyPopisEx"_s;

// The classification fields whose empty text is stored as null.
bool NullWhenEmpty(const QString& field)
{
    // Typ, Velikost and CisloCertifikatu are not in the list, so clearing them stores an empty
    // text. Odolnost is missing too, because TextChanged handles it as a number.
    static const QStringList fields{u"Nazev"_s,         u"DruhKonstrukce"_s, u"HoriciKapky"_s, u"MezniStavy"_s,
                                    u"ReakceNaPozar"_s, u"VyvinKoure"_s,     u"Kabely"_s,      u"StresniPlast"_s,
                                    u"Podlaha"_s};
    return fields.contains(field);
}

// Null equals just null, so null and an empty text count as a change. Other values are compared as
// text, which makes the number 60 equal to "60".
bool SameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The program's own exceptions carry their text in message(); for others what() is read as UTF-8.
QString ErrorText(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const Exception*>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

// Links come from the shared database: only a web address is handed to the system.
void OpenWebLink(const QString& link)
{
    const QString url = WebAddress(link);
    if (url.isEmpty()) {
        MsgBox(u"Odkaz"_s, u"Odkaz \"%1\" není webová adresa (http nebo https), program jej neotevře."_s.arg(link),
               DefMsgButton, mbOK, mbxWarrning);
        return;
    }
    // The address that WebAddress returned is passed on, not the text as it was stored.
    ShellOpenLink()(url);
}

} // namespace

// Returns a reference to the one function object, so a caller can replace the way links are opened
// for the whole program.
std::function<void(const QString&)>& ShellOpenLink()
{
    static std::function<void(const QString&)> open = [](const QString& link) {
        QDesktopServices::openUrl(QUrl::fromUserInput(link));
    };
    return open;
}

void TCaptionLabel::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    emit clicked();
}

// RecNo counts from 0: among three records the first is 0 and the last is 2, so CanPrior needs
// more than 0 and CanNext less than 2.
bool TDataSetNavigator::CanPrior() const
{
    return !fDS.IsEmpty() && fDS.RecNo() > 0;
}

bool TDataSetNavigator::CanNext() const
{
    return !fDS.IsEmpty() && fDS.RecNo() < fDS.RecordCount() - 1;
}

void TDataSetNavigator::Prior()
{
    fDS.Prior();
}

void TDataSetNavigator::Next()
{
    fDS.Next();
}

// ---------------------------------------------------------------------------------------------
// The frame

TfrEditDB::TfrEditDB(Tdm& dm, QWidget* parent)
    : QWidget(parent), fDm(dm), fTables(std::make_unique<TLookupTables>(dm))
{
    setObjectName(u"frEditDB"_s);
    // The document and the actions have to exist before BuildLayout, which puts them into the text
    // editor, the toolbars and the menus.
    fDoc = new RichDocument(this);
    BuildActions();
    BuildLayout();
}

// Nothing is written if LoadConfig never received a store. The stream is made from fOrder and
// fHidden alone and does not depend on the state of the widgets.
TfrEditDB::~TfrEditDB()
{
    // The user's layout is written when the frame goes, as the layout control did.
    if (fini)
        ini().WriteBinaryStream(u"Layouts\\EditDB"_s + fKeyID, u"Layout"_s, LayoutStream());
}

// An editable combo is also entered in fListCombos, which permits the add and remove commands for
// its list. Item looks there as well, so the combo must be made before its item.
QComboBox* TfrEditDB::MakeCombo(const QString& name, bool editable)
{
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        // The line edit has the focus while the user types and gets the keys first, so it needs
        // the filter as well as the combo.
        c->lineEdit()->installEventFilter(this);
        fListCombos.append(c);
    }
    c->installEventFilter(this);
    return c;
}

// Wraps a control and its caption in one widget, registered under the name that fOrder and fHidden
// use. The control may itself be a container, as with the usage and link fields.
QWidget* TfrEditDB::Item(const QString& name, const QString& caption, QWidget* control, const QString& hint)
{
    auto* item = new QWidget(fLayoutHost);
    item->setObjectName(u"li"_s + name);
    auto* box = new QVBoxLayout(item);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(1);
    auto* label = new TCaptionLabel(caption, item);
    label->setObjectName(u"lb"_s + name);
    label->setBuddy(control);
    if (!hint.isEmpty()) {
        label->setToolTip(hint);
        control->setToolTip(hint);
    }
    box->addWidget(label);
    box->addWidget(control);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && fListCombos.contains(combo)) {
        connect(label, &TCaptionLabel::clicked, this, [this, combo] {
            // The two list actions have no argument and work on fEC, so it must be set before the
            // menu opens.
            fEC = combo;
            QMenu menu(this);
            menu.addAction(acListAdd);
            menu.addAction(acListDelete);
            menu.exec(QCursor::pos());
        });
    }
    fItems.insert(name, item);
    return item;
}

// Creates the actions first and connects them afterwards. The enabled states are not set here but
// in UpdateActions, which depends on the record.
void TfrEditDB::BuildActions()
{
    auto make = [this](QAction*& a, const QString& name, const QString& text, const QString& hint) {
        a = new QAction(text, this);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        // Adding the action to the frame is what makes its shortcut work in the frame, whether or
        // not a toolbar shows it.
        addAction(a);
    };
    make(acOK, u"acOK"_s, u"Hotovo"_s, u"Uloží záznam a ukončí zadávání"_s);
    make(acSave, u"acSave"_s, u"Uložit"_s, u"Uloží záznam"_s);
    acSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    make(acSaveAndNew, u"acSaveAndNew"_s, u"Uložit a nový"_s, u"Uloží záznam a vytvoří nový"_s);
    make(acCancelEdit, u"acCancelEdit"_s, u"Strorno"_s, u"Stornuje úpravy"_s);
    make(acCancel, u"acCancel"_s, u"Storno"_s, u"Ukončí zadávaní bez uložení"_s);
    make(acNew, u"acNew"_s, u"Nový"_s, u"Vytvoří nový záznam"_s);
    acNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    make(acNewCopy, u"acNewCopy"_s, u"Kopírovat nový"_s, u"Vytvoří kopii záznamu"_s);
    make(acDelete, u"acDelete"_s, u"Vymazat"_s, u"Odstraní záznam"_s);
    make(acPrev, u"acPrev"_s, u"Předchozí"_s, u"Předchozí záznam"_s);
    make(acNext, u"acNext"_s, u"Další"_s, u"Další záznam"_s);
    // The shortcuts work while the focus is inside the frame, so the same keys elsewhere in the
    // program stay free.
    for (QAction* a : {acSave, acNew})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    make(acNewPopis, u"acNewPopis"_s, u"Přidat typ konstrukce"_s, u"Přidat nový druh konstrukce"_s);
    make(acEditPopis, u"acEditPopis"_s, u"Upravit typ konstrukce"_s, u"Upravit druh konstrukce"_s);
    make(acDelPopis, u"acDelPopis"_s, u"Odstranit typ konstrukce"_s, u"Odstranit druh konstrukce"_s);
    make(acNewLP, u"acNewLP"_s, u"Přidat dlouhý popis"_s, u"Přidat dlouhý popis"_s);
    make(acEditLP, u"acEditLP"_s, u"Přejmenovat dlouhý popis"_s, u"Přejmenovat dlouhý popis"_s);
    make(acSaveLP, u"acSaveLP"_s, u"Uložit dlouhý popis"_s, u"Uložit dlouhý popis"_s);
    make(acDelLP, u"acDelLP"_s, u"Odstranit dlouhý popis"_s, u"Odstranit dlouhý popis"_s);
    make(acNewVyrobce, u"acNewVyrobce"_s, u"Nový výrobce"_s, u"Nový výrobce"_s);
    make(acEditVyrobce, u"acEditVyrobce"_s, u"Upravit výrobce"_s, u"Upravit výrobce"_s);
    make(acDelVyrobce, u"acDelVyrobce"_s, u"Odstranit výrobce"_s, u"Odstranit výrobce"_s);
    make(acWebVyrobce, u"acWebVyrobce"_s, u"Web výrobce"_s, u"Web výrobce"_s);
    make(acAddDefinice, u"acAddDefinice"_s, u"Přidat novou definici..."_s, u"Přidat novou definici..."_s);
    make(acDelDefinice, u"acDelDefinice"_s, u"Odstranit definici..."_s, u"Odstranit definici..."_s);
    for (QAction* a : {acAddDefinice, acDelDefinice})
        a->setProperty("category", u"Pouziti"_s);
    make(acListAdd, u"acListAdd"_s, u"Přidat do seznamu"_s, u"Přidat do seznamu"_s);
    acListAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    make(acListDelete, u"acListDelete"_s, u"Odstranit ze seznamu"_s, u"Odstranit ze seznamu"_s);
    acListDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The keys are handled by the combos themselves.
    for (QAction* a : {acListAdd, acListDelete})
        a->setShortcutContext(Qt::WidgetShortcut);

    // The dialog ends even if Save fails. The data set is then still in edit state, which
    // T_EditRec::EditRecord notices and answers with a second attempt.
    connect(acOK, &QAction::triggered, this, [this] {
        Save();
        emit EndDialog(QDialog::Accepted);
    });
    connect(acSave, &QAction::triggered, this, [this] { Save(); });
    // A failed save keeps the record on screen, since Append would otherwise leave it before the
    // user could correct it.
    connect(acSaveAndNew, &QAction::triggered, this, [this] {
        if (Save())
            AppendNew();
    });
    connect(acCancelEdit, &QAction::triggered, this, [this] { Cancel(); });
    connect(acCancel, &QAction::triggered, this, [this] { emit EndDialog(QDialog::Rejected); });
    connect(acNew, &QAction::triggered, this, [this] {
        if (CheckEdit(true))
            AppendNew();
    });
    connect(acNewCopy, &QAction::triggered, this, [this] {
        if (!CheckEdit(true))
            return;
        // CheckEdit has saved or dropped the pending changes by now, so the copy is made from a
        // settled record.
        CopyCurrentRecord(fDm, *fDS);
        Edit();
    });
    connect(acDelete, &QAction::triggered, this, [this] {
        if (MsgBox(u"Pozor"_s, u"Opravdu chcete zobrazený záznam vymazat?"_s, mbYesNo, mbNo, mbxQuery) != mrYes)
            return;
        try {
            // A record still being inserted is not in the table yet; cancelling the insert is all
            // the deletion it needs.
            if (fDS->State() == TDataSetState::Insert) {
                fDS->Cancel();
            } else {
                // Pending edits are dropped before the delete, so they are not written to a row
                // that is about to go.
                fDS->Cancel();
                fDS->Delete();
                fDataChanged = true;
                if (fDm.LiteKonstrukce.Active())
                    fDm.LiteKonstrukce.Refresh();
            }
        } catch (const std::exception& e) {
            MsgBox(u"Chyba při zápisu dat"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        }
        // Runs after a failure as well: Edit brings the controls back in line with whatever record
        // the data set is on.
        LPChanged = false;
        Edit();
    });
    connect(acPrev, &QAction::triggered, this, [this] { Move(false); });
    connect(acNext, &QAction::triggered, this, [this] { Move(true); });

    connect(acNewPopis, &QAction::triggered, this, &TfrEditDB::NewPopis);
    connect(acEditPopis, &QAction::triggered, this, &TfrEditDB::EditPopis);
    connect(acDelPopis, &QAction::triggered, this, &TfrEditDB::DelPopis);
    connect(acNewLP, &QAction::triggered, this, &TfrEditDB::NewLP);
    connect(acEditLP, &QAction::triggered, this, &TfrEditDB::RenameLongPopis);
    // SaveLP returns early on failure without refreshing the buttons, so that is done here in both
    // cases.
    connect(acSaveLP, &QAction::triggered, this, [this] {
        SaveLP();
        UpdateActions();
    });
    connect(acDelLP, &QAction::triggered, this, &TfrEditDB::DelLP);
    connect(acNewVyrobce, &QAction::triggered, this, &TfrEditDB::NewVyrobce);
    connect(acEditVyrobce, &QAction::triggered, this, &TfrEditDB::EditVyrobce);
    connect(acDelVyrobce, &QAction::triggered, this, &TfrEditDB::DelVyrobce);
    connect(acWebVyrobce, &QAction::triggered, this, &TfrEditDB::WebVyrobce);
    connect(acAddDefinice, &QAction::triggered, this, &TfrEditDB::AddDefinice);
    connect(acDelDefinice, &QAction::triggered, this, &TfrEditDB::DelDefinice);
    connect(acListAdd, &QAction::triggered, this, [this] { AddToList(fEC); });
    connect(acListDelete, &QAction::triggered, this, [this] { RemoveFromList(fEC); });
}

// Works in a fixed order: controls, items around them, the row order, and the signal handlers
// last. The lists filled on the way therefore cannot write into a record.
void TfrEditDB::BuildLayout()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    auto* bars = new QHBoxLayout;
    fBarEdit = new QToolBar(u"Edit"_s, this);
    fBarEdit->setObjectName(u"Edit"_s);
    fBarEdit->addActions({acOK, acSave, acCancelEdit});
    fBarEdit->addSeparator();
    fBarEdit->addActions({acSaveAndNew, acNew, acNewCopy});
    fBarEdit->addSeparator();
    fBarEdit->addAction(acDelete);
    fBarEdit->addSeparator();
    fBarEdit->addActions({acPrev, acNext});
    fBarPohyb = new QToolBar(u"Pohyb"_s, this);
    fBarPohyb->setObjectName(u"Pohyb"_s);
    fBarPohyb->addActions({acPrev, acNext});
    fBarPohyb->hide();
    fBarPopisy = new QToolBar(u"Popisy"_s, this);
    fBarPopisy->setObjectName(u"Popisy"_s);
    // The button runs the first action directly and offers the others in its arrow menu.
    auto dropDown = [this](QAction* main, const QList<QAction*>& more) {
        auto* b = new QToolButton(fBarPopisy);
        b->setDefaultAction(main);
        auto* m = new QMenu(b);
        m->addActions(more);
        b->setMenu(m);
        b->setPopupMode(QToolButton::MenuButtonPopup);
        fBarPopisy->addWidget(b);
    };
    dropDown(acNewPopis, {acEditPopis, acDelPopis});
    fBarPopisy->addSeparator();
    dropDown(acNewLP, {acEditLP, acDelLP});
    fBarPopisy->addAction(acSaveLP);
    fBarPopisy->addSeparator();
    dropDown(acNewVyrobce, {acEditVyrobce, acDelVyrobce});
    fBarPopisy->addAction(acWebVyrobce);
    bars->addWidget(fBarEdit);
    bars->addWidget(fBarPohyb);
    bars->addStretch();
    main->addLayout(bars);
    auto* bars2 = new QHBoxLayout;
    bars2->addWidget(fBarPopisy);
    bars2->addStretch();
    main->addLayout(bars2);

    fLayoutHost = new QWidget(this);
    fLayoutHost->setObjectName(u"lcMain"_s);
    fLayoutHost->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fLayoutHost, &QWidget::customContextMenuRequested, this, [this] {
        QMenu menu(this);
        menu.addAction(u"Upravit vzhled..."_s, this, &TfrEditDB::CustomizeLayout);
        menu.addAction(u"Uložit jako výchozí..."_s, this, &TfrEditDB::LayoutSaveDefault);
        menu.addAction(u"Načíst výchozí vzhled"_s, this, &TfrEditDB::LayoutLoadDefault);
        menu.exec(QCursor::pos());
    });
    fRows = new QVBoxLayout(fLayoutHost);
    fRows->setContentsMargins(0, 0, 0, 0);
    main->addWidget(fLayoutHost, 1);

    edNazev = MakeCombo(u"edNazev"_s, true);
    edTyp = MakeCombo(u"edTyp"_s, true);
    edVelikost = MakeCombo(u"edVelikost"_s, true);
    edKratkyPopis = MakeCombo(u"edKratkyPopis"_s, false);
    edKratkyPopis->setMaxVisibleItems(32);
    cbUzaver = new QCheckBox(u"Uzávěr"_s, this);
    cbUzaver->setObjectName(u"cbUzaver"_s);
    edVyrobce = MakeCombo(u"edVyrobce"_s, false);
    edVyrobce->setMaxVisibleItems(32);
    edLzePouzitPro = new QLineEdit(this);
    edLzePouzitPro->setObjectName(u"edLzePouzitPro"_s);
    edLzePouzitPro->setPlaceholderText(u"Vyberte z tabulek oblasti použití zadávaného materiálu"_s);
    btDefinice = new QToolButton(this);
    btDefinice->setObjectName(u"btDefinice"_s);
    btDefinice->setText(u"▾"_s);
    btDefinice->setToolTip(u"Výběr předdefinovaných použití"_s);
    btDefinice->setPopupMode(QToolButton::InstantPopup);
    btDefinice->hide();  // not shown at design
    fDefMenu = new QMenu(btDefinice);
    btDefinice->setMenu(fDefMenu);
    btPouziti = new QToolButton(this);
    btPouziti->setObjectName(u"btPouziti"_s);
    btPouziti->setText(u"…"_s);
    auto* usage = new QWidget(this);
    auto* usageBox = new QHBoxLayout(usage);
    usageBox->setContentsMargins(0, 0, 0, 0);
    usageBox->addWidget(edLzePouzitPro, 1);
    usageBox->addWidget(btDefinice);
    usageBox->addWidget(btPouziti);
    edPodklad = MakeCombo(u"edPodklad"_s, false);
    edPodklad->setMaxVisibleItems(16);
    edCisloCertifikatu = MakeCombo(u"edCisloCertifikatu"_s, true);
    auto date = [this](const QString& name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(name);
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"d.M.yyyy"_s);
        // Qt shows the special text when the editor is at its minimum date. The text is a space
        // because an empty one would switch the feature off.
        d->setMinimumDate(cNoDate);
        d->setSpecialValueText(u" "_s);
        d->setDate(cNoDate);
        d->setMinimumWidth(130);
        return d;
    };
    edPlatnostCertifikatu = date(u"edPlatnostCertifikatu"_s);
    edZneplatneniCertifikatu = date(u"edZneplatneniCertifikatu"_s);
    edUrlCertifikatu = new QLineEdit(this);
    edUrlCertifikatu->setObjectName(u"edUrlCertifikatu"_s);
    btUrl = new QToolButton(this);
    btUrl->setObjectName(u"btUrl"_s);
    btUrl->setText(u"…"_s);
    auto* url = new QWidget(this);
    auto* urlBox = new QHBoxLayout(url);
    urlBox->setContentsMargins(0, 0, 0, 0);
    urlBox->addWidget(edUrlCertifikatu, 1);
    urlBox->addWidget(btUrl);
    edOdolnost = MakeCombo(u"edOdolnost"_s, true);
    edMezniStavy = MakeCombo(u"edMezniStavy"_s, true);
    edMezniStavy->lineEdit()->setPlaceholderText(u"není"_s);
    edDruhKonstrukce = MakeCombo(u"edDruhKonstrukce"_s, false);
    edReakceNaPozar = MakeCombo(u"edReakceNaPozar"_s, true);
    edVyvinKoure = MakeCombo(u"edVyvinKoure"_s, true);
    edHoriciKapky = MakeCombo(u"edHoriciKapky"_s, true);
    edPodlaha = MakeCombo(u"edPodlaha"_s, true);
    edStresniPlast = MakeCombo(u"edStresniPlast"_s, true);
    edKabely = MakeCombo(u"edKabely"_s, true);
    edIndexSireniPlamene = new QSpinBox(this);
    edIndexSireniPlamene->setObjectName(u"edIndexSireniPlamene"_s);
    edIndexSireniPlamene->setRange(0, 100);
    edPoznamka = new QLineEdit(this);
    edPoznamka->setObjectName(u"edPoznamka"_s);
    edPoznamka->setMaxLength(50);
    edLongPopis = MakeCombo(u"edLongPopis"_s, false);
    edLongPopis->setMaxVisibleItems(16);
    edLongPopisEx = new QTextEdit(this);
    edLongPopisEx->setObjectName(u"edLongPopisEx"_s);
    // The editor works on the document owned by fDoc, so fDoc->save() sees what the user has typed
    // without copying it.
    edLongPopisEx->setDocument(fDoc->document());
    cbJeMinOdolnost = new QCheckBox(u"Min. "_s, this);
    cbJeMinOdolnost->setObjectName(u"cbJeMinOdolnost"_s);
    for (QComboBox* c : {edTyp, edVelikost, edCisloCertifikatu, edKratkyPopis, edVyrobce})
        c->setMinimumWidth(170);
    for (QComboBox* c : {edOdolnost, edMezniStavy, edDruhKonstrukce, edReakceNaPozar, edVyvinKoure, edHoriciKapky,
                         edPodlaha, edKabely})
        c->setMinimumWidth(80);
    edStresniPlast->setMinimumWidth(110);
    edPodklad->setMinimumWidth(200);
    // The lists are looked up by object name, so renaming one of these combos would lose its
    // built-in values.
    for (QComboBox* c : {edMezniStavy, edDruhKonstrukce, edReakceNaPozar, edVyvinKoure, edHoriciKapky, edPodlaha,
                         edStresniPlast, edKabely, edOdolnost, edNazev})
        c->addItems(DesignComboList(c->objectName()));

    Item(u"Nazev"_s, u"Nazev"_s, edNazev);
    Item(u"Typ"_s, u"Typ"_s, edTyp);
    Item(u"Velikost"_s, u"Velikost"_s, edVelikost);
    Item(u"KratkyPopis"_s, u"Typ konstrukce"_s, edKratkyPopis);
    Item(u"JeUzaver"_s, QString(), cbUzaver);
    Item(u"Vyrobce"_s, u"Výrobce / zdroj"_s, edVyrobce);
    Item(u"LzePouzitPro"_s, u"Použití"_s, usage);
    Item(u"Podklad"_s, u"Podklad"_s, edPodklad);
    Item(u"CisloCertifikatu"_s, u"Číslo certifikátu"_s, edCisloCertifikatu);
    Item(u"PlatnostCertifikatu"_s, u"Platnost certifikátu"_s, edPlatnostCertifikatu);
    Item(u"ZneplatneniCertifikatu"_s, u"Zneplatnění certifikátu"_s, edZneplatneniCertifikatu);
    Item(u"UrlCertifikatu"_s, u"Odkaz na certifikát"_s, url);
    Item(u"Odolnost"_s, u"Odolnost"_s, edOdolnost, u"Požární odolnost"_s);
    Item(u"JeMinOdolnost"_s, QString(), cbJeMinOdolnost, u"Je hodnota požární odolnosti minimem (>)"_s);
    Item(u"MezniStavy"_s, u"Mezní st."_s, edMezniStavy, u"Mezní stavy"_s);
    Item(u"DruhKonstrukce"_s, u"Konstrukce"_s, edDruhKonstrukce, u"Druh konstrukce"_s);
    Item(u"ReakceNaPozar"_s, u"Hoření"_s, edReakceNaPozar, u"Třída reakce na oheň"_s);
    Item(u"VyvinKoure"_s, u"Kouř"_s, edVyvinKoure, u"Klasifikace vývinu kouře"_s);
    Item(u"HoriciKapky"_s, u"Kapky"_s, edHoriciKapky, u"Klasifikace hořících kapek"_s);
    Item(u"Podlaha"_s, u"Podlaha"_s, edPodlaha, u"Klasifikace podlahy"_s);
    Item(u"StresniPlast"_s, u"Střešní plášť"_s, edStresniPlast, u"Klasifikace střešního pláště"_s);
    Item(u"Kabely"_s, u"Kabely"_s, edKabely, u"Klasifikace kabelů"_s);
    Item(u"IndexSireniPlamene"_s, u"Plamen"_s, edIndexSireniPlamene, u"Index šíření plamene"_s);
    Item(u"Poznamka"_s, u"Poznámka"_s, edPoznamka);
    Item(u"DlouhyPopis"_s, u"Popis / podmínky použití"_s, edLongPopis);
    Item(cRichItem, QString(), edLongPopisEx);
    lbLongPopisEx = fItems.value(cRichItem)->findChild<TCaptionLabel*>();
    lbLongPopisEx->hide();

    // The captions of the three lookups open their commands.
    auto captionMenu = [this](const QString& item, const QList<QAction*>& actions, QAction* extra = nullptr) {
        auto* label = fItems.value(item)->findChild<TCaptionLabel*>();
        // The actions are captured by value, since the handler lives on after captionMenu and
        // BuildLayout have returned.
        connect(label, &TCaptionLabel::clicked, this, [this, actions, extra] {
            QMenu menu(this);
            menu.addActions(actions);
            if (extra) {
                menu.addSeparator();
                menu.addAction(extra);
            }
            menu.exec(QCursor::pos());
        });
    };
    captionMenu(u"KratkyPopis"_s, {acNewPopis, acEditPopis, acDelPopis});
    captionMenu(u"DlouhyPopis"_s, {acNewLP, acEditLP, acSaveLP, acDelLP});
    captionMenu(u"Vyrobce"_s, {acNewVyrobce, acEditVyrobce, acDelVyrobce}, acWebVyrobce);

    // The bar ends a row; the other entries are keys of fItems. SetFullOrder relies on the five
    // entries from Podlaha to Poznamka standing next to each other.
    fOrder = QStringList{u"Nazev"_s,       u"Typ"_s,          u"Velikost"_s,     u"|"_s,
                         u"KratkyPopis"_s, u"JeUzaver"_s,     u"Vyrobce"_s,      u"|"_s,
                         u"LzePouzitPro"_s, u"Podklad"_s,     u"|"_s,            u"CisloCertifikatu"_s,
                         u"PlatnostCertifikatu"_s, u"ZneplatneniCertifikatu"_s, u"|"_s, u"UrlCertifikatu"_s,
                         u"|"_s,           u"Odolnost"_s,     u"JeMinOdolnost"_s, u"MezniStavy"_s,
                         u"DruhKonstrukce"_s, u"ReakceNaPozar"_s, u"VyvinKoure"_s, u"HoriciKapky"_s,
                         u"|"_s,           u"Podlaha"_s,      u"StresniPlast"_s, u"Kabely"_s,
                         u"IndexSireniPlamene"_s, u"Poznamka"_s, u"|"_s,         u"DlouhyPopis"_s,
                         u"|"_s,           cRichItem};
    fHidden = {u"JeMinOdolnost"_s};
    ArrangeLayout();

    // Field handling.
    const QList<QPair<QComboBox*, QString>> texts{
        {edNazev, u"Nazev"_s},           {edTyp, u"Typ"_s},
        {edVelikost, u"Velikost"_s},     {edCisloCertifikatu, u"CisloCertifikatu"_s},
        {edOdolnost, u"Odolnost"_s},     {edMezniStavy, u"MezniStavy"_s},
        {edReakceNaPozar, u"ReakceNaPozar"_s}, {edVyvinKoure, u"VyvinKoure"_s},
        {edHoriciKapky, u"HoriciKapky"_s}, {edPodlaha, u"Podlaha"_s},
        {edStresniPlast, u"StresniPlast"_s}, {edKabely, u"Kabely"_s}};
    // The pair belongs to a list local to this method, so the pointer and the name are copied for
    // the handler.
    for (const auto& [combo, field] : texts) {
        QComboBox* c = combo;
        const QString f = field;
        connect(c, &QComboBox::editTextChanged, this, [this, c, f](const QString& t) { TextChanged(f, c, t); });
    }
    connect(edDruhKonstrukce, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { TextChanged(u"DruhKonstrukce"_s, edDruhKonstrukce, t); });
    for (QComboBox* c : {edNazev, edTyp})
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, &TfrEditDB::AutoLongPopis);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // loading a record does not apply the defaults of its kind again.
    connect(edKratkyPopis, &QComboBox::activated, this, [this] { KindChosen(); });
    const QList<QPair<QComboBox*, QString>> lookups{
        {edVyrobce, u"Vyrobce"_s}, {edPodklad, u"Podklad"_s}, {edLongPopis, u"DlouhyPopis"_s}};
    for (const auto& [combo, field] : lookups) {
        QComboBox* c = combo;
        const QString f = field;
        // This signal also follows changes made by the program, hence the test of fLoading; an
        // index of -1 means that nothing is chosen and there is no ID to store.
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, f] {
            if (fLoading || c->currentIndex() < 0)
                return;
            SetField(f, c->currentData());
            if (f == u"DlouhyPopis")
                LoadLongPopis();
        });
    }
    connect(cbUzaver, &QCheckBox::clicked, this, [this](bool on) {
        if (fLoading)
            return;
        // The box has already changed its tick when this runs. If the record cannot be edited,
        // Edit reads the stored value back into it.
        if (!StartEdit()) {
            Edit();
            return;
        }
        SetField(u"JeUzaver"_s, on);
        UzaverChanged(on);
    });
    connect(cbJeMinOdolnost, &QCheckBox::clicked, this, [this](bool on) {
        if (!fLoading)
            SetField(u"JeMinOdolnost"_s, on);
    });
    connect(edLzePouzitPro, &QLineEdit::textChanged, this, &TfrEditDB::UsageTextChanged);
    connect(btPouziti, &QToolButton::clicked, this, &TfrEditDB::ChooseUsage);
    // The usable definitions depend on the record, so they are chosen each time the menu opens.
    // The property test leaves the separator and the submenu alone, which carry no definition.
    connect(fDefMenu, &QMenu::aboutToShow, this, [this] {
        const bool uzaver = fDS && fDS->Value(u"JeUzaver"_s).toBool();
        for (QAction* a : fDefMenu->actions())
            if (a->property("definice").isValid())
                a->setEnabled(a->property("uzaver").toBool() == uzaver);
    });
    for (QDateEdit* d : {edPlatnostCertifikatu, edZneplatneniCertifikatu}) {
        // The field name is the object name without "ed": edPlatnostCertifikatu writes
        // PlatnostCertifikatu.
        const QString field = d->objectName().mid(2);
        connect(d, &QDateEdit::dateChanged, this, [this, field](QDate v) {
            if (!fLoading)
                SetField(field, v == cNoDate ? QVariant() : QVariant(v));
        });
    }
    connect(edUrlCertifikatu, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!fLoading)
            SetField(u"UrlCertifikatu"_s, t);
    });
    connect(btUrl, &QToolButton::clicked, this, [this] {
        if (!edUrlCertifikatu->text().isEmpty())
            OpenWebLink(edUrlCertifikatu->text());
    });
    connect(edPoznamka, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!fLoading)
            SetField(u"Poznamka"_s, t);
    });
    connect(edIndexSireniPlamene, &QSpinBox::valueChanged, this, [this](int v) {
        // 0 stands for "not given" and is stored as null; on loading, null turns into 0 again.
        if (!fLoading)
            SetField(u"IndexSireniPlamene"_s, v == 0 ? QVariant() : QVariant(v));
    });
    // The signal comes from the document object and not from the editor, so it arrives as long as
    // fDoc keeps giving out this same document.
    connect(edLongPopisEx->document(), &QTextDocument::contentsChanged, this, [this] {
        if (fLoading || edLongPopisEx->isReadOnly())
            return;
        LPChanged = true;
        UpdateActions();
    });
    // Bold, italic, underline and strike-out while the text has the focus.
    auto style = [this](const QKeySequence& keys, const QString& name, auto apply) {
        auto* a = new QAction(name, edLongPopisEx);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
        edLongPopisEx->addAction(a);
        connect(a, &QAction::triggered, this, [this, apply] {
            // The new format holds just the one property to be switched. Merging it leaves the
            // font, colour and other properties of the selection as they are.
            QTextCharFormat f;
            apply(f, edLongPopisEx->currentCharFormat());
            edLongPopisEx->mergeCurrentCharFormat(f);
        });
    };
    style(QKeySequence(Qt::CTRL | Qt::Key_B), u"Tučně"_s, [](QTextCharFormat& f, const QTextCharFormat& c) {
        f.setFontWeight(c.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    });
    style(QKeySequence(Qt::CTRL | Qt::Key_I), u"Kurzíva"_s,
          [](QTextCharFormat& f, const QTextCharFormat& c) { f.setFontItalic(!c.fontItalic()); });
    style(QKeySequence(Qt::CTRL | Qt::Key_U), u"Podtržení"_s,
          [](QTextCharFormat& f, const QTextCharFormat& c) { f.setFontUnderline(!c.fontUnderline()); });
    style(QKeySequence(), u"Přeškrtnutí"_s,
          [](QTextCharFormat& f, const QTextCharFormat& c) { f.setFontStrikeOut(!c.fontStrikeOut()); });
}

// Takes the old rows apart and builds new ones from fOrder and fHidden. It can be called again
// after a change to either list.
void TfrEditDB::ArrangeLayout()
{
    // A layout item does not own its widget, so deleting the items and rows leaves the field
    // widgets alive for the new rows.
    while (QLayoutItem* row = fRows->takeAt(0)) {
        if (QLayout* l = row->layout())
            while (QLayoutItem* it = l->takeAt(0))
                delete it;
        delete row;
    }
    auto* row = new QHBoxLayout;
    bool richRow = false;
    // An empty row is thrown away, so leading or doubled bars, or a row whose fields are hidden,
    // leave no gap in the form.
    auto flush = [&] {
        if (row->count() == 0) {
            delete row;
        } else {
            // The stretch pushes the fields of a normal row to the left. The row with the text
            // editor gets none, and takes the spare height of the form instead.
            if (!richRow)
                row->addStretch();
            fRows->addLayout(row, richRow ? 1 : 0);
        }
        row = new QHBoxLayout;
        richRow = false;
    };
    for (const QString& name : fOrder) {
        if (name == u"|") {
            flush();
            continue;
        }
        QWidget* item = fItems.value(name);
        if (!item)
            continue;
        // A hidden field is not put into a row at all, but its widget still has to be hidden or it
        // would stay on the form without a place.
        const bool shown = !fHidden.contains(name);
        item->setVisible(shown);
        if (!shown)
            continue;
        const bool wide = name == cRichItem || name == u"UrlCertifikatu" || name == u"LzePouzitPro"
                       || name == u"DlouhyPopis" || name == u"Nazev";
        row->addWidget(item, wide ? 1 : 0);
        richRow = richRow || name == cRichItem;
    }
    flush();
    // flush begins a new row each time, so after the last call one empty row is left over that no
    // layout owns.
    delete row;
}

// Replaces the run Podlaha, StresniPlast, Kabely, IndexSireniPlamene, Poznamka by another order of
// the same five. It counts on the built-in order and so has to run before a stored layout is
// applied.
void TfrEditDB::SetFullOrder()
{
    const int at = fOrder.indexOf(u"Podlaha"_s);
    for (int i = 0; i < 5; ++i)
        fOrder.removeAt(at);
    const QStringList full{u"IndexSireniPlamene"_s, u"Poznamka"_s, u"Kabely"_s, u"StresniPlast"_s, u"Podlaha"_s};
    for (int i = 0; i < full.size(); ++i)
        fOrder.insert(at + i, full[i]);
    ArrangeLayout();
}

// Gives three lines: the mark EditDB1, the order with its bars, and the hidden names, for example
// "JeMinOdolnost". SetLayoutStream reads exactly this form.
QByteArray TfrEditDB::LayoutStream() const
{
    // Sorted in a copy, so that the same set of hidden fields gives the same bytes whatever order
    // they were hidden in.
    QStringList hidden = fHidden;
    hidden.sort();
    return (u"EditDB1\n"_s + fOrder.join(u',') + u'\n' + hidden.join(u',')).toUtf8();
}

void TfrEditDB::SetLayoutStream(const QByteArray& stream)
{
    const QStringList lines = QString::fromUtf8(stream).split(u'\n');
    // An empty list of hidden fields still makes a third, empty line, because split keeps empty
    // parts here.
    if (lines.size() != 3 || lines[0] != u"EditDB1")
        return;  // not a layout of this frame: the present one stays
    QStringList order = lines[1].split(u',', Qt::SkipEmptyParts);
    // Items the stream does not know keep their place at the end.
    for (auto it = fItems.cbegin(); it != fItems.cend(); ++it)
        if (!order.contains(it.key()))
            order.append(it.key());
    // Names that are not items of this form are dropped, while the row bars stay although they are
    // no items either.
    order.removeIf([this](const QString& n) { return n != u"|" && !fItems.contains(n); });
    fOrder = order;
    fHidden = lines[2].split(u',', Qt::SkipEmptyParts);
    // The compact form keeps the certificate link hidden even if the stored layout shows it.
    if (fCompact)
        fHidden.append(u"UrlCertifikatu"_s);
    ArrangeLayout();
}

// Offers the fields without the row bars, ticked when shown. Nothing changes in the frame until
// the dialog is accepted.
void TfrEditDB::CustomizeLayout()
{
    QDialog dlg(this);
    dlg.setObjectName(u"LayoutCustomization"_s);
    dlg.setWindowTitle(u"Upravit vzhled"_s);
    auto* list = new QListWidget(&dlg);
    list->setObjectName(u"lbItems"_s);
    for (const QString& name : fOrder) {
        QWidget* item = fItems.value(name);
        if (!item)
            continue;
        // The first label in an item is its caption. The two check box items have an empty one, so
        // the text of the box is used in their place.
        const auto* label = item->findChild<QLabel*>();
        QString caption = label && !label->text().isEmpty() ? label->text() : name;
        if (const auto* box = item->findChild<QCheckBox*>(); box && label && label->text().isEmpty())
            caption = box->text();
        if (name == cRichItem)
            caption = u"Text popisu"_s;
        auto* it = new QListWidgetItem(caption.trimmed(), list);
        it->setData(Qt::UserRole, name);
        it->setCheckState(fHidden.contains(name) ? Qt::Unchecked : Qt::Checked);
    }
    // Fields move by dragging them in the list or by the two buttons.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    // A step beyond either end, or without a selected line, does nothing. The moved line stays
    // selected, so the button can be pressed repeatedly.
    const auto move = [list](int by) {
        const int row = list->currentRow();
        if (row < 0 || row + by < 0 || row + by >= list->count())
            return;
        QListWidgetItem* it = list->takeItem(row);
        list->insertItem(row + by, it);
        list->setCurrentRow(row + by);
    };
    auto* up = new QPushButton(u"Nahoru"_s, &dlg);
    up->setObjectName(u"btNahoru"_s);
    connect(up, &QPushButton::clicked, &dlg, [move] { move(-1); });
    auto* down = new QPushButton(u"Dolů"_s, &dlg);
    down->setObjectName(u"btDolu"_s);
    connect(down, &QPushButton::clicked, &dlg, [move] { move(1); });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    box->button(QDialogButtonBox::Cancel)->setText(u"Storno"_s);
    box->addButton(up, QDialogButtonBox::ActionRole);
    box->addButton(down, QDialogButtonBox::ActionRole);
    connect(box, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* l = new QVBoxLayout(&dlg);
    l->addWidget(list);
    l->addWidget(box);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The hidden list is built anew from the ticks, and the keys are collected in the order the
    // user gave them.
    fHidden.clear();
    QStringList moved;
    for (int i = 0; i < list->count(); ++i) {
        moved.append(list->item(i)->data(Qt::UserRole).toString());
        if (list->item(i)->checkState() != Qt::Checked)
            fHidden.append(moved.last());
    }
    // The fields take the places in the list's order; the rows keep their places.
    int next = 0;
    // With the order A, B, bar, C and the list C, A, B the result is C, A, bar, B. The condition
    // is the same that let a name into the list, so the counter stays in step with it.
    for (QString& place : fOrder)
        if (place != u"|"_s && fItems.value(place))
            place = moved.value(next++, place);
    ArrangeLayout();
}

// The default goes into the store given to LoadConfig, as text. The user's present layout is kept
// separately and is written by the destructor.
void TfrEditDB::LayoutSaveDefault()
{
    if (!fini
        || MsgBox(u"Potvrzení"_s, u"Opravdu chcete uložit stávající vzhled dialogu jako výchozí?"_s, mbYesNo, mbNo,
                  mbxQuery) != mrYes)
        return;
    fini->WriteString(u"EditDB"_s + fKeyID, u"DefaultLayout"_s, StreamToString(LayoutStream()));
}

void TfrEditDB::LayoutLoadDefault()
{
    if (!fini
        || MsgBox(u"Potvrzení"_s, u"Opravdu chcete načíst výchozí vzhled dialogu?"_s, mbYesNo, mbNo, mbxQuery) != mrYes)
        return;
    const QString text = fini->ReadString(u"EditDB"_s + fKeyID, u"DefaultLayout"_s, QString());
    if (text.isEmpty())
        return;
    try {
        // A default that can be decoded but is not a layout of this form is ignored inside
        // SetLayoutStream.
        SetLayoutStream(StringToStream(text));
    } catch (const Exception&) {
        // A damaged default leaves the present layout.
    }
}

// Has to be called before LoadConfig, which may then apply the stored toolbar states and needs
// fCompact to keep the link hidden. Passing false just switches the toolbars back and does not
// restore the fields.
void TfrEditDB::SetCompact(bool compact)
{
    fCompact = compact;
    fBarEdit->setVisible(!compact);
    fBarPopisy->setVisible(!compact);
    fBarPohyb->setVisible(compact);
    if (compact) {
        // The small toolbar is refilled, because the compact form shows no editing toolbar and
        // still needs the copy command.
        fBarPohyb->clear();
        fBarPohyb->addAction(acNewCopy);
        fBarPohyb->addSeparator();
        fBarPohyb->addActions({acPrev, acNext});
        if (!fHidden.contains(u"UrlCertifikatu"_s))
            fHidden.append(u"UrlCertifikatu"_s);
        cbJeMinOdolnost->setEnabled(false);
        lbLongPopisEx->setText(u"Popis"_s);
        lbLongPopisEx->show();
        ArrangeLayout();
    }
}

// ---------------------------------------------------------------------------------------------
// Configuration

void TfrEditDB::LoadConfig(IniFile* store, const QString& keyID)
{
    // The store may be null: the combo lists, usage definitions and default layout are then
    // skipped, while toolbar states and the user's layout still come from ini().
    fini = store;
    fKeyID = keyID;
    if (store) {
        for (const QString& name : StoredComboNames())
            if (auto* c = findChild<QComboBox*>(name)) {
                // Clearing and refilling would report text changes that TextChanged would write to
                // the record. The signals are blocked and the visible text is put back afterwards.
                const QSignalBlocker block(c);
                const QString text = c->currentText();
                c->clear();
                c->addItems(LoadComboList(*store, name));
                c->setEditText(text);
            }
        fDefinice = std::make_unique<TUsageDefinitions>(*store);
        LoadDefinice();
    }
    const QString bars = u"Bars\\EditDB"_s + keyID;
    for (QToolBar* bar : {fBarEdit, fBarPohyb, fBarPopisy})
        if (ini().ValueExists(bars, bar->objectName()))
            bar->setVisible(ini().ReadBool(bars, bar->objectName(), bar->isVisible()));
    // The user's own layout wins, and the default in the store is used just when there is none.
    // Without either, the built-in order stays.
    QByteArray layout;
    if (ini().ReadBinaryStream(u"Layouts\\EditDB"_s + keyID, u"Layout"_s, layout) > 0) {
        SetLayoutStream(layout);
    } else if (store) {
        const QString text = store->ReadString(u"EditDB"_s + keyID, u"DefaultLayout"_s, QString());
        try {
            if (!text.isEmpty())
                SetLayoutStream(StringToStream(text));
        } catch (const Exception&) {
            // A damaged default leaves the design layout.
        }
    }
}

// Saves combo lists and toolbar states. The layout is not part of it, since the destructor writes
// that.
void TfrEditDB::SaveConfig(IniFile* store)
{
    if (store)
        for (const QString& name : StoredComboNames())
            if (auto* c = findChild<QComboBox*>(name)) {
                QStringList items;
                for (int i = 0; i < c->count(); ++i)
                    items.append(c->itemText(i));
                SaveComboList(*store, name, items);
            }
    const QString bars = u"Bars\\EditDB"_s + fKeyID;
    // The dialog is already hidden when this runs, so isVisible() would be false for the three
    // bars; isHidden() tells whether the bar itself was switched off.
    for (QToolBar* bar : {fBarEdit, fBarPohyb, fBarPopisy})
        ini().WriteBool(bars, bar->objectName(), !bar->isHidden());
}

// Reads the definitions again and rebuilds the menu, so it is called after each addition or
// removal. The two editing actions belong to the frame and survive the clearing.
void TfrEditDB::LoadDefinice()
{
    fDefMenu->clear();
    if (!fDefinice)
        return;
    fDefinice->Load();
    for (const tUsageDefinition& d : fDefinice->Items()) {
        QAction* a = fDefMenu->addAction(d.Name);
        a->setProperty("definice", d.Name);
        a->setProperty("uzaver", d.Uzaver);
        // The handler gets its own copy of the name, because the list it comes from is read again
        // on the next load.
        const QString name = d.Name;
        connect(a, &QAction::triggered, this, [this, name] { ChooseDefinice(name); });
    }
    fDefMenu->addSeparator();
    QMenu* edits = fDefMenu->addMenu(u"Úpravy definc"_s);
    edits->addAction(acAddDefinice);
    edits->addAction(acDelDefinice);
}

void TfrEditDB::AddDefinice()
{
    QString name;
    if (!fDefinice || !InputValue(u"Přidání předdefinovaných použití"_s, u"Název nové defince"_s, name, {}, this)
        || edLzePouzitPro->text().isEmpty())
        return;
    // The closure flag of the current record is stored with the definition; the menu later enables
    // it for records with the same flag.
    fDefinice->Add(name, edLzePouzitPro->text(), fDS && fDS->Value(u"JeUzaver"_s).toBool());
    LoadDefinice();
}

void TfrEditDB::DelDefinice()
{
    QString name;
    if (!fDefinice
        || !InputValue(u"Odstranění předdefinované definice"_s, u"Název defince pro odstranění"_s, name, {}, this))
        return;
    if (!fDefinice->Remove(name))
        MsgBox(u"Pozor"_s, Format(u"Definice \"%s\" nenalezena!", {name}), DefMsgButton, mbOK, mbxWarrning);
    LoadDefinice();
}

// The text is set with the signals on, so UsageTextChanged converts it and stores it in the
// record.
void TfrEditDB::ChooseDefinice(const QString& name)
{
    if (!fDefinice)
        return;
    const QString combination = fDefinice->Combination(name);
    if (!combination.isEmpty())
        edLzePouzitPro->setText(combination);
}

// Changes the list in the combo alone; it reaches the store when SaveConfig runs.
void TfrEditDB::AddToList(QComboBox* combo)
{
    if (!combo || !fListCombos.contains(combo))
        return;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    const QString text = combo->currentText();
    if (!AddToComboList(items, text, combo == edOdolnost))
        return;
    // Without the blocker, clear() would report an empty text and the handler would wipe the field
    // in the record.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setEditText(text);
}

void TfrEditDB::RemoveFromList(QComboBox* combo)
{
    if (!combo || !fListCombos.contains(combo))
        return;
    const int i = combo->findText(combo->currentText(), Qt::MatchExactly);
    if (i < 0)
        return;
    const QSignalBlocker block(combo);
    // Removing the current line changes the edit text. It is remembered here and put back, so the
    // record and the display still agree.
    const QString text = combo->currentText();
    combo->removeItem(i);
    combo->setEditText(text);
}

// Catches Ctrl+Insert and Ctrl+Delete, or Ctrl with plus and minus on the keypad, in the
// registered combos. Returning true keeps the line edit from using the same keys for copying or
// deleting text.
bool TfrEditDB::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QComboBox* combo = qobject_cast<QComboBox*>(watched);
        // Keys mostly arrive from the line edit, whose parent is the combo.
        if (!combo && watched->parent())
            combo = qobject_cast<QComboBox*>(watched->parent());
        if (combo && fListCombos.contains(combo) && (key->modifiers() & Qt::ControlModifier)) {
            const bool keypad = key->modifiers() & Qt::KeypadModifier;
            if (key->key() == Qt::Key_Insert || (keypad && key->key() == Qt::Key_Plus)) {
                AddToList(combo);
                return true;
            }
            if (key->key() == Qt::Key_Delete || (keypad && key->key() == Qt::Key_Minus)) {
                RemoveFromList(combo);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The record

void TfrEditDB::Init(TLiteQuery& ds, IRecordNavigator* dn)
{
    // Both pointers are borrowed and must stay valid while the frame is in use. dn may be null,
    // which disables the moving commands.
    fDS = &ds;
    fDN = dn;
    fRunRefresh = false;
    fDataChanged = false;
    fStream.clear();
}

bool TfrEditDB::Editing() const
{
    return fDS && (fDS->State() == TDataSetState::Edit || fDS->State() == TDataSetState::Insert);
}

// The text of the long description is saved apart from the record, so an unsaved text counts as
// editing even if the data set is just browsing.
bool TfrEditDB::inEdit() const
{
    return Editing() || LPChanged;
}

// Null and a missing data set both give 0, which the callers pass on to the lookup and treat as
// not found when no row comes back.
int TfrEditDB::LookupId(const QString& field) const
{
    return fDS ? fDS->Value(field).toInt() : 0;
}

// Puts the text of the row into the list and its ID into the item data, from which the handlers
// take the value to store. If the query fails, the combo stays empty.
void TfrEditDB::FillLookup(QComboBox* combo, TLiteQuery& q, const QString& field)
{
    const QSignalBlocker block(combo);
    combo->clear();
    try {
        if (!q.Active())
            q.Open();
        else
            q.Refresh();
    } catch (const Exception&) {
        return;
    }
    // The lookup queries are members of fDm and not private to this form, so the walk through the
    // rows ends where it began.
    const TBookmark mark = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next())
        combo->addItem(q.AsString(field), q.Value(u"ID"_s));
    q.GotoBookmark(mark);
}

void TfrEditDB::FillLookups()
{
    FillLookup(edKratkyPopis, fDm.LiteKratkePopisy, u"Popis"_s);
    FillLookup(edVyrobce, fDm.LiteVyrobci, u"Nazev"_s);
    FillLookup(edPodklad, fDm.LitePodklady, u"Podklad"_s);
    FillLookup(edLongPopis, fDm.LitePopisy, u"Identifikator"_s);
    if (fDS) {
        // The old value is restored instead of false, because this also runs inside
        // LoadRecordToControls, which must stay in loading state until its end.
        const bool loading = std::exchange(fLoading, true);
        SelectLookup(edKratkyPopis, fDS->Value(u"KratkyPopis"_s));
        SelectLookup(edVyrobce, fDS->Value(u"Vyrobce"_s));
        SelectLookup(edPodklad, fDS->Value(u"Podklad"_s));
        SelectLookup(edLongPopis, fDS->Value(u"DlouhyPopis"_s));
        fLoading = loading;
    }
}

// A null ID and an ID that is not in the list both lead to index -1, which shows an empty combo.
void TfrEditDB::SelectLookup(QComboBox* combo, const QVariant& id)
{
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(id.isNull() ? -1 : combo->findData(id.toInt()));
}

// Fills the controls from the record. The lookups are refilled first, so that the selections refer
// to the present rows.
void TfrEditDB::LoadRecordToControls()
{
    fLoading = true;
    auto done = qScopeGuard([this] { fLoading = false; });
    FillLookups();
    // An empty data set gives blank texts, unless a new record is being inserted, whose values
    // have to be shown.
    auto text = [this](const QString& f) { return fDS->IsEmpty() && !Editing() ? QString() : fDS->AsString(f); };
    for (QComboBox* c : {edNazev, edTyp, edVelikost, edCisloCertifikatu, edOdolnost, edMezniStavy, edReakceNaPozar,
                         edVyvinKoure, edHoriciKapky, edPodlaha, edStresniPlast, edKabely}) {
        c->setEditText(text(c->objectName().mid(2)));
        // Takes away an error mark left by the text of the previous record.
        ShowMaskState(c, true);
    }
    // This combo cannot be edited; a value that is not in its list falls back to the first entry.
    edDruhKonstrukce->setCurrentIndex(qMax(0, edDruhKonstrukce->findText(text(u"DruhKonstrukce"_s))));
    cbUzaver->setChecked(fDS->Value(u"JeUzaver"_s).toBool());
    cbJeMinOdolnost->setChecked(fDS->Value(u"JeMinOdolnost"_s).toBool());
    for (QDateEdit* d : {edPlatnostCertifikatu, edZneplatneniCertifikatu}) {
        const QVariant v = fDS->Value(d->objectName().mid(2));
        d->setDate(v.isNull() ? cNoDate : v.toDate());
    }
    edUrlCertifikatu->setText(text(u"UrlCertifikatu"_s));
    edPoznamka->setText(text(u"Poznamka"_s));
    edIndexSireniPlamene->setValue(fDS->Value(u"IndexSireniPlamene"_s).toInt());
    const QVariant usage = fDS->Value(u"LzePouzitPro"_s);
    edLzePouzitPro->setText(usage.isNull() ? QString() : Pouziti2String(usage.toULongLong()));
}

// Brings the form in line with the record after it was opened, moved, saved or cancelled. In spite
// of the name it does not put the data set into edit state; StartEdit does that on the first
// change.
void TfrEditDB::Edit()
{
    if (!fDS)
        return;
    LoadRecordToControls();
    LoadLongPopis();
    // Needs the text of edMezniStavy, so it has to follow the loading of the controls.
    InitMezniStavy(fDS->Value(u"JeUzaver"_s).toBool());
    const bool empty = fDS->IsEmpty() && !Editing();
    // Protection comes from the Zdroj of the record. An empty data set, or one without that field,
    // is not treated as protected.
    SetReadOnly(!empty && fDS->HasField(u"Zdroj"_s) && isReadOnly(fDm, fDS->Value(u"Zdroj"_s).toInt()));
    UpdateActions();
}

// Disables the fields as a whole. The toolbars lie outside fLayoutHost, so moving and copying
// remain possible on a protected record.
void TfrEditDB::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    fLayoutHost->setEnabled(!readOnly);
    UpdateActions();
}

bool TfrEditDB::isEditable(const TLiteQuery& ds) const
{
    // The namespace is needed, because the method hides the free function of the same name and
    // would otherwise be found first.
    return kx::isEditable(fDm, ds);
}

void TfrEditDB::ErrorNoEditable()
{
    MsgBox(u"Chyba"_s, u"Záznam je chráněn proti zápisu!"_s, DefMsgButton, mbOK, mbxError);
}

// Used for rows of the lookup tables, whose Zdroj can differ from that of the record. It shows the
// message itself, so callers just return on false.
bool TfrEditDB::Guard(int zdroj)
{
    if (!isReadOnly(fDm, zdroj))
        return true;
    ErrorNoEditable();
    return false;
}

// The permitted limit states depend on the closure flag, so the present text is judged again
// whenever the flag may have changed.
void TfrEditDB::InitMezniStavy(bool uzaver)
{
    edMezniStavy->setProperty("uzaver", uzaver);
    ShowMaskState(edMezniStavy, FitsMask(u"edMezniStavy"_s, edMezniStavy->currentText(), uzaver));
}

void TfrEditDB::ShowMaskState(QWidget* control, bool fits)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
    if (!line)
        return;
    // The icon is created on first use and found again by its name, so a line edit does not
    // collect several of them.
    QAction* icon = line->findChild<QAction*>(u"maskError"_s);
    if (!icon) {
        icon = line->addAction(style()->standardIcon(QStyle::SP_MessageBoxCritical), QLineEdit::TrailingPosition);
        icon->setObjectName(u"maskError"_s);
        icon->setToolTip(u"Chybně zadaná hodnota"_s);
    }
    icon->setVisible(!fits);
}

// The gate that changes to the record pass through. False means that nothing may be written: no
// data set, a protected or missing record, or a failed Edit call.
bool TfrEditDB::StartEdit()
{
    if (!fDS || FReadOnly)
        return false;
    // Tested before IsEmpty, so a record being inserted into an empty set can still be changed.
    if (Editing())
        return true;
    if (fDS->IsEmpty())
        return false;
    try {
        fDS->Edit();
    } catch (const Exception&) {
        return false;
    }
    return true;
}

// An equal value returns before StartEdit; choosing the same entry again therefore does not mark
// the record as changed. A refused edit is silent here.
void TfrEditDB::SetField(const QString& field, const QVariant& value)
{
    if (!fDS || SameValue(fDS->Value(field), value))
        return;
    if (!StartEdit())
        return;
    fDS->SetValue(field, value);
    UpdateActions();
}

void TfrEditDB::TextChanged(const QString& field, QComboBox* combo, const QString& text)
{
    if (fLoading || !fDS)
        return;
    const QString control = combo->objectName();
    // The mask can depend on the closure flag, so that is read from the record on each change.
    const bool fits = FitsMask(control, text, fDS->Value(u"JeUzaver"_s).toBool());
    ShowMaskState(combo, fits);
    if (!fits)
        return;  // what does not fit the mask is not stored
    QVariant value = text;
    // The text "60" in Odolnost is stored as the number 60 and an empty one as null. An empty Typ
    // stays an empty text.
    if (text.isEmpty() && (NullWhenEmpty(field) || field == u"Odolnost"))
        value = QVariant();
    else if (field == u"Odolnost")
        value = text.toInt();
    SetField(field, value);
}

// Clears usage and limit states, whose permitted values depend on the flag. The flag itself must
// already be stored by the caller.
void TfrEditDB::UzaverChanged(bool uzaver)
{
    SetField(u"LzePouzitPro"_s, QVariant());
    SetField(u"MezniStavy"_s, QVariant());
    // With the handlers active, clearing the usage text would reach UsageTextChanged, which
    // replaces the null just stored by a number.
    const bool loading = std::exchange(fLoading, true);
    edLzePouzitPro->clear();
    edMezniStavy->setEditText(QString());
    fLoading = loading;
    InitMezniStavy(uzaver);
    UpdateActions();
}

// A kind brings its closure flag and usage with it, and both replace those of the record. If the
// kind is not found, the flag is false and the usage 0.
void TfrEditDB::KindChosen()
{
    if (fLoading || !fDS)
        return;
    const QVariant id = edKratkyPopis->currentData();
    if (!StartEdit()) {
        // The combo already shows the new kind, so the record is loaded again to put the old one
        // back.
        Edit();
        return;
    }
    const auto kind = fTables->FindKind(id.toInt());
    const bool uzaver = kind && kind->JeUzaver;
    const std::uint64_t usage = kind ? kind->LzePouzitPro : 0;
    SetField(u"KratkyPopis"_s, id);
    if (uzaver != fDS->Value(u"JeUzaver"_s).toBool()) {
        SetField(u"JeUzaver"_s, uzaver);
        const bool loading = std::exchange(fLoading, true);
        cbUzaver->setChecked(uzaver);
        fLoading = loading;
        UzaverChanged(uzaver);
    }
    // Has to follow UzaverChanged, which sets the usage to null and would wipe the value of the
    // kind.
    SetField(u"LzePouzitPro"_s, qint64(usage));
    const bool loading = std::exchange(fLoading, true);
    edLzePouzitPro->setText(Pouziti2String(usage));
    fLoading = loading;
    UpdateActions();
}

// The text is turned into a set of bits and compared as a number, so another spelling of the same
// set does not touch the record. Null is different from an empty set and is overwritten.
void TfrEditDB::UsageTextChanged(const QString& text)
{
    if (fLoading || !fDS)
        return;
    const std::uint64_t set = String2Pouziti(text);
    const QVariant current = fDS->Value(u"LzePouzitPro"_s);
    if (current.isNull() || current.toULongLong() != set)
        SetField(u"LzePouzitPro"_s, qint64(set));
}

void TfrEditDB::ChooseUsage()
{
    if (!fDS || FReadOnly)
        return;
    QString list = edLzePouzitPro->text();
    if (!VyberPouziti(list, tzPouziti, true, fDS->Value(u"JeUzaver"_s).toBool()))
        return;
    const std::uint64_t set = String2Pouziti(list);
    const QVariant current = fDS->Value(u"LzePouzitPro"_s);
    if (current.isNull() || current.toULongLong() != set)
        SetField(u"LzePouzitPro"_s, qint64(set));
    // Shows the stored set in the form that loading would give it; the handler is held off because
    // the value has already been written.
    const bool loading = std::exchange(fLoading, true);
    edLzePouzitPro->setText(Pouziti2String(set));
    fLoading = loading;
}

// Derives the enabled states from the data set, the navigator and LPChanged. It must run after a
// change to one of them, or the buttons show the earlier state.
void TfrEditDB::UpdateActions()
{
    if (!fDS)
        return;
    const bool a = RecordCanSave(*fDS);
    for (QAction* act : {acOK, acSave, acSaveAndNew})
        act->setEnabled(a);
    acCancelEdit->setEnabled(Editing());
    const bool rows = !fDS->IsEmpty();
    acNewCopy->setEnabled(rows);
    acDelete->setEnabled(rows && !FReadOnly);
    // Without a navigator both buttons stay disabled, and Move refuses as well.
    acPrev->setEnabled(fDN && fDN->CanPrior());
    acNext->setEnabled(fDN && fDN->CanNext());
    acSaveLP->setEnabled(LPChanged);
    const bool kind = LookupChosen(fDS->Value(u"KratkyPopis"_s));
    acEditPopis->setEnabled(kind);
    acDelPopis->setEnabled(kind);
    const bool lp = LookupChosen(fDS->Value(u"DlouhyPopis"_s));
    acEditLP->setEnabled(lp);
    acDelLP->setEnabled(lp);
    const bool vyrobce = LookupChosen(fDS->Value(u"Vyrobce"_s));
    acEditVyrobce->setEnabled(vyrobce);
    acDelVyrobce->setEnabled(vyrobce);
}

// True means that the record was posted and the form reloaded. After an error the data set and the
// controls keep their content, so the user can correct it.
bool TfrEditDB::Save()
{
    if (!fDS)
        return false;
    // Both ways out have to switch this off again: the error branch before its message box, the
    // normal one after the refresh.
    fDm.InRefreshOn();
    try {
        // The text goes first, because SaveLP may create a description and put its ID into the
        // record, which Post then has to write.
        if (LPChanged)
            SaveLP();  // its failure does not stop the save
        fDS->Post();
        // Read after Post, so that a new record has its ID; with it the refreshed list finds the
        // same row again.
        const QVariant id = fDS->Value(u"ID"_s);
        if (fDm.LiteKonstrukce.Active()) {
            fDm.LiteKonstrukce.Refresh();
            fDm.LiteKonstrukce.Locate({u"ID"_s}, {id}, false);
        }
    } catch (const std::exception& e) {
        fDm.InRefreshOff();
        MsgBox(u"Chyba při zápisu dat"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        UpdateActions();
        return false;
    }
    fDm.InRefreshOff();
    fRunRefresh = false;
    fDataChanged = true;
    Edit();
    return true;
}

void TfrEditDB::Cancel()
{
    if (Editing())
        fDS->Cancel();
    LPChanged = false;
    Edit();
}

// True means that the caller may go on. Yes depends on the success of Save, No drops the changes
// when discard is set, and Storno gives false.
bool TfrEditDB::CheckEdit(bool discard)
{
    if (!inEdit())
        return true;
    const int r = MsgBox(u"Pozor"_s,
                         u"Aktuální data ještě nejsou uložena a můžete o ně přijít!\r\nChcete je uložit před další "
                         u"akcí?\r\n\r\nStorno zruší akci."_s,
                         mbYesNoCancel, mbCancel, mbxWarrning);
    if (r == mrYes)
        return Save();
    if (r == mrNo) {
        if (discard)
            Cancel();
        return true;
    }
    return false;
}

// The unsaved state must be settled before, as it is after Save or CheckEdit; the flag for the
// long text is simply reset.
void TfrEditDB::AppendNew()
{
    fDS->Append();
    LPChanged = false;
    Edit();
}

// The navigator moves its own data set, which for the registered commands is the browse set. Edit
// then counts on fDS having followed that move.
void TfrEditDB::Move(bool next)
{
    if (!fDN || !CheckEdit(true))
        return;
    if (next)
        fDN->Next();
    else
        fDN->Prior();
    Edit();
}

// ---------------------------------------------------------------------------------------------
// Long descriptions

void TfrEditDB::LoadLongPopis()
{
    // Saved and restored, since the method is called both from plain actions and from handlers
    // that may already be loading.
    const bool loading = std::exchange(fLoading, true);
    auto done = qScopeGuard([&] { fLoading = loading; });
    const QVariant id = fDS ? fDS->Value(u"DlouhyPopis"_s) : QVariant();
    std::optional<TLookupTables::Description> d;
    if (!id.isNull())
        d = fTables->FindDescription(id.toInt());
    fDoc->clearBody();
    // A description without a stored text is shown empty but can still be written to, unlike a
    // missing description.
    if (d && !d->Null) {
        try {
            fDoc->load(Tdm::LoadStreamFromBlob(d->Popis));
        } catch (const Exception&) {
            fDoc->clearBody();  // a damaged text shows empty and stays stored as it is
        }
    }
    edLongPopisEx->setDocument(fDoc->document());
    // The text is writable just when the description exists and neither the record nor the row of
    // the description is protected.
    edLongPopisEx->setReadOnly(!d || FReadOnly || isReadOnly(fDm, d->Zdroj));
    LPChanged = false;
}

QByteArray TfrEditDB::SaveEditToStream()
{
    fStream = Tdm::SaveStreamToBlob(fDoc->save());
    return fStream;
}

// Asks for a name, proposing the Nazev of the record, and refuses an empty or existing one. No
// value means that the user gave up. The new row is not linked to the record; the callers do that.
std::optional<int> TfrEditDB::CreateNewLongPopis(const std::optional<QByteArray>& stream)
{
    QString name = fDS ? fDS->AsString(u"Nazev"_s) : QString();
    if (!InputValue(u"Nový dlouhý popis"_s, u"Zadejte název dlouhého popisu"_s, name,
                    [this](const QString& n) { return !n.isEmpty() && !fTables->DescriptionExists(n); }, this))
        return std::nullopt;
    const int id = fTables->AddDescription(name, stream);
    FillLookups();
    return id;
}

void TfrEditDB::NewLP()
{
    const std::optional<int> id = CreateNewLongPopis(std::nullopt);
    if (!id || *id == 0 || !StartEdit())
        return;
    SetField(u"DlouhyPopis"_s, *id);
    // SetField changes the record and not the combo, so the lookups are filled again to select the
    // new description.
    FillLookups();
    LoadLongPopis();
    edLongPopisEx->setFocus();
    UpdateActions();
}

// Without a chosen description it creates one and links it to the record; otherwise it overwrites
// the text of the chosen one. In the second case the text is stored at once, and cancelling the
// record does not take it back.
bool TfrEditDB::SaveLP()
{
    try {
        const QVariant id = fDS ? fDS->Value(u"DlouhyPopis"_s) : QVariant();
        if (!LookupChosen(id)) {
            const std::optional<int> created = CreateNewLongPopis(SaveEditToStream());
            if (!created || *created == 0 || !StartEdit())
                return false;
            fDS->SetValue(u"DlouhyPopis"_s, *created);
            // Selecting the new row must not start the handler of the combo, which would load the
            // text again from the database.
            const bool loading = std::exchange(fLoading, true);
            SelectLookup(edLongPopis, *created);
            fLoading = loading;
            LPChanged = false;
        } else {
            fTables->SaveDescriptionText(id.toInt(), SaveEditToStream());
            // The open browse set may still hold the old text; the flag makes the dialog refresh
            // it on closing.
            fRunRefresh = true;
            LPChanged = false;
        }
    } catch (const std::exception&) {
        return false;  // silent: the text stays marked as changed
    }
    UpdateActions();
    return true;
}

// Renames the row in the shared table, so the new name holds for the other records that use the
// description. Protected rows are refused by Guard before the question is asked.
void TfrEditDB::RenameLongPopis()
{
    const auto d = fTables->FindDescription(LookupId(u"DlouhyPopis"_s));
    if (!d || !Guard(d->Zdroj))
        return;
    QString name = d->Identifikator;
    if (!InputValue(u"Přejmenování dlouhého popisu"_s, u"Zadejte nový název dlouhého popisu"_s, name,
                    [this](const QString& n) { return !n.isEmpty() && !fTables->DescriptionExists(n); }, this))
        return;
    try {
        fTables->RenameDescription(d->ID, name);
    } catch (const std::exception& e) {
        MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        return;
    }
    fRunRefresh = true;
    FillLookups();
}

// No is the default answer. The three delete commands for lookup rows work alike: find the row,
// check its protection, ask, delete, refill the lists.
void TfrEditDB::DelLP()
{
    const auto d = fTables->FindDescription(LookupId(u"DlouhyPopis"_s));
    if (!d || !Guard(d->Zdroj))
        return;
    if (MsgBox(u"Potvrzení"_s, Format(u"Opravdu chcete vymazat dlouhý popis \"%s\"?", {d->Identifikator}), mbYesNo,
               mbNo, mbxWarrning) != mrYes)
        return;
    try {
        fTables->DeleteDescription(d->ID);
    } catch (const std::exception& e) {
        MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        return;
    }
    fRunRefresh = true;
    FillLookups();
}

// Runs when the user leaves Nazev or Typ, and looks for a description whose name begins with
// Nazev. It replaces just the ID 1, so a description chosen by the user is not overwritten.
void TfrEditDB::AutoLongPopis()
{
    if (fLoading || !fDS || FReadOnly)
        return;
    const QString nazev = edNazev->currentText();
    if (nazev.isEmpty() || fDS->Value(u"DlouhyPopis"_s).toInt() != 1)
        return;
    const int id = fTables->DescriptionStartingWith(nazev);
    // 0 means nothing found, and 1 is what the record already has. With an answer of 7 the field,
    // the combo and the text change to description 7.
    if (id == 0 || id == 1 || !StartEdit())
        return;
    SetField(u"DlouhyPopis"_s, id);
    const bool loading = std::exchange(fLoading, true);
    SelectLookup(edLongPopis, id);
    fLoading = loading;
    LoadLongPopis();
    UpdateActions();
}

// ---------------------------------------------------------------------------------------------
// Kinds and manufacturers

void TfrEditDB::NewPopis()
{
    // These values live outside the loop, so a duplicate name or a failed write brings the dialog
    // back with what the user had entered.
    QString text;
    bool uzaver = false;
    std::uint64_t usage = 0;
    for (;;) {
        if (!EditShortPopis(text, uzaver, usage, this))
            return;
        if (fTables->KindIdByText(text) != 0) {
            MsgBox(u"Pozor"_s, Format(u"Obecný popis \"%s\" již existuje!", {text}), DefMsgButton, mbOK, mbxWarrning);
            continue;
        }
        int id = 0;
        try {
            id = fTables->AddKind(text, uzaver, usage);
        } catch (const std::exception& e) {
            MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
            continue;
        }
        // The record's closure flag and usage stay as they were.
        TakeNewLookup(u"KratkyPopis"_s, edKratkyPopis, id);
        return;
    }
}

// A row just added to a lookup table becomes the record's choice, without the change handlers.
void TfrEditDB::TakeNewLookup(const QString& field, QComboBox* combo, int id)
{
    // The lists are read again first, or the new ID would not be found in the combo. If the record
    // cannot be edited, the new row stays in the list but is not chosen.
    FillLookups();
    if (id != 0 && StartEdit()) {
        SetField(field, id);
        const bool loading = std::exchange(fLoading, true);
        SelectLookup(combo, id);
        fLoading = loading;
    }
    UpdateActions();
}

// Changes the row of the kind itself, not the record: its closure flag and usage are not copied
// into records that already use it here. A failed write opens the dialog again.
void TfrEditDB::EditPopis()
{
    const auto kind = fTables->FindKind(LookupId(u"KratkyPopis"_s));
    if (!kind || !Guard(kind->Zdroj))
        return;
    QString text = kind->Popis;
    bool uzaver = kind->JeUzaver;
    std::uint64_t usage = kind->LzePouzitPro;
    for (;;) {
        if (!EditShortPopis(text, uzaver, usage, this))
            return;
        try {
            fTables->UpdateKind(kind->ID, text, uzaver, usage);
        } catch (const std::exception& e) {
            MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
            continue;
        }
        fRunRefresh = true;
        FillLookups();
        return;
    }
}

void TfrEditDB::DelPopis()
{
    const auto kind = fTables->FindKind(LookupId(u"KratkyPopis"_s));
    if (!kind || !Guard(kind->Zdroj))
        return;
    if (MsgBox(u"Potvrzení"_s, Format(u"Opravdu chcete vymazat obecný popis \"%s\"?", {kind->Popis}), mbYesNo, mbNo,
               mbxWarrning) != mrYes)
        return;
    try {
        fTables->DeleteKind(kind->ID);
    } catch (const std::exception& e) {
        MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        return;
    }
    fRunRefresh = true;
    FillLookups();
}

namespace {
// The order of the prompts is the order of the values: name, contact, web address. Both
// manufacturer commands take them by position, so it must not change alone.
const QStringList& ManufacturerPrompts()
{
    static const QStringList prompts{u"Název výrobce / zdroje"_s, u"Kontakt na výrobce"_s, u"Adresa stránek výrobce"_s};
    return prompts;
}
} // namespace

void TfrEditDB::NewVyrobce()
{
    QStringList values{QString(), QString(), QString()};
    for (;;) {
        if (!InputValues(u"Nový výrobce / zdroj"_s, ManufacturerPrompts(), values, {}, this))
            return;
        // The name is checked before writing, so a duplicate gets its own message and the dialog
        // opens again.
        if (fTables->ManufacturerIdByName(values[0]) != 0) {
            MsgBox(u"Pozor"_s, Format(u"Výrobce / zdroj s názvem \"%s\" již existuje!", {values[0]}), DefMsgButton,
                   mbOK, mbxWarrning);
            continue;
        }
        int id = 0;
        try {
            id = fTables->AddManufacturer(values[0], values[1], values[2]);
        } catch (const std::exception& e) {
            MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
            continue;
        }
        TakeNewLookup(u"Vyrobce"_s, edVyrobce, id);
        return;
    }
}

void TfrEditDB::EditVyrobce()
{
    const auto m = fTables->FindManufacturer(LookupId(u"Vyrobce"_s));
    if (!m || !Guard(m->Zdroj))
        return;
    const QStringList old{m->Nazev, m->Podklad, m->URL};
    QStringList values = old;
    for (;;) {
        // Unchanged values end the command without a write, so no refresh is asked for either.
        if (!InputValues(u"Úprava výrobce / zdroje"_s, ManufacturerPrompts(), values, {}, this) || values == old)
            return;
        try {
            fTables->UpdateManufacturer(m->ID, values[0], values[1], values[2]);
        } catch (const std::exception& e) {
            MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
            continue;
        }
        fRunRefresh = true;
        FillLookups();
        return;
    }
}

void TfrEditDB::DelVyrobce()
{
    const auto m = fTables->FindManufacturer(LookupId(u"Vyrobce"_s));
    if (!m || !Guard(m->Zdroj))
        return;
    if (MsgBox(u"Potvrzení"_s, Format(u"Opravdu chcete vymazat výrobce / zdroj s názvem \"%s\"?", {m->Nazev}), mbYesNo,
               mbNo, mbxWarrning) != mrYes)
        return;
    try {
        fTables->DeleteManufacturer(m->ID);
    } catch (const std::exception& e) {
        MsgBox(u"Chyba při zápisu"_s, ErrorText(e), DefMsgButton, mbOK, mbxError);
        return;
    }
    fRunRefresh = true;
    FillLookups();
}

// Reading the address needs no write permission, so there is no Guard here. Without a manufacturer
// or an address nothing happens.
void TfrEditDB::WebVyrobce()
{
    const auto m = fTables->FindManufacturer(LookupId(u"Vyrobce"_s));
    if (m && !m->UrlNull)
        OpenWebLink(m->URL);
}

// ---------------------------------------------------------------------------------------------
// The dialogs

T_EditRec::T_EditRec(Tdm& dm, const QString& keyID, QWidget* parent) : T_HelpDialog(parent), fDm(dm), fKeyID(keyID)
{
    // An empty key means the full dialog. A key marks the compact one, whose constructor does the
    // rest of the setup itself.
    setObjectName(keyID.isEmpty() ? u"_EditRec"_s : u"_EditRecMini"_s);
    setWindowTitle(u"Zadání požárních vlastností materiálu"_s);
    frEditDB1 = new TfrEditDB(dm, this);
    frEditDB1->setObjectName(u"frEditDB1"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(frEditDB1, 1);
    if (keyID.isEmpty())
        frEditDB1->SetFullOrder();
    // An accepted end sets fEnding, so CloseQuery does not ask about a record whose save has
    // failed. A rejected end does ask, and may keep the dialog open.
    connect(frEditDB1, &TfrEditDB::EndDialog, this, [this](int r) {
        fEnding = r == QDialog::Accepted;
        done(r);
        fEnding = false;
    });
    resize(820, 620);
    // The compact dialog must switch to its compact form before loading, so it calls LoadConfig in
    // its own constructor.
    if (keyID.isEmpty())
        frEditDB1->LoadConfig(Dbini(), fKeyID);
    fCentreOnShow = FirstRun(this);
    if (!fCentreOnShow)
        LoadForm(this);
}

T_EditRec::~T_EditRec() = default;

// Yes throws the changes away by Cancel, so the data set is back in a settled state before the
// dialog goes.
bool T_EditRec::CloseQuery()
{
    if (fEnding || !frEditDB1->inEdit())
        return true;
    if (MsgBox(u"Pozor"_s,
               u"POZOR! Úpravy, které jste dělali nejdou uloženy!\r\n\r\nOpravdu chcete tyto úpravy zahodit?"_s,
               mbYesNo, mbNo, mbxWarrning) != mrYes)
        return false;
    frEditDB1->Cancel();
    return true;
}

void T_EditRec::done(int r)
{
    // fClosed stops a second pass through the closing work. A refused question returns without
    // calling the base class, and the dialog stays open.
    if (fClosed || !CloseQuery())
        return;
    Closing();
    T_HelpDialog::done(r);
}

void T_EditRec::Closing()
{
    fClosed = true;
    // Hidden before the settings are saved; SaveConfig is written for this order and asks the
    // toolbars for their own state.
    hide();
    frEditDB1->SaveConfig(Dbini());
    // An unsaved record is not posted by a refresh.
    if (frEditDB1->RunRefresh() && aDS && aDS->Active() && aDS->State() == TDataSetState::Browse) {
        try {
            aDS->Refresh();
        } catch (const Exception&) {
        }
    }
    SaveForm(this);
}

// Runs the dialog for one record. Resetting fClosed lets the same dialog object be used again.
bool T_EditRec::EditRecord(TLiteQuery& ds, IRecordNavigator* dn)
{
    aDS = &ds;
    fClosed = false;
    frEditDB1->Init(ds, dn);
    frEditDB1->Edit();
    const int r = exec();
    const bool editing = ds.State() == TDataSetState::Edit || ds.State() == TDataSetState::Insert;
    // True just for an accepted dialog whose record is still being edited, that is after a failed
    // save. After a successful one the result is false, so callers learn of the change from
    // DataChanged.
    const bool result = r == QDialog::Accepted && editing;
    // A record whose second save fails too is not left half-edited in the module's data set,
    // where the next refresh would try to post it again; the user has seen why.
    if (result && !frEditDB1->Save())
        ds.Cancel();
    return result;
}

T_EditRecMini::T_EditRecMini(Tdm& dm, QWidget* parent) : T_EditRec(dm, u"mini"_s, parent)
{
    // Must precede LoadConfig at the end, because the stored layout is applied with regard to the
    // compact form.
    frEditDB1->SetCompact(true);
    pnButton = new QWidget(this);
    pnButton->setObjectName(u"pnButton"_s);
    auto* box = new QHBoxLayout(pnButton);
    box->addStretch();
    acOkmini = new QAction(u"&OK"_s, this);
    acOkmini->setObjectName(u"acOkmini"_s);
    auto* ok = new QPushButton(u"&OK"_s, pnButton);
    ok->setObjectName(u"btOK"_s);
    auto* storno = new QPushButton(u"Stor&no"_s, pnButton);
    storno->setObjectName(u"btStorno"_s);
    storno->setToolTip(u"Ukončí zadávaní bez uložení"_s);
    box->addWidget(ok);
    box->addWidget(storno);
    layout()->addWidget(pnButton);
    connect(acOkmini, &QAction::triggered, this, [this] {
        // As with acOK, the dialog closes whatever the result, and EditRecord makes the second
        // attempt.
        frEditDB1->Save();
        fEnding = true;
        done(QDialog::Accepted);
        fEnding = false;
    });
    connect(ok, &QPushButton::clicked, acOkmini, &QAction::trigger);
    connect(storno, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // "&OK" follows "Uložit".
    connect(frEditDB1->acSave, &QAction::changed, this, [this, ok] {
        // UpdateActions sets the state of acSave alone; its changed signal carries it over to the
        // action and the button of this dialog.
        acOkmini->setEnabled(frEditDB1->acSave->isEnabled());
        ok->setEnabled(frEditDB1->acSave->isEnabled());
    });
    frEditDB1->LoadConfig(Dbini(), fKeyID);
}

// ---------------------------------------------------------------------------------------------
// Entries

namespace {

// Both kinds are returned as the base class, so the entry functions below need no distinction.
std::unique_ptr<T_EditRec> MakeDialog(Tdm& dm, TEditRecClass cls)
{
    if (cls == TEditRecClass::EditRecMini)
        return std::make_unique<T_EditRecMini>(dm);
    return std::make_unique<T_EditRec>(dm);
}

} // namespace

bool EditRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed)
{
    dm.InEditOn();
    // Declared before the dialog, so on leaving, the dialog is destroyed first and the edit mark
    // is taken back last, also after an exception.
    auto off = qScopeGuard([&] { dm.InEditOff(); });
    auto dlg = MakeDialog(dm, cls);
    const bool result = dlg->EditRecord(ds, dn);
    if (changed)
        *changed = dlg->frEditDB1->DataChanged();
    return result;
}

bool NewRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed)
{
    dm.InEditOn();
    auto off = qScopeGuard([&] { dm.InEditOff(); });
    auto dlg = MakeDialog(dm, cls);
    // The new record exists before the dialog loads it, so the form opens in insert state and
    // closing it without saving asks first.
    ds.Append();
    const bool result = dlg->EditRecord(ds, dn);
    if (changed)
        *changed = dlg->frEditDB1->DataChanged();
    return result;
}

bool CopyRecord(Tdm& dm, TLiteQuery& ds, IRecordNavigator* dn, TEditRecClass cls, bool* changed)
{
    dm.InEditOn();
    auto off = qScopeGuard([&] { dm.InEditOff(); });
    auto dlg = MakeDialog(dm, cls);
    // The copy is made from the record on which ds stands at this moment, and the dialog then
    // edits the copy.
    CopyCurrentRecord(dm, ds);
    const bool result = dlg->EditRecord(ds, dn);
    if (changed)
        *changed = dlg->frEditDB1->DataChanged();
    return result;
}

void RegisterRecordDialogs()
{
    using Entry = bool (*)(Tdm&, TLiteQuery&, IRecordNavigator*, TEditRecClass, bool*);
    // Fits the three entry functions, which share one signature, to the form of a record command:
    // it adds the module, the navigator and the changed flag.
    auto command = [](Entry entry) -> tRecordCommand {
        return [entry](TLiteQuery& editSet, TLiteQuery& browseSet, tRecDialog dialog, QWidget*) {
            Tdm* dm = Tdm::Instance();
            if (!dm)
                return false;
            // Moves the browse set, while the dialog edits the other one. It lives on the stack,
            // which is enough because the dialog is modal and ends before the return.
            TDataSetNavigator nav(browseSet);
            bool changed = false;
            const bool again = entry(*dm, editSet, &nav,
                                     dialog == tRecDialog::EditRecMini ? TEditRecClass::EditRecMini
                                                                       : TEditRecClass::EditRec,
                                     &changed);
            // A successful save gives again = false and changed = true, so both are needed to
            // report that something happened.
            return again || changed;
        };
    };
    // The commands are passed by position: new, edit, copy.
    SetRecordCommands({command(&NewRecord), command(&EditRecord), command(&CopyRecord)});
}

} // namespace kx
