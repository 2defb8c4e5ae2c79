#pragma once

#include "support/Paths.h"

#include <QDir>
#include <QString>

namespace kx::test {

// The folder of the example documents (examples/ of the source tree).
inline QString ExamplesDir()
{
    return QDir(kx::test::DataDir()).absoluteFilePath(QStringLiteral("../../examples"));
}

// The document of one example: examples/<folder>/<folder>.kxc.
inline QString ExampleDocument(const QString& folder)
{
    return ExamplesDir() + u'/' + folder + u'/' + folder + QStringLiteral(".kxc");
}

} // namespace kx::test
