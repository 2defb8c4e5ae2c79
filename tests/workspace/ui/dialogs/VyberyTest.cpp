/*
 * Covers two list pickers that run as modal dialogs. Vyber_Usek offers compartments as pairs of
 * text and GUID and returns one string with a tab between them, or the current value when
 * cancelled. Vyber_Polozky ticks names in a list and writes the result back into the caller's
 * selection on OK alone. Both block, so a ModalSequence is prepared first; other tests build
 * T_VyberPolozky directly and read Ticked without a modal loop.
 */
#include "core/SettingsFixture.h"
#include "workspace/ui/dialogs/ColumnList.h"
#include "workspace/ui/dialogs/ModalSequence.h"
#include "workspace/ui/dialogs/Vybery.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

using test::ModalSequence;

const std::vector<rKandidat> cUseky{{u"P01.1"_s, u"{G1}"_s}, {u"P01.2"_s, u"{G2}"_s}, {u"N1.01"_s, u"{G3}"_s}};

struct UsekCase
{
    // Either a text alone or a text, a tab and a GUID. The row is found by the text, so "P01.2"
    // with the unknown {OLD} still preselects row 1.
    const char* current;
    int preselected;  // -1: none
    int click;        // row to click, -1: none
    bool ok;          // OK (else Storno)
    const char* result;
};

class VyberUsekCases : public ::testing::TestWithParam<UsekCase>
{};

// The returned GUID comes from the row chosen, not from the current value: "N1.01" without one
// returns with {G3}. Cancelling returns the current value unchanged, whether it has a GUID or not.
TEST_P(VyberUsekCases, PreselectsByTextAndReturnsTextTabGuidOrTheCurrentValue)
{
    const UsekCase& c = GetParam();
    bool okEnabledAtStart = false;
    // -2 matches no case, so a dialog that never opened cannot pass for one without a selection.
    int preselected = -2;
    ModalSequence seq({[&](QDialog* d) {
        auto* v = qobject_cast<T_VyberUsek*>(d);
        EXPECT_EQ(v->windowTitle(), u"Použít původní stav pro \"P02\""_s);
        preselected = v->Useky->selectedItems().isEmpty() ? -1 : v->Useky->row(v->Useky->selectedItems().first());
        okEnabledAtStart = v->OKBtn->isEnabled();
        if (c.click >= 0)
            QTest::mouseClick(v->Useky->viewport(), Qt::LeftButton, {},
                              v->Useky->visualItemRect(v->Useky->item(c.click)).center());
        // When OK is expected but still disabled, Cancel closes the dialog; otherwise the modal
        // loop would not end.
        if (c.ok && v->OKBtn->isEnabled())
            QTest::mouseClick(v->OKBtn, Qt::LeftButton);
        else
            QTest::mouseClick(v->CancelBtn, Qt::LeftButton);
    }});
    const QString result = Vyber_Usek(u"P02"_s, QString::fromUtf8(c.current), cUseky);
    EXPECT_EQ(preselected, c.preselected);
    EXPECT_EQ(okEnabledAtStart, c.preselected >= 0);
    EXPECT_EQ(result, QString::fromUtf8(c.result));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, VyberUsekCases, ::testing::Values(
    UsekCase{"P01.2\t{G2}", 1,  -1, false, "P01.2\t{G2}"},
    UsekCase{"P01.2\t{OLD}", 1, 2,  true,  "N1.01\t{G3}"},
    UsekCase{"N1.01",       2,  -1, true,  "N1.01\t{G3}"},
    UsekCase{"jiný",        -1, -1, true,  "jiný"},          // OK stays disabled: Storno
    UsekCase{"",            -1, 0,  true,  "P01.1\t{G1}"}));
// clang-format on

class VyberPolozkyTest : public test::SettingsFixture
{};

TEST_F(VyberPolozkyTest, AStaleNameIsDroppedAndItemsComeBackInListOrder)
{
    QStringList selection{u"m3"_s, u"zmizelá"_s, u"m1"_s};
    ModalSequence seq({[](QDialog* d) {
        auto* v = qobject_cast<T_VyberPolozky*>(d);
        EXPECT_EQ(v->windowTitle(), u"Místnosti"_s);
        EXPECT_TRUE(v->btInverze->isVisible());
        EXPECT_EQ(v->focusWidget(), v->OKBtn);
        QTest::mouseClick(v->OKBtn, Qt::LeftButton);
    }});
    // The candidates go in as m3, m2, m1 and the selection starts with m3, yet m1 comes back
    // first. The result follows the order in the dialog's list, not that of either argument.
    EXPECT_TRUE(Vyber_Polozky(u"Místnosti"_s, 2, false, selection, {u"m3"_s, u"m2"_s, u"m1"_s}));
    EXPECT_EQ(selection, (QStringList{u"m1"_s, u"m3"_s}));
}

TEST_F(VyberPolozkyTest, SingleChoiceKeepsOnlyTheLastTickAndInverseFlipsAll)
{
    T_VyberPolozky one(u"x"_s, 1, true, {u"a"_s}, {u"a"_s, u"b"_s, u"c"_s});
    one.show();
    EXPECT_FALSE(one.btInverze->isVisible());
    // "a" was ticked from the start; ticking "b" has to clear it, because the second argument for
    // columns is followed by true for single choice.
    one.cbMistnosti->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(one.Ticked(), QStringList{u"b"_s});

    T_VyberPolozky many(u"x"_s, 3, false, {u"a"_s}, {u"a"_s, u"b"_s, u"c"_s});
    many.show();
    EXPECT_EQ(many.focusWidget(), many.OKBtn);
    // From "a" alone the inversion leads to "b" and "c".
    QTest::mouseClick(many.btInverze, Qt::LeftButton);
    EXPECT_EQ(many.Ticked(), (QStringList{u"b"_s, u"c"_s}));

    QStringList kept{u"a"_s};
    ModalSequence cancel({[](QDialog* d) { d->reject(); }});
    EXPECT_FALSE(Vyber_Polozky(u"x"_s, 2, false, kept, {u"a"_s, u"b"_s}));
    EXPECT_EQ(kept, QStringList{u"a"_s});
}

// The first dialog is resized and destroyed at the brace without being closed. The next two are
// measured before they are shown, so a stored size must already be applied during construction,
// and only to the dialog with the same number of columns.
TEST_F(VyberPolozkyTest, EachColumnCountHasItsOwnPlacement)
{
    {
        T_VyberPolozky two(u"x"_s, 2, false, {}, {u"a"_s});
        two.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&two));
        two.resize(500, 420);
        EXPECT_TRUE(two.JeResize);
    }
    T_VyberPolozky again(u"x"_s, 2, false, {}, {u"a"_s});
    T_VyberPolozky three(u"x"_s, 3, false, {}, {u"a"_s});
    EXPECT_EQ(again.size(), QSize(500, 420));
    EXPECT_NE(three.size(), QSize(500, 420));
    EXPECT_NE(again.objectName(), three.objectName());
}

} // namespace
} // namespace kx
