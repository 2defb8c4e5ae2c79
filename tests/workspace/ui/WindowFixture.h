#pragma once

#include "support/Examples.h"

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

} // namespace kx::test
