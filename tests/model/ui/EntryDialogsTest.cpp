/*
 * Drives the entry dialogs without a user: a test loads a stored or an empty value, sets fields or
 * calls click handlers directly, then checks button states and the value string handed back. Table
 * choices go through a replaceable picker, where a fixed answer is put in so that no table window
 * has to be operated. The suite names are aliases of one fixture, which swaps the global number
 * format for the length of a test. Value strings are parsed again with the model's own types, so
 * dialog and stored form are checked against each other.
 */
#include "core/text/EditNValue.h"
#include "core/ui/EditN.h"
#include "model/common/Obsah.h"
#include "model/common/Osoba.h"
#include "model/ui/ObsahDialog.h"
#include "model/ui/OsobaDialog.h"
#include "standards/StandardsTables.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// A picker that hands back fixed values and a line, as the user's choice would.
TablePickerFn FixedPick(float a, float b, const QString& line, int* calls = nullptr, const TTabFile** table = nullptr)
{
    // Captures by value, so the numbers and the line live on in the closure, but calls and table
    // are copied as bare pointers: their targets must outlive the last use of the picker.
    return [=](const TTabFile& t, RResult& R, QStringList& vybrano) {
        if (calls)
            ++*calls;
        // Keeps the address of the table asked for, not a copy, so a test can tell by identity
        // which table the dialog opened.
        if (table)
            *table = &t;
        // Clearing comes before the two assignments so that it cannot wipe them.
        R.Clear();
        R.A[0] = a;
        R.A[1] = b;
        vybrano = {line};
        return true;
    };
}

// The edits show numbers as the calculation windows set them up.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The format is global to the process; without saving it here and putting it back in
        // TearDown, later tests would run with this one's setting.
        fOld = GlobalFloatFormat();
        SetGlobalFloatFormat(u"n"_s);
    }
    void TearDown() override { SetGlobalFloatFormat(fOld); }

private:
    QString fOld;
};

using OsobaDialog = DialogTest;
using ObsahDialog = DialogTest;
using Obsah45Dialog = DialogTest;

// With KX_SCREENSHOT_DIR set the dialog's picture is saved there for a look by eye.
void Shot(QWidget& w, const QString& name)
{
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w.show();
    QTest::qWait(50);
    QDir().mkpath(dir);
    // A failed assertion leaves only this helper; the calling test goes on and is marked as
    // failed.
    ASSERT_TRUE(w.grab().save(dir + u'/' + name + u".png"_s));
}

TEST_F(OsobaDialog, NewEntryProposesNameAndAreaAndComputesFromTable)
{
    T_Osoba d;
    int calls = 0;
    d.Picker = FixedPick(10, 1.5, u"Kanceláře\u0001 10\u0002 1,5\u0003"_s, &calls);
    // Two names are already taken, so the proposed one is numbered 2 + 1 = 3; the 100 is proposed
    // as the area.
    d.Load(QString(), {u"a"_s, u"b"_s}, 100);
    EXPECT_EQ(d.windowTitle(), u"Zadání počtu osob dle ČSN 730818"_s);
    EXPECT_EQ(d.Nazev->Text(), u"plocha 3"_s);
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 100);
    EXPECT_FALSE(d.btDalsi->isHidden());
    EXPECT_FALSE(d.btOK->isEnabled()); // no count yet

    d.TypClick(); // type 0 chosen: the picker opens at once
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(d.PlochaNO->GetFloat(), 10);
    EXPECT_DOUBLE_EQ(d.Koeficient->GetFloat(), 1.5);
    // Setting the count is enough to recompute: 8 persons × 1.5 = 12, and with a result present OK
    // becomes available.
    d.PocetOsob->SetInteger(8);
    EXPECT_EQ(d.VypPocetOsob->GetInteger(), 12);
    EXPECT_TRUE(d.btOK->isEnabled());
    EXPECT_EQ(d.Tabulka->toPlainText(), u"Kanceláře  10"_s);

    const tOsoba o(d.Value());
    EXPECT_EQ(o.zNazev, u"plocha 3"_s);
    EXPECT_EQ(o.vPocetOsob, 12);
    EXPECT_DOUBLE_EQ(o.zPlocha, 100);
    EXPECT_EQ(o.zPocetOsob, 8);
    EXPECT_EQ(o.zTabulka, u"Kanceláře\u0001 10\u0002 1,5\u0003"_s);
    Shot(d, u"T_Osoba"_s);
}

