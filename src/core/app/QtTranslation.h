#pragma once

namespace kx {

// Qt's own texts (the file, print and message dialogs) in Czech: the translation that Qt
// installs beside itself, loaded once for the run. False when it is not there.
bool LoadQtCzech();

} // namespace kx
