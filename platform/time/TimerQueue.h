#pragma once

#include "platform/msgwin/UniqueFunction.h"
#include "platform/time/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

// A timer thread for libraries: one-shot and periodic callbacks by interval
// on a Clock. Callbacks run on the queue's own thread, one at a time. A
// periodic timer is due again `interval` after it last ran; missed periods
// are not caught up. An exception from a callback goes to the exception
// handler (dropped when there is none), never further.
class TimerQueue {
public:
    using TimerId = int64_t;
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    explicit TimerQueue(const Clock& clock = systemClock(), ExceptionHandler onException = {});
    // Cancels everything, waits for a running callback and joins the thread.
    // Never destroy the queue from one of its own callbacks.
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Runs `callback` once, `delayMs` from now. Ids are never 0 and never reused.
    TimerId scheduleOnce(int64_t delayMs, UniqueFunction<void()> callback);
    // Runs `callback` every `intervalMs` (at least 1), first after
    // `firstDelayMs` (the interval when negative).
    TimerId schedulePeriodic(int64_t intervalMs, UniqueFunction<void()> callback, int64_t firstDelayMs = -1);

    // Stops the timer: true when it was still scheduled or running. When its
    // callback is running on another thread this waits for it to return;
    // from inside the callback itself it returns at once.
    bool cancel(TimerId id);

    // Waits until no timer is due at the clock's present time and no
    // callback is running. With a ManualClock this makes tests deterministic:
    // advance, then settle.
    void settle();

private:
    struct Timer {
        int64_t dueMs;
        int64_t intervalMs;  // 0: one-shot
        std::shared_ptr<UniqueFunction<void()>> callback;
    };
    void run();
    bool dueLocked(int64_t now) const;

    const Clock& clock_;
    const ManualClock* manual_;
    int wakerId_ = 0;
    ExceptionHandler onException_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<TimerId, Timer> timers_;
    TimerId nextId_ = 1;
    TimerId running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace platform
