#pragma once

#include "workspace/calc/DocumentAccess.h"
#include "workspace/ui/MainVyp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kxscreens {

// A calculation window over a writable copy of an example document ("<name>/<name>.kxc" in
// examples) made in dir; the calculation runs on the main thread so a picture never waits for it.
inline std::unique_ptr<kx::T_MainVyp> OpenExampleCopy(const QTemporaryDir& dir, const QDir& examples, const QString& name)
{
    const QString file = name + QStringLiteral(".kxc");
    const QString copy = dir.filePath(file);
    if (!QFile::copy(examples.filePath(name + u'/' + file), copy))
        return nullptr;
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    std::unique_ptr<kx::T_MainVyp> window(kx::T_MainVyp::CreateFromFile(copy, QString()));
    if (window) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->SetCalculation(std::make_unique<kx::tNoBackgroundCalculation>());
    }
    return window;
}

} // namespace kxscreens
