#pragma once

#include <QString>

namespace kx::test {

// The test data folder (tests/data of the source tree). Read at run time rather than spelled into
// every test source, so that a checkout in another folder compiles to the same objects and the
// compiler cache serves them.
QString DataDir();

// A program of the build, named by its path relative to the folder of the test programs
// ("../tools/kxcalc"), as an absolute path.
QString BuiltProgram(const char* relativePath);

} // namespace kx::test
