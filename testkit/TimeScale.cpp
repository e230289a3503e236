#include "testkit/TimeScale.h"

#include <atomic>
#include <cstdlib>

namespace testkit {

std::chrono::milliseconds scaled(std::chrono::milliseconds bound) {
    static const long factor = [] {
        const char* text = std::getenv("TARSK_TEST_TIMEOUT_SCALE");
        if (!text || !*text)
            return 1L;
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        return *end == '\0' && n >= 1 && n <= 100 ? n : 1L;
    }();
    return bound * factor;
}

namespace {
std::atomic<long> gStretch{1};
}

long stretchWaits(long factor) { return gStretch.exchange(factor >= 1 ? factor : 1); }

long waitStretch() { return gStretch.load(); }

}  // namespace testkit
