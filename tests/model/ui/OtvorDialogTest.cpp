/*
 * Tests the opening dialog as a shown window, with real key strokes and mouse clicks, and reads
 * the result back through the model's opening type. The fixture passes the dialog a database stub
 * that returns a preset opening and records what is added. Parameterised cases run one stored
 * opening through four shapes, checking which fields appear and how the area is worked out. Other
 * tests cover new entries, field colours and the database commands.
 */
#include "core/text/NumberFormat.h"
#include "core/ui/EditN.h"
#include "model/common/Otvor.h"
#include "model/ui/OtvorDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// Answers a selection with whatever the test put in chosen, which is empty until set, and keeps
// added values in call order.
class DatabaseStub : public IDatabazeOtvoru
{
public:
    QString VyberOtvor() override { return chosen; }
    void PridejOtvor(const QString& value) override { added.append(value); }
    QString chosen;
    QStringList added;
};

class OtvorDialogTest : public ::testing::Test
{
protected:
    // The window has to be exposed first: isVisible is false for children of a hidden dialog, and
    // typing needs a field that can take focus.
    void Open(const QString& value)
    {
        dialog.Prepare(value, {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    // Selecting the old text makes the keys replace it instead of adding to it; the final Tab
    // leaves the field, so handling tied to losing focus runs as well.
    void Type(TEditN* field, const QString& text)
    {
        field->Edit()->setFocus();
        field->Edit()->selectAll();
        QTest::keyClicks(field->Edit(), text);
        QTest::keyClick(field->Edit(), Qt::Key_Tab);
    }

    // Declared before the dialog, which holds its address, so it is built earlier and destroyed
    // later.
    DatabaseStub db;
    T_Otvor dialog{nullptr, &db};
};

TEST_F(OtvorDialogTest, NewSquareGetsAreaNameAndOk)
{
    Open(QString());
    EXPECT_EQ(dialog.windowTitle(), u"Zadání otvoru"_s);
    EXPECT_TRUE(dialog.RetryBtn->isVisible());
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    EXPECT_FALSE(dialog.RetryBtn->isEnabled());

    dialog.Typ->setCurrentIndex(toCtverec);
    EXPECT_EQ(dialog.Vyska->LabelCaption(), u"Strana [m]"_s);
    EXPECT_FALSE(dialog.Sirka->isVisible());
    EXPECT_FALSE(dialog.Plocha->isEnabled());
    Type(dialog.Vyska, u"2"_s);
    Type(dialog.Pocet, u"3"_s);
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    EXPECT_TRUE(dialog.RetryBtn->isEnabled());
    // Only the start of the generated name is fixed here; the check on the parsed value below
    // compares the whole text.
    EXPECT_TRUE(dialog.Nazev->Text().startsWith(u"otvor 2"_s)) << dialog.Nazev->Text().toStdString();

    const tOtvor o(dialog.Value());
    EXPECT_EQ(o.nTyp, toCtverec);
    // A side of 2 gives 2 × 2 = 4: the area is for one opening and is not multiplied by the 3
    // pieces.
    EXPECT_DOUBLE_EQ(o.nPlocha, 4.0);
    EXPECT_DOUBLE_EQ(o.nVyska, 2.0);
    EXPECT_EQ(o.nPocet, 3);
    EXPECT_EQ(o.nNazev, dialog.Nazev->Text());

    // Retry closes with the same Accepted as OK, so a caller has to ask Dalsi() to learn that
    // another entry is wanted.
    QTest::mouseClick(dialog.RetryBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Dalsi());
}

// One shape with its expectations: the caption of the first dimension, whether the width is
// visible and whether the area can be edited.
struct ShapeCase
{
    int typ;
    const char16_t* label;
    bool sirka;
    bool plocha;
};

// Adds only the parameter interface, because the fixture already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class OtvorShapeTest : public OtvorDialogTest, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(OtvorShapeTest, GivenOpeningFillsTheFields)
{
    const ShapeCase& c = GetParam();
    // The fields are name, area, height, count, width and type. The stored area 1,5 fits the
    // rectangle, 2 × 0.75, but not the square, 2 × 2 = 4, so it shows whether the area is
    // recomputed from the shape.
    Open(Format(u"dveře\\1,5\\2\\4\\0,75\\%d", {c.typ}));
    EXPECT_FALSE(dialog.RetryBtn->isVisible());
    EXPECT_EQ(dialog.Typ->currentIndex(), c.typ);
    EXPECT_EQ(dialog.Vyska->LabelCaption(), QString::fromUtf16(c.label));
    EXPECT_EQ(dialog.Sirka->isVisible(), c.sirka);
    EXPECT_EQ(dialog.Plocha->isEnabled(), c.plocha);
    // A name the user typed stays.
    EXPECT_EQ(dialog.Nazev->Text(), u"dveře"_s);
    EXPECT_EQ(dialog.Pocet->Text(), u"4"_s);
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    // For the circle of diameter 2 the area π is shown as 3,1416, about 0.000007 off; the
    // tolerance below is half a unit of the fourth decimal.
    const tOtvor o(dialog.Value());
    EXPECT_EQ(o.nNazev, u"dveře"_s);
    EXPECT_EQ(o.nTyp, c.typ);
    // The area is shown with four decimals.
    EXPECT_NEAR(o.nPlocha, tOtvor::PlochaTvaru(c.typ, 2.0, 0.75, 1.5), 5e-5);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, OtvorShapeTest, ::testing::Values(
    ShapeCase{toObdelnik, u"Výška [m]",  true,  false},
    ShapeCase{toCtverec,  u"Strana [m]", false, false},
    ShapeCase{toKruh,     u"Průměr [m]", false, false},
    ShapeCase{toObecny,   u"Výška [m]",  false, true}
));
// clang-format on

TEST_F(OtvorDialogTest, TheAreaIsColouredAsAnInputOnlyForTheGeneralCrossSection)
{
    Open(QString());
    // The button colour marks a field that takes no input. The area field goes through three
    // states: this colour while disabled, pale yellow when enabled, and the ordinary base colour
    // while it has focus.
    const QColor face = dialog.palette().color(QPalette::Button);
    dialog.Typ->setCurrentIndex(toCtverec);
    EXPECT_EQ(dialog.Plocha->Edit()->palette().color(QPalette::Base), face);
    dialog.Typ->setCurrentIndex(toObecny);
    ASSERT_TRUE(dialog.Plocha->isEnabled());
    EXPECT_EQ(dialog.Plocha->Edit()->palette().color(QPalette::Base), QColor(0xff, 0xff, 0xe1)) << "pale yellow";
    dialog.Plocha->Edit()->setFocus();
    // Focus may arrive only after events are processed, so the colour is read once it is really
    // there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Plocha->Edit()->hasFocus(); }, 1000));
    EXPECT_EQ(dialog.Plocha->Edit()->palette().color(QPalette::Base), dialog.palette().color(QPalette::Base));
}

TEST_F(OtvorDialogTest, DatabaseCommands)
{
    Open(QString());
    EXPECT_TRUE(dialog.sbOtvory->isEnabled());
    EXPECT_FALSE(dialog.aVlozit->isEnabled());
    // A circle of diameter 1, whose area is π / 4 ≈ 0.7854. Choosing it fills the whole form, and
    // only then can the opening be added to the database.
    db.chosen = u"kruh 1,00\\0,7854\\1,00\\2\\0,00\\2"_s;
    QTest::mouseClick(dialog.sbOtvory, Qt::LeftButton);
    EXPECT_EQ(dialog.Typ->currentIndex(), toKruh);
    EXPECT_EQ(dialog.Nazev->Text(), u"kruh 1,00"_s);
    EXPECT_TRUE(dialog.aVlozit->isEnabled());
    dialog.aVlozit->trigger();
    ASSERT_EQ(db.added.size(), 1);
    EXPECT_EQ(tOtvor(db.added[0]).nTyp, toKruh);

    // Built without a database, so the selection button must be disabled.
    T_Otvor bare;
    bare.Prepare(QString(), {});
    EXPECT_FALSE(bare.sbOtvory->isEnabled());
}

// With KX_SCREENSHOT_DIR set the dialog is saved there for a look by eye.
TEST_F(OtvorDialogTest, Screenshot)
{
    // The dialog is opened before the variable is checked, so showing it is exercised even when
    // the picture is skipped.
    Open(u"okno jižní\\3,0000\\2,00\\2\\1,50\\0"_s);
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "KX_SCREENSHOT_DIR not set";
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog.grab().save(QDir(dir).filePath(u"T_Otvor.png"_s)));
}

} // namespace
} // namespace kx
