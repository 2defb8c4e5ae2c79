#pragma once

#include <QGuiApplication>

namespace kx::bench {

// Text layout and fonts need a Gui application: one for the whole run, on the offscreen platform,
// never destroyed.
inline void ensureApplication()
{
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace kx::bench
