#pragma once

#include <cstdlib>
#include <functional>
#include <utility>

// The Qt application object a drawing benchmark needs, made once on the
// offscreen platform unless the caller's environment chose another. The
// benchmarks' main frees it when they have run: freed during the program's
// static destruction, it would reach Qt's own statics after they are gone.
namespace bench {

inline std::function<void()>& AppRelease() {
    static std::function<void()> release;
    return release;
}

template <class App>
App& EnsureApp() {
    static App* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        App* made = new App(argc, argv);
        AppRelease() = [made] { delete made; };
        return made;
    }();
    return *app;
}

// Frees the application object, if one was made; called once, last.
inline void ReleaseApp() {
    if (std::function<void()> release = std::move(AppRelease()))
        release();
    AppRelease() = nullptr;
}

}  // namespace bench
