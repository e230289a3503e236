#pragma once

#include <cstdint>
#include <thread>
#include <utility>

#include "platform/thread/ThreadAffinity.h"

namespace testkit {

// Counts the thread-affinity violations of a scope instead of stopping at
// them, so a test can call an object from the wrong thread in any build and
// see that the check caught it. One at a time.
class AffinityProbe {
public:
    AffinityProbe() : before_(platform::setAffinityReport(&ignore)), start_(platform::affinityViolations()) {}
    ~AffinityProbe() { platform::setAffinityReport(before_); }
    AffinityProbe(const AffinityProbe&) = delete;
    AffinityProbe& operator=(const AffinityProbe&) = delete;

    std::uint64_t violations() const { return platform::affinityViolations() - start_; }
    // Runs AWork on a thread of its own and tells whether a check caught it.
    template <class F>
    bool caughtOffThread(F&& AWork) {
        const std::uint64_t seen = violations();
        std::thread(std::forward<F>(AWork)).join();
        return violations() > seen;
    }

private:
    static void ignore(const char*) {}
    platform::AffinityReport before_;
    std::uint64_t start_;
};

// Takes the test main's report away for a scope, so a death test sees what a
// debug build without a report does: it stops at the first violation.
class WithoutAffinityReport {
public:
    WithoutAffinityReport() : before_(platform::setAffinityReport(nullptr)) {}
    ~WithoutAffinityReport() { platform::setAffinityReport(before_); }
    WithoutAffinityReport(const WithoutAffinityReport&) = delete;
    WithoutAffinityReport& operator=(const WithoutAffinityReport&) = delete;

private:
    platform::AffinityReport before_;
};

}  // namespace testkit
