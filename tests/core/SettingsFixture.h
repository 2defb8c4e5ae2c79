#pragma once

#include "core/settings/Config.h"
#include "core/settings/IniMain.h"
#include "platform/Registry.h"
#include "platform/SecretStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kx::test {

// The user's registry store on a file of its own folder, fresh program stores and secrets in
// memory; everything is let go at the end so that no later test writes into the folder.
class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        registryFile = dir.filePath(QStringLiteral("registry"));
        SetUserRegistryFile(registryFile);
        auto store = std::make_unique<MemorySecretStore>();
        secrets = store.get();
        SetSecretStore(std::move(store));
        Done();
        Free_Ini();
    }
    void TearDown() override
    {
        Done();
        Free_Ini();
        SetUserRegistryFile(QString());
        SetSecretStore(nullptr);
    }

    QTemporaryDir dir;
    QString registryFile;
    MemorySecretStore* secrets = nullptr;
};

} // namespace kx::test
