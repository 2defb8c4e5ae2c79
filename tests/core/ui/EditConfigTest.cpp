/*
 * Tests the settings window from the schema down to the stored value. A TVexConfig describes
 * groups and items over a RegistryIniFile, T_Config turns each schema into a page with a tree of
 * editors, and after OK the edited values go back through the schema into the store. Some tests
 * run the window modally through Run, others build it directly and call SaveConfigs themselves.
 * The last test covers the folder path helpers on their own.
 */
#include "core/SettingsFixture.h"
#include "support/ui/ModalDriver.h"

#include "core/app/Exceptions.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/ConfigRows.h"
#include "core/settings/RegistryIniFile.h"
#include "core/ui/EditConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class ConfigEditor : public test::SettingsFixture
{
protected:
    // The store is opened after the base fixture is set up and released before the base is torn
    // down, so it exists only while the settings environment does.
    void SetUp() override
    {
        test::SettingsFixture::SetUp();
        store = std::make_unique<RegistryIniFile>(UserRegistry(), u"Software\\Kestrom Software\\Test"_s);
    }
    void TearDown() override
    {
        // The folder picker is set outside the test object, so it is reset here to keep one test's
        // lambda from being called in the next.
        SetFolderPicker({});
        store.reset();
        test::SettingsFixture::TearDown();
    }
    // Runs the window over the schemas; act works on it while it is shown, then presses button.
    bool Run(const QList<TVexConfig*>& configs, const std::function<void(T_Config&)>& act, const char* button)
    {
        T_Config form;
        // The driver must exist before RunConfig, which does not return until the dialog is
        // closed. The driver then makes the changes and presses the button from inside that call.
        test::ModalDriver driver([&](QDialog*) {
            act(form);
            form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
        return form.RunConfig(configs);
    }
    std::unique_ptr<RegistryIniFile> store;
};

// Finds the editor of an item in group G. The cast gives null when the row's widget is of another
// class, so a null check also proves the kind of editor.
template <typename W> W* editor(T_Config& f, const TVexConfig& c, const char16_t* ident)
{
    return dynamic_cast<W*>(f.RowEditor(c, u"G"_s, QString::fromUtf16(ident)));
}

} // namespace

TEST_F(ConfigEditor, PagesInTheOrderGivenWithCategoriesAndTopLevelItems)
{
    TVexConfig a(store.get(), nullptr), b(store.get(), nullptr);
    a.setCaption(u"Program"_s);
    b.setCaption(u"Databáze"_s);
    a.AddItem(u"volny"_s, 1, u"Před skupinou"_s);  // before any heading: top level
    // The text before the bar becomes the caption and the text after it the tooltip. Items are
    // split in the same way.
    a.AddGroup(u"G"_s, u"Obecné|Obecná nastavení"_s);
    a.AddItem(u"x"_s, 2, u"Iks|nápověda"_s);
    // The last argument makes the group start collapsed, which is checked on the second grid
    // below.
    b.AddGroup(u"H"_s, u"Skryté"_s, true);
    b.AddItem(u"y"_s, u"text"_s, u"Ypsilon"_s);
    T_Config form;
    form.AddConfig(a);
    form.AddConfig(b);
    ASSERT_EQ(form.PageControl()->count(), 2);
    EXPECT_EQ(form.PageControl()->tabText(0), u"Program"_s);
    EXPECT_EQ(form.PageControl()->tabText(1), u"Databáze"_s);
    // The object name is more than a label: the width of the name column is stored in a section of
    // that name, as the OK test shows with cvx2.
    EXPECT_EQ(form.Grid(0)->objectName(), u"cvx2"_s);
    EXPECT_EQ(form.Grid(1)->objectName(), u"cvx4"_s);
    EXPECT_EQ(a.ConfigEditor(), form.Grid(0));

    QTreeWidget* g = form.Grid(0);
    ASSERT_EQ(g->topLevelItemCount(), 2);
    EXPECT_EQ(g->topLevelItem(0)->text(0), u"Před skupinou"_s);
    EXPECT_EQ(g->topLevelItem(1)->text(0), u"Obecné"_s);
    EXPECT_EQ(g->topLevelItem(1)->toolTip(0), u"Obecná nastavení"_s);
    EXPECT_TRUE(g->topLevelItem(1)->isExpanded());
    EXPECT_EQ(g->topLevelItem(1)->child(0)->text(0), u"Iks"_s);
    EXPECT_EQ(g->topLevelItem(1)->child(0)->toolTip(0), u"nápověda"_s);
    EXPECT_FALSE(form.Grid(1)->topLevelItem(0)->isExpanded());
    // No width has been stored in this test, so the column has its default one.
    EXPECT_EQ(g->header()->sectionSize(0), 183);
}

// A value that the list does not know is shown as unknown and survives OK unchanged; choosing
// an entry stores that entry.
struct UnknownCase
{
    const char* name;
    // With "value=text" entries the value before the sign is stored. With plain entries the index
    // is stored, so choosing the third one gives 2.
    const char16_t* items;
    // The type of the variant also selects the path: an int is written as an integer, anything
    // else as a string.
    QVariant stored;
    int choose;  // entry to choose, -1 to leave the row as shown
    QVariant expected;
};

class UnknownValue : public ConfigEditor, public ::testing::WithParamInterface<UnknownCase>
{};

// clang-format off
const UnknownCase unknownCases[] = {
    {"conversion_value_unknown_kept",  u"10=deset,20=dvacet",  QVariant(u"30"_s), -1, QVariant(u"30"_s)},
    {"conversion_value_chosen",        u"10=deset,20=dvacet",  QVariant(u"30"_s),  1, QVariant(u"20"_s)},
    {"conversion_value_known",         u"10=deset,20=dvacet",  QVariant(u"10"_s), -1, QVariant(u"10"_s)},
    {"integer_index_beyond_list_kept", u"ručně,týdně,měsíčně", QVariant(7),       -1, QVariant(7)},
    {"integer_negative_kept",          u"ručně,týdně,měsíčně", QVariant(-1),      -1, QVariant(-1)},
    {"integer_index_chosen",           u"ručně,týdně,měsíčně", QVariant(7),        2, QVariant(2)},
    {"integer_index_known",            u"ručně,týdně,měsíčně", QVariant(1),       -1, QVariant(1)},
};
// clang-format on

TEST_P(UnknownValue, ShownAsUnknownAndKeptOnOk)
{
    const UnknownCase& t = GetParam();
    // The default passed to AddComboBox below follows the same choice, so the schema and the
    // stored value agree on the type.
    const bool integer = t.stored.typeId() == QMetaType::Int;
    if (integer)
        store->WriteInteger(u"G"_s, u"v"_s, t.stored.toInt());
    else
        store->WriteString(u"G"_s, u"v"_s, t.stored.toString());
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"Skupina"_s);
    c.AddComboBox(u"v"_s, integer ? QVariant(0) : QVariant(u"10"_s), u"Hodnota"_s, QString::fromUtf16(t.items));

    // ComboChoice is asked directly for what the row should show. A negative Index means unknown,
    // as for the value 7 with three entries.
    const ConfigChoice choice = ComboChoice(*c.Items(u"G"_s, u"v"_s), t.stored);
    const bool unknown = choice.Index < 0;
    // Shown without its own event loop (the modal run is driven in the test below).
    T_Config f;
    f.AddConfig(c);
    f.show();
    auto* box = editor<QComboBox>(f, c, u"v");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEditable());
    if (unknown)
        EXPECT_EQ(box->currentText(), UnknownChoiceText(t.stored));
    else
        EXPECT_EQ(box->currentIndex(), choice.Index);
    // The entry is looked up by its text, so the test does not depend on which row of the box it
    // has.
    if (t.choose >= 0)
        box->setCurrentIndex(box->findText(choice.Texts[t.choose]));
    // RunConfig is not used here, so pressing OK only closes the window as accepted, and
    // SaveConfigs has to be called by hand.
    f.findChild<QPushButton*>(u"OKBtn"_s)->click();
    ASSERT_EQ(f.result(), QDialog::Accepted);
    f.SaveConfigs();
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"v"_s).toString(), t.expected.toString());
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique, which the name field of each case provides.
INSTANTIATE_TEST_SUITE_P(Cases, UnknownValue, ::testing::ValuesIn(unknownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigEditor, OkStoresEveryEditorThroughTheSchemaAndCancelStoresNothing)
{
    QStringList changes;
    // Collects the changes that the schema reports, as "G.cislo=12" for example. Cancel must leave
    // this list empty.
    TVexConfig c(store.get(), [&](const QString& s, const QString& i, const QVariant& v) {
        changes << s + u'.' + i + u'=' + v.toString();
    });
    c.AddGroup(u"G"_s, u"Skupina"_s);
    c.AddItem(u"cislo"_s, 5, u"Číslo"_s);
    c.AddItem(u"zap"_s, false, u"Zapnuto"_s);
    c.AddItem(u"jmeno"_s, u"Jan"_s, u"Jméno"_s);
    // The final argument marks the value as secret: its editor hides the typing, and the text in
    // the store must not contain the plain word.
    c.AddItem(u"heslo"_s, QString(), u"Heslo"_s, {}, {}, {}, true);
    c.AddItem(u"beze"_s, 1, u"Beze změny"_s);
    c.AddCheckComboBox(u"normy"_s, u"A,C"_s, u"Normy"_s, u"A,B,C"_s);
    c.AddItem(u"slozka"_s, u"Výpočty"_s, u"Složka"_s, ReadRelativePath);
    // Takes the place of the folder dialog. It checks that the stored relative folder arrives as a
    // full path, and returns a full path that the row must shorten to "Šablony/moje".
    SetFolderPicker([](const QString& caption, const QString& start) {
        EXPECT_EQ(caption, u"Vyberte složku"_s);
        EXPECT_EQ(start, RelativePathBase() + u"/Výpočty"_s);
        return RelativePathBase() + u"/Šablony/moje"_s;
    });

    // The same edits run twice, first with Cancel and then with OK. The toggled check box and the
    // typed password depend on the starting state, so they come out right the second time only if
    // Cancel stored nothing.
    auto edit = [&](T_Config& f) {
        auto* spin = editor<QSpinBox>(f, c, u"cislo");
        ASSERT_TRUE(spin);
        spin->setValue(12);
        auto* zap = editor<QCheckBox>(f, c, u"zap");
        zap->click();
        auto* jmeno = editor<QLineEdit>(f, c, u"jmeno");
        // Selecting everything makes the typed name replace "Jan" instead of being added to it.
        jmeno->selectAll();
        QTest::keyClicks(jmeno, u"Petr Novak"_s);
        auto* heslo = editor<QLineEdit>(f, c, u"heslo");
        EXPECT_EQ(heslo->echoMode(), QLineEdit::Password);
        QTest::keyClicks(heslo, u"tajne"_s);
        auto* normy = editor<QToolButton>(f, c, u"normy");
        EXPECT_EQ(normy->text(), u"A,C"_s);
        // Entry 1 is B, so the shown text grows from A,C to A,B,C.
        normy->menu()->actions().at(1)->setChecked(true);
        EXPECT_EQ(normy->text(), u"A,B,C"_s);
        auto* slozka = f.RowEditor(c, u"G"_s, u"slozka"_s);
        slozka->findChild<QToolButton*>()->click();
        EXPECT_EQ(slozka->findChild<QLineEdit*>()->text(), u"Šablony/moje"_s);
        f.Grid(0)->header()->resizeSection(0, 150);
    };

    ASSERT_FALSE(Run({&c}, edit, "CancelBtn"));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"cislo"_s).toInt(), 5);
    EXPECT_FALSE(store->ValueExists(u"cvx2"_s, u"RowHeaderWidth"_s));

    ASSERT_TRUE(Run({&c}, edit, "OKBtn"));
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"cislo"_s).toInt(), 12);
    EXPECT_TRUE(c.ReadItemValue(u"G"_s, u"zap"_s).toBool());
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"jmeno"_s).toString(), u"Petr Novak"_s);
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"heslo"_s).toString(), u"tajne"_s);
    EXPECT_FALSE(store->ReadString(u"G"_s, u"heslo"_s, QString()).contains(u"tajne"_s));
    // The choice is stored as bits, one per entry: A, B and C give 1 + 2 + 4 = 7.
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"normy"_s).toLongLong(), 7);
    EXPECT_EQ(c.ReadItemValue(u"G"_s, u"slozka"_s).toString(), u"Šablony/moje"_s);
    // Only changed values reach the callback.
    EXPECT_EQ(changes.size(), 6) << changes.join(u"; "_s).toStdString();
    // The row "beze" was shown but not edited, so it is missing from the six reported changes.
    EXPECT_FALSE(changes.join(u';').contains(u"beze"_s));
    // The width comes back at the next opening.
    T_Config again;
    again.AddConfig(c);
    EXPECT_EQ(again.Grid(0)->header()->sectionSize(0), 150);
}

