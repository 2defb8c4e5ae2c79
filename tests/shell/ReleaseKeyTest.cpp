// The program's release key is its own: an installer signed with the key of the tests' build of
// the program never verifies in the program.
#include "UpdateFixture.h"

#include "core/text/TextFile.h"
#include "shell/Updater.h"
#include "support/Paths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace kx {
namespace {

TEST(ReleaseKeyTest, AnInstallerOfTheTestsKeyDoesNotVerifyInTheProgram)
{
    const QString fixtures = test::DataDir() + u"/updater/"_s;
    const QByteArray testKey = ReadFileBytes(fixtures + u"release-test-public.pem"_s);
    const QByteArray programKey = ReleasePublicKey();
    ASSERT_TRUE(programKey.contains("-----BEGIN PUBLIC KEY-----"));
    EXPECT_NE(programKey.trimmed(), testKey.trimmed());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString installer = dir.filePath(u"KalorixSetup.sh"_s);
    const QByteArray bytes = "#!/bin/sh\nexit 0\n";
    const test::ReleaseSigner signer(ReadFileBytes(fixtures + u"release-test.key"_s));
    for (const auto& [name, content] :
         {std::pair{installer, bytes}, std::pair{installer + u".sig"_s, signer.Sign(bytes)}}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    EXPECT_TRUE(VerifyInstaller(installer, testKey)) << "the fixture pair belongs together";
    QString error;
    EXPECT_FALSE(VerifyInstaller(installer, programKey, &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace kx
