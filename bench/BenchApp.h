#pragma once

#include <cstdlib>
#include <memory>

// The Qt application object a drawing benchmark needs, made once on the
// offscreen platform unless the caller's environment chose another.
namespace bench {

template <class App>
App& EnsureApp() {
    static std::unique_ptr<App> app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<App>(argc, argv);
    }();
    return *app;
}

}  // namespace bench
