/*
 * Checks how the settings are prepared at program start. CopyOlderSettings() fills the current
 * root from an earlier year's key unless a FirstRun value is already there. SettingsStartup()
 * includes that step and leaves ini(), cfg() and _Ini() working on the same root. WorkReg() copies
 * or moves a key together with its subkeys. The first-run tests work on the shared UserRegistry(),
 * the WorkReg cases on a local registry passed in by pointer.
 */
#include "core/SettingsFixture.h"

#include "core/app/AppIdentity.h"
#include "core/datafile/DataFile.h"
#include "core/settings/ConfigEx.h"
#include "core/settings/IniFile.h"
#include "core/settings/SettingsStartup.h"
#include "core/text/NumberFormat.h"

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

QString yearKey(int year)
{
    return u"Software\\Kestrom Software\\Kalorix %1"_s.arg(year);
}

struct FirstRunCase
{
    const char* what;
    QList<int> olderYears;
    bool rootExists;
    // Takes effect only together with rootExists, because the setup writes FirstRun inside that
    // branch.
    bool rootHasFirstRun;
    int copiedYear;  // 0: nothing copied
};

// Test names and messages show the case by its name.
void PrintTo(const FirstRunCase& c, std::ostream* os)
{
    *os << c.what;
}

// WithParamInterface leaves room for the settings fixture as the base class. Tests written with
// TEST_F can share the class as long as they do not call GetParam().
class FirstRunCopy : public test::SettingsFixture, public ::testing::WithParamInterface<FirstRunCase>
{
};

} // namespace

