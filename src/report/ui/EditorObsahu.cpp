/*
 * Edits the look of a table of contents in a working copy of its styles and shows that copy in a
 * live preview. Load takes a definition over into the copy and the controls, the change handlers
 * write each edit into the copy, and Rebuild draws the preview from it again. Store carries the
 * copy back, and the EditujObsah functions call it only after the dialog was confirmed, so a
 * cancelled dialog leaves the caller's definition as it was. Level n uses the text and paragraph
 * style numbered n - 1 throughout, and fLoading silences the handlers while code sets the
 * controls.
 */
#include "report/ui/EditorObsahu.h"

#include "core/text/NumberFormat.h"
#include "core/ui/MsgBox.h"
#include "report/ui/SectionDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx {

namespace {

// Must stay equal to the size of the btLevel array in the header.
constexpr int Levels = 9;
// In millimetres, compared with the value of edTab before any conversion.
constexpr double MinTab = 150;
constexpr double MmPerUnit = 25.4 / 96; // layout units are 1/96 in
// Indexed by the row of cbSpacing: the order must match the items added in the constructor, where
// row 1, "1,5 řádku", gives 150.
const int cSpacing[] = {100, 150, 200};

// Rounds to the two decimals the edits show: 100 units are 26.458 mm and become 26.46. The way
// back gives 100.006 units, so a value is converted back only when the user changes it, not on
// loading.
double ToMm(double units) { return std::round(units * MmPerUnit * 100) / 100; }
double ToUnits(double mm) { return mm / MmPerUnit; }

QDoubleSpinBox* mmEdit(const char* name, double minimum, QWidget* parent)
{
    auto* e = new QDoubleSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setLocale(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    e->setDecimals(2);
    e->setSingleStep(0.1);
    e->setRange(minimum, 10000);
    // Without tracking the value changes only when the entry is finished. Otherwise typing 160
    // would report 1 first, and TabChanged would reject it with a message.
    e->setKeyboardTracking(false);
    return e;
}

} // namespace

T_EditorObsahu::T_EditorObsahu(QWidget* parent) : T_HelpDialog(parent)
{
    setObjectName(u"_EditorObsahu"_s);
    setWindowTitle(u"Definice obsahu"_s);
    // A full default look has to be in place before Rebuild at the end of the constructor and
    // before Load, which replaces just the styles a definition has.
    fStyles = EditorObsahu::tObsah::DefaultStyles();

    seLevel = new QSpinBox(this);
    seLevel->setObjectName(u"seLevel"_s);
    seLevel->setRange(1, Levels);
    seLevel->setValue(2);
    // The tab's own minimum is checked when edited: a stored definition may hold less.
    edTab = mmEdit("edTab", 0, this);
    edStart = mmEdit("edStart", 0, this);
    edStep = mmEdit("edStep", 0, this);
    cbSpacing = new QComboBox(this);
    cbSpacing->setObjectName(u"cbSpacing"_s);
    cbSpacing->addItems({u"jednoduché"_s, u"1,5 řádku"_s, u"dvojité"_s});

    auto* form = new QFormLayout;
    form->addRow(u"Počet úrovní"_s, seLevel);
    form->addRow(u"Tabelátor / konec čísla [mm]"_s, edTab);
    form->addRow(u"Začátek [mm]"_s, edStart);
    form->addRow(u"Odskok [mm]"_s, edStep);
    form->addRow(u"Řádkování"_s, cbSpacing);

    auto* fonts = new QGridLayout;
    for (int n = 1; n <= Levels; ++n) {
        auto* b = new QPushButton(Format(u"Nadpis %d", {n}), this);
        b->setObjectName(Format(u"btNadpis%d", {n}));
        b->setToolTip(u"Úprava fontu obsahu"_s);
        fonts->addWidget(b, (n - 1) / 3, (n - 1) % 3);
        connect(b, &QPushButton::clicked, this, [this, n] { EditFont(n); });
        btLevel[n - 1] = b;
    }

    rvPreview = new QTextEdit(this);
    rvPreview->setObjectName(u"rvPreview"_s);
    rvPreview->setReadOnly(true);
    // The tab stands at page width: wrapping would put every page number on a line of its own.
    rvPreview->setLineWrapMode(QTextEdit::NoWrap);
    rvPreview->setDocument(fPreview.document());
    rvPreview->setMinimumSize(420, 180);

    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(fonts);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(u"Ukázka struktury obsahu"_s, this));
    right->addWidget(rvPreview, 1);
    auto* fields = new QHBoxLayout;
    fields->addLayout(left);
    fields->addLayout(right, 1);

