/*
 * Asks for the kind and name of a new calculation variant, and holds the lists of kinds offered.
 * Execute fills the type list with the allowed kinds, proposes a name for the chosen one and on OK
 * appends the entered name to the caller's list. W points to that list, so NazevChange can check
 * the name against those already taken. FText keeps the typed or last set name apart from the
 * edit, because a pick from the list overwrites the edit before the two can be combined.
 */
#include "workspace/ui/dialogs/Varianta.h"

#include "core/settings/IniMain.h"
#include "workspace/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/TlacitkaDialogu.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The position in this list is the type number that rTyp returns and allowed refers to, so
// reordering changes what the callers' numbers mean.
const QStringList& DruhyOdstupu()
{
    static const QStringList kinds{u"stavební objekt dle přílohy normy"_s, u"hořlavý střešní plášť"_s, u"pád"_s,
                                   u"vzdálenost d+"_s, u"volný sklad"_s, u"otevřené tech. zařízení"_s,
                                   u"stavební objekt hustotou tep. toku"_s};
    return kinds;
}

const QStringList& DruhyCesty()
{
    static const QStringList kinds{u"nechráněná"_s,     u"nechráněná 1--2,3..."_s, u"částečně chráněna"_s,
                                   u"chráněna typ A"_s, u"chráněna typ B"_s,       u"chráněna typ C"_s};
    return kinds;
}

const QStringList& DruhyVetrani()
{
    static const QStringList kinds{u"DIN 18 232 - 2"_s, u"NFS 61 - 930"_s, u"AKTUAL bulletin speciál č. 20"_s};
    return kinds;
}

T_VariantaOdstupu::T_VariantaOdstupu(QWidget* parent)
    : T_VariantaOdstupu(u"Nová varianta výpočtu"_s, DruhyOdstupu(), parent)
{}

T_VariantaOdstupu::T_VariantaOdstupu(const QString& caption, const QStringList& kinds, QWidget* parent)
    : T_HelpDialog(parent), AllVar(kinds)
{
    setObjectName(u"T_VariantaOdstupu"_s);
    setWindowTitle(caption);
    setFont(_Ini().ReadFont(u"Main"_s, font()));
    edTyp = new QComboBox(this);
    edTyp->setObjectName(u"edTyp"_s);
    edTyp->setToolTip(u"Vyberte typ varianty"_s);
    edTyp->addItems(AllVar);
    edTyp->setCurrentIndex(0);
    edTyp->installEventFilter(this);
    edNazev = new QComboBox(this);
    edNazev->setObjectName(u"edNazev"_s);
    edNazev->setEditable(true);
    edNazev->setInsertPolicy(QComboBox::NoInsert);
    edNazev->setMaxVisibleItems(32);
    edNazev->setMinimumWidth(320);
    edNazev->setToolTip(u"Zadejte nebo vyberte název. \nSe stisknutou klávesou Ctrl nebo Shift přidáte položku k "
                        u"zadanému názvu."_s);
    const rTlacitka b = TlacitkaDialogu(this);
    OKBtn = b.ok;
    CancelBtn = b.storno;
    // Stays off until Execute supplies the taken names; NazevChange accepts no name without them.
    OKBtn->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(u"Varianta pro:"_s, edTyp);
    form->addRow(u"Název varianty"_s, edNazev);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(b.panel);

    connect(edTyp, &QComboBox::activated, this, &T_VariantaOdstupu::TypChange);
    connect(edNazev, &QComboBox::editTextChanged, this, &T_VariantaOdstupu::NazevChange);
    // textEdited comes only from the user's editing, so a pick from the list leaves FText as it
    // was.
    connect(edNazev->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { FText = text; });
    connect(edNazev, &QComboBox::activated, this, [this](int index) {
        const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
        VyberMistnost(index, (held & (Qt::ControlModifier | Qt::ShiftModifier)) != 0);
    });
}

bool T_VariantaOdstupu::Execute(const std::set<int>& allowed, QStringList& existing, const QStringList& rooms)
{
    W = &existing;
    SetNazev(QString());
    fNabidka.clear();
    edTyp->clear();
    QStringList offered;
    // With allowed {0, 2, 5} fNabidka becomes 0, 2, 5, so combo row 1 means type 2.
    for (int i = 0; i < AllVar.size(); ++i)
        if (allowed.count(i)) {
            fNabidka.push_back(i);
            offered.append(AllVar[i]);
        }
    edTyp->addItems(offered);
    edTyp->setCurrentIndex(PredvolenyTyp(offered, existing));
    // Setting the index in code does not emit activated, so the name is proposed by a direct call.
    TypChange();
    edTyp->setFocus();
    {
        // clear() wipes the edit, so the proposed name is held and put back; the blocker keeps
        // NazevChange from reacting to the steps between.
        const QString name = edNazev->currentText();
        const QSignalBlocker quiet(edNazev);
        edNazev->clear();
        edNazev->addItems(rooms);
        edNazev->setCurrentIndex(-1);
        edNazev->setEditText(name);
    }
    if (exec() != QDialog::Accepted)
        return false;
    existing.append(rNazev());
    return true;
}

QString T_VariantaOdstupu::rNazev() const
{
    return edNazev->currentText();
}

// -1 means that no offered kind is selected.
int T_VariantaOdstupu::rTyp() const
{
    const int i = edTyp->currentIndex();
    return i >= 0 && i < static_cast<int>(fNabidka.size()) ? fNabidka[i] : -1;
}

void T_VariantaOdstupu::TypChange()
{
    const int typ = rTyp();
    if (typ >= 0)
        SetNazev(NazevVarianty(AllVar[typ], W ? *W : QStringList()));
    // Called directly because an unchanged text emits no signal, while the taken names may differ
    // from the last run.
    NazevChange();
}

void T_VariantaOdstupu::NazevChange()
{
    OKBtn->setEnabled(W && VolnyNazev(edNazev->currentText(), *W));
}

void T_VariantaOdstupu::SetNazev(const QString& name)
{
    edNazev->setEditText(name);
    FText = name;
}

// FText is passed on rather than the edit's text, which already shows the picked item. SetNazev
// then makes the result the base for the next pick.
void T_VariantaOdstupu::VyberMistnost(int index, bool pridat)
{
    if (index < 0 || index >= edNazev->count()) {
        FItem.clear();
        return;
    }
    FItem = edNazev->itemText(index);
    // The combined text replaces what the pick put into the edit; the item keeps its room name.
    SetNazev(PridejMistnost(FText, FItem, pridat));
    edNazev->lineEdit()->selectAll();
}

// Leaving the type list with an empty name proposes one again.
bool T_VariantaOdstupu::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edTyp && e->type() == QEvent::FocusOut && edNazev->currentText().isEmpty())
        TypChange();
    return T_HelpDialog::eventFilter(watched, e);
}

T_VariantaCesty::T_VariantaCesty(QWidget* parent)
    : T_VariantaOdstupu(u"Nová varianta výpočtu únikové cesty"_s, DruhyCesty(), parent)
{
    // Replaces the object name that the base constructor has already set.
    setObjectName(u"T_VariantaCesty"_s);
}

T_VariantaVetrani::T_VariantaVetrani(QWidget* parent)
    : T_VariantaOdstupu(u"Výpočty odvětrávání"_s, DruhyVetrani(), parent)
{
    setObjectName(u"T_VariantaVetrani"_s);
}

} // namespace kx
