#pragma once

#include "report/Markers.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kx {

// Captions of the building entities as the section dialog lists them (indexed by tOpakovani).
extern const std::array<QString, 12> cOpakovaniCaptions;

// "Editor sekce": name, type, description, conditions, building entity, table header and footer
// rows and the page break of a section. Controls carry their names as object names.
class T_SectionEditor : public QDialog
{
    Q_OBJECT
public:
    explicit T_SectionEditor(QWidget* parent = nullptr);

    // The section's definition text (empty for a new one) and that of the enclosing repeat or
    // table section (empty at top level).
    void Load(const QString& aDefine, const QString& aOwner);
    // The definition with the dialog's values; the keys the dialog does not know stay.
    QString Define() const;

    QLineEdit* edName;
    QComboBox* edType;
    QLineEdit* edPopis;
    QLineEdit* edPodminka;
    QComboBox* edKalorix;
    QSpinBox* seHlavicka;
    QSpinBox* sePaticka;
    QLineEdit* edPodminkaR;
    QCheckBox* cbNewPageBefore;
    QPushButton* btOK;
    QPushButton* btCancel;

private:
    // The section type of the chosen list entry; tsFile while none is chosen.
    tTypeSection ChosenType() const;
    void TypeRules();
    void TypeChosen();
    void NameEdited(const QString& text);
    void UpdateOK();

    tDefineKX Data;
};

// The fields above the bottom row of OK (default) and "Storno" that the definition dialogs share.
void DefinitionDialogLayout(QDialog& dialog, QLayout* fields, QPushButton*& ok, QPushButton*& cancel);

// Shows the dialog modally on aDefine; true when confirmed, aDefine then holding the new text.
bool EditSection(QString& aDefine, const QString& aOwner, QWidget* parent);

} // namespace kx
