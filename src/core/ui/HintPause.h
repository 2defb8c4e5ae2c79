#pragma once

namespace kx {

// How long a control's tool tip stays, in milliseconds, for the whole application (2500 at
// first). Setting it makes every tool tip keep to it.
int HintHidePause();
void SetHintHidePause(int milliseconds);

// True while the program settings dialog is open: documents and the shared text toolbars skip
// their style and preview updates meanwhile.
bool& InNastaveni();

} // namespace kx