    DefinitionDialogLayout(*this, fields, btOK, btCancel);

    // Connected after the controls got their first values, so those values start no handler; the
    // preview is then built once by the explicit call.
    connect(seLevel, &QSpinBox::valueChanged, this, &T_EditorObsahu::Rebuild);
    connect(edTab, &QDoubleSpinBox::valueChanged, this, &T_EditorObsahu::TabChanged);
    connect(edStart, &QDoubleSpinBox::valueChanged, this, &T_EditorObsahu::IndentChanged);
    connect(edStep, &QDoubleSpinBox::valueChanged, this, &T_EditorObsahu::IndentChanged);
    connect(cbSpacing, &QComboBox::currentIndexChanged, this, &T_EditorObsahu::SpacingChanged);
    Rebuild();
}

// Copies the definition's styles over the defaults, then derives the controls from levels 1 and 2
// alone: left indents of 0 and 37.8 units show as start 0 and step 10 mm. Deeper levels with
// uneven indents keep them until a start or step is edited.
void T_EditorObsahu::Load(const EditorObsahu::tObsah& obsah)
{
    // Styles the definition lacks keep the default look.
    const RichStyleTable& from = obsah.Styles();
    for (int i = 0; i < Levels; ++i) {
        if (from.hasText(i))
            fStyles.setText(i, from.text(i));
        if (from.hasPara(i))
            fStyles.setPara(i, from.para(i));
    }
    // Setting edStart would otherwise run IndentChanged at once and overwrite the indents of all
    // nine levels with a step still left from before.
    fLoading = true;
    const RichParaStyle& p1 = fStyles.para(0);
    fTab = p1.tabs.isEmpty() ? 0 : ToMm(p1.tabs.first().position);
    edTab->setValue(fTab);
    edStart->setValue(ToMm(p1.leftIndent));
    edStep->setValue(ToMm(fStyles.para(1).leftIndent - p1.leftIndent));
    // A spacing that is not in cSpacing leaves the box without a selection. SpacingChanged ignores
    // that index, so the stored value survives until the user picks a row.
    int spacing = -1;
    for (int i = 0; i < 3; ++i)
        if (p1.lineSpacing == cSpacing[i])
            spacing = i;
    cbSpacing->setCurrentIndex(spacing);
    fLoading = false;
    // A spin box reports no change when it is given the value it already has, so the preview needs
    // a direct call in that case; otherwise the signal triggers it.
    if (seLevel->value() == obsah.Level())
        Rebuild();
    else
        seLevel->setValue(obsah.Level());
}

void T_EditorObsahu::Store(EditorObsahu::tObsah& obsah) const
{
    RichStyleTable& to = obsah.Styles();
    // All nine levels are written, also those above the chosen count, so their look is kept if the
    // count is raised later. Styles numbered 9 and higher in the definition are not touched.
    for (int i = 0; i < Levels; ++i) {
        if (to.hasText(i))
            to.setText(i, fStyles.text(i));
        else
            to.addText(fStyles.text(i));
        if (to.hasPara(i))
            to.setPara(i, fStyles.para(i));
        else
            to.addPara(fStyles.para(i));
    }
    obsah.SetLevel(seLevel->value());
}

