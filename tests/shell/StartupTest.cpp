#include "core/SettingsFixture.h"

#include "core/settings/IniMain.h"
#include "shell/Startup.h"
#include "standards/TabulkaPHP.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace kx;

namespace {

class StartupTest : public test::SettingsFixture
{
protected:
    void TearDown() override
    {
        FreeTabPHP();
        test::SettingsFixture::TearDown();
    }
};

// The start makes the settings store before the tables: the user's own extinguishers are in the
// table all the same, after the built-in ones.
TEST_F(StartupTest, TheExtinguisherTableHoldsTheUsersOwnFromTheStart)
{
    InitTabPHP(dir.path());
    TabPHP()->WithUserPHP({u"Můj 6 kg\t2\t0\t13A"_s}).SaveUserPHP(_Ini());
    FreeTabPHP();
    ASSERT_EQ(TabPHP(), nullptr);

    ASSERT_TRUE(BuildStandardsTables().isEmpty());
    const auto table = TabPHP();
    ASSERT_TRUE(table);
    EXPECT_GT(table->StartUserPHP(), 0);
    EXPECT_TRUE(table->IsUserPHP(u"Můj 6 kg"_s));
}

} // namespace
