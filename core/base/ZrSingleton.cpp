#include "core/base/ZrSingleton.h"

TZrSingletonRepository& TZrSingletonFactory::Repository() {
    static TZrSingletonRepository r;
    return r;
}

bool InitializeOnce(const std::function<void()>& AInit) {
    static std::mutex lock;
    static bool done = false;
    std::lock_guard<std::mutex> g(lock);
    if (!done) {
        try {
            AInit();
            done = true;
        } catch (...) {
            // A failed initialisation answers false and is tried again next time.
        }
    }
    return done;
}
