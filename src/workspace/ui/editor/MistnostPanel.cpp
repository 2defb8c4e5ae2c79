/*
 * Builds the input form of one room and keeps its fields consistent while the user edits them.
 * Work moves values between the controls and a section of the data file, holding editing off
 * during a read so that handlers can tell loading from typing. In editing, a handler may adjust
 * dependent fields and then report the change to the editor through Zmena. The openings live as
 * value strings on the list items; adding, changing or removing one sums the list into So and Ho
 * and copies it to the room object. The load, persons and floor-opening commands need a current
 * room and stop without one.
 */
#include "workspace/ui/editor/MistnostPanel.h"

#include "core/app/MsgBoxAnswers.h"
#include "core/datafile/DataFile.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringList.h"
#include "core/text/TextFunctions.h"
#include "core/ui/ControlBinding.h"
#include "core/ui/EditN.h"
#include "core/ui/MsgBox.h"
#include "model/base/Klice.h"
#include "model/base/Objekty.h"
#include "model/common/Mistnost.h"
#include "model/ui/OtvorDialog.h"
#include "standards/StandardsTables.h"
#include "standards/TablePicking.h"
#include "standards/ui/TablePicker.h"
#include "workspace/ui/Vypocet.h"
#include "workspace/ui/editor/EditorControls.h"
#include "workspace/ui/editor/Vicepodl.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWhatsThis>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Holds the complete value string of an opening, while the item's text holds just its name.
// Painting, saving, summing and changing all rebuild the opening from this role, so an item
// without it would count as an empty opening.
constexpr int kOtvorRole = Qt::UserRole + 1;

// Each opening on a fixed-height row: its name wrapped on the left, its count at the right edge.
class tOtvorDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class is not called, so background, selection colours and focus frame all have to
    // be drawn here.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
            painter->setPen(option.palette.highlightedText().color());
        } else {
            painter->fillRect(option.rect, option.palette.base());
            painter->setPen(option.palette.text().color());
        }
        // The inner save and restore confine the dotted pen to the frame; without them the text
        // below would lose the highlighted colour set for a selected row.
        if (option.state & QStyle::State_HasFocus) {
            painter->save();
            painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so it
            // is shrunk to stay inside its own row.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
        const tOtvor o(index.data(kOtvorRole).toString());
        // The width of a sample with a two-digit count reserves the right strip. The name's
        // rectangle is shortened by the same amount, so a long name wraps instead of running under
        // the count.
        const int countWidth = option.fontMetrics.horizontalAdvance(u"XX ks "_s);
        const QRect r = option.rect.adjusted(2, 0, -2, 0);
        painter->drawText(r.adjusted(0, 0, -countWidth, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          index.data(Qt::DisplayRole).toString());
        painter->drawText(QRect(r.right() - countWidth, r.top(), countWidth, r.height()),
                          Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, Format(u"%2d ks", {o.nPocet}));
        painter->restore();
    }

    // Two text lines plus two pixels, whatever the item holds. The list is set to uniform item
    // sizes, so the height must not start to depend on the index.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), option.fontMetrics.height() * 2 + 2};
    }
};

} // namespace

tMistnostPanel::tMistnostPanel(T_Vypocet* editor, QWidget* parent) : QWidget(parent), fEditor(editor)
{
    setObjectName(u"pnMistnostPanel"_s);
    BuildControls();
    // The inputs stay together beside their captions on a wide window.
    setMaximumWidth(640);
}