TEST_P(FirstRunCopy, TakesOverTheNewestOlderYear)
{
    const FirstRunCase& c = GetParam();
    Registry& reg = UserRegistry();
    const QString root = CurrentSettingsRoot();
    for (int year : c.olderYears) {
        reg.setValue(yearKey(year), u"Year", year);
        // A value two levels down, 20220 for the year 2022, shows that the subkeys come along and
        // belong to the same year.
        reg.setValue(yearKey(year) + u"\\Program\\Sub"_s, u"Stupen", year * 10);
    }
    if (c.rootExists) {
        // A root without FirstRun does not count as set up. This value tells whether such a root
        // is replaced or merely merged with the older one.
        reg.setValue(root + u"\\Program"_s, u"Own", 1);
        if (c.rootHasFirstRun)
            reg.setValue(root, u"FirstRun", u"1.1.2025 8:00:00"_s);
    }

    const bool copied = CopyOlderSettings(reg);

    EXPECT_EQ(copied, c.copiedYear != 0);
    // FirstRun is expected in every case, even when nothing was copied, because its presence keeps
    // the next start from copying.
    const auto stamp = reg.value(root, u"FirstRun");
    ASSERT_TRUE(stamp && std::holds_alternative<QString>(*stamp));
    if (!c.rootHasFirstRun) {
        EXPECT_TRUE(QDateTime::fromString(std::get<QString>(*stamp), u"d.M.yyyy H:mm:ss"_s).isValid())
            << std::get<QString>(*stamp).toStdString();
    }
    if (c.copiedYear) {
        EXPECT_EQ(reg.value(root, u"Year"), RegistryValue(c.copiedYear));
        EXPECT_EQ(reg.value(root + u"\\Program\\Sub"_s, u"Stupen"), RegistryValue(c.copiedYear * 10));
        EXPECT_FALSE(reg.valueExists(root + u"\\Program"_s, u"Own")) << "the old root is replaced";
    } else {
        // The years 2013 and 2026 are passed over although their keys exist, while 2014 is still
        // accepted in another case.
        EXPECT_FALSE(reg.valueExists(root, u"Year"));
    }
    for (int year : c.olderYears) {
        EXPECT_EQ(reg.value(yearKey(year), u"Year"), RegistryValue(year)) << "the older key stays";
        EXPECT_FALSE(reg.valueExists(yearKey(year), u"FirstRun"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, FirstRunCopy, ::testing::Values(
    FirstRunCase{"two_older_years",          {2019, 2022}, false, false, 2022},
    FirstRunCase{"root_without_FirstRun",    {2024},       true,  false, 2024},
    FirstRunCase{"oldest_year_only",         {2014, 2013}, false, false, 2014},
    FirstRunCase{"none_older",               {},           false, false, 0},
    FirstRunCase{"root_with_FirstRun",       {2024},       true,  true,  0},
    FirstRunCase{"only_a_year_out_of_range", {2013, 2026}, false, false, 0}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on

TEST_F(FirstRunCopy, TheSecondStartDoesNothing)
{
    Registry& reg = UserRegistry();
    const QString root = CurrentSettingsRoot();
    // With no older year the first call reports false, yet it leaves the stamp as the only value
    // in the root.
    EXPECT_FALSE(CopyOlderSettings(reg));
    const auto stamp = reg.value(root, u"FirstRun");
    ASSERT_TRUE(stamp);
    EXPECT_FALSE(std::get<QString>(*stamp).isEmpty());
    EXPECT_EQ(reg.valueNames(root), QStringList{u"FirstRun"_s});

    reg.setValue(yearKey(2023), u"Year", 2023);
    // The text is no date: the mere presence of FirstRun is enough to keep 2023 from being copied.
    reg.setValue(root, u"FirstRun", u"marker"_s);
    EXPECT_FALSE(CopyOlderSettings(reg));
    EXPECT_EQ(reg.value(root, u"FirstRun"), RegistryValue(u"marker"_s));
    EXPECT_FALSE(reg.valueExists(root, u"Year"));
}

TEST_F(FirstRunCopy, StartupPutsTheTypedSettingsOnTheYearlyRoot)
{
    // The value lies under 2022, so reading 3 from the 2025 root below proves that the startup
    // copied it before reading the settings.
    UserRegistry().setValue(yearKey(2022) + u"\\Program"_s, u"Stupen", 3);
    SettingsStartup();

    EXPECT_EQ(RootConfigKey(), u"Software\\Kestrom Software\\Kalorix 2025"_s);
    EXPECT_EQ(GlobalFormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(CurrentVersionNumber(), CtiVerzi(3));

    // `ini`, `cfg` and `_Ini` share their sections.
    EXPECT_EQ(_Ini().ReadInteger(u"program"_s, u"STUPEN"_s, 0), 3);
    // AddItem() takes no section, so the group must be opened first. Its 0 is the default, which
    // gives way to the stored 3.
    cfg().AddGroup(u"Program"_s, u"Program"_s);
    EXPECT_EQ(cfg().AddItem(u"Stupen"_s, 0, u"Stupeň"_s).toInt(), 3);
    ini().WriteString(u"Program"_s, u"Format"_s, u"%n"_s);
    EXPECT_EQ(_Ini().rString(u"Program"_s, u"Format"_s, QString()), u"%n"_s);

    Init(u"Software\\Other"_s);  // a second call changes nothing
    EXPECT_EQ(RootConfigKey(), CurrentSettingsRoot());
}

// A document takes the write-log setting in force when it is made: off without the value.
TEST_F(FirstRunCopy, TheWriteLogSettingDecidesForTheDocumentsMadeAfterwards)
{
    // The switch is static and would outlast this test; the guard turns it off on every way out, a
    // failed assertion included.
    const auto reset = qScopeGuard([] { tDataFile::SetLogWriteData(false); });
    auto logOf = [] {
        tDataFile doc;
        doc.WriteInteger(u"\\A\\"_s, u"i"_s, 2);
        return doc.Log();
    };
    // Switched on beforehand, so that an empty log proves the startup turned it off.
    tDataFile::SetLogWriteData(true);
    SettingsStartup();
    EXPECT_TRUE(logOf().isEmpty());

    UserRegistry().setValue(CurrentSettingsRoot() + u"\\Program"_s, u"LogWriteData", 1);
    ApplyLogWriteData();
    EXPECT_EQ(logOf(), QStringList{u"WI \\A\\: i=2"_s});
}

struct WorkRegCase
{
    const char* what;
    const char16_t* from;
    const char16_t* to;
    bool move;
    bool result;
    // Also false for a missing source, which holds no value v to begin with.
    bool fromStays;
    bool toHoldsCopy;
};

// Test names and messages show the case by its name.
void PrintTo(const WorkRegCase& c, std::ostream* os)
{
    *os << c.what;
}

class WorkRegTest : public ::testing::TestWithParam<WorkRegCase>
{
};

TEST_P(WorkRegTest, ReplacesTheTargetByACopy)
{
    const WorkRegCase& c = GetParam();
    Registry reg(QString{});
    reg.setValue(u"A\\B", u"v", 1);
    reg.setValue(u"A\\B\\C", u"w", 2);
    reg.setValue(u"T", u"old", 3);
    reg.setValue(u"T\\Sub", u"old", 4);

    EXPECT_EQ(WorkReg(QString::fromUtf16(c.from), QString::fromUtf16(c.to), c.move, &reg), c.result);
    EXPECT_EQ(reg.value(c.from, u"v"), c.fromStays ? std::optional<RegistryValue>(1) : std::nullopt);
    // Where no copy is expected, the target's content is left unchecked.
    if (c.toHoldsCopy) {
        EXPECT_EQ(reg.value(c.to, u"v"), RegistryValue(1));
        EXPECT_EQ(reg.value(QString::fromUtf16(c.to) + u"\\C"_s, u"w"), RegistryValue(2));
        EXPECT_FALSE(reg.valueExists(c.to, u"old"));
        EXPECT_FALSE(reg.keyExists(QString::fromUtf16(c.to) + u"\\Sub"_s));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, WorkRegTest, ::testing::Values(
    WorkRegCase{"copy",            u"A\\B", u"T",        false, true,  true,  true},
    WorkRegCase{"move",            u"A\\B", u"T",        true,  true,  false, true},
    WorkRegCase{"new_target",      u"A\\B", u"X\\Y",     true,  true,  false, true},
    WorkRegCase{"into_itself",     u"A\\B", u"a\\b\\",   true,  true,  true,  false},
    WorkRegCase{"into_a_subkey",   u"A\\B", u"A\\B\\Z",  false, true,  true,  true},
    WorkRegCase{"onto_its_parent", u"A\\B", u"A",        true,  false, true,  false},
    WorkRegCase{"missing_source",  u"Q",    u"T",        false, false, false, false}),
    [](const auto& info) { return std::string(info.param.what); });
// clang-format on
