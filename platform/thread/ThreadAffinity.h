#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

// Where a call from a thread that does not own the object goes: the
// program hands its log one line per violation; tests install a recorder.
using AffinityReport = void (*)(const char* AWhat);

namespace detail {

struct AffinityState {
    std::atomic<AffinityReport> report{nullptr};
    std::atomic<std::uint64_t> violations{0};
};

// One per linked image (each shared library that links this has its own).
inline AffinityState& affinityState() {
    static AffinityState state;
    return state;
}

inline constexpr const char* kAffinityViolation = "called off the thread that owns this object";

// Out of line and cold, so the check stays one comparison at every entry point.
[[gnu::noinline, gnu::cold]] inline void reportAffinityViolation() {
    AffinityState& s = affinityState();
    s.violations.fetch_add(1, std::memory_order_relaxed);
    if (const AffinityReport report = s.report.load(std::memory_order_acquire)) {
        report(kAffinityViolation);
        return;
    }
#ifndef NDEBUG
    // Without a report, debug builds stop at the first violation.
    std::fprintf(stderr, "ThreadAffinity: %s\n", kAffinityViolation);
    std::abort();
#endif
}

}  // namespace detail

// Installs the report (null: none); returns the one before. Any thread.
inline AffinityReport setAffinityReport(AffinityReport AReport) {
    return detail::affinityState().report.exchange(AReport, std::memory_order_acq_rel);
}
// The violations seen so far in this image, in every build.
inline std::uint64_t affinityViolations() { return detail::affinityState().violations.load(std::memory_order_relaxed); }

// The thread an object belongs to. A class whose header says it lives on
// one thread keeps one and calls check() at its entry points. The check is
// on in every build (one thread-id comparison): a call from elsewhere is
// counted and reported (see setAffinityReport); debug builds without a
// report stop there.
class ThreadAffinity {
public:
    ThreadAffinity() = default;

    void check() const {
        if (!onOwnerThread()) [[unlikely]]
            detail::reportAffinityViolation();
    }
    bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }
    // Hands the object to the calling thread (made on one thread, used on another).
    void rebind() { owner_ = std::this_thread::get_id(); }

private:
    std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace platform
