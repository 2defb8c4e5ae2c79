/*
 * Builds and runs the dialog that names a new item, either typed directly or composed from a mask
 * and its parts. Nova_Polozka creates the dialog and Execute drives it: the parts are loaded from
 * the settings, the proposal goes into Polozka, the dialog runs, and the result goes back through
 * the reference arguments. While it is open, a change in a part's control calls Sloz, which
 * rewrites Polozka from the whole mask. The title doubles as the settings section. In series mode
 * the parts are neither loaded nor stored.
 */
#include "workspace/ui/dialogs/NovaPolozka.h"

#include "core/settings/IniMain.h"
#include "core/text/StringList.h"
#include "workspace/dialogs/NovaPolozka.h"
#include "workspace/ui/dialogs/TlacitkaDialogu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

const QString kAutomaticky = u"AutomatickyZvysovat"_s;

// The text is set after the index because setCurrentIndex overwrites the edit. A value missing
// from items gives index -1, yet still shows as free text.
QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items, const QString& value, int rows)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(rows);
    c->addItems(items);
    c->setCurrentIndex(static_cast<int>(items.indexOf(value)));
    c->setEditText(value);
    return c;
}

QSpinBox* Spin(QWidget* parent, const QString& name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 99999);
    return s;
}

QStringList Items(const QComboBox* c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items.append(c->itemText(i));
    return items;
}

void SetItems(QComboBox* c, const QStringList& items, const QString& text)
{
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(static_cast<int>(items.indexOf(text)));
    c->setEditText(text);
}

} // namespace