// Controls come first, connections last. The ventilation radio buttons exist only once BuildOtvory
// has run, and initial values set before the connections do not trigger the rules.
void tMistnostPanel::BuildControls()
{
    auto* main = new QVBoxLayout(this);

    lbZastupce = new QLabel(u"Vypočtené zatížení platí pro celý požární úsek !"_s, this);
    lbZastupce->setObjectName(u"lbZastupce"_s);
    lbZastupce->setStyleSheet(u"color: #c00000; font-weight: bold;"_s);
    lbZastupce->hide();
    main->addWidget(lbZastupce);

    auto* top = new QHBoxLayout;
    main->addLayout(top);
    auto* left = new QGridLayout;
    top->addLayout(left);

    PlochaM = NewEdit(this, u"PlochaM"_s, u"Plocha [m2]:"_s, etFloat);
    left->addWidget(PlochaM, 0, 0, 1, 2);

    lbNahodile = new QLabel(u"Náhodilé"_s, this);
    left->addWidget(lbNahodile, 1, 0);
    PNM = NewEdit(this, u"PNM"_s, u"pn [kg/m2]:"_s, etFloat);
    PNM->setProperty("tag", kHintTag);
    PNM->SetButton(true);
    PNM->SetBtnHint(u"Tabulky"_s);
    SetRange(PNM, ctMinEq, 0);
    left->addWidget(PNM, 1, 1);

    ANM = NewEdit(this, u"ANM"_s, u"an [-]:"_s, etFloat);
    ANM->setProperty("tag", kHintTag);
    SetRange(ANM, ctMinEqMaxEq, 0.2, 1.5);
    left->addWidget(ANM, 2, 1);

    lbStale = new QLabel(u"Stálé"_s, this);
    left->addWidget(lbStale, 3, 0);
    StalePsM = NewEdit(this, u"StalePsM"_s, u"ps [kg/m2]:"_s, etFloat);
    StalePsM->SetReadOnly(true);
    // Computed from its check boxes: shown as a value, not as an input.
    StalePsM->SetColorOnRO(StalePsM->palette().color(QPalette::Window));
    // Without focus the Tab key passes over the computed value.
    StalePsM->Edit()->setFocusPolicy(Qt::NoFocus);
    StalePsM->Edit()->setFrame(false);
    left->addWidget(StalePsM, 3, 1);

    lbDodatkove = new QLabel(u"Dodatkové"_s, this);
    left->addWidget(lbDodatkove, 4, 0);
    DodatkovePsM = NewEdit(this, u"DodatkovePsM"_s, u"ps [kg/m2]:"_s, etFloat);
    left->addWidget(DodatkovePsM, 4, 1);

    auto* hor = new QVBoxLayout;
    top->addLayout(hor);
    HPodlahM = NewCheck(this, u"HPodlahM"_s, u"hořlavost &podlahy"_s);
    HDveriM = NewCheck(this, u"HDveriM"_s, u"hořlavost &dveří"_s);
    HOkenM = NewCheck(this, u"HOkenM"_s, u"hořlavost &oken"_s);
    hor->addWidget(HPodlahM);
    hor->addWidget(HDveriM);
    hor->addWidget(HOkenM);
    hor->addStretch(1);

    auto* second = new QGridLayout;
    main->addLayout(second);
    VyskaM = NewEdit(this, u"VyskaM"_s, u"Výška hs[m]:"_s, etFloat);
    SetRange(VyskaM, ctMin, 0);
    second->addWidget(VyskaM, 0, 1);
    lbPodlazi = new QLabel(u"Číslo podlaží"_s, this);
    second->addWidget(lbPodlazi, 1, 0);
    PodlUsekM = NewEdit(this, u"PodlUsekM"_s, u"v úseku:"_s, etInteger, 0);
    SetRange(PodlUsekM, ctMinEqMaxEq, 1, 255);
    // Set before the field's signal is connected, so the storey rule does not run here; the call
    // at the end of this method makes up for it.
    PodlUsekM->SetInteger(1);
    second->addWidget(PodlUsekM, 1, 1);
    OtvorM = NewEdit(this, u"OtvorM"_s, u"Otvor v podlaze [m2]:"_s, etFloat);
    OtvorM->SetButton(true);
    SetRange(OtvorM, ctMinEq, 0);
    second->addWidget(OtvorM, 2, 1);

    gbOsoby = new QGroupBox(u" ČSN 730818 "_s, this);
    auto* osoby = new QVBoxLayout(gbOsoby);
    PocetOsob = NewEdit(gbOsoby, u"PocetOsob"_s, u"Počet osob:"_s, etInteger, 0);
    PocetOsob->setProperty("tag", kHintTag);
    PocetOsob->SetButton(true);
    PocetOsobO = NewEdit(gbOsoby, u"PocetOsobO"_s, u"Z toho s omez."_s, etInteger, 0);
    PocetOsobO->SetHint(u"Kolik osob ze zadaného počtu má omezenou pohyblivost"_s);
    SetRange(PocetOsobO, ctMinEq, 0);
    PocetOsobN = NewEdit(gbOsoby, u"PocetOsobN"_s, u"Z toho nepoh."_s, etInteger, 0);
    PocetOsobN->SetHint(u"Kolik osob ze zadaného počtu je zcela nepohyblivých"_s);
    SetRange(PocetOsobN, ctMinEq, 0);
    osoby->addWidget(PocetOsob);
    osoby->addWidget(PocetOsobO);
    osoby->addWidget(PocetOsobN);
    main->addWidget(gbOsoby);

    gbOdvetravani = new QGroupBox(u" Odvětrávání: "_s, this);
    BuildOtvory(gbOdvetravani);
    main->addWidget(gbOdvetravani);

    pnRodina = new QWidget(this);
    pnRodina->setObjectName(u"pnRodina"_s);
    // Gives the still empty container a layout without margins, so that widgets added to it later
    // line up with the rest of the panel.
    new QVBoxLayout(pnRodina);
    pnRodina->layout()->setContentsMargins(0, 0, 0, 0);
    main->addWidget(pnRodina);

    Image6 = new QLabel(u"?"_s, this);
    Image6->setObjectName(u"Image6"_s);
    Image6->setToolTip(u"Tobrik je vždy připraven pomoci."_s);
    // A QLabel has no click signal; the mouse release is caught in eventFilter instead.
    Image6->installEventFilter(this);
    main->addWidget(Image6, 0, Qt::AlignRight);
    main->addStretch(1);

    // Random-load menu of PNM's side button.
    mnNahodilePn = new QMenu(this);
    mnNahodilePn->setObjectName(u"mnNahodilePn"_s);
    miTabulkou = mnNahodilePn->addAction(u"Tabulkou &provozů...    "_s);
    miObsahem = mnNahodilePn->addAction(u"Obsahem místnosti..."_s);
    auto* zdroje = new QActionGroup(mnNahodilePn);
    // Optional exclusivity allows neither action to be checked, which is the state of a room whose
    // load was typed by hand.
    zdroje->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {miTabulkou, miObsahem}) {
        a->setCheckable(true);
        zdroje->addAction(a);
    }
    // Triggering a checkable action flips its mark even if the dialog is then cancelled. The marks
    // are therefore set again from the stored data each time the menu opens.
    connect(mnNahodilePn, &QMenu::aboutToShow, this, [this] {
        miTabulkou->setChecked(ZadanoTabulkou());
        miObsahem->setChecked(ZadanoObsahem());
    });
    connect(miTabulkou, &QAction::triggered, this, &tMistnostPanel::TabulkouProvozu);
    connect(miObsahem, &QAction::triggered, this, &tMistnostPanel::ObsahemMistnosti);
    connect(PNM, &TEditN::buttonClicked, this, [this] {
        mnNahodilePn->popup(PNM->Edit()->mapToGlobal(QPoint(0, PNM->Edit()->height())));
    });

    // Rules between the inputs. Numeric fields follow their text, as loading sets it too.
    connect(PlochaM->Edit(), &QLineEdit::textChanged, this, &tMistnostPanel::VypocetStalePS);
    for (QCheckBox* c : {HPodlahM, HDveriM, HOkenM})
        connect(c, &QCheckBox::clicked, this, &tMistnostPanel::VypocetStalePS);
    // The area too: without a check box its own rule above leaves it alone.
    for (TEditN* e : {PlochaM, PNM, ANM, DodatkovePsM, VyskaM, PocetOsobO, PocetOsobN})
        connect(e->Edit(), &QLineEdit::textEdited, this, &tMistnostPanel::Zmena);
    // textChanged also reports values set by the program, so the state of the floor opening
    // follows a loaded storey as well as a typed one.
    connect(PodlUsekM->Edit(), &QLineEdit::textChanged, this, &tMistnostPanel::ZmenaPodlazi);
    connect(OtvorM->Edit(), &QLineEdit::textChanged, this, &tMistnostPanel::ZmenaOtvoru);
    connect(OtvorM, &TEditN::buttonClicked, this, &tMistnostPanel::Vicepodlazni);
    connect(PocetOsob->Edit(), &QLineEdit::textChanged, this, &tMistnostPanel::Zmena);
    // textEdited reports typing alone. ZadaniOsob sets the same field from the persons dialog, and
    // with textChanged here that would delete the person records the count came from.
    connect(PocetOsob->Edit(), &QLineEdit::textEdited, this, &tMistnostPanel::ZmenaOsob);
    connect(PocetOsob, &TEditN::buttonClicked, this, &tMistnostPanel::ZadaniOsob);
    for (QRadioButton* b : {BezOtvoru, SOtvory})
        connect(b, &QRadioButton::clicked, this, &tMistnostPanel::Odvetravani);

    // Persons: the parts never exceed the whole; the value stays.
    const auto osobyCheck = [this](TEditN* sender, bool ok, QString& msg, bool& show, double& minMax) {
        if (!ok || !sender->IsValue())
            return;
        // For the field being checked, minMax carries the new value; the other two are read from
        // their controls. With 10 persons, 4 of limited mobility and 7 entered as immobile, 10 <
        // 11 brings up the message. minMax is left as it is, unlike in the two checks below.
        const int celkem = sender == PocetOsob ? static_cast<int>(minMax) : PocetOsob->GetInteger();
        const int o = sender == PocetOsobO ? static_cast<int>(minMax) : PocetOsobO->GetInteger();
        const int n = sender == PocetOsobN ? static_cast<int>(minMax) : PocetOsobN->GetInteger();
        if (celkem < o + n) {
            msg = u"Celkový počet osob je menší než součet osob s omezenou poyblivostí a nepohyblivých!"_s;
            show = true;
        }
    };
    for (TEditN* e : {PocetOsob, PocetOsobO, PocetOsobN})
        e->SetOnCheck(osobyCheck);

    // The storey within the compartment: never above the compartment's storeys.
    PodlUsekM->SetOnCheck([this](TEditN*, bool ok, QString& msg, bool& show, double& minMax) {
        // Values being loaded are not corrected; the limit applies to the user's own edits.
        if (!ok || !fEditor->inEdit())
            return;
        const int podlazi = PodlaziUseku();
        // A count of 0 means there is no compartment and therefore no limit. With 3 storeys an
        // entry of 5 is reported and minMax goes back as 3.
        if (podlazi > 0 && minMax > podlazi) {
            msg = Format(u"Požární úsek má pouze %d podlaží", {podlazi});
            show = true;
            minMax = podlazi;
        }
    });

    OtvorM->SetOnCheck([this](TEditN*, bool ok, QString& msg, bool& show, double& minMax) {
        if (!ok || !fEditor->inEdit())
            return;
        // Above the first storey the opening is limited by the room's area, if one is given: 25 in
        // a room of 20 m² becomes 20. In the first storey any positive opening becomes 0.
        if (PodlUsekM->GetInteger() != 1) {
            const double plocha = PlochaM->GetFloat();
            if (PlochaM->IsValue() && minMax > plocha) {
                msg = u"Plocha otvoru nemůže být větší než plocha místnosti!"_s;
                show = true;
                minMax = plocha;
            }
        } else if (minMax > 0) {
            msg = u"V podlaze prvního podlaží nemůže být otvor"_s;
            show = true;
            minMax = 0;
        }
    });

    // Brings the floor opening into line with the initial storey 1: zero, disabled and without its
    // button.
    ZmenaPodlazi();
}

