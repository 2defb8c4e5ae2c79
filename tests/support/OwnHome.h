#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace kx::test {

// The environment of a child process of the program on a home folder of its own: settings, data,
// cache and runtime folders inside it (the runtime folder made private), offscreen, and leaks
// left unreported (the tests end such processes themselves).
QProcessEnvironment OwnHomeEnvironment(const QString& home);

} // namespace kx::test
