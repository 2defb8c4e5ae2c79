/*
 * Lets the user edit the definition text of a variable in a modal form. EditVariable loads the
 * text, runs the dialog and writes the new text back on confirmation. Load opens the enclosing
 * sections to offer their variable names, keeps the parsed definition in Data and fills the
 * controls; Rules then decides which of them are enabled. Define puts the values of the controls
 * over a copy of Data, so keys without a control are kept.
 */
#include "report/ui/VariableDialog.h"

#include "core/text/Encodings.h"
#include "report/ui/SectionDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// The list index is stored as the tTypeValue number and the caption is written beside it, so the
// order must match the enumeration.
const QStringList cTypeCaptions = {u"variant"_s, u"číslo"_s, u"celé číslo"_s, u"text"_s, u"víceřádkový text"_s,
                                   u"formátovaný text"_s};
// The index is stored as TypeSum and compared with tsuText, so entries must not be reordered.
const QStringList cSumCaptions = {u"žádná"_s, u"součet"_s, u"minimum"_s, u"maximum"_s, u"průměr"_s, u"text"_s,
                                  u"opakovat "_s};
const QStringList cMergeCaptions = {u"nespojovat"_s, u"spojit záznam"_s, u"spojit vše"_s};

QComboBox* list(const char* name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

} // namespace

T_VariableEditor::T_VariableEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"_VariableEditor"_s);
    setWindowTitle(u"Zadání proměnných"_s);
    edName = lineEdit("edName", this);
    edNameEx = new QComboBox(this);
    edNameEx->setObjectName(u"edNameEx"_s);
    edNameEx->setEditable(true);
    // A typed name is accepted as text but not added to the offered names.
    edNameEx->setInsertPolicy(QComboBox::NoInsert);
    edType = list("edType", cTypeCaptions, this);
    edPopis = lineEdit("edPopis", this);
    edFormat = lineEdit("edFormat", this);
    cbFormatEx = new QCheckBox(u"rozšířené formátování"_s, this);
    cbFormatEx->setObjectName(u"cbFormatEx"_s);
    cbFormatEx->setToolTip(u"Povoleno rozšířené formátování proměnné"_s);
    se1 = new QSpinBox(this);
    se1->setObjectName(u"se1"_s);
    se1->setRange(0, 100);
    se1->setToolTip(u"Šírka zobrazovaného názvu proměnné. 0 - bez omezení"_s);
    edMergeC = list("edMergeC", cMergeCaptions, this);
    edSum = list("edSum", cSumCaptions, this);
    edSumText = lineEdit("edSumText", this);

    // The drop-down of offered names lies over the name field.
    auto* name = new QGridLayout;
    name->setContentsMargins(0, 0, 0, 0);
    name->addWidget(edName, 0, 0);
    name->addWidget(edNameEx, 0, 0);
    auto* form = new QFormLayout;
    form->addRow(u"Název:"_s, name);
    form->addRow(u"Typ:"_s, edType);
    form->addRow(u"Popis:"_s, edPopis);
    auto* format = new QHBoxLayout;
    format->addWidget(edFormat, 1);
    format->addWidget(cbFormatEx);
    form->addRow(u"Formát:"_s, format);
    auto* width = new QHBoxLayout;
    width->addWidget(se1);
    width->addWidget(new QLabel(u"znaků."_s, this));
    width->addStretch(1);
    form->addRow(u"Šířka názvu:"_s, width);
    form->addRow(u"Řádky:"_s, edMergeC);
    auto* sum = new QHBoxLayout;
    sum->addWidget(edSum, 1);
    sum->addWidget(new QLabel(u"Text:"_s, this));
    sum->addWidget(edSumText, 1);
    form->addRow(u"Sumace:"_s, sum);

    // The call creates both buttons and returns them through the references. It has to come before
    // the connections below, because Rules uses btOK.
    DefinitionDialogLayout(*this, form, btOK, btCancel);
    setMinimumSize(360, 210);
    resize(420, sizeHint().height());

    // The name field follows the drop-down even while hidden, so Rules can test edName alone for
    // an empty name.
    connect(edNameEx, &QComboBox::currentTextChanged, edName, &QLineEdit::setText);
    connect(edName, &QLineEdit::textChanged, this, &T_VariableEditor::Rules);
    connect(edType, &QComboBox::currentIndexChanged, this, &T_VariableEditor::Rules);
    connect(edSum, &QComboBox::currentIndexChanged, this, &T_VariableEditor::Rules);
}