// Starts in the state without openings: list and button are hidden until Odvetravani shows them.
// So and Ho stay hidden in this box and read-only, as SpoctiOtvory computes them.
void tMistnostPanel::BuildOtvory(QWidget* box)
{
    auto* layout = new QGridLayout(box);
    BezOtvoru = new QRadioButton(u"bez otvorů"_s, box);
    BezOtvoru->setObjectName(u"BezOtvoru"_s);
    BezOtvoru->setChecked(true);
    SOtvory = new QRadioButton(u"s otvory"_s, box);
    SOtvory->setObjectName(u"SOtvory"_s);
    layout->addWidget(BezOtvoru, 0, 0);
    layout->addWidget(SOtvory, 1, 0);

    So = NewEdit(box, u"So"_s, u"So"_s, etFloat, 0);
    So->setProperty("tag", kHintTag);
    So->SetReadOnly(true);
    So->hide();
    Ho = NewEdit(box, u"Ho"_s, u"Ho"_s, etFloat, 0);
    Ho->setProperty("tag", kHintTag);
    Ho->SetReadOnly(true);
    Ho->hide();

    lbOtvory = new QListWidget(box);
    lbOtvory->setObjectName(u"lbOtvory"_s);
    lbOtvory->setToolTip(u"Otvory"_s);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and
    // destroys it.
    lbOtvory->setItemDelegate(new tOtvorDelegate(lbOtvory));
    lbOtvory->setUniformItemSizes(true);
    lbOtvory->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter gives the list its keyboard commands: Enter changes, Insert adds and Delete
    // removes an opening.
    lbOtvory->installEventFilter(this);
    lbOtvory->setMaximumHeight(110);
    layout->addWidget(lbOtvory, 0, 1, 3, 1);
    sbOtvory = new QToolButton(box);
    sbOtvory->setObjectName(u"sbOtvory"_s);
    sbOtvory->setText(u"…"_s);
    layout->addWidget(sbOtvory, 0, 2, Qt::AlignTop);
    lbOtvory->hide();
    sbOtvory->hide();

    mnOtvory = new QMenu(this);
    mnOtvory->setObjectName(u"mnOtvory"_s);
    aNovyOtvor = mnOtvory->addAction(u"&Nový otvor..."_s, this, &tMistnostPanel::NovyOtvor);
    aNovyOtvorDB = mnOtvory->addAction(u"Nový otvor z databáze otvorů..."_s, this, &tMistnostPanel::NovyOtvorZDatabaze);
    mnOtvory->addSeparator();
    aZmenOtvor = mnOtvory->addAction(u"&Změnit otvor..."_s, this, &tMistnostPanel::ZmenOtvor);
    aOdstranOtvor = mnOtvory->addAction(u"&Odstranit otvor..."_s, this, &tMistnostPanel::OdstranOtvor);
    connect(mnOtvory, &QMenu::aboutToShow, this, &tMistnostPanel::UpdateOtvoryMenu);
    // The requested position is in viewport coordinates for a scrolling widget, so it is mapped
    // through the viewport and not through the list itself.
    connect(lbOtvory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { mnOtvory->popup(lbOtvory->viewport()->mapToGlobal(pos)); });
    connect(lbOtvory, &QListWidget::itemDoubleClicked, this, [this] { ZmenOtvor(); });
    connect(sbOtvory, &QToolButton::clicked, this, &tMistnostPanel::NovyOtvor);
    UpdateOtvoryMenu();
}

