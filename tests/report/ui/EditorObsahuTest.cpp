// The contents definition dialog: what it shows of a definition, what its edits write back, and
// that only OK changes the definition.
#include "support/ui/ModalDriver.h"

#include "report/Contents.h"
#include "report/ui/EditorObsahu.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx::test {
namespace {

using EditorObsahu::tObsah;

constexpr double UnitsPerMm = 96 / 25.4;

QStringList PreviewLines(const T_EditorObsahu& dlg)
{
    QStringList out;
    for (QTextBlock b = dlg.rvPreview->document()->begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

// A default definition shows its measures in millimetres; the level count drives the preview
// and the font buttons.
TEST(EditorObsahuTest, ShowsDefinitionAndLevels)
{
    T_EditorObsahu dlg;
    dlg.Load(tObsah());
    EXPECT_EQ(dlg.seLevel->value(), 2);
    EXPECT_DOUBLE_EQ(dlg.edTab->value(), 137.58); // 520 px at 96 dpi
    EXPECT_DOUBLE_EQ(dlg.edStart->value(), 0);
    EXPECT_DOUBLE_EQ(dlg.edStep->value(), 5.29);
    EXPECT_EQ(dlg.cbSpacing->currentText(), u"jednoduché"_s);
    EXPECT_EQ(PreviewLines(dlg), (QStringList{u"Nadpis 1\t1"_s, u"Nadpis 2\t2"_s}));

    for (int level : {1, 9, 4}) {
        dlg.seLevel->setValue(level);
        EXPECT_EQ(PreviewLines(dlg).size(), level);
        for (int n = 1; n <= 9; ++n)
            EXPECT_EQ(!dlg.btLevel[n - 1]->isHidden(), n <= level) << level << " " << n;
    }
    EXPECT_EQ(PreviewLines(dlg).last(), u"Nadpis 4\t4"_s);
}

// OK writes level count, indents, tab and spacing into the definition's text form.
TEST(EditorObsahuTest, OkChangesDefinition)
{
    QString def = tObsah().ToString();
    ModalDriver driver([](QDialog* d) {
        auto* dlg = qobject_cast<T_EditorObsahu*>(d);
        ASSERT_TRUE(dlg);
        dlg->seLevel->setValue(5);
        dlg->edTab->setValue(160);
        dlg->edStart->setValue(3);
        dlg->edStep->setValue(0); // every level at the same indent
        dlg->cbSpacing->setCurrentIndex(1);
        QTest::mouseClick(dlg->btOK, Qt::LeftButton);
    });
    ASSERT_TRUE(EditujObsah(def, nullptr));
    EXPECT_TRUE(driver.Seen());
    const tObsah read(def);
    EXPECT_EQ(read.Level(), 5);
    ASSERT_EQ(read.Styles().paraCount(), 9);
    for (int i = 0; i < 9; ++i) {
        const RichParaStyle& p = read.Styles().para(i);
        EXPECT_NEAR(p.leftIndent, 3 * UnitsPerMm, 0.01) << i;
        ASSERT_FALSE(p.tabs.isEmpty());
        EXPECT_NEAR(p.tabs.first().position, 160 * UnitsPerMm, 0.01) << i;
        EXPECT_EQ(p.lineSpacing, 150) << i;
    }
    // The written form reads back to the same definition.
    EXPECT_EQ(tObsah(read.ToString()).Styles(), read.Styles());
}

// A tab before 150 mm is refused and the last value stays.
TEST(EditorObsahuTest, RefusesShortTab)
{
    T_EditorObsahu dlg;
    dlg.Load(tObsah());
    dlg.edTab->setValue(170);
    Reply reply(u"OK"_s);
    dlg.edTab->setValue(120);
    EXPECT_TRUE(reply.driver.Seen());
    EXPECT_TRUE(reply.text.contains(u"Hodnota musí být větší nebo rovna 150"_s));
    EXPECT_DOUBLE_EQ(dlg.edTab->value(), 170);
    tObsah o;
    dlg.Store(o);
    EXPECT_NEAR(o.Styles().para(3).tabs.first().position, 170 * UnitsPerMm, 0.01);
}

// A level's font button sets that text style's font in black; the others stay.
TEST(EditorObsahuTest, FontOfLevel)
{
    tObsah red;
    RichTextStyle t = red.Styles().text(1);
    t.color = QColor(255, 0, 0);
    red.Styles().setText(1, t);
    T_EditorObsahu dlg;
    dlg.Load(red);
    const RichTextStyle before = dlg.Styles().text(0);
    ModalDriver driver([](QDialog* d) {
        auto* fd = qobject_cast<QFontDialog*>(d);
        ASSERT_TRUE(fd);
        QFont f = fd->currentFont();
        f.setPointSize(14);
        fd->setCurrentFont(f);
        fd->accept();
    });
    QTest::mouseClick(dlg.btLevel[1], Qt::LeftButton);
    EXPECT_TRUE(driver.Seen());
    tObsah o;
    dlg.Store(o);
    EXPECT_DOUBLE_EQ(o.Styles().text(1).pointSize, 14);
    EXPECT_EQ(o.Styles().text(1).color, QColor(0, 0, 0));
    EXPECT_EQ(o.Styles().text(0), before);
}

// Storno leaves the definition as it was, edits made in the dialog included.
TEST(EditorObsahuTest, CancelKeepsDefinition)
{
    tObsah o;
    o.SetLevel(3);
    const QString def = o.ToString();
    QString edited = def;
    ModalDriver driver([](QDialog* d) {
        auto* dlg = qobject_cast<T_EditorObsahu*>(d);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->seLevel->value(), 3);
        dlg->seLevel->setValue(7);
        dlg->edStart->setValue(10);
        QTest::mouseClick(dlg->btCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(EditujObsah(edited, nullptr));
    EXPECT_TRUE(driver.Seen());
    EXPECT_EQ(edited, def);
}

} // namespace
} // namespace kx::test
