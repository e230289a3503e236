/*
 * Runs timers on one thread that sleeps on changed_ until the earliest due time, runs that
 * callback with mutex_ released, and then looks again. Scheduling, cancelling, settling and
 * destruction meet that thread through timers_, running_ and stopping_, all guarded by mutex_.
 * changed_ carries news both ways: new timers, clock moves and stopping to the thread, finished
 * callbacks to cancel() and settle().
 */
#include "platform/time/TimerQueue.h"

#include <algorithm>
#include <chrono>

namespace platform {

TimerQueue::TimerQueue(const Clock& clock, ExceptionHandler onException)
    : clock_(clock), manual_(dynamic_cast<const ManualClock*>(&clock)), onException_(std::move(onException)) {
    if (manual_) {
        // Taking the lock orders the wake after the timer thread's check of
        // the time, so no advance is missed.
        wakerId_ = manual_->addWaker([this] {
            { std::lock_guard lock(mutex_); }
            changed_.notify_all();
        });
    }
    thread_ = std::thread([this] { run(); });
}

TimerQueue::~TimerQueue() {
    // Must happen before mutex_ is taken: the waker locks mutex_ while the clock holds its own
    // lock, so the opposite order here could deadlock. Afterwards no wake can reach this queue.
    if (manual_)
        manual_->removeWaker(wakerId_);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        timers_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

TimerQueue::TimerId TimerQueue::scheduleOnce(int64_t delayMs, UniqueFunction<void()> callback) {
    std::lock_guard lock(mutex_);
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{clock_.nowMs() + std::max<int64_t>(delayMs, 0), 0,
                              std::make_shared<UniqueFunction<void()>>(std::move(callback))});
    changed_.notify_all();
    return id;
}

TimerQueue::TimerId TimerQueue::schedulePeriodic(int64_t intervalMs, UniqueFunction<void()> callback,
                                                 int64_t firstDelayMs) {
    intervalMs = std::max<int64_t>(intervalMs, 1);
    if (firstDelayMs < 0)
        firstDelayMs = intervalMs;
    std::lock_guard lock(mutex_);
    TimerId id = nextId_++;
    timers_.emplace(id, Timer{clock_.nowMs() + firstDelayMs, intervalMs,
                              std::make_shared<UniqueFunction<void()>>(std::move(callback))});
    changed_.notify_all();
    return id;
}

bool TimerQueue::cancel(TimerId id) {
    std::unique_lock lock(mutex_);
    bool found = timers_.erase(id) > 0;
    // A one-shot leaves timers_ before its callback starts, so only running_ still shows it. Id 0
    // is excluded because running_ is 0 when idle.
    if (id != 0 && running_ == id) {
        found = true;
        // On the timer thread this wait would be for the caller itself and never end.
        if (std::this_thread::get_id() != thread_.get_id())
            changed_.wait(lock, [&] { return running_ != id; });
    }
    return found;
}

bool TimerQueue::dueLocked(int64_t now) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) { return t.second.dueMs <= now; });
}

void TimerQueue::settle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stopping_ || (running_ == 0 && !dueLocked(clock_.nowMs())); });
}

void TimerQueue::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const int64_t now = clock_.nowMs();
        auto next = timers_.end();
        // The strict comparison lets the lowest id, thus the timer scheduled first, win when due
        // times are equal.
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (next == timers_.end() || it->second.dueMs < next->second.dueMs)
                next = it;
        if (next == timers_.end()) {
            changed_.wait(lock);
            continue;
        }
        if (next->second.dueMs > now) {
            // Real time says nothing about a manual clock, so only a notification ends this wait.
            if (manual_)
                changed_.wait(lock);
            else
                changed_.wait_for(lock, std::chrono::milliseconds(next->second.dueMs - now));
            continue;
        }
        const TimerId id = next->first;
        // Shared ownership keeps the callable alive if cancel() erases its entry during the run.
        auto callback = next->second.callback;
        if (next->second.intervalMs == 0)
            timers_.erase(next);
        else
            next->second.dueMs = now + next->second.intervalMs;
        // Set before unlocking, so no one sees the timer as neither scheduled nor running.
        running_ = id;
        lock.unlock();
        try {
            (*callback)();
        } catch (...) {
            if (onException_) {
                try {
                    onException_(std::current_exception());
                } catch (...) {
                    // The exception handler failed as well: the timer thread must go on.
                }
            }
        }
        // Dropped while running_ is still set and mutex_ is free: a cancel() that waited returns
        // after the captures are gone, and their destructors may use the queue.
        callback.reset();
        lock.lock();
        running_ = 0;
        changed_.notify_all();
    }
}

}  // namespace platform