// --- binding ------------------------------------------------------------------------------------

void tMistnostPanel::Work(tDataFile& data, const QString& section, bool save)
{
    // Reading fires the click handlers; a read is never a user's edit.
    if (!save)
        fEditor->EditOff();
    // The guard restores editing on leaving the function, after nactena has been emitted. Slots
    // called directly by that signal thus still run with editing off and can set fields as part of
    // the load.
    const auto on = qScopeGuard([this, save] {
        if (!save)
            fEditor->EditOn();
    });
    WorkControls(data, save, fEditor->sxMistnost, section);
    if (save) {
        // The list is not one of the controls handled by WorkControls, so it is written separately
        // and then handed to the room object.
        WriteOtvory(data, section);
        PredejOtvory();
        return;
    }
    ReadOtvory(data, section);
    emit nactena();
}

// Fills the controls from the implicit values instead of a room's section. The opening list has no
// part in that and is emptied by hand, or the previous room's openings would remain.
void tMistnostPanel::MakeNew(tDataFile& data)
{
    WorkControlsEx(data, dwImplic, fEditor->sxMistnost, QString::fromUtf16(cIMplicName));
    lbOtvory->clear();
}

// One key holds all the openings as comma text, each entry being the value string of one opening.
// A missing key gives an empty list.
void tMistnostPanel::ReadOtvory(tDataFile& data, const QString& section)
{
    lbOtvory->clear();
    for (const QString& value : FromCommaText(data.ReadCommaString(section, klic::Otvory.Name(), QString())))
        AddOtvor(value);
    // AddOtvor makes each added item current. Clearing this leaves nothing chosen after a load, so
    // change and remove have no target until the user picks one.
    lbOtvory->setCurrentRow(-1);
}