TEST_F(OsobaDialog, ConstantCoefficientAndExistingEntry)
{
    T_Osoba d;
    // A stored entry with 3 persons and the constant 1.5 gives 4.5. The expected 4 shows that a
    // half goes to the even neighbour; rounding halves up would give 5.
    d.Load(u"sál\\4\\\\0\\3\\1,5\\1\\"_s, {}, 50);
    EXPECT_TRUE(d.btDalsi->isHidden());
    EXPECT_EQ(d.Typ->currentIndex(), osKonstanta);
    EXPECT_FALSE(d.sbTabulka->isEnabled());
    EXPECT_FALSE(d.Plocha->isEnabled());
    EXPECT_EQ(d.VypPocetOsob->GetInteger(), 4); // Round(4.5)
    EXPECT_TRUE(d.btOK->isEnabled());
    d.Nazev->SetText(QString());
    EXPECT_FALSE(d.btOK->isEnabled());
}

TEST_F(ObsahDialog, Mode4NewEntryDefaultsAndStates)
{
    T_Obsah d;
    d.Load(QString(), 4, 4, {u"x"_s}, 8, 100);
    EXPECT_EQ(d.windowTitle(), u"Obsah místnosti"_s);
    EXPECT_EQ(d.Nazev->Text(), u"obsah 2"_s);
    EXPECT_TRUE(d.Kp1Default->isChecked());
    EXPECT_TRUE(d.Kp2Default->isChecked());
    EXPECT_DOUBLE_EQ(d.Am->GetFloat(), 0.9);
    EXPECT_DOUBLE_EQ(d.Kp2->GetFloat(), 1);
    EXPECT_EQ(d.Am->LabelCaption(), u"kp1"_s);
    EXPECT_TRUE(d.btPlocha->isHidden());

    // With no table row picked, changing the substance moves only kp1, from 0.9 to 1.
    d.rbLatka[hlKapalna]->click(); // kp2 not given: kp1 of a liquid, kp2 stays 1
    EXPECT_DOUBLE_EQ(d.Am->GetFloat(), 1);
    EXPECT_DOUBLE_EQ(d.Kp2->GetFloat(), 1);

    // The picked row carries a pair: 0.8 for a solid and 0.6 for a liquid. As the liquid is
    // selected, 0.6 appears first; a gas shows 1 whatever was picked, and going back to the solid
    // brings 0.8, so the pair must be kept across changes of substance.
    d.Picker = FixedPick(0.8f, 0.6f, u"řádek\u0001 popis kp2\u0002"_s);
    d.Kp2Click();
    EXPECT_FALSE(d.Kp2Default->isChecked());
    // The picker delivers floats, and 0.6f widened to double is not exactly 0.6, hence a tolerance
    // here where the defaults are compared exactly.
    EXPECT_NEAR(d.Kp2->GetFloat(), 0.6, 1e-6);
    d.rbLatka[hlPlynna]->click();
    EXPECT_DOUBLE_EQ(d.Kp2->GetFloat(), 1);
    d.rbLatka[hlPevna]->click();
    EXPECT_NEAR(d.Kp2->GetFloat(), 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(d.Am->GetFloat(), 0.9);
    EXPECT_TRUE(d.Kp1Default->isChecked()); // set by the default rule, not by the user

    d.Hmotnost->SetFloat(100);
    d.K->SetFloat(1);
    EXPECT_TRUE(d.btOK->isEnabled());
    // A kp2 of 1.2 blocks OK although the remaining fields are still filled in; 0.8 was accepted
    // just before.
    d.Kp2->SetFloat(1.2);
    EXPECT_FALSE(d.btOK->isEnabled());
    Shot(d, u"T_Obsah_0804"_s);
}

TEST_F(ObsahDialog, Mode2PassesKp1ThroughAndComputesSurface)
{
    T_Obsah d;
    // Backslashes separate the fields, and empty ones count too. Field() numbers from 1: nafta is
    // field 1 and 0,7 is field 11, which this mode does not show but must hand back unchanged.
    const QString v = u"nafta\\1\\\\1,10\\2,00\\0,50\\1,00\\\\\\\\0,7\\1\\\\0\\1\\1\\0\\0\\1"_s;
    d.Load(v, 2, 45, {v}, 8, 100);
    EXPECT_TRUE(d.Kp2->isHidden());
    EXPECT_TRUE(d.HorLatky->isHidden());
    EXPECT_TRUE(d.Kp1Default->isHidden());
    EXPECT_EQ(d.Am->LabelCaption(), u"Součinitel Am"_s);
    EXPECT_FALSE(d.btPlocha->isHidden());
    EXPECT_EQ(d.btPlocha->toolTip(), u"Sm=100,00, Hsc=8,00"_s);
    EXPECT_FALSE(d.Hmotnost->isEnabled());
    EXPECT_TRUE(d.btOK->isEnabled());
    // The surface is the product of the two numbers in the tooltip, 100 × 8 = 800, and replaces
    // the stored one; the mass then follows as 0.5 × 800 × 150 = 60000.
    d.PlochaClick();
    EXPECT_DOUBLE_EQ(d.Plocha->GetFloat(), 800);
    const tObsah o(d.Value());
    EXPECT_EQ(o.Field(11), u"0,7"_s); // kp1 belongs to the other mode
    EXPECT_DOUBLE_EQ(o.zPlocha, 800);
    EXPECT_DOUBLE_EQ(o.Hmotnost(), 0.5 * 800 * 150);

    const TTabFile* used = nullptr;
    d.Picker = FixedPick(42, 1.1f, u"nafta\u0001 motorová nafta\u0002"_s, nullptr, &used);
    d.KClick();
    EXPECT_EQ(used, StandardsTables::instance().TabK2.get());
    EXPECT_NEAR(d.K->GetFloat(), 1.1, 1e-6);
    EXPECT_EQ(d.Nazev->Text(), u" motorová nafta"_s);
    Shot(d, u"T_Obsah_0802"_s);
}

TEST_F(Obsah45Dialog, NewAndExisting)
{
    T_Obsah45 d;
    d.Load(QString(), {});
    EXPECT_EQ(d.windowTitle(), u"Obsah skladu"_s);
    EXPECT_EQ(d.Nazev->Text(), u"obsah 1"_s);
    EXPECT_FALSE(d.btOK->isEnabled());
    // Here the first picked number, 17, goes into the field; the mode 2 test above expects the
    // second one.
    d.Picker = FixedPick(17, 1, u"dřevo\u0001 dřevo\u0002"_s);
    d.KClick();
    EXPECT_DOUBLE_EQ(d.K->GetFloat(), 17);
    d.Plocha->SetFloat(20);
    d.M->SetFloat(0.8);
    EXPECT_TRUE(d.btOK->isEnabled());
    const tObsah45 o(d.Value());
    EXPECT_DOUBLE_EQ(o.zH, 17);
    EXPECT_DOUBLE_EQ(o.zPlocha, 20);
    EXPECT_EQ(o.zTabulkaK, u"dřevo\u0001 dřevo\u0002"_s);

    T_Obsah45 e;
    // Loading a value and reading it back without an edit must give the identical string,
    // otherwise merely opening an entry would change the document.
    e.Load(d.Value(), {d.Value()});
    EXPECT_TRUE(e.btDalsi->isHidden());
    EXPECT_EQ(e.Value(), d.Value());
    Shot(e, u"T_Obsah45"_s);

    // OK and "Další" confirm, "Storno" does not.
    QTimer::singleShot(0, &e, [&e] { e.btOK->click(); });
    // Execute blocks until the dialog closes, so the click has to be queued beforehand; the zero
    // timer fires once the dialog's event loop runs.
    EXPECT_TRUE(e.Execute(d.Value(), {}));
    QTimer::singleShot(0, &e, [&e] { e.btStorno->click(); });
    EXPECT_FALSE(e.Execute(d.Value(), {}));
    QTimer::singleShot(0, &e, [&e] { e.done(T_Obsah45::Retry); });
    EXPECT_TRUE(e.Execute(d.Value(), {}));
}

TEST_F(OsobaDialog, CtrlKOpensTheCalculator)
{
    int opened = 0;
    // The hook is global and its lambda refers to a local counter, so it must be reset before this
    // test returns, or a later call would write to a dead variable.
    OpenCalculator = [&opened] { ++opened; };
    T_Osoba d;
    d.Load(QString(), {}, 10);
    d.show();
    // Shortcuts of window scope match only in the active window, so showing the dialog alone may
    // not be enough.
    QApplication::setActiveWindow(&d);
    QTest::keyClick(d.Nazev->Edit(), Qt::Key_K, Qt::ControlModifier);
    OpenCalculator = nullptr;
    EXPECT_EQ(opened, 1);

}

} // namespace
} // namespace kx
