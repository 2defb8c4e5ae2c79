/*
 * Edits the definition text of one section in a dialog. Load parses the text into Data and fills
 * the fields, TypeRules and UpdateOK then follow the chosen type and the typed texts, and Define
 * writes the fields over a copy of Data and returns it as text. Load has to run before the dialog
 * is shown, because it also decides which repetitions and types are offered. EditSection runs the
 * whole sequence, and DefinitionDialogLayout supplies the buttons that end it.
 */
#include "report/ui/SectionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

// The position is the tOpakovani value: Load casts the index to that type and stores it as item
// data. A changed order would give the repetitions wrong captions.
const std::array<QString, 12> cOpakovaniCaptions = {
    u"objekt"_s,           u"budovy"_s,   u"místnosti"_s,        u"požární úseky"_s,
    u"únikové cesty"_s,    u"odstupy"_s,  u"odvětrávání"_s,      u"obsahy místností"_s,
    u"otvory v místnostech"_s, u"hasící přístroje"_s, u"konstrukce"_s, u"uzávěry"_s,
};

namespace {

// The type list: its positions and the section types they stand for.
const std::array<tTypeSection, 4> cSekce = {tsText, tsStatic, tsRepeat, tsTable};
// Runs parallel to cSekce. The caption is also stored, since Define writes the chosen one into the
// definition beside the type.
const std::array<QString, 4> cSekceCaptions = {u"text pro vložení"_s, u"volitelný text"_s, u"opakovaný text"_s,
                                               u"tabulka"_s};

QLineEdit* lineEdit(const char* name, const QString& hint, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    return e;
}

// The upper limit is 100 rows. A value outside the range is clamped, so a loaded header height of
// 0 becomes 1 where min is 1, and Define writes that 1 back.
QSpinBox* spin(const char* name, const QString& hint, int min, QWidget* parent)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setToolTip(hint);
    s->setRange(min, 100);
    return s;
}

} // namespace