// The counterpart of ReadOtvory: it joins the value strings in list order, and ToCommaText must
// stay the inverse of FromCommaText for them to be read back.
void tMistnostPanel::WriteOtvory(tDataFile& data, const QString& section) const
{
    QStringList values;
    for (int i = 0; i < lbOtvory->count(); ++i)
        values << lbOtvory->item(i)->data(kOtvorRole).toString();
    data.WriteString(section, klic::Otvory.Name(), wsCommaSep, ToCommaText(values));
}

void tMistnostPanel::PredejOtvory()
{
    // The room stores its own opening list after its inputs: it must hold what the list shows.
    auto* room = dynamic_cast<tMistnost*>(fEditor->Mistnost());
    // The cast gives null both without a current room and for an object that is not a tMistnost;
    // in either case there is nothing to update.
    if (!room)
        return;
    room->Otvory.clear();
    for (int i = 0; i < lbOtvory->count(); ++i)
        room->Otvory.append(tOtvor(lbOtvory->item(i)->data(kOtvorRole).toString()));
}

int tMistnostPanel::PodlaziUseku() const
{
    // The compartment page shows the newest value; the stored one serves while it is not there.
    if (auto* shown = fEditor->ControlAs<TEditN>(u"PocPodl"_s); shown && shown->IsValue())
        return shown->GetInteger();
    tPol* usek = fEditor->Usek();
    // A compartment without a stored count has one storey, while 0 is kept for no compartment at
    // all. The storey check relies on that difference.
    return usek ? fEditor->Data().ReadInteger(usek->Section(), klic::PocPodl.Name(), 1) : 0;
}

