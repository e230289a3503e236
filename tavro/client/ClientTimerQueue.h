#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// The client's timers (heartbeat, watchdog, gate) on one timer thread, and
// the registry of synchronous waiters for answers by request id.
namespace tavro {

struct ClientIntervals {
    int64_t heartbeatMs = 12000;
    int64_t watchdogMs = 30000;
    int64_t gateMs = 2000;
    int64_t pingTimeoutMs = 8000;
    int64_t endWaitMs = 1000;  // the dispatch thread's end at unload
};

enum ClientTimer { kHeartbeatTimer, kWatchdogTimer, kGateTimer, kTimerCount };

// An answer handed to a waiter: the waiter owns it from then on.
struct WaiterAnswer {
    void* object = nullptr;
    int32_t type = -1;
};

class CClientTimerQueue {
public:
    CClientTimerQueue(ClientIntervals intervals, std::function<void(ClientTimer)> onExpiry);
    // Stops the timer thread and wakes every waiter.
    ~CClientTimerQueue();
    CClientTimerQueue(const CClientTimerQueue&) = delete;
    CClientTimerQueue& operator=(const CClientTimerQueue&) = delete;

    // Creates or re-arms all three timers.
    void StartTimers();
    // Re-arms the watchdog and the gate timer.
    void RearmWatchdog();
    void DeleteTimers();
    bool running(ClientTimer t) const;

    // Enters a waiter for `id` (false when one exists); Wait sleeps on it.
    bool Enter(uint32_t id);
    // Waits for the answer of an entered id, then removes the waiter.
    // Signalled without an object (an answer no waiter may keep): empty.
    WaiterAnswer Wait(uint32_t id, int64_t timeoutMs);
    // True when a waiter took the object; `keep` says whether it may keep
    // it (else the waiter is woken empty and the caller keeps the object).
    bool Offer(uint32_t id, void* object, int32_t type, bool keep);

private:
    void run();
    void arm(ClientTimer t, int64_t periodMs);

    const ClientIntervals intervals_;
    std::function<void(ClientTimer)> onExpiry_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool armed_[kTimerCount] = {};
    int64_t period_[kTimerCount] = {};
    std::chrono::steady_clock::time_point due_[kTimerCount];
    std::thread thread_;

    struct Waiter {
        bool signalled = false;
        WaiterAnswer answer;
    };
    std::mutex waitMutex_;
    std::condition_variable answered_;
    std::map<uint32_t, Waiter> waiters_;
    bool closing_ = false;
};

}  // namespace tavro
