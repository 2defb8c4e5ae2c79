#pragma once

#include <QApplication>

namespace kx::bench {

// The windows need a Widgets application: one for the whole run, on the offscreen platform, never
// destroyed.
inline void ensureWidgetsApplication()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

} // namespace kx::bench