QString tMistnostPanel::RoomSection() const
{
    tPol* room = fEditor->Mistnost();
    // An empty section stands for no current room, and callers test for it before touching the
    // data.
    return room ? room->Section() : QString();
}

void tMistnostPanel::Zmena()
{
    fEditor->wZmena(true);
}

// --- rules --------------------------------------------------------------------------------------

double tMistnostPanel::Vypocti(bool okna, bool dvere, bool podlahy, double plocha)
{
    // Over 1000 m² also for an area that is not given.
    const int pasmo = plocha <= 500 ? 0 : plocha <= 1000 ? 1 : 2;
    static constexpr double kOkna[] = {3, 1.5, 0.7};
    static constexpr double kDvere[] = {2, 1, 0.5};
    double ps = 0;
    if (okna)
        ps += kOkna[pasmo];
    if (dvere)
        ps += kDvere[pasmo];
    // The floor's share is the same for every area.
    if (podlahy)
        ps += 5;
    return ps;
}

// Recomputes the whole sum from the three check boxes and overwrites the field. Unticking the last
// box arrives with that box as sender, so it does reset the load to 0, while an area change with
// no box ticked leaves the value alone.
void tMistnostPanel::VypocetStalePS()
{
    // Loading fires this too; a loaded room keeps its stored value.
    if (!fEditor->inEdit())
        return;
    // A value that no check box made (stored so) is not the area's to reset.
    if (sender() == PlochaM->Edit() && !HOkenM->isChecked() && !HDveriM->isChecked() && !HPodlahM->isChecked())
        return;
    const double plocha = PlochaM->IsValue() ? PlochaM->GetFloat() : NoneDouble;
    StalePsM->SetFloat(Vypocti(HOkenM->isChecked(), HDveriM->isChecked(), HPodlahM->isChecked(), plocha));
    Zmena();
}

// The stored table pick itself serves as the flag. TabulkouProvozu and ObsahemMistnosti each
// delete the other's key, so an accepted choice replaces the earlier source.
bool tMistnostPanel::ZadanoTabulkou() const
{
    const QString section = RoomSection();
    return !section.isEmpty() && !fEditor->Data().ReadString(section, klic02::TabulkaPnAn.Name(), QString()).isEmpty();
}

bool tMistnostPanel::ZadanoObsahem() const
{
    const QString section = RoomSection();
    return !section.isEmpty() && !fEditor->Data().ReadCommaString(section, klic::PnAn.Name(), QString()).isEmpty();
}

void tMistnostPanel::ZmenaPodlazi()
{
    const bool prvni = PodlUsekM->GetInteger() == 1;
    if (prvni)
        OtvorM->SetFloat(0);
    OtvorM->setEnabled(!prvni);
    // Called directly because the opening's text may not have changed, for example when moving
    // from storey 2 to 3 or when it was already 0; the button depends on the storey too.
    ZmenaOtvoru();
}

void tMistnostPanel::ZmenaOtvoru()
{
    // An empty field leaves the button as it was. Otherwise it shows for a positive opening above
    // the first storey: 3 m² in storey 2 shows it, the same in storey 1 does not.
    if (OtvorM->IsValue())
        OtvorM->SpeedButton()->setVisible(OtvorM->GetFloat() > 0 && PodlUsekM->GetInteger() > 1);
    Zmena();
}