T_NovaPolozka::T_NovaPolozka(const QString& title, const QString& prompt, bool series, TCopyFlag* copy,
                             QWidget* parent)
    : T_HelpDialog(parent), fTitle(title), fSeries(series), fCopy(copy)
{
    setObjectName(u"T_NovaPolozka"_s);
    setWindowTitle(title);
    setFont(_Ini().ReadFont(u"Main"_s, font()));

    pnHelper = new QWidget(this);
    pnHelper->setObjectName(u"pnHelper"_s);
    edTyp = Combo(pnHelper, u"edTyp"_s, {u"P"_s, u"N"_s, u"S"_s}, u"S"_s, 16);
    edPodlazi = Spin(pnHelper, u"edPodlazi"_s);
    // Floors below ground are numbered down from -1.
    edPodlazi->setMinimum(-99);
    edCislo = Spin(pnHelper, u"edCislo"_s);
    edCislo2 = Spin(pnHelper, u"edCislo2"_s);
    edVar = Combo(pnHelper, u"edVar"_s,
                  {QString(), u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s}, QString(), 16);
    edNazev = Combo(pnHelper, u"edNazev"_s,
                    {u"kancelář"_s, u"kuchyň"_s, u"jídelna"_s, u"WC"_s, u"jednací místnost"_s}, u"kuchyň"_s, 32);
    edNazev->completer()->setFilterMode(Qt::MatchContains);
    edNazev->completer()->setCompletionMode(QCompleter::PopupCompletion);
    const QStringList masky{u"{TYP} {PODLAŽÍ}.{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}"_s,
                            u"{TYP} {PODLAŽÍ}.{ČÍSLO:2} {VAR} {NÁZEV}"_s, u"{ČÍSLO} {VAR} {NÁZEV} {ČÍSLO2}"_s};
    edMaska = Combo(pnHelper, u"edMaska"_s, masky, masky.first(), 10);
    edMaska->setToolTip(u"Masku si můžete upravit dle vlastních potřeb. Dvojklikem na nadpis proměnné ji vložíte "
                        u"do masky."_s);

    auto* grid = new QGridLayout(pnHelper);
    const std::pair<const char16_t*, QWidget*> parts[] = {{u"TYP", edTyp},     {u"PODLAŽÍ", edPodlazi},
                                                          {u"ČÍSLO", edCislo}, {u"ČÍSLO2", edCislo2},
                                                          {u"VAR", edVar},     {u"NÁZEV", edNazev}};
    int column = 0;
    for (const auto& [caption, control] : parts) {
        auto* label = new QLabel(QString::fromUtf16(caption), pnHelper);
        label->setObjectName(u"lb"_s + control->objectName().mid(2));
        label->setBuddy(control);
        // The caption is also the placeholder: a double click on it lets eventFilter pass "TYP" to
        // VlozDoMasky, which adds "{TYP}" to the mask.
        label->installEventFilter(this);
        grid->addWidget(label, 0, column);
        grid->addWidget(control, 1, column);
        ++column;
    }
    grid->setColumnStretch(5, 1);
    grid->addWidget(new QLabel(u"Maska"_s, pnHelper), 2, 0);
    grid->addWidget(edMaska, 2, 1, 1, 5);

    Popis = new QLabel(this);
    Popis->setObjectName(u"Popis"_s);
    Popis->setText(prompt);
    Polozka = new QLineEdit(this);
    Polozka->setObjectName(u"Polozka"_s);
    Polozka->setMinimumWidth(360);
    const rTlacitka b = TlacitkaDialogu(this);
    OKBtn = b.ok;
    CancelBtn = b.storno;
    const QString hint = u"Zaškrtněte, nechcete li měnit jména u vytvářených položek"_s;
    AutomatickyZvysovat = new QCheckBox(u"automaticky zvyšovat číslo"_s, this);
    AutomatickyZvysovat->setObjectName(u"AutomatickyZvysovat"_s);
    AutomatickyZvysovat->setToolTip(hint);
    Automat = new QCheckBox(u"vložit bez dotazování"_s, this);
    Automat->setObjectName(u"Automat"_s);
    Automat->setToolTip(hint);
    AutomatickyZvysovat->setVisible(!series);
    Automat->setVisible(series);
    pnHelper->setVisible(!series);

    // The button row starts as OK, stretch, Storno. Inserting at 1 and then at 2 puts both check
    // boxes between OK and the stretch; only the one matching the mode is visible.
    b.layout->insertWidget(1, AutomatickyZvysovat);
    b.layout->insertWidget(2, Automat);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnHelper);
    layout->addWidget(Popis);
    layout->addWidget(Polozka);
    layout->addWidget(b.panel);

    for (QComboBox* c : {edTyp, edVar, edNazev, edMaska})
        c->lineEdit()->installEventFilter(this);
    // These connections come after the start values are set, so building the controls does not
    // trigger Sloz.
    for (QComboBox* c : {edTyp, edVar, edNazev})
        connect(c, &QComboBox::editTextChanged, this, &T_NovaPolozka::Sloz);
    for (QSpinBox* s : {edPodlazi, edCislo, edCislo2})
        connect(s, &QSpinBox::valueChanged, this, &T_NovaPolozka::Sloz);
    // The mask counts when it is left or confirmed.
    connect(edMaska->lineEdit(), &QLineEdit::editingFinished, this, &T_NovaPolozka::Sloz);
    connect(edMaska, &QComboBox::activated, this, &T_NovaPolozka::Sloz);
    for (QComboBox* c : {edTyp, edVar, edNazev, edMaska})
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, [c] {
            // A typed text that is not yet an item becomes one.
            const QString text = c->currentText();
            // Fixed-string matching ignores case by default, so the case flag is what makes "wc" a
            // new item beside "WC".
            if (!text.isEmpty() && c->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                c->addItem(text);
        });
    connect(Polozka, &QLineEdit::textChanged, this, [this](const QString& text) { OKBtn->setEnabled(!text.isEmpty()); });
}

void T_NovaPolozka::Nacti()
{
    // Filling the controls emits the signals wired to Sloz; the flag prevents composing a name
    // from half-loaded parts.
    fNacitani = true;
    const T_Ini& ini = _Ini();
    for (QComboBox* c : {edTyp, edVar, edNazev, edMaska}) {
        const QString name = c->objectName();
        const QString list = ini.ReadString(fTitle, name + u"_list"_s, QString());
        // An absent or empty stored list keeps the built-in items.
        const QStringList items = list.isEmpty() ? Items(c) : FromCommaText(list);
        // The current text is read as the default before SetItems clears the combo, so a missing
        // key keeps the value set by the constructor.
        SetItems(c, items, ini.ReadString(fTitle, name, c->currentText()));
    }
    for (QSpinBox* s : {edPodlazi, edCislo, edCislo2})
        s->setValue(ini.ReadString(fTitle, s->objectName(), QString::number(s->value())).toInt());
    fNacitani = false;
}

// Object names serve as keys, with "_list" added for the items, so edNazev uses "edNazev" and
// "edNazev_list". Renaming a control loses its stored values.
void T_NovaPolozka::Uloz()
{
    T_Ini& ini = _Ini();
    for (QComboBox* c : {edTyp, edVar, edNazev, edMaska}) {
        ini.WriteString(fTitle, c->objectName(), c->currentText());
        ini.WriteString(fTitle, c->objectName() + u"_list"_s, ToCommaText(Items(c)));
    }
    for (QSpinBox* s : {edPodlazi, edCislo, edCislo2})
        ini.WriteString(fTitle, s->objectName(), QString::number(s->value()));
}

