#pragma once

#include "report/Markers.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kx {

class IDataSource;
class tDataSection;

// "Zadání proměnných": name, value type, format, description, marker width, extended formatting,
// column merging and column summary of a template variable. The names offered are those of the
// data section nearest to the variable, opened through the data source.
class T_VariableEditor : public QDialog
{
    Q_OBJECT
public:
    explicit T_VariableEditor(QWidget* parent = nullptr);
    ~T_VariableEditor() override;

    // The variable's definition text (empty for a new one), the data source and the chain of
    // enclosing repeat and table sections, one escaped definition a line, nearest first.
    void Load(const QString& aDefine, IDataSource* DS, const QString& aOwner);
    QString Define() const;
    // The nearest enclosing section is a table.
    bool isTab() const noexcept { return FisTab; }

    QLineEdit* edName;
    QComboBox* edNameEx;
    QComboBox* edType;
    QLineEdit* edPopis;
    QLineEdit* edFormat;
    QCheckBox* cbFormatEx;
    QSpinBox* se1;
    QComboBox* edMergeC;
    QComboBox* edSum;
    QLineEdit* edSumText;
    QPushButton* btOK;
    QPushButton* btCancel;

private:
    void Rules();

    tDefineKX Data;
    bool FisTab = false;
    bool fMergeSum = true; // merging and summary apply where the variable stands
    bool fNamesShown = true;
    // Outermost first; released nearest first, as each refers to its owner.
    std::vector<std::unique_ptr<tDataSection>> fSections;
};

// Shows the dialog modally on aDefine; true when confirmed, aDefine then holding the new text.
bool EditVariable(QString& aDefine, IDataSource* DS, const QString& aOwner, QWidget* parent);

} // namespace kx