void tMistnostPanel::ZmenaOsob()
{
    // A typed count replaces the person records.
    const QString section = RoomSection();
    if (fEditor->inEdit() && !section.isEmpty())
        fEditor->Data().DeleteValue(section, klic::Osoby.Name(), true);
}

void tMistnostPanel::Odvetravani()
{
    // Outside editing, as when a room is being read, the editor is asked to set the height hs; a
    // user's click skips this.
    if (!fEditor->inEdit())
        fEditor->NastavVyskuHs();
    const bool sOtvory = SOtvory->isChecked();
    lbOtvory->setVisible(sOtvory);
    sbOtvory->setVisible(sOtvory);
    Zmena();
    // Choosing openings with an empty list goes straight to entering the first one. The editing
    // test keeps a loaded room from opening a dialog.
    if (fEditor->inEdit() && sOtvory && lbOtvory->count() == 0)
        NovyOtvor();
}

// --- commands -----------------------------------------------------------------------------------

void tMistnostPanel::TabulkouProvozu()
{
    const QString section = RoomSection();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor->Data();
    QStringList vyber;
    RResult r;
    // Cancelling leaves the data, the fields and the previous ValueTab untouched.
    if (!VyberZTabulky(data, section, klic02::TabulkaPnAn.Name(), *StandardsTables::instance().TabPnAn, r, vyber))
        return;
    // Must be stored before tabulkouPrijato is emitted, as its receivers read the pick from here.
    // This method itself writes only pn into the panel and leaves ANM alone.
    ValueTab = r;
    // The load no longer comes from the room's contents; with the old record left, ZadanoObsahem
    // would go on reporting it.
    data.DeleteValue(section, klic::PnAn.Name(), true);
    PNM->SetFloat(r.Pn());
    Zmena();
    emit tabulkouPrijato();
    emit zatizeniZadano();
}

void tMistnostPanel::ObsahemMistnosti()
{
    const QString section = RoomSection();
    // Without a dialog supplied by its owner the command does nothing.
    if (section.isEmpty() || !fObsahDialog)
        return;
    double pn = 0, vp = 0, an = 0;
    if (!fObsahDialog(section, pn, vp, an))
        return;
    PNM->SetFloat(pn);
    // Drops the earlier table pick, so that ZadanoTabulkou turns false. Vp and an are not stored
    // here; they travel with obsahPrijat.
    fEditor->Data().DeleteValue(section, klic02::TabulkaPnAn.Name(), true);
    fEditor->wZmena(true);
    emit obsahPrijat(vp, an);
    emit zatizeniZadano();
}

void tMistnostPanel::ZadaniOsob()
{
    const QString section = RoomSection();
    if (section.isEmpty() || !fOsobyDialog)
        return;
    int osoby = 0;
    if (!fOsobyDialog(section, osoby))
        return;
    // With editing off, the handlers fired by the new count do not take it for the user's typing.
    // The change is reported explicitly after editing is on again.
    fEditor->EditOff();
    PocetOsob->SetInteger(osoby);
    fEditor->EditOn();
    fEditor->wZmena(true);
}

void tMistnostPanel::Vicepodlazni()
{
    const QString section = RoomSection();
    if (section.isEmpty())
        return;
    tDataFile& data = fEditor->Data();
    T_Vicepodl dialog(fEditor->rNorma(), aClanek, this);
    // The answer has no control in the panel; it is read from the data, false if missing, and
    // written back there after OK.
    dialog.Schodiste->setChecked(data.ReadBool(section, klic::Schodiste.Name(), false));
    if (dialog.exec() != QDialog::Accepted)
        return;
    data.WriteBool(section, klic::Schodiste.Name(), dialog.Schodiste->isChecked());
    fEditor->wZmena(true);
}

QStringList tMistnostPanel::NazvyOtvoru() const
{
    QStringList names;
    for (int i = 0; i < lbOtvory->count(); ++i)
        names << lbOtvory->item(i)->text();
    return names;
}