bool T_NovaPolozka::Execute(QString& name, bool& series)
{
    if (fSeries) {
        adjustSize();
    }
    AutomatickyZvysovat->setChecked(_Ini().ReadBool(fTitle, kAutomaticky, false));
    if (!fSeries)
        Nacti();
    else
        for (QWidget* w : std::initializer_list<QWidget*>{edTyp, edPodlazi, edCislo, edCislo2, edVar, edNazev, edMaska})
            w->setEnabled(false);
    QString proposal = name;
    if (fCopy && fCopy->Active) {
        fText = proposal;
        proposal = fCopy->Navrh(proposal);
    }
    Polozka->setText(proposal);
    // Raising the number emits valueChanged, so Sloz replaces the proposal just set: a stored 7
    // becomes 8 and the name is composed anew. At 99999 the value is clamped, no signal comes and
    // the proposal stays.
    if (!fSeries && AutomatickyZvysovat->isChecked())
        edCislo->setValue(edCislo->value() + 1);
    // setText emits nothing when the text stays empty, so the button state is set here too.
    OKBtn->setEnabled(!Polozka->text().isEmpty());
    Polozka->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // The parts are stored after Storno as well; the check box is stored only on OK.
    if (!fSeries)
        Uloz();
    // On Storno the caller's name and series stay as they were.
    if (!ok)
        return false;
    name = Polozka->text();
    if (fCopy)
        fCopy->Potvrzeno(name);
    if (fSeries)
        series = Automat->isChecked();
    _Ini().WriteBool(fTitle, kAutomaticky, AutomatickyZvysovat->isChecked());
    return true;
}

// The composed text replaces whatever Polozka holds, including a name typed by hand, as soon as a
// part changes.
void T_NovaPolozka::Sloz()
{
    if (fNacitani)
        return;
    // Lookup handed to SlozJmeno: a control name, compared without regard to case, gives the
    // control's current value as text, and an unknown name gives nullopt.
    const tHodnotaCasti hodnota = [this](const QString& control) -> std::optional<QString> {
        for (QComboBox* c : {edTyp, edVar, edNazev, edMaska})
            if (c->objectName().compare(control, Qt::CaseInsensitive) == 0)
                return c->currentText();
        for (QSpinBox* s : {edPodlazi, edCislo, edCislo2})
            if (s->objectName().compare(control, Qt::CaseInsensitive) == 0)
                return QString::number(s->value());
        return std::nullopt;
    };
    Polozka->setText(SlozJmeno(edMaska->currentText(), hodnota));
}

// With the mask "{ČÍSLO}" and the caption "VAR" the result is "{ČÍSLO} {VAR}". Sloz is called
// directly because edMaska's text changes are not connected to it.
void T_NovaPolozka::VlozDoMasky(const QString& caption)
{
    const QString placeholder = u'{' + caption + u'}';
    const QString mask = edMaska->currentText();
    edMaska->setEditText(mask.isEmpty() ? placeholder : mask + u' ' + placeholder);
    Sloz();
}

// Serves the part labels and the line edits inside the combos. Handled events return true and go
// no further, so Ctrl+Delete does not reach the line edit's own editing.
bool T_NovaPolozka::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick)
        if (auto* label = qobject_cast<QLabel*>(watched); label && label->parent() == pnHelper) {
            VlozDoMasky(label->text());
            return true;
        }
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier)
            for (QComboBox* c : {edTyp, edVar, edNazev, edMaska})
                if (watched == c->lineEdit()) {
                    // Ctrl+Delete forgets the shown text as an item.
                    const int at = c->findText(c->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
                    if (at >= 0)
                        c->removeItem(at);
                    // Removing the current item can make the combo select a neighbour, so
                    // selection and text are cleared afterwards.
                    c->setCurrentIndex(-1);
                    c->setEditText(QString());
                    return true;
                }
    }
    return T_HelpDialog::eventFilter(watched, e);
}

// series goes in twice: by value to fix the mode for the dialog's lifetime, by reference to
// receive the answer.
bool Nova_Polozka(const QString& title, const QString& prompt, QString& name, bool& series, TCopyFlag* copy,
                  QWidget* parent)
{
    T_NovaPolozka dlg(title, prompt, series, copy, parent);
    return dlg.Execute(name, series);
}

} // namespace kx
