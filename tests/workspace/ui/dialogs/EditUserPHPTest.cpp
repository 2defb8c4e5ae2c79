/*
 * Checks which extinguisher entries the editing dialog accepts and whether accepted ones survive
 * storage. The parametrized cases open the dialog without a modal loop and look at its OK button
 * and message. The other tests go through EditPHP, where a ModalSequence fills in and confirms the
 * dialog. The last one also discards the extinguisher table and the settings between saving and
 * reading, so its values must come from what was written.
 */
#include "core/SettingsFixture.h"
#include "core/datafile/DataFile.h"
#include "core/settings/IniMain.h"
#include "core/text/StringList.h"
#include "core/ui/EditN.h"
#include "standards/TabulkaPHP.h"
#include "workspace/dialogs/UserPHP.h"
#include "workspace/ui/dialogs/EditUserPHP.h"
#include "workspace/ui/dialogs/ModalSequence.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

// The old content is deleted explicitly, so an empty text leaves the field empty. Sending keys
// puts the text through the field's own input handling, as when a user types.
void Type(TEditN* field, const QString& text)
{
    field->Edit()->setFocus();
    field->Edit()->selectAll();
    QTest::keyClick(field->Edit(), Qt::Key_Delete);
    QTest::keyClicks(field->Edit(), text);
}

// The first string holds the column headings and the others are entries: name, A units, B units,
// capability. "PG6" is the name that the "pg6" case collides with.
tTabulkaPHP Table()
{
    return tTabulkaPHP({u"Počet PHP\tTyp PHP\tPočet hasicích jednotek\tHasicí schopnost"_s,
                        u"PG6\t6\t6\t21A,113B"_s, u"S1,5\t0\t1\t21B"_s});
}

// The strings are UTF-8 and are converted in the test. ok and chyba are independent: several cases
// expect a disabled OK button with no message at all.
struct Case
{
    const char* nazev;
    int hja, hjb;
    const char* haSchop;
    bool ok;
    const char* chyba;  // part of the message under the fields, "" for none
};

class EditUserPHPCases : public ::testing::TestWithParam<Case>
{};

// Each case fills the four fields and then looks at the outcome. For example, "55B" with 5 A units
// and 0 B units is refused, while 1 B unit makes it acceptable; "1 3 A" passes because blanks are
// dropped on storing.
TEST_P(EditUserPHPCases, OkFollowsTheValuesAsTheyWillBeStored)
{
    const Case& c = GetParam();
    const tTabulkaPHP table = Table();
    tPHP php;
    T_EditUserPHP dialog(php, table);
    // The label's visibility below has a meaning only in a shown dialog, since a child of a hidden
    // window counts as not visible.
    dialog.show();
    Type(dialog.HJA, QString::number(c.hja));
    Type(dialog.HJB, QString::number(c.hjb));
    Type(dialog.HaSchop, QString::fromUtf8(c.haSchop));
    dialog.nazev->SetText(QString::fromUtf8(c.nazev));  // a line break can only come in pasted
    EXPECT_EQ(dialog.OKBtn->isEnabled(), c.ok);
    const QString chyba = QString::fromUtf8(c.chyba);
    EXPECT_EQ(dialog.lbChyba->isVisible(), !chyba.isEmpty());
    // Any text contains the empty string, so for cases without a message only the visibility check
    // above decides.
    EXPECT_TRUE(dialog.lbChyba->text().contains(chyba)) << dialog.lbChyba->text().toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, EditUserPHPCases, ::testing::Values(
    Case{"Pěna 6",      1, 0, "13a",                    true,  ""},
    Case{"Pěna 6",      0, 0, "13A",                    false, ""},
    Case{"Pěna 6",      5, 0, "55B",                    false, ""},   // B rating, no B units
    Case{"Pěna 6",      5, 1, "55B",                    true,  ""},
    Case{"Pěna 6",      1, 0, "13B,55555555555555555A", false, ""},   // the A rating is cut off when stored
    Case{"Pěna 6",      1, 0, "1 3 A",                  true,  ""},
    Case{"",            1, 0, "13A",                    false, ""},
    Case{"pg6",         1, 0, "13A",                    false, ""},   // another entry's name
    Case{"CO2 1,5",     0, 1, "21B",                    true,  ""},
    Case{"a=b",         1, 0, "13A",                    false, "\"=\""},
    Case{"a]b",         1, 0, "13A",                    false, "\"]\""},
    Case{"[a",          1, 0, "13A",                    false, "\"[\""},
    Case{"a\"b",        1, 0, "13A",                    false, "\"\"\""},
    Case{"a\nb",        1, 0, "13A",                    false, "konec řádku"},
    Case{"a\tb",        1, 0, "13A",                    false, "tabulátor"},
    Case{"--x",         1, 0, "13A",                    false, "\"--\""},
    Case{"//x",         1, 0, "13A",                    false, "\"//\""},
    Case{"12345678901", 1, 0, "13A",                    false, "nejvýše 10 znaků"}));
// clang-format on

