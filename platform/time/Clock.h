#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace platform {

// Steady milliseconds. Code that depends on time takes a Clock so tests can
// run it on a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};

// The machine's steady clock (milliseconds since an arbitrary start).
const Clock& systemClock();

// A clock that moves only when told. Advancing it wakes the timer queues that
// run on it. Thread-safe.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0) : now_(startMs) {}
    int64_t nowMs() const override;
    void set(int64_t ms);
    void advance(int64_t ms);

    // Called after every change of the time; for timer queues.
    int addWaker(std::function<void()> waker) const;
    void removeWaker(int id) const;

private:
    void wakeAll() const;

    std::atomic<int64_t> now_;
    mutable std::mutex mutex_;  // guards the wakers
    mutable int nextWaker_ = 1;
    mutable std::map<int, std::function<void()>> wakers_;
};

}  // namespace platform
