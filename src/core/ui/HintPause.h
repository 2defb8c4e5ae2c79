#pragma once

namespace kx {

// How long a control's tool tip stays, in milliseconds, for the whole application (2500 at
// first). Setting it makes every tool tip keep to it.
int HintHidePause();
void SetHintHidePause(int milliseconds);

} // namespace kx
