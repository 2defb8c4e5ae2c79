#pragma once

namespace kx {

// True while the program settings dialog is open: documents and the shared text toolbars skip
// their style and preview updates meanwhile. Main thread only.
bool& InNastaveni();

} // namespace kx