// Each section was opened with a pointer to the one before it, so they are released from the
// innermost outwards. The container's own destruction promises no such order.
T_VariableEditor::~T_VariableEditor()
{
    while (!fSections.empty())
        fSections.pop_back();
}

void T_VariableEditor::Load(const QString& aDefine, IDataSource* DS, const QString& aOwner)
{
    fSections.clear();
    FisTab = false;
    fMergeSum = true;
    edNameEx->clear();
    bool shown = true;
    if (!aOwner.isEmpty()) {
        fMergeSum = false;
        const QStringList lines = aOwner.split(u"\r\n"_s, Qt::SkipEmptyParts);
        if (DS)
            for (qsizetype i = lines.size() - 1; i >= 0; --i) {
                tDataSection* owner = fSections.empty() ? nullptr : fSections.back().get();
                fSections.push_back(DS->OpenSection(EscStrToString(lines.at(i)), owner));
                fSections.back()->Open();
            }
        if (!fSections.empty()) {
            tDataSection& nearest = *fSections.back();
            const QStringList names = nearest.GetVariableList().split(u"\r\n"_s, Qt::SkipEmptyParts);
            edNameEx->addItems(names);
            // A nearest section without variables has nothing to offer, so the plain name field is
            // shown instead of the drop-down.
            shown = !names.isEmpty();
            FisTab = nearest.TypeS() == tsTable;
            // Merging and summing are possible at top level, where fMergeSum stays true, and
            // directly inside a table, but not in other sections.
            fMergeSum = FisTab;
        }
    }
    fNamesShown = shown;
    edNameEx->setVisible(shown);
    edName->setVisible(!shown);

    Data = tDefineKX(aDefine);
    if (shown)
        edNameEx->setCurrentText(Data.Name());
    // The name is set here as well because a hidden drop-down is not filled and would pass nothing
    // on.
    edName->setText(Data.Name());
    const int type = Data.AsInteger(cTypeV, 0);
    // A type beyond the six captions, such as 6, selects nothing. Define sees the index -1 and
    // leaves the stored type alone.
    edType->setCurrentIndex(type >= 0 && type < edType->count() ? type : -1);
    edSum->setCurrentIndex(int(Data.TypeSum()));
    const int merge = Data.RunCMerge();
    edMergeC->setCurrentIndex(merge >= 0 && merge < edMergeC->count() ? merge : 0);
    edSumText->setText(Data.TextSum());
    edFormat->setText(Data.OutFormat());
    edPopis->setText(Data.Popis());
    cbFormatEx->setChecked(Data.FormatEx());
    se1->setValue(Data.Sirka());
    // FisTab and fMergeSum send no signal when they change, so the rules are applied explicitly
    // once the controls are filled.
    Rules();
}

void T_VariableEditor::Rules()
{
    const int type = edType->currentIndex();
    // Inside a table just numbers, whole numbers and plain text can be summed; with no type
    // selected the summing list is disabled too.
    const bool summable = !FisTab || type == tvFloat || type == tvInteger || type == tvString;
    edMergeC->setEnabled(fMergeSum);
    edSum->setEnabled(fMergeSum && summable);
    edSumText->setEnabled(edSum->currentIndex() == tsuText);
    btOK->setEnabled(!edName->text().isEmpty());
}

QString T_VariableEditor::Define() const
{
    tDefineKX d = Data;
    // The name comes from whichever of the two name fields Load made visible.
    d.SetName(fNamesShown ? edNameEx->currentText() : edName->text());
    // An included file or a table of contents keeps its type: the dialog does not offer them.
    if (edType->currentIndex() >= 0) {
        d.SetTypeValue(tTypeValue(edType->currentIndex()));
        d.SetValue(cTextV, edType->currentText());
    }
    d.SetOutFormat(edFormat->text());
    d.SetPopis(edPopis->text());
    d.SetSirka(se1->value());
    d.SetFormatEx(cbFormatEx->isChecked());
    d.SetRunCMerge(edMergeC->currentIndex());
    // Values of disabled controls are written too, so disabling a list does not reset what the
    // definition holds.
    d.SetValueI(u"TypeSum"_s, edSum->currentIndex());
    d.SetValue(u"TextSum"_s, edSumText->text());
    return d.AsText();
}

// aDefine changes just on confirmation. The sections opened by Load live as long as the dialog and
// are released when this function returns.
bool EditVariable(QString& aDefine, IDataSource* DS, const QString& aOwner, QWidget* parent)
{
    T_VariableEditor dlg(parent);
    dlg.Load(aDefine, DS, aOwner);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    aDefine = dlg.Define();
    return true;
}

} // namespace kx