// A negative row appends, any other replaces the item at that row. Either way the new item becomes
// the current one.
void tMistnostPanel::AddOtvor(const QString& value, int row)
{
    const tOtvor o(value);
    auto* item = new QListWidgetItem(tOtvor::NazevOtvoru(value));
    item->setData(kOtvorRole, value);
    item->setToolTip(Format(u"%s, So=%n, ho=%n, počet=%d", {o.nNazev, o.nPlocha, o.nVyska, o.nPocet}));
    if (row < 0) {
        lbOtvory->addItem(item);
    } else {
        // takeItem hands the old item over to the caller, so it must be deleted here. Inserting at
        // the same row keeps the order, including for the last item, where the row equals the new
        // count and the insert appends.
        delete lbOtvory->takeItem(row);
        lbOtvory->insertItem(row, item);
    }
    lbOtvory->setCurrentItem(item);
}

// So is the total area and Ho the mean height weighted by area. Two openings of 1.5 m² and height
// 1 m with one of 3 m² and height 2 m give So = 6 and Ho = (3 + 6) / 6 = 1.5.
void tMistnostPanel::SpoctiOtvory()
{
    double so = 0, soho = 0;
    for (int i = 0; i < lbOtvory->count(); ++i) {
        const tOtvor o(lbOtvory->item(i)->data(kOtvorRole).toString());
        so += o.nPocet * o.nPlocha;
        soho += o.nVyska * o.nPlocha * o.nPocet;
    }
    So->SetFloat(so);
    // An empty list, or openings without area, would divide by zero; the height is then 0.
    Ho->SetFloat(so == 0 ? 0 : soho / so);
    PredejOtvory();
}

// Adds openings until the dialog is cancelled or no further one is asked for. Each is summed and
// reported before the next round, so a later cancel keeps those already added, and the names
// passed in include them.
void tMistnostPanel::NovyOtvor()
{
    T_Otvor dialog(fEditor, fDatabaze.get());
    do {
        if (!dialog.Execute(QString(), NazvyOtvoru()))
            break;
        AddOtvor(dialog.Value());
        SpoctiOtvory();
        Zmena();
    } while (dialog.Dalsi());
}

void tMistnostPanel::NovyOtvorZDatabaze()
{
    // No callback and no choice both end as an empty string, which adds nothing.
    const QString value = fDatabazeOtvoru ? fDatabazeOtvoru() : QString();
    if (value.isEmpty())
        return;
    AddOtvor(value);
    SpoctiOtvory();
    Zmena();
}

void tMistnostPanel::ZmenOtvor()
{
    QListWidgetItem* item = lbOtvory->currentItem();
    if (!item)
        return;
    T_Otvor dialog(fEditor, fDatabaze.get());
    if (!dialog.Execute(item->data(kOtvorRole).toString(), NazvyOtvoru()))
        return;
    // The row is looked up while the item still exists. AddOtvor deletes it, so the pointer must
    // not be used after this call.
    AddOtvor(dialog.Value(), lbOtvory->row(item));
    SpoctiOtvory();
    Zmena();
}

void tMistnostPanel::OdstranOtvor()
{
    QListWidgetItem* item = lbOtvory->currentItem();
    if (!item)
        return;
    // Any answer other than Yes keeps the opening.
    if (MsgBox(u"Potvrzení"_s, Format(u"Opravdu chcete otvor \"%s\" odstranit?", {item->text()}), mbYesNo, mbNo,
               mbxError) != mrYes)
        return;
    delete lbOtvory->takeItem(lbOtvory->row(item));
    SpoctiOtvory();
    Zmena();
}

// Change and remove need a current item. The commands test for it again, since a double click or a
// key reaches them without this menu.
void tMistnostPanel::UpdateOtvoryMenu()
{
    const bool vybrano = lbOtvory->currentItem() != nullptr;
    aZmenOtvor->setEnabled(vybrano);
    aOdstranOtvor->setEnabled(vybrano);
}

bool tMistnostPanel::eventFilter(QObject* watched, QEvent* e)
{
    // The handled keys are consumed on release; other keys and events go on to the base class at
    // the end.
    if (watched == lbOtvory && e->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ZmenOtvor();
            return true;
        case Qt::Key_Insert:
            NovyOtvor();
            return true;
        case Qt::Key_Delete:
            OdstranOtvor();
            return true;
        default:
            break;
        }
    }
    if (watched == Image6 && e->type() == QEvent::MouseButtonRelease) {
        // Starts Qt's help mode, in which the next click on a widget asks for its help text.
        QWhatsThis::enterWhatsThisMode();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace kx