void T_EditorObsahu::Rebuild()
{
    const int level = seLevel->value();
    for (int n = 1; n <= Levels; ++n)
        btLevel[n - 1]->setVisible(n <= level);
    fPreview.beginUpdate();
    fPreview.clearBody();
    fPreview.setStyles(fStyles);
    QTextCursor at(fPreview.document());
    for (int n = 1; n <= level; ++n) {
        // The cleared body still has one empty paragraph, which takes level 1; a new block is
        // needed from level 2 on.
        if (n > 1)
            at.insertBlock();
        fPreview.setParaStyle(at, n - 1);
        // Level 2 reads "Nadpis 2", a tab and "2", so the tab stop and its leader are visible with
        // a sample page number.
        fPreview.insertText(at, Format(u"Nadpis %d\t%d", {n, n}), n - 1);
    }
    fPreview.endUpdate();
}

void T_EditorObsahu::EditFont(int level)
{
    if (level < 1 || level > Levels)
        return;
    RichTextStyle style = fStyles.text(level - 1);
    style.color = QColor(0, 0, 0);
    fStyles.setText(level - 1, style);
    QFont font(style.fontFamily);
    font.setPointSizeF(style.pointSize);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    QFontDialog dlg(font, this);
    dlg.setObjectName(u"FontDialog"_s);
    if (dlg.exec() == QDialog::Accepted) {
        const QFont chosen = dlg.selectedFont();
        style.fontFamily = chosen.family();
        // A font set in pixels has a point size of -1; the former size is kept then.
        style.pointSize = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : style.pointSize;
        style.bold = chosen.bold();
        style.italic = chosen.italic();
        style.underline = chosen.underline();
        style.strikeOut = chosen.strikeOut();
        fStyles.setText(level - 1, style);
    }
    Rebuild();
}

void T_EditorObsahu::TabChanged()
{
    if (fLoading)
        return;
    if (edTab->value() < MinTab) {
        MsgBox(windowTitle(), u"Hodnota musí být větší nebo rovna 150"_s, DefMsgButton, mbOK, mbxWarrning);
        // The restored fTab may itself be below the minimum when it came from a stored definition.
        // Without the flag, putting it back would run this handler again and show the message a
        // second time.
        fLoading = true;
        edTab->setValue(fTab);
        fLoading = false;
        return;
    }
    fTab = edTab->value();
    for (int i = 0; i < Levels; ++i) {
        RichParaStyle p = fStyles.para(i);
        // A style without a tab gets a right-aligned one with a dotted leader; its position 0 is
        // replaced right below. When tabs exist, only the first moves, to 604.7 units for 160 mm.
        if (p.tabs.isEmpty())
            p.tabs.append({0, RichTabStop::Right, QChar(u'·')});
        p.tabs.first().position = ToUnits(fTab);
        fStyles.setPara(i, p);
    }
    Rebuild();
}

void T_EditorObsahu::IndentChanged()
{
    if (fLoading)
        return;
    const double start = ToUnits(edStart->value());
    const double step = ToUnits(edStep->value());
    for (int i = 0; i < Levels; ++i) {
        RichParaStyle p = fStyles.para(i);
        // Indents are spaced evenly from level 1: a start of 5 mm and a step of 10 mm put level 3
        // at 25 mm, which is 94.5 units. Individual indents of the levels are lost here.
        p.leftIndent = start + i * step;
        fStyles.setPara(i, p);
    }
    Rebuild();
}

void T_EditorObsahu::SpacingChanged()
{
    const int index = cbSpacing->currentIndex();
    if (fLoading || index < 0)
        return;
    for (int i = 0; i < Levels; ++i) {
        RichParaStyle p = fStyles.para(i);
        p.lineSpacing = cSpacing[index];
        fStyles.setPara(i, p);
    }
    Rebuild();
}

bool EditujObsah(EditorObsahu::tObsah& obsah, QWidget* parent)
{
    T_EditorObsahu dlg(parent);
    dlg.Load(obsah);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.Store(obsah);
    return true;
}

// The text is written anew only after confirmation; on cancel the string stays exactly as it was
// passed in.
bool EditujObsah(QString& contentDef, const RichStyleTable* document, QWidget* parent)
{
    EditorObsahu::tObsah obsah(contentDef, document);
    if (!EditujObsah(obsah, parent))
        return false;
    contentDef = obsah.ToString();
    return true;
}

} // namespace kx