TEST(EditUserPHPTest, ConfirmingWithoutAChangeLeavesTheRecord)
{
    const tTabulkaPHP table = Table();
    // The record repeats the table's first entry, so the search for a name clash has to leave out
    // the record being edited.
    tPHP php(u"PG6\t6\t6\t21A,113B"_s);
    test::ModalSequence seq({[](QDialog* d) {
        auto* e = qobject_cast<T_EditUserPHP*>(d);
        EXPECT_TRUE(e->OKBtn->isEnabled()) << "its own name is no clash";
        EXPECT_EQ(e->windowTitle(), u"Parametry hasícího přístroje"_s);
        QTest::mouseClick(e->OKBtn, Qt::LeftButton);
    }});
    // The result says whether the record changed, not whether OK was pressed: here OK is clicked
    // and the result is still false.
    EXPECT_FALSE(EditPHP(php, table));
    EXPECT_EQ(php.AsString(), u"PG6\t6\t6\t21A,113B"_s);
}

// Capitals appear while typing, but the blanks go only on storing: "21 a, 113 b" shows as "21 A,
// 113 B" and is saved as "21A,113B".
TEST(EditUserPHPTest, TypedCapabilityShowsCapitalsAndIsStoredWithoutBlanks)
{
    const tTabulkaPHP table = Table();
    tPHP php(u"Moje\t1\t0\t13A"_s);
    test::ModalSequence seq({[](QDialog* d) {
        auto* e = qobject_cast<T_EditUserPHP*>(d);
        Type(e->HaSchop, u"21 a, 113 b"_s);
        EXPECT_EQ(e->HaSchop->Text(), u"21 A, 113 B"_s);
        // The capability now has a B rating, which needs at least one B unit before OK is enabled.
        // The record started with 0.
        Type(e->HJB, u"2"_s);
        QTest::mouseClick(e->OKBtn, Qt::LeftButton);
    }});
    EXPECT_TRUE(EditPHP(php, table));
    EXPECT_EQ(php.AsString(), u"Moje\t1\t2\t21A,113B"_s);
}

// A user extinguisher's name goes into the settings and, in the compartments, into keys and
// comma-list rows: what the dialog lets through comes back the same after saving and reopening.
class UserPHPRoundTrip : public test::SettingsFixture
{
protected:
    // The table was set up from the fixture's directory, so it is released before the base class
    // cleans up. Doing it here also covers a test that an ASSERT ends early.
    void TearDown() override
    {
        FreeTabPHP();
        test::SettingsFixture::TearDown();
    }
};

TEST_F(UserPHPRoundTrip, AcceptedNamesComeBackFromTheSettingsAndTheDocument)
{
    InitTabPHP(dir.path());
    // The names carry characters that mean something to the storage: a comma separates list items,
    // a backslash delimits section names, and blanks and apostrophes must come through unchanged.
    const QStringList names{u"Pěna 6 kg"_s, u"CO2 1,5"_s, u"V\\10 'x'"_s};
    for (const QString& name : names) {
        // A sequence uses up its steps, so each name gets a new one.
        test::ModalSequence seq({[&](QDialog* d) {
            auto* e = qobject_cast<T_EditUserPHP*>(d);
            e->nazev->SetText(name);
            Type(e->HJA, u"2"_s);
            Type(e->HaSchop, u"13a"_s);
            ASSERT_TRUE(e->OKBtn->isEnabled()) << name.toStdString();
            QTest::mouseClick(e->OKBtn, Qt::LeftButton);
        }});
        ASSERT_TRUE(AddUserPHP(EditPHP)) << name.toStdString();
    }
    // Both the table and the settings object are dropped so that the entries have to be read again
    // from the fixture's directory.
    FreeTabPHP();
    Free_Ini();
    InitTabPHP(dir.path());
    (void)_Ini();  // the store adds the user's entries as it is created
    const auto table = TabPHP();
    for (const QString& name : names) {
        ASSERT_TRUE(table->IsUserPHP(name)) << name.toStdString();
        // The fields are the 2 typed as A units, the untouched 0 for B units, and "13a" in
        // capitals.
        EXPECT_EQ(table->Item(table->IndexOf(name)).AsString(), name + u"\t2\t0\t13A"_s);
    }

    auto doc = tDataFile::CreateFromString(QString());
    const QString section = u"\\Usek\\{1}\\"_s;
    // Each name is used in two ways: as part of a key, with i + 1 as its value, and as the second
    // item of a comma list stored under a numbered key.
    for (int i = 0; i < names.size(); ++i) {
        doc->WriteInteger(section, u"PHP."_s + names[i], i + 1);
        doc->WriteString(section, u"PHP.%1"_s.arg(i), wsString,
                         ToCommaText({QString::number(i + 1), names[i], u"2"_s, u"13A"_s}));
    }
    // The document is written to bytes and read into a second object, so nothing is answered from
    // the first one's memory.
    QBuffer buffer;
    buffer.setData(doc->SaveToBytes());
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    auto again = tDataFile::CreateFromStream(buffer);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(again->ReadInteger(section, u"PHP."_s + names[i], 0), i + 1) << names[i].toStdString();
        const QStringList row = FromCommaText(again->ReadString(section, u"PHP.%1"_s.arg(i), QString()));
        // The size shows that the name was quoted correctly: "CO2 1,5" split at its comma would
        // give five items instead of four.
        ASSERT_EQ(row.size(), 4);
        EXPECT_EQ(row[1], names[i]);
    }
}

} // namespace
} // namespace kx