// Creates both buttons, hands them back through the references and makes the dialog's main layout.
// The dialog must have no layout yet; the fields' layout becomes part of the new one.
void DefinitionDialogLayout(QDialog& dialog, QLayout* fields, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(u"OK"_s, &dialog);
    ok->setObjectName(u"btOK"_s);
    ok->setDefault(true);
    cancel = new QPushButton(u"Storno"_s, &dialog);
    cancel->setObjectName(u"btCancel"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* main = new QVBoxLayout(&dialog);
    main->addLayout(fields);
    main->addStretch(1);
    main->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

T_SectionEditor::T_SectionEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_SectionEditor"_s);
    setWindowTitle(u"Editor sekce"_s);
    edName = lineEdit("edName", u"Jméno sekce"_s, this);
    edType = new QComboBox(this);
    edType->setObjectName(u"edType"_s);
    edType->setToolTip(u"Typ sekce"_s);
    for (std::size_t i = 0; i < cSekce.size(); ++i)
        edType->addItem(cSekceCaptions[i], int(cSekce[i]));
    edPopis = lineEdit("edPopis", u"Textový popis sekce"_s, this);
    edPodminka = lineEdit("edPodminka", u"Definice podmínky pro zobrazení sekce"_s, this);
    edKalorix = new QComboBox(this);
    edKalorix->setObjectName(u"edKalorix"_s);
    edKalorix->setMaxVisibleItems(16);
    seHlavicka = spin("seHlavicka", u"Počet řádků hlavičky tabulky"_s, 1, this);
    sePaticka = spin("sePaticka", u"Počet řádků patičky tabulky"_s, 0, this);
    edPodminkaR = lineEdit("edPodminkaR",
                           u"Definice podmínky pro zobrazení jednotlivých záznamů v opakování"_s, this);
    cbNewPageBefore = new QCheckBox(u"začínat na nové stránce"_s, this);
    cbNewPageBefore->setObjectName(u"cbNewPageBefore"_s);

    auto* form = new QFormLayout;
    form->addRow(u"Název sekce:"_s, edName);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(edType, 1);
    typeRow->addWidget(edKalorix, 1);
    form->addRow(u"Typ:"_s, typeRow);
    form->addRow(u"Popis sekce:"_s, edPopis);
    form->addRow(u"Podmínka sekce:"_s, edPodminka);
    auto* rows = new QHBoxLayout;
    rows->addWidget(seHlavicka);
    auto* footerForm = new QFormLayout;
    footerForm->addRow(u"Řádky patičky:"_s, sePaticka);
    rows->addLayout(footerForm);
    rows->addStretch(1);
    form->addRow(u"Řádky hlavičky:"_s, rows);
    form->addRow(u"Podmínka opakování:"_s, edPodminkaR);
    form->addRow(QString(), cbNewPageBefore);

    DefinitionDialogLayout(*this, form, btOK, btCancel);
    resize(460, sizeHint().height());
    // activated comes only from a choice by the user, so Load can set the type without the name
    // being rewritten. currentIndexChanged comes in both cases and keeps the enabled fields in
    // step.
    connect(edType, &QComboBox::activated, this, &T_SectionEditor::TypeChosen);
    connect(edType, &QComboBox::currentIndexChanged, this, [this] {
        TypeRules();
        UpdateOK();
    });
    // textEdited is not emitted by setText, so the correction made in NameEdited does not call it
    // again.
    connect(edName, &QLineEdit::textEdited, this, &T_SectionEditor::NameEdited);
    for (QLineEdit* e : {edName, edPopis, edPodminka})
        connect(e, &QLineEdit::textChanged, this, &T_SectionEditor::UpdateOK);
}

tTypeSection T_SectionEditor::ChosenType() const
{
    // tsFile is not among the offered types and so stands for "nothing chosen".
    return edType->currentIndex() < 0 ? tsFile : tTypeSection(edType->currentData().toInt());
}

void T_SectionEditor::Load(const QString& aDefine, const QString& aOwner)
{
    Data = tDefineKX(aDefine);
    edName->setText(Data.Name());
    btCancel->setToolTip(aOwner);

    // The offered repetitions form a bit set. With an owner they are those defOpakovani lists for
    // the owner's repetition; without one, a named section keeps just its own, and an unnamed one
    // gets toBudova. A repetition beyond the table gives an empty set.
    tsOpakovani allowed = 0;
    if (!aOwner.isEmpty())
        allowed = tDefineKX(aOwner).Opakovani() < defOpakovani.size() ? defOpakovani[tDefineKX(aOwner).Opakovani()] : 0;
    else if (!Data.Name().isEmpty())
        allowed = Data.Opakovani() < defOpakovani.size() ? opakovaniBit(Data.Opakovani()) : 0;
    else
        allowed = opakovaniBit(toBudova);
    edKalorix->clear();
    for (std::size_t o = 0; o < cOpakovaniCaptions.size(); ++o)
        if (allowed & opakovaniBit(tOpakovani(o)))
            edKalorix->addItem(cOpakovaniCaptions[o], int(o));
    // Without a repetition to offer, a repeated text or a table cannot be defined, so both types
    // leave the list. They are not put back, and EditSection therefore makes a new dialog for each
    // call.
    if (edKalorix->count() == 0)
        for (tTypeSection t : {tsRepeat, tsTable})
            if (const int i = edType->findData(int(t)); i >= 0)
                edType->removeItem(i);

    seHlavicka->setValue(Data.VyskaHlaviky());
    sePaticka->setValue(Data.VyskaPaticky());
    // Set before the type, because a change of type runs TypeRules, which picks the first
    // repetition if none is selected. A stored repetition that is not offered gives index -1 and
    // so ends as the first one for a repeating type.
    edKalorix->setCurrentIndex(edKalorix->findData(int(Data.Opakovani())));
    edType->setCurrentIndex(edType->findData(int(Data.TypeSection())));
    edPopis->setText(Data.Popis());
    edPodminka->setText(Data.Podminka());
    edPodminkaR->setText(Data.PodminkaRec());
    cbNewPageBefore->setChecked(Data.NewPageBefore());
    // Called directly as well, since setting a type that is already current emits no signal.
    TypeRules();
    UpdateOK();
}

// Enables the fields that have a meaning for the chosen type. Disabled fields keep their contents,
// and Define still writes them.
void T_SectionEditor::TypeRules()
{
    const tTypeSection type = ChosenType();
    const bool repeats = type == tsRepeat || type == tsTable;
    edKalorix->setEnabled(repeats);
    if (repeats && edKalorix->currentIndex() < 0 && edKalorix->count() > 0)
        edKalorix->setCurrentIndex(0);
    seHlavicka->setEnabled(type == tsTable);
    sePaticka->setEnabled(type == tsTable);
    edPodminkaR->setEnabled(repeats);
    const bool printed = repeats || type == tsStatic;
    edPodminka->setEnabled(printed);
    cbNewPageBefore->setEnabled(printed);
}

// Changes the name to the form its new type uses: "Popis budovy" becomes "Popis_budovy" for a
// static section. Going back to text turns every underscore into a blank, including those typed by
// the user.
void T_SectionEditor::TypeChosen()
{
    QString name = edName->text();
    if (ChosenType() == tsText)
        name.replace(u'_', u' ');
    else
        name.replace(u' ', u'_');
    edName->setText(name);
}

void T_SectionEditor::NameEdited(const QString& text)
{
    // Names of sections that are not texts for insertion hold no blanks or parentheses.
    if (ChosenType() == tsText)
        return;
    QString name = text;
    name.replace(u' ', u'_').replace(u'(', u'[').replace(u')', u']');
    if (name == text)
        return;
    // Each replacement swaps one character for one, "Sál (1)" to "Sál_[1]", so the old cursor
    // position still fits. setText would leave the cursor at the end.
    const int at = edName->cursorPosition();
    edName->setText(name);
    edName->setCursorPosition(at);
}

void T_SectionEditor::UpdateOK()
{
    bool ok = !edName->text().isEmpty() && edType->currentIndex() >= 0;
    // An optional text also needs a description or a condition; one of the two is enough.
    if (ChosenType() == tsStatic)
        ok = ok && (!edPopis->text().isEmpty() || !edPodminka->text().isEmpty());
    btOK->setEnabled(ok);
}

QString T_SectionEditor::Define() const
{
    // Starting from the loaded data keeps what the definition holds beyond the fields of the
    // dialog.
    tDefineKX d = Data;
    d.SetName(edName->text());
    d.SetTypeSection(ChosenType());
    d.SetValue(cTextS, edType->currentText());
    d.SetPopis(edPopis->text());
    d.SetPodminka(edPodminka->text());
    d.SetPodminkaRec(edPodminkaR->text());
    d.SetVyskaHlaviky(seHlavicka->value());
    d.SetVyskaPaticky(sePaticka->value());
    d.SetNewPageBefore(cbNewPageBefore->isChecked());
    // The repetition is stored as number and caption. With none selected the number is 0, which
    // the first repetition has too; the empty caption tells them apart.
    if (edKalorix->currentIndex() >= 0) {
        d.SetValueI(u"TypeKX"_s, edKalorix->currentData().toInt());
        d.SetValue(u"TypeKXs"_s, edKalorix->currentText());
    } else {
        d.SetValueI(u"TypeKX"_s, 0);
        d.SetValue(u"TypeKXs"_s, QString());
    }
    return d.AsText();
}

bool EditSection(QString& aDefine, const QString& aOwner, QWidget* parent)
{
    T_SectionEditor dlg(parent);
    dlg.Load(aDefine, aOwner);
    // On cancel aDefine stays as it was, so the caller may go on using it.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    aDefine = dlg.Define();
    return true;
}

} // namespace kx
