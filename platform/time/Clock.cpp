#include "platform/time/Clock.h"

#include <chrono>
#include <new>
#include <vector>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    int64_t nowMs() const override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace

// Never destroyed: timer threads of objects that live until the process
// ends (an add-in's, a library's) read it while the statics go. It is made
// in static storage, not on the heap, so that a library unloaded with it
// leaves nothing behind.
const Clock& systemClock() {
    alignas(SystemClock) static unsigned char storage[sizeof(SystemClock)];
    static const SystemClock* const clock = new (storage) SystemClock;
    return *clock;
}

int64_t ManualClock::nowMs() const { return now_.load(); }

void ManualClock::set(int64_t ms) {
    now_.store(ms);
    wakeAll();
}

void ManualClock::advance(int64_t ms) {
    now_.fetch_add(ms);
    wakeAll();
}

int ManualClock::addWaker(std::function<void()> waker) const {
    std::lock_guard lock(mutex_);
    int id = nextWaker_++;
    wakers_.emplace(id, std::move(waker));
    return id;
}

void ManualClock::removeWaker(int id) const {
    std::lock_guard lock(mutex_);
    wakers_.erase(id);
}

void ManualClock::wakeAll() const {
    // Called under the lock so that once removeWaker() returns, its waker is
    // not running; wakers must not call back into this clock's wakers.
    std::lock_guard lock(mutex_);
    for (auto& [id, waker] : wakers_)
        waker();
}

}  // namespace platform
