#include "core/app/ProgressInfo.h"

namespace kx {

namespace {

void NoProgressInfo(const QString& /*text*/) {}

} // namespace

// Constant-initialised, so it is valid before any other unit starts.
ProgressInfoProc ProgressInfo = &NoProgressInfo;

} // namespace kx
