#pragma once

class QWidget;

namespace kx {

// Nested freezing of window redrawing (main thread only). With a window: the first lock freezes
// its updates and tells whether that happened; nested locks only count. With nullptr: releases
// one level; the last release lets the window paint again and tells whether that happened.
bool MyLockWindowUpdate(QWidget* window);

} // namespace kx