TEST_F(ConfigEditor, AnItemOfAKindWithoutEditorStopsTheBuild)
{
    TVexConfig c(store.get(), nullptr);
    c.AddGroup(u"G"_s, u"Skupina"_s);
    try {
        c.AddItem(u"datum"_s, QDate(2025, 1, 1), u"Datum"_s);
    } catch (const Exception&) {
        // Reading refuses the kind already; the editor refuses it as well below.
    }
    // The item stays in the schema although adding it may have raised an error. AddConfig
    // therefore meets it and has to refuse it itself.
    ASSERT_TRUE(c.Items(u"G"_s, u"datum"_s));
    T_Config form;
    try {
        form.AddConfig(c);
        // FAIL marks the test as failed and leaves the function, so it is reached only when
        // AddConfig raised nothing.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Chyba v typu proměnné (G.datum=7)!"_s);
    }
}

TEST(ConfigRows, RelativeFoldersAreTakenAgainstTheBase)
{
    // The cases cover a folder below the base, a step up from it, an absolute path that is kept,
    // and an empty value that stays empty instead of becoming the base.
    struct Case
    {
        const char16_t* value;
        const char16_t* expanded;
    };
    // clang-format off
    const Case cases[] = {
        {u"Výpočty",       u"/home/u/Kalorix/Výpočty"},
        {u"../jinde",      u"/home/u/jinde"},
        {u"/data/sablony", u"/data/sablony"},
        {u"",              u""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ExpandRelativePath(u"/home/u/Kalorix"_s, QString::fromUtf16(c.value)), QString::fromUtf16(c.expanded));
    EXPECT_EQ(MakeRelativePath(u"/home/u/Kalorix"_s, u"/home/u/Kalorix/Šablony/"_s), u"Šablony"_s);
    // The base itself becomes "." and not an empty string, which ExpandRelativePath would leave
    // empty.
    EXPECT_EQ(MakeRelativePath(u"/home/u/Kalorix"_s, u"/home/u/Kalorix"_s), u"."_s);
    // The two paths share their first letters but not a folder: "KalorixJiny" only begins like
    // "Kalorix". A plain prefix comparison would cut it wrongly, so the full path must come back.
    EXPECT_EQ(MakeRelativePath(u"/home/u/Kalorix"_s, u"/home/u/KalorixJiny"_s), u"/home/u/KalorixJiny"_s);
}
