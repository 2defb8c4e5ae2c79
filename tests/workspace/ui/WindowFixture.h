#pragma once

#include "core/SettingsFixture.h"
#include "support/Examples.h"

#include "core/settings/IniMain.h"
#include "standards/StandardsTables.h"

#include "workspace/ui/MainVyp.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

// A writable copy of an example document in the folder; its path.
inline QString CopyExampleDocument(const QTemporaryDir& dir, const QString& example)
{
    const QString target = dir.filePath(example + QStringLiteral(".kxc"));
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(ExampleDocument(example), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Opens the document in a calculation window that the test owns; the window before lets its
// lock go first.
inline void OpenDocumentWindow(std::unique_ptr<T_MainVyp>& window, const QString& file)
{
    window.reset();
    window.reset(T_MainVyp::CreateFromFile(file, QString()));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// A calculation window with its real background calculation on a short delay; the window goes
// before the settings it reads.
class LiveWindowFixture : public SettingsFixture
{
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        (void)StandardsTables::instance();
        _Ini().WriteInteger(QStringLiteral("Program"), QStringLiteral("VypDelay"), 30);
    }
    void TearDown() override
    {
        window.reset();
        SettingsFixture::TearDown();
    }

    std::unique_ptr<T_MainVyp> window;
};

} // namespace kx::test
