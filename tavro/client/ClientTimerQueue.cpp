/*
 * Runs periodic timers on one thread and hands answers to threads that sleep on a request id. The
 * two halves share no state: the timer tables live under mutex_ and changed_, the waiters under
 * waitMutex_ and answered_. Arming or deleting timers changes the tables and wakes run, which
 * works out the next due time afresh. A caller goes through Enter, its send and then Wait, while
 * Offer fills the entry in between; Wait alone removes an entry.
 */
#include "tavro/client/ClientTimerQueue.h"

#include "tavro/MessageDecoder.h"
#include "tavro/TavroLog.h"

namespace tavro {

using Steady = std::chrono::steady_clock;

CClientTimerQueue::CClientTimerQueue(ClientIntervals intervals, std::function<void(ClientTimer)> onExpiry)
    : intervals_(intervals), onExpiry_(std::move(onExpiry)) {
    // Started in the body, when all members are built: run uses the lock and the tables at once.
    thread_ = std::thread(&CClientTimerQueue::run, this);
}

CClientTimerQueue::~CClientTimerQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // Joined without mutex_ held, since run needs it to see stop_ and return.
    thread_.join();
    std::unique_lock lock(waitMutex_);
    closing_ = true;
    for (auto& [id, w] : waiters_)
        w.signalled = true;
    answered_.notify_all();
    // A waiter still inside Wait reads its entry: let it leave first.
    answered_.wait(lock, [&] { return waiters_.empty(); });
}

void CClientTimerQueue::arm(ClientTimer t, int64_t periodMs) {
    armed_[t] = true;
    period_[t] = periodMs;
    due_[t] = Steady::now() + std::chrono::milliseconds(periodMs);
}

void CClientTimerQueue::StartTimers() {
    {
        std::lock_guard lock(mutex_);
        arm(kHeartbeatTimer, intervals_.heartbeatMs);
        arm(kWatchdogTimer, intervals_.watchdogMs);
        arm(kGateTimer, intervals_.gateMs);
    }
    changed_.notify_all();
}

void CClientTimerQueue::RearmWatchdog() {
    {
        std::lock_guard lock(mutex_);
        arm(kWatchdogTimer, intervals_.watchdogMs);
        arm(kGateTimer, intervals_.gateMs);
    }
    changed_.notify_all();
}

void CClientTimerQueue::DeleteTimers() {
    {
        std::lock_guard lock(mutex_);
        for (bool& a : armed_)
            a = false;
    }
    changed_.notify_all();
}

bool CClientTimerQueue::running(ClientTimer t) const {
    std::lock_guard lock(mutex_);
    return armed_[t];
}

void CClientTimerQueue::run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // The maximum stands for no armed timer: the thread then sleeps until it is notified.
        Steady::time_point next = Steady::time_point::max();
        for (int t = 0; t < kTimerCount; ++t)
            if (armed_[t] && due_[t] < next)
                next = due_[t];
        if (next == Steady::time_point::max()) {
            changed_.wait(lock);
            continue;
        }
        if (changed_.wait_until(lock, next) != std::cv_status::timeout)
            continue;  // re-armed, deleted or stopping: look again
        const auto now = Steady::now();
        for (int t = 0; t < kTimerCount; ++t) {
            if (!armed_[t] || due_[t] > now)
                continue;
            // Counted from now, not from the old due time: a 2000 ms timer handled 300 ms late is
            // next due 2000 ms after the handling, so missed periods do not pile up. Set before
            // the unlock, so a re-arm made by the callback stands.
            due_[t] = now + std::chrono::milliseconds(period_[t]);
            // Unlocked so that the callback may arm or delete timers itself.
            lock.unlock();
            try {
                onExpiry_(static_cast<ClientTimer>(t));
            } catch (...) {
                // A timer callback never ends the timer thread.
                LogException("timer thread", std::current_exception());
            }
            lock.lock();
            if (stop_)
                return;
        }
    }
}

bool CClientTimerQueue::Enter(uint32_t id) {
    std::lock_guard lock(waitMutex_);
    if (closing_)
        return false;
    return waiters_.emplace(id, Waiter{}).second;
}

WaiterAnswer CClientTimerQueue::Wait(uint32_t id, int64_t timeoutMs) {
    std::unique_lock lock(waitMutex_);
    auto it = waiters_.find(id);
    if (it == waiters_.end())
        return {};
    // A timeout leaves the answer empty. The entry goes under the same lock, so a later Offer
    // finds none and the object stays with its caller.
    answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return it->second.signalled; });
    WaiterAnswer answer = it->second.answer;
    waiters_.erase(it);
    answered_.notify_all();
    return answer;
}

bool CClientTimerQueue::Offer(uint32_t id, void* object, int32_t type, bool keep) {
    {
        std::lock_guard lock(waitMutex_);
        auto it = waiters_.find(id);
        // A second answer is refused, or it would overwrite an object the waiter already owns.
        if (it == waiters_.end() || it->second.signalled)
            return false;
        it->second.signalled = true;
        if (keep)
            it->second.answer = {object, type};
    }
    answered_.notify_all();
    return keep;
}

}  // namespace tavro
