#pragma once

#include "core/richtext/RichDocument.h"
#include "core/ui/HelpDialog.h"
#include "report/Contents.h"

#include <QString>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace kx {

// "Definice obsahu": the level count, the fonts of the levels, indents, tab and line spacing of
// a contents definition, with a read-only preview of the table's look. Controls carry their
// names as object names.
class T_EditorObsahu : public T_HelpDialog
{
    Q_OBJECT
public:
    explicit T_EditorObsahu(QWidget* parent = nullptr);

    void Load(const EditorObsahu::tObsah& obsah);
    // The dialog's styles and level count into the definition.
    void Store(EditorObsahu::tObsah& obsah) const;
    const RichStyleTable& Styles() const noexcept { return fStyles; }

    // Opens the font dialog on the text style of level n (1 to 9).
    void EditFont(int level);

    QSpinBox* seLevel;
    QDoubleSpinBox* edTab;
    QDoubleSpinBox* edStart;
    QDoubleSpinBox* edStep;
    QComboBox* cbSpacing;
    QTextEdit* rvPreview;
    std::array<QPushButton*, 9> btLevel{};
    QPushButton* btOK;
    QPushButton* btCancel;

private:
    void Rebuild();
    void TabChanged();
    void IndentChanged();
    void SpacingChanged();

    RichStyleTable fStyles;
    RichDocument fPreview;
    double fTab = 0; // the last accepted tab position, millimetres
    bool fLoading = false;
};

// Shows "Definice obsahu" for the definition; true and the definition changed when confirmed.
bool EditujObsah(EditorObsahu::tObsah& obsah, QWidget* parent = nullptr);
// The same on a definition's text form, read for the template's styles (nullptr: none).
bool EditujObsah(QString& contentDef, const RichStyleTable* document, QWidget* parent = nullptr);

} // namespace kx
