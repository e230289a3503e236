#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <utility>

namespace platform {

// State that one lock guards, reachable only while that lock is held: the
// value is private to the guard, and the one way to it is a Locked handle,
// which holds the lock for as long as it lives. So which lock guards what is
// the type of the member, and an access without the lock does not compile
// (under any compiler: thread-safety annotations are checked only by a
// build that runs them). The guard also carries the condition its waiters
// wait on, so a change and its signal are made under the same lock.
//
// A handle must not outlive its guard; a guard's lock is taken in the
// order its owner documents. With a recursive mutex a thread may take the
// lock again while it holds it (a handler that adds a handler).
template <class T, class Mutex = std::mutex>
class Guarded {
    using Condition =
        std::conditional_t<std::is_same_v<Mutex, std::mutex>, std::condition_variable, std::condition_variable_any>;

public:
    template <class... Args>
    explicit Guarded(Args&&... AArgs) : value_(std::forward<Args>(AArgs)...) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    class Locked {
    public:
        T& operator*() const { return owner_->value_; }
        T* operator->() const { return &owner_->value_; }
        // Waits, the lock released meanwhile, until APred(value) holds.
        template <class Pred>
        void wait(Pred APred) {
            owner_->condition_.wait(lock_, [&] { return APred(owner_->value_); });
        }
        // The same for at most ATime; what APred gave at the end.
        template <class Rep, class Period, class Pred>
        bool waitFor(std::chrono::duration<Rep, Period> ATime, Pred APred) {
            return owner_->condition_.wait_for(lock_, ATime, [&] { return APred(owner_->value_); });
        }
        void notifyOne() const { owner_->condition_.notify_one(); }
        void notifyAll() const { owner_->condition_.notify_all(); }

    private:
        friend class Guarded;
        explicit Locked(Guarded& AOwner) : owner_(&AOwner), lock_(AOwner.mutex_) {}
        Guarded* owner_;
        std::unique_lock<Mutex> lock_;
    };

    Locked lock() { return Locked(*this); }
    // AUse(value) under the lock; what it gives.
    template <class F>
    decltype(auto) with(F&& AUse) {
        Locked held(*this);
        return std::forward<F>(AUse)(*held);
    }
    // Wakes waiters without taking the lock (after a change made under it).
    void notifyOne() { condition_.notify_one(); }
    void notifyAll() { condition_.notify_all(); }

private:
    Mutex mutex_;
    Condition condition_;
    T value_;
};

}  // namespace platform
