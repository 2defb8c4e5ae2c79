#pragma once

#include <QByteArray>
#include <QGuiApplication>

namespace kx::fuzz {

// Text layout and fonts need a Gui application (windows a QApplication: include it first); one
// for the whole run, on the offscreen platform, never destroyed (it stays reachable, so it is
// no leak).
template <class App = QGuiApplication>
void ensureApplication()
{
    static App* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        return new App(argc, argv);
    }();
    (void)app;
}

inline void ensureGuiApplication()
{
    ensureApplication<>();
}

} // namespace kx::fuzz

// Fontconfig keeps its caches for the life of the process; that is no leak of ours. (Include
// this header in one source file of a program only.)
extern "C" __attribute__((used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libglib\n";
}
