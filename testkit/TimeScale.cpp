#include "testkit/TimeScale.h"

#include <sched.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace testkit {

namespace {

// A whole number from 1 to 100 in the variable, else 0.
long factorFrom(const char* AName) {
    const char* text = std::getenv(AName);
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' && n >= 1 && n <= 100 ? n : 0;
}

long buildFactor() {
    if (const long n = factorFrom("TARSK_TEST_TIMEOUT_SCALE"))
        return n;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return 3;
#else
    return 1;
#endif
}

// Runnable threads per core this process may use, over the last minute. The
// cap keeps the stretched default wait inside a test's CTest time limit.
long loadFactor() {
    if (const long n = factorFrom("TARSK_TEST_LOAD"))
        return n;
    constexpr long kMostLoad = 4;
    double load = 0;
    if (std::ifstream avg("/proc/loadavg"); !(avg >> load))
        return 1;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    const long n = static_cast<long>(std::ceil(load / (cores > 0 ? cores : 1)));
    return n < 1 ? 1 : n > kMostLoad ? kMostLoad : n;
}

std::atomic<long> gStretch{1};

}  // namespace

long slowdown() {
    static const long factor = [] {
        const long n = buildFactor() * loadFactor();
        return n > 100 ? 100L : n;
    }();
    return factor;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds bound) { return bound * slowdown(); }

long stretchWaits(long factor) { return gStretch.exchange(factor >= 1 ? factor : 1); }

long waitStretch() { return gStretch.load(); }

}  // namespace testkit
